/*
 * Loads the quality-evaluation corpus sets from tab-separated files. evaluation_sets names each
 * file with its kind and the input methods whose key columns are wanted. read_set then fills that
 * set's rows, checking every line's column count against the kind, and upper_case produces the
 * capitals variant when the set asks for it. Each row holds the sentence, one key string per
 * method, the tone style (or "-" for English) and, for mixed sets, the foreign tokens.
 */
#include "corpus.h"

#include "vupa_internal.h"

#include <fstream>
#include <sstream>

namespace zelvan::quality {

namespace {

std::vector<std::string> split(const std::string &line, char sep) {
  // Starts with one empty field, so an empty line gives one field, "a\t\tb" gives "a", "", "b",
  // and a trailing separator adds a final empty field.
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == sep) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// Vietnamese sets: sentence, Telex, VNI, Telex with the tone after its vowel, Telex with uow,
// source, tone style (and, in the mixed set, the foreign tokens).
std::vector<Method> vietnamese_methods() {
  // The second member is the column holding that method's keys; three of the four methods run with
  // the Telex engine.
  return {{"telex", 1, VUPA_TELEX},
          {"vni", 2, VUPA_VNI},
          {"telex_tone_early", 3, VUPA_TELEX},
          {"telex_uow", 4, VUPA_TELEX}};
}

}  // namespace

std::vector<CorpusSet> evaluation_sets() {
  // The last entry reads the Vietnamese set again with the trailing flag set, which read_set uses
  // as set.capitals to upper-case every column it takes.
  return {
      {"dev_vi_eval.tsv", SetKind::Vietnamese, vietnamese_methods(), {}},
      {"dev_en_eval.tsv", SetKind::English, {{"telex", 1, VUPA_TELEX}, {"vni", 2, VUPA_VNI}}, {}},
      {"dev_mixed_eval.tsv", SetKind::Mixed, vietnamese_methods(), {}},
      {"dev_vi_eval.tsv", SetKind::Vietnamese, vietnamese_methods(), {}, true}};
}

// Works byte by byte: ASCII letters are shifted to upper case, and each UTF-8 lead byte (top bits
// 11) is handed to vupa_capitalize. Continuation bytes and other bytes are left as they are.
std::string upper_case(const std::string &text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] >= 'a' && out[i] <= 'z') {
      out[i] = static_cast<char>(out[i] - 'a' + 'A');
    } else if ((static_cast<unsigned char>(out[i]) & 0xC0) == 0xC0) {
      vupa_capitalize(&out[i]);  // the letter starting here, if Vietnamese; same length
    }
  }
  return out;
}

std::optional<std::string> read_set(const std::string &dir, CorpusSet &set, size_t limit) {
  std::string path = dir + "/" + set.file;
  std::ifstream in(path);
  if (!in) return "cannot read " + path;
  // The column count depends on the kind: English 4, Vietnamese 7, mixed 8.
  size_t columns = set.kind == SetKind::English ? 4 : set.kind == SetKind::Vietnamese ? 7 : 8;
  std::string line;
  for (size_t number = 1; std::getline(in, line); ++number) {
    // Skipped empty lines still advance number, so error messages give the line's place in the
    // file.
    if (line.empty()) continue;
    std::vector<std::string> cols = split(line, '\t');
    // A bad line stops reading, but the rows already pushed stay in set.rows.
    if (cols.size() != columns)
      return path + ": line " + std::to_string(number) + " has " + std::to_string(cols.size()) +
             " columns, expected " + std::to_string(columns);
    auto text = [&](size_t c) { return set.capitals ? upper_case(cols[c]) : cols[c]; };
    // Column 6, the tone style, exists only in the non-English sets.
    Row row{text(0), {}, set.kind == SetKind::English ? "-" : cols[6], {}};
    for (const Method &m : set.methods) row.keys.push_back(text(static_cast<size_t>(m.column)));
    if (set.kind == SetKind::Mixed) row.foreign = split(cols[7], ' ');
    set.rows.push_back(std::move(row));
    // A limit of 0 means every line is read.
    if (limit && set.rows.size() >= limit) break;
  }
  return std::nullopt;
}

}  // namespace zelvan::quality
