#include "mt/pair_pool.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "platform/regular_file.h"

#include "mt/tokenizer.h"

namespace zelvan::mt {
namespace {

// The run time and the tokenizers open the pair's files by path and read them whole. Each file
// of the folder must be a regular file of a size a model can have: a FIFO there would block the
// helper for good, a device would never end. A missing folder is left to the run time to report.
void checkPairFiles(const std::string &dir) {
  constexpr std::uint64_t kMaxFileBytes = std::uint64_t(8) << 30;
  std::error_code error;
  for (const auto &entry : std::filesystem::directory_iterator(dir, error)) {
    if (entry.is_directory(error)) continue;
    if (auto problem = checkRegularFile(entry.path(), kMaxFileBytes)) {
      throw std::runtime_error(entry.path().filename().string() + ": " + problem->reason);
    }
  }
}

}  // namespace

// Members are destroyed in reverse order: the target tokenizer, the source tokenizer, then the
// model (which stops its worker threads).
struct PairPool::LoadedPair {
  std::unique_ptr<InferenceModel> model;
  Tokenizer source;
  Tokenizer target;
  std::uint64_t lastUse = 0;
};

PairPool::PairPool(PoolSettings settings, InferenceBackend &backend, Clock clock)
    : settings_(std::move(settings)), backend_(backend), clock_(std::move(clock)) {
  if (settings_.maxLoaded == 0) settings_.maxLoaded = 1;
}

PairPool::~PairPool() = default;

Translation PairPool::translate(const std::string &pair, const std::vector<std::string> &lines) {
  Translation result;
  LoadedPair &loaded = acquire(pair, result.loadMs);
  result.texts = runBatch(loaded, lines, result.ms);
  return result;
}

std::vector<std::string> PairPool::loaded() const {
  std::vector<std::string> names;
  names.reserve(pairs_.size());
  for (const auto &entry : pairs_) names.push_back(entry.first);
  return names;
}

void PairPool::unloadAll() {
  pairs_.clear();
}

PairPool::LoadedPair &PairPool::acquire(const std::string &pair, std::uint64_t &loadMs) {
  if (const auto found = pairs_.find(pair); found != pairs_.end()) {
    found->second->lastUse = ++useCounter_;
    loadMs = 0;
    return *found->second;
  }
  // Room is made before loading; the eviction stands even when the load then fails.
  while (!pairs_.empty() && pairs_.size() >= settings_.maxLoaded) evictLeastRecent();
  const auto t0 = clock_();
  std::unique_ptr<LoadedPair> loaded = load(pair);
  loaded->lastUse = ++useCounter_;
  loadMs = elapsedMs(t0);
  return *pairs_.emplace(pair, std::move(loaded)).first->second;
}

void PairPool::evictLeastRecent() {
  auto oldest = pairs_.begin();
  for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
    if (it->second->lastUse < oldest->second->lastUse) oldest = it;
  }
  pairs_.erase(oldest);
}

std::unique_ptr<PairPool::LoadedPair> PairPool::load(const std::string &pair) {
  const std::string dir = settings_.modelsDir + "/" + pair;
  checkPairFiles(dir);
  auto loaded = std::make_unique<LoadedPair>();
  loaded->model = backend_.load(dir, settings_.threads);
  const TokenizerFiles files = chooseTokenizerFiles(dir);
  loaded->source.load(dir, files.source);
  loaded->target.load(dir, files.target);
  return loaded;
}

std::vector<std::string> PairPool::runBatch(LoadedPair &loaded,
                                            const std::vector<std::string> &lines,
                                            std::uint64_t &ms) {
  const auto t1 = clock_();
  std::vector<Tokens> batch;
  batch.reserve(lines.size());
  for (const std::string &line : lines) batch.push_back(loaded.source.encode(line));
  const std::vector<Tokens> best = loaded.model->translate(batch);
  ms = elapsedMs(t1);
  // A reply carries exactly one body line per source line, so a short or long result is an error.
  if (best.size() != lines.size()) {
    throw std::runtime_error("translation returned " + std::to_string(best.size()) +
                             " results for " + std::to_string(lines.size()) + " lines");
  }
  std::vector<std::string> texts;
  texts.reserve(best.size());
  for (const Tokens &pieces : best) texts.push_back(loaded.target.decode(pieces));
  return texts;
}

std::uint64_t PairPool::elapsedMs(std::chrono::steady_clock::time_point since) const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - since);
  return elapsed.count() > 0 ? static_cast<std::uint64_t>(elapsed.count()) : 0;
}

}  // namespace zelvan::mt
