// The replay driver's memory limit: an allocation larger than the limit ends the run (abort, so the
// driver saves the input), as libFuzzer's -malloc_limit_mb does. A reader must judge the sizes a
// header names before it allocates for them; without the limit a 100-byte file that asks for
// gigabytes passes unnoticed wherever the system grants them.
//
// Under a sanitizer the allocator is the sanitizer's: its allocation hook sees each size. Without
// one, malloc and its kin are defined here (the program's definitions come before the C library's
// for every library it loads) and hand over to the C library's own.

#include "replay_limit.h"

#include <errno.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static _Atomic size_t g_limit; // bytes; 0: no limit

static void CheckSize(size_t size) {
    const size_t limit = atomic_load_explicit(&g_limit, memory_order_relaxed);
    if (limit == 0 || size <= limit) return;
    atomic_store(&g_limit, 0); // what follows may allocate
    char message[160];
    const int n = snprintf(message, sizeof message,
                           "fuzz replay: an allocation of %zu bytes passes the memory limit of %zu MB\n",
                           size, limit >> 20);
    if (n > 0) {
        ssize_t ignored = write(2, message, (size_t)n);
        (void)ignored;
    }
    abort();
}

#ifdef VQ_REPLAY_SANITIZER

int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));

static void OnMalloc(const volatile void* p, size_t size) {
    (void)p;
    CheckSize(size);
}

void VqReplaySetMemoryLimit(size_t bytes) {
    static int installed;
    if (!installed) installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, NULL);
    atomic_store(&g_limit, bytes);
}

#else

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);

void VqReplaySetMemoryLimit(size_t bytes) {
    atomic_store(&g_limit, bytes);
}

void* malloc(size_t size) {
    CheckSize(size);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return NULL;
    }
    CheckSize(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
    CheckSize(size);
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
    CheckSize(size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    CheckSize(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0) return EINVAL;
    CheckSize(size);
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(size_t size) {
    CheckSize(size);
    return __libc_valloc(size);
}

void* pvalloc(size_t size) {
    CheckSize(size);
    return __libc_pvalloc(size);
}

#endif
