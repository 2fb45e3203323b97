// kaldo: the command-line host of the engine.
//
//   kaldo [--keep-scratch] INPUT_FILE
//   kaldo --version | --help
//
// Each run works in a folder of its own beside the input, .kaldo-STEM: the file list Names.dat (with
// full paths), the progress and stop-request files and the scratch files live there, while the reports,
// named after the input's stem, go beside the input. A lock on that folder refuses a second run of the
// same input while the first goes on; runs of other inputs in the same folder never share a file. The
// host shows the engine's progress messages (into a file or a pipe only the start and end of each case),
// turns Ctrl-C, SIGTERM and SIGHUP into a stop request so the run ends cleanly, then shows the engine's
// completion message (with the error text of a failed run) and every load case or combination that
// did not converge fully, then the count of the run's warnings
// with the first few in full, and removes the working folder unless asked to keep it. A reader of its
// output that goes away, or a limit on the size of the files it may write, ends no run half-way: kaldo
// stops printing, or the engine ends the run with its write-failure status.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hostfiles.h"
#include "kaldo/kaldo.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* VERSION_TEXT = "0.1.0";

// The host's own exit codes; every other non-zero code is the engine's status.
constexpr int EXIT_USAGE = 2;        // a usage error, or a run that could not be prepared
constexpr int EXIT_NOT_CONVERGED = 5; // the run completed, but a case or combination did not converge fully
constexpr int EXIT_BUSY = 7;         // another run of the same input is going on

// Longest path a record of the file list takes.
constexpr std::size_t PATH_LIMIT = 256;

// Where a file of the run goes: a report beside the input, or the run's working folder.
enum class Place { Report, Work, ReadIfPresent };

// The files of Names.dat records 6 to 27, after the input file itself: the extension each gets.
struct OutputFile {
    const char* ext;
    const char* what;
    Place place;
};
const OutputFile OUTPUTS[] = {
    {".echo", "input echo report", Place::Report},
    {".out", "results report", Place::Report},
    {".sum", "summary report", Place::Report},
    {".plot", "plot listing of generated p-y curves", Place::Report},
    {".run", "runtime file: reading trace, warnings, completion message, times", Place::Report},
    {".cst", "case status file: one completion line per case or combination", Place::Report},
    {".pile", "pile results report", Place::Report},
    {".prog", "progress file (working folder)", Place::Work},
    {".axt", "axial-torsion listing", Place::Report},
    {".fx1", "flexibility scratch file (working folder)", Place::Work},
    {".fx2", "flexibility scratch file 2 (working folder)", Place::Work},
    {".prs", "pile result scratch file (working folder)", Place::Work},
    {".stop", "stop-request file (working folder)", Place::Work},
    {".eqs", "equivalent stiffness scratch file (working folder)", Place::Work},
    {".sel", "stiffness estimation log", Place::Report},
    {".wrn", "axial warning scratch file (working folder)", Place::Work},
    {".itl", "iteration log", Place::Report},
    {".ltc", "load-transfer curve file", Place::Report},
    {".crv", "curve data file", Place::Report},
    {".cpt", "cap stiffness trace file", Place::Report},
    {".smc", "summary collection file (working folder)", Place::Work},
    {".mph", "moment-curvature listing: read, not written; put it beside the input to have it copied "
             "into the echo",
     Place::ReadIfPresent},
};
// Reports that every run writes; the other listings stay only when the run wrote something in them.
const char* const MAIN_REPORTS[] = {".out", ".pile", ".sum", ".echo", ".cst", ".run"};

// The stop request of a signal: the stop-request file's name in the working folder (whose descriptor
// the handler writes through), set once the file exists; kept in plain variables for the handler.
char g_stopName[512];
std::atomic<int> g_workFd{-1};
std::atomic<int> g_interrupts{0};

void requestStop() {
    const int dir = g_workFd.load();
    if (dir < 0) return;
    int fd = openat(dir, g_stopName, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        static const char one[] = "1\n";
        ssize_t written = write(fd, one, sizeof one - 1);
        (void)written;
        close(fd);
    }
}

// Ctrl-C (SIGINT), SIGTERM (a system shutting down, a job scheduler ending the job) and SIGHUP (the
// terminal closed) all ask the engine to stop at its next check, so the run ends as a stopped run does:
// status 4, the reports closed whole, the working folder removed. A second signal of any of them ends
// kaldo at once, by that signal.
void onInterrupt(int sig) {
    if (g_interrupts.fetch_add(1) >= 1) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    requestStop();
}

void catchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

// Two signals that would end kaldo in the middle of a run, its reports cut and its working folder left,
// become failed writes instead. SIGPIPE: whoever read kaldo's output has gone (`kaldo job.inp | head`);
// the write then fails with EPIPE, kaldo stops printing and the run goes on to its end. SIGXFSZ: a
// file has reached the largest size the process may write (`ulimit -f`, as batch systems set it); the
// write then fails with EFBIG, and the engine ends the run as on a full disk, with status 105 naming
// the file.
void ignoreWriteSignals() {
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGPIPE, SIGXFSZ}) sigaction(sig, &sa, nullptr);
}

// Arms the stop request once the stop-request file is there; a signal that came before it asks now.
void armStopRequest(int workFd, const std::string& stopName) {
    std::snprintf(g_stopName, sizeof g_stopName, "%s", stopName.c_str());
    g_workFd.store(workFd);
    if (g_interrupts.load() > 0) requestStop();
}

void usage(std::ostream& os) {
    os << "usage: kaldo [--keep-scratch] INPUT_FILE\n"
          "       kaldo --version | --help\n"
          "\n"
          "Runs the Kaldo pile-group analysis of INPUT_FILE. Every file of the run is named after the\n"
          "input file's name without its extension (STEM). The reports go beside the input file; the file\n"
          "list Names.dat (with full paths), the progress and stop-request files and the scratch files go\n"
          "to the run's working folder .kaldo-STEM beside it, which is removed after the run unless\n"
          "--keep-scratch is given:\n\n";
    for (const OutputFile& o : OUTPUTS)
        os << "  STEM" << o.ext << std::string(8 - std::strlen(o.ext), ' ') << o.what << "\n";
    os << "\n"
          "The optional listings (.plot .axt .sel .itl .ltc .crv .cpt) are removed when the run left\n"
          "them empty. A second run of the same input while one goes on is refused; runs of different\n"
          "inputs in one folder do not meet.\n"
          "\n"
          "Progress messages are shown while the run goes on. Ctrl-C (and so SIGTERM or SIGHUP) asks the\n"
          "engine to stop at its next check (the run then ends cleanly with status 4); a second one ends\n"
          "kaldo at once. After the run kaldo shows the engine's completion message, the error text of a\n"
          "failed run, each load case or combination that did not converge fully with its case status\n"
          "line (and the piles that failed, or the analyses an envelope lacks), and the number of\n"
          "warnings in STEM.run with the first three of them in full.\n"
          "\n"
          "Exit status: 0 analysis completed and every case and combination converged fully (or was\n"
          "not asked for); 5 analysis completed, but a case or combination did not converge fully (its\n"
          "piles failed, say) or an envelope leaves one out (an envelope holds only the analyses\n"
          "that carried their whole load); 4\n"
          "stopped on request; 2 a usage error or a run that could not be prepared; 7 another run of\n"
          "the same input is going on; other values are the engine's error status (see README.md).\n"
          "\n"
          "The input file, record by record, is described in docs/input.md; README.md says which report\n"
          "holds which result and lists the status codes.\n";
}

// What the engine wrote in a file, for the messages after the run: never more than the file held when
// it was opened, at most its last 64 MB (the completion message and the fault records before it stand
// at the end), and nothing of a file that is not a regular one (a FIFO or a device is never read).
std::string readWhole(const fs::path& p) {
    constexpr std::size_t READ_CAP = std::size_t(64) << 20;
    return kaldo::host::readBounded(p.string(), READ_CAP);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Tells the progress watcher that the run is over, waking it at once rather than at its next look.
struct RunEnd {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    void signal() {
        {
            std::lock_guard<std::mutex> lock(m);
            done = true;
        }
        cv.notify_all();
    }
};

// The run's course for a console that goes to a file or a pipe. There a line per progress message fills
// the log with the solvers' step and iteration counts (539 lines for a run of half a minute in four
// cases and four combinations), so only the start of the analysis and the start and end of each load
// case and combination are kept, each once: the messages of one line. A solver's message (a line naming
// its case and processors, a line counting its step and iteration) is dropped. The progress file holds
// only the latest message and is looked at ten times a second, so a case's own starting line is mostly
// written over by its first iteration before it is seen, and the analysis's by the first case: the
// solver's message stands for the starting line of the case it names, and any line of a case for the
// start of the analysis, each as the run writes it.
class RunCourse {
public:
    // The lines of the message (its non-empty lines, trimmed) not shown before.
    std::vector<std::string> take(const std::vector<std::string>& message) {
        std::vector<std::string> lines;
        const std::string line = courseLine(message);
        if (line.empty()) return lines;
        if (line != STARTED && shown_.insert(STARTED).second) lines.push_back(STARTED);
        if (shown_.insert(line).second) lines.push_back(line);
        return lines;
    }

private:
    static constexpr const char* STARTED = "- ANALYSIS STARTED";
    static std::string courseLine(const std::vector<std::string>& message) {
        if (message.size() == 1) return message.front();
        if (message.empty()) return "";
        const std::string& first = message.front();
        const std::pair<std::string, std::string> kinds[] = {
            {"- ANALYSIS FOR LOAD CASE ", "- ANALYSIS FOR LOAD CASE "},
            {"- ANALYSIS FOR LOAD COMB ", "- ANALYSIS FOR LOAD COMB. "}};
        for (const auto& [solver, course] : kinds) {
            if (first.compare(0, solver.size(), solver) != 0) continue;
            const std::size_t end = first.find(" (", solver.size());
            if (end == std::string::npos) return "";
            return course + first.substr(solver.size(), end - solver.size()) + " STARTED";
        }
        return "";
    }
    std::set<std::string> shown_;
};

// Shows the progress messages, looking ten times a second until the run ends: into a terminal each new
// message, one line per non-empty line of the progress file; into a file or a pipe the run's course
// (RunCourse).
void watchProgress(const fs::path& progress, RunEnd& end, bool terminal) {
    std::string last;
    RunCourse course;
    auto show = [&] {
        // Once standard output is closed (its reader gone) nothing more is shown.
        if (!std::cout) return;
        std::string now = readWhole(progress);
        if (now.empty() || now == last) return;
        last = now;
        std::vector<std::string> message;
        for (const std::string& line : linesOf(now)) {
            const std::string t = trimmed(line);
            if (!t.empty()) message.push_back(t);
        }
        if (!terminal) message = course.take(message);
        if (message.empty()) return;
        for (const std::string& line : message) std::cout << line << "\n";
        std::cout.flush();
    };
    std::unique_lock<std::mutex> lock(end.m);
    while (!end.done) {
        lock.unlock();
        show();
        lock.lock();
        end.cv.wait_for(lock, std::chrono::milliseconds(100), [&end] { return end.done; });
    }
    lock.unlock();
    show();
}

// A path for the file list: the full path when it fits a record, else the path from the working
// folder, where the engine runs.
std::string listedPath(const fs::path& full, const fs::path& fromWork) {
    const std::string f = full.string();
    return f.size() <= PATH_LIMIT ? f : fromWork.string();
}

// The engine's completion message on the runtime file, and the fault records before it: each
// "KALDO ERROR" record with its lines of text (up to the next empty line), then the completion lines up
// to the execution time. The completion line of a completed or stopped run is left to the host's own
// closing line, which says the same.
std::vector<std::string> completionMessage(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("**** KALDO ERROR") == std::string::npos) continue;
        out.push_back(trimmed(lines[i]));
        // The text of a fault: where it lies, then what broke, at most a few lines.
        for (size_t j = i + 1; j < lines.size() && j <= i + 4; ++j) {
            const std::string t = trimmed(lines[j]);
            if (t.empty() || t.find("KALDO ERROR") != std::string::npos || t == "* ERROR IN ANALYSIS *") break;
            out.push_back(t);
        }
    }
    size_t start = lines.size();
    for (size_t i = lines.size(); i-- > 0;) {
        const std::string t = trimmed(lines[i]);
        if (t == "ANALYSIS COMPLETED" || t == "*** ANALYSIS STOPPED BY USER ***" || t == "* ERROR IN ANALYSIS *") {
            start = i;
            break;
        }
    }
    for (size_t i = start; i < lines.size(); ++i) {
        const std::string t = trimmed(lines[i]);
        if (t.rfind("Execution Time", 0) == 0) break;
        if (t == "ANALYSIS COMPLETED" || t == "*** ANALYSIS STOPPED BY USER ***") continue;
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

// The warnings on the runtime file, each in full on one line: a "** WARNING **" line as it stands, a
// "**** WARNING ****" record with the lines of its text (up to the next empty line).
std::vector<std::string> warningsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string t = trimmed(lines[i]);
        if (t == "**** WARNING ****") {
            std::string w = "** WARNING **";
            while (i + 1 < lines.size() && !trimmed(lines[i + 1]).empty() &&
                   lines[i + 1].find("WARNING") == std::string::npos)
                w += " " + trimmed(lines[++i]);
            out.push_back(w);
        } else if (t.find("** WARNING **") != std::string::npos) {
            out.push_back(t);
        }
    }
    return out;
}

// The warnings that the engine set aside on the runtime file, marked "** WARNING OF <whose> **" (a
// record: "**** WARNING OF <whose> ****" and its text): those met by load steps that were cut and
// retried, and those met by trials of a target search that the point did not keep.
struct SetAside {
    std::size_t retried = 0, trials = 0;
};
SetAside setAsideOf(const std::vector<std::string>& lines) {
    SetAside out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string t = trimmed(lines[i]);
        const bool record = t.rfind("**** WARNING OF ", 0) == 0;
        if (!record && t.find("** WARNING OF ") == std::string::npos) continue;
        ++(t.find("LOAD STEP CUT AND RETRIED") != std::string::npos ? out.retried : out.trials);
        if (record)
            while (i + 1 < lines.size() && !trimmed(lines[i + 1]).empty() && lines[i + 1].find("WARNING") == std::string::npos)
                ++i;
    }
    return out;
}

// One line for the warnings set aside: they are on the runtime file, and no reported result carries them.
void relaySetAside(const SetAside& a, const std::string& runtimeName) {
    if (a.retried + a.trials == 0) return;
    auto count = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " warning" : " warnings"); };
    std::cout << "Not of any result: ";
    if (a.retried > 0) std::cout << count(a.retried) << " met by load steps that were cut and retried";
    if (a.retried > 0 && a.trials > 0) std::cout << ", ";
    if (a.trials > 0) std::cout << count(a.trials) << " met by trials of the target search that were not kept";
    std::cout << " (in " << runtimeName << ", marked so).\n";
}

// After the completion message: how many warnings the run wrote, the first few different ones in full
// (a warning repeated at every load step is shown once, with its count), and where the rest are.
void relayWarnings(const std::vector<std::string>& warnings, const SetAside& aside, const std::string& runtimeName) {
    constexpr size_t SHOWN = 3;
    if (warnings.empty()) {
        relaySetAside(aside, runtimeName);
        return;
    }
    std::vector<std::pair<std::string, size_t>> distinct;
    for (const std::string& w : warnings) {
        auto same = std::find_if(distinct.begin(), distinct.end(), [&w](const auto& d) { return d.first == w; });
        if (same == distinct.end())
            distinct.emplace_back(w, 1);
        else
            ++same->second;
    }
    std::cout << "\n" << warnings.size() << (warnings.size() == 1 ? " warning" : " warnings") << " in " << runtimeName
              << (distinct.size() > SHOWN ? ", the first " + std::to_string(SHOWN) : std::string()) << ":\n";
    size_t shown = 0;
    for (size_t k = 0; k < distinct.size() && k < SHOWN; ++k) {
        std::cout << "  " << distinct[k].first;
        if (distinct[k].second > 1) std::cout << " (" << distinct[k].second << " times)";
        std::cout << "\n";
        shown += distinct[k].second;
    }
    if (shown < warnings.size()) std::cout << "The other " << warnings.size() - shown << " are in " << runtimeName << ".\n";
    relaySetAside(aside, runtimeName);
}

// The case status lines of the cases and combinations that did not converge fully, each after its
// heading (and the point of a stiffness series or of a flexibility loop). Code 1 and 10 say the analysis
// completed, 9 that the input asked for none and 5 that a flexibility loop had no load to apply; every
// other code (a partial load, no convergence, failed piles, a singular stiffness, an envelope that lacks
// an analysis) is listed, with the lines that follow it to name the failed piles or the analyses left out
// (indented below it), the share of the load of a partial state kept under a failure at the last load
// tried, or the peaks of the piles' axial response passed or stopped at. cases receives the
// number of cases and combinations listed: a point of a stiffness estimation may list its solution's line
// and its own flag, and a case several points; envelopes the number of envelopes listed (an envelope that
// leaves analyses out, or holds none).
std::vector<std::string> unconverged(const std::string& caseStatus, std::size_t& cases, std::size_t& envelopes) {
    const std::vector<std::string> lines = linesOf(caseStatus);
    std::vector<std::string> out;
    cases = envelopes = 0;
    std::string counted;
    std::string heading, point;
    bool listed = false;  // the last status line was listed: the verdict's lines after it are too
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string t = trimmed(lines[i]);
        if (listed && (t.rfind("FAILED PILES,", 0) == 0 || t.rfind("FAILED CAP,", 0) == 0 || t.rfind("SOLUTION AT", 0) == 0 ||
                       t.rfind("WITHOUT LOAD C", 0) == 0 || t.rfind("PILES PASSED A PEAK", 0) == 0 || t.rfind("PILES AT A PEAK", 0) == 0 ||
                       t.rfind("PILES PAST A PEAK", 0) == 0)) {
            out.push_back("  " + t);
            continue;
        }
        listed = false;
        if (t.rfind("LOAD CASE :", 0) == 0 || t.rfind("LOAD COMB. :", 0) == 0 || t.rfind("LOAD CASE ENV :", 0) == 0 ||
            t.rfind("LOAD COMB. ENV :", 0) == 0) {
            heading = t;
            point.clear();
            continue;
        }
        if (t.rfind("DOF :", 0) == 0 || t.rfind("STIFFNESS ESTIMATION,", 0) == 0 || t == "MINIMUM ENVELOPE" ||
            t == "MAXIMUM ENVELOPE") {
            point = t;
            continue;
        }
        if (t == "ANALYSIS DUE TO TOTAL LOAD") {
            point.clear();
            continue;
        }
        if (t.empty() || t[0] < '0' || t[0] > '9') continue;
        const int code = std::atoi(t.c_str());
        if (code == 1 || code == 5 || code == 9 || code == 10) continue;
        // The headings of cases and combinations come in order, each once: a new one is a new case. An
        // envelope's heading comes twice (minimum, then maximum), each its own envelope.
        const bool envelope = heading.find(" ENV :") != std::string::npos;
        if (envelope)
            ++envelopes;
        else if (out.empty() || heading != counted)
            ++cases;
        counted = heading;
        std::string entry = heading.empty() ? "" : heading + "  ";
        if (!point.empty()) entry += point + "  ";
        out.push_back(entry + t);
        listed = true;
    }
    return out;
}


// The envelope series whose envelopes are empty because the input asked for no analysis of them (their
// case status line "9 NOT CALCULATED, NO ANALYSIS WAS ASKED FOR"): "load case", "load combination".
std::vector<std::string> envelopesAskedNone(const std::string& caseStatus) {
    std::vector<std::string> series;
    std::string heading;
    for (const std::string& line : linesOf(caseStatus)) {
        const std::string t = trimmed(line);
        if (t.rfind("LOAD CASE", 0) == 0 || t.rfind("LOAD COMB.", 0) == 0) heading = t;
        if (t.rfind("9 NOT CALCULATED", 0) != 0 || heading.find(" ENV :") == std::string::npos) continue;
        const std::string name = heading.rfind("LOAD CASE", 0) == 0 ? "load case" : "load combination";
        if (std::find(series.begin(), series.end(), name) == series.end()) series.push_back(name);
    }
    return series;
}

// The other file of the run that the report stem + ext is through a link (symbolic or hard): the input
// or another report beside it; "" when it is a file of its own (or is not there). The engine refuses
// such a run before it writes anything, so the file is not a report of this run.
std::string oneFileWith(const fs::path& folder, const std::string& stem, const std::string& name, const char* ext) {
    std::error_code ec;
    const fs::path report = folder / (stem + ext);
    if (fs::equivalent(report, folder / name, ec)) return name;
    for (const OutputFile& o : OUTPUTS) {
        if (o.place != Place::Report || std::strcmp(o.ext, ext) == 0) continue;
        if (fs::equivalent(report, folder / (stem + o.ext), ec)) return stem + o.ext;
    }
    return "";
}

// The engine's idle threads sleep while they wait for work instead of spinning: on a machine shared
// with other work, spinning threads take the processors that the busy threads of this run and other
// programs need. The thread runtime reads its wait policy from the environment once, when it is loaded,
// so the host sets the policy first (a policy the user set stands) and only then loads the engine
// library, and with it the thread runtime. The library beside the host is taken first, so that a copy
// of a build (both files) runs its own engine; else the system's search for libkaldo.so.
using EntryPoint = decltype(&IKALDO);

EntryPoint loadEngine(std::string& why) {
    if (std::getenv("OMP_WAIT_POLICY") == nullptr && std::getenv("GOMP_SPINCOUNT") == nullptr)
        setenv("OMP_WAIT_POLICY", "PASSIVE", 1);
    std::string path = "libkaldo.so";
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::exists(self.parent_path() / path, ec)) path = (self.parent_path() / path).string();
    void* engine = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (engine == nullptr) {
        const char* text = dlerror();
        why = text != nullptr ? text : "libkaldo.so cannot be loaded";
        return nullptr;
    }
    void* entry = dlsym(engine, "IKALDO");
    if (entry == nullptr) {
        why = "libkaldo.so has no entry point IKALDO";
        return nullptr;
    }
    return reinterpret_cast<EntryPoint>(entry);
}

// The input file is there and can be read. The look never waits (a FIFO with no writer is not waited
// for) and reads nothing. 0 when it can be read, else the exit status after the message.
int probeInput(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    const int err = fd < 0 ? errno : 0;
    const bool folder = fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (fd >= 0) close(fd);
    if (fd >= 0 && !folder) return 0;
    std::cerr << "kaldo: cannot read the input file \"" << path << "\": " << (folder ? "it is a folder" : std::strerror(err))
              << "\n";
    return 103;
}

// The file list: the input, the reports beside it, the host's and the scratch files in the working
// folder. A moment-curvature listing is read from beside the input when it is there; otherwise the
// engine's empty one stays in the working folder. "" when a path cannot stand as a record (why says
// which and why).
std::string fileList(const fs::path& folder, const std::string& name, const std::string& stem, std::string& why) {
    const fs::path work = folder / (".kaldo-" + stem);
    std::vector<std::string> paths = {listedPath(folder / name, fs::path("..") / name)};
    for (const OutputFile& o : OUTPUTS) {
        const std::string file = stem + o.ext;
        std::error_code ec;
        const bool beside = o.place == Place::Report ||
                            (o.place == Place::ReadIfPresent && fs::exists(folder / file, ec));
        paths.push_back(beside ? listedPath(folder / file, fs::path("..") / file) : listedPath(work / file, file));
    }
    std::string version = VERSION_TEXT;
    version.resize(12, ' ');
    std::string text = version + "\n" +
                       "Kaldo file list, written by the kaldo host\n"
                       "Records 5 to 27 name the files of the run\n"
                       "Input data file first, then the reports\n";
    for (const std::string& p : paths) {
        const std::string problem = kaldo::host::recordProblem(p);
        if (!problem.empty()) {
            why = "the path \"" + kaldo::host::shown(p) + "\" cannot be named in the file list: " + problem +
                  "; rename the input file";
            return "";
        }
        text += p + "\n";
    }
    return text;
}

// The names that kaldo and the engine give files in the working folder: those are removed from it
// before and after a run, and nothing else is.
std::vector<std::string> ownFileNames(const std::string& stem) {
    std::vector<std::string> own;
    for (const OutputFile& o : OUTPUTS)
        if (o.place != Place::Report) own.push_back(stem + o.ext);
    own.push_back("gslab.dat");
    return own;
}

// A path of the input (what names it, or the folder it resolves to) that holds a control character
// cannot stand as a record of the file list: refused with a message that shows the character escaped.
bool refusedForControl(const char* what, const std::string& path, const char* rename) {
    if (!kaldo::host::hasControl(path)) return false;
    std::cerr << "kaldo: the input file's " << what << " \"" << kaldo::host::shown(path)
              << "\" holds a control character (shown as \\n, \\r, \\t or \\xHH); the file list names "
                 "one file a line, so rename "
              << rename << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool keepScratch = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(std::cout);
            return 0;
        }
        if (a == "--version") {
            std::cout << "kaldo " << VERSION_TEXT << "\n";
            return 0;
        }
        if (a == "--keep-scratch")
            keepScratch = true;
        else if (a.size() > 1 && a[0] == '-' && a.rfind("--", 0) == 0 && a != "--") {
            std::cerr << "kaldo: unknown option " << a << "\n";
            usage(std::cerr);
            return EXIT_USAGE;
        } else
            args.push_back(a);
    }
    if (args.size() != 1) {
        usage(std::cerr);
        return EXIT_USAGE;
    }

    catchStopSignals();
    ignoreWriteSignals();
    const std::string& given = args[0];
    if (refusedForControl("path", given, "the file or its folder")) return EXIT_USAGE;
    fs::path input = given;
    if (const int refused = probeInput(given)) return refused;
    std::string why;
    const std::string resolved = kaldo::host::resolvedFolder(given, why);
    if (resolved.empty()) {
        std::cerr << "kaldo: cannot find the folder of the input file \"" << given << "\": " << why << "\n";
        return 103;
    }
    if (refusedForControl("folder", resolved, "the folder")) return EXIT_USAGE;
    const fs::path folder = resolved;
    const std::string name = input.filename().string();
    const std::string stem = input.stem().string();
    const fs::path work = folder / (".kaldo-" + stem);

    for (const OutputFile& o : OUTPUTS) {
        if (stem + o.ext == name) {
            std::cerr << "kaldo: the input file's name " << name
                      << " is one of the names of the reports; rename the input file\n";
            return EXIT_USAGE;
        }
    }
    if (name.size() + 3 > PATH_LIMIT || stem.size() + 5 > PATH_LIMIT) {
        std::cerr << "kaldo: the input file's name is longer than 256 characters\n";
        return EXIT_USAGE;
    }
    // Every path goes to the file list as one record that the engine reads back as written, or the run
    // is not prepared at all.
    const std::string names = fileList(folder, name, stem, why);
    if (names.empty()) {
        std::cerr << "kaldo: " << why << "\n";
        return EXIT_USAGE;
    }

    const EntryPoint ikaldo = loadEngine(why);
    if (ikaldo == nullptr) {
        std::cerr << "kaldo: cannot load the engine: " << why << "\n";
        return EXIT_USAGE;
    }

    kaldo::host::WorkFolder lock;
    switch (lock.take(folder.string(), ".kaldo-" + stem, ownFileNames(stem), why)) {
        case kaldo::host::WorkFolder::Outcome::Busy:
            std::cerr << "kaldo: another run of " << name << " is going on in " << folder.string()
                      << " (its working folder .kaldo-" << stem
                      << " is locked); wait for it to end or stop it first\n";
            return EXIT_BUSY;
        case kaldo::host::WorkFolder::Outcome::Refused:
        case kaldo::host::WorkFolder::Outcome::Failed:
            std::cerr << "kaldo: " << why << "\n";
            return EXIT_USAGE;
        case kaldo::host::WorkFolder::Outcome::Ready:
            break;
    }

    if (!lock.write("Names.dat", names, why)) {
        std::cerr << "kaldo: " << why << "\n";
        lock.remove();
        return 101;
    }
    const std::string stopName = stem + ".stop";
    if (!lock.write(stopName, "0\n", why)) {
        std::cerr << "kaldo: " << why << "\n";
        lock.remove();
        return EXIT_USAGE;
    }
    armStopRequest(lock.descriptor(), stopName);

    std::error_code ec;
    if (!lock.enter(why)) {
        std::cerr << "kaldo: " << why << "\n";
        lock.remove();
        return EXIT_USAGE;
    }

    RunEnd end;
    std::thread watcher(watchProgress, work / (stem + ".prog"), std::ref(end), isatty(STDOUT_FILENO) == 1);
    const int status = ikaldo(8);
    end.signal();
    watcher.join();
    fs::current_path(folder, ec);

    // Listings the run left empty go; the main reports stay whatever they hold.
    for (const OutputFile& o : OUTPUTS) {
        if (o.place != Place::Report) continue;
        bool main = false;
        for (const char* m : MAIN_REPORTS) main = main || std::strcmp(m, o.ext) == 0;
        const fs::path p = folder / (stem + o.ext);
        if (!main && fs::exists(p, ec) && fs::is_regular_file(p, ec) && fs::file_size(p, ec) == 0) fs::remove(p, ec);
    }

    std::string reports;
    for (const OutputFile& o : OUTPUTS) {
        if (o.place != Place::Report) continue;
        const std::string file = stem + o.ext;
        // A name that is the input through a link is the input, not a report.
        if (fs::exists(folder / file, ec) && oneFileWith(folder, stem, name, o.ext) != name)
            reports += "  " + file + std::string(stem.size() + 7 - file.size(), ' ') + o.what + "\n";
    }
    if (reports.empty())
        std::cout << "\nNo reports in " << folder.string() << "/.\n";
    else
        std::cout << "\nReports in " << folder.string() << "/:\n" << reports;
    if (keepScratch)
        std::cout << "Working folder with the file list and the scratch files kept: " << work.string() << "/\n";
    else if (!lock.remove())
        std::cout << "Working folder " << work.string() << "/ left in place: it holds files that kaldo did not make.\n";

    std::cout << "\n";
    const std::string runtime = readWhole(folder / (stem + ".run"));
    const std::vector<std::string> runtimeLines = linesOf(runtime);
    const std::vector<std::string> message = completionMessage(runtimeLines);
    for (const std::string& line : message) std::cout << line << "\n";
    const std::vector<std::string> warnings = warningsOf(runtimeLines);
    const SetAside aside = setAsideOf(runtimeLines);
    const std::string runtimeName = stem + ".run";

    if (status == 0) {
        std::size_t cases = 0, envelopes = 0;
        const std::string caseStatus = readWhole(folder / (stem + ".cst"));
        const std::vector<std::string> partial = unconverged(caseStatus, cases, envelopes);
        for (const std::string& series : envelopesAskedNone(caseStatus))
            std::cout << "The " << series << " envelopes hold no results: the input asks for no " << series
                      << " to be analysed (none is given, each is marked not to be analysed, or a flexible cap "
                         "only exports its model).\n";
        if (partial.empty()) {
            std::cout << "Analysis completed.\n";
            relayWarnings(warnings, aside, runtimeName);
            return 0;
        }
        std::cout << "\nLoad cases and combinations that did not converge fully"
                  << (envelopes > 0 ? ", and envelopes that leave analyses out" : "") << " (" << stem << ".cst):\n";
        for (const std::string& line : partial) std::cout << "  " << line << "\n";
        // A cap that the piles leave free in some direction: what it is free to do, and why.
        for (const std::string& w : warnings)
            if (w.find("the pile cap has no stiffness against") != std::string::npos) {
                std::cout << w << "\n";
                break;
            }
        std::cout << "Analysis completed, but ";
        if (cases > 0)
            std::cout << cases << (cases == 1 ? " load case or combination" : " load cases or combinations")
                      << " did not converge fully" << (envelopes > 0 ? " and " : "");
        if (envelopes > 0)
            std::cout << envelopes << (envelopes == 1 ? " envelope leaves" : " envelopes leave") << " analyses out";
        std::cout << " (exit status " << EXIT_NOT_CONVERGED << ").\n";
        relayWarnings(warnings, aside, runtimeName);
        return EXIT_NOT_CONVERGED;
    }
    if (status == 4) {
        std::cout << "Analysis stopped on request (status 4).\n";
        relayWarnings(warnings, aside, runtimeName);
        return status;
    }
    const std::string runtimeTwin = oneFileWith(folder, stem, name, ".run");
    if (message.empty() && !runtimeTwin.empty())
        std::cout << "The run was refused: the runtime file " << runtimeName << " and " << runtimeTwin
                  << " are one file (a symbolic or hard link), so the engine wrote nothing to it and gave its "
                     "message on the standard error stream; give each file of the run a file of its own.\n";
    else if (message.empty())
        std::cout << "The runtime file " << runtimeName << " holds no message (it could not be written).\n";
    std::cout << "Analysis ended with status " << status << " (see README.md for the codes).\n";
    relayWarnings(warnings, aside, runtimeName);
    return status;
}
