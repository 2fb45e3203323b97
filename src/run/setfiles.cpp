// The file list: Names.dat binds every file of the run to its unit.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flexcap/flexcap.h"
#include "io/units.h"
#include "model/files.h"
#include "run/run.h"
#include "services/host.h"
#include "services/status.h"
#include "services/unitno.h"

namespace kaldo {

namespace {

// The file list's own name, in the current directory.
constexpr const char* NAMES_FILE = "Names.dat";

struct UnitFile {
    int unit;
    int record;
    io::Mode mode;
    bool buffered;
};

// Files opened before the first progress message, in this order. The input data file is only read,
// never created; report files are emptied when opened, so that a report this run does not write never
// shows an earlier run's results as current.
const UnitFile FIRST_FILES[] = {
    {INPUT_UNIT, REC_INPUT, io::Mode::Read, false},
    {ECHO_UNIT, REC_ECHO, io::Mode::Write, false},
    {RESULTS_UNIT, REC_RESULTS, io::Mode::Write, true},
    {SUMMARY_UNIT, REC_SUMMARY, io::Mode::Write, true},
    {PLOT_UNIT, REC_PLOT, io::Mode::Write, false},
    {RUNTIME_UNIT, REC_RUNTIME, io::Mode::Write, false},
    {CASESTAT_UNIT, REC_CASESTATUS, io::Mode::Write, false},
    {PILERES_UNIT, REC_PILERES, io::Mode::Write, true},
    {AXTORS_UNIT, REC_AXTORS, io::Mode::Write, false},
    {MPHILIST_UNIT, REC_MPHILIST, io::Mode::ReadCreate, false},
};

// Files opened after it.
const UnitFile LATER_FILES[] = {
    {ITERLOG_UNIT, REC_ITERLOG, io::Mode::Write, false},
    {LTCURVE_UNIT, REC_LTCURVE, io::Mode::Write, false},
    {CAPTRACE_UNIT, REC_CAPTRACE, io::Mode::Write, false},
    {SUMCOLL_UNIT, REC_SUMCOLL, io::Mode::Write, false},
};

// Reads Names.dat from the current directory: the version text, three header lines, then one path per
// record. A missing or short list, or a path longer than a record holds, stops the run.
void readNames(int& status) {
    io::openWithoutLinks({});
    io::Unit& names = io::unit(NAMES_UNIT);
    if (!names.open(NAMES_FILE, io::Mode::Read)) {
        reportFault(status, ST_NAMES, "the file list Names.dat cannot be opened in the current directory");
        return;
    }
    names.limitLines(LINELEN);
    std::string line;
    for (int rec = 1; rec <= NAMESRECS; ++rec) {
        bool more = false;
        try {
            more = names.nextLine(line);
        } catch (const io::LineTooLong& e) {
            reportFault(status, ST_PATHLEN,
                        "record " + std::to_string(rec) + " of Names.dat is longer than " + std::to_string(e.longest) +
                            " characters (a record takes at most 256): \"" + e.start + "\"");
            break;
        }
        if (!more) {
            reportFault(status, ST_NAMES,
                        "the file list Names.dat ends at record " + std::to_string(rec - 1) + " of " +
                            std::to_string(NAMESRECS));
            break;
        }
        if (rec == 1) {
            line.resize(VERSIONLEN, ' ');
            FILENAMES.VERSION = line;
        } else if (rec >= REC_INPUT) {
            size_t end = line.find_last_not_of(' ');
            line.resize(end == std::string::npos ? 0 : end + 1);
            if (line.size() > size_t(PATHLEN)) {
                reportFault(status, ST_PATHLEN,
                            "record " + std::to_string(rec) + " of Names.dat is a path of " +
                                std::to_string(line.size()) + " characters (at most 256): " + io::cutForMessage(line, 80));
                break;
            }
            FILENAMES.RECORD(rec) = line;
        }
    }
    names.close();
    if (status != ST_OK) return;
    // The scratch files and the two files of the host protocol belong to the run alone: a symbolic link
    // in their place is never followed.
    std::vector<std::string> own;
    for (int rec : {REC_PROGRESS, REC_FLEX1, REC_FLEX2, REC_PILESCR, REC_STOP, REC_EQSTIFF, REC_AXWARN, REC_SUMCOLL})
        own.push_back(namesPath(rec));
    io::openWithoutLinks(std::move(own));
}

// What the run does with the file of a record: the input data file and the moment-curvature listing
// are only read; every other file is written, by the engine or, for the stop-request file, by the host.
// Record 0 stands for the file list itself, which is read.
bool onlyRead(int rec) { return rec == 0 || rec == REC_INPUT || rec == REC_MPHILIST; }

std::string recordText(int rec) {
    return rec == 0 ? "the file list itself" : "record " + std::to_string(rec) + " of Names.dat";
}

// Two names of one file (a link, symbolic or hard, from a report to the input, two report names on one
// file, or one name given twice) would have the run empty or write over the one through the other: a
// report linked to the input would replace the input by the report. Every file of the run is named to
// the run's table of files before any is opened for writing: the list's own files, the file list itself
// and the flexible cap's files, which are named after the input (they are known before the input is
// read, so they take part whatever the cap). Such a list is refused here; two files that are both only
// read may be one. A link made later is refused where the file is opened (the table compares the file
// actually opened). The runtime file takes the message only when it is none of the files that collide;
// otherwise the standard error stream does.
void refuseSharedFiles(int& status) {
    struct Named {
        std::string path, what;
        bool written;
    };
    std::vector<Named> files{{NAMES_FILE, recordText(0), false}};
    for (int rec = REC_INPUT; rec <= NAMESRECS; ++rec)
        if (!namesPath(rec).empty()) files.push_back({namesPath(rec), recordText(rec), !onlyRead(rec)});
    for (const auto& [path, what] : flexCapFiles(namesPath(REC_INPUT))) files.push_back({path, what, true});
    std::optional<std::pair<Named, io::RunFile>> first;
    for (const Named& f : files) {
        const std::optional<io::RunFile> other = io::nameRunFile(f.path, f.what, f.written);
        if (other && !first) first.emplace(f, *other);
    }
    if (!first) return;
    if (!io::runFileSharing(namesPath(REC_RUNTIME)) && !io::unit(RUNTIME_UNIT).isOpen())
        io::unit(RUNTIME_UNIT).open(namesPath(REC_RUNTIME), io::Mode::Write);
    const auto& [f, other] = *first;
    reportFault(status, ST_FILEOPEN,
                "file \"" + f.path + "\" (" + f.what + ") and file \"" + other.path + "\" (" + other.what +
                    ") are one file (a symbolic or hard link, or one name given twice): the run would write over "
                    "the one through the other; give each file of the run a file of its own");
}

// Opens one file of the list. When it fails and the runtime file is not open yet, the runtime file is
// opened first, so that the message lands where the host looks for it.
void openFile(const UnitFile& f, int& status) {
    const std::string& path = namesPath(f.record);
    io::Unit& u = io::unit(f.unit);
    if (u.open(path, f.mode, io::Form::Text, f.buffered)) {
        // The lines of the input and of the moment-curvature listing are bounded, so that a file without
        // line ends is refused, not read whole.
        if (f.unit == INPUT_UNIT || f.unit == MPHILIST_UNIT) u.limitLines(LINELEN);
        return;
    }
    const std::string why = u.openError();
    if (!io::unit(RUNTIME_UNIT).isOpen())
        io::unit(RUNTIME_UNIT).open(namesPath(REC_RUNTIME), io::Mode::Write);
    if (f.unit == INPUT_UNIT && !u.openRefusedShared())
        reportFault(status, ST_NOINPUT, "the input data file \"" + path + "\" cannot be opened for reading: " + why);
    else
        reportFault(status, ST_FILEOPEN,
                    "file \"" + path + "\" (record " + std::to_string(f.record) + " of Names.dat) cannot be opened: " +
                        why);
}

}  // namespace

void SETFILES(int& status) {
    readNames(status);
    if (status != ST_OK) return;
    refuseSharedFiles(status);
    if (status != ST_OK) return;
    for (const UnitFile& f : FIRST_FILES) {
        openFile(f, status);
        if (status != ST_OK) return;
    }
    progressMessage({"- ANALYSIS STARTED", ""});
    for (const UnitFile& f : LATER_FILES) {
        openFile(f, status);
        if (status != ST_OK) return;
    }
    if (stopRequested()) status = ST_STOPPED;
}

}  // namespace kaldo
