// The GTK part of the open-file panel, a module of its own that ofSystemUtils.cpp loads
// when the first panel is asked for (see ofFileDialogModule.h).

#include <gtk/gtk.h>

#include "ofFileDialogModule.h"

namespace {

// Whether the desktop session's message bus answers, found as GIO finds it but without
// GIO's last resort, which starts a bus of its own with dbus-launch: at the address the
// session gives, else at the socket "bus" in the user's runtime folder. The address is
// only connected to: nothing is sent over it.
bool sessionBusReachable() {
    gchar* address = nullptr;
    if (const gchar* given = g_getenv("DBUS_SESSION_BUS_ADDRESS")) {
        address = g_strdup(given);
    } else {
        gchar* socket = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
        if (g_file_test(socket, G_FILE_TEST_EXISTS)) {
            gchar* escaped = g_dbus_address_escape_value(socket);
            address = g_strconcat("unix:path=", escaped, nullptr);
            g_free(escaped);
        }
        g_free(socket);
    }
    if (!address) return false;
    GIOStream* stream = g_dbus_address_get_stream_sync(address, nullptr, nullptr, nullptr);
    g_free(address);
    if (!stream) return false;
    g_io_stream_close(stream, nullptr, nullptr);
    g_object_unref(stream);
    return true;
}

// Outside a desktop session GTK's settings go to dconf, which reaches its service over
// the session bus: with no bus, every change of a setting (the panel makes several at
// each run) writes a warning to standard error and is lost. Where the user has chosen
// no settings backend, the panel's settings then live in memory for the run instead,
// and the accessibility bridge, which would look for its bus the same way, is left
// unloaded unless its bus was given. With a session bus nothing is changed. Called
// before GTK starts, which is when GLib and GTK read these two variables.
void settleDesktopServices() {
    if (sessionBusReachable()) return;
    if (!g_getenv("GSETTINGS_BACKEND")) g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    if (!g_getenv("NO_AT_BRIDGE") && !g_getenv("AT_SPI_BUS_ADDRESS")) g_setenv("NO_AT_BRIDGE", "1", TRUE);
}

// GTK is started once, by the first panel.
bool gtkStarted() {
    static int state = 0;  // 0 untried, 1 running, -1 failed
    if (state == 0) {
        settleDesktopServices();
        state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
    }
    return state == 1;
}

struct CancelWatch {
    GtkDialog* dialog;
    int (*cancelRequested)(void);
};

// gtk_dialog_run has its own main loop, which never returns to ours: without this a
// termination signal would wait for the user to close the panel.
gboolean cancelWhenAsked(gpointer data) {
    auto* watch = static_cast<CancelWatch*>(data);
    if (watch->cancelRequested && watch->cancelRequested()) gtk_dialog_response(watch->dialog, GTK_RESPONSE_CANCEL);
    return G_SOURCE_CONTINUE;
}

constexpr guint signalCheckMillis = 50;

// The location shortcut (ctrl+L) gives the location entry the keyboard focus at once,
// but the row that holds the entry is revealed, and so the entry realized, only at the
// panel's next frame. GTK hands a key event that comes in between, such as the release
// of that shortcut's own keys, to the unrealized entry and writes "gtk_widget_event:
// assertion 'WIDGET_REALIZED_FOR_EVENT (widget, event)' failed". Realizing the focus
// first lets such a key reach the entry as any other.
gboolean realizeFocusForKey(GtkWidget* window, GdkEventKey*, gpointer) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    if (focus && !gtk_widget_get_realized(focus)) gtk_widget_realize(focus);
    return FALSE;  // not handled here: GTK delivers it as usual
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int ofFileDialogShow(const ofFileDialogRequest* request) {
    if (!gtkStarted()) return 0;

    GtkFileChooserAction action =
        request->folderSelection ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new(request->title, nullptr, action, "_Cancel", GTK_RESPONSE_CANCEL,
                                    request->folderSelection ? "_Select" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, FALSE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (request->startFolder) gtk_file_chooser_set_current_folder(chooser, request->startFolder);
    if (request->startFile) gtk_file_chooser_set_filename(chooser, request->startFile);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(realizeFocusForKey), nullptr);
    g_signal_connect(dialog, "key-release-event", G_CALLBACK(realizeFocusForKey), nullptr);

    CancelWatch watch{GTK_DIALOG(dialog), request->cancelRequested};
    guint signalWatch = g_timeout_add(signalCheckMillis, cancelWhenAsked, &watch);
    gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    g_source_remove(signalWatch);

    if (response == GTK_RESPONSE_ACCEPT) {
        if (gchar* chosen = gtk_file_chooser_get_filename(chooser)) {
            if (request->chosen) request->chosen(request->context, chosen);
            g_free(chosen);
        }
    }
    // Off the screen before the program goes on: hidden at once, the rest of GTK's work
    // for it done, and a round trip to the X server, which then has taken the panel
    // away. Left to itself GTK may keep the panel mapped until its next run, so that a
    // panel already closed lies under the program's window and is taken for the next.
    gtk_widget_hide(dialog);
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    gdk_display_sync(gdk_display_get_default());
    return 1;
}
