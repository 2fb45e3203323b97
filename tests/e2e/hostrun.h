// End-to-end support: running the kaldo host on an input file in a scratch folder, to completion or in
// the background, so that a test can act on the run while it goes on.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/workdir.h"

namespace kaldo::test {

struct HostOutcome {
    int exit;         // the host's exit status, -1 when it did not exit normally
    std::string out;  // what it wrote to stdout and stderr
};

// Runs `kaldo args` in the folder and waits for it; env holds settings NAME=VALUE of the run's
// environment (empty for none).
inline HostOutcome runHostIn(const WorkDir& dir, const std::string& args, const std::string& env = "") {
    std::string cmd = std::string("cd '") + dir.path().string() + "' && " + env + (env.empty() ? "" : " ") + "'" +
                      KALDO_HOST_PATH + "' " + args + " > host.txt 2>&1";
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, dir.read("host.txt")};
}

// The reports of a run of `kaldo stem.inp` on an input text, each as the run left it (a file the run did
// not write reads as "<missing ...>").
struct HostReports {
    HostOutcome host;
    std::string cst, out, run, echo, sum, pile;
};

// Writes the input as stem.inp in a fresh folder, copies the files beside it there (a flexible cap's
// slab file), runs the host on it and reads its reports.
inline HostReports runReports(const std::string& stem, const std::string& input,
                              const std::vector<std::filesystem::path>& beside = {}) {
    WorkDir dir;
    dir.write(stem + ".inp", input);
    for (const std::filesystem::path& f : beside) std::filesystem::copy_file(f, dir / f.filename());
    HostReports r;
    r.host = runHostIn(dir, stem + ".inp");
    r.cst = dir.read(stem + ".cst");
    r.out = dir.read(stem + ".out");
    r.run = dir.read(stem + ".run");
    r.echo = dir.read(stem + ".echo");
    r.sum = dir.read(stem + ".sum");
    r.pile = dir.read(stem + ".pile");
    return r;
}

// A file of the tests' fixtures, by its name, and its text.
inline std::filesystem::path fixturePath(const std::string& name) {
    return std::filesystem::path(KALDO_FIXTURES_DIR) / name;
}
inline std::string fixtureText(const std::string& name) { return WorkDir::readPath(fixturePath(name)); }

// How a background process is started: the program (the kaldo host unless told otherwise), where its
// standard output goes (a descriptor of the test's, such as the write end of a pipe; else the log file
// with its standard error) and the largest file it may write (bytes; 0 for no limit of the test's own).
struct Launch {
    std::string program = KALDO_HOST_PATH;
    int output = -1;
    rlim_t fileSizeLimit = 0;
};

// `kaldo input` started in the folder without waiting; its output goes to host-bg.txt there (not to
// host.txt, which a run of runHostIn beside it writes). The run is
// killed if the test leaves before it has ended.
class BackgroundHost {
public:
    BackgroundHost(const WorkDir& dir, const std::string& input) : BackgroundHost(dir, std::vector<std::string>{input}) {}
    // `kaldo args...`, each argument passed as it stands (a newline in a file name included). The
    // process starts with the system's own handling of SIGPIPE and SIGXFSZ, as from a shell, whatever
    // the test process does with them.
    BackgroundHost(const WorkDir& dir, const std::vector<std::string>& args, const Launch& how = {}) : dir_(dir) {
        const std::string folder = dir.path().string();
        const std::string log = (dir / "host-bg.txt").string();
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("kaldo"));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        if (how.fileSizeLimit > 0) limit.rlim_cur = how.fileSizeLimit;
        pid_ = fork();
        if (pid_ == 0) {
            // Only calls that are safe between fork and exec.
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || chdir(folder.c_str()) != 0) _exit(127);
            dup2(how.output >= 0 ? how.output : fd, 1);
            dup2(fd, 2);
            signal(SIGPIPE, SIG_DFL);
            signal(SIGXFSZ, SIG_DFL);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
            execv(how.program.c_str(), argv.data());
            _exit(127);
        }
    }
    ~BackgroundHost() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    BackgroundHost(const BackgroundHost&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() {
        if (ended_) return false;
        int rc = 0;
        if (waitpid(pid_, &rc, WNOHANG) == pid_) finish(rc);
        return !ended_;
    }
    // Waits at most the given time for the host to end; its exit status, or -1 when it did not end
    // (it is then killed) or ended by a signal.
    int wait(std::chrono::seconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            ended_ = true;
            exit_ = -1;
        }
        return exit_;
    }
    std::string output() const { return dir_.read("host-bg.txt"); }
    // Sends the signal to the host while it runs.
    void send(int sig) {
        if (pid_ > 0 && !ended_) kill(pid_, sig);
    }

private:
    void finish(int rc) {
        ended_ = true;
        exit_ = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    const WorkDir& dir_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int exit_ = -1;
};

// `kaldo args...` in the folder, waited for at most limit (then killed: exit -1), so that a run that
// would never end fails the test instead of holding it.
inline HostOutcome runHostLimited(const WorkDir& dir, const std::vector<std::string>& args,
                                  std::chrono::seconds limit = std::chrono::seconds(120)) {
    BackgroundHost host(dir, args);
    const int exit = host.wait(limit);
    return {exit, host.output()};
}

}  // namespace kaldo::test
