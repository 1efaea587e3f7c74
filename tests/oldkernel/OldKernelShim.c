/* Preloaded into a program of the e-reader build (LD_PRELOAD through the
 * emulator), this answers ENOSYS for every system call of the table named by
 * ZV_OLD_KERNEL_CALLS (calls-after-2.6.35.txt): through the C library entry
 * points of its fourth column and through syscall() by number. A kernel of
 * 2.6.35 answers them so; qemu-user would serve them with the machine's own
 * calls, and a filter on the machine cannot tell them from the old ones.
 * The table and the entry points defined here must agree, else the run stops
 * at once: a call added to one is never left untested by the other. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_CALLS 128

static long refusedNumbers[MAX_CALLS];
static int refusedCount;
static char tableEntries[MAX_CALLS * 4][32];
static int tableEntryCount;

/* The entry points below, by name: every one must be in the table. */
static const char* const kDefined[] = {
    "accept4", "fanotify_init", "fanotify_mark", "prlimit", "prlimit64", "getrlimit", "getrlimit64",
    "setrlimit", "setrlimit64", "name_to_handle_at", "open_by_handle_at", "syncfs", "sendmmsg", "setns",
    "process_vm_readv", "process_vm_writev", "renameat2", "getrandom", "getentropy", "memfd_create",
    "mlock2", "copy_file_range", "preadv2", "preadv64v2", "pwritev2", "pwritev64v2", "pkey_mprotect",
    "pkey_alloc", "pkey_free", "statx", "pidfd_send_signal", "pidfd_open", "close_range", "pidfd_getfd",
    "process_madvise", "epoll_pwait2", "mount_setattr", "process_mrelease",
};

static void Fail(const char* what, const char* name) {
  fprintf(stderr, "old-kernel shim: %s %s\n", what, name);
  _Exit(125);
}

static int InTable(const char* name) {
  for (int i = 0; i < tableEntryCount; ++i)
    if (strcmp(tableEntries[i], name) == 0) return 1;
  return 0;
}

__attribute__((constructor)) static void LoadTable(void) {
  const char* path = getenv("ZV_OLD_KERNEL_CALLS");
  if (path == NULL) Fail("no table:", "ZV_OLD_KERNEL_CALLS is not set");
  FILE* f = fopen(path, "r");
  if (f == NULL) Fail("cannot read", path);
  char line[256];
  while (fgets(line, sizeof line, f)) {
    long number;
    char call[64], kernel[16], entries[192];
    if (line[0] == '#' || sscanf(line, "%ld %63s %15s %191s", &number, call, kernel, entries) != 4) continue;
    if (refusedCount == MAX_CALLS) Fail("too many calls in", path);
    refusedNumbers[refusedCount++] = number;
    for (char* e = strtok(entries, ","); e != NULL; e = strtok(NULL, ",")) {
      if (strcmp(e, "-") == 0) continue;
      if (tableEntryCount == MAX_CALLS * 4) Fail("too many entry points in", path);
      snprintf(tableEntries[tableEntryCount++], sizeof tableEntries[0], "%s", e);
    }
  }
  fclose(f);
  if (refusedCount == 0) Fail("no call in", path);
  const int defined = (int)(sizeof kDefined / sizeof kDefined[0]);
  for (int i = 0; i < defined; ++i)
    if (!InTable(kDefined[i])) Fail("entry point not in the table:", kDefined[i]);
  for (int i = 0; i < tableEntryCount; ++i) {
    int found = 0;
    for (int j = 0; j < defined; ++j) found |= strcmp(kDefined[j], tableEntries[i]) == 0;
    if (!found) Fail("table entry point not refused here:", tableEntries[i]);
  }
}

static long Refuse(void) {
  errno = ENOSYS;
  return -1;
}

/* Every entry point refuses whatever it is given: the callers' prototypes
 * do not matter for a call that never reaches the kernel. */
#define REFUSED(name)                              \
  long Refused_##name(void) __asm__(#name);        \
  long Refused_##name(void) { return Refuse(); }

REFUSED(accept4)
REFUSED(fanotify_init)
REFUSED(fanotify_mark)
REFUSED(prlimit)
REFUSED(prlimit64)
REFUSED(getrlimit)
REFUSED(getrlimit64)
REFUSED(setrlimit)
REFUSED(setrlimit64)
REFUSED(name_to_handle_at)
REFUSED(open_by_handle_at)
REFUSED(syncfs)
REFUSED(sendmmsg)
REFUSED(setns)
REFUSED(process_vm_readv)
REFUSED(process_vm_writev)
REFUSED(renameat2)
REFUSED(getrandom)
REFUSED(getentropy)
REFUSED(memfd_create)
REFUSED(mlock2)
REFUSED(copy_file_range)
REFUSED(preadv2)
REFUSED(preadv64v2)
REFUSED(pwritev2)
REFUSED(pwritev64v2)
REFUSED(pkey_mprotect)
REFUSED(pkey_alloc)
REFUSED(pkey_free)
REFUSED(statx)
REFUSED(pidfd_send_signal)
REFUSED(pidfd_open)
REFUSED(close_range)
REFUSED(pidfd_getfd)
REFUSED(process_madvise)
REFUSED(epoll_pwait2)
REFUSED(mount_setattr)
REFUSED(process_mrelease)

long syscall(long number, ...) {
  for (int i = 0; i < refusedCount; ++i)
    if (refusedNumbers[i] == number) return Refuse();
  static long (*real)(long, ...);
  if (real == NULL) real = (long (*)(long, ...))dlsym(RTLD_NEXT, "syscall");
  va_list ap;
  va_start(ap, number);
  long a[6];
  for (int i = 0; i < 6; ++i) a[i] = va_arg(ap, long);
  va_end(ap);
  return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
