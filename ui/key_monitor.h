// The application-wide key monitor of shortcut recording: while it lives, every key press of the
// application is swallowed and handed over; modifier keys alone are swallowed and wait for the
// rest of the combination.
#pragma once

#include <QObject>
#include <functional>

#include "ui/key_capture.h"

namespace zelvan::ui {

class ZVKeyMonitor : public QObject {
 public:
  explicit ZVKeyMonitor(std::function<void(CapturedKey)> onKey);
  ~ZVKeyMonitor() override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  std::function<void(CapturedKey)> onKey_;
};

}  // namespace zelvan::ui
