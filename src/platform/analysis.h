// Analysis functions on double arrays. Each returns a status: >= 0 success, < 0 invalid input.
#pragma once

#include <vector>

namespace platform {

// Clears the upper halves of the processor's wide vector registers. Qt's painting leaves them in use,
// and until they are cleared every vector instruction of code built for the baseline instruction set
// (this program's numeric loops) runs several times slower. Call it before long numeric work that may
// follow painting; it costs a cycle and does nothing on processors without such registers.
void clearUpperVectorState();

// Highest filter order Bw_LPF accepts; above it the call is invalid input like order < 1.
inline constexpr int kMaxFilterOrder = 64;

// Digital Butterworth low-pass of `order` with -3 dB at fc, sampling rate fs: one causal forward pass from a
// zero initial state, as a cascade of second-order sections (plus one first-order section for odd
// orders) from the bilinear transform with pre-warping; unit gain at DC. x and y may be the same array.
// Invalid input (n < 1, fs <= 0, fc <= 0, fc >= fs / 2, order < 1): y = x and a status < 0.
int Bw_LPF(const double* x, int n, double fs, double fc, int order, double* y);
// One signal of Bw_LPFMany, filtered in place; status is what Bw_LPF returns for it.
struct LowPassJob {
    double* y = nullptr;
    int n = 0;
    double fs = 0, fc = 0;
    int order = 0;
    int status = 0;
};
// Every job's signal filtered in place as Bw_LPF filters it, to the same bit, but several signals side
// by side, which takes far less time than filtering them one after the other. An invalid job leaves its
// signal as it is.
void Bw_LPFMany(LowPassJob* jobs, int count);
// Largest and smallest value with the first index of each on ties. n <= 0: outputs untouched, < 0.
int MaxMin1D(const double* x, int n, double* max, int* imax, double* min, int* imin);
// Median of a sorted copy (the input keeps its order); for an even count the mean of the middle two.
int Median(const double* x, int n, double* median);
// The same, sorting in `scratch` (kept for the next call) instead of a fresh copy.
int Median(const double* x, int n, double* median, std::vector<double>& scratch);
// counts[i]: values in [base + i*u, base + (i+1)*u), u = (top - base) / intervals; top goes to the last
// bin; values outside [base, top] are not counted. centres[i] = base + (i + 0.5)*u.
int Histogram(const double* x, int n, double base, double top, int intervals, int* counts, double* centres);
// Central difference y[i] = (x[i+1] - x[i-1]) / (2 dt) with x[-1] = init and x[n] = final.
int Difference(const double* x, int n, double dt, double init, double final, double* y);
int Copy1D(const double* x, int n, double* y);
int Clear1D(double* x, int n);
// y[0..length-1] = x[index..]; the part outside [0, count) is not read (y there is 0) and the status is < 0.
int Subset1D(const double* x, int count, int index, int length, double* y);

}  // namespace platform
