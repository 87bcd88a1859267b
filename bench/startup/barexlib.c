/* Floor of the start-up benchmark: one plain Xlib window, nothing else. */
#include <X11/Xlib.h>

int main(void)
{
    Display* dpy = XOpenDisplay(0);
    if (!dpy)
        return 1;
    const int screen = DefaultScreen(dpy);
    Window w =
        XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, 700, 544, 0, BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    XStoreName(dpy, w, "Bare Xlib");
    XSelectInput(dpy, w, ExposureMask);
    XMapWindow(dpy, w);
    for (;;) {
        XEvent ev;
        XNextEvent(dpy, &ev);
    }
}
