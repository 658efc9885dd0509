// Downloads of one pinned file over HTTP(S) with libcurl, straight to disk. A file is never let
// grow past its pinned size; a transfer cut part-way is resumed with an HTTP Range request, and a
// partial file left by an earlier attempt is resumed the same way. The digest is checked
// afterwards by the caller (fetchVerified below does both).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zelvan {

using namespace std::chrono_literals;

struct DownloadLimits {
  std::chrono::milliseconds connect = 30s;  // to open the connection
  std::chrono::milliseconds stall = 60s;    // without a single byte arriving
  int resumes = 5;                          // Range requests after a transfer was cut
};

struct DownloadRequest {
  std::string url;
  std::filesystem::path file;  // the bytes go here; a shorter file already there is resumed
  std::int64_t size = 0;       // the pinned size in bytes
  std::string sha256{};        // the pinned digest (fetchVerified)
  // The fraction of this file that is on disk, 0 to 1; called on the downloading thread.
  std::function<void(double)> progress{};
  const std::atomic<bool> *cancelled = nullptr;  // set from any thread to stop the transfer
  DownloadLimits limits{};
};

// Downloads the file; none when it holds exactly `size` bytes from the server, else the message
// for the user. A file that the server answers with another status than 200 (206 when resuming)
// gets no byte written; a file whose announced or received length differs from the pin is
// damaged and removed. After a transfer error or a cancel the partial file stays for a resume.
std::optional<std::string> download(const DownloadRequest &request);

// download, then the digest: none when the file on disk is the pinned one. A damaged file is
// removed, so nothing of it is kept.
std::optional<std::string> fetchVerified(const DownloadRequest &request);

}  // namespace zelvan
