/*
 * Gives tests a deterministic translation backend. `load` reads "test.model" from a pair folder
 * into a map from source text to output. The model it returns answers each batch line by joining
 * the line's pieces, turning the space mark into spaces and looking that text up. A line with no
 * rule comes back with its own pieces, and a line with a rule gets one unescaped piece or one of
 * the special answers. Each model keeps only its rules and the thread count passed to `load`.
 */
#include "tests/mt/test_backend.h"

#include <fstream>
#include <map>
#include <stdexcept>

namespace zelvan::mt::test {
namespace {

// Only a backslash followed by n or r is replaced; any other backslash, including one at the very
// end, is copied as it is. For example, "a\\nb" becomes a, a line feed, then b.
std::string unescape(const std::string &text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
      out += text[++i] == 'n' ? '\n' : '\r';
    } else {
      out += text[i];
    }
  }
  return out;
}

// Rebuilds the form used as a rule key. For example, pieces "▁Hello" and "▁world." join to
// "▁Hello▁world.", which becomes " Hello world." and then "Hello world.". Only one leading space
// is removed.
std::string joinedText(const Tokens &pieces) {
  static const std::string kSpacePiece = "\xE2\x96\x81";  // U+2581, SentencePiece's space mark
  std::string text;
  for (const std::string &piece : pieces) text += piece;
  for (std::size_t at = text.find(kSpacePiece); at != std::string::npos;
       at = text.find(kSpacePiece, at + 1)) {
    text.replace(at, kSpacePiece.size(), " ");
  }
  if (text.starts_with(' ')) text.erase(0, 1);
  return text;
}

class TestModel final : public InferenceModel {
 public:
  TestModel(std::map<std::string, std::string> rules, unsigned threads)
      : rules_(std::move(rules)), threads_(threads) {}

  std::vector<Tokens> translate(const std::vector<Tokens> &batch) override {
    std::vector<Tokens> out;
    for (const Tokens &pieces : batch) out.push_back(answer(pieces));
    return out;
  }

 private:
  Tokens answer(const Tokens &pieces) const {
    const auto rule = rules_.find(joinedText(pieces));
    if (rule == rules_.end()) return pieces;
    if (rule->second == "!none") return {};
    // The throw leaves the loop in translate, so the whole batch fails, not only this line.
    if (rule->second == "!fail") throw std::runtime_error("test backend: translation failed");
    if (rule->second == "!threads") return {std::to_string(threads_)};
    return {unescape(rule->second)};
  }

  std::map<std::string, std::string> rules_;
  unsigned threads_;
};

class TestBackend final : public InferenceBackend {
 public:
  std::unique_ptr<InferenceModel> load(const std::string &dir, unsigned threads) override {
    std::ifstream file(dir + "/" + kTestModelFile);
    if (!file) {
      throw std::runtime_error(std::string("Unable to open file '") + kTestModelFile +
                               "' in model '" + dir + "'");
    }
    std::map<std::string, std::string> rules;
    // Only the first tab splits a line, so an output may itself hold tabs. A line with no tab is
    // skipped. A repeated source keeps the last output read, because map assignment overwrites.
    for (std::string line; std::getline(file, line);) {
      const std::size_t tab = line.find('\t');
      if (tab != std::string::npos) rules[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return std::make_unique<TestModel>(std::move(rules), threads);
  }
};

}  // namespace

std::unique_ptr<InferenceBackend> makeTestBackend() {
  return std::make_unique<TestBackend>();
}

}  // namespace zelvan::mt::test
