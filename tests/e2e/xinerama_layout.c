/* A stand-in for libXinerama, loaded by Wine in its place through
 * LD_LIBRARY_PATH: it reports the monitors named in QM_XINERAMA
 * ("WIDTHxHEIGHT+X+Y" separated by spaces), so that one Xvfb screen stands for
 * monitors laid out anywhere, which Xvfb's own Xinerama cannot do. */
#include <stdio.h>
#include <stdlib.h>

typedef struct {
    int screen_number;
    short x_org, y_org, width, height;
} XineramaScreenInfo;

int XineramaQueryExtension(void *display, int *event_base, int *error_base)
{
    (void)display;
    *event_base = *error_base = 0;
    return 1;
}

int XineramaIsActive(void *display)
{
    (void)display;
    return 1;
}

/* The caller frees the list with XFree, which is free. */
XineramaScreenInfo *XineramaQueryScreens(void *display, int *count)
{
    const char *layout = getenv("QM_XINERAMA");
    XineramaScreenInfo *screens = calloc(16, sizeof *screens);
    int width, height, x, y, used;
    (void)display;
    *count = 0;
    while (screens && layout && *count < 16 &&
           sscanf(layout, " %dx%d+%d+%d%n", &width, &height, &x, &y, &used) == 4) {
        XineramaScreenInfo *screen = &screens[*count];
        screen->screen_number = *count;
        screen->x_org = (short)x;
        screen->y_org = (short)y;
        screen->width = (short)width;
        screen->height = (short)height;
        ++*count;
        layout += used;
    }
    return screens;
}
