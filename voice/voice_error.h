// The error of voice input: one user-facing Vietnamese text, shown as it is.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace zelvan {

struct VupaVoiceError : std::exception {
  explicit VupaVoiceError(std::string text) : message(std::move(text)) {}
  const char *what() const noexcept override { return message.c_str(); }

  std::string message;
};

// Voice samples: 32-bit floats, one channel, at this rate.
inline constexpr int kVoiceSampleRate = 16000;

}  // namespace zelvan
