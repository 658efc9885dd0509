// Translation through a real ibus-daemon: the zelvan program it starts runs zelvanMT with the
// test run time over installed test pairs. Control+Alt+Y shows the wait note and then the offer
// beside the caret, Tab puts the translation in the field, Control+Alt+Z puts the text back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "field_client.h"
#include "installed_pairs.h"
#include "private_ibus.h"
#include "test_panel.h"

namespace zelvan::test {
namespace {

constexpr guint kControlAlt = IBUS_CONTROL_MASK | IBUS_MOD1_MASK;

// Puts the environment of the installed pairs in this process's, which the daemon, and so
// zelvan, inherits.
struct Exported {
  explicit Exported(const InstalledPairs &pairs) {
    for (const auto &[name, value] : pairs.environment()) ::setenv(name.c_str(), value.c_str(), 1);
  }
};

class TranslationThroughDaemon : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ibus->ok()) << ibus->error();
    ASSERT_TRUE(panel->ok());
    field = std::make_unique<FieldClient>(ibus->bus());
    ASSERT_TRUE(field->ok()) << field->error();
  }

  InstalledPairs pairs{{{"en-vi", "Hello world.\tXin chào thế giới.\n"}, {"vi-en", ""}}};
  Exported exported{pairs};
  std::unique_ptr<PrivateIBus> ibus = std::make_unique<PrivateIBus>();
  std::unique_ptr<TestPanel> panel = std::make_unique<TestPanel>(ibus->bus());
  std::unique_ptr<FieldClient> field;
};

TEST_F(TranslationThroughDaemon, HotkeyOfferTabAndUndo) {
  field->setText("Hello world.");
  EXPECT_TRUE(field->press(IBUS_KEY_y, kControlAlt));
  const std::string offer = "EN→VI  Xin chào thế giới.   (Tab: thay · Esc: bỏ)";
  ASSERT_TRUE(pollUntil([this, &offer] { return panel->lookupTable() == offer; }))
      << panel->lookupTable();
  EXPECT_TRUE(field->press(IBUS_KEY_Tab));
  EXPECT_EQ(field->text(), "Xin chào thế giới.");
  EXPECT_TRUE(pollUntil([this] { return panel->lookupTable().empty(); })) << panel->lookupTable();
  EXPECT_TRUE(field->press(IBUS_KEY_z, kControlAlt));
  EXPECT_EQ(field->text(), "Hello world.");
  field->type(" xin chaof");
  EXPECT_EQ(field->shown(), "Hello world. xin chào");
}

}  // namespace
}  // namespace zelvan::test
