// Test support: numbers of the pile results file (.pile) read back. That file holds every value in
// internal units with eight or nine significant digits, so an end-to-end test can hold the cap and the
// piles against hand calculations more closely than the printed reports allow.
#pragma once

#include <string>
#include <vector>

namespace kaldo::test {

// The numbers on the line after each line that holds the heading, in file order (one entry per
// analysis that wrote the heading).
std::vector<std::vector<double>> pileFileRowsAfter(const std::string& pileFile, const std::string& heading);

// One node row of a pile's along-pile table: its distance below the head, and the quantities of the
// along-pile record by number (1 axial displacement, 2 deflection y, 3 z, ..., 15 soil reaction y,
// 16 z, 17 resultant, ...); a quantity the table leaves out reads as NaN.
struct AlongPileRow {
    double x = 0.0;
    std::vector<double> q;  // q[k] is quantity k, k = 1..25 (q[0] unused)
};

// The along-pile table of the n-th pile table in the file (n from 0, in file order: pile after pile,
// case after case), read by the column flags that head it.
std::vector<AlongPileRow> pileFileAlongPile(const std::string& pileFile, int n);

}  // namespace kaldo::test
