#pragma once
// The medical speciality of a template ("Специальность шаблона"): the link
// row (template, speciality) edited by its V021 code in a dialog and
// committed by "Ок", and its delete.
#include <QObject>

#include "FormBase.h"
#include "PrmVar.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TIBQuery;
class TIBUpdateSQL;
struct TEPMCPrm;

class TDtMdEPMRTpMdSpcEdt : public QObject {
public:
  TDtMdEPMRTpMdSpcEdt(QObject* owner, TDtMdObj* dtMdObj);
  // The link (tpId, mdSpcId); -1 appends a new one of the template. Errors shown; false.
  bool Open(int tpId, int mdSpcId);
  // Writes and commits the link. Messages shown; false.
  bool Save();
  // Deletes the link in one committed transaction; errors go to the application's handler.
  bool Delete(int tpId, int mdSpcId);

  TDtMdObj* DtMdObj;
  TPrmVar Prm;  // the last speciality validation
  TIBQuery* IBqryEPMRTpMdSpcEdt;
  TIBUpdateSQL* IBupdEPMRTpMdSpcEdt;

private:
  int FTpId = -1;
};

class TfrmEPMRTpMdSpcEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmEPMRTpMdSpcEdt(QWidget* owner = nullptr);
  void SetData(TDtMdEPMRTpMdSpcEdt* dm, TEPMCPrm* prm);
  // The specialities lookup; the chosen code goes into the row.
  void LookupClick();
  void OkClick();

  QLineEdit* edCd;
  QToolButton* btnLookup;
  QLabel* lblName;
  QLabel* lblState;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowRow();
  TDtMdEPMRTpMdSpcEdt* FDm = nullptr;
  TEPMCPrm* FPrm = nullptr;
};

// The dialog for the block's link (EPMRTpMdSpcId, -1: new, of the template
// EPMRTpId); on OK the chosen speciality comes back in EPMRTpMdSpcId. A
// failed open sets EPMRTpPrmId to -1 and gives 0 without the dialog.
int ExecEPMRTpMdSpcEdt(TEPMCPrm* prm, TDtMdObj* dtMdObj);
// Deletes the link (EPMRTpMdSpcId, EPMRTpId).
bool DeleteEPMRTpMdSpc(TEPMCPrm* prm, TDtMdObj* dtMdObj);
