/* Start-up probe: runs a program and stamps the first map of a new top-level
 * window and the first drawing into it, then reads its resident memory and
 * watches it idle.
 *
 *   startprobe [--settle MS] [--idle MS] [--timeout MS] [--log FILE] -- PROGRAM [ARGS...]
 *
 * Prints one line, e.g.
 *   map_ms=83.41 paint_ms=90.02 cpu_ms=61.20 rss_kb=30512 idle_ticks=0 wakeups=0 threads=3
 * and exits 0; exits 2 when no window was mapped in time (or the program
 * died first), 1 on a usage or X error. paint_ms is "none" when nothing was
 * drawn into the window before the memory reading. cpu_ms is the CPU time the
 * program had used when its window was mapped.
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
#include <X11/extensions/Xdamage.h>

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

/* VmRSS in kB, or -1. */
static long read_rss_kb(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmRSS: %ld", &kb) == 1)
            break;
    fclose(f);
    return kb;
}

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
 * (ns resolution); unlike wall time it hardly moves when the machine is busy. */
static double read_cpu_ms(pid_t pid)
{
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
    fprintf(stderr, "usage: startprobe [--settle MS] [--idle MS] [--timeout MS] [--log FILE] -- PROGRAM [ARGS...]\n");
    return 1;
}

int main(int argc, char** argv)
{
    long settle = 2000, idle = 3000, timeout = 20000;
    const char* log = "/dev/null";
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

    int damageEvent = 0, damageError = 0;
    const int haveDamage = XDamageQueryExtension(dpy, &damageEvent, &damageError);

    double mapped = -1, cpu_at_map = -1;
    Window window = None;
    int died = 0;
    while (mapped < 0 && !died) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && ev.xmap.event == root && !ev.xmap.override_redirect) {
                mapped = now_ms() - start;
                window = ev.xmap.window;
                cpu_at_map = read_cpu_ms(pid);
                break;
            }
        }
        if (mapped >= 0)
            break;
        if (now_ms() - start > (double)timeout)
            break;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            died = 1;
            break;
        }
        struct pollfd pfd = {xfd, POLLIN, 0};
        poll(&pfd, 1, 10);
    }

    if (mapped < 0) {
        printf("map_ms=none paint_ms=none cpu_ms=none rss_kb=0 idle_ticks=0 wakeups=0 threads=0\n");
        fprintf(stderr, "startprobe: %s: %s\n", command[0], died ? "ended before mapping a window" : "no window mapped in time");
        if (!died)
            stop_child(pid);
        XCloseDisplay(dpy);
        return 2;
    }

    /* The first drawing, waited for until the memory reading is due. */
    double painted = -1;
    const double settled = now_ms() + (double)settle;
    if (haveDamage) {
        Damage damage = XDamageCreate(dpy, window, XDamageReportNonEmpty);
        XSync(dpy, False);
        while (painted < 0 && now_ms() < settled) {
            while (XPending(dpy)) {
                XEvent ev;
                XNextEvent(dpy, &ev);
                if (ev.type == damageEvent + XDamageNotify && ((XDamageNotifyEvent*)&ev)->drawable == window) {
                    painted = now_ms() - start;
                    break;
                }
            }
            if (painted >= 0)
                break;
            struct pollfd pfd = {xfd, POLLIN, 0};
            poll(&pfd, 1, 5);
        }
        XDamageDestroy(dpy, damage);
        XSync(dpy, False);
    }
    const double left = settled - now_ms();
    if (left > 0)
        sleep_ms((long)left);
    const long rss = read_rss_kb(pid);
    int threads = 0;
    const long long ticks0 = read_cpu_ticks(pid);
    const long long sw0 = read_switches(pid, &threads);
    sleep_ms(idle);
    const long long ticks1 = read_cpu_ticks(pid);
    const long long sw1 = read_switches(pid, NULL);
    const int alive = waitpid(pid, NULL, WNOHANG) == 0;

    char paint[32] = "none";
    if (painted >= 0)
        snprintf(paint, sizeof paint, "%.2f", painted);
    printf("map_ms=%.2f paint_ms=%s cpu_ms=%.2f rss_kb=%ld idle_ticks=%lld wakeups=%lld threads=%d\n", mapped, paint,
           cpu_at_map, rss,
           ticks0 >= 0 && ticks1 >= 0 ? ticks1 - ticks0 : -1, sw0 >= 0 && sw1 >= 0 ? sw1 - sw0 : -1, threads);
    fflush(stdout);
    if (alive)
        stop_child(pid);
    else
        fprintf(stderr, "startprobe: %s ended during the idle window\n", command[0]);
    XCloseDisplay(dpy);
    return 0;
}
