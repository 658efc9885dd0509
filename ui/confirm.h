// The confirmation alert of a destructive action: its message, an explanation, the confirming
// button first and "Huỷ".
#pragma once

#include <QString>
#include <QWidget>

namespace zelvan::ui {

// True when the user chose the confirming button.
bool confirmDestructive(QWidget *parent, const QString &message, const QString &informative,
                        const QString &confirmTitle);

}  // namespace zelvan::ui
