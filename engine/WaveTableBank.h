#pragma once

#include "engine/SoundParams.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

// The process-wide band-limited single-cycle tables: four spectra in seven bandwidths each,
// then one sine. Every table has 2048 points plus a guard point equal to point 0, so an
// interpolated read never wraps. Read-only once built.
class WaveTableBank
{
public:
    static constexpr int tableSize = 2048;
    static constexpr int tableStride = tableSize + 1;
    static constexpr int numSpectra = 4;
    static constexpr int numLevels = 7;
    static constexpr int sineOffset = numSpectra * numLevels * tableStride;
    static constexpr int totalSize = sineOffset + tableStride;

    // Built on first use; concurrent first calls wait for the one construction.
    static const WaveTableBank& bank() noexcept
    {
        static const WaveTableBank instance;
        return instance;
    }

    // Level j holds the first 2^j harmonics of spectrum s (0 silk, 1 strings, 2 reeds, 3 choir).
    const float* spectrum (int s, int level) const noexcept { return data + (s * numLevels + level) * tableStride; }
    const float* sine() const noexcept { return data + sineOffset; }
    const float* block() const noexcept { return data; }

    WaveTableBank (const WaveTableBank&) = delete;
    WaveTableBank& operator= (const WaveTableBank&) = delete;

private:
    WaveTableBank() noexcept;

    float data[totalSize];
};

// Interpolated read at 0 <= phase < 1; the guard point covers index 2047.
inline float tableRead (const float* table, float phase) noexcept
{
    const float x = phase * 2048.0f;
    const int i = (int) x;
    const float f = x - (float) i;
    return table[i] + (table[i + 1] - table[i]) * f;
}

// std::floor's value, as a truncation and a correction: without SSE4.1 std::floor is a long
// emulation. From 2^23 up every float is an integer; NaN and infinities take std::floor too.
inline float floorOf (float x) noexcept
{
    if (! (x < 8388608.0f && x > -8388608.0f))
        return std::floor (x);
    const float t = (float) (int) x;
    return t > x ? t - 1.0f : (t == x ? x : t); // a whole x is its own floor, -0 included
}

// Sine read at any phase; the index is masked because x - floor(x) can round up to 1.
inline float sineLfo (const float* sine, float x) noexcept
{
    const float u = (x - floorOf (x)) * 2048.0f;
    const int t = (int) u;
    const float f = u - (float) t;
    const int i = t & 2047;
    return sine[i] + (sine[i + 1] - sine[i]) * f;
}

inline float sineLfo (float x) noexcept
{
    return sineLfo (WaveTableBank::bank().sine(), x);
}

#if defined(__SSE2__) || defined(_M_X64)
// sineLfo of four phases of magnitude below 2^23, the same operations lane by lane: there
// floorOf is the truncation and its correction.
inline __m128 sineLfo4InRange (const float* sine, __m128 v) noexcept
{
    const __m128 t = _mm_cvtepi32_ps (_mm_cvttps_epi32 (v));
    const __m128 above = _mm_cmpgt_ps (t, v), whole = _mm_cmpeq_ps (t, v);
    const __m128 notAbove = _mm_or_ps (_mm_and_ps (whole, v), _mm_andnot_ps (whole, t));
    const __m128 fl = _mm_or_ps (_mm_and_ps (above, _mm_sub_ps (t, _mm_set1_ps (1.0f))), _mm_andnot_ps (above, notAbove));

    const __m128 u = _mm_mul_ps (_mm_sub_ps (v, fl), _mm_set1_ps (2048.0f));
    const __m128i ti = _mm_cvttps_epi32 (u);
    const __m128 f = _mm_sub_ps (u, _mm_cvtepi32_ps (ti));
    alignas (16) uint32_t i[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (i), _mm_and_si128 (ti, _mm_set1_epi32 (2047)));
    auto pair = [sine] (uint32_t a, uint32_t b) noexcept {
        return _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (sine + a)),
                             reinterpret_cast<const __m64*> (sine + b));
    };
    const __m128 first = pair (i[0], i[1]), second = pair (i[2], i[3]);
    const __m128 lo = _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0));
    const __m128 hi = _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1));
    return _mm_add_ps (lo, _mm_mul_ps (_mm_sub_ps (hi, lo), f));
}
#endif

// sineLfo of four phases at once, the same operations lane by lane.
inline void sineLfo4 (const float* sine, const float* x, float* out) noexcept
{
#if defined(__SSE2__) || defined(_M_X64)
    const __m128 v = _mm_loadu_ps (x);
    const __m128 magnitude = _mm_andnot_ps (_mm_set1_ps (-0.0f), v);
    if (_mm_movemask_ps (_mm_cmplt_ps (magnitude, _mm_set1_ps (8388608.0f))) == 15)
    {
        _mm_storeu_ps (out, sineLfo4InRange (sine, v));
        return;
    }
#endif
    for (int j = 0; j < 4; ++j)
        out[j] = sineLfo (sine, x[j]);
}

// Increments are non-negative, so only an upward wrap is needed.
inline float advancePhase (float phase, float inc) noexcept
{
    phase += inc;
    if (phase >= 1.0f)
        phase -= std::trunc (phase);
    return phase;
}

// 1 up to 0.44 x rate, linearly down to 0 at 0.48 x rate.
inline float nyquistFade (float f, float sampleRate) noexcept
{
    const float v = (0.48f - f / sampleRate) * 25.0f;
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// The largest level whose top harmonic fMax x 2^j x drop stays below 0.46 x rate.
inline int tableLevel (float fMax, float drop, float sampleRate) noexcept
{
    const float limit = 0.46f * sampleRate;
    int j = 0;
    while (j < WaveTableBank::numLevels - 1 && limit > fMax * (float) (2 << j) * drop)
        ++j;
    return j;
}

// A morph position 0...3 split into the lower spectrum (0...2) and the fraction towards the next.
struct SpectralPosition
{
    int s = 0;
    float m = 0.0f;
};

inline SpectralPosition spectralPosition (float pos) noexcept
{
    const float p = pos > 0.0f ? (pos < 3.0f ? pos : 3.0f) : 0.0f;
    const int t = (int) p;
    SpectralPosition r;
    r.s = t < 2 ? t : 2;
    r.m = p - (float) r.s;
    return r;
}

// Two tables of one level, morphed by m. For hot loops: fetch the table pointers once per block.
inline float spectralRead (const float* lower, const float* upper, float m, float phase) noexcept
{
    const float a = tableRead (lower, phase);
    const float b = tableRead (upper, phase);
    return a + (b - a) * m;
}

inline float spectralRead (int s, float m, int level, float phase) noexcept
{
    const WaveTableBank& b = WaveTableBank::bank();
    return spectralRead (b.spectrum (s, level), b.spectrum (s + 1, level), m, phase);
}

inline float spectralRead (float morphPosition, int level, float phase) noexcept
{
    const SpectralPosition sp = spectralPosition (morphPosition);
    return spectralRead (sp.s, sp.m, level, phase);
}

// One point of the editor's waveform display; phase 0...1 spans one cycle of the foundation.
float previewSample (const SoundParams& params, float phase) noexcept;
