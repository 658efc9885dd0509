/*
 * Draws a shortcut as a row of rounded key caps, one per display part, or as a single accented
 * prompt while recording. setKey and setRecording each update the state and call refit, which
 * fixes the widget to sizeHint and repaints, so the layout gets the width of what is shown.
 * sizeHint and paintEvent measure the caps with the same font and constants, so the painted caps
 * fill the fixed width.
 */
#include "ui/hotkey_button.h"

#include <QPainter>
#include <cmath>

#include "ui/palette.h"

namespace zelvan::ui {
namespace {

constexpr int kHeight = 26;
constexpr int kCapPadding = 7;  // inside a cap, each side
constexpr int kCapGap = 4;      // between caps
constexpr int kEdge = 4;        // button edge to the first and last cap
const char kRecordingText[] = "Bấm tổ hợp mới… (Esc: huỷ, ⌫: mặc định)";

}  // namespace

ZVHotkeyButton::ZVHotkeyButton(QWidget *parent)
    : QAbstractButton(parent), capFont_(kitFont(9.5, QFont::Medium)) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // Sizes the still empty button and sets its tooltip through the same path that later changes
  // take.
  setRecording(false);
}

void ZVHotkeyButton::setKey(const VupaHotkey &key) {
  key_ = key;
  caps_.clear();
  for (const auto &part : VupaHotkeys::displayParts(key)) caps_ << QString::fromStdString(part);
  setAccessibleName(QString::fromStdString(VupaHotkeys::displayName(key)) + ". Bấm để đổi");
  refit();
}

void ZVHotkeyButton::setRecording(bool recording) {
  recording_ = recording;
  setToolTip(recording ? QString() : QStringLiteral("Bấm để đổi phím tắt"));
  refit();
}

QSize ZVHotkeyButton::sizeHint() const {
  QFontMetricsF metrics(capFont_);
  if (recording_) {
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(kRecordingText))) + 20, kHeight};
  }
  // Example: caps "Ctrl" and "K" that measure 24 and 8 give 8 + (24 + 14) + (8 + 14) + 4 = 72.
  double width = 2 * kEdge;
  for (const auto &cap : caps_) width += metrics.horizontalAdvance(cap) + 2 * kCapPadding;
  // With no caps, size() - 1 is -1; the max keeps the gap count at zero, so an empty key is just
  // the two edges wide.
  width += kCapGap * std::max<qsizetype>(0, caps_.size() - 1);
  return {static_cast<int>(std::ceil(width)), kHeight};
}

void ZVHotkeyButton::refit() {
  setFixedSize(sizeHint());
  update();
}

void ZVHotkeyButton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(capFont_);
  QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (recording_) {
    painter.setPen(QPen(ZVPalette::accent.resolve(), 1.5));
    painter.setBrush(ZVPalette::card.resolve());
    painter.drawRoundedRect(box, 7, 7);
    painter.setPen(ZVPalette::accent.resolve());
    painter.drawText(rect(), Qt::AlignCenter, kRecordingText);
  } else {
    QFontMetricsF metrics(capFont_);
    double x = kEdge;
    for (const auto &cap : caps_) {
      // Each cap is inset 2.5 from the top and bottom of the 26-high button and starts one gap
      // after the previous cap's right edge, the same walk that sizeHint sums.
      QRectF capBox(x, 2.5, metrics.horizontalAdvance(cap) + 2 * kCapPadding, kHeight - 5);
      painter.setPen(QPen(ZVPalette::controlBorder.resolve(), 1));
      // A pressed button darkens every cap's fill at once.
      painter.setBrush(isDown() ? ZVPalette::switchOff.resolve() : ZVPalette::control.resolve());
      painter.drawRoundedRect(capBox, 5, 5);
      painter.setPen(ZVPalette::text.resolve());
      painter.drawText(capBox, Qt::AlignCenter, cap);
      x = capBox.right() + kCapGap;
    }
  }
  if (hasFocus()) drawFocusRing(painter, box, 7);
}

}  // namespace zelvan::ui
