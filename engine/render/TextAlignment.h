#pragma once
#include <array>

#include "engine/core/Fields.h"

namespace engine {

// Horizontal placement of a text: the node's position is the text's left edge, centre or right
// edge (world labels), or the text sits at that side of its rectangle (UI texts).
enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<const char*, 3> names{"Left", "Center", "Right"};
};

}  // namespace engine
