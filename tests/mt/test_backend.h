// A small deterministic inference run time for tests and benchmarks. A pair folder holds
// "test.model", a list of rules, one per line: SOURCE TEXT, a tab, OUTPUT. A line whose text
// (its pieces joined, "▁" read as a space) matches a SOURCE is answered with OUTPUT as one piece,
// in which "\n" and "\r" stand for a line feed and a carriage return; "!none" gives no
// hypothesis, "!fail" makes the whole batch fail and "!threads" answers with the thread count
// the pair was loaded with. Any other line comes back with its own pieces.
#pragma once

#include "mt/inference.h"

namespace zelvan::mt::test {

inline constexpr const char *kTestModelFile = "test.model";

std::unique_ptr<InferenceBackend> makeTestBackend();

}  // namespace zelvan::mt::test
