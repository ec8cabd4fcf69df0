#pragma once
// Stretches along a border (lower end, upper end) put in order of their lower ends, equal
// ones by their upper ends, as std::sort puts them. Along a border they come nearly in
// order (the corners one after the other, but for the two borders of a crossing street
// met as a pair), which an insertion sort puts right in one pass; a list far out of order
// is handed to std::sort after a few moves a stretch. No end may be NaN.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

inline void SortStretches(std::vector<std::pair<double, double>>& stretches)
{
    const size_t count = stretches.size();
    const size_t budget = 4 * count;
    size_t moves = 0;
    for (size_t i = 1; i < count; ++i) {
        if (!(stretches[i] < stretches[i - 1]))
            continue;
        const std::pair<double, double> item = stretches[i];
        size_t j = i;
        do {
            stretches[j] = stretches[j - 1];
            --j;
            ++moves;
        } while (j > 0 && item < stretches[j - 1]);
        stretches[j] = item;
        if (moves > budget) {
            std::sort(stretches.begin(), stretches.end());
            return;
        }
    }
}
