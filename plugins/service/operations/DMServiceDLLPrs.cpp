// The corrections of patient master data: social-status periods,
// professions, SNILS, house keys, examination month, district links, cards,
// attachment rows and residence addresses. Each is one run of the bulk
// skeleton (RunBulk); every outside value is a bound parameter.
#include "DMServiceDLL.h"

#include "AppProcList.h"
#include "DTools2Date.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "PrsSearchConds.h"
#include "ServiceRules.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {
// Turns globals that are not loaded into an exception, so the callers can read LpuId through the
// reference without a null check of their own. LinkPrsUch, SetPrsCrdNmbByPodr and SetPrsLPUAttach
// call it inside the run body, before their first write.
TGlbVar& prsGlb() {
  if (!gGlbVar) throw Exception(QStringLiteral("Глобальные переменные не загружены"));
  return *gGlbVar;
}
QVariant prsVal(TIBQuery* q, const char* field) { return q->FieldByName(QLatin1String(field))->Value(); }
int prsInt(TIBQuery* q, const char* field) { return q->FieldByName(QLatin1String(field))->AsInteger(); }
QString prsStr(TIBQuery* q, const char* field) { return q->FieldByName(QLatin1String(field))->AsString(); }
QDate prsDate(TIBQuery* q, const char* field) { return q->FieldByName(QLatin1String(field))->AsDate(); }
// Asks the variant itself, because prsInt returns a plain int that has no room for "no value".
// LinkPrsUch uses it to tell a patient without an address id from one with an id.
bool prsIsNull(TIBQuery* q, const char* field) { return VarIsClear(prsVal(q, field)); }

// Opens a selection with its values bound.
void prsOpen(TIBQuery* q, const QString& sql, const TSqlParams& params = {}) {
  // The same few query objects serve several statements in a run, so the previous selection is
  // closed before the text is replaced. The values belong to the new text and must be bound
  // between SetSQL and Open.
  q->Close();
  q->SetSQL(sql);
  BindSqlParams(q, params);
  q->Open();
}

const QString cScStNotFound = QStringLiteral("Значение социального статуса в кодом '%1' не найдено!");

// The id of the social status of the trimmed code; a code without one
// raises the slots' message (the run's patient is -1 then).
int prsScStId(TDtMdServiceDLL& dm, TBulkRun& run, const QString& scStCd) {
  run.PrsCd = -1;
  const QVariant id = dm.ValueOn(dm.IBqryTmp, QStringLiteral("SELECT SCST_ID FROM SOCST WHERE SCST_CD = :SCST_CD"),
                                 {{QStringLiteral("SCST_CD"), scStCd.trimmed()}});
  // The search uses the trimmed code, but the message quotes the code as it was passed: " 12 " is
  // looked up as "12" and reported with its blanks.
  if (VarIsClear(id)) throw Exception(cScStNotFound.arg(scStCd));
  return id.toInt();
}

// The house key of the address columns of a row with the given suffix
// ("REG", "PLC") or the prefix of UCHADDRHS.
QString prsHsKey(TIBQuery* q, const QString& hs, const QString& hsLit, const QString& crps, const QString& crpsLit,
                 const QString& strn, const QString& strnLit) {
  auto v = [q](const QString& f) { return q->FieldByName(f)->Value(); };
  QString key;
  // HsKeyMake returns the key through its last argument. The six parts go in pairs of number and
  // letter, in the order HS, CRPS, STRN; a swapped pair would still compile and give a different
  // key.
  HsKeyMake(v(hs), v(hsLit), v(crps), v(crpsLit), v(strn), v(strnLit), key);
  return key;
}
QString prsHsKeyOf(TIBQuery* q, const QString& suffix) {
  // The suffix becomes the tail of each column name: "REG" gives PRS_HS_NMB_REG, PRS_HS_LIT_REG
  // and so on. The open query must therefore have selected the cPrsAddrCols list for the same
  // suffix.
  const QString s = QLatin1Char('_') + suffix;
  return prsHsKey(q, QStringLiteral("PRS_HS_NMB") + s, QStringLiteral("PRS_HS_LIT") + s, QStringLiteral("PRS_CRPS_NMB") + s,
                  QStringLiteral("PRS_CRPS_LIT") + s, QStringLiteral("PRS_STRN_NMB") + s, QStringLiteral("PRS_STRN_LIT") + s);
}

// One arg() call replaces every %1 at once, so cPrsAddrCols.arg("PLC") yields the six PLC columns.
// The names must stay in step with those that prsHsKeyOf builds.
const QString cPrsAddrCols = QStringLiteral(
    "PRS_HS_NMB_%1, PRS_HS_LIT_%1, PRS_CRPS_NMB_%1, PRS_CRPS_LIT_%1, PRS_STRN_NMB_%1, PRS_STRN_LIT_%1");
}  // namespace

// ---- social-status periods ---------------------------------------------------

bool TDtMdServiceDLL::UpdPrsScStDtEnd() {
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        // There is one statement but three steps: one before the procedure and two after it, so
        // the third step is made only when the procedure has returned.
        run.Indic->SetMaxValue(3);
        SqlText = QStringLiteral("EXECUTE PROCEDURE UPD_PRSSCST_DT_END");
        IBStPrTmp->SetSQL(SqlText);
        run.Indic->StepIt();
        IBStPrTmp->ExecQuery();
        IBStPrTmp->Close();
        run.Indic->StepIt();
        run.Indic->StepIt();
      },
      TBulkErrStyle::Handler);
}

bool TDtMdServiceDLL::SetPrsScStByCd(const QString& scStCd) {
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        // The code is resolved before the selection is opened, so an unknown code ends the run
        // before any period is written.
        const int scStId = prsScStId(*this, run, scStCd);
        TIBQuery* q = IBqryTmp;
        // Patients who already have a period of any kind are left out. Those selected get one
        // period that begins on the date of birth and carries the given status, so a repeated run
        // passes over the patients it has already served.
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT Prs.PRS_CD, Prs.PRS_DT_BITH FROM PERSON Prs WHERE NOT EXISTS "
                                   "(SELECT 1 FROM PERSSOCST S WHERE S.PRS_CD = Prs.PRS_CD) ORDER BY Prs.PRS_CD"));
        for (; !q->Eof(); q->Next()) {
          // Set before the insert, so that while a statement fails the run holds the patient being
          // written and not the previous one.
          run.PrsCd = prsInt(q, "PRS_CD");
          SqlExecTmp(QStringLiteral("INSERT INTO PERSSOCST (PRS_CD, PRSSCST_DT_BEG, SCST_ID) VALUES (:PRS_CD, :DT_BEG, :SCST_ID)"),
                     {{QStringLiteral("PRS_CD"), run.PrsCd},
                      {QStringLiteral("DT_BEG"), prsVal(q, "PRS_DT_BITH")},
                      {QStringLiteral("SCST_ID"), scStId}});
          run.Indic->StepIt();
        }
        q->Close();
      },
      TBulkErrStyle::ErrText);
}

// Works in three stages: the cases are read and their selection closed, ScStWorkItems reduces them
// to work items, then each item is compared with the periods valid on its day and ScStWorkAction
// picks the change. A line is appended to lines for each row inserted or updated; the list is not
// cleared here.
bool TDtMdServiceDLL::CorrPrsScStWork(const QString& scStCd, QStringList& lines) {
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        const int scStId = prsScStId(*this, run, scStCd);
        // The cases with a profession, one row per patient, profession and
        // day, the earliest created first within a day.
        std::vector<TScStWorkItem> rows;
        {
          TIBQuery* q = IBqryTmp;
          // The sort is by patient, day, first creation time and then profession, which settles
          // equal times. Cases of one patient on one day with profession 5 at 9:00 and 11:00 and
          // profession 7 at 10:00 give two rows, 5 and then 7. DT_FIRST serves the order alone and
          // is not read in the loop.
          prsOpen(q, QStringLiteral(
                         "SELECT PRS_CD, PRFS_ID, CAST(PRSSL_DT_CREATE AS DATE) AS DT, MIN(PRSSL_DT_CREATE) AS DT_FIRST "
                         "FROM PERSSLUCH WHERE (PRFS_ID IS NOT NULL) AND (PRSSL_DT_CREATE IS NOT NULL) "
                         "GROUP BY PRS_CD, PRFS_ID, CAST(PRSSL_DT_CREATE AS DATE) ORDER BY 1, 3, 4, 2"));
          for (; !q->Eof(); q->Next()) rows.push_back({prsInt(q, "PRS_CD"), prsInt(q, "PRFS_ID"), prsDate(q, "DT")});
          q->Close();
        }
        const std::vector<TScStWorkItem> items = ScStWorkItems(rows);
        run.Indic->SetMaxValue(items.empty() ? 1 : int(items.size()));
        // Both ends of a period belong to it, and a period without an end runs on from its
        // beginning. A period of 01.03 to 31.03 is thus valid on 31.03 and not on 01.04. The day
        // is bound once by name although :DT occurs three times.
        const QString validSql = QStringLiteral(
            "SELECT PRSSCST_ID, PRFS_ID, PRSSCST_DT_BEG, JOB_ID, PRSSCST_JOB_NAME, SCST_ID FROM PERSSOCST "
            "WHERE (PRS_CD = :PRS_CD) AND ((:DT BETWEEN PRSSCST_DT_BEG AND PRSSCST_DT_END) OR "
            "((PRSSCST_DT_BEG <= :DT) AND (PRSSCST_DT_END IS NULL))) ORDER BY PRSSCST_ID");
        const QString insSql = QStringLiteral(
            "INSERT INTO PERSSOCST (PRS_CD, PRSSCST_DT_BEG, SCST_ID, PRFS_ID, JOB_ID, PRSSCST_JOB_NAME) "
            "VALUES (:PRS_CD, :DT_BEG, :SCST_ID, :PRFS_ID, :JOB_ID, :JOB_NAME)");
        const QString setPrfsSql = QStringLiteral("UPDATE PERSSOCST SET PRFS_ID = :PRFS_ID WHERE PRSSCST_ID = :ID");
        int nmb = 0;
        for (const TScStWorkItem& it : items) {
          ++nmb;
          run.PrsCd = it.PrsCd;
          // On the write transaction: the periods written earlier in the run count.
          TIBQuery* v = IBqryTmpW;
          prsOpen(v, validSql, {{QStringLiteral("PRS_CD"), it.PrsCd}, {QStringLiteral("DT"), it.Dt}});
          int count = 0;
          // Declared inside the loop, so an item without a valid period sees empty values and
          // nothing left over from the item before.
          QVariant id, prfsId, jobId, jobName, scSt;
          QDate beg;
          for (; !v->Eof(); v->Next()) {
            // The decision needs no more than none, one or several, so reading stops at the second
            // row with count at 2. The break comes before the fields are read, hence they keep the
            // values of the period with the lowest id.
            if (++count > 1) break;
            id = prsVal(v, "PRSSCST_ID");
            prfsId = prsVal(v, "PRFS_ID");
            beg = prsDate(v, "PRSSCST_DT_BEG");
            jobId = prsVal(v, "JOB_ID");
            jobName = prsVal(v, "PRSSCST_JOB_NAME");
            scSt = prsVal(v, "SCST_ID");
          }
          v->Close();
          const QString dtText = DateToStr(it.Dt);
          // Skip and Same write nothing and add no line, yet nmb has already moved on. If item 1
          // is added, item 2 is the same and item 3 is added, the lines are numbered 1 and 3.
          switch (ScStWorkAction(count, prfsId, beg, it.PrfsId, it.Dt)) {
            case TScStWorkAct::Skip:
            case TScStWorkAct::Same: break;
            case TScStWorkAct::Add:
              // No period is there to copy from, so the status is the one resolved at the start of
              // the run and the job stays empty. In the AddAndEnd case the status and the job come
              // from the period found.
              SqlExecTmp(insSql, {{QStringLiteral("PRS_CD"), it.PrsCd},
                                  {QStringLiteral("DT_BEG"), it.Dt},
                                  {QStringLiteral("SCST_ID"), scStId},
                                  {QStringLiteral("PRFS_ID"), it.PrfsId},
                                  {QStringLiteral("JOB_ID"), VarNull()},
                                  {QStringLiteral("JOB_NAME"), VarNull()}});
              lines << QStringLiteral("%1; Новая запись. Код: %2; Дата нач: %3").arg(nmb).arg(it.PrsCd).arg(dtText);
              break;
            case TScStWorkAct::SetPrfs:
              SqlExecTmp(setPrfsSql, {{QStringLiteral("PRFS_ID"), it.PrfsId}, {QStringLiteral("ID"), id}});
              lines << QStringLiteral("%1; Изменение. Код: %2; Дата нач: %3").arg(nmb).arg(it.PrsCd).arg(DateToStr(beg));
              break;
            case TScStWorkAct::SetPrfsDay:
              // The same update as for SetPrfs; the two cases differ in the line they add, which
              // names the new profession here and the beginning of the period there.
              SqlExecTmp(setPrfsSql, {{QStringLiteral("PRFS_ID"), it.PrfsId}, {QStringLiteral("ID"), id}});
              lines << QStringLiteral("%1; Изменение. Код: %2; Проф: %3").arg(nmb).arg(it.PrsCd).arg(it.PrfsId);
              break;
            case TScStWorkAct::AddAndEnd: {
              SqlExecTmp(insSql, {{QStringLiteral("PRS_CD"), it.PrsCd},
                                  {QStringLiteral("DT_BEG"), it.Dt},
                                  {QStringLiteral("SCST_ID"), scSt},
                                  {QStringLiteral("PRFS_ID"), it.PrfsId},
                                  {QStringLiteral("JOB_ID"), jobId},
                                  {QStringLiteral("JOB_NAME"), jobName}});
              lines << QStringLiteral("%1; Новая запись. Код: %2; Дата нач: %3").arg(nmb).arg(it.PrsCd).arg(dtText);
              // The new period starts on the day of the case and the old one ends the day before:
              // a case of 15.03 ends the old period on 14.03. Since both ends count in the
              // validity test, ending it on 15.03 would leave two periods valid that day, and
              // later items would count 2.
              const QDate end = it.Dt.addDays(-1);
              SqlExecTmp(QStringLiteral("UPDATE PERSSOCST SET PRSSCST_DT_END = :DT_END WHERE PRSSCST_ID = :ID"),
                         {{QStringLiteral("DT_END"), end}, {QStringLiteral("ID"), id}});
              lines << QStringLiteral("%1; Изменение. Код: %2; Дата нач: %3; Дата кон: %4")
                           .arg(nmb)
                           .arg(it.PrsCd)
                           .arg(DateToStr(beg), DateToStr(end));
              break;
            }
          }
          run.Indic->StepIt();
        }
      },
      TBulkErrStyle::ErrText);
}

// ---- SNILS and house keys ---------------------------------------------------

bool TDtMdServiceDLL::FormatSNILS(int& count) {
  // Reset before the run starts, so the caller does not see an old number if the run fails early.
  // It counts the updates made, with no comparison of the new text with the stored one.
  count = 0;
  return RunBulk(
      QStringLiteral("Форматирование СНИЛС..."), true,
      [&](TBulkRun& run) {
        const QString where = QStringLiteral("WHERE (PRS_SNILS IS NOT NULL) AND (PRS_SNILS <> '')");
        const int total = ValueOn(IBqryTmp, QStringLiteral("SELECT COUNT(*) FROM PERSON ") + where).toInt();
        // The count and the selection share one condition, so the maximum follows the rows the
        // loop will read; an empty table still gets a maximum of 1.
        run.Indic->SetMaxValue(total > 0 ? total : 1);
        TIBQuery* q = IBqryTmpDet;  // one-directional for the run
        prsOpen(q, QStringLiteral("SELECT PRS_CD, PRS_SNILS FROM PERSON ") + where);
        int read = 0;
        for (; !q->Eof(); q->Next()) {
          // A value without digits or with more than eleven is left as it is.
          if (const auto snils = SnilsFormatted(prsStr(q, "PRS_SNILS"))) {
            SqlExecTmp(QStringLiteral("UPDATE PERSON SET PRS_SNILS = :SNILS WHERE PRS_CD = :PRS_CD"),
                       {{QStringLiteral("SNILS"), *snils}, {QStringLiteral("PRS_CD"), prsVal(q, "PRS_CD")}});
            ++count;
          }
          run.Indic->StepIt();
          // The status repaints the form: every 256 rows and at the end.
          if (++read % 256 == 0) run.Indic->SetStatusText(QStringLiteral("%1 из %2").arg(count).arg(total));
        }
        q->Close();
        // Rows left unchanged by the format check are read but not counted: 600 values of which
        // 590 could be formatted end as "590 из 600".
        run.Indic->SetStatusText(QStringLiteral("%1 из %2").arg(count).arg(total));
      },
      TBulkErrStyle::Handler);
}

// Rebuilds the stored house keys in two passes, the two addresses of each patient first and the
// district address rows second. Both passes go through prsHsKey, so the keys of the two tables
// follow one rule; LinkPrsUch hands a key built the same way to FindUchByAddr.
bool TDtMdServiceDLL::UpdAddrHouseNmb() {
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        TIBQuery* q = IBqryTmpW;
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT PRS_CD, ") + cPrsAddrCols.arg(QStringLiteral("REG")) + QStringLiteral(", ") +
                        cPrsAddrCols.arg(QStringLiteral("PLC")) + QStringLiteral(" FROM PERSON"));
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = prsVal(q, "PRS_CD");
          SqlExecTmp(QStringLiteral("UPDATE PERSON SET PRS_HS_KEY_REG = :KEY_REG, PRS_HS_KEY_PLC = :KEY_PLC "
                                    "WHERE PRS_CD = :PRS_CD"),
                     {{QStringLiteral("KEY_REG"), prsHsKeyOf(q, QStringLiteral("REG"))},
                      {QStringLiteral("KEY_PLC"), prsHsKeyOf(q, QStringLiteral("PLC"))},
                      {QStringLiteral("PRS_CD"), run.PrsCd}});
          run.Indic->StepIt();
        }
        q->Close();
        // The second pass deals with district rows, so the last patient is cleared from the run
        // and the bar starts again from zero.
        run.PrsCd = QVariant();
        run.Indic->SetPosValue(0);
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT UCHAH_ID, UCHAH_HS_KEY, UCHAH_HS_NMB, UCHAH_HS_LIT, UCHAH_CRPS_NMB, "
                                   "UCHAH_CRPS_LIT, UCHAH_STRN_NMB, UCHAH_STRN_LIT FROM UCHADDRHS"));
        for (; !q->Eof(); q->Next()) {
          // The update below compares the old key with IS NOT DISTINCT FROM, which treats two
          // NULLs as equal. A row that had no key yet therefore gets one; a plain "=" would pass
          // it over.
          const QString key =
              prsHsKey(q, QStringLiteral("UCHAH_HS_NMB"), QStringLiteral("UCHAH_HS_LIT"), QStringLiteral("UCHAH_CRPS_NMB"),
                       QStringLiteral("UCHAH_CRPS_LIT"), QStringLiteral("UCHAH_STRN_NMB"), QStringLiteral("UCHAH_STRN_LIT"));
          // Only while the row still holds the key read.
          SqlExecTmp(QStringLiteral("UPDATE UCHADDRHS SET UCHAH_HS_KEY = :KEY WHERE (UCHAH_ID = :ID) AND "
                                    "(UCHAH_HS_KEY IS NOT DISTINCT FROM CAST(:OLD_KEY AS VARCHAR(16)))"),
                     {{QStringLiteral("KEY"), key},
                      {QStringLiteral("ID"), prsVal(q, "UCHAH_ID")},
                      {QStringLiteral("OLD_KEY"), prsVal(q, "UCHAH_HS_KEY")}});
          run.Indic->StepIt();
        }
        q->Close();
      },
      TBulkErrStyle::Handler);
}

// ---- cases ------------------------------------------------------------------

bool TDtMdServiceDLL::SetPrsDspMonth(const QDate& dtBeg, const QDate& dtEnd, int month) {
  // One statement does the whole work, so there is no loop and no current patient. Both bounds of
  // the period count, and a month already present is kept: a second run with another month changes
  // none of the cases filled by the first.
  return RunBulk(
      QString(), true,
      [&](TBulkRun&) {
        SqlExecTmp(QStringLiteral("UPDATE PERSSLUCH SET PRSSL_MONTH_NEXT_DSP = :MONTH "
                                  "WHERE (PRSSL_DT_END BETWEEN :DT_BEG AND :DT_END) AND (PRSSL_MONTH_NEXT_DSP IS NULL)"),
                   {{QStringLiteral("MONTH"), month}, {QStringLiteral("DT_BEG"), dtBeg}, {QStringLiteral("DT_END"), dtEnd}});
      },
      TBulkErrStyle::ErrText);
}

// ---- district links ----------------------------------------------------------

namespace {
// Sets PERSON.PRSUCH_ID of a patient with links to the current one.
void prsSetCurrentUch(TDtMdServiceDLL& dm, const QVariant& prsCd) {
  TIBQuery* q = dm.IBqryTmpDetW;
  prsOpen(q, QStringLiteral("SELECT PRSUCH_ID, PRSUCH_DT_BEG FROM PERSUCH WHERE PRS_CD = :PRS_CD"),
          {{QStringLiteral("PRS_CD"), prsCd}});
  std::vector<TPrsUchLink> links;
  for (; !q->Eof(); q->Next()) links.push_back({prsInt(q, "PRSUCH_ID"), prsDate(q, "PRSUCH_DT_BEG")});
  q->Close();
  // Without links the patient's PRSUCH_ID is left as it is and not cleared. The first stage of
  // LinkPrsUch relies on this, as its list also holds patients for whom no district was found.
  if (links.empty()) return;
  dm.SqlExecTmp(QStringLiteral("UPDATE PERSON SET PRSUCH_ID = :PRSUCH_ID WHERE PRS_CD = :PRS_CD"),
                {{QStringLiteral("PRSUCH_ID"), PrsUchCurrentLink(links)}, {QStringLiteral("PRS_CD"), prsCd}});
}
}  // namespace

// The first stage looks for patients who have an address but no link, inserts a link where a
// district is found and then sets the current link. The second stage sets it for patients who have
// links but an empty PRSUCH_ID, whoever wrote those links.
bool TDtMdServiceDLL::LinkPrsUch(const QDate& dt, bool byAddrReg, QStringList& lines) {
  return RunBulk(
      QStringLiteral("\"Привязка\" пациента к участку..."), true,
      [&](TBulkRun& run) {
        const int lpuId = prsGlb().LpuId;
        run.Indic->SetMaxValue(2);
        const QString sfx = byAddrReg ? QStringLiteral("REG") : QStringLiteral("PLC");
        TIBQuery* q = IBqryTmpW;
        prsOpen(q,
                QStringLiteral("SELECT Prs.PRS_CD, Prs.ADDR_ID_%1 AS ADDR_ID, Prs.STRT_ID_%1 AS STRT_ID, %2, "
                               "CALCVISAGE(Prs.PRS_DT_BITH, :DT) AS AGE FROM PERSON Prs "
                               "WHERE ((Prs.ADDR_ID_REG IS NOT NULL) OR (Prs.ADDR_ID_PLC IS NOT NULL)) AND NOT EXISTS "
                               "(SELECT 1 FROM PERSUCH U WHERE U.PRS_CD = Prs.PRS_CD) ORDER BY Prs.PRS_CD")
                    .arg(sfx, cPrsAddrCols.arg(sfx)),
                {{QStringLiteral("DT"), dt}});
        std::vector<int> selected;
        int nmb = 0;
        for (; !q->Eof(); q->Next()) {
          const int prsCd = prsInt(q, "PRS_CD");
          run.PrsCd = prsCd;
          // The patient is noted before the address and district checks, and PERSON is updated
          // from this list after the selection on PERSON has been closed.
          selected.push_back(prsCd);
          // A patient without the chosen address finds no district.
          if (prsIsNull(q, "ADDR_ID")) continue;
          QVariant uchCd;
          QString uchName;
          // The age is counted on dt, so a patient born after that day can have a negative one. It
          // is raised to 0 before the cast, because -1 as quint16 would become 65535.
          FindUchByAddr(IBqryTmpDet, prsInt(q, "ADDR_ID"), prsVal(q, "STRT_ID"), uchCd, uchName, lpuId, Today(),
                        quint16(std::max(0, prsInt(q, "AGE"))), prsHsKeyOf(q, sfx));
          if (VarIsClear(uchCd)) continue;
          SqlExecTmp(QStringLiteral("INSERT INTO PERSUCH (PRS_CD, PRSUCH_DT_BEG, UCH_CD) VALUES (:PRS_CD, :DT, :UCH_CD)"),
                     {{QStringLiteral("PRS_CD"), prsCd}, {QStringLiteral("DT"), dt}, {QStringLiteral("UCH_CD"), uchCd}});
          TIBQuery* fio = IBqryPersFIO;
          fio->Close();
          // This query keeps its own statement, so only the parameter changes; the name PrsCd must
          // match the one in that statement.
          BindSqlParams(fio, {{QStringLiteral("PrsCd"), prsCd}});
          fio->Open();
          lines << QStringLiteral("%1 Код: %2 ФИО: %3 %4 %5, %6, %7 Участок: %8, ДатаНач: %9")
                       .arg(++nmb)
                       .arg(prsCd)
                       .arg(prsStr(fio, "PRS_SURNAME"), prsStr(fio, "PRS_NAME"), prsStr(fio, "PRS_PATRONYMIC"),
                            prsStr(fio, "PRS_SEX"), DateToStr(prsDate(fio, "PRS_DT_BITH")))
                       .arg(uchCd.toInt())
                       .arg(DateToStr(dt));
          fio->Close();
        }
        q->Close();
        for (int prsCd : selected) {
          run.PrsCd = prsCd;
          prsSetCurrentUch(*this, prsCd);
        }
        run.Indic->StepIt();
        // Second stage: every patient with links and no current one.
        run.PrsCd = QVariant();
        prsOpen(q, QStringLiteral("SELECT Prs.PRS_CD FROM PERSON Prs WHERE (Prs.PRSUCH_ID IS NULL) AND EXISTS "
                                  "(SELECT 1 FROM PERSUCH U WHERE U.PRS_CD = Prs.PRS_CD) ORDER BY Prs.PRS_CD"));
        // The ids are collected and the selection closed before the updates, because these fill
        // the very column the selection filters on.
        std::vector<int> open;
        for (; !q->Eof(); q->Next()) open.push_back(prsInt(q, "PRS_CD"));
        q->Close();
        for (int prsCd : open) {
          run.PrsCd = prsCd;
          prsSetCurrentUch(*this, prsCd);
        }
        run.Indic->StepIt();
      },
      TBulkErrStyle::Handler);
}

// ---- cards, attachment, residence address -----------------------------------

bool TDtMdServiceDLL::SetPrsCrdNmbByPodr(const QString& podrCd) {
  return RunBulk(
      QStringLiteral("Подстановка № карточки по коду подразделения..."), true,
      [&](TBulkRun& run) {
        // The department is searched within the active institution, so an equal code of another
        // institution does not match. It is read before the patients, and a missing one ends the
        // run with nothing written.
        const QVariant podrId =
            ValueOn(IBqryTmp, QStringLiteral("SELECT PODR_ID FROM PODR WHERE (LPU_ID = :LPU_ID) AND (PODR_CD_JOIN = :PODR_CD)"),
                    {{QStringLiteral("LPU_ID"), prsGlb().LpuId}, {QStringLiteral("PODR_CD"), podrCd}});
        if (VarIsClear(podrId)) throw Exception(QStringLiteral("Не найден код подразделения"));
        TIBQuery* q = IBqryTmp;
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT Prs.PRS_CD FROM PERSON Prs WHERE NOT EXISTS (SELECT 1 FROM PERSCRD C "
                                   "WHERE (C.PRS_CD = Prs.PRS_CD) AND (C.PODR_ID = :PODR_ID)) ORDER BY Prs.PRS_CD"),
                    {{QStringLiteral("PODR_ID"), podrId}});
        for (; !q->Eof(); q->Next()) {
          const QString nmb = QString::number(prsInt(q, "PRS_CD"));
          run.PrsCd = prsVal(q, "PRS_CD");
          // The card number is the patient's own code as text: patient 1234 gets "1234". If the
          // department already has a card with that number, the patient gets none. The check runs
          // on IBqryTmpW, apart from IBqryTmp, which still holds the open selection.
          const QVariant taken = ValueOn(
              IBqryTmpW, QStringLiteral("SELECT FIRST 1 1 FROM PERSCRD WHERE (PODR_ID = :PODR_ID) AND (PRSCRD_NMB = :NMB)"),
              {{QStringLiteral("PODR_ID"), podrId}, {QStringLiteral("NMB"), nmb}});
          if (VarIsClear(taken))
            SqlExecTmp(QStringLiteral("INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (:PRS_CD, :PODR_ID, :NMB)"),
                       {{QStringLiteral("PRS_CD"), run.PrsCd}, {QStringLiteral("PODR_ID"), podrId}, {QStringLiteral("NMB"), nmb}});
          run.Indic->StepIt();
        }
        q->Close();
      },
      TBulkErrStyle::Message);
}

bool TDtMdServiceDLL::SetPrsLPUAttach() {
  Count = 0;
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        const int lpuId = prsGlb().LpuId;
        TIBQuery* q = IBqryTmp;
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT PRS_CD, PRS_SRVCE_DT_BEG, PRS_SRVCE_DT_END FROM PERSON "
                                   "WHERE PRS_SRVCE_DT_BEG IS NOT NULL ORDER BY PRS_CD"));
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = prsVal(q, "PRS_CD");
          // Patient and beginning date together identify an attachment row. A repeated run
          // therefore adds nothing for periods already copied, and it does not carry a changed end
          // date into an existing row.
          const QVariant exists = ValueOn(
              IBqryTmpW, QStringLiteral("SELECT FIRST 1 1 FROM PERSLPU WHERE (PRS_ID = :PRS_ID) AND (PRSLPU_DT_BEG = :DT_BEG)"),
              {{QStringLiteral("PRS_ID"), run.PrsCd}, {QStringLiteral("DT_BEG"), prsVal(q, "PRS_SRVCE_DT_BEG")}});
          if (VarIsClear(exists)) {
            SqlExecTmp(QStringLiteral("INSERT INTO PERSLPU (PRSLPU_ID, PRS_ID, LPU_ID, PRSLPU_DT_BEG, PRSLPU_DT_END) "
                                      "VALUES (GEN_ID(GEN_PRSLPU_ID, 1), :PRS_ID, :LPU_ID, :DT_BEG, :DT_END)"),
                       {{QStringLiteral("PRS_ID"), run.PrsCd},
                        {QStringLiteral("LPU_ID"), lpuId},
                        {QStringLiteral("DT_BEG"), prsVal(q, "PRS_SRVCE_DT_BEG")},
                        {QStringLiteral("DT_END"), prsVal(q, "PRS_SRVCE_DT_END")}});
            ++Count;
          }
          run.Indic->StepIt();
        }
        q->Close();
        run.PrsCd = QVariant();
      },
      TBulkErrStyle::ErrText);
}

bool TDtMdServiceDLL::FillAddrPlcFromReg() {
  return RunBulk(
      QStringLiteral("Заполнение адреса места жительства..."), true,
      [&](TBulkRun&) {
        QStringList sets;
        // Column names cannot be bound as parameters, so they are put into the text; they come
        // from the program's own table of pairs. Each pair gives one "PLC column = REG column" of
        // the SET list.
        for (const TAddrColPair& c : cAddrPlcFromRegCols)
          sets << QStringLiteral("%1 = %2").arg(QLatin1String(c.Plc), QLatin1String(c.Reg));
        // A patient is filled only when the six tested parts of the residence address are all
        // empty; a lone house number is enough to keep the row as it is. COALESCE makes a NULL and
        // an empty address text count alike.
        SqlExecTmp(QStringLiteral("UPDATE PERSON SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE (ADDR_ID_PLC IS NULL) AND (STRT_ID_PLC IS NULL) AND "
                                  "(COALESCE(PRS_ADDR_PLC, '') = '') AND (PRS_HS_NMB_PLC IS NULL) AND "
                                  "(PRS_CRPS_NMB_PLC IS NULL) AND (PRS_STRN_NMB_PLC IS NULL)"));
      },
      TBulkErrStyle::ErrText);
}
