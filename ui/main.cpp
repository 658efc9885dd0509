// zelvan-settings: the settings window of the input method, started from its menu. A second
// start brings the running window to the front. It installs voice typing and the translation
// languages itself, and tells the running zelvan before a language's files are removed.
#include <QApplication>
#include <QStyleFactory>
#include <QTimer>
#include <memory>

#include "host/settings.h"
#include "install/mt_installer.h"
#include "install/update.h"
#include "install/voice_installer.h"
#include "ui/accessibility.h"
#include "ui/appearance.h"
#include "ui/engine_bus.h"
#include "ui/learned_data.h"
#include "ui/settings_window.h"
#include "ui/single_instance.h"

namespace {

bool installing() {
  return zelvan::VupaVoiceInstaller::shared().installing() ||
         zelvan::VupaMTInstaller::shared().jobRunning();
}

// Closing the windows only hides them: the program ends once none is shown and no installation
// started from them is left, so that closing the window never abandons a download.
void quitWhenDone(QApplication &app) {
  QApplication::setQuitOnLastWindowClosed(false);
  auto *idle = new QTimer(&app);
  idle->setInterval(500);
  QObject::connect(idle, &QTimer::timeout, &app, [idle] {
    bool shown = false;
    for (QWidget *window : QApplication::topLevelWidgets()) shown = shown || window->isVisible();
    if (shown) {
      idle->stop();
      return;
    }
    if (!installing()) QApplication::quit();
  });
  QObject::connect(&app, &QApplication::lastWindowClosed, idle, qOverload<>(&QTimer::start));
}

}  // namespace

int main(int argc, char **argv) {
  using namespace zelvan;
  using namespace zelvan::ui;
  QApplication app(argc, argv);
  QApplication::setApplicationName("zelvan-settings");
  QApplication::setApplicationDisplayName("zelvan");
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  VupaSettingsStore::registerDefaults();
  ZVAppearanceFollower appearance;
  std::unique_ptr<VupaSettingsWindow> window;
  ZVSingleInstance instance;
  if (!instance.claim([&window] {
        if (window) window->open();
      })) {
    return 0;
  }
  window = std::make_unique<VupaSettingsWindow>(VupaSettingsServices{
      engineLearnedData(), voiceInstall(VupaVoiceInstaller::shared()),
      languageJobs(VupaMTInstaller::shared(),
                   [](const std::string &) { tellEngineTranslationChanging(); }),
      selfUpdates(VupaUpdate::shared()), desktopAccessibility(), ZELVAN_VERSION, ZELVAN_SITE_URL});
  window->open();
  quitWhenDone(app);
  return QApplication::exec();
}
