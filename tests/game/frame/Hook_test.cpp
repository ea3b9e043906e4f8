// The hook rules: order, equality, last-equal removal, snapshot invocation, last result, empty hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/frame/Hook.h"

using namespace game;

namespace {

// Shared log of all handlers in this file, in call order. Handlers return nothing to the test, so
// the order is read from here.
std::vector<std::string> calls;

// A handler owner with two methods of the same signature, so that tests can tell equality by
// instance from equality by method.
struct Server {
    std::string id;
    int answer = 0;
    void Note(int v) { calls.push_back(id + ":" + std::to_string(v)); }
    void Other(int v) { calls.push_back(id + "/other:" + std::to_string(v)); }
    int Answer() { return answer; }
};

// These hooks live as long as the process, while the servers are locals of a test. SetUp clears
// them so that no pointer to a dead server is called.
Hook<void(int)> notify{"Test.e_Notify"};
Hook<int()> query{"Test.e_Query"};

class HookTest : public ::testing::Test {
protected:
    // Also called by hand inside the table test, where every case needs the same empty start.
    void SetUp() override {
        calls.clear();
        notify.Clear();
        query.Clear();
    }
};

TEST_F(HookTest, HandlersRunInTheOrderTheyWereAdded) {
    Server a{"a"}, b{"b"};
    notify.Add<&Server::Note>(&a);
    notify.Add<&Server::Note>(&b);
    notify.Add<&Server::Other>(&a);
    notify.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a/other:1"}));
}

TEST_F(HookTest, AddingAndRemovingFollowEqualityByInstanceAndMethod) {
    struct Case {
        const char* name;
        // Gets both servers of the case and edits the global hook directly, which is why the
        // lambdas capture nothing.
        std::function<void(Server&, Server&)> change;
        std::vector<std::string> expected;
    };
    // Each change starts from a.Note, b.Note, a.Other, and 7 is then sent through the result.
    const std::vector<Case> cases = {
        {"remove drops only that instance's method",
         [](Server& a, Server&) { notify.Remove<&Server::Note>(&a); },
         {"b:7", "a/other:7"}},
        {"re-activation balances: add then remove leaves one",
         [](Server& a, Server&) {
             // The list becomes a, b, a/other, a. Dropping the last equal entry restores the
             // starting order; dropping the first would give b, a/other, a.
             notify.Add<&Server::Note>(&a);
             notify.Remove<&Server::Note>(&a);
         },
         {"a:7", "b:7", "a/other:7"}},
        {"a duplicate add is called twice",
         [](Server& a, Server&) { notify.Add<&Server::Note>(&a); },
         {"a:7", "b:7", "a/other:7", "a:7"}},
        {"removing an absent handler changes nothing",
         [](Server&, Server& b) { notify.Remove<&Server::Other>(&b); },
         {"a:7", "b:7", "a/other:7"}},
        {"removal takes the last equal element",
         [](Server& a, Server&) {
             notify.Add<&Server::Note>(&a);
             notify.Remove<&Server::Note>(&a);
             // The first removal took the appended entry, this one takes the original at the
             // front, which leaves b and a/other.
             notify.Remove<&Server::Note>(&a);
         },
         {"b:7", "a/other:7"}},
    };
    for (const Case& c : cases) {
        // GoogleTest runs SetUp once per test, not per case, so the handlers and calls of the
        // previous case are cleared here.
        SetUp();
        Server a{"a"}, b{"b"};
        notify.Add<&Server::Note>(&a);
        notify.Add<&Server::Note>(&b);
        notify.Add<&Server::Other>(&a);
        c.change(a, b);
        notify.Invoke(7);
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST_F(HookTest, ChangesDuringAnInvocationTakeEffectForTheNextOne) {
    // A handler that edits the hook while the hook is calling it: it removes itself and a handler
    // still to come, and adds a new one.
    struct SelfChanging {
        Server* late;
        SelfChanging* self;
        Server* later;
        void Fire(int) {
            calls.push_back("fire");
            notify.Remove<&SelfChanging::Fire>(self);
            notify.Remove<&Server::Note>(later);
            notify.Add<&Server::Note>(late);
        }
    };
    Server b{"b"}, c{"c"}, late{"late"};
    SelfChanging s{&late, nullptr, &c};
    s.self = &s;
    notify.Add<&SelfChanging::Fire>(&s);
    notify.Add<&Server::Note>(&b);
    notify.Add<&Server::Note>(&c);
    notify.Invoke(1);
    // c, removed by an earlier handler, still runs; the late handler waits for the next call.
    EXPECT_EQ(calls, (std::vector<std::string>{"fire", "b:1", "c:1"}));
    calls.clear();
    notify.Invoke(2);
    // After the first call the list held b and late: fire removed itself and c, then appended
    // late.
    EXPECT_EQ(calls, (std::vector<std::string>{"b:2", "late:2"}));

    // A lone handler that replaces itself: the new one waits for the next call too.
    notify.Clear();
    calls.clear();
    // c is no longer on the hook here, so that removal finds nothing and only the self-removal and
    // the add count.
    SelfChanging alone{&late, nullptr, &c};
    alone.self = &alone;
    notify.Add<&SelfChanging::Fire>(&alone);
    notify.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"fire"}));
    calls.clear();
    notify.Invoke(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"late:4"}));
}

TEST_F(HookTest, QueryReturnsTheLastHandlersAnswerAndNoneWhenEmpty) {
    Server a{"a", 1}, b{"b", 2};
    // With no handler the answer is the zero value of the return type.
    EXPECT_EQ(query.InvokeIfServed(), 0);
    query.Add<&Server::Answer>(&a);
    query.Add<&Server::Answer>(&b);
    // Both handlers are on the hook; the result of b wins because it was added last, and once b is
    // gone the 1 of a comes through.
    EXPECT_EQ(query.Invoke(), 2);
    query.Remove<&Server::Answer>(&b);
    EXPECT_EQ(query.Invoke(), 1);
}

TEST_F(HookTest, MustBeServedOnAnEmptyHookLogsAndAbandonsTheStep) {
    engine::LogCapture log;
    // Invoke demands a handler and ends the step by an exception, with the hook's name in the log;
    // InvokeIfServed accepts an empty hook.
    EXPECT_THROW(notify.Invoke(1), engine::StepAbandoned);
    EXPECT_TRUE(log.Contains("hook Test.e_Notify must be served but has no handler"));
    notify.InvokeIfServed(1);  // if served: nothing at all
    EXPECT_TRUE(calls.empty());
}

}  // namespace
