// The catalogue of reference lookups of TDtMdLookup: one statement each,
// with its caption, key column and column display settings.
#include "DMLookup.h"

#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "IBQuery.h"
#include "VarUtils.h"

namespace {

using TCol = TDtMdLookup::TCol;

// Text form of a date for the statements below, which put it between single quotes and leave it to
// the server to compare it with date columns.
QString D(const QDate& dt) { return DateToStr(dt); }

// "valid on Dt" of a table's begin and end columns.
QString ValidOn(const QString& beg, const QString& end, const QDate& dt) {
  // Both ends are inclusive: with a begin of 1 March and an end of 31 March, 31 March still
  // matches and 1 April does not. An open end is covered by the second branch, because BETWEEN
  // with a Null bound is never true. A row with a Null begin matches neither branch and is left
  // out. The outer parentheses let callers append " AND ..." without the OR splitting their
  // condition. The three-argument arg() fills the places in one pass, so inserted text is not
  // scanned for markers again.
  return QStringLiteral("(('%1' BETWEEN %2 AND %3) OR ((%2 <= '%1') AND (%3 IS NULL)))").arg(D(dt), beg, end);
}
// "not ended before Dt".
QString NotEndedBefore(const QString& end, const QDate& dt) {
  // Looks at the end column alone, so a row that begins after the date is accepted too. The end
  // day itself still counts as not ended. The outer parentheses again keep the OR together when
  // other conditions follow.
  return QStringLiteral("((%1 IS NULL) OR (%1 >= '%2'))").arg(end, D(dt));
}

// Fills the two output parameters of a lookup. The key is the zero-based position in the SELECT
// list, so it has to change whenever columns are inserted before the key column. The lookups call
// this before running their statement, so the caller gets key and caption even when the result is
// nullptr and must test the pointer itself.
void Set(Word& keyIdx, QString& caption, Word key, const QString& text) {
  keyIdx = key;
  caption = text;
}

// Shared settings for plain two-column books: labels alone, with the field widths left as they
// are. OpenLookup applies settings by position, so a statement using this list must select the
// code first and the name second.
const std::vector<TCol> kCodeName{{"Код"}, {"Наименование"}};

}  // namespace

// ---- whole reference books ----

TIBQuery* TDtMdLookup::GetPrfBedLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Профиль койки");
  // The rows live in the module's single read query, so the next lookup opened on the same module
  // replaces them. A caller has to take what it needs from the result before asking for another
  // book.
  return OpenLookup("SELECT PRFBD_ID, PRFBD_NAME FROM PRFBED ORDER BY PRFBD_ID",
                    {{"Код", 5, true}, {"Наименование", 100}});
}

TIBQuery* TDtMdLookup::GetPrfMedMLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Профиль медпомощи (M003)");
  // DISTINCT folds repeated pairs of code and name into one row. A code stored with two different
  // names would still appear twice.
  return OpenLookup("SELECT DISTINCT PRFMDM_ID, PRFMDM_NAME FROM PRFMEDM ORDER BY PRFMDM_ID",
                    {{"Код", 5, true}, {"Наименование"}});
}

TIBQuery* TDtMdLookup::GetProfessLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Профессия");
  return OpenLookup("SELECT PRFS_CD, PRFS_NAME FROM PROFESS ORDER BY PRFS_CD", {{"Код", 8}, {"Наименование", 64}});
}

// Returns the key position but no caption, so the dialog's title is up to the caller.
TIBQuery* TDtMdLookup::GetPrgUslLookupQry(Word& k) {
  k = 0;
  return OpenLookup("SELECT PRGUSL_CD, PRGUSL_NAME FROM PROGRAMUSL ORDER BY PRGUSL_CD", kCodeName);
}

// Hands back neither key position nor caption; the caller has to know that the code is column 0.
TIBQuery* TDtMdLookup::GetPrvlgLookupQry() {
  return OpenLookup("SELECT PRVLG_CD, PRVLG_NAME FROM PRVLG ORDER BY PRVLG_CD", {{"Код", 7, true}, {"Наименование"}});
}

TIBQuery* TDtMdLookup::GetRccwLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Классификатор стран мира");
  return OpenLookup("SELECT RCCW_CD, RCCW_NAME_SH FROM RCCW ORDER BY RCCW_CD",
                    {{"Код", 7, true}, {"Наименование краткое"}});
}

TIBQuery* TDtMdLookup::GetOssidTpCritLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Критерий вида реестра");
  // Lists just the criteria flagged as checked; a criterion with any other flag value, Null
  // included, does not appear.
  return OpenLookup("SELECT OSSIDTPCRT_ID, OSSIDTPCRT_NAME FROM OSSIDTPCRIT WHERE (OSSIDTPCRT_CHECKED = 1) "
                    "ORDER BY OSSIDTPCRT_ID",
                    kCodeName);
}

TIBQuery* TDtMdLookup::GetRg72LookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Район региона 72");
  return OpenLookup("SELECT RG72_CD, RG72_NAME FROM REG72 ORDER BY RG72_CD", {{"Код", 5}, {"Наименование", 48}});
}

TIBQuery* TDtMdLookup::GetRgnLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Регион");
  return OpenLookup("SELECT RGN_CD, RGN_NAME, RGN_SOCR FROM REGION ORDER BY RGN_CD",
                    {{"Код", 5}, {"Наименование", 40}, {"Сокр", 10}});
}

TIBQuery* TDtMdLookup::GetRepNameLookupQry(Word& k, QString& c) {
  // The key is the report's file name, not a numeric identifier.
  Set(k, c, 0, "Имя отчета");
  return OpenLookup("SELECT RPNM_FILE, RPNM_DESCR FROM REPNAME ORDER BY RPNM_FILE",
                    {{"Имя файла", 24}, {"Описание отчета", 64}});
}

TIBQuery* TDtMdLookup::GetDspTpLookupQry() {
  return OpenLookup("SELECT DISTINCT DSPTP_ID, DSPTP_NAME FROM DISPTP ORDER BY DSPTP_ID",
                    {{"Код", 5, true}, {"Наименование"}});
}

TIBQuery* TDtMdLookup::GetDcmPrsLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Документ, удостоверяющий личность");
  // The validity test uses the server's current date, not a date from the caller, and a document
  // kind ending today is still offered. The OR stands without outer parentheses because it is the
  // whole condition; another condition added with AND would need them.
  return OpenLookup("SELECT DCMPRS_ID, DCMPRS_NAME FROM DOCUMPERS "
                    "WHERE (DCMPRS_DT_END IS NULL) OR (DCMPRS_DT_END >= CURRENT_DATE) ORDER BY DCMPRS_ID",
                    kCodeName);
}

TIBQuery* TDtMdLookup::GetDspCauseLookupQry() {
  return OpenLookup("SELECT DSPCS_CD, DSPCS_NAME FROM DISPCAUSE ORDER BY DSPCS_CD", kCodeName);
}

TIBQuery* TDtMdLookup::GetEpmrTpLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Шаблон ЭПМЗ");
  return OpenLookup("SELECT EPMRTP_ID, EPMRTP_NAME FROM EPMRTP ORDER BY EPMRTP_ID",
                    {{"Код", 8, true}, {"Наименование", 100}});
}

TIBQuery* TDtMdLookup::GetGrpZdLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Группа здоровья");
  // Rows without a code are dropped, so the key column of a chosen row is never Null.
  return OpenLookup("SELECT GRPZD_CD, GRPZD_NAME FROM GRPZD WHERE (GRPZD_CD IS NOT NULL) ORDER BY GRPZD_CD",
                    {{"Код", 8, true}, {"Наименование", 100}});
}

TIBQuery* TDtMdLookup::GetImplantLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Медицинское изделие");
  return OpenLookup("SELECT IMPL_CD, IMPL_NAME FROM IMPLANT WHERE (IMPL_CD IS NOT NULL) ORDER BY IMPL_CD",
                    {{"Код изделия", 8}, {"Наименование изделия", 128}});
}

TIBQuery* TDtMdLookup::GetInsCmpLookupQry(Word& k, QString& c) {
  // The key is INSC_CD, column 3, which is hidden, while the user sees the region and company
  // codes. The SELECT order, the key position and the place of the hidden entry in the column list
  // depend on each other and must be changed together.
  Set(k, c, 3, "Страховая компания");
  return OpenLookup("SELECT RGN_CD, INSC_CDE, INSC_NAME, INSC_CD, INSC_DT_BEG, INSC_DT_END FROM INSCOMP "
                    "ORDER BY RGN_CD, INSC_CDE",
                    {{"Код рег", 5}, {"Код СМО", 10}, {"Наименование", 100}, {"", 0, false, true},
                     {"Дата нач", 12}, {"Дата кон", 12}});
}

TIBQuery* TDtMdLookup::GetJobLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Предприятие");
  return OpenLookup("SELECT JOB_CD_JOIN, JOB_NAME_JOIN FROM JOB ORDER BY JOB_CD_JOIN",
                    {{"Код", 36}, {"Наименование", 64}});
}

TIBQuery* TDtMdLookup::GetLpuEnabledLookupQry(Word& k, QString& c) {
  // The key is the hidden LPU_ID in column 3. The list depends on the enabled flag and not on
  // dates, unlike GetLpuLookupQry.
  Set(k, c, 3, "ЛПУ");
  return OpenLookup("SELECT RGN_CD, LPU_CD, LPU_NAME, LPU_ID FROM LPU WHERE (LPU_ENABLED = 1) ORDER BY RGN_CD, LPU_CD",
                    {{"Код рег", 5}, {"Код", 10}, {"Наименование", 80}, {"", 0, false, true}});
}

TIBQuery* TDtMdLookup::GetSizeQttyLookupQry(Word& k, QString& c) {
  // The key is the hidden SIZE_ID, not the visible code by which the rows are sorted.
  Set(k, c, 3, "Единица измерения");
  return OpenLookup("SELECT SIZE_CD, SIZE_NAME_SH, SIZE_NAME, SIZE_ID FROM SIZEQTTY ORDER BY SIZE_CD",
                    {{"Код", 5}, {"Наименование", 16}, {"Наименование полное", 48}, {"", 0, false, true}});
}

TIBQuery* TDtMdLookup::GetScStLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Социальный статус");
  // Codes are ordered as numbers: padded on the left with zeros to 6 characters.
  return OpenLookup(QStringLiteral("SELECT SCST_CD, SCST_NAME FROM SOCST ORDER BY LPAD(SCST_CD, %1, '0')").arg(6),
                    kCodeName);
}

TIBQuery* TDtMdLookup::GetSuffixLookupQry() {
  return OpenLookup("SELECT SUFF_CD, SUFF_NAME FROM SUFFIX ORDER BY SUFF_CD", kCodeName);
}

TIBQuery* TDtMdLookup::GetTppLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Вид оплаты");
  return OpenLookup("SELECT TPP_CD, TPP_NAME FROM TYPEPAY ORDER BY TPP_CD", {{"Код", 10}, {"Наименование", 100}});
}

TIBQuery* TDtMdLookup::GetUchLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Участок");
  return OpenLookup("SELECT UCH_CD, UCH_NAME FROM UCH ORDER BY UCH_CD", kCodeName);
}

TIBQuery* TDtMdLookup::GetUslGrpLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Группа услуг");
  return OpenLookup("SELECT USLGRP_CD, USLGRP_NAME FROM USLGRP ORDER BY USLGRP_CD", kCodeName);
}

TIBQuery* TDtMdLookup::GetVisGlLookupQry(Word& k, QString& c) {
  Set(k, c, 0, "Цель посещения");
  return OpenLookup("SELECT VISGL_CD, VISGL_CD_V025, VISGL_NAME FROM VISGOAL ORDER BY VISGL_CD",
                    {{"Код"}, {"Код V025"}, {"Наименование"}});
}

TIBQuery* TDtMdLookup::GetEPMRIndLookupQry(Word& k, QString& c) {
  Set(k, c, 1, "Показатель ЭПМЗ");
  return OpenLookup("SELECT EPMRIND_NAME, EPMRIND_ID FROM EPMRIND ORDER BY EPMRIND_NAME", {{"Наименование", 100}, {"Id", 8}});
}

// ---- reference books valid on a date ----

TIBQuery* TDtMdLookup::GetPayMethLookupQry(const QDate& dt, Word& k, QString& c) {
  Set(k, c, 0, "Способ оплаты медицинской помощи");
  // Tests the end date alone, so methods that start after the given date are listed as well. The
  // final true has a failed statement shown to the user in addition to being kept in LastErrMsg.
  return OpenLookup("SELECT PYMETH_ID, PYMETH_NAME FROM PAYMETHOD WHERE " + NotEndedBefore("PYMETH_DT_END", dt) +
                        " ORDER BY PYMETH_ID",
                    kCodeName, true);
}

namespace {
// Column settings for the statement built by CfDfTrSql, in the same order. The sixth, hidden entry
// is the identifier, which both callers report as key column 5.
std::vector<TCol> CfDfTrCols() {
  return {{"№", 6, true}, {"Знач", 6, true}, {"Наименование"}, {"Дата нач", 10, true}, {"Дата кон", 10, true},
          {"", 0, false, true}};
}
// Builds one statement for two tables that differ in name and column prefix. With the prefix
// "CFDFTR2" the columns become CFDFTR2_NMB, CFDFTR2_VAL and so on up to CFDFTR2_ID. A table can be
// used here if it has all six of these columns under its prefix.
QString CfDfTrSql(const QString& table, const QString& p, const QDate& dt) {
  return QStringLiteral("SELECT %1_NMB, %1_VAL, %1_NAME, %1_DT_BEG, %1_DT_END, %1_ID FROM %2 WHERE %3 ORDER BY %1_NMB")
      .arg(p, table, ValidOn(p + "_DT_BEG", p + "_DT_END", dt));
}
}  // namespace

TIBQuery* TDtMdLookup::GetCfDfTrLookupQry(const QDate& dt, Word& k, QString& c) {
  Set(k, c, 5, "Коэффициент сложности лечения пациента (Т016)");
  return OpenLookup(CfDfTrSql("COEFFDIFFTREAT", "CFDFTR", dt), CfDfTrCols());
}

TIBQuery* TDtMdLookup::GetCfDfTr2LookupQry(const QDate& dt, Word& k, QString& c) {
  Set(k, c, 5, "Коэффициент сложности лечения пациента (V041)");
  return OpenLookup(CfDfTrSql("COEFFDIFFTREAT2", "CFDFTR2", dt), CfDfTrCols());
}

TIBQuery* TDtMdLookup::GetCsgLookupQry(int uslGrpId, const QDate& dt, Word& k, QString& c) {
  // The key is the hidden CSG_ID in column 5. The service group is a mandatory filter here: -1 is
  // compared like any other identifier and does not switch the filter off as it does in
  // OperLookup.
  Set(k, c, 5, "Клинико-статистическая группа");
  return OpenLookup(QStringLiteral("SELECT CSG_NMB, CSG_NAME, CSGTP_ID, CSG_DT_BEG, CSG_DT_END, CSG_ID "
                                   "FROM CLINSTATGRP WHERE (USLGRP_ID = %1) AND %2 ORDER BY CSG_NMB")
                        .arg(uslGrpId)
                        .arg(ValidOn("CSG_DT_BEG", "CSG_DT_END", dt)),
                    {{"№", 10, true}, {"Наименование"}, {"Вид"}, {"Дата нач", 10, true}, {"Дата кон", 10, true},
                     {"", 0, false, true}});
}

TIBQuery* TDtMdLookup::GetDsChLookupQry(const QDate& dt, Word& k, QString& c) {
  Set(k, c, 0, "Характер заболевания");
  return OpenLookup("SELECT DSCH_CD, DSCH_NAME FROM DSCHAR WHERE " + ValidOn("DSCH_DT_BEG", "DSCH_DT_END", dt) +
                        " ORDER BY DSCH_CD",
                    kCodeName);
}

TIBQuery* TDtMdLookup::GetKndEmplLookupQry(const QDate& dt, Word& k, QString& c) {
  Set(k, c, 0, "Вид занятости");
  return OpenLookup("SELECT KNDEMPL_CD, KNDEMPL_NAME FROM KINDEMPLOY WHERE " +
                        ValidOn("KNDEMPL_DT_BEG", "KNDEMPL_DT_END", dt) + " ORDER BY KNDEMPL_CD",
                    {{"Код", 5}, {"Наименование", 80}});
}

TIBQuery* TDtMdLookup::GetLpuLookupQry(const QDate& dt, Word& k, QString& c) {
  // The key is LPU_ID in column 4, one further than in GetLpuEnabledLookupQry, because the short
  // name is selected before it.
  Set(k, c, 4, "ЛПУ");
  // Valid on the date or open: an institution without an end is listed whatever its begin.
  return OpenLookup(QStringLiteral("SELECT RGN_CD, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_ID FROM LPU "
                                   "WHERE ('%1' BETWEEN LPU_DT_BEG AND LPU_DT_END) OR (LPU_DT_END IS NULL) "
                                   "ORDER BY RGN_CD, LPU_CD")
                        .arg(D(dt)),
                    {{"Код рег", 5}, {"Код", 10}, {"Наименование", 80}, {"Наименование краткое", 40},
                     {"", 0, false, true}});
}

TIBQuery* TDtMdLookup::GetMdThrSchLookupQry(const QDate& dt, Word& k, QString& c) {
  Set(k, c, 0, "Схема лекарственной терапии для случая ЗНО");
  // A scheme is listed when it is valid on the date itself and has at least one preparation row
  // valid on that date; the inner join drops schemes without preparations. DISTINCT then reduces a
  // scheme with several preparations to one row.
  return OpenLookup("SELECT DISTINCT MdPrp.MDTHRSCH_CD, MdThr.MDTHRSCH_NAME FROM MEDPREPSCH MdPrp "
                    "INNER JOIN MEDTHRSCH MdThr ON (MdThr.MDTHRSCH_CD = MdPrp.MDTHRSCH_CD) WHERE " +
                        ValidOn("MdThr.MDTHRSCH_DT_BEG", "MdThr.MDTHRSCH_DT_END", dt) + " AND " +
                        ValidOn("MdPrp.MDPREPSCH_DT_BEG", "MdPrp.MDPREPSCH_DT_END", dt) +
                        " ORDER BY MdPrp.MDTHRSCH_CD",
                    {{"Код", 10, true}, {"Наименование", 80}});
}

TIBQuery* TDtMdLookup::GetUslInOssidLookupQry(const QDate& dt) {
  // The code column is given no width here but is tagged to keep its width, which is worked out
  // from the rows below.
  TIBQuery* q = OpenLookup("SELECT USL_CD_JOIN, USL_NAME_JOIN, USLTP_ID FROM USL WHERE " +
                               ValidOn("USL_DT_BEG", "USL_DT_END", dt) + " AND (USL_IN_OSSID = 1) ORDER BY USL_CD_JOIN",
                           {{"Код", 0, true}, {"Наименование"}, {"Вид усл", 16}});
  if (!q) return nullptr;
  // Smallest width of the code column, which is also what an empty result gets.
  int width = 3;
  // Walks through the whole result to find the longest code. With codes of 5, 11 and 8 characters
  // the column becomes 11 wide. This reads every row before the dialog opens, so the time taken
  // grows with the book.
  for (q->First(); !q->Eof(); q->Next()) width = std::max(width, int(q->Field(0)->AsString().length()));
  q->Field(0)->SetDisplayWidth(width);
  // The loop leaves the query at its end; without this step the caller would receive it positioned
  // after the last row.
  q->First();
  return q;
}

// ---- filtered by a caller's value ----

TIBQuery* TDtMdLookup::OperLookup(int uslGrpId, const QString& uslCond, int mdSpcId, const QDate& dt) {
  // Common builder for both operation lookups. A table is joined just when a filter needs it, so
  // with no filters every operation valid on the date is listed, including those with no specialty
  // or service links. For example, uslGrpId 3 with mdSpcId -1 and no service condition adds the
  // MEDSPECOPER join and " AND (MdSpcOp.USLGRP_ID = 3)".
  QString joins, conds;
  // One join serves both filters, so a given group and specialty must be met by the same
  // MEDSPECOPER row, not by two separate rows of the operation.
  if (uslGrpId != -1 || mdSpcId != -1) joins += "INNER JOIN MEDSPECOPER MdSpcOp ON (MdSpcOp.OPER_ID = Op.OPER_ID) ";
  if (!uslCond.isEmpty()) joins += "INNER JOIN USLOPERATION UslOp ON (UslOp.OPER_ID = Op.OPER_ID) ";
  if (uslGrpId != -1) conds += QStringLiteral(" AND (MdSpcOp.USLGRP_ID = %1)").arg(uslGrpId);
  if (mdSpcId != -1) conds += QStringLiteral(" AND (MdSpcOp.MDSPC_ID = %1)").arg(mdSpcId);
  // The caller's condition must begin with " AND " and refer to the alias UslOp, which is joined
  // just when this text is not empty.
  conds += uslCond;
  // DISTINCT is needed because the joins repeat an operation once for each matching link row. The
  // conditions can simply be appended, as the validity test before them is enclosed in
  // parentheses.
  return OpenLookup("SELECT DISTINCT Op.OPER_CD, Op.OPER_NAME, Op.OPER_DT_BEG, Op.OPER_DT_END FROM OPERATION Op " +
                        joins + "WHERE " + ValidOn("Op.OPER_DT_BEG", "Op.OPER_DT_END", dt) + conds +
                        " ORDER BY Op.OPER_CD",
                    {{"Код", 19, true}, {"Наименование", 80}, {"Дата нач", 10, true}, {"Дата кон", 10, true}}, true);
}

TIBQuery* TDtMdLookup::GetOperLookupQry(int uslGrpId, int uslId, int mdSpcId, const QDate& dt, Word& k,
                                        QString& c) {
  Set(k, c, 0, "Медицинская услуга");
  // A service of -1 yields an empty condition, which also keeps the service table out of the
  // statement.
  return OperLookup(uslGrpId, uslId == -1 ? QString() : QStringLiteral(" AND (UslOp.USL_ID = %1)").arg(uslId),
                    mdSpcId, dt);
}

TIBQuery* TDtMdLookup::GetOperByUslSetLookupQry(int uslGrpId, const QString& uslIdList, int mdSpcId,
                                                const QDate& dt, Word& k, QString& c) {
  Set(k, c, 0, "Медицинская услуга");
  QString ids;
  // An empty list means no service filter and skips the parsing. A list with an item that is not
  // an integer stops the lookup before any statement runs; OpenLookup, which would normally show
  // the error, is not reached, so the message is shown here.
  if (!uslIdList.isEmpty() && !IdList(uslIdList, ids)) {
    ShowErrorMsg(LastErrMsg());
    return nullptr;
  }
  return OperLookup(uslGrpId, ids.isEmpty() ? QString() : QStringLiteral(" AND (UslOp.USL_ID IN (%1))").arg(ids),
                    mdSpcId, dt);
}

TIBQuery* TDtMdLookup::GetPrfMedLookupQry(const QVariant& podrId, const QDate& dt, Word& k, QString& c) {
  Set(k, c, 0, "Профиль медпомощи");
  // A Null department leaves the filter out. The default of -1 is compared as an ordinary
  // identifier and does not mean "no filter".
  const QString cond = VarIsClear(podrId)
                           ? QString()
                           : QStringLiteral(" AND (PdrPrfMd.PODR_ID = %1)").arg(VarToIntDef(podrId, -1));
  // The outer join keeps profiles that no department has when there is no filter. Once the
  // department condition is added, those rows have a Null PODR_ID and fall out, leaving the
  // profiles of that department. DISTINCT removes the repeats of a profile linked to several
  // departments.
  return OpenLookup("SELECT DISTINCT PrfMd.PRFMD_ID, PrfMd.PRFMD_NAME FROM PRFMED PrfMd "
                    "LEFT OUTER JOIN PODRPRFMED PdrPrfMd ON (PdrPrfMd.PRFMD_ID = PrfMd.PRFMD_ID) WHERE " +
                        ValidOn("PrfMd.PRFMD_DT_BEG", "PrfMd.PRFMD_DT_END", dt) + cond + " ORDER BY PrfMd.PRFMD_ID",
                    {{"Код", 5, true}, {"Наименование"}});
}

TIBQuery* TDtMdLookup::GetPodrLookupQry(int lpuId, Word& k, QString& c) {
  // The key is the joined department code, not PODR_ID. The institution filter always applies, and
  // no validity date is checked.
  Set(k, c, 0, "Подразделение ЛПУ");
  return OpenLookup(
      QStringLiteral("SELECT PODR_CD_JOIN, PODR_NAME_JOIN, PODR_ADDR FROM PODR WHERE (LPU_ID = %1) ORDER BY PODR_CD_JOIN")
          .arg(lpuId),
      {{"Код", 24}, {"Наименование", 64}, {"Адрес", 64}});
}

TIBQuery* TDtMdLookup::GetDoctPodrLookupQry(int doctId, int lpuId, const QDate& dt, Word& k, QString& c) {
  Set(k, c, 0, "Подразделение врача");
  // Goes from the doctor through the doctor's specialties to the departments tied to them.
  // DISTINCT matters because two specialties in the same department would list it twice. The date
  // is tested on the link to the department alone, not on the specialty or the department.
  return OpenLookup(QStringLiteral("SELECT DISTINCT P.PODR_CD_JOIN, P.PODR_NAME_JOIN FROM DOCTSPEC DSpc "
                                   "INNER JOIN DOCTPODR DPodr ON (DPodr.DOCTSPC_ID = DSpc.DOCTSPC_ID) "
                                   "INNER JOIN PODR P ON (P.PODR_ID = DPodr.PODR_ID) "
                                   "WHERE (DSpc.DOCT_ID = %1) AND (P.LPU_ID = %2) AND %3 ORDER BY P.PODR_CD_JOIN")
                        .arg(doctId)
                        .arg(lpuId)
                        .arg(ValidOn("DPodr.DOCTPODR_DT_BEG", "DPodr.DOCTPODR_DT_END", dt)),
                    {{"Код", 24}, {"Наименование", 64}});
}

TIBQuery* TDtMdLookup::GetResInspLookupQry(const QVariant& uslCd, Word& k, QString& c) {
  Set(k, c, 0, "Заключение при обследовании");
  // Here the filter is the whole WHERE clause, so it carries its own keyword and a trailing space
  // before ORDER BY. With a Null service there is no clause, and conclusions not linked to any
  // service are listed too.
  const QString where = VarIsClear(uslCd)
                            ? QString()
                            : QStringLiteral("WHERE ResU.USL_CD = %1 ").arg(VarToIntDef(uslCd, -1));
  return OpenLookup("SELECT DISTINCT Res.RESIN_CD, Res.RESIN_NAME FROM RESINSP Res "
                    "LEFT OUTER JOIN RESINUSL ResU ON (ResU.RESIN_CD = Res.RESIN_CD) " +
                        where + "ORDER BY Res.RESIN_CD",
                    {{"Код", 5}, {"Наименование", 32}});
}

TIBQuery* TDtMdLookup::GetRsltObrLookupQry(const QString& uslGrpList) {
  QString ids;
  // A malformed list ends the lookup with the reason in LastErrMsg; unlike
  // GetOperByUslSetLookupQry, nothing is shown to the user here.
  if (!uslGrpList.isEmpty() && !IdList(uslGrpList, ids)) return nullptr;
  const QString cond = ids.isEmpty() ? QString() : QStringLiteral(" AND (R.USLGRP_ID IN (%1))").arg(ids);
  // The inner join supplies the group's name and drops results whose group is not in USLGRP.
  // Validity is judged by the server's current date, with the end day included.
  return OpenLookup("SELECT DISTINCT R.RSLTOBR_ID, R.RSLTOBR_NAME, G.USLGRP_NAME FROM RSLTOBR R "
                    "INNER JOIN USLGRP G ON (G.USLGRP_CD = R.USLGRP_ID) "
                    "WHERE ((R.RSLTOBR_DT_END IS NULL) OR (R.RSLTOBR_DT_END >= CURRENT_DATE))" +
                        cond + " ORDER BY R.RSLTOBR_ID",
                    {{"Код", 5, true}, {"Наименование"}, {"Наименование группы услуг"}});
}

TIBQuery* TDtMdLookup::GetIshodZabLookupQry(const QString& uslGrpList) {
  QString ids;
  if (!uslGrpList.isEmpty() && !IdList(uslGrpList, ids)) return nullptr;
  // There is no validity test in this book, so the group filter brings its own WHERE and the
  // trailing space that separates it from ORDER BY.
  const QString where = ids.isEmpty() ? QString() : QStringLiteral("WHERE (I.USLGRP_ID IN (%1)) ").arg(ids);
  return OpenLookup("SELECT DISTINCT I.ISHDZAB_ID, I.ISHDZAB_NAME, G.USLGRP_NAME FROM ISHODZAB I "
                    "INNER JOIN USLGRP G ON (G.USLGRP_CD = I.USLGRP_ID) " +
                        where + "ORDER BY I.ISHDZAB_ID",
                    {{"Код", 5, true}, {"Наименование"}, {"Наименование группы услуг"}});
}

TIBQuery* TDtMdLookup::GetDgnsLookupQry(const QString& dsList, Word& k, QString& c) {
  // The user sees the joined code, but the key is DSUN_CD in hidden column 2, the same column that
  // the caller's list filters. Values taken from this key can therefore be passed back as dsList.
  Set(k, c, 2, "Диагноз");
  // The codes go in as quoted literals, so a list item cannot change the statement.
  const QString cond = dsList.isEmpty() ? QString() : QStringLiteral(" AND (DSUN_CD IN (%1))").arg(CsvToQuotedList(dsList));
  // Header rows and disabled diagnoses are left out even when the caller's list names their codes.
  return OpenLookup("SELECT DS_CD_JOIN, DS_NAME_JOIN, DSUN_CD FROM DIAGNS WHERE (DS_HEADER = 0) AND (DS_ENABLED = 1)" +
                        cond + " ORDER BY DS_CD_JOIN",
                    {{"Код", 8, true}, {"Наименование"}, {"", 0, false, true}});
}
