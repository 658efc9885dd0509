/*
 * Paints the kit's passive views with QPainter, taking every colour from the palette at paint time
 * so a light or dark switch needs only a repaint. The fill, header, logo and document views only
 * paint. ZVChip also sizes itself: each setText fixes the widget to sizeHint, which comes from the
 * measured text width in the chip font plus padding that depends on the kind. The two helpers keep
 * measuring and drawing on the same font, so the fixed size matches the painted text.
 */
#include "ui/kit_views.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zelvan::ui {
namespace {

// Rounds the fractional advance up so the text is never clipped by a truncated width; an advance
// of 31.2 gives 32.
int textWidth(const QFont &font, const QString &text) {
  return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// The same font is used to measure in sizeHint and to draw in paintEvent; if the two differed, the
// text could overflow its fixed size.
QFont chipFont(ZVChip::Kind kind) {
  return kitFont(kind == ZVChip::Kind::badge ? 9.5 : 9, QFont::DemiBold);
}

}  // namespace

ZVFillView::ZVFillView(ZVColor fill, ZVColor border, double radius, bool hasShadow, QWidget *parent)
    : QWidget(parent), fill_(fill), border_(border), radius_(radius), hasShadow_(hasShadow) {}

void ZVFillView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Insets by half a pixel so the 1 px antialiased border stays inside the widget. With a shadow,
  // 2.5 px is kept free at the bottom: for a 100×40 widget the box spans y 0.5–37.5, and the
  // shadow drawn 1.5 lower reaches 39.
  QRectF box = QRectF(rect()).adjusted(1.5, 0.5, -1.5, hasShadow_ ? -2.5 : -0.5);
  if (hasShadow_) {
    QColor shadow(0, 0, 0, ZVPalette::isDark() ? 70 : 22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    // The shadow is painted first, so the card drawn next covers all of it except the strip that
    // sticks out below.
    painter.drawRoundedRect(box.translated(0, 1.5), radius_, radius_);
  }
  painter.setPen(QPen(border_.resolve(), 1));
  painter.setBrush(fill_.resolve());
  painter.drawRoundedRect(box, radius_, radius_);
}

ZVHeaderView::ZVHeaderView(QWidget *parent) : QWidget(parent) {}

void ZVHeaderView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  QLinearGradient band(rect().topLeft(), rect().topRight());
  QColor first = ZVPalette::brandFirst.resolve();
  QColor second = ZVPalette::brandSecond.resolve();
  // The low alpha makes the gradient a faint tint rather than solid brand colour, with dark mode a
  // little stronger.
  first.setAlpha(ZVPalette::isDark() ? 46 : 28);
  second.setAlpha(ZVPalette::isDark() ? 40 : 24);
  band.setColorAt(0, first);
  band.setColorAt(1, second);
  painter.fillRect(rect(), band);
}

ZVLogoView::ZVLogoView(QWidget *parent) : QWidget(parent) {
  // The path coordinates below assume the 44×44 sizeHint, so the size is fixed here rather than
  // left to layouts.
  setFixedSize(sizeHint());
  setAccessibleName("zelvan");
}

void ZVLogoView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF tile = QRectF(rect()).adjusted(1, 1, -1, -1);
  QLinearGradient fill(tile.topLeft(), tile.bottomRight());
  fill.setColorAt(0, ZVPalette::brandFirst.resolve());
  fill.setColorAt(1, ZVPalette::brandSecond.resolve());
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(tile, 11, 11);
  // A "z" with a hook above it, the mark the input method adds to letters.
  QPen stroke(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  // The stroke has round caps and joins so the three segments of the path meet without sharp
  // corners.
  painter.setPen(stroke);
  painter.setBrush(Qt::NoBrush);
  QPainterPath zed;
  zed.moveTo(14, 19);
  zed.lineTo(30, 19);
  zed.lineTo(14, 33);
  zed.lineTo(30, 33);
  painter.drawPath(zed);
  QPainterPath hook;
  hook.moveTo(19, 12);
  hook.quadTo(22, 8, 25, 12);
  painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(hook);
}

ZVChip::ZVChip(Kind kind, const QString &text, int colour, QWidget *parent)
    : QWidget(parent), kind_(kind), colour_(colour) {
  // Going through setText fixes the initial size and accessible name the same way as later text
  // changes.
  setText(text);
}

void ZVChip::setText(const QString &text) {
  text_ = text;
  setAccessibleName(text);
  // The size is recomputed on every text change, because pills and keys are as wide as their text.
  setFixedSize(sizeHint());
  update();
}

QSize ZVChip::sizeHint() const {
  // The result is the text width plus a fixed padding per kind: a badge with text 20 px wide is
  // 42×22, a pill is 36×20, and a key is 34×22.
  int width = textWidth(chipFont(kind_), text_);
  switch (kind_) {
    case Kind::badge:
      return {width + 22, 22};
    case Kind::pill:
      return {width + 16, 20};
    case Kind::key:
      return {width + 14, 22};
  }
  return {};
}

void ZVChip::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by half a pixel so the antialiased edge and the key's 1 px border stay inside the fixed
  // size.
  QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor colour = ZVPalette::chip(colour_).resolve();
  QColor textColour = ZVPalette::onAccent.resolve();
  painter.setPen(Qt::NoPen);
  if (kind_ == Kind::badge) {
    painter.setBrush(colour);
    painter.drawRoundedRect(box, 6, 6);
  } else if (kind_ == Kind::pill) {
    QColor tint = colour;
    tint.setAlpha(ZVPalette::isDark() ? 60 : 34);
    painter.setBrush(tint);
    // A radius of half the height gives fully round ends: a 20 px pill has a box 19 px high and a
    // radius of 9.5.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    // Pill text is a lighter or darker shade of the chip colour, so it stays readable on its own
    // faint tint.
    textColour = ZVPalette::isDark() ? colour.lighter(130) : colour.darker(115);
  } else {
    painter.setPen(QPen(ZVPalette::controlBorder.resolve(), 1));
    painter.setBrush(ZVPalette::control.resolve());
    painter.drawRoundedRect(box, 5, 5);
    textColour = ZVPalette::text.resolve();
  }
  painter.setPen(textColour);
  painter.setFont(chipFont(kind_));
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

ZVFlipDoc::ZVFlipDoc(QWidget *parent) : QWidget(parent) {}

void ZVFlipDoc::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), ZVPalette::window.resolve());
}

}  // namespace zelvan::ui
