// The flexible cap: the dispatch of a load case to the model export or to the slab program, the slab
// file list, and the export of the cap's plate model.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

std::string padded(const std::string& path) { return path.size() < 75 ? path + std::string(75 - path.size(), ' ') : path; }

}  // namespace

namespace {

// The plate model is the user's to edit (loads, springs, restraints, a finer mesh), so the export never
// writes over a model that is not its own without a word. At the first export of a run, a model at the
// plate model's name that differs from the one about to be written is copied beside it, to the first
// free name of STEM.slab.earlier, STEM.slab.earlier2, ... (created new, never written through a link or
// over another file), once both model files are open and before anything of the model is emptied. The
// run's exports are the model of each case and combination in turn: when one of them writes exactly the
// earlier model, that model was this input's own export and its copy is dropped at the end of the run;
// otherwise the run warns naming both files, once an export has written the new model whole.
struct EarlierModel {
    unsigned run = 0;
    std::string model, kept, text;
    bool ownExport = false;
    bool written = false;  // an export of the run wrote the plate model whole
};
EarlierModel earlier;

// The largest earlier model that is compared and kept (a plate model of the largest mesh the slab reader
// takes is a few MB).
constexpr std::uintmax_t MAXKEPT = 256u << 20;

bool readWhole(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    text.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return n == 0;
        }
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > MAXKEPT) {
            ::close(fd);
            return false;
        }
    }
}

// Writes the text whole through an open descriptor and closes it; false, with the reason, when the file
// did not take all of it.
bool writeAllAndClose(int fd, const std::string& text, std::string& why) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// Creates the file new (never through a link, never over a file) and writes the text whole.
bool writeNew(const std::string& path, const std::string& text, std::string& why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    if (writeAllAndClose(fd, text, why)) return true;
    ::unlink(path.c_str());
    return false;
}

// Before the export opens its files: the earlier model at path that the export's text would replace and
// that is to be kept, in old (left empty when there is none, or it is the export's own). False, with the
// status set and nothing touched, when the model cannot be read or is reached through a link.
bool earlierModelToKeep(const std::string& path, const std::string& text, std::string& old, int& status) {
    old.clear();
    const unsigned run = RUNGENERATION.load();
    if (earlier.run == run) {
        if (!earlier.kept.empty() && text == earlier.text) earlier.ownExport = true;
        return true;
    }
    earlier = EarlierModel{};
    earlier.run = run;
    earlier.model = path;
    auto refuse = [&](int code, const std::string& why) {
        reportFault(status, code, "FLEXIBLE CAP: the plate model \"" + path + "\" " + why);
        return false;
    };
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::exists(st)) return true;
    // A link, a FIFO, a folder: the open of the export refuses what is not a regular file, and nothing
    // is read through a link.
    if (std::filesystem::is_symlink(st))
        return refuse(ST_FILEOPEN, "is a symbolic link: the export writes no plate model through a link; remove "
                                   "the link (the file it leads to stays as it is) and export again");
    if (!std::filesystem::is_regular_file(st)) return true;
    if (!readWhole(path, old))
        return refuse(ST_FILEOPEN, "cannot be read to keep it beside the new one (larger than " +
                                       std::to_string(MAXKEPT >> 20) +
                                       " MB, or unreadable): move it away and export again");
    if (old == text) old.clear();
    return true;
}

// Copies the earlier model beside the plate model (see EarlierModel). False, with the status set, when
// it cannot be kept.
bool keepEarlierModel(const std::string& path, std::string& old, int& status) {
    std::error_code ec;
    std::string why;
    for (int k = 1; k <= 99; ++k) {
        const std::string name = path + ".earlier" + (k == 1 ? std::string() : std::to_string(k));
        if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) continue;
        if (!writeNew(name, old, why)) break;
        earlier.kept = name;
        earlier.text = std::move(old);
        return true;
    }
    reportFault(status, ST_FILEOPEN,
                "FLEXIBLE CAP: the plate model \"" + path + "\" differs from the model of this export and cannot be kept "
                "beside it as " + path + ".earlier" + (why.empty() ? " (names up to .earlier99 taken)" : ": " + why) +
                    "; move it away and export again");
    return false;
}

}  // namespace

double capLoadArm() { return std::min({CAPIN.CAPTX, CAPIN.CAPLY / 2.0, CAPIN.CAPWGIVEN / 2.0}); }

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

    // Both files are built whole before either is opened: the earlier plate model is compared with the
    // new one before anything of it is emptied.
    std::vector<std::string> sf, kf;
    auto line = [](std::vector<std::string>& f, const std::string& s) { f.push_back(s); };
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

    const bool torsion = std::abs(loads[3]) > NOMOMENT;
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
    const std::vector<CapPointLoad> capLoad = capPointLoads({loads, capLoadArm(), {}}, torsion);
    for (const CapPointLoad& p : capLoad) slabLoad(p.Y, p.Z, p.engine);
    for (const CapPointLoad& p : capLoad) {
        const Vec6& v = p.engine;
        line(kf, "*");
        line(kf, e13({0.0, p.Y, p.Z, v[0], v[1], v[2], v[3], v[4], v[5]}));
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

    std::string model;
    for (const std::string& l : sf) model += l + "\n";
    std::string old;
    if (!earlierModelToKeep(paths.model, model, old, status)) return;
    // Both files are opened as the reports are (a FIFO, a device or a folder at either name is refused at
    // once, and a file that is another file of the run, the input through a link, is refused), and closed
    // again unwritten: a file the open made for the export goes again when the export does not take its
    // place.
    struct Target {
        const std::string* path;
        const char* what;
        const std::vector<std::string>* text;
        bool existed = false;
        std::string fresh;  // the new text, written whole beside the file
    };
    Target targets[] = {{&paths.model, "plate model file", &sf, false, {}}, {&paths.keyword, "keyword model file", &kf, false, {}}};
    auto dropMade = [&] {
        for (const Target& t : targets) {
            std::error_code ec;
            if (!t.fresh.empty()) std::filesystem::remove(t.fresh, ec);
            if (!t.existed && std::filesystem::is_empty(*t.path, ec) && !ec) std::filesystem::remove(*t.path, ec);
        }
    };
    for (Target& t : targets) {
        std::error_code ec;
        t.existed = std::filesystem::exists(std::filesystem::symlink_status(*t.path, ec));
        io::Unit u(5);
        if (!u.open(*t.path, io::Mode::Update)) {
            dropMade();
            return refuse(ST_FILEOPEN, std::string("the ") + t.what + " \"" + *t.path + "\" cannot be opened: " + u.openError());
        }
        u.close();
    }
    if (!old.empty() && !keepEarlierModel(paths.model, old, status)) return dropMade();
    // Each new text is written whole to a file of its own beside its file (".kaldo-new." and the file's
    // name), and only when both are whole do they take the places of the old ones: an export that cannot
    // write (a full disk, a limit on the size of a file) leaves both files as they were.
    for (Target& t : targets) {
        const std::filesystem::path at(*t.path);
        t.fresh = (at.parent_path() / (".kaldo-new." + at.filename().string())).string();
        io::Unit u(4);
        const bool opened = u.open(t.fresh, io::Mode::Write);
        if (opened) {
            for (const std::string& l : *t.text) u.line() << l;
            u.close();
        }
        if (!opened || u.writeFailed()) {
            const io::WriteFailure f = io::firstWriteFailure();
            const std::string why = !opened ? u.openError() : f.any && f.path == t.fresh ? f.reason : "the file is short";
            dropMade();
            // The edited model is in place as it was: its copy goes, and nothing is said of it.
            if (!earlier.kept.empty() && !earlier.written) {
                std::filesystem::remove(earlier.kept);
                earlier.kept.clear();
            }
            return refuse(ST_WRITEFAIL, std::string("the ") + t.what + " \"" + *t.path + "\" cannot be written: " + why +
                                            "; the export stopped, and " + paths.model + " and " + paths.keyword +
                                            " are as they were before it");
        }
        std::error_code ec;
        if (t.existed) std::filesystem::permissions(t.fresh, std::filesystem::status(*t.path, ec).permissions(), ec);
    }
    for (Target& t : targets) {
        if (std::rename(t.fresh.c_str(), t.path->c_str()) == 0) {
            io::forgetRunFile(t.fresh);
            t.fresh.clear();
            if (&t == &targets[0]) earlier.written = true;
            continue;
        }
        const std::string why = std::strerror(errno);
        const bool first = &t == &targets[0];
        dropMade();
        return refuse(ST_WRITEFAIL, std::string("the ") + t.what + " \"" + *t.path + "\" cannot be replaced: " + why +
                                        (first ? "; the export stopped, and " + paths.model + " and " + paths.keyword +
                                                     " are as they were before it"
                                               : "; " + *t.path + " is as it was before the export, " + paths.model +
                                                     " holds the new model"));
    }
    writeRecordTo({RUNTIME_UNIT}, {"     FLEXIBLE CAP: PLATE MODEL WRITTEN TO " + paths.model,
                                   "                   KEYWORD MODEL WRITTEN TO " + paths.keyword});
}

namespace {

// A value as the plate warning quotes it: six significant digits, or as many more as it takes to show
// the value as it stands (a cap record of 4.0000001 is not "4").
std::string g6(double v) {
    for (int d = 6; d < 15; ++d) {
        const std::string s = io::fmtSignificant(v, d, true);
        if (std::abs(std::strtod(s.c_str(), nullptr) - v) <= 1.0e-14 * std::abs(v)) return s;
    }
    return io::fmtSignificant(v, 15, true);
}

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

// The run whose slab loads were last held against the input's load at the cap.
unsigned loadToldIn = 0;

// The slab's z points up, so a load downward is negative in the plate model, where the input's vertical
// load at the cap is positive downward. A plate model whose vertical loads push the plate up while the
// case's load at the cap pushes it down (or the other way) most often holds loads typed with the input's
// sign: the piles then go into tension. Warned once a run, naming the model's first vertical load.
void checkSlabLoadSign(const Outcome& out, const Vec6& P, const std::string& path) {
    if (loadToldIn == RUNGENERATION.load() || out.loadLine == 0) return;
    if (!(out.loadDown * P[0] < 0.0)) return;
    loadToldIn = RUNGENERATION.load();
    const char* force = CTLIN.UNITS == 2 ? " KN" : CTLIN.UNITS == 1 ? " LB" : "";
    const char* dir = out.loadDown > 0.0 ? "DOWNWARD" : "UPWARD";
    const char* other = out.loadDown > 0.0 ? "UPWARD" : "DOWNWARD";
    writeWarning({"FLEXIBLE CAP: THE LOADS OF THE PLATE MODEL " + path + " AND THE LOAD AT THE CAP OPPOSE EACH OTHER:",
                  "THE MODEL'S VERTICAL LOADS ADD UP TO " + g6(std::abs(out.loadDown)) + force + " " + dir +
                      " (FIRST AT LINE " + std::to_string(out.loadLine) + ", FIELD VALUE 3),",
                  "THE CASE'S VERTICAL LOAD AT THE CAP IS " + g6(std::abs(P[0])) + force + " " + other + ";",
                  "IN THE PLATE MODEL VALUE 3 OF A LOAD IS ALONG THE SLAB'S Z, WHICH POINTS UP: A LOAD DOWNWARD IS NEGATIVE"});
}

const char* const PILES_FAILED = "    6 NO CONVERGENCE ON PILES   ";

// The lines that name the failed piles of the reported state, after the case status line.
void verdictLines(const std::vector<std::string>& verdict) {
    for (const std::string& l : verdict) io::unit(CASESTAT_UNIT).line() << io::X{6} << l;
}

// A slab analysis that stopped short of its end time is a case that did not converge fully, as a
// rigid cap that reached only part of its load: the case status file receives the line a rigid cap
// writes (the share of the load of the last converged step, or no convergence when no step
// converged; a share of 0 when the first increment passed the end time and no step ran) and, when the
// step that failed had piles past the ends of their head curves, the piles in failure; the summary says
// so under the case's heading, with where the slab's results are.
void stoppedShort(const Outcome& out, const std::string& listingPath, const std::vector<std::string>& verdict) {
    // The listing stands beside the summary: its name says where.
    const std::string listing = std::filesystem::path(listingPath).filename().string();
    const std::string share = io::fmtF(8, 2, 100.0 * out.level);
    // Failed piles in the reported state take the place of the partial load's code, as at a rigid cap.
    const std::string line = !verdict.empty()                 ? PILES_FAILED
                             : out.steps > 0 || out.reachedEnd ? "    2 SOLUTION AT " + share + " % OF THE TOTAL LOAD"
                                                               : "    3 NO CONVERGENCE ON PILE CAP";
    io::unit(CASESTAT_UNIT).line() << line;
    verdictLines(verdict);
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

void endFlexCap() {
    slab::endSlabFiles();
    slab::EarlierModel& e = slab::earlier;
    if (e.run != RUNGENERATION.load() || e.kept.empty()) return;
    const std::string kept = e.kept;
    e.kept.clear();
    if (e.ownExport) {
        // This input's own export: the copy goes, when it still holds what it was given.
        std::string text;
        if (slab::readWhole(kept, text) && text == e.text) std::filesystem::remove(kept);
        return;
    }
    if (!e.written) {
        // The export stopped while writing, and the earlier model could not be put back in its place.
        writeWarning({"FLEXIBLE CAP: THE EXPORT FOUND A PLATE MODEL OTHER THAN ITS OWN AT " + e.model + ";",
                      "THE EARLIER MODEL IS KEPT AS " + kept + "; THE EXPORT STOPPED BEFORE " + e.model,
                      "HELD THE NEW MODEL WHOLE: MOVE THE EARLIER MODEL BACK TO RUN IT"});
        return;
    }
    writeWarning({"FLEXIBLE CAP: THE EXPORT FOUND A PLATE MODEL OTHER THAN ITS OWN AT " + e.model + ";",
                  "THE EARLIER MODEL IS KEPT AS " + kept + " AND " + e.model,
                  "HOLDS THE EXPORTED ONE: TO RUN THE EARLIER MODEL (EDITED, OR FROM ANOTHER INPUT), MOVE IT BACK"});
}

void FCAPRUN(Vec6& P, int& status, const std::function<bool(double, double, double)>& balanced,
             const std::function<std::vector<std::string>()>& verdict) {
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

    // The analysis's own load at the cap, in place of the one the plate model holds, and its heading on
    // the slab files.
    const bool comb = RUNPOINT.CURCOMB > 0;
    const int number = comb ? RUNPOINT.CURCOMB : RUNPOINT.CURCASE;
    std::string name = comb ? LCBDEF.LCBNAME(number) : LCDEF.LCNAME(number);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const slab::CapLoad capLoad{P, slab::capLoadArm(), (comb ? "LOAD COMB. " : "LOAD CASE ") + std::to_string(number)};
    const std::vector<std::string> heading = {
        std::string(comb ? "LOAD COMB. : " : "LOAD CASE : ") + io::fmtI(5, number),
        std::string(comb ? "COMB. NAME : " : "CASE NAME : ") + name};

    // The piles are analysed for the slab on the calling thread, with their springs (not a listing).
    PYMODE.PYPRTMODE = 0;
    PYMODE.CAPPYFLAG = 0;
    const slab::Outcome out = slab::SLBMAIN(slab::enginePiles(), balanced, &capLoad, heading);
    SMOV.SMFACT = 1.0;
    slab::checkPlateAgainstCap(out.materials, paths.model);
    if (out.status == ST_STOPPED) {
        // Stopped at the host's request: the run ends as a stopped group solution does.
        status = ST_STOPPED;
        return;
    }
    slab::checkSlabLoadSign(out, P, paths.model);
    if (out.status != ST_OK) {
        reportFault(status, out.status, "FLEXIBLE CAP: " + out.message + "; SLAB INPUT FILE " + paths.model);
        return;
    }
    const std::string files = "SLAB LISTING " + paths.listing + ", RESULTS " + paths.results;
    if (out.reachedEnd && out.steps > 0) {
        writeRecordTo({RESULTS_UNIT, RUNTIME_UNIT},
                      {"", "     FLEXIBLE CAP: THE SLAB ANALYSIS REACHED ITS END TIME IN " + std::to_string(out.steps) +
                               " STEPS", "     " + files});
        // Every step converged: the case completed, as a rigid cap's that reaches its full load, unless
        // piles have failed in the state it reports.
        const std::vector<std::string> failed = verdict ? verdict() : std::vector<std::string>{};
        io::unit(CASESTAT_UNIT).line() << (failed.empty() ? "    1 ANALYSIS COMPLETED" : slab::PILES_FAILED);
        slab::verdictLines(failed);
    } else if (out.steps == 0 && out.reachedEnd) {
        writeWarning({"FLEXIBLE CAP: THE SLAB ANALYSIS RAN NO STEP (THE FIRST INCREMENT PASSES THE END TIME)", files});
        slab::stoppedShort(out, paths.listing, {});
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
        // The slab analysis evaluated the piles at its last converged step, when there was one.
        slab::stoppedShort(out, paths.listing, out.steps > 0 && verdict ? verdict() : std::vector<std::string>{});
    }
}

}  // namespace kaldo
