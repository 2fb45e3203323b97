// The slab program's driver: the model is read and checked, then the load is applied in steps of a
// pseudo-time from TINI to TEND, each step solved by equilibrium iterations with the tangent stiffness
// of the slab on its piles; a step that does not converge is cut in half down to DTMIN.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "flexcap/slab.h"
#include "io/format.h"
#include "model/modelinput.h"
#include "model/runblocks.h"
#include "services/host.h"
#include "services/status.h"

namespace kaldo::slab {

namespace {

using io::E;
using io::F;
using io::I;

int statusOf(io::InputError::Kind kind) {
    switch (kind) {
        case io::InputError::Malformed: return ST_MALFORMED;
        case io::InputError::RealForInteger: return ST_REALFORINT;
        case io::InputError::EarlyEnd: return ST_EARLYEND;
        case io::InputError::Capacity: return ST_CAPACITY;
        case io::InputError::Index: return ST_INDEX;
        case io::InputError::BadValue: return ST_BADVALUE;
    }
    return ST_MALFORMED;
}

void nodeRows(io::Unit& t, const char* title, const std::vector<double>& v, const std::vector<double>* plus, int npoin) {
    t.line() << title;
    for (int n = 1; n <= npoin; ++n) {
        auto l = t.line();
        l << I(5, n);
        for (int f = 0; f < 6; ++f) {
            const size_t k = static_cast<size_t>(6 * (n - 1) + f);
            l << E{13, 5, plus ? v[k] + (*plus)[k] : v[k]};
        }
    }
}

// Whether the increment v moved every pile head by less than its piles resolve (PileLink::Resolution):
// the head forces that the next iteration would balance then differ from the last ones by no more than
// the piles' own closure error. The translations and the turns are measured as vectors, the same in the
// slab's axes and the group's. False when a pile follows its movement exactly (resolution 0) or there
// are no piles.
bool withinPileResolution(const Model& m, const std::vector<double>& v, PileLink& piles) {
    if (m.c.KPILE <= 0 || m.c.NCTSTI < 1) return false;
    for (int p = 1; p <= m.c.NCTSTI; ++p) {
        const PileLink::Resolution r = piles.resolution(p);
        if (!(r.move > 0.0) || !(r.turn > 0.0)) return false;
        const Vec6 s = movementAtPile(m, p, v);
        const double move = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        const double turn = std::sqrt(s[3] * s[3] + s[4] * s[4] + s[5] * s[5]);
        if (!(move <= r.move) || !(turn <= r.turn)) return false;
    }
    return true;
}

// The displacements of every pile head (the group's axes) for the nodal vector v.
std::vector<Vec6> headsOf(const Model& m, const std::vector<double>& v) {
    std::vector<Vec6> heads;
    for (int p = 1; p <= m.c.NCTSTI; ++p) heads.push_back(slabToHead(movementAtPile(m, p, v)));
    return heads;
}

// The increment dsdis from the state utotal, shortened by the share its piles take of it
// (PileLink::shareOfIncrement): in moving soil the plate carries its pile heads across the soil as a
// rigid cap does, and Newton's increment would swing them about the state where they ride with it. last
// is the increment the iteration took last (0 at an attempt's first iteration).
void holdToTheNearSideOfTheSoil(const Model& m, const std::vector<double>& utotal, std::vector<double>& dsdis,
                                const std::vector<double>& last, PileLink& piles) {
    if (m.c.KPILE <= 0 || m.c.NCTSTI < 1) return;
    const double share = piles.shareOfIncrement(headsOf(m, utotal), headsOf(m, dsdis), headsOf(m, last));
    if (!(share < 1.0)) return;
    for (double& d : dsdis) d *= share;
}

// The balance of a state of the slab: the resultant of a nodal vector in the plate's six rigid-body
// movements over the freedoms that are not prescribed (a prescribed freedom's reaction balances what
// reaches it), forces and moments taken together with the moments over the plate's lever arm (its
// farthest node from the plan origin), as the rigid cap measures its loads. The plate's own internal
// forces do no work in a rigid-body movement, so the resultant of the residual of a state is what its
// pile and spring forces miss of the load.
class Balance {
public:
    explicit Balance(const Model& m) : m_(m), free_(static_cast<size_t>(6 * m.c.NPOIN), 1) {
        for (size_t r = 0; r < m.fxnod.size(); ++r)
            for (size_t f = 0; f < 6; ++f)
                if (m.fxcod[r][f] == 1) free_[static_cast<size_t>(6 * (m.fxnod[r] - 1)) + f] = 0;
        for (int n = 1; n <= m.c.NPOIN; ++n) lever_ = std::max(lever_, std::hypot(m.x(n), m.y(n)));
    }
    double size(const std::vector<double>& v) const {
        Vec6 r{};
        for (int n = 1; n <= m_.c.NPOIN; ++n)
            for (int f = 0; f < 6; ++f) {
                const size_t k = static_cast<size_t>(6 * (n - 1) + f);
                if (!free_[k] || v[k] == 0.0) continue;
                for (int mv = 0; mv < 6; ++mv) r[static_cast<size_t>(mv)] += rigidMovement(mv, f, m_.x(n), m_.y(n)) * v[k];
            }
        const double forces = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
        const double moments = r[3] * r[3] + r[4] * r[4] + r[5] * r[5];
        return std::sqrt(forces + (lever_ > 0.0 ? moments / (lever_ * lever_) : 0.0));
    }

private:
    const Model& m_;
    std::vector<char> free_;
    double lever_ = 0.0;
};

// The stepping of a model that has been read and checked.
void step(Model& m, Files& files, PileLink& piles, const BalanceRule& balanced, Outcome& out) {
    Control& c = m.c;
    const Gauss g = SLBGAUSS(c.NGAUS);
    const size_t ntot = static_cast<size_t>(6 * c.NPOIN);
    std::vector<double> asdis(ntot, 0.0), tsdis(ntot, 0.0), dsdis(ntot, 0.0), force(ntot, 0.0), utotal(ntot, 0.0),
        reactions(ntot, 0.0), lastStep(ntot, 0.0);
    ElementStore store;
    store.size(m);
    const Balance balance(m);
    // The loads alone, for the size of the load of a step.
    ElementStore loadStore;
    loadStore.nevab = c.NEVAB;
    std::vector<double> loads(ntot, 0.0);
    auto loadSize = [&]() {
        loadStore.rhs.assign(static_cast<size_t>(c.NELEM) * static_cast<size_t>(c.NEVAB), 0.0);
        SLBLOADV(m, g, loadStore);
        std::fill(loads.begin(), loads.end(), 0.0);
        SLBASSMV(m, loadStore, loads);
        return balance.size(loads);
    };
    // The piles past the ends of their head curves at the displacement u.
    auto pastTheirCurves = [&](const std::vector<double>& u) {
        std::vector<FailedPile> failed;
        if (c.KPILE <= 0) return failed;
        for (int p = 1; p <= c.NCTSTI; ++p)
            if (const char* end = piles.pastItsCurves(p, slabToHead(movementAtPile(m, p, u)))) failed.push_back({p, end});
        return failed;
    };

    c.DTCUR = c.DT;
    c.TCUR = c.TINI + c.DT;
    c.KSTEP = 1;
    c.TOLSL = TOLSLAB;
    out.lastTime = c.TINI;
    bool stopped = false;
    while (!(c.TCUR > c.TEND)) {
        for (io::Unit* u : {&files.convergence, &files.trace}) {
            u->blankLines(1);
            u->line() << "STEP " << I(5, c.KSTEP) << "   TCUR   =" << F{10, 4, c.TCUR} << "  DT = " << F{10, 4, c.DTCUR};
        }
        // Soil movement along the piles grows with the load, as in the rigid-cap solution.
        SMOV.SMFACT = (c.TEND - c.TINI) == 0.0 ? 1.0 : (c.TCUR - c.TINI) / (c.TEND - c.TINI);
        c.ITER = 0;
        std::fill(tsdis.begin(), tsdis.end(), 0.0);
        std::fill(lastStep.begin(), lastStep.end(), 0.0);
        bool converged = false;
        bool lostHold = false;     // the attempt met a zero pivot at a trial state
        double missedShare = 0.0;  // the share of the load a settled state's forces missed
        WeakPivot weakest;         // the weakest pivot the attempt's solves kept
        // The increments have settled: the state they reach stands once its forces balance the load.
        bool settled = false;
        double lastD = 0.0, lastR = 0.0;  // the norms of the last iteration's increment
        for (;;) {
            // The host may ask to stop at any iteration, as it may the group's.
            if (stopRequested()) throw SlabStop(ST_STOPPED, "THE HOST ASKED TO STOP AT STEP " + std::to_string(c.KSTEP));
            std::fill(store.rhs.begin(), store.rhs.end(), 0.0);
            std::fill(dsdis.begin(), dsdis.end(), 0.0);
            for (size_t k = 0; k < ntot; ++k) utotal[k] = asdis[k] + tsdis[k];
            SLBELSTF(m, g, utotal, store, piles, &files);
            files.trace.free() << "ITER = " << c.ITER << c.KSTEP;
            SLBLOADV(m, g, store);
            std::fill(force.begin(), force.end(), 0.0);
            SLBASSMV(m, store, force);
            if (settled) {
                // The residual of the settled state: its resultant is what the pile and spring forces
                // miss of the load (the plate's own forces balance among themselves).
                const double load = loadSize();
                const double missed = balance.size(force);
                if (balanced(missed, load, c.TOLSL)) {
                    converged = true;
                    break;
                }
                missedShare = load > 0.0 ? missed / load : 0.0;
                for (io::Unit* u : {&files.convergence, &files.trace})
                    u->line() << "      " << io::X{5} << " THE PILE FORCES MISS THE LOAD BY "
                              << io::fmtSignificant(100.0 * missedShare, 3, true) << " % OF IT: NOT CONVERGED";
                settled = false;
                if (c.ITER > c.MAXITER) break;
            }
            double rhs = 0.0, rrhs = 0.0;
            SLBNORM6(force, rhs, rrhs, static_cast<int>(ntot));
            try {
                WeakPivot w;
                out.front = std::max(out.front, SLBFRONT(m, store, utotal, dsdis, reactions, nullptr, &w));
                if (w.share < weakest.share) weakest = w;
            } catch (const ZeroPivot& z) {
                // At rest (no step has converged, the first iteration of an attempt) the tangent is that of
                // the model itself: a zero pivot there is the model's (a plate free to move, or one so much
                // stiffer than its supports that round-off takes them). Elsewhere the piles have lost their
                // hold at a trial state (past the ends of their curves, or on their flat ends, where they
                // resist no further movement): the attempt fails and the step is cut, as the rigid cap's is
                // at a singular stiffness. So too when the supports still hold the plate in every rigid-body
                // movement by a thread: a stiff plate on pinned piles past their capacity keeps some
                // stiffness in each movement but not enough to resolve, and its pivot is no fault of the
                // plate's modulus, which the first iteration at rest passed.
                if (out.steps == 0 && c.ITER == 0) throw;
                lostHold = true;
                for (io::Unit* u : {&files.convergence, &files.trace})
                    u->line() << "      " << io::X{5} << " " << z.what();
                break;
            }
            holdToTheNearSideOfTheSoil(m, utotal, dsdis, lastStep, piles);
            lastStep = dsdis;
            ++out.iterations;
            if (files.trace.isOpen()) {
                nodeRows(files.trace, "DSDIS", dsdis, nullptr, c.NPOIN);
                for (size_t k = 0; k < ntot; ++k) tsdis[k] += dsdis[k];
                nodeRows(files.trace, "TSDIS", tsdis, nullptr, c.NPOIN);
                nodeRows(files.trace, "ASDIS + TSDIS", asdis, &tsdis, c.NPOIN);
            } else {
                for (size_t k = 0; k < ntot; ++k) tsdis[k] += dsdis[k];
            }
            double D = 0, R = 0, U = 0, RU = 0;
            SLBNORM6(dsdis, D, R, static_cast<int>(ntot));
            SLBNORM6(tsdis, U, RU, static_cast<int>(ntot));
            ++c.ITER;
            const double err1 = U != 0.0 ? D / U : D;
            const double err2 = RU != 0.0 ? R / RU : R;
            for (io::Unit* u : {&files.convergence, &files.trace}) {
                u->line() << "ITER =" << I(5, c.ITER) << " ERR1 =" << E{11, 4, err1} << " D = " << E{11, 4, D} << " U ="
                          << E{11, 4, U} << " RHS = " << E{11, 4, rhs};
                u->line() << "      " << io::X{5} << " ERR2 =" << E{11, 4, err2} << " R = " << E{11, 4, R} << " RU="
                          << E{11, 4, RU} << " RRHS= " << E{11, 4, rrhs};
            }
            // The first iteration of an attempt is never accepted.
            if (c.ITER == 1) {
                lastD = D;
                lastR = R;
                continue;
            }
            const bool trans = c.TOLSL >= err1 || D <= FLOOR || U <= FLOOR || rhs <= FLOOR;
            const bool rot = c.TOLSL >= err2 || R <= FLOOR || RU <= FLOOR || rrhs <= FLOOR;
            // The slab itself is linear: what an iteration still moves comes from the piles' forces. A
            // pile's forces are only as fine as its closure, so once the increments stop shrinking (at
            // least half the last one, in the translations or in the rotations) while moving no pile head
            // by what the piles resolve, the next ones chase the piles' closure error: a force that steps
            // by that error between two close head positions sends the iteration back and forth between
            // them for ever, and a cut step only shrinks U against the same increments. The step has then
            // converged as far as its piles allow.
            const bool stalled = (lastD > 0.0 && D >= 0.5 * lastD) || (lastR > 0.0 && R >= 0.5 * lastR);
            lastD = D;
            lastR = R;
            const bool resolved = !(trans && rot) && stalled && withinPileResolution(m, dsdis, piles);
            if (resolved)
                for (io::Unit* u : {&files.convergence, &files.trace})
                    u->line() << "      " << io::X{5} << " THE PILE HEADS MOVED LESS THAN THE PILES RESOLVE: CONVERGED";
            if ((trans && rot) || resolved) {
                // Without a rule of balance the settled state stands as it is; with one, it stands once
                // the next evaluation shows its forces balance the load.
                if (!balanced) {
                    converged = true;
                    break;
                }
                settled = true;
                continue;
            }
            if (c.ITER > c.MAXITER) break;
        }
        if (converged) {
            for (size_t k = 0; k < ntot; ++k) asdis[k] += tsdis[k];
            SLBDISPL(m, asdis, reactions, files.listing);
            SLBSTRES(m, store, asdis, files);
            out.lastTime = c.TCUR;
            ++out.steps;
            const double before = c.TCUR;
            c.TCUR += c.DTCUR;
            if (c.TCUR > c.TEND && before < c.TEND) c.TCUR = c.TEND;
            ++c.KSTEP;
            continue;
        }
        // An attempt that fails on a plate its supports hold only through pivots of a small share of their
        // stiffness fails for its stiffness ratio, not its load: its increments carry the round-off of a
        // plate far stiffer than its piles (a near-rigid plate of 1e16 psi on piles of some 1e5 lb/in),
        // and cutting the step only repeats it.
        if (!lostHold && weakest.share < 1e-11)
            throw SlabStop(ST_SINGULAR_STIFFNESS, "THE ITERATIONS OF STEP " + std::to_string(c.KSTEP) +
                                                      " DO NOT SETTLE, WITH PIVOTS OF " +
                                                      io::fmtSignificant(weakest.share, 3, true) +
                                                      " OF THEIR OWN STIFFNESS: " + tooStiffForItsSupports(weakest.ratio));
        // The attempt failed: the piles past the ends of their curves where it ended are those the load
        // could not be carried by.
        for (size_t k = 0; k < ntot; ++k) utotal[k] = asdis[k] + tsdis[k];
        out.failedPiles = pastTheirCurves(utotal);
        out.lostHold = lostHold;
        out.missedShare = missedShare;
        // Cut the step: half the increment after the last converged time.
        c.DTCUR /= 2.0;
        if (c.DTMIN > c.DTCUR) {
            files.convergence.line() << "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED";
            stopped = true;
            break;
        }
        c.TCUR -= c.DTCUR;
    }
    out.reachedEnd = !stopped;
    // The share of the load by which the loads grow with the time (SLBLOADV).
    out.level = c.TEND - c.TINI == 0.0 ? 1.0 : (out.lastTime - c.TINI) / (c.TEND - c.TINI);
    if (c.KSTEP > 1) SLBPILEF(m, asdis, piles, files);
}

}  // namespace

Outcome runSlab(io::LineSource& in, Files& files, PileLink& piles, const BalanceRule& balanced, const CapLoad* capLoad) {
    Outcome out;
    Model m;
    try {
        try {
            readSlab(in, m, files, piles.count(), &piles, capLoad);
            out.materials = m.mprop;
            out.loadDown = m.loadDown;
            out.loadLine = m.loadLine;
            step(m, files, piles, balanced, out);
        } catch (const io::InputError& e) {
            throw SlabStop(statusOf(e.kind), e.what());
        }
    } catch (const SlabStop& s) {
        out.status = s.status;
        out.message = s.what();
        if (files.listing.isOpen()) {
            for (const std::string& l : s.listing) files.listing.line() << l;
            files.listing.blankLines(1);
            files.listing.line() << " *** THE SLAB ANALYSIS STOPPED: " << out.message;
        }
        return out;
    }
    if (files.results.isOpen()) files.results.line() << "END_STEP_DATA";
    const std::string end = out.reachedEnd
                                ? "THE SLAB ANALYSIS REACHED ITS END TIME " + io::fmtF(10, 4, m.c.TEND)
                                : "THE SLAB ANALYSIS STOPPED SHORT: A STEP CUT BELOW THE MINIMUM INCREMENT AT TIME " +
                                      io::fmtF(10, 4, m.c.TCUR) + "; LAST CONVERGED TIME " + io::fmtF(10, 4, out.lastTime);
    for (io::Unit* u : {&files.listing, &files.convergence}) {
        if (!u->isOpen()) continue;
        u->blankLines(1);
        u->line() << " " << end;
    }
    return out;
}

SlabPaths slabPaths(const std::string& inputPath) {
    const std::filesystem::path p(inputPath);
    // An input file that carries one of these extensions itself keeps it, and the slab files add theirs.
    bool ours = false;
    for (const char* ext : {".slab", ".slabkw", ".slablst", ".slabres", ".slabcnv", ".slabtrc"})
        if (p.extension() == ext) ours = true;
    auto with = [&](const char* ext) {
        return ours ? p.string() + ext : std::filesystem::path(p).replace_extension(ext).string();
    };
    return {with(".slab"), with(".slabkw"), with(".slablst"), with(".slabres"), with(".slabcnv"), with(".slabtrc")};
}

}  // namespace kaldo::slab

namespace kaldo {

std::vector<std::pair<std::string, std::string>> flexCapFiles(const std::string& inputPath) {
    const slab::SlabPaths p = slab::slabPaths(inputPath);
    return {{p.model, "the plate model of the flexible cap"},
            {p.keyword, "the keyword model file of the flexible cap"},
            {p.listing, "the slab listing"},
            {p.results, "the slab result file"},
            {p.convergence, "the slab convergence file"},
            {p.trace, "the slab trace file"},
            {slab::SLABLIST, "the slab file list"}};
}

}  // namespace kaldo

namespace kaldo::slab {

namespace {

// The slab files of the run: the first slab analysis of a run opens them, and every analysis of the run
// writes to them in turn, under the heading of its load case or combination, until the end of the run
// closes them (endSlabFiles).
struct RunFiles {
    unsigned run = 0;
    int analyses = 0;  // the analyses that have written to them
    Files files;
};
RunFiles runFiles;

}  // namespace

void endSlabFiles() {
    for (io::Unit* u : {&runFiles.files.listing, &runFiles.files.results, &runFiles.files.convergence,
                        &runFiles.files.trace})
        u->close();
    runFiles.run = 0;
    runFiles.analyses = 0;
}

Outcome SLBMAIN(PileLink& piles, const BalanceRule& balanced, const CapLoad* capLoad,
                const std::vector<std::string>& heading) {
    Outcome out;
    std::vector<std::string> lines;
    {
        // Read as every file of the run is: a FIFO or a device is never waited for.
        io::Unit list(4);
        if (list.open(SLABLIST, io::Mode::Read)) {
            list.limitLines(LINELEN);
            std::string l;
            try {
                while (lines.size() < 5 && list.nextLine(l)) {
                    while (!l.empty() && l.back() == ' ') l.pop_back();
                    lines.push_back(l);
                }
            } catch (const io::LineTooLong&) {
                lines.clear();
            }
        }
    }
    if (lines.size() < 5) {
        out.status = ST_NAMES;
        out.message = "THE SLAB FILE LIST gslab.dat IS MISSING OR HAS FEWER THAN 5 LINES";
        return out;
    }
    // The plate model is opened first, so that a file the slab analysis writes is compared with it (and
    // with every other file of the run) before anything of it is emptied.
    io::Unit model(5);
    const bool modelOpen = model.open(lines[1], io::Mode::Read);
    const std::string modelWhy = model.openError();
    const bool modelShared = model.openRefusedShared();
    Files& files = runFiles.files;
    if (runFiles.run != RUNGENERATION.load()) {
        endSlabFiles();
        const std::string trace = std::filesystem::path(lines[2]).replace_extension(".slabtrc").string();
        const std::pair<io::Unit*, const std::string*> outputs[] = {{&files.listing, &lines[2]},
                                                                   {&files.results, &lines[3]},
                                                                   {&files.convergence, &lines[4]},
                                                                   {&files.trace, &trace}};
        for (const auto& [u, path] : outputs) {
            if (!u->open(*path, io::Mode::Write, io::Form::Text, true)) {
                out.status = ST_FILEOPEN;
                out.message = "THE SLAB FILE " + *path + " CANNOT BE OPENED: " + u->openError();
                endSlabFiles();
                return out;
            }
        }
        runFiles.run = RUNGENERATION.load();
    }
    for (io::Unit* u : {&files.listing, &files.convergence, &files.trace}) {
        if (runFiles.analyses > 0) u->blankLines(2);
        for (const std::string& l : heading) u->line() << " " << l;
        if (!heading.empty()) u->blankLines(1);
    }
    ++runFiles.analyses;
    if (!modelOpen) {
        // A plate model that is another file of the run is refused as such; a missing one is asked for.
        out.status = modelShared ? ST_FILEOPEN : ST_NOINPUT;
        out.message = modelShared ? "THE SLAB INPUT FILE " + lines[1] + " CANNOT BE OPENED: " + modelWhy
                             : "THE SLAB INPUT FILE " + lines[1] + " IS MISSING OR UNREADABLE (FLXCAP = 2 WRITES IT)";
        files.listing.line() << " *** THE SLAB ANALYSIS STOPPED: " << out.message;
        return out;
    }
    // The plate model's lines take the input file's bound: a file without line ends (a device, a stray
    // binary file) is refused at its first line, never read whole.
    model.limitLines(LINELEN);
    out = runSlab(model, files, piles, balanced, capLoad);
    return out;
}

}  // namespace kaldo::slab
