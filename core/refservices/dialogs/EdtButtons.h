#pragma once
// The button row of the small reference editors: "Ок" (default), "Отмена"
// and "Помощь" (which has no action there).
#include <functional>

class QDialog;
class QDialogButtonBox;
class QPushButton;

QDialogButtonBox* EdtButtons(QDialog* dialog, std::function<void()> onOk, QPushButton*& okButton);
