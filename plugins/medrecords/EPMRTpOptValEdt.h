#pragma once
// The option variant of a template ("Вариант применения показателя"): its
// one row edited in a dialog and committed by "Ок", and its delete.
#include <QObject>

#include "FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;
struct TEPMCPrm;

class TDtMdEPMRTpOptValEdt : public QObject {
public:
  TDtMdEPMRTpOptValEdt(QObject* owner, TDtMdObj* dtMdObj);
  // The row of the key; -1 appends a new one of the template. Errors shown; false.
  bool Open(int ovId, int tpId);
  // A new row takes its key; the row is written and committed. Messages shown; false.
  bool Save();
  // Deletes the variant in one committed transaction; errors go to the application's handler.
  bool Delete(int ovId);

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TIBQuery* IBqryEPMRTpOptValEdt;
  TIBUpdateSQL* IBupdEPMRTpOptValEdt;

private:
  int FTpId = -1;
};

class TfrmEPMRTpOptValEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmEPMRTpOptValEdt(QWidget* owner = nullptr);
  void SetData(TDtMdEPMRTpOptValEdt* dm, TEPMCPrm* prm);
  void OkClick();

  QLineEdit* edName;
  QLabel* lblState;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TDtMdEPMRTpOptValEdt* FDm = nullptr;
  TEPMCPrm* FPrm = nullptr;
};

// The dialog for the block's variant (EPMRTpOptValId, -1: new, of the
// template EPMRTpId); on OK the key comes back in EPMRTpOptValId. A failed
// open sets EPMRTpPrmId to -1 and gives 0 without the dialog.
int ExecEPMRTpOptValEdt(TEPMCPrm* prm, TDtMdObj* dtMdObj);
// Deletes the variant EPMRTpOptValId.
bool DeleteEPMRTpOptVal(TEPMCPrm* prm, TDtMdObj* dtMdObj);
