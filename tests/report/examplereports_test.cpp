// The reports of the four-pile example that examples/reports/ shows a new user are the reviewed ones
// the end-to-end case checks, so the two copies cannot drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

TEST(ExampleReports, AreTheReviewedReportsOfTheExampleCase) {
    const fs::path shown = fs::path(KALDO_EXAMPLES_DIR) / "reports";
    const fs::path reviewed = fs::path(KALDO_CASES_DIR) / "four-pile-group" / "expected";
    for (const char* ext : {".out", ".pile", ".sum", ".run", ".cst"}) {
        const std::string name = std::string("four-pile-group") + ext;
        EXPECT_EQ(maskVolatile(WorkDir::readPath(shown / name)), maskVolatile(WorkDir::readPath(reviewed / name)))
            << name;
    }
}

// A reference report reads as a user's run of its input would, wherever it was made: the file
// locations line names no folder (a report made by a run through the host names the folder it ran in,
// a temporary one of the machine that wrote it), and no line holds a temporary folder.
TEST(ExampleReports, NoReferenceReportHoldsAMachinesFolder) {
    std::vector<fs::path> reports;
    for (const auto& f : fs::directory_iterator(fs::path(KALDO_EXAMPLES_DIR) / "reports")) reports.push_back(f.path());
    for (const auto& c : fs::directory_iterator(KALDO_CASES_DIR))
        if (fs::is_directory(c.path() / "expected"))
            for (const auto& f : fs::directory_iterator(c.path() / "expected")) reports.push_back(f.path());
    ASSERT_GT(reports.size(), 20u);
    const std::string label = "Path to file locations      : ";
    for (const fs::path& p : reports) {
        int n = 0;
        for (const std::string& line : lines(WorkDir::readPath(p))) {
            ++n;
            const size_t at = line.find(label);
            if (at != std::string::npos) {
                EXPECT_EQ(line.substr(at + label.size()), "") << p.string() << ", line " << n;
            }
            for (const char* folder : {"/tmp/", "/home/", "/var/folders/"})
                EXPECT_EQ(line.find(folder), std::string::npos) << p.string() << ", line " << n << ": " << line;
        }
    }
}

}  // namespace
}  // namespace kaldo::test
