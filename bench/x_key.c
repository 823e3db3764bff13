// Presses keys in a window of the X display, as a player would (through the XTest extension),
// and optionally measures how long the window takes to show a changed picture after each press.
//
//   x_key TITLE KEY...               press and release each key (e.g. Return), 0.2 s apart;
//                                     with no key, only wait for the window (up to 10 s)
//   x_key --latency TITLE IDLE KEY... before each key the window is left alone IDLE seconds;
//                                     prints one line per key: the milliseconds from the press
//                                     to the first changed pixel (rows sampled every 0.2 ms)
//
// The window is found by its title; the pointer is moved over it so it takes the keys.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kRows = 16 };

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static Window Find(Display* d, Window w, const char* title) {
    char* name = NULL;
    if (XFetchName(d, w, &name) && name) {
        const int same = strcmp(name, title) == 0;
        XFree(name);
        if (same) return w;
    }
    Window root, parent, *children = NULL;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !found; ++i) found = Find(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

// A few whole rows of the window, spread over its height: enough to see a card move.
static void Sample(Display* d, Window w, int width, int height, unsigned long* out) {
    for (int r = 0; r < kRows; ++r) {
        XImage* img = XGetImage(d, w, 0, (height * (2 * r + 1)) / (2 * kRows), width, 1, AllPlanes,
                                ZPixmap);
        if (!img) continue;
        unsigned long h = 1469598103934665603ul;
        for (int x = 0; x < width; ++x) h = (h ^ XGetPixel(img, x, 0)) * 1099511628211ul;
        out[r] = h;
        XDestroyImage(img);
    }
}

static void Press(Display* d, KeyCode code, int down) {
    XTestFakeKeyEvent(d, code, down, CurrentTime);
    XSync(d, False);
}

int main(int argc, char** argv) {
    int arg = 1;
    const int latency = argc > 1 && strcmp(argv[1], "--latency") == 0;
    if (latency) ++arg;
    if (argc - arg < (latency ? 3 : 1)) {
        fprintf(stderr, "usage: x_key [--latency] TITLE [IDLE_SECONDS] KEY...\n");
        return 2;
    }
    const char* title = argv[arg++];
    const double idle = latency ? atof(argv[arg++]) : 0;
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "x_key: no X display\n");
        return 1;
    }
    int ev, er, major, minor;
    if (!XTestQueryExtension(d, &ev, &er, &major, &minor)) {
        fprintf(stderr, "x_key: the X server has no XTest\n");
        return 1;
    }
    Window w = 0;
    for (int tries = 0; tries < 200 && !w; ++tries) {
        w = Find(d, DefaultRootWindow(d), title);
        if (!w) usleep(50000);
    }
    if (!w) {
        fprintf(stderr, "x_key: no window titled %s\n", title);
        return 1;
    }
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    Window child;
    int rx = 0, ry = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &rx, &ry, &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), rx + a.width / 2, ry + a.height / 2, CurrentTime);
    XSync(d, False);
    for (; arg < argc; ++arg) {
        const KeySym sym = XStringToKeysym(argv[arg]);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
        if (!code) {
            fprintf(stderr, "x_key: no key %s\n", argv[arg]);
            return 2;
        }
        if (!latency) {
            Press(d, code, True);
            usleep(50000);
            Press(d, code, False);
            usleep(200000);
            continue;
        }
        usleep((useconds_t)(idle * 1e6));
        unsigned long before[kRows] = {0}, now[kRows] = {0};
        Sample(d, w, a.width, a.height, before);
        const double pressed = Now();
        Press(d, code, True);
        double shown = -1;
        while (Now() - pressed < 1.0 && shown < 0) {
            Sample(d, w, a.width, a.height, now);
            if (memcmp(before, now, sizeof before) != 0) shown = Now();
            else usleep(200);
        }
        Press(d, code, False);
        if (shown < 0)
            printf("%s: no change within 1 s\n", argv[arg]);
        else
            printf("%s: %.1f ms\n", argv[arg], (shown - pressed) * 1000);
        fflush(stdout);
    }
    XCloseDisplay(d);
    return 0;
}
