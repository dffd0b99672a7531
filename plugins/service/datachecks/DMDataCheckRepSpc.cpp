// The checks of groups 11 (disease characters for the reports) and 13 (the
// special-case flag of visits and completed cases).
#include "DMDataCheckIB.h"

#include "AppProcObj.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPersSluch.h"
#include "UnPerson.h"
#include "UnPrsScSt.h"
#include "VarUtils.h"

#include <QHash>
#include <unordered_map>

namespace {

QString repSpcStr(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); }
int repSpcInt(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsInteger(); }
QString repSpcDt(TIBQuery* q, const char* f) {
  TField* fld = q->FieldByName(QLatin1String(f));
  return fld->IsNull() ? QString() : DateToStr(fld->AsDate());
}
QString repSpcNames(TIBQuery* q) {
  return QStringLiteral("%1 %2 %3").arg(repSpcStr(q, "PRS_SURNAME"), repSpcStr(q, "PRS_NAME"),
                                        repSpcStr(q, "PRS_PATRONYMIC"));
}
// The name record of a visit on its date, and of a case on its start.
const char* const cRepSpcVisHist =
    " LEFT OUTER JOIN GET_PERSHIST(Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE)) H ON (H.PRS_ID_OUT = Vm.PRS_CD)";
const char* const cRepSpcSlHist =
    " LEFT OUTER JOIN GET_PERSHIST(Ps.PRS_CD, Ps.PRSSL_DT_BEG) H ON (H.PRS_ID_OUT = Ps.PRS_CD)";
// The staff chain of a visit, with or without the doctor row.
QString repSpcChain(bool doct) {
  QString s = QStringLiteral(" LEFT OUTER JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) LEFT OUTER JOIN "
                             "DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = Mpi.DOCTSPC_ID)");
  if (doct) s += QStringLiteral(" LEFT OUTER JOIN DOCT Dct ON (Dct.DOCT_ID = DoctSpc.DOCT_ID)");
  return s + QStringLiteral(" LEFT OUTER JOIN MEDSPEC Msp ON (Msp.MDSPC_ID = DoctSpc.MDSPC_ID)");
}

// Check 11.2: the diagnosis ranges of acute respiratory infections and flu.
const struct {
  const char* Beg1;
  const char* End1;
  const char* Beg2;
  const char* End2;
} cRepSpc11_2 = {"J00", "J069999", "J10", "J119999"};
const char* const cRepSpcNoFirstSet = "*О* Не указан набор первичных характеров заболевания (см. Сервис->Константы)";

// Check 13.2: set A, then set B of the special-case services.
const char* const cRepSpc13_2[] = {"1.1.3.159", "1.1.3.229", "1.1.3.230", "1.1.3.151", "1.1.3.231",
                                   "1.1.3.142", "1.1.3.143", "1.1.3.144", "1.1.3.145", "1.1.3.146",
                                   "1.1.3.147", "1.1.3.153", "1.1.3.154", "1.1.3.185"};

// The first-time disease characters as a checked SQL list; empty when the
// setting holds no value (the check then reports it). A malformed value
// raises the parser's message.
QString repSpcFirstSet(TDtMdObj* obj) {
  const QString text = VarToStr(GlbVarGet(obj)->DschCdFirstSet).trimmed();
  return text.isEmpty() ? QString() : CsvToIdList(text);
}

}  // namespace

// ---- group 11 ----------------------------------------------------------------

void TDtMdDataCheckIB::Check11_1(const QString&, QStringList& lines, const QDate&, const QDate&) {
  const QString header = QStringLiteral("*** Ошибка 11.1 *** (Список пациентов с некорректным вводом характера заболевания)");
  const QString first = repSpcFirstSet(DtMdObj);
  if (first.isEmpty()) {
    lines << QString() << header << QString::fromUtf8(cRepSpcNoFirstSet);
    return;
  }
  THits hits{lines, header};
  EachRow(QStringLiteral("SELECT Vm.PRS_CD, Vd.DSUN_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, COUNT(*) AS CNT FROM "
                         "VISITMED Vm%1 LEFT OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN "
                         "VISITDS Vd ON (Vd.VISUSL_ID = Vu.VISUSL_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = "
                         "Vu.USL_CD)%2 WHERE %3 AND (U.USLGRP_CD = %4) AND (Vd.DSCH_CD IN "
                         "(%5))%6 GROUP BY Vm.PRS_CD, Vd.DSUN_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC HAVING "
                         "COUNT(*) > 1")
              .arg(QLatin1String(cRepSpcVisHist), repSpcChain(false), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(GlbVarGet(DtMdObj)->UslgrpCdAmbul)
              .arg(first, DoctCond(QStringLiteral("DoctSpc"), true)),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 DS: %4 Кол: %5")
                         .arg(nmb)
                         .arg(repSpcInt(q, "PRS_CD"))
                         .arg(repSpcNames(q), repSpcStr(q, "DSUN_CD"))
                         .arg(repSpcInt(q, "CNT"));
          });
}

void TDtMdDataCheckIB::Check11_2(const QString&, QStringList& lines, const QDate&, const QDate&) {
  const QString header = QStringLiteral(
      "*** Ошибка 11.2 *** (Ошибочный характер заболевания для ОРЗ и гриппа (J00-J06, J10-J11))");
  const QString first = repSpcFirstSet(DtMdObj);
  if (first.isEmpty()) {
    lines << QString() << header << QString::fromUtf8(cRepSpcNoFirstSet);
    return;
  }
  const auto& c = cRepSpc11_2;
  THits hits{lines, header};
  EachRow(
      QStringLiteral("SELECT Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, Vd.DSUN_CD, Vd.DSCH_CD, H.PRS_SURNAME, "
                     "H.PRS_NAME, H.PRS_PATRONYMIC FROM VISITMED Vm%1 LEFT OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = "
                     "Vm.VISMD_CD) LEFT OUTER JOIN VISITDS Vd ON (Vd.VISUSL_ID = Vu.VISUSL_ID)%2 WHERE ((Vd.DSUN_CD "
                     "BETWEEN :Beg1 AND :End1) OR (Vd.DSUN_CD BETWEEN :Beg2 AND :End2)) AND (Vd.DSCH_CD IS NOT NULL) AND "
                     "NOT (Vd.DSCH_CD IN (%3)) AND %4%5")
          .arg(QLatin1String(cRepSpcVisHist), repSpcChain(true), first, DtPeriodCond(QStringLiteral("Vm.VIS_DT")),
               DoctCond(QStringLiteral("DoctSpc"), true)),
      [&](TIBQuery* q) {
        const int nmb = hits.Next();
        lines << QStringLiteral("%1 Код: %2 ФИО: %3, Дата: %4, Врач: %5, Спец: %6, DS: %7 ХарЗаб: %8")
                     .arg(nmb)
                     .arg(repSpcInt(q, "PRS_CD"))
                     .arg(repSpcNames(q), repSpcDt(q, "VIS_DT"), repSpcStr(q, "DOCT_CD"))
                     .arg(repSpcInt(q, "MDSPC_CD_V021"))
                     .arg(repSpcStr(q, "DSUN_CD"))
                     .arg(repSpcInt(q, "DSCH_CD"));
      },
      [&c](TIBQuery* q) {
        const std::pair<const char*, const char*> ps[] = {
            {"Beg1", c.Beg1}, {"End1", c.End1}, {"Beg2", c.Beg2}, {"End2", c.End2}};
        for (const auto& [n, v] : ps) q->ParamByName(QLatin1String(n)).SetAsString(QLatin1String(v));
      });
}

// ---- group 13 ----------------------------------------------------------------

void TDtMdDataCheckIB::Check13_1(QStringList& lines, const QDate&, const QDate&) {
  {
    THits hits{lines, QStringLiteral("*** Ошибка 13.1 *** (Отсутствует признак 'Особый случай' для разовых посещений)")};
    EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Dct.DOCT_CD, Msp.MDSPC_CD_V021, H.PRS_SURNAME, "
                           "H.PRS_NAME, H.PRS_PATRONYMIC, U.USL_CD_JOIN FROM VISITMED Vm INNER JOIN VISITUSL Vu ON "
                           "(Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = Vu.USL_CD)%2%1 WHERE %3 AND "
                           "(Vu.PRSSL_ID + 0 IS NULL) AND NOT EXISTS (SELECT 1 FROM VISUSLSPCOCCUR "
                           "Vs WHERE Vs.VISUSL_ID = Vu.VISUSL_ID) ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
                           "Vm.VIS_DT")
                .arg(QLatin1String(cRepSpcVisHist), repSpcChain(true), DtPeriodCond(QStringLiteral("Vm.VIS_DT"))),
            [&](TIBQuery* q) {
              const int nmb = hits.Next();
              lines << QStringLiteral("%1 Код: %2 ФИО: %3; Дата: %4, Мед перс: %5, Спец: %6; Услуга: %7")
                           .arg(nmb)
                           .arg(repSpcInt(q, "PRS_CD"))
                           .arg(repSpcNames(q), repSpcDt(q, "VIS_DT"), repSpcStr(q, "DOCT_CD"))
                           .arg(repSpcInt(q, "MDSPC_CD_V021"))
                           .arg(repSpcStr(q, "USL_CD_JOIN"));
            });
  }
  THits hits{lines, QStringLiteral("*** Ошибка 13.1 *** (Отсутствует признак 'Особый случай' для ЗС)")};
  EachRow(QStringLiteral("SELECT DISTINCT Ps.PRS_CD, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC, U.USL_CD_JOIN FROM PERSSLUCH Ps INNER JOIN USL U ON (U.USL_CD = "
                         "Ps.USL_CD)%1 WHERE (Ps.PRSSL_DT_END BETWEEN %2 AND %3) AND NOT EXISTS (SELECT 1 FROM "
                         "PERSSLUCHSPCOCCUR Pso WHERE Pso.PRSSL_ID = Ps.PRSSL_ID) ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC, Ps.PRSSL_DT_BEG")
              .arg(QLatin1String(cRepSpcSlHist), DtBegSql(), DtEndSql()),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3; Дата нач: %4; Дата кон: %5; Услуга: %6")
                         .arg(nmb)
                         .arg(repSpcInt(q, "PRS_CD"))
                         .arg(repSpcNames(q), repSpcDt(q, "PRSSL_DT_BEG"), repSpcDt(q, "PRSSL_DT_END"),
                              repSpcStr(q, "USL_CD_JOIN"));
          });
}

void TDtMdDataCheckIB::Check13_2(QStringList& lines, const QDate&, const QDate&) {
  const QVariant working = GlbVarGet(DtMdObj)->ScstIdWorking;
  if (VarToStr(working).trimmed().isEmpty())
    throw Exception(QStringLiteral(
        "Не указан социальный статус работающего пациента (см. \"Сервис - Константы\" (вкладка \"Отчет\"))"));
  const int workingId = working.toInt();
  THits hits{lines, QStringLiteral("*** О 13.2 *** (Недопустимое значение признака 'Особый случай' для услуг "
                                   "диспансеризации и диспансерного наблюдения)")};
  QStringList codeList;
  for (const char* code : cRepSpc13_2) codeList << SqlQuotedOrNull(QString::fromLatin1(code));
  // The cases of the services, their special-case codes, and the
  // social-status periods of their patients, each read once per run.
  const QString cases = QStringLiteral(
      "FROM PERSSLUCH Ps INNER JOIN USL U ON (U.USL_CD = Ps.USL_CD) WHERE (Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND "
      "(U.USL_CD_EXT IN (%3))").arg(DtBegSql(), DtEndSql(), codeList.join(QLatin1String(", ")));
  std::unordered_map<int, TStringList> codesOf;
  EachRow(QStringLiteral("SELECT DISTINCT Pso.PRSSL_ID, So.SPCOCCUR_CD FROM PERSSLUCHSPCOCCUR Pso INNER JOIN SPCOCCURENCE "
                         "So ON (So.SPCOCCUR_ID = Pso.SPCOCCUR_ID) WHERE Pso.PRSSL_ID IN (SELECT Ps.PRSSL_ID %1)")
              .arg(cases),
          [&](TIBQuery* q) { codesOf[repSpcInt(q, "PRSSL_ID")].Add(repSpcStr(q, "SPCOCCUR_CD").trimmed()); });
  struct TPeriod {
    QVariant Id, From, To;
  };
  QHash<int, std::vector<TPeriod>> periodsOf;
  EachRow(QStringLiteral("SELECT P.PRS_CD, Prs.PRS_CD AS PRS_FOUND, St.SCST_ID, St.PRSSCST_DT_BEG, St.PRSSCST_DT_END FROM "
                         "(SELECT DISTINCT Ps.PRS_CD %1) P LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = P.PRS_CD) LEFT OUTER "
                         "JOIN PERSSOCST St ON (St.PRS_CD = P.PRS_CD)").arg(cases),
          [&](TIBQuery* q) {
            std::vector<TPeriod>& list = periodsOf[repSpcInt(q, "PRS_CD")];  // a found patient is listed even without periods
            if (q->FieldByName(QStringLiteral("PRS_FOUND"))->IsNull()) periodsOf.remove(repSpcInt(q, "PRS_CD"));
            else if (!q->FieldByName(QStringLiteral("PRSSCST_DT_BEG"))->IsNull() ||
                     !q->FieldByName(QStringLiteral("SCST_ID"))->IsNull())
              list.push_back({q->FieldByName(QStringLiteral("SCST_ID"))->Value(),
                              q->FieldByName(QStringLiteral("PRSSCST_DT_BEG"))->Value(),
                              q->FieldByName(QStringLiteral("PRSSCST_DT_END"))->Value()});
          });
  for (const char* code : cRepSpc13_2) {
    // The cases with the patient's name record on the case's start.
    struct TCase {
      int PrsCd, Id;
      QDate Beg, End;
      QString Names;
    };
    std::vector<TCase> list;
    EachRow(QStringLiteral("SELECT Ps.PRS_CD, Ps.PRSSL_ID, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, H.PRS_SURNAME, H.PRS_NAME, "
                           "H.PRS_PATRONYMIC FROM PERSSLUCH Ps INNER JOIN USL U ON (U.USL_CD = Ps.USL_CD)%4 WHERE "
                           "(Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (U.USL_CD_EXT = %3)")
                .arg(DtBegSql(), DtEndSql(), SqlQuotedOrNull(QString::fromLatin1(code)), QLatin1String(cRepSpcSlHist)),
            [&](TIBQuery* q) {
              list.push_back({repSpcInt(q, "PRS_CD"), repSpcInt(q, "PRSSL_ID"),
                              q->FieldByName(QStringLiteral("PRSSL_DT_BEG"))->AsDate(),
                              q->FieldByName(QStringLiteral("PRSSL_DT_END"))->AsDate(), repSpcNames(q)});
            });
    for (const TCase& sl : list) {
      const auto found = periodsOf.constFind(sl.PrsCd);
      if (found == periodsOf.cend()) throw Exception(QStringLiteral("Пациент с кодом: %1 не найден!").arg(sl.PrsCd));
      // Working: a period of the working status from on or before the
      // case's end that is open or ends on or after it.
      bool isWorking = false;
      for (const TPeriod& st : *found)
        isWorking = isWorking || (!VarIsNull(st.Id) && st.Id.toInt() == workingId && !VarIsNull(st.From) &&
                                  st.From.toDate() <= sl.End && (VarIsNull(st.To) || st.To.toDate() >= sl.End));
      const QString cd = QString::fromLatin1(code);
      const TStringList& codes = codesOf[sl.Id];
      const bool allowed = isWorking ? UslSpcOccurAllowed1620(cd, codes) : UslSpcOccurAllowed2122(cd, codes);
      if (allowed) continue;
      const int nmb = hits.Next();
      lines << QStringLiteral("%1 Код: %2 ФИО: %3; ЗС: %4; Дата нач: %5; Дата кон: %6")
                   .arg(nmb)
                   .arg(sl.PrsCd)
                   .arg(sl.Names)
                   .arg(sl.Id)
                   .arg(DateToStr(sl.Beg), DateToStr(sl.End));
    }
  }
}
void TDtMdDataCheckIB::Check13_4(QStringList& lines, const QDate&, const QDate&) {
  const int oms = GlbVarGet(DtMdObj)->TppCdOms;
  // What the special-case test reads per record, read once per run: the
  // allowed codes of each service and the codes of the period's records.
  // When that fails, each record goes through the test itself, which shows
  // its own error.
  QHash<QString, QStringList> allowedOf;
  std::unordered_map<int, TStringList> caseCodes, visCodes;
  bool fetched = false;
  try {
    EachRow(QStringLiteral("SELECT U.USL_CD_EXT, So.SPCOCCUR_CD FROM USLSPCOCCUR Us INNER JOIN SPCOCCURENCE So ON "
                           "(So.SPCOCCUR_ID = Us.SPCOCCUR_ID) INNER JOIN USL U ON (U.USL_CD = Us.USL_ID) WHERE "
                           "(U.USL_CD_EXT IS NOT NULL) AND (U.USL_CD_EXT <> '')"),
            [&](TIBQuery* q) { allowedOf[repSpcStr(q, "USL_CD_EXT")] << repSpcStr(q, "SPCOCCUR_CD").trimmed(); });
    EachRow(QStringLiteral("SELECT Pso.PRSSL_ID, So.SPCOCCUR_CD FROM PERSSLUCH Ps INNER JOIN PERSSLUCHSPCOCCUR Pso ON "
                           "(Pso.PRSSL_ID = Ps.PRSSL_ID) INNER JOIN SPCOCCURENCE So ON (So.SPCOCCUR_ID = Pso.SPCOCCUR_ID) "
                           "WHERE (Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (Ps.TPP_CD = %3)")
                .arg(DtBegSql(), DtEndSql())
                .arg(oms),
            [&](TIBQuery* q) { caseCodes[repSpcInt(q, "PRSSL_ID")].Add(repSpcStr(q, "SPCOCCUR_CD").trimmed()); });
    EachRow(QStringLiteral("SELECT Vso.VISUSL_ID, So.SPCOCCUR_CD FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = "
                           "Vm.VISMD_CD) INNER JOIN VISUSLSPCOCCUR Vso ON (Vso.VISUSL_ID = Vu.VISUSL_ID) INNER JOIN "
                           "SPCOCCURENCE So ON (So.SPCOCCUR_ID = Vso.SPCOCCUR_ID) WHERE %1 AND "
                           "(Vu.PRSSL_ID + 0 IS NULL) AND (Vu.TPP_CD + 0 = %2)")
                .arg(DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
                .arg(oms),
            [&](TIBQuery* q) { visCodes[repSpcInt(q, "VISUSL_ID")].Add(repSpcStr(q, "SPCOCCUR_CD").trimmed()); });
    fetched = true;
  } catch (const std::exception&) {
    // Each record's own test reports the failure below.
  }
  QString msg;
  const TStringList none;
  auto fits = [&](const std::unordered_map<int, TStringList>& codes, int id, TIBQuery* q) {
    msg.clear();
    const auto it = codes.find(id);
    return TAppProcObj::UslSpcOccurCdsFit(repSpcStr(q, "USL_CD_EXT"), allowedOf.value(repSpcStr(q, "USL_CD_EXT")),
                                          it == codes.end() ? none : it->second, msg);
  };
  {
    THits hits{lines, QStringLiteral("*** О 13.4 *** (Недопустимое значение признака 'Особый случай' для ЗС)")};
    EachRow(QStringLiteral("SELECT DISTINCT Ps.PRS_CD, Ps.PRSSL_ID, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, Ps.USL_CD, "
                           "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, (SELECT U.USL_CD_EXT FROM USL U WHERE U.USL_CD = "
                           "Ps.USL_CD) AS USL_CD_EXT FROM PERSSLUCH Ps%1 WHERE (Ps.PRSSL_DT_END BETWEEN %2 AND %3) AND "
                           "(Ps.TPP_CD = %4) ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Ps.PRSSL_DT_BEG")
                .arg(QLatin1String(cRepSpcSlHist), DtBegSql(), DtEndSql())
                .arg(oms),
            [&](TIBQuery* q) {
              if (fetched ? fits(caseCodes, repSpcInt(q, "PRSSL_ID"), q)
                          : AppProc->CheckPrsSlSpcOccur(repSpcInt(q, "PRSSL_ID")))
                return;
              const int nmb = hits.Next();
              lines << QStringLiteral("%1 Код: %2 ФИО: %3; Дата нач: %4; Дата кон: %5; %6")
                           .arg(nmb)
                           .arg(repSpcInt(q, "PRS_CD"))
                           .arg(repSpcNames(q), repSpcDt(q, "PRSSL_DT_BEG"), repSpcDt(q, "PRSSL_DT_END"),
                                fetched ? msg : AppProc->LastErrMsg());
            });
  }
  THits hits{lines, QStringLiteral("*** О 13.4 *** (Недопустимое значение признака 'Особый случай' для посещения)")};
  EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Vu.VISUSL_ID, Ms.MDPRSSET_DESCR, H.PRS_SURNAME, "
                         "H.PRS_NAME, H.PRS_PATRONYMIC, Vu.USL_CD, (SELECT U.USL_CD_EXT FROM USL U WHERE U.USL_CD = "
                         "Vu.USL_CD) AS USL_CD_EXT FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) "
                         "LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID)%1 WHERE %2 AND "
                         "(Vu.PRSSL_ID + 0 IS NULL) AND (Vu.TPP_CD + 0 = %3) ORDER BY H.PRS_SURNAME, "
                         "H.PRS_NAME, H.PRS_PATRONYMIC, Vm.VIS_DT")
              .arg(QLatin1String(cRepSpcVisHist), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(oms),
          [&](TIBQuery* q) {
            if (fetched ? fits(visCodes, repSpcInt(q, "VISUSL_ID"), q)
                        : AppProc->CheckVisUslSpcOccur(repSpcInt(q, "VISUSL_ID")))
              return;
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3; Дата: %4, Мед перс: %5 %6")
                         .arg(nmb)
                         .arg(repSpcInt(q, "PRS_CD"))
                         .arg(repSpcNames(q), repSpcDt(q, "VIS_DT"), repSpcStr(q, "MDPRSSET_DESCR"),
                              fetched ? msg : AppProc->LastErrMsg());
          });
}
