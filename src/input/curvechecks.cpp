// Checks of the curves against the piles that use them, once the whole file is read (input units):
// moment-curvature curves that the control record leaves unused, values of the curves and of the soil
// movement that lie far outside what they can be for piles of the given width (a unit slip, most
// often), and piles on their own user p-y curves whose curves stop above the tip.
//
// A slip of units that the analysis can still run ends, without a word, in "NO CLOSURE OF A LLP" or "NO
// CONVERGENCE ON PILES", or in answers far off: the warnings name the value, the unit it is read in and
// the line of its record. Curves that stop above a tip leave the pile's lower nodes without springs: the
// run cannot mean anything there and stops before the analysis.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/readsections.h"
#include "model/blocks.h"
#include "services/psec.h"

namespace kaldo {

namespace {

using Where = InputFile::Where;

bool threeDimensional() { return CTLIN.ANTYPE == 3; }
bool si() { return CTLIN.UNITS == 2; }
// The unit of a kind of value in the input's system: English (and generic, read as English, with no
// label) or SI.
std::string unit(const char* english, const char* metric) {
    return CTLIN.UNITS == 1 ? english : si() ? metric : "";
}

// Section lengths (diameters) are in inches or millimetres; deflections and movements in inches or
// metres.
double sectionToMovement(double v) { return si() ? v * 1.0e-3 : v; }

// The diameter at the head of pile i (the top of its property set's first section), in the units of
// deflections; 0 when the pile's references are out of range (refused elsewhere).
double headDiameter(int i) {
    const int s = pilePropertySet(i);
    if (s < 1 || s > PILESETIN.NPROP || PILESETIN.NSECT(s) < 1) return 0.0;
    const int t = PILESETIN.PSSECT(s, 1);
    if (t < 1 || t > SECTIN.NSEC) return 0.0;
    return sectionToMovement(SECTIN.SECTSR(t, 1));
}

// The widest diameter of any section a property set takes, top or bottom, in the units of movements.
double widestDiameter() {
    double d = 0.0;
    for (int s = 1; s <= PILESETIN.NPROP; ++s)
        for (int j = 1; j <= PILESETIN.NSECT(s); ++j) {
            const int t = PILESETIN.PSSECT(s, j);
            if (t < 1 || t > SECTIN.NSEC) continue;
            d = std::max({d, SECTIN.SECTSR(t, 1), SECTIN.SECTSR(t, 19)});
        }
    return sectionToMovement(d);
}

const char* nonlinearType(int type) {
    static const char* const names[] = {"rectangular concrete",   "round concrete shaft",  "round shaft with casing",
                                        "round prestressed",      "square prestressed",    "octagonal prestressed",
                                        "steel pipe",             "steel H or I",          "designated steel shape"};
    return type >= 1 && type <= 9 ? names[type - 1] : "user defined EI";
}

// Nonlinear sections of types 1 to 9 bend on their moment-curvature curves only when control item 9 is
// 1 or more; at 0 the analysis takes E I as typed, which for a reinforced concrete section is the
// uncracked stiffness at every moment.
void checkCurvesSwitchedOff(const InputFile& in) {
    if (CTLIN.KMPHI > 0) return;
    const int n = std::min<int>(SECTIN.NSEC, static_cast<int>(in.places.section.size()));
    for (int t = 1; t <= n; ++t) {
        const int type = SECTIN.SECTNI(t, 1);
        if (SECTIN.NLFLAG(t) != 1 || type == 10 || !takenBySomePile(t)) continue;
        if (t > MPHIGENIN.NGMPHI || MPHIGENIN.MGNCRV(t, 1) < 1) continue;
        InputFile::warnAt(in.places.section[static_cast<std::size_t>(t - 1)],
                          "cross section " + num(t) + " is nonlinear (type " + num(type) + ", " + nonlinearType(type) +
                              ") with moment-curvature curves, but control item 9 is 0: the curves are not used "
                              "and its piles bend with E I as typed (E " + num(SECTIN.SECTSR(t, 17)) +
                              unit(" psi", " kPa") + " times Iz " + num(SECTIN.SECTSR(t, 11)) +
                              unit(" in4", " mm4") + ") at every moment; set item 9 to 1 (with the section of user "
                              "moment-curvature sets, its count 0 when there are none) to bend them on the curves");
    }
}

// The first slope of a moment-curvature curve is the section's uncracked E I. Columns swapped, a moment
// in MN-m or kip-in, or a curvature in rad/mm, put it a thousand times or more away; a factor above 10
// either way is no section's. One warning per family or set, naming the first curve off and counting
// the others. E I is the section's typed E times its typed inertia (E in psi times in4 is lb-in2; in kPa
// times mm4, 1e-12 kN-m2); a section without either gives nothing to compare with.
template <class PointsOf>
void checkFirstSlopes(const std::string& name, int t, int inertiaItem, const std::vector<Where>& curveAt, int curves,
                      PointsOf points) {
    const double e = SECTIN.SECTSR(t, 17), inertia = SECTIN.SECTSR(t, inertiaItem);
    if (!(e > 0.0 && inertia > 0.0)) return;
    const double ei = e * inertia * (si() ? 1.0e-12 : 1.0);
    const char* axis = inertiaItem == 11 ? "Iz" : "Iy";
    int first = 0, others = 0;
    double firstSlope = 0.0, m2 = 0.0, p2 = 0.0;
    for (int c = 1; c <= std::min<int>(curves, static_cast<int>(curveAt.size())); ++c) {
        int npt = 0;
        double ma = 0.0, pa = 0.0, mb = 0.0, pb = 0.0;
        points(c, npt, ma, pa, mb, pb);
        if (npt < 2 || pb == pa) continue;
        const double slope = (mb - ma) / (pb - pa);
        if (slope > 0.0 && slope <= 10.0 * ei && slope >= 0.1 * ei) continue;
        if (first == 0) {
            first = c;
            firstSlope = slope;
            m2 = mb;
            p2 = pb;
        } else {
            ++others;
        }
    }
    if (first == 0) return;
    const std::string eiUnit = unit(" lb-in2", " kN-m2");
    const std::string factor = firstSlope > 0.0 ? real(firstSlope / ei) + " times" : "of the other sign than";
    std::string text = "the first slope of curve " + num(first) + " of " + name + ", " + num(m2) +
                       unit(" lb-in", " kN-m") + " at " + num(p2) + unit(" rad/in", " rad/m") + " (" +
                       real(firstSlope) + eiUnit + "), is " + factor + " the section's E " + axis + " (" +
                       num(SECTIN.SECTSR(t, 17)) + unit(" psi", " kPa") + " times " + num(inertia) +
                       unit(" in4", " mm4") + ", " + real(ei) + eiUnit +
                       "): curve and section do not belong together";
    if (CTLIN.UNITS != 3)
        text += std::string("; each point is the moment in ") + unit("lb-in", "kN-m") + ", then the curvature in " +
                unit("rad/in", "rad/m") + ", and E I is E in " + unit("psi", "kPa") + " times the inertia in " +
                unit("in4", "mm4");
    if (others > 0) text += "; " + num(others) + (others == 1 ? " more curve" : " more curves") + " likewise";
    InputFile::warnAt(curveAt[static_cast<std::size_t>(first - 1)], text);
}

void checkMomentCurvatureUnits(const InputFile& in) {
    if (CTLIN.KMPHI <= 0) return;
    const int n = std::min<int>({SECTIN.NSEC, MPHIGENIN.NGMPHI, static_cast<int>(in.places.sectionMphiCurve.size())});
    for (int t = 1; t <= SECTIN.NSEC; ++t) {
        if (SECTIN.NLFLAG(t) != 1 || !takenBySomePile(t)) continue;
        const int type = SECTIN.SECTNI(t, 1);
        for (int f = 1; f <= (threeDimensional() ? 2 : 1); ++f) {
            const int inertiaItem = f == 1 ? 11 : 12;
            const std::string axis = f == 1 ? "Iz" : "Iy";
            if (type != 10) {
                if (t > n) continue;
                const auto& at = in.places.sectionMphiCurve[static_cast<std::size_t>(t - 1)][f - 1];
                checkFirstSlopes("the moment-curvature curves for " + axis + " of cross section " + num(t), t,
                                 inertiaItem, at, MPHIGENIN.MGNCRV(t, f),
                                 [&](int c, int& npt, double& ma, double& pa, double& mb, double& pb) {
                                     npt = MPHIGENIN.MGNPT(t, f, c);
                                     if (npt < 2) return;
                                     ma = MPHIGENIN.MGMOM(t, f, c, 1);
                                     pa = MPHIGENIN.MGPHI(t, f, c, 1);
                                     mb = MPHIGENIN.MGMOM(t, f, c, 2);
                                     pb = MPHIGENIN.MGPHI(t, f, c, 2);
                                 });
                continue;
            }
            // A section of user defined EI bends on the user set it names for the axis.
            const int set = SECTIN.SECTNI(t, f == 1 ? 28 : 29);
            if (set < 1 || set > std::min<int>(MPHIIN.NUMPHI, static_cast<int>(in.places.userMphiCurve.size())))
                continue;
            checkFirstSlopes("moment-curvature set " + num(set) + " (for " + axis + " of cross section " + num(t) + ")",
                             t, inertiaItem, in.places.userMphiCurve[static_cast<std::size_t>(set - 1)],
                             MPHIIN.MPNCRVIN(set),
                             [&](int c, int& npt, double& ma, double& pa, double& mb, double& pb) {
                                 npt = MPHIIN.MPNPTIN(set, c);
                                 if (npt < 2) return;
                                 ma = MPHIIN.MPMOMIN(set, c, 1);
                                 pa = MPHIIN.MPPHIIN(set, c, 1);
                                 mb = MPHIIN.MPMOMIN(set, c, 2);
                                 pb = MPHIIN.MPPHIIN(set, c, 2);
                             });
        }
    }
}

// A free-field soil movement larger than the widest pile is a movement in millimetres (or feet) where
// metres (inches) are due: 50 for 0.05 m moved a pile head 0.213 m. One warning for the first such
// point, counting the others. (A true movement that large, a lateral spread, still runs.)
void checkSoilMovementUnits(const InputFile& in) {
    if (CTLIN.KSMOV != 1) return;
    const double widest = widestDiameter();
    if (!(widest > 0.0)) return;
    const int n = std::min<int>(SMOV.NSMOV, static_cast<int>(in.places.soilMovement.size()));
    int first = 0, others = 0;
    double firstMove = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double move = threeDimensional() ? std::hypot(SMOV.SMY(i), SMOV.SMZ(i)) : std::abs(SMOV.SMY(i));
        if (move <= widest) continue;
        if (first == 0) {
            first = i;
            firstMove = move;
        } else {
            ++others;
        }
    }
    if (first == 0) return;
    const std::string u = unit(" in", " m");
    std::string text = "soil movement point " + num(first) + " moves the soil " + num(firstMove) + u + " (along Y " +
                       num(SMOV.SMY(first)) + u + (threeDimensional() ? ", along Z " + num(SMOV.SMZ(first)) + u : "") +
                       "), more than the widest pile's diameter, " + num(widest) + u;
    if (CTLIN.UNITS != 3) text += std::string("; soil movements are given in ") + unit("inches", "metres");
    if (others > 0) text += "; " + num(others) + (others == 1 ? " more point" : " more points") + " likewise";
    InputFile::warnAt(in.places.soilMovement[static_cast<std::size_t>(first - 1)], text);
}

// The deflections of a user p-y curve reach a few diameters of the pile at most; a curve that runs past
// ten diameters of the widest pile on its set is given in millimetres (or feet) where metres (inches)
// are due: y 1000 for 1 m moved a head 1.35 m against 3.9 mm.
void checkUserPyUnits(const InputFile& in, int npiles) {
    if (CTLIN.KUSERPY != 1) return;
    const int sets = std::min<int>(PYUSRIN.NPYSETIN, static_cast<int>(in.places.pySetPeak.size()));
    for (int s = 1; s <= sets; ++s) {
        const auto& peak = in.places.pySetPeak[static_cast<std::size_t>(s - 1)];
        if (!peak) continue;
        double d = 0.0;
        for (int i = 1; i <= npiles; ++i)
            if (std::abs(pilePySet(i)) == s) d = std::max(d, headDiameter(i));
        if (!(d > 0.0) || peak->y <= 10.0 * d) continue;
        const std::string u = unit(" in", " m");
        InputFile::warnAt(peak->at, "y " + num(peak->y) + u + " of point " + num(peak->point) + " of curve " +
                                        num(peak->curve) + " of user p-y set " + num(s) +
                                        " runs past ten times the diameter of the piles on the set (10 x " + num(d) +
                                        u + " = " + num(10.0 * d) + u + ")" +
                                        (CTLIN.UNITS != 3 ? std::string("; the deflections of user p-y curves are "
                                                                        "given in ") + unit("inches", "metres")
                                                          : std::string()));
    }
}

}  // namespace

void checkCurveUse(const InputFile& in) {
    const int npiles = std::min<int>(arrangementPiles(), static_cast<int>(in.places.pileRefs.size()));
    checkCurvesSwitchedOff(in);
    checkMomentCurvatureUnits(in);
    checkSoilMovementUnits(in);
    checkUserPyUnits(in, npiles);
}

void checkUserCurveReach(const InputFile& in) {
    if (CTLIN.KUSERPY != 1 || !anyAnalysis()) return;
    const int npiles = std::min<int>(arrangementPiles(), static_cast<int>(in.places.pileRefs.size()));
    // The curve lookup takes a curve exactly at the tip within its depth tolerance (inches or metres).
    const double tolerance = RUNCONST.DEPTOL / (si() ? 1.0 : 12.0);
    const std::string u = unit(" ft", " m");
    for (int i = 1; i <= npiles; ++i) {
        const int s = pilePySet(i), pset = pilePropertySet(i);
        if (s < 1 || s > PYUSRIN.NPYSETIN || pset < 1 || pset > PILESETIN.NPROP) continue;
        const Where& at = in.places.pileRefs[static_cast<std::size_t>(i - 1)];
        const double tip = pileHeadX(i) + PILESETIN.PLEN(pset);
        const std::string pile = std::string(pileWord()) + num(i) + " (line " + num(static_cast<int>(at.line)) +
                                 ") stands on user p-y set " + num(s) + " down to its tip at X = " + num(tip) + u +
                                 " (head X " + num(pileHeadX(i)) + u + " plus its length " +
                                 num(PILESETIN.PLEN(pset)) + u + " of property set " + num(pset) + ")";
        const int ncrv = PYUSRIN.PYNCRVIN(s);
        // Each node takes its springs between two curves, from the second curve on.
        if (ncrv < 2)
            InputFile::failAt(at, io::InputError::BadValue, num(ncrv),
                              pile + ", but the set has " + num(ncrv) + (ncrv == 1 ? " curve" : " curves") +
                                  ": a pile on its own curves takes its springs between two curves, the deepest at "
                                  "or below its tip");
        int deepest = 2;
        for (int c = 3; c <= ncrv; ++c)
            if (PYUSRIN.PYXIN(s, c) > PYUSRIN.PYXIN(s, deepest)) deepest = c;
        const double bottom = PYUSRIN.PYXIN(s, deepest);
        if (tip <= bottom + tolerance) continue;
        const auto& curves = in.places.pyCurve.at(static_cast<std::size_t>(s - 1));
        InputFile::failAt(at, io::InputError::BadValue, num(tip),
                          pile + ", but the set's deepest curve, curve " + num(deepest) + " (line " +
                              num(static_cast<int>(curves.at(static_cast<std::size_t>(deepest - 1)).line)) +
                              "), lies at X = " + num(bottom) + u + ", " + num(tip - bottom) + u +
                              " above the tip: the curves give the pile no springs below it; give a curve at or "
                              "below the tip");
    }
}

}  // namespace kaldo
