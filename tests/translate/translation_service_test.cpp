// The translation service over pairs of the test run time: routes, missing models, protected
// pieces, paragraphs and failures, with results handed back through a manual main loop.
#include "translation_service.h"

#include <gtest/gtest.h>

#include "installed_pairs.h"
#include "platform/testing/manual_main_loop.h"

namespace zelvan::test {
namespace {

using Codes = std::vector<std::string>;

// Each entry maps a pair code to tab-separated source and target lines. The "⟦0⟧" lines match text
// whose protected piece was swapped for a placeholder. The "Call" target drops that placeholder,
// which the kept_lost test relies on. "Broken." maps to "!fail", which makes the test backend
// fail. "en-fr" and "zh-en" have no lines, so those pairs exist but translate nothing.
const InstalledPairs::Rules kRules = {
    {"en-vi",
     "Hello world.\tXin chào thế giới.\n"
     "Good morning.\tChào buổi sáng.\n"
     "Open ⟦0⟧ now.\tMở ⟦0⟧ ngay.\n"
     "Call ⟦0⟧ today.\tGọi hôm nay.\n"
     "Hello everyone, I am here.\tXin chào mọi người, tôi ở đây.\n"
     "Broken.\t!fail\n"},
    {"vi-en", "Xin chào các bạn.\tHello friends.\n"},
    {"fr-en", "Bonjour tout le monde, je suis là.\tHello everyone, I am here.\n"},
    {"en-fr", ""},
    {"en-zh", "Hello world.\tab\nGood morning.\tcd\n"},
    {"zh-en", ""},
};

// Members are built in declaration order: the loop, then the pairs, then a service taken from
// them. The constructor then makes that loop the shared one for the whole test.
class TranslationService : public ::testing::Test {
 protected:
  TranslationService() { MainLoop::setShared(loop); }
  // The destructor drains the service while the loop is still the shared one, then clears it so
  // the next test starts from nothing.
  ~TranslationService() override {
    if (service) service->drain();
    MainLoop::setShared(nullptr);
  }

  // Translates and waits for the result on the main loop.
  VupaMTResult translate(std::string_view text, std::string_view to = "auto",
                         std::optional<std::string> from = std::nullopt) {
    // The callback only stores the result. A result that never arrives leaves this empty.
    std::optional<VupaMTResult> got;
    service->translate(text, to, from, [&](VupaMTResult result) { got = std::move(result); });
    // Set already would mean the service called back inside translate, not through the loop.
    EXPECT_FALSE(got) << "a translation comes back through the main loop, never at once";
    // Waits for the service's work first, then runs the loop so that the callback posted to it
    // fires. Reversing the two could run the loop before anything was posted.
    service->drain();
    loop->runUntilIdle();
    // On a missing result, returns a default value so the checks fail on its fields instead of
    // throwing.
    return got.value_or(VupaMTResult{});
  }

  std::shared_ptr<ManualMainLoop> loop = std::make_shared<ManualMainLoop>();
  InstalledPairs pairs{kRules};
  // Not const: MissingModels replaces it with a service built with other arguments.
  std::shared_ptr<VupaTranslate> service = pairs.service();
};

// The expected result of one route. An empty via means the pair is used directly. Sentences counts
// the work done: one French sentence going through English is expected as 2.
struct Route {
  const char *name;
  const char *text;
  const char *to;
  const char *translation;
  const char *from, *target, *via;
  int sentences;
};
// Prints only the name, so gtest reports a failing parameter by its name.
void PrintTo(const Route &r, std::ostream *out) {
  *out << r.name;
}

class Routes : public TranslationService, public ::testing::WithParamInterface<Route> {};

TEST_P(Routes, GoDirectlyOrThroughEnglish) {
  const Route &r = GetParam();
  VupaMTResult result = translate(r.text, r.to);
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.text, r.translation);
  EXPECT_EQ(result.from, r.from);
  EXPECT_EQ(result.to, r.target);
  EXPECT_EQ(result.via, r.via);
  EXPECT_EQ(result.sentences, r.sentences);
  EXPECT_TRUE(result.error.empty());
}

// The name generator uses each Route's name, so names must stay letters and digits only. In the
// Chinese case "ab" and "cd" join as "abcd" with no space. In the URL case the link is protected,
// matched through the "⟦0⟧" rule, and put back.
INSTANTIATE_TEST_SUITE_P(
    Texts, Routes,
    ::testing::Values(Route{"EnglishIntoMyLanguage", "Hello world.", "auto", "Xin chào thế giới.",
                            "en", "vi", "", 1},
                      Route{"MyLanguageIntoTheOther", "Xin chào các bạn.", "auto", "Hello friends.",
                            "vi", "en", "", 1},
                      Route{"FrenchThroughEnglish", "Bonjour tout le monde, je suis là.", "auto",
                            "Xin chào mọi người, tôi ở đây.", "fr", "vi", "en", 2},
                      Route{"ChineseJoinsSentencesWithoutSpaces", "Hello world. Good morning.",
                            "zh", "abcd", "en", "zh", "", 2},
                      Route{"ParagraphsKeepTheirEmptyLine", "Hello world.\n\nGood morning.", "auto",
                            "Xin chào thế giới.\n\nChào buổi sáng.", "en", "vi", "", 2},
                      Route{"ProtectedPiecesComeBack", "Open https://example.com/x?y=1 now.",
                            "auto", "Mở https://example.com/x?y=1 ngay.", "en", "vi", "", 1}),
    [](const auto &info) { return std::string(info.param.name); });

// The protected config_file becomes ⟦0⟧, and the rule's target has no ⟦0⟧. The piece is lost, but
// the result stays ok and carries the kept_lost warning.
TEST_F(TranslationService, ALostProtectedPieceIsAWarning) {
  VupaMTResult result = translate("Call config_file today.");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.text, "Gọi hôm nay.");
  EXPECT_EQ(result.warn, Codes{"kept_lost"});
}

// With source and target both "vi", the service takes English as the source and still produces
// Vietnamese.
TEST_F(TranslationService, SameLanguageBothWaysTakesTheOtherAsSource) {
  VupaMTResult result = translate("Hello world.", "vi", "vi");
  EXPECT_EQ(result.from, "en");
  EXPECT_EQ(result.text, "Xin chào thế giới.");
}

// Runtime is the second argument to pairs.service. Pair and need are what the no_model error must
// name.
struct Missing {
  const char *name;
  const char *text;
  std::optional<std::string> from;
  bool runtime;
  const char *pair;
  Codes need;
};
void PrintTo(const Missing &m, std::ostream *out) {
  *out << m.name;
}

class MissingModels : public TranslationService, public ::testing::WithParamInterface<Missing> {};

TEST_P(MissingModels, AreReportedAtOnceWithoutTheHelper) {
  const Missing &m = GetParam();
  // The service is replaced before any call, so the fixture's destructor drains this one.
  service = pairs.service(std::chrono::seconds(30), m.runtime);
  std::optional<VupaMTResult> got;
  service->translate(m.text, "auto", m.from, [&](VupaMTResult r) { got = std::move(r); });
  // Unlike the fixture's translate, no loop is run, so the result must already be set when the
  // call returns.
  ASSERT_TRUE(got) << "delivered inside the call";
  EXPECT_FALSE(got->ok);
  EXPECT_EQ(got->error, "no_model");
  EXPECT_EQ(got->pair, m.pair);
  EXPECT_EQ(got->need, m.need);
  EXPECT_EQ(got->ms, 0);
  // No helper process was started for a pair that cannot be served.
  EXPECT_TRUE(pairs.helperPids().empty());
}

// Korean has no installed pair, so the source comes from the text itself. French is installed, but
// the service is built with runtime false.
INSTANTIATE_TEST_SUITE_P(
    Texts, MissingModels,
    ::testing::Values(
        Missing{"KoreanNotInstalled", "안녕하세요 여러분", std::nullopt, true, "ko-en", {"ko"}},
        Missing{
            "RuntimeMissing", "Bonjour tout le monde, je suis là.", "fr", false, "fr-en", {"fr"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The failing rule gives only the backend's message. The source is still detected as "en", and
// every other field stays empty or zero.
TEST_F(TranslationService, AHelperFailureLeavesNothingButItsMessage) {
  VupaMTResult result = translate("Broken.");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "test backend: translation failed");
  EXPECT_EQ(result.from, "en");
  EXPECT_TRUE(result.text.empty());
  EXPECT_TRUE(result.via.empty());
  EXPECT_EQ(result.sentences, 0);
  EXPECT_EQ(result.modelMs, 0);
}

TEST_F(TranslationService, LongTextIsCutToTheLimit) {
  // Fifty characters over the limit. No rule matches runs of 'a', and the test expects a result
  // exactly kMaxCharacters long.
  std::string text(VupaTranslate::kMaxCharacters + 50, 'a');
  VupaMTResult result = translate(text);
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.text.size(), VupaTranslate::kMaxCharacters);
}

}  // namespace
}  // namespace zelvan::test
