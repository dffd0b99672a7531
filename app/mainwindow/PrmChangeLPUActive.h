#pragma once
// "Выбор активного ЛПУ": picks the active institution among the enabled ones
// valid on the working date. OK writes the choice (-1 for the blank entry)
// into TPrivVar.LPUId; the caller makes it current.
#include <QDialog>
#include <memory>

class QComboBox;
class TAppProcObj;
class TDtMdObj;

class TfrmPrmChangeLPUActive : public QDialog {
  Q_OBJECT
public:
  TfrmPrmChangeLPUActive(QWidget* owner, TDtMdObj* obj);
  ~TfrmPrmChangeLPUActive() override;
  void btnOkClick();
  QComboBox* cmbBxLPUEnabled;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;  // FormHide

private:
  void FillList();
  std::unique_ptr<TAppProcObj> FAppProcObj;
};
