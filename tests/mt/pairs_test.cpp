// Loading and translating through zelvanMT-testbackend: the real program over pipes, with the
// test run time and SentencePiece models trained by the test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/mt/pair_fixture.h"

namespace zelvan::mt::test {
namespace {

using nlohmann::json;

// Runs the test program against a fresh models folder for each test.
class Pairs : public ::testing::Test {
 protected:
  TempDir models_;

  // extra is appended after the models folder arguments.
  ChildProcess start(std::vector<std::string> extra = {}) {
    std::vector<std::string> argv{ZELVAN_MT_TEST_PROGRAM, "--models", models_.path()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return ChildProcess(argv);
  }

  // Sends one request and returns its header and, on success, its n body lines.
  static json request(ChildProcess &helper, const std::string &pair,
                      const std::vector<std::string> &lines, std::vector<std::string> *body) {
    // The request is a header line naming the pair and the line count, then one line per text.
    std::string text = "tr " + pair + " " + std::to_string(lines.size()) + "\n";
    for (const std::string &line : lines) text += line + "\n";
    EXPECT_TRUE(helper.write(text));
    const json header = json::parse(helper.readLine().value());
    // Only a successful reply has body lines; reading them after an error would consume the next
    // reply.
    if (header.at("ok") == true && body != nullptr) {
      for (std::size_t i = 0; i < lines.size(); ++i) body->push_back(helper.readLine().value());
    }
    return header;
  }

  static std::string ping(ChildProcess &helper) {
    EXPECT_TRUE(helper.write("ping\n"));
    return helper.readLine().value();
  }
};

struct SelectionCase {
  const char *name;
  PairLayout layout;
  const char *errorPrefix;  // nullptr when the pair loads
  friend void PrintTo(const SelectionCase &c, std::ostream *os) { *os << c.name; }
};

class TokenizerSelection : public Pairs, public ::testing::WithParamInterface<SelectionCase> {};

// Builds en-vi as the case lays it out, sends one line, and checks both the reply and what the
// pool kept; a failed load leaves nothing loaded.
TEST_P(TokenizerSelection, LoadsTheRightModelFiles) {
  const SelectionCase &c = GetParam();
  makePair(models_.path(), "en-vi", c.layout);
  ChildProcess helper = start();
  std::vector<std::string> body;
  const json header = request(helper, "en-vi", {"xin chào các bạn"}, &body);
  if (c.errorPrefix == nullptr) {
    EXPECT_EQ(header.at("ok"), true) << header.dump();
    EXPECT_EQ(body, std::vector<std::string>{"xin chào các bạn"});
    EXPECT_EQ(ping(helper), R"({"ok":true,"loaded":["en-vi"]})");
  } else {
    EXPECT_EQ(header.at("ok"), false);
    EXPECT_TRUE(header.at("error").get<std::string>().starts_with(c.errorPrefix)) << header.dump();
    EXPECT_EQ(ping(helper), R"({"ok":true,"loaded":[]})");
  }
}

using enum SpmFile;
// A joint model that is a file is used even when broken, and then broken separate files do not
// matter; a joint directory counts as absent. Without a joint model, the source file is checked
// before the target. A missing rules file fails with the run time's own message.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TokenizerSelection,
    ::testing::Values(
        SelectionCase{"JointAlone", {.joint = kModel}, nullptr},
        SelectionCase{"JointWinsOverBrokenSeparate",
                      {.joint = kModel, .source = kNotAModel, .target = kNotAModel},
                      nullptr},
        SelectionCase{
            "SeparateModels", {.joint = kAbsent, .source = kModel, .target = kModel}, nullptr},
        SelectionCase{"JointDirectoryIsIgnored",
                      {.joint = kDirectory, .source = kModel, .target = kModel},
                      nullptr},
        SelectionCase{"BrokenJointIsNotSkipped",
                      {.joint = kNotAModel, .source = kModel, .target = kModel},
                      "joint.spm.model: "},
        SelectionCase{"NoTokenizers", {.joint = kAbsent}, "src.spm.model: "},
        SelectionCase{"JointDirectoryWithoutSeparate", {.joint = kDirectory}, "src.spm.model: "},
        SelectionCase{"TargetMissing", {.joint = kAbsent, .source = kModel}, "tgt.spm.model: "},
        SelectionCase{"NoInferenceModel",
                      {.rules = std::nullopt},
                      "Unable to open file 'test.model' in model '"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Pairs, ReplyHasOneBodyLinePerSourceLine) {
  // Each rule is a source text, a tab and its result.
  makePair(models_.path(), "en-vi",
           {.rules = "xin chào\thello\n"
                     "hai dòng\tone\\ntwo\\r\\nthree\n"
                     "trống\t!none\n"});
  ChildProcess helper = start();
  std::vector<std::string> body;
  const json header =
      request(helper, "en-vi", {"xin chào", "hai dòng", "trống", "", "tôi đang học"}, &body);
  EXPECT_EQ(header.at("n"), 5);
  // One body line per source line. The escaped breaks in the second rule come out as spaces,
  // "!none" gives an empty line, the empty text stays empty, and a text without a rule passes
  // through.
  EXPECT_EQ(body, (std::vector<std::string>{"hello", "one two  three", "", "", "tôi đang học"}));
  EXPECT_EQ(ping(helper), R"({"ok":true,"loaded":["en-vi"]})");  // nothing more was written
}

TEST_F(Pairs, LoadTimeIsReportedOnlyForTheLoad) {
  makePair(models_.path(), "en-vi", {});
  ChildProcess helper = start();
  // The first reply only needs some load time; the reused one must report exactly 0.
  const std::regex loaded(R"(\{"ok":true,"n":1,"ms":\d+,"load_ms":\d+\})");
  const std::string reused = R"(\{"ok":true,"n":1,"ms":\d+,"load_ms":0\})";
  // All requests go in one write, and the replies must come back in the same order.
  ASSERT_TRUE(helper.write("tr en-vi 1\nhello\ntr en-vi 1\nhello\nunload\n"));
  EXPECT_TRUE(std::regex_match(helper.readLine().value(), loaded));
  EXPECT_EQ(helper.readLine(), "hello");
  EXPECT_TRUE(std::regex_match(helper.readLine().value(), std::regex(reused)));
  EXPECT_EQ(helper.readLine(), "hello");
  EXPECT_EQ(helper.readLine(), R"({"ok":true})");
  EXPECT_EQ(ping(helper), R"({"ok":true,"loaded":[]})");
}

// "!fail" on the second line fails the whole request. The error reply has no body, yet the pair
// stays loaded, and the next request reuses it with load_ms 0.
TEST_F(Pairs, FailedTranslationKeepsThePairLoaded) {
  makePair(models_.path(), "vi-en", {.rules = "hỏng\t!fail\n"});
  ChildProcess helper = start();
  // dump writes object keys in sorted order, hence error before ok.
  EXPECT_EQ(request(helper, "vi-en", {"tốt", "hỏng"}, nullptr).dump(),
            R"({"error":"test backend: translation failed","ok":false})");
  EXPECT_EQ(ping(helper), R"({"ok":true,"loaded":["vi-en"]})");
  std::vector<std::string> body;
  EXPECT_EQ(request(helper, "vi-en", {"tốt"}, &body).at("load_ms"), 0);
  EXPECT_EQ(body, std::vector<std::string>{"tốt"});
}

TEST_F(Pairs, LeastRecentlyUsedPairIsEvicted) {
  for (const char *pair : {"vi-en", "en-vi", "fr-vi"}) makePair(models_.path(), pair, {});
  ChildProcess helper = start({"--max-loaded", "2"});
  // With two slots, the second vi-en refreshes that pair, so fr-vi evicts en-vi.
  for (const char *pair : {"vi-en", "en-vi", "vi-en", "fr-vi"}) {
    ASSERT_EQ(request(helper, pair, {"a"}, nullptr).at("ok"), true);
    // Discards the single body line, which request does not read when given no body vector.
    helper.readLine();
  }
  EXPECT_EQ(ping(helper), R"({"ok":true,"loaded":["fr-vi","vi-en"]})");
}

// The expected bodies show "!threads" reporting the thread count the pair was loaded with.
TEST_F(Pairs, ThreadAndPoolLimitsBelowTwoBecomeOne) {
  for (const char *pair : {"en-vi", "vi-en"}) {
    makePair(models_.path(), pair, {.rules = "threads\t!threads\n"});
  }
  ChildProcess helper = start({"--threads", "0", "--max-loaded", "-5"});
  std::vector<std::string> body;
  request(helper, "en-vi", {"threads"}, &body);
  request(helper, "vi-en", {"threads"}, &body);
  EXPECT_EQ(body, (std::vector<std::string>{"1", "1"}));
  // A limit of one means en-vi was evicted when vi-en loaded.
  EXPECT_EQ(ping(helper), R"({"ok":true,"loaded":["vi-en"]})");
  // A second helper on the same folder shows that a positive count passes through unchanged.
  ChildProcess four = start({"--threads", "4"});
  body.clear();
  request(four, "en-vi", {"threads"}, &body);
  EXPECT_EQ(body, std::vector<std::string>{"4"});
}

TEST_F(Pairs, ErrorTextsAreEscaped) {
  // The models folder name travels inside the load error, control characters and all.
  const std::string odd = models_.path() + "/q\"b\\t\tn\nở";
  // Started directly because start() would pass the plain models folder; the odd folder need not
  // exist, since the error only comes at the first request.
  ChildProcess helper({ZELVAN_MT_TEST_PROGRAM, "--models", odd});
  ASSERT_TRUE(helper.write("tr en-vi 1\nx\n"));
  EXPECT_EQ(helper.readLine(),
            R"({"ok":false,"error":"Unable to open file 'test.model' in model ')" + models_.path() +
                R"(/q\"b\\t\u0009n\nở/en-vi'"})");
}

}  // namespace
}  // namespace zelvan::mt::test
