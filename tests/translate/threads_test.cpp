/*
 * Runs the same preparation chain of token protection, glossary, language detection and sentence
 * splitting from two threads at once. Each result is compared with one worked out beforehand on
 * the main thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "detect.h"
#include "protect.h"
#include "sentences.h"

namespace zelvan {
namespace {

// The patterns and tables are shared by the main thread and the translation queue.
std::string prepare(const std::string &text) {
  VupaMTText::TokenList tokens;
  std::string prepared = VupaMTText::protectTokens(text, tokens);
  prepared = VupaMTText::protectGlossary(prepared, tokens);
  std::string out = VupaMTDetect::detect(text, {"vi", "en", "fr"}, {});
  for (const std::string &sentence : VupaMTText::splitSentences(prepared, "en")) out += sentence;
  return out;
}

TEST(SharedTables, SameResultsFromTwoThreads) {
  const std::string texts[] = {"We deploy user_id to https://x.org/a. Then build it.",
                               "Tôi sửa lỗi trong main.cpp. Xong rồi."};
  std::string expected[2] = {prepare(texts[0]), prepare(texts[1])};
  bool same[2] = {true, true};
  // Each thread writes only its own slot of same, and join comes before the checks read them.
  auto run = [&](int k) {
    for (int i = 0; i < 200; ++i) same[k] = same[k] && prepare(texts[k]) == expected[k];
  };
  std::thread other(run, 1);
  run(0);
  other.join();
  EXPECT_TRUE(same[0]);
  EXPECT_TRUE(same[1]);
}

}  // namespace
}  // namespace zelvan
