/*
 * Shows one row per catalogue language except "en", each with a badge, the name, a hint line and a
 * switch. Row state combines two sources: jobs_, which holds queued or running add/remove jobs,
 * their messages and the free disk space, and files_, which holds installed languages, the
 * manifest and sizes. A switch click goes through toggle, which either queues a job, records a
 * space refusal or asks for confirmation before removal. Every path ends in changed(), which
 * rewrites all rows. mtChanged notifications also call changed(), forwarded to the main thread
 * because they may be posted from any thread.
 */
#include "ui/langs_window.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/app_id.h"
#include "translate/languages.h"
#include "ui/confirm.h"
#include "ui/kit_buttons.h"
#include "ui/layout_kit.h"
#include "ui/main_thread.h"
#include "ui/texts.h"

namespace zelvan::ui {
namespace {

QString q(const std::string &text) {
  return QString::fromStdString(text);
}

}  // namespace

VupaLangsWindow::VupaLangsWindow(std::shared_ptr<VupaLanguageJobs> jobs, VupaMTFiles *files,
                                 QWidget *parent)
    : ZVKeptWindow(parent), jobs_(std::move(jobs)), files_(files ? *files : VupaMTFiles::shared()) {
  // This is the default confirmation; the public member lets it be replaced before any switch is
  // used.
  confirmRemove = [this](const std::string &name, std::int64_t sizeMB) {
    return confirmDestructive(this, "Gỡ " + q(name) + "?",
                              QString("Lấy lại khoảng %1 MB trên ổ đĩa. Muốn dùng lại thì bật "
                                      "lên, zelvan tải lại.")
                                  .arg(sizeMB),
                              "Gỡ");
  };
  setWindowTitle("zelvan – Ngôn ngữ dịch");
  resize(520, 700);
  auto *doc = new ZVFlipDoc;
  auto *layout = new QVBoxLayout(doc);
  layout->setContentsMargins(ZVMetrics::margin, ZVMetrics::margin, ZVMetrics::margin,
                             ZVMetrics::margin);
  layout->setSpacing(ZVMetrics::gap);
  layout->addWidget(makeLabel("Ngôn ngữ dịch", 17, QFont::Black));
  sub = makeWrappingLabel("", 10, Tone::secondary);
  sub->setObjectName("sub");
  layout->addWidget(sub);
  Card card = makeCard();
  for (const auto &language : VupaLanguages::catalogue()) {
    // Only the rows built here are in rows_ and refreshed by changed().
    if (language.code != "en") card.rows->addWidget(buildRow(std::string(language.code)));
  }
  layout->addWidget(card.view);
  doneButton = new ZVButton("Xong", true);
  doneButton->setObjectName("doneButton");
  connect(doneButton, &QAbstractButton::clicked, this, [this] { hide(); });
  layout->addWidget(doneButton, 0, Qt::AlignRight);
  scrolledDocument(this, doc);
  // The token is kept in observer_ for the window's lifetime.
  observer_ = NotificationCenter::defaultCenter().observe(
      Notification::mtChanged, [this] { onMainThread(this, [this] { changed(); }); });
  // The rows are built with empty hints and unchecked switches, and this first call fills them in.
  changed();
}

QWidget *VupaLangsWindow::buildRow(const std::string &code) {
  std::string script = VupaLanguages::scriptOf(code);
  QString upper = q(code).toUpper();
  auto *chip = new ZVChip(ZVChip::Kind::badge, upper, texts::chipColour(code, script));
  Row row{code, new ZVSwitch, makeWrappingLabel("", 9, Tone::secondary)};
  row.sw->setObjectName(q(code));
  row.sw->setAccessibleName(q(VupaLanguages::nameOf(code)));
  row.hint->setObjectName(q(code + ".hint"));
  // The code is captured by value, so each switch keeps its own language after buildRow returns.
  connect(row.sw, &QAbstractButton::clicked, this, [this, code](bool on) { toggle(code, on); });
  auto *widget = new QWidget;
  auto *line = new QHBoxLayout(widget);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(ZVMetrics::gap);
  line->addWidget(chipSlot(chip));
  auto *texts = new QVBoxLayout;
  texts->setSpacing(1);
  texts->addWidget(makeLabel(q(VupaLanguages::nameOf(code)), 12));
  texts->addWidget(row.hint);
  line->addLayout(texts, 1);
  line->addWidget(row.sw, 0, Qt::AlignVCenter);
  rows_.emplace(code, row);
  return widget;
}

void VupaLangsWindow::open() {
  changed();
  bringToFront();
}

void VupaLangsWindow::changed() {
  // The free space is re-read on every refresh, so a refusal or a hint can change after another
  // download.
  sub->setText(q(texts::freeSpaceText(jobs_->freeBytes())));
  for (auto &[code, row] : rows_) refreshRow(row);
}

void VupaLangsWindow::refreshRow(Row &row) {
  // A pending job takes precedence: the switch shows the job's direction (on for an add) and is
  // locked until the job ends.
  if (auto job = jobs_->job(row.code)) {
    row.sw->setChecked(job->kind == VupaLanguageJobs::Kind::add);
    row.sw->setEnabled(false);
    row.hint->setText(q(texts::jobHint(*job)));
    return;
  }
  row.sw->setChecked(files_.isLanguageInstalled(row.code));
  // A switch can be used only if the manifest has the pair from English, for example "en-fr" for
  // the code "fr".
  row.sw->setEnabled(files_.manifest().count("en-" + row.code) > 0);
  auto refusal = refusals_.find(row.code);
  auto message = jobs_->message(row.code);
  // Hint precedence is a refusal made here, then the jobs' message, then the size hint for the
  // current state.
  if (refusal != refusals_.end()) {
    row.hint->setText(q(refusal->second));
  } else if (message) {
    row.hint->setText(q(*message));
  } else {
    row.hint->setText(q(texts::sizeHint(row.sw->isChecked(), files_.languageSizeMB(row.code))));
  }
}

void VupaLangsWindow::toggle(const std::string &code, bool on) {
  // Any earlier refusal is dropped first, so it stays visible only until the next click on that
  // row.
  refusals_.erase(code);
  std::int64_t sizeMB = files_.languageSizeMB(code);
  if (on) {
    // When a refusal is returned, nothing is queued and the message becomes the row's hint.
    if (auto refusal = texts::spaceRefusal(sizeMB, jobs_->freeBytes())) {
      refusals_[code] = *refusal;
    } else {
      jobs_->add(code);
    }
  } else if (confirmRemove(VupaLanguages::nameOf(code), sizeMB)) {
    jobs_->remove(code);
  }
  // The click has already flipped the switch; this refresh sets it back to the real state when
  // nothing was queued or a refusal was stored.
  changed();
}

}  // namespace zelvan::ui
