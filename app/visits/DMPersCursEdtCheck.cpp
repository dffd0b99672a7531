// TDtMdPersCursEdt: whether the course may be saved. A course without a
// contract annex follows the rules of the insurance registry; a paid course
// from a contract annex only the short set. The first failed rule ends the
// check; the policy warnings are shown and the check goes on.
#include "DMPersCursEdt.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMValidate.h"
#include "DMValidateCommon.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QScopeGuard>

namespace {
using DMValidate::ReqText;
// Ends the whole check from any depth: the text travels as an exception to the catch in
// ValidatePrsCs, which keeps it in FLastError. Code after a call to it can rely on the tested
// condition.
[[noreturn]] void Fail(const QString& text) { throw Exception(text); }
// Text made of spaces alone counts as missing too.
bool Blank(const QVariant& v) { return VarIsClear(v) || VarToStr(v).trimmed().isEmpty(); }
// Compares as text after trimming, so both -1 and " -1 " match, while an empty history number does
// not. A course with this mark skips the checks of diagnoses, date order and medical staff.
bool IsNoHistory(const QVariant& histNmb) { return VarToStr(histNmb).trimmed() == QStringLiteral("-1"); }
// Compares whole days, without the time. An empty value becomes an invalid date, which sorts
// before every real one, so callers test an optional end date for null first.
bool Before(const QVariant& a, const QVariant& b) { return a.toDate() < b.toDate(); }
const QString cBreak = QStringLiteral("\n");
}  // namespace

// Turns each failed rule, and any other standard exception thrown on the way, into false plus the
// text in FLastError. The start date and the service group are required first because both
// branches below work with the start date.
bool TDtMdPersCursEdt::ValidatePrsCs() {
  FLastError.clear();
  try {
    const auto require = [this](const char* field, const QString& label) {
      if (Blank(Course(field))) Fail(ReqText(label));
    };
    require("PRSCS_DT_BEG", QStringLiteral("Дата нач"));
    require("USLGRP_ID", QStringLiteral("Группа услуг"));
    if (VarIsClear(Course("CNTRCTANNX_ID"))) {
      QVariant mainDgnsEnd;
      bool hasMainDgns = false;
      ValidateOms(mainDgnsEnd, hasMainDgns);
    } else {
      ValidatePaid();
    }
    // A new course is either still being typed (dsInsert) or already posted to the dataset but not
    // yet applied (dsBrowse with usInserted). Testing dsInsert alone would miss the second case.
    const bool inserting =
        FPrsCs->State() == dsInsert || (FPrsCs->State() == dsBrowse && FPrsCs->UpdateStatus() == usInserted);
    const QVariant end = Course("PRSCS_DT_END");
    QString msg;
    // The reporting-period check runs only for a new course that has an end date. Editing an
    // existing course or saving an open one passes without it.
    if (inserting && !VarIsClear(end) && !gDtMdValidate->CheckOssidPrdDate(end.toDate(), msg)) Fail(msg);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Runs the field's own OnValidate handler by hand, so a value that was not touched in this edit is
// checked again before saving. A field without a handler passes.
void TDtMdPersCursEdt::RunFieldCheck(const char* field) {
  TField* f = FPrsCs->FieldByName(QLatin1String(field));
  if (f->OnValidate) f->OnValidate(f);
}

// The budget payment type asks for the compulsory-insurance policy.
QVariant TDtMdPersCursEdt::PolicyTppCd() const {
  const QVariant tpp = Course("TPP_CD");
  // Example: a budget course is checked against the policy for TppCdOms. Any other payment type, a
  // missing one included, goes back unchanged.
  if (!VarIsClear(tpp) && tpp.toInt() == gGlbVar->TppCdBudget) return int(gGlbVar->TppCdOms);
  return tpp;
}

// The one row of type 1 of the list becomes dsUnCd; none or several fail.
void TDtMdPersCursEdt::RequireMainDgns(TDataSet* ds, const QString& label, const QString& ambiguous,
                                       QVariant& dsUnCd) {
  const int count = GetMainDgns(ds, dsUnCd);
  // GetMainDgns leaves the list behind its last row. The cursor goes back to the first row before
  // either Fail can throw, so the list is placed the same way on success and on failure.
  ds->First();
  if (count == 0) Fail(ReqText(label));
  if (count > 1) Fail(ambiguous);
}

// Hands the main discharge diagnosis to ValidateOmsTpp through the two out parameters. For an open
// course hasMainDgns becomes true while mainDgnsEnd stays null, because the diagnosis then comes
// from the admission list and is only tested for being there once.
void TDtMdPersCursEdt::ValidateOms(QVariant& mainDgnsEnd, bool& hasMainDgns) {
  RunFieldCheck("USL_CD_JOIN");
  RunFieldCheck("TPP_CD");
  if (!VarIsClear(Course("USL_ID")) && !VarIsClear(Course("USL_ID_DAY")))
    Fail(QStringLiteral("'Услуга курса' и 'Услуга к/дня' не могут быть указаны одновременно"));
  if (Blank(Course("PRSCS_HIST_NMB"))) Fail(ReqText(QStringLiteral("№ истории")));
  if (Blank(Course("PRSCS_NMB"))) Fail(ReqText(QStringLiteral("№ курса")));
  // A missing region choice is read as -1, so the referral is asked for only when the choice is
  // explicitly 1.
  if (VarToIntDef(Course("RGNSELTP_ID"), -1) == 1 && VarIsClear(Course("PRSDIR_CD")))
    Fail(QStringLiteral("Не указано направление, а определение региона - по направлению!"));
  // With history number -1 this block is skipped and hasMainDgns stays false. Such a course can
  // still fail later, in ValidateOmsTpp, if its service belongs to a CSG.
  if (!IsNoHistory(Course("PRSCS_HIST_NMB"))) {
    const QVariant beg = Course("PRSCS_DT_BEG"), end = Course("PRSCS_DT_END");
    QVariant mainDgns;
    if (VarIsClear(end)) {
      RequireMainDgns(FDgnsBeg, QStringLiteral("DS при поступлении"),
                      QStringLiteral("Неоднозначное определение основного диагноза при поступлении"), mainDgns);
    } else {
      if (Before(end, beg)) Fail(QStringLiteral("Дата окончания курса меньше даты начала"));
      // The limit itself is allowed: a course begun on 15.01.2020 may end on 15.01.2022, but not
      // on 16.01.2022.
      if (end.toDate() > beg.toDate().addMonths(24))
        Fail(QStringLiteral("Дата окончания курса больше даты начала курса более чем на 24 месяца"));
      RequireMainDgns(FDgnsEnd, QStringLiteral("DS при выписке"),
                      QStringLiteral("Неоднозначное определение основного диагноза при выписке"), mainDgns);
      mainDgnsEnd = mainDgns;
    }
    hasMainDgns = true;
    if (VarIsClear(Course("MDPRSSET_ID"))) Fail(ReqText(QStringLiteral("Мед перс")));
  }
  const QVariant tpp = Course("TPP_CD");
  const bool oms = !VarIsClear(tpp) && tpp.toInt() == gGlbVar->TppCdOms;
  if (oms) ValidateOmsTpp(mainDgnsEnd, hasMainDgns);
  ValidateOperDates();
  // Both facts come from FValRslt, the result record shared with the validation calls. Missing
  // values turn into 0 and -1, so the refusal needs an excluded service, region type 2 and the
  // insurance payment type together.
  if (VarToIntDef(FValRslt.UslExcludeForInog, 0) == 1 && oms && VarToIntDef(FValRslt.RgnTpCd, -1) == 2)
    Fail(QStringLiteral("Данная услуга недоступна для иногороднего пациента"));
  ValidateOssidHd();
  // Only insurance and budget courses have their region checked. PolicyTppCd makes both ask for
  // the same policy type.
  if (!VarIsClear(tpp) && (tpp.toInt() == gGlbVar->TppCdOms || tpp.toInt() == gGlbVar->TppCdBudget))
    ValidateRegion(PolicyTppCd());
}

// The rules of a course paid by compulsory insurance.
void TDtMdPersCursEdt::ValidateOmsTpp(const QVariant& mainDgnsEnd, bool hasMainDgns) {
  const auto require = [this](const char* field, const QString& label) {
    if (Blank(Course(field))) Fail(ReqText(label));
  };
  require("PODR_ID", QStringLiteral("Подразд"));
  require("PRFMD_ID", QStringLiteral("Проф медпом"));
  const int prfMd = Course("PRFMD_ID").toInt();
  // Department and profile are tested as a pair, which is why both had to pass require first: the
  // conversions to int need filled values.
  if (!FAppProcObj->IsPodrPrfMd(Course("PODR_ID").toInt(), prfMd))
    Fail(QStringLiteral("Профиль %1 не соответствует лицензии для подразделения %2!")
             .arg(prfMd)
             .arg(VarToStr(Course("PODR_CD_JOIN"))));
  require("RSLTOBR_ID", QStringLiteral("Рез обращ"));
  RunFieldCheck("RSLTOBR_ID");
  require("ISHDZAB_ID", QStringLiteral("Исход забол"));
  RunFieldCheck("ISHDZAB_ID");
  // Region type 2 is the out-of-region patient of the messages below. An unknown region type
  // becomes -1 and skips these bans.
  if (VarToIntDef(FValRslt.RgnTpCd, -1) == 2) {
    if (Course("RSLTOBR_ID").toInt() == 300)
      Fail(QStringLiteral("Недопустимое значение 'Рез обращ' для иногородних пациентов"));
    const int ishd = Course("ISHDZAB_ID").toInt();
    if (ishd == 105 || ishd == 205 || ishd == 307 || ishd == 404)
      Fail(QStringLiteral("Недопустимое значение 'Исход заб' для иногородних пациентов"));
  }
  require("MDHLPFRM_ID", QStringLiteral("Форма пом"));
  const int form = Course("MDHLPFRM_ID").toInt(), grp = VarToIntDef(Course("USLGRP_ID"), -1);
  // Example: form 3 needs a referral for groups 1 and 2, form 2 only for group 1. So form 2 with
  // group 2 passes without one, as does a course of any other form.
  if (((form == 3 && (grp == 1 || grp == 2)) || (form == 2 && grp == 1)) && VarIsClear(Course("PRSDIR_CD")))
    Fail(QStringLiteral("Не указано направление!"));
  require("PRFBD_ID", QStringLiteral("Профиль койки"));
  const QString uslCd = VarToStr(Course("USL_CD_JOIN"));
  // The CSG rules, including the one on the payment coefficient, apply only when the chosen
  // service itself has a CSG_ID in USL. The service is found by its joined code, not by USL_ID.
  if (!uslCd.isEmpty() &&
      !VarIsClear(ReadValue(QStringLiteral("SELECT CSG_ID FROM USL WHERE USL_CD_JOIN = :CD"), {{QStringLiteral("CD"), uslCd}}))) {
    require("CSG_ID", QStringLiteral("Код КСГ"));
    // ValidateOms leaves hasMainDgns false for history number -1, so the text then names the
    // history number as the value to correct.
    if (!hasMainDgns)
      Fail(ReqText(IsNoHistory(Course("PRSCS_HIST_NMB")) ? QStringLiteral("№ истории")
                                                          : QStringLiteral("Основной диагноз")));
    TStringList cands;
    // CheckCsgInSet hangs a newly allocated object on each entry. The guard frees them on every
    // way out, including the exception thrown by Fail below.
    auto free = qScopeGuard([&cands] { StringsFreeObjects(cands); });
    if (!CheckCsgInSet(FPrsCs, mainDgnsEnd, cands)) {
      QStringList nmbs;
      for (int i = 0; i < cands.Count(); ++i) nmbs << cands.Strings(i);
      Fail(QStringLiteral("Указанный № КСГ '%1' не соответствует набору доступных КСГ: '%2'.")
               .arg(VarToStr(Course("CSG_NMB")), nmbs.join(QStringLiteral(", "))));
    }
    if (!VarIsClear(Course("PRSCS_NPL")) && VarIsClear(Course("PRSCS_NPL_CF")))
      Fail(ReqText(QStringLiteral("Коэфф. оплаты")));
  }
  ValidatePolicyByAge(PolicyTppCd());
}

// A representative is named only for a newborn (up to 29 days) or with the
// coefficients sl001/sl002; a missing policy only warns here.
void TDtMdPersCursEdt::ValidatePolicyByAge(const QVariant& policyTpp) {
  const QVariant beg = Course("PRSCS_DT_BEG");
  // Age is counted at the start of the course, not today. Born on 1 March and admitted on 30 March
  // gives 29 days, still a newborn; admitted on 31 March gives 30 and the stricter branch.
  const qint64 ageDays = FPerson->DtBirth().daysTo(beg.toDate());
  const QVariant par = Course("PRS_ID_PAR");
  if (ageDays > 29) {
    if (!VarIsClear(par) && !HasCfDfTr2Sl())
      Fail(QStringLiteral("Представителя пациента можно указывать до возраста государственной регистрации пациента "
                          "(29 дней) или № КСЛП равном (sl001, sl002).%1Возраст пациента на начало курса лечения "
                          "равен: %2 дней")
               .arg(cBreak)
               .arg(ageDays));
    // Above 29 days the policy is looked for with a null representative, even when a coefficient
    // allowed one to be named. In the newborn branch the representative is passed along.
    if (!gDtMdValidate->ValidatePrsPolicyForTpp(FPrm->PrsId, VarNull(), policyTpp, beg, FValRslt))
      ShowWarningMsg(gDtMdValidate->LastErrMsg() + cBreak + QStringLiteral("Проверьте дату начала курса лечения."));
  } else if (!gDtMdValidate->ValidatePrsPolicyForTpp(FPrm->PrsId, par, policyTpp, beg, FValRslt)) {
    ShowWarningMsg(gDtMdValidate->LastErrMsg() + cBreak +
                   QStringLiteral("Проверьте дату начала курса лечения или наличие представителя пациента."));
  }
}

void TDtMdPersCursEdt::ValidateOperDates() {
  const QVariant beg = Course("PRSCS_DT_BEG"), end = Course("PRSCS_DT_END");
  const QString begText = QStringLiteral("Дата начала операции / услуги в составе операции не соответствует датам курса");
  const QString endText =
      QStringLiteral("Дата окончания операции / услуги в составе операции не соответствует датам курса");
  // Both borders belong to the course. For a course from 10 to 20 May, an operation on the 10th or
  // the 20th fits and one on the 21st does not. An open course has only the lower border, and an
  // empty operation date passes.
  const auto outside = [&](const QVariant& d) {
    return !VarIsClear(d) && (Before(d, beg) || (!VarIsClear(end) && Before(end, d)));
  };
  // Puts the operations back on their first row even when Fail leaves the loop by exception.
  auto first = qScopeGuard([this] { FOp->First(); });
  for (FOp->First(); !FOp->Eof(); FOp->Next()) {
    if (outside(Val(FOp, "PRSCSOP_DT_BEG"))) Fail(begText);
    if (outside(Val(FOp, "PRSCSOP_DT_END"))) Fail(endText);
  }
}

void TDtMdPersCursEdt::ValidateOssidHd() {
  // Account type 1 must have a period, type 0 may have one, and every other type must not. A
  // missing account type is read as -1 and therefore falls under the ban.
  const int accTp = VarToIntDef(Course("OSSIDACCTP_ID"), -1);
  const bool hasPeriod = !VarIsClear(Course("OSSIDHD_ID"));
  if (accTp == 1 && !hasPeriod)
    Fail(QStringLiteral("Не указано значение поля 'Год.мес'.\rУкажите год.мес (формат ГГГГ.ММ, напрмер: 2017.04) "
                        "отчетного периода, куда будет включена текущая запись при расчете реестра"));
  if (accTp != 0 && accTp != 1 && hasPeriod)
    Fail(QStringLiteral("Значение поля 'Год.мес' указывается только для вида счета 'Первичный' и 'Корректирующий'!"));
}

// Region by policy needs the policy; region by referral only warns.
void TDtMdPersCursEdt::ValidateRegion(const QVariant& policyTpp) {
  const int rgnSel = VarToIntDef(Course("RGNSELTP_ID"), -1);
  if (rgnSel == 0) {
    // The same kind of policy check that only warns in ValidatePolicyByAge stops the save here.
    // The representative is passed whatever the patient's age.
    if (!gDtMdValidate->ValidatePrsPolicyForTpp(FPrm->PrsId, Course("PRS_ID_PAR"), policyTpp, Course("PRSCS_DT_BEG"),
                                                FValRslt))
      Fail(gDtMdValidate->LastErrMsg() + cBreak +
           QStringLiteral("Проверьте дату начала курса лечения или наличие представителя пациента."));
  } else if (rgnSel == 1) {
    QString msg;
    if (!gDtMdValidate->ValidateRgnCd(Course("RGN_CD_PRSDIR"), false, FValRslt, msg)) ShowWarningMsg(msg);
  }
}

// Unlike an insurance course, a paid one cannot be saved open: the end date and one main discharge
// diagnosis are required unless the history number is -1. An end equal to the start is accepted.
void TDtMdPersCursEdt::ValidatePaid() {
  if (!IsNoHistory(Course("PRSCS_HIST_NMB"))) {
    const QVariant beg = Course("PRSCS_DT_BEG"), end = Course("PRSCS_DT_END");
    if (VarIsClear(end)) Fail(ReqText(QStringLiteral("Дата кон")));
    if (Before(end, beg)) Fail(QStringLiteral("Дата окончания курса меньше даты начала"));
    QVariant mainDgns;
    RequireMainDgns(FDgnsEnd, QStringLiteral("DS при выписке"),
                    QStringLiteral("Неоднозначное определение основного диагноза при выписке"), mainDgns);
    if (VarIsClear(Course("MDPRSSET_ID"))) Fail(ReqText(QStringLiteral("Мед перс")));
  }
  // The policy is asked for only when the contract demands it, and then always for TppCdOms,
  // whatever payment type the course row holds. A failure here blocks the save.
  if (VarToIntDef(Course("CNTRCT_POLICY_OMS_REQ"), 0) == 1 &&
      !gDtMdValidate->ValidatePrsPolicyForTpp(FPrm->PrsId, Course("PRS_ID_PAR"), int(gGlbVar->TppCdOms),
                                              Course("PRSCS_DT_BEG"), FValRslt))
    Fail(gDtMdValidate->LastErrMsg());
}
