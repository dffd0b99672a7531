/*
 * Takes the row made by OkCancelHelpButtons, finds the button with the accept role, relabels it
 * and hands it back through okButton; Help gets an empty action.
 */
#include "EdtButtons.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "DTools2Win.h"

QDialogButtonBox* EdtButtons(QDialog* dialog, std::function<void()> onOk, QPushButton*& okButton) {
  QDialogButtonBox* buttons = OkCancelHelpButtons(dialog, std::move(onOk), [] {});
  okButton = nullptr;
  for (QAbstractButton* b : buttons->buttons())
    if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) okButton = qobject_cast<QPushButton*>(b);
  okButton->setText(QStringLiteral("Ок"));
  return buttons;
}
