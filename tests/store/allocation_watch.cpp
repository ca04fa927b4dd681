// The replaced global operator new behind TAllocationWatch. Outside a watch
// it is plain malloc.
#include "allocation_watch.h"

#include <cstdlib>
#include <new>

namespace {

struct TWatchState {
    bool Active = false;
    std::size_t Bytes = 0;
    std::size_t Largest = 0;
    std::size_t FailAbove = 0;
};

TWatchState& State() {
    static TWatchState state;
    return state;
}

}  // namespace

namespace store_test {

TAllocationWatch::TAllocationWatch(std::size_t FailAbove) {
    State() = TWatchState{true, 0, 0, FailAbove};
}

TAllocationWatch::~TAllocationWatch() { State().Active = false; }

std::size_t TAllocationWatch::Bytes() const { return State().Bytes; }

std::size_t TAllocationWatch::Largest() const { return State().Largest; }

}  // namespace store_test

void* operator new(std::size_t Size) {
    TWatchState& state = State();
    if (state.Active) {
        if (Size > state.FailAbove) throw std::bad_alloc();
        state.Bytes += Size;
        if (Size > state.Largest) state.Largest = Size;
    }
    if (void* p = std::malloc(Size == 0 ? 1 : Size)) return p;
    throw std::bad_alloc();
}

// The other plain forms must come from the same heap, since every delete
// below frees with free() (std::stable_sort, for one, asks with nothrow).
void* operator new[](std::size_t Size) { return ::operator new(Size); }

void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(Size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
    return ::operator new(Size, std::nothrow);
}

void operator delete(void* Pointer) noexcept { std::free(Pointer); }

void operator delete(void* Pointer, std::size_t) noexcept { std::free(Pointer); }

void operator delete[](void* Pointer) noexcept { std::free(Pointer); }

void operator delete[](void* Pointer, std::size_t) noexcept { std::free(Pointer); }

void operator delete(void* Pointer, const std::nothrow_t&) noexcept { std::free(Pointer); }

void operator delete[](void* Pointer, const std::nothrow_t&) noexcept { std::free(Pointer); }
