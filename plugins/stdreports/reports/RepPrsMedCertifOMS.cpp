/*
 * Builds a patient's statement of services by collecting visit services, cases and courses with
 * one UNION statement, pricing each source row on its own date and merging rows of equal service
 * and price. BuildDataSet runs two queries side by side: the first walks the services while the
 * second looks up prices. Amounts are added up as whole hundredths and turned into decimals when
 * the dataset is written. BuildDataSet also fills PrsDescr, which frxReportGetValue hands to the
 * report, so the dataset has to be built before that variable is read.
 */
#include "RepPrsMedCertifOMS.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <cmath>
#include <map>
#include <optional>

TRepPrsMedCertifOMS::TRepPrsMedCertifOMS(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int prsCd,
                                         const QDate& dtBeg, const QDate& dtEnd, int tppId)
    : TRepBase(repFileName, dtMdObj), LPUId(lpuId), PrsCd(prsCd), DtBeg(dtBeg), DtEnd(dtEnd), TppId(tppId) {}

// The base class answers first, so a name handled here overrides whatever it put into value, and
// other names keep the base result. Dates go out as text.
void TRepPrsMedCertifOMS::frxReportGetValue(const QString& varName, QVariant& value) {
  TRepBase::frxReportGetValue(varName, value);
  if (varName == u"LPUAddrDescr") value = gGlbVar ? gGlbVar->LpuAddrDescr : QVariant();
  if (varName == u"PrsDescr") value = PrsDescr;
  if (varName == u"DtBeg") value = DateToStr(DtBeg);
  if (varName == u"DtEnd") value = DateToStr(DtEnd);
}

TDataSet* TRepPrsMedCertifOMS::BuildDataSet() {
  TIBQuery& q = *DtMdQry->IBqryRead1();
  try {
    StartIndic(2, QStringLiteral("Подготовка отчета..."));
    DefineSel([](TClientDataSet& ds) {
      // Service keys are 32-bit.
      ds.FieldDefs.Add(QStringLiteral("USL_ID"), ftInteger);
      ds.FieldDefs.Add(QStringLiteral("USL_CD_EXT"), ftString, 20);
      ds.FieldDefs.Add(QStringLiteral("USL_NAME"), ftString, 160);
      ds.FieldDefs.Add(QStringLiteral("USL_QTTY"), ftBCD, 2);
      ds.FieldDefs.Add(QStringLiteral("USL_PRICE"), ftBCD, 2);
      ds.FieldDefs.Add(QStringLiteral("USL_SM"), ftBCD, 2);
    });
    // One policy per row (latest begun): a patient with two valid policies
    // counts each visit, case and course once.
    const QString policy = QStringLiteral(
        " LEFT OUTER JOIN GET_PRS_POLICY_ONE(%1.PRS_CD, :TPP_CD, %2) Pol ON (Pol.PRS_CD_OUT = %1.PRS_CD)");
    // One patient's visits, cases and courses, each reached by the patient: the
    // date tests are kept off the date indexes ("+ 0").
    SqlText =
        QStringLiteral("SELECT CAST(VisMd.VIS_DT AS DATE) AS DT, VisUsl.USL_CD AS USL_ID, U.USL_CD_EXT, U.USL_NAME, "
                       "VisUsl.VISUSL_QTY AS QTY, Pol.RGNTP_CD FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON "
                       "(VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD)") +
        policy.arg(QStringLiteral("VisMd"), QStringLiteral("CAST(VisMd.VIS_DT AS DATE)")) +
        QStringLiteral(" WHERE (VisMd.PRS_CD = :PRS_CD) AND (VisMd.LPU_ID = :LPU_ID) AND (VisMd.VIS_DT + 0 >= :DT_BEG) "
                       "AND (VisMd.VIS_DT + 0 < :DT_NEXT) AND (VisUsl.PRSSL_ID IS NULL) AND (VisUsl.TPP_CD = :TPP_CD) "
                       "UNION ALL SELECT PrsSl.PRSSL_DT_END, PrsSl.USL_CD, U.USL_CD_EXT, U.USL_NAME, "
                       "CAST(1 AS NUMERIC(18, 2)), Pol.RGNTP_CD FROM PERSSLUCH PrsSl INNER JOIN USL U ON "
                       "(U.USL_CD = PrsSl.USL_CD)") +
        policy.arg(QStringLiteral("PrsSl"), QStringLiteral("PrsSl.PRSSL_DT_END")) +
        QStringLiteral(" WHERE (PrsSl.PRS_CD = :PRS_CD) AND (PrsSl.LPU_ID = :LPU_ID) AND (PrsSl.PRSSL_DT_END + 0 "
                       "BETWEEN :DT_BEG AND :DT_END) AND (PrsSl.TPP_CD = :TPP_CD) UNION ALL SELECT PrsCs.PRSCS_DT_END, "
                       "PrsCs.USL_ID, U.USL_CD_EXT, U.USL_NAME, CAST(1 AS NUMERIC(18, 2)), Pol.RGNTP_CD FROM PERSCURS "
                       "PrsCs INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID)") +
        policy.arg(QStringLiteral("PrsCs"), QStringLiteral("PrsCs.PRSCS_DT_END")) +
        QStringLiteral(" WHERE (PrsCs.PRS_CD = :PRS_CD) AND (PrsCs.LPU_ID = :LPU_ID) AND (PrsCs.PRSCS_DT_END + 0 "
                       "BETWEEN :DT_BEG AND :DT_END) AND (PrsCs.TPP_CD = :TPP_CD)");
    // A visit service that belongs to a case (PRSSL_ID filled) is left out of the first branch,
    // because the case itself comes from the second branch as one unit of its own service; taking
    // both would count it twice.
    q.Close();
    q.SetSQL(SqlText);
    // VIS_DT may carry a time, so visits are tested against the day after the period. With DtEnd
    // 31 March a visit on 31 March at 15:30 passes "< 1 April", while BETWEEN with DT_END would
    // drop it. FindParam lets a name without a matching parameter be passed over.
    for (const auto& [name, value] : std::vector<std::pair<const char*, QVariant>>{
             {"PRS_CD", PrsCd}, {"LPU_ID", LPUId}, {"DT_BEG", DtBeg}, {"DT_END", DtEnd}, {"DT_NEXT", DtEnd.addDays(1)},
             {"TPP_CD", TppId}})
      if (TIBXSQLVAR* p = q.FindParam(QString::fromLatin1(name))) p->SetAsVariant(value);
    q.Open();
    // The rows by service and price (in hundredths; no price is its own key).
    struct TOmsRow {
      QString Ext, Name;
      // In hundredths: a quantity of 1.5 is held as 150.
      qint64 Qtty = 0;
      // Empty when no price was found, which is kept apart from a price of zero.
      std::optional<qint64> Price;
    };
    // The key is service and price, so a service whose price changed within the period gives two
    // rows. The map also keeps the rows ordered by service, then price.
    std::map<std::pair<int, qint64>, TOmsRow> rows;
    // The smallest 64-bit value stands in for a missing price in the key; it cannot meet a real
    // price and sorts before the priced rows of the same service.
    const qint64 noPrice = std::numeric_limits<qint64>::min();
    for (q.First(); !q.Eof(); q.Next()) {
      const int usl = q.FieldByName(QStringLiteral("USL_ID"))->AsInteger();
      QVariant price;
      // The lookup uses the second query because the first is still being read by this loop. The
      // price depends on the date of the row and the policy's RGNTP_CD, so it is asked for per
      // source row and not per service.
      GetUslPriceByTpp(DtMdQry->IBqryRead2(), usl, TppId, price, LPUId, q.FieldByName(QStringLiteral("RGNTP_CD"))->Value(),
                       q.FieldByName(QStringLiteral("DT"))->AsDate());
      // Rounding to whole hundredths makes the price usable as a key: 123.45 becomes 12345, and
      // two doubles that differ by a tiny fraction still fall into one row.
      const std::optional<qint64> cents =
          VarIsNull(price) || !price.isValid() ? std::nullopt : std::optional<qint64>(std::llround(price.toDouble() * 100));
      // The first access creates the row with quantity 0; later ones add to it. The texts and
      // price are simply written again.
      TOmsRow& r = rows[{usl, cents.value_or(noPrice)}];
      r.Ext = q.FieldByName(QStringLiteral("USL_CD_EXT"))->AsString();
      r.Name = q.FieldByName(QStringLiteral("USL_NAME"))->AsString().left(160);
      r.Price = cents;
      r.Qtty += std::llround(q.FieldByName(QStringLiteral("QTY"))->AsFloat() * 100);
    }
    q.Close();
    frmIndic->StepIt();
    TClientDataSet& ds = *clDSSel;
    for (const auto& [key, r] : rows) {
      ds.Append();
      ds.FieldByName(QStringLiteral("USL_ID"))->SetValue(key.first);
      // Texts are cut to the widths declared in DefineSel, here 20 characters, and 160 for the
      // name above.
      ds.FieldByName(QStringLiteral("USL_CD_EXT"))->SetValue(r.Ext.left(20));
      ds.FieldByName(QStringLiteral("USL_NAME"))->SetValue(r.Name);
      ds.FieldByName(QStringLiteral("USL_QTTY"))->SetValue(double(r.Qtty) / 100.0);
      // Without a price the field is not set, so the report can tell "no price" from 0.00.
      if (r.Price) ds.FieldByName(QStringLiteral("USL_PRICE"))->SetValue(double(*r.Price) / 100.0);
      // The sum in hundredths: price x quantity rounded, 0 without a price.
      const qint64 sm = r.Price ? (*r.Price * r.Qtty + 50) / 100 : 0;
      // Price 123.45 and quantity 1.5 give (12345 * 150 + 50) / 100 = 18518, that is 185.18.
      ds.FieldByName(QStringLiteral("USL_SM"))->SetValue(double(sm) / 100.0);
      ds.Post();
    }
    // The patient.
    q.SetSQL(QStringLiteral("SELECT GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
                            "GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, Prs.PRS_INN FROM PERSON Prs LEFT OUTER JOIN "
                            "GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) "
                            "WHERE Prs.PRS_CD = :PRS_CD"));
    q.ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(PrsCd);
    q.Open();
    // If the person is not found, PrsDescr keeps its former value. A missing birth date leaves the
    // last part of the text empty after its comma.
    if (!q.Eof()) {
      const TField* bith = q.FieldByName(QStringLiteral("PRS_DT_BITH"));
      PrsDescr = QStringLiteral("%1 %2 %3, %4, %5")
                     .arg(q.FieldByName(QStringLiteral("PRS_SURNAME"))->AsString().trimmed(),
                          q.FieldByName(QStringLiteral("PRS_NAME"))->AsString().trimmed(),
                          q.FieldByName(QStringLiteral("PRS_PATRONYMIC"))->AsString().trimmed(),
                          q.FieldByName(QStringLiteral("PRS_SEX"))->AsString().trimmed(),
                          bith->IsNull() ? QString() : DateToStr(bith->AsDate()));
    }
    q.Close();
    return SelReady(QStringLiteral("USL_ID;USL_PRICE"));
  } catch (const std::exception& e) {
    // Errors of the price lookup and of both statements end here, and the caller gets the result
    // of SelFailed instead of an exception.
    return SelFailed(e);
  }
}
