/*
 * Lists the current institution's courses, for a chosen period or all of them, and opens the
 * course editor on the current row. The first show creates the data modules and asks for the
 * period; Reopen then loads the rows, and the same period fields limit the record count and the
 * direction check. FillPrm copies the current row into the editors' block, so it has to run before
 * LoadPerson and FEd.Open. The checks visit courses one by one and offer the editor for those that
 * fail. Editor messages return through event(), where a save reloads the list on the saved course.
 */
#include "PersCursLst.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBTextExt.h"
#include "DMImage.h"
#include "DMObj.h"
#include "DMPersCurs.h"
#include "DMPersCursEdt.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DllProc.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "PrsPageCtl.h"
#include "RepPrm.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WinMsg.h"
#include "ZephrinProc.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int cModalOk = 1;
constexpr std::uint8_t cPeriodFrame = 9;

const std::vector<std::pair<QString, QString>> cLstColumns{
    {"PRS_CD", "Код"},         {"PRSCS_DT_BEG", "Дата нач"},  {"PRSCS_DT_END", "Дата кон"},
    {"C_PRS_DESCR", "Фамилия Имя Отчество"}, {"PRS_DT_BITH", "Дата рожд"}, {"PRS_SEX", "Пол"},
    {"MDPRSSET_DESCR", "Врач"},  {"DS_CD_JOIN_OUT", "DS"},      {"PRSCS_HIST_NMB", "№ истор"},
    {"PRSCS_CD", "Курс"},      {"PRSCS_NMB", "№"},            {"TPP_CD", "Вид опл"},
    {"USLGRP_CD", "Грп усл"},  {"USL_CD_JOIN", "Усл"},        {"PODR_CD_JOIN", "Подразд"},
    {"ISHDZAB_ID", "Исход"},   {"RGNTP_CD", "Вид рег"}};

// A read-only label of a field of the current row.
TDBTextExt* RowLabel(QWidget* owner, TDataSet* ds, const char* field) {
  auto* t = new TDBTextExt(owner);
  t->setObjectName(QStringLiteral("dbTxt") + QLatin1String(field));
  t->SetEndEllipsis(true);
  t->SetCreateHint(true);
  // The text is read through the callback from whatever row is current, and is blank for a closed
  // or empty dataset. The lambda keeps the pointer, so the dataset must stay alive while the label
  // can ask for its text.
  t->SetField([ds, field] { return ds->Active() && !ds->IsEmpty() ? FieldText(ds, field) : QString(); });
  return t;
}

}  // namespace

// Shows the report library's parameter window and tells whether it was confirmed; the chosen
// values are left in gReportPrm for the caller. If no interface is obtained, the result stays
// false, as for a cancelled window.
bool ShowReportPeriod(TDtMdObj* dtMdObj, bool withCheckBox) {
  void* handle = nullptr;
  bool ok = false;
  {
    // The inner block releases the interface before DllFree below; releasing it after the library
    // is unloaded would call code that is gone.
    TIntfPtr<IntfZephrin> intf;
    ZephrinIntfCreateDb(dtMdObj ? dtMdObj->Database() : nullptr, 0, &gReportPrm, nullptr, handle, intf);
    if (intf) {
      gReportPrm.IsShowCloseAfterExecute = false;
      ok = (withCheckBox ? ZephrinShowCustomDlg(intf.Get(), 0, {cPeriodFrame}, false) : intf->ShowRepPrm0()) == cModalOk;
    }
  }
  if (handle && gGlbVar && gGlbVar->UnloadDll) DllFree(handle);
  return ok;
}

TfrmPersCursLst::TfrmPersCursLst(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersCursLst"));
  setWindowTitle(QStringLiteral("Список курсов лечения за период"));
  setWindowFlags(Qt::Window);
  // Closing destroys the window, so a pointer to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  dSrcPrsCsLst = new TDataSource;
  BuildControls();
  resize(930, 574);
}

TfrmPersCursLst::~TfrmPersCursLst() { delete dSrcPrsCsLst; }

// Empty keys and null images are skipped. A null handler leaves the connection to the caller, as
// with actFormClose. Adding the action to the window makes its shortcut work there and puts it in
// actions(), which event() walks.
QAction* TfrmPersCursLst::NewAction(const char* name, const char* caption, const QKeySequence& key, const char* image,
                                    void (TfrmPersCursLst::*handler)()) {
  auto* a = new QAction(QString::fromUtf8(caption), this);
  a->setObjectName(QLatin1String(name));
  if (!key.isEmpty()) a->setShortcut(key);
  if (image) a->setIcon(ImageIcon(QLatin1String(image)));
  if (handler) connect(a, &QAction::triggered, this, [this, handler] { RunClick([this, handler] { (this->*handler)(); }); });
  addAction(a);
  return a;
}

void TfrmPersCursLst::BuildControls() {
  actPrsCsEdt = NewAction("actPrsCsEdt", "Изменить", {}, "DATASETEDIT", &TfrmPersCursLst::actPrsCsEdtExecute);
  actPrsCsEdt->setToolTip(QStringLiteral("Открыть форму для редактирования"));
  actRefreshDS = NewAction("actRefreshDS", "Обновить", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH",
                           &TfrmPersCursLst::actRefreshDSExecute);
  actPrsCsUslStacCheckCSG = NewAction("actPrsCsUslStacCheckCSG", "Выполнить проверку услуг для стационара (КСГ)", {},
                                      nullptr, &TfrmPersCursLst::actPrsCsUslStacCheckCSGExecute);
  actPrsCsUslDayStacCheckCSG =
      NewAction("actPrsCsUslDayStacCheckCSG", "Выполнить проверку услуг для дневного стационара (КСГ)", {}, nullptr,
                &TfrmPersCursLst::actPrsCsUslDayStacCheckCSGExecute);
  actPrsCsDirCheck = NewAction("actPrsCsDirCheck", "Выполнить проверку на направление", {}, nullptr,
                               &TfrmPersCursLst::actPrsCsDirCheckExecute);
  actFormClose = NewAction("actFormClose", "Закрыть", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN", nullptr);
  connect(actFormClose, &QAction::triggered, this, &QWidget::close);
  actFindPattern = NewAction("actFindPattern", "Поиск по шаблону", QKeySequence(Qt::CTRL | Qt::Key_F), "FINDTMPL",
                             &TfrmPersCursLst::actFindPatternExecute);
  actGetRecordCount = NewAction("actGetRecordCount", "Количество записей", QKeySequence(Qt::ALT | Qt::Key_C), nullptr,
                                &TfrmPersCursLst::actGetRecordCountExecute);

  auto* lay = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  QMenu* file = menuBar->addMenu(QStringLiteral("Файл"));
  file->addActions({actPrsCsUslStacCheckCSG, actPrsCsUslDayStacCheckCSG, actPrsCsDirCheck});
  file->addSeparator();
  file->addAction(actFormClose);
  QMenu* service = menuBar->addMenu(QStringLiteral("Сервис"));
  service->addActions({actFindPattern, actGetRecordCount});
  lay->setMenuBar(menuBar);

  auto* buttons = new QHBoxLayout;
  for (QAction* a : {actPrsCsEdt, actRefreshDS}) {
    auto* b = new QPushButton(a->icon(), a->text(), this);
    b->setToolTip(a->toolTip());
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    // A plain push button does not follow an action's state, so it is copied on each change
    // signal.
    connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  lay->addLayout(buttons);

  dbgEhPersCursLst = new TDBGridEh(this);
  dbgEhPersCursLst->setObjectName(QStringLiteral("dbgEhPersCursLst"));
  dbgEhPersCursLst->SetReadOnly(true);
  dbgEhPersCursLst->SortOnTitleClick = true;
  dbgEhPersCursLst->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhPersCursLst->addActions({actPrsCsEdt, actRefreshDS});
  connect(dbgEhPersCursLst, &QAbstractItemView::doubleClicked, this, [this] {
    // Double-clicking must obey the same enabled state as the button.
    if (actPrsCsEdt->isEnabled()) actPrsCsEdt->trigger();
  });
  lay->addWidget(dbgEhPersCursLst, 1);
  StatusBar = new TStatusBar(this);
  for (int w : {150, 150}) StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
}

void TfrmPersCursLst::showEvent(QShowEvent* event) {
  // The modules are made here and not in the constructor because they take DtMdObj, which must be
  // set by the first show.
  if (!FDm) {
    FQry = new TDtMdQry(this, DtMdObj);
    FDm = new TDtMdPersCurs(this, DtMdObj);
    FPerson = std::make_unique<TPerson>(DtMdObj);
    FDm->SetPerson(FPerson.get());
    TDataSet* ds = FDm->IBqryPrsCsLst();
    dSrcPrsCsLst->SetDataSet(ds);
    auto* details = new QFormLayout;
    const std::pair<const char*, const char*> rows[] = {
        {"Подразд:", "PODR_NAME_JOIN"},     {"Вид опл:", "TPP_NAME"},          {"Услуга:", "USL_NAME_JOIN"},
        {"Диагноз:", "DS_NAME_JOIN_OUT"}, {"Исход лечен:", "ISHDZAB_NAME"}, {"Вид рег:", "C_RGNTP_NAME"}};
    for (const auto& [caption, field] : rows) details->addRow(QString::fromUtf8(caption), RowLabel(this, ds, field));
    // The layout holds the buttons at 0, the grid at 1 and the status bar at 2 (the menu bar is
    // not an item), so index 2 puts the details between grid and status bar.
    static_cast<QVBoxLayout*>(layout())->insertLayout(2, details);
    // The labels pull their text when painted, so a change of row or data has to request a
    // repaint.
    dSrcPrsCsLst->OnDataChange = [this](TDataSource*, TField*) {
      for (TDBTextExt* t : findChildren<TDBTextExt*>()) t->update();
      UpdateActions();
    };
    dbgEhPersCursLst->SetDataSource(dSrcPrsCsLst);
    UpdateActions();
  }
  TFormBase::showEvent(event);
  if (!FShownOnce) {
    // Set before the refresh, which opens a dialog: another show event meanwhile then cannot ask
    // for the period a second time.
    FShownOnce = true;
    setMinimumSize(size());
    RunClick([this] { actRefreshDSExecute(); });
  }
}

void TfrmPersCursLst::UpdateActions() {
  // Before the first show there is no module, and editing is simply disabled.
  TDataSet* ds = FDm ? FDm->IBqryPrsCsLst() : nullptr;
  actPrsCsEdt->setEnabled(ds && ds->Active() && !ds->IsEmpty());
}

// Reloads the list from the stored period and returns to the given course; a null id leaves the
// cursor where the reload put it. On failure the columns, title and actions are not touched.
void TfrmPersCursLst::Reopen(const QVariant& prsCsId) {
  bool ok;
  {
    // The block limits the wait cursor to the query itself.
    TWaitCursor wait;
    ok = FDm->OpenPrsCsPeriodLst(gGlbVar->LpuId, FWithPeriod, FDtBeg, FDtEnd);
  }
  if (!ok) return;  // the module has shown its error
  dbgEhPersCursLst->ShowOnlyFields(FDm->IBqryPrsCsLst(), cLstColumns);
  dbgEhPersCursLst->SyncDataSet();
  if (!VarIsClear(prsCsId)) FDm->IBqryPrsCsLst()->Locate(QStringLiteral("PRSCS_CD"), prsCsId);
  setWindowTitle(FWithPeriod ? QStringLiteral("Список курсов лечения за период: %1 - %2").arg(DateToStr(FDtBeg), DateToStr(FDtEnd))
                             : QStringLiteral("Список всех курсов лечения"));
  UpdateActions();
}

void TfrmPersCursLst::actRefreshDSExecute() {
  // Cancelling keeps the previous period and rows.
  if (!ShowReportPeriod(DtMdObj, true)) return;
  // The dates are stored even when the period is switched off, so every use of them must look at
  // FWithPeriod first.
  FWithPeriod = gReportPrm.IsPrmDtChecked;
  FDtBeg = PrmToDate(gReportPrm.DtBeg);
  FDtEnd = PrmToDate(gReportPrm.DtEnd);
  Reopen(VarNull());
}

// Needs a current row. Clearing first drops values of the previous course, and an empty field
// becomes -1: a course without TPP_CD gives TppCd -1.
void TfrmPersCursLst::FillPrm() {
  TDataSet* ds = FDm->IBqryPrsCsLst();
  FEd.Prm.Clear();
  FEd.Prm.PrsId = VarToIntDef(ds->FieldByName(QStringLiteral("PRS_CD"))->Value(), -1);
  FEd.Prm.PrsCsId = VarToIntDef(ds->FieldByName(QStringLiteral("PRSCS_CD"))->Value(), -1);
  FEd.Prm.UslGrpId = std::int16_t(VarToIntDef(ds->FieldByName(QStringLiteral("USLGRP_CD"))->Value(), -1));
  FEd.Prm.TppCd = VarToIntDef(ds->FieldByName(QStringLiteral("TPP_CD"))->Value(), -1);
}

void TfrmPersCursLst::actPrsCsEdtExecute() {
  if (!actPrsCsEdt->isEnabled()) return;
  FillPrm();
  FEd.Open(this, PrsCsFormTpId(), 4);
}

// Takes the patient from the block, so FillPrm must have run for the wanted row. The data is
// loaded as of the working date, or today without private settings, and a failure is thrown to the
// caller.
void TfrmPersCursLst::LoadPerson() {
  FPerson->SetId(FEd.Prm.PrsId);
  if (!FPerson->LoadOnDate(gPrivVar ? gPrivVar->DtWork : QDate::currentDate())) throw Exception(FPerson->LastError());
}

// Returns false for Cancel, which stops the caller's loop; No moves on and Yes opens the editor
// first. The editor is kind 1 here, whatever the private setting says.
bool TfrmPersCursLst::OfferEdit(const QString& text) {
  const TMsgAnswer a = AskYesNoCancel(QStringLiteral("%1. Открыть форму для редактирования?").arg(text));
  if (a == TMsgAnswer::Cancel) return false;
  if (a == TMsgAnswer::Yes) {
    // The direction check only moves the cursor, so the block has to be filled here from the row
    // it stands on.
    FillPrm();
    LoadPerson();
    FEd.Open(this, 1, 4);
  }
  return true;
}

void TfrmPersCursLst::actPrsCsDirCheckExecute() {
  FCheckText = QStringLiteral("Направление не найдено");
  TStringList ids;
  // The courses of the list shown: its period, none while all courses are listed.
  if (!FDm->GetPrsCsWithoutDirLst(ids, FWithPeriod ? FDtBeg : QDate(), FWithPeriod ? FDtEnd : QDate())) return;
  TDataSet* ds = FDm->IBqryPrsCsLst();
  for (int i = 0; i < ids.Count(); ++i) {
    // A course the module reports but the list does not hold cannot be offered and is passed over;
    // it still counts in the total below.
    if (!ds->Active() || !ds->Locate(QStringLiteral("PRSCS_CD"), ids.Strings(i).toInt())) continue;
    if (!OfferEdit(FCheckText)) break;
  }
  ShowInfoMsg(QStringLiteral("Проверка закончена. Найдено ошибок: %1").arg(ids.Count()));
}

// Walks the rows shown and checks those of the given service group whose payment kind is TppCdOms.
// An error is counted before the question, so with three matching courses where the last two fail,
// Cancel at the first failure reports 1.
void TfrmPersCursLst::CheckCsg(int uslGrpCd) {
  TDataSet* ds = FDm->IBqryPrsCsLst();
  int errors = 0;
  // An exception, such as a patient that fails to load, ends the walk and is displayed; the
  // summary still follows with the errors counted so far.
  try {
    if (ds->Active())
      for (ds->First(); !ds->Eof(); ds->Next()) {
        if (VarToIntDef(ds->FieldByName(QStringLiteral("USLGRP_CD"))->Value(), -1) != uslGrpCd ||
            VarToIntDef(ds->FieldByName(QStringLiteral("TPP_CD"))->Value(), -1) != gGlbVar->TppCdOms)
          continue;
        FillPrm();
        QString error;
        {
          LoadPerson();
          // The check gets its own block, leaving the editors' FEd.Prm alone. It is declared
          // before the module that receives its address, so it is destroyed after it.
          TPrmPrsCsEdt prm;
          prm.PrsId = FEd.Prm.PrsId;
          prm.PrsCsId = FEd.Prm.PrsCsId;
          prm.UslGrpId = FEd.Prm.UslGrpId;
          // A fresh module for each course; it is gone before OfferEdit may open an editor on the
          // same course.
          TDtMdPersCursEdt dm(nullptr, &prm, DtMdObj);
          // A course that cannot be opened counts as an error just like one that fails the check.
          if (!dm.OpenPrsCsEdt(4) || !dm.CheckPrsCsUslCsg(prm.PrsCsId)) error = dm.LastError();
        }
        if (error.isEmpty()) continue;
        ++errors;
        if (!OfferEdit(error)) break;
      }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  ShowInfoMsg(QStringLiteral("Проверка закончена. Найдено ошибок: %1").arg(errors));
}

void TfrmPersCursLst::actGetRecordCountExecute() {
  // What the list shows: the current institution, the period only while it applies.
  QString sql = QStringLiteral("SELECT COUNT(*) FROM PERSCURS WHERE (LPU_ID = %1)").arg(gGlbVar->LpuId);
  // Both ends are included and the end date of the course decides, so a course that began earlier
  // but ended on the first day is counted.
  if (FWithPeriod)
    sql += QStringLiteral(" AND (PRSCS_DT_END >= '%1') AND (PRSCS_DT_END <= '%2')").arg(DateToStr(FDtBeg), DateToStr(FDtEnd));
  TWaitCursor wait;
  // Index 1 is the second panel; a missing result is displayed as 0.
  StatusBar->SetPanelText(1, QStringLiteral("Зап: %1").arg(VarToIntDef(QryGetValue(FQry->IBqryRead1(), sql, 0), 0)));
}

void TfrmPersCursLst::actFindPatternExecute() {
  TField* field = dbgEhPersCursLst->SelectedField();
  if (!field) return;
  if (!FFind) FFind = std::make_unique<TFindDialog>(this);
  // The dialog is reused, so the earlier connection must go first; otherwise one press would also
  // search the column chosen last time.
  FFind->disconnect(this);
  connect(FFind.get(), &TFindDialog::FindNext, this, [this, field] {
    FindTextInField(FFind.get(), field, dSrcPrsCsLst);
    dbgEhPersCursLst->setFocus();
  });
  FFind->move(0, 0);
  FFind->show();
}

// Relies on the block still describing the saved course: both the day count and the return to the
// row use it, and the freed-window notice with code 0 clears it.
void TfrmPersCursLst::AfterSave() {
  FEd.UpdDayCnt();
  if (FDm) Reopen(FEd.Prm.PrsCsId);
}

bool TfrmPersCursLst::event(QEvent* e) {
  // Editor messages are consumed here and do not reach the base class.
  if (FEd.HandleEditorMsg(e, [this] { AfterSave(); })) return true;
  if (e->type() == QEvent::WindowActivate) {
    // Enable everything on activation, then let UpdateActions switch editing off again if the list
    // has no row; the reverse order would leave it enabled on an empty list.
    for (QAction* a : actions()) a->setEnabled(true);
    UpdateActions();
  }
  return TFormBase::event(e);
}

void TfrmPersCursLst::closeEvent(QCloseEvent* event) {
  // Owned windows close first, and one that refuses keeps this window open with its list still
  // loaded.
  if (!CloseOwnedForms(this)) return event->ignore();
  if (FFind) FFind->close();
  if (FDm) FDm->IBqryPrsCsLst()->Close();
  TFormBase::closeEvent(event);
}
