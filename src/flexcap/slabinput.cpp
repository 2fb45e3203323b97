// The slab input file: its records, their echo on the slab listing, and the checks of the model.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "flexcap/slab.h"
#include "io/format.h"
#include "services/status.h"

namespace kaldo::slab {

namespace {

using io::E;
using io::F;
using io::I;
using io::X;

constexpr const char* SECTION = "SLAB INPUT FILE";

void empty(io::Unit& u, int n = 1) { u.blankLines(n); }

// Where a refused value stands: the record, its line and the field, as every refusal of the slab reader
// names them.
std::string where(const std::string& record, long line, const std::string& field) {
    return " (SLAB INPUT FILE, " + record + ", LINE " + std::to_string(line) + ", FIELD " + field + ")";
}

[[noreturn]] void refuse(int status, const std::string& what, const std::string& record, long line,
                         const std::string& field) {
    throw SlabStop(status, what + where(record, line, field));
}

std::string recordName(const char* kind, int k) { return std::string(kind) + " RECORD " + std::to_string(k); }

// A number that indexes a table (a node, an element, a material, a side, a freedom) must lie in 1..high:
// refused before anything is stored (status 114).
void checkRange(const std::string& what, int value, int high, const std::string& record, long line,
                const std::string& field) {
    if (value < 1 || value > high)
        refuse(ST_INDEX, what + " " + std::to_string(value) + " OUTSIDE 1 TO " + std::to_string(high), record, line,
               field);
}

// A count of the control record must lie in 0..capacity (status 113): the arrays are sized from it.
void checkCount(int n, int capacity, const char* name, const char* what, long line) {
    if (n < 0 || n > capacity)
        refuse(ST_CAPACITY,
               "COUNT " + std::to_string(n) + " OF " + what + " (" + name + ") OUTSIDE 0 TO " + std::to_string(capacity),
               "CONTROL RECORD", line, name);
}

// A value as the messages quote it: six significant digits (1E-308, 0.0001, 2.5E+31).
std::string text(double v) { return io::fmtSignificant(v, 6, true); }

// Reads a real of the model: a number of magnitude at most MAXSLABVALUE (status 115), beyond which the
// element matrices and the load vector overflow. The line is the one the value stood on.
double readReal(io::LineSource& in, io::ListRecord& r, const std::string& record, const char* field, int index = 0) {
    double v = 0.0;
    r >> v;
    if (!(std::abs(v) <= MAXSLABVALUE)) {
        const std::string name = index > 0 ? std::string(field) + " " + std::to_string(index) : std::string(field);
        refuse(ST_BADVALUE, name + " = " + text(v) + " IS NOT A NUMBER OF MAGNITUDE AT MOST " + text(MAXSLABVALUE),
               record, in.lineNumber(), name);
    }
    return v;
}

int readInt(io::LineSource& in, io::ListRecord& r, long& line) {
    int v = 0;
    r >> v;
    line = in.lineNumber();
    return v;
}

// A model that the checks refused: the remaining records of the file are listed after the diagnoses,
// up to a line longer than the file's lines may be, where the listing says so and stops.
[[noreturn]] void disaster(io::LineSource& in, io::Unit& listing, const std::string& what) {
    if (listing.isOpen()) {
        empty(listing, 2);
        listing.line() << " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS";
        empty(listing);
        std::string line;
        try {
            while (in.nextLine(line)) listing.line() << X{5} << line.substr(0, 80);
        } catch (const io::LineTooLong& e) {
            listing.line() << X{5} << "(LINE " << std::to_string(e.line) << " IS LONGER THAN "
                           << std::to_string(e.longest) << " CHARACTERS: THE LISTING STOPS HERE)";
        }
    }
    throw SlabStop(ST_BADVALUE, what);
}

void readValues(io::LineSource& in, io::ListRecord& r, Vec6& v, const std::string& record) {
    for (int f = 0; f < 6; ++f) v[static_cast<size_t>(f)] = readReal(in, r, record, "VALUE", f + 1);
}

void echoControl(const Control& c, io::Unit& u) {
    empty(u, 2);
    u.line() << " NPOIN =" << I(4, c.NPOIN) << X{4} << " NELEM =" << I(4, c.NELEM) << X{4} << " NVFIX ="
             << I(4, c.NVFIX) << X{4} << " NCASE =" << I(4, c.NCASE) << X{4} << " NTYPE =" << I(4, c.NTYPE) << X{4}
             << " NNODE =" << I(4, c.NNODE) << X{4} << " NDOFN =" << I(4, c.NDOFN);
    empty(u);
    u.line() << " NMATS =" << I(4, c.NMATS) << X{4} << " NPROP =" << I(4, c.NPROP) << X{4} << " NGAUS ="
             << I(4, c.NGAUS) << X{4} << " NDIME =" << I(4, c.NDIME) << X{4} << " NSTRE =" << I(4, c.NSTRE) << X{4}
             << " NEVAB =" << I(4, c.NEVAB);
    empty(u);
    u.line() << " NNLOD =" << I(4, c.NNLOD) << X{4} << " NNSTI =" << I(4, c.NNSTI) << X{4} << " NDLOD ="
             << I(4, c.NDLOD) << X{4} << " NDSTI =" << I(4, c.NDSTI) << X{4} << " NCLOD =" << I(4, c.NCLOD) << X{4}
             << " NCSTI =" << I(4, c.NCSTI) << " NCTSTI =" << I(4, c.NCTSTI);
    empty(u);
    u.line() << "    DT =" << F{10, 4, c.DT} << X{4} << "  TINI =" << F{10, 4, c.TINI} << X{4} << " TEND  ="
             << F{10, 4, c.TEND} << X{4} << " DTMIN =" << F{10, 4, c.DTMIN} << X{4} << " MAXITER ="
             << I(5, c.MAXITER);
}

// Nodal or distributed records: a node or element number and six values.
void readNumbered(io::LineSource& in, int count, NumberedBlock& b, int high, const std::string& what,
                  const char* kind, io::Unit& u, const char* heading, const char* column,
                  std::vector<long>* lines = nullptr) {
    if (lines) lines->assign(static_cast<size_t>(count), 0);
    b.number.assign(static_cast<size_t>(count), 0);
    b.value.assign(static_cast<size_t>(count), Vec6{});
    for (int k = 0; k < count; ++k) {
        const std::string record = recordName(kind, k + 1);
        io::ListRecord r(in, SECTION);
        long line = 0;
        const int n = readInt(in, r, line);
        checkRange(what, n, high, record, line, what + " NUMBER");
        readValues(in, r, b.value[static_cast<size_t>(k)], record);
        b.number[static_cast<size_t>(k)] = n;
        if (lines) (*lines)[static_cast<size_t>(k)] = in.lineNumber();
    }
    if (count > 0 && u.isOpen()) {
        empty(u, 2);
        u.line() << heading;
        u.line() << column << X{6} << "     VALUES";
    }
}

void readPoints(io::LineSource& in, int count, PointBlock& b, bool values, const char* kind, std::vector<long>& lines) {
    lines.assign(static_cast<size_t>(count), 0);
    b.element.assign(static_cast<size_t>(count), 0);
    b.point.assign(static_cast<size_t>(count), {0.0, 0.0});
    b.value.assign(static_cast<size_t>(count), Vec6{});
    for (int k = 0; k < count; ++k) {
        const std::string record = recordName(kind, k + 1);
        io::ListRecord r(in, SECTION);
        auto& p = b.point[static_cast<size_t>(k)];
        p[0] = readReal(in, r, record, "X");
        p[1] = readReal(in, r, record, "Y");
        if (values) readValues(in, r, b.value[static_cast<size_t>(k)], record);
        lines[static_cast<size_t>(k)] = in.lineNumber();
    }
}

void readEdges(io::LineSource& in, int count, EdgeBlock& b, int nelem, const char* kind) {
    b.element.assign(static_cast<size_t>(count), 0);
    b.side.assign(static_cast<size_t>(count), 0);
    b.dof.assign(static_cast<size_t>(count), 0);
    b.value.assign(static_cast<size_t>(count), {0.0, 0.0, 0.0});
    for (int k = 0; k < count; ++k) {
        const std::string record = recordName(kind, k + 1);
        io::ListRecord r(in, SECTION);
        long le = 0, ls = 0, lf = 0;
        const int e = readInt(in, r, le), s = readInt(in, r, ls), f = readInt(in, r, lf);
        checkRange("ELEMENT", e, nelem, record, le, "ELEMENT NUMBER");
        checkRange("SIDE", s, 4, record, ls, "SIDE");
        checkRange("FREEDOM", f, 6, record, lf, "FREEDOM");
        for (int j = 0; j < 3; ++j) b.value[static_cast<size_t>(k)][static_cast<size_t>(j)] = readReal(in, r, record, "VALUE", j + 1);
        b.element[static_cast<size_t>(k)] = e;
        b.side[static_cast<size_t>(k)] = s;
        b.dof[static_cast<size_t>(k)] = f;
    }
}

// Locates a block's points; a point that lies in no element is refused.
void locate(const Model& m, PointBlock& b, const char* what, const char* kind, const std::vector<long>& lines) {
    const auto asRead = b.point;
    SLBLOCPT(m, b);
    for (int k = 0; k < b.count(); ++k)
        if (b.element[static_cast<size_t>(k)] == 0)
            refuse(ST_BADVALUE,
                   std::string(what) + " " + std::to_string(k + 1) + " AT X =" +
                       io::fmtF(12, 4, asRead[static_cast<size_t>(k)][0]) + ", Y =" +
                       io::fmtF(12, 4, asRead[static_cast<size_t>(k)][1]) + " LIES IN NO ELEMENT OF THE SLAB",
                   recordName(kind, k + 1), lines[static_cast<size_t>(k)], "X");
}

// The records of the file are as many as the counts of the control record say: a count short of its
// records would read the records after it as records of another kind (loads as pile points) and leave
// the last ones unread. Whatever stands after the last record, but blank lines, is refused.
void checkNothingAfter(io::LineSource& in, long firstCount, long lastCount) {
    std::string line;
    while (in.nextLine(line)) {
        if (line.find_first_not_of(" \t\r,") == std::string::npos) continue;
        const size_t first = line.find_first_not_of(" \t");
        std::string shown = line.substr(first, 60);
        while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\r')) shown.pop_back();
        const std::string fields = firstCount == lastCount ? "NNLOD TO NCTSTI" : "NNLOD TO NCTSTI (LINES " +
                                                                                 std::to_string(firstCount) + " TO " +
                                                                                 std::to_string(lastCount) + ")";
        throw SlabStop(ST_BADVALUE,
                       "THE SLAB INPUT FILE GOES ON AFTER ITS LAST RECORD: LINE " + std::to_string(in.lineNumber()) +
                           " HOLDS \"" + shown + "\"; A COUNT OF THE CONTROL RECORD IS SHORT OF ITS RECORDS" +
                           where("CONTROL RECORD", firstCount, fields));
    }
}

// What a plan position of the model may be off by: the export writes five significant digits of each
// coordinate, and a ten-thousandth of the plate's extent is well above that and well below any spacing
// of piles or loads.
double planGrain(const Model& m) {
    double lo[2] = {0.0, 0.0}, hi[2] = {0.0, 0.0};
    for (int n = 1; n <= m.c.NPOIN; ++n)
        for (int a = 0; a < 2; ++a) {
            const double v = a == 0 ? m.x(n) : m.y(n);
            lo[a] = n == 1 ? v : std::min(lo[a], v);
            hi[a] = n == 1 ? v : std::max(hi[a], v);
        }
    return 1.0e-4 * std::max(hi[0] - lo[0], hi[1] - lo[1]);
}

// Pile point k is pile k of the group: every pile has its point, and each point stands at its pile's
// head, within what the file's digits hold (planGrain).
void checkPileHeads(const Model& m, const PileLink& piles, int pileCount, const std::vector<std::array<double, 2>>& at,
                    const std::vector<long>& lines, long countLine) {
    const Control& c = m.c;
    std::array<double, 2> first{};
    if (pileCount < 1 || !piles.head(1, first)) return;
    if (c.NCTSTI != pileCount)
        refuse(ST_BADVALUE,
               "COUNT " + std::to_string(c.NCTSTI) + " OF PILE POINTS (NCTSTI) BELOW THE " + std::to_string(pileCount) +
                   " PILES OF THE GROUP: EVERY PILE NEEDS ITS POINT",
               "CONTROL RECORD", countLine, "NCTSTI");
    const double grain = planGrain(m);
    for (int p = 1; p <= c.NCTSTI; ++p) {
        std::array<double, 2> head{};
        if (!piles.head(p, head)) continue;
        const auto& pt = at[static_cast<size_t>(p - 1)];
        const double dx = pt[0] - head[0], dy = pt[1] - head[1];
        if (std::abs(dx) <= grain + 1.0e-5 * std::abs(head[0]) && std::abs(dy) <= grain + 1.0e-5 * std::abs(head[1]))
            continue;
        refuse(ST_BADVALUE,
               "PILE POINT " + std::to_string(p) + " AT X =" + io::fmtF(12, 4, pt[0]) + ", Y =" + io::fmtF(12, 4, pt[1]) +
                   " IS NOT AT THE HEAD OF PILE " + std::to_string(p) + " (X =" + io::fmtF(12, 4, head[0]) +
                   ", Y =" + io::fmtF(12, 4, head[1]) +
                   "): PILE POINT K IS PILE K OF THE GROUP; MOVE THE PILE IN THE INPUT AND EXPORT THE MODEL AGAIN",
               recordName("PILE POINT", p), lines[static_cast<size_t>(p - 1)], std::abs(dx) > std::abs(dy) ? "X" : "Y");
    }
}

// The analysis's own load at the cap in place of the one the model holds. The export writes the cap's
// load first among the concentrated loads: the point load at the cap origin and, for a moment about the
// vertical, the eight in-plane loads on a circle around it. Those records take the values of the
// analysis's load, as the export writes them (five significant digits; the in-plane loads on the
// model's circle, and added after the first record on the cap's own circle when the model has none and
// the analysis has a moment about the vertical; they carry nothing when it has none), and every other
// record of the model (the loads, springs and restraints a user added, a finer mesh) stands as it is in
// every analysis. Returns the number of records that hold the cap's load; -1 when the model's first
// concentrated load is not at the origin (or it has none) while the analysis has a load at the cap: the
// model holds no place for it.
int putCapLoad(Model& m, const CapLoad& load, std::vector<long>& lines, long countLine) {
    PointBlock& b = m.clod;
    const double grain = planGrain(m);
    auto at = [&](int k, double Z, double Y) {
        const auto& q = b.point[static_cast<size_t>(k)];
        return std::abs(q[0] - Z) <= grain && std::abs(q[1] - Y) <= grain;
    };
    if (b.count() < 1 || !at(0, 0.0, 0.0)) {
        bool loaded = false;
        for (double v : load.loads) loaded = loaded || std::abs(v) >= TINY;
        return loaded ? -1 : 0;
    }
    // The model's circle: its radius from the second record (at Y = d on the export's circle).
    CapLoad own = load;
    bool ring = b.count() >= 9 && b.point[1][1] > grain;
    if (ring) own.arm = b.point[1][1];
    std::vector<CapPointLoad> points = capPointLoads(own, true);
    for (int k = 1; k <= 8 && ring; ++k) ring = at(k, points[static_cast<size_t>(k)].Z, points[static_cast<size_t>(k)].Y);
    if (!ring && std::abs(load.loads[3]) > NOMOMENT) {
        if (!(load.arm > 0.0))
            refuse(ST_BADVALUE, "THE CAP HAS NO EXTENT TO CARRY THE MOMENT ABOUT THE VERTICAL OF " + load.of,
                   recordName("CONCENTRATED LOAD", 1), lines[0], "VALUE 6");
        if (b.count() + 8 > MAXSLABRECORD)
            refuse(ST_CAPACITY,
                   "THE MOMENT ABOUT THE VERTICAL OF " + load.of + " TAKES 8 CONCENTRATED LOADS BEYOND THE " +
                       std::to_string(b.count()) + " OF THE MODEL: MORE THAN " + std::to_string(MAXSLABRECORD),
                   "CONTROL RECORD", countLine, "NCLOD");
        own.arm = load.arm;
        points = capPointLoads(own, true);
        const auto ins = [](auto& v, auto value) { v.insert(v.begin() + 1, 8, value); };
        ins(b.element, 0);
        ins(b.point, std::array<double, 2>{});
        ins(b.value, Vec6{});
        ins(lines, lines[0]);
        for (int k = 1; k <= 8; ++k) {
            const CapPointLoad& p = points[static_cast<size_t>(k)];
            b.point[static_cast<size_t>(k)] = {p.Z, p.Y};
        }
        m.c.NCLOD = b.count();
        ring = true;
    }
    for (int k = 0; k < (ring ? 9 : 1); ++k) {
        Vec6 v = headToSlab(points[static_cast<size_t>(k)].engine);
        // To the five significant digits the export writes (+ 0.0 turns a negated zero into a plain one).
        for (double& x : v) {
            char digits[32];
            std::snprintf(digits, sizeof digits, "%.4e", x);
            x = std::strtod(digits, nullptr) + 0.0;
        }
        b.value[static_cast<size_t>(k)] = v;
    }
    return ring ? 9 : 1;
}

// The refusal of a model that holds no place for the analysis's load at the cap.
[[noreturn]] void noCapLoad(const Model& m, const CapLoad& load, long line, long countLine) {
    const PointBlock& b = m.clod;
    const std::string first = b.count() < 1 ? "THE MODEL HAS NO CONCENTRATED LOAD"
                                            : "ITS FIRST IS AT X =" + io::fmtF(12, 4, b.point[0][0]) +
                                                  ", Y =" + io::fmtF(12, 4, b.point[0][1]);
    refuse(ST_BADVALUE,
           "THE PLATE MODEL HOLDS NO LOAD AT THE CAP ORIGIN (X = 0, Y = 0) AS ITS FIRST CONCENTRATED LOAD (" + first +
               "): THE EXPORT WRITES THE CAP'S LOAD THERE, AND EACH LOAD CASE AND COMBINATION PUTS ITS OWN IN ITS "
               "PLACE; THE LOAD OF " + load.of + " CANNOT BE ANALYSED. KEEP THAT RECORD FIRST (LOADS OF YOUR OWN "
               "GO AFTER IT), OR EXPORT THE MODEL AGAIN",
           b.count() < 1 ? "CONTROL RECORD" : recordName("CONCENTRATED LOAD", 1), b.count() < 1 ? countLine : line,
           b.count() < 1 ? "NCLOD" : "X");
}

// Adds the vertical forces of load records (value 3, along the slab's z, which points up) to the
// model's load downward, and notes the line of the first record that has one.
void addVerticalLoads(Model& m, const std::vector<Vec6>& values, const std::vector<long>& lines) {
    for (size_t k = 0; k < values.size(); ++k) {
        if (values[k][2] == 0.0) continue;
        m.loadDown -= values[k][2];
        if (m.loadLine == 0) m.loadLine = lines[k];
    }
}

void echoNumbered(io::Unit& u, const NumberedBlock& b, const std::vector<int>& labels) {
    for (int k = 0; k < b.count(); ++k) {
        auto l = u.line();
        l << X{1} << I(7, labels[static_cast<size_t>(b.number[static_cast<size_t>(k)] - 1)]) << X{2};
        for (double v : b.value[static_cast<size_t>(k)]) l << E{13, 5, v};
    }
}

void echoPoints(io::Unit& u, const PointBlock& b, int count, const char* heading, bool values) {
    if (count <= 0 || !u.isOpen()) return;
    empty(u, 2);
    u.line() << heading;
    if (values)
        u.line() << "     X        Y " << X{6} << "     VALUES";
    else
        u.line() << "       X          Y ";
    for (int k = 0; k < count; ++k) {
        auto l = u.line();
        l << X{1} << F{10, 4, b.point[static_cast<size_t>(k)][0]} << F{10, 4, b.point[static_cast<size_t>(k)][1]};
        if (values) {
            l << X{2};
            for (double v : b.value[static_cast<size_t>(k)]) l << E{13, 5, v};
        }
    }
}

void echoEdges(io::Unit& u, const EdgeBlock& b, const char* heading) {
    if (b.count() <= 0 || !u.isOpen()) return;
    empty(u, 2);
    u.line() << heading;
    u.line() << "   ELEM    SIDE    DOF  " << X{6} << "     VALUES";
    for (int k = 0; k < b.count(); ++k) {
        auto l = u.line();
        l << I(8, b.element[static_cast<size_t>(k)]) << I(8, b.side[static_cast<size_t>(k)])
          << I(8, b.dof[static_cast<size_t>(k)]) << X{2};
        for (double v : b.value[static_cast<size_t>(k)]) l << E{13, 5, v};
    }
}

}  // namespace

std::vector<int> CHECK1(const Control& c) {
    std::vector<int> errors;
    if (c.NPOIN <= 0) errors.push_back(1);
    if (static_cast<long long>(c.NPOIN) > static_cast<long long>(c.NELEM) * c.NNODE) errors.push_back(2);
    if (c.NVFIX < 0 || c.NVFIX > c.NPOIN) errors.push_back(3);
    if (c.NNODE < 3 || c.NNODE > 9) errors.push_back(6);
    if (c.NMATS <= 0 || c.NMATS > c.NELEM) errors.push_back(8);
    if (c.NGAUS < 1 || c.NGAUS > 3) errors.push_back(10);
    return errors;
}

int CHECK2(Model& m, io::Unit* listing, std::vector<std::pair<int, int>>* found) {
    Control& c = m.c;
    c.FRCAP = FRONT_MIN;
    std::array<long long, 25> err{};

    // Pairs of nodes at exactly the same place.
    {
        std::vector<std::array<double, 2>> xy = m.coord;
        std::sort(xy.begin(), xy.end());
        for (size_t i = 0; i < xy.size();) {
            size_t j = i + 1;
            while (j < xy.size() && xy[j] == xy[i]) ++j;
            const long long k = static_cast<long long>(j - i);
            err[13] += k * (k - 1) / 2;
            i = j;
        }
    }
    for (int e = 1; e <= c.NELEM; ++e) {
        const int mat = m.elmat[static_cast<size_t>(e - 1)];
        if (mat < 1 || mat > c.NMATS) ++err[14];
        for (int I = 1; I <= c.NNODE; ++I) {
            const int n = m.node(I, e);
            if (n == 0) ++err[15];
            if (n < 0 || n > c.NPOIN) ++err[16];
        }
    }

    // The restraint records of each node, counted once (the checks below look a node up, never scan).
    std::map<int, int> restraints;
    for (int n : m.fxnod) ++restraints[n];

    // The front: each node enters with the first element that holds it and leaves after the last.
    std::vector<int> first(static_cast<size_t>(c.NPOIN) + 1, 0), last(static_cast<size_t>(c.NPOIN) + 1, 0);
    for (int e = 1; e <= c.NELEM; ++e) {
        for (int I = 1; I <= c.NNODE; ++I) {
            const int n = m.node(I, e);
            if (n < 1 || n > c.NPOIN) continue;
            for (int J = 1; J < I; ++J)
                if (m.node(J, e) == n) {
                    ++err[17];
                    break;
                }
            if (first[static_cast<size_t>(n)] == 0) first[static_cast<size_t>(n)] = e;
            last[static_cast<size_t>(n)] = e;
        }
    }
    std::vector<int> inc(static_cast<size_t>(c.NELEM) + 2, 0);
    for (int n = 1; n <= c.NPOIN; ++n) {
        if (first[static_cast<size_t>(n)] > 0) {
            inc[static_cast<size_t>(first[static_cast<size_t>(n)])] += c.NDOFN;
            if (last[static_cast<size_t>(n)] < c.NELEM) inc[static_cast<size_t>(last[static_cast<size_t>(n)] + 1)] -= c.NDOFN;
        } else {
            if (listing && listing->isOpen()) {
                empty(*listing);
                listing->line() << " CHECK WHY NODE" << I(4, n) << " NEVER APPEARS";
            }
            ++err[18];
            if (std::abs(m.x(n)) + std::abs(m.y(n)) > TINY) ++err[19];
            const auto r = restraints.find(n);
            if (r != restraints.end()) err[20] += r->second;
        }
    }
    int front = 0, largest = 0;
    for (int e = 1; e <= c.NELEM; ++e) {
        front += inc[static_cast<size_t>(e)];
        largest = std::max(largest, front);
    }
    if (listing && listing->isOpen()) {
        empty(*listing, 2);
        listing->line() << " MAXIMUM FRONTWIDTH ENCOUNTERED =" << I(5, largest);
    }
    if (largest >= FRONT_MIN + 1) c.FRCAP = largest + 1;
    // A front the solver cannot hold: its packed triangle and the eliminated equations (each at most a
    // front long) grow with the front's square and with the front times the freedoms. Elements numbered
    // across the slab, row after row, keep the front to one row of the mesh.
    if (largest > MAXSLABFRONT || static_cast<long long>(largest) * 6LL * c.NPOIN > MAXSLABFRONTWORK) err[21] = largest;

    std::map<int, int> seen;
    for (size_t r = 0; r < m.fxnod.size(); ++r) {
        const int n = m.fxnod[r];
        if (n < 1 || n > c.NPOIN) ++err[22];
        if (std::none_of(m.fxcod[r].begin(), m.fxcod[r].end(), [](int k) { return k > 0; })) ++err[23];
        err[24] += seen[n]++;
    }

    int count = 0;
    for (int k = 13; k <= 24; ++k) {
        if (err[static_cast<size_t>(k)] == 0) continue;
        ++count;
        const int number = static_cast<int>(std::min<long long>(err[static_cast<size_t>(k)], INT_MAX));
        if (found) found->push_back({k, number});
        if (listing && listing->isOpen()) {
            empty(*listing, 2);
            listing->line() << " *** DIAGNOSIS BY CHECK2, ERROR" << I(3, k) << X{6} << " ASSOCIATED NUMBER"
                            << I(5, number);
        }
    }
    return count;
}

namespace {

// What a diagnosis of the control record means, for the fault message.
std::string check1Text(int error, const Control& c) {
    switch (error) {
        case 1: return "NPOIN = " + std::to_string(c.NPOIN) + " IS NOT ABOVE 0";
        case 2:
            return "NPOIN = " + std::to_string(c.NPOIN) + " EXCEEDS NELEM x NNODE = " +
                   std::to_string(static_cast<long long>(c.NELEM) * c.NNODE);
        case 3: return "NVFIX = " + std::to_string(c.NVFIX) + " OUTSIDE 0 TO NPOIN = " + std::to_string(c.NPOIN);
        case 6: return "NNODE = " + std::to_string(c.NNODE) + " OUTSIDE 3 TO 9";
        case 8: return "NMATS = " + std::to_string(c.NMATS) + " OUTSIDE 1 TO NELEM = " + std::to_string(c.NELEM);
        case 10: return "NGAUS = " + std::to_string(c.NGAUS) + " OUTSIDE 1 TO 3";
    }
    return "ERROR " + std::to_string(error);
}

const char* check1Field(int error) {
    switch (error) {
        case 1: case 2: return "NPOIN";
        case 3: return "NVFIX";
        case 6: return "NNODE";
        case 8: return "NMATS";
        case 10: return "NGAUS";
    }
    return "NPOIN";
}

std::string check2Text(int error, int number) {
    const std::string n = std::to_string(number);
    switch (error) {
        case 13: return n + " PAIRS OF NODES AT THE SAME PLACE";
        case 14: return n + " ELEMENTS WITH A MATERIAL OUTSIDE 1 TO NMATS";
        case 15: return n + " NODE NUMBERS 0 IN ELEMENTS";
        case 16: return n + " NODE NUMBERS OUTSIDE 1 TO NPOIN IN ELEMENTS";
        case 17: return n + " NODES NAMED TWICE IN ONE ELEMENT";
        case 18: return n + " NODES THAT NO ELEMENT USES";
        case 19: return n + " NODES THAT NO ELEMENT USES AWAY FROM THE ORIGIN";
        case 20: return n + " RESTRAINTS ON NODES THAT NO ELEMENT USES";
        case 21:
            return "A FRONT OF " + n + " FREEDOMS, MORE THAN THE SOLVER HOLDS (" + std::to_string(MAXSLABFRONT) +
                   " FREEDOMS, AND " + std::to_string(MAXSLABFRONTWORK) +
                   " FOR THE FRONT TIMES THE FREEDOMS OF THE MESH): NUMBER THE ELEMENTS ROW AFTER ROW";
        case 22: return n + " RESTRAINTS ON NODES OUTSIDE 1 TO NPOIN";
        case 23: return n + " RESTRAINTS WITHOUT A CODE ABOVE 0";
        case 24: return n + " NODES RESTRAINED MORE THAN ONCE";
    }
    return n;
}

}  // namespace

void readSlab(io::LineSource& in, Model& m, Files& files, int pileCount, const PileLink* piles,
              const CapLoad* capLoad) {
    io::Unit& u = files.listing;
    Control& c = m.c;
    m.title = io::readFixedText(in, 72, SECTION);
    if (u.isOpen()) u.line() << m.title;

    // The control record, each field's line kept for the checks that follow the time record.
    std::array<long, 16> at{};
    {
        io::ListRecord r(in, SECTION);
        c.NCASE = 1;
        int* const fields[] = {&c.NPOIN, &c.NELEM, &c.NMATS, &c.NNODE, &c.NGAUS, &c.NVFIX, &c.NNLOD, &c.NNSTI,
                               &c.NDLOD, &c.NDSTI, &c.NCLOD, &c.NCSTI, &c.NELOD, &c.NESTI, &c.NCTSTI, &c.KPILE};
        for (size_t k = 0; k < 16; ++k) {
            r >> *fields[k];
            at[k] = in.lineNumber();
        }
    }
    enum { NPOIN, NELEM, NMATS, NNODE, NGAUS, NVFIX, NNLOD, NNSTI, NDLOD, NDSTI, NCLOD, NCSTI, NELOD, NESTI, NCTSTI };
    c.NDOFN = 6;
    c.NDIME = 2;
    c.NPROP = 3;
    c.NSTRE = 8;
    c.NTYPE = 0;
    // (Computed wide: NNODE is not checked yet.)
    const long long nevab = 6LL * c.NNODE;
    c.NEVAB = nevab > INT_MAX ? INT_MAX : nevab < INT_MIN ? INT_MIN : static_cast<int>(nevab);
    std::array<long, 5> tat{};
    {
        io::ListRecord r(in, SECTION);
        double unused = 0.0;
        double* const times[] = {&c.DT, &c.TINI, &c.TEND, &c.DTMIN};
        for (size_t k = 0; k < 4; ++k) {
            r >> *times[k];
            tat[k] = in.lineNumber();
        }
        r >> c.MAXITER;
        tat[4] = in.lineNumber();
        r >> unused;
    }
    if (u.isOpen()) echoControl(c, u);

    const std::vector<int> e1 = CHECK1(c);
    for (int k : e1) {
        for (io::Unit* t : {&files.convergence, &files.listing}) {
            if (!t->isOpen()) continue;
            empty(*t, 2);
            t->line() << " *** DIAGNOSIS BY CHECK1, ERROR" << I(3, k);
        }
    }
    if (!e1.empty()) {
        std::string what = "THE CONTROL RECORD OF THE SLAB INPUT FILE FAILED ITS CHECKS (SEE THE SLAB LISTING):";
        for (size_t k = 0; k < e1.size(); ++k) {
            const int field = e1[k] <= 2 ? NPOIN : e1[k] == 3 ? NVFIX : e1[k] == 6 ? NNODE : e1[k] == 8 ? NMATS : NGAUS;
            what += (k ? "; ERROR " : " ERROR ") + std::to_string(e1[k]) + ", " + check1Text(e1[k], c) +
                    where("CONTROL RECORD", at[static_cast<size_t>(field)], check1Field(e1[k]));
        }
        disaster(in, u, what);
    }
    if (c.NNODE != 4 && c.NNODE != 8 && c.NNODE != 9)
        refuse(ST_BADVALUE, "ELEMENTS OF " + std::to_string(c.NNODE) + " NODES: THE SLAB ELEMENTS HAVE 4, 8 OR 9",
               "CONTROL RECORD", at[NNODE], "NNODE");

    // Counts against the capacities the arrays are sized for (NMATS and NVFIX are bounded by NELEM and
    // NPOIN through the checks above).
    checkCount(c.NPOIN, MAXSLABNODE, "NPOIN", "NODES", at[NPOIN]);
    checkCount(c.NELEM, MAXSLABELEM, "NELEM", "ELEMENTS", at[NELEM]);
    const struct {
        int n;
        int slot;
        const char *name, *what;
    } blocks[] = {{c.NNLOD, NNLOD, "NNLOD", "NODAL LOADS"},
                  {c.NNSTI, NNSTI, "NNSTI", "NODAL STIFFNESSES"},
                  {c.NDLOD, NDLOD, "NDLOD", "DISTRIBUTED LOADS"},
                  {c.NDSTI, NDSTI, "NDSTI", "DISTRIBUTED STIFFNESSES"},
                  {c.NCLOD, NCLOD, "NCLOD", "CONCENTRATED LOADS"},
                  {c.NCSTI, NCSTI, "NCSTI", "CONCENTRATED STIFFNESSES"},
                  {c.NELOD, NELOD, "NELOD", "EDGE LOADS"},
                  {c.NESTI, NESTI, "NESTI", "EDGE STIFFNESSES"},
                  {c.NCTSTI, NCTSTI, "NCTSTI", "PILE POINTS"}};
    for (const auto& b : blocks) checkCount(b.n, MAXSLABRECORD, b.name, b.what, at[static_cast<size_t>(b.slot)]);
    // Pile point k is pile k of the group.
    if (c.KPILE > 0 && c.NCTSTI > pileCount)
        refuse(ST_CAPACITY,
               "COUNT " + std::to_string(c.NCTSTI) + " OF PILE POINTS (NCTSTI) ABOVE THE " + std::to_string(pileCount) +
                   " PILES OF THE GROUP",
               "CONTROL RECORD", at[NCTSTI], "NCTSTI");

    // The time record. The stepping ends only with increments above 0; bounded like the load steps of a
    // case, it ends within 10,000 steps of DT (100,000 of DTMIN after cuts), and an increment that is
    // lost against the magnitude of the time would never move it.
    {
        const char* names[] = {"DT", "TINI", "TEND", "DTMIN"};
        const double values[] = {c.DT, c.TINI, c.TEND, c.DTMIN};
        for (size_t k = 0; k < 4; ++k)
            if (!(std::abs(values[k]) <= MAXSLABTIME))
                refuse(ST_BADVALUE,
                       std::string(names[k]) + " = " + text(values[k]) + " IS NOT A TIME OF MAGNITUDE AT MOST " +
                           text(MAXSLABTIME),
                       "TIME RECORD", tat[k], names[k]);
    }
    if (!(c.DT > 0.0) || !(c.DTMIN > 0.0))
        refuse(ST_BADVALUE,
               "THE SLAB TIME RECORD NEEDS DT AND DTMIN ABOVE 0 (DT = " + text(c.DT) + ", DTMIN = " +
                   text(c.DTMIN) + ")",
               "TIME RECORD", c.DT > 0.0 ? tat[3] : tat[0], c.DT > 0.0 ? "DTMIN" : "DT");
    const double span = c.TEND - c.TINI;
    const double grain = TIMEGRAIN * std::max(std::abs(c.TINI), std::abs(c.TEND));
    if (span > 0.0 && c.DT < span / MAXSLABSTEPS)
        refuse(ST_BADVALUE,
               "DT = " + text(c.DT) + " TAKES MORE THAN " + std::to_string(MAXSLABSTEPS) +
                   " STEPS FROM TINI TO TEND; ALLOWED: (TEND - TINI) / " + std::to_string(MAXSLABSTEPS) + " = " +
                   text(span / MAXSLABSTEPS) + " OR MORE",
               "TIME RECORD", tat[0], "DT");
    if (span > 0.0 && c.DTMIN < span / MAXSLABHALFSTEPS)
        refuse(ST_BADVALUE,
               "DTMIN = " + text(c.DTMIN) + " LETS THE STEP CUTS RUN MORE THAN " +
                   std::to_string(MAXSLABHALFSTEPS) + " STEPS; ALLOWED: (TEND - TINI) / " +
                   std::to_string(MAXSLABHALFSTEPS) + " = " + text(span / MAXSLABHALFSTEPS) + " OR MORE",
               "TIME RECORD", tat[3], "DTMIN");
    if (c.DTMIN <= grain || c.DT <= grain)
        refuse(ST_BADVALUE,
               "AN INCREMENT OF " + text(std::min(c.DT, c.DTMIN)) + " IS LOST AGAINST TIMES OF " +
                   text(std::max(std::abs(c.TINI), std::abs(c.TEND))) + "; ALLOWED: ABOVE " +
                   text(grain),
               "TIME RECORD", c.DTMIN <= grain ? tat[3] : tat[0], c.DTMIN <= grain ? "DTMIN" : "DT");
    if (c.MAXITER < 0 || c.MAXITER > MAXSLABITER)
        refuse(ST_BADVALUE,
               "MAXITER = " + std::to_string(c.MAXITER) + " OUTSIDE 0 TO " + std::to_string(MAXSLABITER), "TIME RECORD",
               tat[4], "MAXITER");

    // Elements, stored at their index, each once.
    m.elnod.assign(static_cast<size_t>(c.NELEM) * c.NNODE, 0);
    m.elmat.assign(static_cast<size_t>(c.NELEM), 0);
    m.elabel.assign(static_cast<size_t>(c.NELEM), 0);
    std::vector<long> elementLine(static_cast<size_t>(c.NELEM), 0);
    if (u.isOpen()) {
        empty(u, 2);
        u.line() << " ELEMENT" << X{3} << "PROPERTY" << X{6} << "NODE NUMBERS";
    }
    for (int k = 0; k < c.NELEM; ++k) {
        const std::string record = recordName("ELEMENT", k + 1);
        io::ListRecord r(in, SECTION);
        long le = 0, ll = 0, lm = 0;
        const int e = readInt(in, r, le), label = readInt(in, r, ll), mat = readInt(in, r, lm);
        checkRange("ELEMENT", e, c.NELEM, record, le, "ELEMENT NUMBER");
        std::array<int, MAXNODE> nodes{};
        std::array<long, MAXNODE> ln{};
        for (int I = 0; I < c.NNODE; ++I) nodes[static_cast<size_t>(I)] = readInt(in, r, ln[static_cast<size_t>(I)]);
        for (int I = 0; I < c.NNODE; ++I)
            checkRange("NODE", nodes[static_cast<size_t>(I)], c.NPOIN, record, ln[static_cast<size_t>(I)],
                       "NODE " + std::to_string(I + 1));
        checkRange("MATERIAL", mat, c.NMATS, record, lm, "MATERIAL");
        // A second record for one element would leave another without nodes.
        long& first = elementLine[static_cast<size_t>(e - 1)];
        if (first != 0)
            refuse(ST_BADVALUE,
                   "ELEMENT " + std::to_string(e) + " GIVEN TWICE (FIRST AT LINE " + std::to_string(first) +
                       "): EACH OF THE " + std::to_string(c.NELEM) + " ELEMENTS NEEDS ONE RECORD",
                   record, le, "ELEMENT NUMBER");
        first = le;
        m.elabel[static_cast<size_t>(e - 1)] = label;
        m.elmat[static_cast<size_t>(e - 1)] = mat;
        for (int I = 0; I < c.NNODE; ++I) m.elnod[static_cast<size_t>((e - 1) * c.NNODE + I)] = nodes[static_cast<size_t>(I)];
        if (u.isOpen()) {
            // 12 integers a line.
            std::vector<int> all{label, mat};
            for (int I = 0; I < c.NNODE; ++I) all.push_back(nodes[static_cast<size_t>(I)]);
            for (size_t a = 0; a < all.size(); a += 12) {
                auto l = u.line();
                for (size_t b = a; b < std::min(all.size(), a + 12); ++b) l << I(8, all[b]);
            }
        }
    }

    // Nodes, until the record of the last node.
    m.coord.assign(static_cast<size_t>(c.NPOIN), {0.0, 0.0});
    m.nlabel.assign(static_cast<size_t>(c.NPOIN), 0);
    for (int n = 0; n != c.NPOIN;) {
        io::ListRecord r(in, SECTION);
        long ln = 0, ll = 0;
        n = readInt(in, r, ln);
        const int label = readInt(in, r, ll);
        const double x = readReal(in, r, "NODE RECORD", "X"), y = readReal(in, r, "NODE RECORD", "Y");
        checkRange("NODE", n, c.NPOIN, "NODE RECORD", ln, "NODE NUMBER");
        m.coord[static_cast<size_t>(n - 1)] = {x, y};
        m.nlabel[static_cast<size_t>(n - 1)] = label;
    }
    if (u.isOpen()) {
        empty(u, 2);
        u.line() << "   NODAL POINT COORDINATES";
        u.line() << "     NODE" << X{10} << "X" << X{12} << "Y";
        for (int n = 1; n <= c.NPOIN; ++n)
            u.line() << X{1} << I(8, m.nlabel[static_cast<size_t>(n - 1)]) << F{13, 4, m.x(n)} << F{13, 4, m.y(n)};
    }

    // Restraints.
    if (u.isOpen()) {
        empty(u, 2);
        u.line() << " RESTRAINED NODES";
        u.line() << "    NODF" << X{1} << " CODF " << X{6} << "FIXED VALUES";
    }
    m.fxnod.assign(static_cast<size_t>(c.NVFIX), 0);
    m.fxcod.assign(static_cast<size_t>(c.NVFIX), {});
    m.fxval.assign(static_cast<size_t>(c.NVFIX), Vec6{});
    for (int k = 0; k < c.NVFIX; ++k) {
        const std::string record = recordName("RESTRAINT", k + 1);
        io::ListRecord r(in, SECTION);
        long ln = 0;
        const int n = readInt(in, r, ln);
        checkRange("RESTRAINED NODE", n, c.NPOIN, record, ln, "NODE NUMBER");
        for (int& cd : m.fxcod[static_cast<size_t>(k)]) r >> cd;
        readValues(in, r, m.fxval[static_cast<size_t>(k)], record);
        m.fxnod[static_cast<size_t>(k)] = n;
        if (u.isOpen()) {
            auto l = u.line();
            l << X{1} << I(7, m.nlabel[static_cast<size_t>(n - 1)]) << X{2};
            for (int cd : m.fxcod[static_cast<size_t>(k)]) l << I(1, cd);
            for (double v : m.fxval[static_cast<size_t>(k)]) l << E{13, 5, v};
        }
    }

    // Materials.
    if (u.isOpen()) {
        empty(u, 2);
        u.line() << "  MATERIAL PROPERTIES";
        u.line() << "  NUMBER" << X{7} << "YOUNG MODULUS POISSON RATIO" << "   THICKNESS   ";
    }
    m.mprop.assign(static_cast<size_t>(c.NMATS), {0.0, 0.0, 0.0});
    for (int k = 0; k < c.NMATS; ++k) {
        const std::string record = recordName("MATERIAL", k + 1);
        io::ListRecord r(in, SECTION);
        long lm = 0;
        const int mat = readInt(in, r, lm);
        std::array<double, 3> p{};
        p[0] = readReal(in, r, record, "YOUNG'S MODULUS");
        p[1] = readReal(in, r, record, "POISSON'S RATIO");
        p[2] = readReal(in, r, record, "THICKNESS");
        checkRange("MATERIAL", mat, c.NMATS, record, lm, "MATERIAL NUMBER");
        // Held as the input's flexible-cap record is: a plate without stiffness, or with a Poisson's
        // ratio at which its rigidities E / (1 - nu^2) and E / (1 + nu) run infinite or turn negative,
        // is no plate.
        if (!(p[0] > 0.0))
            refuse(ST_BADVALUE,
                   "MATERIAL " + std::to_string(mat) + " OF THE SLAB HAS A YOUNG'S MODULUS OF " + text(p[0]) +
                       ": IT MUST BE ABOVE 0",
                   record, in.lineNumber(), "YOUNG'S MODULUS");
        if (!(p[1] > -1.0 && p[1] < 0.5))
            refuse(ST_BADVALUE,
                   "MATERIAL " + std::to_string(mat) + " OF THE SLAB HAS A POISSON'S RATIO OF " + text(p[1]) +
                       "; ALLOWED: ABOVE -1 AND BELOW 0.5 (0.2 FOR CONCRETE)",
                   record, in.lineNumber(), "POISSON'S RATIO");
        if (!(p[2] > 0.0))
            refuse(ST_BADVALUE,
                   "MATERIAL " + std::to_string(mat) + " OF THE SLAB HAS A THICKNESS OF" + io::fmtE(13, 5, p[2]) +
                       ": IT MUST BE ABOVE 0",
                   record, in.lineNumber(), "THICKNESS");
        m.mprop[static_cast<size_t>(mat - 1)] = p;
        if (u.isOpen()) u.line() << X{1} << I(5, mat) << X{7} << E{14, 6, p[0]} << E{14, 6, p[1]} << E{14, 6, p[2]};
    }

    std::vector<long> nodalLines;
    readNumbered(in, c.NNLOD, m.nlod, c.NPOIN, "NODE", "NODAL LOAD", u, " NODAL LOADS", "    NODE,", &nodalLines);
    addVerticalLoads(m, m.nlod.value, nodalLines);
    if (u.isOpen()) echoNumbered(u, m.nlod, m.nlabel);
    readNumbered(in, c.NNSTI, m.nsti, c.NPOIN, "NODE", "NODAL STIFFNESS", u, " NODAL STIFFNESSES", "    NODE,");
    if (u.isOpen()) echoNumbered(u, m.nsti, m.nlabel);
    readNumbered(in, c.NDLOD, m.dlod, c.NELEM, "ELEMENT", "DISTRIBUTED LOAD", u, " DISTRIBUTED LOADS", "  ELEMENT");
    if (u.isOpen()) echoNumbered(u, m.dlod, m.elabel);
    readNumbered(in, c.NDSTI, m.dsti, c.NELEM, "ELEMENT", "DISTRIBUTED STIFFNESS", u, " DISTRIBUTED STIFFNESSES",
                 "  ELEMENT");
    if (u.isOpen()) echoNumbered(u, m.dsti, m.elabel);
    std::vector<long> lines;
    readPoints(in, c.NCLOD, m.clod, true, "CONCENTRATED LOAD", lines);
    // The vertical loads of the model are the user's: the cap's load is the case's own.
    const int capRecords = capLoad != nullptr ? putCapLoad(m, *capLoad, lines, at[NCLOD]) : 0;
    const long firstLoadLine = lines.empty() ? 0 : lines[0];
    const auto cap = static_cast<long>(std::max(capRecords, 0));
    addVerticalLoads(m, std::vector<Vec6>(m.clod.value.begin() + cap, m.clod.value.end()),
                     std::vector<long>(lines.begin() + cap, lines.end()));
    echoPoints(u, m.clod, c.NCLOD, " CONCENTRATED LOADS", true);
    locate(m, m.clod, "CONCENTRATED LOAD", "CONCENTRATED LOAD", lines);
    readPoints(in, c.NCSTI, m.csti, true, "CONCENTRATED STIFFNESS", lines);
    echoPoints(u, m.csti, c.NCSTI, " CONCENTRATED STIFFNESSES", true);
    locate(m, m.csti, "CONCENTRATED STIFFNESS", "CONCENTRATED STIFFNESS", lines);
    readEdges(in, c.NELOD, m.elod, c.NELEM, "EDGE LOAD");
    echoEdges(u, m.elod, " EDGE LOADS");
    readEdges(in, c.NESTI, m.esti, c.NELEM, "EDGE STIFFNESS");
    echoEdges(u, m.esti, " EDGE STIFFNESS");
    readPoints(in, c.NCTSTI, m.piles, false, "PILE POINT", lines);
    const std::vector<std::array<double, 2>> pilePoints = m.piles.point;
    echoPoints(u, m.piles, c.NCTSTI, " CONCENTRATED TOTAL STIFFNESSES", false);
    locate(m, m.piles, "PILE POINT", "PILE POINT", lines);
    checkNothingAfter(in, at[NNLOD], at[NCTSTI]);
    if (capRecords < 0) noCapLoad(m, *capLoad, firstLoadLine, at[NCLOD]);
    if (piles != nullptr && c.KPILE > 0) checkPileHeads(m, *piles, pileCount, pilePoints, lines, at[NCTSTI]);

    std::vector<std::pair<int, int>> found;
    if (CHECK2(m, &u, &found) > 0) {
        std::string what = "THE SLAB MODEL FAILED ITS CHECKS (SEE THE DIAGNOSES ON THE SLAB LISTING):";
        for (size_t k = 0; k < found.size(); ++k)
            what += (k ? "; ERROR " : " ERROR ") + std::to_string(found[k].first) + ", " +
                    check2Text(found[k].first, found[k].second);
        disaster(in, u, what);
    }
}

}  // namespace kaldo::slab
