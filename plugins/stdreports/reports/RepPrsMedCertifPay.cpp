/*
 * Prepares the payment certificate in two ways that share one base class. Each BuildDataSet writes
 * a single row with the patient and the payer and fills the base fields for dates, institution
 * numbers and the sum. The base frxReportGetValue then turns those fields into report variables,
 * so BuildDataSet has to run first. The stored variant copies the sum from a loaded certificate;
 * the other adds up contract payments and takes off refunds. The sum is held in hundredths in
 * both.
 */
#include "RepPrsMedCertifPay.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "UnPersCertifPay.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <cmath>
#include <vector>

// 123405 splits into 1234 roubles and 5 kopecks. The roubles are spelled out and the kopecks print
// as "05"; the kopeck words are made just to let KopeckWord pick the matching form of the noun.
// The letters passed to NumToWords are the grammatical gender, masculine for the rouble and
// feminine for the kopeck.
QString CertifPaySumInWords(qint64 cents) {
  const qint64 rub = cents / 100;
  const int kop = int(cents % 100);
  const QString rubWords = NumToWords(QChar(u'м'), double(rub));
  const QString kopWords = NumToWords(QChar(u'ж'), double(kop));
  return QStringLiteral("%1 %2 %3 %4")
      .arg(rubWords, RubleWord(rubWords), QStringLiteral("%1").arg(kop, 2, 10, QLatin1Char('0')), KopeckWord(kopWords))
      .trimmed();
}

namespace {
// The first value of the statement; an error raised.
QVariant certifPayReadValue(TIBQuery* q, const QString& sql, const QVariantMap& prms) {
  QString err;
  if (!QryOpenSql(q, sql, prms, err)) throw Exception(err);
  // No row gives an invalid QVariant, and of several rows the first is used. The query is closed
  // before returning because the next variable may read through the same one.
  const QVariant v = q->Eof() ? QVariant() : q->Field(0)->Value();
  q->Close();
  return v;
}

// Null and invalid values become an empty string, so a missing licence or footer prints as blank.
QString certifPayText(const QVariant& v) { return VarIsNull(v) || !v.isValid() ? QString() : v.toString().trimmed(); }
}  // namespace

// The widths set here are the limits that both BuildDataSet methods cut their texts to with
// left(); change them together.
void TRepCertifPayBase::DefineCertifSel() {
  DefineSel([](TClientDataSet& ds) {
    for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "CNTRCT_PAR_SURNAME", "CNTRCT_PAR_NAME",
                          "CNTRCT_PAR_PATRONYMIC"})
      ds.FieldDefs.Add(QString::fromLatin1(f), ftString, 40);
    ds.FieldDefs.Add(QStringLiteral("PRS_INN"), ftString, 12);
    ds.FieldDefs.Add(QStringLiteral("PRSCRD_NMB"), ftString, 24);
  });
}

void TRepCertifPayBase::frxReportGetValue(const QString& varName, QVariant& value) {
  TRepBase::frxReportGetValue(varName, value);
  try {
    // Most names are answered from fields or global settings, but the licence and, unless a single
    // representative is set, the footer are read from the database each time they are asked for.
    // These reads use the second query, leaving the first to BuildDataSet. The licence taken is
    // one without an end date.
    if (varName == u"LPUAddrDescr") value = gGlbVar ? gGlbVar->LpuAddrDescr : QVariant();
    else if (varName == u"Dt") value = DateToStr(CertDt);
    else if (varName == u"DtBeg") value = DateToStr(CertDtBeg);
    else if (varName == u"DtEnd") value = DateToStr(CertDtEnd);
    else if (varName == u"LPUINN") value = LpuInn;
    else if (varName == u"LPUKPP") value = LpuKpp;
    // A sum below one rouble keeps its leading zero.
    else if (varName == u"CntrctPySm") value = QString::number(double(SmCents) / 100.0, 'f', 2);
    else if (varName == u"CntrctPySmProp") value = CertifPaySumInWords(SmCents);
    else if (varName == u"LPUTel") value = gGlbVar ? gGlbVar->LpuTel : QVariant();
    else if (varName == u"LPULicense")
      value = certifPayText(certifPayReadValue(
          DtMdQry->IBqryRead2(),
          QStringLiteral("SELECT LPULIC_DESCR FROM LPULICENSE WHERE (LPU_ID = :LPU_ID) AND (LPULIC_DT_END IS NULL)"),
          {{QStringLiteral("LPU_ID"), gGlbVar ? gGlbVar->LpuId : -1}}));
    else if (varName == u"LPURepresFooter")
      value = gGlbVar && gGlbVar->IsCntrctRepresSingle
                  ? gGlbVar->LpuRepresFooter
                  : QVariant(certifPayText(certifPayReadValue(
                        DtMdQry->IBqryRead2(),
                        QStringLiteral("SELECT LPU_REPRES_FTR FROM USGRANT WHERE UPPER(USER_NAME) = UPPER(CURRENT_USER)"),
                        {})));
  } catch (const std::exception& e) {
    // The error stops here and value keeps what it held before the failed read, so one unreadable
    // variable does not end the report.
    ShowExceptionMsg(nullptr, &e, QString());
  }
}

// ------------------------------------------------------ stored certificate

TRepPersCertifPay::TRepPersCertifPay(const QString& repFileName, TDtMdObj* dtMdObj, int persCertifPayId)
    : TRepCertifPayBase(repFileName, dtMdObj), CertifPay(std::make_unique<TPersCertifPay>(dtMdObj)) {
  // Just the key is set; the certificate is read by Load in BuildDataSet.
  CertifPay->SetId(persCertifPayId);
}

// Defined here, where TPersCertifPay is a complete type; the header merely declares it, and
// unique_ptr needs the full type to delete the object.
TRepPersCertifPay::~TRepPersCertifPay() = default;

void TRepPersCertifPay::frxReportGetValue(const QString& varName, QVariant& value) {
  TRepCertifPayBase::frxReportGetValue(varName, value);
  if (varName == u"PrsCertifPayNmb") value = CertifPay->Nmb();
}

TDataSet* TRepPersCertifPay::BuildDataSet() {
  try {
    try {
      DefineCertifSel();
    } catch (const std::exception& e) {
      // The prefix marks a failure in defining the dataset; the outer handler then reports it like
      // the other errors.
      throw Exception(QStringLiteral("Create DataSet: ") + ExceptionMessage(e));
    }
    if (!CertifPay->Load()) throw Exception(CertifPay->LastError());
    const TPersCertifPay& c = *CertifPay;
    CertDt = c.Dt();
    // The period is the whole reporting year: 2023 gives 1 January to 31 December 2023.
    CertDtBeg = QDate(c.YearRep(), 1, 1);
    CertDtEnd = QDate(c.YearRep(), 12, 31);
    LpuInn = c.LPU()->LpuInn();
    LpuKpp = c.LPU()->LpuKpp();
    // Money of the certificate is held in units of 0.0001.
    SmCents = (c.Sm1() + (c.Sm1() >= 0 ? 50 : -50)) / 100;
    // Writes into the row being edited, so it must be called between Append and Post. The prefix
    // chooses the patient's or the payer's fields.
    const auto names = [&](const TPerson& p, const char* prefix) {
      const QString pre = QString::fromLatin1(prefix);
      clDSSel->FieldByName(pre + QStringLiteral("SURNAME"))->SetAsString(p.Hist()->Surname().left(40));
      clDSSel->FieldByName(pre + QStringLiteral("NAME"))->SetAsString(p.Hist()->Name().left(40));
      clDSSel->FieldByName(pre + QStringLiteral("PATRONYMIC"))->SetAsString(certifPayText(p.Hist()->Patronymic()).left(40));
    };
    // A payer id of -1 means none is recorded, and the patient then stands as payer too.
    const TPerson& payer = c.PersonPar()->Id() != -1 ? *c.PersonPar() : *c.Person();
    clDSSel->Append();
    names(*c.Person(), "PRS_");
    names(payer, "CNTRCT_PAR_");
    // PRS_INN holds the payer's number, although the prefix is that of the patient's fields.
    clDSSel->FieldByName(QStringLiteral("PRS_INN"))->SetAsString(certifPayText(payer.Inn()).left(12));
    clDSSel->Post();
    return SelReady();
  } catch (const std::exception& e) {
    return SelFailed(e);
  }
}

// ------------------------------------------------- worked-out certificate

TRepPrsMedCertifPayExt::TRepPrsMedCertifPayExt(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int prsCd,
                                               int prsIdPar, const QDate& dt, const QDate& dtBeg, const QDate& dtEnd,
                                               const QString& prsCrdNmb)
    : TRepCertifPayBase(repFileName, dtMdObj), LPUId(lpuId), PrsCd(prsCd), PrsIdPar(prsIdPar), PrsCrdNmb(prsCrdNmb) {
  // These are base class members, so they are assigned in the body and not in the initialiser
  // list.
  CertDt = dt;
  CertDtBeg = dtBeg;
  CertDtEnd = dtEnd;
}

void TRepPrsMedCertifPayExt::frxReportGetValue(const QString& varName, QVariant& value) {
  TRepCertifPayBase::frxReportGetValue(varName, value);
  if (varName == u"PrsDescr") value = PrsDescr;
}

// Works in three stages on one query: the names of patient and payer, the list of contracts, then
// the payments of each contract. The query is closed after each statement so that the next can use
// it.
TDataSet* TRepPrsMedCertifPayExt::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    try {
      DefineCertifSel();
    } catch (const std::exception& e) {
      throw Exception(QStringLiteral("Create DataSet: ") + ExceptionMessage(e));
    }
    TLPU lpu(DtMdObj);
    lpu.SetId(LPUId);
    if (!lpu.Load()) throw Exception(lpu.LastError());
    LpuInn = lpu.LpuInn();
    LpuKpp = lpu.LpuKpp();
    const bool withPar = PrsIdPar != -1;
    const QString prsSql = QStringLiteral(
        "SELECT GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, "
        "Prs.PRS_DT_BITH, Prs.PRS_INN FROM PERSON Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist "
        "ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) WHERE Prs.PRS_CD = :PRS_CD");
    QString err;
    // Copies from the current row of q, so the person wanted must be the one open in q when this
    // is called.
    const auto names = [&](const char* prefix) {
      const QString pre = QString::fromLatin1(prefix);
      for (const char* f : {"SURNAME", "NAME", "PATRONYMIC"})
        clDSSel->FieldByName(pre + QLatin1String(f))
            ->SetAsString(q->FieldByName(QStringLiteral("PRS_") + QLatin1String(f))->AsString().trimmed().left(40));
    };
    if (!QryOpenSql(q, prsSql, {{QStringLiteral("PRS_CD"), PrsCd}}, err)) throw Exception(err);
    const TField* bith = q->FieldByName(QStringLiteral("PRS_DT_BITH"));
    PrsDescr = q->Eof() ? QString()
                        : QStringLiteral("%1 %2 %3, %4, %5")
                              .arg(q->FieldByName(QStringLiteral("PRS_SURNAME"))->AsString().trimmed(),
                                   q->FieldByName(QStringLiteral("PRS_NAME"))->AsString().trimmed(),
                                   q->FieldByName(QStringLiteral("PRS_PATRONYMIC"))->AsString().trimmed(),
                                   q->FieldByName(QStringLiteral("PRS_SEX"))->AsString().trimmed(),
                                   bith->IsNull() ? QString() : DateToStr(bith->AsDate()));
    clDSSel->Append();
    clDSSel->FieldByName(QStringLiteral("PRSCRD_NMB"))->SetAsString(PrsCrdNmb.left(24));
    names("PRS_");
    // Without a separate payer the patient's row serves for both, which has to happen before q is
    // closed.
    if (!withPar) {
      names("CNTRCT_PAR_");
      clDSSel->FieldByName(QStringLiteral("PRS_INN"))->SetAsString(q->FieldByName(QStringLiteral("PRS_INN"))->AsString().left(12));
    }
    q->Close();
    if (withPar) {
      if (!QryOpenSql(q, prsSql, {{QStringLiteral("PRS_CD"), PrsIdPar}}, err)) throw Exception(err);
      names("CNTRCT_PAR_");
      clDSSel->FieldByName(QStringLiteral("PRS_INN"))->SetAsString(q->FieldByName(QStringLiteral("PRS_INN"))->AsString().left(12));
      q->Close();
    }
    clDSSel->Post();
    // The contracts of the patient (with the payer, or without any) that have
    // a payment from the period's start to the certificate date: the main
    // contracts of the institution, then the child contracts of such main ones.
    const QString person = withPar ? QStringLiteral(" AND (Cntrct.PRS_ID = :PRS_ID) AND (Cntrct.PRS_ID_PAR = :PRS_ID_PAR)")
                                   : QStringLiteral(" AND (Cntrct.PRS_ID = :PRS_ID) AND (Cntrct.PRS_ID_PAR IS NULL)");
    // %1 is the alias of the contract whose payments are looked for: Cntrct for main contracts, Ch
    // for child ones.
    const QString paid = QStringLiteral(
        " AND EXISTS (SELECT 1 FROM CONTRACTANNX A INNER JOIN CONTRACTPAY P ON (P.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
        "WHERE (A.CNTRCT_ID = %1.CNTRCT_ID) AND (P.CNTRCTPY_DT BETWEEN :DT_BEG AND :DT))");
    const QVariantMap prms{{QStringLiteral("PRS_ID"), PrsCd}, {QStringLiteral("PRS_ID_PAR"), PrsIdPar},
                           {QStringLiteral("LPU_ID"), LPUId}, {QStringLiteral("DT_BEG"), CertDtBeg},
                           {QStringLiteral("DT"), CertDt}};
    std::vector<int> contracts;
    // In the second statement the patient, payer and institution are tested on the main contract
    // and the payment on the child. A child contract is therefore taken by its main one's parties,
    // even if that main contract has no payment of its own in the period.
    for (const QString& sql :
         {QStringLiteral("SELECT Cntrct.CNTRCT_ID FROM CONTRACT Cntrct WHERE (Cntrct.CNTRCT_ID_PAR IS NULL) AND "
                         "(Cntrct.LPU_ID = :LPU_ID)") +
              person + paid.arg(QStringLiteral("Cntrct")) + QStringLiteral(" ORDER BY Cntrct.CNTRCT_ID"),
          QStringLiteral("SELECT Ch.CNTRCT_ID FROM CONTRACT Ch INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = "
                         "Ch.CNTRCT_ID_PAR) WHERE (Cntrct.LPU_ID = :LPU_ID)") +
              person + paid.arg(QStringLiteral("Ch")) + QStringLiteral(" ORDER BY Ch.CNTRCT_ID")}) {
      if (!QryOpenSql(q, sql, prms, err)) throw Exception(err);
      for (; !q->Eof(); q->Next()) {
        const int id = q->Field(0)->AsInteger();
        // Each contract is kept once, or its payments would be summed twice. The order found is
        // kept as well, since it affects which refunds fit below.
        if (std::find(contracts.begin(), contracts.end(), id) == contracts.end()) contracts.push_back(id);
      }
      q->Close();
    }
    // The sum in hundredths: payments of the period add; a refund up to the
    // certificate date, not above the sum so far, of a contract begun in the
    // period subtracts.
    qint64 sum = 0;
    // Both ends count as inside. A missing date is never inside, so a payment without a date is
    // ignored.
    const auto within = [](const QDate& d, const QDate& beg, const QDate& end) {
      return d.isValid() && d >= beg && d <= end;
    };
    for (int id : contracts) {
      // One row per sum item of a payment. Sorting by CHECKTP_ID brings payments (1) before
      // refunds (2), so a contract's refunds are compared with a sum that already holds its
      // payments.
      if (!QryOpenSql(q,
                      QStringLiteral("SELECT P.CHECKTP_ID, P.CNTRCTPY_DT, SI.CNTRCTPYSI_SM, Cntrct.CNTRCT_DT_BEG FROM "
                                     "CONTRACT Cntrct INNER JOIN CONTRACTANNX A ON (A.CNTRCT_ID = Cntrct.CNTRCT_ID) "
                                     "INNER JOIN CONTRACTPAY P ON (P.CNTRCTANNX_ID = A.CNTRCTANNX_ID) INNER JOIN "
                                     "CONTRACTPAYSMITM SI ON (SI.CNTRCTPY_ID = P.CNTRCTPY_ID) WHERE Cntrct.CNTRCT_ID = "
                                     ":CNTRCT_ID ORDER BY P.CHECKTP_ID, P.CNTRCTPY_DT"),
                      {{QStringLiteral("CNTRCT_ID"), id}}, err))
        throw Exception(err);
      for (; !q->Eof(); q->Next()) {
        const int check = q->FieldByName(QStringLiteral("CHECKTP_ID"))->AsInteger();
        const QDate dt = q->FieldByName(QStringLiteral("CNTRCTPY_DT"))->AsDate();
        const qint64 sm = std::llround(VarToFloatDef(q->FieldByName(QStringLiteral("CNTRCTPYSI_SM"))->Value(), 0) * 100);
        // Payments count up to the period's end, refunds up to the certificate date. For the year
        // 2023 and a certificate of 1 February 2024, a refund in January 2024 is subtracted but a
        // payment in that month is not added. With 150000 collected, a refund of 30000 leaves
        // 120000, while one of 200000 is skipped whole. The sum runs on across contracts.
        if (check == 1 && within(dt, CertDtBeg, CertDtEnd))
          sum += sm;
        else if (check == 2 && within(dt, CertDtBeg, CertDt) && sm <= sum &&
                 within(q->FieldByName(QStringLiteral("CNTRCT_DT_BEG"))->AsDate(), CertDtBeg, CertDtEnd))
          sum -= sm;
      }
      q->Close();
    }
    // A refund cannot bring the sum below zero, as it is taken when not above it; a negative total
    // can come just from negative payment items.
    if (sum < 0)
      throw Exception(QStringLiteral("Сумма оплаты отрицательна: %1").arg(QString::number(double(sum) / 100.0, 'f', 2)));
    SmCents = sum;
    return SelReady();
  } catch (const std::exception& e) {
    // An exception may leave the query open in the middle of a read, so it is closed before the
    // failure is reported.
    q->Close();
    return SelFailed(e);
  }
}
