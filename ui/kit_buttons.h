// The kit's buttons: the on/off switch, one half of a two-choice segment, and the push button.
// All take the keyboard focus (Tab moves it, Space presses) and draw their own focus ring.
#pragma once

#include <QAbstractButton>

namespace zelvan::ui {

class ZVSwitch : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ZVSwitch(QWidget *parent = nullptr);
  QSize sizeHint() const override { return {40, 24}; }

 protected:
  void paintEvent(QPaintEvent *event) override;
};

// A segment is checkable and 85 × 31; segments side by side make a segmented control.
class ZVSegment : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ZVSegment(const QString &title, QWidget *parent = nullptr);
  QSize sizeHint() const override { return {85, 31}; }

 protected:
  void paintEvent(QPaintEvent *event) override;
};

// Width: the title's text width rounded up plus 26; height 29. Primary buttons use the accent.
class ZVButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ZVButton(const QString &title, bool primary = false, QWidget *parent = nullptr);
  bool primary() const { return primary_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  bool primary_;
};

}  // namespace zelvan::ui
