// The referrals of the case (PERSSLDIR, written with the case) and the
// working conditions of the case the patient is not fit for (PERSSLWORKENVEXCL).
#include "DMPersSluchEdt.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "VarUtils.h"

namespace {
// Null becomes -1, the mark for no id in the value objects, and IdOrNull turns it back when the
// row is written. A Null PRFMD_ID is thus held as -1 and stored as Null again.
int IntOr(TDataSet* ds, const char* name) { return int(VarToIntDef(Val(ds, name), -1)); }
QVariant IdOrNull(int id) { return id == -1 ? VarNull() : QVariant(id); }

// "%d, %s" of the id field and its name field, empty without the id.
QString IdDescr(TDataSet* ds, const char* id, const char* name) {
  if (Fld(ds, id)->IsNull()) return QString();
  return QStringLiteral("%1, %2").arg(Fld(ds, id)->AsInteger()).arg(Fld(ds, name)->AsString());
}

// Sets the id with the names the validator returns, or clears all of them
// when the id is none or the validator refuses it.
void PutValidated(TDataSet* ds, const char* idField, int id,
                  const std::vector<std::pair<const char*, QVariant>>& names, bool accepted) {
  // The id and its names are kept or cleared together, so a row never shows the name of an id it
  // does not hold.
  const bool keep = id != -1 && accepted;
  Fld(ds, idField)->SetValue(keep ? QVariant(id) : VarNull());
  for (const auto& [f, v] : names) Fld(ds, f)->SetValue(keep ? v : VarNull());
}

// Marker %1 takes a column name of PERSSLUCH, not a value, so one text serves both kinds of set;
// %2 is the case id. The outer join leaves WRKENV_ID_EXCL Null for a condition that is not
// excluded, and the reader turns that into the flag.
const char* const cWrkEnvExclSelect =
    "SELECT DISTINCT WrkEnv.WRKENV_ID, WrkEnv.WRKENV_CD, WrkEnv.WRKENV_NAME_JOIN, PrsSlWrkEnvExcl.WRKENV_ID AS "
    "WRKENV_ID_EXCL, WrkEnv.WRKENV_CD_JOIN FROM PERSSLUCH PrsSl INNER JOIN WORKENVSETITM WrkEnvSetItm ON "
    "(WrkEnvSetItm.WRKENVSET_ID = PrsSl.%1) INNER JOIN WORKENV WrkEnv ON (WrkEnv.WRKENV_ID = WrkEnvSetItm.WRKENV_ID) "
    "LEFT OUTER JOIN PERSSLWORKENVEXCL PrsSlWrkEnvExcl ON (PrsSlWrkEnvExcl.PRSSL_ID = PrsSl.PRSSL_ID) AND "
    "(PrsSlWrkEnvExcl.WRKENV_ID = WrkEnvSetItm.WRKENV_ID) WHERE (PrsSl.PRSSL_ID = %2) ORDER BY WrkEnv.WRKENV_CD_JOIN";
}  // namespace

// ---------------------------------------------------------------- referrals

void TDtMdPersSluchEdt::DirCalcFields(TDataSet* ds) {
  // Fills the display fields of a referral row. The lookup is asked only when there is an id, and
  // the text depends on the id alone: without gDtMdLookup it still shows the number.
  QVariant nznName;
  if (!Fld(ds, "NZN_ID")->IsNull() && gDtMdLookup) gDtMdLookup->GetNaznName(Val(ds, "NZN_ID"), nznName);
  Fld(ds, "C_NZN_NAME")->SetValue(Fld(ds, "NZN_ID")->IsNull()
                                      ? QString()
                                      : QStringLiteral("%1, %2").arg(Fld(ds, "NZN_ID")->AsInteger()).arg(VarToStr(nznName)));
  // Whether there is a speciality is decided by MDSPC_ID, but the number shown is MDSPC_CD_V021.
  // With id 40 and code 76 the text starts with 76.
  Fld(ds, "C_MDSPC_DESCR")
      ->SetValue(Fld(ds, "MDSPC_ID")->IsNull() ? QString()
                                                : QStringLiteral("%1, %2")
                                                      .arg(Fld(ds, "MDSPC_CD_V021")->AsInteger())
                                                      .arg(Fld(ds, "MDSPC_NAME")->AsString()));
  Fld(ds, "C_MTHDGNSTD_DESCR")->SetValue(IdDescr(ds, "MTHDGNSTD_ID", "MTHDGNSTD_NAME"));
  Fld(ds, "C_PRFMD_DESCR")->SetValue(IdDescr(ds, "PRFMD_ID", "PRFMD_NAME"));
  Fld(ds, "C_PRFBD_DESCR")->SetValue(IdDescr(ds, "PRFBD_ID", "PRFBD_NAME"));
  // All five texts go into a single arg call, which replaces the markers in one pass. A percent
  // sign followed by a digit in a stored number or name is therefore not taken for a marker.
  Fld(ds, "C_PRSDIR_DESCR")
      ->SetValue(Fld(ds, "PRSDIR_ID")->IsNull() ? QString()
                                                 : QStringLiteral("%1 № %2; %3; %4: %5")
                                                       .arg(Fld(ds, "PRSDIR_DT")->AsString(), Fld(ds, "PRSDIR_NMB")->AsString(),
                                                            Fld(ds, "DIRKND_NAME")->AsString(), Fld(ds, "LPU_CD_TO")->AsString(),
                                                            Fld(ds, "LPU_NAME_TO")->AsString()));
}

// Prepares FPrsSlDir for editing. Mode 2 loads the current referral; any other mode leaves an
// empty one that knows only its case. PostDirValues later writes the same object back to the row.
void TDtMdPersSluchEdt::LoadDirValues(int mode) {
  TPrsSlDir* v = FPrsSlDir;
  v->Clear();
  v->SetPrsSlDirId(-1);
  v->SetPrsSlId(IntOr(IBqryPrsSlEdt, "PRSSL_ID"));
  if (mode != 2) return;
  TIBQuery* d = IBqryPrsSlDirEdt;
  v->SetPrsSlDirId(IntOr(d, "PRSSLDIR_ID"));
  v->SetNznId(qint16(IntOr(d, "NZN_ID")));
  // The three speciality values are loaded as a group or left as Clear set them, so no code or
  // name appears without its id.
  if (!Fld(d, "MDSPC_ID")->IsNull()) {
    v->SetMdSpcId(IntOr(d, "MDSPC_ID"));
    v->SetMdSpcCdV021(qint16(IntOr(d, "MDSPC_CD_V021")));
    v->SetMdSpcName(Fld(d, "MDSPC_NAME")->AsString());
  }
  // The narrowing to 16 bits keeps -1 as -1, so an empty field is still recognised as none after
  // the cast.
  v->SetMthDgnStdId(qint16(IntOr(d, "MTHDGNSTD_ID")));
  v->SetPrfMdId(qint16(IntOr(d, "PRFMD_ID")));
  v->SetPrfBdId(qint16(IntOr(d, "PRFBD_ID")));
  v->SetPrsDirId(IntOr(d, "PRSDIR_ID"));
  v->SetMdPrsSetId(IntOr(d, "MDPRSSET_ID"));
}

// Writes FPrsSlDir into the referral dataset: mode 3 appends a row, any other mode edits the
// current one. The keys are set only on a new row, so an edit can't move a referral to another
// case.
bool TDtMdPersSluchEdt::PostDirValues(int mode) {
  TIBQuery* d = IBqryPrsSlDirEdt;
  const TPrsSlDir* v = FPrsSlDir;
  try {
    if (mode == 3) {
      d->Append();
      Fld(d, "PRSSLDIR_ID")->SetValue(v->PrsSlDirId() == -1 ? VarNull() : QVariant(v->PrsSlDirId()));
      Fld(d, "PRSSL_ID")->SetValue(IdOrNull(v->PrsSlId()));
    } else {
      d->Edit();
    }
    Fld(d, "NZN_ID")->SetValue(IdOrNull(v->NznId()));
    // The code and name follow the id. Once the speciality is removed they are cleared as well,
    // even if the object still holds the old texts.
    const bool spc = v->MdSpcId() != -1;
    Fld(d, "MDSPC_ID")->SetValue(IdOrNull(v->MdSpcId()));
    Fld(d, "MDSPC_CD_V021")->SetValue(spc ? QVariant(int(v->MdSpcCdV021())) : VarNull());
    Fld(d, "MDSPC_NAME")->SetValue(spc ? QVariant(v->MdSpcName()) : VarNull());
    Fld(d, "MDPRSSET_ID")->SetValue(IdOrNull(v->MdPrsSetId()));
    Fld(d, "MDPRSSET_DESCR")->SetValue(v->MdPrsSetId() == -1 ? VarNull() : QVariant(v->MdPrsSetDescr()));
    TPrmVar prm;
    QString err;
    // An id of -1 is answered without calling the validator. A refusal does not stop the post: the
    // field and its names go in as Null and the method still returns true.
    const auto ok = [&](int id, const std::function<bool()>& validate) { return id != -1 && validate(); };
    PutValidated(d, "MTHDGNSTD_ID", v->MthDgnStdId(), {{"MTHDGNSTD_NAME", prm.MthDgnStdName}},
                 ok(v->MthDgnStdId(), [&] { return gDtMdValidate->ValidateMthDgnStdId(v->MthDgnStdId(), false, prm, err); }));
    const QDate dt = gPrivVar ? gPrivVar->DtWork : Today();
    PutValidated(d, "PRFMD_ID", v->PrfMdId(), {{"PRFMD_NAME", prm.PrfMdName}},
                 ok(v->PrfMdId(), [&] { return gDtMdValidate->ValidatePrfMedId(v->PrfMdId(), false, dt, VarNull(), prm, err); }));
    PutValidated(d, "PRFBD_ID", v->PrfBdId(), {{"PRFBD_NAME", prm.PrfBdName}},
                 ok(v->PrfBdId(), [&] { return gDtMdValidate->ValidatePrfBedId(v->PrfBdId(), false, prm, err); }));
    const int prsCd = IntOr(IBqryPrsSlEdt, "PRS_CD");
    // This check has a statement of its own because the list of names below is built from prm,
    // which the validator fills. It has to be finished before those values are copied. The case's
    // PRS_CD is passed along with the referral id.
    const bool dirOk =
        ok(v->PrsDirId(), [&] { return gDtMdValidate->ValidatePrsDirCd(v->PrsDirId(), false, prsCd, prm, err); });
    PutValidated(d, "PRSDIR_ID", v->PrsDirId(),
                 {{"PRSDIR_DT", prm.PrsDirDt},
                  {"PRSDIR_NMB", prm.PrsDirNmb},
                  {"DIRKND_NAME", prm.DirKndName},
                  {"LPU_CD_TO", prm.LpuCdTo},
                  {"LPU_NAME_TO", prm.LpuNameTo}},
                 dirOk);
    d->Post();
    return true;
  } catch (const std::exception& e) {
    // A row left in edit or insert state would keep the half-written values, so it is cancelled.
    // The state is tested because the error may also come when the dataset is in neither state.
    if (d->State() == dsEdit || d->State() == dsInsert) d->Cancel();
    FLastError = ExceptionMessage(e);
    ShowErrorMsg(FLastError);
    return false;
  }
}

void TDtMdPersSluchEdt::ClearDirMedPersSet(int kind) {
  // Kinds other than 1 are ignored. The description needs no clearing here, since PostDirValues
  // writes Null for it when the id is -1.
  if (kind == 1) FPrsSlDir->SetMdPrsSetId(-1);
}

// ---------------------------------------------------------------- exclusions

bool TDtMdPersSluchEdt::FillWrkEnvExclLst(int prsSlId, TStringList* list) {
  try {
    // Both sets are read in turn and appended to the list, which is not cleared first. A condition
    // that belongs to both sets gets two entries, each with its own object; SaveWrkEnvExcl merges
    // them again.
    for (const char* setField : {"FCTHRMSET_ID", "WRKKNDSET_ID"}) {
      TIBQuery* q = OpenOrRaise(FQry->IBqryRead2(),
                                QString::fromUtf8(cWrkEnvExclSelect).arg(QLatin1String(setField)).arg(prsSlId));
      for (q->First(); !q->Eof(); q->Next())
        list->AddObject(QStringLiteral("%1 %2").arg(Fld(q, "WRKENV_CD")->AsString(), Fld(q, "WRKENV_NAME_JOIN")->AsString()),
                        new TPrsSlWorkEnvExcl(Fld(q, "WRKENV_ID")->AsInteger(), !Fld(q, "WRKENV_ID_EXCL")->IsNull()));
      q->Close();
    }
    return true;
  } catch (const std::exception& e) {
    // The query is shared, so after an error in mid-read it is closed here instead of being left
    // open for the next user of it.
    FQry->IBqryRead2()->Close();
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// The exclusions as the difference from those read: another user's exclusion of another node stays.
bool TDtMdPersSluchEdt::SaveWrkEnvExcl(int prsSlId, TStringList* list) {
  // Two row sets are built from the list: the exclusions as last read and as they are now. With
  // read {4, 7} and now {7, 9}, the difference removes 4, adds 9 and leaves 7 alone.
  std::vector<TListRow> read, now;
  const auto add = [prsSlId](std::vector<TListRow>& rows, int id) {
    // Key[1] is the condition id; Key[0] is the same case in all rows. A condition with two
    // entries yields one row, and it counts as excluded when at least one of them is.
    for (const TListRow& r : rows)
      if (r.Key[1].toInt() == id) return;  // a node listed under both set kinds
    rows.push_back({{prsSlId, id}, {}});
  };
  for (int i = 0; i < list->Count(); ++i)
    if (const auto* item = dynamic_cast<const TPrsSlWorkEnvExcl*>(list->Objects(i))) {
      if (item->ExcludedRead) add(read, item->WrkEnvId);
      if (item->Excluded) add(now, item->WrkEnvId);
    }
  if (!WriteInTrans([&] {
        FSqlText = QStringLiteral("PERSSLWORKENVEXCL");
        WriteListDiff(FDtMdObj, {QStringLiteral("PERSSLWORKENVEXCL"), {QStringLiteral("PRSSL_ID"), QStringLiteral("WRKENV_ID")}, {}},
                      read, now);
      }))
    return false;
  // The read state catches up only after the transaction has succeeded. After a failure it keeps
  // its old values, so a second attempt compares with the same starting point.
  for (int i = 0; i < list->Count(); ++i)
    if (auto* item = dynamic_cast<TPrsSlWorkEnvExcl*>(list->Objects(i))) item->ExcludedRead = item->Excluded;
  return true;
}

// The placeholder is set first and replaced only when codes were found, so it also remains after
// an error; the result tells the two cases apart.
bool TDtMdPersSluchEdt::GetWrkEnvExclText(int prsSlId, QString& text) {
  text = QStringLiteral("< Нет >");
  try {
    TIBQuery* q = OpenOrRaise(
        FQry->IBqryRead2(),
        QStringLiteral("SELECT WrkEnv.WRKENV_CD FROM PERSSLWORKENVEXCL PrsSlWrkEnvExcl INNER JOIN WORKENV WrkEnv ON "
                       "(WrkEnv.WRKENV_ID = PrsSlWrkEnvExcl.WRKENV_ID) WHERE PrsSlWrkEnvExcl.PRSSL_ID = %1 "
                       "ORDER BY WrkEnv.WRKENV_CD_JOIN")
            .arg(prsSlId));
    QStringList codes;
    for (q->First(); !q->Eof(); q->Next()) codes << q->Field(0)->AsString();
    q->Close();
    if (!codes.isEmpty()) text = codes.join(QStringLiteral(", "));
    return true;
  } catch (const std::exception& e) {
    FQry->IBqryRead2()->Close();
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Expects an open query and takes its first column, adding each id that the list doesn't have yet.
// It closes the query at the end, which lets the caller reuse the same one for its next read.
void TDtMdPersSluchEdt::AddDistinctIds(TIBQuery* q, TStringList* ids) {
  for (q->First(); !q->Eof(); q->Next()) {
    const QString id = QString::number(q->Field(0)->AsInteger());
    if (ids->IndexOf(id) < 0) ids->Add(id);
  }
  q->Close();
}

// Finds the conditions barred by the diagnoses of the case. It collects the diagnoses, then the
// conditions of both sets with their ancestors, matches each pair against the diagnosis ranges,
// and finally adds all descendants of the hits. The ids returned can therefore include conditions
// outside the case's own sets.
bool TDtMdPersSluchEdt::GetWrkEnvContraind(int prsSlId, TStringList* ids, QString& dgnsText) {
  ids->Clear();
  dgnsText.clear();
  // Set before the try so that the handler has a query to close even when the first open raises.
  TIBQuery* q = FQry->IBqryRead2();
  try {
    q = OpenOrRaise(q, QStringLiteral("SELECT DISTINCT VisDS.DSUN_CD FROM PERSSLUCH PrsSl INNER JOIN VISITUSL VisUsl ON "
                                      "(VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = "
                                      "VisUsl.VISUSL_ID) WHERE PrsSl.PRSSL_ID = %1")
                           .arg(prsSlId));
    QStringList dgns;
    for (q->First(); !q->Eof(); q->Next())
      if (!q->Field(0)->IsNull()) dgns << q->Field(0)->AsString().trimmed();
    q->Close();
    TStringList wrkEnv;
    AddDistinctIds(OpenOrRaise(q, QStringLiteral("SELECT DISTINCT WrkEnvSetI.WRKENV_ID FROM PERSSLUCH PrsSl INNER JOIN "
                                                 "WORKENVSETITM WrkEnvSetI ON ((WrkEnvSetI.WRKENVSET_ID = PrsSl.FCTHRMSET_ID) "
                                                 "OR (WrkEnvSetI.WRKENVSET_ID = PrsSl.WRKKNDSET_ID)) WHERE (PrsSl.PRSSL_ID = %1)")
                                      .arg(prsSlId)),
                   &wrkEnv);
    // The ancestors' ranges count too; a failure is shown by the lookup itself.
    if (!FAppProcObj->AddWrkEnvParents(wrkEnv)) return false;
    QStringList dotted;
    for (const QString& ds : dgns) {
      dotted << DgnsCdDotted(ds);
      // One query runs for each pair: 3 diagnoses and 10 conditions make 30 reads. A range matches
      // when the code lies between its two end codes, compared as text and with both ends
      // included.
      for (int i = 0; i < wrkEnv.Count(); ++i) {
        // Both values are the program's own: an integer id and a stored diagnosis code, quotes doubled.
        QString code = ds;
        code.replace(QLatin1Char('\''), QStringLiteral("''"));
        AddDistinctIds(
            OpenOrRaise(q, QStringLiteral("SELECT DISTINCT WrkEnvDgnsExcl.WRKENV_ID FROM WORKENVDIAGNSEXCL WrkEnvDgnsExcl "
                                          "INNER JOIN DIAGNS DgnsBeg ON (DgnsBeg.DS_ID = WrkEnvDgnsExcl.DS_ID_BEG) INNER JOIN "
                                          "DIAGNS DgnsEnd ON (DgnsEnd.DS_ID = WrkEnvDgnsExcl.DS_ID_END) WHERE "
                                          "(WrkEnvDgnsExcl.WRKENV_ID = %1) AND ('%2' BETWEEN DgnsBeg.DSUN_CD AND "
                                          "DgnsEnd.DSUN_CD)")
                               .arg(wrkEnv.Strings(i).toInt())
                               .arg(code)),
            ids);
      }
    }
    // The test is needed because an empty IN list is not valid SQL.
    if (ids->Count() > 0) {
      QStringList found;
      for (int i = 0; i < ids->Count(); ++i) found << QString::number(ids->Strings(i).toInt());
      // The recursion starts from the hits themselves and goes down by WRKENV_ID_PAR. If 3 was hit
      // and has the children 5 and 6, the query returns 3, 5 and 6, and only 5 and 6 are appended.
      // Ordering by level puts parents before their children.
      AddDistinctIds(OpenOrRaise(q, QStringLiteral("WITH RECURSIVE GET_CHILD AS (SELECT WRKENV_ID, WRKENV_ID_PAR, WRKENV_LEV "
                                                   "FROM WORKENV WHERE (WRKENV_ID IN(%1)) UNION ALL SELECT D2.WRKENV_ID, "
                                                   "D2.WRKENV_ID_PAR, D2.WRKENV_LEV FROM WORKENV D2 JOIN GET_CHILD D1 ON "
                                                   "(D1.WRKENV_ID = D2.WRKENV_ID_PAR)) SELECT DISTINCT D3.WRKENV_ID, "
                                                   "D3.WRKENV_LEV FROM GET_CHILD D3 ORDER BY D3.WRKENV_LEV")
                                        .arg(found.join(QStringLiteral(", ")))),
                     ids);
    }
    // The text names all diagnoses of the case, not just those that matched a range. It is filled
    // only on success and stays empty after a failure.
    dgnsText = dotted.join(QStringLiteral(", "));
    return true;
  } catch (const std::exception& e) {
    q->Close();
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// ---------------------------------------------------------------- descriptions

bool TDtMdPersSluchEdt::GetWorkDescr(TDataSet* ds, TStringList* lines) {
  lines->Clear();
  // FindField is used because the dataset passed in may have no PRFS_ID at all; a missing field
  // counts as no profession. The two set fields, in contrast, are expected to be there.
  TField* prfs = ds->FindField(QStringLiteral("PRFS_ID"));
  const bool hasPrfs = prfs && !prfs->IsNull();
  if (!hasPrfs && Fld(ds, "FCTHRMSET_ID")->IsNull() && Fld(ds, "WRKKNDSET_ID")->IsNull()) return true;
  TIBQuery* q = FQry->IBqryRead2();
  try {
    // The query is closed before the value is returned, so the calls in the loop below can follow
    // each other on the same query.
    const auto first = [&](const QString& sql) {
      OpenOrRaise(q, sql);
      const QVariant v = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
      q->Close();
      return v;
    };
    if (hasPrfs) {
      // The row's own code where it has one, else the book's.
      OpenOrRaise(q, QStringLiteral("SELECT PRFS_NAME, PRFS_CD FROM PROFESS WHERE PRFS_ID = %1").arg(prfs->AsInteger()));
      if (!q->IsEmpty()) {
        // The choice depends on the dataset having a PRFS_CD field. If the profession is not in
        // the book, neither caption nor code is added.
        TField* rowCd = ds->FindField(QStringLiteral("PRFS_CD"));
        const QString cd = rowCd ? rowCd->AsString() : q->Field(1)->AsString();
        lines->Add(QStringLiteral("Профессия:"));
        lines->Add(QStringLiteral("%1, %2").arg(cd, q->Field(0)->AsString()));
        lines->Add(QString());
      }
      q->Close();
    }
    // The order of the pairs is the order in the output. A caption is added only together with its
    // text, so a set that is empty or has no description leaves no trace.
    for (const auto& [field, caption] : {std::pair{"FCTHRMSET_ID", "Факторы вредности:"}, std::pair{"WRKKNDSET_ID", "Виды работ:"}}) {
      if (Fld(ds, field)->IsNull()) continue;
      const QVariant descr = first(
          QStringLiteral("SELECT WRKENVSET_DESCR FROM GET_WORKENVSET_DESCR(%1)").arg(Fld(ds, field)->AsInteger()));
      if (VarIsClear(descr)) continue;
      lines->Add(QString::fromUtf8(caption));
      lines->Add(VarToStr(descr));
    }
    return true;
  } catch (const std::exception& e) {
    q->Close();
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Only services with VISUSL_IN_OSSID = 1 count. DISTINCT works on diagnosis and speciality
// together, so one diagnosis made by doctors of two specialities gives two lines. The outer join
// keeps a diagnosis even when no speciality is found for the visit.
bool TDtMdPersSluchEdt::FillPrsSlDgnsSpcLst(int prsSlId, TStringList* list) {
  list->Clear();
  TIBQuery* q = FQry->IBqryRead2();
  try {
    OpenOrRaise(q, QStringLiteral("SELECT DISTINCT VisDS.DSUN_CD, GetMedPersMain.MDSPC_CD_V021, GetMedPersMain.MDSPC_NAME "
                                  "FROM VISITUSL VisUsl INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
                                  "INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) LEFT OUTER JOIN "
                                  "GET_MEDPERS_MAIN(VisMd.MDPRSSET_ID) GetMedPersMain ON (GetMedPersMain.MDPRSSET_ID_OUT = "
                                  "VisMd.MDPRSSET_ID) WHERE (VisUsl.PRSSL_ID = %1) AND (VisUsl.VISUSL_IN_OSSID = 1) ORDER "
                                  "BY VisDS.DSUN_CD")
                       .arg(prsSlId));
    for (q->First(); !q->Eof(); q->Next())
      list->Add(QStringLiteral("%1, (%2, %3)")
                    .arg(DgnsCdDotted(q->Field(0)->AsString().trimmed()))
                    .arg(q->Field(1)->AsInteger())
                    .arg(q->Field(2)->AsString()));
    q->Close();
    return true;
  } catch (const std::exception& e) {
    q->Close();
    FLastError = ExceptionMessage(e);
    ShowErrorMsg(FLastError);
    return false;
  }
}
