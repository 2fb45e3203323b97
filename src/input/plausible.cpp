// Checks of the whole model once the input data file is read, in the input's own units: where the soil
// is against each pile (its ground, its tip), the layers against one another, loads that load nothing
// and loads applied below every pile tip. What the analysis can still run is a warning on the runtime
// file naming the record's line; a pile that reaches below the deepest layer cannot get soil springs and
// stops the run before the analysis.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "input/readsections.h"
#include "model/blocks.h"
#include "model/soils.h"
#include "services/status.h"

namespace kaldo {

namespace {

using Where = InputFile::Where;

// A coordinate, depth or pile length with its unit.
std::string coord(double v) { return num(v) + lengthUnit(); }

double toGround(int i) { return CTLIN.ANTYPE == 3 ? GRPIN3.GRP3GEO(i, 7) : GRPIN2.GRP2GEO(i, 4); }

// A pile on its own user p-y curves takes no springs from the soil layers.
bool onLayerSprings(int i) { return !(CTLIN.KUSERPY == 1 && pilePySet(i) > 0); }

// Depth of the pile's length below its head: along the axis, or its vertical part when the node depths
// follow the batter (BETA is the angle from the horizontal in three dimensions, the plane slope the
// angle from the vertical).
double verticalLength(int i) {
    const double len = PILESETIN.PLEN(pilePropertySet(i));
    if (CTLIN.KBATDEP != 1) return len;
    constexpr double degree = 3.141592653589793 / 180.0;
    return CTLIN.ANTYPE == 3 ? len * std::sin(GRPIN3.GRP3GEO(i, 5) * degree)
                             : len * std::cos(GRPIN2.GRP2GEO(i, 3) * degree);
}

// Every pile's ground (its head X plus its distance to the ground) is where its soil springs start; the
// soil layers start at the top of the first layer. Where the two differ the pile sees other layer
// thicknesses than the input gives. One warning names the first such pile and counts the others.
void checkGround(const InputFile& in) {
    if (SOILIN.NLAYIN < 1) return;
    const double top = SOILIN.XTOPIN(1);
    int first = 0, others = 0;
    for (int i = 1; i <= std::min<int>(arrangementPiles(), static_cast<int>(in.places.pileGeometry.size())); ++i) {
        if (!onLayerSprings(i) || sameLevel(pileHeadX(i) + toGround(i), top)) continue;
        if (first == 0)
            first = i;
        else
            ++others;
    }
    if (first == 0) return;
    const std::string pile = pileWord() + num(first);
    std::string text = "the ground of " + pile + " is at X = " + coord(pileHeadX(first) + toGround(first)) +
                       " (head X " + coord(pileHeadX(first)) + " plus its distance to the ground " +
                       coord(toGround(first)) + "), but the first soil layer starts at X = " + coord(top) +
                       " (line " + num(static_cast<int>(in.places.layerLimits.at(0).line)) +
                       "): the pile's soil starts at its own ground, so it sees other layer depths than those "
                       "given; a distance to the ground of " + coord(top - pileHeadX(first)) +
                       " puts its ground at the top of the first layer";
    if (others > 0) text += "; " + num(others) + (others == 1 ? " more pile" : " more piles") + " likewise";
    InputFile::warnAt(in.places.pileGeometry.at(first - 1), text);
}

// Consecutive layers meet: the bottom of one is the top of the next. A gap has no soil of its own (the
// soil lookups take values between the two layers' there); an overlap gives a depth two layers.
void checkLayerSequence(const InputFile& in) {
    const int n = std::min<int>(SOILIN.NLAYIN, static_cast<int>(in.places.layerLimits.size()));
    for (int l = 2; l <= n; ++l) {
        const double above = SOILIN.XBOTIN(l - 1), top = SOILIN.XTOPIN(l);
        if (sameLevel(above, top)) continue;
        const bool gap = top > above;
        InputFile::warnAt(in.places.layerLimits.at(l - 1),
                          "soil layer " + num(l) + " starts at X = " + coord(top) + ", " +
                              coord(std::abs(top - above)) + (gap ? " below" : " above") +
                              " the bottom of soil layer " + num(l - 1) + " at X = " + coord(above) + " (line " +
                              num(static_cast<int>(in.places.layerLimits.at(l - 2).line)) + "): " +
                              (gap ? "no soil is given between them" : "the two layers overlap") +
                              "; the top of a layer is the bottom of the layer above");
    }
}

// The sections of a property set cover its pile from the head (depth 0) to the tip (its length), each
// starting where the one above ends. Where they do not, the section lookups still give every depth a
// value, taken from a neighbouring section: the warning names each length without a section and the
// section whose values stand for it.
void checkSectionCover(const InputFile& in) {
    const int sets = std::min<int>(PILESETIN.NPROP, static_cast<int>(in.places.propertySet.size()));
    for (int s = 1; s <= sets; ++s) {
        const int n = PILESETIN.NSECT(s);
        if (n < 1) continue;
        std::string holes;
        auto hole = [&holes](const std::string& text) { holes += (holes.empty() ? "" : "; ") + text; };
        const double top = PILESETIN.PSFROM(s, 1);
        if (top > 0.0 && !sameLevel(top, 0.0))
            hole("from the head to " + coord(top) + " below it (section 1's top values stand for it)");
        double reached = PILESETIN.PSTO(s, 1);
        for (int j = 2; j <= n; ++j) {
            const double from = PILESETIN.PSFROM(s, j);
            if (from > reached && !sameLevel(from, reached))
                hole("from " + coord(reached) + " to " + coord(from) + ", above section " + num(j) + " (its values, "
                     "extended upward, stand for it)");
            reached = std::max(reached, PILESETIN.PSTO(s, j));
        }
        const double tip = PILESETIN.PLEN(s);
        if (reached < tip && !sameLevel(reached, tip))
            hole("from " + coord(reached) + " to the tip at " + coord(tip) + " (the last section's bottom values "
                 "stand for it)");
        if (holes.empty()) continue;
        InputFile::warnAt(in.places.propertySet.at(s - 1),
                          "the sections of property set " + num(s) + " do not cover its pile from the head to the "
                          "tip (depths below the head): no section " + holes);
    }
}

// The diameter of a pile at its head (the top of the first section of its property set) in the units
// of the coordinates: inches or millimetres of the section data to feet or metres.
double headDiameter(int i) {
    const int s = pilePropertySet(i);
    if (s < 1 || s > PILESETIN.NPROP || PILESETIN.NSECT(s) < 1) return 0.0;
    const int t = PILESETIN.PSSECT(s, 1);
    if (t < 1 || t > SECTIN.NSEC) return 0.0;
    return SECTIN.SECTSR(t, 1) / (CTLIN.UNITS == 2 ? 1000.0 : 12.0);
}

// The unit vector along a pile's axis: from ALPHA and BETA in three dimensions, from the batter angle
// from the vertical in the plane (its Z component 0).
std::array<double, 3> pileAxis(int i) {
    constexpr double degree = 3.141592653589793 / 180.0;
    if (CTLIN.ANTYPE == 3) {
        const double a = GRPIN3.GRP3GEO(i, 4) * degree, b = GRPIN3.GRP3GEO(i, 5) * degree;
        return {std::sin(b), std::cos(b) * std::cos(a), std::cos(b) * std::sin(a)};
    }
    const double batter = GRPIN2.GRP2GEO(i, 3) * degree;
    return {std::cos(batter), std::sin(batter), 0.0};
}

std::array<double, 3> headPoint(int i) {
    if (CTLIN.ANTYPE == 3) return {GRPIN3.GRP3GEO(i, 1), GRPIN3.GRP3GEO(i, 2), GRPIN3.GRP3GEO(i, 3)};
    return {GRPIN2.GRP2GEO(i, 1), GRPIN2.GRP2GEO(i, 2), 0.0};
}

// Two piles whose heads lie within a tenth of a diameter of one another and whose axes point the same
// way (within a degree) stand at one place: the group takes them as two piles there, each with the soil
// of a pile alone (a pile given twice, most often). One warning names the first such pair and counts
// the others.
void checkStackedPiles(const InputFile& in) {
    const int n = std::min<int>(arrangementPiles(), static_cast<int>(in.places.pileGeometry.size()));
    const double sameWay = std::cos(3.141592653589793 / 180.0);
    // Each pile's head, axis and diameter, formed once for the pairs.
    struct Placed {
        std::array<double, 3> head, axis;
        double diameter;
    };
    std::vector<Placed> placed;
    placed.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 1; i <= n; ++i) placed.push_back({headPoint(i), pileAxis(i), headDiameter(i)});
    int firstI = 0, firstJ = 0, others = 0;
    for (int i = 1; i <= n; ++i) {
        const Placed& pi = placed[static_cast<std::size_t>(i - 1)];
        for (int j = i + 1; j <= n; ++j) {
            const Placed& pj = placed[static_cast<std::size_t>(j - 1)];
            const double apart = std::hypot(pi.head[0] - pj.head[0], pi.head[1] - pj.head[1], pi.head[2] - pj.head[2]);
            const double along = pi.axis[0] * pj.axis[0] + pi.axis[1] * pj.axis[1] + pi.axis[2] * pj.axis[2];
            if (!(apart <= 0.1 * std::min(pi.diameter, pj.diameter) && along >= sameWay)) continue;
            if (firstI == 0) {
                firstI = i;
                firstJ = j;
            } else {
                ++others;
            }
        }
    }
    if (firstI == 0) return;
    const std::array<double, 3> a = headPoint(firstI), b = headPoint(firstJ);
    const std::string where = CTLIN.ANTYPE == 3 ? "(X, Y, Z) = (" + coord(a[0]) + ", " + coord(a[1]) + ", " +
                                                      coord(a[2]) + ") and (" + coord(b[0]) + ", " + coord(b[1]) +
                                                      ", " + coord(b[2]) + ")"
                                                : "(X, Y) = (" + coord(a[0]) + ", " + coord(a[1]) + ") and (" +
                                                      coord(b[0]) + ", " + coord(b[1]) + ")";
    const std::string piles = CTLIN.ANTYPE == 3 ? "piles " : "pile rows ";
    std::string text = piles + num(firstI) + " (line " +
                       num(static_cast<int>(in.places.pileGeometry.at(firstI - 1).line)) + ") and " + num(firstJ) +
                       " stand at one place: heads at " + where + ", within a tenth of the diameter " +
                       coord(std::min(headDiameter(firstI), headDiameter(firstJ))) +
                       ", and axes along one direction; the group takes them as two piles there, each with "
                       "the soil of a pile alone";
    if (others > 0) text += "; " + num(others) + (others == 1 ? " more pair" : " more pairs") + " likewise";
    InputFile::warnAt(in.places.pileGeometry.at(firstJ - 1), text);
}

// Whether load case c puts any load on the foundation: distributed loads, a value given at its point, or
// a concentrated force or moment that the analysis type uses, times a scale factor other than 0.
bool caseHasLoad(int c) {
    if (LCCNT(c, 2) > 0) return true;
    if (LCSD.SDFLAG(c) == 1) {
        for (int k = 1; k <= 12; ++k)
            if (LCSD.SDV(c, k) != 0.0) return true;
        return false;
    }
    if (LCREAL(c, 5) == 0.0) return false;
    const int components = CTLIN.ANTYPE == 2 ? 3 : 6;
    for (int j = 1; j <= LCCNT(c, 1); ++j)
        for (int k = 1; k <= components; ++k)
            if (LCCL.CLOAD(c, j, k) != 0.0) return true;
    return false;
}

std::string named(const std::string& name) {
    const size_t end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : " (\"" + name.substr(0, end + 1) + "\")";
}

// A case or combination that is analysed under no load at all: a load left out, or a scale factor of 0.
// The soil movement loads the piles by itself, and the cap flexibility and stiffness estimation apply
// loads of their own: those runs are left alone.
void checkZeroLoads(const InputFile& in) {
    if (CTLIN.KSMOV == 1) return;
    for (int c = 1; c <= std::min<int>(LCDEF.NLC, static_cast<int>(in.places.caseName.size())); ++c) {
        if (LCCNT(c, 8) == 1 || LCOPT(c, 2) != 0 || caseHasLoad(c)) continue;
        InputFile::warnAt(in.places.caseName.at(c - 1),
                          "load case " + num(c) + named(LCDEF.LCNAME(c)) +
                              " has no load: its concentrated loads (times its scale factor " + num(LCREAL(c, 5)) +
                              ") or the values at its point are all 0 and it has no distributed loads; the cap "
                              "and the piles do not move");
    }
    for (int m = 1; m <= std::min<int>(LCBDEF.NCOMB, static_cast<int>(in.places.combName.size())); ++m) {
        if (LCBCNT(m, 6) == 1) continue;
        bool loaded = false;
        for (int k = 1; k <= LCBCNT(m, 1) && !loaded; ++k)
            loaded = LCBLST.LCBFAC(m, k) != 0.0 && caseHasLoad(LCBLST.LCBCASE(m, k));
        if (loaded) continue;
        InputFile::warnAt(in.places.combName.at(m - 1),
                          "load combination " + num(m) + named(LCBDEF.LCBNAME(m)) +
                              " has no load: its terms have the factor 0 or name load cases without load; the "
                              "cap and the piles do not move");
    }
}

// A load applied below every pile tip: X is positive downwards, so a point given as a height above the
// cap (a wind load at a hub, a crane's hook) written with a positive X lies under the foundation, and the
// moment of the load's horizontal forces about the cap turns the other way. Only the X of a horizontal
// force counts (a vertical force's moment takes its Y and Z, a moment acts alike anywhere), and only for
// cases loaded by their concentrated loads. Each such load gets a warning naming its case, its point and
// the tips.
void checkLoadPoints(const InputFile& in) {
    // The tip of a pile lies its length along its axis below its head.
    int deepest = 0;
    double lowest = 0.0, shallowest = 0.0;
    for (int i = 1; i <= arrangementPiles(); ++i) {
        const int s = pilePropertySet(i);
        if (s < 1 || s > PILESETIN.NPROP) continue;
        const double tip = pileHeadX(i) + PILESETIN.PLEN(s) * pileAxis(i)[0];
        if (deepest == 0) {
            deepest = i;
            lowest = shallowest = tip;
        } else if (tip > lowest) {
            deepest = i;
            lowest = tip;
        }
        shallowest = std::min(shallowest, tip);
    }
    if (deepest == 0) return;
    const std::string tips = sameLevel(lowest, shallowest)
                                 ? "the tips at X = " + coord(lowest)
                                 : "the tips from X = " + coord(shallowest) + " to X = " + coord(lowest) +
                                       ", the deepest of " + pileWord() + num(deepest);
    const bool plane = CTLIN.ANTYPE == 2;
    for (int c = 1; c <= std::min<int>(LCDEF.NLC, static_cast<int>(in.places.caseLoad.size())); ++c) {
        if (LCSD.SDFLAG(c) == 1) continue;
        const std::vector<Where>& at = in.places.caseLoad.at(static_cast<size_t>(c - 1));
        for (int j = 1; j <= std::min<int>(LCCNT(c, 1), static_cast<int>(at.size())); ++j) {
            const bool horizontal = LCCL.CLOAD(c, j, 2) != 0.0 || (!plane && LCCL.CLOAD(c, j, 4) != 0.0);
            const double x = LCCL.CLOAD(c, j, 7);
            if (!horizontal || x <= lowest || sameLevel(x, lowest)) continue;
            const std::string across = plane ? "Y = " + coord(LCCL.CLOAD(c, j, 8))
                                             : "Y = " + coord(LCCL.CLOAD(c, j, 8)) + ", Z = " + coord(LCCL.CLOAD(c, j, 9));
            InputFile::warnAt(at.at(static_cast<size_t>(j - 1)),
                              "the point of concentrated load " + num(j) + " of load case " + num(c) +
                                  named(LCDEF.LCNAME(c)) + " lies at X = " + coord(x) + " (" + across +
                                  "), below every pile tip (" + tips + "): X is positive downwards, so the load "
                                  "acts below the foundation and the moment of its horizontal forces about the cap "
                                  "turns the other way; a point above the cap origin has a negative X (" + coord(x) +
                                  " above it is X = " + coord(-x) + ")");
        }
    }
}

}  // namespace

const char* pileWord() { return CTLIN.ANTYPE == 3 ? "pile " : "pile row "; }
double pileHeadX(int i) { return CTLIN.ANTYPE == 3 ? GRPIN3.GRP3GEO(i, 1) : GRPIN2.GRP2GEO(i, 1); }
int pilePropertySet(int i) { return CTLIN.ANTYPE == 3 ? GRPIN3.GRP3INT(i, 3) : GRPIN2.GRP2INT(i, 3); }
int pilePySet(int i) { return CTLIN.ANTYPE == 3 ? GRPIN3.GRP3INT(i, 4) : GRPIN2.GRP2INT(i, 4); }
int pileRfSet(int i) { return CTLIN.ANTYPE == 3 ? GRPIN3.GRP3INT(i, 7) : GRPIN2.GRP2INT(i, 6); }

bool anyAnalysis() {
    for (int c = 1; c <= LCDEF.NLC; ++c)
        if (LCCNT(c, 8) != 1) return true;
    for (int m = 1; m <= LCBDEF.NCOMB; ++m)
        if (LCBCNT(m, 6) != 1) return true;
    return false;
}

void checkWholeModel(const InputFile& in) {
    checkGround(in);
    checkLayerSequence(in);
    checkSectionCover(in);
    checkStackedPiles(in);
    checkZeroLoads(in);
    checkLoadPoints(in);
}

void checkPileTips(const InputFile& in, int& status) {
    if (SOILIN.NLAYIN < 1 || !anyAnalysis()) return;
    // The node set-up walks each pile down through the layers in their order and finds no springs below
    // the bottom of the last one.
    const int deepest = SOILIN.NLAYIN;
    const double bottom = SOILIN.XBOTIN(deepest);
    for (int i = 1; i <= std::min<int>(arrangementPiles(), static_cast<int>(in.places.pileGeometry.size())); ++i) {
        if (!onLayerSprings(i)) continue;
        const double tip = pileHeadX(i) + verticalLength(i);
        if (tip <= bottom || sameLevel(tip, bottom)) continue;
        const Where& at = in.places.pileGeometry.at(i - 1);
        reportFault(status, CTLIN.ANTYPE == 3 ? ST_NODE : ST_NODE2D,
                    "input data file: " + std::string(pileWord()) + num(i) + " (line " + num(static_cast<int>(at.line)) +
                        " of section \"" + at.section + "\") reaches below the deepest soil layer: its tip is at X = " +
                        coord(tip) + " (head X " + coord(pileHeadX(i)) + " plus " +
                        (CTLIN.KBATDEP == 1 ? "the depth of its length " : "its length ") +
                        coord(verticalLength(i)) + " of property set " + num(pilePropertySet(i)) +
                        "), below the bottom of soil layer " + num(deepest) + " at X = " + coord(bottom) + " (line " +
                        num(static_cast<int>(in.places.layerLimits.at(deepest - 1).line)) +
                        "); the pile has no soil springs there: extend the deepest layer down to the pile tips");
        return;
    }
}

}  // namespace kaldo
