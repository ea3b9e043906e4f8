#pragma once
#include <glm/vec2.hpp>

namespace engine {

class Button;
class Entity;
class Node;

// Pointer queries against the UI: hits go to the topmost active element that is a raycast target
// (a UIImage or UIText with raycastTarget, or a Button's rectangle) and is not under a CanvasGroup
// that lets the pointer through.
class UI {
public:
    // The button held down and the buttons' press observer, one of the engine's services.
    struct State {
        Button* pressed = nullptr;
        bool pressedInside = false;
        void (*pressObserver)(bool accepted) = nullptr;  // Button::PressObserver
    };

    // The primary pointer is over such an element.
    static bool IsPointerOverUI();
    static bool IsOverUI(glm::vec2 screen);
    // The topmost element hit at a screen point (canvas pixels), or none.
    static Entity* Raycast(glm::vec2 screen);
    // The button that a hit on this entity presses: its own, or the nearest one above it.
    static Button* ButtonOf(Entity* hit);
    // Whether a screen point lies in a rectangle of `size` centred on the node (rotation and scale apply).
    static bool Contains(const Node& node, glm::vec2 size, glm::vec2 screen);

    // The button being held down (pressed inside, not yet released), or none.
    static Button* PressedButton();
    static bool PointerInsidePressed();
    // Handles the pointer for the buttons; the UI module calls this every frame after input.
    static void ProcessPointer();
    static void Reset();

private:
    friend class Button;
    static void Forget(const Button& button);
};

}  // namespace engine
