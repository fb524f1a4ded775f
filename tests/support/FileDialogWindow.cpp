#include "FileDialogWindow.h"

#include "ProgramRun.h"

std::string fileDialogSearch(pid_t pid, const std::string& options) {
    return "xdotool search " + options + " --all --onlyvisible --pid " + std::to_string(pid) + " --name '^" +
           std::string(kFileDialogTitle) + "$'";
}

std::string waitForFileDialog(pid_t pid) {
    std::string id = runCommand("timeout 30 " + fileDialogSearch(pid, "--sync") + " 2>/dev/null | head -n 1");
    id.erase(id.find_last_not_of('\n') + 1);
    return id;
}
