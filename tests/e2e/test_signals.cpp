// A termination signal as the built program meets it under the test display.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "RunningProgram.h"

namespace {

// A dark start-up picture large enough that decoding and scaling it keeps setup busy
// for a while after the window's size has been logged.
void writeLargePicture(const std::filesystem::path& file) {
    constexpr int kSide = 5000;
    FIBITMAP* bitmap = FreeImage_Allocate(kSide, kSide, 24);
    ASSERT_NE(bitmap, nullptr);
    for (int y = 0; y < kSide; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < kSide * 3; ++x) row[x] = BYTE((x / 3 + y) % 97);
    }
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, bitmap, file.c_str(), JPEG_QUALITYNORMAL));
    FreeImage_Unload(bitmap);
}

// Whether the process has the file open: the picture is being read while it does.
bool hasOpen(pid_t pid, const std::filesystem::path& file) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError) == file) return true;
    }
    return false;
}

TEST(ProgramSignal, ATerminationDuringSetupEndsTheRunBeforeAnyFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (DISPLAY)";
    RunningProgram program([](const std::filesystem::path& data) { writeLargePicture(data / "colour-grid.jpg"); });
    ASSERT_TRUE(program.process().start());
    // The console lines of setup come out only once it has ended; the picture's file
    // being open shows that setup is still decoding it.
    const auto picture = std::filesystem::canonical(program.data() / "colour-grid.jpg");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!hasOpen(program.process().pid(), picture) && program.process().running() &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(program.process().running()) << program.errors();
    program.process().sendSignal(SIGTERM);
    ASSERT_TRUE(program.process().wait());

    EXPECT_EQ(program.process().endSignal(), 0);
    EXPECT_EQ(program.process().exitStatus(), 0) << program.errors();
    // Setup ran to its end and wrote its lines; no update followed, so no full build.
    EXPECT_EQ(program.output().rfind("[notice ] 1000 : 1000\n[notice ] 1000 : 1000\n", 0), 0u) << program.errors();
    EXPECT_EQ(program.output().find("Changed summit"), std::string::npos) << program.output().substr(0, 2000);
    EXPECT_EQ(program.countInOutput("] distance "), 0u);
}

}  // namespace
