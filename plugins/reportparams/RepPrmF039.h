#pragma once
// TfrmRepPrmF039 ("Форма №039/у-02 по врачу"): the period (at most 31 days
// unless the opener lifts the limit), the doctor, the speciality ("Все"
// for any) and the kind of the form ("Стандарт" 0, "ZUV" 1). Choosing a
// doctor selects his speciality.
#include "FormBase.h"

#include <QDate>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TAppProcObj;
class TDropDownComboBox;
class TframeDtBegDtEnd;

class TfrmRepPrmF039 : public TFormBase {
  Q_OBJECT
public:
  TfrmRepPrmF039(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRepPrmF039() override;

  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void SetDoctId(int value) { DoctId = value; }
  void SetMdSpcId(int value) { MdSpcId = value; }
  void SetFormRepTpId(int value) { FormRepTpId = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }
  void SetIsNo31DayLimit(bool value) { IsNo31DayLimit = value; }

  QDate DtBeg;
  QDate DtEnd;
  int DoctId = -1;
  int MdSpcId = -1;
  int FormRepTpId = 0;
  bool CloseAfterExecute = false;
  bool IsNo31DayLimit = false;

  TframeDtBegDtEnd* frameDtBegDtEnd;
  TDropDownComboBox* cmbBxDoct;
  TDropDownComboBox* cmbBxMedSpcCd;
  TDropDownComboBox* cmbBxFormRepTp;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

  // The doctor rule: the speciality of the chosen doctor is selected.
  void cmbBxDoctChange();

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;  // FormHide
  void btnOkClick();

private:
  void FreeItems();
  std::unique_ptr<TAppProcObj> FAppProcObj;
};
