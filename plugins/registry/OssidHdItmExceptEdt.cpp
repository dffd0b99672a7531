/*
 * Shows one date exception in a modal dialog and saves it. The exception must be set before the
 * dialog is shown, because showEvent fills the controls from it. OkClick copies the controls back
 * into the same object and calls its Insert or Update. The dialog is accepted only when that call
 * gives true, so after a failed save it stays open with the user's input.
 */
#include "OssidHdItmExceptEdt.h"

#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "OssidHdItm.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {
using TFill = bool (TAppProcObj::*)(bool, TStringList&);

// The box's items from the filler (with the empty first line), the value selected.
void FillBox(QComboBox* box, TAppProcObj* obj, TFill fill, const QVariant& value) {
  // showEvent can run again for the same box, so the objects of an earlier fill are released
  // before new ones are added.
  CmbBxFreeObjects(box);
  TStringList items;
  (obj->*fill)(true, items);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
  SelectCmbBxItem(box, value);
}

// Null for no selection and for the empty line (value -1), else the id.
QVariant BoxValue(const QComboBox* box) {
  const int id = GetCmbBxItemId(box);
  return id == -1 ? VarNull() : QVariant(id);
}

}  // namespace

TfrmOssidHdItmExceptEdt::TfrmOssidHdItmExceptEdt(QWidget* owner, TDtMdObj* dtMdObj)
    : TFormBase(owner), FAppProcObj(std::make_unique<TAppProcObj>(dtMdObj)) {
  setObjectName(QStringLiteral("frmOssidHdItmExceptEdt"));
  setWindowTitle(QStringLiteral("Исключение"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  auto box = [this](const char* name) {
    auto* b = new QComboBox(this);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(320);
    return b;
  };
  cmbBxRgnTp = box("cmbBxRgnTp");
  cmbBxUslTp = box("cmbBxUslTp");
  cmbBxPrgTp = box("cmbBxPrgTp");
  dtTmPckDtBeg = NewDateEdit(this, "dtTmPckDtBeg");
  dtTmPckDtEnd = NewDateEdit(this, "dtTmPckDtEnd");
  form->addRow(QStringLiteral("Вид региона:"), cmbBxRgnTp);
  form->addRow(QStringLiteral("Вид услуги:"), cmbBxUslTp);
  form->addRow(QStringLiteral("Вид программы ОМС:"), cmbBxPrgTp);
  form->addRow(QStringLiteral("Дата нач:"), dtTmPckDtBeg);
  form->addRow(QStringLiteral("Дата кон:"), dtTmPckDtEnd);
  lay->addLayout(form);
  lay->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, {}));
}

// The boxes are children of the form and still exist here; the base class destroys them after this
// body has run.
TfrmOssidHdItmExceptEdt::~TfrmOssidHdItmExceptEdt() {
  for (QComboBox* b : {cmbBxRgnTp, cmbBxUslTp, cmbBxPrgTp}) CmbBxFreeObjects(b);
}

void TfrmOssidHdItmExceptEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FExcept) return;
  FillBox(cmbBxRgnTp, FAppProcObj.get(), &TAppProcObj::FillRgnTpLst, FExcept->RgnTpId);
  FillBox(cmbBxUslTp, FAppProcObj.get(), &TAppProcObj::FillUslTpLst, FExcept->UslTpId);
  FillBox(cmbBxPrgTp, FAppProcObj.get(), &TAppProcObj::FillPrgTpLst, FExcept->PrgTpId);
  dtTmPckDtBeg->setDate(FExcept->DtBeg);
  dtTmPckDtEnd->setDate(FExcept->DtEnd);
}

void TfrmOssidHdItmExceptEdt::OkClick() {
  // All three are read and tested before the exception is touched, so a refusal leaves it
  // unchanged.
  const QVariant rgn = BoxValue(cmbBxRgnTp), usl = BoxValue(cmbBxUslTp), prg = BoxValue(cmbBxPrgTp);
  if (VarIsNull(rgn) && VarIsNull(usl) && VarIsNull(prg))
    throw Exception(QStringLiteral("Не выбрано ни одного параметра!"));
  // These assignments do not touch the values noted by NoteRead, so Update can still tell which
  // columns changed, also on a second OK after an error.
  FExcept->RgnTpId = rgn;
  FExcept->UslTpId = usl;
  FExcept->PrgTpId = prg;
  FExcept->DtBeg = dtTmPckDtBeg->date();
  FExcept->DtEnd = dtTmPckDtEnd->date();
  // Id is -1 until Insert has given the exception a generated key, so the same button serves both
  // cases.
  const bool ok = FExcept->Id == -1 ? FExcept->Insert(gGlbVar ? gGlbVar->LpuId : -1) : FExcept->Update();
  if (ok) SetModalResult(QDialog::Accepted);
}

bool ExecOssidHdItmExceptEdt(QWidget* owner, TDtMdObj* dtMdObj, TOssidHdItmExcept* except) {
  TfrmOssidHdItmExceptEdt dlg(owner, dtMdObj);
  dlg.SetExcept(except);
  return dlg.exec() == QDialog::Accepted;
}
