// The kit's views that draw and do not act: cards, the header strip, the logo, chips and the
// scrolled document. Each takes its colours from the palette whenever it draws.
#pragma once

#include <QString>
#include <QWidget>

#include "ui/palette.h"

namespace zelvan::ui {

// A rounded card or box: fills its bounds, strokes the border, optionally with a soft shadow.
class ZVFillView : public QWidget {
  Q_OBJECT

 public:
  ZVFillView(ZVColor fill, ZVColor border, double radius, bool hasShadow,
             QWidget *parent = nullptr);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  ZVColor fill_;
  ZVColor border_;
  double radius_;
  bool hasShadow_;
};

// The strip at the top of the settings window: a soft band in the brand colours.
class ZVHeaderView : public QWidget {
  Q_OBJECT

 public:
  explicit ZVHeaderView(QWidget *parent = nullptr);

 protected:
  void paintEvent(QPaintEvent *event) override;
};

// The product logo at a fixed size.
class ZVLogoView : public QWidget {
  Q_OBJECT

 public:
  explicit ZVLogoView(QWidget *parent = nullptr);
  QSize sizeHint() const override { return {44, 44}; }

 protected:
  void paintEvent(QPaintEvent *event) override;
};

// A small rounded label. A badge is a coloured tile with white text (text width + 22 by 22), a
// pill a tinted label, a key a key cap; the last two size to their text.
class ZVChip : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { badge, pill, key };
  ZVChip(Kind kind, const QString &text, int colour = 6, QWidget *parent = nullptr);

  Kind kind() const { return kind_; }
  QString text() const { return text_; }
  void setText(const QString &text);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  Kind kind_;
  QString text_;
  int colour_;
};

// The document inside the settings window's scroll area: the window background, laid out from
// the top down.
class ZVFlipDoc : public QWidget {
  Q_OBJECT

 public:
  explicit ZVFlipDoc(QWidget *parent = nullptr);

 protected:
  void paintEvent(QPaintEvent *event) override;
};

}  // namespace zelvan::ui
