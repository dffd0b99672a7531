#pragma once
// TfrmCntrctItmEdt "Элемент состава договора": one item of a contract in the
// item editor of a TDtMdCntrct (opened by the caller on that item, in insert
// or edit). "Справочник" looks up the service (tag 1), the executing staff
// set (tag 2) or the prescribing one (tag 3) of the focused field; OK checks
// the item and writes it; closing otherwise drops the item's changes.
#include "RecordEdt.h"

class QDateEdit;
class QLineEdit;
class QToolButton;
class TDtMdCntrct;

class TfrmCntrctItmEdt : public TfrmRecordEdt {
  Q_OBJECT
public:
  explicit TfrmCntrctItmEdt(QWidget* owner = nullptr);
  ~TfrmCntrctItmEdt() override;

  // The module whose item editor is shown (not owned); before showing.
  void SetDtMdCntrct(TDtMdCntrct* dm);

  QDateEdit* edAnnxDt;
  QLineEdit* edAnnxNmb;
  QLineEdit* edUslCd;
  QToolButton* btnUslCd;
  QLineEdit* edUslName;
  QLineEdit* edPrice;
  QLineEdit* edQtty;
  QLineEdit* edMdPrsSet;
  QToolButton* btnMdPrsSet;
  QToolButton* btnMdPrsSetClear;
  QLineEdit* edMdPrsSetDir;
  QToolButton* btnMdPrsSetDir;
  QToolButton* btnMdPrsSetDirClear;
  QLineEdit* edUslCdInsCmp;

protected:
  void LookupExecute() override;
  void FieldClearExecute() override;
  void OkExecute() override;
  void hideEvent(QHideEvent* event) override;

private:
  void LookupByTag(int tag);
  void PickSet(bool executor);
  void ClearSet(bool executor);
  void ShowSetHints();
  TDtMdCntrct* FDm = nullptr;
};
