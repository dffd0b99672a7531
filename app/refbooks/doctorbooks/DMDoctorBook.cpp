#include "DMDoctorBook.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
QString DoctorBookJoin(const QStringList& parts, const QString& format, const QString& sep) {
  QStringList out;
  for (const QString& p : parts) out << format.arg(p);
  return out.join(sep);
}
}  // namespace

TDtMdDoctorBook::TDtMdDoctorBook(QObject* owner, TIBDatabase* db, TDoctorBookDescr descr)
    : QObject(owner), FDescr(std::move(descr)) {
  IBTrans = new TIBTransaction(this);
  SetBrowseParams(IBTrans);
  IBTransW = new TIBTransaction(this);
  IBDS = MakeList(FDescr);
  dSrcMaster = new TDataSource(IBDS);
  IBDS->AfterOpen = [this](TDataSet*) {
    for (TIBDataSet* d : Details) d->Open();
  };
  IBDS->BeforeClose = [this](TDataSet*) {
    for (TIBDataSet* d : Details) d->Close();
  };
  DtMdSetDatabase(this, db);
  DtMdSetTransaction(this, IBTrans);
  IBDataSetWriteEachChange(IBDS, IBTransW);
}

TIBDataSet* TDtMdDoctorBook::MakeList(const TDoctorBookDescr& d) {
  auto* ds = new TIBDataSet(this);
  ds->SetName(d.Name.isEmpty() ? QStringLiteral("IBDS") + d.Table : d.Name);
  const QStringList keys = d.Key.split(QLatin1Char(';'));
  const QString list = d.Columns.join(QStringLiteral(", "));
  const QString byOld = DoctorBookJoin(keys, QStringLiteral("%1 = :OLD_%1"), QStringLiteral(" AND "));
  QString where = d.MasterField.isEmpty() ? QString() : QStringLiteral(" WHERE (%1 = :%1)").arg(d.MasterField);
  if (!d.Filter.isEmpty()) where += QStringLiteral(" AND (%1)").arg(d.Filter);
  ds->SetSelectSQL(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4").arg(list, d.Table, where, d.Order));
  ds->SetInsertSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(d.Table, list, DoctorBookJoin(d.Columns, QStringLiteral(":%1"), QStringLiteral(", "))));
  ds->SetModifySQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(d.Table, DoctorBookJoin(d.Columns, QStringLiteral("%1 = :%1"), QStringLiteral(", ")), byOld));
  ds->SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.Table, byOld));
  ds->SetRefreshSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                        .arg(list, d.Table, DoctorBookJoin(keys, QStringLiteral("%1 = :%1"), QStringLiteral(" AND "))));
  for (const QString& c : d.Columns) ds->AddField(c, ftUnknown);
  for (const auto& [field, title] : d.Shown) ds->FieldByName(field)->SetDisplayLabel(title);
  for (const QString& f : d.AgeFields) ds->FieldByName(f)->SetDisplayFormat(QStringLiteral("#.00"));
  for (const QString& f : d.Required) ds->FieldByName(f)->SetRequired(true);
  if (d.KeyVarType) {
    const int varType = d.KeyVarType;
    ds->FieldByName(d.Key)->OnSetText = [varType](TField* f, const QString& text) {
      if (text.trimmed().isEmpty()) return f->Clear();
      QVariant value;
      QString msg;
      if (!StrToIntInRange(text.trimmed(), varType, value, msg)) throw EConvertError(msg);
      f->SetValue(value);
    };
  }
  const TDoctorBookDescr* descr = &d;
  if (!d.MasterField.isEmpty() || !d.Defaults.empty())
    ds->OnNewRecord = [this, descr](TDataSet* s) {
      if (!descr->MasterField.isEmpty())
        s->FieldByName(descr->MasterField)->SetValue(IBDS->FieldByName(descr->MasterField)->Value());
      for (const auto& [field, value] : descr->Defaults) s->FieldByName(field)->SetValue(value);
    };
  // Each post and each delete is durable at once (IBDataSetWriteEachChange).
  ds->BeforePost = [this, descr](TDataSet* s) { BeforePost(*descr, s); };
  ds->BeforeDelete = [descr](TDataSet* s) {
    if (descr->Question.isEmpty()) return;  // deleted without a question
    QString text = descr->Question;
    for (const QString& f : descr->QuestionFields) text = text.arg(s->FieldByName(f)->DisplayText().trimmed());
    if (!AskOkCancel(text)) throw EAbort();
  };
  return ds;
}

TIBDataSet* TDtMdDoctorBook::AddDetail(const TDoctorBookDescr& descr) {
  FDetailDescrs.push_back(descr);
  TIBDataSet* ds = MakeList(FDetailDescrs.back());
  ds->SetDatabase(IBDS->Database());
  ds->SetTransaction(IBTrans);
  IBDataSetWriteEachChange(ds, IBTransW);
  ds->SetDataSource(dSrcMaster);
  Details.push_back(ds);
  return ds;
}

TDtMdDoctorBook::~TDtMdDoctorBook() {
  IBDS->Close();
  for (TIBDataSet* d : Details) d->SetDataSource(nullptr);
  IBDS->AfterOpen = nullptr;
  IBDS->BeforeClose = nullptr;
  delete dSrcMaster;
  if (IBTransW->InTransaction()) IBTransW->Rollback();
  if (IBTrans->InTransaction()) IBTrans->Commit();
}

bool TDtMdDoctorBook::Open() {
  try {
    if (!IBTrans->InTransaction()) IBTrans->StartTransaction();
    IBDS->Open();
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

void TDtMdDoctorBook::Refresh() {
  DataSetReopenLocate(IBDS, FDescr.RefreshField.isEmpty() ? FDescr.Key : FDescr.RefreshField);
}

int TDtMdDoctorBook::NewKey() { return NewKeyOf(FDescr); }

int TDtMdDoctorBook::NewKeyOf(const TDoctorBookDescr& d) {
  // Read in the post's own write transaction, or one of its own.
  TWriteScope scope(IBTransW);
  TIBSQL q;
  q.SetDatabase(IBTransW->DefaultDatabase());
  q.SetTransaction(IBTransW);
  // The generator and the table are constants of the descriptor.
  q.SetSQL(QStringLiteral("SELECT GEN_ID(%1, 1), (SELECT MAX(%2) FROM %3) FROM RDB$DATABASE")
               .arg(d.Generator, d.Key, d.Table));
  q.ExecQuery();
  int key = q.Fields(0).AsInteger();
  const int greatest = q.Fields(1).IsNull() ? 0 : q.Fields(1).AsInteger();
  q.Close();
  if (key > greatest) {
    scope.Commit();
    return key;
  }
  // Rows loaded with their own keys: the generator moves past the greatest one.
  q.SetSQL(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(d.Generator).arg(greatest - key + 1));
  q.ExecQuery();
  key = q.Fields(0).AsInteger();
  q.Close();
  scope.Commit();
  return key;
}

void TDtMdDoctorBook::BeforePost(const TDoctorBookDescr& d, TDataSet* ds) {
  if (!d.CheckField.isEmpty() && ds->FieldByName(d.CheckField)->IsNull())
    throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(d.CheckLabel));
  for (const auto& [field, message] : d.Checks)
    if (ds->FieldByName(field)->IsNull()) throw Exception(message);
  // The new key only after the checks.
  if (!d.Generator.isEmpty() && ds->State() == dsInsert) ds->FieldByName(d.Key)->SetValue(NewKeyOf(d));
}
