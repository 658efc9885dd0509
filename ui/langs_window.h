// The translation languages window: one switch per language of the catalogue (English, which
// every other language goes through, has none). Turning a switch on queues the download of the
// language's models, turning it off removes them after a confirmation.
#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "install/mt_files.h"
#include "platform/notification_center.h"
#include "ui/installers.h"
#include "ui/layout_kit.h"

class QLabel;

namespace zelvan::ui {

class ZVButton;
class ZVSwitch;

class VupaLangsWindow : public ZVKeptWindow {
 public:
  struct Row {
    std::string code;
    ZVSwitch *sw = nullptr;
    QLabel *hint = nullptr;
  };

  // files: where the installed languages and their sizes are read (the shared instance by
  // default).
  explicit VupaLangsWindow(std::shared_ptr<VupaLanguageJobs> jobs, VupaMTFiles *files = nullptr,
                           QWidget *parent = nullptr);

  void open();
  // Refreshes every row and the free-space text.
  void changed();

  const std::map<std::string, Row> &rows() const { return rows_; }
  // Asks before a language is removed (its name and size in MB); true confirms. Replaceable.
  std::function<bool(const std::string &name, std::int64_t sizeMB)> confirmRemove;

 private:
  QWidget *buildRow(const std::string &code);
  void toggle(const std::string &code, bool on);
  void refreshRow(Row &row);

  std::shared_ptr<VupaLanguageJobs> jobs_;
  VupaMTFiles &files_;
  std::map<std::string, Row> rows_;
  // Refusals made here (not enough space), shown until the next attempt.
  std::map<std::string, std::string> refusals_;
  QLabel *sub = nullptr;
  ZVButton *doneButton = nullptr;
  NotificationCenter::Token observer_;
};

}  // namespace zelvan::ui
