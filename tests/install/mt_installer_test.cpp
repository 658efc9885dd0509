/*
 * Runs VupaMTInstaller against the local test server, which serves a run-time wheel and four pair
 * folders under hub paths at one commit. The manifest and run-time pins are built from the served
 * bytes, and the free-space probe reports 1 TiB unless a test narrows it. Jobs are queued with
 * enqueue and finished by pumping the loop until jobRunning turns false. The tests cover adding
 * and removing languages, queueing, resuming a cancelled add from its staging files, failed adds
 * that must leave placed files as they were, and the status texts when the run time is built in or
 * missing.
 */
#include "mt_installer.h"

#include <gtest/gtest.h>

#include "languages.h"
#include "platform/app_id.h"
#include "platform/notification_center.h"
#include "tests/install/served_files.h"

namespace zelvan::test {
namespace {

const std::string kCommit = "c0ffee";
const std::string kNoticeTail = ". Dịch ngay trên máy, không gửi chữ đi đâu.";

class ModelInstaller : public ServedFiles {
 protected:
  void SetUp() override {
    ServedFiles::SetUp();
    root = fs::path(dir.path()) / "mt";
    wheel = serve("packages/ct2.whl", runtimePackage());
    // The 400 KiB en-vi model is far larger than the other models, which gives the slow path room
    // for a cancel partway through it.
    models = {{"en-vi", {{"model.bin", randomBytes(400 << 10, 3)}, {"joint.spm.model", "spm"}}},
              {"vi-en", {{"model.bin", randomBytes(1000, 4)}, {"joint.spm.model", "spm"}}},
              {"en-fr", {{"model.bin", randomBytes(1000, 5)}, {"joint.spm.model", "spm"}}},
              {"fr-en", {{"model.bin", randomBytes(1000, 6)}, {"joint.spm.model", "spm"}}}};
    for (const auto &[pair, files] : models)
      for (const ModelFile &file : files)
        serve(hubPath(pair, kCommit, file.name).substr(1), file.bytes);
  }

  VupaMTManifest manifest() const { return manifestOf(models, kCommit); }
  VupaMTRuntime runtime() const { return runtimePins(wheel); }
  // Both hosts point at the root of the same local server.
  VupaMTHosts hosts() const { return {server->url(""), server->url("")}; }

  // Enqueues the job and runs the loop until the queue is idle.
  void runJob(VupaMTInstaller &installer, JobKind kind, const std::string &code) {
    installer.enqueue(kind, code);
    EXPECT_TRUE(pumpUntil([&] { return !installer.jobRunning(); }));
  }
  std::vector<std::string> installed(const VupaMTManifest &manifest) {
    return VupaMTFiles(root, manifest, runtime()).installedLanguages();
  }
  int requests(const std::string &path) const {
    int count = 0;
    // Counts the access-log lines that begin with a GET of the path.
    for (const std::string &line : server->accessLog()) count += line.rfind("GET " + path, 0) == 0;
    return count;
  }
  std::map<std::string, std::string> placed() const { return placedFiles(root); }

  fs::path root;
  std::string wheel;
  ServedPairs models;
  // A probe reporting 1 << 40 bytes keeps the room check out of the way in every test that does
  // not replace it.
  Replaceable<std::int64_t(const fs::path &)>::Scoped roomy{
      freeSpaceProbe(), [](const fs::path &) { return std::int64_t(1) << 40; }};
};

using Codes = std::vector<std::string>;

TEST_F(ModelInstaller, AddsRemovesAndQueuesLanguages) {
  VupaMTFiles files(root, manifest(), runtime());
  VupaMTInstaller installer(files, hosts());
  std::vector<std::string> removing;
  installer.setRemovalHook([&](const std::string &code) { removing.push_back(code); });
  int notices = 0;
  auto token =
      NotificationCenter::defaultCenter().observe(Notification::mtChanged, [&] { ++notices; });
  // Vietnamese needs the wheel plus two files for each of en-vi and vi-en, five in all.
  EXPECT_EQ(installer.filesNeeded("vi").size(), 5u) << "the run time and two pairs";
  EXPECT_EQ(installer.statusText(),
            "Chưa cài. Tải khoảng 0 MB một lần; sau đó dịch không cần mạng.");

  runJob(installer, JobKind::add, "vi");
  EXPECT_EQ(installer.message("vi"), std::nullopt);
  EXPECT_EQ(files.installedLanguages(), (Codes{"en", "vi"}));
  EXPECT_TRUE(fs::exists(root / "lib" / "libgomp.so.1"));
  EXPECT_FALSE(fs::exists(root / "lib" / "__init__.py")) << "only the package's libraries";
  EXPECT_FALSE(fs::exists(root / "staging"));
  // The root must be readable, writable and searchable by its owner and by nobody else.
  EXPECT_EQ(fs::status(root).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(installer.statusText(), "Đã cài: Anh, Việt" + kNoticeTail);
  EXPECT_GE(notices, 2);

  // French needs its two pairs only; asking again while it waits, or for English, does nothing.
  std::vector<VupaMTFile> french = installer.filesNeeded("fr");
  // The run time is already in place, so French lists only the two files of each of its pairs.
  ASSERT_EQ(french.size(), 4u);
  EXPECT_EQ(french[0].dest, "en-fr/model.bin");
  EXPECT_EQ(french[0].url, server->url("/quickmt/quickmt-en-fr/resolve/" + kCommit + "/model.bin"));
  installer.enqueue(JobKind::add, "fr");
  installer.enqueue(JobKind::add, "de");
  installer.enqueue(JobKind::add, "fr");
  installer.enqueue(JobKind::add, "en");
  EXPECT_EQ(installer.jobFor("fr"), std::pair(JobKind::add, true));
  EXPECT_EQ(installer.jobFor("de"), std::pair(JobKind::add, false));
  EXPECT_EQ(installer.jobFor("en"), std::nullopt);
  EXPECT_TRUE(pumpUntil([&] { return !installer.jobRunning(); }));
  EXPECT_EQ(files.installedLanguages(), (Codes{"en", "vi", "fr"}));
  // de has no pairs in the manifest, so its job ends in an error while fr's completes.
  EXPECT_EQ(installer.message("de"), "Lỗi: không có de trong models.json");
  EXPECT_EQ(requests("/packages/ct2.whl"), 1) << "the run time was fetched once";

  runJob(installer, JobKind::remove, "fr");
  EXPECT_EQ(installer.message("fr"), "Đã gỡ, lấy lại khoảng 0 MB");
  EXPECT_FALSE(fs::exists(root / "en-fr"));
  EXPECT_TRUE(fs::exists(root / "lib")) << "Vietnamese still needs the run time";
  runJob(installer, JobKind::remove, "vi");
  EXPECT_FALSE(fs::exists(root / "lib")) << "the run time goes with the last language";
  EXPECT_EQ(files.installedLanguages(), Codes{});
  // The removal hook is called once for each removed language, in job order.
  EXPECT_EQ(removing, (Codes{"fr", "vi"}));
  EXPECT_EQ(snapshot(root), (std::map<std::string, std::string>{}));
}

TEST_F(ModelInstaller, InterruptedAddResumesWithoutFetchingVerifiedFilesAgain) {
  VupaMTFiles files(root, manifest(), runtime());
  VupaMTInstaller installer(files, hosts());
  {
    // Through the slow location, so the add can be cancelled in the middle of en-vi's model.
    Replaceable<std::string(const std::string &)>::Scoped slow(
        mtUrlMapping(), [&](const std::string &url) {
          // Removes the server root from the URL and appends the rest to the /slow URL, so the
          // same path is fetched below /slow.
          return server->url("/slow") + url.substr(server->url("").size());
        });
    installer.enqueue(JobKind::add, "vi");
  }
  std::string shown;
  // Waiting until past 0.3 of the whole add puts the cancel inside en-vi's model, the second of
  // five files.
  EXPECT_TRUE(pumpUntil([&] { return installer.fraction() > 0.3; }));
  shown = installer.progressText();
  installer.cancel("vi");
  EXPECT_TRUE(pumpUntil([&] { return !installer.jobRunning(); }));
  EXPECT_EQ(shown, "Đang tải 2/5…");
  EXPECT_EQ(installer.message("vi"), std::nullopt) << "a cancel is no error";
  // The cancel places nothing, but staging keeps the finished wheel and the partial model for the
  // next add.
  EXPECT_EQ(placed(), (std::map<std::string, std::string>{})) << "nothing placed";
  EXPECT_TRUE(fs::exists(root / "staging" / "ctranslate2.whl"));
  EXPECT_TRUE(fs::exists(root / "staging" / "en-vi" / "model.bin.part"));

  runJob(installer, JobKind::add, "vi");
  EXPECT_EQ(files.installedLanguages(), (Codes{"en", "vi"}));
  // Across both attempts the wheel is requested once, on one path or the other.
  EXPECT_EQ(requests("/slow/packages/ct2.whl") + requests("/packages/ct2.whl"), 1);
  // The model goes on from its .part with a Range request instead of starting over.
  EXPECT_TRUE(resumedWithRange("/quickmt/quickmt-en-vi/resolve/" + kCommit + "/model.bin"));
}

TEST_F(ModelInstaller, FailedAddsLeaveThePlacedFilesAsTheyWere) {
  struct Case {
    const char *name;
    std::function<void(VupaMTManifest &, VupaMTRuntime &)> change;
    std::int64_t free;
    std::string message;
  };
  // A wheel holding only __init__.py, with no library, for the unpack-failure case.
  serve("packages/empty.whl", zipArchive({{"ctranslate2/__init__.py", "python"}}));
  const std::string emptyWheel = readFile(www / "packages/empty.whl");
  const Case cases[] = {
      {"model digest",
       [](VupaMTManifest &m, VupaMTRuntime &) {
         // A digest of zeros that the served vi-en model does not match.
         m["vi-en"].files[0].sha256 = std::string(64, '0');
       },
       1 << 30, "Lỗi: tệp tải về bị hỏng (sai mã kiểm tra)"},
      {"model missing", [](VupaMTManifest &m, VupaMTRuntime &) { m["vi-en"].commit = "gone"; },
       1 << 30, "Lỗi: tải không được (HTTP 404)"},
      {"wheel without the library",
       [&](VupaMTManifest &, VupaMTRuntime &r) {
         // Repins the run time to the empty wheel's digest, path and size, keeping the library
         // name and members.
         r = {sha256Of(emptyWheel),
              r.library,
              false,
              "/packages/empty.whl",
              std::int64_t(emptyWheel.size()),
              r.members};
       },
       1 << 30, "Lỗi: không giải nén được"},
      {"no room",
       [](VupaMTManifest &m, VupaMTRuntime &) {
         // These sizes are far above the 400,000,000 free bytes that this case's probe reports.
         m["en-vi"].files[0].size = 100'000'000;
         m["vi-en"].files[0].size = 50'000'000;
       },
       400'000'000, "Lỗi: không đủ chỗ: cần khoảng 650 MB, còn 400 MB"},
      {"no run time", [](VupaMTManifest &, VupaMTRuntime &r) { r.sha256.clear(); }, 1 << 30,
       "Lỗi: bản Zelvan này không có bộ chạy dịch (CTranslate2)"},
  };
  {
    // French is installed first so that each failing Vietnamese add has placed files, the run time
    // included, that it must leave alone.
    VupaMTFiles files(root, manifest(), runtime());
    VupaMTInstaller installer(files, hosts());
    runJob(installer, JobKind::add, "fr");
    ASSERT_EQ(files.installedLanguages(), (Codes{"en", "fr"}));
  }
  const auto before = placed();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    VupaMTManifest changed = manifest();
    VupaMTRuntime pinned = runtime();
    c.change(changed, pinned);
    // For one iteration, this case's probe takes the place of the fixture's 1 TiB probe.
    Replaceable<std::int64_t(const fs::path &)>::Scoped room(
        freeSpaceProbe(), [&](const fs::path &) { return c.free; });
    VupaMTFiles files(root, changed, pinned);
    VupaMTInstaller installer(files, hosts());
    runJob(installer, JobKind::add, "vi");
    EXPECT_EQ(installer.message("vi"), c.message);
    EXPECT_EQ(placed(), before);
    EXPECT_FALSE(files.isLanguageInstalled("vi"));
  }
}

TEST_F(ModelInstaller, FullDiskIsAnError) {
  VupaMTFiles files(root, manifest(), runtime());
  VupaMTInstaller installer(files, hosts());
  {
    // The 100 KiB file-size limit is smaller than the 400 KiB en-vi model.
    FileSizeLimit limit(100 << 10);
    runJob(installer, JobKind::add, "vi");
  }
  EXPECT_EQ(installer.message("vi"), "Lỗi: tải không được (tệp vượt quá giới hạn kích thước)");
  EXPECT_EQ(placed(), (std::map<std::string, std::string>{}));
  EXPECT_EQ(files.installedLanguages(), Codes{});
}

TEST(ModelInstallerTexts, LanguageListAndBuildsWithoutARunTime) {
  TempDir dir;
  const fs::path root = dir.path();
  const Codes codes = {"vi", "fr", "de", "es", "it"};
  VupaMTManifest manifest;
  for (const std::string &code : codes)
    for (const std::string &pair : {"en-" + code, code + "-en"}) {
      // Each pair gets a one-byte model on disk and a size of 0, so only the markers decide what
      // is installed.
      manifest[pair] = {kCommit, 0, {{"model.bin", std::string(64, '1'), 1}}};
      writeFile(root / pair / "model.bin", "m");
    }
  // True in the third run-time field marks the run time as built in: no wheel digest is pinned,
  // yet the run time counts as present.
  VupaMTFiles files(root, manifest, {"", "libctranslate2.so.4", true});
  // No hosts are given, because this test only reads texts and never downloads.
  VupaMTInstaller installer(files, {});
  EXPECT_EQ(installer.statusText(),
            "Chưa cài. Tải khoảng 0 MB một lần; sau đó dịch không cần mạng.");
  ASSERT_TRUE(files.writePairMarker("en-vi") && files.writePairMarker("vi-en"));
  EXPECT_EQ(installer.statusText(), "Đã cài: Anh, Việt" + kNoticeTail);
  for (const std::string &code : codes)
    ASSERT_TRUE(files.writePairMarker("en-" + code) && files.writePairMarker(code + "-en"));
  // With five languages plus English, the status gives a count instead of names.
  EXPECT_EQ(installer.statusText(), "Đã cài: 6 ngôn ngữ" + kNoticeTail);
  EXPECT_EQ(installer.progressText(), "Đang chuẩn bị…");

  // The same files with false in the third field stand for a build without the run time, which
  // changes the status text.
  VupaMTFiles without(root, manifest, {"", "libctranslate2.so.4", false});
  EXPECT_EQ(VupaMTInstaller(without, {}).statusText(),
            "Bản Zelvan này không dịch được: zelvanMT được dựng không kèm CTranslate2.");
}

}  // namespace
}  // namespace zelvan::test
