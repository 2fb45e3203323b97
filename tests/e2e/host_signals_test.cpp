// The host under two signals that would end it half-way through a run: standard output closed by its
// reader (SIGPIPE, `kaldo job.inp | head -1`) and a limit on the size of the files it may write
// (SIGXFSZ, `ulimit -f`). Each runs the real host as a process of its own, started as a shell starts
// it, and waited for at most a few minutes.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

const char* const REPORTS[] = {"job.out", "job.pile", "job.sum", "job.echo", "job.cst", "job.run"};

void example(const WorkDir& dir) {
    fs::copy_file(fs::path(KALDO_EXAMPLES_DIR) / "four-pile-group.inp", dir / "job.inp");
}

// Reads the pipe until it has given the number of lines or has been open for a minute; what it gave.
std::string readLines(int fd, int count) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int lines = 0;
    while (lines < count && std::chrono::steady_clock::now() < deadline) {
        struct pollfd p {fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) break;
        got += c;
        if (c == '\n') ++lines;
    }
    return got;
}

// The reader of kaldo's output goes away before kaldo writes anything, or after the first line as
// `head -1` does: kaldo stops printing, and the run goes on to its end with the reports a run with its
// output read gives, and its working folder removed.
TEST(HostSignals, AClosedOutputStopsThePrintingNotTheRun) {
    WorkDir read;
    example(read);
    ASSERT_EQ(runHostIn(read, "job.inp").exit, 0);
    for (int linesRead : {0, 1}) {
        SCOPED_TRACE(std::to_string(linesRead) + " lines read");
        WorkDir dir;
        example(dir);
        int out[2];
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        BackgroundHost host(dir, {"job.inp"}, Launch{.output = out[1]});
        close(out[1]);
        const std::string seen = readLines(out[0], linesRead);
        close(out[0]);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), '\n'), linesRead) << seen;
        EXPECT_EQ(host.wait(std::chrono::seconds(300)), 0) << host.output();
        for (const char* report : REPORTS)
            EXPECT_TRUE(maskVolatile(dir.read(report)) == maskVolatile(read.read(report))) << report << " differs";
        EXPECT_FALSE(dir.exists(".kaldo-job")) << "the working folder was left";
    }
}

// Everything the pipe gives until its writer has gone, waiting at most a minute.
std::string readAll(int fd) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        struct pollfd p {fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

// Under a limit on the size of the files kaldo may write, the first write past it ends the run as on a
// full disk: status 105 naming the file, which holds what fitted under the limit, never the completion
// message, and the working folder removed. Under a limit too small for the runtime file's header, the
// failure and the completion message come on the standard error stream instead (they used to be told
// nowhere); under one too small for the file list itself, kaldo names that and the reason (exit 101).
// Where each limit falls depends on the length of the folder's path, so each is taken as it comes, and
// every one must name a file and the reason. (Kaldo's standard output goes to a pipe, which no limit
// cuts.)
TEST(HostSignals, AFileSizeLimitEndsTheRunAsAFullDisk) {
    for (const rlim_t limit : {rlim_t(1024), rlim_t(1280), rlim_t(1536), rlim_t(2048), rlim_t(20000)}) {
        SCOPED_TRACE("limit " + std::to_string(limit) + " bytes");
        WorkDir dir;
        example(dir);
        int pipeOut[2];
        ASSERT_EQ(pipe2(pipeOut, O_CLOEXEC), 0);
        BackgroundHost host(dir, {"job.inp"}, Launch{.output = pipeOut[1], .fileSizeLimit = limit});
        close(pipeOut[1]);
        const std::string printed = readAll(pipeOut[0]);
        close(pipeOut[0]);
        const int exit = host.wait(std::chrono::seconds(300));
        const std::string out = host.output() + printed;
        EXPECT_FALSE(dir.exists(".kaldo-job")) << "the working folder was left";
        if (exit == 101) {
            EXPECT_NE(out.find("/.kaldo-job/Names.dat: File too large"), std::string::npos) << out;
            EXPECT_LT(limit, rlim_t(2048)) << "a file list of 23 paths in a test folder is below 2 KB";
            continue;
        }
        ASSERT_EQ(exit, 105) << out;
        const std::string cut = "\" cannot be written: File too large";
        const std::size_t at = out.find(cut);
        ASSERT_NE(at, std::string::npos) << out;
        const std::size_t open = out.rfind('"', at - 1);
        ASSERT_NE(open, std::string::npos) << out;
        const fs::path named = out.substr(open + 1, at - open - 1);
        EXPECT_EQ(named.parent_path(), dir.path()) << named;
        EXPECT_EQ(fs::file_size(named), limit) << named;
        EXPECT_NE(out.find("105, A REPORT OR DATA FILE CANNOT BE WRITTEN"), std::string::npos) << out;
        const std::string runtime = dir.read("job.run");
        EXPECT_EQ(runtime.find("ANALYSIS COMPLETED"), std::string::npos);
        if (limit == 20000) {
            EXPECT_NE(runtime.find("105, A REPORT OR DATA FILE CANNOT BE WRITTEN"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace kaldo::test
