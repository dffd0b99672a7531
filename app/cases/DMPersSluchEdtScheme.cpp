// TDtMdPersSluchEdt: the examination scheme of a case (its services from the
// templates of its kinds and from its working conditions), the rules of the
// services dataset, prices, the check of the scheme's execution and the
// examination kinds of the case.
#include "DMPersSluchEdt.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DLstObjParam.h"
#include "DMValidate.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnMedExmTp.h"
#include "UnPersHist.h"
#include "UnPersSluch.h"
#include "UnPersSluchMdExmTp.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The items of an age set "40, 43, 46" that are whole numbers, in order.
std::vector<int> AgeItems(const QString& ageSet) {
  // Pieces are trimmed and empty ones skipped; a piece that is not a whole number is dropped
  // without an error, so "40, x, 46" gives 40 and 46.
  std::vector<int> items;
  for (const QString& piece : ageSet.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (const auto v = StrToInt(piece.trimmed())) items.push_back(*v);
  return items;
}

// An empty list holds nothing, so a template row judged by its age set fits nobody when that set
// has no numbers.
bool HasItem(const std::vector<int>& items, int v) {
  for (int i : items)
    if (i == v) return true;
  return false;
}

// A price as the numeric literal of an insert, NULL without one.
QString PriceSql(const QVariant& price) {
  // QString::number writes a decimal point whatever the locale, as SQL needs: 12.5 becomes 12.50.
  // Only a missing price gives NULL; a price of 0 is written as 0.00.
  return VarIsClear(price) ? QStringLiteral("NULL") : QString::number(VarToFloatDef(price, 0), 'f', 2);
}
}  // namespace

// Turns a failed open into an exception, so that callers handle SQL errors in their one catch
// block. Returns the query it was given, already open, for use in the same expression.
TIBQuery* TDtMdPersSluchEdt::OpenOrRaise(TIBQuery* q, const QString& sql) {
  QString err;
  if (!QryOpenSql(q, sql, err)) throw Exception(err);
  return q;
}

// ---------------------------------------------------------------- services dataset

void TDtMdPersSluchEdt::MakeUslRules() {
  // Sets up the fields and handlers that keep execution and payment consistent while the rows are
  // edited. SetUslExecAll relies on these handlers too.
  TIBQuery* q = IBqryPrsSlUslEdt;
  for (const char* f : {"PRSSLU_USL_EXEC", "PRSSLU_USL_PAY", "PRSSLU_PRICE"}) q->AddField(QLatin1String(f), ftUnknown);
  q->AddField(QStringLiteral("C_PRSSLU_USL_SRCE"), ftString, 3, fkCalculated);
  q->AddField(QStringLiteral("C_PRSSLU_PRICE"), ftFloat, 0, fkCalculated)->SetDisplayFormat(QStringLiteral("#.##"));
  q->AddField(QStringLiteral("C_PRSSLU_SM"), ftFloat, 0, fkCalculated)->SetDisplayFormat(QStringLiteral("#.00"));
  Fld(q, "PRSSLU_PRICE")->SetDisplayFormat(QStringLiteral("#.00"));
  // Rows come only from the scheme build.
  q->BeforeInsert = [](TDataSet*) { throw EAbort(); };
  // Rows are removed in the table by SQL, in DeleteUslAll and at the start of the scheme build,
  // not through this dataset.
  q->BeforeDelete = [](TDataSet*) { throw EAbort(); };
  // A service no longer to be executed cannot stay paid. Writing 0 to the payment passes its
  // validation below, which looks only at the value 1.
  Fld(q, "PRSSLU_USL_EXEC")->OnChange = [q](TField* f) {
    if (VarToIntDef(f->Value(), 0) == 0) Fld(q, "PRSSLU_USL_PAY")->SetValue(0);
  };
  // Validation reads the execution flag of the current row, so code that sets both flags must set
  // execution first. A null flag counts as 0.
  Fld(q, "PRSSLU_USL_PAY")->OnValidate = [q](TField* f) {
    if (VarToIntDef(f->Value(), 0) == 1 && VarToIntDef(Val(q, "PRSSLU_USL_EXEC"), 0) == 0)
      throw Exception(QStringLiteral("Нельзя включить оплату без назначения услуги!"));
  };
  q->OnCalcFields = [this](TDataSet* ds) { UslCalcFields(ds); };
}

void TDtMdPersSluchEdt::UslCalcFields(TDataSet* ds) {
  // Indexed by PRSSLU_USL_SRCE: 1 is written by AddTmplUsl, 2 by AddWrkEnvUsl, and 3 marks a
  // service that came from both.
  static const char* const cSrce[] = {"", "Ш", "У", "Ш+У"};
  // A null source reads as 0, and any value outside 1 to 3 shows as empty text, which also keeps
  // the index inside the array.
  const qint64 srce = VarToIntDef(Val(ds, "PRSSLU_USL_SRCE"), 0);
  Fld(ds, "C_PRSSLU_USL_SRCE")->SetAsString(QString::fromUtf8(srce >= 1 && srce <= 3 ? cSrce[srce] : ""));
  // A request's cases show their price with the request's coefficient, unless prices are shown as stored.
  QVariant price = Val(ds, "PRSSLU_PRICE");
  // The coefficient comes from the case row, so that dataset must be open for it to apply. A
  // stored price of 100 with a coefficient of 1.2 shows as 120; PRSSLU_PRICE itself is not
  // changed.
  TDataSet* sl = IBqryPrsSlEdt;
  if (!VarIsClear(price) && sl->Active() && !Fld(sl, "RQST_ID")->IsNull() && !FPriceAsStored)
    price = price.toDouble() * Fld(sl, "RQST_CF_CNTRCT")->AsFloat();
  Fld(ds, "C_PRSSLU_PRICE")->SetValue(VarIsClear(price) ? VarNull() : price);
  // The amount is 0, not null, for a row without a price. Otherwise it starts from the price
  // already multiplied by the coefficient.
  double amount = 0;
  if (!VarIsClear(price)) {
    // With a price of 500, executed and not paid, an OMS examination case shows 500 and another
    // case 0. Executed and paid, the first shows 0 and the other 500.
    const bool exec = VarToIntDef(Val(ds, "PRSSLU_USL_EXEC"), 0) == 1, pay = VarToIntDef(Val(ds, "PRSSLU_USL_PAY"), 0) == 1;
    // An OMS examination case charges what it does not pay within the case.
    if (sl->Active() && IsOmsDspCase(sl)) amount = exec && !pay ? price.toDouble() : 0;
    else amount = pay ? price.toDouble() : 0;
  }
  Fld(ds, "C_PRSSLU_SM")->SetValue(amount);
}

// Tests the case as it stands in the editor, unsaved changes included; IsOmsDspCaseDb applies the
// same conditions to the stored case. Keep the two in step.
bool TDtMdPersSluchEdt::IsOmsDspCase(TDataSet* prsSl) const {
  // The number of kinds comes from FPrsSl and the rest from the dataset passed in, so both must
  // describe the same case. Two kinds, or any working conditions set, make the answer false, as
  // does a missing gGlbVar.
  return FPrsSl->MdExmTpLst()->Count() == 1 && gGlbVar && VarToIntDef(Val(prsSl, "TPP_CD"), -1) == gGlbVar->TppCdOms &&
         VarToIntDef(Val(prsSl, "PRSSL_USL_PAY"), 0) == 1 && Fld(prsSl, "FCTHRMSET_ID")->IsNull() &&
         Fld(prsSl, "WRKKNDSET_ID")->IsNull();
}

// The return value tells only whether the query ran; the answer is in isOms. A case that is not
// found gives true with isOms false.
bool TDtMdPersSluchEdt::IsOmsDspCaseDb(int prsSlId, bool& isOms) {
  isOms = false;
  try {
    // SINGULAR holds for exactly one matching row, so MDEXMTP_ID is null both without kinds and
    // with several. With several kinds the join returns several rows, but the tested columns are
    // equal in all of them, so reading the first is enough.
    TIBQuery* q = OpenOrRaise(
        FQry->IBqryRead2(),
        QStringLiteral("SELECT PrsSl.PRSSL_USL_PAY, PrsSl.TPP_CD, PrsSl.FCTHRMSET_ID, PrsSl.WRKKNDSET_ID, CAST( CASE WHEN "
                       "SINGULAR (SELECT PrsSlMdExmTp2.MDEXMTP_ID FROM PERSSLUCHMDEXMTP PrsSlMdExmTp2 WHERE "
                       "(PrsSlMdExmTp2.PRSSL_ID = PrsSl.PRSSL_ID)) THEN PrsSlMdExmTp.MDEXMTP_ID ELSE NULL END AS SMALLINT) AS "
                       "MDEXMTP_ID FROM PERSSLUCH PrsSl LEFT OUTER JOIN PERSSLUCHMDEXMTP PrsSlMdExmTp ON "
                       "(PrsSlMdExmTp.PRSSL_ID = PrsSl.PRSSL_ID) WHERE (PrsSl.PRSSL_ID = %1)")
            .arg(prsSlId));
    if (!q->IsEmpty())
      isOms = gGlbVar && VarToIntDef(Val(q, "TPP_CD"), -1) == gGlbVar->TppCdOms &&
              VarToIntDef(Val(q, "PRSSL_USL_PAY"), 0) == 1 && !Fld(q, "MDEXMTP_ID")->IsNull() &&
              Fld(q, "FCTHRMSET_ID")->IsNull() && Fld(q, "WRKKNDSET_ID")->IsNull();
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Goes row by row through Edit and Post so that the field handlers run, and leaves the dataset on
// its first row.
void TDtMdPersSluchEdt::SetUslExecAll(bool flag) {
  TDataSet* q = IBqryPrsSlUslEdt;
  q->DisableControls();
  for (q->First(); !q->Eof(); q->Next()) {
    q->Edit();
    // Execution goes before payment: the payment check refuses 1 while execution is 0. When flag
    // is false, payment is not written here, because the OnChange handler sets it to 0.
    Fld(q, "PRSSLU_USL_EXEC")->SetValue(flag ? 1 : 0);
    if (flag) Fld(q, "PRSSLU_USL_PAY")->SetValue(1);
    q->Post();
  }
  q->EnableControls();
  q->First();
}

// Deletes in a transaction of its own. BuildMdExmScheme runs the same statement itself, because
// there the delete has to be committed together with the new rows.
bool TDtMdPersSluchEdt::DeleteUslAll(int prsSlId) {
  return WriteInTrans([this, prsSlId] { Exec(QStringLiteral("DELETE FROM PERSSLUCHUSL WHERE PRSSL_ID = %1").arg(prsSlId)); });
}

// The work reports failure only by throwing, which skips the Commit. The error is then both kept
// in FLastError and passed to AppHandleException, so a caller that shows FLastError again would
// repeat it.
bool TDtMdPersSluchEdt::WriteInTrans(const std::function<void()>& work) {
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    work();
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// ---------------------------------------------------------------- the scheme

QVariant TDtMdPersSluchEdt::WriteValue(const QString& sql) {
  // The text is kept before the query runs, so after a failure FSqlText still holds the statement
  // that failed.
  FSqlText = sql;
  TIBQuery* q = OpenOrRaise(FQry->IBqryWrite1(), sql);
  // No row and a null in the first column look the same to the caller. AddTmplUsl relies on this
  // with a key column, where a null answer means that the service is not in the case yet.
  const QVariant v = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return v;
}

// The same contract as the overload without parameters, but the values travel as parameters and
// the statement runs through RunShared. It must be closed after reading, since the object belongs
// to FDtMdObj.
QVariant TDtMdPersSluchEdt::WriteValue(const QString& sql, const TSqlParams& params) {
  FSqlText = sql;
  TIBSQL* q = FDtMdObj->RunShared(sql, params, true);
  const QVariant v = q->Eof() || q->Fields(0).IsNull() ? VarNull() : q->Fields(0).AsVariant();
  q->Close();
  return v;
}

// Goes through the write query, so the payer is read in the transaction in which the scheme is
// being built.
QVariant TDtMdPersSluchEdt::CaseTppCd(int prsSlId) {
  return WriteValue(QStringLiteral("SELECT TPP_ID FROM GET_PRSSL_TPPAY(%1)").arg(prsSlId));
}

// Does not look for an existing row: both callers check first that the service is not in the case.
// Each service enters the scheme marked for execution, the literal 1 in the statement.
void TDtMdPersSluchEdt::InsertSchemeUsl(int prsSlId, int uslId, int pay, int source, const QVariant& price) {
  // A Firebird generator is not rolled back with the transaction, so an abandoned build leaves
  // gaps in PRSSLU_ID. Nothing may rely on these numbers being consecutive.
  const QVariant id = WriteValue(QStringLiteral("SELECT GEN_ID(GEN_PRSSLU_ID, 1) FROM RDB$DATABASE"));
  Exec(QStringLiteral("INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, "
                      "PRSSLU_USL_SRCE, PRSSLU_PRICE) VALUES (%1, %2, %3, 1, %4, %5, %6)")
           .arg(id.toInt())
           .arg(prsSlId)
           .arg(uslId)
           .arg(pay)
           .arg(source)
           .arg(PriceSql(price)));
}

// Replaces the whole scheme in one transaction: old rows out, template services in, then working
// condition services. Changes that the user made to the execution and payment flags of the old
// rows are lost.
bool TDtMdPersSluchEdt::BuildMdExmScheme(TPrsSl* prsSl) {
  FLastError.clear();
  try {
    if (prsSl->Id() == -1) throw Exception(QStringLiteral("Неопределенное значение параметра <PrsSlId>!"));
    // The date is required because age, privilege, region type and price are all taken as of the
    // case's creation date.
    const auto dtCase = VarToDate(prsSl->DtCreate());
    if (!dtCase) throw Exception(QStringLiteral("Не указана дата создания законченного случая!"));
    TWriteScope trans(FDtMdObj->IBTrWrite());
    // Must come before the two passes: each looks up a service in the case first and would keep an
    // old row, with its old price and flags, instead of inserting a new one.
    Exec(QStringLiteral("DELETE FROM PERSSLUCHUSL WHERE PRSSL_ID = %1").arg(prsSl->Id()));
    // Tells that the case had a source for the scheme, not that rows were added. A case whose
    // kinds have no template for the patient's age still commits, with an empty scheme.
    bool built = false;
    const QString sex = FPerson->Hist()->Sex();
    // Templates must go before the working conditions: AddWrkEnvUsl raises source 1 to 3 for a
    // service found in both. In the opposite order AddTmplUsl would skip the service and leave its
    // source at 2.
    if (prsSl->MdExmTpLst()->Count() > 0) {
      Refuse(AddTmplUsl(prsSl->Id(), prsSl->MdExmTpLst(), *dtCase, FPerson->BirthDate(), sex, FPerson->Id()), FLastError);
      built = true;
    }
    if (!VarIsClear(prsSl->FctHrmSetId()) || !VarIsClear(prsSl->WrkKndSetId())) {
      Refuse(AddWrkEnvUsl(prsSl->Id(), sex, FPerson->BirthDate(), *dtCase), FLastError);
      built = true;
    }
    // Thrown before Commit, so the delete above is not committed for a case with neither kinds nor
    // working conditions.
    if (!built) throw Exception(QStringLiteral("Данные для формирования схемы не найдены!"));
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersSluchEdt::AddTmplUsl(int prsSlId, TPrsSlMdExmTpLst* kinds, const QDate& dtCase, TBirthDate birth,
                                   const QString& sex, int prsCd) {
  // The same query object that TmplRows opens; it is held here so that the catch block can close
  // it if reading fails halfway.
  TIBQuery* q = FQry->IBqryRead3();
  try {
    const QVariant tpp = CaseTppCd(prsSlId);
    // The region type is looked up for OMS and budget payers only. For other payers it stays null
    // and goes to the price search as null.
    QVariant rgnTp = VarNull();
    const qint64 tppCd = VarToIntDef(tpp, -1);
    if (gGlbVar && (tppCd == gGlbVar->TppCdOms || tppCd == gGlbVar->TppCdBudget))
      Refuse(GetPrsRgnTp(prsCd, int(tppCd), dtCase, rgnTp), FLastError);
    QString ids;
    kinds->GetIdList(ids);
    // The rows are complete in memory at this point and their query is closed, so the loop may run
    // its other statements freely.
    const std::vector<TTmplRow> rows = TmplRows(ids, sex);
    // The privilege kind is read for an adult's first row only.
    std::optional<qint64> kind;
    // No age fits no template.
    const int fullAge = FullYears(birth, dtCase).value_or(-1);
    for (const TTmplRow& r : rows) {
      if (fullAge > 17 && !kind) kind = PrvlgDdPeriod(prsCd, dtCase);
      // Up to 17 the full age is used as it is. Above that the line before has already filled
      // kind; an optional is needed because -1 is a real answer of PrvlgDdPeriod and cannot mean
      // "not read yet".
      const int age = fullAge <= 17 ? fullAge : TmplAgeOfKind(*kind, r.AgeSet, dtCase, birth);
      // Only whether the step is zero matters, its size is not used. With a step, 43 fits "40, 43,
      // 46" and 44 does not. Without one, both bounds are included: 18 to 39 takes 39 but not 40.
      const bool fits = r.Step != 0 ? HasItem(AgeItems(r.AgeSet), age) : r.Beg <= age && age <= r.End;
      if (!fits) continue;
      // The build's own inserts count: read on the write transaction.
      if (!VarIsClear(WriteValue(QStringLiteral("SELECT PRSSLU_ID FROM PERSSLUCHUSL WHERE (PRSSL_ID = %1) AND (USL_ID = %2)")
                                     .arg(prsSlId)
                                     .arg(r.UslId))))
        continue;
      // Source 1 marks a template service. When several rows fit for one service, the first gives
      // the payment flag, since later ones are skipped by the check above.
      InsertSchemeUsl(prsSlId, r.UslId, r.Pay, 1, SchemePrice(r.UslId, tpp, rgnTp, dtCase));
    }
    return true;
  } catch (const std::exception& e) {
    q->Close();
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Clears both caches when switching on and when switching off, so a series of builds starts empty
// and leaves nothing behind. While the cache is on, changes to templates or prices in the database
// are not noticed.
void TDtMdPersSluchEdt::SetSchemeCache(bool on) {
  FSchemeCache = on;
  FTmplCache.clear();
  FPriceCache.clear();
}

std::vector<TDtMdPersSluchEdt::TTmplRow> TDtMdPersSluchEdt::TmplRows(const QString& kindIds, const QString& sex) {
  // The ids enter the key as text, so "1, 2" and "2, 1" are cached separately, with the same rows.
  const QString key = kindIds + QLatin1Char('|') + sex;
  if (FSchemeCache)
    if (auto it = FTmplCache.find(key); it != FTmplCache.end()) return it->second;
  // kindIds goes into the IN list as it is and must not be empty; BuildMdExmScheme gets here only
  // with at least one kind. The condition on the age row's sex also drops templates that have no
  // age rows, despite the outer join.
  TIBQuery* q = OpenOrRaise(FQry->IBqryRead3(),
                            QStringLiteral("SELECT DISTINCT T.USL_ID, T.TMPLMDEXM_IN_OSSID, TAge.TMPLMDEXMAGE_AGE_BEG, "
                                           "TAge.TMPLMDEXMAGE_AGE_END, TAge.TMPLMDEXMAGE_AGE_STEP, TAge.TMPLMDEXMAGE_AGE_SET FROM "
                                           "TMPLMEDEXM T LEFT OUTER JOIN TMPLMEDEXMAGE TAge ON (TAge.TMPLMDEXM_ID = T.TMPLMDEXM_ID) "
                                           "WHERE (T.MDEXMTP_ID IN (%1)) AND (TAge.TMPLMDEXMAGE_SEX = %2)")
                                .arg(kindIds, SqlQuotedOrNull(sex)));
  // Nulls in the number columns become 0, so a row without a step is judged by its age range.
  std::vector<TTmplRow> rows;
  for (q->First(); !q->Eof(); q->Next())
    rows.push_back({Fld(q, "USL_ID")->AsInteger(), int(VarToIntDef(Val(q, "TMPLMDEXM_IN_OSSID"), 0)),
                    int(VarToIntDef(Val(q, "TMPLMDEXMAGE_AGE_BEG"), 0)), int(VarToIntDef(Val(q, "TMPLMDEXMAGE_AGE_END"), 0)),
                    int(VarToIntDef(Val(q, "TMPLMDEXMAGE_AGE_STEP"), 0)), Fld(q, "TMPLMDEXMAGE_AGE_SET")->AsString()});
  q->Close();
  if (FSchemeCache) FTmplCache[key] = rows;
  return rows;
}

QVariant TDtMdPersSluchEdt::SchemePrice(int uslId, const QVariant& tpp, const QVariant& rgnTp, const QDate& dt) {
  // Holds each argument that changes the price. The LPU is not part of it, so the cache must not
  // stay on across a change of gGlbVar->LpuId.
  const QString key = QStringLiteral("%1|%2|%3|%4").arg(uslId).arg(VarToStr(tpp), VarToStr(rgnTp), DateToStr(dt));
  if (FSchemeCache)
    if (auto it = FPriceCache.find(key); it != FPriceCache.end()) return it->second;
  QVariant price;
  GetUslPriceByTpp(IBqryUslPrice, uslId, tpp, price, gGlbVar ? gGlbVar->LpuId : -1, rgnTp, dt);
  // A null price is cached as well, so a service without a price is searched for only once per
  // payer, region type and date.
  if (FSchemeCache) FPriceCache[key] = price;
  return price;
}

// A missing value comes back as -1, which TmplAgeOfKind treats as a case of its own: the age
// reached by the end of the year.
qint64 TDtMdPersSluchEdt::PrvlgDdPeriod(int prsCd, const QDate& dt) {
  return VarToIntDef(
      QryGetValue(FQry->IBqryRead2(),
                  QStringLiteral("SELECT PRSPRVLG_DD_PERIOD FROM GET_PRSPRVLG_ID(%1, '%2')").arg(prsCd).arg(DateToStr(dt)), 0),
      -1);
}

qint16 TDtMdPersSluchEdt::GetTmplAge(int prsCd, const QString& ageSet, const QDate& dtCase, TBirthDate birth) {
  // The same rule as in the loop of AddTmplUsl, for a single age set: up to 17, or with an unknown
  // age (-1), the privilege is not read at all. A change of the limit has to be made in both
  // places.
  const int age = FullYears(birth, dtCase).value_or(-1);
  if (age <= 17) return qint16(age);
  return TmplAgeOfKind(PrvlgDdPeriod(prsCd, dtCase), ageSet, dtCase, birth);
}

// Chooses the age at which an adult is compared with a template, depending on the privilege kind.
// The result is not always the real age: it may be an item of the age set.
qint16 TDtMdPersSluchEdt::TmplAgeOfKind(qint64 kind, const QString& ageSet, const QDate& dtCase, TBirthDate birth) {
  const std::optional<int> full = FullYears(birth, dtCase);
  if (!full) return -1;  // no age: no template's age
  const int age = *full;
  // The age reached within the calendar year of the case. Born on 10.10.1980 with a case on
  // 01.03.2023, the patient is 42 by full years and 43 here.
  const int ageYearEnd = FullYears(birth, QDate(dtCase.year(), 12, 31)).value_or(age);
  const std::vector<int> items = AgeItems(ageSet);
  switch (kind) {
    case -1:
      return qint16(ageYearEnd);
    case 1: {
      // An empty set matches no age.
      if (items.empty()) return -1;
      // The fraction holds months as hundredths: 44.07 is 44 years and 7 months, or 44.58 years,
      // which rounds to 45. The inner round removes floating point noise from the months. An exact
      // half goes to the even number in the default rounding mode, so 42.5 gives 42.
      const double ym = YearsMonthsBetween(birth, dtCase).value_or(age);
      const double years = std::floor(ym);
      const double a = std::nearbyint(years + std::round((ym - years) * 100) / 12);
      // Takes the item nearest to the rounded age: 45 against "40, 43, 46" gives 46. The strict
      // comparison keeps the earlier item on a tie, so 42 against "40, 44" gives 40.
      int best = items.front();
      double bestDist = 100;
      for (int item : items) {
        const double d = std::fabs(item - a);
        if (d < bestDist) {
          best = item;
          bestDist = d;
        }
      }
      return qint16(best);
    }
    // The full age wins if the set names it; otherwise the year-end age is tried. With a set of
    // "43", a patient who is 42 now and turns 43 this year gets 43 and fits.
    case 3:
      return qint16(HasItem(items, age) ? age : ageYearEnd);
    default:
      return qint16(age);
  }
}

// A patient without a policy is not an error: the result is true and rgnTp stays null. False means
// that the query itself failed, with the reason in FLastError.
bool TDtMdPersSluchEdt::GetPrsRgnTp(int prsCd, int tppCd, const QDate& dt, QVariant& rgnTp) {
  rgnTp = VarNull();
  QString err;
  TIBQuery* q = QryOpenSql(
      FQry->IBqryRead2(),
      QStringLiteral("SELECT RGNTP_CD FROM GET_PRS_POLICY(%1, %2, '%3')").arg(prsCd).arg(tppCd).arg(DateToStr(dt)), err);
  if (!q) {
    FLastError = err;
    return false;
  }
  if (!q->IsEmpty()) rgnTp = Val(q, "RGNTP_CD");
  q->Close();
  return true;
}

bool TDtMdPersSluchEdt::AddWrkEnvUsl(int prsSlId, const QString& sex, TBirthDate birth, const QDate& dtCase) {
  TIBQuery* q = FQry->IBqryRead3();
  try {
    const QVariant tpp = CaseTppCd(prsSlId);
    // One query covers both sets of the case, FCTHRMSET_ID and WRKKNDSET_ID; DISTINCT keeps a
    // condition listed in both from coming twice.
    OpenOrRaise(q, QStringLiteral("SELECT DISTINCT WrkEnvSetI.WRKENV_ID, PrsSl.MDEXMOPTN_ID FROM PERSSLUCH PrsSl INNER JOIN "
                                  "WORKENVSETITM WrkEnvSetI ON ((WrkEnvSetI.WRKENVSET_ID = PrsSl.FCTHRMSET_ID) OR "
                                  "(WrkEnvSetI.WRKENVSET_ID = PrsSl.WRKKNDSET_ID)) WHERE (PrsSl.PRSSL_ID = %1)")
                       .arg(prsSlId));
    // Sets without items add nothing and do not fail the build.
    if (q->IsEmpty()) {
      q->Close();
      return true;
    }
    // Taken from the first row only: the option is a column of the case, so it is the same in
    // every row.
    const qint64 option = VarToIntDef(Val(q, "MDEXMOPTN_ID"), -1);
    TStringList ids;
    for (q->First(); !q->Eof(); q->Next()) ids.Add(Fld(q, "WRKENV_ID")->AsString());
    q->Close();
    // Has to run before idList is made, so that whatever it changes in ids reaches the query for
    // services.
    if (!FAppProcObj->AddWrkEnvParents(ids)) throw EAbort();  // shown by the procedure
    QStringList idList;
    // Passing through toInt lets only whole numbers into the SQL text.
    for (int i = 0; i < ids.Count(); ++i) idList << QString::number(ids.Strings(i).toInt());
    // Option 1 takes the services marked PRIOR, option 2 those marked PERIOD; any other value, or
    // none, takes both.
    const QString filter = option == 1   ? QStringLiteral(" AND (MDEXMOPTN_PRIOR = 1)")
                           : option == 2 ? QStringLiteral(" AND (MDEXMOPTN_PERIOD = 1)")
                                         : QString();
    OpenOrRaise(q, QStringLiteral("SELECT DISTINCT USL_ID, WRKENVU_SEX, WRKENVU_AGE_GE_40 FROM WORKENVUSL WHERE (WRKENV_ID "
                                  "IN (%1)) AND (USL_ID IS NOT NULL)%2")
                       .arg(idList.join(QStringLiteral(", ")), filter));
    struct TRow {
      int UslId;
      QString Sex;
      bool Ge40;
    };
    std::vector<TRow> rows;
    for (q->First(); !q->Eof(); q->Next())
      rows.push_back({Fld(q, "USL_ID")->AsInteger(), Fld(q, "WRKENVU_SEX")->AsString().trimmed(),
                      VarToIntDef(Val(q, "WRKENVU_AGE_GE_40"), 0) == 1});
    q->Close();
    // With an unknown age over39 is false. It becomes true at 40, not at 39.
    const std::optional<int> age = FullYears(birth, dtCase);
    const bool over39 = age && *age > 39;
    for (const TRow& r : rows) {
      // Read on the write transaction: the template services just added are seen.
      TIBQuery* w = OpenOrRaise(FQry->IBqryWrite1(), QStringLiteral("SELECT PRSSLU_ID, PRSSLU_USL_SRCE FROM PERSSLUCHUSL "
                                                                    "WHERE (PRSSL_ID = %1) AND (USL_ID = %2)")
                                                         .arg(prsSlId)
                                                         .arg(r.UslId));
      // DISTINCT covers sex and the age mark too, so one service may come in several rows. Once
      // the first has been inserted with source 2, the next ones find it here and are passed over.
      const bool inCase = !w->IsEmpty();
      const qint64 src = inCase ? VarToIntDef(Val(w, "PRSSLU_USL_SRCE"), 0) : 0;
      w->Close();
      if (inCase) {
        // Only source 1 is raised to 3. Sources 2 and 3 already include the working conditions and
        // stay as they are.
        if (src == 1)
          Exec(QStringLiteral("UPDATE PERSSLUCHUSL SET PRSSLU_USL_SRCE = 3 WHERE (PRSSL_ID = %1) AND (USL_ID = %2)")
                   .arg(prsSlId)
                   .arg(r.UslId));
        continue;
      }
      const bool add = r.Sex.isEmpty() || (r.Sex == sex && (!r.Ge40 || over39));
      if (!add) continue;
      // Services of working conditions are always entered as paid, with source 2, and are priced
      // without a region type.
      InsertSchemeUsl(prsSlId, r.UslId, 1, 2, SchemePrice(r.UslId, tpp, VarNull(), dtCase));
    }
    return true;
  } catch (const EAbort&) {
    // This handler needs to stand before the general one: the EAbort above is thrown without a
    // text, and the reason is held by FAppProcObj.
    q->Close();
    FLastError = FAppProcObj->LastErrMsg();
    return false;
  } catch (const std::exception& e) {
    q->Close();
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Puts new prices on the services already in the case and leaves their flags and sources alone.
// All updates share one transaction, so an error on one service leaves none of them committed.
bool TDtMdPersSluchEdt::SetUslPrices(TPrsSl* prsSl, const QVariant& tppCd) {
  FLastError.clear();
  try {
    const QDate dt = VarToDate(prsSl->DtCreate()).value_or(QDate());
    TIBQuery* q = OpenOrRaise(FQry->IBqryRead3(),
                              QStringLiteral("SELECT PRSSLU_ID, USL_ID FROM PERSSLUCHUSL WHERE PRSSL_ID = %1").arg(prsSl->Id()));
    // The rows are collected and the query closed before the write transaction begins.
    std::vector<std::pair<int, int>> rows;
    for (q->First(); !q->Eof(); q->Next()) rows.emplace_back(Fld(q, "PRSSLU_ID")->AsInteger(), Fld(q, "USL_ID")->AsInteger());
    q->Close();
    TWriteScope trans(FDtMdObj->IBTrWrite());
    for (const auto& [prsSlUId, uslId] : rows) {
      const QVariant price = SchemePrice(uslId, tppCd, VarNull(), dt);
      // A service for which no price is found keeps the price it had; it is not reset to NULL.
      if (VarIsClear(price)) continue;
      Exec(QStringLiteral("UPDATE PERSSLUCHUSL SET PRSSLU_PRICE = %1 WHERE PRSSLU_ID = %2").arg(PriceSql(price)).arg(prsSlUId));
    }
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    // An exception without a text is not passed on to the handler, but the result is still false.
    if (!FLastError.isEmpty()) AppHandleException(this, e);
    return false;
  }
}

// ---------------------------------------------------------------- execution and doubles

bool TDtMdPersSluchEdt::CheckUslDate(const QVariant& validMonths, QString& reason, const QDate& dtCase,
                                     const QDate& dtUsl) {
  // The reason is a phrase in the dative that CheckSchemeExec puts at the end of its message, so a
  // new one must fit that sentence. It stays empty when the date is accepted.
  reason.clear();
  if (!VarIsClear(validMonths)) {
    // With 12 months of validity and a case of 15.03.2024, a service done on 15.03.2023 still
    // counts and one done on 14.03.2023 does not. Services without a validity period must be done
    // on the case date or later.
    if (dtUsl >= dtCase.addMonths(-int(VarToIntDef(validMonths, 0)))) return true;
    reason = QStringLiteral("сроку ее годности");
    return false;
  }
  if (dtUsl >= dtCase) return true;
  reason = QStringLiteral("дате создания случая обследования");
  return false;
}

// True means that the check could be made, not that the scheme is carried out; that is told by
// percent and complete. The lines are for the user: services not done and services with a wrong
// date.
bool TDtMdPersSluchEdt::CheckSchemeExec(TPrsSl* prsSl, TStringList* lines, double& percent, bool& complete) {
  lines->Clear();
  percent = 0;
  complete = false;
  const int kinds = prsSl->MdExmTpLst()->Count();
  // A case that has only working conditions is refused here too, since the number of kinds
  // decides.
  if (kinds == 0) {
    FLastError = QStringLiteral("Не указан шаблон обследования для ЗС!");
    return false;
  }
  TIBQuery* q = FQry->IBqryRead3();
  try {
    // The visits are joined as outer rows, so a service nobody has performed still appears, with a
    // null USL_ID_EXEC.
    OpenOrRaise(q, QStringLiteral("SELECT PrsSlU.USL_ID, VisUsl.USL_CD AS USL_ID_EXEC, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
                                  "U.USL_VALID_MONTH, VisMd.VIS_DT FROM PERSSLUCH PrsSl INNER JOIN PERSSLUCHUSL PrsSlU ON "
                                  "(PrsSlU.PRSSL_ID = PrsSl.PRSSL_ID) LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = "
                                  "PrsSLU.PRSSL_ID) AND (VisUsl.USL_CD = PrsSLU.USL_ID) LEFT OUTER JOIN VISITMED VisMd ON "
                                  "(VisMd.VISMD_CD = VisUsl.VISMD_CD) LEFT OUTER JOIN USl U ON (U.USL_CD = PrsSlU.USL_ID) "
                                  "WHERE (PrsSl.PRSSL_ID = %1) AND (PrsSlU.PRSSLU_USL_EXEC = 1)")
                       .arg(prsSl->Id()));
    const QDate dtCase = VarToDate(prsSl->DtCreate()).value_or(QDate());
    int rows = 0, executed = 0;
    for (q->First(); !q->Eof(); q->Next()) {
      ++rows;
      const QString cd = Fld(q, "USL_CD_JOIN")->AsString(), name = Fld(q, "USL_NAME_JOIN")->AsString();
      if (Fld(q, "USL_ID_EXEC")->IsNull()) {
        lines->Add(QStringLiteral("Услуга: %1 %2").arg(cd, name));
        continue;
      }
      // Counted before the date is checked: a service with a wrong date raises percent but adds a
      // line, so percent may reach 100 while complete is false.
      ++executed;
      QString reason;
      const QDate visDt = Fld(q, "VIS_DT")->AsDate();
      // Dates are checked only when the case has exactly one kind.
      if (kinds == 1 && !CheckUslDate(Val(q, "USL_VALID_MONTH"), reason, dtCase, visDt))
        lines->Add(QStringLiteral("Дата %1 услуги (%2 %3) не соответствует %4.").arg(DateToStr(visDt), cd, name, reason));
    }
    q->Close();
    // Three executed rows of four give 75. The condition avoids a division by zero when no service
    // is marked for execution.
    if (rows > 0) percent = executed * 100.0 / rows;
    complete = lines->Count() == 0 && executed == rows;
    return true;
  } catch (const std::exception& e) {
    q->Close();
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Reports pairs of services that exclude each other within a case. Lines are appended without
// clearing the list, so a caller can gather several cases in it. True says only that the search
// ran, whether or not doubles were found.
bool TDtMdPersSluchEdt::GetUslDoubles(int prsSlId, TStringList* lines) {
  try {
    // Starts from the distinct parents of the services marked for execution; services without a
    // parent cannot produce a double.
    TIBQuery* q = OpenOrRaise(
        FQry->IBqryRead2(),
        QStringLiteral("SELECT DISTINCT GetUslPar.USL_ID_PAR, Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
                       "GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, U.USL_CD_JOIN FROM PERSSLUCHUSL PrsSlU "
                       "INNER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = PrsSlU.PRSSL_ID) INNER JOIN PERSON Prs ON (Prs.PRS_CD "
                       "= PrsSl.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE) GetPrsHist ON "
                       "(GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER JOIN GET_USL_PARENT(PrsSlU.USL_ID) GetUslPar ON "
                       "(GetUslPar.USL_ID = PrsSlU.USL_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = GetUslPar.USL_ID_PAR) WHERE "
                       "(PrsSlU.PRSSL_ID = %1) AND (PrsSlU.PRSSLU_USL_EXEC = 1) AND (GetUslPar.USL_ID_PAR IS NOT NULL)")
            .arg(prsSlId));
    int nmb = 0;
    for (q->First(); !q->Eof(); q->Next()) {
      const int parId = Fld(q, "USL_ID_PAR")->AsInteger();
      // The inner queries have objects of their own, because q stays open on its current row until
      // the outer loop ends.
      OpenOrRaise(IBqryTmpLev, QStringLiteral("SELECT DISTINCT USL_LEV FROM GET_USL_CHILD(%1) ORDER BY USL_LEV").arg(parId));
      std::vector<int> levels;
      for (IBqryTmpLev->First(); !IBqryTmpLev->Eof(); IBqryTmpLev->Next())
        if (!Fld(IBqryTmpLev, "USL_LEV")->IsNull()) levels.push_back(Fld(IBqryTmpLev, "USL_LEV")->AsInteger());
      IBqryTmpLev->Close();
      for (int lev : levels) {
        // Counts the case's services directly under this parent at this level that are marked
        // USL_EXCLUDE_DOUBLE. COUNT returns a row even when nothing matches, so no check for an
        // empty result is needed.
        OpenOrRaise(IBqryTmpDbl, QStringLiteral("SELECT COUNT(*) AS USL_DOUBLE_CNT FROM PERSSLUCHUSL PrsSlU INNER JOIN USL U ON "
                                                "(U.USL_CD = PrsSlU.USL_ID) WHERE (PrsSlU.PRSSL_ID = %1) AND "
                                                "(PrsSlU.PRSSLU_USL_EXEC = 1) AND (U.USL_ID_PAR = %2) AND (U.USL_LEV = %3) AND "
                                                "(U.USL_EXCLUDE_DOUBLE = 1)")
                                     .arg(prsSlId)
                                     .arg(parId)
                                     .arg(lev));
        const int cnt = Fld(IBqryTmpDbl, "USL_DOUBLE_CNT")->AsInteger();
        IBqryTmpDbl->Close();
        // One such service is allowed; from two on, the group gets one line, however many services
        // it holds.
        if (cnt <= 1) continue;
        // Each arg call fills the lowest markers still left, so the calls must follow the order of
        // the numbers in the text. nmb grows only for reported groups, and the numbering runs on
        // across parents.
        lines->Add(QStringLiteral("%1, Услуга: %2. Пациент: %3, %4 %5 %6, %7, %8; ЗС: %9")
                       .arg(++nmb)
                       .arg(Fld(q, "USL_CD_JOIN")->AsString())
                       .arg(Fld(q, "PRS_CD")->AsInteger())
                       .arg(Fld(q, "PRS_SURNAME")->AsString(), Fld(q, "PRS_NAME")->AsString(),
                            Fld(q, "PRS_PATRONYMIC")->AsString(), Fld(q, "PRS_SEX")->AsString(),
                            Fld(q, "PRS_DT_BITH")->IsNull() ? QString() : DateToStr(Fld(q, "PRS_DT_BITH")->AsDate()))
                       .arg(prsSlId));
      }
    }
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- social status

bool TDtMdPersSluchEdt::GetPrsScStAttr(int prsCd, TPrsScStAttr& attr, const QDate& dt) {
  // Set to nulls first, so neither a failed query nor a patient without a status leaves old values
  // in attr.
  attr = TPrsScStAttr{VarNull(), VarNull(), VarNull(), VarNull(), VarNull(), VarNull(), VarNull()};
  try {
    // The columns are read by name below and listed in the order of the structure's members, which
    // differs from the order in this SELECT.
    TIBQuery* q = OpenOrRaise(
        FQry->IBqryRead2(),
        QStringLiteral("SELECT GetPrsScSt.SCST_ID, GetPrsScSt.PRSSCST_SER, GetPrsScSt.PRSSCST_NMB, GetPrsScSt.JOB_ID, "
                       "GetPrsScSt.PRFS_ID, Prfs.PRFS_CD, Prfs.PRFS_NAME FROM GET_PRSSCST_ID(%1, '%2') GetPrsScSt LEFT "
                       "OUTER JOIN PROFESS Prfs ON (Prfs.PRFS_ID = GetPrsScSt.PRFS_ID)")
            .arg(prsCd)
            .arg(DateToStr(dt)));
    if (!q->IsEmpty())
      attr = TPrsScStAttr{Val(q, "JOB_ID"),  Val(q, "SCST_ID"),     Val(q, "PRFS_ID"),    Val(q, "PRFS_CD"),
                          Val(q, "PRFS_NAME"), Val(q, "PRSSCST_SER"), Val(q, "PRSSCST_NMB")};
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersSluchEdt::CheckPrsScStForUslTp(const QVariant& uslTpId, int prsCd, const QDate& dt) {
  // Set before any check, so FLastError has a text even when the result is true. Callers have to
  // go by the result.
  FLastError = QStringLiteral("Ошибка в описании 'Социальный статус' для пациента");
  // Only service type 4 demands a working patient; every other type, and a missing one, passes
  // without reading the status.
  if (VarToIntDef(uslTpId, -1) != 4) return true;
  TPrsScStAttr attr;
  if (!GetPrsScStAttr(prsCd, attr, dt)) return false;
  if (VarIsClear(attr.ScStId)) {
    FLastError = QStringLiteral("Для пациента не указан 'Социальный статус'");
    return false;
  }
  // The status for "working" comes from the program's constants. If gGlbVar is missing, the check
  // fails and does not let the patient through.
  if (!gGlbVar || attr.ScStId.toInt() != VarToIntDef(gGlbVar->ScstIdWorking, -1)) {
    FLastError =
        QStringLiteral("Социальный статус пациента не соответствует значению 'Работающий', (см. Сервис->Константы)");
    return false;
  }
  // Reached only by patients with the working status, who must also have a place of work.
  if (VarIsClear(attr.JobId)) {
    FLastError = QStringLiteral("Для пациента не указано значение 'Место работы'");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- examination kinds

bool TDtMdPersSluchEdt::CheckMdExmTpIdSet(const QString& ids) {
  // An empty set is valid: it means that no kinds are chosen.
  if (ids.trimmed().isEmpty()) return true;
  if (!CheckNmbList(ids)) return false;
  for (const QString& item : ids.split(QLatin1Char(','))) {
    TPrmVar prm;
    QString err;
    const QString id = item.trimmed();
    // Stops at the first kind that fails, after showing its error, so the user sees one message at
    // a time.
    if (!gDtMdValidate->ValidateMdExmTpId(id.isEmpty() ? VarNull() : QVariant(id), true, prm, err)) {
      ShowErrorMsg(err);
      return false;
    }
  }
  return true;
}

bool TDtMdPersSluchEdt::SelectMdExmTp(QString& idSet) {
  if (!CheckMdExmTpIdSet(idSet)) return false;
  // The choice is made on a copy, so cancelling the list leaves the caller's idSet as it was.
  QString ids = idSet;
  if (!SelectLstObjParam(QStringLiteral("SELECT MDEXMTP_ID, MDEXMTP_ID || ', ' || MDEXMTP_NAME FROM MEDEXMTP ORDER BY "
                                        "MDEXMTP_ID"),
                         FQry->IBqryRead1(), ids, QStringLiteral("Шаблон обследования")))
    return false;
  if (ids.trimmed() == QLatin1String("-1")) {
    // All checked: the case keeps the kinds themselves, not the list's "all".
    QString err;
    TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), QStringLiteral("SELECT MDEXMTP_ID FROM MEDEXMTP ORDER BY MDEXMTP_ID"), err);
    if (!q) {
      ShowErrorMsg(err);
      return false;
    }
    QStringList all;
    for (q->First(); !q->Eof(); q->Next()) all << q->Field(0)->AsString();
    q->Close();
    ids = all.join(QStringLiteral(", "));
  }
  // Assigned before the kinds are loaded, so idSet keeps the new choice even if LoadMdExmTpLst
  // then fails.
  idSet = ids;
  // Puts only the ids into the case; the call below reads them back from there and fills in names
  // and default values from MEDEXMTP.
  FPrsSl->MdExmTpLst()->SetIdList(ids);
  return LoadMdExmTpLst(FPrsSl);
}

bool TDtMdPersSluchEdt::LoadMdExmTpLst(TPrsSl* prsSl) {
  QString ids;
  prsSl->MdExmTpLst()->GetIdList(ids);  // first: the object may be the module's own
  // The result always goes to the module's own case, whichever object supplied the ids. When both
  // are the same object, Clear would destroy the ids if they had not been read before.
  TPrsSlMdExmTpLst* kinds = FPrsSl->MdExmTpLst();
  kinds->Clear();
  try {
    for (const QString& item : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      // One query per id keeps the kinds in the order of the list. An id that is not in MEDEXMTP
      // is left out without an error.
      TIBQuery* q = OpenOrRaise(FQry->IBqryRead2(), QStringLiteral("SELECT MDEXMTP_ID, MDEXMTP_NAME, RSLTOBR_ID, ISHDZAB_ID, "
                                                                   "VISGL_CD, DSPTP_ID FROM MEDEXMTP WHERE MDEXMTP_ID = %1")
                                                        .arg(item.trimmed().toInt()));
      if (!q->IsEmpty()) {
        TMdExmTp* k = kinds->Kind(kinds->AddNew(FDtMdObj));
        k->SetId(Fld(q, "MDEXMTP_ID")->AsInteger());
        k->SetName(Fld(q, "MDEXMTP_NAME")->AsString());
        // Only values present in the table are set; for the others the new object keeps its
        // initial state.
        if (!Fld(q, "ISHDZAB_ID")->IsNull()) k->SetIshdZabId(qint16(Fld(q, "ISHDZAB_ID")->AsInteger()));
        if (!Fld(q, "VISGL_CD")->IsNull()) k->SetVisGlCd(qint16(Fld(q, "VISGL_CD")->AsInteger()));
        if (!Fld(q, "RSLTOBR_ID")->IsNull()) k->SetRsltObrId(qint16(Fld(q, "RSLTOBR_ID")->AsInteger()));
        if (!Fld(q, "DSPTP_ID")->IsNull()) k->SetDspTpId(Fld(q, "DSPTP_ID")->AsString().trimmed());
      }
      q->Close();
    }
    return true;
  } catch (const std::exception& e) {
    // The list was cleared at the start, so after an error it holds only the kinds loaded up to
    // that point.
    FLastError = ExceptionMessage(e);
    return false;
  }
}
