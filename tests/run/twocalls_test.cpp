// Two calls of the entry point at once in one process, made by a host of its own written in C
// (tests/run/twocalls.c): the call made while the other runs returns 107 at once and touches no file,
// in the folder of the run or in another; the run goes on to the reports it gives alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

// The example (four piles, two load cases) under the stem "case", with a file list of full paths as the
// kaldo host writes it: the engine finds every file of the run whatever the process's current folder.
void prepare(const WorkDir& dir) {
    fs::copy_file(fs::path(KALDO_EXAMPLES_DIR) / "four-pile-group.inp", dir / "case.inp");
    std::string names = "TEST 1.0\nheader one\nheader two\nheader three\n";
    for (int rec = 5; rec <= 27; ++rec) names += (dir / WorkDir::recordName("case", rec)).string() + "\n";
    dir.write("Names.dat", names);
}

// Every file of a folder with what it holds.
std::map<std::string, std::string> contents(const WorkDir& dir) {
    std::map<std::string, std::string> all;
    for (const std::string& name : dir.files()) all[name] = dir.read(name);
    return all;
}

// A report with the folder of its run named as another folder's.
std::string movedTo(std::string report, const std::string& from, const std::string& to) {
    for (std::size_t at = report.find(from); at != std::string::npos; at = report.find(from, at + to.size()))
        report.replace(at, from.size(), to);
    return report;
}

TEST(TwoCalls, ACallWhileARunGoesOnReturnsBusyAndTouchesNoFile) {
    WorkDir alone;
    prepare(alone);
    ASSERT_EQ(alone.run(), 0) << alone.read("case.run");
    for (const bool sameFolder : {true, false}) {
        SCOPED_TRACE(sameFolder ? "the same folder" : "another folder");
        WorkDir first, other;
        prepare(first);
        prepare(other);
        const WorkDir& second = sameFolder ? first : other;
        const auto untouched = contents(other);
        BackgroundHost host(first, {first.path().string(), second.path().string(), (first / "case.run").string()},
                            Launch{.program = KALDO_TWOCALLS_PATH});
        ASSERT_EQ(host.wait(std::chrono::seconds(300)), 0) << host.output();
        // The second call came while the first run went on, and returned before it ended.
        EXPECT_EQ(host.output(), "first 0 second 107 overlap 1\n");
        for (const char* report : {"case.out", "case.pile", "case.sum", "case.echo", "case.cst", "case.run"})
            EXPECT_TRUE(maskVolatile(first.read(report)) ==
                        movedTo(maskVolatile(alone.read(report)), alone.path().string(), first.path().string()))
                << report << " differs from the run's own\n"
                << first.read(report);
        if (!sameFolder) {
            EXPECT_EQ(contents(other), untouched);
        }
    }
}

}  // namespace
}  // namespace kaldo::test
