/*
 * Gives each test a folder of its own under the temporary folder, which the destructor deletes. A
 * test writes its input and the Names.dat file list, then calls run, which calls IKALDO(8) with
 * that folder as the current directory, and reads the outputs back by name. The free functions
 * prepare reports for comparison: they mask the lines that change between runs, drop the run's
 * folder from the file locations line, and split text into lines and numbers.
 */
#include "support/workdir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "kaldo/kaldo.h"

namespace fs = std::filesystem;

namespace kaldo::test {

namespace {

// Extensions for records 6 to 27, looked up at rec - 6: record 7 gives ".out".
const char* const EXTS[] = {".echo", ".out", ".sum", ".plot", ".run", ".cst", ".pile", ".prog",
                            ".axt",  ".fx1", ".fx2", ".prs",  ".stop", ".eqs", ".sel", ".wrn",
                            ".itl",  ".ltc", ".crv", ".cpt",  ".smc", ".mph"};

}  // namespace

WorkDir::WorkDir() {
    std::random_device rd;
    // Joining the process id with a random_device value makes a name clash between parallel test
    // processes or between folders in one process unlikely.
    dir_ = fs::temp_directory_path() / ("kaldo-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir_);
}

WorkDir::~WorkDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void WorkDir::write(const std::string& name, const std::string& text) const {
    // Binary mode writes the bytes unchanged, and trunc replaces any earlier file with the same
    // name.
    std::ofstream f(dir_ / name, std::ios::binary | std::ios::trunc);
    f << text;
}

std::string WorkDir::read(const std::string& name) const { return readPath(dir_ / name); }

std::string WorkDir::readPath(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    // A missing file yields a marker text instead of an exception, so a failed comparison names
    // the missing file.
    if (!f) return "<missing " + p.filename().string() + ">";
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool WorkDir::exists(const std::string& name) const { return fs::exists(dir_ / name); }

std::vector<std::string> WorkDir::files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    return out;
}

// Record 5 is the input file, stem.inp. Records 6 to 27 come from EXTS, so recordName("case", 6)
// gives "case.echo".
std::string WorkDir::recordName(const std::string& stem, int rec) {
    if (rec == 5) return stem + ".inp";
    return stem + EXTS[rec - 6];
}

void WorkDir::writeNames(const std::string& stem, const std::string& version) const {
    // The version line comes first, then three header lines, then 23 names for records 5 to 27,
    // one per line.
    std::string text = version + "\nheader one\nheader two\nheader three\n";
    for (int rec = 5; rec <= 27; ++rec) text += recordName(stem, rec) + "\n";
    write("Names.dat", text);
}

int WorkDir::run() const {
    fs::path back = fs::current_path();
    // The names in Names.dat carry no folder, so the run has to start inside dir_. The caller's
    // directory is restored afterwards.
    fs::current_path(dir_);
    int status = IKALDO(8);
    fs::current_path(back);
    return status;
}

namespace {

const std::string FOLDER_LINE = "Path to file locations      : ";

// The line with the folder dropped from the file locations line.
std::string dropFolder(const std::string& line) {
    const size_t folder = line.find(FOLDER_LINE);
    // The label and its ": " are kept and the path after them is dropped. A line without the label
    // comes back unchanged.
    return folder == std::string::npos ? line : line.substr(0, folder + FOLDER_LINE.size());
}

}  // namespace

std::string maskVolatile(const std::string& report) {
    std::istringstream in(report);
    std::string line, out;
    while (std::getline(in, line)) {
        // A line matching any of these marks is replaced whole by "<masked>".
        bool hide = line.find("Date:  ") != std::string::npos || line.find("Execution Time") != std::string::npos ||
                    line.find("Number Processors") != std::string::npos ||
                    line.find(" processing :") != std::string::npos;
        // The folder of the run's files is dropped: each test runs in a folder of its own.
        out += hide ? "<masked>" : dropFolder(line);
        // getline removes the line ends, so each line gets a "\n" again, including a last line
        // that had none.
        out += "\n";
    }
    return out;
}

std::string withoutFolder(const std::string& report) {
    std::string out;
    size_t at = 0;
    // Splitting by hand keeps a last line without "\n" without one, so the committed reference
    // matches byte for byte. Setting at = end + 1 past the end stops the loop.
    while (at < report.size()) {
        size_t end = report.find('\n', at);
        const bool ended = end != std::string::npos;
        if (!ended) end = report.size();
        out += dropFolder(report.substr(at, end - at));
        if (ended) out += "\n";
        at = end + 1;
    }
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::vector<double> lineNumbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> v;
    for (std::string tok; in >> tok;) {
        char* end = nullptr;
        const double d = std::strtod(tok.c_str(), &end);
        // The whole word must parse as a number: "1.0 KN" gives {}, and so does "1.2345-100",
        // because strtod stops at the '-'.
        if (end == tok.c_str() || *end != '\0') return {};
        v.push_back(d);
    }
    return v;
}

}  // namespace kaldo::test
