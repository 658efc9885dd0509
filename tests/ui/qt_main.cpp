// The tests' main: one QApplication for every test, in the kit's light appearance.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include "ui/appearance.h"

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never the user's session bus, where a running zelvan holds the user's learned words; the
  // tests that need a bus start their own and point the process at it.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zelvan-test-bus");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  zelvan::ui::applyAppearance(false);
  return RUN_ALL_TESTS();
}
