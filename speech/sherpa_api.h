// The records and functions of the sherpa-onnx C library (release 2.0.3) that the speech helper
// uses. The library is opened at run time, so its header is not needed; the records are declared
// here with the exact x86-64 layout of that release and checked at compile time, because a record
// of another size would make the library read past the end of ours.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelvan::speech {

inline constexpr const char *kSherpaVersion = "2.0.3";

// A block of fields that this program never sets (other model families); kept zero.
template <std::size_t N>
struct SherpaUnused {
  alignas(8) unsigned char bytes[N];
};

struct SherpaOnnxFeatureConfig {
  int32_t sample_rate;
  int32_t feature_dim;
};

struct SherpaOnnxOfflineTransducerModelConfig {
  const char *encoder;
  const char *decoder;
  const char *joiner;
};

struct SherpaOnnxOfflineModelConfig {
  SherpaOnnxOfflineTransducerModelConfig transducer;
  SherpaUnused<64> paraformer_nemo_whisper;  // paraformer, nemo_ctc, whisper
  SherpaUnused<8> tdnn;
  const char *tokens;
  int32_t num_threads;
  int32_t debug;
  const char *provider;
  const char *model_type;
  const char *modeling_unit;
  const char *bpe_vocab;
  SherpaUnused<360> other_models;  // telespeech_ctc through cohere_transcribe
};

struct SherpaOnnxOfflineLMConfig {
  const char *model;
  float scale;
};

struct SherpaOnnxOfflineRecognizerConfig {
  SherpaOnnxFeatureConfig feat_config;
  SherpaOnnxOfflineModelConfig model_config;
  SherpaOnnxOfflineLMConfig lm_config;
  const char *decoding_method;
  int32_t max_active_paths;
  const char *hotwords_file;
  float hotwords_score;
  const char *rule_fsts;
  const char *rule_fars;
  float blank_penalty;
  SherpaUnused<24> hr;                      // homophone replacer
  SherpaUnused<16> ctc_fst_decoder_config;  // graph, max_active
};

struct SherpaOnnxOfflineRecognizerResult {
  const char *text;
  float *timestamps;
  int32_t count;  // number of tokens
  const char *tokens;
  const char *const *tokens_arr;
  const char *json;
  const char *lang;
  const char *emotion;
  const char *event;
  float *durations;
  float *ys_log_probs;  // one log-probability per token, or null
  const float *segment_timestamps;
  const float *segment_durations;
  const char *segment_texts;
  const char *const *segment_texts_arr;
  int32_t segment_count;
};

#define ZELVAN_SHERPA_AT(type, field, offset) \
  static_assert(offsetof(type, field) == (offset), #type "." #field " moved")
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, model_config, 8);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, model_config.tokens, 104);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, model_config.num_threads, 112);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, model_config.debug, 116);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, model_config.provider, 120);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, model_config.model_type, 128);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, model_config.modeling_unit, 136);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, model_config.bpe_vocab, 144);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, lm_config, 512);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, lm_config.scale, 520);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, decoding_method, 528);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, max_active_paths, 536);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, hotwords_file, 544);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, hotwords_score, 552);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, rule_fsts, 560);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, rule_fars, 568);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, blank_penalty, 576);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, hr, 584);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerConfig, ctc_fst_decoder_config, 608);
static_assert(sizeof(SherpaOnnxOfflineModelConfig) == 504);
static_assert(sizeof(SherpaOnnxOfflineRecognizerConfig) == 624);
static_assert(alignof(SherpaOnnxOfflineRecognizerConfig) == 8);

ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerResult, timestamps, 8);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerResult, count, 16);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerResult, tokens, 24);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerResult, json, 40);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerResult, durations, 72);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerResult, ys_log_probs, 80);
ZELVAN_SHERPA_AT(SherpaOnnxOfflineRecognizerResult, segment_count, 120);
static_assert(sizeof(SherpaOnnxOfflineRecognizerResult) == 128);
#undef ZELVAN_SHERPA_AT

// Opaque handles of the library.
struct SherpaOnnxOfflineRecognizer;
struct SherpaOnnxOfflineStream;

extern "C" {
using SherpaCreateRecognizerFn =
    const SherpaOnnxOfflineRecognizer *(*)(const SherpaOnnxOfflineRecognizerConfig *);
using SherpaCreateStreamFn =
    const SherpaOnnxOfflineStream *(*)(const SherpaOnnxOfflineRecognizer *);
using SherpaDestroyStreamFn = void (*)(const SherpaOnnxOfflineStream *);
using SherpaAcceptWaveformFn = void (*)(const SherpaOnnxOfflineStream *, int32_t sample_rate,
                                        const float *samples, int32_t n);
using SherpaDecodeStreamFn = void (*)(const SherpaOnnxOfflineRecognizer *,
                                      const SherpaOnnxOfflineStream *);
using SherpaGetResultFn =
    const SherpaOnnxOfflineRecognizerResult *(*)(const SherpaOnnxOfflineStream *);
using SherpaDestroyResultFn = void (*)(const SherpaOnnxOfflineRecognizerResult *);
using SherpaGetVersionFn = const char *(*)();
}

}  // namespace zelvan::speech
