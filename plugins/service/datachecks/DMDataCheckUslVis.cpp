// The checks of groups 5 (emergency notifications), 9 (services and
// payment kinds of visits) and 10 (doctor visits).
#include "DMDataCheckIB.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "DMQry.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The column name passed to these readers must match a column or alias in the SELECT being read,
// such as VIS_DT_SMLR in check 9.5, so an alias renamed in the SQL has to be renamed in the row
// callback too.
QString uslVisStr(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); }
int uslVisInt(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsInteger(); }
// A null date gives an empty string, so the report line keeps its layout and simply shows nothing
// after the date label.
QString uslVisDt(TIBQuery* q, const char* f) {
  TField* fld = q->FieldByName(QLatin1String(f));
  return fld->IsNull() ? QString() : DateToStr(fld->AsDate());
}
// Two fixed decimals, so 3.5 is printed as 3.50 and amounts and their limits line up in the same
// form.
QString uslVisNum(TIBQuery* q, const char* f) {
  return QString::number(q->FieldByName(QLatin1String(f))->AsFloat(), 'f', 2);
}

// The staff chain of a visit (alias Vm), with the given join.
QString uslVisChain(const char* join) {
  // The marker %1 occurs four times and one arg() call fills them all, so the whole chain uses a
  // single kind of join. With LEFT OUTER a visit without a staff set stays in the result. A staff
  // set with several members gives one row per member, which matters to callers that count rows or
  // select no DISTINCT.
  return QStringLiteral(" %1 JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) %1 JOIN DOCTSPEC Dsp ON "
                        "(Dsp.DOCTSPC_ID = Mpi.DOCTSPC_ID) %1 JOIN DOCT Dct ON (Dct.DOCT_ID = Dsp.DOCT_ID) %1 JOIN "
                        "MEDSPEC Msp ON (Msp.MDSPC_ID = Dsp.MDSPC_ID)")
      .arg(QLatin1String(join));
}
// A visit's services of the account kinds that count (a visit without
// services counts where the service is outer-joined).
const char* const cUslVisAcctOuter = " AND ((Vu.VISUSL_ID IS NULL) OR (Vu.OSSIDACCTP_ID IN (0, 1)))";
// For a visit without services every Vu column is null, so this condition is not true and the
// visit drops out even when VISITUSL is outer-joined. Use the outer variant where such visits must
// stay in the result.
const char* const cUslVisAcct = " AND (Vu.OSSIDACCTP_ID IN (0, 1))";

// Check 9.5: the primary services and the similar ones of both sections.
const struct {
  const char* Prim1;
  const char* Sim1a;
  const char* Sim1b;
  const char* Prim2a;
  const char* Prim2b;
  const char* Sim2From;
  const char* Sim2To;
} cUslVis9_5 = {"1.1.3.158", "1.1.3.159", "1.1.3.229", "1.1.3.031", "1.1.3.097", "1.1.3.142", "1.1.3.147"};

// Check 5.1: the notifications of form 34, as (source, speciality V021
// (0: any, negative: other than), service group, view type (-1: empty)).
struct TUslVis5Ptn {
  // Zero in Spc or UslGrp leaves that test out of the pattern altogether, while in ViewTp it is -1
  // that has a special meaning and asks for a null column.
  int Src;
  int Spc;
  int UslGrp;
  int ViewTp;
};
// Each entry describes notifications that are accounted for, and a row is reported when it fits
// none of them. For example, source 2 with view type 3 fits the sixth entry and stays out of the
// report, while source 2 with view type 5 fits no entry and is listed.
const TUslVis5Ptn cUslVis5_1[] = {{1, 0, 3, -1}, {2, 17, 3, -1}, {2, -17, 3, -1}, {2, 0, 0, 1},
                                  {2, 0, 0, 2},  {2, 0, 0, 3},   {2, 0, 0, 4}};

}  // namespace

// ---- group 5 -----------------------------------------------------------------

void TDtMdDataCheckIB::Check5_1(QStringList& lines, const QDate&, const QDate&) {
  // The date arguments are unnamed here and in the other checks of these groups: the period comes
  // from DtBegSql(), DtEndSql() or DtPeriodCond(), so passing other dates to a check does not
  // change what it selects.
  THits hits{lines, QStringLiteral("*** Ошибка 5.1 *** (Экстренные извещения, не включенные в отчетную форму №34)")};
  QString cond;
  for (const TUslVis5Ptn& p : cUslVis5_1) {
    // The entry {2, -17, 3, -1} becomes (En.DTSRCINF_ID = 2) AND (Ms.MDSPC_CD_V021 <> 17) AND
    // (En.MDSPC_ID IS NOT NULL) AND (En.USLGRP_ID = 3) AND (En.MEDVWTP_ID IS NULL). The entry {2,
    // 0, 0, 1} has only the tests of source and view type.
    QStringList c = {QStringLiteral("(En.DTSRCINF_ID = %1)").arg(p.Src)};
    if (p.Spc > 0) c << QStringLiteral("(Ms.MDSPC_CD_V021 = %1)").arg(p.Spc);
    if (p.Spc < 0) c << QStringLiteral("(Ms.MDSPC_CD_V021 <> %1) AND (En.MDSPC_ID IS NOT NULL)").arg(-p.Spc);
    if (p.UslGrp > 0) c << QStringLiteral("(En.USLGRP_ID = %1)").arg(p.UslGrp);
    c << (p.ViewTp < 0 ? QStringLiteral("(En.MEDVWTP_ID IS NULL)") : QStringLiteral("(En.MEDVWTP_ID = %1)").arg(p.ViewTp));
    // Every pattern adds its own negated group with a leading AND, so the collected text can
    // follow the date condition directly, and a new entry in the table needs no change to the
    // statement.
    cond += QStringLiteral(" AND NOT (%1)").arg(c.join(QStringLiteral(" AND ")));
  }
  // MEDSPEC is outer-joined because a notification may have no speciality, and patterns that do
  // not test the speciality still have to be applied to it.
  EachRow(QStringLiteral("SELECT En.PRS_ID, En.EXNTF_DT, En.EXNTF_NMB, En.DSUN_CD FROM EXTRANOTIF En LEFT OUTER JOIN "
                         "MEDSPEC Ms ON (Ms.MDSPC_ID = En.MDSPC_ID) WHERE (En.EXNTF_DT BETWEEN %1 AND %2)%3")
              .arg(DtBegSql(), DtEndSql(), cond),
          [&](TIBQuery* q) {
            const int prsCd = uslVisInt(q, "PRS_ID");
            const int nmb = hits.Next();
            // The numbers go in one by one and the strings together in one arg() call. That call
            // replaces its markers in a single pass, so a percent sign with a digit inside a name
            // or number field is not taken for another marker.
            lines << QStringLiteral("%1 Код: %2 ФИО: %3, Дата: %4, №: %5, DS: %6")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), uslVisDt(q, "EXNTF_DT"), uslVisStr(q, "EXNTF_NMB"), uslVisStr(q, "DSUN_CD"));
          });
}

// ---- group 9 -----------------------------------------------------------------

void TDtMdDataCheckIB::Check9_1(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 9.1 *** (Некорректный ввод услуги / вида оплаты / количества услуги)")};
  // Two rules apply, chosen by PRSSL_ID. A service outside a case needs its code, payment kind and
  // quantity, and a service within a case needs only code and quantity. A visit without services
  // has nulls in all of these columns and is therefore listed by the first rule. Adding 0 to
  // PRSSL_ID leaves the value alone but keeps the database from using a plain index on that
  // column.
  EachRow(QStringLiteral("SELECT Vm.VIS_DT, Vm.PRS_CD, Dct.DOCT_CD, Msp.MDSPC_CD_V021 FROM VISITMED Vm LEFT OUTER JOIN "
                         "VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD)%1 WHERE %2 AND "
                         "(((Vu.PRSSL_ID + 0 IS NULL) AND ((Vu.USL_CD IS NULL) OR (Vu.TPP_CD IS NULL) OR (Vu.VISUSL_QTY IS "
                         "NULL))) OR ((Vu.PRSSL_ID IS NOT NULL) AND ((Vu.USL_CD IS NULL) OR (Vu.VISUSL_QTY IS "
                         "NULL))))%3%4 ORDER BY Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021")
              .arg(uslVisChain("LEFT OUTER"), DtPeriodCond(QStringLiteral("Vm.VIS_DT")),
                   QLatin1String(cUslVisAcctOuter),
                   DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            // The name is looked up by patient code through PersFIO, so the statement needs no
            // join to the patient's tables. The group 10 checks that print uslVisNames() take the
            // name from the statement instead.
            const int prsCd = uslVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, Дата: %4, Врач: %5, Спец: %6")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), uslVisDt(q, "VIS_DT"), uslVisStr(q, "DOCT_CD"))
                         .arg(uslVisInt(q, "MDSPC_CD_V021"));
          });
}

// Compares the service group of each visit service (U) with the group of the service of the case
// it belongs to (Us). If a service has no case, Us is null and the comparison is not true, so only
// the second test can report it, namely when the visit service itself has no group. That second
// test also brings in visits without services.
void TDtMdDataCheckIB::Check9_2(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 9.2 *** (Посещения с отличающимися группами услуг для ЗС)")};
  EachRow(QStringLiteral("SELECT Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, U.USLGRP_CD AS "
                         "USLGRP_CD_VISUSL, Us.USLGRP_CD AS USLGRP_CD_PERSSL FROM VISITMED Vm LEFT OUTER JOIN VISITUSL "
                         "Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = Vu.USL_CD) LEFT OUTER "
                         "JOIN PERSSLUCH Ps ON (Ps.PRSSL_ID = Vu.PRSSL_ID) LEFT OUTER JOIN USL Us ON (Us.USL_CD = "
                         "Ps.USL_CD)%1 WHERE %2 AND ((U.USLGRP_CD <> Us.USLGRP_CD) OR "
                         "(U.USLGRP_CD IS NULL))%3 ORDER BY Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021")
              .arg(uslVisChain("LEFT OUTER"), DtPeriodCond(QStringLiteral("Vm.VIS_DT")),
                   QLatin1String(cUslVisAcctOuter)),
          [&](TIBQuery* q) {
            const int prsCd = uslVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, Дата: %4, Врач: %5, Спец: %6, ГрУслПос: %7, ГрУслСлуч: %8")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), uslVisDt(q, "VIS_DT"), uslVisStr(q, "DOCT_CD"))
                         .arg(uslVisInt(q, "MDSPC_CD_V021"))
                         .arg(uslVisStr(q, "USLGRP_CD_VISUSL"))
                         .arg(uslVisInt(q, "USLGRP_CD_PERSSL"));
          });
}

// Works on services that have at least one row in USLAGE. A service without age rows carries no
// restriction and is not reported. Services tied to a contract annex are left out as well.
void TDtMdDataCheckIB::Check9_3(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 9.3 *** (Несоответствие услуги возрасту пациента)")};
  // The names and the sex valid on the visit date; a service with age rows
  // none of which holds the patient's age (and sex, when given).
  EachRow(QStringLiteral(
              "SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, H.PRS_SURNAME, H.PRS_NAME, "
              "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, U.USL_CD_JOIN, CALCVISAGEEXT(Prs.PRS_DT_BITH, Vm.VIS_DT) "
              "AS PRS_AGE_EXT FROM VISITMED Vm INNER JOIN PERSON Prs ON (Prs.PRS_CD = Vm.PRS_CD) INNER JOIN VISITUSL "
              "Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = Vu.USL_CD) LEFT OUTER JOIN "
              "GET_PERSHIST(Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE)) H ON (H.PRS_ID_OUT = Vm.PRS_CD)%1 WHERE %2 AND "
              "(Vu.CNTRCTANNX_ID IS NULL) AND EXISTS (SELECT 1 FROM USLAGE Ua WHERE Ua.USL_ID = Vu.USL_CD) AND NOT "
              "EXISTS (SELECT 1 FROM USLAGE Ua WHERE (Ua.USL_ID = Vu.USL_CD) AND (CALCVISAGEEXT(Prs.PRS_DT_BITH, "
              "Vm.VIS_DT) BETWEEN Ua.USLAG_AGE_EXT_BEG AND Ua.USLAG_AGE_EXT_END) AND ((Ua.USLAG_SEX IS NULL) OR "
              "(Ua.USLAG_SEX = H.PRS_SEX)))%3 ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
              "H.PRS_PATRONYMIC, Vm.VIS_DT")
              .arg(uslVisChain("LEFT OUTER"), DtPeriodCond(QStringLiteral("Vm.VIS_DT")), QLatin1String(cUslVisAcct)),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            // The line is built from two texts that each number their markers from %1. Both are
            // filled before the plus sign joins them, so the markers of one half cannot meet those
            // of the other.
            lines << QStringLiteral("%1 Код: %2; ФИО: %3 %4 %5, %6, %7; Дата: %8; Мед перс: %9; ")
                             .arg(nmb)
                             .arg(uslVisInt(q, "PRS_CD"))
                             .arg(uslVisStr(q, "PRS_SURNAME"), uslVisStr(q, "PRS_NAME"), uslVisStr(q, "PRS_PATRONYMIC"),
                                  uslVisStr(q, "PRS_SEX"), uslVisDt(q, "PRS_DT_BITH"), uslVisDt(q, "VIS_DT"),
                                  uslVisStr(q, "DOCT_CD")) +
                         QStringLiteral("Спец: %1; Усл: %2; Возраст: %3")
                             .arg(uslVisInt(q, "MDSPC_CD_V021"))
                             .arg(uslVisStr(q, "USL_CD_JOIN"), uslVisNum(q, "PRS_AGE_EXT"));
          });
}

// Reports services whose quantity from GET_VISUSL_UET_QTTY lies outside the minimum and maximum of
// the service. Quantities below 0.01 count as none and are passed over. Both limits belong to the
// permitted range: with limits 1.00 and 3.00, a quantity of 3.00 passes and 3.25 is listed.
void TDtMdDataCheckIB::Check9_4(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 9.4 *** (Недопустимое количество УЕТ для посещения)")};
  TIBQuery* child = DtMdQry->IBqryRead2();
  child->Close();
  // The text is set once before the main statement runs, and the row callback changes only the
  // parameter. Nothing else may use this query object until the check ends, or the callback would
  // run some other text.
  child->SetSQL(QStringLiteral("SELECT DISTINCT Op.OPER_CD FROM VISITUSL Vc INNER JOIN OPERATION Op ON (Op.OPER_ID = "
                               "Vc.OPER_ID) WHERE (Vc.VISUSL_ID_PAR = :VisUslId)"));
  // The staff chain is not joined here, since no staff column is printed and a set with several
  // members would only repeat rows.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Vu.VISUSL_ID, U.USL_CD_EXT, Gu.VISUSL_UET_QTTY AS "
                         "UET_QTTY, Op.OPER_CD, U.USL_UET_MIN, U.USL_UET_MAX FROM VISITMED Vm LEFT OUTER JOIN VISITUSL "
                         "Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = Vu.OPER_ID) "
                         "LEFT OUTER JOIN GET_VISUSL_UET_QTTY(Vu.VISUSL_ID) Gu ON (Gu.VISUSL_ID_OUT = Vu.VISUSL_ID) "
                         "LEFT OUTER JOIN USL U ON (U.USL_CD = Vu.USL_CD) WHERE %1 AND "
                         "(Vu.USL_CD IS NOT NULL) AND (Gu.VISUSL_UET_QTTY >= 0.01) AND NOT (Gu.VISUSL_UET_QTTY BETWEEN "
                         "U.USL_UET_MIN AND U.USL_UET_MAX)%2")
              .arg(DtPeriodCond(QStringLiteral("Vm.VIS_DT")), QLatin1String(cUslVisAcct)),
          [&](TIBQuery* q) {
            // The service's own main medical service, then those of its child services.
            QStringList opers = {uslVisStr(q, "OPER_CD")};
            // The query is closed before its parameter changes, so that Open() runs it again for
            // the current service and does not keep the rows of the previous one.
            child->Close();
            child->ParamByName(QStringLiteral("VisUslId")).SetAsInteger(uslVisInt(q, "VISUSL_ID"));
            child->Open();
            for (child->First(); !child->Eof(); child->Next()) {
              const QString cd = uslVisStr(child, "OPER_CD");
              // DISTINCT in the statement removes exact repeats only. This test also drops codes
              // that differ in letter case, and a child's code equal to that of the service
              // itself.
              if (!opers.contains(cd, Qt::CaseInsensitive)) opers << cd;
            }
            child->Close();
            // The sort ignores case just as the duplicate test does, so the printed list does not
            // depend on the order in which the database returns the child rows.
            std::sort(opers.begin(), opers.end(),
                      [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
            TStringList list;
            for (const QString& s : opers) list.Add(s);
            const int prsCd = uslVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, Дата: %4; Услуга: %5; УЕТ: %6; Min-Max: %7 - %8; Список: %9")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), uslVisDt(q, "VIS_DT"), uslVisStr(q, "USL_CD_EXT"), uslVisNum(q, "UET_QTTY"),
                              uslVisNum(q, "USL_UET_MIN"), uslVisNum(q, "USL_UET_MAX"),
                              StringsToText(list, QLatin1Char(',')));
          });
}

// The check has two sections that share the text in primary and differ in what they join to it:
// other visits of the patient in the first, cases of the patient in the second. Every pair found
// gives a line, so one primary service with three similar ones is printed three times.
void TDtMdDataCheckIB::Check9_5(QStringList& lines, const QDate&, const QDate&) {
  const auto& c = cUslVis9_5;
  // The payment kind is read once and used for both sides of the comparison, so a primary and a
  // similar service are paired only when both have this payment kind.
  const int oms = GlbVarGet(DtMdObj)->TppCdOms;
  // Each primary visit service with every similar service or case of the
  // same patient, in one statement per section (a look-up per primary
  // service would read the patient's records once per row).
  const QString primary =
      QStringLiteral("FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USL U ON "
                     "(U.USL_CD = Vu.USL_CD) %1 WHERE %2 AND (Vu.TPP_CD + 0 = %3) AND "
                     "(U.USL_CD_EXT IN (:Cd1, :Cd2))%4 AND %5 ORDER BY Vm.PRS_CD, Vm.VIS_DT, %6");
  // One binder serves both sections because the statements share the parameter names. From and To
  // are the ends of a range in section 2 but two separate codes in section 1. The inner lambda
  // captures by value since it outlives this call; references to cd1 and the others would dangle
  // by the time EachRow binds the parameters.
  auto bindCodes = [](const char* cd1, const char* cd2, const char* from, const char* to) {
    return [=](TIBQuery* q) {
      q->ParamByName(QStringLiteral("Cd1")).SetAsString(QLatin1String(cd1));
      q->ParamByName(QStringLiteral("Cd2")).SetAsString(QLatin1String(cd2));
      q->ParamByName(QStringLiteral("From")).SetAsString(QLatin1String(from));
      q->ParamByName(QStringLiteral("To")).SetAsString(QLatin1String(to));
    };
  };
  // Section 1: visits with the similar services.
  {
    // The braces give each section its own THits with its own title, and the first one is gone
    // before the second section starts.
    THits hits{lines, QStringLiteral("*** Предупреждение 9.5 *** (Услуги подобные 1.1.3.158 в отчетный период)")};
    // The markers of primary are filled in rising order over three arg() calls: join and period,
    // then the payment kind as a number, then account kinds, extra condition and sort column. The
    // extra condition is completed with its own arg() calls first, because a marker left in it
    // would be picked up by the outer text. Both visits must fall in the period, and nothing
    // requires M2 to be a different visit from Vm.
    EachRow(
        QStringLiteral("SELECT Vm.PRS_CD, Vm.VIS_DT, U.USL_CD_EXT, M2.VIS_DT AS VIS_DT_SMLR, U2.USL_CD_EXT AS "
                       "USL_CD_EXT_SMLR ") +
            primary
                .arg(QStringLiteral("INNER JOIN VISITMED M2 ON (M2.PRS_CD = Vm.PRS_CD) INNER JOIN VISITUSL V2 ON "
                                    "(V2.VISMD_CD = M2.VISMD_CD) INNER JOIN USL U2 ON (U2.USL_CD = V2.USL_CD)"),
                     DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
                .arg(oms)
                .arg(QLatin1String(cUslVisAcct),
                     QStringLiteral("%1 AND (V2.TPP_CD + 0 = %2) AND (U2.USL_CD_EXT IN "
                                    "(:From, :To)) AND (V2.OSSIDACCTP_ID IN (0, 1))")
                         .arg(DtPeriodCond(QStringLiteral("M2.VIS_DT")))
                         .arg(oms),
                     QStringLiteral("M2.VIS_DT")),
        [&](TIBQuery* q) {
          const int prsCd = uslVisInt(q, "PRS_CD");
          const int nmb = hits.Next();
          lines << QStringLiteral("%1 Код: %2 ФИО: %3 Услуга первичная: %4, Дата: %5; Услуга подобная %6, Дата: %7")
                       .arg(nmb)
                       .arg(prsCd)
                       .arg(PersFIO(prsCd), uslVisStr(q, "USL_CD_EXT"), uslVisDt(q, "VIS_DT"),
                            uslVisStr(q, "USL_CD_EXT_SMLR"), uslVisDt(q, "VIS_DT_SMLR"));
        },
        bindCodes(c.Prim1, c.Prim1, c.Sim1a, c.Sim1b));
  }
  // Section 2: completed cases with the similar services.
  {
    THits hits{lines,
               QStringLiteral("*** Предупреждение 9.5 *** (Услуги подобные 1.1.3.031, 1.1.3.097 в отчетный период)")};
    // A case belongs to the period by its end date, so one that began earlier but ended within the
    // period is paired too. The primary visit itself is still selected by its visit date.
    EachRow(
        QStringLiteral("SELECT Vm.PRS_CD, Vm.VIS_DT, U.USL_CD_EXT, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, U2.USL_CD_EXT AS "
                       "USL_CD_EXT_SMLR ") +
            primary
                .arg(QStringLiteral("INNER JOIN PERSSLUCH Ps ON (Ps.PRS_CD = Vm.PRS_CD) INNER JOIN USL U2 ON "
                                    "(U2.USL_CD = Ps.USL_CD)"),
                     DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
                .arg(oms)
                .arg(QLatin1String(cUslVisAcct),
                     QStringLiteral("(Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (Ps.TPP_CD = %3) AND (U2.USL_CD_EXT "
                                    "BETWEEN :From AND :To) AND (Ps.OSSIDACCTP_ID IN (0, 1))")
                         .arg(DtBegSql(), DtEndSql())
                         .arg(oms),
                     QStringLiteral("Ps.PRSSL_DT_BEG")),
        [&](TIBQuery* q) {
          const int prsCd = uslVisInt(q, "PRS_CD");
          const int nmb = hits.Next();
          lines << QStringLiteral("%1 Код: %2 ФИО: %3 Услуга первичная: %4, Дата: %5; Услуга подобная %6, Дата нач: "
                                  "%7, Дата кон: %8")
                       .arg(nmb)
                       .arg(prsCd)
                       .arg(PersFIO(prsCd), uslVisStr(q, "USL_CD_EXT"), uslVisDt(q, "VIS_DT"),
                            uslVisStr(q, "USL_CD_EXT_SMLR"), uslVisDt(q, "PRSSL_DT_BEG"), uslVisDt(q, "PRSSL_DT_END"));
        },
        bindCodes(c.Prim2a, c.Prim2b, c.Sim2From, c.Sim2To));
  }
}

// ---- group 10 ----------------------------------------------------------------

namespace {

// The name valid on the visit date (alias H), with the patient Prs.
const char* const cUslVisHist =
    " LEFT OUTER JOIN GET_PERSHIST(Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE)) H ON (H.PRS_ID_OUT = Vm.PRS_CD)";
// Works only with statements that select the three name columns of alias H, which comes from
// cUslVisHist. The name is therefore the one held on the visit date, not the present one.
QString uslVisNames(TIBQuery* q) {
  return QStringLiteral("%1 %2 %3").arg(uslVisStr(q, "PRS_SURNAME"), uslVisStr(q, "PRS_NAME"),
                                        uslVisStr(q, "PRS_PATRONYMIC"));
}
// The staff chain of a visit to its specialist (alias spc), with the doctor
// and the speciality when asked.
QString uslVisSpcChain(const char* join, const char* spc, bool doct, bool spec) {
  const QString j = QLatin1String(join), s = QLatin1String(spc);
  QString t = QStringLiteral(" %1 JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) %1 JOIN DOCTSPEC %2 ON "
                             "(%2.DOCTSPC_ID = Mpi.DOCTSPC_ID)")
                  .arg(j, s);
  // With "INNER" and "DoctSpc" this adds " INNER JOIN DOCT Dct ON (Dct.DOCT_ID =
  // DoctSpc.DOCT_ID)". The leading space lets the piece follow the previous join directly.
  if (doct) t += QStringLiteral(" %1 JOIN DOCT Dct ON (Dct.DOCT_ID = %2.DOCT_ID)").arg(j, s);
  if (spec) t += QStringLiteral(" %1 JOIN MEDSPEC Msp ON (Msp.MDSPC_ID = %2.MDSPC_ID)").arg(j, s);
  return t;
}

// Check 10.5: the services and the pair each needs.
const std::pair<const char*, const char*> cUslVis10_5[] = {
    {"1.1.3.039", "1.1.3.040"}, {"1.1.3.041", "1.1.3.042"}, {"1.2.3.010", "1.2.3.011"}, {"1.2.3.013", "1.2.3.014"}};
// Check 10.9: the goal code excluded, the malignant diagnoses and the D70 case.
const struct {
  // Main and D70 are compared as prefixes. AccFrom and AccTo are the ends of a text range, and the
  // run of nines lets the last group take in its subcodes: C809 sorts before C809999 and is
  // inside, C81 sorts after it and is outside. C97 lies beyond that range, hence its own prefix
  // test.
  const char* Goal;
  const char* Main;
  const char* D70;
  const char* Acc97;
  const char* AccFrom;
  const char* AccTo;
} cUslVis10_9 = {"1.3", "C", "D70", "C97", "C00", "C809999"};
// Check 10.11: the COVID diagnoses, the accompanying ranges excluded, the least age.
const struct {
  // The two ranges are compared as text as well, so Z359 falls inside the second one and Z36 does
  // not. Codes in either range exempt the service from the check when they are accompanying
  // diagnoses.
  const char* Ds1;
  const char* Ds2;
  const char* OBeg;
  const char* OEnd;
  const char* ZBeg;
  const char* ZEnd;
  int AgeMin;
} cUslVis10_11 = {"U071", "U072", "O00", "O999999", "Z34", "Z359999", 18};
// Check 10.14: the forms of care that are given.
const char* const cUslVis10_14 = "1, 2, 3";

}  // namespace

namespace {
// The set filter of group 10: a member of the visit's staff set among the doctors.
QString uslVisSetCond(const TDtMdDataCheckIB& dm) {
  // An empty doctor filter yields an empty condition, so the subquery is not added at all and
  // visits without a staff set are kept. With a filter, EXISTS asks for at least one matching
  // member, and a set with two matching members does not double the visit as a join would. The
  // text from DoctCond() follows a complete condition and so has to bring its own leading AND.
  const QString c = dm.DoctCond(QStringLiteral("Ds"));
  if (c.isEmpty()) return c;
  return QStringLiteral(" AND EXISTS (SELECT 1 FROM MEDPERSSETITM Mi INNER JOIN DOCTSPEC Ds ON (Ds.DOCTSPC_ID = "
                        "Mi.DOCTSPC_ID) WHERE (Mi.MDPRSSET_ID = Vm.MDPRSSET_ID)%1)")
      .arg(c);
}
}  // namespace

// Groups by patient, calendar day and speciality, and reports groups holding more than one visit.
// Only services outside a case count, which is the PRSSL_ID test.
void TDtMdDataCheckIB::Check10_1(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 10.1 *** (Несколько разовых посещений по одной специальности в "
                                   "один день)")};
  // The joins give a row for each service and staff member, so the visits are counted with
  // DISTINCT: one visit with three services counts as 1 and is not listed, two visits with one
  // service each count as 2 and are. The cast removes the time of day, so that visits at 9:00 and
  // 15:00 fall in the same group.
  EachRow(QStringLiteral("SELECT Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE) AS VIS_DT, Msp.MDSPC_CD_V021, COUNT(DISTINCT Vm.VISMD_CD) AS "
                         "VIS_CNT FROM VISITMED Vm LEFT OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD)%1 WHERE "
                         "%2 AND (Vu.PRSSL_ID + 0 IS NULL) AND (Vu.TPP_CD + 0 = %3)%4 GROUP BY Vm.PRS_CD, "
                         "CAST(Vm.VIS_DT AS DATE), Msp.MDSPC_CD_V021 HAVING COUNT(DISTINCT Vm.VISMD_CD) > 1")
              .arg(uslVisSpcChain("LEFT OUTER", "DoctSpc", false, true), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(QLatin1String(cUslVisAcct)),
          [&](TIBQuery* q) {
            const int prsCd = uslVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 Дата: %4 Спец: %5")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), uslVisDt(q, "VIS_DT"))
                         .arg(uslVisInt(q, "MDSPC_CD_V021"));
          });
}

// A visit passes if it carries a card number itself or if PERSCRD has one for this patient in the
// visit's unit. Without a unit the PERSCRD join cannot match, so then only the visit's own number
// counts.
void TDtMdDataCheckIB::Check10_2(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 10.2 *** (Не найден № амбулаторной карты или не указано подразделение "
                                   "оказания услуги)")};
  // No visit column is selected, so DISTINCT reduces the result to one line per patient and unit,
  // however many visits lack the card. The period condition on Vm removes patients who have no
  // visit in it.
  EachRow(QStringLiteral("SELECT DISTINCT Prs.PRS_CD, Pd.PODR_CD_JOIN, Pd.PODR_NAME_JOIN, H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC FROM PERSON Prs LEFT OUTER JOIN VISITMED Vm ON (Vm.PRS_CD = Prs.PRS_CD) LEFT "
                         "OUTER JOIN PERSCRD Pcr ON ((Pcr.PRS_CD = Prs.PRS_CD) AND (Pcr.PODR_ID = Vm.PODR_ID)) LEFT "
                         "OUTER JOIN PODR Pd ON (Pd.PODR_ID = Vm.PODR_ID)%1%2 WHERE %3 AND "
                         "(Vm.PRSCRD_NMB IS NULL) AND (Pcr.PRSCRD_NMB IS NULL)%4 ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC")
              .arg(uslVisSpcChain("LEFT OUTER", "DoctSpc", false, false), QLatin1String(cUslVisHist),
                   DtPeriodCond(QStringLiteral("Vm.VIS_DT")), DoctCond(QStringLiteral("DoctSpc"), true)),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 (Подразделение: %4 %5)")
                         .arg(nmb)
                         .arg(uslVisInt(q, "PRS_CD"))
                         .arg(uslVisNames(q), uslVisStr(q, "PODR_CD_JOIN"), uslVisStr(q, "PODR_NAME_JOIN"));
          });
}

void TDtMdDataCheckIB::Check10_3(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 10.3 *** (Не указана цель посещения)")};
  // Kept in a variable because it decides two things below: the filter text and whether the staff
  // chain is joined. The filter names the alias DoctSpc, so it must never go into the statement
  // without that join, and no other part of the statement needs it.
  const QString doct = DoctCond(QStringLiteral("DoctSpc"), true);
  // The rows are sorted by payment kind first, which keeps the visits of one kind together in the
  // report. A visit whose services have two payment kinds appears under each of them.
  EachRow(QStringLiteral("SELECT DISTINCT Tp.TPP_CD, Tp.TPP_NAME, Vm.PRS_CD, Vm.VIS_DT, Ms.MDPRSSET_DESCR, "
                         "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH FROM VISITMED Vm LEFT "
                         "OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN TYPEPAY Tp ON "
                         "(Tp.TPP_CD = Vu.TPP_CD) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Vm.PRS_CD) LEFT OUTER JOIN "
                         "MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID)%1%2 WHERE %3 AND "
                         "(Vm.VISGL_CD IS NULL)%4%5 ORDER BY Tp.TPP_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC")
              .arg(doct.isEmpty() ? QString() : uslVisSpcChain("LEFT OUTER", "DoctSpc", false, false),
                   QLatin1String(cUslVisHist), DtPeriodCond(QStringLiteral("Vm.VIS_DT")), QLatin1String(cUslVisAcctOuter), doct),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            // The payment kind is printed before the running number, so the arguments follow that
            // order. The empty string adds a blank line after each entry.
            lines << QStringLiteral("Вид оплаты: %1 %2; %3 Код: %4 ФИО: %5, %6, %7 Дата: %8, Медперсонал: %9")
                         .arg(uslVisInt(q, "TPP_CD"))
                         .arg(uslVisStr(q, "TPP_NAME"))
                         .arg(nmb)
                         .arg(uslVisInt(q, "PRS_CD"))
                         .arg(uslVisNames(q), uslVisStr(q, "PRS_SEX"), uslVisDt(q, "PRS_DT_BITH"),
                              uslVisDt(q, "VIS_DT"), uslVisStr(q, "MDPRSSET_DESCR"))
                  << QString();
          });
}

// A service with rows in USLCHAIN has to appear together with a chained service in the same visit.
// One partner is enough: if service 10 is chained to 11 and 12, a visit with 10 and 12 passes,
// while a visit with 10 alone is listed.
void TDtMdDataCheckIB::Check10_4(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 10.4 *** (Введена неполная цепочка услуг)")};
  TIBQuery* chn = DtMdQry->IBqryRead2();
  chn->Close();
  // The look-up goes by visit and service code only, so a partner counts whatever its payment or
  // account kind is. Its text stays set for the whole run, and only the two parameters change from
  // row to row.
  chn->SetSQL(QStringLiteral("SELECT DISTINCT Uc.USL_ID_CHN FROM USLCHAIN Uc WHERE (Uc.USL_ID = :UslCd) AND EXISTS "
                             "(SELECT 1 FROM VISITUSL V2 WHERE (V2.VISMD_CD = :VisMdCd) AND (V2.USL_CD = "
                             "Uc.USL_ID_CHN))"));
  // The inner join to USLCHAIN selects services that have a chain at all. A service with several
  // chain rows would come several times, and DISTINCT reduces it to one row because no chain
  // column is selected.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.VISMD_CD, Vm.VIS_DT, Vm.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC, Prs.PRS_DT_BITH, H.PRS_SEX, Dct.DOCT_CD, Vu.USL_CD, U.USL_CDE, U.USL_NAME "
                         "FROM VISITMED Vm INNER JOIN PERSON Prs ON (Prs.PRS_CD = Vm.PRS_CD) INNER JOIN VISITUSL Vu ON "
                         "(Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USLCHAIN Uc ON (Uc.USL_ID = Vu.USL_CD) INNER JOIN USL "
                         "U ON (U.USL_CD = Vu.USL_CD)%1%2 WHERE %3%4%5 ORDER BY "
                         "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Vm.VIS_DT")
              .arg(uslVisSpcChain("INNER", "DoctSpc", true, false), QLatin1String(cUslVisHist),
                   DtPeriodCond(QStringLiteral("Vm.VIS_DT")), QLatin1String(cUslVisAcct), DoctCond(QStringLiteral("DoctSpc"), true)),
          [&](TIBQuery* q) {
            chn->Close();
            chn->ParamByName(QStringLiteral("UslCd")).SetAsInteger(uslVisInt(q, "USL_CD"));
            chn->ParamByName(QStringLiteral("VisMdCd")).SetAsInteger(uslVisInt(q, "VISMD_CD"));
            chn->Open();
            // Right after Open() the query stands on its first row, so being at the end already
            // means that no chained service was found.
            const bool partner = !chn->Eof();
            chn->Close();
            // This return comes before hits.Next(), so a visit that passes uses up no number.
            if (partner) return;
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3, %4, %5 Дата: %6, Врач: %7, Усл: %8, %9")
                         .arg(nmb)
                         .arg(uslVisInt(q, "PRS_CD"))
                         .arg(uslVisNames(q), uslVisStr(q, "PRS_SEX"), uslVisDt(q, "PRS_DT_BITH"), uslVisDt(q, "VIS_DT"),
                              uslVisStr(q, "DOCT_CD"), uslVisStr(q, "USL_CDE"), uslVisStr(q, "USL_NAME"));
          });
}

void TDtMdDataCheckIB::Check10_5(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 10.5 *** (Отсутствие парной услуги для подушевого норматива)")};
  const QString sql =
      QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, U.USL_CD_JOIN, U.USL_CD_EXT, H.PRS_SURNAME, H.PRS_NAME, "
                     "H.PRS_PATRONYMIC, Prs.PRS_DT_BITH, H.PRS_SEX, Dct.DOCT_CD FROM VISITMED Vm INNER JOIN PERSON Prs "
                     "ON (Prs.PRS_CD = Vm.PRS_CD) INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USL "
                     "U ON (U.USL_CD = Vu.USL_CD)%1%2 WHERE %3 AND (U.USL_CD_EXT = :First) "
                     "AND (Vu.TPP_CD = %4)%5%6 AND NOT EXISTS (SELECT 1 FROM VISITUSL V2 INNER JOIN USL U2 ON "
                     "(U2.USL_CD = V2.USL_CD) WHERE (V2.VISMD_CD = Vm.VISMD_CD) AND (U2.USL_CD_EXT = :Second)) ORDER "
                     "BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Vm.VIS_DT")
          .arg(uslVisSpcChain("INNER", "DoctSpc", true, false), QLatin1String(cUslVisHist),
               DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
          .arg(GlbVarGet(DtMdObj)->TppCdOms)
          .arg(QLatin1String(cUslVisAcct), DoctCond(QStringLiteral("DoctSpc"), true));
  // All pairs share the one hits object declared above, so they stand under one title, ordered
  // pair by pair and by name within each pair.
  for (const auto& [first, second] : cUslVis10_5)
    EachRow(
        sql,
        [&](TIBQuery* q) {
          const int nmb = hits.Next();
          lines << QStringLiteral("%1 Код: %2 ФИО: %3, %4, %5 Дата: %6, Врач: %7, Усл: (%8) %9")
                       .arg(nmb)
                       .arg(uslVisInt(q, "PRS_CD"))
                       .arg(uslVisNames(q), uslVisStr(q, "PRS_SEX"), uslVisDt(q, "PRS_DT_BITH"), uslVisDt(q, "VIS_DT"),
                            uslVisStr(q, "DOCT_CD"), uslVisStr(q, "USL_CD_JOIN"), uslVisStr(q, "USL_CD_EXT"));
        },
        [f = first, s = second](TIBQuery* q) {
          q->ParamByName(QStringLiteral("First")).SetAsString(QLatin1String(f));
          q->ParamByName(QStringLiteral("Second")).SetAsString(QLatin1String(s));
        });
}

// A profile counts as inactive when its end date lies before the day of the visit. A profile
// without an end date never qualifies.
void TDtMdDataCheckIB::Check10_6(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 10.6 *** (Неактивное значение поля \"Профиль\")")};
  // The time of day is cut off so that the last valid day still passes: an end date of 31 March
  // and a visit on 31 March at 10:00 are compared as equal days, and the visit is not listed.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, Vm.PRFMD_ID, "
                         "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH FROM VISITMED Vm LEFT "
                         "OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN PRFMED Pm ON "
                         "(Pm.PRFMD_ID = Vm.PRFMD_ID) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Vm.PRS_CD)%1%2 WHERE "
                         "%3 AND (Pm.PRFMD_DT_END IS NOT NULL) AND (Pm.PRFMD_DT_END < "
                         "CAST(Vm.VIS_DT AS DATE)) AND (Vu.TPP_CD + 0 = %4)%5%6 ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC")
              .arg(uslVisSpcChain("LEFT OUTER", "DoctSpc", true, true), QLatin1String(cUslVisHist),
                   DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(QLatin1String(cUslVisAcct), DoctCond(QStringLiteral("DoctSpc"), true)),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3, %4, %5 Дата: %6, Врач: %7, ")
                             .arg(nmb)
                             .arg(uslVisInt(q, "PRS_CD"))
                             .arg(uslVisNames(q), uslVisStr(q, "PRS_SEX"), uslVisDt(q, "PRS_DT_BITH"),
                                  uslVisDt(q, "VIS_DT"), uslVisStr(q, "DOCT_CD")) +
                         QStringLiteral("Спец: %1, Проф: %2").arg(uslVisInt(q, "MDSPC_CD_V021")).arg(uslVisInt(q, "PRFMD_ID"));
          });
}

void TDtMdDataCheckIB::Check10_7(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 10.7 *** (Не указано значение поля \"Подразделение\")")};
  // The chain under alias DSpc is there for the doctor filter alone. None of its columns is
  // selected, so DISTINCT folds the rows of a set with three members back into one line.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Ms.MDPRSSET_DESCR, H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH FROM VISITMED Vm LEFT OUTER JOIN VISITUSL Vu ON "
                         "(Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = "
                         "Vm.MDPRSSET_ID)%1 LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Vm.PRS_CD)%2 WHERE %3 AND "
                         "(Vm.PODR_ID IS NULL) AND (Vu.TPP_CD + 0 = %4)%5%6 ORDER BY H.PRS_SURNAME, "
                         "H.PRS_NAME, H.PRS_PATRONYMIC")
              .arg(uslVisSpcChain("LEFT OUTER", "DSpc", false, false), QLatin1String(cUslVisHist),
                   DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(QLatin1String(cUslVisAcct), DoctCond(QStringLiteral("DSpc"), true)),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3, %4, %5 Дата: %6, Мед перс: %7")
                         .arg(nmb)
                         .arg(uslVisInt(q, "PRS_CD"))
                         .arg(uslVisNames(q), uslVisStr(q, "PRS_SEX"), uslVisDt(q, "PRS_DT_BITH"), uslVisDt(q, "VIS_DT"),
                              uslVisStr(q, "MDPRSSET_DESCR"));
          });
}

// The permitted goals are stored under another service id, so GET_USL_ID_OSSID translates the code
// before USLVISGOAL is searched.
void TDtMdDataCheckIB::Check10_8(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 10.8 *** (Цель посещения не соответствует коду услуги)")};
  // The first EXISTS limits the check to services that have permitted goals; a service without
  // such rows accepts whatever goal is given. A visit with a null goal matches none of the rows
  // and is listed when the service has some.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Ms.MDPRSSET_DESCR, H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH FROM VISITMED Vm INNER JOIN VISITUSL Vu ON "
                         "(Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN PERSON Prs ON (Prs.PRS_CD = Vm.PRS_CD) INNER JOIN "
                         "MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID) LEFT OUTER JOIN GET_USL_ID_OSSID(Vu.USL_CD) "
                         "Go ON (Go.USL_ID_OUT = Vu.USL_CD)%1 WHERE %2 AND (Vu.TPP_CD = %3) "
                         "AND (Vu.PRSSL_ID + 0 IS NULL) AND EXISTS (SELECT 1 FROM USLVISGOAL Ug WHERE Ug.USL_ID = "
                         "Go.USL_ID_OSSID) AND NOT EXISTS (SELECT 1 FROM USLVISGOAL Ug WHERE (Ug.USL_ID = "
                         "Go.USL_ID_OSSID) AND (Ug.VISGL_ID = Vm.VISGL_CD))%4%5 ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC")
              .arg(QLatin1String(cUslVisHist), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(QLatin1String(cUslVisAcct), uslVisSetCond(*this)),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3, %4, %5 Дата: %6, Медперсонал: %7")
                         .arg(nmb)
                         .arg(uslVisInt(q, "PRS_CD"))
                         .arg(uslVisNames(q), uslVisStr(q, "PRS_SEX"), uslVisDt(q, "PRS_DT_BITH"), uslVisDt(q, "VIS_DT"),
                              uslVisStr(q, "MDPRSSET_DESCR"))
                  << QString();
          });
}

// Looks at main diagnoses (DSTP_CD = 1) of services in visits whose goal code differs from 1.3,
// the goal being valid on the visit date.
void TDtMdDataCheckIB::Check10_9(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 10.9 *** (Цель посещения не соответствует диагнозу ЗНО)")};
  const auto& c = cUslVis10_9;
  // A main malignant diagnosis, or a main D70 with an accompanying
  // malignant one among the visit's services.
  EachRow(
      QStringLiteral(
          "SELECT DISTINCT Vm.VIS_DT, Vm.PRS_CD, Ms.MDPRSSET_DESCR, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
          "Vg.VISGL_CD_V025 FROM VISITMED Vm LEFT OUTER JOIN VISGOAL Vg ON (Vg.VISGL_CD = Vm.VISGL_CD) LEFT OUTER JOIN "
          "VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN VISITDS Vd ON (Vd.VISUSL_ID = Vu.VISUSL_ID) LEFT "
          "OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID)%1 WHERE %2 AND (Vu.TPP_CD + 0 = %3)%4%5 AND "
          "((Vg.VISGL_CD_V025 <> :Goal) OR (Vg.VISGL_CD_V025 IS NULL)) AND (Vm.VIS_DT >= Vg.VISGL_DT_BEG) AND "
          "((CAST(Vm.VIS_DT AS DATE) <= Vg.VISGL_DT_END) OR (Vg.VISGL_DT_END IS NULL)) AND (Vd.DSTP_CD = 1) AND "
          "((Vd.DSUN_CD STARTING WITH :Main) OR ((Vd.DSUN_CD STARTING WITH :D70) AND EXISTS (SELECT 1 FROM VISITUSL V2 "
          "INNER JOIN VISITDS D2 ON (D2.VISUSL_ID = V2.VISUSL_ID) WHERE (V2.VISMD_CD = Vm.VISMD_CD) AND (D2.DSTP_CD = "
          "2) AND ((D2.DSUN_CD STARTING WITH :Acc97) OR (D2.DSUN_CD BETWEEN :AccFrom AND :AccTo))))) ORDER BY "
          "Vm.PRS_CD")
          .arg(QLatin1String(cUslVisHist), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
          .arg(GlbVarGet(DtMdObj)->TppCdOms)
          .arg(QLatin1String(cUslVisAcct), uslVisSetCond(*this)),
      [&](TIBQuery* q) {
        const int nmb = hits.Next();
        lines << QStringLiteral("%1 Код: %2 ФИО: %3; Дата: %4; МедПерс: %5; Цель посещ: %6")
                     .arg(nmb)
                     .arg(uslVisInt(q, "PRS_CD"))
                     .arg(uslVisNames(q), uslVisDt(q, "VIS_DT"), uslVisStr(q, "MDPRSSET_DESCR"),
                          uslVisStr(q, "VISGL_CD_V025"));
      },
      [&c](TIBQuery* q) {
        // The names in this table have to match the parameters in the statement one for one. A
        // parameter added to the SQL needs an entry here as well.
        const std::pair<const char*, const char*> ps[] = {{"Goal", c.Goal},   {"Main", c.Main},       {"D70", c.D70},
                                                          {"Acc97", c.Acc97}, {"AccFrom", c.AccFrom}, {"AccTo", c.AccTo}};
        for (const auto& [n, v] : ps) q->ParamByName(QLatin1String(n)).SetAsString(QLatin1String(v));
      });
}

void TDtMdDataCheckIB::Check10_10(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 10.10 *** (Отсутствие исходящего направления при подозрении на ЗНО)")};
  // A service takes part through its PERSSLONC row, and one PERSDIR row that refers to that record
  // is enough to pass. The joins are inner, so a service without a diagnosis, or a visit without a
  // goal or a staff set, is not examined.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.VIS_DT, Vm.PRS_CD, Ms.MDPRSSET_DESCR, H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC, Vg.VISGL_CD_V025 FROM VISITMED Vm INNER JOIN VISGOAL Vg ON (Vg.VISGL_CD = "
                         "Vm.VISGL_CD) INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON "
                         "(Vd.VISUSL_ID = Vu.VISUSL_ID) INNER JOIN PERSSLONC Po ON (Po.VISUSL_ID = Vu.VISUSL_ID) INNER "
                         "JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID)%1 WHERE %2 "
                         "AND (Vu.TPP_CD = %3)%4%5 AND NOT EXISTS (SELECT 1 FROM PERSDIR Pd WHERE Pd.PRSSLONC_ID = "
                         "Po.PRSSLONC_ID) ORDER BY Vm.PRS_CD")
              .arg(QLatin1String(cUslVisHist), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(QLatin1String(cUslVisAcct), uslVisSetCond(*this)),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3; Дата: %4; МедПерс: %5")
                         .arg(nmb)
                         .arg(uslVisInt(q, "PRS_CD"))
                         .arg(uslVisNames(q), uslVisDt(q, "VIS_DT"), uslVisStr(q, "MDPRSSET_DESCR"));
          });
}

// Concerns services outside a case with a main diagnosis of U071 or U072, for patients who are at
// least 18 on the visit date; a patient of exactly 18 is included.
void TDtMdDataCheckIB::Check10_11(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 10.11 *** (Не указаны сведения о введенном лекарственном препарате или "
                                   "вес пациента)")};
  const auto& c = cUslVis10_11;
  // One missing item is enough for a line: a visit with a DRUGCOVID row but no weight is listed,
  // and so is one with a weight but no drug. The exemption is tested on the same service, so an
  // accompanying O24 there takes that service out. No DISTINCT is used, so two services that
  // qualify in one visit give two lines.
  EachRow(
      QStringLiteral(
          "SELECT Vm.PRS_CD, Vm.VIS_DT FROM VISITMED Vm LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Vm.PRS_CD) LEFT "
          "OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN VISITDS Vd ON (Vd.VISUSL_ID = "
          "Vu.VISUSL_ID) WHERE %1 AND (Vu.PRSSL_ID + 0 IS NULL)%2 AND (Vd.DSTP_CD = 1) AND "
          "(Vd.DSUN_CD IN (:Ds1, :Ds2)) AND NOT EXISTS (SELECT 1 FROM VISITDS D2 WHERE (D2.VISUSL_ID = Vu.VISUSL_ID) "
          "AND (D2.DSTP_CD = 2) AND ((D2.DSUN_CD BETWEEN :OBeg AND :OEnd) OR (D2.DSUN_CD BETWEEN :ZBeg AND :ZEnd))) AND "
          "((NOT EXISTS (SELECT 1 FROM DRUGCOVID Dc WHERE Dc.VISMD_ID = Vm.VISMD_CD)) OR (Vm.VISMD_WEIGHT IS NULL)) AND "
          "(CALCVISAGE(Prs.PRS_DT_BITH, CAST(Vm.VIS_DT AS DATE)) >= %3) ORDER BY Vm.PRS_CD")
          .arg(DtPeriodCond(QStringLiteral("Vm.VIS_DT")), QLatin1String(cUslVisAcct))
          .arg(c.AgeMin),
      [&](TIBQuery* q) {
        const int prsCd = uslVisInt(q, "PRS_CD");
        const int nmb = hits.Next();
        lines << QStringLiteral("%1 Код: %2, ФИО: %3, Дата посещ: %4").arg(nmb).arg(prsCd).arg(PersFIO(prsCd), uslVisDt(q, "VIS_DT"));
      },
      [&c](TIBQuery* q) {
        const std::pair<const char*, const char*> ps[] = {{"Ds1", c.Ds1},   {"Ds2", c.Ds2},   {"OBeg", c.OBeg},
                                                          {"OEnd", c.OEnd}, {"ZBeg", c.ZBeg}, {"ZEnd", c.ZEnd}};
        // The least age is not among these values because it is written into the statement as a
        // number, while the diagnosis codes are bound as strings.
        for (const auto& [n, v] : ps) q->ParamByName(QLatin1String(n)).SetAsString(QLatin1String(v));
      });
}

void TDtMdDataCheckIB::Check10_12(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 10.12 *** (Отсутствие исходящего направления для диагностической услуги)")};
  // The service catalogue decides what is examined: only services with USL_PRSDIR_REQ = 1 need a
  // referral, and such a service outside a case is listed when its PRSDIR_ID is null.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.VIS_DT, Vm.PRS_CD, Ms.MDPRSSET_DESCR, H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC, U.USL_CD_EXT FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = "
                         "Vm.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = Vu.USL_CD) INNER JOIN MEDPERSSET Ms ON "
                         "(Ms.MDPRSSET_ID = Vm.MDPRSSET_ID)%1 WHERE %2 AND (Vu.TPP_CD = %3) "
                         "AND (Vu.PRSSL_ID + 0 IS NULL) AND (U.USL_PRSDIR_REQ = 1) AND (Vu.PRSDIR_ID IS NULL)%4%5 ORDER BY "
                         "Vm.PRS_CD")
              .arg(QLatin1String(cUslVisHist), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(QLatin1String(cUslVisAcct), uslVisSetCond(*this)),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3; Дата: %4; МедПерс: %5; Услуга: %6")
                         .arg(nmb)
                         .arg(uslVisInt(q, "PRS_CD"))
                         .arg(uslVisNames(q), uslVisDt(q, "VIS_DT"), uslVisStr(q, "MDPRSSET_DESCR"),
                              uslVisStr(q, "USL_CD_EXT"));
          });
}

// The second step of check 10.13. It takes the service ids gathered in the first step and a
// statement that yields the services whose OPER_ID is not linked to them. It numbers on from nmb
// and appends to found, so both steps form one continuous list.
void TDtMdDataCheckIB::OperNotAllowedLines(const std::vector<int>& withOper, const QString& sql,
                                           const std::function<QString(int)>& fio, int& nmb, QStringList& found) {
  struct TUslVisOper {
    int PrsCd;
    QString VisDt, Descr, UslCdExt, OperCd;
  };
  // Rows are gathered per service id because the statement covers the whole period in its own
  // order. The values are copied out as strings, since the query has moved on by the time the
  // lines are written.
  std::unordered_map<int, std::vector<TUslVisOper>> opers;
  // With no ids to match, no line could result, so the statement is not run.
  if (withOper.empty()) return;
  EachRow(sql, [&](TIBQuery* q) {
    opers[uslVisInt(q, "VISUSL_ID")].push_back({uslVisInt(q, "PRS_CD"), uslVisDt(q, "VIS_DT"), uslVisStr(q, "MDPRSSET_DESCR"),
                                                uslVisStr(q, "USL_CD_EXT"), uslVisStr(q, "OPER_CD")});
  });
  // Walking the ids, not the map, gives the lines the order of the first step; an unordered_map
  // has no fixed order. An id without an entry has a permitted OPER_ID and is passed over.
  for (int id : withOper) {
    const auto it = opers.find(id);
    if (it == opers.end()) continue;
    for (const TUslVisOper& o : it->second)
      found << QStringLiteral("%1 Код: %2 ФИО: %3; Дата: %4; МедПерс: %5; Услуга: %6; Недопустимая основная "
                              "медицинская услуга: %7 !")
                   .arg(++nmb)
                   .arg(o.PrsCd)
                   .arg(fio(o.PrsCd), o.VisDt, o.Descr, o.UslCdExt, o.OperCd);
  }
}

void TDtMdDataCheckIB::Check10_13(const QString&, QStringList& lines, const QDate&, const QDate&) {
  try {
    // The lines collect here and reach the report only at the end, title first. A failure halfway
    // therefore leaves no incomplete section in lines.
    QStringList found;
    int nmb = 0;
    TPerson person(DtMdObj);
    // The name valid today of one patient, through the patient object.
    auto fio = [&person](int prsCd) {
      // The id has to be set before loading. If a patient cannot be loaded, the exception ends the
      // whole check through the catch below, not just the line for this patient.
      person.SetId(prsCd);
      if (!person.LoadOnDate(QDate::currentDate())) throw Exception(person.LastError());
      return QStringLiteral("%1 %2 %3").arg(person.Hist()->Surname(), person.Hist()->Name(),
                                            person.Hist()->PatronymicText());
    };
    std::vector<int> withOper;
    // The services of both steps: those needing a main medical service.
    auto from = [this](const QString& join) {
      // Both steps build on the same conditions, so they look at the same services. Should they
      // drift apart, ids from step 1 could lack their counterpart in step 2 and pass unnoticed.
      // The join argument sits before WHERE, and step 1 leaves it empty.
      return QStringLiteral(
        "FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = "
        "Vu.USL_CD) INNER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID)%1 WHERE %2 "
        "AND (Vu.TPP_CD = %3) AND (Vu.PRSSL_ID + 0 IS NULL) AND (U.USL_OPER_REQ = 1)%4%5")
        .arg(join, DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
        .arg(GlbVarGet(DtMdObj)->TppCdOms)
        .arg(QLatin1String(cUslVisAcct), uslVisSetCond(*this));
    };
    EachRow(QStringLiteral("SELECT DISTINCT Vu.VISUSL_ID, Vu.OPER_ID, Vm.VIS_DT, Vm.PRS_CD, Ms.MDPRSSET_DESCR, "
                           "U.USL_CD_EXT ") +
                from(QString()),
            [&](TIBQuery* q) {
              // Null is tested on the field itself, because an integer read could not tell a
              // missing OPER_ID from a stored zero.
              if (!q->FieldByName(QStringLiteral("OPER_ID"))->IsNull()) {
                withOper.push_back(uslVisInt(q, "VISUSL_ID"));
                return;
              }
              found << QStringLiteral("%1 Код: %2 ФИО: %3; Дата: %4; МедПерс: %5; Услуга: %6; Не задан код основной "
                                      "медицинской услуги!")
                           .arg(++nmb)
                           .arg(uslVisInt(q, "PRS_CD"))
                           .arg(fio(uslVisInt(q, "PRS_CD")), uslVisDt(q, "VIS_DT"), uslVisStr(q, "MDPRSSET_DESCR"),
                                uslVisStr(q, "USL_CD_EXT"));
            });
    // Step 2 in one statement: the main medical services not linked to their
    // service.
    OperNotAllowedLines(withOper,
                        QStringLiteral("SELECT DISTINCT Vu.VISUSL_ID, Op.OPER_CD, Vm.PRS_CD, Vm.VIS_DT, Ms.MDPRSSET_DESCR, "
                                       "U.USL_CD_EXT ") +
                            from(QStringLiteral(" INNER JOIN OPERATION Op ON (Op.OPER_ID = Vu.OPER_ID)")) +
                            QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM USLOPERATION Uo WHERE (Uo.USL_ID = Vu.USL_CD) "
                                           "AND (Uo.OPER_ID = Vu.OPER_ID))"),
                        fio, nmb, found);
    // Without findings nothing is written, not even the title. The blank strings set the title
    // apart from the text before it and from its own lines.
    if (!found.isEmpty())
      lines << QString() << QStringLiteral("*** Ошибка 10.13 *** (Недопустимая медицинская услуга)") << QString()
            << found;
  } catch (const std::exception& e) {
    // The lines found so far are dropped; the run goes on.
    ShowCheckError(e, true);
  }
}

void TDtMdDataCheckIB::Check10_14(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 10.14 *** (Не указано значение поля \"Форма медпомощи\")")};
  // The permitted forms go in as text because one SQL parameter stands for a single value, not for
  // a list. A visit with form 2 passes, and one with form 4 is listed. The staff chain serves only
  // the doctor filter, and DISTINCT removes the repeats it brings.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC FROM "
                         "VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD)%1%2 WHERE %3 AND "
                         "(Vm.MDHLPFRM_ID NOT IN (%4)) AND (Vu.TPP_CD = %5)%6%7 ORDER BY H.PRS_SURNAME, "
                         "H.PRS_NAME, H.PRS_PATRONYMIC, Vm.VIS_DT")
              .arg(uslVisSpcChain("LEFT OUTER", "DoctSpc", false, false), QLatin1String(cUslVisHist),
                   DtPeriodCond(QStringLiteral("Vm.VIS_DT")), QLatin1String(cUslVis10_14))
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(QLatin1String(cUslVisAcct), DoctCond(QStringLiteral("DoctSpc"), true)),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 (Дата: %4)")
                         .arg(nmb)
                         .arg(uslVisInt(q, "PRS_CD"))
                         .arg(uslVisNames(q), uslVisDt(q, "VIS_DT"));
          });
}
