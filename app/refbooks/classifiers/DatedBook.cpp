/*
 * One list window serves ten books: each subclass passes a factory for its data module, and the
 * module's Descr decides the caption, size, columns, diagnosis lookup and the setting that holds
 * the filter switch. Ticking the switch stores it and reloads the list, and RefreshDataSet passes
 * its state to the module.
 */
#include "DatedBook.h"

#include <QAction>
#include <QCheckBox>
#include <QShowEvent>
#include <QToolBar>

#include "AppDef.h"
#include "DBGridEh.h"
#include "DMDatedBook.h"
#include "DMLookup.h"
#include "DMRef.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "WaitCursor.h"

namespace {
const QColor cDatedBookGrey(192, 192, 192);
}

TfrmDatedBook::TfrmDatedBook(QWidget* owner, const TMakeModule& makeModule) : TfrmRefPattern(owner) {
  // The module comes first because everything below is read from its Descr.
  DtMd = makeModule(this);
  const TDatedBookDescr& d = DtMd->Descr;
  setWindowTitle(d.Caption);
  if (!d.WindowSize.isEmpty()) {
    resize(d.WindowSize);
    setMinimumSize(d.WindowSize);
  }
  UseGridOver(DtMd->IBqry, QString());
  ShowColumns(d.Shown);
  if (d.Dgns) {
    GridEh->Column(QStringLiteral("DSUN_CD")).Ellipsis = true;
    TColumnEh& name = GridEh->Column(QStringLiteral("DS_NAME_JOIN"));
    name.Color = cDatedBookGrey;
    name.ReadOnly = true;
    // The cell button goes through the action, so it does nothing while actLookup is disabled.
    connect(GridEh, &TDBGridEh::EditButtonClick, this, [this](TField* f) {
      if (f && f->FieldName() == QLatin1String("DSUN_CD")) actLookup->trigger();
    });
    connect(actLookup, &QAction::triggered, this, &TfrmDatedBook::actLookupExecute);
  }
  toolBarCheck->show();
  connect(chBxShowDataSetActual, &QCheckBox::clicked, this, &TfrmDatedBook::chBxShowDataSetActualClick);
}

void TfrmDatedBook::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  // Spontaneous events come from the window system, for example on restoring a minimised window,
  // and must not reload the list.
  if (event->spontaneous()) return;
  // The list opened unticked; the stored switch then takes over.
  const bool stored = gPrivVar->*(DtMd->Descr.Switch);
  if (chBxShowDataSetActual->isChecked() == stored) return;
  // setChecked does not emit clicked, so the handler is called by hand, and the list is reloaded
  // once.
  chBxShowDataSetActual->setChecked(stored);
  chBxShowDataSetActualClick();
}

bool TfrmDatedBook::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  return DtMd->RefreshData(keyValue, paramValue, chBxShowDataSetActual->isChecked(), orderBy);
}

void TfrmDatedBook::chBxShowDataSetActualClick() {
  // Switch is a pointer to a member of the private settings, so this line writes whichever setting
  // the book's Descr names.
  gPrivVar->*(DtMd->Descr.Switch) = chBxShowDataSetActual->isChecked();
  actRefreshDSExecute();
  actRecordCountExecute();
}

// The diagnosis lookup works in the diagnosis column only.
void TfrmDatedBook::actLookupUpdate() {
  TfrmRefPattern::actLookupUpdate();
  // DtMd is null until the constructor has made the module.
  if (!DtMd || !DtMd->Descr.Dgns) return;
  QWidget* w = focusWidget();
  // While a cell is being edited the focus is in a child of the grid, so that counts as well.
  const TField* f = w && (w == GridEh || GridEh->isAncestorOf(w)) ? GridEh->SelectedField() : nullptr;
  actLookup->setEnabled(f && f->FieldName() == QLatin1String("DSUN_CD"));
}

void TfrmDatedBook::actLookupExecute() {
  // The state is worked out afresh, as the focus or column may have changed since the last update.
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* lookup = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
  if (!lookup) return;
  ShowLookupEhForField(dSrcActive->DataSet(), QStringLiteral("DSUN_CD"), lookup, false, keyIdx, QStringLiteral("Диагноз"));
}

namespace {
// gDtMdRef is read when the factory runs, so it must exist before a window is created.
template <class TModule>
TfrmDatedBook::TMakeModule DatedBookModule() {
  return [](QObject* owner) -> TDtMdDatedBook* { return new TModule(owner, gDtMdRef->DtMdObj); };
}
}  // namespace

TfrmOncCntr::TfrmOncCntr(QWidget* o) : TfrmDatedBook(o, DatedBookModule<TDtMdOncCntr>()) {}
TfrmOncStage::TfrmOncStage(QWidget* o) : TfrmDatedBook(o, DatedBookModule<TDtMdOncStage>()) {}
TfrmOncTumor::TfrmOncTumor(QWidget* o) : TfrmDatedBook(o, DatedBookModule<TDtMdOncTumor>()) {}
TfrmOncNode::TfrmOncNode(QWidget* o) : TfrmDatedBook(o, DatedBookModule<TDtMdOncNode>()) {}
TfrmOncMetsts::TfrmOncMetsts(QWidget* o) : TfrmDatedBook(o, DatedBookModule<TDtMdOncMetsts>()) {}
TfrmOncReason::TfrmOncReason(QWidget* o) : TfrmDatedBook(o, DatedBookModule<TDtMdOncReason>()) {}
TfrmKindEmploy::TfrmKindEmploy(QWidget* o) : TfrmDatedBook(o, DatedBookModule<TDtMdKindEmploy>()) {}
TfrmPlaceVisit::TfrmPlaceVisit(QWidget* o) : TfrmDatedBook(o, DatedBookModule<TDtMdPlaceVisit>()) {}
TfrmCoeffDiffTreat2::TfrmCoeffDiffTreat2(QWidget* o) : TfrmDatedBook(o, DatedBookModule<TDtMdCoeffDiffTreat2>()) {}
TfrmReasIntrCase::TfrmReasIntrCase(QWidget* o) : TfrmDatedBook(o, DatedBookModule<TDtMdReasIntrCase>()) {}
