/*
 * Scores what the engine typed against the sentence it should give. score_row brings both texts to
 * one tone style when the row's style is mixed or unknown, splits them on spaces, and aligns the
 * tokens: position by position when the counts match, by longest common subsequence otherwise.
 * Each expected token that holds a letter is counted once in words or foreign, and also in plain,
 * at_risk and wrong when it qualifies. A sentence counts as right only when the two whole texts
 * are equal.
 */
#include "score.h"

#include "vupa_internal.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zelvan::quality {

namespace {

// Splits on spaces only; the appended space flushes the last token, and runs of spaces give no
// empty tokens: "a  b" gives {a, b}.
std::vector<std::string> tokens(const std::string &text) {
  std::vector<std::string> out;
  std::string word;
  for (char c : text + ' ') {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      out.push_back(std::move(word));
      word.clear();
    }
  }
  return out;
}

// Every byte at or above 0x80 counts, so each byte of a UTF-8 encoded Vietnamese letter does, as
// do the bytes of any other non-ASCII character.
bool is_letter_byte(unsigned char c) {
  return std::isalpha(c) || c >= 0x80;
}

bool has_letter(const std::string &word) {
  return std::any_of(word.begin(), word.end(), [](char c) { return is_letter_byte(c); });
}

// A token without the ASCII punctuation around it (":help → help, recovery"). → recovery).
std::string core(const std::string &word) {
  // Trims ispunct characters from both ends; a token made only of punctuation gives an empty
  // string.
  size_t a = 0, b = word.size();
  auto punct = [](char c) { return std::ispunct(static_cast<unsigned char>(c)) != 0; };
  while (a < b && punct(word[a])) ++a;
  while (b > a && punct(word[b - 1])) --b;
  return word.substr(a, b - a);
}

// For every expected token, the output token aligned with it, or null. Sentences with the same
// number of tokens align one to one; others by their longest common subsequence.
std::vector<const std::string *> align(const std::vector<std::string> &want,
                                       const std::vector<std::string> &got) {
  std::vector<const std::string *> out(want.size(), nullptr);
  // Equal counts pair by position even where words differ, so one wrong word does not shift the
  // rest.
  if (want.size() == got.size()) {
    for (size_t i = 0; i < want.size(); ++i) out[i] = &got[i];
    return out;
  }
  size_t n = want.size(), m = got.size();
  // lcs[i][j] is the length of the longest common subsequence of want from i and got from j,
  // filled from the end.
  std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      lcs[i][j] =
          want[i] == got[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
  // Walks forward, pairing equal tokens and otherwise skipping the side that keeps the longer
  // subsequence, an expected token on ties. want {a, b, c}, got {a, c}: a pairs, then lcs[2][1] =
  // 1 beats lcs[1][2] = 0, so b is skipped and left null, and c pairs.
  for (size_t i = 0, j = 0; i < n && j < m;) {
    if (want[i] == got[j]) {
      out[i++] = &got[j++];
    } else if (lcs[i + 1][j] >= lcs[i][j + 1]) {
      ++i;
    } else {
      ++j;
    }
  }
  return out;
}

// Rows marked old or new are compared as written; only mixed and unknown rows are normalized.
bool normalized_row(const Row &row) {
  return row.tone_style == "mixed" || row.tone_style == "-";
}

}  // namespace

// Re-renders each run of letter bytes that v_parse accepts through v_render with flags 0; runs it
// rejects, runs too long for the buffer, and every other byte are copied unchanged.
std::string normalize_tone_style(const std::string &text) {
  std::string out, run;
  auto flush = [&] {
    v_syllable s;
    char buf[VUPA_TEXT_SIZE];
    if (!run.empty() && run.size() < sizeof buf && v_parse(run.c_str(), &s)) {
      v_render(&s, 0, buf, sizeof buf);
      out += buf;
    } else {
      out += run;
    }
    run.clear();
  };
  for (char c : text) {
    if (is_letter_byte(static_cast<unsigned char>(c))) {
      run += c;
    } else {
      flush();
      out += c;
    }
  }
  flush();
  return out;
}

bool code_like_token(const std::string &token) {
  if (token.find_first_of("_=@#$\\") != std::string::npos) return true;
  // A letter byte next to a digit marks code: v2 and 3x do, 12.5 does not.
  for (size_t i = 1; i < token.size(); ++i) {
    bool digit_a = std::isdigit(static_cast<unsigned char>(token[i - 1]));
    bool digit_b = std::isdigit(static_cast<unsigned char>(token[i]));
    if (digit_a != digit_b && (is_letter_byte(token[i - 1]) || is_letter_byte(token[i])))
      return true;
  }
  return false;
}

bool at_risk(const std::string &word, bool telex) {
  std::string w;
  for (char c : word) w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // VNI: a digit right after a letter, as in mp3.
  if (!telex) {
    for (size_t i = 1; i < w.size(); ++i)
      if (std::isdigit(static_cast<unsigned char>(w[i])) &&
          std::isalpha(static_cast<unsigned char>(w[i - 1])))
        return true;
    return false;
  }
  // Telex: any of these letters or a doubled aa, ee, oo or dd, so test and blood are at risk.
  if (w.find_first_of("sfrxjwz") != std::string::npos) return true;
  for (const char *pair : {"aa", "ee", "oo", "dd"})
    if (w.find(pair) != std::string::npos) return true;
  return false;
}

void score_row(SetKind kind, const Row &row, const std::string &output, bool telex, Score &score) {
  // English rows are never normalized.
  bool normalize = kind != SetKind::English && normalized_row(row);
  std::string want = normalize ? normalize_tone_style(row.sentence) : row.sentence;
  std::string got = normalize ? normalize_tone_style(output) : output;
  std::vector<std::string> want_tokens = tokens(want), got_tokens = tokens(got);
  std::vector<const std::string *> aligned = align(want_tokens, got_tokens);
  for (size_t i = 0; i < want_tokens.size(); ++i) {
    const std::string &w = want_tokens[i];
    if (!has_letter(w)) continue;
    // A token with no aligned output counts as wrong.
    bool ok = aligned[i] && *aligned[i] == w;
    // Foreign tokens are looked up without surrounding punctuation, so recovery"). matches
    // recovery.
    bool foreign = kind == SetKind::Mixed &&
                   std::find(row.foreign.begin(), row.foreign.end(), core(w)) != row.foreign.end();
    (foreign ? score.foreign : score.words).add(ok);
    if (!foreign && !code_like_token(w)) score.plain.add(ok);
    if (kind == SetKind::English && at_risk(w, telex)) score.at_risk.add(ok);
    // Unaligned tokens are recorded against (lost).
    if (!ok) ++score.wrong[w + " → " + (aligned[i] ? *aligned[i] : std::string("(lost)"))];
  }
  // Compares the whole texts after normalization, spacing included.
  score.sentences.add(want == got);
}

}  // namespace zelvan::quality
