/* Counts the frames a native OpenGL program presents, for timing a peer
 * screensaver the same way as ours. Preloaded (LD_PRELOAD) into the program,
 * it passes every eglSwapBuffers on and, after PEER_WARM_UP_FRAMES frames
 * (default 30), writes "FRAMES MILLISECONDS" since then to the file named by
 * PEER_FRAMES_FILE after every frame, so the last line holds when the program
 * is ended from outside. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* EGLBoolean eglSwapBuffers(EGLDisplay, EGLSurface), without EGL's headers. */
unsigned eglSwapBuffers(void* display, void* surface)
{
    static unsigned (*real)(void*, void*);
    static long frames, warmUp = -1;
    static double start;
    if (!real)
        real = (unsigned (*)(void*, void*))dlsym(RTLD_NEXT, "eglSwapBuffers");
    if (warmUp < 0) {
        const char* text = getenv("PEER_WARM_UP_FRAMES");
        warmUp = text ? atol(text) : 30;
    }
    const unsigned swapped = real(display, surface);
    ++frames;
    if (frames == warmUp) {
        start = nowMs();
        return swapped;
    }
    const char* name = getenv("PEER_FRAMES_FILE");
    FILE* file = frames > warmUp && name ? fopen(name, "w") : NULL;
    if (file) {
        fprintf(file, "%ld %.3f\n", frames - warmUp, nowMs() - start);
        fclose(file);
    }
    return swapped;
}
