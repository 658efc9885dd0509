// Translation in the focused field: the translate hotkey sends the selection, or the line typed
// before the caret, to the translation service; the wait note and then the result show in the
// hint beside the caret; Tab puts the translation in place of the source text, and the undo
// hotkey puts the source text back while nothing has changed since. Each request carries a
// generation number, so a result that arrives after its offer was dismissed or replaced (the
// user typed on, pressed Escape, left the field) is dropped. With automatic translation on, a
// selection that changes in another application and then stays put for the chosen delay is
// translated the same way, once. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_event.h"
#include "platform/main_loop.h"
#include "platform/text_client.h"
#include "translate/mt_result.h"

namespace zelvan {

class VupaSession;

class VupaTranslationFlow {
 public:
  static constexpr std::string_view kWaiting = "⏳ đang dịch…";
  static constexpr std::string_view kOfferKeys = "   (Tab: thay · Esc: bỏ)";
  static constexpr std::string_view kCheckThis = "  ⚠ kiểm lại";
  static constexpr std::string_view kNoRuntime =
      "Dịch: bản zelvan này không dịch được: zelvanMT được dựng không có CTranslate2.";
  static constexpr std::string_view kNotInstalled =
      "Dịch: chưa cài. Mở Cài đặt zelvan… › Dịch › «Ngôn ngữ…».";
  static constexpr std::string_view kUnreadable = "Dịch: ứng dụng này không cho zelvan đọc chữ.";
  static constexpr std::string_view kNothingToTranslate =
      "Dịch: bôi đen đoạn cần dịch, hoặc gõ một dòng rồi bấm ";
  static constexpr std::string_view kChanged = "Dịch: chữ đã đổi, không thay.";
  static constexpr std::string_view kNoUndo = "Hoàn tác: chưa có bản dịch nào để hoàn tác.";
  static constexpr std::string_view kCannotUndo = "Không hoàn tác được: chữ đã đổi";
  static constexpr std::string_view kFailed = "⚠ Dịch: ";

  // A pending translation offer.
  struct TrOffer {
    enum class State { busy, shown };
    State state = State::busy;
    std::string src;         // the text to translate, exactly as read from the client
    VupaRange range;         // where src stands in the client
    std::string out;         // the translation; "" while busy
    bool automatic = false;  // started by a selection, not by the hotkey
  };
  // What an accepted translation replaced, to put it back.
  struct TrUndo {
    std::string src;     // the replaced text
    std::string out;     // the translation that replaced it
    VupaRange range;     // where out stands now
    std::string prefix;  // up to 16 UTF-16 units of client text just before range
  };

  explicit VupaTranslationFlow(VupaSession &session) : session_(session) {}

  // The translate and undo hotkeys, and the keys that act on a pending offer: the consumed value
  // when the event ends here, none when typing goes on with it. In a field that takes secret
  // input the hotkeys are swallowed without effect.
  std::optional<bool> handle(const VupaKeyEvent &event, VupaTextClient &client, bool secure);
  // Whether the hint beside the caret belongs to the flow (an offer or a message), so that the
  // engine's suggestion stays away.
  bool ownsHint() const { return tr_.has_value() || trMsgShown_; }
  // Drops a pending offer, if any; its result will be ignored.
  void dismissOffer();
  // The selection of the watched field changed: translate it once it has stayed for the delay.
  void scheduleAutoTranslate();
  // The pending automatic translation is called off (the user typed, clicked or left the field).
  void cancelAutoWork();
  // Called by the translation service's completion.
  void translationDone(const VupaMTResult &result, std::uint64_t generation);
  // A message has been shown long enough, unless a newer one replaced it.
  void messageExpired(std::uint64_t generation);

  const std::optional<TrOffer> &offer() const { return tr_; }
  const std::optional<TrUndo> &undoRecord() const { return undo_; }

  // The input menu's line about translation: the language pair and the hotkey, or why this
  // build cannot translate.
  static std::string menuTitle();

 private:
  struct Target {
    std::string text;
    VupaRange range;
  };
  void startTranslation(VupaTextClient &client);
  void runAutoTranslate();
  // Sends the text for translation and shows the wait note.
  void request(const Target &target, bool automatic, VupaTextClient &client);
  std::optional<Target> translationTarget(VupaTextClient &client);
  void acceptOffer(VupaTextClient &client);
  void undoTranslation(VupaTextClient &client);
  bool canUndo(VupaTextClient &client) const;
  void showMessage(std::string_view text, VupaTextClient *client);
  void showHint(std::string_view text, VupaTextClient *client);
  void hideHint();

  VupaSession &session_;
  std::optional<TrOffer> tr_;
  std::uint64_t trGen_ = 0;
  bool trMsgShown_ = false;
  std::uint64_t trMsgGen_ = 0;
  std::optional<TrUndo> undo_;
  std::shared_ptr<WorkItem> autoWork_;
  std::optional<Target> autoDone_;  // the selection last translated automatically
};

}  // namespace zelvan
