// The installers' two costs that grow with the size of a download, on a 500 MB file: the SHA-256
// digest (against sha256sum on the same file, with the growth of the peak resident memory while
// hashing) and the download itself from a local nginx (against curl on the same file).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "download.h"
#include "file_digest.h"
#include "platform/child_process.h"
#include "tests/helpers/temp_dir.h"
#include "tests/install/nginx_server.h"

namespace {

namespace fs = std::filesystem;
using zelvan::test::TempDir;

constexpr std::int64_t kFileBytes = 500'000'000;

// The served folder with the 500 MB file of random bytes, made once.
struct Fixture {
  TempDir dir;
  fs::path file = fs::path(dir.path()) / "www" / "big.bin";
  std::unique_ptr<zelvan::test::NginxServer> server;

  Fixture() {
    fs::create_directories(file.parent_path());
    fs::create_directories(dir / "nginx");
    std::ofstream out(file, std::ios::binary);
    std::mt19937_64 random(1);
    std::vector<std::uint64_t> block(1 << 17);
    for (std::int64_t written = 0; written < kFileBytes;) {
      for (auto &word : block) word = random();
      auto bytes = std::min<std::int64_t>(kFileBytes - written, std::int64_t(block.size() * 8));
      out.write(reinterpret_cast<const char *>(block.data()), bytes);
      written += bytes;
    }
  }
  zelvan::test::NginxServer &nginx() {
    if (!server)
      server = std::make_unique<zelvan::test::NginxServer>(dir / "nginx", file.parent_path());
    return *server;
  }
};

Fixture &fixture() {
  static Fixture shared;
  return shared;
}

// The peak resident memory of this process in KiB.
long peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

int runTool(const std::vector<std::string> &argv) {
  zelvan::ChildProcess tool(argv);
  tool.closeInput();
  return tool.exitStatus(std::chrono::minutes(10)).value_or(-1);
}

void BM_FileDigest(benchmark::State &state) {
  const fs::path &file = fixture().file;
  long before = peakResidentKiB();
  for (auto _ : state) benchmark::DoNotOptimize(zelvan::fileDigest(file));
  state.SetBytesProcessed(state.iterations() * kFileBytes);
  state.counters["peak_growth_KiB"] = double(peakResidentKiB() - before);
}
BENCHMARK(BM_FileDigest)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Sha256sum(benchmark::State &state) {
  const std::string file = fixture().file.string();
  for (auto _ : state)
    if (runTool({"sha256sum", file}) != 0) state.SkipWithError("sha256sum failed");
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_Sha256sum)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Download(benchmark::State &state) {
  const std::string url = fixture().nginx().url("/big.bin");
  const fs::path target = fixture().dir / "downloaded.bin";
  for (auto _ : state) {
    fs::remove(target);
    zelvan::DownloadRequest request{url, target, kFileBytes};
    if (zelvan::download(request)) state.SkipWithError("download failed");
  }
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_Download)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Curl(benchmark::State &state) {
  const std::string url = fixture().nginx().url("/big.bin");
  const std::string target = fixture().dir / "curl.bin";
  for (auto _ : state)
    if (runTool({"curl", "-s", "-f", "-o", target, url}) != 0) state.SkipWithError("curl failed");
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_Curl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
