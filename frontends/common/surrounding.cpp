/*
 * Keeps a code-point copy of the client's field and converts positions between it and the UTF-16
 * view, in which the preedit stands at the cursor. set takes a client report and checks it against
 * the tail of the last commit, which replace records while applying the engine's own edit to the
 * copy; clientActs drops that tail. The range queries add the preedit's length at the cursor, so
 * setPreedit must be current before they are asked.
 */
#include "frontends/common/surrounding.h"

#include <algorithm>
#include <limits>

#include "platform/utf.h"

namespace zelvan {
namespace {

// A scalar above U+FFFF takes a surrogate pair in UTF-16; every other scalar takes one unit.
std::int64_t unitsOf(char32_t scalar) {
  return scalar > 0xFFFF ? 2 : 1;
}

// How much of a commit is looked for: a word or two, so that a client that sends only some of
// its text before the cursor still shows it.
constexpr std::size_t kCommitShown = 16;

bool endsWith(std::u32string_view text, std::u32string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

void SurroundingText::forget() {
  text_.clear();
  cursor_ = anchor_ = 0;
  known_ = false;
  committed_.clear();
  committedShown_ = changedUnderPreedit_ = false;
}

void SurroundingText::set(std::string_view text, std::uint32_t cursor, std::uint32_t anchor) {
  text_ = toScalars(text);
  auto size = static_cast<std::uint32_t>(text_.size());
  // Clamped so that the later substr and replace calls on text_ stay inside it.
  cursor_ = std::min(cursor, size);
  anchor_ = std::min(anchor, size);
  known_ = true;
  followCommitted();
}

void SurroundingText::followCommitted() {
  changedUnderPreedit_ = false;
  if (committed_.empty()) return;
  auto before = std::u32string_view(text_).substr(0, std::min(cursor_, anchor_));
  // Until a report shows the commit just before the selection, reports may predate it, so only its
  // arrival is noted here.
  if (!committedShown_) {
    committedShown_ = endsWith(before, committed_);
    return;
  }
  // Anywhere before the selection: some clients count their preedit in their text.
  if (before.find(committed_) != std::u32string_view::npos) return;
  // A report that had shown the commit has now lost it, so the field was changed elsewhere; this
  // is flagged only while a preedit is shown.
  changedUnderPreedit_ = !preedit_.empty();
  committed_.clear();
  committedShown_ = false;
}

void SurroundingText::clientActs() {
  committed_.clear();
  committedShown_ = false;
}

void SurroundingText::setPreedit(std::string_view preedit) {
  preedit_ = preedit;
}

std::int64_t SurroundingText::utf16At(std::uint32_t codePoints) const {
  std::int64_t units = 0;
  for (std::uint32_t i = 0; i < codePoints && i < text_.size(); ++i) units += unitsOf(text_[i]);
  return units;
}

std::uint32_t SurroundingText::codePointsAt(std::int64_t utf16) const {
  std::uint32_t i = 0;
  // Stops before a scalar that would pass the offset, so an offset inside a surrogate pair rounds
  // down: in a😀b, offset 2 gives 1.
  for (std::int64_t units = 0; i < text_.size() && units + unitsOf(text_[i]) <= utf16; ++i) {
    units += unitsOf(text_[i]);
  }
  return i;
}

std::int64_t SurroundingText::withoutPreedit(std::int64_t utf16) const {
  std::int64_t cursor = utf16At(cursor_);
  std::int64_t preedit = utf16Length(preedit_);
  if (utf16 <= cursor) return utf16;
  // Offsets inside the preedit snap to the cursor, and later ones shift back by its length: with
  // the cursor at 3 and a 2-unit preedit, 4 gives 3 and 6 gives 4.
  return utf16 < cursor + preedit ? cursor : utf16 - preedit;
}

VupaRange SurroundingText::selectedRange() const {
  if (!known_) return {VupaRange::NotFound, 0};
  if (!preedit_.empty()) return {utf16At(cursor_) + utf16Length(preedit_), 0};
  std::int64_t from = utf16At(std::min(cursor_, anchor_));
  return {from, utf16At(std::max(cursor_, anchor_)) - from};
}

VupaRange SurroundingText::markedRange() const {
  if (!known_ || preedit_.empty()) return {VupaRange::NotFound, 0};
  return {utf16At(cursor_), utf16Length(preedit_)};
}

std::optional<std::string> SurroundingText::substring(VupaRange range) const {
  if (!known_ || !range.found() || range.location < 0 || range.length < 0) return std::nullopt;
  std::u16string shown = toUtf16(fromScalars(std::u32string_view(text_).substr(0, cursor_))) +
                         toUtf16(preedit_) +
                         toUtf16(fromScalars(std::u32string_view(text_).substr(cursor_)));
  auto size = static_cast<std::int64_t>(shown.size());
  // The check subtracts from size, so location plus length can never overflow.
  if (range.location > size || range.length > size - range.location) return std::nullopt;
  return fromUtf16(std::u16string_view(shown).substr(range.location, range.length));
}

std::optional<SurroundingText::Deletion> SurroundingText::replace(VupaRange range,
                                                                  std::string_view text) {
  preedit_.clear();
  std::u32string inserted = toScalars(text);
  // Keeps only the last 16 scalars, and records them even while the text is unknown.
  committed_ = inserted.substr(inserted.size() - std::min(inserted.size(), kCommitShown));
  committedShown_ = false;
  if (!known_) return std::nullopt;
  std::uint32_t from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
  if (range.found() && range.location >= 0 && range.length >= 0 &&
      range.length <= std::numeric_limits<std::int64_t>::max() - range.location) {
    from = codePointsAt(withoutPreedit(range.location));
    to = std::max(from, codePointsAt(withoutPreedit(range.location + range.length)));
  }
  bool atSelection = !range.found();
  std::optional<Deletion> deletion;
  // The offset is taken from cursor_ before it moves. For the selection nothing is sent, because
  // the client replaces it itself.
  if (!atSelection && to > from) {
    deletion =
        Deletion{static_cast<std::int32_t>(from) - static_cast<std::int32_t>(cursor_), to - from};
  }
  text_.replace(from, to - from, inserted);
  // The caret collapses after the inserted text, as the client's caret will once it commits.
  cursor_ = anchor_ = from + static_cast<std::uint32_t>(inserted.size());
  return deletion;
}

}  // namespace zelvan
