#pragma once
// TfrmPersSluchPrmClose "Закрытие законченного случая": the visit services
// of the case opened in a TDtMdPersSluchEdt, the health group and the visit
// goal of the closing. OK runs the closing rules of the module on the
// current visit service with the window's own rules (the health group
// looked up, the goal 1.3 needs a dispensary state, the UET bounds
// reported) and closes the window when the case is to be closed.
#include <QVariant>

#include "FormBase.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDBGridEh;
class TDataSource;
class TDtMdPersSluchEdt;
class TStringList;

class TfrmPersSluchPrmClose : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersSluchPrmClose(QWidget* owner = nullptr);
  ~TfrmPersSluchPrmClose() override;

  // The module whose case is closed (not owned); before ShowModal.
  void SetDtMd(TDtMdPersSluchEdt* dtMd) { FDtMd = dtMd; }
  const QString& LastError() const { return FLastError; }

  // The code typed into the health-group edit becomes the case's health
  // group (Null when empty); an unknown code is shown and the focus goes
  // back to the edit. False after the refusal.
  bool ValidateGrpZd();
  void LookupGrpZd();
  void OkClick();

  QGroupBox* grBxVisUsl;
  TDBGridEh* dbgEhPersVisSluch;
  QLabel* lblMdPrsSet;
  QLabel* lblRsltObr;
  QLabel* lblQtty;
  QLabel* lblUetQtty;
  QLineEdit* edGrpZdCd;
  QToolButton* btnGrpZd;
  QComboBox* cmbBxVisGl;
  QAction* actOk;
  QAction* actLookup;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void VisUslRowChanged();
  // The goal chosen in the combo: Null for none or the empty item.
  QVariant ChosenVisGl(QString& cdV025) const;
  // A visit goal 1.3 needs a dispensary state of the patient for the main diagnosis.
  void CheckDspState();
  void FreeVisGlLst();

  TDtMdPersSluchEdt* FDtMd = nullptr;
  TDataSource* FSrcVisUsl;
  QString FLastError;
  QVariant FGrpZdId;
  TStringList* FVisGlLst;
};

// Opens the case in the module, shows the closing window over it and on OK
// saves the case with its closing values (edit mode 3). False when the case
// does not open or the save fails; true otherwise, Cancel included. The
// module's datasets are closed afterwards.
bool ClosePrsSl(TDtMdPersSluchEdt* dtMd, int prsSlId, QWidget* owner = nullptr);
