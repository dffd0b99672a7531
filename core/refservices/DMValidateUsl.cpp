// TDtMdValidate: services, operations, contracts.
#include "DMValidate.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMValidateCommon.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnOperation.h"
#include "VarUtils.h"

#include <memory>

using namespace DMValidate;

namespace {

using P = TPrmVar;

// The restriction of the service rows by code, seller kinds and service
// types; the lists become integer-only SQL lists, so no text reaches the
// statement.
QString UslWhere(const QString& selrCdLst, const QString& uslTpIdLst) {
  // The condition names its columns through the alias U, so a statement using it must select from
  // USL U and bind :CD.
  QString where = TextCdSql(QStringLiteral("(U.USL_CD_JOIN = :CD)"));
  // A blank list adds no condition, meaning no restriction; an empty IN () would be a syntax
  // error. The list 1,2 limits the rows to seller kinds 1 and 2.
  if (!selrCdLst.trimmed().isEmpty()) where += QStringLiteral(" AND (U.SELR_CD IN (%1))").arg(CsvToIdList(selrCdLst));
  if (!uslTpIdLst.trimmed().isEmpty())
    where += QStringLiteral(" AND (U.USLTP_ID IN (%1))").arg(CsvToIdList(uslTpIdLst));
  return where;
}

// Both ends are inclusive and a Null end means still valid. A Null begin fails the comparison, and
// so does a Null :DT, so an invalid date matches no row.
const QString cUslValidOn = QStringLiteral("(U.USL_DT_BEG <= :DT) AND ((U.USL_DT_END >= :DT) OR (U.USL_DT_END IS NULL))");

}  // namespace

// Finds the service by its text code and then runs the checks in turn: special occurrence, age,
// contract, doctor and institution. The helpers throw on a mismatch, and the single catch turns
// that into ErrMsg and false. Prm may already be filled by then, so its slots count only after a
// true result.
bool TDtMdValidate::ValidateUslCd(const QVariant& Code, bool Required, const QDate& Date, int LpuId,
                                  const QVariant& DoctId, const QVariant& CntrctAnnxId, const QVariant& CntrctId,
                                  const QString& SelrCdLst, const QString& UslTpIdLst, const QVariant& PrsAgeExt,
                                  const QString& PrsSex, TPrmVar& Prm, QString& ErrMsg) {
  // One list serves both the clearing and the copying, so a slot added here is also reset before
  // each lookup.
  const std::vector<TOut> outs{
      {"USL_CD", &P::UslCd},           {"USL_CD_EXT", &P::UslCdExt},         {"USL_ACCFI_NAME", &P::UslAccFiName},
      {"USL_NAME", &P::UslName},       {"USL_NAME_SH", &P::UslNameSh},       {"USL_NAME_JOIN", &P::UslNameJoin},
      {"USL_MM_CNT", &P::UslMmCnt},    {"SIZE_NAME_MAIN", &P::SizeNameMain}, {"SIZE_NAME_ADD", &P::SizeNameAdd},
      {"USLTP_ID", &P::UslTpId},       {"SELR_CD", &P::SelrCd},              {"USLGRP_CD", &P::UslGrpCd},
      {"USL_EXCLUDE_FOR_INOG", &P::UslExcludeForInog}, {"NDS_ID", &P::NdsId}, {"OPER_CD", &P::OperCd}};
  try {
    for (const TOut& o : outs) Prm.*o.Slot = VarNull();
    // These slots are filled by ReadUslSpcOccur and CheckUslContract rather than from the main
    // row, so they need their own reset.
    for (QVariant* slot : {&Prm.SpcOccurId, &Prm.SpcOccurCd, &Prm.SpcOccurName, &Prm.CntrctItmPrice})
      *slot = VarNull();
    Prm.UslInOssid = false;
    Prm.UslIsMed = false;
    if (VarIsClear(Code)) {
      if (Required) throw Exception(ReqText(QStringLiteral("Код услуги")));
      return true;
    }
    // The same condition and parameters go to ReadUslSpcOccur, so both queries apply the same code
    // and list restrictions.
    const QString where = UslWhere(SelrCdLst, UslTpIdLst);
    // A code of 241 characters is bound as its first 240, which could match a real service. The
    // flag remembers the cut so that such a match is still refused.
    const bool tooLong = VarToStr(Code).size() > cTextCdMax;
    const TParams params{{"CD", VarToStr(Code).left(cTextCdMax)}, {"DT", DateParam(Date)}};
    // USL_CD is the numeric key, while the typed code is compared with USL_CD_JOIN. OPER_CD is
    // given when exactly one operation is linked: with none or several, HAVING drops the row and
    // COALESCE yields an empty string, not Null. If several services match, ordering by USL_CD
    // puts the lowest key first.
    OpenQry(QStringLiteral(
                "SELECT U.USL_CD, U.USL_NAME, U.USL_NAME_SH, U.USL_NAME_JOIN, U.USLTP_ID, U.USL_CD_EXT, "
                "SM.SIZE_NAME_SH AS SIZE_NAME_MAIN, SA.SIZE_NAME_SH AS SIZE_NAME_ADD, U.SELR_CD, U.USLGRP_CD, "
                "U.USL_EXCLUDE_FOR_INOG, U.USL_ACCFI_NAME, U.USL_MM_CNT, U.USL_IN_OSSID, U.USL_IS_MED, U.NDS_ID, "
                "COALESCE((SELECT MAX(O.OPER_CD) FROM USLOPERATION UO INNER JOIN OPERATION O ON (O.OPER_ID = UO.OPER_ID) "
                "WHERE UO.USL_ID = U.USL_CD HAVING COUNT(*) = 1), '') AS OPER_CD "
                "FROM USL U LEFT OUTER JOIN SIZEQTTY SM ON (SM.SIZE_ID = U.SIZE_ID_MAIN) "
                "LEFT OUTER JOIN SIZEQTTY SA ON (SA.SIZE_ID = U.SIZE_ID_ADD) WHERE %1 AND %2 ORDER BY U.USL_CD")
                .arg(where, cUslValidOn),
            params);
    if (tooLong || FIBQry->IsEmpty()) {
      FIBQry->Close();
      // The message also shows both lists, because a service that exists but falls outside them is
      // reported as not found too.
      throw Exception(QStringLiteral("Значение поля 'Код услуги' (%1) (Вид выборки: '%2', Вид услуги: '%3') не "
                                     "найдено в справочнике 'Услуга'")
                          .arg(VarToStr(Code), SelrCdLst, UslTpIdLst));
    }
    CopyRow(FIBQry, outs, Prm);
    // The two flags are bool members, which the variant slots in outs cannot address, so they are
    // read separately while the query is still open. Null counts as false.
    Prm.UslInOssid = VarToIntDef(FIBQry->FieldByName("USL_IN_OSSID")->Value(), 0) == 1;
    Prm.UslIsMed = VarToIntDef(FIBQry->FieldByName("USL_IS_MED")->Value(), 0) == 1;
    // The helpers below reuse FIBQry, so whatever is needed from this row must be taken before
    // this point.
    FIBQry->Close();
    // The later contract, age, doctor and institution checks go by this key, not by the typed
    // code.
    const int uslCd = Prm.UslCd.toInt();
    ReadUslSpcOccur(where, params, Prm);
    // Without an age the check is skipped, not failed.
    if (!VarIsClear(PrsAgeExt)) CheckUslAge(uslCd, PrsAgeExt, PrsSex);
    CheckUslContract(uslCd, Code, CntrctAnnxId, CntrctId, Prm);
    CheckUslDoctLpu(uslCd, Date, LpuId, DoctId, !VarIsClear(CntrctId) || !VarIsClear(CntrctAnnxId));
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Offers a special occurrence when the choice is unambiguous: one linked row fills the slots, none
// or several leave them Null as ValidateUslCd set them. That is not an error.
void TDtMdValidate::ReadUslSpcOccur(const QString& where, const TParams& params, TPrmVar& Prm) {
  // Services without a begin date are accepted here in addition to those valid on the date. The
  // outer brackets hold the OR together; without them it would bypass the code and list
  // restrictions.
  OpenQry(QStringLiteral("SELECT S.SPCOCCUR_ID, S.SPCOCCUR_CD, S.SPCOCCUR_NAME FROM USL U "
                         "INNER JOIN USLSPCOCCUR L ON (L.USL_ID = U.USL_CD) "
                         "INNER JOIN SPCOCCURENCE S ON (S.SPCOCCUR_ID = L.SPCOCCUR_ID) "
                         "WHERE %1 AND ((U.USL_DT_BEG IS NULL) OR (%2))")
              .arg(where, cUslValidOn),
          params);
  if (FIBQry->RecordCount() == 1)
    CopyRow(FIBQry,
            {{"SPCOCCUR_ID", &P::SpcOccurId}, {"SPCOCCUR_CD", &P::SpcOccurCd}, {"SPCOCCUR_NAME", &P::SpcOccurName}},
            Prm);
  FIBQry->Close();
}

void TDtMdValidate::CheckUslAge(int uslCd, const QVariant& PrsAgeExt, const QString& PrsSex) {
  // A service without age rows fits every patient; so it does when the
  // count itself cannot be read (the error has been shown).
  const QVariant rows =
      QryGetValue(FIBQry, QStringLiteral("SELECT COUNT(*) FROM USLAGE WHERE USL_ID = %1").arg(uslCd), 0);
  // The count separates a service with no age rules, which passes, from one whose rules do not
  // match the patient, which fails below. Both would look the same in the second query, namely
  // empty.
  if (VarToIntDef(rows, 0) == 0) return;
  FIBqryUslAgeValid->Close();
  FIBqryUslAgeValid->ParamByName(QStringLiteral("UslId")).SetAsInteger(uslCd);
  FIBqryUslAgeValid->ParamByName(QStringLiteral("PrsAgeExt")).SetAsVariant(PrsAgeExt);
  FIBqryUslAgeValid->ParamByName(QStringLiteral("PrsSex")).SetAsString(PrsSex);
  FIBqryUslAgeValid->Open();
  // Any returned row means that the age and sex fit. The answer is kept in a variable so that the
  // query can be closed before the throw.
  const bool fits = !FIBqryUslAgeValid->IsEmpty();
  FIBqryUslAgeValid->Close();
  if (!fits) throw Exception(QStringLiteral("Код услуги не соответствует возрасту пациента"));
}

// Checks that the service belongs to the contract and to the annex, each when given, and leaves
// the item price in Prm.CntrctItmPrice. With neither given, nothing is read and the price stays
// Null.
void TDtMdValidate::CheckUslContract(int uslCd, const QVariant& Code, const QVariant& CntrctAnnxId,
                                     const QVariant& CntrctId, TPrmVar& Prm) {
  // key is the parameter name used in sql, CNTRCT or ANNX. The result tells whether an item
  // exists, not whether it has a price: an item with a Null price is still found.
  const auto readPrice = [&](const QString& sql, const QString& key, const QVariant& id) {
    OpenQry(sql, {{key, ValidateCodeValue(id, TCdKind::Int)}, {"USL", uslCd}});
    const bool found = !FIBQry->IsEmpty();
    if (found) Prm.CntrctItmPrice = FIBQry->FieldByName("CNTRCTITM_PRICE")->Value();
    FIBQry->Close();
    return found;
  };
  // Any annex of the contract will do here. The && keeps the query from running when no contract
  // is given.
  if (!VarIsClear(CntrctId) &&
      !readPrice(QStringLiteral("SELECT FIRST 1 I.CNTRCTITM_PRICE FROM CONTRACTITM I INNER JOIN CONTRACTANNX A "
                                "ON (A.CNTRCTANNX_ID = I.CNTRCTANNX_ID) WHERE (A.CNTRCT_ID = :CNTRCT) AND (I.USL_ID = :USL)"),
                 QStringLiteral("CNTRCT"), CntrctId))
    throw Exception(QStringLiteral("Код услуги: %1 не найден в составе договора!").arg(VarToStr(Code)));
  // Runs after the contract check so that the price of the specific annex wins: with 100 found
  // through the contract and 90 in the annex, the slot ends as 90.
  if (!VarIsClear(CntrctAnnxId) &&
      !readPrice(QStringLiteral("SELECT FIRST 1 CNTRCTITM_PRICE FROM CONTRACTITM "
                                "WHERE (CNTRCTANNX_ID = :ANNX) AND (USL_ID = :USL)"),
                 QStringLiteral("ANNX"), CntrctAnnxId))
    throw Exception(QStringLiteral("Код услуги не соответствует приложению к договору"));
}

void TDtMdValidate::CheckUslDoctLpu(int uslCd, const QDate& Date, int LpuId, const QVariant& DoctId,
                                    bool hasContract) {
  // The doctor's list of services matters only for work under a contract or annex; otherwise the
  // doctor is not checked, even if given.
  if (hasContract && !VarIsClear(DoctId)) {
    // The prefix DOCTU makes the condition use DOCTU_DT_BEG and DOCTU_DT_END, so the permission
    // must be valid on Date itself.
    OpenQry(QStringLiteral("SELECT FIRST 1 USL_ID FROM DOCTUSL WHERE (DOCT_ID = :DOCT) AND (USL_ID = :USL) AND ") +
                ValidOn(QStringLiteral("DOCTU")),
            {{"DOCT", ValidateCodeValue(DoctId, TCdKind::Int)}, {"USL", uslCd}, {"DT", DateParam(Date)}});
    const bool allowed = !FIBQry->IsEmpty();
    FIBQry->Close();
    if (!allowed) throw Exception(QStringLiteral("Код услуги не найден в списке допустимых услуг для врача"));
  }
  // -1 stands for no institution and ends the check successfully.
  if (LpuId == -1) return;
  QString err;
  // One department of the institution that offers the service is enough. Both values are integers,
  // so they can be placed directly in the text.
  TIBQuery* q = QryOpenSql(FIBQry,
                           QStringLiteral("SELECT FIRST 1 UP.USL_ID FROM USLPODR UP INNER JOIN PODR P "
                                          "ON (P.PODR_ID = UP.PODR_ID) WHERE (UP.USL_ID = %1) AND (P.LPU_ID = %2)")
                               .arg(uslCd)
                               .arg(LpuId),
                           err);
  // A null pointer means the query could not be opened. It must be handled before q is used, and
  // it stops the validation with the query's own error, whereas an unreadable age count in
  // CheckUslAge lets the service pass.
  if (!q) throw Exception(err);
  const bool offered = !q->IsEmpty();
  q->Close();
  if (!offered) throw Exception(QStringLiteral("Код услуги не найден в списке допустимых услуг для ЛПУ"));
}

// Resolves an operation code through TOper instead of a statement of its own. OperId and OperName
// are cleared first and set after both checks, so they stay Null when the lookup fails.
bool TDtMdValidate::ValidateOperCd(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm,
                                   QString& ErrMsg) {
  const QString label = QStringLiteral("Медицинская услуга");
  Prm.OperId = VarNull();
  Prm.OperName = VarNull();
  if (VarIsClear(Code)) {
    // ErrMsg is touched only when the value is required; an empty optional code returns true and
    // leaves the caller's text as it was.
    if (Required) ErrMsg = ReqText(label);
    return !Required;
  }
  try {
    // The unique_ptr releases the object on the throwing paths as well.
    const auto oper = std::make_unique<TOper>(FDtMdObj);
    oper->SetOperCd(VarToStr(Code));
    // A false result carries its reason in LastError, which becomes the message for the user.
    if (!oper->FindByCdOnDate(Date)) throw Exception(oper->LastError());
    // A code that normalises to nothing is looked up all the same: no such operation.
    if (oper->OperCd().isEmpty())
      throw Exception(NotFoundText(label, QStringLiteral("Номенклатура медицинских услуг (V001)")));
    Prm.OperId = oper->Id();
    Prm.OperName = oper->Name();
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Fills the contract slots but not CntrctId, since the caller already has the id in Code.
bool TDtMdValidate::ValidateCntrctId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, USLPRICETP_ID "
                 "FROM CONTRACT WHERE CNTRCT_ID = :CD",
                 TCdKind::Int, "CNTRCT_ID",
                 {{"CNTRCT_NMB", &P::CntrctNmb}, {"CNTRCT_NMB_REG", &P::CntrctNmbReg}, {"CNTRCT_DT_BEG", &P::CntrctDtBeg},
                  {"CNTRCT_DT_END", &P::CntrctDtEnd}, {"USLPRICETP_ID", &P::UslPriceTpId}},
                 QStringLiteral("Не указан Договор на оказание услуг"),
                 QStringLiteral("Введенные значение договора на оказание услуг не найдено в списке договоров")},
                Code, Required, {}, Prm, ErrMsg);
}

// Delivers the data of the parent contract in the same slots as ValidateCntrctId, plus CntrctId,
// which the caller cannot know from the annex id. PAYKIND gives no column, but its inner join
// still filters: an annex whose contract has no matching payment kind is reported as not found.
bool TDtMdValidate::ValidateCntrctAnnxId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT A.CNTRCTANNX_ID, C.CNTRCT_NMB, C.CNTRCT_NMB_REG, C.CNTRCT_DT_BEG, C.CNTRCT_DT_END, "
                 "C.USLPRICETP_ID, A.CNTRCT_ID FROM CONTRACTANNX A INNER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) "
                 "INNER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) WHERE A.CNTRCTANNX_ID = :CD",
                 TCdKind::Int, "CNTRCTANNX_ID",
                 {{"CNTRCT_NMB", &P::CntrctNmb}, {"CNTRCT_NMB_REG", &P::CntrctNmbReg}, {"CNTRCT_DT_BEG", &P::CntrctDtBeg},
                  {"CNTRCT_DT_END", &P::CntrctDtEnd}, {"USLPRICETP_ID", &P::UslPriceTpId}, {"CNTRCT_ID", &P::CntrctId}},
                 QStringLiteral("Не указано Приложение к договор на оказание услуг"),
                 QStringLiteral("Введенное значение Приложения к договору на оказание услуг не найдено в списке "
                                "приложений договоров")},
                Code, Required, {}, Prm, ErrMsg);
}
