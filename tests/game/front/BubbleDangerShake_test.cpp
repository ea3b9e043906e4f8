/*
 * Checks the danger blink: an overlay that is shown and hidden in turn for as long as its unit is
 * close to the zone. Each test builds a ShakeRig, steps its world by fixed frames and reads the
 * overlay's active flag. Switching the unit off in the middle of a blink must leave nothing behind
 * for its next use.
 */
#include "game/front/BubbleDangerShakeController.h"

#include <gtest/gtest.h>

#include "game/front/DangerZoneController.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

// An exact binary fraction, so the 0.25 s phases of the blink last exactly two frames.
constexpr float kFrame = 0.125f;

// A zone at y 0 and a unit-like entity with the blink, its overlay hidden.
struct ShakeRig {
    test::TestWorld world;
    BubbleDangerShakeController* shake = nullptr;
    engine::Entity* overlay = nullptr;

    explicit ShakeRig(float unitY) {
        world.LoadWith([&](engine::Scene& s) {
            s.CreateEntity("zone").AddComponent<DangerZoneController>();
            engine::Entity& unit = s.CreateEntity("unit");
            // The unit stands 2 to the side, beyond checkDistance, so a blink shows that only the
            // height is measured.
            unit.GetNode().SetLocalPosition({2.0f, unitY, 0.0f});
            shake = &unit.AddComponent<BubbleDangerShakeController>();
            shake->checkDistance = 1.0f;
            shake->shakeDuration = 0.25f;
            overlay = &s.CreateEntity("overlay", &unit.GetNode());
            overlay->SetActive(false);
            shake->shakeColorObject = overlay;
        });
    }
};

}  // namespace

TEST(DangerBlink, AUnitNearTheZoneBlinksOnAndOffForAsLongAsItStaysThere) {
    // The limit itself, a unit below the zone, and one out of reach.
    for (float y : {1.0f, -0.5f, 1.5f}) {
        SCOPED_TRACE(y);
        const bool near = y <= 1.0f && y >= -1.0f;
        ShakeRig rig(y);
        std::vector<bool> shown;
        // Eight frames cover one full cycle of five and the start of the next.
        for (int i = 0; i < 8; ++i) {
            rig.world.Step(1, kFrame);
            shown.push_back(rig.overlay->ActiveSelf());
        }
        // 0.25 s on, 0.25 s off; the next blink starts on the frame after the last one ended.
        if (near)
            EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, false, true, true, false}));
        else
            EXPECT_EQ(shown, std::vector<bool>(8, false));
    }
}

TEST(DangerBlink, AUnitTakenAgainFromThePoolInTheMiddleOfABlinkCanBlinkAgain) {
    ShakeRig rig(0.5f);
    rig.world.Step(1, kFrame);
    ASSERT_TRUE(rig.overlay->ActiveSelf());
    ASSERT_FALSE(rig.shake->canShake);

    engine::Entity& unit = rig.shake->GetEntity();
    unit.SetActive(false);  // back to the pool, the blink cut short
    rig.world.Step(4, kFrame);
    unit.SetActive(true);
    // Checked before the next frame is stepped, so switching the unit on has to be enough to make
    // it ready.
    EXPECT_TRUE(rig.shake->canShake);
    EXPECT_FALSE(rig.overlay->ActiveSelf()) << "no overlay left over from the last life";
    rig.world.Step(1, kFrame);
    EXPECT_TRUE(rig.overlay->ActiveSelf());
}
