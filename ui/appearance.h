// Light and dark appearance: the application palette built from the kit's colours, and the
// follower that applies the desktop's colour scheme at start and whenever it changes. Every kit
// control redraws on the palette change that follows.
#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QVariant>

namespace zelvan::ui {

QPalette kitPalette(bool dark);
// Makes the appearance the application's; the windows redraw.
void applyAppearance(bool dark);

// Follows the desktop's colour scheme through the freedesktop settings portal
// ("org.freedesktop.appearance" "color-scheme": 1 prefers dark), which GNOME, KDE and others
// provide; without a portal the light appearance stays.
class ZVAppearanceFollower : public QObject {
  Q_OBJECT
 public:
  explicit ZVAppearanceFollower(QObject *parent = nullptr);

 private Q_SLOTS:
  void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

 private:
  static bool prefersDark(const QVariant &value);
};

}  // namespace zelvan::ui
