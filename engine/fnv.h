// FNV-1a, the hash of the word tables' keys and of what a thread keeps (kept.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelvan {

inline constexpr uint32_t kFnvBasis = 0x811C9DC5u;
inline constexpr uint32_t kFnvPrime = 16777619u;

inline uint32_t fnv1a_step(uint32_t h, char c) {
  return (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
}

// The hash of the bytes, continuing from h.
inline uint32_t fnv1a(const char *bytes, size_t n, uint32_t h = kFnvBasis) {
  for (size_t i = 0; i < n; ++i) h = fnv1a_step(h, bytes[i]);
  return h;
}

}  // namespace zelvan
