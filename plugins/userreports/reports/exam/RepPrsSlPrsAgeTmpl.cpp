/*
 * Lists the template services of a case's examination kinds, each with its age rows for the
 * person's sex and the age computed for that row. Prepare defines the dataset and BuildDataSet
 * fills it without defining it again, so Prepare has to run first. BuildDataSet reads the person
 * and the creation date, loads the data for the age calculation and the case's kinds, and then
 * queries the templates of those kinds.
 */
#include "RepPrsSlPrsAgeTmpl.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "UnPersSluchMdExmTp.h"
#include "UnVisitMed.h"
#include "VarUtils.h"

// A null case id becomes -1 and is then looked up like any other id.
TRepPrsSlPrsAgeTmpl::TRepPrsSlPrsAgeTmpl(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepBase(prm->RepFileName.Get(), dtMdObj), PrsSlId(prm->PrsSlId.IsNull ? -1 : int(prm->PrsSlId.Value)) {}

bool TRepPrsSlPrsAgeTmpl::Prepare() {
  ErrMsg.clear();
  try {
    BrindleDefine(*clDSSel,
                  {{"GRP_NMB", ftSmallint, 0}, {"USL_CD_JOIN", ftString, 32}, {"USL_NAME", ftString, 320},
                   {"OPER_CD", ftString, 19}, {"PRS_AGE", ftSmallint, 0}, {"AGE_BEG", ftSmallint, 0},
                   {"AGE_END", ftSmallint, 0}, {"AGE_STEP", ftSmallint, 0}, {"AGE_SET", ftString, 480}},
                  QString());
    return true;
  } catch (const std::exception& e) {
    // The failure is kept as text in ErrMsg and signalled by false; nothing is thrown to the
    // caller.
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

TDataSet* TRepPrsSlPrsAgeTmpl::BuildDataSet() {
  try {
    TPrsSlMdExmTpLst kinds(true, DtMdObj);
    TPrsSlUslLst usl(true, nullptr, DtMdObj);
    TIBQuery& q = *DtMdQry->IBqryRead1();
    q.Close();
    q.SetSQL(QStringLiteral("SELECT PrsSl.PRS_CD, Prs.PRS_DT_BITH, PrsSl.PRSSL_DT_CREATE, H.PRS_SEX FROM PERSSLUCH PrsSl "
                            "INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN "
                            "GET_PERSHIST(PrsSl.PRS_CD, CAST(PrsSl.PRSSL_DT_CREATE AS DATE)) H ON (H.PRS_ID_OUT = "
                            "PrsSl.PRS_CD) WHERE PrsSl.PRSSL_ID = :PRSSL_ID"));
    q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(PrsSlId);
    q.Open();
    if (q.Eof()) {
      // A case that isn't found gives an empty list, not an error.
      q.Close();
      clDSSel->First();
      return clDSSel.get();
    }
    const int prsCd = q.FieldValue(QStringLiteral("PRS_CD")).toInt();
    const QVariant bithV = q.FieldValue(QStringLiteral("PRS_DT_BITH"));
    // A missing birth date becomes an invalid QDate and is passed on as such to the age
    // calculation.
    const QDate bith = VarIsClear(bithV) ? QDate() : bithV.toDate();
    const QDate created = q.FieldValue(QStringLiteral("PRSSL_DT_CREATE")).toDateTime().date();
    const QString sex = VarToStr(q.FieldValue(QStringLiteral("PRS_SEX"))).trimmed();
    q.Close();
    // Loaded for the same person and date that GetDDAge is given in the loop below. A failed load
    // is thrown, so it ends in the catch like a query error.
    if (!usl.LoadDDPeriod(prsCd, created)) throw Exception(usl.LastError());
    kinds.SetOwnerId(PrsSlId);
    if (!kinds.LoadAll()) throw Exception(kinds.LastError());
    QString ids;
    kinds.GetMdExmTpIdSet(ids);
    // Without examination kinds the list stays empty.
    if (!ids.isEmpty()) {
      // The kind ids go in as text because an IN list can't be bound as one parameter. OPER_CD is
      // filled only when a service has exactly one operation: one gives its code, none or two give
      // null. The sex test sits in the join condition, so a service without an age row for that
      // sex still appears, with null age limits.
      SqlText = QStringLiteral(
                    "SELECT DISTINCT T.TMPLMDEXM_GRP_NMB, U.USL_CD_JOIN, U.USL_NAME, A.TMPLMDEXMAGE_AGE_SET, "
                    "A.TMPLMDEXMAGE_AGE_BEG, A.TMPLMDEXMAGE_AGE_END, A.TMPLMDEXMAGE_AGE_STEP, CAST((SELECT CASE WHEN "
                    "COUNT(*) = 1 THEN MAX(O.OPER_CD) END FROM USLOPERATION UO INNER JOIN OPERATION O ON (O.OPER_ID = "
                    "UO.OPER_ID) WHERE UO.USL_ID = T.USL_ID) AS VARCHAR(20)) AS OPER_CD FROM TMPLMEDEXM T INNER JOIN USL "
                    "U ON (U.USL_CD = T.USL_ID) LEFT OUTER JOIN TMPLMEDEXMAGE A ON ((A.TMPLMDEXM_ID = T.TMPLMDEXM_ID) "
                    "AND (A.TMPLMDEXMAGE_SEX = :SEX)) WHERE T.MDEXMTP_ID IN (%1) ORDER BY T.TMPLMDEXM_GRP_NMB, "
                    "U.USL_CD_JOIN")
                    .arg(ids);
      q.SetSQL(SqlText);
      q.ParamByName(QStringLiteral("SEX")).SetAsVariant(sex);
      q.Open();
      for (; !q.Eof(); q.Next()) {
        // The age is computed per row because it depends on the row's own age set; a service with
        // two differing age rows gives two lines, which may show different ages.
        const QString ageSet = VarToStr(q.FieldValue(QStringLiteral("TMPLMDEXMAGE_AGE_SET")));
        clDSSel->Append();
        BrindleSet(*clDSSel, "GRP_NMB", q.FieldValue(QStringLiteral("TMPLMDEXM_GRP_NMB")));
        BrindleCopy(*clDSSel, &q, {"USL_CD_JOIN", "USL_NAME", "OPER_CD"});
        BrindleSet(*clDSSel, "PRS_AGE", int(usl.GetDDAge(prsCd, ageSet, TBirthDate(bith), created)));
        BrindleSet(*clDSSel, "AGE_BEG", q.FieldValue(QStringLiteral("TMPLMDEXMAGE_AGE_BEG")));
        BrindleSet(*clDSSel, "AGE_END", q.FieldValue(QStringLiteral("TMPLMDEXMAGE_AGE_END")));
        BrindleSet(*clDSSel, "AGE_STEP", q.FieldValue(QStringLiteral("TMPLMDEXMAGE_AGE_STEP")));
        BrindleSet(*clDSSel, "AGE_SET", ageSet);
        clDSSel->Post();
      }
      q.Close();
    }
    // The index keeps the order of the query: group number, then service code.
    clDSSel->SetIndexFieldNames(QStringLiteral("GRP_NMB;USL_CD_JOIN"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlPrsAgeTmpl::GetRepTitle(QString& title) { title = QStringLiteral("Расчетный возраст для схемы обследования"); }
