// The pair pool in process: least-recently-used eviction and what the reported times cover,
// measured against a scripted clock.
#include "mt/pair_pool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <deque>
#include <stdexcept>

#include "tests/mt/pair_fixture.h"
#include "tests/mt/test_backend.h"

namespace zelvan::mt::test {
namespace {

using std::chrono::microseconds;
using std::chrono::steady_clock;

// Wraps the test run time and counts the loads.
class CountingBackend final : public InferenceBackend {
 public:
  // Counts every load attempt, including ones the inner backend fails, before passing it on.
  std::unique_ptr<InferenceModel> load(const std::string &dir, unsigned threads) override {
    ++loads;
    return inner_->load(dir, threads);
  }
  int loads = 0;

 private:
  std::unique_ptr<InferenceBackend> inner_ = makeTestBackend();
};

// Each test gets a fresh models folder with three pairs in the default layout: an empty rules file
// and a trained joint tokenizer.
class Pool : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char *pair : {"aa-bb", "bb-aa", "cc-aa"}) makePair(models_.path(), pair, {});
  }
  // The pool gets one thread and the given limit; the clock defaults to the real steady clock.
  PairPool makePool(unsigned maxLoaded, PairPool::Clock clock = &steady_clock::now) {
    return PairPool({models_.path(), 1, maxLoaded}, backend_, std::move(clock));
  }

  TempDir models_;
  CountingBackend backend_;
};

struct EvictionCase {
  const char *name;
  unsigned maxLoaded;
  std::vector<std::string> requests;
  std::vector<std::string> loaded;
  int loads;
  friend void PrintTo(const EvictionCase &c, std::ostream *os) { *os << c.name; }
};

class Eviction : public Pool, public ::testing::WithParamInterface<EvictionCase> {};

TEST_P(Eviction, KeepsTheMostRecentlyUsedPairs) {
  const EvictionCase &c = GetParam();
  PairPool pool = makePool(c.maxLoaded);
  // Each request loads its pair unless the pair is still in the pool.
  for (const std::string &pair : c.requests) pool.translate(pair, {"a"});
  EXPECT_EQ(pool.loaded(), c.loaded);
  EXPECT_EQ(backend_.loads, c.loads);
}

// In UseRefreshesAPair with two slots, bb-aa and aa-bb load and bb-aa is used again, so cc-aa
// evicts aa-bb: 3 loads. In OldestLoadGoes, cc-aa evicts bb-aa, and bb-aa's return evicts aa-bb: 4
// loads. Expected lists are in name order, not use order.
INSTANTIATE_TEST_SUITE_P(
    Requests, Eviction,
    ::testing::Values(
        EvictionCase{
            "UseRefreshesAPair", 2, {"bb-aa", "aa-bb", "bb-aa", "cc-aa"}, {"bb-aa", "cc-aa"}, 3},
        EvictionCase{
            "OldestLoadGoes", 2, {"bb-aa", "aa-bb", "cc-aa", "bb-aa"}, {"bb-aa", "cc-aa"}, 4},
        EvictionCase{
            "OneSlotReloadsOnEverySwitch", 1, {"aa-bb", "bb-aa", "aa-bb", "aa-bb"}, {"aa-bb"}, 3},
        EvictionCase{
            "RoomForAll", 3, {"cc-aa", "aa-bb", "bb-aa", "aa-bb"}, {"aa-bb", "bb-aa", "cc-aa"}, 3}),
    [](const auto &info) { return std::string(info.param.name); });

// With one slot, aa-bb is evicted before the missing zz-aa fails to load, so the pool ends empty.
TEST_F(Pool, FailedLoadStillEvictsAndInsertsNothing) {
  PairPool pool = makePool(1);
  pool.translate("aa-bb", {"a"});
  EXPECT_THROW(pool.translate("zz-aa", {"a"}), std::runtime_error);
  EXPECT_TRUE(pool.loaded().empty());
}

// A FIFO in a pair folder would block the run time that opens it; a device would never end.
TEST_F(Pool, APairFileThatIsNoRegularFileIsRefusedUnopened) {
  PairPool pool = makePool(2);
  const std::filesystem::path pair = std::filesystem::path(models_.path()) / "aa-bb";
  // The real model is set aside so it can be put back at the end.
  std::filesystem::rename(pair / "joint.spm.model", pair / "joint.spm.model.real");
  ASSERT_EQ(mkfifo((pair / "joint.spm.model").c_str(), 0600), 0);
  try {
    pool.translate("aa-bb", {"a"});
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error &failure) {
    EXPECT_STREQ(failure.what(), "joint.spm.model: not a regular file");
  }
  std::filesystem::remove(pair / "joint.spm.model");
  // A symbolic link to a device must be refused as well.
  std::filesystem::create_symlink("/dev/zero", pair / "joint.spm.model");
  EXPECT_THROW(pool.translate("aa-bb", {"a"}), std::runtime_error);
  std::filesystem::remove(pair / "joint.spm.model");
  std::filesystem::rename(pair / "joint.spm.model.real", pair / "joint.spm.model");
  // Once the real file is back, the same pool loads the pair, so the refusals left nothing behind.
  EXPECT_EQ(pool.translate("aa-bb", {"a"}).texts.size(), 1u);
}

TEST_F(Pool, UnloadEmptiesThePoolAndTheNextRequestLoadsAgain) {
  PairPool pool = makePool(3);
  pool.translate("aa-bb", {"a"});
  pool.unloadAll();
  EXPECT_TRUE(pool.loaded().empty());
  pool.translate("aa-bb", {"a"});
  EXPECT_EQ(backend_.loads, 2);
}

TEST_F(Pool, TimesCoverLoadingAndTranslatingSeparately) {
  // Clock readings in order: load start, load end, translation start, translation end.
  auto readings = std::make_shared<std::deque<microseconds>>(
      std::deque<microseconds>{microseconds(1000), microseconds(31900), microseconds(32000),
                               microseconds(37999), microseconds(50000), microseconds(62000)});
  // The deque is shared so the test can still see what is left after the pool copies the clock.
  PairPool pool = makePool(2, [readings] {
    const microseconds now = readings->front();
    readings->pop_front();
    return steady_clock::time_point(now);
  });
  const Translation first = pool.translate("aa-bb", {"xin chào"});
  // Loading spans 31900 - 1000 = 30900 µs and translating spans 5999 µs; both truncate, to 30 and
  // 5 ms.
  EXPECT_EQ(first.loadMs, 30u);
  EXPECT_EQ(first.ms, 5u);
  EXPECT_EQ(first.texts, std::vector<std::string>{"xin chào"});
  const Translation second = pool.translate("aa-bb", {"xin chào"});
  // The second request is a hit, so it takes only two readings: 50000 to 62000 µs gives 12 ms and
  // no load time.
  EXPECT_EQ(second.loadMs, 0u);
  EXPECT_EQ(second.ms, 12u);
  // All six readings were taken: four by the request that loaded and two by the one that did not.
  EXPECT_TRUE(readings->empty());
}

// A run time that loses results must not produce a reply with fewer body lines than asked.
TEST_F(Pool, ResultCountMismatchIsAnError) {
  struct ShortModel final : InferenceModel {
    std::vector<Tokens> translate(const std::vector<Tokens> &) override { return {}; }
  };
  struct ShortBackend final : InferenceBackend {
    std::unique_ptr<InferenceModel> load(const std::string &, unsigned) override {
      return std::make_unique<ShortModel>();
    }
  } backend;
  // Built directly because this backend replaces the counting one.
  PairPool pool({models_.path(), 1, 1}, backend);
  try {
    pool.translate("aa-bb", {"a", "b"});
    FAIL() << "expected an error";
  } catch (const std::runtime_error &error) {
    EXPECT_STREQ(error.what(), "translation returned 0 results for 2 lines");
  }
  // The load itself succeeded, so the pair stays loaded although its translation failed.
  EXPECT_EQ(pool.loaded(), std::vector<std::string>{"aa-bb"});
}

}  // namespace
}  // namespace zelvan::mt::test
