/*
 * Tests VupaVoiceInstaller against archives served over HTTP: a model and a library, each pinned
 * by URL, digest and size, unpacked into a voice folder. The install helper drives one
 * installation through its progress and completion callbacks, optionally acting once a tenth has
 * arrived, and checks what every run must keep. The tests cover a full install over an older one,
 * every failure leaving the folder exactly as it was, a file-size limit, and the VupaVoiceFiles
 * rules for what counts as installed.
 */
#include "voice_installer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include "tests/install/served_files.h"

namespace zelvan::test {
namespace {

// What the install helper does once progress reaches a tenth.
enum class Midway { nothing, cancel, stopWorker, secondInstall };

class VoiceInstaller : public ServedFiles {
 protected:
  void SetUp() override {
    ServedFiles::SetUp();
    voiceDir = fs::path(dir.path()) / "data" / "voice";
    // The 400 KiB encoder is random and does not compress, so the download spans many progress
    // calls and exceeds the 100 KiB file-size limit.
    model =
        serve("model.tar.bz2", tarBz2({{"vi-model/tokens.txt", "a 1\nb 2\n"},
                                       {"vi-model/encoder.int8.onnx", randomBytes(400 << 10, 2)}}));
    library = serve("lib.tar.bz2", tarBz2({{"sherpa/lib/libsherpa-onnx-c-api.so", "elf"},
                                           {"sherpa/lib/libonnxruntime.so", "elf"},
                                           {"sherpa/include/c-api.h", "header"}}));
  }

  // Pins the served bytes by digest and length; top, sub and dest tell what part of the archive
  // goes to which folder.
  VupaVoiceAsset asset(const std::string &file, const std::string &bytes, const std::string &top,
                       const std::string &sub, const std::string &dest) {
    return {server->url("/" + file), sha256Of(bytes), std::int64_t(bytes.size()), top, sub, dest};
  }
  // The model takes all of vi-model; the library takes only the lib folder under sherpa.
  VupaVoicePins pins() {
    return {{asset("slow/model.tar.bz2", model, "vi-model", "", "model"),
             asset("lib.tar.bz2", library, "sherpa", "lib", "lib")}};
  }

  // An installation from other archives, as an older build left it.
  void installOlder() {
    writeFile(voiceDir / "model" / "tokens.txt", "old");
    writeFile(voiceDir / "lib" / VupaVoiceFiles::kLibrary, "old");
    writeFile(voiceDir / "installed.txt",
              std::string(64, 'a') + "\n" + std::string(64, 'b') + "\n");
    fs::permissions(voiceDir, fs::perms(0755));
  }

  // Installs and waits for the completion, doing `midway` once a tenth has arrived.
  std::optional<std::string> install(VupaVoiceInstaller &installer, Midway midway) {
    int completions = 0;
    std::optional<std::string> result;
    pid_t stopped = 0;
    bool acted = false;
    double last = 0;
    installer.install(
        [&](double fraction) {
          EXPECT_GE(fraction, last);
          EXPECT_LE(fraction, 1.0);
          last = fraction;
          // Acts at most once, at the first fraction of 0.1 or more.
          if (midway == Midway::nothing || acted || fraction < 0.1) return;
          acted = true;
          if (midway == Midway::cancel) installer.cancel();
          // SIGSTOP freezes the server worker so the download stalls; SIGCONT follows after
          // completion so later cases are served.
          if (midway == Midway::stopWorker) ::kill(stopped = server->worker(), SIGSTOP);
          // A second install while one runs must not start, and its completion must never fire.
          if (midway == Midway::secondInstall)
            installer.install([](double) {}, [&](const auto &) { ADD_FAILURE() << "ran twice"; });
        },
        [&](const std::optional<std::string> &message) {
          ++completions;
          result = message;
        });
    // install starts at once: installing() and the status text are set before the loop runs.
    EXPECT_TRUE(installer.installing());
    EXPECT_EQ(installer.statusText(), "Đang tải…");
    EXPECT_TRUE(pumpUntil([&] { return completions > 0; }));
    if (stopped) ::kill(stopped, SIGCONT);
    // Drains remaining work so a late second completion would be counted.
    loop->runUntilIdle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(acted, midway != Midway::nothing);
    EXPECT_FALSE(installer.installing());
    // The staging folder is removed in every outcome.
    EXPECT_FALSE(fs::exists(voiceDir / "staging"));
    if (!result) {
      // A successful run ends at exactly 1.0.
      EXPECT_EQ(last, 1.0);
    }
    return result;
  }

  fs::path voiceDir;
  std::string model, library;
};

TEST_F(VoiceInstaller, InstallsBothAssetsOwnerOnlyAndMarksThemLast) {
  installOlder();
  VupaVoiceInstaller installer(voiceDir, pins());
  // The older marker does not match these pins.
  EXPECT_FALSE(installer.isInstalled()) << "a marker of other archives";
  EXPECT_EQ(install(installer, Midway::secondInstall), std::nullopt);
  EXPECT_TRUE(installer.isInstalled());
  EXPECT_EQ(readFile(voiceDir / "installed.txt"), VupaVoiceFiles::expectedMarker(pins()));
  EXPECT_EQ(readFile(voiceDir / "model" / "tokens.txt"), "a 1\nb 2\n");
  EXPECT_TRUE(fs::exists(voiceDir / "lib" / "libonnxruntime.so"));
  EXPECT_FALSE(fs::exists(voiceDir / "lib" / "include")) << "only the library's lib folder";
  // The voice folder ends owner-only even though the older install left it 0755.
  EXPECT_EQ(fs::status(voiceDir).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(installer.statusText(), "Đã cài, chạy ngay trên máy, không cần mạng");
}

TEST_F(VoiceInstaller, EveryFailureLeavesTheFolderAsItWas) {
  struct Case {
    const char *name;
    std::function<void(VupaVoicePins &)> change;
    Midway midway;
    std::string message;
  };
  const std::string damaged = "tệp tải về bị hỏng (sai mã kiểm tra)";
  // A library without its lib folder, bytes that are no archive, and one whose sherpa/lib is a
  // link out of its tree.
  serve("nolib.tar.bz2", tarBz2({{"sherpa/libsherpa-onnx-c-api.so", "elf"}}));
  serve("notar.tar.bz2", "not an archive");
  serve("linked.tar.bz2",
        tarBz2({{"elsewhere/libsherpa-onnx-c-api.so", "elf"}}, {{"sherpa/lib", "../elsewhere"}}));
  auto servedAs = [&](const std::string &name) {
    // Points the library asset at another served file with matching digest and size, so only
    // unpacking can fail.
    return [this, name](VupaVoicePins &p) {
      std::string bytes = readFile(www / name);
      p.assets[1].url = server->url("/" + name);
      p.assets[1].sha256 = sha256Of(bytes);
      p.assets[1].size = std::int64_t(bytes.size());
    };
  };
  const Case cases[] = {
      {"library digest", [](VupaVoicePins &p) { p.assets[1].sha256 = std::string(64, '0'); },
       Midway::nothing, damaged},
      {"model size", [](VupaVoicePins &p) { p.assets[0].size += 1; }, Midway::nothing, damaged},
      {"library 404", [&](VupaVoicePins &p) { p.assets[1].url = server->url("/none.tar.bz2"); },
       Midway::nothing, "tải không được (HTTP 404)"},
      {"model 500", [&](VupaVoicePins &p) { p.assets[0].url = server->url("/fail/m.tar.bz2"); },
       Midway::nothing, "tải không được (HTTP 500)"},
      {"library without lib", servedAs("nolib.tar.bz2"), Midway::nothing, "không giải nén được"},
      {"library not an archive", servedAs("notar.tar.bz2"), Midway::nothing, "không giải nén được"},
      {"library folder is a link", servedAs("linked.tar.bz2"), Midway::nothing,
       "không giải nén được"},
      {"cancelled", [](VupaVoicePins &) {}, Midway::cancel, "đã huỷ tải"},
      {"stalled", [](VupaVoicePins &) {}, Midway::stopWorker,
       "tải không được (máy chủ ngừng gửi dữ liệu)"},
  };
  installOlder();
  // Taken once; each failing case must leave exactly this.
  const auto before = snapshot(voiceDir);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    VupaVoicePins pinned = pins();
    c.change(pinned);
    DownloadLimits limits;
    // A one-second stall limit ends the frozen download quickly.
    limits.stall = 1s;
    VupaVoiceInstaller installer(voiceDir, pinned, limits);
    EXPECT_EQ(install(installer, c.midway), c.message);
    EXPECT_EQ(snapshot(voiceDir), before);
    EXPECT_FALSE(installer.isInstalled());
  }
}

TEST_F(VoiceInstaller, FullDiskLeavesNothingInstalled) {
  VupaVoiceInstaller installer(voiceDir, pins());
  {
    // For this scope files are limited to 100 KiB, too small for the encoder.
    FileSizeLimit limit(100 << 10);
    EXPECT_EQ(install(installer, Midway::nothing),
              "tải không được (tệp vượt quá giới hạn kích thước)");
  }
  // Nothing at all remains, not even a marker or staging folder.
  EXPECT_EQ(snapshot(voiceDir), (std::map<std::string, std::string>{}));
}

TEST(VoiceFiles, InstalledNeedsTheMarkerAndBothFolders) {
  TempDir dir;
  const fs::path voice = dir.path();
  VupaVoicePins pins{{VupaVoiceAsset{"", std::string(64, '1'), 26'442'384, "", "", "model"},
                      VupaVoiceAsset{"", std::string(64, '2'), 10'005'986, "", "lib", "lib"}}};
  // 26,442,384 plus 10,005,986 is 36,448,370 bytes, reported as 36 MB.
  EXPECT_EQ(VupaVoiceFiles::downloadMB(pins), 36);
  writeFile(voice / "model" / "tokens.txt", "t");
  writeFile(voice / "lib" / VupaVoiceFiles::kLibrary, "elf");
  EXPECT_FALSE(VupaVoiceFiles::isInstalled(voice, pins)) << "no marker";
  writeFile(voice / "installed.txt", std::string(64, '1') + "\n" + std::string(64, '2'));
  // The marker must match byte for byte, including its final line feed.
  EXPECT_FALSE(VupaVoiceFiles::isInstalled(voice, pins)) << "no final line feed";
  writeFile(voice / "installed.txt", VupaVoiceFiles::expectedMarker(pins));
  EXPECT_TRUE(VupaVoiceFiles::isInstalled(voice, pins));
  fs::remove(voice / "model" / "tokens.txt");
  // The marker alone is not enough: the model's tokens.txt must exist too.
  EXPECT_FALSE(VupaVoiceFiles::isInstalled(voice, pins)) << "no tokens.txt";
  VupaVoiceInstaller installer(voice, pins);
  EXPECT_EQ(installer.statusText(), "Chưa cài. Tải khoảng 36 MB một lần.");
}

}  // namespace
}  // namespace zelvan::test
