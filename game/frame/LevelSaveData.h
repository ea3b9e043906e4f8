#pragma once

namespace game {

// Level progression: the next battle scene, the battle number the player sees, the last battle scene.
struct LevelSaveData {
    // After the last battle the campaign goes on from this one (the rounds after the first).
    static constexpr int kWrapLevel = 5;

    int levelIndex = 1;
    int fakeLevel = 1;
    int totalLevel = 1;

    LevelSaveData() = default;
    LevelSaveData(int _levelIndex, int _fakeLevel, int _totalLevel)
        : levelIndex(_levelIndex), fakeLevel(_fakeLevel), totalLevel(_totalLevel) {}
    bool operator==(const LevelSaveData&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("levelIndex", self.levelIndex);
        v("fakeLevel", self.fakeLevel);
        v("totalLevel", self.totalLevel);
    }
};

}  // namespace game
