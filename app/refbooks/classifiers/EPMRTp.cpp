/*
 * Shows the list of templates from IBqryEPMRTp and turns its commands into runs of the plug-in.
 * OpenList makes the data module and the data source on first use, and the source's OnDataChange
 * keeps the buttons in step with the cursor through UpdateActions. An action reads the current row
 * with CurrentId, fills gEPMCPrm and calls RunMiravo; the block has to be filled first, because
 * the call itself carries only the operation number. The plug-in answers with cWmRefresh, which
 * event() turns into RefreshAfterPlugIn. Export and import bypass the plug-in and go straight to
 * FDm with the id and a file name.
 */
#include "EPMRTp.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppScale.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DMEPMRTp.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "FormActions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "MiravoProc.h"
#include "UnEPMCPrm.h"
#include "VarUtils.h"
#include "WinMsg.h"

namespace {
// The plug-in's operations on templates.
constexpr std::uint8_t cEPMRTpOpEdit = 0, cEPMRTpOpDelete = 1, cEPMRTpOpTest = 3;

// The folder the transfer dialogs start in: the private folder when it exists.
QString epmrtpStartDir() { return QDir(gPrivDir).exists() && !gPrivDir.isEmpty() ? gPrivDir : QDir::homePath(); }

// The dialog is made once and kept in the caller's QPointer, which turns null if the dialog is
// destroyed, so the next call makes a new one. The mode counts only at creation: saving and
// opening therefore need separate pointers.
QFileDialog* epmrtpXmlDialog(QWidget* owner, QPointer<QFileDialog>& dialog, QFileDialog::AcceptMode mode) {
  if (!dialog) {
    dialog = new QFileDialog(owner);
    dialog->setDefaultSuffix(QStringLiteral("XML"));
    dialog->setNameFilters({QStringLiteral("Файлы XML (*.XML)"), QStringLiteral("Все (*.*)")});
    dialog->setAcceptMode(mode);
    // The window asks its own overwrite question.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
  }
  return dialog;
}
}  // namespace

// The window deletes itself on closing, so a pointer to it must not be kept past that.
// UpdateActions at the end runs while FDm is still null and so starts the row actions disabled.
TfrmEPMRTp::TfrmEPMRTp(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmEPMRTp"));
  setWindowTitle(QStringLiteral("Шаблон ЭПМЗ"));
  setWindowFlags(Qt::Window);
  setAttribute(Qt::WA_DeleteOnClose);
  const auto act = [this](const char* caption, const char* hint, const char* name, const QKeySequence& key,
                          const char* image, const std::function<void()>& run) {
    // UpdateActions follows the run because an action may change the rows without a data-change
    // event reaching the window.
    QAction* a = NewRunAction(this, QString::fromUtf8(caption), name, key, image, [this, run] {
      run();
      UpdateActions();
    });
    if (hint) a->setToolTip(QString::fromUtf8(hint));
    addAction(a);
    return a;
  };
  actEPMRTpIns = act("Добавить", "Создать новый шаблон", "actEPMRTpIns", QKeySequence(Qt::Key_Insert), "DATASETINSERT",
                     [this] { actEPMRTpInsExecute(); });
  actEPMRTpEdt = act("Изменить", "Изменить шаблон", "actEPMRTpEdt", QKeySequence(Qt::Key_F9), "DATASETEDIT",
                     [this] { actEPMRTpEdtExecute(); });
  actEPMRTpCopy = act("Копировать", "Создать новый документ по образцу текущего", "actEPMRTpCopy", QKeySequence(),
                      nullptr, [this] { actEPMRTpCopyExecute(); });
  actEPMRTpDel = act("Удалить", "Удалить шаблон", "actEPMRTpDel", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                     "DATASETDELETE", [this] { actEPMRTpDelExecute(); });
  actEPMRTpTestForm = act("Тестировать", "Тестировать форму шаблона", "actEPMRTpTestForm", QKeySequence(), nullptr,
                          [this] { actEPMRTpTestFormExecute(); });
  actEPMRTpRefresh = act("Обновить", "Обновить набор данных (Ctrl+R)", "actEPMRTpRefresh", QKeySequence(Qt::CTRL | Qt::Key_R),
                         "REFRESH", [this] { actEPMRTpRefreshExecute(); });
  actEPMRTpPrint = act("Печать", nullptr, "actEPMRTpPrint", QKeySequence(), "PRINT", [this] { actEPMRTpPrintExecute(); });
  actEPMRTpImportXML = act("Импорт", nullptr, "actEPMRTpImportXML", QKeySequence(), nullptr,
                           [this] { actEPMRTpImportXMLExecute(); });
  actEPMRTpExportXML = act("Экспорт", nullptr, "actEPMRTpExportXML", QKeySequence(), nullptr,
                           [this] { actEPMRTpExportXMLExecute(); });
  actFormClose = act("Закрыть", nullptr, "actFormClose", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN", [this] { close(); });

  auto* lay = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  QMenu* file = menuBar->addMenu(QStringLiteral("Файл"));
  file->addAction(actFormClose);
  QMenu* edit = menuBar->addMenu(QStringLiteral("Шаблон"));
  edit->addActions({actEPMRTpIns, actEPMRTpEdt, actEPMRTpCopy, actEPMRTpDel});
  edit->addSeparator();
  edit->addActions({actEPMRTpTestForm, actEPMRTpRefresh, actEPMRTpPrint});
  edit->addSeparator();
  edit->addActions({actEPMRTpImportXML, actEPMRTpExportXML});
  QAction* help = menuBar->addAction(QStringLiteral("Помощь"));
  connect(help, &QAction::triggered, this, [this] { ShowHelpTopic(HelpContext(), QString()); });
  lay->setMenuBar(menuBar);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("pnlToolBar"));
  auto* barLay = new QHBoxLayout(bar);
  barLay->setContentsMargins(2, 2, 2, 2);
  for (QAction* a : {actEPMRTpIns, actEPMRTpEdt, actEPMRTpCopy, actEPMRTpDel, actEPMRTpTestForm, actEPMRTpRefresh,
                     actEPMRTpPrint, actEPMRTpImportXML, actEPMRTpExportXML}) {
    auto* b = new QToolButton(bar);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barLay->addWidget(b);
  }
  barLay->addStretch(1);
  lay->addWidget(bar);
  dbgEhEPMRTp = new TDBGridEh(this);
  dbgEhEPMRTp->setObjectName(QStringLiteral("dbgEhEPMRTp"));
  dbgEhEPMRTp->SetReadOnly(true);
  dbgEhEPMRTp->setSelectionBehavior(QAbstractItemView::SelectRows);
  pmEPMRTp = new QMenu(dbgEhEPMRTp);
  pmEPMRTp->addActions({actEPMRTpIns, actEPMRTpEdt, actEPMRTpCopy, actEPMRTpDel, actEPMRTpTestForm, actEPMRTpRefresh,
                        actEPMRTpPrint, actEPMRTpImportXML, actEPMRTpExportXML});
  pmEPMRTp->setDefaultAction(actEPMRTpEdt);
  dbgEhEPMRTp->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dbgEhEPMRTp, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmEPMRTp->popup(dbgEhEPMRTp->viewport()->mapToGlobal(p)); });
  // A double click goes through the action and not straight to the handler, so it gets the same
  // UpdateActions afterwards and does nothing on an empty list.
  connect(dbgEhEPMRTp, &QAbstractItemView::doubleClicked, this, [this] {
    if (actEPMRTpEdt->isEnabled()) actEPMRTpEdt->trigger();
  });
  lay->addWidget(dbgEhEPMRTp, 1);
  StatusBar = new TStatusBar(this);
  StatusBar->AddPanel(200);
  lay->addWidget(StatusBar);
  resize(930, 574);
  UpdateActions();
}

// The handler is dropped first so that unbinding the grid and closing the list can't call
// UpdateActions on a half-destroyed window. The grid lets go of FSrc before it is deleted; FSrc
// has no parent and is freed here, while FDm was made with this window as its owner.
TfrmEPMRTp::~TfrmEPMRTp() {
  if (FSrc) FSrc->OnDataChange = nullptr;
  dbgEhEPMRTp->SetDataSource(nullptr);
  if (FDm) FDm->CloseEPMRTp();
  delete FSrc;
}

bool TfrmEPMRTp::OpenList() {
  // Both AllowShow and showEvent come here, so the second call must be free of effect. After a
  // failed opening FOpened stays false and the next call tries again with the same FDm and FSrc.
  if (FOpened) return true;
  if (!FDm) {
    FDm = new TDtMdEPMRTp(this, DtMdObj);
    FSrc = new TDataSource(FDm->IBqryEPMRTp);
    FSrc->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  }
  FOpened = FDm->OpenEPMRTp();
  if (FOpened) {
    dbgEhEPMRTp->BindColumns(FSrc, {{"EPMRTP_NAME", QStringLiteral("Наименование")},
                                    {"EPMRTPGRP_NAME", QStringLiteral("Наименование группы ")},
                                    {"EPMRTP_DT_BEG", QStringLiteral("Дата нач")},
                                    {"EPMRTP_DT_END", QStringLiteral("Дата кон")}});
    // The widths are set after BindColumns has defined the columns, and ApplyColumns then brings
    // them to the grid.
    dbgEhEPMRTp->Column(QStringLiteral("EPMRTP_NAME")).Width = ScaleValue(480);
    dbgEhEPMRTp->Column(QStringLiteral("EPMRTPGRP_NAME")).Width = ScaleValue(220);
    dbgEhEPMRTp->ApplyColumns();
  }
  UpdateActions();
  return FOpened;
}

void TfrmEPMRTp::showEvent(QShowEvent* event) {
  // Covers a window shown without AllowShow having been asked; otherwise the list is already open
  // and this returns at once.
  OpenList();
  TFormBase::showEvent(event);
  // A spontaneous show comes from the window system, such as restoring a minimized window, and is
  // not a first showing by the program.
  if (!event->spontaneous()) ActivateToolButton();
}

void TfrmEPMRTp::closeEvent(QCloseEvent* event) {
  if (FDm) FDm->CloseEPMRTp();
  TFormBase::closeEvent(event);
}

bool TfrmEPMRTp::event(QEvent* e) {
  // The request is consumed here and does not reach the base class.
  if (e->type() == cWmRefresh) {
    RefreshAfterPlugIn();
    return true;
  }
  // Activation resumes the actions, deactivation suspends them.
  if (e->type() == QEvent::WindowActivate) ActivateToolButton();
  return TFormBase::event(e);
}

// "Добавить" and "Обновить" are left out of the loop because they make sense on an empty or closed
// list. Import is in it, since a file is read into the current template and not into a new one.
void TfrmEPMRTp::UpdateActions() {
  TDataSet* q = FDm ? FDm->IBqryEPMRTp : nullptr;
  const bool rows = q && q->Active() && !q->IsEmpty();
  for (QAction* a : {actEPMRTpEdt, actEPMRTpCopy, actEPMRTpDel, actEPMRTpTestForm, actEPMRTpPrint, actEPMRTpImportXML,
                     actEPMRTpExportXML})
    a->setEnabled(rows);
  if (StatusBar && q && q->Active()) StatusBar->SetPanelText(0, QStringLiteral("Записей: %1").arg(q->RecordCount()));
}

// Gives -1 when there is no module, no open list, no row or a null id. The actions stop on -1, and
// since a missing FDm also gives -1, code after that check may use FDm.
int TfrmEPMRTp::CurrentId() const {
  TDataSet* q = FDm ? FDm->IBqryEPMRTp : nullptr;
  if (!q || !q->Active() || q->IsEmpty()) return -1;
  return int(VarToIntDef(q->FieldValue(QStringLiteral("EPMRTP_ID")), -1));
}

QString TfrmEPMRTp::CurrentName() const {
  TDataSet* q = FDm ? FDm->IBqryEPMRTp : nullptr;
  if (!q || !q->Active() || q->IsEmpty()) return QString();
  return VarToStr(q->FieldValue(QStringLiteral("EPMRTP_NAME"))).trimmed();
}

void TfrmEPMRTp::RunMiravo(std::uint8_t op) {
  MiravoRunOp(this, DtMdObj ? DtMdObj->Database() : nullptr, op, HelpContext());
}

void TfrmEPMRTp::RefreshAfterPlugIn() {
  if (!FDm) return;
  TDataSet* q = FDm->IBqryEPMRTp;
  // The position has to be read before Close; 0 stands for a list that was not open and rules out
  // the return by number.
  const int recNo = q->Active() ? q->RecNo() : 0;
  try {
    q->Close();
    q->Open();
    // The id is tried first and the row number is the fallback. If row 7 of 7 has gone and the id
    // isn't found, the reopened list has 6 rows, 7 <= 6 fails and the cursor stays where Open left
    // it.
    if (!q->Locate(QStringLiteral("EPMRTP_ID"), gEPMCPrm.EPMRTpIdSrc) && recNo > 0 && recNo <= q->RecordCount())
      q->SetRecNo(recNo);
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
  }
  UpdateActions();
}

void TfrmEPMRTp::actEPMRTpInsExecute() {
  // Adding, changing and copying share one operation and differ only in the pair EPMRTpId /
  // EPMRTpIdSrc: -1 / -1 for a new template, 12 / 12 to change template 12, -1 / 12 to copy it.
  gEPMCPrm.EPMRTpId = -1;
  gEPMCPrm.EPMRTpIdSrc = -1;
  RunMiravo(cEPMRTpOpEdit);
  TDataSet* q = FDm ? FDm->IBqryEPMRTp : nullptr;
  // An EPMRTpId other than -1 after the run names a template to move to; if it is still -1, the
  // cursor is left alone.
  if (q && q->Active() && gEPMCPrm.EPMRTpId != -1) q->Locate(QStringLiteral("EPMRTP_ID"), gEPMCPrm.EPMRTpId);
}

void TfrmEPMRTp::actEPMRTpEdtExecute() {
  const int id = CurrentId();
  if (id == -1) return;
  gEPMCPrm.EPMRTpId = id;
  gEPMCPrm.EPMRTpIdSrc = id;
  RunMiravo(cEPMRTpOpEdit);
}

void TfrmEPMRTp::actEPMRTpCopyExecute() {
  const int id = CurrentId();
  if (id == -1) return;
  // -1 as the target keeps the source template from being the one edited.
  gEPMCPrm.EPMRTpId = -1;
  gEPMCPrm.EPMRTpIdSrc = id;
  RunMiravo(cEPMRTpOpEdit);
}

void TfrmEPMRTp::actEPMRTpDelExecute() {
  const int id = CurrentId();
  if (id == -1) return;
  // The question comes before the block is touched, so a refusal leaves gEPMCPrm as it was.
  if (!AskOkCancel(QStringLiteral("Удалить запись с 'Шаблон': '%1'?").arg(CurrentName()))) return;
  gEPMCPrm.EPMRTpId = id;
  RunMiravo(cEPMRTpOpDelete);
}

void TfrmEPMRTp::actEPMRTpTestFormExecute() {
  const int id = CurrentId();
  if (id == -1) return;
  gEPMCPrm.EPMRTpId = id;
  RunMiravo(cEPMRTpOpTest);
}

void TfrmEPMRTp::actEPMRTpRefreshExecute() {
  if (!FDm) return;
  try {
    TDataSet* q = FDm->IBqryEPMRTp;
    // An open list is reopened and put back on its row by EPMRTP_ID; a closed one is opened anew
    // and has no row to return to.
    if (q->Active()) DataSetReopenLocate(q, QStringLiteral("EPMRTP_ID"));
    else FDm->OpenEPMRTp();
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
  }
}

void TfrmEPMRTp::actEPMRTpPrintExecute() { ShowInfoMsg(QStringLiteral("Извините, эта функция пока не реализована.")); }

QFileDialog* TfrmEPMRTp::SaveDialog() { return epmrtpXmlDialog(this, FSaveDialog, QFileDialog::AcceptSave); }

QFileDialog* TfrmEPMRTp::OpenDialog() { return epmrtpXmlDialog(this, FOpenDialog, QFileDialog::AcceptOpen); }

void TfrmEPMRTp::actEPMRTpExportXMLExecute() {
  const int id = CurrentId();
  if (id == -1) return;
  QFileDialog* dlg = SaveDialog();
  // The dialog is reused between exports, so the folder and the suggested name are set anew for
  // the current template on each run.
  dlg->setDirectory(epmrtpStartDir());
  dlg->selectFile(QStringLiteral("%1.XML").arg(CurrentName()));
  if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return;
  const QString file = QDir::toNativeSeparators(dlg->selectedFiles().first());
  // The old file stays until the new one is complete.
  if (QFileInfo::exists(file) && !AskOkCancel(QStringLiteral("Файл %1 уже существует, перезаписать его?").arg(file))) return;
  QString error;
  // A false result brings its reason in error, which is shown in place of the success message.
  if (FDm->ExportEPMRTpToXml(id, file, error)) ShowInfoMsg(QStringLiteral("Файл %1 успешно сформирован!").arg(file));
  else ShowErrorMsg(error);
}

void TfrmEPMRTp::actEPMRTpImportXMLExecute() {
  const int id = CurrentId();
  if (id == -1) return;
  QFileDialog* dlg = OpenDialog();
  dlg->setDirectory(epmrtpStartDir());
  dlg->selectFile(QStringLiteral("%1.XML").arg(CurrentName()));
  if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return;
  const QString file = QDir::toNativeSeparators(dlg->selectedFiles().first());
  QString error;
  // The id of the current row goes along with the file: it says which template receives the
  // contents.
  if (FDm->ImportEPMRTpFromXml(id, file, error)) ShowInfoMsg(QStringLiteral("Импорт из Файл %1 прошел успешно!").arg(file));
  else ShowErrorMsg(error);
}
