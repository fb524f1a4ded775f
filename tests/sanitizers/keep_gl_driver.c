// Preloaded into the sanitized test runs only. Mesa's GLX unloads its DRI driver
// (swrast_dri.so) when the display closes, before LeakSanitizer looks at the heap at
// exit: blocks that the driver still holds from its own globals then look unreferenced,
// and their allocation stacks point into a module that is gone, so no suppression can
// name them. Keeping the driver mapped leaves those roots visible; every other library
// is unloaded as usual.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <string.h>

int dlclose(void* handle) {
    struct link_map* module = NULL;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &module) == 0 && module && module->l_name &&
        strstr(module->l_name, "/dri/") && strstr(module->l_name, "_dri.so"))
        return 0;
    static int (*next)(void*);
    if (!next) next = (int (*)(void*))dlsym(RTLD_NEXT, "dlclose");
    return next(handle);
}
