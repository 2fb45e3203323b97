// End-to-end support for the flexible cap: the slab listing read back, so that a test can hold the pile
// heads at the end of a slab analysis against statics and against the rigid cap.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kaldo::test {

// The text with the first `from` put as `to`; a `from` that is not there fails the test.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "no [" << from << "] in the text";
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

inline bool holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

// The input with the control record's flexible-cap switch (item 4) at flxcap.
inline std::string withSwitch(std::string text, int flxcap) {
    const size_t at = text.find("CONTROL RECORD\n");
    const size_t item = text.find(' ', text.find(' ', text.find(' ', at + 15) + 1) + 1) + 1;
    text[item] = static_cast<char>('0' + flxcap);
    return text;
}

// One pile head of the table at the end of the slab listing: its displacement and its reaction (the
// force of the pile on the plate), in the group's axes, six components each.
struct SlabPile {
    double disp[6], reaction[6];
};

// The pile-head table at the end of the slab listing (empty when the listing has none).
inline std::vector<SlabPile> slabPiles(const std::string& listing) {
    std::vector<SlabPile> piles;
    const size_t at = listing.find("PILE HEAD DISPLACEMENTS AND REACTIONS");
    if (at == std::string::npos) return piles;
    const std::vector<std::string> l = splitLines(listing.substr(at));
    for (size_t k = 3; k + 1 < l.size(); k += 2) {
        std::istringstream d(l[k]), r(l[k + 1]);
        int n = 0;
        SlabPile p{};
        if (!(d >> n)) break;
        for (double& v : p.disp) d >> v;
        for (double& v : p.reaction) r >> v;
        piles.push_back(p);
    }
    return piles;
}

}  // namespace kaldo::test
