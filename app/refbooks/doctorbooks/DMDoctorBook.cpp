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
  IBTrans->Params() << "read_committed" << "rec_version" << "nowait";
  IBDS = new TIBDataSet(this);
  IBDS->SetName(QStringLiteral("IBDS") + FDescr.Table);
  const QStringList keys = FDescr.Key.split(QLatin1Char(';'));
  const QString list = FDescr.Columns.join(QStringLiteral(", "));
  const QString byOld = DoctorBookJoin(keys, QStringLiteral("%1 = :OLD_%1"), QStringLiteral(" AND "));
  IBDS->SetSelectSQL(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(list, FDescr.Table, FDescr.Order));
  IBDS->SetInsertSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(FDescr.Table, list, DoctorBookJoin(FDescr.Columns, QStringLiteral(":%1"), QStringLiteral(", "))));
  IBDS->SetModifySQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(FDescr.Table, DoctorBookJoin(FDescr.Columns, QStringLiteral("%1 = :%1"), QStringLiteral(", ")),
                              byOld));
  IBDS->SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(FDescr.Table, byOld));
  IBDS->SetRefreshSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                          .arg(list, FDescr.Table, DoctorBookJoin(keys, QStringLiteral("%1 = :%1"), QStringLiteral(" AND "))));
  for (const QString& c : FDescr.Columns) IBDS->AddField(c, ftUnknown);
  for (const auto& [field, title] : FDescr.Shown) IBDS->FieldByName(field)->SetDisplayLabel(title);
  for (const QString& f : FDescr.AgeFields) IBDS->FieldByName(f)->SetDisplayFormat(QStringLiteral("#.00"));
  if (FDescr.KeyVarType) {
    const int varType = FDescr.KeyVarType;
    IBDS->FieldByName(FDescr.Key)->OnSetText = [varType](TField* f, const QString& text) {
      if (text.trimmed().isEmpty()) return f->Clear();
      QVariant value;
      QString msg;
      if (!StrToIntInRange(text.trimmed(), varType, value, msg)) throw EConvertError(msg);
      f->SetValue(value);
    };
  }
  IBDS->BeforePost = [this](TDataSet* ds) { BeforePost(ds); };
  // Each post and each delete is durable at once.
  IBDS->AfterPost = [this](TDataSet*) { IBTrans->CommitRetaining(); };
  IBDS->BeforeDelete = [this](TDataSet* ds) { BeforeDelete(ds); };
  IBDS->AfterDelete = [this](TDataSet*) { IBTrans->CommitRetaining(); };
  DtMdSetDatabase(this, db);
  DtMdSetTransaction(this, IBTrans);
  IBDataSetSetWriteTransaction(IBDS, IBTrans);
}

TDtMdDoctorBook::~TDtMdDoctorBook() {
  IBDS->Close();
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

void TDtMdDoctorBook::Refresh() { DataSetReopenLocate(IBDS, FDescr.Key); }

int TDtMdDoctorBook::NewKey() {
  TIBSQL q;
  q.SetDatabase(IBTrans->DefaultDatabase());
  q.SetTransaction(IBTrans);
  // The generator and the table are constants of the descriptor.
  q.SetSQL(QStringLiteral("SELECT GEN_ID(%1, 1), (SELECT MAX(%2) FROM %3) FROM RDB$DATABASE")
               .arg(FDescr.Generator, FDescr.Key, FDescr.Table));
  q.ExecQuery();
  int key = q.Fields(0).AsInteger();
  const int greatest = q.Fields(1).IsNull() ? 0 : q.Fields(1).AsInteger();
  q.Close();
  if (key > greatest) return key;
  // Rows loaded with their own keys: the generator moves past the greatest one.
  q.SetSQL(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(FDescr.Generator).arg(greatest - key + 1));
  q.ExecQuery();
  key = q.Fields(0).AsInteger();
  q.Close();
  return key;
}

void TDtMdDoctorBook::BeforePost(TDataSet* ds) {
  if (!FDescr.CheckField.isEmpty() && ds->FieldByName(FDescr.CheckField)->IsNull())
    throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(FDescr.CheckLabel));
  if (!FDescr.Generator.isEmpty() && ds->State() == dsInsert) ds->FieldByName(FDescr.Key)->SetValue(NewKey());
}

void TDtMdDoctorBook::BeforeDelete(TDataSet* ds) {
  QString text = FDescr.Question;
  for (const QString& f : FDescr.QuestionFields) text = text.arg(ds->FieldByName(f)->DisplayText().trimmed());
  if (!AskOkCancel(text)) throw EAbort();
}
