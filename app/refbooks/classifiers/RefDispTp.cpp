/*
 * Places two editable grids in a splitter: the classifier's own grid above and one over
 * IBqryDispTpRslt below, each with its own navigator and data source. The shared actions work
 * through dSrcActive, and FocusChanged points it at the list whose box gains the focus, after
 * posting the edit of the box being left. RefreshDataSet hands the key, the work date, the check
 * box state and the order to gDtMdRef.
 */
#include "RefDispTp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppScale.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMRef.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "LookupEh.h"

namespace {
TRefClassifierRow RefDispTpRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Вид диспансеризации");
  r.DataSet = gDtMdRef->IBqryDispTp;
  r.KeyField = QStringLiteral("DSPTP_ID");
  r.Columns = {{"DSPTP_ID", "Код"}, {"DSPTP_NAME", "Наименование"}, {"DSPTP_DT_BEG", "Дата нач"}, {"DSPTP_DT_END", "Дата кон"}};
  r.ClientSize = QSize(784, 476);
  r.OuterSize = QSize(930, 507);
  r.EndField = QStringLiteral("DSPTP_DT_END");
  // A pointer to member: it names the setting without needing a TPrivVar object here.
  r.Switch = &TPrivVar::ShowActualDispTp;
  return r;
}

const QColor cDispTpNavy(0, 0, 128);

// A list's box: its flat navigator (insert, delete, post, cancel) over its grid.
TDBNavigatorExt* DispTpBox(QGroupBox* box, TDBGridEh* grid, TDataSource* source, QWidget* window) {
  auto* lay = new QVBoxLayout(box);
  lay->setContentsMargins(2, 2, 2, 2);
  auto* nav = new TDBNavigatorExt(box);
  // All buttons are hidden first, so the four shown next do not depend on the navigator's
  // defaults.
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b) nav->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(false);
  for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbPost, TDBNavigatorExt::nbCancel})
    nav->Button(b)->setVisible(true);
  NavigatorSetEditHints(nav);
  // The window is the context object, so the connection ends with it. The data set is asked from
  // the source at each click, not fixed when the box is built.
  QObject::connect(nav, &TDBNavigatorExt::ButtonClicked, window, [source, window](int b) {
    try {
      DataSetNavigate(source->DataSet(), b);
    } catch (const std::exception& e) {
      AppHandleException(window, e);
    }
  });
  lay->addWidget(nav, 0, Qt::AlignLeft);
  lay->addWidget(grid, 1);
  return nav;
}
}  // namespace

TfrmRefDispTp::TfrmRefDispTp(QWidget* owner) : TfrmRefClassifier(owner, RefDispTpRow()) {
  OrderBy = QStringLiteral("DSPTP_ID");
  // Each list gets a source of its own, because dSrcActive switches between the two data sets as
  // the focus moves.
  dSrcDispTp = new TDataSource(gDtMdRef->IBqryDispTp);
  dSrcDispTpRslt = new TDataSource(gDtMdRef->IBqryDispTpRslt);
  Splitter = new QSplitter(Qt::Vertical, pnlClient);
  grBxDispTp = new QGroupBox(QStringLiteral("Вид диспансеризации"), Splitter);
  grBxDispTp->setObjectName(QStringLiteral("grBxDispTp"));
  grBxDispTp->setMinimumHeight(cKindsMinHeight);
  grBxDispTpRslt = new QGroupBox(QStringLiteral("Результат диспансеризации"), Splitter);
  grBxDispTpRslt->setObjectName(QStringLiteral("grBxDispTpRslt"));
  grBxDispTpRslt->setMinimumHeight(80);
  dbgEhDispTp = GridEh;
  dbgEhDispTp->setObjectName(QStringLiteral("dbgEhDispTp"));
  // Bound to its own source, the upper grid keeps showing its list while dSrcActive points at the
  // results.
  dbgEhDispTp->SetDataSource(dSrcDispTp);
  dbNavExtDispTp = DispTpBox(grBxDispTp, dbgEhDispTp, dSrcDispTp, this);
  dbNavExtDispTp->setObjectName(QStringLiteral("dbNavExtDispTp"));
  dbgEhDispTpRslt = new TDBGridEh(grBxDispTpRslt);
  dbgEhDispTpRslt->setObjectName(QStringLiteral("dbgEhDispTpRslt"));
  dbgEhDispTpRslt->setProperty("Tag", 1);
  dbNavExtDispTpRslt = DispTpBox(grBxDispTpRslt, dbgEhDispTpRslt, dSrcDispTpRslt, this);
  dbNavExtDispTpRslt->setObjectName(QStringLiteral("dbNavExtDispTpRslt"));
  dbgEhDispTpRslt->BindColumns(dSrcDispTpRslt, {{"RSLTSLDSP_ID", "Код"},
                                                {"RSLTSLDSP_NAME", "Наименование"},
                                                {"DSPTPRSLT_DT_BEG", "Дата нач"},
                                                {"DSPTPRSLT_DT_END", "Дата кон"}});
  dbgEhDispTpRslt->Column(QStringLiteral("RSLTSLDSP_ID")).Ellipsis = true;
  dbgEhDispTpRslt->Column(QStringLiteral("RSLTSLDSP_ID")).Color = cLookupBk;
  dbgEhDispTpRslt->Column(QStringLiteral("RSLTSLDSP_NAME")).Color = palette().color(QPalette::Button);
  dbgEhDispTpRslt->Column(QStringLiteral("RSLTSLDSP_NAME")).ReadOnly = true;
  dbgEhDispTpRslt->ApplyColumns();
  dbgEhDispTpRslt->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  ColourEndedRows(dbgEhDispTpRslt, QStringLiteral("DSPTPRSLT_DT_END"), Row.EndColor);
  // The handler present after ColourEndedRows is kept and called last by the new one, so a text
  // colour it sets for an ended row overrides the two column colours. ColourEndedRows therefore
  // has to run before this line.
  auto ended = dbgEhDispTpRslt->OnGetCellParams;
  dbgEhDispTpRslt->OnGetCellParams = [ended](TDBGridEh* g, int row, TField* f, TDBGridEh::TCellParams& p) {
    if (f && f->FieldName() == QLatin1String("RSLTSLDSP_ID")) p.Text = cLookupFont;
    if (f && f->FieldName() == QLatin1String("RSLTSLDSP_NAME")) p.Text = cDispTpNavy;
    ended(g, row, f, p);
  };
  // Dragging the handle cannot shrink either box to nothing.
  Splitter->setCollapsible(0, false);
  Splitter->setCollapsible(1, false);
  ClientLayout()->addWidget(Splitter);
  connect(Splitter, &QSplitter::splitterMoved, this, &TfrmRefDispTp::SplitterMoved);
  connect(dbgEhDispTpRslt, &TDBGridEh::EditButtonClick, this, [this](TField* f) {
    // The cell button goes through the action, so a click does nothing while the action is
    // disabled.
    if (f && f->FieldName() == QLatin1String("RSLTSLDSP_ID")) actLookup->trigger();
  });
  connect(actLookup, &QAction::triggered, this, &TfrmRefDispTp::actLookupExecute);
  // The signal covers the whole application, so FocusChanged has to sort out the moves that
  // concern this window.
  connect(qApp, &QApplication::focusChanged, this, &TfrmRefDispTp::FocusChanged);
}

TfrmRefDispTp::~TfrmRefDispTp() {
  // The grids are child widgets and outlive this destructor body, so they must let go of the
  // sources before these are deleted. dSrcActive drops its data set as well, as the data sets live
  // on in gDtMdRef.
  for (TDBGridEh* g : {dbgEhDispTp, dbgEhDispTpRslt}) g->SetDataSource(nullptr);
  dSrcActive->SetDataSet(nullptr);
  delete dSrcDispTp;
  delete dSrcDispTpRslt;
}

void TfrmRefDispTp::showEvent(QShowEvent* event) {
  TfrmRefClassifier::showEvent(event);
  // A show event sent by the window system, such as on restoring the window, does not repeat the
  // set-up below.
  if (event->spontaneous()) return;
  ShowNavigatorMoveButtonsOnly(92);
  dbgEhDispTpRslt->SetReadOnly(false);
}

bool TfrmRefDispTp::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  const bool ok =
      gDtMdRef->RefreshDispTp(keyValue, paramValue, TDtMdRef::WorkDate(), chBxShowDataSetActual->isChecked(), orderBy);
  // The failure is shown here and also returned, so the caller learns of it too.
  if (!ok) ShowErrorMsg(gDtMdRef->LastError);
  return ok;
}

// A kinds box moved below its minimum is set back to it.
void TfrmRefDispTp::SplitterMoved() {
  QList<int> sizes = Splitter->sizes();
  if (sizes.size() < 2 || sizes[0] >= cKindsMinHeight) return;
  // The lower box gives up what the upper one lacks, so the total stays the same: 120 and 300
  // become 150 and 270.
  sizes[1] -= cKindsMinHeight - sizes[0];
  sizes[0] = cKindsMinHeight;
  Splitter->setSizes(sizes);
}

// Entering a box makes its list the active one; leaving it posts its pending edit.
void TfrmRefDispTp::FocusChanged(QWidget* old, QWidget* now) {
  // A null now means the application has lost the focus. That case and a move to another window,
  // such as a dialog, are ignored, so a pending edit stays open meanwhile.
  if (!now || now->window() != this) return;
  const std::pair<QGroupBox*, TDataSource*> lists[] = {{grBxDispTp, dSrcDispTp}, {grBxDispTpRslt, dSrcDispTpRslt}};
  // Posting comes before the switch of the active list. Moves inside one box do not post, and a
  // failed post is reported but does not stop the switch.
  for (const auto& [box, source] : lists)
    if (old && box->isAncestorOf(old) && !box->isAncestorOf(now)) {
      TDataSet* ds = source->DataSet();
      try {
        DataSetSetMode(ds, 1);
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
    }
  // Focus moves within a box also arrive here, so the data set is assigned only when it really
  // differs.
  for (const auto& [box, source] : lists)
    if (box->isAncestorOf(now) && dSrcActive->DataSet() != source->DataSet()) {
      dSrcActive->SetDataSet(source->DataSet());
      break;
    }
  UpdateActions();
}

void TfrmRefDispTp::actLookupUpdate() {
  // The base sets its own state first; the next line then overrides it, enabling the lookup just
  // for the code column of the lower grid.
  TfrmRefPattern::actLookupUpdate();
  actLookup->setEnabled(FocusedColumnIn(dbgEhDispTpRslt, {QStringLiteral("RSLTSLDSP_ID")}));
}

void TfrmRefDispTp::actLookupExecute() {
  // The state is worked out again at the moment of the call, since the focused column may have
  // changed since the last update.
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  Word keyIdx = 0;
  QString caption;
  // keyIdx and caption pass through this call before the lookup uses them, and a null query ends
  // the action without opening anything.
  TIBQuery* lookup = gDtMdLookup->GetRsltSlDspLookupQry(QVariant(), QVariant(), caption, keyIdx);
  if (!lookup) return;
  ShowLookupEhForField(gDtMdRef->IBqryDispTpRslt, QStringLiteral("RSLTSLDSP_ID"), lookup, false, keyIdx, caption);
}
