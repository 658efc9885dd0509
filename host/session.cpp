#include "host/session.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/ax_watch.h"
#include "host/hint.h"
#include "host/learn.h"
#include "platform/app_id.h"
#include "platform/probes.h"
#include "platform/utf.h"

namespace zelvan {
namespace {

// Keys that end the composition before they reach the application.
constexpr std::array<std::uint16_t, 13> kCommitKeys{
    VupaKey::Return, VupaKey::KeypadEnter,   VupaKey::Tab,
    VupaKey::Escape, VupaKey::ForwardDelete, VupaKey::Home,
    VupaKey::End,    VupaKey::PageUp,        VupaKey::PageDown,
    VupaKey::Left,   VupaKey::Right,         VupaKey::Down,
    VupaKey::Up};
// Commit keys that may also move the caret or change the text: the engine's context and the
// record of inserted text no longer describe what stands before the caret.
constexpr std::array<std::uint16_t, 9> kNavigationKeys{
    VupaKey::Home,  VupaKey::End,  VupaKey::PageUp, VupaKey::PageDown,     VupaKey::Left,
    VupaKey::Right, VupaKey::Down, VupaKey::Up,     VupaKey::ForwardDelete};

template <std::size_t N>
bool contains(const std::array<std::uint16_t, N> &keys, std::uint16_t code) {
  return std::find(keys.begin(), keys.end(), code) != keys.end();
}

// The platform's private-use codes for arrows and function keys.
bool isFunctionKeyScalar(char32_t c) {
  return c >= 0xF700 && c <= 0xF8FF;
}

// The character the application inserts for a commit key, if any.
std::optional<char32_t> separatorOf(std::uint16_t keyCode) {
  if (keyCode == VupaKey::Return || keyCode == VupaKey::KeypadEnter) return U'\n';
  if (keyCode == VupaKey::Tab) return U'\t';
  return std::nullopt;
}

// What the field tells of the character before the caret.
enum class BeforeCaret { Readable, Hidden, Nothing };

BeforeCaret characterBeforeCaret(VupaTextClient &client) {
  VupaRange selection = client.selectedRange();
  if (!selection.found()) return BeforeCaret::Hidden;
  if (selection.location < 1) return BeforeCaret::Nothing;
  return client.substring({selection.location - 1, 1}) ? BeforeCaret::Readable
                                                       : BeforeCaret::Hidden;
}

bool isVietnameseToggle(const VupaKeyEvent &event) {
  return event.keyCode == VupaKey::Space && event.mods == (VupaMod::Control | VupaMod::Shift);
}

}  // namespace

std::shared_ptr<VupaSession> VupaSession::create() {
  std::shared_ptr<VupaSession> session(new VupaSession());
  session->engine_ = VupaEngine::create();
  session->settings_ = VupaSettingsStore::current();
  session->hotkeys_ = VupaHotkeys::currentSet();
  session->configureEngine();
  std::weak_ptr<VupaSession> weak = session;
  auto &center = NotificationCenter::defaultCenter();
  session->observer_ = center.observe(Notification::settingsChanged, [weak] {
    if (auto self = weak.lock()) self->reloadSettings();
  });
  // A change made here, or by another program to the settings file, posts this too.
  session->hotkeysObserver_ = center.observe(Notification::hotkeysChanged, [weak] {
    if (auto self = weak.lock()) self->hotkeys_ = VupaHotkeys::currentSet();
  });
  return session;
}

VupaSession::~VupaSession() {
  voice_.onDeactivate();
  detach(nullptr);
}

void VupaSession::attach(VupaTextClient *client) {
  lastClient_ = client;
  setFocusedClient(client);
}

void VupaSession::detach(VupaTextClient *client) {
  VupaTextClient *focused = focusedClient();
  if (focused && (focused == client || focused == lastClient_)) setFocusedClient(nullptr);
  lastClient_ = nullptr;
}

void VupaSession::configureEngine() {
  if (engine_) engine_->configure(settings_, secure_);
}

void VupaSession::resetEngine() {
  if (!engine_) return;
  engine_->reset();
  if (std::exchange(wordToCount_, false)) noteLearning();
}

void VupaSession::noteLearning() {
  if (settings_.learn && settings_.viEnabled && !secure_) VupaLearn::noteChange();
}

void VupaSession::reloadSettings() {
  settings_ = VupaSettingsStore::current();
  hotkeys_ = VupaHotkeys::currentSet();
  if (!VupaSettingsStore::trAuto()) VupaAXWatch::shared().stopWatching();
  configureEngine();
  resetEngine();
  tail_.clear();
  refreshHint(nullptr);
}

void VupaSession::activate(VupaTextClient *client) {
  attach(client);
  settings_ = VupaSettingsStore::current();
  hotkeys_ = VupaHotkeys::currentSet();
  secure_ = secureInputProbe()();
  configureEngine();
  resetEngine();
  tail_.clear();
  shownPreedit_.clear();
  if (VupaSettingsStore::trAuto()) VupaAXWatch::shared().attach(shared_from_this());
}

void VupaSession::deactivate(VupaTextClient *client) {
  translation_.dismissOffer();
  translation_.cancelAutoWork();
  voice_.onDeactivate();
  VupaTextClient *target = client ? client : lastClient_;
  if (target) flush(*target);
  resetEngine();
  tail_.clear();
  shownPreedit_.clear();
  refreshHint(nullptr);
  detach(client);
  VupaAXWatch::shared().detach(this);
  // In the background: the field's application, or fcitx5 itself, waits for the focus change.
  VupaLearn::saveInBackground();
}

void VupaSession::commitComposition(VupaTextClient &client) {
  translation_.dismissOffer();
  voice_.onCommitComposition();
  flush(client);
  // A reset comes with a click or a focus change inside the application.
  tail_.caretMayHaveMoved();
  refreshHint(&client);
}

bool VupaSession::typedRightBeforeCaret(std::size_t n, VupaTextClient &client) {
  return tail_.atCaret() >= n && client.canReplaceBeforeCaret() &&
         characterBeforeCaret(client) == BeforeCaret::Hidden;
}

bool VupaSession::offersSuggestion(VupaTextClient &client) {
  switch (characterBeforeCaret(client)) {
    case BeforeCaret::Readable:
      return true;
    case BeforeCaret::Hidden:
      return typedRightBeforeCaret(1, client);
    case BeforeCaret::Nothing:
      return false;
  }
  return false;
}

void VupaSession::refreshHint(VupaTextClient *client) {
  if (translation_.ownsHint()) return;
  std::string hint;
  if (client && engine_) {
    auto suggestion = engine_->suggestion();
    if (suggestion && offersSuggestion(*client)) hint = *suggestion;
  }
  if (hint == shownHint_) return;
  shownHint_ = hint;
  if (hint.empty()) {
    VupaHint::shared().hide(this);
  } else if (client) {
    VupaHint::shared().showSuggestion(hint, weak_from_this(), client->caretRect());
  }
}

void VupaSession::flush(VupaTextClient &client) {
  if (!engine_) return;
  VupaOutput out = engine_->flush();
  if (!out.commit.empty() || out.backspace > 0) applyEdit(out.commit, out.backspace, client);
  showPreedit(out.preedit, client);
  if (!shownPreedit_.empty()) showPreedit("", client);
}

void VupaSession::showPreedit(const std::string &text, VupaTextClient &client) {
  if (text.empty() && shownPreedit_.empty()) return;
  client.setMarkedText(text, {utf16Length(text), 0}, VupaRange::none());
  shownPreedit_ = text;
}

void VupaSession::showMessage(const std::string &text, VupaTextClient &client) {
  if (text.empty()) {
    showPreedit(text, client);
    return;
  }
  client.showMessage(text);
  shownPreedit_ = text;
}

std::optional<std::pair<std::int64_t, std::int64_t>> VupaSession::compositionStart(
    VupaTextClient &client) {
  VupaRange marked = client.markedRange();
  if (marked.found() && marked.length >= 1) return std::pair{marked.location, marked.length};
  VupaRange selection = client.selectedRange();
  if (!selection.found()) return std::nullopt;
  return std::pair{selection.location, std::int64_t{0}};
}

bool VupaSession::confirmedReplacement(int n, VupaTextClient &client, VupaRange &range) {
  auto count = static_cast<std::size_t>(n);
  if (tail_.size() < count) return false;
  std::string deleted = tail_.last(count);
  std::int64_t units = utf16Length(deleted);
  auto start = compositionStart(client);
  if (!start || start->first < units) return false;
  auto before = client.substring({start->first - units, units});
  if (!before || *before != deleted) return false;
  tail_.dropLast(count);
  range = {start->first - units, units + start->second};
  return true;
}

void VupaSession::applyEdit(const std::string &text, int n, VupaTextClient &client) {
  // Every commit of the engine comes here: it may have learned a choice, and it counted the word
  // before; the reset after it counts this one.
  noteLearning();
  wordToCount_ = true;
  VupaRange range = VupaRange::none();
  std::string inserted = text;
  if (n >= 1 && !confirmedReplacement(n, client, range)) {
    auto count = static_cast<std::size_t>(n);
    if (typedRightBeforeCaret(count, client)) {
      client.replaceBeforeCaret(count, text);
      tail_.dropLast(count);
      shownPreedit_.clear();
      appendTail(text);
      return;
    }
    // The deletion cannot be confirmed, so nothing is deleted; instead the words that would
    // have replaced the undeleted text are left out of the insertion.
    std::size_t words =
        tail_.size() >= count ? std::max<std::size_t>(tail_.spacesInLast(count), 1) : 1;
    inserted = dropLeadingWords(text, words);
  }
  client.insertText(inserted, range);
  shownPreedit_.clear();
  appendTail(inserted);
}

void VupaSession::applyOutput(const VupaOutput &out, VupaTextClient &client) {
  if (!out.commit.empty() || out.backspace > 0) applyEdit(out.commit, out.backspace, client);
  showPreedit(out.preedit, client);
}

void VupaSession::checkSecureInput() {
  bool secure = secureInputProbe()();
  if (secure == secure_) return;
  secure_ = secure;
  configureEngine();
}

bool VupaSession::handle(const VupaKeyEvent &event, VupaTextClient &client) {
  if (!engine_) return false;
  attach(&client);
  checkSecureInput();
  // Extending a selection with Shift and the arrows keeps a pending automatic translation.
  if (!(event.isKeyDown && event.mods == VupaMod::Shift &&
        contains(kNavigationKeys, event.keyCode)))
    translation_.cancelAutoWork();
  std::optional<bool> consumed = voice_.handle(event, client);
  if (!consumed) consumed = translation_.handle(event, client, secure_);
  // A password or PIN gets its keys as typed: nothing is composed, shown or learned there.
  if (!consumed)
    consumed = (secure_ || !event.isKeyDown) ? letThrough(client) : handleTyping(event, client);
  voice_.afterEvent(client);
  // The application acts on what it gets: it may move the caret or change the text.
  if (!*consumed) tail_.caretMayHaveMoved();
  refreshHint(&client);
  return *consumed;
}

void VupaSession::forgetTyping() {
  resetEngine();
  tail_.clear();
  shownPreedit_.clear();
}

void VupaSession::dropComposition(VupaTextClient &client) {
  if (shownPreedit_.empty() || voice_.statusShown()) return;
  showPreedit("", client);
  forgetTyping();
  refreshHint(&client);
}

bool VupaSession::letThrough(VupaTextClient &client) {
  // A click may move the caret, and a key of a secret field changes the text unseen: commit what
  // is composed, forget what stood before the caret and let the event through.
  flush(client);
  resetEngine();
  tail_.clear();
  return false;
}

bool VupaSession::handleTyping(const VupaKeyEvent &event, VupaTextClient &client) {
  if (auto decided = handleShortcut(event, client)) return *decided;
  if (event.keyCode == VupaKey::Delete) return handleDelete(client);
  if (event.keyCode == VupaKey::Tab && event.mods == 0 && !shownHint_.empty()) {
    if (auto out = engine_->acceptSuggestion()) {
      applyOutput(*out, client);
      return true;
    }
  }
  if (contains(kCommitKeys, event.keyCode)) {
    flush(client);
    if (contains(kNavigationKeys, event.keyCode)) {
      resetEngine();
      tail_.clear();
    } else if (auto separator = separatorOf(event.keyCode)) {
      // The application inserts a line break or a tab: the next word starts after it, not
      // after the text before it (a full stop right before a word would look like code).
      applyOutput(engine_->key(*separator).output, client);
    }
    return false;
  }
  std::u32string scalars = toScalars(event.characters.value_or(""));
  if (scalars.empty() || std::any_of(scalars.begin(), scalars.end(), isFunctionKeyScalar)) {
    flush(client);
    return false;
  }
  return typeCharacters(scalars, client);
}

std::optional<bool> VupaSession::handleShortcut(const VupaKeyEvent &event, VupaTextClient &client) {
  if (isVietnameseToggle(event)) {
    flush(client);
    // Every session, this one included, follows through the settings-changed notification.
    VupaSettingsStore::updateSettings([](VupaSettings &s) { s.viEnabled = !s.viEnabled; });
    return true;
  }
  if (event.mods & (VupaMod::Control | VupaMod::Option | VupaMod::Command)) {
    // Application shortcuts work while composing: the word is committed first.
    flush(client);
    return false;
  }
  return std::nullopt;
}

bool VupaSession::handleDelete(VupaTextClient &client) {
  VupaKeyResult result = engine_->backspace();
  if (!result.handled) {
    // The application deletes the character before the caret, which may be ours.
    tail_.dropLast(1);
    return false;
  }
  applyOutput(result.output, client);
  return true;
}

bool VupaSession::typeCharacters(const std::u32string &scalars, VupaTextClient &client) {
  for (std::size_t i = 0; i < scalars.size(); ++i) {
    VupaKeyResult result = engine_->key(scalars[i]);
    applyOutput(result.output, client);
    if (result.handled) continue;
    if (i + 1 == scalars.size()) {
      tail_.clear();  // the application inserts the character itself
      return false;
    }
    std::string single = fromScalars(std::u32string(1, scalars[i]));
    client.insertText(single, VupaRange::none());
    shownPreedit_.clear();
    appendTail(single);
  }
  return true;
}

}  // namespace zelvan
