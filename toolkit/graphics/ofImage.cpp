#include "ofImage.h"

#include <FreeImage.h>

#include <csetjmp>
#include <cstdio>
// libjpeg's headers need the declarations of <cstdio> before them.
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ofFileUtils.h"
#include "ofLog.h"

namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const {
        if (bitmap) FreeImage_Unload(bitmap);
    }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Set while a full decode runs, so that the message handler can tell it that libjpeg
// ran out of data: it then fills the missing rows with grey and reports success,
// which would hand the program half a picture.
bool* jpegEndedEarly = nullptr;

// FreeImage reports every decoder complaint here. They become verbose lines: the
// failing call writes its own error line, and a picture that decodes despite a
// complaint should not clutter the console.
void onFreeImageMessage(FREE_IMAGE_FORMAT format, const char* message) {
    if (!message) return;
    if (jpegEndedEarly && format == FIF_JPEG && std::strncmp(message, "Premature end of JPEG file", 26) == 0)
        *jpegEndedEarly = true;
    if (ofGetLogLevel() > OF_LOG_VERBOSE) return;
    ofLogVerbose log("ofImage");
    log << "FreeImage";
    if (format != FIF_UNKNOWN) {
        if (const char* name = FreeImage_GetFormatFromFIF(format)) log << " (" << name << ")";
    }
    log << ": " << message;
}

// Whether this module holds a reference on FreeImage's plugins and has its message
// handler in place: taken at the first picture call, given back by the toolkit's reset.
bool freeImageStarted = false;

void initFreeImage() {
    if (freeImageStarted) return;
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(onFreeImageMessage);
    freeImageStarted = true;
}

// Pictures are JPEG or PNG, told by the signature at the start of the file's own bytes
// and never by its name. Everything else gives FIF_UNKNOWN, so that none of the other
// decoders FreeImage carries sees outside bytes: some answer a few bytes with an
// allocation of gigabytes or seconds of work. Only the JPEG and PNG signature checks
// read the file, and no file carries both signatures.
FREE_IMAGE_FORMAT formatOf(const std::string& path) {
    for (FREE_IMAGE_FORMAT format : {FIF_JPEG, FIF_PNG})
        if (FreeImage_Validate(format, path.c_str())) return format;
    return FIF_UNKNOWN;
}

bool hasGreyPalette(FIBITMAP* bitmap) {
    const RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    const unsigned count = FreeImage_GetColorsUsed(bitmap);
    if (!palette || count == 0) return false;
    for (unsigned i = 0; i < count; ++i)
        if (palette[i].rgbRed != palette[i].rgbGreen || palette[i].rgbRed != palette[i].rgbBlue) return false;
    return true;
}

// Brings a decoded JPEG or PNG to 8 bits per channel: 8-bit grey, 24-bit RGB or 32-bit
// RGBA. Returns nothing for a sample type neither decoder gives.
Bitmap toEightBitLayout(FIBITMAP* source) {
    switch (FreeImage_GetImageType(source)) {
    case FIT_BITMAP: break;
    // PNG's 16-bit samples. The 16-bit converters keep the high byte; a linear rescale
    // to FIT_BITMAP would stretch the picture's own range to 0..255 instead.
    case FIT_UINT16: return Bitmap(FreeImage_ConvertTo8Bits(source));
    case FIT_RGB16: return Bitmap(FreeImage_ConvertTo24Bits(source));
    case FIT_RGBA16: return Bitmap(FreeImage_ConvertTo32Bits(source));
    default: return Bitmap();
    }

    const unsigned bitsPerPixel = FreeImage_GetBPP(source);
    if (bitsPerPixel == 24 || bitsPerPixel == 32) return Bitmap(FreeImage_Clone(source));
    if (bitsPerPixel <= 8) {
        if (FreeImage_IsTransparent(source)) return Bitmap(FreeImage_ConvertTo32Bits(source));
        if (hasGreyPalette(source)) return Bitmap(FreeImage_ConvertToGreyscale(source));
    }
    return Bitmap(FreeImage_ConvertTo24Bits(source));
}

// FreeImage rows run bottom-up and its channels lie in the platform's B,G,R,A order.
bool copyIntoPixels(FIBITMAP* bitmap, ofPixels& pixels) {
    const int width = int(FreeImage_GetWidth(bitmap));
    const int height = int(FreeImage_GetHeight(bitmap));
    const int channels = int(FreeImage_GetBPP(bitmap) / 8);
    if (width <= 0 || height <= 0 || (channels != 1 && channels != 3 && channels != 4)) return false;
    pixels.allocate(width, height, channels);
    if (!pixels.isAllocated()) return false;
    unsigned char* out = pixels.getData();
    for (int y = 0; y < height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        if (channels == 1) {
            std::memcpy(out, row, size_t(width));
            out += width;
            continue;
        }
        for (int x = 0; x < width; ++x, row += channels, out += channels) {
            out[0] = row[FI_RGBA_RED];
            out[1] = row[FI_RGBA_GREEN];
            out[2] = row[FI_RGBA_BLUE];
            if (channels == 4) out[3] = row[FI_RGBA_ALPHA];
        }
    }
    return true;
}

Bitmap bitmapFromPixels(const ofPixels& pixels) {
    const int width = pixels.getWidth();
    const int height = pixels.getHeight();
    const int channels = pixels.getNumChannels();
    if (!pixels.isAllocated()) return Bitmap();
    Bitmap bitmap(FreeImage_Allocate(width, height, channels * 8));
    if (!bitmap) return bitmap;
    if (channels == 1) {
        // Rescaling treats an 8-bit picture as grey only with a grey ramp palette.
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        for (int i = 0; i < 256; ++i) {
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = BYTE(i);
            palette[i].rgbReserved = 0;
        }
    }
    const unsigned char* in = pixels.getData();
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        if (channels == 1) {
            std::memcpy(row, in, size_t(width));
            in += width;
            continue;
        }
        for (int x = 0; x < width; ++x, row += channels, in += channels) {
            row[FI_RGBA_RED] = in[0];
            row[FI_RGBA_GREEN] = in[1];
            row[FI_RGBA_BLUE] = in[2];
            if (channels == 4) row[FI_RGBA_ALPHA] = in[3];
        }
    }
    return bitmap;
}

// libjpeg's error handler, which would end the process, jumps back to the reader instead.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// The width and height in a JPEG's frame header, as libjpeg reads them: the markers up
// to the first scan and nothing of the scans. False when libjpeg can't read them, so the
// decoder, which reads them the same way, could not either. (FreeImage's own header-only
// load goes on to start libjpeg's decompressor, which takes every scan of a progressive
// JPEG into memory, at the size declared, before it returns: 318 bytes declaring
// 32784 x 64765 pixels took 6 GB and 12 s.) As in FreeImage's decoder, libjpeg's messages
// go to the decoder's message handler, and an unknown marker is let pass.
bool readJpegSize(const std::string& path, long long& width, long long& height) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    jpeg_decompress_struct reader{};
    JpegErrors errors{};
    reader.err = jpeg_std_error(&errors.manager);
    errors.manager.output_message = [](j_common_ptr common) {
        char text[JMSG_LENGTH_MAX];
        (*common->err->format_message)(common, text);
        onFreeImageMessage(FIF_JPEG, text);
    };
    errors.manager.error_exit = [](j_common_ptr common) {
        (*common->err->output_message)(common);
        if (common->err->msg_code == JERR_UNKNOWN_MARKER) return;
        std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->back, 1);
    };
    // Nothing with a destructor lives between the jump's two ends.
    volatile bool read = false;
    if (setjmp(errors.back) == 0) {
        jpeg_create_decompress(&reader);
        jpeg_stdio_src(&reader, file);
        if (jpeg_read_header(&reader, TRUE) == JPEG_HEADER_OK) {
            width = reader.image_width;
            height = reader.image_height;
            read = true;
        }
    }
    jpeg_destroy_decompress(&reader);
    std::fclose(file);
    return read;
}

// The size that the file's header declares, read without decoding a pixel: a JPEG's by
// libjpeg, a PNG's by FreeImage's header-only load.
bool readDeclaredSize(FREE_IMAGE_FORMAT format, const std::string& path, long long& width, long long& height) {
    if (format == FIF_JPEG) return readJpegSize(path, width, height);
    Bitmap header(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
    if (!header) return false;
    width = FreeImage_GetWidth(header.get());
    height = FreeImage_GetHeight(header.get());
    return true;
}

bool decodeFile(const std::string& path, const std::string& fileName, ofPixels& pixels) {
    const FREE_IMAGE_FORMAT format = formatOf(path);
    if (format == FIF_UNKNOWN) return false;

    // The header alone first: a few hundred bytes can declare a picture whose pixels
    // would take gigabytes and minutes to decode.
    long long width = 0, height = 0;
    if (!readDeclaredSize(format, path, width, height)) return false;
    if (width * height > of::priv::kMaxImagePixels) {
        ofLogError("ofImage") << "loadImage(): \"" << fileName << "\" declares " << width << " x " << height
                              << " pixels, more than this program accepts";
        return false;
    }

    bool endedEarly = false;
    jpegEndedEarly = &endedEarly;
    Bitmap bitmap(FreeImage_Load(format, path.c_str(), 0));
    jpegEndedEarly = nullptr;
    if (endedEarly || !bitmap || !FreeImage_HasPixels(bitmap.get())) return false;

    Bitmap eightBit = toEightBitLayout(bitmap.get());
    bitmap.reset();
    return eightBit && copyIntoPixels(eightBit.get(), pixels);
}

}  // namespace

// The shared library takes a reference of its own when it is loaded, so giving ours
// back never tears the plugins down; a static FreeImage would drop them here and make
// them again at the next start, which its reference count allows.
void of::priv::resetImageLoader() {
    if (!freeImageStarted) return;
    FreeImage_SetOutputMessage(nullptr);
    FreeImage_DeInitialise();
    freeImageStarted = false;
}

template <class PixelType>
void ofPixels_<PixelType>::allocate(int newWidth, int newHeight, int newChannels) {
    clear();
    if (newWidth <= 0 || newHeight <= 0 || newChannels <= 0) return;
    try {
        data.assign(size_t(newWidth) * size_t(newHeight) * size_t(newChannels), PixelType(0));
    } catch (const std::bad_alloc&) {
        ofLogError("ofPixels") << "allocate(): not enough memory for " << newWidth << " x " << newHeight << " x "
                               << newChannels;
        return;
    }
    width = newWidth;
    height = newHeight;
    channels = newChannels;
}

template <class PixelType>
void ofPixels_<PixelType>::clear() {
    std::vector<PixelType>().swap(data);
    width = height = channels = 0;
}

template <class PixelType>
bool ofImage_<PixelType>::load(const std::string& fileName) {
    static_assert(sizeof(PixelType) == 1, "pictures are decoded into 8-bit channels");
    initFreeImage();
    ofPixels_<PixelType> decoded;
    bool loaded = false;
    try {
        loaded = decodeFile(ofToDataPath(fileName), fileName, decoded);
    } catch (const std::bad_alloc&) {
        loaded = false;
    }
    if (!loaded) {
        pixels.clear();
        ofLogError("ofImage") << "loadImage(): couldn't load image from \"" << fileName << "\"";
        return false;
    }
    pixels = std::move(decoded);
    return true;
}

template <class PixelType>
void ofImage_<PixelType>::resize(int newWidth, int newHeight) {
    if (newWidth == pixels.getWidth() && newHeight == pixels.getHeight()) return;
    initFreeImage();
    if (!pixels.isAllocated()) {
        ofLogError("ofImage") << "getBmpFromPixels(): unable to get FIBITMAP from ofPixels";
        ofLogError("ofImage") << "putBmpIntoPixels(): unable to set ofPixels from FIBITMAP";
        return;
    }
    // The picture stays as it was unless the whole rescaled one could be made.
    bool resized = false;
    if (newWidth > 0 && newHeight > 0 && (long long)newWidth * newHeight <= of::priv::kMaxImagePixels) {
        try {
            Bitmap source = bitmapFromPixels(pixels);
            Bitmap scaled(source ? FreeImage_Rescale(source.get(), newWidth, newHeight, FILTER_BICUBIC) : nullptr);
            source.reset();
            // FreeImage may widen grey to RGB on the way; the channel layout is ours to keep.
            if (scaled && pixels.getNumChannels() == 1 && FreeImage_GetBPP(scaled.get()) != 8)
                scaled.reset(FreeImage_ConvertToGreyscale(scaled.get()));
            ofPixels_<PixelType> result;
            if (scaled && int(FreeImage_GetBPP(scaled.get())) == pixels.getNumChannels() * 8 &&
                copyIntoPixels(scaled.get(), result)) {
                pixels = std::move(result);
                resized = true;
            }
        } catch (const std::bad_alloc&) {
            resized = false;
        }
    }
    if (!resized)
        ofLogError("ofImage") << "resize(): couldn't rescale " << pixels.getWidth() << " x " << pixels.getHeight()
                              << " to " << newWidth << " x " << newHeight << "; the picture is unchanged";
}

template <class PixelType>
void ofImage_<PixelType>::crop(int x, int y, int cropWidth, int cropHeight) {
    if (!pixels.isAllocated()) return;
    const int width = pixels.getWidth();
    const int height = pixels.getHeight();
    const int channels = pixels.getNumChannels();
    cropWidth = std::clamp(cropWidth, 1, width);
    cropHeight = std::clamp(cropHeight, 1, height);
    // A window reaching past the picture keeps only the part that lies inside it.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    cropWidth = std::min(cropWidth, width - x);
    cropHeight = std::min(cropHeight, height - y);
    if (x == 0 && y == 0 && cropWidth == width && cropHeight == height) return;

    ofPixels_<PixelType> result;
    result.allocate(cropWidth, cropHeight, channels);
    if (!result.isAllocated()) return;
    const size_t rowBytes = size_t(cropWidth) * size_t(channels);
    for (int row = 0; row < cropHeight; ++row) {
        const PixelType* from =
            pixels.getData() + (size_t(y + row) * size_t(width) + size_t(x)) * size_t(channels);
        std::memcpy(result.getData() + size_t(row) * rowBytes, from, rowBytes * sizeof(PixelType));
    }
    pixels = std::move(result);
}

template <class PixelType>
void ofImage_<PixelType>::setFromPixels(const PixelType* source, int width, int height, int channels) {
    if (!source || width <= 0 || height <= 0 || (channels != 1 && channels != 3 && channels != 4)) {
        pixels.clear();
        ofLogError("ofImage") << "setFromPixels(): can't take " << width << " x " << height << " pixels of "
                              << channels << " channels";
        return;
    }
    pixels.allocate(width, height, channels);
    if (!pixels.isAllocated()) return;
    std::memcpy(pixels.getData(), source, pixels.size() * sizeof(PixelType));
}

template class ofPixels_<unsigned char>;
template class ofImage_<unsigned char>;
