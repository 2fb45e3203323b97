// End to end: a report name that is the input data file, or another file of the run, through a link
// (symbolic or hard). The run is refused with 104 before anything is written, the message names both
// files, and the input stays as it was, byte for byte. Every planted file is made in the test's own
// temporary folder, and every run has a time limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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
        // A runtime file that is the input takes no message: kaldo says why, and lists it as no report.
        if (std::string(c.name) == "job.run") {
            EXPECT_EQ(r.out.find("holds no message"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("The run was refused: the runtime file job.run and job.inp are one file"),
                      std::string::npos)
                << r.out;
            EXPECT_EQ(r.out.find("runtime file: reading trace"), std::string::npos) << "listed as a report\n" << r.out;
        }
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

const fs::path CASES = KALDO_CASES_DIR;

// A folder holding one of the flexible-cap cases as m.inp (and its plate model as m.slab).
void flexCase(WorkDir& dir, const std::string& name) {
    dir.write("m.inp", WorkDir::readPath(CASES / name / (name + ".inp")));
    if (fs::exists(CASES / name / (name + ".slab"))) dir.write("m.slab", WorkDir::readPath(CASES / name / (name + ".slab")));
}

// The flexible cap's own files (the slab listing, results, convergence and trace files of the slab
// analysis, the plate model it reads, the export's plate model and keyword file) take part in the
// comparison: a link from one of them to the input or to the plate model, or from a report to the plate
// model, is refused with 104 naming both files before anything is written, and the input and the plate
// model stay as they were.
TEST(LinkedFiles, TheFlexibleCapsFilesAreFilesOfTheRun) {
    const struct {
        const char* kase;
        Link link;
        const char* says;  // what the planted name is to the run
    } cases[] = {
        {"flexcap-run", {"m.slablst", "m.inp", false}, "the slab listing"},
        {"flexcap-run", {"m.slabres", "m.inp", true}, "the slab result file"},
        {"flexcap-run", {"m.slabcnv", "m.slab", false}, "the slab convergence file"},
        {"flexcap-run", {"m.slabtrc", "m.slab", true}, "the slab trace file"},
        {"flexcap-run", {"m.out", "m.slab", false}, "record 7 of Names.dat"},
        {"flexcap-export", {"m.slabkw", "m.inp", false}, "the keyword model file of the flexible cap"},
        {"flexcap-export", {"m.slab", "m.inp", true}, "the plate model of the flexible cap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kase) + ": " + c.link.name + (c.link.hard ? " = " : " -> ") + c.link.target);
        WorkDir dir;
        flexCase(dir, c.kase);
        const std::string input = dir.read("m.inp");
        const bool model = dir.exists("m.slab") && std::string(c.link.name) != "m.slab";
        const std::string plate = model ? dir.read("m.slab") : "";
        if (c.link.hard)
            fs::create_hard_link(dir / c.link.target, dir / c.link.name);
        else
            fs::create_symlink(c.link.target, dir / c.link.name);
        const HostOutcome r = runHostLimited(dir, {"m.inp"}, std::chrono::seconds(120));
        EXPECT_EQ(r.exit, 104) << r.out;
        EXPECT_NE(r.out.find("are one file"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string(c.link.name) + "\" (" + c.says + ")"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string(c.link.target) + "\" ("), std::string::npos) << r.out;
        EXPECT_EQ(dir.read("m.inp"), input) << "the input was written over";
        if (model) {
            EXPECT_EQ(dir.read("m.slab"), plate) << "the plate model was written over";
        }
        EXPECT_FALSE(dir.exists("m.echo")) << "a report was written before the refusal";
        EXPECT_FALSE(dir.exists(".kaldo-m"));
    }
}

// The export opens its two files as the engine opens its reports: a FIFO, a folder or a device at the
// plate model's or the keyword file's name is refused with 104 at once (the run does not wait for a
// reader of the FIFO), naming the file and what it is; the FIFO stays a FIFO and the input as it was.
TEST(LinkedFiles, TheExportRefusesAFifoAFolderOrADeviceAtItsNames) {
    const struct {
        const char* name;
        const char* plant;  // "fifo", "folder" or a device to link to
        const char* says;
    } cases[] = {
        {"m.slab", "fifo", "it is a FIFO (named pipe), not a regular file"},
        {"m.slabkw", "fifo", "it is a FIFO (named pipe), not a regular file"},
        {"m.slab", "folder", "it is a folder, not a regular file"},
        {"m.slabkw", "/dev/null", "it is a character device, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.plant);
        WorkDir dir;
        flexCase(dir, "flexcap-export");
        const std::string input = dir.read("m.inp");
        const std::string plant = c.plant;
        if (plant == "fifo")
            ASSERT_EQ(mkfifo((dir / c.name).c_str(), 0644), 0);
        else if (plant == "folder")
            fs::create_directories(dir / c.name);
        else
            fs::create_symlink(plant, dir / c.name);
        const HostOutcome r = runHostLimited(dir, {"m.inp"}, std::chrono::seconds(120));
        EXPECT_EQ(r.exit, 104) << r.out;
        EXPECT_NE(r.out.find(std::string(c.name) + "\" cannot be opened: " + c.says), std::string::npos) << r.out;
        EXPECT_EQ(dir.read("m.inp"), input);
        if (plant == "fifo") {
            struct stat st {};
            EXPECT_TRUE(lstat((dir / c.name).c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
        }
        EXPECT_FALSE(dir.exists(".kaldo-m")) << "the working folder was left";
    }
}

// A link planted once the run has started (as soon as its runtime file is there), after the names were
// compared: the file actually opened is compared too, before it is emptied, so a report opened later
// (the curve data file, opened once the control record is read; the stiffness estimation log, opened
// by the estimation case) that lands on the input is refused with 104, never written through. When the
// link came too late (the engine had made the file already), the run ends as it would have. Either way
// the input stays as it was.
TEST(LinkedFiles, ALinkMadeAfterTheRunStartedIsRefusedWhereTheFileIsOpened) {
    const struct {
        const char* input;  // a file of tests/cases, or of the examples
        Link link;
    } cases[] = {
        {"four-pile-group", {"m.crv", "m.inp", false}},
        {"four-pile-group", {"m.crv", "m.inp", true}},
        {"stiffness-estimation-3d", {"m.sel", "m.inp", false}},
        {"stiffness-estimation-3d", {"m.sel", "m.inp", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input) + ": " + c.link.name + (c.link.hard ? " = " : " -> ") + c.link.target);
        WorkDir dir;
        const fs::path example = fs::path(KALDO_EXAMPLES_DIR) / (std::string(c.input) + ".inp");
        dir.write("m.inp",
                  WorkDir::readPath(fs::exists(example) ? example : CASES / c.input / (std::string(c.input) + ".inp")));
        const std::string input = dir.read("m.inp");
        BackgroundHost host(dir, "m.inp");
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!dir.exists("m.run") && host.running() && std::chrono::steady_clock::now() < giveUp) {
        }
        std::error_code ec;
        if (c.link.hard)
            fs::create_hard_link(dir / c.link.target, dir / c.link.name, ec);
        else
            fs::create_symlink(c.link.target, dir / c.link.name, ec);
        const bool planted = !ec;
        const int exit = host.wait(std::chrono::seconds(300));
        const std::string out = host.output();
        EXPECT_EQ(dir.read("m.inp"), input) << "the input was written over\n" << out;
        if (planted) {
            EXPECT_EQ(exit, 104) << out;
            EXPECT_NE(out.find(std::string(c.link.name) + "\" (record"), std::string::npos) << out;
            EXPECT_NE(out.find("m.inp\" (record 5 of Names.dat) are one file"), std::string::npos) << out;
        } else {
            EXPECT_EQ(exit, 0) << out;
        }
    }
}

// The same, with the moment of the link held fixed: the input comes through a FIFO, which the test
// feeds only once the run has opened its first files, so the link is made while the engine waits for
// its input, after every name was compared, and before the curve data file (opened once the control
// record is read) or the stiffness estimation log (opened when the cases start) is opened. Each lands
// on a report the run already writes; it is refused with 104 naming both, and that report is not
// emptied (it keeps its header, with no hole of zero bytes where its start was cut away).
TEST(LinkedFiles, ALinkMadeWhileTheRunWaitsForItsInputIsRefusedWhereTheFileIsOpened) {
    const struct {
        const char* input;
        Link link;
    } cases[] = {
        {"four-pile-group", {"m.crv", "m.echo", true}},
        {"four-pile-group", {"m.crv", "m.out", false}},
        {"stiffness-estimation-3d", {"m.sel", "m.out", true}},
        {"stiffness-estimation-3d", {"m.sel", "m.echo", false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input) + ": " + c.link.name + (c.link.hard ? " = " : " -> ") + c.link.target);
        WorkDir dir;
        const fs::path example = fs::path(KALDO_EXAMPLES_DIR) / (std::string(c.input) + ".inp");
        const std::string input =
            WorkDir::readPath(fs::exists(example) ? example : CASES / c.input / (std::string(c.input) + ".inp"));
        ASSERT_EQ(mkfifo((dir / "m.inp").c_str(), 0644), 0);
        // Both ends held here: the engine's reads wait for the text instead of meeting an end.
        const int fifo = ::open((dir / "m.inp").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fifo, 0);
        BackgroundHost host(dir, "m.inp");
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(dir.exists("m.run") && dir.exists(c.link.target)) && host.running() &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (c.link.hard)
            fs::create_hard_link(dir / c.link.target, dir / c.link.name);
        else
            fs::create_symlink(c.link.target, dir / c.link.name);
        EXPECT_EQ(::write(fifo, input.data(), input.size()), static_cast<ssize_t>(input.size()));
        ::close(fifo);
        EXPECT_EQ(host.wait(std::chrono::seconds(300)), 104) << host.output();
        const std::string out = host.output();
        EXPECT_NE(out.find(std::string(c.link.name) + "\" (record"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string(c.link.target) + "\" (record "), std::string::npos) << out;
        EXPECT_NE(out.find("are one file"), std::string::npos) << out;
        const std::string report = dir.read(c.link.target);
        EXPECT_NE(report.find("Time and Date of Analysis"), std::string::npos) << c.link.target << " was emptied";
        EXPECT_EQ(report.find('\0'), std::string::npos) << c.link.target << " was cut at its start";
    }
}

// A loop beside the runs that makes the results report a link to the input and removes it again, over
// and over: each run either meets the link (refused with 104) or a file of its own (completed), and
// the input is never emptied or written over.
TEST(LinkedFiles, ALinkMadeAndRemovedBesideTheRunsNeverReachesTheInput) {
    WorkDir dir;
    dir.write("m.inp", WorkDir::readPath(EXAMPLE));
    const std::string input = dir.read("m.inp");
    const std::string out = (dir / "m.out").string();
    std::atomic<bool> stop{false};
    std::thread loop([&] {
        while (!stop.load()) {
            (void)::symlink("m.inp", out.c_str());
            (void)::unlink(out.c_str());
        }
    });
    int refused = 0, completed = 0;
    for (int run = 0; run < 12; ++run) {
        const HostOutcome r = runHostLimited(dir, {"m.inp"}, std::chrono::seconds(300));
        if (r.exit == 104) ++refused;
        if (r.exit == 0) ++completed;
        EXPECT_TRUE(r.exit == 0 || r.exit == 104) << r.out;
        EXPECT_EQ(dir.read("m.inp"), input) << "run " << run << " wrote over the input\n" << r.out;
    }
    stop = true;
    loop.join();
    EXPECT_EQ(refused + completed, 12);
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
