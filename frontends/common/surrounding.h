// What the engine knows of the focused field: the surrounding text the client last sent, kept up
// to date with the edits the engine itself makes until the client sends it again, and the
// preedit shown at the cursor. IBus and Fcitx5 count code points; the session counts UTF-16 units
// and sees the preedit as marked text standing in the text at the cursor. Only this class converts.
//
// It also tells when the program changed the field under the preedit. A client sends its reports
// in order, so once one of them shows the text the engine last committed before the cursor, every
// later one shows the field as it is then: a report without that text any more was not merely
// late, the field was changed by someone else (a program that empties a field it has sent, say).
// Until a report shows the commit, nothing is concluded: the reports may predate it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_client.h"

namespace zelvan {

class SurroundingText {
 public:
  // The code points to delete around the cursor before a commit: IBus's delete-surrounding-text.
  struct Deletion {
    std::int32_t offset = 0;  // from the cursor; negative before it
    std::uint32_t count = 0;
    bool operator==(const Deletion &) const = default;
  };

  // Forgets the text (a new field, or a client that stopped sending it). The preedit stays.
  void forget();
  // The client's text with its cursor and selection anchor, in code points.
  void set(std::string_view text, std::uint32_t cursor, std::uint32_t anchor);
  // Whether the text the client set last lost, from before its selection, the commit it had
  // shown there, while a preedit is shown: the word being composed belonged to text that is gone.
  bool changedUnderPreedit() const { return changedUnderPreedit_; }
  // The client acts on a key by itself (the engine let it through or forwarded it), and may so
  // change its text or move its cursor, perhaps only after reports that follow (a forwarded key
  // is queued behind the keys typed since): until the next commit, nothing is concluded.
  void clientActs();
  void setPreedit(std::string_view preedit);
  bool known() const { return known_; }
  const std::string &preedit() const { return preedit_; }

  // The selection; with a preedit, the caret after it. NotFound while the text is unknown.
  VupaRange selectedRange() const;
  // The preedit's place; NotFound without a preedit or while the text is unknown.
  VupaRange markedRange() const;
  // The text of the range, preedit included; none when unknown or out of bounds.
  std::optional<std::string> substring(VupaRange range) const;

  // Replaces the range (or, for VupaRange::none(), the selection) and the preedit with text, as
  // the client will once it has the deletion and the commit. Returns the deletion to send, none
  // when nothing of the client's text is deleted by the engine (the client replaces its own
  // selection on commit).
  std::optional<Deletion> replace(VupaRange range, std::string_view text);

 private:
  // The UTF-16 offset of the code point offset in the text, and back.
  std::int64_t utf16At(std::uint32_t codePoints) const;
  std::uint32_t codePointsAt(std::int64_t utf16) const;
  // The offset in the text of an offset in the text with the preedit standing at the cursor.
  std::int64_t withoutPreedit(std::int64_t utf16) const;
  // Checks the text the client set against what the engine committed last.
  void followCommitted();

  std::u32string text_;
  std::uint32_t cursor_ = 0;
  std::uint32_t anchor_ = 0;
  std::string preedit_;
  bool known_ = false;
  // The end of the text the engine committed last, and whether a report showed it before the
  // selection since.
  std::u32string committed_;
  bool committedShown_ = false;
  bool changedUnderPreedit_ = false;
};

}  // namespace zelvan
