#pragma once
// TfrmPersDir ("Направления пациента (входящие и исходящие)"): the
// referrals of one patient in a grid over TDtMdPersDir; a referral is
// changed in TfrmPersDirEdt and deleted through TDtMdPrsDirEdt.
#include "PersProp.h"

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
  void actEditExecute();
  void actDeleteExecute();

  TDBGridEh* dbgEhPersDir;
  QLabel* dbTxtMdPrsSetDescr;
  QLabel* dbTxtPrsDirDescr;

protected:
  void FormShow() override;
  void FormActivate() override;
  void FormClose(TCloseAction& action) override;

private:
  void UpdateActions();
  void ShowRowTexts();

  TDtMdPersDir* FDtMdPersDir = nullptr;
};
