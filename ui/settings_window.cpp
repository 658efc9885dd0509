/*
 * Builds the settings window once, section by section. Each build method creates the widgets and
 * keeps pointers to them in members, and leaves them empty. The refresh methods then fill those
 * widgets from VupaSettingsStore, the hotkeys and the injected services. Every user action writes
 * through the store or a service and then calls the narrowest refresh that covers what changed.
 * Installer progress and completion may arrive on any thread, so they are forwarded to the main
 * thread and guarded by QPointer. Notifications from other processes trigger a full refresh,
 * except mtChanged, which refreshes only the installer lines.
 */
#include "ui/settings_window.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>

#include "host/settings.h"
#include "platform/app_id.h"
#include "translate/languages.h"
#include "ui/confirm.h"
#include "ui/hotkey_button.h"
#include "ui/key_monitor.h"
#include "ui/kit_buttons.h"
#include "ui/langs_window.h"
#include "ui/layout_kit.h"
#include "ui/main_thread.h"
#include "ui/texts.h"

namespace zelvan::ui {
namespace {

using Action = VupaHotkeys::Action;

QString q(const std::string &text) {
  return QString::fromStdString(text);
}

// The field is a pointer-to-member of VupaSettings, so one handler and one refresh loop cover
// every option switch.
struct OptionRow {
  const char *name;
  const char *chip;
  int colour;
  const char *title;
  const char *subtitle;
  bool VupaSettings::*field;
};

// The array order is the display order. name becomes the switch's object name, and colour is the
// chip number passed to ZVPalette::chip.
constexpr OptionRow kOptionRows[] = {
    {"autoLang", "EN", 6, "Tự nhận tiếng Anh", "windows, ESP32, meeting… giữ nguyên",
     &VupaSettings::autoLang},
    {"spell", "✓", 3, "Tự sửa chính tả", "sữa lỗi → sửa lỗi, chia sẽ → chia sẻ",
     &VupaSettings::spell},
    {"punct", "Aa", 2, "Sửa dấu câu, chữ hoa đầu câu",
     "đi chơi , về → đi chơi, về; sau dấu chấm viết hoa", &VupaSettings::punct},
    {"suggest", "⇥", 4, "Gợi ý từ nước đôi", "gõ test ra tét? bấm Tab để đổi lại",
     &VupaSettings::suggest},
    {"learn", "★", 5, "Học theo cách gõ của tôi", "xoá một từ rồi gõ lại: lần sau zelvan nhớ",
     &VupaSettings::learn},
    {"shorthand", "ko", 1, "Tốc ký", "ko → không, đc → được, ntn → như thế nào",
     &VupaSettings::shorthand},
    {"oldTone", "òa", 2, "Bỏ dấu kiểu cũ", "òa, ùy thay cho oà, uỳ", &VupaSettings::oldTone},
};

// Index i matches autoDelay[i], and refreshTranslationRows compares these values with ==, so the
// stored delay must be one of them exactly.
constexpr double kDelays[] = {0.2, 0.35, 0.6};

QProgressBar *makeProgress(const char *name) {
  auto *bar = new QProgressBar;
  bar->setObjectName(name);
  // Progress is kept in thousandths, which gives finer steps than percent.
  bar->setRange(0, 1000);
  bar->setTextVisible(false);
  bar->setFixedHeight(6);
  bar->setAccessibleName("Tiến độ tải về");
  return bar;
}

int permille(double fraction) {
  // Out-of-range fractions are clamped, and the product is truncated: 0.4567 gives 456, 1.3 gives
  // 1000 and −0.1 gives 0.
  return static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000);
}

// Installer progress, from any thread, moves the bar on the main thread while the bar exists.
VupaProgress progressInto(QProgressBar *bar) {
  return [target = QPointer<QProgressBar>(bar)](double fraction) {
    // If the bar is deleted, the QPointer becomes null and onMainThread drops the work, so a late
    // progress report never touches a dead bar.
    onMainThread(target, [target, fraction] { target->setValue(permille(fraction)); });
  };
}

// An installer's completion, from any thread, handled on the main thread while the window
// exists.
VupaCompletion completionOn(QObject *window, std::function<void(std::optional<std::string>)> done) {
  return [target = QPointer<QObject>(window), done = std::move(done)](auto error) {
    // done is copied into each posted call, and the error travels with it by value.
    onMainThread(target, [done, error] { done(error); });
  };
}

// A widget holding the layout, for building sections from a list of parts.
QWidget *column(std::initializer_list<QWidget *> parts, int spacing = ZVMetrics::gap) {
  auto *widget = new QWidget;
  auto *layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  for (QWidget *part : parts) layout->addWidget(part);
  return widget;
}

QWidget *line(std::initializer_list<QWidget *> parts, bool stretchAtEnd = true) {
  auto *widget = new QWidget;
  auto *layout = new QHBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ZVMetrics::gap);
  for (QWidget *part : parts) layout->addWidget(part, 0, Qt::AlignVCenter);
  // The trailing stretch keeps the parts packed at the left.
  if (stretchAtEnd) layout->addStretch(1);
  return widget;
}

// A section: its title above a card holding the parts.
QWidget *section(const QString &title, std::initializer_list<QWidget *> parts) {
  Card card = makeCard();
  for (QWidget *part : parts) card.rows->addWidget(part);
  // The title sits 6 px above its card, closer than the gap between sections.
  return column({sectionTitle(title), card.view}, 6);
}

QString methodHintText(bool vni) {
  // The hint is rich text, with non-breaking spaces holding the gaps. It shows the sample
  // keystrokes for whichever method is chosen.
  return QString(
             "Ví dụ:&nbsp;&nbsp;<span style=\"font-family:monospace\">%1</span>"
             "&nbsp;&nbsp;&nbsp;→&nbsp;&nbsp;&nbsp;<b>tiếng Việt</b>")
      .arg(vni ? "tie61ng viet65" : "tieesng vieejt");
}

}  // namespace

VupaSettingsWindow::VupaSettingsWindow(VupaSettingsServices services, QWidget *parent)
    : ZVKeptWindow(parent), services_(std::move(services)) {
  // This is the default confirmation, which can be replaced.
  confirmClear = [this] {
    return confirmDestructive(
        this, "Xoá dữ liệu đã học?",
        "zelvan sẽ quên các từ đã học từ cách gõ của bạn. Không hoàn tác được.", "Xoá");
  };
  setWindowTitle("Cài đặt zelvan");
  setObjectName("window");
  resize(ZVMetrics::windowWidth, 760);
  // build only creates the widgets; the refresh() at the end of the constructor fills them in.
  build();
  auto &center = NotificationCenter::defaultCenter();
  for (const auto &name :
       {Notification::settingsChanged, Notification::hotkeysChanged, Notification::updateChanged}) {
    // Notifications may arrive on any thread, so each refresh is queued to the main thread.
    observers_.push_back(
        center.observe(name, [this] { onMainThread(this, [this] { refresh(); }); }));
  }
  // Posted up to ten times a second while a language downloads: only the installer lines
  // change, and the learned count (a call to zelvan) is not asked for again each time.
  observers_.push_back(center.observe(
      Notification::mtChanged, [this] { onMainThread(this, [this] { refreshInstallers(); }); }));
  refresh();
}

VupaSettingsWindow::~VupaSettingsWindow() = default;

void VupaSettingsWindow::open() {
  refresh();
  bringToFront();
}

VupaLangsWindow &VupaSettingsWindow::langsWindow() {
  // The languages window is created on first use and then kept. It shares services_.languages with
  // this window, so both see the same jobs.
  if (!langs_) langs_ = std::make_unique<VupaLangsWindow>(services_.languages);
  return *langs_;
}

void VupaSettingsWindow::build() {
  auto *doc = new ZVFlipDoc;
  auto *layout = new QVBoxLayout(doc);
  // There are no side margins here so the header band spans the full width; the body adds the side
  // margins itself.
  layout->setContentsMargins(0, 0, 0, ZVMetrics::margin);
  layout->setSpacing(ZVMetrics::sectionGap);
  layout->addWidget(buildHeader());
  auto *body = new QVBoxLayout;
  body->setContentsMargins(ZVMetrics::margin, 0, ZVMetrics::margin, 0);
  body->setSpacing(ZVMetrics::sectionGap);
  for (QWidget *part : {buildMethod(), buildOptions(), buildLearned(), buildVoice(),
                        buildTranslation(), buildUpdate(), buildTips(), buildFooter()}) {
    body->addWidget(part);
  }
  layout->addLayout(body);
  // The stretch keeps the sections at the top when the window is taller than its content.
  layout->addStretch(1);
  scrolledDocument(this, doc);
}

QWidget *VupaSettingsWindow::buildHeader() {
  auto *header = new ZVHeaderView;
  auto *layout = new QHBoxLayout(header);
  layout->setContentsMargins(ZVMetrics::margin, 18, ZVMetrics::margin, 16);
  layout->setSpacing(14);
  layout->addWidget(new ZVLogoView);
  // The brand colours are written into the HTML once at build time, so this label keeps the
  // appearance that was in use when it was built.
  QLabel *name = makeLabel(
      QString("<span style=\"color:%1\">zel</span>"
              "<span style=\"color:%2\">van</span>")
          .arg(ZVPalette::brandFirst.resolve().name(), ZVPalette::brandSecond.resolve().name()),
      20, QFont::Black);
  name->setObjectName("productName");
  versionPill = new ZVChip(ZVChip::Kind::pill, q(services_.version), 6);
  versionPill->setObjectName("versionPill");
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(line({name, versionPill}));
  texts->addWidget(makeLabel("Bộ gõ tiếng Việt · tự nhận tiếng Anh · sửa chính tả", 10,
                             QFont::Normal, Tone::secondary));
  layout->addLayout(texts, 1);
  return header;
}

QWidget *VupaSettingsWindow::buildMethod() {
  telex = new ZVSegment("Telex");
  telex->setObjectName("telex");
  vni = new ZVSegment("VNI");
  vni->setObjectName("vni");
  // Neither segment keeps its own state: pickMethod stores the choice, and refreshOptions sets
  // which of the two is checked.
  connect(telex, &QAbstractButton::clicked, this, [this] { pickMethod(false); });
  connect(vni, &QAbstractButton::clicked, this, [this] { pickMethod(true); });
  auto *pair = line({telex, vni});
  pair->layout()->setSpacing(6);
  methodHint = makeLabel("", 10);
  methodHint->setObjectName("methodHint");
  // The format is forced to rich text because methodHintText returns HTML.
  methodHint->setTextFormat(Qt::RichText);
  return section("Kiểu gõ", {pair, methodHint});
}

QWidget *VupaSettingsWindow::buildOptions() {
  Card card = makeCard();
  for (const OptionRow &row : kOptionRows) {
    auto *sw = new ZVSwitch;
    sw->setObjectName(row.name);
    // The pointer-to-member is copied out so the lambda captures it by value rather than a
    // reference to the loop's row.
    bool VupaSettings::*field = row.field;
    connect(sw, &QAbstractButton::clicked, this,
            [this, field](bool on) { toggleOption(field, on); });
    // These pairs are what refreshOptions walks to set each switch from its field.
    optionSwitches_.push_back({sw, field});
    card.rows->addWidget(optionRow(new ZVChip(ZVChip::Kind::badge, row.chip, row.colour), row.title,
                                   row.subtitle, sw));
  }
  return column({sectionTitle("Khi gõ"), card.view}, 6);
}

QWidget *VupaSettingsWindow::buildLearned() {
  learnedLabel = makeLabel("", 10.5);
  learnedLabel->setObjectName("learnedLabel");
  clearButton = new ZVButton("Xoá dữ liệu đã học");
  clearButton->setObjectName("clearButton");
  connect(clearButton, &QAbstractButton::clicked, this, [this] { clearLearned(); });
  auto *row = line({learnedLabel}, true);
  // The button is added after line()'s trailing stretch, which puts it at the right edge.
  row->layout()->addWidget(clearButton);
  return section("Dữ liệu đã học", {row});
}

// The shortcut button of a section with its message label under it, at the right.
QWidget *VupaSettingsWindow::hotkeyColumn(Action action) {
  // The action chooses which three member pairs receive the widgets; any action other than voice
  // and undo fills the translation fields.
  auto *button = new ZVHotkeyButton;
  auto *message = makeWrappingLabel("", 9, Tone::warning);
  message->setAlignment(Qt::AlignRight);
  if (action == Action::voice) {
    voiceHotkey = button, voiceHotkeyMsg = message;
    button->setObjectName("voiceHotkey"), message->setObjectName("voiceHotkeyMsg");
  } else if (action == Action::undo) {
    undoHotkey = button, undoHotkeyMsg = message;
    button->setObjectName("undoHotkey"), message->setObjectName("undoHotkeyMsg");
  } else {
    mtHotkey = button, mtHotkeyMsg = message;
    button->setObjectName("mtHotkey"), message->setObjectName("mtHotkeyMsg");
  }
  connect(button, &QAbstractButton::clicked, this, [this, action] { recordHotkey(action); });
  auto *widget = new QWidget;
  auto *layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(button, 0, Qt::AlignRight);
  layout->addWidget(message);
  // The fixed width keeps the shortcut column the same in the voice, translation and undo rows.
  widget->setFixedWidth(250);
  return widget;
}

// Two halves: the status lines at the left, the section's shortcut at the right.
static QWidget *halves(QWidget *left, QWidget *right) {
  auto *widget = new QWidget;
  auto *layout = new QHBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ZVMetrics::gap * 2);
  // Only the left side stretches, and both are top-aligned, so the shortcut stays at the top right
  // however many status lines wrap.
  layout->addWidget(left, 1, Qt::AlignTop);
  layout->addWidget(right, 0, Qt::AlignTop);
  return widget;
}

QWidget *VupaSettingsWindow::buildVoice() {
  voiceStatus = makeWrappingLabel("", 10.5);
  voiceStatus->setObjectName("voiceStatus");
  voiceButton = new ZVButton("Cài giọng nói", true);
  voiceButton->setObjectName("voiceButton");
  connect(voiceButton, &QAbstractButton::clicked, this, [this] { installVoice(); });
  voiceProgress = makeProgress("voiceProgress");
  voiceError = makeWrappingLabel("", 9.5, Tone::warning);
  voiceError->setObjectName("voiceError");
  auto *left = column({voiceStatus, line({voiceButton}), voiceProgress, voiceError}, 8);
  return section("Nói thành chữ", {halves(left, hotkeyColumn(Action::voice))});
}

QWidget *VupaSettingsWindow::buildTranslation() {
  mtStatus = makeWrappingLabel("", 10.5);
  mtStatus->setObjectName("mtStatus");
  mtButton = new ZVButton("Cài bản dịch", true);
  mtButton->setObjectName("mtButton");
  connect(mtButton, &QAbstractButton::clicked, this, [this] { installMT(); });
  mtProgress = makeProgress("mtProgress");
  auto *left = column({mtStatus, line({mtButton}), mtProgress}, 8);
  return section("Dịch", {halves(left, hotkeyColumn(Action::translate)), buildTranslationRows()});
}

QWidget *VupaSettingsWindow::buildTranslationRows() {
  // This column only fills undoHotkey and undoHotkeyMsg here; it is placed as the control of the
  // undo row below.
  QWidget *undo = hotkeyColumn(Action::undo);
  autoTr = new ZVSwitch;
  autoTr->setObjectName("autoTr");
  connect(autoTr, &QAbstractButton::clicked, this, [this](bool on) { toggleAutoTr(on); });
  auto *delays = new QWidget;
  delays->setObjectName("autoDelay");
  auto *delayLayout = new QHBoxLayout(delays);
  delayLayout->setContentsMargins(0, 0, 0, 0);
  delayLayout->setSpacing(6);
  // Segments are created in kDelays order, which keeps each segment at the same index as its
  // delay.
  for (double seconds : kDelays) {
    auto *segment = new ZVSegment(q(texts::delayLabel(seconds)));
    connect(segment, &QAbstractButton::clicked, this, [this, seconds] { pickDelay(seconds); });
    autoDelay.push_back(segment);
    delayLayout->addWidget(segment);
  }
  // With a null chip there is no chip slot, and with an empty subtitle there is no subtitle label.
  autoDelayRow = optionRow(nullptr, "Chờ sau khi bôi đen", "", delays);
  autoDelayRow->setObjectName("autoDelayRow");
  autoPerm = makeWrappingLabel(
      "Cần quyền Trợ năng: Cài đặt hệ thống › Quyền riêng tư › Trợ năng › zelvan.", 9.5,
      Tone::warning);
  autoPerm->setObjectName("autoPerm");
  autoPermButton = new ZVButton("Cho phép…");
  autoPermButton->setObjectName("autoPermButton");
  connect(autoPermButton, &QAbstractButton::clicked, this, [this] { askAX(); });
  autoPermRow = line({autoPerm}, false);
  autoPermRow->layout()->addWidget(autoPermButton);
  autoPermRow->setObjectName("autoPermRow");
  mtOther = new QComboBox;
  mtOther->setObjectName("mtOther");
  mtOther->setFixedWidth(128);
  mtOther->setFont(kitFont(9));
  // activated is emitted only for the user's choice, so the repopulation in refreshTranslationRows
  // does not write the setting back.
  connect(mtOther, &QComboBox::activated, this, [this](int index) { pickMtOther(index); });
  langsButton = new ZVButton("Ngôn ngữ…");
  langsButton->setObjectName("langsButton");
  connect(langsButton, &QAbstractButton::clicked, this, [this] { openLangs(); });
  return column({optionRow(nullptr, "Hoàn tác bản dịch", "trả lại chữ cũ sau Tab", undo),
                 optionRow(nullptr, "Bôi đen tự dịch",
                           "bôi đen một đoạn rồi dừng tay: bản dịch tự hiện, Tab để thay", autoTr),
                 autoDelayRow, autoPermRow,
                 optionRow(nullptr, "Dịch tiếng Việt sang",
                           "chữ tiếng khác thì dịch sang tiếng Việt", mtOther),
                 optionRow(nullptr, "Ngôn ngữ dịch",
                           "bật hay tắt từng thứ tiếng, mỗi thứ khoảng 400–800 MB", langsButton)});
}

QWidget *VupaSettingsWindow::buildUpdate() {
  updateCheck = new ZVSwitch;
  updateCheck->setObjectName("updateCheck");
  connect(updateCheck, &QAbstractButton::clicked, this,
          [this](bool on) { toggleOption(&VupaSettings::updateCheck, on); });
  checkNowButton = new ZVButton("Kiểm tra ngay");
  checkNowButton->setObjectName("checkNowButton");
  connect(checkNowButton, &QAbstractButton::clicked, this, [this] { checkNow(); });
  updateStatus = makeWrappingLabel("", 10);
  updateStatus->setObjectName("updateStatus");
  newLabel = makeLabel("", 10.5, QFont::Bold);
  newLabel->setObjectName("newLabel");
  newNotes = makeWrappingLabel("", 9.5, Tone::secondary);
  newNotes->setObjectName("newNotes");
  updateButton = new ZVButton("Cập nhật", true);
  updateButton->setObjectName("updateButton");
  connect(updateButton, &QAbstractButton::clicked, this, [this] { installUpdate(); });
  updateProgress = makeProgress("updateProgress");
  newBoxView = new ZVFillView(ZVPalette::window, ZVPalette::cardBorder, 8, false);
  newBoxView->setObjectName("newBoxView");
  auto *box = new QVBoxLayout(newBoxView);
  box->setContentsMargins(12, 10, 12, 10);
  // The casts give the initializer list one element type, QWidget*.
  for (QWidget *part : {static_cast<QWidget *>(newLabel), static_cast<QWidget *>(newNotes),
                        line({updateButton}), static_cast<QWidget *>(updateProgress)}) {
    box->addWidget(part);
  }
  auto *checkLine = line({checkNowButton, updateStatus}, false);
  return section("Cập nhật",
                 {optionRow(new ZVChip(ZVChip::Kind::badge, "↻", 3), "Tự kiểm tra bản mới",
                            "mỗi ngày một lần, không gửi gì về bạn", updateCheck),
                  checkLine, newBoxView});
}

QWidget *VupaSettingsWindow::buildTips() {
  struct Tip {
    const char *text;
    std::optional<Action> action;  // none: fixed caps
    QStringList caps;
  };
  // Tips with an action start with no caps; refreshHotkeys fills them from the current shortcut.
  const Tip tips[] = {
      {"Đổi bộ gõ (hoặc phím Globe 🌐)", std::nullopt, {"Control", "Space"}},
      {"Bật / tắt gõ tiếng Việt", std::nullopt, {"Control", "Shift", "Space"}},
      {"Đổi từ nước đôi: test ↔ tét", std::nullopt, {"Tab"}},
      {"Nói, rồi zelvan gõ ra chữ", Action::voice, {}},
      {"Dịch dòng đang gõ hoặc đoạn bôi đen", Action::translate, {}},
      {"Trả lại chữ cũ sau khi dịch", Action::undo, {}},
  };
  Card card = makeCard();
  card.rows->setSpacing(6);
  for (const Tip &tip : tips) {
    auto *caps = new QWidget;
    auto *capsLayout = new QHBoxLayout(caps);
    capsLayout->setContentsMargins(0, 0, 0, 0);
    capsLayout->setSpacing(4);
    for (const QString &cap : tip.caps) capsLayout->addWidget(new ZVChip(ZVChip::Kind::key, cap));
    // Only containers for action tips are kept, for refreshHotkeys to rebuild.
    if (tip.action) tipCaps.emplace_back(*tip.action, caps);
    auto *row = line({makeLabel(tip.text, 10)}, true);
    row->layout()->addWidget(caps);
    card.rows->addWidget(row);
  }
  return column({sectionTitle("Mẹo nhanh"), card.view}, 6);
}

QWidget *VupaSettingsWindow::buildFooter() {
  auto *footer = makeLabel(
      QString("zelvan %1 · bộ gõ miễn phí · <a href=\"%2\">trang của zelvan</a>")
          .arg(q(services_.version).toHtmlEscaped(), q(services_.siteUrl).toHtmlEscaped()),
      9, QFont::Normal, Tone::secondary);
  footer->setObjectName("footer");
  footer->setTextFormat(Qt::RichText);
  footer->setAlignment(Qt::AlignCenter);
  footer->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // The link is opened by openSite from services_.siteUrl, not from the href text.
  connect(footer, &QLabel::linkActivated, this, [this] { openSite(); });
  return footer;
}

// Actions.

void VupaSettingsWindow::pickMethod(bool useVni) {
  VupaSettingsStore::updateSettings([useVni](VupaSettings &s) { s.vni = useVni; });
  refresh();
}

void VupaSettingsWindow::toggleOption(bool VupaSettings::*field, bool on) {
  // The write goes through the member pointer, for example s.*&VupaSettings::spell = on.
  VupaSettingsStore::updateSettings([field, on](VupaSettings &s) { s.*field = on; });
  refresh();
}

// The focus watcher of the engine process follows "tr.auto" through the settings file.
void VupaSettingsWindow::toggleAutoTr(bool on) {
  // Only the translation rows depend on this setting, so only they are refreshed.
  VupaSettingsStore::setTrAuto(on);
  refreshTranslationRows();
}

void VupaSettingsWindow::pickDelay(double seconds) {
  VupaSettingsStore::setTrAutoDelay(seconds);
  refreshTranslationRows();
}

void VupaSettingsWindow::pickMtOther(int index) {
  // mtOtherCodes runs parallel to the combo's items. A negative index, or one past the end, is
  // ignored.
  if (index < 0 || static_cast<std::size_t>(index) >= mtOtherCodes.size()) return;
  VupaSettingsStore::setMtOther(mtOtherCodes[static_cast<std::size_t>(index)]);
}

void VupaSettingsWindow::clearLearned() {
  // If clearing fails, the error message stays until the next refreshOptions overwrites it with
  // the count. On success, the refresh reads the new count.
  if (!confirmClear()) return;
  if (!services_.learned->clear()) {
    learnedLabel->setText("Chưa xoá được: không liên lạc được với zelvan.");
    return;
  }
  refreshOptions();
}

void VupaSettingsWindow::installVoice() {
  voiceError->clear();
  voiceProgress->setValue(0);
  // The flag is set before install so the refresh below disables the button and shows the bar. The
  // completion is queued through completionOn, so it always runs after this refresh.
  voiceInstalling_ = true;
  services_.voice->install(progressInto(voiceProgress),
                           completionOn(this, [this](std::optional<std::string> error) {
                             voiceInstalling_ = false;
                             if (error) voiceError->setText(q(texts::voiceFailure(*error)));
                             refreshInstallers();
                           }));
  refreshInstallers();
}

void VupaSettingsWindow::installMT() {
  // "vi" is queued through the shared language jobs. Progress then comes from mtChanged
  // notifications into refreshInstallers.
  services_.languages->add("vi");
  refreshInstallers();
}

void VupaSettingsWindow::openLangs() {
  langsWindow().open();
}

void VupaSettingsWindow::askAX() {
  // The rows are refreshed again so the permission row disappears if trusted() now reports true.
  services_.accessibility->ask();
  refreshTranslationRows();
}

void VupaSettingsWindow::checkNow() {
  // The last install message is cleared so the status line shows the check's own state.
  updateMessage.reset();
  services_.updates->check();
  refreshUpdate();
}

void VupaSettingsWindow::installUpdate() {
  updateMessage = "Đang tải bản mới…";
  updateProgress->setValue(0);
  services_.updates->install(
      progressInto(updateProgress), completionOn(this, [this](std::optional<std::string> error) {
        // The completion message replaces the download message and stays until the next check.
        updateMessage = error ? "Chưa cập nhật được: " + *error
                              : "Đã cập nhật. zelvan khởi động lại, gõ tiếp như thường.";
        refreshUpdate();
      }));
  refreshUpdate();
}

void VupaSettingsWindow::openSite() {
  QDesktopServices::openUrl(QUrl(q(services_.siteUrl)));
}

// Shortcut recording.

void VupaSettingsWindow::recordHotkey(Action action) {
  // Only one shortcut is recorded at a time; clicks made while recording are ignored.
  if (recordingKey) return;
  recordingKey = action;
  keyMonitor =
      std::make_unique<ZVKeyMonitor>([this](CapturedKey key) { recorded(key.keyCode, key.mods); });
  refreshHotkeys();
}

void VupaSettingsWindow::recorded(std::uint16_t keyCode, std::uint32_t mods) {
  // The action is read before recordingKey is reset.
  Action action = *recordingKey;
  std::string message = VupaHotkeys::recordKey(action, keyCode, mods);
  recordingKey.reset();
  // Called from the monitor's own event filter: it goes once that has returned.
  keyMonitor.release()->deleteLater();
  showHotkeyMessage(action, message);
  refresh();
}

void VupaSettingsWindow::showHotkeyMessage(Action action, const std::string &message) {
  QLabel *label = hotkeyMessageLabel(action);
  label->setText(q(message));
  // Every message, even an empty one, bumps msgGen, and a timer clears its label only if no later
  // message came in. Example: a message at 0 s gets generation 1 and another at 2 s gets 2. The
  // first timer at 5 s sees 2 and leaves the label alone; the second clears it at 7 s. The counter
  // is shared by all three labels.
  int generation = ++msgGen;
  if (message.empty()) return;
  QPointer<QLabel> target(label);
  QTimer::singleShot(5000, this, [this, target, generation] {
    if (target && generation == msgGen) target->clear();
  });
}

QLabel *VupaSettingsWindow::hotkeyMessageLabel(Action action) const {
  // Any action other than voice and undo maps to the translation label, matching hotkeyColumn.
  if (action == Action::voice) return voiceHotkeyMsg;
  if (action == Action::undo) return undoHotkeyMsg;
  return mtHotkeyMsg;
}

ZVHotkeyButton *VupaSettingsWindow::hotkeyButton(Action action) const {
  if (action == Action::voice) return voiceHotkey;
  if (action == Action::undo) return undoHotkey;
  return mtHotkey;
}

// Refreshing.

void VupaSettingsWindow::refresh() {
  // refresh covers every area; narrower actions call only the part they affect.
  refreshOptions();
  refreshInstallers();
  refreshTranslationRows();
  refreshHotkeys();
  refreshUpdate();
}

void VupaSettingsWindow::refreshOptions() {
  VupaSettings settings = VupaSettingsStore::current();
  telex->setChecked(!settings.vni);
  vni->setChecked(settings.vni);
  methodHint->setText(methodHintText(settings.vni));
  for (const auto &option : optionSwitches_) option.sw->setChecked(settings.*option.field);
  updateCheck->setChecked(settings.updateCheck);
  // While zelvan runs, this count is a call to the engine; an empty result shows the fallback line
  // instead.
  auto count = services_.learned->count();
  learnedLabel->setText(count ? q(texts::learnedLine(*count))
                              : QString("Chưa đọc được số mục đã học."));
}

void VupaSettingsWindow::refreshInstallers() {
  voiceStatus->setText(q(services_.voice->statusText()));
  voiceButton->setEnabled(!voiceInstalling_);
  voiceProgress->setVisible(voiceInstalling_);
  voiceError->setVisible(!voiceError->text().isEmpty());
  auto &languages = *services_.languages;
  auto message = languages.message("vi");
  const std::string failed = "Lỗi: ";
  // rfind at position 0 tests for the prefix, and the part after it is passed on: "Lỗi: timeout"
  // passes "timeout". Since substr counts bytes, the prefix's UTF-8 length is used.
  bool failure = message && message->rfind(failed, 0) == 0;
  mtStatus->setText(
      q(failure ? texts::mtFailure(message->substr(failed.size())) : languages.statusText()));
  auto job = languages.job("vi");
  // Only an add job locks the button. The bar shows only while that job is running.
  bool adding = job && job->kind == VupaLanguageJobs::Kind::add;
  mtButton->setEnabled(!adding);
  mtProgress->setVisible(adding && job->running);
  if (adding) mtProgress->setValue(permille(job->fraction));
}

void VupaSettingsWindow::refreshTranslationRows() {
  bool on = VupaSettingsStore::trAuto();
  autoTr->setChecked(on);
  autoDelayRow->setVisible(on);
  // The permission row appears only with auto translation on and accessibility not yet granted.
  autoPermRow->setVisible(on && !services_.accessibility->trusted());
  double stored = VupaSettingsStore::trAutoDelay();
  for (std::size_t i = 0; i < autoDelay.size(); ++i) {
    autoDelay[i]->setEnabled(on);
    // The segments stay visible with auto translation off, but are disabled.
    autoDelay[i]->setChecked(kDelays[i] == stored);
  }
  // Every catalogue language except the user's own, which it would translate into itself.
  std::string my = VupaSettingsStore::mtMy();
  // The items are rebuilt on every refresh. If the stored code is not among them, the combo stays
  // on whichever item is current after the rebuild.
  std::string other = VupaSettingsStore::mtOther();
  mtOther->clear();
  mtOtherCodes.clear();
  for (const auto &language : VupaLanguages::catalogue()) {
    if (language.code == my) continue;
    mtOtherCodes.emplace_back(language.code);
    mtOther->addItem(q(std::string(language.name)));
    if (language.code == other) mtOther->setCurrentIndex(mtOther->count() - 1);
  }
}

void VupaSettingsWindow::refreshHotkeys() {
  for (Action action : VupaHotkeys::kActions) {
    hotkeyButton(action)->setKey(VupaHotkeys::hotkey(action));
    // Only the button whose action is being recorded shows the recording state.
    hotkeyButton(action)->setRecording(recordingKey == action);
  }
  for (auto &[action, caps] : tipCaps) {
    auto *layout = caps->layout();
    // The old caps are deleted with their layout items before the caps for the current shortcut
    // are added.
    while (QLayoutItem *item = layout->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    for (const auto &cap : VupaHotkeys::displayParts(VupaHotkeys::hotkey(action))) {
      layout->addWidget(new ZVChip(ZVChip::Kind::key, q(cap)));
    }
  }
}

void VupaSettingsWindow::refreshUpdate() {
  VupaUpdateState state = services_.updates->state();
  updateStatus->setText(q(texts::updateLine(state, services_.version, updateMessage)));
  bool newer = state.check == VupaUpdateState::Check::newer;
  newBoxView->setVisible(newer);
  // The labels are filled even when the box is hidden, so they are ready when a newer version
  // appears.
  newLabel->setText(q("Có bản mới " + state.newVersion));
  newNotes->setText(q(state.notes));
  // The bar shows only when a download message is set and a newer version is offered.
  updateProgress->setVisible(updateMessage.has_value() && newer);
  // A second check cannot be started while one is running.
  checkNowButton->setEnabled(state.check != VupaUpdateState::Check::checking);
}

}  // namespace zelvan::ui
