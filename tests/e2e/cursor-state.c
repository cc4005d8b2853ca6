/* cursor-state WINDOW: what the X pointer looks like over a window, as one
 * word: "blank" (an image with nothing opaque, which is how SDL hides the
 * pointer on X11: it defines an invisible cursor), "visible", "away" (the
 * pointer is not over the window) or "gone" (no such window any more).
 * Exit status 0 for all four; 1 when the display or XFixes is missing. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>
#include <stdlib.h>

/* The window may be destroyed between two requests; that is an answer
 * ("gone"), not a reason for Xlib to end the helper. */
static int x_error;
static int note_error(Display *d, XErrorEvent *e) {
    (void)d;
    (void)e;
    x_error = 1;
    return 0;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: cursor-state WINDOW\n");
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (!d) return 1;
    int event_base, error_base;
    if (!XFixesQueryExtension(d, &event_base, &error_base)) return 1;
    XSetErrorHandler(note_error);

    Window w = (Window)strtoul(argv[1], NULL, 0), root, child;
    XWindowAttributes a;
    int rx, ry, wx, wy;
    unsigned int mask;
    int ok = XGetWindowAttributes(d, w, &a);
    int same_screen = ok && XQueryPointer(d, w, &root, &child, &rx, &ry, &wx, &wy, &mask);
    XSync(d, False);
    const char *state;
    if (!ok || x_error || a.map_state != IsViewable) {
        state = "gone";
    } else if (!same_screen || wx < 0 || wy < 0 || wx >= a.width || wy >= a.height) {
        state = "away";
    } else {
        XFixesCursorImage *img = XFixesGetCursorImage(d);
        if (!img) return 1;
        state = "blank";
        /* Each pixel is 32-bit ARGB, stored in an unsigned long. */
        for (long i = 0; i < (long)img->width * img->height; i++)
            if ((img->pixels[i] >> 24) & 0xff) {
                state = "visible";
                break;
            }
        XFree(img);
    }
    puts(state);
    XCloseDisplay(d);
    return 0;
}
