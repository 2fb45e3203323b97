/*
 * Reads numbers back from the text of a pile results file, split into lines by the shared lines
 * helper, with each word read by readNumber. A table is found by its heading line:
 * pileFileRowsAfter takes the line after every match, and pileFileAlongPile takes the n-th
 * along-pile heading, its column flags and the rows under it.
 */
#include "support/pilefile.h"

#include <limits>
#include <sstream>

#include "support/results.h"
#include "support/workdir.h"

namespace kaldo::test {

namespace {

std::vector<double> numbersOf(const std::string& line) {
    std::istringstream words(line);
    std::vector<double> values;
    // A word that cannot be read becomes NaN instead of being dropped, so each value keeps its
    // position in the row.
    for (std::string w; words >> w;) values.push_back(readNumber(w));
    return values;
}

}  // namespace

std::vector<std::vector<double>> pileFileRowsAfter(const std::string& pileFile, const std::string& heading) {
    std::vector<std::vector<double>> out;
    const std::vector<std::string> ls = lines(pileFile);
    for (size_t i = 0; i + 1 < ls.size(); ++i)
        if (ls[i].find(heading) != std::string::npos) out.push_back(numbersOf(ls[i + 1]));
    return out;
}

std::vector<AlongPileRow> pileFileAlongPile(const std::string& pileFile, int n) {
    std::vector<AlongPileRow> rows;
    const std::vector<std::string> ls = lines(pileFile);
    int seen = -1;
    for (size_t i = 0; i + 1 < ls.size(); ++i) {
        // seen counts along-pile headings from 0, so the n-th one is the first where ++seen equals
        // n; the function returns after reading it.
        if (ls[i].find("EFFECTS FOR LATERALLY LOADED PILE") == std::string::npos || ++seen != n) continue;
        // The count of quantities, then a flag per quantity: 1 where the table prints its column.
        const std::vector<double> flags = numbersOf(ls[i + 1]);
        if (flags.empty()) return rows;
        const int quantities = static_cast<int>(flags[0]);
        std::vector<int> columns;
        // Example: the flags 3 1 0 1 give columns 1 and 3, so each row holds three numbers: x,
        // quantity 1 and quantity 3.
        for (int k = 1; k <= quantities && k < static_cast<int>(flags.size()); ++k)
            if (flags[static_cast<size_t>(k)] == 1.0) columns.push_back(k);
        for (size_t j = i + 2; j < ls.size(); ++j) {
            const std::vector<double> v = numbersOf(ls[j]);
            // The table ends at the first line with a different count of numbers, such as a blank
            // line.
            if (v.size() != columns.size() + 1) break;
            AlongPileRow r;
            r.x = v[0];
            r.q.assign(static_cast<size_t>(quantities) + 1, std::numeric_limits<double>::quiet_NaN());
            for (size_t c = 0; c < columns.size(); ++c) r.q[static_cast<size_t>(columns[c])] = v[c + 1];
            rows.push_back(r);
        }
        return rows;
    }
    return rows;
}

}  // namespace kaldo::test
