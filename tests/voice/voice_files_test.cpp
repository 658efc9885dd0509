/*
 * Checks where VupaVoiceFiles looks for the voice folder, when it counts an install as complete,
 * and the pinned downloads. Each isInstalled case starts from a new, complete VoiceInstall and
 * spoils one part of it.
 */
#include "install/voice_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "voice_testkit.h"

namespace zelvan {
namespace {

using test::ScopedEnv;
using test::VoiceInstall;

TEST(VoiceFiles, TheVoiceFolderComesFromTheEnvironmentOrTheDataFolder) {
  {
    ScopedEnv dir("ZELVAN_VOICE_DIR", "/somewhere/voice");
    EXPECT_EQ(VupaVoiceFiles::voiceDir(), "/somewhere/voice");
    EXPECT_EQ(VupaVoiceFiles::libDir(VupaVoiceFiles::voiceDir()), "/somewhere/voice/lib");
    EXPECT_EQ(VupaVoiceFiles::modelDir(VupaVoiceFiles::voiceDir()), "/somewhere/voice/model");
  }
  // An empty ZELVAN_VOICE_DIR counts as unset, so the folder falls back to
  // XDG_DATA_HOME/zelvan/voice.
  ScopedEnv empty("ZELVAN_VOICE_DIR", "");
  ScopedEnv data("XDG_DATA_HOME", "/data");
  EXPECT_EQ(VupaVoiceFiles::voiceDir(), "/data/zelvan/voice");
}

TEST(VoiceFiles, InstalledOnlyWithTheRightMarkerModelAndLibrary) {
  struct Case {
    const char *what;
    // A lambda without captures converts to this plain function pointer.
    void (*spoil)(const VoiceInstall &);
  };
  const Case cases[] = {
      {"complete", [](const VoiceInstall &) {}},
      {"no marker",
       [](const VoiceInstall &v) { std::filesystem::remove(v.path("installed.txt")); }},
      {"marker of other archives",
       [](const VoiceInstall &v) {
         // Keeps the marker's shape, a 64-character line per pin, but with values that match no
         // pin.
         v.dir().write("installed.txt", std::string(64, 'a') + "\n\n");
       }},
      {"marker with a line more",
       [](const VoiceInstall &v) {
         // The correct marker plus one extra newline must be rejected, so the comparison has to be
         // exact.
         v.dir().write("installed.txt",
                       VupaVoiceFiles::expectedMarker(VupaVoicePins::pinned()) + "\n");
       }},
      {"model without tokens.txt",
       [](const VoiceInstall &v) { std::filesystem::remove(v.path("model/tokens.txt")); }},
      {"no library", [](const VoiceInstall &v) { std::filesystem::remove(v.path("lib")); }},
  };
  for (const Case &c : cases) {
    VoiceInstall install;
    c.spoil(install);
    // The one case that may count as installed is the untouched "complete" one.
    EXPECT_EQ(VupaVoiceFiles::isInstalled(), std::string(c.what) == "complete") << c.what;
  }
}

TEST(VoiceFiles, PinsTheModelThenTheLibrary) {
  const VupaVoicePins pinned = VupaVoicePins::pinned();
  const auto &pins = pinned.assets;
  EXPECT_EQ(pins[0].dest, "model");
  EXPECT_EQ(pins[0].size, 26'442'384);
  EXPECT_EQ(pins[1].dest, "lib");
  EXPECT_EQ(pins[1].sub, "lib");
  // The marker is each pin's sha256 followed by a newline, model first and library second.
  EXPECT_EQ(VupaVoiceFiles::expectedMarker(pinned), pins[0].sha256 + "\n" + pins[1].sha256 + "\n");
}

}  // namespace
}  // namespace zelvan
