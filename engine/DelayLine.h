#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

// A float ring buffer with one write position. Reads come before the write of the current
// sample: a delay of D samples returns the sample written D writes ago, interpolated linearly
// towards the one before it. D must lie in 1 ... size - 1.
class DelayLine
{
public:
    // Allocates; call only while audio is stopped.
    void setSize (int newSize)
    {
        size = std::max (newSize, 2);
        buffer.assign ((size_t) size, 0.0f);
        pos = 0;
    }

    void clear() noexcept
    {
        if (! buffer.empty())
            std::memset (buffer.data(), 0, sizeof (float) * buffer.size());
        pos = 0;
    }

    int getSize() const noexcept { return size; }
    int getWritePosition() const noexcept { return pos; }

    // For loops that keep the position in a register: they write through data() from
    // getWritePosition() on, wrapping at getSize(), then advance by the count written
    // (at most getSize()).
    float* data() noexcept { return buffer.data(); }
    const float* data() const noexcept { return buffer.data(); }
    void advance (int n) noexcept
    {
        pos += n;
        if (pos >= size)
            pos -= size;
    }

    void write (float x) noexcept
    {
        buffer[(size_t) pos] = x;
        if (++pos == size)
            pos = 0;
    }

    float read (float delay) const noexcept
    {
        const int t = (int) delay;
        const int i = index (t);
        const int j = i == 0 ? size : i;
        const float* b = buffer.data();
        return b[i] + (b[j - 1] - b[i]) * (delay - (float) t);
    }

    // read (delay) as it will return after ahead more writes (0 <= ahead < size), for reads that
    // reach only samples written before now (delay >= ahead + 1).
    float readAhead (float delay, int ahead) const noexcept
    {
        const int t = (int) delay;
        int p = pos + ahead;
        if (p >= size)
            p -= size;
        int i = p - t;
        if (i < 0)
            i += size;
        const int j = i == 0 ? size : i;
        const float* b = buffer.data();
        return b[i] + (b[j - 1] - b[i]) * (delay - (float) t);
    }

    // The fraction stays in double so that long delays keep their sub-sample position.
    float read (double delay) const noexcept
    {
        const int t = (int) delay;
        const int i = index (t);
        const int j = i == 0 ? size : i;
        const float* b = buffer.data();
        return (float) (b[i] + (b[j - 1] - b[i]) * (delay - (double) t));
    }

    // As read (double), with every sample older than validDistance writes taken as zero.
    float readMasked (double delay, int validDistance) const noexcept
    {
        const int t = (int) delay;
        const int i = index (t);
        const int j = i == 0 ? size : i;
        const float* b = buffer.data();
        const float newer = t <= validDistance ? b[i] : 0.0f;
        const float older = t < validDistance ? b[j - 1] : 0.0f;
        return (float) (newer + (older - newer) * (delay - (double) t));
    }

    // The sample about to be overwritten (written size writes ago), for allpass sections
    // whose delay is the whole line.
    float oldest() const noexcept { return buffer[(size_t) pos]; }

    // n consecutive reads at a fixed delay, as if each were followed by one write; valid
    // while n <= delay.
    void readBlock (float delay, float* out, int n) const noexcept
    {
        const int t = (int) delay;
        const float f = delay - (float) t;
        const float* b = buffer.data();
        const int i0 = index (t);
        if (i0 >= 1 && i0 + n <= size)
        {
            const float* p = b + i0;
            for (int k = 0; k < n; ++k)
                out[k] = p[k] + (p[k - 1] - p[k]) * f;
            return;
        }
        int i = i0;
        for (int k = 0; k < n; ++k)
        {
            const int j = i == 0 ? size : i;
            out[k] = b[i] + (b[j - 1] - b[i]) * f;
            if (++i == size)
                i = 0;
        }
    }

    void writeBlock (const float* in, int n) noexcept
    {
        const int first = std::min (n, size - pos);
        std::memcpy (buffer.data() + pos, in, sizeof (float) * (size_t) first);
        if (first < n)
            std::memcpy (buffer.data(), in + first, sizeof (float) * (size_t) (n - first));
        pos += n;
        if (pos >= size)
            pos -= size;
    }

    // Zeroes the samples written d writes ago for d = from ... from + count - 1 (from >= 1).
    void clearDistances (int from, int count) noexcept
    {
        if (count <= 0)
            return;
        int start = pos - (from + count - 1);
        if (start < 0)
            start += size;
        const int first = std::min (count, size - start);
        std::memset (buffer.data() + start, 0, sizeof (float) * (size_t) first);
        if (first < count)
            std::memset (buffer.data(), 0, sizeof (float) * (size_t) (count - first));
    }

private:
    int index (int t) const noexcept
    {
        const int i = pos - t;
        return i < 0 ? i + size : i;
    }

    std::vector<float> buffer;
    int size = 0;
    int pos = 0;
};
