// The settings window: every option of the input method, the learned data, voice typing and
// translation with their installers and shortcuts, the update check and the shortcut tips. Every
// change is saved at once; there is no OK button. Closing only hides the window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/hotkeys.h"
#include "host/settings.h"
#include "platform/notification_center.h"
#include "ui/accessibility.h"
#include "ui/installers.h"
#include "ui/layout_kit.h"
#include "ui/learned_data.h"

class QComboBox;
class QLabel;
class QProgressBar;

namespace zelvan::ui {

class ZVButton;
class ZVChip;
class ZVFillView;
class ZVHotkeyButton;
class ZVKeyMonitor;
class ZVSegment;
class ZVSwitch;
class VupaLangsWindow;

// What the window works with besides the settings file.
struct VupaSettingsServices {
  std::shared_ptr<VupaLearnedData> learned;
  std::shared_ptr<VupaVoiceInstall> voice;
  std::shared_ptr<VupaLanguageJobs> languages;
  std::shared_ptr<VupaUpdates> updates;
  std::shared_ptr<VupaAccessibility> accessibility;
  std::string version;  // the running version
  std::string siteUrl;  // the project page
};

class VupaSettingsWindow : public ZVKeptWindow {
 public:
  explicit VupaSettingsWindow(VupaSettingsServices services, QWidget *parent = nullptr);
  ~VupaSettingsWindow() override;

  // Refreshes every control, shows the window and brings it to the front.
  void open();
  void refresh();

  // Asks before the learned data is cleared; true confirms. Replaceable (tests).
  std::function<bool()> confirmClear;
  // The languages window, made on first use.
  VupaLangsWindow &langsWindow();

 private:
  void build();
  QWidget *buildHeader();
  QWidget *buildMethod();
  QWidget *buildOptions();
  QWidget *buildLearned();
  QWidget *buildVoice();
  QWidget *buildTranslation();
  QWidget *buildTranslationRows();
  QWidget *buildUpdate();
  QWidget *buildTips();
  QWidget *buildFooter();
  QWidget *hotkeyColumn(VupaHotkeys::Action action);

  void pickMethod(bool vni);
  void toggleOption(bool VupaSettings::*field, bool on);
  void toggleAutoTr(bool on);
  void pickDelay(double seconds);
  void pickMtOther(int index);
  void clearLearned();
  void installVoice();
  void installMT();
  void openLangs();
  void recordHotkey(VupaHotkeys::Action action);
  void recorded(std::uint16_t keyCode, std::uint32_t mods);
  void askAX();
  void checkNow();
  void installUpdate();
  void openSite();

  void refreshOptions();
  void refreshInstallers();
  void refreshTranslationRows();
  void refreshHotkeys();
  void refreshUpdate();
  void showHotkeyMessage(VupaHotkeys::Action action, const std::string &message);
  QLabel *hotkeyMessageLabel(VupaHotkeys::Action action) const;
  ZVHotkeyButton *hotkeyButton(VupaHotkeys::Action action) const;

  VupaSettingsServices services_;
  std::vector<NotificationCenter::Token> observers_;
  std::unique_ptr<VupaLangsWindow> langs_;

  ZVSegment *telex = nullptr;
  ZVSegment *vni = nullptr;
  struct OptionSwitch {
    ZVSwitch *sw;
    bool VupaSettings::*field;
  };
  std::vector<OptionSwitch> optionSwitches_;
  QLabel *methodHint = nullptr;
  QLabel *learnedLabel = nullptr;
  ZVButton *clearButton = nullptr;
  QLabel *voiceStatus = nullptr;
  ZVButton *voiceButton = nullptr;
  QProgressBar *voiceProgress = nullptr;
  QLabel *voiceError = nullptr;
  QLabel *mtStatus = nullptr;
  ZVButton *mtButton = nullptr;
  QProgressBar *mtProgress = nullptr;
  QComboBox *mtOther = nullptr;
  ZVButton *langsButton = nullptr;
  std::vector<std::string> mtOtherCodes;
  ZVHotkeyButton *mtHotkey = nullptr;
  ZVHotkeyButton *voiceHotkey = nullptr;
  QLabel *mtHotkeyMsg = nullptr;
  QLabel *voiceHotkeyMsg = nullptr;
  ZVHotkeyButton *undoHotkey = nullptr;
  QLabel *undoHotkeyMsg = nullptr;
  ZVSwitch *autoTr = nullptr;
  std::vector<ZVSegment *> autoDelay;
  QLabel *autoPerm = nullptr;
  ZVButton *autoPermButton = nullptr;
  QWidget *autoPermRow = nullptr;
  QWidget *autoDelayRow = nullptr;
  std::optional<VupaHotkeys::Action> recordingKey;
  std::unique_ptr<ZVKeyMonitor> keyMonitor;
  int msgGen = 0;
  std::vector<std::pair<VupaHotkeys::Action, QWidget *>> tipCaps;
  ZVSwitch *updateCheck = nullptr;
  ZVButton *checkNowButton = nullptr;
  QLabel *updateStatus = nullptr;
  QLabel *newLabel = nullptr;
  QLabel *newNotes = nullptr;
  ZVButton *updateButton = nullptr;
  QProgressBar *updateProgress = nullptr;
  ZVChip *versionPill = nullptr;
  std::optional<std::string> updateMessage;
  ZVFillView *newBoxView = nullptr;
  bool voiceInstalling_ = false;
};

}  // namespace zelvan::ui
