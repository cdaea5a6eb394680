/* window-events: what happens to one X window, each stamped with CLOCK_REALTIME on receipt.
 * Build: cc -O2 -o window-events window_events.c -lX11 -lXdamage -lXfixes
 * Run:   window-events WINDOW-ID SECONDS
 * Prints "damage T X Y W H" for each damaged rectangle, and "map T" / "unmap T". */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now_s(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

static int ignore(Display* d, XErrorEvent* e) { (void)d; (void)e; return 0; }

int main(int argc, char** argv)
{
    if (argc != 3) { fprintf(stderr, "usage: %s WINDOW-ID SECONDS\n", argv[0]); return 2; }
    Window win = strtoul(argv[1], NULL, 0);
    double end = now_s() + atof(argv[2]);
    Display* d = XOpenDisplay(NULL);
    if (!d) { fprintf(stderr, "cannot open display\n"); return 1; }
    XSetErrorHandler(ignore);
    int ev, er;
    if (!XDamageQueryExtension(d, &ev, &er)) { fprintf(stderr, "no DAMAGE extension\n"); return 1; }
    XSelectInput(d, win, StructureNotifyMask);
    XDamageCreate(d, win, XDamageReportRawRectangles);
    XSync(d, False);
    for (XEvent e; XPending(d);) XNextEvent(d, &e);
    printf("ready %.6f\n", now_s());
    fflush(stdout);
    struct pollfd pfd = {ConnectionNumber(d), POLLIN, 0};
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            double at = now_s();
            if (e.type == ev + XDamageNotify) {
                XDamageNotifyEvent* de = (XDamageNotifyEvent*)&e;
                printf("damage %.6f %d %d %d %d\n", at, de->area.x, de->area.y, de->area.width, de->area.height);
            } else if (e.type == MapNotify) {
                printf("map %.6f\n", at);
            } else if (e.type == UnmapNotify) {
                printf("unmap %.6f\n", at);
            }
        }
        fflush(stdout);
        double left = end - now_s();
        if (left <= 0) break;
        poll(&pfd, 1, (int)(left * 1000) + 1);
    }
    XCloseDisplay(d);
    return 0;
}
