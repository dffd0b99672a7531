/*
 * Builds two linked reports on the services of one request in a period: the amounts per service
 * and staff set, and the persons behind one of those lines. A click in the first report passes the
 * line's tag to ReportClickObject, which turns it into a service and a staff set and runs the
 * second report with the same request and period. Both take their tables from one shared FROM
 * text, so that a line and its persons rest on the same joins. The data are read on IBqryRead1,
 * and titles and descriptions on IBqryRead2.
 */
#include "RepRqstDoctLoad.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Text.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepReport.h"
#include "VarUtils.h"

#include <map>
#include <vector>

namespace {
// The values are passed in one arg() call, which replaces all places in a single pass, so a
// request number that contains a percent sign and a digit is not taken for a placeholder.
// Character 13 breaks the title into two lines.
QString rqstRepLoadTitle(TIBQuery& q, int rqstId, const QDate& beg, const QDate& end) {
  QString nmb, dt;
  RepRqstNmbDt(q, rqstId, nmb, dt);
  return QStringLiteral("Загрузка медперсонала по заявке (№ %1 от %2)%3 за период: %4 - %5")
      .arg(nmb, dt, QString(QChar(13)), DateToStr(beg), DateToStr(end));
}

// The cases of the request closed in the period and their visit services of a case's service.
// The cases are reached by their request; the period's test is kept off the
// index on the case's end ("+ 0"), the range of every case of the period.
const char* const rqstRepLoadFrom =
    " FROM PERSSLUCH PrsSl INNER JOIN REQUEST Rqst ON (Rqst.RQST_ID = PrsSl.RQST_ID) INNER JOIN VISITUSL VisUsl ON "
    "(VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD) INNER JOIN "
    "USL U ON (U.USL_CD = VisUsl.USL_CD) INNER JOIN PERSSLUCHUSL PrsSlUsl ON ((PrsSlUsl.PRSSL_ID = PrsSl.PRSSL_ID) AND "
    "(PrsSlUsl.USL_ID = VisUsl.USL_CD))";
}  // namespace

// Returns the query it was given, already open, so a call can be used directly as an argument.
// Rows from an earlier use of the same query are lost.
TIBQuery& RepRqstOpen(TIBQuery& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds) {
  q.Close();
  q.SetSQL(sql);
  for (const auto& [name, value] : binds) q.ParamByName(name).SetAsVariant(value);
  q.Open();
  return q;
}

// Number and date are only decoration for a title, so a failed read is swallowed and leaves both
// empty, as does a request that is not found. The report still prints, with gaps in its heading.
void RepRqstNmbDt(TIBQuery& q, int rqstId, QString& nmb, QString& dt) {
  nmb.clear();
  dt.clear();
  try {
    RepRqstOpen(q, QStringLiteral("SELECT RQST_NMB, RQST_DT FROM REQUEST WHERE RQST_ID = :RQST_ID"),
                {{QStringLiteral("RQST_ID"), rqstId}});
    if (!q.Eof()) {
      nmb = VarToStr(q.Field(0)->Value());
      const QVariant d = q.Field(1)->Value();
      dt = VarIsClear(d) ? QString() : DateToStr(d.toDate());
    }
    q.Close();
  } catch (const std::exception&) {
    if (q.Active()) q.Close();
    nmb.clear();
    dt.clear();
  }
}

// ------------------------------------------------------ the staff load

TRepRqstDoctLoad::TRepRqstDoctLoad(const QString& repFileName, TDtMdObj* dtMdObj, int rqstId, const QDate& dtBeg,
                                   const QDate& dtEnd, bool doctChecked, const QString& doctIdSet)
    : TRepBase(repFileName, dtMdObj), RqstId(rqstId), DtBeg(dtBeg), DtEnd(dtEnd), DoctChecked(doctChecked),
      DoctIdSet(doctIdSet) {}

// The click handler has to be in place before the base class runs the report. It captures this,
// and the guard clears it when the run ends, even through an exception.
bool TRepRqstDoctLoad::Execute(bool show) {
  frxReport->OnClickObject = [this](const TRepPreparedObj& o) { ReportClickObject(o); };
  struct TUnhook {
    TfrxReport& Report;
    ~TUnhook() { Report.OnClickObject = nullptr; }
  } unhook{*frxReport};
  return TRepBase::Execute(show);
}

TDataSet* TRepRqstDoctLoad::BuildDataSet() {
  try {
    StartIndic(3);
    // A visit service counts once: the doctors are tested on its staff set.
    const QString doct = RepIdListCond(
        QStringLiteral(" AND EXISTS (SELECT 1 FROM MEDPERSSETITM MpsItm INNER JOIN DOCTSPEC DoctSpc ON "
                       "(DoctSpc.DOCTSPC_ID = MpsItm.DOCTSPC_ID) WHERE (MpsItm.MDPRSSET_ID = VisMed.MDPRSSET_ID) AND "
                       "(DoctSpc.DOCT_ID IN (%1)))"),
        DoctChecked, DoctIdSet);
    // These are the non-aggregated columns of the SELECT below, and a column added there must be
    // added here too. The price and both staff sets are part of the key, so one service can take
    // several lines.
    const QString groupCols = QStringLiteral(
        "VisUsl.USL_CD, U.USL_CD_JOIN, U.USL_NAME_JOIN, VisMed.MDPRSSET_ID, VisUsl.MDPRSSET_ID_DIR, "
        "CntrctItm.CNTRCTITM_PRICE, Mps.MDPRSSET_DESCR, MpsDir.MDPRSSET_DESCR");
    // The contract item is joined from outside, so a service absent from the contract keeps its
    // line and quantity but has no price. The arg() call applies to the last literal alone, before
    // the parts are joined, so placeholders in the other parts would not be filled.
    SqlText = QStringLiteral(
                  "SELECT VisUsl.USL_CD AS USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, VisMed.MDPRSSET_ID, "
                  "VisUsl.MDPRSSET_ID_DIR, CntrctItm.CNTRCTITM_PRICE AS USL_PRICE, Mps.MDPRSSET_DESCR, "
                  "MpsDir.MDPRSSET_DESCR AS MDPRSSET_DESCR_DIR, CAST(NULL AS NUMERIC(18, 2)) AS USL_SM_MDPRS, CAST(NULL "
                  "AS NUMERIC(18, 2)) AS USL_SM_MDPRS_DIR, SUM(VisUsl.VISUSL_QTY) AS USL_QTTY, "
                  "SUM(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, VisUsl.VISUSL_QTY * PrsSlUsl.PRSSLU_USL_PAY, 1)) AS USL_SM") +
              QLatin1String(rqstRepLoadFrom) +
              QStringLiteral(" LEFT OUTER JOIN CONTRACTITM CntrctItm ON ((CntrctItm.CNTRCTANNX_ID = Rqst.CNTRCTANNX_ID) "
                             "AND (CntrctItm.USL_ID = VisUsl.USL_CD)) LEFT OUTER JOIN MEDPERSSET Mps ON "
                             "(Mps.MDPRSSET_ID = VisMed.MDPRSSET_ID) LEFT OUTER JOIN MEDPERSSET MpsDir ON "
                             "(MpsDir.MDPRSSET_ID = VisUsl.MDPRSSET_ID_DIR) WHERE (PrsSl.RQST_ID = :RQST_ID) AND "
                             "(PrsSl.PRSSL_DT_END + 0 BETWEEN :DTBEG AND :DTEND)%1 GROUP BY %2")
                  .arg(doct, groupCols);
    TIBQuery& q = RepRqstOpen(*DtMdQry->IBqryRead1(), SqlText,
                              {{QStringLiteral("RQST_ID"), RqstId}, {QStringLiteral("DTBEG"), DtBeg},
                               {QStringLiteral("DTEND"), DtEnd}});
    frmIndic->StepIt();
    BrindleLoadTable(*clDSSel, &q);
    frmIndic->StepIt();
    // The whole amount is credited to the performing set and again to the directing one, each only
    // where that set exists. A line of 1500 with both sets shows 1500 in both columns, so the two
    // are separate views and not shares to be added up.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      const QVariant sm = clDSSel->FieldValue(QStringLiteral("USL_SM"));
      clDSSel->Edit();
      if (!VarIsClear(clDSSel->FieldValue(QStringLiteral("MDPRSSET_ID")))) BrindleSet(*clDSSel, "USL_SM_MDPRS", sm);
      if (!VarIsClear(clDSSel->FieldValue(QStringLiteral("MDPRSSET_ID_DIR")))) BrindleSet(*clDSSel, "USL_SM_MDPRS_DIR", sm);
      clDSSel->Post();
    }
    return SelReady(QStringLiteral("USL_CD_JOIN"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

// Drops the last four characters, so "RqstLoad.fr3" becomes "RqstLoadDetail.fr3". The name must
// end in a three-letter extension, and the detail template has to lie beside the main one.
QString TRepRqstDoctLoad::DetailFileName(const QString& repFileName) {
  return repFileName.left(repFileName.size() - 4) + QStringLiteral("Detail.fr3");
}

// The tag is "service;set": "15;7" opens service 15 for set 7, while "15;" and "15;0" both mean
// lines without a set. "15" and "15;abc" are ignored, and items after the second are not looked
// at.
void TRepRqstDoctLoad::ReportClickObject(const TRepPreparedObj& obj) {
  if (obj.Name != u"memUslDescr" && obj.Name != u"memMdPrsSetDescr") return;
  // A tag without two whole numbers is no line to open.
  const QStringList items = obj.TagStr.split(QLatin1Char(';'));
  if (items.size() < 2) return;
  bool okUsl = false, okSet = false;
  const int uslId = items[0].trimmed().toInt(&okUsl);
  // An empty second item is the tag of a line without staff set, as "0".
  const QString setText = items[1].trimmed();
  const int setId = setText.isEmpty() ? 0 : setText.toInt(&okSet);
  if (setText.isEmpty()) okSet = true;
  if (!okUsl || !okSet) return;
  try {
    // Set 0 is passed on as Null, which the detail query turns into IS NULL. The doctor filter is
    // not passed because it tests only the set of the visit, which the detail fixes itself. The
    // directing set is not passed either, so lines differing only in it open the same list.
    TRepRqstDoctLoadDetail detail(DetailFileName(RepFileName), DtMdObj, RqstId, DtBeg, DtEnd, uslId,
                                  setId == 0 ? QVariant() : QVariant(setId));
    detail.Execute(true);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

void TRepRqstDoctLoad::GetRepTitle(QString& title) {
  title = rqstRepLoadTitle(*DtMdQry->IBqryRead2(), RqstId, DtBeg, DtEnd);
}

// ------------------------------------------------------ the patients of a line

TRepRqstDoctLoadDetail::TRepRqstDoctLoadDetail(const QString& repFileName, TDtMdObj* dtMdObj, int rqstId,
                                               const QDate& dtBeg, const QDate& dtEnd, int uslId,
                                               const QVariant& mdPrsSetId)
    : TRepBase(repFileName, dtMdObj), RqstId(rqstId), DtBeg(dtBeg), DtEnd(dtEnd), UslId(uslId), MdPrsSetId(mdPrsSetId) {}

// DISTINCT lists a person once however many matching services there are. The name is the one valid
// at the start of the case, so a person whose name changed between two cases can appear twice.
TDataSet* TRepRqstDoctLoadDetail::BuildDataSet() {
  try {
    StartIndic(1);
    const bool noSet = VarIsClear(MdPrsSetId);
    SqlText = QStringLiteral("SELECT DISTINCT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, "
                             "Prs.PRS_DT_BITH") +
              QLatin1String(rqstRepLoadFrom) +
              QStringLiteral(" INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN "
                             "GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG) H ON (H.PRS_ID_OUT = PrsSl.PRS_CD) WHERE "
                             "(PrsSl.RQST_ID = :RQST_ID) AND (PrsSl.PRSSL_DT_END + 0 BETWEEN :DTBEG AND :DTEND) AND "
                             "(VisUsl.USL_CD = :USL_ID) AND (VisMed.MDPRSSET_ID %1) ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
                             "H.PRS_PATRONYMIC")
                  .arg(noSet ? QStringLiteral("IS NULL") : QStringLiteral("= :MDPRSSET_ID"));
    std::vector<std::pair<QString, QVariant>> binds{{QStringLiteral("RQST_ID"), RqstId},
                                                    {QStringLiteral("DTBEG"), DtBeg},
                                                    {QStringLiteral("DTEND"), DtEnd},
                                                    {QStringLiteral("USL_ID"), UslId}};
    // The placeholder is in the SQL only when a set is given, so it is bound under the same
    // condition. Comparing with "=" would never match a Null set, hence the two forms.
    if (!noSet) binds.emplace_back(QStringLiteral("MDPRSSET_ID"), MdPrsSetId);
    BrindleLoadTable(*clDSSel, &RepRqstOpen(*DtMdQry->IBqryRead1(), SqlText, binds));
    return SelReady();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepRqstDoctLoadDetail::GetRepTitle(QString& title) {
  title = rqstRepLoadTitle(*DtMdQry->IBqryRead2(), RqstId, DtBeg, DtEnd) + QLatin1Char(' ');
}

// Tells three situations apart: no set gives the fixed text, a set that is found gives its
// description, and a set without a row gives an empty string.
void TRepRqstDoctLoadDetail::GetRepPrmDescr(QString& descr) {
  QString usl;
  AppProcObj->GetFilterPrmDescr(46, QString::number(UslId), usl);
  QString set = QStringLiteral("Не задано");
  if (!VarIsClear(MdPrsSetId)) {
    TIBQuery& q = RepRqstOpen(*DtMdQry->IBqryRead2(),
                              QStringLiteral("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = :MDPRSSET_ID"),
                              {{QStringLiteral("MDPRSSET_ID"), MdPrsSetId}});
    set = q.Eof() ? QString() : VarToStr(q.Field(0)->Value());
    q.Close();
  }
  descr = QStringLiteral("Услуга: %1;%2Мед перс: %3").arg(usl, QString(QChar(13)), set);
}

