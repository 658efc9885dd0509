// The small requests of the update check: latest.json and its signature, fetched into memory with
// a size limit. Every request skips caches on the way, sends no cookies and names the running
// version in its User-Agent.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <variant>

namespace zelvan {

using namespace std::chrono_literals;

struct FetchError {
  // "bad URL", "HTTP " + code, "more than N bytes", or the transfer's own error text.
  std::string text;
};

// The body of the address when the server answers 200 with at most `limit` bytes. The transfer is
// stopped as soon as the body grows past the limit.
std::variant<std::string, FetchError> fetchSmall(const std::string &url, std::size_t limit,
                                                 const std::string &userAgent,
                                                 std::chrono::milliseconds timeout = 10s);

}  // namespace zelvan
