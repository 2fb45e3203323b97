// Warning records of the routines that run inside the parallel pile loops.
//
// A warning record is an empty line, 29 blanks and "**** WARNING ****", then each line of its text
// after 5 blanks. It goes first to the output results file (unit 16), then to the runtime file
// (unit 10). Many piles may warn at once: each record is written whole under one lock, so records of
// different threads never interleave (their order is whatever the threads make it).
//
// Warnings of a provisional state. A load step that fails and is retried with a smaller increment, and
// a trial of the stiffness target search that is not the point kept, meet warnings that belong to no
// reported result. While a WarningHold lives, every record written here to the results or the runtime
// file is held back (other files take theirs at once); when the state
// turns out to be the one reported (a converged step, the last step of a stepping that gives up, the
// kept trial) keep() sends the records on as they were meant, and setAside() sends them to the runtime
// file only, each warning marked with whose it is ("** WARNING OF A LOAD STEP CUT AND RETRIED **"), so
// that neither the results file nor the console takes them for the result's. Holds nest: the records
// kept by an inner hold go to the hold around it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace kaldo {

enum class WarnUnits { ResultsAndRuntime, ResultsOnly };

// Writes the warning record with the given text lines. resultsLead, when not empty, is a line written
// as it stands to the results file just ahead of the record, inside the same lock (a diagnostic line
// that belongs with the warning).
void writeWarning(const std::vector<std::string>& lines, WarnUnits to = WarnUnits::ResultsAndRuntime,
                  const std::string& resultsLead = {});

// Writes a record of other lines, as they stand, to the results file and then the runtime file, under
// the same lock as the warnings.
void writeRecordWhole(const std::vector<std::string>& lines);
// The same to the given units in turn (the echo report, the runtime file...).
void writeRecordTo(std::initializer_list<int> units, const std::vector<std::string>& lines);

// Whose warnings a hold sets aside, as the runtime file names them.
inline constexpr const char* RETRIED_STEP = "A LOAD STEP CUT AND RETRIED";
inline constexpr const char* SEARCH_TRIAL = "A TRIAL OF THE TARGET SEARCH";

// The mark of a warning set aside (see above): "** WARNING **" becomes "** WARNING OF <whose> **" and a
// record's "**** WARNING ****" becomes "**** WARNING OF <whose> ****".
std::string markedWarningLine(const std::string& line, const std::string& whose);

// The innermost hold, decided where the state is judged: keepHeldWarnings() as keep(),
// setHeldWarningsAside() as setAside(); without a hold neither does anything.
void keepHeldWarnings();
void setHeldWarningsAside(const std::string& whose);

class WarningHold {
public:
    WarningHold();
    // A hold still open at its end (a stop request, a fault that ends the run) keeps its records.
    ~WarningHold();
    WarningHold(const WarningHold&) = delete;
    WarningHold& operator=(const WarningHold&) = delete;
    // Each acts only while this hold is the innermost one still open.
    void keep();
    void setAside(const std::string& whose);

private:
    bool open() const;
    std::size_t depth_;
};

}  // namespace kaldo
