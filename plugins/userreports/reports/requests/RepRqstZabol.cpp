/*
 * Counts the diagnoses recorded in the closed cases of one request, one output row per diagnosis
 * code. The query returns one row per recorded diagnosis without DISTINCT, so a code noted twice
 * for the same patient counts twice. The rows are gathered in a map by shortened code and then
 * copied to clDSSel, while the title reads the request's number and date through a second query
 * object.
 */
#include "RepRqstZabol.h"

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

// ------------------------------------------------------ detected morbidity

TRepRqstZabol::TRepRqstZabol(const QString& repFileName, TDtMdObj* dtMdObj, int rqstId)
    : TRepBase(repFileName, dtMdObj), RqstId(rqstId) {}

TDataSet* TRepRqstZabol::BuildDataSet() {
  try {
    StartIndic(2);
    BrindleDefine(*clDSSel,
                  {{"DSUN_CD", ftString, 7}, {"DS_NAME_JOIN", ftString, 400}, {"CNT", ftInteger, 0},
                   {"CNT_FIRST", ftInteger, 0}, {"CNT_NOT_ASSIGN", ftInteger, 0}},
                  QString());
    frmIndic->StepIt();
    SqlText = QStringLiteral(
        "SELECT PrsSl.PRS_CD, VisDS.DSUN_CD, Ds.DS_NAME_JOIN, VisDS.DSCH_CD FROM PERSSLUCH PrsSl INNER JOIN VISITUSL "
        "VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
        "LEFT OUTER JOIN DIAGNS Ds ON (Ds.DSUN_CD = VisDS.DSUN_CD) WHERE (PrsSl.RQST_ID = :RQST_ID) AND "
        "(VisUsl.PRSSL_CLOSED = 1)");
    TIBQuery& q = RepRqstOpen(*DtMdQry->IBqryRead1(), SqlText, {{QStringLiteral("RQST_ID"), RqstId}});
    struct TDs {
      QVariant Name;
      int Cnt = 0, First = 0, NotAssign = 0;
    };
    std::map<QString, TDs> rows;
    for (; !q.Eof(); q.Next()) {
      // The code is cut to 7 characters after the dots are put in, which is the width of the
      // DSUN_CD field; codes that agree in these 7 characters share a row.
      const QString key = DgnsCdDotted(VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))).trimmed()).left(7);
      TDs& d = rows[key];
      // The name comes from the first row met for the key; later rows only raise the counters.
      if (d.Cnt == 0) d.Name = q.FieldValue(QStringLiteral("DS_NAME_JOIN"));
      const QVariant ch = q.FieldValue(QStringLiteral("DSCH_CD"));
      ++d.Cnt;
      // Three rows with DSCH_CD 1, 3 and null give Cnt 3, First 1 and NotAssign 1: a value other
      // than 1 or 2 shows in the total alone.
      if (!VarIsClear(ch) && (ch.toInt() == 1 || ch.toInt() == 2)) ++d.First;
      if (VarIsClear(ch)) ++d.NotAssign;
    }
    q.Close();
    // A counter of zero is written as null, so its field stays without a number.
    const auto n = [](int v) { return v ? QVariant(v) : QVariant(); };
    for (const auto& [key, d] : rows) {
      clDSSel->Append();
      BrindleSet(*clDSSel, "DSUN_CD", key);
      BrindleSet(*clDSSel, "DS_NAME_JOIN", d.Name);
      BrindleSet(*clDSSel, "CNT", n(d.Cnt));
      BrindleSet(*clDSSel, "CNT_FIRST", n(d.First));
      BrindleSet(*clDSSel, "CNT_NOT_ASSIGN", n(d.NotAssign));
      clDSSel->Post();
    }
    return SelReady(QStringLiteral("DSUN_CD"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepRqstZabol::GetRepTitle(QString& title) {
  QString nmb, dt;
  RepRqstNmbDt(*DtMdQry->IBqryRead2(), RqstId, nmb, dt);
  title = QStringLiteral("Выявленная заболеваемость по заявке (№ %1 от %2)").arg(nmb, dt);
}
