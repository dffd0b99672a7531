#pragma once
// TfrmRepPrmPodr: the department check list "Подразделение ЛПУ" of the
// current institution. The caller hands it a list of department ids (as
// texts; "-1" checks every department) before showing it and reads the
// same list after OK: the id of every checked department, in list order.
#include <QDialog>

class QPushButton;
class TAppProcObj;
class TDtMdObj;
class TframeChLstBox;
class TStringList;

class TfrmRepPrmPodr : public QDialog {
  Q_OBJECT
public:
  TfrmRepPrmPodr(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRepPrmPodr() override;

  void SetPodrIdLst(TStringList* value) { PodrIdLst = value; }

  TStringList* PodrIdLst = nullptr;  // the caller's, not owned
  TframeChLstBox* frameChLstBox;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void btnOkClick();
  void FreeItemObjects();

  TAppProcObj* FAppProcObj;
};

extern TfrmRepPrmPodr* gfrmRepPrmPodr;
