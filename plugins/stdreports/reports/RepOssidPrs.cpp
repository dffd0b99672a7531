/*
 * Builds the result tables of three registry reports with SQL over the REESTR rows whose header id
 * lies in a given range. The care summary writes its fixed rows first and then fills them with two
 * statements per row. The two patient lists share a frame: DefineList must lay out the fields
 * before AppendRow copies a statement row into them, and the layout chosen there decides which
 * field takes the visit date. The builds work on the inherited clDSSel, return it standing on its
 * first row, and turn an exception inside their try block into the result of SelFailed.
 */
#include "RepOssidPrs.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMQry.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <cmath>

namespace {
// Names the statement does not contain are skipped, so a list may hold more parameters than one
// statement uses; a misspelt name is therefore skipped as well, without an error.
void OssidPrsBind(TIBQuery& q, const std::vector<std::pair<const char*, QVariant>>& prms) {
  for (const auto& [name, value] : prms)
    if (TIBXSQLVAR* p = q.FindParam(QString::fromLatin1(name))) p->SetAsVariant(value);
}

// The nine rows of the care summary.
struct TOssidMedHlpRow {
  const char* Grp;
  const char* Hlp;
  // Ids as comma-separated text, placed into an IN list when the row is computed.
  const char* TpSet;
  // Service codes left out of the row; an empty text means no exclusion and drops the whole
  // condition.
  const char* Excl;
  int UslGrp;
  bool CalcForWork;
  // Not just a label: BuildDataSet compares it with "посещение" to choose between counting visits
  // and summing quantities, so rewording it changes the figures.
  const char* Size;
};
// BuildDataSet walks this table twice and matches the second pass to the first by position, so the
// order here is the order of the report rows.
const TOssidMedHlpRow cOssidMedHlpRows[] = {
    {"Первичная медико-санитарная помощь", "амбулаторная помощь", "11, 12", "1.1.3.097, 1.2.3.082", 3, false,
     "посещение"},
    {"Первичная медико-санитарная помощь", "стоматологическая", "11, 12", "", 3, true, "УЕТ"},
    {"Первичная медико-санитарная помощь", "ДС", "11, 12", "", 2, false, "пациенто-день"},
    {"Первичная медико-санитарная помощь", "КС", "11, 12", "", 1, false, "койко-день"},
    {"Специализированная медицинская помощь", "амбулаторная помощь", "13", "1.1.3.097, 1.2.3.082", 3, false,
     "посещение"},
    {"Специализированная медицинская помощь", "стоматологическая", "13", "", 3, true, "УЕТ"},
    {"Специализированная медицинская помощь", "ДС", "13", "", 2, false, "пациенто-день"},
    {"Специализированная медицинская помощь", "КС", "13", "", 1, false, "койко-день"},
    {"Скорая медицинская помощь", "", "2, 21", "", 4, false, "вызов"},
};

// The columns of a patient-list row read from the registry, the patient,
// the registration address, the service and the main staff member.
const QString cOssidPrsCols = QStringLiteral(
    "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, "
    "Prs.ADDR_ID_REG, Prs.STRT_ID_REG, Prs.PRS_ADDR_REG, Prs.PRS_HS_NMB_REG, Prs.PRS_HS_LIT_REG, "
    "Prs.PRS_CRPS_NMB_REG, Prs.PRS_CRPS_LIT_REG, Prs.PRS_STRN_NMB_REG, Prs.PRS_STRN_LIT_REG, Prs.PRS_KV_REG, "
    "U.USL_CD_EXT, U.USL_NAME, GetMedPersMain.DOCT_CD, GetMedPersMain.DOCT_SURNAME, GetMedPersMain.DOCT_NAME, "
    "GetMedPersMain.DOCT_PATRONYMIC");
// histDate is an SQL expression pasted in as text, not a value: it sets the day for which
// GET_PERSHIST gives the patient's name and sex. An alias it uses, such as VisMd, must be joined
// before this text. The outer joins keep a registry row that has no matching service, history or
// staff member, while a missing header item or person drops it.
QString OssidPrsJoins(const QString& histDate) {
  return QStringLiteral(
             " INNER JOIN OSSIDHDITM OssidHdItm ON (OssidHdItm.OSSIDHDITM_ID = Ossid.OSSIDHDITM_ID) INNER JOIN PERSON "
             "Prs ON (Prs.PRS_CD = Ossid.PRS_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) LEFT OUTER "
             "JOIN GET_PERSHIST(Ossid.PRS_CD, %1) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Ossid.PRS_CD) LEFT OUTER "
             "JOIN GET_MEDPERS_MAIN(Ossid.MDPRSSET_ID) GetMedPersMain ON (GetMedPersMain.MDPRSSET_ID_OUT = "
             "Ossid.MDPRSSET_ID)")
      .arg(histDate);
}

// Trimming comes first so that a leading blank is not taken for the initial; an empty name gives
// an empty string.
QString OssidPrsFirst(const QString& s) { return s.trimmed().left(1); }
}  // namespace

// ------------------------------------------------------------ care summary

TRepOssidMedHlpTpUsl::TRepOssidMedHlpTpUsl(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int tppId,
                                           int ossidHdIdBeg, int ossidHdIdEnd, bool isInsCmpChecked,
                                           const QString& insCmpIdSet)
    : TRepBase(repFileName, dtMdObj),
      LPUId(lpuId),
      OssidHdIdEnd(ossidHdIdEnd),
      OssidHdIdBeg(ossidHdIdBeg),
      TppId(std::int16_t(tppId)),
      IsInsCmpChecked(isInsCmpChecked),
      InsCmpIdSet(insCmpIdSet) {}

void TRepOssidMedHlpTpUsl::GetRepTitle(QString& title) {
  title = QStringLiteral("Сведения об оказанной медицинской помощи по ОМС за период: %1 - %2")
              .arg(VantrelHdIdText(OssidHdIdBeg), VantrelHdIdText(OssidHdIdEnd));
}

void TRepOssidMedHlpTpUsl::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("СМО: %1").arg(RepFilterDescr(*AppProcObj, 17, IsInsCmpChecked, InsCmpIdSet));
}

// Works in two passes: the fixed rows are appended with zero figures, then the cursor goes over
// them again and two statements per row supply the figures. A kind of care with no registry rows
// thus still has its line in the report.
TDataSet* TRepOssidMedHlpTpUsl::BuildDataSet() {
  TIBQuery& q = *DtMdQry->IBqryRead1();
  try {
    // The two steps are the two passes, not the single rows.
    StartIndic(2, QStringLiteral("Подготовка отчета..."));
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add(QStringLiteral("MDHLPTPGRP_NAME"), ftString, 80);
      ds.FieldDefs.Add(QStringLiteral("MDHLP_NAME"), ftString, 80);
      ds.FieldDefs.Add(QStringLiteral("MDHLPTP_ID_SET"), ftString, 24);
      ds.FieldDefs.Add(QStringLiteral("USL_CD_EXT_EXCL_SET"), ftString, 80);
      ds.FieldDefs.Add(QStringLiteral("USLGRP_CD"), ftSmallint);
      ds.FieldDefs.Add(QStringLiteral("USL_CALC_FOR_WORK"), ftBoolean);
      ds.FieldDefs.Add(QStringLiteral("USL_CNT"), ftBCD, 2);
      ds.FieldDefs.Add(QStringLiteral("PRS_CNT"), ftInteger);
      ds.FieldDefs.Add(QStringLiteral("USL_SM"), ftBCD, 2);
      ds.FieldDefs.Add(QStringLiteral("SIZE_NAME_SH"), ftString, 16);
    });
    const QString insCond = RepIdListCond(QStringLiteral("AND (Ossid.INSC_CD IN (%1))"), IsInsCmpChecked, InsCmpIdSet);
    TClientDataSet& ds = *clDSSel;
    for (const TOssidMedHlpRow& r : cOssidMedHlpRows) {
      ds.Append();
      ds.FieldByName(QStringLiteral("MDHLPTPGRP_NAME"))->SetValue(QString::fromUtf8(r.Grp));
      ds.FieldByName(QStringLiteral("MDHLP_NAME"))->SetValue(QString::fromUtf8(r.Hlp));
      ds.FieldByName(QStringLiteral("MDHLPTP_ID_SET"))->SetValue(QString::fromLatin1(r.TpSet));
      ds.FieldByName(QStringLiteral("USL_CD_EXT_EXCL_SET"))->SetValue(QString::fromLatin1(r.Excl));
      ds.FieldByName(QStringLiteral("USLGRP_CD"))->SetValue(r.UslGrp);
      ds.FieldByName(QStringLiteral("USL_CALC_FOR_WORK"))->SetValue(r.CalcForWork);
      ds.FieldByName(QStringLiteral("USL_CNT"))->SetValue(0.0);
      ds.FieldByName(QStringLiteral("PRS_CNT"))->SetValue(0);
      ds.FieldByName(QStringLiteral("USL_SM"))->SetValue(0.0);
      ds.FieldByName(QStringLiteral("SIZE_NAME_SH"))->SetValue(QString::fromUtf8(r.Size));
      ds.Post();
    }
    frmIndic->StepIt();
    int i = 0;
    // The index i runs beside the dataset cursor and picks the table entry for the current row.
    // This holds because the rows were appended in table order and no sort index is set here;
    // sorting the dataset before this loop would put figures on the wrong lines.
    for (ds.First(); !ds.Eof(); ds.Next(), ++i) {
      const TOssidMedHlpRow& r = cOssidMedHlpRows[i];
      // The test looks at the first character of the text. Without it an empty list would produce
      // "NOT IN ()", which is not valid SQL.
      const QString excl = *r.Excl ? QStringLiteral("AND (U.USL_CD_EXT NOT IN (%1))")
                                         .arg(CsvToQuotedList(QString::fromLatin1(r.Excl)))
                                   : QString();
      // Shared by both statements of the row, so patients and volumes come from the same selection
      // and differ just by the closed-case condition added later. It ends inside the WHERE clause,
      // which lets that condition be appended with AND. BETWEEN includes both end headers.
      const QString from = QStringLiteral(
                               " FROM REESTR Ossid INNER JOIN OSSIDHDITM OssidHdItm ON (OssidHdItm.OSSIDHDITM_ID = "
                               "Ossid.OSSIDHDITM_ID) INNER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) WHERE "
                               "(Ossid.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END) AND (Ossid.MDHLPTP_ID IN (%1)) AND "
                               "(Ossid.TPP_CD = :TPP_CD) AND (OssidHdItm.LPU_ID = :LPU_ID) AND (U.USLGRP_CD = "
                               ":USLGRP_CD) %2%3 ")
                               .arg(CsvToIdList(QString::fromLatin1(r.TpSet)), excl, insCond);
      // Only the service group changes from row to row; the type list and the exclusions are
      // already part of the SQL text.
      const std::vector<std::pair<const char*, QVariant>> prms{{"HD_BEG", OssidHdIdBeg},
                                                               {"HD_END", OssidHdIdEnd},
                                                               {"TPP_CD", TppId},
                                                               {"LPU_ID", LPUId},
                                                               {"USLGRP_CD", r.UslGrp}};
      // Patients, closed cases or not.
      SqlText = QStringLiteral("SELECT COUNT(DISTINCT Ossid.PRS_CD) AS PRS_CNT") + from;
      // The query object is reused for all statements, so the previous result is closed before the
      // text is replaced and the parameters are bound again.
      q.Close();
      q.SetSQL(SqlText);
      OssidPrsBind(q, prms);
      q.Open();
      // The patient count is posted by itself, because the query is closed and reused before the
      // other two figures are known.
      ds.Edit();
      ds.FieldByName(QStringLiteral("PRS_CNT"))->SetValue(q.Field(0)->AsInteger());
      ds.Post();
      q.Close();
      // Volume and sum of the closed cases.
      SqlText = QStringLiteral("SELECT COUNT(DISTINCT Ossid.VISMD_CD) AS VISMD_CNT, SUM(Ossid.VISUSL_QTY) AS USL_CNT, "
                               "SUM(Ossid.USL_SM) AS USL_SM") +
                from + QStringLiteral("AND (Ossid.PRSSL_CLOSED = 1)");
      q.SetSQL(SqlText);
      OssidPrsBind(q, prms);
      q.Open();
      ds.Edit();
      // Rows measured in visits take the number of distinct VISMD_CD, the others the sum of
      // VISUSL_QTY. Three services of quantity 1 billed in one visit give 1 for "посещение" but 3
      // for "койко-день".
      const bool visits = QString::fromUtf8(r.Size) == u"посещение";
      ds.FieldByName(QStringLiteral("USL_CNT"))
          ->SetValue(visits ? double(q.FieldByName(QStringLiteral("VISMD_CNT"))->AsInteger())
                            : q.FieldByName(QStringLiteral("USL_CNT"))->AsFloat());
      // With no closed cases COUNT yields 0 but SUM yields NULL, so the stored sum is then what
      // AsFloat makes of a null field.
      ds.FieldByName(QStringLiteral("USL_SM"))->SetValue(q.FieldByName(QStringLiteral("USL_SM"))->AsFloat());
      ds.Post();
      q.Close();
    }
    frmIndic->StepIt();
    ds.First();
    // The caller gets a plain pointer; the dataset stays owned by clDSSel and must not be deleted
    // by the caller.
    return clDSSel.get();
  } catch (const std::exception& e) {
    return SelFailed(e);
  }
}

// ------------------------------------------------------ the list frame

void TRepOssidPrsLstBase::DefineList(bool dateSet) {
  // The flag picks one of two fields for the visit date: a text for a list of dates or a period,
  // or a real date. Exactly one of them exists afterwards, and AppendRow relies on that.
  DefineSel([dateSet](TClientDataSet& ds) {
    ds.FieldDefs.Add(QStringLiteral("PRS_CD"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("PRS_SURNAME"), ftString, 40);
    ds.FieldDefs.Add(QStringLiteral("PRS_NAME"), ftString, 40);
    ds.FieldDefs.Add(QStringLiteral("PRS_PATRONYMIC"), ftString, 40);
    ds.FieldDefs.Add(QStringLiteral("PRS_SEX"), ftString, 1);
    ds.FieldDefs.Add(QStringLiteral("PRS_DT_BITH"), ftDateTime);
    // The text widths here are repeated as left() cuts in AppendRow and in the patient list's
    // build; change them together.
    ds.FieldDefs.Add(QStringLiteral("PRS_ADDR_DESCR_REG"), ftString, 240);
    ds.FieldDefs.Add(QStringLiteral("DSUN_CD"), ftString, 7);
    if (dateSet)
      ds.FieldDefs.Add(QStringLiteral("VIS_DT_SET"), ftString, 240);
    else
      ds.FieldDefs.Add(QStringLiteral("VIS_DT"), ftDateTime);
    ds.FieldDefs.Add(QStringLiteral("USL_CD_EXT"), ftString, 20);
    ds.FieldDefs.Add(QStringLiteral("USL_NAME"), ftString, 320);
    ds.FieldDefs.Add(QStringLiteral("DOCT_DESCR"), ftString, 240);
  });
  // The last sort key must be the date field that was created above. VIS_DT sorts by time, whereas
  // VIS_DT_SET sorts as text, so its order need not be chronological.
  clDSSel->SetIndexFieldNames(dateSet ? QStringLiteral("PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;PRS_DT_BITH;VIS_DT_SET")
                                      : QStringLiteral("PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;PRS_DT_BITH;VIS_DT"));
}

// The query must stand on a row that has PRS_CD, DSUN_CD and the columns of cOssidPrsCols. The
// visit date is passed separately because one list has a date and the other a prepared text.
void TRepOssidPrsLstBase::AppendRow(TIBQuery& q, const QVariant& visDt) {
  TClientDataSet& ds = *clDSSel;
  ds.Append();
  for (const char* f : {"PRS_CD", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_DT_BITH"})
    ds.FieldByName(QString::fromLatin1(f))->SetValue(q.FieldByName(QString::fromLatin1(f))->Value());
  // The address is put together from the query's columns ending in _REG, which is why
  // cOssidPrsCols selects them although they are not copied here. Without the address module the
  // field is left empty.
  ds.FieldByName(QStringLiteral("PRS_ADDR_DESCR_REG"))
      ->SetValue(gDtMdAddr ? gDtMdAddr->GetPrsAddrText(&q, QStringLiteral("_REG"), true).left(240) : QString());
  ds.FieldByName(QStringLiteral("DSUN_CD"))
      ->SetValue(DgnsCdDotted(q.FieldByName(QStringLiteral("DSUN_CD"))->AsString().trimmed()).left(7));
  // Asks the dataset which date field it has instead of taking a flag, so both lists can use this
  // method unchanged.
  ds.FieldByName(ds.FindField(QStringLiteral("VIS_DT")) ? QStringLiteral("VIS_DT") : QStringLiteral("VIS_DT_SET"))
      ->SetValue(visDt);
  ds.FieldByName(QStringLiteral("USL_CD_EXT"))->SetValue(q.FieldByName(QStringLiteral("USL_CD_EXT"))->AsString().left(20));
  ds.FieldByName(QStringLiteral("USL_NAME"))->SetValue(q.FieldByName(QStringLiteral("USL_NAME"))->AsString().left(320));
  // Code and surname are both null when the outer join found no main staff member; the text is
  // then empty rather than bare punctuation. Otherwise code 105 with a surname, first name and
  // patronymic gives "105, Surname N. P.".
  const QString doct = q.FieldByName(QStringLiteral("DOCT_CD"))->IsNull() && q.FieldByName(QStringLiteral("DOCT_SURNAME"))->IsNull()
                           ? QString()
                           : QStringLiteral("%1, %2 %3. %4.")
                                 .arg(q.FieldByName(QStringLiteral("DOCT_CD"))->AsString().trimmed(),
                                      q.FieldByName(QStringLiteral("DOCT_SURNAME"))->AsString().trimmed(),
                                      OssidPrsFirst(q.FieldByName(QStringLiteral("DOCT_NAME"))->AsString()),
                                      OssidPrsFirst(q.FieldByName(QStringLiteral("DOCT_PATRONYMIC"))->AsString()));
  ds.FieldByName(QStringLiteral("DOCT_DESCR"))->SetValue(doct.left(240));
  ds.Post();
}

// The text is UTF-8 and needs the places %1 and %2, which take the first and the last header of
// the range in that order.
QString TRepOssidPrsLstBase::Title(const char* text, int hdBeg, int hdEnd) const {
  return QString::fromUtf8(text).arg(VantrelHdIdText(hdBeg), VantrelHdIdText(hdEnd));
}

// ------------------------------------------------- dispensary patients

TRepOssidPrsDspLst::TRepOssidPrsDspLst(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int tppId,
                                       int ossidHdIdBeg, int ossidHdIdEnd)
    : TRepOssidPrsLstBase(repFileName, dtMdObj),
      LPUId(lpuId),
      OssidHdIdEnd(ossidHdIdEnd),
      OssidHdIdBeg(ossidHdIdBeg),
      TppId(std::int16_t(tppId)) {}

void TRepOssidPrsDspLst::GetRepTitle(QString& title) {
  title = Title("Список пациентов, состоящих на ДУ и прошедших(оказанных) за период: %1 - %2 услуги", OssidHdIdBeg,
                OssidHdIdEnd);
}

// The base class answers first, so these two names override whatever it put into value. The
// numbers are those of the last BuildDataSet and are zero before it has run.
void TRepOssidPrsDspLst::frxReportGetValue(const QString& varName, QVariant& value) {
  TRepBase::frxReportGetValue(varName, value);
  if (varName == u"PrsCnt") value = PrsCnt;
  if (varName == u"VisMdCnt") value = VisMdCnt;
}

// Runs two statements into one table: registry rows without a case give their own visit date, rows
// with a case are joined to its visits and give the dates of those. Rows belonging to a course are
// excluded from both.
TDataSet* TRepOssidPrsDspLst::BuildDataSet() {
  TIBQuery& q = *DtMdQry->IBqryRead1();
  try {
    // Cleared before anything can fail, so a failed build does not show the totals of an earlier
    // one.
    PrsCnt = VisMdCnt = 0;
    StartIndic(2, QStringLiteral("Подготовка отчета..."));
    DefineList(false);
    // Common to both statements, which then add opposite tests on PRSSL_ID; one registry row can
    // therefore be read by just one of them.
    const QString where = QStringLiteral(
        " WHERE (Ossid.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END) AND (Ossid.TPP_CD = :TPP_CD) AND (Ossid.PRSDSP_STATE "
        "IN (1, 2)) AND (Ossid.PRSCS_CD IS NULL) AND (Ossid.PRSSL_CLOSED = 1) AND (OssidHdItm.LPU_ID = :LPU_ID)");
    // The history date is the visit date, so name and sex are shown as they were on that day.
    // DISTINCT compares whole rows: a different diagnosis, service or staff member on the same
    // date still gives another row.
    const QStringList sqls{
        QStringLiteral("SELECT DISTINCT Ossid.PRS_CD, Ossid.VIS_DT, Ossid.DSUN_CD, ") + cOssidPrsCols +
            QStringLiteral(" FROM REESTR Ossid") + OssidPrsJoins(QStringLiteral("Ossid.VIS_DT")) + where +
            QStringLiteral(" AND (Ossid.PRSSL_ID IS NULL)"),
        // Every visit date of a case its own row: two visits of one day one row.
        QStringLiteral("SELECT DISTINCT Ossid.PRS_CD, CAST(VisMd.VIS_DT AS DATE) AS VIS_DT, Ossid.DSUN_CD, ") +
            cOssidPrsCols +
            QStringLiteral(" FROM REESTR Ossid INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = Ossid.PRSSL_ID) INNER "
                           "JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD)") +
            OssidPrsJoins(QStringLiteral("VisMd.VIS_DT")) + where + QStringLiteral(" AND (Ossid.PRSSL_ID IS NOT NULL)"),
    };
    // Lives across both statements, so a patient found by both is counted once. One row from the
    // first and two from the second for the same patient give PrsCnt 1 and VisMdCnt 3.
    QSet<int> patients;
    for (const QString& sql : sqls) {
      SqlText = sql;
      q.Close();
      q.SetSQL(sql);
      OssidPrsBind(q, {{"HD_BEG", OssidHdIdBeg}, {"HD_END", OssidHdIdEnd}, {"TPP_CD", TppId}, {"LPU_ID", LPUId}});
      q.Open();
      for (q.First(); !q.Eof(); q.Next()) {
        AppendRow(q, q.FieldByName(QStringLiteral("VIS_DT"))->Value());
        patients.insert(q.FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
      }
      q.Close();
      frmIndic->StepIt();
    }
    PrsCnt = int(patients.size());
    // Counts list rows, not distinct visits: two services on the same date are two rows.
    VisMdCnt = clDSSel->RecordCount();
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    return SelFailed(e);
  }
}

// -------------------------------------------------------- patient list

TRepOssidPrsLst::TRepOssidPrsLst(const QString& repFileName, TDtMdObj* dtMdObj, const TPrmRepOssidPrsLst& prm)
    : TRepOssidPrsLstBase(repFileName, dtMdObj),
      LPUId(prm.LPUId),
      OssidHdIdEnd(prm.OssidHdIdEnd),
      OssidHdIdBeg(prm.OssidHdIdBeg),
      IsPrmPodrChecked(prm.IsPrmPodrChecked),
      PodrIdSet(prm.PodrIdSet),
      IsInsCmpChecked(prm.IsInsCmpChecked),
      InsCmpIdSet(prm.InsCmpIdSet),
      IsPrmTpPayChecked(prm.IsPrmTpPayChecked),
      TppIdSet(prm.TppIdSet),
      IsPrmCtgNasChecked(prm.IsPrmCtgNasChecked),
      CtgNasId(prm.CtgNasId) {}

void TRepOssidPrsLst::GetRepTitle(QString& title) {
  title = Title("Список пациентов по данным реестра за период: %1 - %2", OssidHdIdBeg, OssidHdIdEnd);
}

// The title parts are separated by character 13 and use bold tags. A category other than 1 is
// described as rural, matching KeepByCategory for patients with an address.
void TRepOssidPrsLst::GetRepPrmDescr(QString& descr) {
  const QString cr(QChar(13));
  descr = QStringLiteral("<b>Вид оплаты:</b> %1;%2<b>Подразделение:</b> %3;%4<b>СМО:</b> %5%6<b>Категория "
                         "населения:</b> %7")
              .arg(RepFilterDescr(*AppProcObj, 44, IsPrmTpPayChecked, TppIdSet), cr,
                   RepFilterDescr(*AppProcObj, 24, IsPrmPodrChecked, PodrIdSet), cr,
                   RepFilterDescr(*AppProcObj, 17, IsInsCmpChecked, InsCmpIdSet), cr,
                   !IsPrmCtgNasChecked ? QStringLiteral("Не задано")
                   : CtgNasId == 1     ? QStringLiteral("Городское")
                                       : QStringLiteral("Сельское"));
}

// With a registration address the OKATO code decides, without one the stored category must equal
// the wanted one. Characters 9 to 11 equal to "000" mean urban: "45000000000" is urban,
// "46203801001" ends in "001" and is rural. A shorter code cannot match and counts as rural.
bool TRepOssidPrsLst::KeepByCategory(bool hasAddr, const QVariant& ctgNasId, const QString& okato, int wantedCtg) {
  if (!hasAddr) return !VarIsNull(ctgNasId) && ctgNasId.toInt() == wantedCtg;
  const QString code = okato.trimmed();
  // An address without a code fits neither category, and the stored category is not consulted as a
  // fallback.
  if (code.isEmpty()) return false;
  const bool urban = code.mid(8, 3) == u"000";
  return wantedCtg == 1 ? urban : !urban;
}

// Needs two query objects: the second looks up dates while the first is still being read, so
// sharing one would end the outer loop's result.
TDataSet* TRepOssidPrsLst::BuildDataSet() {
  TIBQuery& q = *DtMdQry->IBqryRead1();
  TIBQuery& look = *DtMdQry->IBqryRead2();
  try {
    StartIndic(1, QStringLiteral("Подготовка отчета..."));
    DefineList(true);
    const QString filters =
        RepIdListCond(QStringLiteral("AND (Ossid.PODR_ID IN (%1))"), IsPrmPodrChecked, PodrIdSet) +
        RepIdListCond(QStringLiteral("AND (Ossid.INSC_CD IN (%1))"), IsInsCmpChecked, InsCmpIdSet) +
        RepIdListCond(QStringLiteral("AND (Ossid.TPP_CD IN (%1))"), IsPrmTpPayChecked, TppIdSet);
    // Name and sex are taken as of today, unlike the dispensary list. PRSSL_ID and PRSCS_CD are
    // part of DISTINCT, which keeps separate cases and courses apart and gives the loop its lookup
    // keys. KLADR is an outer join so that patients without an address remain for the category
    // test.
    SqlText = QStringLiteral("SELECT DISTINCT Ossid.PRS_CD, Ossid.PRSSL_ID, Ossid.PRSCS_CD, Ossid.VIS_DT, "
                             "Ossid.DSUN_CD, ") +
              cOssidPrsCols +
              QStringLiteral(", Prs.CTGNAS_ID, K.OKATO FROM REESTR Ossid") + OssidPrsJoins(QStringLiteral("CURRENT_DATE")) +
              QStringLiteral(" LEFT OUTER JOIN KLADR K ON (K.ADDR_ID = Prs.ADDR_ID_REG) WHERE (Ossid.OSSIDHD_ID "
                             "BETWEEN :HD_BEG AND :HD_END) AND (Ossid.PRSSL_CLOSED = 1) AND (OssidHdItm.LPU_ID = "
                             ":LPU_ID)") +
              filters;
    q.Close();
    q.SetSQL(SqlText);
    OssidPrsBind(q, {{"HD_BEG", OssidHdIdBeg}, {"HD_END", OssidHdIdEnd}, {"LPU_ID", LPUId}});
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      // The category is tested here and not in SQL, because it depends on whether an address
      // exists; skipped rows also avoid the date lookups below.
      if (IsPrmCtgNasChecked &&
          !KeepByCategory(!q.FieldByName(QStringLiteral("ADDR_ID_REG"))->IsNull(),
                          q.FieldByName(QStringLiteral("CTGNAS_ID"))->Value(),
                          q.FieldByName(QStringLiteral("OKATO"))->AsString(), CtgNasId))
        continue;
      // The visit date; the case's visit dates; a course's period.
      QString dates;
      // Three sources are tried in turn and a later one replaces the earlier text: the row's own
      // date, the dates of the case, the period of the course.
      const TField* vis = q.FieldByName(QStringLiteral("VIS_DT"));
      if (!vis->IsNull()) dates = DateToStr(vis->AsDateTime().date());
      if (!q.FieldByName(QStringLiteral("PRSSL_ID"))->IsNull()) {
        look.Close();
        look.SetSQL(QStringLiteral("SELECT VisMd.VIS_DT FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON "
                                   "(VisUsl.VISMD_CD = VisMd.VISMD_CD) WHERE (VisUsl.PRSSL_ID = :PRSSL_ID) ORDER BY "
                                   "VisMd.VIS_DT"));
        look.ParamByName(QStringLiteral("PRSSL_ID")).SetAsInteger(q.FieldByName(QStringLiteral("PRSSL_ID"))->AsInteger());
        look.Open();
        QStringList all;
        for (look.First(); !look.Eof(); look.Next()) all << DateToStr(look.Field(0)->AsDateTime().date());
        look.Close();
        // Replaces the row's own date even when the case has no visits, which leaves the text
        // empty.
        dates = all.join(QStringLiteral(", "));
      }
      if (!q.FieldByName(QStringLiteral("PRSCS_CD"))->IsNull()) {
        look.Close();
        look.SetSQL(QStringLiteral("SELECT PRSCS_DT_BEG, PRSCS_DT_END FROM PERSCURS WHERE PRSCS_CD = :PRSCS_CD"));
        look.ParamByName(QStringLiteral("PRSCS_CD")).SetAsInteger(q.FieldByName(QStringLiteral("PRSCS_CD"))->AsInteger());
        look.Open();
        // If the course is not found, the text from the steps above stays. A missing begin or end
        // leaves its side of the dash blank.
        if (!look.Eof())
          dates = QStringLiteral("%1 - %2").arg(look.Field(0)->IsNull() ? QString() : DateToStr(look.Field(0)->AsDate()),
                                                look.Field(1)->IsNull() ? QString() : DateToStr(look.Field(1)->AsDate()));
        look.Close();
      }
      // Cut to the width of VIS_DT_SET, so a long series of visits loses its last dates.
      AppendRow(q, dates.left(240));
    }
    q.Close();
    frmIndic->StepIt();
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    // The lookup may have failed halfway through a case, leaving its result open; it is closed
    // here before the error is handed on.
    if (look.Active()) look.Close();
    return SelFailed(e);
  }
}
