// The client of the translation helper zelvanMT: starts it on first use with the translation
// root and the run-time library folder, checks with "ping" that it answers, sends requests with
// a time limit and reads the replies, and stops the child whenever a request breaks down (write
// failure, end of output, a reply that is no JSON object, a body of the wrong length, time-out),
// so that the next request starts a fresh one. Used from one thread at a time (the translation
// service's queue); only abort() may be called from another.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mt_error.h"

namespace zelvan {

class ChildProcess;

class VupaMTHelper {
 public:
  // User-facing failures, thrown as VupaMTError.
  static constexpr std::string_view kCannotStart = "không chạy được phần dịch";
  static constexpr std::string_view kNotAnswering = "phần dịch không chạy";
  static constexpr std::string_view kBrokeDown = "phần dịch dừng giữa chừng";
  static constexpr std::string_view kStopped = "phần dịch đã dừng";
  static constexpr std::string_view kHelperError = "lỗi phần dịch";
  // The helper takes at most this many lines in one request.
  static constexpr std::size_t kMaxLines = 1000;

  struct Config {
    std::string program;         // the zelvanMT to run
    std::filesystem::path root;  // the translation root: models, and "lib" for the run time
    unsigned threads = 1;
    std::chrono::milliseconds startLimit{30'000};
    std::chrono::milliseconds requestLimit{120'000};
    // ZELVAN_MT_HELPER (when set), else zelvanMT beside the running program (or, for a program
    // run from its build folder, the one built with it); the translation root of the files on
    // disk; threads for the processor cores of this machine.
    static Config standard();
  };

  // A reply as the client reads it: its header's members, and the body when "ok" is true.
  struct Reply {
    bool ok = false;                   // "ok" is the JSON value true
    std::optional<std::string> error;  // the "error" text
    std::int64_t ms = 0;               // "ms", 0 when missing or no number
    std::int64_t loadMs = 0;           // "load_ms" likewise
    std::vector<std::string> body;
  };
  struct Translation {
    std::vector<std::string> lines;
    std::int64_t ms = 0;      // the helper's translation time
    std::int64_t loadMs = 0;  // the helper's model loading time
  };

  explicit VupaMTHelper(Config config);
  ~VupaMTHelper();
  VupaMTHelper(const VupaMTHelper &) = delete;
  VupaMTHelper &operator=(const VupaMTHelper &) = delete;

  // Starts the child unless it runs, and checks that it answers "ping".
  void ensureStarted();
  // Writes the command and reads the header and, when it says "ok", n body lines, all within
  // the time limit.
  Reply request(std::string_view command, std::optional<std::size_t> n,
                std::chrono::milliseconds limit);
  // One line per text, translated with the pair (in requests of at most kMaxLines lines).
  Translation translate(std::string_view pair, const std::vector<std::string> &texts);
  // Asks the child to quit and ends it.
  void stop();
  // Ends the child at once and refuses to start another; a request waiting for the child fails.
  // Any thread.
  void abort();

  // Half the processor cores, from 1 to 4.
  static unsigned threadsFor(unsigned cores);

 private:
  Translation translateBatch(std::string_view pair, const std::vector<std::string> &texts);
  [[noreturn]] void breakDown();
  std::shared_ptr<ChildProcess> child();

  Config config_;
  std::mutex mutex_;  // guards child_ and aborted_ against abort()
  std::shared_ptr<ChildProcess> child_;
  bool aborted_ = false;
};

}  // namespace zelvan
