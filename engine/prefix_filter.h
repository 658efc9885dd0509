// What the keys of a word table begin with, kept beside the table so that a lookup of a key no
// table key begins with is answered without probing the table. Most Vietnamese words typed in
// Telex begin with letters no English word begins with (nguwowif, dduwowcj), and the English
// table is looked up on every key of every word.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelvan {

class PrefixFilter {
 public:
  // Notes a key that the table now holds.
  void add(const char *key, size_t length);
  // False when the table holds no key equal to this one: no key begins with its first
  // kDepth bytes (or, for a shorter key, none is exactly it).
  bool may_hold(const char *key, size_t length) const;
  // The table was emptied.
  void clear();

  // Bytes are told apart as a-z and anything else; a string of up to kDepth of them is a number
  // below kSymbols^kDepth, with the symbol 0 for the positions past its end.
  static constexpr size_t kSymbols = 28;
  static constexpr size_t kDepth = 4;
  static constexpr size_t kPrefixes = kSymbols * kSymbols * kSymbols * kSymbols;
  static constexpr size_t kWholes = kSymbols * kSymbols * kSymbols;

 private:
  static size_t index_of(const char *key, size_t n);

  uint64_t begins_[kPrefixes / 64 + 1] = {};  // some key begins with the string
  uint64_t whole_[kWholes / 64 + 1] = {};     // some key is the string (up to kDepth - 1 bytes)
};

}  // namespace zelvan
