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
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  fadeWhenDisabled(painter, *this);
  QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  bool on = isChecked();
  painter.setPen(on ? Qt::NoPen : QPen(ZVPalette::controlBorder.resolve(), 1));
  painter.setBrush(on ? ZVPalette::accent.resolve() : ZVPalette::control.resolve());
  painter.drawRoundedRect(box, 7, 7);
  painter.setPen(on ? ZVPalette::onAccent.resolve() : ZVPalette::text.resolve());
  painter.setFont(kitFont(10.5, on ? QFont::DemiBold : QFont::Normal));
  painter.drawText(rect(), Qt::AlignCenter, text());
  if (hasFocus()) drawFocusRing(painter, box, 7);
}

ZVButton::ZVButton(const QString &title, bool primary, QWidget *parent)
    : QAbstractButton(parent), primary_(primary) {
  setText(title);
  prepare(*this);
}

QSize ZVButton::sizeHint() const {
  double width = QFontMetricsF(buttonFont()).horizontalAdvance(text());
  return {static_cast<int>(std::ceil(width)) + 26, 29};
}

void ZVButton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  fadeWhenDisabled(painter, *this);
  QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  QColor fill = primary_ ? ZVPalette::accent.resolve() : ZVPalette::control.resolve();
  if (isDown()) fill = fill.darker(112);
  painter.setPen(primary_ ? Qt::NoPen : QPen(ZVPalette::controlBorder.resolve(), 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(box, 7, 7);
  painter.setPen(primary_ ? ZVPalette::onAccent.resolve() : ZVPalette::text.resolve());
  painter.setFont(buttonFont());
  painter.drawText(rect(), Qt::AlignCenter, text());
  if (hasFocus()) drawFocusRing(painter, box, 7);
}

}  // namespace zelvan::ui
