// The host's file handling on its own: paths shown and checked for the file list, the folder of a path
// as the file system resolves it, and files read back within their bounds.
#include "hostfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::host {
namespace {

using test::WorkDir;

TEST(HostFileHandling, ControlCharactersAreShownEscaped) {
    struct Case {
        std::string raw, shown;
        bool control;
    };
    const Case cases[] = {
        {"plain name.inp", "plain name.inp", false},
        {"a\nb", "a\\nb", true},
        {"a\rb\tc", "a\\rb\\tc", true},
        {"esc\x1b[2J", "esc\\x1B[2J", true},
        {"del\x7f", "del\\x7F", true},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", false},  // UTF-8 letters are no control characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.raw), c.shown);
        EXPECT_EQ(hasControl(c.raw), c.control) << c.shown;
    }
}

TEST(HostFileHandling, RecordProblemsNameWhatTheEngineWouldMisread) {
    EXPECT_EQ(recordProblem("/jobs/cap one/job.out"), "");
    EXPECT_EQ(recordProblem(std::string(256, 'x')), "");
    EXPECT_NE(recordProblem("").find("empty"), std::string::npos);
    EXPECT_NE(recordProblem("/jobs/a\nb.out").find("control character"), std::string::npos);
    EXPECT_NE(recordProblem("/jobs/job.out\r").find("control character"), std::string::npos);
    EXPECT_NE(recordProblem("/jobs/job.inp ").find("ends in a blank"), std::string::npos);
    EXPECT_NE(recordProblem(std::string(257, 'x')).find("257 characters"), std::string::npos);
}

TEST(HostFileHandling, TheFolderIsResolvedByTheFileSystem) {
    WorkDir dir;
    fs::create_directories(dir / "real/sub");
    fs::create_directories(dir / "a");
    fs::create_directory_symlink(dir / "real/sub", dir / "a/link");
    std::string why;
    const std::string base = fs::canonical(dir.path()).string();
    EXPECT_EQ(resolvedFolder((dir / "a/link/../x.inp").string(), why), base + "/real");
    EXPECT_EQ(resolvedFolder((dir / "a/link/x.inp").string(), why), base + "/real/sub");
    EXPECT_EQ(resolvedFolder((dir / "a/./x.inp").string(), why), base + "/a");
    EXPECT_EQ(resolvedFolder((dir / "missing/x.inp").string(), why), "");
    EXPECT_EQ(why, "No such file or directory");
}

// A file is read up to what it held at the open and at most the cap: a longer one gives its last cap
// bytes from the first whole line in them. A FIFO and a device read as empty, at once.
TEST(HostFileHandling, FilesAreReadWithinTheirBounds) {
    WorkDir dir;
    dir.write("small.txt", "one\ntwo\n");
    EXPECT_EQ(readBounded((dir / "small.txt").string(), 1000), "one\ntwo\n");
    std::string big;
    for (int i = 0; i < 1000; ++i) big += "line " + std::to_string(i) + "\n";
    dir.write("big.txt", big);
    const std::string tail = readBounded((dir / "big.txt").string(), 100);
    EXPECT_LE(tail.size(), 100u);
    EXPECT_EQ(tail.substr(0, 5), "line ") << tail;
    EXPECT_EQ(tail.substr(tail.size() - 9), "line 999\n");
    EXPECT_EQ(big.substr(big.size() - tail.size()), tail);
    EXPECT_EQ(readBounded((dir / "missing.txt").string(), 100), "");

    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(readBounded((dir / "pipe").string(), 100), "");
    EXPECT_EQ(readBounded("/dev/zero", 1 << 30), "");
    fs::create_symlink("/dev/zero", dir / "zero-link");
    EXPECT_EQ(readBounded((dir / "zero-link").string(), 1 << 30), "");
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
}

}  // namespace
}  // namespace kaldo::host
