/*
 * Downloads a file of pinned size to request.file, resuming from whatever the file already holds:
 * each pass of download() reads the file's size, asks the server for the rest with one Attempt,
 * and decides from how it ended whether to finish, restart from zero, resume or fail. The libcurl
 * callbacks share the Attempt: onBody checks the response once and appends the bytes, onProgress
 * reports progress and stops on cancellation or a stall, and each records why it stopped in the
 * stop field. failure() turns that reason, the HTTP status and the libcurl code into a user
 * message. fetchVerified() adds a SHA-256 check over the finished file.
 */
#include "download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <thread>

#include "file_digest.h"
#include "install_messages.h"

namespace zelvan {

namespace {

using Clock = std::chrono::steady_clock;

// Why the callbacks stopped a transfer.
enum class Stop { none, status, damaged, disk, cancelled, stalled };

struct CurlFree {
  void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

// One HTTP request for the bytes from `offset` to the pinned size.
struct Attempt {
  const DownloadRequest &request;
  int fd;
  std::int64_t offset;
  CURL *curl = nullptr;
  // written counts the bytes of this attempt only; reported is the last count seen by onProgress,
  // -1 so the first call always reports.
  std::int64_t written = 0;
  bool checked = false;
  long status = 0;
  Stop stop = Stop::none;
  int diskError = 0;
  std::int64_t reported = -1;
  Clock::time_point lastByte = Clock::now();

  // At the first bytes of the body: the status must be the file's, and a length announced by the
  // server must end exactly at the pinned size.
  bool checkResponse() {
    checked = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A resumed request must get 206 Partial Content and a fresh one 200.
    if (status != (offset > 0 ? 206 : 200)) {
      stop = Stop::status;
      return false;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // With size 1000 and offset 400, a length of 600 passes; an unknown length is -1 and skips
    // this check.
    if (length >= 0 && offset + length != request.size) {
      stop = Stop::damaged;
      return false;
    }
    return true;
  }

  // Loops on partial writes and retries a write interrupted by a signal.
  bool writeAll(const char *data, std::size_t size) {
    while (size > 0) {
      ssize_t n = ::write(fd, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        diskError = errno;
        stop = Stop::disk;
        return false;
      }
      data += n;
      size -= std::size_t(n);
    }
    return true;
  }
};

std::size_t onBody(char *data, std::size_t one, std::size_t count, void *user) {
  auto &attempt = *static_cast<Attempt *>(user);
  std::size_t size = one * count;
  // Returning fewer bytes than received makes libcurl abort the transfer; stop keeps the reason.
  if (!attempt.checked && !attempt.checkResponse()) return 0;
  // Checked before writing, so the file never grows past the pinned size.
  if (attempt.offset + attempt.written + std::int64_t(size) > attempt.request.size) {
    attempt.stop = Stop::damaged;  // more bytes than the pinned file has
    return 0;
  }
  if (!attempt.writeAll(data, size)) return 0;
  attempt.written += std::int64_t(size);
  return size;
}

// Any nonzero return aborts the transfer. Progress counts the part already on disk: offset 400
// plus 100 written of 1000 reports 0.5. A stall is time since written last changed, not since the
// last call.
int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto &attempt = *static_cast<Attempt *>(user);
  const DownloadRequest &request = attempt.request;
  if (request.cancelled && request.cancelled->load()) {
    attempt.stop = Stop::cancelled;
    return 1;
  }
  Clock::time_point now = Clock::now();
  if (attempt.written != attempt.reported) {
    attempt.reported = attempt.written;
    attempt.lastByte = now;
    if (request.progress && request.size > 0)
      request.progress(double(attempt.offset + attempt.written) / double(request.size));
  } else if (now - attempt.lastByte > request.limits.stall) {
    attempt.stop = Stop::stalled;
    return 1;
  }
  return 0;
}

void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLcode perform(Attempt &attempt) {
  std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
  if (!curl) return CURLE_OUT_OF_MEMORY;
  attempt.curl = curl.get();
  const DownloadRequest &request = attempt.request;
  CURL *c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A download that began over HTTPS is never handed to plain HTTP by a redirect.
  bool secure = request.url.rfind("https:", 0) == 0;
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  // Timeouts here must not rely on signals, as the library may run on a worker thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(request.limits.connect.count()));
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Zelvan");
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 256L << 10);
  // Sends a Range request from offset, so the server can continue the partial file.
  curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, curl_off_t(attempt.offset));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &attempt);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &attempt);
  CURLcode code = curl_easy_perform(c);
  // A response with no body never reached onBody, so its status is read here for failure().
  if (!attempt.checked) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &attempt.status);
  return code;
}

// The transfer broke off after bytes arrived: worth asking for the rest.
bool wasCut(CURLcode code) {
  return code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR ||
         code == CURLE_GOT_NOTHING || code == CURLE_HTTP2_STREAM;
}

std::string describe(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "không tìm thấy máy chủ";
    case CURLE_COULDNT_CONNECT:
      return "không kết nối được tới máy chủ";
    case CURLE_OPERATION_TIMEDOUT:
      return "máy chủ không trả lời";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
      return "kết nối an toàn không hợp lệ";
    case CURLE_TOO_MANY_REDIRECTS:
      return "chuyển hướng quá nhiều lần";
    default:
      return wasCut(code) ? "mất kết nối giữa chừng" : curl_easy_strerror(code);
  }
}

// The message for an attempt that did not bring the whole file; none when another attempt
// should follow.
std::optional<std::string> failure(const Attempt &attempt, CURLcode code) {
  switch (attempt.stop) {
    case Stop::status:
      return InstallMessage::httpStatus(attempt.status);
    case Stop::damaged:
      return InstallMessage::damaged;
    case Stop::disk:
      return InstallMessage::downloadFailed(
          InstallMessage::describe(std::error_code(attempt.diskError, std::generic_category())));
    case Stop::cancelled:
      return InstallMessage::cancelled;
    case Stop::stalled:
      return InstallMessage::downloadFailed("máy chủ ngừng gửi dữ liệu");
    case Stop::none:
      break;
  }
  if (attempt.status != 0 && attempt.status != (attempt.offset > 0 ? 206 : 200))
    return InstallMessage::httpStatus(attempt.status);
  if (code == CURLE_OK) return InstallMessage::damaged;  // ended short of the pinned size
  return InstallMessage::downloadFailed(describe(code));
}

std::string lastError() {
  return InstallMessage::describe(std::error_code(errno, std::generic_category()));
}

std::int64_t sizeOf(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? std::int64_t(info.st_size) : -1;
}

}  // namespace

std::optional<std::string> download(const DownloadRequest &request) {
  initCurl();
  // O_APPEND makes every write land at the end, so the file size is the resume offset.
  int fd = ::open(request.file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return InstallMessage::downloadFailed(lastError());
  FileCloser closer{fd};
  bool restarted = false;
  for (int resumes = 0;;) {
    std::int64_t offset = sizeOf(fd);
    // A file longer than the pinned size, or one whose size cannot be read, is started again from
    // empty.
    if (offset > request.size || offset < 0) {
      if (::ftruncate(fd, 0) != 0) return InstallMessage::downloadFailed("?");
      offset = 0;
    }
    // Each completed download returns through here, so the file is synced before success is
    // reported.
    if (offset == request.size) {
      if (::fsync(fd) == 0) return std::nullopt;
      return InstallMessage::downloadFailed(lastError());
    }
    Attempt attempt{request, fd, offset};
    CURLcode code = perform(attempt);
    bool whole =
        code == CURLE_OK && attempt.stop == Stop::none && offset + attempt.written == request.size;
    if (whole) continue;  // the size check above flushes the file
    // A server that cannot continue where the partial file ends sends the whole file again.
    bool badRange = code == CURLE_RANGE_ERROR ||
                    (offset > 0 && (attempt.status == 416 || attempt.status == 200));
    // Only one restart from zero per call, so a server that keeps refusing ranges cannot loop
    // forever.
    if (badRange && !restarted) {
      restarted = ::ftruncate(fd, 0) == 0;
      if (restarted) continue;
    }
    // The counter is only advanced when the other conditions hold: with a limit of 3, three cut
    // transfers that brought bytes are resumed and the fourth fails.
    if (attempt.stop == Stop::none && wasCut(code) && attempt.written > 0 &&
        resumes++ < request.limits.resumes)
      continue;
    std::optional<std::string> message = failure(attempt, code);
    // A damaged file is not kept; an empty one (an error page was refused) is nothing to resume.
    if (message == InstallMessage::damaged || sizeOf(fd) == 0) ::unlink(request.file.c_str());
    return message;
  }
}

// The digest is checked only on a complete download; a mismatch removes the file, with removal
// errors ignored, and reports it as damaged.
std::optional<std::string> fetchVerified(const DownloadRequest &request) {
  if (std::optional<std::string> failed = download(request)) return failed;
  if (fileDigest(request.file) == request.sha256) return std::nullopt;
  std::error_code ignored;
  std::filesystem::remove(request.file, ignored);
  return InstallMessage::damaged;
}

}  // namespace zelvan
