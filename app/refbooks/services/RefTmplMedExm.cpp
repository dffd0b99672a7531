/*
 * Maintains templates of medical examinations in three linked lists: the kinds of examination, the
 * services in the template of the current kind, and the sexes and ages for the current service.
 * The first two are edited in their grids with look-ups, while the third is read-only and changed
 * through a dialog. The focus decides which list is active and whether the keys of the age actions
 * work. Handlers bound to actions run through Guarded, so they may throw to report an error. Copy,
 * export, import and print work on the current kind and do nothing without one.
 */
#include "RefTmplMedExm.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "AppType.h"
#include "ConvText.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefTmplMedExm.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "StrList.h"
#include "TmplMedExmAgeEdt.h"
#include "UnGlbVar.h"
#include "VantrelProc.h"
#include "VarUtils.h"

TfrmRefTmplMedExm::TfrmRefTmplMedExm(QWidget* owner) : TfrmRefTmplMedExm(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

TfrmRefTmplMedExm::TfrmRefTmplMedExm(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefTmplMedExm"));
  SetOwnCaption(QStringLiteral("Шаблон медицинского обследования"));
  SetHelpContext(130);
  resize(930, 620);
  DtMdRefTmplMedExm = new TDtMdRefTmplMedExm(this, DtMdObj);
  TDtMdRefTmplMedExm* dm = DtMdRefTmplMedExm;
  auto* splitter = new QSplitter(Qt::Vertical, pnlClient);
  // Creates a list with its navigator; navigation goes through Guarded because moving off a row
  // may post it and fail.
  const auto box = [this](QWidget* parent, const QString& title, TDataSet* ds, TDBGridEh*& grid, const QString& name) {
    return NavGridBox(parent, title, grid, name,
                      [this, ds](int btn) { Guarded([ds, btn] { DataSetNavigate(ds, btn); }); });
  };
  grBxMedExmTp = box(splitter, QStringLiteral("Вид обследования"), dm->IBqryMedExmTp, dbgEhMedExmTp, QStringLiteral("dbgEhMedExmTp"));
  // A second splitter nested in the first puts the template and the ages side by side below the
  // kinds.
  auto* lower = new QSplitter(Qt::Horizontal, splitter);
  grBxTmplMedExm = box(lower, QStringLiteral("Шаблон для обследования"), dm->IBqryTmplMedExm, dbgEhTmplMedExm,
                       QStringLiteral("dbgEhTmplMedExm"));
  grBxTmplMedExmAge = new QGroupBox(QStringLiteral("Пол и возраст"), lower);
  auto* ageLayout = new QVBoxLayout(grBxTmplMedExmAge);
  auto* ageBar = new QToolBar(grBxTmplMedExmAge);
  // Makes an action for the age box. The shortcut context limits its key to the time when the
  // focus is inside the widgets the action was added to, so Insert pressed in another list does
  // not add an age row.
  const auto action = [this, ageBar](const QString& caption) {
    auto* a = new QAction(caption, this);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grBxTmplMedExmAge->addAction(a);
    ageBar->addAction(a);
    return a;
  };
  actAgeIns = action(QStringLiteral("Добавить"));
  actAgeEdt = action(QStringLiteral("Изменить"));
  actAgeDel = action(QStringLiteral("Удалить"));
  actAgeIns->setShortcut(QKeySequence(Qt::Key_Insert));
  actAgeEdt->setShortcut(QKeySequence(Qt::Key_F9));
  actAgeDel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  ageLayout->addWidget(ageBar);
  dbgEhTmplMedExmAge = new TDBGridEh(grBxTmplMedExmAge);
  dbgEhTmplMedExmAge->setObjectName(QStringLiteral("dbgEhTmplMedExmAge"));
  // Ages cannot be typed into this grid; they are changed through EditAge and actAgeDelExecute.
  dbgEhTmplMedExmAge->SetReadOnly(true);
  dbgEhTmplMedExmAge->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The context menu policy above builds the menu from the grid's own actions, so they are added
  // to the grid as well as to the box.
  for (QAction* a : {actAgeIns, actAgeEdt, actAgeDel}) dbgEhTmplMedExmAge->addAction(a);
  ageLayout->addWidget(dbgEhTmplMedExmAge, 1);
  ClientLayout()->addWidget(splitter);

  // The list of kinds is the active one at the start; the two dependent grids get their own
  // sources from the data module.
  GridEh = dbgEhMedExmTp;
  MainDataSet = dm->IBqryMedExmTp;
  dSrcActive->SetDataSet(dm->IBqryMedExmTp);
  dbgEhMedExmTp->SetDataSource(dSrcActive);
  dbgEhTmplMedExm->SetDataSource(dm->dSrcTmplMedExm);
  dbgEhTmplMedExmAge->SetDataSource(dm->dSrcTmplMedExmAge);
  KeyFieldName = QStringLiteral("MDEXMTP_ID");
  ResultFieldName = QStringLiteral("MDEXMTP_ID");
  dbgEhMedExmTp->ShowOnlyFields(dm->IBqryMedExmTp, {{"MDEXMTP_ID", "Код шаблона"},
                                                     {"MDEXMTP_NAME", "Наименование шаблона"},
                                                     {"SUFF_CD", "Суффикс карточки"},
                                                     {"RSLTOBR_ID", "Результ обращ"},
                                                     {"ISHDZAB_ID", "Исход забол"},
                                                     {"VISGL_CD", "Цель посещ"},
                                                     {"DSPTP_ID", "Вид диспан"}});
  dbgEhMedExmTp->Column(QStringLiteral("MDEXMTP_NAME")).Width = ScaleValue(360);
  dbgEhTmplMedExm->ShowOnlyFields(dm->IBqryTmplMedExm, {{"TMPLMDEXM_GRP_NMB", "№ группы"},
                                                         {"USL_CD_JOIN", "Код услуги"},
                                                         {"OPER_CD", "Код номенкл"},
                                                         {"USL_NAME_JOIN", "Наименование услуги"},
                                                         {"TMPLMDEXM_IN_OSSID", "Включ в реестр"},
                                                         {"TMPLMDEXM_REQ", "Значение обязат"}});
  for (const char* f : {"TMPLMDEXM_IN_OSSID", "TMPLMDEXM_REQ"}) dbgEhTmplMedExm->Column(QLatin1String(f)).CheckBox = true;
  // These two columns are shown for information and belong to the service picked through
  // USL_CD_JOIN.
  for (const char* f : {"USL_NAME_JOIN", "OPER_CD"}) dbgEhTmplMedExm->Column(QLatin1String(f)).ReadOnly = true;
  // The yellow columns take a value from a look-up.
  for (const char* f : {"SUFF_CD", "RSLTOBR_ID", "ISHDZAB_ID", "VISGL_CD", "DSPTP_ID"}) {
    dbgEhMedExmTp->Column(QLatin1String(f)).Color = QColor(Qt::yellow);
    dbgEhMedExmTp->Column(QLatin1String(f)).Ellipsis = true;
  }
  dbgEhTmplMedExm->Column(QStringLiteral("USL_CD_JOIN")).Color = QColor(Qt::yellow);
  dbgEhTmplMedExm->Column(QStringLiteral("USL_CD_JOIN")).Ellipsis = true;
  dbgEhTmplMedExmAge->ShowOnlyFields(dm->IBqryTmplMedExmAge, {{"TMPLMDEXMAGE_SEX", "Пол"}, {"C_AGE_SET", "Набор возрастов"}});
  for (TDBGridEh* g : {dbgEhMedExmTp, dbgEhTmplMedExm})
    connect(g, &TDBGridEh::EditButtonClick, this, [this] { Guarded([this] { actLookupExecute(); }); });
  connect(actLookup, &QAction::triggered, this, [this] { Guarded([this] { actLookupExecute(); }); });

  actCopy = new QAction(QStringLiteral("Копировать шаблон"), this);
  actCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  actExport = new QAction(QStringLiteral("Экспорт шаблона в файл XML"), this);
  actImport = new QAction(QStringLiteral("Импорт шаблона из файла XML"), this);
  // Adding the action to the window itself lets its shortcut work from any widget in it, not just
  // through the tool bar.
  addAction(actCopy);
  toolBarButtns->addAction(actCopy);
  pmMedExmTp = new QMenu(this);
  for (QAction* a : {actCopy, actExport, actImport}) pmMedExmTp->addAction(a);
  dbgEhMedExmTp->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dbgEhMedExmTp, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmMedExmTp->popup(dbgEhMedExmTp->viewport()->mapToGlobal(p)); });
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);
  actPrint->setVisible(true);
  // Ties an action to a member function and runs it under Guarded. The member pointer is captured
  // by value, as the connection outlives this helper.
  const auto bind = [this](QAction* a, void (TfrmRefTmplMedExm::*handler)()) {
    connect(a, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  bind(actAgeIns, &TfrmRefTmplMedExm::actAgeInsExecute);
  bind(actAgeEdt, &TfrmRefTmplMedExm::actAgeEdtExecute);
  bind(actAgeDel, &TfrmRefTmplMedExm::actAgeDelExecute);
  bind(actCopy, &TfrmRefTmplMedExm::actCopyExecute);
  bind(actExport, &TfrmRefTmplMedExm::actExportExecute);
  bind(actImport, &TfrmRefTmplMedExm::actImportExecute);
  bind(actPrint, &TfrmRefTmplMedExm::actPrintExecute);
  connect(dbgEhTmplMedExmAge, &QTableView::doubleClicked, this, [this] {
    // The state is brought up to date first, so a double click with no age row to edit opens
    // nothing.
    UpdateOwnActions();
    if (actAgeEdt->isEnabled()) actAgeEdt->trigger();
  });
  connect(qApp, &QApplication::focusChanged, this, &TfrmRefTmplMedExm::FocusChanged);
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  // The lower lists can change without a change in the active one, so their sources refresh the
  // actions too.
  dm->dSrcTmplMedExm->OnDataChange = [this](TDataSource*, TField*) { UpdateOwnActions(); };
  dm->dSrcTmplMedExmAge->OnDataChange = [this](TDataSource*, TField*) { UpdateOwnActions(); };
  InitResult = 0;
}

// The three data handlers capture this window, so they are removed first; detaching the grids
// afterwards can then no longer call into it.
TfrmRefTmplMedExm::~TfrmRefTmplMedExm() {
  dSrcActive->OnDataChange = nullptr;
  DtMdRefTmplMedExm->dSrcTmplMedExm->OnDataChange = nullptr;
  DtMdRefTmplMedExm->dSrcTmplMedExmAge->OnDataChange = nullptr;
  for (TDBGridEh* g : {dbgEhMedExmTp, dbgEhTmplMedExm, dbgEhTmplMedExmAge}) g->SetDataSource(nullptr);
}

// Turns an exception from a handler into a message and recomputes the actions in either case. This
// is what lets actCopyExecute report wrong input by simply throwing.
void TfrmRefTmplMedExm::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateOwnActions();
}

void TfrmRefTmplMedExm::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  // What follows is set up once; showing the window again runs just the base class part.
  if (FShownOnce) return;
  FShownOnce = true;
  ShowNavigatorMoveButtonsOnly(92);
  UpdateOwnActions();
}

// Gives the grid that holds the focus, itself or through a child such as a cell editor. From
// elsewhere, for example a tool button, the last active grid counts, so a look-up started from the
// tool bar still finds its column.
TDBGridEh* TfrmRefTmplMedExm::FocusedGrid() const {
  QWidget* f = QApplication::focusWidget();
  for (TDBGridEh* g : {dbgEhMedExmTp, dbgEhTmplMedExm, dbgEhTmplMedExmAge})
    if (f && (f == g || g->isAncestorOf(f))) return g;
  return GridEh;
}

// Entering a list makes it the active one; leaving one posts its pending edit.
void TfrmRefTmplMedExm::FocusChanged(QWidget*, QWidget* now) {
  // Losing the focus to another program or to a dialog leaves the active list unchanged.
  if (!now || now->window() != this) return;
  for (QGroupBox* b : {grBxMedExmTp, grBxTmplMedExm, grBxTmplMedExmAge})
    if (b->isAncestorOf(now)) {
      TDBGridEh* g = b == grBxMedExmTp ? dbgEhMedExmTp : b == grBxTmplMedExm ? dbgEhTmplMedExm : dbgEhTmplMedExmAge;
      TDataSet* was = dSrcActive->DataSet();
      // Moving between widgets of the same list ends here, so no edit is posted while the user
      // stays inside it.
      if (was == g->DataSet()) return;
      // The old list is posted before dSrcActive moves on, because afterwards the base actions no
      // longer reach it. A failing Post is reported and the switch continues.
      if (was && (was->State() == dsEdit || was->State() == dsInsert)) Guarded([was] { was->Post(); });
      GridEh = g;
      dSrcActive->SetDataSet(g->DataSet());
      const bool age = b == grBxTmplMedExmAge;
      // The keys exist while the age box is active and are taken away in the other lists, which
      // leaves Insert, F9 and Ctrl+Delete free there.
      actAgeIns->setShortcut(age ? QKeySequence(Qt::Key_Insert) : QKeySequence());
      actAgeEdt->setShortcut(age ? QKeySequence(Qt::Key_F9) : QKeySequence());
      actAgeDel->setShortcut(age ? QKeySequence(Qt::CTRL | Qt::Key_Delete) : QKeySequence());
      return;
    }
}

// True when all three lists are open, in browse state and without cached changes. A closed list
// counts as not saved, so the answer is false before the data has been loaded.
bool TfrmRefTmplMedExm::IsDataSetSaved() {
  TDtMdRefTmplMedExm* dm = DtMdRefTmplMedExm;
  for (TDataSet* ds : {static_cast<TDataSet*>(dm->IBqryMedExmTp), static_cast<TDataSet*>(dm->IBqryTmplMedExm),
                       static_cast<TDataSet*>(dm->IBqryTmplMedExmAge)})
    if (!ds->Active() || ds->State() != dsBrowse || ds->UpdatesPending()) return false;
  return true;
}

bool TfrmRefTmplMedExm::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  const bool ok = DtMdRefTmplMedExm->RefreshMedExmTp(keyValue, paramValue, orderBy);
  UpdateOwnActions();
  return ok;
}

void TfrmRefTmplMedExm::CloseDataSet() { DtMdRefTmplMedExm->CloseMedExmTp(); }

void TfrmRefTmplMedExm::UpdateOwnActions() {
  if (!actImport) return;
  TDtMdRefTmplMedExm* dm = DtMdRefTmplMedExm;
  // An id of 0 stands for no current kind of examination.
  const bool kinds = dm->CurrentMedExmTpId() != 0;
  TDataSet* age = dm->IBqryTmplMedExmAge;
  const bool ages = age->Active() && !age->IsEmpty();
  // Adding stays enabled even for an empty age list, as the first row has to come from somewhere.
  // Without a template row EditAge returns at once.
  actAgeIns->setEnabled(true);
  actAgeEdt->setEnabled(ages);
  actAgeDel->setEnabled(ages);
  for (QAction* a : {actCopy, actExport, actImport, actPrint}) a->setEnabled(kinds);
}

// Decides from the focused grid and its selected column whether a look-up applies. The age grid
// matches neither branch, so the action is off there.
void TfrmRefTmplMedExm::actLookupUpdate() {
  TDBGridEh* g = FocusedGrid();
  TField* f = g ? g->SelectedField() : nullptr;
  const QString n = f ? f->FieldName() : QString();
  bool on = false;
  if (g == dbgEhMedExmTp)
    on = QStringList({"SUFF_CD", "RSLTOBR_ID", "ISHDZAB_ID", "VISGL_CD", "DSPTP_ID"}).contains(n);
  else if (g == dbgEhTmplMedExm)
    on = n == QLatin1String("USL_CD_JOIN");
  actLookup->setEnabled(on && AutoEdit);
}

void TfrmRefTmplMedExm::actLookupExecute() {
  // Recomputed here because the action can be started by a cell button after the column has
  // changed. Once it is found enabled, the grid has a selected field and the name is one of those
  // handled below.
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  TDBGridEh* g = FocusedGrid();
  const QString field = g->SelectedField()->FieldName();
  Word keyIdx = 0;
  QString caption;
  TDataSet* lookup = nullptr;
  if (field == QLatin1String("SUFF_CD")) {
    lookup = gDtMdLookup->GetSuffixLookupQry();
    caption = QStringLiteral("Суффикс № карточки");
  } else if (field == QLatin1String("RSLTOBR_ID")) {
    lookup = gDtMdLookup->GetRsltObrLookupQry(QString());
    caption = QStringLiteral("Результат обращения");
  } else if (field == QLatin1String("ISHDZAB_ID")) {
    lookup = gDtMdLookup->GetIshodZabLookupQry(QString());
    caption = QStringLiteral("Исход заболевания");
  } else if (field == QLatin1String("VISGL_CD")) {
    // The one branch that gets keyIdx and the caption from the call; the others keep index 0 and
    // set their caption themselves.
    lookup = gDtMdLookup->GetVisGlLookupQry(keyIdx, caption);
  } else if (field == QLatin1String("DSPTP_ID")) {
    lookup = gDtMdLookup->GetDspTpLookupQry();
    caption = QStringLiteral("Вид диспансеризации");
  } else {
    // The remaining field is USL_CD_JOIN, since actLookupUpdate lets no other name through.
    // Services are restricted to the user's kinds, which also appear in the caption: 1 and 3 read
    // "1, 3".
    const QString kinds = gPrivVar->UslTpIdLst.join(QStringLiteral(", "));
    lookup = gDtMdLookup->GetUslPriceLookupQry(gGlbVar ? gGlbVar->LpuId : -1, QStringLiteral("1"), kinds, VarNull(), false,
                                               QString(), VarNull(), VarNull(), VarNull(), VarNull(), gPrivVar->DtWork);
    caption = QStringLiteral("Услуга для вида услуги: %1 и вида выборки: 1").arg(kinds);
  }
  // Without a data set nothing is opened. The chosen value goes into the data set of the grid the
  // look-up was started from.
  if (lookup) ShowLookupEhForField(g->DataSet(), field, lookup, false, keyIdx, caption);
}

// Adds or changes the ages of one sex for the current template row. The edit data is opened in the
// data module, the dialog works on it, and it is closed again whatever the user answers. The list
// is reloaded after OK.
void TfrmRefTmplMedExm::EditAge(bool inserting) {
  TDtMdRefTmplMedExm* dm = DtMdRefTmplMedExm;
  const int row = dm->CurrentTmplMdExmId();
  if (row == 0) return;
  // The sex identifies the row to be changed; a new row has none yet, so an empty string is
  // passed. The last argument of the open call is 0 for adding and 1 for changing, and the
  // deletion below uses 2.
  const QString sex =
      inserting ? QString() : dm->IBqryTmplMedExmAge->FieldByName(QStringLiteral("TMPLMDEXMAGE_SEX"))->AsString().trimmed();
  if (!dm->OpenTmplMedExmAgeEdt(row, sex, inserting ? 0 : 1)) return;
  int result = QDialog::Rejected;
  {
    TfrmTmplMedExmAgeEdt dlg(this);
    dlg.SetDtMdRefTmplMedExm(dm);
    result = dlg.exec();
  }
  dm->CloseTmplMedExmAgeEdt();
  if (result != QDialog::Accepted) return;
  TDataSet* age = dm->IBqryTmplMedExmAge;
  // The list is closed and opened again to read what the dialog saved, and then set to the row
  // with the sex used last.
  age->Close();
  age->Open();
  age->Locate(QStringLiteral("TMPLMDEXMAGE_SEX"), dm->SexLast());
}

void TfrmRefTmplMedExm::actAgeInsExecute() { EditAge(true); }
void TfrmRefTmplMedExm::actAgeEdtExecute() { EditAge(false); }

// Deletes the row of one sex after a confirmation. The same edit data as in EditAge is opened for
// it, in mode 2, and closed before the result is looked at.
void TfrmRefTmplMedExm::actAgeDelExecute() {
  TDtMdRefTmplMedExm* dm = DtMdRefTmplMedExm;
  TDataSet* age = dm->IBqryTmplMedExmAge;
  if (!age->Active() || age->IsEmpty()) return;
  const QString sex = age->FieldByName(QStringLiteral("TMPLMDEXMAGE_SEX"))->AsString().trimmed();
  if (!AskOkCancel(QStringLiteral("Удалить запись с Пол: %1 ?").arg(sex))) return;
  if (!dm->OpenTmplMedExmAgeEdt(dm->CurrentTmplMdExmId(), sex, 2)) return;
  const bool ok = dm->DeleteTmplMedExmAge();
  dm->CloseTmplMedExmAgeEdt();
  if (!ok) return;
  // The list is read again so that the deleted row disappears.
  age->Close();
  age->Open();
}

void TfrmRefTmplMedExm::actCopyExecute() {
  TDtMdRefTmplMedExm* dm = DtMdRefTmplMedExm;
  if (dm->CurrentMedExmTpId() == 0) return;
  QString text;
  if (!InputQuery(QStringLiteral("Копирование шаблона"), QStringLiteral("Введите код нового вида обследования:"), text)) return;
  bool isNumber = false;
  const qint64 code = text.trimmed().toLongLong(&isNumber);
  // Text such as "12a" or an empty entry is not a number and ends in a conversion error shown by
  // Guarded.
  if (!isNumber) throw EConvertError(NotIntMsg(text));
  // The entry is parsed as 64 bits and then checked, so a large number cannot wrap round into a
  // usable code. The range is that of a positive 16-bit integer: 32767 is kept, while 32768 and -5
  // both become 0.
  const int newId = code < 1 || code > 32767 ? 0 : int(code);
  // A refusal by the data module is thrown with its own error text, which Guarded then shows.
  if (!dm->CopyMedExmTp(dm->CurrentMedExmTpId(), newId)) throw Exception(dm->LastError());
}

void TfrmRefTmplMedExm::actExportExecute() {
  TDtMdRefTmplMedExm* dm = DtMdRefTmplMedExm;
  if (dm->CurrentMedExmTpId() == 0) return;
  QFileDialog* save = SaveDialog();
  save->setDirectory(gPrivDir);
  if (save->exec() != QDialog::Accepted || save->selectedFiles().isEmpty()) return;
  const QFileInfo chosen(save->selectedFiles().first());
  // The last extension is replaced: "exam.v2.txt" becomes "exam.v2.XML", and "exam" becomes
  // "exam.XML". The file written can thus differ in name from the one chosen.
  const QString file = chosen.absolutePath() + QLatin1Char('/') + chosen.completeBaseName() + QStringLiteral(".XML");
  if (dm->ExportMedExmTpToXml(dm->CurrentMedExmTpId(), file)) ShowInfoMsg(QStringLiteral("Выгрузка файла выполнена успешно!"));
  else ShowErrorMsg(dm->LastError());
}

void TfrmRefTmplMedExm::actImportExecute() {
  TDtMdRefTmplMedExm* dm = DtMdRefTmplMedExm;
  if (dm->CurrentMedExmTpId() == 0) return;
  QFileDialog* open = OpenDialog();
  open->setDirectory(ExeDirFile(QStringLiteral("../Init/XML/Tmpl")));
  if (open->exec() != QDialog::Accepted || open->selectedFiles().isEmpty()) return;
  const QFileInfo chosen(open->selectedFiles().first());
  // The name is built as in the export, so the file read is the one with the extension .XML,
  // whatever extension was picked.
  const QString file = chosen.absolutePath() + QLatin1Char('/') + chosen.completeBaseName() + QStringLiteral(".XML");
  if (dm->ImportMedExmTpFromXml(dm->CurrentMedExmTpId(), file)) {
    // The lists are reloaded before the message, so the imported template is already visible
    // behind it.
    actRefreshDSExecute();
    ShowInfoMsg(QStringLiteral("Загрузка файла выполнена успешно!"));
  } else {
    ShowErrorMsg(dm->LastError());
  }
}

void TfrmRefTmplMedExm::actPrintExecute() {
  TDtMdRefTmplMedExm* dm = DtMdRefTmplMedExm;
  if (dm->CurrentMedExmTpId() == 0) return;
  // The check comes before the shared report parameters are touched, so a refused report leaves
  // them as they were.
  if (ReportBuildRefused()) return;
  // The kind is passed through the global report parameters and not as an argument, so it must be
  // set before the report is started.
  gReportPrm.MdExmTpId = dm->CurrentMedExmTpId();
  VantrelRunReport(DtMdObj->Database(), cTmplMedExmReport, HelpContext());
}
