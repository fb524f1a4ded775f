// Writes the start-up picture: a grid of saturated colour patches on a light paper
// background. Every patch pixel has r + g + b well below 600, so it becomes a vertex;
// every background pixel stays far above it, so the gaps between patches stay empty
// even after JPEG ringing and the bicubic stretch to 200 x 200.
//
//   make_colour_grid [output.jpg]     (default: the repository's data/colour-grid.jpg)

#include <FreeImage.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kSize = 400;
constexpr int kPatches = 6;  // per side
constexpr int kGap = 16;     // background between patches and round the border
constexpr int kPatch = (kSize - (kPatches + 1) * kGap) / kPatches;
constexpr int kMargin = (kSize - kPatches * kPatch - (kPatches - 1) * kGap) / 2;

struct Rgb {
    int r, g, b;
};

const Rgb kPaper{246, 243, 236};

// Full saturation; hue in degrees; value in 0..1.
Rgb fromHue(double hue, double value) {
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    double r = 0, g = 0, b = 0;
    switch (int(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
    }
    return {int(std::lround(r * value * 255)), int(std::lround(g * value * 255)), int(std::lround(b * value * 255))};
}

// Each row walks the colour wheel; lower rows are shifted in hue and a little darker,
// so that the colour distance to the panel's target differs from patch to patch.
Rgb patchColour(int column, int row) {
    const double hue = column * (360.0 / kPatches) + row * (360.0 / (kPatches * kPatches));
    const double value = 1.0 - 0.08 * row;
    return fromHue(hue, value);
}

Rgb pixelAt(int x, int y) {
    const int cellX = x - kMargin, cellY = y - kMargin;
    if (cellX < 0 || cellY < 0) return kPaper;
    const int column = cellX / (kPatch + kGap), row = cellY / (kPatch + kGap);
    if (column >= kPatches || row >= kPatches) return kPaper;
    if (cellX % (kPatch + kGap) >= kPatch || cellY % (kPatch + kGap) >= kPatch) return kPaper;
    return patchColour(column, row);
}

}  // namespace

// Usage: make_colour_grid [--uniform] [output]. With --uniform the picture is one dark
// grey: every pixel passes the lightness test at one depth, the benchmarks' worst case.
int main(int argc, char** argv) {
    bool uniform = false;
    std::string output = MESHLING_DEFAULT_OUTPUT;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--uniform") uniform = true;
        else output = argv[i];
    }
    FreeImage_Initialise(FALSE);
    FIBITMAP* bitmap = FreeImage_Allocate(kSize, kSize, 24);
    if (!bitmap) {
        std::fprintf(stderr, "make_colour_grid: out of memory\n");
        return 1;
    }
    for (int y = 0; y < kSize; ++y) {
        // FreeImage stores the bottom row first.
        BYTE* row = FreeImage_GetScanLine(bitmap, kSize - 1 - y);
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = uniform ? Rgb{40, 40, 40} : pixelAt(x, y);
            row[3 * x + FI_RGBA_RED] = BYTE(c.r);
            row[3 * x + FI_RGBA_GREEN] = BYTE(c.g);
            row[3 * x + FI_RGBA_BLUE] = BYTE(c.b);
        }
    }
    // Full chroma resolution keeps the patch edges clean in every colour.
    const bool saved =
        FreeImage_Save(FIF_JPEG, bitmap, output.c_str(), JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444 | JPEG_BASELINE);
    FreeImage_Unload(bitmap);
    FreeImage_DeInitialise();
    if (!saved) {
        std::fprintf(stderr, "make_colour_grid: couldn't write %s\n", output.c_str());
        return 1;
    }
    if (uniform) std::printf("wrote %s (%d x %d, one dark grey)\n", output.c_str(), kSize, kSize);
    else std::printf("wrote %s (%d x %d, %d x %d patches)\n", output.c_str(), kSize, kSize, kPatches, kPatches);
    return 0;
}
