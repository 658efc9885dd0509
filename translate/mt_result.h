// What one translation gives the caller.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zelvan {

struct VupaMTResult {
  bool ok = false;
  std::string text;  // the translation; empty on failure
  std::string from;  // the resolved source language
  std::string to;    // the resolved target language
  // Warnings of the output check, in the order "length", "repeat", "question", "kept_lost".
  std::vector<std::string> warn;
  std::int64_t ms = 0;  // from the call to the finished result (0 for "no_model")
  // "" on success, "no_model" when models are missing, else the message shown to the user.
  std::string error;
  std::string via;                // "en" when the translation went through English
  std::vector<std::string> need;  // for "no_model": the missing languages other than "en"
  std::string pair;               // for "no_model": the pair found missing
  std::int64_t modelMs = 0;       // the helper's translation time, over all requests
  std::int64_t loadMs = 0;        // the helper's model loading time, over all requests
  std::int64_t sentences = 0;     // sentences sent to the helper, over all hops

  // Where the time went: preparing the text on the caller's thread, the requests to the helper,
  // and putting the output together (restoring, checking, handing over).
  struct Timings {
    std::chrono::microseconds prepare{0};
    std::chrono::microseconds helper{0};
    std::chrono::microseconds finish{0};
  } timings;
};

}  // namespace zelvan
