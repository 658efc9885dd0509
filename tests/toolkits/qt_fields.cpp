// A Qt 5 or Qt 6 window (the same source built against each) with a one-line field and a text
// area, typed into through Qt's IBus input context plugin by the toolkit tests. It reports on
// standard output, one line each: where its fields are on the screen once it shows ("field NAME
// X Y WIDTH HEIGHT"), and the text of a field whenever it changes ("text NAME TEXT", with
// backslash and line feed escaped). SIGUSR1 empties the one-line field, as a web page empties a
// field it has sent.
#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <csignal>

#include "report.h"

namespace {

volatile std::sig_atomic_t emptyRequested = 0;

void reportPlace(const char *name, const QWidget &field) {
  QPoint origin = field.mapToGlobal(QPoint(0, 0));
  zelvan::toolkit::reportField(name, origin.x(), origin.y(), field.width(), field.height());
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(argc > 1 ? argv[1] : "qt-fields");
  auto *layout = new QVBoxLayout(&window);
  auto *line = new QLineEdit;
  auto *area = new QTextEdit;
  area->setAcceptRichText(false);
  layout->addWidget(line);
  layout->addWidget(area);
  QObject::connect(line, &QLineEdit::textChanged, [](const QString &text) {
    zelvan::toolkit::reportText("line", text.toStdString());
  });
  QObject::connect(area, &QTextEdit::textChanged, [area] {
    zelvan::toolkit::reportText("area", area->toPlainText().toStdString());
  });
  window.resize(480, 240);
  window.move(0, 0);
  std::signal(SIGUSR1, [](int) { emptyRequested = 1; });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [line] {
    if (!emptyRequested) return;
    emptyRequested = 0;
    line->clear();
  });
  poll.start(20);
  window.show();
  // The window manager-less X server maps the window at once; its place is final after the
  // first round of events.
  QTimer::singleShot(200, [&] {
    reportPlace("line", *line);
    reportPlace("area", *area);
    zelvan::toolkit::reportReady();
  });
  return app.exec();
}
