#pragma once

#include <dlfcn.h>

// A bare X server (Xvfb) has no window manager, so some window-manager atoms do not exist and
// the server refuses property changes that name them. Outside a standalone app JUCE leaves X
// errors to Xlib's default handler, which ends the process; hosts install their own handler,
// and a test that puts windows on screen does the same with this.
namespace TolerantX11
{
inline int ignoreError (void*, void*) { return 0; }

inline void install()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (void* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            set (ignoreError);
}
} // namespace TolerantX11
