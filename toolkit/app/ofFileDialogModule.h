#pragma once
// The one entry point of the file dialog's GTK module (app/gtk/). ofSystemUtils.cpp
// loads the module with dlopen when the first panel is asked for, so that a run that
// never opens one doesn't load GTK and the libraries under it at start.

#ifdef __cplusplus
extern "C" {
#endif

struct ofFileDialogRequest {
    const char* title;
    int folderSelection;
    // The folder to start in, or a file to start on; null for the system's choice.
    const char* startFolder;
    const char* startFile;
    // Polled while the panel is open; nonzero closes it as a cancel.
    int (*cancelRequested)(void);
    // Called with the chosen entry's path (UTF-8) when the panel is confirmed.
    void (*chosen)(void* context, const char* path);
    void* context;
};

// Shows the panel and returns once it is closed and gone from the screen: 1, or 0 when
// GTK couldn't be started (no display), in which case nothing was shown. Defined by the
// module, and looked up in it by name.
int ofFileDialogShow(const struct ofFileDialogRequest* request);
typedef int (*ofFileDialogShowFunction)(const struct ofFileDialogRequest* request);
#define OF_FILE_DIALOG_SHOW_SYMBOL "ofFileDialogShow"

#ifdef __cplusplus
}
#endif
