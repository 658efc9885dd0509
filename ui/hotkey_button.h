// The shortcut button: shows a shortcut as key caps and, while the window records a new
// shortcut for it, the recording prompt.
#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QStringList>

#include "host/hotkeys.h"

namespace zelvan::ui {

class ZVHotkeyButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ZVHotkeyButton(QWidget *parent = nullptr);

  // The shortcut shown; its caps and accessible name follow.
  void setKey(const VupaHotkey &key);
  VupaHotkey key() const { return key_; }
  QStringList caps() const { return caps_; }
  void setRecording(bool recording);
  bool recording() const { return recording_; }
  QFont capFont() const { return capFont_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void refit();

  VupaHotkey key_;
  QStringList caps_;
  bool recording_ = false;
  QFont capFont_;
};

}  // namespace zelvan::ui
