#include "prefix_filter.h"

#include <cstring>

namespace zelvan {

namespace {

size_t symbol(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<size_t>(c - 'a' + 1) : PrefixFilter::kSymbols - 1;
}

bool test(const uint64_t *bits, size_t at) {
  return (bits[at / 64] >> (at % 64)) & 1u;
}

void set(uint64_t *bits, size_t at) {
  bits[at / 64] |= uint64_t{1} << (at % 64);
}

}  // namespace

// The number of the string made of the first n bytes of key.
size_t PrefixFilter::index_of(const char *key, size_t n) {
  size_t index = 0;
  for (size_t i = n; i-- > 0;) index = index * kSymbols + symbol(key[i]);
  return index;
}

void PrefixFilter::add(const char *key, size_t length) {
  // The numbers of the key's prefixes, each from the one before.
  size_t n = length < kDepth ? length : kDepth;
  size_t index = 0, weight = 1;
  for (size_t i = 0; i < n; ++i, weight *= kSymbols) {
    index += symbol(key[i]) * weight;
    set(begins_, index);
  }
  if (length < kDepth) set(whole_, index);
}

bool PrefixFilter::may_hold(const char *key, size_t length) const {
  if (length < kDepth) return test(whole_, index_of(key, length));
  return test(begins_, index_of(key, kDepth));
}

void PrefixFilter::clear() {
  std::memset(begins_, 0, sizeof begins_);
  std::memset(whole_, 0, sizeof whole_);
}

}  // namespace zelvan
