// Keys typed through a real input-method framework (IBus, Fcitx5) into a field that holds some
// text already: the field afterwards (preedit shown at the cursor) and the deletions the input
// method made in it. Both frontends must leave the field the same way.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zelvan::test {

struct Script {
  const char *name;
  const char *before;
  const char *keys;
  const char *shown;
  const char *preedit;
  std::vector<int> deletions;
};

inline void PrintTo(const Script &s, std::ostream *out) {
  *out << s.name;
}

inline auto typingScripts() {
  return ::testing::Values(
      Script{"TelexWords", "", "tieengs vieetj ", "tiếng việt ", "", {}},
      Script{"CapitalsWithShift", "", "Vieetj Nam", "Việt Nam", "Nam", {}},
      // The space before a full stop goes: the one deletion checked against the field's text.
      Script{"PunctuationDeletesTheSpace", "", "xin chaof .", "xin chào.", "", {1}},
      // Code points around the caret count once, UTF-16 units twice: both must agree.
      Script{"DeletionAfterAnEmoji", "😀 ", "chaof .", "😀 chào.", "", {1}},
      Script{"BackspaceWhileComposing", "", "vieetj\b", "viêt", "viêt", {}},
      Script{"BackspaceAfterTheWordGoesToTheField", "", "vieetj \b", "việt", "", {}},
      Script{"ReturnCommitsThenReachesTheField", "", "vieetj\nddi", "việt\nđi", "đi", {}});
}

// Types the script into a frontend's test field and checks the field afterwards.
template <class Field>
void checkScript(Field &field, const Script &s) {
  field.setText(s.before);
  field.type(s.keys);
  EXPECT_EQ(field.shown(), s.shown);
  EXPECT_EQ(field.preedit(), s.preedit);
  EXPECT_EQ(field.deletions(), s.deletions);
}

inline std::string scriptName(const ::testing::TestParamInfo<Script> &info) {
  return info.param.name;
}

}  // namespace zelvan::test
