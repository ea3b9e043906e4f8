#include "game/frame/UnitUpgradeSaveData.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

float UnitUpgradeSaveData::ValueAtLevel(int atLevel) const {
    return game::CompoundSteps(originalValue, addPercentage, atLevel > 1 ? atLevel - 1 : 0);
}

int UnitUpgradeSaveData::PriceAtLevel(int atLevel) const {
    // Each step is price + (percent * price) / 100, the division truncating toward zero, done in 64
    // bits: a price that would leave 32 bits stops at the limit instead of wrapping round.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    std::int64_t price = originalPrice;
    for (int i = 1; i < atLevel; ++i) {
        std::int64_t next = price + (static_cast<std::int64_t>(priceAddPercentage) * price) / 100;
        if (next > kMax) return static_cast<int>(kMax);
        if (next < kMin) return static_cast<int>(kMin);
        if (next == price) break;
        price = next;
    }
    return static_cast<int>(price);
}

}  // namespace game
