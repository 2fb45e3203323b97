/*
 * Reads the printed results report back into one CaseResults per load case or combination.
 * readResults walks it line by line: a case heading opens a case, an envelope heading stops
 * reading until the next case, and a pile group heading opens a pile top within the case. Each
 * known column heading is followed by valuesAfter, which takes lines from the same stream up to
 * the first with numbers, and fill puts them into six-component groups.
 */
#include "support/results.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace kaldo::test {

namespace {

bool has(const std::string& line, const char* piece) { return line.find(piece) != std::string::npos; }

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The values of the first line after a column heading that holds any.
std::vector<double> valuesAfter(std::istringstream& in) {
    std::string line;
    // Reads from the caller's stream, so the lines it takes, blank ones and the value row, are
    // never seen again by readResults' own loop.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<double> values;
        for (std::string w; words >> w;) values.push_back(readNumber(w));
        if (!values.empty()) return values;
    }
    return {};
}

// Fills n components of a six-value group, starting at component first.
void fill(Six& target, int first, const std::vector<double>& values, int n) {
    for (int i = 0; i < n; ++i)
        target[first + i] = i < static_cast<int>(values.size()) ? values[i] : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

double readNumber(const std::string& text) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An empty word, or one holding an asterisk, reads as NaN.
    if (text.empty() || text.find('*') != std::string::npos) return nan;
    char* end = nullptr;
    double mantissa = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return nan;
    if (*end == '\0') return mantissa;
    // A three-digit exponent takes the place of the E: "0.1234-100".
    if (*end == '+' || *end == '-') {
        char* tail = nullptr;
        long exponent = std::strtol(end, &tail, 10);
        // Example: for "0.1234-100", strtod stops at the '-' with 0.1234, strtol reads -100, and
        // the result is 0.1234e-100; any text left after the exponent gives NaN.
        if (*tail == '\0') return mantissa * std::pow(10.0, static_cast<double>(exponent));
    }
    return nan;
}

std::vector<CaseResults> readResults(const std::string& outReport) {
    std::vector<CaseResults> cases;
    // Both pointers are reset whenever cases grows, since a push_back may move the earlier cases.
    CaseResults* current = nullptr;
    PileTop* pile = nullptr;
    bool atPoint = false;  // between the point tables' heading and the tables at the origin
    std::istringstream in(outReport);
    std::string line;
    while (std::getline(in, line)) {
        if (has(line, "LOAD CASE : ") || has(line, "LOAD COMB. : ")) {
            CaseResults next;
            next.heading = trim(line);
            cases.push_back(next);
            current = &cases.back();
            pile = nullptr;
            atPoint = false;
        } else if (has(line, "ENV : ")) {
            current = nullptr;  // an envelope: its tables are not a solve of their own
            pile = nullptr;
        } else if (current == nullptr) {
            continue;
        } else if (has(line, "* POINT OF DEFINITION")) {
            atPoint = true;
        } else if (has(line, "  COORD. X ,")) {
            fill(current->pointAt, 0, valuesAfter(in), 3);
        } else if (has(line, "AT ORIGIN *")) {
            atPoint = false;
        } else if (has(line, "VERT. LOAD,") && has(line, "HORI. LOAD,")) {
            // A plane run: vertical load, horizontal load and moment.
            const std::vector<double> v = valuesAfter(in);
            fill(current->capLoad, 0, v, 2);
            // The third value, the moment, goes to component 5. Example: the row 10 2 5 sets
            // components 0 and 1 to 10 and 2, and component 5 to 5.
            fill(current->capLoad, 5, std::vector<double>(v.begin() + std::min<size_t>(2, v.size()), v.end()), 1);
        } else if (has(line, "VERTICAL,") && has(line, "HORIZONTAL,") && has(line, "ROTATION,")) {
            const std::vector<double> v = valuesAfter(in);
            fill(current->capDisp, 0, v, 2);
            fill(current->capDisp, 5, std::vector<double>(v.begin() + std::min<size_t>(2, v.size()), v.end()), 1);
        } else if (has(line, "VERT. LOAD,")) {
            // atPoint sends the tables to the point of definition between its heading and AT
            // ORIGIN, and to the cap otherwise.
            fill(atPoint ? current->pointLoad : current->capLoad, 0, valuesAfter(in), 3);
        } else if (has(line, "MOMENT X ,")) {
            fill(atPoint ? current->pointLoad : current->capLoad, 3, valuesAfter(in), 3);
        } else if (has(line, "  VERTICAL ,")) {
            fill(atPoint ? current->pointDisp : current->capDisp, 0, valuesAfter(in), 3);
        } else if (has(line, "ANGLE ROT. X,")) {
            fill(atPoint ? current->pointDisp : current->capDisp, 3, valuesAfter(in), 3);
        } else if (has(line, "* PILE GROUP *")) {
            current->piles.push_back(PileTop{});
            pile = &current->piles.back();
            // The group number is the text after the 14-character marker; atoi gives 0 when no
            // digits follow.
            pile->pile = std::atoi(line.substr(line.find("* PILE GROUP *") + 14).c_str());
        } else if (pile == nullptr) {
            continue;
        } else if (has(line, "DISP.X,") || has(line, "DISP.x,")) {
            // A plane pile top: displacements X, Y and slope, then forces X, Y and the moment, in one row.
            const bool global = has(line, "DISP.X,");
            const std::vector<double> v = valuesAfter(in);
            auto part = [&v](size_t from) {
                return std::vector<double>(v.begin() + std::min(from, v.size()), v.end());
            };
            Six& disp = global ? pile->globalDisp : pile->localDisp;
            Six& force = global ? pile->globalForce : pile->localForce;
            // Example: the row 1 2 3 4 5 6 sets displacements 0, 1 and 5 to 1, 2 and 3, and forces
            // 0, 1 and 5 to 4, 5 and 6. part clamps at the row's end, so a short row fills NaN
            // instead of reading past it.
            fill(disp, 0, v, 2);
            fill(disp, 5, part(2), 1);
            fill(force, 0, part(3), 2);
            fill(force, 5, part(5), 1);
        } else if (has(line, " DISP. X,")) {
            fill(pile->globalDisp, 0, valuesAfter(in), 6);
        } else if (has(line, " FOR. X,")) {
            fill(pile->globalForce, 0, valuesAfter(in), 6);
        } else if (has(line, " DISP. x,")) {
            fill(pile->localDisp, 0, valuesAfter(in), 6);
        } else if (has(line, "  AXIAL,")) {
            fill(pile->localForce, 0, valuesAfter(in), 6);
        }
    }
    return cases;
}

}  // namespace kaldo::test
