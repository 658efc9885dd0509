// Costs seen by the translation client: a "ping" round trip and a 100-line request through
// zelvanMT-testbackend, both over real pipes. The test run time echoes its pieces, so the
// request measures framing, SentencePiece encoding and decoding, and the pipes.
#include <benchmark/benchmark.h>

#include <memory>

#include <stdexcept>
#include <string>

#include "tests/mt/pair_fixture.h"

namespace zelvan::mt::test {
namespace {

struct Helper {
  TempDir models;
  std::unique_ptr<ChildProcess> process;

  Helper() {
    makePair(models.path(), "vi-en", {});
    process = std::make_unique<ChildProcess>(
        std::vector<std::string>{ZELVAN_MT_TEST_PROGRAM, "--models", models.path()});
  }

  std::string expectLine() {
    std::optional<std::string> line = process->readLine();
    if (!line) throw std::runtime_error("zelvanMT-testbackend ended");
    return *line;
  }
};

void BM_PingRoundTrip(benchmark::State &state) {
  Helper helper;
  for (auto _ : state) {
    helper.process->write("ping\n");
    benchmark::DoNotOptimize(helper.expectLine());
  }
}
BENCHMARK(BM_PingRoundTrip)->UseRealTime();

void BM_Request100Lines(benchmark::State &state) {
  Helper helper;
  std::string request = "tr vi-en 100\n";
  for (int i = 0; i < 100; ++i) {
    request += "hôm nay trời đẹp quá, chúng ta đi ăn phở nhé " + std::to_string(i) + "\n";
  }
  for (auto _ : state) {
    helper.process->write(request);
    for (int i = 0; i < 101; ++i) benchmark::DoNotOptimize(helper.expectLine());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Request100Lines)->UseRealTime();

}  // namespace
}  // namespace zelvan::mt::test
