#include "selection_sort.h"

#include <cmath>
#include <numeric>
#include <utility>

std::vector<std::size_t> SelectionSortOrder(const std::vector<double>& Keys, bool Descending) {
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    const std::size_t n = Keys.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (n < 2) return order;
    // A list already in order (and free of NaN) sees no exchange at all.
    bool ordered = !std::isnan(Keys[0]);
    for (std::size_t i = 1; i < n && ordered; ++i) {
        ordered = !std::isnan(Keys[i]) && (Descending ? Keys[i - 1] >= Keys[i] : Keys[i - 1] <= Keys[i]);
    }
    if (ordered) return order;

    // Ranking used to find candidates: numbers by direction, NaN last.
    auto key = [&](std::size_t Position) { return Keys[order[Position]]; };
    auto ranksBefore = [&](double a, double b) {
        if (std::isnan(a)) return false;
        if (std::isnan(b)) return true;
        return Descending ? a > b : a < b;
    };
    // Of two positions, a left of b, the better one; a tie keeps the left.
    auto pick = [&](std::size_t a, std::size_t b) {
        if (a == None) return b;
        if (b == None) return a;
        return ranksBefore(key(b), key(a)) ? b : a;
    };

    // Segment tree over positions; each node holds the leftmost best
    // position of its range, None once a range is finished.
    std::size_t size = 1;
    while (size < n) size *= 2;
    std::vector<std::size_t> nodes(2 * size, None);
    for (std::size_t p = 0; p < n; ++p) nodes[size + p] = p;
    for (std::size_t i = size - 1; i >= 1; --i) nodes[i] = pick(nodes[2 * i], nodes[2 * i + 1]);
    auto update = [&](std::size_t Position, std::size_t Value) {
        std::size_t i = Position + size;
        nodes[i] = Value;
        for (i /= 2; i >= 1; i /= 2) nodes[i] = pick(nodes[2 * i], nodes[2 * i + 1]);
    };
    auto best = [&](std::size_t From, std::size_t To) {
        std::size_t left = None, right = None;
        for (std::size_t l = From + size, r = To + size; l < r; l /= 2, r /= 2) {
            if (l & 1) left = pick(left, nodes[l++]);
            if (r & 1) right = pick(nodes[--r], right);
        }
        return pick(left, right);
    };

    for (std::size_t k = 0; k + 1 < n; ++k) {
        update(k, None);
        const std::size_t j = best(k + 1, n);
        // The scan exchanges only when the candidate strictly beats the
        // record at k; comparisons with NaN are false.
        const double a = key(j), b = key(k);
        if (Descending ? a > b : a < b) {
            std::swap(order[k], order[j]);
            update(j, j);   // the key at j changed
        }
    }
    return order;
}
