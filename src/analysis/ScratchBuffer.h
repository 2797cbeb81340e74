#pragma once
// Buffers an analysis keeps from one call to the next on the same thread.

#include <cstddef>
#include <span>

// A buffer of at least n doubles that the calling thread keeps for the next
// call with the same slot: the analysis of a long run needs a few arrays of its
// length on each update, and fresh ones cost more in page faults than the
// arithmetic on them. Slot 0 is NoiseLevel's own.
std::span<double> ScratchBuffer(int nSlot, std::size_t n);
