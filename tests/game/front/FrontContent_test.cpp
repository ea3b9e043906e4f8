/*
 * Loads a small battle scene from JSON text and checks that the front's components come out with
 * the values and object links written there. The text is given to the test world under a scene
 * name, the scene is loaded and stepped once, and the components are then read directly or through
 * the static hooks that hand out the wall and the danger zone.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/front/BubbleDangerShakeController.h"
#include "game/front/DangerZoneController.h"
#include "game/front/PushingWallController.h"
#include "game/front/SpeedChangeZoneController.h"
#include "support/TestWorld.h"

using namespace game;

// The front of a battle file written by hand, every editor-set field by its name.
TEST(FrontContent, TheWallZonesAndBlinkLoadFromASceneFile) {
    test::TestWorld world;
    // Links are written as entity ids, and the field decides what an id yields: "model" gives a
    // node for modelHolder but a sprite renderer for wallSpriteView. The wall names its children
    // before the text declares them, so a link may point forward.
    const nlohmann::json doc = nlohmann::json::parse(R"({"entities": [
      {"id": "wall", "tag": "Gate", "components": [
         {"type": "BoxCollider2D", "size": [10, 1]},
         {"type": "PushingWallController", "direction": [0, -1], "speed": 0.2, "maxHitPoints": 1000,
          "healthText": "label", "wallCollider": "wall", "deathEffect": "burst", "hitEffect": "burst",
          "modelHolder": "model", "targetPoint": "aim", "wallSpriteView": "model",
          "wallSprites": ["wall/broken", "wall/intact"]}],
       "children": [{"id": "label", "components": [{"type": "TextLabel"}]},
                    {"id": "burst", "components": [{"type": "ParticleEffect"}]},
                    {"id": "model", "components": [{"type": "SpriteRenderer"}]},
                    {"id": "aim", "position": [0, -1]}]},
      {"id": "slow", "components": [{"type": "BoxCollider2D", "isTrigger": true},
                                    {"type": "SpeedChangeZoneController", "newSpeed": 0.1}]},
      {"id": "zone", "position": [0, -8], "components": [
         {"type": "SpriteRenderer", "color": "#3355ff"}, {"type": "BoxCollider2D", "isTrigger": true},
         {"type": "DangerZoneController", "spriteView": "zone", "flashColor": "#ff0000",
          "flashActivationDistance": 2, "flashSpeed": 3, "gradientTransform": "gradient",
          "gradientSize": [0.5, 1.5], "gradientSpeed": 2}],
       "children": [{"id": "gradient", "active": false}]},
      {"id": "unit", "components": [{"type": "BubbleDangerShakeController", "shakeColorObject": "overlay",
          "checkDistance": 1.5, "shakeDuration": 0.2}],
       "children": [{"id": "overlay", "active": false}]}
    ]})");
    world.AddSceneJson("Front", doc);
    engine::Scene& scene = world.Load("Front");
    // A failed load ends the test here, before the unchecked Find results below are dereferenced.
    // The message calls front() only on failure, when the list has an entry.
    ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors.front();
    world.Step();

    auto* wall = scene.Find("wall")->GetComponent<PushingWallController>();
    EXPECT_FLOAT_EQ(wall->currentHitPoints, 1000.0f);
    EXPECT_EQ(wall->targetPoint, &scene.Find("aim")->GetNode());
    EXPECT_EQ(wall->wallSprites.size(), 2u);
    EXPECT_EQ(PushingWallController::e_GetPushingWall.Invoke(), wall);
    EXPECT_FLOAT_EQ(scene.Find("slow")->GetComponent<SpeedChangeZoneController>()->newSpeed, 0.1f);
    auto* zone = scene.Find("zone")->GetComponent<DangerZoneController>();
    EXPECT_EQ(DangerZoneController::e_GetDangerZoneController.Invoke(), zone);
    EXPECT_FLOAT_EQ(zone->gradientSize.y, 1.5f);
    // The JSON gives this unit no danger zone, so the pointer has to be obtained at run time.
    EXPECT_EQ(scene.Find("unit")->GetComponent<BubbleDangerShakeController>()->dangerZoneController, zone);
}
