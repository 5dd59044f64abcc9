#pragma once

#include <cstdint>

// Counts global operator new calls made on the calling thread while a scope is open.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    int64_t count() const noexcept;

private:
    int64_t start;
};
