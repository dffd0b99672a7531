#pragma once
// TfrmRequestItmSel "Выбор условий труда по данным заявки": one item of the
// request a case belongs to (a profession with its harmful-factor and
// work-kind sets), opened on the item of the case's current values; OK
// hands its profession and both sets to the case editor.
#include <QVariant>

#include "FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDBGridEh;
class TDataSource;
class TDtMdObj;
class TDtMdRequestItm;

class TfrmRequestItmSel : public TFormBase {
  Q_OBJECT
public:
  // Its own request-item data on the shared TDtMdObj.
  TfrmRequestItmSel(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRequestItmSel() override;

  void SetRqstId(int v) { FRqstId = v; }
  void SetPrfsCd(const QVariant& v) { FPrfsCd = v; }
  void SetFctHrmSetId(const QVariant& v) { FFctHrmSetId = v; }
  void SetWrkKndSetId(const QVariant& v) { FWrkKndSetId = v; }
  const QVariant& PrfsCd() const { return FPrfsCd; }
  const QVariant& FctHrmSetId() const { return FFctHrmSetId; }
  const QVariant& WrkKndSetId() const { return FWrkKndSetId; }
  TDtMdRequestItm* DtMd() const { return FDm; }

  void FormShow();
  void Find(bool fromFirst);
  void btnOkClick();

  QLabel* lblPrsDescr;
  QLabel* lblRqstDescr;
  QLabel* lblCntrctDescr;
  QLineEdit* edFind;
  QToolButton* btnFind;
  QToolButton* btnFindNext;
  TDBGridEh* dbgEhRqstItm;
  TDBGridEh* dbgEhFactHrm;
  TDBGridEh* dbgEhWorkKnd;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void UpdateFind();
  TDtMdRequestItm* FDm;
  TDataSource* FSrcFactHrm;
  TDataSource* FSrcWorkKnd;
  int FRqstId = -1;
  QVariant FPrfsCd;
  QVariant FFctHrmSetId;
  QVariant FWrkKndSetId;
};
