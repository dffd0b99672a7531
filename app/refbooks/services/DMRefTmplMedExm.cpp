/*
 * Manages three linked levels: the kinds of medical examination, the template services of the
 * current kind, and the sex and age limits of the current service. The queries are chained through
 * their data sources, and opening or closing the kinds carries the lower levels along. Limits are
 * shown by a read-only query and edited through a separate one, opened for a single service and
 * sex, then saved or deleted by its own methods. Deleting a kind takes two steps that share
 * FReplId: a dialog before the delete picks the replacement, and the cases are moved while the
 * delete is being applied. Copying and importing a kind each run in one write scope.
 */
#include "DMRefTmplMedExm.h"

#include <QFileInfo>
#include <optional>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRef.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OperationLock.h"
#include "PrmDelWithReplace.h"
#include "UnGlbVar.h"
#include "UnMedExmTp.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
// A value of blanks alone is treated as missing. The user sees the message here, and EAbort then
// stops the post.
void tmplMdExmRequire(TDataSet* ds, const char* field, const char* label) {
  if (VarToStr(ds->FieldByName(QLatin1String(field))->Value()).trimmed().isEmpty()) {
    ShowErrorMsg(QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(label)));
    throw EAbort();
  }
}
}  // namespace

TDtMdRefTmplMedExm::TDtMdRefTmplMedExm(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefTmplMedExm"));
  // The order matters: each level links its query to the data source that the level above has just
  // created.
  MakeMedExmTp();
  MakeTmplMedExm();
  MakeTmplMedExmAge();
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
}

TDtMdRefTmplMedExm::~TDtMdRefTmplMedExm() {
  // The queries are closed while all of them still exist, because closing the kinds runs a handler
  // that closes the lower levels. After that the links are cut, and only then are the data sources
  // they pointed to deleted.
  CloseTmplMedExmAgeEdt();
  CloseMedExmTp();
  IBqryTmplMedExmAge->SetDataSource(nullptr);
  IBqryTmplMedExm->SetDataSource(nullptr);
  delete dSrcTmplMedExmAge;
  delete dSrcTmplMedExm;
  delete dSrcMedExmTp;
}

void TDtMdRefTmplMedExm::MakeMedExmTp() {
  TIBQuery* q = IBqryMedExmTp = new TIBQuery(this);
  q->SetName(QStringLiteral("IBqryMedExmTp"));
  q->SetSQL(QStringLiteral("SELECT MDEXMTP_ID, MDEXMTP_NAME, SUFF_CD, RSLTOBR_ID, ISHDZAB_ID, VISGL_CD, DSPTP_ID FROM MEDEXMTP "
                           "ORDER BY MDEXMTP_ID"));
  q->AddField(QStringLiteral("MDEXMTP_ID"), ftSmallint);
  q->AddField(QStringLiteral("MDEXMTP_NAME"), ftString, 80);
  q->AddField(QStringLiteral("SUFF_CD"), ftString, 5);
  q->AddField(QStringLiteral("RSLTOBR_ID"), ftSmallint);
  q->AddField(QStringLiteral("ISHDZAB_ID"), ftSmallint);
  q->AddField(QStringLiteral("VISGL_CD"), ftSmallint);
  TField* dsp = q->AddField(QStringLiteral("DSPTP_ID"), ftString, 3);
  // A typed dispensary kind is trimmed; empty stores NULL, else it must exist.
  dsp->OnSetText = [](TField* f, const QString& text) {
    const QString t = text.trimmed();
    f->SetValue(t.isEmpty() ? VarNull() : QVariant(t));
  };
  // An empty kind is allowed and needs no lookup; any other value has to be found by the
  // validator, or the exception refuses it.
  dsp->OnValidate = [this](TField* f) {
    if (f->IsNull()) return;
    QString e;
    if (!gDtMdValidate->ValidateDspTpId(f->AsString().trimmed(), false, FPrm, e)) throw Exception(e);
  };
  IBupdMedExmTp = new TIBUpdateSQL(this);
  IBupdMedExmTp->setObjectName(QStringLiteral("IBupdMedExmTp"));
  UpdateSqlSetStatements(IBupdMedExmTp, QStringLiteral("MEDEXMTP"),
                         {"MDEXMTP_ID", "MDEXMTP_NAME", "SUFF_CD", "RSLTOBR_ID", "ISHDZAB_ID", "VISGL_CD", "DSPTP_ID"},
                         {QStringLiteral("MDEXMTP_ID")});
  q->SetUpdateObject(IBupdMedExmTp);
  q->SetCachedUpdates(true);
  dSrcMedExmTp = new TDataSource(q);
  q->BeforePost = [](TDataSet* ds) {
    tmplMdExmRequire(ds, "MDEXMTP_ID", "Код");
    tmplMdExmRequire(ds, "MDEXMTP_NAME", "Наименование");
  };
  // The row is written first and the list then reopened, so that it appears in its place by
  // MDEXMTP_ID and stays current.
  q->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("MDEXMTP_ID"));
  };
  // This handler just decides whether the delete may go on and with which replacement; nothing is
  // written until AfterDelete applies the cached delete.
  q->BeforeDelete = [this](TDataSet* ds) { DeleteWithReplace(ds); };
  // A delete with a replacement moves the cases first, in the apply's own
  // transaction, so a failed delete leaves them where they were.
  q->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    // OldValue gives the key as the database has it, which is the one the cases refer to. FReplId
    // is above zero only if DeleteWithReplace accepted a replacement for this delete.
    if (kind == ukDelete && FReplId > 0) MoveCasesToReplacement(ds->FieldByName(QStringLiteral("MDEXMTP_ID"))->OldValue().toInt());
    // With this handler installed, inserts and updates pass through it too, so it has to apply
    // every kind of change itself and then mark the row as applied.
    IBupdMedExmTp->Apply(kind);
    action = uaApplied;
  };
  q->AfterDelete = [this](TDataSet* ds) {
    // The destructor clears FReplId even if the apply throws, so that a later delete does not
    // inherit this replacement.
    struct TForget {
      int& Id;
      ~TForget() { Id = 0; }
    } forget{FReplId};
    ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite());
  };
  // The lowest level closes first, so that it does not follow a parent that is already going away.
  // AfterOpen runs the other way round, because each level takes its parameter from the current
  // row above it.
  q->BeforeClose = [this](TDataSet*) {
    IBqryTmplMedExmAge->Close();
    IBqryTmplMedExm->Close();
  };
  q->AfterOpen = [this](TDataSet*) {
    IBqryTmplMedExm->Open();
    IBqryTmplMedExmAge->Open();
  };
}

void TDtMdRefTmplMedExm::MakeTmplMedExm() {
  TIBQuery* q = IBqryTmplMedExm = new TIBQuery(this);
  q->SetName(QStringLiteral("IBqryTmplMedExm"));
  // OPER_CD: the operation code when the service has exactly one.
  q->SetSQL(QStringLiteral(
      "SELECT T.TMPLMDEXM_ID, T.MDEXMTP_ID, T.USL_ID, T.TMPLMDEXM_GRP_NMB, T.TMPLMDEXM_IN_OSSID, T.TMPLMDEXM_REQ, "
      "U.USL_CD_JOIN, U.USL_NAME_JOIN, (SELECT CASE WHEN COUNT(*) = 1 THEN MAX(O.OPER_CD) END FROM USLOPERATION UO "
      "INNER JOIN OPERATION O ON (O.OPER_ID = UO.OPER_ID) WHERE UO.USL_ID = T.USL_ID) AS OPER_CD FROM TMPLMEDEXM T "
      "LEFT OUTER JOIN USL U ON (U.USL_CD = T.USL_ID) WHERE T.MDEXMTP_ID = :MDEXMTP_ID "
      "ORDER BY T.TMPLMDEXM_GRP_NMB, U.USL_CD_JOIN"));
  q->AddField(QStringLiteral("TMPLMDEXM_ID"), ftInteger);
  q->AddField(QStringLiteral("MDEXMTP_ID"), ftSmallint);
  q->AddField(QStringLiteral("USL_ID"), ftInteger);
  q->AddField(QStringLiteral("TMPLMDEXM_GRP_NMB"), ftSmallint);
  q->AddField(QStringLiteral("TMPLMDEXM_IN_OSSID"), ftSmallint);
  q->AddField(QStringLiteral("TMPLMDEXM_REQ"), ftSmallint);
  TField* cd = q->AddField(QStringLiteral("USL_CD_JOIN"), ftString, 32);
  q->AddField(QStringLiteral("USL_NAME_JOIN"), ftString, 320);
  // The CASE has no ELSE, so a service with no operation or with two of them gives NULL here, and
  // just a single operation gives its code.
  q->AddField(QStringLiteral("OPER_CD"), ftString, 20);
  cd->OnValidate = [this](TField* f) {
    QString e;
    // The list is joined anew at every check, so a change to it takes effect at once; entries "1"
    // and "3" are passed on as "1, 3".
    const QString kinds = gPrivVar->UslTpIdLst.join(QStringLiteral(", "));
    if (!gDtMdValidate->ValidateUslCd(f->Value(), true, gPrivVar->DtWork, gGlbVar ? gGlbVar->LpuId : -1, VarNull(), VarNull(),
                                      VarNull(), QStringLiteral("1"), kinds, VarNull(), QString(), FPrm, e))
      throw Exception(e);
  };
  // The key and name come from FPrm, which the validation just before has filled, so the stored
  // USL_ID matches the code that was typed.
  cd->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    ds->FieldByName(QStringLiteral("USL_ID"))->SetValue(FPrm.UslCd);
    ds->FieldByName(QStringLiteral("USL_NAME_JOIN"))->SetValue(FPrm.UslNameJoin);
  };
  IBupdTmplMedExm = new TIBUpdateSQL(this);
  IBupdTmplMedExm->setObjectName(QStringLiteral("IBupdTmplMedExm"));
  // The insert passes a NULL key: the table's trigger draws it.
  UpdateSqlSetStatements(IBupdTmplMedExm, QStringLiteral("TMPLMEDEXM"),
                         {"TMPLMDEXM_ID", "MDEXMTP_ID", "USL_ID", "TMPLMDEXM_GRP_NMB", "TMPLMDEXM_IN_OSSID", "TMPLMDEXM_REQ"},
                         {QStringLiteral("TMPLMDEXM_ID")});
  q->SetUpdateObject(IBupdTmplMedExm);
  q->SetCachedUpdates(true);
  q->SetDataSource(dSrcMedExmTp);
  dSrcTmplMedExm = new TDataSource(q);
  // A new row is tied to the kind that is current in the upper list and starts in group 1.
  q->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("MDEXMTP_ID"))->SetValue(IBqryMedExmTp->FieldValue(QStringLiteral("MDEXMTP_ID")));
    ds->FieldByName(QStringLiteral("TMPLMDEXM_IN_OSSID"))->SetValue(1);
    ds->FieldByName(QStringLiteral("TMPLMDEXM_REQ"))->SetValue(0);
    ds->FieldByName(QStringLiteral("TMPLMDEXM_GRP_NMB"))->SetValue(1);
  };
  q->BeforePost = [](TDataSet* ds) { tmplMdExmRequire(ds, "USL_ID", "Код услуги"); };
  q->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    // The row is found again by its service and not by its key, since the key is drawn in the
    // database and the posted row does not have it. Reopening brings that key in, and the age
    // limits depend on it.
    DataSetReopenLocate(ds, QStringLiteral("USL_ID"));
  };
  q->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(
            QStringLiteral("Удалить запись с Код услуги: %1 ?").arg(ds->FieldByName(QStringLiteral("USL_CD_JOIN"))->AsString().trimmed())))
      throw EAbort();
  };
  q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
  q->BeforeClose = [this](TDataSet*) { IBqryTmplMedExmAge->Close(); };
}

void TDtMdRefTmplMedExm::MakeTmplMedExmAge() {
  // The display query and the edit query use the same column list, so their fields are made in one
  // place and stay alike.
  const auto fields = [](TIBQuery* q) {
    q->AddField(QStringLiteral("TMPLMDEXM_ID"), ftInteger);
    q->AddField(QStringLiteral("TMPLMDEXMAGE_SEX"), ftString, 1);
    q->AddField(QStringLiteral("TMPLMDEXMAGE_AGE_BEG"), ftSmallint);
    q->AddField(QStringLiteral("TMPLMDEXMAGE_AGE_END"), ftSmallint);
    q->AddField(QStringLiteral("TMPLMDEXMAGE_AGE_STEP"), ftSmallint);
    q->AddField(QStringLiteral("TMPLMDEXMAGE_AGE_SET"), ftString, 480);
  };
  const QString select = QStringLiteral(
      "SELECT TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END, TMPLMDEXMAGE_AGE_STEP, "
      "TMPLMDEXMAGE_AGE_SET FROM TMPLMEDEXMAGE WHERE TMPLMDEXM_ID = :TMPLMDEXM_ID");
  TIBQuery* q = IBqryTmplMedExmAge = new TIBQuery(this);
  q->SetName(QStringLiteral("IBqryTmplMedExmAge"));
  q->SetSQL(select + QStringLiteral(" ORDER BY TMPLMDEXMAGE_SEX"));
  // This query is for display; changes go through IBqryTmplMedExmAgeEdt.
  q->SetReadOnly(true);
  fields(q);
  q->AddField(QStringLiteral("C_AGE_SET"), ftString, 240, fkCalculated);
  // A step of 0 means a continuous range, so 0 and 100 are shown as "0 - 100". With any other step
  // the stored list of ages is shown, and without a step the text stays empty.
  q->OnCalcFields = [](TDataSet* ds) {
    TField* step = ds->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_STEP"));
    QString text;
    if (!step->IsNull() && step->AsInteger() == 0)
      text = QStringLiteral("%1 - %2")
                 .arg(ds->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_BEG"))->AsInteger())
                 .arg(ds->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_END"))->AsInteger());
    else if (!step->IsNull())
      text = ds->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_SET"))->AsString();
    ds->FieldByName(QStringLiteral("C_AGE_SET"))->SetValue(text);
  };
  q->SetDataSource(dSrcTmplMedExm);
  dSrcTmplMedExmAge = new TDataSource(q);

  TIBQuery* e = IBqryTmplMedExmAgeEdt = new TIBQuery(this);
  e->SetName(QStringLiteral("IBqryTmplMedExmAgeEdt"));
  // The edit query has no data source; OpenTmplMedExmAgeEdt sets both parameters by hand, so
  // moving through the grid does not change the row being edited.
  e->SetSQL(select + QStringLiteral(" AND TMPLMDEXMAGE_SEX = :TMPLMDEXMAGE_SEX"));
  fields(e);
  // The comparison is exact after trimming, so a lower-case letter or an empty value is refused.
  e->FieldByName(QStringLiteral("TMPLMDEXMAGE_SEX"))->OnValidate = [](TField* f) {
    const QString s = f->AsString().trimmed();
    if (s != QStringLiteral("М") && s != QStringLiteral("Ж")) throw Exception(QStringLiteral("Значение поля Пол не равно 'М' или 'Ж'"));
  };
  // The defaults describe the range form: step 0 with ages 0 to 100, which SaveTmplMedExmAge
  // stores without a list of ages.
  e->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("TMPLMDEXM_ID"))->SetValue(CurrentTmplMdExmId());
    ds->FieldByName(QStringLiteral("TMPLMDEXMAGE_SEX"))->SetValue(QStringLiteral("Ж"));
    ds->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_BEG"))->SetValue(0);
    ds->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_END"))->SetValue(100);
    ds->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_STEP"))->SetValue(0);
  };
  IBupdTmplMedExmAge = new TIBUpdateSQL(this);
  IBupdTmplMedExmAge->setObjectName(QStringLiteral("IBupdTmplMedExmAge"));
  // Service row and sex together form the key, so a template service has one set of limits for
  // each sex.
  UpdateSqlSetStatements(IBupdTmplMedExmAge, QStringLiteral("TMPLMEDEXMAGE"),
                         {"TMPLMDEXM_ID", "TMPLMDEXMAGE_SEX", "TMPLMDEXMAGE_AGE_BEG", "TMPLMDEXMAGE_AGE_END",
                          "TMPLMDEXMAGE_AGE_STEP", "TMPLMDEXMAGE_AGE_SET"},
                         {QStringLiteral("TMPLMDEXM_ID"), QStringLiteral("TMPLMDEXMAGE_SEX")});
  e->SetUpdateObject(IBupdTmplMedExmAge);
  e->SetCachedUpdates(true);
}

// Returns 0 when the list is closed or empty, so callers need no separate check before asking.
int TDtMdRefTmplMedExm::CurrentMedExmTpId() const {
  TDataSet* q = IBqryMedExmTp;
  return q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("MDEXMTP_ID"))->AsInteger() : 0;
}

int TDtMdRefTmplMedExm::CurrentTmplMdExmId() const {
  TDataSet* q = IBqryTmplMedExm;
  return q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("TMPLMDEXM_ID"))->AsInteger() : 0;
}

// Returning normally lets the delete go ahead, and each refusal raises EAbort. The method only
// reads the database; the replacement it accepts is left in FReplId for OnUpdateRecord.
void TDtMdRefTmplMedExm::DeleteWithReplace(TDataSet* ds) {
  // Cleared first, so that a plain delete cannot pick up a replacement from an earlier attempt.
  FReplId = 0;
  const int id = ds->FieldByName(QStringLiteral("MDEXMTP_ID"))->AsInteger();
  TfrmPrmDelWithReplace dlg(nullptr, QString::number(id), QStringLiteral("Код: %1").arg(id));
  if (dlg.exec() != QDialog::Accepted) throw EAbort();
  if (!dlg.IsDelWithReplace) {
    // A kind that cases name is kept: the cases would name a kind that is gone.
    for (const char* table : {"PERSSLUCH", "PERSSLUCHMDEXMTP"}) {
      // One row is enough to prove use, so the query stops at the first. The table name comes from
      // the fixed list above and the id is bound.
      TIBSQL* used = DtMdObj->RunShared(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE MDEXMTP_ID = :ID").arg(QLatin1String(table)),
                                        {{QStringLiteral("ID"), id}}, false);
      const bool inUse = !used->Eof();
      used->Close();
      if (inUse) {
        ShowErrorMsg(DependentRecordMsg(QStringLiteral("ЗС (%1)").arg(QLatin1String(table))));
        throw EAbort();
      }
    }
    return;
  }
  // The replacement is found as a whole number, bound; other text finds nothing.
  bool isNumber = false;
  const int replace = dlg.ObjCdReplace.trimmed().toInt(&isNumber);
  // Compared as numbers: "03" names kind 3 itself, whose cases would stay
  // naming it once it is gone.
  if (isNumber && replace == id) {
    ShowInfoMsg(QStringLiteral("Код замены не может быть равен удаляемому коду!"));
    throw EAbort();
  }
  TIBSQL* find = isNumber ? DtMdObj->RunShared(QStringLiteral("SELECT MDEXMTP_ID FROM MEDEXMTP WHERE MDEXMTP_ID = :ID"),
                                               {{QStringLiteral("ID"), replace}}, false)
                          : nullptr;
  // For text that is not a number, find is null, and the test stops there before touching it.
  const bool found = find && !find->Eof();
  if (find) find->Close();
  if (!found) {
    ShowErrorMsg(QStringLiteral("Код замены не найден"));
    throw EAbort();
  }
  // Set as the last step, once the replacement is known to be another kind that exists.
  FReplId = replace;
}

// Runs in the delete's apply (the write transaction the apply owns): the
// cases' own kind, then their list of kinds, where a case that names the
// replacement already loses the deleted kind's row.
void TDtMdRefTmplMedExm::MoveCasesToReplacement(int id) {
  // With equal ids the DELETE below would find each row as its own replacement and remove all rows
  // of the kind.
  if (FReplId == id) return;
  const TSqlParams ids{{QStringLiteral("NEW_ID"), FReplId}, {QStringLiteral("OLD_ID"), id}};
  // Take kind 3 replaced by 5. A case listed under both loses its row for 3 in the DELETE, and a
  // case listed under 3 alone has that row changed to 5 by the last UPDATE. Without the DELETE, or
  // with it placed last, the first case would get 5 twice.
  for (const char* sql :
       {"UPDATE PERSSLUCH SET MDEXMTP_ID = :NEW_ID WHERE MDEXMTP_ID = :OLD_ID",
        "DELETE FROM PERSSLUCHMDEXMTP D WHERE D.MDEXMTP_ID = :OLD_ID AND EXISTS (SELECT 1 FROM PERSSLUCHMDEXMTP R "
        "WHERE R.PRSSL_ID = D.PRSSL_ID AND R.MDEXMTP_ID = :NEW_ID)",
        "UPDATE PERSSLUCHMDEXMTP SET MDEXMTP_ID = :NEW_ID WHERE MDEXMTP_ID = :OLD_ID"}) {
    FLastSql = QLatin1String(sql);
    DtMdObj->RunShared(FLastSql, ids, true)->Close();
  }
}

bool TDtMdRefTmplMedExm::RefreshMedExmTp(const QVariant& keyValue, const QVariant&, const QString&) {
  try {
    QVariant kind = keyValue, row;
    // With no key given, the current kind and template row are noted so that the user stays in
    // place. A given key leaves row empty, because the old template row need not belong to the new
    // kind.
    if (VarIsClear(kind) && IBqryTmplMedExm->Active()) {
      if (!IBqryMedExmTp->IsEmpty()) kind = IBqryMedExmTp->FieldValue(QStringLiteral("MDEXMTP_ID"));
      if (!IBqryTmplMedExm->IsEmpty()) row = IBqryTmplMedExm->FieldValue(QStringLiteral("TMPLMDEXM_ID"));
    }
    // The lower levels close and reopen along with this query through its BeforeClose and
    // AfterOpen handlers.
    IBqryMedExmTp->Close();
    IBqryMedExmTp->Open();
    if (!VarIsClear(kind)) {
      // The kind is located first, since the template rows follow it; searching for the row
      // earlier would look among those of another kind.
      IBqryMedExmTp->Locate(QStringLiteral("MDEXMTP_ID"), kind);
      if (!VarIsClear(row)) IBqryTmplMedExm->Locate(QStringLiteral("TMPLMDEXM_ID"), row);
    }
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRefTmplMedExm::CloseMedExmTp() { IBqryMedExmTp->Close(); }

bool TDtMdRefTmplMedExm::OpenTmplMedExmAgeEdt(int tmplMdExmId, const QString& sex, int mode) {
  try {
    TIBQuery* e = IBqryTmplMedExmAgeEdt;
    e->Close();
    e->ParamByName(QStringLiteral("TMPLMDEXM_ID")).SetAsInteger(tmplMdExmId);
    e->ParamByName(QStringLiteral("TMPLMDEXMAGE_SEX")).SetAsString(sex);
    e->Open();
    // Mode 0 appends a new row and mode 1 edits the one found. Any other mode just opens it, which
    // is enough for DeleteTmplMedExmAge.
    if (mode == 0) e->Append();
    else if (mode == 1) e->Edit();
    return e->Active();
  } catch (const std::exception& ex) {
    AppHandleException(this, ex);
    return false;
  }
}

bool TDtMdRefTmplMedExm::SaveTmplMedExmAge(const QString& ageSet) {
  TIBQuery* e = IBqryTmplMedExmAgeEdt;
  TField* set = e->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_SET"));
  TField* step = e->FieldByName(QStringLiteral("TMPLMDEXMAGE_AGE_STEP"));
  // A step above 0 needs a list of ages, and an empty one raises an exception instead of returning
  // false, so callers have to expect both. With step 0 the list is set to NULL, so that no old
  // list remains beside a range.
  if (step->AsInteger() > 0) {
    if (ageSet.trimmed().isEmpty()) throw Exception(QStringLiteral("Не выбран возраст!"));
    set->SetValue(ageSet);
  } else {
    set->SetValue(VarNull());
  }
  if (!PostAndApplyUpdates(DtMdObj->IBTrWrite(), e)) {
    // If the failed save has left the row in browse state, it is put back into edit so that the
    // user can correct it and save again.
    if (e->State() == dsBrowse) e->Edit();
    return false;
  }
  // The sex is remembered only after a successful save, as a failed one leaves by the return
  // above.
  FSexLast = e->FieldByName(QStringLiteral("TMPLMDEXMAGE_SEX"))->AsString().trimmed();
  return true;
}

bool TDtMdRefTmplMedExm::DeleteTmplMedExmAge() {
  TIBQuery* e = IBqryTmplMedExmAgeEdt;
  // With no row open there is nothing to delete, and the method returns false without a message.
  if (!e->Active() || e->IsEmpty()) return false;
  try {
    e->Delete();
    ApplyUpdatesInTrans(e, DtMdObj->IBTrWrite());
    return true;
  } catch (const std::exception& ex) {
    // The failed delete is dropped from the cache, so that it is not sent again with the next
    // apply.
    CancelEditOrUpdates(e);
    FLastError = ExceptionMessage(ex);
    AppHandleException(this, ex);
    return false;
  }
}

void TDtMdRefTmplMedExm::CloseTmplMedExmAgeEdt() {
  if (IBqryTmplMedExmAgeEdt->Active()) IBqryTmplMedExmAgeEdt->Close();
}

bool TDtMdRefTmplMedExm::CopyMedExmTp(int srcId, int newId) {
  FLastError.clear();
  // The key is a small integer: a larger code would become another one.
  if (newId < 1 || newId > 32767) {
    FLastError = QStringLiteral("Код должен быть в диапазоне от 1 до 32767");
    return false;
  }
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  TWriteScope scope(tr);
  // Each statement is noted before it runs, so that the catch block can build its error text from
  // the one that failed.
  const auto run = [this](const QString& sql, const TSqlParams& params) {
    FLastSql = sql;
    return DtMdObj->RunShared(sql, params, true);
  };
  try {
    // The copy takes over the source row's values under the new code, and its name gets a suffix:
    // "Осмотр" becomes "Осмотр_Копия".
    run(QStringLiteral("INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME, SUFF_CD, VISGL_CD, RSLTOBR_ID, ISHDZAB_ID, DSPTP_ID) "
                       "SELECT :NEW_ID, MDEXMTP_NAME || '_Копия', SUFF_CD, VISGL_CD, RSLTOBR_ID, ISHDZAB_ID, DSPTP_ID FROM "
                       "MEDEXMTP WHERE MDEXMTP_ID = :SRC_ID"),
        {{QStringLiteral("NEW_ID"), newId}, {QStringLiteral("SRC_ID"), srcId}})
        ->Close();
    struct TRow {
      int Id;
      QVariant Usl, InOssid, Req, Grp;
    };
    // The source rows are collected and the statement closed before anything is inserted, because
    // the new rows go into the same table.
    std::vector<TRow> rows;
    TIBSQL* src = run(QStringLiteral("SELECT TMPLMDEXM_ID, USL_ID, MDEXMTP_ID, TMPLMDEXM_IN_OSSID, TMPLMDEXM_REQ, TMPLMDEXM_GRP_NMB "
                                     "FROM TMPLMEDEXM WHERE MDEXMTP_ID = :SRC_ID"),
                      {{QStringLiteral("SRC_ID"), srcId}});
    for (; !src->Eof(); src->Next())
      rows.push_back({src->FieldByName(QStringLiteral("TMPLMDEXM_ID")).AsInteger(), src->FieldByName(QStringLiteral("USL_ID")).AsVariant(),
                      src->FieldByName(QStringLiteral("TMPLMDEXM_IN_OSSID")).AsVariant(),
                      src->FieldByName(QStringLiteral("TMPLMDEXM_REQ")).AsVariant(),
                      src->FieldByName(QStringLiteral("TMPLMDEXM_GRP_NMB")).AsVariant()});
    src->Close();
    for (const TRow& r : rows) {
      // The key is drawn here and not left to the table's trigger, because the age limits inserted
      // below need it as well.
      TIBSQL* gen = run(QStringLiteral("SELECT GEN_ID(GEN_TMPLMDEXM_ID, 1) FROM RDB$DATABASE"), {});
      const QVariant key = gen->Eof() ? QVariant() : gen->Fields(0).AsVariant();
      gen->Close();
      if (VarIsClear(key)) continue;
      run(QStringLiteral("INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, USL_ID, MDEXMTP_ID, TMPLMDEXM_IN_OSSID, TMPLMDEXM_REQ, "
                         "TMPLMDEXM_GRP_NMB) VALUES (:ID, :USL_ID, :MDEXMTP_ID, :IN_OSSID, :REQ, :GRP)"),
          {{QStringLiteral("ID"), key},
           {QStringLiteral("USL_ID"), r.Usl},
           {QStringLiteral("MDEXMTP_ID"), newId},
           {QStringLiteral("IN_OSSID"), r.InOssid},
           {QStringLiteral("REQ"), r.Req},
           {QStringLiteral("GRP"), r.Grp}})
          ->Close();
      // The limits are copied inside the database from the old row's id to the new key: if row 40
      // was copied as 95, all limits of 40 are inserted again under 95.
      run(QStringLiteral("INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, TMPLMDEXMAGE_AGE_BEG, "
                         "TMPLMDEXMAGE_AGE_END, TMPLMDEXMAGE_AGE_STEP) SELECT :ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, "
                         "TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END, TMPLMDEXMAGE_AGE_STEP FROM TMPLMEDEXMAGE WHERE "
                         "TMPLMDEXM_ID = :SRC_ID"),
          {{QStringLiteral("ID"), key}, {QStringLiteral("SRC_ID"), r.Id}})
          ->Close();
    }
    scope.Commit();
  } catch (const std::exception& e) {
    scope.Rollback();
    FLastError = FailedSqlText(e, FLastSql);
    return false;
  }
  // The refresh comes after the commit, because the lists read through another transaction, which
  // cannot see uncommitted rows. It moves to the new kind; its result is ignored, since the copy
  // is stored by then even if the refresh fails.
  RefreshMedExmTp(newId, VarNull(), QString());
  return true;
}

bool TDtMdRefTmplMedExm::ExportMedExmTpToXml(int mdExmTpId, const QString& fileName) {
  return MdExmTpExport(DtMdObj, mdExmTpId, fileName, FLastError);
}

bool TDtMdRefTmplMedExm::ImportMedExmTpFromXml(int mdExmTpId, const QString& fileName) {
  // The import inserts the services its template names that are missing.
  std::optional<TOperationLockHold> lock;
  try {
    // The optional lets the lock be taken inside the try and still be held until the method
    // returns. Being declared before the scope, it is destroyed after it, so the lock outlasts the
    // write scope.
    lock.emplace(DtMdObj->Database(), cUslImport);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  TWriteScope scope(tr);
  // Failure is reported here by the return value, with the text already in FLastError, so the
  // rollback is called directly and not from a catch block.
  if (!MdExmTpImport(DtMdObj, mdExmTpId, fileName, FLastError)) {
    scope.Rollback();
    return false;
  }
  try {
    // The commit can fail on its own, so it has its own try, and true is returned only once it has
    // gone through.
    scope.Commit();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  return true;
}
