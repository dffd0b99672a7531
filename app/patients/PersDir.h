#pragma once
// TfrmPersDir ("Направления пациента (входящие и исходящие)"): the
// referrals of one patient in a grid over TDtMdPersDir; a referral is
// added and changed in TfrmPersDirEdt and deleted through TDtMdPrsDirEdt;
// "Баланс" sets a referral's amount against the services rendered under it.
#include "PersProp.h"

class QDate;
class QLabel;
class TDBGridEh;
class TDtMdPersDir;

class TfrmPersDir : public TfrmPersProp {
  Q_OBJECT
public:
  explicit TfrmPersDir(QWidget* owner);

  TDtMdPersDir* DtMdPersDir();
  // Reopens the list of the patient.
  void OpenList();
  void actInsertExecute();
  void actEditExecute();
  void actDeleteExecute();
  // The referral's amount, the services rendered under it and the rest, in
  // an information box; enabled while the current referral has an amount.
  void actPersDirBalanceExecute();
  // The three lines of the balance box ("0.00" amounts, dates of today).
  static QString BalanceText(double prsDirSm, double uslSm, const QDate& today);

  QAction* actPersDirBalance;

  TDBGridEh* dbgEhPersDir;
  QLabel* dbTxtMdPrsSetDescr;
  QLabel* dbTxtPrsDirDescr;

protected:
  // Each activation of the non-modal window reopens the list.
  bool event(QEvent* e) override;
  void FormShow() override;
  void FormActivate() override;
  void FormClose(TCloseAction& action) override;

private:
  void UpdateActions();
  void ShowRowTexts();
  // The referral dialog on the referral (-1 a new one of the patient); on
  // OK the list comes back on it.
  void RunEditor(int prsCd, int prsDirCd);

  TDtMdPersDir* FDtMdPersDir = nullptr;
};
