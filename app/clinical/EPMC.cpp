/*
 * Shows one patient's medical records in a grid and runs the work on the selected one, from adding
 * and signing to binding it to a visit and keeping its attached file. The opener sets the patient
 * and context ids first, then FormShow loads the person, the sections and the list. Rows pass from
 * the data module through dSrcEPMC to the grid, and Cur reads the current row for the handlers.
 * UpdateActions turns that row into enabled or disabled actions, a state that many handlers test
 * before they act. Parameters for the records library travel in the global gEPMCPrm, filled just
 * before RunOp.
 */
#include "EPMC.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DMEPMC.h"
#include "DMEPMRFile.h"
#include "DMLookup.h"
#include "DMMsgLog.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "MiravoProc.h"
#include "PlugInPrm.h"
#include "PrmEPMRTp.h"
#include "ShowFile.h"
#include "StrList.h"
#include "UnEPMCPrm.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WinMsg.h"

TfrmEPMC::TfrmEPMC(QWidget* owner) : TFormBase(owner), FSections(new TStringList(true)) {
  setObjectName(QStringLiteral("frmEPMC"));
  setWindowTitle(QStringLiteral("Электронная медицинская карта"));
  SetHelpContext(21);
  // The header gives this pointer no initial value, and Cur, FormShow and actRefreshExecute all
  // test it for null, so it has to be cleared before anything can call them.
  DtMdEPMC = nullptr;  // made on the first show, when the database object is known
  auto* main = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tlBarEPMC"));
  main->addWidget(bar);
  const auto act = [this](const QString& text, const char* name, const QKeySequence& key, const char* image) {
    return NewWindowAction(this, text, name, key, QLatin1String(image));
  };
  actIns = act(QStringLiteral("Добавить"), "actIns", QKeySequence(Qt::Key_Insert), "DATASETINSERT");
  actEdt = act(QStringLiteral("Изменить"), "actEdt", QKeySequence(Qt::Key_F9), "DATASETEDIT");
  actPrint = act(QStringLiteral("Печать"), "actPrint", QKeySequence(Qt::ALT | Qt::Key_P), "PRINT");
  actWrite = act(QStringLiteral("Подписать"), "actWrite", QKeySequence(), "WRITE");
  actDel = act(QStringLiteral("Удалить"), "actDel", QKeySequence(Qt::CTRL | Qt::Key_Delete), "DATASETDELETE");
  actRefresh = act(QStringLiteral("Обновить"), "actRefresh", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH");
  actRefresh->setToolTip(QStringLiteral("Обновить изображение на экране"));
  actLinkVis = act(QStringLiteral("Привязать к услуге АПП"), "actLinkVis", QKeySequence(), "");
  actLinkCs = act(QStringLiteral("Привязать к услуге КС/ДС"), "actLinkCs", QKeySequence(), "");
  actLinkCs->setEnabled(false);
  actUnLink = act(QStringLiteral("Отменить привязку к услуге"), "actUnLink", QKeySequence(), "");
  actCalcSum = act(QStringLiteral("Определить стоимость обследований"), "actCalcSum", QKeySequence(), "");
  actFileAttach = act(QStringLiteral("Прикрепить внешний файл"), "actFileAttach", QKeySequence(), "PAPERCLIP");
  actFileDelete = act(QStringLiteral("Удалить внешний файл"), "actFileDelete", QKeySequence(), "FIELDCLEAR");
  actFileShow = act(QStringLiteral("Показать внешний файл"), "actFileShow", QKeySequence(), "LOOKDOC");
  actClose = act(QStringLiteral("Закрыть"), "actClose", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  connect(actClose, &QAction::triggered, this, &QWidget::close);
  auto* menu = new QMenuBar(this);
  menu->setObjectName(QStringLiteral("mnMain"));
  QMenu* fileMenu = menu->addMenu(QStringLiteral("Файл"));
  fileMenu->addAction(actClose);
  actHelp = menu->addAction(QStringLiteral("Помощь"));
  actHelp->setObjectName(QStringLiteral("actHelp"));
  connect(actHelp, &QAction::triggered, this, [] { ShowHelpTopic(21, QString()); });
  main->setMenuBar(menu);
  for (QAction* a : {actIns, actEdt, actDel, actRefresh, actPrint, actWrite}) bar->addAction(a);
  auto* more = new QMenu(this);
  for (QAction* a : {actCalcSum, actLinkVis, actLinkCs, actUnLink, actFileAttach, actFileDelete, actFileShow}) more->addAction(a);
  auto* btnMore = new QToolButton(bar);
  btnMore->setObjectName(QStringLiteral("btnMore"));
  btnMore->setText(QStringLiteral("Еще"));
  btnMore->setMenu(more);
  btnMore->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(btnMore);
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  auto* head = new QHBoxLayout();
  head->addWidget(new QLabel(QStringLiteral("Пациент:"), this));
  head->addWidget(lblPrsDescr, 1);
  main->addLayout(head);
  auto* split = new QSplitter(this);
  auto* left = new QWidget(split);
  auto* leftLay = new QVBoxLayout(left);
  leftLay->setContentsMargins(0, 0, 0, 0);
  chBxSection = new QCheckBox(QStringLiteral("Привязать к разделу"), left);
  chBxSection->setObjectName(QStringLiteral("chBxSection"));
  leftLay->addWidget(new QLabel(QStringLiteral("Раздел"), left));
  lstBxSection = new QListWidget(left);
  lstBxSection->setObjectName(QStringLiteral("lstBxSection"));
  leftLay->addWidget(lstBxSection, 1);
  leftLay->addWidget(chBxSection);
  // The source starts without a dataset because the module that owns the query does not exist yet.
  // FormShow attaches the query once, right after it creates the module.
  dSrcEPMC = new TDataSource(nullptr);
  dbgEhEPMC = new TDBGridEh(split);
  dbgEhEPMC->setObjectName(QStringLiteral("dbgEhEPMC"));
  dbgEhEPMC->SetReadOnly(true);
  dbgEhEPMC->SetDataSource(dSrcEPMC);
  // The grid's popup menu holds every action.
  dbgEhEPMC->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The same action objects sit in the toolbar, the "Еще" menu and this popup, so one setEnabled
  // call in UpdateActions changes all the places together.
  for (QAction* a : {actIns, actEdt, actDel, actRefresh, actPrint, actWrite, actCalcSum, actLinkVis, actLinkCs, actUnLink,
                     actFileAttach, actFileDelete, actFileShow})
    dbgEhEPMC->addAction(a);
  split->addWidget(left);
  split->addWidget(dbgEhEPMC);
  split->setStretchFactor(1, 1);
  split->setSizes({220, 800});
  main->addWidget(split, 1);
  lblUslDescr = new QLabel(this);
  lblUslDescr->setObjectName(QStringLiteral("lblUslDescr"));
  auto* usl = new QHBoxLayout();
  usl->addWidget(new QLabel(QStringLiteral("Описание услуги:"), this));
  usl->addWidget(lblUslDescr, 1);
  main->addLayout(usl);
  // Panels "Message", "Status" and "RecCnt", cleared; "Status" shows the list's state.
  stBar = new TStatusBar(this);
  stBar->setObjectName(QStringLiteral("stBar"));
  for (int w : {720, 150, 100}) stBar->AddPanel(w);
  main->addWidget(stBar);
  auto* grid = dbgEhEPMC;
  // A template without a begin date draws its rows maroon.
  grid->OnGetCellParams = [](TDBGridEh* g, int row, TField*, TDBGridEh::TCellParams& p) {
    const TDataSetModel* m = g->DataModel();
    const int col = m ? m->FieldColumn(QStringLiteral("EPMRTP_DT_BEG")) : -1;
    // A missing model also gives col = -1, so the first test must stay first: it keeps
    // m->rowCount() from being reached through a null pointer.
    if (col < 0 || row < 0 || row >= m->rowCount()) return;
    if (m->data(m->index(row, col), Qt::DisplayRole).toString().isEmpty()) p.Text = QColor(128, 0, 0);
  };
  // Turns a handler into a slot that catches its exceptions, since Qt does not support exceptions
  // thrown out of a slot into its event loop. UpdateActions runs after success and after failure
  // alike. Handlers can therefore report an error simply by throwing.
  const auto guarded = [this](void (TfrmEPMC::*handler)()) {
    return [this, handler] {
      try {
        (this->*handler)();
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
      UpdateActions();
    };
  };
  connect(actIns, &QAction::triggered, this, [this, guarded] {
    // UpdateActions leaves "Добавить" alone and actInsExecute uses the module without testing it.
    // This check covers the case where FormShow found no database object and made no module.
    if (DtMdEPMC) guarded(&TfrmEPMC::actInsExecute)();
  });
  connect(actEdt, &QAction::triggered, this, guarded(&TfrmEPMC::actEdtExecute));
  connect(actPrint, &QAction::triggered, this, guarded(&TfrmEPMC::actPrintExecute));
  connect(actWrite, &QAction::triggered, this, guarded(&TfrmEPMC::actWriteExecute));
  connect(actDel, &QAction::triggered, this, guarded(&TfrmEPMC::actDelExecute));
  connect(actLinkVis, &QAction::triggered, this, guarded(&TfrmEPMC::actLinkVisExecute));
  connect(actUnLink, &QAction::triggered, this, guarded(&TfrmEPMC::actUnLinkExecute));
  connect(actCalcSum, &QAction::triggered, this, guarded(&TfrmEPMC::actCalcSumExecute));
  connect(actFileAttach, &QAction::triggered, this, guarded(&TfrmEPMC::actFileAttachExecute));
  connect(actFileDelete, &QAction::triggered, this, guarded(&TfrmEPMC::actFileDeleteExecute));
  connect(actFileShow, &QAction::triggered, this, guarded(&TfrmEPMC::actFileShowExecute));
  connect(actRefresh, &QAction::triggered, this, guarded(&TfrmEPMC::actRefreshExecute));
  connect(dbgEhEPMC, &QAbstractItemView::doubleClicked, this, [this] {
    if (actEdt->isEnabled()) actEdt->trigger();
  });
  connect(chBxSection, &QCheckBox::toggled, this, guarded(&TfrmEPMC::ApplySection));
  connect(lstBxSection, &QListWidget::currentRowChanged, this, [this] {
    lstBxSection->setToolTip(lstBxSection->currentItem() ? lstBxSection->currentItem()->text() : QString());
    // With the check box off, moving through the sections changes just the tooltip; the list is
    // reopened by section only while the box is on.
    if (chBxSection->isChecked()) ApplySection();
  });
  dSrcEPMC->OnDataChange = [this](TDataSource*, TField* field) {
    // A non-null field means that a single value changed, not the row. Skipping it avoids asking
    // the database for the service description again.
    if (field) return;
    lblUslDescr->clear();
    const QVariant vis = Cur("VISMD_ID"), cs = Cur("PRSCS_ID");
    QString text;
    // The visit wins when both ids are filled. The module is used here without a test because Cur
    // returns null while there is no module, so neither branch can be entered then.
    if (!VarIsClear(vis)) DtMdEPMC->GetVisMdDescr(vis.toInt(), text);
    else if (!VarIsClear(cs)) DtMdEPMC->GetPrsCsDescr(cs.toInt(), text);
    lblUslDescr->setText(text);
    UpdateActions();
  };
  // The operation codes used in this form are 2 for adding and editing, 4 for printing and 6 for
  // signing. Printing gets no owner window, the others get this form. Everything else the
  // operation needs must already be in gEPMCPrm when this is called.
  RunOp = [this](std::uint8_t op) { MiravoRunOp(op == 4 ? nullptr : this, DtMdObj ? DtMdObj->Database() : nullptr, op, 0); };
  ExecDialog = [](QDialog* d) { return d->exec(); };
  // Cancelling the dialog gives an empty string, which actFileAttachExecute takes as "do nothing".
  // The filters offer BMP, JPEG, JPG and PDF.
  ChooseFile = [this] {
    return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Файл BMP (*.BMP *.bmp);;Файл JPEG (*.JPEG *.jpeg);;"
                                                            "Файл JPG (*.JPG *.jpg);;Файл PDF (*.PDF *.pdf)"));
  };
  ShowList = [](const QString& title, const QStringList& lines) {
    QString path, err;
    // A report template that cannot be found becomes an exception, which the guarded slot of
    // actCalcSum shows to the user.
    if (!FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, err)) throw Exception(err);
    TDtMdMsgLog log;
    log.ShowMsgLst(path, title, lines);
  };
  resize(1024, 633);
}

QString EPMCFileImageName(const QVariant& blobExists) {
  // Just the value 1 selects the document picture. UpdateActions compares the same field with 1,
  // so the picture and the file actions agree.
  return VarToIntDef(blobExists, 0) == 1 ? QStringLiteral("DOCSINGLE") : QStringLiteral("SPACE");
}

// The data source and the section list have no Qt parent, so they are deleted by hand. This body
// runs before the base class destroys the child widgets, so the grid still exists while its source
// goes away.
TfrmEPMC::~TfrmEPMC() {
  delete dSrcEPMC;
  delete FSections;
}

bool TfrmEPMC::event(QEvent* e) {
  // A refresh request arrives as an event and so bypasses the guarded slots; it needs its own
  // catch. Returning true marks the event as handled and keeps it from the base class.
  if (e->type() == cWmRefresh) {
    try {
      actRefreshExecute();
    } catch (const std::exception& ex) {
      AppHandleException(this, ex);
    }
    return true;
  }
  return TFormBase::event(e);
}

void TfrmEPMC::showEvent(QShowEvent* e) {
  TFormBase::showEvent(e);
  // Spontaneous shows come from the window system, for example when a minimised window is
  // restored, and must not reset the section filter. A show made by the program reloads
  // everything, so the form can be shown again for another patient.
  if (!e->spontaneous()) FormShow();
}

// Gives the value of a field in the current row, or null when there is no module, no open list, no
// row, no such field or no value. Callers test the result with VarIsClear first, because toInt()
// on an empty value yields 0, which looks like an id.
QVariant TfrmEPMC::Cur(const char* field) const {
  if (!DtMdEPMC) return VarNull();
  TDataSet* ds = DtMdEPMC->IBqryEPMC;
  if (!ds->Active() || ds->IsEmpty()) return VarNull();
  TField* f = ds->FindField(QLatin1String(field));
  return f && !f->IsNull() ? f->Value() : VarNull();
}

// Reopens the list for the patient; grpId is a section id, or -1 when no section filter applies.
// The grid is synchronised with the reopened dataset before its columns are bound, and the picture
// and hidden columns are set last, since they refer to columns that must already exist.
void TfrmEPMC::Open(int grpId) {
  DtMdEPMC->OpenEPMC(FPrsId, grpId);
  dbgEhEPMC->SyncDataSet();
  dbgEhEPMC->BindColumns(dSrcEPMC, {{"EPMR_ID", "ID"},
                                    {"MDPRSSET_DESCR", "Выполнил"},
                                    {"MDPRSSET_DESCR_DIR", "Назначил"},
                                    {"EPMR_DTTM_BEG", "Дата время нач"},
                                    {"EPMR_DTTM_END", "Дата время кон"},
                                    {"EPMRTPGRP_NAME", "Группа шаблонов ЭПМЗ"},
                                    {"EPMRTP_NAME", "Шаблон ЭПМЗ"},
                                    {"DSUN_CD", "Диагноз основной"},
                                    {"C_EPMR_BLOB_EXISTS", "Файл"}});
  SetGridImageColumn(dbgEhEPMC, QStringLiteral("C_EPMR_BLOB_EXISTS"), EPMCFileImageName);
  const int grpCol = dbgEhEPMC->DataModel() ? dbgEhEPMC->DataModel()->FieldColumn(QStringLiteral("EPMRTPGRP_NAME")) : -1;
  // With a section chosen, the template group would be the same in each row, so its column is
  // hidden while the box is checked.
  if (grpCol >= 0) dbgEhEPMC->setColumnHidden(grpCol, chBxSection->isChecked());
  UpdateActions();
}

void TfrmEPMC::FormShow() {
  if (!DtMdEPMC) {
    // Without a database object the form stays empty and the module stays null, so the next show
    // tries again from the start.
    if (!DtMdObj) return;
    DtMdEPMC = new TDtMdEPMC(this, DtMdObj);
    dSrcEPMC->SetDataSet(DtMdEPMC->IBqryEPMC);
  }
  DtMdEPMC->Person->SetId(FPrsId);
  // The person is loaded as of the working date kept in gPrivVar, or as of today when that object
  // is absent.
  DtMdEPMC->Person->LoadOnDate(gPrivVar ? gPrivVar->DtWork : QDate::currentDate());
  QString descr;
  DtMdEPMC->Person->GetDescrText(false, descr);
  lblPrsDescr->setText(descr);
  // Signals are blocked while the controls are reset. Otherwise unchecking the box or clearing the
  // list could run ApplySection and open the records in the middle of the reload; the single
  // Open(-1) below does that work once.
  chBxSection->blockSignals(true);
  chBxSection->setChecked(false);
  chBxSection->blockSignals(false);
  lstBxSection->blockSignals(true);
  lstBxSection->clear();
  FSections->Clear();
  DtMdEPMC->AppProcObj->FillEPMRTpGrpLst(false, *FSections);
  // Rows of the list box and items of FSections must keep the same order and count, because
  // ApplySection uses the row number as an index into FSections.
  for (int i = 0; i < FSections->Count(); ++i) lstBxSection->addItem(FSections->Strings(i));
  lstBxSection->blockSignals(false);
  Open(-1);
  StatusBarShowState(stBar, 1, DtMdEPMC->IBqryEPMC);
}

void TfrmEPMC::ApplySection() {
  if (chBxSection->isChecked()) {
    // When the box is checked with nothing selected, the first section is taken. For example, row
    // -1 becomes 0 and Open gets the id stored at index 0. The signal is blocked because
    // currentRowChanged would call ApplySection again and open the list twice.
    if (lstBxSection->count() > 0 && lstBxSection->currentRow() < 0) {
      lstBxSection->blockSignals(true);
      lstBxSection->setCurrentRow(0);
      lstBxSection->blockSignals(false);
    }
    const int row = lstBxSection->currentRow();
    // An empty section list leaves the row at -1, and the full list is opened instead of reading
    // an object that is not there.
    Open(row >= 0 ? static_cast<TObjVar*>(FSections->Objects(row))->Value.toInt() : -1);
  } else {
    Open(-1);
  }
}

// Derives all permissions from the current row. For example, a record with no end time, VISMD_ID
// 15 and no file can be edited, printed, deleted, unbound and given a file, but not bound again.
// Signing it also needs a template with a begin date, the same field that decides the maroon rows.
void TfrmEPMC::UpdateActions() {
  const bool row = !VarIsClear(Cur("EPMR_ID"));
  const bool open = row && VarIsClear(Cur("EPMR_DTTM_END"));
  const bool bound = row && (!VarIsClear(Cur("VISMD_ID")) || !VarIsClear(Cur("PRSCS_ID")));
  const bool file = row && Cur("C_EPMR_BLOB_EXISTS").toInt() == 1;
  actEdt->setEnabled(row);
  actPrint->setEnabled(row);
  actWrite->setEnabled(open && !VarIsClear(Cur("EPMRTP_DT_BEG")));
  actDel->setEnabled(open);
  // Binding and unbinding exclude each other: a record bound to a visit or to a PRSCS_ID must be
  // unbound before it can be bound anew.
  actLinkVis->setEnabled(row && !bound);
  actLinkCs->setEnabled(false);
  actUnLink->setEnabled(bound);
  actCalcSum->setEnabled(row);
  actFileAttach->setEnabled(row && !file);
  actFileDelete->setEnabled(file);
  actFileShow->setEnabled(file);
}

void TfrmEPMC::actRefreshExecute() {
  if (!DtMdEPMC) return;
  TDataSet* ds = DtMdEPMC->IBqryEPMC;
  // The position is kept by record id, since row numbers can shift when the list is read again. A
  // list that was never opened stays closed.
  if (ds->Active()) DataSetReopenLocate(ds, QStringLiteral("EPMR_ID"));
  dbgEhEPMC->SyncDataSet();
}

void TfrmEPMC::actInsExecute() {
  int tpId = -1;
  QString ids;
  // A cancelled dialog and an accepted one without a template both end here, before the shared
  // block is touched.
  if (!SelectEPMRTp(DtMdObj, 3, FVisMdId, FAuxId, FPrsUslId, tpId, ids, ExecDialog) || tpId == -1) {
    ShowInfoMsg(QStringLiteral("Тип ЭПМЗ не выбран!"));
    return;
  }
  // The shared block starts from its defaults: no field of an earlier call
  // stays. The list goes whole or the call does not run.
  TEPMCPrm prm;
  if (!SetWholeOrTell(prm.EPMRTpIdSet, ids, QStringLiteral("Типы ЭПМЗ"))) return;
  gEPMCPrm = prm;
  gEPMCPrm.PrsId = FPrsId;
  gEPMCPrm.EPMRTpId = tpId;
  // The id -1 stands for a record that does not exist yet.
  gEPMCPrm.EPMRId = -1;
  gEPMCPrm.EPMRDt = DateTimeToPrm(QDateTime::currentDateTime());
  gEPMCPrm.UserId = DtMdEPMC->AppProcObj->GetCurUserId();
  gEPMCPrm.EPMRKnd = FLinkKind;
  gEPMCPrm.VisMdCd = FVisMdId;
  gEPMCPrm.EPMRCtxId2 = FAuxId;
  gEPMCPrm.EPMRCtxId3 = FPrsUslId;
  RunOp(2);
  actRefreshExecute();
  // The id is read back from the shared block after the operation, not from a local copy. The
  // refresh has to come first, because a new record is not in the list until it is reopened.
  DtMdEPMC->IBqryEPMC->Locate(QStringLiteral("EPMR_ID"), gEPMCPrm.EPMRId, 0);
}

void TfrmEPMC::actEdtExecute() {
  if (VarIsClear(Cur("EPMR_ID"))) return;
  // Starting from a fresh block keeps values of an earlier operation, such as a visit id set while
  // adding, from leaking into this one.
  gEPMCPrm = TEPMCPrm();
  gEPMCPrm.PrsId = FPrsId;
  gEPMCPrm.EPMRId = Cur("EPMR_ID").toInt();
  gEPMCPrm.EPMRTpId = Cur("EPMRTP_ID").toInt();
  gEPMCPrm.EPMRDt = DateTimeToPrm(Cur("EPMR_DTTM_BEG").toDateTime());
  gEPMCPrm.UserId = DtMdEPMC->AppProcObj->GetCurUserId();
  gEPMCPrm.EPMRCtxId3 = FPrsUslId;
  (void)gEPMCPrm.EPMRTpIdSet.SetWhole(QStringLiteral("-1"));
  RunOp(2);
}

void TfrmEPMC::actPrintExecute() {
  if (VarIsClear(Cur("EPMR_ID"))) return;
  gEPMCPrm = TEPMCPrm();
  gEPMCPrm.PrsId = FPrsId;
  gEPMCPrm.EPMRTpId = Cur("EPMRTP_ID").toInt();
  gEPMCPrm.EPMRId = Cur("EPMR_ID").toInt();
  gEPMCPrm.EPMRDt = DateTimeToPrm(Cur("EPMR_DTTM_BEG").toDateTime());
  RunOp(4);
}

void TfrmEPMC::actWriteExecute() {
  if (!actWrite->isEnabled()) return;
  gEPMCPrm = TEPMCPrm();
  // Signing passes just the record and its template. The list is reopened afterwards so that the
  // row and its enabled actions follow what the database now holds.
  gEPMCPrm.EPMRId = Cur("EPMR_ID").toInt();
  gEPMCPrm.EPMRTpId = Cur("EPMRTP_ID").toInt();
  RunOp(6);
  actRefreshExecute();
}

void TfrmEPMC::actDelExecute() {
  if (!actDel->isEnabled()) return;
  const int id = Cur("EPMR_ID").toInt();
  // The template name is inserted last, so a text such as %1 inside it is not mistaken for a
  // placeholder. Marker %2 occurs twice and both become line breaks.
  const QString text = QStringLiteral("Удалить запись с ID: %1%2Дата время нач: %3%2Тип ЭПМЗ: %4?")
                           .arg(id)
                           .arg(QChar(13))
                           .arg(Cur("EPMR_DTTM_BEG").toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")))
                           .arg(VarToStr(Cur("EPMRTP_NAME")));
  if (!AskOkCancel(text)) return;
  QString msg;
  // True means that the record is in use; msg then explains it and nothing is deleted. The id was
  // taken before the question, so the record checked and deleted is the one named in it.
  if (DtMdEPMC->AppProcObj->CheckRecInUse(5, id, msg)) {
    ShowErrorMsg(msg);
    return;
  }
  if (DtMdEPMC->DelEPMR(id)) actRefreshExecute();
}

void TfrmEPMC::actLinkVisExecute() {
  if (!actLinkVis->isEnabled() || !gDtMdLookup) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetPrsVisLookupQry(FPrsId, keyIdx, caption);
  QVariant v = VarNull();
  // The variant starts as null, so a lookup closed without a choice and one accepted without a
  // value both stop before the database is changed.
  if (!q || !ShowLookupEh(q, v, caption, false, keyIdx) || VarIsClear(v)) return;
  if (DtMdEPMC->LinkEPMRToVisMd(Cur("EPMR_ID").toInt(), v.toInt())) actRefreshExecute();
}

void TfrmEPMC::actUnLinkExecute() {
  if (!actUnLink->isEnabled()) return;
  const int id = Cur("EPMR_ID").toInt();
  if (!AskOkCancel(QStringLiteral("Отменить привязку для ЭПМЗ: %1 ?").arg(id))) return;
  if (DtMdEPMC->UnLinkEPMRFromUsl(id)) actRefreshExecute();
}

void TfrmEPMC::actCalcSumExecute() {
  if (VarIsClear(Cur("EPMR_ID"))) return;
  QStringList lines;
  QString err;
  // The record's start date goes along with its id. On failure err becomes the exception text and
  // no list is shown.
  if (!DtMdEPMC->CalcEPMRStdSum(Cur("EPMR_ID").toInt(), lines, err, Cur("EPMR_DTTM_BEG").toDate())) throw Exception(err);
  ShowList(QStringLiteral("Список услуг (назначений) ЭПМЗ"), lines);
}

void TfrmEPMC::actFileAttachExecute() {
  if (!actFileAttach->isEnabled()) return;
  const QString file = ChooseFile ? ChooseFile() : QString();
  if (file.isEmpty()) return;
  // The file module lives just for this operation, and a throw destroys it as well.
  TDtMdEPMRFile dm(nullptr, DtMdObj);
  QString err;
  if (!dm.LinkEPMRFile(Cur("EPMR_ID").toInt(), file, err)) throw Exception(err);
  actRefreshExecute();
}

void TfrmEPMC::actFileDeleteExecute() {
  if (!actFileDelete->isEnabled()) return;
  if (!AskOkCancel(QStringLiteral("Удалить прикрепленный файл?"))) return;
  TDtMdEPMRFile dm(nullptr, DtMdObj);
  QString err;
  if (!dm.DelEPMRFile(Cur("EPMR_ID").toInt(), err)) throw Exception(err);
  actRefreshExecute();
}

void TfrmEPMC::actFileShowExecute() {
  if (!actFileShow->isEnabled()) return;
  TDtMdEPMRFile dm(nullptr, DtMdObj);
  QString file, err;
  if (!dm.ExtractEPMRFile(Cur("EPMR_ID").toInt(), file, err)) {
    // A failure with an empty message is a quiet stop; a failure with text goes to the user as an
    // exception.
    if (!err.isEmpty()) throw Exception(err);
    return;
  }
  // The dialog has this form as parent but belongs to the unique_ptr, so it is destroyed on
  // leaving the method and does not pile up among the form's children. ExecDialog blocks until it
  // closes, so the pointer outlives its use.
  auto v = std::unique_ptr<TfrmShowFile>(TFormBase::Create<TfrmShowFile>(this));
  v->SetFileName(file);
  v->SetTemporary(true);
  ExecDialog(v.get());
}
