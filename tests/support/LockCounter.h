#pragma once

#include <cstdint>

// Counts mutex and read-write lock acquisitions (pthread_mutex_lock, pthread_mutex_trylock,
// pthread_rwlock_rdlock, pthread_rwlock_wrlock) made on the calling thread while a scope is open.
// The executable's own definitions of those functions stand in front of the C library's; a
// plug-in module loaded at run time binds to them when the executable exports them.
class LockCounter
{
public:
    LockCounter();
    ~LockCounter();

    int64_t count() const noexcept;

    // Only calls made from code in [begin, end) count from now on (null: every caller).
    static void countCallersIn (const void* begin, const void* end) noexcept;
    // False where the counting is off (a ThreadSanitizer build, whose own wrappers must see every lock).
    static bool available() noexcept;

private:
    int64_t start;
};
