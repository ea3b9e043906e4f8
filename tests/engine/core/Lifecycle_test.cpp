// Component lifecycle, frame order, time scale, delayed calls, routines and scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

namespace {

// One log for all recorders, in the order of the calls, so tests can compare sequences across
// entities and scenes.
std::vector<std::string> events;

// Writes its label and the name of the callback to the log, as in "r.Awake". Update only raises a
// counter, so the lists the tests compare do not grow with every frame.
class Recorder : public engine::Component {
public:
    std::string tagName = "r";
    int ticks = 0;
    static void Describe(engine::TypeBuilder<Recorder>& t) {
        // Naming the method lets Invoke find Ping by its text.
        t.Field("tagName", &Recorder::tagName).Method("Ping", &Recorder::Ping);
    }
    void Ping() { events.push_back(tagName + ".Ping@" + std::to_string(engine::Time::FrameCount())); }
    void Awake() override { events.push_back(tagName + ".Awake"); }
    void OnEnable() override { events.push_back(tagName + ".OnEnable"); }
    void Start() override { events.push_back(tagName + ".Start"); }
    void Update() override { ++ticks; }
    void OnDisable() override { events.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { events.push_back(tagName + ".OnDestroy"); }
};
ENGINE_REGISTER_COMPONENT(Recorder)

class LifecycleTest : public ::testing::Test {
protected:
    // The log is global and keeps the entries of the test before, so each test has to start by
    // emptying it.
    void SetUp() override { events.clear(); }
    test::TestWorld world;
};

TEST_F(LifecycleTest, OrderAcrossActivationDeactivationAndReactivation) {
    Recorder* r = nullptr;
    world.LoadWith([&](engine::Scene& s) { r = &s.CreateEntity("a").AddComponent<Recorder>(); });
    // Loading already wakes and enables the component; Start waits for the first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    world.Step();
    EXPECT_EQ(events.back(), "r.Start");
    // Start and the first Update happen in the same frame, so one step gives one tick.
    EXPECT_EQ(r->ticks, 1);

    r->GetEntity().SetActive(false);
    world.Step(3);
    EXPECT_EQ(r->ticks, 1);  // no updates while inactive
    r->GetEntity().SetActive(true);
    world.Step();
    // Switching off and on repeats OnDisable and OnEnable, but Awake and Start run once in the
    // component's life.
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnEnable"}));
    EXPECT_EQ(r->ticks, 2);

    // Only marks the entity: the log stays the same until the next step finishes.
    world.Scene().Destroy(r->GetEntity());
    EXPECT_EQ(events.back(), "r.OnEnable");  // destruction waits for the end of the frame
    world.Step();
    EXPECT_EQ(events.back(), "r.OnDestroy");
}

// An update pass runs the live components in creation order, as they are when their turn comes:
// one switched on ahead of the running one runs in this pass, one behind it in the next.
TEST_F(LifecycleTest, SwitchingDuringAnUpdatePassFollowsCreationOrder) {
    // Logs its label first and then runs the test's action, so the log shows the order of the
    // updates even when the action switches other components.
    struct Switcher : engine::Component {
        std::string label;
        std::function<void()> onUpdate;
        void Update() override {
            events.push_back(label);
            if (onUpdate) onUpdate();
        }
    };
    std::vector<Switcher*> s;
    // The entities are created from "a" to "e", so the index in s is also the place in the update
    // order.
    world.LoadWith([&](engine::Scene& scene) {
        for (const char* label : {"a", "b", "c", "d", "e"}) {
            s.push_back(&scene.CreateEntity(label).AddComponent<Switcher>());
            s.back()->label = label;
        }
    });
    world.Step();  // everyone started
    // Before the pass "b" and "d" are off, so one sleeper lies on each side of the component that
    // will wake them.
    s[1]->GetEntity().SetActive(false);
    s[3]->GetEntity().SetActive(false);
    events.clear();
    s[0]->onUpdate = [&] {
        s[2]->GetEntity().SetActive(false);  // ahead: skipped
        s[3]->GetEntity().SetActive(true);   // ahead: runs now
        s[4]->GetEntity().SetActive(false);  // ahead, off and on again: runs in its place
        s[4]->GetEntity().SetActive(true);
    };
    // This action runs only if "d" gets its turn in the same pass that switched it on.
    s[3]->onUpdate = [&] {
        s[1]->GetEntity().SetActive(true);   // behind: next pass
        s[0]->GetEntity().SetActive(false);  // behind, off and on again: not again in this pass
        s[0]->GetEntity().SetActive(true);
    };
    world.Step();
    // Traced: "a" runs and turns "c" off and "d" on, "d" runs and turns "b" on, and "e" keeps its
    // place after its switch off and on.
    EXPECT_EQ(events, (std::vector<std::string>{"a", "d", "e"}));
    // The actions are cleared so that the next pass shows only the result of the switching: "b"
    // has joined and "c" is still off.
    s[0]->onUpdate = nullptr;
    s[3]->onUpdate = nullptr;
    events.clear();
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "d", "e"}));
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeUntilTheChildIsActiveInHierarchy) {
    engine::Entity* parent = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        parent = &s.CreateEntity("p");
        // The parent is switched off before the child exists. The child's own flag stays on, yet
        // it is not active in the hierarchy.
        parent->SetActive(false);
        s.CreateEntity("c", &parent->GetNode()).AddComponent<Recorder>();
    });
    EXPECT_TRUE(events.empty());
    // The callbacks arrive within this call; the test takes no step before checking them.
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, TimeScaleZeroStopsDelayedCallsAndGameWaitsButNotRealWaits) {
    // Two waits of equal length, one on the scaled clock and one on the real clock, so the time
    // scale is all that tells them apart.
    struct Waiter : engine::Component {
        bool gameDone = false, realDone = false;
        engine::Routine Game() {
            co_await engine::WaitSeconds(0.5f);
            gameDone = true;
        }
        engine::Routine Real() {
            co_await engine::WaitRealSeconds(0.5f);
            realDone = true;
        }
    };
    Waiter* w = nullptr;
    Recorder* r = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        auto& e = s.CreateEntity("w");
        w = &e.AddComponent<Waiter>();
        r = &e.AddComponent<Recorder>();
    });
    world.Step();
    w->StartRoutine(w->Game());
    w->StartRoutine(w->Real());
    r->Invoke("Ping", 0.2f);
    // Set after the waits and the call have begun, so the zero scale has to hold up work that is
    // already pending.
    engine::Time::SetScale(0.0f);
    // One real second covers the 0.5 second real wait, while scaled time does not advance at all.
    world.StepSeconds(1.0f);
    EXPECT_FALSE(w->gameDone);
    EXPECT_TRUE(w->realDone);
    // Ping adds the frame number to its entry, so the search is for the name alone.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.find("Ping") != std::string::npos; }),
              0);
    engine::Time::SetScale(1.0f);
    // Now one second of game time passes, enough for the 0.5 second wait and for the call delayed
    // by 0.2 seconds.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(w->gameDone);
    EXPECT_TRUE(r->IsInvoking("Ping") == false);
}

TEST_F(LifecycleTest, DeactivationCutsRoutinesShort) {
    // The loop has no end of its own, so if the counter stops, the routine was cut short from
    // outside.
    struct Looper : engine::Component {
        int steps = 0;
        engine::Routine Loop() {
            for (;;) {
                ++steps;
                co_await engine::NextFrame();
            }
        }
    };
    Looper* l = nullptr;
    world.LoadWith([&](engine::Scene& s) { l = &s.CreateEntity("l").AddComponent<Looper>(); });
    world.Step();
    l->StartRoutine(l->Loop());
    world.Step(3);
    int before = l->steps;
    // One pass when the routine starts and one in each of the three frames make 4.
    EXPECT_EQ(before, 4);
    // No frame passes between off and on, and still the routine is gone: it is not paused, and it
    // would have to be started again.
    l->GetEntity().SetActive(false);
    l->GetEntity().SetActive(true);
    world.Step(3);
    EXPECT_EQ(l->steps, before);
}

TEST_F(LifecycleTest, SceneLoadTakesEffectAtTheNextFrameBoundary) {
    // Scenes are numbered in the order they are added, so "A" is 0 and "B" is 1.
    world.AddScene("A", [](engine::Scene& s) { s.CreateEntity("a").AddComponent<Recorder>().tagName = "a"; });
    world.AddScene("B", [](engine::Scene& s) { s.CreateEntity("b").AddComponent<Recorder>().tagName = "b"; });
    // Has to exist before the load, because it is checked for the line that the load writes.
    engine::LogCapture log;
    world.Load("A");
    world.Step();
    // Only asks for the change. The running scene stays active, so code after this call still
    // works with "A".
    engine::SceneManager::LoadScene("B");
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "A");
    world.Step();
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "B");
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
    EXPECT_TRUE(log.Contains("Loaded scene \"B\""));
    // The old scene was disabled and destroyed before the new one woke.
    auto pos = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
    // An event that never happened gets the position events.size(), which is not less than any
    // other, so these checks also require that "A" was disabled and destroyed.
    EXPECT_LT(pos("a.OnDisable"), pos("b.Awake"));
    EXPECT_LT(pos("a.OnDestroy"), pos("b.Awake"));
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRedirectsInnerLinks) {
    struct Linker : engine::Component {
        engine::Entity* inner = nullptr;
        engine::Entity* outer = nullptr;
        static void Describe(engine::TypeBuilder<Linker>& t) {
            t.Field("inner", &Linker::inner).Field("outer", &Linker::outer);
        }
    };
    (void)engine::ComponentType<Linker>();
    engine::Entity *original = nullptr, *child = nullptr, *elsewhere = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        original = &s.CreateEntity("orig");
        child = &s.CreateEntity("child", &original->GetNode());
        elsewhere = &s.CreateEntity("elsewhere");
        auto& l = original->AddComponent<Linker>();
        // One link points inside the copied tree and the other outside it, so the two must be
        // treated differently.
        l.inner = child;
        l.outer = elsewhere;
        original->AddComponent<Recorder>().tagName = "copyme";
    });
    engine::Entity& copy = world.Scene().Instantiate(*original);
    auto* l = copy.GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    // The copy's link has to lead to the copy's own child; the outer link below keeps the original
    // target, which was not copied.
    EXPECT_EQ(l->inner, &copy.GetNode().GetChild(0)->GetEntity());
    EXPECT_NE(l->inner, child);
    EXPECT_EQ(l->outer, elsewhere);
    EXPECT_EQ(copy.GetComponent<Recorder>()->tagName, "copyme");
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacement) {
    world.LoadWith([](engine::Scene&) {});
    auto& a = world.Scene().CreateEntity("a");
    auto& b = world.Scene().CreateEntity("b");
    a.GetNode().SetLocalPosition({2, 3, 0});
    a.GetNode().SetLocalAngle(90);
    b.GetNode().SetLocalPosition({5, 5, 0});
    // Here "b" has the world offset (3, 2) from a parent turned by 90 degrees. Its local placement
    // has to be worked out anew, as keeping the local numbers (5, 5) would move it in the world.
    b.GetNode().SetParent(&a.GetNode());
    glm::vec3 p = b.GetNode().Position();
    // The rotation goes through floating-point arithmetic, so a small tolerance is needed.
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 5, 1e-5);
    // Moving the parent by 1 along x carries the child from 5 to 6, which shows that it is really
    // attached.
    a.GetNode().SetLocalPosition(a.GetNode().LocalPosition() + glm::vec3(1, 0, 0));
    EXPECT_NEAR(b.GetNode().Position().x, 6, 1e-5);
    // The shortest turn from world up onto a vector.
    b.GetNode().SetUp({1, 0, 0});
    EXPECT_NEAR(b.GetNode().Up().x, 1, 1e-5);
    EXPECT_NEAR(b.GetNode().Up().y, 0, 1e-5);
}

}  // namespace
