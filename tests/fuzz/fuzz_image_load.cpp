// Picture loading through FreeImage on arbitrary bytes, written to a temporary file
// named .jpg or .png by the first byte, then the application's own cover scale to
// 200 x 200 and centred crop (coverAndCrop, which replacing the picture calls). Only
// bytes that begin as a JPEG or a PNG load, whatever the name; a picture that loads has
// 1, 3 or 4 channels and a positive size; one that scales crops to exactly 200 x 200.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "ofAppPicture.h"
#include "ofFileUtils.h"
#include "ofImage.h"

namespace {
void touchCorners(const ofImage& image) {
    const int w = int(image.getWidth()), h = int(image.getHeight());
    volatile unsigned sum = 0;
    for (int y : {0, h - 1})
        for (int x : {0, w - 1}) {
            const ofColor_<unsigned char> c = image.getColor(x, y);
            sum = sum + c.r + c.g + c.b + c.a;
        }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useTempDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string name = (data[0] & 1) ? "input.png" : "input.jpg";
    fuzz::writeFile(fuzz::tempFolder() / name, data + 1, size - 1);

    ofImage image;
    const bool loaded = image.load(name);
    FUZZ_CHECK(loaded == image.isAllocated());
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    FUZZ_CHECK(!loaded || bytes.rfind("\xFF\xD8", 0) == 0 || bytes.rfind("\x89PNG\r\n\x1A\n", 0) == 0);
    if (!loaded) {
        FUZZ_CHECK(image.getWidth() == 0 && image.getHeight() == 0);
        return 0;
    }
    const int channels = image.getPixels().getNumChannels();
    FUZZ_CHECK(channels == 1 || channels == 3 || channels == 4);
    FUZZ_CHECK(image.getWidth() > 0 && image.getHeight() > 0);
    FUZZ_CHECK(image.getPixels().size() == size_t(image.getWidth()) * size_t(image.getHeight()) * size_t(channels));
    touchCorners(image);

    // The application's own cover scale and centred crop, as replacing the picture does.
    const float w = image.getWidth(), h = image.getHeight();
    const bool cropped = coverAndCrop(image, name);
    FUZZ_CHECK(image.getPixels().getNumChannels() == channels);
    if (!cropped) {
        // A refused rescale leaves the picture as it was.
        FUZZ_CHECK(image.getWidth() == w && image.getHeight() == h);
        return 0;
    }
    FUZZ_CHECK(int(image.getWidth()) == kPictureSide && int(image.getHeight()) == kPictureSide);
    FUZZ_CHECK(image.getPixels().getNumChannels() == channels);
    FUZZ_CHECK(image.getPixels().size() == size_t(kPictureSide) * kPictureSide * size_t(channels));
    touchCorners(image);
    return 0;
}
