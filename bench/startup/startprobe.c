/* Start-up probe: runs a program and stamps the first map of a new top-level
 * window and the first drawing into it, then reads its memory and watches it
 * idle. It also stamps the map of the next top-level window (e.g. a
 * dialog shown at start) and, given a recorder, the first sound heard; given
 * a driver too, the sound that follows each click.
 *
 *   startprobe [--settle MS] [--idle MS] [--timeout MS] [--log FILE] [--listen CMD]
 *              [--drive CMD] -- PROGRAM [ARGS...]
 *
 * Prints one line, e.g.
 *   map_ms=83.41 paint_ms=90.02 last_paint_ms=96.40 paints=3 cpu_ms=61.20 anon_kb=3174 rss_kb=30512
 *   idle_ticks=0 wakeups=0 threads=3
 *   next_map_ms=95.10 sound_ms=140.52
 * (on one line)
 * and exits 0; exits 2 when no window was mapped in time (or the program
 * died first), 1 on a usage or X error. paint_ms is "none" when nothing was
 * drawn into the window before the memory reading; last_paint_ms is the last
 * drawing into it before the end of the idle window, paints the number of
 * drawings reported until then. cpu_ms is the CPU time the
 * program had used when its window was mapped. next_map_ms and sound_ms are
 * "none" when nothing of the kind came before the end of the idle window.
 *
 * --listen CMD runs CMD through the shell before the program is started; CMD
 * writes what the program plays as raw signed 16-bit samples to its standard
 * output, e.g. "parec --raw --format=s16le --latency-msec=10 -d sink.monitor".
 * The program starts once the recorder delivers, and sound_ms is when the
 * first chunk holding a sample louder than the noise floor arrived.
 *
 * --drive CMD runs CMD through the shell once the window is mapped and waits
 * for it before the memory reading. Every release of a pointer button while it
 * runs is stamped as the X server hands it out (XInput 2 raw events, so a
 * click made by xdotool counts as a player's would), and the line ends with
 *   click_sound_ms=41.20,38.75,busy,none
 * one entry per release: the time from it to the first loud chunk after it,
 * "none" when none came before the next release or the end, "busy" when the
 * recorder was not quiet for kQuietMs before it (the previous sound not over).
 *
 * The root window's SubstructureNotify is selected and synced before the fork,
 * so a map can't slip past unseen. Override-redirect windows (tooltips, menus,
 * drag icons) are not top-level windows of the program and don't count. The
 * first paint is the window's first Damage report: a toolkit draws only after
 * the Expose that follows the map, so the damage object made on MapNotify is
 * there in time. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xdamage.h>

enum { kMaxClicks = 256, kQuietMs = 150 };

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static void sleep_ms(long ms)
{
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

/* The value of a "Name: N kB" line of a /proc file of pid, or -1. */
static long read_kb(pid_t pid, const char* file, const char* format)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/%s", (int)pid, file);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, format, &kb) == 1)
            break;
    fclose(f);
    return kb;
}

/* Resident memory counts the pages of shared libraries, which every other
 * program using them shares; what the process owns is its anonymous memory. */
static long read_rss_kb(pid_t pid) { return read_kb(pid, "status", "VmRSS: %ld"); }
static long read_anon_kb(pid_t pid) { return read_kb(pid, "smaps_rollup", "Anonymous: %ld"); }

/* utime + stime of the whole process (all threads) in clock ticks, or -1. */
static long long read_cpu_ticks(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    char buf[1024];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = '\0';
    /* The command name may hold spaces and parentheses: fields count from the
     * last ')'. utime and stime are fields 14 and 15, the 12th and 13th after it. */
    char* p = strrchr(buf, ')');
    if (!p)
        return -1;
    unsigned long long utime = 0, stime = 0;
    if (sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return -1;
    return (long long)(utime + stime);
}

/* CPU time of every thread so far, in ms, from the scheduler's own account
 * (ns resolution); unlike wall time it hardly moves when the machine is busy.
 * The process's CPU clock counts threads that have ended too (a worker done
 * before the map); the threads' own accounts, the fallback, do not. */
static double read_cpu_ms(pid_t pid)
{
    clockid_t clock;
    struct timespec ts;
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &ts) == 0)
        return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
    char dir[64];
    snprintf(dir, sizeof dir, "/proc/%d/task", (int)pid);
    DIR* d = opendir(dir);
    if (!d)
        return -1;
    unsigned long long total = 0;
    struct dirent* e;
    while ((e = readdir(d)) != NULL) {
        if (e->d_name[0] == '.')
            continue;
        char path[400];
        snprintf(path, sizeof path, "%s/%s/schedstat", dir, e->d_name);
        FILE* f = fopen(path, "r");
        if (!f)
            continue;
        unsigned long long ns = 0;
        if (fscanf(f, "%llu", &ns) == 1)
            total += ns;
        fclose(f);
    }
    closedir(d);
    return (double)total / 1e6;
}

/* Context switches of every thread; a thread that sleeps in the kernel and is
 * woken counts one voluntary switch per wake-up. */
static long long read_switches(pid_t pid, int* threads)
{
    char dir[64];
    snprintf(dir, sizeof dir, "/proc/%d/task", (int)pid);
    DIR* d = opendir(dir);
    if (!d)
        return -1;
    long long total = 0;
    int count = 0;
    struct dirent* e;
    while ((e = readdir(d)) != NULL) {
        if (e->d_name[0] == '.')
            continue;
        char path[400];
        snprintf(path, sizeof path, "%s/%s/status", dir, e->d_name);
        FILE* f = fopen(path, "r");
        if (!f)
            continue;
        ++count;
        char line[256];
        long long v;
        while (fgets(line, sizeof line, f)) {
            if (sscanf(line, "voluntary_ctxt_switches: %lld", &v) == 1 ||
                sscanf(line, "nonvoluntary_ctxt_switches: %lld", &v) == 1)
                total += v;
        }
        fclose(f);
    }
    closedir(d);
    if (threads)
        *threads = count;
    return total;
}

/* The recorder of --listen: its output pipe and the first loud chunk. */
struct listener {
    pid_t pid;
    int fd;
    double heard;     /* ms since start, or -1 */
    double last_loud; /* ms since start, or -1 */
    long long bytes;
    unsigned char odd; /* a sample split across reads */
    int has_odd;
};

/* Runs command through the shell with out as its standard output; it dies
 * with the probe. */
static pid_t spawn_shell(const char* command, int out)
{
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(out, STDOUT_FILENO);
        execl("/bin/sh", "sh", "-c", command, (char*)NULL);
        _exit(127);
    }
    return pid;
}

static int start_listener(struct listener* l, const char* command)
{
    int fds[2];
    l->pid = -1;
    l->fd = -1;
    l->heard = -1;
    l->last_loud = -1;
    l->bytes = 0;
    l->has_odd = 0;
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = spawn_shell(command, fds[1]);
    if (pid < 0)
        return -1;
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    l->pid = pid;
    l->fd = fds[0];
    return 0;
}

/* Reads what the recorder has; stamps the first sample above the floor. */
static void drain_listener(struct listener* l, double start)
{
    unsigned char buf[8192 + 1];
    for (;;) {
        size_t have = 0;
        if (l->has_odd)
            buf[have++] = l->odd;
        const ssize_t n = read(l->fd, buf + have, sizeof buf - 1);
        if (n <= 0) {
            if (n == 0) {
                close(l->fd);
                l->fd = -1;
            }
            return;
        }
        have += (size_t)n;
        l->bytes += n;
        l->has_odd = (int)(have & 1);
        if (l->has_odd)
            l->odd = buf[have - 1];
        for (size_t i = 0; i + 1 < have; i += 2) {
            const int v = (short)(buf[i] | (buf[i + 1] << 8));
            if (v > 64 || v < -64) {
                l->last_loud = now_ms() - start;
                if (l->heard < 0)
                    l->heard = l->last_loud;
                break;
            }
        }
    }
}

static void stop_child(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid)
            return;
        sleep_ms(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

static int usage(void)
{
    fprintf(stderr,
            "usage: startprobe [--settle MS] [--idle MS] [--timeout MS] [--log FILE] [--listen CMD] [--drive CMD] -- PROGRAM "
            "[ARGS...]\n");
    return 1;
}

/* What the X connection and the recorder have told so far. */
struct watch {
    Display* dpy;
    Window root;
    int xfd;
    double start;
    pid_t pid;
    double mapped, cpu_at_map, painted, last_painted, next_mapped;
    int paints;
    Window window;
    int damage_event;
    int have_damage;
    Damage damage;
    struct listener* listener;
    int xi_opcode; /* 0 unless button releases are watched */
    int clicks;
    double click_at[kMaxClicks], click_heard[kMaxClicks];
    int click_busy[kMaxClicks];
};

/* Raw events reach every client that asks on the root window, whoever holds
 * the pointer grab (from XInput 2.2 on). */
static int watch_clicks(Display* dpy, Window root)
{
    int opcode, event, error, major = 2, minor = 2;
    if (!XQueryExtension(dpy, "XInputExtension", &opcode, &event, &error) || XIQueryVersion(dpy, &major, &minor) != Success ||
        major * 10 + minor < 22)
        return 0;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {0};
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask = {XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(dpy, root, &mask, 1);
    XSync(dpy, False);
    return opcode;
}

/* The damage errors that a window destroyed with its damage object causes
 * (a subtraction on its way as it goes) are no errors of the probe. */
static int damage_error_base = -1;
static int (*default_error_handler)(Display*, XErrorEvent*);
static int on_x_error(Display* dpy, XErrorEvent* error)
{
    if (damage_error_base >= 0 && error->error_code == damage_error_base + BadDamage)
        return 0;
    return default_error_handler(dpy, error);
}

/* The first loud chunk after the last click, once the recorder has one. */
static void note_sound(struct watch* w)
{
    if (w->clicks == 0 || !w->listener)
        return;
    const int last = w->clicks - 1;
    if (w->click_heard[last] < 0 && w->listener->last_loud > w->click_at[last])
        w->click_heard[last] = w->listener->last_loud;
}

static void handle_event(struct watch* w, XEvent* ev)
{
    if (w->xi_opcode && ev->type == GenericEvent && ev->xcookie.extension == w->xi_opcode &&
        ev->xcookie.evtype == XI_RawButtonRelease) {
        /* Whatever came before the release is the previous click's. */
        if (w->listener && w->listener->fd >= 0)
            drain_listener(w->listener, w->start);
        note_sound(w);
        if (w->clicks < kMaxClicks) {
            const double at = now_ms() - w->start;
            const double loud = w->listener ? w->listener->last_loud : -1;
            w->click_at[w->clicks] = at;
            w->click_heard[w->clicks] = -1;
            w->click_busy[w->clicks] = loud >= 0 && at - loud < kQuietMs;
            ++w->clicks;
        }
        return;
    }
    if (ev->type == MapNotify && ev->xmap.event == w->root && !ev->xmap.override_redirect) {
        if (w->mapped < 0) {
            w->mapped = now_ms() - w->start;
            w->window = ev->xmap.window;
            w->cpu_at_map = read_cpu_ms(w->pid);
            /* A toolkit draws only after the Expose that follows the map, so a
             * damage object made now is there in time. */
            if (w->have_damage) {
                w->damage = XDamageCreate(w->dpy, w->window, XDamageReportNonEmpty);
                XSync(w->dpy, False);
            }
        } else if (w->next_mapped < 0 && ev->xmap.window != w->window) {
            w->next_mapped = now_ms() - w->start;
        }
        return;
    }
    if (w->have_damage && ev->type == w->damage_event + XDamageNotify && w->damage != None &&
        ((XDamageNotifyEvent*)ev)->drawable == w->window) {
        const double at = now_ms() - w->start;
        if (w->painted < 0)
            w->painted = at;
        w->last_painted = at;
        ++w->paints;
        /* Emptied, so that the next drawing is reported too. */
        XDamageSubtract(w->dpy, w->damage, None, None);
    }
}

/* Handles X events and recorded sound until `until` (ms since start), or until
 * the first map when `until_map` is set. */
static void pump(struct watch* w, double until, int until_map)
{
    for (;;) {
        while (XPending(w->dpy)) {
            XEvent ev;
            XNextEvent(w->dpy, &ev);
            handle_event(w, &ev);
        }
        if (w->listener && w->listener->fd >= 0)
            drain_listener(w->listener, w->start);
        note_sound(w);
        if (until_map && w->mapped >= 0)
            return;
        const double left = until - (now_ms() - w->start);
        if (left <= 0)
            return;
        if (until_map && waitpid(w->pid, NULL, WNOHANG) == w->pid) {
            w->pid = -1;
            return;
        }
        struct pollfd pfd[2] = {{w->xfd, POLLIN, 0}, {w->listener ? w->listener->fd : -1, POLLIN, 0}};
        const int step = until_map ? 10 : 50;
        poll(pfd, 2, left < step ? (int)left + 1 : step);
    }
}

/* Runs the driver and watches clicks and sound until it ends. */
static int drive(struct watch* w, const char* command)
{
    w->xi_opcode = watch_clicks(w->dpy, w->root);
    if (!w->xi_opcode) {
        fprintf(stderr, "startprobe: --drive needs XInput 2.2 for the clicks\n");
        return -1;
    }
    /* The probe's standard output is the result line. */
    const pid_t pid = spawn_shell(command, STDERR_FILENO);
    if (pid < 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
        pump(w, now_ms() - w->start + 50, 0);
    /* The last click's sound may still be on its way. */
    pump(w, now_ms() - w->start + 500, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static void stamp(char* out, size_t size, double ms)
{
    if (ms >= 0)
        snprintf(out, size, "%.2f", ms);
    else
        snprintf(out, size, "none");
}

int main(int argc, char** argv)
{
    long settle = 8000, idle = 3000, timeout = 20000;
    const char* log = "/dev/null";
    const char* listen = NULL;
    const char* driver = NULL;
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (i + 1 >= argc)
            return usage();
        if (strcmp(argv[i], "--settle") == 0)
            settle = atol(argv[++i]);
        else if (strcmp(argv[i], "--idle") == 0)
            idle = atol(argv[++i]);
        else if (strcmp(argv[i], "--timeout") == 0)
            timeout = atol(argv[++i]);
        else if (strcmp(argv[i], "--log") == 0)
            log = argv[++i];
        else if (strcmp(argv[i], "--listen") == 0)
            listen = argv[++i];
        else if (strcmp(argv[i], "--drive") == 0)
            driver = argv[++i];
        else
            return usage();
    }
    if (i >= argc)
        return usage();
    char** command = argv + i;

    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "startprobe: cannot open display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    const int xfd = ConnectionNumber(dpy);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);

    struct listener listener;
    if (listen) {
        /* The program starts once the recorder delivers, so its first sound
         * can't be missed. */
        if (start_listener(&listener, listen) != 0) {
            perror("startprobe: --listen");
            return 1;
        }
        const double until = now_ms() + 5000;
        while (listener.bytes == 0 && listener.fd >= 0 && now_ms() < until) {
            struct pollfd pfd = {listener.fd, POLLIN, 0};
            poll(&pfd, 1, 50);
            drain_listener(&listener, now_ms());
        }
        if (listener.bytes == 0) {
            fprintf(stderr, "startprobe: the recorder delivered nothing: %s\n", listen);
            stop_child(listener.pid);
            return 1;
        }
        listener.heard = -1; /* what came before the program is not its sound */
    }

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 1;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int out = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        execvp(command[0], command);
        _exit(127);
    }

    struct watch w = {.dpy = dpy,
                      .root = root,
                      .xfd = xfd,
                      .start = start,
                      .pid = pid,
                      .mapped = -1,
                      .cpu_at_map = -1,
                      .painted = -1,
                      .last_painted = -1,
                      .next_mapped = -1,
                      .window = None,
                      .listener = listen ? &listener : NULL};
    int damageError = 0;
    w.have_damage = XDamageQueryExtension(dpy, &w.damage_event, &damageError);
    if (w.have_damage) {
        damage_error_base = damageError;
        default_error_handler = XSetErrorHandler(on_x_error);
    }
    w.damage = None;

    pump(&w, (double)timeout, 1);
    if (w.mapped < 0) {
        const int died = w.pid < 0;
        printf("map_ms=none paint_ms=none last_paint_ms=none paints=0 cpu_ms=none anon_kb=0 rss_kb=0 idle_ticks=0 wakeups=0 "
               "threads=0 next_map_ms=none "
               "sound_ms=none\n");
        fprintf(stderr, "startprobe: %s: %s\n", command[0], died ? "ended before mapping a window" : "no window mapped in time");
        if (!died)
            stop_child(pid);
        if (listen)
            stop_child(listener.pid);
        XCloseDisplay(dpy);
        return 2;
    }

    const int driven = driver ? drive(&w, driver) : 0;
    if (driven != 0)
        fprintf(stderr, "startprobe: the driver failed (%d): %s\n", driven, driver);

    /* The first drawing, the next window and the first sound, watched for
     * until the memory reading is due and on through the idle window. */
    pump(&w, w.mapped + (double)settle, 0);
    const long anon = read_anon_kb(pid);
    const long rss = read_rss_kb(pid);
    int threads = 0;
    const long long ticks0 = read_cpu_ticks(pid);
    const long long sw0 = read_switches(pid, &threads);
    pump(&w, w.mapped + (double)settle + (double)idle, 0);
    const long long ticks1 = read_cpu_ticks(pid);
    const long long sw1 = read_switches(pid, NULL);
    const int alive = waitpid(pid, NULL, WNOHANG) == 0;

    char paint[32], last_paint[32], next[32], sound[32];
    stamp(paint, sizeof paint, w.painted);
    stamp(last_paint, sizeof last_paint, w.last_painted);
    stamp(next, sizeof next, w.next_mapped);
    stamp(sound, sizeof sound, listen ? listener.heard : -1);
    printf("map_ms=%.2f paint_ms=%s last_paint_ms=%s paints=%d cpu_ms=%.2f anon_kb=%ld rss_kb=%ld idle_ticks=%lld wakeups=%lld "
           "threads=%d next_map_ms=%s "
           "sound_ms=%s",
           w.mapped, paint, last_paint, w.paints, w.cpu_at_map, anon, rss, ticks0 >= 0 && ticks1 >= 0 ? ticks1 - ticks0 : -1,
           sw0 >= 0 && sw1 >= 0 ? sw1 - sw0 : -1, threads, next, sound);
    if (driver) {
        printf(" click_sound_ms=");
        for (int c = 0; c < w.clicks; ++c) {
            char heard[32];
            stamp(heard, sizeof heard, w.click_heard[c] >= 0 ? w.click_heard[c] - w.click_at[c] : -1);
            printf("%s%s", c ? "," : "", w.click_busy[c] ? "busy" : heard);
        }
        if (w.clicks == 0)
            printf("none");
    }
    printf("\n");
    fflush(stdout);
    if (alive)
        stop_child(pid);
    else
        fprintf(stderr, "startprobe: %s ended during the idle window\n", command[0]);
    if (listen)
        stop_child(listener.pid);
    XCloseDisplay(dpy);
    return 0;
}
