/*
 * Runs the translation feature of a session: handle() routes the translate and undo hotkeys, Tab
 * and Escape, request() sends a target to the shared translation service, and translationDone()
 * turns the result into an offer shown in the caret hint. The pending offer in tr_ and the counter
 * trGen_ are shared by these paths: every new request or dismissal bumps trGen_, so a completion
 * carrying an older number is ignored. Accepting an offer replaces the source text and leaves an
 * undo record, which undoTranslation() applies only while the surrounding text is unchanged.
 * Messages are timed separately through trMsgGen_, and automatic translation is debounced through
 * autoWork_ and deduplicated through autoDone_.
 */
#include "host/translation_flow.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

#include "host/hint.h"
#include "host/hotkeys.h"
#include "host/session.h"
#include "host/settings.h"
#include "platform/main_loop.h"
#include "platform/probes.h"
#include "platform/utf.h"
#include "translate/language_pair_store.h"
#include "translate/languages.h"
#include "translate/translation_service.h"

namespace zelvan {
namespace {

using namespace std::chrono_literals;
using State = VupaTranslationFlow::TrOffer::State;

constexpr std::int64_t kContextBeforeCaret = 4000;  // UTF-16 units read back for the line
constexpr std::int64_t kUndoPrefix = 16;            // UTF-16 units kept before the translation
constexpr std::size_t kLongestShown = 160;          // characters of a translation shown in full
constexpr std::size_t kLongestError = 60;           // characters of an error shown
constexpr auto kMessageTime = 3500ms;
constexpr std::int64_t kLargestAutoSelection = 2000;  // UTF-16 units

bool isLineSeparator(char32_t c) {
  return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
}

// True for empty text too, since all_of holds on an empty range; startTranslation then shows the
// how-to message.
bool isBlank(std::string_view text) {
  std::u32string scalars = toScalars(text);
  return std::all_of(scalars.begin(), scalars.end(), [](char32_t c) { return u_isUWhiteSpace(c); });
}

// The first n scalars of the text, with "…" when there were more.
std::string shortened(std::string_view text, std::size_t n, bool ellipsis) {
  std::u32string scalars = toScalars(text);
  if (scalars.size() <= n) return std::string(text);
  return fromScalars(scalars.substr(0, n)) + (ellipsis ? "…" : "");
}

// Changes each byte through std::toupper; it is used on language codes for the offer label.
std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// A language's name as it reads inside a sentence: "tiếng Hàn".
std::string nameInSentence(std::string_view code) {
  std::u32string name = toScalars(VupaLanguages::nameOf(code));
  if (!name.empty()) name[0] = static_cast<char32_t>(u_tolower(static_cast<UChar32>(name[0])));
  return fromScalars(name);
}

// Error "no_model" with a need list names each missing language in sentence form, joined by ", ";
// any other error is cut to kLongestError scalars without an ellipsis.
std::string failureReason(const VupaMTResult &result) {
  if (result.error != "no_model") return shortened(result.error, kLongestError, false);
  if (result.need.empty()) return "chưa cài bản dịch";
  std::string names;
  for (const std::string &code : result.need)
    names += (names.empty() ? "" : ", ") + nameInSentence(code);
  return "chưa bật " + names + ": Cài đặt › Dịch › Ngôn ngữ…";
}

// With from "en" and to "vi" the label reads "EN→VI", then two spaces and the translation cut to
// kLongestShown scalars; an empty from drops the label but keeps the two spaces.
std::string offerText(const VupaMTResult &result) {
  std::string label = result.from.empty() ? "" : upper(result.from) + "→" + upper(result.to);
  std::string text = label + "  " + shortened(result.text, kLongestShown, true);
  if (!result.warn.empty()) text += VupaTranslationFlow::kCheckThis;
  return text + std::string(VupaTranslationFlow::kOfferKeys);
}

std::string translateHotkeyName() {
  return VupaHotkeys::displayName(VupaHotkeys::hotkey(VupaHotkeys::Action::translate));
}

// The start is clamped at 0: location 10 with 16 units reads the range {0, 10}.
std::optional<std::string> textBefore(VupaTextClient &client, std::int64_t location,
                                      std::int64_t units) {
  std::int64_t start = std::max<std::int64_t>(0, location - units);
  return client.substring({start, location - start});
}

}  // namespace

// Order matters: any key down first hides a timed message, then a shown offer can be accepted,
// then Escape ends any offer. A translate hotkey during a busy request is swallowed so the same
// text is not sent twice. Every other key dismisses the offer, because typing may change the text
// it would replace. In secure fields the hotkeys are still consumed but do nothing.
std::optional<bool> VupaTranslationFlow::handle(const VupaKeyEvent &event, VupaTextClient &client,
                                                bool secure) {
  const bool trHot = VupaHotkeys::matches(event, session_.hotkey(VupaHotkeys::Action::translate));
  const bool undoHot = VupaHotkeys::matches(event, session_.hotkey(VupaHotkeys::Action::undo));
  if (trMsgShown_ && event.isKeyDown) {
    trMsgShown_ = false;
    hideHint();
  }
  const bool escape = event.isKeyDown && event.keyCode == VupaKey::Escape;
  if (tr_ && tr_->state == State::shown && event.isKeyDown &&
      (trHot || (event.keyCode == VupaKey::Tab && event.mods == 0))) {
    acceptOffer(client);
    return true;
  }
  // Escape is consumed only while an offer exists; with only a message shown it falls through to
  // the client.
  if (tr_ && escape) {
    dismissOffer();
    return true;
  }
  if (tr_ && tr_->state == State::busy && trHot) return true;
  dismissOffer();
  if (trHot) {
    if (!secure) startTranslation(client);
    return true;
  }
  if (undoHot) {
    if (!secure) undoTranslation(client);
    return true;
  }
  return std::nullopt;
}

void VupaTranslationFlow::dismissOffer() {
  if (!tr_) return;
  tr_.reset();
  ++trGen_;
  hideHint();
}

void VupaTranslationFlow::hideHint() {
  VupaHint::shared().hide(&session_);
}

// Does nothing without a client, since the hint is placed at the client's caret rectangle.
void VupaTranslationFlow::showHint(std::string_view text, VupaTextClient *client) {
  if (client) VupaHint::shared().show(text, session_.weak_from_this(), client->caretRect());
}

// Each message takes a new generation, so the timer of an older message cannot hide a newer one:
// message 1 (generation 1) replaced by message 2 (generation 2) makes the first timer find 1 ≠ 2
// and leave.
void VupaTranslationFlow::showMessage(std::string_view text, VupaTextClient *client) {
  const std::uint64_t generation = ++trMsgGen_;
  trMsgShown_ = true;
  session_.forgetShownHint();
  showHint(text, client);
  std::weak_ptr<VupaSession> weak = session_.weak_from_this();
  MainLoop::shared().postAfter(kMessageTime, [weak, generation] {
    if (auto session = weak.lock()) session->translation().messageExpired(generation);
  });
}

void VupaTranslationFlow::messageExpired(std::uint64_t generation) {
  if (!trMsgShown_ || generation != trMsgGen_) return;
  trMsgShown_ = false;
  hideHint();
}

// A non-empty selection is translated as it stands; a collapsed caret at location 0 yields an
// empty target, which the caller reports as nothing to translate.
std::optional<VupaTranslationFlow::Target> VupaTranslationFlow::translationTarget(
    VupaTextClient &client) {
  const VupaRange selection = client.selectedRange();
  if (!selection.found()) return std::nullopt;
  if (selection.length >= 1) {
    auto text = client.substring(selection);
    if (!text) return std::nullopt;
    return Target{*text, selection};
  }
  if (selection.location == 0) return Target{"", {0, 0}};
  auto before = textBefore(client, selection.location, kContextBeforeCaret);
  if (!before) return std::nullopt;
  // The line up to the caret: what follows the last line break.
  std::u32string scalars = toScalars(*before);
  // The reverse iterator's base points just past the last separator, or at the start of the
  // read-back window when there is none. With "abc\ndef" before a caret at 50, the line is "def"
  // and the range {47, 3}; lengths are UTF-16 units, so a scalar outside the BMP counts 2.
  auto lineStart = std::find_if(scalars.rbegin(), scalars.rend(), isLineSeparator).base();
  std::string line = fromScalars(std::u32string(lineStart, scalars.end()));
  const std::int64_t length = utf16Length(line);
  return Target{line, {selection.location - length, length}};
}

// Runtime and availability are checked before the client text is read, so a build or install
// problem is reported even in a field that cannot be read.
void VupaTranslationFlow::startTranslation(VupaTextClient &client) {
  session_.flush(client);
  session_.refreshHint(nullptr);
  VupaTranslate &service = VupaTranslate::shared();
  if (!service.isRuntimeInstalled()) return showMessage(kNoRuntime, &client);
  if (!service.isAvailable()) return showMessage(kNotInstalled, &client);
  std::optional<Target> target = translationTarget(client);
  if (!target) return showMessage(kUnreadable, &client);
  if (isBlank(target->text))
    return showMessage(std::string(kNothingToTranslate) + translateHotkeyName() + ".", &client);
  request(*target, false, client);
}

// The offer starts busy with an empty translation; the completion captures a weak session pointer
// and the generation, so a session destroyed meanwhile, or a newer request, makes the result be
// dropped.
void VupaTranslationFlow::request(const Target &target, bool automatic, VupaTextClient &client) {
  const std::uint64_t generation = ++trGen_;
  tr_ = TrOffer{State::busy, target.text, target.range, "", automatic};
  session_.forgetShownHint();
  showHint(kWaiting, &client);
  std::weak_ptr<VupaSession> weak = session_.weak_from_this();
  VupaTranslate::shared().translate(target.text, "auto", std::nullopt,
                                    [weak, generation](VupaMTResult result) {
                                      if (auto session = weak.lock())
                                        session->translation().translationDone(result, generation);
                                    });
}

// Debounce: each selection change cancels the previous timer, so only a selection that stays put
// for the whole delay is translated. Only an automatic offer is dismissed here; one the user asked
// for by hotkey stays. The delay setting is read as seconds.
void VupaTranslationFlow::scheduleAutoTranslate() {
  if (!VupaSettingsStore::trAuto() || !session_.lastClient()) return;
  if (tr_ && tr_->automatic) dismissOffer();
  cancelAutoWork();
  const auto delay = std::chrono::duration<double>(VupaSettingsStore::trAutoDelay());
  std::weak_ptr<VupaSession> weak = session_.weak_from_this();
  autoWork_ =
      MainLoop::shared().postAfter(std::chrono::duration_cast<MainLoop::Duration>(delay), [weak] {
        if (auto session = weak.lock()) session->translation().runAutoTranslate();
      });
}

void VupaTranslationFlow::cancelAutoWork() {
  if (autoWork_) autoWork_->cancel();
  autoWork_.reset();
}

// Translates the selection that stayed put for the whole delay, unless it was translated already
// or the field is no place for it (secret input, a composition in progress).
void VupaTranslationFlow::runAutoTranslate() {
  // The timer has fired, so the handle is released before any early return.
  autoWork_.reset();
  VupaTextClient *client = session_.lastClient();
  if (!VupaSettingsStore::trAuto() || tr_ || !client || session_.secureInput() ||
      secureInputProbe()() || !VupaTranslate::shared().isAvailable() ||
      !session_.shownPreedit().empty()) {
    return;
  }
  const VupaRange selection = client->selectedRange();
  if (!selection.found() || selection.length < 1 || selection.length > kLargestAutoSelection)
    return;
  std::optional<std::string> text = client->substring(selection);
  if (!text || isBlank(*text)) return;
  // autoDone_ is set before the request is sent, so a selection whose translation failed is not
  // retried while it stays the same.
  if (autoDone_ && autoDone_->text == *text && autoDone_->range == selection) return;
  autoDone_ = Target{*text, selection};
  request(*autoDone_, true, *client);
}

// A result is ignored when its generation is stale, the offer is gone or already shown, or no
// client is left to show it in.
void VupaTranslationFlow::translationDone(const VupaMTResult &result, std::uint64_t generation) {
  VupaTextClient *client = session_.lastClient();
  if (generation != trGen_ || !tr_ || tr_->state == State::shown || !client) return;
  if (result.ok) {
    tr_->state = State::shown;
    tr_->out = result.text;
    showHint(offerText(result), client);
    return;
  }
  const bool automatic = tr_->automatic;
  tr_.reset();
  if (automatic) {  // nobody asked: a failure is not worth a message
    // Bumping the generation here is not needed for tr_, which is already reset, but keeps the
    // numbering consistent with dismissOffer.
    ++trGen_;
    hideHint();
    return;
  }
  showMessage(std::string(kFailed) + failureReason(result), client);
}

void VupaTranslationFlow::acceptOffer(VupaTextClient &client) {
  // The offer is copied first because dismissOffer resets tr_.
  const TrOffer offer = *tr_;
  dismissOffer();
  autoDone_.reset();
  std::optional<std::string> now = client.substring(offer.range);
  // The range is read again so the translation never overwrites text the user changed after the
  // request.
  if (!now || *now != offer.src) return showMessage(kChanged, &client);
  client.insertText(offer.out, offer.range);
  session_.forgetTyping();
  const std::int64_t location = offer.range.location;
  // The undo range starts where the source stood and spans the translation's UTF-16 length; the
  // prefix, or "" when unreadable, lets canUndo check that the text before it is unchanged.
  undo_ = TrUndo{offer.src,
                 offer.out,
                 {location, utf16Length(offer.out)},
                 textBefore(client, location, kUndoPrefix).value_or("")};
}

// Requires undo_ to hold a record. All four must hold: no marked text, the caret collapsed right
// after the translation (out of length 5 at 10 needs the selection {15, 0}), the range still
// holding the translation, and the same prefix before it.
bool VupaTranslationFlow::canUndo(VupaTextClient &client) const {
  const VupaRange selection = client.selectedRange();
  return session_.shownPreedit().empty() &&
         selection == VupaRange{undo_->range.location + undo_->range.length, 0} &&
         client.substring(undo_->range) == undo_->out &&
         textBefore(client, undo_->range.location, kUndoPrefix).value_or("") == undo_->prefix;
}

void VupaTranslationFlow::undoTranslation(VupaTextClient &client) {
  if (!undo_) return showMessage(kNoUndo, &client);
  if (!canUndo(client)) return showMessage(kCannotUndo, &client);
  // exchange clears the record, so one accepted translation can be undone once.
  const TrUndo undo = *std::exchange(undo_, std::nullopt);
  client.insertText(undo.src, undo.range);
  session_.forgetTyping();
}

// Three outcomes: no runtime in this build, the language pair with its hotkey, or that pair marked
// as not yet installed.
std::string VupaTranslationFlow::menuTitle() {
  VupaTranslate &service = VupaTranslate::shared();
  if (!service.isRuntimeInstalled())
    return "Dịch: không có trong bản này (zelvanMT thiếu CTranslate2)";
  const VupaLanguages::LanguagePair pair = VupaLanguages::myLanguagePair();
  std::string title = "Dịch " + VupaLanguages::nameOf(pair.my) + " ⇄ " +
                      VupaLanguages::nameOf(pair.other) + " (" + translateHotkeyName() + ")";
  return service.isAvailable() ? title : title + " · chưa cài";
}

}  // namespace zelvan
