#pragma once
// One diagnosis of a record: the ICD code (looked up in the tree), the
// diagnosis type and the disease character, checked against the record's
// other diagnoses on OK.
#include "FormBase.h"

#include <QString>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDSCharLst;
class TEPMRDgns;
template <class T>
class TEPMROwnedLst;

class TfrmEPMRDgnsEdt : public TFormBase {
  Q_OBJECT
public:
  TfrmEPMRDgnsEdt(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmEPMRDgnsEdt() override;

  static constexpr int cModeEdit = 2, cModeAdd = 3;
  void SetMode(int value) { FMode = value; }
  // The edited diagnosis (not owned; in add mode the list takes it over
  // when it is appended, see Appended). Its values as given return when the
  // dialog is cancelled.
  void SetDgns(TEPMRDgns* value);
  void SetDgnsLst(TEPMROwnedLst<TEPMRDgns>* value) { FDgnsLst = value; }
  // In add mode: the diagnosis is in the list and owned by it.
  bool Appended() const { return FAppended; }

  void FormShow();
  void dbEdEhDSUnCdExit();
  void actLookupExecute();
  void actOkExecute();

  QLineEdit* dbEdEhDSUnCd;
  QLabel* lblDSDescr;
  QComboBox* cmbBxDSTp;
  QComboBox* cmbBxDSCh;
  QAction* actLookup;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The code of the edit without the mask's point and blanks.
  QString EditCode() const;
  // Looks the code up; shows the description or the error (focus back).
  void LookupCode(bool strict);

  TEPMRDgns* FDgns = nullptr;
  TEPMROwnedLst<TEPMRDgns>* FDgnsLst = nullptr;
  int FMode = 1;
  bool FAppended = false;
  std::unique_ptr<TEPMRDgns> FPrior;
  bool FShowing = false;
  QString FLookedUpCd;
  std::unique_ptr<TDSCharLst> FDSCharLst;
};
