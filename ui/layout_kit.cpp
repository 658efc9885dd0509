/*
 * Provides the free functions and the window base class the settings windows are assembled from.
 * Labels get the kit font through kitFont and a palette role for their tone. Cards are ZVFillViews
 * with a padded vertical layout. Option rows combine a fixed-width chip column, a stretching text
 * column and a right-aligned control. scrolledDocument puts a ZVFlipDoc into a vertical-only
 * scroll area that fills the window. ZVKeptWindow turns closing into hiding so a window can be
 * shown again later.
 */
#include "ui/layout_kit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <algorithm>

namespace zelvan::ui {
namespace {

// Label colours come from the palette roles, so they follow the appearance.
void setTone(QLabel &label, Tone tone) {
  // Tone::normal leaves the label's default foreground role.
  if (tone == Tone::secondary) {
    label.setForegroundRole(QPalette::PlaceholderText);
  } else if (tone == Tone::warning) {
    label.setForegroundRole(QPalette::BrightText);
  }
}

}  // namespace

QLabel *makeLabel(const QString &text, double pointSize, QFont::Weight weight, Tone tone) {
  auto *label = new QLabel(text);
  label->setFont(kitFont(pointSize, weight));
  setTone(*label, tone);
  return label;
}

QLabel *makeWrappingLabel(const QString &text, double pointSize, Tone tone) {
  QLabel *label = makeLabel(text, pointSize, QFont::Normal, tone);
  label->setWordWrap(true);
  return label;
}

QLabel *sectionTitle(const QString &text) {
  QLabel *label = makeLabel(text, 11, QFont::Bold);
  label->setContentsMargins(4, 0, 0, 0);
  return label;
}

Card makeCard(QWidget *parent) {
  auto *view =
      new ZVFillView(ZVPalette::card, ZVPalette::cardBorder, ZVMetrics::cardRadius, true, parent);
  auto *rows = new QVBoxLayout(view);
  // Top and bottom padding are smaller than the sides, 12 and 14 against 16, evening out the
  // card's spacing.
  rows->setContentsMargins(ZVMetrics::cardPadding, ZVMetrics::cardPadding - 4,
                           ZVMetrics::cardPadding, ZVMetrics::cardPadding - 2);
  rows->setSpacing(ZVMetrics::gap);
  return {view, rows};
}

QWidget *chipSlot(ZVChip *chip) {
  auto *slot = new QWidget;
  // Chips up to 48 px wide share the same column, so titles line up across rows; a badge 60 px
  // wide gets a 60 px slot.
  slot->setFixedWidth(std::max(ZVMetrics::chipColumn, chip->sizeHint().width()));
  auto *layout = new QHBoxLayout(slot);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(chip, 0, Qt::AlignLeft | Qt::AlignVCenter);
  return slot;
}

QWidget *optionRow(ZVChip *chip, const QString &title, const QString &subtitle, QWidget *control) {
  auto *row = new QWidget;
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(ZVMetrics::gap);
  if (chip) line->addWidget(chipSlot(chip));
  auto *texts = new QVBoxLayout;
  texts->setSpacing(1);
  texts->addWidget(makeLabel(title, 10.5, QFont::Medium));
  if (!subtitle.isEmpty()) texts->addWidget(makeWrappingLabel(subtitle, 9, Tone::secondary));
  // Only the text column stretches, which pushes the control to the right edge.
  line->addLayout(texts, 1);
  if (control) {
    line->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    // An accessible name the control already has is kept; the title only fills in an empty one.
    if (control->accessibleName().isEmpty()) control->setAccessibleName(title);
  }
  return row;
}

void ZVKeptWindow::bringToFront() {
  // The window is shown, then raised, then activated, so a hidden window also comes up in front
  // with focus.
  show();
  raise();
  activateWindow();
}

void ZVKeptWindow::closeEvent(QCloseEvent *event) {
  hide();
  // Ignoring the event keeps the window and its widgets alive; only hide() takes effect.
  event->ignore();
}

QScrollArea *scrolledDocument(QWidget *window, ZVFlipDoc *doc) {
  auto *scroll = new QScrollArea;
  scroll->setObjectName("content");
  scroll->setFrameShape(QFrame::NoFrame);
  // The document takes the viewport's width, so wrapping labels wrap to the window instead of
  // scrolling sideways.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(doc);
  auto *outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  return scroll;
}

}  // namespace zelvan::ui
