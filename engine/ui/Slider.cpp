/*
 * Turns a press and drag into a value from 0 to 1: Update starts the drag, ValueAt converts the
 * pointer to a value, SetValue clamps and shows it, and `dragging` carries the gesture across
 * frames.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITree.h"

namespace engine {

void Slider::SetValue(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
    if (fill) fill->fillAmount = value;
    if (knob) knob->GetNode().SetLocalX((value - 0.5f) * size.x);
}

float Slider::ValueAt(glm::vec2 screen) const {
    const glm::vec3 local = GetNode().InverseTransformPoint(glm::vec3(screen, GetNode().Position().z));
    // Without a width there is nothing to divide by, so the value stays as it is. At width 480, a
    // local x of 120 gives 120 / 480 + 0.5 = 0.75.
    return size.x <= 0.0f ? value : std::clamp(local.x / size.x + 0.5f, 0.0f, 1.0f);
}

void Slider::Update() {
    const glm::vec2 at = Input::MousePosition();
    if (Input::GetMouseButtonDown() && interactable && UITree::Inherited(GetEntity()).interactable) {
        // Only when the slider is what the press hits, not something drawn over it.
        Entity* hit = UI::Raycast(at);
        const bool onSlider = hit && hit->GetNode().IsChildOf(GetNode());
        const glm::vec2 grab(size.x + size.y, size.y * 1.6f);  // a little slack around the groove
        dragging = onSlider && UI::Contains(GetNode(), grab, at);
    }
    if (!dragging) return;
    const float v = ValueAt(at);
    if (v != value) {
        SetValue(v);
        if (onValueChanged) onValueChanged(value);
    }
    // Tested after the value update, so the final position counts before onReleased. A button that
    // is simply up also ends the drag.
    if (Input::GetMouseButtonUp() || !Input::GetMouseButton()) {
        dragging = false;
        if (onReleased) onReleased(value);
    }
}

ENGINE_REGISTER_COMPONENT(Slider)

}  // namespace engine
