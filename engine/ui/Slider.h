#pragma once
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class Entity;
class UIImage;

// A horizontal slider for a value from 0 to 1: a press on its track (or knob) and a drag set the
// value from the pointer's x. `fill` shows the value as its fill amount and `knob` sits at it.
// The rectangle is `size`, centred on the node; it works while game time is stopped.
class Slider : public Component {
public:
    float value = 1.0f;
    glm::vec2 size{480.0f, 60.0f};
    UIImage* fill = nullptr;
    Entity* knob = nullptr;
    bool interactable = true;

    std::function<void(float)> onValueChanged;  // while dragging, at every change
    std::function<void(float)> onReleased;      // when the pointer lets go

    void SetValue(float v);  // shows it, tells nobody
    bool IsDragging() const { return dragging; }

    void Start() override { SetValue(value); }
    void Update() override;
    void OnDisable() override { dragging = false; }

    static void Describe(TypeBuilder<Slider>& t) {
        t.Field("value", &Slider::value)
            .Field("size", &Slider::size)
            .Field("fill", &Slider::fill)
            .Field("knob", &Slider::knob)
            .Field("interactable", &Slider::interactable);
    }

private:
    float ValueAt(glm::vec2 screen) const;
    bool dragging = false;
};

}  // namespace engine
