// The pairs loaded into memory: loads a pair folder on first use, evicts the least recently used
// pair when the pool is full, and translates one request's lines as one batch.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mt/inference.h"

namespace zelvan::mt {

struct PoolSettings {
  std::string modelsDir;   // one sub-folder per pair, named like the pair ("en-vi")
  unsigned threads = 2;    // inference threads for each loaded pair
  unsigned maxLoaded = 3;  // at least 1
};

struct Translation {
  std::vector<std::string> texts;  // one per source line, in order; may hold line breaks
  std::uint64_t ms = 0;            // tokenisation and translation, never loading
  std::uint64_t loadMs = 0;        // 0 when the pair was already loaded
};

class PairPool {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  PairPool(PoolSettings settings, InferenceBackend &backend,
           Clock clock = &std::chrono::steady_clock::now);
  ~PairPool();
  PairPool(const PairPool &) = delete;
  PairPool &operator=(const PairPool &) = delete;

  // Translates `lines` with the pair `pair` (a well-formed pair name), loading it first when it
  // is not in memory. Throws std::exception with a message on any failure: a failed load leaves
  // the pair out of the pool (an eviction made for it stands), a failed translation keeps it.
  Translation translate(const std::string &pair, const std::vector<std::string> &lines);

  // The loaded pair names in ascending byte order.
  std::vector<std::string> loaded() const;

  // Releases every pair; the use counter goes on counting.
  void unloadAll();

 private:
  struct LoadedPair;

  LoadedPair &acquire(const std::string &pair, std::uint64_t &loadMs);
  void evictLeastRecent();
  std::unique_ptr<LoadedPair> load(const std::string &pair);
  std::vector<std::string> runBatch(LoadedPair &loaded, const std::vector<std::string> &lines,
                                    std::uint64_t &ms);
  std::uint64_t elapsedMs(std::chrono::steady_clock::time_point since) const;

  PoolSettings settings_;
  InferenceBackend &backend_;
  Clock clock_;
  std::map<std::string, std::unique_ptr<LoadedPair>> pairs_;
  std::uint64_t useCounter_ = 0;  // never reset, so every last-use stamp is unique
};

}  // namespace zelvan::mt
