#include "services/warning.h"

#include <mutex>

#include "io/units.h"
#include "services/unitno.h"

namespace kaldo {

namespace {

std::mutex warningLock;

// The records held back by the open holds, innermost last: each the unit it was meant for and its
// lines as they stand.
struct Held {
    int unit;
    std::vector<std::string> lines;
};
std::vector<std::vector<Held>> holds;

// One record to one unit, or to the innermost hold (called under the lock). Only the reports are held:
// the scratch files (the axial warnings that the group solution copies after its stepping) and the echo
// take their records at once.
void emit(int unit, std::vector<std::string> lines) {
    if (!holds.empty() && (unit == RESULTS_UNIT || unit == RUNTIME_UNIT)) {
        holds.back().push_back({unit, std::move(lines)});
        return;
    }
    io::Unit& u = io::unit(unit);
    for (const std::string& text : lines) u.line() << text;
}

std::vector<std::string> warningRecord(const std::vector<std::string>& lines) {
    std::vector<std::string> out{"", std::string(29, ' ') + "**** WARNING ****"};
    for (const std::string& text : lines) out.push_back("     " + text);
    return out;
}

void replace(std::string& line, const std::string& from, const std::string& to) {
    const std::size_t at = line.find(from);
    if (at != std::string::npos) line.replace(at, from.size(), to);
}

}  // namespace

void writeWarning(const std::vector<std::string>& lines, WarnUnits to, const std::string& resultsLead) {
    const std::lock_guard<std::mutex> hold(warningLock);
    std::vector<std::string> results = warningRecord(lines);
    if (!resultsLead.empty()) results.insert(results.begin(), resultsLead);
    emit(RESULTS_UNIT, std::move(results));
    if (to == WarnUnits::ResultsAndRuntime) emit(RUNTIME_UNIT, warningRecord(lines));
}

void writeRecordTo(std::initializer_list<int> units, const std::vector<std::string>& lines) {
    const std::lock_guard<std::mutex> hold(warningLock);
    for (int unit : units) emit(unit, lines);
}

void writeRecordWhole(const std::vector<std::string>& lines) { writeRecordTo({RESULTS_UNIT, RUNTIME_UNIT}, lines); }

std::string markedWarningLine(const std::string& line, const std::string& whose) {
    std::string out = line;
    if (out.find("**** WARNING ****") != std::string::npos)
        replace(out, "**** WARNING ****", "**** WARNING OF " + whose + " ****");
    else
        replace(out, "** WARNING **", "** WARNING OF " + whose + " **");
    return out;
}

void keepHeldWarnings() {
    const std::lock_guard<std::mutex> hold(warningLock);
    if (holds.empty()) return;
    std::vector<Held> held = std::move(holds.back());
    holds.pop_back();
    for (Held& h : held) emit(h.unit, std::move(h.lines));
    if (holds.empty() && !held.empty()) io::unit(RUNTIME_UNIT).flush();
}

void setHeldWarningsAside(const std::string& whose) {
    const std::lock_guard<std::mutex> hold(warningLock);
    if (holds.empty()) return;
    std::vector<Held> held = std::move(holds.back());
    holds.pop_back();
    for (Held& h : held) {
        // The results file reports states; what a state not reported met is told on the runtime file.
        if (h.unit == RESULTS_UNIT) continue;
        if (h.unit == RUNTIME_UNIT)
            for (std::string& line : h.lines) line = markedWarningLine(line, whose);
        emit(h.unit, std::move(h.lines));
    }
    if (holds.empty() && !held.empty()) io::unit(RUNTIME_UNIT).flush();
}

WarningHold::WarningHold() {
    const std::lock_guard<std::mutex> hold(warningLock);
    holds.emplace_back();
    depth_ = holds.size();
}

bool WarningHold::open() const {
    const std::lock_guard<std::mutex> hold(warningLock);
    return holds.size() == depth_;
}

WarningHold::~WarningHold() { keep(); }

void WarningHold::keep() {
    if (open()) keepHeldWarnings();
}

void WarningHold::setAside(const std::string& whose) {
    if (open()) setHeldWarningsAside(whose);
}

}  // namespace kaldo
