/*
 * Shows a modal warning whose title and text are both the message, with the confirming button in
 * the destructive role and "Huỷ" as the default, so Enter cancels.
 */
#include "ui/confirm.h"

#include <QMessageBox>
#include <QPushButton>

namespace zelvan::ui {

bool confirmDestructive(QWidget *parent, const QString &message, const QString &informative,
                        const QString &confirmTitle) {
  QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::NoButton, parent);
  box.setInformativeText(informative);
  QPushButton *yes = box.addButton(confirmTitle, QMessageBox::DestructiveRole);
  QPushButton *no = box.addButton("Huỷ", QMessageBox::RejectRole);
  box.setDefaultButton(no);
  box.exec();
  // Escape or closing the box never yields the confirming button, so both count as refusal.
  return box.clickedButton() == yes;
}

}  // namespace zelvan::ui
