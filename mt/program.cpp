/*
 * Parses the arguments, builds a pair pool from them, and hands standard input and output to the
 * command loop until input ends.
 */
#include "mt/program.h"

#include <unistd.h>

#include <string_view>
#include <vector>

#include "helpers/byte_stream.h"
#include "helpers/line_reader.h"
#include "mt/command_loop.h"
#include "mt/options.h"

namespace zelvan::mt {

int runProgram(int argc, char **argv, InferenceBackend &backend) {
  // argv[0] is skipped only when present, so an argc of 0 yields no arguments.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParsedOptions parsed = parseOptions(args);
  if (!parsed.options) {
    FdSink(STDERR_FILENO).write(parsed.error);
    return 2;
  }
  Options &options = *parsed.options;
  PairPool pool({std::move(options.modelsDir), options.threads, options.maxLoaded}, backend);
  FdSource input(STDIN_FILENO);
  LineReader reader(input);
  FdSink output(STDOUT_FILENO);
  return serve(reader, output, pool);
}

}  // namespace zelvan::mt
