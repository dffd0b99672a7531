/*
 * Runs the extended lookup modally and carries its result back to the caller's variant or dataset
 * fields. An opener creates the dialog, attaches the dataset, positions it on the current value
 * and calls exec(); TakeSelectedValue or Added then supplies SelectedValue. Two kinds of
 * acceptance share one return code, and Changed tells them apart: OkClick clears it, while Added
 * and ParamsClick set it. The ForField and ForFields variants wrap an opener, reading the fields
 * first and putting the edited dataset into edit state only once there is something to write.
 */
#include "LookupEhExt.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppDef.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DllProc.h"
#include "EPMRIndEdt.h"
#include "IBQuery.h"
#include "RefJobEdt.h"
#include "RefProfessEdt.h"
#include "RepPrm.h"
#include "UnEPMRInd.h"
#include "UnGlbVar.h"
#include "UnJob.h"
#include "UnModel.h"
#include "AppProcObj.h"
#include "UnProfess.h"
#include "VarUtils.h"
#include "ZephrinProc.h"

TfrmLookupEhExt* frmLookupEhExt = nullptr;

QString TfrmLookupEhExt::FilterPrmDescr(quint8 kind, const QString& ids) const {
  TAppProcObj appProc(DtMdObj);
  QString descr;
  appProc.GetFilterPrmDescr(kind, ids, descr);
  return descr;
}

namespace {
constexpr int cModalOk = 1;

// Only a QVariantList counts as a list; a variant holding a QStringList is treated as a single
// value.
bool IsList(const QVariant& v) { return v.typeId() == QMetaType::QVariantList; }

// The ";"-joined names of the fields at the indexes; empty when an index is
// out of range.
QString FieldNamesAt(TDataSet* ds, const QVariantList& indexes) {
  QStringList names;
  for (const QVariant& i : indexes) {
    const int idx = i.toInt();
    // One bad index rejects the whole list, since a shorter name list would no longer pair up with
    // the key values. An empty index list gives the same empty result.
    if (idx < 0 || idx >= ds->FieldCount()) return QString();
    names << ds->Field(idx)->FieldName();
  }
  return names.join(u';');
}

// Scope guard of the openers. It is declared before the dialog pointer, so it is destroyed after
// it: the dialog goes first, while its dataset is still open, and then the query is closed. This
// also covers the early returns. Datasets that are not a TIBQuery stay open.
struct TCloseQuery {
  TDataSet* ds;
  ~TCloseQuery() {
    frmLookupEhExt = nullptr;
    if (dynamic_cast<TIBQuery*>(ds)) ds->Close();
  }
};
}  // namespace

TfrmLookupEhExt::TfrmLookupEhExt(QWidget* owner) : TfrmLookupEh(owner) {
  resize(820, 507);
  ToolBar->addSeparator();
  actAdd = ToolBar->addAction(QStringLiteral("Добавить"));
  actAdd->setToolTip(QStringLiteral("Добавить запись"));
  actParams = ToolBar->addAction(QStringLiteral("Параметры"));
  actParams->setToolTip(QStringLiteral("Параметры набора данных"));
  connect(actAdd, &QAction::triggered, this, &TfrmLookupEhExt::AddClick);
  connect(actParams, &QAction::triggered, this, &TfrmLookupEhExt::ParamsClick);

  pnlParams = new QWidget(this);
  auto* row = new QHBoxLayout(pnlParams);
  row->setContentsMargins(4, 0, 4, 0);
  row->addWidget(new QLabel(QStringLiteral("Параметры:"), pnlParams));
  lblPrmDescr = new QLabel(QStringLiteral("Описание параметров:"), pnlParams);
  lblPrmDescr->setStyleSheet(QStringLiteral("color: navy"));
  // The tiny minimum lets the label shrink below its text, so a long description cannot force the
  // window wider.
  lblPrmDescr->setMinimumWidth(1);
  row->addWidget(lblPrmDescr, 1);
  TopLayout()->insertWidget(0, pnlParams);
}

void TfrmLookupEhExt::showEvent(QShowEvent* event) {
  // Cleared ahead of the base handler, which therefore sees the flag off whatever the caller had
  // set.
  FilterOnOpen = false;
  TfrmLookupEh::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window; the setup below belongs to a show made by the program.
  if (event->spontaneous()) return;
  actAdd->setEnabled(InsertKind != ikNone);
  actParams->setEnabled(!NoParams);
  pnlParams->setVisible(!NoParams);
  if (!NoParams) {
    const QString descr = PrmDescr();
    lblPrmDescr->setToolTip(descr);
    // The label shows a shortened text and the tooltip keeps the full one. The floor of 200 pixels
    // keeps the text readable when the label is still narrow: a width of 40 is elided as if it
    // were 200.
    lblPrmDescr->setText(lblPrmDescr->fontMetrics().elidedText(descr, Qt::ElideRight, std::max(lblPrmDescr->width(), 200)));
  }
  grid->setFocus();
}

QString TfrmLookupEhExt::PrmDescr() const {
  const QString none = QStringLiteral("Не задано");
  const TReportPrm& p = gReportPrm;
  const QString period = p.IsPrmDtChecked
                             ? QStringLiteral("%1 - %2").arg(DateToStr(PrmToDate(p.DtBeg)), DateToStr(PrmToDate(p.DtEnd)))
                             : none;
  const QString kinds = p.IsPrmCntrctTpChecked ? FilterPrmDescr(1, QString::number(p.CntrctTpId)) : none;
  const QString duration =
      p.IsPrmCntrctDurationChecked ? FilterPrmDescr(3, QString::number(p.CntrctDurationId)) : none;
  // The three-argument arg() substitutes in one pass, so a percent sign inside a description is
  // not taken for a placeholder. With no parameter checked, each of the three parts reads "Не
  // задано".
  return QStringLiteral("Дата: %1; Вид договора: %2; Длительность: %3").arg(period, kinds, duration);
}

void TfrmLookupEhExt::TakeSelectedValue() {
  if (!IsList(KeyFieldIndexes)) {
    TfrmLookupEh::TakeSelectedValue();
    return;
  }
  QVariantList values;
  for (const QVariant& idx : KeyFieldIndexes.toList()) {
    const int i = idx.toInt();
    // Values follow the order of the indexes, not of the columns: indexes {2, 0} give {column 2,
    // column 0}. An index out of range yields Null in its place, so the later values keep their
    // positions.
    values << (i >= 0 && i < LookupDataSet()->FieldCount() ? LookupDataSet()->Field(i)->Value() : VarNull());
  }
  SelectedValue = values;
}

void TfrmLookupEhExt::OkClick() {
  Changed = false;
  TfrmLookupEh::OkClick();
}

void TfrmLookupEhExt::CancelClick() {
  Changed = false;
  TfrmLookupEh::CancelClick();
}

// Accepts directly instead of going through OkClick, which would reset Changed. SelectedValue
// becomes the single new id, whatever row is current in the grid.
void TfrmLookupEhExt::Added(int id) {
  Changed = true;
  SelectedValue = id;
  if (IncLocate()) SetIncLocate(false);
  FindDlg->close();
  accept();
}

// Each branch prepares a business object in insert state, lends it to its editor by address and
// reads the id after OK. The object is declared before the editor so that it outlives it.
// Cancelling the editor leaves the lookup open and unchanged.
void TfrmLookupEhExt::AddClick() {
  if (InsertKind == ikJob) {
    TJob job(DtMdObj);
    job.SetDataSetState(dssInsert);
    TfrmRefJobEdt dlg(this);
    dlg.SetJob(&job);
    if (dlg.exec() == QDialog::Accepted) Added(job.Id());
  } else if (InsertKind == ikProfess) {
    TProfess profess(DtMdObj);
    profess.SetDataSetState(dssInsert);
    TfrmRefProfessEdt dlg(this);
    dlg.SetProfess(&profess);
    if (dlg.exec() == QDialog::Accepted) Added(profess.Id());
  } else if (InsertKind == ikEPMRInd) {
    TEPMRInd ind(DtMdObj);
    ind.SetDataSetState(dssInsert);
    std::unique_ptr<TfrmEPMRIndEdt> dlg(TFormBase::CreateObj<TfrmEPMRIndEdt>(this, DtMdObj));
    dlg->SetEPMRInd(&ind);
    if (dlg->exec() == QDialog::Accepted) Added(ind.Id());
  } else {
    // showEvent disables the action for ikNone, so this answers a direct call or a kind without a
    // branch above.
    ShowInfoMsg(QStringLiteral("Для данного справочника процедуры добавления записи не разработана!"));
  }
}

void TfrmLookupEhExt::ParamsClick() {
  if (NoParams || !DtMdObj) return;
  void* handle = nullptr;
  {
    TIntfPtr<IntfZephrin> intf;
    ZephrinIntfCreateDb(DtMdObj->Database(), 0, &gReportPrm, nullptr, handle, intf);
    if (intf && ZephrinShowCustomDlg(intf.Get(), 0, {9, 1, 3}, false) == cModalOk) Changed = true;
  }
  // Without the UnloadDll setting the library stays loaded after the dialog.
  if (handle && gGlbVar && gGlbVar->UnloadDll) DllFree(handle);
  if (Changed) accept();
}

bool ShowLookupEhExt(TDtMdObj* dtMdObj, bool noParams, TDataSet* lookupDataSet, QVariant& value,
                     const QString& caption, quint16 keyIdx, quint8 insertKind, bool& changed) {
  if (!lookupDataSet) return false;
  TCloseQuery closeQuery{lookupDataSet};
  std::unique_ptr<TfrmLookupEhExt> dlg(TFormBase::CreateObj<TfrmLookupEhExt>(nullptr, dtMdObj));
  frmLookupEhExt = dlg.get();
  dlg->IncLocateDefault = gPrivVar && gPrivVar->IsLookupIncLocate;
  dlg->KeyFieldIndex = keyIdx;
  dlg->InsertKind = insertKind;
  dlg->NoParams = noParams;
  dlg->setWindowTitle(caption);
  dlg->SetLookupDataSet(lookupDataSet);
  // An unset value, or a key index beyond the fields, starts on the first record. An inactive
  // dataset is not moved at all.
  if (!VarIsClear(value) && lookupDataSet->Active() && keyIdx < lookupDataSet->FieldCount())
    lookupDataSet->Locate(lookupDataSet->Field(keyIdx)->FieldName(), value, loPartialKey);
  else if (lookupDataSet->Active())
    lookupDataSet->First();
  const bool ok = dlg->exec() == QDialog::Accepted;
  // Written after cancelling too, so the caller gets a definite flag from each run; only a null
  // dataset returns without touching it.
  changed = dlg->Changed;
  if (ok) value = dlg->SelectedValue;
  return ok;
}

void ShowLookupEhExtForField(TDtMdObj* dtMdObj, bool noParams, TDataSet* editDataSet, const QString& fieldName,
                             TDataSet* lookupDataSet, const QString& caption, quint16 keyIdx, quint8 insertKind,
                             bool& changed) {
  TField* field = editDataSet->FieldByName(fieldName);
  QVariant value = field->Value();
  // After an addition the opener returns True with the new id in value, yet the field is left
  // alone: the caller is expected to rebuild the list and ask again.
  if (!ShowLookupEhExt(dtMdObj, noParams, lookupDataSet, value, caption, keyIdx, insertKind, changed) || changed)
    return;
  DataSetEnsureEdit(editDataSet);
  field->SetValue(value);
}

// InsertKind keeps its default ikNone here, so the Add action is disabled.
bool ShowLookupEhExtByKeys(TDtMdObj* dtMdObj, TDataSet* lookupDataSet, QVariant& values, const QVariant& keyCols,
                           const QString& caption) {
  if (!lookupDataSet) return false;
  TCloseQuery closeQuery{lookupDataSet};
  std::unique_ptr<TfrmLookupEhExt> dlg(TFormBase::CreateObj<TfrmLookupEhExt>(nullptr, dtMdObj));
  frmLookupEhExt = dlg.get();
  dlg->IncLocateDefault = gPrivVar && gPrivVar->IsLookupIncLocate;
  dlg->setWindowTitle(caption);
  dlg->SetLookupDataSet(lookupDataSet, false, false);
  if (IsList(keyCols)) {
    dlg->KeyFieldIndexes = keyCols;
    // A multi-column Locate takes the names joined by ";" and the values as a list in the same
    // order, which is why keyCols dictates the order of both.
    const QString names = FieldNamesAt(lookupDataSet, keyCols.toList());
    if (names.isEmpty()) return false;
    // Values of another size cannot be matched to the columns, so the locate is skipped and the
    // dataset stays on its current record.
    if (IsList(values) && values.toList().size() == keyCols.toList().size() && lookupDataSet->Active())
      lookupDataSet->Locate(names, values, 0);
  } else {
    // One key column: its index both locates and gives the value.
    const int idx = keyCols.toInt();
    if (idx < 0 || idx >= lookupDataSet->FieldCount()) return false;
    // The index is range-checked before the cast, as a negative one would wrap into a large
    // quint16.
    dlg->KeyFieldIndex = quint16(idx);
    if (!VarIsClear(values) && lookupDataSet->Active())
      lookupDataSet->Locate(lookupDataSet->Field(idx)->FieldName(), values, 0);
  }
  const bool ok = dlg->exec() == QDialog::Accepted;
  if (ok) values = dlg->SelectedValue;
  return ok;
}

void ShowLookupEhExtByKeysForFields(TDtMdObj* dtMdObj, TDataSet* editDataSet, const QVariant& fieldNames,
                                    const QVariant& keyCols, const QString& caption, TIBQuery* lookupQuery) {
  QStringList names;
  if (IsList(fieldNames))
    for (const QVariant& n : fieldNames.toList()) names << n.toString();
  else
    names << fieldNames.toString();
  QVariantList current;
  for (const QString& n : names) current << editDataSet->FieldByName(n)->Value();
  // The shape follows fieldNames: a list stays a list, a single name gives a bare value. keyCols
  // must have the same shape for the initial locate to work.
  QVariant values = IsList(fieldNames) ? QVariant(current) : current.first();
  if (!ShowLookupEhExtByKeys(dtMdObj, lookupQuery, values, keyCols, caption)) return;
  DataSetEnsureEdit(editDataSet);
  // A single value is wrapped so that one loop serves both shapes. The loop stops at the shorter
  // list: three names with two values write the first two fields.
  const QVariantList chosen = IsList(values) ? values.toList() : QVariantList{values};
  for (int i = 0; i < names.size() && i < chosen.size(); ++i) editDataSet->FieldByName(names[i])->SetValue(chosen[i]);
}
