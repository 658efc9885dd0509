// Lines and payloads read from input that arrives in pieces of every size, as it does from a pipe.
#include "helpers/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zelvan {
namespace {

// Hands out at most `piece` bytes per read.
class PiecewiseSource final : public ByteSource {
 public:
  PiecewiseSource(std::string bytes, std::size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
  std::size_t read(void *buffer, std::size_t size) override {
    const std::size_t n = std::min({size, piece_, bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// One read from the reader: a line (with its byte limit) or a payload of `size` bytes, and what
// it gives: the line or payload, or none (the end of input, or a payload cut short).
struct Step {
  enum Kind { kLine, kExact } kind;
  std::size_t size;
  std::optional<std::string> expected;
};

struct ReadCase {
  const char *name;
  std::string input;
  std::vector<Step> steps;
  friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }
};

Step line(std::optional<std::string> expected, std::size_t limit = LineReader::kNoLimit) {
  return {Step::kLine, limit, std::move(expected)};
}
Step exact(std::size_t size, std::optional<std::string> expected) {
  return {Step::kExact, size, std::move(expected)};
}

std::optional<std::string> run(LineReader &reader, const Step &step) {
  if (step.kind == Step::kLine) return reader.nextLine(step.size);
  std::string bytes(step.size, '\0');
  if (!reader.readExact(bytes.data(), bytes.size())) return std::nullopt;
  return bytes;
}

class Reading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reading, GivesTheSameWhateverThePieces) {
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
    PiecewiseSource source(GetParam().input, piece);
    LineReader reader(source);
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
      const Step &step = GetParam().steps[i];
      const std::optional<std::string> got = run(reader, step);
      ASSERT_EQ(got.has_value(), step.expected.has_value()) << "step " << i << ", piece " << piece;
      if (got) {
        EXPECT_EQ(*got, *step.expected) << "step " << i << ", piece " << piece;
      }
    }
  }
}

const std::string kLong(70'000, 'x');  // longer than the reader's buffer

INSTANTIATE_TEST_SUITE_P(
    Input, Reading,
    ::testing::Values(
        ReadCase{"Empty", "", {line(std::nullopt), line(std::nullopt)}},
        ReadCase{"EmptyLinesAndLastWithoutFeed",
                 "\nping\n\nlast",
                 {line(""), line("ping"), line(""), line("last"), line(std::nullopt)}},
        ReadCase{"CarriageReturnStays", "quit\r\n", {line("quit\r"), line(std::nullopt)}},
        ReadCase{"LimitSkipsTheRestOfTheLine",
                 "pingpong\nxy\n",
                 {line("ping", 4), line("xy", 4), line(std::nullopt, 4)}},
        ReadCase{"LimitOverTheBuffer",
                 kLong + "\nok\n",
                 {line(kLong.substr(0, 127), 127), line("ok", 127)}},
        ReadCase{"NoLimit", kLong + "\n" + kLong, {line(kLong), line(kLong), line(std::nullopt)}},
        ReadCase{"PayloadBetweenLines",
                 "decode 3\nA\nCpong\n",
                 {line("decode 3"), exact(3, "A\nC"), line("pong")}},
        ReadCase{"PayloadOverTheBuffer",
                 "n\n" + kLong + kLong + "end",
                 {line("n"), exact(2 * kLong.size(), kLong + kLong), line("end")}},
        ReadCase{"PayloadCutShort", "n\nabc", {line("n"), exact(4, std::nullopt)}},
        ReadCase{"EmptyPayloadAtTheEnd", "n\n", {line("n"), exact(0, ""), line(std::nullopt)}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
