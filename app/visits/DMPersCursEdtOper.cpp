// TDtMdPersCursEdt: the services and operations of a course, their implanted
// devices, the main (tariff) operation, combined operations and the look-ups
// of an operation row.
#include "DMPersCursEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "MedPersSetExt.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include "UnOperation.h"
#include "UnOperationCombined.h"
#include "UnPersCurs.h"
#include "VarUtils.h"

#include <QScopeGuard>
#include <memory>

namespace {
// Builds the message for a required field left empty; the label is the caption the user sees, so a
// missing count reads "Не указано значение поля 'Кол'".
QString ReqText(const QString& label) { return QStringLiteral("Не указано значение поля '%1'").arg(label); }
// Only a browsing row has to be switched to editing. A row already being inserted or edited
// accepts writes, so its state is left alone.
void EnsureEdit(TDataSet* ds) {
  if (ds->State() == dsBrowse) ds->Edit();
}
}  // namespace

// Wires the events of FOp and FOpImpl. Code fields work as a pair: OnValidate looks the typed code
// up and leaves the findings in the shared FValRslt, then OnChange copies them into the id and
// name fields. Nothing may overwrite FValRslt between the two, and a handler that writes another
// code field replaces its contents.
void TDtMdPersCursEdt::AttachOperRules() {
  const auto field = [](TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name)); };
  FOp->OnNewRecord = [this](TDataSet* ds) { OpNewRecord(ds); };
  FOp->BeforePost = [this](TDataSet* ds) { OpBeforePost(ds); };
  FOp->BeforeDelete = [this](TDataSet* ds) { OpBeforeDelete(ds); };
  FOp->OnCalcFields = [this](TDataSet* ds) { OpCalcFields(ds); };
  // The implants are the details of the operation row: they open and close with it.
  FOp->AfterOpen = [this](TDataSet*) { FOpImpl->Open(); };
  FOp->BeforeClose = [this](TDataSet*) { FOpImpl->Close(); };

  field(FOp, "OPER_CD")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextOperCd, FDtMdObj);
  field(FOp, "USL_CD_JOIN")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, FDtMdObj);
  // The operation code is checked as of the start of the course, not the start of the operation
  // row.
  field(FOp, "OPER_CD")->OnValidate = [this](TField* f) {
    Check(gDtMdValidate->ValidateOperCd(f->Value(), true, CourseDtBeg(), FValRslt, FLastError));
  };
  field(FOp, "OPER_CD")->OnChange = [this](TField* f) { OpOperCdChange(f); };
  // The service, unlike the operation code, is checked as of the row's own start date and against
  // its contract annex, so both should be in the row before the code is assigned.
  field(FOp, "USL_CD_JOIN")->OnValidate = [this](TField* f) {
    Check(gDtMdValidate->ValidateUslCd(f->Value(), false, FOp->FieldByName(QStringLiteral("PRSCSOP_DT_BEG"))->AsDate(),
                                       gGlbVar->LpuId, VarNull(), Val(FOp, "CNTRCTANNX_ID"), VarNull(),
                                       QStringLiteral("1, 2, 5"), QString(), VarNull(), QString(), FValRslt,
                                       FLastError));
  };
  field(FOp, "USL_CD_JOIN")->OnChange = [this](TField*) {
    Put(FOp, "USL_ID", FValRslt.UslCd);
    Put(FOp, "USL_NAME_JOIN", FValRslt.UslNameJoin);
  };
  field(FOp, "PRSCSOP_DT_BEG")->OnValidate = [](TField* f) {
    QString msg;
    if (!gDtMdValidate->CheckDateNear(f->Value(), msg)) throw Exception(msg);
  };
  // Both staff set fields follow one rule. The name of the description field is copied into each
  // handler, because the handlers run long after the loop variable is gone.
  for (const auto& [set, descr] : {std::pair{"MDPRSSET_ID", "MDPRSSET_DESCR"}, {"MDPRSSET_ID_DIR", "MDPRSSET_DESCR_DIR"}})
    field(FOp, set)->OnChange = [this, descr = descr](TField* f) {
      // Starting from null means that clearing the set also clears its description.
      QVariant text = VarNull();
      if (!f->IsNull()) gDtMdValidate->GetMedPersSetDescr(f->AsInteger(), text);
      Put(FOp, descr, text);
    };
  // The flag is stored as 0 or 1, but its text is blanked so that no digit is displayed; code
  // reading the field's value is not affected.
  field(FOp, "PRSCSOP_MAIN")->OnGetText = [](TField*, QString& text, bool) { text.clear(); };

  // Blocks implant rows unless CheckOperImpl has found that the operation takes one. EAbort
  // cancels the insert silently, so the message before it is the only thing the user sees.
  FOpImpl->BeforeInsert = [this](TDataSet*) {
    if (FIsImplReq) return;
    ShowInfoMsg(QStringLiteral("Ввод имплантируемого изделия не требуется"));
    throw EAbort();
  };
  FOpImpl->OnNewRecord = [this](TDataSet* ds) { OpImplNewRecord(ds); };
  FOpImpl->BeforePost = [this](TDataSet* ds) { OpImplBeforePost(ds); };
  FOpImpl->BeforeDelete = [this](TDataSet* ds) { OpImplBeforeDelete(ds); };
  field(FOpImpl, "IMPL_CD")->OnValidate = [this](TField* f) {
    Check(gDtMdValidate->ValidateImplCd(f->Value(), true, FValRslt, FLastError));
  };
  // Runs after the code has been validated, while FValRslt still holds that implant. IMPL_ID set
  // here is what OpImplBeforePost later requires.
  field(FOpImpl, "IMPL_CD")->OnChange = [this](TField*) {
    Put(FOpImpl, "IMPL_ID", FValRslt.ImplId);
    Put(FOpImpl, "IMPL_NAME", FValRslt.ImplName);
  };
}

// ---- operation rows -----------------------------------------------------------------

void TDtMdPersCursEdt::OpNewRecord(TDataSet* ds) {
  // The course's annex and staff set are only starting values: the set may be replaced further
  // down by the initial settings or by the parameters of the form.
  Put(ds, "PRSCS_ID", Course("PRSCS_CD"));
  Put(ds, "CNTRCTANNX_ID", Course("CNTRCTANNX_ID"));
  Put(ds, "MDPRSSET_ID", Course("MDPRSSET_ID"));
  Put(ds, "PRSCSOP_MAIN", 0);
  const QVariant csEnd = Course("PRSCS_DT_END");
  // An annex id of -1 in the parameters means the row starts from the course and the initial
  // settings; otherwise count, date and codes come from FPrm.
  if (FPrm->CntrctAnnxId == -1) {
    if (gPrivVar->IsPrsCsInitRec) {
      if (!gPrivVar->PrsCsOperCdInit.isEmpty()) Put(ds, "OPER_CD", gPrivVar->PrsCsOperCdInit);
      if (gPrivVar->PrsCsMdPrsSetIdOperInit != -1) Put(ds, "MDPRSSET_ID", gPrivVar->PrsCsMdPrsSetIdOperInit);
    }
    Put(ds, "PRSCSOP_CNT", 1);
    Put(ds, "PRSCSOP_DT_BEG", Course("PRSCS_DT_BEG"));
  } else {
    Put(ds, "PRSCSOP_CNT", FPrm->OperCnt);
    // The date goes in before the codes, because validating the service and checking the operation
    // for implants both read PRSCSOP_DT_BEG from this row.
    Put(ds, "PRSCSOP_DT_BEG", FPrm->OperDtBeg);
    if (!FPrm->UslCdJoin.isEmpty()) Put(ds, "USL_CD_JOIN", FPrm->UslCdJoin);
    if (!FPrm->OperCd.isEmpty()) Put(ds, "OPER_CD", FPrm->OperCd);
    if (FPrm->MdPrsSetId != -1) Put(ds, "MDPRSSET_ID", FPrm->MdPrsSetId);
    if (FPrm->MdPrsSetIdDir != -1) Put(ds, "MDPRSSET_ID_DIR", FPrm->MdPrsSetIdDir);
  }
  if (!VarIsClear(csEnd)) Put(ds, "PRSCSOP_DT_END", csEnd);
  if (ds->State() != dsInsert) return;
  // The key is drawn from the generator at insert rather than at post, so that implant rows can
  // refer to the operation at once. A cancelled row leaves a gap in the numbers, which is harmless
  // for a key.
  Put(ds, "PRSCSOP_ID", ReadValue(QStringLiteral("SELECT GEN_ID(GEN_PRSCSOP_ID, 1) FROM RDB$DATABASE"), {}));
  // The new row's implants (none) rather than those of the row it was added after.
  if (FOpImpl->Active() && !FOpImpl->UpdatesPending()) {
    FOpImpl->Close();
    FOpImpl->Open();
  }
}

// Keeps both dates of the operation within the course. A missing course bound is not enforced, but
// the operation's own dates are required.
void TDtMdPersCursEdt::OpBeforePost(TDataSet* ds) {
  const QVariant csBeg = Course("PRSCS_DT_BEG"), csEnd = Course("PRSCS_DT_END");
  // True when b is earlier than a, so the limit and the tested date swap places between calls.
  // With a course from the 10th to the 20th, a start on the 9th gives before(csBeg, beg) true and
  // is refused, while the 10th and the 20th themselves pass.
  const auto before = [](const QVariant& a, const QVariant& b) {
    return !VarIsClear(a) && !VarIsClear(b) && a.toDate() > b.toDate();
  };
  const QVariant beg = Val(ds, "PRSCSOP_DT_BEG"), end = Val(ds, "PRSCSOP_DT_END");
  if (VarIsClear(beg)) throw Exception(ReqText(QStringLiteral("Дата нач")));
  if (before(csBeg, beg)) throw Exception(QStringLiteral("Дата начала операции меньше даты начала курса"));
  if (before(beg, csEnd)) throw Exception(QStringLiteral("Дата начала операции больше даты окончания курса"));
  if (VarIsClear(end)) throw Exception(ReqText(QStringLiteral("Дата кон")));
  if (before(csBeg, end)) throw Exception(QStringLiteral("Дата окончания операции меньше даты начала курса"));
  if (before(end, csEnd)) throw Exception(QStringLiteral("Дата окончания операции больше даты окончания курса"));
  // The count is needed only when a service is given; a row with just an operation may leave it
  // empty.
  if (!VarIsClear(Val(ds, "USL_CD_JOIN")) && VarIsClear(Val(ds, "PRSCSOP_CNT")))
    throw Exception(ReqText(QStringLiteral("Кол")));
}

void TDtMdPersCursEdt::OpBeforeDelete(TDataSet* ds) {
  // Any answer but OK raises EAbort, which stops the deletion without an error message.
  if (!AskOkCancel(QStringLiteral("Удалить запись с 'Код опер': %1, 'Дата': %2, 'Код услуги': %3 ?")
                       .arg(VarToStr(Val(ds, "OPER_CD")), DateText(Val(ds, "PRSCSOP_DT_BEG")),
                            VarToStr(Val(ds, "USL_CD_JOIN")))))
    throw EAbort();
}

void TDtMdPersCursEdt::OpCalcFields(TDataSet* ds) {
  // The test is on the id rather than the code, so a description appears only after the code has
  // been resolved to a known operation. The service below follows the same pattern.
  Put(ds, "C_OPER_DESCR",
      VarIsClear(Val(ds, "OPER_ID"))
          ? QString()
          : QStringLiteral("%1, %2").arg(VarToStr(Val(ds, "OPER_CD")), VarToStr(Val(ds, "OPER_NAME"))));
  Put(ds, "C_USL_DESCR",
      VarIsClear(Val(ds, "USL_ID"))
          ? QString()
          : QStringLiteral("%1, %2").arg(VarToStr(Val(ds, "USL_CD_JOIN")), VarToStr(Val(ds, "USL_NAME_JOIN"))));
}

// Takes the operation found by validation and then finds out whether it needs an implant, which
// decides if FOpImpl accepts new rows.
void TDtMdPersCursEdt::OpOperCdChange(TField*) {
  Put(FOp, "OPER_ID", FValRslt.OperId);
  Put(FOp, "OPER_NAME", FValRslt.OperName);
  if (VarIsClear(FValRslt.OperId)) return;
  Check(CheckOperImpl(FValRslt.OperId.toInt(), FOp->FieldByName(QStringLiteral("PRSCSOP_DT_BEG"))->AsDate()));
}

// Answers through FIsImplReq; the return value tells only whether the query ran. On failure the
// text is in FLastError and the flag stays false.
bool TDtMdPersCursEdt::CheckOperImpl(int operId, const QDate& date) {
  FLastError.clear();
  FIsImplReq = false;
  try {
    // Two conditions are needed because BETWEEN is never true with a NULL end. A rule that starts
    // on day 5 and has no end, asked for day 9, fails the first and is caught by the second.
    FIsImplReq = !VarIsClear(ReadValue(
        QStringLiteral("SELECT FIRST 1 OPER_ID FROM OPERATIONIMPLANT WHERE (OPER_ID = :OPER) AND "
                       "((CAST(:DT1 AS DATE) BETWEEN OPERIMPL_DT_BEG AND OPERIMPL_DT_END) OR "
                       "((OPERIMPL_DT_BEG <= :DT2) AND (OPERIMPL_DT_END IS NULL)))"),
        {{QStringLiteral("OPER"), operId}, {QStringLiteral("DT1"), date}, {QStringLiteral("DT2"), date}}));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Makes the current row the main operation by clearing the flag on every row and then setting it
// on this one, so that two rows are not left marked. Each Post runs OpBeforePost, so a row with
// unacceptable dates stops the pass with an exception.
void TDtMdPersCursEdt::SetPrsCsOpMain() {
  // The loop moves the cursor, so the chosen row is remembered first and returned to before the
  // flag is set.
  const TBookmark keep = FOp->GetBookmark();
  FOp->DisableControls();
  // The guard switches the controls back on even when a Post throws.
  auto enable = qScopeGuard([this] { FOp->EnableControls(); });
  for (FOp->First(); !FOp->Eof(); FOp->Next()) {
    FOp->Edit();
    Put(FOp, "PRSCSOP_MAIN", 0);
    FOp->Post();
  }
  FOp->GotoBookmark(keep);
  FOp->Edit();
  Put(FOp, "PRSCSOP_MAIN", 1);
  FOp->Post();
}

// Fills the list of operations that can be combined with the given one on a date. Errors are shown
// here as well as kept in FLastError, so the caller need not show them again.
bool TDtMdPersCursEdt::FillOperCombinedLst(int operId, TStringList& strings, const QDate& date) {
  FLastError.clear();
  try {
    StringsFreeObjects(strings);
    TOperCombinedLst lst(true, FDtMdObj);
    lst.SetOwnerId(operId);
    lst.SetOnDate(date);
    if (!lst.LoadFromDataSet()) throw Exception(lst.LastError());
    for (int i = 0; i < lst.Count(); ++i) {
      auto* item = static_cast<TOperCombined*>(lst.GetItem(i));
      // The code is stored beside the text in an object of its own, which is where AddOperCombined
      // reads it back. It is created with plain new, so the list has to be emptied with its
      // objects freed.
      strings.AddObject(QStringLiteral("%1, %2").arg(item->CmbnCd(), item->CmbnName()), new TObjVar(item->CmbnCd()));
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    ShowErrorMsg(FLastError);
    return false;
  }
}

// Adds an operation row for every checked item, using the current row as a template and changing
// only the operation. Unchecked items are passed over and do not remove existing rows. Errors are
// returned in FLastError without being shown.
bool TDtMdPersCursEdt::AddOperCombined(TCheckListBox* checkList, TDataSet* opDataSet) {
  FLastError.clear();
  try {
    TPrsCsOper oper(FDtMdObj);
    if (!oper.LoadFromDataSet(opDataSet)) throw Exception(oper.LastError());
    const QVariant usl = Val(opDataSet, "USL_ID");
    for (int i = 0; i < checkList->Count(); ++i) {
      if (!checkList->Checked(i)) continue;
      auto* code = dynamic_cast<TObjVar*>(checkList->ItemObject(i));
      if (!code) continue;
      oper.Oper()->SetOperCd(VarToStr(code->Value));
      if (!oper.Oper()->FindByCdOnDate(oper.DtBeg())) throw Exception(oper.Oper()->LastError());
      // The key covers everything that makes two rows the same operation. Unset parts are turned
      // into an explicit null, so that they are matched against empty fields.
      const QVariantList key{oper.OwnerId(), oper.Oper()->Id(), VarIsClear(usl) ? VarNull() : usl, oper.DtBeg(),
                             VarIsClear(oper.CntrctAnnxId()) ? VarNull() : oper.CntrctAnnxId(),
                             VarIsClear(oper.MdPrsSetId()) ? VarNull() : oper.MdPrsSetId()};
      // A row with the same key already exists, so adding again with the same boxes checked
      // creates no duplicates. Locate has moved the cursor onto that row.
      if (opDataSet->Locate(QStringLiteral("PRSCS_ID;OPER_ID;USL_ID;PRSCSOP_DT_BEG;CNTRCTANNX_ID;MDPRSSET_ID"), key)) {
        // Back on the row the combined operations belong to.
        opDataSet->Locate(QStringLiteral("PRSCSOP_ID"), oper.Id());
        continue;
      }
      opDataSet->Append();
      QString err;
      if (!oper.SaveToDataSet(opDataSet, err)) throw Exception(err);
      opDataSet->Post();
      opDataSet->Locate(QStringLiteral("PRSCSOP_ID"), oper.Id());
    }
    return true;
  } catch (const std::exception& e) {
    // Drops only the row that was being filled when the error came; rows posted for earlier items
    // stay.
    if (opDataSet->State() == dsInsert) opDataSet->Cancel();
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---- implant rows -----------------------------------------------------------------------

void TDtMdPersCursEdt::OpImplNewRecord(TDataSet* ds) {
  // Ties the implant to the operation row current in FOp and proposes that operation's start date,
  // which can still be changed.
  Put(ds, "PRSCSOP_ID", Val(FOp, "PRSCSOP_ID"));
  Put(ds, "PRSCSOPIMPL_DT", Val(FOp, "PRSCSOP_DT_BEG"));
}

void TDtMdPersCursEdt::OpImplBeforePost(TDataSet* ds) {
  const std::pair<const char*, const char*> required[] = {
      {"PRSCSOPIMPL_DT", "Дата"}, {"IMPL_ID", "Код изделия"}, {"PRSCSOPIMPL_NMB", "Серийный номер"}};
  for (const auto& [name, label] : required)
    if (VarIsClear(Val(ds, name)) || VarToStr(Val(ds, name)).trimmed().isEmpty())
      throw Exception(ReqText(QString::fromUtf8(label)));
}

void TDtMdPersCursEdt::OpImplBeforeDelete(TDataSet* ds) {
  if (!AskOkCancel(QStringLiteral("Удалить запись с 'Код изделия': %1, 'Дата': %2 ?")
                       .arg(VarToStr(Val(ds, "IMPL_CD")), DateText(Val(ds, "PRSCSOPIMPL_DT")))))
    throw EAbort();
}

// ---- look-ups of an operation row ----------------------------------------------------------

void TDtMdPersCursEdt::ExecOpLookup(int kind) {
  // Kinds 1 to 4 fill fields of the operation row, while 5 fills the implant row. An unknown kind,
  // or a look-up that yields no query, does nothing.
  switch (kind) {
    case 1: return LookupOpOperCd();
    case 2: return LookupOpUslCd();
    case 3: return LookupOpMedPersSet(QStringLiteral("MDPRSSET_ID"));
    case 4: return LookupOpMedPersSet(QStringLiteral("MDPRSSET_ID_DIR"));
    case 5: {
      Word keyIdx = 0;
      QString caption;
      if (TIBQuery* q = gDtMdLookup->GetImplantLookupQry(keyIdx, caption))
        ShowLookupEhForField(FOpImpl, QStringLiteral("IMPL_CD"), q, false, keyIdx, caption);
      return;
    }
    default: return;
  }
}

void TDtMdPersCursEdt::LookupOpOperCd() {
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = nullptr;
  const QVariant setId = Val(FOp, "MDPRSSET_ID");
  // Without a staff set the list is not narrowed by group or speciality; -1 stands for no
  // restriction here.
  if (VarIsClear(setId)) {
    q = gDtMdLookup->GetOperLookupQry(-1, -1, -1, CourseDtBeg(), keyIdx, caption);
  } else {
    const QVariant spc =
        ReadValue(QStringLiteral("SELECT MDSPC_ID FROM GET_MEDPERS_MAIN(:SET)"), {{QStringLiteral("SET"), setId.toInt()}});
    // With a set chosen but no speciality found, the user is told and no list opens, rather than
    // being offered one that is not filtered.
    if (VarIsClear(spc)) return ShowInfoMsg(QStringLiteral("Не удалось определить специальность ведущего специалиста!"));
    q = gDtMdLookup->GetOperLookupQry(VarToIntDef(Course("USLGRP_ID"), -1), -1,
                                      spc.toInt(), CourseDtBeg(), keyIdx, caption);
  }
  if (q) ShowLookupEhForField(FOp, QStringLiteral("OPER_CD"), q, false, keyIdx, caption);
}

void TDtMdPersCursEdt::LookupOpUslCd() {
  const QVariant annx = Val(FOp, "CNTRCTANNX_ID");
  TIBQuery* q =
      VarIsClear(annx)
          ? gDtMdLookup->GetUslPriceLookupQry(gGlbVar->LpuId, QString(), QString(), VarNull(), true, QString(), VarNull(),
                                              VarNull(), VarNull(), VarNull(), gPrivVar->DtWork)
          : gDtMdLookup->GetCntrctUslLookupQry(QString(), QString(), false, VarNull(), annx, VarNull(), gPrivVar->DtWork);
  if (q) ShowLookupEhForField(FOp, QStringLiteral("USL_CD_JOIN"), q, false, 0, QStringLiteral("Услуга"));
}

// Serves both staff set fields of the row; the caller names the one to fill. The course's
// department and institution and the operation's start date set up the choice.
void TDtMdPersCursEdt::LookupOpMedPersSet(const QString& field) {
  const QVariant podr = Course("PODR_ID");
  TMedPersSet set(FQry, FDtMdObj, VarToIntDef(Course("LPU_ID"), gGlbVar->LpuId), FOp->FieldByName(field)->Value(),
                  VarIsClear(podr) ? QStringLiteral("-1") : VarToStr(podr),
                  FOp->FieldByName(QStringLiteral("PRSCSOP_DT_BEG"))->AsDate(), VarNull());
  if (!SelectMedPersSet(FDtMdObj, set)) return;
  // Editing begins only after the dialog is confirmed, so cancelling leaves the row untouched. The
  // assignment then fires OnChange, which refreshes the description.
  EnsureEdit(FOp);
  FOp->FieldByName(field)->SetValue(VarIsClear(set.SetId()) ? VarNull() : set.SetId());
}
