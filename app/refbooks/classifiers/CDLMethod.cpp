/*
 * Builds a form with two lists, methods above and their results below, over the datasets of a data
 * module it creates. Navigator clicks run dataset commands through Guarded. FocusChanged watches
 * the application's focus, posts the list being left and points dSrcActive at the one being
 * entered. The pattern's main grid, dataset and key are those of the methods.
 */
#include "CDLMethod.h"

#include <QApplication>
#include <QGroupBox>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppScale.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMCDLMethod.h"
#include "DMRef.h"
#include "DTools2DataSet.h"
#include "IBQuery.h"

TfrmCDLMethod::TfrmCDLMethod(QWidget* owner) : TfrmRefPattern(owner) {
  setWindowTitle(QStringLiteral("Метод лабораторной диагностики"));
  DtMdCDLMethod = new TDtMdCDLMethod(this, gDtMdRef->DtMdObj);
  // The methods' source belongs to the data module, but this one is the form's own and is deleted
  // in the destructor.
  dSrcCDLResult = new TDataSource(DtMdCDLMethod->IBQryCDLResult);
  Splitter = new QSplitter(Qt::Vertical, pnlClient);
  // Builds one group box with its navigator and grid; nav and grid are references, so the form's
  // members are set from inside.
  const auto list = [this](const QString& caption, const QString& boxName, const QString& navName,
                           const QString& gridName, TDataSource* source, TDBNavigatorExt*& nav, TDBGridEh*& grid) {
    auto* box = new QGroupBox(caption, Splitter);
    box->setObjectName(boxName);
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(2, 2, 2, 2);
    nav = new TDBNavigatorExt(box);
    nav->setObjectName(navName);
    // All buttons are hidden first, then the four editing ones are shown again.
    for (int b = 0; b < TDBNavigatorExt::nbCount; ++b) nav->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(false);
    for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbPost, TDBNavigatorExt::nbCancel})
      nav->Button(b)->setVisible(true);
    connect(nav, &TDBNavigatorExt::ButtonClicked, this,
            [this, source](int b) { Guarded([source, b] { DataSetNavigate(source->DataSet(), b); }); });
    grid = new TDBGridEh(box);
    grid->setObjectName(gridName);
    lay->addWidget(nav, 0, Qt::AlignLeft);
    lay->addWidget(grid, 1);
    return box;
  };
  grBxCDLMethod = list(QStringLiteral("Метод диагностики"), QStringLiteral("grBxCDLMethod"),
                       QStringLiteral("dbNavExtCDLMethod"), QStringLiteral("dbgEhCDLMethod"), DtMdCDLMethod->dSrcCDLMethod,
                       dbNavExtCDLMethod, dbgEhCDLMethod);
  grBxCDLResult = list(QStringLiteral("Результат метода"), QStringLiteral("grBxCDLResult"),
                       QStringLiteral("dbNavExtCDLResult"), QStringLiteral("dbgEhCDLResult"), dSrcCDLResult,
                       dbNavExtCDLResult, dbgEhCDLResult);
  ClientLayout()->addWidget(Splitter);
  // The methods grid is the pattern's: its edit mode turns it read-only and grey.
  GridEh = dbgEhCDLMethod;
  MainDataSet = DtMdCDLMethod->IBQryCDLMethod;
  KeyFieldName = QStringLiteral("CDLM_ID");
  dSrcActive->SetDataSet(MainDataSet);
  dbgEhCDLMethod->BindColumns(DtMdCDLMethod->dSrcCDLMethod, {{"CDLM_NAME", "Метод диагностики"}});
  dbgEhCDLResult->BindColumns(dSrcCDLResult, {{"CDLR_NAME", "Результат метода"}});
  connect(qApp, &QApplication::focusChanged, this, &TfrmCDLMethod::FocusChanged);
}

TfrmCDLMethod::~TfrmCDLMethod() {
  // The child grids are destroyed only after this body has run, so they are detached before the
  // source they use is deleted.
  for (TDBGridEh* g : {dbgEhCDLMethod, dbgEhCDLResult}) g->SetDataSource(nullptr);
  dSrcActive->SetDataSet(nullptr);
  delete dSrcCDLResult;
}

// Focus and navigator handlers run their dataset work through here, because an exception must not
// travel out through Qt's signal delivery.
void TfrmCDLMethod::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmCDLMethod::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window, and need no new setup.
  if (event->spontaneous()) return;
  ShowNavigatorMoveButtonsOnly(88);
  for (TDBNavigatorExt* nav : {dbNavExtCDLMethod, dbNavExtCDLResult}) NavigatorSetEditHints(nav);
  // The pattern's edit mode governs the methods grid only, so the results grid is made editable
  // here.
  dbgEhCDLResult->SetReadOnly(false);
}

// Entering a group box makes its list the active one; leaving it posts its pending edit.
void TfrmCDLMethod::FocusChanged(QWidget* old, QWidget* now) {
  // The signal covers the whole application. Focus that goes nowhere or to another window, such as
  // a message box, neither posts an edit nor changes the active list.
  if (!now || now->window() != this) return;
  const std::pair<QGroupBox*, TDataSet*> lists[] = {{grBxCDLMethod, DtMdCDLMethod->IBQryCDLMethod},
                                                    {grBxCDLResult, DtMdCDLMethod->IBQryCDLResult}};
  // The list being left is posted before the active one changes. Moving between a navigator and
  // the grid in the same box does not count as leaving.
  for (const auto& [box, ds] : lists)
    if (old && box->isAncestorOf(old) && !box->isAncestorOf(now)) {
      // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
      TDataSet* d = ds;
      Guarded([d] { DataSetPostIfEdit(d); });
    }
  // Focus inside the form but outside both boxes matches neither, so the last active list stays
  // active.
  for (const auto& [box, ds] : lists)
    if (box->isAncestorOf(now) && dSrcActive->DataSet() != ds) {
      dSrcActive->SetDataSet(ds);
      break;
    }
  UpdateActions();
}
