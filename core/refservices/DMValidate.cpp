/*
 * Checks codes against the reference tables and fills slots of a TPrmVar with the values found.
 * Most checks describe themselves in a TRef (statement, kind of code, key column, output slots,
 * two messages) and pass it to RunRef, which does the work and turns a failure into false plus
 * ErrMsg. Checks with a different flow, such as those for doctors, write out the same steps
 * themselves. Nearly all of them share the single query FIBQry, so a result has to be copied out
 * before the next check runs. The description readers at the end report errors through
 * AppHandleException instead of returning them.
 */
#include "DMValidate.h"

#include "AppHandlers.h"
#include "ConvText.h"
#include "DMObj.h"
#include "DMValidateCommon.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <limits>

using namespace DMValidate;

// Points to the first instance constructed while it was null. Further instances leave it alone,
// and only the instance it points to resets it on destruction.
TDtMdValidate* gDtMdValidate = nullptr;

namespace {
using TCdKind = TDtMdValidate::TCdKind;
using P = TPrmVar;
}  // namespace

namespace DMValidate {

// For the label "Спец" the result is: Не указано значение поля 'Спец'.
QString ReqText(const QString& label) { return QStringLiteral("Не указано значение поля '%1'").arg(label); }

// Both texts go in with one arg call, so a percent marker inside label is not filled by book.
// ValidatePodrCd compares messages with this text, so it must stay different from ReqText.
QString NotFoundText(const QString& label, const QString& book) {
  return QStringLiteral("Значение поля '%1' не найдено в справочнике '%2'").arg(label, book);
}

// Builds the period condition from a column prefix, which may carry a table alias: "M.PRFMD" gives
// M.PRFMD_DT_BEG and M.PRFMD_DT_END. Both end days count as valid and a missing end date means
// open-ended. The caller must supply the parameter DT. If it is Null, the comparison with the
// start date is never true and no row is found.
QString ValidOn(const QString& prefix) {
  return QStringLiteral("(%1_DT_BEG <= :DT) AND ((%1_DT_END >= :DT) OR (%1_DT_END IS NULL))").arg(prefix);
}

// Without the cast the server gives the parameter the type and width of the column it is compared
// with, and a longer code would raise an error instead of just not matching. The replacement hits
// every ":CD" in the text, so a text statement must not have another parameter whose name begins
// with CD.
QString TextCdSql(const QString& sql) {
  return QString(sql).replace(QStringLiteral(":CD"), QStringLiteral("CAST(:CD AS VARCHAR(%1))").arg(cTextCdMax));
}

// An invalid QDate becomes Null. In a statement built with ValidOn this means that no row matches,
// so a missing date ends in the not-found message.
QVariant DateParam(const QDate& date) { return date.isValid() ? QVariant(date) : VarNull(); }

}  // namespace DMValidate

// Turns a code into the value for the CD parameter, and throws EConvertError if it cannot. Text
// passes through as it is, without trimming. For the numeric kinds a string is trimmed and then
// parsed, so " 12 " becomes 12, while "12a" is refused.
QVariant ValidateCodeValue(const QVariant& Code, TDtMdValidate::TCdKind kind) {
  if (kind == TDtMdValidate::TCdKind::Text) return VarToStr(Code);
  const auto n = VarIsStr(Code) ? StrToInt64(Code.toString().trimmed()) : VarToInt(Code);
  if (!n) throw EConvertError(NotIntMsg(VarToStr(Code)));
  const bool small = kind == TDtMdValidate::TCdKind::Int16;
  // The limits depend on the kind: 40000 is accepted as Int but refused as Int16, whose range is
  // -32768..32767.
  const qint64 lo = small ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
  const qint64 hi = small ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
  // Must stay before the narrowing to int below, which would otherwise turn a large number into a
  // different code that might exist.
  if (*n < lo || *n > hi) throw EConvertError(QStringLiteral("Значение должно быть в диапазоне %1..%2").arg(lo).arg(hi));
  return QVariant(int(*n));
}

// dtMdObj must not be null: its database and read transaction are taken here. It is also kept for
// ValidateEPMRIndId, so it has to outlive this object's use.
TDtMdValidate::TDtMdValidate(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner),
      FDtMdObj(dtMdObj),
      FIBQry(new TIBQuery(this)),
      FIBqryPrsPolicy(new TIBQuery(this)),
      FIBqryUslAgeValid(new TIBQuery(this)),
      FPolicyPrsCd(VarNull()) {
  setObjectName(QStringLiteral("DtMdValidate"));
  // The text of this query and of the next one is set once here, since only their parameter values
  // change. FIBQry gets a new text on every OpenQry.
  FIBqryPrsPolicy->SetSQL(QStringLiteral("SELECT * FROM GET_PRS_POLICY(:PRS_CD, :TPP_CD, :DT)"));
  // Both age bounds are inclusive and compared with two decimals. A row with no sex set applies to
  // either sex.
  FIBqryUslAgeValid->SetSQL(QStringLiteral(
      "SELECT USLAG_ID FROM USLAGE WHERE (USL_ID = :UslId) "
      "AND (CAST(:PrsAgeExt AS NUMERIC(18,2)) BETWEEN USLAG_AGE_EXT_BEG AND USLAG_AGE_EXT_END) "
      "AND ((USLAG_SEX IS NULL) OR (USLAG_SEX = :PrsSex))"));
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  // Keeps the first instance; a second one works on its own without taking over the global
  // pointer.
  if (!gDtMdValidate) gDtMdValidate = this;
}

TDtMdValidate::~TDtMdValidate() {
  // The comparison matters when a second instance goes away: the pointer to the first must
  // survive.
  if (gDtMdValidate == this) gDtMdValidate = nullptr;
}

// ---- the common frame --------------------------------------------------------

void TDtMdValidate::OpenQry(const QString& sql, const TParams& params) {
  // The shared query may still be open if an earlier check threw before its own Close, so it is
  // closed before the text changes.
  FIBQry->Close();
  FIBQry->SetSQL(sql);
  // Values can be set only after the text, since the parameters come from it. Each name in params
  // must occur in sql.
  for (const auto& [name, value] : params) FIBQry->ParamByName(name).SetAsVariant(value);
  FIBQry->Open();
}

// Copies columns of the current row into slots, each slot being a pointer to a TPrmVar member. On
// an empty result all listed slots become Null, including those marked Keep, so no value of an
// earlier code remains after an unsuccessful search.
void TDtMdValidate::CopyRow(TIBQuery* qry, const std::vector<TOut>& outs, TPrmVar& Prm) {
  const bool empty = qry->IsEmpty();
  for (const TOut& o : outs) Prm.*o.Slot = empty ? VarNull() : qry->FieldByName(o.Column)->Value();
}

// Returns true in two cases: the code was found, or it is empty and not Required, in which case no
// query runs. ErrMsg is written only on failure, so on success it holds whatever the caller had in
// it. Code is a reference and the slots are cleared before it is read: if it refers to a slot
// listed in Outs without Keep, it is seen as empty. Pass a copy in that case.
bool TDtMdValidate::RunRef(const TRef& ref, const QVariant& Code, bool Required, const TParams& extra, TPrmVar& Prm,
                           QString& ErrMsg) {
  // Missing code, failed conversion, no match and database errors all leave through the same
  // catch, so the caller gets one kind of answer.
  try {
    // A slot marked Keep is passed over here and keeps its old value if the code is empty or
    // cannot be converted. Once the query has run, CopyRow overwrites it like the others.
    for (const TOut& o : ref.Outs)
      if (!o.Keep) Prm.*o.Slot = VarNull();
    if (VarIsClear(Code)) {
      if (Required) throw Exception(ref.ReqMsg);
      return true;
    }
    const bool text = ref.Kind == TCdKind::Text;
    // A code longer than cTextCdMax would not fit the cast made by TextCdSql and would raise a
    // database error, so it is answered as not found.
    if (text && VarToStr(Code).size() > cTextCdMax) throw Exception(ref.NotFoundMsg);
    TParams params = extra;
    // The conversion comes before the query is opened, so a number out of range never reaches the
    // database.
    params.emplace_back(QStringLiteral("CD"), ValidateCodeValue(Code, ref.Kind));
    OpenQry(text ? TextCdSql(ref.Sql) : ref.Sql, params);
    CopyRow(FIBQry, ref.Outs, Prm);
    // A row alone is not enough: its key column must be filled too. Several checks use this by
    // naming a column other than the id as key. In such a case the slots already hold the values
    // of the rejected row.
    const bool found = !FIBQry->IsEmpty() && !FIBQry->FieldByName(ref.KeyColumn)->IsNull();
    // Closed before the test below, so that the query is not left open when the not-found message
    // is thrown.
    FIBQry->Close();
    if (!found) throw Exception(ref.NotFoundMsg);
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// ---- plain reference books -------------------------------------------------------


bool TDtMdValidate::ValidateImplCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  // Searches by the code IMPL_CD and returns the internal id along with the name. Several checks
  // here translate a visible code into an id this way, while those whose names end in Id mostly
  // confirm an id they were given.
  const QString label = QStringLiteral("Код изделия");
  return RunRef({"SELECT IMPL_ID, IMPL_NAME FROM IMPLANT WHERE IMPL_CD = :CD", TCdKind::Int, "IMPL_ID",
                 {{"IMPL_ID", &P::ImplId}, {"IMPL_NAME", &P::ImplName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Медицинское изделие"))},
                Code, Required, {}, Prm, ErrMsg);
}

// An empty UslGrpId switches the group filter off. With group 3, an outcome that belongs to group
// 1 gives the same not-found message as an unknown code. The CAST in the IS NULL test gives the
// parameter a type, which the server cannot derive from that test.
bool TDtMdValidate::ValidateIshodZabCd(const QVariant& Code, bool Required, const QVariant& UslGrpId, TPrmVar& Prm,
                                       QString& ErrMsg) {
  const QString label = QStringLiteral("Исход забол");
  return RunRef({"SELECT ISHDZAB_ID, ISHDZAB_NAME FROM ISHODZAB WHERE (ISHDZAB_ID = :CD) "
                 "AND ((CAST(:GRP AS INTEGER) IS NULL) OR (USLGRP_ID = :GRP))",
                 TCdKind::Int16, "ISHDZAB_ID", {{"ISHDZAB_NAME", &P::IshdZabName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Исход заболевания"))},
                Code, Required, {{"GRP", VarIsClear(UslGrpId) ? VarNull() : UslGrpId}}, Prm, ErrMsg);
}

// Unlike in ValidateIshodZabCd the group is mandatory here: a result counts only if it belongs to
// UslGrpId.
bool TDtMdValidate::ValidateRsltObrCd(const QVariant& Code, bool Required, qint16 UslGrpId, TPrmVar& Prm,
                                      QString& ErrMsg) {
  const QString label = QStringLiteral("Рез обращ");
  return RunRef({"SELECT RSLTOBR_ID, RSLTOBR_NAME FROM RSLTOBR WHERE (RSLTOBR_ID = :CD) AND (USLGRP_ID = :GRP)",
                 TCdKind::Int16, "RSLTOBR_ID", {{"RSLTOBR_NAME", &P::RsltObrName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Результат обращения"))},
                Code, Required, {{"GRP", int(UslGrpId)}}, Prm, ErrMsg);
}

// Without DspTpId any existing result is accepted. With it, the result must be linked to that type
// in DISPTPRSLT, and the link must not have ended before Date, or before the server's current date
// if Date is empty. A link ending on the 31st still counts on the 31st but not on the 1st. Only
// the end of the link is compared.
bool TDtMdValidate::ValidateRsltSlDspCd(const QVariant& Code, bool Required, const QVariant& DspTpId,
                                        const QVariant& Date, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Результат обследования");
  return RunRef({"SELECT R.RSLTSLDSP_ID, R.RSLTSLDSP_NAME FROM RSLTSLUCHDISP R WHERE (R.RSLTSLDSP_ID = :CD) "
                 "AND ((CAST(:DSPTP AS VARCHAR(240)) IS NULL) OR EXISTS (SELECT 1 FROM DISPTPRSLT L "
                 "WHERE (L.RSLTSLDSP_ID = R.RSLTSLDSP_ID) AND (L.DSPTP_ID = CAST(:DSPTP AS VARCHAR(240))) AND ((L.DSPTPRSLT_DT_END IS NULL) "
                 "OR (L.DSPTPRSLT_DT_END >= COALESCE(CAST(:DT AS DATE), CURRENT_DATE)))))",
                 TCdKind::Int, "RSLTSLDSP_ID", {{"RSLTSLDSP_NAME", &P::RsltSlDspName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Результат диспансеризации"))},
                Code, Required,
                {{"DSPTP", VarIsClear(DspTpId) ? VarNull() : QVariant(VarToStr(DspTpId))},
                 {"DT", VarIsClear(Date) ? VarNull() : Date}},
                Prm, ErrMsg);
}

bool TDtMdValidate::ValidateScStCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Соц статус");
  return RunRef({"SELECT SCST_ID, SCST_NAME FROM SOCST WHERE SCST_CD = :CD", TCdKind::Text, "SCST_ID",
                 {{"SCST_ID", &P::ScStId}, {"SCST_NAME", &P::ScStName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Социальный статус"))},
                Code, Required, {}, Prm, ErrMsg);
}

// Besides the name it fills DspTpId, which can then be given to ValidateDspTpId or
// ValidateRsltSlDspCd; neither of them clears that slot.
bool TDtMdValidate::ValidateMdExmTpId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT MDEXMTP_ID, MDEXMTP_NAME, DSPTP_ID FROM MEDEXMTP WHERE MDEXMTP_ID = :CD", TCdKind::Int16,
                 "MDEXMTP_ID", {{"MDEXMTP_NAME", &P::MdExmTpName}, {"DSPTP_ID", &P::DspTpId}},
                 ReqText(QStringLiteral("Вид обследования")),
                 NotFoundText(QStringLiteral("Код"), QStringLiteral("Шаблон медицинского обследования"))},
                Code, Required, {}, Prm, ErrMsg);
}

bool TDtMdValidate::ValidatePrfBedId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Профиль койки");
  return RunRef({"SELECT PRFBD_ID, PRFBD_NAME FROM PRFBED WHERE PRFBD_ID = :CD", TCdKind::Int, "PRFBD_ID",
                 {{"PRFBD_NAME", &P::PrfBdName}}, ReqText(label), NotFoundText(label, label)},
                Code, Required, {}, Prm, ErrMsg);
}

// The profile must be in force on Date and, if PodrId is given, linked to that department in
// PODRPRFMED. An empty PodrId drops the second condition, whereas an invalid Date does not drop
// the first: then nothing is found.
bool TDtMdValidate::ValidatePrfMedId(const QVariant& Code, bool Required, const QDate& Date, const QVariant& PodrId,
                                     TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Профиль");
  return RunRef({"SELECT M.PRFMD_ID, M.PRFMD_NAME FROM PRFMED M WHERE (M.PRFMD_ID = :CD) AND " + ValidOn("M.PRFMD") +
                     " AND ((CAST(:PODR AS INTEGER) IS NULL) OR EXISTS (SELECT 1 FROM PODRPRFMED L "
                     "WHERE (L.PRFMD_ID = M.PRFMD_ID) AND (L.PODR_ID = :PODR)))",
                 TCdKind::Int16, "PRFMD_ID", {{"PRFMD_NAME", &P::PrfMdName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Профиль медицинской помощи"))},
                Code, Required, {{"DT", DateParam(Date)}, {"PODR", VarIsClear(PodrId) ? VarNull() : PodrId}}, Prm,
                ErrMsg);
}

bool TDtMdValidate::ValidatePrfMdmId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Код M003");
  return RunRef({"SELECT PRFMDM_ID, PRFMDM_NAME FROM PRFMEDM WHERE PRFMDM_ID = :CD", TCdKind::Int16, "PRFMDM_ID",
                 {{"PRFMDM_NAME", &P::PrfMdmName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Профиль медицинской помощи (M003)"))},
                Code, Required, {}, Prm, ErrMsg);
}

// The code searched is MDSPC_CD_V021, while MdSpcId receives the internal id. MdSpcNameSh is
// marked Keep, so an empty code clears the full name but leaves the short one; an unknown code
// sets both to Null.
bool TDtMdValidate::ValidateMdSpcCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Спец");
  return RunRef({"SELECT MDSPC_ID, MDSPC_NAME, MDSPC_NAME_SH, MDEDCTNTP_ID FROM MEDSPEC WHERE MDSPC_CD_V021 = :CD",
                 TCdKind::Int16, "MDSPC_ID",
                 {{"MDSPC_ID", &P::MdSpcId}, {"MDSPC_NAME", &P::MdSpcName}, {"MDSPC_NAME_SH", &P::MdSpcNameSh, true},
                  {"MDEDCTNTP_ID", &P::MdEdctnTpId}},
                 ReqText(label), NotFoundText(label, QStringLiteral("Специализация"))},
                Code, Required, {}, Prm, ErrMsg);
}

// Works outside RunRef and takes its query from FDtMdObj, so a result in FIBQry is not disturbed.
// Unlike RunRef it clears ErrMsg first. An empty Id is accepted and leaves Name Null.
bool TDtMdValidate::ValidateEPMRIndId(const QVariant& Id, QVariant& Name, QString& ErrMsg) {
  ErrMsg.clear();
  Name = VarNull();
  if (VarIsClear(Id)) return true;
  try {
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT EPMRIND_NAME FROM EPMRIND WHERE EPMRIND_ID = :ID"),
                                    {{"ID", Id.toInt()}}, false);
    const bool found = !q->Eof();
    // The value is taken before Close, since the field belongs to the open query.
    if (found) Name = q->Fields(0).AsVariant();
    q->Close();
    // The query is already closed here, so the message can be set directly without an exception.
    if (!found) ErrMsg = NotFoundText(QStringLiteral("Наименование"), QStringLiteral("Показатель"));
    return found;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// MdThrSchId is both the thing searched and an output: after the call it holds an id only if the
// scheme exists and is in force on Date, and Null otherwise.
bool TDtMdValidate::ValidateMdThrSchId(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm,
                                       QString& ErrMsg) {
  return RunRef({"SELECT MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME FROM MEDTHRSCH WHERE (MDTHRSCH_ID = :CD) AND " +
                     ValidOn("MDTHRSCH"),
                 TCdKind::Int, "MDTHRSCH_ID",
                 {{"MDTHRSCH_ID", &P::MdThrSchId}, {"MDTHRSCH_CD", &P::MdThrSchCd}, {"MDTHRSCH_NAME", &P::MdThrSchName}},
                 ReqText(QStringLiteral("Схема лечения (V024)")),
                 NotFoundText(QStringLiteral("Схема лечения"), QStringLiteral("Схема лекарственной терапии (V024)"))},
                Code, Required, {{"DT", DateParam(Date)}}, Prm, ErrMsg);
}

// The id slot is filled only from the row found, so after an empty, malformed or unknown code both
// slots are Null.
bool TDtMdValidate::ValidateMthDgnStdId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Метод диагностического исследования");
  return RunRef({"SELECT MTHDGNSTD_ID, MTHDGNSTD_NAME FROM METHDGNSTD WHERE MTHDGNSTD_ID = :CD", TCdKind::Int16,
                 "MTHDGNSTD_ID", {{"MTHDGNSTD_ID", &P::MthDgnStdId}, {"MTHDGNSTD_NAME", &P::MthDgnStdName}},
                 ReqText(label), NotFoundText(label, QStringLiteral("Метод диагностического исследования (V029)"))},
                Code, Required, {}, Prm, ErrMsg);
}

// Calling this with Prm.OncCnslId itself as Code would not work: RunRef sets that slot to Null
// first and then treats the code as missing. The caller needs a separate variable. The same holds
// for the other checks that return the id they search by without marking it Keep.
bool TDtMdValidate::ValidateOncCnslId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Цель консилиума");
  return RunRef({"SELECT ONCCNSL_ID, ONCCNSL_NAME FROM ONCCONSIL WHERE ONCCNSL_ID = :CD", TCdKind::Int16,
                 "ONCCNSL_ID", {{"ONCCNSL_ID", &P::OncCnslId}, {"ONCCNSL_NAME", &P::OncCnslName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Цель консилиума (N019)"))},
                Code, Required, {}, Prm, ErrMsg);
}

bool TDtMdValidate::ValidateOncCntrId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Код противопоказания / отказа");
  return RunRef({"SELECT ONCCNTR_ID, ONCCNTR_NAME FROM ONCCNTR WHERE ONCCNTR_ID = :CD", TCdKind::Int16,
                 "ONCCNTR_ID", {{"ONCCNTR_ID", &P::OncCntrId}, {"ONCCNTR_NAME", &P::OncCntrName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Противопоказания или отказы (N001)"))},
                Code, Required, {}, Prm, ErrMsg);
}

// The search goes by CSG_ID, but the key column is CSG_NMB, so a group without a number is
// reported as not found.
bool TDtMdValidate::ValidateCsgId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT CSG_NMB, CSG_NAME, CSGTP_ID FROM CLINSTATGRP WHERE CSG_ID = :CD", TCdKind::Int, "CSG_NMB",
                 {{"CSG_NMB", &P::CsgNmb}, {"CSG_NAME", &P::CsgName}, {"CSGTP_ID", &P::CsgTpId}},
                 ReqText(QStringLiteral("№ КСГ")),
                 NotFoundText(QStringLiteral("Код"), QStringLiteral("Клинико-статистическая группа (V023)"))},
                Code, Required, {}, Prm, ErrMsg);
}

bool TDtMdValidate::ValidateDcmId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Код документа");
  return RunRef({"SELECT DCM_ID, DCM_NAME FROM DOCUM WHERE DCM_ID = :CD", TCdKind::Int, "DCM_ID",
                 {{"DCM_NAME", &P::DcmName}}, ReqText(label), NotFoundText(label, QStringLiteral("Документ льготы"))},
                Code, Required, {}, Prm, ErrMsg);
}

// A kind of referral outside its validity period gives the same message as one that does not
// exist.
bool TDtMdValidate::ValidateDirKndId(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm,
                                     QString& ErrMsg) {
  const QString label = QStringLiteral("Вид направления");
  return RunRef({"SELECT DIRKND_ID, DIRKND_NAME FROM DIRKIND WHERE (DIRKND_ID = :CD) AND " + ValidOn("DIRKND"),
                 TCdKind::Int16, "DIRKND_ID", {{"DIRKND_ID", &P::DirKndId}, {"DIRKND_NAME", &P::DirKndName}},
                 ReqText(label), NotFoundText(label, QStringLiteral("Вид направления (V028)"))},
                Code, Required, {{"DT", DateParam(Date)}}, Prm, ErrMsg);
}

bool TDtMdValidate::ValidateJobCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("МестоРаботы/Учреждение");
  return RunRef({"SELECT JOB_ID, JOB_NAME_JOIN FROM JOB WHERE JOB_CD_JOIN = :CD", TCdKind::Text, "JOB_ID",
                 {{"JOB_ID", &P::JobId}, {"JOB_NAME_JOIN", &P::JobNameJoin}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Место работы"))},
                Code, Required, {}, Prm, ErrMsg);
}

// The stored code is cast to text and compared as text. A code such as "abc" is therefore simply
// not found and causes no conversion error, and "07" does not match a stored 7.
bool TDtMdValidate::ValidateKndEmplCd(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm,
                                      QString& ErrMsg) {
  const QString label = QStringLiteral("Код V039");
  return RunRef({"SELECT KNDEMPL_ID, KNDEMPL_NAME FROM KINDEMPLOY WHERE (CAST(KNDEMPL_CD AS VARCHAR(11)) = :CD) AND " +
                     ValidOn("KNDEMPL"),
                 TCdKind::Text, "KNDEMPL_ID", {{"KNDEMPL_ID", &P::KndEmplId}, {"KNDEMPL_NAME", &P::KndEmplName}},
                 ReqText(label), NotFoundText(label, QStringLiteral("Вид занятости"))},
                Code, Required, {{"DT", DateParam(Date)}}, Prm, ErrMsg);
}

// Confirms the code without writing it back: only the name and DsChCdExt are filled. Date must be
// valid, as the period condition applies.
bool TDtMdValidate::ValidateDsChCd(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm,
                                   QString& ErrMsg) {
  const QString label = QStringLiteral("Характ заб");
  return RunRef({"SELECT DSCH_CD, DSCH_NAME, DSCH_CD_EXT FROM DSCHAR WHERE (DSCH_CD = :CD) AND " + ValidOn("DSCH"),
                 TCdKind::Int, "DSCH_CD", {{"DSCH_NAME", &P::DsChName}, {"DSCH_CD_EXT", &P::DsChCdExt}},
                 ReqText(label), NotFoundText(label, QStringLiteral("Характер заболевания"))},
                Code, Required, {{"DT", DateParam(Date)}}, Prm, ErrMsg);
}

bool TDtMdValidate::ValidateEPMRTpId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Код");
  return RunRef({"SELECT EPMRTP_ID, EPMRTP_NAME FROM EPMRTP WHERE EPMRTP_ID = :CD", TCdKind::Int, "EPMRTP_ID",
                 {{"EPMRTP_ID", &P::EPMRTpId}, {"EPMRTP_NAME", &P::EPMRTpName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Шаблон ЭПМЗ"))},
                Code, Required, {}, Prm, ErrMsg);
}

// Fills nothing but the id, so a name that the caller holds for the group is neither read nor
// cleared.
bool TDtMdValidate::ValidateGrpZdCdOnly(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Код группы здоровья");
  return RunRef({"SELECT GRPZD_ID FROM GRPZD WHERE GRPZD_CD = :CD", TCdKind::Text, "GRPZD_ID",
                 {{"GRPZD_ID", &P::GrpZdId}}, ReqText(label), NotFoundText(label, QStringLiteral("Группа здоровья"))},
                Code, Required, {}, Prm, ErrMsg);
}

bool TDtMdValidate::ValidatePrvlgCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Код льготы");
  return RunRef({"SELECT PRVLG_ID, PRVLG_NAME FROM PRVLG WHERE PRVLG_CD = :CD", TCdKind::Text, "PRVLG_ID",
                 {{"PRVLG_ID", &P::PrvlgId}, {"PRVLG_NAME", &P::PrvlgName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Льгота"))},
                Code, Required, {}, Prm, ErrMsg);
}

// Does not use ValidOn: only the end date is compared, so the start of a method plays no part.
// With an invalid Date, methods without an end date are still found and those with one are not.
bool TDtMdValidate::ValidatePyMethId(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm,
                                     QString& ErrMsg) {
  const QString label = QStringLiteral("Код способа оплаты");
  return RunRef({"SELECT PYMETH_ID, PYMETH_NAME FROM PAYMETHOD WHERE (PYMETH_ID = :CD) "
                 "AND ((PYMETH_DT_END IS NULL) OR (PYMETH_DT_END >= :DT))",
                 TCdKind::Int16, "PYMETH_ID", {{"PYMETH_NAME", &P::PyMethName}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Способ оплаты"))},
                Code, Required, {{"DT", DateParam(Date)}}, Prm, ErrMsg);
}

bool TDtMdValidate::ValidatePrfsCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Профессия");
  return RunRef({"SELECT PRFS_ID, PRFS_NAME FROM PROFESS WHERE PRFS_CD = :CD", TCdKind::Text, "PRFS_ID",
                 {{"PRFS_ID", &P::PrfsId}, {"PRFS_NAME", &P::PrfsName}}, ReqText(label), NotFoundText(label, label)},
                Code, Required, {}, Prm, ErrMsg);
}

// Compares as text in the same way as ValidateKndEmplCd, so leading zeros count.
bool TDtMdValidate::ValidatePrgUslCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Код программы услуг");
  return RunRef({"SELECT PRGUSL_ID, PRGUSL_NAME FROM PROGRAMUSL WHERE CAST(PRGUSL_CD AS VARCHAR(11)) = :CD",
                 TCdKind::Text, "PRGUSL_ID", {{"PRGUSL_ID", &P::PrgUslId}, {"PRGUSL_NAME", &P::PrgUslName}},
                 ReqText(label), NotFoundText(label, QStringLiteral("Программа услуг"))},
                Code, Required, {}, Prm, ErrMsg);
}

bool TDtMdValidate::ValidateTppCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Вид оплаты");
  // The slot is marked Keep below, so RunRef does not clear it and this assignment stands for an
  // empty code: the name is then an empty text, not Null. After a search that finds nothing,
  // CopyRow still sets it to Null.
  Prm.TppName = QString();
  return RunRef({"SELECT TPP_CD, TPP_NAME FROM TYPEPAY WHERE TPP_CD = :CD", TCdKind::Int16, "TPP_CD",
                 {{"TPP_NAME", &P::TppName, true}}, ReqText(label), NotFoundText(label, label)},
                Code, Required, {}, Prm, ErrMsg);
}

bool TDtMdValidate::ValidateRccwCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Гражданство");
  return RunRef({"SELECT RCCW_CD, RCCW_NAME_SH FROM RCCW WHERE RCCW_CD = :CD", TCdKind::Text, "RCCW_CD",
                 {{"RCCW_NAME_SH", &P::RccwNameSh}}, ReqText(label),
                 NotFoundText(label, QStringLiteral("Классификатор стран мира"))},
                Code, Required, {}, Prm, ErrMsg);
}

// The type is a text code, so letters are allowed and no numeric range applies.
bool TDtMdValidate::ValidateDspTpId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT DSPTP_ID, DSPTP_NAME FROM DISPTP WHERE DSPTP_ID = :CD", TCdKind::Text, "DSPTP_ID",
                 {{"DSPTP_NAME", &P::DspTpName}}, QStringLiteral("Не указан вид диспансеризации"),
                 NotFoundText(QStringLiteral("Вид дисп"), QStringLiteral("Вид диспансеризации"))},
                Code, Required, {}, Prm, ErrMsg);
}

// ---- reference books with texts of their own -------------------------------------------

bool TDtMdValidate::ValidateInsCmpCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  // The key column is INSC_CDE: an insurer without that code counts as not found. An insurer
  // without a region is accepted, with Null region fields. RgnName and RgnSocr are also written by
  // ValidateRgnCd, so whichever of the two checks runs last decides what they hold.
  return RunRef({"SELECT C.INSC_CDE, C.INSC_NAME, C.RGN_CD, R.RGN_NAME, R.RGN_SOCR FROM INSCOMP C "
                 "LEFT OUTER JOIN REGION R ON (R.RGN_CD = C.RGN_CD) WHERE C.INSC_CD = :CD",
                 TCdKind::Int, "INSC_CDE",
                 {{"INSC_CDE", &P::InsCCde}, {"INSC_NAME", &P::InsCName}, {"RGN_CD", &P::RgnCd},
                  {"RGN_NAME", &P::RgnName}, {"RGN_SOCR", &P::RgnSocr}},
                 QStringLiteral("Не введено значение поля 'Код СМО'"),
                 QStringLiteral("Значение поля КодСМО не найдено в справочнике")},
                Code, Required, {}, Prm, ErrMsg);
}

bool TDtMdValidate::ValidateSizeQttyId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT SIZE_ID, SIZE_NAME_SH FROM SIZEQTTY WHERE SIZE_ID = :CD", TCdKind::Int, "SIZE_ID",
                 {{"SIZE_NAME_SH", &P::SizeNameSh}}, QStringLiteral("Не указано значение единицы измерения"),
                 QStringLiteral("Введенные значение единицы измерения не найдено в справочнике 'Единица измерения'")},
                Code, Required, {}, Prm, ErrMsg);
}

// An empty code is always accepted because Required is fixed to false, so the empty text in the
// place of ReqMsg is never shown. A row whose SPCOCCUR_CD is Null counts as not found.
bool TDtMdValidate::ValidateSpcOccurId(const QVariant& Code, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT SPCOCCUR_CD, SPCOCCUR_NAME FROM SPCOCCURENCE WHERE SPCOCCUR_ID = :CD", TCdKind::Int,
                 "SPCOCCUR_CD", {{"SPCOCCUR_CD", &P::SpcOccurCd}, {"SPCOCCUR_NAME", &P::SpcOccurName}}, QString(),
                 QStringLiteral("Значение поля 'ОсобСлуч' не найдено в справочнике")},
                Code, false, {}, Prm, ErrMsg);
}

// With Keep, an empty code that is not Required returns true and leaves the former name in
// Rg72Name; the caller must not take that name for the result of this call.
bool TDtMdValidate::ValidateRg72Cd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT RG72_CD, RG72_NAME FROM REG72 WHERE RG72_CD = :CD", TCdKind::Text, "RG72_CD",
                 {{"RG72_NAME", &P::Rg72Name, true}}, QStringLiteral("Не указан код района"),
                 QStringLiteral("Введенный код района не найден в справочнике 'Район 72 региона'")},
                Code, Required, {}, Prm, ErrMsg);
}

// All three outputs are marked Keep, so an empty or overlong code changes none of them. An unknown
// code sets them to Null.
bool TDtMdValidate::ValidateRgnCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT RGN_CD, RGN_NAME, RGN_SOCR, RGNTP_CD FROM REGION WHERE RGN_CD = :CD", TCdKind::Text,
                 "RGN_CD",
                 {{"RGN_NAME", &P::RgnName, true}, {"RGN_SOCR", &P::RgnSocr, true}, {"RGNTP_CD", &P::RgnTpCd, true}},
                 QStringLiteral("Не указан код региона"),
                 QStringLiteral("Введенный код региона не найден в справочнике Регион")},
                Code, Required, {}, Prm, ErrMsg);
}

// DcmPrsId is marked Keep and therefore not cleared before Code is read, so Code may be
// Prm.DcmPrsId itself. After an unknown id the slot is Null. The two patterns are cleared even
// when the code is empty.
bool TDtMdValidate::ValidateDcmPrsId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT DCMPRS_ID, DCMPRS_NAME, DCMPRS_PATTERN_SER, DCMPRS_PATTERN_NMB FROM DOCUMPERS "
                 "WHERE DCMPRS_ID = :CD",
                 TCdKind::Int, "DCMPRS_ID",
                 {{"DCMPRS_ID", &P::DcmPrsId, true}, {"DCMPRS_NAME", &P::DcmPrsName},
                  {"DCMPRS_PATTERN_SER", &P::DcmPrsPatternSer}, {"DCMPRS_PATTERN_NMB", &P::DcmPrsPatternNmb}},
                 QStringLiteral("Не указан код документа удостоверяющего личность"),
                 QStringLiteral("Введенный код документа в справочнике 'Документ удостоверяющий личность'")},
                Code, Required, {}, Prm, ErrMsg);
}

bool TDtMdValidate::ValidateUchCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT UCH_CD, UCH_NAME FROM UCH WHERE UCH_CD = :CD", TCdKind::Int16, "UCH_CD",
                 {{"UCH_NAME", &P::UchName, true}}, QStringLiteral("Не указан код участка"),
                 QStringLiteral("Введенный код участка не найден в справочнике Участок")},
                Code, Required, {}, Prm, ErrMsg);
}

// Searches by VISGL_CD but requires VISGL_CD_V025: a goal without it is refused, although VisGlCd
// and VisGlName already hold that row's values. After false the slots should not be used.
bool TDtMdValidate::ValidateVisGlCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT VISGL_CD, VISGL_CD_V025, VISGL_NAME FROM VISGOAL WHERE VISGL_CD = :CD", TCdKind::Int,
                 "VISGL_CD_V025",
                 {{"VISGL_CD", &P::VisGlCd}, {"VISGL_CD_V025", &P::VisGlCdV025}, {"VISGL_NAME", &P::VisGlName}},
                 ReqText(QStringLiteral("Цель посещения")),
                 QStringLiteral("Значение цели посещения не найдено в справочнике")},
                Code, Required, {}, Prm, ErrMsg);
}

// The name serves as the key column, so a conclusion without a name is not found. An empty code
// clears ResInCd but keeps the old ResInName.
bool TDtMdValidate::ValidateResInCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT RESIN_CD, RESIN_NAME FROM RESINSP WHERE RESIN_CD = :CD", TCdKind::Int16, "RESIN_NAME",
                 {{"RESIN_CD", &P::ResInCd}, {"RESIN_NAME", &P::ResInName, true}},
                 QStringLiteral("Не указан код заключения"),
                 QStringLiteral("Введенный код заключения не найден в справочнике Заключение при обследовании")},
                Code, Required, {}, Prm, ErrMsg);
}

// The number, not the id, decides whether the row counts, and the coefficient must be in force on
// Date. CfDfTr2Val belongs to that row, so a different date can refuse an id that was accepted
// before.
bool TDtMdValidate::ValidateCfDfTr2Id(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm,
                                      QString& ErrMsg) {
  return RunRef({"SELECT CFDFTR2_NMB, CFDFTR2_VAL, CFDFTR2_NAME FROM COEFFDIFFTREAT2 WHERE (CFDFTR2_ID = :CD) AND " +
                     ValidOn("CFDFTR2"),
                 TCdKind::Int, "CFDFTR2_NMB",
                 {{"CFDFTR2_NMB", &P::CfDfTr2Nmb}, {"CFDFTR2_VAL", &P::CfDfTr2Val}, {"CFDFTR2_NAME", &P::CfDfTr2Name}},
                 QStringLiteral("Не указано значение поля '№ КСЛП'"),
                 QStringLiteral("Введенное значение '№ КСЛП' не найдено в справочнике 'Коэффициент сложности "
                                "лечения пациента (V041)'!")},
                Code, Required, {{"DT", DateParam(Date)}}, Prm, ErrMsg);
}

// The name is the only column read and also the key, so a cause with a Null name is treated as
// unknown.
bool TDtMdValidate::ValidateDspCsCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  return RunRef({"SELECT DSPCS_NAME FROM DISPCAUSE WHERE DSPCS_CD = :CD", TCdKind::Int, "DSPCS_NAME",
                 {{"DSPCS_NAME", &P::DspCsName, true}}, QStringLiteral("Не указано значение поля 'Причина снятия'"),
                 QStringLiteral("Введенный код 'Причина снятия' не найден в справочнике 'Причина снятия с "
                                "диспансерного учета'")},
                Code, Required, {}, Prm, ErrMsg);
}

// ---- departments, staff, diagnoses -----------------------------------------------------

bool TDtMdValidate::ValidatePodrCd(int LpuId, const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  // The search is bound to LpuId: a department code that exists only in another institution is not
  // found.
  const QString label = QStringLiteral("Подразделение");
  // Optional: an unknown code is no error; the slots are left Null.
  const TRef ref{"SELECT PODR_ID, PODR_NAME_JOIN, PODR_CRD_PREF, PODR_AGE_BEG, PODR_AGE_END FROM PODR "
                 "WHERE (LPU_ID = :LPU) AND (PODR_CD_JOIN = :CD)",
                 TCdKind::Text, "PODR_ID",
                 {{"PODR_ID", &P::PodrId}, {"PODR_NAME_JOIN", &P::PodrNameJoin}, {"PODR_CRD_PREF", &P::PodrCrdPref},
                  {"PODR_AGE_BEG", &P::PodrAgeBeg}, {"PODR_AGE_END", &P::PodrAgeEnd}},
                 ReqText(label), NotFoundText(label, label)};
  // RunRef writes to a local text so that ErrMsg stays untouched when the not-found case is
  // forgiven below.
  QString msg;
  if (RunRef(ref, Code, Required, {{"LPU", LpuId}}, Prm, msg)) return true;
  // Only the not-found case is forgiven. A database error has a different text and still makes an
  // optional code fail. The decision rests on comparing messages, so the not-found text must come
  // unchanged from ref.
  if (!Required && VarIsNull(Prm.PodrId) && msg == ref.NotFoundMsg) return true;
  ErrMsg = msg;
  return false;
}

// Follows the steps of RunRef but cannot use it, because one doctor may give several rows, one for
// each pair of speciality and department. MdEdctnTpId narrows the search to one type of education;
// -1 means no restriction.
bool TDtMdValidate::ValidateDoctCd(const QVariant& Code, bool Required, qint16 MdEdctnTpId, TPrmVar& Prm,
                                   QString& ErrMsg) {
  const QString label = QStringLiteral("Код врача/Код ср перс");
  try {
    // Clears the seven outputs before the first exit, so an empty code leaves no data of the
    // previous doctor. As in RunRef, Code must not refer to one of these slots.
    for (QVariant* slot : {&Prm.DoctId, &Prm.DoctSurname, &Prm.DoctName, &Prm.DoctPatronymic, &Prm.PodrCdJoin,
                           &Prm.MdSpcCdV021, &Prm.MdSpcName})
      *slot = VarNull();
    if (VarIsClear(Code)) {
      if (Required) throw Exception(ReqText(label));
      return true;
    }
    if (VarToStr(Code).size() > cTextCdMax) throw Exception(NotFoundText(label, QStringLiteral("Врач")));
    // The outer joins keep a doctor who has no speciality or department. The test on
    // DOCTPODR_DT_END keeps open links and missing ones, but a doctor whose links have all ended
    // yields no row and is reported as not found.
    QString sql = QStringLiteral(
        "SELECT DISTINCT D.DOCT_ID, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, P.PODR_CD_JOIN, "
        "M.MDSPC_CD_V021, M.MDSPC_NAME FROM DOCT D "
        "LEFT OUTER JOIN DOCTSPEC S ON (S.DOCT_ID = D.DOCT_ID) "
        "LEFT OUTER JOIN MEDSPEC M ON (M.MDSPC_ID = S.MDSPC_ID) "
        "LEFT OUTER JOIN DOCTPODR L ON (L.DOCTSPC_ID = S.DOCTSPC_ID) "
        "LEFT OUTER JOIN PODR P ON (P.PODR_ID = L.PODR_ID) "
        "WHERE (D.DOCT_CD = :CD) AND (L.DOCTPODR_DT_END IS NULL)");
    sql = TextCdSql(sql);
    TParams params{{"CD", VarToStr(Code)}};
    // With this condition a doctor without a speciality drops out too, since the joined
    // MDEDCTNTP_ID is then Null.
    if (MdEdctnTpId != -1) {
      sql += QStringLiteral(" AND (M.MDEDCTNTP_ID = :EDTP)");
      params.emplace_back(QStringLiteral("EDTP"), int(MdEdctnTpId));
    }
    // Sorts by department code and then speciality code, which fixes which row the Last below
    // lands on. The numbers are positions in the SELECT, so inserting a column before them changes
    // the order.
    sql += QStringLiteral(" ORDER BY 5, 6");
    OpenQry(sql, params);
    const int rows = FIBQry->RecordCount();
    if (rows > 0) {
      // With several rows the last department in the sort order is taken: for departments 01 and
      // 02, PodrCdJoin becomes 02. The doctor's own columns come from the same row.
      FIBQry->Last();
      CopyRow(FIBQry, {{"DOCT_ID", &P::DoctId}, {"DOCT_SURNAME", &P::DoctSurname}, {"DOCT_NAME", &P::DoctName},
                       {"DOCT_PATRONYMIC", &P::DoctPatronymic}, {"PODR_CD_JOIN", &P::PodrCdJoin}}, Prm);
      // The speciality is given only when the result is a single row. A doctor with one speciality
      // in two departments gives two rows, so both speciality slots stay Null.
      if (rows == 1) CopyRow(FIBQry, {{"MDSPC_CD_V021", &P::MdSpcCdV021}, {"MDSPC_NAME", &P::MdSpcName}}, Prm);
    }
    FIBQry->Close();
    // Also covers an empty result, because DoctId was cleared at the start and no copy took place.
    if (VarIsClear(Prm.DoctId)) throw Exception(NotFoundText(label, QStringLiteral("Врач")));
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Searches by the id of the doctor's speciality entry (DOCTSPC_ID), not by the doctor's code, and
// returns that code. The department is neither read nor cleared here.
bool TDtMdValidate::ValidateDoctSpcId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Мед перс");
  try {
    for (QVariant* slot : {&Prm.DoctCd, &Prm.DoctSurname, &Prm.DoctName, &Prm.DoctPatronymic, &Prm.MdSpcCdV021,
                           &Prm.MdSpcName})
      *slot = VarNull();
    if (VarIsClear(Code)) {
      if (Required) throw Exception(ReqText(label));
      return true;
    }
    // Both joins are inner, so an entry without a speciality gives no row, unlike in
    // ValidateDoctCd.
    OpenQry(QStringLiteral("SELECT D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, M.MDSPC_CD_V021, "
                           "M.MDSPC_NAME FROM DOCT D INNER JOIN DOCTSPEC S ON (S.DOCT_ID = D.DOCT_ID) "
                           "INNER JOIN MEDSPEC M ON (M.MDSPC_ID = S.MDSPC_ID) WHERE S.DOCTSPC_ID = :CD"),
            {{"CD", ValidateCodeValue(Code, TCdKind::Int)}});
    const int rows = FIBQry->RecordCount();
    if (rows > 0) {
      FIBQry->Last();
      CopyRow(FIBQry, {{"DOCT_CD", &P::DoctCd}, {"DOCT_SURNAME", &P::DoctSurname}, {"DOCT_NAME", &P::DoctName},
                       {"DOCT_PATRONYMIC", &P::DoctPatronymic}}, Prm);
      // Same rule as in ValidateDoctCd: the speciality is filled only if the row is unique.
      if (rows == 1) CopyRow(FIBQry, {{"MDSPC_CD_V021", &P::MdSpcCdV021}, {"MDSPC_NAME", &P::MdSpcName}}, Prm);
    }
    FIBQry->Close();
    // The test is on DoctCd, so a doctor without a code is refused just like an unknown id.
    if (VarIsClear(Prm.DoctCd)) throw Exception(NotFoundText(label, QStringLiteral("Медицинский персонал")));
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Works in two stages: RunRef finds the enabled diagnosis, then a required code is checked for
// sub-rubrics. The second stage may open a dialog, so the call can wait for the user.
bool TDtMdValidate::ValidateDgnsCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg) {
  const QString label = QStringLiteral("Диагноз");
  const TRef ref{"SELECT DS_ID, DS_CD_JOIN, DS_NAME_JOIN, DS_DSP_UCH FROM DIAGNS "
                 "WHERE (DSUN_CD = :CD) AND (DS_ENABLED = 1)",
                 TCdKind::Text, "DS_ID",
                 {{"DS_ID", &P::DsId}, {"DS_CD_JOIN", &P::DsCdJoin}, {"DS_NAME_JOIN", &P::DsNameJoin},
                  {"DS_DSP_UCH", &P::DsDspUch}},
                 QStringLiteral("Не указан код диагноза"), NotFoundText(label, label)};
  const bool found = RunRef(ref, Code, Required, {}, Prm, ErrMsg);
  // Replaces the stored number with a bool: 1 gives true; 0, Null and other values give false. It
  // runs before the exits below, so the slot holds a bool even after a failed or skipped search.
  Prm.DsDspUch = VarToIntDef(Prm.DsDspUch, 0) == 1;
  // An optional code is never questioned about sub-rubrics; the answer of the first stage is
  // final.
  if (!found || !Required || VarIsClear(Code)) return found;
  try {
    // DsId is the id found by the first stage. COUNT(*) returns a row even when there are no
    // children, so the field can be read without an IsEmpty test.
    OpenQry(QStringLiteral("SELECT COUNT(*) FROM GET_DIAGNS_CHILD(:DS_ID)"), {{"DS_ID", Prm.DsId}});
    const bool hasChildren = FIBQry->Field(0)->AsInteger() > 0;
    FIBQry->Close();
    if (!hasChildren) return true;
    // A rubric with sub-rubrics is accepted only when the user insists.
    const QString text = QStringLiteral("Не указана подрубрика для диагноза: %1!").arg(VarToStr(Prm.DsCdJoin));
    // On confirmation the result is true and ErrMsg stays as it was. On cancel the question's
    // first part becomes the error text, while the diagnosis slots remain filled.
    if (AskOkCancel(text + QStringLiteral("\rВсе равно записать?"))) return true;
    ErrMsg = text;
    return false;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// ---- dates and periods ---------------------------------------------------------------------

// The database's own rule (OSSID_PRD_STATE, which the triggers of the dated
// records hold every writer to), asked before a save so that the editor
// names the refusal itself.
bool TDtMdValidate::CheckOssidPrdDate(const QDate& Date, QString& ErrMsg) {
  // Uses the same catch pattern as RunRef, so a database error also returns false and blocks the
  // save just as a closed period does.
  try {
    OpenQry(QStringLiteral("SELECT STATE FROM OSSID_PRD_STATE(:DT)"), {{"DT", DateParam(Date)}});
    // No row or a Null state counts as 0. Only states 1 and 2 refuse the date; every other value
    // lets it pass.
    const int state = FIBQry->IsEmpty() ? 0 : int(VarToIntDef(FIBQry->Field(0)->Value(), 0));
    FIBQry->Close();
    if (state == 1) throw Exception(QStringLiteral("Запись попадает в диапазон дат закрытого отчетного периода"));
    if (state == 2)
      throw Exception(QStringLiteral("Запись попадает в диапазон дат отчетного периода с запретом на изменение"));
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Returns false both for a value that is not a date and for one too many years away; only Msg
// tells them apart. An empty date passes. Msg is cleared first, so it always belongs to this call.
bool TDtMdValidate::CheckDateNear(const QVariant& Date, QString& Msg) {
  Msg.clear();
  if (VarIsClear(Date)) return true;
  const auto date = VarToDate(Date);
  if (!date || !date->isValid()) {
    Msg = NotDateMsg(VarToStr(Date));
    return false;
  }
  // Compares calendar years only, not days. If today is in 2024, any day of 2004 gives -20 and any
  // day of 2044 gives 20, and both are reported, while 2005 to 2043 pass.
  const int d = date->year() - Today().year();
  if (d <= -20) Msg = QStringLiteral("Вводимая дата меньше текущей более чем на 20 лет");
  else if (d >= 20) Msg = QStringLiteral("Вводимая дата больше текущей более чем на 20 лет");
  return Msg.isEmpty();
}

// Expects the year and month run together: "202403" is split into "2024" and "03", and characters
// after the sixth are ignored. ErrMsg is set only when the result is false. DtWork serves only for
// the notice about the year.
bool TDtMdValidate::ValidateYearMonth(const QString& YearMonth, QString& ErrMsg, const QDate& DtWork) {
  const QString yearText = YearMonth.left(4);
  const auto year = StrToInt(yearText);
  if (!year) {
    ErrMsg = NotIntMsg(yearText);
    return false;
  }
  const QString monthText = YearMonth.mid(4, 2);
  // Tested before the conversion, since "3" is a valid number and would otherwise pass: "20243" is
  // refused here with the hint about the leading zero.
  if (monthText.size() < 2) {
    ErrMsg = QStringLiteral("Значение месяца должно быть двузначным числом с ведущим нулем, например: 01, 12!");
    return false;
  }
  const auto month = StrToInt(monthText);
  if (!month) {
    ErrMsg = NotIntMsg(monthText);
    return false;
  }
  // Only a notice, not a refusal: with a working date in 2024, the year 2026 shows the message and
  // the check goes on, while 2025 shows nothing.
  if (qAbs(*year - DtWork.year()) > 1)
    ShowInfoMsg(QStringLiteral("Введенное значение года в поле 'Год.мес' отличается от рабочей даты более чем на 1 год!"));
  // Catches what the length test lets through, such as "00" or "13".
  if (*month < 1 || *month > 12) {
    ErrMsg = QStringLiteral("Значение месяца должно быть в диапазоне 01..12!");
    return false;
  }
  return true;
}

// ---- description readers -----------------------------------------------------------------------

void TDtMdValidate::ReadDescr(const QString& sql, const TParams& params, QVariant& Descr) {
  // Set first, so Descr is Null when there is no row or the query fails. The caller cannot tell
  // these two cases apart from the value alone.
  Descr = VarNull();
  try {
    OpenQry(sql, params);
    if (!FIBQry->IsEmpty()) Descr = FIBQry->Field(0)->Value();
    FIBQry->Close();
  } catch (const std::exception& e) {
    // The error may have come after the query was opened, so it is closed here before the
    // exception is handed on for handling.
    FIBQry->Close();
    AppHandleException(this, e);
  }
}

// The text is put together by a database procedure from the id of the speciality entry, whereas
// GetMedPersSetDescr reads a stored column.
void TDtMdValidate::GetDoctSpcDescrById(int DoctSpcId, QVariant& Descr) {
  ReadDescr(QStringLiteral("SELECT DOCTSPC_DESCR FROM GET_DOCTSPC_DESCR(:ID)"), {{"ID", DoctSpcId}}, Descr);
}

// An unknown set leaves Descr Null and reports no error.
void TDtMdValidate::GetMedPersSetDescr(int MdPrsSetId, QVariant& Descr) {
  ReadDescr(QStringLiteral("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = :ID"), {{"ID", MdPrsSetId}},
            Descr);
}

// Finds the profile through the main member of the set and that member's speciality. A set without
// a main member gives Null. FIRST 1 limits the result to one row, with no order defined should
// several members be marked as main.
void TDtMdValidate::GetMedPersSetPrfMd(int MdPrsSetId, QVariant& PrfMdId) {
  ReadDescr(QStringLiteral("SELECT FIRST 1 M.PRFMD_ID FROM MEDPERSSETITM I "
                           "INNER JOIN DOCTSPEC S ON (S.DOCTSPC_ID = I.DOCTSPC_ID) "
                           "INNER JOIN MEDSPEC M ON (M.MDSPC_ID = S.MDSPC_ID) "
                           "WHERE (I.MDPRSSET_ID = :ID) AND (I.DOCTSPC_MAIN = 1)"),
            {{"ID", MdPrsSetId}}, PrfMdId);
}

// Accepts a value that may be empty or text and passes a proper integer to the overload above. An
// empty id gives Null without a query. Since PrfMdId is cleared before MdPrsSetId is read, the two
// must not be the same variable.
void TDtMdValidate::GetMedPersSetPrfMd(const QVariant& MdPrsSetId, QVariant& PrfMdId) {
  PrfMdId = VarNull();
  if (VarIsClear(MdPrsSetId)) return;
  const auto id = VarToInt(MdPrsSetId);
  if (!id) {
    // A value that is not an integer is reported here and leaves PrfMdId Null; nothing is thrown
    // to the caller.
    AppHandleException(this, EConvertError(NotIntMsg(VarToStr(MdPrsSetId))));
    return;
  }
  GetMedPersSetPrfMd(int(*id), PrfMdId);
}
