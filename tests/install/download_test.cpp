/*
 * Drives fetchVerified against the local test server with a 512 KiB random payload, pinning its
 * size and SHA-256 and varying what goes wrong. The table test runs its cases in turn, each
 * writing to its own .part file. Once a quarter of the file has arrived, the progress callback
 * kills the server worker, stops it with SIGSTOP, or sets the shared cancel flag. Each outcome is
 * checked against the file it leaves: the whole payload, a true prefix, or nothing. Other tests
 * cover resuming a partial file, a partial of wrong bytes, a size limit and a closed port.
 */
#include "download.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "file_digest.h"
#include "tests/install/served_files.h"

namespace zelvan::test {
namespace {

// What the test does to the server once the first quarter of the file has arrived.
enum class Midway { nothing, killWorker, stopWorker, cancel };

// A nullopt message means success; partialKept chooses between checking for a prefix of the
// payload and checking that the file is gone.
struct Case {
  const char *name;
  std::string path;       // on the server
  std::int64_t sizeSkew;  // added to the real size in the pin
  bool otherDigest;       // pin the digest of other bytes
  Midway midway;
  std::optional<std::string> message;
  bool partialKept;  // the bytes that arrived stay for a resume
};

class Download : public ServedFiles {
 protected:
  void SetUp() override {
    ServedFiles::SetUp();
    payload = serve("pkg.bin", randomBytes(512 << 10, 1));
  }

  std::string payload;
  std::atomic<bool> cancelled{false};

  DownloadRequest request(const std::string &path, const fs::path &file) {
    DownloadRequest request{server->url(path), file, std::int64_t(payload.size()),
                            sha256Of(payload)};
    request.cancelled = &cancelled;
    // A one-second stall limit lets the SIGSTOP case end quickly instead of waiting on the stopped
    // worker.
    request.limits.stall = 1s;
    return request;
  }
};

TEST_F(Download, EachOutcomeLeavesTheFileAsPromised) {
  const Case cases[] = {
      {"success", "/pkg.bin", 0, false, Midway::nothing, std::nullopt, false},
      {"other digest", "/pkg.bin", 0, true, Midway::nothing, "tệp tải về bị hỏng (sai mã kiểm tra)",
       false},
      {"larger pin", "/pkg.bin", 1, false, Midway::nothing, "tệp tải về bị hỏng (sai mã kiểm tra)",
       false},
      {"smaller pin", "/pkg.bin", -1, false, Midway::nothing,
       "tệp tải về bị hỏng (sai mã kiểm tra)", false},
      {"404", "/missing.bin", 0, false, Midway::nothing, "tải không được (HTTP 404)", false},
      {"500", "/fail/pkg.bin", 0, false, Midway::nothing, "tải không được (HTTP 500)", false},
      {"cut and resumed", "/slow/pkg.bin", 0, false, Midway::killWorker, std::nullopt, false},
      {"stalled", "/slow/pkg.bin", 0, false, Midway::stopWorker,
       "tải không được (máy chủ ngừng gửi dữ liệu)", true},
      {"cancelled", "/slow/pkg.bin", 0, false, Midway::cancel, "đã huỷ tải", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / (std::string(c.name) + ".part");
    cancelled = false;
    DownloadRequest pinned = request(c.path, file);
    // Against the 524288-byte payload, a skew of 1 or -1 pins 524289 or 524287 bytes, and both
    // cases end in the digest message.
    pinned.size += c.sizeSkew;
    if (c.otherDigest) pinned.sha256 = sha256Of("other");
    pid_t stopped = 0;
    bool acted = false;
    double last = 0;
    pinned.progress = [&](double fraction) {
      EXPECT_GE(fraction, last);
      last = fraction;
      // The callback acts once, at the first report at or past 0.25, which for this payload comes
      // after about 131072 bytes.
      if (c.midway == Midway::nothing || acted || fraction < 0.25) return;
      acted = true;
      if (c.midway == Midway::killWorker) ::kill(server->worker(), SIGKILL);
      if (c.midway == Midway::stopWorker) ::kill(stopped = server->worker(), SIGSTOP);
      if (c.midway == Midway::cancel) cancelled = true;
    };
    std::optional<std::string> message = fetchVerified(pinned);
    // The stopped worker is resumed so that the server can serve the later cases.
    if (stopped) ::kill(stopped, SIGCONT);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(acted, c.midway != Midway::nothing);
    if (!c.message) {
      EXPECT_EQ(readFile(file), payload);
    } else if (c.partialKept) {
      std::string partial = readFile(file);
      EXPECT_GT(partial.size(), 0u);
      EXPECT_LT(partial.size(), payload.size());
      EXPECT_EQ(partial, payload.substr(0, partial.size()));
    } else {
      EXPECT_FALSE(fs::exists(file)) << "nothing of a refused file is kept";
    }
  }
  // The killed-worker case can only finish by going on with a Range request on the slow path.
  EXPECT_TRUE(resumedWithRange("/slow/pkg.bin")) << "the cut transfer went on with Range";
}

TEST_F(Download, PartialFileIsResumedWithRange) {
  const fs::path file = dir / "pkg.part";
  writeFile(file, payload.substr(0, 300000));
  double first = -1;
  DownloadRequest pinned = request("/pkg.bin", file);
  pinned.progress = [&](double fraction) {
    if (first < 0) first = fraction;
  };
  EXPECT_EQ(fetchVerified(pinned), std::nullopt);
  EXPECT_EQ(readFile(file), payload);
  EXPECT_TRUE(resumedWithRange("/pkg.bin"));
  // 300000 of 524288 bytes is about 0.572, so the first fraction reported must already count the
  // bytes on disk.
  EXPECT_GE(first, 300000.0 / double(payload.size())) << "progress counts the bytes on disk";
}

TEST_F(Download, PartialFileOfOtherBytesIsDamaged) {
  const fs::path file = dir / "pkg.part";
  writeFile(file, std::string(1000, 'x'));
  EXPECT_EQ(fetchVerified(request("/pkg.bin", file)), "tệp tải về bị hỏng (sai mã kiểm tra)");
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(Download, FullDiskIsAFailureNotASuccess) {
  const fs::path file = dir / "pkg.part";
  DownloadRequest pinned = request("/pkg.bin", file);
  {
    FileSizeLimit limit(100 << 10);
    // The 100 KiB file-size limit is crossed well before the 512 KiB payload is complete.
    EXPECT_EQ(fetchVerified(pinned), "tải không được (tệp vượt quá giới hạn kích thước)");
  }
  EXPECT_LE(fs::file_size(file), 100u << 10);
}

TEST_F(Download, ClosedPortIsAConnectionFailure) {
  DownloadRequest pinned = request("/pkg.bin", dir / "pkg.part");
  pinned.url = "http://127.0.0.1:1/pkg.bin";
  EXPECT_EQ(fetchVerified(pinned), "tải không được (không kết nối được tới máy chủ)");
  EXPECT_FALSE(fs::exists(dir / "pkg.part"));
}

}  // namespace
}  // namespace zelvan::test
