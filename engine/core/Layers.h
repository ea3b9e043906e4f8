#pragma once
#include <string>
#include <string_view>

namespace engine {

// Named physics layers 0-31. Layer 2 is ignored by ray casts that use the default mask;
// layer 6 holds the arena's side edges ("Walls", mask 64).
class Layers {
public:
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWalls = 6;

    static int NameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static int Mask(int layer) { return layer >= 0 && layer < 32 ? (1 << layer) : 0; }
};

}  // namespace engine
