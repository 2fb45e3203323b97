#include <algorithm>
#include <cmath>

#include "group/group.h"

namespace kaldo {

void symmetricTrialStiffness(std::span<double> K, int n) {
    // A term at most this share of its partner is no coupling but the round-off or difference error of
    // one (some 1e-16 of the linearised terms, 1e-11 of the differenced ones).
    constexpr double ONE_WAY = 1e-6;
    const auto N = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j) {
            const double a = K[i + N * j], b = K[j + N * i];
            const double small = std::min(std::fabs(a), std::fabs(b)), large = std::max(std::fabs(a), std::fabs(b));
            const double coupled = std::sqrt(std::fabs(K[i + N * i] * K[j + N * j]));
            const bool oneWay = small <= ONE_WAY * large && large > 0.5 * coupled;
            K[i + N * j] = K[j + N * i] = oneWay ? 0.0 : 0.5 * (a + b);
        }
}

}  // namespace kaldo
