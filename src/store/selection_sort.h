#pragma once
// The order a selection sort by deadline produces, computed in O(n log n).

#include <cstddef>
#include <vector>

// Position k of the result holds the record that started at Order[k].
//
// The sort is the plain selection sort: for each position k, the first record
// after k that is strictly earlier (ascending) or strictly later (descending)
// than every record before it in the scan, starting from the record at k,
// is exchanged with the record at k. Comparisons are exact; a NaN never beats
// anything and nothing beats a NaN at k. The result is the same permutation,
// found with a segment tree instead of a linear scan per position.
std::vector<std::size_t> SelectionSortOrder(const std::vector<double>& Keys, bool Descending);
