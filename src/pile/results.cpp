// Pile result stores and envelopes: the results pass of the group solution hands each pile's head and
// along-pile results to these routines, which keep the current solve (RESCUR) and note what each pile
// stored; once the analysis is known to stay in its envelope series, foldStoredResults takes what was
// stored into the signed extremes over the series (ENVMIN, ENVMAX). An analysis that does not stay
// never touches them, so nothing has to be kept to take it out again.
//
// The stores run inside the parallel pile loop of the results pass, one pile per call: every write goes
// to pile p's own entries, so no lock is taken. ENVSERIES does not change between the pass and the fold.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/piles.h"
#include "model/results.h"
#include "model/runpoint.h"
#include "pile/pile.h"

namespace kaldo {

namespace {

// n stored values into the envelopes: the first analysis of a series makes each both extremes; then it
// widens whichever extreme it passes. A value that is not a number is kept in the current solve but
// never enters an envelope.
void fold(const double* v, double* lowest, double* highest, int n, bool firstOfSeries) {
    if (firstOfSeries) {
        for (int k = 0; k < n; ++k)
            if (!std::isnan(v[k])) lowest[k] = highest[k] = v[k];
        return;
    }
    for (int k = 0; k < n; ++k) {
        DMAX(highest[k], v[k]);
        DMIN(lowest[k], v[k]);
    }
}

// The pile-top rows each pile stored in the analysis under way: none, the three-dimensional pile's
// (rows 1-26) or the plane pile's (1-7 and 14-20); and the last along-pile slot it stored (below 4:
// none). Entry p is written only by pile p's own store.
enum TopRows : unsigned char { TOP_NONE, TOP_SPACE, TOP_PLANE };
std::array<unsigned char, RESPILES + 1> storedTop{};
std::array<int, RESPILES + 1> storedLast{};

// Rows from..to of pile p's top.
void foldTop(int p, int from, int to, bool first) {
    fold(&RESCUR.RESCURTOP(p, from), &ENVMIN.TOP(p, from), &ENVMAX.TOP(p, from), to - from + 1, first);
}

}  // namespace

void startStoredResults() {
    storedTop.fill(TOP_NONE);
    storedLast.fill(0);
}

void foldStoredResults() {
    const bool first = ENVCTL.ENVSERIES == 1;
    for (int p = 1; p <= RESPILES; ++p) {
        const auto k = static_cast<std::size_t>(p);
        if (storedTop[k] == TOP_SPACE) foldTop(p, 1, NTOPROW, first);
        if (storedTop[k] == TOP_PLANE) {
            foldTop(p, 1, 7, first);
            foldTop(p, 14, 20, first);
        }
        // Each quantity's slots lie together.
        const int slots = storedLast[k] - 3;
        if (slots > 0)
            for (int q = 1; q <= NLLPQTY; ++q)
                fold(&RESCUR.RESCURLLP(p, 4, q), &ENVMIN.LLP(p, 4, q), &ENVMAX.LLP(p, 4, q), slots, first);
    }
    startStoredResults();
}

void DMIN(double& a, double b) {
    if (a > b) a = b;
}

void DMAX(double& a, double b) {
    if (b > a) a = b;
}

void ENVTOP(int p, double sigma, const Vec6& UG, const Vec6& UL, const Vec6& FG, const Vec6& FL) {
    for (int i = 1; i <= 6; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        RESCUR.RESCURTOP(p, i) = UG[k];
        RESCUR.RESCURTOP(p, 6 + i) = FG[k];
        RESCUR.RESCURTOP(p, 13 + i) = UL[k];
        RESCUR.RESCURTOP(p, 19 + i) = FL[k];
    }
    RESCUR.RESCURTOP(p, 13) = sigma;
    RESCUR.RESCURTOP(p, 26) = sigma;
    storedTop[static_cast<std::size_t>(p)] = TOP_SPACE;
}

void PTENV2D(int p, double r1, double r2, double r3, double r14, double r15, double r16, double r4, double r5,
             double r6, double r17, double r18, double r19, double sigma) {
    const double rows[] = {r1, r2, r3, r4, r5, r6, sigma};
    for (int r = 1; r <= 7; ++r) RESCUR.RESCURTOP(p, r) = rows[r - 1];
    const double local[] = {r14, r15, r16, r17, r18, r19, sigma};
    for (int r = 14; r <= 20; ++r) RESCUR.RESCURTOP(p, r) = local[r - 14];
    storedTop[static_cast<std::size_t>(p)] = TOP_PLANE;
}

void PACKLLP(AlongPileRecord& record, const std::array<const SlotArray*, NLLPQTY>& quantities) {
    for (int q = 1; q <= NLLPQTY; ++q) {
        const SlotArray& a = *quantities[static_cast<std::size_t>(q - 1)];
        for (int s = 1; s <= NODESLOTS; ++s) record(s, q) = a(s);
    }
}

void ENVLLP(int p, int c, const AlongPileRecord& record) {
    if (c < 4) return;
    const int last = c < NODESLOTS ? c : NODESLOTS;
    for (int q = 1; q <= NLLPQTY; ++q)
        for (int s = 4; s <= last; ++s) RESCUR.RESCURLLP(p, s, q) = record(s, q);
    auto& stored = storedLast[static_cast<std::size_t>(p)];
    stored = std::max(stored, last);
}

void PILEROT(int p, double x, double y, double z, double& X, double& Y, double& Z) {
    const double t = PILE.THETA(p), b = PILE.BETA(p), a = PILE.ALPHA(p);
    // The twist about the pile axis, then the inclination of the axis, then its direction in plan.
    const double y1 = y * std::cos(t) - z * std::sin(t);
    const double z1 = y * std::sin(t) + z * std::cos(t);
    X = x * std::sin(b) - y1 * std::cos(b);
    const double w = x * std::cos(b) + y1 * std::sin(b);
    Y = w * std::cos(a) - z1 * std::sin(a);
    Z = w * std::sin(a) + z1 * std::cos(a);
}

}  // namespace kaldo
