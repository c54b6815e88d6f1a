// The histogram of one channel over a lap: equal bins centred from histMin to histMax, one horizontal bar
// per bin whose length is the share of the lap's samples, in percent, that fall into it.
#pragma once

#include <array>

namespace analysis {

constexpr int kMaxBins = 30;

struct HistogramBins {
    int divisions = 0;
    double width = 0.0;  // bin width; the bins are drawn only when it is above 0 and the lap has samples
    std::array<double, kMaxBins> centre = {};
    std::array<double, kMaxBins> percent = {};  // of every sample of the lap, counted or not
    double largest = 1.0;                       // the largest percentage, 1 when every bin is empty
    bool drawable = false;
};

// The bin count drawn for a stored one: 2..30, and 10 for a count never set (0).
int drawnDivisions(int stored);

// Counts n values into `divisions` bins of width (max - min) / (divisions - 1) centred on min .. max;
// values beyond half a bin outside the outer centres are not counted.
HistogramBins computeHistogram(const double* values, int n, double min, double max, int divisions);

// Redraws the histogram graphs of the open view. compareMode 0: the shown lap of run 1; 1: run 1's
// reference lap, and the second run's compared lap beside it once both are drawn.
void plotHistograms(int compareMode);

}  // namespace analysis
