/*
 * Reduces the save record and the state of a scene to one 64-bit number, so that two runs can be
 * compared by a single line of text. The record's JSON goes in first, then walls and HUD values as
 * the entity walk meets them, and last the units in sorted order. Adding, dropping or reordering
 * anything fed to the hasher changes the hash for the same state.
 */
#include "game/frame/StateHash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/frame/SaveSystem.h"
#include "game/front/PushingWallController.h"
#include "game/grid/BubbleHolder.h"
#include "game/hud/UIManager.h"
#include "game/units/BubbleController.h"

namespace game {

namespace {

// FNV-1a, 64 bits.
class Hasher {
public:
    void Bytes(std::string_view bytes) {
        for (char c : bytes) {
            // Without the cast, a negative char would be sign-extended and disturb the upper bits
            // of h.
            h ^= static_cast<std::uint8_t>(c);
            h *= 0x100000001B3ull;
        }
    }
    void Int(std::int64_t v) {
        std::array<char, 8> b{};
        // Lowest byte first by shifting, so the result does not depend on the machine's byte
        // order.
        for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
        Bytes(std::string_view(b.data(), b.size()));
    }
    std::uint64_t Value() const { return h; }

private:
    std::uint64_t h = 0xCBF29CE484222325ull;
};

// Hundredths, so that the hash does not hang on the last bits of a float.
std::int64_t Fixed(float v) { return std::isfinite(v) ? std::llround(static_cast<double>(v) * 100.0) : INT64_MIN; }

using UnitKey = std::tuple<int, int, int, std::int64_t, int, int, std::int64_t, std::int64_t>;

}  // namespace

std::uint64_t StateHash::Compute() { return Compute(engine::SceneManager::ActiveScene()); }

std::uint64_t StateHash::Compute(const engine::Scene* scene) {
    Hasher h;
    h.Bytes(SaveSystem::ToJson(SaveSystem::saveData));
    // Without a scene the hash covers the save record alone.
    if (!scene) return h.Value();

    // Units are gathered first and hashed after sorting, so their order in the scene has no
    // effect.
    std::vector<UnitKey> units;
    for (const auto& e : scene->Entities()) {
        if (!e->ActiveInHierarchy()) continue;
        if (const auto* unit = e->GetComponent<BubbleController>()) {
            const BubbleHolder* cell = unit->GetBubbleHolder();
            const glm::vec3 p = unit->GetNode().Position();
            // A unit in a cell is identified by its grid position, with its world position entered
            // as 0. One without a cell gets -1, -1 and its world x and y in hundredths, 1.25
            // becoming 125.
            units.emplace_back(unit->isPlayer ? 1 : 0, static_cast<int>(unit->bubbleType), unit->level,
                               Fixed(unit->currentHitPoints), cell ? cell->gridPos.x : -1, cell ? cell->gridPos.y : -1,
                               cell ? 0 : Fixed(p.x), cell ? 0 : Fixed(p.y));
        }
        if (const auto* wall = e->GetComponent<PushingWallController>()) {
            const glm::vec3 p = wall->GetNode().Position();
            h.Bytes("wall");
            h.Int(Fixed(wall->currentHitPoints));
            h.Int(Fixed(p.x));
            h.Int(Fixed(p.y));
        }
        if (const auto* hud = e->GetComponent<UIManager>()) {
            h.Bytes("hud");
            h.Int(hud->money);
            h.Int(hud->gems);
            h.Int(hud->collectedGems);
            h.Int(hud->totalKills);
        }
    }
    std::sort(units.begin(), units.end());
    h.Bytes("units");
    // The count marks how many unit keys follow.
    h.Int(static_cast<std::int64_t>(units.size()));
    for (const UnitKey& u : units) {
        // The comma fold runs left to right, feeding the fields in tuple order.
        std::apply([&h](auto... v) { (h.Int(static_cast<std::int64_t>(v)), ...); }, u);
    }
    return h.Value();
}

std::string StateHash::Line(std::uint64_t hash) {
    char text[40];
    // Zero-padded to 16 digits, so every line has the same length and fits the buffer.
    std::snprintf(text, sizeof text, "State hash: %016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace game
