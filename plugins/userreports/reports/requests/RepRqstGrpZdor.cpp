/*
 * Counts the patients of one request by health group into a four-counter table for the report
 * template. The query yields one row per distinct patient, group, sex and age, the loop folds
 * these rows into a map keyed by the group code, and the map is then written out to clDSSel. Data
 * set and title read through two different query objects, so neither reopens the query of the
 * other.
 */
#include "RepRqstGrpZdor.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "DTools2Text.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepRqstDoctLoad.h"
#include "VarUtils.h"

#include <map>

// ------------------------------------------------------ health groups

TRepRqstGrpZdor::TRepRqstGrpZdor(const QString& repFileName, TDtMdObj* dtMdObj, int rqstId)
    : TRepBase(repFileName, dtMdObj), RqstId(rqstId) {}

TDataSet* TRepRqstGrpZdor::BuildDataSet() {
  try {
    StartIndic(2);
    BrindleDefine(*clDSSel,
                  {{"GRPZD_CD", ftString, 8}, {"CNT", ftInteger, 0}, {"CNT_WMN", ftInteger, 0},
                   {"CNT_AFT_40", ftInteger, 0}, {"CNT_AFT_40_WMN", ftInteger, 0}},
                  QString());
    frmIndic->StepIt();
    SqlText = QStringLiteral(
        "SELECT DISTINCT PrsSl.PRS_CD, G.GRPZD_CD, H.PRS_SEX, CALCVISAGE(Prs.PRS_DT_BITH, CAST(VisMed.VIS_DT AS DATE)) "
        "AS PRS_AGE FROM PERSSLUCH PrsSl INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN "
        "VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD) INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) "
        "LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG) H ON (H.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER "
        "JOIN GET_GRPZD(VisMed.VISMD_CD) GetGrpZd ON (GetGrpZd.VISMD_ID_OUT = VisMed.VISMD_CD) LEFT OUTER JOIN GRPZD G "
        "ON (G.GRPZD_ID = GetGrpZd.GRPZD_ID) WHERE (PrsSl.RQST_ID = :RQST_ID) AND (VisUsl.PRSSL_CLOSED = 1)");
    // DISTINCT folds several visits of a patient with the same group and age into one row; a
    // patient with two different groups is counted in both.
    TIBQuery& q = RepRqstOpen(*DtMdQry->IBqryRead1(), SqlText, {{QStringLiteral("RQST_ID"), RqstId}});
    struct TGrp {
      int Cnt = 0, Wmn = 0, Aft40 = 0, Aft40Wmn = 0;
    };
    std::map<QString, std::pair<QVariant, TGrp>> groups;  // a null group is a group of its own
    for (; !q.Eof(); q.Next()) {
      const QVariant cd = q.FieldValue(QStringLiteral("GRPZD_CD"));
      // The key "\x01" keeps a null group apart from a group whose code is an empty text; the real
      // value travels beside the counters for the output.
      auto& [key, g] = groups[VarIsClear(cd) ? QStringLiteral("\x01") : cd.toString()];
      key = VarIsClear(cd) ? QVariant() : cd;
      const bool woman = VarToStr(q.FieldValue(QStringLiteral("PRS_SEX"))).trimmed() == u"Ж";
      // Strictly over 40: age 40 stays out, 41 counts. A missing age is taken as 0.
      const bool aft40 = VarToIntDef(q.FieldValue(QStringLiteral("PRS_AGE")), 0) > 40;
      // The flags add 0 or 1. Women of 41 and 35 and a man of 50 in one group give Cnt 3, Wmn 2,
      // Aft40 2 and Aft40Wmn 1.
      ++g.Cnt;
      g.Wmn += woman;
      g.Aft40 += aft40;
      g.Aft40Wmn += woman && aft40;
    }
    q.Close();
    // Zero becomes a null value, so the field holds no number instead of a 0.
    const auto n = [](int v) { return v ? QVariant(v) : QVariant(); };
    for (const auto& [text, row] : groups) {
      clDSSel->Append();
      BrindleSet(*clDSSel, "GRPZD_CD", row.first);
      BrindleSet(*clDSSel, "CNT", n(row.second.Cnt));
      BrindleSet(*clDSSel, "CNT_WMN", n(row.second.Wmn));
      BrindleSet(*clDSSel, "CNT_AFT_40", n(row.second.Aft40));
      BrindleSet(*clDSSel, "CNT_AFT_40_WMN", n(row.second.Aft40Wmn));
      clDSSel->Post();
    }
    return SelReady(QStringLiteral("GRPZD_CD"));
  } catch (const std::exception& e) {
    // An exception from any step above ends here, and the caller gets a null data set.
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepRqstGrpZdor::GetRepTitle(QString& title) {
  QString nmb, dt;
  RepRqstNmbDt(*DtMdQry->IBqryRead2(), RqstId, nmb, dt);
  title = QStringLiteral("Распределение пациентов по группам здоровья в заявке (№ %1 от %2)").arg(nmb, dt);
}

