// The contract lists: each statement runs on the report's read queries; the
// balance recalculation of the unsettled-contract list alone writes.
#include "RepCntrctLst.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QCoreApplication>
#include <vector>

namespace {
const char* const cCntrctLstCancel = "Принудительная отмена процесса.";

// "beg AND end" of the short-date literals, for a BETWEEN on a date column.
QString cntrctLstBetween(const QDate& beg, const QDate& end) {
  return QStringLiteral("%1 AND %2").arg(RepDateLiteral(beg), RepDateLiteral(end));
}
// The where clause of the contracts of an institution begun in a period.
QString cntrctLstPeriodOfLpu(int lpuId, const QDate& beg, const QDate& end) {
  return QStringLiteral(" WHERE (Cntrct.CNTRCT_DT_BEG BETWEEN %1) AND (Cntrct.LPU_ID = %2)")
      .arg(cntrctLstBetween(beg, end))
      .arg(lpuId);
}
// The duration text of the parameter line: kind 3 over the duration, or
// over "-1" when its flag is off.
QString cntrctLstDurationDescr(TAppProcObj& appProc, bool flag, int id) {
  QString text;
  appProc.GetFilterPrmDescr(3, flag ? QString::number(id) : QStringLiteral("-1"), text);
  return text;
}
// The customer's and the patient's columns of a contract query: the
// employer, the insurance company, the customer patient (name record valid
// today) and the patient's residence address.
QString cntrctLstCustCols() {
  return QStringLiteral("Job.JOB_CD, Job.JOB_NAME, Insc.INSC_CDE, Insc.INSC_NAME, Cntrct.PRS_ID AS PRS_CD, "
                        "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, ") +
         BrindleAddrCols("_PLC");
}
QString cntrctLstCustJoins() {
  return QStringLiteral(
      " LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = Cntrct.JOB_ID) LEFT OUTER JOIN INSCOMP Insc ON (Insc.INSC_CD = "
      "Cntrct.INSC_ID) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) LEFT OUTER JOIN "
      "GET_PERSHIST(Cntrct.PRS_ID, CURRENT_DATE) H ON (H.PRS_ID_OUT = Cntrct.PRS_ID) LEFT OUTER JOIN PAYKIND Pk ON "
      "(Pk.PKND_ID = Cntrct.PKND_ID)");
}
}  // namespace

QString RepCntrctCustDescr(TDataSet* row, TPerson& person) {
  const auto s = [&](const char* f) { return VarToStr(row->FieldValue(QLatin1String(f))); };
  switch (VarToIntDef(row->FieldValue(QStringLiteral("CNTRCTTP_ID")), 0)) {
    case 1:
      return QStringLiteral("%1 %2").arg(s("JOB_CD"), s("JOB_NAME")).left(240);
    case 2:
      return QStringLiteral("%1 %2").arg(s("INSC_CDE"), s("INSC_NAME")).left(240);
    case 3: {
      // A private contract without its patient has no customer to name.
      const QVariant prs = row->FieldValue(QStringLiteral("PRS_CD"));
      if (VarIsClear(prs)) return QString();
      return QStringLiteral("%1; Адрес: %2")
          .arg(BrindlePrsDescr(person, prs.toInt(), false), BrindleAddrText(row, "_PLC"))
          .left(240);
    }
    default:
      return QString();
  }
}

// ------------------------------------------------------ the extended list

TRepCntrctLstExt::TRepCntrctLstExt(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg,
                                   const QDate& dtEnd, bool isPrmDoctChecked, const QString& doctIdSet,
                                   bool isPrmCntrctDurationChecked, int cntrctDurationId)
    : TRepBase(repFileName, dtMdObj),
      LPUId(lpuId),
      DtBeg(dtBeg),
      DtEnd(dtEnd),
      IsPrmDoctChecked(isPrmDoctChecked),
      DoctIdSet(doctIdSet),
      IsPrmCntrctDurationChecked(isPrmCntrctDurationChecked),
      CntrctDurationId(cntrctDurationId) {}

TDataSet* TRepCntrctLstExt::BuildDataSet() {
  try {
    StartIndic(3);
    const QString where =
        cntrctLstPeriodOfLpu(LPUId, DtBeg, DtEnd) +
        RepIdListCond(QStringLiteral(" AND (GetDoctSpcDescrCntrct.DOCT_ID IN (%1))"), IsPrmDoctChecked, DoctIdSet) +
        BrindleCntrctDurationCond(IsPrmCntrctDurationChecked, CntrctDurationId);
    const QString doctJoin = QStringLiteral(
        " LEFT OUTER JOIN GET_DOCTSPC_DESCR(Cntrct.DOCTSPC_ID) GetDoctSpcDescrCntrct ON "
        "(GetDoctSpcDescrCntrct.DOCTSPC_ID_OUT = Cntrct.DOCTSPC_ID)");
    const QString placeholders = QStringLiteral(
        ", CAST(NULL AS NUMERIC(15, 2)) AS C_CNTRCT_SM_CR, CAST(NULL AS VARCHAR(128)) AS PRS_DESCR_RCP, CAST(NULL AS "
        "VARCHAR(64)) AS CNTRCTTP_DESCR, CAST(NULL AS VARCHAR(240)) AS CUST_DESCR");
    // The items planned and the visit services rendered against them.
    SqlText =
        QStringLiteral(
            "SELECT Cntrct.CNTRCTTP_ID, Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
            "Cntrct.CNTRCT_SM, Cntrct.CNTRCT_SM_CR, Cntrct.CNTRCT_SM_CR_ADD, Cntrct.CNTRCT_SM_DB, Cntrct.CNTRCT_NOTE, "
            "UsGr.USER_DESCR, CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, CntrctItm.USL_ID, "
            "CntrctItm.CNTRCTITM_QTTY, CntrctItm.CNTRCTITM_PRICE, CAST(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, CntrctItm.CNTRCTITM_QTTY, Pk.PKND_CF) AS NUMERIC(18, 2)) AS C_CNTRCTITM_SM, CAST(CASE WHEN VisUsl.VISUSL_QTY IS NOT NULL THEN ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, VisUsl.VISUSL_QTY, 1) END AS NUMERIC(18, 2)) AS C_CNTRCTITM_SM_CR, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
            "VisUsl.VISUSL_QTY, VisMed.VIS_DT, %1, VisMed.PRS_CD AS PRS_CD_RCP, HR.PRS_SURNAME AS PRS_SURNAME_RCP, "
            "HR.PRS_NAME AS PRS_NAME_RCP, HR.PRS_PATRONYMIC AS PRS_PATRONYMIC_RCP, HR.PRS_SEX AS PRS_SEX_RCP, "
            "PrsR.PRS_DT_BITH AS PRS_DT_BITH_RCP, CntrctItm.MDPRSSET_ID, MpsItm.MDPRSSET_DESCR, VisMed.MDPRSSET_ID AS "
            "MDPRSSET_ID_CR, MpsVis.MDPRSSET_DESCR AS MDPRSSET_DESCR_CR, Pk.PKND_NAME%2 FROM CONTRACT Cntrct%3%4 LEFT "
            "OUTER JOIN USGRANT UsGr ON (UsGr.USER_NAME = Cntrct.USER_NAME) LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON "
            "(CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) LEFT OUTER JOIN CONTRACTITM CntrctItm ON "
            "(CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = "
            "CntrctItm.USL_ID) LEFT OUTER JOIN MEDPERSSET MpsItm ON (MpsItm.MDPRSSET_ID = CntrctItm.MDPRSSET_ID) LEFT "
            "OUTER JOIN VISITUSL VisUsl ON ((VisUsl.CNTRCTANNX_ID = CntrctItm.CNTRCTANNX_ID) AND (VisUsl.USL_CD = "
            "CntrctItm.USL_ID)) LEFT OUTER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD) LEFT OUTER JOIN "
            "MEDPERSSET MpsVis ON (MpsVis.MDPRSSET_ID = VisMed.MDPRSSET_ID) LEFT OUTER JOIN PERSON PrsR ON "
            "(PrsR.PRS_CD = VisMed.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(VisMed.PRS_CD, CURRENT_DATE) HR ON "
            "(HR.PRS_ID_OUT = VisMed.PRS_CD)")
            .arg(cntrctLstCustCols(), placeholders, cntrctLstCustJoins(), doctJoin) +
        where;
    TIBQuery* q = DtMdQry->IBqryRead1();
    BrindleOpen(q, SqlText);
    BrindleLoadTable(*clDSSel, q);
    frmIndic->StepIt();
    // The additional realisation of the same contracts, appended by name.
    SqlText =
        QStringLiteral(
            "SELECT Cntrct.CNTRCTTP_ID, Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
            "Cntrct.CNTRCT_SM, Cntrct.CNTRCT_SM_CR, Cntrct.CNTRCT_SM_CR_ADD, Cntrct.CNTRCT_SM_DB, "
            "CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, CntrctItm.USL_ID, CntrctItm.CNTRCTITM_QTTY, "
            "CntrctItm.CNTRCTITM_PRICE, CAST(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, CntrctItm.CNTRCTITM_QTTY, 1) AS NUMERIC(18, 2)) AS "
            "C_CNTRCTITM_SM, CAST(ITEM_CHARGE(CrAdd.CNTRCTCRADD_PRICE, CrAdd.CNTRCTCRADD_QTTY, 1) AS NUMERIC(18, 2)) AS "
            "C_CNTRCTITM_SM_CR, U.USL_CD_JOIN, U.USL_NAME_JOIN, CrAdd.CNTRCTCRADD_QTTY AS VISUSL_QTY, "
            "CrAdd.CNTRCTCRADD_DT AS VIS_DT, %1, Cntrct.PRS_ID AS PRS_CD_RCP, H.PRS_SURNAME AS PRS_SURNAME_RCP, "
            "H.PRS_NAME AS PRS_NAME_RCP, H.PRS_PATRONYMIC AS PRS_PATRONYMIC_RCP, H.PRS_SEX AS PRS_SEX_RCP, "
            "Prs.PRS_DT_BITH AS PRS_DT_BITH_RCP, Cntrct.DOCTSPC_ID AS MDPRSSET_ID, Cntrct.DOCTSPC_ID AS MDPRSSET_DESCR, "
            "Cntrct.DOCTSPC_ID AS MDPRSSET_ID_CR, Cntrct.DOCTSPC_ID AS MDPRSSET_DESCR_CR, Pk.PKND_NAME FROM CONTRACT "
            "Cntrct INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) INNER JOIN "
            "CONTRACTITM CntrctItm ON (CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) INNER JOIN CONTRACTCRADD "
            "CrAdd ON ((CrAdd.CNTRCT_ID = Cntrct.CNTRCT_ID) AND (CrAdd.USL_ID = CntrctItm.USL_ID)) LEFT OUTER JOIN USL "
            "U ON (U.USL_CD = CntrctItm.USL_ID)%2%3")
            .arg(cntrctLstCustCols(), cntrctLstCustJoins(), doctJoin) +
        where;
    BrindleOpen(q, SqlText);
    for (q->First(); !q->Eof(); q->Next()) BrindleAppendRow(*clDSSel, q);
    q->Close();
    frmIndic->StepIt();
    // The texts of each row and the whole realised sum.
    static const char* const kinds[] = {"Договор с юридическим лицом", "Договор со страховой компанией",
                                        "Договор с физическим лицом"};
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      const int kind = VarToIntDef(clDSSel->FieldValue(QStringLiteral("CNTRCTTP_ID")), 0);
      if (kind >= 1 && kind <= 3)
        BrindleSet(*clDSSel, "CNTRCTTP_DESCR", QStringLiteral("%1, %2").arg(kind).arg(QString::fromUtf8(kinds[kind - 1])));
      BrindleSet(*clDSSel, "CUST_DESCR", RepCntrctCustDescr(clDSSel.get(), *Person));
      if (!clDSSel->FieldByName(QStringLiteral("PRS_CD_RCP"))->IsNull())
        BrindleSet(*clDSSel, "PRS_DESCR_RCP", BrindlePrsRowText(clDSSel.get(), "PRS_CD_RCP", "_RCP", 128));
      BrindleSet(*clDSSel, "C_CNTRCT_SM_CR",
                 BrindleMoney(BrindleCents(clDSSel->FieldValue(QStringLiteral("CNTRCT_SM_CR"))) +
                              BrindleCents(clDSSel->FieldValue(QStringLiteral("CNTRCT_SM_CR_ADD")))));
      clDSSel->Post();
    }
    return SelReady(QStringLiteral(
        "CNTRCTTP_ID;JOB_NAME;INSC_NAME;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;CNTRCT_DT_BEG;CNTRCT_NMB;CNTRCTANNX_NMB;"
        "USL_CD_JOIN"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepCntrctLstExt::GetRepTitle(QString& title) {
  title = QStringLiteral("Список договоров (развернутый) за период: ") + BrindlePeriod(DtBeg, DtEnd);
}

void TRepCntrctLstExt::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Врач: %1; Длительность договора: %2")
              .arg(RepFilterDescr(*AppProcObj, 10, IsPrmDoctChecked, DoctIdSet),
                   cntrctLstDurationDescr(*AppProcObj, IsPrmCntrctDurationChecked, CntrctDurationId));
}

// ------------------------------------------------ the services by staff set

TRepCntrctUslLst::TRepCntrctUslLst(TDtMdObj* dtMdObj, int lpuId, const TReportPrm* prm)
    : TRepBase(prm->RepFileName.Get(), dtMdObj),
      LPUId(lpuId),
      DtBeg(PrmToDate(prm->DtBeg)),
      DtEnd(PrmToDate(prm->DtEnd)),
      IsPrmDoctChecked(prm->IsPrmDoctChecked),
      DoctIdSet(prm->DoctIdSet.Get()),
      IsPrmUslChecked(prm->IsPrmUslChecked),
      UslIdSet(prm->UslIdSet.Get()),
      IsPrmCntrctDurationChecked(prm->IsPrmCntrctDurationChecked),
      CntrctDurationId(prm->CntrctDurationId) {}

bool TRepCntrctUslLst::Prepare() {
  try {
    ErrMsg.clear();
    DefineSel([](TClientDataSet& ds) {
      const std::vector<TBrindleField> fields = {
          {"JOB_CD", ftString, 6},          {"JOB_NAME", ftString, 240},       {"INSC_CD", ftString, 8},
          {"INSC_NAME", ftString, 64},      {"PRS_ID", ftInteger, 0},          {"PRS_DESCR", ftString, 128},
          {"PRS_ADDR_DESCR", ftString, 240}, {"CUST_DESCR", ftString, 240},    {"CNTRCTTP_ID", ftSmallint, 0},
          {"CNTRCT_ID", ftInteger, 0},      {"CNTRCT_NMB", ftInteger, 0},      {"CNTRCT_DT_BEG", ftDateTime, 0},
          {"CNTRCT_DT_END", ftDateTime, 0}, {"CNTRCT_SM", ftBCD, 2},           {"CNTRCT_SM_CR", ftBCD, 2},
          {"CNTRCT_SM_CR_ADD", ftBCD, 2},   {"CNTRCT_SM_DB", ftBCD, 2},        {"CNTRCTANNX_ID", ftInteger, 0},
          {"CNTRCTANNX_NMB", ftInteger, 0}, {"USL_ID", ftInteger, 0},         {"CNTRCTITM_QTTY", ftBCD, 1},
          {"CNTRCTITM_PRICE", ftBCD, 2},    {"C_CNTRCTITM_SM", ftBCD, 2},      {"C_CNTRCTITM_SM_CR", ftBCD, 2},
          {"USL_CD", ftString, 15},         {"USL_NAME", ftString, 160},       {"MDPRSSET_ID", ftInteger, 0},
          {"MDPRSSET_DESCR", ftString, 480}, {"PKND_NAME", ftString, 32},      {"VIS_DT_SET", ftString, 240},
          {"PRS_DESCR_RCP", ftString, 240}, {"DOCT_PLAN", ftString, 4},        {"DOCT_FACT", ftString, 4}};
      for (const TBrindleField& f : fields) ds.FieldDefs.Add(QLatin1String(f.Name), f.Type, f.Size);
    });
    clDSSel->SetIndexFieldNames(QStringLiteral("MDPRSSET_DESCR;USL_CD;CNTRCT_NMB;CNTRCTANNX_NMB"));
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

void TRepCntrctUslLst::AppendCommon(TDataSet* row) {
  clDSSel->Append();
  BrindleSet(*clDSSel, "CUST_DESCR", RepCntrctCustDescr(row, *Person));
  BrindleCopy(*clDSSel, row,
              {"CNTRCT_ID", "CNTRCT_NMB", "CNTRCTANNX_ID", "CNTRCTANNX_NMB", "CNTRCT_DT_BEG", "CNTRCT_DT_END",
               "MDPRSSET_ID", "CNTRCTITM_QTTY", "CNTRCTITM_PRICE", "USL_ID", "USL_CD"});
  BrindleSet(*clDSSel, "MDPRSSET_DESCR", VarToStr(row->FieldValue(QStringLiteral("MDPRSSET_DESCR"))).left(480));
  BrindleSet(*clDSSel, "USL_NAME", VarToStr(row->FieldValue(QStringLiteral("USL_NAME"))).left(160));
  const QVariant qty = row->FieldValue(QStringLiteral("CNTRCTITM_QTTY"));
  const QVariant price = row->FieldValue(QStringLiteral("CNTRCTITM_PRICE"));
  if (!VarIsClear(qty) && !VarIsClear(price))
    BrindleSet(*clDSSel, "C_CNTRCTITM_SM", ItemCharge(price.toDouble(), qty.toDouble(), TPayCf::None()));
}

TDataSet* TRepCntrctUslLst::BuildDataSet() {
  try {
    StartIndic(2);
    if (!Prepare()) throw Exception(ErrMsg);
    const QString period = cntrctLstPeriodOfLpu(LPUId, DtBeg, DtEnd);
    const QString filters =
        RepIdListCond(QStringLiteral(" AND (DoctSpc.DOCT_ID IN (%1))"), IsPrmDoctChecked, DoctIdSet) +
        RepIdListCond(QStringLiteral(" AND (CntrctItm.USL_ID IN (%1))"), IsPrmUslChecked, UslIdSet) +
        BrindleCntrctDurationCond(IsPrmCntrctDurationChecked, CntrctDurationId);
    const QString head = QStringLiteral(
        "SELECT DISTINCT Cntrct.CNTRCTTP_ID, Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, "
        "Cntrct.CNTRCT_DT_END, CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, CntrctItm.CNTRCTITM_QTTY, "
        "CntrctItm.CNTRCTITM_PRICE, U.USL_CDE AS USL_CD, U.USL_NAME, Mps.MDPRSSET_ID, Mps.MDPRSSET_DESCR, Pk.PKND_NAME, ") +
                         cntrctLstCustCols();
    // The staff set through which the doctor filter runs, by its members.
    const auto staffJoins = [](const char* setCol) {
      return QStringLiteral(
                 " LEFT OUTER JOIN MEDPERSSET Mps ON (Mps.MDPRSSET_ID = %1) LEFT OUTER JOIN MEDPERSSETITM MdPrsSetItm "
                 "ON (MdPrsSetItm.MDPRSSET_ID = %1) LEFT OUTER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = "
                 "MdPrsSetItm.DOCTSPC_ID)")
          .arg(QLatin1String(setCol));
    };
    const QString key = QStringLiteral("MDPRSSET_ID;USL_ID;CNTRCTANNX_ID");
    const auto keyOf = [](TDataSet* row) {
      return QVariantList{row->FieldValue(QStringLiteral("MDPRSSET_ID")), row->FieldValue(QStringLiteral("USL_ID")),
                          row->FieldValue(QStringLiteral("CNTRCTANNX_ID"))};
    };
    // The planned items.
    SqlText = head +
              QStringLiteral(", CntrctItm.USL_ID FROM CONTRACT Cntrct INNER JOIN CONTRACTANNX CntrctAnnx ON "
                             "(CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) INNER JOIN CONTRACTITM CntrctItm ON "
                             "(CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) INNER JOIN USL U ON (U.USL_CD = "
                             "CntrctItm.USL_ID)") +
              staffJoins("CntrctItm.MDPRSSET_ID") + cntrctLstCustJoins() + period + filters;
    TIBQuery* q = DtMdQry->IBqryRead1();
    BrindleOpen(q, SqlText);
    for (q->First(); !q->Eof(); q->Next()) {
      if (clDSSel->Locate(key, keyOf(q))) continue;
      AppendCommon(q);
      BrindleSet(*clDSSel, "DOCT_PLAN", QStringLiteral("Да"));
      clDSSel->Post();
    }
    q->Close();
    frmIndic->StepIt();
    // The services rendered against the annexes, by the visit's staff set.
    SqlText = head +
              QStringLiteral(
                  ", VisUsl.USL_CD AS USL_ID, VisMed.PRS_CD AS PRS_CD_RCP, HR.PRS_SURNAME AS PRS_SURNAME_RCP, HR.PRS_NAME "
                  "AS PRS_NAME_RCP, HR.PRS_PATRONYMIC AS PRS_PATRONYMIC_RCP, HR.PRS_SEX AS PRS_SEX_RCP, "
                  "PrsR.PRS_DT_BITH AS PRS_DT_BITH_RCP FROM CONTRACT Cntrct INNER JOIN CONTRACTANNX CntrctAnnx ON "
                  "(CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) INNER JOIN VISITUSL VisUsl ON (VisUsl.CNTRCTANNX_ID = "
                  "CntrctAnnx.CNTRCTANNX_ID) INNER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD) INNER "
                  "JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) LEFT OUTER JOIN CONTRACTITM CntrctItm ON "
                  "((CntrctItm.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID) AND (CntrctItm.USL_ID = VisUsl.USL_CD)) LEFT OUTER "
                  "JOIN PERSON PrsR ON (PrsR.PRS_CD = VisMed.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(VisMed.PRS_CD, "
                  "CURRENT_DATE) HR ON (HR.PRS_ID_OUT = VisMed.PRS_CD)") +
              staffJoins("VisMed.MDPRSSET_ID") + cntrctLstCustJoins() + period +
              QStringLiteral(" AND (VisUsl.CNTRCTANNX_ID IS NOT NULL)") + filters;
    BrindleOpen(q, SqlText);
    TIBQuery* q2 = DtMdQry->IBqryRead2();
    for (q->First(); !q->Eof(); q->Next()) {
      if (clDSSel->Locate(key, keyOf(q)))
        clDSSel->Edit();
      else
        AppendCommon(q);
      const int annx = q->FieldByName(QStringLiteral("CNTRCTANNX_ID"))->AsInteger();
      const int usl = q->FieldByName(QStringLiteral("USL_ID"))->AsInteger();
      if (!q->FieldByName(QStringLiteral("PRS_CD_RCP"))->IsNull())
        BrindleSet(*clDSSel, "PRS_DESCR_RCP", BrindlePrsRowText(q, "PRS_CD_RCP", "_RCP", 240));
      QStringList dates;
      // each visit day once
      BrindleOpen(q2, QStringLiteral("SELECT DISTINCT CAST(VisMed.VIS_DT AS DATE) FROM VISITUSL VisUsl INNER JOIN "
                                       "VISITMED VisMed ON "
                                       "(VisMed.VISMD_CD = VisUsl.VISMD_CD) WHERE (VisUsl.CNTRCTANNX_ID = %1) AND "
                                       "(VisUsl.USL_CD = %2) ORDER BY 1")
                            .arg(annx)
                            .arg(usl));
      for (q2->First(); !q2->Eof(); q2->Next()) dates << DateToStr(q2->Field(0)->AsDate());
      q2->Close();
      BrindleSet(*clDSSel, "VIS_DT_SET", dates.join(QStringLiteral("; ")).left(240));
      BrindleSet(*clDSSel, "C_CNTRCTITM_SM_CR",
                 QryGetValue(q2,
                             QStringLiteral("SELECT SUM(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, VisUsl.VISUSL_QTY, 1)) FROM VISITUSL "
                                            "VisUsl INNER JOIN CONTRACTITM CntrctItm ON ((CntrctItm.CNTRCTANNX_ID = "
                                            "VisUsl.CNTRCTANNX_ID) AND (CntrctItm.USL_ID = VisUsl.USL_CD)) WHERE "
                                            "(VisUsl.CNTRCTANNX_ID = %1) AND (VisUsl.USL_CD = %2)")
                                 .arg(annx)
                                 .arg(usl),
                             0));
      BrindleSet(*clDSSel, "DOCT_FACT", QStringLiteral("Да"));
      clDSSel->Post();
    }
    q->Close();
    return SelReady();
  } catch (const std::exception& e) {
    if (DtMdQry->IBqryRead2()->Active()) DtMdQry->IBqryRead2()->Close();
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepCntrctUslLst::GetRepTitle(QString& title) {
  title = QStringLiteral("Список услуг по договорам за период: ") + BrindlePeriod(DtBeg, DtEnd);
}

void TRepCntrctUslLst::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Врач: %1; Услуга: %2; Длительность договора: %3")
              .arg(RepFilterDescr(*AppProcObj, 10, IsPrmDoctChecked, DoctIdSet),
                   RepFilterDescr(*AppProcObj, 46, IsPrmUslChecked, UslIdSet),
                   cntrctLstDurationDescr(*AppProcObj, IsPrmCntrctDurationChecked, CntrctDurationId));
}

// ---------------------------------------------------- registered patients

TRepCntrctPrsLstRgstr::TRepCntrctPrsLstRgstr(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId,
                                             const QDate& dtBeg, const QDate& dtEnd, bool isPrmDoctChecked,
                                             const QString& doctIdSet, bool isPrmPodrChecked, const QString& podrIdSet)
    : TRepBase(repFileName, dtMdObj),
      LPUId(lpuId),
      DtBeg(dtBeg),
      DtEnd(dtEnd),
      IsPrmDoctChecked(isPrmDoctChecked),
      DoctIdSet(doctIdSet),
      IsPrmPodrChecked(isPrmPodrChecked),
      PodrIdSet(podrIdSet) {}

TDataSet* TRepCntrctPrsLstRgstr::BuildDataSet() {
  try {
    StartIndic(2);
    SqlText =
        QStringLiteral(
            "SELECT Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, CntrctAnnx.CNTRCTANNX_NMB, "
            "U.USL_CD_JOIN, U.USL_NAME_JOIN, Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, "
            "Prs.PRS_DT_BITH, CntrctItm.MDPRSSET_ID, Mps.MDPRSSET_DESCR, Pdr.PODR_CD_JOIN, Pdr.PODR_NAME_JOIN, "
            "CAST(NULL AS VARCHAR(%1)) AS PRS_DESCR, CAST(NULL AS VARCHAR(400)) AS USL_DESCR FROM CONTRACT Cntrct INNER "
            "JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) INNER JOIN CONTRACTITM CntrctItm "
            "ON (CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) INNER JOIN USL U ON (U.USL_CD = CntrctItm.USL_ID) "
            "INNER JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) LEFT OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, "
            "Cntrct.CNTRCT_DT_BEG) H ON (H.PRS_ID_OUT = Cntrct.PRS_ID) LEFT OUTER JOIN MEDPERSSET Mps ON "
            "(Mps.MDPRSSET_ID = CntrctItm.MDPRSSET_ID) LEFT OUTER JOIN PODR Pdr ON (Pdr.PODR_ID = Cntrct.PODR_ID) "
            "WHERE (Cntrct.CNTRCT_DT_END BETWEEN %2) AND (Cntrct.LPU_ID = %3)")
            .arg(160)
            .arg(cntrctLstBetween(DtBeg, DtEnd))
            .arg(LPUId) +
        RepIdListCond(QStringLiteral(
                          " AND EXISTS (SELECT MdPrsSetItm2.MDPRSSET_ID FROM MEDPERSSETITM MdPrsSetItm2 INNER JOIN "
                          "DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm2.DOCTSPC_ID) WHERE "
                          "(MdPrsSetItm2.MDPRSSET_ID = CntrctItm.MDPRSSET_ID) AND (DoctSpc.DOCT_ID IN (%1)))"),
                      IsPrmDoctChecked, DoctIdSet) +
        RepIdListCond(QStringLiteral(" AND (Cntrct.PODR_ID IN (%1))"), IsPrmPodrChecked, PodrIdSet);
    TIBQuery* q = DtMdQry->IBqryRead1();
    BrindleOpen(q, SqlText);
    BrindleLoadTable(*clDSSel, q);
    frmIndic->StepIt();
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      BrindleSet(*clDSSel, "PRS_DESCR", BrindlePrsRowText(clDSSel.get(), "PRS_CD", "", 160));
      BrindleSet(*clDSSel, "USL_DESCR",
                 QStringLiteral("%1, %2")
                     .arg(BrindleText(clDSSel.get(), "USL_CD_JOIN"), BrindleText(clDSSel.get(), "USL_NAME_JOIN"))
                     .left(400));
      clDSSel->Post();
    }
    return SelReady(QStringLiteral("MDPRSSET_DESCR;PRS_SURNAME;PRS_NAME"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepCntrctPrsLstRgstr::GetRepTitle(QString& title) {
  title = QStringLiteral("Список зарегистрированных пациентов за период: ") + BrindlePeriod(DtBeg, DtEnd);
}

void TRepCntrctPrsLstRgstr::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Врач/средний персонал: %1; Подразделение: %2")
              .arg(RepFilterDescr(*AppProcObj, 11, IsPrmDoctChecked, DoctIdSet),
                   RepFilterDescr(*AppProcObj, 24, IsPrmPodrChecked, PodrIdSet));
}

// ----------------------------------------------------- unsettled contracts

TRepCntrctPrsLstSld::TRepCntrctPrsLstSld(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId,
                                         const QDate& dtBeg, const QDate& dtEnd, bool isCalcSld)
    : TRepBase(repFileName, dtMdObj, TIndicCancel::Polls), LPUId(lpuId), DtBeg(dtBeg), DtEnd(dtEnd), IsCalcSld(isCalcSld) {}

namespace {
// The unsettled contracts of the institution ending in the period: the
// paid sum differs from the realised sums, each null counting as 0.
QString cntrctLstSldCond(int lpuId, const QDate& beg, const QDate& end) {
  return QStringLiteral(
             "(Cntrct.LPU_ID = %1) AND (Cntrct.CNTRCT_DT_END BETWEEN %2) AND ((COALESCE(Cntrct.CNTRCT_SM_DB, 0) - "
             "(COALESCE(Cntrct.CNTRCT_SM_CR, 0) + COALESCE(Cntrct.CNTRCT_SM_CR_ADD, 0))) <> 0)")
      .arg(lpuId)
      .arg(cntrctLstBetween(beg, end));
}
}  // namespace

void TRepCntrctPrsLstSld::CalcSld() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  std::vector<int> ids;
  SqlText = QStringLiteral("SELECT Cntrct.CNTRCT_ID FROM CONTRACT Cntrct WHERE ") +
            cntrctLstSldCond(LPUId, DtBeg, DtEnd) + QStringLiteral(" ORDER BY Cntrct.CNTRCT_ID");
  BrindleOpen(q, SqlText);
  for (q->First(); !q->Eof(); q->Next()) ids.push_back(q->Field(0)->AsInteger());
  q->Close();
  frmIndic->SetMaxValue(std::max<int>(1, int(ids.size())));
  // Its own write transaction: every contract recomputed, or none.
  TWriteScope scope(DtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
  for (int id : ids) {
    for (const char* proc : {"UPD_CONTRACT_SM_CR", "UPD_CONTRACT_SM_CR_ADD"}) {
      if (!SqlExec(DtMdObj->IBSQLWrite(), QStringLiteral("EXECUTE PROCEDURE %1(%2)").arg(QLatin1String(proc)).arg(id),
                   ErrMsg))
        throw Exception(ErrMsg);
    }
    QCoreApplication::processEvents();
    if (frmIndic->CancelRequested()) throw Exception(QString::fromUtf8(cCntrctLstCancel));
    frmIndic->StepIt();
  }
  scope.Commit();
}

TDataSet* TRepCntrctPrsLstSld::BuildDataSet() {
  try {
    StartIndic(0, QStringLiteral("Подготовка отчета..."));
    if (IsCalcSld) CalcSld();
    frmIndic->SetMaxValue(1);
    SqlText = QStringLiteral(
                  "SELECT Prs.PRS_CD AS PRS_ID, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                  "Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, CAST(COALESCE(Cntrct.CNTRCT_SM_DB, 0) - "
                  "(COALESCE(Cntrct.CNTRCT_SM_CR, 0) + COALESCE(Cntrct.CNTRCT_SM_CR_ADD, 0)) AS NUMERIC(18, 2)) AS "
                  "CNTRCT_SLD FROM CONTRACT Cntrct INNER JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) LEFT OUTER JOIN "
                  "GET_PERSHIST(Cntrct.PRS_ID, Cntrct.CNTRCT_DT_BEG) H ON (H.PRS_ID_OUT = Cntrct.PRS_ID) WHERE ") +
              cntrctLstSldCond(LPUId, DtBeg, DtEnd) +
              QStringLiteral(" ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH");
    TIBQuery* q = DtMdQry->IBqryRead1();
    BrindleOpen(q, SqlText);
    BrindleLoadTable(*clDSSel, q);
    return SelReady();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepCntrctPrsLstSld::GetRepTitle(QString& title) {
  title = QStringLiteral("Список пациентов с открытыми договорами за период: ") + BrindlePeriod(DtBeg, DtEnd);
}
