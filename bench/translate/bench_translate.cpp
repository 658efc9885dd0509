// Cost of source-language detection and of text preparation for a 2,000-character paragraph in
// Vietnamese, English and Russian, and of token protection at the length limit of a request.
#include <benchmark/benchmark.h>
#include <zelvan/vupa.h>

#include <string_view>

#include "detect.h"
#include "output_check.h"
#include "patterns.h"
#include "placeholders.h"
#include "protect.h"
#include "sentences.h"
#include "source_text.h"

namespace zelvan {
namespace {

struct Sample {
  const char *language;
  const char *seed;
};

const Sample kSamples[] = {
    {"vi",
     "Hôm nay chúng tôi cập nhật phiên bản mới của ứng dụng, sửa lỗi đăng nhập trên "
     "https://example.vn/login và tối ưu hàm loadConfig trong tệp settings.json. Người dùng "
     "có thể tải bản cài đặt về máy và chạy thử ngay. "},
    {"en",
     "Today we deploy the new release of the app, fix the login bug on "
     "https://example.com/login and speed up loadConfig in settings.json. Users can "
     "download the installer and try it right away. "},
    {"ru",
     "Сегодня мы выпускаем новую версию приложения, исправляем ошибку входа на "
     "https://example.ru/login и ускоряем функцию loadConfig в файле settings.json. "
     "Пользователи могут скачать установщик и сразу попробовать. "},
};

// The shipped shorthand table, with the engine's word tables loaded as the input method loads
// them, so that the sentence fixer consults its correction tables.
const VupaMTText::ShorthandTable &shippedData() {
  static const VupaMTText::ShorthandTable table = [] {
    vupa_load_data_dir(ZELVAN_DATA_DIR);
    return VupaMTText::engineShorthand();
  }();
  return table;
}

// The seed repeated to 2,000 characters.
std::string paragraph(const char *seed) {
  icu::UnicodeString unit = VupaMTText::fromUtf8(seed), text;
  while (text.countChar32() < 2000) text.append(unit);
  text.truncate(text.moveIndex32(0, 2000));
  return VupaMTText::toUtf8(text);
}

void BM_Detect(benchmark::State &state) {
  const Sample &sample = kSamples[state.range(0)];
  std::string text = paragraph(sample.seed);
  const std::vector<std::string> candidates = {"vi", "en", "fr", "de", "es"};
  const VupaMTText::ShorthandTable &shorthand = shippedData();
  for (auto _ : state) benchmark::DoNotOptimize(VupaMTDetect::detect(text, candidates, shorthand));
  state.SetLabel(sample.language);
}

// What happens to a paragraph before it goes to the model: protection, shorthand and sentence
// fixing (Vietnamese source), the glossary (into Vietnamese), sentence splitting and generic
// placeholders.
void BM_Prepare(benchmark::State &state) {
  const Sample &sample = kSamples[state.range(0)];
  std::string text = paragraph(sample.seed);
  std::string_view to = std::string_view(sample.language) == "vi" ? "en" : "vi";
  const VupaMTText::ShorthandTable &shorthand = shippedData();
  for (auto _ : state) {
    VupaMTText::PreparedSource source =
        VupaMTText::prepareSource(text, sample.language, to, shorthand);
    for (const std::string &sentence : VupaMTText::splitSentences(source.text, sample.language))
      benchmark::DoNotOptimize(VupaMTText::toGenericPlaceholders(sentence, "en-fr"));
  }
  state.SetLabel(sample.language);
}

// What happens to the model's output: restoring tokens, spacing repair and the output check.
void BM_Finish(benchmark::State &state) {
  const Sample &sample = kSamples[state.range(0)];
  std::string text = paragraph(sample.seed);
  VupaMTText::TokenList tokens;
  std::string output = VupaMTText::protectTokens(text, tokens);
  for (auto _ : state) {
    VupaMTText::Restored restored = VupaMTText::restore(output, tokens);
    std::string repaired = VupaMTText::repairSpacing(restored.text, text, tokens);
    benchmark::DoNotOptimize(
        VupaMTText::checkOutput(text, repaired, restored.missing, sample.language, "vi"));
  }
  state.SetLabel(sample.language);
}

// Token protection of a request at the length limit (20,000 characters) made of one unit
// repeated: words glued by dots or hyphens are one long run for the e-mail and file-name kinds.
void BM_ProtectLong(benchmark::State &state) {
  static const char *const kUnits[] = {"a", "a.", "a-", "a1 ", "x_y-"};
  const char *unit = kUnits[state.range(0)];
  constexpr std::size_t kRequestLimit = 20000;
  std::string text;
  while (text.size() < kRequestLimit) text += unit;
  text.resize(kRequestLimit);
  for (auto _ : state) {
    VupaMTText::TokenList tokens;
    benchmark::DoNotOptimize(VupaMTText::protectTokens(text, tokens));
  }
  state.SetLabel(std::string("\"") + unit + "\" repeated");
}

BENCHMARK(BM_Detect)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Prepare)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Finish)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProtectLong)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvan
