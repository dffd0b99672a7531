/*
 * Builds a master list of operations and three detail lists that follow its current row through
 * dSrcOper, and hangs the editing rules on their events. A typed code is normalised and checked at
 * the field. BeforePost then refuses incomplete rows and draws ids from a generator, and AfterPost
 * applies the cached change in the write transaction and reopens the list on the posted key. The
 * details open after the master and close before it, so opening or closing IBqryOper is enough to
 * drive all four. ValidRslt carries the result of the partner code's check from its validation to
 * its change handler.
 */
#include "DMRefOper.h"

#include <functional>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "IBSQL.h"
#include "RefInUse.h"
#include "UnOperation.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
const QString cOperNotGiven = QStringLiteral("Не указано значение поля '%1'");

// The error box of a refused post, then the silent abort.
[[noreturn]] void OperRefusePost(const QString& field) {
  ShowErrorMsg(cOperNotGiven.arg(field));
  throw EAbort();
}

// A Null date gives an empty string, so a delete question can be put together for a row with no
// date.
QString OperDateText(const TField* f) { return f->IsNull() ? QString() : f->AsDate().toString(QStringLiteral("dd.MM.yyyy")); }

// The typed code upper-cased first, so that a leading lower-case Cyrillic "а"
// or "в" is taken for the Latin letter too, then normalised.
TField::TFieldSetText OperSetTextCd(TDtMdObj* obj) {
  // The handler keeps the bare obj pointer, so obj must outlive the fields it is given to. Both
  // code columns, the operation's own and its partner's, use it.
  return [obj](TField* f, const QString& text) { obj->FieldSetTextOperCd(f, text.toUpper()); };
}

// A code holding a character outside Latin is refused.
void OperCheckLatin(TField* f) {
  // In "A16.01.001" the highest code is that of "A", 65, so it passes; a Cyrillic look-alike of
  // "A" lies above 127 and is refused. Null passes here, because emptiness is judged only when the
  // row is posted.
  if (!f->IsNull() && StrMaxCharCode(f->AsString()) >= 128)
    throw Exception(QStringLiteral("Коды сомволов поля не соответствует кодировке 'EN'"));
}
}  // namespace

// The order matters: MakeDetails attaches its queries to dSrcOper, which MakeOper creates, and the
// database and the two transactions are handed out once all the datasets exist. Qry may come last
// because NewId needs it only when a row is posted.
TDtMdRefOper::TDtMdRefOper(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefOper"));
  KeyValue = VarNull();
  MakeOper();
  MakeDetails();
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
}

// Closing the master first also closes the details through BeforeClose. They must then let go of
// dSrcOper before it is deleted, or they would be left holding a dangling pointer.
TDtMdRefOper::~TDtMdRefOper() {
  CloseOper();
  for (TIBQuery* q : {IBqryOperUET, IBqryOperImpl, IBqryOperCombined}) q->SetDataSource(nullptr);
  delete dSrcOper;
}

// GEN_ID steps the generator by 1 and returns the new value. Generators stand outside transaction
// control, so a number drawn for a post that later fails is not given back and the ids may have
// gaps. The name is put into the text because SQL takes no parameter there; callers pass literals
// only.
QVariant TDtMdRefOper::NewId(const char* generator) {
  return QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(generator)), 0);
}

void TDtMdRefOper::MakeOper() {
  IBqryOper = new TIBQuery(this);
  IBqryOper->SetName(QStringLiteral("IBqryOper"));
  IBqryOper->AddField(QStringLiteral("OPER_ID"), ftInteger);
  // The length follows from the mask: three characters and four groups of a dot and three digits,
  // 3 + 4 * 4 = 19. The 1 in the mask's middle section keeps the dots in the stored text, so they
  // count towards the length.
  IBqryOper->AddField(QStringLiteral("OPER_CD"), ftString, 19)->SetEditMask(QStringLiteral("a99.999.999.999.999;1;_"));
  IBqryOper->AddField(QStringLiteral("OPER_NAME"), ftString, 240);
  IBqryOper->AddField(QStringLiteral("OPER_DT_BEG"), ftDate)->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  IBqryOper->AddField(QStringLiteral("OPER_DT_END"), ftDate)->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
  // Two hex digits for each of the 19 characters make 38; a longer OPER_CD needs this length
  // doubled along with it. The field is calculated, so it is absent from the SELECT and from the
  // update statements.
  IBqryOper->AddField(QStringLiteral("C_OPER_CD_HEX"), ftString, 38, fkCalculated);
  IBupdOper = new TIBUpdateSQL(this);
  IBupdOper->setObjectName(QStringLiteral("IBupdOper"));
  UpdateSqlSetStatements(IBupdOper, QStringLiteral("OPERATION"),
                         {"OPER_ID", "OPER_CD", "OPER_NAME", "OPER_DT_BEG", "OPER_DT_END"}, {QStringLiteral("OPER_ID")});
  IBqryOper->SetUpdateObject(IBupdOper);
  // A post or delete stays in the dataset's cache until it is applied, which lets the list be read
  // in one transaction and written in another. The AfterPost and AfterDelete handlers must
  // therefore apply it, or the change would never reach the table.
  IBqryOper->SetCachedUpdates(true);
  dSrcOper = new TDataSource(IBqryOper);

  IBqryOper->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_OPER_CD_HEX"))->SetAsString(StrToHex(ds->FieldByName(QStringLiteral("OPER_CD"))->AsString()));
  };
  TField* cd = IBqryOper->FieldByName(QStringLiteral("OPER_CD"));
  // The text is normalised before the validation sees it, so a look-alike letter that the
  // normalising turns into Latin passes, and only one that remains Cyrillic is refused.
  cd->OnSetText = OperSetTextCd(DtMdObj);
  cd->OnValidate = OperCheckLatin;
  IBqryOper->FieldByName(QStringLiteral("OPER_DT_END"))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  // The detail pointers are read when the handler runs, not when it is assigned, so it may be set
  // before MakeDetails creates them. No list may be opened before the constructor has finished.
  IBqryOper->AfterOpen = [this](TDataSet*) {
    for (TIBQuery* q : {IBqryOperUET, IBqryOperImpl, IBqryOperCombined}) q->Open();
  };
  IBqryOper->BeforeClose = [this](TDataSet*) {
    for (TIBQuery* q : {IBqryOperUET, IBqryOperImpl, IBqryOperCombined}) q->Close();
  };
  // The end date is left Null, which RefreshOper's filter takes as still valid.
  IBqryOper->OnNewRecord = [](TDataSet* ds) { ds->FieldByName(QStringLiteral("OPER_DT_BEG"))->SetValue(gPrivVar->DtWork); };
  IBqryOper->BeforePost = [this](TDataSet* ds) {
    // Text made only of spaces counts as empty. The id is drawn after both checks, so a refused
    // post uses up no number, and only for a new row, as the detail rows refer to an existing
    // operation by its id.
    if (ds->FieldByName(QStringLiteral("OPER_CD"))->AsString().trimmed().isEmpty()) OperRefusePost(QStringLiteral("Код"));
    if (ds->FieldByName(QStringLiteral("OPER_NAME"))->AsString().trimmed().isEmpty()) OperRefusePost(QStringLiteral("Наименование"));
    if (ds->State() == dsInsert) ds->FieldByName(QStringLiteral("OPER_ID"))->SetValue(NewId("GEN_OPER_ID"));
  };
  // Kept as given: the list returns to the first version of the code.
  IBqryOper->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("OPER_CD"));
  };
  IBqryOper->BeforeDelete = [this](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1?").arg(ds->FieldByName(QStringLiteral("OPER_CD"))->AsString().trimmed())))
      throw EAbort();
    // A check that could not be made and a check that found dependents both stop the delete, with
    // LastError as the message. The id is saved here because after the delete the dataset no
    // longer stands on that row.
    TOper oper(DtMdObj);
    oper.SetId(ds->FieldByName(QStringLiteral("OPER_ID"))->AsInteger());
    if (!oper.CheckDependents() || oper.HasDependents()) throw Exception(oper.LastError());
    FDelOperId = oper.Id();
  };
  // The operation's pairs go with it, in the transaction of its delete.
  IBqryOper->AfterDelete = [this](TDataSet* ds) {
    // Commit is reached only when the related rows and the operation itself have both been
    // deleted, so one is never committed without the other. The combined list is read again after
    // that, since it may still show pairs that have just been removed.
    TWriteScope scope(DtMdObj->IBTrWrite());
    RefDeleteAlong(DtMdObj, QStringLiteral("OPERATION"), FDelOperId);
    ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite());
    scope.Commit();
    IBqryOperCombined->Close();
    IBqryOperCombined->Open();
  };
}

// Each detail query selects by :OPER_ID, which it takes from the master's current row once its
// data source is set. The two local helpers create a cached query and its update statements; the
// keys given to the second pick the row to change.
void TDtMdRefOper::MakeDetails() {
  const auto query = [this](const char* name, const QString& sql) {
    auto* q = new TIBQuery(this);
    q->SetName(QLatin1String(name));
    q->SetSQL(sql);
    q->SetCachedUpdates(true);
    return q;
  };
  const auto update = [this](TIBQuery* q, const char* name, const char* table, const QStringList& cols, const QStringList& keys) {
    auto* u = new TIBUpdateSQL(this);
    u->setObjectName(QLatin1String(name));
    UpdateSqlSetStatements(u, QLatin1String(table), cols, keys);
    q->SetUpdateObject(u);
    return u;
  };
  IBqryOperUET = query("IBqryOperUET", QStringLiteral("SELECT OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY "
                                                      "FROM OPERATIONUET WHERE OPER_ID = :OPER_ID ORDER BY OPERUT_AGE_BEG, "
                                                      "OPERUT_AGE_END"));
  IBqryOperUET->AddField(QStringLiteral("OPERUT_ID"), ftInteger);
  IBqryOperUET->AddField(QStringLiteral("OPER_ID"), ftInteger);
  for (const char* f : {"OPERUT_AGE_BEG", "OPERUT_AGE_END", "OPERUT_QTTY"})
    IBqryOperUET->AddField(QLatin1String(f), ftBCD)->SetDisplayFormat(QStringLiteral("0.00"));
  IBupdOperUET = update(IBqryOperUET, "IBupdOperUET", "OPERATIONUET",
                        {"OPERUT_ID", "OPER_ID", "OPERUT_AGE_BEG", "OPERUT_AGE_END", "OPERUT_QTTY"}, {"OPERUT_ID"});
  IBqryOperImpl = query("IBqryOperImpl", QStringLiteral("SELECT OPER_ID, OPERIMPL_DT_BEG, OPERIMPL_DT_END FROM "
                                                        "OPERATIONIMPLANT WHERE OPER_ID = :OPER_ID ORDER BY OPERIMPL_DT_BEG"));
  IBqryOperImpl->AddField(QStringLiteral("OPER_ID"), ftInteger);
  for (const char* f : {"OPERIMPL_DT_BEG", "OPERIMPL_DT_END"})
    IBqryOperImpl->AddField(QLatin1String(f), ftDate)->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
  // This table has no id of its own: a period is known by its operation and its begin date. An
  // empty begin date would leave the row without a usable key, hence the check in BeforePost.
  IBupdOperImpl = update(IBqryOperImpl, "IBupdOperImpl", "OPERATIONIMPLANT", {"OPER_ID", "OPERIMPL_DT_BEG", "OPERIMPL_DT_END"},
                         {"OPER_ID", "OPERIMPL_DT_BEG"});
  // The partner's code and name come from its own row in OPERATION. The outer join keeps a pair
  // whose partner is not found, with both shown as Null. The code is typed by the user but not
  // written back: the pair stores OPER_ID_CMBN.
  IBqryOperCombined = query(
      "IBqryOperCombined",
      QStringLiteral("SELECT C.OPERCMBN_ID, C.OPER_ID, C.OPER_ID_CMBN, O.OPER_CD AS OPERCMBN_CD, O.OPER_NAME AS OPERCMBN_NAME, "
                     "C.OPERCMBN_DT_BEG, C.OPERCMBN_DT_END FROM OPERATIONCOMBINED C LEFT OUTER JOIN OPERATION O ON "
                     "(O.OPER_ID = C.OPER_ID_CMBN) WHERE C.OPER_ID = :OPER_ID ORDER BY O.OPER_CD, C.OPERCMBN_DT_BEG"));
  IBqryOperCombined->AddField(QStringLiteral("OPERCMBN_ID"), ftInteger);
  IBqryOperCombined->AddField(QStringLiteral("OPER_ID"), ftInteger);
  IBqryOperCombined->AddField(QStringLiteral("OPER_ID_CMBN"), ftInteger);
  IBqryOperCombined->AddField(QStringLiteral("OPERCMBN_CD"), ftString, 19)->SetEditMask(QStringLiteral("a99.999.999.999.999;1;_"));
  IBqryOperCombined->AddField(QStringLiteral("OPERCMBN_NAME"), ftString, 240);
  IBqryOperCombined->AddField(QStringLiteral("OPERCMBN_DT_BEG"), ftDate)->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  IBqryOperCombined->AddField(QStringLiteral("OPERCMBN_DT_END"), ftDate)->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
  IBupdOperCombined = update(IBqryOperCombined, "IBupdOperCombined", "OPERATIONCOMBINED",
                             {"OPERCMBN_ID", "OPER_ID", "OPER_ID_CMBN", "OPERCMBN_NAME", "OPERCMBN_DT_BEG", "OPERCMBN_DT_END"},
                             {"OPERCMBN_ID"});
  // Common handlers for the three details. The combined list gets its own OnNewRecord further
  // down, which replaces this one and so has to set OPER_ID again.
  for (TIBQuery* q : {IBqryOperUET, IBqryOperImpl, IBqryOperCombined}) {
    q->SetDataSource(dSrcOper);
    q->OnNewRecord = [this](TDataSet* ds) {
      ds->FieldByName(QStringLiteral("OPER_ID"))->SetValue(IBqryOper->FieldValue(QStringLiteral("OPER_ID")));
    };
    q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
  }
  // Makes an AfterPost handler that returns to the posted row by the given key. The handler owns a
  // copy of the key name, as it runs long after this function has ended. For a new row the key is
  // the id that BeforePost has just drawn.
  const auto afterPost = [this](const char* key) {
    const QString k = QLatin1String(key);
    return [this, k](TDataSet* ds) {
      ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
      DataSetReopenLocate(ds, k);
    };
  };
  IBqryOperUET->AfterPost = afterPost("OPERUT_ID");
  IBqryOperImpl->AfterPost = afterPost("OPERIMPL_DT_BEG");
  IBqryOperCombined->AfterPost = afterPost("OPERCMBN_ID");

  IBqryOperUET->BeforePost = [this](TDataSet* ds) {
    // Only the quantity is required; either age bound may stay empty.
    if (ds->FieldByName(QStringLiteral("OPERUT_QTTY"))->IsNull()) OperRefusePost(QStringLiteral("УЕТ"));
    if (ds->State() == dsInsert) ds->FieldByName(QStringLiteral("OPERUT_ID"))->SetValue(NewId("GEN_OPERUT_ID"));
  };
  IBqryOperImpl->BeforePost = [](TDataSet* ds) {
    if (ds->FieldByName(QStringLiteral("OPERIMPL_DT_BEG"))->IsNull()) OperRefusePost(QStringLiteral("Дата нач"));
  };
  IBqryOperCombined->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("OPER_ID"))->SetValue(IBqryOper->FieldValue(QStringLiteral("OPER_ID")));
    ds->FieldByName(QStringLiteral("OPERCMBN_DT_BEG"))->SetValue(gPrivVar->DtWork);
  };
  IBqryOperCombined->BeforePost = [this](TDataSet* ds) {
    // The code column itself is not checked: the partner id is filled only when a typed code has
    // passed validation, so a Null id means that no valid code was entered.
    if (ds->FieldByName(QStringLiteral("OPER_ID_CMBN"))->IsNull()) OperRefusePost(QStringLiteral("Код сочетанной операции"));
    if (ds->FieldByName(QStringLiteral("OPERCMBN_DT_BEG"))->IsNull()) OperRefusePost(QStringLiteral("Дата нач"));
    if (ds->State() == dsInsert) ds->FieldByName(QStringLiteral("OPERCMBN_ID"))->SetValue(NewId("GEN_OPERCMBN_ID"));
  };
  TField* cmbn = IBqryOperCombined->FieldByName(QStringLiteral("OPERCMBN_CD"));
  cmbn->OnSetText = OperSetTextCd(DtMdObj);
  // The partner is looked up as of the begin date of the current operation, not that of the pair.
  // Success leaves the found operation in ValidRslt, which OnChange reads next, so nothing may
  // overwrite it between the two.
  cmbn->OnValidate = [this](TField* f) {
    OperCheckLatin(f);
    QString err;
    if (!gDtMdValidate->ValidateOperCd(f->Value(), true, IBqryOper->FieldByName(QStringLiteral("OPER_DT_BEG"))->AsDate(),
                                       ValidRslt, err))
      throw Exception(err);
  };
  // Keeps the id and the name in step with the code. Setting the code without this handler would
  // leave the pair pointing at the former partner.
  cmbn->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName(QStringLiteral("OPER_ID_CMBN"))->SetValue(ValidRslt.OperId);
    f->DataSet()->FieldByName(QStringLiteral("OPERCMBN_NAME"))->SetValue(ValidRslt.OperName);
  };
  // Gives the begin and end dates of both lists the same text entry; the labour units list has no
  // date fields.
  for (TIBQuery* q : {IBqryOperImpl, IBqryOperCombined})
    for (int i = 0; i < q->FieldCount(); ++i)
      if (q->Field(i)->DataType() == ftDate) q->Field(i)->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);

  IBqryOperUET->BeforeDelete = [](TDataSet* ds) {
    // DisplayText shows the figures with two decimals, as the fields format them.
    if (!AskOkCancel(QStringLiteral("Удалить запись с Возр нач: %1, Возр кон: %2, УЕТ %3 ?")
                         .arg(ds->FieldByName(QStringLiteral("OPERUT_AGE_BEG"))->DisplayText(),
                              ds->FieldByName(QStringLiteral("OPERUT_AGE_END"))->DisplayText(),
                              ds->FieldByName(QStringLiteral("OPERUT_QTTY"))->DisplayText())))
      throw EAbort();
  };
  IBqryOperImpl->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Дата нач: %1 ?").arg(OperDateText(ds->FieldByName(QStringLiteral("OPERIMPL_DT_BEG"))))))
      throw EAbort();
  };
  IBqryOperCombined->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код сочетанной операции: %1, Дата нач: %2 ?")
                         .arg(ds->FieldByName(QStringLiteral("OPERCMBN_CD"))->AsString().trimmed(),
                              OperDateText(ds->FieldByName(QStringLiteral("OPERCMBN_DT_BEG"))))))
      throw EAbort();
  };
}

// The row to return to must be picked before Close, while the current record can still be read.
bool TDtMdRefOper::RefreshOper(const QVariant& keyValue, bool actualOnly) {
  try {
    KeyValue = keyValue;
    if (VarIsClear(KeyValue) && IBqryOper->Active() && !IBqryOper->IsEmpty())
      KeyValue = IBqryOper->FieldValue(QStringLiteral("OPER_ID"));
    IBqryOper->Close();
    // The constant (1 = 1) lets the optional condition start with AND. BETWEEN includes both ends:
    // on 15.03.2024 a service ending that day is listed and one that ended on 14.03.2024 is not.
    // With a Null end BETWEEN is never true, so the second branch admits services without an end
    // date.
    IBqryOper->SetSQL(QStringLiteral("SELECT OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG, OPER_DT_END FROM OPERATION WHERE "
                                     "(1 = 1)%1\nORDER BY OPER_CD, OPER_DT_BEG")
                          .arg(actualOnly ? QStringLiteral(" AND ((:DT BETWEEN OPER_DT_BEG AND OPER_DT_END) OR "
                                                           "((OPER_DT_BEG <= :DT) AND (OPER_DT_END IS NULL)))")
                                          : QString()));
    if (actualOnly) IBqryOper->ParamByName(QStringLiteral("DT")).SetAsDate(gPrivVar->DtWork);
    IBqryOper->Open();
    // A key that is not in the list, such as a service filtered out by date, is no error: the
    // method still returns true.
    if (!VarIsClear(KeyValue)) IBqryOper->Locate(QStringLiteral("OPER_ID"), KeyValue);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// BeforeClose closes the three detail lists along with it.
void TDtMdRefOper::CloseOper() { IBqryOper->Close(); }
