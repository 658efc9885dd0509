// Asks the sound server for the source that recording uses by default and its format.
#pragma once

#include <pulse/sample.h>

namespace zelvan {

// The default source's rate and channel count, with 32-bit float samples. Throws
// VupaVoiceError: "không thấy micro nào" when there is no default source, when it is only the
// monitor of an output, or its format is unusable; "không mở được micro (...)" when the server
// cannot be reached within a few seconds.
pa_sample_spec defaultSourceSpec();

}  // namespace zelvan
