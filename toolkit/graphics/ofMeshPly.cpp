// The PLY writer of ofMesh, ASCII only. Index pairs go out as an edge element so that
// mesh tools read them back as segments.
//
// The worst case this program saves holds about a million index pairs, so values are
// formatted with std::to_chars straight into a large buffer that goes to the file in
// big blocks: no stream, no locale, no per-value allocation.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "ofFile.h"
#include "ofFileUtils.h"
#include "ofLog.h"
#include "ofMesh.h"

namespace fs = std::filesystem;

namespace {

// Room for the longest record, with plenty to spare: a vertex with its colour (3 floats
// of at most 13 characters, 4 channels of at most 3) or an edge (2 indices of at most 10).
constexpr size_t longestRecord = 256;
constexpr size_t bufferSize = size_t(1) << 20;

class PlyOutput {
public:
    explicit PlyOutput(int fd) : fd(fd), buffer(bufferSize) {}
    ~PlyOutput() { flush(); }

    // Makes sure the next record fits; records are written between begin() and end().
    void begin() {
        if (used + longestRecord > buffer.size()) flush();
        cursor = buffer.data() + used;
        first = true;
    }
    void end() {
        *cursor++ = '\n';
        used = size_t(cursor - buffer.data());
    }

    void text(std::string_view line) {
        if (used + line.size() + 1 > buffer.size()) flush();
        std::memcpy(buffer.data() + used, line.data(), line.size());
        used += line.size();
        buffer[used++] = '\n';
    }

    void floatValue(float value) {
        separate();
        // Six significant digits in general notation, like %g but locale-free.
        cursor = std::to_chars(cursor, bufferEnd(), double(value), std::chars_format::general, 6).ptr;
    }
    void countValue(uint32_t value) {
        separate();
        cursor = std::to_chars(cursor, bufferEnd(), value).ptr;
    }
    void byteValue(uint8_t value) {
        separate();
        cursor = std::to_chars(cursor, bufferEnd(), unsigned(value)).ptr;
    }

    // The system's error number of the first write that failed, 0 when none did.
    int error() const { return failure; }

    void flush() {
        const char* data = buffer.data();
        size_t left = used;
        while (left > 0 && failure == 0) {
            ssize_t written = ::write(fd, data, left);
            if (written < 0) {
                if (errno == EINTR) continue;
                // Stop writing rather than loop on an error; the caller reports it.
                failure = errno;
                break;
            }
            data += written;
            left -= size_t(written);
        }
        used = 0;
        cursor = buffer.data();
    }

private:
    char* bufferEnd() { return buffer.data() + buffer.size(); }
    void separate() {
        if (!first) *cursor++ = ' ';
        first = false;
    }

    int fd;
    std::vector<char> buffer;
    size_t used = 0;
    char* cursor = nullptr;
    bool first = true;
    int failure = 0;
};

uint8_t channelByte(float channel) {
    // Clamped to 0..1 (NaN counts as 0), times 255, truncated: 0.5 gives 127.
    float clamped = channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f;
    return uint8_t(clamped * 255.0f);
}

std::string countLine(const char* head, size_t count) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, uint64_t(count));
    return std::string(head) + std::string(digits, result.ptr);
}

}  // namespace

void ofMesh::save(const std::string& path, bool useBinary) const {
    fs::path file(ofToDataPath(path));
    if (useBinary) {
        ofLogError("ofMesh") << "save(): binary PLY is not written, \"" << file.string() << "\" is left as it was";
        return;
    }
    fs::path folder = file.parent_path();
    if (!folder.empty() && !ofDirectory::doesDirectoryExist(folder, false) &&
        !ofDirectory::createDirectory(folder, false, true))
        return;

    // Written aside and renamed over the earlier save only when every byte is down, so
    // a full disk can't leave it half-written; a read-only file stays as it is. Either
    // failure is told in one line.
    of::priv::FileReplacement replacement(file);
    const int fd = replacement.descriptor();
    if (fd < 0) {
        replacement.reportFailure("ofMesh", replacement.openError());
        return;
    }
    int writeError = 0;

    const size_t numVertices = vertices.size();
    const bool withColors = !colors.empty();
    // One edge per index pair; a last index without a partner is left out.
    const size_t numEdges = indices.size() / 2;

    {
        PlyOutput out(fd);
        out.text("ply");
        out.text("format ascii 1.0");
        if (numVertices > 0) {
            out.text(countLine("element vertex ", numVertices));
            out.text("property float x");
            out.text("property float y");
            out.text("property float z");
            if (withColors) {
                out.text("property uchar red");
                out.text("property uchar green");
                out.text("property uchar blue");
                out.text("property uchar alpha");
            }
        }
        if (numEdges > 0) {
            out.text(countLine("element edge ", numEdges));
            out.text("property int vertex1");
            out.text("property int vertex2");
        }
        out.text("end_header");

        // A colour list shorter than the vertex list reads as white past its end rather
        // than past the end of memory.
        const ofFloatColor white;
        for (size_t i = 0; i < numVertices; ++i) {
            out.begin();
            const ofVec3f& v = vertices[i];
            out.floatValue(v.x);
            out.floatValue(v.y);
            out.floatValue(v.z);
            if (withColors) {
                const ofFloatColor& c = i < colors.size() ? colors[i] : white;
                out.byteValue(channelByte(c.r));
                out.byteValue(channelByte(c.g));
                out.byteValue(channelByte(c.b));
                out.byteValue(channelByte(c.a));
            }
            out.end();
        }

        for (size_t e = 0; e < numEdges; ++e) {
            out.begin();
            out.countValue(indices[2 * e]);
            out.countValue(indices[2 * e + 1]);
            out.end();
        }
        out.flush();
        writeError = out.error();
    }
    if (int error = replacement.commit(writeError)) replacement.reportFailure("ofMesh", error);
}
