// The control kit: sizes, states, keyboard use and redrawing in both appearances.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "ui/appearance.h"
#include "ui/hotkey_button.h"
#include "ui/kit_buttons.h"
#include "ui/kit_views.h"
#include "ui/palette.h"

namespace zelvan::ui {
namespace {

// Rounds the text's advance up to whole pixels, as the kit's widgets must for these sizes to match
// exactly.
int textWidth(double points, QFont::Weight weight, const QString &text) {
  return static_cast<int>(
      std::ceil(QFontMetricsF(kitFont(points, weight)).horizontalAdvance(text)));
}

// Make returns a widget the test then owns. Expected is a function, so font metrics are measured
// only when the test runs, not while the parameters are built.
struct SizeCase {
  const char *name;
  std::function<QWidget *()> make;
  std::function<QSize()> expected;
};

class KitSizes : public ::testing::TestWithParam<SizeCase> {};

// Both the size and the hint must match, so each widget already has its preferred size right after
// construction.
TEST_P(KitSizes, FollowTheirText) {
  std::unique_ptr<QWidget> widget(GetParam().make());
  EXPECT_EQ(widget->size(), GetParam().expected());
  EXPECT_EQ(widget->sizeHint(), GetParam().expected());
}

// Each text control is its text width plus fixed padding. The Button is textWidth(10, Medium) + 26
// wide and 29 high. The Switch and Logo have fixed sizes.
INSTANTIATE_TEST_SUITE_P(
    Controls, KitSizes,
    ::testing::Values(
        SizeCase{"Switch", [] { return new ZVSwitch; }, [] { return QSize(40, 24); }},
        SizeCase{"Segment", [] { return new ZVSegment("Telex"); }, [] { return QSize(85, 31); }},
        SizeCase{"Button", [] { return new ZVButton("Kiểm tra ngay"); },
                 [] { return QSize(textWidth(10, QFont::Medium, "Kiểm tra ngay") + 26, 29); }},
        SizeCase{"PrimaryButton", [] { return new ZVButton("Cài giọng nói", true); },
                 [] { return QSize(textWidth(10, QFont::Medium, "Cài giọng nói") + 26, 29); }},
        SizeCase{"Badge", [] { return new ZVChip(ZVChip::Kind::badge, "EN"); },
                 [] { return QSize(textWidth(9.5, QFont::DemiBold, "EN") + 22, 22); }},
        SizeCase{"Pill", [] { return new ZVChip(ZVChip::Kind::pill, "0.1.0"); },
                 [] { return QSize(textWidth(9, QFont::DemiBold, "0.1.0") + 16, 20); }},
        SizeCase{"Key", [] { return new ZVChip(ZVChip::Kind::key, "Control"); },
                 [] { return QSize(textWidth(9, QFont::DemiBold, "Control") + 14, 22); }},
        SizeCase{"Logo", [] { return new ZVLogoView; }, [] { return QSize(44, 44); }}),
    [](const auto &info) { return std::string(info.param.name); });

// Switches and segments: a click or Space with the focus flips them; disabled ones ignore both.
TEST(Kit, SwitchesAndSegmentsFlipByMouseAndKeyboardUnlessDisabled) {
  // Each widget is created with new and owned by a unique_ptr inside the loop, so both are freed.
  for (auto *button :
       std::initializer_list<QAbstractButton *>{new ZVSwitch, new ZVSegment("VNI")}) {
    std::unique_ptr<QAbstractButton> owner(button);
    button->show();
    EXPECT_FALSE(button->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isChecked());
    // Space needs the focus, and flips the checked state back to off.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_FALSE(button->isChecked());
    // With the button disabled, a click leaves it unchecked.
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isChecked());
  }
}

TEST(Kit, TabMovesTheFocusThroughTheControls) {
  QWidget window;
  auto *layout = new QHBoxLayout(&window);
  auto *first = new ZVSwitch;
  auto *second = new ZVButton("Xong");
  auto *third = new ZVHotkeyButton;
  for (QWidget *w : std::initializer_list<QWidget *>{first, second, third}) layout->addWidget(w);
  window.show();
  // Without an active window, Tab key events do not move the focus.
  QApplication::setActiveWindow(&window);
  first->setFocus();
  // The focus follows the order in which the widgets were added to the layout.
  QTest::keyClick(&window, Qt::Key_Tab);
  EXPECT_TRUE(second->hasFocus());
  QTest::keyClick(&window, Qt::Key_Tab);
  EXPECT_TRUE(third->hasFocus());
}

TEST(Kit, HotkeyButtonShowsCapsAndTheRecordingPrompt) {
  ZVHotkeyButton button;
  // The default translate hotkey is shown as three caps: Control, Option and Y.
  button.setKey(VupaHotkeys::defaultHotkey(VupaHotkeys::Action::translate));
  EXPECT_EQ(button.caps(), QStringList({"Control", "Option", "Y"}));
  EXPECT_EQ(button.accessibleName(), "Control+Option+Y. Bấm để đổi");
  EXPECT_EQ(button.toolTip(), "Bấm để đổi phím tắt");
  EXPECT_EQ(button.height(), 26);
  int capsWidth = button.width();
  // Recording changes the width and clears the tooltip but keeps the height at 26. Leaving
  // recording restores the earlier width.
  button.setRecording(true);
  EXPECT_TRUE(button.recording());
  EXPECT_EQ(button.toolTip(), "");
  EXPECT_EQ(button.height(), 26);
  EXPECT_NE(button.width(), capsWidth);
  button.setRecording(false);
  EXPECT_EQ(button.width(), capsWidth);
}

TEST(Kit, ChipsNameThemselvesByTheirText) {
  ZVChip chip(ZVChip::Kind::badge, "EN");
  EXPECT_EQ(chip.accessibleName(), "EN");
  chip.setText("VI");
  EXPECT_EQ(chip.accessibleName(), "VI");
  EXPECT_EQ(chip.kind(), ZVChip::Kind::badge);
}

// Every control draws differently once the appearance turns dark, without being told.
TEST(Kit, ControlsRedrawInTheDarkAppearance) {
  // One of each control, including a hotkey button showing the voice action's default key.
  std::vector<std::unique_ptr<QWidget>> controls;
  controls.emplace_back(new ZVSwitch);
  controls.emplace_back(new ZVSegment("Telex"));
  controls.emplace_back(new ZVButton("Xong"));
  controls.emplace_back(new ZVChip(ZVChip::Kind::key, "Tab"));
  controls.emplace_back(new ZVFillView(ZVPalette::card, ZVPalette::cardBorder, 12, true));
  // Gives the fill view a size, so its grab has pixels to compare.
  controls.back()->resize(80, 40);
  auto *hotkey = new ZVHotkeyButton;
  hotkey->setKey(VupaHotkeys::defaultHotkey(VupaHotkeys::Action::voice));
  controls.emplace_back(hotkey);
  std::vector<QImage> light;
  for (auto &control : controls) light.push_back(control->grab().toImage());
  // Only the appearance changes here, and no control is asked to repaint before its next grab.
  applyAppearance(true);
  EXPECT_TRUE(ZVPalette::isDark());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    EXPECT_NE(controls[i]->grab().toImage(), light[i]) << i;
  }
  // Switching back to light makes the first control draw exactly as before.
  applyAppearance(false);
  EXPECT_FALSE(ZVPalette::isDark());
  EXPECT_EQ(controls[0]->grab().toImage(), light[0]);
}

}  // namespace
}  // namespace zelvan::ui
