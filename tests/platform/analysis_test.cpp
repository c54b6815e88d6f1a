#include "platform/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

std::vector<double> sine(double frequency, double fs, int n) {
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) x[i] = std::sin(2 * std::numbers::pi * frequency * i / fs);
    return x;
}

// Amplitude of a sampled sine from its RMS over the last `samples` values (a whole number of periods).
double amplitude(const std::vector<double>& y, int samples) {
    double sum = 0;
    for (std::size_t i = y.size() - samples; i < y.size(); ++i) sum += y[i] * y[i];
    return std::sqrt(2 * sum / samples);
}

TEST(LowPass, UnitGainAtDcInPlaceOrNot) {
    for (int order : {1, 2, 3, 4, 5, 8}) {
        const std::vector<double> x(35050, 3.7);
        std::vector<double> y(x.size());
        ASSERT_GE(platform::Bw_LPF(x.data(), 35050, 50, 2, order, y.data()), 0) << order;
        EXPECT_NEAR(y.back(), 3.7, 1e-9) << order;
        EXPECT_LT(y.front(), 3.7) << order;  // causal from rest, not from the input level

        std::vector<double> inPlace = x;
        platform::Bw_LPF(inPlace.data(), 35050, 50, 2, order, inPlace.data());
        EXPECT_EQ(inPlace, y) << order;
    }
}

TEST(LowPass, MinusThreeDecibelsAtTheCutOffAndTwentyPerOrderADecadeAbove) {
    const double fs = 1000, fc = 10;
    const int n = 20000;
    for (int order : {1, 2, 4, 5}) {
        std::vector<double> y(n);
        const std::vector<double> atCutOff = sine(fc, fs, n);
        platform::Bw_LPF(atCutOff.data(), n, fs, fc, order, y.data());
        EXPECT_NEAR(amplitude(y, 5000), 1 / std::sqrt(2.0), 0.01 / std::sqrt(2.0)) << order;

        const std::vector<double> decadeAbove = sine(10 * fc, fs, n);
        platform::Bw_LPF(decadeAbove.data(), n, fs, fc, order, y.data());
        const double gainDb = 20 * std::log10(amplitude(y, 5000));
        EXPECT_NEAR(gainDb, -20.0 * order, 0.5 * order) << order;
    }
}

// Order 2 with fc = fs / 3: the pre-warped cut-off is K = tan(pi / 3) = sqrt(3). The prototype pair
// s^2 + sqrt(2) s + 1 with s = (1 - z^-1) / (K (1 + z^-1)) gives, after multiplying by K^2 (1 + z^-1)^2,
//   numerator   K^2 (1 + 2 z^-1 + z^-2)
//   denominator (1 + sqrt(2) K + K^2) + 2 (K^2 - 1) z^-1 + (1 - sqrt(2) K + K^2) z^-2
// so with a0 = 4 + sqrt(6): b0 = 3 / a0 = 0.4651530772, a1 = 4 / a0 = 0.6202041029,
// a2 = (4 - sqrt(6)) / a0 = 0.2404082058. For a unit impulse:
//   y0 = b0                         =  0.4651530772
//   y1 = 2 b0 - a1 y0               =  0.6418163074
//   y2 = b0 - a1 y1 - a2 y0         = -0.0447306467
//   y3 = -a1 y2 - a2 y1             = -0.1265557763
//   y4 = -a1 y3 - a2 y2             =  0.0892440262
TEST(LowPass, SecondOrderImpulseResponseMatchesTheBilinearDesign) {
    std::vector<double> x(64, 0.0);
    x[0] = 1;
    std::vector<double> y(x.size());
    ASSERT_GE(platform::Bw_LPF(x.data(), 64, 300, 100, 2, y.data()), 0);
    const double expected[] = {0.4651530772, 0.6418163074, -0.0447306467, -0.1265557763, 0.0892440262};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(y[i], expected[i], 1e-9) << i;
}

TEST(LowPass, InvalidArgumentsLeaveTheInputInTheOutput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        int n;
        double fs, fc;
        int order;
    } cases[] = {
        {"order 0", 8, 50, 2, 0},    {"fc 0", 8, 50, 0, 2},
        {"fc = fs/2", 8, 50, 25, 2}, {"fc > fs/2", 8, 50, 30, 2},
        {"fs 0", 8, 0, 2, 2},        {"n 0", 0, 50, 2, 2},
        {"fc NaN", 8, 50, nan, 2},   {"order too high", 8, 50, 2, platform::kMaxFilterOrder + 1},
    };
    const std::vector<double> x = {1, -2, 3, -4, 5, -6, 7, -8};
    for (const Case& k : cases) {
        std::vector<double> y(8, 99.0);
        EXPECT_LT(platform::Bw_LPF(x.data(), k.n, k.fs, k.fc, k.order, y.data()), 0) << k.name;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(y[i], i < k.n ? x[i] : 99.0) << k.name << " " << i;
    }
}

// Filtered side by side, each signal comes out exactly as it does alone: mixed orders (one section,
// several, more than run in one pass, odd ones with their first-order section), cut-offs, lengths, and
// jobs that cannot be run among them.
TEST(LowPass, ManySignalsAtOnceMatchOneAtATimeToTheBit) {
    struct Case {
        int n;
        double fs, fc;
        int order;
        bool valid;
    } cases[] = {
        {3000, 100, 10, 2, true}, {3000, 100, 3, 2, true},   {3000, 100, 10, 1, true},
        {3000, 100, 7, 5, true},  {3000, 100, 10, 2, true},  {3000, 100, 49, 8, true},
        {3000, 100, 20, 2, true}, {3000, 100, 50, 2, false}, {3000, 100, 4, 11, true},
        {1500, 100, 10, 2, true}, {3000, 100, 10, 0, false}, {3000, 100, 12, 3, true},
        {3000, 50, 2, 4, true},   {7, 100, 10, 2, true},
    };
    std::vector<std::vector<double>> many, alone;
    std::vector<platform::LowPassJob> jobs;
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        std::vector<double> x(cases[c].n);
        for (int i = 0; i < cases[c].n; ++i) x[i] = 40 * std::sin(i * 0.01 * (c + 1)) + (i % 17) - 0.5 * c;
        many.push_back(x);
        alone.push_back(x);
    }
    for (std::size_t c = 0; c < std::size(cases); ++c)
        jobs.push_back({many[c].data(), cases[c].n, cases[c].fs, cases[c].fc, cases[c].order});
    platform::Bw_LPFMany(jobs.data(), static_cast<int>(jobs.size()));
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const Case& k = cases[c];
        const int status = platform::Bw_LPF(alone[c].data(), k.n, k.fs, k.fc, k.order, alone[c].data());
        EXPECT_EQ(status >= 0, k.valid) << c;
        EXPECT_EQ(jobs[c].status >= 0, k.valid) << c;
        EXPECT_EQ(many[c], alone[c]) << "case " << c;  // untouched where the job cannot run
    }
}

TEST(ArrayFunctions, ExtremesAndMedian) {
    const double x[] = {3, 1, 5, 5, 1, 2};
    double max = 0, min = 0, median = 0;
    int imax = -1, imin = -1;
    ASSERT_GE(platform::MaxMin1D(x, 6, &max, &imax, &min, &imin), 0);
    EXPECT_EQ(max, 5);
    EXPECT_EQ(imax, 2);  // first index on ties
    EXPECT_EQ(min, 1);
    EXPECT_EQ(imin, 1);

    ASSERT_GE(platform::Median(x, 6, &median), 0);
    EXPECT_EQ(median, 2.5);  // mean of the middle two of 1 1 2 3 5 5
    EXPECT_EQ(x[0], 3);      // the input keeps its order
    EXPECT_EQ(x[5], 2);
    ASSERT_GE(platform::Median(x, 5, &median), 0);
    EXPECT_EQ(median, 3);

    max = min = median = 42;
    imax = imin = 42;
    EXPECT_LT(platform::MaxMin1D(x, 0, &max, &imax, &min, &imin), 0);
    EXPECT_LT(platform::Median(x, -1, &median), 0);
    EXPECT_EQ(max + min + median, 3 * 42);
    EXPECT_EQ(imax + imin, 2 * 42);
}

// Long inputs are narrowed around their middle before selection: whatever their shape, the median is
// the one sorting gives, including inputs whose sample misleads the narrowing.
TEST(ArrayFunctions, MedianOfLongInputsIsTheOneSortingGives) {
    std::mt19937 random(7);
    auto uniform = [&] { return std::uniform_real_distribution<double>(-50, 50)(random); };
    std::vector<std::pair<const char*, std::vector<double>>> cases;
    auto add = [&](const char* name, int n, auto value) {
        std::vector<double> x(n);
        for (int i = 0; i < n; ++i) x[i] = value(i);
        cases.emplace_back(name, x);
    };
    add("sine", 35000, [](int i) { return 1294 + 1035 * std::sin(i * 0.002 + 1); });
    add("sine, odd count", 35001, [](int i) { return std::sin(i * 0.03); });
    add("random", 20000, [&](int) { return uniform(); });
    add("rising", 9000, [](int i) { return i * 0.5; });
    add("falling", 9001, [](int i) { return -i * 0.5; });
    add("steps", 35000, [](int i) { return double((i / 3000) % 4); });
    add("constant", 5000, [](int) { return 7.25; });
    // Every sampled position holds the same low value.
    add("sample misled", 512 * 64, [](int i) { return i % 64 == 0 ? -1.0 : double(i); });
    add("with infinities", 8000,
        [](int i) { return i % 100 == 0 ? std::numeric_limits<double>::infinity() : std::cos(i * 0.01); });
    for (const auto& [name, x] : cases) {
        std::vector<double> sorted = x;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        const double expected = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        double median = 0;
        std::vector<double> scratch;
        ASSERT_GE(platform::Median(x.data(), int(n), &median, scratch), 0) << name;
        EXPECT_EQ(median, expected) << name;
    }
}

// NaNs never win after the first value, and a NaN first value is never beaten; ties, zeros of either
// sign included, go to the first index, wherever the extremes lie in a long array.
TEST(ArrayFunctions, ExtremesSkipNaNsAndKeepTheFirstOfEqualValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> x;
        int imax, imin;
    };
    std::vector<Case> cases = {
        {{nan, 5, -5, 7}, 0, 0},
        {{1, nan, 5, nan, -5, 5, -5, nan}, 2, 4},
        {{0.0, 2, -0.0, 2, 0.0, 1, 1}, 1, 0},
        {{-0.0, 0.0, -0.0, 0.0, 0.0}, 0, 0},
    };
    std::vector<double> ramp(1001);
    for (int i = 0; i < 1001; ++i) ramp[i] = i % 2 == 0 ? i : -i;  // max last, min one before it
    cases.push_back({ramp, 1000, 999});
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& k = cases[c];
        double max = 0, min = 0;
        int imax = -1, imin = -1;
        ASSERT_GE(platform::MaxMin1D(k.x.data(), int(k.x.size()), &max, &imax, &min, &imin), 0);
        EXPECT_EQ(imax, k.imax) << c;
        EXPECT_EQ(imin, k.imin) << c;
        // The values are the ones at those indexes, to the sign of a zero.
        EXPECT_EQ(std::signbit(max), std::signbit(k.x[k.imax])) << c;
        EXPECT_EQ(std::signbit(min), std::signbit(k.x[k.imin])) << c;
    }
}

TEST(ArrayFunctions, HistogramBinsAreHalfOpenWithTopInTheLast) {
    const double x[] = {0, 0.999, 1, 3.5, 4, -0.1, 4.1, std::numeric_limits<double>::quiet_NaN()};
    int counts[4] = {9, 9, 9, 9};
    double centres[4] = {};
    ASSERT_GE(platform::Histogram(x, 8, 0, 4, 4, counts, centres), 0);
    EXPECT_EQ(std::vector<int>(counts, counts + 4), (std::vector<int>{2, 1, 0, 2}));
    EXPECT_EQ(std::vector<double>(centres, centres + 4), (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
    EXPECT_LT(platform::Histogram(x, 8, 0, 4, 0, counts, centres), 0);
    EXPECT_LT(platform::Histogram(x, 8, 4, 4, 4, counts, centres), 0);
}

TEST(ArrayFunctions, DifferenceCopyClearAndSubset) {
    double x[] = {1, 4, 9};
    ASSERT_GE(platform::Difference(x, 3, 0.5, 0, 16, x), 0);  // in place
    EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{4, 8, 12}));
    EXPECT_LT(platform::Difference(x, 3, 0, 0, 16, x), 0);

    const double source[] = {1, 2, 3, 4};
    struct Case {
        int index, length;
        bool ok;
        std::vector<double> out;
    } cases[] = {
        {1, 2, true, {2, 3}},
        {2, 4, false, {3, 4, 0, 0}},
        {-1, 2, false, {0, 1}},
        {9, 2, false, {0, 0}},
    };
    for (const Case& k : cases) {
        std::vector<double> out(k.length, 99.0);
        EXPECT_EQ(platform::Subset1D(source, 4, k.index, k.length, out.data()) >= 0, k.ok) << k.index;
        EXPECT_EQ(out, k.out) << k.index;
    }

    double copy[4] = {};
    ASSERT_GE(platform::Copy1D(source, 4, copy), 0);
    EXPECT_EQ(copy[3], 4);
    ASSERT_GE(platform::Clear1D(copy, 3), 0);
    EXPECT_EQ(std::vector<double>(copy, copy + 4), (std::vector<double>{0, 0, 0, 4}));
}

}  // namespace
