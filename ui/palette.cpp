/*
 * Holds the palette's light/dark colour pairs, the six chip colours and two drawing helpers. Each
 * ZVColor is resolved through isDark at the moment of use, so the application palette decides
 * which variant is drawn.
 */
#include "ui/palette.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <array>

namespace zelvan::ui {

QColor ZVColor::resolve() const {
  return ZVPalette::isDark() ? dark : light;
}

namespace ZVPalette {

bool isDark() {
  // Lightness runs from 0 to 255, so a window colour below the middle counts as dark.
  return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

const ZVColor window{QColor(0xF4, 0xF5, 0xF7), QColor(0x1E, 0x1F, 0x22)};
const ZVColor card{QColor(0xFF, 0xFF, 0xFF), QColor(0x2A, 0x2B, 0x2F)};
const ZVColor cardBorder{QColor(0xE1, 0xE3, 0xE8), QColor(0x3A, 0x3C, 0x42)};
const ZVColor text{QColor(0x1C, 0x1D, 0x21), QColor(0xEE, 0xEF, 0xF2)};
const ZVColor secondaryText{QColor(0x6B, 0x70, 0x7A), QColor(0xA2, 0xA6, 0xAF)};
const ZVColor accent{QColor(0x1F, 0x6F, 0xEB), QColor(0x4C, 0x8D, 0xF6)};
const ZVColor onAccent{QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0xFF)};
const ZVColor control{QColor(0xEE, 0xEF, 0xF2), QColor(0x3A, 0x3C, 0x42)};
const ZVColor controlBorder{QColor(0xD3, 0xD6, 0xDC), QColor(0x4A, 0x4D, 0x55)};
const ZVColor switchOff{QColor(0xCF, 0xD2, 0xD8), QColor(0x4A, 0x4D, 0x55)};
const ZVColor knob{QColor(0xFF, 0xFF, 0xFF), QColor(0xF2, 0xF3, 0xF5)};
const ZVColor warning{QColor(0xC2, 0x41, 0x0C), QColor(0xFF, 0x8A, 0x5B)};
const ZVColor brandFirst{QColor(0xD9, 0x2D, 0x2D), QColor(0xFF, 0x6B, 0x6B)};
const ZVColor brandSecond{QColor(0xE0, 0x9B, 0x00), QColor(0xFF, 0xC8, 0x3D)};

const ZVColor &chip(int number) {
  static const std::array<ZVColor, 6> kChips{{
      {QColor(0xD9, 0x2D, 0x2D), QColor(0xE5, 0x53, 0x53)},  // 1 red
      {QColor(0x6B, 0x5B, 0xD6), QColor(0x8B, 0x7D, 0xF0)},  // 2 violet
      {QColor(0x0E, 0x8A, 0x6A), QColor(0x2F, 0xB8, 0x8F)},  // 3 green
      {QColor(0xC2, 0x6A, 0x0C), QColor(0xE8, 0x93, 0x33)},  // 4 amber
      {QColor(0xC0, 0x2F, 0x7A), QColor(0xE2, 0x5B, 0x9E)},  // 5 magenta
      {QColor(0x1F, 0x6F, 0xEB), QColor(0x4C, 0x8D, 0xF6)},  // 6 blue
  }};
  // Numbers map to index number − 1 after clamping: 0 or below gives the first entry, 9 gives the
  // sixth.
  return kChips[static_cast<std::size_t>(std::clamp(number, 1, 6) - 1)];
}

}  // namespace ZVPalette

QFont kitFont(double pointSize, QFont::Weight weight) {
  // Starting from the application font keeps the system family; only the size and weight change.
  QFont font = QApplication::font();
  font.setPointSizeF(pointSize);
  font.setWeight(weight);
  return font;
}

void drawFocusRing(QPainter &painter, const QRectF &shape, double radius) {
  QColor ring = ZVPalette::accent.resolve();
  ring.setAlpha(150);
  // The save and restore leave the caller's pen, brush and render hints as they were.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ring, 2.5));
  painter.setBrush(Qt::NoBrush);
  // The ring sits 2 px outside the shape, and its radius grows by the same 2 px so the corners
  // stay concentric: a 6 px control radius gives an 8 px ring.
  painter.drawRoundedRect(shape.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
  painter.restore();
}

}  // namespace zelvan::ui
