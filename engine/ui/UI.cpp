/*
 * Finds the UI element under the pointer and turns pointer down, hold and up into button clicks.
 * Raycast picks an entity, ButtonOf climbs from it to a button, and ProcessPointer keeps that
 * button in the shared State from press to release.
 */
#include "engine/ui/UI.h"

#include <cmath>

#include "engine/core/Service.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITree.h"

namespace engine {
namespace {
UI::State& S() { return Service<UI::State>::Get(); }
}  // namespace

bool UI::Contains(const Node& node, glm::vec2 size, glm::vec2 screen) {
    if (size.x <= 0.0f || size.y <= 0.0f) return false;
    const glm::vec3 local = node.InverseTransformPoint(glm::vec3(screen, node.Position().z));
    // Coordinates that are not finite, as a zero scale may give, count as a miss.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
}

Entity* UI::Raycast(glm::vec2 screen) {
    Entity* hit = nullptr;
    UITree::Walk([&](const UIVisit& v) {
        if (!v.blocksRaycasts) return;
        const Node& node = v.entity.GetNode();
        for (const auto& c : v.entity.Components()) {
            if (!c->IsEnabled()) continue;
            // Stays zero for a component that is no target, which Contains rejects.
            glm::vec2 size(0.0f);
            if (auto* image = Entity::As<UIImage>(c.get()); image && image->raycastTarget)
                size = image->RectSize();
            else if (auto* text = Entity::As<UIText>(c.get()); text && text->raycastTarget)
                size = text->size;
            else if (auto* button = Entity::As<Button>(c.get()))
                size = button->size;  // a button with its own rectangle is a target by itself
            if (Contains(node, size, screen)) {
                // The break leaves only the component loop. The walk goes on, and a later hit
                // replaces this one.
                hit = &v.entity;
                break;
            }
        }
    });
    return hit;
}

bool UI::IsOverUI(glm::vec2 screen) { return Raycast(screen) != nullptr; }

bool UI::IsPointerOverUI() { return IsOverUI(Input::MousePosition()); }

Button* UI::ButtonOf(Entity* hit) {
    for (Entity* e = hit; e; e = e->Parent()) {
        if (Button* b = e->GetComponent<Button>(); b && b->IsEnabled()) return b;
        // Checked after the entity's own button, so a button on the canvas entity still counts but
        // nothing above it does.
        if (e->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Button* UI::PressedButton() { return S().pressed; }
bool UI::PointerInsidePressed() { return S().pressed && S().pressedInside; }

void UI::ProcessPointer() {
    const glm::vec2 at = Input::MousePosition();
    if (Input::GetMouseButtonDown()) {
        Button* b = ButtonOf(Raycast(at));
        S().pressed = b && b->IsInteractable() ? b : nullptr;
        // A button blocked only by a CanvasGroup has its own flag on, so it is neither held nor
        // reported as refused.
        if (b && !b->interactable && b->IsActiveAndEnabled()) Button::NotifyRefused();
        S().pressedInside = S().pressed != nullptr;
    }
    if (S().pressed && Input::GetMouseButton()) S().pressedInside = ButtonOf(Raycast(at)) == S().pressed;
    if (Input::GetMouseButtonUp()) {
        Button* b = S().pressed;
        // Cleared before Click, so a handler that disables the button or starts other UI work
        // finds no button held.
        S().pressed = nullptr;
        S().pressedInside = false;
        // Hit and interactability are tested again because both may have changed since the press.
        if (b && ButtonOf(Raycast(at)) == b && b->IsInteractable()) b->Click();
    }
}

void UI::Reset() {
    S().pressed = nullptr;
    S().pressedInside = false;
}

void UI::Forget(const Button& button) {
    if (S().pressed == &button) Reset();
}

}  // namespace engine
