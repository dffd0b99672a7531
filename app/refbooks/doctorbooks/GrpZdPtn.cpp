/*
 * Presents a table of health groups and, under it, the pattern rows of the current group, both set
 * up from static descriptors that are handed to the base form. The pattern grid shows just the id,
 * so the eight indicator values are edited through combo boxes that the constructor adds to the
 * detail box. Data runs both ways: picking an item writes its key into the pattern row, and a data
 * change in the pattern set makes the boxes follow. The same filled boxes also turn keys into
 * names for reports. Deleting a group is decided in a BeforeDelete handler, where EAbort stops the
 * deletion.
 */
#include "GrpZdPtn.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QBoxLayout>
#include <QLayout>

#include "AppHandlers.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMDoctorBook.h"
#include "DMLookup.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "RefInUse.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PrmDelWithRepl.h"
#include "RepReport.h"
#include "StrList.h"
#include "WaitCursor.h"

// The position in this table is also the index into cmbBx and into the parallel arrays lists,
// zoneOf and variables further down, and shownOrder holds such positions. Moving or inserting a
// row means changing all of them together.
const TfrmGrpZdPtn::TIndicator TfrmGrpZdPtn::cIndicators[8] = {
    {"ANMNZ_ID", "Анамнез"},          {"RZSTN_ID", "Резистентность"},   {"SMTCH_ID", "Соматичность"},
    {"GRMNCH_ID", "Гармоничность"},   {"CRCHD_ID", "Окружность головы"}, {"NPR_ID", "НПР до 4 лет"},
    {"NPR46_ID", "НПР 4-6 лет"},      {"FST_ID", "Функциональное состояние"}};

namespace {
// The descriptor is a function-local static, built on the first call, so the reference given to
// the base constructor stays valid after that constructor returns.
const TDoctorBookDescr& GrpZdGroups() {
  static const TDoctorBookDescr d = [] {
    TDoctorBookDescr g;
    g.Table = QStringLiteral("GRPZD");
    g.Columns = {"GRPZD_ID", "GRPZD_CD", "GRPZD_NAME"};
    g.Shown = {{"GRPZD_ID", "Ид"}, {"GRPZD_CD", "Код"}, {"GRPZD_NAME", "Наименование"}};
    g.Key = g.Order = QStringLiteral("GRPZD_ID");
    g.CheckField = g.Key;
    g.CheckLabel = QStringLiteral("Код");
    g.Name = QStringLiteral("IBDSGrpZd");
    g.RefreshShortcut = false;
    g.RefreshField = QStringLiteral("GRPZD_CD");
    g.Template = QStringLiteral("GrpZdPtnR1.fr3");
    g.RepLink = QStringLiteral("frxDBDSGrpZd");
    return g;  // deleted through the dialog, not a question
  }();
  return d;
}
const TDoctorBookDescr& GrpZdPatterns() {
  static const TDoctorBookDescr d = [] {
    TDoctorBookDescr p;
    p.Table = QStringLiteral("GRPZDPTN");
    p.Columns = {"GRPZDPTN_ID", "GRPZD_ID"};
    QStringList order;
    // Every indicator adds both a column and a check with its message; for the first one the text
    // becomes "Не указано значение 'Анамнез'".
    for (const auto& i : TfrmGrpZdPtn::cIndicators) {
      p.Columns << QLatin1String(i.Field);
      p.Checks.push_back({QLatin1String(i.Field), QStringLiteral("Не указано значение '%1'").arg(QString::fromUtf8(i.Label))});
    }
    // The indicator columns are loaded but left out of the grid, because the combo boxes show them
    // as names.
    p.Shown = {{"GRPZDPTN_ID", "Ид"}};
    p.ReadOnly = {QStringLiteral("GRPZDPTN_ID")};
    p.Key = QStringLiteral("GRPZDPTN_ID");
    p.Order = QStringLiteral("ANMNZ_ID, RZSTN_ID, SMTCH_ID, GRMNCH_ID, CRCHD_ID, NPR_ID, NPR46_ID, FST_ID");
    p.Generator = QStringLiteral("GEN_GRPZDPTN_ID");
    p.MasterField = QStringLiteral("GRPZD_ID");
    p.Question = QStringLiteral("Удалить запись с Ид: %1");
    p.QuestionFields = {p.Key};
    p.Name = QStringLiteral("IBDSGrpZdPtn");
    p.RepLink = QStringLiteral("frxDBDSGrpZdPtn");
    return p;
  }();
  return d;
}
}  // namespace

TfrmGrpZdPtn::TfrmGrpZdPtn(QWidget* owner)
    : TfrmDoctorGroupBook(owner, GrpZdGroups(), QStringLiteral("Группа здоровья"),
                          {{QStringLiteral("Шаблон группы здоровья"), &GrpZdPatterns(), QString()}}, false) {
  TIBDatabase* db = DtMd->IBDS->Database();
  IBTransW = new TIBTransaction(this);
  // With nowait a row locked by another transaction raises an error at once instead of making the
  // window hang until the lock goes.
  IBTransW->Params() << "read_committed" << "rec_version" << "nowait";
  IBTransW->SetDefaultDatabase(db);
  // Without automatic start, a statement on this transaction needs the explicit StartTransaction
  // in DeleteGroup.
  IBTransW->SetAllowAutoStart(false);
  IBSQLTmp = new TIBSQL(this);
  IBSQLTmp->SetDatabase(db);
  IBSQLTmp->SetTransaction(IBTransW);
  IBqryTmp = new TIBQuery(this);
  static const char* const lookups[3][3] = {
      {"SOMATICH", "SMTCH_ID", "SMTCH_NAME"}, {"GARMONICH", "GRMNCH_ID", "GRMNCH_NAME"}, {"CIRCHEAD", "CRCHD_ID", "CRCHD_NAME"}};
  // The key is selected first and the name second, and FillIndicators relies on these positions.
  // For i = 0 the text becomes "SELECT SMTCH_ID, SMTCH_NAME FROM SOMATICH ORDER BY SMTCH_ID".
  for (int i = 0; i < 3; ++i) {
    IBqryLookup[i] = new TIBQuery(this);
    IBqryLookup[i]->SetSQL(QStringLiteral("SELECT %2, %3 FROM %1 ORDER BY %2")
                               .arg(QLatin1String(lookups[i][0]), QLatin1String(lookups[i][1]), QLatin1String(lookups[i][2])));
  }
  // These queries just read, so they share the data module's transaction; IBSQLTmp alone works on
  // IBTransW.
  for (TIBQuery* q : {IBqryTmp, IBqryLookup[0], IBqryLookup[1], IBqryLookup[2]}) {
    q->SetDatabase(db);
    q->SetTransaction(DtMd->IBTrans);
  }
  // A typed group is 1 to 5.
  DtMd->IBDS->FieldByName(QStringLiteral("GRPZD_ID"))->OnSetText = [](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) return f->Clear();
    QVariant value;
    QString msg;
    if (!StrToIntInRange(text.trimmed(), 3, value, msg)) throw EConvertError(msg);
    // The range is checked before SetValue, so "5" is stored, while "6" raises and the field keeps
    // its earlier value.
    if (value.toInt() < 1 || value.toInt() > 5)
      throw Exception(QStringLiteral("Значение группы здоровья должно быть в диапазоне 1..5"));
    f->SetValue(value);
  };
  DtMd->IBDS->BeforeDelete = [this](TDataSet* ds) { DeleteGroup(ds); };
  // The eight indicators of the current pattern.
  auto* box = grBxDetails[0];
  auto* form = new QFormLayout;
  static_cast<QBoxLayout*>(box->layout())->addLayout(form);  // first, so the row labels get the box as parent
  static const int shownOrder[8] = {0, 2, 3, 4, 5, 6, 7, 1};  // as the window lists them
  for (int i = 0; i < 8; ++i) {
    cmbBx[i] = new QComboBox(box);
    cmbBx[i]->setObjectName(QStringLiteral("cmbBx") + QLatin1String(cIndicators[i].Field));
  }
  // All boxes must exist by now, since the rows are added out of index order: the last entry, 1,
  // puts "Резистентность" at the bottom although its index stays 1 everywhere else.
  for (int k : shownOrder) form->addRow(QString::fromUtf8(cIndicators[k].Label) + QLatin1Char(':'), cmbBx[k]);
  FillIndicators();
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so
  // ShowIndicators can move the boxes without writing back into the row.
  for (int i = 0; i < 8; ++i)
    connect(cmbBx[i], &QComboBox::activated, this, [this, i](int index) {
      Guarded([this, i, index] {
        TDataSet* p = dSrcDetails[0]->DataSet();
        if (!p->Active()) return;
        // A row that is merely being browsed has to be put into edit first, and an empty set has
        // no row to edit. A row already in insert or edit takes the value directly.
        if (p->State() == dsBrowse) {
          if (p->IsEmpty()) return;
          p->Edit();
        }
        p->FieldByName(QLatin1String(cIndicators[i].Field))->SetValue(cmbBx[i]->itemData(index));
      });
    });
  auto change = dSrcDetails[0]->OnDataChange;
  // The handler that was already installed is kept and called first, as assigning OnDataChange
  // replaces it.
  dSrcDetails[0]->OnDataChange = [this, change](TDataSource* s, TField* f) {
    if (change) change(s, f);
    ShowIndicators();
  };
  // The boxes are filled by now, so findData can match keys. This first display is made by hand
  // because the handler has only just been attached.
  ShowIndicators();
}

TfrmGrpZdPtn::~TfrmGrpZdPtn() {
  // The handler uses this form and its boxes, so it is detached before the base destructor runs
  // and could still cause data changes.
  dSrcDetails[0]->OnDataChange = nullptr;
  if (IBTransW->InTransaction()) IBTransW->Rollback();
}

// The lists of the lookup service and the three zone tables, names with their keys.
void TfrmGrpZdPtn::FillIndicators() {
  static const char* const lists[8][3] = {
      {"clDSAnamnez", "ANMNZ_ID", "ANMNZ_NAME"}, {"clDSRezistent", "RZSTN_ID", "RZSTN_NAME"}, {"", "", ""}, {"", "", ""},
      {"", "", ""}, {"clDSNPR", "NPR_ID", "NPR_NAME"}, {"clDSNPR46", "NPR46_ID", "NPR46_NAME"},
      {"clDSFuncSost", "FST_ID", "FST_NAME"}};
  // A value of 0 or more picks one of the form's own queries, and -1 picks the named table of the
  // lookup service. For i = 3 the value 1 leads to GARMONICH, which is why entries 2 to 4 of lists
  // are blank.
  const int zoneOf[8] = {-1, -1, 0, 1, 2, -1, -1, -1};
  for (int i = 0; i < 8; ++i) {
    cmbBx[i]->clear();
    TDataSet* ds = zoneOf[i] >= 0 ? static_cast<TDataSet*>(IBqryLookup[zoneOf[i]])
                                  : static_cast<TDataSet*>(gDtMdLookup->Table(QLatin1String(lists[i][0])));
    // Each list has its own try, so a source that fails is reported and the remaining boxes are
    // still filled.
    try {
      // Just the form's own queries are opened and closed here; the lookup service's tables are
      // left open.
      if (zoneOf[i] >= 0) ds->Open();
      for (ds->First(); !ds->Eof(); ds->Next()) cmbBx[i]->addItem(ds->Field(1)->AsString(), ds->Field(0)->Value());
      if (zoneOf[i] >= 0) ds->Close();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  }
}

void TfrmGrpZdPtn::ShowIndicators() {
  TDataSet* p = dSrcDetails[0]->DataSet();
  // A pattern being inserted counts as a row even when the set is otherwise empty, so its boxes
  // are enabled.
  const bool row = p->Active() && (!p->IsEmpty() || p->State() == dsInsert);
  for (int i = 0; i < 8; ++i) {
    cmbBx[i]->setEnabled(row);
    const QVariant key = row ? p->FieldByName(QLatin1String(cIndicators[i].Field))->Value() : QVariant();
    // findData returns -1 for a key that is not in the list, which leaves the box without a
    // selection, just as a null key does.
    cmbBx[i]->setCurrentIndex(key.isNull() ? -1 : cmbBx[i]->findData(key));
  }
}

// The deletion dialog with the groups as replacements; with one chosen the
// references move first (their own transaction), then the row goes. A
// failed read of the groups or a failed move stops the deletion.
void TfrmGrpZdPtn::DeleteGroup(TDataSet* ds) {
  const QVariant id = ds->FieldByName(QStringLiteral("GRPZD_ID"))->Value();
  TStringList list(true);
  if (!FillGrpZdLst(list, IBqryTmp, false)) throw EAbort();  // the read's error has been shown
  TfrmPrmDelWithRepl dlg;
  dlg.SetMsgText(QStringLiteral("Удалить запись с Код: %1 ?").arg(VarToStr(id)));
  dlg.SetReplLst(&list);
  if (dlg.exec() != QDialog::Accepted) throw EAbort();
  if (!dlg.DelWithReplace) {
    // A group that any row still names stays.
    QString inUse;
    // A check that fails puts its error text into inUse, so the group is kept whenever its use
    // could not be determined.
    try {
      inUse = RefInUse(DtMd->IBTrans, QStringLiteral("GRPZD"), VarToIntDef(id, -1));
    } catch (const std::exception& e) {
      inUse = ExceptionMessage(e);
    }
    // A normal return lets the data set go on and delete the row.
    if (inUse.isEmpty()) return;
    ShowInfoMsg(inUse);
    throw EAbort();
  }
  if (VarToIntDef(dlg.ReplValue, -1) == -1) {
    ShowErrorMsg(QStringLiteral("Код замены не указан"));
    throw EAbort();
  }
  TWaitCursor wait;
  try {
    IBTransW->StartTransaction();
    IBSQLTmp->SetSQL(QStringLiteral("EXECUTE PROCEDURE GRPZD_DEL_WITH_REPL(:REPL_ID, :ID)"));
    IBSQLTmp->ParamByName(QStringLiteral("REPL_ID")).SetAsVariant(dlg.ReplValue);
    IBSQLTmp->ParamByName(QStringLiteral("ID")).SetAsVariant(id);
    IBSQLTmp->ExecQuery();
    IBSQLTmp->Close();
    IBTransW->Commit();
  } catch (const std::exception& e) {
    // StartTransaction may itself have thrown, in which case there is nothing to roll back.
    if (IBTransW->InTransaction()) IBTransW->Rollback();
    AppHandleException(this, e);
    throw EAbort();
  }
}

// The names of the current pattern row's eight indicators; a key not found is empty.
void TfrmGrpZdPtn::PrepareReport(TfrxReport& report) {
  static const char* const variables[8] = {"AnmnzName", "RzstnName", "SmtchName", "GrmnchName",
                                           "CrcHdName", "NPRName",   "NPR46Name", "FStName"};
  // The handler captures this form, so the form has to outlive the report's run. It reads the
  // pattern row that is current when the variable is asked for, and a name not in the table leaves
  // value untouched.
  report.OnGetValue = [this](const QString& name, QVariant& value) {
    for (int i = 0; i < 8; ++i) {
      if (name != QLatin1String(variables[i])) continue;
      TDataSet* p = dSrcDetails[0]->DataSet();
      const QVariant key = p->Active() && !p->IsEmpty() ? p->FieldByName(QLatin1String(cIndicators[i].Field))->Value()
                                                        : QVariant();
      const int at = key.isNull() ? -1 : cmbBx[i]->findData(key);
      value = at < 0 ? QString() : cmbBx[i]->itemText(at);
      return;
    }
  };
}
