// Analysis functions on double arrays.
#include "platform/analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

#if defined(__x86_64__) || defined(__i386__)
namespace {
__attribute__((target("avx"))) void zeroUpper() { _mm256_zeroupper(); }
}  // namespace

void clearUpperVectorState() {
    static const bool avx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    if (avx) zeroUpper();
}
#else
void clearUpperVectorState() {}
#endif

namespace {

// One section of the cascade, normalised so that a0 = 1 (a first-order section has b2 = a2 = 0).
struct Section {
    double b0, b1, b2, a1, a2;
};

constexpr int kMaxSections = kMaxFilterOrder / 2 + 1;

struct Cascade {
    Section sections[kMaxSections];
    int count = 0;
};

// Low-pass sections of the analog Butterworth prototype mapped by the bilinear transform. k is the
// pre-warped cut-off tan(pi fc / fs), so that the digital response is -3 dB exactly at fc.
// A conjugate pole pair gives s^2 + 2 sin(theta) s + 1, theta = (2i - 1) pi / (2 order); substituting
// s = (1 - z^-1) / (k (1 + z^-1)) and multiplying through by k^2 (1 + z^-1)^2 gives the section below.
Cascade butterworth(double k, int order) {
    Cascade c;
    const double k2 = k * k;
    for (int i = 1; i <= order / 2; ++i) {
        const double damping = 2 * std::sin((2 * i - 1) * std::numbers::pi / (2 * order));
        const double a0 = 1 + damping * k + k2;
        const double b0 = k2 / a0;
        c.sections[c.count++] = {b0, 2 * b0, b0, 2 * (k2 - 1) / a0, (1 - damping * k + k2) / a0};
    }
    if (order % 2 == 1) {
        // The real pole s + 1.
        const double b0 = k / (1 + k);
        c.sections[c.count++] = {b0, b0, 0, (k - 1) / (k + 1), 0};
    }
    return c;
}

bool validLowPass(int n, double fs, double fc, int order) {
    // Written so that NaN arguments are refused as well.
    return n >= 1 && fs > 0 && fc > 0 && fc < fs / 2 && order >= 1 && order <= kMaxFilterOrder;
}

// Transposed direct form II, in place, from a zero state.
void runSection(const Section& s, double* y, int n) {
    double z1 = 0, z2 = 0;
    for (int i = 0; i < n; ++i) {
        const double in = y[i];
        const double out = s.b0 * in + z1;
        z1 = s.b1 * in - s.a1 * out + z2;
        z2 = s.b2 * in - s.a2 * out;
        y[i] = out;
    }
}

// L signals of S sections each, in place and in one pass: every sample goes through a signal's whole
// cascade, and the signals step side by side. Each section still computes exactly what runSection
// computes, but the recursions of different sections and signals no longer wait for one another.
template <int L, int S>
void runCascades(double* const* y, const Cascade* const* cascades, int n) {
    Section c[L][S];
    double z1[L][S] = {}, z2[L][S] = {};
    double* out[L];
    for (int l = 0; l < L; ++l) {
        out[l] = y[l];
        for (int s = 0; s < S; ++s) c[l][s] = cascades[l]->sections[s];
    }
    for (int i = 0; i < n; ++i) {
        for (int l = 0; l < L; ++l) {
            double v = out[l][i];
            for (int s = 0; s < S; ++s) {
                const double o = c[l][s].b0 * v + z1[l][s];
                z1[l][s] = c[l][s].b1 * v - c[l][s].a1 * o + z2[l][s];
                z2[l][s] = c[l][s].b2 * v - c[l][s].a2 * o;
                v = o;
            }
            out[l][i] = v;
        }
    }
}

constexpr int kMaxFusedSections = 4;  // orders up to 8 run in one pass

#if defined(__SSE2__)
// The same for 2P signals, two to a vector register: each lane still computes exactly what
// runCascades computes for its signal.
template <int P, int S>
void runPairs(double* const* y, const Cascade* const* cascades, int n) {
    __m128d b0[P][S], b1[P][S], b2[P][S], a1[P][S], a2[P][S], z1[P][S], z2[P][S];
    for (int p = 0; p < P; ++p)
        for (int s = 0; s < S; ++s) {
            const Section& l = cascades[2 * p]->sections[s];
            const Section& h = cascades[2 * p + 1]->sections[s];
            b0[p][s] = _mm_set_pd(h.b0, l.b0);
            b1[p][s] = _mm_set_pd(h.b1, l.b1);
            b2[p][s] = _mm_set_pd(h.b2, l.b2);
            a1[p][s] = _mm_set_pd(h.a1, l.a1);
            a2[p][s] = _mm_set_pd(h.a2, l.a2);
            z1[p][s] = z2[p][s] = _mm_setzero_pd();
        }
    for (int i = 0; i < n; ++i)
        for (int p = 0; p < P; ++p) {
            __m128d v = _mm_set_pd(y[2 * p + 1][i], y[2 * p][i]);
            for (int s = 0; s < S; ++s) {
                const __m128d o = _mm_add_pd(_mm_mul_pd(b0[p][s], v), z1[p][s]);
                z1[p][s] = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(b1[p][s], v), _mm_mul_pd(a1[p][s], o)), z2[p][s]);
                z2[p][s] = _mm_sub_pd(_mm_mul_pd(b2[p][s], v), _mm_mul_pd(a2[p][s], o));
                v = o;
            }
            _mm_storel_pd(y[2 * p] + i, v);
            _mm_storeh_pd(y[2 * p + 1] + i, v);
        }
}
constexpr int kLanesPerRun = 2;
#else
constexpr int kLanesPerRun = 1;
#endif

// R runs of kLanesPerRun signals each.
template <int R, int S>
void runLanes(double* const* y, const Cascade* const* cascades, int n) {
#if defined(__SSE2__)
    runPairs<R, S>(y, cascades, n);
#else
    runCascades<R, S>(y, cascades, n);
#endif
}

// Up to four runs side by side.
constexpr int kMaxLanes = 4 * kLanesPerRun;

using CascadeRunner = void (*)(double* const*, const Cascade* const*, int);

template <int S, int... R>
constexpr std::array<CascadeRunner, 4> runnersOf(std::integer_sequence<int, R...>) {
    return {&runLanes<R + 1, S>...};
}
template <int... S>
constexpr std::array<std::array<CascadeRunner, 4>, kMaxFusedSections> runnerTable(
    std::integer_sequence<int, S...>) {
    return {runnersOf<S + 1>(std::make_integer_sequence<int, 4>{})...};
}
constexpr auto kRunners = runnerTable(std::make_integer_sequence<int, kMaxFusedSections>{});

// Filters `lanes` signals of the same length and the same number of sections.
void runGroup(double* const* y, const Cascade* const* cascades, int lanes, int n) {
    const int sections = cascades[0]->count;
    if (sections > kMaxFusedSections) {
        for (int l = 0; l < lanes; ++l)
            for (int s = 0; s < sections; ++s) runSection(cascades[l]->sections[s], y[l], n);
        return;
    }
    if (lanes == 1) {
        constexpr CascadeRunner single[] = {&runCascades<1, 1>, &runCascades<1, 2>, &runCascades<1, 3>,
                                            &runCascades<1, 4>};
        return single[sections - 1](y, cascades, n);
    }
    // A lane left over from the pairs runs twice: both copies read the same input and write the same
    // output.
    double* ys[kMaxLanes];
    const Cascade* cs[kMaxLanes];
    const int runs = (lanes + kLanesPerRun - 1) / kLanesPerRun;
    for (int l = 0; l < runs * kLanesPerRun; ++l) {
        ys[l] = y[std::min(l, lanes - 1)];
        cs[l] = cascades[std::min(l, lanes - 1)];
    }
    kRunners[sections - 1][runs - 1](ys, cs, n);
}

}  // namespace

int Bw_LPF(const double* x, int n, double fs, double fc, int order, double* y) {
    if (!x || !y) return -1;
    if (n > 0 && x != y) std::memmove(y, x, static_cast<std::size_t>(n) * sizeof(double));
    if (!validLowPass(n, fs, fc, order)) return -1;
    const Cascade cascade = butterworth(std::tan(std::numbers::pi * fc / fs), order);
    const Cascade* cascades[] = {&cascade};
    runGroup(&y, cascades, 1, n);
    return 0;
}

void Bw_LPFMany(LowPassJob* jobs, int count) {
    std::vector<Cascade> cascades(static_cast<std::size_t>(std::max(count, 0)));
    std::vector<bool> done(cascades.size());
    for (int i = 0; i < count; ++i) {
        LowPassJob& job = jobs[i];
        if (!job.y || !validLowPass(job.n, job.fs, job.fc, job.order)) {
            job.status = -1;
            done[i] = true;
            continue;
        }
        job.status = 0;
        cascades[i] = butterworth(std::tan(std::numbers::pi * job.fc / job.fs), job.order);
    }
    // Signals of the same length and cascade length go through together, up to kMaxLanes at a time.
    for (int i = 0; i < count; ++i) {
        if (done[i]) continue;
        double* y[kMaxLanes];
        const Cascade* group[kMaxLanes];
        int lanes = 0;
        for (int j = i; j < count && lanes < kMaxLanes; ++j) {
            if (done[j] || jobs[j].n != jobs[i].n || cascades[j].count != cascades[i].count) continue;
            y[lanes] = jobs[j].y;
            group[lanes++] = &cascades[j];
            done[j] = true;
        }
        runGroup(y, group, lanes, jobs[i].n);
    }
}

namespace {

// The largest and smallest value, NaNs left out (x[0] is not NaN).
void extremeValues(const double* x, int n, double& max, double& min) {
    double hi = x[0], lo = x[0];
    int i = 1;
#if defined(__SSE2__)
    if (n >= 9) {
        // Eight values at a time in four independent pairs; a NaN lane keeps what it had.
        __m128d h[4], l[4];
        for (int k = 0; k < 4; ++k) h[k] = l[k] = _mm_set1_pd(hi);
        for (; i + 7 < n; i += 8)
            for (int k = 0; k < 4; ++k) {
                const __m128d v = _mm_loadu_pd(x + i + 2 * k);
                h[k] = _mm_max_pd(v, h[k]);
                l[k] = _mm_min_pd(v, l[k]);
            }
        double hs[8], ls[8];
        for (int k = 0; k < 4; ++k) {
            _mm_storeu_pd(hs + 2 * k, h[k]);
            _mm_storeu_pd(ls + 2 * k, l[k]);
        }
        for (int k = 0; k < 8; ++k) {
            hi = hs[k] > hi ? hs[k] : hi;
            lo = ls[k] < lo ? ls[k] : lo;
        }
    }
#endif
    for (; i < n; ++i) {
        hi = x[i] > hi ? x[i] : hi;
        lo = x[i] < lo ? x[i] : lo;
    }
    max = hi;
    min = lo;
}

// The first index holding v, which x holds.
int firstIndexOf(const double* x, int n, double v) {
    int i = 0;
#if defined(__SSE2__)
    const __m128d target = _mm_set1_pd(v);
    for (; i + 3 < n; i += 4) {
        const __m128d a = _mm_cmpeq_pd(_mm_loadu_pd(x + i), target);
        const __m128d b = _mm_cmpeq_pd(_mm_loadu_pd(x + i + 2), target);
        if (_mm_movemask_pd(_mm_or_pd(a, b)) != 0) break;
    }
#endif
    while (!(x[i] == v)) ++i;
    return i;
}

}  // namespace

int MaxMin1D(const double* x, int n, double* max, int* imax, double* min, int* imin) {
    if (!x || n <= 0) return -1;
    // A NaN first value is never beaten; otherwise the first index of each extreme value.
    int hi = 0, lo = 0;
    if (x[0] == x[0]) {
        double top = 0, bottom = 0;
        extremeValues(x, n, top, bottom);
        hi = firstIndexOf(x, n, top);
        lo = firstIndexOf(x, n, bottom);
    }
    if (max) *max = x[hi];
    if (imax) *imax = hi;
    if (min) *min = x[lo];
    if (imin) *imin = lo;
    return 0;
}

int Median(const double* x, int n, double* median) {
    std::vector<double> scratch;
    return Median(x, n, median, scratch);
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
bool wideRegisters() {
    static const bool avx2 =
        (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"));
    return avx2;
}

// For each set of the four lanes of a wide register, the 32-bit halves that move those lanes, in
// order, to the front.
struct LanePicks {
    alignas(32) int halves[16][8] = {};
    constexpr LanePicks() {
        for (int mask = 0; mask < 16; ++mask) {
            int to = 0;
            for (int lane = 0; lane < 4; ++lane)
                if (mask & (1 << lane)) {
                    halves[mask][2 * to] = 2 * lane;
                    halves[mask][2 * to + 1] = 2 * lane + 1;
                    ++to;
                }
        }
    }
};
constexpr LanePicks kLanePicks;

// gatherBetween four values at a time, the kept ones moved together within the register (each store
// also writes up to three values past what it keeps, within what it has read). Returns how far it went.
__attribute__((target("avx2,popcnt"))) int gatherBetweenWide(const double* x, int n, double lo, double hi,
                                                             double* out, int& kept, int& below, bool& nan) {
    const __m256d low = _mm256_set1_pd(lo), high = _mm256_set1_pd(hi);
    int k = 0, under = 0, unordered = 0, i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d v = _mm256_loadu_pd(x + i);
        const int inside = _mm256_movemask_pd(
            _mm256_and_pd(_mm256_cmp_pd(v, low, _CMP_GE_OQ), _mm256_cmp_pd(v, high, _CMP_LE_OQ)));
        under += __builtin_popcount(_mm256_movemask_pd(_mm256_cmp_pd(v, low, _CMP_LT_OQ)));
        unordered |= _mm256_movemask_pd(_mm256_cmp_pd(v, v, _CMP_UNORD_Q));
        const __m256i picks = _mm256_load_si256(reinterpret_cast<const __m256i*>(kLanePicks.halves[inside]));
        _mm256_storeu_pd(out + k,
                         _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(v), picks)));
        k += __builtin_popcount(inside);
    }
    kept = k;
    below = under;
    nan = unordered != 0;
    return i;
}
#endif

// The values of x[0..n) within [lo, hi] gathered into out, and the count of those below lo; false when
// a value is NaN.
bool gatherBetween(const double* x, int n, double lo, double hi, double* out, int& kept, int& below) {
    int k = 0, under = 0, i = 0;
    bool nan = false;
#if defined(__x86_64__) && defined(__GNUC__)
    if (wideRegisters()) i = gatherBetweenWide(x, n, lo, hi, out, k, under, nan);
#endif
    for (; i < n; ++i) {
        const double v = x[i];
        under += v < lo;
        nan |= v != v;
        if (v >= lo && v <= hi) out[k++] = v;
    }
    kept = k;
    below = under;
    return !nan;
}

}  // namespace

int Median(const double* x, int n, double* median, std::vector<double>& sorted) {
    if (!x || !median || n <= 0) return -1;
    const int first = (n - 1) / 2, last = n / 2;
    // A long input is narrowed first: two values from a sample of it bracket the middle ranks, and the
    // selection runs over the values between them only, which gives the same order statistics.
    constexpr int kNarrowFrom = 4096, kSample = 512, kMargin = 40;
    if (n >= kNarrowFrom) {
        double sample[kSample];
        bool nan = false;
        for (int i = 0; i < kSample; ++i) {
            sample[i] = x[static_cast<long long>(i) * n / kSample];
            nan |= sample[i] != sample[i];
        }
        if (!nan) {
            const int low =
                std::max(0, static_cast<int>(static_cast<long long>(first) * kSample / n) - kMargin);
            const int high =
                std::min(kSample - 1, static_cast<int>(static_cast<long long>(last) * kSample / n) + kMargin);
            // The second selection leaves the first's value in place.
            std::nth_element(sample, sample + low, sample + kSample);
            std::nth_element(sample + low + 1, sample + high, sample + kSample);
            sorted.resize(static_cast<std::size_t>(n));
            int kept = 0, below = 0;
            if (gatherBetween(x, n, sample[low], sample[high], sorted.data(), kept, below) &&
                below <= first && last < below + kept) {
                double* v = sorted.data();
                double* middle = v + (last - below);
                std::nth_element(v, middle, v + kept);
                *median = first == last ? *middle : (*std::max_element(v, middle) + *middle) / 2;
                return 0;
            }
        }
    }
    sorted.assign(x, x + n);
    const auto middle = sorted.begin() + n / 2;
    std::nth_element(sorted.begin(), middle, sorted.end());
    *median = n % 2 == 1 ? *middle : (*std::max_element(sorted.begin(), middle) + *middle) / 2;
    return 0;
}

int Histogram(const double* x, int n, double base, double top, int intervals, int* counts, double* centres) {
    if (n < 0 || (n > 0 && !x) || !counts || !centres || intervals < 1 || !(top > base)) return -1;
    const double u = (top - base) / intervals;
    for (int i = 0; i < intervals; ++i) {
        counts[i] = 0;
        centres[i] = base + (i + 0.5) * u;
    }
    for (int i = 0; i < n; ++i) {
        if (!(x[i] >= base && x[i] <= top)) continue;
        // Rounding can put a value just below top past the last bin: it belongs there anyway.
        const int bin = std::min(static_cast<int>((x[i] - base) / u), intervals - 1);
        ++counts[bin];
    }
    return 0;
}

int Difference(const double* x, int n, double dt, double init, double final, double* y) {
    if (!x || !y || n < 1 || dt == 0 || !std::isfinite(dt)) return -1;
    // Reads ahead before writing, so x and y may be the same array.
    double previous = init;
    for (int i = 0; i < n; ++i) {
        const double current = x[i];
        const double next = i + 1 < n ? x[i + 1] : final;
        y[i] = (next - previous) / (2 * dt);
        previous = current;
    }
    return 0;
}

int Copy1D(const double* x, int n, double* y) {
    if (n < 0 || (n > 0 && (!x || !y))) return -1;
    if (n > 0) std::memmove(y, x, static_cast<std::size_t>(n) * sizeof(double));
    return 0;
}

int Clear1D(double* x, int n) {
    if (n < 0 || (n > 0 && !x)) return -1;
    std::fill(x, x + n, 0.0);
    return 0;
}

int Subset1D(const double* x, int count, int index, int length, double* y) {
    if (length < 0 || count < 0 || (length > 0 && !y) || (count > 0 && !x)) return -1;
    bool clipped = false;
    for (int i = 0; i < length; ++i) {
        const long long source = static_cast<long long>(index) + i;
        if (source >= 0 && source < count) {
            y[i] = x[source];
        } else {
            y[i] = 0;
            clipped = true;
        }
    }
    return clipped ? -1 : 0;
}

}  // namespace platform
