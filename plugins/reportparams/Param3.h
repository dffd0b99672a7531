#pragma once
// TfrmParam3: the period of patient counts and the mode they are counted
// by (sex, age category, social status, privileges, outcome, purpose of
// hospitalisation, population kind, payment kind); the changed states can
// be shown for the modes 1 to 4 and 7 only.
#include "FormBase.h"

#include <QDate>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QPushButton;

class TfrmParam3 : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmParam3(QWidget* owner = nullptr);

  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void SetRepModeId(int value) { RepModeId = value; }
  void SetIsViewChangeStat(bool value) { IsViewChangeStat = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }

  QDate DtBeg;
  QDate DtEnd;
  int RepModeId = 0;
  bool IsViewChangeStat = false;
  bool CloseAfterExecute = false;

  QDateEdit* dtTmPckDtBeg;
  QDateEdit* dtTmPckDtEnd;
  QButtonGroup* rdGrpRepMode;
  QCheckBox* chBxViewChangeStat;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  // The mode rule: the changed-states box unchecked, enabled for 1-4 and 7.
  void rdGrpRepModeClick();

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void btnOkClick();
};
