#include "support/LockCounter.h"

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>

#if defined(__SANITIZE_THREAD__)
#define TESSARY_COUNT_LOCKS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TESSARY_COUNT_LOCKS 0
#endif
#endif
#ifndef TESSARY_COUNT_LOCKS
#define TESSARY_COUNT_LOCKS 1
#endif

namespace
{
thread_local int64_t locks = 0;
thread_local int watching = 0;
std::atomic<const char*> rangeBegin { nullptr };
std::atomic<const char*> rangeEnd { nullptr };

void note (const void* caller) noexcept
{
    if (watching <= 0)
        return;
    const char* begin = rangeBegin.load (std::memory_order_relaxed);
    if (begin != nullptr)
    {
        const char* at = static_cast<const char*> (caller);
        if (at < begin || at >= rangeEnd.load (std::memory_order_relaxed))
            return;
    }
    ++locks;
}
} // namespace

LockCounter::LockCounter() : start (locks) { ++watching; }
LockCounter::~LockCounter() { --watching; }
int64_t LockCounter::count() const noexcept { return locks - start; }
bool LockCounter::available() noexcept { return TESSARY_COUNT_LOCKS != 0; }

void LockCounter::countCallersIn (const void* begin, const void* end) noexcept
{
    rangeEnd.store (static_cast<const char*> (end));
    rangeBegin.store (static_cast<const char*> (begin));
}

#if TESSARY_COUNT_LOCKS
namespace
{
// The C library's own function, looked up on first use (before main, static constructors lock),
// called once the caller is counted.
template <typename Lock>
int counted (int (*&cached) (Lock*), const char* name, Lock* lock, const void* caller) noexcept
{
    note (caller);
    if (cached == nullptr)
        cached = reinterpret_cast<int (*) (Lock*)> (dlsym (RTLD_NEXT, name));
    return cached (lock);
}

int (*realLock) (pthread_mutex_t*) = nullptr;
int (*realTryLock) (pthread_mutex_t*) = nullptr;
int (*realReadLock) (pthread_rwlock_t*) = nullptr;
int (*realWriteLock) (pthread_rwlock_t*) = nullptr;
} // namespace

extern "C"
{
int pthread_mutex_lock (pthread_mutex_t* m) noexcept { return counted (realLock, "pthread_mutex_lock", m, __builtin_return_address (0)); }
int pthread_mutex_trylock (pthread_mutex_t* m) noexcept { return counted (realTryLock, "pthread_mutex_trylock", m, __builtin_return_address (0)); }
int pthread_rwlock_rdlock (pthread_rwlock_t* l) noexcept { return counted (realReadLock, "pthread_rwlock_rdlock", l, __builtin_return_address (0)); }
int pthread_rwlock_wrlock (pthread_rwlock_t* l) noexcept { return counted (realWriteLock, "pthread_rwlock_wrlock", l, __builtin_return_address (0)); }
}
#endif
