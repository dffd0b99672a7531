#pragma once
// TfrmPersContr ("Контрацепция"): the modal list of a patient's contraception
// records with their methods, dates and doctors. Opened from a visit (the
// patient, the visit, changes allowed) it adds records begun at that visit,
// changes, deletes and cancels them at it; opened from the patient register
// (the patient, -1, changes not allowed) it only shows them: every change
// action is off and a double click opens nothing.
//
// Use: TFormBase::CreateObj<TfrmPersContr>(nullptr, dtMdObj), SetPrsCd,
// SetVisMdCd, SetEdtEnabled, ShowModal, then free it.
#include "FormBase.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TDBGridEh;
class TDBNavigatorExt;
class TDBTextExt;
class TDtMdPersContr;
class TStatusBar;

class TfrmPersContr : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersContr(QWidget* owner = nullptr);
  ~TfrmPersContr() override;

  void SetPrsCd(int value) { FPrsCd = value; }
  void SetVisMdCd(int value) { FVisMdCd = value; }
  void SetEdtEnabled(bool value) { FEdtEnabled = value; }
  int ShowModal();
  // The module (owned), made on first use.
  TDtMdPersContr* DtMdPersContr();

  void actDataSetInsertExecute();
  void actDataSetEditExecute();
  void actDataSetDeleteExecute();
  void actDataSetDtEndExecute();
  void actDataSetRefreshExecute();
  void UpdateActions();

  QLabel* lblPersDescr;
  TDBGridEh* dbgEhPersContr;
  TDBNavigatorExt* dbNav;
  TDBTextExt *dbTxtDoctBeg, *dbTxtDoctEnd;
  TStatusBar* stBar;
  QMenu* pmPersContr;
  QPushButton* btnClose;
  QAction *actClose, *actDataSetRefresh, *actDataSetInsert, *actDataSetEdit, *actDataSetDelete, *actDataSetDtEnd;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildControls();
  // The editor on the module's record; on OK the list reopens on it.
  void RunEditor();
  void Reopen(int prsCntrId);
  int CurrentId() const;

  TDtMdPersContr* FDm = nullptr;
  int FPrsCd = -1;
  int FVisMdCd = -1;
  bool FEdtEnabled = false;
  QString FErrMsg;
};
