#pragma once

namespace engine {

// Ease curves of a tween. An unspecified ease means OutQuad (fast start, gentle stop).
enum class Ease { OutQuad, Linear, InCubic, InOutQuad, InOutQuart, InBack };

constexpr Ease DefaultEase = Ease::OutQuad;

// The eased share of the way at `t` (the share of the duration, 0..1; clamped).
// 0 at t = 0 and 1 at t = 1; InBack dips below 0 on the way.
float EaseValue(Ease ease, float t);

}  // namespace engine
