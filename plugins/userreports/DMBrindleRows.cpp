#include "DMBrindleRows.h"

#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <cmath>

// A date as the quoted short-date literal of the statements.
QString BrindleDt(const QDate& d) { return SqlQuotedOrNull(QVariant(d)); }
QString BrindleText(TDataSet* ds, const char* f) { return VarToStr(ds->FieldValue(QLatin1String(f))); }
// The items of an id list ("1, 2") as texts; empty for an empty text.
QStringList BrindleIds(const QString& ids) {
  return ids.trimmed().isEmpty() ? QStringList() : CsvToIdList(ids).split(QStringLiteral(", "));
}

// clDSSel made afresh with the fields, no change log, sorted by index.
void BrindleDefine(TClientDataSet& ds, const std::vector<TBrindleField>& fields, const QString& index) {
  ds.Close();
  ds.FieldDefs.Clear();
  ds.IndexDefs.Clear();
  ds.SetIndexFieldNames(QString());  // a former builder's order
  for (const TBrindleField& f : fields) ds.FieldDefs.Add(QLatin1String(f.Name), f.Type, f.Size);
  ds.SetLogChanges(false);
  ds.CreateDataSet();
  if (!index.isEmpty()) ds.SetIndexFieldNames(index);
}
void BrindleSet(TClientDataSet& ds, const char* f, const QVariant& v) { ds.FieldByName(QLatin1String(f))->SetValue(v); }

// The registration (suffix "_REG") or residence ("_PLC") address columns
// of PERSON Prs, as the address text reads them.
QString BrindleAddrCols(const char* suffix) { return BrindleAddrColsOf("Prs", suffix); }
// The address text with region of the row's address columns.
QString BrindleAddrText(TDataSet* ds, const char* suffix) {
  if (!gDtMdAddr) throw Exception(QStringLiteral("Служба адресов не создана"));
  QString text, err;
  if (!gDtMdAddr->GetPrsAddrText(ds, QLatin1String(suffix), text, true, err)) throw Exception(err);
  return text;
}

// The staff filter: a member of the staff set setCol is one of the doctors.
QString BrindleStaffCond(bool on, const QString& doctIdSet, const char* setCol) {
  if (!on || doctIdSet.trimmed() == QLatin1String("-1")) return QString();
  return QStringLiteral(" AND EXISTS (SELECT 1 FROM MEDPERSSETITM Mpi INNER JOIN DOCTSPEC Dsp ON (Dsp.DOCTSPC_ID = "
                        "Mpi.DOCTSPC_ID) WHERE (Mpi.MDPRSSET_ID = %1) AND (Dsp.DOCT_ID IN (%2)))")
      .arg(QLatin1String(setCol), CsvToIdList(doctIdSet));
}

// Runs sql on q with bind, calls row for each row, closes q.
void BrindleEach(TIBQuery* q, const QString& sql, const std::function<void(TIBQuery*)>& bind,
                const std::function<void(TIBQuery*)>& row) {
  q->Close();
  q->SetSQL(sql);
  if (bind) bind(q);
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) row(q);
  q->Close();
}

// The columns of PERSON in their order as "Prs.X", without those named in
// except (their values come from the name record instead).
QString BrindlePersonCols(TIBQuery* q, const QStringList& except) {
  QStringList cols;
  BrindleEach(q,
             QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'PERSON' "
                            "ORDER BY RDB$FIELD_POSITION"),
             nullptr, [&](TIBQuery* r) {
               const QString name = r->Field(0)->AsString().trimmed();
               if (!except.contains(name)) cols << QStringLiteral("Prs.") + name;
             });
  return cols.join(QStringLiteral(", "));
}

// The patient's description on today's date.
QString BrindlePrsDescr(TPerson& person, int prsCd, bool withAge) {
  person.SetId(prsCd);
  if (!person.LoadOnDate(Today())) throw Exception(person.LastError());
  QString text;
  person.GetDescrText(withAge, text);
  return text;
}

void BrindleAppendRow(TClientDataSet& ds, TDataSet* row) {
  ds.Append();
  for (int i = 0; i < ds.FieldCount(); ++i)
    if (TField* f = row->FindField(ds.Field(i)->FieldName())) ds.Field(i)->SetValue(f->Value());
  ds.Post();
}

qint64 BrindleCents(const QVariant& v) {
  if (VarIsNull(v) || !v.isValid()) return 0;
  const double x = v.toDouble() * 100.0;
  return qint64(x < 0 ? std::ceil(x - 0.5 - 1e-9) : std::floor(x + 0.5 + 1e-9));
}

double BrindleMoney(qint64 cents) { return double(cents) / 100.0; }

void BrindleCopy(TClientDataSet& ds, TDataSet* row, std::initializer_list<const char*> fields) {
  for (const char* f : fields) BrindleSet(ds, f, row->FieldByName(QLatin1String(f))->Value());
}

void BrindleSetPrsTexts(TClientDataSet& ds, TPerson& person, bool withAge, int descrLen, const char* suffix) {
  BrindleSet(ds, "PRS_DESCR",
             BrindlePrsDescr(person, ds.FieldByName(QStringLiteral("PRS_CD"))->AsInteger(), withAge).left(descrLen));
  BrindleSet(ds, (QByteArray("PRS_ADDR_DESCR") + suffix).constData(), BrindleAddrText(&ds, suffix).left(240));
}

QString BrindleAddrColsOf(const char* alias, const char* suffix) {
  QStringList cols;
  for (const char* c : {"ADDR_ID", "STRT_ID", "PRS_ADDR", "PRS_HS_NMB", "PRS_HS_LIT", "PRS_CRPS_NMB", "PRS_CRPS_LIT",
                        "PRS_STRN_NMB", "PRS_STRN_LIT", "PRS_KV"})
    cols << QStringLiteral("%1.%2%3").arg(QLatin1String(alias), QLatin1String(c), QLatin1String(suffix));
  return cols.join(QStringLiteral(", "));
}

void BrindleClearTable(TClientDataSet& ds) {
  ds.Close();
  ds.FieldDefs.Clear();
  ds.IndexDefs.Clear();
  ds.SetIndexName(QString());
  ds.SetIndexFieldNames(QString());
}

QString BrindleCntrctDurationCond(bool on, int durationId) {
  if (!on) return QString();
  if (durationId == 1) return QStringLiteral(" AND (Cntrct.CNTRCT_DT_BEG < Cntrct.CNTRCT_DT_END)");
  if (durationId == 2) return QStringLiteral(" AND (Cntrct.CNTRCT_DT_BEG = Cntrct.CNTRCT_DT_END)");
  return QString();
}

QString BrindlePeriod(const QDate& beg, const QDate& end) {
  return QStringLiteral("%1 - %2").arg(DateToStr(beg), DateToStr(end));
}

void BrindleOpen(TIBQuery* q, const QString& sql) {
  q->Close();
  q->SetSQL(sql);
  q->Open();
}

void BrindleLoadTable(TClientDataSet& ds, TIBQuery* q) {
  ClearFieldsRequired(q);
  ds.Close();
  ds.FieldDefs.Clear();
  ds.IndexDefs.Clear();
  ds.SetIndexFieldNames(QString());
  ds.LoadFromDataSet(q);
  ds.SetLogChanges(false);
  q->Close();
}

QString BrindlePrsRowText(TDataSet* row, const char* idField, const char* suffix, int len) {
  const auto s = [&](const char* f) { return VarToStr(row->FieldValue(QLatin1String(f) + QLatin1String(suffix))); };
  const QVariant birth = row->FieldValue(QStringLiteral("PRS_DT_BITH") + QLatin1String(suffix));
  return QStringLiteral("%1, %2 %3 %4, %5, %6")
      .arg(VarToStr(row->FieldValue(QLatin1String(idField))), s("PRS_SURNAME"), s("PRS_NAME"), s("PRS_PATRONYMIC"),
           s("PRS_SEX"), VarIsClear(birth) ? QString() : DateToStr(birth.toDate()))
      .left(len);
}
