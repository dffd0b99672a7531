// The checks of groups 5 (emergency notifications) and 9 (services and
// payment kinds of visits).
#include "DMDataCheckIB.h"

#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <algorithm>

namespace {

QString uslVisStr(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); }
int uslVisInt(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsInteger(); }
QString uslVisDt(TIBQuery* q, const char* f) {
  TField* fld = q->FieldByName(QLatin1String(f));
  return fld->IsNull() ? QString() : DateToStr(fld->AsDate());
}
QString uslVisNum(TIBQuery* q, const char* f) {
  return QString::number(q->FieldByName(QLatin1String(f))->AsFloat(), 'f', 2);
}

// The staff chain of a visit (alias Vm), with the given join.
QString uslVisChain(const char* join) {
  return QStringLiteral(" %1 JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) %1 JOIN DOCTSPEC Dsp ON "
                        "(Dsp.DOCTSPC_ID = Mpi.DOCTSPC_ID) %1 JOIN DOCT Dct ON (Dct.DOCT_ID = Dsp.DOCT_ID) %1 JOIN "
                        "MEDSPEC Msp ON (Msp.MDSPC_ID = Dsp.MDSPC_ID)")
      .arg(QLatin1String(join));
}
// A visit's services of the account kinds that count (a visit without
// services counts where the service is outer-joined).
const char* const cUslVisAcctOuter = " AND ((Vu.VISUSL_ID IS NULL) OR (Vu.OSSIDACCTP_ID IN (0, 1)))";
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
  int Src;
  int Spc;
  int UslGrp;
  int ViewTp;
};
const TUslVis5Ptn cUslVis5_1[] = {{1, 0, 3, -1}, {2, 17, 3, -1}, {2, -17, 3, -1}, {2, 0, 0, 1},
                                  {2, 0, 0, 2},  {2, 0, 0, 3},   {2, 0, 0, 4}};

}  // namespace

// ---- group 5 -----------------------------------------------------------------

void TDtMdDataCheckIB::Check5_1(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 5.1 *** (Экстренные извещения, не включенные в отчетную форму №34)")};
  QString cond;
  for (const TUslVis5Ptn& p : cUslVis5_1) {
    QStringList c = {QStringLiteral("(En.DTSRCINF_ID = %1)").arg(p.Src)};
    if (p.Spc > 0) c << QStringLiteral("(Ms.MDSPC_CD_V021 = %1)").arg(p.Spc);
    if (p.Spc < 0) c << QStringLiteral("(Ms.MDSPC_CD_V021 <> %1) AND (En.MDSPC_ID IS NOT NULL)").arg(-p.Spc);
    if (p.UslGrp > 0) c << QStringLiteral("(En.USLGRP_ID = %1)").arg(p.UslGrp);
    c << (p.ViewTp < 0 ? QStringLiteral("(En.MEDVWTP_ID IS NULL)") : QStringLiteral("(En.MEDVWTP_ID = %1)").arg(p.ViewTp));
    cond += QStringLiteral(" AND NOT (%1)").arg(c.join(QStringLiteral(" AND ")));
  }
  EachRow(QStringLiteral("SELECT En.PRS_ID, En.EXNTF_DT, En.EXNTF_NMB, En.DSUN_CD FROM EXTRANOTIF En LEFT OUTER JOIN "
                         "MEDSPEC Ms ON (Ms.MDSPC_ID = En.MDSPC_ID) WHERE (En.EXNTF_DT BETWEEN %1 AND %2)%3")
              .arg(DtBegSql(), DtEndSql(), cond),
          [&](TIBQuery* q) {
            const int prsCd = uslVisInt(q, "PRS_ID");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3, Дата: %4, №: %5, DS: %6")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), uslVisDt(q, "EXNTF_DT"), uslVisStr(q, "EXNTF_NMB"), uslVisStr(q, "DSUN_CD"));
          });
}

// ---- group 9 -----------------------------------------------------------------

void TDtMdDataCheckIB::Check9_1(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 9.1 *** (Некорректный ввод услуги / вида оплаты / количества услуги)")};
  EachRow(QStringLiteral("SELECT Vm.VIS_DT, Vm.PRS_CD, Dct.DOCT_CD, Msp.MDSPC_CD_V021 FROM VISITMED Vm LEFT OUTER JOIN "
                         "VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD)%1 WHERE (Vm.VIS_DT BETWEEN %2 AND %3) AND "
                         "(((Vu.PRSSL_ID IS NULL) AND ((Vu.USL_CD IS NULL) OR (Vu.TPP_CD IS NULL) OR (Vu.VISUSL_QTY IS "
                         "NULL))) OR ((Vu.PRSSL_ID IS NOT NULL) AND ((Vu.USL_CD IS NULL) OR (Vu.VISUSL_QTY IS "
                         "NULL))))%4%5 ORDER BY Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021")
              .arg(uslVisChain("LEFT OUTER"), DtBegSql(), DtEndSql(), QLatin1String(cUslVisAcctOuter),
                   DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = uslVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, Дата: %4, Врач: %5, Спец: %6")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), uslVisDt(q, "VIS_DT"), uslVisStr(q, "DOCT_CD"))
                         .arg(uslVisInt(q, "MDSPC_CD_V021"));
          });
}

void TDtMdDataCheckIB::Check9_2(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 9.2 *** (Посещения с отличающимися группами услуг для ЗС)")};
  EachRow(QStringLiteral("SELECT Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, U.USLGRP_CD AS "
                         "USLGRP_CD_VISUSL, Us.USLGRP_CD AS USLGRP_CD_PERSSL FROM VISITMED Vm LEFT OUTER JOIN VISITUSL "
                         "Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = Vu.USL_CD) LEFT OUTER "
                         "JOIN PERSSLUCH Ps ON (Ps.PRSSL_ID = Vu.PRSSL_ID) LEFT OUTER JOIN USL Us ON (Us.USL_CD = "
                         "Ps.USL_CD)%1 WHERE (Vm.VIS_DT BETWEEN %2 AND %3) AND ((U.USLGRP_CD <> Us.USLGRP_CD) OR "
                         "(U.USLGRP_CD IS NULL))%4 ORDER BY Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021")
              .arg(uslVisChain("LEFT OUTER"), DtBegSql(), DtEndSql(), QLatin1String(cUslVisAcctOuter)),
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

void TDtMdDataCheckIB::Check9_3(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 9.3 *** (Несоответствие услуги возрасту пациента)")};
  // The names and the sex valid on the visit date; a service with age rows
  // none of which holds the patient's age (and sex, when given).
  EachRow(QStringLiteral(
              "SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, H.PRS_SURNAME, H.PRS_NAME, "
              "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, U.USL_CD_JOIN, CALCVISAGEEXT(Prs.PRS_DT_BITH, Vm.VIS_DT) "
              "AS PRS_AGE_EXT FROM VISITMED Vm INNER JOIN PERSON Prs ON (Prs.PRS_CD = Vm.PRS_CD) INNER JOIN VISITUSL "
              "Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = Vu.USL_CD) LEFT OUTER JOIN "
              "GET_PERSHIST(Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE)) H ON (H.PRS_ID_OUT = Vm.PRS_CD)%1 WHERE (Vm.VIS_DT "
              "BETWEEN %2 AND %3) AND (Vu.CNTRCTANNX_ID IS NULL) AND EXISTS (SELECT 1 FROM USLAGE Ua WHERE Ua.USL_ID "
              "= Vu.USL_CD) AND NOT EXISTS (SELECT 1 FROM USLAGE Ua WHERE (Ua.USL_ID = Vu.USL_CD) AND "
              "(CALCVISAGEEXT(Prs.PRS_DT_BITH, Vm.VIS_DT) BETWEEN Ua.USLAG_AGE_EXT_BEG AND Ua.USLAG_AGE_EXT_END) AND "
              "((Ua.USLAG_SEX IS NULL) OR (Ua.USLAG_SEX = H.PRS_SEX)))%4 ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
              "H.PRS_PATRONYMIC, Vm.VIS_DT")
              .arg(uslVisChain("LEFT OUTER"), DtBegSql(), DtEndSql(), QLatin1String(cUslVisAcct)),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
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

void TDtMdDataCheckIB::Check9_4(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 9.4 *** (Недопустимое количество УЕТ для посещения)")};
  TIBQuery* child = DtMdQry->IBqryRead2();
  child->Close();
  child->SetSQL(QStringLiteral("SELECT DISTINCT Op.OPER_CD FROM VISITUSL Vc INNER JOIN OPERATION Op ON (Op.OPER_ID = "
                               "Vc.OPER_ID) WHERE (Vc.VISUSL_ID_PAR = :VisUslId)"));
  EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Vu.VISUSL_ID, U.USL_CD_EXT, Gu.VISUSL_UET_QTTY AS "
                         "UET_QTTY, Op.OPER_CD, U.USL_UET_MIN, U.USL_UET_MAX FROM VISITMED Vm LEFT OUTER JOIN VISITUSL "
                         "Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = Vu.OPER_ID) "
                         "LEFT OUTER JOIN GET_VISUSL_UET_QTTY(Vu.VISUSL_ID) Gu ON (Gu.VISUSL_ID_OUT = Vu.VISUSL_ID) "
                         "LEFT OUTER JOIN USL U ON (U.USL_CD = Vu.USL_CD) WHERE (Vm.VIS_DT BETWEEN %1 AND %2) AND "
                         "(Vu.USL_CD IS NOT NULL) AND (Gu.VISUSL_UET_QTTY >= 0.01) AND NOT (Gu.VISUSL_UET_QTTY BETWEEN "
                         "U.USL_UET_MIN AND U.USL_UET_MAX)%3")
              .arg(DtBegSql(), DtEndSql(), QLatin1String(cUslVisAcct)),
          [&](TIBQuery* q) {
            // The service's own main medical service, then those of its child services.
            QStringList opers = {uslVisStr(q, "OPER_CD")};
            child->Close();
            child->ParamByName(QStringLiteral("VisUslId")).SetAsInteger(uslVisInt(q, "VISUSL_ID"));
            child->Open();
            for (child->First(); !child->Eof(); child->Next()) {
              const QString cd = uslVisStr(child, "OPER_CD");
              if (!opers.contains(cd, Qt::CaseInsensitive)) opers << cd;
            }
            child->Close();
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

void TDtMdDataCheckIB::Check9_5(QStringList& lines, const QDate&, const QDate&) {
  const auto& c = cUslVis9_5;
  const int oms = GlbVarGet(DtMdObj)->TppCdOms;
  const QString outer =
      QStringLiteral("SELECT Vm.PRS_CD, Vm.VIS_DT, U.USL_CD_EXT FROM VISITMED Vm INNER JOIN VISITUSL Vu ON "
                     "(Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = Vu.USL_CD) WHERE (Vm.VIS_DT BETWEEN "
                     "%1 AND %2) AND (Vu.TPP_CD = %3) AND (U.USL_CD_EXT IN (:Cd1, :Cd2))%4")
          .arg(DtBegSql(), DtEndSql())
          .arg(oms)
          .arg(QLatin1String(cUslVisAcct));
  TIBQuery* inner = DtMdQry->IBqryRead2();
  // Section 1: visits with the similar services.
  {
    THits hits{lines, QStringLiteral("*** Предупреждение 9.5 *** (Услуги подобные 1.1.3.158 в отчетный период)")};
    inner->Close();
    inner->SetSQL(QStringLiteral("SELECT Vm.VIS_DT, U.USL_CD_EXT FROM VISITMED Vm INNER JOIN VISITUSL Vu ON "
                                 "(Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = Vu.USL_CD) WHERE "
                                 "(Vm.PRS_CD = :PrsCd) AND (Vm.VIS_DT BETWEEN %1 AND %2) AND (Vu.TPP_CD = %3) AND "
                                 "(U.USL_CD_EXT IN (:Cd1, :Cd2))%4")
                      .arg(DtBegSql(), DtEndSql())
                      .arg(oms)
                      .arg(QLatin1String(cUslVisAcct)));
    EachRow(
        outer,
        [&](TIBQuery* q) {
          const int prsCd = uslVisInt(q, "PRS_CD");
          inner->Close();
          inner->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prsCd);
          inner->ParamByName(QStringLiteral("Cd1")).SetAsString(QLatin1String(c.Sim1a));
          inner->ParamByName(QStringLiteral("Cd2")).SetAsString(QLatin1String(c.Sim1b));
          inner->Open();
          for (inner->First(); !inner->Eof(); inner->Next()) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 Услуга первичная: %4, Дата: %5; Услуга подобная %6, Дата: %7")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), uslVisStr(q, "USL_CD_EXT"), uslVisDt(q, "VIS_DT"),
                              uslVisStr(inner, "USL_CD_EXT"), uslVisDt(inner, "VIS_DT"));
          }
          inner->Close();
        },
        [&c](TIBQuery* q) {
          q->ParamByName(QStringLiteral("Cd1")).SetAsString(QLatin1String(c.Prim1));
          q->ParamByName(QStringLiteral("Cd2")).SetAsString(QLatin1String(c.Prim1));
        });
  }
  // Section 2: completed cases with the similar services.
  {
    THits hits{lines,
               QStringLiteral("*** Предупреждение 9.5 *** (Услуги подобные 1.1.3.031, 1.1.3.097 в отчетный период)")};
    inner->Close();
    inner->SetSQL(QStringLiteral("SELECT Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, U.USL_CD_EXT FROM PERSSLUCH Ps INNER JOIN "
                                 "USL U ON (U.USL_CD = Ps.USL_CD) WHERE (Ps.PRS_CD = :PrsCd) AND (Ps.PRSSL_DT_END BETWEEN "
                                 "%1 AND %2) AND (Ps.TPP_CD = %3) AND (U.USL_CD_EXT BETWEEN :CdFrom AND :CdTo) AND "
                                 "(Ps.OSSIDACCTP_ID IN (0, 1))")
                      .arg(DtBegSql(), DtEndSql())
                      .arg(oms));
    EachRow(
        outer,
        [&](TIBQuery* q) {
          const int prsCd = uslVisInt(q, "PRS_CD");
          inner->Close();
          inner->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prsCd);
          inner->ParamByName(QStringLiteral("CdFrom")).SetAsString(QLatin1String(c.Sim2From));
          inner->ParamByName(QStringLiteral("CdTo")).SetAsString(QLatin1String(c.Sim2To));
          inner->Open();
          for (inner->First(); !inner->Eof(); inner->Next()) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 Услуга первичная: %4, Дата: %5; Услуга подобная %6, Дата нач: "
                                    "%7, Дата кон: %8")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), uslVisStr(q, "USL_CD_EXT"), uslVisDt(q, "VIS_DT"),
                              uslVisStr(inner, "USL_CD_EXT"), uslVisDt(inner, "PRSSL_DT_BEG"),
                              uslVisDt(inner, "PRSSL_DT_END"));
          }
          inner->Close();
        },
        [&c](TIBQuery* q) {
          q->ParamByName(QStringLiteral("Cd1")).SetAsString(QLatin1String(c.Prim2a));
          q->ParamByName(QStringLiteral("Cd2")).SetAsString(QLatin1String(c.Prim2b));
        });
  }
}
