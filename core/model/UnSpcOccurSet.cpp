#include "UnSpcOccurSet.h"

#include "AppHandlers.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "StrList.h"
#include "VarUtils.h"

namespace {
class TSpcOccurItem : public TObject {
public:
  explicit TSpcOccurItem(const TSpcOccurRec& rec) : Rec(rec) {}
  TSpcOccurRec Rec;
};
// Opens the query; raises Exception with the query routine's text.
TIBQuery* OpenOrRaise(TIBQuery* qry, const QString& sql) {
  if (!qry) throw Exception(FailedSqlText(QStringLiteral("не задан запрос"), sql));
  QString err;
  TIBQuery* q = QryOpenSql(qry, sql, err);
  if (!q) throw Exception(err);
  return q;
}
}  // namespace

TSpcOccurSet::TSpcOccurSet() : FItems(new TStringList(true)) {}

TSpcOccurSet::~TSpcOccurSet() {
  Clear();
  delete FItems;
}

void TSpcOccurSet::Clear() {
  FItems->Clear();
  FCodesText.clear();
  FDescr.clear();
}

int TSpcOccurSet::Count() const { return FItems->Count(); }

const TSpcOccurRec* TSpcOccurSet::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &static_cast<TSpcOccurItem*>(FItems->Objects(index))->Rec;
}

void TSpcOccurSet::AddItem(int id, const QString& code, const QString& name) {
  TSpcOccurRec rec;
  rec.Id = id;
  rec.Cd = code;
  rec.Name = name;
  FItems->AddObject(QString::number(id), new TSpcOccurItem(rec));
}

void TSpcOccurSet::UpdateText() {
  FDescr.clear();
  FCodesText.clear();
  QString names;
  for (int i = 0; i < Count(); ++i) {
    const TSpcOccurRec* r = Item(i);
    FCodesText = FCodesText.isEmpty() ? r->Cd.trimmed() : QStringLiteral("%1,%2").arg(FCodesText.trimmed(), r->Cd.trimmed());
    names = names.isEmpty() ? r->Name : QStringLiteral("%1, %2").arg(names, r->Name);
  }
  if (!FCodesText.isEmpty()) FDescr = QStringLiteral("%1; %2").arg(FCodesText, names);
}

bool TSpcOccurSet::LoadForCase(int caseId) {
  Clear();
  try {
    TIBQuery* q = OpenOrRaise(FQuery, QStringLiteral("SELECT PrsSlSpcOcc.SPCOCCUR_ID, SpcOcc.SPCOCCUR_CD, SpcOcc.SPCOCCUR_NAME FROM "
                                                     "PERSSLUCHSPCOCCUR PrsSlSpcOcc INNER JOIN SPCOCCURENCE SpcOcc ON "
                                                     "(SpcOcc.SPCOCCUR_ID = PrsSlSpcOcc.SPCOCCUR_ID) WHERE (PrsSlSpcOcc.PRSSL_ID = %1)")
                                          .arg(caseId));
    for (; !q->Eof(); q->Next()) AddItem(q->Field(0)->AsInteger(), q->Field(1)->AsString(), q->Field(2)->AsString());
    q->Close();
    return true;
  } catch (const Exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TSpcOccurSet::AddByCode(int uslTpId, const QString& code, const QDate& date) {
  try {
    const QString d = "'" + DateToStr(date) + "'";
    TIBQuery* q = OpenOrRaise(FQuery, QStringLiteral("SELECT SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME FROM SPCOCCURENCE WHERE "
                                                     "(USLTP_ID = %1) AND (TRIM(SPCOCCUR_CD) = '%2') AND (((%3 >= SPCOCCUR_DT_BEG) AND "
                                                     "(SPCOCCUR_DT_END IS NULL)) OR (%3 BETWEEN SPCOCCUR_DT_BEG AND SPCOCCUR_DT_END))")
                                          .arg(uslTpId)
                                          .arg(SqlEscapeQuotes(code), d));
    const bool found = !q->IsEmpty();
    if (found) AddItem(q->Field(0)->AsInteger(), q->Field(1)->AsString(), q->Field(2)->AsString());
    q->Close();
    if (!found) throw Exception(QStringLiteral("Значение: '%1' не найдено в справочнике 'Особый случай'").arg(code));
    return true;
  } catch (const Exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TSpcOccurSet::AddCodes(int uslTpId, const TStringList& codes, const QDate& date) {
  FItems->Clear();  // the texts stay those of the last rebuild until UpdateText
  for (int i = 0; i < codes.Count(); ++i)
    if (!AddByCode(uslTpId, codes.Strings(i), date)) return false;
  return true;
}

bool TSpcOccurSet::SetCodesText(const QString& text, int uslTpId, const QDate& date) {
  if (text.trimmed().isEmpty()) {
    Clear();
    return true;
  }
  if (!CheckNmbList(text)) return false;
  TStringList codes;
  TextToStrings(text, codes, QLatin1Char(','));
  if (!AddCodes(uslTpId, codes, date)) return false;
  UpdateText();
  return true;
}
