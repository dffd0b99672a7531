#pragma once
// TfrmParamLoadHsLst: the modal dialog "Загрузка списка домов" that asks for
// a range of house numbers of one address and the side of the street they
// lie on (0 odd, 1 even, 2 both). OK refuses an empty or non-numeric number
// and one outside 1..999.
#include "FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmParamLoadHsLst : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmParamLoadHsLst(QWidget* owner = nullptr);

  void SetAddrText(const QString& text);

  int FirstNmb = 1;
  int LastNmb = 999;
  int Side = 0;

  QLabel* lblAddr;
  QLineEdit* edFirst;
  QLineEdit* edLast;
  QRadioButton* rbSide[3];  // "Нечетная", "Четная", "Обе"
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  void OkClick();
};
