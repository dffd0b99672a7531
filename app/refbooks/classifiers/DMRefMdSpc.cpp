/*
 * Edits the MEDSPEC list with two detail lists, MEDSPECOPER and MEDSPECEPMRTP, which follow its
 * current row through dSrcMedSpec. Posts and deletes are cached and applied on the write
 * transaction from the After handlers. Field validators leave what they looked up in ValidRslt,
 * one member shared by several fields, and the OnChange of the same field copies it into the row
 * straight after. A delete passes its decision along in ReplMdSpcId: AskDeleteMedSpec sets it,
 * OnUpdateRecord uses it to move references with ReplaceMdSpc before the row goes, and AfterDelete
 * clears it.
 */
#include "DMRefMdSpc.h"

#include <functional>
#include <vector>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "IBSQL.h"
#include "PrmDelWithRepl.h"
#include "RefInUse.h"
#include "StrList.h"
#include "UnUslGrp.h"
#include "VarUtils.h"

namespace {
const QString cMdSpcNotGiven = QStringLiteral("Не указано значение поля '%1'");

// One statement with bound ids on the write transaction; raises.
void MdSpcExec(TIBTransaction* tr, const QString& sql, const std::vector<std::pair<const char*, QVariant>>& params) {
  TIBSQL s;
  s.SetTransaction(tr);
  s.SetSQL(sql);
  for (const auto& [n, v] : params) s.ParamByName(QLatin1String(n)).SetAsVariant(v);
  s.ExecQuery();
  s.Close();
}

// Returns the first column of the first row, or an empty QVariant when there is no row. The
// callers select a key or the constant 1, so they can take a clear result as "no such row". The
// value is read before Close.
QVariant MdSpcFirst(TIBTransaction* tr, const QString& sql, const std::vector<std::pair<const char*, QVariant>>& params) {
  TIBSQL s;
  s.SetTransaction(tr);
  s.SetSQL(sql);
  for (const auto& [n, v] : params) s.ParamByName(QLatin1String(n)).SetAsVariant(v);
  s.ExecQuery();
  const QVariant v = s.Eof() ? QVariant() : s.Fields(0).AsVariant();
  s.Close();
  return v;
}
}  // namespace

TDtMdRefMedSpec::TDtMdRefMedSpec(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefMedSpec"));
  KeyValue = VarNull();
  // MakeMedSpec has to run first, because MakeDetails attaches both detail queries to the
  // dSrcMedSpec made there. The handlers set in the two also use Qry and AppProcObj, created
  // further down, so no list may be opened before the constructor ends.
  MakeMedSpec();
  MakeDetails();
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
  AppProcObj = new TAppProcObj(DtMdObj);
}

TDtMdRefMedSpec::~TDtMdRefMedSpec() {
  // Closing the main list also closes the details, through BeforeClose. They are then detached,
  // since as child objects they outlive this body while dSrcMedSpec is deleted in it.
  CloseMedSpec();
  for (TIBQuery* q : {IBqryMedSpecOper, IBqryMedSpcEPMRTp}) q->SetDataSource(nullptr);
  delete dSrcMedSpec;
  delete AppProcObj;
}

void TDtMdRefMedSpec::MakeMedSpec() {
  IBqryMedSpec = new TIBQuery(this);
  IBqryMedSpec->SetName(QStringLiteral("IBqryMedSpec"));
  const struct {
    const char* Name;
    TFieldType Type;
    int Size;
  } fields[] = {{"MDSPC_ID", ftInteger, 0},      {"MDSPC_CD_V021", ftSmallint, 0}, {"MDSPC_CD_V021_OLD", ftSmallint, 0},
                {"DOCTSPC_CNT", ftInteger, 0},   {"MDSPC_NAME", ftString, 64},    {"MDSPC_NAME_SH", ftString, 9},
                {"MDEDCTNTP_ID", ftSmallint, 0}, {"PRFMD_ID", ftSmallint, 0},     {"DSUN_CD", ftString, 7},
                {"MDSPC_DT_BEG", ftDate, 0},     {"MDSPC_DT_END", ftDate, 0},     {"PRFMD_NAME", ftString, 320},
                {"DS_NAME_JOIN", ftString, 400}};
  for (const auto& f : fields) IBqryMedSpec->AddField(QLatin1String(f.Name), f.Type, f.Size);
  IBqryMedSpec->AddField(QStringLiteral("C_MDEDCTNTP_NAME"), ftString, 40, fkCalculated);
  // These two are for display only and are not among the columns of the update statements below.
  // The count is worked out by a procedure within the SELECT.
  for (const char* f : {"MDSPC_CD_V021_OLD", "DOCTSPC_CNT"}) IBqryMedSpec->FieldByName(QLatin1String(f))->SetReadOnly(true);
  TField* ds = IBqryMedSpec->FieldByName(QStringLiteral("DSUN_CD"));
  // The 0 in the mask keeps the dot out of the stored value: A00.1234 on the screen is A001234 in
  // the field, 7 characters, the size of DSUN_CD.
  ds->SetEditMask(QStringLiteral(">aaa.aaaa;0;_"));
  ds->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, DtMdObj);
  // A rejected code raises, so the field does not take it. An accepted one leaves its details in
  // ValidRslt for OnChange.
  ds->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateDgnsCd(f->Value(), false, ValidRslt, err)) throw Exception(err);
  };
  // A cleared code empties the name as well. Without the IsNull test the name from an earlier
  // validation could stay in ValidRslt and land in the row.
  ds->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName(QStringLiteral("DS_NAME_JOIN"))->SetValue(f->IsNull() ? VarNull() : ValidRslt.DsNameJoin);
  };
  TField* prf = IBqryMedSpec->FieldByName(QStringLiteral("PRFMD_ID"));
  // Follows the pattern of the diagnosis field, but the value is checked as of the working date in
  // gPrivVar.
  prf->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidatePrfMedId(f->Value(), false, gPrivVar->DtWork, VarNull(), ValidRslt, err)) throw Exception(err);
  };
  prf->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName(QStringLiteral("PRFMD_NAME"))->SetValue(f->IsNull() ? VarNull() : ValidRslt.PrfMdName);
  };
  IBqryMedSpec->FieldByName(QStringLiteral("MDSPC_DT_END"))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  IBqryMedSpec->OnCalcFields = [](TDataSet* d) {
    QString name;
    // The lookup module may be absent, in which case the name stays empty and the row is still
    // shown.
    if (gDtMdLookup) gDtMdLookup->GetMdEdctnTpName(d->FieldValue(QStringLiteral("MDEDCTNTP_ID")), name);
    d->FieldByName(QStringLiteral("C_MDEDCTNTP_NAME"))->SetAsString(name);
  };
  IBupdMedSpec = new TIBUpdateSQL(this);
  IBupdMedSpec->setObjectName(QStringLiteral("IBupdMedSpec"));
  // Only the columns of MEDSPEC itself are written. PRFMD_NAME and DS_NAME_JOIN come from joined
  // tables and are set in the row just to be seen.
  UpdateSqlSetStatements(IBupdMedSpec, QStringLiteral("MEDSPEC"),
                         {"MDEDCTNTP_ID", "MDSPC_ID", "MDSPC_NAME", "PRFMD_ID", "MDSPC_NAME_SH", "MDSPC_CD_V021", "MDSPC_DT_BEG",
                          "MDSPC_DT_END", "DSUN_CD"},
                         {QStringLiteral("MDSPC_ID")});
  IBqryMedSpec->SetUpdateObject(IBupdMedSpec);
  IBqryMedSpec->SetCachedUpdates(true);
  dSrcMedSpec = new TDataSource(IBqryMedSpec);
  // The details are parameterised by the main row, so they open after it and close before it. Code
  // that reopens the main list need not touch them.
  IBqryMedSpec->AfterOpen = [this](TDataSet*) {
    IBqryMedSpecOper->Open();
    IBqryMedSpcEPMRTp->Open();
  };
  IBqryMedSpec->BeforeClose = [this](TDataSet*) {
    IBqryMedSpecOper->Close();
    IBqryMedSpcEPMRTp->Close();
  };
  IBqryMedSpec->OnNewRecord = [](TDataSet* d) {
    // -1 is a placeholder: the real key is drawn in BeforePost, so a cancelled insert uses up no
    // generator value.
    d->FieldByName(QStringLiteral("MDSPC_ID"))->SetValue(-1);
    d->FieldByName(QStringLiteral("MDSPC_DT_BEG"))->SetValue(QDate::currentDate());
  };
  IBqryMedSpec->BeforePost = [this](TDataSet* d) {
    // Required fields are checked as trimmed text, so a name made of spaces counts as missing. The
    // checks stand before the generator call, and the first missing field stops the post with its
    // label in the message.
    for (const auto& [f, label] : {std::pair{"MDSPC_CD_V021", "Код V021"}, std::pair{"MDSPC_NAME", "Наименование"},
                                   std::pair{"MDSPC_DT_BEG", "Дата нач"}})
      if (d->FieldByName(QLatin1String(f))->AsString().trimmed().isEmpty())
        throw Exception(cMdSpcNotGiven.arg(QString::fromUtf8(label)));
    if (d->State() == dsInsert)
      d->FieldByName(QStringLiteral("MDSPC_ID"))
          ->SetValue(QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_MDSPC_ID, 1) FROM RDB$DATABASE"), 0));
  };
  // A delete with a replacement moves the references first, in the same transaction.
  IBqryMedSpec->OnUpdateRecord = [this](TDataSet* d, TUpdateKind kind, TUpdateAction& action) {
    if (kind == ukDelete) {
      // The key is taken from OldValue, the value the row had in the database, as that is the one
      // other tables refer to.
      const int id = d->FieldByName(QStringLiteral("MDSPC_ID"))->OldValue().toInt();
      // Two values mean there is nothing to replace: -1, when no choice was recorded, and the
      // row's own id, which AskDeleteMedSpec stores for a plain delete. With id 12, a value of 30
      // moves the references to 30, while 12 goes straight to the DELETE.
      if (ReplMdSpcId != -1 && ReplMdSpcId != id) {
        QString err;
        if (!ReplaceMdSpc(id, ReplMdSpcId, err)) {
          // ReplaceMdSpc returns its error as text. It is shown here and EAbort then ends the
          // apply before the row's own DELETE is reached.
          ShowErrorMsg(err);
          throw EAbort();
        }
      }
    }
    IBupdMedSpec->Apply(kind);
    action = uaApplied;
  };
  IBqryMedSpec->AfterPost = [this](TDataSet* d) { ApplyUpdatesInTrans(d, DtMdObj->IBTrWrite()); };
  // The question is put before the row leaves the dataset. A refusal raises EAbort, so nothing is
  // deleted and nothing is applied.
  IBqryMedSpec->BeforeDelete = [this](TDataSet* d) {
    if (!AskDeleteMedSpec(d->FieldByName(QStringLiteral("MDSPC_ID"))->AsInteger(),
                          d->FieldByName(QStringLiteral("MDSPC_CD_V021"))->AsInteger()))
      throw EAbort();
  };
  IBqryMedSpec->AfterDelete = [this](TDataSet* d) {
    // The choice must survive until the apply is done, because OnUpdateRecord reads it there.
    // Clearing it afterwards keeps it from being used for a later delete.
    ApplyUpdatesKeepPos(d, DtMdObj->IBTrWrite());
    ReplMdSpcId = -1;
  };
}

// Sets up the two detail lists. Their :MDSPC_ID parameter has the name of a field in the main
// query, and the data source fills it from the current main row.
void TDtMdRefMedSpec::MakeDetails() {
  IBqryMedSpecOper = new TIBQuery(this);
  IBqryMedSpecOper->SetName(QStringLiteral("IBqryMedSpecOper"));
  IBqryMedSpecOper->SetSQL(QStringLiteral(
      "SELECT O.MDSPC_ID, O.USLGRP_ID, G.USLGRP_NAME, Op.OPER_CD, Op.OPER_NAME, O.MDSPCOP_DEFLT, O.MDSPCOP_PROF, O.OPER_ID "
      "FROM MEDSPECOPER O LEFT OUTER JOIN USLGRP G ON (G.USLGRP_CD = O.USLGRP_ID) LEFT OUTER JOIN OPERATION Op ON "
      "(Op.OPER_ID = O.OPER_ID) WHERE O.MDSPC_ID = :MDSPC_ID ORDER BY O.USLGRP_ID, Op.OPER_CD"));
  const struct {
    const char* Name;
    TFieldType Type;
    int Size;
  } fields[] = {{"MDSPC_ID", ftInteger, 0},     {"USLGRP_ID", ftSmallint, 0},    {"USLGRP_NAME", ftString, 64},
                {"OPER_CD", ftString, 19},      {"OPER_NAME", ftString, 240},    {"MDSPCOP_DEFLT", ftSmallint, 0},
                {"MDSPCOP_PROF", ftSmallint, 0}, {"OPER_ID", ftInteger, 0}};
  for (const auto& f : fields) IBqryMedSpecOper->AddField(QLatin1String(f.Name), f.Type, f.Size);
  // Here the 1 in the mask keeps the dots in the stored value, unlike the diagnosis mask: three
  // characters and four groups of a dot and three digits make 19, the size of OPER_CD.
  IBqryMedSpecOper->FieldByName(QStringLiteral("OPER_CD"))->SetEditMask(QStringLiteral("a99.999.999.999.999;1;_"));
  IBupdMedSpecOper = new TIBUpdateSQL(this);
  IBupdMedSpecOper->setObjectName(QStringLiteral("IBupdMedSpecOper"));
  // A row has no id of its own. The speciality, the group and the operation together identify it,
  // and within one speciality the last two are enough to find it again.
  UpdateSqlSetStatements(IBupdMedSpecOper, QStringLiteral("MEDSPECOPER"),
                         {"MDSPC_ID", "USLGRP_ID", "OPER_ID", "MDSPCOP_DEFLT", "MDSPCOP_PROF", "OPER_CD"},
                         {QStringLiteral("MDSPC_ID"), QStringLiteral("USLGRP_ID"), QStringLiteral("OPER_ID")});
  IBqryMedSpcEPMRTp = new TIBQuery(this);
  IBqryMedSpcEPMRTp->SetName(QStringLiteral("IBqryMedSpcEPMRTp"));
  IBqryMedSpcEPMRTp->SetSQL(QStringLiteral("SELECT S.MDSPC_ID, S.EPMRTP_ID, T.EPMRTP_NAME FROM MEDSPECEPMRTP S LEFT OUTER JOIN "
                                           "EPMRTP T ON (T.EPMRTP_ID = S.EPMRTP_ID) WHERE S.MDSPC_ID = :MDSPC_ID ORDER BY "
                                           "S.EPMRTP_ID"));
  IBqryMedSpcEPMRTp->AddField(QStringLiteral("MDSPC_ID"), ftInteger);
  IBqryMedSpcEPMRTp->AddField(QStringLiteral("EPMRTP_ID"), ftInteger);
  IBqryMedSpcEPMRTp->AddField(QStringLiteral("EPMRTP_NAME"), ftString, 160);
  IBupdMedSpcEPMRTp = new TIBUpdateSQL(this);
  IBupdMedSpcEPMRTp->setObjectName(QStringLiteral("IBupdMedSpcEPMRTp"));
  UpdateSqlSetStatements(IBupdMedSpcEPMRTp, QStringLiteral("MEDSPECEPMRTP"), {"MDSPC_ID", "EPMRTP_ID"},
                         {QStringLiteral("MDSPC_ID"), QStringLiteral("EPMRTP_ID")});
  // What the two lists have in common is set here. AfterPost is set separately for each, because
  // each finds its row again by different fields.
  for (auto [q, u] : {std::pair{IBqryMedSpecOper, IBupdMedSpecOper}, std::pair{IBqryMedSpcEPMRTp, IBupdMedSpcEPMRTp}}) {
    q->SetUpdateObject(u);
    q->SetCachedUpdates(true);
    q->SetDataSource(dSrcMedSpec);
    q->AfterDelete = [this](TDataSet* d) { ApplyUpdatesKeepPos(d, DtMdObj->IBTrWrite()); };
  }
  IBqryMedSpecOper->OnNewRecord = [this](TDataSet* d) {
    // The link to the main row is filled in from its current record, so the user does not enter
    // it. Both marks start cleared.
    d->FieldByName(QStringLiteral("MDSPC_ID"))->SetValue(IBqryMedSpec->FieldValue(QStringLiteral("MDSPC_ID")));
    d->FieldByName(QStringLiteral("MDSPCOP_DEFLT"))->SetValue(0);
    d->FieldByName(QStringLiteral("MDSPCOP_PROF"))->SetValue(0);
  };
  TField* grp = IBqryMedSpecOper->FieldByName(QStringLiteral("USLGRP_ID"));
  grp->OnValidate = [this](TField* f) {
    TUslGrp g(DtMdObj);
    // An empty or non-numeric value becomes -1 and is left to ValidateCode to judge.
    g.SetId(VarToIntDef(f->Value(), -1));
    TUslGrpLookup lookup;
    if (!g.ValidateCode(true, lookup)) throw Exception(g.LastError());
    // The name is set already during validation, because the lookup result is a local that is gone
    // by the time OnChange would run.
    f->DataSet()->FieldByName(QStringLiteral("USLGRP_NAME"))->SetValue(lookup.UslGrpName);
  };
  TField* oper = IBqryMedSpecOper->FieldByName(QStringLiteral("OPER_CD"));
  oper->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextOperCd, DtMdObj);
  oper->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateOperCd(f->Value(), true, gPrivVar->DtWork, ValidRslt, err)) throw Exception(err);
  };
  // The user types OPER_CD, but the row is linked by OPER_ID. The id and the name are taken from
  // the validation that has just passed.
  oper->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName(QStringLiteral("OPER_ID"))->SetValue(ValidRslt.OperId);
    f->DataSet()->FieldByName(QStringLiteral("OPER_NAME"))->SetValue(ValidRslt.OperName);
  };
  // OPER_ID is tested rather than the typed code, so a row whose code was not resolved to an
  // operation cannot be posted.
  IBqryMedSpecOper->BeforePost = [](TDataSet* d) {
    if (d->FieldByName(QStringLiteral("USLGRP_ID"))->IsNull()) throw Exception(cMdSpcNotGiven.arg(QStringLiteral("Усл грп")));
    if (d->FieldByName(QStringLiteral("OPER_ID"))->IsNull()) throw Exception(cMdSpcNotGiven.arg(QStringLiteral("Медуслуга")));
  };
  // The reopen puts the row in its place in the query's order and then returns to it by the two
  // key fields. Code that posts in a loop must allow for the cursor having moved, as ToggleMark
  // does.
  IBqryMedSpecOper->AfterPost = [this](TDataSet* d) {
    ApplyUpdatesInTrans(d, DtMdObj->IBTrWrite());
    DataSetReopenLocate(d, QStringLiteral("USLGRP_ID;OPER_ID"));
  };
  IBqryMedSpecOper->BeforeDelete = [](TDataSet* d) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Усл грп: %1, Медуслуга: %2?")
                         .arg(d->FieldByName(QStringLiteral("USLGRP_ID"))->AsInteger())
                         .arg(d->FieldByName(QStringLiteral("OPER_CD"))->AsString().trimmed())))
      throw EAbort();
  };
  IBqryMedSpcEPMRTp->OnNewRecord = [this](TDataSet* d) {
    d->FieldByName(QStringLiteral("MDSPC_ID"))->SetValue(IBqryMedSpec->FieldValue(QStringLiteral("MDSPC_ID")));
  };
  TField* tp = IBqryMedSpcEPMRTp->FieldByName(QStringLiteral("EPMRTP_ID"));
  tp->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateEPMRTpId(f->Value(), true, ValidRslt, err)) throw Exception(err);
  };
  // The name comes from the validation of this same value, so it always belongs to the code just
  // entered.
  tp->OnChange = [this](TField* f) { f->DataSet()->FieldByName(QStringLiteral("EPMRTP_NAME"))->SetValue(ValidRslt.EPMRTpName); };
  IBqryMedSpcEPMRTp->BeforePost = [](TDataSet* d) {
    if (d->FieldByName(QStringLiteral("EPMRTP_ID"))->IsNull()) throw Exception(cMdSpcNotGiven.arg(QStringLiteral("Код")));
  };
  IBqryMedSpcEPMRTp->AfterPost = [this](TDataSet* d) {
    ApplyUpdatesInTrans(d, DtMdObj->IBTrWrite());
    DataSetReopenLocate(d, QStringLiteral("EPMRTP_ID"));
  };
  IBqryMedSpcEPMRTp->BeforeDelete = [](TDataSet* d) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1").arg(d->FieldByName(QStringLiteral("EPMRTP_ID"))->AsInteger())))
      throw EAbort();
  };
}

// The second and fourth parameters are not used. With showAll false only rows without an end date
// are listed, so a row whose end date is still ahead is hidden too. Returns false after an error
// has gone to the application's handler.
bool TDtMdRefMedSpec::RefreshMedSpec(const QVariant& keyValue, const QVariant&, bool showAll, const QString&) {
  try {
    KeyValue = keyValue;
    // With no key given, the current row is remembered before the Close below takes it away.
    if (VarIsClear(KeyValue) && IBqryMedSpec->Active() && !IBqryMedSpec->IsEmpty())
      KeyValue = IBqryMedSpec->FieldValue(QStringLiteral("MDSPC_ID"));
    IBqryMedSpec->Close();
    IBqryMedSpec->SetSQL(QStringLiteral(
        "SELECT M.MDSPC_ID, M.MDSPC_CD_V021, M.MDSPC_CD_V021_OLD, (SELECT C.DOCTSPC_CNT FROM GET_DOCTSPC_CNT(M.MDSPC_ID) C "
        "WHERE C.MDSPC_ID_OUT = M.MDSPC_ID) AS DOCTSPC_CNT, M.MDSPC_NAME, M.MDSPC_NAME_SH, M.MDEDCTNTP_ID, M.PRFMD_ID, "
        "M.DSUN_CD, M.MDSPC_DT_BEG, M.MDSPC_DT_END, P.PRFMD_NAME, D.DS_NAME_JOIN FROM MEDSPEC M LEFT OUTER JOIN PRFMED P ON "
        "(P.PRFMD_ID = M.PRFMD_ID) LEFT OUTER JOIN DIAGNS D ON (D.DSUN_CD = M.DSUN_CD) %1\nORDER BY M.MDSPC_CD_V021")
                             .arg(showAll ? QString() : QStringLiteral("WHERE M.MDSPC_DT_END IS NULL")));
    // Opening also opens both detail lists through AfterOpen, and they follow when Locate moves to
    // the wanted row.
    IBqryMedSpec->Open();
    if (!VarIsClear(KeyValue)) IBqryMedSpec->Locate(QStringLiteral("MDSPC_ID"), KeyValue);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRefMedSpec::CloseMedSpec() { IBqryMedSpec->Close(); }

// Asks how to delete and records the answer in ReplMdSpcId. For row 12 the value is 12 for a plain
// delete, 30 when 30 was chosen as the replacement, and -1 when the result is false. Nothing is
// written here: the references move later, in OnUpdateRecord.
bool TDtMdRefMedSpec::AskDeleteMedSpec(int mdSpcId, int cdV021) {
  // Reset first, so that every early return below leaves "no choice" and not the answer to a
  // previous question.
  ReplMdSpcId = -1;
  TStringList candidates(true);
  // If the list of possible replacements cannot be filled, the delete is refused before any dialog
  // appears.
  if (!AppProcObj->FillMdSpcLst(VarNull(), QString(), false, candidates)) return false;
  TfrmPrmDelWithRepl dlg;
  dlg.setWindowTitle(QStringLiteral("Параметры удаления"));
  dlg.SetMsgText(QStringLiteral("Удалить запись ?\rКод V021: %1").arg(cdV021));
  dlg.SetReplLst(&candidates);
  if (dlg.exec() != QDialog::Accepted) return false;
  // Without a replacement the row may go only if nothing uses it. The second check runs only when
  // the first finds no use, and its text then takes the place of msg; an empty text means the row
  // is free.
  if (!dlg.DelWithReplace) {
    QString msg;
    if (AppProcObj->CheckRecInUse(13, mdSpcId, msg) ||
        !(msg = RefInUse(DtMdObj, QStringLiteral("MEDSPEC"), mdSpcId)).isEmpty()) {
      AppHandleException(this, Exception(msg));
      return false;
    }
    ReplMdSpcId = mdSpcId;
    return true;
  }
  const int repl = VarToIntDef(dlg.ReplValue, -1);
  if (repl == -1) {
    ShowErrorMsg(QStringLiteral("Код замены не указан"));
    return false;
  }
  // The row's own id is the mark of a plain delete. Accepting it here would skip both the
  // replacement and the in-use checks made above.
  if (repl == mdSpcId) {
    ShowInfoMsg(QStringLiteral("Код замены не может быть равен удаляемому"));
    return false;
  }
  ReplMdSpcId = repl;
  return true;
}

// Moves everything that refers to oldId over to newId, deleting rows that would double one the
// replacement already has. It neither commits nor rolls back: it runs inside the apply of the
// delete, and on false the caller must abandon that apply, as some statements may already have
// run. The errors it catches come back in errText and are not shown here.
bool TDtMdRefMedSpec::ReplaceMdSpc(int oldId, int newId, QString& errText) {
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  try {
    const std::vector<std::pair<const char*, QVariant>> ids{{"OLD_ID", oldId}, {"NEW_ID", newId}};
    // 1. The doctors' pairs.
    std::vector<std::pair<int, QVariant>> pairs;
    {
      // The pairs are read in full before the loop starts to update and delete rows of DOCTSPEC.
      // DOCT_ID stays a QVariant because it may be null.
      TIBSQL s;
      s.SetTransaction(tr);
      s.SetSQL(QStringLiteral("SELECT DOCTSPC_ID, DOCT_ID FROM DOCTSPEC WHERE MDSPC_ID = :OLD_ID"));
      s.ParamByName(QStringLiteral("OLD_ID")).SetAsInteger(oldId);
      for (s.ExecQuery(); !s.Eof(); s.Next()) pairs.emplace_back(s.Fields(0).AsInteger(), s.Fields(1).AsVariant());
      s.Close();
    }
    for (const auto& [pair, doct] : pairs) {
      // Looks for the same doctor's pair with the new speciality; IS NOT DISTINCT FROM makes two
      // null doctors match. The search runs on the write transaction, so it also sees pairs
      // already changed in this loop: if a doctor has two pairs with the old speciality, the first
      // is changed and becomes the target of the second.
      const QVariant target = MdSpcFirst(tr, QStringLiteral("SELECT FIRST 1 DOCTSPC_ID FROM DOCTSPEC WHERE MDSPC_ID = :NEW_ID AND "
                                                            "DOCT_ID IS NOT DISTINCT FROM :DOCT"),
                                         {{"NEW_ID", newId}, {"DOCT", doct}});
      // With no such pair the row just takes the new speciality and keeps its DOCTSPC_ID, so
      // whatever refers to it stays valid. Otherwise two pairs must become one: if 100 is the old
      // pair and 200 the target, references go from 100 to 200 and 100 is deleted.
      if (VarIsClear(target)) {
        MdSpcExec(tr, QStringLiteral("UPDATE DOCTSPEC SET MDSPC_ID = :NEW_ID WHERE DOCTSPC_ID = :PAIR"), {{"NEW_ID", newId}, {"PAIR", pair}});
        continue;
      }
      const std::vector<std::pair<const char*, QVariant>> pt{{"PAIR", pair}, {"TARGET", target}};
      MdSpcExec(tr, QStringLiteral("UPDATE CONTRACT SET DOCTSPC_ID = :TARGET WHERE DOCTSPC_ID = :PAIR"), pt);
      MdSpcExec(tr, QStringLiteral("UPDATE CONTRACTCRADD SET DOCTSPC_ID = :TARGET WHERE DOCTSPC_ID = :PAIR"), pt);
      // The department links move unless the first of them is the target's already.
      const QVariant taken = MdSpcFirst(
          tr, QStringLiteral("SELECT FIRST 1 1 FROM DOCTPODR T WHERE T.DOCTSPC_ID = :TARGET AND EXISTS (SELECT FIRST 1 1 FROM "
                             "(SELECT FIRST 1 PODR_ID, DOCTPODR_DT_BEG FROM DOCTPODR WHERE DOCTSPC_ID = :PAIR ORDER BY "
                             "DOCTPODR_DT_BEG, PODR_ID) F WHERE F.PODR_ID IS NOT DISTINCT FROM T.PODR_ID AND F.DOCTPODR_DT_BEG "
                             "IS NOT DISTINCT FROM T.DOCTPODR_DT_BEG)"),
          pt);
      if (VarIsClear(taken)) MdSpcExec(tr, QStringLiteral("UPDATE DOCTPODR SET DOCTSPC_ID = :TARGET WHERE DOCTSPC_ID = :PAIR"), pt);
      // The DELETE goes before the UPDATE so that no set holds the target twice. If the pair is in
      // sets 1 and 2 and the target in 2 and 3, the pair's item in set 2 is removed and the one in
      // set 1 is moved.
      MdSpcExec(tr, QStringLiteral("DELETE FROM MEDPERSSETITM WHERE DOCTSPC_ID = :PAIR AND MDPRSSET_ID IN (SELECT MDPRSSET_ID FROM "
                                   "MEDPERSSETITM WHERE DOCTSPC_ID = :TARGET)"),
                pt);
      MdSpcExec(tr, QStringLiteral("UPDATE MEDPERSSETITM SET DOCTSPC_ID = :TARGET WHERE DOCTSPC_ID = :PAIR"), pt);
      MdSpcExec(tr, QStringLiteral("UPDATE PERSSLUCH SET DOCTSPC_ID_CREATE = :TARGET WHERE DOCTSPC_ID_CREATE = :PAIR"), pt);
      // What the moves above left naming the pair's row follows too.
      RefDelWithRepl(DtMdObj, QStringLiteral("DOCTSPEC"), VarToIntDef(target, -1), pair);
      // The pair's row goes last, when the references to it have been moved or removed.
      MdSpcExec(tr, QStringLiteral("DELETE FROM DOCTSPEC WHERE DOCTSPC_ID = :PAIR"), {{"PAIR", pair}});
    }
    // 2-11. Rows keyed with the speciality give way to the replacement's own; the others move.
    const struct {
      const char* Table;
      const char* Key;  // the rest of the key, or null when the row just moves
    } steps[] = {{"DSERR", "DSUN_CD"},           {"EXTRANOTIF", nullptr},          {"HOSPSHEETITM", nullptr},
                 {"MEDHLPTPMDSPC", "MDHLPTPV_ID"}, {"MEDSPECEPMRTP", "EPMRTP_ID"}, {"MEDSPECOPER", "USLGRP_ID;OPER_ID"},
                 {"PERSSLDIR", nullptr},         {"REQUESTUSL", nullptr},          {"TIMESEGM", nullptr},
                 {"USLMEDSPEC", "USL_ID"}};
    // The tables are handled alike: where a key is given, the old rows that have a counterpart are
    // deleted first, then the remaining ones take the new id. Updating first would put two rows
    // with the same key side by side.
    for (const auto& st : steps) {
      const QString table = QLatin1String(st.Table);
      if (st.Key) {
        QStringList eq;
        // Builds the comparison with the replacement's row, called X. For MEDSPECOPER it reads
        // X.USLGRP_ID = MEDSPECOPER.USLGRP_ID AND X.OPER_ID = MEDSPECOPER.OPER_ID. Since = is not
        // true for nulls, a row with a null in such a column is not deleted but moved.
        for (const QString& k : QString::fromLatin1(st.Key).split(QLatin1Char(';'))) eq << QStringLiteral("X.%1 = %2.%1").arg(k, table);
        MdSpcExec(tr, QStringLiteral("DELETE FROM %1 WHERE MDSPC_ID = :OLD_ID AND EXISTS (SELECT 1 FROM %1 X WHERE X.MDSPC_ID = "
                                     ":NEW_ID AND %2)")
                          .arg(table, eq.join(QStringLiteral(" AND "))),
                  ids);
      }
      // Table and column names can go into the text because they come from the fixed list above,
      // while both ids stay bound parameters.
      MdSpcExec(tr, QStringLiteral("UPDATE %1 SET MDSPC_ID = :NEW_ID WHERE MDSPC_ID = :OLD_ID").arg(table), ids);
    }
    // Every other row that names the speciality follows.
    if (oldId != newId) RefDelWithRepl(DtMdObj, QStringLiteral("MEDSPEC"), newId, oldId);
    // The MEDSPEC row itself still exists at this point. The caller's own DELETE removes it next.
    return true;
  } catch (const std::exception& e) {
    errText = ExceptionMessage(e);
    return false;
  }
}

// Flips one mark of an operation and clears the same mark on the other operations of its group, so
// a group ends with at most one. If operation 10 is marked in group 3, toggling 11 sets 11 and
// clears 10; toggling 10 itself leaves the group without a mark. Does nothing when the list is
// closed or empty.
void TDtMdRefMedSpec::ToggleMark(const char* field, const QVariant& uslGrpId, const QVariant& operId) {
  TDataSet* q = IBqryMedSpecOper;
  if (!q->Active() || q->IsEmpty()) return;
  const QString f = QLatin1String(field);
  const TBookmark here = q->GetBookmark();
  q->DisableControls();
  struct TEnable {
    // The destructor switches the controls back on however the method ends, including when a post
    // raises.
    TDataSet* Q;
    ~TEnable() { Q->EnableControls(); }
  } enable{q};
  // The rows to change are gathered first: each post reopens the list.
  std::vector<std::pair<QVariant, QVariant>> clear;
  for (q->First(); !q->Eof(); q->Next()) {
    const QVariant g = q->FieldValue(QStringLiteral("USLGRP_ID")), o = q->FieldValue(QStringLiteral("OPER_ID"));
    // Only rows that carry the mark now are gathered, so the others are not posted for nothing.
    if (g == uslGrpId && o != operId && VarToIntDef(q->FieldValue(f), 0) == 1) clear.emplace_back(g, o);
  }
  const auto set = [q, &f](const QVariant& g, const QVariant& o, const std::function<int(int)>& value) {
    // Each row is found again by its key, because the post before it reopened the list and moved
    // the cursor. A row that is no longer there is passed over.
    if (!q->Locate(QStringLiteral("USLGRP_ID;OPER_ID"), QVariantList{g, o})) return;
    q->Edit();
    q->FieldByName(f)->SetValue(value(VarToIntDef(q->FieldValue(f), 0)));
    q->Post();
  };
  set(uslGrpId, operId, [](int v) { return v == 1 ? 0 : 1; });
  for (const auto& [g, o] : clear) set(g, o, [](int) { return 0; });
  // The cursor ends on the toggled row. The bookmark serves only when that row cannot be found,
  // and it is tested first because the reopens may have made it invalid.
  if (!q->Locate(QStringLiteral("USLGRP_ID;OPER_ID"), QVariantList{uslGrpId, operId}) && q->BookmarkValid(here)) q->GotoBookmark(here);
}

// The two marks are separate fields, so changing one leaves the other as it is, also on the rows
// being cleared.
void TDtMdRefMedSpec::ToggleOperDefault(const QVariant& uslGrpId, const QVariant& operId) { ToggleMark("MDSPCOP_DEFLT", uslGrpId, operId); }
void TDtMdRefMedSpec::ToggleOperProf(const QVariant& uslGrpId, const QVariant& operId) { ToggleMark("MDSPCOP_PROF", uslGrpId, operId); }
