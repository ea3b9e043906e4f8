#pragma once

namespace game {

// The merge unlock of one unit kind.
struct UnitMergeSaveData {
    bool canMerge = false;
    int price = 0;  // gems

    bool operator==(const UnitMergeSaveData&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("canMerge", self.canMerge);
        v("price", self.price);
    }
};

}  // namespace game
