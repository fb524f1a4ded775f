// Pictures through FreeImage: every stored layout read back as 8-bit grey, RGB or RGBA
// top row first, JPEG and PNG told by their content, every other format refused, the
// error lines of files that don't decode, the refusal of oversized headers, and resize
// and crop.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "ofImage.h"

namespace {

// Lets a Bitmap unload its FreeImage bitmap when it goes out of scope.
struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// The error line each failed load is expected to end with, quoting the name exactly as it was
// passed to load.
std::string loadFailure(const std::string& name) {
    return "[ error ] ofImage: loadImage(): couldn't load image from \"" + name + "\"";
}

// Every layout fixture is three cells across and two down, each cell `cell` pixels
// square; cells are numbered 0..5 from the top-left, row by row.
constexpr int kAcross = 3, kDown = 2;

// With 16-pixel cells, pixel (20, 5) is in row 0, column 1, so cell 1; (40, 20) is 1 * 3 + 2 =
// cell 5.
int cellAt(int x, int y, int cell) { return (y / cell) * kAcross + x / cell; }

// Writes each pixel of a new bitmap through `put`, given its cell. FreeImage's rows
// run bottom-up, so the top row of the picture is its last scan line.
Bitmap makeGrid(FREE_IMAGE_TYPE type, int bitsPerPixel, int cell, const std::function<void(BYTE*, int)>& put) {
    const int width = kAcross * cell, height = kDown * cell;
    Bitmap bitmap(FreeImage_AllocateT(type, width, height, bitsPerPixel));
    // Whole bytes per pixel: 8 bits gives 1, 24 gives 3, 48 gives 6 and 96 gives 12. put receives
    // the first byte of each pixel.
    const int bytes = bitsPerPixel / 8;
    for (int y = 0; y < height; ++y) {
        // Picture row y is scan line height - 1 - y, so row 0 is written to the last scan line.
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        for (int x = 0; x < width; ++x) put(row + x * bytes, cellAt(x, y, cell));
    }
    return bitmap;
}

// A palette picture of 1, 4 or 8 bits whose cell k uses palette entry k.
Bitmap makeIndexed(int bitsPerPixel, int cell, const std::vector<RGBQUAD>& palette,
                   const std::vector<BYTE>& transparency = {}) {
    const int width = kAcross * cell, height = kDown * cell;
    Bitmap bitmap(FreeImage_Allocate(width, height, bitsPerPixel));
    // Only the first palette.size() entries are set.
    RGBQUAD* entries = FreeImage_GetPalette(bitmap.get());
    for (size_t i = 0; i < palette.size(); ++i) entries[i] = palette[i];
    if (!transparency.empty())
        FreeImage_SetTransparencyTable(bitmap.get(), const_cast<BYTE*>(transparency.data()), int(transparency.size()));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Cell numbers wrap at the palette size, so the two-entry 1-bit palette alternates 0,
            // 1, 0, 1, 0, 1 across the cells.
            BYTE index = BYTE(cellAt(x, y, cell) % int(palette.size()));
            // Pixel indices are also counted from the bottom row, hence the same flip as makeGrid.
            FreeImage_SetPixelIndex(bitmap.get(), unsigned(x), unsigned(height - 1 - y), &index);
        }
    return bitmap;
}

// The six cell colours of the colour fixtures, and the six greys of the grey ones.
const std::array<ofColor, 6> kColours = {ofColor(255, 0, 0, 255), ofColor(0, 255, 0, 128),  ofColor(0, 0, 255, 0),
                                         ofColor(255, 255, 0, 255), ofColor(0, 255, 255, 64), ofColor(128, 0, 255, 255)};
// Evenly spaced greys, 51 apart, covering 0 to 255.
const std::array<int, 6> kGreys = {0, 51, 102, 153, 204, 255};
// Not spanning 0..255, so that a conversion that stretches the picture's own range shows.
const std::array<int, 6> kDimGreys = {16, 32, 48, 64, 80, 96};

// The expected colours for layouts without alpha, which must read back fully opaque.
std::array<ofColor, 6> opaque(const std::array<ofColor, 6>& colours) {
    auto out = colours;
    for (auto& c : out) c.a = 255;
    return out;
}
// Each grey as an opaque colour with equal red, green and blue.
std::array<ofColor, 6> asGrey(const std::array<int, 6>& greys) {
    std::array<ofColor, 6> out;
    for (size_t i = 0; i < 6; ++i) out[i] = ofColor(float(greys[i]), float(greys[i]), float(greys[i]), 255);
    return out;
}

// The FI_RGBA_* offsets give FreeImage's byte order within a pixel. Alpha is written only when the
// pixel has room for it.
void putColour(BYTE* p, const ofColor& c, bool alpha) {
    p[FI_RGBA_RED] = c.r;
    p[FI_RGBA_GREEN] = c.g;
    p[FI_RGBA_BLUE] = c.b;
    if (alpha) p[FI_RGBA_ALPHA] = c.a;
}

// RGBQUAD is blue, green, red, reserved. The colours' alpha goes into the transparency table
// instead, where a layout uses one.
std::vector<RGBQUAD> colourPalette() {
    std::vector<RGBQUAD> palette;
    for (auto& c : kColours) palette.push_back(RGBQUAD{c.b, c.g, c.r, 0});
    return palette;
}

struct Layout {
    const char* file;
    FREE_IMAGE_FORMAT format;
    int saveFlags;
    // Cell side in pixels. The JPEG layouts use 16, so the sampled centres sit well inside flat
    // areas.
    int cell;
    std::function<Bitmap(int cell)> make;
    // The channel count the loaded image must report: 1 for grey, 3 for RGB, 4 for RGBA.
    int channels;
    std::array<ofColor, 6> expected;
    int tolerance;  // per channel; lossy formats only
};

std::vector<Layout> layouts() {
    // A tolerance of 0 demands exact equality in every channel.
    const int png = PNG_DEFAULT, exact = 0;
    return {
        {"grey.png", FIF_PNG, png, 1,
         [](int cell) { return makeGrid(FIT_BITMAP, 8, cell, [](BYTE* p, int k) { *p = BYTE(kGreys[k]); }); }, 1,
         asGrey(kGreys), exact},
        {"rgb.png", FIF_PNG, png, 1,
         [](int cell) {
             return makeGrid(FIT_BITMAP, 24, cell, [](BYTE* p, int k) { putColour(p, kColours[k], false); });
         },
         3, opaque(kColours), exact},
        {"rgba.png", FIF_PNG, png, 1,
         [](int cell) {
             return makeGrid(FIT_BITMAP, 32, cell, [](BYTE* p, int k) { putColour(p, kColours[k], true); });
         },
         4, kColours, exact},
        {"palette.png", FIF_PNG, png, 1, [](int cell) { return makeIndexed(8, cell, colourPalette()); }, 3,
         opaque(kColours), exact},
        {"palette-alpha.png", FIF_PNG, png, 1,
         [](int cell) {
             std::vector<BYTE> alpha;
             for (auto& c : kColours) alpha.push_back(c.a);
             return makeIndexed(8, cell, colourPalette(), alpha);
         },
         4, kColours, exact},
        {"palette-4bit.png", FIF_PNG, png, 1, [](int cell) { return makeIndexed(4, cell, colourPalette()); }, 3,
         opaque(kColours), exact},
        {"grey-palette.png", FIF_PNG, png, 1,
         [](int cell) {
             // Greys in no particular order: still a grey picture.
             std::vector<RGBQUAD> palette;
             // Palette entry i holds kGreys of the i-th value in the list, so cells 0 to 5 read
             // back 255, 0, 153, 51, 204 and 102, the expectation below.
             for (int k : {5, 0, 3, 1, 4, 2}) palette.push_back(RGBQUAD{BYTE(kGreys[k]), BYTE(kGreys[k]), BYTE(kGreys[k]), 0});
             return makeIndexed(8, cell, palette);
         },
         1, asGrey({255, 0, 153, 51, 204, 102}), exact},
        {"one-bit.png", FIF_PNG, png, 1,
         [](int cell) { return makeIndexed(1, cell, {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}}); }, 1,
         asGrey({0, 255, 0, 255, 0, 255}), exact},
        {"grey16.png", FIF_PNG, png, 1,
         [](int cell) {
             // Multiplying by 257 spreads 8-bit v over 16 bits (255 * 257 = 65535), so reducing
             // back to 8 bits must give v again. The dim greys 16 to 96 reveal any stretch of the
             // picture's own range.
             return makeGrid(FIT_UINT16, 16, cell,
                             [](BYTE* p, int k) { *reinterpret_cast<unsigned short*>(p) = (unsigned short)(kDimGreys[k] * 257); });
         },
         1, asGrey(kDimGreys), exact},
        {"rgb48.png", FIF_PNG, png, 1,
         [](int cell) {
             // The same *257 scaling, per channel, for 16-bit-per-channel RGB.
             return makeGrid(FIT_RGB16, 48, cell, [](BYTE* p, int k) {
                 const ofColor& c = kColours[k];
                 *reinterpret_cast<FIRGB16*>(p) = FIRGB16{WORD(c.r * 257), WORD(c.g * 257), WORD(c.b * 257)};
             });
         },
         3, opaque(kColours), exact},
        {"rgba64.png", FIF_PNG, png, 1,
         [](int cell) {
             // As above with alpha, which must also come back as the 8-bit value.
             return makeGrid(FIT_RGBA16, 64, cell, [](BYTE* p, int k) {
                 const ofColor& c = kColours[k];
                 *reinterpret_cast<FIRGBA16*>(p) = FIRGBA16{WORD(c.r * 257), WORD(c.g * 257), WORD(c.b * 257), WORD(c.a * 257)};
             });
         },
         4, kColours, exact},
        // Lossy: large flat cells, sampled at their centres.
        {"rgb.jpg", FIF_JPEG, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444, 16,
         [](int cell) {
             // 4:4:4 subsampling keeps colour at full resolution, so the centre samples stay
             // within 8 of the stored colours.
             return makeGrid(FIT_BITMAP, 24, cell, [](BYTE* p, int k) { putColour(p, kColours[k], false); });
         },
         3, opaque(kColours), 8},
        {"grey.jpg", FIF_JPEG, JPEG_QUALITYSUPERB, 16,
         [](int cell) { return makeGrid(FIT_BITMAP, 8, cell, [](BYTE* p, int k) { *p = BYTE(kGreys[k]); }); }, 1,
         asGrey(kGreys), 8},
    };
}

// Each test gets its own temporary data folder and a capture of log lines.
class Picture : public ::testing::Test {
protected:
    // Saves a bitmap in the data folder and returns its name there.
    std::string save(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& name, int flags = 0) {
        // A failed save is reported, but the name is still returned so the test goes on.
        EXPECT_TRUE(FreeImage_Save(format, bitmap, folder.file(name).c_str(), flags)) << name;
        return name;
    }
    std::string saveNoise(FREE_IMAGE_FORMAT format, const std::string& name, int width = 64, int height = 64) {
        // Fixed seed 7: every call with the same size writes the same noise.
        std::mt19937 random(7);
        Bitmap bitmap(FreeImage_Allocate(width, height, 24));
        for (int y = 0; y < height; ++y) {
            BYTE* row = FreeImage_GetScanLine(bitmap.get(), y);
            for (int i = 0; i < width * 3; ++i) row[i] = BYTE(random());
        }
        // JPEGs are saved at the best quality flag, other formats with flag 0.
        return save(bitmap.get(), format, name, format == FIF_JPEG ? JPEG_QUALITYSUPERB : 0);
    }
    // Every pixel is a copy of pixel's bytes, and its length sets the channel count: {90} is grey,
    // {1, 2, 3, 4} is RGBA.
    static ofImage flat(int width, int height, std::vector<unsigned char> pixel) {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), pixel.begin(), pixel.end());
        ofImage image;
        image.setFromPixels(pixels.data(), width, height, int(pixel.size()));
        return image;
    }

    TempDir folder;
    LogCapture log;
};

// Every layout is built, saved, loaded by bare name and checked for size, channel count and the
// centre pixel of each cell. All four channels are compared, so layouts without alpha must read
// alpha as 255.
TEST_F(Picture, EveryLayoutReadsBackAsEightBitChannelsTopRowFirst) {
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.file);
        Bitmap bitmap = layout.make(layout.cell);
        save(bitmap.get(), layout.format, layout.file, layout.saveFlags);
        ofImage image;
        ASSERT_TRUE(image.load(layout.file));
        ASSERT_EQ(image.getWidth(), float(kAcross * layout.cell));
        ASSERT_EQ(image.getHeight(), float(kDown * layout.cell));
        EXPECT_EQ(image.getPixels().getNumChannels(), layout.channels);
        for (int k = 0; k < kAcross * kDown; ++k) {
            // Centre of cell k: with 16-pixel cells, cell 4 is at (1 * 16 + 8, 1 * 16 + 8) = (24,
            // 24).
            const int x = (k % kAcross) * layout.cell + layout.cell / 2, y = (k / kAcross) * layout.cell + layout.cell / 2;
            const ofColor got = image.getColor(x, y), want = layout.expected[size_t(k)];
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_NEAR(int(got[channel]), int(want[channel]), layout.tolerance) << "cell " << k << ": " << got;
        }
    }
    // The streamed front() is built only when the check fails, which is when there is a line to
    // show.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

// Each name claims the other format or none. All four must load at 48 x 32 (three and two cells of
// 16) without a log line.
TEST_F(Picture, JpegAndPngAreToldByTheirContentWhateverTheName) {
    Bitmap rgb = makeGrid(FIT_BITMAP, 24, 16, [](BYTE* p, int k) { putColour(p, kColours[k], false); });
    save(rgb.get(), FIF_PNG, "really-png.jpg");
    save(rgb.get(), FIF_PNG, "png-without-extension");
    save(rgb.get(), FIF_JPEG, "really-jpeg.png", JPEG_QUALITYSUPERB);
    save(rgb.get(), FIF_JPEG, "jpeg.dat", JPEG_QUALITYSUPERB);
    for (const char* name : {"really-png.jpg", "png-without-extension", "really-jpeg.png", "jpeg.dat"}) {
        ofImage image;
        EXPECT_TRUE(image.load(name)) << name;
        EXPECT_EQ(image.getWidth(), 48.0f) << name;
        EXPECT_EQ(image.getHeight(), 32.0f) << name;
    }
    EXPECT_TRUE(log.lines.empty());
}

// Every other format FreeImage could decode is refused from its first bytes, named as
// itself or as a JPEG or PNG: no decoder but those two sees the bytes, so none of their
// faults (a 2^64-byte allocation, 4 GB for a 35-byte GIF, seconds on 22 bytes) is reached.
TEST_F(Picture, OtherFormatsAreRefusedUndecodedWhateverTheName) {
    // One-pixel cells keep these files small, since they must be refused and never decoded.
    Bitmap rgb = makeGrid(FIT_BITMAP, 24, 1, [](BYTE* p, int k) { putColour(p, kColours[k], false); });
    Bitmap palette = makeIndexed(8, 1, colourPalette());
    Bitmap bits = makeIndexed(1, 1, {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}});
    Bitmap floats = makeGrid(FIT_RGBF, 96, 1, [](BYTE* p, int k) {
        const float v = k % 2 ? 1.0f : 0.0f;
        *reinterpret_cast<FIRGBF*>(p) = FIRGBF{v, v, v};
    });
    const struct {
        FREE_IMAGE_FORMAT format;
        FIBITMAP* bitmap;
        std::vector<std::string> names;
    } saved[] = {
        {FIF_BMP, rgb.get(), {"rgb.bmp", "bmp.png", "bmp.jpg"}},
        {FIF_TARGA, rgb.get(), {"rgb.tga", "tga.jpg"}},
        {FIF_TIFF, rgb.get(), {"rgb.tif", "tif.png"}},
        {FIF_GIF, palette.get(), {"palette.gif", "gif.jpg"}},
        {FIF_PFM, floats.get(), {"colour.pfm", "pfm.png"}},
        // WBMP has no signature: only its extension would name it.
        {FIF_WBMP, bits.get(), {"bits.wbmp", "wbmp.jpg"}},
    };
    // A good picture is loaded before each refused file, to show that a refusal also empties the
    // image that held it.
    save(rgb.get(), FIF_PNG, "before.png");
    std::vector<std::string> names;
    for (auto& format : saved)
        for (const std::string& name : format.names) names.push_back(save(format.bitmap, format.format, name));
    // Three more files are written under .jpg names from the bytes imageSeed returns for these
    // seeds.
    for (const auto& [name, seed] : {std::pair{"targa.jpg", "targa_alloc_2e64_crash_named_jpg"},
                                     std::pair{"huge.jpg", "gif_65535x65535_4gb_decode_named_jpg"},
                                     std::pair{"slow.jpg", "targa_rle_10000x10000_17s_decode_named_jpg"}}) {
        folder.write(name, imageSeed(seed));
        names.push_back(name);
    }

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ofImage image;
        ASSERT_TRUE(image.load("before.png"));
        log.clear();
        EXPECT_FALSE(image.load(name));
        // Exactly one line: the refusal adds nothing beyond the standard failure line.
        EXPECT_EQ(log.texts(), std::vector<std::string>{loadFailure(name)});
        EXPECT_FALSE(image.isAllocated());
        EXPECT_EQ(image.getWidth(), 0.0f);
    }
}

TEST_F(Picture, FilesThatDontDecodeLeaveAnEmptyPictureAndOneErrorLine) {
    // The JPEG and PNG noise files are read back so that damaged copies can be made from them.
    const std::string jpeg = readFile(folder.file(saveNoise(FIF_JPEG, "noise.jpg")));
    const std::string png = readFile(folder.file(saveNoise(FIF_PNG, "noise.png")));
    std::string corruptPng = png;
    // Inverts bits in bytes 100 to 199 with 0x5a, leaving the PNG's start intact.
    for (size_t i = 100; i < 200; ++i) corruptPng[i] = char(corruptPng[i] ^ 0x5a);
    folder.write("notes.png", "these are words, not pixels\n");
    folder.write("empty.jpg", "");
    // Half of each file: it starts correctly and ends short.
    folder.write("cut.jpg", jpeg.substr(0, jpeg.size() / 2));
    folder.write("cut.png", png.substr(0, png.size() / 2));
    folder.write("broken.png", corruptPng);
    folder.write("notes.txt", "neither by content nor by name\n");
    std::filesystem::create_directory(folder.path() / "folder.png");

    // One failure of each kind: missing, text named .png, zero bytes, truncated JPEG and PNG,
    // corrupted PNG, neither name nor content, and a directory.
    for (const std::string name :
         {"absent.jpg", "notes.png", "empty.jpg", "cut.jpg", "cut.png", "broken.png", "notes.txt", "folder.png"}) {
        SCOPED_TRACE(name);
        ofImage image;
        ASSERT_TRUE(image.load("noise.png"));
        log.clear();
        EXPECT_FALSE(image.load(name));
        EXPECT_EQ(log.texts(), std::vector<std::string>{loadFailure(name)});
        // The failure line is expected on standard error.
        EXPECT_TRUE(log.lines.back().toStandardError);
        EXPECT_FALSE(image.isAllocated());
        EXPECT_EQ(image.getWidth(), 0.0f);
        EXPECT_EQ(image.getHeight(), 0.0f);
    }
}

// A relative name resolves inside the data folder and an absolute one is used as given. The two
// failures quote the absolute and the relative form respectively.
TEST_F(Picture, ErrorLinesNameTheFileAsGivenAndNamesResolveInTheDataFolder) {
    std::filesystem::create_directory(folder.path() / "sub");
    saveNoise(FIF_PNG, "sub/in-data.png");
    ofImage image;
    EXPECT_TRUE(image.load("sub/in-data.png"));
    EXPECT_TRUE(image.load(folder.file("sub/in-data.png")));
    const std::string absent = folder.file("sub/absent.png");
    EXPECT_FALSE(image.load(absent));
    EXPECT_FALSE(image.load("sub/absent.png"));
    EXPECT_EQ(log.texts(), (std::vector<std::string>{loadFailure(absent), loadFailure("sub/absent.png")}));
}

// At the default level only the failure line appears. At verbose, one or more decoder lines come
// before it, each logged at verbose level and prefixed with the decoder's format.
TEST_F(Picture, DecoderMessagesAreVerboseLinesOnly) {
    const std::string png = readFile(folder.file(saveNoise(FIF_PNG, "noise.png")));
    folder.write("cut.png", png.substr(0, png.size() / 2));
    ofImage image;
    image.load("cut.png");
    EXPECT_EQ(log.texts(), std::vector<std::string>{loadFailure("cut.png")});

    log.clear();
    ofSetLogLevel(OF_LOG_VERBOSE);
    image.load("cut.png");
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines.back().text, loadFailure("cut.png"));
    for (size_t i = 0; i + 1 < log.lines.size(); ++i) {
        EXPECT_EQ(log.lines[i].level, OF_LOG_VERBOSE);
        // rfind(prefix, 0) == 0 holds only when the text begins with the prefix.
        EXPECT_EQ(log.lines[i].text.rfind("[verbose] ofImage: FreeImage (PNG): ", 0), 0u) << log.lines[i].text;
    }
}

// The reset gives FreeImage back as a fresh process has it: its messages reach no
// handler until the next picture call starts it again.
TEST_F(Picture, ResetUndoesFreeImagesStart) {
    const std::string png = readFile(folder.file(saveNoise(FIF_PNG, "noise.png")));
    folder.write("cut.png", png.substr(0, png.size() / 2));
    ofSetLogLevel(OF_LOG_VERBOSE);
    auto decoderLines = [&] { return log.matching("FreeImage (PNG)").size(); };
    ofImage image;
    image.load("cut.png");
    ASSERT_GT(decoderLines(), 0u);

    // After the reset, a direct FreeImage_Load of the damaged file adds no captured lines. The
    // next ofImage load must bring the decoder lines back.
    of::priv::resetImageLoader();
    log.clear();
    // The result is kept only so its bitmap is unloaded.
    Bitmap direct(FreeImage_Load(FIF_PNG, folder.file("cut.png").c_str()));
    EXPECT_EQ(decoderLines(), 0u);
    EXPECT_TRUE(image.load("noise.png"));
    image.load("cut.png");
    EXPECT_GT(decoderLines(), 0u);
}

// A small JPEG whose frame header is patched to declare a huge size: decoding it would
// allocate gigabytes, so it must be refused from its header.
TEST_F(Picture, HeadersDeclaringTooManyPixelsAreRefusedBeforeDecoding) {
    std::string jpeg = readFile(folder.file(saveNoise(FIF_JPEG, "small.jpg", 16, 16)));
    // FF C0 is the JPEG baseline frame marker. It is followed by a two-byte length and a one-byte
    // precision, then the height and the width, two big-endian bytes each.
    const size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    const struct {
        const char* file;
        int width, height;
    } cases[] = {{"huge.jpg", 65000, 65000}, {"wide.jpg", 10001, 10000}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string patched = jpeg;
        // High byte first: 65000 is 253 * 256 + 232, so it is written as bytes 253 and 232.
        patched[frame + 5] = char(c.height >> 8), patched[frame + 6] = char(c.height & 255);
        patched[frame + 7] = char(c.width >> 8), patched[frame + 8] = char(c.width & 255);
        folder.write(c.file, patched);
        ofImage image;
        ASSERT_TRUE(image.load("small.jpg"));
        log.clear();
        EXPECT_FALSE(image.load(c.file));
        // Two lines: the declared size, width before height, then the standard failure line.
        EXPECT_EQ(log.texts(), (std::vector<std::string>{
                                   "[ error ] ofImage: loadImage(): \"" + std::string(c.file) + "\" declares " +
                                       std::to_string(c.width) + " x " + std::to_string(c.height) +
                                       " pixels, more than this program accepts",
                                   loadFailure(c.file),
                               }));
        EXPECT_FALSE(image.isAllocated());
    }
}

// Keeps the process's address space within `room` bytes above what it holds now, while
// it lives; a load that allocates past that fails. Not under AddressSanitizer, whose
// shadow memory alone takes terabytes of address space.
class AddressSpaceLimit {
public:
    // The first field of /proc/self/statm is the process's total size in pages. The soft limit
    // becomes that size in bytes plus room. set is true only when a page count was read and
    // setrlimit succeeded, so the destructor restores only a limit it changed.
    explicit AddressSpaceLimit(size_t room) {
#ifndef __SANITIZE_ADDRESS__
        std::ifstream statm("/proc/self/statm");
        size_t pages = 0;
        statm >> pages;
        getrlimit(RLIMIT_AS, &before);
        rlimit limited = before;
        // For example, 50000 pages of 4096 bytes with 512 MiB of room gives 204,800,000 +
        // 536,870,912 bytes.
        limited.rlim_cur = pages * size_t(sysconf(_SC_PAGESIZE)) + room;
        set = pages > 0 && setrlimit(RLIMIT_AS, &limited) == 0;
#else
        (void)room;
#endif
    }
    ~AddressSpaceLimit() {
        if (set) setrlimit(RLIMIT_AS, &before);
    }
    // Not copyable, so no second object restores the same limit.
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    // The limits as found, zero-initialised for builds where the constructor leaves them
    // untouched.
    rlimit before{};
    bool set = false;
};

// Progressive JPEGs of a few hundred bytes (fuzzing finds) whose frame header declares
// 32784 x 64765 pixels, one with a marker that libjpeg doesn't know before its first
// scan, are refused from their markers, within a small fraction of the gigabytes a
// decoder takes for their scans before it can tell the size.
TEST_F(Picture, AProgressiveJpegDeclaringTooManyPixelsIsRefusedFromItsHeader) {
    for (const char* seed :
         {"progressive_32784x64765_6gb_header_jpg", "progressive_32784x64765_unknown_marker_4gb_header_jpg"}) {
        SCOPED_TRACE(seed);
        folder.write("progressive.jpg", imageSeed(seed));
        log.clear();
        ofImage image;
        {
            // 512 << 20 is 536,870,912 bytes of room. The limit ends with the block, before the
            // log is checked.
            AddressSpaceLimit limit(size_t(512) << 20);
            EXPECT_FALSE(image.load("progressive.jpg"));
        }
        EXPECT_EQ(log.texts(), (std::vector<std::string>{
                                   "[ error ] ofImage: loadImage(): \"progressive.jpg\" declares 32784 x 64765 "
                                   "pixels, more than this program accepts",
                                   loadFailure("progressive.jpg"),
                               }));
        EXPECT_FALSE(image.isAllocated());
    }
}

// An image with no pixels has nothing to hand to FreeImage or to take back. Both conversions are
// expected to log, and the image stays empty.
TEST_F(Picture, ResizingAnEmptyPictureWritesTwoErrorLines) {
    ofImage image;
    image.resize(200, 200);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "[ error ] ofImage: getBmpFromPixels(): unable to get FIBITMAP from ofPixels",
                               "[ error ] ofImage: putBmpIntoPixels(): unable to set ofPixels from FIBITMAP",
                           }));
    EXPECT_FALSE(image.isAllocated());
    EXPECT_EQ(image.getWidth(), 0.0f);
}

TEST_F(Picture, ResizeStretchesEachAxisAndKeepsTheChannels) {
    const struct {
        std::vector<unsigned char> top, bottom;
    } cases[] = {
        {{40}, {220}},
        {{200, 10, 30}, {20, 40, 210}},
        {{200, 10, 30, 90}, {20, 40, 210, 250}},
    };
    for (auto& c : cases) {
        const int channels = int(c.top.size());
        SCOPED_TRACE(channels);
        // 400 x 100, the top half one colour and the bottom half another.
        ofImage image = flat(400, 100, c.top);
        ofImage bottom = flat(400, 50, c.bottom);
        // Overwrites the second half of the buffer, rows 50 to 99, with the bottom colour,
        // whatever the channel count.
        std::copy(bottom.getPixels().getData(), bottom.getPixels().getData() + bottom.getPixels().size(),
                  image.getPixels().getData() + image.getPixels().size() / 2);
        // From 400 x 100 to 200 x 200 halves x and doubles y. Rows 20 and 180 come from source
        // rows 10 and 90, far from the seam at row 50.
        image.resize(200, 200);
        ASSERT_EQ(image.getWidth(), 200.0f);
        ASSERT_EQ(image.getHeight(), 200.0f);
        EXPECT_EQ(image.getPixels().getNumChannels(), channels);
        // Away from the seam the bicubic filter reproduces flat colour.
        for (auto [y, want] : {std::pair{20, &c.top}, std::pair{180, &c.bottom}})
            for (int x : {0, 100, 199}) {
                // Rows run top to bottom with interleaved channels, so pixel (x, y) starts at (y *
                // 200 + x) * channels.
                const unsigned char* p = image.getPixels().getData() + (size_t(y) * 200 + size_t(x)) * size_t(channels);
                for (int i = 0; i < channels; ++i) EXPECT_NEAR(int(p[i]), int((*want)[size_t(i)]), 1) << x << "," << y;
            }
    }
    EXPECT_TRUE(log.lines.empty());
}

// FreeImage's own bicubic rescale of the same file is the reference, pixel for pixel.
TEST_F(Picture, ResizeMatchesFreeImageBicubicInEveryLayout) {
    // Fixed seed 11: the noise, and so the reference, is the same on every run.
    std::mt19937 random(11);
    for (int bits : {8, 24, 32}) {
        SCOPED_TRACE(bits);
        // Cells of 10 pixels make a 30 x 20 picture with random bytes in each channel.
        Bitmap noise = makeGrid(FIT_BITMAP, bits, 10, [&](BYTE* p, int) {
            for (int i = 0; i < bits / 8; ++i) p[i] = BYTE(random());
        });
        save(noise.get(), FIF_PNG, "noise.png");
        // The reference is rescaled from the in-memory bitmap that was saved, so both start from
        // the same pixels.
        Bitmap reference(FreeImage_Rescale(noise.get(), 45, 13, FILTER_BICUBIC));
        ofImage image;
        ASSERT_TRUE(image.load("noise.png"));
        image.resize(45, 13);
        ASSERT_EQ(image.getWidth(), 45.0f);
        ASSERT_EQ(image.getHeight(), 13.0f);
        ASSERT_EQ(image.getPixels().getNumChannels(), bits / 8);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 45; ++x) {
                const BYTE* p = FreeImage_GetScanLine(reference.get(), 12 - y) + x * (bits / 8);
                const ofColor want = bits == 8 ? ofColor(p[0], p[0], p[0])
                                               : ofColor(p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE],
                                                         bits == 32 ? p[FI_RGBA_ALPHA] : 255);
                ASSERT_EQ(image.getColor(x, y), want) << x << "," << y;
            }
    }
}

// Resizing to the current size must leave every byte as it was in the copy taken before, and log
// nothing.
TEST_F(Picture, ResizeToTheSameSizeChangesNothing) {
    saveNoise(FIF_PNG, "noise.png", 200, 200);
    ofImage image, original;
    ASSERT_TRUE(image.load("noise.png"));
    original = image;
    image.resize(200, 200);
    ASSERT_EQ(image.getPixels().size(), original.getPixels().size());
    EXPECT_TRUE(std::equal(image.getPixels().getData(), image.getPixels().getData() + image.getPixels().size(),
                           original.getPixels().getData()));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Picture, ResizeThatCantBeMadeLeavesThePictureAsItWas) {
    const struct {
        int width, height;
    } cases[] = {{0, 10}, {10, -1}, {200, 2'000'000}};
    for (auto& c : cases) {
        ofImage image = flat(400, 100, {1, 2, 3});
        log.clear();
        image.resize(c.width, c.height);
        // One line naming both sizes. The image keeps 400 x 100 and its colour at the far corner.
        EXPECT_EQ(log.texts(), std::vector<std::string>{"[ error ] ofImage: resize(): couldn't rescale 400 x 100 to " +
                                                        std::to_string(c.width) + " x " + std::to_string(c.height) +
                                                        "; the picture is unchanged"});
        EXPECT_EQ(image.getWidth(), 400.0f);
        EXPECT_EQ(image.getHeight(), 100.0f);
        EXPECT_EQ(image.getColor(399, 99), ofColor(1, 2, 3));
    }
}

TEST_F(Picture, CropKeepsTheWindowAtItsTopLeftWithClampedSize) {
    // Each pixel records its own position: red = x, green = y.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) pixels.insert(pixels.end(), {(unsigned char)x, (unsigned char)y, 7});
    const struct {
        int x, y, width, height;
        int wantX, wantY, wantWidth, wantHeight;
    } cases[] = {
        {2, 3, 4, 2, 2, 3, 4, 2},
        {0, 0, 10, 8, 0, 0, 10, 8},
        {0, 0, 100, 100, 0, 0, 10, 8},
        {5, 4, 0, -3, 5, 4, 1, 1},
        // A window reaching past the picture keeps the part inside it.
        {3, 2, 10, 8, 3, 2, 7, 6},
        {-4, -1, 3, 3, 0, 0, 3, 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        ofImage image;
        image.setFromPixels(pixels.data(), 10, 8, 3);
        image.crop(c.x, c.y, c.width, c.height);
        ASSERT_EQ(image.getWidth(), float(c.wantWidth));
        ASSERT_EQ(image.getHeight(), float(c.wantHeight));
        for (int y = 0; y < c.wantHeight; ++y)
            for (int x = 0; x < c.wantWidth; ++x)
                ASSERT_EQ(image.getColor(x, y), ofColor(float(c.wantX + x), float(c.wantY + y), 7)) << x << "," << y;
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Picture, CropKeepsGreyAndAlphaAndLeavesAnEmptyPictureEmpty) {
    for (std::vector<unsigned char> pixel : {std::vector<unsigned char>{90}, std::vector<unsigned char>{1, 2, 3, 4}}) {
        ofImage image = flat(6, 5, pixel);
        image.crop(1, 1, 3, 2);
        EXPECT_EQ(image.getWidth(), 3.0f);
        EXPECT_EQ(image.getHeight(), 2.0f);
        EXPECT_EQ(image.getPixels().getNumChannels(), int(pixel.size()));
        // In a flat image any two kept pixels match. This checks that the channels survive the
        // crop in the grey and RGBA cases.
        EXPECT_EQ(image.getColor(2, 1), image.getColor(0, 0));
    }
    ofImage empty;
    // Cropping an empty picture must leave it unallocated, with no log line.
    empty.crop(0, 0, 200, 200);
    EXPECT_FALSE(empty.isAllocated());
    EXPECT_TRUE(log.lines.empty());
}

// The committed start-up picture, stretched as start-up stretches it: patches pass the
// lightness test (r + g + b <= 600) and the paper between them does not.
TEST_F(Picture, StartUpPictureIsAGridOfDarkPatchesOnLightPaper) {
    ofImage image;
    // Loaded by absolute path from the source tree's data folder, not the test's temporary folder.
    ASSERT_TRUE(image.load(std::string(MESHLING_SOURCE_DIR) + "/data/colour-grid.jpg"));
    EXPECT_EQ(image.getPixels().getNumChannels(), 3);
    image.resize(200, 200);
    auto passes = [&](int x, int y) {
        const ofColor c = image.getColor(x, y);
        return int(c.r) + int(c.g) + int(c.b) <= 600;
    };
    int passing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) passing += passes(x, y);
    // 36 patches: more than 20 x 20 and fewer than 28 x 28 passing pixels each, on average.
    EXPECT_GT(passing, 36 * 20 * 20);
    EXPECT_LT(passing, 36 * 28 * 28);
    for (int i = 0; i < 200; ++i) {
        // The four edges of the resized picture must be paper throughout.
        EXPECT_FALSE(passes(i, 0) || passes(0, i) || passes(i, 199) || passes(199, i)) << i;
    }
    // The 6 x 6 cells are 32 pixels apart from an 8-pixel margin at this size.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column) {
            // 12 pixels into a cell lies inside its patch, and 28 pixels lies in the paper gap.
            // For column 0 that is x = 20 passing and x = 36 failing.
            EXPECT_TRUE(passes(8 + 32 * column + 12, 8 + 32 * row + 12)) << column << "," << row;
            EXPECT_FALSE(passes(8 + 32 * column + 28, 8 + 32 * row + 12)) << column << "," << row;
        }
}

}  // namespace
