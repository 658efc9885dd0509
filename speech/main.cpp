// zelvanVoice: the speech helper program. Loads the speech library and model once, then answers
// transcription requests on standard input (server mode) or transcribes WAV files (once mode).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "speech/command_reader.h"
#include "speech/options.h"
#include "speech/recognizer.h"
#include "speech/server.h"

int main(int argc, char **argv) {
  using namespace zelvan::speech;
  const auto options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Kept for the whole process and never destroyed, like the library's recogniser inside it.
  static SherpaRecognizer recognizer({options->libDir, options->modelDir, options->threads});
  const char *debug = std::getenv("ZELVAN_VOICE_DEBUG");
  std::FILE *trace = debug != nullptr && *debug != '\0' ? stderr : nullptr;
  if (options->once) return runOnce(options->files, recognizer, stdout, trace);
  FdSource input(0);
  CommandReader reader(input);
  return runServer(reader, recognizer, stdout, trace);
}
