// The tutorial battle's pointers: the pulsing finger on the cheapest affordable purchase slot, the
// purchases that close it, and the aim finger that swings until the player aims.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frame/GameManager.h"
#include "game/hud/UnitUIGamePlaySlotController.h"
#include "game/shooting/ShooterController.h"
#include "game/tutorial/TutorialAimFinger.h"
#include "game/tutorial/TutorialBuyCheckController.h"
#include "game/tutorial/TutorialFingerController.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

// Builds slots, fingers and a buy controller by hand, then changes what is affordable or reports
// purchases and watches which finger opens. Slots and fingers are parallel lists: finger i points
// at slot i, and Opened reports in the same order. The isOpened and isClosed flags change as soon
// as a finger is started or closed, while its image fades over later frames, so tests of alpha
// step past the fade first. Build must run before anything else, as it fills the pointers that the
// tests use.
class BuyCheckTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The events are static and outlive the scene. Unloading first gives the controllers the
        // chance to remove their handlers, and one left behind would be called in the next test.
        world.Scene().Unload();
        EXPECT_FALSE(ShooterController::e_OnStartAim.IsServed());
        EXPECT_FALSE(GameManager::e_GameOver.IsServed());
    }

    // Purchase slots at these prices, affordable or not, each with its finger, and the aim finger.
    void Build(std::vector<int> prices, std::vector<bool> affordable, int buyCountsStart = 0) {
        world.LoadWith([&](engine::Scene& s) {
            for (size_t i = 0; i < prices.size(); ++i) {
                auto& slot = s.CreateEntity("slot" + std::to_string(i)).AddComponent<UnitUIGamePlaySlotController>();
                slot.price = prices[i];
                slot.button = &s.CreateEntity("button", &slot.GetNode()).AddComponent<engine::Button>();
                slot.button->interactable = affordable[i];
                slots.push_back(&slot);

                auto& finger = s.CreateEntity("finger" + std::to_string(i)).AddComponent<TutorialFingerController>();
                finger.fingerImage = &s.CreateEntity("image", &finger.GetNode()).AddComponent<engine::UIImage>();
                // Images start invisible, so an alpha of 1 later can only come from a fade-in.
                finger.fingerImage->color.a = 0.0f;
                finger.sizeLimit = {1.0f, 1.5f};
                finger.scaleSpeed = 0.25f;
                finger.fadeDuration = 0.2f;
                fingers.push_back(&finger);
            }
            aim = &s.CreateEntity("aim").AddComponent<TutorialAimFinger>();
            aim->fingerImage = &s.CreateEntity("image", &aim->GetNode()).AddComponent<engine::UIImage>();
            aim->fingerImage->color.a = 0.0f;
            engine::Entity& left = s.CreateEntity("left");
            left.GetNode().SetLocalPosition({-2.0f, 5.0f, 0.0f});
            engine::Entity& right = s.CreateEntity("right");
            right.GetNode().SetLocalPosition({2.0f, -5.0f, 0.0f});
            // The two limits are the two ends of the swing, not one limit per axis. Only their x
            // values, -2 and 2, should matter; the differing y values would show up if the finger
            // followed them.
            aim->moveLimitX = &left.GetNode();
            aim->moveLimitY = &right.GetNode();
            aim->moveSpeed = 0.25f;
            aim->fadeDuration = 0.2f;
            aim->additionalObjectToHide = &s.CreateEntity("launcher hint");

            // The controller comes last because it is given the finished lists and the aim finger.
            check = &s.CreateEntity("buy check").AddComponent<TutorialBuyCheckController>();
            check->unitUISlots = slots;
            check->tutorialFingers = fingers;
            check->tutorialAimFinger = aim;
            check->buyCountsStart = buyCountsStart;
        });
        // The first choice of a finger falls within these steps, so tests can look at Opened
        // straight after Build.
        world.Step(2);
    }

    std::vector<bool> Opened() const {
        std::vector<bool> opened;
        for (auto* f : fingers) opened.push_back(f->isOpened);
        return opened;
    }

    test::TestWorld world;
    // These pointers refer to components owned by the scene and are not valid once it is unloaded.
    std::vector<UnitUIGamePlaySlotController*> slots;
    std::vector<TutorialFingerController*> fingers;
    TutorialAimFinger* aim = nullptr;
    TutorialBuyCheckController* check = nullptr;
};

TEST_F(BuyCheckTest, PointsAtTheCheapestAffordableSlotTheEarliestAmongEqualPrices) {
    Build({30, 20, 20}, {true, true, true});
    EXPECT_EQ(Opened(), (std::vector<bool>{false, true, false}));
    // Showing a finger uses up this flag, which is why a later change in prices or money opens no
    // second one.
    EXPECT_FALSE(check->canShowFinger);
    // The fade takes 0.2 s, so 0.3 s is enough to reach full alpha.
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(fingers[1]->fingerImage->color.a, 1.0f);
    EXPECT_EQ(fingers[0]->fingerImage->color.a, 0.0f);
}

TEST_F(BuyCheckTest, SkipsUnaffordableSlots) {
    Build({10, 15, 20, 25}, {false, true, true, true});
    EXPECT_EQ(Opened(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(BuyCheckTest, AnInactiveSlotIsNeverPointedAt) {
    // Both slots start unaffordable so that Build's own steps open no finger before slot 0 is
    // switched off.
    Build({10, 15}, {false, false});
    slots[0]->GetEntity().SetActive(false);  // a kind not unlocked
    slots[0]->button->interactable = true;
    slots[1]->button->interactable = true;
    world.Step();
    EXPECT_EQ(Opened(), (std::vector<bool>{false, true}));
}

TEST_F(BuyCheckTest, WithNothingAffordableTheFingerWaitsThenShowsOnce) {
    Build({30, 20}, {false, false});
    world.Step(10);
    EXPECT_EQ(Opened(), (std::vector<bool>{false, false}));
    slots[0]->button->interactable = true;  // money has grown
    world.Step();
    EXPECT_EQ(Opened(), (std::vector<bool>{true, false}));
    slots[1]->button->interactable = true;  // a cheaper slot later: no second finger
    world.Step(5);
    EXPECT_EQ(Opened(), (std::vector<bool>{true, false}));
}

TEST_F(BuyCheckTest, FingersStartFromTheGivenPurchaseCount) {
    Build({30, 20}, {true, true}, 2);
    EXPECT_EQ(Opened(), (std::vector<bool>{false, false}));
    // With a start count of 2, the first purchase brings buyCounts to 1 and shows nothing; the
    // second reaches 2 and opens the finger on the cheaper slot.
    check->OnBuy();
    world.Step(3);
    EXPECT_EQ(Opened(), (std::vector<bool>{false, false}));
    check->OnBuy();
    world.Step();
    EXPECT_EQ(Opened(), (std::vector<bool>{false, true}));
    EXPECT_EQ(check->buyCounts, 2);

    world.StepSeconds(0.5f);
    check->OnBuy();  // every later purchase shows the finger again
    world.Step();
    EXPECT_FALSE(check->canShowFinger);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(fingers[1]->fingerImage->color.a, 1.0f);
    EXPECT_EQ(check->buyCounts, 3);
}

TEST_F(BuyCheckTest, APurchaseClosesTheFingersAndStartsTheAimFingerWhichAimingCloses) {
    Build({30, 20}, {true, true});
    world.StepSeconds(0.3f);
    // Both slots are made unaffordable before the purchase, so no slot finger is opened again and
    // the fade to zero can be checked.
    slots[1]->button->interactable = false;
    slots[0]->button->interactable = false;
    check->OnBuy();
    EXPECT_TRUE(fingers[0]->isClosed);  // every active finger closes, shown or not
    EXPECT_TRUE(fingers[1]->isClosed);
    EXPECT_TRUE(aim->isOpened);
    world.StepSeconds(0.3f);
    EXPECT_EQ(fingers[1]->fingerImage->color.a, 0.0f);
    EXPECT_FLOAT_EQ(aim->fingerImage->color.a, 1.0f);

    ShooterController::e_OnStartAim.InvokeIfServed();
    EXPECT_TRUE(aim->isClosed);
    EXPECT_FALSE(aim->additionalObjectToHide->ActiveSelf());
    world.StepSeconds(0.3f);
    EXPECT_EQ(aim->fingerImage->color.a, 0.0f);
}

TEST_F(BuyCheckTest, GameOverClosesThePulsingFingersButNotTheAimFinger) {
    Build({30, 20}, {true, true});
    // The purchase is what opens the aim finger, so there is one for the end of the game to leave
    // alone.
    check->OnBuy();
    GameManager::e_GameOver.InvokeIfServed(true, nullptr);
    EXPECT_TRUE(fingers[0]->isClosed);
    EXPECT_TRUE(fingers[1]->isClosed);
    EXPECT_TRUE(aim->isOpened);
    EXPECT_FALSE(aim->isClosed);
}

// The ends a value reaches while frames run, in the order it first reaches each (within 1e-4).
struct Extremes {
    float low, high;
    std::vector<float> reached;  // each end once per visit
    // Frames spent resting at one end add a single entry, and so does a return to it without
    // reaching the other. The values 1.2, 1.2, 1.35, 1.5, 1.2 give 1.2, 1.5, 1.2.
    void Sample(float v) {
        for (float end : {low, high})
            if (std::abs(v - end) < 1e-4f && (reached.empty() || reached.back() != end)) reached.push_back(end);
    }
};

TEST_F(BuyCheckTest, TheFingerPulsesBetweenItsScalesInRealTime) {
    Build({20}, {true});
    // Scaled time stands still from here, so any movement must be driven by real time. The scale
    // is global and is set back to 1 at the end of the test.
    engine::Time::SetScale(0.0f);  // a step holding time
    TutorialFingerController& f = *fingers[0];
    f.sizeLimit = {1.2f, 1.5f};
    // The pulse's current value is moved to the new lower end as well, since Build's steps ran
    // with the old limit of 1.0.
    f.currentValue = 1.2f;
    Extremes scale{1.2f, 1.5f, {}};
    for (int i = 0; i < 90; ++i) {  // 1.5 s: the fade, then about five pulses
        world.Step();
        scale.Sample(f.GetNode().LocalScale().x);
        EXPECT_EQ(f.GetNode().LocalScale().x, f.GetNode().LocalScale().z);
    }
    // Four visits mean the pulse went up and down and up again, and the check also guards the
    // indexing below.
    ASSERT_GE(scale.reached.size(), 4u);
    // Exact comparison works because Sample stores the end itself, not the measured value.
    EXPECT_EQ(scale.reached[0], 1.2f);  // sizeLimit.x first
    EXPECT_EQ(scale.reached[1], 1.5f);

    f.CloseTutorialObject();  // the pulse in progress ends, then nothing moves
    world.StepSeconds(0.3f);
    const float settled = f.GetNode().LocalScale().x;
    world.StepSeconds(0.5f);
    EXPECT_EQ(f.GetNode().LocalScale().x, settled);
    EXPECT_FALSE(f.canFloat);
    engine::Time::SetScale(1.0f);
}

TEST_F(BuyCheckTest, TheAimFingerGoesToTheFirstEndThenSwingsAlongXOnly) {
    // The slot is unaffordable so that no slot finger opens, and the aim finger is started
    // directly instead of by a purchase.
    Build({20}, {false});
    engine::Time::SetScale(0.0f);
    aim->StartTutorialObject();
    engine::Node& finger = aim->fingerImage->GetNode();
    // The start is midway in x, and its y of 1 matches neither end, so any drift towards 5 or -5
    // would be caught.
    finger.SetPosition({0.0f, 1.0f, 0.0f});
    Extremes x{-2.0f, 2.0f, {}};
    for (int i = 0; i < 90; ++i) {
        world.Step();
        x.Sample(finger.Position().x);
        EXPECT_FLOAT_EQ(finger.Position().y, 1.0f);
    }
    ASSERT_GE(x.reached.size(), 4u);
    EXPECT_EQ(x.reached[0], -2.0f);  // moveLimitX's end first
    EXPECT_EQ(x.reached[1], 2.0f);
    engine::Time::SetScale(1.0f);
}

TEST_F(BuyCheckTest, AFingerCanBeStartedAgainAfterAClose) {
    Build({20}, {true});
    TutorialFingerController& f = *fingers[0];
    world.StepSeconds(0.6f);
    f.CloseTutorialObject();
    // Half of the 0.2 s fade has passed, so the restart meets a fade-out still running.
    world.StepSeconds(0.1f);  // mid fade-out
    f.StartTutorialObject();
    world.StepSeconds(0.6f);
    // Full alpha here means the interrupted fade-out did not go on to hide the restarted finger.
    EXPECT_FLOAT_EQ(f.fingerImage->color.a, 1.0f);
    EXPECT_TRUE(f.canFloat);
    EXPECT_TRUE(f.isClosed);  // stays set from the first close
}

}  // namespace
