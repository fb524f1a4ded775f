// Replacing the picture with a chosen file: which names are taken, the cover scale and
// centred crop in single precision, and what a file that fails leaves behind.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include "AppHarness.h"

namespace {

// Writes a width x height picture of dark patches on white, in the format of `format`.
void writePicture(const std::string& path, int width, int height, FREE_IMAGE_FORMAT format = FIF_PNG, int bpp = 24) {
    // Dark and light squares 7 pixels wide, 30 and 250.
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, bpp);
    if (bpp == 8) {
        // At 8 bits a grey palette, so each index is drawn as the grey of the same level.
        RGBQUAD* palette = FreeImage_GetPalette(bitmap);
        for (int i = 0; i < 256; ++i) palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = BYTE(i);
    }
    const int bytes = bpp / 8;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            const BYTE v = ((x / 7 + y / 7) % 2) ? 30 : 250;
            // With 4 bytes per pixel the fourth is 200 everywhere; the first three carry the grey
            // level.
            for (int c = 0; c < bytes; ++c) row[x * bytes + c] = c == 3 ? 200 : v;
        }
    }
    ASSERT_TRUE(FreeImage_Save(format, bitmap, path.c_str()));
    FreeImage_Unload(bitmap);
}

// A successful dialog result; fileName is the part after the last '/', or the whole path when it
// has no '/'.
ofFileDialogResult chosen(const std::string& path) {
    ofFileDialogResult result;
    result.filePath = path;
    result.fileName = path.substr(path.find_last_of('/') + 1);
    result.bSuccess = true;
    return result;
}

class PictureReplacement : public ::testing::Test {
protected:
    void SetUp() override {
        // One frame builds the first picture and sculpture; the log is then cleared so each test
        // sees only its own messages.
        run.frame();
        log.clear();
    }
    ofApp& app() { return run.app(); }
    // The sculpture build logs a distance line per segment; they are dropped so that only the
    // other messages are compared.
    std::string notices() const {
        std::string out;
        for (auto& l : log.lines)
            if (l.text.find("] distance ") == std::string::npos) out += l.text + "\n";
        return out;
    }
    LogCapture log;
    AppHarness run;
    TempDir pictures{false};
};

TEST_F(PictureReplacement, CoversTheSquareAndCropsItsCentre) {
    struct Case {
        int width, height;
        const char* cropLine;
    } cases[] = {
        {640, 480, "[notice ] 33 0, 267 200"},  {480, 640, "[notice ] 0 33, 200 267"},
        {1920, 1080, "[notice ] 78 0, 356 200"}, {200, 200, "[notice ] 0 0, 200 200"},
        {201, 200, "[notice ] 0 0, 201 200"},    {199, 200, "[notice ] 0 0, 200 201"},
        {100, 50, "[notice ] 100 0, 400 200"},   {1, 1, "[notice ] 0 0, 200 200"},
    };
    for (auto& c : cases) {
        const std::string path = pictures.file("p" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png");
        writePicture(path, c.width, c.height);
        log.clear();
        app().processOpenFileSelection(chosen(path));
        ASSERT_GE(log.lines.size(), 2u) << path;
        // The scale line is the same for every picture: 1000 over 200 is 5 on each axis.
        EXPECT_EQ(log.lines[0].text, "[notice ] 1000 / 200.000000 = 5.000000,  1000 / 200.000000 = 5.000000");
        EXPECT_EQ(log.lines[1].text, c.cropLine) << c.width << " x " << c.height;
        EXPECT_EQ(app().imageWidth, 200);
        EXPECT_EQ(app().imageHeight, 200);
        EXPECT_EQ(app().image.getWidth(), 200.0f);
        EXPECT_EQ(app().image.getHeight(), 200.0f);
        // The full build from the last full build's colour and distance.
        EXPECT_EQ(log.matching("] distance ").size(), app().mesh.getNumIndices() / 2);
    }
    // The distance and the changing flag stay as the panel left them after every replacement.
    EXPECT_EQ(app().lastMaxDistance, 15);
    EXPECT_FALSE(app().changing);
}

TEST_F(PictureReplacement, OnlyJpgAndPngNamesInAnyCaseAreTaken) {
    struct Case {
        const char* name;
        bool taken;
    } cases[] = {{"PHOTO.JPG", true},  {"photo.Jpg", true},   {"photo.pNg", true},      {"photo.jpeg", false},
                 {"photo.JPEG", false}, {"photo.gif", false}, {"photo.png.bak", false}, {"photo.", false},
                 {"photo", false}};
    for (auto& c : cases) {
        const std::string path = pictures.file(c.name);
        // 300 by 200 is already 200 tall, so a taken name gives a crop starting at 50.
        writePicture(path, 300, 200);  // PNG bytes whatever the name: the content decides
        log.clear();
        app().processOpenFileSelection(chosen(path));
        EXPECT_EQ(!log.matching("[notice ] 50 0, 300 200").empty(), c.taken) << c.name;
        // A refused name leaves no messages apart from the distance lines.
        if (!c.taken) {
            EXPECT_EQ(notices(), "") << c.name;
        }
    }
}

TEST_F(PictureReplacement, VerboseNotesNameTheFileAndItsPath) {
    // At verbose level the file's name and path are logged; a missing file stops there with those
    // two lines alone.
    ofSetLogLevel(OF_LOG_VERBOSE);
    const std::string path = pictures.file("missing.png");
    app().processOpenFileSelection(chosen(path));
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[verbose] getName(): missing.png", "[verbose] getPath(): " + path}));
    writePicture(pictures.file("a.gif"), 10, 10);
    log.clear();
    app().processOpenFileSelection(chosen(pictures.file("a.gif")));
    // An existing file goes on to the extension check, whose note comes last.
    EXPECT_EQ(log.texts().back(), "[verbose] The file exists - now checking the type via file extension");
}

TEST_F(PictureReplacement, AFileThatFailsKeepsThePictureAndTheSculpture) {
    const auto vertices = app().mesh.getVertices();
    const auto indices = app().mesh.getIndices();
    ASSERT_GT(indices.size(), 0u);  // a sculpture to keep
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"notes.png", "just some text\n"},
                 {"empty.jpg", ""},
                 {"cut.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"},
                 // Decodable by FreeImage, but neither JPEG nor PNG.
                 {"targa.jpg", imageSeed("targa_alloc_2e64_crash_named_jpg")},
                 {"huge.jpg", imageSeed("gif_65535x65535_4gb_decode_named_jpg")},
                 {"slow.png", imageSeed("targa_rle_10000x10000_17s_decode_named_jpg")},
                 {"bitmap.png", imageSeed("other_format_bmp_named_jpg")}};
    // Each file that fails gives exactly one loading error; the picture stays 200 wide and the
    // sculpture's vertices and indices are unchanged.
    for (auto& c : cases) {
        pictures.write(c.name, c.bytes);
        log.clear();
        app().processOpenFileSelection(chosen(pictures.file(c.name)));
        EXPECT_EQ(log.texts(), (std::vector<std::string>{"[ error ] ofImage: loadImage(): couldn't load image from \"" +
                                                         pictures.file(c.name) + "\""}))
            << c.name;
        EXPECT_EQ(app().imageWidth, 200);
        EXPECT_EQ(app().image.getWidth(), 200.0f);
        EXPECT_EQ(app().mesh.getVertices(), vertices);
        EXPECT_EQ(app().mesh.getIndices(), indices);
    }
}

TEST_F(PictureReplacement, GreyAndRgbaPicturesKeepTheirChannels) {
    struct Case {
        int bpp;
        int channels;
    } cases[] = {{8, 1}, {32, 4}, {24, 3}};
    for (auto& c : cases) {
        const std::string path = pictures.file("c" + std::to_string(c.bpp) + ".jpg");
        // The content is PNG under a .jpg name, which the name check accepts; the channel count
        // follows the bit depth: 8 bits gives 1, 24 gives 3 and 32 gives 4.
        writePicture(path, 320, 240, FIF_PNG, c.bpp);  // a PNG under a .jpg name
        app().processOpenFileSelection(chosen(path));
        EXPECT_EQ(app().image.getPixels().getNumChannels(), c.channels) << c.bpp;
        EXPECT_EQ(app().imageWidth, 200);
        EXPECT_GT(app().mesh.getNumVertices(), 0u);
    }
}

}  // namespace
