#include "ui/key_monitor.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace zelvan::ui {

ZVKeyMonitor::ZVKeyMonitor(std::function<void(CapturedKey)> onKey) : onKey_(std::move(onKey)) {
  QCoreApplication::instance()->installEventFilter(this);
}

ZVKeyMonitor::~ZVKeyMonitor() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool ZVKeyMonitor::eventFilter(QObject *, QEvent *event) {
  // Shortcut overrides come before the press; swallowing them keeps menus and buttons from
  // acting on the combination being recorded.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease) {
    event->accept();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto key = capturedKey(*static_cast<QKeyEvent *>(event));
  // The handler may end the recording and delete this monitor: it is the last thing done.
  if (key) onKey_(*key);
  return true;
}

}  // namespace zelvan::ui
