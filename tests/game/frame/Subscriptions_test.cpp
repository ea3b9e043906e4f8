// A declared subscription list: applied in its order, undone whole, other handlers left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AppFocus.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

// Shared by all listeners, so it records the order across them; it is cleared before each round
// that is checked.
std::vector<std::string> calls;

Hook<void()> tick{"SubscriptionsTest.e_Tick"};
Hook<int()> answer{"SubscriptionsTest.e_Answer"};

struct Listener {
    std::string id;
    void First() { calls.push_back(id + ":first"); }
    void Second() { calls.push_back(id + ":second"); }
    int Answer() { return 42; }
    static const Subscriptions<Listener> kSubscriptions;
};

// Second is listed before First on purpose: the order of calls then shows the list's order and not
// that of the declarations.
const Subscriptions<Listener> Listener::kSubscriptions{
    Serve<tick, &Listener::Second>{},
    Serve<answer, &Listener::Answer>{},
    Serve<tick, &Listener::First>{},
};

TEST(SubscriptionsTest, AppliesInListedOrderAndUndoesOnlyItsOwnHandlers) {
    calls.clear();
    Listener a{"a"}, b{"b"};
    Listener::kSubscriptions.Apply(&a);
    Listener::kSubscriptions.Apply(&b);
    tick.Invoke();
    // All of a's handlers come before b's, because a was applied first.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:second", "a:first", "b:second", "b:first"}));
    EXPECT_EQ(answer.Invoke(), 42);

    Listener::kSubscriptions.Undo(&a);
    calls.clear();
    tick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b:second", "b:first"}));
    // Only b's handler is left: undoing a must find its own entry, although b subscribed the same
    // method.
    EXPECT_EQ(answer.HandlerCount(), 1);

    Listener::kSubscriptions.Undo(&b);
    EXPECT_FALSE(tick.IsServed());
    EXPECT_FALSE(answer.IsServed());
}

}  // namespace

namespace {

struct FocusWatcher {
    std::vector<bool> heard;
    // Holds the listener's id while applied; Undo needs it to remove the right listener and then
    // sets it back to 0.
    int focusListener = 0;
    void OnFocus(bool focused) { heard.push_back(focused); }
    static const Subscriptions<FocusWatcher> kSubscriptions;
};

const Subscriptions<FocusWatcher> FocusWatcher::kSubscriptions{
    ServeFocus<&FocusWatcher::OnFocus, &FocusWatcher::focusListener>{},
};

TEST(SubscriptionsTest, AFocusListenerIsHeardWhileAppliedAndGoneAfterUndo) {
    test::TestWorld world;  // focus of its own
    FocusWatcher watcher;
    FocusWatcher::kSubscriptions.Apply(&watcher);
    engine::AppFocus::Set(false);
    FocusWatcher::kSubscriptions.Undo(&watcher);
    EXPECT_EQ(watcher.focusListener, 0);
    // Sent after Undo, so it must not be heard: the list keeps only the false from before.
    engine::AppFocus::Set(true);
    EXPECT_EQ(watcher.heard, std::vector<bool>{false});
}

}  // namespace
