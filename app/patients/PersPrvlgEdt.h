#pragma once
// TfrmPersPrvlgEdt: the editor of one privilege of the patient: the
// privilege code (a lookup, its name beside it), the document (a list),
// series and number, the period, the dispensary period in years and the
// closing of the previous privilege.
#include "PersRecEdt.h"
#include "PrsPageCtl.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TDtMdQry;

class TfrmPersPrvlgEdt : public TfrmPersRecEdt {
  Q_OBJECT
public:
  explicit TfrmPersPrvlgEdt(QWidget* owner);
  ~TfrmPersPrvlgEdt() override;

  void LookupClick();

  QLineEdit* dbEdPrvlgCd;
  QToolButton* btnPrvlgCd;
  QLineEdit* dbEdPrvlgName;
  QComboBox* cmbBxDcm;
  QLineEdit* dbEdSer;
  QLineEdit* dbEdNmb;
  QLineEdit* dbEdDtBeg;
  QLineEdit* dbEdDtEnd;
  QComboBox* dbCmbBxDdPeriod;
  QAction* actLookup;

protected:
  TDataSet* Query() const override;
  void ShowRecord() override;
  void StoreChoices() override;

private:
  TLookupHandler FLookup;
  TDtMdQry* FQry = nullptr;
};
