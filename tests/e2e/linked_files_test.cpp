// End to end: a report name that is the input data file, or another file of the run, through a link
// (symbolic or hard). The run is refused with 104 before anything is written, the message names both
// files, and the input stays as it was, byte for byte. Every planted file is made in the test's own
// temporary folder, and every run has a time limit.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

const fs::path EXAMPLE = fs::path(KALDO_EXAMPLES_DIR) / "four-pile-group.inp";

struct Link {
    const char* name;    // the file of the run planted as a link
    const char* target;  // what it links to (a file beside the input)
    bool hard;
};

TEST(LinkedFiles, AReportThatIsTheInputOrAnotherReportIsRefusedBeforeAnythingIsWritten) {
    const std::string input = WorkDir::readPath(EXAMPLE);
    const std::string earlier = "the results of an earlier run\n";
    const Link cases[] = {
        {"job.out", "job.inp", false},   // the results report, a symbolic link to the input
        {"job.echo", "job.inp", true},   // the echo, a hard link to the input
        {"job.itl", "job.inp", false},   // an optional listing
        {"job.crv", "job.inp", true},    // the curve data file, opened only after the control record
        {"job.run", "job.inp", true},    // the runtime file itself: the message goes to the terminal
        {"job.sum", "job.out", true},    // two reports that are one file
    };
    for (const Link& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.hard ? " = " : " -> ") + c.target);
        WorkDir dir;
        dir.write("job.inp", input);
        if (std::string(c.target) != "job.inp") dir.write(c.target, earlier);
        if (c.hard)
            fs::create_hard_link(dir / c.target, dir / c.name);
        else
            fs::create_symlink(c.target, dir / c.name);
        const HostOutcome r = runHostLimited(dir, {"job.inp"}, std::chrono::seconds(60));
        EXPECT_EQ(r.exit, 104) << r.out;
        EXPECT_NE(r.out.find("are one file"), std::string::npos) << r.out;
        for (const std::string named : {c.name, c.target})
            EXPECT_NE(r.out.find(named + "\" (record "), std::string::npos) << named << "\n" << r.out;
        EXPECT_EQ(dir.read("job.inp"), input) << "the input was written over";
        if (std::string(c.target) != "job.inp") {
            EXPECT_EQ(dir.read(c.target), earlier);
        }
        EXPECT_FALSE(dir.exists(".kaldo-job"));
    }
}

// The engine's own check, whatever host wrote the file list: a name given twice for two files that exist,
// a report named as the file list itself, the runtime file named as the input. Nothing is written over;
// the runtime file takes the message unless it is one of the two.
TEST(LinkedFiles, NamesOfTheListThatAreOneFileAreRefusedByTheEngine) {
    const std::string input = WorkDir::readPath(EXAMPLE);
    const struct {
        const char* name;
        int rec;            // the record given another file's name
        const char* path;   // that name
        const char* keeps;  // the file that must keep its text
        bool runtime;       // the runtime file holds the message
    } cases[] = {
        {"summary named as the results report", 8, "case.out", "case.out", true},
        {"results report named as the file list", 7, "Names.dat", "Names.dat", true},
        {"runtime file named as the input", 10, "case.inp", "case.inp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        dir.write("case.inp", input);
        dir.write("case.out", "the results of an earlier run\n");
        dir.writeNames();
        std::string names = dir.read("Names.dat");
        const std::string was = WorkDir::recordName("case", c.rec);
        names.replace(names.find("\n" + was + "\n") + 1, was.size(), c.path);
        dir.write("Names.dat", names);
        const std::string kept = dir.read(c.keeps);
        EXPECT_EQ(dir.run(), 104);
        EXPECT_EQ(dir.read(c.keeps), kept);
        EXPECT_EQ(dir.read("case.inp"), input);
        if (c.runtime) {
            const std::string rt = dir.read("case.run");
            EXPECT_NE(rt.find("(record " + std::to_string(c.rec) + " of Names.dat) and file \"" + std::string(c.path) +
                              "\""),
                      std::string::npos)
                << rt;
            EXPECT_NE(rt.find("are one file"), std::string::npos) << rt;
        }
    }
}

// Files that are only read may be one file: a moment-curvature listing that is a link to the input is
// read, never written, and the run goes on.
TEST(LinkedFiles, TwoFilesThatAreOnlyReadMayBeOne) {
    const std::string input = WorkDir::readPath(EXAMPLE);
    WorkDir dir;
    dir.write("job.inp", input);
    fs::create_hard_link(dir / "job.inp", dir / "job.mph");
    const HostOutcome r = runHostLimited(dir, {"job.inp"}, std::chrono::seconds(120));
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_EQ(dir.read("job.inp"), input);
}

}  // namespace
}  // namespace kaldo::test
