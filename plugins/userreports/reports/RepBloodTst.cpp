/*
 * Five reports on blood test records run through one frame. BuildDataSet makes an empty clDSSel
 * from the report's DefineFields and calls its Fill, which opens a statement on the shared read
 * query and copies or counts the rows. Fields are found by name, so a name used in Fill must also
 * stand in DefineFields. Errors inside Fill are thrown and end in the catch of BuildDataSet. Four
 * reports select by period; the last one takes a single record by its id.
 */
#include "RepBloodTst.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

namespace {
QString Text(TIBQuery& q, const char* field) { return q.FieldByName(QLatin1String(field))->AsString(); }
// An invalid or null value gives an empty text, so a missing date never reaches DateToStr.
QString DateText(const QVariant& v) { return !v.isValid() || VarIsNull(v) ? QString() : DateToStr(v.toDate()); }
}  // namespace

// ------------------------------------------------------------- the frame

TRepBloodTstBase::TRepBloodTstBase(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepBase(prm->RepFileName.Get(), dtMdObj), DtBeg(PrmToDate(prm->DtBeg)), DtEnd(PrmToDate(prm->DtEnd)) {}

// Execute tests only the result, so an exception of DefineSel becomes ErrMsg and false here.
// BuildDataSet throws that text again to reach its own error box.
bool TRepBloodTstBase::Prepare() {
  try {
    ErrMsg.clear();
    DefineSel([this](TClientDataSet& ds) { DefineFields(ds); });
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

TDataSet* TRepBloodTstBase::BuildDataSet() {
  try {
    StartIndic(2);
    // Execute has already called Prepare once. The second call is harmless because DefineSel
    // clears the fields and creates the dataset anew, and it lets BuildDataSet be used without
    // Execute.
    if (!Prepare()) throw Exception(ErrMsg);
    frmIndic->StepIt();
    Fill();
    // Fill reads through a reference to this query, so it can be closed only after Fill returns.
    // After an exception BuildFailed closes it instead.
    DtMdQry->IBqryRead1()->Close();
    frmIndic->StepIt();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, true);
    return nullptr;
  }
}

// All statements share IBqryRead1, so a second Open within one Fill would replace the rows still
// being read. A failed open becomes an exception, which spares the callers a null test.
TIBQuery& TRepBloodTstBase::Open(const QString& sql) {
  SqlText = sql;
  QString errMsg;
  TIBQuery* q = QryOpenSql(DtMdQry->IBqryRead1(), SqlText, errMsg);
  if (!q) throw Exception(errMsg);
  return *q;
}

// BETWEEN includes both ends, so the 1st to the 3rd covers three days. This suits a column of
// plain dates; with a time of day in it, the last day would count only at midnight, which is the
// case RepPeriodCond handles.
QString TRepBloodTstBase::PeriodBetween() const {
  return QStringLiteral("%1 AND %2").arg(RepDateLiteral(DtBeg), RepDateLiteral(DtEnd));
}

// The number is put in alone, then the five texts in one arg call. That call replaces %2 to %6 in
// a single pass, so a percent sign inside a name is not taken for a place marker. The cut at 160
// matches the width of PRS_DESCR.
QString TRepBloodTstBase::PrsDescr(TIBQuery& q) {
  return QStringLiteral("%1, %2 %3, %4, %5, %6")
      .arg(q.FieldByName("PRS_ID")->AsInteger())
      .arg(Text(q, "PRS_SURNAME"), Text(q, "PRS_NAME"), Text(q, "PRS_PATRONYMIC"), Text(q, "PRS_SEX"),
           DateText(q.FieldByName("PRS_DT_BITH")->Value()))
      .left(160);
}

// A record without an institution id shows the name kept in the record itself, otherwise code and
// name from LPU. The statement must select all four columns, as either branch can be taken.
QString TRepBloodTstBase::LpuText(TIBQuery& q) {
  if (q.FieldByName("LPU_ID_INP")->IsNull()) return Text(q, "LPU_NAME_INP_OLD");
  return QStringLiteral("%1, %2").arg(Text(q, "LPU_CD"), Text(q, "LPU_NAME"));
}

QString TRepBloodTstBase::Title(const QString& text) const {
  return text + QStringLiteral(" за период: %1 - %2").arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

// -------------------------------------------------- the count by state

void TRepBloodTstStateCnt::GetRepTitle(QString& title) {
  title = Title(QStringLiteral("Количество положительных результатов по состоянию"));
}

void TRepBloodTstStateCnt::DefineFields(TClientDataSet& ds) {
  ds.FieldDefs.Add("DSUN_CD_OUT", ftString, 8);
  ds.FieldDefs.Add("BLDTS_CD", ftString, 10);
  ds.FieldDefs.Add("BLDTS_NAME", ftString, 80);
  ds.FieldDefs.Add("CNT", ftInteger);
}

void TRepBloodTstStateCnt::Fill() {
  // One row per state and diagnosis code, with the number of records in CNT. The left join keeps
  // records whose state is not found, with an empty code and name. Rows are appended in the order
  // of the statement, so no index is set afterwards.
  TIBQuery& q = Open(QStringLiteral(
      "SELECT DISTINCT BldTD.DSUN_CD_OUT, BldTS.BLDTS_CD, BldTS.BLDTS_NAME, COUNT(BldTD.BLDTD_ID) AS CNT FROM "
      "BLOODTSTDATA BldTD LEFT OUTER JOIN BLOODTSTSTATE BldTS ON (BldTS.BLDTS_ID = BldTD.BLDTS_ID) WHERE "
      "(BldTD.BLDTD_DT_INP BETWEEN %1) GROUP BY BldTS.BLDTS_CD, BldTS.BLDTS_NAME, BldTD.DSUN_CD_OUT ORDER BY "
      "BldTS.BLDTS_CD, BldTS.BLDTS_NAME, BldTD.DSUN_CD_OUT").arg(PeriodBetween()));
  for (q.First(); !q.Eof(); q.Next()) {
    clDSSel->Append();
    clDSSel->FieldByName("DSUN_CD_OUT")->SetAsString(DgnsCdDotted(Text(q, "DSUN_CD_OUT")));
    clDSSel->FieldByName("BLDTS_CD")->SetAsString(Text(q, "BLDTS_CD"));
    clDSSel->FieldByName("BLDTS_NAME")->SetAsString(Text(q, "BLDTS_NAME"));
    clDSSel->FieldByName("CNT")->SetAsInteger(q.FieldByName("CNT")->AsInteger());
    clDSSel->Post();
  }
}

// ----------------------------------------------------- the list by state

void TRepBloodTstStateLst::GetRepTitle(QString& title) {
  title = Title(QStringLiteral("Список положительных результатов по состоянию"));
}

void TRepBloodTstStateLst::DefineFields(TClientDataSet& ds) {
  ds.FieldDefs.Add("BLDTD_DT_INP", ftDate);
  ds.FieldDefs.Add("BLDTD_REC_NMB", ftInteger);
  ds.FieldDefs.Add("DSUN_CD_OUT", ftString, 8);
  ds.FieldDefs.Add("BLDTD_DT_DGNS", ftDate);
  ds.FieldDefs.Add("BLDTD_DT_OUT", ftDate);
  ds.FieldDefs.Add("PRS_DESCR", ftString, 160);
  ds.FieldDefs.Add("BLDTD_NOTES_OUT", ftString, 80);
  ds.FieldDefs.Add("BLDTS_CD", ftString, 10);
  ds.FieldDefs.Add("BLDTS_NAME", ftString, 80);
  ds.FieldDefs.Add("LPU_NAME", ftString, 240);
}

// GET_PERSHIST takes the patient and the input date of the record, so surname, name, patronymic
// and sex come from the history for that date, while the birth date comes from PERSON. Without
// ordered the caller has to sort the rows itself.
QString TRepBloodTstStateLst::ListSql(bool ordered) const {
  return QStringLiteral(
             "SELECT BldTD.BLDTD_ID, BldTD.BLDTD_DT_INP, BldTD.BLDTD_REC_NMB, BldTD.DSUN_CD_OUT, BldTD.BLDTD_DT_DGNS, "
             "BldTD.BLDTD_DT_OUT, BldTD.BLDTD_NOTES_OUT, BldTD.PRS_ID, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
             "H.PRS_SEX, P.PRS_DT_BITH, BldTS.BLDTS_CD, BldTS.BLDTS_NAME, BldTD.LPU_ID_INP, BldTD.LPU_NAME_INP_OLD, "
             "L.LPU_CD, L.LPU_NAME FROM BLOODTSTDATA BldTD LEFT OUTER JOIN PERSON P ON (P.PRS_CD = BldTD.PRS_ID) "
             "LEFT OUTER JOIN GET_PERSHIST(BldTD.PRS_ID, BldTD.BLDTD_DT_INP) H ON (H.PRS_ID_OUT = BldTD.PRS_ID) "
             "LEFT OUTER JOIN BLOODTSTSTATE BldTS ON (BldTS.BLDTS_ID = BldTD.BLDTS_ID) LEFT OUTER JOIN LPU L ON "
             "(L.LPU_ID = BldTD.LPU_ID_INP) WHERE (BldTD.BLDTD_DT_INP BETWEEN %1)%2")
      .arg(PeriodBetween(), ordered ? QStringLiteral(" ORDER BY BldTS.BLDTS_CD, H.PRS_SURNAME, H.PRS_NAME, "
                                                     "H.PRS_PATRONYMIC")
                                    : QString());
}

// The listed columns are copied as values, so a null stays null; the others are built as texts.
// Pass names as true only when DefineFields has added PRS_SURNAME and PRS_NAME, which the list by
// state does not do.
void TRepBloodTstStateLst::AppendRow(TIBQuery& q, bool names) {
  clDSSel->Append();
  for (const char* f : {"BLDTD_DT_INP", "BLDTD_REC_NMB", "BLDTD_DT_DGNS", "BLDTD_DT_OUT", "BLDTD_NOTES_OUT", "BLDTS_CD",
                        "BLDTS_NAME"})
    clDSSel->FieldByName(f)->SetValue(q.FieldByName(f)->Value());
  clDSSel->FieldByName("DSUN_CD_OUT")->SetAsString(DgnsCdDotted(Text(q, "DSUN_CD_OUT")));
  // Code and name together can be longer than the field, so the text is cut to its 240 characters.
  clDSSel->FieldByName("LPU_NAME")->SetAsString(LpuText(q).left(240));
  clDSSel->FieldByName("PRS_DESCR")->SetAsString(PrsDescr(q));
  if (names) {
    clDSSel->FieldByName("PRS_SURNAME")->SetAsString(Text(q, "PRS_SURNAME"));
    clDSSel->FieldByName("PRS_NAME")->SetAsString(Text(q, "PRS_NAME"));
  }
  clDSSel->Post();
}

void TRepBloodTstStateLst::Fill() {
  TIBQuery& q = Open(ListSql(true));
  for (q.First(); !q.Eof(); q.Next()) AppendRow(q, false);
}

// ------------------------------------------------ the list by institution

void TRepBloodTstLPULst::GetRepTitle(QString& title) {
  title = Title(QStringLiteral("Список положительных результатов по ЛПУ выявления"));
}

void TRepBloodTstLPULst::DefineFields(TClientDataSet& ds) {
  ds.FieldDefs.Add("BLDTD_DT_INP", ftDate);
  ds.FieldDefs.Add("BLDTD_REC_NMB", ftInteger);
  ds.FieldDefs.Add("DSUN_CD_OUT", ftString, 8);
  ds.FieldDefs.Add("BLDTD_DT_DGNS", ftDate);
  ds.FieldDefs.Add("BLDTD_DT_OUT", ftDate);
  // Surname and name are separate fields here because the index set in Fill sorts by them;
  // PRS_DESCR begins with the patient number and would sort by that.
  ds.FieldDefs.Add("PRS_SURNAME", ftString, 40);
  ds.FieldDefs.Add("PRS_NAME", ftString, 40);
  ds.FieldDefs.Add("PRS_DESCR", ftString, 160);
  ds.FieldDefs.Add("BLDTD_NOTES_OUT", ftString, 80);
  ds.FieldDefs.Add("BLDTS_CD", ftString, 10);
  ds.FieldDefs.Add("BLDTS_NAME", ftString, 80);
  ds.FieldDefs.Add("LPU_NAME", ftString, 240);
}

void TRepBloodTstLPULst::Fill() {
  // The statement is left unordered because the first sort key is the text made by LpuText, which
  // exists only in clDSSel. The index sorts the rows once all are in.
  TIBQuery& q = Open(ListSql(false));
  for (q.First(); !q.Eof(); q.Next()) AppendRow(q, true);
  clDSSel->SetIndexFieldNames("LPU_NAME;PRS_SURNAME;PRS_NAME");
  clDSSel->First();
}

// ----------------------------------------------- the count by institution

void TRepBloodTstLPUCnt::GetRepTitle(QString& title) {
  title = Title(QStringLiteral("Количество положительных результатов по ЛПУ выявления"));
}

void TRepBloodTstLPUCnt::DefineFields(TClientDataSet& ds) {
  // The institution text is stored uncut and serves as the key for Locate in Fill. The width must
  // hold the longest text, or a shortened value would not be found again and its records would be
  // spread over several rows.
  ds.FieldDefs.Add("LPU_NAME", ftString, 481);
  ds.FieldDefs.Add("CNT", ftInteger);
  ds.FieldDefs.Add("CNT_CNSLT", ftInteger);
}

void TRepBloodTstLPUCnt::Fill() {
  // BLDTD_ID in the select list keeps one row per record, so the loop can count rows.
  TIBQuery& q = Open(QStringLiteral(
      "SELECT DISTINCT BldTD.BLDTD_ID, BldTD.LPU_ID_INP, BldTD.LPU_NAME_INP_OLD, BldTD.BLDTD_DT_CNSLT, L.LPU_CD, "
      "L.LPU_NAME FROM BLOODTSTDATA BldTD LEFT OUTER JOIN LPU L ON (L.LPU_ID = BldTD.LPU_ID_INP) WHERE "
      "(BldTD.BLDTD_DT_INP BETWEEN %1)").arg(PeriodBetween()));
  for (q.First(); !q.Eof(); q.Next()) {
    const QString lpu = LpuText(q);
    // Locate also moves to the row it finds, so Edit works on that institution. A new row starts
    // with CNT 0, and both paths then add 1: three records give 1, 2, 3.
    if (clDSSel->Locate("LPU_NAME", lpu)) {
      clDSSel->Edit();
    } else {
      clDSSel->Append();
      clDSSel->FieldByName("CNT")->SetAsInteger(0);
    }
    clDSSel->FieldByName("LPU_NAME")->SetAsString(lpu);
    TField* cnt = clDSSel->FieldByName("CNT");
    cnt->SetAsInteger(cnt->AsInteger() + 1);
    if (!q.FieldByName("BLDTD_DT_CNSLT")->IsNull()) {
      TField* cnslt = clDSSel->FieldByName("CNT_CNSLT");
      // CNT_CNSLT is null until the first record with a consultation date, so null has to count as
      // zero here. An institution without such a record keeps null, not 0.
      cnslt->SetAsInteger(cnslt->IsNull() ? 1 : cnslt->AsInteger() + 1);
    }
    clDSSel->Post();
  }
  clDSSel->SetIndexFieldNames("LPU_NAME");
  clDSSel->First();
}

// --------------------------------------------- the dispensary guarantee

TRepBloodTstDispGrnt::TRepBloodTstDispGrnt(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepBloodTstBase(dtMdObj, prm), BldTdgId(prm->BloodTstDispGrntId) {}

void TRepBloodTstDispGrnt::DefineFields(TClientDataSet& ds) {
  ds.FieldDefs.Add("PRS_DESCR", ftString, 160);
  ds.FieldDefs.Add("PRS_ADDR_DESCR", ftString, 240);
  ds.FieldDefs.Add("LPU_NAME", ftString, 240);
  ds.FieldDefs.Add("BLDTDG_DT", ftDateTime);
}

void TRepBloodTstDispGrnt::Fill() {
  // The condition on BLDTDG_ID also drops records without a guarantee, which the left join would
  // otherwise keep.
  TIBQuery& q = Open(QStringLiteral(
      "SELECT BldTD.PRS_ID, BldTDG.BLDTDG_DT, L.LPU_CD, L.LPU_NAME FROM BLOODTSTDATA BldTD LEFT OUTER JOIN "
      "BLOODTSTDISPGRNT BldTDG ON (BldTDG.BLDTD_ID = BldTD.BLDTD_ID) LEFT OUTER JOIN LPU L ON (L.LPU_ID = "
      "BldTDG.LPU_ID) WHERE (BldTDG.BLDTDG_ID = %1)").arg(BldTdgId));
  // An unknown id is no error: clDSSel stays empty, BuildDataSet returns it and the report goes on
  // without rows.
  if (q.IsEmpty()) return;
  q.First();
  const QDate dt = q.FieldByName("BLDTDG_DT")->AsDate();
  // The id must be set before LoadOnDate. The patient is loaded as of the guarantee date, so the
  // printed name and sex belong to that day, and Hist is read only after the load has succeeded.
  Person->SetId(q.FieldByName("PRS_ID")->AsInteger());
  if (!Person->LoadOnDate(dt)) throw Exception(Person->LastError());
  const TPrsHist& h = *Person->Hist();
  clDSSel->Append();
  // Unlike PrsDescr, this text has no patient number. A null patronymic or an invalid birth date
  // leaves its place empty but keeps the commas.
  clDSSel->FieldByName("PRS_DESCR")
      ->SetAsString(QStringLiteral("%1 %2, %3, %4, %5")
                        .arg(h.Surname(), h.Name(), VarIsNull(h.Patronymic()) ? QString() : h.Patronymic().toString(),
                             h.Sex(), Person->DtBirth().isValid() ? DateToStr(Person->DtBirth()) : QString())
                        .left(160));
  clDSSel->FieldByName("LPU_NAME")->SetAsString(Text(q, "LPU_NAME"));
  clDSSel->FieldByName("BLDTDG_DT")->SetValue(q.FieldByName("BLDTDG_DT")->Value());
  clDSSel->Post();
}
