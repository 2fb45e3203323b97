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

template <class V>
class PeakStepping {
public:
    explicit PeakStepping(double firstStep) : stepBeforeCuts_(firstStep) {}

    bool jumping() const { return jumping_; }

    // A step that starts: from beyond the dip when the level is tried so, the start being the last
    // converged displacement plus the scale times the last step (u and the step's total dU moved so).
    template <class Log>
    void startStep(V& u, V& dU, const V& ustart, Log log) const {
        if (!jumping_) return;
        for (std::size_t i = 0; i < u.size(); ++i) {
            u[i] = ustart[i] + scale_ * (ustart[i] - uprev_[i]);
            dU[i] = u[i] - ustart[i];
        }
        log();
    }
    // A level converged: the displacement of the level before it (ustart, before it moves on) and its
    // level tlast. A level reached from beyond the dip records the peak passed.
    void converged(const V& ustart, double tlast) {
        if (jumping_) {
            passed_.push_back({pending_, tlast});
            stopped_ = false;
        }
        jumping_ = false;
        uprev_ = ustart;
    }
    // A level failed: whether it was tried from beyond the dip (such a try is not repeated), with the step
    // in force kept when the failure follows a converged level.
    bool failed(bool afterConverged, double dtcur) {
        if (afterConverged) stepBeforeCuts_ = dtcur;
        const bool was = jumping_;
        jumping_ = false;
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
        stopped_ = pending_.any();
        if (!stopped_ || !(pending_.scale > 0.0) || passes_ >= MAX_PEAK_PASSES) return false;
        ++passes_;
        jumping_ = true;
        scale_ = pending_.scale;
        tcur = level;
        dtcur = stepBeforeCuts_;
        return true;
    }
    // The peaks passed, and the one the steps stopped at, after the case's status line: of a solution
    // without results (the peaks its steps passed), or of the reported state u, whose piles past a peak
    // are named also when a step passed it whole (without the load level at which it did).
    void report() const { reportPeaks(passed_, stopped_ ? &pending_ : nullptr); }
    template <class Axial>
    void reportAt(const V& u, Axial axial) const {
        if (!passed_.empty()) {
            report();
            return;
        }
        std::vector<double> w;
        for (int p = 1; p <= PILE.NPILES; ++p) w.push_back(axial(p, u));
        const PeakPassage past = pilesPastPeaks(w);
        std::vector<PassedPeak> passed;
        if (past.any()) passed.push_back({past, -1.0});
        reportPeaks(passed, stopped_ ? &pending_ : nullptr);
    }

private:
    V uprev_{};
    double stepBeforeCuts_;
    bool jumping_ = false;
    double scale_ = 0.0;
    int passes_ = 0;
    PeakPassage pending_;
    bool stopped_ = false;
    std::vector<PassedPeak> passed_;
};

}  // namespace kaldo::group
