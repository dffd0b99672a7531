/*
 * Runs the editing window of one record: FormShow copies FEPMR into the header controls and
 * frameEPMR, ReadHeader copies the header back, and actApplyExecute saves through FEPMRMap. FEPMR
 * and FEPMRMap must be set before the window is shown. FEPMR->IsModified is the shared switch:
 * edits raise it, a successful save clears it, and UpdateActions derives from it which buttons
 * work. A record with Id -1 is not stored yet, so files and child records are refused until it has
 * been applied. Files of the whole record and child records go through their own data modules,
 * apart from Apply.
 */
#include "EPMREdt.h"
#include "OutFileSet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableWidget>

#include "AppHandlers.h"
#include "DMEPMREdt.h"
#include "DMEPMRFile.h"
#include "EdtControls.h"
#include "PrmEPMRTp.h"
#include "ShowFile.h"
#include "UnEPMRTp.h"
#include "AppScale.h"
#include "ConvText.h"
#include "DMImage.h"
#include "DMLookup.h"
#include "DMValidate.h"
#include "DTools2Date.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "EPMRWriteEdt.h"
#include "IBQuery.h"
#include "DMQry.h"
#include "LookupEh.h"
#include "MedPersSetExt.h"
#include "UnMedPersSet.h"
#include "PrmVar.h"
#include "UframeEPMR.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnEPMRPrint.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WinMsg.h"

namespace {
QAction* epmrEdtAction(QObject* owner, const char* name, const QString& text, const char* image, const QKeySequence& key = {}) {
  auto* a = new QAction(text, owner);
  a->setObjectName(QLatin1String(name));
  a->setIcon(ImageIcon(QLatin1String(image)));
  if (!key.isEmpty()) a->setShortcut(key);
  return a;
}
}  // namespace

TfrmEPMREdt::TfrmEPMREdt(QWidget* owner, TDtMdObj* dtMdObj)
    : QDialog(owner), FDtMdObj(dtMdObj), FDtMd(new TDtMdEPMREdt(this, dtMdObj)), FDtMdFile(new TDtMdEPMRFile(this, dtMdObj)) {
  setObjectName(QStringLiteral("frmEPMREdt"));
  auto* main = new QVBoxLayout(this);
  // Buttons.
  auto* bar = new QHBoxLayout();
  actApply = epmrEdtAction(this, "actApply", QStringLiteral("Применить"), "APPLY", QKeySequence(Qt::CTRL | Qt::Key_A));
  actPrint = epmrEdtAction(this, "actPrint", QStringLiteral("Печать"), "PRINT", QKeySequence(Qt::ALT | Qt::Key_P));
  actWrite = epmrEdtAction(this, "actWrite", QStringLiteral("Подписать"), "WRITE");
  actUnWrite = epmrEdtAction(this, "actUnWrite", QStringLiteral("Отменить подпись"), "FIELDCLEAR");
  actFileAttach = epmrEdtAction(this, "actFileAttach", QStringLiteral("Прикрепить внешний файл"), "PAPERCLIP");
  actFileDelete = epmrEdtAction(this, "actFileDelete", QStringLiteral("Удалить внешний файл"), "FIELDCLEAR");
  actFileShow = epmrEdtAction(this, "actFileShow", QStringLiteral("Показать внешний файл"), "LOOKDOC");
  for (QAction* a : {actApply, actPrint, actWrite, actUnWrite, actFileAttach, actFileDelete, actFileShow}) {
    auto* b = new QToolButton(this);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addWidget(b);
    addAction(a);
  }
  bar->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) bar->addWidget(b);
  main->addLayout(bar);
  // Patient.
  auto* prs = new QFormLayout();
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  lblPrsScSt = new QLabel(this);
  lblPrsScSt->setObjectName(QStringLiteral("lblPrsScSt"));
  prs->addRow(QStringLiteral("Пациент:"), lblPrsDescr);
  prs->addRow(QStringLiteral("Социальный статус:"), lblPrsScSt);
  main->addLayout(prs);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("tbShEPMR"));
  auto* pageLay = new QVBoxLayout(page);
  auto* hdr = new QGridLayout();
  dtTmPckDtBeg = NewDateEdit(page);
  dtTmPckDtBeg->setObjectName(QStringLiteral("dtTmPckDtBeg"));
  dtTmPckTmBeg = new QTimeEdit(page);
  dtTmPckTmBeg->setObjectName(QStringLiteral("dtTmPckTmBeg"));
  dtTmPckTmBeg->setDisplayFormat(QStringLiteral("HH:mm"));
  edPodrCd = new QLineEdit(page);
  edPodrCd->setObjectName(QStringLiteral("edPodrCd"));
  edPodrCd->setProperty("tag", 1);
  edPodrCd->setToolTip(QStringLiteral("Код подразделения"));
  lblPodrName = new QLabel(page);
  lblPodrName->setObjectName(QStringLiteral("lblPodrName"));
  edMdPrsSet = new QLineEdit(page);
  edMdPrsSet->setObjectName(QStringLiteral("edMdPrsSet"));
  edMdPrsSet->setReadOnly(true);
  edMdPrsSet->setProperty("tag", 2);
  btnMdPrsSetClear = new QToolButton(page);
  btnMdPrsSetClear->setObjectName(QStringLiteral("btnMdPrsSetClear"));
  btnMdPrsSetClear->setText(QStringLiteral("X"));
  btnMdPrsSetClear->setToolTip(QStringLiteral("Удалить все"));
  lblRsltObr = new QLabel(QStringLiteral("Результат обращ:"), page);
  edRsltObr = new QLineEdit(page);
  edRsltObr->setObjectName(QStringLiteral("edRsltObr"));
  edRsltObr->setProperty("tag", 3);
  edRsltObr->setToolTip(QStringLiteral("Результат обращения"));
  lblRsltObrName = new QLabel(page);
  lblRsltObrName->setObjectName(QStringLiteral("lblRsltObrName"));
  edNotes = new QLineEdit(page);
  edNotes->setObjectName(QStringLiteral("edNotes"));
  lblState = new QLabel(page);
  lblState->setObjectName(QStringLiteral("lblState"));
  lblUserName = new QLabel(page);
  lblUserName->setObjectName(QStringLiteral("lblUserName"));
  chBxFixFields = new QCheckBox(QStringLiteral("Фиксированная часть"), page);
  chBxFixFields->setObjectName(QStringLiteral("chBxFixFields"));
  chBxFixFields->setToolTip(QStringLiteral("Показать фиксированную часть"));
  chBxFixFields->setChecked(true);
  int r = 0;
  hdr->addWidget(new QLabel(QStringLiteral("Дата создания:"), page), r, 0);
  hdr->addWidget(dtTmPckDtBeg, r, 1);
  hdr->addWidget(new QLabel(QStringLiteral("Время создания:"), page), r, 2);
  hdr->addWidget(dtTmPckTmBeg, r, 3);
  hdr->addWidget(new QLabel(QStringLiteral("Состояние:"), page), r, 4);
  hdr->addWidget(lblState, r, 5);
  hdr->addWidget(new QLabel(QStringLiteral("Пользователь:"), page), r, 6);
  hdr->addWidget(lblUserName, r++, 7);
  hdr->addWidget(new QLabel(QStringLiteral("Подразделение:"), page), r, 0);
  hdr->addWidget(edPodrCd, r, 1);
  hdr->addWidget(lblPodrName, r, 2, 1, 2);
  hdr->addWidget(new QLabel(QStringLiteral("Мед перс:"), page), r, 4);
  auto* mp = new QHBoxLayout();
  mp->addWidget(edMdPrsSet, 1);
  mp->addWidget(btnMdPrsSetClear);
  hdr->addLayout(mp, r++, 5, 1, 3);
  hdr->addWidget(lblRsltObr, r, 0);
  hdr->addWidget(edRsltObr, r, 1);
  hdr->addWidget(lblRsltObrName, r, 2, 1, 2);
  hdr->addWidget(new QLabel(QStringLiteral("Примечание:"), page), r, 4);
  hdr->addWidget(edNotes, r++, 5, 1, 3);
  hdr->addWidget(chBxFixFields, r, 0, 1, 2);
  hdr->setColumnStretch(5, 1);
  pageLay->addLayout(hdr);
  frameEPMR = new TframeEPMR(page);
  pageLay->addWidget(frameEPMR, 1);
  PageControl->addTab(page, QStringLiteral("ЭПМЗ"));
  auto* childPage = new QWidget();
  childPage->setObjectName(QStringLiteral("tbShChildren"));
  auto* childLay = new QVBoxLayout(childPage);
  auto* childBar = new QHBoxLayout();
  actChildAdd = epmrEdtAction(this, "actChildAdd", QStringLiteral("Добавить"), "DATASETINSERT", QKeySequence(Qt::Key_Insert));
  actChildEdt = epmrEdtAction(this, "actChildEdt", QStringLiteral("Изменить"), "DATASETEDIT", QKeySequence(Qt::Key_F9));
  actChildDel = epmrEdtAction(this, "actChildDel", QStringLiteral("Удалить"), "DATASETDELETE",
                              QKeySequence(Qt::CTRL | Qt::Key_Delete));
  actChildRefresh = epmrEdtAction(this, "actChildRefresh", QStringLiteral("Обновить"), "REFRESH");
  for (QAction* a : {actChildAdd, actChildEdt, actChildDel, actChildRefresh}) {
    auto* b = new QToolButton(childPage);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    childBar->addWidget(b);
  }
  childBar->addStretch();
  childLay->addLayout(childBar);
  grdChildren = new QTableWidget(0, 6, childPage);
  grdChildren->setObjectName(QStringLiteral("grdChildren"));
  grdChildren->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Дата время нач"), QStringLiteral("Дата время кон"),
                                          QStringLiteral("Группа шаблонов ЭПМЗ"), QStringLiteral("Шаблон ЭПМЗ"),
                                          QStringLiteral("Выполнил")});
  grdChildren->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdChildren->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdChildren->setSelectionMode(QAbstractItemView::SingleSelection);
  grdChildren->horizontalHeader()->setStretchLastSection(true);
  childLay->addWidget(grdChildren, 1);
  PageControl->addTab(childPage, QStringLiteral("Обследования"));
  actIndFileAttach = epmrEdtAction(this, "actIndFileAttach", QStringLiteral("Прикрепить внешний файл"), "PAPERCLIP");
  actIndFileDelete = epmrEdtAction(this, "actIndFileDelete", QStringLiteral("Удалить внешний файл"), "FIELDCLEAR");
  actIndFileShow = epmrEdtAction(this, "actIndFileShow", QStringLiteral("Показать внешний файл"), "LOOKDOC");
  // The frame's file buttons run this window's actions, so the item handlers here can use the file
  // chooser, the viewer and the record's modified flag.
  frameEPMR->btnFileAttach->setDefaultAction(actIndFileAttach);
  frameEPMR->btnFileDelete->setDefaultAction(actIndFileDelete);
  frameEPMR->btnFileShow->setDefaultAction(actIndFileShow);
  main->addWidget(PageControl, 1);
  actLookup = new QAction(this);
  actLookup->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  addAction(actLookup);

  // Wraps a member handler for use as a slot: an exception is reported here instead of escaping
  // into Qt's event loop, and the actions are updated after success and failure alike. The
  // parameter is generic because the handlers differ in return type; the bool of actApplyExecute
  // is dropped here.
  const auto guarded = [this](auto handler) {
    return [this, handler] {
      try {
        (this->*handler)();
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
      UpdateActions();
    };
  };
  connect(actApply, &QAction::triggered, this, guarded(&TfrmEPMREdt::actApplyExecute));
  connect(actPrint, &QAction::triggered, this, guarded(&TfrmEPMREdt::actPrintExecute));
  connect(actWrite, &QAction::triggered, this, guarded(&TfrmEPMREdt::actWriteExecute));
  connect(actUnWrite, &QAction::triggered, this, guarded(&TfrmEPMREdt::actUnWriteExecute));
  connect(actLookup, &QAction::triggered, this, guarded(&TfrmEPMREdt::actLookupExecute));
  connect(actFileAttach, &QAction::triggered, this, guarded(&TfrmEPMREdt::actFileAttachExecute));
  connect(actFileDelete, &QAction::triggered, this, guarded(&TfrmEPMREdt::actFileDeleteExecute));
  connect(actFileShow, &QAction::triggered, this, guarded(&TfrmEPMREdt::actFileShowExecute));
  connect(actIndFileAttach, &QAction::triggered, this, guarded(&TfrmEPMREdt::actIndFileAttachExecute));
  connect(actIndFileDelete, &QAction::triggered, this, guarded(&TfrmEPMREdt::actIndFileDeleteExecute));
  connect(actIndFileShow, &QAction::triggered, this, guarded(&TfrmEPMREdt::actIndFileShowExecute));
  connect(actChildAdd, &QAction::triggered, this, guarded(&TfrmEPMREdt::actChildAddExecute));
  connect(actChildEdt, &QAction::triggered, this, guarded(&TfrmEPMREdt::actChildEdtExecute));
  connect(actChildDel, &QAction::triggered, this, guarded(&TfrmEPMREdt::actChildDelExecute));
  connect(actChildRefresh, &QAction::triggered, this, [this] {
    try {
      const int row = grdChildren->currentRow();
      // The key of the current row is read before the reload so that the same record can be
      // selected again; without a current row -1 is passed and the first row gets selected.
      RefreshChildren(row >= 0 && row < int(FDtMd->Children.size()) ? FDtMd->Children[size_t(row)].EPMRId : -1);
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
  // ChooseFile and ExecDialog are replaceable functions. The attach handlers, the file viewer and
  // the template selection go through them instead of opening a dialog directly.
  ChooseFile = [this] {
    return QFileDialog::getOpenFileName(this, QString(), QString(),
                                        QStringLiteral("Файл BMP (*.BMP *.bmp);;Файл JPEG (*.JPEG *.jpeg);;Файл JPG (*.JPG *.jpg);;"
                                                       "Файл PDF (*.PDF *.pdf)"));
  };
  ExecDialog = [](QDialog* d) { return d->exec(); };
  connect(btnMdPrsSetClear, &QToolButton::clicked, this, guarded(&TfrmEPMREdt::actMdPrsSetClearExecute));
  connect(btnOk, &QPushButton::clicked, this, guarded(&TfrmEPMREdt::btnOkClick));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(0, QStringLiteral("%s::/EPMC.htm#EPMREdt>main")); });
  connect(edPodrCd, &QLineEdit::editingFinished, this, guarded(&TfrmEPMREdt::CheckPodr));
  // textEdited is sent only for the user's typing, so setText in FormShow raises nothing here, and
  // code that fills these fields after a lookup must call SetModified itself. The date and time
  // signals below also follow changes made by the program, which is what FFilling is for.
  for (QLineEdit* e : {edPodrCd, edRsltObr, edNotes}) connect(e, &QLineEdit::textEdited, this, [this] { SetModified(); });
  connect(dtTmPckDtBeg, &QDateEdit::dateChanged, this, [this] { SetModified(); });
  connect(dtTmPckTmBeg, &QTimeEdit::timeChanged, this, [this] { SetModified(); });
  connect(chBxFixFields, &QCheckBox::toggled, this, [this](bool on) { frameEPMR->SetFixVisible(on); });
  // The development buttons set the ages on the record's date first.
  for (QAction* a : {frameEPMR->actPhysDevel, frameEPMR->actNPR}) {
    // The frame's own handlers are cut off first; with both connected, one click would open the
    // development dialog twice.
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    const bool phys = a == frameEPMR->actPhysDevel;
    connect(a, &QAction::triggered, this, [this, phys] {
      try {
        SetAgesOnRecordDate();
        phys ? frameEPMR->actPhysDevelExecute() : frameEPMR->actNPRExecute();
        // The record counts as changed only when the frame reports that the dialog changed
        // something.
        if (frameEPMR->ChangedByDialog()) FEPMR->IsModified = true;
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
      UpdateActions();
    });
  }
  resize(1024, 633);
}

void TfrmEPMREdt::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) {
    // The wait cursor is an application-wide stack, so the restore below has to match this call;
    // the catch in between lets it run after a failed fill too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      FormShow();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
    QApplication::restoreOverrideCursor();
    UpdateActions();
  }
}

// A refresh event only rewrites the state label from the record in memory; nothing is read again
// and the other controls keep their contents.
bool TfrmEPMREdt::event(QEvent* event) {
  if (event->type() == cWmRefresh) {
    lblState->setText(StateText());
    return true;
  }
  return QDialog::event(event);
}

// While FormShow fills the controls the flag stays untouched, but the actions are updated in both
// cases.
void TfrmEPMREdt::SetModified() {
  if (!FFilling && FEPMR) FEPMR->IsModified = true;
  UpdateActions();
}

// Depends on DtTmEnd alone: Null means in work, a value means closed at that time. The text
// therefore follows the value in memory even before it is saved, and code that puts an older value
// back has to set the label again.
QString TfrmEPMREdt::StateText() const {
  if (!FEPMR || VarIsClear(FEPMR->DtTmEnd)) return QStringLiteral("В работе");
  return QStringLiteral("Закрыта %1").arg(FEPMR->DtTmEnd.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

void TfrmEPMREdt::FormShow() {
  if (!FEPMR || !FEPMRMap) return;
  FFilling = true;
  QString tpName;
  FEPMRMap->GetTpName(FEPMR->EPMRTpId, tpName);
  setWindowTitle(QStringLiteral("ЭПМЗ (шаблон: %1)").arg(tpName));
  // The frame needs its data object, record and map before ShowEPMR builds the contents from them.
  frameEPMR->SetDtMdObj(FDtMdObj);
  frameEPMR->SetEPMR(FEPMR);
  frameEPMR->SetEPMRMap(FEPMRMap);
  frameEPMR->ShowEPMR();
  chBxFixFields->setVisible(FEPMR->CountFixFields() > 0);
  // Defaults of a new record from what it is bound to.
  if (FEPMR->Id == -1 && FEPMR->LinkKind == 2 && FEPMR->PrsUslId != -1) {
    QString message, podrCd;
    int mdPrsSetId = -1;
    if (!FEPMRMap->GetPrsUslPodrCd(FEPMR->PrsUslId, podrCd, message)) throw Exception(message);
    if (!FEPMRMap->GetPrsUslMdPrsSetId(FEPMR->PrsUslId, mdPrsSetId, message)) throw Exception(message);
    FEPMR->PodrCdJoin = podrCd;
    FEPMR->MdPrsSetId = mdPrsSetId;
    QVariant descr;
    if (gDtMdValidate) gDtMdValidate->GetMedPersSetDescr(mdPrsSetId, descr);
    FEPMR->MdPrsSetDescr = VarToStr(descr);
  } else if (FEPMR->Id == -1 && FEPMR->LinkKind == 0 && FEPMR->VisMdId != -1) {
    FEPMR->MdPrsSetId = FEPMRMap->GetVisMdPrsSetId(FEPMR->VisMdId);
    QVariant grp;
    FEPMRMap->GetVisUslGrpId(FEPMR->VisMdId, grp);
    FEPMR->UslGrpId = grp;
  }
  // A result can be entered only for a record that belongs to a visit.
  lblRsltObr->setEnabled(FEPMR->VisMdId != -1);
  edRsltObr->setEnabled(FEPMR->VisMdId != -1);
  dtTmPckDtBeg->setDate(FEPMR->DtTmBeg.date());
  dtTmPckTmBeg->setTime(FEPMR->DtTmBeg.time());
  edPodrCd->setText(FEPMR->PodrCdJoin);
  lblPodrName->setText(FEPMR->PodrNameJoin);
  edMdPrsSet->setText(FEPMR->MdPrsSetDescr);
  edMdPrsSet->setToolTip(FEPMR->MdPrsSetDescr);
  edRsltObr->setText(VarIsClear(FEPMR->RsltObrId()) ? QString() : FEPMR->RsltObrId().toString());
  lblRsltObrName->setText(VarIsClear(FEPMR->RsltObrId()) ? QString() : FEPMR->RsltObrName);
  edNotes->setText(FEPMR->Notes);
  lblState->setText(StateText());
  QString user;
  FEPMRMap->GetCurUserName(user);
  lblUserName->setText(user);
  QString prs, scSt;
  if (FEPMR->Person) {
    FEPMR->Person->GetDescrText(false, prs);
    // The social status is asked for on the record's start date, not for today.
    FEPMRMap->GetPrsScStText(FEPMR->Person->Id(), scSt, FEPMR->DtTmBeg.date());
  }
  lblPrsDescr->setText(prs);
  lblPrsScSt->setText(scSt);
  FFilling = false;
  // A record may carry a department code without its name, for instance one just taken from the
  // service; the check then fills in the name and the key.
  if (FEPMR->PodrNameJoin.isEmpty() && !FEPMR->PodrCdJoin.isEmpty()) CheckPodr();
  // Set after the fill, so nothing done above counts as an edit. A new record starts as modified,
  // which lets OK save it untouched; a stored one starts unmodified, and OK then simply closes the
  // window.
  FEPMR->IsModified = FEPMR->Id == -1;
  // The data module is given the record before its children are read.
  FDtMd->SetEPMR(FEPMR);
  RefreshChildren();
  PageControl->setCurrentIndex(0);
}

// Turns the typed code into the record's department. An empty code is allowed and resets the key
// to -1 with both texts cleared. Otherwise key, code and name are written together, and only after
// the validation has passed, so a refused code leaves the record's previous department in place.
// Refusals are thrown, which also stops a save that came here through ReadHeader.
void TfrmEPMREdt::CheckPodr() {
  const QString cd = edPodrCd->text().trimmed();
  if (cd.isEmpty()) {
    FEPMR->PodrId = -1;
    FEPMR->PodrCdJoin.clear();
    FEPMR->PodrNameJoin.clear();
    lblPodrName->clear();
    return;
  }
  if (!gDtMdValidate) throw Exception(QStringLiteral("Проверка подразделения недоступна"));
  TPrmVar prm;
  QString err;
  if (!gDtMdValidate->ValidatePodrCd(gGlbVar ? gGlbVar->LpuId : -1, cd, false, prm, err)) throw Exception(err);
  // A typed code that names no department of the institution is refused.
  if (VarIsClear(prm.PodrId))
    throw Exception(QStringLiteral("Значение поля '%1' не найдено в справочнике '%1'").arg(QStringLiteral("Подразделение")));
  FEPMR->PodrId = prm.PodrId.toInt();
  FEPMR->PodrCdJoin = cd;
  FEPMR->PodrNameJoin = VarToStr(prm.PodrNameJoin);
  lblPodrName->setText(FEPMR->PodrNameJoin);
}

// Copies the header controls into the record; saving and printing both start with it. The
// department is checked again because a shortcut such as Ctrl+A leaves the focus in the field, so
// editingFinished may not have come yet.
void TfrmEPMREdt::ReadHeader() {
  FEPMR->DtTmBeg = QDateTime(dtTmPckDtBeg->date(), dtTmPckTmBeg->time());
  CheckPodr();
  const QString rslt = edRsltObr->text().trimmed();
  // An empty field is stored as Null, so that no result stays distinct from a result with a
  // number.
  FEPMR->SetRsltObrId(rslt.isEmpty() ? VarNull() : QVariant(ConvInt(rslt)));
  FEPMR->Notes = edNotes->text();
  frameEPMR->CollectFixFields();
}

// Returns false when the save is refused and lets exceptions through, so callers have to handle
// both. The record stays modified in either case and can be applied again.
bool TfrmEPMREdt::actApplyExecute() {
  // The frame's text and number editors hand over their contents on exit. A shortcut does not move
  // the focus, so their exit handlers are called here first; otherwise the last value typed would
  // miss the save.
  frameEPMR->memEPMRIndVTxtExit();
  frameEPMR->edEPMRIndVNumExit();
  ReadHeader();
  if (!FEPMRMap->CheckCanSave()) return false;
  // Save works on a local copy of the key, which goes into the record only after success. A new
  // record whose save failed thus keeps -1 and is still treated as new.
  int id = FEPMR->Id;
  if (!FEPMRMap->Save(id)) return false;
  FEPMR->Id = id;
  FEPMR->IsModified = false;
  lblState->setText(StateText());
  UpdateActions();
  return true;
}

void TfrmEPMREdt::btnOkClick() {
  // A refused save keeps the window open with everything that was typed. An unmodified record is
  // accepted without writing.
  if (FEPMR->IsModified && !actApplyExecute()) return;
  accept();
}

// Saves a record whose DtTmEnd has already been changed in memory, for signing as well as for
// taking the signature back. If the save is refused or throws, the earlier end time returns, so
// the record never shows a state that was not stored. The exception is passed on for the caller's
// wrapper to report.
void TfrmEPMREdt::ApplyOrRestoreEnd(const QVariant& priorEnd) {
  bool saved = false;
  try {
    saved = actApplyExecute();
  } catch (...) {
    FEPMR->DtTmEnd = priorEnd;
    lblState->setText(StateText());
    throw;
  }
  if (!saved) FEPMR->DtTmEnd = priorEnd;
  lblState->setText(StateText());
}

void TfrmEPMREdt::actWriteExecute() {
  // A signature change needs an unmodified record, so edits have to be applied before it and are
  // not saved along with it unnoticed.
  if (FEPMR->IsModified) return;
  // Taken before the dialog opens, because the dialog works on the record itself; a cancel puts
  // this value back.
  const QVariant prior = FEPMR->DtTmEnd;
  if (ExecEPMRWriteEdt(this, FEPMR)) {
    ApplyOrRestoreEnd(prior);
  } else {
    FEPMR->DtTmEnd = prior;
    lblState->setText(StateText());
  }
}

void TfrmEPMREdt::actUnWriteExecute() {
  if (FEPMR->IsModified) return;
  if (!AskYesNo(QStringLiteral("Отменить подпись ЭПМЗ?"))) return;
  const QVariant prior = FEPMR->DtTmEnd;
  // Null is the in-work state; the save below makes it permanent, or the prior time returns.
  FEPMR->DtTmEnd = VarNull();
  ApplyOrRestoreEnd(prior);
}

void TfrmEPMREdt::actPrintExecute() {
  // The printout includes header values that are typed but not saved. A department code that is
  // refused stops the printing here.
  ReadHeader();
  TEPMRPrint print(FDtMdObj, -1, FEPMRMap, FEPMR);
  print.Execute();
}

void TfrmEPMREdt::actMdPrsSetClearExecute() {
  FEPMR->MdPrsSetId = -1;
  FEPMR->MdPrsSetDescr.clear();
  edMdPrsSet->clear();
  // The staff field is read-only and not connected to a change signal, so the change has to be
  // reported by hand.
  SetModified();
}

// One shortcut serves three fields, told apart by the tag given to them in the constructor: 1
// department, 2 staff set, 3 result. A widget without a tag, or no focus at all, gives 0 and
// nothing opens.
void TfrmEPMREdt::actLookupExecute() {
  QWidget* w = focusWidget();
  const int tag = w ? w->property("tag").toInt() : 0;
  Word keyIdx = 0;
  QString caption;
  if (tag == 1 && gDtMdLookup) {
    TIBQuery* q = gDtMdLookup->GetPodrLookupQry(gGlbVar ? gGlbVar->LpuId : -1, keyIdx, caption);
    QVariant v = edPodrCd->text().trimmed().isEmpty() ? VarNull() : QVariant(edPodrCd->text().trimmed());
    if (q && ShowLookupEh(q, v, caption, false, keyIdx)) {
      edPodrCd->setText(VarToStr(v));
      // Marked by hand, since setText does not send textEdited; CheckPodr then resolves the picked
      // code just like a typed one.
      SetModified();
      CheckPodr();
    }
  } else if (tag == 2) {
    // The staff sets of the record's department while none is chosen, valid on the record's date.
    TDtMdQry qry(nullptr, FDtMdObj);
    const bool none = FEPMR->MdPrsSetId == -1;
    TMedPersSet set(&qry, FDtMdObj, gGlbVar ? gGlbVar->LpuId : -1, none ? VarNull() : QVariant(FEPMR->MdPrsSetId),
                    none ? QString::number(FEPMR->PodrId) : QStringLiteral("-1"), FEPMR->DtTmBeg.date(), VarNull());
    if (!SelectMedPersSet(FDtMdObj, set)) return;
    FEPMR->MdPrsSetId = VarIsClear(set.SetId()) ? -1 : set.SetId().toInt();
    QVariant descr;
    // With no set chosen the description stays an empty variant, so the text and the tooltip below
    // are cleared.
    if (FEPMR->MdPrsSetId != -1 && gDtMdValidate) gDtMdValidate->GetMedPersSetDescr(FEPMR->MdPrsSetId, descr);
    FEPMR->MdPrsSetDescr = VarToStr(descr);
    QString names;
    if (FEPMR->MdPrsSetId != -1) set.GetDoctNames(names);
    FEPMR->MdPrsSetDoctNames = names;
    edMdPrsSet->setText(FEPMR->MdPrsSetDescr);
    edMdPrsSet->setToolTip(FEPMR->MdPrsSetDescr);
    SetModified();
  } else if (tag == 3 && gDtMdLookup && !VarIsClear(FEPMR->UslGrpId)) {
    TIBQuery* q = gDtMdLookup->GetRsltObrLookupQry(FEPMR->UslGrpId.toString());
    QVariant v = edRsltObr->text().trimmed().isEmpty() ? VarNull() : QVariant(edRsltObr->text().trimmed());
    if (q && ShowLookupEh(q, v, QStringLiteral("Результат обращения"), false, 0)) {
      edRsltObr->setText(VarToStr(v));
      SetModified();
      // Caught here rather than left to the wrapper, because a refused result must also clear the
      // name and bring the focus back to the field.
      try {
        FEPMR->SetRsltObrId(QVariant(ConvInt(VarToStr(v))));
        lblRsltObrName->setText(FEPMR->RsltObrName);
      } catch (const std::exception& e) {
        lblRsltObrName->clear();
        edRsltObr->setFocus();
        AppHandleException(this, e);
      }
    }
  }
}

// Puts the patient's ages on the record's start date into the record and the person, where the
// development dialogs opened next find them. Without a person, or when no age can be worked out,
// the earlier values stay.
void TfrmEPMREdt::SetAgesOnRecordDate() {
  if (!FEPMR->Person) return;
  const TBirthDate birth = FEPMR->Person->BirthDate();
  const QDate on = FEPMR->DtTmBeg.date();
  const std::optional<double> age = YearsMonthsBetween(birth, on);
  if (!age) return;
  FEPMR->AgeDays = int(birth.Date().daysTo(on));
  const double ext = *age;
  FEPMR->Person->SetAgeExt(ext);
  FEPMR->Person->SetAge(short(FullYears(birth, on).value_or(-1)));
  // The extended age holds years before the point and months as hundredths: 5.07 is 5 years 7
  // months, giving 12 * 5 + 7 = 67 months. The small addition keeps a value stored just below a
  // whole number, such as 4.9999999999, from losing a year, and the rounding below absorbs the
  // same error in the months.
  const double years = std::floor(ext + 1e-9);
  FEPMR->AgeMonths = std::int16_t(std::lround(12 * years + (ext - years) * 100));
}

// Brings the buttons into line with the record. A record holds one file and an item one file, so
// attaching is open only while there is none, and deleting and showing only while there is one.
// Applying needs changes and signing needs their absence, so the two are never enabled together.
// The handlers repeat most of these conditions themselves.
void TfrmEPMREdt::UpdateActions() {
  const bool modified = FEPMR && FEPMR->IsModified;
  const bool stored = FEPMR && FEPMR->Id != -1;
  actFileAttach->setEnabled(stored && !FEPMR->HasFile);
  actFileDelete->setEnabled(stored && FEPMR->HasFile);
  actFileShow->setEnabled(stored && FEPMR->HasFile);
  TEPMRTpItm* itm = FEPMR ? FEPMR->CurItm : nullptr;
  actIndFileAttach->setEnabled(stored && itm && itm->FileData().isEmpty());
  actIndFileDelete->setEnabled(stored && itm && !itm->FileData().isEmpty());
  actIndFileShow->setEnabled(stored && itm && !itm->FileData().isEmpty());
  actChildAdd->setEnabled(stored);
  actChildEdt->setEnabled(grdChildren->rowCount() > 0);
  actChildDel->setEnabled(grdChildren->rowCount() > 0);
  actApply->setEnabled(modified);
  actWrite->setEnabled(FEPMR && !modified);
  actUnWrite->setEnabled(FEPMR && !modified);
}

// Accept and reject both end in done, so the frame's lists are released whichever way the dialog
// is closed.
void TfrmEPMREdt::done(int result) {
  frameEPMR->ReleaseLists();
  QDialog::done(result);
}

// ------------------------------------------------------------------ files

void TfrmEPMREdt::ShowFileOf(const QString& fileName) {
  auto v = std::unique_ptr<TfrmShowFile>(TFormBase::Create<TfrmShowFile>(this));
  v->SetFileName(fileName);
  v->SetTemporary(true);
  ExecDialog(v.get());
}

void TfrmEPMREdt::actFileAttachExecute() {
  if (!FEPMR || FEPMR->Id == -1 || FEPMR->HasFile) return;
  // Asked before the file dialog, so the user does not choose a file for a record that may not be
  // changed.
  if (!FEPMRMap->CheckCanSave()) return;
  const QString file = ChooseFile ? ChooseFile() : QString();
  if (file.isEmpty()) return;
  QString err;
  // The file is linked under the record's key right away. It does not wait for Apply, so
  // IsModified is left alone, and HasFile changes only after success.
  if (!FDtMdFile->LinkEPMRFile(FEPMR->Id, file, err)) throw Exception(err);
  FEPMR->HasFile = true;
}

void TfrmEPMREdt::actFileDeleteExecute() {
  if (!FEPMR || FEPMR->Id == -1 || !FEPMR->HasFile) return;
  if (!FEPMRMap->CheckCanSave()) return;
  if (!AskOkCancel(QStringLiteral("Удалить прикрепленный файл?"))) return;
  QString err;
  if (!FDtMdFile->DelEPMRFile(FEPMR->Id, err)) throw Exception(err);
  FEPMR->HasFile = false;
}

void TfrmEPMREdt::actFileShowExecute() {
  if (!FEPMR || FEPMR->Id == -1) return;
  QString file, err;
  if (!FDtMdFile->ExtractEPMRFile(FEPMR->Id, file, err)) {
    // A failure without a message ends quietly: there is nothing to show and nothing to report.
    if (!err.isEmpty()) throw Exception(err);
    return;
  }
  ShowFileOf(file);
}

void TfrmEPMREdt::actIndFileAttachExecute() {
  TEPMRTpItm* itm = FEPMR ? FEPMR->CurItm : nullptr;
  if (!itm || FEPMR->Id == -1) return;
  const QString file = ChooseFile ? ChooseFile() : QString();
  if (file.isEmpty()) return;
  // Only the chosen file is read, and only into the item.
  QFile f(file);
  if (!OpenToRead(f)) throw Exception(QStringLiteral("Ошибка чтения файла %1: %2").arg(file, f.errorString()));
  // The size is checked before LoadFile, so a file over the limit is not read into memory.
  if (f.size() > TDtMdEPMRFile::cMaxFileSize) throw Exception(QStringLiteral("Размер файла превышает 50 МБ."));
  itm->LoadFile(&f);
  // Unlike the record's own file, an item's file lives in memory until the record is applied, and
  // the permission check is made then.
  FEPMR->IsModified = true;
}

void TfrmEPMREdt::actIndFileDeleteExecute() {
  TEPMRTpItm* itm = FEPMR ? FEPMR->CurItm : nullptr;
  if (!itm || itm->FileData().isEmpty()) return;
  if (!AskOkCancel(QStringLiteral("Удалить прикрепленный файл?"))) return;
  itm->ClearFile();
  FEPMR->IsModified = true;
}

void TfrmEPMREdt::actIndFileShowExecute() {
  TEPMRTpItm* itm = FEPMR ? FEPMR->CurItm : nullptr;
  if (!itm) return;
  if (itm->FileData().isEmpty()) {
    ShowInfoMsg(QStringLiteral("Изображение отсутствует!"));
    return;
  }
  // The kind is found from the stored bytes, not from a file name; an empty answer means a format
  // that cannot be shown.
  const QString kind = EPMRFileKind(itm->FileData());
  if (kind.isEmpty()) {
    ShowInfoMsg(QStringLiteral("Вывод файла текущего формата не реализован"));
    return;
  }
  // A private temporary copy of its own, removed when the viewer closes.
  QString file, err;
  if (!EPMRWriteTempFile(itm->FileData(), kind, QStringLiteral("EPMRINDVBLOB"), file, err)) throw Exception(err);
  ShowFileOf(file);
}

// --------------------------------------------------------- child records

void TfrmEPMREdt::RefreshChildren(int locateId) {
  grdChildren->setRowCount(0);
  if (!FEPMR || FEPMR->Id == -1) {
    FDtMd->Children.clear();
    return;
  }
  QString message;
  if (!FDtMd->OpenChildren(FEPMR->Id, message)) throw Exception(message);
  int at = 0;
  for (const TEPMRChildRow& c : FDtMd->Children) {
    const int r = grdChildren->rowCount();
    grdChildren->insertRow(r);
    const QStringList cells{QString::number(c.EPMRId), c.DtTmBeg.toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                            VarIsClear(c.DtTmEnd) ? QString() : c.DtTmEnd.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                            c.TpGrpName, c.TpName, c.MdPrsSetDescr};
    // The table takes ownership of each cell item.
    for (int k = 0; k < cells.size(); ++k) grdChildren->setItem(r, k, new QTableWidgetItem(cells[k]));
    if (c.EPMRId == locateId) at = r;
  }
  if (grdChildren->rowCount() > 0) grdChildren->selectRow(at);
}

void TfrmEPMREdt::actChildAddExecute() {
  if (!FEPMR || FEPMR->Id == -1) return;
  // Another user's or a record that may not change gets no children.
  if (!FEPMRMap->CheckCanSave()) return;
  int tpId = -1;
  QString ids;
  // A cancelled selection or one without a template adds nothing.
  if (!SelectEPMRTp(FDtMdObj, 3, -1, -1, -1, tpId, ids, ExecDialog) || tpId == -1) return;
  int childId = -1;
  QString message;
  if (!FDtMd->AddChild(tpId, ids, childId, message)) {
    // An empty message means that the child was not added and there is nothing to report; the grid
    // is then left as it is.
    if (!message.isEmpty()) throw Exception(message);
    return;
  }
  RefreshChildren(childId);
}

void TfrmEPMREdt::actChildEdtExecute() {
  const int row = grdChildren->currentRow();
  // The row is checked against the list too, since it is used as an index into it.
  if (!FEPMR || row < 0 || row >= int(FDtMd->Children.size())) return;
  if (!FEPMRMap->CheckCanSave()) return;
  // A copy, not a reference: the key is still needed for RefreshChildren, which fills the list
  // anew.
  const TEPMRChildRow child = FDtMd->Children[size_t(row)];
  QString ids, message;
  // The child's present items are read first, so the selection opens with them and hands back the
  // changed set in the same variable.
  if (!FDtMd->GetChildItmIds(child.EPMRId, ids, message)) throw Exception(message);
  int tpId = child.EPMRTpId;
  if (!SelectEPMRTp(FDtMdObj, 3, -1, -1, -1, tpId, ids, ExecDialog)) return;
  if (!FDtMd->UpdateChild(child.EPMRId, ids, message)) {
    if (!message.isEmpty()) throw Exception(message);
    return;
  }
  RefreshChildren(child.EPMRId);
}

void TfrmEPMREdt::actChildDelExecute() {
  const int row = grdChildren->currentRow();
  if (!FEPMR || row < 0 || row >= int(FDtMd->Children.size())) return;
  if (!FEPMRMap->CheckCanSave()) return;
  // The key is taken out before the question and the delete, so later steps do not depend on the
  // grid's current row.
  const int id = FDtMd->Children[size_t(row)].EPMRId;
  if (!AskOkCancel(QStringLiteral("Удалить запись с Id: %1?").arg(id))) return;
  QString message;
  if (!FDtMd->DeleteChild(id, message)) throw Exception(message);
  // The deleted key can no longer be located, so the first remaining row is selected.
  RefreshChildren();
}
