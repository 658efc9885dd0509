#include "mt/program.h"

#include <iostream>
#include <string_view>
#include <vector>

#include "mt/command_loop.h"
#include "mt/options.h"

namespace zelvan::mt {

int run_program(int argc, char **argv, InferenceBackend &backend) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParsedOptions parsed = parse_options(args);
  if (!parsed.options) {
    std::cerr << parsed.error << std::flush;
    return 2;
  }
  std::ios::sync_with_stdio(false);
  Options &options = *parsed.options;
  PairPool pool({std::move(options.models_dir), options.threads, options.max_loaded}, backend);
  return serve(std::cin, std::cout, pool);
}

}  // namespace zelvan::mt
