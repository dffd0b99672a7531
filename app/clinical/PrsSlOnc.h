#pragma once
// TfrmPrsSlOnc ("Случай ЗНО"): the oncology cases of one patient, opened
// from a visit service, a completed treatment case or a treatment course
// (the window's binding): the cases of that owner in bold, deleting a whole
// case. One window for the program (ShowPrsSlOncForm of PersForms.h), freed
// on close.
#include "FormBase.h"
#include "PersForms.h"

#include <QVariant>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class TDBGridEh;
class TDtMdPrsSlOnc;
class TStatusBar;

class TfrmPrsSlOnc : public TFormBase, public IPrsSlOncForm {
  Q_OBJECT
public:
  explicit TfrmPrsSlOnc(QWidget* owner);
  ~TfrmPrsSlOnc() override;

  void SetPrsCd(int prsCd) override { FPrsCd = prsCd; }
  void SetVisUslId(int id) override;
  void SetPrsSlId(int id) override;
  void SetPrsCsId(int id) override;
  void FormShow() override;

  int PrsCd() const { return FPrsCd; }
  QVariant VisUslId() const { return FVisUslId; }
  QVariant PrsSlId() const { return FPrsSlId; }
  QVariant PrsCsId() const { return FPrsCsId; }
  TDtMdPrsSlOnc* DtMd() const { return Dm; }

  // The actions' work (also for the tests).
  void InsExecute();
  void EdtExecute();
  void DelExecute();
  void RefreshExecute();
  void UpdateActions();
  // Edits the case (-1 adds one) in the modal case editor; true after "Ok".
  bool RunCaseEditor(int prsSlOncId);
  // Called with the case editor before it is shown (for the tests).
  std::function<void(class TfrmPrsSlOncEdt*)> OnCaseEditor;
  // Whether the row's binding (kind 0) or removal mark (kind 1) is the window's binding.
  bool RowIsOwn(int row, int kind) const;

  QLabel* lblPrsDescr;
  QGroupBox* grBxPrsSlOnc;
  TDBGridEh* dbgPrsSlOnc;
  TStatusBar* StatusBar;
  QAction *actPrsSlOncIns, *actPrsSlOncEdt, *actPrsSlOncDel, *actPrsSlOncRefresh;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  TDtMdPrsSlOnc* Dm = nullptr;
  int FPrsCd = -1;
  QVariant FVisUslId, FPrsSlId, FPrsCsId;
  bool FShown = false;
};
