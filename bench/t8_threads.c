/* T8: the small PDF plots of T6 (an axis system 0..10 by 0..10 with names
 * and a title, and one polyline through (i, i*i/10)), COUNT pages split
 * across WORKERS threads of one process, each thread plotting in a context
 * of its own; or, with "procs", across WORKERS forked processes, each
 * plotting its share in the default context. Prints the wall time from the
 * start of the first worker to the end of the last, pages per second and
 * peak memory (of the process; with "procs", the sum of the workers') on
 * standard error; standard output has the protocol of every page.
 * usage: t8_threads OUTDIR COUNT WORKERS [threads|procs] [dirs]   (in any order)
 *        (writes OUTDIR/t8_0001.pdf ...; worker w plots pages
 *        w*COUNT/WORKERS+1 .. (w+1)*COUNT/WORKERS; with "dirs", worker w
 *        writes into OUTDIR/wNN/ instead, a folder of its own, so that the
 *        file system's lock of one folder is not shared)
 * It also prints the CPU time (user and system) the workers used: CPU time
 * that grows with the workers is contention that spins, wall time that does
 * not shrink while CPU time stays is waiting (or too few free cores). */
#define _GNU_SOURCE
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "bench_common.h"
#include "veltra.h"

typedef struct {
  char outdir[4096];
  int first, last; /* pages first..last, counted from 1 */
  int own_context;
  int failed;
} Share;

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

/* One T6 page into OUTDIR/t8_NNNN.pdf in the calling thread's current
 * context; 0 when the file was written. */
static int plot_page(const char* outdir, int k) {
  char path[4096], caption[64];
  snprintf(path, sizeof path, "%s/t8_%04d.pdf", outdir, k);
  snprintf(caption, sizeof caption, "T8 small plot %04d", k);
  small_page(path, caption);
  return strcmp(veltra_output_file(), path) == 0 ? 0 : 1;
}

static double seconds(struct timeval t) { return (double)t.tv_sec + 1e-6 * (double)t.tv_usec; }

/* The peak resident memory of this process in kB: VmHWM, since ru_maxrss
 * also holds that of the process image exec replaced (a large shell or
 * interpreter that started us); maxrss where /proc is missing. */
static long peak_of_process(long maxrss) {
  FILE* status = fopen("/proc/self/status", "r");
  if (!status) return maxrss;
  char line[256];
  long kb = maxrss;
  while (fgets(line, sizeof line, status))
    if (sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  fclose(status);
  return kb;
}

static void* plot_share(void* arg) {
  Share* share = (Share*)arg;
  veltra_context* context = NULL;
  if (share->own_context) {
    context = veltra_context_new();
    if (!context) {
      share->failed = share->last - share->first + 1;
      return NULL;
    }
    veltra_context_use(context);
  }
  for (int k = share->first; k <= share->last; ++k) share->failed += plot_page(share->outdir, k);
  if (context) {
    veltra_context_use(NULL);
    veltra_context_free(context);
  }
  return NULL;
}

static int split(Share* shares, int workers, int count, const char* outdir, int own_context, int dirs) {
  for (int w = 0; w < workers; ++w) {
    if (dirs) {
      snprintf(shares[w].outdir, sizeof shares[w].outdir, "%s/w%02d", outdir, w + 1);
      if (mkdir(shares[w].outdir, 0777) != 0 && errno != EEXIST) {
        perror(shares[w].outdir);
        return 1;
      }
    } else {
      snprintf(shares[w].outdir, sizeof shares[w].outdir, "%s", outdir);
    }
    shares[w].first = (int)((long)w * count / workers) + 1;
    shares[w].last = (int)((long)(w + 1) * count / workers);
    shares[w].own_context = own_context;
    shares[w].failed = 0;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: t8_threads OUTDIR COUNT WORKERS [threads|procs] [dirs]\n");
    return 2;
  }
  const char* outdir = argv[1];
  const int count = atoi(argv[2]);
  const int workers = atoi(argv[3]);
  int procs = 0, dirs = 0, bad = 0;
  for (int i = 4; i < argc; ++i) {
    if (strcmp(argv[i], "procs") == 0)
      procs = 1;
    else if (strcmp(argv[i], "threads") == 0)
      procs = 0;
    else if (strcmp(argv[i], "dirs") == 0)
      dirs = 1;
    else
      bad = 1;
  }
  if (count < 1 || workers < 1 || workers > count || bad) {
    fprintf(stderr, "usage: t8_threads OUTDIR COUNT WORKERS [threads|procs] [dirs]\n");
    return 2;
  }
  Share* shares = calloc((size_t)workers, sizeof *shares);
  if (!shares) return 1;
  if (split(shares, workers, count, outdir, !procs, dirs) != 0) return 1;
  int failed = 0;
  long peak_kb = 0;
  double cpu = 0;
  double start = now();
  if (procs) {
    pid_t* pids = calloc((size_t)workers, sizeof *pids);
    if (!pids) return 1;
    for (int w = 0; w < workers; ++w) {
      pids[w] = fork();
      if (pids[w] == 0) {
        plot_share(&shares[w]);
        _exit(shares[w].failed > 0 ? 1 : 0);
      }
      if (pids[w] < 0) {
        perror("fork");
        return 1;
      }
    }
    /* The workers' peaks add up: each has its own copy of the library's
     * state and buffers. */
    for (int w = 0; w < workers; ++w) {
      int status = 0;
      struct rusage usage;
      while (wait4(pids[w], &status, 0, &usage) < 0 && errno == EINTR) {
      }
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed += shares[w].last - shares[w].first + 1;
      peak_kb += usage.ru_maxrss;
      cpu += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    free(pids);
  } else {
    pthread_t* threads = calloc((size_t)workers, sizeof *threads);
    if (!threads) return 1;
    for (int w = 0; w < workers; ++w)
      if (pthread_create(&threads[w], NULL, plot_share, &shares[w]) != 0) {
        fprintf(stderr, "t8_threads: cannot start thread %d\n", w + 1);
        return 1;
      }
    for (int w = 0; w < workers; ++w) {
      pthread_join(threads[w], NULL);
      failed += shares[w].failed;
    }
    free(threads);
  }
  const double wall = now() - start;
  if (!procs) {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    peak_kb = peak_of_process(usage.ru_maxrss);
    cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }
  fprintf(stderr, "%s %d pages %d workers wall %.4f s %.1f pages/s cpu %.4f s peak %ld kB\n",
          procs ? "procs" : "threads", count, workers, wall, count / wall, cpu, peak_kb);
  free(shares);
  if (failed) {
    fprintf(stderr, "t8_threads: %d of %d pages not written\n", failed, count);
    return 1;
  }
  return 0;
}
