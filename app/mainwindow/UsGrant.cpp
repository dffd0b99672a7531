/*
 * Runs the user list window on top of the data module FDm. The constructor builds actions and
 * grids without touching the database; the first show creates FDm, opens its datasets and binds
 * the grids. Handlers that change users check the right first, ask where something is deleted,
 * imported or exported, let FDm do the work and then re-read the list. Actions started from the
 * screen go through Run, which keeps exceptions out of Qt's event delivery. The grid with the
 * focus decides which dataset is active, and with it the shortcuts and what F2 and F9 do.
 */
#include "UsGrant.h"

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMImage.h"
#include "DMObj.h"
#include "DMUsGrant.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnUsGrant.h"
#include "UsGrantEdt.h"
#include "VantrelProc.h"
#include "VarUtils.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int cHelpContext = 820;
constexpr std::uint8_t cUserLstReport = 71;
const QColor clMaroon(128, 0, 0);
const QColor clRed(255, 0, 0);

// SetupUserGrid draws these columns as tick boxes. They are found by field name, so the order here
// does not matter.
const char* const cFlagFields[] = {"REESTR_ENABLED", "REPORT_ENABLED", "REFERENCE_ENABLED", "ANONIM_ENABLED",
                                   "C_USER_NAME_EXISTS"};

// The owner is both parent and host: it deletes the action, and because the action is added to it,
// the shortcut works even if no toolbar or menu shows the action. An empty image name gives an
// action without an icon.
QAction* NewAction(QWidget* owner, const QString& name, const QString& text, const QString& image) {
  auto* a = new QAction(image.isEmpty() ? QIcon() : ImageIcon(image), text, owner);
  a->setObjectName(name);
  owner->addAction(a);
  return a;
}

// Runs an action; an exception goes to the application's handler.
void Run(QObject* sender, const std::function<void()>& work) {
  // EAbort ends the work silently, as a cancelled operation. Other standard exceptions are
  // reported and stop here, because Qt does not support exceptions thrown through its signal and
  // event delivery. The work runs before Run returns, so lambdas may hold pointers such as the
  // current event.
  try {
    work();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    AppHandleException(sender, e);
  }
}
}  // namespace

TfrmUsGrant::TfrmUsGrant(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmUsGrant"));
  setWindowTitle(QStringLiteral("Пользователь"));
  // Closing deletes the window, so it must be created with new, and no pointer to it may be used
  // after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(930, 574);
  SetHelpContext(cHelpContext);
  BuildActions();
  BuildGrids();
}

// FDm is still null if the window was never shown. After a normal close CloseAll has already run
// in closeEvent, so it is called a second time here. The two data sources are created without a
// parent in FormShow and are deleted here, after the datasets are closed.
TfrmUsGrant::~TfrmUsGrant() {
  if (FDm) FDm->CloseAll();
  delete dsUsGrLicense;
  delete dSrcActive;
}

void TfrmUsGrant::BuildActions() {
  actUserIns = NewAction(this, QStringLiteral("actUserIns"), QStringLiteral("Добавить"), QStringLiteral("DATASETINSERT"));
  actUserEdt = NewAction(this, QStringLiteral("actUserEdt"), QStringLiteral("Изменить"), QStringLiteral("DATASETEDIT"));
  actUserDel = NewAction(this, QStringLiteral("actUserDel"), QStringLiteral("Удалить"), QStringLiteral("DATASETDELETE"));
  actRefresh = NewAction(this, QStringLiteral("actRefresh"), QStringLiteral("Обновить НД"), QStringLiteral("REFRESH"));
  actRefresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  actUserLstPrint = NewAction(this, QStringLiteral("actUserLstPrint"), QStringLiteral("Печать"), QStringLiteral("PRINT"));
  actUserLstPrint->setToolTip(QStringLiteral("Печать списка пользователей"));
  actUserDeleteRole = NewAction(this, QStringLiteral("actUserDeleteRole"), QStringLiteral("Удалить роль"), QString());
  actUserImport = NewAction(this, QStringLiteral("actUserImport"), QStringLiteral("Импорт"), QStringLiteral("IMPORT"));
  actUserExport = NewAction(this, QStringLiteral("actUserExport"), QStringLiteral("Экспорт"), QStringLiteral("EXPORT"));
  // Pairs each action with its method, so that the loop below can give them all the same Run
  // wrapper. A direct call to one of these methods bypasses Run, and its exceptions reach the
  // caller.
  const std::pair<QAction*, void (TfrmUsGrant::*)()> handlers[] = {
      {actUserIns, &TfrmUsGrant::actUserInsExecute},         {actUserEdt, &TfrmUsGrant::actUserEdtExecute},
      {actUserDel, &TfrmUsGrant::actUserDelExecute},         {actRefresh, &TfrmUsGrant::actRefreshExecute},
      {actUserLstPrint, &TfrmUsGrant::actUserLstPrintExecute}, {actUserDeleteRole, &TfrmUsGrant::actUserDeleteRoleExecute},
      {actUserImport, &TfrmUsGrant::actUserImportExecute},   {actUserExport, &TfrmUsGrant::actUserExportExecute}};
  // The init-capture copies the method pointer, since a structured binding cannot be captured by
  // plain name before C++20.
  for (const auto& [a, h] : handlers) connect(a, &QAction::triggered, this, [this, h = h] { Run(this, [this, h] { (this->*h)(); }); });
  pmExt = new QMenu(this);
  pmExt->addAction(actUserImport);
  pmExt->addAction(actUserExport);
}

void TfrmUsGrant::BuildGrids() {
  auto* tb = new QToolBar(this);
  // Deleting a role is left out of the toolbar and is offered in the grid's context menu; import
  // and export sit in the drop-down menu of the button that follows.
  for (QAction* a : {actUserIns, actUserEdt, actUserDel, actRefresh, actUserLstPrint}) tb->addAction(a);
  spBtnExtUsGrantAdd = new QToolButton(this);
  spBtnExtUsGrantAdd->setObjectName(QStringLiteral("spBtnExtUsGrantAdd"));
  spBtnExtUsGrantAdd->setText(QStringLiteral("Дополнительно"));
  spBtnExtUsGrantAdd->setMenu(pmExt);
  spBtnExtUsGrantAdd->setPopupMode(QToolButton::InstantPopup);
  tb->addWidget(spBtnExtUsGrantAdd);
  auto* navUsers = new TDBNavigatorExt(this);
  // Users are added, changed and deleted through the actions and the dialog, so this navigator
  // loses its editing and refresh buttons.
  for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbPost,
                 TDBNavigatorExt::nbCancel, TDBNavigatorExt::nbRefresh})
    navUsers->Button(b)->hide();
  tb->addWidget(navUsers);

  grBxUsGrant = new QGroupBox(QStringLiteral("Доступ"), this);
  dbgEhUsGrant = new TDBGridEh(grBxUsGrant);
  dbgEhUsGrant->setObjectName(QStringLiteral("dbgEhUsGrant"));
  dbgEhUsGrant->SetReadOnly(true);
  // With this policy Qt builds the context menu from the grid's own actions, in the order in which
  // they are added below.
  dbgEhUsGrant->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* sep = new QAction(dbgEhUsGrant);
  sep->setSeparator(true);
  dbgEhUsGrant->addActions({actUserIns, actUserEdt, actUserDel, sep, actUserDeleteRole});
  dbedLpuRepresFtr = new QLineEdit(grBxUsGrant);
  dbedLpuRepresFtr->setObjectName(QStringLiteral("dbedLpuRepresFtr"));
  dbedLpuRepresFtr->setReadOnly(true);
  auto* usersLay = new QVBoxLayout(grBxUsGrant);
  usersLay->addWidget(dbgEhUsGrant, 1);
  usersLay->addWidget(new QLabel(QStringLiteral("Представитель ЛПУ (реквизиты договора):"), grBxUsGrant));
  usersLay->addWidget(dbedLpuRepresFtr);

  grBxUsGrLicense = new QGroupBox(QStringLiteral("Представитель ЛПУ (заголовок договора)"), this);
  dbgEhUsGrLicense = new TDBGridEh(grBxUsGrLicense);
  dbgEhUsGrLicense->setObjectName(QStringLiteral("dbgEhUsGrLicense"));
  dbgEhUsGrLicense->Column(QStringLiteral("LPU_REPRES_HDR")).Title = QStringLiteral("Описание представителя");
  dbgEhUsGrLicense->Column(QStringLiteral("USGRLIC_DT_BEG")).Title = QStringLiteral("Дата нач");
  dbgEhUsGrLicense->Column(QStringLiteral("USGRLIC_DT_END")).Title = QStringLiteral("Дата кон");
  navLicense = new TDBNavigatorExt(grBxUsGrLicense);
  auto* licLay = new QVBoxLayout(grBxUsGrLicense);
  licLay->addWidget(navLicense);
  licLay->addWidget(dbgEhUsGrLicense, 1);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(grBxUsGrant);
  split->addWidget(grBxUsGrLicense);
  stBar = new QStatusBar(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(tb);
  top->addWidget(split, 1);
  top->addWidget(stBar);

  // Both lambdas read FDm when a button is clicked. It is still null while the grids are being
  // built, so its datasets must not be fetched here in advance.
  connect(navUsers, &TDBNavigatorExt::ButtonClicked, this, [this](int b) { NavigatorClick(FDm->IBqryUsGrant, b); });
  connect(navLicense, &TDBNavigatorExt::ButtonClicked, this, [this](int b) { NavigatorClick(FDm->IBqryUsGrLicense, b); });
  // Goes through the action and not straight to the handler, so a double click gets the same Run
  // wrapper and does nothing while the list is empty.
  connect(dbgEhUsGrant, &QAbstractItemView::doubleClicked, this, [this] {
    if (actUserEdt->isEnabled()) actUserEdt->trigger();
  });
  connect(dbgEhUsGrant->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // There is no model until FormShow binds the grid, and a section may have no field. Clicks on
    // columns other than the name and the description are ignored, so only these two reach the
    // sort order.
    TField* f = dbgEhUsGrant->DataModel() ? dbgEhUsGrant->DataModel()->ColumnField(section) : nullptr;
    if (f && (f->FieldName() == QLatin1String("USER_NAME") || f->FieldName() == QLatin1String("USER_DESCR")))
      Run(this, [this, f] { dbgEhUsGrantSortMarkingChanged(f->FieldName()); });
  });
  dbgEhUsGrant->installEventFilter(this);
  dbgEhUsGrLicense->installEventFilter(this);
  SetupUserGrid();
}

void TfrmUsGrant::SetupUserGrid() {
  const std::pair<const char*, const char*> titles[] = {
      {"USER_NAME", "Имя пользователя"},     {"USER_DESCR", "Описание пользователя"},
      {"C_ROLE_NAME_DB", "БД роль"},          {"CRM_PASSWORD", "Пароль кассира"},
      {"REESTR_ENABLED", "Доступ|Реестр"},    {"REPORT_ENABLED", "Доступ|Отчет"},
      {"REFERENCE_ENABLED", "Доступ|Справочник"}, {"ANONIM_ENABLED", "Доступ|Анонимный пациент"},
      {"USER_INN", "ИНН"},                    {"USGR_DT_BEG", "Дата нач"},
      {"USGR_DT_END", "Дата кон"},            {"C_USER_NAME_EXISTS", "БД сервера"}};
  // FormShow hides the user fields for which the grid finds no column, so a field that is to be
  // seen needs an entry in this table.
  for (const auto& [field, title] : titles) dbgEhUsGrant->Column(QLatin1String(field)).Title = QString::fromUtf8(title);
  // A tick or nothing: the unticked value matches no flag, so no box is drawn for it.
  for (const char* f : cFlagFields) dbgEhUsGrant->Column(QLatin1String(f)).CheckBox = true;
  // An invalid colour means no opinion: the parameters stay as they are and the cell keeps its
  // usual text colour.
  dbgEhUsGrant->OnGetCellParams = [this](TDBGridEh*, int row, TField* field, TDBGridEh::TCellParams& p) {
    const QColor c = UserCellColor(row, field);
    if (c.isValid()) p.Text = c;
  };
}

void TfrmUsGrant::showEvent(QShowEvent* event) {
  // FDm doubles as the mark that loading has been done. Hiding the window and showing it again
  // keeps the open datasets and the current row.
  if (!FDm) FormShow();
  TFormBase::showEvent(event);
}

void TfrmUsGrant::FormShow() {
  FDm = new TDtMdUsGrant(this, DtMdObj);
  // The server's user names are loaded before the grid is bound, because UserCellColor looks them
  // up while cells are painted. A failed load is reported, but the window still opens.
  if (TDtMdUsGrant::IsServerAdmin() && !FDm->LoadServerUsers(FDm->ServerUserLst)) ShowErrorMsg(FDm->ErrMsg);
  FDm->OpenAll();
  // Only the listed columns are shown.
  TDataSet* users = FDm->IBqryUsGrant;
  for (int i = 0; i < users->FieldCount(); ++i)
    users->Field(i)->SetVisible(dbgEhUsGrant->FindColumn(users->Field(i)->FieldName()) != nullptr);
  FDm->IBqryUsGrLicense->FieldByName("USER_ID")->SetVisible(false);
  // One source stays with the second grid; the other starts on the users and is switched between
  // the two datasets by SetActiveSource.
  dsUsGrLicense = new TDataSource(FDm->IBqryUsGrLicense);
  dSrcActive = new TDataSource(users);
  dbgEhUsGrant->SetDataSource(FDm->dsUsGrant);
  dbgEhUsGrLicense->SetDataSource(dsUsGrLicense);
  // The powers of attorney are an administrator's to edit.
  const bool admin = TDtMdUsGrant::IsServerAdmin();
  dbgEhUsGrLicense->SetReadOnly(!admin);
  for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbPost,
                 TDBNavigatorExt::nbCancel})
    navLicense->Button(b)->setVisible(admin);
  dbgEhUsGrant->ApplyColumns();
  dbgEhUsGrLicense->ApplyColumns();
  // Connected only after SetDataSource, when the grid has its model. Each change of row then
  // updates the enabled actions and the representative's line below the list.
  connect(dbgEhUsGrant->DataModel(), &TDataSetModel::CurrentRowChanged, this, [this] { UpdateActions(); });
  // Makes the user list active from the start, without waiting for the first focus event.
  SetActiveSource(true);
  stBar->clearMessage();
  UpdateActions();
}

void TfrmUsGrant::closeEvent(QCloseEvent* event) {
  if (FDm) FDm->CloseAll();
  TFormBase::closeEvent(event);
}

// Installed on both grids. Gaining focus makes that grid's dataset the active one; losing it
// applies DataSetSetMode to the dataset of the grid being left. Both branches do nothing before
// FormShow. The event is then passed on, so the grids still handle their own focus.
bool TfrmUsGrant::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) SetActiveSource(watched == dbgEhUsGrant);
  if (event->type() == QEvent::FocusOut && FDm)
    Run(this, [this, watched] { DataSetSetMode(watched == dbgEhUsGrant ? FDm->IBqryUsGrant : FDm->IBqryUsGrLicense, 1); });
  return TFormBase::eventFilter(watched, event);
}

// Qt tries shortcuts before it delivers a key press. While the user list is active, F9 therefore
// opens the editor dialog. Once the other grid has the focus the shortcuts are removed, so Insert
// and Ctrl+Delete reach that grid, and an F9 it leaves unhandled gets to keyPressEvent.
void TfrmUsGrant::SetActiveSource(bool users) {
  if (!FDm || !dSrcActive) return;
  dSrcActive->SetDataSet(users ? static_cast<TDataSet*>(FDm->IBqryUsGrant) : FDm->IBqryUsGrLicense);
  if (!users) return ClearUserShortCuts();
  actUserIns->setShortcut(QKeySequence(Qt::Key_Insert));
  actUserEdt->setShortcut(QKeySequence(Qt::Key_F9));
  actUserDel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

void TfrmUsGrant::ClearUserShortCuts() {
  for (QAction* a : {actUserIns, actUserEdt, actUserDel}) a->setShortcut(QKeySequence());
}

void TfrmUsGrant::keyPressEvent(QKeyEvent* event) {
  TDataSet* ds = dSrcActive ? dSrcActive->DataSet() : nullptr;
  // F2 posts a row that is being edited or inserted, and F9 starts editing from browse state. In
  // other states the key does nothing but is still consumed: F9 on a row already in edit leaves it
  // unchanged. With no open dataset both keys go to the base class.
  if (ds && ds->Active() && (event->key() == Qt::Key_F2 || event->key() == Qt::Key_F9)) {
    Run(this, [ds, event] {
      if (event->key() == Qt::Key_F2 && (ds->State() == dsEdit || ds->State() == dsInsert)) ds->Post();
      if (event->key() == Qt::Key_F9 && ds->State() == dsBrowse) ds->Edit();
    });
    event->accept();
    return;
  }
  TFormBase::keyPressEvent(event);
}

void TfrmUsGrant::NavigatorClick(TDataSet* ds, int button) {
  if (!ds || !ds->Active()) return;
  Run(this, [ds, button] {
    // New rows go to the end; refresh reopens and finds the row again.
    if (button == TDBNavigatorExt::nbInsert) return ds->Append();
    // The key field belongs to the powers of attorney. That is enough here, because the user
    // navigator hides its refresh button.
    if (button == TDBNavigatorExt::nbRefresh) return DataSetReopenLocate(ds, QStringLiteral("USGRLIC_DT_BEG"));
    DataSetNavigate(ds, button);
  });
}

void TfrmUsGrant::UpdateActions() {
  // False before the first show, after the datasets are closed and when the list is empty. Adding,
  // refreshing, importing and exporting are not switched here, so the first user can be added to
  // an empty list.
  const bool any = FDm && FDm->IBqryUsGrant->Active() && !FDm->IBqryUsGrant->IsEmpty();
  for (QAction* a : {actUserEdt, actUserDel, actUserDeleteRole, actUserLstPrint}) a->setEnabled(any);
  // The field is read only when there is a current row; otherwise the line is cleared, so that it
  // does not keep the text of an earlier user.
  if (FDm && any) dbedLpuRepresFtr->setText(FDm->IBqryUsGrant->FieldByName("LPU_REPRES_FTR")->AsString());
  else dbedLpuRepresFtr->clear();
}

// Gives -1 for an empty list or a null id, the same value that actUserDelExecute passes to Refresh
// when there is no user to return to.
int TfrmUsGrant::CurrentUserId() const {
  const QVariant id = FDm->IBqryUsGrant->IsEmpty() ? VarNull() : FDm->IBqryUsGrant->FieldValue("USER_ID");
  return VarIsNull(id) ? -1 : id.toInt();
}

// The checks run in order of priority. The selected cell keeps its usual colour, while the other
// cells of its row are still coloured. An expired user is maroon even if the server does not know
// him; a user who is only missing from the server's list is red. Values are read by row number,
// because the row being painted is often not the current one.
QColor TfrmUsGrant::UserCellColor(int row, TField* field) const {
  TDataSet* ds = FDm->IBqryUsGrant;
  const QModelIndex cur = dbgEhUsGrant->currentIndex();
  if (cur.isValid() && cur.row() == row && dbgEhUsGrant->SelectedField() == field) return QColor();
  const QVariant end = ds->RowValue(row, ds->FieldByName("USGR_DT_END")->Index());
  // The end date itself still counts as valid: with an end of 31 March the row turns maroon on 1
  // April.
  if (!VarIsNull(end) && end.isValid() && QDate::currentDate() > end.toDate()) return clMaroon;
  // Trimmed, so that padding around the stored name does not make the lookup fail.
  const QString name = ds->RowValue(row, ds->FieldByName("USER_NAME")->Index()).toString().trimmed();
  if (!FDm->ServerUserLst.contains(name)) return clRed;
  return QColor();
}

// Fills the one user object that FDm shares with the editor from the current row, so the list must
// not be empty. Clear comes first: the password is not in the row, and a null begin date is
// skipped below, so values of the previous user could otherwise remain.
void TfrmUsGrant::LoadUserFromRow() {
  TDataSet* q = FDm->IBqryUsGrant;
  TUsGrant* u = FDm->UsGrant;
  u->Clear();
  u->SetId(q->FieldValue("USER_ID").toInt());
  auto s = [q](const char* f) { return q->FieldByName(QLatin1String(f))->AsString().trimmed(); };
  // Only exactly 1 switches a right on; null, 0 and 2 all read as off.
  auto on = [q](const char* f) { return !q->FieldByName(QLatin1String(f))->IsNull() && q->FieldByName(QLatin1String(f))->AsInteger() == 1; };
  u->SetUserName(s("USER_NAME"));
  u->SetUserDescr(s("USER_DESCR"));
  u->SetRoleName(s("ROLE_NAME_DB"));
  u->SetCrmPassword(s("CRM_PASSWORD"));
  u->SetUserInn(s("USER_INN"));
  u->SetLpuRepresFtr(s("LPU_REPRES_FTR"));
  u->SetUsgrSurname(s("USGR_SURNAME"));
  u->SetUsgrName(s("USGR_NAME"));
  u->SetUsgrPatronymic(s("USGR_PATRONYMIC"));
  u->SetReestrEnabled(on("REESTR_ENABLED"));
  u->SetReportEnabled(on("REPORT_ENABLED"));
  u->SetReferenceEnabled(on("REFERENCE_ENABLED"));
  u->SetAnonimEnabled(on("ANONIM_ENABLED"));
  if (!q->FieldByName("USGR_DT_BEG")->IsNull()) u->SetDtBeg(q->FieldByName("USGR_DT_BEG")->AsDate());
  // A null end date is passed on as null and leaves the end date box of the editor unticked.
  u->SetDtEnd(q->FieldByName("USGR_DT_END")->IsNull() ? VarNull() : QVariant(q->FieldByName("USGR_DT_END")->AsDate()));
  // Comes after the setters, when the object holds the whole row.
  FDm->NoteUsGrantRead();
}

// The data module and the user must be set before exec, because the dialog fills its controls when
// it is shown. The result is true only if OK passed the check and the save, so callers re-read the
// list only after a successful save.
bool TfrmUsGrant::ShowEditor(int mode) {
  TfrmUsGrantEdt dlg(this);
  dlg.SetDtMdObj(DtMdObj);
  dlg.SetMode(mode);
  dlg.SetDtMdUsGrant(FDm);
  dlg.SetUsGrant(FDm->UsGrant);
  return dlg.exec() == QDialog::Accepted;
}

void TfrmUsGrant::actUserInsExecute() {
  if (!TDtMdUsGrant::CheckAction(TUsGrantAction::Add)) return;
  FDm->UsGrant->Clear();
  // The id is taken from the object after the dialog has closed, not before as in editing, since
  // the object was cleared for a new user.
  if (ShowEditor(TDtMdUsGrant::cModeInsert)) FDm->Refresh(FDm->UsGrant->Id());
}

void TfrmUsGrant::actUserEdtExecute() {
  // The empty list is tested here as well as in UpdateActions, because the method is public and
  // can be called without its action.
  if (!TDtMdUsGrant::CheckAction(TUsGrantAction::Edit) || FDm->IBqryUsGrant->IsEmpty()) return;
  LoadUserFromRow();
  const int id = FDm->UsGrant->Id();
  if (ShowEditor(TDtMdUsGrant::cModeEdit)) FDm->Refresh(id);
}

void TfrmUsGrant::actUserDelExecute() {
  if (!TDtMdUsGrant::CheckAction(TUsGrantAction::Delete) || FDm->IBqryUsGrant->IsEmpty()) return;
  const QString name = FDm->IBqryUsGrant->FieldByName("USER_NAME")->AsString().trimmed();
  if (!AskOkCancel(QStringLiteral("Удалить пользователя: %1?").arg(name))) return;
  // The deleted user's id can no longer be found, so the position is kept instead. Deleting row 3
  // of 5 leaves 4 rows, and the cursor goes to row 3, the former fourth. Deleting row 5 fails the
  // test 5 <= 4, and the cursor stays where Refresh put it.
  const int recNo = FDm->IBqryUsGrant->RecNo();
  if (!FDm->DeleteUser(name)) return;
  FDm->Refresh(-1);
  if (recNo <= FDm->IBqryUsGrant->RecordCount()) FDm->IBqryUsGrant->SetRecNo(recNo);
}

void TfrmUsGrant::actUserDeleteRoleExecute() {
  if (!TDtMdUsGrant::CheckAction(TUsGrantAction::DeleteRole) || FDm->IBqryUsGrant->IsEmpty()) return;
  TDataSet* q = FDm->IBqryUsGrant;
  const QString name = q->FieldByName("USER_NAME")->AsString().trimmed();
  const QString role = q->FieldByName("ROLE_NAME_DB")->AsString().trimmed();
  // The question shows the role's display text, while the revoke uses the name from ROLE_NAME_DB.
  // Both values go into one arg call, so a "%2" inside the role text is not replaced by the user
  // name.
  if (!AskOkCancel(QStringLiteral("Удалить роль: '%1' пользователя: '%2'?").arg(q->FieldByName("C_ROLE_NAME_DB")->AsString(), name)))
    return;
  // Read before the role is revoked, so that Refresh can be given the user who was current.
  const int id = CurrentUserId();
  if (FDm->RevokeRole(role, name)) FDm->Refresh(id);
}

void TfrmUsGrant::actUserExportExecute() {
  if (!TDtMdUsGrant::CheckAction(TUsGrantAction::Export)) return;
  if (!AskOkCancel(QStringLiteral("Вы действительно хотите экспортировать список пользователей?"))) return;
  QString error;
  QStringList created;
  // On failure the list is not re-read and no result is shown.
  if (!FDm->ExportUsers(error, created)) return;
  FDm->Refresh(FDm->UsGrant->Id());
  ShowInfoMsg(TDtMdUsGrant::ExportResultText(created));
}

void TfrmUsGrant::actUserImportExecute() {
  if (!TDtMdUsGrant::CheckAction(TUsGrantAction::Import)) return;
  if (!AskOkCancel(QStringLiteral("Вы действительно хотите импортировать список пользователей?"))) return;
  QString error;
  if (!FDm->ImportUsers(error)) return;
  FDm->Refresh(FDm->UsGrant->Id());
  ShowInfoMsg(QStringLiteral("Импорт списка пользователей из БД безопасности SQL сервера выполнен успешно!"));
}

// The id is read before the list is reopened, as the arguments are evaluated before the call.
void TfrmUsGrant::actRefreshExecute() { FDm->Refresh(CurrentUserId()); }

void TfrmUsGrant::actUserLstPrintExecute() {
  // The report gets the connection and not the rows on screen, so the sort order chosen in the
  // grid is not passed to it.
  VantrelRunReport(DtMdObj->Database(), cUserLstReport, cHelpContext);
}

void TfrmUsGrant::dbgEhUsGrantSortMarkingChanged(const QString& fieldName) {
  // Must run before FSortField is overwritten. The first click on USER_NAME sorts ascending, the
  // second descending, the third ascending again; a click on USER_DESCR then starts ascending.
  FSortDesc = FSortField == fieldName && !FSortDesc;
  FSortField = fieldName;
  // The field name becomes part of the order text, so callers must pass a plain column name of the
  // UsGr table alias.
  FDm->SetUserOrder(QStringLiteral("UsGr.") + fieldName + (FSortDesc ? QStringLiteral(" DESC") : QString()));
  const int section = dbgEhUsGrant->DataModel()->FieldColumn(fieldName);
  dbgEhUsGrant->horizontalHeader()->setSortIndicatorShown(true);
  // Setting the indicator does not emit sectionClicked, so it does not start another sort.
  dbgEhUsGrant->horizontalHeader()->setSortIndicator(section, FSortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
}
