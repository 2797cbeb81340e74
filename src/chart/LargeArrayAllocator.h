#pragma once
// An allocator for the long sample arrays of a curve. A redraw reads a few
// values in every hundred or thousand samples of them, so with ordinary 4 KiB
// pages nearly every read also misses the address translation cache; arrays
// from 1 MiB on are therefore placed on 2 MiB boundaries and offered to the
// kernel's transparent huge pages. Smaller arrays are allocated as usual.

#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

template <class T> class TLargeArrayAllocator {
public:
  using value_type = T;
  TLargeArrayAllocator() = default;
  template <class U> TLargeArrayAllocator(const TLargeArrayAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLarge) return static_cast<T*>(::operator new(bytes));
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (p == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, rounded, MADV_HUGEPAGE); // a hint: without it the pages are small
#endif
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < kLarge)
      ::operator delete(p);
    else
      std::free(p);
  }
  template <class U> bool operator==(const TLargeArrayAllocator<U>&) const noexcept {
    return true;
  }

private:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  static constexpr std::size_t kLarge = std::size_t{1} << 20;
};
