#pragma once
// TfrmRepPrmVisMedDir ("Направление на обследование"): the kinds of
// examination referral of a visit, from the fixed list of 22 kinds; the
// chosen codes come back as comma text ("101, 105").
#include "FormBase.h"

#include "StrList.h"

class QCheckBox;
class QPushButton;
class TframeChLstBox;

// The object of a referral item: its code.
class TVisMedDir : public TObject {
public:
  explicit TVisMedDir(int code) : Code(code) {}
  int Code;
};

class TfrmRepPrmVisMedDir : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRepPrmVisMedDir(QWidget* owner = nullptr);
  ~TfrmRepPrmVisMedDir() override;

  void SetMedDirIdSet(const QString& value) { MedDirIdSet = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }

  QString MedDirIdSet;
  bool CloseAfterExecute = false;

  TframeChLstBox* frameChLstBoxMedDir;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton* btnExecute;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;  // FormHide
  void btnExecuteClick();

private:
  void FreeItems();
};
