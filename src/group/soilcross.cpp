// The share of a cap increment that carries no pile head through the moving soil (see soilcross.h): the
// cap's displacements turned into the heads' sideways movements, judged as every head is (pile/pile.h).
#include "group/soilcross.h"

#include <algorithm>
#include <array>
#include <vector>

#include "group/group.h"
#include "model/modelinput.h"
#include "model/piles.h"
#include "model/vectors.h"
#include "pile/pile.h"
#include "services/linalg.h"

namespace kaldo::group {
namespace {

// The sideways movement (local y, z) of pile p's head for the cap displacement u.
Sideways capHeadSideways(int p, std::span<const double> u) {
    if (u.size() == 3) {
        const Mat3 A = planePileMatrix(p);
        return {A[3] * u[0] + A[4] * u[1] + A[5] * u[2], 0.0};
    }
    Mat6 TF{}, TD{}, TL{}, TG{};
    PILETRAN(p, TF, TD, TL, TG);
    Vec6 cap{}, head{};
    for (std::size_t i = 0; i < 6; ++i) cap[i] = u[i];
    MATV6(head, TD, cap, 1);
    return headSideways(p, head);
}

// The sideways movements of every head for the cap displacement u.
std::vector<Sideways> allHeadsSideways(std::span<const double> u) {
    std::vector<Sideways> s(static_cast<std::size_t>(std::max(PILE.NPILES, 0)));
    for (int p = 1; p <= PILE.NPILES; ++p) s[static_cast<std::size_t>(p - 1)] = capHeadSideways(p, u);
    return s;
}

}  // namespace

double soilAtPlaneHead(int p) { return soilAtHead(p)[0]; }

double shareNotCrossingTheSoil(std::span<const double> u, std::span<const double> du) {
    if (SMOV.NSMOV <= 0) return 1.0;
    std::array<double, 6> after{};
    for (std::size_t i = 0; i < u.size(); ++i) after[i] = u[i] + du[i];
    return headShareNotCrossingTheSoil(allHeadsSideways(u), allHeadsSideways(std::span<const double>(after.data(), u.size())));
}

double shareNotSwingingBack(std::span<const double> last, std::span<const double> du) {
    if (SMOV.NSMOV <= 0) return 1.0;
    // headSideways is linear in the cap's displacement: the heads' movements by each increment.
    return headShareNotSwingingBack(allHeadsSideways(last), allHeadsSideways(du));
}

}  // namespace kaldo::group
