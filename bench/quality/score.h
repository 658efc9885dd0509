// Scoring one typed sentence against the sentence it should give: words are aligned by spaces,
// and each word counts as right when the engine produced it exactly.
#pragma once

#include <map>
#include <string>

#include "corpus.h"

namespace zelvan::quality {

struct Tally {
  size_t right = 0, total = 0;
  void add(bool ok) {
    right += ok;
    ++total;
  }
  double percent() const { return total ? 100.0 * right / total : 0.0; }
};

struct Score {
  Tally words;      // Vietnamese words, or English words in the English set
  Tally plain;      // the same outside code-like tokens (TẬP_TIN, --type=KIỂU, user@host)
  Tally at_risk;    // English words holding a command key of the method
  Tally foreign;    // foreign tokens of mixed sentences
  Tally sentences;  // sentences entirely right
  std::map<std::string, size_t> wrong;  // "expected → got" and how often
};

// The same word in the new tone style, letter case kept (hòa and hoà compare equal).
std::string normalize_tone_style(const std::string &text);
// A token of code or a placeholder in it: the engine leaves keys next to _ = @ # $ \ or a
// digit as typed.
bool code_like_token(const std::string &token);
// An English word a Telex (or VNI) key sequence may turn into Vietnamese.
bool at_risk(const std::string &word, bool telex);
void score_row(SetKind kind, const Row &row, const std::string &output, bool telex, Score &score);

}  // namespace zelvan::quality
