// The anamnesis questionnaire of an examination case: one answer per
// reference question (PERSSLUCHANSW) and one result per question group
// (PERSSLUCHANSWRSLT), both in cached datasets until applied, and the fixed
// rules that turn the stored answers into the group results.
#include "DMPersSluchEdt.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2Err.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {
// The outer join only brings the diagnosis name; an inner join would drop every answer stored
// without a diagnosis.
const char* const cAnswSelect =
    "SELECT PrsSlAnsw.PRSSL_ID, PrsSlAnsw.QSTN_ID, PrsSlAnsw.ANSW_ID, PrsSlAnsw.DSUN_CD, PrsSlAnsw.PRSSLANSW_NOTES, "
    "Dgns.DS_NAME_JOIN\n"
    "FROM PERSSLUCHANSW PrsSlAnsw\n"
    "LEFT OUTER JOIN DIAGNS Dgns ON (Dgns.DSUN_CD = PrsSlAnsw.DSUN_CD)\n"
    "WHERE PrsSlAnsw.PRSSL_ID = :PRSSL_ID ORDER BY PrsSlAnsw.QSTN_ID";

const char* const cAnswRsltSelect =
    "SELECT PrsSlAnswRslt.PRSSL_ID, PrsSlAnswRslt.QSTNGRP_ID, PrsSlAnswRslt.PRSSLANSWRSLT_DS_SET, "
    "PrsSlAnswRslt.DSUN_CD, PrsSlAnswRslt.INDCEXM_ID, PrsSlAnswRslt.PRSSLANSWRSLT_NOTES, "
    "PrsSlAnswRslt.PRSSLANSWRSLT_ID, Dgns.DS_NAME_JOIN\n"
    "FROM PERSSLUCHANSWRSLT PrsSlAnswRslt\n"
    "LEFT OUTER JOIN DIAGNS Dgns ON (Dgns.DSUN_CD = PrsSlAnswRslt.DSUN_CD)\n"
    "WHERE PrsSlAnswRslt.PRSSL_ID = :PRSSL_ID ORDER BY PrsSlAnswRslt.QSTNGRP_ID";


// Rows come from the reference only: insert and delete are refused silently.
void RefuseRowsFromGrid(TDataSet* ds, const bool& filling) {
  // The flag is captured by reference, so the handler sees its value at the moment of the insert
  // and not at setup. It must therefore outlive the dataset. EAbort cancels the operation without
  // a message.
  ds->BeforeInsert = [&filling](TDataSet*) {
    if (!filling) throw EAbort();
  };
  // Unlike the insert, a delete is refused even while rows are being filled in.
  ds->BeforeDelete = [](TDataSet*) { throw EAbort(); };
}

// A failing row has been shown by the update handler; the apply stops and
// every row stays pending.
void KeepApplyErrorShown(TIBQuery* q) {
  q->OnUpdateError = [](TDataSet*, const std::exception&, TUpdateKind, TUpdateAction& action) { action = uaFail; };
}

// What one group finds: the values written into its result row.
struct TGroupRslt {
  // Kept apart from the values because a group may be found and still have no diagnosis, notes or
  // examination to write.
  bool Found = false;
  QString DsSet, DsUnCd, Notes;
  QVariant IndcExmId;
};
}  // namespace

// Builds both datasets with their update objects, fields, handlers and data sources. It has to run
// before any of the open, reset, calculate or apply methods, which use these pointers unchecked.
void TDtMdPersSluchEdt::MakeAnsw() {
  IBqryPrsSlAnsw = NewQuery("IBqryPrsSlAnsw", QString::fromUtf8(cAnswSelect));
  // DS_NAME_JOIN is not among the columns to write: it belongs to the joined DIAGNS table and is
  // kept in the row for display only.
  IBupdPrsSlAnsw = NewUpdate("IBupdPrsSlAnsw", IBqryPrsSlAnsw, QStringLiteral("PERSSLUCHANSW"),
                             {"ANSW_ID", "DSUN_CD", "PRSSL_ID", "PRSSLANSW_NOTES", "QSTN_ID"}, {"PRSSL_ID", "QSTN_ID"});
  KeepApplyErrorShown(IBqryPrsSlAnsw);
  TIBQuery* a = IBqryPrsSlAnsw;
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"PRSSL_ID", 0}, {"QSTN_ID", 0}, {"ANSW_ID", 0}, {"DSUN_CD", 7}, {"PRSSLANSW_NOTES", 64}, {"DS_NAME_JOIN", 400}})
    a->AddField(QLatin1String(name), ftUnknown, size);
  Fld(a, "PRSSL_ID")->SetRequired(true);
  Fld(a, "QSTN_ID")->SetRequired(true);
  // The mask asks for three characters and allows four more. The 0 in its second part keeps the
  // dot out of the stored value, so I20.1 is stored as I201, the form that the codes in GroupRslt
  // also have, such as Z720.
  Fld(a, "DSUN_CD")->SetEditMask(QStringLiteral("AAA.aaaa;0;_"));
  a->AddField(QStringLiteral("C_QSTNGRP_ID"), ftSmallint, 0, fkCalculated);
  a->AddField(QStringLiteral("C_QSTN_NAME"), ftString, 320, fkCalculated);
  a->AddField(QStringLiteral("C_ANSW_VAR"), ftString, 16, fkCalculated);
  a->AddField(QStringLiteral("C_DS_REQ"), ftSmallint, 0, fkCalculated);
  a->AddField(QStringLiteral("C_DSUN_CD_SET"), ftString, 80, fkCalculated);
  RefuseRowsFromGrid(a, FAnswFilling);
  // Only a yes answer (1) may keep a diagnosis. Clearing the code fires its own OnChange, which
  // empties the name as well, so code that sets ANSW_ID need not clear either of them.
  Fld(a, "ANSW_ID")->OnChange = [](TField* f) {
    if (f->IsNull() || f->AsInteger() != 1) Fld(f->DataSet(), "DSUN_CD")->Clear();
  };
  Fld(a, "DSUN_CD")->OnSetText = [](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) f->Clear();
    else f->SetAsString(text.trimmed().toUpper());
  };
  // Validation runs before OnChange. Both use FPrm, so the name that OnChange copies belongs to
  // the code just checked; another use of FPrm between the two would break that.
  Fld(a, "DSUN_CD")->OnValidate = [this](TField* f) {
    QString e;
    Refuse(gDtMdValidate->ValidateDgnsCd(f->Value(), false, FPrm, e), e);
  };
  Fld(a, "DSUN_CD")->OnChange = [this](TField* f) {
    Fld(f->DataSet(), "DS_NAME_JOIN")->SetValue(f->IsNull() ? QVariant() : FPrm.DsNameJoin);
  };
  a->OnCalcFields = [](TDataSet* ds) {
    // Set before the early return, so a row whose question can't be looked up counts as needing no
    // diagnosis, and AnswBeforePost then skips its diagnosis checks.
    Fld(ds, "C_DS_REQ")->SetValue(0);
    TClientDataSet* qstn = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSQuest")) : nullptr;
    const QVariant id = Fld(ds, "QSTN_ID")->Value();
    // Locate moves the cursor of the lookup table itself, so code that walks clDSQuest must not
    // cause a recalculation of the answers while it does so.
    if (!qstn || VarIsClear(id) || !qstn->Locate(QStringLiteral("QSTN_ID"), id)) return;
    Fld(ds, "C_QSTNGRP_ID")->SetValue(Fld(qstn, "QSTNGRP_ID")->Value());
    Fld(ds, "C_QSTN_NAME")->SetValue(Fld(qstn, "QSTN_NAME")->Value());
    Fld(ds, "C_ANSW_VAR")->SetValue(Fld(qstn, "ANSW_VAR")->Value());
    Fld(ds, "C_DS_REQ")->SetValue(Fld(qstn, "DS_REQ")->AsBoolean() ? 1 : 0);
    Fld(ds, "C_DSUN_CD_SET")->SetValue(Fld(qstn, "DSUN_CD_SET")->Value());
  };
  a->BeforePost = [this](TDataSet* ds) { AnswBeforePost(ds); };
  dSrcPrsSlAnsw = new TDataSource(a);

  IBqryPrsSlAnswRslt = NewQuery("IBqryPrsSlAnswRslt", QString::fromUtf8(cAnswRsltSelect));
  IBupdPrsSlAnswRslt = NewUpdate("IBupdPrsSlAnswRslt", IBqryPrsSlAnswRslt, QStringLiteral("PERSSLUCHANSWRSLT"),
                                 {"DSUN_CD", "INDCEXM_ID", "PRSSL_ID", "PRSSLANSWRSLT_DS_SET", "PRSSLANSWRSLT_NOTES",
                                  "PRSSLANSWRSLT_ID", "QSTNGRP_ID"},
                                 {"PRSSL_ID", "QSTNGRP_ID"});
  KeepApplyErrorShown(IBqryPrsSlAnswRslt);
  TIBQuery* r = IBqryPrsSlAnswRslt;
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"PRSSL_ID", 0}, {"QSTNGRP_ID", 0}, {"PRSSLANSWRSLT_DS_SET", 80}, {"DSUN_CD", 7}, {"INDCEXM_ID", 0},
           {"PRSSLANSWRSLT_NOTES", 64}, {"PRSSLANSWRSLT_ID", 0}, {"DS_NAME_JOIN", 400}})
    r->AddField(QLatin1String(name), ftUnknown, size);
  // PRSSLANSWRSLT_ID can't be left null: it is -1 for a row just added and not calculated, 0 when
  // the rules found nothing and 1 when they found something.
  for (const char* f : {"PRSSL_ID", "QSTNGRP_ID", "PRSSLANSWRSLT_ID"}) Fld(r, f)->SetRequired(true);
  Fld(r, "DSUN_CD")->SetEditMask(QStringLiteral("AAA.aaaa;0;_"));
  r->AddField(QStringLiteral("C_QSTNGRP_NAME"), ftString, 120, fkCalculated);
  RefuseRowsFromGrid(r, FAnswFilling);
  // Entering -1 stands for no examination and is stored as null. CalcGroupRslt assigns values
  // directly and does not pass through this text handler.
  Fld(r, "INDCEXM_ID")->OnSetText = [](TField* f, const QString& text) {
    if (text.trimmed() == QLatin1String("-1")) f->Clear();
    else f->SetAsString(text);
  };
  r->OnCalcFields = [](TDataSet* ds) {
    QString name;
    if (gDtMdLookup) gDtMdLookup->GetQstnGrpName(Fld(ds, "QSTNGRP_ID")->Value(), name);
    Fld(ds, "C_QSTNGRP_NAME")->SetAsString(name);
  };
  dSrcPrsSlAnswRslt = new TDataSource(r);
}

// Runs on every post, including those of AddMissingRows and ResetAnswers. Their rows pass because
// they hold answer -1 and no diagnosis. An exception here keeps the row in edit state.
void TDtMdPersSluchEdt::AnswBeforePost(TDataSet* ds) {
  const int qstn = Fld(ds, "QSTN_ID")->AsInteger();
  // Null is treated like -1, the value of a question not answered yet.
  const int answ = Fld(ds, "ANSW_ID")->IsNull() ? -1 : Fld(ds, "ANSW_ID")->AsInteger();
  const bool dsReq = Fld(ds, "C_DS_REQ")->AsInteger() == 1;
  const bool hasDs = !Fld(ds, "DSUN_CD")->IsNull() && !Fld(ds, "DSUN_CD")->AsString().trimmed().isEmpty();
  // Answer 2 is accepted for questions 10 to 12 and refused for the rest of 1 to 40: question 11
  // with answer 2 passes, question 13 with answer 2 throws. Numbers outside 1 to 40 are not
  // tested.
  const bool unknownAllowed = qstn >= 10 && qstn <= 12;
  if (answ == 2 && !unknownAllowed && ((qstn >= 1 && qstn <= 9) || (qstn >= 13 && qstn <= 40)))
    throw Exception(QStringLiteral("Недопустимое значение ответа (вопроса № %1)").arg(qstn));
  if (dsReq && answ == 1 && !hasDs) throw Exception(QStringLiteral("Не указан DS (вопрос № %1)").arg(qstn));
  // Changing the answer away from 1 has already cleared the code, so this catches a diagnosis
  // entered after the answer.
  if (dsReq && answ != 1 && hasDs)
    throw Exception(QStringLiteral("Для ответа \"Нет/Не знаю\" DS указывать не нужно (вопрос № %1)").arg(qstn));
}

// Appends, for every key of the reference table the query has no row of, a
// row of the case with that key and resultField -1, posted.
void TDtMdPersSluchEdt::AddMissingRows(TIBQuery* q, int prsSlId, const char* table, const char* keyField,
                                       const char* resultField) {
  TClientDataSet* ref = gDtMdLookup->Table(QLatin1String(table));
  if (!ref) throw Exception(QStringLiteral("Нет справочника %1").arg(QLatin1String(table)));
  const QString keys = QStringLiteral("PRSSL_ID;%1").arg(QLatin1String(keyField));
  // Keys are collected first and rows appended afterwards. Appending recalculates the answer row,
  // which positions clDSQuest, the table this loop walks when the answers are filled.
  std::vector<QVariant> missing;
  for (ref->First(); !ref->Eof(); ref->Next()) {
    const QVariant key = Fld(ref, keyField)->Value();
    // The test is on case and key together, so reopening adds only what is absent and leaves given
    // answers alone. With questions 1 to 40 in the reference and rows for 1 to 38, only 39 and 40
    // are added.
    if (!q->Locate(keys, QVariantList{prsSlId, key})) missing.push_back(key);
  }
  // Opens the insert guard for the posts below. Both ways out must lower it again, or the grid
  // could add rows.
  FAnswFilling = true;
  try {
    for (const QVariant& key : missing) {
      q->Append();
      Fld(q, "PRSSL_ID")->SetValue(prsSlId);
      Fld(q, keyField)->SetValue(key);
      Fld(q, resultField)->SetValue(-1);
      q->Post();
    }
  } catch (...) {
    FAnswFilling = false;
    // Drops only the half-filled row; rows posted before the error remain in the cached dataset.
    if (q->State() == dsInsert) q->Cancel();
    throw;
  }
  FAnswFilling = false;
  q->First();
}

namespace {
// Reopens the query of the case and gives it its missing rows; an error is shown.
template <class Fill>
bool OpenWithRows(QObject* sender, TIBQuery* q, int prsSlId, Fill fill) {
  // Errors end here and are not passed on, so callers must test the result. The parameter is set
  // between Close and Open because it takes effect when the query is opened.
  try {
    q->Close();
    q->ParamByName(QStringLiteral("PRSSL_ID")).SetAsInteger(prsSlId);
    q->Open();
    fill();
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(sender, &e, ExceptionMessage(e));
    return false;
  }
}
}  // namespace

bool TDtMdPersSluchEdt::OpenAnswers(int prsSlId) {
  return OpenWithRows(this, IBqryPrsSlAnsw, prsSlId,
                      [this, prsSlId] { AddMissingRows(IBqryPrsSlAnsw, prsSlId, "clDSQuest", "QSTN_ID", "ANSW_ID"); });
}

void TDtMdPersSluchEdt::CloseAnswers() { IBqryPrsSlAnsw->Close(); }

bool TDtMdPersSluchEdt::OpenAnswRslt(int prsSlId) {
  return OpenWithRows(this, IBqryPrsSlAnswRslt, prsSlId,
                      [this, prsSlId] { AddMissingRows(IBqryPrsSlAnswRslt, prsSlId, "clDSQuestGrp", "QSTNGRP_ID", "PRSSLANSWRSLT_ID"); });
}

void TDtMdPersSluchEdt::CloseAnswRslt() { IBqryPrsSlAnswRslt->Close(); }

// Puts every answer back to -1 in the cached dataset; the database changes only with
// ApplyPrsSlAnsw. If a row fails, the rows before it stay reset.
void TDtMdPersSluchEdt::ResetAnswers() {
  TIBQuery* q = IBqryPrsSlAnsw;
  if (!q->Active()) return;
  const TBookmark mark = q->GetBookmark();
  q->DisableControls();
  try {
    // Posts an edit still open in the grid, which AnswBeforePost may refuse. Being inside the try,
    // such a refusal is shown and the controls are still enabled again below.
    q->CheckBrowseMode();
    for (q->First(); !q->Eof(); q->Next()) {
      q->Edit();
      // The OnChange handler of ANSW_ID removes the diagnosis and its name, so only the notes need
      // clearing here.
      Fld(q, "ANSW_ID")->SetValue(-1);
      Fld(q, "PRSSLANSW_NOTES")->Clear();
      q->Post();
    }
  } catch (const std::exception& e) {
    if (q->State() == dsEdit) q->Cancel();
    ShowExceptionMsg(this, &e, ExceptionMessage(e));
  }
  if (q->BookmarkValid(mark)) q->GotoBookmark(mark);
  q->EnableControls();
}

// Looks at stored rows, not at the cached dataset, so rows added on opening count only after they
// are applied. False means either no rows or a failed query; msg tells which.
bool TDtMdPersSluchEdt::HasAnswers(int prsSlId, QString& msg) {
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), QStringLiteral("SELECT QSTN_ID FROM PERSSLUCHANSW WHERE (PRSSL_ID = %1)").arg(prsSlId), err);
  if (!q) {
    msg = err;
    return false;
  }
  const bool any = !q->IsEmpty();
  q->Close();
  if (!any) msg = QStringLiteral("Анкета не заполнена");
  return any;
}

// Returns true when nothing is left unanswered. A case without stored rows also gives true, so
// that has to be asked of HasAnswers. With questions 3 and 7 at -1 it returns false and msg ends
// in "3, 7".
bool TDtMdPersSluchEdt::GetUnansweredQstn(int prsSlId, QString& msg) {
  QString err;
  TIBQuery* q = QryOpenSql(
      FQry->IBqryRead1(),
      QStringLiteral("SELECT QSTN_ID FROM PERSSLUCHANSW WHERE (PRSSL_ID = %1) AND (ANSW_ID = -1) ORDER BY QSTN_ID").arg(prsSlId),
      err);
  if (!q) {
    msg = err;
    return false;
  }
  QStringList numbers;
  for (; !q->Eof(); q->Next()) numbers << Fld(q, "QSTN_ID")->AsString();
  q->Close();
  if (numbers.isEmpty()) return true;
  msg = QStringLiteral("Нет ответа на вопросы: %1").arg(numbers.join(QStringLiteral(", ")));
  return false;
}

// Has to come before CalcAnswRslt, which reads the answers from the database and would miss
// pending ones.
bool TDtMdPersSluchEdt::ApplyPrsSlAnsw() { return PostAndApplyUpdates(FDtMdObj->IBTrWrite(), IBqryPrsSlAnsw); }

bool TDtMdPersSluchEdt::ApplyPrsSlAnswRslt() { return PostAndApplyUpdates(FDtMdObj->IBTrWrite(), IBqryPrsSlAnswRslt); }

// ---------------------------------------------------------------- the analysis

namespace {
using TAnswers = std::map<int, std::pair<int, QString>>;

// Only 1 counts as yes. Answers -1 and 2, and a question that has no row, all count as not yes.
bool Yes(const TAnswers& a, int qstn) {
  const auto it = a.find(qstn);
  return it != a.end() && it->second.first == 1;
}

int YesCount(const TAnswers& a, std::initializer_list<int> qstns) {
  return int(std::count_if(qstns.begin(), qstns.end(), [&a](int q) { return Yes(a, q); }));
}

// The diagnoses of the yes answers joined by "; " (withEmpty: an answer without one counts too).
QString YesDsSet(const TAnswers& a, std::initializer_list<int> qstns, bool withEmpty) {
  // Codes follow the order of the question list. If 1, 2 and 3 are yes with codes I10, none and
  // E11, the result is "I10; E11", or "I10; ; E11" with withEmpty. The at() call can't throw,
  // since Yes has already found the key.
  QStringList out;
  for (int q : qstns) {
    if (!Yes(a, q)) continue;
    const QString ds = a.at(q).second;
    if (withEmpty || !ds.isEmpty()) out << ds;
  }
  return out.join(QStringLiteral("; "));
}

TGroupRslt Found(const QString& dsUnCd, const QVariant& indcExm, const QString& notes, const QString& dsSet = QString()) {
  TGroupRslt r;
  r.Found = true;
  r.DsUnCd = dsUnCd;
  r.IndcExmId = indcExm;
  r.Notes = notes;
  r.DsSet = dsSet;
  return r;
}

// Depends on its arguments alone and touches no dataset. A question may serve several groups: a
// yes to 22 gives a result in both 7 and 8. An unknown group number yields a result that is not
// found.
TGroupRslt GroupRslt(int grp, const TAnswers& a) {
  const QVariant none;
  switch (grp) {
    case 1:
      if (YesCount(a, {1, 2, 3, 4, 5, 6, 7, 8, 9}) > 0)
        return Found(QString(), none, QString(), YesDsSet(a, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false));
      break;
    case 2:
      if (YesCount(a, {10, 11}) > 0) return Found(QString(), none, QString(), YesDsSet(a, {10, 11}, true));
      break;
    case 3:
      if (Yes(a, 12)) return Found(QString(), none, QString(), a.at(12).second);
      break;
    case 4: {
      // One yes of the two gives the wording that asks for clarification, two give the probable
      // one; the code I20 is the same for both.
      const int n = YesCount(a, {13, 14});
      if (n == 1) return Found(QStringLiteral("I20"), none, QStringLiteral("Диагноз стенокардии требует уточнения"));
      if (n == 2) return Found(QStringLiteral("I20"), none, QStringLiteral("Наличие стенокардии вероятно"));
      break;
    }
    case 5: {
      const int n = YesCount(a, {15, 16, 17, 18});
      if (n >= 1 && n <= 3) return Found(QStringLiteral("I64"), 1, QStringLiteral("Диагноз ОМНК вероятен и требует уточнения"));
      if (n == 4) return Found(QStringLiteral("I64"), 1, QStringLiteral("Наличие ОМНК высоко вероятно"));
      break;
    }
    case 6:
      if (YesCount(a, {19, 20}) > 0) return Found(QStringLiteral("A16"), none, QStringLiteral("Диагноз требует уточнения"));
      break;
    case 7:
      if (YesCount(a, {21, 22, 25}) > 0) return Found(QString(), 5, QString());
      break;
    case 8:
      if (YesCount(a, {22, 23, 24}) > 0) return Found(QString(), 2, QString());
      break;
    case 9:
      if (Yes(a, 26)) return Found(QStringLiteral("Z720"), 4, QString());
      break;
    case 10: {
      // The count changes the code and the examination too: one yes gives Z721 with 4, two or more
      // give Z714 with 3.
      const int n = YesCount(a, {27, 28, 29, 30});
      if (n == 1) return Found(QStringLiteral("Z721"), 4, QStringLiteral("Подозрение на пагубное потребление алкоголя"));
      if (n >= 2) return Found(QStringLiteral("Z714"), 3, QStringLiteral("Подозрение на зависимость от алкоголя"));
      break;
    }
    case 11:
      if (Yes(a, 31)) return Found(QStringLiteral("Z723"), 4, QString());
      break;
    case 12:
      if (Yes(a, 34) || Yes(a, 35)) return Found(QStringLiteral("Z724"), 4, QString());
      break;
    case 13:
      // A single yes is not enough here, unlike group 10: the result appears from the second one
      // on.
      if (YesCount(a, {36, 37, 38, 39, 40}) >= 2)
        return Found(QStringLiteral("Z714"), 3, QStringLiteral("Выявлено подозрение на зависимость от алкоголя"));
      break;
    default:
      break;
  }
  return TGroupRslt();
}
}  // namespace

// Works on the current row of the results, so the caller must have positioned it. The row is first
// posted empty with 0 and edited again only if the rule finds something, so a repeated calculation
// leaves no old values behind.
void TDtMdPersSluchEdt::CalcGroupRslt(int grp, const TAnswers& answers) {
  TIBQuery* r = IBqryPrsSlAnswRslt;
  r->Edit();
  // DS_NAME_JOIN is cleared by hand because DSUN_CD of this dataset has no OnChange handler to do
  // it.
  for (const char* f : {"PRSSLANSWRSLT_DS_SET", "DSUN_CD", "INDCEXM_ID", "PRSSLANSWRSLT_NOTES", "DS_NAME_JOIN"})
    Fld(r, f)->Clear();
  Fld(r, "PRSSLANSWRSLT_ID")->SetValue(0);
  r->Post();
  const TGroupRslt g = GroupRslt(grp, answers);
  if (!g.Found) return;
  r->Edit();
  Fld(r, "PRSSLANSWRSLT_ID")->SetValue(1);
  // The longest list, group 1 with nine codes of 7 characters and eight separators of 2, takes 79
  // of the field's 80 characters.
  if (!g.DsSet.isEmpty()) SetCut(Fld(r, "PRSSLANSWRSLT_DS_SET"), g.DsSet);
  if (!g.DsUnCd.isEmpty()) Fld(r, "DSUN_CD")->SetAsString(g.DsUnCd);
  if (!VarIsClear(g.IndcExmId)) Fld(r, "INDCEXM_ID")->SetValue(g.IndcExmId);
  if (!g.Notes.isEmpty()) SetCut(Fld(r, "PRSSLANSWRSLT_NOTES"), g.Notes);
  r->Post();
}

// Needs the answers applied and the results opened with OpenAnswRslt, since it fills existing rows
// and adds none. The new results stay pending until ApplyPrsSlAnswRslt.
bool TDtMdPersSluchEdt::CalcAnswRslt(int prsSlId) {
  TIBQuery* r = IBqryPrsSlAnswRslt;
  try {
    QString err;
    TIBQuery* q = QryOpenSql(FQry->IBqryRead1(),
                             QStringLiteral("SELECT QSTN_ID, ANSW_ID, DSUN_CD FROM PERSSLUCHANSW WHERE (PRSSL_ID = %1)").arg(prsSlId),
                             err);
    // Turns the returned error text into an exception, so a failed read is shown by the same
    // handler as the other errors.
    if (!q) throw Exception(err);
    TAnswers answers;
    for (; !q->Eof(); q->Next())
      answers[Fld(q, "QSTN_ID")->AsInteger()] = {Fld(q, "ANSW_ID")->IsNull() ? -1 : Fld(q, "ANSW_ID")->AsInteger(),
                                                  Fld(q, "DSUN_CD")->AsString()};
    q->Close();
    // Comes before DisableControls, so a refused post can leave without having to enable them
    // again.
    r->CheckBrowseMode();
    r->DisableControls();
    try {
      for (r->First(); !r->Eof(); r->Next()) CalcGroupRslt(Fld(r, "QSTNGRP_ID")->AsInteger(), answers);
    } catch (...) {
      // Restores the failing row to its last posted state and balances DisableControls before the
      // error goes on to the outer handler. Groups calculated earlier keep their new results.
      if (r->State() == dsEdit) r->Cancel();
      r->EnableControls();
      throw;
    }
    r->First();
    r->EnableControls();
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, ExceptionMessage(e));
    return false;
  }
}
