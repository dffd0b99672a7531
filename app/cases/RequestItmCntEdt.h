#pragma once
// TfrmRequestItmCntEdt "Количество": the head counts of one request item in
// the count table of a TDtMdRequestItm. OK posts a pending row (a refused row
// keeps the window open); Cancel puts the table back as it was at opening.
#include "FormBase.h"

class QPushButton;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSource;
class TDtMdRequestItm;

class TfrmRequestItmCntEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRequestItmCntEdt(QWidget* owner = nullptr);
  ~TfrmRequestItmCntEdt() override;

  // The module whose count table is edited (not owned); before ShowModal.
  void SetDtMdRequestItm(TDtMdRequestItm* dm);
  void OkClick();
  void CancelClick();

  TDBNavigatorExt* dbNav;
  TDBGridEh* dbgEhCnt;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void NavClick(int button);
  void UpdateOk();
  TDtMdRequestItm* FDm = nullptr;
  TDataSource* FSrc;
};
