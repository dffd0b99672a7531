// TDtMdValidate: records of a patient and his paperwork.
#include "DMValidate.h"

#include "AppHandlers.h"
#include "DMValidateCommon.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

using namespace DMValidate;

namespace {
using P = TPrmVar;
}  // namespace

// Name, patronymic and sex come from GET_PERSHIST as of the server's current date, while the birth
// date is read from PERSON itself. The outer join keeps the PERSON row when the history returns
// nothing, so the name columns are then Null although the patient exists.
bool TDtMdValidate::ValidatePrsCd(const QVariant& Code, bool Required, const QString& FieldLabel, TPrmVar& Prm,
                                  QString& ErrMsg) {
  return RunRef({"SELECT H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH FROM PERSON P "
                 "LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = P.PRS_CD) WHERE P.PRS_CD = :CD",
                 TCdKind::Int, "PRS_SURNAME",
                 {{"PRS_SURNAME", &P::PrsSurname}, {"PRS_NAME", &P::PrsName}, {"PRS_PATRONYMIC", &P::PrsPatronymic},
                  {"PRS_SEX", &P::PrsSex}, {"PRS_DT_BITH", &P::PrsDtBith}},
                 ReqText(FieldLabel), NotFoundText(FieldLabel, QStringLiteral("Список пациентов"))},
                Code, Required, {}, Prm, ErrMsg);
}

// Shared step for records that belong to one patient. The statement in ref must contain :PRS as
// well as :CD, because PrsCd is bound under that name. A record of another patient gives no row,
// exactly like an unknown id, and so ends in the same message.
bool TDtMdValidate::ValidatePrsRecord(const TRef& ref, const QVariant& Code, bool Required, int PrsCd, TPrmVar& Prm,
                                      QString& ErrMsg) {
  return RunRef(ref, Code, Required, {{"PRS", PrsCd}}, Prm, ErrMsg);
}

// Fills the same policy and insurer slots as ReadPolicy, so whichever runs later on one Prm wins.
// PrsInsId is not among the slots written here. The outer joins keep a policy whose insurer or
// payment kind has no row; those names are then Null.
bool TDtMdValidate::ValidatePrsInsId(const QVariant& Code, bool Required, int PrsCd, TPrmVar& Prm, QString& ErrMsg) {
  return ValidatePrsRecord(
      {"SELECT I.PRSINS_ID, T.TPP_NAME, I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB, I.PRSINS_DT_BEG, I.PRSINS_DT_END, "
       "C.INSC_CDE, C.INSC_NAME FROM PERSINS I LEFT OUTER JOIN INSCOMP C ON (C.INSC_CD = I.INSC_CD) "
       "LEFT OUTER JOIN TYPEPAY T ON (T.TPP_CD = I.TPP_CD) WHERE (I.PRSINS_ID = :CD) AND (I.PRS_CD = :PRS)",
       TCdKind::Int, "PRSINS_ID",
       {{"TPP_NAME", &P::TppName}, {"PRSINS_POLICY_SER", &P::PrsInsPolicySer}, {"PRSINS_POLICY_NMB", &P::PrsInsPolicyNmb},
        {"PRSINS_DT_BEG", &P::PrsInsDtBeg}, {"PRSINS_DT_END", &P::PrsInsDtEnd}, {"INSC_CDE", &P::InsCCde},
        {"INSC_NAME", &P::InsCName}},
       ReqText(QStringLiteral("Полис")), QStringLiteral("Введенный полис не найден в списке полисов пациента")},
      Code, Required, PrsCd, Prm, ErrMsg);
}

// A pure existence check: the slot list is empty, so nothing is copied to Prm. The id is compared
// as text of up to 11 characters, enough for any 32-bit integer with its sign (-2147483648 has
// 11). The owner is matched through PRS_ID here, not PRS_CD as in the neighbouring methods, so the
// caller must pass that key.
bool TDtMdValidate::ValidatePrsInsWId(const QVariant& Code, bool Required, int PrsId, TPrmVar& Prm, QString& ErrMsg) {
  return ValidatePrsRecord(
      {"SELECT PRSINSW_ID FROM PERSINSWARR WHERE (PRSINSW_ID = CAST(:CD AS VARCHAR(11))) AND (PRS_ID = :PRS)",
       TCdKind::Int, "PRSINSW_ID", {}, ReqText(QStringLiteral("Гарантийное письмо")),
       QStringLiteral("Введенное значение 'Гарантийное письмо' не найдено в списке гарантийных писем пациента!")},
      Code, Required, PrsId, Prm, ErrMsg);
}

// The course must belong to PrsCd. On success its history number and both dates are delivered, but
// they are not compared with any visit date here.
bool TDtMdValidate::ValidatePrsCsCd(const QVariant& Code, bool Required, int PrsCd, TPrmVar& Prm, QString& ErrMsg) {
  return ValidatePrsRecord(
      {"SELECT PRSCS_CD, PRSCS_HIST_NMB, PRSCS_DT_BEG, PRSCS_DT_END FROM PERSCURS "
       "WHERE (PRSCS_CD = :CD) AND (PRS_CD = :PRS)",
       TCdKind::Int, "PRSCS_CD",
       {{"PRSCS_HIST_NMB", &P::PrsCsHistNmb}, {"PRSCS_DT_BEG", &P::PrsCsDtBeg}, {"PRSCS_DT_END", &P::PrsCsDtEnd}},
       ReqText(QStringLiteral("Курс лечения")),
       QStringLiteral("Введенный 'Курс леч' не найден в списке курсов лечения пациента")},
      Code, Required, PrsCd, Prm, ErrMsg);
}

// LPU is joined twice, as L through LPU_ID and as LT through LPU_ID_TO. The aliases RGN_CD_LPU,
// LPU_CD_TO and LPU_NAME_TO keep columns of the same name apart; without them two slots would read
// one column. The outer joins let a direction pass even when either institution or the kind is
// missing.
bool TDtMdValidate::ValidatePrsDirCd(const QVariant& Code, bool Required, int PrsCd, TPrmVar& Prm, QString& ErrMsg) {
  return ValidatePrsRecord(
      {"SELECT D.PRSDIR_CD, D.PRSDIR_DT, D.PRSDIR_NMB, D.PRSDIR_SM, D.RGN_CD, L.RGN_CD AS RGN_CD_LPU, L.LPU_CD, "
       "L.LPU_NAME, LT.LPU_CD AS LPU_CD_TO, LT.LPU_NAME AS LPU_NAME_TO, K.DIRKND_NAME FROM PERSDIR D "
       "LEFT OUTER JOIN LPU L ON (L.LPU_ID = D.LPU_ID) LEFT OUTER JOIN DIRKIND K ON (K.DIRKND_ID = D.DIRKND_ID) "
       "LEFT OUTER JOIN LPU LT ON (LT.LPU_ID = D.LPU_ID_TO) WHERE (D.PRSDIR_CD = :CD) AND (D.PRS_CD = :PRS)",
       TCdKind::Int, "PRSDIR_CD",
       {{"PRSDIR_DT", &P::PrsDirDt}, {"PRSDIR_NMB", &P::PrsDirNmb}, {"PRSDIR_SM", &P::PrsDirSm},
        {"RGN_CD", &P::RgnCdPrsDir}, {"RGN_CD_LPU", &P::RgnCdLpuPrsDir}, {"LPU_CD", &P::LpuCdPrsDir},
        {"LPU_NAME", &P::LpuNamePrsDir}, {"LPU_CD_TO", &P::LpuCdTo}, {"LPU_NAME_TO", &P::LpuNameTo},
        {"DIRKND_NAME", &P::DirKndName}},
       ReqText(QStringLiteral("Код напр")),
       QStringLiteral("Введенное направление не найдено в списке направлений пациента")},
      Code, Required, PrsCd, Prm, ErrMsg);
}

// The request is looked up by id alone, without tying it to a patient. The \r in the message
// starts a second line with the hint.
bool TDtMdValidate::ValidateRqstId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT RQST_ID, RQST_NMB, RQST_DT, RQST_JOB_NAME FROM REQUEST WHERE RQST_ID = :CD", TCdKind::Int,
                 "RQST_ID", {{"RQST_NMB", &P::RqstNmb}, {"RQST_DT", &P::RqstDt}, {"RQST_JOB_NAME", &P::RqstJobName}},
                 ReqText(QStringLiteral("Заявка")),
                 QStringLiteral("Введенное значение № заявки не найдено в списке заявок.\r(Возможно заявка еще не "
                                "записана.)")},
                Code, Required, {}, Prm, ErrMsg);
}

// Works in two stages: the typed code is resolved to Prm.GrpZdId, then that id is compared with
// the patient's previous group. When the second stage fails, GrpZdId stays filled, so the slot may
// be used only after a true result.
bool TDtMdValidate::ValidateGrpZdCd(const QVariant& Code, int PrsCd, const QDate& Date, TPrmVar& Prm,
                                    QString& ErrMsg) {
  const QString label = QStringLiteral("Группа здоровья");
  // Required is passed as false, which is why the text for a missing value is left empty.
  if (!RunRef({"SELECT GRPZD_ID FROM GRPZD WHERE GRPZD_CD = :CD", TCdKind::Text, "GRPZD_ID",
               {{"GRPZD_ID", &P::GrpZdId}}, QString(), NotFoundText(label, label)},
              Code, false, {}, Prm, ErrMsg))
    return false;
  // Without a code there is no new group to compare, so the visits are not read.
  if (VarIsClear(Code)) return true;
  try {
    // The group of the patient's latest visit before the date.
    OpenQry(QStringLiteral("SELECT FIRST 1 GRPZD_ID FROM VISITMED WHERE (PRS_CD = :PRS) AND (GRPZD_ID IS NOT NULL) "
                           "AND (VIS_DT < :DT) ORDER BY VIS_DT DESC"),
            {{"PRS", PrsCd}, {"DT", DateParam(Date)}});
    // The comparison is strict: with group 2 on the 1st, group 3 on the 5th and Date on the 5th,
    // the previous group is 2. An invalid Date is bound as Null, which matches no visit, so last
    // is Null as it is for a patient without earlier groups.
    const QVariant last = FIBQry->IsEmpty() ? VarNull() : FIBQry->Field(0)->Value();
    // Closed before the comparison, since the throw below would otherwise leave the shared query
    // open.
    FIBQry->Close();
    if (VarSame(last, Prm.GrpZdId))
      throw Exception(QStringLiteral("Значение группы здоровья по сравнению с предыдущим значением не изменилось. "
                                     "Указывать его не нужно"));
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Loads the policy of one person for a payment kind and date through the dedicated query
// FIBqryPrsPolicy. It reports no result of its own: the caller looks at Prm.PrsInsId, which
// therefore has to be Null before the call.
void TDtMdValidate::ReadPolicy(const QVariant& PrsCd, const QVariant& TppCd, const QVariant& Date, TPrmVar& Prm) {
  FIBqryPrsPolicy->Close();
  FIBqryPrsPolicy->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(ValidateCodeValue(PrsCd, TCdKind::Int));
  FIBqryPrsPolicy->ParamByName(QStringLiteral("TPP_CD")).SetAsVariant(ValidateCodeValue(TppCd, TCdKind::Int));
  FIBqryPrsPolicy->ParamByName(QStringLiteral("DT")).SetAsVariant(Date);
  FIBqryPrsPolicy->Open();
  // The row must be copied while the query is still open.
  CopyRow(FIBqryPrsPolicy,
          {{"RGNTP_CD", &P::RgnTpCd}, {"PRSINS_ID", &P::PrsInsId}, {"RGN_CD", &P::RgnCdPolicy},
           {"INSC_CDE", &P::InsCCde}, {"INSC_NAME", &P::InsCName}, {"PRSINS_POLICY_SER", &P::PrsInsPolicySer},
           {"PRSINS_POLICY_NMB", &P::PrsInsPolicyNmb}, {"PRSINS_DT_BEG", &P::PrsInsDtBeg},
           {"PRSINS_DT_END", &P::PrsInsDtEnd}},
          Prm);
  FIBqryPrsPolicy->Close();
}

// Finds the policy a payment kind demands, first for the patient and then for the representative
// PrsCdPar. FPolicyPrsCd records whose policy was taken. Unlike the other validators here, it
// leaves its error text in FLastErrMsg.
bool TDtMdValidate::ValidatePrsPolicyForTpp(const QVariant& PrsCd, const QVariant& PrsCdPar, const QVariant& TppCd,
                                            const QVariant& Date, TPrmVar& Prm) {
  // Cleared first, so a call that ends early or fails does not leave the policy of an earlier
  // patient in the slots.
  for (QVariant* slot : {&Prm.RgnTpCd, &Prm.PrsInsId, &Prm.RgnCdPolicy, &Prm.InsCCde, &Prm.InsCName,
                         &Prm.PrsInsPolicySer, &Prm.PrsInsPolicyNmb, &Prm.PrsPolicyDescr})
    *slot = VarNull();
  FPolicyPrsCd = VarNull();
  FLastErrMsg.clear();
  // Missing input is not an error: the result is true with Null slots and a Null FPolicyPrsCd.
  if (VarIsClear(PrsCd) || VarIsClear(TppCd) || VarIsClear(Date)) return true;
  try {
    // A payment kind whose flag cannot be read counts as one without a policy
    // (the error has been shown).
    const QVariant req = QryGetValue(
        FIBQry,
        QStringLiteral("SELECT TPP_POLICY_REQ FROM TYPEPAY WHERE TPP_CD = %1")
            .arg(ValidateCodeValue(TppCd, TCdKind::Int).toInt()),
        0);
    // For a kind whose flag is not 1 no policy is searched, so the slots stay Null and the call
    // succeeds.
    if (VarToIntDef(req, 0) == 1) {
      ReadPolicy(PrsCd, TppCd, Date, Prm);
      if (!VarIsClear(Prm.PrsInsId)) {
        FPolicyPrsCd = PrsCd;
      } else if (VarIsClear(PrsCdPar)) {
        throw Exception(QStringLiteral("У пациента отсутствует страховой полис с указанным видом оплаты"));
      } else {
        // The representative is searched with the same payment kind and date, and his policy goes
        // into the same slots.
        ReadPolicy(PrsCdPar, TppCd, Date, Prm);
        if (VarIsClear(Prm.PrsInsId))
          throw Exception(QStringLiteral("У представителя пациента отсутствует страховой полис с указанным видом оплаты"));
        FPolicyPrsCd = PrsCdPar;
      }
    }
    if (!VarIsClear(Prm.PrsInsId)) {
      // An open-ended policy has no closing part. The text carries its own leading space because
      // %5%6 stand together in the pattern below.
      const QString dtEnd = VarIsClear(Prm.PrsInsDtEnd)
                                ? QString()
                                : QStringLiteral(" по %1").arg(DateToStr(Prm.PrsInsDtEnd.toDate()));
      // One arg() call with all the values replaces the markers in a single pass, so a percent
      // sign in a policy number or insurer name is not taken for a marker. A kind that cannot be
      // read as a number is shown as -1.
      Prm.PrsPolicyDescr = QStringLiteral("Серия: %1 №: %2; СМО: %3 %4; с %5%6; Вид рег: %7")
                               .arg(VarToStr(Prm.PrsInsPolicySer), VarToStr(Prm.PrsInsPolicyNmb),
                                    VarToStr(Prm.InsCCde), VarToStr(Prm.InsCName),
                                    DateToStr(Prm.PrsInsDtBeg.toDate()), dtEnd,
                                    QString::number(VarToIntDef(Prm.RgnTpCd, -1)));
    }
    return true;
  } catch (const std::exception& e) {
    FLastErrMsg = ExceptionMessage(e);
    return false;
  }
}
