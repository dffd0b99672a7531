#pragma once
// TfrmPrmRep201: "Параметры отчета", the one parameter dialog of the
// thirteen district reports. It owns the district report data module and
// starts its read transaction. Every parameter control starts disabled; the
// caller enables those of its report, sets the fields, shows the dialog and
// after OK reads the fields.
#include "FormBase.h"

#include <QDate>
#include <QVariant>
#include <cstdint>
#include <memory>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TAppProcObj;
class TDBGridEh;
class TDtMdObj;
class TDtMdQry;
class TDtMdRep201;

class TfrmPrmRep201 : public TFormBase {
  Q_OBJECT
public:
  TfrmPrmRep201(QWidget* owner, TDtMdObj* dtMdObj);
  // Commits the module's read transaction when it is still active.
  ~TfrmPrmRep201() override;

  void SetDt(const QDate& dt) { Dt = dt; }
  void SetSortTp(int sortTp) { SortTp = sortTp; }
  TDtMdRep201* DtMdRep201() const { return FDtMdRep201; }

  // Controls.
  QLabel* lblUchHead;
  QComboBox* cmbBxUchCd;
  QLabel* lblYearBith;
  QLineEdit* edYrBith;
  QLabel* lblUchAddrHead;
  QLineEdit* edAddrDescr;
  QPushButton* btnAddr;
  TDBGridEh* dbgUchAddr;
  TDBGridEh* dbgUchAddrHs;
  QLabel* lblJobHead;
  QLineEdit* edJobCdJoin;
  QLabel* lblJobNameJoin;
  QPushButton* btnJobLookup;
  QLabel* lblGrpZdHead;
  QLineEdit* edGrpZdIdSet;
  QPushButton* btnEditGrpZdCdLst;
  QLabel* lblDtHead;
  QDateEdit* dtTmPckDt;
  QLabel* lblDtBegHead;
  QDateEdit* dtTmPckDtBeg;
  QLabel* lblDtEndHead;
  QDateEdit* dtTmPckDtEnd;
  QGroupBox* rdGrpSortTp;
  QButtonGroup* rdGrpSortTpItems;
  QLabel* lblPodrHead;
  QComboBox* cmbBxPodr;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  // Fields.
  std::int16_t UchCd = -1;
  std::int16_t YearBith = -1;
  QVariant AddrId;
  QVariant StrtId;
  QString HsKeyLst;
  QString AddrDescr;
  int JobId = -1;
  QString GrpZdIdSet;
  QDate Dt, DtBeg, DtEnd;
  int SortTp = 0;
  int PodrId = -1;

  void FormShow();
  void cmbBxUchCdChange();
  void btnAddrClick();
  void btnJobLookupClick();
  void edJobCdJoinExit();
  void btnEditGrpZdCdLstClick();
  void btnOkClick();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The address text of AddrId without street, house and flat.
  void ShowAddrDescr();

  std::unique_ptr<TDtMdQry> FDtMdQry;
  TDtMdRep201* FDtMdRep201;
  std::unique_ptr<TAppProcObj> FAppProcObj;
};
