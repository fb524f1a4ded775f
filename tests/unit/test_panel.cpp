// The panel as the application builds it: its boxes, which mouse events it takes, the
// values its sliders set, the colour group's channel logic, folding, dragging, the
// settings icons and what it draws. No display: the recording renderer takes the draws
// and input goes through the window-less core events.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AppPanel.h"
#include "PanelGeometry.h"
#include "RecordingRenderer.h"
#include "TestSupport.h"
#include "ofEvents.h"
#include "ofRenderer.h"
#include "ofUtils.h"
#include "ofxGui.h"

namespace {

using Color = ofColor_<unsigned char>;

// Every test that calls this has first built a Rig, which installs the recording renderer; any
// other current renderer makes the cast yield null and the process aborts rather than read draws
// that were never recorded.
ofRecordingRenderer& recorder() {
    auto* recording = dynamic_cast<ofRecordingRenderer*>(&ofGetCurrentRenderer());
    if (!recording) std::abort();
    return *recording;
}

// A box as the geometry table writes it: first pixel to one past the last.
using Box = PanelBox;
// Right is x plus width, so a 200-wide slider at x 10 becomes {10, 210, ...}; a press at 210 falls
// outside it, as the "right edge (outside)" hit case expects.
Box boxOf(const ofRectangle& r) { return {r.getLeft(), r.getRight(), r.getTop(), r.getBottom()}; }

// What the listeners behind the panel see: the application's handlers at 100 and the
// camera at 200 get only what the panel does not take.
struct Behind {
    // Counts of the events that got past the panel to the listeners at the application's order;
    // each stays zero while the panel takes everything.
    int presses = 0, drags = 0, releases = 0, scrolls = 0, moves = 0;
    void pressed(ofMouseEventArgs&) { ++presses; }
    void dragged(ofMouseEventArgs&) { ++drags; }
    void released(ofMouseEventArgs&) { ++releases; }
    void scrolled(ofMouseEventArgs&) { ++scrolls; }
    void moved(ofMouseEventArgs&) { ++moves; }
    // Summed so that posted() can tell, by an unchanged total, that no event of any of the five
    // kinds reached these listeners.
    int total() const { return presses + drags + releases + scrolls + moves; }
};

// The panel as the application's own setupPanel makes it, with listeners of the test after it.
class Rig {
public:
    // The recording renderer goes in before anything else, so every later draw and every
    // recorder() call finds it.
    Rig() {
        of::priv::setCurrentRenderer(std::make_shared<ofRecordingRenderer>());
        setupPanel(gui, color, distance);

        // Registered after setupPanel and at the order after the application, so the panel's own
        // listener on the parameter has already run when colorChanged records the red slider.
        listeners.push_back(color.newListener(this, &Rig::colorChanged, OF_EVENT_ORDER_AFTER_APP));
        listeners.push_back(distance.newListener(this, &Rig::distanceChanged, OF_EVENT_ORDER_AFTER_APP));
        ofCoreEvents& e = ofEvents();
        listeners.push_back(e.mousePressed.newListener(&behind, &Behind::pressed, OF_EVENT_ORDER_APP));
        listeners.push_back(e.mouseDragged.newListener(&behind, &Behind::dragged, OF_EVENT_ORDER_APP));
        listeners.push_back(e.mouseReleased.newListener(&behind, &Behind::released, OF_EVENT_ORDER_APP));
        listeners.push_back(e.mouseScrolled.newListener(&behind, &Behind::scrolled, OF_EVENT_ORDER_APP));
        listeners.push_back(e.mouseMoved.newListener(&behind, &Behind::moved, OF_EVENT_ORDER_APP));
        // The icons' events are counted at order 0; the tests check one load or save per press on
        // an icon.
        listeners.push_back(gui.loadPressedE.newListener(this, &Rig::loadPressed, 0));
        listeners.push_back(gui.savePressedE.newListener(this, &Rig::savePressed, 0));
        // A first draw is needed: a panel never drawn answers no input, as
        // NeverDrawnAnswersNothing shows.
        frame();
    }

    // One frame as the main loop runs it: draw, then the frame counter moves on before
    // the input of that frame arrives.
    void frame() {
        // Each frame starts a fresh 1000 by 1000 recording, so the commands the tests read
        // describe this draw alone; AnIdleFrameDrawsTheSameAsTheLast relies on that.
        recorder().startRender(1000, 1000);
        gui.draw();
        // The draw is one frame behind the input that follows it, which the panel still answers;
        // two frames behind it answers nothing.
        of::priv::incrementFrameNum();
    }

    // Each posts one window event and says whether the panel took it.
    bool press(int x, int y, int button = 0) { return posted([&] { ofEvents().notifyMousePressed(x, y, button); }); }
    bool drag(int x, int y, int button = 0) { return posted([&] { ofEvents().notifyMouseDragged(x, y, button); }); }
    bool release(int x, int y, int button = 0) { return posted([&] { ofEvents().notifyMouseReleased(x, y, button); }); }
    // The vertical amount comes first here because most calls need only that; it is swapped into
    // the core event's scrollX, scrollY order.
    bool scroll(int x, int y, float scrollY, float scrollX = 0) {
        return posted([&] { ofEvents().notifyMouseScrolled(x, y, scrollX, scrollY); });
    }
    bool move(int x, int y) { return posted([&] { ofEvents().notifyMouseMoved(x, y); }); }

    // The control is found by its label; a control of any other type makes the reference cast
    // throw.
    ofxColorSlider_<unsigned char>& colorGroup() {
        return dynamic_cast<ofxColorSlider_<unsigned char>&>(*gui.getControl("change that color"));
    }
    // Channels 0 to 3 are r, g, b and a, in the order boxesOf lists them.
    ofxSlider<unsigned char>& channel(size_t i) { return colorGroup().getChannelSlider(i); }
    ofxSlider<int>& distanceSlider() { return dynamic_cast<ofxSlider<int>&>(*gui.getControl("Max distance")); }

    ofParameter<Color> color;
    ofParameter<int> distance;
    ofxPanel gui;
    Behind behind;
    // Every value each listener received, in order, including repeats of the same value.
    std::vector<Color> colorSets;
    std::vector<int> distanceSets;
    int loads = 0, saves = 0;
    // While the test's colour listener ran: the red slider's value.
    std::vector<int> redShownAtColorSet;
    // The test's own listeners above, last so that they go first.
    std::vector<ofEventListener> listeners;

private:
    // An event counts as taken when none of the five counters behind moved: a press on the
    // sculpture at 600, 600 raises presses to 1 and returns false.
    template <class Post>
    bool posted(Post post) {
        const int before = behind.total();
        post();
        return behind.total() == before;
    }
    // Reads the red slider at the moment of the notification, to show the channels were updated
    // before listeners after the application ran.
    void colorChanged(Color& c) {
        colorSets.push_back(c);
        redShownAtColorSet.push_back(channel(0).getValue());
    }
    void distanceChanged(int& d) { distanceSets.push_back(d); }
    void loadPressed() { ++loads; }
    void savePressed() { ++saves; }
};

// ---------------------------------------------------------------------------------------
// Geometry

std::vector<std::pair<std::string, Box>> boxesOf(Rig& rig) {
    // The order and names here must match panelGeometry::kTable entry for entry, since expectBoxes
    // compares by index.
    ofxColorSlider_<unsigned char>& group = rig.colorGroup();
    return {
        {"panel", boxOf(rig.gui.getShape())},
        {"header", boxOf(rig.gui.getHeaderShape())},
        {"load icon", boxOf(rig.gui.getLoadIconShape())},
        {"save icon", boxOf(rig.gui.getSaveIconShape())},
        {"colour group title bar", boxOf(group.getHeaderShape())},
        {"minimise button", boxOf(group.getMinimizeButtonShape())},
        {"r", boxOf(rig.channel(0).getShape())},
        {"g", boxOf(rig.channel(1).getShape())},
        {"b", boxOf(rig.channel(2).getShape())},
        {"a", boxOf(rig.channel(3).getShape())},
        {"Max distance", boxOf(rig.distanceSlider().getShape())},
    };
}

// dx and dy shift every expected box, so after a drag by 50, 60 the same table checks the moved
// panel.
void expectBoxes(Rig& rig, const std::vector<panelGeometry::NamedBox>& table, float dx = 0, float dy = 0) {
    auto actual = boxesOf(rig);
    // Stops before indexing if the two lists differ in length.
    ASSERT_EQ(actual.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const Box& e = table[i].box;
        EXPECT_EQ(actual[i].first, table[i].name);
        EXPECT_EQ(actual[i].second, (Box{e.left + dx, e.right + dx, e.top + dy, e.bottom + dy})) << table[i].name;
    }
}

const std::vector<panelGeometry::NamedBox>& kGeometry = panelGeometry::kTable;

TEST(PanelGeometry, BoxesWhereTheApplicationExpectsThem) {
    Rig rig;
    expectBoxes(rig, kGeometry);
    EXPECT_EQ(rig.gui.getNumControls(), 2u);
    // The group's box runs from its title bar at 29 to the bottom of alpha at 123, covering all
    // four channels.
    EXPECT_EQ(boxOf(rig.colorGroup().getShape()), (Box{10, 210, 29, 123}));
}

TEST(PanelGeometry, EverySliderIsDrawnOverItsOwnBox) {
    Rig rig;
    // A slider counts as drawn when one rectangle in the control background colour covers exactly
    // its box.
    auto drawnAt = [](const Box& box) {
        for (auto& c : recorder().commands)
            if (c.kind == ofRecordingRenderer::Command::Rectangle && boxOf(c.rect) == box &&
                c.color == ofxBaseGui::controlBackgroundColor)
                return true;
        return false;
    };
    for (const char* name : {"r", "g", "b", "a", "Max distance"}) EXPECT_TRUE(drawnAt(panelGeometry::box(name))) << name;
    // The background goes first, under everything else.
    ASSERT_FALSE(recorder().commands.empty());
    // The panel background spans the whole panel, 10 to 210 across and 10 to 143 down, one pixel
    // below the distance slider's last row.
    EXPECT_EQ(boxOf(recorder().commands.front().rect), (Box{10, 210, 10, 143}));
}

// ---------------------------------------------------------------------------------------
// Which events the panel takes

enum class Kind { Press, Release, Drag, Move, Scroll };
// Each hit case expects at most one effect; the test checks all five outcomes for every case, so
// an unexpected set, load, save or fold fails it.
enum class Effect { Nothing, SetsRed, SetsDistance, Loads, Saves, Folds };

struct HitCase {
    const char* where;
    Kind kind;
    int x, y;
    bool taken;
    Effect effect;
    // 0 is the left button; the cases with 1 and 2 show the middle and right buttons set sliders
    // too.
    int button = 0;
};

// Edges are probed on both sides: the distance slider's last row is 141 and 142 is already border,
// the load icon starts at 184, 14 and the save icon ends at 205, 22. A release over the panel is
// taken even with nothing held, while moves are never taken and the wheel is taken only over a
// slider.
const HitCase kHits[] = {
    {"header, left of the icons", Kind::Press, 100, 20, false, Effect::Nothing},
    {"load icon", Kind::Press, 188, 18, true, Effect::Loads},
    {"load icon, first pixel", Kind::Press, 184, 14, true, Effect::Loads},
    {"between the icons", Kind::Press, 195, 18, false, Effect::Nothing},
    {"save icon", Kind::Press, 200, 18, true, Effect::Saves},
    {"save icon, last pixel", Kind::Press, 205, 22, true, Effect::Saves},
    {"right of the save icon", Kind::Press, 207, 18, false, Effect::Nothing},
    {"under the icons", Kind::Press, 200, 24, false, Effect::Nothing},
    {"gap under the header", Kind::Press, 100, 28, false, Effect::Nothing},
    {"colour title bar", Kind::Press, 100, 38, false, Effect::Nothing},
    {"minimise button", Kind::Press, 200, 38, true, Effect::Folds},
    {"left of the minimise button", Kind::Press, 195, 38, false, Effect::Nothing},
    {"gap under the title bar", Kind::Press, 100, 47, false, Effect::Nothing},
    {"slider r", Kind::Press, 110, 55, true, Effect::SetsRed},
    {"slider r, first pixel", Kind::Press, 10, 48, true, Effect::SetsRed},
    {"slider r, right edge (outside)", Kind::Press, 210, 55, false, Effect::Nothing},
    {"gap between r and g", Kind::Press, 110, 66, false, Effect::Nothing},
    {"distance slider", Kind::Press, 110, 130, true, Effect::SetsDistance},
    {"distance slider, last row", Kind::Press, 110, 141, true, Effect::SetsDistance},
    {"panel border under the distance", Kind::Press, 110, 142, false, Effect::Nothing},
    {"below the panel", Kind::Press, 110, 143, false, Effect::Nothing},
    {"left of the panel", Kind::Press, 9, 55, false, Effect::Nothing},
    {"sculpture", Kind::Press, 600, 600, false, Effect::Nothing},
    {"right button on a slider", Kind::Press, 110, 130, true, Effect::SetsDistance, 2},
    {"middle button on slider r", Kind::Press, 110, 55, true, Effect::SetsRed, 1},
    {"release over the header", Kind::Release, 100, 20, true, Effect::Nothing},
    {"release over a gap", Kind::Release, 100, 47, true, Effect::Nothing},
    {"release over a slider, none held", Kind::Release, 110, 130, true, Effect::Nothing},
    {"release on the sculpture", Kind::Release, 600, 600, false, Effect::Nothing},
    {"drag over a slider, none held", Kind::Drag, 110, 130, false, Effect::Nothing},
    {"move over a slider", Kind::Move, 110, 130, false, Effect::Nothing},
    {"move over the header", Kind::Move, 100, 20, false, Effect::Nothing},
    {"wheel over a slider", Kind::Scroll, 110, 130, true, Effect::SetsDistance},
    {"wheel over slider r", Kind::Scroll, 110, 55, true, Effect::SetsRed},
    {"wheel over the header", Kind::Scroll, 100, 20, false, Effect::Nothing},
    {"wheel over the sculpture", Kind::Scroll, 600, 600, false, Effect::Nothing},
};

TEST(PanelHits, EachBoxAndGapTakesOrPassesTheEvent) {
    // The icon cases read and write the settings file, so they get a temporary data folder and
    // their file messages are captured.
    TempDir data;
    LogCapture log;  // the icons' file messages
    for (const HitCase& c : kHits) {
        SCOPED_TRACE(c.where);
        // A fresh Rig for each case, so no value, fold or held slider carries over from the
        // previous one.
        Rig rig;
        bool taken = false;
        switch (c.kind) {
            case Kind::Press: taken = rig.press(c.x, c.y, c.button); break;
            case Kind::Release: taken = rig.release(c.x, c.y); break;
            case Kind::Drag: taken = rig.drag(c.x, c.y); break;
            case Kind::Move: taken = rig.move(c.x, c.y); break;
            // One step of the wheel, upward.
            case Kind::Scroll: taken = rig.scroll(c.x, c.y, 1); break;
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(rig.colorSets.size(), c.effect == Effect::SetsRed ? 1u : 0u);
        EXPECT_EQ(rig.distanceSets.size(), c.effect == Effect::SetsDistance ? 1u : 0u);
        EXPECT_EQ(rig.loads, c.effect == Effect::Loads ? 1 : 0);
        EXPECT_EQ(rig.saves, c.effect == Effect::Saves ? 1 : 0);
        EXPECT_EQ(rig.colorGroup().isMinimized(), c.effect == Effect::Folds);
    }
}

TEST(PanelHits, NothingIsAnsweredOnceThePanelIsNoLongerDrawn) {
    struct Case {
        int framesSinceDraw;  // frames begun since the panel was last drawn
        bool answered;
    };
    // Rig's constructor has already drawn and advanced once; the extra draw below makes the count
    // of frames since the last draw exactly framesSinceDraw.
    for (Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{5, false}}) {
        SCOPED_TRACE(c.framesSinceDraw);
        Rig rig;
        rig.gui.draw();
        for (int i = 0; i < c.framesSinceDraw; ++i) of::priv::incrementFrameNum();
        EXPECT_EQ(rig.gui.isGuiDrawing(), c.answered);
        // Press, drag, release and wheel over the distance slider each give one distance set, four
        // in all, and the last press lands on the minimise button.
        EXPECT_EQ(rig.press(110, 130), c.answered);
        EXPECT_EQ(rig.drag(150, 130), c.answered);
        EXPECT_EQ(rig.release(150, 130), c.answered);
        EXPECT_EQ(rig.scroll(110, 130, 1), c.answered);
        EXPECT_EQ(rig.press(200, 38), c.answered);
        EXPECT_EQ(rig.distanceSets.size(), c.answered ? 4u : 0u);
        EXPECT_EQ(rig.colorGroup().isMinimized(), c.answered);
    }
}

TEST(PanelHits, NeverDrawnAnswersNothing) {
    // Frame counter back to zero, as at start-up, for a panel that is never drawn.
    of::priv::resetFrameNum();
    ofParameter<int> value("v", 5, 0, 10);
    ofxPanel panel;
    panel.setup("", "settings.xml", 10, 10);
    panel.add(value);
    int sets = 0;
    struct Count {
        int* sets;
        void changed(int&) { ++*sets; }
    } count{&sets};
    const ofEventListener listener = value.newListener(&count, &Count::changed);
    // A press and release over the panel's area that would set the value if the panel answered;
    // sets stays 0.
    ofEvents().notifyMousePressed(110, 35, 0);
    ofEvents().notifyMouseReleased(110, 35, 0);
    EXPECT_EQ(sets, 0);
}

// ---------------------------------------------------------------------------------------
// Registrations

TEST(PanelListeners, ThePanelAloneListensAtZeroOnTheSevenMouseEvents) {
    Rig rig;
    ofCoreEvents& e = ofEvents();
    ofxBaseGui* panel = &rig.gui;
    // The panel and the test's own listener behind it (none on entered and exited).
    EXPECT_EQ(e.mousePressed.size(), 2u);
    EXPECT_EQ(e.mouseEntered.size(), 1u);
    EXPECT_EQ(e.mouseExited.size(), 1u);
    // The controls have no registrations of their own; the panel's single set of listeners passes
    // events down to them.
    for (size_t i = 0; i < rig.gui.getNumControls(); ++i)
        EXPECT_FALSE(rig.gui.getControl(i)->isRegisteredForMouseEvents());
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(rig.channel(i).isRegisteredForMouseEvents());

    // Removing the panel's registration at priority 0 takes away exactly one listener of
    // each event.
    struct Event {
        const char* name;
        ofEvent<ofMouseEventArgs>& event;
        std::function<void()> remove;
    };
    // The Behind listener is on moved, pressed, dragged, released and scrolled, not on entered or
    // exited.
    const size_t behindCount[] = {1, 1, 1, 1, 1, 0, 0};
    Event events[] = {
        {"moved", e.mouseMoved, [&] { ofRemoveListener(e.mouseMoved, panel, &ofxBaseGui::mouseMoved, 0); }},
        {"pressed", e.mousePressed, [&] { ofRemoveListener(e.mousePressed, panel, &ofxBaseGui::mousePressed, 0); }},
        {"dragged", e.mouseDragged, [&] { ofRemoveListener(e.mouseDragged, panel, &ofxBaseGui::mouseDragged, 0); }},
        {"released", e.mouseReleased, [&] { ofRemoveListener(e.mouseReleased, panel, &ofxBaseGui::mouseReleased, 0); }},
        {"scrolled", e.mouseScrolled, [&] { ofRemoveListener(e.mouseScrolled, panel, &ofxBaseGui::mouseScrolled, 0); }},
        {"entered", e.mouseEntered, [&] { ofRemoveListener(e.mouseEntered, panel, &ofxBaseGui::mouseEntered, 0); }},
        {"exited", e.mouseExited, [&] { ofRemoveListener(e.mouseExited, panel, &ofxBaseGui::mouseExited, 0); }},
    };
    // Each removal at priority 0 drops the count by exactly one, which shows the panel is
    // registered once per event at that priority.
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(events[i].name);
        EXPECT_EQ(events[i].event.size(), behindCount[i] + 1);
        events[i].remove();
        EXPECT_EQ(events[i].event.size(), behindCount[i]);
    }
    // Nothing answers any more: the press goes on to the listener behind.
    EXPECT_FALSE(rig.press(110, 130));
    EXPECT_TRUE(rig.distanceSets.empty());
}

TEST(PanelListeners, ThePanelGoesAwayWithItsRegistrations) {
    const size_t before = ofEvents().mousePressed.size();
    {
        ofxPanel panel;
        panel.setup();
        // Setup alone registers the panel on the mouse events.
        EXPECT_EQ(ofEvents().mousePressed.size(), before + 1);
    }
    // Leaving the scope destroys the panel, and its listener goes with it.
    EXPECT_EQ(ofEvents().mousePressed.size(), before);
}

TEST(PanelListeners, TheControlsHearOfAChangeBeforeALaterListenerAt200) {
    Rig rig;
    // Set from code, not through the panel; the slider must follow before the later listener runs.
    rig.color.set(Color(50, 60, 70, 255));
    // The test's listener, registered after the panel's, already found the red slider moved.
    EXPECT_EQ(rig.redShownAtColorSet, (std::vector<int>{50}));
}

// ---------------------------------------------------------------------------------------
// Slider sets

TEST(PanelSliders, PressDragAndReleaseSetFromThePointerClampedToTheRange) {
    struct Step {
        Kind kind;
        int x;
        int expected;  // the distance after it
    };
    // ofMap(x, 10, 210, 10, 20, clamped), truncated toward zero.
    const Step steps[] = {
        {Kind::Press, 110, 15},   {Kind::Drag, 150, 17},   {Kind::Drag, 209, 19},  {Kind::Drag, 210, 20},
        {Kind::Drag, 400, 20},    {Kind::Drag, 10, 10},    {Kind::Drag, -50, 10},  {Kind::Drag, 29, 10},
        {Kind::Drag, 30, 11},     {Kind::Release, 170, 18},
    };
    // Worked values: x 150 gives 10 + 140 / 200 * 10 = 17; x 209 gives 19.95, so 19; x 29 gives
    // 10.95, so 10, and x 30 gives 11.
    Rig rig;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        // Vertical position is free while held: the drag leaves the slider's row.
        const int y = s.kind == Kind::Press ? 130 : 600;
        // The press sits on the slider's row at y 130; drags and the release use y 600, far below
        // the panel, and are still taken because the slider is held.
        const bool taken = s.kind == Kind::Press ? rig.press(s.x, y) : s.kind == Kind::Drag ? rig.drag(s.x, y)
                                                                                           : rig.release(s.x, y);
        EXPECT_TRUE(taken);
        EXPECT_EQ(rig.distance.get(), s.expected);
        // Every step notifies, even when the value does not change, as with the repeated 20 and
        // 10.
        EXPECT_EQ(rig.distanceSets.back(), s.expected);
    }
    // One set per step, the release included: ten in all.
    EXPECT_EQ(rig.distanceSets.size(), std::size(steps));
    EXPECT_FALSE(rig.distanceSlider().isHeld());
    // Nothing reached the listeners behind, not even the drags outside the panel.
    EXPECT_EQ(rig.behind.total(), 0);
}

TEST(PanelSliders, ChannelSlidersCoverTheirWholeRange) {
    struct Case {
        size_t channel;
        int x;
        Color expected;
    };
    // Worked values on 0 to 255 across x 10 to 210: x 110 gives 127.5, so 127; x 209 gives 253.7,
    // so 253; x 60 gives 63.7, so 63. Alpha's range is 255 to 255, so any x gives 255.
    const Case cases[] = {
        {0, 10, Color(0, 0, 0, 255)},   {0, 110, Color(127, 0, 0, 255)}, {0, 209, Color(253, 0, 0, 255)},
        {1, 110, Color(0, 127, 0, 255)}, {2, 60, Color(0, 0, 63, 255)},   {3, 10, Color(0, 0, 0, 255)},
        {3, 209, Color(0, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Rig rig;
        // Five pixels into the channel's own row, whichever channel it is.
        const int y = int(rig.channel(c.channel).getShape().y) + 5;
        ASSERT_TRUE(rig.press(c.x, y));
        // One set of the whole colour per set of a channel.
        ASSERT_EQ(rig.colorSets.size(), 1u);
        EXPECT_EQ(rig.colorSets[0], c.expected);
        EXPECT_EQ(rig.color.get(), c.expected);
        // Released far right: the channel's maximum.
        ASSERT_TRUE(rig.release(5000, y));
        ASSERT_EQ(rig.colorSets.size(), 2u);
        // Only the channel under test is checked; the others keep the values the press left.
        EXPECT_EQ(rig.colorSets[1][c.channel], 255);
    }
}

TEST(PanelSliders, TheReleaseSetComesAfterAListenerAtMinusOne) {
    Rig rig;
    std::vector<int> seenFirst;
    struct Early {
        Rig* rig;
        std::vector<int>* seen;
        void released(ofMouseEventArgs&) { seen->push_back(rig->distance.get()); }
    } early{&rig, &seenFirst};
    // Priority -1 runs before the panel's listener at 0, so it sees the value of the last drag.
    ofAddListener(ofEvents().mouseReleased, &early, &Early::released, -1);
    rig.press(110, 130);
    rig.drag(150, 130);
    rig.release(170, 130);
    ofRemoveListener(ofEvents().mouseReleased, &early, &Early::released, -1);
    // The drag to 150 left 17; the panel's release at 170 then set 18.
    EXPECT_EQ(seenFirst, (std::vector<int>{17}));
    EXPECT_EQ(rig.distance.get(), 18);
}

TEST(PanelSliders, TheHeldSliderGetsItsReleaseWhereverThePointerIs) {
    struct Case {
        const char* where;
        int x, y;
        int expected;
    };
    // The held slider maps each release x on its own row: 100 gives 14.5, so 14; 200 gives 19; 188
    // gives 18.9, so 18; 600 and beyond clamp to 20, and -40 clamps to 10.
    const Case cases[] = {
        {"over the colour group's red slider", 100, 55, 14},
        {"over the minimise button", 200, 38, 19},
        {"over the header's load icon", 188, 18, 18},
        {"outside the panel", 600, 600, 20},
        {"outside the window, left", -40, 130, 10},
        {"outside the window, right and below", 3000, 2000, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Rig rig;
        rig.press(110, 130);
        rig.drag(150, 130);
        EXPECT_TRUE(rig.distanceSlider().isHeld());
        EXPECT_TRUE(rig.release(c.x, c.y));
        EXPECT_EQ(rig.distance.get(), c.expected);
        EXPECT_FALSE(rig.distanceSlider().isHeld());
        // The release went to the distance slider alone: no colour set, no fold, no load.
        EXPECT_TRUE(rig.colorSets.empty());
        EXPECT_FALSE(rig.colorGroup().isMinimized());
        EXPECT_EQ(rig.loads, 0);

        // A later release elsewhere, even the end of a camera drag, sets nothing.
        const size_t sets = rig.distanceSets.size();
        // A press on the sculpture is not the panel's, so the following drag and release go on to
        // the camera.
        rig.press(600, 600);
        rig.drag(700, 650);
        EXPECT_FALSE(rig.release(700, 650));
        // A release over the slider with nothing held is taken, as in the hit cases, but sets
        // nothing.
        rig.release(110, 130);
        EXPECT_EQ(rig.distanceSets.size(), sets);
    }
}

TEST(PanelSliders, TheWheelStepsWithinTheRange) {
    struct Case {
        int start;
        float scrollY;
        int expected;
        size_t sets;
    };
    const Case cases[] = {
        {15, 1, 16, 1}, {15, 2, 17, 1}, {15, -3, 12, 1}, {20, 1, 20, 1}, {10, -4, 10, 1},
        {15, 0.25f, 16, 1}, {15, -0.25f, 14, 1}, {15, 0, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrollY);
        Rig rig;
        // The starting value is set quietly, so it does not count as a set.
        rig.distance.setWithoutEventNotifications(c.start);
        // A horizontal amount of 1 comes with every case; the 0 case shows it moves nothing.
        EXPECT_TRUE(rig.scroll(110, 130, c.scrollY, 1));
        EXPECT_EQ(rig.distance.get(), c.expected);
        EXPECT_EQ(rig.distanceSets.size(), c.sets);
    }
    Rig rig;
    // Below zero the red channel stays at 0, yet the set is still made and counted.
    rig.scroll(110, 55, -1);
    EXPECT_EQ(rig.color.get(), Color(0, 0, 0, 255));  // red stays at 0
    // 300 steps up clamp to 255.
    rig.scroll(110, 55, 300);
    EXPECT_EQ(rig.color.get(), Color(255, 0, 0, 255));
    EXPECT_EQ(rig.colorSets.size(), 2u);
}

// ---------------------------------------------------------------------------------------
// The colour group

TEST(PanelColorGroup, AColourSetFromElsewhereMovesTheChannelsWithOneNotification) {
    Rig rig;
    // One notification for the whole colour, not one per channel.
    rig.color.set(Color(10, 20, 30, 40));
    EXPECT_EQ(rig.colorSets, (std::vector<Color>{Color(10, 20, 30, 40)}));
    EXPECT_EQ(rig.color.get(), Color(10, 20, 30, 40));
    const int expected[] = {10, 20, 30, 40};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rig.channel(i).getValue(), expected[i]);

    // A channel set afterwards keeps the other channels of that colour.
    rig.press(110, 86 + 5);
    EXPECT_EQ(rig.color.get(), Color(10, 20, 127, 40));
    EXPECT_EQ(rig.colorSets.size(), 2u);
    // Alpha's range is 255 alone: pressing it sets 255.
    rig.release(110, 91);
    rig.press(30, 110);
    EXPECT_EQ(rig.color.get(), Color(10, 20, 127, 255));
}

TEST(PanelColorGroup, ChannelsStartFromTheColoursValueAndRange) {
    Rig rig;
    const char* names[] = {"r", "g", "b", "a"};
    // Alpha starts at 255 with a range of 255 to 255; r, g and b run from 0 to 255 and start at 0.
    const int minimum[] = {0, 0, 0, 255};
    for (size_t i = 0; i < 4; ++i) {
        ofParameter<unsigned char>& p = rig.channel(i).getValueParameter();
        EXPECT_EQ(p.getName(), names[i]);
        EXPECT_EQ(p.get(), i == 3 ? 255 : 0);
        EXPECT_EQ(p.getMin(), minimum[i]);
        EXPECT_EQ(p.getMax(), 255);
    }
    // The colour control shares the application's value; the panel's group holds both
    // parameters, colour first.
    ofParameterGroup& group = dynamic_cast<ofParameterGroup&>(rig.gui.getParameter());
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].getName(), "change that color");
    EXPECT_EQ(group[1].getName(), "Max distance");
    EXPECT_EQ(group.getName(), "");
    rig.color.set(Color(1, 2, 3, 255));
    // After a set from code the group's colour entry reads the same as the application's
    // parameter.
    EXPECT_EQ(group[0].toString(), rig.color.toString());
}

TEST(PanelColorGroup, FoldingMovesTheDistanceSliderUpUnderTheTitleBar) {
    Rig rig;
    EXPECT_TRUE(rig.press(200, 38));
    rig.release(200, 38);
    // A new frame after the fold, then the boxes are read.
    rig.frame();
    EXPECT_TRUE(rig.colorGroup().isMinimized());
    // Folded, the group is its title bar alone, 29 to 47; the distance slider moves up to 48 to 66
    // and the panel ends at 67.
    EXPECT_EQ(boxOf(rig.colorGroup().getShape()), (Box{10, 210, 29, 47}));
    EXPECT_EQ(boxOf(rig.distanceSlider().getShape()), (Box{10, 210, 48, 66}));
    EXPECT_EQ(boxOf(rig.gui.getShape()), (Box{10, 210, 10, 67}));
    // The distance slider now answers where "r" stood; the hidden channels answer nothing.
    EXPECT_TRUE(rig.press(110, 55));
    rig.release(110, 55);
    // The press and the release at y 55 each set the distance, two in all.
    EXPECT_EQ(rig.distanceSets.size(), 2u);
    EXPECT_TRUE(rig.colorSets.empty());
    // y 130 is now below the panel, which ends at 67.
    EXPECT_FALSE(rig.press(110, 130));
    // The frame drew the distance slider's name, and no channel's.
    size_t distanceNames = 0;
    for (auto& c : recorder().commands) {
        EXPECT_NE(c.text, "r");
        distanceNames += c.text == "Max distance";
    }
    EXPECT_EQ(distanceNames, 1u);

    // A second press unfolds, and every box is back where the table puts it.
    EXPECT_TRUE(rig.press(200, 38));
    EXPECT_FALSE(rig.colorGroup().isMinimized());
    expectBoxes(rig, kGeometry);
}

// ---------------------------------------------------------------------------------------
// Dragging the panel

TEST(PanelDrag, TheHeaderDragsThePanelAndEveryBoxFollows) {
    Rig rig;
    // A press on the header is not taken, but the drags that follow move the panel instead of
    // reaching the listeners behind.
    EXPECT_FALSE(rig.press(100, 20));  // the press goes on, but the drag is the panel's
    EXPECT_TRUE(rig.drag(120, 40));
    EXPECT_TRUE(rig.drag(150, 80));
    EXPECT_TRUE(rig.release(150, 80));
    EXPECT_EQ(rig.behind.drags, 0);
    EXPECT_FALSE(rig.gui.isDraggingPanel());
    // The panel moved with the pointer, 100, 20 to 150, 80, so every box is shifted 50 across and
    // 60 down.
    expectBoxes(rig, kGeometry, 50, 60);
    EXPECT_TRUE(rig.distanceSets.empty());

    // The controls answer at their new places; a later drag elsewhere is not the panel's.
    rig.frame();
    // The distance slider now spans 60 to 260, so x 160 gives 10 + 100 / 200 * 10 = 15.
    EXPECT_TRUE(rig.press(160, 190));
    EXPECT_EQ(rig.distance.get(), 15);
    rig.release(160, 190);
    rig.press(600, 600);
    // A drag that began on the sculpture passes through and leaves the panel where it is.
    EXPECT_FALSE(rig.drag(650, 650));
    rig.release(650, 650);
    expectBoxes(rig, kGeometry, 50, 60);
    // Drawn at the new place too.
    rig.frame();
    // The background is drawn 50, 60 from its old place too.
    EXPECT_EQ(boxOf(recorder().commands.front().rect), (Box{60, 260, 70, 203}));
}

// ---------------------------------------------------------------------------------------
// The settings icons

TEST(PanelIcons, SaveThenLoadBringsBackTheValues) {
    TempDir data;
    LogCapture log;
    Rig rig;
    rig.color.set(Color(12, 34, 56, 255));
    rig.distance.set(18);
    // The quiet sets above are cleared, so only sets caused by the icons are counted.
    rig.colorSets.clear();
    rig.distanceSets.clear();

    EXPECT_TRUE(rig.press(200, 18));
    // The save icon saves on the press alone; the release sets no value.
    EXPECT_TRUE(rig.release(200, 18));  // sets nothing
    EXPECT_EQ(rig.saves, 1);
    // The panel's nameless group, colour first.
    EXPECT_EQ(data.read("settings.xml"),
              "<group>\n\t<change_that_color>12, 34, 56, 255</change_that_color>\n"
              "\t<Max_distance>18</Max_distance>\n</group>\n");
    EXPECT_TRUE(rig.colorSets.empty());
    EXPECT_TRUE(rig.distanceSets.empty());

    rig.color.set(Color(0, 0, 0, 255));
    rig.distance.set(11);
    rig.colorSets.clear();
    rig.distanceSets.clear();
    EXPECT_TRUE(rig.press(188, 18));
    EXPECT_TRUE(rig.release(188, 18));
    EXPECT_EQ(rig.loads, 1);
    // Loading gives exactly one colour set and one distance set, and the channel sliders follow.
    EXPECT_EQ(rig.colorSets, (std::vector<Color>{Color(12, 34, 56, 255)}));
    EXPECT_EQ(rig.distanceSets, (std::vector<int>{18}));
    EXPECT_EQ(rig.channel(2).getValue(), 56);
    EXPECT_EQ(rig.behind.total(), 0);
}

// ---------------------------------------------------------------------------------------
// Drawing

TEST(PanelDrawing, NamesAtTheLeftValuesAtTheRightOverAFill) {
    Rig rig;
    rig.color.set(Color(0, 51, 255, 255));
    rig.frame();
    struct Row {
        const char* name;
        const char* value;
        float top;
        float fillWidth;  // 0: no fill drawn
    };
    // Rows are 18 tall and 19 apart from 48. Fill width is 200 times the value's share of the
    // range: g 51 of 255 gives 40, b 255 gives 200, red 0 draws no fill, and distance 15 of 10 to
    // 20 gives 100.
    const Row rows[] = {
        {"r", "0", 48, 0},    {"g", "51", 67, 40},    {"b", "255", 86, 200},
        {"a", "255", 105, 200}, {"Max distance", "15", 124, 100},
    };
    const auto& commands = recorder().commands;
    auto find = [&](const std::string& text) -> const ofRecordingRenderer::Command* {
        for (auto& c : commands)
            if (c.kind == ofRecordingRenderer::Command::String && c.text == text) return &c;
        return nullptr;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* name = find(row.name);
        ASSERT_NE(name, nullptr);
        // Names start 4 pixels in from the left edge at 10.
        EXPECT_EQ(name->rect.x, 14);
        // The text's y lies strictly inside the row, between its top and bottom.
        EXPECT_GT(name->rect.y, row.top);
        EXPECT_LT(name->rect.y, row.top + 18);
        // The value ends near the right end, on the same baseline.
        const ofRecordingRenderer::Command* value = nullptr;
        for (auto& c : commands)
            if (c.kind == ofRecordingRenderer::Command::String && c.text == row.value && c.rect.y == name->rect.y)
                value = &c;
        ASSERT_NE(value, nullptr);
        // The value ends 4 pixels in from the right edge at 210.
        EXPECT_EQ(value->rect.getRight(), 206);
        // Both name and value are drawn in a light colour with red at least 200.
        EXPECT_GE(value->color.r, 200);
        EXPECT_GE(name->color.r, 200);

        bool fillFound = false;
        for (auto& c : commands)
            if (c.kind == ofRecordingRenderer::Command::Rectangle && c.color == ofxBaseGui::fillColor &&
                c.rect.y == row.top)
                fillFound = boxOf(c.rect) == (Box{10, 10 + row.fillWidth, row.top, row.top + 18});
        EXPECT_EQ(fillFound, row.fillWidth > 0);
    }
    ASSERT_NE(find("change that color"), nullptr);
    EXPECT_EQ(find("change that color")->rect.x, 14);
    // The nameless panel draws no title; its icons are drawn inside their boxes.
    EXPECT_EQ(find(""), nullptr);
    // A rectangle counts when its top-left corner is inside the icon and it does not reach past
    // the icon's right or bottom edge; each icon needs at least two.
    for (ofRectangle icon : {rig.gui.getLoadIconShape(), rig.gui.getSaveIconShape()}) {
        int inside = 0;
        for (auto& c : commands)
            if (c.kind == ofRecordingRenderer::Command::Rectangle && icon.inside(c.rect.x, c.rect.y) &&
                c.rect.getRight() <= icon.getRight() && c.rect.getBottom() <= icon.getBottom())
                ++inside;
        EXPECT_GE(inside, 2);
    }
    // The load icon's arrow and the save icon's cut corner, both in the icons' strip.
    size_t triangles = 0;
    for (auto& c : commands) {
        if (c.kind != ofRecordingRenderer::Command::Triangle) continue;
        ++triangles;
        for (auto& v : c.vertices) {
            // Every triangle vertex lies within x 184 to 206 and y 14 to 23, the strip holding
            // both icons.
            EXPECT_TRUE(v.x >= 184 && v.x <= 206 && v.y >= 14 && v.y <= 23) << v;
        }
    }
    // Two triangles in the whole frame: one arrow, one cut corner.
    EXPECT_EQ(triangles, 2u);
}

TEST(PanelDrawing, TheMinimiseButtonShowsMinusOpenAndPlusFolded) {
    Rig rig;
    auto barsInButton = [&] {
        const ofRectangle button = rig.colorGroup().getMinimizeButtonShape();
        int bars = 0;
        for (auto& c : recorder().commands)
            if (c.kind == ofRecordingRenderer::Command::Rectangle && c.color == ofxBaseGui::textColor &&
                button.inside(c.rect.x, c.rect.y))
                ++bars;
        return bars;
    };
    // Open, the button shows one bar in the text colour: a minus.
    EXPECT_EQ(barsInButton(), 1);
    // Folded directly rather than by a press, then redrawn; a plus adds the second bar.
    rig.colorGroup().minimize();
    rig.frame();
    EXPECT_EQ(barsInButton(), 2);
}

TEST(PanelDrawing, AnIdleFrameDrawsTheSameAsTheLast) {
    Rig rig;
    auto snapshot = [] {
        std::vector<std::string> out;
        for (auto& c : recorder().commands)
            out.push_back(std::to_string(int(c.kind)) + c.text + std::to_string(c.rect.x) + std::to_string(c.rect.y) +
                          std::to_string(c.rect.width));
        return out;
    };
    const auto first = snapshot();
    rig.frame();
    EXPECT_EQ(snapshot(), first);
    // A value set between frames shows at the next one.
    rig.distance.set(20);
    rig.frame();
    EXPECT_NE(snapshot(), first);
}

}  // namespace
