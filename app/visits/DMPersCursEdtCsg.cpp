// TDtMdPersCursEdt: the admission and discharge diagnoses, both lists of
// difficulty coefficients, the drug rule of a COVID course and the checks of
// the course's clinical-statistical group (CSG).
#include "DMPersCursEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnPerson.h"
#include "UnPersHist.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QScopeGuard>
#include <set>

namespace {

// Keeps a dataset's current row over a walk.
class TKeepRow {
public:
  // The bookmark is taken on construction, so the object has to be created before the walk calls
  // First().
  explicit TKeepRow(TDataSet* ds) : FDs(ds), FMark(ds->GetBookmark()) {}
  ~TKeepRow() {
    // If the dataset was closed or the marked row is gone, the cursor simply stays where the walk
    // left it.
    if (FDs->Active() && FDs->BookmarkValid(FMark)) FDs->GotoBookmark(FMark);
  }
  TKeepRow(const TKeepRow&) = delete;
  TKeepRow& operator=(const TKeepRow&) = delete;

private:
  // Not owned: the dataset has to outlive this object, whose destructor still uses it.
  TDataSet* FDs;
  TBookmark FMark;
};
}  // namespace

// Connects the field and row events of the detail lists. The handlers work in pairs through
// FValRslt: OnValidate lets gDtMdValidate look the value up, and OnChange copies the names found
// into the row. Another validation between the two would put foreign names into the row.
void TDtMdPersCursEdt::AttachDgnsRules() {
  const auto textUpper = std::bind_front(&TDtMdObj::FieldSetTextUpper, FDtMdObj);
  for (TDataSet* ds : {static_cast<TDataSet*>(FDgnsBeg), static_cast<TDataSet*>(FDgnsEnd)}) {
    TField* code = ds->FieldByName(QStringLiteral("DSUN_CD"));
    code->OnSetText = textUpper;
    code->OnValidate = [this](TField* f) {
      Check(gDtMdValidate->ValidateDgnsCd(f->Value(), true, FValRslt, FLastError));
    };
    // Captures ds by value, so the admission and the discharge list each write the name into their
    // own row.
    code->OnChange = [this, ds](TField*) { Put(ds, "DS_NAME_JOIN", FValRslt.DsNameJoin); };
    ds->OnCalcFields = [this](TDataSet* d) { DgnsCalcFields(d); };
    ds->BeforeDelete = [this](TDataSet* d) { DgnsBeforeDelete(d); };
  }
  FDgnsBeg->OnNewRecord = [this](TDataSet* ds) { DgnsNewRecord(ds, false); };
  FDgnsEnd->OnNewRecord = [this](TDataSet* ds) { DgnsNewRecord(ds, true); };
  TField* dsCh = FDgnsEnd->FieldByName(QStringLiteral("DSCH_CD"));
  dsCh->OnValidate = [this](TField* f) {
    // The code is checked as of the course's start date, so CourseDtBeg() is read anew on each
    // validation instead of being captured once.
    Check(gDtMdValidate->ValidateDsChCd(f->Value(), false, CourseDtBeg(), FValRslt, FLastError));
  };
  dsCh->OnChange = [this](TField*) {
    Put(FDgnsEnd, "DSCH_CD_EXT", FValRslt.DsChCdExt);
    Put(FDgnsEnd, "DSCH_NAME", FValRslt.DsChName);
  };

  FCfDfTr->BeforeDelete = [](TDataSet* ds) {
    // A refused question throws EAbort out of BeforeDelete, which stops the deletion before the
    // row is touched.
    if (!AskOkCancel(QStringLiteral("Удалить запись с '№': %1 ?").arg(VarToStr(Val(ds, "CFDFTR_NMB"))))) throw EAbort();
  };
  // The detail rows point to the course through PRSCS_ID, which takes the value of the course's
  // own key PRSCS_CD; the two names differ.
  FCfDfTr->OnNewRecord = [this](TDataSet* ds) { Put(ds, "PRSCS_ID", Course("PRSCS_CD")); };
  FCfDfTr2->OnNewRecord = [this](TDataSet* ds) { Put(ds, "PRSCS_ID", Course("PRSCS_CD")); };
  FCfDfTr2->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с '№': %1 ?").arg(VarToStr(Val(ds, "CFDFTR2_NMB"))))) throw EAbort();
  };
  TField* cf2 = FCfDfTr2->FieldByName(QStringLiteral("CFDFTR2_ID"));
  cf2->OnValidate = [this](TField* f) {
    Check(gDtMdValidate->ValidateCfDfTr2Id(f->Value(), false, CourseDtBeg(), FValRslt, FLastError));
  };
  cf2->OnChange = [this](TField*) {
    Put(FCfDfTr2, "CFDFTR2_NMB", FValRslt.CfDfTr2Nmb);
    Put(FCfDfTr2, "CFDFTR2_VAL", FValRslt.CfDfTr2Val);
    Put(FCfDfTr2, "CFDFTR2_NAME", FValRslt.CfDfTr2Name);
  };
  FDt->OnNewRecord = [this](TDataSet* ds) { Put(ds, "PRSCS_ID", Course("PRSCS_CD")); };
}

// ---- diagnosis rows ----------------------------------------------------------------

void TDtMdPersCursEdt::DgnsNewRecord(TDataSet* ds, bool discharge) {
  Put(ds, "PRSCS_ID", Course("PRSCS_CD"));
  // Every new row starts as the main diagnosis, type 1. An accompanying diagnosis has to be
  // switched to type 2 by the user, otherwise GetMainDgns counts two main ones and the course
  // cannot be saved.
  Put(ds, "DSTP_ID", 1);
  // The preset code goes only into the discharge list, and only while the initial-record setting
  // is on and a code is stored.
  if (discharge && gPrivVar->IsPrsCsInitRec && !gPrivVar->PrsCsDSUnCdInit.isEmpty())
    Put(ds, "DSUN_CD", gPrivVar->PrsCsDSUnCdInit);
}

void TDtMdPersCursEdt::DgnsCalcFields(TDataSet* ds) {
  QString name;
  gDtMdLookup->GetDsTpName(Val(ds, "DSTP_ID"), name);
  Put(ds, "C_DSTP_NAME", name);
}

void TDtMdPersCursEdt::DgnsBeforeDelete(TDataSet* ds) {
  if (!AskOkCancel(QStringLiteral("Удалить запись с 'Код': %1 ?").arg(DgnsCdDotted(VarToStr(Val(ds, "DSUN_CD"))))))
    throw EAbort();
}

// Returns the number of type 1 rows and gives out a code only if that number is exactly one: two
// main rows yield 2 and null, never the last code seen. The cursor ends behind the last row, so
// RequireMainDgns and LookupCsg go back to the first row themselves.
int TDtMdPersCursEdt::GetMainDgns(TDataSet* ds, QVariant& dsUnCd) {
  int count = 0;
  dsUnCd = VarNull();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    if (VarToIntDef(Val(ds, "DSTP_ID"), 0) != 1) continue;
    ++count;
    dsUnCd = Val(ds, "DSUN_CD");
  }
  if (count != 1) dsUnCd = VarNull();
  return count;
}

// Appends the type 2 codes of the discharge list without clearing what the caller already has in
// the list, and returns to the row the user was on.
void TDtMdPersCursEdt::GetSecondDgnsLst(TStringList& list) {
  TKeepRow keep(FDgnsEnd);
  for (FDgnsEnd->First(); !FDgnsEnd->Eof(); FDgnsEnd->Next())
    if (VarToIntDef(Val(FDgnsEnd, "DSTP_ID"), 0) == 2) list.Add(VarToStr(Val(FDgnsEnd, "DSUN_CD")));
}

// ---- coefficients --------------------------------------------------------------------

double TDtMdPersCursEdt::SumOf(TDataSet* ds, const char* field) {
  // The walk moves the cursor of a list the user may be editing, so the row is kept. An empty list
  // sums to 0.
  TKeepRow keep(ds);
  double sum = 0;
  for (ds->First(); !ds->Eof(); ds->Next()) sum += ds->FieldByName(QLatin1String(field))->AsFloat();
  return sum;
}

double TDtMdPersCursEdt::GetCfDfTrSum() { return SumOf(FCfDfTr, "CFDFTR_VAL"); }
double TDtMdPersCursEdt::GetCfDfTr2Sum() { return SumOf(FCfDfTr2, "CFDFTR2_VAL"); }

// The walk goes on after a repetition, so the text names the last one.
bool TDtMdPersCursEdt::CheckDupl(TDataSet* ds, const char* idField, const char* nmbField) {
  FLastError.clear();
  TKeepRow keep(ds);
  std::set<int> seen;
  bool ok = true;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // insert() reports false in second when the id was met before. With ids 3, 5, 3, 5 the third
    // and fourth rows are repetitions, and the message keeps the number of the fourth.
    if (seen.insert(ds->FieldByName(QLatin1String(idField))->AsInteger()).second) continue;
    FLastError = QStringLiteral("Дублируемое значение №: %1").arg(VarToStr(Val(ds, nmbField)));
    ok = false;
  }
  return ok;
}

bool TDtMdPersCursEdt::CheckCfDfTrDupl() { return CheckDupl(FCfDfTr, "CFDFTR_ID", "CFDFTR_NMB"); }
bool TDtMdPersCursEdt::CheckCfDfTr2Dupl() { return CheckDupl(FCfDfTr2, "CFDFTR2_ID", "CFDFTR2_NMB"); }

// Matches the two numbers exactly, with no trimming or change of case. The cursor goes to the
// first row afterwards, not to the row it was on before.
bool TDtMdPersCursEdt::HasCfDfTr2Sl() {
  bool found = false;
  for (FCfDfTr2->First(); !FCfDfTr2->Eof() && !found; FCfDfTr2->Next()) {
    const QString nmb = VarToStr(Val(FCfDfTr2, "CFDFTR2_NMB"));
    found = nmb == QStringLiteral("sl001") || nmb == QStringLiteral("sl002");
  }
  FCfDfTr2->First();
  return found;
}

// ---- the drug rule of a COVID course --------------------------------------------------------

bool TDtMdPersCursEdt::HasCovidMainDgns() {
  bool found = false;
  for (FDgnsEnd->First(); !FDgnsEnd->Eof() && !found; FDgnsEnd->Next()) {
    const QString code = VarToStr(Val(FDgnsEnd, "DSUN_CD"));
    // Code and type must match in the same row: U071 as an accompanying diagnosis does not make
    // the course a COVID one.
    found = (code == QStringLiteral("U071") || code == QStringLiteral("U072")) &&
            VarToIntDef(Val(FDgnsEnd, "DSTP_ID"), 0) == 1;
  }
  FDgnsEnd->First();
  return found;
}

// The return value only tells whether the reading worked; the answer itself is in FIsDrugReq. An
// unknown id or an empty code leaves it false, " stt5 " is read as STT5 and gives false too, and
// any other code gives true.
bool TDtMdPersCursEdt::CheckMdThrSch(int mdThrSchId) {
  FLastError.clear();
  FIsDrugReq = false;
  try {
    const QVariant code = ReadValue(QStringLiteral("SELECT MDTHRSCH_CD FROM MEDTHRSCH WHERE (MDTHRSCH_ID = :ID)"),
                                    {{QStringLiteral("ID"), mdThrSchId}});
    if (!VarIsNull(code) && code.isValid()) FIsDrugReq = VarToStr(code).trimmed().toUpper() != QStringLiteral("STT5");
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---- CSG -----------------------------------------------------------------------------------------

bool TDtMdPersCursEdt::GetCsgOperLst(TStringList& list) {
  list.Clear();
  {
    // The inner block ends before the message is shown, so the user's row is already restored when
    // the error window opens.
    TKeepRow keep(FOp);
    int mainCount = 0;
    // The marked rows are counted first because the choice depends on the whole list: with no mark
    // every operation is taken, with a mark only the marked ones. Three unmarked operations give
    // three entries and the error; marking one of them leaves a single entry.
    for (FOp->First(); !FOp->Eof(); FOp->Next())
      if (VarToIntDef(Val(FOp, "PRSCSOP_MAIN"), 0) == 1) ++mainCount;
    for (FOp->First(); !FOp->Eof(); FOp->Next()) {
      // A row without OPER_ID is never listed, yet its mark still counts. If it is the only marked
      // row, the list comes out empty and the result is true.
      if (VarIsClear(Val(FOp, "OPER_ID"))) continue;
      if (mainCount == 0 || VarToIntDef(Val(FOp, "PRSCSOP_MAIN"), 0) == 1) list.Add(VarToStr(Val(FOp, "OPER_ID")));
    }
  }
  if (list.Count() <= 1) return true;
  ShowErrorMsg(QStringLiteral("Не указан признак 'Тарифообразующая услуга'!"));
  return false;
}

// The candidate groups of the course for the main diagnosis, by its group,
// dates, day count, the patient, the accompanying diagnoses and operations.
TClientDataSet* TDtMdPersCursEdt::CsgCandidates(TDataSet* csDataSet, const QVariant& mainDgns, quint16& keyIdx,
                                                QString& caption) {
  TStringList opers, ds2;
  // The list is used whatever the answer is; with several operations the user has then seen the
  // message. LookupCsg avoids that by calling GetCsgOperLst itself first and stopping.
  GetCsgOperLst(opers);
  GetSecondDgnsLst(ds2);
  const QVariant end = Val(csDataSet, "PRSCS_DT_END");
  const QString sex = FPerson->Hist() ? FPerson->Hist()->Sex() : QString();
  return gDtMdLookup->GetCsgLookupDS(
      static_cast<qint16>(VarToIntDef(Val(csDataSet, "USLGRP_ID"), -1)), mainDgns, opers, ds2, sex,
      FPerson->BirthDate(), csDataSet->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate(),
      VarIsClear(end) ? QDate(1899, 12, 30) : end.toDate(),
      static_cast<qint16>(VarToIntDef(Val(csDataSet, "PRSCS_DAY_CNT"), 0)), keyIdx, caption);
}

// Besides the yes or no, fills list with the candidate numbers, each carrying its CSG_ID in a
// TObjVar. These objects are allocated here and belong to the caller's list.
bool TDtMdPersCursEdt::CheckCsgInSet(TDataSet* csDataSet, const QVariant& mainDgns, TStringList& list) {
  StringsFreeObjects(list);
  Word keyIdx = 0;
  QString caption;
  TClientDataSet* cands = CsgCandidates(csDataSet, mainDgns, keyIdx, caption);
  // Without a candidate dataset the course's group counts as not allowed, and nothing is added to
  // the list.
  if (!cands) return false;
  const QString own = VarToStr(Val(csDataSet, "CSG_NMB")).trimmed();
  bool found = false;
  for (cands->First(); !cands->Eof(); cands->Next()) {
    const QString nmb = VarToStr(Val(cands, "CSG_NMB"));
    list.AddObject(nmb, new TObjVar(Val(cands, "CSG_ID")));
    // Goes on after a match, so that the list is complete for the callers. Numbers are compared
    // trimmed, not ids.
    if (nmb.trimmed() == own) found = true;
  }
  return found;
}

// Compares the CSG of the course with that of its service and can correct the course by itself. A
// course without a service, or with a service outside the CSG tables, has nothing to compare and
// passes.
bool TDtMdPersCursEdt::CheckPrsCsUslCsg(int prsCsId) {
  FLastError.clear();
  try {
    const QVariant uslCd = Course("USL_CD_JOIN");
    if (VarIsClear(uslCd)) return true;
    const QVariant uslCsg = ReadValue(QStringLiteral("SELECT CSG.CSG_ID FROM USL U INNER JOIN CLINSTATGRP CSG ON "
                                                     "(CSG.CSG_ID = U.CSG_ID) WHERE U.USL_CD_JOIN = :USL"),
                                      {{QStringLiteral("USL"), uslCd}});
    if (VarIsClear(uslCsg)) return true;
    QVariant mainDgns;
    // The count is not needed here: with no main diagnosis or several of them, mainDgns is null
    // and the candidates are looked up with that.
    GetMainDgns(FDgnsEnd, mainDgns);
    TStringList cands(true);
    if (CheckCsgInSet(FPrsCs, mainDgns, cands)) {
      // Being among the candidates is not enough: the service must also be listed under exactly
      // the course's CSG_ID.
      const QVariant hit = ReadValue(QStringLiteral("SELECT USL_CD FROM USL WHERE (USL_CD_JOIN = :USL) AND (CSG_ID = :CSG)"),
                                     {{QStringLiteral("USL"), uslCd}, {QStringLiteral("CSG"), Course("CSG_ID")}});
      if (!VarIsClear(hit)) return true;
      FLastError = QStringLiteral("Для курса: %1 услуга: %2 не соответствует КСГ: %3")
                       .arg(prsCsId)
                       .arg(VarToStr(uslCd), VarToStr(Course("CSG_NMB")));
      return false;
    }
    const QVariant uslNmb = ReadValue(QStringLiteral("SELECT C.CSG_NMB FROM USL U INNER JOIN CLINSTATGRP C ON "
                                                     "(C.CSG_ID = U.CSG_ID) WHERE (U.USL_CD = :USL)"),
                                      {{QStringLiteral("USL"), Course("USL_ID")}});
    if (VarIsClear(uslNmb)) return true;
    // The course is corrected only when there is no choice left: a single candidate that is also
    // the group of the service. With two candidates, even if one is the service's, the course
    // stays as it is and the message lists both.
    if (cands.Count() == 1 && cands.Strings(0).trimmed() == VarToStr(uslNmb).trimmed()) {
      // The cast holds because CheckCsgInSet puts nothing but TObjVar objects into the list.
      const QVariant csgId = static_cast<TObjVar*>(cands.Objects(0))->Value;
      if (!SetPrsCsCsg(prsCsId, csgId.toInt())) throw Exception(FLastError);
      return true;
    }
    QStringList numbers;
    for (int i = 0; i < cands.Count(); ++i) numbers << cands.Strings(i);
    FLastError = QStringLiteral("Курс: %1. Указанный код КСГ не соответствует набору доступных КСГ: %2")
                     .arg(prsCsId)
                     .arg(numbers.join(QStringLiteral(", ")));
    return false;
  } catch (const std::exception& e) {
    // An exception goes to AppHandleException, so false with an empty FLastError means the error
    // has already been reported, while false with a text leaves the reporting to the caller.
    FLastError.clear();
    AppHandleException(this, e);
    return false;
  }
}

// Writes straight to the table. The course row open in FPrsCs is not changed here and keeps its
// previous CSG_ID until it is read again.
bool TDtMdPersCursEdt::SetPrsCsCsg(int prsCsId, int csgId) {
  FLastError.clear();
  try {
    // Only what this call started is rolled back; a caller's open work stays.
    TWriteScope trans(FDtMdObj->IBTrWrite());
    FDtMdObj->RunShared(QStringLiteral("UPDATE PERSCURS SET CSG_ID = :CSG WHERE PRSCS_CD = :CS"),
                        {{QStringLiteral("CSG"), csgId}, {QStringLiteral("CS"), prsCsId}}, true)
        ->Close();
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}
