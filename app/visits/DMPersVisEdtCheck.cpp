// TDtMdPersVisEdt: the check of the edited visit before it is saved. It walks
// the service rows with their diagnoses, then the visit row; a failed rule is
// raised as an exception with its text, shown once at the end.
#include "DMPersVisEdt.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "StrList.h"
#include "UnSpcOccurSet.h"
#include "VarUtils.h"

#include <QSet>

namespace {
QVariant FieldValue(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->Value(); }
QString FieldText(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsString(); }
// Null is whatever VarIsClear takes as such, and the required-field rules below all rest on this
// test rather than on empty text.
bool FieldNull(TDataSet* ds, const char* name) { return VarIsClear(FieldValue(ds, name)); }
// Callers choose ifNull so that a null column falls into the branch they want: -1 for ids that are
// then looked up, 0 for types and flags. A null OSSIDACCTP_ID, for example, reads as 0 and is
// handled like a stored 0.
int FieldInt(TDataSet* ds, const char* name, int ifNull) {
  return FieldNull(ds, name) ? ifNull : ds->FieldByName(QLatin1String(name))->AsInteger();
}
[[noreturn]] void Fail(const QString& text) { throw Exception(text); }
QString NotGiven(const QString& caption) { return QStringLiteral("Не указано значение поля '%1'").arg(caption); }
const QString cCr = QStringLiteral("\r");
}  // namespace

// Flags and lists of one run of the check.
struct TDtMdPersVisEdt::TCheckRun {
  // Once set by one row it stays set, so a single such row makes the visit-level rules in
  // CheckAfterRows apply to the whole visit.
  bool insured = false;  // some row is paid by the insurance fund or the budget
  bool nonResident = false;  // a row's policy is of another region
  // Cleared by the user's answer to a question, not by a broken rule. It ends the row loop and
  // makes CheckAfterRows return early, and no exception is raised for it.
  bool goOn = true;
  // False when the user refuses to save without a medical card. It is kept apart from goOn so that
  // the rules after that question still run and can report their own errors.
  bool card = true;
  int rows = 0;
  // Compared with rows once the loop is over: it must be zero or equal to rows.
  int otherLpuRows = 0;
  // Service codes, joined with the operation code where there is one, already met in this visit;
  // used to find duplicates.
  QSet<QString> keys;
  // Services that had no diagnosis rows, gathered so that the user is asked about them once and
  // not per row.
  QStringList withoutDgns;
};

bool TDtMdPersVisEdt::IsNoDSConfirmed() const { return FPrm && FPrm->IsNoDSConfirmed; }

// False has two meanings: a rule failed, and then FLastError holds the text and the exception was
// reported, or the user chose to stop at a question, and then nothing is raised. Callers should
// not count on a fresh FLastError in the second case.
bool TDtMdPersVisEdt::CheckVis() {
  TCheckRun run;
  try {
    if (FVisMed->State() == dsEdit || FVisMed->State() == dsInsert) FVisMed->Post();
    // A record of a closed or locked registry period may not be changed.
    if (!gDtMdValidate->CheckOssidPrdDate(VisDate(), FLastError)) Fail(FLastError);
    // The loop moves the cursor of the service rows, so the user's position is kept and put back.
    // An exception skips the restoring step and leaves the cursor on the row being checked.
    const int recNo = FVisUsl->RecNo();
    for (FVisUsl->First(); !FVisUsl->Eof() && run.goOn; FVisUsl->Next()) CheckUslRow(run);
    if (recNo > 0) FVisUsl->SetRecNo(recNo);
    // This step needs the totals and flags of the complete loop, so it can't be moved before it.
    CheckAfterRows(run);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
  return run.goOn && run.card;
}

// Works on the current row of FVisUsl and takes FVisDgns to hold that row's diagnoses. The order
// matters: the policy check fills FValRslt, which the insured-service rules then read, and the
// counters at the end are raised only for a row that passed everything.
void TDtMdPersVisEdt::CheckUslRow(TCheckRun& run) {
  TDataSet* usl = FVisUsl;
  if (FieldNull(usl, "USL_ID") && FieldNull(usl, "OPER_ID"))
    Fail(QStringLiteral("Не указано ни значение поля 'Услуга' ни 'Медуслуга'!"));
  // -1 means that the row has an operation but no service. The duplicate, quantity and UET rules
  // are then skipped, as they all need a service.
  const int uslId = FieldInt(usl, "USL_ID", -1);
  if (uslId != -1) {
    clDSVisUslUSL_CD_JOINValidate(usl->FieldByName(QStringLiteral("USL_CD_JOIN")));
    QString key = FieldText(usl, "USL_CD_JOIN");
    // The same service may appear twice with different operations: A1 with B1 and A1 with B2 give
    // the keys "A1/B1" and "A1/B2". Two rows of A1 without an operation both give "A1", and the
    // second one fails.
    if (!FieldText(usl, "OPER_CD").isEmpty()) key = QStringLiteral("%1/%2").arg(key, FieldText(usl, "OPER_CD"));
    if (run.keys.contains(key)) Fail(QStringLiteral("Услуга '%1' повторяется для одного посещения!").arg(key));
    run.keys.insert(key);
    Check(CheckUslQtty(uslId));
    // A UET total out of range is only shown to the user and the row goes on, while the quantity
    // result above passes through Check.
    if (!CheckUslUet(uslId)) ShowInfoMsg(FLastError);
  }
  if (FieldNull(usl, "VISUSL_CNT")) Fail(QStringLiteral("Не указана кратность услуги"));
  if (FieldNull(usl, "VISUSL_QTY")) Fail(QStringLiteral("Не указано количество услуги"));
  const bool hasAnnx = !FieldNull(usl, "CNTRCTANNX_ID");
  // A payment type is demanded only from a row that has neither PRSSL_ID nor a contract annex. The
  // annex replaces the payment type, so having both is an error.
  bool tppRequired = FieldNull(usl, "PRSSL_ID");
  if (hasAnnx) {
    tppRequired = false;
    if (!FieldNull(usl, "TPP_ID")) Fail(QStringLiteral("Договор и вид оплаты не должны быть указаны одновременно!"));
    Check(CheckCntrctDate(FieldInt(usl, "CNTRCTANNX_ID", -1), VisDate()));
  }
  Check(gDtMdValidate->ValidateTppCd(FieldValue(usl, "TPP_ID"), tppRequired, FValRslt, FLastError));
  // A missing payment type becomes 0, which CheckRowPolicy takes as "no policy to check".
  const int tpp = FieldInt(usl, "TPP_ID", 0);
  // The policy of this row and date is checked first, so that the
  // non-resident rules below read this row's policy.
  const bool nonResident = CheckRowPolicy(tpp);
  if (nonResident) run.nonResident = true;
  const bool insured = tpp == gGlbVar->TppCdOms || tpp == gGlbVar->TppCdBudget;
  if (insured) {
    run.insured = true;
    // Reads FValRslt as the calls above left it, so a validation that refills it must not be put
    // between them and this call.
    CheckInsuredUsl(run, uslId, nonResident);
    if (!run.goOn) return;
  }
  // Runs for rows of every payment type, because missing diagnoses are collected for all of them;
  // the flag only switches on the rules about the disease character.
  CheckUslDgns(run, insured);

  const int acctTp = FieldInt(usl, "OSSIDACCTP_ID", 0);
  const bool hasPeriod = !FieldNull(usl, "OSSIDHD_ID");
  // Account type 1 must have a period, 0 or null leaves it optional, and another value forbids it.
  // Type 1 without OSSIDHD_ID fails here, while type 2 with OSSIDHD_ID fails in the next test.
  if (acctTp == 1 && !hasPeriod)
    Fail(QStringLiteral("Не указано значение поля 'Год.мес'.") + cCr +
         QStringLiteral("Укажите год.мес (формат ГГГГ.ММ, напрмер: 2017.04) отчетного периода, куда будет включена "
                        "текущая запись при расчете реестра"));
  if (acctTp != 0 && acctTp != 1 && hasPeriod)
    Fail(QStringLiteral("Значение поля 'Год.мес' указывается только для вида счета 'Первичный' и 'Корректирующий'!"));
  // Hands FValRslt to the validator again, so the policy data in it has to be used before this
  // point.
  CheckDgnsCodes();
  if (FieldInt(usl, "USL_IN_OTHER_LPU", 0) == 1) ++run.otherLpuRows;
  ++run.rows;
}

// True means a valid policy of another region. False covers both a policy of a different region
// type and a payment type that needs no policy, so it doesn't prove that a policy exists. A policy
// that fails validation raises an exception.
bool TDtMdPersVisEdt::CheckRowPolicy(int tpp) {
  // The zero test comes first and saves the query. A payment type not found, or with a null flag,
  // converts to 0 and counts as needing no policy.
  if (tpp == 0 ||
      ReadValue(QStringLiteral("SELECT TPP_POLICY_REQ FROM TYPEPAY WHERE TPP_CD = :TPP"), {{"TPP", tpp}}).toInt() != 1)
    return false;
  // Budget-paid services are checked against the policy for TppCdOms; other payment types are
  // checked as they are.
  const int policyTpp = tpp == gGlbVar->TppCdBudget ? gGlbVar->TppCdOms : tpp;
  if (!gDtMdValidate->ValidatePrsPolicyForTpp(FPrm->PrsId, FieldValue(FVisMed, "PRS_ID_PAR"), policyTpp,
                                              FieldValue(FVisMed, "VIS_DT"), FValRslt))
    Fail(gDtMdValidate->LastErrMsg() + cCr + QStringLiteral("Проверьте дату посещения или наличие представителя пациента."));
  return VarToIntDef(FValRslt.RgnTpCd, 0) == 2;
}

// Two ways out besides success: a broken rule throws, and a user who wants to correct the row
// clears run.goOn and returns. The caller has to test run.goOn after the call.
void TDtMdPersVisEdt::CheckInsuredUsl(TCheckRun& run, int uslId, bool nonResident) {
  TDataSet* usl = FVisUsl;
  if (uslId != -1 && nonResident && VarToIntDef(FValRslt.UslExcludeForInog, 0) == 1)
    Fail(QStringLiteral("Данная услуга недоступна для иногороднего пациента"));
  // A refused special-case text has been reported by the set itself.
  if (!FSpcOccurSet->SetCodesText(FieldText(usl, "SPCOCCUR_CD_SET"), FieldInt(usl, "USLTP_ID", -1), VisDate()))
    throw EAbort();
  // Shared by the two questions below. Each can clear it, and it is tested after each so that the
  // user isn't asked the second one after choosing to correct the first.
  bool goOn = true;
  // Uses the codes that SetCodesText has just put into FSpcOccurSet, so it must follow that call.
  Check(CheckUslSpcOccur(goOn));
  if (!goOn) {
    run.goOn = false;
    return;
  }
  int ossidUslId = -1;
  bool dirReq = false, operReq = false;
  {
    TIBQuery* qry = OpenRead(FQry->IBqryRead2(),
                             QStringLiteral("SELECT G.USL_ID_OSSID, U.USL_PRSDIR_REQ, U.USL_OPER_REQ FROM USL U "
                                            "LEFT OUTER JOIN GET_USL_ID_OSSID(U.USL_CD) G ON (G.USL_ID_OUT = U.USL_CD) "
                                            "WHERE U.USL_CD = :USL"),
                             {{"USL", uslId}});
    if (!qry->IsEmpty()) {
      ossidUslId = VarToIntDef(qry->Field(0)->Value(), -1);
      dirReq = VarToIntDef(qry->Field(1)->Value(), 0) == 1;
      operReq = VarToIntDef(qry->Field(2)->Value(), 0) == 1;
    }
    // Closed before CheckVisGl is called, because that method opens the same IBqryRead2 for its
    // list of goals.
    qry->Close();
  }
  // Without a mapped id there is nothing to look up in the goal and operation tables, and the
  // direction and operation requirements are skipped as well.
  if (ossidUslId == -1) return;
  Check(CheckVisGl(ossidUslId, goOn));
  if (!goOn) {
    run.goOn = false;
    return;
  }
  const QString ext = FieldText(usl, "USL_CD_EXT");
  // A row with PRSSL_ID is exempt from giving a direction.
  if (dirReq && FieldNull(usl, "PRSSL_ID") && FieldNull(usl, "PRSDIR_ID"))
    Fail(QStringLiteral("Для услуги: %1 не указано направление!").arg(ext));
  if (operReq) {
    if (FieldNull(usl, "OPER_ID")) Fail(QStringLiteral("Для услуги: %1 не указана основная медицинская услуга!").arg(ext));
    bool found = false;
    // The return value tells whether the lookup worked and found tells its answer, so a database
    // error isn't reported as a forbidden operation.
    Check(IsUslOper(FieldInt(usl, "OPER_ID", -1), ossidUslId, found));
    if (!found) Fail(QStringLiteral("Для услуги: %1 указана недопустимая медицинская услуга!").arg(ext));
  }
}

// False means that the check itself failed. Codes that don't suit the service still return true,
// and the user's answer comes back through goOn.
bool TDtMdPersVisEdt::CheckUslSpcOccur(bool& goOn) {
  TStringList codes;
  const QString ext = FieldText(FVisUsl, "USL_CD_EXT");
  if (!ext.isEmpty())
    for (int i = 0; i < FSpcOccurSet->Count(); ++i) codes.Add(FSpcOccurSet->Item(i)->Cd.trimmed());
  bool ok = true;
  if (!FAppProcObj->CheckUslSpcOccurCds(ext, codes, ok)) {
    FLastError = FAppProcObj->LastErrMsg();
    return false;
  }
  // The question is whether the user will correct the data, so Yes stops the check and No lets it
  // go on with the codes as they are.
  if (!ok) goOn = !AskYesNo(FAppProcObj->LastErrMsg() + cCr + QStringLiteral("Будете исправлять?"));
  return true;
}

// Compares the visit's goal with the goals listed for the service. As in CheckUslSpcOccur, the
// result reports failures and goOn carries the user's decision.
bool TDtMdPersVisEdt::CheckVisGl(int ossidUslId, bool& goOn) {
  try {
    const QString ext = FieldText(FVisUsl, "USL_CD_EXT");
    if (ext.isEmpty()) return true;
    // A service with no goals listed puts no limit on the visit, so absence of rows is a pass and
    // has to be tested before the match below.
    if (VarIsClear(ReadValue(QStringLiteral("SELECT FIRST 1 USL_ID FROM USLVISGOAL WHERE (USL_ID = :USL)"),
                             {{"USL", ossidUslId}})))
      return true;
    if (!VarIsClear(ReadValue(QStringLiteral("SELECT VISGL_ID FROM USLVISGOAL WHERE (USL_ID = :USL) AND (VISGL_ID = :GL)"),
                              {{"USL", ossidUslId}, {"GL", FieldValue(FVisMed, "VISGL_CD")}})))
      return true;
    QStringList goals;
    QVariant onlyGoal;
    TIBQuery* qry = OpenRead(FQry->IBqryRead2(),
                             QStringLiteral("SELECT DISTINCT VisGl.VISGL_CD_V025, UVisGl.VISGL_ID FROM VISGOAL VisGl "
                                            "INNER JOIN USLVISGOAL UVisGl ON (UVisGl.VISGL_ID = VisGl.VISGL_CD) "
                                            "WHERE (UVisGl.USL_ID = :USL) ORDER BY VisGl.VISGL_CD_V025"),
                             {{"USL", ossidUslId}});
    for (qry->First(); !qry->Eof(); qry->Next()) {
      goals << qry->Field(0)->AsString();
      // Holds the last goal read, so it is usable only when the list has exactly one entry, as
      // tested below.
      onlyGoal = qry->Field(1)->Value();
    }
    qry->Close();
    const bool yes = AskYesNo(QStringLiteral("Цель посещения не соответствует коду услуги: %1.%2Доступные значения: %3%2"
                                             "Будете исправлять?")
                                  .arg(ext, cCr, goals.join(QStringLiteral(", "))));
    goOn = !yes;
    // With one allowed goal the correction is made here and the check goes on. With two or more,
    // Yes leaves goOn false so that the user can choose; No goes on with the goal unchanged.
    if (yes && goals.size() == 1) {
      FVisMed->Edit();
      FVisMed->FieldByName(QStringLiteral("VISGL_CD"))->SetValue(onlyGoal);
      FVisMed->Post();
      goOn = true;
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Walks the diagnoses of the current service. A character given for a Z code is an error, while a
// main diagnosis (DSTP_CD 1) of another kind without a character gives a warning that doesn't stop
// the save.
void TDtMdPersVisEdt::CheckUslDgns(TCheckRun& run, bool insured) {
  TDataSet* ds = FVisDgns;
  bool mainWarned = false;
  int count = 0;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    ++count;
    const QString code = FieldText(ds, "DSUN_CD");
    const bool hasChar = !FieldNull(ds, "DSCH_CD");
    if (insured && !mainWarned) {
      if (code.contains(QLatin1Char('Z')) && hasChar)
        Fail(QStringLiteral("Для диагноза: %1 характер заболевания не указывается!").arg(DgnsCdDotted(code)));
      if (!code.contains(QLatin1Char('Z')) && FieldInt(ds, "DSTP_CD", 0) == 1 && !hasChar) {
        ShowWarningMsg(QStringLiteral("Для основного диагноза: %1 не указан характер заболевания!").arg(DgnsCdDotted(code)));
        mainWarned = true;
      }
    }
  }
  // Not an error yet: CheckAfterRows lists these services in one question.
  if (count == 0) run.withoutDgns << FieldText(FVisUsl, "USL_CD_JOIN");
}

// Applies to every service row whatever its payment. A diagnosis type of null or 0 is refused
// after the code itself has been validated.
void TDtMdPersVisEdt::CheckDgnsCodes() {
  TDataSet* ds = FVisDgns;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Check(gDtMdValidate->ValidateDgnsCd(FieldValue(ds, "DSUN_CD"), true, FValRslt, FLastError));
    if (FieldInt(ds, "DSTP_CD", 0) == 0) Fail(QStringLiteral("Не указано значение 'Вид диагноз'!"));
  }
}

// Rules that depend on all the rows together, followed by the visit's own fields. It works only
// from the totals in run and the visit row, and leaves the service cursor alone.
void TDtMdPersVisEdt::CheckAfterRows(TCheckRun& run) {
  if (!run.goOn) return;
  TDataSet* vis = FVisMed;
  // Either no service or all of them may be marked as done elsewhere: of 3 rows, 0 or 3 marked
  // pass, 1 or 2 fail.
  if (run.otherLpuRows > 0 && run.otherLpuRows != run.rows)
    Fail(QStringLiteral("Количество записей услуг с признаком 'Услуга оказана в другом ЛПУ' не равно количеству "
                        "записей услуг!"));
  // The answer is kept in FPrm and not in run, so a Yes is remembered and a later check with the
  // same parameters doesn't ask again.
  if (!run.withoutDgns.isEmpty() && !FPrm->IsNoDSConfirmed) {
    // Only Yes goes on; No and Cancel stop the save.
    FPrm->IsNoDSConfirmed = AskYesNoCancel(QStringLiteral("Для услуг: %1 не указан диагноз.%2Записать все равно?")
                                        .arg(run.withoutDgns.join(QStringLiteral(", ")), cCr)) == TMsgAnswer::Yes;
    if (!FPrm->IsNoDSConfirmed) {
      run.goOn = false;
      return;
    }
  }
  if (run.insured) {
    if (FieldNull(vis, "RSLTOBR_ID")) Fail(NotGiven(QStringLiteral("Рез обращ")));
    if (FieldNull(vis, "ISHDZAB_ID")) Fail(NotGiven(QStringLiteral("Исход забол")));
    if (FieldNull(vis, "PRFMD_ID")) Fail(NotGiven(QStringLiteral("Профиль")));
    if (FieldNull(vis, "MDHLPFRM_ID")) Fail(QStringLiteral("Не указано значение поля 'Форма пом'."));
    if (run.nonResident && FieldInt(vis, "RSLTOBR_ID", -1) == 300)
      Fail(QStringLiteral("Недопустимое значение 'Рез обращ' для иногородних пациентов"));
    if (run.nonResident && QList<int>{105, 205, 307, 404}.contains(FieldInt(vis, "ISHDZAB_ID", -1)))
      Fail(QStringLiteral("Недопустимое значение 'Исход заб' для иногородних пациентов"));
    // A card is looked for only if the visit has no card number but has a department to search in.
    // The number found isn't written to the visit; only its existence counts.
    if (FieldNull(vis, "PRSCRD_NMB") && !FieldNull(vis, "PODR_ID")) {
      QVariant card;
      GetPrsCrdNmb(FPrm->PrsId, FieldInt(vis, "PODR_ID", -1), card);
      if (VarIsClear(card))
        run.card = AskYesNo(QStringLiteral("Медицинская карточка для пациента в подразделении '%1' не найдена.%2"
                                           "Записать все равно?")
                                .arg(FieldText(vis, "PODR_CD_JOIN"), cCr));
    }
  }
  // Mixed visits were refused above, so this branch means that all services were done here, and
  // then the department and the staff set are required.
  if (run.otherLpuRows == 0) {
    if (FieldNull(vis, "PODR_ID")) Fail(QStringLiteral("Не указано подразделение оказания услуги!"));
    // Both ids are known to be filled at this point: the department by the test above, the profile
    // by the insured block.
    if (run.insured && !FAppProcObj->IsPodrPrfMd(FieldInt(vis, "PODR_ID", -1), FieldInt(vis, "PRFMD_ID", -1)))
      Fail(QStringLiteral("Профиль %1 не соответствует лицензии для подразделения %2!")
               .arg(FieldText(vis, "PRFMD_ID"), FieldText(vis, "PODR_CD_JOIN")));
    if (FieldNull(vis, "MDPRSSET_ID")) Fail(NotGiven(QStringLiteral("Мед перс")));
  }
  if (FieldInt(vis, "USLGRP_ID", -1) == -1) Fail(NotGiven(QStringLiteral("Группа услуг")));
}

// The service's bounds from the two given columns; false when either is unset.
bool TDtMdPersVisEdt::ReadUslRange(int uslId, const QString& columns, QVariant& min, QVariant& max) {
  TIBQuery* qry = OpenRead(FQry->IBqryRead2(), QStringLiteral("SELECT %1 FROM USL WHERE USL_CD = :USL").arg(columns),
                           {{"USL", uslId}});
  // A service that isn't found yields two nulls, which callers treat like a service without
  // limits.
  min = qry->IsEmpty() ? VarNull() : qry->Field(0)->Value();
  max = qry->IsEmpty() ? VarNull() : qry->Field(1)->Value();
  qry->Close();
  return !VarIsClear(min) && !VarIsClear(max);
}

bool TDtMdPersVisEdt::CheckUslQtty(int uslId) {
  try {
    QVariant min, max;
    if (!ReadUslRange(uslId, QStringLiteral("USL_QTTY_MIN, USL_QTTY_MAX"), min, max)) return true;
    const double qty = FVisUsl->FieldByName(QStringLiteral("VISUSL_QTY"))->AsFloat();
    // Both bounds are allowed values: with a range of 1 to 5, quantities 1 and 5 pass and 5.5
    // fails.
    if (qty >= min.toDouble() && qty <= max.toDouble()) return true;
    FLastError = QStringLiteral("Колич не попадает в допустимый диапазон (%1 - %2) для услуги: %3")
                     .arg(min.toDouble(), 0, 'f', 2)
                     .arg(max.toDouble(), 0, 'f', 2)
                     .arg(FieldText(FVisUsl, "USL_CD_JOIN"));
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
  }
  return false;
}

// Compares the total UET of the row and its child rows with the service's range. False covers a
// total out of range and a database error alike, with the text in FLastError.
bool TDtMdPersVisEdt::CheckUslUet(int uslId) {
  try {
    QVariant min, max;
    if (!ReadUslRange(uslId, QStringLiteral("USL_UET_MIN, USL_UET_MAX"), min, max)) return true;
    double total = FVisUsl->FieldByName(QStringLiteral("VISUSL_UET_QTTY"))->AsFloat() *
                   FVisUsl->FieldByName(QStringLiteral("VISUSL_UET_CNT"))->AsFloat();
    const int visUslId = FieldInt(FVisUsl, "VISUSL_ID", -1);
    // Only a row with a stored id can have children in VISITUSL. With an own value of 2 * 1.5 = 3
    // and children summing to 4, the total compared is 7; without children the sum is null and
    // adds 0.
    if (visUslId >= 0)
      total += ReadValue(QStringLiteral("SELECT SUM(VISUSL_UET_CNT * VISUSL_UET_QTTY) FROM VISITUSL WHERE VISUSL_ID_PAR = :ID"),
                         {{"ID", visUslId}})
                   .toDouble();
    if (total >= min.toDouble() && total <= max.toDouble()) return true;
    FLastError = QStringLiteral("Колич УЕТ (%1) не попадает в допустимый диапазон (%2 - %3) для услуги: %4")
                     .arg(total, 0, 'f', 2)
                     .arg(min.toDouble(), 0, 'f', 2)
                     .arg(max.toDouble(), 0, 'f', 2)
                     .arg(FieldText(FVisUsl, "USL_CD_JOIN"));
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
  }
  return false;
}

// One query tests both that the annex belongs to a contract and that the date lies within it, the
// first and last days included. An unknown annex therefore gives the same text as a date outside.
bool TDtMdPersVisEdt::CheckCntrctDate(int cntrctAnnxId, const QDate& date) {
  try {
    const QVariant id = ReadValue(
        QStringLiteral("SELECT Cntrct.CNTRCT_ID FROM CONTRACT Cntrct INNER JOIN CONTRACTANNX CntrctAnnx ON "
                       "(CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) WHERE (CAST(:DT AS DATE) BETWEEN Cntrct.CNTRCT_DT_BEG AND "
                       "Cntrct.CNTRCT_DT_END) AND (CntrctAnnx.CNTRCTANNX_ID = :ANNX)"),
        {{"DT", date}, {"ANNX", cntrctAnnxId}});
    if (!VarIsClear(id)) return true;
    FLastError = QStringLiteral("Дата оказания услуги не входит в диапазон действия договора!");
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
  }
  return false;
}

bool TDtMdPersVisEdt::IsUslOper(int operId, int uslId, bool& found) {
  // Reset before the query so that a failed lookup can't leave the caller's old value in place.
  found = false;
  try {
    found = !VarIsClear(ReadValue(
        QStringLiteral("SELECT USLOPER_ID FROM USLOPERATION WHERE (USL_ID = :USL) AND (OPER_ID = :OPER)"),
        {{"USL", uslId}, {"OPER", operId}}));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// A database error is reported here and leaves value null, so the caller then asks the same
// question as for a card that doesn't exist.
void TDtMdPersVisEdt::GetPrsCrdNmb(int prsId, int podrId, QVariant& value) {
  value = VarNull();
  try {
    value = ReadValue(QStringLiteral("SELECT PRSCRD_NMB FROM PERSCRD WHERE (PRS_CD = :PRS) AND (PODR_ID = :PODR)"),
                      {{"PRS", prsId}, {"PODR", podrId}});
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}
