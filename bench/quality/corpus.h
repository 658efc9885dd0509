// The development sets: each row a sentence, the keys typed for it by several methods, and what
// scoring needs to know about it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelvan::quality {

enum class SetKind { Vietnamese, English, Mixed };

struct Method {
  std::string name;
  int column;         // of the keys in the file
  int engine_method;  // VUPA_TELEX or VUPA_VNI
};

struct Row {
  std::string sentence;
  std::vector<std::string> keys;     // per method of the set, empty when not given
  std::string tone_style;            // "old", "new", "mixed" or "-"
  std::vector<std::string> foreign;  // tokens of a mixed sentence that are not Vietnamese
};

struct CorpusSet {
  std::string file;
  SetKind kind;
  std::vector<Method> methods;
  std::vector<Row> rows;
  bool capitals = false;  // sentences and keys upper-cased, as typed with Caps Lock

  // The file name, and how its rows were changed.
  std::string label() const { return capitals ? file + " in capitals" : file; }
};

// The three evaluation sets and the methods each holds, and the Vietnamese set in capitals.
std::vector<CorpusSet> evaluation_sets();
// Reads the rows of a set from dir (upper-cased for a set in capitals); an error message when the
// file cannot be read or a row is malformed. limit > 0 keeps only the first limit rows.
std::optional<std::string> read_set(const std::string &dir, CorpusSet &set, size_t limit);
// The text with every letter a-z and every letter of the Vietnamese alphabet in upper case.
std::string upper_case(const std::string &text);

}  // namespace zelvan::quality
