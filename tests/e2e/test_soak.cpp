// Long use of the built program under the test display: hundreds of slider drags, wheel
// turns, camera drags, settings saves and loads and mesh saves, with the program's
// resident memory sampled all along. The join and the panel reuse their buffers, so once
// every build of the round has run once the memory has to stay where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "RunningProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 20;
// The first rounds make the first builds of every state a round visits (round 0 starts
// from the start-up values) and let the allocator settle on where its large blocks live
// (measured here: one step of about 12 MB in round 3, then flat).
constexpr int kWarmUpRounds = 3;
// Leeway for what the driver and the GL stack allocate from frame to frame; a leak of a
// mesh, a preview or a line buffer per build exceeds it within a few rounds.
constexpr long kMarginKilobytes = 6 * 1024;

// Window pixels of the panel as it starts at (10, 10).
constexpr int kSliderLeft = 10, kSliderRight = 210;
constexpr int kRedY = 57, kGreenY = 76, kBlueY = 95, kDistanceY = 133;
constexpr int kLoadIconX = 188, kSaveIconX = 201, kIconY = 18;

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

// One xdotool invocation for a whole round, so hundreds of actions fit in little time.
class Batch {
public:
    explicit Batch(unsigned long window) : window(std::to_string(window)) {
        command = "xdotool windowfocus --sync " + this->window;
    }
    void drag(int button, const std::vector<std::pair<int, int>>& points) {
        move(points.front());
        add("mousedown " + std::to_string(button));
        for (size_t i = 1; i < points.size(); ++i) move(points[i]);
        add("mouseup " + std::to_string(button) + " sleep 0.03");
        ++actions;
    }
    void wheel(int x, int y, int button, int turns) {
        move({x, y});
        add("click --repeat " + std::to_string(turns) + " --delay 30 " + std::to_string(button));
        actions += turns;
    }
    void click(int x, int y) {
        move({x, y});
        add("click 1 sleep 0.03");
        ++actions;
    }
    // A click beside the sculpture ends a slider's change phase; the pause lets a frame
    // make the full build before the next action starts another phase.
    void endPhase() {
        click(980, 980);
        add("sleep 0.2");
    }
    void key(const std::string& name) {
        add("key " + name + " sleep 0.03");
        ++actions;
    }
    const std::string& text() const { return command; }
    int count() const { return actions; }

private:
    void move(std::pair<int, int> at) {
        add("mousemove --window " + window + " " + std::to_string(at.first) + " " + std::to_string(at.second) +
            " sleep 0.02");
    }
    void add(const std::string& part) { command += " " + part; }
    std::string window;
    std::string command;
    int actions = 0;
};

// A slider drag from one value position to another in three steps, along its row.
std::vector<std::pair<int, int>> along(int y, int from, int to) {
    return {{from, y}, {(2 * from + to) / 3, y}, {(from + 2 * to) / 3, y}, {to, y}};
}

// Every round drives the same slider positions, so the set of builds repeats; only the
// camera drags differ from round to round.
Batch round(unsigned long window, std::mt19937& random) {
    Batch batch(window);
    batch.wheel(110, kDistanceY, 5, 3);
    batch.wheel(110, kDistanceY, 4, 2);
    batch.wheel(60, kGreenY, 4, 2);
    batch.endPhase();
    batch.drag(1, along(kDistanceY, 60, kSliderRight - 1));  // to 20, the largest build
    batch.endPhase();
    batch.click(kSaveIconX, kIconY);
    batch.drag(1, along(kDistanceY, 200, 30));
    batch.endPhase();
    batch.drag(1, along(kRedY, 20, 180));
    batch.endPhase();
    batch.drag(1, along(kGreenY, 150, 40));
    batch.endPhase();
    batch.drag(1, along(kBlueY, kSliderLeft + 1, 120));
    batch.endPhase();
    batch.key("s");
    batch.click(kLoadIconX, kIconY);
    batch.endPhase();
    std::uniform_int_distribution<int> place(300, 900);
    for (int button : {1, 2, 3}) {
        std::vector<std::pair<int, int>> path;
        for (int i = 0; i < 4; ++i) path.emplace_back(place(random), place(random));
        batch.drag(button, path);
    }
    batch.key("s");
    return batch;
}

// Waits until the program has written nothing for a few frames' worth of time.
void waitForQuiet(const fs::path& output) {
    std::error_code error;
    uintmax_t size = fs::file_size(output, error);
    for (int quiet = 0; quiet < 5;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        uintmax_t now = fs::file_size(output, error);
        quiet = now == size ? quiet + 1 : 0;
        size = now;
    }
}

size_t linesHolding(const fs::path& file, const std::string& text) {
    return size_t(std::stoul("0" + runCommand("grep -c -F -- '" + text + "' '" + file.string() + "'")));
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
    const fs::path output = program.process().outputFile();
    const long atStart = statusKilobytes(pid, "VmRSS");

    MemorySampler sampler(pid);
    std::mt19937 random(7);
    int actions = 0;
    for (int r = 0; r < kRounds; ++r) {
        sampler.setRound(r);
        Batch batch = round(program.window(), random);
        runCommand(batch.text());
        actions += batch.count();
        waitForQuiet(output);
        ASSERT_TRUE(program.process().running()) << "ended in round " << r << "\n" << program.errors();
    }
    sampler.stop();
    const long highWater = statusKilobytes(pid, "VmHWM");

    EXPECT_EQ(program.quit(), 0) << program.errors();

    const auto samples = sampler.samples();
    const int third = (kRounds - kWarmUpRounds) / 3;
    const long warmUp = maxOfRounds(samples, 0, kWarmUpRounds);
    const long firstThird = maxOfRounds(samples, kWarmUpRounds, kWarmUpRounds + third);
    const long lastThird = maxOfRounds(samples, kRounds - third, kRounds);
    long least = samples.empty() ? -1 : samples.front().second;
    for (auto& sample : samples) least = std::min(least, sample.second);

    const size_t fullBuilds = linesHolding(output, "Changed summit");
    const size_t phasesEnded = linesHolding(output, "changing = false");
    std::ostringstream figures;
    figures << "soak: " << kRounds << " rounds, " << actions << " actions, " << fullBuilds << " full builds, "
            << phasesEnded << " change phases ended, " << samples.size() << " RSS samples\n"
            << "soak: RSS after start " << atStart << " kB, lowest " << least << " kB, warm-up max " << warmUp
            << " kB, first-third max " << firstThird << " kB, last-third max " << lastThird << " kB, peak (VmHWM) "
            << highWater << " kB\nsoak: max RSS per round (kB):";
    for (int r = 0; r < kRounds; ++r) figures << " " << maxOfRounds(samples, r, r + 1);
    figures << "\n";
    std::cout << figures.str();
    RecordProperty("figures", figures.str());

    EXPECT_GE(actions, 300);
    EXPECT_GE(fullBuilds, size_t(kRounds));
    ASSERT_GT(firstThird, 0);
    ASSERT_GT(lastThird, 0);
    EXPECT_LE(lastThird, firstThird + kMarginKilobytes) << figures.str();

    // The run's own files: the last mesh save and the last settings save are whole.
    std::ifstream mesh(program.data() / "mesh.ply");
    std::string first;
    std::getline(mesh, first);
    EXPECT_EQ(first, "ply");
    std::ifstream settings(program.data() / "settings.xml");
    std::stringstream text;
    text << settings.rdbuf();
    EXPECT_EQ(text.str().rfind("<group>\n", 0), 0u) << text.str();
    EXPECT_NE(text.str().find("</group>\n"), std::string::npos) << text.str();
}

}  // namespace
