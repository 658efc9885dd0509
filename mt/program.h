// The whole zelvanMT program over the process's standard streams, for a given run time.
#pragma once

#include "mt/inference.h"

namespace zelvan::mt {

// Parses the command line, then serves standard input until it ends. Returns the exit status.
int runProgram(int argc, char **argv, InferenceBackend &backend);

}  // namespace zelvan::mt
