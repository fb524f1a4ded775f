#include "ofToolkitState.h"

#include "ofAppGLFWWindow.h"
#include "ofEvents.h"
#include "ofFileUtils.h"
#include "ofGLRenderer.h"
#include "ofImage.h"
#include "ofLog.h"
#include "ofMainLoop.h"
#include "ofRenderer.h"
#include "ofUtils.h"

void of::priv::resetToolkitState() {
    // The loop first: its windows and the application go while their events, renderer
    // and log are still those they ran with.
    resetMainLoop();
    setWindowFactory(makeGLFWWindow);
    resetGLFWErrorCallback();
    restoreSignalHandlers();
    clearPendingSignal();
    resetEvents();
    setCurrentRenderer(nullptr);
    resetFontLookup();
    resetLog();
    resetClock();
    resetFrameNum();
    resetDataPathRoot();
    resetImageLoader();
}
