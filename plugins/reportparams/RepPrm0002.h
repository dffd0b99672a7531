#pragma once
// TfrmRepPrm0002: the period dialog with a doctor, a department and the
// selection kind of the hospital list. Made with the library's TDtMdObj;
// the lists are filled when the dialog is shown and freed when it hides.
#include "RepPrm0.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class TAppProcObj;
class TDtMdObj;
class TframeCmbBox;

class TfrmRepPrm0002 : public TfrmRepPrm0 {
  Q_OBJECT
public:
  TfrmRepPrm0002(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRepPrm0002() override;

  void SetDoctId(int value) { DoctId = value; }
  void SetPodrId(int value) { PodrId = value; }
  void SetHspLstSelTpId(int value) { HspLstSelTpId = value; }

  int DoctId = -1;
  int PodrId = -1;
  int HspLstSelTpId = 1;

  TframeCmbBox* frameDoctLst;
  QComboBox* cmbBxDoctCd;
  QLabel* lblPodrHead;
  QComboBox* cmbBxPodr;
  QGroupBox* rdGrpHspLstSelTp;
  QButtonGroup* HspLstSelTpButtons;

protected:
  void FormShow() override;
  void btnOkClick() override;
  void hideEvent(QHideEvent* event) override;  // FormHide

private:
  std::unique_ptr<TAppProcObj> FAppProcObj;
};
