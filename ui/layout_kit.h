// Building blocks the two windows are laid out from: labels in the kit's fonts, section titles,
// cards and the option row (chip, title, grey subtitle, control at the right).
#pragma once

#include <QLabel>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/kit_views.h"

namespace zelvan::ui {

enum class Tone { normal, secondary, warning };

QLabel *makeLabel(const QString &text, double pointSize, QFont::Weight weight = QFont::Normal,
                  Tone tone = Tone::normal);
// A label that wraps its text.
QLabel *makeWrappingLabel(const QString &text, double pointSize, Tone tone = Tone::normal);
QLabel *sectionTitle(const QString &text);

// A card with a vertical layout inside it.
struct Card {
  ZVFillView *view;
  QVBoxLayout *rows;
};
Card makeCard(QWidget *parent = nullptr);

// The column a row's chip stands in, the same width in every row unless the chip is wider.
QWidget *chipSlot(ZVChip *chip);

// A row: the chip (may be null), the title over its subtitle (subtitle may be empty), and the
// control at the right; the control's accessible name becomes the title when it has none.
QWidget *optionRow(ZVChip *chip, const QString &title, const QString &subtitle, QWidget *control);

// A window made once and kept: closing only hides it, opening brings it to the front.
class ZVKeptWindow : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void bringToFront();
  void closeEvent(QCloseEvent *event) override;
};

// The scroll area that fills the window with the document, which scrolls vertically only.
QScrollArea *scrolledDocument(QWidget *window, ZVFlipDoc *doc);

}  // namespace zelvan::ui
