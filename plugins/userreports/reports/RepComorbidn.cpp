// The comorbidity list and the short course and oncology lists; all read
// only, every key and date bound.
#include "RepComorbidn.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <utility>
#include <vector>

namespace {
using TComorbBinds = std::vector<std::pair<const char*, QVariant>>;

// The statement on q with its bound values, open.
TIBQuery* comorbOpen(TIBQuery* q, const QString& sql, const TComorbBinds& binds) {
  // The query passed in is reused for one statement after another, so it is closed before its text
  // is replaced. The result returned is q itself: opening the next statement on the same query
  // ends this one, and rows still needed must be read before that.
  q->Close();
  q->SetSQL(sql);
  // Values are bound after SetSQL because the parameters belong to the new text, and before Open
  // because that runs it. The names in binds are written without the colon, so "DT_BEG" fills
  // :DT_BEG.
  for (const auto& [name, value] : binds) q->ParamByName(QLatin1String(name)).SetAsVariant(value);
  q->Open();
  return q;
}

// The diagnosis lists: a range is a BETWEEN of both bounds, a single code an equality.
struct TComorbTerm {
  // Both bounds are compared as text and are inclusive, so the length of To decides which subcodes
  // fall in. With I20 to I259999, "I251" is inside and "I26" is outside. With J440 to J449, the
  // bare "J44" sorts before the range and "J4491" after it, so neither matches.
  const char* From;
  const char* To;  // null: a single code
};
// List 1 is searched among diagnoses of type 1 and decides which patients are considered at all.
// The list numbers 1, 2 and 3 are used by BuildDataSet as the DSTP_CD value too, so renumbering a
// list would also change the diagnosis type it is looked for in.
const TComorbTerm kComorbList1[] = {{"I20", "I259999"}, {"I10", "I119999"}, {"I12", "I139999"}, {"I60", "I699999"}};
// List 2, looked for among diagnoses of type 2 over the period plus the year before it.
const TComorbTerm kComorbList2[] = {{"E10", "E119999"}, {"J440", "J449"}, {"N181", "N189"}, {"E66", "E669999"}};
// List 3, looked for among diagnoses of type 3 with the same look-back. N189 is also the upper
// bound of a range in list 2, so that code can appear in either column, depending on the type it
// was recorded with.
const TComorbTerm kComorbList3[] = {{"I500", "I509"}, {"I48", "I499999"}, {"I44", "I459999"}, {"I279", nullptr},
                                    {"J182", nullptr}, {"N189", nullptr},  {"N19", "N199999"},  {"R02", "R029999"},
                                    {"J984", nullptr}, {"J439", nullptr},  {"D50", "D649999"}};

// The array is taken by reference so that its length N is deduced and a term added to a list needs
// no other change. Codes and column name are pasted into the statement as text, not bound, so they
// must stay constants of the code.
template <size_t N>
void comorbTerms(const TComorbTerm (&list)[N], const QString& col, QStringList& out) {
  for (const TComorbTerm& t : list)
    out << (t.To ? QStringLiteral("(%1 BETWEEN '%2' AND '%3')").arg(col, QLatin1String(t.From), QLatin1String(t.To))
                 : QStringLiteral("(%1 = '%2')").arg(col, QLatin1String(t.From)));
}
// "(term OR term ...)" of list 1, 2 or 3, or of all three (0).
QString comorbCond(int list, const QString& col) {
  // The outer parentheses matter: callers append the result after an AND, and without them the
  // first OR would cancel the institution, patient and period tests. A list number outside 0 to 3
  // would leave an empty pair of parentheses, which is not valid SQL.
  QStringList terms;
  if (list == 1 || list == 0) comorbTerms(kComorbList1, col, terms);
  if (list == 2 || list == 0) comorbTerms(kComorbList2, col, terms);
  if (list == 3 || list == 0) comorbTerms(kComorbList3, col, terms);
  return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}
// The visit diagnoses of one type and list of the institution's visits.
const char* const kComorbVisDs =
    "FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN VISITDS VisDS ON "
    "(VisDS.VISUSL_ID = VisUsl.VISUSL_ID) WHERE (VisMd.LPU_ID = :LPU_ID) AND (VisMd.VIS_DT >= :DT_BEG) AND "
    "(VisMd.VIS_DT < :DT_NEXT)";
}  // namespace

// ------------------------------------------------------------ comorbidity

TRepComorbidn::TRepComorbidn(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepBase(prm->RepFileName.Get(), dtMdObj),
      LPUId(prm->LPUId),
      DtBeg(PrmToDate(prm->DtBeg)),
      DtEnd(PrmToDate(prm->DtEnd)) {}

QDate TRepComorbidn::LookBackDate(const QDate& d) {
  // QDate does not roll a missing day over to the next month but becomes invalid, which is how the
  // leap day is noticed: 29.02.2024 gives 29.02.2023, which is invalid, and so 28.02.2023. Other
  // days of a month exist in every year and pass unchanged.
  const QDate same(d.year() - 1, d.month(), d.day());
  return same.isValid() ? same : QDate(d.year() - 1, d.month(), 28);
}

// Creates the empty result table in clDSSel. A failure is not thrown but kept in ErrMsg, and
// BuildDataSet turns it back into an exception; clearing ErrMsg first keeps the message of an
// earlier run from being reported.
bool TRepComorbidn::Prepare() {
  try {
    ErrMsg.clear();
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add("UCH_CD", ftInteger);
      // The text sizes here (32, 320 and 160) are repeated in the left() calls of BuildDataSet
      // that cut the values to fit, so change both together.
      ds.FieldDefs.Add("UCH_NAME", ftString, 32);
      ds.FieldDefs.Add("PRS_ID", ftInteger);
      ds.FieldDefs.Add("PRS_DESCR", ftString, 320);
      ds.FieldDefs.Add("DSUN_CD_MN_SET", ftString, 160);
      ds.FieldDefs.Add("DSUN_CD_SOP_SET", ftString, 160);
      ds.FieldDefs.Add("DSUN_CD_OSL_SET", ftString, 160);
      for (const char* f : {"HSPSH_CNT", "HSPSH_DAY_CNT", "PRSCS_CNT", "VISMDZAB_CNT", "VISMDDISPNABL_CNT",
                            "VISMDPROF_CNT", "PRSINV_CNT"})
        ds.FieldDefs.Add(QLatin1String(f), ftInteger);
    });
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Counts certificates closed by the institution within the period that have no parent certificate
// and whose closing diagnosis is in any of the three lists. The inner DISTINCT works on the id
// with both dates, so repeated rows of one certificate are not summed twice. Days include both
// ends: 01.03 to 10.03 is a difference of 9, plus 1, so 10.
bool TRepComorbidn::GetHspShCnt(int prsId, int& cnt, int& dayCnt) {
  try {
    TIBQuery* q = comorbOpen(
        DtMdQry->IBqryRead2(),
        QStringLiteral("SELECT COUNT(*), SUM(DATEDIFF(DAY FROM X.HSPSHSL_DT_BEG TO X.HSPSHSL_DT_END) + 1) FROM (SELECT "
                       "DISTINCT H.HSPSH_ID, H.HSPSHSL_DT_BEG, H.HSPSHSL_DT_END FROM HOSPSHEET H WHERE (H.LPU_ID_END = "
                       ":LPU_ID) AND (H.PRS_ID = :PRS_ID) AND (H.HSPSHSL_DT_END BETWEEN :DT_BEG AND :DT_END) AND "
                       "(H.HSPSH_ID_PAR IS NULL) AND ") +
            comorbCond(0, QStringLiteral("H.DSUN_CD_END")) + QStringLiteral(") X"),
        {{"LPU_ID", LPUId}, {"PRS_ID", prsId}, {"DT_BEG", DtBeg}, {"DT_END", DtEnd}});
    // With no certificates COUNT gives 0 but SUM gives NULL, which the default turns into 0 days.
    cnt = VarToIntDef(q->Field(0)->Value(), 0);
    dayCnt = VarToIntDef(q->Field(1)->Value(), 0);
    q->Close();
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// The patient's courses, visits and cases below are reached by the patient:
// their date tests are kept off the date indexes ("+ 0"), which the engine
// would otherwise take for a range of every record of the period per patient.
bool TRepComorbidn::GetPrsCsCnt(int prsId, int& cnt) {
  // The join to the closing diagnoses repeats a course once per matching diagnosis, hence
  // COUNT(DISTINCT). A course without an end date fails the BETWEEN and is left out, and the
  // service must belong to group 1.
  try {
    TIBQuery* q = comorbOpen(
        DtMdQry->IBqryRead2(),
        QStringLiteral("SELECT COUNT(DISTINCT PrsCs.PRSCS_CD) FROM PERSCURS PrsCs INNER JOIN PERSCURSDIAGNSEND PrsCsDs ON "
                       "(PrsCsDs.PRSCS_ID = PrsCs.PRSCS_CD) INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) WHERE "
                       "(PrsCs.LPU_ID = :LPU_ID) AND (PrsCs.PRS_CD = :PRS_ID) AND (PrsCs.PRSCS_DT_END + 0 BETWEEN "
                       ":DT_BEG AND :DT_END) AND (U.USLGRP_CD = 1) AND ") +
            comorbCond(0, QStringLiteral("PrsCsDs.DSUN_CD")),
        {{"LPU_ID", LPUId}, {"PRS_ID", prsId}, {"DT_BEG", DtBeg}, {"DT_END", DtEnd}});
    cnt = VarToIntDef(q->Field(0)->Value(), 0);
    q->Close();
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Fills three counters in two passes that do not overlap by service: services tied to no case,
// judged by the goal of the visit, then services of cases, judged by the goal of the case. profCnt
// is raised in both passes, so the counters are zeroed once at the start and not between them.
bool TRepComorbidn::GetVisCnt(int prsId, int& zabCnt, int& dispNablCnt, int& profCnt) {
  try {
    zabCnt = dispNablCnt = profCnt = 0;
    // The upper bound is the day after the period and is tested with "<", so that a time of day on
    // the last day still counts: for an end of 31.03 the bound is 01.04, and a visit on 31.03 at
    // 15:40 is inside.
    const TComorbBinds binds = {
        {"LPU_ID", LPUId}, {"PRS_ID", prsId}, {"DT_BEG", DtBeg}, {"DT_NEXT", DtEnd.addDays(1)}};
    // Visits outside cases, by the federal code of the visit's goal.
    TIBQuery* q = comorbOpen(DtMdQry->IBqryRead2(),
                             QStringLiteral("SELECT DISTINCT VisMd.VISMD_CD, TRIM(G.VISGL_CD_V025) FROM VISITMED VisMd "
                                            "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN "
                                            "VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) LEFT OUTER JOIN VISGOAL G "
                                            "ON (G.VISGL_CD = VisMd.VISGL_CD) WHERE (VisMd.LPU_ID = :LPU_ID) AND "
                                            "(VisMd.PRS_CD = :PRS_ID) AND (VisMd.VIS_DT + 0 >= :DT_BEG) AND "
                                            "(VisMd.VIS_DT + 0 < :DT_NEXT) AND (VisUsl.PRSSL_ID IS NULL) AND ") +
                                 comorbCond(0, QStringLiteral("VisDS.DSUN_CD")),
                             binds);
    // DISTINCT leaves one row per visit and goal however many services and diagnoses matched.
    // Goals are compared as text, so "1.0" must be stored in exactly that form; a visit with
    // another goal or none adds to no counter.
    for (; !q->Eof(); q->Next()) {
      const QString goal = VarToStr(q->Field(1)->Value()).trimmed();
      if (goal == u"1.0") ++zabCnt;
      if (goal == u"1.3") ++dispNablCnt;
      if (goal == u"2.3") ++profCnt;
    }
    q->Close();
    // Cases ending in the period, by their visits and the case's goal.
    q = comorbOpen(DtMdQry->IBqryRead2(),
                   QStringLiteral("SELECT DISTINCT VisUsl.VISMD_CD, TRIM(G.VISGL_CD_V025) FROM PERSSLUCH PrsSl INNER JOIN "
                                  "VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) LEFT OUTER JOIN VISGOAL G ON "
                                  "(G.VISGL_CD = PrsSl.VISGL_ID) WHERE (PrsSl.LPU_ID = :LPU_ID) AND (PrsSl.PRS_CD = "
                                  ":PRS_ID) AND (PrsSl.PRSSL_DT_END + 0 >= :DT_BEG) AND (PrsSl.PRSSL_DT_END + 0 < "
                                  ":DT_NEXT) AND ") +
                       comorbCond(0, QStringLiteral("PrsSl.DSUN_CD")),
                   binds);
    // The rows are visits, not cases: a case with goal 3.0 and three visits adds 3 to zabCnt. The
    // period is tested on the end of the case alone, so its visits from before the period begin
    // are counted as well.
    for (; !q->Eof(); q->Next()) {
      const QString goal = VarToStr(q->Field(1)->Value()).trimmed();
      if (goal == u"2.2" || goal == u"3.1") ++profCnt;
      if (goal == u"3.0") ++zabCnt;
    }
    q->Close();
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Unlike the other counts, this one has no institution test: it takes the patient's records from
// anywhere, provided they began within the period, both ends included.
bool TRepComorbidn::GetPrsInvCnt(int prsId, int& cnt) {
  try {
    TIBQuery* q = comorbOpen(DtMdQry->IBqryRead2(),
                             QStringLiteral("SELECT COUNT(DISTINCT I.PRSINV_ID) FROM PERSINV I WHERE (I.PRS_CD = :PRS_ID) "
                                            "AND (I.PRSINV_DT_BEG BETWEEN :DT_BEG AND :DT_END)"),
                             {{"PRS_ID", prsId}, {"DT_BEG", DtBeg}, {"DT_END", DtEnd}});
    cnt = VarToIntDef(q->Field(0)->Value(), 0);
    q->Close();
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// The sort puts the latest begin first, with the higher id deciding between equal dates, and only
// the first row is read. Of two open records begun in 2019 and 2023 the one of 2023 wins. The
// outer join keeps the code even when UCH has no matching row for the name.
bool TRepComorbidn::GetPrsUch(int prsId, int& uchCd, QString& uchName) {
  try {
    uchCd = 0;
    uchName.clear();
    TIBQuery* q = comorbOpen(DtMdQry->IBqryRead2(),
                             QStringLiteral("SELECT Pu.UCH_CD, U.UCH_NAME FROM PERSUCH Pu LEFT OUTER JOIN UCH U ON "
                                            "(U.UCH_CD = Pu.UCH_CD) WHERE (Pu.PRS_CD = :PRS_ID) AND (Pu.PRSUCH_DT_BEG <= "
                                            ":DT) AND ((Pu.PRSUCH_DT_END IS NULL) OR (Pu.PRSUCH_DT_END >= :DT)) ORDER BY "
                                            "Pu.PRSUCH_DT_BEG DESC, Pu.PRSUCH_ID DESC"),
                             {{"PRS_ID", prsId}, {"DT", DtBeg}});
    if (!q->Eof()) {
      uchCd = VarToIntDef(q->Field(0)->Value(), 0);
      uchName = VarToStr(q->Field(1)->Value());
    }
    q->Close();
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Finds the patients by their main diagnoses first, then decides patient by patient whether a row
// is due. IBqryRead1 serves the patient list and the diagnosis codes, while the count methods use
// IBqryRead2. Any failure, including a false from those methods, becomes an exception that ends
// the build with a null result.
TDataSet* TRepComorbidn::BuildDataSet() {
  try {
    StartIndic(1);
    const QDate lookBack = LookBackDate(DtBeg);
    if (!Prepare()) throw Exception(ErrMsg);
    TIBQuery* q = DtMdQry->IBqryRead1();
    const TComorbBinds period = {{"LPU_ID", LPUId}, {"DT_BEG", DtBeg}, {"DT_NEXT", DtEnd.addDays(1)}};
    // kComorbVisDs already ends inside its WHERE clause, so further tests are simply added with
    // AND. DISTINCT gives each patient once, whatever the number of visits.
    SqlText = QStringLiteral("SELECT DISTINCT VisMd.PRS_CD ") + QLatin1String(kComorbVisDs) +
              QStringLiteral(" AND (VisDS.DSTP_CD = 1) AND ") + comorbCond(1, QStringLiteral("VisDS.DSUN_CD"));
    comorbOpen(q, SqlText, period);
    frmIndic->StepIt();
    std::vector<int> keys;
    // The keys are copied out and the query closed before the loop over patients, because codes()
    // below opens its own statements on the same q.
    for (; !q->Eof(); q->Next()) keys.push_back(q->Field(0)->AsInteger());
    q->Close();
    frmIndic->SetPosValue(0);
    // The progress restarts with one step per patient; the lower limit of 1 keeps the range from
    // being empty when nobody was found.
    frmIndic->SetMaxValue(std::max<int>(1, int(keys.size())));
    frmIndic->repaint();
    // The codes of one type and list of the patient's visits from a date on.
    const auto codes = [&](int prsId, int list, const QDate& from) {
      // The list number is put into the statement twice, as the diagnosis type and as the choice
      // of code list. Codes are sorted as stored and get their dot only for display; no match
      // gives an empty string, which the caller uses as its test.
      QStringList out;
      comorbOpen(q,
                 QStringLiteral("SELECT DISTINCT VisDS.DSUN_CD ") + QLatin1String(kComorbVisDs) +
                     QStringLiteral(" AND (VisMd.PRS_CD = :PRS_ID) AND (VisDS.DSTP_CD = %1) AND ").arg(list) +
                     comorbCond(list, QStringLiteral("VisDS.DSUN_CD")) + QStringLiteral(" ORDER BY 1"),
                 {{"LPU_ID", LPUId}, {"DT_BEG", from}, {"DT_NEXT", DtEnd.addDays(1)}, {"PRS_ID", prsId}});
      for (; !q->Eof(); q->Next()) out << DgnsCdDotted(VarToStr(q->Field(0)->Value()).trimmed());
      q->Close();
      return out.join(QStringLiteral(", "));
    };
    for (int prsId : keys) {
      // The main diagnosis must fall in the period itself, the other two may be up to a year
      // older. For 01.01.2024 to 31.03.2024 they are searched from 01.01.2023 to 31.03.2024.
      const QString mn = codes(prsId, 1, DtBeg);
      const QString sop = codes(prsId, 2, lookBack);
      const QString osl = codes(prsId, 3, lookBack);
      // One concomitant or complicating diagnosis is enough for a row. The test comes before the
      // counts so that patients who will not be listed cost no further statements.
      if (!sop.isEmpty() || !osl.isEmpty()) {
        int hspSh = 0, hspShDays = 0, prsCs = 0, zab = 0, dispNabl = 0, prof = 0, inv = 0, uchCd = 0;
        QString uchName;
        // The chain stops at the first method that fails, so ErrMsg still holds the message of
        // that one when it is thrown.
        if (!GetHspShCnt(prsId, hspSh, hspShDays) || !GetPrsCsCnt(prsId, prsCs) ||
            !GetVisCnt(prsId, zab, dispNabl, prof) || !GetPrsInvCnt(prsId, inv) || !GetPrsUch(prsId, uchCd, uchName))
          throw Exception(ErrMsg);
        // Name and sex are taken as they stand today, not as they were in the period; the oncology
        // list below uses the date of its record instead.
        Person->SetId(prsId);
        if (!Person->LoadOnDate(Today())) throw Exception(Person->LastError());
        const TPrsHist& h = *Person->Hist();
        // The look-ups and the loading of the person come before Append, so a failure in them
        // leaves no half-filled row in the table.
        clDSSel->Append();
        clDSSel->FieldByName(QStringLiteral("UCH_CD"))->SetValue(uchCd);
        clDSSel->FieldByName(QStringLiteral("UCH_NAME"))->SetValue(uchName.left(32));
        clDSSel->FieldByName(QStringLiteral("PRS_ID"))->SetValue(prsId);
        clDSSel->FieldByName(QStringLiteral("PRS_DESCR"))
            ->SetValue(QStringLiteral("%1 %2 %3, %4, %5")
                           .arg(h.Surname(), h.Name(), VarToStr(h.Patronymic()), h.Sex(),
                                Person->DtBirth().isValid() ? DateToStr(Person->DtBirth()) : QString())
                           .left(320));
        clDSSel->FieldByName(QStringLiteral("DSUN_CD_MN_SET"))->SetValue(mn.left(160));
        clDSSel->FieldByName(QStringLiteral("DSUN_CD_SOP_SET"))->SetValue(sop.left(160));
        clDSSel->FieldByName(QStringLiteral("DSUN_CD_OSL_SET"))->SetValue(osl.left(160));
        const std::pair<const char*, int> counts[] = {{"HSPSH_CNT", hspSh},       {"HSPSH_DAY_CNT", hspShDays},
                                                      {"PRSCS_CNT", prsCs},       {"VISMDZAB_CNT", zab},
                                                      {"VISMDDISPNABL_CNT", dispNabl}, {"VISMDPROF_CNT", prof},
                                                      {"PRSINV_CNT", inv}};
        for (const auto& [f, v] : counts) clDSSel->FieldByName(QLatin1String(f))->SetValue(v);
        clDSSel->Post();
      }
      // Patients without a row are stepped too, since the maximum was set from the full number of
      // keys.
      frmIndic->StepIt();
    }
    // The order is set after filling, by district code and then description. Patients without a
    // valid district carry code 0 and so come before those with positive codes.
    clDSSel->SetIndexFieldNames(QStringLiteral("UCH_CD;PRS_DESCR"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    // The count methods catch their exceptions without closing IBqryRead2, so a statement that
    // failed while being read may still be open here.
    if (DtMdQry->IBqryRead2()->Active()) DtMdQry->IBqryRead2()->Close();
    BuildFailed(e, true);
    return nullptr;
  }
}

void TRepComorbidn::GetRepTitle(QString& title) {
  title = QStringLiteral("Список пациентов с коморбидной патологией за период: ") + BrindlePeriod(DtBeg, DtEnd);
}

// ------------------------------------------------------------- oncology

TRepPersSlOncLst::TRepPersSlOncLst(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepBase(prm->RepFileName.Get(), dtMdObj), DtBeg(PrmToDate(prm->DtBeg)), DtEnd(PrmToDate(prm->DtEnd)) {}

bool TRepPersSlOncLst::Prepare() {
  try {
    ErrMsg.clear();
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add("PRSSLONC_DT", ftDate);
      ds.FieldDefs.Add("PRS_DESCR", ftString, 160);
      ds.FieldDefs.Add("PRSSLONC_SUSP", ftString, 3);
    });
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

TDataSet* TRepPersSlOncLst::BuildDataSet() {
  try {
    StartIndic(2);
    if (!Prepare()) throw Exception(ErrMsg);
    frmIndic->StepIt();
    // GET_PERSHIST is asked for the date of each record, so the name is the one valid then. The
    // outer joins keep a record whose person or history is not found, with those parts blank.
    SqlText = QStringLiteral(
        "SELECT Onc.PRSSLONC_DT, Onc.PRS_ID, Onc.PRSSLONC_SUSP, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, "
        "Prs.PRS_DT_BITH FROM PERSSLONC Onc LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Onc.PRS_ID) LEFT OUTER JOIN "
        "GET_PERSHIST(Onc.PRS_ID, Onc.PRSSLONC_DT) H ON (H.PRS_ID_OUT = Onc.PRS_ID) WHERE (Onc.PRSSLONC_DT BETWEEN "
        ":DT_BEG AND :DT_END)");
    TIBQuery* q = comorbOpen(DtMdQry->IBqryRead1(), SqlText, {{"DT_BEG", DtBeg}, {"DT_END", DtEnd}});
    frmIndic->StepIt();
    for (; !q->Eof(); q->Next()) {
      const auto s = [&](const char* f) { return VarToStr(q->FieldValue(QLatin1String(f))); };
      // A missing birth date is tested before conversion and leaves the last part of the
      // description empty.
      const QVariant birth = q->FieldValue(QStringLiteral("PRS_DT_BITH"));
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("PRSSLONC_DT"))->SetValue(q->FieldValue(QStringLiteral("PRSSLONC_DT")));
      clDSSel->FieldByName(QStringLiteral("PRS_DESCR"))
          ->SetValue(QStringLiteral("%1, %2 %3, %4, %5, %6")
                         .arg(s("PRS_ID"), s("PRS_SURNAME"), s("PRS_NAME"), s("PRS_PATRONYMIC"), s("PRS_SEX"),
                              VarIsClear(birth) ? QString() : DateToStr(birth.toDate()))
                         .left(160));
      // Only the value 1 is shown as "Да"; NULL and other numbers give "Нет".
      clDSSel->FieldByName(QStringLiteral("PRSSLONC_SUSP"))
          ->SetValue(VarToIntDef(q->FieldValue(QStringLiteral("PRSSLONC_SUSP")), 0) == 1 ? QStringLiteral("Да")
                                                                                          : QStringLiteral("Нет"));
      clDSSel->Post();
    }
    q->Close();
    frmIndic->StepIt();
    clDSSel->SetIndexFieldNames(QStringLiteral("PRSSLONC_DT"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, true);
    return nullptr;
  }
}

void TRepPersSlOncLst::GetRepTitle(QString& title) {
  title = QStringLiteral("Список пациентов со слкчаями ЗНО за период: ") + BrindlePeriod(DtBeg, DtEnd);
}

// -------------------------------------------------- the short course lists

namespace {
// One statement copied into ds: the progress "Подготовка отчета...", two steps.
TDataSet* comorbCopy(TRepBase& rep, const QString& sql, const QDate& beg, const QDate& end) {
  // Shared by the two lists below. The statement must contain :DT_BEG and :DT_END, the two
  // parameters bound here. Nothing is caught, so an error reaches the try block of the calling
  // BuildDataSet, and the table returned is the report's own clDSSel, which the caller must not
  // delete.
  rep.frmIndic->Start(2, QStringLiteral("Подготовка отчета..."));
  rep.SqlText = sql;
  TIBQuery* q = comorbOpen(rep.DtMdQry->IBqryRead1(), sql, {{"DT_BEG", beg}, {"DT_END", end}});
  rep.frmIndic->StepIt();
  TClientDataSet& ds = *rep.clDSSel;
  BrindleLoadTable(ds, q);
  rep.frmIndic->StepIt();
  ds.First();
  return &ds;
}
}  // namespace

TRepPrsCsOpCnt::TRepPrsCsOpCnt(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd)
    : TRepBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd) {}

TDataSet* TRepPrsCsOpCnt::BuildDataSet() {
  try {
    // The period is tested on the date of the operation, while the age is taken at the begin of
    // the course. Courses are counted, not operations: the same operation done twice in one course
    // adds 1, and two different operations add 1 to each of their rows. GROUP BY 1, 2, 3 refers to
    // the column positions, so keep the count last.
    return comorbCopy(*this,
                      QStringLiteral("SELECT Op.OPER_CD, Op.OPER_NAME, CALCVISAGE(Prs.PRS_DT_BITH, PrsCs.PRSCS_DT_BEG) AS "
                                     "PRS_AGE, COUNT(DISTINCT PrsCs.PRSCS_CD) AS PRSCSOP_CNT FROM PERSCURSOPER PrsCsOp "
                                     "INNER JOIN PERSCURS PrsCs ON (PrsCs.PRSCS_CD = PrsCsOp.PRSCS_ID) INNER JOIN PERSON "
                                     "Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) INNER JOIN OPERATION Op ON (Op.OPER_ID = "
                                     "PrsCsOp.OPER_ID) WHERE (PrsCsOp.PRSCSOP_DT_BEG BETWEEN :DT_BEG AND :DT_END) GROUP "
                                     "BY 1, 2, 3"),
                      DtBeg, DtEnd);
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsCsOpCnt::GetRepTitle(QString& title) {
  title = QStringLiteral("Количество операций за период: ") + BrindlePeriod(DtBeg, DtEnd);
}

TRepPrsCsLstLPUOut::TRepPrsCsLstLPUOut(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg,
                                       const QDate& dtEnd)
    : TRepBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd) {}

TDataSet* TRepPrsCsLstLPUOut::BuildDataSet() {
  try {
    // The inner join to LPU through LPU_ID_OUT is what limits the list to transferred courses: one
    // without a receiving institution finds no partner and drops out. The period is tested on the
    // course end, but the patient's name is the one valid at its begin.
    return comorbCopy(
        *this,
        QStringLiteral("SELECT DISTINCT PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG, PrsCs.PRSCS_DT_END, H.PRS_SURNAME, H.PRS_NAME, "
                       "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, Pdr.PODR_CD_JOIN, Pdr.PODR_NAME_JOIN, LpuOut.LPU_CD, "
                       "LpuOut.LPU_NAME FROM PERSCURS PrsCs INNER JOIN LPU LpuOut ON (LpuOut.LPU_ID = PrsCs.LPU_ID_OUT) "
                       "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) LEFT OUTER JOIN "
                       "GET_PERSHIST(PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG) H ON (H.PRS_ID_OUT = PrsCs.PRS_CD) LEFT OUTER JOIN "
                       "PODR Pdr ON (Pdr.PODR_ID = PrsCs.PODR_ID) WHERE (PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END) "
                       "ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC"),
        DtBeg, DtEnd);
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsCsLstLPUOut::GetRepTitle(QString& title) {
  title = QStringLiteral("Список пациентов, переведенных в другие организации за период: ") + BrindlePeriod(DtBeg, DtEnd);
}
