// A translation round trip through the service and zelvanMT-testbackend over real pipes: the
// time per request and per sentence line, split into preparation (detection, protection,
// shorthand and sentence fixing on the caller's thread), the helper round trips, and finishing
// (restoring protected pieces, spacing, the output check). The test run time echoes its input,
// so the helper part is framing, SentencePiece and the pipes, not a model.
#include <benchmark/benchmark.h>

#include <string>

#include "installed_pairs.h"
#include "platform/testing/manual_main_loop.h"

namespace zelvan {
namespace {

struct Sample {
  const char *label;
  const char *sentence;
};

const Sample kSamples[] = {
    {"vi",
     "Hôm nay chúng tôi cập nhật phiên bản mới của ứng dụng và sửa lỗi trong settings.json. "},
    {"en", "Today we deploy the new release of the app and fix the login bug in settings.json. "},
};

// n sentences, ten to a paragraph.
std::string text(const Sample &sample, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(sample.sentence) + (i % 10 == 9 ? "\n" : "");
  return out;
}

void BM_TranslateRoundTrip(benchmark::State &state) {
  const Sample &sample = kSamples[state.range(0)];
  const int sentences = static_cast<int>(state.range(1));
  auto loop = std::make_shared<ManualMainLoop>();
  MainLoop::setShared(loop);
  test::InstalledPairs pairs({{"en-vi", ""}, {"vi-en", ""}});
  std::shared_ptr<VupaTranslate> service = pairs.service();
  const std::string source = text(sample, sentences);
  VupaMTResult::Timings total;
  std::int64_t lines = 0;
  for (auto _ : state) {
    VupaMTResult result;
    service->translate(source, "auto", std::nullopt,
                       [&](VupaMTResult r) { result = std::move(r); });
    service->drain();
    loop->runUntilIdle();
    if (!result.ok) state.SkipWithError(result.error.c_str());
    total.prepare += result.timings.prepare;
    total.helper += result.timings.helper;
    total.finish += result.timings.finish;
    lines += result.sentences;
  }
  const auto perRequest = [&](std::chrono::microseconds part) {
    return benchmark::Counter(double(part.count()) / double(state.iterations()));
  };
  state.counters["prepare_us"] = perRequest(total.prepare);
  state.counters["helper_us"] = perRequest(total.helper);
  state.counters["finish_us"] = perRequest(total.finish);
  state.counters["lines"] = benchmark::Counter(double(lines), benchmark::Counter::kAvgIterations);
  state.counters["per_line"] =
      benchmark::Counter(double(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(sample.label);
  service.reset();
  MainLoop::setShared(nullptr);
}
BENCHMARK(BM_TranslateRoundTrip)
    ->ArgsProduct({{0, 1}, {1, 10, 100}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace zelvan
