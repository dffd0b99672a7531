/*
 * Builds and runs a modal list of a course's coefficients for two dialogs. The base class makes
 * the window, keys and actions, while the derived class supplies the query, the duplicate check
 * and the look-up through virtual methods. The edit module has to be set before the dialog is
 * shown, because the first show with a module binds the grid to the module's own dataset. Edits
 * therefore land in that dataset directly, and OK posts the current row and checks for duplicates
 * before closing.
 */
#include "PersCursCfDfTr.h"

#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMPersCursEdt.h"
#include "DTools2DataSet.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// List() is pure virtual here and FDm is still null during construction, so the constructor calls
// neither; the lambdas reach the query later, on a click. FKind copies the caller's temporary,
// whose pointers refer to string literals that live as long as the program.
TfrmPersCursCfDfLst::TfrmPersCursCfDfLst(QWidget* owner, const TKind& kind)
    : TFormBase(owner), FKind(kind), FSource(new TDataSource()) {
  SetPosition(TFormPosition::poScreenCenter);
  setWindowTitle(QString::fromUtf8(kind.Caption));
  auto* lay = new QVBoxLayout(this);
  grBxPrsCsCfDfTr = new QGroupBox(this);
  grBxPrsCsCfDfTr->setObjectName(QStringLiteral("grBxPrsCsCfDfTr"));
  auto* box = new QVBoxLayout(grBxPrsCsCfDfTr);
  dbNavExtPrsCsCfDfTr = new TDBNavigatorExt(grBxPrsCsCfDfTr);
  dbNavExtPrsCsCfDfTr->setObjectName(QStringLiteral("dbNavExtPrsCsCfDfTr"));
  const TDBNavigatorExt::TNavigateBtn shown[] = {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete,
                                                 TDBNavigatorExt::nbPost, TDBNavigatorExt::nbCancel};
  // Hide the whole button set first, then bring back the four wanted ones, so a button outside
  // that list stays hidden whatever the kind.
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b) dbNavExtPrsCsCfDfTr->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(false);
  for (TDBNavigatorExt::TNavigateBtn b : shown) dbNavExtPrsCsCfDfTr->Button(b)->setVisible(kind.Editable);
  dbNavExtPrsCsCfDfTr->setVisible(kind.Editable);
  connect(dbNavExtPrsCsCfDfTr, &TDBNavigatorExt::ButtonClicked, this,
          [this](int b) { RunClick([this, b] { DataSetNavigate(List(), b); }); });
  box->addWidget(dbNavExtPrsCsCfDfTr, 0, Qt::AlignLeft);
  Grid = new TDBGridEh(grBxPrsCsCfDfTr);
  Grid->setObjectName(QLatin1String(kind.GridName));
  Grid->setProperty("Tag", 1);
  Grid->SetReadOnly(true);
  box->addWidget(Grid, 1);
  lay->addWidget(grBxPrsCsCfDfTr, 1);
  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence());
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { actLookupExecute(); }); });
  connect(Grid, &TDBGridEh::EditButtonClick, actLookup, &QAction::trigger);
  connect(qApp, &QApplication::focusChanged, this, [this] { actLookupUpdate(); });
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(640, 360);
}

// The source has no parent and is deleted by hand. The grid is a child that outlives this body, so
// it must let go of the source first.
TfrmPersCursCfDfLst::~TfrmPersCursCfDfLst() {
  Grid->SetDataSource(nullptr);
  FSource->SetDataSet(nullptr);
  delete FSource;
}

// Joins prefix and suffix into a column name: "CFDFTR2" with "_VAL" gives "CFDFTR2_VAL".
QString TfrmPersCursCfDfLst::Field(const char* suffix) const {
  return QLatin1String(FKind.Prefix) + QLatin1String(suffix);
}

void TfrmPersCursCfDfLst::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  setWindowTitle(QString::fromUtf8(FKind.Caption));
  // Without a module List() would dereference null; with a dataset already set, an earlier show
  // has done the binding.
  if (!FDm || FSource->DataSet()) return;
  FSource->SetDataSet(List());
  Grid->SetDataSource(FSource);
  Grid->ShowOnlyFields(List(), {{Field("_NMB"), QStringLiteral("№ КСЛП")},
                                {Field("_VAL"), QStringLiteral("Значение")},
                                {Field("_NAME"), QStringLiteral("Наименование")}});
  Grid->Column(Field("_NMB")).Ellipsis = FKind.Editable;
  Grid->ApplyColumns();
  Grid->setFocus();
  actLookupUpdate();
}

void TfrmPersCursCfDfLst::keyPressEvent(QKeyEvent* event) {
  // Both keys are accepted for a read-only kind too, where they change nothing; with a modifier
  // held they go to the base class.
  if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_F2 || event->key() == Qt::Key_F9)) {
    const int mode = event->key() == Qt::Key_F2 ? 1 : 2;
    if (FKind.Editable) RunClick([this, mode] { DataSetSetMode(List(), mode); });
    event->accept();
    return;
  }
  TFormBase::keyPressEvent(event);
}

// The look-up is available while an editable grid has the focus on its number column; focus
// changes anywhere in the application re-evaluate this.
void TfrmPersCursCfDfLst::actLookupUpdate() {
  const TField* f = Grid->SelectedField();
  actLookup->setEnabled(FKind.Editable && Grid->hasFocus() && f && f->FieldName() == Field("_NMB"));
}

void TfrmPersCursCfDfLst::actLookupExecute() {
  if (!FKind.Editable || !FDm) return;
  quint16 keyIdx = 0;
  QString caption;
  // The course's begin date decides which coefficients are offered; the key index and caption come
  // back through the references.
  TIBQuery* qry = LookupQry(FDm->IBqryPrsCsEdt()->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate(), keyIdx, caption);
  if (!qry) return;
  // The user starts from the number column, but the look-up is opened for the id field.
  ShowLookupEhForField(List(), Field("_ID"), qry, false, keyIdx, caption);
}

void TfrmPersCursCfDfLst::actOkExecute() {
  // Post first, so that the duplicate check also sees the row still being edited.
  DataSetSetMode(List(), 1);
  if (!CheckDupl()) throw Exception(FDm->LastError());
  SetModalResult(QDialog::Accepted);
}

TfrmPersCursCfDfTr::TfrmPersCursCfDfTr(QWidget* owner)
    : TfrmPersCursCfDfLst(owner, {"Список КСЛП (T016) курса лечения", "dbgEhPrsCsCfDfTr", "CFDFTR", false}) {
  setObjectName(QStringLiteral("frmPersCursCfDfTr"));
}

TIBQuery* TfrmPersCursCfDfTr::List() const { return FDm->IBqryPrsCsCfDfTrEdt(); }

bool TfrmPersCursCfDfTr::CheckDupl() { return FDm->CheckCfDfTrDupl(); }

// Required by the base class; with Editable false, actLookupExecute returns before calling it.
TIBQuery* TfrmPersCursCfDfTr::LookupQry(const QDate& dt, quint16& keyIdx, QString& caption) {
  return gDtMdLookup->GetCfDfTrLookupQry(dt, keyIdx, caption);
}
