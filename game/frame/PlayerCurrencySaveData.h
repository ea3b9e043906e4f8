#pragma once

namespace game {

// The saved currencies. Only gems are used by the game; battle money is never saved.
struct PlayerCurrencySaveData {
    int currentGold = 0;
    int currentGems = 0;

    PlayerCurrencySaveData() = default;
    PlayerCurrencySaveData(int _currentGold, int _currentGems) : currentGold(_currentGold), currentGems(_currentGems) {}
    bool operator==(const PlayerCurrencySaveData&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("currentGold", self.currentGold);
        v("currentGems", self.currentGems);
    }
};

}  // namespace game
