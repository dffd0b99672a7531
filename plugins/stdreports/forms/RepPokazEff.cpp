/*
 * Works out five counts of visits and cases and writes them into a dataset of a single row. The
 * constructor creates that row with zeros, and CalcDataSet later overwrites it, so it refuses to
 * run if the row could not be made. The statements run one after another on the same query,
 * sharing one set of parameters, and their results are held in a local array until all have
 * succeeded. A failure on the way therefore leaves the row as it was and returns false with
 * ErrText.
 */
#include "RepPokazEff.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <QVariantMap>

namespace {
// The order is that of the statements in CalcDataSet: the result of statement i goes into field i,
// so both lists must change together.
const char* const cPokazEffFields[] = {"CNT_1", "CNT_1_2", "CNT_2", "CNT_3", "CNT_4"};

// The visits of the institution dated in the period (whole days) whose
// service belongs to a case or has the payment type.
const char* const cPokazEffVisSql =
    "SELECT COUNT(DISTINCT VisMed.VISMD_CD) FROM VISITMED VisMed INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = "
    "VisMed.VISMD_CD) WHERE (VisMed.LPU_ID = :LPU_ID) AND (VisMed.VIS_DT >= :DT_BEG) AND (VisMed.VIS_DT < "
    ":DT_END_NEXT) AND ((VisUsl.PRSSL_ID IS NOT NULL) OR (VisUsl.TPP_CD = :TPP_CD))";
// The cases of the institution ended in the period with the payment type.
const char* const cPokazEffCaseWhere =
    " WHERE (PrsSl.LPU_ID = :LPU_ID) AND (PrsSl.PRSSL_DT_END BETWEEN :DT_BEG AND :DT_END) AND (PrsSl.TPP_CD = "
    ":TPP_CD)";
}  // namespace

TRepPokazEff::TRepPokazEff(TClientDataSet* dataSet, TIBQuery* query, int lpuId, const QDate& dtBeg,
                           const QDate& dtEnd, std::int16_t tppCd, const QString& uslCdHomeSet)
    : LPUId(lpuId), DtBeg(dtBeg), DtEnd(dtEnd), TppCd(tppCd), UslCdHomeSet(uslCdHomeSet), Qry(query), DS(dataSet) {
  frmIndic = std::make_unique<TfrmIndic>(nullptr);
  frmIndic->show();
  frmIndic->repaint();
  FReady = InitDataSet();
  // One step for each of the five counts; a skipped statement steps too.
  frmIndic->SetMaxValue(5);
}

TRepPokazEff::~TRepPokazEff() {
  frmIndic.reset();
  if (Qry) Qry->Unprepare();  // closes it too
}

bool TRepPokazEff::InitDataSet() {
  try {
    TClientDataSet& ds = *DS;
    VantrelClearTable(ds);
    for (const char* f : cPokazEffFields) ds.FieldDefs.Add(QString::fromLatin1(f), ftInteger);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    ds.Append();
    // Explicit zeros, so that the row shows numbers even before the counts are made.
    for (const char* f : cPokazEffFields) ds.FieldByName(QString::fromLatin1(f))->SetValue(0);
    ds.Post();
    return true;
  } catch (const std::exception& e) {
    if (DS->State() == dsInsert) DS->Cancel();
    ErrText = ExceptionMessage(e);
    return false;
  }
}

bool TRepPokazEff::CalcDataSet() {
  if (!FReady) return false;
  try {
    ErrText.clear();
    // The setting is typed by a user: integer codes only, checked first.
    const QString homeSet = UslCdHomeSet.trimmed();
    // The codes go into the statement text and not into a parameter, hence the conversion to an
    // integer list. An empty setting gives an empty list, which leaves the second count at 0.
    const QString homeList = homeSet.isEmpty() ? QString() : CsvToIdList(homeSet);
    // One map serves all the statements, though each uses only four of the names. DT_END_NEXT lets
    // visits with a time of day count on the last day: for a period ending on 31 March the test is
    // "before 1 April", so a visit at 18:40 on the 31st is included.
    const QVariantMap prms{{QStringLiteral("LPU_ID"), LPUId},
                           {QStringLiteral("DT_BEG"), DtBeg},
                           {QStringLiteral("DT_END"), DtEnd},
                           {QStringLiteral("DT_END_NEXT"), DtEnd.addDays(1)},
                           {QStringLiteral("TPP_CD"), int(TppCd)}};
    const QString caseWhere = QString::fromLatin1(cPokazEffCaseWhere);
    // In order: visits, visits with one of the listed services, ended cases, visits of those
    // cases, and closing visits whose specialty differs from another visit of the case. The fourth
    // does not test the visit date, so visits made before the period count if their case ended in
    // it. In the fifth, a closing visit that differs from two others is joined twice but counted
    // once, and a case without a non-closing visit gives nothing.
    const QString sqls[] = {
        QString::fromLatin1(cPokazEffVisSql),
        homeList.isEmpty() ? QString()
                           : QString::fromLatin1(cPokazEffVisSql) +
                                 QStringLiteral(" AND (VisUsl.USL_CD IN (%1))").arg(homeList),
        QStringLiteral("SELECT COUNT(DISTINCT PrsSl.PRSSL_ID) FROM PERSSLUCH PrsSl") + caseWhere,
        QStringLiteral("SELECT COUNT(DISTINCT VisUsl.VISMD_CD) FROM PERSSLUCH PrsSl INNER JOIN VISITUSL VisUsl ON "
                       "(VisUsl.PRSSL_ID = PrsSl.PRSSL_ID)") +
            caseWhere,
        // A closing visit and a non-closing visit of one case, each with the
        // specialty of its visit's main staff member.
        QStringLiteral(
            "SELECT COUNT(DISTINCT VuC.VISMD_CD) FROM PERSSLUCH PrsSl INNER JOIN VISITUSL VuC ON ((VuC.PRSSL_ID = "
            "PrsSl.PRSSL_ID) AND (VuC.PRSSL_CLOSED = 1)) INNER JOIN VISITMED VmC ON (VmC.VISMD_CD = VuC.VISMD_CD) "
            "INNER JOIN MEDPERSSETITM MiC ON ((MiC.MDPRSSET_ID = VmC.MDPRSSET_ID) AND (MiC.DOCTSPC_MAIN = 1)) INNER "
            "JOIN DOCTSPEC DsC ON (DsC.DOCTSPC_ID = MiC.DOCTSPC_ID) INNER JOIN VISITUSL VuO ON ((VuO.PRSSL_ID = "
            "PrsSl.PRSSL_ID) AND (VuO.PRSSL_CLOSED = 0)) INNER JOIN VISITMED VmO ON (VmO.VISMD_CD = VuO.VISMD_CD) "
            "INNER JOIN MEDPERSSETITM MiO ON ((MiO.MDPRSSET_ID = VmO.MDPRSSET_ID) AND (MiO.DOCTSPC_MAIN = 1)) INNER "
            "JOIN DOCTSPEC DsO ON (DsO.DOCTSPC_ID = MiO.DOCTSPC_ID)") +
            caseWhere + QStringLiteral(" AND (DsC.MDSPC_ID <> DsO.MDSPC_ID)"),
    };
    int counts[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
      if (!sqls[i].isEmpty()) {
        QString err;
        TIBQuery* q = QryOpenSql(Qry, sqls[i], prms, err);
        // A null result means the statement failed; the throw hands its text to the catch below,
        // which keeps it in ErrText.
        if (!q) throw Exception(err);
        counts[i] = q->Field(0)->Value().toInt();
        q->Close();
      }
      frmIndic->StepIt();
    }
    TClientDataSet& ds = *DS;
    // Back to the single row that InitDataSet posted, which is edited and never added again.
    ds.First();
    ds.Edit();
    for (int i = 0; i < 5; ++i) ds.FieldByName(QString::fromLatin1(cPokazEffFields[i]))->SetValue(counts[i]);
    ds.Post();
    return true;
  } catch (const std::exception& e) {
    if (DS->State() == dsEdit) DS->Cancel();
    ErrText = ExceptionMessage(e);
    return false;
  }
}
