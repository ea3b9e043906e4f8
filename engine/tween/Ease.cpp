/*
 * Maps an Ease to the matching tweeny curve and runs it from 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

namespace engine {

float EaseValue(Ease ease, float t) {
    // The ends are returned exactly, without going through a curve.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
        case Ease::InCubic: return E::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuart: return E::quarticInOut.run(t, 0.0f, 1.0f);
        case Ease::InBack: return E::backIn.run(t, 0.0f, 1.0f);
        // OutQuad shares the return below, which also catches values outside the enum.
        case Ease::OutQuad: break;
    }
    return E::quadraticOut.run(t, 0.0f, 1.0f);
}

}  // namespace engine
