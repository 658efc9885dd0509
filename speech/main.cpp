// zelvanVoice: the speech helper program. Loads the speech library and model once, then answers
// transcription requests on standard input (server mode) or transcribes WAV files (once mode).
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "helpers/byte_stream.h"
#include "helpers/line_reader.h"
#include "speech/options.h"
#include "speech/recognizer.h"
#include "speech/server.h"

int main(int argc, char **argv) {
  using namespace zelvan;
  using namespace zelvan::speech;
  FdSink errorOutput(STDERR_FILENO);
  const auto options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    errorOutput.write(kUsage);
    return 2;
  }
  // Kept for the whole process and never destroyed, like the library's recogniser inside it.
  static SherpaRecognizer recognizer({options->libDir, options->modelDir, options->threads});
  const char *debug = std::getenv("ZELVAN_VOICE_DEBUG");
  ByteSink *trace = debug != nullptr && *debug != '\0' ? &errorOutput : nullptr;
  FdSink output(STDOUT_FILENO);
  if (options->once) return runOnce(options->files, recognizer, output, trace);
  FdSource input(STDIN_FILENO);
  LineReader reader(input);
  return runServer(reader, recognizer, output, trace);
}
