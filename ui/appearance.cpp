/*
 * Builds the application palette from the kit's light and dark colours and keeps it in step with
 * the desktop's colour scheme. The follower reads the settings portal's colour-scheme value once,
 * blocking, when it is constructed, and applies it. It then subscribes to the portal's
 * SettingChanged signal and applies the palette again on each change of that group and key. Both
 * paths decode the value through prefersDark, which unwraps nested variants until it reaches the
 * number; only 1 counts as dark.
 */
#include "ui/appearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

#include "ui/palette.h"

namespace zelvan::ui {
namespace {

const char kPortal[] = "org.freedesktop.portal.Desktop";
const char kPortalPath[] = "/org/freedesktop/portal/desktop";
const char kSettings[] = "org.freedesktop.portal.Settings";
const char kGroup[] = "org.freedesktop.appearance";
const char kKey[] = "color-scheme";

// Each kit colour carries a light and a dark variant; this picks the one for the requested
// appearance.
QColor pick(const ZVColor &color, bool dark) {
  return dark ? color.dark : color.light;
}

}  // namespace

QPalette kitPalette(bool dark) {
  QPalette palette;
  palette.setColor(QPalette::Window, pick(ZVPalette::window, dark));
  palette.setColor(QPalette::Base, pick(ZVPalette::card, dark));
  palette.setColor(QPalette::AlternateBase, pick(ZVPalette::control, dark));
  palette.setColor(QPalette::Button, pick(ZVPalette::control, dark));
  // The three text roles share one colour, so text reads the same on windows, fields and buttons.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, pick(ZVPalette::text, dark));
  }
  palette.setColor(QPalette::PlaceholderText, pick(ZVPalette::secondaryText, dark));
  palette.setColor(QPalette::Highlight, pick(ZVPalette::accent, dark));
  palette.setColor(QPalette::HighlightedText, pick(ZVPalette::onAccent, dark));
  palette.setColor(QPalette::Link, pick(ZVPalette::accent, dark));
  palette.setColor(QPalette::ToolTipBase, pick(ZVPalette::card, dark));
  palette.setColor(QPalette::ToolTipText, pick(ZVPalette::text, dark));
  palette.setColor(QPalette::BrightText, pick(ZVPalette::warning, dark));
  palette.setColor(QPalette::Mid, pick(ZVPalette::controlBorder, dark));
  // These calls must come after the calls above, which set every colour group at once and would
  // otherwise overwrite the disabled colours.
  palette.setColor(QPalette::Disabled, QPalette::Text, pick(ZVPalette::secondaryText, dark));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, pick(ZVPalette::secondaryText, dark));
  return palette;
}

void applyAppearance(bool dark) {
  QApplication::setPalette(kitPalette(dark));
}

ZVAppearanceFollower::ZVAppearanceFollower(QObject *parent) : QObject(parent) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  QDBusMessage read = QDBusMessage::createMethodCall(kPortal, kPortalPath, kSettings, "Read");
  read << QString(kGroup) << QString(kKey);
  // Blocks for at most one second. An invalid reply (no portal, a timeout, an unknown key) makes
  // the test below false, so the light palette is applied.
  QDBusReply<QDBusVariant> reply = bus.call(read, QDBus::Block, 1000);
  applyAppearance(reply.isValid() && prefersDark(reply.value().variant()));
  // The signal carries every group and key of the portal's settings; settingChanged filters them.
  bus.connect(kPortal, kPortalPath, kSettings, "SettingChanged", this,
              SLOT(settingChanged(QString, QString, QDBusVariant)));
}

void ZVAppearanceFollower::settingChanged(const QString &group, const QString &key,
                                          const QDBusVariant &value) {
  if (group == kGroup && key == kKey) applyAppearance(prefersDark(value.variant()));
}

bool ZVAppearanceFollower::prefersDark(const QVariant &value) {
  // Read answers the value wrapped in one more variant than SettingChanged.
  if (value.canConvert<QDBusVariant>()) return prefersDark(value.value<QDBusVariant>().variant());
  // A value that does not convert to a number becomes 0, so it reads as light, as does any number
  // other than 1.
  return value.toUInt() == 1;
}

}  // namespace zelvan::ui
