/*
 * Keeps one table of 32 names indexed by layer number, read by lookups both ways and changed by
 * SetName.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
// Filled on the first call, so static initialisers elsewhere can use it.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
const std::string kEmpty;
}  // namespace

// Unnamed layers never match, so an empty name gives -1; among duplicates the lowest number wins.
int Layers::NameToLayer(std::string_view name) {
    for (int i = 0; i < 32; ++i)
        if (!Names()[static_cast<size_t>(i)].empty() && Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : kEmpty;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
