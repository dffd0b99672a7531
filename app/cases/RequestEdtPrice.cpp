// The money tabs of the request editor: the service summary of the computed
// list with its sums, the discount per patient and the diagnoses of a
// service, and the service summary of the working list.
#include "RequestEdt.h"
#include "FieldAccess.h"

#include "DBGridEh.h"
#include "DMRequestEdt.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "RequestPrsUslDisc.h"
#include "VarUtils.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
}  // namespace

// Adds up each listed field over the rows the dataset holds now, so the totals follow the loaded
// rows and not the server. An inactive dataset returns early and the label keeps its former text,
// while an open but empty one shows 0.00 for each sum. The label's text is replaced as a whole, so
// all sums of one footer must come in a single call.
void TfrmRequestEdt::SetFooterSums(QLabel* label, TDataSet* ds, std::initializer_list<TFooterSum> sums) {
  if (!ds->Active()) return;
  QString text = QStringLiteral("Итого: ");
  for (const TFooterSum& s : sums) {
    double total = 0;
    // The field's index is looked up once per sum; the rows are then read by number, with no
    // cursor movement in this loop.
    const int idx = Fld(ds, s.Field)->Index();
    for (int r = 0; r < ds->RecordCount(); ++r) total += ds->RowValue(r, idx).toDouble();
    // The first arg fills %1 and %2 in one pass and the second puts the number into %3 with two
    // decimals: 1234.5 becomes 1234.50. The font tag makes the label treat the text as rich text.
    // Captions go through UTF-8 because they are Cyrillic.
    text += QStringLiteral("  %1: <font color=%2>%3</font> ")
                .arg(QString::fromUtf8(s.Caption), QLatin1String(s.Color))
                .arg(total, 0, 'f', 2);
  }
  label->setText(text);
}

// Builds the page for either money tab and stores its grid and footer in the members for that
// side, so it has to run once with each value of fact before BindPriceGrids uses them. The actions
// placed on the buttons and in the menu must already exist.
QWidget* TfrmRequestEdt::BuildPriceList(QWidget* owner, bool fact) {
  auto* page = new QWidget(owner);
  auto* lay = new QVBoxLayout(page);
  auto* bar = new QHBoxLayout;
  const auto button = [page, bar](QAction* a) {
    auto* b = new QToolButton(page);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
  };
  if (fact) {
    button(actPrsSlUslFactPrint);
    button(actPrsSlUslFactRefresh);
  } else {
    button(actPrsSlUslCalcPrint);
    button(actPrsSlUslCalcRefresh);
    button(actPrsSlUslDisc);
  }
  bar->addStretch(1);
  lay->addLayout(bar);
  auto* grid = new TDBGridEh(page);
  grid->setObjectName(QLatin1String(fact ? "dbgEhPrsSlUslFact" : "dbgEhPrsSlUslCalc"));
  grid->SetReadOnly(true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setAlternatingRowColors(true);
  // With this policy the right-click menu consists of the actions added to the grid itself, so the
  // addAction calls below are what fill it.
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  grid->addAction(fact ? actRqstUslNotFound : actPrsSlUslRefNotFound);
  if (!fact) grid->addAction(actPrsSlUslSchmNotFound);
  lay->addWidget(grid, 1);
  auto* footer = new QLabel(page);
  footer->setObjectName(QLatin1String(fact ? "lblPrsSlUslFactFooter" : "lblPrsSlUslCalcFooter"));
  footer->setAlignment(Qt::AlignRight);
  lay->addWidget(footer);
  (fact ? dbgEhPrsSlUslFact : dbgEhPrsSlUslCalc) = grid;
  (fact ? lblPrsSlUslFactFooter : lblPrsSlUslCalcFooter) = footer;
  return page;
}

// Binds both grids and recomputes both footers. The sums are not updated by themselves, so this
// must run again after either dataset is reopened.
void TfrmRequestEdt::BindPriceGrids() {
  TDtMdRequestEdt* dm = DtMd();
  dbgEhPrsSlUslCalc->BindColumns(dm->dSrcPrsSlUslCalc, {{"USL_CD_JOIN", QStringLiteral("Код услуги")},
                                                        {"USL_NAME_JOIN", QStringLiteral("Наименование услуги")},
                                                        {"USLPR_PRICE_CALC", QStringLiteral("Цена")},
                                                        {"USL_CNT_CALC", QStringLiteral("Кол (схема)")},
                                                        {"USL_CNT_DISC", QStringLiteral("Кол (-)")},
                                                        {"C_PRSSLU_SM_NORM", QStringLiteral("Сумма (min)")},
                                                        {"C_PRSSLU_SM_DISC", QStringLiteral("Сумма (-)")},
                                                        {"C_PRSSLU_SM_CALC", QStringLiteral("Сумма (расч)")}});
  dbgEhPrsSlUslFact->BindColumns(dm->dSrcPrsSlUslFact, {{"USL_CD_JOIN", QStringLiteral("Код услуги")},
                                                        {"USL_NAME_JOIN", QStringLiteral("Наименование услуги")},
                                                        {"USLPR_PRICE_FACT", QStringLiteral("Цена (факт)")},
                                                        {"USL_CNT_FACT", QStringLiteral("Кол (факт)")},
                                                        {"USL_CNT_EXEC", QStringLiteral("Кол (вып)")},
                                                        {"SM_FACT", QStringLiteral("Сумма (факт)")},
                                                        {"SM_EXEC", QStringLiteral("Сумма (вып)")}});
  SetFooterSums(lblPrsSlUslCalcFooter, dm->IBqryPrsSlUslCalc,
                {{"Сумма (min)", "C_PRSSLU_SM_NORM", "navy"}, {"Сумма (-)", "C_PRSSLU_SM_DISC", "red"},
                 {"Сумма (расч)", "C_PRSSLU_SM_CALC", "navy"}});
  SetFooterSums(lblPrsSlUslFactFooter, dm->IBqryPrsSlUslFact,
                {{"Сумма (факт)", "SM_FACT", "navy"}, {"Сумма (вып)", "SM_EXEC", "green"}});
}

// Reads FDm directly and not through DtMd(), so the module must already have been made. Refreshing
// needs just an open dataset, which lets an empty list be reloaded; the row actions also need a
// row, because their handlers read the current service without checking for one.
void TfrmRequestEdt::UpdatePriceActions(bool readOnly, bool waits) {
  TDataSet* calc = FDm->IBqryPrsSlUslCalc;
  // Active() comes first so that IsEmpty() is not asked of a closed dataset.
  const bool hasCalc = calc->Active() && !calc->IsEmpty();
  actPrsSlUslCalcRefresh->setEnabled(calc->Active());
  actPrsSlUslDisc->setEnabled(hasCalc && !readOnly);
  actPrsSlUslRefNotFound->setEnabled(hasCalc && !waits);
  actPrsSlUslSchmNotFound->setEnabled(hasCalc && !waits);
  actPrsSlUslFactRefresh->setEnabled(FDm->IBqryPrsSlUslFact->Active());
}

// The computed sum priced anew and the coefficient renewed, the request
// saved; the summaries reopened on the same service.
void TfrmRequestEdt::actPrsSlUslCalcRefreshExecute() {
  TDtMdRequestEdt* dm = DtMd();
  // The service id is copied out before the save reopens the summaries. An empty list gives an
  // invalid QVariant, which later skips the Locate.
  const QVariant uslId = dm->IBqryPrsSlUslCalc->IsEmpty() ? QVariant() : Fld(dm->IBqryPrsSlUslCalc, "USL_ID")->Value();
  // The order matters: the request is saved only if the recalculation succeeded, and the row is
  // sought only after a successful reopen. The actions are updated below in either case.
  if (dm->RefreshRqstSmCalc(RqstId()) && SaveAndReopen() && uslId.isValid())
    dm->IBqryPrsSlUslCalc->Locate(QStringLiteral("USL_ID"), uslId);
  UpdateActions();
}

void TfrmRequestEdt::actPrsSlUslFactRefreshExecute() {
  DataSetReopenLocate(DtMd()->IBqryPrsSlUslFact, QStringLiteral("USL_ID"));
  // Rebinding after the reopen brings the footer sums in line with the new rows.
  BindPriceGrids();
  UpdateActions();
}

// Being virtual, this lets a subclass supply the answer without opening the modal window.
bool TfrmRequestEdt::ExecPrsSlUslDisc(TfrmRequestPrsUslDisc* dlg) { return dlg->exec() == QDialog::Accepted; }

// Prepares the dialog for the current service, handing over the data objects and the service
// before it is run. The dialog lives on the stack and is gone when the method returns.
void TfrmRequestEdt::actPrsSlUslDiscExecute() {
  TDtMdRequestEdt* dm = DtMd();
  TDataSet* calc = dm->IBqryPrsSlUslCalc;
  TfrmRequestPrsUslDisc dlg(this);
  dlg.SetDtMdObj(DtMdObj);
  dlg.DoCreate();
  dlg.SetDtMdRequestEdt(dm);
  // Both parts are filled in one arg call, so a percent sign followed by a digit inside the code
  // is not taken for the place of the name.
  dlg.SetUsl(RqstId(), Fld(calc, "USL_ID")->AsInteger(),
             QStringLiteral("%1 %2").arg(Fld(calc, "USL_CD_JOIN")->AsString(), Fld(calc, "USL_NAME_JOIN")->AsString()));
  // Accepting the dialog runs the full refresh, which also saves the request; cancelling skips it.
  if (ExecPrsSlUslDisc(&dlg)) actPrsSlUslCalcRefreshExecute();
}

void TfrmRequestEdt::actPrsSlUslRefNotFoundExecute() {
  TDtMdRequestEdt* dm = DtMd();
  TDataSet* calc = dm->IBqryPrsSlUslCalc;
  const QString code = Fld(calc, "USL_CD_JOIN")->AsString();
  QString err, text;
  // A false result means the query failed and err holds the reason. True covers both answers, told
  // apart by whether text is empty.
  if (!dm->GetUslWrkEnvNotFound(RqstId(), Fld(calc, "USL_ID")->AsInteger(), err, text)) {
    ShowErrorMsg(err);
    return;
  }
  ShowWrkEnvNotFound(code, text);
}

void TfrmRequestEdt::ShowWrkEnvNotFound(const QString& code, const QString& text) {
  if (text.isEmpty()) ShowInfoMsg(QStringLiteral("Услуга %1 указана для всех условий труда данной заявки.").arg(code));
  else ShowWarningMsg(QStringLiteral("Услуга %1 не найдена для:").arg(code) + QLatin1Char('\r') + text);
}

// Takes the same three-way path as the working conditions check, but the error text comes from the
// module's LastError().
void TfrmRequestEdt::actPrsSlUslSchmNotFoundExecute() {
  TDtMdRequestEdt* dm = DtMd();
  TDataSet* calc = dm->IBqryPrsSlUslCalc;
  const QString code = Fld(calc, "USL_CD_JOIN")->AsString();
  QString text;
  if (!dm->GetPrsSlUslSchmNotFound(RqstId(), Fld(calc, "USL_ID")->AsInteger(), text)) {
    ShowErrorMsg(dm->LastError());
    return;
  }
  // Empty text is the good outcome here: no patient lacks the service. Otherwise text is shown
  // under the heading, after a carriage return.
  if (text.isEmpty()) ShowInfoMsg(QStringLiteral("Услуга %1 указана в схемах всех пациентов данной заявки.").arg(code));
  else ShowWarningMsg(QStringLiteral("Услуга %1 не найдена в схеме для пациентов:").arg(code) + QLatin1Char('\r') + text);
}
