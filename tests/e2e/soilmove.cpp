/*
 * Assembles the text of a one-case moving-soil input from a MovingSoilInput by writing each
 * section in a fixed order, and runs that text through the host to read back the results. The
 * control record and the curve records switch between plane and three-dimensional forms on
 * `in.plane`, so the same struct serves both. analysePile keeps the raw reports and parses only
 * the first pile's along-pile table, which PileAnalysis then queries for head and largest values.
 */
#include "e2e/soilmove.h"

#include <algorithm>
#include <sstream>

#include "e2e/hostrun.h"

namespace kaldo::test {

std::string num(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

SoilLayer softClayLayer(double top, double bottom) { return {1, top, bottom, "7 35 0 0 0 0.01 0.5 0 0"}; }
SoilLayer stiffClayLayer() { return {3, 0.0, 40.0, "9 100 0 0 0 0.005 0 0 0"}; }
SoilLayer elasticSubgradeLayer(double bottom) { return {12, 0.0, bottom, "8.0 0.0 0.0 32786.9 0.0 0.02 0.5 50.0 0.0"}; }

const char* const PIPE_SECTION =
    "'Pipe'\n"
    "609.6 584.2 0 0 0 0 0 0\n"
    "7.7e7 2.38152515e4 1.06112098e9 1.06112098e9 0.0 1.63412631e5 0.0 0.0 2.0e8 0.0 0\n";

// A count of 1 and one load record carrying Hy in its second field and Hz in its fourth, then two
// zero counts.
std::string capLoads(double Hy, double Hz) {
    return "1\n0.0 " + num(Hy) + " 0.0 " + num(Hz) + " 0.0 0.0 0.0 0.0 0.0\n0\n0\n";
}

std::string movingSoilInput(const MovingSoilInput& in) {
    std::ostringstream s;
    // Item 2 of the control record is 2 for the plane and 3 otherwise; items 5 and 8 come from the
    // input.
    s << in.title << "CONTROL RECORD\n"
      << "2 " << (in.plane ? 2 : 3) << " 0 0 " << in.userCurves << " 0 0 " << in.groupFactors
      << " 0 0 0 0 0 0 0 0 0 0 1 0 0\n";
    // Only group-factor options 3 and 4 carry this extra movement record, directly after the
    // control record.
    if (in.groupFactors == 3 || in.groupFactors == 4)
        s << num(in.factorMovement[0]) << " " << num(in.factorMovement[1]) << "\n";
    s << "PILE CAP\n"
         "0.0 0.0 0.0 0.0 0.0 0\n"
         "LOAD CASES\n"
         "1 0 0 0 0\n"
      << in.solution << "\n"
      << in.tolerances << "\n"
      << in.caseName << "\n"
      << "0 0 0 0 0 0 0 " << (in.givenAtPoint ? 1 : 0) << "\n"
      << "2 1 1.0 0 0.0 0.0 0 0 0\n"
         "0\n"
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
      << in.loads << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOADS\n0\nPILE GROUPS\n" << in.piles.size() << "\n";
    // Plane pile records carry only Y; three-dimensional ones carry Y and Z.
    for (const PilePlace& p : in.piles) {
        if (in.plane)
            s << "2 1 1 " << p.pyCurveSet << " 0 0 1\n0.0 1.0 1.0 1.0 1.0\n0.0 " << num(p.y) << " 0.0 " << num(p.ground)
              << "\n";
        else
            s << "2 2 1 " << p.pyCurveSet << " 0 0 0 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " << num(p.y) << " "
              << num(p.z) << " 0.0 90.0 0.0 " << num(p.ground) << "\n";
    }
    s << "PILE PROPERTIES\n1\n1 1\n"
      << in.increments << " " << num(in.length) << " 1\n0.0 " << num(in.length) << " 1\n"
      << "CROSS SECTIONS\n1\n1 0 1 0\n"
      << in.section << "0 0 0.0 0 0\nnone\n"
      << "SOIL LAYERS\n" << in.layers.size() << "\n";
    // Layers are numbered from 1, and each profile is written twice, so top and bottom are the
    // same.
    for (std::size_t k = 0; k < in.layers.size(); ++k) {
        const SoilLayer& l = in.layers[k];
        s << k + 1 << " " << l.type << "\n" << num(l.top) << " " << num(l.bottom) << "\n2 9\n" << l.profile << "\n"
          << l.profile << "\n";
    }
    s << in.userCurveSection << "GENERATED AXIAL CURVES\n1\n1\n";
    // The torque curves and the second moment-curvature record exist only in three dimensions.
    if (!in.plane) s << "GENERATED TORQUE CURVES\n1\n1\n";
    s << "SECTION MOMENT CURVATURE\n1\n1 0\n" << (in.plane ? "" : "1 0\n") << "SOIL MOVEMENT\n"
      << in.movement.size() << "\n";
    for (const MovementPoint& p : in.movement) s << num(p.x) << " " << num(p.y) << " " << num(p.z) << "\n";
    return s.str();
}

double PileAnalysis::largest(int q) const {
    // Starting at 0 keeps the result non-negative; a NaN entry leaves m unchanged, since std::max
    // returns its first argument when the comparison fails.
    double m = rows.empty() ? NAN : 0.0;
    for (const AlongPileRow& r : rows) m = std::max(m, std::fabs(r.q[q]));
    return m;
}

PileAnalysis analysePile(const std::string& input, const std::string& stem) {
    const HostReports r = runReports(stem, input);
    PileAnalysis a;
    a.exit = r.host.exit;
    a.out = r.out;
    a.runtime = r.run;
    a.pile = r.pile;
    a.cst = r.cst;
    a.rows = pileFileAlongPile(a.pile, 0);
    return a;
}

}  // namespace kaldo::test
