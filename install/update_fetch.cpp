/*
 * Fetches one small HTTP or HTTPS resource into memory with libcurl's easy interface. fetchSmall
 * sets the request up and runs it. onBody receives each chunk through the Body it is handed,
 * records the response status, and stops the transfer on a non-200 answer or when the limit would
 * be passed. fetchSmall then turns the recorded status, the size flag and the transfer code into
 * the body or a FetchError.
 */
#include "update_fetch.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace zelvan {
namespace {

// State shared by fetchSmall and onBody for one transfer; status stays 0 until the first chunk
// arrives.
struct Body {
  CURL *curl;
  std::size_t limit;
  std::string bytes{};
  long status = 0;
  bool tooLarge = false;
};

std::size_t onBody(char *data, std::size_t one, std::size_t count, void *user) {
  auto &body = *static_cast<Body *>(user);
  const std::size_t size = one * count;
  // An error page is never read: its status is the answer.
  if (body.status == 0) curl_easy_getinfo(body.curl, CURLINFO_RESPONSE_CODE, &body.status);
  // Returning fewer bytes than offered makes libcurl abort the transfer with a write error.
  if (body.status != 200) return 0;
  if (body.bytes.size() + size > body.limit) {
    body.tooLarge = true;
    return 0;
  }
  body.bytes.append(data, size);
  return size;
}

bool isWebAddress(const std::string &url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return false;
  // libcurl must accept the text as a URL, and only these two schemes pass.
  return url.starts_with("https://") || url.starts_with("http://");
}

}  // namespace

std::variant<std::string, FetchError> fetchSmall(const std::string &url, std::size_t limit,
                                                 const std::string &userAgent,
                                                 std::chrono::milliseconds timeout) {
  static std::once_flag once;
  // curl_global_init runs once per process, even when several threads call in at once.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (!isWebAddress(url)) return FetchError{"bad URL"};
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return FetchError{curl_easy_strerror(CURLE_OUT_OF_MEMORY)};
  CURL *c = curl.get();
  Body body{c, limit};
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, "Cache-Control: no-cache"), curl_slist_free_all);
  headers.reset(curl_slist_append(headers.release(), "Pragma: no-cache"));
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // An address that began over HTTPS is never handed to plain HTTP by a redirect.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR,
                   url.starts_with("https:") ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  // Keeps libcurl from raising signals to enforce the timeout.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(c, CURLOPT_USERAGENT, userAgent.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // Checked before the transfer code, which after an early stop by onBody is only a write error: a
  // 404 reports "HTTP 404" and an oversized body reports its limit. Status 0 means no answer came,
  // so the transfer's own error is reported.
  if (status != 200 && status != 0) return FetchError{"HTTP " + std::to_string(status)};
  if (body.tooLarge) return FetchError{"more than " + std::to_string(limit) + " bytes"};
  if (code != CURLE_OK) return FetchError{curl_easy_strerror(code)};
  return std::move(body.bytes);
}

}  // namespace zelvan
