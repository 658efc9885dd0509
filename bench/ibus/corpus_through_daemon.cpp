// Types lines of the mixed development corpus (its Telex column) through a real ibus-daemon into
// a modelled field, each line into a fresh field ended by Return, and compares the field with
// what zelvan-convert --lines commits for the same keys, options and word tables. Prints the
// figures; exits 1 when any line differs, 0 when all agree or the corpus is absent.
//   ibus_corpus [LINES]   (default 2000, spread evenly over the corpus)
#include <glib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "field_client.h"
#include "private_ibus.h"

namespace {

using zelvan::test::FieldClient;
using zelvan::test::PrivateIBus;

// The Telex column of every stride-th line.
std::vector<std::string> telexLines(const std::string &path, std::size_t wanted) {
  std::ifstream in(path);
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) {
    auto first = line.find('\t'), second = line.find('\t', first + 1);
    if (first != std::string::npos) all.push_back(line.substr(first + 1, second - first - 1));
  }
  std::size_t stride = std::max<std::size_t>(1, all.size() / std::max<std::size_t>(1, wanted));
  std::vector<std::string> chosen;
  for (std::size_t i = 0; i < all.size() && chosen.size() < wanted; i += stride) {
    chosen.push_back(all[i]);
  }
  return chosen;
}

// zelvan-convert --lines over the keys, one output line per input line.
std::vector<std::string> converted(const std::vector<std::string> &keys) {
  std::filesystem::path input = std::filesystem::temp_directory_path() / "zelvan-corpus-keys.txt";
  std::ofstream out(input);
  for (const auto &k : keys) out << k << '\n';
  out.close();
  // The same word tables as the engine process, which finds them in the source tree.
  std::string program = ZELVAN_CONVERT, file = input.string(), flag = "--lines",
              dataFlag = "--data", data = ZELVAN_DATA_DIR;
  gchar *argv[] = {program.data(), flag.data(), dataFlag.data(), data.data(), file.data(), nullptr};
  gchar *text = nullptr;
  g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &text, nullptr, nullptr,
               nullptr);
  std::filesystem::remove(input);
  std::vector<std::string> lines;
  std::string all = text ? text : "";
  g_free(text);
  for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(all.substr(at, end - at));
  }
  return lines;
}

// Types one line into a fresh field: the engine starts afresh on focus in.
std::string typedLine(FieldClient &field, const std::string &keys) {
  field.focusOut();
  field.setText("");
  field.focusIn();
  field.type(keys + "\n");
  std::string text = field.text();
  return text.substr(0, text.size() - (text.ends_with('\n') ? 1 : 0));
}

}  // namespace

int main(int argc, char **argv) {
  std::size_t wanted = argc > 1 ? std::stoul(argv[1]) : 2000;
  std::string corpus = ZELVAN_SHARED_DIR "/corpus/dev_mixed_eval.tsv";
  if (!std::filesystem::exists(corpus)) {
    std::printf("skipped: %s is absent\n", corpus.c_str());
    return 0;
  }
  auto keys = telexLines(corpus, wanted);
  auto expected = converted(keys);
  PrivateIBus ibus;
  if (!ibus.ok()) return std::fprintf(stderr, "%s\n", ibus.error().c_str()), 1;
  FieldClient field(ibus.bus());
  if (!field.ok()) return std::fprintf(stderr, "%s\n", field.error().c_str()), 1;
  std::size_t same = 0, shown = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string got = typedLine(field, keys[i]);
    std::string want = i < expected.size() ? expected[i] : "<missing>";
    if (got == want) {
      ++same;
    } else if (shown++ < 10) {
      std::printf("differs: keys   %s\n         daemon %s\n         convert %s\n", keys[i].c_str(),
                  got.c_str(), want.c_str());
    }
  }
  std::printf("lines typed through ibus-daemon: %zu, identical to zelvan-convert --lines: %zu\n",
              keys.size(), same);
  return same == keys.size() ? 0 : 1;
}
