// The small counting reports of the report data module: the diagnoses under
// a node, the appointment calendar of a day, visit counts by staff set, by
// service and by registry type, courses and visits by territory, the
// operator load from the change log, service counts by staff set and payment
// type, and the streets and houses the districts serve.
#include "DMBrindle.h"
#include "DMBrindleRows.h"

#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "VarUtils.h"

namespace {

// Returns a binder for a statement that names both :DtBeg and :DtEnd. The dates are captured by
// value, so the binder does not depend on the caller's variables staying alive. The statements
// that use it compare with BETWEEN, so both border days belong to the period.
std::function<void(TIBQuery*)> cntBindPeriod(const QDate& beg, const QDate& end) {
  return [=](TIBQuery* q) {
    q->ParamByName(QStringLiteral("DtBeg")).SetAsDate(beg);
    q->ParamByName(QStringLiteral("DtEnd")).SetAsDate(end);
  };
}
// The period and the institution :LPU_ID.
std::function<void(TIBQuery*)> cntBindPeriodLpu(const QDate& beg, const QDate& end, int lpuId) {
  // The outer binder holds copies of the dates and the id; the period binder is built and run on
  // the spot, so the two dates are set by the same code in both variants. A statement given this
  // binder must name :LPU_ID as well. Statements that write the institution into their text take
  // the plain period binder instead.
  return [=](TIBQuery* q) {
    cntBindPeriod(beg, end)(q);
    q->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
  };
}
// True when the set chooses nothing in particular: empty, blanks only, or -1 with or without
// blanks around it. The callers then leave the condition out of the statement. The test is on the
// whole text, so " -1 " means no filter while "-1,5" is passed on to CsvToIdList as an ordinary
// list.
bool cntAll(const QString& ids) { return ids.trimmed().isEmpty() || ids.trimmed() == QLatin1String("-1"); }

}  // namespace

// Runs two queries on the same diagnosis id: the first fills the result with the diagnoses that
// GET_DIAGNS_CHILD returns for the node, the second reads the node itself for the title. The
// second goes through IBqryTmpDet and does not touch the rows already in clDSSel.
TClientDataSet* TDtMdBrindle::OpenDgnsLstDS(int dsId) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // One binder serves both statements because both call their parameter :Ds; renaming it in one
    // of them means changing the other too.
    auto bind = [dsId](TIBQuery* q) { q->ParamByName(QStringLiteral("Ds")).SetAsInteger(dsId); };
    OpenSel(QStringLiteral("SELECT D.DS_CD_JOIN, D.DS_NAME_JOIN FROM GET_DIAGNS_CHILD(:Ds) C INNER JOIN DIAGNS D ON "
                           "(D.DS_ID = C.DS_ID) ORDER BY D.DS_CD_JOIN"),
            bind, indic);
    clDSSel->First();
    // Stays empty when DIAGNS has no row with this id, so the title then ends right after its
    // colon. Code and name are put in by one arg call, which replaces both markers in a single
    // pass, so a percent sign inside a diagnosis name is not taken for a marker.
    QString node;
    BrindleEach(IBqryTmpDet, QStringLiteral("SELECT DS_CD, DS_NAME FROM DIAGNS WHERE DS_ID = :Ds"), bind,
                [&](TIBQuery* q) { node = QStringLiteral("%1 %2").arg(BrindleText(q, "DS_CD"), BrindleText(q, "DS_NAME")); });
    RepTitle = QStringLiteral("Список диагнозов: %1").arg(node);
    indic.StepIt();
  });
}

// Lists the patients whose next visit was set for the day dt, with the specialist of the visit
// that set it. The patient's name comes from GET_PERSHIST for the date of that earlier visit, not
// for dt or today.
TClientDataSet* TDtMdBrindle::OpenVisMedCalendarDS(bool isPrmDoctChecked, const QString& doctIdSet, const QDate& dt) {
  return RunBuilder(1, [&](TfrmIndic& indic) {
    // The condition tests the doctor found through GET_DOCTSPC_DESCR, which is joined as an outer
    // join. With the filter on, rows without a doctor therefore drop out, because NULL is in no
    // list; with it off they stay in the calendar.
    const QString staff = isPrmDoctChecked && !cntAll(doctIdSet)
                              ? QStringLiteral(" AND (Gd.DOCT_ID IN (%1))").arg(CsvToIdList(doctIdSet))
                              : QString();
    // VISMD_FACT is 'Да' when the same patient has a visit on the appointed day. The subquery
    // matches patient and date alone, so a visit to another doctor counts too. VIS_DT is cast to
    // DATE before it is compared with the appointed day, so a time of day in it does not matter.
    // DISTINCT folds equal rows, for instance when one patient has two earlier visits to the same
    // specialist with the same next date and the same history data.
    OpenSel(QStringLiteral(
                "SELECT DISTINCT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                "Mpi.DOCTSPC_ID, Gd.DOCTSPC_DESCR, IIF(EXISTS (SELECT 1 FROM VISITMED V2 WHERE (V2.PRS_CD = Vm.PRS_CD) "
                "AND (CAST(V2.VIS_DT AS DATE) = Vm.VISMD_DT_NEXT)), CAST('Да' AS VARCHAR(2)), CAST('' AS VARCHAR(2))) AS "
                "VISMD_FACT FROM VISITMED Vm INNER JOIN "
                "PERSON Prs ON (Prs.PRS_CD = Vm.PRS_CD) INNER JOIN MEDPERSSETITM Mpi ON ((Mpi.MDPRSSET_ID = "
                "Vm.MDPRSSET_ID) AND (Mpi.DOCTSPC_MAIN = 1)) LEFT OUTER JOIN GET_DOCTSPC_DESCR(Mpi.DOCTSPC_ID) Gd ON (1 = "
                "1) LEFT OUTER JOIN GET_PERSHIST(Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE)) H ON (H.PRS_ID_OUT = Vm.PRS_CD) "
                "WHERE (Vm.VISMD_DT_NEXT = :Dt)%1 ORDER BY Gd.DOCTSPC_DESCR, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC")
                .arg(staff),
            [&](TIBQuery* q) { q->ParamByName(QStringLiteral("Dt")).SetAsDate(dt); }, indic);
    clDSSel->First();
    RepTitle = QStringLiteral("Календарь приема на дату: %1").arg(DateToStr(dt));
  });
}

// Counts visits by staff set in one statement and turns the outcome of RunBuilder into a flag:
// true when it gives back a dataset. The staff set is an outer join, so visits whose set has no
// MEDPERSSET row are still counted, with an empty description. The period is tested on the date
// part of VIS_DT, which keeps visits late on the last day.
bool TDtMdBrindle::OpenVisMedCntDoctUslDS(int lpuId, const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuilder(1, [&](TfrmIndic& indic) {
           OpenSel(QStringLiteral("SELECT Vm.MDPRSSET_ID, Ms.MDPRSSET_DESCR, CAST(NULL AS VARCHAR(8)) AS USL_CDE, CAST(NULL "
                                  "AS VARCHAR(64)) AS USL_NAME, COUNT(DISTINCT Vm.VISMD_CD) AS VISMD_CD_CNT FROM VISITMED "
                                  "Vm LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID) WHERE "
                                  "(CAST(Vm.VIS_DT AS DATE) BETWEEN :DtBeg AND :DtEnd) AND (Vm.LPU_ID = %1) GROUP BY "
                                  "Vm.MDPRSSET_ID, Ms.MDPRSSET_DESCR ORDER BY Ms.MDPRSSET_DESCR")
                       .arg(lpuId),
                   cntBindPeriod(dtBeg, dtEnd), indic);
           clDSSel->First();
           RepTitle = QStringLiteral("Количество посещений по врачу и услуге за период: %1 - %2")
                          .arg(DateToStr(dtBeg), DateToStr(dtEnd));
         }) != nullptr;
}

// Gives a single row with two numbers, patients and visits. An aggregate without GROUP BY returns
// its row even when nothing matches, so an empty period shows zeros and not an empty result. A
// patient with three visits in the period adds 1 to PRS_CNT and 3 to VISMD_CNT.
TClientDataSet* TDtMdBrindle::OpenVisMdCntUslDS(int lpuId, const QString& uslIdSet, const QDate& dtBeg,
                                                const QDate& dtEnd) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // A service of the set directly or as the service of its case.
    const QString usl = cntAll(uslIdSet)
                            ? QString()
                            : QStringLiteral(" AND EXISTS (SELECT 1 FROM VISITUSL Vu LEFT OUTER JOIN PERSSLUCH Ps ON "
                                             "(Ps.PRSSL_ID = Vu.PRSSL_ID) WHERE (Vu.VISMD_CD = Vm.VISMD_CD) AND ((Vu.USL_CD "
                                             "IN (%1)) OR (Ps.USL_CD IN (%1))))")
                                  .arg(CsvToIdList(uslIdSet));
    // The service condition is an EXISTS, so it picks visits without multiplying their rows. Its
    // own markers are already filled when it gets here: arg replaces both %1 in it with the id
    // list. The chained calls then fill this text from the lowest marker up, first the institution
    // as %1, then the condition as %2, so their order matters.
    OpenSel(QStringLiteral("SELECT COUNT(DISTINCT Vm.PRS_CD) AS PRS_CNT, COUNT(DISTINCT Vm.VISMD_CD) AS VISMD_CNT FROM "
                           "VISITMED Vm WHERE (CAST(Vm.VIS_DT AS DATE) BETWEEN :DtBeg AND :DtEnd) AND (Vm.LPU_ID = %1)%2")
                .arg(lpuId)
                .arg(usl),
            cntBindPeriod(dtBeg, dtEnd), indic);
    clDSSel->First();
    RepTitle = QStringLiteral("Количество посещений по услуге за период %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}

// Counts patients and visits of registry rows by registry type for a range of header ids. Both
// borders belong to the range, and a first id above the last gives no rows. The type table is an
// outer join, so a code without a type row still shows its counts, with an empty name.
TClientDataSet* TDtMdBrindle::OpenVisMdCntOssidTpDS(int lpuId, int ossidHdIdBeg, int ossidHdIdEnd,
                                                    const QString& ossidTpCdSet) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // "-1" or empty: every registry type.
    const QString tp = cntAll(ossidTpCdSet)
                           ? QString()
                           : QStringLiteral(" AND (R.OSSIDTP_CD IN (%1))").arg(CsvToIdList(ossidTpCdSet));
    // The rows of the institution's items of the headers.
    OpenSel(QStringLiteral("SELECT R.OSSIDTP_CD, T.OSSIDTP_NAME, COUNT(DISTINCT R.PRS_CD) AS PRS_CNT, COUNT(DISTINCT "
                           "R.VISMD_CD) AS VISMD_CNT FROM REESTR R INNER JOIN OSSIDHDITM Hi ON (Hi.OSSIDHDITM_ID = "
                           "R.OSSIDHDITM_ID) LEFT OUTER JOIN OSSIDTYPE T ON (T.OSSIDTP_CD = R.OSSIDTP_CD) WHERE "
                           "(R.OSSIDHD_ID BETWEEN :HdBeg AND :HdEnd) AND (Hi.LPU_ID = :LPU_ID)%1 GROUP BY R.OSSIDTP_CD, "
                           "T.OSSIDTP_NAME ORDER BY R.OSSIDTP_CD")
                .arg(tp),
            [&](TIBQuery* q) {
              q->ParamByName(QStringLiteral("HdBeg")).SetAsInteger(ossidHdIdBeg);
              q->ParamByName(QStringLiteral("HdEnd")).SetAsInteger(ossidHdIdEnd);
              q->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
            },
            indic);
    clDSSel->First();
    // The header ids are shown divided by 100 with two decimals: 202403 reads as 2024.03 in the
    // title. The query itself compares the undivided integers.
    RepTitle = QStringLiteral("Количество посещений по виду реестра за период с %1 по %2")
                   .arg(ossidHdIdBeg / 100.0, 0, 'f', 2)
                   .arg(ossidHdIdEnd / 100.0, 0, 'f', 2);
    indic.StepIt();
  });
}

// Fills the result in two rounds over the same territory columns: courses that ended in the
// period, then visits made in it. Visits are merged into the course rows by address. Both rounds
// take the patient's registration address and count an address that cannot be unpacked under empty
// texts, so nobody is dropped for lack of one.
bool TDtMdBrindle::OpenUslCntTerrDS(int lpuId, const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
           // The region, district and town of the registration address, each
           // its name, a blank and its abbreviation (empty parts as '').
           const QString place = QStringLiteral(
               "COALESCE(A.RGN_CD, '') AS RGN_CD, COALESCE(A.RGN_NAME, '') || ' ' || COALESCE(A.RGN_SOCR, '') AS "
               "RGN_DESCR, COALESCE(A.DISTR_NAME, '') || ' ' || COALESCE(A.DISTR_SOCR, '') AS DISTR_DESCR, "
               "COALESCE(A.TOWN_NAME, '') || ' ' || COALESCE(A.TOWN_SOCR, '') AS TOWN_DESCR");
           // The marker is the alias of the table that carries the patient, Pc for courses and Vm
           // for visits. The join condition 1 = 1 is enough because the procedure is already
           // called with the patient's own address id.
           const QString addr = QStringLiteral(
               " INNER JOIN PERSON Prs ON (Prs.PRS_CD = %1.PRS_CD) LEFT OUTER JOIN ADDR_UNPACK_KLADR(Prs.ADDR_ID_REG, "
               "NULL) A ON (1 = 1)");
           // GROUP BY 1, 2, 3, 4 means the four columns of place. A column added to place must
           // also go into both GROUP BY lists, the index below, the search key and the copied
           // names. VISMD_CD_CNT is selected as a typed NULL only to create the field that the
           // visit round fills.
           OpenSel(QStringLiteral("SELECT %1, COUNT(DISTINCT Pc.PRSCS_CD) AS PRSCS_CD_CNT, SUM(Pc.PRSCS_DAY_CNT) AS "
                                  "PRSCS_DAY_CNT, CAST(NULL AS INTEGER) AS VISMD_CD_CNT FROM PERSCURS Pc%2 WHERE "
                                  "(Pc.PRSCS_DT_END BETWEEN :DtBeg AND :DtEnd) AND (Pc.LPU_ID = :LPU_ID) GROUP BY 1, 2, 3, 4")
                       .arg(place, addr.arg(QStringLiteral("Pc"))),
                   cntBindPeriodLpu(dtBeg, dtEnd, lpuId), indic);
           // Must be set before the visit round, since FindKey searches by the current index. Its
           // fields stand in the same order as the first four columns of the visit query, from
           // which the key is built by position.
           clDSSel->SetIndexFieldNames(QStringLiteral("RGN_CD;RGN_DESCR;DISTR_DESCR;TOWN_DESCR"));
           // The visits of the same address (empty matching empty) join the
           // course row, or make a row of their own.
           BrindleEach(IBqryTmp,
                       SqlText = QStringLiteral("SELECT %1, COUNT(DISTINCT Vm.VISMD_CD) AS VISMD_CD_CNT FROM VISITMED "
                                                "Vm%2 WHERE (CAST(Vm.VIS_DT AS DATE) BETWEEN :DtBeg AND :DtEnd) AND "
                                                "(Vm.LPU_ID = :LPU_ID) GROUP BY 1, 2, 3, 4")
                                     .arg(place, addr.arg(QStringLiteral("Vm"))),
                       cntBindPeriodLpu(dtBeg, dtEnd, lpuId), [&](TIBQuery* q) {
                         const QVariantList key = {q->Field(0)->Value(), q->Field(1)->Value(), q->Field(2)->Value(),
                                                   q->Field(3)->Value()};
                         // Found: the course row is edited and keeps its course numbers. Not
                         // found: a new row gets the four address values and its course columns
                         // stay NULL. With 3 courses and 10 visits for one town the row reads 3
                         // and 10; a town with visits only has no course count at all.
                         if (clDSSel->FindKey(key)) {
                           clDSSel->Edit();
                         } else {
                           clDSSel->Append();
                           BrindleCopy(*clDSSel, q, {"RGN_CD", "RGN_DESCR", "DISTR_DESCR", "TOWN_DESCR"});
                         }
                         BrindleSet(*clDSSel, "VISMD_CD_CNT", q->FieldByName(QStringLiteral("VISMD_CD_CNT"))->Value());
                         clDSSel->Post();
                       });
           clDSSel->First();
           RepTitle = QStringLiteral("Количество услуг по территории за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
           indic.StepIt();
         }) != nullptr;
}

// Counts the change log by user, table and action for the period. The rows are collected in a
// dataset defined here, whose index on the same three fields serves both the lookup while filling
// and the final order.
TClientDataSet* TDtMdBrindle::OpenOperLoadDS(const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuilder(1, [&](TfrmIndic& indic) {
    BrindleDefine(*clDSSel,
                  {{"USER_NAME", ftString, 24},
                   {"TABLE_NAME", ftString, 32},
                   {"TABLE_DESCR", ftString, 48},
                   {"ACTION", ftString, 1},
                   {"CNT", ftInteger, 0}},
                  QStringLiteral("USER_NAME;TABLE_NAME;ACTION"));
    // Readable names for five of the tables. A table that is not in this list is still counted,
    // but its TABLE_DESCR stays NULL.
    const std::pair<const char*, const char*> descr[] = {{"VISITMED", "Посещение врача"},
                                                         {"VISITUSL", "Услуга при посещении врача"},
                                                         {"VISITDS", "Диагноз для услуги при посещении врача"},
                                                         {"PERSCURS", "Курс лечения"},
                                                         {"PERSSLUCH", "ЗС лечения"}};
    // The whole of DtEnd: before the midnight that follows it.
    BrindleEach(IBqryTmp,
                SqlText = QStringLiteral("SELECT LGCH_USER_NAME, LGCH_TABLE_NAME, LGCH_ACTION, COUNT(*) AS CNT FROM "
                                         "LOGCHANGE WHERE (LGCH_DT >= :DtBeg) AND (LGCH_DT < :DtNext) GROUP BY "
                                         "LGCH_USER_NAME, LGCH_TABLE_NAME, LGCH_ACTION"),
                [&](TIBQuery* q) {
                  q->ParamByName(QStringLiteral("DtBeg")).SetAsDate(dtBeg);
                  q->ParamByName(QStringLiteral("DtNext")).SetAsDate(dtEnd.addDays(1));
                },
                [&](TIBQuery* q) {
                  // Trimmed before use because the texts serve as the search key and the table
                  // name is compared exactly with the names in descr; trailing blanks would make
                  // both miss.
                  const QString user = BrindleText(q, "LGCH_USER_NAME").trimmed(), table = BrindleText(q, "LGCH_TABLE_NAME").trimmed(),
                                action = BrindleText(q, "LGCH_ACTION").trimmed();
                  if (clDSSel->FindKey(QVariantList{user, table, action})) {
                    clDSSel->Edit();
                  } else {
                    clDSSel->Append();
                    // The cuts repeat the sizes given to BrindleDefine above: 24, 32 and 1. Change
                    // a field size and its cut together.
                    BrindleSet(*clDSSel, "USER_NAME", user.left(24));
                    BrindleSet(*clDSSel, "TABLE_NAME", table.left(32));
                    BrindleSet(*clDSSel, "ACTION", action.left(1));
                    for (const auto& [t, d] : descr)
                      if (table == QLatin1String(t)) BrindleSet(*clDSSel, "TABLE_DESCR", QString::fromUtf8(d));
                  }
                  BrindleSet(*clDSSel, "CNT", q->FieldByName(QStringLiteral("CNT"))->AsInteger());
                  clDSSel->Post();
                });
    clDSSel->First();
    RepTitle = QStringLiteral("Загрузка оператора за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}

// Collects three kinds of work in one dataset: visit services outside finished cases, visit
// services of finished cases, and courses. The distinct counts hold within one row only. A patient
// with two services makes two rows with PRS_CD_CNT 1 each, so adding the rows up does not give the
// number of patients.
TClientDataSet* TDtMdBrindle::OpenUslCntDoctTpPayDS(bool isPrmDoctChecked, const QString& doctIdSet, const QDate& dtBeg,
                                                    const QDate& dtEnd) {
  return RunBuilder(3, [&](TfrmIndic& indic) {
    // Holds the columns of the three passes together; what a pass does not select stays NULL, such
    // as the case service outside pass 2. No index is given yet, because add relies on new rows
    // landing at the end.
    BrindleDefine(*clDSSel,
                  {{"MDPRSSET_ID", ftInteger, 0},         {"MDPRSSET_DESCR", ftString, 1024},
                   {"USL_CD_JOIN", ftString, 32},         {"USL_NAME_JOIN", ftString, 320},
                   {"SIZE_ID", ftInteger, 0},             {"SIZE_CD", ftString, 3},
                   {"SIZE_NAME_SH", ftString, 16},        {"USL_CD_JOIN_PRSSL", ftString, 32},
                   {"USL_NAME_JOIN_PRSSL", ftString, 320}, {"USL_CD_JOIN_PRSCS", ftString, 32},
                   {"USL_NAME_JOIN_PRSCS", ftString, 320}, {"TPP_CD", ftSmallint, 0},
                   {"TPP_NAME", ftString, 128},           {"RGNTP_CD", ftSmallint, 0},
                   {"RGNTP_NAME", ftString, 32},          {"PRS_CD_CNT", ftInteger, 0},
                   {"VISMD_CD_CNT", ftInteger, 0},        {"PRSSL_ID_CNT", ftInteger, 0},
                   {"PRSCS_CD_CNT", ftInteger, 0},        {"SM_VISUSL_QTY", ftFloat, 0}},
                  QString());
    // The members are tested with EXISTS: a set with two chosen doctors
    // counts its quantity once.
    const bool staffOn = isPrmDoctChecked && doctIdSet.trimmed() != QLatin1String("-1");
    // Runs one pass, stores its text in SqlText, appends its rows and completes each with the name
    // of its region type. Each call moves the indicator one step, so the three calls make up the
    // three steps announced to RunBuilder.
    auto add = [&](const QString& sql) {
      BrindleEach(IBqryTmp, SqlText = sql, cntBindPeriod(dtBeg, dtEnd), [&](TIBQuery* q) {
        BrindleAppendRow(*clDSSel, q);
        // Returns to the row just appended. This works only while the dataset has no sort index;
        // with one, the last row would be the last in sort order and the name would go to a
        // different record.
        clDSSel->Last();
        QString name;
        // The lookup is skipped when the lookup module does not exist or the row has no region
        // type. The name then stays empty, and the empty text is written to the field.
        if (gDtMdLookup && !clDSSel->FieldByName(QStringLiteral("RGNTP_CD"))->IsNull())
          gDtMdLookup->GetRgnTpName(clDSSel->FieldByName(QStringLiteral("RGNTP_CD"))->Value(), name);
        clDSSel->Edit();
        BrindleSet(*clDSSel, "RGNTP_NAME", name.left(32));
        clDSSel->Post();
      });
      indic.StepIt();
    };
    // Eight columns shared by the passes. With the staff set and its description in front they
    // give the ten grouped positions of passes 1 and 3; pass 2 adds code and name of the case's
    // service and groups by twelve. The first two markers take an alias suffix, by which pass 3
    // sends the service to the PRSCS columns.
    const QString usl = QStringLiteral(
        "U.USL_CD_JOIN%1, U.USL_NAME_JOIN%2, Sz.SIZE_ID, Sz.SIZE_CD, Sz.SIZE_NAME_SH, %3 AS TPP_CD, Tp.TPP_NAME, "
        "Gp.RGNTP_CD");
    // Markers in order: service, payment type, staff set, patient, and the date for which the
    // policy is looked up. They are outer joins, so a record without a service, unit or policy is
    // still counted, with empty columns. The aliases U, Sz, Tp, Ms and Gp are the ones the shared
    // column list uses.
    const QString joins = QStringLiteral(
        " LEFT OUTER JOIN USL U ON (U.USL_CD = %1) LEFT OUTER JOIN SIZEQTTY Sz ON (Sz.SIZE_ID = U.SIZE_ID_MAIN) LEFT OUTER "
        "JOIN TYPEPAY Tp ON (Tp.TPP_CD = %2) LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = %3) LEFT OUTER JOIN "
        "GET_PRS_POLICY_ONE(%4, %2, %5) Gp ON ((Gp.PRS_CD_OUT = %4) AND (Gp.TPP_CD_OUT = %2) AND (Gp.DT_OUT = %5))");
    // 1. Visit services outside cases or of cases without an end date.
    add(QStringLiteral("SELECT Vm.MDPRSSET_ID, Ms.MDPRSSET_DESCR, %1, COUNT(DISTINCT Vm.PRS_CD) AS PRS_CD_CNT, "
                       "COUNT(DISTINCT Vm.VISMD_CD) AS VISMD_CD_CNT, SUM(Vu.VISUSL_QTY) AS SM_VISUSL_QTY FROM VISITMED Vm "
                       "LEFT OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN PERSSLUCH Ps ON "
                       "(Ps.PRSSL_ID = Vu.PRSSL_ID)%2 WHERE (CAST(Vm.VIS_DT AS DATE) BETWEEN :DtBeg AND :DtEnd) AND "
                       "((Vu.PRSSL_ID IS NULL) OR (Ps.PRSSL_DT_END IS NULL))%3 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10")
            .arg(usl.arg(QString(), QString(), QStringLiteral("Vu.TPP_CD")),
                 joins.arg(QStringLiteral("Vu.USL_CD"), QStringLiteral("Vu.TPP_CD"), QStringLiteral("Vm.MDPRSSET_ID"),
                           QStringLiteral("Vm.PRS_CD"), QStringLiteral("CAST(Vm.VIS_DT AS DATE)")),
                 BrindleStaffCond(staffOn, doctIdSet, "Vm.MDPRSSET_ID")));
    // 2. Visit services of the cases ended in the period.
    add(QStringLiteral("SELECT Vm.MDPRSSET_ID, Ms.MDPRSSET_DESCR, %1, Up.USL_CD_JOIN AS USL_CD_JOIN_PRSSL, "
                       "Up.USL_NAME_JOIN AS USL_NAME_JOIN_PRSSL, COUNT(DISTINCT Vm.PRS_CD) AS PRS_CD_CNT, COUNT(DISTINCT "
                       "Vm.VISMD_CD) AS VISMD_CD_CNT, COUNT(DISTINCT Ps.PRSSL_ID) AS PRSSL_ID_CNT, SUM(Vu.VISUSL_QTY) AS "
                       "SM_VISUSL_QTY FROM PERSSLUCH Ps INNER JOIN VISITUSL Vu ON (Vu.PRSSL_ID = Ps.PRSSL_ID) INNER JOIN "
                       "VISITMED Vm ON (Vm.VISMD_CD = Vu.VISMD_CD) LEFT OUTER JOIN USL Up ON (Up.USL_CD = Ps.USL_CD)%2 WHERE "
                       "(Ps.PRSSL_DT_END BETWEEN :DtBeg AND :DtEnd)%3 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12")
            .arg(usl.arg(QString(), QString(), QStringLiteral("Ps.TPP_CD")),
                 joins.arg(QStringLiteral("Vu.USL_CD"), QStringLiteral("Ps.TPP_CD"), QStringLiteral("Vm.MDPRSSET_ID"),
                           QStringLiteral("Vm.PRS_CD"), QStringLiteral("CAST(Vm.VIS_DT AS DATE)")),
                 BrindleStaffCond(staffOn, doctIdSet, "Vm.MDPRSSET_ID")));
    // 3. Courses ended in the period, with the course's service and its unit.
    add(QStringLiteral("SELECT Pc.MDPRSSET_ID, Ms.MDPRSSET_DESCR, %1, COUNT(DISTINCT Pc.PRS_CD) AS PRS_CD_CNT, "
                       "COUNT(DISTINCT Pc.PRSCS_CD) AS PRSCS_CD_CNT FROM PERSCURS Pc%2 WHERE (Pc.PRSCS_DT_END BETWEEN "
                       ":DtBeg AND :DtEnd)%3 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10")
            .arg(usl.arg(QStringLiteral(" AS USL_CD_JOIN_PRSCS"), QStringLiteral(" AS USL_NAME_JOIN_PRSCS"),
                         QStringLiteral("Pc.TPP_CD")),
                 joins.arg(QStringLiteral("Pc.USL_ID"), QStringLiteral("Pc.TPP_CD"), QStringLiteral("Pc.MDPRSSET_ID"),
                           QStringLiteral("Pc.PRS_CD"), QStringLiteral("Pc.PRSCS_DT_BEG")),
                 BrindleStaffCond(staffOn, doctIdSet, "Pc.MDPRSSET_ID")));
    // Set only after the three passes, as add needs the unsorted dataset. It mixes the rows of the
    // passes, so one staff set has its visit services and courses together.
    clDSSel->SetIndexFieldNames(
        QStringLiteral("MDPRSSET_DESCR;SIZE_ID;USL_CD_JOIN;USL_CD_JOIN_PRSSL;USL_CD_JOIN_PRSCS;TPP_CD;RGNTP_CD"));
    clDSSel->First();
    RepTitle = QStringLiteral("Количество услуг по врачу и виду оплаты за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
  });
}

// Builds one row per street with two texts, the even and the odd houses. Districts are not told
// apart: DISTINCT works without the district code, so a house entered the same way in two
// districts of the institution is listed once.
TClientDataSet* TDtMdBrindle::OpenUchAddrLstDS(int lpuId) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    BrindleDefine(*clDSSel,
                  {{"STRT_ID", ftInteger, 0},
                   {"STRT_DESCR", ftString, 64},
                   {"UCHADDRHS_LST_EVEN", ftString, 4096},
                   {"UCHADDRHS_LST_ODD", ftString, 4096}},
                  QStringLiteral("STRT_ID"));
    // The order of the statement decides the order inside the lists, since the entries are added
    // to the end as they arrive. Sorting by UCHAH_HS_KEY therefore has to stay even though the
    // dataset is sorted by street afterwards.
    BrindleEach(IBqryTmp,
                SqlText = QStringLiteral(
                    "SELECT DISTINCT Ua.STRT_ID, A.STRT_NAME, A.STRT_SOCR, Ua.UCHAH_HS_NMB, Ua.UCHAH_HS_LIT, "
                    "Ua.UCHAH_CRPS_NMB, Ua.UCHAH_CRPS_LIT, Ua.UCHAH_HS_KEY FROM UCHADDRHS Ua INNER JOIN UCH U ON (U.UCH_CD "
                    "= Ua.UCH_CD) LEFT OUTER JOIN ADDR_UNPACK_KLADR(Ua.ADDR_ID, Ua.STRT_ID) A ON (1 = 1) WHERE U.LPU_ID = "
                    ":Lpu ORDER BY A.STRT_NAME, A.STRT_SOCR, Ua.UCHAH_HS_KEY"),
                [&](TIBQuery* q) { q->ParamByName(QStringLiteral("Lpu")).SetAsInteger(lpuId); },
                [&](TIBQuery* q) {
                  const QVariant strt = q->FieldByName(QStringLiteral("STRT_ID"))->Value();
                  if (clDSSel->FindKey(strt)) {
                    clDSSel->Edit();
                  } else {
                    clDSSel->Append();
                    BrindleSet(*clDSSel, "STRT_ID", strt);
                    BrindleSet(*clDSSel, "STRT_DESCR",
                               QStringLiteral("%1. %2").arg(BrindleText(q, "STRT_SOCR"), BrindleText(q, "STRT_NAME")).left(64));
                  }
                  const QVariant nmb = q->FieldByName(QStringLiteral("UCHAH_HS_NMB"))->Value();
                  // A missing house number counts as even, as does 0. So 7 goes to the odd list,
                  // while 12 and an entry without a number go to the even one.
                  const bool odd = !VarIsNull(nmb) && nmb.toInt() % 2 != 0;
                  const char* list = odd ? "UCHADDRHS_LST_ODD" : "UCHADDRHS_LST_EVEN";
                  // An entry is a blank, the four parts without separators, and a comma: house 12,
                  // letter А, building 2 and no building letter give " 12А2,".
                  const QString entry = QStringLiteral(" %1%2%3%4,")
                                            .arg(BrindleText(q, "UCHAH_HS_NMB"), BrindleText(q, "UCHAH_HS_LIT").trimmed(),
                                                 BrindleText(q, "UCHAH_CRPS_NMB"), BrindleText(q, "UCHAH_CRPS_LIT").trimmed());
                  // A list ends after a whole entry: one that would not fit is left out.
                  const QString text = clDSSel->FieldByName(QLatin1String(list))->AsString();
                  // The limit is counted in characters and equals the size of both list fields. It
                  // is tested anew for every house: at 4090 characters an entry of 7 is left out,
                  // but a later one of 5 still goes in.
                  if (text.size() + entry.size() <= 4096) BrindleSet(*clDSSel, list, text + entry);
                  clDSSel->Post();
                });
    indic.StepIt();
    // The index on STRT_ID is needed until the last house is in, because FindKey searches by it.
    // Only then is the order changed to the street text for display.
    clDSSel->SetIndexFieldNames(QStringLiteral("STRT_DESCR"));
    clDSSel->First();
    RepTitle = QStringLiteral("Список адресов обслуживания");
    indic.StepIt();
  });
}
