// The control kit's shared colours and layout metrics. Every colour has a light and a dark
// variant and is resolved each time a control draws, so an appearance change needs only a redraw.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>

namespace zelvan::ui {

struct ZVColor {
  QColor light;
  QColor dark;
  // The variant of the appearance in use.
  QColor resolve() const;
};

namespace ZVPalette {
// Whether the dark appearance is in use: the application palette's window colour is dark.
bool isDark();

extern const ZVColor window;  // window background
extern const ZVColor card;    // section cards
extern const ZVColor cardBorder;
extern const ZVColor text;
extern const ZVColor secondaryText;
extern const ZVColor accent;    // primary buttons, switches that are on, focus rings
extern const ZVColor onAccent;  // text on the accent
extern const ZVColor control;   // plain buttons, segments that are off, key caps
extern const ZVColor controlBorder;
extern const ZVColor switchOff;
extern const ZVColor knob;
extern const ZVColor warning;     // error and conflict messages
extern const ZVColor brandFirst;  // the two halves of the product name
extern const ZVColor brandSecond;

// Chip colours 1 to 6 (languages take one by writing system); others clamp into the range.
const ZVColor &chip(int number);
}  // namespace ZVPalette

// Layout metrics shared by both windows.
namespace ZVMetrics {
inline constexpr int margin = 22;       // window edge to cards
inline constexpr int cardPadding = 16;  // card edge to its rows
inline constexpr int gap = 10;          // between rows and controls
inline constexpr int sectionGap = 18;   // between sections
inline constexpr int chipColumn = 48;   // width reserved for a row's chip (at least)
inline constexpr int cardRadius = 12;
inline constexpr int windowWidth = 640;
}  // namespace ZVMetrics

// The window's base font at the given point size and weight.
QFont kitFont(double pointSize, QFont::Weight weight = QFont::Normal);
// The keyboard focus ring around a control's shape.
void drawFocusRing(QPainter &painter, const QRectF &shape, double radius);

}  // namespace zelvan::ui
