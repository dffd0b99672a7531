// The substitutions of coded values in visits, visit services, treatment
// cases and courses: each one run of the bulk skeleton (RunBulk), every
// value a bound parameter, every id list through IdSetCond.
#include "DMServiceDLL.h"

#include "AppProcObj.h"
#include "DMValidate.h"
#include "DTools2Date.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "PrsSearchConds.h"
#include "Indic.h"
#include "ServiceRules.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QHash>

namespace {
// Throws instead of dereferencing a null pointer when the globals are not loaded. The callers in
// this namespace's file use it inside a RunBulk body, so the exception is raised within the run,
// before the rows that depend on it are read.
TGlbVar& Glb() {
  if (!gGlbVar) throw Exception(QStringLiteral("Глобальные переменные не загружены"));
  return *gGlbVar;
}

QString Str(TIBQuery* q, const char* field) { return q->FieldByName(QLatin1String(field))->AsString(); }
int Int(TIBQuery* q, const char* field) { return q->FieldByName(QLatin1String(field))->AsInteger(); }
// Keeps NULL apart from 0 or an empty string. Use it wherever NULL decides something, as in the
// isNull() tests on PRFMD_ID and OPER_ID, or where a key goes back into an update unchanged.
QVariant Val(TIBQuery* q, const char* field) { return q->FieldByName(QLatin1String(field))->Value(); }
QString DateText(TIBQuery* q, const char* field) { return DateToStr(q->FieldByName(QLatin1String(field))->AsDate()); }
// "<surname> <name> <patronymic>, <sex>, <birth date>" of the row.
QString PrsText(TIBQuery* q) {
  // Needs a query that selects cPrsCols and joins through PrsJoin. The five texts go in with one
  // arg call, which replaces all placeholders in a single pass, so a percent sign inside a name is
  // not taken for another placeholder.
  return QStringLiteral("%1 %2 %3, %4, %5")
      .arg(Str(q, "PRS_SURNAME"), Str(q, "PRS_NAME"), Str(q, "PRS_PATRONYMIC"), Str(q, "PRS_SEX"),
           DateText(q, "PRS_DT_BITH"));
}

// The names on a date and the birth date of the row's patient.
const QString cPrsCols = QStringLiteral(
    "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH");
// Both arguments are SQL expressions pasted into the text, such as a column or a CAST, not values.
// The aliases Prs and H are fixed, so the join fits once into a query, and they must match
// cPrsCols. The outer joins keep the row when the person or the history is not found; the trailing
// space lets WHERE follow directly.
QString PrsJoin(const QString& prsCd, const QString& date) {
  return QStringLiteral("LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = %1) "
                        "LEFT OUTER JOIN GET_PERSHIST(%1, %2) H ON (1 = 1) ")
      .arg(prsCd, date);
}

// " AND <cond>" for a filter that is not empty.
QString AndCond(const QString& cond) { return cond.isEmpty() ? QString() : QStringLiteral(" AND ") + cond; }

// A coded reference row valid on a date: begin not after it, end not
// before it or none.
QString ValidOn(const QString& beg, const QString& end) {
  // The second branch is needed because BETWEEN with a NULL end is never true in SQL. With begin
  // 01.01.2020, no end and :DT 05.03.2021 the first half is unknown and the second accepts the
  // row. A NULL begin matches neither half. The caller must bind :DT; beg and end are column
  // names.
  return QStringLiteral("((:DT BETWEEN %1 AND %2) OR ((%1 <= :DT) AND (%2 IS NULL)))").arg(beg, end);
}

void Step(TBulkRun& run) { run.Indic->StepIt(); }

const QString cListRequired = QStringLiteral("Не указано значение кода услуг!");

// The filter of a list that must name its ids: "-1" or an empty list is
// refused with message.
QString RequiredIdSetCond(const QString& column, const QString& idSet, const QString& message = cListRequired) {
  // Callers paste the result into their SQL right after an AND, so it must not be empty, and a
  // list that names nothing must not widen an update to the whole period. Trimming comes first, so
  // " -1 " is refused as well. Where a list is optional, IdSetCond is called directly and its
  // empty result goes through AndCond or an isEmpty test.
  const QString t = idSet.trimmed();
  if (t.isEmpty() || t == QLatin1String("-1")) throw Exception(message);
  return TDtMdServiceDLL::IdSetCond(column, t);
}
}  // namespace

// ---- disease character ------------------------------------------------------

bool TDtMdServiceDLL::SetVisDSChar(bool updExecute, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd) {
  // Works in two modes over the same rows: with updExecute it writes each proposal, without it the
  // proposals are only listed. The lines added are built the same way in both, so a listing run
  // shows what an executing run would set on the same data.
  return RunBulk(
      QString(), updExecute,
      [&](TBulkRun& run) {
        TGlbVar& glb = Glb();
        const TSqlParams period{{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}};
        // This FROM and the WHERE below are shared by the count and the main select, so the total
        // shown in the status text follows the same conditions as the rows that are walked.
        const QString from = QStringLiteral(
            "FROM VISITDS VisDS INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDS.VISUSL_ID) "
            "INNER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD) ");
        const QString where =
            QStringLiteral("WHERE (VisDS.DSCH_CD IS NULL) AND ") + VisPeriodCond(QStringLiteral("VisMed.VIS_DT"));
        // The count borrows IBqryTmp, the query that later holds the row cursor, so it has to be
        // finished before the main select is opened.
        const int max = ValueOn(IBqryTmp, QStringLiteral("SELECT COUNT(*) ") + from + where, period).toInt();
        // An empty period would give the indicator a maximum of 0, so at least 1 is set. The loop
        // then takes no step.
        run.Indic->SetMaxValue(max > 0 ? max : 1);
        // The person's names are taken as of the visit date, not today's. Sorting by person first
        // and by visit date next keeps all lines of one patient together in the list.
        SqlText = QStringLiteral("SELECT VisMed.PRS_CD, VisMed.VIS_DT, VisUsl.USL_CD, VisDS.VISDS_ID, VisDS.DSUN_CD, ") +
                  cPrsCols + QLatin1Char(' ') + from +
                  PrsJoin(QStringLiteral("VisMed.PRS_CD"), QStringLiteral("CAST(VisMed.VIS_DT AS DATE)")) + where +
                  QStringLiteral(" ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                                 "VisMed.VIS_DT, VisDS.DSUN_CD");
        TIBQuery* q = IBqryTmp;
        q->Close();
        q->SetSQL(SqlText);
        BindSqlParams(q, period);
        q->Open();
        int done = 0, counter = 0;
        const QString verb = updExecute ? QStringLiteral("изменено") : QStringLiteral("найдено");
        for (; !q->Eof(); q->Next()) {
          const int prsCd = Int(q, "PRS_CD");
          // Set before the rest of the row's work, so that the run already holds this patient if a
          // later step throws. The other loops follow the same order.
          run.PrsCd = prsCd;
          const QDate visDt = q->FieldByName(QStringLiteral("VIS_DT"))->AsDate();
          const QString dsCd = Str(q, "DSUN_CD");
          const QVariant proposal =
              AppProcObj->SuggestDsChCd(glb.DschCdFirst, glb.DschCdSecond, glb.RsltobrIdOk, prsCd, visDt, dsCd, false);
          // Without a proposal the diagnosis keeps its NULL character, is not listed and is not
          // counted, but it still takes a step. It will be selected again by the next run.
          if (!VarIsClear(proposal)) {
            if (updExecute)
              SqlExecTmp(QStringLiteral("UPDATE VISITDS SET DSCH_CD = :DSCH_CD WHERE VISDS_ID = :VISDS_ID"),
                         {{QStringLiteral("DSCH_CD"), proposal}, {QStringLiteral("VISDS_ID"), Val(q, "VISDS_ID")}});
            // Counts proposals, while done counts rows read. Ten rows with three proposals end as
            // 10 of 10 processed and 3 found or changed.
            ++counter;
            // Each arg call fills the lowest numbers still open, so the calls must stay in the
            // order of the placeholders: counter is %1, patient %2, the block of six texts %3 to
            // %8, then service %9, diagnosis %10 and character %11.
            lines << QStringLiteral("%1, Пациент: %2, %3 %4 %5, %6, %7 Дата: %8, Усл: %9, DS: %10, ХарЗаб: %11")
                         .arg(counter)
                         .arg(prsCd)
                         .arg(Str(q, "PRS_SURNAME"), Str(q, "PRS_NAME"), Str(q, "PRS_PATRONYMIC"), Str(q, "PRS_SEX"),
                              DateText(q, "PRS_DT_BITH"), DateToStr(visDt))
                         .arg(Int(q, "USL_CD"))
                         .arg(dsCd)
                         .arg(VarToInt(proposal).value_or(0));
          }
          ++done;
          Step(run);
          run.Indic->SetStatusText(QStringLiteral("Обработано %1 из %2 записей, %3 %4").arg(done).arg(max).arg(verb).arg(counter));
        }
        q->Close();
      },
      TBulkErrStyle::Handler);
}

// ---- department -------------------------------------------------------------

bool TDtMdServiceDLL::SetVisPodr(const QDate& dtBeg, const QDate& dtEnd, QStringList& lines) {
  // Departments are read into memory once, then visits and after them courses are matched to them
  // by care profile. ChoosePodr weighs the candidates against the row's present department; a row
  // is written only on Set, and NotFound and Ambiguous add a line for the user instead.
  return RunBulk(
      QStringLiteral("Подстановка подразделения оказания услуги..."), true,
      [&](TBulkRun& run) {
        const int lpuId = Glb().LpuId;
        // Progress moves once per pass, visits and courses, and not per row as in the other
        // methods.
        run.Indic->SetMaxValue(2);
        // The institution's departments with the care profiles they list.
        std::vector<TPodrPrf> podrs;
        {
          TIBQuery* q = IBqryTmp;
          q->Close();
          q->SetSQL(QStringLiteral("SELECT P.PODR_ID, P.PODR_OTD_CD, PP.PRFMD_ID FROM PODR P LEFT OUTER JOIN PODRPRFMED PP "
                                   "ON (PP.PODR_ID = P.PODR_ID) WHERE (P.LPU_ID = :LPU_ID) ORDER BY P.PODR_CD_JOIN, P.PODR_ID"));
          BindSqlParams(q, {{QStringLiteral("LPU_ID"), lpuId}});
          // Rows of one department must be adjacent, because only the last entry of podrs is
          // compared. The ORDER BY ensures it: PODR_CD_JOIN is a column of the department itself,
          // so its rows share both sort keys. Rows (5, profile 10), (5, profile 12), (7, NULL)
          // give two entries: 5 with {10, 12} and 7 with an empty set.
          for (q->Open(); !q->Eof(); q->Next()) {
            const int id = Int(q, "PODR_ID");
            if (podrs.empty() || podrs.back().PodrId != id) {
              // The flag records whether the department has a PODR_OTD_CD, the branch code that
              // the course pass asks for.
              podrs.push_back({id, !Val(q, "PODR_OTD_CD").isNull(), {}});
            }
            // The outer join yields one row with a NULL profile for a department that lists none.
            // The department stays in podrs, and no false profile 0 gets into its set.
            if (!Val(q, "PRFMD_ID").isNull()) podrs.back().PrfMdIds.insert(Int(q, "PRFMD_ID"));
          }
          // The list now lives in podrs, and IBqryTmp is free for the visit cursor below.
          q->Close();
        }
        // For messages only: a visit or course without a profile is reported with 0.
        auto prfText = [](const QVariant& prf) { return VarToInt(prf).value_or(0); };
        // Visits.
        TIBQuery* q = IBqryTmp;
        SqlText = QStringLiteral("SELECT V.VISMD_CD, V.PODR_ID, V.PRFMD_ID, V.PRS_CD, V.VIS_DT, ") + cPrsCols +
                  QStringLiteral(" FROM VISITMED V ") + PrsJoin(QStringLiteral("V.PRS_CD"), QStringLiteral("CAST(V.VIS_DT AS DATE)")) +
                  QStringLiteral("WHERE (V.LPU_ID = :LPU_ID) AND ") + VisPeriodCond(QStringLiteral("V.VIS_DT")) +
                  QStringLiteral(" ORDER BY V.VIS_DT, V.VISMD_CD");
        q->Close();
        q->SetSQL(SqlText);
        BindSqlParams(q, {{QStringLiteral("LPU_ID"), lpuId},
                            {QStringLiteral("DTBEG"), dtBeg},
                            {QStringLiteral("DTEND"), dtEnd}});
        for (q->Open(); !q->Eof(); q->Next()) {
          const int prsCd = Int(q, "PRS_CD");
          run.PrsCd = prsCd;
          const QVariant prf = Val(q, "PRFMD_ID");
          int podrId = 0;
          // The false lets departments without a branch code be candidates for a visit. podrId is
          // an output of ChoosePodr and is read only in the Set case.
          switch (ChoosePodr(PodrCandidatesForPrf(podrs, prf, false), Val(q, "PODR_ID"), podrId)) {
            case TPodrChoice::NotFound:
              lines << QStringLiteral("Не найдено значение подразделения для профиля %1").arg(prfText(prf));
              break;
            case TPodrChoice::Set: {
              // The update has no condition on the present department. Whether an existing value
              // may be replaced was already decided by ChoosePodr, which was given the row's
              // PODR_ID.
              SqlExecTmp(QStringLiteral("UPDATE VISITMED SET PODR_ID = :PODR_ID WHERE VISMD_CD = :VISMD_CD"),
                         {{QStringLiteral("PODR_ID"), podrId}, {QStringLiteral("VISMD_CD"), Val(q, "VISMD_CD")}});
              // Cards added earlier in this run count: looked up on the write transaction.
              const TSqlParams card{{QStringLiteral("PRS_CD"), prsCd}, {QStringLiteral("PODR_ID"), podrId}};
              // Only cards without a suffix count, so a patient who has just a suffixed card in
              // this department still gets a plain one. With two visits moved to the same
              // department, the first finds 0 and adds the card, the second finds 1 and adds
              // nothing.
              const int cards = ValueOn(IBqryTmpDetW,
                                        QStringLiteral("SELECT COUNT(*) FROM PERSCRD WHERE (PRS_CD = :PRS_CD) AND "
                                                       "(PODR_ID = :PODR_ID) AND (PRSCRD_SUFF_CD IS NULL)"),
                                        card)
                                    .toInt();
              // The card number is the patient's code as text. The begin date is the start of the
              // processed period, not the date of the visit that caused the card.
              if (cards == 0)
                SqlExecTmp(QStringLiteral("INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_DT_BEG, PRSCRD_IN_ARCHIVE) "
                                          "VALUES (:PRS_CD, :PODR_ID, :PRSCRD_NMB, :PRSCRD_DT_BEG, 0)"),
                           {{QStringLiteral("PRS_CD"), prsCd},
                            {QStringLiteral("PODR_ID"), podrId},
                            {QStringLiteral("PRSCRD_NMB"), QString::number(prsCd)},
                            {QStringLiteral("PRSCRD_DT_BEG"), dtBeg}});
              break;
            }
            case TPodrChoice::Ambiguous:
              lines << QStringLiteral("Неоднозначное значение подразделения для профиля %1 (%2, %3, %4")
                           .arg(prfText(prf))
                           .arg(DateText(q, "VIS_DT"))
                           .arg(prsCd)
                           .arg(PrsText(q));
              break;
            case TPodrChoice::Same:
            case TPodrChoice::AmbiguousKept: break;
          }
        }
        q->Close();
        Step(run);
        // Courses: departments with a branch code, no card.
        run.PrsCd = QVariant();
        // Courses are picked by their end date, so one with no end date is left out, but the
        // person's names are taken as of the course's begin date.
        SqlText = QStringLiteral("SELECT C.PRSCS_CD, C.PODR_ID, C.PRFMD_ID, C.PRS_CD, C.PRSCS_DT_BEG, C.PRSCS_DT_END, ") +
                  cPrsCols + QStringLiteral(" FROM PERSCURS C ") + PrsJoin(QStringLiteral("C.PRS_CD"), QStringLiteral("C.PRSCS_DT_BEG")) +
                  QStringLiteral("WHERE (C.LPU_ID = :LPU_ID) AND (C.PRSCS_DT_END BETWEEN :DTBEG AND :DTEND) "
                                 "ORDER BY C.PRSCS_DT_END, C.PRSCS_CD");
        q->Close();
        q->SetSQL(SqlText);
        BindSqlParams(q, {{QStringLiteral("LPU_ID"), lpuId}, {QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}});
        for (q->Open(); !q->Eof(); q->Next()) {
          const int prsCd = Int(q, "PRS_CD");
          run.PrsCd = prsCd;
          const QVariant prf = Val(q, "PRFMD_ID");
          int podrId = 0;
          // With true the candidates are narrowed to departments that have a branch code, so a
          // profile that is settled for visits can still be NotFound for courses, or an ambiguous
          // one can become unique.
          switch (ChoosePodr(PodrCandidatesForPrf(podrs, prf, true), Val(q, "PODR_ID"), podrId)) {
            case TPodrChoice::NotFound:
              lines << QStringLiteral("Не найдено значение подразделения для профиля %1").arg(prfText(prf));
              break;
            case TPodrChoice::Set:
              SqlExecTmp(QStringLiteral("UPDATE PERSCURS SET PODR_ID = :PODR_ID WHERE PRSCS_CD = :PRSCS_CD"),
                         {{QStringLiteral("PODR_ID"), podrId}, {QStringLiteral("PRSCS_CD"), Val(q, "PRSCS_CD")}});
              break;
            case TPodrChoice::Ambiguous:
              lines << QStringLiteral("Неоднозначное значение подразделения для профиля %1 (%2 - %3, %4, %5")
                           .arg(prfText(prf))
                           .arg(DateText(q, "PRSCS_DT_BEG"), DateText(q, "PRSCS_DT_END"))
                           .arg(prsCd)
                           .arg(PrsText(q));
              break;
            case TPodrChoice::Same:
            case TPodrChoice::AmbiguousKept: break;
          }
        }
        q->Close();
        Step(run);
      },
      TBulkErrStyle::Handler);
}

// ---- service by age and sex -------------------------------------------------

bool TDtMdServiceDLL::ReplaceUslCd(const QDate& dtBeg, const QDate& dtEnd) {
  // Goes through the table of passes, each with one source service code. Cases of that service
  // that ended in the period get a service chosen by the patient's age and sex; where no
  // replacement applies or the new code is unknown, the case keeps its service.
  return RunBulk(
      QStringLiteral("Замена кода услуги..."), true,
      [&](TBulkRun& run) {
        // Several services may share one external code. The ordering makes the lowest USL_CD win
        // every time, so that repeated runs choose the same service.
        const QString byExt = QStringLiteral("SELECT FIRST 1 USL_CD FROM USL WHERE USL_CD_EXT = :USL_CD_EXT ORDER BY USL_CD");
        // Remembers failed lookups too, as a clear value, so an external code absent from the data
        // is queried once per run and not once per case.
        QHash<QString, QVariant> uslByExt;
        // Returns a copy of the value, so later inserts into the hash cannot invalidate what a
        // caller holds. The lookup uses IBqryTmpDet because it is also called while IBqryTmp is
        // walking the cases.
        auto uslOf = [&](const QString& ext) {
          auto it = uslByExt.find(ext);
          if (it == uslByExt.end()) it = uslByExt.insert(ext, ValueOn(IBqryTmpDet, byExt, {{QStringLiteral("USL_CD_EXT"), ext}}));
          return *it;
        };
        for (const TReplUslCdPass& pass : cReplUslCdPasses) {
          const QString src = QLatin1String(pass.SrcCd);
          const QVariant srcUsl = uslOf(src);
          // An unknown source service stops the run, since the pass could not select its cases. An
          // unknown target service, tested further down, only leaves that one case as it is.
          if (VarIsClear(srcUsl)) throw Exception(QStringLiteral("Услуга с кодом %1 в данных не найдена").arg(src));
          TIBQuery* q = IBqryTmp;
          // Ages are counted on the creation date, so cases without one are excluded here. Sex
          // comes from the person's history on the case's begin date.
          OpenBulkSel(run, q,
                      QStringLiteral("SELECT S.PRSSL_ID, S.PRS_CD, S.PRSSL_DT_CREATE, H.PRS_SEX, Prs.PRS_DT_BITH FROM PERSSLUCH S ") +
                          PrsJoin(QStringLiteral("S.PRS_CD"), QStringLiteral("S.PRSSL_DT_BEG")) +
                          QStringLiteral("WHERE (S.USL_CD = :USL_CD) AND (S.PRSSL_DT_END BETWEEN :DTBEG AND :DTEND) AND "
                                         "(S.PRSSL_DT_CREATE IS NOT NULL) ORDER BY S.PRSSL_ID"),
                      {{QStringLiteral("USL_CD"), srcUsl}, {QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}});
          for (; !q->Eof(); q->Next()) {
            run.PrsCd = Val(q, "PRS_CD");
            const QDate created = q->FieldByName(QStringLiteral("PRSSL_DT_CREATE"))->AsDate();
            const QDate birth = q->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate();
            // Without an age (no birth date, or one after the date) the case keeps its service.
            const std::optional<int> age = FullYears(TBirthDate(birth), created);
            // The rule gets two ages: full years on the creation date and full years on 31
            // December of that year. Born 10.09.2000 with a case created 01.03.2024 gives 23 and
            // 24. The second is worked out only when the first exists, and an empty code means
            // that nothing is replaced.
            const QString ext =
                age ? ReplUslCdExtFor(pass, *age, FullYears(TBirthDate(birth), QDate(created.year(), 12, 31)).value_or(*age),
                                      Str(q, "PRS_SEX"))
                    : QString();
            if (!ext.isEmpty()) {
              const QVariant newUsl = uslOf(ext);
              if (!VarIsClear(newUsl))
                SqlExecTmp(QStringLiteral("UPDATE PERSSLUCH SET USL_CD = :USL_CD WHERE PRSSL_ID = :PRSSL_ID"),
                           {{QStringLiteral("USL_CD"), newUsl}, {QStringLiteral("PRSSL_ID"), Val(q, "PRSSL_ID")}});
            }
            Step(run);
          }
          // The next pass opens its own select on the same query.
          q->Close();
        }
      },
      TBulkErrStyle::Handler);
}

// ---- place of visit ---------------------------------------------------------

bool TDtMdServiceDLL::SetVisPlace(const QDate& dtBeg, const QDate& dtEnd, int plcVisCd, const QString& uslIdSet) {
  // Visits get the place with code plcVisCd, looked up by visit date. Cases without a place get
  // the place with code cPlcVisCdCase, looked up by creation date. The service list narrows the
  // visits only.
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        // The list is optional here, unlike in SetVisGl: an empty condition means that visits of
        // all services are taken.
        const QString uslIn = IdSetCond(QStringLiteral("VU.USL_CD"), uslIdSet);
        const QString caseUslIn = IdSetCond(QStringLiteral("S.USL_CD"), uslIdSet);
        // A visit qualifies when one of its services, or the case that service belongs to, has a
        // listed code. The outer join keeps services without a case, for which only the first
        // alternative can be true. EXISTS yields the visit once, however many of its services
        // match.
        const QString uslFilter =
            uslIn.isEmpty() ? QString()
                            : QStringLiteral("EXISTS (SELECT 1 FROM VISITUSL VU LEFT OUTER JOIN PERSSLUCH S ON "
                                             "(S.PRSSL_ID = VU.PRSSL_ID) WHERE (VU.VISMD_CD = V.VISMD_CD) AND (%1 OR %2))")
                                  .arg(uslIn, caseUslIn);
        // Turns a place code into the id of the reference row valid on :DT. If two rows overlap,
        // say one from 2019 and one from 2022, both without an end, a date in 2023 takes the one
        // from 2022 because of the descending order.
        const QString placeOn =
            QStringLiteral("SELECT FIRST 1 PLCVIS_ID FROM PLACEVISIT WHERE (PLCVIS_CD = :CD) AND ") +
            ValidOn(QStringLiteral("PLCVIS_DT_BEG"), QStringLiteral("PLCVIS_DT_END")) + QStringLiteral(" ORDER BY PLCVIS_DT_BEG DESC");
        TIBQuery* q = IBqryTmp;
        // The IS NULL test is needed because NULL <> :CD is not true in SQL, and visits without a
        // place would be skipped. A different place is overwritten. The comparison is by code, so
        // a visit that already has the code keeps its row id, whatever that row's validity dates.
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT V.VISMD_CD, V.VIS_DT, V.PRS_CD FROM VISITMED V LEFT OUTER JOIN PLACEVISIT P ON "
                                   "(P.PLCVIS_ID = V.PLCVIS_ID) WHERE ") +
                        VisPeriodCond(QStringLiteral("V.VIS_DT")) +
                        QStringLiteral(" AND ((P.PLCVIS_CD IS NULL) OR (P.PLCVIS_CD <> :CD))") +
                        AndCond(uslFilter) + QStringLiteral(" ORDER BY V.VISMD_CD"),
                    {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}, {QStringLiteral("CD"), plcVisCd}});
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = Val(q, "PRS_CD");
          // Looked up for each visit, since the valid reference row depends on the visit date. It
          // runs on IBqryTmpDet so that the open cursor on IBqryTmp is not disturbed.
          const QVariant plc = ValueOn(IBqryTmpDet, placeOn,
                                       {{QStringLiteral("CD"), plcVisCd},
                                        {QStringLiteral("DT"), q->FieldByName(QStringLiteral("VIS_DT"))->AsDate()}});
          // If the code has no reference row valid on that date, the visit keeps what it had,
          // rather than having its place cleared.
          if (!VarIsClear(plc))
            SqlExecTmp(QStringLiteral("UPDATE VISITMED SET PLCVIS_ID = :PLCVIS_ID WHERE VISMD_CD = :VISMD_CD"),
                       {{QStringLiteral("PLCVIS_ID"), plc}, {QStringLiteral("VISMD_CD"), Val(q, "VISMD_CD")}});
          Step(run);
        }
        q->Close();
        // Cases get the place of the code of cases, whatever code was asked;
        // a case created in the afternoon of the last day is in the period.
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT PRSSL_ID, PRSSL_DT_CREATE, PRS_CD FROM PERSSLUCH WHERE ") +
                        VisPeriodCond(QStringLiteral("PRSSL_DT_CREATE")) +
                        QStringLiteral(" AND (PLCVIS_ID IS NULL) ORDER BY PRSSL_ID"),
                    {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}});
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = Val(q, "PRS_CD");
          const QVariant plc = ValueOn(IBqryTmpDet, placeOn,
                                       {{QStringLiteral("CD"), cPlcVisCdCase},
                                        {QStringLiteral("DT"), q->FieldByName(QStringLiteral("PRSSL_DT_CREATE"))->AsDate()}});
          if (!VarIsClear(plc))
            SqlExecTmp(QStringLiteral("UPDATE PERSSLUCH SET PLCVIS_ID = :PLCVIS_ID WHERE PRSSL_ID = :PRSSL_ID"),
                       {{QStringLiteral("PLCVIS_ID"), plc}, {QStringLiteral("PRSSL_ID"), Val(q, "PRSSL_ID")}});
          Step(run);
        }
        q->Close();
      },
      TBulkErrStyle::ErrText);
}

// ---- examination kind -------------------------------------------------------

bool TDtMdServiceDLL::SetVisMdExmTp(int uslCd, int mdExmTpId) {
  // Has no period: it takes all cases of the service uslCd whose visit services match a template
  // by service and main speciality. The case receives the given kind mdExmTpId, the visit service
  // the examination of the template, and both only where the field is still NULL.
  return RunBulk(
      QStringLiteral("Подстановка вида обследования..."), true,
      [&](TBulkRun& run) {
        TIBQuery* q = IBqryTmp;
        // The inner join to TMPLTDDRG also drops rows for which GET_MEDPERS_MAIN found no
        // speciality, since NULL matches no template. A case appears once per matching visit
        // service and template, so the same ids can come up several times in the loop.
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT VU.VISUSL_ID, S.PRSSL_ID, T.MDEXM_ID, S.PRS_CD FROM PERSSLUCH S "
                                   "INNER JOIN VISITUSL VU ON (VU.PRSSL_ID = S.PRSSL_ID) "
                                   "INNER JOIN VISITMED V ON (V.VISMD_CD = VU.VISMD_CD) "
                                   "LEFT OUTER JOIN GET_MEDPERS_MAIN(V.MDPRSSET_ID) M ON (1 = 1) "
                                   "INNER JOIN TMPLTDDRG T ON ((T.USL_CD = VU.USL_CD) AND (T.MDSPC_ID = M.MDSPC_ID)) "
                                   "WHERE (S.USL_CD = :USL_CD) ORDER BY S.PRSSL_ID, VU.VISUSL_ID"),
                    {{QStringLiteral("USL_CD"), uslCd}});
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = Val(q, "PRS_CD");
          // The NULL condition keeps kinds entered earlier, and makes the repeated updates of a
          // case with several visit services harmless: the first one fills the field and the rest
          // change no row.
          SqlExecTmp(QStringLiteral("UPDATE PERSSLUCH SET MDEXMTP_ID = :MDEXMTP_ID WHERE (PRSSL_ID = :PRSSL_ID) AND "
                                    "(MDEXMTP_ID IS NULL)"),
                     {{QStringLiteral("MDEXMTP_ID"), mdExmTpId}, {QStringLiteral("PRSSL_ID"), Val(q, "PRSSL_ID")}});
          // When several templates match one visit service, the first row that brings a value
          // fills the field and the later ones find it taken. The select does not order the
          // templates among themselves.
          SqlExecTmp(QStringLiteral("UPDATE VISITUSL SET MDEXM_ID = :MDEXM_ID WHERE (VISUSL_ID = :VISUSL_ID) AND "
                                    "(MDEXM_ID IS NULL)"),
                     {{QStringLiteral("MDEXM_ID"), Val(q, "MDEXM_ID")}, {QStringLiteral("VISUSL_ID"), Val(q, "VISUSL_ID")}});
          Step(run);
        }
        q->Close();
      },
      TBulkErrStyle::Message);
}

// ---- dentistry operations of specialities -----------------------------------

bool TDtMdServiceDLL::SetStomUslByUET(const QString& mdSpcIdSet, const QString& operUETIdSet, QString& resultText) {
  // Cleared before the run, as the text is set only at the end of the body. After a failed run the
  // caller sees an empty text and not the result of an earlier call.
  resultText.clear();
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        QList<int> spcIds;
        const QString spcText = mdSpcIdSet.trimmed();
        // Specialities must be named, because they are written into new rows one by one and cannot
        // be left open. The operation list is optional and only narrows the select below.
        if (spcText.isEmpty() || spcText == QLatin1String("-1"))
          throw Exception(QStringLiteral("Не указано значение специальности!"));
        // Splitting relies on CsvToIdList joining the ids with a comma and a space, so the
        // separator here has to follow that function.
        for (const QString& id : CsvToIdList(spcText).split(QStringLiteral(", "))) spcIds << id.toInt();
        TIBQuery* q = IBqryTmp;
        // Takes operations that have at least one OPERATIONUET row. With EXISTS an operation comes
        // once even if it has several such rows, which keeps the row count right for the progress
        // maximum.
        const int ops = OpenBulkSel(
            run, q,
            QStringLiteral("SELECT O.OPER_ID FROM OPERATION O WHERE EXISTS (SELECT 1 FROM OPERATIONUET U WHERE "
                           "U.OPER_ID = O.OPER_ID)") +
                AndCond(IdSetCond(QStringLiteral("O.OPER_ID"), operUETIdSet)) + QStringLiteral(" ORDER BY O.OPER_ID"));
        // A step is taken per pair and not per selected row: 20 operations and 3 specialities make
        // 60 steps. With no operations the maximum is still 1.
        run.Indic->SetMaxValue(ops * int(spcIds.size()) > 0 ? ops * int(spcIds.size()) : 1);
        int added = 0;
        for (; !q->Eof(); q->Next()) {
          const int operId = Int(q, "OPER_ID");
          for (int spcId : spcIds) {
            // The same three parameters serve the check and the insert, so the row tested for is
            // exactly the row added.
            const TSqlParams key{{QStringLiteral("MDSPC_ID"), spcId},
                                 {QStringLiteral("OPER_ID"), operId},
                                 {QStringLiteral("USLGRP_ID"), cStomUslGrpId}};
            // Read through the write-side query, as with the cards in SetVisPodr, so that pairs
            // added earlier in this run are counted and a speciality listed twice does not give a
            // second row.
            const int have = ValueOn(IBqryTmpDetW,
                                     QStringLiteral("SELECT COUNT(*) FROM MEDSPECOPER WHERE (MDSPC_ID = :MDSPC_ID) AND "
                                                    "(OPER_ID = :OPER_ID) AND (USLGRP_ID = :USLGRP_ID)"),
                                     key)
                                 .toInt();
            if (have == 0) {
              // New pairs are not defaults: MDSPCOP_DEFLT is 0, and SetUslByUslGrp looks only for
              // rows where it is 1, so these rows alone do not change what that method fills in.
              SqlExecTmp(QStringLiteral("INSERT INTO MEDSPECOPER (MDSPC_ID, OPER_ID, USLGRP_ID, MDSPCOP_DEFLT, MDSPCOP_PROF) "
                                        "VALUES (:MDSPC_ID, :OPER_ID, :USLGRP_ID, 0, 0)"),
                         key);
              ++added;
            }
            Step(run);
          }
        }
        q->Close();
        resultText = QStringLiteral("Добавлено %1 записей.").arg(added);
      },
      TBulkErrStyle::Handler);
}

// ---- care profile -----------------------------------------------------------

bool TDtMdServiceDLL::SetVisPrfMd(const QDate& dtBeg, const QDate& dtEnd, int mdSpcId, QString& resultText) {
  // Recalculates the care profile of visit services from the visit's staff set. The services taken
  // are those in the period with the payer type TppCdOms, whose set has mdSpcId as its main
  // speciality. The present profile is not a condition, so existing values are overwritten.
  resultText.clear();
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        if (!gDtMdValidate) throw Exception(QStringLiteral("Модуль проверки значений не создан"));
        TIBQuery* q = IBqryTmpW;
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT VU.VISUSL_ID, V.MDPRSSET_ID, V.PRS_CD FROM VISITUSL VU INNER JOIN VISITMED V ON "
                                   "(V.VISMD_CD = VU.VISMD_CD) WHERE ") +
                        VisPeriodCond(QStringLiteral("V.VIS_DT")) +
                        QStringLiteral(" AND (VU.TPP_CD = :TPP_CD) AND EXISTS (SELECT 1 FROM MEDPERSSETITM I INNER JOIN DOCTSPEC DS ON "
                                   "(DS.DOCTSPC_ID = I.DOCTSPC_ID) WHERE (I.MDPRSSET_ID = V.MDPRSSET_ID) AND "
                                   "(I.DOCTSPC_MAIN = 1) AND (DS.MDSPC_ID = :MDSPC_ID)) ORDER BY VU.VISUSL_ID"),
                    {{QStringLiteral("DTBEG"), dtBeg},
                     {QStringLiteral("DTEND"), dtEnd},
                     {QStringLiteral("TPP_CD"), Glb().TppCdOms},
                     {QStringLiteral("MDSPC_ID"), mdSpcId}});
        // Maps a staff set to its profile for this run only, so nothing stale is carried into the
        // next one. It is filled in any case but read only when PrfMdCache is on; clear results
        // are kept too and spare a repeated call.
        QHash<int, QVariant> prfBySet;
        int changed = 0;
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = Val(q, "PRS_CD");
          const int setId = Int(q, "MDPRSSET_ID");
          // Declared inside the loop so that each row starts with a clear value and cannot inherit
          // the profile of the row before.
          QVariant prf;
          if (PrfMdCache && prfBySet.contains(setId)) {
            prf = prfBySet.value(setId);
          } else {
            gDtMdValidate->GetMedPersSetPrfMd(setId, prf);
            prfBySet.insert(setId, prf);
          }
          // A set without a profile leaves the service's present value alone instead of writing
          // NULL over it.
          if (!VarIsClear(prf)) {
            SqlExecTmp(QStringLiteral("UPDATE VISITUSL SET PRFMD_ID = :PRFMD_ID WHERE VISUSL_ID = :VISUSL_ID"),
                       {{QStringLiteral("PRFMD_ID"), prf}, {QStringLiteral("VISUSL_ID"), Val(q, "VISUSL_ID")}});
            // Counts updates issued, including those where the service already had the same
            // profile.
            ++changed;
          }
          Step(run);
        }
        q->Close();
        resultText = QStringLiteral("Изменено %1 записей.").arg(changed);
      },
      TBulkErrStyle::Handler);
}

// ---- default operation ------------------------------------------------------

bool TDtMdServiceDLL::SetUslByUslGrp(const QDate& dtBeg, const QDate& dtEnd, QString& resultText) {
  resultText.clear();
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        TIBQuery* q = IBqryTmp;
        // The service group comes from the service of the case, not from the visit service itself,
        // while the speciality is the main one of the visit's staff set. Rows that already have an
        // operation are selected as well; they are passed over in the loop but take a step.
        const int rows = OpenBulkSel(
            run, q,
            QStringLiteral("SELECT VU.VISUSL_ID, VU.OPER_ID, U.USLGRP_CD, M.MDSPC_ID, S.PRS_CD FROM VISITUSL VU "
                           "INNER JOIN PERSSLUCH S ON (S.PRSSL_ID = VU.PRSSL_ID) INNER JOIN USL U ON (U.USL_CD = S.USL_CD) "
                           "INNER JOIN VISITMED V ON (V.VISMD_CD = VU.VISMD_CD) "
                           "LEFT OUTER JOIN GET_MEDPERS_MAIN(V.MDPRSSET_ID) M ON (1 = 1) "
                           "WHERE (VU.PRSSL_CLOSED = 0) AND (S.PRSSL_DT_END BETWEEN :DTBEG AND :DTEND) ORDER BY VU.VISUSL_ID"),
            {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}});
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = Val(q, "PRS_CD");
          // Asks for NULL through Val, since an integer reading could not be relied on to tell a
          // missing operation from 0.
          if (Val(q, "OPER_ID").isNull()) {
            // Only pairs marked as default are considered, and the lowest OPER_ID wins if several
            // are marked. A NULL speciality from the outer join equals nothing in SQL, so such a
            // row finds no operation and stays as it is.
            const QVariant oper = ValueOn(
                IBqryTmpDet,
                QStringLiteral("SELECT FIRST 1 OPER_ID FROM MEDSPECOPER WHERE (USLGRP_ID = :USLGRP_ID) AND "
                               "(MDSPC_ID = :MDSPC_ID) AND (MDSPCOP_DEFLT = 1) ORDER BY OPER_ID"),
                {{QStringLiteral("USLGRP_ID"), Val(q, "USLGRP_CD")}, {QStringLiteral("MDSPC_ID"), Val(q, "MDSPC_ID")}});
            if (!VarIsClear(oper))
              SqlExecTmp(QStringLiteral("UPDATE VISITUSL SET OPER_ID = :OPER_ID WHERE (VISUSL_ID = :VISUSL_ID) AND "
                                        "(OPER_ID IS NULL)"),
                         {{QStringLiteral("OPER_ID"), oper}, {QStringLiteral("VISUSL_ID"), Val(q, "VISUSL_ID")}});
          }
          Step(run);
        }
        q->Close();
        resultText = QStringLiteral("Изменено %1 записей.").arg(rows);
      },
      TBulkErrStyle::Handler);
}

// ---- visit goal, special case, registry period -----------------------------

bool TDtMdServiceDLL::SetVisGl(const QDate& dtBeg, const QDate& dtEnd, int visGlId, const QString& uslIdSet) {
  // Fills the goal where there is none, first in visits that have a listed service, then in cases
  // whose own service is listed. Existing goals are kept, so a repeated run with the same
  // arguments changes nothing more.
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        // Checked before the first select is opened, so a refused list leaves the data untouched.
        // The same list is turned into a condition again for the case pass, where it can no longer
        // be refused.
        const QString uslIn = RequiredIdSetCond(QStringLiteral("VU.USL_CD"), uslIdSet);
        TIBQuery* q = IBqryTmp;
        // The arg call binds tighter than the plus, so it applies to the last literal alone and
        // the period condition is not searched for placeholders. EXISTS gives each visit once,
        // even with several listed services.
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT V.VISMD_CD, V.PRS_CD FROM VISITMED V WHERE ") +
                        VisPeriodCond(QStringLiteral("V.VIS_DT")) +
                        QStringLiteral(" AND (V.VISGL_CD IS NULL) AND EXISTS (SELECT 1 FROM VISITUSL VU WHERE (VU.VISMD_CD = V.VISMD_CD) "
                                   "AND %1) ORDER BY V.VISMD_CD")
                            .arg(uslIn),
                    {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}});
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = Val(q, "PRS_CD");
          SqlExecTmp(QStringLiteral("UPDATE VISITMED SET VISGL_CD = :VISGL_CD WHERE (VISMD_CD = :VISMD_CD) AND (VISGL_CD IS NULL)"),
                     {{QStringLiteral("VISGL_CD"), visGlId}, {QStringLiteral("VISMD_CD"), Val(q, "VISMD_CD")}});
          Step(run);
        }
        q->Close();
        // Cases count by their end date, and one without an end date never satisfies BETWEEN. The
        // column differs between the tables, VISGL_CD in visits and VISGL_ID in cases, yet both
        // receive the same visGlId.
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT S.PRSSL_ID, S.PRS_CD FROM PERSSLUCH S WHERE (S.PRSSL_DT_END BETWEEN :DTBEG AND :DTEND) "
                                   "AND (S.VISGL_ID IS NULL) AND %1 ORDER BY S.PRSSL_ID")
                        .arg(RequiredIdSetCond(QStringLiteral("S.USL_CD"), uslIdSet)),
                    {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}});
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = Val(q, "PRS_CD");
          SqlExecTmp(QStringLiteral("UPDATE PERSSLUCH SET VISGL_ID = :VISGL_ID WHERE (PRSSL_ID = :PRSSL_ID) AND (VISGL_ID IS NULL)"),
                     {{QStringLiteral("VISGL_ID"), visGlId}, {QStringLiteral("PRSSL_ID"), Val(q, "PRSSL_ID")}});
          Step(run);
        }
        q->Close();
      },
      TBulkErrStyle::ErrText);
}

// Adds link rows instead of changing a field, so other special cases already attached to a visit
// service or a treatment case remain beside the new one.
bool TDtMdServiceDLL::SetSpcOccur(const QDate& dtBeg, const QDate& dtEnd, int spcOccurId, const QString& uslIdSet) {
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        const QString uslIn = RequiredIdSetCond(QStringLiteral("VU.USL_CD"), uslIdSet);
        TIBQuery* q = IBqryTmp;
        // NOT EXISTS leaves out services that already have this very occurrence, which is what
        // keeps a second run from inserting duplicates. The insert in the loop makes no check of
        // its own.
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT VU.VISUSL_ID, V.PRS_CD FROM VISITUSL VU INNER JOIN VISITMED V ON (V.VISMD_CD = "
                                   "VU.VISMD_CD) WHERE ") +
                        VisPeriodCond(QStringLiteral("V.VIS_DT")) +
                        QStringLiteral(" AND %1 AND NOT EXISTS (SELECT 1 "
                                   "FROM VISUSLSPCOCCUR X WHERE (X.VISUSL_ID = VU.VISUSL_ID) AND (X.SPCOCCUR_ID = "
                                   ":SPCOCCUR_ID)) ORDER BY VU.VISUSL_ID")
                        .arg(uslIn),
                    {{QStringLiteral("DTBEG"), dtBeg},
                     {QStringLiteral("DTEND"), dtEnd},
                     {QStringLiteral("SPCOCCUR_ID"), spcOccurId}});
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = Val(q, "PRS_CD");
          SqlExecTmp(QStringLiteral("INSERT INTO VISUSLSPCOCCUR (SPCOCCUR_ID, VISUSL_ID) VALUES (:SPCOCCUR_ID, :VISUSL_ID)"),
                     {{QStringLiteral("SPCOCCUR_ID"), spcOccurId}, {QStringLiteral("VISUSL_ID"), Val(q, "VISUSL_ID")}});
          Step(run);
        }
        q->Close();
        // The same for treatment cases, picked by their end date and their own service; their
        // links are kept in PERSSLUCHSPCOCCUR.
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT S.PRSSL_ID, S.PRS_CD FROM PERSSLUCH S WHERE (S.PRSSL_DT_END BETWEEN :DTBEG AND :DTEND) "
                                   "AND %1 AND NOT EXISTS (SELECT 1 FROM PERSSLUCHSPCOCCUR X WHERE (X.PRSSL_ID = S.PRSSL_ID) "
                                   "AND (X.SPCOCCUR_ID = :SPCOCCUR_ID)) ORDER BY S.PRSSL_ID")
                        .arg(RequiredIdSetCond(QStringLiteral("S.USL_CD"), uslIdSet)),
                    {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}, {QStringLiteral("SPCOCCUR_ID"), spcOccurId}});
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = Val(q, "PRS_CD");
          SqlExecTmp(QStringLiteral("INSERT INTO PERSSLUCHSPCOCCUR (SPCOCCUR_ID, PRSSL_ID) VALUES (:SPCOCCUR_ID, :PRSSL_ID)"),
                     {{QStringLiteral("SPCOCCUR_ID"), spcOccurId}, {QStringLiteral("PRSSL_ID"), Val(q, "PRSSL_ID")}});
          Step(run);
        }
        q->Close();
      },
      TBulkErrStyle::ErrText);
}

// Writes the same pair of values into visit services, cases and courses in three passes of one
// loop. Present values are not a condition: they are replaced, or cleared when the arguments stand
// for NULL.
bool TDtMdServiceDLL::SetRepPeriod(const QDate& dtBeg, const QDate& dtEnd, int ossidAccTpId, int ossidHdId,
                                   const QString& uslIdSet) {
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        // The two arguments mark "none" differently, -1 here and 0 for the next one. Called with
        // -1 and 0, the method sets both columns to NULL in all selected rows; an ossidAccTpId of
        // 0 is written as 0.
        const QVariant accTp = ossidAccTpId == -1 ? VarNull() : QVariant(ossidAccTpId);
        const QVariant hd = ossidHdId == 0 ? VarNull() : QVariant(ossidHdId);
        const QString uslIn = RequiredIdSetCond(QStringLiteral("VU.USL_CD"), uslIdSet);
        // One pass of the loop below. Select must return the key under the name ID together with
        // PRS_CD, and use :DTBEG and :DTEND; Update is the table name and Key its key column. End
        // is the upper bound of the period for that pass.
        struct TPass {
          QString Select, Update, Key;
          QVariant End;
        };
        // Visit services go by visit date, cases and courses by their end date. In courses the
        // list is compared with USL_ID, in the other two tables with USL_CD. All conditions are
        // built before the first pass opens, so no update precedes a refusal of the list.
        const TPass passes[] = {
            {QStringLiteral("SELECT VU.VISUSL_ID AS ID, V.PRS_CD FROM VISITUSL VU INNER JOIN VISITMED V ON (V.VISMD_CD = "
                            "VU.VISMD_CD) WHERE ") +
                 VisPeriodCond(QStringLiteral("V.VIS_DT")) + QStringLiteral(" AND %1 ORDER BY VU.VISUSL_ID").arg(uslIn),
             QStringLiteral("VISITUSL"), QStringLiteral("VISUSL_ID"), dtEnd},
            {QStringLiteral("SELECT S.PRSSL_ID AS ID, S.PRS_CD FROM PERSSLUCH S WHERE (S.PRSSL_DT_END BETWEEN :DTBEG AND "
                            ":DTEND) AND %1 ORDER BY S.PRSSL_ID")
                 .arg(RequiredIdSetCond(QStringLiteral("S.USL_CD"), uslIdSet)),
             QStringLiteral("PERSSLUCH"), QStringLiteral("PRSSL_ID"), dtEnd},
            {QStringLiteral("SELECT C.PRSCS_CD AS ID, C.PRS_CD FROM PERSCURS C WHERE (C.PRSCS_DT_END BETWEEN :DTBEG AND "
                            ":DTEND) AND %1 ORDER BY C.PRSCS_CD")
                 .arg(RequiredIdSetCond(QStringLiteral("C.USL_ID"), uslIdSet)),
             QStringLiteral("PERSCURS"), QStringLiteral("PRSCS_CD"), dtEnd},
        };
        TIBQuery* q = IBqryTmp;
        for (const TPass& p : passes) {
          OpenBulkSel(run, q, p.Select, {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), p.End}});
          // Only the table and key names, constants from the array above, are put into the text;
          // the values are bound. The text is built once per pass and used for all its rows.
          const QString update = QStringLiteral("UPDATE %1 SET OSSIDACCTP_ID = :OSSIDACCTP_ID, OSSIDHD_ID = :OSSIDHD_ID WHERE %2 = :ID")
                                     .arg(p.Update, p.Key);
          for (; !q->Eof(); q->Next()) {
            run.PrsCd = Val(q, "PRS_CD");
            SqlExecTmp(update, {{QStringLiteral("OSSIDACCTP_ID"), accTp}, {QStringLiteral("OSSIDHD_ID"), hd}, {QStringLiteral("ID"), Val(q, "ID")}});
            Step(run);
          }
          q->Close();
        }
      },
      TBulkErrStyle::ErrText);
}

// ---- interruption reason ----------------------------------------------------

bool TDtMdServiceDLL::SetPrsSlBreakRsn(const QDate& dtBeg, const QDate& dtEnd) {
  // Gives ended courses of the payer type TppCdOms the default interruption reason. A course with
  // either of the two reason fields filled is not selected, so data entered earlier, even partly,
  // is left alone.
  return RunBulk(
      QString(), true,
      [&](TBulkRun& run) {
        TIBQuery* q = IBqryTmp;
        OpenBulkSel(run, q,
                    QStringLiteral("SELECT C.PRSCS_CD, C.PRSCS_DT_END, C.PRS_CD FROM PERSCURS C WHERE (C.TPP_CD = :TPP_CD) AND "
                                   "(C.PRSCS_DT_END BETWEEN :DTBEG AND :DTEND) AND (C.RSINTRCS_ID IS NULL) AND "
                                   "(C.RSINTRCS_CF IS NULL) ORDER BY C.PRSCS_CD"),
                    {{QStringLiteral("TPP_CD"), Glb().TppCdOms}, {QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}});
        // Finds the reference row of the code that is valid on the course's end date; of several
        // overlapping rows the one that began last is taken.
        const QString reasonOn = QStringLiteral("SELECT FIRST 1 RSINTRCS_ID FROM REASINTRCASE WHERE (RSINTRCS_CD = :CD) AND ") +
                                 ValidOn(QStringLiteral("RSINTRCS_DT_BEG"), QStringLiteral("RSINTRCS_DT_END")) +
                                 QStringLiteral(" ORDER BY RSINTRCS_DT_BEG DESC");
        for (; !q->Eof(); q->Next()) {
          run.PrsCd = Val(q, "PRS_CD");
          const QVariant reason = ValueOn(IBqryTmpDet, reasonOn,
                                          {{QStringLiteral("CD"), cRsIntrCsCdDefault},
                                           {QStringLiteral("DT"), q->FieldByName(QStringLiteral("PRSCS_DT_END"))->AsDate()}});
          // Both fields are written together or not at all. If no reason is valid on the end date,
          // both stay NULL and a later run will pick the course up again.
          if (!VarIsClear(reason))
            SqlExecTmp(QStringLiteral("UPDATE PERSCURS SET RSINTRCS_ID = :RSINTRCS_ID, RSINTRCS_CF = :RSINTRCS_CF WHERE "
                                      "PRSCS_CD = :PRSCS_CD"),
                       {{QStringLiteral("RSINTRCS_ID"), reason},
                        {QStringLiteral("RSINTRCS_CF"), cRsIntrCsCfDefault},
                        {QStringLiteral("PRSCS_CD"), Val(q, "PRSCS_CD")}});
          Step(run);
        }
        q->Close();
      },
      TBulkErrStyle::ErrText);
}
