// The coupon of form 025-12/u: the visits of a list with their main
// diagnoses, each row completed by look-ups on the detail query.
#include "RepF025_12U.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

#include <tuple>
#include <vector>

namespace {
QString f025Str(TDataSet* ds, const char* f) { return VarToStr(ds->FieldValue(QLatin1String(f))); }

// "code-name; code-name" of a reference list.
QString f025CodeList(TIBQuery& q, const QString& sql, const char* cd, const char* name) {
  // Leaves q closed, so the caller can give it the next statement at once. Both values go into a
  // single arg call, which replaces in one pass, so a percent sign within a code or name is not
  // taken for a placeholder.
  q.Close();
  q.SetSQL(sql);
  q.Open();
  QStringList items;
  for (; !q.Eof(); q.Next()) items << QStringLiteral("%1-%2").arg(f025Str(&q, cd), f025Str(&q, name));
  q.Close();
  return items.join(QStringLiteral("; "));
}
}  // namespace

// The data set and both queries remain the caller's and must outlive this object; only the
// progress window is owned. The table is created here once and Fill merely appends to it, so a
// second build on the same object adds its rows to those of the first.
TRepF025_12U::TRepF025_12U(TClientDataSet* ds, TIBQuery* query, TIBQuery* detQuery)
    : DS(ds), Query(query), DetQuery(detQuery), Indic(std::make_unique<TfrmIndic>(nullptr)) {
  Indic->SetMaxValue(1);
  Indic->show();
  Indic->repaint();
  // A size of 0 stands for types without a length. The text sizes are repeated in Fill, where
  // values are cut to them, so a width changed here must be changed there too.
  static const std::vector<std::tuple<const char*, TFieldType, int>> fields = {
      {"PRS_CD", ftInteger, 0},        {"PRS_SURNAME", ftString, 40},      {"PRS_NAME", ftString, 40},
      {"PRS_PATRONYMIC", ftString, 40}, {"PRS_SEX", ftString, 1},          {"PRS_DT_BITH", ftDateTime, 0},
      {"DCMPRS_NAME", ftString, 160},  {"PRS_PASP_SER", ftString, 10},     {"PRS_PASP_NMB", ftString, 24},
      {"PRSCRD_NMB", ftString, 24},    {"PRS_SNILS", ftString, 14},        {"PRVLG_CD", ftString, 3},
      {"C_PRSINS_POLICY_DESCR", ftString, 80}, {"INSC_NAME", ftString, 64}, {"C_PRSINS_ADDR_DESCR", ftString, 240},
      {"VIS_DT", ftDateTime, 0},       {"JOB_NAME", ftString, 240},        {"RSLTOBR_ID", ftSmallint, 0},
      {"C_RSLTOBR_DESCR", ftString, 480}, {"DS_CD_JOIN", ftString, 16},    {"DSCH_CD", ftSmallint, 0},
      {"C_DSCH_DESCR", ftString, 240}, {"VISGL_CD", ftSmallint, 0},        {"C_VISGL_DESCR", ftString, 240},
      {"C_ADDR_REG_DESCR", ftString, 240}, {"C_DOCT_DESCR", ftString, 240}, {"C_DOCT_DESCR_NRS", ftString, 240},
      {"USER_NAME", ftString, 10},     {"USER_CURRENT_TIMESTAMP", ftDateTime, 0}};
  // The caller's data set may still carry fields and indexes of an earlier use; these are removed
  // while it is closed, before CreateDataSet builds the new structure.
  DS->Close();
  DS->FieldDefs.Clear();
  DS->IndexDefs.Clear();
  DS->SetIndexName(QString());
  DS->SetIndexFieldNames(QString());
  for (const auto& [name, type, size] : fields) DS->FieldDefs.Add(QLatin1String(name), type, size);
  DS->CreateDataSet();
  // The main statement has no ORDER BY, so this index is what puts the visits in date order. The
  // change log is then switched off, since the rows are only filled in and never sent back as
  // updates.
  DS->SetIndexFieldNames(QStringLiteral("VIS_DT"));
  DS->SetLogChanges(false);
}

TRepF025_12U::~TRepF025_12U() {
  Indic.reset();
  Query->Unprepare();  // closes it too
}

// Reduces a case to its visits and passes them to BuildByVisits. The join to TMPLMEDEXM keeps just
// the visits having a service with an entry there, and DISTINCT drops the repeats from several
// such services.
bool TRepF025_12U::BuildByCase(int prsSlId) {
  QStringList ids;
  try {
    Query->Close();
    Query->SetSQL(QStringLiteral("select distinct VisUsl.VISMD_CD from VISITUSL VisUsl inner join TMPLMEDEXM T on "
                                 "(T.USL_ID = VisUsl.USL_CD) where (VisUsl.PRSSL_ID = :PRSSL_ID)"));
    Query->ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(prsSlId);
    Query->Open();
    for (; !Query->Eof(); Query->Next()) ids << f025Str(Query, "VISMD_CD");
    Query->Close();
  } catch (const std::exception& e) {
    ErrText = ExceptionMessage(e);
    return false;
  }
  // A case without such visits counts as success and adds no rows; going on would mean an IN list
  // with nothing in it.
  if (ids.isEmpty()) return true;
  return BuildByVisits(ids.join(QStringLiteral(", ")));
}

// The list becomes part of the statement text instead of being bound, so it has to pass through
// CsvToIdList before it reaches Fill. Errors are returned as false with the message in ErrText.
bool TRepF025_12U::BuildByVisits(const QString& visMdIdSet) {
  try {
    Fill(CsvToIdList(visMdIdSet));  // a bad list raises before any statement runs
    return true;
  } catch (const std::exception& e) {
    // A failure can happen between two look-ups, while DetQuery is still open on the last one.
    if (DetQuery->Active()) DetQuery->Close();
    ErrText = ExceptionMessage(e);
    return false;
  }
}

void TRepF025_12U::Fill(const QString& idList) {
  Query->Close();
  // A row stands for a service of a visit with its main diagnosis: a visit without a type 1
  // diagnosis drops out, and one with two such services gives two rows. The name is the one valid
  // on the visit date, and the card is that of the visit's department. The address columns ending
  // in _REG are not copied to DS but serve GetPrsAddrText, which receives Query itself.
  Query->SetSQL(QStringLiteral(
      "SELECT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, Prs.PRS_SNILS, "
      "Prs.PRS_ADDR_REG, Prs.ADDR_ID_REG, Prs.STRT_ID_REG, Prs.PRS_HS_NMB_REG, Prs.PRS_HS_LIT_REG, "
      "Prs.PRS_CRPS_NMB_REG, Prs.PRS_CRPS_LIT_REG, Prs.PRS_STRN_NMB_REG, Prs.PRS_STRN_LIT_REG, Prs.PRS_KV_REG, "
      "Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, VisMed.VIS_DT, VisMed.VISGL_CD, VisMed.RSLTOBR_ID, MS.MDSPC_CD_V021, "
      "MS.MDSPC_NAME, D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, DP.DCMPRS_NAME, Dg.DS_CD_JOIN, "
      "VisDS.DSCH_CD, USER as USER_NAME, CURRENT_TIMESTAMP as USER_CURRENT_TIMESTAMP, PC.PRSCRD_NMB "
      "FROM VISITMED VisMed INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD) "
      "INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) AND (VisDS.DSTP_CD = 1) "
      "LEFT OUTER JOIN DIAGNS Dg ON (Dg.DSUN_CD = VisDS.DSUN_CD) "
      "INNER JOIN PERSON Prs ON (Prs.PRS_CD = VisMed.PRS_CD) "
      "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, VisMed.VIS_DT) H ON (1 = 1) "
      "LEFT OUTER JOIN MEDPERSSETITM MI ON (MI.MDPRSSET_ID = VisMed.MDPRSSET_ID) AND (MI.DOCTSPC_MAIN = 1) "
      "LEFT OUTER JOIN DOCTSPEC DSp ON (DSp.DOCTSPC_ID = MI.DOCTSPC_ID) "
      "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = DSp.DOCT_ID) "
      "LEFT OUTER JOIN MEDSPEC MS ON (MS.MDSPC_ID = DSp.MDSPC_ID) "
      "LEFT OUTER JOIN DOCUMPERS DP ON (DP.DCMPRS_ID = Prs.DCMPRS_ID) "
      "LEFT OUTER JOIN PERSCRD PC ON (PC.PRS_CD = Prs.PRS_CD) AND (PC.PODR_ID = VisMed.PODR_ID) "
      "WHERE (VisMed.VISMD_CD IN (%1))")
                    .arg(idList));
  Query->Open();
  Indic->StepIt();
  // The lists and the reference date are the same for every row.
  const QString rsltList = f025CodeList(
      *DetQuery, QStringLiteral("SELECT RSLTOBR_ID, RSLTOBR_NAME FROM RSLTOBR WHERE USLGRP_ID = 3 ORDER BY RSLTOBR_ID"),
      "RSLTOBR_ID", "RSLTOBR_NAME");
  const QString dschList =
      f025CodeList(*DetQuery, QStringLiteral("SELECT DSCH_CD, DSCH_NAME FROM DSCHAR ORDER BY DSCH_CD"), "DSCH_CD", "DSCH_NAME");
  const QString visGlList =
      f025CodeList(*DetQuery, QStringLiteral("SELECT VISGL_CD, VISGL_NAME FROM VISGOAL ORDER BY VISGL_CD"), "VISGL_CD", "VISGL_NAME");
  // The descending order makes the first row the latest visit, and its date is used for the whole
  // list: with visits on 03.02 and 17.02, both rows get the privilege valid on 17.02. The "+ 0"
  // keeps the test off an index on VISMD_CD.
  DetQuery->Close();
  DetQuery->SetSQL(QStringLiteral("select VIS_DT from VISITMED where (VISMD_CD + 0 in (%1)) order by VIS_DT desc")
                       .arg(idList));
  DetQuery->Open();
  const QDate refDt = DetQuery->Eof() ? QDate() : DetQuery->FieldValue(QStringLiteral("VIS_DT")).toDateTime().date();
  DetQuery->Close();
  // Gives one column of the first row found, or an empty string. DetQuery stays open afterwards
  // and is closed by the next call or by the explicit Close after the last one.
  const auto det = [&](const QString& sql, int prsCd, const char* col) {
    DetQuery->Close();
    DetQuery->SetSQL(sql);
    DetQuery->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd);
    // The date is bound only when the statement has :DT, because the workplace statement below has
    // no such parameter.
    if (sql.contains(QLatin1String(":DT"))) DetQuery->ParamByName(QStringLiteral("DT")).SetAsVariant(refDt);
    DetQuery->Open();
    QString v = DetQuery->Eof() ? QString() : f025Str(DetQuery, col);
    return v;
  };
  for (; !Query->Eof(); Query->Next()) {
    const int prsCd = Query->FieldValue(QStringLiteral("PRS_CD")).toInt();
    DS->Append();
    const auto set = [&](const char* f, const QVariant& v) { DS->FieldByName(QLatin1String(f))->SetValue(v); };
    // Without a size the value is copied as it is, keeping its type. With a size it is turned into
    // text and cut to the field width, but NULL stays NULL and does not become an empty string.
    const auto copy = [&](const char* f, int size = 0) {
      const QVariant v = Query->FieldValue(QLatin1String(f));
      set(f, size && !VarIsClear(v) ? QVariant(VarToStr(v).left(size)) : v);
    };
    copy("PRS_CD");
    copy("PRS_SURNAME", 40);
    copy("PRS_NAME", 40);
    copy("PRS_PATRONYMIC", 40);
    copy("PRS_SEX", 1);
    copy("PRS_DT_BITH");
    copy("PRS_SNILS", 14);
    copy("DCMPRS_NAME", 160);
    copy("PRS_PASP_SER", 10);
    copy("PRS_PASP_NMB", 24);
    copy("PRSCRD_NMB", 24);
    // The policy with the latest end date.
    DetQuery->Close();
    // The sort by end date replaces a test of validity: the policy shown is the first by that
    // order, even if it ended before the visit. A patient without any policy leaves both insurance
    // fields unset.
    DetQuery->SetSQL(QStringLiteral("SELECT I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB, I.PRSINS_DT_END, C.INSC_NAME "
                                    "FROM PERSINS I LEFT OUTER JOIN INSCOMP C ON (C.INSC_CD = I.INSC_CD) "
                                    "WHERE (I.PRS_CD = :PRS_CD) ORDER BY I.PRSINS_DT_END DESC"));
    DetQuery->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd);
    DetQuery->Open();
    if (!DetQuery->Eof()) {
      const QVariant end = DetQuery->FieldValue(QStringLiteral("PRSINS_DT_END"));
      set("C_PRSINS_POLICY_DESCR",
          QStringLiteral("Серия:%1  №:%2 (по %3)")
              .arg(f025Str(DetQuery, "PRSINS_POLICY_SER"), f025Str(DetQuery, "PRSINS_POLICY_NMB"),
                   VarIsClear(end) ? QString() : DateToStr(end.toDate()))
              .left(80));
      set("INSC_NAME", f025Str(DetQuery, "INSC_NAME").left(64));
    }
    DetQuery->Close();
    set("PRVLG_CD", det(QStringLiteral("SELECT Pr.PRVLG_CD FROM PERSPRVLG PP INNER JOIN PRVLG Pr ON (Pr.PRVLG_ID = "
                                       "PP.PRVLG_ID) WHERE (PP.PRS_CD = :PRS_CD) AND (PP.PRSPRVLG_DT_BEG <= :DT) AND "
                                       "((PP.PRSPRVLG_DT_END > :DT) OR (PP.PRSPRVLG_DT_END IS NULL))"),
                        prsCd, "PRVLG_CD")
                        .left(3));
    set("JOB_NAME", det(QStringLiteral("SELECT J.JOB_NAME FROM PERSON P INNER JOIN PERSSOCST S ON (S.PRSSCST_ID = "
                                       "P.PRSSCST_ID) LEFT OUTER JOIN JOB J ON (J.JOB_ID = S.JOB_ID) WHERE (P.PRS_CD = "
                                       ":PRS_CD)"),
                        prsCd, "JOB_NAME")
                        .left(240));
    DetQuery->Close();
    set("C_RSLTOBR_DESCR", rsltList.left(480));
    // The reference list goes in full into each row, and the visit's own code is stored beside it
    // in a separate field; the same holds for the visit goals and the diagnosis character.
    copy("RSLTOBR_ID");
    set("C_DSCH_DESCR", dschList.left(240));
    set("C_VISGL_DESCR", visGlList.left(240));
    copy("VISGL_CD");
    set("C_ADDR_REG_DESCR",
        gDtMdAddr ? gDtMdAddr->GetPrsAddrText(Query, QStringLiteral("_REG"), true).left(240) : QString());
    set("C_DOCT_DESCR", QStringLiteral("%1, %2; %3 %4 %5, %6")
                            .arg(f025Str(Query, "MDSPC_NAME"), f025Str(Query, "MDSPC_CD_V021"),
                                 f025Str(Query, "DOCT_SURNAME"), f025Str(Query, "DOCT_NAME"),
                                 f025Str(Query, "DOCT_PATRONYMIC"), f025Str(Query, "DOCT_CD"))
                            .left(240));
    copy("VIS_DT");
    copy("USER_NAME", 10);
    copy("USER_CURRENT_TIMESTAMP");
    copy("DS_CD_JOIN", 16);
    copy("DSCH_CD");
    // Post places the row by the VIS_DT index, so First after the loop stands on the earliest
    // visit, not on the row read first.
    DS->Post();
  }
  Query->Close();
  DS->First();
  Indic->StepIt();
}
