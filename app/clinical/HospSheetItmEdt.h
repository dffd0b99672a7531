#pragma once
// TfrmHospSheetItmEdt ("Освобождение от работы"): the modal editor of one
// release period of the certificate being edited (the period row of
// TDtMdHospSheet), with the lookups by tag 1 to 6.
#include "FormBase.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class TDataSource;
class TDtMdHospSheet;

class TfrmHospSheetItmEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmHospSheetItmEdt(QWidget* owner);
  ~TfrmHospSheetItmEdt() override;

  void SetDtMdHospSheet(TDtMdHospSheet* dm) { Dm = dm; }
  void OkClick();
  void LookupClick(int tag);

  QDateEdit* dtBeg;
  QDateEdit* dtEnd;
  QLabel* txtDayCnt;
  QLineEdit* edDs;
  QLabel* txtDs;
  QLineEdit* edDoct;
  QLabel* txtDoct;
  QLineEdit* edMdSpc;
  QLabel* txtMdSpc;
  QLineEdit* txtLpu;
  QLineEdit* edPodr;
  QLabel* txtPodr;
  QLineEdit* edDoctVk;
  QLabel* txtDoctVk;

public:
  void reject() override;  // Отмена

protected:
  void showEvent(QShowEvent* event) override;

private:
  void RefreshTexts();
  TDtMdHospSheet* Dm = nullptr;
  TDataSource* FSrc = nullptr;
};
