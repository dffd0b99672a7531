#pragma once
// TfrmPersChild ("Зависимый пациент"): the dependants of a patient (the
// PERSPAR links whose representative he is) on the patient data module of
// its opener. Non-modal from the patient register ("Закрыть и найти" hands
// the chosen dependant to the register and finds him there), modal from a
// treatment course (the course proposed as birth course) and from the
// sick-leave certificate editor (Ok hands the chosen dependant back through
// TDtMdPers::SetPrsCdFind, -1 when none). Links are added and changed
// through TfrmPersChildEdt.
#include "PersForms.h"
#include "PersProp.h"

class TDBGridEh;
class TDtMdPers;

class TfrmPersChild : public TfrmPersProp, public IPersChildForm {
  Q_OBJECT
public:
  explicit TfrmPersChild(QWidget* owner);

  // The module, and its patient taken into the window's own object (a
  // shown window handed another patient lists his dependants at once).
  void SetDtMdPers(TDtMdPers* dtMdPers) override;
  TDtMdPers* DtMdPers() const { return FDtMdPers; }
  // The patient whose dependants are listed: the window's own patient.
  int PrsCd() const;

  void OpenList(int prsCd);
  void InsertClick();
  void EditClick();
  void DeleteClick();
  void CloseAndFindClick();

  TDBGridEh* dbgEhPersChild;
  QAction* actCloseAndFind;
  QPushButton* btnCloseAndFind;

protected:
  void FormShow() override;
  void FormActivate() override;
  void FormClose(TCloseAction& action) override;
  void actOkExecute() override;
  void changeEvent(QEvent* event) override;

private:
  void EditLink(int mode);
  void UpdateActions();
  void ShowColumns();
  // The module's patient list is open: the register's module.
  bool RegisterUse() const;

  TDtMdPers* FDtMdPers = nullptr;
};

// Opens the dependants of the module's patient modally (the sick-leave
// editor's and the course window's use); true when a dependant was chosen
// (then in the module's PrsCdFind).
bool ExecPersChild(TDtMdObj* dtMdObj, TDtMdPers* dtMdPers, bool closeAndFind);
