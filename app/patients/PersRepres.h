#pragma once
// TfrmPersRepres ("Представитель пациента"): the list of a patient's
// representatives on the patient data module's list query; a page of the
// patient card when shown non-modally, a picker that returns the chosen
// representative when shown modally. Links are added and changed through
// TfrmPersRepresEdt and deleted through the data module.
#include "PersProp.h"

class TDBGridEh;
class TDtMdObj;
class TDtMdPers;

class TfrmPersRepres : public TfrmPersProp {
  Q_OBJECT
public:
  explicit TfrmPersRepres(QWidget* owner);

  // The module, and its patient taken into the window's own object (a shown
  // window handed another patient lists his representatives at once).
  void SetDtMdPers(TDtMdPers* dtMdPers);
  // The representative to position on; after a modal OK the current row's.
  void SetPrsCdPar(int prsCdPar) { FPrsCdPar = prsCdPar; }
  int PrsCdPar() const { return FPrsCdPar; }

  // Opens the list of the module's patient and positions it on the code.
  void OpenList(int prsCdPar);
  void InsertClick();
  void EditClick();
  void DeleteClick();

  TDBGridEh* dbgEhPersRepres;

protected:
  void FormShow() override;
  void FormActivate() override;
  void FormClose(TCloseAction& action) override;
  void actOkExecute() override;

private:
  void EditLink(int mode);
  void UpdateActions();
  // Only the grid's fields, in their order, wide enough for their titles.
  void ShowColumns();

  TDtMdPers* FDtMdPers = nullptr;
  int FPrsCdPar = -1;
};

// Shows the representatives of patient prsCd (loaded on the working date)
// modally, positioned on prsCdPar; on OK prsCdPar takes the chosen one and
// the answer is true.
bool SelectPrsRepres(TDtMdObj* dtMdObj, int prsCd, int& prsCdPar);
