/*
 * Builds a classifier window over IBqryDSErr from a row of settings that is handed to the base
 * constructor, then adds two name labels under the grid. The labels follow the current record
 * through the data-change handler of dSrcActive, and the lookup lambda sends each code column to
 * its own lookup query. gDtMdRef is dereferenced while the row is being built, so that module must
 * exist before the window is created.
 */
#include "RefDSErr.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMRef.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "LookupEh.h"

namespace {
TRefClassifierRow RefDSErrRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Ошибочный диагноз");
  r.DataSet = gDtMdRef->IBqryDSErr;
  r.Columns = {{"DSUN_CD", "DS"}, {"MDSPC_CD_V021", "Спец"}};
  r.LookupFields = {QStringLiteral("DSUN_CD"), QStringLiteral("MDSPC_CD_V021")};
  r.Lookup = [](TfrmRefClassifier*, const QString& field) {
    Word keyIdx = 0;
    QString caption;
    if (field == QLatin1String("DSUN_CD")) {
      // keyIdx and caption pass through GetDgnsLookupQry before the lookup receives them; a null
      // query opens nothing.
      if (TIBQuery* ds = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption))
        ShowLookupEhForField(gDtMdRef->IBqryDSErr, field, ds, false, keyIdx, caption);
      // Leaves even when no query came back, so a diagnosis code never falls through to the
      // speciality lookup.
      return;
    }
    if (TIBQuery* spc = gDtMdLookup->GetMdSpcLookupQry(QString(), QVariant()))
      ShowLookupEhForField(gDtMdRef->IBqryDSErr, field, spc, false, 0, QStringLiteral("Медицинская специальность"));
  };
  return r;
}
}  // namespace

TfrmRefDSErr::TfrmRefDSErr(QWidget* owner) : TfrmRefClassifier(owner, RefDSErrRow()) {
  auto* names = new QWidget(pnlClient);
  auto* grid = new QGridLayout(names);
  grid->setContentsMargins(4, 2, 4, 2);
  lblDsName = new QLabel(names);
  lblMdSpcName = new QLabel(names);
  grid->addWidget(new QLabel(QStringLiteral("Диагноз:"), names), 0, 0);
  grid->addWidget(lblDsName, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Специализация:"), names), 1, 0);
  grid->addWidget(lblMdSpcName, 1, 1);
  grid->setColumnStretch(1, 1);
  ClientLayout()->addWidget(names);
  GridEh->installEventFilter(this);
  // The handler already installed is kept and called first, so the labels are added to its work,
  // not put in its place.
  auto change = dSrcActive->OnDataChange;
  dSrcActive->OnDataChange = [this, change](TDataSource* s, TField* f) {
    if (change) change(s, f);
    ShowNames();
  };
}

// The handler captures this; detaching it keeps a late data change from calling ShowNames on a
// half-destroyed window.
TfrmRefDSErr::~TfrmRefDSErr() { dSrcActive->OnDataChange = nullptr; }

void TfrmRefDSErr::ShowNames() {
  TDataSet* ds = gDtMdRef->IBqryDSErr;
  // With a closed or empty set no field is read and both labels are blanked, so the names of an
  // earlier record do not linger.
  const bool row = ds->Active() && !ds->IsEmpty();
  lblDsName->setText(row ? ds->FieldByName(QStringLiteral("DS_NAME_JOIN"))->AsString() : QString());
  lblMdSpcName->setText(row ? ds->FieldByName(QStringLiteral("MDSPC_NAME"))->AsString() : QString());
}

// Entering the grid switches the keyboard to the English layout (codes are Latin).
bool TfrmRefDSErr::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GridEh && event->type() == QEvent::FocusIn) KbdLayoutEng(this);
  return TfrmRefClassifier::eventFilter(watched, event);
}
