// The passage of a peak of the piles' axial response in the load stepping, shared by the three-dimensional
// and the plane solutions (V: the cap displacement, Vec6 or a 3-vector). When the steps give up (the
// halved step below its minimum) with piles at a peak of their axial curves whose load comes back further
// on, the failed level is tried once more from beyond the dip (group/peakpass.cpp), its step restored; a
// level reached so records the peak passed, and the steps go on from there.
#pragma once

#include <cstddef>
#include <vector>

#include "group/group.h"
#include "model/piles.h"

namespace kaldo::group {

// A solution passes at most this many peaks of its piles' axial response.
inline constexpr int MAX_PEAK_PASSES = 8;
// A converged state whose group resistance stood higher before it on its step by more than this share
// came down a fall.
inline constexpr double FALL_SHARE = 1e-4;
// The group's response is followed at most this many last steps ahead (as a single pile's dip).
inline constexpr double GROUP_REACH = 1e4;

template <class V>
class PeakStepping {
public:
    explicit PeakStepping(double firstStep) : stepBeforeCuts_(firstStep) {}

    bool jumping() const { return jumping_; }
    // The last level tried was tried from beyond the dip, and failed there: the steps gave up after it,
    // and the last converged state is the solution's, short of its load.
    bool passageFailed() const { return passageFailed_; }

    // A step that starts: from beyond the dip when the level is tried so, or back on the rise of the
    // group's response when the level's state lay on its fall (u and the step's total dU moved there).
    template <class Log>
    void startStep(V& u, V& dU, const V& ustart, Log log) const {
        if (!jumping_) return;
        u = start_;
        for (std::size_t i = 0; i < u.size(); ++i) dU[i] = u[i] - ustart[i];
        if (!backOnRise_) log();
    }
    // A level converged: the displacement of the level before it (ustart, before it moves on) and its
    // level tlast. A level reached from beyond the dip records the peak passed.
    void converged(const V& ustart, double tlast) {
        if (jumping_ && !backOnRise_) {
            passed_.push_back({pending_, tlast});
            stopped_ = false;
        }
        jumping_ = false;
        backOnRise_ = false;
        uprev_ = ustart;
    }
    // A level converged at u from ustart: whether the group's axial resistance along the step stood
    // higher before u than at u, so that the step went over the group's peak and came down its fall to
    // the load. A state where the group's resistance falls as it settles is not the load's answer when
    // the rise before the peak reaches the load: the level is tried again from there, once.
    template <class Axial>
    bool cameDownAFall(const V& ustart, const V& u, Axial axial) {
        if (backOnRise_) return false;
        std::vector<double> w0, w1;
        for (int p = 1; p <= PILE.NPILES; ++p) {
            w0.push_back(axial(p, ustart));
            w1.push_back(axial(p, u));
        }
        const AxialPath path = axialPath(w0, w1);
        if (!path.known || !somePileFallsOnPath(path)) return false;
        const double s = path.riseBeforeFall(FALL_SHARE);
        if (!(s > 0.0)) return false;
        start_ = ustart;
        for (std::size_t i = 0; i < u.size(); ++i) start_[i] = ustart[i] + s * (u[i] - ustart[i]);
        jumping_ = true;
        backOnRise_ = true;
        return true;
    }
    // A level failed: whether it was tried from beyond the dip (such a try is not repeated), with the step
    // in force kept when the failure follows a converged level.
    bool failed(bool afterConverged, double dtcur) {
        if (afterConverged) stepBeforeCuts_ = dtcur;
        const bool was = jumping_ && !backOnRise_;
        passageFailed_ = was;
        jumping_ = false;
        backOnRise_ = false;
        return was;
    }
    // The steps give up below the smallest step after the level `level` failed: the piles at a peak where
    // the cap at ustart (level tlast) meets them on its last step, axial(p, u) giving pile p's axial head
    // movement. True when the level is to be tried from beyond the dip: tcur and dtcur are set for it.
    template <class Axial>
    bool tryPassing(const V& ustart, double tlast, double level, double& tcur, double& dtcur, Axial axial) {
        if (!(tlast > 0.0)) return false;
        V ahead = ustart;
        for (std::size_t i = 0; i < ahead.size(); ++i) ahead[i] = 2.0 * ustart[i] - uprev_[i];
        std::vector<double> w0, w1;
        for (int p = 1; p <= PILE.NPILES; ++p) {
            w0.push_back(axial(p, ustart));
            w1.push_back(axial(p, ahead));
        }
        pending_ = pilesAtPeaks(w0, w1);
        // The group's own response along the last step: where piles on different curves peak at different
        // movements, the group dips and comes back to the level at a movement that no single pile's curve
        // tells. The level is tried from where the group's resistance comes back to it.
        const AxialPath path = axialPath(w0, w1);
        const double group = path.known ? path.regainAfterDip(path.at(0.0) * level / tlast,
                                                              std::min(path.reach(), GROUP_REACH))
                                        : -1.0;
        if (group > 0.0) {
            if (!pending_.any()) pending_ = pilesFallingOnPath(path, group);
            pending_.scale = group;
        }
        // No state along the path carries the level: the steps stopped at the group's own peak (whether or
        // not some piles stand at peaks of their own curves there).
        groupStop_ = group > 0.0 ? PeakPassage{} : groupAtPeak(path, tlast, level, std::min(path.reach(), GROUP_REACH));
        stopped_ = pending_.any() || groupStop_.any();
        if (!stopped_ || !(pending_.scale > 0.0) || passes_ >= MAX_PEAK_PASSES) return false;
        ++passes_;
        jumping_ = true;
        start_ = ustart;
        for (std::size_t i = 0; i < ahead.size(); ++i) start_[i] = ustart[i] + pending_.scale * (ustart[i] - uprev_[i]);
        tcur = level;
        dtcur = stepBeforeCuts_;
        return true;
    }
    // The peaks passed, and the one the steps stopped at, after the case's status line: of a solution
    // without results (the peaks its steps passed), or of the reported state u, whose piles past a peak
    // are named also when a step passed it whole (without the load level at which it did).
    void report() const { reportPeaks(passed_, stopped_ ? &pending_ : nullptr, nullptr, stopped_ ? &groupStop_ : nullptr); }
    template <class Axial>
    void reportAt(const V& u, Axial axial) const {
        std::vector<double> w;
        for (int p = 1; p <= PILE.NPILES; ++p) w.push_back(axial(p, u));
        const PeakPassage softening = pilesPastPeaks(w, true);
        if (!passed_.empty()) {
            reportPeaks(passed_, stopped_ ? &pending_ : nullptr, &softening, stopped_ ? &groupStop_ : nullptr);
            return;
        }
        const PeakPassage past = pilesPastPeaks(w, false);
        std::vector<PassedPeak> passed;
        if (past.any()) passed.push_back({past, -1.0});
        reportPeaks(passed, stopped_ ? &pending_ : nullptr, &softening, stopped_ ? &groupStop_ : nullptr);
    }

private:
    V uprev_{};
    double stepBeforeCuts_;
    bool jumping_ = false;
    // The level is tried again from the rise of the group's response, not from beyond a dip.
    bool backOnRise_ = false;
    bool passageFailed_ = false;
    V start_{};
    int passes_ = 0;
    PeakPassage pending_;
    // The group's own peak where the steps stopped (empty when they did not stop at it).
    PeakPassage groupStop_;
    bool stopped_ = false;
    std::vector<PassedPeak> passed_;
};

}  // namespace kaldo::group
