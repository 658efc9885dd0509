// The CTranslate2 run time: one INT8 CPU replica per pair, the whole request as one batch.
// Compiled only when CMake finds CTranslate2 4.1 or later.
#include <ctranslate2/translator.h>

#include "mt/inference.h"

namespace zelvan::mt {
namespace {

ctranslate2::ReplicaPoolConfig poolConfig(unsigned threads) {
  ctranslate2::ReplicaPoolConfig config;
  config.num_threads_per_replica = threads;
  config.max_queued_batches = 0;  // the library's own choice
  config.cpu_core_offset = -1;    // no core pinning
  return config;
}

// Every option is written out; beam 4 and 512 decoding steps differ from the library defaults.
ctranslate2::TranslationOptions translationOptions() {
  ctranslate2::TranslationOptions o;
  o.beam_size = 4;
  o.patience = 1.0f;
  o.length_penalty = 1.0f;
  o.coverage_penalty = 0.0f;
  o.repetition_penalty = 1.0f;
  o.no_repeat_ngram_size = 0;
  o.disable_unk = false;
  o.suppress_sequences.clear();
  o.prefix_bias_beta = 0.0f;
  o.end_token = std::string();  // the model's own end token
  o.return_end_token = false;
  o.max_input_length = 1024;
  o.max_decoding_length = 512;
  o.min_decoding_length = 1;
  o.sampling_topk = 1;
  o.sampling_topp = 1.0f;
  o.sampling_temperature = 1.0f;
  o.use_vmap = false;
  o.num_hypotheses = 1;
  o.return_scores = false;
  o.return_attention = false;
  o.return_alternatives = false;
  o.min_alternative_expansion_prob = 0.0f;
  o.replace_unknowns = false;
  o.callback = nullptr;
  return o;
}

class CTranslate2Model final : public InferenceModel {
 public:
  CTranslate2Model(const std::string &dir, unsigned threads)
      : translator_(dir, ctranslate2::Device::CPU, ctranslate2::ComputeType::INT8,
                    std::vector<int>{0}, false, poolConfig(threads)) {}

  std::vector<Tokens> translate(const std::vector<Tokens> &batch) override {
    std::vector<ctranslate2::TranslationResult> results = translator_.translate_batch(
        batch, translationOptions(), 0, ctranslate2::BatchType::Examples);
    std::vector<Tokens> best;
    best.reserve(results.size());
    for (ctranslate2::TranslationResult &result : results) {
      best.push_back(result.hypotheses.empty() ? Tokens{} : std::move(result.hypotheses.front()));
    }
    return best;
  }

 private:
  ctranslate2::Translator translator_;
};

class CTranslate2Backend final : public InferenceBackend {
 public:
  std::unique_ptr<InferenceModel> load(const std::string &dir, unsigned threads) override {
    return std::make_unique<CTranslate2Model>(dir, threads);
  }
};

}  // namespace

std::unique_ptr<InferenceBackend> makeRuntimeBackend() {
  return std::make_unique<CTranslate2Backend>();
}

}  // namespace zelvan::mt
