/*
 * Resolves the onClick texts of content into method calls on live components, and runs them with
 * the listeners added from code when a button is clicked. Reading finds the type and method at
 * once, but the target only when the entity reference is delivered. The held button and the press
 * observer sit in the shared UI::State, not in the button, so disabling or destroying a button has
 * to clear it there.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITree.h"

namespace engine {

void FieldTraits<ButtonCalls>::Read(const nlohmann::json& j, ButtonCalls& out, FieldReader& r) {
    out.calls.clear();
    // Each reference callback below captures this number. One left over from an earlier read of
    // the same field sees a different generation and returns without touching the new list.
    const int generation = ++out.generation;
    out.written = j.is_null() ? 0 : 1;  // a value of the wrong type is reported as such, not as missing
    std::vector<std::string> bindings;
    if (j.is_string()) {
        bindings.push_back(j.get<std::string>());
    } else if (j.is_array()) {
        for (const auto& item : j) {
            if (!item.is_string()) return r.Error("expected texts \"entityId/ComponentType.Method\", found " + JsonTypeName(item));
            bindings.push_back(item.get<std::string>());
        }
    } else if (!j.is_null()) {
        return r.Error("expected \"entityId/ComponentType.Method\" or a list of them, found " + JsonTypeName(j));
    }
    // Counted before the bindings are checked, so a list whose only binding is malformed has no
    // calls yet is not empty().
    out.written = static_cast<int>(bindings.size());
    for (const std::string& binding : bindings) {
        // "hero/ClickCounter.Bump" has its slash at 4 and its dot at 17, giving "hero",
        // "ClickCounter" and "Bump". The last slash splits, and the dot is searched only after it,
        // so an id may hold slashes and dots itself.
        const size_t slash = binding.rfind('/');
        const size_t dot = slash == std::string::npos ? std::string::npos : binding.find('.', slash);
        if (slash == std::string::npos || slash == 0 || dot == std::string::npos || dot == slash + 1 ||
            dot + 1 == binding.size()) {
            r.Error("expected \"entityId/ComponentType.Method\", found \"" + binding + "\"");
            continue;
        }
        const std::string id = binding.substr(0, slash);
        const std::string typeName = binding.substr(slash + 1, dot - slash - 1);
        const std::string methodName = binding.substr(dot + 1);
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type) {
            r.Error("\"" + binding + "\": unknown component type \"" + typeName + "\"");
            continue;
        }
        const MethodInfo* method = type->FindMethod(methodName);
        if (!method) {
            r.Error("\"" + binding + "\": " + typeName + " has no method \"" + methodName +
                    "\" that can be called by name");
            continue;
        }
        // The callback keeps an index, not a pointer, because later push_backs can move the
        // elements.
        const size_t index = out.calls.size();
        out.calls.push_back({binding, nullptr, method});
        const std::string where = r.file + ": entity '" + r.entity + "': field '" + r.field + "'";
        r.Reference(id, [&out, &r, index, generation, type, where, binding, typeName](Entity& e) {
            if (out.generation != generation || index >= out.calls.size()) return;
            for (const auto& c : e.Components()) {
                if (c->Type().IsA(*type)) {
                    out.calls[index].target = c.get();
                    return;
                }
            }
            r.MutableErrors().push_back(where + ": \"" + binding + "\": entity '" + e.name + "' has no " + typeName);
        });
    }
}

// A method belongs to the type and is shared by the copies, while each target goes through the
// clone map.
void FieldTraits<ButtonCalls>::Copy(ButtonCalls& d, const ButtonCalls& s, const CloneMap& map) {
    d.calls = s.calls;
    d.generation = s.generation;
    d.written = s.written;
    for (auto& call : d.calls) call.target = map.Map(call.target);
}

void Button::SetPressObserver(PressObserver observer) { Service<UI::State>::Get().pressObserver = observer; }

void Button::NotifyRefused() {
    if (PressObserver observer = Service<UI::State>::Get().pressObserver) observer(false);
}

Button::~Button() { UI::Forget(*this); }

void Button::OnDisable() { UI::Forget(*this); }

void Button::AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }

void Button::RemoveAllListeners() { listeners.clear(); }

// Interactability is not tested here but in UI::ProcessPointer, so a call from code runs on a
// disabled button too. A std::exception from one call is logged and the rest still run.
void Button::Click() {
    if (PressObserver observer = Service<UI::State>::Get().pressObserver) observer(true);
    for (const auto& call : onClick.calls) {
        if (!call.target || !call.method) continue;
        try {
            call.method->call(*call.target);
        } catch (const std::exception& e) {
            Log::Error("button '" + GetEntity().name + "': " + call.binding + ": " + e.what());
        }
    }
    // A listener may add listeners; only those present at the press run now.
    const size_t n = listeners.size();
    // The second bound covers a listener that calls RemoveAllListeners: if the first of three does
    // so, the size drops to 0 and the loop ends.
    for (size_t i = 0; i < n && i < listeners.size(); ++i) {
        // A copy, so the running function survives a change to the vector that held it.
        std::function<void()> listener = listeners[i];
        try {
            if (listener) listener();
        } catch (const std::exception& e) {
            Log::Error("button '" + GetEntity().name + "': listener: " + e.what());
        }
    }
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && UITree::Inherited(GetEntity()).interactable;
}

bool Button::IsPressed() const { return UI::PressedButton() == this && UI::PointerInsidePressed(); }

// UI::Raycast tests a button's `size` directly, so with the fallback sizes a hit comes from the
// image or text being a raycast target itself.
glm::vec2 Button::RectSize() const {
    if (size.x != 0.0f || size.y != 0.0f) return size;
    if (auto* image = GetComponent<UIImage>()) return image->RectSize();
    if (auto* text = GetComponent<UIText>()) return text->size;
    return size;
}

// Disabled wins over pressed: a button that stops being interactable while held changes to
// disabledColor.
glm::vec4 Button::StateTint() const {
    if (!IsInteractable()) return disabledColor;
    return IsPressed() ? pressedColor : normalColor;
}

ENGINE_REGISTER_COMPONENT(Button)

}  // namespace engine
