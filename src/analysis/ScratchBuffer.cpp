/*
 * Keeps eight growing vectors per thread, one per slot, and returns a span over the first n
 * doubles of the chosen one.
 */
#include "analysis/ScratchBuffer.h"

#include <array>
#include <vector>

std::span<double> ScratchBuffer(int nSlot, std::size_t n) {
  thread_local std::array<std::vector<double>, 8> buffers;
  std::vector<double>& b = buffers.at(std::size_t(nSlot));
  if (b.size() < n) b.resize(n);
  return {b.data(), n};
}
