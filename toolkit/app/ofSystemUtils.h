#pragma once
// The system's open-file panel (GTK 3).

#include <string>

class ofFileDialogResult {
public:
    // The chosen entry's absolute path (UTF-8) and its last component; both empty and
    // bSuccess false after a cancel.
    std::string filePath;
    std::string fileName;
    bool bSuccess = false;

    std::string getName() { return fileName; }
    std::string getPath() { return filePath; }
};

// Shows a modal open panel for one file (a folder with `folderSelection`), without a
// type filter, and returns when it closes. The frame loop stands still meanwhile; a
// termination signal closes the panel as a cancel. An empty `defaultPath` leaves the
// starting folder to the system.
ofFileDialogResult ofSystemLoadDialog(std::string windowTitle = "", bool folderSelection = false,
                                      std::string defaultPath = "");
