/*
 * Runs translations in two parts. translate resolves the source and target languages on the
 * caller's thread, picks a direct route or one through English, checks that the models are
 * installed and prepares the source text, then queues run. run sends the text hop by hop through
 * the helper, one call per line of sentences. It then restores placeholders, repairs spacing,
 * checks the output and posts the result to the main loop. A Job carries everything between the
 * two parts, and one service instance is shared process-wide and can be replaced.
 */
#include "translation_service.h"

#include <unicode/brkiter.h>

#include <set>

#include "detect.h"
#include "language_pair_store.h"
#include "output_check.h"
#include "placeholders.h"
#include "platform/app_id.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/process_wide.h"
#include "sentences.h"
#include "source_text.h"

namespace zelvan {
namespace {

using Clock = std::chrono::steady_clock;
using VupaLanguages::isCatalogueLanguage;

// The elapsed time, truncated to whole microseconds.
std::chrono::microseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

// The first `count` user-perceived characters of the text.
std::string firstCharacters(std::string_view text, std::size_t count) {
  // Counts grapheme clusters with ICU's character break iterator, so an accent written as a
  // combining mark stays with its letter.
  icu::UnicodeString unicode = VupaMTText::fromUtf8(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> characters(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return std::string(text);
  characters->setText(unicode);
  int32_t end = characters->first();
  for (std::size_t n = 0; n < count && end != icu::BreakIterator::DONE; ++n)
    end = characters->next();
  // The iterator ran out before count clusters, so the whole text is short enough and is returned
  // as it is.
  if (end == icu::BreakIterator::DONE) return std::string(text);
  unicode.truncate(end);
  return VupaMTText::toUtf8(unicode);
}

std::string trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\v\f";
  std::size_t start = text.find_first_not_of(kSpace);
  // Only ASCII whitespace is trimmed; empty or all-space input gives "".
  if (start == std::string_view::npos) return "";
  return std::string(text.substr(start, text.find_last_not_of(kSpace) - start + 1));
}

std::string targetOf(std::string_view pair) {
  // "en-vi" gives "vi". Without a '-', npos + 1 wraps to 0 and the whole string comes back.
  return std::string(pair.substr(pair.find('-') + 1));
}

std::vector<std::string> splitLines(const std::string &text) {
  std::vector<std::string> lines;
  // Empty lines and a trailing empty piece are kept: "a\n\nb\n" gives "a", "", "b", "", so joining
  // with "\n" rebuilds the same line layout.
  for (std::size_t at = 0;;) {
    std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    if (end == std::string::npos) return lines;
    at = end + 1;
  }
}

std::string joined(const std::vector<std::string> &parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i)
    out += (i ? std::string(separator) : "") + parts[i];
  return out;
}

// A result between the resolved languages, failed with the error unless it is empty.
VupaMTResult resultFor(const std::string &from, const std::string &to, std::string error) {
  VupaMTResult result;
  result.ok = error.empty();
  result.from = from;
  result.to = to;
  result.error = std::move(error);
  return result;
}

// The result for a pair that cannot be translated here: its languages other than English.
VupaMTResult noModel(const std::string &from, const std::string &to, const std::string &pair) {
  VupaMTResult result = resultFor(from, to, "no_model");
  result.pair = pair;
  // The set sorts and removes duplicates: "fr-de" needs {de, fr}, and "en-ja" needs {ja}.
  std::set<std::string> need{pair.substr(0, pair.find('-')), targetOf(pair)};
  need.erase("en");
  result.need.assign(need.begin(), need.end());
  return result;
}

}  // namespace

// One translation on its way: what part one resolved and prepared, and the result part two fills.
struct VupaTranslate::Job {
  Clock::time_point start;
  std::string source;  // the text as given, cut to the length limit
  // One pair, or two pairs that meet in "en".
  std::vector<std::string> route;
  // Its tokens keep growing during run when the second hop goes into Vietnamese.
  VupaMTText::PreparedSource prepared;
  VupaMTResult result;
  Completion completion;
};

VupaTranslate::VupaTranslate(Setup setup)
    : files_(std::move(setup.files)),
      languagePair_(std::move(setup.languagePair)),
      helper_(std::move(setup.helper)),
      queue_(appId(".translate")) {}

VupaTranslate::~VupaTranslate() {
  helper_.abort();
}

namespace {
ProcessWide<VupaTranslate> &sharedService() {
  static ProcessWide<VupaTranslate> slot([] {
    // The aliasing constructor with an empty owner points at the shared files object without
    // owning it, so nothing ever deletes it.
    std::shared_ptr<VupaMTFiles> files(std::shared_ptr<VupaMTFiles>(), &VupaMTFiles::shared());
    return std::make_shared<VupaTranslate>(VupaTranslate::Setup{
        files, VupaMTHelper::Config::standard(), VupaLanguages::myLanguagePair});
  });
  return slot;
}
}  // namespace

VupaTranslate &VupaTranslate::shared() {
  return sharedService().get();
}

void VupaTranslate::setShared(std::shared_ptr<VupaTranslate> service) {
  sharedService().install(std::move(service));
}

bool VupaTranslate::isAvailable() {
  return !files_->installedLanguages().empty();
}

bool VupaTranslate::isRuntimeInstalled() {
  if (files_->isRuntimeInstalled()) return true;
  // Logged at most once per service instance.
  std::call_once(runtimeMissingLogged_, [] {
    logLine("translation is off: zelvanMT was built without the CTranslate2 run time");
  });
  return false;
}

void VupaTranslate::translate(std::string_view text, std::string_view to,
                              std::optional<std::string> from, Completion completion) {
  auto job = std::make_shared<Job>();
  job->start = Clock::now();
  job->completion = std::move(completion);
  // Cut to kMaxCharacters user-perceived characters before detection and preparation.
  job->source = firstCharacters(text, kMaxCharacters);
  const VupaLanguages::LanguagePair mine = languagePair_();
  // A given source language is used only if it is in the catalogue; otherwise it is detected among
  // the installed languages and the user's pair.
  std::string source = from && isCatalogueLanguage(*from) ? *from : "";
  if (source.empty())
    source = VupaMTDetect::detect(
        job->source, VupaMTDetect::candidates(files_->installedLanguages(), mine.my, mine.other),
        VupaMTText::shippedShorthand());
  std::string target(to);
  // Example with my "vi" and other "en": detected "vi" with no catalogue target gives "en". A
  // request into "vi" from "vi" then switches the source to "en".
  if (!isCatalogueLanguage(target)) target = source == mine.my ? mine.other : mine.my;
  if (source == target) source = target == mine.my ? mine.other : mine.my;
  // Non-English pairs go through English: "fr-de" becomes "fr-en" then "en-de".
  if (source == "en" || target == "en")
    job->route = {source + "-" + target};
  else
    job->route = {source + "-en", "en-" + target};
  // The first pair without a model, or a missing run time, completes at once on the caller's
  // thread with no_model, and nothing is queued.
  for (const std::string &pair : job->route) {
    if (files_->isPairInstalled(pair) && files_->isRuntimeInstalled()) continue;
    job->completion(noModel(source, target, pair));
    return;
  }
  // Prepared for the first hop's target, so the glossary step runs here only when that target is
  // "vi".
  job->prepared = VupaMTText::prepareSource(job->source, source, targetOf(job->route.front()));
  job->result = resultFor(source, target, "");
  job->result.via = job->route.size() == 2 ? "en" : "";
  job->result.timings.prepare = since(job->start);
  // The queued task holds the job through its shared pointer, so the job outlives this call.
  queue_.async([this, job] { run(*job); });
}

void VupaTranslate::run(Job &job) {
  VupaMTResult &result = job.result;
  std::string current = job.prepared.text;
  std::string hopSource = result.from;
  try {
    for (std::size_t hop = 0; hop < job.route.size(); ++hop) {
      const std::string &pair = job.route[hop];
      // English technical terms of the intermediate text stay English in the Vietnamese output.
      if (hop == 1 && result.to == "vi")
        current = VupaMTText::protectGlossary(
            VupaMTText::protectTokens(current, job.prepared.tokens), job.prepared.tokens);
      Clock::time_point asked = Clock::now();
      current = VupaMTText::fromGenericPlaceholders(
          translateHop(job, pair, VupaMTText::toGenericPlaceholders(current, pair), hopSource),
          pair);
      result.timings.helper += since(asked);
      // The next hop splits sentences by this hop's target language.
      hopSource = targetOf(pair);
    }
    Clock::time_point finishing = Clock::now();
    VupaMTText::Restored restored = VupaMTText::restore(current, job.prepared.tokens);
    result.text =
        VupaMTText::repairSpacing(restored.text, job.prepared.prepared, job.prepared.tokens);
    result.warn =
        VupaMTText::checkOutput(job.source, result.text, restored.missing, result.from, result.to);
    result.timings.finish = since(finishing);
  } catch (const std::exception &error) {
    // Any exception replaces the result with a failure carrying its message: text, timings, route
    // and counts are dropped, and only the languages are kept.
    result = resultFor(result.from, result.to, error.what());
  }
  result.ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - job.start).count();
  // The completion runs on the main loop and is moved into the posted task together with the
  // result.
  MainLoop::shared().post(
      [completion = std::move(job.completion), result = std::move(result)] { completion(result); });
}

std::string VupaTranslate::translateHop(Job &job, std::string_view pair, const std::string &text,
                                        std::string_view hopSource) {
  // Sentences of targets written without spaces are joined with nothing between them.
  const std::string_view separator = VupaLanguages::isNoSpaceLanguage(targetOf(pair)) ? "" : " ";
  std::vector<std::string> paragraphs = splitLines(text);
  for (std::string &paragraph : paragraphs) {
    // Blank and whitespace-only lines pass through unchanged. Other lines are trimmed before
    // splitting, so their leading indentation does not reach the output.
    if (trimmed(paragraph).empty()) continue;
    std::vector<std::string> sentences = VupaMTText::splitSentences(trimmed(paragraph), hopSource);
    // One helper call per line, with the line's sentences as the batch; its output lines are
    // joined with the separator.
    VupaMTHelper::Translation translation = helper_.translate(pair, sentences);
    job.result.modelMs += translation.ms;
    job.result.loadMs += translation.loadMs;
    job.result.sentences += static_cast<std::int64_t>(sentences.size());
    paragraph = joined(translation.lines, separator);
  }
  return joined(paragraphs, "\n");
}

void VupaTranslate::stopHelper() {
  // Stopping is queued behind any translation work already given to the queue rather than done on
  // the caller's thread.
  queue_.async([this] { helper_.stop(); });
}

void VupaTranslate::drain() {
  queue_.drain();
}

}  // namespace zelvan
