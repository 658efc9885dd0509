/*
 * Drives VupaVoice against the real helper program and a fake install. Audio sources are replaced
 * by FixedSource and time runs on a ManualMainLoop. A test calls nextSource, then start, then
 * stop. Results reach the callback only after drain lets the queued helper work finish and
 * runUntilIdle runs the tasks it posted to the main loop. helperPid reads the helper's process id
 * on its own queue.
 */
#include "voice/voice_controller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/manual_main_loop.h"
#include "voice_testkit.h"

namespace zelvan {
namespace {

using namespace std::chrono_literals;
using test::FixedSource;
using test::ScopedEnv;
using test::VoiceInstall;

class VoiceControllerTest : public ::testing::Test {
 protected:
  // The shared loop is installed in the constructor body, after every member including voice has
  // been created. The destructor releases voice before it clears the loop.
  VoiceControllerTest() { MainLoop::setShared(loop); }
  ~VoiceControllerTest() override {
    voice.reset();
    MainLoop::setShared(nullptr);
  }

  // Sources of later attempts hand over these samples (or fail to start with this text).
  void nextSource(std::vector<float> samples, std::optional<std::string> failure = {}) {
    // Replaces VupaVoice::makeSource for as long as sources holds the Scoped. Each call counts in
    // sourcesMade and gets a new FixedSource with its own copies of samples and failure.
    sources.emplace(VupaVoice::makeSource(), [samples, failure, this] {
      ++sourcesMade;
      return std::make_unique<FixedSource>(samples, failure);
    });
  }

  // Stops listening and lets the helper and the main loop finish; the delivered results.
  std::vector<VupaVoiceResult> stopAndWait() {
    std::vector<VupaVoiceResult> results;
    // results is captured by reference. That is valid because settle delivers every callback
    // before the function returns.
    voice->stop([&results](const VupaVoiceResult &r) { results.push_back(r); });
    settle();
    return results;
  }
  void settle() {
    // Drain comes first so the helper's replies exist, and the loop then runs the callbacks they
    // posted. In the other order the loop could be idle before the reply arrives.
    voice->drain();
    loop->runUntilIdle();
  }
  pid_t helperPid() {
    pid_t pid = -1;
    // The tests expect -1 to stay when no helper process exists.
    voice->onQueue([&pid](VupaVoiceHelper &helper) { pid = helper.pid(); });
    voice->drain();
    return pid;
  }

  std::shared_ptr<ManualMainLoop> loop = std::make_shared<ManualMainLoop>();
  VoiceInstall install;
  ScopedEnv helperProgram{"ZELVAN_VOICE_HELPER", ZELVAN_VOICE_BIN};
  ScopedEnv text{"ZELVAN_FAKE_TEXT", "XIN CHÀO CÁC BẠN"};
  // Left empty when a test never calls nextSource, so makeSource stays as it is.
  std::optional<Replaceable<std::unique_ptr<VupaAudioSource>()>::Scoped> sources;
  int sourcesMade = 0;
  std::shared_ptr<VupaVoice> voice = VupaVoice::create({2s, 5s});
  // The address of this heap object identifies whoever started listening. ownedBy compares against
  // owner.get().
  std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(VoiceControllerTest, ListensThenDeliversTheTextCasedAndFixed) {
  nextSource(test::speechSamples());
  EXPECT_EQ(voice->start(owner), std::nullopt);
  EXPECT_EQ(voice->state(), VupaVoice::State::listening);
  EXPECT_TRUE(voice->ownedBy(owner.get()));
  std::vector<VupaVoiceResult> results = stopAndWait();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].text, "Xin chào các bạn");
  EXPECT_EQ(results[0].error, std::nullopt);
  // info keeps the helper's raw words, while text holds the cased and fixed version.
  EXPECT_EQ(results[0].info["words"], "XIN CHÀO CÁC BẠN");
  EXPECT_EQ(voice->state(), VupaVoice::State::idle);
  EXPECT_FALSE(voice->ownedBy(owner.get()));
  ASSERT_TRUE(voice->last());
  EXPECT_EQ(voice->last()->text, "Xin chào các bạn");
}

TEST_F(VoiceControllerTest, WithoutTheSpeechFilesNeitherSourceNorHelperIsTouched) {
  std::filesystem::remove(install.path("installed.txt"));
  nextSource(test::speechSamples());
  // With the marker file gone, start refuses before it makes any source or helper, as the next two
  // checks show.
  EXPECT_EQ(voice->start(owner), "⚠ Chưa cài giọng nói: Cài đặt zelvan… > Cài giọng nói");
  EXPECT_EQ(sourcesMade, 0);
  EXPECT_EQ(helperPid(), -1);
  EXPECT_EQ(voice->state(), VupaVoice::State::idle);
}

TEST_F(VoiceControllerTest, ASourceThatCannotStartIsReportedAndDropped) {
  nextSource({}, "không thấy micro nào");
  EXPECT_EQ(voice->start(owner), "⚠ không thấy micro nào");
  EXPECT_EQ(voice->state(), VupaVoice::State::idle);
  EXPECT_TRUE(stopAndWait().empty());  // stop while idle does nothing
}

TEST_F(VoiceControllerTest, ALateResultAfterACancelIsDropped) {
  nextSource(test::speechSamples());
  voice->start(owner);
  std::vector<VupaVoiceResult> results;
  // Without settle, the decode is queued but not delivered, so the state stays busy.
  voice->stop([&results](const VupaVoiceResult &r) { results.push_back(r); });
  EXPECT_EQ(voice->state(), VupaVoice::State::busy);
  EXPECT_EQ(voice->start(owner), std::nullopt);  // busy: nothing happens
  EXPECT_EQ(voice->state(), VupaVoice::State::busy);
  // Cancelling while the result is still pending means settle runs the helper and the loop, yet no
  // callback fires and last() stays empty.
  voice->cancel();
  settle();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(voice->state(), VupaVoice::State::idle);
  EXPECT_FALSE(voice->last());
}

TEST_F(VoiceControllerTest, HelperFailuresArriveAsErrors) {
  std::filesystem::remove(install.path("model/encoder.onnx"));
  nextSource(test::speechSamples());
  voice->start(owner);
  std::vector<VupaVoiceResult> results = stopAndWait();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].error, "speech model files missing in the model folder");
  EXPECT_EQ(results[0].text, "");
  EXPECT_EQ(voice->state(), VupaVoice::State::idle);
}

TEST_F(VoiceControllerTest, TheHelperStaysForTenIdleMinutesThenStops) {
  nextSource(test::speechSamples());
  voice->start(owner);
  stopAndWait();
  pid_t first = helperPid();
  ASSERT_GT(first, 0);
  // Nine minutes is inside the ten idle minutes the test name states, so the second attempt must
  // find the same process.
  loop->advance(9min);
  voice->start(owner);  // a second attempt within ten minutes uses the same helper
  stopAndWait();
  EXPECT_EQ(helperPid(), first);
  loop->advance(VupaVoice::kIdleStop);
  // settle lets the idle shutdown finish on the helper queue before the pid is read.
  settle();
  EXPECT_EQ(helperPid(), -1);
  voice->start(owner);  // the next attempt brings it back
  EXPECT_EQ(stopAndWait().at(0).text, "Xin chào các bạn");
  EXPECT_NE(helperPid(), first);
}

}  // namespace
}  // namespace zelvan
