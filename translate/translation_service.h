// The one entry point through which the input method translates: resolves the source and
// target languages, chooses a direct pair or the route through English, checks what is
// installed, prepares the text, sends it paragraph by paragraph and hop by hop to the helper on
// its own serial queue, puts protected pieces back, checks the output and reports timings. The
// caller's thread never waits for the helper: results come back through the main loop.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "languages.h"
#include "mt_files.h"
#include "mt_helper.h"
#include "mt_result.h"
#include "platform/serial_queue.h"

namespace zelvan {

class VupaTranslate {
 public:
  using Completion = std::function<void(VupaMTResult)>;
  static constexpr std::size_t kMaxCharacters = 20000;

  struct Setup {
    std::shared_ptr<VupaMTFiles> files;
    VupaMTHelper::Config helper;
    // The user's language pair, read afresh for every translation.
    std::function<VupaLanguages::LanguagePair()> languagePair;
  };

  explicit VupaTranslate(Setup setup);
  // Ends a helper still busy with a request, then runs what is queued (each fails at once).
  ~VupaTranslate();
  VupaTranslate(const VupaTranslate &) = delete;
  VupaTranslate &operator=(const VupaTranslate &) = delete;

  // The process's service over the files on disk, the standard helper and the settings' pair,
  // made on first use; tests install their own (null restores the standard one).
  static VupaTranslate &shared();
  static void setShared(std::shared_ptr<VupaTranslate> service);

  // Whether at least one language is installed.
  bool isAvailable();
  // Whether the helper this build runs carries the translation run time; the first time it does
  // not, the log says why nothing can be translated.
  bool isRuntimeInstalled();

  // Translates text into `to` ("auto", or any code outside the catalogue, lets the service
  // choose) from `from` (detected when none). The completion gets one result: at once, inside
  // this call, when models are missing; otherwise later, on the main loop.
  void translate(std::string_view text, std::string_view to, std::optional<std::string> from,
                 Completion completion);
  // Stops the helper after the work queued before (when a language is removed).
  void stopHelper();
  // Waits until the work queued so far has run. Never from the main loop in the program.
  void drain();

 private:
  struct Job;
  void run(Job &job);
  std::string translateHop(Job &job, std::string_view pair, const std::string &text,
                           std::string_view hopSource);

  std::shared_ptr<VupaMTFiles> files_;
  std::function<VupaLanguages::LanguagePair()> languagePair_;
  std::once_flag runtimeMissingLogged_;
  VupaMTHelper helper_;
  SerialQueue queue_;  // last, so that it ends first, while the helper is still there
};

}  // namespace zelvan
