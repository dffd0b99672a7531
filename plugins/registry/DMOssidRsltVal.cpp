// TDtMdOssidRslt: the report values of the register of accounts and of the
// registry reports, answered from the module's state, the account head, the
// institution and the current row of the output dataset.
#include "DMOssidRslt.h"

#include "AppHandlers.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "OssidConst.h"
#include "OssidRsltSql.h"
#include "RepFormat.h"
#include "UnGlbVar.h"
#include "UnLPU.h"

#include <cmath>

namespace {
// A number outside 1 to 12 gives an empty string instead of reading past the table, so a period id
// of 0 prints no month name.
QString MonthName(int month) {
  static const char* const names[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                      "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
  return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

// The sum in words: roubles in words, the rouble word, the kopecks as two
// digits and the kopeck word.
QString SumInWords(double sum) {
  // Rounding to whole kopecks comes before the split, so the carry reaches the roubles: 12.999
  // becomes 1300, that is 13 and 0. Splitting first could leave 100 kopecks.
  const qint64 cents = qint64(std::llround(sum * 100));
  const qint64 rub = cents / 100;
  const int kop = int(cents % 100);
  const QString rubWords = NumToWords(QLatin1Char('M'), double(rub)).trimmed();
  // These words are not printed; they serve to pick the form of the kopeck word. The sum shows the
  // number itself, padded to two digits, so 5 appears as "05".
  const QString kopWords = NumToWords(QLatin1Char('F'), double(kop)).trimmed();
  return QStringLiteral("%1 %2 %3 %4")
      .arg(rubWords, RubleWord(rubWords), QStringLiteral("%1").arg(kop, 2, 10, QLatin1Char('0')), KopeckWord(kopWords));
}

// Names answered with an empty string. That is still a valid value, so it replaces whatever the
// report held, unlike a name that is not known here.
const QSet<QString>& EmptyTexts() {
  static const QSet<QString> s = {"JobINN", "JobKPP", "NmbContr", "DtContr", "VisDt", "JobName"};
  return s;
}
// Names answered with the text "0", not with a number.
const QSet<QString>& Zeros() {
  static const QSet<QString> s = {"DSChCdMain", "VisMdRsltID", "SizeCdExt", "OssidAccPrsChldCnt", "RepV86"};
  return s;
}
// Looked up by frxReportGetValue after ReportValue has returned an unset value; a name that
// ReportValue answers itself never gets this far.
const QSet<QString>& Nulls() {
  static const QSet<QString> s = {"OssidAccPrsCnt_1",     "OssidAccPrsCnt_2",       "OssidAccPrsChldCnt_1",
                                  "OssidAccPrsChldCnt_2", "OssidAccUslSmTransp",    "OssidAccUslSmTranspPrs",
                                  "OssidAccUslSmTranspSopr"};
  return s;
}
// Names passed on to LpuValue. Its last return is not tied to a name, so a name added here without
// its own branch there would print the ОГРН line.
const QSet<QString>& LpuNames() {
  static const QSet<QString> s = {"TitleDoctMain", "LPUDoctMain", "LPUName", "LPUNameINNKPP", "LPUNameOKPO",
                                  "LPUNameOGRN",   "TitleBookKeeperMain", "LPUBookKeeperMain", "LPU_OKOPF_OKFS",
                                  "LPUOKPO",       "LPUOGRN"};
  return s;
}
// Names passed on to RowPrsValue. A name added here needs its own branch there, otherwise it falls
// through to the service code chosen by UslCdKind.
const QSet<QString>& RowPrsNames() {
  static const QSet<QString> s = {"JobOKVED", "PersInsPolicy", "PrfsName", "DctSurname", "DoctDescr",
                                  "MdPrsSetDescr", "PrsJobName", "UslCdInsCmp", "UslCdOssid", "UslPrPrice"};
  return s;
}
}  // namespace

// Leaves value as the caller set it when the name is unknown or when reading fails. A failure is
// shown as a message and does not leave this handler, so the error does not pass into the report
// engine.
void TDtMdOssidRslt::frxReportGetValue(const QString& varName, QVariant& value) {
  try {
    const QVariant v = ReportValue(varName);
    if (v.isValid()) value = v;
    else if (Nulls().contains(varName)) value = VarNull();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось получить значение отчета"), e);
  }
}

// Unassigned for a name not answered here (the Null values are answered by
// the caller).
QVariant TDtMdOssidRslt::ReportValue(const QString& n) {
  // Reads a column of the current row. A closed dataset or an absent column gives an unset value,
  // which lets the defaults of the conversions below apply, so the same names can be asked for by
  // reports with different columns.
  const auto row = [this](const char* name) {
    TField* f = clDSReestr.Active() ? clDSReestr.FindField(QLatin1String(name)) : nullptr;
    return f ? f->Value() : QVariant();
  };
  const auto date = [](const QDate& d) { return d.isValid() ? DateToStr(d) : QString(); };
  if (n == QLatin1String("OssidReturn")) return OssidAccTp().GetName(RepState.AccTpId);
  if (n == QLatin1String("RepTitle")) return RepState.RepTitle;
  if (n == QLatin1String("RepPrmDescr")) return RepState.RepPrmDescr;
  if (n == QLatin1String("PeriodDtBeg")) {
    // The id holds year and month as year * 100 + month: 202403 splits into 2024 and 3, giving 1
    // March 2024. Without the column the id is 0, the date is invalid and the text is empty.
    const int hd = int(VarToIntDef(row("OSSIDHD_ID"), 0));
    return date(QDate(hd / 100, hd % 100, 1));
  }
  if (n == QLatin1String("RepTitleReg")) return QStringLiteral(" ");
  if (n == QLatin1String("DtBegDtEnd"))
    return QStringLiteral("с %1 по %2").arg(date(RepState.DtBeg), date(RepState.DtEnd));
  if (n == QLatin1String("RepPeriodReg"))
    return QStringLiteral("за период с %1 по %2").arg(date(RepState.DtBeg), date(RepState.DtEnd));
  if (n == QLatin1String("OssidAccNmb")) return FAccHead.AccNmb;
  if (n == QLatin1String("OssidAccDt")) return date(FAccHead.AccDt);
  if (n == QLatin1String("OssidAccSm")) return FAccHead.AccSm;
  if (n == QLatin1String("InscNameOKPO"))
    return QStringLiteral("%1 %2").arg(VarToStr(row("INSC_NAME")), VarToStr(row("INSC_OKPO")));
  // The scaled height is rounded to a whole number and returned as text: 5 gives 18.89765 and so
  // "19".
  if (n == QLatin1String("NullRowHeight")) return QString::number(qRound64(RepState.NullRowHeight * 3.77953));
  if (EmptyTexts().contains(n)) return QString();
  if (Zeros().contains(n)) return QStringLiteral("0");
  // Uses the period id kept in the module's state, not the row's, so it needs no open dataset:
  // 202403 prints "март 2024 г.".
  if (n == QLatin1String("RepPeriod"))
    return QStringLiteral("%1 %2 г.").arg(MonthName(RepState.OssidHdId % 100)).arg(RepState.OssidHdId / 100);
  if (n == QLatin1String("OssidAccPrsCnt")) return RepState.PrsCnt;
  if (n == QLatin1String("SmProp")) return SumInWords(FAccHead.AccSm);
  if (n == QLatin1String("OssidAccPrsCntPrvlg_926")) return RepState.Prvlg926;
  if (n == QLatin1String("OssidAccPrsCntPrvlg_924")) return RepState.Prvlg924;
  if (n == QLatin1String("OssidAccPrsCntPrvlg_810")) return RepState.Prvlg810;
  // The remainder after the three counted groups, so the four figures add up to PrsCnt: with 120
  // patients and groups of 5, 3 and 2 it is 110.
  if (n == QLatin1String("OssidAccPrsCntPrvlg_000"))
    return RepState.PrsCnt - RepState.Prvlg926 - RepState.Prvlg924 - RepState.Prvlg810;
  if (n == QLatin1String("CustName")) return RepState.CustName;
  if (n == QLatin1String("CntrctDescr")) return RepState.CntrctDescr;
  // A missing birth date answers Null, so the report does not show a made-up year.
  if (n == QLatin1String("YearBith")) {
    const auto d = VarToDate(row("PRS_DT_BITH"));
    return d ? QVariant(d->year()) : QVariant(VarNull());
  }
  if (n == QLatin1String("DtBegDMS") || n == QLatin1String("DtEndDMS")) {
    // For group 3 both names return the same ready text from the row; the begin and end dates are
    // not looked at.
    if (VarToIntDef(row("USLGRP_CD"), 0) == 3) return VarToStr(row("VIS_DT_SET_FULL"));
    const auto d = VarToDate(row(n == QLatin1String("DtBegDMS") ? "DT_BEG" : "DT_END"));
    return d ? DateToStr(*d) : QString();
  }
  if (n == QLatin1String("IsShowColBand")) return RepState.IsShowColBand;
  if (LpuNames().contains(n)) return LpuValue(n);
  if (RowPrsNames().contains(n)) return RowPrsValue(n);
  return QVariant();
}

// The first five names come straight from the global variables. The others load the institution's
// record again on every call, and this cost recurs for each value requested.
QVariant TDtMdOssidRslt::LpuValue(const QString& n) {
  const TGlbVar* glb = GlbVarGet(FDtMdObj);
  if (n == QLatin1String("TitleBookKeeperMain")) return VarToStr(glb->TitleBookkeeperMain);
  if (n == QLatin1String("LPUBookKeeperMain")) return VarToStr(glb->LpuBookkeeperMain);
  // One code is printed, not both: the ОКОПФ value, or the ОКФС value when the first is unset or
  // an empty text. The two tests joined by || together form the condition of the choice.
  if (n == QLatin1String("LPU_OKOPF_OKFS"))
    return VarToStr(VarIsClear(glb->LpuOkopf) || VarToStr(glb->LpuOkopf).isEmpty() ? glb->LpuOkfs : glb->LpuOkopf);
  if (n == QLatin1String("LPUOKPO")) return VarToStr(glb->LpuOkpo);
  if (n == QLatin1String("LPUOGRN")) return VarToStr(glb->LpuOgrn);
  TLPU lpu(FDtMdObj);
  lpu.SetId(glb->LpuId);
  // Turns a failed load into an exception, which frxReportGetValue reports while leaving the value
  // unchanged.
  if (!lpu.Load()) throw Exception(lpu.LastError());
  if (n == QLatin1String("TitleDoctMain")) return lpu.LpuTitleHead();
  if (n == QLatin1String("LPUDoctMain"))
    return QStringLiteral("%1 %2 %3").arg(lpu.LpuHeadSurname(), lpu.LpuHeadName(), lpu.LpuHeadPatronymic());
  if (n == QLatin1String("LPUName")) return lpu.LpuName();
  if (n == QLatin1String("LPUNameINNKPP"))
    return QStringLiteral("%1, ИНН: %2, КПП: %3").arg(lpu.LpuName(), lpu.LpuInn(), lpu.LpuKpp());
  // With the id -1 the name part stays empty, and the text begins with the comma. The record has
  // been loaded by this point even for that id.
  if (n == QLatin1String("LPUNameOKPO"))
    return QStringLiteral("%1, ОКПО: %2").arg(glb->LpuId == -1 ? QString() : lpu.LpuNameSh(), VarToStr(glb->LpuOkpo));
  return QStringLiteral("%1, ОГРН: %2").arg(lpu.LpuName(), VarToStr(glb->LpuOgrn));
}

// The values read for the current row of the output dataset.
QVariant TDtMdOssidRslt::RowPrsValue(const QString& n) {
  const auto row = [this](const char* name) {
    TField* f = clDSReestr.Active() ? clDSReestr.FindField(QLatin1String(name)) : nullptr;
    return f ? f->Value() : QVariant();
  };
  // Runs a query with one named parameter, plus :DT when a date is given, and returns the first
  // row's fields. The list is either empty or holds an entry for every selected column, Null ones
  // included, so one isEmpty test covers all indexes.
  const auto first = [this](const QString& sql, const char* param, const QVariant& v, const QVariant& dt = QVariant()) {
    TReadSql q(FDtMdObj, sql);
    q.ParamByName(QLatin1String(param)).SetAsVariant(v);
    if (dt.isValid()) q.ParamByName(QStringLiteral("DT")).SetAsVariant(dt);
    q.ExecQuery();
    QVariantList out;
    if (!q.Eof())
      for (int i = 0; i < q.FieldCount(); ++i) out << (q.Fields(i).IsNull() ? VarNull() : q.Fields(i).AsVariant());
    return out;
  };
  // Starts from the row's sum and replaces it with the unit price in two cases: calculation kind
  // 1, or kind 3 with a quantity within the limit.
  if (n == QLatin1String("UslPrPrice")) {
    const int clcr = int(VarToIntDef(row("CLCR_CD"), 0));
    double v = VarToFloatDef(row("USL_SM"), 0);
    if (clcr == 1) v = VarToFloatDef(row("USLPR_PRICE"), 0);
    if (clcr == 3) {
      // Sorting by date downwards with FIRST 1 takes the latest price entry that is not later than
      // the row's end date.
      TReadSql q(FDtMdObj, QStringLiteral("SELECT FIRST 1 USLPR_USL_CNT_LESS_EQ FROM USLPRICE WHERE (USL_CD = :USL) AND "
                                          "(TPP_CD = :TPP) AND (CLCR_CD = 3) AND (USLPR_DT <= :DT) ORDER BY USLPR_DT DESC"));
      q.ParamByName(QStringLiteral("USL")).SetAsVariant(row("USL_ID_OSSID"));
      q.ParamByName(QStringLiteral("TPP")).SetAsVariant(FAccHead.TppCd);
      q.ParamByName(QStringLiteral("DT")).SetAsVariant(row("DT_END"));
      q.ExecQuery();
      const QVariant limit = q.Eof() ? QVariant() : q.Fields(0).AsVariant();
      // The limit itself still counts as within: with a limit of 10, quantities 8 and 10 give
      // USLPR_PRICE, while 12 keeps USL_SM. No entry or a Null limit also keeps USL_SM.
      if (!VarIsClear(limit) && VarToFloatDef(row("USL_QTY"), 0) <= VarToFloatDef(limit, 0))
        v = VarToFloatDef(row("USLPR_PRICE"), 0);
    }
    return RepFormatFloat(QStringLiteral("#,###.00"), v);
  }
  const QVariant prs = row("PRS_CD");
  if (n == QLatin1String("JobOKVED")) {
    const QVariantList r = first(QStringLiteral("SELECT FIRST 1 J.JOB_OKVED FROM PERSSOCST S INNER JOIN JOB J ON "
                                                "(J.JOB_ID = S.JOB_ID) WHERE S.PRS_CD = :PRS"), "PRS", prs);
    return r.isEmpty() ? QString() : VarToStr(r[0]);
  }
  if (n == QLatin1String("PersInsPolicy")) {
    // The outer join keeps the policy's row when its insurer is not found. Series and number come
    // from the dataset, so they are printed even if this query returns nothing.
    const QVariantList r = first(QStringLiteral("SELECT I.INSC_NAME FROM PERSINS P LEFT OUTER JOIN INSCOMP I ON "
                                                "(I.INSC_CD = P.INSC_CD) WHERE P.PRSINS_ID = :ID"), "ID", row("PRSINS_ID"));
    return QStringLiteral("%1 №%2, %3").arg(VarToStr(row("PRSINS_POLICY_SER")), VarToStr(row("PRSINS_POLICY_NMB")),
                                           r.isEmpty() ? QString() : VarToStr(r[0]));
  }
  if (n == QLatin1String("PrfsName")) {
    // Errors are swallowed for this value alone: the report gets an empty text and the user sees
    // no message, whereas failures of the other values reach frxReportGetValue.
    try {
      const QVariantList r = first(QStringLiteral("SELECT FIRST 1 P.PRFS_NAME FROM PERSSOCST S INNER JOIN PROFESS P ON "
                                                  "(P.PRFS_ID = S.PRFS_ID) WHERE S.PRS_CD = :PRS"), "PRS", prs);
      return r.isEmpty() ? QString() : VarToStr(r[0]);
    } catch (const std::exception&) {
      return QString();
    }
  }
  if (n == QLatin1String("DctSurname") || n == QLatin1String("DoctDescr")) {
    const QVariantList r = first(QStringLiteral("SELECT DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC FROM DOCT "
                                                "WHERE DOCT_ID = :ID"), "ID", row("DOCT_ID"));
    // A doctor who is not found becomes a Null surname. DctSurname returns that Null as it is,
    // while DoctDescr turns it into an empty text.
    const QVariant surname = r.isEmpty() ? VarNull() : r[0];
    if (n == QLatin1String("DctSurname")) return surname;
    const int tp = int(VarToIntDef(row("MDEDCTNTP_ID"), 0));
    // The surname test also guards the indexes below: an empty result has given a Null surname, so
    // r[1] and r[2] are read only when a row exists. Keep it ahead of them.
    if ((tp != 1 && tp != 2) || VarIsClear(surname)) return QString();
    return QStringLiteral("%1 %2. %3.").arg(VarToStr(surname), VarToStr(r[1]).left(1), VarToStr(r[2]).left(1));
  }
  // Lists the doctors of the row's set as surname and initials, separated by commas, with the
  // highest DOCTSPC_MAIN first. An empty set gives an empty text.
  if (n == QLatin1String("MdPrsSetDescr")) {
    TReadSql q(FDtMdObj, QStringLiteral("SELECT D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC FROM MEDPERSSETITM M "
                                        "INNER JOIN DOCTSPEC S ON (S.DOCTSPC_ID = M.DOCTSPC_ID) "
                                        "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = S.DOCT_ID) WHERE M.MDPRSSET_ID = :ID "
                                        "ORDER BY M.DOCTSPC_MAIN DESC"));
    q.ParamByName(QStringLiteral("ID")).SetAsVariant(row("MDPRSSET_ID"));
    QStringList names;
    for (q.ExecQuery(); !q.Eof(); q.Next())
      names << QStringLiteral("%1 %2. %3.").arg(q.S("DOCT_SURNAME"), q.S("DOCT_NAME").left(1),
                                               q.S("DOCT_PATRONYMIC").left(1));
    return names.join(QStringLiteral(", "));
  }
  if (n == QLatin1String("PrsJobName")) {
    const QVariantList r = first(QStringLiteral("SELECT J.JOB_NAME, C.SCST_NAME FROM GET_PRSSCST_ID(:PRS, :DT) S "
                                                "LEFT OUTER JOIN JOB J ON (J.JOB_ID = S.JOB_ID) "
                                                "LEFT OUTER JOIN SOCST C ON (C.SCST_ID = S.SCST_ID)"),
                                 "PRS", prs, row("DT_BEG"));
    if (r.isEmpty()) return QString();
    // The workplace name takes precedence; the social status name stands in when the patient's
    // record has no job.
    return VarIsClear(r[0]) ? VarToStr(r[1]) : VarToStr(r[0]);
  }
  // UslCdInsCmp, UslCdOssid
  TReadSql q(FDtMdObj, QStringLiteral("SELECT FIRST 1 I.USL_CD_INSCMP FROM CONTRACTITM I WHERE (I.USL_ID = :USL) "
                                      "AND (I.CNTRCTANNX_ID = COALESCE((SELECT V.CNTRCTANNX_ID FROM VISITUSL V "
                                      "WHERE V.VISUSL_ID = :VU), (SELECT C.CNTRCTANNX_ID FROM PERSCURS C "
                                      "WHERE C.PRSCS_CD = :CS)))"));
  // Runs the shared query only when the insurer's code is really wanted. The contract annex comes
  // from the visit's service and, if that yields none, from the case; no matching contract item
  // gives Null.
  const auto insCmp = [&]() -> QVariant {
    q.ParamByName(QStringLiteral("USL")).SetAsVariant(row("USL_ID_OSSID"));
    q.ParamByName(QStringLiteral("VU")).SetAsVariant(row("VISUSL_ID"));
    q.ParamByName(QStringLiteral("CS")).SetAsVariant(row("PRSCS_CD"));
    q.ExecQuery();
    return q.Eof() || q.Fields(0).IsNull() ? VarNull() : q.Fields(0).AsVariant();
  };
  if (n == QLatin1String("UslCdInsCmp")) return insCmp();
  // From here the name is UslCdOssid, and the report's setting picks the code: 1 the row's
  // external code, 2 the same code as UslCdInsCmp, any other value USL_CD_NOM.
  if (RepState.UslCdKind == 1) return row("USL_CD_EXT");
  if (RepState.UslCdKind == 2) return insCmp();
  return row("USL_CD_NOM");
}
