#pragma once

#include <dlfcn.h>
#include <initializer_list>

// A bare X server (Xvfb without a window manager) has not yet interned the window-manager atoms
// that JUCE only looks up, and JUCE then sends atom 0 when it opens a window, which the server
// rejects. Interning them once, before the first window, lets editor tests put their components
// on a real desktop. The connection stays open: a server resets, forgetting its atoms, when its
// last client leaves. Where a window manager runs the atoms exist already and nothing changes.
struct BareXServer
{
    BareXServer()
    {
        void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return;
        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
        if (openDisplay == nullptr || internAtom == nullptr)
            return;
        display = openDisplay (nullptr);
        if (display == nullptr)
            return;
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                  "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                  "_NET_FRAME_EXTENTS" })
            internAtom (display, name, 0);
    }

    // Closed when the test process ends, after every window is gone.
    ~BareXServer()
    {
        if (display != nullptr && closeDisplay != nullptr)
            closeDisplay (display);
    }

    using CloseDisplay = int (*) (void*);
    void* display = nullptr;
    CloseDisplay closeDisplay = nullptr;
};

// Runs before main, so before JUCE opens its own connection.
inline BareXServer bareXServer;
