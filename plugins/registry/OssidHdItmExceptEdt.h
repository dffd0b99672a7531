#pragma once
// TfrmOssidHdItmExceptEdt: the editor of one date exception of a registry
// header item — region, service and programme type (each may stay empty)
// and the window's two dates. OK inserts a new exception for the current
// institution or updates an existing one; with no type chosen it refuses.
#include "FormBase.h"

#include <memory>

class QComboBox;
class QDateEdit;
class TAppProcObj;
class TDtMdObj;
class TOssidHdItmExcept;

class TfrmOssidHdItmExceptEdt : public TFormBase {
  Q_OBJECT
public:
  TfrmOssidHdItmExceptEdt(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmOssidHdItmExceptEdt() override;

  // The exception shown and written (not owned).
  void SetExcept(TOssidHdItmExcept* except) { FExcept = except; }
  void OkClick();

  QComboBox* cmbBxRgnTp;
  QComboBox* cmbBxUslTp;
  QComboBox* cmbBxPrgTp;
  QDateEdit* dtTmPckDtBeg;
  QDateEdit* dtTmPckDtEnd;

protected:
  void showEvent(QShowEvent* event) override;

private:
  std::unique_ptr<TAppProcObj> FAppProcObj;
  TOssidHdItmExcept* FExcept = nullptr;
};

// Shows the editor for the exception; true when it was written.
bool ExecOssidHdItmExceptEdt(QWidget* owner, TDtMdObj* dtMdObj, TOssidHdItmExcept* except);
