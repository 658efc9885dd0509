/*
 * Tests WAV reading. parseWav is run on byte strings built chunk by chunk, and resampleTo16k turns
 * mono floats into 16 kHz samples by linear interpolation. readWav16k reads a file from disk and
 * combines the two. The cases show what a file must have to be accepted: 16-bit PCM, a fmt chunk
 * before the data chunk, a rate from 4000 to 192000, and at most ten minutes of audio counted at
 * 16 kHz. Channels are averaged into one float per frame.
 */
#include "speech/wav.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/helpers/temp_dir.h"
#include "tests/speech/wav_fixture.h"

namespace zelvan::speech {
namespace {

using test::chunk;
using test::dataChunk;
using test::fmtChunk;
using test::riff;
using test::wavFile;

// Views the string's bytes as the unsigned char span parseWav takes.
std::optional<WavAudio> parse(const std::string &file) {
  return parseWav({reinterpret_cast<const unsigned char *>(file.data()), file.size()});
}

struct WavCase {
  const char *name;
  std::string file;
  bool accepted;
  // The number of mono samples expected, checked only when the file is accepted.
  std::size_t frames;
};
void PrintTo(const WavCase &c, std::ostream *os) {
  *os << c.name;
}

class SpeechWavParse : public testing::TestWithParam<WavCase> {};

TEST_P(SpeechWavParse, AcceptsOnlyUsable16BitFiles) {
  const auto wav = parse(GetParam().file);
  ASSERT_EQ(wav.has_value(), GetParam().accepted);
  if (wav) {
    EXPECT_EQ(wav->mono.size(), GetParam().frames);
  }
}

const std::vector<int16_t> kFour{100, -100, 200, -200};

// An empty data chunk is refused, but a single stray byte is accepted as zero frames. 4,800,000
// bytes at 4000 Hz mono are 2,400,000 frames, 600 s, which is 9,600,000 samples at 16 kHz; 8 more
// bytes go over. The later stereo fmt turns the four samples into two frames. Offset 8 of the file
// is the WAVE tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechWavParse,
    testing::Values(
        WavCase{"mono_16k", wavFile(1, 16000, kFour), true, 4},
        WavCase{"header_only_44_bytes", wavFile(1, 16000, {}), false, 0},
        WavCase{"less_than_one_frame", riff(fmtChunk(1, 16000, 16) + chunk("data", "x")), true, 0},
        WavCase{"eight_bit", riff(fmtChunk(1, 16000, 8) + chunk("data", "abcdefgh")), false, 0},
        WavCase{"data_before_fmt", riff(dataChunk(kFour) + fmtChunk(1, 16000, 16)), false, 0},
        WavCase{"no_data_chunk", riff(fmtChunk(1, 16000, 16) + chunk("LIST", "abcdefghijklm")),
                false, 0},
        WavCase{"not_riff", "RIFX" + wavFile(1, 16000, kFour).substr(4), false, 0},
        WavCase{"not_wave", wavFile(1, 16000, kFour).replace(8, 4, "AVI "), false, 0},
        WavCase{"zero_channels", riff(fmtChunk(0, 16000, 16) + dataChunk(kFour)), false, 0},
        WavCase{"zero_rate", riff(fmtChunk(1, 0, 16) + dataChunk(kFour)), false, 0},
        // A claimed rate of 1 Hz would make 160 million samples of a 20 KB file.
        WavCase{"rate_1_hz", riff(fmtChunk(1, 1, 16) + dataChunk(kFour)), false, 0},
        WavCase{"rate_below_4000", riff(fmtChunk(1, 3999, 16) + dataChunk(kFour)), false, 0},
        WavCase{"rate_4000", riff(fmtChunk(1, 4000, 16) + dataChunk(kFour)), true, 4},
        WavCase{"rate_192000", riff(fmtChunk(1, 192000, 16) + dataChunk(kFour)), true, 4},
        WavCase{"rate_above_192000", riff(fmtChunk(1, 192001, 16) + dataChunk(kFour)), false, 0},
        // Ten minutes at 16 kHz are the most a file may hold, whatever its own rate.
        WavCase{"ten_minutes",
                riff(fmtChunk(1, 4000, 16) + chunk("data", std::string(4'800'000, 'x'))), true,
                2'400'000},
        WavCase{"longer_than_ten_minutes",
                riff(fmtChunk(1, 4000, 16) + chunk("data", std::string(4'800'008, 'x'))), false, 0},
        // An odd-sized chunk is followed by one pad byte.
        WavCase{"odd_chunk_padded",
                riff(fmtChunk(1, 16000, 16) + chunk("LIST", "abc") + std::string(1, '\0') +
                     dataChunk(kFour)),
                true, 4},
        WavCase{"later_fmt_wins",
                riff(fmtChunk(1, 16000, 8) + fmtChunk(2, 16000, 16) + dataChunk(kFour)), true, 2},
        // The data chunk claims more bytes than the file holds: only what is there is read.
        WavCase{"data_size_beyond_file",
                riff(fmtChunk(1, 16000, 16) + "data" + std::string("\xff\xff\x00\x00", 4) +
                     std::string(6, '\0')),
                true, 3},
        // A "fmt " chunk cut off by the end of the file sets nothing.
        WavCase{"fmt_cut_off",
                riff(chunk("JUNK", std::string(20, 'j')) + "fmt " +
                     std::string("\x10\0\0\0\x01\0\x01\0", 8)),
                false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SpeechWav, ChannelsAreAveraged) {
  // Samples are scaled by 1/32768 and each pair averaged: (16384, -16384) gives 0, (16384, 16384)
  // gives 0.5 and (-32768, -32768) gives -1.0.
  const auto wav = parse(wavFile(2, 16000, {16384, -16384, 16384, 16384, -32768, -32768}));
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->channels, 2);
  EXPECT_EQ(wav->mono, (std::vector<float>{0.0f, 0.5f, -1.0f}));
}

TEST(SpeechWav, ResamplingInterpolatesOverTheWholeSpan) {
  std::vector<float> ramp(441);
  for (std::size_t k = 0; k < ramp.size(); ++k) ramp[k] = static_cast<float>(k);
  // The first and last outputs land on the first and last inputs, so each step covers 440/159
  // input samples.
  const std::vector<float> out = resampleTo16k(ramp, 44100);
  ASSERT_EQ(out.size(), 160u);  // floor(441 * 16000 / 44100)
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], i * 440.0 / 159.0, 1e-3) << i;
  // Two samples at 32 kHz give one output, the first input. At 16 kHz the input is returned
  // unchanged. One sample at 48 kHz floors to no output.
  EXPECT_EQ(resampleTo16k({0.25f, 0.5f}, 32000), std::vector<float>{0.25f});
  EXPECT_EQ(resampleTo16k({0.25f, 0.5f}, 16000), (std::vector<float>{0.25f, 0.5f}));
  EXPECT_TRUE(resampleTo16k({0.25f}, 48000).empty());
}

TEST(SpeechWav, ReadsFilesAndRefusesMissingOnes) {
  zelvan::test::TempDir temp;
  // Eight values of 16384 as stereo at 32 kHz are four frames of 0.5, which become two samples at
  // 16 kHz.
  const auto samples =
      readWav16k(temp.write("a.wav", wavFile(2, 32000, std::vector<int16_t>(8, 16384))));
  ASSERT_TRUE(samples);
  EXPECT_EQ(*samples, std::vector<float>(2, 0.5f));
  EXPECT_FALSE(readWav16k(temp / "missing.wav"));
  // A folder is refused like a missing file.
  EXPECT_FALSE(readWav16k(temp.path()));
  EXPECT_FALSE(readWav16k("/dev/zero"));  // endless
  ASSERT_EQ(mkfifo((temp / "fifo.wav").c_str(), 0600), 0);
  EXPECT_FALSE(readWav16k(temp / "fifo.wav"));  // no writer: a plain open would wait
}

}  // namespace
}  // namespace zelvan::speech
