// Reading of the piles, sections, soils, curves and requests: the rest of the input data file after the
// sets of distributed load, in file order, up to the last section that the control record asks for.
//
// Values are stored as read (input units). Every count is checked against its table before anything is
// stored under it, and values that would make the analysis divide by zero or overrun a table stop the
// reading. Numbers that point into a section further down the file (a pile's property set, a section's
// cross section, a pile's curves) are checked once the whole file is read, at the line they came from.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "input/readsections.h"
#include "model/blocks.h"
#include "services/psec.h"

namespace kaldo {

namespace {

using Where = InputFile::Where;

// The generated torque-rotation curves: the working table keeps at most 50 of them.
constexpr int MAXTQGENCRV = 50;

// Moment-curvature sets that the echo numbers for the nonlinear cross sections of types 1 to 9: one per
// section in a plane run, two (bending about z, then about y) in a three-dimensional run.
int generatedMphiSets() {
    int n = 0;
    for (int t = 1; t <= SECTIN.NSEC; ++t)
        if (SECTIN.NLFLAG(t) == 1 && SECTIN.SECTNI(t, 1) != 10) n += CTLIN.ANTYPE == 3 ? 2 : 1;
    return n;
}

// ---- Pile arrangement ----------------------------------------------------------------------------

// The curve and set numbers of one pile, whichever form its row had.
struct PileRefs {
    int psetno, pycrv, lscrv, lsgen, rflset;
    int trcrv = 0, trgen = 0;  // three-dimensional rows only
};

PileRefs pileRefs(int i) {
    if (CTLIN.ANTYPE == 3) {
        const auto& g = GRPIN3.GRP3INT;
        return {g(i, 3), g(i, 4), g(i, 5), g(i, 9), g(i, 7), g(i, 6), g(i, 10)};
    }
    const auto& g = GRPIN2.GRP2INT;
    return {g(i, 3), g(i, 4), g(i, 5), g(i, 7), g(i, 6)};
}

// The generated curves exist only when there is soil to build them from and some pile asks for one
// (its user-curve number 0); the echo then gives such a pile the curve its row names, and a pile that
// gives a negative number takes generated curve -n directly.
int generatedCurvesBuilt(int listLength, bool axial) {
    if (SOILIN.NLAYIN <= 0) return 0;
    for (int i = 1; i <= arrangementPiles(); ++i) {
        const PileRefs p = pileRefs(i);
        if ((axial ? p.lscrv : p.trcrv) == 0) return listLength;
    }
    return 0;
}

// The numbers of each pile row against the sections that followed it.
void checkPileRows(const std::vector<Where>& rowAt) {
    const int nAxGen = generatedCurvesBuilt(GENLISTS.NLSGENIN, true);
    const int nTqGen = CTLIN.ANTYPE == 3 ? generatedCurvesBuilt(GENLISTS.NTQGENIN, false) : 0;
    // The user p-y set of a pile is taken by its absolute value. Without the user p-y section only the
    // table's bound protects the lookups.
    const int pySets = CTLIN.KUSERPY == 1 ? PYUSRIN.NPYSETIN : MAXPYSET;
    for (int i = 1; i <= static_cast<int>(rowAt.size()); ++i) {
        const Where& at = rowAt[i - 1];
        const PileRefs p = pileRefs(i);
        const std::string pile = "pile " + num(i) + ": ";
        InputFile::checkRangeAt(at, p.psetno, 1, PILESETIN.NPROP, pile + "property set");
        if (p.pycrv < -pySets || p.pycrv > pySets)
            InputFile::checkRangeAt(at, p.pycrv, 0, pySets,
                                    pile + "user p-y curve set (taken by its absolute value)");
        // n > 0 a user curve, -n generated curve n.
        InputFile::checkRangeAt(at, p.lscrv, -nAxGen, TZUSRIN.NTZIN, pile + "axial load-settlement curve");
        if (p.lscrv == 0 && SOILIN.NLAYIN > 0)
            InputFile::checkRangeAt(at, p.lsgen, 1, GENLISTS.NLSGENIN, pile + "generated axial curve");
        if (CTLIN.ANTYPE == 3) {
            InputFile::checkRangeAt(at, p.trcrv, -nTqGen, TQUSRIN.NTQIN, pile + "torque-rotation curve");
            if (p.trcrv == 0 && SOILIN.NLAYIN > 0)
                InputFile::checkRangeAt(at, p.trgen, 1, GENLISTS.NTQGENIN,
                                        pile + "generated torque-rotation curve");
        }
        // A set number below 1 means no multipliers along depth.
        if (CTLIN.KRFDEP == 1 && p.rflset > RFD.NRFSET)
            InputFile::checkRangeAt(at, p.rflset, 0, RFD.NRFSET, pile + "reduction-factor set");
    }
}

// The values of one pile row. Connection codes, head springs, multipliers (a y-multiplier divides the
// deflection), the head position and the orientation. A three-dimensional pile whose BETA is near 0 lies
// nearly flat: the analysis takes it, but BETA is the angle from the horizontal (90 for a vertical pile),
// and a 0 meant as "no batter" is the commonest mistake; it gets a warning.
const char* const CONNECTIONS = "1 pinned, 2 fixed, 3 rotational spring";

void checkMultipliers(const InputFile& in, double p, double y, const std::string& dir, const std::string& pile) {
    in.nonNegative(p, "p-multiplier" + dir + " of " + pile);
    in.positive(y, "y-multiplier" + dir + " of " + pile);
}

// The axial load factor scales the pile's axial force at every head movement: 0 leaves the pile without
// axial resistance, and a negative factor would pull a pile up while the cap pushes it down.
void checkAxialFactor(const InputFile& in, double factor, const std::string& pile) {
    in.checkReal(factor, 0.0, MAXVALUE, "axial load factor of " + pile,
                 "0 or more (1: the pile's axial curve as it is, 0: no axial resistance)");
}

void checkRow3(const InputFile& in, int i, int stage) {
    const std::string pile = "pile " + num(i);
    if (stage == 1) {
        in.checkCode(GRPIN3.GRP3INT(i, 1), {1, 2, 3}, "head connection about z of " + pile, CONNECTIONS);
        in.checkCode(GRPIN3.GRP3INT(i, 2), {1, 2, 3}, "head connection about y of " + pile, CONNECTIONS);
    } else if (stage == 2) {
        in.nonNegative(GRPIN3.GRP3PRP(i, 1), "rotational head spring about z of " + pile);
        in.nonNegative(GRPIN3.GRP3PRP(i, 2), "rotational head spring about y of " + pile);
        checkMultipliers(in, GRPIN3.GRP3PRP(i, 3), GRPIN3.GRP3PRP(i, 4), " along Y", pile);
        checkMultipliers(in, GRPIN3.GRP3PRP(i, 5), GRPIN3.GRP3PRP(i, 6), " along Z", pile);
        checkAxialFactor(in, GRPIN3.GRP3PRP(i, 7), pile);
        // Without group reduction factors the multipliers along Y act in every direction of movement.
        const double pY = GRPIN3.GRP3PRP(i, 3), yY = GRPIN3.GRP3PRP(i, 4);
        const double pZ = GRPIN3.GRP3PRP(i, 5), yZ = GRPIN3.GRP3PRP(i, 6);
        if (CTLIN.KGRPRF == 0 && (pZ != pY || yZ != yY))
            in.warn("the multipliers along Z of " + pile + " (p " + num(pZ) + ", y " + num(yZ) +
                    ") differ from those along Y (p " + num(pY) + ", y " + num(yY) +
                    ") and are not used: with control item 8 at 0 the multipliers along Y act in every "
                    "direction of movement");
    } else {
        in.coordinate(GRPIN3.GRP3GEO(i, 1), "head X of " + pile);
        in.coordinate(GRPIN3.GRP3GEO(i, 2), "head Y of " + pile);
        in.coordinate(GRPIN3.GRP3GEO(i, 3), "head Z of " + pile);
        in.checkReal(GRPIN3.GRP3GEO(i, 4), -360.0, 360.0, "ALPHA of " + pile, "-360 to 360 degrees");
        in.checkReal(GRPIN3.GRP3GEO(i, 5), 0.0, 180.0, "BETA of " + pile,
                     "0 to 180 degrees down from the horizontal (90: vertical)");
        in.checkReal(GRPIN3.GRP3GEO(i, 6), -360.0, 360.0, "THETA of " + pile, "-360 to 360 degrees");
        in.coordinate(GRPIN3.GRP3GEO(i, 7), "distance to the ground surface of " + pile);
        if (std::abs(GRPIN3.GRP3GEO(i, 5) - 90.0) > 60.0)
            in.warn(pile + " has BETA " + num(GRPIN3.GRP3GEO(i, 5)) +
                    " degrees: it lies within 30 degrees of the horizontal; a vertical pile has BETA 90");
    }
}

void checkRow2(const InputFile& in, int i, int stage) {
    const std::string pile = "pile row " + num(i);
    if (stage == 1) {
        in.checkCode(GRPIN2.GRP2INT(i, 1), {1, 2, 3}, "head connection of " + pile, CONNECTIONS);
        in.checkInt(GRPIN2.GRP2INT(i, 2), 1, MAXPILE, "number of piles of " + pile, "1 to " + num(MAXPILE));
    } else if (stage == 2) {
        in.nonNegative(GRPIN2.GRP2PRP(i, 1), "rotational head spring of " + pile);
        in.dimension(GRPIN2.GRP2PRP(i, 2), "pile spacing of " + pile);
        checkMultipliers(in, GRPIN2.GRP2PRP(i, 3), GRPIN2.GRP2PRP(i, 4), "", pile);
        checkAxialFactor(in, GRPIN2.GRP2PRP(i, 5), pile);
    } else {
        in.coordinate(GRPIN2.GRP2GEO(i, 1), "head X of " + pile);
        in.coordinate(GRPIN2.GRP2GEO(i, 2), "head Y of " + pile);
        in.checkReal(GRPIN2.GRP2GEO(i, 3), -60.0, 60.0, "batter angle of " + pile,
                     "-60 to 60 degrees from the vertical (0: vertical)");
        in.coordinate(GRPIN2.GRP2GEO(i, 4), "distance to the ground surface of " + pile);
    }
}

void readArrangement(InputFile& in) {
    in.heading();
    std::vector<Where> rowAt;
    if (CTLIN.ANTYPE == 3) {
        const int n = in.readCount(MAXPILE, "pile rows");
        GRPIN3.NROW = n;
        for (int i = 1; i <= n; ++i) {
            {
                io::ListRecord r = in.record();
                for (int k = 1; k <= 10; ++k) r >> GRPIN3.GRP3INT(i, k);
            }
            rowAt.push_back(in.here());
            checkRow3(in, i, 1);
            {
                io::ListRecord r = in.record();
                for (int k = 1; k <= 7; ++k) r >> GRPIN3.GRP3PRP(i, k);
            }
            checkRow3(in, i, 2);
            {
                io::ListRecord r = in.record();
                for (int k = 1; k <= 7; ++k) r >> GRPIN3.GRP3GEO(i, k);
            }
            in.places.pileGeometry.push_back(in.here());
            checkRow3(in, i, 3);
        }
    } else if (CTLIN.ANTYPE == 2) {
        const int n = in.readCount(MAXPILE, "pile rows");
        GRPIN2.NROW = n;
        for (int i = 1; i <= n; ++i) {
            {
                io::ListRecord r = in.record();
                for (int k = 1; k <= 7; ++k) r >> GRPIN2.GRP2INT(i, k);
            }
            rowAt.push_back(in.here());
            checkRow2(in, i, 1);
            {
                io::ListRecord r = in.record();
                for (int k = 1; k <= 5; ++k) r >> GRPIN2.GRP2PRP(i, k);
            }
            checkRow2(in, i, 2);
            {
                io::ListRecord r = in.record();
                for (int k = 1; k <= 4; ++k) r >> GRPIN2.GRP2GEO(i, k);
            }
            in.places.pileGeometry.push_back(in.here());
            checkRow2(in, i, 3);
        }
    }
    in.places.pileRefs = rowAt;
    if (!rowAt.empty()) in.defer([rowAt = std::move(rowAt)] { checkPileRows(rowAt); });
}

// ---- Pile property sets --------------------------------------------------------------------------

void readPropertySets(InputFile& in) {
    in.heading();
    const int nprop = in.readCount(MAXPROP, "pile property sets");
    PILESETIN.NPROP = nprop;
    struct SectionRef {
        Where at;
        int set, sect;
    };
    std::vector<SectionRef> refs;
    for (int s = 1; s <= nprop; ++s) {
        const std::string set = "property set " + num(s);
        int ident = 0, nsect = 0;
        in.record() >> ident >> nsect;
        // The section lookups put a sentinel in the slot after the last section.
        in.checkCount(nsect, MAXPSECT - 1, "sections of " + set);
        if (nsect == 0) in.fail(io::InputError::BadValue, "0", set + " has no section");
        PILESETIN.NSECT(s) = nsect;

        in.record() >> PILESETIN.NINC(s) >> PILESETIN.PLEN(s) >> PILESETIN.PTYPE(s);
        // The increment count sizes the node table of the pile, and the increment is PLEN / NINC. A pile of
        // one increment has its head and its tip for nodes and no node between to bend at: it takes no
        // moment, and a cap that needs its piles' bending is left without stiffness.
        const int ninc = PILESETIN.NINC(s);
        if (ninc < 2 || ninc > MAXINC)
            in.fail(io::InputError::BadValue, num(ninc),
                    "increments " + num(ninc) + " of " + set + " outside 2.." + num(MAXINC) +
                        (ninc == 1 ? ": a pile of one increment has no node between its head and its tip to bend at"
                                   : ""));
        if (!(PILESETIN.PLEN(s) > 0.0))
            in.fail(io::InputError::BadValue, real(PILESETIN.PLEN(s)),
                    "pile length " + real(PILESETIN.PLEN(s)) + " of " + set + " is not positive");
        in.checkReal(PILESETIN.PLEN(s), 0.0, MAXCOORD, "pile length of " + set, "above 0, up to " + real(MAXCOORD));
        in.checkCode(PILESETIN.PTYPE(s), {1, 2}, "pile type of " + set, "1 driven pile, 2 drilled shaft");

        for (int j = 1; j <= nsect; ++j) {
            in.record() >> PILESETIN.PSFROM(s, j) >> PILESETIN.PSTO(s, j) >> PILESETIN.PSSECT(s, j);
            in.coordinate(PILESETIN.PSFROM(s, j), "top of section " + num(j) + " of " + set);
            in.coordinate(PILESETIN.PSTO(s, j), "bottom of section " + num(j) + " of " + set);
            // The lookups interpolate between the two ends of a section.
            if (!(PILESETIN.PSTO(s, j) > PILESETIN.PSFROM(s, j)))
                in.fail(io::InputError::BadValue, real(PILESETIN.PSTO(s, j)),
                        "section " + num(j) + " of " + set + " ends at " + real(PILESETIN.PSTO(s, j)) +
                            ", not below its top at " + real(PILESETIN.PSFROM(s, j)));
            refs.push_back({in.here(), s, j});
        }
        in.places.propertySet.push_back(in.here());
    }
    if (!refs.empty())
        in.defer([refs = std::move(refs)] {
            for (const SectionRef& r : refs)
                InputFile::checkRangeAt(r.at, PILESETIN.PSSECT(r.set, r.sect), 1, SECTIN.NSEC,
                                        "property set " + num(r.set) + ", section " + num(r.sect) +
                                            ": cross section");
        });
}

// ---- Cross sections ------------------------------------------------------------------------------

void checkSectionValues(const InputFile& in, int t, int base, bool elastic);

// The moments of inertia that a pile bends with, at one end of cross section t (top: base 0, bottom:
// 18): Iz, and Iy when asked. One below the least that the section table takes is replaced there by the
// solid round section's 0.0491 D^4: 0 asks for that, any other value so small is a unit mistake (m4
// where mm4 are due); the warning gives the value used.
//
// The others are held against what a section whose soil-facing width is D can have. The stiffest is a
// solid rectangle D wide and 5 D deep (a barrette, or an I shape whose D is its flange width, lies inside
// one): b h^3 / 12 = 125 D^4 / 12, about 10.4 D^4, so an inertia above 12 D^4 belongs to no pile (in4
// given for mm4 is 416231 times too large). The most slender is the same rectangle bending about its
// weak axis with D its long side: (D / 5)^3 D / 12 = D^4 / 1500; thin pipes (D / t up to 200: pi t D^3
// / 8 = D^4 / 510) and H piles (about D^4 / 170) lie well above it. An inertia below D^4 / 2000 is a
// unit slip (ft4 for in4 is 20736 times too small, cm4 or m4-scaled values for mm4).
constexpr double STIFFEST = 12.0;        // times D^4
constexpr double SLENDEREST = 1.0 / 2000.0;

void checkInertias(const Where& at, int t, int base, bool withIz, bool withIy) {
    const bool si = CTLIN.UNITS == 2, english = CTLIN.UNITS == 1;
    const std::string unit = si ? " mm4" : english ? " in4" : "";
    const double d = SECTIN.SECTSR(t, base + 1);
    const double d4 = d * d * d * d;
    const double toInternal = si ? 1.0e-12 : 1.0;
    const std::string sect = std::string(base == 0 ? "" : " at the bottom") + " of cross section " + num(t);
    const std::string width = "D " + num(d) + (si ? " mm" : english ? " in" : "");
    const std::string givenIn = si        ? "; moments of inertia are given in mm4"
                                : english ? "; moments of inertia are given in in4"
                                          : "";
    // The value the section table takes, back in the input's units.
    const double solid = inertiaOrSolid(0.0, si ? d * 1.0e-3 : d) / toInternal;
    for (int k : {11, 12}) {
        if (!(k == 11 ? withIz : withIy)) continue;
        const double inertia = SECTIN.SECTSR(t, base + k);
        const std::string field = std::string("moment of inertia ") + (k == 11 ? "Iz" : "Iy") + sect;
        if (inertia > 0.0 && inertia * toInternal < INERTIA_MISSING)
            InputFile::warnAt(at, field + " is " + num(inertia) + unit + ", below the least the analysis takes (" +
                                      (si ? "100 mm4, 1e-10 m4" : "1e-10" + unit) +
                                      "): it uses that of a solid round section, 0.0491 D^4 = " + num(solid) +
                                      unit + " (" + width + "), instead" + givenIn +
                                      " (0 asks for the solid round section)");
        else if (inertia > 0.0 && inertia < SLENDEREST * d4)
            InputFile::warnAt(at, field + " is " + num(inertia) + unit + ", below D^4 / 2000 = " +
                                      num(SLENDEREST * d4) + unit + " (" + width +
                                      "): no pile section of that width is so slender (a solid rectangle 1 to 5 "
                                      "about its weak axis has D^4 / 1500)" + givenIn);
        else if (inertia > STIFFEST * d4)
            InputFile::warnAt(at, field + " is " + num(inertia) + unit + ", above 12 D^4 = " + num(STIFFEST * d4) +
                                      unit + " (" + width +
                                      "): no pile section of that width is so stiff (a solid rectangle D wide and "
                                      "5 D deep has 125 D^4 / 12)" + givenIn);
    }
}

// Elastic cross section: top values, bottom values (read when tapered, else the top values), and the
// designation of a standard steel shape.
void readElasticSection(InputFile& in, int t) {
    auto& sr = SECTIN.SECTSR;
    {
        io::ListRecord r = in.record();
        for (int k = 1; k <= 8; ++k) r >> sr(t, k);
    }
    {
        io::ListRecord r = in.record();
        for (int k = 9; k <= 18; ++k) r >> sr(t, k);
        r >> SECTIN.STAPER(t);
    }
    in.places.section.push_back(in.here());
    checkSectionValues(in, t, 0, true);
    checkInertias(in.here(), t, 0, true, CTLIN.ANTYPE == 3);
    in.checkCode(SECTIN.STAPER(t), {0, 1}, "taper switch of cross section " + num(t),
                 "0 uniform, 1 tapered (bottom values follow)");
    if (SECTIN.STAPER(t) > 0) {
        {
            io::ListRecord r = in.record();
            for (int k = 19; k <= 26; ++k) r >> sr(t, k);
        }
        {
            io::ListRecord r = in.record();
            for (int k = 27; k <= 36; ++k) r >> sr(t, k);
        }
        checkSectionValues(in, t, 18, true);
        checkInertias(in.here(), t, 18, true, CTLIN.ANTYPE == 3);
    } else {
        for (int k = 1; k <= 18; ++k) sr(t, k + 18) = sr(t, k);
    }
    int unusedItem = 0;
    in.record() >> SECTIN.AISCFAM(t) >> unusedItem >> sr(t, 37) >> SECTIN.AISCEXT(t) >> unusedItem;
    if (SECTIN.ESHAPE(t) == 5) {
        const std::string sect = " of cross section " + num(t);
        in.checkCode(SECTIN.AISCFAM(t), {0, 1, 2, 3, 11, 12}, "steel shape family" + sect,
                     "0 W, 1 M, 2 S, 3 HP, 11 HSS, 12 PIPE");
        in.checkCode(SECTIN.AISCEXT(t), {0, 1}, "external diameter switch" + sect, "0 or 1");
        in.dimension(sr(t, 37), "wall thickness" + sect);
    }
    in.record() >> SECTIN.AISCNAME(t);
}

// The section values that the analysis uses, at one end of cross section t (top: base 0, bottom: 18).
// The diameter is the pile's width for the soil springs and the Young modulus makes its bending
// stiffness: both must be above 0 (an elastic section without modulus bends without resistance). The
// area divides the axial force into a stress: 0 adds no stress, a positive area must not be so small
// that the stress overflows. Inertias of 0 take a default from the diameter.
void checkSectionValues(const InputFile& in, int t, int base, bool elastic) {
    auto& sr = SECTIN.SECTSR;
    const std::string sect = std::string(base == 0 ? "" : " at the bottom") + " of cross section " + num(t);
    in.checkReal(sr(t, base + 1), MINDIVISOR, MAXCOORD, "diameter" + sect,
                 real(MINDIVISOR) + " to " + real(MAXCOORD));
    if (elastic) {
        for (int k = 2; k <= 8; ++k)
            in.dimension(sr(t, base + k), "dimension " + num(k) + sect);
        in.nonNegative(sr(t, base + 9), "shear modulus" + sect);
        in.finite(sr(t, base + 13), "value 13" + sect);
        in.finite(sr(t, base + 18), "value 18" + sect);
    }
    in.zeroOrDivisor(sr(t, base + 10), "area" + sect);
    in.nonNegative(sr(t, base + 11), "moment of inertia Iz" + sect);
    in.nonNegative(sr(t, base + 12), "moment of inertia Iy" + sect);
    in.nonNegative(sr(t, base + 14), "torsional stiffness GJ" + sect);
    in.nonNegative(sr(t, base + 15), "moment capacity Mn" + sect);
    in.nonNegative(sr(t, base + 16), "shear capacity Vn" + sect);
    if (elastic)
        in.positive(sr(t, base + 17), "Young modulus" + sect);
    else
        in.nonNegative(sr(t, base + 17), "Young modulus" + sect);
    // Engineering moduli of pile materials lie between timber and steel: about 1e6 to 3e7 psi, 7e6 to
    // 2e8 kPa. The warning leaves a decade below timber and a factor of 3 above steel; a modulus given in
    // ksi or MPa is a thousandth of the true one.
    const double e = sr(t, base + 17);
    const bool si = CTLIN.UNITS == 2;
    // No pile is thinner than a small pipe pile (about 2 in or 50 mm) or has less cross-section than a
    // square centimetre: a diameter of 0.6 or an area of 0.28 is a section given in metres (or feet).
    const double dia = sr(t, base + 1), area = sr(t, base + 10);
    if (CTLIN.UNITS != 3 && dia < (si ? 50.0 : 2.0))
        in.warn("diameter" + sect + " is " + num(dia) + (si ? " mm" : " in") + ", below any pile's (" +
                (si ? "50 mm" : "2 in") + "); section dimensions are given in " + (si ? "millimetres" : "inches"));
    if (CTLIN.UNITS != 3 && area > 0.0 && area < (si ? 100.0 : 0.15))
        in.warn("area" + sect + " is " + num(area) + (si ? " mm2" : " in2") + ", below any pile's (" +
                (si ? "100 mm2 = 1 cm2" : "0.15 in2") + "); section areas are given in " +
                (si ? "square millimetres" : "square inches"));
    if (CTLIN.UNITS != 3)
        in.warnOutside(e, si ? 7.0e5 : 1.0e5, si ? 7.0e8 : 1.0e8, "Young modulus" + sect, si ? " kPa" : " psi",
                       "the moduli of pile materials", si ? "7e5 to 7e8 kPa" : "1e5 to 1e8 psi",
                       std::string("; the modulus is given in ") + (si ? "kPa" : "psi"));
}

// Nonlinear cross section: the properties the section table uses (the same at both ends), the
// integers and reals of its type, and its rebars, strands and third list. Items 28 and 29 of the
// integers are its moment-curvature sets; for a section whose sets the echo does not number they are
// kept as read and must name a user set, which is checked once the user sets have been read.
void readNonlinearSection(InputFile& in, int t, std::vector<std::pair<Where, int>>& keptSets) {
    auto& sr = SECTIN.SECTSR;
    auto& ni = SECTIN.SECTNI;
    auto& nr = SECTIN.SECTNR;
    const std::string sect = "cross section " + num(t);
    {
        static constexpr int TOP[] = {1, 10, 11, 12, 14, 15, 16, 17};
        io::ListRecord r = in.record();
        for (int k : TOP) r >> sr(t, k);
        for (int k : TOP) sr(t, k + 18) = sr(t, k);
    }
    const Where valuesAt = in.here();
    in.places.section.push_back(valuesAt);
    checkSectionValues(in, t, 0, false);
    {
        io::ListRecord r = in.record();
        r >> ni(t, 1);
        for (int k = 1; k <= 10; ++k) r >> nr(t, k);
    }
    in.checkInt(ni(t, 1), 1, 10, "nonlinear type of " + sect,
                "1 rectangular concrete, 2 round concrete shaft, 3 round shaft with casing, 4 round prestressed, "
                "5 square prestressed, 6 octagonal prestressed, 7 steel pipe, 8 steel H or I, 9 designated steel "
                "shape, 10 user defined EI");
    {
        io::ListRecord r = in.record();
        for (int k = 11; k <= 16; ++k) r >> nr(t, k);
        for (int k = 2; k <= 5; ++k) r >> ni(t, k);
    }
    in.checkCode(ni(t, 2), {0, 1, 2, 3}, "steel core of " + sect,
                 "0 none, 1 steel pipe, 2 H or I shape, 3 designated shape");
    in.checkCode(ni(t, 3), {0, 1}, "H shape switch of " + sect, "0 I shape, 1 H shape");
    in.record() >> SECTIN.NLAISCNAME(t);
    {
        io::ListRecord r = in.record();
        for (int k = 6; k <= 10; ++k) r >> ni(t, k);
        for (int k = 17; k <= 21; ++k) r >> nr(t, k);
        r >> ni(t, 11);
    }
    const int rebars = ni(t, 10);
    in.checkCount(rebars, MAXSECLIST, "rebars of " + sect);
    {
        io::ListRecord r = in.record();
        for (int k = 12; k <= 17; ++k) r >> ni(t, k);
        for (int k = 22; k <= 25; ++k) r >> nr(t, k);
    }
    for (int b = 1; b <= rebars; ++b) {
        in.record() >> SECTIN.SECTREBAR(t, b, 1) >> SECTIN.SECTREBAR(t, b, 2);
        in.coordinate(SECTIN.SECTREBAR(t, b, 1), "position y of rebar " + num(b) + " of " + sect);
        in.coordinate(SECTIN.SECTREBAR(t, b, 2), "position z of rebar " + num(b) + " of " + sect);
    }
    {
        io::ListRecord r = in.record();
        for (int k = 18; k <= 22; ++k) r >> ni(t, k);
        for (int k = 26; k <= 30; ++k) r >> nr(t, k);
    }
    const int strands = ni(t, 22);
    in.checkCount(strands, MAXSECLIST, "strands of " + sect);
    for (int b = 1; b <= strands; ++b) {
        in.record() >> SECTIN.SECTSTRAND(t, b, 1) >> SECTIN.SECTSTRAND(t, b, 2);
        in.coordinate(SECTIN.SECTSTRAND(t, b, 1), "position y of strand " + num(b) + " of " + sect);
        in.coordinate(SECTIN.SECTSTRAND(t, b, 2), "position z of strand " + num(b) + " of " + sect);
    }
    {
        io::ListRecord r = in.record();
        for (int k = 23; k <= 25; ++k) r >> ni(t, k);
        r >> nr(t, 31) >> nr(t, 32);
    }
    const int values = ni(t, 23);
    in.checkCount(values, MAXSECLIST, "values of the third list of " + sect);
    for (int v = 1; v <= values; ++v) {
        in.record() >> SECTIN.SECTLIST3(t, v);
        in.finite(SECTIN.SECTLIST3(t, v), "value " + num(v) + " of the third list of " + sect);
    }
    {
        io::ListRecord r = in.record();
        for (int k = 26; k <= 33; ++k) r >> ni(t, k);
        for (int k = 33; k <= 35; ++k) r >> nr(t, k);
    }
    // Dimensions, strengths, moduli, areas and the prestress force of the section: none is negative.
    for (int k = 1; k <= 30; ++k) in.nonNegative(nr(t, k), "value " + num(k) + " of the nonlinear data of " + sect);
    for (int k = 31; k <= 35; ++k) in.finite(nr(t, k), "value " + num(k) + " of the nonlinear data of " + sect);
    if (!(SECTIN.NLFLAG(t) == 1 && ni(t, 1) != 10)) keptSets.emplace_back(in.here(), t);
    // A user-defined EI bends with the section's inertia where it names no moment-curvature set.
    if (ni(t, 1) == 10) checkInertias(valuesAt, t, 0, ni(t, 28) == 0, CTLIN.ANTYPE == 3 && ni(t, 29) == 0);
}

void readCrossSections(InputFile& in) {
    in.heading();
    const int nsec = in.readCount(MAXSEC, "cross sections");
    const Where countAt = in.here();
    SECTIN.NSEC = nsec;
    for (int t = 1; t <= nsec; ++t) {
        for (int k = 1; k <= 37; ++k) SECTIN.SECTSR(t, k) = 0.0;
        for (int k = 1; k <= 32; ++k) SECTIN.SECTNR(t, k) = 0.0;
        for (int k = 1; k <= MAXSECLIST; ++k) {
            SECTIN.SECTREBAR(t, k, 1) = SECTIN.SECTREBAR(t, k, 2) = 0.0;
            SECTIN.SECTSTRAND(t, k, 1) = SECTIN.SECTSTRAND(t, k, 2) = 0.0;
            SECTIN.SECTLIST3(t, k) = 0.0;
        }
    }
    std::vector<std::pair<Where, int>> keptSets;
    for (int t = 1; t <= nsec; ++t) {
        int ident = 0, unusedItem = 0;
        in.record() >> ident >> unusedItem >> SECTIN.ESHAPE(t) >> SECTIN.NLFLAG(t);
        in.checkInt(SECTIN.ESHAPE(t), 0, 5, "shape of cross section " + num(t),
                    "0 general, 1 circular pipe, 2 rectangular pipe, 3 I section, 4 H section, "
                    "5 designated steel shape");
        in.checkCode(SECTIN.NLFLAG(t), {0, 1}, "kind of cross section " + num(t), "0 elastic, 1 nonlinear");
        in.record() >> SECTIN.SECTNAME(t);
        if (SECTIN.NLFLAG(t) == 0)
            readElasticSection(in, t);
        else
            readNonlinearSection(in, t, keptSets);
    }
    // The moment-curvature table holds the user sets and the generated ones together.
    const int generated = generatedMphiSets();
    if (generated > MAXMPSET)
        InputFile::failAt(countAt, io::InputError::Capacity, num(generated),
                          "the nonlinear cross sections need " + num(generated) +
                              " moment-curvature sets, above the " + num(MAXMPSET) + " the table holds");
    if (!keptSets.empty())
        in.defer([keptSets = std::move(keptSets)] {
            for (const auto& [at, t] : keptSets) {
                const std::string sect =
                    "cross section " + num(t) + ": user moment-curvature set (0 constant EI) for ";
                InputFile::checkRangeAt(at, SECTIN.SECTNI(t, 28), 0, MPHIIN.NUMPHI, sect + "Iz");
                // The set for Iy bends the second lateral plane, which only a 3-D pile has.
                if (CTLIN.ANTYPE == 3)
                    InputFile::checkRangeAt(at, SECTIN.SECTNI(t, 29), 0, MPHIIN.NUMPHI, sect + "Iy");
            }
        });
}

// ---- Soil layers and p-y print requests ----------------------------------------------------------

// The values of one row of a soil layer. None is negative; the friction angle stays below 90 degrees
// (its tangent), E50 is a strain and RQD a percentage.
void checkSoilRow(const InputFile& in, int l, int row) {
    const std::string at = std::string(row == 1 ? " at the top" : " at the bottom") + " of soil layer " + num(l);
    auto v = [&](int k) { return SOILIN.SOILVAL(l, row, k); };
    in.nonNegative(v(1), "effective unit weight" + at);
    in.nonNegative(v(2), "strength" + at);
    in.checkReal(v(3), 0.0, 89.0, "friction angle" + at, "0 to 89 degrees");
    in.nonNegative(v(4), "subgrade modulus k" + at);
    in.nonNegative(v(5), "rock modulus Er" + at);
    in.nonNegative(v(6), "E50 (krm)" + at);
    in.checkReal(v(7), 0.0, SOILIN.LCRITIN(l) == 9 ? 100.0 : MAXVALUE, "J or RQD" + at,
                 SOILIN.LCRITIN(l) == 9 ? "0 to 100 (per cent)" : "0 or more");
    in.nonNegative(v(8), "ultimate unit side friction" + at);
    in.nonNegative(v(9), "ultimate unit tip resistance" + at);
    in.finite(v(10), "value 10" + at);
}

// The soil values of one row held against what real soils of the layer's criterion take, each range
// the published one for the criterion widened so that every real soil falls inside: a value outside
// is most often a unit mistake (cohesion in ksf, E50 in per cent, a friction angle in radians, an SI k
// in lb/in3), and gets a warning. 0 means "estimated" or "not given" and is left alone. Values with a
// unit are held in English and SI runs only; E50, krm, the friction angle and RQD have none and are
// held in every units system. The elastic subgrade (12) and the user curves (5) take any p-y values.
void checkSoilRanges(const InputFile& in, int l, int row) {
    const std::string at = std::string(row == 1 ? " at the top" : " at the bottom") + " of soil layer " + num(l);
    auto v = [&](int k) { return SOILIN.SOILVAL(l, row, k); };
    const int c = SOILIN.LCRITIN(l);
    auto is = [c](std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
    const bool si = CTLIN.UNITS == 2, united = CTLIN.UNITS != 3;
    // Effective unit weights run from about 0.5 kN/m3 (a peat under water) to 23 kN/m3 (a dense dry
    // gravel). One range holds in both systems: 0.3 to 32 kN/m3, 1.9 to 204 pcf (1 pcf = 0.157087 kN/m3).
    if (united)
        in.warnOutside(v(1), si ? 0.3 : 1.9, si ? 32.0 : 204.0, "effective unit weight" + at, si ? " kN/m3" : " pcf",
                       "the unit weights of soil", si ? "0.3 to 32 kN/m3" : "1.9 to 204 pcf");
    // Undrained strengths run from about 100 psf (5 kPa) in a very soft clay to 8000 psf (400 kPa) in a
    // hard one; a cohesion in ksf (or psi) is below the range.
    if (united && is({1, 2, 3, 7, 10, 13, 14}))
        in.warnOutside(v(2), si ? 1.0 : 20.0, si ? 1000.0 : 20000.0, "undrained cohesion" + at, si ? " kPa" : " psf",
                       "the cohesions of clays", si ? "1 to 1000 kPa" : "20 to 20000 psf",
                       std::string("; cohesion is given in ") + (si ? "kPa" : "psf (lb/ft2)"));
    // Weak rock and limestone: compressive strengths from about 100 psi (0.7 MPa) to 30000 psi (200 MPa).
    if (united && is({6, 9}))
        in.warnOutside(v(2), si ? 70.0 : 10.0, si ? 350000.0 : 50000.0, "compressive strength of rock" + at,
                       si ? " kPa" : " psi", "the strengths of rock", si ? "70 to 350000 kPa" : "10 to 50000 psi",
                       std::string("; rock strength is given in ") + (si ? "kPa" : "psi"));
    // Friction angles of sands and silts lie between about 25 and 45 degrees; an angle in radians is
    // below 1.
    if (is({4, 7, 8}))
        in.warnOutside(v(3), 10.0, 50.0, "friction angle" + at, " degrees", "the friction angles of sands and silts",
                       "10 to 50 degrees", "; the angle is given in degrees");
    // Subgrade moduli from 20 lb/in3 (loose sand under water) to 2000 lb/in3 (a hard clay), 5400 to
    // 540000 kN/m3; an SI k given in lb/in3 is 271 times too small.
    if (united && is({2, 4, 7, 8, 10, 14}))
        in.warnOutside(v(4), si ? 1350.0 : 5.0, si ? 2.7e6 : 10000.0, "subgrade modulus k" + at,
                       si ? " kN/m3" : " lb/in3", "the subgrade moduli of soils",
                       si ? "1350 to 2700000 kN/m3" : "5 to 10000 lb/in3",
                       std::string("; k is given in ") + (si ? "kN/m3" : "lb/in3 (pci)"));
    // E50 of clays and silts: 0.004 to 0.02, a strain; in per cent it is 100 times too large.
    if (is({1, 2, 3, 7, 10, 13, 14}))
        in.warnOutside(v(6), 0.0005, 0.05, "E50" + at, "", "the strains at 50 % stress of clays", "0.0005 to 0.05",
                       "; E50 is a strain, not a percentage (0.5 % is 0.005)");
    // The user's ultimate unit side friction and tip resistance hold in every criterion (they shape the
    // axial curves, not the p-y curves). Side friction runs from about 5 kPa (100 psf) along a very soft
    // clay to some 5 MPa (100 ksf) in a socket of strong rock, tip resistance from 9 times the cohesion
    // of a very soft clay (45 kPa, 900 psf) to some 50 MPa (1000 ksf) on strong rock. The ranges leave a
    // factor of 2 below and 3 above: a value given in MPa for kPa (0.08 and 9), or in ksf for psf, lies
    // below them.
    if (united) {
        in.warnOutside(v(8), si ? 2.0 : 40.0, si ? 15000.0 : 300000.0, "ultimate unit side friction" + at,
                       si ? " kPa" : " psf", "the side frictions of soils and rocks",
                       si ? "2 to 15000 kPa" : "40 to 300000 psf",
                       std::string("; side friction is given in ") + (si ? "kPa, not MPa" : "psf (lb/ft2), not ksf"));
        in.warnOutside(v(9), si ? 20.0 : 400.0, si ? 200000.0 : 4.0e6, "ultimate unit tip resistance" + at,
                       si ? " kPa" : " psf", "the tip resistances of soils and rocks",
                       si ? "20 to 200000 kPa" : "400 to 4000000 psf",
                       std::string("; tip resistance is given in ") + (si ? "kPa, not MPa" : "psf (lb/ft2), not ksf"));
    }
    if (c != 9) return;
    // Weak rock: krm from 0.00005 to 0.0005, Er from about 1e4 psi (70 MPa) upward, RQD in per cent.
    in.warnOutside(v(6), 1.0e-5, 1.0e-3, "krm" + at, "", "the krm of weak rocks", "0.00001 to 0.001",
                   "; krm is a strain, not a percentage");
    if (united)
        in.warnOutside(v(5), si ? 7000.0 : 1000.0, si ? 7.0e7 : 1.0e7, "rock modulus Er" + at, si ? " kPa" : " psi",
                       "the moduli of rock", si ? "7000 to 70000000 kPa" : "1000 to 10000000 psi",
                       std::string("; Er is given in ") + (si ? "kPa" : "psi"));
    in.warnOutside(v(7), 1.0, 100.0, "RQD" + at, " %", "the RQD of rock in per cent", "1 to 100 %",
                   "; RQD is given in per cent (0.5 reads as 0.5 %, not 50 %)");
}

// A layer whose criterion draws its p-y curve from a value that is 0 (or not given) at both its top
// and its bottom has no curve anywhere in it: vuggy limestone without compressive strength (the end of
// its second line is not defined), sand, API sand and silt without friction angle (no wedge, and the
// analysis stops at the layer's second node). A 0 at one end only is a profile rising from 0 and is
// left to the analysis. topRow is the place of the layer's first row of values.
void checkLayerStrength(int l, const InputFile::Where& topRow) {
    const int c = SOILIN.LCRITIN(l);
    int item = 0;
    std::string name, what;
    if (c == 6) {
        item = 2;
        name = "vuggy limestone";
        what = "compressive strength";
    } else if (c == 4 || c == 7 || c == 8) {
        item = 3;
        name = c == 4 ? "sand" : c == 7 ? "silt" : "API sand";
        what = "friction angle";
    } else {
        return;
    }
    const double top = SOILIN.SOILVAL(l, 1, item), bottom = SOILIN.SOILVAL(l, 2, item);
    if (top > 0.0 || bottom > 0.0) return;
    const char* unit = item == 3 ? " degrees" : CTLIN.UNITS == 1 ? " psi" : CTLIN.UNITS == 2 ? " kPa" : "";
    InputFile::failAt(topRow, io::InputError::BadValue, num(top),
                      "soil layer " + num(l) + " (" + name + ") has no " + what + ": " + num(top) + unit +
                          " at its top and " + num(bottom) + unit + " at its bottom (value " + num(item) +
                          " of its two rows); its p-y curve needs a " + what + " above 0");
}

// A strength (value 2, the cohesion or the uniaxial compressive strength; value 3, the friction angle)
// that is above 0 at a layer's top and 0 at its bottom falls to nothing across the layer, as the profile
// is interpolated between the rows: most often a layer meant uniform was given its top row alone (a row
// not given is zeros). Warned at the record that leaves the bottom at 0: the count of rows when the
// bottom row is not given, else the bottom row.
void warnStrengthFalling(int l, int rows, int vals, const InputFile::Where& rowCount, const InputFile::Where& bottomRow) {
    for (int item : {2, 3}) {
        const double top = SOILIN.SOILVAL(l, 1, item), bottom = SOILIN.SOILVAL(l, 2, item);
        if (!(top > 0.0) || bottom != 0.0) continue;
        const bool given = rows >= 2 && vals >= item;
        const int c = SOILIN.LCRITIN(l);
        const bool rock = c == 6 || c == 9;
        const char* unit = item == 3              ? " degrees"
                           : CTLIN.UNITS == 2     ? " kPa"
                           : CTLIN.UNITS == 1     ? (rock ? " psi" : " psf")
                                                  : "";
        const std::string what = item == 2 ? "strength (value 2, the cohesion or the uniaxial compressive strength)"
                                           : "friction angle (value 3)";
        InputFile::warnAt(given ? bottomRow : rowCount,
                          "soil layer " + num(l) + ": its " + what + " falls from " + num(top) + unit +
                              " at its top to 0 at its bottom" +
                              (given ? std::string(" (the bottom row gives 0)")
                                     : " (the layer gives " + std::string(rows < 2 ? "1 row" : "rows of " + num(vals) + " values") +
                                           ", and a value not given is 0)") +
                              "; for a layer of uniform strength give the same value in both rows");
    }
}

void readSoilLayers(InputFile& in) {
    in.heading();
    const int n = in.readCount(MAXLAYER, "soil layers");
    SOILIN.NLAYIN = n;
    for (int l = 1; l <= n; ++l) {
        const std::string layer = "soil layer " + num(l);
        int ident = 0, rows = 0, vals = 0;
        in.record() >> ident >> SOILIN.LCRITIN(l);
        in.checkInt(SOILIN.LCRITIN(l), 1, 14, "p-y criterion of " + layer,
                    "1 soft clay, 2 stiff clay with free water, 3 stiff clay without free water, 4 sand, 5 user "
                    "p-y curves, 6 vuggy limestone, 7 silt, 8 API sand, 9 weak rock, 10 stiff clay with initial k, "
                    "11 liquefied sand, 12 elastic subgrade, 13 soft clay with J, "
                    "14 modified soft clay with initial k");
        in.record() >> SOILIN.XTOPIN(l) >> SOILIN.XBOTIN(l);
        in.places.layerLimits.push_back(in.here());
        SOILIN.LINEIN(l) = static_cast<int>(in.line());
        in.coordinate(SOILIN.XTOPIN(l), "X of the top of " + layer);
        in.coordinate(SOILIN.XBOTIN(l), "X of the bottom of " + layer);
        // Profiles are interpolated along each layer: a layer has a thickness.
        if (!(SOILIN.XBOTIN(l) > SOILIN.XTOPIN(l)))
            in.checkReal(SOILIN.XBOTIN(l), SOILIN.XTOPIN(l) + MAXCOORD, 0.0, "X of the bottom of " + layer,
                         "below its top (" + num(SOILIN.XTOPIN(l)) + "; X is positive downwards)");
        in.record() >> rows >> vals;
        const InputFile::Where rowCount = in.here();
        in.checkCount(rows, 2, "rows (1 top, 2 bottom) of " + layer);
        in.checkCount(vals, SOILVALS, "values of a row of " + layer);
        // A row of no values is still a record of its own.
        InputFile::Where firstRow = in.here(), lastRow = in.here();
        for (int row = 1; row <= rows; ++row) {
            if (vals == 0) {
                in.skipRecord();
                continue;
            }
            {
                io::ListRecord r = in.record();
                for (int k = 1; k <= vals; ++k) r >> SOILIN.SOILVAL(l, row, k);
            }
            if (row == 1) firstRow = in.here();
            lastRow = in.here();
            checkSoilRow(in, l, row);
            checkSoilRanges(in, l, row);
        }
        checkLayerStrength(l, firstRow);
        warnStrengthFalling(l, rows, vals, rowCount, lastRow);
    }
}

void readPyPrintRequests(InputFile& in) {
    in.heading();
    const int n = in.readCount(MAXPYPRT, "p-y print requests");
    const std::optional<InputFile::CountMark> requests = in.countMark();
    PYPRT.NPYPRT = n;
    for (int q = 1; q <= n; ++q) {
        // Each request holds a count of its own: a fault at the start of the next one is the requests'
        // count, not the deflections'.
        in.resumeCount(requests, "p-y print request " + num(q) + " of " + num(n) +
                                     " (a record of its pile and its depth X, then its count of deflections)");
        in.record() >> PYPRT.PYPGRP(q) >> PYPRT.PYPX(q);
        in.coordinate(PYPRT.PYPX(q), "depth of p-y print request " + num(q));
        in.checkRange(PYPRT.PYPGRP(q), 1, arrangementPiles(), "p-y print request " + num(q) + ": pile");
        const int npt = in.readCount(MAXPYDEF, "deflections of p-y print request " + num(q));
        PYPRT.PYPNPT(q) = npt;
        if (npt > 0) {
            io::ListRecord r = in.record();
            for (int k = 1; k <= npt; ++k) r >> PYPRT.PYPRTDEF(q, k);
            r.finish();
            for (int k = 1; k <= npt; ++k)
                in.finite(PYPRT.PYPRTDEF(q, k), "deflection " + num(k) + " of p-y print request " + num(q));
        }
    }
}

// ---- Curves ----------------------------------------------------------------------------------------

void readUserPyCurves(InputFile& in) {
    in.heading();
    const int nset = in.readCount(MAXPYSET, "user p-y curve sets");
    in.places.pySetCount = in.here();
    PYUSRIN.NPYSETIN = nset;
    in.places.pyCurve.assign(static_cast<std::size_t>(nset), {});
    in.places.pySetPeak.assign(static_cast<std::size_t>(nset), std::nullopt);
    for (int s = 1; s <= nset; ++s) {
        int ident = 0, ncrv = 0;
        in.record() >> ident >> ncrv;
        in.checkCount(ncrv, MAXPYCRV, "curves of user p-y set " + num(s));
        PYUSRIN.PYNCRVIN(s) = ncrv;
        std::optional<InputFile::PeakPoint>& peak = in.places.pySetPeak[static_cast<std::size_t>(s - 1)];
        for (int c = 1; c <= ncrv; ++c) {
            in.record() >> PYUSRIN.PYXIN(s, c);
            in.places.pyCurve[static_cast<std::size_t>(s - 1)].push_back(in.here());
            in.coordinate(PYUSRIN.PYXIN(s, c), "depth of curve " + num(c) + " of user p-y set " + num(s));
            const int npt =
                in.readCount(MAXCRVPT, "points of curve " + num(c) + " of user p-y set " + num(s));
            PYUSRIN.PYNPTIN(s, c) = npt;
            for (int p = 1; p <= npt; ++p) {
                in.record() >> PYUSRIN.PYPIN(s, c, p) >> PYUSRIN.PYYIN(s, c, p);
                const std::string pt = " of point " + num(p) + " of curve " + num(c) + " of user p-y set " + num(s);
                in.finite(PYUSRIN.PYPIN(s, c, p), "p" + pt);
                in.finite(PYUSRIN.PYYIN(s, c, p), "y" + pt);
                const double y = std::abs(PYUSRIN.PYYIN(s, c, p));
                if (!peak || y > peak->y) peak = InputFile::PeakPoint{y, c, p, in.here()};
            }
        }
    }
}

// A list of representative piles, one record each; capacity is the number of generated curves the
// working table holds. curve names one curve of the list ("generated axial curve").
int readPileList(InputFile& in, Arr<int, 1, MAXPILE + 1>& list, int capacity, const std::string& curve) {
    in.heading();
    const int n = in.readCount(capacity, curve + "s");
    for (int j = 1; j <= n; ++j) {
        in.record() >> list(j);
        in.checkRange(list(j), 1, arrangementPiles(), curve + " " + num(j) + ": representative pile");
    }
    return n;
}

// User load-settlement or torque-rotation curves: per curve its point count and (force, movement) pairs.
// curve names one curve ("user torque-rotation curve").
template <class Counts, class Points>
int readUserCurves(InputFile& in, Counts& npt, Points& force, Points& move, const std::string& curve) {
    in.heading();
    const int n = in.readCount(MAXUSRCRV, curve + "s");
    for (int k = 1; k <= n; ++k) {
        int ident = 0, m = 0;
        in.record() >> ident >> m;
        in.checkCount(m, MAXCRVPT, "points of " + curve + " " + num(k));
        npt(k) = m;
        for (int p = 1; p <= m; ++p) {
            in.record() >> force(k, p) >> move(k, p);
            in.finite(force(k, p), "force of point " + num(p) + " of " + curve + " " + num(k));
            in.finite(move(k, p), "movement of point " + num(p) + " of " + curve + " " + num(k));
        }
    }
    return n;
}

void readUserMphi(InputFile& in, int generated) {
    in.heading();
    std::string what = "user moment-curvature sets";
    if (generated > 0)
        what += " (" + num(generated) + " of the " + num(MAXMPSET) +
                " sets go to the nonlinear cross sections)";
    const int nset = in.readCount(MAXMPSET - generated, what);
    MPHIIN.NUMPHI = nset;
    in.places.userMphiCurve.assign(static_cast<std::size_t>(nset), {});
    for (int s = 1; s <= nset; ++s) {
        int ident = 0, ncrv = 0;
        in.record() >> ident >> ncrv;
        in.checkCount(ncrv, MAXMPCRV, "curves of moment-curvature set " + num(s));
        MPHIIN.MPNCRVIN(s) = ncrv;
        const MphiCurves set{"moment-curvature set " + num(s), userMphiSetUsed(s),
                             [s](int c) -> double& { return MPHIIN.MPAXLIN(s, c); },
                             [s](int c) -> int& { return MPHIIN.MPNPTIN(s, c); },
                             [s](int c, int p) -> double& { return MPHIIN.MPMOMIN(s, c, p); },
                             [s](int c, int p) -> double& { return MPHIIN.MPPHIIN(s, c, p); }};
        std::vector<Where>& curveAt = in.places.userMphiCurve[static_cast<std::size_t>(s - 1)];
        std::vector<Where> loadAt;
        for (int c = 1; c <= ncrv; ++c) {
            in.record() >> MPHIIN.MPAXLIN(s, c);
            curveAt.push_back(in.here());
            loadAt.push_back(in.here());
            in.finite(MPHIIN.MPAXLIN(s, c), "axial load of curve " + num(c) + " of moment-curvature set " + num(s));
            int unusedItem = 0, npt = 0;
            in.record() >> unusedItem >> npt;
            in.checkCount(npt, MAXMPPT, "points of curve " + num(c) + " of moment-curvature set " + num(s));
            MPHIIN.MPNPTIN(s, c) = npt;
            set.checkPointCount(in, c);
            for (int p = 1; p <= npt; ++p) {
                in.record() >> MPHIIN.MPMOMIN(s, c, p) >> MPHIIN.MPPHIIN(s, c, p);
                if (p == 2) curveAt.back() = in.here();
                const std::string pt =
                    " of point " + num(p) + " of curve " + num(c) + " of moment-curvature set " + num(s);
                in.finite(MPHIIN.MPMOMIN(s, c, p), "moment" + pt);
                in.finite(MPHIIN.MPPHIIN(s, c, p), "curvature" + pt);
                set.checkCurvatureOrder(in, c, p);
            }
        }
        set.order(ncrv, loadAt, curveAt);
    }
}

// One family of moment-curvature curves of cross section i (f 1 first bending axis, 2 second).
void readMphiFamily(InputFile& in, int i, int f) {
    const std::string fam = "family " + num(f) + " of cross section " + num(i);
    int ident = 0, ncrv = 0;
    in.record() >> ident >> ncrv;
    in.checkCount(ncrv, MAXMPCRV, "moment-curvature curves of " + fam);
    MPHIGENIN.MGNCRV(i, f) = ncrv;
    const MphiCurves family{fam + (f == 1 ? " (bending with Iz)" : " (bending with Iy)"), sectionMphiFamilyUsed(i, f),
                            [i, f](int c) -> double& { return MPHIGENIN.MGAXL(i, f, c); },
                            [i, f](int c) -> int& { return MPHIGENIN.MGNPT(i, f, c); },
                            [i, f](int c, int p) -> double& { return MPHIGENIN.MGMOM(i, f, c, p); },
                            [i, f](int c, int p) -> double& { return MPHIGENIN.MGPHI(i, f, c, p); }};
    std::vector<Where>& curveAt = in.places.sectionMphiCurve.at(static_cast<std::size_t>(i - 1))[f - 1];
    std::vector<Where> loadAt;
    for (int c = 1; c <= ncrv; ++c) {
        in.record() >> MPHIGENIN.MGAXL(i, f, c);
        curveAt.push_back(in.here());
        loadAt.push_back(in.here());
        in.finite(MPHIGENIN.MGAXL(i, f, c), "axial load of curve " + num(c) + " of " + fam);
        double unusedValue = 0.0;
        in.record() >> unusedValue;
        int unusedItem = 0, npt = 0;
        in.record() >> unusedItem >> npt;
        in.checkCount(npt, MAXMPPT, "points of curve " + num(c) + " of " + fam);
        MPHIGENIN.MGNPT(i, f, c) = npt;
        family.checkPointCount(in, c);
        for (int p = 1; p <= npt; ++p) {
            in.record() >> MPHIGENIN.MGMOM(i, f, c, p) >> MPHIGENIN.MGPHI(i, f, c, p);
            if (p == 2) curveAt.back() = in.here();
            const std::string pt = " of point " + num(p) + " of curve " + num(c) + " of " + fam;
            in.finite(MPHIGENIN.MGMOM(i, f, c, p), "moment" + pt);
            in.finite(MPHIGENIN.MGPHI(i, f, c, p), "curvature" + pt);
            family.checkCurvatureOrder(in, c, p);
        }
    }
    family.order(ncrv, loadAt, curveAt);
}

void readSectionMphi(InputFile& in) {
    in.heading();
    const int n = in.readCount(MAXMPGEN, "cross sections with moment-curvature curves");
    MPHIGENIN.NGMPHI = n;
    in.places.sectionMphiCurve.assign(static_cast<std::size_t>(n), {});
    for (int i = 1; i <= n; ++i) {
        readMphiFamily(in, i, 1);
        if (CTLIN.ANTYPE == 3)
            readMphiFamily(in, i, 2);
        else
            MPHIGENIN.MGNCRV(i, 2) = 0;  // a plane pile bends about one axis only
    }
    // The families are taken in cross-section order: every nonlinear section whose curves are generated
    // (flag 1, type other than 10) must have its entry, or its piles would bend on an empty set.
    int last = 0;
    for (int t = 1; t <= SECTIN.NSEC; ++t)
        if (SECTIN.NLFLAG(t) == 1 && SECTIN.SECTNI(t, 1) != 10) last = t;
    if (n < last)
        in.fail(io::InputError::BadValue, num(n),
                "moment-curvature families of " + num(n) + " cross sections do not reach nonlinear cross section " +
                    num(last));
}

// ---- Multipliers, soil movement, curve file requests ---------------------------------------------

// The points of a profile along depth (multipliers, soil movement) run from the top down: X grows
// downward, and the lookups take the first point as the top of the profile and the last as its bottom,
// giving no value outside them. Points written from the bottom up leave every depth outside that range
// (multipliers of 1, no movement). Two points closer than the lookup's tolerance (tol, in inches or
// metres) stand at one depth and keep the order they are given in.
void checkDownward(const InputFile& in, double x, double above, double tol, const std::string& point,
                   const std::string& owner, const std::string& outside) {
    const double tolerance = tol / (CTLIN.UNITS == 2 ? 1.0 : 12.0);  // to feet or metres
    if (x >= above - tolerance) return;
    const char* unit = lengthUnit();
    in.fail(io::InputError::BadValue, num(x),
            "X " + num(x) + unit + " of " + point + " of " + owner + " lies above the point before it (X " +
                num(above) + unit + "): the points of " + owner +
                " run from the top down (X grows downward); written from the bottom up they leave every depth "
                "outside the profile, where " + outside + ": give them from the top down");
}

void readReductionFactors(InputFile& in) {
    in.heading();
    const int nset = in.readCount(MAXRFSET, "reduction-factor sets");
    in.places.rfSetCount = in.here();
    RFD.NRFSET = nset;
    for (int s = 1; s <= nset; ++s) {
        int ident = 0, npt = 0;
        in.record() >> ident >> npt;
        in.checkCount(npt, MAXRFPT, "points of reduction-factor set " + num(s));
        RFD.NRFD(s) = npt;
        for (int p = 1; p <= npt; ++p) {
            in.record() >> RFD.RFDX(s, p) >> RFD.RFDPM(s, p) >> RFD.RFDYM(s, p);
            const std::string pt = " of point " + num(p) + " of reduction-factor set " + num(s);
            in.coordinate(RFD.RFDX(s, p), "X" + pt);
            if (p > 1)
                checkDownward(in, RFD.RFDX(s, p), RFD.RFDX(s, p - 1), RUNCONST.DEPTOL, "point " + num(p),
                              "reduction-factor set " + num(s), "both multipliers are 1");
            in.nonNegative(RFD.RFDPM(s, p), "p-multiplier" + pt);
            in.positive(RFD.RFDYM(s, p), "y-multiplier" + pt);
        }
    }
}

// A soil movement that moves no node: the movement is read between the points of the profile and is
// none outside them, so a profile of fewer than two points moves nothing; a plane pile bends in the plane
// only, so a movement along Z there moves nothing. Warned, as a force along Z in a plane run is.
void warnMovementMovingNothing(const InputFile& in, const Where& countAt) {
    const int n = SMOV.NSMOV;
    if (n < 2)
        InputFile::warnAt(countAt, "the soil movement has " + num(n) + (n == 1 ? " point" : " points") +
                                       " (item 19 at 1): the movement is read between the points of its profile "
                                       "and is none above the first and below the last, so it moves no node; give "
                                       "at least two points, the top and the bottom of the moving soil");
    if (CTLIN.ANTYPE != 2) return;
    int first = 0, others = 0;
    for (int i = 1; i <= n; ++i) {
        if (SMOV.SMZ(i) == 0.0) continue;
        if (first == 0)
            first = i;
        else
            ++others;
    }
    if (first == 0) return;
    const char* unit = CTLIN.UNITS == 1 ? " in" : CTLIN.UNITS == 2 ? " m" : "";
    InputFile::warnAt(in.places.soilMovement.at(static_cast<std::size_t>(first - 1)),
                      "the movement along Z " + num(SMOV.SMZ(first)) + unit + " of soil movement point " + num(first) +
                          (others > 0 ? " (and of " + num(others) + (others == 1 ? " more point)" : " more points)")
                                      : std::string()) +
                          " has no effect: a plane analysis (item 2 of the control record at 2) moves the soil "
                          "along Y only, in the plane of the piles");
}

void readSoilMovement(InputFile& in) {
    in.heading();
    const int n = in.readCount(MAXSMOV, "soil movement points");
    const Where countAt = in.here();
    SMOV.NSMOV = n;
    for (int i = 1; i <= n; ++i) {
        in.record() >> SMOV.SMX(i) >> SMOV.SMY(i) >> SMOV.SMZ(i);
        in.places.soilMovement.push_back(in.here());
        in.coordinate(SMOV.SMX(i), "X of soil movement point " + num(i));
        // The movement at a node between two points closer than 1e-5 (single precision) is their mean.
        if (i > 1)
            checkDownward(in, SMOV.SMX(i), SMOV.SMX(i - 1), static_cast<double>(1e-5f), "point " + num(i),
                          "the soil movement", "the soil does not move");
        in.finite(SMOV.SMY(i), "movement along Y of soil movement point " + num(i));
        in.finite(SMOV.SMZ(i), "movement along Z of soil movement point " + num(i));
        // The group solution scales the current movement from the input one at every load step.
        SMOV.SMYIN(i) = SMOV.SMY(i);
        SMOV.SMZIN(i) = SMOV.SMZ(i);
    }
    warnMovementMovingNothing(in, countAt);
}

// A counted list of deflections, one value a record.
int readDeflectionList(InputFile& in, Arr<double, 1, MAXPYDEF>& list, const std::string& what) {
    const int n = in.readCount(MAXPYDEF, what);
    for (int k = 1; k <= n; ++k) {
        in.record() >> list(k);
        in.finite(list(k), "value " + num(k) + " of the " + what);
    }
    return n;
}

void readCurveFileRequests(InputFile& in) {
    in.heading();
    in.record() >> OPTCRV.NCRVINC >> OPTCRV.KCRVPYL >> OPTCRV.KCRVLS2;
    // Every pile is cut into NCRVINC equal increments for the file's records.
    if (OPTCRV.NCRVINC < 1)
        in.fail(io::InputError::BadValue, num(OPTCRV.NCRVINC),
                "increments " + num(OPTCRV.NCRVINC) + " of the curve data file below 1");
    in.checkInt(OPTCRV.NCRVINC, 1, 1000, "increments of the curve data file", "1 to 1000");
    in.checkCode(OPTCRV.KCRVPYL, {0, 1}, "p-y curve list switch of the curve data file", "0 or 1");
    in.checkCode(OPTCRV.KCRVLS2, {0, 1}, "second list switch of the curve data file", "0 or 1");
    if (OPTCRV.KCRVPYL == 1) OPTCRV.NCRVPY = readDeflectionList(in, OPTCRV.CRVPYDEF, "p-y curve deflections");
    if (OPTCRV.KCRVLS2 == 1)
        OPTCRV.NCRVLS2 = readDeflectionList(in, OPTCRV.CRVLS2, "values of the second list");
}

}  // namespace

int arrangementPiles() {
    if (CTLIN.ANTYPE == 3) return GRPIN3.NROW;
    if (CTLIN.ANTYPE == 2) return GRPIN2.NROW;
    return 0;
}

void readModelSections(InputFile& in) {
    readArrangement(in);
    readPropertySets(in);
    readCrossSections(in);
    readSoilLayers(in);
    if (CTLIN.KPYOP == 1) readPyPrintRequests(in);
    if (CTLIN.KUSERPY == 1) readUserPyCurves(in);
    GENLISTS.NLSGENIN = readPileList(in, GENLISTS.LSGENPILE, MAXPILE + 1, "generated axial curve");
    if (CTLIN.ANTYPE == 3)
        GENLISTS.NTQGENIN =
            readPileList(in, GENLISTS.TQGENPILE, MAXTQGENCRV, "generated torque-rotation curve");
    if (CTLIN.KUSERLS == 1)
        TZUSRIN.NTZIN = readUserCurves(in, TZUSRIN.TZNPTIN, TZUSRIN.TZFIN, TZUSRIN.TZWIN,
                                       "user axial load-settlement curve");
    if (CTLIN.KUSERTQ == 1)
        TQUSRIN.NTQIN = readUserCurves(in, TQUSRIN.TQNPTIN, TQUSRIN.TQTIN, TQUSRIN.TQRIN,
                                       "user torque-rotation curve");
    if (CTLIN.KMPHI > 0) readUserMphi(in, generatedMphiSets());
    if (SECTIN.NSEC > 0) readSectionMphi(in);
    if (CTLIN.KRFDEP == 1) readReductionFactors(in);
    if (CTLIN.KSMOV == 1) readSoilMovement(in);
    if (CTLIN.KCRVOUT == 1) readCurveFileRequests(in);
}

}  // namespace kaldo
