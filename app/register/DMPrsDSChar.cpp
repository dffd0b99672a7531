/*
 * Holds the patients of a period in a query and all their diagnoses in the memory table clDSPrsDS,
 * where codes are proposed, edited and then written or discarded. OpenPrsLst sets the period and
 * opens the patients; OpenDsChLst copies the diagnoses of that period, and each scroll of the
 * patients narrows the table to the current one. CalcDsCh changes memory only, ApplyDsCh writes
 * the differences in one transaction and reloads. Passes over the whole table cancel the patient
 * range first and restore it afterwards.
 */
#include "DMPrsDSChar.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "ListDiff.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WaitCursor.h"
#include "WriteScope.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

namespace {

// Names are those valid on the visit day, so a patient renamed within the period can take more
// than one row with the same PRS_CD.
const char* const cPrsSql =
    "SELECT DISTINCT VisMd.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
    "Prs.PRS_DT_BITH, GetPrsHist.PRS_SEX FROM VISITMED VisMd INNER JOIN PERSON Prs ON (Prs.PRS_CD = VisMd.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(VisMd.PRS_CD, VisMd.VIS_DT) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = VisMd.PRS_CD) "
    "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) "
    "INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
    "WHERE %1 AND (VisDS.DSUN_CD NOT LIKE('Z%')) "
    "ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, Prs.PRS_DT_BITH, GetPrsHist.PRS_SEX";

// DSCH_CD is selected twice: the first copy stays as read, DSCH_CD_NEW takes the edits, and
// WriteChanges compares the two. PRG_CALC starts at 0 and becomes 1 where CalcDsCh filled in a
// code.
const char* const cDsSql =
    "SELECT DISTINCT VisMd.PRS_CD, VisMd.VIS_DT, VisDS.DSUN_CD, VisDS.DSCH_CD, VisDS.DSCH_CD AS DSCH_CD_NEW, "
    "VisDS.VISDS_ID, VisUsl.USL_CD, VisMd.RSLTOBR_ID, Rslt.RSLTOBR_NAME, Dgns.DS_CD_JOIN, Dgns.DS_NAME_JOIN, "
    "DSCh.DSCH_NAME, CAST(0 AS INTEGER) AS PRG_CALC FROM VISITMED VisMd "
    "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) "
    "INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
    "INNER JOIN DIAGNS Dgns On (Dgns.DSUN_CD = VisDS.DSUN_CD) "
    "LEFT OUTER JOIN RSLTOBR Rslt ON (Rslt.RSLTOBR_ID = VisMd.RSLTOBR_ID) "
    "LEFT OUTER JOIN DSCHAR DSCh On (DSCh.DSCH_CD = VisDS.DSCH_CD) "
    "WHERE %1 AND (VisDS.DSUN_CD NOT STARTING WITH 'Z')";

// The diagnoses of the period's days, the last one at any hour.
QString DsCharPeriod() {
  // Used by both statements, so that patients and diagnoses are chosen by the same days.
  return SqlDayPeriodCond(QStringLiteral("VisMd.VIS_DT"), QStringLiteral(":DtBeg"), QStringLiteral(":DtEnd"));
}

// Two Nulls are equal and Null differs from any value. Null is tested first because as text it
// would look like an empty string; the rest is compared as text, so the number 1 equals 1 of
// another integer type.
bool SameValue(const QVariant& a, const QVariant& b) {
  if (VarIsClear(a) || VarIsClear(b)) return VarIsClear(a) && VarIsClear(b);
  return VarToStr(a) == VarToStr(b);
}

}  // namespace

TDtMdPrsDSChar::TDtMdPrsDSChar(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), FDtBeg(Today()), FDtEnd(Today()) {
  IBqryPrs = new TIBQuery(this);
  IBqryPrs->SetName(QStringLiteral("IBqryPrs"));
  IBqryPrs->SetSQL(QString::fromLatin1(cPrsSql).arg(DsCharPeriod()));
  IBqryPrs->AfterOpen = [](TDataSet* ds) {
    for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC"}) ds->FieldByName(QLatin1String(f))->SetSize(40);
  };
  IBqryPrs->AfterScroll = [this](TDataSet*) { RangeOnPatient(); };
  IBqryPrsDS = new TIBQuery(this);
  IBqryPrsDS->SetName(QStringLiteral("IBqryPrsDS"));
  IBqryPrsDS->SetSQL(QString::fromLatin1(cDsSql).arg(DsCharPeriod()));
  clDSPrsDS = new TClientDataSet(QStringLiteral("clDSPrsDS"), this);
  // The list holds the diagnoses of the period: rows are neither added nor removed.
  clDSPrsDS->BeforeInsert = [](TDataSet*) { throw EAbort(); };
  clDSPrsDS->BeforeDelete = [](TDataSet*) { throw EAbort(); };
  Qry = new TDtMdQry(this, dtMdObj);
  AppProcObj = new TAppProcObj(dtMdObj);
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

// AppProcObj is created without this object as its owner, so it is deleted by hand; the queries
// and the table are children.
TDtMdPrsDSChar::~TDtMdPrsDSChar() {
  CloseDsChLst();
  delete AppProcObj;
}

int TDtMdPrsDSChar::CurrentPrsCd() const {
  return IBqryPrs->Active() && !IBqryPrs->IsEmpty() ? IBqryPrs->FieldByName(QStringLiteral("PRS_CD"))->AsInteger() : -1;
}

void TDtMdPrsDSChar::RangeOnPatient() {
  if (!clDSPrsDS->Active()) return;
  const int prsCd = CurrentPrsCd();
  // One value per bound is enough because PRS_CD leads the index set in OpenDsChLst. Without a
  // current patient the range is -1 to -1, which matches no row unless a patient has that code.
  clDSPrsDS->SetRange(prsCd, prsCd);
  clDSPrsDS->First();
}

bool TDtMdPrsDSChar::OpenPrsLst(const QDate& dtEnd, const QDate& dtBeg) {
  FErrMsg.clear();
  // The period is kept even when the open fails, and OpenDsChLst will use it. The error is only
  // stored in FErrMsg here, not shown.
  FDtBeg = dtBeg;
  FDtEnd = dtEnd;
  try {
    IBqryPrs->Close();
    IBqryPrs->ParamByName(QStringLiteral("DtBeg")).SetAsDate(dtBeg);
    IBqryPrs->ParamByName(QStringLiteral("DtEnd")).SetAsDate(dtEnd);
    IBqryPrs->Open();
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPrsDSChar::OpenDsChLst() {
  TWaitCursor wait;
  bool ok = true;
  try {
    // The reload replaces the rows, so edits still pending must be written or discarded before
    // this method is called.
    clDSPrsDS->Close();
    IBqryPrsDS->Close();
    IBqryPrsDS->ParamByName(QStringLiteral("DtBeg")).SetAsDate(FDtBeg);
    IBqryPrsDS->ParamByName(QStringLiteral("DtEnd")).SetAsDate(FDtEnd);
    IBqryPrsDS->Open();
    clDSPrsDS->SetReadOnly(false);
    clDSPrsDS->LoadFromDataSet(IBqryPrsDS);
    IBqryPrsDS->Close();
    TField* visDt = clDSPrsDS->FieldByName(QStringLiteral("VIS_DT"));
    visDt->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
    visDt->SetDisplayWidth(10);
    // PRS_CD comes first for two reasons: RangeOnPatient selects by it alone, and CalcDsCh relies
    // on meeting the rows of one patient together.
    clDSPrsDS->SetIndexFieldNames(QStringLiteral("PRS_CD;DSUN_CD;VIS_DT;USL_CD"));
    // Logging starts after the load, so the loaded rows do not count as changes and HasDsChChanges
    // begins as false.
    clDSPrsDS->SetLogChanges(true);
    RangeOnPatient();
  } catch (const std::exception& e) {
    IBqryPrsDS->Close();
    AppHandleException(this, e);
    ok = false;
  }
  return ok;
}

void TDtMdPrsDSChar::CloseDsChLst() {
  clDSPrsDS->Close();
  IBqryPrs->Close();
}

bool TDtMdPrsDSChar::HasDsChChanges() const {
  if (!clDSPrsDS->Active()) return false;
  // The log knows posted rows only; the second part catches a row still being edited.
  return clDSPrsDS->ChangeCount() > 0 ||
         ((clDSPrsDS->State() == dsEdit || clDSPrsDS->State() == dsInsert) && clDSPrsDS->Modified());
}

bool TDtMdPrsDSChar::CalcDsCh() {
  // Not again while its proposals are neither written nor discarded.
  if (!IBqryPrs->Active() || !clDSPrsDS->Active() || HasDsChChanges()) return false;
  const int total = IBqryPrs->RecordCount();
  if (total == 0) return true;
  TfrmIndic indic;
  indic.SetMaxValue(total);
  indic.show();
  int done = 0, changed = 0;
  bool ok = true;
  IBqryPrs->DisableControls();
  clDSPrsDS->DisableControls();
  // The rows of all patients in one pass (the index keeps each patient's rows
  // together): a range per patient would scan the whole table each time.
  clDSPrsDS->CancelRange();
  try {
    TField *prs = clDSPrsDS->FieldByName(QStringLiteral("PRS_CD")),
           *dsCh = clDSPrsDS->FieldByName(QStringLiteral("DSCH_CD")),
           *dsChNew = clDSPrsDS->FieldByName(QStringLiteral("DSCH_CD_NEW")),
           *prgCalc = clDSPrsDS->FieldByName(QStringLiteral("PRG_CALC")),
           *visDt = clDSPrsDS->FieldByName(QStringLiteral("VIS_DT")),
           *dsCd = clDSPrsDS->FieldByName(QStringLiteral("DSUN_CD"));
    const qint16 first = gGlbVar ? gGlbVar->DschCdFirst : -1, second = gGlbVar ? gGlbVar->DschCdSecond : -1;
    const QVariant rsltOk = gGlbVar ? gGlbVar->RsltobrIdOk : VarNull();
    const auto step = [&] {
      ++done;
      indic.StepIt();
      indic.SetStatusText(QStringLiteral("Обработано %1 из %2 записей, изменено %3").arg(done).arg(total).arg(changed));
      // Lets the progress window repaint, but other waiting events are delivered too, so handlers
      // may run between two patients.
      QApplication::processEvents();
    };
    int prsCd = -1;
    for (clDSPrsDS->First(); !clDSPrsDS->Eof(); clDSPrsDS->Next()) {
      if (prs->AsInteger() != prsCd) {
        // Counts a patient when the next one begins. With rows of patients 5, 5, 9 and a total of
        // 3, reaching 9 makes done 1; the loop after the pass adds the last patient and those
        // without rows, ending at 3.
        if (prsCd != -1 && done < total) step();
        prsCd = prs->AsInteger();
      }
      // Only a row without a character and without a proposal gets one.
      if (!dsCh->IsNull() || !dsChNew->IsNull()) continue;
      const QVariant s = AppProcObj->SuggestDsChCd(first, second, rsltOk, prsCd, visDt->AsDate(), dsCd->AsString(), false);
      if (VarIsClear(s)) continue;
      // The edited columns are not part of the index, so posting does not move the row and Next
      // continues with its neighbour.
      clDSPrsDS->Edit();
      dsChNew->SetValue(s);
      prgCalc->SetAsInteger(1);
      clDSPrsDS->Post();
      ++changed;
    }
    while (done < total) step();
  } catch (const std::exception& e) {
    // Only the unfinished row is dropped. Proposals posted before the error stay in the log and
    // can still be written or discarded.
    DataSetCancelEdit(clDSPrsDS);
    AppHandleException(this, e);
    ok = false;
  }
  // Runs after success and failure alike: the range cancelled for the pass is set again before the
  // controls show the table.
  IBqryPrs->First();
  RangeOnPatient();
  clDSPrsDS->EnableControls();
  IBqryPrs->EnableControls();
  return ok;
}

// Each changed character, checked against the one read: a row another
// workstation changed meanwhile refuses the write.
void TDtMdPrsDSChar::WriteChanges() {
  TField *dsCh = clDSPrsDS->FieldByName(QStringLiteral("DSCH_CD")),
         *dsChNew = clDSPrsDS->FieldByName(QStringLiteral("DSCH_CD_NEW")),
         *visDsId = clDSPrsDS->FieldByName(QStringLiteral("VISDS_ID"));
  // Walks whatever the range leaves visible, so ApplyDsCh cancels the range first; otherwise only
  // the current patient's changes would be written.
  for (clDSPrsDS->First(); !clDSPrsDS->Eof(); clDSPrsDS->Next()) {
    // A code changed and then changed back is equal again and causes no write.
    if (SameValue(dsChNew->Value(), dsCh->Value())) continue;
    TChangedColumns changes;
    changes.Add(QStringLiteral("DSCH_CD"), dsChNew->IsNull() ? VarNull() : dsChNew->Value(),
                dsCh->IsNull() ? VarNull() : dsCh->Value());
    WriteChangedColumns(DtMdObj, QStringLiteral("VISITDS"), QStringLiteral("VISDS_ID = :VISDS_ID"),
                        {{QStringLiteral("VISDS_ID"), visDsId->Value()}}, changes);
  }
}

bool TDtMdPrsDSChar::ApplyDsCh() {
  if (!clDSPrsDS->Active()) return false;
  const int prsCd = CurrentPrsCd();
  clDSPrsDS->DisableControls();
  try {
    // Posts the row still being edited; otherwise its new code would be missed by the pass.
    DataSetPostIfEdit(clDSPrsDS);
    TWriteScope trans(DtMdObj->IBTrWrite());
    clDSPrsDS->CancelRange();
    WriteChanges();
    RangeOnPatient();
    // Reached only when every row was accepted: an exception from one row leaves the block before
    // the commit.
    trans.Commit();
  } catch (const std::exception& e) {
    // The log is kept: the edits stay pending and may be written again.
    RangeOnPatient();
    clDSPrsDS->EnableControls();
    AppHandleException(this, e);
    return false;
  }
  // Accepted only once written.
  clDSPrsDS->MergeChangeLog();
  clDSPrsDS->EnableControls();
  // Reading again makes DSCH_CD equal to the codes just written, so the next comparison starts
  // from them. A false result here means the reload failed, not the write.
  const bool ok = OpenDsChLst();
  if (prsCd != -1) IBqryPrs->Locate(QStringLiteral("PRS_CD"), prsCd);
  RangeOnPatient();
  return ok;
}

bool TDtMdPrsDSChar::CancelDsCh() {
  if (!clDSPrsDS->Active()) return false;
  try {
    // The open edit is dropped first, then the logged changes are undone; merging leaves an empty
    // log, so CalcDsCh is allowed again.
    DataSetCancelEdit(clDSPrsDS);
    clDSPrsDS->CancelUpdates();
    clDSPrsDS->MergeChangeLog();
    RangeOnPatient();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdPrsDSChar::FillDsSmlrLst(const QString& dsCd, TStringList& list) {
  list.Clear();
  if (dsCd.isEmpty()) return;
  list.Add(DgnsCdDotted(dsCd));
  TIBQuery* q = Qry->IBqryRead2();
  try {
    q->Close();
    q->SetSQL(QStringLiteral("SELECT DISTINCT DSUN_CD_SMLR AS DSUN_CD FROM DSSMLR WHERE DSUN_CD = :DsCd"));
    q->ParamByName(QStringLiteral("DsCd")).SetAsString(dsCd);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
      const QString code = DgnsCdDotted(q->Field(0)->AsString());
      // The given code is already first in the list, so a table row naming it again is skipped.
      // After an error the list keeps the codes read so far.
      if (list.IndexOf(code) < 0) list.Add(code);
    }
    q->Close();
  } catch (const std::exception& e) {
    q->Close();
    AppHandleException(this, e);
  }
}
