// The four dispensarisation exports: one ZL_LIST document each, written on
// the worker of the background runner (or the caller's thread without
// one). Every outside value is a bound parameter; the district list goes
// through CsvToIdList. The document is committed only after a normal end.
#include "DMServiceDLL.h"

#include "AppHandlers.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "IndicExt.h"
#include "PlugInPrm.h"
#include "PrsSearchConds.h"
#include "ServiceRules.h"
#include "ServiceStmt.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "XmlStreamFile.h"

#include <QUuid>
#include <memory>
#include <optional>

namespace {
// The two texts differ only by the final full stop: modes 1 and 4 use the first, modes 2 and 3 the
// second. The text becomes the message of the exception thrown on cancellation.
const QString cDspCancel = QStringLiteral("Отмена процесса по требованию пользователя");
const QString cDspCancelDot = QStringLiteral("Отмена процесса по требованию пользователя.");
// This format is for dates inside the document. Journal lines use DateToStr instead.
const QString cDspDocDate = QStringLiteral("yyyy-MM-dd");

// Runs fn where the user sees it: on the main thread, the worker waiting.
void dspOnMain(TProcThreadExt* thread, const std::function<void()>& fn) {
  // Callers pass lambdas that capture locals by reference, such as an error text or the caught
  // exception. That holds only because the call returns after fn has run; a queued call would
  // leave those references dangling.
  if (thread) TProcThreadExt::Synchronize(fn);
  else fn();
}

// The patient columns of a selection row.
struct TDspPrs {
  int PrsCd = 0;
  QVariant Surname, Name, Patronymic, Sex, Snils, Tel;
  QDate Birth;
};

// The columns are found by name, so each selection whose rows come here must include cDspPrsCols.
// The values are copied, and the result does not depend on the cursor staying on the row.
TDspPrs dspPrsOf(TIBQuery* q) {
  auto v = [q](const char* f) { return q->FieldByName(QLatin1String(f))->Value(); };
  TDspPrs p;
  p.PrsCd = q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
  p.Surname = v("PRS_SURNAME");
  p.Name = v("PRS_NAME");
  p.Patronymic = v("PRS_PATRONYMIC");
  p.Sex = v("PRS_SEX");
  p.Snils = v("PRS_SNILS");
  p.Tel = v("PRS_PHONE_WORK");
  p.Birth = q->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate();
  return p;
}

// Null becomes an empty string, so an attribute written through this function appears empty rather
// than being left out. Attributes that must be absent on null are tested separately in
// dspWriteZap.
QString dspStr(const QVariant& v) { return VarIsClear(v) ? QString() : v.toString(); }

// "%d, %s %s %s, %s, %s": code, names, sex and birth date of the journals.
QString dspPrsText(const TDspPrs& p) {
  // The number goes in first and the five texts in one call, which replaces all places in a single
  // pass, so a percent sign inside a name is not taken for a placeholder.
  return QStringLiteral("%1, %2 %3 %4, %5, %6")
      .arg(p.PrsCd)
      .arg(dspStr(p.Surname), dspStr(p.Name), dspStr(p.Patronymic), dspStr(p.Sex), DateToStr(p.Birth));
}

// What a ZAP says beyond the patient and the policy.
struct TDspZap {
  // The defaults serve modes 1, 2 and 4, which leave Place and Status alone; mode 3 sets both.
  // TpDisp 0 means no kind was chosen, and mode 3 skips such a row. An unset Comment or Rslt omits
  // the attribute, while an empty string writes it empty.
  QString NZap;  // empty: the policy row's identifier
  QDate DateD;
  int Place = 1;
  int TpDisp = 0;
  int Status = 6;
  std::optional<QString> Comment;
  std::optional<QString> Rslt;
};

// The policy of the patient on dt (the first row of the policy query);
// false without one.
bool dspPolicy(TIBQuery* pol, int prsCd, int tppCd, const QDate& dt) {
  // The query was prepared once by dspRunExport and is only closed, rebound and reopened per
  // patient. On success it stays open on the found row, which dspWriteZap then reads, so nothing
  // may reopen it between the two calls. A row whose PRSINS_ID is null counts as no policy.
  pol->Close();
  BindSqlParams(pol, {{QStringLiteral("PrsId"), prsCd}, {QStringLiteral("TppId"), tppCd}, {QStringLiteral("Dt"), dt}});
  pol->Open();
  return !pol->Eof() && !VarIsClear(pol->FieldByName(QStringLiteral("PRSINS_ID"))->Value());
}

// Call this only after dspPolicy returned true for the same patient, since the policy attributes
// come from the current row of pol. The ZAP carries attributes only, so all of them are written
// between Start and End.
void dspWriteZap(TXmlStreamFile& x, const TDspPrs& p, TIBQuery* pol, const TDspZap& z) {
  auto polVal = [pol](const char* f) { return pol->FieldByName(QLatin1String(f))->Value(); };
  x.Start("ZAP");
  x.Attribute("N_ZAP", z.NZap.isEmpty() ? dspStr(polVal("PRSINS_UUID_CH")) : z.NZap);
  x.Attribute("FAM", dspStr(p.Surname));
  x.Attribute("IM", dspStr(p.Name));
  if (!VarIsClear(p.Patronymic)) x.Attribute("OT", p.Patronymic.toString());
  x.Attribute("DR", p.Birth.toString(cDspDocDate));
  x.Attribute("W", dspStr(p.Sex) == QStringLiteral("М") ? QStringLiteral("1") : QStringLiteral("2"));
  x.Attribute("VPOLIS", dspStr(polVal("PLCYTP_ID")));
  // The blank test trims but the written value does not: a series of spaces is omitted, while one
  // with a leading space keeps it.
  const QString ser = dspStr(polVal("PRSINS_POLICY_SER")), nmb = dspStr(polVal("PRSINS_POLICY_NMB"));
  if (!ser.trimmed().isEmpty()) x.Attribute("SPOLIS", ser);
  if (!nmb.trimmed().isEmpty()) x.Attribute("NPOLIS", nmb);
  x.Attribute("SMO", dspStr(polVal("INSC_CDE")));
  // SNILS and TEL are left out only on null; an empty but non-null value still gives an empty
  // attribute.
  if (!VarIsClear(p.Snils)) x.Attribute("SNILS", p.Snils.toString());
  if (!VarIsClear(p.Tel)) x.Attribute("TEL", p.Tel.toString());
  x.Attribute("DATE_D", z.DateD.toString(cDspDocDate));
  x.Attribute("PLACE", QString::number(z.Place));
  x.Attribute("TPDISP", QString::number(z.TpDisp));
  x.Attribute("STATUS", QString::number(z.Status));
  if (z.Comment) x.Attribute("COMMENT", *z.Comment);
  if (z.Rslt) x.Attribute("RSLT", *z.Rslt);
  x.End();
}

// " AND (PrsUch.UCH_CD IN (...))" for a checked list other than "-1"; a
// list that is no list of integers raises its conversion message.
QString dspUchCond(bool checked, const QString& uchCdSet) {
  // The returned text begins with AND and uses the alias PrsUch, so it has to follow an existing
  // WHERE condition in a statement that contains cDspUchJoin.
  if (!checked || uchCdSet.trimmed() == QLatin1String("-1")) return QString();
  return QStringLiteral(" AND (PrsUch.UCH_CD IN (%1))").arg(CsvToIdList(uchCdSet));
}

// The attachment join of the selections: the district link on :DT_UCH.
const QString cDspUchJoin = QStringLiteral(
    "LEFT OUTER JOIN GET_PRSUCH_ID(Prs.PRS_CD, :DT_UCH) PrsUchId ON (PrsUchId.PRS_ID_OUT = Prs.PRS_CD) "
    "LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRSUCH_ID = PrsUchId.PRSUCH_ID) ");
// A patient counts as attached when either the service period or the district link has a start and
// no end; the dates themselves are not compared with the export period. A patient without a link
// has nulls from the outer join and fails the second half. The outer parentheses keep the OR
// together when other conditions are added with AND. ExportDspObsXml repeats this test in code, so
// a change here belongs there too.
const QString cDspAttached = QStringLiteral(
    "(((Prs.PRS_SRVCE_DT_BEG IS NOT NULL) AND (Prs.PRS_SRVCE_DT_END IS NULL)) OR "
    "((PrsUch.PRSUCH_DT_BEG IS NOT NULL) AND (PrsUch.PRSUCH_DT_END IS NULL)))");
// These are the columns dspPrsOf reads. Names and sex come from the history alias, so
// cDspPersHistJoin must be in the same statement.
const QString cDspPrsCols = QStringLiteral(
    "Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, Prs.PRS_DT_BITH, "
    "GetPrsHist.PRS_SEX, Prs.PRS_SNILS, Prs.PRS_PHONE_WORK");
// The history is taken as of the current date, so a document for a past period carries today's
// names.
const QString cDspPersHistJoin = QStringLiteral(
    "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) ");
const QString cDspOrder =
    QStringLiteral(" ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC");

// One run of an export: the document, the progress partner and the
// cancellation text of the mode.
struct TDspRun {
  // Both pointers are borrowed: the document is a local of dspRunExport and the run is valid only
  // while the body executes. Without a thread there is neither progress nor cancellation.
  TXmlStreamFile* Xml = nullptr;
  TProcThreadExt* Thread = nullptr;
  QString CancelText;
  void SetRecCount(int n) const {
    if (Thread) Thread->SetRecCount(n);
  }
  // The progress step after a row, and the cancellation check.
  void Step() const {
    // Cancellation travels as an ordinary exception, so it takes the same way out as any error:
    // the catch in dspRunExport, no Commit, and False. It is checked after a row, so a started ZAP
    // is already closed.
    if (Thread && Thread->StepSync()) throw Exception(CancelText);
  }
};

// The common frame: policy query prepared, document with ZGLV, the body,
// the document committed. Any error ends the run with False and no file;
// its text goes to the handler on the main thread, or into errOut.
bool dspRunExport(TDtMdServiceDLL& dm, TProcThreadExt* thread, const QString& file, const QString& cancelText,
                  const QString& lpuCd, const QDate& headDate, const std::function<void(TDspRun&)>& body,
                  QString* errOut) {
  // The shared policy query is prepared here once for the whole run, and the body calls dspPolicy
  // on it for its patients.
  TIBQuery* pol = dm.IBqryPrsPolicy;
  try {
    TIBTransaction* tr = dm.DtMdObj->IBTrRead();
    // The read transaction is started only if it is not already running, and it is not ended here,
    // so one opened by the caller stays in use.
    if (!tr->InTransaction()) tr->StartTransaction();
    // The guard is created before Prepare, so it also tidies up when Prepare fails. It is declared
    // before the document and is therefore destroyed after it. Its errors are swallowed because an
    // exception leaving a destructor during unwinding would end the program.
    struct TUnprepare {
      TIBQuery* Q;
      ~TUnprepare() {
        try {
          Q->Close();
          Q->Unprepare();
        } catch (...) {
        }
      }
    } unprepare{pol};
    pol->Prepare();
    // The document is created only after the policy query has been prepared, so a failure there
    // never reaches the file.
    TXmlStreamFile xml(file);
    xml.StartDocument();
    xml.Start("ZL_LIST");
    xml.Start("ZGLV");
    xml.Attribute("CODE", lpuCd);
    xml.Attribute("DATA", QDate::currentDate().toString(cDspDocDate));
    // The heading takes year and month from headDate, while DATA is the day of the export: a
    // headDate of 1 March 2024 gives YEAR 2024 and PERIOD 3. Modes 1, 2 and 4 pass the start of
    // the period, mode 3 its end.
    xml.Attribute("YEAR", QString::number(headDate.year()));
    xml.Attribute("PERIOD", QString::number(headDate.month()));
    xml.End();
    TDspRun run{&xml, thread, cancelText};
    body(run);
    // Closing the selection before the commit means that an error in closing still ends the run
    // with no document committed.
    dm.IBqryTmp->Close();
    xml.EndDocument();
    // This is the only commit of the document and must stay the last step that can fail. ZL_LIST
    // has no End call of its own; closing it is left to EndDocument.
    xml.Commit();
    return true;
  } catch (const std::exception& e) {
    // The document and the policy guard are already gone through unwinding at this point; the work
    // query belongs to the module and has to be closed by hand.
    dm.IBqryTmp->Close();
    // Only mode 4 passes errOut, and then the handler is not called. The lambda may hold the
    // exception by reference because dspOnMain waits for it.
    if (errOut) *errOut = ExceptionMessage(e);
    else dspOnMain(thread, [&e] { AppHandleException(nullptr, e); });
    return false;
  }
}

// Opens the selection on the module's work query with its values bound;
// the row count.
int dspOpen(TDtMdServiceDLL& dm, const QString& sql, const TSqlParams& params) {
  // The selection stays open on IBqryTmp for the caller's loop, so a loop body must not run
  // anything else on that query.
  TIBQuery* q = dm.IBqryTmp;
  q->Close();
  dm.SqlText = sql;
  q->SetSQL(sql);
  BindSqlParams(q, params);
  q->Open();
  // RecordCount covers only rows fetched so far, so the cursor goes to the end first. First then
  // brings it back, because the callers start their loop from the current row.
  q->Last();
  const int rows = q->RecordCount();
  q->First();
  return rows;
}

// A test of the due list that shows its own error: "%s, (%s)" with the
// statement, and the answer no.
bool dspTest(TProcThreadExt* thread, const TRowStmt& stmt, const std::function<bool()>& fn) {
  // An error here does not stop the export: the user sees it and the patient is judged as if the
  // answer were no. For the first-stage test in mode 1 that means the patient is taken as not
  // having had the first stage.
  try {
    return fn();
  } catch (const std::exception& e) {
    const QString text = QStringLiteral("%1, (%2)").arg(ExceptionMessage(e), stmt.Sql());
    dspOnMain(thread, [&text] { ShowErrorMsg(text); });
    return false;
  }
}
}  // namespace

// ---- mode 1: due in the period ------------------------------------------------

bool TDtMdServiceDLL::ExportDspPlanXml(TProcThreadExt* thread, const QString& file, const QDate& dtBeg,
                                       const QDate& dtEnd, int tppCd, const QString& lpuCd, bool uchChecked,
                                       const QString& uchCdSet, bool onlyNotPassed, QStringList& msgLst) {
  msgLst.clear();
  // Each living, attached patient is judged by the birthday in the year of dtBeg. If it falls in
  // the period, the age picks the branch: kind 1 or 2 for the ages of cDspAges, kind 3 for those
  // of cPrevExamAges. Separately, a case already passed in the period is looked up. Both answers
  // and onlyNotPassed then decide between a ZAP, a journal line or nothing.
  return dspRunExport(*this, thread, file, cDspCancel, lpuCd, dtBeg, [&](TDspRun& run) {
    const QString uchCond = dspUchCond(uchChecked, uchCdSet);
    const QString where = QStringLiteral("WHERE (Prs.PRS_DT_DEATH IS NULL) AND ") + cDspAttached + uchCond;
    const TSqlParams uchPrm{{QStringLiteral("DT_UCH"), dtBeg}};
    // The count runs on the same work query as the selection, so it has to be finished before
    // dspOpen. Both share the WHERE text and parameter, which keeps the progress total in line
    // with the loop.
    const QVariant count =
        ValueOn(IBqryTmp, QStringLiteral("SELECT COUNT(DISTINCT Prs.PRS_CD) FROM PERSON Prs ") + cDspUchJoin + where,
                uchPrm);
    run.SetRecCount(count.toInt());
    dspOpen(*this,
            QStringLiteral("SELECT DISTINCT ") + cDspPrsCols + QStringLiteral(" FROM PERSON Prs ") + cDspPersHistJoin +
                cDspUchJoin + where + cDspOrder,
            uchPrm);
    // The patient's cases are reached by the patient alone: their date tests
    // are kept off the index on the case's end ("+ 0"), which the engine would
    // otherwise combine, reading the period's cases of everyone per patient.
    const QString slFrom = QStringLiteral(
        "FROM PERSSLUCH PrsSl INNER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD) WHERE (PrsSl.PRS_CD = :PRS_CD) ");
    const QString uslValid = QStringLiteral(" AND ((U.USL_DT_END IS NULL) OR (U.USL_DT_END <= PrsSl.PRSSL_DT_END))");
    // The four statements are built once and rerun per patient with new values. In each, arg
    // applies to its own literal only, since the member call binds before the plus, so slFrom is
    // added unchanged.
    TRowStmt firstStage(DtMdObj, QStringLiteral("SELECT PrsSl.PRSSL_ID ") + slFrom +
                                     QStringLiteral("AND (PrsSl.PRSSL_DT_END + 0 BETWEEN :DT_BEG AND :DT_END) AND "
                                                    "(PrsSl.OSSIDACCTP_ID IN (0, 1)) AND (U.USL_CD_EXT IN (%1))")
                                         .arg(DspSqlCodes(cDspFirstStageCodes)));
    // The second stage is due when the patient has a first-stage case with one of the listed
    // results in the year and no second-stage case ending after it. The span is the whole year of
    // dtBeg, not the export period, so a first stage finished in an earlier month still counts.
    TRowStmt secondStage(
        DtMdObj,
        QStringLiteral("SELECT PrsSl.PRSSL_ID ") + slFrom +
            QStringLiteral("AND (PrsSl.OSSIDACCTP_ID IN (0, 1)) AND (U.USL_CD_EXT IN (%1))%2 AND "
                           "(PrsSl.RSLTSLDSP_ID IN (12, 14, 15)) AND (EXTRACT(YEAR FROM PrsSl.PRSSL_DT_END) = :YEAR) "
                           "AND NOT EXISTS (SELECT PrsSl2.PRSSL_ID FROM PERSSLUCH PrsSl2 INNER JOIN USL U2 ON "
                           "(U2.USL_CD = PrsSl2.USL_CD) WHERE (PrsSl2.PRS_CD = PrsSl.PRS_CD) AND (U2.USL_CD_EXT IN "
                           "(%3)) AND ((U2.USL_DT_END IS NULL) OR (U2.USL_DT_END <= PrsSl2.PRSSL_DT_END)) AND "
                           "(PrsSl2.PRSSL_DT_END + 0 > PrsSl.PRSSL_DT_END) AND (PrsSl2.OSSIDACCTP_ID IN (0, 1))) "
                           "ORDER BY PrsSl.PRSSL_DT_END DESC")
                .arg(DspSqlCodes(cDspFirstStageCodes), uslValid, DspSqlCodes(cDspSecondStageCodes)));
    // The newest case comes first, so reading one row is enough to measure the shortest gap before
    // the birthday.
    TRowStmt prevExam(DtMdObj, QStringLiteral("SELECT PrsSl.PRSSL_ID, PrsSl.PRSSL_DT_END ") + slFrom +
                                   QStringLiteral("AND (PrsSl.PRSSL_DT_END + 0 < :DT_B) AND (PrsSl.OSSIDACCTP_ID "
                                                  "IN (0, 1)) AND (U.USL_CD_EXT IN (%1))%2 ORDER BY "
                                                  "PrsSl.PRSSL_DT_END DESC")
                                       .arg(DspSqlCodes(cPrevExamCodes), uslValid));
    TRowStmt passedStmt(
        DtMdObj, QStringLiteral("SELECT PrsSl.PRSSL_ID, PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, U.USL_CD_EXT ") + slFrom +
                     QStringLiteral("AND (PrsSl.PRSSL_DT_END + 0 BETWEEN :DT_BEG AND :DT_END) AND (PrsSl.USL_CD IN "
                                    "(SELECT U2.USL_CD FROM USL U2 WHERE U2.USL_CD_EXT IN (%1)))%2")
                         .arg(DspSqlCodes(cDspPassedCodes), uslValid));
    const QString ten(10, QLatin1Char(' '));
    int nmb = 0;
    // The selection remains open throughout the loop. The lookups inside therefore use their own
    // row statements and the policy query, never IBqryTmp.
    for (TIBQuery* q = IBqryTmp; !q->Eof(); q->Next()) {
      const TDspPrs p = dspPrsOf(q);
      const QVariant prsCd = p.PrsCd;
      bool write = false;
      // This starting value is not used by itself: the branches that set write to true set kind as
      // well.
      int kind = 3;
      QString text = dspPrsText(p);
      const int year = dtBeg.year();
      // The period is treated as lying in the year of dtBeg, and the planned date is the birthday
      // in that year.
      const QDate b = DspBirthday(p.Birth, year);
      int age = 0;
      bool built = b.isValid();
      // Without a valid birthday the user is told the year, month and day that failed, with 0 for
      // month and day if the birth date itself is invalid. The row continues: it cannot become
      // due, but can still appear in the journal.
      if (!built) {
        const QString err = QStringLiteral("%1, Год: %2, Месяц: %3, День: %4")
                                .arg(QStringLiteral("Недопустимая дата"))
                                .arg(year)
                                .arg(p.Birth.isValid() ? p.Birth.month() : 0)
                                .arg(p.Birth.isValid() ? p.Birth.day() : 0);
        dspOnMain(thread, [&err] { ShowErrorMsg(err); });
      } else {
        // Age is taken on the birthday, not today: born 10 May 1984, with a planned date of 10 May
        // 2024, gives 40. No value counts as 0.
        age = FullYears(TBirthDate(p.Birth), b).value_or(0);
      }
      // Both ends of the period belong to it. The check on built comes first, so an invalid date
      // is never compared.
      const bool inPeriod = built && dtBeg <= b && b <= dtEnd;
      if (inPeriod && cDspAges.contains(age)) {
        text = QStringLiteral("%1. Возраст: %2 лет; Дата план. дисп.: %3").arg(text).arg(age).arg(DateToStr(b));
        const bool hasFirst = dspTest(thread, firstStage, [&] {
          return !firstStage.Run({{QStringLiteral("PRS_CD"), prsCd}, {QStringLiteral("DT_BEG"), dtBeg},
                                  {QStringLiteral("DT_END"), dtEnd}})
                      .Eof();
        });
        // No first stage in the period gives kind 1. With a first stage present, kind 2 follows
        // only if the second stage is still owed; otherwise the patient is not due.
        if (!hasFirst) {
          write = true;
          kind = 1;
        } else if (dspTest(thread, secondStage, [&] {
                     return !secondStage.Run({{QStringLiteral("PRS_CD"), prsCd}, {QStringLiteral("YEAR"), year}}).Eof();
                   })) {
          write = true;
          kind = 2;
        }
      } else if (inPeriod && cPrevExamAges.contains(age)) {
        // The patient is due if there is no earlier examination or if the latest lies at least
        // cPrevExamRepeatDays before the birthday; exactly that many days is enough. Eof is tested
        // first because there is no field to read without a row.
        const bool due = dspTest(thread, prevExam, [&] {
          TIBSQL& s = prevExam.Run({{QStringLiteral("PRS_CD"), prsCd}, {QStringLiteral("DT_B"), b}});
          return s.Eof() || s.FieldByName(QStringLiteral("PRSSL_DT_END")).AsDate().daysTo(b) >= cPrevExamRepeatDays;
        });
        if (due) {
          text = QStringLiteral("%1. Возраст: %2 лет; Дата план. проф.: %3").arg(text).arg(age).arg(DateToStr(b));
          write = true;
          kind = 3;
        }
      }
      // The passed test has no handler of its own: its failure ends the run.
      TIBSQL& s = passedStmt.Run(
          {{QStringLiteral("PRS_CD"), prsCd}, {QStringLiteral("DT_BEG"), dtBeg}, {QStringLiteral("DT_END"), dtEnd}});
      const bool passed = !s.Eof();
      if (passed) {
        // Only the first returned case is described even if several match, and the statement sets
        // no order among them. The row must be read before passedStmt runs again for the next
        // patient.
        const QString caseText = QStringLiteral("ЗС: %1; Дата нач: %2; Дата кон: %3; Услуга: %4")
                                     .arg(s.FieldByName(QStringLiteral("PRSSL_ID")).AsInteger())
                                     .arg(DateToStr(s.FieldByName(QStringLiteral("PRSSL_DT_BEG")).AsDate()),
                                          DateToStr(s.FieldByName(QStringLiteral("PRSSL_DT_END")).AsDate()),
                                          s.FieldByName(QStringLiteral("USL_CD_EXT")).AsString());
        text = QStringLiteral("%1;\r%2Прошел дисп: %3\r").arg(text, ten, caseText);
      }
      // With onlyNotPassed, a due patient who has passed is dropped from the document and from the
      // journal. Without it, having passed only adds text and does not prevent a ZAP.
      if (onlyNotPassed) write = write && !passed;
      if (write) {
        // The policy must exist on dtBeg, not on the planned date. A due patient without one gets
        // neither a ZAP nor a journal line, and the number does not advance.
        if (dspPolicy(IBqryPrsPolicy, p.PrsCd, tppCd, dtBeg)) {
          TDspZap z;
          z.DateD = b;
          z.TpDisp = kind;
          dspWriteZap(*run.Xml, p, IBqryPrsPolicy, z);
          msgLst << QStringLiteral("%1, %2").arg(++nmb).arg(text);
        }
      } else if (!onlyNotPassed) {
        // Patients who are not due are journalled too, on the same counter as the written ones, so
        // the numbering runs through both. The journal is therefore not a list of the ZAPs in this
        // mode.
        msgLst << QStringLiteral("%1, %2").arg(++nmb).arg(text);
      }
      run.Step();
    }
  }, nullptr);
}

// ---- mode 2: open observations with a plan item -----------------------------

bool TDtMdServiceDLL::ExportDspObsXml(TProcThreadExt* thread, const QString& file, const QDate& dtBeg,
                                      const QDate& dtEnd, int tppCd, const QString& lpuCd, bool uchChecked,
                                      const QString& uchCdSet, QStringList& msgLst) {
  // A row stands for a patient with an open observation and one of its plan items, so a patient
  // can come up several times and get several ZAPs. Rows that are attached and planned go to the
  // document; the others are checked for reasons to report.
  return dspRunExport(*this, thread, file, cDspCancelDot, lpuCd, dtBeg, [&](TDspRun& run) {
    // The plan items are joined with LEFT OUTER so that observations without one still arrive and
    // can be reported. The joins to the opening visit are INNER, so an observation without that
    // visit is not selected. Attachment is selected as columns, not put in WHERE, for the same
    // reporting purpose.
    const QString sql =
        QStringLiteral("SELECT DISTINCT ") + cDspPrsCols +
        QStringLiteral(", Prs.PRS_SRVCE_DT_BEG, Prs.PRS_SRVCE_DT_END, PrsUch.PRSUCH_DT_BEG, PrsUch.PRSUCH_DT_END, "
                       "MdPrsMain.MDSPC_CD_V021, PrsDspItm.PRSDSPITM_DT_PLAN, PrsDspItm.PRSDSPITM_DT_FACT "
                       "FROM PERSON Prs ") +
        cDspPersHistJoin +
        QStringLiteral("INNER JOIN PERSDISP PrsDsp ON (PrsDsp.PRS_CD = Prs.PRS_CD) "
                       "LEFT OUTER JOIN PERSDISPITM PrsDspItm ON (PrsDspItm.PRSDSP_ID = PrsDsp.PRSDSP_ID) "
                       "INNER JOIN VISITDS VisDS ON (VisDS.VISDS_ID = PrsDsp.VISDS_ID_BEG) "
                       "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDS.VISUSL_ID) "
                       "INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) ") +
        cDspUchJoin +
        QStringLiteral("LEFT OUTER JOIN GET_MEDPERS_MAIN(VisMd.MDPRSSET_ID) MdPrsMain ON "
                       "(MdPrsMain.MDPRSSET_ID_OUT = VisMd.MDPRSSET_ID) "
                       "WHERE (Prs.PRS_DT_DEATH IS NULL) AND (PrsDsp.VISMD_ID_END IS NULL)") +
        dspUchCond(uchChecked, uchCdSet) + cDspOrder;
    // Only the district date is bound here; dtBeg and dtEnd are applied to the plan date in the
    // loop.
    run.SetRecCount(dspOpen(*this, sql, {{QStringLiteral("DT_UCH"), dtBeg}}));
    TRowStmt dsLines(DtMdObj, QStringLiteral(
                                  "SELECT DISTINCT VisDS.DSUN_CD, VisMd.VIS_DT FROM PERSDISP PrsDsp "
                                  "INNER JOIN VISITDS VisDS ON (VisDS.VISDS_ID = PrsDsp.VISDS_ID_BEG) "
                                  "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDS.VISUSL_ID) "
                                  "INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) "
                                  "WHERE (PrsDsp.PRS_CD = :PRS_CD) AND (PrsDsp.VISMD_ID_END IS NULL) "
                                  "ORDER BY VisMd.VIS_DT, VisDS.DSUN_CD"));
    TRowStmt lastVis(DtMdObj, QStringLiteral("SELECT MAX(VIS_DT) FROM VISITMED WHERE PRS_CD = :PRS_CD"));
    int nmb = 0;
    for (TIBQuery* q = IBqryTmp; !q->Eof(); q->Next()) {
      const TDspPrs p = dspPrsOf(q);
      auto isNull = [q](const char* f) { return VarIsClear(q->FieldByName(QLatin1String(f))->Value()); };
      // This is the condition of cDspAttached evaluated on the row, and the two must stay equal.
      const bool attached = (!isNull("PRS_SRVCE_DT_BEG") && isNull("PRS_SRVCE_DT_END")) ||
                            (!isNull("PRSUCH_DT_BEG") && isNull("PRSUCH_DT_END"));
      const bool hasPlan = !isNull("PRSDSPITM_DT_PLAN");
      const QDate plan = q->FieldByName(QStringLiteral("PRSDSPITM_DT_PLAN"))->AsDate();
      // hasPlan comes first, so the date read from a null column is never judged. An item with a
      // recorded fact date is no longer planned, even inside the period.
      const bool planned = hasPlan && dtBeg <= plan && plan <= dtEnd && isNull("PRSDSPITM_DT_FACT");
      if (attached && planned) {
        if (dspPolicy(IBqryPrsPolicy, p.PrsCd, tppCd, dtBeg)) {
          TDspZap z;
          z.DateD = plan;
          z.TpDisp = 5;
          // The comment is set for each written patient, so a missing speciality code gives an
          // empty COMMENT attribute rather than none.
          z.Comment = dspStr(q->FieldByName(QStringLiteral("MDSPC_CD_V021"))->Value());
          dspWriteZap(*run.Xml, p, IBqryPrsPolicy, z);
        }
      } else {
        ++nmb;
        const QString who = QStringLiteral("%1, Пациент: %2, %3 %4 %5, %6, %7")
                                .arg(nmb)
                                .arg(p.PrsCd)
                                .arg(dspStr(p.Surname), dspStr(p.Name), dspStr(p.Patronymic), dspStr(p.Sex),
                                     DateToStr(p.Birth));
        // The two reasons are tested independently, so one row can give both messages under the
        // same number.
        if (!attached) msgLst << who + QStringLiteral(" не привязан к участку или нет заявления на обслуживание.");
        if (!hasPlan) {
          msgLst << who + QStringLiteral(" не указана плановая явка.");
          // The list shows all open observations of the patient, oldest visit first, not just the
          // one of this row. Run returns the statement's own cursor, which is why the loop keeps a
          // pointer to it.
          for (TIBSQL* s = &dsLines.Run({{QStringLiteral("PRS_CD"), p.PrsCd}}); !s->Eof(); s->Next())
            msgLst << QStringLiteral("     Состоит на ДУ по DS: %1, с: %2")
                          .arg(DgnsCdDotted(s->FieldByName(QStringLiteral("DSUN_CD")).AsString()),
                               DateToStr(s->FieldByName(QStringLiteral("VIS_DT")).AsDate()));
          // MAX without matching visits still returns one row holding null, so Eof alone would not
          // catch a patient without visits. The date is then left blank.
          TIBSQL& lv = lastVis.Run({{QStringLiteral("PRS_CD"), p.PrsCd}});
          msgLst << QStringLiteral("     Дата последнего посещения: %1")
                        .arg(lv.Eof() || lv.Fields(0).IsNull() ? QString() : DateToStr(lv.Fields(0).AsDate()));
        }
      }
      run.Step();
    }
  }, nullptr);
}

// ---- mode 3: examinations completed ------------------------------------------

bool TDtMdServiceDLL::ExportDspDoneXml(TProcThreadExt* thread, const QString& file, const QDate& dtBeg,
                                       const QDate& dtEnd, int tppCd, const QString& lpuCd, bool uchChecked,
                                       const QString& uchCdSet) {
  // The heading here is dated by the end of the period, while the policies and districts are still
  // taken on dtBeg.
  return dspRunExport(*this, thread, file, cDspCancelDot, lpuCd, dtEnd, [&](TDspRun& run) {
    // Each patient's cases by the patient, the period's test off the date index ("+ 0").
    const QString sql =
        QStringLiteral("SELECT DISTINCT ") + cDspPrsCols +
        QStringLiteral(", U.USL_CD_EXT, PrsSl.RSLTSLDSP_ID, PrsSl.PRSSL_MOBILE FROM PERSON Prs ") + cDspPersHistJoin +
        QStringLiteral("LEFT OUTER JOIN PERSSLUCH PrsSl ON (PrsSl.PRS_CD = Prs.PRS_CD) "
                       "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD) ") +
        cDspUchJoin + QStringLiteral("WHERE ") + cDspAttached +
        QStringLiteral(" AND (PrsSl.PRSSL_DT_END + 0 BETWEEN :DT_BEG AND :DT_END)") + dspUchCond(uchChecked, uchCdSet) +
        cDspOrder;
    // The rows are distinct by patient, service code, result and mobile mark. A patient with a
    // first-stage and a second-stage case in the period therefore gives two rows and can give two
    // ZAPs. The period condition also removes patients whom the outer join leaves without a case.
    run.SetRecCount(dspOpen(*this, sql,
                            {{QStringLiteral("DT_UCH"), dtBeg},
                             {QStringLiteral("DT_BEG"), dtBeg},
                             {QStringLiteral("DT_END"), dtEnd}}));
    for (TIBQuery* q = IBqryTmp; !q->Eof(); q->Next()) {
      const QString code = q->FieldByName(QStringLiteral("USL_CD_EXT"))->AsString();
      const QVariant rslt = q->FieldByName(QStringLiteral("RSLTSLDSP_ID"))->Value();
      TDspZap z;
      // The service code alone decides the kind. A code outside all three groups leaves TpDisp at
      // 0, and the row is passed over below.
      if (cDspFirstStageCodes.contains(code)) {
        z.TpDisp = 1;
        // Results 1 and 2 give status 3; any other result, and a missing one, gives 4. The null
        // test comes first because a null would convert to 0.
        z.Status = !VarIsClear(rslt) && (rslt.toInt() == 1 || rslt.toInt() == 2) ? 3 : 4;
      } else if (cDspSecondStageCodes.contains(code)) {
        z.TpDisp = 2;
        z.Status = 5;
      } else if (code == cPrevExamDoneCode) {
        z.TpDisp = 3;
        z.Status = 1;
      }
      // A skipped row still reaches Step, since the record count includes it.
      if (z.TpDisp != 0) {
        const TDspPrs p = dspPrsOf(q);
        if (dspPolicy(IBqryPrsPolicy, p.PrsCd, tppCd, dtBeg)) {
          // One patient may have several ZAPs here, and the default N_ZAP, the policy row's
          // identifier, would then repeat. A new identifier per ZAP keeps them distinct.
          z.NZap = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
          // The date is the birthday in the year of dtBeg, as in mode 1, not the day the case
          // ended.
          z.DateD = DspBirthday(p.Birth, dtBeg.year());
          z.Place = q->FieldByName(QStringLiteral("PRSSL_MOBILE"))->AsInteger() == 1 ? 3 : 1;
          // Rslt is set even when the result is null, so RSLT is always present in this mode,
          // possibly empty.
          z.Rslt = dspStr(rslt);
          dspWriteZap(*run.Xml, p, IBqryPrsPolicy, z);
        }
      }
      run.Step();
    }
  }, nullptr);
}

// ---- mode 4: in-depth dispensarisation ----------------------------------------

bool TDtMdServiceDLL::ExportDspDeepXml(TProcThreadExt* thread, const TReportPrm& prm, QString& errText,
                                       QStringList& msgLst, const TGlbVar* glbVar) {
  // The texts are cleared before the run, so afterwards errText holds only this run's error.
  msgLst.clear();
  errText.clear();
  const QDate dtBeg = PrmToDate(prm.DtBeg), dtEnd = PrmToDate(prm.DtEnd);
  // Without globals the policy is looked up with type 0 rather than the run being refused.
  const int tppCd = glbVar ? glbVar->TppCdOms : 0;
  // Passing errText at the end keeps the error handler out of this mode: the caller has to show
  // the text when the result is False.
  return dspRunExport(*this, thread, prm.FileNameShar.Get(), cDspCancel, prm.LPUCd.Get(), dtBeg, [&](TDspRun& run) {
    // Each patient's courses by the patient, the period's test off the date index ("+ 0").
    const QString sql =
        QStringLiteral("SELECT DISTINCT ") + cDspPrsCols + QStringLiteral(" FROM PERSON Prs ") + cDspPersHistJoin +
        cDspUchJoin +
        QStringLiteral("LEFT OUTER JOIN VISITMED VisMd ON (VisMd.PRS_CD = Prs.PRS_CD) "
                       "LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) "
                       "LEFT OUTER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
                       "LEFT OUTER JOIN PERSCURS PrsCs ON (PrsCs.PRS_CD = Prs.PRS_CD) "
                       "LEFT OUTER JOIN PERSCURSDIAGNSEND PrsCsDSEnd ON (PrsCsDSEnd.PRSCS_ID = PrsCs.PRSCS_CD) "
                       "WHERE ((VisDS.DSUN_CD IN (%1)) OR (PrsCsDSEnd.DSUN_CD IN (%1))) "
                       "AND %2 "
                       "AND (PrsCs.PRSCS_DT_END + 0 BETWEEN :CS_BEG AND :CS_END) AND (Prs.PRS_DT_DEATH IS NULL) AND ")
            .arg(DspSqlCodes(cCovidDgnsCodes),
                 SqlDayPeriodCond(QStringLiteral("VisMd.VIS_DT"), QStringLiteral(":VIS_BEG"),
                                  QStringLiteral(":VIS_END"))) +
        cDspAttached + cDspOrder;
    // Visits and courses are joined to the patient independently. A visit in the period and a
    // course ending in it are both required, while the diagnosis may come from either side. The
    // resulting row combinations collapse through DISTINCT, as only patient columns are selected.
    // The outer joins do not keep patients lacking a visit or course, because the WHERE conditions
    // fail on null.
    run.SetRecCount(dspOpen(*this, sql,
                            {{QStringLiteral("DT_UCH"), dtBeg},
                             {QStringLiteral("VIS_BEG"), dtBeg},
                             {QStringLiteral("VIS_END"), dtEnd},
                             {QStringLiteral("CS_BEG"), dtBeg},
                             {QStringLiteral("CS_END"), dtEnd}}));
    // The result is looked up per patient through the services of the case: the case must end in
    // the period and contain a service with the given code.
    TRowStmt rsltStmt(DtMdObj, QStringLiteral("SELECT DISTINCT PrsSl.RSLTSLDSP_ID FROM PERSSLUCH PrsSl "
                                              "LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) "
                                              "LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) "
                                              "WHERE (PrsSl.PRS_CD = :PRS_CD) AND (PrsSl.PRSSL_DT_END + 0 BETWEEN "
                                              ":DT_BEG AND :DT_END) AND (U.USL_CD_EXT = :USL_CD_EXT)"));
    int nmb = 0;
    for (TIBQuery* q = IBqryTmp; !q->Eof(); q->Next()) {
      const TDspPrs p = dspPrsOf(q);
      if (dspPolicy(IBqryPrsPolicy, p.PrsCd, tppCd, dtBeg)) {
        TDspZap z;
        // This mode has no planned date, so DATE_D is the day of the export.
        z.DateD = QDate::currentDate();
        z.TpDisp = 7;
        TIBSQL& r = rsltStmt.Run({{QStringLiteral("PRS_CD"), p.PrsCd},
                                  {QStringLiteral("DT_BEG"), dtBeg},
                                  {QStringLiteral("DT_END"), dtEnd},
                                  {QStringLiteral("USL_CD_EXT"), cDeepDspUslCdExt}});
        // Only the first result is used. Without a matching case Rslt stays unset and the RSLT
        // attribute is omitted, unlike in mode 3.
        if (!r.Eof()) z.Rslt = r.Fields(0).AsString();
        dspWriteZap(*run.Xml, p, IBqryPrsPolicy, z);
        // The line is added only after the ZAP is written, so here the journal numbers exactly the
        // patients in the document.
        msgLst << QStringLiteral("%1, %2").arg(++nmb).arg(dspPrsText(p));
      }
      run.Step();
    }
  }, &errText);
}
