// What an object registers on a window's events goes from those events when the object
// goes, even while another window's events are current; a handle outliving its event
// does nothing; and a listener's callable lives until no notification holds it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "PanelGeometry.h"
#include "RecordingRenderer.h"
#include "ofEasyCam.h"
#include "ofEvents.h"
#include "ofMainLoop.h"
#include "ofRenderer.h"
#include "ofxPanel.h"

namespace {

size_t mouseListeners(const ofCoreEvents& e) {
    return e.mouseMoved.size() + e.mousePressed.size() + e.mouseDragged.size() + e.mouseReleased.size() +
           e.mouseScrolled.size() + e.mouseEntered.size() + e.mouseExited.size();
}

class ListenerLifetimes : public ::testing::Test {
protected:
    void SetUp() override { of::priv::setCurrentCoreEvents(&first); }
    ofCoreEvents first, second;
};

TEST_F(ListenerLifetimes, APanelDestroyedWhileOtherEventsAreCurrentLeavesNothingOnItsOwn) {
    auto panel = std::make_unique<ofxPanel>();
    panel->setup("", "settings.xml", 10, 10);
    ASSERT_EQ(mouseListeners(first), 7u);
    of::priv::setCurrentCoreEvents(&second);
    panel.reset();
    EXPECT_EQ(mouseListeners(first), 0u);
    EXPECT_EQ(mouseListeners(second), 0u);
    // Would call into the destroyed panel if its listeners had stayed.
    const PanelPoint header = panelGeometry::centre("header");
    first.notifyMousePressed(header.x, header.y, 0);
    first.notifyMouseReleased(header.x, header.y, 0);
}

TEST_F(ListenerLifetimes, AControlPlacedInAGroupDropsItsListenersFromTheEventsItRegisteredOn) {
    ofParameter<int> value;
    value.set("value", 5, 0, 10);
    ofxPanel panel;
    panel.setup("", "settings.xml", 10, 10);
    auto slider = std::make_unique<ofxIntSlider>();
    slider->setup(value);
    ASSERT_EQ(mouseListeners(first), 14u);
    of::priv::setCurrentCoreEvents(&second);
    panel.add(std::move(slider));
    EXPECT_EQ(mouseListeners(first), 7u) << "only the panel's own stay";
    EXPECT_EQ(mouseListeners(second), 0u);
}

TEST_F(ListenerLifetimes, ACameraDestroyedWhileOtherEventsAreCurrentLeavesNothingOnItsOwn) {
    auto recorder = std::make_shared<ofRecordingRenderer>();
    of::priv::setCurrentRenderer(recorder);
    recorder->startRender(1000, 1000);
    auto camera = std::make_unique<ofEasyCam>();
    camera->begin();
    camera->end();
    ASSERT_EQ(first.update.size() + mouseListeners(first), 5u);
    of::priv::setCurrentCoreEvents(&second);
    camera.reset();
    EXPECT_EQ(first.update.size() + mouseListeners(first), 0u);
    first.notifyUpdate();
    first.notifyMousePressed(500, 500, 0);
}

TEST_F(ListenerLifetimes, AWindowThatOutlivesItsLoopKeepsNoEscapeHandler) {
    std::shared_ptr<ofAppBaseWindow> window = of::priv::makeNoWindow();
    {
        ofMainLoop loop;
        loop.addWindow(window);
        ASSERT_EQ(window->events().keyPressed.size(), 1u);
    }
    EXPECT_EQ(window->events().keyPressed.size(), 0u);
    window->events().notifyKeyPressed(OF_KEY_ESC);  // would reach the destroyed loop
}

// The application keeps its one-shot release listener when the run ends inside a change
// phase; once the run is over the window delivers nothing, so it is never called.
TEST(RunEnd, AReleaseListenerLeftByAnOpenChangePhaseIsNeverCalledAfterTheRun) {
    LogCapture log;
    auto run = std::make_unique<AppHarness>();
    run->frame();
    std::shared_ptr<ofAppBaseWindow> window = ofGetCurrentWindow();
    const PanelPoint distance = panelGeometry::centre("Max distance");
    run->events().notifyMouseScrolled(distance.x, distance.y, 0, 1);  // a wheel turn over the distance slider
    ASSERT_TRUE(run->app().changing);
    run->events().notifyKeyPressed(OF_KEY_ESC);
    run.reset();  // the end of the run, and the application's destruction
    EXPECT_EQ(window->events().mouseReleased.size(), 1u) << "the one-shot listener stays registered";
    EXPECT_FALSE(window->events().mouseReleased.isEnabled());
    window->events().notifyMouseReleased(500, 500, 0);
}

struct Counter {
    int calls = 0;
    void count(int&) { ++calls; }
};

TEST(EventListenerHandle, RemovesItsOwnRegistrationOnlyAndOutlivesItsEventHarmlessly) {
    Counter a, b;
    ofEventListener handle;
    {
        ofEvent<int> event;
        handle = event.newListener(&a, &Counter::count, 0);
        ofAddListener(event, &b, &Counter::count, 0);
        int value = 1;
        event.notify(value);
        ofEventListener moved = std::move(handle);
        handle.unsubscribe();  // moved from: holds nothing
        EXPECT_EQ(event.size(), 2u);
        moved.unsubscribe();
        EXPECT_EQ(event.size(), 1u);
        event.notify(value);
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(b.calls, 2);
        handle = event.newListener(&a, &Counter::count, 0);
    }
    handle.unsubscribe();  // the event has gone
}

TEST(EventListenerHandle, AHandleOfAReplacedRegistrationLeavesTheNewOneInPlace) {
    Counter a;
    ofEvent<int> event;
    ofEventListener old = event.newListener(&a, &Counter::count, 0);
    ofAddListener(event, &a, &Counter::count, 0);  // replaces the registration
    old.unsubscribe();
    EXPECT_EQ(event.size(), 1u);
}

// The listener's own captures outlive its removal of itself: it reads them afterwards,
// and they go only when the notification that called it lets the record go.
TEST(EventListenerHandle, AListenerThatRemovesItselfFinishesItsCallOnItsOwnCaptures) {
    ofEvent<int> event;
    ofEventListener handle;
    auto token = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = token;
    std::vector<std::string> seen;
    bool capturesLiveOnAfterRemoval = false;
    const std::string name = "a capture long enough to live on the heap";
    handle = event.newListener(
        [&, name, token](int&) {
            handle.unsubscribe();
            seen.push_back(name);
            capturesLiveOnAfterRemoval = !watch.expired() && *token == 7;
        },
        0);
    token.reset();
    int value = 1;
    event.notify(value);
    EXPECT_EQ(seen, std::vector<std::string>{name});
    EXPECT_TRUE(capturesLiveOnAfterRemoval);
    EXPECT_TRUE(watch.expired()) << "the callable goes with the notification's hold on it";
    EXPECT_EQ(event.size(), 0u);
    event.notify(value);
    EXPECT_EQ(seen.size(), 1u);

    // Removed while no notification holds it, a callable goes at once.
    token = std::make_shared<int>(7);
    const std::weak_ptr<int> idle = token;
    handle = event.newListener([token](int& v) { v += *token; }, 0);
    token.reset();
    ASSERT_FALSE(idle.expired());
    handle.unsubscribe();
    EXPECT_TRUE(idle.expired());
}

}  // namespace
