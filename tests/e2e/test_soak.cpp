// Long use of the built program under the test display: hundreds of slider drags, wheel
// turns, camera drags, settings saves and loads and mesh saves, with the program's
// resident memory sampled all along. The join and the panel reuse their buffers, and every
// round makes the same builds and draws the same views, so once the first rounds have run
// the memory has to stay where it is.
#include <gtest/gtest.h>

#include <Poco/AutoPtr.h>
#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/Node.h>
#include <Poco/Exception.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FileWatch.h"
#include "PanelGeometry.h"
#include "PlyFile.h"
#include "RunningProgram.h"
#include "ofEasyCamMath.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 20;
// The first rounds make the first builds of every state a round visits (round 0 starts
// from the start-up values) and let the allocator settle. Measured here, the rounds'
// highest figures climb by about 3 MB over the first 20 rounds, then stay level (about
// 4 MB above round 0 at most, over 80 rounds).
constexpr int kWarmUpRounds = 3;
// Leeway for what the driver and the GL stack allocate from frame to frame; a leak of a
// mesh, a preview or a line buffer per build exceeds it within a few rounds.
constexpr long kMarginKilobytes = 6 * 1024;
// An xdotool pause longer than the camera's double-click time, by 50 ms.
const std::string kPastADoubleClick =
    "sleep " + std::to_string(double(of::priv::doubleClickMillis + 50) / 1000.0);

// Window pixels of the panel as it starts at (10, 10).
using panelGeometry::channelX;
using panelGeometry::distanceX;
const PanelPoint kRed = panelGeometry::centre("r"), kGreen = panelGeometry::centre("g"),
                 kBlue = panelGeometry::centre("b"), kDistance = panelGeometry::centre("Max distance");
const PanelPoint kLoadIcon = panelGeometry::centre("load icon"), kSaveIcon = panelGeometry::centre("save icon");

long statusKilobytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// Reads the resident set size in the background while the rounds run, each sample
// labelled with the round it was taken in.
class MemorySampler {
public:
    explicit MemorySampler(pid_t pid) : pid(pid), worker([this] { sample(); }) {}
    ~MemorySampler() { stop(); }
    void setRound(int round) { current = round; }
    void stop() {
        running = false;
        if (worker.joinable()) worker.join();
    }
    std::vector<std::pair<int, long>> samples() const {
        std::lock_guard<std::mutex> lock(guard);
        return taken;
    }

private:
    void sample() {
        while (running) {
            long rss = statusKilobytes(pid, "VmRSS");
            if (rss > 0) {
                std::lock_guard<std::mutex> lock(guard);
                taken.emplace_back(current.load(), rss);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    pid_t pid;
    std::atomic<int> current{-1};
    std::atomic<bool> running{true};
    mutable std::mutex guard;
    std::vector<std::pair<int, long>> taken;
    std::thread worker;
};

// The program's console lines that tell what it did with the input, counted as its
// standard output grows: a slider set, the end of a change phase, a full build. Every
// full build writes one line per joined pair, so the output runs to hundreds of
// megabytes; each look reads only what was added since the last.
class ConsoleCounts {
public:
    explicit ConsoleCounts(ProgramRun& program) : program(program) {}

    size_t distanceSets() { return counted(distanceChanging); }
    size_t colourSets() { return counted(colourChanging); }
    size_t phasesEnded() { return counted(changingFalse); }
    size_t fullBuilds() { return counted(changedSummit); }
    // The distances that the last full build and the one before it logged for their
    // joined pairs, in the order of the mesh's edges.
    const std::vector<float>& lastBuild() {
        readNew();
        return builds[1];
    }
    const std::vector<float>& buildBeforeLast() {
        readNew();
        return builds[0];
    }
    // The colour that the last "Changed summit" line names, as "r, g, b".
    std::string lastSummitColour() {
        readNew();
        return summitColour;
    }

    // Waits until the program has ended `total` change phases in all; false when it ends
    // or goes a minute without getting there.
    bool waitForPhasesEnded(size_t total) {
        FileWatch output(program.outputFile(), program.pid());
        return output.waitFor([&] { return counted(changingFalse) >= total; }, std::chrono::seconds(60));
    }

private:
    enum Kind { distanceChanging, colourChanging, changingFalse, changedSummit, kinds };
    size_t counted(Kind kind) {
        readNew();
        return counts[kind];
    }
    void readNew() {
        std::ifstream in(program.outputFile(), std::ios::binary);
        in.seekg(offset);
        std::vector<char> buffer(1 << 20);
        while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0) {
            offset += in.gcount();
            for (std::streamsize i = 0; i < in.gcount(); ++i) {
                if (buffer[size_t(i)] != '\n') {
                    partial += buffer[size_t(i)];
                    continue;
                }
                countLine(partial);
                partial.clear();
            }
        }
    }
    void countLine(std::string_view line) {
        static const std::string_view prefix = "[notice ] ", distance = "distance ", summit = "Changed summit: ";
        const bool notice = line.substr(0, prefix.size()) == prefix;
        if (notice) line.remove_prefix(prefix.size());
        // A build's lines of its joined pairs come one after another.
        if (notice && line.substr(0, distance.size()) == distance) {
            if (!inBuild) {
                std::swap(builds[0], builds[1]);
                builds[1].clear();
                inBuild = true;
            }
            float value = NAN;
            std::from_chars(line.data() + distance.size(), line.data() + line.size(), value);
            builds[1].push_back(value);
            return;
        }
        inBuild = false;
        if (!notice) return;
        if (line == "distanceChanging") ++counts[distanceChanging];
        else if (line == "colourChanging") ++counts[colourChanging];
        else if (line == "changing = false") ++counts[changingFalse];
        else if (line.substr(0, summit.size()) == summit) {
            ++counts[changedSummit];
            summitColour = std::string(line.substr(summit.size()));
        }
    }
    ProgramRun& program;
    std::streamoff offset = 0;
    std::string partial;
    size_t counts[kinds] = {};
    std::vector<float> builds[2];
    bool inBuild = false;
    std::string summitColour;
};

// Input gathered into one xdotool invocation, so that hundreds of actions fit in little
// time; sent whenever a part of a round ends a change phase, and then followed until the
// program has ended every phase so far. A full build runs at the first frame after the
// release that ended its phase, before that frame's input is read, so the next part
// never lands in the middle of a build.
class Driver {
public:
    Driver(unsigned long window, ConsoleCounts& console) : window(std::to_string(window)), console(console) {}

    // Wheel turns over a slider: each sets it, and opens a change phase.
    void wheel(PanelPoint at, int button, int turns) {
        move({at.x, at.y});
        add("click --repeat " + std::to_string(turns) + " --delay 30 " + std::to_string(button));
    }
    // A drag of a slider: its release ends the phase its press opened, and sets the
    // slider once more, which opens the next.
    void sliderDrag(const std::vector<std::pair<int, int>>& points) {
        drag(1, points);
        ++phaseEnds;
    }
    // A pause past the camera's double-click time, then a camera drag, so that its
    // release is not taken for the second click of a double click that began with the
    // release before it: that of a click ending a phase, or of the drag before.
    void cameraDrag(int button, const std::vector<std::pair<int, int>>& points) {
        add(kPastADoubleClick);
        drag(button, points);
    }
    // A pause as above, then a double click beside the sculpture: the camera goes back
    // to the view it started with.
    void resetCamera() {
        add(kPastADoubleClick);
        move({980, 980});
        add(kXdotoolDoubleClick);
    }
    void clickSaveIcon() { click(kSaveIcon); }
    // The loaded values open a phase that the click's own release ends.
    bool clickLoadIcon() {
        click(kLoadIcon);
        ++phaseEnds;
        return send();
    }
    // A click beside the sculpture ends the open phase.
    bool endPhase() {
        click({980, 980});
        ++phaseEnds;
        return send();
    }
    void key(const std::string& name) { add("key " + name + " sleep 0.03"); }

    size_t expectedPhaseEnds() const { return phaseEnds; }

private:
    bool send() {
        runCommand("xdotool windowfocus --sync " + window + command);
        command.clear();
        return console.waitForPhasesEnded(phaseEnds);
    }
    void drag(int button, const std::vector<std::pair<int, int>>& points) {
        move(points.front());
        add("mousedown " + std::to_string(button));
        for (size_t i = 1; i < points.size(); ++i) move(points[i]);
        add("mouseup " + std::to_string(button) + " sleep 0.03");
    }
    void click(PanelPoint at) {
        move({at.x, at.y});
        add("click 1 sleep 0.03");
    }
    void move(std::pair<int, int> at) {
        add("mousemove --window " + window + " " + std::to_string(at.first) + " " + std::to_string(at.second) +
            " sleep 0.02");
    }
    void add(const std::string& part) { command += " " + part; }
    std::string window;
    ConsoleCounts& console;
    std::string command;
    size_t phaseEnds = 0;
};

// A slider drag from one place to another in three steps, along its row.
std::vector<std::pair<int, int>> along(int y, int from, int to) {
    return {{from, y}, {(2 * from + to) / 3, y}, {(from + 2 * to) / 3, y}, {to, y}};
}

// A camera drag: the button and the window points it passes.
struct CameraDrag {
    int button;
    std::vector<std::pair<int, int>> path;
};

// A left, a middle and a right drag, each through four points drawn at random over the
// sculpture.
std::vector<CameraDrag> cameraDragsOfEveryRound() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(300, 900);
    std::vector<CameraDrag> drags;
    for (int button : {1, 2, 3}) {
        CameraDrag drag{button, {}};
        for (int i = 0; i < 4; ++i) drag.path.emplace_back(place(random), place(random));
        drags.push_back(drag);
    }
    return drags;
}

// Every round drives the same slider positions and the same camera drags, from the view
// the camera starts with, and ends by going back to that view; so the set of builds
// repeats, and so do the views drawn. (The GL stack's own memory for a frame grows with
// how much of the window the lines cross, and where it lands in the heap decides what
// the heap keeps resident.) False when the program stopped following.
bool round(Driver& driver, const std::vector<CameraDrag>& cameraDrags) {
    driver.wheel(kDistance, 5, 3);
    driver.wheel(kDistance, 4, 2);
    driver.wheel(kGreen, 4, 2);
    if (!driver.endPhase()) return false;
    driver.sliderDrag(along(kDistance.y, distanceX(12), distanceX(20)));  // to 20, the largest build
    if (!driver.endPhase()) return false;
    driver.clickSaveIcon();
    driver.sliderDrag(along(kDistance.y, distanceX(19), distanceX(11)));
    if (!driver.endPhase()) return false;
    driver.sliderDrag(along(kRed.y, channelX("r", 12), channelX("r", 216)));
    if (!driver.endPhase()) return false;
    driver.sliderDrag(along(kGreen.y, channelX("g", 178), channelX("g", 38)));
    if (!driver.endPhase()) return false;
    driver.sliderDrag(along(kBlue.y, channelX("b", 1), channelX("b", 140)));
    if (!driver.endPhase()) return false;
    driver.key("s");
    for (const CameraDrag& drag : cameraDrags) driver.cameraDrag(drag.button, drag.path);
    driver.resetCamera();
    // The mesh of the last build, then the settings saved at distance 20, which the
    // program builds from once the phase they open has ended.
    driver.key("s");
    return driver.clickLoadIcon();
}

// A vertex's coordinates are saved to six significant digits: the heights, up to 400,
// to three decimals.
constexpr float kLengthLeeway = 2e-3f;

// The elements of the settings file's root, the panel's group, as name and text; empty
// when the file does not parse or its root is something else.
std::vector<std::pair<std::string, std::string>> settingsValues(const fs::path& file) {
    std::vector<std::pair<std::string, std::string>> values;
    try {
        Poco::XML::DOMParser parser;
        Poco::AutoPtr<Poco::XML::Document> document = parser.parseString(readFile(file));
        const Poco::XML::Element* root = document->documentElement();
        if (!root || root->nodeName() != "group") return values;
        for (const Poco::XML::Node* node = root->firstChild(); node; node = node->nextSibling())
            if (node->nodeType() == Poco::XML::Node::ELEMENT_NODE) values.emplace_back(node->nodeName(), node->innerText());
    } catch (const Poco::Exception&) {
        values.clear();
    }
    return values;
}

long maxOfRounds(const std::vector<std::pair<int, long>>& samples, int first, int last) {
    long most = -1;
    for (auto& [round, rss] : samples)
        if (round >= first && round < last) most = std::max(most, rss);
    return most;
}

TEST(Soak, HundredsOfActionsLeaveTheMemoryFlatAndEscapeEndsCleanly) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    RunningProgram program;
    ASSERT_TRUE(program.start()) << program.errors();
    const pid_t pid = program.process().pid();
    const long atStart = statusKilobytes(pid, "VmRSS");
    ConsoleCounts console(program.process());
    const size_t startUpBuilds = console.fullBuilds();

    MemorySampler sampler(pid);
    const std::vector<CameraDrag> cameraDrags = cameraDragsOfEveryRound();
    Driver driver(program.window(), console);
    for (int r = 0; r < kRounds; ++r) {
        sampler.setRound(r);
        const size_t buildsBefore = console.fullBuilds();
        ASSERT_TRUE(round(driver, cameraDrags))
            << "round " << r << ": " << console.phasesEnded() << " of " << driver.expectedPhaseEnds()
            << " change phases ended\n"
            << program.errors();
        // Every round changes the values it found, so it builds at least once.
        EXPECT_GT(console.fullBuilds(), buildsBefore) << "round " << r;
    }
    sampler.stop();
    const long highWater = statusKilobytes(pid, "VmHWM");
    program.settle();  // the build of the last values loaded

    EXPECT_EQ(program.quit(), 0) << program.errors();

    const auto samples = sampler.samples();
    const int third = (kRounds - kWarmUpRounds) / 3;
    const long warmUp = maxOfRounds(samples, 0, kWarmUpRounds);
    const long firstThird = maxOfRounds(samples, kWarmUpRounds, kWarmUpRounds + third);
    const long lastThird = maxOfRounds(samples, kRounds - third, kRounds);
    long least = samples.empty() ? -1 : samples.front().second;
    for (auto& sample : samples) least = std::min(least, sample.second);

    // What the program did: its own lines of each slider set, phase end and full build.
    const size_t sliderSets = console.distanceSets() + console.colourSets();
    const size_t phasesEnded = console.phasesEnded();
    const size_t fullBuilds = console.fullBuilds() - startUpBuilds;
    std::ostringstream figures;
    figures << "soak: " << kRounds << " rounds, " << sliderSets << " slider sets, " << fullBuilds << " full builds, "
            << phasesEnded << " change phases ended, " << samples.size() << " RSS samples\n"
            << "soak: RSS after start " << atStart << " kB, lowest " << least << " kB, warm-up max " << warmUp
            << " kB, first-third max " << firstThird << " kB, last-third max " << lastThird << " kB, peak (VmHWM) "
            << highWater << " kB\nsoak: max RSS per round (kB):";
    for (int r = 0; r < kRounds; ++r) figures << " " << maxOfRounds(samples, r, r + 1);
    figures << "\n";
    std::cout << figures.str();
    RecordProperty("figures", figures.str());

    EXPECT_GE(sliderSets, 300u);
    EXPECT_EQ(phasesEnded, driver.expectedPhaseEnds());
    ASSERT_GT(firstThird, 0);
    ASSERT_GT(lastThird, 0);
    EXPECT_LE(lastThird, firstThird + kMarginKilobytes) << figures.str();

    // The run's own files are whole, and hold what the program built and set: the last
    // round saved the mesh of the build before the last, edge for edge, and loaded the
    // settings that the last build was made from.
    const Ply mesh = readPly(program.data() / "mesh.ply");
    const std::vector<float>& saved = console.buildBeforeLast();
    EXPECT_TRUE(mesh.ok);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(mesh.edges.size(), saved.size());
    size_t unlike = 0;
    for (size_t e = 0; e < std::min(mesh.edges.size(), saved.size()); ++e)
        unlike += !(std::abs(edgeLength(mesh, e) - saved[e]) <= kLengthLeeway);
    EXPECT_EQ(unlike, 0u) << "edges whose length is not the distance logged for the pair";
    // Every save after the first into the same file adds the empty inner group.
    EXPECT_EQ(settingsValues(program.data() / "settings.xml"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"change_that_color", console.lastSummitColour() + ", 255"}, {"Max_distance", "20"}, {"group", ""}}));
}

}  // namespace
