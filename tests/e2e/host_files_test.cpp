// End to end: the files around a run. The working folder is made by kaldo alone and nothing outside the
// input's folder is touched; a path the file list cannot hold is refused before anything is written; a
// report name that is not a regular file is refused without waiting; nothing is read without end.
// Every planted file is made in the test's own temporary folder, and every run has a time limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

const fs::path EXAMPLE = fs::path(KALDO_EXAMPLES_DIR) / "four-pile-group.inp";

// The names in a folder (not recursing), sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool holdsControl(const std::string& text) {
    for (char c : text)
        if (c != '\n' && static_cast<unsigned char>(c) < 32) return true;
    return false;
}

// A link at the working folder's name, or a file there: refused with exit 2, the link's target and the
// file untouched, no report written.
TEST(HostFiles, SomethingPlantedAtTheWorkingFoldersNameIsRefused) {
    for (const bool link : {true, false}) {
        WorkDir dir;
        fs::copy_file(EXAMPLE, dir / "job.inp");
        fs::create_directories(dir / "elsewhere");
        dir.write("elsewhere/keep.txt", "data of another folder\n");
        if (link)
            fs::create_directory_symlink(dir / "elsewhere", dir / ".kaldo-job");
        else
            dir.write(".kaldo-job", "a file of the user's\n");
        HostOutcome r = runHostLimited(dir, {"job.inp"});
        EXPECT_EQ(r.exit, 2) << r.out;
        EXPECT_NE(r.out.find(link ? "is taken by a symbolic link" : "is taken by a file"), std::string::npos) << r.out;
        EXPECT_EQ(namesIn(dir / "elsewhere"), std::vector<std::string>{"keep.txt"});
        EXPECT_EQ(dir.read("elsewhere/keep.txt"), "data of another folder\n");
        EXPECT_EQ(fs::is_symlink(dir / ".kaldo-job"), link);
        if (!link) {
            EXPECT_EQ(dir.read(".kaldo-job"), "a file of the user's\n");
        }
        EXPECT_FALSE(dir.exists("job.out")) << "no run without a working folder of its own";
    }
}

// A working folder that others may write in (mode 0777), or that belongs to another user, is refused:
// what it holds stays as it is.
TEST(HostFiles, AWorkingFolderOfOthersIsRefused) {
    struct Case {
        const char* what;
        mode_t mode;
        bool otherOwner;
        const char* says;
    };
    const Case cases[] = {
        {"open to everyone", 0777, false, "may be written by others (mode 0777)"},
        {"open to the group", 0770, false, "may be written by others (mode 0770)"},
        {"another user's", 0700, true, "belongs to another user"},
    };
    for (const Case& c : cases) {
        WorkDir dir;
        fs::copy_file(EXAMPLE, dir / "job.inp");
        fs::create_directories(dir / ".kaldo-job");
        dir.write(".kaldo-job/Names.dat", "a file list planted by someone else\n");
        ASSERT_EQ(chmod((dir / ".kaldo-job").c_str(), c.mode), 0);
        if (c.otherOwner && chown((dir / ".kaldo-job").c_str(), 65534, 65534) != 0) {
            std::cout << "not run: no right to give the folder to another user\n";
            continue;
        }
        HostOutcome r = runHostLimited(dir, {"job.inp"});
        EXPECT_EQ(r.exit, 2) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_EQ(dir.read(".kaldo-job/Names.dat"), "a file list planted by someone else\n") << c.what;
        EXPECT_EQ(namesIn(dir / ".kaldo-job"), std::vector<std::string>{"Names.dat"}) << c.what;
        EXPECT_FALSE(dir.exists("job.out")) << c.what;
    }
}

// A link planted at the lock file of a folder otherwise kaldo's own: refused, the link's target never
// made nor changed.
TEST(HostFiles, ALinkAtTheLockFileIsRefused) {
    for (const bool targetThere : {false, true}) {
        WorkDir dir;
        fs::copy_file(EXAMPLE, dir / "job.inp");
        fs::create_directories(dir / ".kaldo-job");
        ASSERT_EQ(chmod((dir / ".kaldo-job").c_str(), 0700), 0);
        if (targetThere) dir.write("target", "not a lock\n");
        fs::create_symlink(dir / "target", dir / ".kaldo-job/lock");
        HostOutcome r = runHostLimited(dir, {"job.inp"});
        EXPECT_EQ(r.exit, 2) << r.out;
        EXPECT_NE(r.out.find("lock is a symbolic link"), std::string::npos) << r.out;
        EXPECT_EQ(dir.exists("target"), targetThere);
        if (targetThere) {
            EXPECT_EQ(dir.read("target"), "not a lock\n");
        }
        EXPECT_FALSE(dir.exists("job.out"));
    }
}

// The folder a killed run left (kaldo's own: this user's, mode 0700) is taken over: its stop request
// is not taken for this run's, kaldo's own names in it go (a link among them as a link, its target
// untouched) and nothing else in it is removed. A folder that held only kaldo's files is gone after
// the run; one that holds a file of the user's stays, and kaldo says so.
TEST(HostFiles, ALeftoverOfAKilledRunIsTakenOverAndOnlyKaldosFilesGo) {
    for (const bool userFile : {false, true}) {
        WorkDir dir;
        fs::copy_file(EXAMPLE, dir / "job.inp");
        fs::create_directories(dir / ".kaldo-job");
        ASSERT_EQ(chmod((dir / ".kaldo-job").c_str(), 0700), 0);
        dir.write(".kaldo-job/lock", "");
        dir.write(".kaldo-job/Names.dat", "left by a run that was killed\n");
        dir.write(".kaldo-job/job.stop", "1\n");
        dir.write("victim.txt", "the scratch link points here\n");
        fs::create_symlink(dir / "victim.txt", dir / ".kaldo-job/job.prs");
        if (userFile) dir.write(".kaldo-job/notes.txt", "the user's notes\n");
        HostOutcome r = runHostLimited(dir, {"job.inp"});
        EXPECT_EQ(r.exit, 0) << r.out;
        EXPECT_EQ(dir.read("victim.txt"), "the scratch link points here\n");
        EXPECT_NE(r.out.find("Analysis completed."), std::string::npos) << r.out;
        if (userFile) {
            EXPECT_EQ(namesIn(dir / ".kaldo-job"), (std::vector<std::string>{"lock", "notes.txt"}));
            EXPECT_EQ(dir.read(".kaldo-job/notes.txt"), "the user's notes\n");
            EXPECT_NE(r.out.find("left in place: it holds files that kaldo did not make"), std::string::npos) << r.out;
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ".kaldo-job"))) << r.out;
        }
    }
}

// A path with a control character is refused before anything is written: the message shows the
// character escaped, never as it stands, and no neighbour is touched. The folder case is the one where
// a newline would have turned the rest of the path into another absolute folder's report names.
TEST(HostFiles, APathWithAControlCharacterIsRefused) {
    struct Case {
        std::string folder;  // under the test's folder ("" for the folder itself)
        std::string name;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"", "job\n.inp", "job\\n.inp"},
        {"", "job\t.inp", "job\\t.inp"},
        {"", "job.inp\r", "job.inp\\r"},
        {"", "job\x1b[2J.inp", "job\\x1B[2J.inp"},
        {"a\nb", "job.inp", "a\\nb/job.inp"},
    };
    for (const Case& c : cases) {
        WorkDir dir;
        const fs::path folder = c.folder.empty() ? dir.path() : dir / c.folder;
        fs::create_directories(folder);
        fs::copy_file(EXAMPLE, folder / c.name);
        // The neighbours the split records would have named.
        dir.write("job", "a neighbour\n");
        dir.write("job.out", "a neighbour's report\n");
        const std::vector<std::string> before = namesIn(dir.path());
        const std::string arg = c.folder.empty() ? c.name : c.folder + "/" + c.name;
        HostOutcome r = runHostLimited(dir, {arg});
        EXPECT_EQ(r.exit, 2) << c.shown << "\n" << r.out;
        EXPECT_NE(r.out.find("holds a control character"), std::string::npos) << c.shown << "\n" << r.out;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.shown << "\n" << r.out;
        EXPECT_FALSE(holdsControl(r.out)) << c.shown << ": the message holds the raw character";
        EXPECT_EQ(dir.read("job"), "a neighbour\n") << c.shown;
        EXPECT_EQ(dir.read("job.out"), "a neighbour's report\n") << c.shown;
        std::vector<std::string> after = namesIn(dir.path());
        after.erase(std::remove(after.begin(), after.end(), "host-bg.txt"), after.end());
        EXPECT_EQ(after, before) << c.shown << ": a file was made or removed";
    }

    // "base<newline>" followed by a copy of an absolute path: the second line of each record would have
    // been the reports of the folder "other" beside it.
    WorkDir dir;
    fs::create_directories(dir / "other");
    dir.write("other/job.out", "another folder's report\n");
    const fs::path folder = dir / ("base\n" + (dir.path() / "other").string().substr(1));
    fs::create_directories(folder);
    fs::copy_file(EXAMPLE, folder / "job.inp");
    HostOutcome r = runHostLimited(dir, {(fs::path("base\n" + (dir.path() / "other").string().substr(1)) / "job.inp").string()});
    EXPECT_EQ(r.exit, 2) << r.out;
    EXPECT_EQ(dir.read("other/job.out"), "another folder's report\n");
    EXPECT_EQ(namesIn(dir / "other"), std::vector<std::string>{"job.out"});
    EXPECT_TRUE(namesIn(folder) == std::vector<std::string>{"job.inp"});
}

// The file list's records are read back as written: a name ending in a blank (which the engine would
// cut, naming the neighbour without it) is refused; names with blanks, quotes, a leading blank or
// other characters of no special meaning run, and their file list holds them exactly.
TEST(HostFiles, FileListRecordsAreReadBackAsWritten) {
    {
        WorkDir dir;
        fs::copy_file(EXAMPLE, dir / "job.inp ");
        dir.write("job.inp", "the neighbour without the blank\n");
        HostOutcome r = runHostLimited(dir, {"job.inp "});
        EXPECT_EQ(r.exit, 2) << r.out;
        EXPECT_NE(r.out.find("ends in a blank"), std::string::npos) << r.out;
        EXPECT_EQ(dir.read("job.inp"), "the neighbour without the blank\n");
        EXPECT_FALSE(dir.exists(".kaldo-job"));
        EXPECT_FALSE(dir.exists("job.out"));
    }
    WorkDir dir;
    const std::string sub = "my jobs, 'quoted' \"too\"";
    const std::string name = " a*b $c;d\\e.inp";
    fs::create_directories(dir / sub);
    fs::copy_file(EXAMPLE, dir / sub / name);
    HostOutcome r = runHostLimited(dir, {"--keep-scratch", sub + "/" + name});
    EXPECT_EQ(r.exit, 0) << r.out;
    const fs::path folder = fs::canonical(dir / sub);
    const std::string stem = " a*b $c;d\\e";
    const std::vector<std::string> list = lines(WorkDir::readPath(folder / (".kaldo-" + stem) / "Names.dat"));
    ASSERT_EQ(list.size(), 27u);
    EXPECT_EQ(list[4], (folder / name).string());
    EXPECT_EQ(list[6], (folder / (stem + ".out")).string());
    EXPECT_EQ(list[17], (folder / (".kaldo-" + stem) / (stem + ".stop")).string());
    EXPECT_TRUE(fs::exists(folder / (stem + ".out")));
}

// a/link/../x.inp names the x.inp of the link's parent as the file system resolves it (the link's
// target's parent), not a/x.inp: that file is analysed and the reports go beside it.
TEST(HostFiles, DotDotAfterALinkMeansWhatTheFileSystemSays) {
    WorkDir dir;
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "real/sub");
    fs::create_directory_symlink(dir / "real/sub", dir / "a/link");
    fs::copy_file(EXAMPLE, dir / "real/x.inp");
    dir.write("a/x.inp", "not an input file: the text reading of the path would take this one\n");
    HostOutcome r = runHostLimited(dir, {"a/link/../x.inp"});
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_TRUE(dir.exists("real/x.out"));
    EXPECT_FALSE(dir.exists("a/x.out"));
    EXPECT_EQ(namesIn(dir / "a"), (std::vector<std::string>{"link", "x.inp"}));
}

// A report name that is a FIFO, a folder or a link to a device is refused with 104 naming it, at once
// (a FIFO is never opened for writing: that would wait for a reader forever); the FIFO stays a FIFO.
TEST(HostFiles, AReportNameThatIsNotARegularFileIsRefused) {
    struct Case {
        const char* report;
        const char* plant;  // "fifo", "folder" or a device to link to
        const char* says;
    };
    const Case cases[] = {
        {"job.out", "fifo", "FIFO"},
        {"job.cst", "fifo", "FIFO"},
        {"job.run", "fifo", "FIFO"},
        {"job.sum", "folder", "folder"},
        {"job.echo", "/dev/null", "character device"},
        {"job.run", "/dev/zero", "character device"},
    };
    for (const Case& c : cases) {
        WorkDir dir;
        fs::copy_file(EXAMPLE, dir / "job.inp");
        const std::string plant = c.plant;
        if (plant == "fifo")
            ASSERT_EQ(mkfifo((dir / c.report).c_str(), 0644), 0);
        else if (plant == "folder")
            fs::create_directories(dir / c.report);
        else
            fs::create_symlink(plant, dir / c.report);
        const auto start = std::chrono::steady_clock::now();
        HostOutcome r = runHostLimited(dir, {"job.inp"}, std::chrono::seconds(60));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.exit, 104) << c.report << " " << c.plant << "\n" << r.out;
        EXPECT_LT(took, 30.0) << c.report << " " << c.plant;
        EXPECT_NE(r.out.find(c.report), std::string::npos) << c.report << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.report << "\n" << r.out;
        EXPECT_LT(r.out.size(), 10000u) << c.report << " " << c.plant;
        if (plant == "fifo") {
            struct stat st {};
            EXPECT_TRUE(lstat((dir / c.report).c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << c.report;
        }
        EXPECT_FALSE(dir.exists(".kaldo-job")) << c.report;
    }
}

// An input linked to a device without end, or holding a number of 100 MB: reading stops at the longest
// line the input may hold, with a message that names the line and quotes its start only.
TEST(HostFiles, ALineWithoutEndOrAHugeNumberEndsTheRunWithAShortMessage) {
    {
        WorkDir dir;
        fs::create_symlink("/dev/zero", dir / "job.inp");
        HostOutcome r = runHostLimited(dir, {"job.inp"}, std::chrono::seconds(60));
        EXPECT_EQ(r.exit, 110) << r.out;
        EXPECT_NE(r.out.find("line longer than 65536 characters"), std::string::npos) << r.out;
        std::string zeros;  // the line's first 40 bytes, shown escaped
        for (int i = 0; i < 40; ++i) zeros += "\\x00";
        EXPECT_NE(r.out.find("(\"" + zeros + "...\")"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\0'), std::string::npos) << "a raw byte of the file reached the terminal";
        EXPECT_LT(r.out.size(), 4000u);
        EXPECT_LT(fs::file_size(dir / "job.run"), 20000u);
    }
    const std::string text = WorkDir::readPath(EXAMPLE);
    const std::string value = "10.0 10.0 3.0 0.0 0.0 0\n";  // the pile cap record
    ASSERT_NE(text.find(value), std::string::npos);
    for (const std::size_t digits : {std::size_t(100) << 20, std::size_t(1000)}) {
        WorkDir dir;
        std::string input = text;
        input.replace(input.find(value), 4, std::string(digits, '1'));
        dir.write("job.inp", input);
        input.clear();
        HostOutcome r = runHostLimited(dir, {"job.inp"}, std::chrono::seconds(60));
        EXPECT_EQ(r.exit, 110) << digits << "\n" << r.out.substr(0, 2000);
        EXPECT_NE(r.out.find("\"" + std::string(40, '1') + "...\""), std::string::npos) << r.out.substr(0, 2000);
        EXPECT_EQ(r.out.find(std::string(41, '1')), std::string::npos) << "the number is quoted beyond its start";
        EXPECT_NE(r.out.find(digits > 65536 ? "line longer than 65536 characters" : "number out of range"),
                  std::string::npos)
            << r.out.substr(0, 2000);
        EXPECT_LT(r.out.size(), 4000u);
        EXPECT_LT(fs::file_size(dir / "job.run"), 20000u);
    }
}

}  // namespace
}  // namespace kaldo::test
