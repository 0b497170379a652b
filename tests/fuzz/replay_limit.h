#pragma once
// Shared by the replay driver (C++) and its allocator (C): whether the tree runs under a sanitizer,
// whose allocator then stands instead of ours, and the call that sets the memory limit.

#include <stddef.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VQ_REPLAY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VQ_REPLAY_SANITIZER 1
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif
// replay_alloc.c: no single allocation above `bytes` from now on (0: none).
void VqReplaySetMemoryLimit(size_t bytes);
#ifdef __cplusplus
}
#endif
