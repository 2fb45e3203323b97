// The flexible cap: the dispatch of a load case to the model export or to the slab program, the slab
// file list, and the export of the cap's plate model.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "flexcap/flexcap.h"
#include "flexcap/slab.h"
#include "io/format.h"
#include "io/units.h"
#include "model/blocks.h"
#include "model/files.h"
#include "model/pymode.h"
#include "services/status.h"
#include "services/unitno.h"
#include "services/warning.h"

namespace kaldo {

namespace slab {

namespace {

// The moment about the vertical axis below which no point loads are written.
constexpr double NOMOMENT = 1.000000013351432e-10;

std::string padded(const std::string& path) { return path.size() < 75 ? path + std::string(75 - path.size(), ' ') : path; }

}  // namespace

SlabPaths FCAPNAMES(int& status) {
    const SlabPaths p = slabPaths(namesPath(REC_INPUT));
    io::Unit list(12);
    if (!list.open(SLABLIST, io::Mode::Write)) {
        reportFault(status, ST_FILEOPEN, "the slab file list gslab.dat cannot be opened: " + list.openError());
        return p;
    }
    // Each path in full: a path cut to a fixed width would name another file.
    for (const std::string* s : {&p.keyword, &p.model, &p.listing, &p.results, &p.convergence}) list.line() << padded(*s);
    list.close();
    writeFailureStops(status);
    return p;
}

void FCAPWRIT(const Vec6& loads, int& status) {
    const SlabPaths paths = FCAPNAMES(status);
    if (status != ST_OK) return;
    const int a = CAPFLX.NDIVY, b = CAPFLX.NDIVZ;
    const double L = CAPIN.CAPLY, W = CAPIN.CAPWGIVEN, h = CAPIN.CAPTX;
    // The reader holds the modulus above 0 and Poisson's ratio above -1 and below 0.5.
    const double E = CAPFLX.MAT1, nu = CAPFLX.MAT2;
    auto refuse = [&](int code, const std::string& why) { reportFault(status, code, "FLEXIBLE CAP: " + why); };
    if (a < 1 || b < 1)
        return refuse(ST_BADVALUE, "the plate mesh needs at least one division along y and z (NDIVY = " +
                                       std::to_string(a) + ", NDIVZ = " + std::to_string(b) + ")");
    if (static_cast<long long>(a) * b > MAXSLABELEM)
        return refuse(ST_CAPACITY, "the plate mesh of " + std::to_string(a) + " x " + std::to_string(b) +
                                       " elements exceeds the capacity of " + std::to_string(MAXSLABELEM) + " elements");
    if (!(L > 0.0) || !(W > 0.0) || !(h > 0.0))
        return refuse(ST_BADVALUE, "the plate needs a cap length, width and thickness above 0");

    // Opened as the reports are: a FIFO, a device or a folder at either name is refused at once, and a
    // file that is another file of the run (the input through a link) is refused before it is emptied.
    io::Unit sf(5), kf(4);
    for (const auto& [u, path, what] : {std::tuple{&sf, &paths.model, "plate model file"},
                                        std::tuple{&kf, &paths.keyword, "keyword model file"}})
        if (!u->open(*path, io::Mode::Write))
            return refuse(ST_FILEOPEN, std::string("the ") + what + " \"" + *path + "\" cannot be opened: " + u->openError());
    auto line = [](io::Unit& f, const std::string& s) { f.line() << s; };
    auto e13 = [](std::initializer_list<double> v) {
        std::string s;
        for (double x : v) s += io::fmtE(13, 5, x);
        return s;
    };
    auto i8 = [](std::initializer_list<long long> v) {
        std::string s;
        for (long long x : v) s += io::fmtI(8, x);
        return s;
    };

    const double FX = loads[0], FY = loads[1], FZ = loads[2], MX = loads[3], MY = loads[4], MZ = loads[5];
    const bool torsion = std::abs(MX) > NOMOMENT;
    const int NL = torsion ? 9 : 1;
    const int npoin = (2 * a + 1) * (b + 1) + (a + 1) * b, nelem = a * b, nstride = 3 * a + 2;
    const int npiles = PILE.NPILES;

    line(sf, " TEST OF KALDO5_FC");
    line(kf, " KALDO5_FC");
    line(kf, " TITLE");
    line(kf, " TEST OF KALDO5_FC");
    line(sf, i8({npoin, nelem, 1, 8, 2, 0, 0, 0, 0, 0, NL, 0, 0, 0, npiles, 1}));
    // The increments in exponent form: a small minimum increment must not print as 0.
    const std::string timeRecord = e13({CTLPAR.FINC, 0.0, 1.0, CTLPAR.FINCMIN}) + io::fmtI(10, CTLPAR.MAXITG) +
                                   io::fmtE(13, 5, CTLPAR.TOLCAP);
    line(sf, timeRecord);

    line(kf, "ELEMENT_DATA");
    line(kf, "QUAD8  REDUCED_INTEGRATION");
    for (int j = 1; j <= b; ++j)
        for (int i = 1; i <= a; ++i) {
            const int e = (j - 1) * a + i;
            const int r = 1 + (j - 1) * nstride, na = r + 2 * (i - 1), nb = na + nstride, nc = r + 2 * a + i;
            const std::string nodes = i8({na, na + 2, nb + 2, nb, na + 1, nc + 1, nb + 1, nc});
            line(sf, i8({e, e, 1}) + nodes);
            line(kf, "*");
            line(kf, i8({e, 1}) + nodes);
        }
    line(kf, "END_ELEMENT_DATA");
    line(kf, "NODE_DATA");

    // The mesh spans the cap's rectangle centred at (FLXYC, FLXZC): y from FLXYC - L/2, z from FLXZC + W/2
    // down. The slab's plan axes are the engine's Z (slab x) and Y (slab y).
    const double y0 = CAPFLX.CENTY - L / 2.0, dy = L / (2.0 * a);
    const double z0 = CAPFLX.CENTZ + W / 2.0, dz = -W / (2.0 * b);
    int n = 0;
    auto node = [&](double Y, double Z) {
        ++n;
        line(sf, i8({n, n}) + io::fmtF(12, 4, Z) + io::fmtF(12, 4, Y));
        line(kf, "*");
        line(kf, io::fmtI(8, n) + io::fmtF(12, 4, 0.0) + io::fmtF(12, 4, Y) + io::fmtF(12, 4, Z));
    };
    for (int j = 1; j <= b + 1; ++j) {
        for (int q = 0; q <= 2 * a; ++q) node(y0 + q * dy, z0 + 2 * (j - 1) * dz);
        if (j <= b)
            for (int q = 0; q <= a; ++q) node(y0 + 2 * q * dy, z0 + (2 * j - 1) * dz);
    }
    line(kf, "END_NODE_DATA");
    line(kf, "MATERIAL_DATA");
    line(sf, io::fmtI(8, 1) + e13({E, nu, h}));
    line(kf, "*");
    line(kf, "    ALL");
    line(kf, e13({E, nu, h}));
    line(kf, "END_MATERIAL_DATA");
    line(kf, "CONCENTRATED_LOAD_DATA");

    // Loads: the slab input file gives a point (Z, Y) and six values in the slab's freedoms; the keyword
    // file keeps the engine's axes. The moment about the vertical axis goes to eight in-plane point loads
    // around the origin whose moment is MX.
    auto slabLoad = [&](double Y, double Z, const Vec6& engine) {
        // (+ 0.0 turns a negated zero into a plain one.)
        const Vec6 s = headToSlab(engine);
        line(sf, e13({Z, Y, s[0] + 0.0, s[1] + 0.0, s[2] + 0.0, s[3] + 0.0, s[4] + 0.0, s[5] + 0.0}));
    };
    slabLoad(0.0, 0.0, {FX, FY, FZ, 0.0, MY, MZ});
    line(kf, "*");
    line(kf, e13({0.0, 0.0, 0.0, FX, FY, FZ, 0.0, MY, MZ}));
    if (torsion) {
        const double d = std::min({h, L / 2.0, W / 2.0});
        const double F = MX / (8.0 * d), Fr = 0.7071067811865476 * F, dr = 0.7071067811865476 * d;
        const double pts[8][4] = {{d, 0, 0, F},     {0, d, -F, 0},    {-d, 0, 0, -F},   {0, -d, F, 0},
                                  {dr, dr, -Fr, Fr}, {-dr, dr, -Fr, -Fr}, {-dr, -dr, Fr, -Fr}, {dr, -dr, Fr, Fr}};
        for (const auto& p : pts) slabLoad(p[0], p[1], {0.0, p[2], p[3], 0.0, 0.0, 0.0});
        for (const auto& p : pts) {
            line(kf, "*");
            line(kf, e13({0.0, p[0], p[1], 0.0, p[2], p[3], 0.0, 0.0, 0.0}));
        }
    }
    line(kf, "END_CONCENTRATED_LOAD_DATA");
    line(kf, "TOTAL_CONCENTRATED_STIFFNESS_DATA");
    for (int p = 1; p <= npiles; ++p) {
        line(sf, e13({PILE.HEADZ(p), PILE.HEADY(p)}));
        double c1 = std::abs(std::cos(PILE.ALPHA(p))), c2 = std::abs(std::cos(PILE.BETA(p)));
        if (c1 < NOMOMENT) c1 = 0.0;
        if (c2 < NOMOMENT) c2 = 0.0;
        const double r = PILE.CONNZ(p) == 1 ? 0.0 : 1.0;
        line(kf, "*");
        line(kf, e13({PILE.HEADX(p), PILE.HEADY(p), PILE.HEADZ(p), c1, c2, 0.0, r, r, r}));
    }
    line(kf, "END_TOTAL_CONCENTRATED_STIFFNESS_DATA");
    line(kf, "TIME_STEPPING_DATA");
    line(kf, timeRecord);
    line(kf, "END_TIME_STEPPING_DATA");
    line(kf, "END_DATA");
    sf.close();
    kf.close();
    if (writeFailureStops(status)) return;
    writeRecordTo({RUNTIME_UNIT}, {"     FLEXIBLE CAP: PLATE MODEL WRITTEN TO " + paths.model,
                                   "                   KEYWORD MODEL WRITTEN TO " + paths.keyword});
}

namespace {

// A value as the plate warning quotes it: six significant digits.
std::string g6(double v) { return io::fmtSignificant(v, 6, true); }

bool differ(double a, double b) { return std::abs(a - b) > 1.0e-4 * std::max(std::abs(a), std::abs(b)); }

// The run whose plate model was last held against its cap (each run counts one model generation).
unsigned plateToldIn = 0;

// The plate model is the user's to edit (loads, springs, a finer mesh), and the slab analysis takes its
// materials as they stand. A material whose thickness or modulus is not the cap record's (the input
// changed after the model was exported, most often) gives the results of the model's plate, not the
// input's: a warning names both values, once a run. The export writes five significant digits, so a
// difference within 1e-4 of the values is none. Thicknesses are in internal lengths (inches in English
// and generic runs) and shown in the input's feet or metres; moduli are in the input's units throughout.
void checkPlateAgainstCap(const std::vector<std::array<double, 3>>& materials, const std::string& path) {
    if (plateToldIn == RUNGENERATION.load()) return;
    const double toInput = CTLIN.UNITS == 2 ? 1.0 : 12.0;
    const char* length = CTLIN.UNITS == 1 ? " FT" : CTLIN.UNITS == 2 ? " M" : "";
    const char* modulus = CTLIN.UNITS == 1 ? " PSI" : CTLIN.UNITS == 2 ? " KPA" : "";
    int first = 0, others = 0;
    for (size_t k = 0; k < materials.size(); ++k) {
        if (!differ(materials[k][2], CAPIN.CAPTX) && !differ(materials[k][0], CAPFLX.MAT1)) continue;
        if (first == 0)
            first = static_cast<int>(k) + 1;
        else
            ++others;
    }
    if (first == 0) return;
    plateToldIn = RUNGENERATION.load();
    const std::array<double, 3>& m = materials[static_cast<size_t>(first - 1)];
    std::vector<std::string> lines = {"FLEXIBLE CAP: THE PLATE MODEL " + path + " IS NOT THE PLATE OF THE INPUT:"};
    if (differ(m[2], CAPIN.CAPTX))
        lines.push_back("MATERIAL " + std::to_string(first) + " HAS A THICKNESS OF " + g6(m[2] / toInput) + length +
                        ", THE CAP RECORD " + g6(CAPIN.CAPTX / toInput) + length + ";");
    if (differ(m[0], CAPFLX.MAT1))
        lines.push_back("MATERIAL " + std::to_string(first) + " HAS A MODULUS OF " + g6(m[0]) + modulus +
                        ", THE FLEXIBLE-CAP RECORD " + g6(CAPFLX.MAT1) + modulus + ";");
    if (others > 0) lines.push_back(std::to_string(others) + (others == 1 ? " MORE MATERIAL" : " MORE MATERIALS") + " LIKEWISE;");
    lines.push_back("THE SLAB ANALYSIS TAKES THE PLATE MODEL'S VALUES; EXPORT THE MODEL AGAIN (CONTROL ITEM 4 AT 2)");
    lines.push_back("TO TAKE THE INPUT'S, OR EDIT THE MODEL'S MATERIAL RECORD");
    writeWarning(lines);
}

// The piles past the ends of their head curves where the analysis failed, as a list ("1, 4 AND 13 (BEARING),
// 7 (PULL OUT)"): the piles in failure.
std::string failedPileList(const std::vector<FailedPile>& failed) {
    std::string text;
    for (const char* end : {"BEARING", "PULL OUT", "TORSION"}) {
        std::vector<int> piles;
        for (const FailedPile& f : failed)
            if (f.end == end) piles.push_back(f.pile);
        if (piles.empty()) continue;
        if (!text.empty()) text += ", ";
        for (size_t k = 0; k < piles.size(); ++k)
            text += (k == 0 ? "" : k + 1 == piles.size() ? " AND " : ", ") + std::to_string(piles[k]);
        text += std::string(" (") + end + ")";
    }
    return text;
}

// A slab analysis that stopped short of its end time is a case that did not converge fully, as a
// rigid cap that reached only part of its load: the case status file receives the line a rigid cap
// writes (the share of the load of the last converged step, or no convergence when no step
// converged; a share of 0 when the first increment passed the end time and no step ran) and, when the
// step that failed had piles past the ends of their head curves, the piles in failure; the summary says
// so under the case's heading, with where the slab's results are.
void stoppedShort(const Outcome& out, const std::string& listingPath) {
    // The listing stands beside the summary: its name says where.
    const std::string listing = std::filesystem::path(listingPath).filename().string();
    const std::string share = io::fmtF(8, 2, 100.0 * out.level);
    const std::string line = out.steps > 0 || out.reachedEnd ? "    2 SOLUTION AT " + share + " % OF THE TOTAL LOAD"
                                                             : "    3 NO CONVERGENCE ON PILE CAP";
    io::unit(CASESTAT_UNIT).line() << line;
    const std::string failed = failedPileList(out.failedPiles);
    if (!failed.empty()) io::unit(CASESTAT_UNIT).line() << "      PILES IN FAILURE: " << failed;
    const std::string results =
        out.steps > 0 ? "THE SLAB RESULTS ARE FOR " + share + "% OF THE TOTAL LOAD, IN THE SLAB LISTING " + listing
        : out.reachedEnd ? "THE SLAB ANALYSIS RAN NO STEP: ITS FIRST INCREMENT PASSES ITS END TIME (SEE THE SLAB LISTING " +
                               listing + ")"
                         : "NO STEP OF THE SLAB ANALYSIS CONVERGED (SEE THE SLAB LISTING " + listing + ")";
    for (int unitNo : {SUMMARY_UNIT, SUMCOLL_UNIT}) {
        io::Unit& u = io::unit(unitNo);
        u.endLine();
        u.line() << io::X{5} << "** WARNING **  THE SLAB ANALYSIS OF THE FLEXIBLE CAP STOPPED SHORT OF ITS END TIME";
        u.line() << io::X{5} << "               CASE STATUS : " << line.substr(line.find_first_not_of(' '));
        u.line() << io::X{5} << "               " << results;
        if (!failed.empty()) u.line() << io::X{5} << "               PILES IN FAILURE: " << failed;
    }
}

}  // namespace

}  // namespace slab

void FCAPRUN(Vec6& P, int& status, const std::function<bool(double, double, double)>& balanced) {
    if (CTLIN.FLXCAP == 2) {
        slab::FCAPWRIT(P, status);
        return;
    }
    {
        io::Unit& plot = io::unit(PLOT_UNIT);
        plot.free() << CTLPAR.KMODE;
        plot.free() << PILE.NPILES << 1 << CTLIN.UNITS;
    }
    for (int un : {RESULTS_UNIT, SUMMARY_UNIT}) {
        io::Unit& u = io::unit(un);
        u.blankLines(3);
        u.line() << io::X{17} << "*****" << io::X{5} << "COMPUTATION RESULTS" << io::X{5} << "*****";
        u.blankLines(1);
        u.blankLines(3);
        u.line() << io::X{5} << "* TABLE I *   COMPUTATION ON INDIVIDUAL PILE";
    }
    const slab::SlabPaths paths = slab::FCAPNAMES(status);
    if (status != ST_OK) return;

    // The piles are analysed for the slab on the calling thread, with their springs (not a listing).
    PYMODE.PYPRTMODE = 0;
    PYMODE.CAPPYFLAG = 0;
    const slab::Outcome out = slab::SLBMAIN(slab::enginePiles(), balanced);
    SMOV.SMFACT = 1.0;
    slab::checkPlateAgainstCap(out.materials, paths.model);
    if (out.status == ST_STOPPED) {
        // Stopped at the host's request: the run ends as a stopped group solution does.
        status = ST_STOPPED;
        return;
    }
    if (out.status != ST_OK) {
        reportFault(status, out.status, "FLEXIBLE CAP: " + out.message + "; SLAB INPUT FILE " + paths.model);
        return;
    }
    const std::string files = "SLAB LISTING " + paths.listing + ", RESULTS " + paths.results;
    if (out.reachedEnd && out.steps > 0) {
        writeRecordTo({RESULTS_UNIT, RUNTIME_UNIT},
                      {"", "     FLEXIBLE CAP: THE SLAB ANALYSIS REACHED ITS END TIME IN " + std::to_string(out.steps) +
                               " STEPS", "     " + files});
        // Every step converged: the case completed, as a rigid cap's that reaches its full load.
        io::unit(CASESTAT_UNIT).line() << "    1 ANALYSIS COMPLETED";
    } else if (out.steps == 0 && out.reachedEnd) {
        writeWarning({"FLEXIBLE CAP: THE SLAB ANALYSIS RAN NO STEP (THE FIRST INCREMENT PASSES THE END TIME)", files});
        slab::stoppedShort(out, paths.listing);
    } else {
        // Why the last attempt failed: the piles' hold lost (a zero pivot at a trial state), a settled state
        // out of balance, or increments that did not settle; and the piles past the ends of their curves.
        std::vector<std::string> lines = {
            "FLEXIBLE CAP: THE SLAB ANALYSIS STOPPED SHORT OF ITS END TIME: A STEP WAS CUT BELOW THE",
            "MINIMUM INCREMENT; LAST CONVERGED TIME " + io::fmtF(10, 4, out.lastTime) + " AFTER " +
                std::to_string(out.steps) + " STEPS"};
        if (out.lostHold)
            lines.push_back("THE PILES LOST THEIR HOLD ON THE SLAB IN THE STEP THAT FAILED (A ZERO PIVOT AT A TRIAL STATE)");
        if (out.missedShare > 0.0)
            lines.push_back("THE PILE FORCES OF A SETTLED STATE MISSED THE LOAD BY " +
                            io::fmtSignificant(100.0 * out.missedShare, 3, true) + " % OF IT: NOT CONVERGED");
        const std::string failed = slab::failedPileList(out.failedPiles);
        if (!failed.empty()) lines.push_back("PILES IN FAILURE (PAST THE ENDS OF THEIR HEAD CURVES): " + failed);
        lines.push_back(files);
        // The empty last line ends the record for a reader of the runtime file: the case's own lines follow.
        lines.push_back("");
        writeWarning(lines);
        slab::stoppedShort(out, paths.listing);
    }
}

}  // namespace kaldo
