/*
 * Styles and places single preview dots and stamps out rows of them for TrajectorySystem.
 * CreateDots fills the row with hidden copies, SetDot shows each one at its place, and the styling
 * calls then fade and shrink it. The base colour is read from the sprite once; later fades change
 * just its alpha.
 */
#include "game/shooting/TrajectoryDot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/GameTypes.h"

namespace game {

ENGINE_REGISTER_COMPONENT(TrajectoryDot)

void TrajectoryDot::Describe(engine::TypeBuilder<TrajectoryDot>& t) {
    t.Field("dotRenderer", &TrajectoryDot::dotRenderer).Required();
}

namespace {
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(game::RoundHalfEven(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void TrajectoryDot::Start() { TakeBaseColor(); }

void TrajectoryDot::TakeBaseColor() {
    if (hasBaseColor) return;
    // Set before the renderer check, so a dot without a sprite keeps the zero colour and is not
    // tried again.
    hasBaseColor = true;
    if (!dotRenderer) return;
    const glm::vec4& c = dotRenderer->color;
    color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

void TrajectoryDot::SetDot(glm::vec3 pos) {
    GetNode().SetPosition(pos);
    GetEntity().SetActive(true);
}

void TrajectoryDot::SetDotTransparency(int transparency) {
    // Styling may come before Start, so the sprite's own colour is taken here first.
    TakeBaseColor();
    color.a = static_cast<std::uint8_t>(transparency & 0xff);
    if (dotRenderer) dotRenderer->color = glm::vec4(color) / 255.0f;
}

void TrajectoryDot::SetDotSize(float size) { GetNode().SetLocalScale(glm::vec3(size)); }

void TrajectoryDot::CreateDots(const TrajectoryDot* dotTemplate, engine::Node* holder, int count,
                               std::vector<TrajectoryDot*>& dots, engine::Scene& scene) {
    dots.clear();
    if (count <= 0) return;
    if (!dotTemplate) {
        engine::Log::Error("aim preview: no dot template is set, so no dots are shown");
        return;
    }
    dots.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::Entity& copy = scene.Instantiate(dotTemplate->GetEntity(), holder);
        copy.SetActive(false);
        dots.push_back(copy.GetComponent<TrajectoryDot>());
    }
}

int TrajectoryDot::FadeAlpha(int index, int count) {
    // The count must be above zero. With 4 dots, index 1 gives 255 - 63.75, so 191, and the last
    // dot still shows at 64.
    const float t = std::clamp(static_cast<float>(index) / static_cast<float>(count), 0.0f, 1.0f);
    return game::RoundHalfEven(255.0f - 255.0f * t);
}

}  // namespace game
