// The checks of group 8 on completed cases: dates, closing marks, visit
// counts, overlapping cases and visits beside a case (8.1 to 8.9, 8.11 to
// 8.16; 8.14 to 8.16 walk their cases in memory and honour the cancel button).
#include "DMDataCheckIB.h"

#include "ClientDataSet.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "DMQry.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QApplication>

namespace {

// Reads from the row the query currently stands on, so it has to be called before the next Next()
// or Close(). The field name goes through QLatin1String, which limits it to Latin-1 text.
QString prsSlStr(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); }
int prsSlInt(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsInteger(); }
// A null date becomes an empty string, so a case without a start date, say, prints nothing after
// its label instead of a formatted null.
QString prsSlDt(TIBQuery* q, const char* f) {
  TField* fld = q->FieldByName(QLatin1String(f));
  return fld->IsNull() ? QString() : DateToStr(fld->AsDate());
}
// The staff chain of a visit (alias Vm), with the speciality when asked.
QString prsSlChain(const char* join, bool spec) {
  // The marker %1 stands three times and one arg() call fills them all, so the three joins are
  // always of the same kind. With INNER a visit without a matching staff item, doctor speciality
  // or doctor drops out of the result; with LEFT OUTER it stays with nulls. The query the text is
  // pasted into must already have joined VISITMED under the alias Vm.
  QString s = QStringLiteral(" %1 JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) %1 JOIN DOCTSPEC Dsp ON "
                             "(Dsp.DOCTSPC_ID = Mpi.DOCTSPC_ID) %1 JOIN DOCT Dct ON (Dct.DOCT_ID = Dsp.DOCT_ID)")
                  .arg(QLatin1String(join));
  // The alias Msp exists only when spec is true. A query that selects Msp.MDSPC_CD_V021 must
  // therefore ask for it, or the statement will not prepare.
  if (spec) s += QStringLiteral(" %1 JOIN MEDSPEC Msp ON (Msp.MDSPC_ID = Dsp.MDSPC_ID)").arg(QLatin1String(join));
  return s;
}
// A diagnosis with the point after its third character, blanks trimmed.
QString prsSlDotted(const QString& code) { return DgnsCdDotted(code.trimmed()); }

}  // namespace

// Pairs each case that ended in the period with visits of the same patient that fall between the
// case's start and end, but whose service belongs to no case and has the same TPP_CD as the case.
// The date arguments are unnamed because the period enters the SQL as text from DtBegSql() and
// DtEndSql().
void TDtMdDataCheckIB::Check8_1(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 8.1 *** (Разовое посещение с видом оплаты в период ЗС)")};
  // Adding 0 to a column leaves its value alone but keeps the InterBase optimizer from using an
  // index on it. The five texts go in with one arg() call, which matches them by marker number,
  // not by position: %5, the day condition, stands before %4 in the text. No AND is written in
  // front of %4, so the text from DoctCond must bring its own or be empty.
  EachRow(QStringLiteral("SELECT Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, Ps.PRSSL_ID, Vu.USL_CD FROM "
                         "VISITMED Vm INNER JOIN PERSSLUCH Ps ON (Ps.PRS_CD = Vm.PRS_CD) INNER JOIN VISITUSL Vu ON "
                         "(Vu.VISMD_CD = Vm.VISMD_CD)%1 WHERE (Ps.PRSSL_DT_END BETWEEN %2 AND %3) AND "
                         "(Ps.OSSIDACCTP_ID IN (0, 1)) AND %5 AND "
                         "(Vu.PRSSL_ID + 0 IS NULL) AND (Vu.OSSIDACCTP_ID IN (0, 1)) AND (Vu.TPP_CD + 0 = Ps.TPP_CD)%4 "
                         "ORDER BY Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021")
              .arg(prsSlChain("INNER", true), DtBegSql(), DtEndSql(), DoctCond(QStringLiteral("Dct"), true),
                   SqlDayPeriodCond(QStringLiteral("Vm.VIS_DT + 0"), QStringLiteral("Ps.PRSSL_DT_BEG"),
                                    QStringLiteral("Ps.PRSSL_DT_END"))),
          [&](TIBQuery* q) {
            const int prsCd = prsSlInt(q, "PRS_CD");
            // hits works on the same list that the row goes into, so the number is drawn in a
            // statement of its own before the row is appended.
            const int nmb = hits.Next();
            // Each chained arg() fills the lowest marker still left, so the calls have to follow
            // the order of the numbers. With nmb 1 and prsCd 57 the text first becomes "1 Код: %2,
            // ..." and then "1 Код: 57, ФИО: %3, ...", after which the three-argument call fills
            // %3 to %5.
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, Дата: %4, Врач: %5, Спец: %6, ЗС: %7, Усл: %8")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), prsSlDt(q, "VIS_DT"), prsSlStr(q, "DOCT_CD"))
                         .arg(prsSlInt(q, "MDSPC_CD_V021"))
                         .arg(prsSlInt(q, "PRSSL_ID"))
                         .arg(prsSlInt(q, "USL_CD"));
          });
}

namespace {
// Checks 8.2 and 8.3: a case whose date differs from its visits' first or last.
void prsSlDateCheck(TDtMdDataCheckIB& dm, QStringList& lines, const QString& header, const QString& cond) {
  // This is a free function and not a method, so all it uses of the module (EachRow, DoctCond,
  // PersFIO and the period texts) must be accessible from outside the class.
  TDtMdDataCheckIB::THits hits{lines, header};
  // The inner join on PRSSL_CLOSED = 1 ties the case to its closing service, so the doctor
  // condition is tested against the staff of the closing visit, and a case without a closing mark
  // is not examined. The caller's cond goes in last as finished SQL and may refer to the case as
  // Ps.
  dm.EachRow(QStringLiteral("SELECT Ps.PRS_CD, Ps.PRSSL_ID FROM PERSSLUCH Ps INNER JOIN VISITUSL Vu ON ((Vu.PRSSL_ID = "
                            "Ps.PRSSL_ID) AND (Vu.PRSSL_CLOSED = 1) AND (Vu.OSSIDACCTP_ID IN (0, 1))) INNER JOIN "
                            "VISITMED Vm ON (Vm.VISMD_CD = Vu.VISMD_CD)%1 WHERE (Ps.PRSSL_DT_END BETWEEN %2 AND %3) AND "
                            "(Ps.OSSIDACCTP_ID IN (0, 1))%4 AND %5")
                 .arg(prsSlChain("INNER", false), dm.DtBegSql(), dm.DtEndSql(), dm.DoctCond(QStringLiteral("Dct"), true),
                      cond),
             [&](TIBQuery* q) {
               const int prsCd = prsSlInt(q, "PRS_CD");
               const int nmb = hits.Next();
               lines << QStringLiteral("%1 Код: %2, ФИО: %3, ИдСлуч: %4")
                            .arg(nmb)
                            .arg(prsCd)
                            .arg(dm.PersFIO(prsCd))
                            .arg(prsSlInt(q, "PRSSL_ID"));
             });
}
// The first or last visit date of all services of the case.
QString prsSlVisDate(const char* agg) {
  // The subquery is correlated through Ps.PRSSL_ID, so it works only inside a query that names the
  // case Ps. The cast drops the time of day: a visit on 3 March at 14:30 counts as 3 March and
  // equals a case date of that day. For visits on 3, 7 and 12 March, MIN gives the 3rd and MAX the
  // 12th.
  return QStringLiteral("(SELECT %1(CAST(V2.VIS_DT AS DATE)) FROM VISITUSL U2 INNER JOIN VISITMED V2 ON (V2.VISMD_CD "
                        "= U2.VISMD_CD) WHERE U2.PRSSL_ID = Ps.PRSSL_ID)")
      .arg(QLatin1String(agg));
}
}  // namespace

// Hands the shared query a condition on the start date. A case that starts on 5 March while its
// earliest visit was on 3 March is reported, and so is a case with no start date at all.
void TDtMdDataCheckIB::Check8_2(const QString&, QStringList& lines, const QDate&, const QDate&) {
  // The null test has to stand apart: in SQL a comparison of NULL with <> is unknown, not true,
  // and a case without a start date would silently drop out of the result.
  prsSlDateCheck(*this, lines,
                 QStringLiteral("*** Ошибка 8.2 *** (Дата начала ЗС не соответствует минимальной дате посещения для ЗС)"),
                 QStringLiteral("((Ps.PRSSL_DT_BEG IS NULL) OR (Ps.PRSSL_DT_BEG <> %1))").arg(prsSlVisDate("MIN")));
}

// Needs no null test, unlike the start date in 8.2: the shared query already requires PRSSL_DT_END
// to lie within the period, which a null end can't satisfy.
void TDtMdDataCheckIB::Check8_3(const QString&, QStringList& lines, const QDate&, const QDate&) {
  prsSlDateCheck(*this, lines,
                 QStringLiteral("*** Ошибка 8.3 *** (Дата конца ЗС не соответствует максимальной дате посещения для ЗС)"),
                 QStringLiteral("(Ps.PRSSL_DT_END <> %1)").arg(prsSlVisDate("MAX")));
}

// Adds up the closing marks of each case that ended in the period. The WHERE clause lets through
// only marks equal to 1, so the sum equals the number of joined rows: a sum of 1 is dropped by
// HAVING, and 2 or more is reported with the figure as CNT.
void TDtMdDataCheckIB::Check8_4(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 8.4 *** (Неоднозначное количество признаков закрытия ЗС)")};
  EachRow(QStringLiteral("SELECT Ps.PRS_CD, Ps.PRSSL_ID, SUM(Vu.PRSSL_CLOSED) AS CNT FROM PERSSLUCH Ps LEFT OUTER JOIN "
                         "VISITUSL Vu ON (Vu.PRSSL_ID = Ps.PRSSL_ID) LEFT OUTER JOIN VISITMED Vm ON (Vm.VISMD_CD = "
                         "Vu.VISMD_CD)%1 WHERE (Ps.PRSSL_DT_END BETWEEN %2 AND %3) AND (Ps.OSSIDACCTP_ID IN (0, 1)) AND "
                         "(Vu.PRSSL_CLOSED = 1) AND (Vu.OSSIDACCTP_ID IN (0, 1))%4 GROUP BY Ps.PRS_CD, Ps.PRSSL_ID "
                         "HAVING SUM(Vu.PRSSL_CLOSED) <> 1")
              .arg(prsSlChain("LEFT OUTER", false), DtBegSql(), DtEndSql(), DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = prsSlInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, ИдСлуч: %4, Кол: %5")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd))
                         .arg(prsSlInt(q, "PRSSL_ID"))
                         .arg(prsSlInt(q, "CNT"));
          });
}

// Reports cases whose joined rows lead to a single visit. The doctor condition is applied before
// the grouping, so visits it filters out don't count towards the one.
void TDtMdDataCheckIB::Check8_5(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 8.5 *** (Количество посещений врача в рамках одного ЗС равно 1)")};
  // DISTINCT matters because the joins to services and staff repeat a visit: one visit with two
  // services in the case makes two rows but counts as 1. A case without services has a count of 0
  // and is not reported, since COUNT ignores the nulls of the outer join.
  EachRow(QStringLiteral("SELECT Ps.PRS_CD, Vu.PRSSL_ID, Ps.DSUN_CD FROM PERSSLUCH Ps LEFT OUTER JOIN VISITUSL Vu ON "
                         "(Vu.PRSSL_ID = Ps.PRSSL_ID) LEFT OUTER JOIN VISITMED Vm ON (Vm.VISMD_CD = Vu.VISMD_CD)%1 "
                         "WHERE (Ps.PRSSL_DT_END BETWEEN %2 AND %3) AND (Ps.OSSIDACCTP_ID IN (0, 1))%4 GROUP BY "
                         "Ps.PRS_CD, Vu.PRSSL_ID, Ps.DSUN_CD HAVING COUNT(DISTINCT Vm.VISMD_CD) = 1")
              .arg(prsSlChain("LEFT OUTER", false), DtBegSql(), DtEndSql(), DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = prsSlInt(q, "PRS_CD");
            // IBqryDoct belongs to the module and is used again for every row, so it is closed
            // before its parameter changes. Only its first row is read; with no row the doctor is
            // left blank and the case is still reported.
            IBqryDoct->Close();
            IBqryDoct->ParamByName(QStringLiteral("PrsSlId")).SetAsInteger(prsSlInt(q, "PRSSL_ID"));
            IBqryDoct->Open();
            const QString doct = IBqryDoct->Eof() ? QString() : prsSlStr(IBqryDoct, "DOCT_CD");
            // PersFIO has to run before the next line, which takes the birth date from the row
            // IBqryPersFIO then stands on. Moving the call into the arg() chain below would leave
            // birth with whatever that query held before.
            const QString fio = PersFIO(prsCd);
            const QString birth = prsSlDt(IBqryPersFIO, "PRS_DT_BITH");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, ИдСлуч: %4, DS: %5, Врач: %6, ДатаРожд: %7")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(fio)
                         .arg(prsSlInt(q, "PRSSL_ID"))
                         .arg(prsSlDotted(prsSlStr(q, "DSUN_CD")), doct, birth);
            IBqryDoct->Close();
          });
}

// Counts cases per patient from PERSSLUCH alone. It takes no doctor into account, as no visits or
// staff are joined.
void TDtMdDataCheckIB::Check8_6(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 8.6 *** (Количество ЗС для одного пациента больше 1)")};
  // Only cases that ended in the period count. A patient with two such cases gives 2 and is
  // reported; one with a finished case and an open one gives 1 and is not, because a null end
  // never satisfies BETWEEN.
  EachRow(QStringLiteral("SELECT Ps.PRS_CD, COUNT(DISTINCT Ps.PRSSL_ID) AS CNT FROM PERSSLUCH Ps WHERE "
                         "(Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (Ps.OSSIDACCTP_ID IN (0, 1)) GROUP BY Ps.PRS_CD "
                         "HAVING COUNT(DISTINCT Ps.PRSSL_ID) > 1")
              .arg(DtBegSql(), DtEndSql()),
          [&](TIBQuery* q) {
            const int prsCd = prsSlInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, Кол: %4").arg(nmb).arg(prsCd).arg(PersFIO(prsCd)).arg(prsSlInt(q, "CNT"));
          });
}

// Joins the case table to itself and reports a pair when the first case's end falls within the
// dates of the second. Only the first case has to end in the period; the second may end later.
void TDtMdDataCheckIB::Check8_7(QStringList& lines, const QDate&, const QDate&) {
  // The other case by the patient, not by its end (a range of every later case per case).
  THits hits{lines, QStringLiteral("*** Предупреждение 8.7 *** (ЗС с наложением дат)")};
  // For case A from 3 to 10 March and case B from 8 to 15 March, A's end lies within B, so the
  // pair A, B is found, while B's end lies outside A, so B, A is not. Two cases with the same end
  // are listed both ways round. A second case that is still open never matches, as its null end
  // makes the BETWEEN fail.
  EachRow(QStringLiteral("SELECT DISTINCT P1.PRS_CD, P1.PRSSL_ID AS PRSSL_ID_1, P2.PRSSL_ID AS PRSSL_ID_2 FROM "
                         "PERSSLUCH P1 INNER JOIN PERSSLUCH P2 ON ((P2.PRS_CD = P1.PRS_CD) AND (P2.PRSSL_ID <> "
                         "P1.PRSSL_ID)) WHERE (P1.PRSSL_DT_END BETWEEN %1 AND %2) AND (P1.OSSIDACCTP_ID IN (0, 1)) AND "
                         "(P2.OSSIDACCTP_ID IN (0, 1)) AND (P1.PRSSL_DT_END BETWEEN P2.PRSSL_DT_BEG AND "
                         "P2.PRSSL_DT_END + 0)")
              .arg(DtBegSql(), DtEndSql()),
          [&](TIBQuery* q) {
            const int prsCd = prsSlInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, ИдСлуч1: %4, ИдСлуч2: %5")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd))
                         .arg(prsSlInt(q, "PRSSL_ID_1"))
                         .arg(prsSlInt(q, "PRSSL_ID_2"));
          });
}

// Looks for visits in the period that belong to no case, though the same patient has a case ended
// in the period with the same DSUN_CD as the visit's diagnosis of DSTP_CD 1. Both sides must have
// the payment kind TppCdOms. The output is grouped: one numbered line per patient, then an
// unnumbered line per visit.
void TDtMdDataCheckIB::Check8_8(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 8.8 *** (Врачебное посещение с видом оплаты ОМС и ЗС за период с "
                                   "одинаковым основным DS)")};
  const int oms = GlbVarGet(DtMdObj)->TppCdOms;
  // Needed besides prev because prev starts at 0, which is no real previous patient: even a first
  // row with patient code 0 gets its heading.
  bool first = true;
  int prev = 0;
  // GET_PERSHIST is a selectable procedure fed from Ps, so it has to come after Ps in the join
  // list. It is outer joined, so a case for which it returns nothing stays in the result with an
  // empty name. The marker %5 occurs twice and both places are filled by the single arg(oms),
  // which comes after the four-argument call has used up %1 to %4.
  EachRow(QStringLiteral(
              "SELECT DISTINCT Ps.PRS_CD, Ps.PRSSL_ID, Ps.DSUN_CD, Ps.PRSSL_DT_END, Vm.VIS_DT, Dct.DOCT_CD, "
              "Msp.MDSPC_CD_V021, U.USL_CD_EXT, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC FROM PERSSLUCH Ps LEFT "
              "OUTER JOIN USL U ON (U.USL_CD = Ps.USL_CD) LEFT OUTER JOIN GET_PERSHIST(Ps.PRS_CD, Ps.PRSSL_DT_BEG) H ON "
              "(H.PRS_ID_OUT = Ps.PRS_CD) INNER JOIN VISITMED Vm ON (Vm.PRS_CD = Ps.PRS_CD) INNER JOIN VISITUSL Vu ON "
              "(Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON ((Vd.VISUSL_ID = Vu.VISUSL_ID) AND (Vd.DSTP_CD = "
              "1))%1 WHERE (Ps.PRSSL_DT_END BETWEEN %2 AND %3) AND (Ps.TPP_CD = %5) AND (Ps.OSSIDACCTP_ID IN (0, 1)) "
              "AND %4 AND (Vu.PRSSL_ID + 0 IS NULL) AND (Vu.TPP_CD + 0 = %5) AND "
              "(Vu.OSSIDACCTP_ID IN (0, 1)) AND (Vd.DSUN_CD = Ps.DSUN_CD)%6 ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
              "H.PRS_PATRONYMIC")
              .arg(prsSlChain("INNER", true), DtBegSql(), DtEndSql(), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(oms)
              .arg(DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = prsSlInt(q, "PRS_CD");
            // A change of patient code between neighbouring rows starts a new heading, so the
            // grouping leans on the ORDER BY by name. hits.Next() is called only here, which makes
            // the number count headings and not visits.
            if (first || prsCd != prev) {
              const int nmb = hits.Next();
              lines << QStringLiteral("%1 Код: %2, ФИО: %3 %4 %5, ИдСлуч: %6, Усл: %7, DS: %8, ДатаКон: %9")
                           .arg(nmb)
                           .arg(prsCd)
                           .arg(prsSlStr(q, "PRS_SURNAME"), prsSlStr(q, "PRS_NAME"), prsSlStr(q, "PRS_PATRONYMIC"))
                           .arg(prsSlInt(q, "PRSSL_ID"))
                           .arg(prsSlStr(q, "USL_CD_EXT"), prsSlDotted(prsSlStr(q, "DSUN_CD")),
                                prsSlDt(q, "PRSSL_DT_END"));
              prev = prsCd;
              first = false;
            }
            // Runs for every row, including the one that has just produced a heading; otherwise
            // the first visit of each patient would be missing.
            lines << QStringLiteral("                    Дата: %1, Врач: %2, Спец: %3")
                         .arg(prsSlDt(q, "VIS_DT"), prsSlStr(q, "DOCT_CD"))
                         .arg(prsSlInt(q, "MDSPC_CD_V021"));
          });
}

// Looks at the opposite state from the other checks: cases with no end date. The period is
// therefore applied to the visits, and a case is reported when at least one of its visits falls
// within it.
void TDtMdDataCheckIB::Check8_9(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 8.9 *** (Не закрыт ЗС при наличии посещений за период)")};
  // DISTINCT folds the rows back to one per case: an open case with three visits in the period is
  // reported once, and its visits are then listed by the second query.
  EachRow(QStringLiteral("SELECT DISTINCT Ps.PRS_CD, Ps.PRSSL_ID FROM PERSSLUCH Ps INNER JOIN VISITUSL Vu ON "
                         "(Vu.PRSSL_ID = Ps.PRSSL_ID) INNER JOIN VISITMED Vm ON (Vm.VISMD_CD = Vu.VISMD_CD)%1 WHERE "
                         "(Ps.PRSSL_DT_END IS NULL) AND (Ps.OSSIDACCTP_ID IN (0, 1)) AND %2%3")
              .arg(prsSlChain("INNER", false), DtPeriodCond(QStringLiteral("Vm.VIS_DT")),
                   DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = prsSlInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, ИдСлуч: %4")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd))
                         .arg(prsSlInt(q, "PRSSL_ID"));
            // This query runs while the outer one is still open on its row, so it has to be a
            // separate query object. It is given only the case id and no period, and the outer
            // row's PRSSL_ID must be read before EachRow moves on.
            TIBQuery* v = IBqryVisMedPersSl;
            v->Close();
            v->ParamByName(QStringLiteral("PrsSlId")).SetAsInteger(prsSlInt(q, "PRSSL_ID"));
            v->Open();
            for (v->First(); !v->Eof(); v->Next())
              lines << QStringLiteral("     Дата: %1, Мед перс: %2, DS: %3")
                           .arg(prsSlDt(v, "VIS_DT"), prsSlStr(v, "MDPRSSET_DESCR"), prsSlStr(v, "DSUN_CD"));
            v->Close();
          });
}

// Groups the services and visits of each case that ended in the period and compares their count
// with 3. The limit itself is allowed: a count of 3 passes, 4 is reported.
void TDtMdDataCheckIB::Check8_11(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 8.11 *** (Количество посещений в ЗС больше 3)")};
  EachRow(QStringLiteral("SELECT Ps.PRS_CD, Ps.PRSSL_ID, COUNT(Vm.VISMD_CD) AS CNT FROM PERSSLUCH Ps INNER JOIN "
                         "VISITUSL Vu ON (Vu.PRSSL_ID = Ps.PRSSL_ID) INNER JOIN VISITMED Vm ON (Vm.VISMD_CD = "
                         "Vu.VISMD_CD)%1 WHERE (Ps.PRSSL_DT_END BETWEEN %2 AND %3) AND (Ps.OSSIDACCTP_ID IN (0, 1))%4 "
                         "GROUP BY Ps.PRSSL_ID, Ps.PRS_CD HAVING COUNT(Vm.VISMD_CD) > 3")
              .arg(prsSlChain("INNER", false), DtBegSql(), DtEndSql(), DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = prsSlInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, ИдСлуч: %4, КолПосещ: %5")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd))
                         .arg(prsSlInt(q, "PRSSL_ID"))
                         .arg(prsSlInt(q, "CNT"));
          });
}

// Groups the visits of the period that belong to no case by patient and diagnosis, and reports
// groups larger than one. The text of the detail query is set once, before the walk, and only its
// two parameters change for each group.
void TDtMdDataCheckIB::Check8_12(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 8.12 *** (Посещения с одинаковыми DS не входящие в ЗС (> 1 "
                                   "посещения))")};
  // Planned care: the form of care 3.
  TIBQuery* det = DtMdQry->IBqryRead2();
  // The shared reading query may still be open from an earlier use, and its SQL can be replaced
  // only once it is closed.
  det->Close();
  // This query filters by patient, diagnosis and period only. It does not repeat the conditions on
  // form of care, case or doctor used for the groups, so the lines under a heading need not add up
  // to the count in it.
  det->SetSQL(QStringLiteral("SELECT DISTINCT Vm.VIS_DT, Ms.MDPRSSET_DESCR, Vu.TPP_CD FROM VISITMED Vm INNER JOIN "
                             "VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON ((Vd.VISUSL_ID = "
                             "Vu.VISUSL_ID) AND (Vd.DSTP_CD = 1)) LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = "
                             "Vm.MDPRSSET_ID) WHERE (Vm.PRS_CD = :PrsCd) AND %1 AND "
                             "(Vd.DSUN_CD = :DsUnCd)")
                  .arg(DtPeriodCond(QStringLiteral("Vm.VIS_DT"))));
  // Vu.PRSSL_ID in the GROUP BY doesn't split the groups: WHERE leaves only null values there, and
  // GROUP BY treats nulls as equal. Two visits of one patient with the same diagnosis make a group
  // of 2 and are reported, a single visit is not.
  EachRow(QStringLiteral("SELECT Vm.PRS_CD, Vd.DSUN_CD, COUNT(Vm.VISMD_CD) AS CNT FROM VISITMED Vm INNER JOIN VISITUSL "
                         "Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON ((Vd.VISUSL_ID = Vu.VISUSL_ID) AND "
                         "(Vd.DSTP_CD = 1)) INNER JOIN USL U ON (U.USL_CD = Vu.USL_CD)%1 WHERE %2 AND "
                         "(Vm.MDHLPFRM_ID = 3) AND (Vu.PRSSL_ID + 0 IS NULL) AND (Vu.OSSIDACCTP_ID IN (0, "
                         "1))%3 GROUP BY Vu.PRSSL_ID, Vm.PRS_CD, Vd.DSUN_CD HAVING COUNT(Vm.VISMD_CD) > 1")
              .arg(prsSlChain("INNER", false), DtPeriodCond(QStringLiteral("Vm.VIS_DT")),
                   DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = prsSlInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, DS: %4, КолПосещ: %5")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), prsSlDotted(prsSlStr(q, "DSUN_CD")))
                         .arg(prsSlInt(q, "CNT"));
            det->Close();
            det->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prsCd);
            // The code is passed on just as it was read. The form with the point is for the
            // printed line only and would not match the stored DSUN_CD.
            det->ParamByName(QStringLiteral("DsUnCd")).SetAsString(prsSlStr(q, "DSUN_CD"));
            det->Open();
            for (det->First(); !det->Eof(); det->Next())
              lines << QStringLiteral("     Дата: %1, Мед перс: %2, ВидОпл: %3")
                           .arg(prsSlDt(det, "VIS_DT"), prsSlStr(det, "MDPRSSET_DESCR"), prsSlStr(det, "TPP_CD"));
            det->Close();
          });
}

// Works like 8.12 but groups by the code that DSSMLR assigns to a diagnosis, and only for the
// payment kind TppCdOms. The date arguments are named here because the detail query takes the
// period as parameters and not as text.
void TDtMdDataCheckIB::Check8_13(const QString&, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd) {
  THits hits{lines, QStringLiteral("*** Предупреждение 8.13 *** (Посещения с подобными DS не входящие в ЗС (> 1 "
                                   "посещения)")};
  // Two visits with different DSUN_CD values that DSSMLR maps to the same DSUN_CD_SMLR fall into
  // one group of 2 and are reported. A diagnosis with no entry in DSSMLR is left out by the inner
  // join, and one with several entries counts in each of their groups.
  EachRow(QStringLiteral("SELECT Vm.PRS_CD, Dsm.DSUN_CD_SMLR, COUNT(Vm.VISMD_CD) AS CNT FROM VISITMED Vm INNER JOIN "
                         "VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON ((Vd.VISUSL_ID = "
                         "Vu.VISUSL_ID) AND (Vd.DSTP_CD = 1)) INNER JOIN DSSMLR Dsm ON (Dsm.DSUN_CD = Vd.DSUN_CD) INNER "
                         "JOIN USL U ON (U.USL_CD = Vu.USL_CD)%1 WHERE %2 AND (Vu.PRSSL_ID + "
                         "0 IS NULL) AND (Vu.TPP_CD = %3) AND (Vu.OSSIDACCTP_ID IN (0, 1))%4 GROUP BY Vm.PRS_CD, "
                         "Dsm.DSUN_CD_SMLR HAVING COUNT(Vm.VISMD_CD) > 1")
              .arg(prsSlChain("INNER", false), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = prsSlInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, DSПодобия: %4, КолПосещ: %5")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), prsSlDotted(prsSlStr(q, "DSUN_CD_SMLR")))
                         .arg(prsSlInt(q, "CNT"));
            // The module's own query with its text already set, so all four parameters have to be
            // supplied for every group. It is closed first because the previous group has used it.
            TIBQuery* v = IBqryDSSmlrVisMed;
            v->Close();
            v->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prsCd);
            v->ParamByName(QStringLiteral("DSUnCdSmlr")).SetAsString(prsSlStr(q, "DSUN_CD_SMLR"));
            v->ParamByName(QStringLiteral("DtBeg")).SetAsDate(dtBeg);
            v->ParamByName(QStringLiteral("DtEnd")).SetAsDate(dtEnd);
            v->Open();
            for (v->First(); !v->Eof(); v->Next())
              lines << QStringLiteral("     Дата: %1, Мед перс: %2, DS: %3")
                           .arg(prsSlDt(v, "VIS_DT"), prsSlStr(v, "MDPRSSET_DESCR"), prsSlDotted(prsSlStr(v, "DSUN_CD")));
            v->Close();
            lines << QString();
          });
}

// ---- 8.14 to 8.16: long walks in memory, with the cancel button ----------------

void TDtMdDataCheckIB::CheckCancelled() {
  // The checks run on the thread that also serves the window, so a click on the cancel button
  // stays in the queue until events are processed. Without this call CancelRequested() would have
  // no chance to see a click made during the walk.
  QApplication::processEvents();
  // The exception leaves the calling check at once, and the guards on its stack are run on the way
  // out. Without an indicator there is nothing to ask, and the walk goes on to its end.
  if (Indic && Indic->CancelRequested()) throw Exception(QString::fromUtf8(cDataCheckCancelText));
}

namespace {
// Copies the rows of sql into the module's in-memory dataset.
void prsSlCopy(TDtMdDataCheckIB& dm, const QString& sql) {
  // Uses IBqryRead1, while the checks keep their detail query in IBqryRead2. The two must stay
  // different, since the detail query is already set up when this copy is made.
  TIBQuery* q = dm.DtMdQry->IBqryRead1();
  q->Close();
  // Stored before the query is opened, so the module holds the text of this statement even if
  // Open() throws.
  dm.SqlText = sql;
  q->SetSQL(sql);
  q->Open();
  // clDSTmp is shared by the three checks below and may still be open if an earlier walk was
  // cancelled, so it is closed before loading. This happens only after Open() has succeeded. Once
  // the rows are in memory q can be closed, and the walk holds no cursor on the main query.
  dm.clDSTmp->Close();
  dm.clDSTmp->LoadFromDataSet(q);
  q->Close();
}
QString prsSlCdsStr(TClientDataSet* d, const char* f) { return d->FieldByName(QLatin1String(f))->AsString(); }
int prsSlCdsInt(TClientDataSet* d, const char* f) { return d->FieldByName(QLatin1String(f))->AsInteger(); }
QString prsSlCdsDt(TClientDataSet* d, const char* f) {
  TField* fld = d->FieldByName(QLatin1String(f));
  return fld->IsNull() ? QString() : DateToStr(fld->AsDate());
}
// Closes and unprepares the second query however the check ends.
struct TPrsSlRead2Guard {
  // Borrowed, not owned: the query belongs to DtMdQry and is only closed and unprepared here,
  // never deleted.
  TIBQuery* Q;
  ~TPrsSlRead2Guard() {
    // A destructor must not let an exception out: this one also runs while the cancel exception is
    // unwinding, and a second exception escaping then would end the program.
    try {
      Q->Close();
      Q->Unprepare();
    } catch (const std::exception&) {
      // A statement that never prepared has nothing to give back.
    }
  }
};
}  // namespace

// Finds cases of kind TppCdOms that ended in the period and have, between their own dates, a visit
// of the patient with a service outside any case. In that main query Vu2 is outer joined, so a
// visit without services also shows a null PRSSL_ID; the test for a non-null VISUSL_ID is what
// keeps such visits out.
void TDtMdDataCheckIB::Check8_14(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 8.14 *** (Разовое посещение внутри периода ЗС)")};
  const int oms = GlbVarGet(DtMdObj)->TppCdOms;
  TIBQuery* vis = DtMdQry->IBqryRead2();
  vis->Close();
  // Declared before SetSQL and Prepare, so the query is given back on every way out: a failing
  // statement, a cancelled walk or a normal end.
  TPrsSlRead2Guard guard{vis};
  // The patient isn't passed in but found from the services of the case, so the case id and its
  // two dates are all the parameters. The day condition is built around the parameter names :DtBeg
  // and :DtEnd in place of columns, which must match the names set in the loop.
  vis->SetSQL(QStringLiteral("SELECT DISTINCT Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, Vd.DSUN_CD FROM VISITMED Vm "
                             "INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON "
                             "((Vd.VISUSL_ID = Vu.VISUSL_ID) AND (Vd.DSTP_CD = 1))%1 WHERE (Vm.PRS_CD IN (SELECT "
                             "Vm3.PRS_CD FROM VISITUSL Vu3 INNER JOIN VISITMED Vm3 ON (Vm3.VISMD_CD = Vu3.VISMD_CD) WHERE "
                             "(Vu3.PRSSL_ID = :PrsSlId) AND (Vu3.OSSIDACCTP_ID IN (0, 1)))) AND (Vu.PRSSL_ID + 0 IS NULL) "
                             "AND (Vu.TPP_CD = %2) AND (Vu.OSSIDACCTP_ID IN (0, 1)) AND %3 ORDER BY Vm.VIS_DT")
                  .arg(prsSlChain("INNER", true))
                  .arg(oms)
                  .arg(SqlDayPeriodCond(QStringLiteral("Vm.VIS_DT + 0"), QStringLiteral(":DtBeg"),
                                        QStringLiteral(":DtEnd"))));
  // Prepared once before the walk; in the loop only the parameters change, so the server doesn't
  // have to parse the statement again for each case.
  vis->Prepare();
  // A visit of the patient within the case's dates with a service outside cases.
  prsSlCopy(*this,
            QStringLiteral("SELECT DISTINCT Ps.PRS_CD, Ps.PRSSL_ID, Ps.DSUN_CD, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END FROM "
                           "PERSSLUCH Ps LEFT OUTER JOIN VISITUSL Vu ON (Vu.PRSSL_ID = Ps.PRSSL_ID) LEFT OUTER JOIN "
                           "VISITMED Vm ON (Vm.VISMD_CD = Vu.VISMD_CD) LEFT OUTER JOIN VISITMED Vm2 ON (Vm2.PRS_CD = "
                           "Ps.PRS_CD) LEFT OUTER JOIN VISITUSL Vu2 ON (Vu2.VISMD_CD = Vm2.VISMD_CD) LEFT OUTER JOIN "
                           "MEDPERSSETITM Mpi2 ON (Mpi2.MDPRSSET_ID = Vm2.MDPRSSET_ID) LEFT OUTER JOIN DOCTSPEC Dsp2 ON "
                           "(Dsp2.DOCTSPC_ID = Mpi2.DOCTSPC_ID) LEFT OUTER JOIN DOCT Dct2 ON (Dct2.DOCT_ID = "
                           "Dsp2.DOCT_ID) WHERE (Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (Ps.OSSIDACCTP_ID IN (0, 1)) AND "
                           "(Ps.TPP_CD = %3) AND (Vu2.PRSSL_ID + 0 IS NULL) AND (Vu2.VISUSL_ID IS NOT NULL) AND "
                           "%4%5")
                .arg(DtBegSql(), DtEndSql())
                .arg(oms)
                .arg(SqlDayPeriodCond(QStringLiteral("Vm2.VIS_DT + 0"), QStringLiteral("Ps.PRSSL_DT_BEG"),
                                      QStringLiteral("Ps.PRSSL_DT_END")),
                     DoctCond(QStringLiteral("Dct2"), true)));
  // The case rows come from memory, so the queries run inside the loop, for the name and for the
  // visits, don't disturb the position of the walk.
  for (clDSTmp->First(); !clDSTmp->Eof(); clDSTmp->Next()) {
    const int prsCd = prsSlCdsInt(clDSTmp, "PRS_CD");
    const int nmb = hits.Next();
    lines << QStringLiteral("%1 Код: %2, ФИО: %3, ЗС: %4, %5 - %6, DS: %7")
                 .arg(nmb)
                 .arg(prsCd)
                 .arg(PersFIO(prsCd))
                 .arg(prsSlCdsInt(clDSTmp, "PRSSL_ID"))
                 .arg(prsSlCdsDt(clDSTmp, "PRSSL_DT_BEG"), prsSlCdsDt(clDSTmp, "PRSSL_DT_END"),
                      prsSlCdsStr(clDSTmp, "DSUN_CD"));
    vis->Close();
    vis->ParamByName(QStringLiteral("PrsSlId")).SetAsInteger(prsSlCdsInt(clDSTmp, "PRSSL_ID"));
    vis->ParamByName(QStringLiteral("DtBeg")).SetAsDate(clDSTmp->FieldByName(QStringLiteral("PRSSL_DT_BEG"))->AsDate());
    vis->ParamByName(QStringLiteral("DtEnd")).SetAsDate(clDSTmp->FieldByName(QStringLiteral("PRSSL_DT_END"))->AsDate());
    vis->Open();
    // The visits must also have the payment kind TppCdOms and a diagnosis with DSTP_CD 1, which
    // the main query does not ask of them. If none qualifies, the heading is followed directly by
    // the blank line.
    for (vis->First(); !vis->Eof(); vis->Next())
      lines << QStringLiteral("     Дата: %1, Врач: %2, Спец: %3, DS: %4")
                   .arg(prsSlDt(vis, "VIS_DT"), prsSlStr(vis, "DOCT_CD"))
                   .arg(prsSlInt(vis, "MDSPC_CD_V021"))
                   .arg(prsSlStr(vis, "DSUN_CD"));
    vis->Close();
    lines << QString();
    // Asked only after the case's lines are complete, so a cancelled walk stops between two cases
    // and not in the middle of one.
    CheckCancelled();
  }
  clDSTmp->Close();
}

// Works per patient and not per case: it reports patients whose visits in the period, with
// services outside any case, involve at least two different specialities.
void TDtMdDataCheckIB::Check8_15(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 8.15 *** (Посещения группы разных специалистов (>= 2), не "
                                   "вошедшие в ЗС)")};
  TIBQuery* vis = DtMdQry->IBqryRead2();
  vis->Close();
  TPrsSlRead2Guard guard{vis};
  // The period is written into the text and the patient is the only parameter. There is no
  // condition on the case here, so visits that do belong to a case are listed as well.
  vis->SetSQL(QStringLiteral("SELECT DISTINCT Vm.VIS_DT, Ms.MDPRSSET_DESCR, Vd.DSUN_CD FROM VISITMED Vm INNER JOIN "
                             "VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON ((Vd.VISUSL_ID = "
                             "Vu.VISUSL_ID) AND (Vd.DSTP_CD = 1)) LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = "
                             "Vm.MDPRSSET_ID) WHERE (Vm.PRS_CD = :PrsCd) AND %1")
                  .arg(DtPeriodCond(QStringLiteral("Vm.VIS_DT"))));
  // Visits to specialities 5, 5 and 9 give a distinct count of 2 and the patient is reported; 5
  // and 5 give 1. A visit whose speciality isn't found adds nothing, as COUNT ignores nulls. A
  // visit without services is dropped by the OSSIDACCTP_ID test, which a null can't pass.
  prsSlCopy(*this, QStringLiteral("SELECT Vm.PRS_CD, COUNT(DISTINCT Dsp.MDSPC_ID) AS CNT FROM VISITMED Vm LEFT OUTER "
                                  "JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN MEDPERSSETITM Mpi ON "
                                  "(Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) LEFT OUTER JOIN DOCTSPEC Dsp ON (Dsp.DOCTSPC_ID = "
                                  "Mpi.DOCTSPC_ID) WHERE %1 AND (Vu.PRSSL_ID + 0 IS NULL) AND "
                                  "(Vu.OSSIDACCTP_ID IN (0, 1)) GROUP BY Vm.PRS_CD HAVING COUNT(DISTINCT Dsp.MDSPC_ID) "
                                  ">= 2")
                                   .arg(DtPeriodCond(QStringLiteral("Vm.VIS_DT"))));
  for (clDSTmp->First(); !clDSTmp->Eof(); clDSTmp->Next()) {
    const int prsCd = prsSlCdsInt(clDSTmp, "PRS_CD");
    const int nmb = hits.Next();
    lines << QStringLiteral("%1 Код: %2, ФИО: %3, Кол: %4").arg(nmb).arg(prsCd).arg(PersFIO(prsCd)).arg(prsSlCdsInt(clDSTmp, "CNT"));
    vis->Close();
    vis->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prsCd);
    vis->Open();
    for (vis->First(); !vis->Eof(); vis->Next())
      lines << QStringLiteral("     Дата: %1, Мед перс: %2, DS: %3")
                   .arg(prsSlDt(vis, "VIS_DT"), prsSlStr(vis, "MDPRSSET_DESCR"), prsSlStr(vis, "DSUN_CD"));
    vis->Close();
    CheckCancelled();
  }
  clDSTmp->Close();
}

// Differs from 8.14 in the dates it compares: the single visit has to fall in the reporting
// period, not between the start and end of the case. A visit made after the case ended is
// therefore found too, as long as it lies in the period.
void TDtMdDataCheckIB::Check8_16(const QString&, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd) {
  THits hits{lines, QStringLiteral("*** Предупреждение 8.16 *** (Разовое посещение в отчетый период, где закрыт ЗС)")};
  const int oms = GlbVarGet(DtMdObj)->TppCdOms;
  // The text from before the walk is kept as the base, and the counter is added to it anew for
  // each case. Appending to the current text would string the counters together.
  const QString status = Indic ? Indic->StatusText : QString();
  TIBQuery* vis = DtMdQry->IBqryRead2();
  vis->Close();
  TPrsSlRead2Guard guard{vis};
  // The marker %3 stands before %2 in the text, but the arg() calls go by number: first the staff
  // chain, then the payment kind, then the day condition.
  vis->SetSQL(QStringLiteral("SELECT DISTINCT Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, Vd.DSUN_CD, U.USL_CD_EXT FROM "
                             "VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON "
                             "((Vd.VISUSL_ID = Vu.VISUSL_ID) AND (Vd.DSTP_CD = 1)) INNER JOIN USL U ON (U.USL_CD = "
                             "Vu.USL_CD)%1 WHERE (Vm.PRS_CD = :PrsId) AND %3 AND "
                             "(Vu.PRSSL_ID + 0 IS NULL) AND (Vu.TPP_CD + 0 = %2) AND (Vu.OSSIDACCTP_ID IN (0, 1)) ORDER BY "
                             "Vm.VIS_DT")
                  .arg(prsSlChain("INNER", true))
                  .arg(oms)
                  .arg(SqlDayPeriodCond(QStringLiteral("Vm.VIS_DT + 0"), QStringLiteral(":DtBeg"),
                                        QStringLiteral(":DtEnd"))));
  vis->Prepare();
  // EXISTS leaves out cases without a single service and, unlike a join, adds no rows. The joins
  // to Vm2 and its staff do repeat a case for each matching visit, and DISTINCT folds them back to
  // one row.
  prsSlCopy(*this,
            QStringLiteral("SELECT DISTINCT Ps.PRS_CD, Ps.PRSSL_ID, Ps.DSUN_CD, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, "
                           "U.USL_CD_EXT FROM PERSSLUCH Ps LEFT OUTER JOIN USL U ON (U.USL_CD = Ps.USL_CD) INNER JOIN "
                           "VISITMED Vm2 ON (Vm2.PRS_CD = Ps.PRS_CD) INNER JOIN VISITUSL Vu2 ON (Vu2.VISMD_CD = "
                           "Vm2.VISMD_CD) INNER JOIN MEDPERSSETITM Mpi2 ON (Mpi2.MDPRSSET_ID = Vm2.MDPRSSET_ID) INNER "
                           "JOIN DOCTSPEC Dsp2 ON (Dsp2.DOCTSPC_ID = Mpi2.DOCTSPC_ID) INNER JOIN DOCT Dct2 ON "
                           "(Dct2.DOCT_ID = Dsp2.DOCT_ID) WHERE (Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND "
                           "(Ps.OSSIDACCTP_ID IN (0, 1)) AND (Ps.TPP_CD = %3) AND EXISTS (SELECT 1 FROM VISITUSL U3 "
                           "WHERE U3.PRSSL_ID = Ps.PRSSL_ID) AND %5 AND (Vu2.PRSSL_ID + 0 IS "
                           "NULL)%4")
                .arg(DtBegSql(), DtEndSql())
                .arg(oms)
                .arg(DoctCond(QStringLiteral("Dct2"), true), DtPeriodCond(QStringLiteral("Vm2.VIS_DT"))));
  // The dataset was loaded in full by the copy, so the count is final before the walk begins and
  // can serve as the total in the status text.
  const int count = clDSTmp->RecordCount();
  // Goes up before it is shown, so with 12 cases the status runs from 1 to 12. It advances only
  // when there is an indicator, so it must not be used for anything but the status text.
  int rec = 0;
  for (clDSTmp->First(); !clDSTmp->Eof(); clDSTmp->Next()) {
    // The number of the case being processed, never above the count.
    if (Indic) Indic->SetStatusText(status + QStringLiteral(" (№ зап: %1 из %2)").arg(++rec).arg(count));
    const int prsCd = prsSlCdsInt(clDSTmp, "PRS_CD");
    const int nmb = hits.Next();
    lines << QStringLiteral("%1 Код: %2, ФИО: %3, ЗС: %4, %5 - %6, Услуга: %7, DS: %8")
                 .arg(nmb)
                 .arg(prsCd)
                 .arg(PersFIO(prsCd))
                 .arg(prsSlCdsInt(clDSTmp, "PRSSL_ID"))
                 .arg(prsSlCdsDt(clDSTmp, "PRSSL_DT_BEG"), prsSlCdsDt(clDSTmp, "PRSSL_DT_END"),
                      prsSlCdsStr(clDSTmp, "USL_CD_EXT"), prsSlCdsStr(clDSTmp, "DSUN_CD"));
    vis->Close();
    vis->ParamByName(QStringLiteral("PrsId")).SetAsInteger(prsCd);
    // The reporting period is the same for every case; only the patient changes. A patient with
    // two cases in the result therefore gets the same visits listed under both.
    vis->ParamByName(QStringLiteral("DtBeg")).SetAsDate(dtBeg);
    vis->ParamByName(QStringLiteral("DtEnd")).SetAsDate(dtEnd);
    vis->Open();
    for (vis->First(); !vis->Eof(); vis->Next())
      lines << QStringLiteral("     Дата: %1, Врач: %2, Спец: %3, DS: %4, Услуга: %5")
                   .arg(prsSlDt(vis, "VIS_DT"), prsSlStr(vis, "DOCT_CD"))
                   .arg(prsSlInt(vis, "MDSPC_CD_V021"))
                   .arg(prsSlStr(vis, "DSUN_CD"), prsSlStr(vis, "USL_CD_EXT"));
    vis->Close();
    lines << QString();
    CheckCancelled();
  }
  // Reached only when the walk runs to its end. After a cancel the rows stay loaded until the next
  // copy closes the dataset.
  clDSTmp->Close();
}
