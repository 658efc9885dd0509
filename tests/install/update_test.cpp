// The self-update against a real nginx on 127.0.0.1: the check with its stored outcome and its
// announcement, and the installation of a per-user prefix from releases the test signs with its
// own key, genuine and tampered with at each of the checks.
#include "install/update.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "host/settings.h"
#include "platform/app_id.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/notification_center.h"
#include "tests/install/release_key.h"
#include "tests/install/served_files.h"

namespace zelvan::test {
namespace {

using Files = std::map<std::string, std::string>;

// The one message for every manifest failure in the tampered cases, from changed files to a
// missing or foreign signature.
const std::string kNotSigned = "bản tải về không có chữ ký hợp lệ";
// Prefix of every failure while replacing files; the cause follows inside the parentheses.
const std::string kReplaceFailed = "không thay được bản đang cài (";

// The stand-in zelvan program with the version written into its bytes.
std::string engineOf(const std::string &version) {
  // Reads the built program and writes the version over the bytes after its marker, so
  // programVersion reports a chosen version from otherwise identical bytes. Throws unless the
  // marker occurs exactly once, so there is only one place to stamp.
  std::string bytes = readFile(ZELVAN_FAKE_ENGINE);
  const std::string marker = "ZELVAN-FAKE-VERSION:";
  const std::size_t at = bytes.find(marker);
  if (at == std::string::npos || bytes.find(marker, at + 1) != std::string::npos)
    throw std::runtime_error("the stand-in program holds its marker once");
  std::string stamp = version;
  // Padded with zero bytes to a fixed 40, or truncated if longer, so the program keeps its size.
  stamp.resize(40, '\0');
  bytes.replace(at + marker.size(), stamp.size(), stamp);
  return bytes;
}

// The files of a release of the version.
Files releaseFiles(const std::string &version) {
  // The doc folder carries the version in its name, so releases differ in paths as well as
  // contents.
  return {{"bin/zelvan", engineOf(version)},
          {"share/zelvan/data/vi.tsv", "vi " + version + "\n"},
          {"share/zelvan/models.json", "{\"version\":\"" + version + "\"}"},
          {"lib/x86_64-linux-gnu/fcitx5/libzelvan-fcitx5.so", "addon " + version},
          {"share/doc/zelvan-" + version + "/NEWS", "news of " + version}};
}

std::string manifestOf(const Files &files) {
  std::string manifest;
  // One line per file: digest, two spaces, relative path, line feed. Files is a std::map, so lines
  // come sorted by path.
  for (const auto &[path, bytes] : files) manifest += sha256Of(bytes) + "  " + path + "\n";
  return manifest;
}

// Writes the files under the folder, the programs in bin executable.
void writeTree(const fs::path &folder, const Files &files) {
  for (const auto &[path, bytes] : files) {
    writeFile(folder / path, bytes);
    // Programs under bin get mode 0755 and all other files 0644.
    fs::permissions(folder / path, path.starts_with("bin/") ? fs::perms(0755) : fs::perms(0644));
  }
}

std::optional<std::string> versionOf(const fs::path &prefix) {
  // The version is read from the installed program itself, not from any recorded setting.
  return programVersion(prefix / "bin" / "zelvan");
}

class Update : public ServedFiles {
 protected:
  void SetUp() override {
    // Memory defaults become the standard store, so each test can read the stored outcomes
    // directly.
    ServedFiles::SetUp();
    Defaults::setStandard(defaults);
    VupaSettingsStore::registerDefaults();
    // Each test starts from an installed 1.0.0 under home/.local in the temporary folder.
    prefix = fs::path(dir.path()) / "home" / ".local";
    writeTree(prefix, releaseFiles("1.0.0"));
    // A file no release lists, to show an update leaves files it does not own alone.
    writeFile(prefix / "share" / "zelvan" / "kept.txt", "not part of any release");
  }
  void TearDown() override {
    std::error_code ignored;
    // Gives write permission back first, since the system-installation test makes the prefix
    // read-only and its contents must still be removable.
    fs::permissions(prefix, fs::perms(0755), ignored);
    // The update object goes before the standard defaults are unset, so it never outlives the
    // store it was made with.
    update.reset();
    Defaults::setStandard(nullptr);
    ServedFiles::TearDown();
  }

  VupaUpdate &make(ReplaceFault fault = {}) {
    // Releases come from the server's rel folder, checked with the test key, against running
    // version 1.0.0 and the prefix as installation.
    VupaUpdateConfig config{server->url("/rel/"), key.publicKeyBase64(), "1.0.0",
                            installationAt(prefix),
                            [this](const std::string &title, const std::string &body) {
                              // Locked because the tests read announced under the same mutex while
                              // pumping the loop.
                              std::lock_guard lock(announcedMutex);
                              announced.push_back(title + "|" + body);
                            }};
    // An empty fault injects nothing; otherwise the fault decides the error returned at each
    // replacement step.
    config.replaceFault = std::move(fault);
    update = std::make_unique<VupaUpdate>(std::move(config));
    return *update;
  }

  // Serves latest.json (signed) for the archive served at rel/zelvan.zip.
  void publishLatest(const std::string &version, const std::string &archive,
                     std::int64_t size = -1) {
    // A negative size publishes the archive's real length; 0 or any other value is published as
    // given, to test the size checks.
    nlohmann::json latest = {{"version", version},
                             {"notes_vi", "Sửa lỗi gõ"},
                             {"files",
                              {{"linux-x64",
                                {{"version", version},
                                 {"url", server->url("/rel/zelvan.zip")},
                                 {"sha256", sha256Of(archive)},
                                 {"size", size < 0 ? std::int64_t(archive.size()) : size}}}}}};
    // Signs the text serve returns, so the signature covers exactly the served bytes.
    const std::string json = serve("rel/latest.json", latest.dump());
    serve("rel/latest.json.sig", key.sign(json));
  }

  // A release of `version` whose program says `inside`; `tamper` changes the files after they
  // were listed and signed.
  void publish(const std::string &version, const std::function<void(Files &)> &tamper = {},
               const std::string &inside = "") {
    // A non-empty inside makes the program claim a version different from the one announced.
    Files files = releaseFiles(inside.empty() ? version : inside);
    // The list and its signature are made before tamper runs, so any later change makes files and
    // MANIFEST disagree.
    files["MANIFEST"] = manifestOf(files);
    files["MANIFEST.sig"] = key.sign(files["MANIFEST"]);
    if (tamper) tamper(files);
    // The tree is written into a scratch folder, zipped and served; only the served archive and
    // latest.json outlive this call.
    TempDir scratch;
    writeTree(scratch / "tree", files);
    publishLatest(version, serve("rel/zelvan.zip", zipFolder(scratch / "tree")));
  }

  UpdateResult check(VupaUpdate &on) {
    std::optional<UpdateResult> result;
    // The callback fills result; pumping stops once it fires, and a timeout fails the expectation
    // and returns a default result.
    on.checkNow([&](const UpdateResult &r) { result = r; });
    EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
    return result.value_or(UpdateResult{});
  }

  std::optional<std::string> install(VupaUpdate &on) {
    // The outer optional tells whether completion fired at all; the inner nullopt means success.
    std::optional<std::optional<std::string>> outcome;
    on.installUpdate([&](double fraction) { progress = fraction; },
                     [&](const std::optional<std::string> &message) { outcome = message; });
    EXPECT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
    // No completion within the pump yields a message that can match no expected one.
    return outcome.value_or("no answer");
  }

  // Checks and installs the published release; the prefix must then be as it was.
  void expectRefused(const std::string &message) {
    // Taken before make, so the comparison afterwards covers everything the check and install
    // could touch.
    const auto before = snapshot(prefix);
    VupaUpdate &fresh = make();
    ASSERT_EQ(check(fresh).status, "new");
    EXPECT_EQ(install(fresh), message);
    EXPECT_EQ(snapshot(prefix), before);
    EXPECT_EQ(versionOf(prefix), "1.0.0");
  }

  bool requested(const std::string &path) const {
    // Scans the server's access log for a GET of exactly this path.
    for (const std::string &line : server->accessLog())
      if (line.starts_with("GET " + path + " ")) return true;
    return false;
  }

  std::shared_ptr<MemoryDefaults> defaults = std::make_shared<MemoryDefaults>();
  ReleaseKey key;
  fs::path prefix;
  std::unique_ptr<VupaUpdate> update;
  std::mutex announcedMutex;
  std::vector<std::string> announced;
  // The last fraction reported by an install's progress callback.
  double progress = 0;
};

TEST_F(Update, ChecksStoreTheOutcomeForTheWindowAndTheMenu) {
  struct Case {
    const char *release, *status;
    bool pending;
  };
  std::int64_t newSize = 0;
  for (const Case &c :
       {Case{"1.1", "new", true}, Case{"1.0", "same", false}, Case{"0.9.9", "older", false}}) {
    publish(c.release);
    // Only the new release's archive size is kept, to compare with update.size after all three
    // checks.
    if (c.pending) newSize = std::int64_t(fs::file_size(www / "rel" / "zelvan.zip"));
    VupaUpdate &fresh = make();
    int changes = 0;
    auto token = NotificationCenter::defaultCenter().observe(Notification::updateChanged,
                                                             [&] { ++changes; });
    const UpdateResult result = check(fresh);
    EXPECT_EQ(result.status, c.status) << c.release;
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(defaults->getString("update.status"), c.status);
    EXPECT_EQ(defaults->getString("update.latest"), c.release);
    EXPECT_EQ(defaults->getString("update.notes"), "Sửa lỗi gõ");
    EXPECT_EQ(defaults->getString("update.error"), "");
    EXPECT_GT(defaults->getDouble("update.lastCheck").value_or(0), 1.6e9);
    EXPECT_EQ(fresh.pendingVersion().has_value(), c.pending);
    // The menu entry appears only for a pending version and only when asked with true.
    EXPECT_EQ(fresh.menuTitle(true), c.pending ? "Có bản mới 1.1: cập nhật…" : "");
    EXPECT_EQ(fresh.menuTitle(false), "");
  }
  // The archive of the last "new" release stays what an install downloads.
  EXPECT_EQ(defaults->getString("update.url"), server->url("/rel/zelvan.zip"));
  EXPECT_EQ(defaults->getInt("update.size"), newSize);
  // Every request was answered 200, so no outcome came from a failed fetch.
  for (const std::string &line : server->accessLog())
    EXPECT_NE(line.find(" 200 "), std::string::npos);
}

TEST_F(Update, ADescriptionThatIsNotTheSignedOneIsAnErrorAndKeepsTheLastRelease) {
  // A first good check stores 1.1; every bad case below must report an error yet keep
  // update.latest at 1.1.
  publish("1.1");
  ASSERT_EQ(check(make()).status, "new");
  const std::string json = readFile(www / "rel" / "latest.json");
  ReleaseKey other;
  std::string changed = json;
  changed.replace(changed.find("1.1"), 3, "9.9");
  struct Case {
    const char *what;
    std::string json, signature, error;
  };
  for (const Case &c : {
           // The padded latest.json is validly signed, so only its size can fail; both size limits
           // give their own messages instead of a signature error.
           Case{"changed after signing", changed, key.sign(json), "bad signature"},
           Case{"signed with another key", json, other.sign(json), "bad signature"},
           Case{"signature of another file", json, key.sign("MANIFEST"), "bad signature"},
           Case{"no signature", json, "", "HTTP 404"},
           Case{"oversized latest.json", json + std::string(65536, ' '),
                key.sign(json + std::string(65536, ' ')), "more than 65536 bytes"},
           Case{"oversized signature", json, key.sign(json) + "x", "more than 64 bytes"},
       }) {
    serve("rel/latest.json", c.json);
    // An empty signature means deleting the file, so the server answers 404.
    if (c.signature.empty()) {
      fs::remove(www / "rel" / "latest.json.sig");
    } else {
      serve("rel/latest.json.sig", c.signature);
    }
    const UpdateResult result = check(make());
    EXPECT_EQ(result.status, "error") << c.what;
    EXPECT_EQ(result.error, c.error) << c.what;
    EXPECT_EQ(defaults->getString("update.error"), c.error) << c.what;
    EXPECT_EQ(defaults->getString("update.latest"), "1.1") << c.what;
    // Only a successful check vouches for a version to install.
    EXPECT_EQ(update->pendingVersion(), std::nullopt) << c.what;
  }
}

TEST_F(Update, TheDailyCheckRunsWhenDueAndAnnouncesAVersionOnce) {
  publish("1.1");
  VupaUpdate &daily = make();
  // Counts fetches of latest.json in the access log, one per check that actually ran.
  const auto checks = [&] {
    const std::vector<std::string> log = server->accessLog();
    return std::count_if(log.begin(), log.end(), [](const std::string &line) {
      return line.starts_with("GET /rel/latest.json ");
    });
  };
  const auto checkIfDue = [&] {
    daily.checkIfDue();
    // checkIfDue may start work on the loop, so pumping waits until checking() is false again.
    EXPECT_TRUE(pumpUntil([&] { return !daily.checking(); }));
  };
  const auto announcedVersions = [&] {
    return defaults->getStringList("update.announced").value_or(std::vector<std::string>{});
  };
  checkIfDue();  // never checked
  EXPECT_EQ(checks(), 1);
  EXPECT_EQ(announcedVersions(), std::vector<std::string>{"1.1"});
  // Waits for the announcement callback itself rather than assuming it ran by the time checking
  // ended.
  EXPECT_TRUE(pumpUntil([&] {
    std::lock_guard lock(announcedMutex);
    return !announced.empty();
  }));
  checkIfDue();  // checked a moment ago
  EXPECT_EQ(checks(), 1);
  // A last check in the future counts as due, so setting the clock back cannot stop checks for
  // good.
  defaults->setDouble("update.lastCheck", 1e12);  // the clock was set back
  checkIfDue();
  EXPECT_EQ(checks(), 2);
  EXPECT_EQ(announcedVersions(), std::vector<std::string>{"1.1"}) << "a version is announced once";
  // Makes a check due by time; then the setting off, and automatic checks off with the setting
  // back on, must each suppress it.
  defaults->setDouble("update.lastCheck", 1);
  VupaSettingsStore::updateSettings([](VupaSettings &s) { s.updateCheck = false; });
  checkIfDue();
  daily.setAutomaticChecks(false);
  VupaSettingsStore::updateSettings([](VupaSettings &s) { s.updateCheck = true; });
  checkIfDue();
  EXPECT_EQ(checks(), 2) << "switched off";

  // The last 20 announced versions are remembered.
  std::vector<std::string> older;
  // Twenty versions fill the list; announcing 1.2 drops the oldest, 1.0.1, and appends 1.2,
  // keeping twenty.
  for (int i = 0; i < 20; ++i) older.push_back("1.0." + std::to_string(i + 1));
  defaults->setStringList("update.announced", older);
  publish("1.2");
  daily.setAutomaticChecks(true);
  checkIfDue();
  older.erase(older.begin());
  older.push_back("1.2");
  EXPECT_EQ(announcedVersions(), older);
  EXPECT_TRUE(pumpUntil([&] {
    std::lock_guard lock(announcedMutex);
    return announced.size() == 2;
  }));
  std::lock_guard lock(announcedMutex);
  // The title names the version; the body is the notes followed by a fixed second line.
  EXPECT_EQ(announced, (std::vector<std::string>{
                           "zelvan 1.1 đã có|Sửa lỗi gõ\nMở Cài đặt zelvan… để cập nhật.",
                           "zelvan 1.2 đã có|Sửa lỗi gõ\nMở Cài đặt zelvan… để cập nhật."}));
}

TEST_F(Update, APerUserInstallationIsReplacedAndItsEngineEnded) {
  publish("1.1");
  VupaUpdate &update = make();
  ASSERT_EQ(check(update).status, "new");
  // Runs the installed program and waits until /proc shows it running from the prefix, so the
  // install has an engine to end.
  zelvan::ChildProcess engine({(prefix / "bin" / "zelvan").string()});
  ASSERT_TRUE(pumpUntil(
      [&] {
        return fs::read_symlink("/proc/" + std::to_string(engine.pid()) + "/exe") ==
               prefix / "bin" / "zelvan";
      },
      10s));
  // Created before install so the message about ending the engine is captured.
  LogCapture log;
  EXPECT_EQ(install(update), std::nullopt);
  EXPECT_EQ(progress, 1.0);
  EXPECT_EQ(versionOf(prefix), "1.1");
  for (const auto &[path, bytes] : releaseFiles("1.1"))
    EXPECT_EQ(readFile(prefix / path), bytes) << path;
  EXPECT_EQ(readFile(prefix / "share" / "zelvan" / "kept.txt"), "not part of any release");
  // The work folder used while replacing is gone after success.
  EXPECT_FALSE(fs::exists(replaceWorkFolder(prefix)));
  EXPECT_EQ(fs::status(prefix / "bin" / "zelvan").permissions() & fs::perms::owner_exec,
            fs::perms::owner_exec);
  // The engine ended by SIGTERM, reported as 128 plus the signal number.
  EXPECT_EQ(engine.exitStatus(10s), 128 + SIGTERM);
  EXPECT_TRUE(log.contains("ended the engine process " + std::to_string(engine.pid())));
  // The new version runs: nothing is pending any more.
  EXPECT_EQ(update.pendingVersion(), std::nullopt);
  // With 1.1 now running nothing is pending, so a second install is refused.
  EXPECT_EQ(install(update), "chưa có bản mới để cài");
}

TEST_F(Update, TamperedReleasesAreRefusedAndTheInstallationStaysAsItWas) {
  struct Case {
    const char *what;
    std::function<void(Files &)> tamper;
    std::string inside, message;
  };
  for (const Case &c : {
           // Every manifest problem, whether a changed, extra or missing file, a missing list or
           // signature, or a signature over another file or by another key, gives kNotSigned.
           Case{"a tampered file", [](Files &f) { f["share/zelvan/data/vi.tsv"] = "evil"; }, "",
                kNotSigned},
           Case{"an extra file", [](Files &f) { f["bin/helper"] = "evil"; }, "", kNotSigned},
           Case{"a missing file", [](Files &f) { f.erase("share/zelvan/models.json"); }, "",
                kNotSigned},
           Case{"no MANIFEST", [](Files &f) { f.erase("MANIFEST"); }, "", kNotSigned},
           Case{"no MANIFEST.sig", [](Files &f) { f.erase("MANIFEST.sig"); }, "", kNotSigned},
           Case{"MANIFEST.sig of another file",
                [this](Files &f) { f["MANIFEST.sig"] = key.sign(f["share/zelvan/data/vi.tsv"]); },
                "", kNotSigned},
           Case{"MANIFEST signed by another key",
                [](Files &f) { f["MANIFEST.sig"] = ReleaseKey().sign(f["MANIFEST"]); }, "",
                kNotSigned},
           Case{"a wrong version inside", {}, "1.2", "bản tải về không đúng phiên bản"},
           Case{"no program, signed",
                [this](Files &f) {
                  // Drops the program and signs a valid manifest of the rest, so only the missing
                  // bin/zelvan can cause refusal.
                  for (const char *name : {"bin/zelvan", "MANIFEST", "MANIFEST.sig"}) f.erase(name);
                  const std::string manifest = manifestOf(f);
                  f["MANIFEST"] = manifest;
                  f["MANIFEST.sig"] = key.sign(manifest);
                },
                "", "bản tải về không phải zelvan (không có bin/zelvan)"},
       }) {
    SCOPED_TRACE(c.what);
    // Each case republishes over the same URLs; expectRefused then checks with a fresh update
    // object.
    publish("1.1", c.tamper, c.inside);
    expectRefused(c.message);
  }
}

TEST_F(Update, ArchivesThatAreNotTheAnnouncedOneAreRefusedBeforeUnpacking) {
  struct Case {
    const char *what;
    std::string archive;
    std::int64_t size;
    std::string served, message;
  };
  // A tiny zip whose bytes latest.json describes in most cases.
  const std::string zip = zipArchive({{"bin/zelvan", "x"}});
  for (const Case &c : {
           // Served bytes that differ from the published digest; a published size of 0 or one byte
           // over 200 MiB, both given the too-large message; and bytes matching their digest that
           // are not a zip.
           Case{"another archive", zip, -1, zip + "x", "tệp tải về bị hỏng (sai mã kiểm tra)"},
           Case{"no size", zip, 0, zip, "tệp tải về quá lớn"},
           Case{"too large", zip, 200 * 1024 * 1024 + 1, zip, "tệp tải về quá lớn"},
           Case{"not a zip", "not a zip", -1, "not a zip", "không giải nén được"},
       }) {
    SCOPED_TRACE(c.what);
    publishLatest("1.1", c.archive, c.size);
    serve("rel/zelvan.zip", c.served);
    expectRefused(c.message);
  }
}

TEST_F(Update, AFailureAtAnyStepOfTheReplacementLeavesTheOldVersionWhole) {
  publish("1.1");
  // Three injected steps per release file; failing each in turn must roll the prefix back to
  // exactly its earlier state.
  const std::size_t steps = 3 * releaseFiles("1.1").size();
  for (std::size_t failing = 0; failing < steps; ++failing) {
    SCOPED_TRACE("step " + std::to_string(failing));
    const auto before = snapshot(prefix);
    // The fault reports no space on device only at the chosen step and succeeds at every other.
    VupaUpdate &fresh = make([failing](std::size_t step) {
      return step == failing ? std::make_error_code(std::errc::no_space_on_device)
                             : std::error_code();
    });
    ASSERT_EQ(check(fresh).status, "new");
    // The cause in parentheses is the wording for a full disk.
    EXPECT_EQ(install(fresh), kReplaceFailed + "ổ đĩa đã đầy)");
    EXPECT_EQ(snapshot(prefix), before);
    EXPECT_EQ(versionOf(prefix), "1.0.0");
  }
  // A folder where the release has a file: the system itself refuses the step.
  fs::remove(prefix / "share" / "zelvan" / "models.json");
  // models.json becomes a folder with a file inside, so putting a file there fails on the real
  // filesystem.
  writeFile(prefix / "share" / "zelvan" / "models.json" / "inside", "x");
  const auto before = snapshot(prefix);
  VupaUpdate &blocked = make();
  ASSERT_EQ(check(blocked).status, "new");
  // Only the prefix is compared, since the system's own wording follows it.
  EXPECT_EQ(install(blocked)->rfind(kReplaceFailed, 0), 0u);
  EXPECT_EQ(snapshot(prefix), before);
}

TEST_F(Update, ASystemInstallationIsLeftToThePackageManager) {
  publish("1.1");
  // A prefix without write permission counts as a system installation.
  fs::permissions(prefix, fs::perms(0555));
  VupaUpdate &system = make();
  ASSERT_EQ(check(system).status, "new");
  EXPECT_EQ(system.menuTitle(true), "Có bản mới 1.1: trình quản lý gói sẽ cập nhật");
  const auto before = snapshot(prefix);
  EXPECT_EQ(install(system), "zelvan cài cho cả máy: bản mới sẽ đến qua trình quản lý gói");
  // The refusal comes before any download: the archive was never fetched.
  EXPECT_FALSE(requested("/rel/zelvan.zip"));
  EXPECT_EQ(snapshot(prefix), before);
}

TEST_F(Update, TheReleaseScriptPublishesWhatTheUpdateInstalls) {
  TempDir outside;
  // The private key is written outside the served folder.
  const std::string keyFile = outside / "release.pem";
  key.writePrivateKey(keyFile);
  writeTree(outside / "tree", releaseFiles("1.1"));
  const std::string program = std::string(ZELVAN_SOURCE_DIR) + "/scripts/release";
  // Runs scripts/release with the test key, the server URL and the served rel folder as output, so
  // it produces the files the check then fetches.
  zelvan::ChildProcess script(
      {program, "--key", keyFile, "--url", server->url("/rel/"), "--out", (www / "rel").string(),
       "--notes", "Sửa lỗi gõ", "--tree", outside / "tree"},
      {}, zelvan::ChildProcess::Errors::Collect);
  script.closeInput();
  const auto output = script.readRest(60s);
  ASSERT_EQ(script.exitStatus(5s), 0) << script.errorOutput();
  // The script prints the public key, which must be the test key's.
  EXPECT_NE(output->find(key.publicKeyBase64()), std::string::npos) << *output;
  VupaUpdate &update = make();
  const UpdateResult result = check(update);
  // The script's output must pass the same check and install as the test's own releases.
  ASSERT_EQ(result.status, "new") << result.error;
  EXPECT_EQ(result.notes, "Sửa lỗi gõ");
  EXPECT_EQ(install(update), std::nullopt);
  EXPECT_EQ(versionOf(prefix), "1.1");
}

}  // namespace
}  // namespace zelvan::test
