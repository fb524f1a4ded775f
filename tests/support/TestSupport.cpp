/*
 * Implements the shared test helpers: a log sink that keeps each console line with its level,
 * temporary folders that can stand in as the data folder, file reading, a per-thread drop of
 * permission-overriding capabilities checked against a read-only file, and a soft file-size limit.
 * Each scoped helper changes process state in its constructor and undoes the change in its
 * destructor, so they nest as scopes in a test.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "ofFileUtils.h"

// The level is saved here so the destructor can put it back after detaching the sink, whatever the
// test set meanwhile.
LogCapture::LogCapture() : savedLevel(ofGetLogLevel()) { of::priv::setLogSink(this); }

LogCapture::~LogCapture() {
    of::priv::setLogSink(nullptr);
    ofSetLogLevel(savedLevel);
}

void LogCapture::write(ofLogLevel level, std::string_view line) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // Lines at OF_LOG_ERROR or above are marked as standard error. Only one trailing line feed is
    // dropped, so "x\n\n" keeps "x\n".
    lines.push_back({level, text, level >= OF_LOG_ERROR});
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (auto& l : lines) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::matching(const std::string& part) const {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    return out;
}

TempDir::TempDir(bool asDataFolder) : isDataFolder(asDataFolder) {
    std::string pattern = (std::filesystem::temp_directory_path() / "meshling-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates the folder; without it no test can go on,
    // so a failure aborts.
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    if (isDataFolder) {
        // The previous root is kept so the destructor can restore it.
        savedRoot = ofGetDataPathRoot();
        ofSetDataPathRoot(dir.string());
    }
}

TempDir::~TempDir() {
    if (isDataFolder) ofSetDataPathRoot(savedRoot);
    // Passing an error_code keeps every step below from throwing out of a destructor.
    std::error_code error;
    // Permissions a test took away must not stop the clean-up.
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir, error))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    // The recursive iteration does not visit the root itself, so its bits are added back
    // separately before removal.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(dir, error);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(dir / name, std::ios::binary);
    out << bytes;
}

std::string TempDir::read(const std::string& name) const { return readFile(dir / name); }

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string imageSeed(const std::string& seed) {
    return readFile(std::string(MESHLING_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_image_load/" + seed).substr(1);
}

namespace {
// Drops the capabilities that pass the permission bits by from the calling thread (and
// from what a program it starts would get); true when the bits then bind there, as a
// read-only file shows.
bool dropPermissionOverride() {
    // The bounding set is dropped first, so a program started from this thread cannot regain
    // either capability when it execs.
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        // Only a process with CAP_SETPCAP may do this; one without has neither anyway.
        if (prctl(PR_CAPBSET_READ, capability) == 1) prctl(PR_CAPBSET_DROP, capability);
    }
    // Version 3 uses two 32-bit data words; pid 0 in the header means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        // A capability's bit lies in word capability / 32 at position capability % 32; for
        // example, capability 2 is bit 1<<2 of data[0].
        const unsigned bit = 1u << (capability % 32);
        auto& word = data[capability / 32];
        word.effective &= ~bit;
        word.permitted &= ~bit;
        word.inheritable &= ~bit;
    }
    if (syscall(SYS_capset, &header, data) != 0) return false;
    // The probe opens for writing a file that only its owner may read; a refused open means the
    // permission bits now bind.
    TempDir probe(false);
    probe.write("read-only", "");
    std::filesystem::permissions(probe.path() / "read-only", std::filesystem::perms::owner_read);
    int fd = ::open((probe.path() / "read-only").c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return true;
    ::close(fd);
    return false;
}
}  // namespace

bool asOrdinaryUser(const std::function<void()>& work) {
    bool binding = false;
    // A thread of its own because capabilities are per thread on Linux, so the test's own thread
    // keeps them. binding is written inside and read only after join.
    std::thread([&] {
        binding = dropPermissionOverride();
        if (binding) work();
    }).join();
    return binding;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes; the hard limit stays as it was, so the destructor can raise the
    // soft one back.
    savedLimit = limit.rlim_cur;
    // At the limit SIGXFSZ would otherwise end the process; ignored, the write returns EFBIG
    // instead.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(savedLimit);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
}
