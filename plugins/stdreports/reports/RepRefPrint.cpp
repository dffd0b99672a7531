/*
 * Runs one SQL statement for a print and copies its rows into the client dataset clDSSel, which
 * the report then reads. The frame class owns the whole run, and the concrete classes supply the
 * title, the statement through BuildSql and its values through Bind. The frame reads through
 * IBqryRead1, while a title that needs the database uses IBqryRead2. A failed run is handed to
 * BuildFailed and gives a null dataset.
 */
#include "RepRefPrint.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "VarUtils.h"

// Bind comes after SetSQL, because the parameters it looks up by name belong to the statement just
// set, and before Open, which needs their values.
TDataSet* TRepRefQueryPrint::BuildDataSet() {
  TIBQuery& q = *DtMdQry->IBqryRead1();
  try {
    StartIndic(1);
    SqlText = BuildSql();
    q.Close();
    q.SetSQL(SqlText);
    Bind(q);
    q.Open();
    // Works on the fields of the open result, so it stands between Open and the copy.
    ClearFieldsRequired(&q);
    clDSSel->Close();
    // clDSSel is reused, so the old columns and indexes are dropped before the load; an index left
    // over could name a column that the new statement lacks.
    clDSSel->FieldDefs.Clear();
    clDSSel->IndexDefs.Clear();
    clDSSel->SetIndexFieldNames(QString());
    clDSSel->LoadFromDataSet(&q);
    clDSSel->SetLogChanges(false);
    q.Close();
    return SelReady();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

// The default for a statement without parameters, such as the user list.
void TRepRefQueryPrint::Bind(TIBQuery&) const {}

// ------------------------------------------------------------ users

void TRepUserLst::GetRepTitle(QString& title) { title = QStringLiteral("Список пользователей"); }

// A user holding two roles gives two rows, and one without a role gives a single row with
// ROLE_NAME null. Privilege 'M' marks role membership in the Firebird system table, whose names
// are blank-padded and therefore trimmed before the comparison.
QString TRepUserLst::BuildSql() const {
  return QStringLiteral(
      "SELECT DISTINCT UsGr.USER_NAME, UsGr.USER_DESCR, UsGr.LPU_REPRES_FTR, UsGr.USGR_DT_BEG, UsGr.USGR_DT_END, "
      "TRIM(U.RDB$RELATION_NAME) AS ROLE_NAME FROM USGRANT UsGr LEFT OUTER JOIN RDB$USER_PRIVILEGES U ON "
      "(TRIM(U.RDB$USER) = UsGr.USER_NAME) AND (U.RDB$PRIVILEGE = 'M') ORDER BY UsGr.USER_NAME");
}

// ------------------------------------------- examination template

TRepRefTmplMedExm::TRepRefTmplMedExm(const QString& repFileName, TDtMdObj* dtMdObj, int mdExmTpId)
    : TRepRefQueryPrint(repFileName, dtMdObj), MdExmTpId(mdExmTpId) {}

// The title stays empty when the query fails, the template is not found or its name is empty.
// Template 7 named "A" ends its title with "7, A".
void TRepRefTmplMedExm::GetRepTitle(QString& title) {
  title.clear();
  QString err;
  TIBQuery* q = QryOpenSql(DtMdQry->IBqryRead2(), QStringLiteral("SELECT MDEXMTP_NAME FROM MEDEXMTP WHERE MDEXMTP_ID = :ID"),
                           {{QStringLiteral("ID"), MdExmTpId}}, err);
  if (!q) return;
  const QString name = q->Eof() ? QString() : q->Field(0)->AsString();
  q->Close();
  if (!name.isEmpty()) title = QStringLiteral("Шаблон медицинского обследования: %1, %2").arg(MdExmTpId).arg(name);
}

// The joins multiply: an item whose service has two operations and which has three age rows gives
// up to six rows, DISTINCT merging equal ones. An item without operations or age rows still
// appears once, with nulls there.
QString TRepRefTmplMedExm::BuildSql() const {
  return QStringLiteral(
      "SELECT DISTINCT T.TMPLMDEXM_ID, T.TMPLMDEXM_IN_OSSID, U.DSUN_CD_ABER, U.USL_VALID_MONTH, U.USL_CD_JOIN, "
      "U.USL_CD_EXT, Op.OPER_CD AS USL_CD_NOM, U.USL_NAME_JOIN, TAge.TMPLMDEXMAGE_SEX, TAge.TMPLMDEXMAGE_AGE_STEP, "
      "TAge.TMPLMDEXMAGE_AGE_BEG, TAge.TMPLMDEXMAGE_AGE_END, TAge.TMPLMDEXMAGE_AGE_SET FROM TMPLMEDEXM T LEFT OUTER "
      "JOIN USL U ON (U.USL_CD = T.USL_ID) LEFT OUTER JOIN USLOPERATION UOp ON (UOp.USL_ID = U.USL_CD) LEFT OUTER JOIN "
      "TMPLMEDEXMAGE TAge ON (TAge.TMPLMDEXM_ID = T.TMPLMDEXM_ID) LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = "
      "UOp.OPER_ID) WHERE (T.MDEXMTP_ID = :MDEXMTP_ID)  ORDER BY U.USL_CD_JOIN");
}

void TRepRefTmplMedExm::Bind(TIBQuery& q) const { q.ParamByName(QStringLiteral("MDEXMTP_ID")).SetAsInteger(MdExmTpId); }

// ------------------------------------------------ work environment

TRepRefWorkEnv::TRepRefWorkEnv(const QString& repFileName, TDtMdObj* dtMdObj, int envKnd, const QDate& dt)
    : TRepRefQueryPrint(repFileName, dtMdObj), EnvKnd(envKnd), Dt(dt) {}

// Any kind other than 0 or 1 gives an empty title.
void TRepRefWorkEnv::GetRepTitle(QString& title) {
  title = EnvKnd == 0   ? QStringLiteral("Справочник 'Условия труда' (фактор вредности)")
          : EnvKnd == 1 ? QStringLiteral("Справочник 'Условия труда' (вид работ)")
                        : QString();
}

// An entry counts on both its first and last day, and without an end date from its first day on.
// USL_CD_NOM is derived from the linked service, whereas OPER_CD is the operation linked to the
// entry directly. The join ON (1 = 1) keeps an entry even if the description procedure returns no
// row.
QString TRepRefWorkEnv::BuildSql() const {
  // The nomenclature code: the operation of a service with exactly one.
  return QStringLiteral(
      "SELECT WrkEnv.WRKENV_CD, WrkEnv.WRKENV_CD_KEY, WrkEnv.WRKENV_ID, WrkEnv.WRKENV_LEV, WrkEnv.WRKENV_FREQ, "
      "WrkEnv.WRKENV_DT_BEG, WrkEnv.WRKENV_DT_END, WrkEnvDescr.WRKENV_NAME_JOIN, U.USL_CD_JOIN, CAST(CASE WHEN "
      "SINGULAR (SELECT UOper2.OPER_ID FROM USLOPERATION UOper2 WHERE (UOper2.USL_ID = U.USL_CD)) THEN (SELECT "
      "Op2.OPER_CD FROM USLOPERATION UOper3 INNER JOIN OPERATION Op2 ON (Op2.OPER_ID = UOper3.OPER_ID) WHERE "
      "(UOper3.USL_ID = U.USL_CD)) ELSE NULL END AS VARCHAR(19)) AS USL_CD_NOM, U.USL_NAME_JOIN, WrkEnvU.WRKENVU_SEX, "
      "WrkEnvU.WRKENVU_AGE_GE_40, WrkEnvU.WRKENVU_FREQ, Op.OPER_CD, Op.OPER_NAME FROM WORKENV WrkEnv LEFT OUTER JOIN "
      "GET_WORKENV_DESCR(WrkEnv.WRKENV_ID, '/') WrkEnvDescr ON (1 = 1) LEFT OUTER JOIN WORKENVUSL WrkEnvU ON "
      "(WrkEnvU.WRKENV_ID = WrkEnv.WRKENV_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = WrkEnvU.USL_ID) LEFT OUTER JOIN "
      "OPERATION Op ON (Op.OPER_ID = WrkEnvU.OPER_ID) WHERE (WrkEnv.ENVKND_ID = :ENVKND_ID) AND ((:DT BETWEEN "
      "WrkEnv.WRKENV_DT_BEG AND WrkEnv.WRKENV_DT_END) OR ((WrkEnv.WRKENV_DT_BEG <= :DT) AND (WrkEnv.WRKENV_DT_END IS "
      "NULL))) ORDER BY WrkEnv.WRKENV_CD_KEY, Op.OPER_CD, U.USL_CD_JOIN");
}

void TRepRefWorkEnv::Bind(TIBQuery& q) const {
  q.ParamByName(QStringLiteral("ENVKND_ID")).SetAsInteger(EnvKnd);
  // DT stands twice in the date condition under one name; a rename must cover both places and this
  // call.
  q.ParamByName(QStringLiteral("DT")).SetAsDate(Dt);
}
