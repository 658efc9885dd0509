/*
 * Paints the kit's switch, segment and push button by hand from palette colours. Each constructor
 * sets its title and checkability before calling prepare, which fixes the widget to its sizeHint,
 * so the push button's width follows the title it was built with. Segments and push buttons share
 * paintPlate and differ in when the accent is used and in the font; the switch draws a track and a
 * knob. All fade when disabled, darken while pressed and draw the focus ring when focused.
 */
#include "ui/kit_buttons.h"

#include <QPainter>
#include <cmath>

#include "ui/palette.h"

namespace zelvan::ui {
namespace {

// Every kit button: fixed to its size, reachable with Tab, pressed with Space.
void prepare(QAbstractButton &button) {
  button.setFocusPolicy(Qt::StrongFocus);
  button.setFixedSize(button.sizeHint());
  button.setCursor(Qt::PointingHandCursor);
}

// A disabled control is drawn faded.
void fadeWhenDisabled(QPainter &painter, const QWidget &widget) {
  if (!widget.isEnabled()) painter.setOpacity(0.45);
}

QFont buttonFont() {
  return kitFont(10, QFont::Medium);
}

// A rounded plate with the button's title: filled with the accent (no border) when accented,
// else the control colour with a border; the focus ring around it.
void paintPlate(QAbstractButton &button, bool accented, const QFont &font) {
  QPainter painter(&button);
  painter.setRenderHint(QPainter::Antialiasing);
  fadeWhenDisabled(painter, button);
  // The 1.5 inset leaves a margin inside the widget for the border and for the focus ring drawn
  // around the same box.
  QRectF box = QRectF(button.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  QColor fill = accented ? ZVPalette::accent.resolve() : ZVPalette::control.resolve();
  // darker takes a percentage, so the fill is darkened by a factor of 1.12.
  if (button.isDown()) fill = fill.darker(112);
  painter.setPen(accented ? Qt::NoPen : QPen(ZVPalette::controlBorder.resolve(), 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(box, 7, 7);
  painter.setPen(accented ? ZVPalette::onAccent.resolve() : ZVPalette::text.resolve());
  painter.setFont(font);
  // The text is centred on the full rect rather than the inset box; both have the same centre.
  painter.drawText(button.rect(), Qt::AlignCenter, button.text());
  if (button.hasFocus()) drawFocusRing(painter, box, 7);
}

}  // namespace

ZVSwitch::ZVSwitch(QWidget *parent) : QAbstractButton(parent) {
  setCheckable(true);
  prepare(*this);
}

void ZVSwitch::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  fadeWhenDisabled(painter, *this);
  QRectF track = QRectF(rect()).adjusted(2, 2, -2, -2);
  double radius = track.height() / 2;
  QColor fill = isChecked() ? ZVPalette::accent.resolve() : ZVPalette::switchOff.resolve();
  if (isDown()) fill = fill.darker(110);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(track, radius, radius);
  // The knob sits 2 inside the track on every side: at the 40 × 24 size the track is 36 × 20 and
  // the knob 16 across, at left + 2 when off and at right − 2 − 16 when on.
  double knob = track.height() - 4;
  double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
  painter.setBrush(ZVPalette::knob.resolve());
  painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
  if (hasFocus()) drawFocusRing(painter, track, radius);
}

ZVSegment::ZVSegment(const QString &title, QWidget *parent) : QAbstractButton(parent) {
  setText(title);
  setCheckable(true);
  prepare(*this);
}

void ZVSegment::paintEvent(QPaintEvent *) {
  // A checked segment is drawn accented with a heavier font, so the chosen half of a pair stands
  // out.
  paintPlate(*this, isChecked(), kitFont(10.5, isChecked() ? QFont::DemiBold : QFont::Normal));
}

ZVButton::ZVButton(const QString &title, bool primary, QWidget *parent)
    : QAbstractButton(parent), primary_(primary) {
  setText(title);
  prepare(*this);
}

QSize ZVButton::sizeHint() const {
  double width = QFontMetricsF(buttonFont()).horizontalAdvance(text());
  // Example: a title 50.3 wide rounds up to 51 and gives a 77 × 29 button.
  return {static_cast<int>(std::ceil(width)) + 26, 29};
}

void ZVButton::paintEvent(QPaintEvent *) {
  paintPlate(*this, primary_, buttonFont());
}

}  // namespace zelvan::ui
