// zelvan-settings: the settings window of the input method, started from its menu. A second
// start brings the running window to the front.
#include <QApplication>
#include <QStyleFactory>
#include <memory>

#include "host/settings.h"
#include "install/update.h"
#include "ui/accessibility.h"
#include "ui/appearance.h"
#include "ui/learned_data.h"
#include "ui/settings_window.h"
#include "ui/single_instance.h"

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
      engineLearnedData(), unavailableVoiceInstall(), unavailableLanguageJobs(),
      selfUpdates(VupaUpdate::shared()), desktopAccessibility(), ZELVAN_VERSION, ZELVAN_SITE_URL});
  window->open();
  QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
  return QApplication::exec();
}
