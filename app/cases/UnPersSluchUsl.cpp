/*
 * Reads one service of a case through a joined statement, fills it from XML, and supplies the SQL
 * that finds or inserts its row. DoLoad spreads the result over three owned objects: the service
 * gets just its id, the template its group and required flag, and the operation a code that is
 * then looked up by date. That lookup decides whether a load succeeds. LoadSql hands the same
 * statement to callers that add columns, joins or another condition.
 */
#include "UnPersSluchUsl.h"

#include "CasesXml.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnOperation.h"
#include "UnTmplMedExm.h"
#include "UnUsl.h"
#include "VarUtils.h"

namespace {
// The service's operation only when it has exactly one; group and required
// flag only when the case has exactly one kind. Read from the service row by
// its key (a case-first outer join would read every case for each service).
const char* const cLoadSql =
    "SELECT PrsSl.PRSSL_DT_CREATE%1, PrsSlU.USL_ID, PrsSlU.PRSSLU_USL_EXEC, PrsSlU.PRSSLU_USL_PAY, PrsSlU.PRSSLU_USL_SRCE, "
    "PrsSlU.PRSSLU_PRICE, CAST(CASE WHEN SINGULAR (SELECT UOper2.OPER_ID FROM USLOPERATION UOper2 WHERE "
    "(UOper2.USL_ID = PrsSlU.USL_ID)) THEN Op.OPER_CD ELSE NULL END AS VARCHAR(20)) AS OPER_CD, CAST(CASE WHEN "
    "SINGULAR (SELECT TmplMdExm.TMPLMDEXM_GRP_NMB FROM PERSSLUCHMDEXMTP PrsSlMdExmTp WHERE (PrsSlMdExmTp.PRSSL_ID = "
    "PrsSlU.PRSSL_ID)) THEN TmplMdExm.TMPLMDEXM_GRP_NMB ELSE -1 END AS SMALLINT) AS TMPLMDEXM_GRP_NMB, CAST(CASE WHEN "
    "SINGULAR (SELECT TmplMdExm.TMPLMDEXM_REQ FROM PERSSLUCHMDEXMTP PrsSlMdExmTp2 WHERE (PrsSlMdExmTp2.PRSSL_ID = "
    "PrsSlU.PRSSL_ID)) THEN TmplMdExm.TMPLMDEXM_REQ ELSE 0 END AS SMALLINT) AS TMPLMDEXM_REQ FROM PERSSLUCHUSL PrsSlU "
    "INNER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = PrsSlU.PRSSL_ID) LEFT OUTER JOIN USLOPERATION UOper ON "
    "(UOper.USL_ID = PrsSlU.USL_ID) LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = UOper.OPER_ID) LEFT OUTER JOIN "
    "PERSSLUCHMDEXMTP PrsSlMdExmTp ON (PrsSlMdExmTp.PRSSL_ID = PrsSlU.PRSSL_ID) LEFT OUTER JOIN TMPLMEDEXM TmplMdExm ON "
    "(TmplMdExm.MDEXMTP_ID = PrsSlMdExmTp.MDEXMTP_ID) AND (TmplMdExm.USL_ID = PrsSlU.USL_ID)%2 WHERE %3";
}  // namespace

QString TPrsSlUsl::LoadSql(const QString& columns, const QString& joins, const QString& where) {
  // The three-argument arg fills the places in one pass, so a "%1" inside the joins or the
  // condition is not filled again. The first place directly follows PRSSL_DT_CREATE, which is why
  // added columns begin with a comma and an empty text still leaves a valid statement.
  return QString::fromUtf8(cLoadSql).arg(columns, joins, where);
}

TPrsSlUsl::TPrsSlUsl(TDtMdObj* dtMdObj) : TPrsSlUslItem(dtMdObj) {
  // Runs while the three pointers are still null, which is why Clear tests FUsl and FTmplMdExm
  // before using them.
  TPrsSlUsl::Clear();
  FUsl = new TUsl(dtMdObj);
  FOper = new TOper(dtMdObj);
  FTmplMdExm = new TTmplMdExm(dtMdObj);
}

TPrsSlUsl::~TPrsSlUsl() {
  delete FTmplMdExm;
  delete FOper;
  delete FUsl;
}

int TPrsSlUsl::UslKey() const { return FUsl->Id(); }
void TPrsSlUsl::SetUslKey(int value) { FUsl->SetId(value); }

int TPrsSlUsl::GetNewId() { return GenNewId(QStringLiteral("GEN_PRSSLU_ID")); }

void TPrsSlUsl::Clear() {
  TObjModel::Clear();
  FUslExec = false;
  FUslPay = false;
  FUslSrce = -1;
  FPrice = 0;
  if (FUsl) FUsl->Clear();
  if (FTmplMdExm) FTmplMdExm->Clear();
}

void TPrsSlUsl::GetFindSql(QString& sql) {
  // The pair of case and service identifies the row; price, source and flags play no part.
  sql = QStringLiteral("SELECT PRSSLU_ID FROM PERSSLUCHUSL WHERE (PRSSL_ID = %1) AND (USL_ID = %2)").arg(FOwnerId).arg(FUsl->Id());
}

void TPrsSlUsl::GetInsertSql(QString& sql) {
  // The price is written with a dot and two decimals whatever the locale, so 1234.5 becomes
  // 1234.50.
  sql = QStringLiteral("INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_USL_SRCE, "
                       "PRSSLU_PRICE) VALUES (%1, %2, %3, %4, %5, %6, %7)")
            .arg(FId)
            .arg(FOwnerId)
            .arg(FUsl->Id())
            .arg(FUslExec ? 1 : 0)
            .arg(FUslPay ? 1 : 0)
            .arg(FUslSrce)
            .arg(QString::number(FPrice, 'f', 2));
}

bool TPrsSlUsl::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(LoadSql(QString(), QString(), QStringLiteral("(PrsSlU.PRSSLU_ID = %1)").arg(FId)));
  if (!q) return false;
  // Clear does not touch the operation, so the one from an earlier load is dropped here.
  FOper->Clear();
  QDate onDate = Today();
  // The outer joins can give several rows. The first is enough for the operation code: with two
  // operations linked, the code is NULL in both rows.
  if (!q->IsEmpty()) {
    if (!q->FieldByName("PRSSL_DT_CREATE")->IsNull()) onDate = q->FieldByName("PRSSL_DT_CREATE")->AsDate();
    FUsl->SetId(q->FieldByName("USL_ID")->AsInteger());
    FUslExec = q->FieldByName("PRSSLU_USL_EXEC")->AsInteger() == 1;
    FUslPay = q->FieldByName("PRSSLU_USL_PAY")->AsInteger() == 1;
    FUslSrce = q->FieldByName("PRSSLU_USL_SRCE")->IsNull() ? -1 : static_cast<qint16>(q->FieldByName("PRSSLU_USL_SRCE")->AsInteger());
    FPrice = q->FieldByName("PRSSLU_PRICE")->AsFloat();
    FOper->SetOperCd(q->FieldByName("OPER_CD")->AsString());
    FTmplMdExm->SetGrpNmb(static_cast<qint16>(q->FieldByName("TMPLMDEXM_GRP_NMB")->AsInteger()));
    FTmplMdExm->SetReq(q->FieldByName("TMPLMDEXM_REQ")->AsInteger() == 1);
  }
  q->Close();
  if (FOper->FindByCdOnDate(onDate)) return true;
  FLastError = FOper->LastError();
  return false;
}

bool TPrsSlUsl::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  try {
    // Elements may come in any order and unknown ones are skipped. An absent element leaves its
    // field as it was, so a reused object needs Clear first.
    XmlForEachChild(node, [&](const QString& name, const QString& text) {
      if (name == QLatin1String("USL_ID")) FUsl->SetId(XmlElemInt(name, text));
      else if (name == QLatin1String("PRSSLU_USL_EXEC")) FUslExec = XmlElemFlag(name, text);
      else if (name == QLatin1String("PRSSLU_USL_PAY")) FUslPay = XmlElemFlag(name, text);
      else if (name == QLatin1String("PRSSLU_USL_SRCE")) FUslSrce = static_cast<qint16>(XmlElemInt(name, text));
      else if (name == QLatin1String("PRSSLU_PRICE")) {
        // A price that is not a number ends the load with false; fields read before it keep their
        // new values.
        const auto v = StrToFloat(text.trimmed());
        if (!v) throw EConvertError(QStringLiteral("Элемент <%1>: '%2' не является числом").arg(name, text));
        FPrice = *v;
      }
    });
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}
