// The launcher: the pointer's dead band in both modes, the aim, the UI-blocking rule, loading,
// replacing and shooting a unit, and the preview after a shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "ShootingFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "game/grid/BubblesManager.h"
#include "game/shooting/ShooterController.h"
#include "game/units/BubbleController.h"

using namespace game;

using namespace shooting_test;

namespace {

// Stands in for the unit registry: hands out the scene's spare units in turn and records the calls.
class FakeRegistry : public engine::Component {
public:
    std::vector<BubbleController*> spares;
    std::vector<BubbleController*> added;
    std::vector<BubbleController*> changes;  // what the launcher announced through e_OnChangeShooter
    // Also the index of the next spare to hand out, so spares are used in order and none twice.
    int spawns = 0;
    int startAims = 0;

    // The events are static and outlive a scene, so each handler added here has its matching
    // Remove in OnDisable; without it an event would keep pointing at a registry whose scene is
    // gone.
    void OnEnable() override {
        BubblesManager::e_SpawnUnit.Add<&FakeRegistry::SpawnUnit>(this);
        BubblesManager::e_AddUnit.Add<&FakeRegistry::AddUnit>(this);
        ShooterController::e_OnChangeShooter.Add<&FakeRegistry::OnChange>(this);
        ShooterController::e_OnStartAim.Add<&FakeRegistry::OnStartAim>(this);
    }
    void OnDisable() override {
        BubblesManager::e_SpawnUnit.Remove<&FakeRegistry::SpawnUnit>(this);
        BubblesManager::e_AddUnit.Remove<&FakeRegistry::AddUnit>(this);
        ShooterController::e_OnChangeShooter.Remove<&FakeRegistry::OnChange>(this);
        ShooterController::e_OnStartAim.Remove<&FakeRegistry::OnStartAim>(this);
    }
    // Ignores the type and the flag, and returns null once the spares run out, which is how the
    // test without units gets a purchase that yields nothing. The position is set while the unit
    // is still inactive, so it becomes active already in place.
    BubbleController* SpawnUnit(glm::vec3 pos, BubbleType, bool) {
        if (spawns >= static_cast<int>(spares.size())) return nullptr;
        BubbleController* unit = spares[static_cast<size_t>(spawns++)];
        unit->GetNode().SetPosition(pos);
        unit->GetEntity().SetActive(true);
        return unit;
    }
    void AddUnit(BubbleController* unit) { added.push_back(unit); }
    // Null is recorded too: it marks the launcher becoming empty after a shot.
    void OnChange(BubbleController* unit) { changes.push_back(unit); }
    void OnStartAim() { ++startAims; }
};

// The launch point stands at y = -7, which is 260 canvas pixels up the screen.
constexpr float kLaunchY = 260.0f;
constexpr float kStep = 0.02f;  // one physics step per frame

// The pointers lead into the scene that Build loaded last, so each call to Build replaces them and
// none may be kept from one case to the next.
class ShooterControllerTest : public ::testing::Test {
protected:
    test::TestWorld world;
    ShooterController* shooter = nullptr;
    FakeRegistry* registry = nullptr;
    TrajectorySystem* preview = nullptr;
    std::vector<BubbleController*> units;

    // Loads a scene with the registry, the spare units, one UI button and the launcher, then steps
    // once so that the components have started before the test acts. A test that builds several
    // times passes a different scene name for each.
    void Build(bool inverted, int spareUnits = 2, const std::string& scene = "Test") {
        world.LoadWith([this, inverted, spareUnits](engine::Scene& s) {
            MainCamera(s);
            registry = &Make(s, "Registry", {0.0f, 0.0f}).AddComponent<FakeRegistry>();
            for (int i = 0; i < spareUnits; ++i) {
                engine::Entity& e = Make(s, "Unit", {0.0f, 5.0f + 2.0f * static_cast<float>(i)});
                e.layer = 7;
                auto& unit = e.AddComponent<BubbleController>();
                unit.isPlayer = true;
                unit.bubbleType = BubbleType::Dagger;
                // The shot's speed: along the aim (0.6, 0.8) it gives the velocity (6, 8) that the
                // flight test expects.
                unit.shootingForce = 10.0f;
                unit.bubbleCollider = &e.AddComponent<engine::CircleCollider2D>();
                unit.rb = &e.AddComponent<engine::Rigidbody2D>();
                unit.dropShadow = &Make(s, "Shadow", {0.1f, 4.9f}, &e.GetNode()).AddComponent<engine::SpriteRenderer>();
                // Half transparent, so the shadow test can tell a return to the shadow's own alpha
                // from a fade to 1.
                unit.dropShadow->color.a = 0.5f;
                e.SetActive(false);
                registry->spares.push_back(&unit);
            }
            units = registry->spares;

            engine::Entity& canvas = Make(s, "Canvas", {0.0f, 0.0f});
            canvas.AddComponent<engine::Canvas>();
            // The UI test presses exactly here; its other presses, at x 540, are well clear of the
            // 200-pixel button.
            engine::Entity& button = Make(s, "Button", {100.0f, 1800.0f}, &canvas.GetNode());
            button.AddComponent<engine::UIImage>().size = {200.0f, 200.0f};

            engine::Entity& launcher = Make(s, "Launcher", {0.0f, -7.0f});
            shooter = &launcher.AddComponent<ShooterController>();
            shooter->InvertedDirection = inverted;
            // The launch point and the aim pivot share one spot, so pointer offsets from kLaunchY
            // turn directly into the aim.
            shooter->launchPoint = &Make(s, "LaunchPoint", {0.0f, -7.0f}, &launcher.GetNode()).GetNode();
            shooter->aimTransform = &Make(s, "Aim", {0.0f, -7.0f}, &launcher.GetNode()).GetNode();
            shooter->aimModel = &Make(s, "AimModel", {0.0f, -7.0f}, shooter->aimTransform);
            shooter->aimModel->SetActive(false);
            shooter->arrowModel = &Make(s, "ArrowModel", {0.0f, -6.0f}, &launcher.GetNode());
            preview = &Preview(s, {0.0f, -7.0f}, 5, 0.5f, DotTemplate(s));
            shooter->trajectorySystem = preview;
        }, scene);
        world.Step(1, kStep);
    }

    void Buy() {
        ShooterController::e_OnBuyUnit.Invoke(BubbleType::Dagger);
        world.Step(1, kStep);
    }
    // Each pointer helper runs one frame after its event, so a press and the release after it fall
    // in different frames and the launcher handles them separately.
    void Press(float x, float y) {
        world.Press(x, y);
        world.Step(1, kStep);
    }
    void MoveTo(float x, float y) {
        world.Move(x, y);
        world.Step(1, kStep);
    }
    void Release(float x, float y) {
        world.Release(x, y);
        world.Step(1, kStep);
    }
    // The aim is held as a rotation, and its up axis is the direction a shot takes; (0, 1) is
    // straight up.
    glm::vec2 AimUp() const { return glm::vec2(shooter->aimTransform->Up()); }
};

TEST_F(ShooterControllerTest, DeadBandDecidesPressAndReleaseInBothModes) {
    struct Case {
        const char* name;
        bool inverted;
        float pressY, releaseY;  // canvas pixels
        bool drags, shoots;
    };
    // The band's edge lies between 24 and 26 pixels from the launch height, above it in normal
    // mode and below it when inverted. A shot needs both ends past it: pressing at 286 starts a
    // drag, but releasing at 284 cancels it and keeps the unit.
    const Case cases[] = {
        {"normal, press in the band", false, kLaunchY + 24, kLaunchY + 200, false, false},
        {"normal, press below", false, kLaunchY - 100, kLaunchY + 200, false, false},
        {"normal, release in the band", false, kLaunchY + 26, kLaunchY + 24, true, false},
        {"normal, release below", false, kLaunchY + 200, kLaunchY - 100, true, false},
        {"normal, just past the band", false, kLaunchY + 26, kLaunchY + 26, true, true},
        {"inverted, press in the band", true, kLaunchY - 24, kLaunchY - 200, false, false},
        {"inverted, press above", true, kLaunchY + 100, kLaunchY - 200, false, false},
        {"inverted, release in the band", true, kLaunchY - 26, kLaunchY - 24, true, false},
        {"inverted, release above", true, kLaunchY - 200, kLaunchY + 100, true, false},
        {"inverted, just past the band", true, kLaunchY - 26, kLaunchY - 26, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.inverted, 2, c.name);
        Buy();
        BubbleController* loaded = shooter->bubble;
        ASSERT_NE(loaded, nullptr);

        Press(540, c.pressY);
        EXPECT_EQ(shooter->isDragging, c.drags);
        EXPECT_EQ(shooter->aimModel->ActiveSelf(), c.drags);
        EXPECT_EQ(shooter->arrowModel->ActiveSelf(), !c.drags);
        EXPECT_EQ(registry->startAims, c.drags ? 1 : 0);

        // Released even when no drag began: a release far enough up, such as at 460 after a press
        // at 284, must still not shoot.
        Release(540, c.releaseY);
        EXPECT_FALSE(shooter->isDragging);
        EXPECT_FALSE(shooter->aimModel->ActiveSelf());
        EXPECT_EQ(loaded->isShot, c.shoots);
        EXPECT_EQ(shooter->bubble, c.shoots ? nullptr : loaded);
        EXPECT_EQ(shooter->canShoot, !c.shoots);
        EXPECT_EQ(registry->added.size(), c.shoots ? 1u : 0u);
    }
}

TEST_F(ShooterControllerTest, AimFollowsThePointerAndFreezesInTheBand) {
    struct Case {
        bool inverted;
        glm::vec2 pointer;  // canvas pixels
        glm::vec2 aim;      // the expected shot direction
    };
    // Normal mode aims at the finger; inverted mode away from it (lower left aims upper right).
    for (const Case& c : {Case{false, {840, kLaunchY + 400}, {0.6f, 0.8f}},
                          Case{true, {240, kLaunchY - 400}, {0.6f, 0.8f}}}) {
        SCOPED_TRACE(c.inverted ? "inverted" : "normal");
        Build(c.inverted, 2, c.inverted ? "inverted" : "normal");
        Buy();
        Press(540, c.inverted ? kLaunchY - 100 : kLaunchY + 100);
        // The normal pointer is (300, 400) from the launch point, length 500, so the aim is (0.6,
        // 0.8); the inverted one is (-300, -400) away and the aim is its opposite.
        MoveTo(c.pointer.x, c.pointer.y);
        EXPECT_NEAR(AimUp().x, c.aim.x, 1e-4f);
        EXPECT_NEAR(AimUp().y, c.aim.y, 1e-4f);
        // A copy, not a reference, since the check after the next move compares the dot with where
        // it stood here: (0.3, -6.6).
        const glm::vec2 firstDot = Pos(*preview->trajectoryDots[0]);
        EXPECT_NEAR(firstDot.x, 0.5f * c.aim.x, 1e-4f);
        EXPECT_NEAR(firstDot.y, -7.0f + 0.5f * c.aim.y, 1e-4f);

        // Into the dead band: the aim and the preview keep their last direction.
        MoveTo(100, c.inverted ? kLaunchY - 20 : kLaunchY + 20);
        EXPECT_NEAR(AimUp().x, c.aim.x, 1e-4f);
        EXPECT_NEAR(Pos(*preview->trajectoryDots[0]).x, firstDot.x, 1e-4f);
        EXPECT_TRUE(shooter->isDragging);
        Release(100, c.inverted ? kLaunchY - 20 : kLaunchY + 20);
        EXPECT_NE(shooter->bubble, nullptr);  // a release in the band shoots nothing
    }
}

TEST_F(ShooterControllerTest, ShotFliesAlongTheAimAndLeavesAStraightUpPreview) {
    Build(false);
    Buy();
    BubbleController* unit = shooter->bubble;
    Press(540, kLaunchY + 100);
    MoveTo(840, kLaunchY + 400);
    Release(840, kLaunchY + 400);

    ASSERT_EQ(registry->added.size(), 1u);
    EXPECT_EQ(registry->added[0], unit);
    EXPECT_TRUE(unit->isShot);
    EXPECT_NEAR(unit->rb->Velocity().x, 6.0f, 1e-3f);
    EXPECT_NEAR(unit->rb->Velocity().y, 8.0f, 1e-3f);
    EXPECT_EQ(shooter->bubble, nullptr);
    EXPECT_FALSE(shooter->canShoot);
    ASSERT_EQ(registry->changes.size(), 2u);
    // The launcher announces the loaded unit, then null when the shot empties it.
    EXPECT_EQ(registry->changes[0], unit);
    EXPECT_EQ(registry->changes[1], nullptr);

    EXPECT_NEAR(AimUp().x, 0.0f, 1e-6f);
    EXPECT_NEAR(AimUp().y, 1.0f, 1e-6f);
    for (size_t i = 0; i < preview->trajectoryDots.size(); ++i) {
        EXPECT_NEAR(Pos(*preview->trajectoryDots[i]).x, 0.0f, 1e-5f);
        // The first dot stands one spacing ahead of the launch point: -6.5, then -6.0 and so on.
        EXPECT_NEAR(Pos(*preview->trajectoryDots[i]).y, -7.0f + 0.5f * static_cast<float>(i + 1), 1e-5f);
    }

    // Empty again: presses and releases do nothing until the next purchase.
    Press(540, kLaunchY + 100);
    Release(540, kLaunchY + 100);
    EXPECT_FALSE(shooter->isDragging);
    EXPECT_EQ(registry->startAims, 1);
    EXPECT_EQ(registry->added.size(), 1u);
}

// The shadow shows a unit in flight over the grid: it fades out when a unit is loaded and in at the shot.
TEST_F(ShooterControllerTest, TheDropShadowFadesOutAtLoadingAndInAtTheShot) {
    Build(false);
    Buy();
    BubbleController* unit = shooter->bubble;
    // 0.6 s is 30 frames, enough for the fade to be over before the alpha is read.
    world.StepSeconds(0.6f, kStep);
    EXPECT_NEAR(unit->dropShadow->color.a, 0.0f, 1e-5f);
    Press(540, kLaunchY + 100);
    MoveTo(840, kLaunchY + 400);
    Release(840, kLaunchY + 400);
    world.StepSeconds(0.6f, kStep);
    EXPECT_NEAR(unit->dropShadow->color.a, 0.5f, 1e-5f);
}

TEST_F(ShooterControllerTest, WithoutAUnitPointerDoesNothing) {
    Build(false, 0);
    Buy();  // the registry has nothing to give
    EXPECT_EQ(shooter->bubble, nullptr);
    EXPECT_FALSE(shooter->canShoot);
    // A purchase that yields no unit is not announced, not even as null.
    EXPECT_TRUE(registry->changes.empty());
    Press(540, kLaunchY + 100);
    EXPECT_FALSE(shooter->isDragging);
    EXPECT_FALSE(shooter->aimModel->ActiveSelf());
    EXPECT_TRUE(shooter->arrowModel->ActiveSelf());
    Release(540, kLaunchY + 100);
    EXPECT_EQ(registry->startAims, 0);
    EXPECT_TRUE(registry->added.empty());
}

TEST_F(ShooterControllerTest, PointerOverUIIsIgnored) {
    Build(false);
    Buy();
    Press(100, 1800);  // on the button
    EXPECT_FALSE(shooter->isDragging);

    Release(100, 1800);
    Press(540, kLaunchY + 300);
    EXPECT_TRUE(shooter->isDragging);
    MoveTo(100, 1800);  // aiming pauses over the UI
    // Still straight up from the press at x 540; following the pointer would have turned the aim
    // to the left.
    EXPECT_NEAR(AimUp().x, 0.0f, 1e-6f);
    Release(100, 1800);  // the drag goes on
    EXPECT_TRUE(shooter->isDragging);
    EXPECT_TRUE(shooter->aimModel->ActiveSelf());
    EXPECT_NE(shooter->bubble, nullptr);

    // A new press and release off the UI end the drag with a shot, and only one unit is added.
    Press(540, kLaunchY + 300);
    Release(540, kLaunchY + 300);
    EXPECT_EQ(shooter->bubble, nullptr);
    EXPECT_EQ(registry->added.size(), 1u);
}

TEST_F(ShooterControllerTest, BuyingWhileLoadedPopsTheUnitAndSquashesAgain) {
    Build(false);
    Buy();
    BubbleController* first = shooter->bubble;
    EXPECT_EQ(first->GetNode().Position(), glm::vec3(0.0f, -7.0f, 0.0f));
    // Lets the squash from the first purchase end, so that the scale measured below comes from the
    // second alone.
    world.StepSeconds(0.5f);
    EXPECT_EQ(shooter->GetNode().LocalScale(), glm::vec3(1.0f));

    Press(540, kLaunchY + 300);  // a purchase during a drag keeps the drag on
    Buy();
    BubbleController* second = shooter->bubble;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The replaced unit is marked as dying at once; the last check of the test comes half a second
    // later, to give it time to be put away.
    EXPECT_TRUE(first->IsDying());
    EXPECT_TRUE(shooter->canShoot);
    EXPECT_TRUE(shooter->isDragging);
    EXPECT_EQ(registry->changes.back(), second);

    float widest = 1.0f, flattest = 1.0f;
    for (int i = 0; i < 15; ++i) {  // 0.3 s: out over 0.1 s and back over 0.1 s
        // Read before the step, so the frame that Buy already ran is measured too; at 0.02 s a
        // frame, each half takes five frames.
        widest = std::max(widest, shooter->GetNode().LocalScale().x);
        flattest = std::min(flattest, shooter->GetNode().LocalScale().y);
        world.Step(1, kStep);
    }
    EXPECT_NEAR(widest, 1.2f, 1e-4f);
    EXPECT_NEAR(flattest, 0.7f, 1e-4f);
    EXPECT_EQ(shooter->GetNode().LocalScale(), glm::vec3(1.0f));
    world.StepSeconds(0.5f);
    EXPECT_FALSE(first->GetEntity().ActiveSelf());  // popped and put away
}

TEST_F(ShooterControllerTest, ServesItsUnitAndLaunchPoint) {
    Build(false);
    // The query is answered even with nothing loaded; null then means an empty launcher.
    EXPECT_EQ(ShooterController::e_GetUnit.Invoke(), nullptr);
    EXPECT_EQ(ShooterController::e_ReturnLaunchPoint.Invoke(), shooter->launchPoint);
    Buy();
    EXPECT_EQ(ShooterController::e_GetUnit.Invoke(), shooter->bubble);
    shooter->GetEntity().SetActive(false);
    // Switching the launcher off withdraws its handler, so a purchase no longer reaches it.
    EXPECT_FALSE(ShooterController::e_OnBuyUnit.IsServed());
}

}  // namespace
