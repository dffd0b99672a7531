#include "RepOssid11.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "RepBase.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <cmath>

namespace {
// Money and quantities in hundredths, so that sums add exactly.
qint64 OssidLstCents(double v) { return std::llround(v * 100.0); }

// The department condition of a row: "= <id>" or "IS NULL".
QString OssidLstPodrCond(const QString& column, const QVariant& podrId) {
  return QStringLiteral(" AND (%1 %2)").arg(column, SqlEqIntOrIsNull(podrId));
}

void OssidLstBind(TIBQuery& q, const std::vector<std::pair<const char*, QVariant>>& prms) {
  for (const auto& [name, value] : prms)
    if (TIBXSQLVAR* p = q.FindParam(QString::fromLatin1(name))) p->SetAsVariant(value);
}
}  // namespace

std::vector<TOssidLstGroup> TRepOssidLst::Groups(int kind, const QString& rgnCdMain) {
  (void)rgnCdMain;
  if (kind == 11)
    return {
        {QStringLiteral("(R.RGNTP_CD = 1) AND "), "QTTY_TERR", "CNT_TERR", "SM_TERR", 4},
        {QStringLiteral("(R.RGNTP_CD = 2) AND "), "QTTY_INOG", "CNT_INOG", "SM_INOG", 2},
        {QStringLiteral("(R.RGNTP_CD IS NULL) AND "), "QTTY_PLCY_IS_NULL", "CNT_PLCY_IS_NULL", "SM_PLCY_IS_NULL", 4},
    };
  // The insurer groups of the institution's region, by insurer code.
  return {
      {QStringLiteral("(InsCmp.INSC_CDE IN ('72001', '72008')) AND "), "QTTY_TERR_U", "CNT_TERR_U", "SM_TERR_U", 4},
      {QStringLiteral("(InsCmp.INSC_CDE = '72002') AND "), "QTTY_TERR_G", "CNT_TERR_G", "SM_TERR_G", 4},
      {QStringLiteral("(InsCmp.INSC_CDE IN ('72003', '72007')) AND "), "QTTY_TERR_K", "CNT_TERR_K", "SM_TERR_K", 4},
      {QStringLiteral("(InsCmp.RGN_CD <> :RGN_CD) AND "), "QTTY_INOG", "CNT_INOG", "SM_INOG", 4},
  };
}

TRepOssidLst::TRepOssidLst(int kind, TClientDataSet* dataSet, TDtMdObj* dtMdObj, int lpuId, const QString& itemIdLst,
                           const QString& ossidAccTpIdSet, const QString& rgnCdMain, bool isPrmPodrChecked,
                           const QString& podrIdSet)
    : DtMdObj(dtMdObj),
      LPUId(lpuId),
      TppCd(VarNull()),
      ItemIdLst(itemIdLst),
      OssidAccTpIdSet(ossidAccTpIdSet),
      RgnCdMain(rgnCdMain),
      DtBeg(QDate::currentDate()),
      DtEnd(QDate::currentDate()),
      DataSet(dataSet),
      IsPrmPodrChecked(isPrmPodrChecked),
      PodrIdSet(podrIdSet),
      FKind(kind) {
  DtMdQry = std::make_unique<TDtMdQry>(nullptr, DtMdObj);
  AppProcObj = std::make_unique<TAppProcObj>(DtMdObj);
  frmIndic = std::make_unique<TfrmIndic>(nullptr);
  frmIndic->show();
  frmIndic->repaint();
  try {
    FirstStep();
    FReady = true;
    frmIndic->SetMaxValue(std::max(DataSet->RecordCount(), 1));
  } catch (const std::exception& e) {
    // Kept for Calculate, which then refuses: no partial list is shown.
    ErrText = ExceptionMessage(e);
    TIBQuery* q = DtMdQry->IBqryRead1();
    if (q->Active()) q->Close();
  }
}

TRepOssidLst::~TRepOssidLst() {
  DtMdQry.reset();
  AppProcObj.reset();
  frmIndic.reset();
}

QString TRepOssidLst::GetRepTitle() const {
  return (FKind == 11 ? QStringLiteral("Сжатый список услуг по региону за период: %1 - %2")
                      : QStringLiteral("Сжатый список услуг по региону и страховой компании за период: %1 - %2"))
      .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

QString TRepOssidLst::GetRepPrmDescr() const {
  return QStringLiteral("Вид оплаты: %1; Вид счета: %2; Подразделение: %3")
      .arg(VarIsNull(TppCd) ? QStringLiteral("Не задано") : VarToStr(TppCd), OssidAccTpIdSet,
           RepFilterDescr(*AppProcObj, 24, IsPrmPodrChecked, PodrIdSet));
}

void TRepOssidLst::FirstStep() {
  TClientDataSet& ds = *DataSet;
  VantrelClearTable(ds);
  ds.FieldDefs.Add(QStringLiteral("TPP_CD"), ftSmallint);
  ds.FieldDefs.Add(QStringLiteral("PODR_ID"), ftInteger);
  ds.FieldDefs.Add(QStringLiteral("PODR_CD_JOIN"), ftString, 32);
  ds.FieldDefs.Add(QStringLiteral("PODR_NAME_JOIN"), ftString, 240);
  // Service keys are 32-bit.
  ds.FieldDefs.Add(QStringLiteral("USL_ID_OSSID"), ftInteger);
  ds.FieldDefs.Add(QStringLiteral("USL_CD_EXT"), ftString, 16);
  ds.FieldDefs.Add(QStringLiteral("USL_NAME"), ftString, 128);
  ds.FieldDefs.Add(QStringLiteral("SIZE_NAME_SH"), ftString, 16);
  ds.FieldDefs.Add(QStringLiteral("SELR_CD"), ftSmallint);
  ds.FieldDefs.Add(QStringLiteral("USL_CALC_FOR_WORK"), ftSmallint);
  ds.FieldDefs.Add(QStringLiteral("CLCR_CD_LST"), ftString, 16);
  ds.FieldDefs.Add(QStringLiteral("USLPR_PRICE_1"), ftBCD, 2);
  ds.FieldDefs.Add(QStringLiteral("USLPR_PRICE_2"), ftBCD, 2);
  const std::vector<TOssidLstGroup> groups = Groups(FKind, RgnCdMain);
  const auto addGroup = [&ds](const TOssidLstGroup& g) {
    ds.FieldDefs.Add(QString::fromLatin1(g.Qtty), ftBCD, 2);
    ds.FieldDefs.Add(QString::fromLatin1(g.Cnt), ftInteger);
    ds.FieldDefs.Add(QString::fromLatin1(g.Sm), ftBCD, g.SmDecimals);
  };
  if (FKind == 11) {
    addGroup(groups[0]);
    addGroup(groups[2]);
    addGroup(groups[1]);
    ds.FieldDefs.Add(QStringLiteral("C_CNT"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("C_QTTY"), ftBCD, 2);
    ds.FieldDefs.Add(QStringLiteral("C_SM"), ftBCD, 4);
  } else {
    for (const TOssidLstGroup& g : groups) addGroup(g);
    ds.FieldDefs.Add(QStringLiteral("C_QTTY"), ftBCD, 2);
    ds.FieldDefs.Add(QStringLiteral("C_CNT"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("C_SM"), ftBCD, 4);
  }
  ds.CreateDataSet();
  ds.SetLogChanges(false);

  // Every list is checked before it reaches a statement; the account kind
  // "-1" means every kind.
  const QString items = CsvToIdList(ItemIdLst);
  const QString acc = RepIdListCond(QStringLiteral(" AND (Ossid.OSSIDACCTP_ID IN (%1))"), true, OssidAccTpIdSet);
  const QString podr = RepIdListCond(QStringLiteral(" AND (Ossid.PODR_ID IN (%1))"), IsPrmPodrChecked, PodrIdSet);
  const QString podrCols = IsPrmPodrChecked ? QStringLiteral("Ossid.PODR_ID, P.PODR_CD_JOIN, P.PODR_NAME_JOIN, ")
                                            : QStringLiteral("CAST(NULL AS INTEGER) AS PODR_ID, CAST(NULL AS "
                                                             "VARCHAR(32)) AS PODR_CD_JOIN, CAST(NULL AS VARCHAR(240)) "
                                                             "AS PODR_NAME_JOIN, ");
  const QString podrJoin =
      IsPrmPodrChecked ? QStringLiteral("LEFT OUTER JOIN PODR P ON (P.PODR_ID = Ossid.PODR_ID) ") : QString();
  TIBQuery& q = *DtMdQry->IBqryRead1();
  q.Close();
  q.SetSQL(QStringLiteral("SELECT DISTINCT Ossid.TPP_CD, Ossid.USL_ID_OSSID, %1U.USL_CD_EXT, U.USL_NAME, "
                          "SizeQt.SIZE_NAME_SH, U.SELR_CD, U.USL_CALC_FOR_WORK FROM REESTR Ossid INNER JOIN OSSIDHDITM "
                          "OssidHItm ON (OssidHItm.OSSIDHDITM_ID = Ossid.OSSIDHDITM_ID) %2LEFT OUTER JOIN USL U ON "
                          "(U.USL_CD = Ossid.USL_ID_OSSID) LEFT OUTER JOIN SIZEQTTY SizeQt ON (SizeQt.SIZE_ID = "
                          "U.SIZE_ID_MAIN) WHERE (OssidHItm.LPU_ID = :LPU_ID) AND (Ossid.OSSIDHDITM_ID IN (%3))%4%5")
               .arg(podrCols, podrJoin, items, acc, podr));
  q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LPUId);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    ds.Append();
    for (const char* f : {"TPP_CD", "USL_ID_OSSID", "PODR_ID", "PODR_CD_JOIN", "PODR_NAME_JOIN", "USL_CD_EXT",
                          "USL_NAME", "SIZE_NAME_SH", "SELR_CD", "USL_CALC_FOR_WORK"})
      ds.FieldByName(QString::fromLatin1(f))->SetValue(q.FieldByName(QString::fromLatin1(f))->Value());
    ds.Post();
  }
  q.Close();
  ds.SetIndexFieldNames(IsPrmPodrChecked ? QStringLiteral("PODR_CD_JOIN;SIZE_NAME_SH;USL_CD_EXT")
                                         : QStringLiteral("SIZE_NAME_SH;USL_CD_EXT"));
  // The first and last day and the payment type of the items.
  const auto itemValue = [&](const QString& select) {
    q.Close();
    q.SetSQL(select + QStringLiteral(" FROM OSSIDHDITM WHERE (LPU_ID = :LPU_ID) AND (OSSIDHDITM_ID IN (%1))").arg(items));
    q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LPUId);
    q.Open();
    const QVariant v = q.Eof() ? VarNull() : q.Field(0)->Value();
    q.Close();
    return v;
  };
  const QVariant beg = itemValue(QStringLiteral("SELECT MIN(OSSIDHDITM_DT_BEG)"));
  const QVariant end = itemValue(QStringLiteral("SELECT MAX(OSSIDHDITM_DT_END)"));
  if (!VarIsNull(beg)) DtBeg = beg.toDate();
  if (!VarIsNull(end)) DtEnd = end.toDate();
  TppCd = itemValue(QStringLiteral("SELECT DISTINCT TPP_CD"));
}

bool TRepOssidLst::Calculate() {
  if (!FReady) return false;
  try {
    ErrText.clear();
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
      CalculateRow();
      frmIndic->StepIt();
    }
    DataSet->First();
    return true;
  } catch (const std::exception& e) {
    if (DataSet->State() != dsBrowse) DataSet->Cancel();
    for (TIBQuery* q : {DtMdQry->IBqryRead1(), DtMdQry->IBqryRead2()})
      if (q->Active()) q->Close();
    ErrText = ExceptionMessage(e);
    return false;
  }
}

void TRepOssidLst::CalculateRow() {
  TClientDataSet& ds = *DataSet;
  TIBQuery& q = *DtMdQry->IBqryRead1();
  const QString items = CsvToIdList(ItemIdLst);
  const QString acc = RepIdListCond(QStringLiteral(" AND (R.OSSIDACCTP_ID IN (%1))"), true, OssidAccTpIdSet);
  const QVariant usl = ds.FieldValue(QStringLiteral("USL_ID_OSSID"));
  const QVariant podrId = ds.FieldValue(QStringLiteral("PODR_ID"));
  const bool byPodr = IsPrmPodrChecked;
  const QString podrR = byPodr ? OssidLstPodrCond(QStringLiteral("R.PODR_ID"), podrId) : QString();
  const QString podr12 = byPodr && FKind == 12 ? OssidLstPodrCond(QStringLiteral("PODR_ID"), podrId) : QString();
  const std::vector<std::pair<const char*, QVariant>> prms{
      {"LPU_ID", LPUId}, {"USL_ID", usl}, {"RGN_CD", RgnCdMain}};

  // 1. The calculation codes of the service's closed rows.
  q.Close();
  q.SetSQL(QStringLiteral("SELECT DISTINCT CLCR_CD FROM REESTR WHERE (OSSIDHDITM_ID IN (%1)) AND (USL_ID_OSSID %2) AND "
                          "(CLCR_CD IS NOT NULL) AND (PRSSL_CLOSED = 1)%3 ORDER BY CLCR_CD")
               .arg(items, SqlEqIntOrIsNull(usl), podr12));
  q.Open();
  QStringList codes;
  for (q.First(); !q.Eof(); q.Next()) codes << QString::number(q.Field(0)->AsInteger());
  q.Close();
  if (codes.isEmpty()) return;
  const QString codeLst = codes.join(QLatin1Char(','));

  // 2. The prices: by service price for the code list "1", else by course price.
  q.SetSQL(QStringLiteral("SELECT DISTINCT USLPR_PRICE, PRSCS_PRICE, RGNTP_CD FROM REESTR WHERE (OSSIDHDITM_ID IN (%1)) "
                          "AND (USL_ID_OSSID %2) AND (CLCR_CD IN (%3))%4")
               .arg(items, SqlEqIntOrIsNull(usl), codeLst, podr12));
  q.Open();
  qint64 price1 = 0, price2 = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const qint64 price = OssidLstCents(q.Field(codeLst == u"1" ? 0 : 1)->AsFloat());
    const int rgnTp = q.Field(2)->AsInteger();
    if (rgnTp == 1) price1 += price;
    if (rgnTp == 2) price2 += price;
  }
  q.Close();

  // 3. The groups.
  struct TOssidLstSum {
    qint64 Qtty = 0, Sm = 0;  // hundredths, ten-thousandths
    int Cnt = 0;
  };
  const std::vector<TOssidLstGroup> groups = Groups(FKind, RgnCdMain);
  std::vector<TOssidLstSum> sums(groups.size());
  const bool calcForWork = ds.FieldByName(QStringLiteral("USL_CALC_FOR_WORK"))->AsInteger() == 1;
  TIBQuery& visits = *DtMdQry->IBqryRead2();
  visits.Close();
  visits.SetSQL(QStringLiteral("SELECT COUNT(DISTINCT VISMD_CD) FROM VISITUSL WHERE PRSSL_ID = :PRSSL_ID"));
  for (size_t g = 0; g < groups.size(); ++g) {
    q.Close();
    q.SetSQL(QStringLiteral("SELECT DISTINCT R.USLPR_PRICE, R.PRSCS_PRICE, R.PRSSL_ID, R.VISMD_CD, R.PRSCS_CD, "
                            "R.VISUSL_QTY, R.USL_SM FROM REESTR R INNER JOIN OSSIDHDITM OssidHItm ON "
                            "(OssidHItm.OSSIDHDITM_ID = R.OSSIDHDITM_ID)%1 WHERE %2(OssidHItm.LPU_ID = :LPU_ID) AND "
                            "(R.OSSIDHDITM_ID IN (%3)) AND (R.PRSSL_CLOSED = 1)%4 AND (R.USL_ID_OSSID %5) AND "
                            "(R.CLCR_CD IN (%6)) AND (R.SELR_CD %7)%8")
                 .arg(FKind == 12 ? QStringLiteral(" LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = R.INSC_CD)")
                                  : QString(),
                      groups[g].Cond, items, acc, SqlEqIntOrIsNull(usl), codeLst,
                      SqlEqIntOrIsNull(ds.FieldValue(QStringLiteral("SELR_CD"))), podrR));
    OssidLstBind(q, prms);
    q.Open();
    TOssidLstSum& s = sums[g];
    for (q.First(); !q.Eof(); q.Next()) {
      const qint64 qty = OssidLstCents(q.FieldByName(QStringLiteral("VISUSL_QTY"))->AsFloat());
      const qint64 price = OssidLstCents(q.FieldByName(QStringLiteral("USLPR_PRICE"))->AsFloat());
      const qint64 sm = OssidLstCents(q.FieldByName(QStringLiteral("USL_SM"))->AsFloat()) * 100;
      const bool inCase = !q.FieldByName(QStringLiteral("PRSSL_ID"))->IsNull();
      const bool course = !q.FieldByName(QStringLiteral("PRSCS_CD"))->IsNull();
      if (!inCase && !course) {
        s.Qtty += qty;
        s.Sm += price * qty;
      } else if (!inCase) {
        s.Qtty += 100;
        s.Cnt += int(std::lround(qty / 100.0));
        s.Sm += sm;
      } else if (calcForWork) {
        // A failed count of one case ends the calculation (no partial figures).
        visits.Close();
        visits.ParamByName(QStringLiteral("PRSSL_ID")).SetAsInteger(q.FieldByName(QStringLiteral("PRSSL_ID"))->AsInteger());
        visits.Open();
        const int n = visits.Eof() ? 0 : visits.Field(0)->AsInteger();
        visits.Close();
        s.Qtty += qty;
        s.Cnt += n;
        s.Sm += price * qty;
      } else {
        s.Qtty += 100;
        s.Cnt += int(std::lround(qty / 100.0));
        s.Sm += sm;
      }
    }
    q.Close();
  }

  ds.Edit();
  ds.FieldByName(QStringLiteral("CLCR_CD_LST"))->SetValue(codeLst);
  ds.FieldByName(QStringLiteral("USLPR_PRICE_1"))->SetValue(double(price1) / 100.0);
  ds.FieldByName(QStringLiteral("USLPR_PRICE_2"))->SetValue(double(price2) / 100.0);
  const int selr = ds.FieldByName(QStringLiteral("SELR_CD"))->AsInteger();
  qint64 cQtty = 0, cSm = 0;
  int cCnt = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    ds.FieldByName(QString::fromLatin1(groups[g].Qtty))->SetValue(double(sums[g].Qtty) / 100.0);
    if (FKind == 12 || selr == 2 || selr == 3) ds.FieldByName(QString::fromLatin1(groups[g].Cnt))->SetValue(sums[g].Cnt);
    const qint64 sm = groups[g].SmDecimals == 2 ? (sums[g].Sm + (sums[g].Sm >= 0 ? 50 : -50)) / 100 * 100 : sums[g].Sm;
    ds.FieldByName(QString::fromLatin1(groups[g].Sm))->SetValue(double(sm) / 10000.0);
    cQtty += sums[g].Qtty;
    cSm += sm;
    cCnt += ds.FieldByName(QString::fromLatin1(groups[g].Cnt))->AsInteger();
  }
  ds.FieldByName(QStringLiteral("C_QTTY"))->SetValue(double(cQtty) / 100.0);
  ds.FieldByName(QStringLiteral("C_CNT"))->SetValue(cCnt);
  ds.FieldByName(QStringLiteral("C_SM"))->SetValue(double(cSm) / 10000.0);
  ds.Post();
}
