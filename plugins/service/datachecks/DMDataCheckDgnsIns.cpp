// The checks of groups 1 (main diagnosis of visit services) and 2
// (insurance policies against visits, courses and completed cases).
#include "DMDataCheckIB.h"

#include "ClientDataSet.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {

// The field name goes through QLatin1String, so only ASCII names may be passed. It must match a
// column or alias of the running statement, which ties the SELECT lists below to the names read in
// the row callbacks.
QString dgnsInsStr(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); }
int dgnsInsInt(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsInteger(); }
// A date field as its short-date text, empty when null.
QString dgnsInsDt(TIBQuery* q, const char* f) {
  // The null test comes before the conversion, so a missing date, such as the end of an open-ended
  // policy, leaves a blank in the report line and no made-up day.
  TField* fld = q->FieldByName(QLatin1String(f));
  return fld->IsNull() ? QString() : DateToStr(fld->AsDate());
}

// The staff chain of a visit (alias Vm) down to the doctor Dct and, with
// spec, the speciality Msp.
QString dgnsInsVisChain(const char* join, bool spec) {
  // One arg call fills all three %1 markers, so the whole chain uses the same kind of join. INNER
  // drops a visit whose staff row is missing, while LEFT OUTER keeps it with null doctor columns,
  // which check 1.1 asks for. The text starts with a blank so that it can be put right behind a
  // table alias.
  QString s = QStringLiteral(
                  " %1 JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) %1 JOIN DOCTSPEC Dsp ON "
                  "(Dsp.DOCTSPC_ID = Mpi.DOCTSPC_ID) %1 JOIN DOCT Dct ON (Dct.DOCT_ID = Dsp.DOCT_ID)")
                  .arg(QLatin1String(join));
  // The speciality hangs on Dsp, so this join has to follow the ones above. Callers that print or
  // test MDSPC_CD_V021 must pass spec as true, or the alias Msp is unknown to the statement.
  if (spec) s += QStringLiteral(" %1 JOIN MEDSPEC Msp ON (Msp.MDSPC_ID = Dsp.MDSPC_ID)").arg(QLatin1String(join));
  return s;
}
// The staff chain of a course (alias Pc).
const char* const cDgnsInsCursChain =
    " INNER JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Pc.MDPRSSET_ID) INNER JOIN DOCTSPEC Dsp ON (Dsp.DOCTSPC_ID = "
    "Mpi.DOCTSPC_ID) INNER JOIN DOCT Dct ON (Dct.DOCT_ID = Dsp.DOCT_ID)";
// A completed case (alias Ps) through its services and visits to the doctor.
const char* const cDgnsInsCaseChain =
    " INNER JOIN VISITUSL Vu ON (Vu.PRSSL_ID = Ps.PRSSL_ID) INNER JOIN VISITMED Vm ON (Vm.VISMD_CD = Vu.VISMD_CD) "
    "INNER JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) INNER JOIN DOCTSPEC Dsp ON (Dsp.DOCTSPC_ID = "
    "Mpi.DOCTSPC_ID) INNER JOIN DOCT Dct ON (Dct.DOCT_ID = Dsp.DOCT_ID)";
// The account kinds that count.
QString dgnsInsAcct(const char* alias) { return QStringLiteral(" AND (%1.OSSIDACCTP_ID IN (0, 1))").arg(QLatin1String(alias)); }

// Checks 1.2 to 1.7: a preventive code that does not fit the age or the speciality.
struct TDgnsZRow {
  // The number after the dot in the check's name, so 2 stands for check 1.2; dgnsInsCheckZ finds
  // its row by it.
  int Det;
  // Each underscore matches exactly one character: Z00_ takes Z001 and Z003, and Z___ takes
  // four-character codes that begin with Z.
  const char* Ptn;   // LIKE pattern
  const char* Excl;  // the expected code, not reported
  // The lower bound is inclusive and the upper one exclusive, so neighbouring rows meet without
  // overlap: a patient aged exactly 3 falls under check 1.3, not 1.2.
  int AgeMin;        // -1: none
  int AgeMax;        // below this
  // Compared with MDSPC_CD_V021 of the doctor's speciality. The specialist numbers in the header
  // texts take no part in the query.
  int SpcV021;       // -1: any speciality
  const char* Header;
};
// A worked case: a patient aged 2 with main diagnosis Z002 is reported by check 1.2, since the
// code fits Z00_ and is not Z001. With Z001 check 1.2 stays silent, but if the doctor's speciality
// is 2, check 1.5 still reports the visit, because Z001 fits Z___ and is not Z014. The rows are
// separate rules, and one diagnosis can break several.
const TDgnsZRow cDgnsZRows[] = {
    {2, "Z00_", "Z001", -1, 3, -1,
     "*** Предупреждение 1.2 *** (Неправильно указан основной DS Z00 для возраста < 3-х лет)"},
    {3, "Z00_", "Z002", 3, 15, -1,
     "*** Предупреждение 1.3 *** (Неправильно указан основной DS Z00 для возраста >= 3-х и < 15 лет)"},
    {4, "Z00_", "Z003", 15, 18, -1,
     "*** Предупреждение 1.4 *** (Неправильно указан основной DS Z00 для возраста >= 15-х и < 18 лет)"},
    {5, "Z___", "Z014", -1, 18, 2,
     "*** Предупреждение 1.5 *** (Неправильно указан основной DS ZXX специалиста 8 и возраста < 18 лет)"},
    {6, "Z___", "Z011", -1, 18, 45,
     "*** Предупреждение 1.6 *** (Неправильно указан основной DS ZXX специалиста 19 и возраста < 18 лет)"},
    {7, "Z___", "Z010", -1, 18, 46,
     "*** Предупреждение 1.7 *** (Неправильно указан основной DS ZXX специалиста 20 и возраста < 18 лет)"},
};

// Builds and runs the query for one row of the table. The number must be one of those in Det: an
// unknown one leaves r null, and r is used without a test below. A new check of this kind
// therefore needs both a table row and a method that passes its number.
void dgnsInsCheckZ(TDtMdDataCheckIB& dm, int det, QStringList& lines) {
  const TDgnsZRow* r = nullptr;
  for (const TDgnsZRow& x : cDgnsZRows)
    if (x.Det == det) r = &x;
  // Both dates are handed to the database function, with the time cut off the visit, so the age
  // belongs to the day of the visit and does not change with the day the check is run.
  const QString age = QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, CAST(Vm.VIS_DT AS DATE))");
  // The upper limit is always added, the other two only when they are not -1. For check 1.3 this
  // gives age < 15 and age >= 3 with no speciality test; for check 1.5 it gives age < 18 and
  // speciality 2 with no lower limit.
  QString cond = QStringLiteral(" AND (%1 < %2)").arg(age).arg(r->AgeMax);
  if (r->AgeMin >= 0) cond += QStringLiteral(" AND (%1 >= %2)").arg(age).arg(r->AgeMin);
  if (r->SpcV021 >= 0) cond += QStringLiteral(" AND (Msp.MDSPC_CD_V021 = %1)").arg(r->SpcV021);
  TDtMdDataCheckIB::THits hits{lines, QString::fromUtf8(r->Header)};
  // The staff chain must stand before the WHERE clause that uses Msp and Dct, and each added
  // condition brings its own leading AND. There is no DISTINCT, so a visit with two services that
  // both carry the wrong code gives two report lines.
  dm.EachRow(
      QStringLiteral("SELECT Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, Vd.DSUN_CD FROM VISITMED Vm INNER "
                     "JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON (Vd.VISUSL_ID = "
                     "Vu.VISUSL_ID)%1 INNER JOIN PERSON Prs ON (Prs.PRS_CD = Vm.PRS_CD) WHERE %2 AND "
                     "(Vd.DSTP_CD = 1) AND (Vd.DSUN_CD LIKE :Ptn) AND (Vd.DSUN_CD <> :Excl)%3%4%5")
          .arg(dgnsInsVisChain("INNER", true), dm.DtPeriodCond(QStringLiteral("Vm.VIS_DT")), cond, dgnsInsAcct("Vu"),
               dm.DoctCond(QStringLiteral("Dct"))),
      [&](TIBQuery* q) {
        const int nmb = hits.Next();
        // Every arg call fills the lowest markers still open, so the order of the calls decides
        // what lands where: the running number in %1, the patient code in %2, the three texts in
        // %3 to %5, then speciality and diagnosis.
        lines << QStringLiteral("%1 Код: %2 ФИО: %3 Дата: %4 Врач: %5 Спец: %6, DS: %7")
                     .arg(nmb)
                     .arg(dgnsInsInt(q, "PRS_CD"))
                     .arg(dm.PersFIO(dgnsInsInt(q, "PRS_CD")), dgnsInsDt(q, "VIS_DT"), dgnsInsStr(q, "DOCT_CD"))
                     .arg(dgnsInsInt(q, "MDSPC_CD_V021"))
                     .arg(dgnsInsStr(q, "DSUN_CD"));
      },
      [r](TIBQuery* q) {
        // Pattern and expected code are bound as parameters, so the table texts never have to be
        // quoted inside the SQL. The lambda copies only the pointer r, which stays valid because
        // the table is a constant of the program.
        q->ParamByName(QStringLiteral("Ptn")).SetAsString(QLatin1String(r->Ptn));
        q->ParamByName(QStringLiteral("Excl")).SetAsString(QLatin1String(r->Excl));
      });
}

// Checks 2.4 to 2.6: the line of a patient without any policy of a payment
// type that requires one, the count through IBqryPersInsTmp.
void dgnsInsNoPolicy(TDtMdDataCheckIB& dm, QStringList& lines, const QString& header, const QString& sql) {
  // The statement passed in must return PRS_CD, TPP_CD and TPP_POLICY_REQ. It only supplies
  // candidates; the decision whether a policy is missing is made here, row by row.
  TDtMdDataCheckIB::THits hits{lines, header};
  dm.EachRow(sql, [&](TIBQuery* q) {
    // The requirement flag is null when the payment type was not found through the outer join of
    // checks 2.4 and 2.5. Such rows are skipped just like types that need no policy, and no count
    // query is spent on them.
    if (dgnsInsInt(q, "TPP_POLICY_REQ") != 1 || q->FieldByName(QStringLiteral("TPP_POLICY_REQ"))->IsNull()) return;
    const int prsCd = dgnsInsInt(q, "PRS_CD"), tppCd = dgnsInsInt(q, "TPP_CD");
    // A second query is used because q is still being read. Its SQL is not set here: it has to
    // offer the parameters PrsCd and TppCd and a column CNT. It is closed before the parameters
    // change and again once the count has been read.
    TIBQuery* c = dm.IBqryPersInsTmp;
    c->Close();
    c->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prsCd);
    c->ParamByName(QStringLiteral("TppCd")).SetAsInteger(tppCd);
    c->Open();
    const int cnt = c->FieldByName(QStringLiteral("CNT"))->AsInteger();
    c->Close();
    if (cnt != 0) return;
    // The number is taken only after both filters, so patients who are passed over leave no gaps
    // in the numbering.
    const int nmb = hits.Next();
    lines << QStringLiteral("%1 Код: %2, ФИО: %3, ВидОпл: %4").arg(nmb).arg(prsCd).arg(dm.PersFIO(prsCd)).arg(tppCd);
  });
}

// Checks 2.10 and 2.11: series and number held by more than one patient.
void dgnsInsDblPolicy(TDtMdDataCheckIB& dm, QStringList& lines, const QString& header, const QString& sql) {
  // The statement passed in returns one row for each duplicated pair of series and number. Each
  // row gives a heading line, followed by an indented line for each policy row that carries the
  // pair.
  TDtMdDataCheckIB::THits hits{lines, header};
  dm.EachRow(sql, [&](TIBQuery* q) {
    TField* ser = q->FieldByName(QStringLiteral("PRSINS_POLICY_SER"));
    TField* nmb = q->FieldByName(QStringLiteral("PRSINS_POLICY_NMB"));
    const int n = hits.Next();
    lines << QStringLiteral("%1 Серия: %2 №: %3").arg(n).arg(ser->AsString(), nmb->AsString());
    TIBQuery* h = dm.IBqryPersFIOIns;
    // In SQL a comparison with = NULL is never true, so a missing series or number needs IS NULL.
    // For a null series and number 123 the condition becomes series IS NULL and number = :Nmb. The
    // search covers the whole policy table, without the period or doctor limits of the calling
    // check, so it can list more holders than those who caused the hit. The outer join keeps a
    // holder for whom no name is found.
    h->SetSQL(QStringLiteral("SELECT Pi.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC FROM PERSINS Pi LEFT "
                             "OUTER JOIN GET_PERSHIST(Pi.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = Pi.PRS_CD) WHERE "
                             "(Pi.PRSINS_POLICY_SER %1) AND (Pi.PRSINS_POLICY_NMB %2)")
                  .arg(ser->IsNull() ? QStringLiteral("IS NULL") : QStringLiteral("= :Ser"),
                       nmb->IsNull() ? QStringLiteral("IS NULL") : QStringLiteral("= :Nmb")));
    // A parameter exists in the text only when its value is not null, so these tests must mirror
    // the two choices made in the SQL above.
    if (!ser->IsNull()) h->ParamByName(QStringLiteral("Ser")).SetAsString(ser->AsString());
    if (!nmb->IsNull()) h->ParamByName(QStringLiteral("Nmb")).SetAsString(nmb->AsString());
    h->Open();
    // The holders take no number of their own; one hit stands for the whole group.
    for (h->First(); !h->Eof(); h->Next())
      lines << QStringLiteral("     Код: %1 ФИО: %2 %3 %4")
                   .arg(dgnsInsInt(h, "PRS_CD"))
                   .arg(dgnsInsStr(h, "PRS_SURNAME"), dgnsInsStr(h, "PRS_NAME"), dgnsInsStr(h, "PRS_PATRONYMIC"));
    h->Close();
  });
}

// Check 2.12: the insurer code and the longest number allowed.
const struct {
  // Kept as text because it is bound as a string to the :InscCde parameter and compared with
  // INSC_CDE.
  const char* InscCde;
  // Longest number still accepted: 7 characters pass, 8 are reported.
  int MaxLen;
} cDgnsIns2_12 = {"72008", 7};
// Check 2.13: the region of policy type 1 and the number lengths of types 2 and 3.
const struct {
  // Bound as text to :Rgn and compared with the region of the policy's insurer, not that of the
  // patient.
  const char* Rgn;
  // Exact lengths, not limits: a type 2 number of 8 or 10 characters is as wrong as an empty
  // series is right. The header of check 2.13 repeats these numbers in words and has to be changed
  // with them.
  int Len2, Len3;
} cDgnsIns2_13 = {"72", 9, 16};

}  // namespace

// ---- group 1 -----------------------------------------------------------------

void TDtMdDataCheckIB::Check1_1(const QString&, QStringList& lines, const QDate&, const QDate&) {
  // Each service is a group of its own, and the sum counts its main diagnosis rows. A service
  // without diagnosis rows survives through the outer joins as one row with null and sums to 0;
  // two main rows sum to 2; both differ from 1 and are reported. Turning the outer joins into
  // inner ones would lose exactly the empty cases.
  THits hits{lines, QStringLiteral("*** Ошибка 1.1 *** (Неоднозначен основной DS)")};
  // A service with no main diagnosis row (or none at all, or a visit
  // without services) or with more than one; a service of other account
  // kinds does not count.
  EachRow(QStringLiteral("SELECT Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, Vu.VISUSL_ID FROM VISITMED Vm "
                         "LEFT OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN VISITDS Vd ON "
                         "(Vd.VISUSL_ID = Vu.VISUSL_ID)%1 WHERE %2 AND ((Vd.DSTP_CD = 1) OR "
                         "(Vd.DSTP_CD IS NULL)) AND ((Vu.VISUSL_ID IS NULL) OR (Vu.OSSIDACCTP_ID IN (0, 1)))%3 GROUP "
                         "BY Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, Vu.VISUSL_ID HAVING "
                         "SUM(IIF(Vd.DSTP_CD = 1, 1, 0)) <> 1")
              .arg(dgnsInsVisChain("LEFT OUTER", true), DtPeriodCond(QStringLiteral("Vm.VIS_DT")),
                   DoctCond(QStringLiteral("Dct"))),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            // The service id is grouped on but not printed, so two faulty services of one visit
            // appear as two lines that differ only in their number.
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 Дата: %4 Врач: %5 Спец: %6")
                         .arg(nmb)
                         .arg(dgnsInsInt(q, "PRS_CD"))
                         .arg(PersFIO(dgnsInsInt(q, "PRS_CD")), dgnsInsDt(q, "VIS_DT"), dgnsInsStr(q, "DOCT_CD"))
                         .arg(dgnsInsInt(q, "MDSPC_CD_V021"));
          });
}

// This method and the next five only choose the table row. The date arguments are unnamed here and
// in the other checks because the period reaches the SQL through DtPeriodCond, DtBegSql and
// DtEndSql.
void TDtMdDataCheckIB::Check1_2(const QString&, QStringList& lines, const QDate&, const QDate&) { dgnsInsCheckZ(*this, 2, lines); }
void TDtMdDataCheckIB::Check1_3(const QString&, QStringList& lines, const QDate&, const QDate&) { dgnsInsCheckZ(*this, 3, lines); }
void TDtMdDataCheckIB::Check1_4(const QString&, QStringList& lines, const QDate&, const QDate&) { dgnsInsCheckZ(*this, 4, lines); }
void TDtMdDataCheckIB::Check1_5(const QString&, QStringList& lines, const QDate&, const QDate&) { dgnsInsCheckZ(*this, 5, lines); }
void TDtMdDataCheckIB::Check1_6(const QString&, QStringList& lines, const QDate&, const QDate&) { dgnsInsCheckZ(*this, 6, lines); }
void TDtMdDataCheckIB::Check1_7(const QString&, QStringList& lines, const QDate&, const QDate&) { dgnsInsCheckZ(*this, 7, lines); }

// A diagnosis counts as forbidden only together with the doctor's speciality: DSERR is joined on
// both, so the same code passes for a speciality not listed with it. That join refers to Dsp and
// therefore has to come after the staff chain.
void TDtMdDataCheckIB::Check1_8(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 1.8 *** (Указан не разрешенный диагноз (см. список \"Ошибочный диагноз\")")};
  // DISTINCT folds repeats, so a forbidden code entered on several services of the same visit is
  // reported once.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, Vd.DSUN_CD FROM "
                         "VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON "
                         "(Vd.VISUSL_ID = Vu.VISUSL_ID)%1 INNER JOIN DSERR De ON ((De.DSUN_CD = Vd.DSUN_CD) AND "
                         "(De.MDSPC_ID = Dsp.MDSPC_ID)) WHERE %2 AND (Vd.DSTP_CD = 1)%3%4 "
                         "ORDER BY Vm.VIS_DT, Vm.PRS_CD")
              .arg(dgnsInsVisChain("INNER", true), DtPeriodCond(QStringLiteral("Vm.VIS_DT")), dgnsInsAcct("Vu"),
                   DoctCond(QStringLiteral("Dct"))),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, Дата: %4, Врач: %5, Спец: %6, DS: %7")
                         .arg(nmb)
                         .arg(dgnsInsInt(q, "PRS_CD"))
                         .arg(PersFIO(dgnsInsInt(q, "PRS_CD")), dgnsInsDt(q, "VIS_DT"), dgnsInsStr(q, "DOCT_CD"))
                         .arg(dgnsInsInt(q, "MDSPC_CD_V021"))
                         .arg(dgnsInsStr(q, "DSUN_CD"));
          });
}

// ---- group 2 -----------------------------------------------------------------

void TDtMdDataCheckIB::Check2_1(const QString&, QStringList& lines, const QDate&, const QDate&) {
  // A hit needs some policy of the service's payment type but none that covers the day of the
  // visit. With a policy from 1 January to 31 March, a visit on 5 April is reported; a policy that
  // begins only after the visit is a hit too. A null end date counts as still running. Patients
  // with no policy of that type at all do not appear here; checks 2.4 to 2.6 look for those.
  THits hits{lines, QStringLiteral("*** Ошибка 2.1 *** (Дата окончания полиса меньше даты посещения)")};
  // The detail query is borrowed from the shared query module, so it is closed before its text is
  // replaced and after every use.
  TIBQuery* det = DtMdQry->IBqryRead2();
  det->Close();
  // The text is set once and only the parameters change for each hit. The same parameter serves as
  // start and end of the period, which narrows it to one day. Adding 0 to a column leaves its
  // value alone but keeps the database from using an index on it. Services that belong to a
  // completed case are left out of the detail lines.
  det->SetSQL(QStringLiteral("SELECT Ms.MDPRSSET_DESCR FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = "
                             "Vm.VISMD_CD) LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID) WHERE "
                             "(Vm.PRS_CD = :PrsCd) AND ") +
             SqlDayPeriodCond(QStringLiteral("Vm.VIS_DT + 0"), QStringLiteral(":VisDt"), QStringLiteral(":VisDt")) +
             QStringLiteral(" AND (Vu.PRSSL_ID + 0 IS NULL)"));
  // The visit time is cast to a date, so that DISTINCT folds several visits of one day into one
  // hit and the policy bounds are compared with whole days.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE) AS VIS_DT FROM VISITMED Vm INNER JOIN "
                         "VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD)%1 WHERE %2%3%4 AND EXISTS (SELECT 1 "
                         "FROM PERSINS Pi WHERE (Pi.PRS_CD = Vm.PRS_CD) AND (Pi.TPP_CD = Vu.TPP_CD)) AND NOT EXISTS "
                         "(SELECT 1 FROM PERSINS Pi WHERE (Pi.PRS_CD = Vm.PRS_CD) AND (Pi.TPP_CD = Vu.TPP_CD) AND "
                         "(Pi.PRSINS_DT_BEG <= CAST(Vm.VIS_DT AS DATE)) AND ((Pi.PRSINS_DT_END >= CAST(Vm.VIS_DT AS "
                         "DATE)) OR (Pi.PRSINS_DT_END IS NULL)))")
              .arg(dgnsInsVisChain("INNER", false), DtPeriodCond(QStringLiteral("Vm.VIS_DT")), dgnsInsAcct("Vu"),
                   DoctCond(QStringLiteral("Dct"))),
          [&](TIBQuery* q) {
            const int prsCd = dgnsInsInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 ДатаПосещ: %4")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), dgnsInsDt(q, "VIS_DT"));
            det->Close();
            det->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prsCd);
            // The value is handed over as it came from the outer row, without a detour through
            // text, so no date format is involved.
            det->ParamByName(QStringLiteral("VisDt")).SetAsVariant(q->FieldByName(QStringLiteral("VIS_DT"))->Value());
            det->Open();
            for (det->First(); !det->Eof(); det->Next())
              lines << QStringLiteral("     Врач: %1").arg(dgnsInsStr(det, "MDPRSSET_DESCR"));
            det->Close();
          });
}

namespace {
// Checks 2.2 and 2.3: the start outside the span of the patient's policies.
void dgnsInsSpan(TDtMdDataCheckIB& dm, QStringList& lines, const QString& header, const QString& sql,
                 const char* startName) {
  // The statement must return PRS_CD, DT_START, DT_BEG_MIN and DT_END_MAX; startName is the label
  // printed before the start date. Only the outer ends of all the policies together are compared:
  // with policies for January to March and June to December, a start in April is not a hit.
  TDtMdDataCheckIB::THits hits{lines, header};
  dm.EachRow(sql, [&](TIBQuery* q) {
    const int prsCd = dgnsInsInt(q, "PRS_CD");
    const int nmb = hits.Next();
    lines << QStringLiteral("%1 Код: %2 ФИО: %3 (Min)ДатаНачПолис: %4, (Max)ДатаКонПолис: %5 %6: %7")
                 .arg(nmb)
                 .arg(prsCd)
                 .arg(dm.PersFIO(prsCd), dgnsInsDt(q, "DT_BEG_MIN"), dgnsInsDt(q, "DT_END_MAX"),
                      QString::fromUtf8(startName), dgnsInsDt(q, "DT_START"));
  });
}
}  // namespace

// Courses are chosen by their end date but tested by their start date, so a course that began long
// before the period is still checked. The inner join to the policies of the same payment type
// leaves out patients without one, who are the concern of check 2.5.
void TDtMdDataCheckIB::Check2_2(const QString&, QStringList& lines, const QDate&, const QDate&) {
  dgnsInsSpan(*this, lines, QStringLiteral("*** Ошибка 2.2 *** (Дата начала курса лечения не соответствует полису)"),
              QStringLiteral("SELECT Pc.PRS_CD, Pc.PRSCS_DT_BEG AS DT_START, MIN(Pi.PRSINS_DT_BEG) AS DT_BEG_MIN, "
                             "MAX(Pi.PRSINS_DT_END) AS DT_END_MAX FROM PERSCURS Pc INNER JOIN PERSINS Pi ON "
                             "((Pi.PRS_CD = Pc.PRS_CD) AND (Pi.TPP_CD = Pc.TPP_CD))%1 WHERE (Pc.PRSCS_DT_END BETWEEN %2 "
                             "AND %3)%4%5 GROUP BY Pc.PRS_CD, Pc.PRSCS_DT_BEG HAVING (Pc.PRSCS_DT_BEG < "
                             "MIN(Pi.PRSINS_DT_BEG)) OR (Pc.PRSCS_DT_BEG > MAX(Pi.PRSINS_DT_END))")
                  .arg(QLatin1String(cDgnsInsCursChain), DtBegSql(), DtEndSql(), dgnsInsAcct("Pc"),
                       DoctCond(QStringLiteral("Dct"))),
              "ДатаНачКурса");
}

// The same test for completed cases. The closed flag is read from the services, so the chain
// through VISITUSL is needed for more than the doctor. It repeats a case for each of its services,
// which does no harm because MIN and MAX do not change with repeated rows.
void TDtMdDataCheckIB::Check2_3(const QString&, QStringList& lines, const QDate&, const QDate&) {
  dgnsInsSpan(*this, lines, QStringLiteral("*** Ошибка 2.3 *** (Дата начала ЗС не соответствует полису)"),
              QStringLiteral("SELECT Ps.PRS_CD, Ps.PRSSL_DT_BEG AS DT_START, MIN(Pi.PRSINS_DT_BEG) AS DT_BEG_MIN, "
                             "MAX(Pi.PRSINS_DT_END) AS DT_END_MAX FROM PERSSLUCH Ps%1 INNER JOIN PERSINS Pi ON "
                             "((Pi.PRS_CD = Ps.PRS_CD) AND (Pi.TPP_CD = Ps.TPP_CD)) WHERE (Ps.PRSSL_DT_END BETWEEN %2 "
                             "AND %3) AND (Vu.PRSSL_CLOSED = 1)%4%5 GROUP BY Ps.PRS_CD, Ps.PRSSL_DT_BEG HAVING "
                             "(Ps.PRSSL_DT_BEG < MIN(Pi.PRSINS_DT_BEG)) OR (Ps.PRSSL_DT_BEG > MAX(Pi.PRSINS_DT_END))")
                  .arg(QLatin1String(cDgnsInsCaseChain), DtBegSql(), DtEndSql(), dgnsInsAcct("Ps"),
                       DoctCond(QStringLiteral("Dct"), true)),
              "ДатаНачЗС");
}

// DISTINCT reduces the visits to pairs of patient and payment type, so the count query runs once
// for each pair and not for each service. Patients entered in PERSPAR as somebody's parent
// (PRS_CD_PAR) are excluded.
void TDtMdDataCheckIB::Check2_4(const QString&, QStringList& lines, const QDate&, const QDate&) {
  dgnsInsNoPolicy(
      *this, lines,
      QStringLiteral("*** Ошибка 2.4 *** (Не найден страховой полис у пациентов без детей (посещение врача))"),
      QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vu.TPP_CD, Tp.TPP_POLICY_REQ FROM VISITMED Vm INNER JOIN VISITUSL Vu "
                     "ON (Vu.VISMD_CD = Vm.VISMD_CD)%1 LEFT OUTER JOIN TYPEPAY Tp ON (Tp.TPP_CD = Vu.TPP_CD) WHERE "
                     "%2%3%4 AND NOT EXISTS (SELECT 1 FROM PERSPAR Pp WHERE "
                     "Pp.PRS_CD_PAR = Vm.PRS_CD)")
          .arg(dgnsInsVisChain("INNER", false), DtPeriodCond(QStringLiteral("Vm.VIS_DT")), dgnsInsAcct("Vu"),
               DoctCond(QStringLiteral("Dct"))));
}

// The counterpart for courses, where the payment type and the account kind come from the course
// itself and no services are joined.
void TDtMdDataCheckIB::Check2_5(const QString&, QStringList& lines, const QDate&, const QDate&) {
  dgnsInsNoPolicy(
      *this, lines,
      QStringLiteral("*** Ошибка 2.5 *** (Не найден страховой полис у пациентов без детей (курс лечения)"),
      QStringLiteral("SELECT DISTINCT Pc.PRS_CD, Pc.TPP_CD, Tp.TPP_POLICY_REQ FROM PERSCURS Pc%1 LEFT OUTER JOIN "
                     "TYPEPAY Tp ON (Tp.TPP_CD = Pc.TPP_CD) WHERE (Pc.PRSCS_DT_END BETWEEN %2 AND %3)%4%5 AND NOT "
                     "EXISTS (SELECT 1 FROM PERSPAR Pp WHERE Pp.PRS_CD_PAR = Pc.PRS_CD)")
          .arg(QLatin1String(cDgnsInsCursChain), DtBegSql(), DtEndSql(), dgnsInsAcct("Pc"),
               DoctCond(QStringLiteral("Dct"))));
}

// Here the requirement flag is already tested in the SQL, and the inner join drops unknown payment
// types, so the same test in dgnsInsNoPolicy lets every row through. DISTINCT again removes the
// repeats that the services bring in.
void TDtMdDataCheckIB::Check2_6(const QString&, QStringList& lines, const QDate&, const QDate&) {
  dgnsInsNoPolicy(
      *this, lines,
      QStringLiteral("*** Ошибка 2.6 *** (Не найден страховой полис у пациентов без детей (законченный случай)"),
      QStringLiteral("SELECT DISTINCT Ps.PRS_CD, Ps.TPP_CD, Tp.TPP_POLICY_REQ FROM PERSSLUCH Ps%1 INNER JOIN TYPEPAY "
                     "Tp ON (Tp.TPP_CD = Ps.TPP_CD) WHERE (Ps.PRSSL_DT_END BETWEEN %2 AND %3) AND (Vu.PRSSL_CLOSED = "
                     "1) AND (Tp.TPP_POLICY_REQ = 1)%4%5 AND NOT EXISTS (SELECT 1 FROM PERSPAR Pp WHERE "
                     "Pp.PRS_CD_PAR = Ps.PRS_CD)")
          .arg(QLatin1String(cDgnsInsCaseChain), DtBegSql(), DtEndSql(), dgnsInsAcct("Ps"),
               DoctCond(QStringLiteral("Dct"), true)));
}

void TDtMdDataCheckIB::Check2_7(QStringList& lines, const QDate&, const QDate&) {
  // With one policy from 1 January to 30 June and another from 1 May to 31 December, the pair is
  // reported once, under the first, because only the second start lies within the other's span.
  // BETWEEN includes both ends, so a policy that starts on the day another one ends counts as
  // overlapping. A policy without an end date can only appear as the second of a pair.
  THits hits{lines, QStringLiteral("*** Ошибка 2.7 *** (Пересекающиеся по датам страховые полиса)")};
  // One statement gives what the policy look-ups per patient would: each
  // policy with an end date of a patient with records in the period, with
  // every other policy of the patient and payment type starting within its span.
  auto polLine = [](TIBQuery* q, const char* sfx) {
    // The suffix picks the side of the pair: empty for the policy itself, _DBL for the one it
    // collides with. The aliases in the SELECT list must follow this pattern for all five columns.
    auto f = [sfx](const char* name) { return QByteArray(name) + sfx; };
    return QStringLiteral("     ВидОпл: %1, Серия: %2, №: %3 ДатаНач: %4, ДатаКон: %5")
        .arg(dgnsInsInt(q, f("TPP_CD")))
        .arg(dgnsInsStr(q, f("PRSINS_POLICY_SER")), dgnsInsStr(q, f("PRSINS_POLICY_NMB")),
             dgnsInsDt(q, f("PRSINS_DT_BEG")), dgnsInsDt(q, f("PRSINS_DT_END")));
  };
  // Comparing PRSINS_ID keeps a policy from matching itself. The period is tested with EXISTS and
  // not with joins, so a patient with many visits does not multiply the pairs.
  EachRow(QStringLiteral(
              "SELECT Pi.PRS_CD, Pi.TPP_CD, Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB, Pi.PRSINS_DT_BEG, "
              "Pi.PRSINS_DT_END, P2.TPP_CD AS TPP_CD_DBL, P2.PRSINS_POLICY_SER AS PRSINS_POLICY_SER_DBL, "
              "P2.PRSINS_POLICY_NMB AS PRSINS_POLICY_NMB_DBL, P2.PRSINS_DT_BEG AS PRSINS_DT_BEG_DBL, P2.PRSINS_DT_END "
              "AS PRSINS_DT_END_DBL FROM PERSINS Pi INNER JOIN PERSINS P2 ON ((P2.PRS_CD = Pi.PRS_CD) AND (P2.TPP_CD = "
              "Pi.TPP_CD) AND (P2.PRSINS_ID <> Pi.PRSINS_ID) AND (P2.PRSINS_DT_BEG BETWEEN Pi.PRSINS_DT_BEG AND "
              "Pi.PRSINS_DT_END)) WHERE (Pi.PRSINS_DT_END IS NOT NULL) AND (EXISTS (SELECT 1 FROM VISITMED Vm WHERE "
              "(Vm.PRS_CD = Pi.PRS_CD) AND %3) OR EXISTS (SELECT 1 FROM PERSSLUCH Ps WHERE "
              "(Ps.PRS_CD = Pi.PRS_CD) AND (Ps.PRSSL_DT_END BETWEEN %1 AND %2)) OR EXISTS (SELECT 1 FROM PERSCURS Pc "
              "WHERE (Pc.PRS_CD = Pi.PRS_CD) AND (Pc.PRSCS_DT_END BETWEEN %1 AND %2))) ORDER BY Pi.PRS_CD, "
              "Pi.TPP_CD, Pi.PRSINS_ID, P2.PRSINS_ID")
              .arg(DtBegSql(), DtEndSql(), DtPeriodCond(QStringLiteral("Vm.VIS_DT"))),
          [&](TIBQuery* q) {
            const int prsCd = dgnsInsInt(q, "PRS_CD");
            const int nmb = hits.Next();
            // One hit takes three report lines, and only the first carries a number.
            lines << QStringLiteral("%1 Код: %2, ФИО: %3").arg(nmb).arg(prsCd).arg(PersFIO(prsCd)) << polLine(q, "")
                  << polLine(q, "_DBL");
          });
}

// The outer join with the null test keeps patients who have no policy of any payment type.
// Subtracting the dates gives whole days because the time is cut off the visit: for a birth on 1
// March, a visit on 30 March is 29 days later and passes, one on 31 March is 30 days later and is
// reported. There is no upper age limit in the query, and each such visit gives its own line.
void TDtMdDataCheckIB::Check2_9(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 2.9 *** (Отсутствие полиса у новоржденного после 29 дней со дня рождения)")};
  EachRow(QStringLiteral("SELECT Vm.PRS_CD, Prs.PRS_DT_BITH, Vm.VIS_DT FROM VISITMED Vm%1 INNER JOIN PERSON Prs ON "
                         "(Prs.PRS_CD = Vm.PRS_CD) LEFT OUTER JOIN PERSINS Pi ON (Pi.PRS_CD = Vm.PRS_CD) WHERE "
                         "%2 AND (Pi.PRSINS_ID IS NULL) AND (CAST(Vm.VIS_DT AS DATE) - "
                         "Prs.PRS_DT_BITH > 29)%3")
              .arg(dgnsInsVisChain("INNER", false), DtPeriodCond(QStringLiteral("Vm.VIS_DT")),
                   DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = dgnsInsInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, ДатаРожд: %4 ДатаПосещ: %5")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), dgnsInsDt(q, "PRS_DT_BITH"), dgnsInsDt(q, "VIS_DT"));
          });
}

// The join to visits repeats each policy row, so DISTINCT in the count is essential: without it,
// one patient with two visits would look like two holders. GROUP BY puts nulls together, which
// lets policies with only a number be compared, but rows with neither value must be excluded or
// they would form one large false group.
void TDtMdDataCheckIB::Check2_10(const QString&, QStringList& lines, const QDate&, const QDate&) {
  dgnsInsDblPolicy(*this, lines, QStringLiteral("*** Ошибка 2.10 *** (Дублирование полиса в поликлинике)"),
                   QStringLiteral("SELECT Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB FROM PERSINS Pi INNER JOIN "
                                  "VISITMED Vm ON (Vm.PRS_CD = Pi.PRS_CD)%1 WHERE %2 AND "
                                  "((Pi.PRSINS_POLICY_SER IS NOT NULL) OR (Pi.PRSINS_POLICY_NMB IS NOT NULL))%3 GROUP "
                                  "BY Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB HAVING COUNT(DISTINCT Pi.PRS_CD) > 1")
                       .arg(dgnsInsVisChain("INNER", false), DtPeriodCond(QStringLiteral("Vm.VIS_DT")),
                            DoctCond(QStringLiteral("Dct"), true)));
}

// The same grouping over courses that end in the period. At least two of the holders need such a
// course; a second holder who only has visits does not make a hit here, though he is listed once
// the pair is reported.
void TDtMdDataCheckIB::Check2_11(const QString&, QStringList& lines, const QDate&, const QDate&) {
  dgnsInsDblPolicy(*this, lines, QStringLiteral("*** Ошибка 2.11 *** (Дублирование полиса в стационаре)"),
                   QStringLiteral("SELECT Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB FROM PERSINS Pi INNER JOIN "
                                  "PERSCURS Pc ON (Pc.PRS_CD = Pi.PRS_CD)%1 WHERE (Pc.PRSCS_DT_END BETWEEN %2 AND %3) "
                                  "AND ((Pi.PRSINS_POLICY_SER IS NOT NULL) OR (Pi.PRSINS_POLICY_NMB IS NOT NULL))%4%5 "
                                  "GROUP BY Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB HAVING COUNT(DISTINCT "
                                  "Pi.PRS_CD) > 1")
                       .arg(QLatin1String(cDgnsInsCursChain), DtBegSql(), DtEndSql(), dgnsInsAcct("Pc"),
                            DoctCond(QStringLiteral("Dct"), true)));
}

void TDtMdDataCheckIB::Check2_12(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines,
             QStringLiteral("*** Ошибка 2.12 *** (Длина № полиса больше 7 символов для МСК с сокращенным именем \"Ю\")")};
  // The payment type code comes from the global settings and is written into the SQL as a plain
  // number.
  const int oms = GlbVarGet(DtMdObj)->TppCdOms;
  // The patient's latest compulsory policy of the insurer, with series and
  // number, for a patient without a representative.
  auto pol = [oms](const char* rec) {
    return QStringLiteral(" INNER JOIN PERSINS Pi ON ((Pi.PRS_CD = %1.PRS_CD) AND (Pi.TPP_CD = %2)) INNER JOIN "
                          "INSCOMP Ic ON (Ic.INSC_CD = Pi.INSC_CD)")
        .arg(QLatin1String(rec))
        .arg(oms);
  };
  // Shared by all three branches, so each of them must provide the aliases Pi, Ic and Dct. In
  // PERSPAR the patient is looked for as PRS_CD, the represented person, whereas checks 2.4 to 2.6
  // look in PRS_CD_PAR.
  const QString cond =
      QStringLiteral(" AND ") + SqlOnePolicyCond(QStringLiteral("Pi"), QStringLiteral("P1.TPP_CD = %1").arg(oms)) +
      QStringLiteral(" AND (Ic.INSC_CDE = :InscCde) AND (Pi.PRSINS_POLICY_SER IS NOT "
                     "NULL) AND (Pi.PRSINS_POLICY_NMB IS NOT NULL) AND NOT EXISTS (SELECT 1 FROM PERSPAR Pp WHERE "
                     "Pp.PRS_CD = Pi.PRS_CD)") +
      DoctCond(QStringLiteral("Dct"), true);
  // The branches of a UNION need the same columns in the same order, hence one shared list. UNION
  // also removes equal rows, so a policy found through a visit and a course is examined once.
  const QString cols = QStringLiteral(
      "SELECT DISTINCT Pi.PRS_CD, Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB, Pi.PRSINS_DT_BEG, Pi.PRSINS_DT_END ");
  // The visit branch does not join VISITUSL and so has no account kind to test; the case and
  // course branches take it from their own record.
  const QString sql =
      cols + QStringLiteral("FROM VISITMED Vm%1%2 WHERE %3%4")
                 .arg(dgnsInsVisChain("INNER", false), pol("Vm"), DtPeriodCond(QStringLiteral("Vm.VIS_DT")), cond) +
      QStringLiteral(" UNION ") + cols +
      QStringLiteral("FROM PERSSLUCH Ps%1%2 WHERE (Ps.PRSSL_DT_END BETWEEN %3 AND %4) AND (Vu.PRSSL_CLOSED = 1)%5%6")
          .arg(QLatin1String(cDgnsInsCaseChain), pol("Ps"), DtBegSql(), DtEndSql(),
               dgnsInsAcct("Ps"), cond) +
      QStringLiteral(" UNION ") + cols +
      QStringLiteral("FROM PERSCURS Pc%1%2 WHERE (Pc.PRSCS_DT_END BETWEEN %3 AND %4)%5%6")
          .arg(QLatin1String(cDgnsInsCursChain), pol("Pc"), DtBegSql(), DtEndSql(),
               dgnsInsAcct("Pc"), cond);
  EachRow(
      sql,
      [&](TIBQuery* q) {
        // The length is measured here and not in the SQL, and before a number is taken, so
        // policies that fit leave no trace in the report.
        if (dgnsInsStr(q, "PRSINS_POLICY_NMB").length() <= cDgnsIns2_12.MaxLen) return;
        const int prsCd = dgnsInsInt(q, "PRS_CD");
        const int nmb = hits.Next();
        lines << QStringLiteral("%1 Код: %2, ФИО: %3, Серия: %4, № полиса: %5, ДатаНач: %6, ДатаКон: %7")
                     .arg(nmb)
                     .arg(prsCd)
                     .arg(PersFIO(prsCd), dgnsInsStr(q, "PRSINS_POLICY_SER"), dgnsInsStr(q, "PRSINS_POLICY_NMB"),
                          dgnsInsDt(q, "PRSINS_DT_BEG"), dgnsInsDt(q, "PRSINS_DT_END"));
      },
      [](TIBQuery* q) { q->ParamByName(QStringLiteral("InscCde")).SetAsString(QLatin1String(cDgnsIns2_12.InscCde)); });
}

// Looks at the policies themselves, with no visits, courses or doctors involved. Only the first
// day of the period matters.
void TDtMdDataCheckIB::Check2_13(QStringList& lines, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 2.13 *** (Вид полиса не соответствует данным полиса; \r"
                                   "Вид полиса 1 - серия обязательна для региона 72; \r"
                                   "Вид полиса 2 - длина номера 9 сиволов; \r"
                                   "Вид полиса 3 - длина номера 16 сиволов)")};
  // A policy must have begun by that first day and end after it; one that ends on the day itself
  // is not taken. The insurer is joined with an outer join because only the type 1 rule needs its
  // region, and the other rules must still see policies without an insurer.
  const QString sel =
      QStringLiteral("SELECT Pi.PRS_CD, Pi.PLCYTP_ID, Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB, Pi.PRSINS_DT_BEG, "
                     "Pi.PRSINS_DT_END FROM PERSINS Pi LEFT OUTER JOIN INSCOMP Ic ON (Ic.INSC_CD = Pi.INSC_CD) WHERE "
                     "(Pi.PRSINS_DT_BEG <= %1) AND (Pi.PRSINS_DT_END > %1) AND ")
          .arg(DtBegSql());
  // Each arg call belongs only to the literal right before it, and sel already has its date filled
  // in, so %1 in the last two branches is the length alone. For type 2 any series is wrong, and
  // without a series the number must have 9 characters: eight characters are reported, and nine
  // together with a series are reported too. The second branch catches policies that have data but
  // no type.
  const QString sql =
      sel + QStringLiteral("(Pi.PLCYTP_ID = 1) AND (Pi.PRSINS_POLICY_SER IS NULL) AND (Pi.PRSINS_POLICY_NMB IS NOT "
                           "NULL) AND (Ic.RGN_CD = :Rgn)") +
      QStringLiteral(" UNION ") + sel +
      QStringLiteral("(Pi.PLCYTP_ID IS NULL) AND ((Pi.PRSINS_POLICY_SER IS NOT NULL) OR (Pi.PRSINS_POLICY_NMB IS NOT "
                     "NULL))") +
      QStringLiteral(" UNION ") + sel +
      QStringLiteral("(Pi.PLCYTP_ID = 2) AND ((Pi.PRSINS_POLICY_SER IS NOT NULL) OR ((Pi.PRSINS_POLICY_SER IS NULL) "
                     "AND (STRLEN(Pi.PRSINS_POLICY_NMB) <> %1)))")
          .arg(cDgnsIns2_13.Len2) +
      QStringLiteral(" UNION ") + sel +
      QStringLiteral("(Pi.PLCYTP_ID = 3) AND ((Pi.PRSINS_POLICY_SER IS NOT NULL) OR ((Pi.PRSINS_POLICY_SER IS NULL) "
                     "AND (STRLEN(Pi.PRSINS_POLICY_NMB) <> %1)))")
          .arg(cDgnsIns2_13.Len3);
  EachRow(
      sql,
      [&](TIBQuery* q) {
        const int prsCd = dgnsInsInt(q, "PRS_CD");
        const int nmb = hits.Next();
        // The type is read as text because the second branch returns rows in which it is null.
        lines << QStringLiteral("%1 Код: %2, ФИО: %3, Вид полиса: %4, Серия: %5, № полиса: %6, ДатаНач: %7, ДатаКон: %8")
                     .arg(nmb)
                     .arg(prsCd)
                     .arg(PersFIO(prsCd), dgnsInsStr(q, "PLCYTP_ID"), dgnsInsStr(q, "PRSINS_POLICY_SER"),
                          dgnsInsStr(q, "PRSINS_POLICY_NMB"), dgnsInsDt(q, "PRSINS_DT_BEG"),
                          dgnsInsDt(q, "PRSINS_DT_END"));
      },
      [](TIBQuery* q) { q->ParamByName(QStringLiteral("Rgn")).SetAsString(QLatin1String(cDgnsIns2_13.Rgn)); });
}

// Finds services, cases and courses paid from the budget although the patient holds a compulsory
// policy issued in another region. Rows are gathered in clDSTmp first and printed afterwards, so
// that each patient appears once and in order of code.
void TDtMdDataCheckIB::Check2_14(QStringList& lines, const QDate&, const QDate&) {
  try {
    THits hits{lines, QStringLiteral("*** Ошибка 2.14 *** (Полис ОМС не соответствует виду оплаты: бюджет)")};
    const TGlbVar* glb = GlbVarGet(DtMdObj);
    const int oms = glb->TppCdOms, budget = glb->TppCdBudget;
    // The markers are filled by number and not by position: %1 and %2 are the payment types, %3
    // and %4 the period, %5 to %7 the account kinds and %8 the visit period. The policy is looked
    // up on the visit day or at the start of the case or course. Where none is found the region is
    // null, the comparison with :Rgn is not true and the row drops out. Visits within a completed
    // case are left to the second branch.
    const QString sql =
        QStringLiteral(
            "SELECT Vm.PRS_CD, Gp.RGN_CD FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT "
            "OUTER JOIN GET_PRS_POLICY(Vm.PRS_CD, %1, CAST(Vm.VIS_DT AS DATE)) Gp ON (Gp.PRS_CD_OUT = Vm.PRS_CD) WHERE "
            "%8 AND (Vu.TPP_CD = %2) AND (Vu.PRSSL_ID + 0 IS NULL)%5 AND (Gp.RGN_CD <> :Rgn) "
            "UNION SELECT Ps.PRS_CD, Gp.RGN_CD FROM PERSSLUCH Ps LEFT OUTER JOIN GET_PRS_POLICY(Ps.PRS_CD, %1, "
            "Ps.PRSSL_DT_BEG) Gp ON (Gp.PRS_CD_OUT = Ps.PRS_CD) WHERE (Ps.PRSSL_DT_END BETWEEN %3 AND %4) AND "
            "(Ps.TPP_CD = %2)%6 AND (Gp.RGN_CD <> :Rgn) "
            "UNION SELECT Pc.PRS_CD, Gp.RGN_CD FROM PERSCURS Pc LEFT OUTER JOIN GET_PRS_POLICY(Pc.PRS_CD, %1, "
            "Pc.PRSCS_DT_BEG) Gp ON (Gp.PRS_CD_OUT = Pc.PRS_CD) WHERE (Pc.PRSCS_DT_END BETWEEN %3 AND %4) AND "
            "(Pc.TPP_CD = %2)%7 AND (Gp.RGN_CD <> :Rgn)")
            .arg(oms)
            .arg(budget)
            .arg(DtBegSql(), DtEndSql(), dgnsInsAcct("Vu"), dgnsInsAcct("Ps"), dgnsInsAcct("Pc"),
                 DtPeriodCond(QStringLiteral("Vm.VIS_DT")));
    // The first row of each patient, then in patient order.
    clDSTmp->Close();
    // The data set is a shared scratch table, so old field and index definitions are cleared
    // before its structure is built anew.
    clDSTmp->FieldDefs.Clear();
    clDSTmp->FieldDefs.Add(QStringLiteral("PRS_CD"), ftInteger);
    clDSTmp->FieldDefs.Add(QStringLiteral("RGN_CD"), ftString, 2);
    clDSTmp->IndexDefs.Clear();
    clDSTmp->IndexDefs.Add(QStringLiteral("PK"), QStringLiteral("PRS_CD"), ixPrimary | ixUnique);
    clDSTmp->CreateDataSet();
    // The index has to be active before rows arrive: FindKey searches by it, and the final loop
    // gets its order from it.
    clDSTmp->SetIndexName(QStringLiteral("PK"));
    EachRow(
        sql,
        [&](TIBQuery* q) {
          const int prsCd = dgnsInsInt(q, "PRS_CD");
          // UNION removes only equal rows, so a patient with two different regions comes twice.
          // The first one stays; appending the second would break the unique key.
          if (clDSTmp->FindKey(prsCd)) return;
          clDSTmp->Append();
          clDSTmp->FieldByName(QStringLiteral("PRS_CD"))->SetAsInteger(prsCd);
          clDSTmp->FieldByName(QStringLiteral("RGN_CD"))->SetAsString(dgnsInsStr(q, "RGN_CD"));
          clDSTmp->Post();
        },
        [glb](TIBQuery* q) { q->ParamByName(QStringLiteral("Rgn")).SetAsString(glb->RgnCdMain); });
    // Numbers are given out in this second pass, so they rise with the patient code and not with
    // the order in which the server returned the rows.
    for (clDSTmp->First(); !clDSTmp->Eof(); clDSTmp->Next()) {
      const int prsCd = clDSTmp->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
      const int nmb = hits.Next();
      lines << QStringLiteral("%1 Код: %2 ФИО: %3; Регион выдачи полиса: %4")
                   .arg(nmb)
                   .arg(prsCd)
                   .arg(PersFIO(prsCd), clDSTmp->FieldByName(QStringLiteral("RGN_CD"))->AsString());
    }
    // Releases the scratch rows. If an exception skips this step, the Close at the start of the
    // next run does it.
    clDSTmp->Close();
  } catch (const std::exception& e) {
    // This check reports its own failure and lets the run go on.
    ShowCheckError(e, false);
  }
}
