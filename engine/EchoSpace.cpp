/*
 * Adds a cross-fed stereo echo and an eight-line feedback reverb to a stereo signal in place, then
 * applies width, gain and a soft limiter. prepare must run first, since it sizes the delay lines
 * and fetches the sine table without which process returns at once. process cuts its input into
 * blocks: echoBlock mixes the echo into left and right and reads the pre-delay, diffuseBlock
 * smears that into netIn, networkDelays sets the modulated delays, and networkBlock adds the
 * reverb and writes the feedback. The counters cleanLeft and cleanRight say how much recent echo
 * history is valid, so going idle can drop the history at once while maintain clears the memory
 * bit by bit. The SSE2 and scalar branches evaluate the same expressions, so a change to one
 * belongs in the other too.
 */
#include "engine/EchoSpace.h"

#include "engine/WaveTableBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 // MSVC does not define __SSE2__, so its x64 builds, where SSE2 is always present, are recognised
 // by _M_X64.
 #define ECHO_SSE2 1
#else
 #define ECHO_SSE2 0
#endif

namespace
{
// Base delays of the network lines, rounded to whole samples in prepare: at 48000 Hz the first is
// 1780.8, so 1781 samples, and the last 5044.8, so 5045. The shortest limits the block size,
// because networkBlock reads a whole block before it writes any of it.
constexpr float lineSeconds[EchoSpace::numLines] = { 0.0371f, 0.0437f, 0.0523f, 0.0613f, 0.0719f, 0.0817f, 0.0937f, 0.1051f };

#if ECHO_SSE2
// EchoSpace::softLimit in four lanes: both outcomes computed, the scalar one's chosen per lane.
// Where v < 0 the negations flip the sign bit, as the scalar -v and -y do.
inline __m128 softLimit4 (__m128 v) noexcept
{
    const __m128 flip = _mm_and_ps (_mm_cmplt_ps (v, _mm_setzero_ps()), _mm_set1_ps (-0.0f));
    const __m128 a = _mm_xor_ps (v, flip);
    const __m128 knee = _mm_set1_ps (0.78f), c02 = _mm_set1_ps (0.2f);
    const __m128 c = _mm_sub_ps (a, knee);
    // Above the knee the curve starts with slope 1 and approaches 0.78 + 0.2 = 0.98 without
    // passing it. For a = 0.98, c is 0.2 and y is 0.78 + 0.04 / 0.4 = 0.88.
    const __m128 y = _mm_add_ps (knee, _mm_div_ps (_mm_mul_ps (c02, c), _mm_add_ps (c, c02)));
    const __m128 limited = _mm_xor_ps (y, flip);
    const __m128 inside = _mm_cmple_ps (a, knee);
    return _mm_or_ps (_mm_and_ps (inside, v), _mm_andnot_ps (inside, limited));
}

// For a block of n writes from pos on, with reads t = tMin ... tMax writes behind each:
// the offset DelayLine's index wrap adds to every read index (0 or size) when it is the same for
// all of them and the writes do not wrap either; otherwise -1.
int blockWrap (int pos, int n, int size, int tMin, int tMax) noexcept
{
    if (pos + n > size)
        return -1;
    // The extra 1 is for the older neighbour that interpolation reads. With size 1000, pos 600 and
    // tMax 301 the lowest index is 298, so nothing needs an offset.
    if (pos - tMax - 1 >= 0)
        return 0;
    // Here even the last sample of the block, at its shortest delay, reads before index 0, so
    // every read needs the same size added. With pos 100 and n 64 this holds from tMin 164 on;
    // with a tMin of 163 the last read would land on index 0 and need no offset, so the block is
    // mixed.
    if (tMin >= pos + n)
        return size;
    return -1;
}
#endif

uint32_t bitsOf (float v) noexcept
{
    // Comparing bits lets a NaN parameter match itself, so it does not force a new exponential for
    // every block. memcpy reads the bits without breaking the aliasing rules.
    uint32_t b;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

// The two diffusers in series, then the network's input scale, over a block no longer than
// either line. Each is an allpass whose delay is its whole line (DelayLine::oldest, then write).
void diffusePass (DelayLine& first, DelayLine& second, const float* x, float* out, int n) noexcept
{
    float* const bufA = first.data();
    float* const bufB = second.data();
    const int sizeA = first.getSize(), sizeB = second.getSize();
    int posA = first.getWritePosition(), posB = second.getWritePosition();
    for (int done = 0; done < n;)
    {
        // Each pass stops at the nearer end of the two rings, so the inner loops need no wrap
        // test. With sizeA 255, posA 250 and n 64, the first pass takes 5 samples and, if the
        // second line has room, the next takes the other 59.
        const int m = std::min ({ n - done, sizeA - posA, sizeB - posB });
        float* const a = bufA + posA;
        float* const b = bufB + posB;
        const float* const in = x + done;
        float* const o = out + done;
        int k = 0;
#if ECHO_SSE2
        const __m128 c056 = _mm_set1_ps (0.56f), c035 = _mm_set1_ps (0.35f);
        // Four at a time is exact because each slot is loaded before it is overwritten, and what
        // it holds was written a whole line ago, before this block.
        for (; k + 4 <= m; k += 4)
        {
            const __m128 xa = _mm_loadu_ps (in + k);
            const __m128 va = _mm_sub_ps (_mm_loadu_ps (a + k), _mm_mul_ps (c056, xa));
            _mm_storeu_ps (a + k, _mm_add_ps (xa, _mm_mul_ps (c056, va)));
            const __m128 vb = _mm_sub_ps (_mm_loadu_ps (b + k), _mm_mul_ps (c056, va));
            _mm_storeu_ps (b + k, _mm_add_ps (va, _mm_mul_ps (c056, vb)));
            _mm_storeu_ps (o + k, _mm_mul_ps (vb, c035));
        }
#endif
        for (; k < m; ++k)
        {
            // Each stage puts out the delayed value minus 0.56 of its input and stores the input
            // plus 0.56 of that output, which passes all frequencies at equal level. A single 1.0
            // comes out as -0.56 and stores 0.6864, which comes out one line length later.
            const float va = a[k] - 0.56f * in[k];
            a[k] = in[k] + 0.56f * va;
            const float vb = b[k] - 0.56f * va;
            b[k] = va + 0.56f * vb;
            o[k] = vb * 0.35f;
        }
        done += m;
        posA = posA + m == sizeA ? 0 : posA + m;
        posB = posB + m == sizeB ? 0 : posB + m;
    }
    // The samples went straight into the buffers through data(), so the lines' own write positions
    // still have to move on by n.
    first.advance (n);
    second.advance (n);
}

// Identity inside the range; NaN lands on the lower bound.
float clampRange (float v, float lo, float hi) noexcept
{
    return v > lo ? (v < hi ? v : hi) : lo;
}
} // namespace

// The upper bounds lie just beyond the longest valid time and only keep reads inside the lines.
float EchoSpace::echoSamples (float ms) const noexcept
{
    // At 48000 Hz, 350 ms is 16800 samples. The upper bound there is 576001, whose older neighbour
    // at 576002 still fits the left line's 576004. The lower bound of one sample makes the
    // shortest left read the sample written last, not the slot about to be overwritten.
    return clampRange (sampleRate * ms * 0.001f, 1.0f, 12.0f * sampleRate + 1.0f);
}

float EchoSpace::preDelaySamples (float ms) const noexcept
{
    // At 48000 Hz the longest pre-delay is 10128 samples in a line of 10132, which leaves room for
    // the interpolation neighbour.
    return clampRange (sampleRate * ms * 0.001f, 1.0f, 0.211f * sampleRate);
}

void EchoSpace::prepare (float rate)
{
    // Has to be set before reset is called below, because reset turns times into samples through
    // echoSamples and preDelaySamples.
    sampleRate = rate;
    const float sr = sampleRate;
    sine = WaveTableBank::bank().sine();

    // The right line needs only 9 seconds because its delay is kept at three quarters of the left
    // one. The 4 extra samples hold the bound's added sample and the older neighbour that
    // interpolation reads.
    echoLeft.setSize (4 + (int) (12.0f * sr));
    echoRight.setSize (4 + (int) (9.0f * sr));
    diffuserA.setSize ((int) (0.0053f * sr) + 1);
    diffuserB.setSize ((int) (0.0091f * sr) + 1);
    preDelay.setSize (4 + (int) (0.211f * sr));
    for (int k = 0; k < numLines; ++k)
    {
        lineLength[k] = std::round (sr * lineSeconds[k]);
        // networkDelays lengthens a line by up to 0.00044 * sr for a sine between -1 and 1. At
        // 48000 Hz that is about 21 samples, within the 24 + 16 spare ones here. Raising the
        // modulation depth means raising this margin as well.
        network[k].setSize ((int) lineLength[k] + (int) (0.0005f * sr) + 16);
    }

    // One-pole coefficients of the form 1 - exp(-2 pi f / sr), with the product 2 pi f already
    // worked out for 3700 and 115 Hz. At 48000 Hz they are about 0.384 and 0.0149. c85 uses a time
    // constant of 0.085 s instead, about 0.000245 a sample.
    c3700 = 1.0f - std::exp (-23247.787f / sr);
    c115 = 1.0f - std::exp (-722.56635f / sr);
    c85 = 1.0f - std::exp (-1.0f / (0.085f * sr));

    reset (SoundParams {});
    // The line gains and the damping coefficient depend on the sample rate, but their caches are
    // keyed on the parameter alone. Without this, a new rate with unchanged parameters would keep
    // the old values. It has to follow reset, which sets gainDecay to 0.
    gainDecay = -1.0f;
    dampCoefValid = masterGainValid = false;
}

void EchoSpace::reset (const SoundParams& p) noexcept
{
    echoLeft.clear();
    echoRight.clear();
    diffuserA.clear();
    diffuserB.clear();
    preDelay.clear();
    for (int k = 0; k < numLines; ++k)
    {
        network[k].clear();
        dampState[k] = 0.0f;
        lineGain[k] = 0.0f;
    }
    // Matches the zeroed line gains: a decay of 0 would give gains of 0 anyway, and a different
    // decay makes processBlock compute them.
    gainDecay = 0.0f;
    fbL = fbR = hpL = hpR = hpM = 0.0f;
    // The lines have just been cleared in full, so every distance counts as valid history and
    // echoBlock can use its unmasked reads from the start.
    cleanLeft = echoLeft.getSize();
    cleanRight = echoRight.getSize();
    writtenSinceIdle = false;

    snapEchoTime (p[SoundParam::echoTime]);
    preDelayCurrent = preDelaySamples (p[SoundParam::predelay]);
}

void EchoSpace::snapEchoTime (float echoTimeMs) noexcept
{
    // The same expression as the glide target, so a snapped delay then stays put exactly.
    delayLeft = (double) echoSamples (echoTimeMs);
    // The same ratio as targetRight in echoBlock: a left delay of 400 ms gives 300 ms on the
    // right. If the two ratios differed, the right side would glide after each snap.
    delayRight = 0.75 * delayLeft;
}

void EchoSpace::onEngineIdle() noexcept
{
    // Repeated calls while idle stop here. Otherwise each would set the counters back to 0 and
    // throw away the clearing that maintain has done in between.
    if (! writtenSinceIdle)
        return;
    writtenSinceIdle = false;
    // A count of 0 makes echoBlock treat everything in the echo lines as silence without touching
    // their memory. The filtered echoes in fbL and fbR must go too, or they would be fed back into
    // the lines as a remnant of the old sound.
    cleanLeft = 0;
    cleanRight = 0;
    fbL = fbR = 0.0f;
}

void EchoSpace::clearStale (DelayLine& line, int& clean, int count) noexcept
{
    // The valid history is distances 1 to clean, so clearing goes on from clean + 1 towards the
    // oldest sample. With a size of 1000, clean at 900 and a count of 256, m is 100 and clean ends
    // at 1000; further calls find m = 0 and return.
    const int m = std::min (count, line.getSize() - clean);
    if (m <= 0)
        return;
    line.clearDistances (clean + 1, m);
    clean += m;
}

void EchoSpace::maintain() noexcept
{
    // Each call handles at most clearChunk samples a line, which spreads the cost of wiping
    // several seconds of audio over many calls.
    clearStale (echoLeft, cleanLeft, clearChunk);
    clearStale (echoRight, cleanRight, clearChunk);
}

void EchoSpace::process (float* left, float* right, int n, const SoundParams& p, float tidePhase, float trimCurrent) noexcept
{
    if (sine == nullptr)
        return;
    // Lets the next onEngineIdle know that there is history to drop. A call with no samples leaves
    // the flag as it was.
    writtenSinceIdle = writtenSinceIdle || n > 0;
    while (n > 0)
    {
        // diffuse, netIn and netOut are sized by maxBlock, so no larger block may reach
        // processBlock. The cast gives std::min a temporary to refer to instead of the constant
        // itself. tidePhase is the same for each piece, so the network delays stay constant
        // throughout one call.
        const int m = std::min (n, (int) maxBlock);
        processBlock (left, right, m, p, tidePhase, trimCurrent);
        left += m;
        right += m;
        n -= m;
    }
}

void EchoSpace::processBlock (float* left, float* right, int n, const SoundParams& p, float tidePhase, float trimCurrent) noexcept
{
    const float sr = sampleRate;

    // The exponentials again only when their inputs change, compared bit for bit.
    const float damping = p[SoundParam::damping];
    if (! dampCoefValid || bitsOf (damping) != dampCoefInput)
    {
        // The damping cutoff falls exponentially with the parameter: 0 gives 14500 Hz and 100
        // gives 14500 * 2^-4.75, about 539 Hz. At 48000 Hz the coefficients are then about 0.85
        // and 0.068.
        const float dampHz = 14500.0f * std::exp2 (-4.75f * damping * 0.01f);
        dampCoef = 1.0f - std::exp (-6.2831855f * dampHz / sr);
        dampCoefInput = bitsOf (damping);
        dampCoefValid = true;
    }
    const float master = p[SoundParam::master];
    if (! masterGainValid || bitsOf (master) != masterGainInput)
    {
        // Decibels to linear gain, as 6.0206 dB is a factor of two: 0 gives 1 and -12 gives about
        // 0.25.
        masterGain = std::exp2 (master / 6.0206f);
        masterGainInput = bitsOf (master);
        masterGainValid = true;
    }
    const float outGain = masterGain * trimCurrent;
    const float decay = p[SoundParam::decay];
    // 6.907755 is ln 1000, so the gains take the sound down by 60 dB in decay seconds whatever the
    // length of the line. With a decay of 2 s at 48000 Hz, the line of 1781 samples gets
    // exp(-0.128), about 0.88 for each trip. Longer lines get smaller gains, which keeps their
    // decay rates equal.
    if (decay != gainDecay)
        for (int k = 0; k < numLines; ++k)
            lineGain[k] = std::exp (-6.907755f * lineLength[k] / (decay * sr));
    gainDecay = decay;

    // The echo and the pre-delay, then the diffusers, then the network, whose reads and writes
    // touch only its own lines.
    alignas (16) float diffuse[maxBlock];
    // Must come first: it leaves the dry signal plus echo in left and right, to which networkBlock
    // later adds the reverb, and fills diffuse for the next stage.
    echoBlock (left, right, n, p, diffuse);
    diffuseBlock (diffuse, n);
    alignas (16) float lineDelay[numLines];
    networkDelays (lineDelay, tidePhase);
    networkBlock (left, right, n, lineDelay, p[SoundParam::width], outGain);
}

void EchoSpace::echoBlock (float* left, float* right, int n, const SoundParams& p, float* diffuse) noexcept
{
    const float preDelayTarget = preDelaySamples (p[SoundParam::predelay]);
    const float echoTarget = echoSamples (p[SoundParam::echoTime]);
    const float echo = p[SoundParam::echo];
    const float feedback = p[SoundParam::feedback];
    const float space = p[SoundParam::space];
    // The echo delays glide in double because they can reach hundreds of thousands of samples,
    // where neighbouring floats are up to 0.0625 apart and small glide steps would be lost.
    const double glide = (double) c85;
    const double targetLeft = (double) echoTarget;
    const double targetRight = 0.75 * targetLeft;
    const float cFb = c3700, cHp = c115, cPre = c85;

    // Local copies: the compiler cannot keep members in registers across stores to the buffers.
    double dL = delayLeft, dR = delayRight;
    float pre = preDelayCurrent;
    float fl = fbL, fr = fbR, hl = hpL, hr = hpR, hm = hpM;
    int cl = cleanLeft, cr = cleanRight;
    const int sizeL = echoLeft.getSize(), sizeR = echoRight.getSize(), sizeP = preDelay.getSize();
    int posL = echoLeft.getWritePosition(), posR = echoRight.getWritePosition(), posP = preDelay.getWritePosition();
    float* const bufL = echoLeft.data();
    float* const bufR = echoRight.data();
    float* const bufP = preDelay.data();

    // DelayLine::readMasked, DelayLine::read and DelayLine::write on the local positions.
    // Unmasked, the reads are readMasked with every distance valid: delays stay below the size.
#if ECHO_SSE2
    // The two sides as lanes 0 and 1, each lane the scalar expression. In a block where no
    // index wraps, or every one wraps alike, the reads take the index arithmetic in one step.
    // The glides move monotonically to their targets, so the truncated delays of the block lie
    // between those of its start and its target (here with a margin of one).
    const int tMinL = (int) std::min (dL, targetLeft) - 1, tMaxL = (int) std::max (dL, targetLeft) + 1;
    const int tMinR = (int) std::min (dR, targetRight) - 1, tMaxR = (int) std::max (dR, targetRight) + 1;
    const int tMinP = (int) std::min (pre, preDelayTarget) - 1, tMaxP = (int) std::max (pre, preDelayTarget) + 1;
    // One -1 among the three sends the whole block down the general path, since the fast loops use
    // a single fixed offset for each line.
    const int wrapL = blockWrap (posL, n, sizeL, tMinL, tMaxL);
    const int wrapR = blockWrap (posR, n, sizeR, tMinR, tMaxR);
    const int wrapP = blockWrap (posP, n, sizeP, tMinP, tMaxP);
    // One sample in two steps: the glides and the reads, then the filters and the writes.
    // Where no read reaches back into the block, all reads can go first, in a loop of their
    // own: each loop is short, and many samples' long chains of latency overlap.
    alignas (16) float echoRead[2 * maxBlock];
    // The tags are types, so fast and split are compile-time constants and each variant is
    // compiled without the branches it does not take. The state enters the lanes at the top and
    // goes back to the local scalars at the end.
    auto run = [&] (auto fastTag, auto splitTag) noexcept {
        constexpr bool fast = decltype (fastTag)::value;
        constexpr bool split = decltype (splitTag)::value;
        const __m128d target = _mm_setr_pd (targetLeft, targetRight), glideBoth = _mm_set1_pd (glide);
        const __m128 fbCoef = _mm_set1_ps (cFb), hpCoef = _mm_set1_ps (cHp), c086 = _mm_set1_ps (0.86f), echoLevel = _mm_set1_ps (echo);
        const __m128 c0009 = _mm_set1_ps (0.009f), feedbackLevel = _mm_set1_ps (feedback), c001 = _mm_set1_ps (0.01f), c075 = _mm_set1_ps (0.75f);
        const __m128i sizes = _mm_setr_epi32 (sizeL, sizeR, 0, 0);
        __m128d d = _mm_setr_pd (dL, dR);
        __m128 f = _mm_setr_ps (fl, fr, 0.0f, 0.0f), h = _mm_setr_ps (hl, hr, 0.0f, 0.0f);
        __m128i clean = _mm_setr_epi32 (cl, cr, 0, 0);
        // Fast: sample i reads from[i - t] and from[i - t - 1], and writes to[i].
        const float* const fromL = bufL + posL + (fast ? wrapL : 0);
        const float* const fromR = bufR + posR + (fast ? wrapR : 0);
        const float* const fromP = bufP + posP + (fast ? wrapP : 0);
        float* const toL = bufL + posL;
        float* const toR = bufR + posR;
        float* const toP = bufP + posP;

        auto readEcho = [&] (int i) noexcept {
            d = _mm_add_pd (d, _mm_mul_pd (_mm_sub_pd (target, d), glideBoth));
            // Delays are positive, so truncation gives the whole part. For a delay of 100.25 the
            // result is the sample 100 back, moved a quarter of the way to the one 101 back.
            const __m128i t = _mm_cvttpd_epi32 (d);
            const int tL = _mm_cvtsi128_si32 (t);
            const int tR = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (t, 1));
            __m128 newer, older;
            if (fast)
            {
                newer = _mm_unpacklo_ps (_mm_load_ss (fromL + (i - tL)), _mm_load_ss (fromR + (i - tR)));
                older = _mm_unpacklo_ps (_mm_load_ss (fromL + (i - tL - 1)), _mm_load_ss (fromR + (i - tR - 1)));
            }
            else
            {
                // In this variant writeStep moves posL and posR on after each sample, so no i is
                // added. When iL is 0, jL becomes the size, so the older neighbour is the ring's
                // last slot instead of index -1.
                int iL = posL - tL;
                iL = iL < 0 ? iL + sizeL : iL;
                const int jL = iL == 0 ? sizeL : iL;
                int iR = posR - tR;
                iR = iR < 0 ? iR + sizeR : iR;
                const int jR = iR == 0 ? sizeR : iR;
                newer = _mm_unpacklo_ps (_mm_load_ss (bufL + iL), _mm_load_ss (bufR + iR));
                older = _mm_unpacklo_ps (_mm_load_ss (bufL + jL - 1), _mm_load_ss (bufR + jR - 1));
                // Distances up to clean are valid. The newer sample is t back and the older one t
                // + 1, so they are kept for t <= clean and t < clean. With clean at 10 and t at
                // 10, the newer sample stays and the older one counts as 0.
                newer = _mm_andnot_ps (_mm_castsi128_ps (_mm_cmpgt_epi32 (t, clean)), newer);
                older = _mm_and_ps (_mm_castsi128_ps (_mm_cmpgt_epi32 (clean, t)), older);
            }
            const __m128d frac = _mm_sub_pd (d, _mm_cvtepi32_pd (t));
            // The difference is taken in float and weighted in double, then the sum is rounded
            // once to float. Another order of precision would make the result differ from the
            // scalar branch.
            const __m128 e = _mm_cvtpd_ps (_mm_add_pd (_mm_cvtps_pd (newer), _mm_mul_pd (_mm_cvtps_pd (_mm_sub_ps (older, newer)), frac)));
            // Left and right of sample i lie side by side at 2 * i and 2 * i + 1, which is how
            // writeStep loads them.
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (echoRead + 2 * i), _mm_castps_si128 (e));
        };
        auto readPre = [&] (int i) noexcept {
            // The pre-delay has no valid-history counter, so its reads are not masked; its line is
            // wiped in reset.
            pre += (preDelayTarget - pre) * cPre;
            const int tP = (int) pre;
            const float fracP = pre - (float) tP;
            float newerP, olderP;
            if (fast)
            {
                newerP = fromP[i - tP];
                olderP = fromP[i - tP - 1];
            }
            else
            {
                int iP = posP - tP;
                iP = iP < 0 ? iP + sizeP : iP;
                const int jP = iP == 0 ? sizeP : iP;
                newerP = bufP[iP];
                olderP = bufP[jP - 1];
            }
            diffuse[i] = newerP + (olderP - newerP) * fracP;
        };

        auto readStep = [&] (int i, auto echoTag, auto preTag) noexcept {
            if (decltype (echoTag)::value)
                readEcho (i);
            if (decltype (preTag)::value)
                readPre (i);
        };
        // DelayLine::readMasked's expression at a fixed delay, for samples 0 ... n - 1.
        auto readEchoFixed = [&] () noexcept {
            const __m128i t = _mm_cvttpd_epi32 (d);
            const int tL = _mm_cvtsi128_si32 (t);
            const int tR = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (t, 1));
            const __m128d frac = _mm_sub_pd (d, _mm_cvtepi32_pd (t));
            const __m128d fracL = _mm_unpacklo_pd (frac, frac), fracR = _mm_unpackhi_pd (frac, frac);
            // With a fixed delay the samples lie in one run: q[i] is the newer sample for i and
            // q[i - 1] the older. At a whole delay of 100, sample 0 uses from[-100] and
            // from[-101].
            const float* const qL = fromL - tL;
            const float* const qR = fromR - tR;
            auto four = [] (const float* q, __m128d weight) noexcept {
                const __m128 newer = _mm_loadu_ps (q);
                const __m128 step = _mm_sub_ps (_mm_loadu_ps (q - 1), newer);
                // The weight is in double, which fits two lanes, so each group of four is
                // interpolated in two halves and joined again.
                const __m128 lo = _mm_cvtpd_ps (_mm_add_pd (_mm_cvtps_pd (newer), _mm_mul_pd (_mm_cvtps_pd (step), weight)));
                const __m128 hi = _mm_cvtpd_ps (_mm_add_pd (_mm_cvtps_pd (_mm_movehl_ps (newer, newer)),
                                                            _mm_mul_pd (_mm_cvtps_pd (_mm_movehl_ps (step, step)), weight)));
                return _mm_movelh_ps (lo, hi);
            };
            int i = 0;
            for (; i + 4 <= n; i += 4)
            {
                const __m128 eL = four (qL + i, fracL), eR = four (qR + i, fracR);
                _mm_store_ps (echoRead + 2 * i, _mm_unpacklo_ps (eL, eR));
                _mm_store_ps (echoRead + 2 * i + 4, _mm_unpackhi_ps (eL, eR));
            }
            for (; i < n; ++i)
            {
                const __m128 newer = _mm_unpacklo_ps (_mm_load_ss (qL + i), _mm_load_ss (qR + i));
                const __m128 older = _mm_unpacklo_ps (_mm_load_ss (qL + i - 1), _mm_load_ss (qR + i - 1));
                const __m128 e = _mm_cvtpd_ps (_mm_add_pd (_mm_cvtps_pd (newer), _mm_mul_pd (_mm_cvtps_pd (_mm_sub_ps (older, newer)), frac)));
                _mm_storel_epi64 (reinterpret_cast<__m128i*> (echoRead + 2 * i), _mm_castps_si128 (e));
            }
        };
        // DelayLine::read (float)'s expression at a fixed delay.
        auto readPreFixed = [&] () noexcept {
            const int tP = (int) pre;
            const float fracP = pre - (float) tP;
            const float* const q = fromP - tP;
            int i = 0;
            const __m128 weight = _mm_set1_ps (fracP);
            for (; i + 4 <= n; i += 4)
            {
                const __m128 newer = _mm_loadu_ps (q + i);
                _mm_store_ps (diffuse + i, _mm_add_ps (newer, _mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (q + i - 1), newer), weight)));
            }
            for (; i < n; ++i)
                diffuse[i] = q[i] + (q[i - 1] - q[i]) * fracP;
        };

        auto writeStep = [&] (int i) noexcept {
            const __m128 in = _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
            const __m128 e = _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (echoRead + 2 * i)));
            // f is the low-passed echo used for feedback, and h follows the lows of the input.
            // Taking away 0.86 of h thins the bass sent to the echo: a constant input of 1 settles
            // at 0.14.
            f = _mm_add_ps (f, _mm_mul_ps (_mm_sub_ps (e, f), fbCoef));
            h = _mm_add_ps (h, _mm_mul_ps (_mm_sub_ps (in, h), hpCoef));
            // Swaps the sides, so that the left line is fed from the right echo and the other way
            // round, and repeats bounce between the channels.
            const __m128 crossed = _mm_shuffle_ps (f, f, _MM_SHUFFLE (3, 2, 0, 1));
            // The factors turn percent-like values into gains: an echo of 100 sends 0.9 of the
            // filtered input, and a feedback of 40 returns 0.4 of the filtered echo.
            const __m128 send = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (_mm_sub_ps (in, _mm_mul_ps (c086, h)), echoLevel), c0009),
                                            _mm_mul_ps (_mm_mul_ps (crossed, feedbackLevel), c001));
            const __m128 sendR = _mm_shuffle_ps (send, send, _MM_SHUFFLE (1, 1, 1, 1));
            if (fast)
            {
                _mm_store_ss (toL + i, send);
                _mm_store_ss (toR + i, sendR);
            }
            else
            {
                _mm_store_ss (bufL + posL, send);
                _mm_store_ss (bufR + posR, sendR);
                posL = posL + 1 == sizeL ? 0 : posL + 1;
                posR = posR + 1 == sizeR ? 0 : posR + 1;
                // The comparison gives -1 where the line is not yet fully valid, so subtracting it
                // adds one for the sample just written and stops at the size. The fast variants
                // need no count, as they run only when both lines are full of valid history.
                clean = _mm_sub_epi32 (clean, _mm_cmpgt_epi32 (sizes, clean));
            }

            // The input was loaded at the top of the step, before left[i] and right[i] are
            // overwritten below. The reverb is fed from this sum, so echoes reach it as well as
            // the dry sound.
            const __m128 sum = _mm_add_ps (in, _mm_mul_ps (c075, e));
            const float sL = _mm_cvtss_f32 (sum);
            const float sR = _mm_cvtss_f32 (_mm_shuffle_ps (sum, sum, _MM_SHUFFLE (1, 1, 1, 1)));
            const float mono = (sL + sR) * 0.5f;
            hm += (mono - hm) * cHp;
            const float sendP = (mono - 0.93f * hm) * space * 0.011f;
            if (fast)
            {
                toP[i] = sendP;
            }
            else
            {
                bufP[posP] = sendP;
                posP = posP + 1 == sizeP ? 0 : posP + 1;
            }

            left[i] = sL;
            right[i] = sR;
        };

        const std::true_type on {};
        const std::false_type off {};
        if (split)
        {
            // A glide at a fixed point (one more step changes nothing) stays there: its
            // delay, and so where and how every read of the block interpolates, is fixed,
            // and the reads run four samples at a time.
            const bool echoFixed = _mm_movemask_pd (_mm_cmpeq_pd (_mm_add_pd (d, _mm_mul_pd (_mm_sub_pd (target, d), glideBoth)), d)) == 3;
            // The glide can come to rest short of its target. Near 960 samples, floats are about
            // 0.00006 apart, so at 48000 Hz a step of 0.000245 times the remaining distance rounds
            // away once about 0.12 samples are left. Testing for equality with the target would
            // miss this.
            const bool preFixed = pre + (preDelayTarget - pre) * cPre == pre;
            if (echoFixed)
                readEchoFixed();
            if (preFixed)
                readPreFixed();
            if (! echoFixed && ! preFixed)
                for (int i = 0; i < n; ++i)
                    readStep (i, on, on);
            else if (! echoFixed)
                for (int i = 0; i < n; ++i)
                    readStep (i, on, off);
            else if (! preFixed)
                for (int i = 0; i < n; ++i)
                    readStep (i, off, on);
            for (int i = 0; i < n; ++i)
                writeStep (i);
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                // Reading and writing must alternate here, because a short delay may read a sample
                // written earlier in the same block.
                readStep (i, on, on);
                writeStep (i);
            }
        }
        dL = _mm_cvtsd_f64 (d);
        dR = _mm_cvtsd_f64 (_mm_unpackhi_pd (d, d));
        fl = _mm_cvtss_f32 (f);
        fr = _mm_cvtss_f32 (_mm_shuffle_ps (f, f, _MM_SHUFFLE (1, 1, 1, 1)));
        hl = _mm_cvtss_f32 (h);
        hr = _mm_cvtss_f32 (_mm_shuffle_ps (h, h, _MM_SHUFFLE (1, 1, 1, 1)));
        cl = _mm_cvtsi128_si32 (clean);
        cr = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (clean, 1));
    };
    // Once both lines hold no stale history, no read can reach any. With every delay longer
    // than the block, no read sees a write of the block.
    if (cl >= sizeL && cr >= sizeR && wrapL >= 0 && wrapR >= 0 && wrapP >= 0)
    {
        // The margin in tMin means that real delays are above n, so even the last sample of the
        // block reads history from before it.
        if (tMinL >= n && tMinR >= n && tMinP >= n)
            run (std::true_type {}, std::true_type {});
        else
            run (std::true_type {}, std::false_type {});
    }
    else
    {
        // Handles blocks in which a ring wraps or an echo line still holds stale history, testing
        // both for each sample.
        run (std::false_type {}, std::false_type {});
    }
#else
    auto run = [&] (auto maskedTag) noexcept {
        constexpr bool masked = decltype (maskedTag)::value;
        for (int i = 0; i < n; ++i)
        {
            const float L = left[i];
            const float R = right[i];

            dL += (targetLeft - dL) * glide;
            dR += (targetRight - dR) * glide;
            pre += (preDelayTarget - pre) * cPre;

            const int tL = (int) dL;
            int iL = posL - tL;
            iL = iL < 0 ? iL + sizeL : iL;
            const int jL = iL == 0 ? sizeL : iL;
            const int tR = (int) dR;
            int iR = posR - tR;
            iR = iR < 0 ? iR + sizeR : iR;
            const int jR = iR == 0 ? sizeR : iR;
            // These reads come before the write at posL and posR below, as in the SSE2 branch, so
            // a slot's old content is still there when a long delay needs it.
            float newerL = bufL[iL], olderL = bufL[jL - 1], newerR = bufR[iR], olderR = bufR[jR - 1];
            if (masked)
            {
                newerL = tL <= cl ? newerL : 0.0f;
                olderL = tL < cl ? olderL : 0.0f;
                newerR = tR <= cr ? newerR : 0.0f;
                olderR = tR < cr ? olderR : 0.0f;
            }
            const float eL = (float) (newerL + (olderL - newerL) * (dL - (double) tL));
            const float eR = (float) (newerR + (olderR - newerR) * (dR - (double) tR));

            fl += (eL - fl) * cFb;
            fr += (eR - fr) * cFb;
            hl += (L - hl) * cHp;
            hr += (R - hr) * cHp;
            // The left line takes the feedback from fr and the right one from fl, which makes the
            // repeats change sides. Both filters have already taken in this sample's echo.
            bufL[posL] = (L - 0.86f * hl) * echo * 0.009f + fr * feedback * 0.01f;
            bufR[posR] = (R - 0.86f * hr) * echo * 0.009f + fl * feedback * 0.01f;
            posL = posL + 1 == sizeL ? 0 : posL + 1;
            posR = posR + 1 == sizeR ? 0 : posR + 1;
            if (masked)
            {
                cl += cl < sizeL ? 1 : 0;
                cr += cr < sizeR ? 1 : 0;
            }

            const float sL = L + 0.75f * eL;
            const float sR = R + 0.75f * eR;

            const int tP = (int) pre;
            int iP = posP - tP;
            iP = iP < 0 ? iP + sizeP : iP;
            const int jP = iP == 0 ? sizeP : iP;
            // Read before bufP[posP] is written, so the reverb input made from this sample is
            // heard only after the pre-delay.
            diffuse[i] = bufP[iP] + (bufP[jP - 1] - bufP[iP]) * (pre - (float) tP);
            const float mono = (sL + sR) * 0.5f;
            hm += (mono - hm) * cHp;
            bufP[posP] = (mono - 0.93f * hm) * space * 0.011f;
            posP = posP + 1 == sizeP ? 0 : posP + 1;

            left[i] = sL;
            right[i] = sR;
        }
    };
    // Once both lines hold no stale history, no read can reach any.
    if (cl >= sizeL && cr >= sizeR)
        run (std::false_type {});
    else
        run (std::true_type {});
#endif

    // Only the local positions have moved so far, or none in the fast variants, so each line is
    // advanced by n exactly once here.
    echoLeft.advance (n);
    echoRight.advance (n);
    preDelay.advance (n);
    delayLeft = dL;
    delayRight = dR;
    preDelayCurrent = pre;
    fbL = fl;
    fbR = fr;
    hpL = hl;
    hpR = hr;
    hpM = hm;
    cleanLeft = cl;
    cleanRight = cr;
}

void EchoSpace::diffuseBlock (const float* diffuse, int n) noexcept
{
    // The two diffusers. A diffuser reads the sample written a whole line ago; with both lines at
    // least a block long, no read in the block sees a write from it, so they run as a pass.
    if (diffuserA.getSize() >= n && diffuserB.getSize() >= n)
    {
        diffusePass (diffuserA, diffuserB, diffuse, netIn, n);
    }
    else
    {
        // Reached when a diffuser is shorter than the block. At 8000 Hz the first has only 43
        // samples, so a block of 64 would read its own writes, and each sample has to go through
        // both stages in turn.
        for (int i = 0; i < n; ++i)
        {
            float x = diffuse[i];
            {
                const float v = diffuserA.oldest() - 0.56f * x;
                diffuserA.write (x + 0.56f * v);
                x = v;
            }
            {
                const float v = diffuserB.oldest() - 0.56f * x;
                diffuserB.write (x + 0.56f * v);
                x = v;
            }
            netIn[i] = x * 0.35f;
        }
    }
}

void EchoSpace::networkDelays (float* lineDelay, float tidePhase) const noexcept
{
    const float sr = sampleRate;
#if ECHO_SSE2
    const __m128 c0173 = _mm_set1_ps (0.173f), tide = _mm_set1_ps (tidePhase);
    // Each line's phase is 0.173 ahead of the one before, so the lines do not stretch and shrink
    // together.
    const __m128 xLo = _mm_add_ps (_mm_mul_ps (_mm_setr_ps (0.0f, 1.0f, 2.0f, 3.0f), c0173), tide);
    const __m128 xHi = _mm_add_ps (_mm_mul_ps (_mm_setr_ps (4.0f, 5.0f, 6.0f, 7.0f), c0173), tide);
    // From 2^23 on, floats hold no fraction. Larger phases in either direction, and NaN, which
    // fails each comparison, go to the scalar loop below instead.
    const __m128 above = _mm_set1_ps (8388608.0f), below = _mm_set1_ps (-8388608.0f);
    const __m128 inRange = _mm_and_ps (_mm_and_ps (_mm_cmplt_ps (xLo, above), _mm_cmpgt_ps (xLo, below)),
                                       _mm_and_ps (_mm_cmplt_ps (xHi, above), _mm_cmpgt_ps (xHi, below)));
    if (_mm_movemask_ps (inRange) == 15)
    {
        const __m128 one = _mm_set1_ps (1.0f), rate = _mm_set1_ps (sr), c000022 = _mm_set1_ps (0.00022f);
        auto delays = [&] (__m128 x, const float* length) noexcept {
            // Adding 1 keeps the modulation from going below zero for a sine within -1 to 1, so a
            // line gets longer than lineLength but not shorter. At 48000 Hz the range is 0 to
            // about 21 samples.
            return _mm_add_ps (_mm_loadu_ps (length), _mm_mul_ps (_mm_mul_ps (_mm_add_ps (sineLfo4InRange (sine, x), one), rate), c000022));
        };
        _mm_storeu_ps (lineDelay, delays (xLo, lineLength));
        _mm_storeu_ps (lineDelay + 4, delays (xHi, lineLength + 4));
        return;
    }
#endif
    for (int k = 0; k < numLines; ++k)
        lineDelay[k] = lineLength[k] + (sineLfo (sine, (float) k * 0.173f + tidePhase) + 1.0f) * sr * 0.00022f;
}

// Every line is longer than a sub-block, so reading the whole block before writing it back
// equals running the network sample by sample.
void EchoSpace::networkBlock (float* left, float* right, int n, const float* lineDelay, float width, float outGain) noexcept
{
#if ECHO_SSE2
    // Four samples a turn: first the reads and the eight damping filters, side by side on the
    // samples turned into columns; then the output, the Hadamard feedback and the gains on the
    // lines as rows, and the writes.
    {
        // DelayLine::readBlock's samples where they lie in the ring, or copied in order where they
        // wrap (the last group's spare lanes read too, values never used); the writes go in
        // place, or through netOut where they wrap.
        const int span = (n + 3) & ~3;
        const float* from[numLines];
        float* to[numLines];
        float copies[numLines][maxBlock + 1];
        __m128 fraction[numLines], gains[numLines];
        alignas (16) int whole[numLines];
        alignas (16) float part[numLines];
        for (int k = 0; k < numLines; k += 4)
        {
            const __m128 delay = _mm_loadu_ps (lineDelay + k);
            const __m128i t = _mm_cvttps_epi32 (delay);
            _mm_store_si128 (reinterpret_cast<__m128i*> (whole + k), t);
            _mm_store_ps (part + k, _mm_sub_ps (delay, _mm_cvtepi32_ps (t)));
        }
        for (int k = 0; k < numLines; ++k)
        {
            DelayLine& line = network[k];
            const int t = whole[k];
            fraction[k] = _mm_set1_ps (part[k]);
            gains[k] = _mm_set1_ps (lineGain[k]);
            float* const b = line.data();
            const int size = line.getSize(), pos = line.getWritePosition();
            int i0 = pos - t;
            i0 = i0 < 0 ? i0 + size : i0;
            // Index i0 - 1 is read as the older neighbour, so i0 has to be at least 1. With size
            // 1821, pos 1780 and a whole delay of 1790, i0 is 1811, and a span of 64 would pass
            // the end, so the samples are copied; with pos at 100, i0 is 131 and they are read in
            // place.
            if (i0 >= 1 && i0 + span <= size)
            {
                from[k] = b + i0;
            }
            else
            {
                float* const c = copies[k];
                // The copy begins one sample before i0, so that from[k][-1] exists here as it does
                // in the ring.
                int j = i0 == 0 ? size - 1 : i0 - 1;
                for (int m = 0; m <= n; ++m)
                {
                    c[m] = b[j];
                    j = j + 1 == size ? 0 : j + 1;
                }
                for (int m = n + 1; m <= span; ++m)
                    c[m] = 0.0f;
                from[k] = c + 1;
            }
            // netOut[k] also holds the filtered samples of the line. Sharing it works because the
            // output pass loads a group from all eight lines before it writes that group back.
            to[k] = pos + n <= size ? b + pos : netOut[k];
        }

        // The damping filters in a pass of their own: their chain of latency then overlaps from
        // group to group, as it could not behind the rest of the work.
        {
            const __m128 coef = _mm_set1_ps (dampCoef);
            __m128 sLo = _mm_loadu_ps (dampState), sHi = _mm_loadu_ps (dampState + 4);
            for (int i = 0; i < n; i += 4)
            {
                const int count = n - i;
                auto read = [&] (int k) noexcept {
                    const float* const q = from[k] + i;
                    const __m128 newer = _mm_loadu_ps (q);
                    return _mm_add_ps (newer, _mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (q - 1), newer), fraction[k]));
                };
                __m128 y0 = read (0), y1 = read (1), y2 = read (2), y3 = read (3);
                __m128 y4 = read (4), y5 = read (5), y6 = read (6), y7 = read (7);
                // Turns four samples of each line into one vector per sample across the lines.
                // Each filter step needs the state left by the previous sample, so the lines can
                // run side by side but the samples cannot.
                _MM_TRANSPOSE4_PS (y0, y1, y2, y3);
                _MM_TRANSPOSE4_PS (y4, y5, y6, y7);
                y0 = sLo = _mm_add_ps (sLo, _mm_mul_ps (_mm_sub_ps (y0, sLo), coef));
                y4 = sHi = _mm_add_ps (sHi, _mm_mul_ps (_mm_sub_ps (y4, sHi), coef));
                // The spare lanes of a short last group must not touch the filter state. With n =
                // 6 the second group has a count of 2, so only its first two samples are filtered.
                if (count > 1)
                {
                    y1 = sLo = _mm_add_ps (sLo, _mm_mul_ps (_mm_sub_ps (y1, sLo), coef));
                    y5 = sHi = _mm_add_ps (sHi, _mm_mul_ps (_mm_sub_ps (y5, sHi), coef));
                }
                if (count > 2)
                {
                    y2 = sLo = _mm_add_ps (sLo, _mm_mul_ps (_mm_sub_ps (y2, sLo), coef));
                    y6 = sHi = _mm_add_ps (sHi, _mm_mul_ps (_mm_sub_ps (y6, sHi), coef));
                }
                if (count > 3)
                {
                    y3 = sLo = _mm_add_ps (sLo, _mm_mul_ps (_mm_sub_ps (y3, sLo), coef));
                    y7 = sHi = _mm_add_ps (sHi, _mm_mul_ps (_mm_sub_ps (y7, sHi), coef));
                }
                _MM_TRANSPOSE4_PS (y0, y1, y2, y3);
                _MM_TRANSPOSE4_PS (y4, y5, y6, y7);
                _mm_store_ps (netOut[0] + i, y0);
                _mm_store_ps (netOut[1] + i, y1);
                _mm_store_ps (netOut[2] + i, y2);
                _mm_store_ps (netOut[3] + i, y3);
                _mm_store_ps (netOut[4] + i, y4);
                _mm_store_ps (netOut[5] + i, y5);
                _mm_store_ps (netOut[6] + i, y6);
                _mm_store_ps (netOut[7] + i, y7);
            }
            _mm_storeu_ps (dampState, sLo);
            _mm_storeu_ps (dampState + 4, sHi);
        }

        const __m128 c054 = _mm_set1_ps (0.54f), half = _mm_set1_ps (0.5f), w = _mm_set1_ps (width), c0005 = _mm_set1_ps (0.005f);
        const __m128 gain = _mm_set1_ps (outGain), scale = _mm_set1_ps (0.35355338f);
        for (int i = 0; i < n; i += 4)
        {
            const int count = n - i;
            __m128 y0 = _mm_load_ps (netOut[0] + i), y1 = _mm_load_ps (netOut[1] + i);
            __m128 y2 = _mm_load_ps (netOut[2] + i), y3 = _mm_load_ps (netOut[3] + i);
            __m128 y4 = _mm_load_ps (netOut[4] + i), y5 = _mm_load_ps (netOut[5] + i);
            __m128 y6 = _mm_load_ps (netOut[6] + i), y7 = _mm_load_ps (netOut[7] + i);

            // Width, gain and limiter; a last group short of four goes through a copy.
            alignas (16) float tailL[4], tailR[4];
            float* const outL = count >= 4 ? left + i : tailL;
            float* const outR = count >= 4 ? right + i : tailR;
            if (count < 4)
                for (int k = 0; k < 4; ++k)
                {
                    tailL[k] = k < count ? left[i + k] : 0.0f;
                    tailR[k] = k < count ? right[i + k] : 0.0f;
                }
            // Each line feeds one side only, and one of each four is subtracted. This has to
            // happen before the butterflies, which overwrite y0 to y7 with the feedback mix.
            const __m128 wetL = _mm_add_ps (_mm_loadu_ps (outL), _mm_mul_ps (c054, _mm_add_ps (_mm_sub_ps (_mm_add_ps (y0, y2), y3), y7)));
            const __m128 wetR = _mm_add_ps (_mm_loadu_ps (outR), _mm_mul_ps (c054, _mm_add_ps (_mm_sub_ps (_mm_add_ps (y1, y4), y5), y6)));
            const __m128 mid = _mm_mul_ps (_mm_add_ps (wetL, wetR), half);
            // A width of 100 makes side half the difference, which gives back wetL and wetR
            // unchanged. 0 gives mono, and values above 100 widen the image.
            const __m128 side = _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (wetL, wetR), w), c0005);
            _mm_storeu_ps (outL, softLimit4 (_mm_mul_ps (_mm_add_ps (mid, side), gain)));
            _mm_storeu_ps (outR, softLimit4 (_mm_mul_ps (_mm_sub_ps (mid, side), gain)));
            if (count < 4)
                for (int k = 0; k < count; ++k)
                {
                    left[i + k] = tailL[k];
                    right[i + k] = tailR[k];
                }

            // Feedback: unnormalised order-8 Hadamard transform (spans 1, 2, 4), scaled by 1 / sqrt 8.
            auto butterfly = [] (__m128& a, __m128& b) noexcept {
                const __m128 va = a;
                a = _mm_add_ps (va, b);
                b = _mm_sub_ps (va, b);
            };
            butterfly (y0, y1);
            butterfly (y2, y3);
            butterfly (y4, y5);
            butterfly (y6, y7);
            butterfly (y0, y2);
            butterfly (y1, y3);
            butterfly (y4, y6);
            butterfly (y5, y7);
            butterfly (y0, y4);
            butterfly (y1, y5);
            butterfly (y2, y6);
            butterfly (y3, y7);

            const __m128 in = _mm_load_ps (netIn + i);
            auto write = [&] (int k, __m128 y) noexcept {
                // With the scale the transform keeps the total energy: a lone 1 becomes eight
                // values of about 0.354, whose squares add up to 1. The decay is thus set by the
                // line gains and the damping filters.
                y = _mm_mul_ps (_mm_mul_ps (y, scale), gains[k]);
                // The input enters the odd lines with its sign turned.
                y = (k & 1) == 0 ? _mm_add_ps (y, in) : _mm_sub_ps (y, in);
                if (count >= 4)
                {
                    _mm_storeu_ps (to[k] + i, y);
                    return;
                }
                // Only count samples may be written. In the ring, the slots after them still hold
                // the oldest history, which a full store of four would destroy.
                alignas (16) float last[4];
                _mm_store_ps (last, y);
                for (int m = 0; m < count; ++m)
                    to[k][i + m] = last[m];
            };
            write (0, y0);
            write (1, y1);
            write (2, y2);
            write (3, y3);
            write (4, y4);
            write (5, y5);
            write (6, y6);
            write (7, y7);
        }

        for (int k = 0; k < numLines; ++k)
        {
            // Samples held in netOut still have to be put into the ring across its end, while
            // those written in place need only the position moved.
            if (to[k] == netOut[k])
                network[k].writeBlock (netOut[k], n);
            else
                network[k].advance (n);
        }
    }
#else
    // All lines are read before writeBlock is called at the end, and netOut then carries the
    // samples through filtering, output and feedback in turn.
    for (int k = 0; k < numLines; ++k)
        network[k].readBlock (lineDelay[k], netOut[k], n);
    {
        float s[numLines];
        for (int k = 0; k < numLines; ++k)
            s[k] = dampState[k];
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < numLines; ++k)
            {
                s[k] += (netOut[k][i] - s[k]) * dampCoef;
                netOut[k][i] = s[k];
            }
        for (int k = 0; k < numLines; ++k)
            dampState[k] = s[k];
    }
    for (int i = 0; i < n; ++i)
    {
        const float* y[numLines];
        for (int k = 0; k < numLines; ++k)
            y[k] = netOut[k];
        // Taken from netOut before the transform below replaces its contents with the feedback
        // mix.
        const float wetL = left[i] + 0.54f * (y[0][i] + y[2][i] - y[3][i] + y[7][i]);
        const float wetR = right[i] + 0.54f * (y[1][i] + y[4][i] - y[5][i] + y[6][i]);
        const float mid = (wetL + wetR) * 0.5f;
        const float side = (wetL - wetR) * width * 0.005f;
        left[i] = softLimit ((mid + side) * outGain);
        right[i] = softLimit ((mid - side) * outGain);
    }
    // Feedback: unnormalised order-8 Hadamard transform (spans 1, 2, 4), scaled by 1 / sqrt 8.
    for (int span = 1; span < numLines; span <<= 1)
        for (int g = 0; g < numLines; g += 2 * span)
            for (int j = g; j < g + span; ++j)
                for (int i = 0; i < n; ++i)
                {
                    const float va = netOut[j][i];
                    const float vb = netOut[j + span][i];
                    netOut[j][i] = va + vb;
                    netOut[j + span][i] = va - vb;
                }
    for (int k = 0; k < numLines; ++k)
    {
        const float g = lineGain[k];
        for (int i = 0; i < n; ++i)
        {
            const float y = netOut[k][i] * 0.35355338f * g;
            netOut[k][i] = (k & 1) == 0 ? y + netIn[i] : y - netIn[i];
        }
    }
    for (int k = 0; k < numLines; ++k)
        network[k].writeBlock (netOut[k], n);
#endif
}
