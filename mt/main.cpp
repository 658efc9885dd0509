// zelvanMT: the translation helper. Which run time it carries is chosen when it is linked.
#include "mt/inference.h"
#include "mt/program.h"

int main(int argc, char **argv) {
  const std::unique_ptr<zelvan::mt::InferenceBackend> backend = zelvan::mt::makeRuntimeBackend();
  return zelvan::mt::runProgram(argc, argv, *backend);
}
