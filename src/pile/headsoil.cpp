// How far one increment may carry pile heads across the moving soil (see pile.h), for a rigid cap and a
// plate alike.
#include <algorithm>
#include <cmath>

#include "model/input.h"
#include "model/modelinput.h"
#include "model/piles.h"
#include "model/runblocks.h"
#include "pile/pile.h"
#include "services/linalg.h"

namespace kaldo {
namespace {

// A head may land on the other side of the soil at most this share of where it stood.
constexpr double OTHER_SIDE_SHARE = 0.25;

// An increment swings back on the last one when the two are opposed within 25 degrees (cosine below
// -0.9) and the new one is more than half the last one's size.
constexpr double SWING_COSINE = -0.9;
constexpr double SWING_RATIO = 0.5;

}  // namespace

Sideways headSideways(int p, const Vec6& U) {
    Mat6 TF{}, TD{}, TL{}, TG{};
    PILETRAN(p, TF, TD, TL, TG);
    Vec6 local{};
    MATV6(local, TG, U, 1);
    return {local[1], local[2]};
}

Sideways soilAtHead(int p) {
    if (SMOV.NSMOV <= 0) return {0.0, 0.0};
    NodeArray y{}, z{};
    SOILMOVP(p);
    SOILMOVX(p, y);
    SOILMOVY(p, z);
    return {y(1), z(1)};
}

double headShareNotCrossingTheSoil(std::span<const Sideways> from, std::span<const Sideways> to) {
    if (SMOV.NSMOV <= 0) return 1.0;
    double share = 1.0;
    for (std::size_t i = 0; i < std::min(from.size(), to.size()); ++i) {
        const Sideways s = soilAtHead(static_cast<int>(i) + 1);
        const double d0y = from[i][0] - s[0], d0z = from[i][1] - s[1];
        const double size = std::hypot(d0y, d0z);
        if (!(size > RUNCONST.YMIN)) continue;
        // The relative movement along where it stood, before (size) and after the whole increment.
        const double along = ((to[i][0] - s[0]) * d0y + (to[i][1] - s[1]) * d0z) / size;
        if (!(along < -OTHER_SIDE_SHARE * size)) continue;
        share = std::min(share, (1.0 + OTHER_SIDE_SHARE) * size / (size - along));
    }
    return share;
}

double headShareNotSwingingBack(std::span<const Sideways> last, std::span<const Sideways> now) {
    if (SMOV.NSMOV <= 0) return 1.0;
    double lastSize = 0.0, newSize = 0.0, along = 0.0;
    for (std::size_t i = 0; i < std::min(last.size(), now.size()); ++i) {
        lastSize += last[i][0] * last[i][0] + last[i][1] * last[i][1];
        newSize += now[i][0] * now[i][0] + now[i][1] * now[i][1];
        along += last[i][0] * now[i][0] + last[i][1] * now[i][1];
    }
    if (!(lastSize > 0.0) || !(newSize > 0.0)) return 1.0;
    const double ratio = std::sqrt(newSize / lastSize);
    if (!(along < SWING_COSINE * std::sqrt(lastSize * newSize)) || !(ratio > SWING_RATIO)) return 1.0;
    return 1.0 / (1.0 + ratio);
}

}  // namespace kaldo
