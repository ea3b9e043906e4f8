#pragma once

namespace game {

// One price upgrade (inflation or recovery): the gem price of its next step and its percentage.
struct PriceUpgradeData {
    int price = 0;
    int value = 100;  // 100 is neutral

    PriceUpgradeData() = default;
    PriceUpgradeData(int _price, int _value) : price(_price), value(_value) {}
    bool operator==(const PriceUpgradeData&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("price", self.price);
        v("value", self.value);
    }
};

}  // namespace game
