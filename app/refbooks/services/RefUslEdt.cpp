/*
 * Builds the dialog's controls from three constant tables and moves one service record between
 * them and the module's edit query. The constructor creates the widgets and files them in maps
 * keyed by field name. SetDtMdRefUsl must follow before the dialog is shown: it puts a binder on
 * the edits, check boxes and dates, wires the two combo boxes by hand and listens for data
 * changes. From then on the dataset is the shared state: lookup and clear write to its fields and
 * then refresh the controls, while OkClick stores the controls into it before saving. Any other
 * way of closing ends in done, which drops the pending edit.
 */
#include "RefUslEdt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppProc.h"
#include "AppScale.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMRefUsl.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldBinder.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {
// A lookup edit: the field it edits, its tag, the field of the name beside it.
struct TUslEdtLookup {
  const char* Caption;
  const char* Field;
  // Ties the edit to its case in LookupClick; a new lookup needs both the table row and the case.
  int Tag;
  // With nullptr no name label is made, and the field stays out of FNames and FNameFields.
  const char* NameField;
};
// The row with tag 10 shows CSG_NMB, but its lookup writes CSG_ID; for the other rows the field
// shown and the field written are the same.
const TUslEdtLookup cUslEdtLookups[] = {
    {"* Вид услуги:", "USLTP_ID", 1, "C_USLTP_NAME"},
    {"Программа ОМС:", "PRGTP_ID", 2, "C_PRGTP_NAME"},
    {"* Группа услуг:", "USLGRP_CD", 3, "L_USLGRP_NAME"},
    {"* Вид выборки:", "SELR_CD", 4, "L_SELR_NAME"},
    {"Ед измер основная:", "SIZE_ID_MAIN", 5, "SIZE_NAME_SH_MAIN"},
    {"Ед измер дополнительная:", "SIZE_ID_ADD", 6, "SIZE_NAME_SH_ADD"},
    {"Способ оплаты:", "PYMETH_ID", 9, "PYMETH_NAME"},
    {"№ КСГ:", "CSG_NMB", 10, "C_CSG_DESCR"},
    {"Диагноз / отклонение:", "DSUN_CD_ABER", 11, nullptr},
};
// The order here is the order of rows in the right-hand column, from row 0 down.
const std::pair<const char*, const char*> cUslEdtEdits[] = {
    {"Min знач колич:", "USL_QTTY_MIN"},      {"Max знач колич:", "USL_QTTY_MAX"},
    {"Min знач УЕТ:", "USL_UET_MIN"},          {"Max знач УЕТ:", "USL_UET_MAX"},
    {"Код ТФОМС:", "USL_CD_EXT"},              {"Код МИАЦ:", "USL_CD_MIAC"},
    {"Код ПМУ:", "USL_CD_PAY"},                {"Наимен. сч-факт:", "USL_ACCFI_NAME"},
    {"Наим. краткое:", "USL_NAME_SH"},         {"Вид ВТ медпом:", "HTV_ID"},
    {"Метод ВТ медпом:", "HTM_ID"},            {"Длит (мин):", "USL_MM_CNT"},
    {"Срок годности (месяц):", "USL_VALID_MONTH"}, {"Колич копий:", "USL_MDEXMDIR_COPY_CNT"},
};
// Laid out two to a row in this order. USL_MDEXMDIR_HDR has to stay in the table: the constructor
// and UpdateMdExmDir fetch that box by name and use it without a null check.
const std::pair<const char*, const char*> cUslEdtChecks[] = {
    {"Может рассматриваться как ЗС", "USL_AS_PRSSL"}, {"Может включаться в ЗС", "USL_IN_PRSSL"},
    {"Оплачиваемая услуга", "USL_IN_OSSID"},         {"Исключить для иногородних", "USL_EXCLUDE_FOR_INOG"},
    {"Может быть оказана ежедневно", "USL_SRVCE_EVERY_DAY"}, {"Исключить дубль", "USL_EXCLUDE_DOUBLE"},
    {"Заголовок направления", "USL_MDEXMDIR_HDR"},   {"Показать в паспорте здоровья", "USL_PASP_ZDOR_VISIBLE"},
    {"Медицинская услуга", "USL_IS_MED"},            {"Расчет по трудозатратам", "USL_CALC_FOR_WORK"},
    {"Учет подушевого норматива", "USL_IS_PODUSH"},  {"Телеаудиомедицина", "USL_IS_TELE"},
    {"Требуется направление", "USL_PRSDIR_REQ"},     {"Требуется мед. вмешательство", "USL_OPER_REQ"},
};

// Items of an enumeration table (key, name), the first one empty.
void UslEdtFillCombo(QComboBox* box, TClientDataSet* table, const char* key, const char* name) {
  // Index 0 must remain the empty choice, because RefreshNames falls back to it when the field's
  // value is not in the list.
  box->addItem(QString(), QVariant());
  // A null or closed table leaves the combo with just the empty item.
  if (!table || !table->Active()) return;
  for (table->First(); !table->Eof(); table->Next())
    box->addItem(table->FieldByName(QLatin1String(name))->AsString(), table->FieldByName(QLatin1String(key))->Value());
}
}  // namespace

// Two counters share one grid: row runs down the left columns (0 to 2), r2 down the right ones (3
// and 4).
TfrmRefUslEdt::TfrmRefUslEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmRefUslEdt"));
  setWindowTitle(QStringLiteral("Услуга"));
  SetPosition(TFormPosition::poScreenCenter);
  resize(ScaleValue(924), ScaleValue(523));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  int row = 0;
  lblUslCd = new QLabel(QStringLiteral("* Код:"), this);
  // Puts the label in col and the edit next to it, and registers the edit in FEdits. That
  // registration is what gets it a binder later and lets ClearClick find its field.
  const auto addEdit = [this, grid](QLabel* label, const QString& field, int r, int col, int span) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("ed") + field);
    grid->addWidget(label, r, col);
    grid->addWidget(e, r, col + 1, 1, span);
    FEdits.insert(field, e);
    return e;
  };
  addEdit(lblUslCd, QStringLiteral("USL_CD"), row++, 0, 2);
  addEdit(new QLabel(QStringLiteral("* Наименование:"), this), QStringLiteral("USL_NAME"), row++, 0, 2);
  for (const TUslEdtLookup& l : cUslEdtLookups) {
    QLineEdit* e = addEdit(new QLabel(QString::fromUtf8(l.Caption), this), QLatin1String(l.Field), row, 0, 1);
    // Edits made outside this loop have no such property, so FocusedTag reads 0 for them.
    e->setProperty("tag", l.Tag);
    e->setMaximumWidth(ScaleValue(110));
    // The number cannot be typed, as the key behind it comes from the list; ClearClick makes an
    // exception for this tag so that it can still be emptied.
    if (l.Tag == 10) e->setReadOnly(true);
    if (l.NameField) {
      auto* name = new QLabel(this);
      name->setObjectName(QStringLiteral("lbl") + QLatin1String(l.NameField));
      name->setMinimumWidth(ScaleValue(200));
      grid->addWidget(name, row, 2);
      FNames.insert(QLatin1String(l.Field), name);
      FNameFields.insert(QLatin1String(l.Field), QLatin1String(l.NameField));
    }
    ++row;
  }
  int r2 = 0;
  for (const auto& [caption, field] : cUslEdtEdits) addEdit(new QLabel(QString::fromUtf8(caption), this), QLatin1String(field), r2++, 3, 1);
  dtEdDtBeg = NewDateEdit(this);
  dtEdDtEnd = NewDateEdit(this);
  grid->addWidget(new QLabel(QStringLiteral("* Дата нач:"), this), row, 0);
  grid->addWidget(dtEdDtBeg, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Дата кон:"), this), row, 0);
  grid->addWidget(dtEdDtEnd, row++, 1);
  cmbBxNds = new QComboBox(this);
  cmbBxMdExmDir = new QComboBox(this);
  grid->addWidget(new QLabel(QStringLiteral("НДС:"), this), row, 0);
  grid->addWidget(cmbBxNds, row++, 1);
  lblMdExmDir = new QLabel(QStringLiteral("Печатная форма направления:"), this);
  grid->addWidget(lblMdExmDir, row, 0);
  grid->addWidget(cmbBxMdExmDir, row++, 1);
  auto* checks = new QGridLayout();
  int c = 0;
  for (const auto& [caption, field] : cUslEdtChecks) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), this);
    b->setObjectName(QStringLiteral("chBx") + QLatin1String(field));
    checks->addWidget(b, c / 2, c % 2);
    FChecks.insert(QLatin1String(field), b);
    ++c;
  }
  // The check boxes take the space left under the right column. With 14 edits r2 is 14, and row
  // has reached 15 after 2 top edits, 9 lookups, 2 dates and 2 combos, so the block starts at row
  // 14 and spans 15 - 14 + 1 = 2 rows.
  grid->addLayout(checks, r2, 3, row - r2 + 1, 2);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(4, 1);
  for (QDateEdit* d : {dtEdDtBeg, dtEdDtEnd}) d->setMaximumWidth(ScaleValue(130));
  layout->addLayout(grid);
  layout->addWidget(new QLabel(QStringLiteral("* Поля обязательные для заполнения"), this));
  auto* bottom = new QHBoxLayout();
  lblDSStatus = new QLabel(this);
  lblDSStatus->setMinimumWidth(ScaleValue(120));
  bottom->addWidget(lblDSStatus);
  bottom->addStretch();
  bottom->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, [this] { HelpClick(); }));
  layout->addLayout(bottom);
  // The buttons are found by object name and btnOk is used at once, so the names must match those
  // OkCancelHelpButtons gives.
  btnOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnOk->setShortcut(QKeySequence(Qt::Key_F2));
  btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
  btnHelp = findChild<QPushButton*>(QStringLiteral("btnHelp"));
  actLookup = new QAction(QStringLiteral("Справочник"), this);
  actLookup->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  actClear = new QAction(QStringLiteral("Очистить"), this);
  actClear->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
  addAction(actLookup);
  addAction(actClear);
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { LookupClick(); }); });
  connect(actClear, &QAction::triggered, this, [this] { RunClick([this] { ClearClick(); }); });
  // toggled also fires when the box is changed from code, so the combo's state follows a loaded
  // record as well as a click.
  connect(FChecks.value(QStringLiteral("USL_MDEXMDIR_HDR")), &QCheckBox::toggled, this, [this] { UpdateMdExmDir(); });
  // Passing this as the context ends the connection with the dialog, although qApp lives on.
  connect(qApp, &QApplication::focusChanged, this, [this] {
    const int tag = FocusedTag();
    actLookup->setEnabled(tag >= 1 && tag <= 11 && tag != 7);
  });
}

// The source is created without an owner, and its handler captures this, so it must go with the
// dialog. It is null if no module was set, which delete accepts.
TfrmRefUslEdt::~TfrmRefUslEdt() { delete FSource; }

// Expected once per dialog, before showing: the binders are appended to FBinders, and showEvent
// does nothing of its own without a module.
void TfrmRefUslEdt::SetDtMdRefUsl(TDtMdRefUsl* module) {
  FModule = module;
  TDataSet* ds = module->IBqryUslEdt;
  for (auto it = FEdits.begin(); it != FEdits.end(); ++it) FBinders.push_back(new TFieldBinder(it.value(), ds, it.key(), this));
  for (auto it = FChecks.begin(); it != FChecks.end(); ++it) FBinders.push_back(new TFieldBinder(it.value(), ds, it.key(), this));
  FBinders.push_back(new TFieldBinder(dtEdDtBeg, ds, QStringLiteral("USL_DT_BEG"), this));
  FBinders.push_back(new TFieldBinder(dtEdDtEnd, ds, QStringLiteral("USL_DT_END"), this));
  UslEdtFillCombo(cmbBxNds, gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSNDS")) : nullptr, "NDS_ID", "NDS_NAME");
  UslEdtFillCombo(cmbBxMdExmDir, gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSMedExmDir")) : nullptr, "MDEXMDIR_ID",
                  "MDEXMDIR_NAME");
  // activated fires on a user's choice and not on setCurrentIndex, so RefreshNames can select an
  // item without writing back to the dataset.
  const auto bindCombo = [this, ds](QComboBox* box, const QString& field) {
    connect(box, &QComboBox::activated, this, [box, ds, field] {
      // A field can be assigned only while the dataset is in edit or insert state; an insert in
      // progress must not be switched to edit.
      if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
      ds->FieldByName(field)->SetValue(box->currentData());
    });
  };
  bindCombo(cmbBxNds, QStringLiteral("NDS_ID"));
  bindCombo(cmbBxMdExmDir, QStringLiteral("MDEXMDIR_ID"));
  FSource = new TDataSource(ds);
  // Keeps the name labels and combos in step when a lookup or another field change alters the
  // record.
  FSource->OnDataChange = [this](TDataSource*, TField*) { RefreshNames(); };
}

// Asks for this window's own focus widget, which Qt remembers even while another window is active.
int TfrmRefUslEdt::FocusedTag() const {
  QWidget* w = focusWidget();
  return w && isAncestorOf(w) ? w->property("tag").toInt() : 0;
}

// Reads the names from the edit query itself, not from the lookup tables. Does nothing while the
// query is closed.
void TfrmRefUslEdt::RefreshNames() {
  TDataSet* ds = FModule->IBqryUslEdt;
  if (!ds->Active()) return;
  for (auto it = FNames.begin(); it != FNames.end(); ++it)
    it.value()->setText(ds->FieldByName(FNameFields.value(it.key()))->AsString());
  const auto select = [ds](QComboBox* box, const char* field) {
    // findData gives -1 for a value missing from the list; the empty item is then shown, and the
    // field keeps its value.
    const int i = box->findData(ds->FieldByName(QLatin1String(field))->Value());
    box->setCurrentIndex(i >= 0 ? i : 0);
  };
  select(cmbBxNds, "NDS_ID");
  select(cmbBxMdExmDir, "MDEXMDIR_ID");
}

// Switches just the enabled state; the chosen form stays in the combo and in the field when the
// box is unchecked.
void TfrmRefUslEdt::UpdateMdExmDir() {
  const bool on = FChecks.value(QStringLiteral("USL_MDEXMDIR_HDR"))->isChecked();
  lblMdExmDir->setEnabled(on);
  cmbBxMdExmDir->setEnabled(on);
}

void TfrmRefUslEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FModule) return;
  // The binders go first because UpdateMdExmDir reads a check box they fill.
  for (TFieldBinder* b : FBinders) b->Refresh();
  RefreshNames();
  UpdateMdExmDir();
  const struct {
    const char* Text;
    const char* Color;
  } states[] = {{"Новая запись", "navy"}, {"Изменение", "green"}, {"Копирование", "red"}};
  // EdtMode indexes the array, so 1 gives the green "Изменение"; a value outside 0 to 2 leaves the
  // label as it was.
  if (FModule->EdtMode >= 0 && FModule->EdtMode <= 2) {
    lblDSStatus->setText(QString::fromUtf8(states[FModule->EdtMode].Text));
    lblDSStatus->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(states[FModule->EdtMode].Color)));
  }
  QString parent;
  const QString sep = gGlbVar ? gGlbVar->SmbSep : QString();
  // The parent's code is shown as a prefix in the label, so the edit holds just the service's own
  // part. With parent "A01" and separator "." the label reads "* Код: A01."; with a blank parent
  // it is plain "* Код:".
  FModule->GetUslDescr(FModule->IBqryUslEdt->FieldByName(QStringLiteral("USL_ID_PAR"))->Value(), sep, parent);
  lblUslCd->setText(parent.trimmed().isEmpty() ? QStringLiteral("* Код:")
                                               : QStringLiteral("* Код: %1%2").arg(parent.trimmed(), sep));
}

void TfrmRefUslEdt::LookupClick() {
  const int tag = FocusedTag();
  TDataSet* ds = FModule->IBqryUslEdt;
  // Cases 1 and 2 keep index 0 and set the caption themselves; the other cases hand both variables
  // to the getter.
  Word keyIdx = 0;
  QString caption;
  TDataSet* list = nullptr;
  QString field;
  switch (tag) {
    case 1:
      list = gDtMdLookup->Table(QStringLiteral("clDSUslTp"));
      field = QStringLiteral("USLTP_ID");
      caption = QStringLiteral("Вид услуги");
      break;
    case 2:
      list = gDtMdLookup->Table(QStringLiteral("clDSProgramTp"));
      field = QStringLiteral("PRGTP_ID");
      caption = QStringLiteral("Вид программы ОМС");
      break;
    case 3: list = gDtMdLookup->GetUslGrpLookupQry(keyIdx, caption); field = QStringLiteral("USLGRP_CD"); break;
    case 4: list = gDtMdLookup->GetSelRTpLookupDS(keyIdx, caption); field = QStringLiteral("SELR_CD"); break;
    case 5:
    case 6:
      list = gDtMdLookup->GetSizeQttyLookupQry(keyIdx, caption);
      // Both units choose from the same list; the tag decides which field receives the key.
      field = tag == 5 ? QStringLiteral("SIZE_ID_MAIN") : QStringLiteral("SIZE_ID_ADD");
      break;
    case 9: list = gDtMdLookup->GetPayMethLookupQry(gPrivVar->DtWork, keyIdx, caption); field = QStringLiteral("PYMETH_ID"); break;
    case 10:
      // The list depends on the service group already in the dataset; -1 stands in when no group
      // is set.
      list = gDtMdLookup->GetCsgLookupQry(VarToIntDef(ds->FieldValue(QStringLiteral("USLGRP_CD")), -1), gPrivVar->DtWork,
                                          keyIdx, caption);
      field = QStringLiteral("CSG_ID");
      break;
    case 11: list = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption); field = QStringLiteral("DSUN_CD_ABER"); break;
    default: return;
  }
  // A null list is reported as an exception carrying the lookup module's message, and the field is
  // left untouched.
  if (!list) throw Exception(gDtMdLookup->LastErrMsg());
  ShowLookupEhForField(ds, field, list, false, keyIdx, caption);
  for (TFieldBinder* b : FBinders) b->Refresh();
}

void TfrmRefUslEdt::ClearClick() {
  QWidget* w = focusWidget();
  auto* edit = qobject_cast<QLineEdit*>(w);
  // Combos, dates and check boxes are ignored here, as are read-only edits other than the one with
  // tag 10.
  if (!edit || (edit->isReadOnly() && w->property("tag").toInt() != 10)) return;
  TDataSet* ds = FModule->IBqryUslEdt;
  // A reverse search of the map by widget; an edit not registered there gives an empty name and is
  // skipped.
  const QString field = FEdits.key(edit);
  if (field.isEmpty()) return;
  if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
  ds->FieldByName(field)->Clear();
  // The key behind the shown text goes too.
  if (field == QLatin1String("CSG_NMB")) {
    for (const char* f : {"CSG_ID", "CSG_NAME", "CSGTP_ID"}) ds->FieldByName(QLatin1String(f))->Clear();
  } else if (FNameFields.contains(field) && field.startsWith(QLatin1String("SIZE_ID"))) {
    // The unit's name is a separate field that its label is read from: clearing SIZE_ID_MAIN also
    // clears SIZE_NAME_SH_MAIN, so the old unit does not stay beside an empty key.
    ds->FieldByName(FNameFields.value(field))->Clear();
  }
  // The controls have to follow the cleared fields, since OkClick stores what the controls hold
  // and old text would come back.
  for (TFieldBinder* b : FBinders) b->Refresh();
  RefreshNames();
}

void TfrmRefUslEdt::HelpClick() { HtmlHelp(QStringLiteral("%1::/RefUsl.htm#RefUslEdt>main").arg(AppHelpFile()), HH_DISPLAY_TOPIC, 0); }

void TfrmRefUslEdt::OkClick() {
  // Store must precede the save, so that text still sitting in the controls reaches the dataset.
  for (TFieldBinder* b : FBinders) b->Store();
  if (!FModule->ApplyUslEdt()) return;
  // The key is read after the save and handed over before closing, so the caller finds it in the
  // module once the dialog returns.
  FModule->SetUslId(FModule->IBqryUslEdt->FieldByName(QStringLiteral("USL_ID"))->Value());
  SetModalResult(QDialog::Accepted);
}

// Cancel, Esc and closing the window arrive here with a result other than Accepted. The edit is
// cancelled before the base class finishes closing; after a successful save it is skipped.
void TfrmRefUslEdt::done(int result) {
  if (result != QDialog::Accepted && FModule && FModule->IBqryUslEdt->Active()) CancelEditOrUpdates(FModule->IBqryUslEdt);
  TFormBase::done(result);
}
