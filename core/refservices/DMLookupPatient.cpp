// Lookups of TDtMdLookup over the records of one patient, the patient list
// and the user's grant row.
#include "DMLookup.h"

#include "DTools2Sql.h"
#include "PrsSearchConds.h"
#include "IBQuery.h"
#include "VarUtils.h"

namespace {

using TCol = TDtMdLookup::TCol;

// Hands the caller the index of the key column and the caption of the lookup. The index counts
// selected columns from 0: GetPrsCsLookupQry passes 4 because PRSCS_CD is the fifth column of its
// SELECT, so reordering a SELECT means checking this number too.
void SetKey(Word& keyIdx, QString& caption, Word key, const QString& text) {
  keyIdx = key;
  caption = text;
}

// The visits with the main member of their staff set, for one patient.
QString VisitSql(const QString& extraCond) {
  // The two-argument arg fills both markers in one pass: %1 is replaced by the text "%1" and %2 by
  // extraCond. The result therefore still holds one open marker for the patient code, and the
  // caller must fill it with a second arg. extraCond must come with its own markers already
  // filled. The main-member test sits in the ON clause, so a visit without a main member stays in
  // the list with Null doctor fields.
  return QStringLiteral(
             "SELECT VisMd.VISMD_CD, CAST(VisMd.VIS_DT AS DATE) AS VIS_DT, MdSpc.MDSPC_CD_V021, Dct.DOCT_CD, "
             "Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC FROM VISITMED VisMd "
             "LEFT OUTER JOIN MEDPERSSETITM MdPrsItm ON (MdPrsItm.MDPRSSET_ID = VisMd.MDPRSSET_ID) AND "
             "(MdPrsItm.DOCTSPC_MAIN = 1) "
             "LEFT OUTER JOIN DOCTSPEC DctSpc ON (DctSpc.DOCTSPC_ID = MdPrsItm.DOCTSPC_ID) "
             "LEFT OUTER JOIN DOCT Dct ON (Dct.DOCT_ID = DctSpc.DOCT_ID) "
             "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DctSpc.MDSPC_ID) "
             "WHERE (VisMd.PRS_CD = %1)%2 ORDER BY 2")
      .arg("%1", extraCond);
}

// One entry per column of VisitSql, matched by position, so a column added to that SELECT needs an
// entry at the same place here. The entry with the empty caption belongs to VISMD_CD.
const std::vector<TCol> kVisitCols{{"", 0, false, true}, {"Дата"}, {"Спец"}, {"Врач"},
                                   {"Фамилия"}, {"Имя"}, {"Отчество"}};

}  // namespace

// The CASE yields an empty text for a referral without an institution; a plain concatenation would
// give Null there. Both joins are outer, so such a referral is still listed. The column entries
// follow the SELECT order.
TIBQuery* TDtMdLookup::GetPrsDirLookupQry(int prsCd, Word& k, QString& c) {
  SetKey(k, c, 0, "Направление пациента");
  return OpenLookup(
      QStringLiteral("SELECT PrsDir.PRSDIR_CD, PrsDir.PRSDIR_NMB, PrsDir.PRSDIR_DT, PrsDir.PRSDIR_DT_END, "
                     "PrsDir.RGN_CD, CAST(CASE WHEN Lpu.LPU_ID IS NULL THEN '' ELSE Lpu.LPU_CD || ', ' || "
                     "Lpu.LPU_NAME END AS VARCHAR(140)) AS C_LPU_DESCR, DirKnd.DIRKND_NAME FROM PERSDIR PrsDir "
                     "LEFT OUTER JOIN LPU Lpu ON (Lpu.LPU_ID = PrsDir.LPU_ID) "
                     "LEFT OUTER JOIN DIRKIND DirKnd ON (DirKnd.DIRKND_ID = PrsDir.DIRKND_ID) "
                     "WHERE (PrsDir.PRS_CD = %1) ORDER BY PrsDir.PRSDIR_DT")
          .arg(prsCd),
      {{"Код", 6}, {"№", 10}, {"Дата нач", 10, true}, {"Дата кон", 10}, {"Код рег", 4}, {"ЛПУ", 136},
       {"Вид направления", 24}});
}

// Column 0 is the visit date, so the key handed back is a date and not a record number. DISTINCT
// folds visits with the same VIS_DT and the same staff description into one row. The inner join on
// VISGOAL drops visits without a goal; only goal code 1.3 is kept, latest first.
TIBQuery* TDtMdLookup::GetPrsDspVisLookupQry(int prsCd, Word& k, QString& c) {
  SetKey(k, c, 0, "Посещения пациента с целью \"Диспансерное наблюдение (1.3)\"");
  return OpenLookup(QStringLiteral("SELECT DISTINCT VisMd.VIS_DT, MdPrsSet.MDPRSSET_DESCR FROM VISITMED VisMd "
                                   "INNER JOIN VISGOAL VisGl ON (VisGl.VISGL_CD = VisMd.VISGL_CD) "
                                   "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) "
                                   "WHERE (VisMd.PRS_CD = %1) AND (VisGl.VISGL_CD_V025 = '1.3') "
                                   "ORDER BY VisMd.VIS_DT DESC")
                        .arg(prsCd),
                    {{"Дата", 10, true}, {"Медперсонал", 80}});
}

// The policy with the latest start date comes first. The key is PRSINS_ID in column 0, which has
// no caption of its own. A policy without a payment type or insurer is still listed, with Null in
// those columns.
TIBQuery* TDtMdLookup::GetPrsInsLookupQry(int prsCd, Word& k, QString& c) {
  SetKey(k, c, 0, "Полис пациента");
  return OpenLookup(QStringLiteral("SELECT PrsIns.PRSINS_ID, Tpp.TPP_NAME, PrsIns.PRSINS_POLICY_SER, "
                                   "PrsIns.PRSINS_POLICY_NMB, InsCmp.INSC_CDE, InsCmp.INSC_NAME, PrsIns.PRSINS_DT_BEG, "
                                   "PrsIns.PRSINS_DT_END FROM PERSINS PrsIns "
                                   "LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD) "
                                   "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsIns.TPP_CD) "
                                   "WHERE (PrsIns.PRS_CD = %1) ORDER BY PrsIns.PRSINS_DT_BEG DESC")
                        .arg(prsCd),
                    {{"", 0, false, true}, {"Вид оплаты", 10}, {"Серия", 6}, {"№", 8}, {"Код СМО", 8},
                     {"Наименование СМО", 64}, {"Дата нач", 10}, {"Дата кон", 10}});
}

// Filters by PRS_ID, not by the PRS_CD that most lookups here take, so the two numbers must not be
// mixed up. The insurer is reached through the policy of the letter; if the policy, the insurer or
// one part of its text is missing, C_INSCMP_DESCR is Null.
TIBQuery* TDtMdLookup::GetPrsInsWLookupQry(int prsId, Word& k, QString& c) {
  SetKey(k, c, 0, "Гарантийное письмо пациента");
  return OpenLookup(QStringLiteral("SELECT W.PRSINSW_ID, W.PRSINSW_NMB, W.PRSINSW_DT_BEG, W.PRSINSW_DT_END, "
                                   "CAST(InsCmp.INSC_CDE || ', ' || InsCmp.INSC_NAME AS VARCHAR(140)) AS C_INSCMP_DESCR "
                                   "FROM PERSINSWARR W LEFT OUTER JOIN PERSINS PrsIns ON (PrsIns.PRSINS_ID = W.PRSINS_ID) "
                                   "LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD) "
                                   "WHERE (W.PRS_ID = %1) ORDER BY W.PRSINSW_DT_BEG")
                        .arg(prsId),
                    {{"Код", 6, true}, {"№", 10, true}, {"Дата нач", 10, true}, {"Дата кон", 10, true}, {"СМО", 136}});
}

// The key is the last column, PRSCS_CD, while the rows are sorted by the first, the history
// number.
TIBQuery* TDtMdLookup::GetPrsCsLookupQry(int prsCd, Word& k, QString& c) {
  SetKey(k, c, 4, "Курс лечения");
  return OpenLookup(QStringLiteral("SELECT DISTINCT PRSCS_HIST_NMB, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, PRSCS_CD "
                                   "FROM PERSCURS WHERE (PRS_CD = %1) ORDER BY PRSCS_HIST_NMB")
                        .arg(prsCd),
                    {{"№ истории"}, {"Дата нач"}, {"Дата кон"}, {"№ п/п"}, {"Код курса"}});
}

// Takes PRS_ID like GetPrsInsWLookupQry. The outer join keeps records that have no staff set.
TIBQuery* TDtMdLookup::GetEpmrLookupQry(int prsId, Word& k, QString& c) {
  SetKey(k, c, 0, "ЭПМЗ");
  return OpenLookup(QStringLiteral("SELECT E.EPMR_ID, E.EPMR_DTTM_BEG, S.MDPRSSET_DESCR FROM EPMR E "
                                   "LEFT OUTER JOIN MEDPERSSET S ON (S.MDPRSSET_ID = E.MDPRSSET_ID) "
                                   "WHERE (E.PRS_ID = %1) ORDER BY E.EPMR_DTTM_BEG")
                        .arg(prsId),
                    {{"Id", 8, true}, {"Дата", 16, true}, {"Медицинский персонал", 200}});
}

// The empty condition leaves only the patient marker in the text, which the arg here fills.
TIBQuery* TDtMdLookup::GetPrsVisLookupQry(int prsCd, Word& k, QString& c) {
  SetKey(k, c, 0, "Список посещений");
  return OpenLookup(VisitSql(QString()).arg(prsCd), kVisitCols);
}

// Returns nullptr without opening a query when the speciality list is blank or IdList rejects it,
// so the caller must test the result. It reports no key index or caption. With dt on the 10th the
// bound is the 11th: a visit at 15:00 on the 10th is left out, one at any time on the 11th is
// listed.
TIBQuery* TDtMdLookup::GetPrsSpcVisLookupQry(int prsCd, const QString& mdSpcList, const QDate& dt) {
  // An empty list would produce IN (), which is not valid SQL.
  if (mdSpcList.trimmed().isEmpty()) return nullptr;
  QString ids;
  // The list goes into the statement as text and not as a parameter, so only what IdList wrote to
  // ids may be used below, not mdSpcList itself.
  if (!IdList(mdSpcList, ids)) return nullptr;
  // the visits after the day dt, from the next day on (by the patient: the
  // date kept off the visit date's index, "+ 0")
  return OpenLookup(VisitSql(QStringLiteral(" AND (MdSpc.MDSPC_CD_V021 IN (%1)) AND (VisMd.VIS_DT + 0 >= '%2')")
                                 .arg(ids, DateToStr(dt.addDays(1))))
                        .arg(prsCd),
                    kVisitCols);
}

// Gives one row per diagnosis, so a visit with two diagnoses appears twice. The diagnosis is
// linked through the service (VISITUSL) to the visit. The joins to the doctor match those of
// VisitSql, but DSUN_CD takes the fourth place, which is why kVisitCols does not fit here.
TIBQuery* TDtMdLookup::GetPrsVisDsLookupQry(int prsCd) {
  return OpenLookup(
      QStringLiteral("SELECT VisDs.VISDS_ID, CAST(VisMd.VIS_DT AS DATE) AS VIS_DT, MdSpc.MDSPC_CD_V021, VisDs.DSUN_CD, "
                     "Dct.DOCT_CD, Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC FROM VISITDS VisDs "
                     "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDs.VISUSL_ID) "
                     "INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) "
                     "LEFT OUTER JOIN MEDPERSSETITM MdPrsItm ON (MdPrsItm.MDPRSSET_ID = VisMd.MDPRSSET_ID) AND "
                     "(MdPrsItm.DOCTSPC_MAIN = 1) "
                     "LEFT OUTER JOIN DOCTSPEC DctSpc ON (DctSpc.DOCTSPC_ID = MdPrsItm.DOCTSPC_ID) "
                     "LEFT OUTER JOIN DOCT Dct ON (Dct.DOCT_ID = DctSpc.DOCT_ID) "
                     "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DctSpc.MDSPC_ID) "
                     "WHERE (VisMd.PRS_CD = %1) ORDER BY 2")
          .arg(prsCd),
      {{"", 0, false, true}, {"Дата"}, {"Спец"}, {"Диагноз"}, {"Врач"}, {"Фамилия"}, {"Имя"}, {"Отчество"}});
}

// Surname, name, patronymic and sex come from the procedure GET_PERSHIST, called for each person
// with the day dt; only the code and birth date come from PERSON. The join on (1 = 1) keeps a
// person for whom the procedure returns no row, with Null names. WHERE (1 = 1) is there so that
// the text of PrsAnonimCond can follow it directly.
TIBQuery* TDtMdLookup::GetPrsLookupQry(const QDate& dt) {
  return OpenLookup(QStringLiteral("SELECT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, "
                                   "Prs.PRS_DT_BITH FROM PERSON Prs "
                                   "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, '%1') H ON (1 = 1) WHERE (1 = 1)%2 "
                                   "ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC")
                        .arg(DateToStr(dt), PrsAnonimCond(FQry->IBqryRead1(), QStringLiteral("Prs"))),
                    {{"Код"}, {"Фамилия"}, {"Имя"}, {"Отчество"}, {"Пол", 5, true}, {"Дата рожд", 10, true}});
}

// Selects the grants in force on the server's current date, both end days included. A grant with
// no end date needs the second branch, because BETWEEN with a Null bound is never true. A grant
// without a start date matches neither branch. The name stands inside a quoted literal, hence the
// escaping.
TIBQuery* TDtMdLookup::GetUsGrantQry(const QString& userName) {
  const QString sql = QStringLiteral(
                          "SELECT USER_ID, USER_NAME, REESTR_ENABLED, REPORT_ENABLED, REFERENCE_ENABLED, "
                          "ANONIM_ENABLED, USER_DESCR, LPU_REPRES_FTR, USER_INN, USGR_DT_BEG, "
                          "USGR_DT_END FROM USGRANT WHERE (USER_NAME = '%1') AND ((CURRENT_DATE BETWEEN "
                          "USGR_DT_BEG AND USGR_DT_END) OR ((USGR_DT_BEG <= CURRENT_DATE) AND (USGR_DT_END IS NULL)))")
                          .arg(SqlEscapeQuotes(userName));
  // The empty list passes no column settings; the row is meant to be read by field name or
  // position.
  return OpenLookup(sql, {});
}
