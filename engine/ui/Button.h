#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

struct MethodInfo;

// The methods a button press calls, written in content as "entityId/ComponentType.Method" (one text
// or a list). They are resolved when the content is read: an unknown entity, a type the entity does
// not have, or a method the type does not list with .Method are content errors.
struct ButtonCalls {
    struct Call {
        std::string binding;
        Component* target = nullptr;
        const MethodInfo* method = nullptr;
    };
    std::vector<Call> calls;
    int generation = 0;  // bumped on every read, so references of an overridden list are dropped
    int written = 0;     // bindings the content wrote, the ones in error too (they are reported on their own)
    bool empty() const { return written == 0; }
};

template <>
struct FieldTraits<ButtonCalls> {
    static void Read(const nlohmann::json& j, ButtonCalls& out, FieldReader& r);
    static void Copy(ButtonCalls& d, const ButtonCalls& s, const CloneMap& map);
};

// A pressable UI element. A press fires on release inside the button after a press inside it, while
// the button is interactable and no CanvasGroup above it has interactable false. The image on the
// same entity is tinted by the state (normal, pressed, disabled). Its rectangle is `size`, or the
// size of the UIImage (else UIText) on the same entity.
class Button : public Component {
public:
    ~Button() override;

    bool interactable = true;
    ButtonCalls onClick;
    glm::vec2 size{0.0f};
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.62f, 0.62f, 0.62f, 0.75f};

    // Told of every press: accepted (a click, also one made from code) or refused (a press on a button
    // whose own interactable flag is off). One observer for all buttons; null for none.
    using PressObserver = void (*)(bool accepted);
    static void SetPressObserver(PressObserver observer);
    static void NotifyRefused();

    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    // Runs the bound methods, then the listeners (a press, or a direct call from code).
    void Click();

    // Interactable, active, and not under a CanvasGroup that is not interactable.
    bool IsInteractable() const;
    bool IsPressed() const;
    glm::vec2 RectSize() const;
    glm::vec4 StateTint() const;

    void OnDisable() override;

    static void Describe(TypeBuilder<Button>& t) {
        t.Field("interactable", &Button::interactable)
            .Field("onClick", &Button::onClick).Required()
            .Field("size", &Button::size)
            .Field("normalColor", &Button::normalColor)
            .Field("pressedColor", &Button::pressedColor)
            .Field("disabledColor", &Button::disabledColor)
            .Method("Click", &Button::Click);
    }

private:
    std::vector<std::function<void()>> listeners;
};

}  // namespace engine
