#pragma once
// TfrmPersInsWarr ("Гарантийное письмо"): the guarantee letters of one
// patient in a grid over TDtMdPersInsWarr; a letter is added and changed in
// TfrmPersInsWarrEdt and deleted through TPrsInsW.
#include "PersProp.h"

class TDBGridEh;
class TDtMdPersInsWarr;
class TPrsInsW;

class TfrmPersInsWarr : public TfrmPersProp {
  Q_OBJECT
public:
  explicit TfrmPersInsWarr(QWidget* owner);

  // Made on first use, on the window's database object.
  TDtMdPersInsWarr* DtMdPersInsWarr();
  void actInsertExecute();
  void actEditExecute();
  void actDeleteExecute();
  void actRefreshExecute();

  TDBGridEh* dbgEhPersInsWarr;

protected:
  void FormShow() override;
  void FormActivate() override;
  void FormClose(TCloseAction& action) override;

private:
  // Reopens the list on the letter (-1: the first row); a failure raises its text.
  void OpenList(int prsInsWId);
  // The editor on the letter; true on OK.
  bool EditLetter(TPrsInsW& letter);
  int CurrentId() const;
  void UpdateActions();

  TDtMdPersInsWarr* FDtMdPersInsWarr = nullptr;
};
