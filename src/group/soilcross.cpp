// The share of a cap increment that carries no pile head through the moving soil (see soilcross.h).
#include "group/soilcross.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "group/group.h"
#include "model/input.h"
#include "model/modelinput.h"
#include "model/piles.h"
#include "model/runblocks.h"
#include "model/vectors.h"
#include "pile/pile.h"
#include "services/linalg.h"

namespace kaldo::group {
namespace {

// A head may land on the other side of the soil at most this share of where it stood.
constexpr double OTHER_SIDE_SHARE = 0.25;

// An increment swings back on the last one when the two are opposed within 25 degrees (cosine below
// -0.9) and the new one is more than half the last one's size.
constexpr double SWING_COSINE = -0.9;
constexpr double SWING_RATIO = 0.5;

// The sideways movement (local y, z) of pile p's head for the cap displacement u.
std::array<double, 2> headSideways(int p, std::span<const double> u) {
    if (u.size() == 3) {
        const Mat3 A = planePileMatrix(p);
        return {A[3] * u[0] + A[4] * u[1] + A[5] * u[2], 0.0};
    }
    Mat6 TF{}, TD{}, TL{}, TG{};
    PILETRAN(p, TF, TD, TL, TG);
    Vec6 cap{}, head{}, local{};
    for (std::size_t i = 0; i < 6; ++i) cap[i] = u[i];
    MATV6(head, TD, cap, 1);
    MATV6(local, TG, head, 1);
    return {local[1], local[2]};
}

// The free-field movement at pile p's head along its local y and z, at the current load fraction.
std::array<double, 2> soilAtHead(int p) {
    NodeArray y{}, z{};
    SOILMOVP(p);
    SOILMOVX(p, y);
    SOILMOVY(p, z);
    return {y(1), z(1)};
}

}  // namespace

double soilAtPlaneHead(int p) { return SMOV.NSMOV > 0 ? soilAtHead(p)[0] : 0.0; }

double shareNotCrossingTheSoil(std::span<const double> u, std::span<const double> du) {
    if (SMOV.NSMOV <= 0) return 1.0;
    std::array<double, 6> after{};
    for (std::size_t i = 0; i < u.size(); ++i) after[i] = u[i] + du[i];
    const std::span<const double> to(after.data(), u.size());
    double share = 1.0;
    for (int p = 1; p <= PILE.NPILES; ++p) {
        const std::array<double, 2> s = soilAtHead(p);
        const std::array<double, 2> a = headSideways(p, u), b = headSideways(p, to);
        const double d0y = a[0] - s[0], d0z = a[1] - s[1];
        const double size = std::hypot(d0y, d0z);
        if (!(size > RUNCONST.YMIN)) continue;
        // The relative movement along where it stood, before (size) and after the whole increment.
        const double along = ((b[0] - s[0]) * d0y + (b[1] - s[1]) * d0z) / size;
        if (!(along < -OTHER_SIDE_SHARE * size)) continue;
        share = std::min(share, (1.0 + OTHER_SIDE_SHARE) * size / (size - along));
    }
    return share;
}

double shareNotSwingingBack(std::span<const double> last, std::span<const double> du) {
    if (SMOV.NSMOV <= 0) return 1.0;
    // The sideways movements of every head by each increment (headSideways is linear in the cap's
    // displacement), their products summed over the piles.
    double lastSize = 0.0, newSize = 0.0, along = 0.0;
    for (int p = 1; p <= PILE.NPILES; ++p) {
        const std::array<double, 2> a = headSideways(p, last), b = headSideways(p, du);
        lastSize += a[0] * a[0] + a[1] * a[1];
        newSize += b[0] * b[0] + b[1] * b[1];
        along += a[0] * b[0] + a[1] * b[1];
    }
    if (!(lastSize > 0.0) || !(newSize > 0.0)) return 1.0;
    const double ratio = std::sqrt(newSize / lastSize);
    if (!(along < SWING_COSINE * std::sqrt(lastSize * newSize)) || !(ratio > SWING_RATIO)) return 1.0;
    return 1.0 / (1.0 + ratio);
}

}  // namespace kaldo::group
