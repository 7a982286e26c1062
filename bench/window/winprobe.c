/* Measures an editor in a real X window: the time from a key sent with
 * XTest to the first damage on the screen, the time from starting a program
 * until its windows stop changing, and the CPU and memory of a process with
 * all its descendants (read from /proc).
 *
 *   winprobe open QUIET_MS MAX_MS PIDFILE LOGFILE [RX RY RW RH] -- PROGRAM ARGS...
 *       starts PROGRAM (its output to LOGFILE), writes its pid to PIDFILE,
 *       prints "open_ms N": the time from the start to the last damage
 *       before QUIET_MS without any, once the page's text is on the screen
 *       (with a rectangle: 80 % of its pixels light and 2 % dark, as lines of
 *       text on a light ground are, where an empty editor has next to no
 *       dark pixels and the bare screen is a weave of both); it
 *       keeps running. A program busy at rest that draws nothing settles
 *       all the same: what counts is the screen.
 *   winprobe keys COUNT X Y [RX RY RW RH]
 *       clicks at X,Y, then types COUNT letters, one at a time once the screen
 *       is quiet, and prints "key_ms N" for each. With a rectangle, only
 *       damage that meets it counts (the editor's text beside a preview that
 *       is still drawing).
 *   winprobe quiet QUIET_MS MAX_MS     waits until the screen is quiet.
 *   winprobe watch SECONDS             prints each damaged rectangle: what
 *                                      draws while nothing should.
 *   winprobe cpu SECONDS PID           prints "cpu_pct N" (of one core).
 *   winprobe pss PID                   prints "pss_mb N" (each process's
 *                                      share on stderr).
 *
 * The damage is watched on the root window, which covers every window of the
 * display: each measurement runs on a display of its own. Damage narrower
 * than 4 pixels is a caret's blink and is not counted as the screen changing. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Display *dpy;
static int damageEvent;
/* Damage counts only where it meets this rectangle (width 0: anywhere). */
static XRectangle watched;

static double nowMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static void openDisplay(void)
{
    int err;
    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "winprobe: no display\n");
        exit(2);
    }
    if (!XDamageQueryExtension(dpy, &damageEvent, &err)) {
        fprintf(stderr, "winprobe: no DAMAGE extension\n");
        exit(2);
    }
    XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportRawRectangles);
    XSync(dpy, False);
    /* The new damage object reports the whole screen once: not a change. */
    while (XPending(dpy)) {
        XEvent ev;
        XNextEvent(dpy, &ev);
    }
}

static int meets(const XRectangle *a, const XRectangle *b)
{
    return a->x < b->x + b->width && b->x < a->x + a->width && a->y < b->y + b->height && b->y < a->y + a->height;
}

/* Waits until `deadline` for damage that is not a caret's blink; returns
 * the time it came (its rectangle in *area when asked), or -1. */
static double nextDamageIn(double deadline, XRectangle *area)
{
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == damageEvent + XDamageNotify) {
                const XDamageNotifyEvent *d = (const XDamageNotifyEvent *)&ev;
                if (d->area.width >= 4 && (watched.width == 0 || meets(&d->area, &watched))) {
                    if (area)
                        *area = d->area;
                    return nowMs();
                }
            }
        }
        const double left = deadline - nowMs();
        if (left <= 0)
            return -1;
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, (int)(left + 1));
    }
}

static double nextDamage(double deadline)
{
    return nextDamageIn(deadline, NULL);
}

/* Waits until no damage has come for quietMs; returns the time of the last
 * damage (or of the call when there was none), or -1 after maxMs. */
static double waitQuiet(double quietMs, double maxMs)
{
    const double start = nowMs();
    double last = start;
    for (;;) {
        const double t = nextDamage(last + quietMs);
        if (t < 0)
            return last;
        last = t;
        if (t - start > maxMs)
            return -1;
    }
}

/* Whether the rectangle r of the screen shows text: a light ground (not
 * the bare screen's black and white weave) with dark pixels on it. */
static int showsText(const XRectangle *r)
{
    XImage *image = XGetImage(dpy, DefaultRootWindow(dpy), r->x, r->y, r->width, r->height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    long dark = 0, light = 0;
    for (int y = 0; y < r->height; ++y)
        for (int x = 0; x < r->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const int luma = (int)(((p >> 16) & 0xff) * 3 + ((p >> 8) & 0xff) * 6 + (p & 0xff)) / 10;
            if (luma < 128)
                ++dark;
            else if (luma > 200)
                ++light;
        }
    XDestroyImage(image);
    const double all = (double)r->width * r->height;
    return light >= 0.8 * all && dark >= 0.02 * all;
}

static int sameArea(const XRectangle *a, const XRectangle *b)
{
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

static int repeats(const XRectangle *seen, int count, const XRectangle *area)
{
    for (int i = 0; i < count; ++i)
        if (sameArea(&seen[i], area))
            return 1;
    return 0;
}

static int cmdOpen(int argc, char **argv)
{
    XRectangle text = {0, 0, 0, 0};
    int dashes = 5;
    if (argc >= 11 && strcmp(argv[9], "--") == 0) {
        text.x = (short)atoi(argv[5]);
        text.y = (short)atoi(argv[6]);
        text.width = (unsigned short)atoi(argv[7]);
        text.height = (unsigned short)atoi(argv[8]);
        dashes = 9;
    }
    if (argc < dashes + 2 || strcmp(argv[dashes], "--") != 0)
        return 2;
    const double quiet = atof(argv[1]);
    const double maxMs = atof(argv[2]);
    openDisplay();
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        if (!freopen(argv[4], "a", stdout) || dup2(fileno(stdout), 2) < 0)
            _exit(126);
        execvp(argv[dashes + 1], argv + dashes + 1);
        _exit(127);
    }
    FILE *f = fopen(argv[3], "w");
    if (f) {
        fprintf(f, "%d\n", (int)pid);
        fclose(f);
    }
    /* The first damage: the program's first window drawn. */
    XRectangle first;
    if (nextDamageIn(start + maxMs, &first) < 0) {
        fprintf(stderr, "winprobe: nothing drawn\n");
        return 1;
    }
    /* Settled: quiet for `quiet` ms with the page's text on the screen.
     * A blink does not keep the screen busy: damage no taller than a line of
     * text that repeats a rectangle already seen (a caret or its highlighted
     * line, drawn on and off), and the first of its series is taken back.
     * The text must have been drawn while watched: text on the screen with
     * no damage seen there is a lost report, not an opening in no time. */
    int textDrawn = meets(&first, &text);
    double last = nowMs();
    double until = last + quiet;
    double beforeLast = last;
    XRectangle lastArea = {0, 0, 0, 0};
    XRectangle seen[64];
    int seenCount = 0;
    for (;;) {
        XRectangle area;
        const double t = nextDamageIn(until, &area);
        if (t >= 0 && area.height <= 32 && repeats(seen, seenCount, &area)) {
            if (sameArea(&area, &lastArea)) {
                last = beforeLast;
                lastArea.width = 0;
            }
            until = last + quiet;
            continue;
        }
        if (t >= 0) {
            if (area.height <= 32 && seenCount < 64)
                seen[seenCount++] = area;
            beforeLast = last;
            last = t;
            lastArea = area;
            until = t + quiet;
            textDrawn = textDrawn || meets(&area, &text);
        } else if (text.width == 0 || (textDrawn && showsText(&text))) {
            break;
        } else {
            until = nowMs() + 100; /* quiet, but no text yet */
        }
        if (nowMs() - start > maxMs) {
            fprintf(stderr, "winprobe: the screen did not settle\n");
            return 1;
        }
    }
    printf("open_ms %.1f\n", last - start);
    return 0;
}

static void tapKey(KeyCode code)
{
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
}

static int cmdKeys(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const int count = atoi(argv[1]);
    if (argc >= 8) {
        watched.x = (short)atoi(argv[4]);
        watched.y = (short)atoi(argv[5]);
        watched.width = (unsigned short)atoi(argv[6]);
        watched.height = (unsigned short)atoi(argv[7]);
    }
    openDisplay();
    XTestFakeMotionEvent(dpy, -1, atoi(argv[2]), atoi(argv[3]), CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    waitQuiet(500, 20000);
    const KeyCode x = XKeysymToKeycode(dpy, XK_x);
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        waitQuiet(300, 20000);
        const double t0 = nowMs();
        tapKey(x);
        const double t1 = nextDamage(t0 + 5000);
        if (t1 < 0)
            ++failed;
        else
            printf("key_ms %.2f\n", t1 - t0);
        fflush(stdout);
    }
    waitQuiet(300, 20000);
    return failed ? 1 : 0;
}

static int cmdQuiet(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    openDisplay();
    return waitQuiet(atof(argv[1]), atof(argv[2])) < 0 ? 1 : 0;
}

static int cmdWatch(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    openDisplay();
    const double start = nowMs();
    const double end = start + atof(argv[1]) * 1e3;
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == damageEvent + XDamageNotify) {
                const XDamageNotifyEvent *d = (const XDamageNotifyEvent *)&ev;
                printf("%9.1f %dx%d+%d+%d\n", nowMs() - start, d->area.width, d->area.height, d->area.x,
                       d->area.y);
            }
        }
        const double left = end - nowMs();
        if (left <= 0)
            return 0;
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, (int)(left + 1));
    }
}

/* The process and every process below it. */
static int family(int root, int *pids, int max)
{
    int n = 0;
    pids[n++] = root;
    int ppids[4096][2];
    int all = 0;
    DIR *d = opendir("/proc");
    struct dirent *e;
    while (d && (e = readdir(d)) && all < 4096) {
        const int pid = atoi(e->d_name);
        if (pid <= 0)
            continue;
        char path[64], buf[512];
        snprintf(path, sizeof path, "/proc/%d/stat", pid);
        FILE *f = fopen(path, "r");
        if (!f)
            continue;
        const size_t len = fread(buf, 1, sizeof buf - 1, f);
        fclose(f);
        buf[len] = 0;
        const char *close = strrchr(buf, ')');
        int ppid = 0;
        char state;
        if (close && sscanf(close + 2, "%c %d", &state, &ppid) == 2) {
            ppids[all][0] = pid;
            ppids[all][1] = ppid;
            ++all;
        }
    }
    if (d)
        closedir(d);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < all && n < max; ++j)
            if (ppids[j][1] == pids[i])
                pids[n++] = ppids[j][0];
    return n;
}

static long long ticksOf(int pid)
{
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    const size_t len = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[len] = 0;
    const char *p = strrchr(buf, ')');
    if (!p)
        return -1;
    unsigned long long utime = 0, stime = 0;
    /* state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime */
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return -1;
    return (long long)(utime + stime);
}

static int cmdCpu(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const double seconds = atof(argv[1]);
    int before[512], after[512];
    long long startTicks[512];
    const int nb = family(atoi(argv[2]), before, 512);
    for (int i = 0; i < nb; ++i)
        startTicks[i] = ticksOf(before[i]);
    const double t0 = nowMs();
    usleep((useconds_t)(seconds * 1e6));
    const double elapsed = (nowMs() - t0) / 1e3;
    const int na = family(atoi(argv[2]), after, 512);
    long long used = 0;
    for (int i = 0; i < na; ++i) {
        const long long t = ticksOf(after[i]);
        if (t < 0)
            continue;
        long long base = 0;
        for (int j = 0; j < nb; ++j)
            if (before[j] == after[i] && startTicks[j] >= 0)
                base = startTicks[j];
        used += t - base;
    }
    printf("cpu_pct %.2f\n", 100.0 * (double)used / (double)sysconf(_SC_CLK_TCK) / elapsed);
    return 0;
}

static int cmdPss(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    int pids[512];
    const int n = family(atoi(argv[1]), pids, 512);
    long long kb = 0;
    for (int i = 0; i < n; ++i) {
        char path[64], line[256];
        snprintf(path, sizeof path, "/proc/%d/smaps_rollup", pids[i]);
        FILE *f = fopen(path, "r");
        if (!f)
            continue;
        while (fgets(line, sizeof line, f)) {
            long long v;
            if (sscanf(line, "Pss: %lld kB", &v) == 1) {
                kb += v;
                /* Each process's share, for a look at where it goes. */
                fprintf(stderr, "winprobe: pss of %d: %.1f MB\n", pids[i], (double)v / 1024.0);
            }
        }
        fclose(f);
    }
    printf("pss_mb %.1f\n", (double)kb / 1024.0);
    return 0;
}

int main(int argc, char **argv)
{
    int rc = 2;
    if (argc > 1 && strcmp(argv[1], "open") == 0)
        rc = cmdOpen(argc - 1, argv + 1);
    else if (argc > 1 && strcmp(argv[1], "keys") == 0)
        rc = cmdKeys(argc - 1, argv + 1);
    else if (argc > 1 && strcmp(argv[1], "quiet") == 0)
        rc = cmdQuiet(argc - 1, argv + 1);
    else if (argc > 1 && strcmp(argv[1], "watch") == 0)
        rc = cmdWatch(argc - 1, argv + 1);
    else if (argc > 1 && strcmp(argv[1], "cpu") == 0)
        rc = cmdCpu(argc - 1, argv + 1);
    else if (argc > 1 && strcmp(argv[1], "pss") == 0)
        rc = cmdPss(argc - 1, argv + 1);
    if (rc == 2)
        fprintf(stderr, "usage: winprobe open|keys|quiet|watch|cpu|pss ... (see the source)\n");
    return rc;
}
