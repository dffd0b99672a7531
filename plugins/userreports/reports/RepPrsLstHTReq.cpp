#include "RepPrsLstHTReq.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "DTools2Text.h"
#include "IBQuery.h"
#include "Indic.h"
#include "VarUtils.h"

TRepPrsLstHTReq::TRepPrsLstHTReq(const QString& repFileName, TDtMdObj* dtMdObj) : TRepBase(repFileName, dtMdObj) {}

void TRepPrsLstHTReq::GetRepTitle(QString& title) {
  title = QStringLiteral("Реестр пациентов, состоящих на ДУ и нуждающихся в ВМП");
}

TDataSet* TRepPrsLstHTReq::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    StartIndic(5, QStringLiteral("Подготовка отчета..."));
    BrindleDefine(*clDSSel,
                  {{"PRS_ID", ftInteger, 0}, {"PRS_SURNAME", ftString, 40}, {"PRS_NAME", ftString, 40},
                   {"PRS_PATRONYMIC", ftString, 40}, {"PRS_SEX", ftString, 1}, {"PRS_DT_BITH", ftDateTime, 0},
                   {"PRS_ADDR_DESCR_PLC", ftString, 240}, {"DSUN_CD_SET", ftString, 80}, {"INV_NAME", ftString, 96},
                   {"PRSDSP_HT_EXISTS", ftString, 2}},
                  QString());
    SqlText = QStringLiteral(
                  "SELECT Prs.PRS_CD AS PRS_ID, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, ") +
              BrindleAddrCols("_PLC") +
              QStringLiteral(", PrsDsp.PRSDSP_HT_EXISTS, VisDS.DSUN_CD FROM PERSDISP PrsDsp "
                             "INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsDsp.PRS_CD) "
                             "INNER JOIN VISITDS VisDS ON (VisDS.VISDS_ID = PrsDsp.VISDS_ID_BEG) "
                             "INNER JOIN DIAGNS Ds ON (Ds.DSUN_CD = VisDS.DSUN_CD) "
                             "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) H ON (1 = 1) "
                             "WHERE (PrsDsp.VISMD_ID_END IS NULL) AND (PrsDsp.PRSDSP_HT_REQ = 1) "
                             "ORDER BY Prs.PRS_CD, VisDS.DSUN_CD, PrsDsp.PRSDSP_ID");
    q->Close();
    q->SetSQL(SqlText);
    q->Open();
    frmIndic->StepIt();
    for (; !q->Eof(); q->Next()) {
      const bool ht = VarToIntDef(q->FieldValue(QStringLiteral("PRSDSP_HT_EXISTS")), 0) == 1;
      const QString ds = DgnsCdDotted(BrindleText(q, "DSUN_CD").trimmed());
      if (clDSSel->Locate(QStringLiteral("PRS_ID"), q->FieldValue(QStringLiteral("PRS_ID")))) {
        clDSSel->Edit();
        const QString set = BrindleText(clDSSel.get(), "DSUN_CD_SET");
        if (!set.isEmpty()) BrindleSet(*clDSSel, "DSUN_CD_SET", (set + QStringLiteral("; ") + ds).left(80));
        // Any open observation that has the care decides.
        if (ht) BrindleSet(*clDSSel, "PRSDSP_HT_EXISTS", QStringLiteral("Да"));
      } else {
        clDSSel->Append();
        BrindleCopy(*clDSSel, q, {"PRS_ID", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_DT_BITH"});
        BrindleSet(*clDSSel, "PRS_ADDR_DESCR_PLC", BrindleAddrText(q, "_PLC").left(240));
        BrindleSet(*clDSSel, "DSUN_CD_SET", ds.left(80));
        if (ht) BrindleSet(*clDSSel, "PRSDSP_HT_EXISTS", QStringLiteral("Да"));
      }
      clDSSel->Post();
    }
    q->Close();
    frmIndic->StepIt();
    // The open disability records of each patient.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      QStringList names;
      BrindleEach(
          q,
          QStringLiteral("SELECT INV_ID FROM PERSINV WHERE (PRS_CD = :PRS) AND (PRSINV_DT_BEG IS NOT NULL) AND "
                         "(PRSINV_DT_END IS NULL) ORDER BY PRSINV_ID"),
          [&](TIBQuery* x) { x->ParamByName(QStringLiteral("PRS")).SetAsVariant(clDSSel->FieldValue(QStringLiteral("PRS_ID"))); },
          [&](TIBQuery* x) {
            QString name;
            if (gDtMdLookup) gDtMdLookup->GetInvName(x->FieldValue(QStringLiteral("INV_ID")), name);
            names << name;
          });
      if (names.isEmpty()) continue;
      clDSSel->Edit();
      BrindleSet(*clDSSel, "INV_NAME", names.join(QStringLiteral("; ")).left(96));
      clDSSel->Post();
    }
    clDSSel->SetIndexFieldNames(QStringLiteral("PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}
