/*
 * Shows the result rows of an examination case in an editable grid and turns clicks into calls on
 * the shared data module. The constructor builds the controls without data. The first show with a
 * module set fills the indication list, binds the grid and installs the data-change handler that
 * keeps the diagnosis name and button states current. A refresh reopens the rows and lays the
 * columns out again. Analysis has to pass two checks in the module before CalcAnswRslt runs, while
 * "Применить" and OK share one write call.
 */
#include "PersSluchAnswRslt.h"
#include "FieldAccess.h"

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMPersSluchEdt.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "VarUtils.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

namespace {
constexpr int cHelpAnswRslt = 410;
constexpr int cRepAnswRslt = 56;

}  // namespace

TfrmPersSluchAnswRslt::TfrmPersSluchAnswRslt(QWidget* owner) : TfrmPersSluchAnswBase(owner) {
  setObjectName(QStringLiteral("frmPersSluchAnswRslt"));
  setWindowTitle(QStringLiteral("Результаты анкетирования"));
  SetHelpContext(cHelpAnswRslt);
  BuildControls();
  resize(784, 490);
}

// The grid is a child widget and is deleted later by the QWidget base, so it is unbound here,
// before any base destructor runs.
TfrmPersSluchAnswRslt::~TfrmPersSluchAnswRslt() { dbgEhPrsSlAnswRslt->SetDataSource(nullptr); }

// Null until SetDtMdPersSluchEdt has been called, which is the state during the constructor.
TIBQuery* TfrmPersSluchAnswRslt::Edited() const { return FDtMd ? FDtMd->IBqryPrsSlAnswRslt : nullptr; }

void TfrmPersSluchAnswRslt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  BuildFrame(lay);
  QFont bold = lblPrsDescr->font();
  bold.setBold(true);
  lblPrsDescr->setFont(bold);
  // The lookup has no handler here: it stays disabled.
  actLookup = NewAction(QStringLiteral("Справочник"), "actLookup", QKeySequence(), std::function<void()>());
  actLookup->setToolTip(QStringLiteral("Вызов справочника"));
  actLookup->setEnabled(false);
  actRefresh = NewAction(QStringLiteral("Обновить НД"), "actRefresh", QKeySequence(Qt::CTRL | Qt::Key_R),
                         [this] { actRefreshExecute(); });
  actPrint = NewAction(QStringLiteral("Печать"), "actPrint", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { actPrintExecute(); });
  actPrint->setToolTip(QStringLiteral("Печать результатов анкетирования"));
  actPrsSlAnswRsltExec = NewAction(QStringLiteral("Анализ анкеты"), "actPrsSlAnswRsltExec", QKeySequence(),
                                   [this] { actPrsSlAnswRsltExecExecute(); });
  actPrsSlAnswRsltExec->setToolTip(QStringLiteral("Выполнить анализ анкеты"));
  actPrsSlAnswRsltApply = NewAction(QStringLiteral("Применить"), "actPrsSlAnswRsltApply", QKeySequence(Qt::CTRL | Qt::Key_A),
                                    [this] { actPrsSlAnswRsltApplyExecute(); });
  actPrsSlAnswRsltApply->setToolTip(QStringLiteral("Применить изменения"));
  for (QAction* a : {actLookup, actRefresh, actPrint, actPrsSlAnswRsltExec, actPrsSlAnswRsltApply}) AddToolButton(a);
  dbgEhPrsSlAnswRslt = new TDBGridEh(this);
  dbgEhPrsSlAnswRslt->setObjectName(QStringLiteral("dbgEhPrsSlAnswRslt"));
  lay->addWidget(dbgEhPrsSlAnswRslt, 1);
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(QStringLiteral("Диагноз:"), this));
  lblDsName = new QLabel(this);
  lblDsName->setObjectName(QStringLiteral("lblDsName"));
  row->addWidget(lblDsName, 1);
  AddOkCancel(lay, row, QStringLiteral("F1 - помощь"));
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  // Has to follow the creation of the actions, since UpdateActions tests one of them and then also
  // uses actPrint.
  UpdateActions();
}

// FIndcIds and FIndcNames run in parallel, with index 0 as the empty entry. One table row (7, "A")
// gives {null, 7} and {"", "A"}.
void TfrmPersSluchAnswRslt::BuildIndications() {
  FIndcIds = {VarNull()};
  FIndcNames = QStringList{QString()};
  TClientDataSet* t = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSIndicExm")) : nullptr;
  if (t)
    for (t->First(); !t->Eof(); t->Next()) {
      FIndcIds.push_back(Fld(t, "INDCEXM_ID")->Value());
      FIndcNames << Fld(t, "INDCEXM_NAME")->AsString();
    }
  // A chosen name stands for its id, the empty entry for "-1" (cleared by the module's rule).
  TField* f = Fld(Edited(), "INDCEXM_ID");
  // The handlers hold their own copies of both lists. The field's present OnSetText is captured
  // before SetFieldTexts replaces it, so the module's rule still gets the value.
  SetFieldTexts(
      f,
      [ids = FIndcIds, names = FIndcNames](TField* fld, QString& text, bool) {
        // Starts from the raw code, so an id that is not in the table stays visible as a number.
        text = fld->AsString();
        for (size_t i = 1; i < ids.size(); ++i)
          if (!fld->IsNull() && VarToStr(ids[i]) == fld->AsString()) text = names[int(i)];
      },
      [ids = FIndcIds, names = FIndcNames, typed = f->OnSetText](TField* fld, const QString& text) {
        // With ids {null, 7} and names {"", "A"}, an empty text gives "-1", "A" gives "7", and a
        // typed "7" is not a name and passes unchanged.
        const int i = names.indexOf(text);
        const QString key = i == 0 ? QStringLiteral("-1") : i > 0 ? VarToStr(ids[size_t(i)]) : text;
        if (typed) typed(fld, key);
        else fld->SetAsString(key);
      });
}

void TfrmPersSluchAnswRslt::showEvent(QShowEvent* event) {
  TfrmPersSluchAnswBase::showEvent(event);
  // Without a module FShown stays false, so a later show can still do the setup.
  if (FShown || !FDtMd) return;
  FShown = true;
  BuildIndications();
  // Comes after BuildIndications because the pick list is taken from FIndcNames.
  ShowColumns();
  if (Edited()->Active()) Edited()->First();
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    TIBQuery* q = Edited();
    lblDsName->setText(q && q->Active() && !q->IsEmpty() ? Fld(q, "DS_NAME_JOIN")->AsString() : QString());
    UpdateActions();
  };
  // Called by hand once, as assigning the handler does not run it for the current row.
  dSrcActive->OnDataChange(dSrcActive, nullptr);
}

// The columns are laid out again whenever the results are reopened.
void TfrmPersSluchAnswRslt::ShowColumns() {
  BindActive(dbgEhPrsSlAnswRslt, {{"QSTNGRP_ID", " № грп"},
                                  {"C_QSTNGRP_NAME", "Наименование группы вопросов"},
                                  {"PRSSLANSWRSLT_DS_SET", "Набор DS"},
                                  {"DSUN_CD", "Диагноз /отклон"},
                                  {"INDCEXM_ID", "Показание"},
                                  {"PRSSLANSWRSLT_NOTES", "Примечание"}});
  TDBGridEh* g = dbgEhPrsSlAnswRslt;
  for (const auto& [name, width] : std::initializer_list<std::pair<const char*, int>>{
           {"QSTNGRP_ID", 44}, {"C_QSTNGRP_NAME", 260}, {"PRSSLANSWRSLT_DS_SET", 90}, {"DSUN_CD", 90},
           {"INDCEXM_ID", 200}, {"PRSSLANSWRSLT_NOTES", 160}})
    g->Column(QLatin1String(name)).Width = width;
  g->Column(QStringLiteral("QSTNGRP_ID")).ReadOnly = true;
  g->Column(QStringLiteral("C_QSTNGRP_NAME")).ReadOnly = true;
  g->Column(QStringLiteral("INDCEXM_ID")).PickList = FIndcNames;
  g->ApplyColumns();
}

void TfrmPersSluchAnswRslt::UpdateActions() {
  // The action pointers start as null, so a call made before BuildControls created them ends here.
  if (!actPrsSlAnswRsltApply) return;
  const bool pending = HasPending();
  actPrsSlAnswRsltApply->setEnabled(pending);
  // The report receives the case id and not the rows on screen, so printing waits until pending
  // changes are written.
  actPrint->setEnabled(!pending);
}

void TfrmPersSluchAnswRslt::actRefreshExecute() {
  FDtMd->OpenAnswRslt(CaseId());
  ShowColumns();
}

void TfrmPersSluchAnswRslt::actPrintExecute() { PrintReport(cRepAnswRslt); }

void TfrmPersSluchAnswRslt::actPrsSlAnswRsltExecExecute() {
  QString msg;
  // Either check returns false with its text in msg; the second is not asked when the first fails.
  if (!FDtMd->HasAnswers(CaseId(), msg) || !FDtMd->GetUnansweredQstn(CaseId(), msg)) {
    ShowErrorMsg(msg);
    return;
  }
  FDtMd->CalcAnswRslt(CaseId());
}

void TfrmPersSluchAnswRslt::actPrsSlAnswRsltApplyExecute() { FDtMd->ApplyPrsSlAnswRslt(); }

void TfrmPersSluchAnswRslt::actOkExecute() {
  // A failed write leaves the window open with the rows as they are.
  if (FDtMd->ApplyPrsSlAnswRslt()) SetModalResult(QDialog::Accepted);
}
