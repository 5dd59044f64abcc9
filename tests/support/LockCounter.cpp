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
// The C library's own functions, looked up on first use (before main, static constructors lock).
template <typename Function>
Function next (Function& cached, const char* name) noexcept
{
    if (cached == nullptr)
        cached = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
    return cached;
}

using MutexFunction = int (*) (pthread_mutex_t*);
using RwFunction = int (*) (pthread_rwlock_t*);
MutexFunction realLock = nullptr, realTryLock = nullptr;
RwFunction realReadLock = nullptr, realWriteLock = nullptr;
} // namespace

extern "C"
{
int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    note (__builtin_return_address (0));
    return next (realLock, "pthread_mutex_lock") (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    note (__builtin_return_address (0));
    return next (realTryLock, "pthread_mutex_trylock") (mutex);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* lock) noexcept
{
    note (__builtin_return_address (0));
    return next (realReadLock, "pthread_rwlock_rdlock") (lock);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* lock) noexcept
{
    note (__builtin_return_address (0));
    return next (realWriteLock, "pthread_rwlock_wrlock") (lock);
}
}
#endif
