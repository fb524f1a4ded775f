#include "ofSystemUtils.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ofFileDialogModule.h"
#include "ofLog.h"
#include "ofMainLoop.h"

namespace fs = std::filesystem;

namespace {

// The panel's GTK module, loaded by the first panel so that GTK and the libraries under
// it are not loaded at every start. The program has it beside itself; the build's other
// binaries (the tests) find it where the build put it. Loaded once and kept: GTK can't
// be unloaded. Null when it couldn't be loaded, with the reason in `failure`.
ofFileDialogShowFunction dialogModule(std::string& failure) {
    static ofFileDialogShowFunction show = nullptr;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::vector<fs::path> places;
        std::error_code error;
        fs::path self = fs::read_symlink("/proc/self/exe", error);
        if (!error) places.push_back(self.parent_path() / MESHLING_FILE_DIALOG_NAME);
        places.push_back(MESHLING_FILE_DIALOG_MODULE);
        reason = "no " MESHLING_FILE_DIALOG_NAME " beside the program nor at " MESHLING_FILE_DIALOG_MODULE;
        for (const fs::path& place : places) {
            if (!fs::exists(place, error)) continue;
            void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module) show = reinterpret_cast<ofFileDialogShowFunction>(dlsym(module, OF_FILE_DIALOG_SHOW_SYMBOL));
            if (show) break;
            reason = dlerror();
        }
    }
    failure = reason;
    return show;
}

void keepPath(void* context, const char* path) { *static_cast<std::string*>(context) = path; }

int cancelRequested() { return of::priv::pendingSignal() != 0; }

}  // namespace

ofFileDialogResult ofSystemLoadDialog(std::string windowTitle, bool folderSelection, std::string defaultPath) {
    ofFileDialogResult result;
    std::string failure;
    ofFileDialogShowFunction show = dialogModule(failure);
    if (!show) {
        ofLogError("ofSystemLoadDialog") << "couldn't start GTK for the file dialog: " << failure;
        return result;
    }

    ofFileDialogRequest request{};
    request.title = windowTitle.c_str();
    request.folderSelection = folderSelection;
    if (!defaultPath.empty()) {
        std::error_code error;
        (fs::is_directory(defaultPath, error) ? request.startFolder : request.startFile) = defaultPath.c_str();
    }
    request.cancelRequested = cancelRequested;
    request.chosen = keepPath;
    request.context = &result.filePath;
    if (!show(&request)) {
        ofLogError("ofSystemLoadDialog") << "couldn't start GTK for the file dialog";
        return result;
    }

    if (!result.filePath.empty()) {
        result.fileName = fs::path(result.filePath).filename().string();
        result.bSuccess = true;
    }

    // Without a window manager the focus falls to the root window as the panel goes.
    if (auto* window = ofGetWindowPtr()) window->focus();
    return result;
}
