#pragma once
#include <string>
#include <string_view>

namespace engine {

// Named physics layers 0-31. Layer 2 is ignored by ray casts that use the default mask. The engine
// names layers 0-5; the program names the rest it uses (SetName, before any content is read).
class Layers {
public:
    static constexpr int kIgnoreRaycast = 2;

    static int NameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static int Mask(int layer) { return layer >= 0 && layer < 32 ? (1 << layer) : 0; }
};

}  // namespace engine
