#pragma once
// TfrmUpdCntrctItmExec: one staff set written into several items of a
// contract, as executor (mode 0, "Подстановка набора специалистов
// исполнителей") or prescriber (mode 1, "... назначения"). The items come
// as the entries of TDtMdCntrct::FillCntrctItmNoSetLst (their TCntrctItmRec
// objects stay the caller's); OK writes the chosen set into the ticked items
// of the module's item editor.
#include "FormBase.h"

#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDtMdCntrct;
class TframeChLstBox;

class TfrmUpdCntrctItmExec : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmUpdCntrctItmExec(QWidget* owner = nullptr);
  ~TfrmUpdCntrctItmExec() override;

  // All before showing.
  void SetDtMdCntrct(TDtMdCntrct* dm) { FDm = dm; }
  void SetDoctSpcId(const QVariant& v) { FDoctSpcId = v; }
  void SetPodrId(const QVariant& v) { FPodrId = v; }
  void SetPodrText(const QString& v) { FPodrText = v; }
  void SetMode(int mode) { FMode = mode; }
  void SetItems(TStringList* items) { FItems = items; }
  const QVariant& SetId() const { return FSetId; }

  void btnSelClick();
  void btnClearClick();
  void btnOkClick();

  QLineEdit* edMdPrsSet;
  QToolButton* btnSel;
  QToolButton* btnClear;
  QLabel* lblPodr;
  TframeChLstBox* frameChLstBox;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // Empties the staff-set object, puts in the contract's main specialist and
  // the department filter, finds the set they make and loads the
  // candidates; false (the object's error shown) when they cannot be loaded.
  bool PrepareSet();
  void ShowSet();
  TDtMdCntrct* FDm = nullptr;
  QVariant FDoctSpcId, FPodrId, FSetId;
  QString FPodrText;
  int FMode = 0;
  TStringList* FItems = nullptr;
};
