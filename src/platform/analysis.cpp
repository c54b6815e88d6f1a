// Analysis functions on double arrays.
#include "platform/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace platform {

namespace {

// One section of the cascade, normalised so that a0 = 1 (a first-order section has b2 = a2 = 0).
struct Section {
    double b0, b1, b2, a1, a2;
};

// Low-pass sections of the analog Butterworth prototype mapped by the bilinear transform. k is the
// pre-warped cut-off tan(pi fc / fs), so that the digital response is -3 dB exactly at fc.
// A conjugate pole pair gives s^2 + 2 sin(theta) s + 1, theta = (2i - 1) pi / (2 order); substituting
// s = (1 - z^-1) / (k (1 + z^-1)) and multiplying through by k^2 (1 + z^-1)^2 gives the section below.
std::vector<Section> butterworthSections(double k, int order) {
    std::vector<Section> sections;
    const double k2 = k * k;
    for (int i = 1; i <= order / 2; ++i) {
        const double damping = 2 * std::sin((2 * i - 1) * std::numbers::pi / (2 * order));
        const double a0 = 1 + damping * k + k2;
        const double b0 = k2 / a0;
        sections.push_back({b0, 2 * b0, b0, 2 * (k2 - 1) / a0, (1 - damping * k + k2) / a0});
    }
    if (order % 2 == 1) {
        // The real pole s + 1.
        const double b0 = k / (1 + k);
        sections.push_back({b0, b0, 0, (k - 1) / (k + 1), 0});
    }
    return sections;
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

}  // namespace

int Bw_LPF(const double* x, int n, double fs, double fc, int order, double* y) {
    if (!x || !y) return -1;
    if (n > 0 && x != y) std::memmove(y, x, static_cast<std::size_t>(n) * sizeof(double));
    // Written so that NaN arguments are refused as well.
    if (n < 1 || !(fs > 0) || !(fc > 0) || !(fc < fs / 2) || order < 1 || order > kMaxFilterOrder) return -1;
    for (const Section& s : butterworthSections(std::tan(std::numbers::pi * fc / fs), order))
        runSection(s, y, n);
    return 0;
}

int MaxMin1D(const double* x, int n, double* max, int* imax, double* min, int* imin) {
    if (!x || n <= 0) return -1;
    int hi = 0, lo = 0;
    for (int i = 1; i < n; ++i) {
        if (x[i] > x[hi]) hi = i;
        if (x[i] < x[lo]) lo = i;
    }
    if (max) *max = x[hi];
    if (imax) *imax = hi;
    if (min) *min = x[lo];
    if (imin) *imin = lo;
    return 0;
}

int Median(const double* x, int n, double* median) {
    if (!x || !median || n <= 0) return -1;
    std::vector<double> sorted(x, x + n);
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
