#pragma once
// Counts what operator new hands out while a TAllocationWatch lives, and can
// make every allocation above a size fail with std::bad_alloc, so tests can
// bound what a load allocates and drive its out-of-memory path. The store
// tests replace the global operator new for this (allocation_watch.cpp).

#include <cstddef>
#include <limits>

namespace store_test {

class TAllocationWatch {
public:
    explicit TAllocationWatch(std::size_t FailAbove = std::numeric_limits<std::size_t>::max());
    ~TAllocationWatch();
    TAllocationWatch(const TAllocationWatch&) = delete;
    TAllocationWatch& operator=(const TAllocationWatch&) = delete;

    // Bytes requested from operator new since the watch began (freed or not).
    std::size_t Bytes() const;
    // The largest single request.
    std::size_t Largest() const;
};

// Run() under a watch: its result, and in Allocated the bytes it requested.
template <class TRun>
auto Watched(std::size_t& Allocated, TRun&& Run) {
    const TAllocationWatch watch;
    auto result = Run();
    Allocated = watch.Bytes();
    return result;
}

}  // namespace store_test
