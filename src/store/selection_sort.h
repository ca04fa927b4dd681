#pragma once
// The order a selection sort by deadline produces, computed in O(n log n).

#include <cstddef>
#include <vector>

// Position k of the result holds the record that started at Order[k].
//
// The sort is the plain selection sort: for each position k in turn, the
// leftmost record after k with the earliest (descending: latest) deadline is
// exchanged with the record at k when it is strictly earlier (later) than
// it. Comparisons are exact; an exchange can move a record past others with
// the same deadline, so the sort is not stable. A NaN never beats anything
// and nothing beats a NaN at k. The result is that permutation, found with a segment tree instead of a
// linear scan per position.
std::vector<std::size_t> SelectionSortOrder(const std::vector<double>& Keys, bool Descending);
