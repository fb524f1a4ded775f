#pragma once
// Where the toolkit's mutable state lives, and the one reset that puts it back as a fresh
// process has it, all but the pieces marked as not reset. Each piece stays with the module
// that owns it (no module may reach up to a common place); the app module, on top, knows
// them all:
//
//   events    the current window's events, and the fallback events used without a
//             window                                                   (ofEvents.cpp)
//   utils     the log level, the log sink and the console buffer       (ofLog.cpp)
//             the clock's origin and override, the frame number        (ofUtils.cpp)
//             the data folder                                          (ofFileUtils.cpp)
//   renderer  the current renderer                                     (ofRenderer.cpp)
//   gl        the pending font lookup, started by the GLFW window and
//             taken by the next GL renderer                            (ofGLRenderer.cpp)
//             fontconfig's configuration, loaded by the first lookup; not
//             reset, as unloading it would pull it from under GTK's own
//             use of fontconfig                                        (ofGLRenderer.cpp)
//   graphics  the flag of a JPEG that ended early, set only during one
//             picture load; FreeImage's start (its message handler and
//             a reference on its plugins), made at the first picture
//             call                                                     (ofImage.cpp)
//   app       the frame loop with its windows, the window factory and
//             the pending termination signal                           (ofMainLoop.cpp)
//             the handlers of TERM, QUIT, INT, HUP and ABRT that
//             ofSetupOpenGL installs: the reset puts back what the
//             signals did before the first install                     (ofMainLoop.cpp)
//             GLFW's error callback, set by a window's setup: taken
//             off once no GLFW window lives                            (ofAppGLFWWindow.cpp)
//             the count of live GLFW windows, which starts and ends GLFW
//             and so is not reset                                      (ofAppGLFWWindow.cpp)
//             the dialog module and GTK, loaded and started at the first
//             file dialog; not reset, as GTK can't be unloaded or
//             started twice                                            (ofSystemUtils.cpp)
//   app/gtk   GSETTINGS_BACKEND=memory and NO_AT_BRIDGE=1, put in the
//             environment before GTK starts when no session bus answers
//             and the user set neither; not reset, as GTK and GLib read
//             them once (at GTK's start, at the first use of its
//             settings) and keep what they chose while GTK runs, and
//             GTK can't be started again                               (ofGtkFileDialog.cpp)
//
// Tests call the reset before and after every test (tests/support/TestMain.cpp).

namespace of::priv {
void resetToolkitState();
}
