// One settings program per user session: the first one owns its name on the session bus; a
// later one asks it to come to the front and ends.
#pragma once

#include <QObject>
#include <functional>

namespace zelvan::ui {

class ZVSingleInstance : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "io.github.zelvan.Settings")

 public:
  // True when this process is now the one instance (raise will be called when another start is
  // asked for); false when another instance runs and was asked to come to the front. Without a
  // session bus every process is its own instance.
  bool claim(std::function<void()> raise);

 public Q_SLOTS:
  Q_SCRIPTABLE void Raise();

 private:
  std::function<void()> raise_;
};

}  // namespace zelvan::ui
