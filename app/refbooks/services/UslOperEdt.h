#pragma once
// TfrmUslOperEdt: the modal editor of one operation a service may include
// (a TUslOper of the caller, in insert state with the service key or in
// edit state with its key). The code is normalised and looked up on the
// dialog's date when the edit is left and again on "Ok"; "Ok" saves the
// link in its own write transaction and closes.
#include <QDate>

#include "FormBase.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TUslOper;

class TfrmUslOperEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmUslOperEdt(QWidget* owner = nullptr);

  void SetUslOper(TUslOper* uslOper) { FUslOper = uslOper; }
  void SetOnDate(const QDate& date) { FOnDate = date; }

  // The typed code normalised and looked up; false (focus back, error shown) when not found.
  bool CheckOperCd();
  void LookupClick();
  void OkClick();

  QLineEdit* edOperCd;
  QToolButton* spBtnOperCd;
  QLabel* lblOperName;
  QDateEdit *dtPckrDtBeg, *dtPckrDtEnd;
  QCheckBox* chBxDtEnd;
  QPushButton *btnOk, *btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowEnd(bool on);
  TUslOper* FUslOper = nullptr;
  QDate FOnDate = QDate::currentDate();
  QString FShownCd, FShownName;
  bool FShown = false;
  QDate FEndDate;  // the end date while the picker shows a blank
};
