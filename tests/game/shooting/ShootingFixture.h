#pragma once
// Small scenes for the shooting tests: the main camera, the screen's edges, a dot template and the
// aim preview, built from code.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/GameLayers.h"
#include "game/shooting/ScreenCollider.h"
#include "game/shooting/TrajectoryDot.h"
#include "game/shooting/TrajectorySystem.h"
#include "support/TestWorld.h"

using namespace game;

namespace shooting_test {

// The screen spans x in [-5.4, 5.4] and y in [-9.6, 9.6] through the default camera.
constexpr float kHalfWidth = 5.4f;
constexpr float kHalfHeight = 9.6f;

inline engine::Entity& Make(engine::Scene& s, const std::string& name, glm::vec2 at, engine::Node* parent = nullptr) {
    engine::Entity& e = s.CreateEntity(name, parent);
    e.GetNode().SetPosition({at.x, at.y, 0.0f});
    return e;
}

inline engine::Camera& MainCamera(engine::Scene& s, glm::vec2 at = {0.0f, 0.0f}, float orthographicSize = 9.6f) {
    auto& camera = Make(s, "Main Camera", at).AddComponent<engine::Camera>();
    camera.orthographicSize = orthographicSize;
    return camera;
}

// The outline of the screen on the edge layer, as a battle scene has it.
inline engine::EdgeCollider2D& ScreenEdges(engine::Scene& s) {
    engine::Entity& e = Make(s, "Screen Edges", {0.0f, 0.0f});
    e.tag = "Wall";
    e.layer = GameLayers::kWalls;
    auto& edge = e.AddComponent<engine::EdgeCollider2D>();
    e.AddComponent<ScreenCollider>();
    return edge;
}

// An inactive dot template with a tinted sprite, as a scene's template section makes it.
inline TrajectoryDot& DotTemplate(engine::Scene& s, glm::vec4 tint = {1.0f, 0.5f, 0.25f, 1.0f}) {
    engine::Entity& e = Make(s, "Dot", {0.0f, 0.0f});
    auto& sprite = e.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = "fx/dot";
    sprite.color = tint;
    auto& dot = e.AddComponent<TrajectoryDot>();
    dot.dotRenderer = &sprite;
    e.SetActive(false);
    return dot;
}

inline TrajectorySystem& Preview(engine::Scene& s, glm::vec2 at, int dots, float step, TrajectoryDot& dotTemplate) {
    engine::Entity& holder = Make(s, "Dots", {0.0f, 0.0f});
    auto& preview = Make(s, "Trajectory", at).AddComponent<TrajectorySystem>();
    preview.trajectoryDotTemplate = &dotTemplate;
    preview.NUM_DOTS_TO_SHOW = dots;
    preview.DOT_TIME_STEP = step;
    preview.trajectoryDotsHolder = &holder.GetNode();
    return preview;
}

inline glm::vec2 Pos(const engine::Component& c) { return glm::vec2(c.GetNode().Position()); }

}  // namespace shooting_test
