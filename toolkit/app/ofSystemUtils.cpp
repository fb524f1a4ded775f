#include "ofSystemUtils.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <system_error>

#include "ofLog.h"
#include "ofMainLoop.h"

namespace {

// GTK is started only when a panel is first asked for, so that a run that never opens
// one neither needs nor touches it.
bool gtkStarted() {
    static int state = 0;  // 0 untried, 1 running, -1 failed
    if (state == 0) state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
    return state == 1;
}

// gtk_dialog_run has its own main loop, which never returns to ours: without this a
// termination signal would wait for the user to close the panel.
gboolean cancelOnSignal(gpointer dialog) {
    if (of::priv::pendingSignal() != 0) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    return G_SOURCE_CONTINUE;
}

constexpr guint signalCheckMillis = 50;

}  // namespace

ofFileDialogResult ofSystemLoadDialog(std::string windowTitle, bool folderSelection, std::string defaultPath) {
    ofFileDialogResult result;
    if (!gtkStarted()) {
        ofLogError("ofSystemLoadDialog") << "couldn't start GTK for the file dialog";
        return result;
    }

    GtkFileChooserAction action =
        folderSelection ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(windowTitle.c_str(), nullptr, action, "_Cancel",
                                                    GTK_RESPONSE_CANCEL, folderSelection ? "_Select" : "_Open",
                                                    GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, FALSE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (!defaultPath.empty()) {
        std::error_code error;
        if (std::filesystem::is_directory(defaultPath, error))
            gtk_file_chooser_set_current_folder(chooser, defaultPath.c_str());
        else
            gtk_file_chooser_set_filename(chooser, defaultPath.c_str());
    }

    guint signalWatch = g_timeout_add(signalCheckMillis, cancelOnSignal, dialog);
    gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    g_source_remove(signalWatch);

    if (response == GTK_RESPONSE_ACCEPT) {
        if (gchar* chosen = gtk_file_chooser_get_filename(chooser)) {
            result.filePath = chosen;
            g_free(chosen);
        }
    }
    gtk_widget_destroy(dialog);
    // Let GTK unmap the panel now; otherwise it stays on screen until its next run.
    while (gtk_events_pending()) gtk_main_iteration();

    if (!result.filePath.empty()) {
        result.fileName = std::filesystem::path(result.filePath).filename().string();
        result.bSuccess = true;
    }

    // Without a window manager the focus falls to the root window as the panel goes.
    if (auto* window = ofGetWindowPtr()) window->focus();
    return result;
}
