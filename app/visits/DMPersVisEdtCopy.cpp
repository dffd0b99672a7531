// TDtMdPersVisEdt: a visit made by a team of doctors copied once per ticked
// doctor, with his staff set, the profile operation of his specialty and his
// specialty's diagnosis; and the list of the department's doctors to tick.
#include "DMPersVisEdt.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
// Edits and posts one field at a time, so the dataset is out of edit state before a caller's loop
// moves to another row.
void SetValue(TDataSet* ds, const char* name, const QVariant& value) {
  ds->Edit();
  ds->FieldByName(QLatin1String(name))->SetValue(value);
  ds->Post();
}
}  // namespace

// Adds one line per doctor and specialty working in the department on the date; a null end date
// counts as still working. Each line carries an item with the staff set and diagnosis that
// CopyVisForItem uses later. After an error, lines already added stay in the list.
void TDtMdPersVisEdt::FillMdPrsSetGrp(int podrId, TStringList& list, const QDate& date) {
  try {
    TIBQuery* qry = OpenRead(
        FQry->IBqryRead2(),
        QStringLiteral("SELECT DISTINCT DoctSpc.DOCTSPC_ID, D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, "
                       "MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME, MdSpc.DSUN_CD, Podr.LPU_ID FROM DOCTSPEC DoctSpc "
                       "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = DoctSpc.DOCT_ID) "
                       "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DoctSpc.MDSPC_ID) "
                       "LEFT OUTER JOIN DOCTPODR DoctPodr ON (DoctPodr.DOCTSPC_ID = DoctSpc.DOCTSPC_ID) "
                       "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = DoctPodr.PODR_ID) "
                       "WHERE (DoctPodr.PODR_ID = :PODR) AND ((CAST(:DT AS DATE) BETWEEN DoctPodr.DOCTPODR_DT_BEG AND "
                       "DoctPodr.DOCTPODR_DT_END) OR ((DoctPodr.DOCTPODR_DT_BEG <= :DT) AND "
                       "(DoctPodr.DOCTPODR_DT_END IS NULL))) "
                       "ORDER BY D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC"),
        {{"PODR", podrId}, {"DT", date}});
    struct TRow {
      int DoctSpcId, LpuId;
      QString Line, DSUnCd;
    };
    // Rows are copied and the query is closed before the sets are looked up, since TMedPersSet is
    // given the same FQry.
    std::vector<TRow> rows;
    for (qry->First(); !qry->Eof(); qry->Next()) {
      const QString ds = qry->FieldByName(QStringLiteral("DSUN_CD"))->AsString().trimmed();
      // All values are passed to one arg call, so a percent sign with a digit inside a name isn't
      // taken for a placeholder.
      const QString line = QStringLiteral("%1, %2 %3 %4 (%5) %6%7%8")
                               .arg(qry->FieldByName(QStringLiteral("DOCT_CD"))->AsString(),
                                    qry->FieldByName(QStringLiteral("DOCT_SURNAME"))->AsString(),
                                    qry->FieldByName(QStringLiteral("DOCT_NAME"))->AsString(),
                                    qry->FieldByName(QStringLiteral("DOCT_PATRONYMIC"))->AsString(),
                                    qry->FieldByName(QStringLiteral("MDSPC_CD_V021"))->AsString(),
                                    qry->FieldByName(QStringLiteral("MDSPC_NAME"))->AsString(),
                                    ds.isEmpty() ? QString() : QStringLiteral("; DS: "), DgnsCdDotted(ds));
      rows.push_back({qry->FieldByName(QStringLiteral("DOCTSPC_ID"))->AsInteger(),
                      qry->FieldByName(QStringLiteral("LPU_ID"))->AsInteger(), line, ds});
    }
    qry->Close();
    for (const TRow& row : rows) {
      TMedPersSet set(FQry, FDtMdObj, row.LpuId);
      QVariant setId;
      set.GetSetIdForDoct(row.DoctSpcId, podrId, VarNull(), VarNull(), setId);
      if (VarIsClear(setId)) continue;  // no set found or made: no line
      auto* item = new TMdPrsSetGrpItm();
      item->MdPrsSetId = setId.toInt();
      item->DSUnCd = row.DSUnCd;
      list.AddObject(row.Line, item);
    }
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
  }
}

// Goes from the staff set's main doctor to his specialty, then to that specialty's profile
// operation for the visit's service group. -1 stands for every case without a clear answer, errors
// included, and tells the caller to keep the operation it has.
int TDtMdPersVisEdt::GetMainSpcOperId(TDataSet* visMed) {
  try {
    TIBQuery* qry = OpenRead(
        FQry->IBqryRead1(),
        QStringLiteral("SELECT DISTINCT DoctSpc.MDSPC_ID FROM MEDPERSSETITM MdPrsSetItm "
                       "LEFT OUTER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
                       "LEFT OUTER JOIN DOCTPODR DoctPodr ON (DoctPodr.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
                       "WHERE (MdPrsSetItm.MDPRSSET_ID = :SET) AND (MdPrsSetItm.DOCTSPC_MAIN = 1) AND "
                       "(DoctPodr.PODR_ID = :PODR) AND ((CAST(:DT AS DATE) BETWEEN DoctPodr.DOCTPODR_DT_BEG AND "
                       "DoctPodr.DOCTPODR_DT_END) OR ((DoctPodr.DOCTPODR_DT_BEG <= :DT) AND "
                       "(DoctPodr.DOCTPODR_DT_END IS NULL)))"),
        {{"SET", visMed->FieldByName(QStringLiteral("MDPRSSET_ID"))->Value()},
         {"PODR", visMed->FieldByName(QStringLiteral("PODR_ID"))->Value()},
         {"DT", visMed->FieldByName(QStringLiteral("VIS_DT"))->Value().toDate()}});
    QVariant spc;
    int count = 0;
    for (qry->First(); !qry->Eof(); qry->Next(), ++count) spc = qry->Field(0)->Value();
    qry->Close();
    // Exactly one specialty is needed. DISTINCT merges main doctors who share one, but two
    // different specialties give a count of 2 and so -1.
    if (count != 1 || VarIsClear(spc)) return -1;
    const QVariant oper = ReadValue(
        QStringLiteral("SELECT FIRST 1 MdSpcOp.OPER_ID FROM MEDSPECOPER MdSpcOp WHERE (MdSpcOp.MDSPC_ID = :SPC) AND "
                       "(MdSpcOp.USLGRP_ID = :GRP) AND (MdSpcOp.MDSPCOP_PROF = 1)"),
        {{"SPC", spc}, {"GRP", visMed->FieldByName(QStringLiteral("USLGRP_ID"))->Value()}});
    return VarToIntDef(oper, -1);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    ShowErrorMsg(FLastError);
    return -1;
  }
}

// Loads the visit described by FPrm, changes it for one doctor and saves it. It leaves FPrm
// altered, so the caller must restore it before the next doctor.
void TDtMdPersVisEdt::CopyVisForItem(const TMdPrsSetGrpItm& item) {
  if (!OpenVisEdt(0, 0, 2, 2, 2, FPrm)) throw Exception(FLastError);
  // Set only after the load, which is still given the parameters of the source visit.
  FPrm->VisMdId = -1;
  // Must precede the loop, because GetMainSpcOperId reads the staff set from FVisMed.
  SetValue(FVisMed, "MDPRSSET_ID", item.MdPrsSetId);
  const QString dsUnCd = item.DSUnCd.trimmed();
  for (FVisUsl->First(); !FVisUsl->Eof(); FVisUsl->Next()) {
    const int oper = GetMainSpcOperId(FVisMed);
    // The operation is written only if one was found and it differs, so a service keeps its own
    // operation when the specialty has none.
    if (oper != -1 && oper != VarToIntDef(FVisUsl->FieldByName(QStringLiteral("OPER_ID"))->Value(), -1))
      SetValue(FVisUsl, "OPER_ID", oper);
    if (dsUnCd.isEmpty()) continue;
    // Replaces the code of the first main diagnosis of the service and leaves its other diagnoses
    // as copied.
    for (FVisDgns->First(); !FVisDgns->Eof(); FVisDgns->Next())
      if (FVisDgns->FieldByName(QStringLiteral("DSTP_CD"))->AsInteger() == 1) {
        SetValue(FVisDgns, "DSUN_CD", dsUnCd);
        break;
      }
  }
  if (!SaveVis()) throw Exception(FLastError);
}

// One write scope covers all the ticked doctors, and Commit is reached only if no copy threw. On
// failure the result is false with the text in FLastError. A list with nothing ticked succeeds
// without copying.
bool TDtMdPersVisEdt::CopyVisToMdPrsSets(const TStringList& list) {
  FLastError.clear();
  TPrmPrsVisEdt saved;
  // A full copy is needed because each pass changes FPrm.
  saved.Assign(*FPrm);
  bool ok = true;
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    for (int i = 0; i < list.Count(); ++i) {
      const auto* item = dynamic_cast<const TMdPrsSetGrpItm*>(list.Objects(i));
      if (!item || !item->Checked) continue;
      // Brings back the source visit's VisMdId, which the previous pass set to -1; without it the
      // next doctor's load would get the wrong parameters.
      FPrm->Assign(saved);
      CopyVisForItem(*item);
    }
    trans.Commit();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    ok = false;
  }
  // Runs after success and failure alike, so the form goes on with the parameters it had before
  // copying.
  FPrm->Assign(saved);
  return ok;
}
