#pragma once
// TfrmGrpZdPtnAdd ("Добавление новой записи в шаблон"): asks for the health
// group of an examination state that the health-group pattern table lacks.
// The caller sets the eight state names (the one of the two development
// states that does not apply left empty), shows it modally and, after OK,
// reads GrpZdId, a number 1 to 5; a text that is not one is refused with its
// message and the dialog stays open.
#include "FormBase.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmGrpZdPtnAdd : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmGrpZdPtnAdd(QWidget* owner = nullptr);

  QString AnmnzName, RzstnName, SmtchName, GrmnchName, CrcHdName, NPRName, NPR46Name, FStName;
  int GrpZdId = 0;

  void btnOkClick();

  QLabel *lblAnmnzName, *lblRzstnName, *lblSmtchName, *lblGrmnchName, *lblCrcHdName, *lblNPRName, *lblNPR46Name,
      *lblFStName;
  QLineEdit* edGrpZdId;
  QPushButton *btnOk, *btnCancel;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow: the names into their labels
};
