// The listener mechanism: order, identity, replacement, removal and notification rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofEvents.h"

namespace {

// Every listener appends "name:detail" here. SetUp and fire clear it, so each expectation sees
// only the calls of a single notification.
std::vector<std::string> calls;

// Each of the three members records its call under the listener's name. taking returns take, which
// lets a test decide whether this listener ends the notification.
struct Listener {
    std::string name;
    bool take = false;
    void onInt(int& v) { calls.push_back(name + ":" + std::to_string(v)); }
    void other(int&) { calls.push_back(name + ":other"); }
    bool taking(int&) {
        calls.push_back(name + ":taking");
        return take;
    }
};

// Adds nothing to Listener, so a Derived object differs from a Listener only in the class it is
// handed over as.
struct Derived : Listener {};

class EventRules : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // Clears the record, notifies once with a local copy of v and returns what the listeners
    // recorded, so a test compares one notification at a time.
    std::vector<std::string> fire(int v = 1) {
        calls.clear();
        event.notify(v);
        return calls;
    }
    ofEvent<int> event;
    // Only the names are given, so take stays false for all three.
    Listener a{"a"}, b{"b"}, c{"c"};
};

using Calls = std::vector<std::string>;

// Priorities 200, -1, 200 and 0 must fire as -1, 0, 200, 200, and the two at 200 keep their
// registration order, a before c. a's two members count as separate registrations.
TEST_F(EventRules, LowerPriorityFirstAndEqualPrioritiesInRegistrationOrder) {
    ofAddListener(event, &a, &Listener::onInt, 200);
    ofAddListener(event, &b, &Listener::onInt, -1);
    ofAddListener(event, &c, &Listener::onInt, 200);
    ofAddListener(event, &a, &Listener::other, 0);
    EXPECT_EQ(fire(), (Calls{"b:1", "a:other", "a:1", "c:1"}));
}

// The repeated a/onInt at 200 does not add a second entry: size stays 2, and a now fires after b,
// as if it had been moved to the end of its priority.
TEST_F(EventRules, RegisteringAgainLeavesOneRegistrationLastOfItsPriority) {
    ofAddListener(event, &a, &Listener::onInt, 200);
    ofAddListener(event, &b, &Listener::onInt, 200);
    ofAddListener(event, &a, &Listener::onInt, 200);
    EXPECT_EQ(fire(), (Calls{"b:1", "a:1"}));
    EXPECT_EQ(event.size(), 2u);
}

// Each case starts from a fresh event holding only a/onInt at -1 and applies one removal. Only the
// exact object, member and priority silence a, and removing it a second time changes nothing.
TEST_F(EventRules, RemovalNeedsTheSameObjectMemberAndPriority) {
    struct Case {
        const char* what;
        std::function<void(ofEvent<int>&, Listener&, Listener&)> remove;
        Calls expected;
    } cases[] = {
        {"same registration", [](auto& e, auto& a, auto&) { e.remove(&a, &Listener::onInt, -1); }, {}},
        {"other priority", [](auto& e, auto& a, auto&) { e.remove(&a, &Listener::onInt, 0); }, {"a:1"}},
        {"other member", [](auto& e, auto& a, auto&) { e.remove(&a, &Listener::other, -1); }, {"a:1"}},
        {"other object", [](auto& e, auto&, auto& b) { e.remove(&b, &Listener::onInt, -1); }, {"a:1"}},
        {"twice", [](auto& e, auto& a, auto&) { e.remove(&a, &Listener::onInt, -1); e.remove(&a, &Listener::onInt, -1); }, {}},
    };
    for (auto& c : cases) {
        ofEvent<int> e;
        ofAddListener(e, &a, &Listener::onInt, -1);
        // b is passed so the "other object" case can name an object that was never registered.
        c.remove(e, a, b);
        calls.clear();
        int v = 1;
        e.notify(v);
        EXPECT_EQ(calls, c.expected) << c.what;
    }
}

TEST_F(EventRules, AListenerOfAnotherClassIsNeverTheSame) {
    Derived d;
    d.name = "d";
    // The static_cast hands the object over as a Listener*. The removal below passes a Derived* to
    // the same object, and d must still be called.
    ofAddListener(event, static_cast<Listener*>(&d), &Listener::onInt, 100);
    // Same object and member, but registered through the derived class: a different kind.
    event.remove(&d, &Derived::onInt, 100);
    EXPECT_EQ(fire(), (Calls{"d:1"}));
}

// a runs first (priority 0) and returns true, so notify returns true and b at 100 is never called.
// With take false, both run.
TEST_F(EventRules, TrueEndsTheNotification) {
    a.take = true;
    ofAddListener(event, &a, &Listener::taking, 0);
    ofAddListener(event, &b, &Listener::onInt, 100);
    int v = 1;
    EXPECT_TRUE(event.notify(v));
    EXPECT_EQ(calls, (Calls{"a:taking"}));
    a.take = false;
    EXPECT_EQ(fire(), (Calls{"a:taking", "b:1"}));
}

// Listeners that change the event while it is being notified.
struct Mutator {
    // The event the members change, the listener addLate registers and the listener removeVictim
    // removes.
    ofEvent<int>* event;
    Listener* late;
    Listener* victim;
    // Removes its own registration while the notification that called it is still running.
    void selfRemove(int&) {
        calls.push_back("self");
        event->remove(this, &Mutator::selfRemove, -1);
    }
    void addLate(int&) {
        calls.push_back("adder");
        // Priority -5 is below every other registration here, so from the next notification on
        // this listener runs first.
        ofAddListener(*event, late, &Listener::onInt, -5);
    }
    void removeVictim(int&) {
        calls.push_back("remover");
        // Matches only because b was registered with onInt at exactly 200.
        event->remove(victim, &Listener::onInt, 200);
    }
};

// The registrations fire in the order -1, 0, 100, 200, 300. In the second notification c runs
// first at -5 and self is gone. adder registers c again, but c still fires once, and b stays
// removed.
TEST_F(EventRules, ChangesDuringANotificationApplyFromTheNextOne) {
    Mutator m{&event, &c, &b};
    ofAddListener(event, &m, &Mutator::selfRemove, -1);
    ofAddListener(event, &m, &Mutator::addLate, 0);
    ofAddListener(event, &m, &Mutator::removeVictim, 100);
    ofAddListener(event, &b, &Listener::onInt, 200);
    ofAddListener(event, &a, &Listener::onInt, 300);
    // The self-removal finishes its call; the late listener waits for the next
    // notification although its priority is the lowest; the removed one is skipped.
    EXPECT_EQ(fire(), (Calls{"self", "adder", "remover", "a:1"}));
    EXPECT_EQ(fire(2), (Calls{"c:2", "adder", "remover", "a:2"}));
}

// With no listeners, notify returns false. disable stops the calls without removing a, and enable
// brings them back.
TEST_F(EventRules, DisabledOrEmptyEventsCallNothing) {
    int v = 1;
    EXPECT_FALSE(event.notify(v));
    ofAddListener(event, &a, &Listener::onInt, 0);
    event.disable();
    EXPECT_EQ(fire(), Calls{});
    event.enable();
    EXPECT_EQ(fire(), (Calls{"a:1"}));
}

// notifyMouseReleased(12, 34, 2) must deliver a Released event with that position and button and
// zero scroll. After events.disable() nothing is delivered.
TEST(CoreEvents, ReleaseCarriesPositionKindAndButtonWithNoSender) {
    ofCoreEvents events;
    struct Probe {
        ofMouseEventArgs seen;
        void released(ofMouseEventArgs& m) { seen = m; }
    } probe;
    ofAddListener(events.mouseReleased, &probe, &Probe::released, 0);
    events.notifyMouseReleased(12, 34, 2);
    EXPECT_EQ(probe.seen.type, ofMouseEventArgs::Released);
    EXPECT_EQ(probe.seen.x, 12.0f);
    EXPECT_EQ(probe.seen.y, 34.0f);
    EXPECT_EQ(probe.seen.button, 2);
    EXPECT_EQ(probe.seen.scrollX, 0.0f);
    EXPECT_EQ(probe.seen.scrollY, 0.0f);
    events.disable();
    // Sentinel: a delivered release with button 0 would overwrite it.
    probe.seen.button = -1;
    events.notifyMouseReleased(1, 1, 0);
    EXPECT_EQ(probe.seen.button, -1);
}

}  // namespace
