#pragma once
// What every benchmark here needs: the wall time of one piece of work, and the median
// of repeated runs (robust against the odd run another process slowed down).

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

template <class Work>
double Milliseconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
