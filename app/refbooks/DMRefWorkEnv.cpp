/*
 * Holds the WORKENV tree of one kind in memory and edits two detail lists of its current node, the
 * services in WORKENVUSL and the diagnosis ranges in WORKENVDIAGNSEXCL. The tree set is read-only
 * and is loaded from a query on opening, and the details follow its current row through
 * dSrcWorkEnv. A posted or deleted detail row goes from the query's cache to the database in the
 * shared write transaction. Field validators leave what they found in ValidRslt, and the change
 * handlers that follow copy ids and names from it into the row. Bulk changes run through InWrite,
 * which commits them as one unit, while the picker and the XML export only read.
 */
#include "DMRefWorkEnv.h"

#include <QApplication>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMInitDB.h"
#include "DMRef.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefWorkEnvUslEdt.h"
#include "UnGlbVar.h"
#include "UnWorkEnv.h"
#include "WriteScope.h"
#include "XMLDocument.h"
#include "WaitCursor.h"

namespace {
// Keeps the nodes in force on :DT. The second branch is for an open end: with a begin of
// 01.01.2020 and no end, BETWEEN yields NULL rather than true, and only the IS NULL test lets the
// row in. It starts with AND, so it must follow an existing condition, and the query that takes it
// must bind DT.
const QString cActual = QStringLiteral(
    " AND ((:DT BETWEEN WrkEnv.WRKENV_DT_BEG AND WrkEnv.WRKENV_DT_END) OR ((WrkEnv.WRKENV_DT_BEG <= :DT) AND "
    "(WrkEnv.WRKENV_DT_END IS NULL)))");
// Gives 1 when some row names the node as its parent, else 0. Children count whatever their dates,
// which agrees with FillTreeChildren, where no date filter applies. The outer query must call its
// table WrkEnv.
const QString cHasChild = QStringLiteral(
    "CAST(CASE  WHEN EXISTS(SELECT WrkEnvCh.WRKENV_ID FROM WORKENV WrkEnvCh WHERE WrkEnvCh.WRKENV_ID_PAR = "
    "WrkEnv.WRKENV_ID) THEN  1 ELSE 0 END AS SMALLINT)");
// Codes are compared as text, so they are padded with zeros on the left to 16 characters: 9 then
// sorts before 10, which plain text order would reverse.
const QString cPickerOrder = QStringLiteral("\nORDER BY WrkEnv.WRKENV_LEV, LPAD(WrkEnv.WRKENV_CD, 16, '0')");

// The same columns, in the same order, as the select in RefreshWorkEnv whose rows are loaded into
// this set; a column added to one belongs in the other too.
const TFieldSpec cTreeFields[] = {
    {"ENVKND_ID", ftSmallint, 0},        {"WRKENV_CD", ftString, 16},      {"WRKENV_NAME", ftString, 800},
    {"WRKENV_ID", ftInteger, 0},         {"WRKENV_ID_PAR", ftInteger, 0},  {"WRKENV_LEV", ftSmallint, 0},
    {"WRKENV_CD_KEY", ftString, 16},     {"WRKENV_FREQ", ftSmallint, 0},   {"WRKENV_NAME_JOIN", ftString, 3200},
    {"WRKENV_DT_BEG", ftDate, 0},        {"WRKENV_DT_END", ftDate, 0},     {"C_HAS_CHILD", ftSmallint, 0},
};
// The columns WORKENVUSL itself owns. The codes and names that the select joins from other tables
// are shown in the row but must stay out of the insert and the update.
const char* const cUslColumns[] = {"USL_ID", "WRKENV_ID", "WRKENVU_AGE_GE_40", "WRKENVU_FREQ", "WRKENVU_ID",
                                   "WRKENVU_SEX", "OPER_ID", "MDEXMOPTN_PRIOR", "MDEXMOPTN_PERIOD"};

// Puts each column name into the format and joins the results: the format "%1 = :%1" with a comma
// gives "USL_ID = :USL_ID, WRKENV_ID = :WRKENV_ID" and so on, since arg fills both places of the
// same marker.
QString Joined(const QString& format, const QString& sep) {
  QStringList out;
  for (const char* c : cUslColumns) out << format.arg(QLatin1String(c));
  return out.join(sep);
}

}  // namespace

TDtMdRefWorkEnv::TDtMdRefWorkEnv(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefWorkEnv"));
  // MakeTree comes first because both detail queries are attached to the dSrcWorkEnv it creates.
  // All the datasets are made before the database and transactions are set, as those calls can
  // reach only what already exists.
  MakeTree();
  MakeUsl();
  MakeDgnsExcl();
  clDSTmp = new TClientDataSet(QStringLiteral("clDSTmp"), this);
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
}

TDtMdRefWorkEnv::~TDtMdRefWorkEnv() {
  CloseDataSets();
  // The details leave their master source before it goes: they are freed after it.
  IBqryWorkEnvUsl->SetDataSource(nullptr);
  IBqryWorkEnvDgnsExcl->SetDataSource(nullptr);
  delete dSrcWorkEnv;
}

void TDtMdRefWorkEnv::MakeTree() {
  IBqryWorkEnv = new TIBQuery(this);
  IBqryWorkEnv->SetName(QStringLiteral("IBqryWorkEnv"));
  IBqryWorkEnv->SetReadOnly(true);
  mtEhWorkEnv = new TClientDataSet(QStringLiteral("mtEhWorkEnv"), this);
  mtEhWorkEnv->AddFields(cTreeFields);
  mtEhWorkEnv->SetTreeFields(QStringLiteral("WRKENV_ID"), QStringLiteral("WRKENV_ID_PAR"));
  mtEhWorkEnv->SetReadOnly(true);
  dSrcWorkEnv = new TDataSource(mtEhWorkEnv);
  // Opening the set is what loads it: the query is opened, its rows are copied and it is closed
  // again, so no cursor stays open while the tree is shown. To reload, close the set and open it.
  mtEhWorkEnv->AfterOpen = [this](TDataSet*) {
    // Until RefreshWorkEnv has given the query a statement, the set opens without rows instead of
    // failing.
    if (IBqryWorkEnv->SQL().isEmpty()) return;
    IBqryWorkEnv->Open();
    mtEhWorkEnv->LoadFromDataSet(IBqryWorkEnv);
    IBqryWorkEnv->Close();
    mtEhWorkEnv->First();
  };
}

// Runs before a post, where an exception keeps the row in editing. Pass withOper as false for a
// set without an OPER_ID field: the short circuit then never looks the field up, and USL_ID alone
// must be filled.
void TDtMdRefWorkEnv::CheckUslRow(TDataSet* ds, bool withOper) {
  const bool noOper = !withOper || ds->FieldByName(QStringLiteral("OPER_ID"))->IsNull();
  if (noOper && ds->FieldByName(QStringLiteral("USL_ID"))->IsNull())
    throw Exception(QStringLiteral("Должно быть указано хотя бы одно из значений: 'Код услуги' или 'Код услуги ном (эталон)'!"));
  // The age flag needs a sex beside it. A Null flag counts as 0, so only an explicit 1 with a
  // blank sex is refused.
  if (ds->FieldByName(QStringLiteral("WRKENVU_SEX"))->AsString().trimmed().isEmpty() &&
      VarToIntDef(ds->FieldByName(QStringLiteral("WRKENVU_AGE_GE_40"))->Value(), 0) == 1)
    throw Exception(QStringLiteral("Возраст не указывается при отсутствии значения 'Пол'!"));
}

// Shared by the service query and the temporary set of AddUslToAll, so both must have the fields
// USL_CD_JOIN, USL_ID, USL_NAME_JOIN and WRKENVU_SEX.
void TDtMdRefWorkEnv::SetUslCdRules(TDataSet* ds) {
  TField* cd = ds->FieldByName(QStringLiteral("USL_CD_JOIN"));
  cd->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  // Validation runs before the change handler and fills ValidRslt for it. The other code fields
  // use the same ValidRslt, so a result is good only for the change that directly follows its own
  // validation.
  cd->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateUslCd(f->Value(), false, QDate::currentDate(), -1, VarNull(), VarNull(), VarNull(),
                                      QStringLiteral("1"), QString(), VarNull(), QString(), ValidRslt, err))
      throw Exception(err);
  };
  cd->OnChange = [this](TField* f) {
    // USL_ID takes the found UslCd because the key of table USL is its column USL_CD, as the join
    // in MakeUsl shows.
    RefDef::SetValues(f->DataSet(), {{"USL_ID", ValidRslt.UslCd}, {"USL_NAME_JOIN", ValidRslt.UslNameJoin}});
  };
  TField* sex = ds->FieldByName(QStringLiteral("WRKENVU_SEX"));
  // Accepts the two letters in either case and with blanks around them, and stores the capital;
  // blank text becomes Null. For anything else the message is shown here, and EAbort then stops
  // the assignment without a second one.
  sex->OnSetText = [](TField* f, const QString& text) {
    const QString v = text.trimmed().toUpper();
    if (v.isEmpty()) return f->Clear();
    if (v != QStringLiteral("М") && v != QStringLiteral("Ж")) {
      ShowErrorMsg(QStringLiteral("Недопустимое значение поля 'Пол'!"));
      throw EAbort();
    }
    f->SetAsString(v);
  };
}

void TDtMdRefWorkEnv::MakeUsl() {
  IBqryWorkEnvUsl = new TIBQuery(this);
  IBqryWorkEnvUsl->SetName(QStringLiteral("IBqryWorkEnvUsl"));
  // OPERATION is joined twice: Op gives the code tied to the service through USLOPERATION, Op2 the
  // code of the row's own OPER_ID. The joins are outer ones because a row may carry only a service
  // or only an operation, and an inner join would hide it.
  IBqryWorkEnvUsl->SetSQL(QStringLiteral(
      "SELECT DISTINCT WrkEnvU.WRKENVU_ID, WrkEnvU.WRKENV_ID, WrkEnvU.USL_ID, \nWrkEnvU.WRKENVU_SEX, \n"
      "WrkEnvU.WRKENVU_AGE_GE_40, WrkEnvU.WRKENVU_FREQ,\nWrkEnvU.OPER_ID, WrkEnvU.MDEXMOPTN_PRIOR, WrkEnvU.MDEXMOPTN_PERIOD,\n"
      "U.USL_CD_JOIN, Op.OPER_CD AS USL_CD_NOM, U.USL_NAME_JOIN,\nOp2.OPER_CD, Op2.OPER_NAME \nFROM WORKENVUSL WrkEnvU\n"
      "LEFT OUTER JOIN USL U ON (U.USL_CD = WrkEnvU.USL_ID)\nLEFT OUTER JOIN USLOPERATION UOp ON (UOp.USL_ID = U.USL_CD)\n"
      "LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = UOp.OPER_ID)\n"
      "LEFT OUTER JOIN OPERATION Op2 ON (Op2.OPER_ID = WrkEnvU.OPER_ID)\nWHERE WrkEnvU.WRKENV_ID = :WRKENV_ID\n"
      "ORDER BY Op2.OPER_CD, U.USL_CD_JOIN"));
  IBupdWorkEnvUsl = new TIBUpdateSQL(this);
  IBupdWorkEnvUsl->setObjectName(QStringLiteral("IBupdWorkEnvUsl"));
  IBupdWorkEnvUsl->SetInsertSQL(QStringLiteral("insert into WORKENVUSL (%1) values (%2)")
                                    .arg(Joined(QStringLiteral("%1"), QStringLiteral(", ")),
                                         Joined(QStringLiteral(":%1"), QStringLiteral(", "))));
  // The OLD_ prefix asks for the value the field had before the edit, so the statement finds the
  // stored row.
  IBupdWorkEnvUsl->SetModifySQL(QStringLiteral("update WORKENVUSL set %1 where WRKENVU_ID = :OLD_WRKENVU_ID")
                                    .arg(Joined(QStringLiteral("%1 = :%1"), QStringLiteral(", "))));
  IBupdWorkEnvUsl->SetDeleteSQL(QStringLiteral("delete from WORKENVUSL\nwhere\n  WRKENVU_ID = :OLD_WRKENVU_ID"));
  TIBQuery* q = IBqryWorkEnvUsl;
  q->SetUpdateObject(IBupdWorkEnvUsl);
  // A post only puts the row into the cache; it reaches the database when AfterPost or AfterDelete
  // applies the updates.
  q->SetCachedUpdates(true);
  // The parameter :WRKENV_ID is filled from the tree field of the same name, so the two names must
  // stay equal.
  q->SetDataSource(dSrcWorkEnv);
  // The fields are created by hand so that sizes, masks and handlers can be attached now, before
  // the query has ever been opened.
  for (const char* f : {"WRKENVU_ID", "WRKENV_ID", "USL_ID", "WRKENVU_SEX", "WRKENVU_AGE_GE_40", "WRKENVU_FREQ", "OPER_ID",
                        "MDEXMOPTN_PRIOR", "MDEXMOPTN_PERIOD", "USL_CD_JOIN", "USL_CD_NOM", "USL_NAME_JOIN", "OPER_CD",
                        "OPER_NAME"})
    q->AddField(QLatin1String(f), ftUnknown);
  // The size is that of the full mask with its dots: 3 characters and then four groups of a dot
  // and 3 digits, 3 + 4 * 4 = 19. The 1 in the mask keeps the dots in the stored text.
  q->FieldByName(QStringLiteral("OPER_CD"))->SetSize(19);
  q->FieldByName(QStringLiteral("OPER_CD"))->SetEditMask(QStringLiteral("a99.999.999.999.999;1;_"));
  q->FieldByName(QStringLiteral("OPER_CD"))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextOperCd, DtMdObj);
  q->FieldByName(QStringLiteral("OPER_CD"))->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateOperCd(f->Value(), false, TDtMdRef::WorkDate(), ValidRslt, err)) throw Exception(err);
  };
  q->FieldByName(QStringLiteral("OPER_CD"))->OnChange = [this](TField* f) {
    RefDef::SetValues(f->DataSet(), {{"OPER_ID", ValidRslt.OperId}, {"OPER_NAME", ValidRslt.OperName}});
  };
  SetUslCdRules(q);
  // A new row belongs to the current tree node. The age flag starts at 0, so a row without a sex
  // passes CheckUslRow until the flag is set.
  q->OnNewRecord = [this](TDataSet* ds) {
    RefDef::SetValues(ds, {{"WRKENVU_ID", 0},
                           {"WRKENV_ID", mtEhWorkEnv->FieldByName(QStringLiteral("WRKENV_ID"))->Value()},
                           {"WRKENVU_AGE_GE_40", 0},
                           {"MDEXMOPTN_PRIOR", 1},
                           {"MDEXMOPTN_PERIOD", 1}});
  };
  q->BeforePost = [this](TDataSet* ds) { CheckUslRow(ds, true); };
  // Declining the question raises EAbort, which cancels the delete with no error shown.
  q->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с 'Код услуги ном (эталон)': %1 'Код услуги': %2 ?")
                         .arg(ds->FieldByName(QStringLiteral("OPER_CD"))->AsString(),
                              ds->FieldByName(QStringLiteral("USL_CD_JOIN"))->AsString())))
      throw EAbort();
  };
  // The row is written first and the query then reopened, so that the joined codes and names and
  // the sort order come from the database; the row is found again by its key.
  q->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("WRKENVU_ID"));
  };
  // The deleted row's key can no longer be located, so this goes by position instead of reopening
  // on a key as AfterPost does.
  q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}

void TDtMdRefWorkEnv::MakeDgnsExcl() {
  IBqryWorkEnvDgnsExcl = new TIBQuery(this);
  IBqryWorkEnvDgnsExcl->SetName(QStringLiteral("IBqryWorkEnvDgnsExcl"));
  // Inner joins: a range is listed only when both its ends exist in DIAGNS.
  IBqryWorkEnvDgnsExcl->SetSQL(QStringLiteral(
      "SELECT WrkEnvDgnsExcl.WRKENV_ID,\nWrkEnvDgnsExcl.DS_ID_BEG, WrkEnvDgnsExcl.DS_ID_END,\n"
      "DgnsBeg.DSUN_CD AS DSUN_CD_BEG, \nDgnsBeg.DS_NAME_JOIN AS DS_NAME_JOIN_BEG, \nDgnsEnd.DSUN_CD AS DSUN_CD_END,\n"
      "DgnsEnd.DS_NAME_JOIN AS DS_NAME_JOIN_END\nFROM WORKENVDIAGNSEXCL WrkEnvDgnsExcl\n"
      "INNER JOIN DIAGNS DgnsBeg ON (DgnsBeg.DS_ID = WrkEnvDgnsExcl.DS_ID_BEG)\n"
      "INNER JOIN DIAGNS DgnsEnd ON (DgnsEnd.DS_ID = WrkEnvDgnsExcl.DS_ID_END)\n"
      "WHERE WrkEnvDgnsExcl.WRKENV_ID = :WRKENV_ID\nORDER BY DgnsBeg.DSUN_CD"));
  IBupdWorkEnvDgnsExcl = new TIBUpdateSQL(this);
  IBupdWorkEnvDgnsExcl->setObjectName(QStringLiteral("IBupdWorkEnvDgnsExcl"));
  IBupdWorkEnvDgnsExcl->SetInsertSQL(QStringLiteral(
      "insert into WORKENVDIAGNSEXCL\n  (DS_ID_BEG, DS_ID_END, WRKENV_ID)\nvalues\n  (:DS_ID_BEG, :DS_ID_END, :WRKENV_ID)"));
  // A range has no id of its own and is found by its node and its beginning. The old beginning is
  // used, so the beginning itself can be edited.
  IBupdWorkEnvDgnsExcl->SetModifySQL(QStringLiteral(
      "update WORKENVDIAGNSEXCL\nset\n  DS_ID_BEG = :DS_ID_BEG,\n  DS_ID_END = :DS_ID_END,\n  WRKENV_ID = :WRKENV_ID\n"
      "where\n  DS_ID_BEG = :OLD_DS_ID_BEG and\n  WRKENV_ID = :OLD_WRKENV_ID"));
  IBupdWorkEnvDgnsExcl->SetDeleteSQL(QStringLiteral(
      "delete from WORKENVDIAGNSEXCL\nwhere\n  DS_ID_BEG = :OLD_DS_ID_BEG and\n  WRKENV_ID = :OLD_WRKENV_ID"));
  TIBQuery* q = IBqryWorkEnvDgnsExcl;
  q->SetUpdateObject(IBupdWorkEnvDgnsExcl);
  q->SetCachedUpdates(true);
  q->SetDataSource(dSrcWorkEnv);
  for (const char* f : {"WRKENV_ID", "DS_ID_BEG", "DS_ID_END", "DSUN_CD_BEG", "DS_NAME_JOIN_BEG", "DSUN_CD_END",
                        "DS_NAME_JOIN_END"})
    q->AddField(QLatin1String(f), ftUnknown);
  // Both ends of the range get the same rules; only the suffix of the fields they fill differs.
  for (const char* end : {"BEG", "END"}) {
    TField* cd = q->FieldByName(QStringLiteral("DSUN_CD_%1").arg(QLatin1String(end)));
    // Unlike the operation code, the 0 here leaves the dot out of the stored value, and the
    // leading > turns letters into capitals.
    cd->SetEditMask(QStringLiteral(">aaa.aaaa;0;_"));
    cd->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, DtMdObj);
    cd->OnValidate = [this](TField* f) {
      QString err;
      if (!gDtMdValidate->ValidateDgnsCd(f->Value(), true, ValidRslt, err)) throw Exception(err);
    };
    // Each handler keeps its own copy of the suffix, as it runs long after the loop: a change of
    // DSUN_CD_BEG fills DS_ID_BEG and DS_NAME_JOIN_BEG.
    const QString suffix = QLatin1String(end);
    cd->OnChange = [this, suffix](TField* f) {
      f->DataSet()->FieldByName(QStringLiteral("DS_ID_") + suffix)->SetValue(ValidRslt.DsId);
      f->DataSet()->FieldByName(QStringLiteral("DS_NAME_JOIN_") + suffix)->SetValue(ValidRslt.DsNameJoin);
    };
  }
  q->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("WRKENV_ID"))->SetValue(mtEhWorkEnv->FieldByName(QStringLiteral("WRKENV_ID"))->Value());
  };
  // Both ends are required, and emptiness is tested before order so that the message names the
  // missing field.
  q->BeforePost = [](TDataSet* ds) {
    const QString beg = ds->FieldByName(QStringLiteral("DSUN_CD_BEG"))->AsString();
    const QString end = ds->FieldByName(QStringLiteral("DSUN_CD_END"))->AsString();
    const QString notGiven = QStringLiteral("Не указано значение поля '%1'");
    if (beg.isEmpty()) throw Exception(notGiven.arg(QStringLiteral("Код DS нач")));
    if (end.isEmpty()) throw Exception(notGiven.arg(QStringLiteral("Код DS кон")));
    // The codes are compared byte by byte, not by the rules of a language. Equal ends are allowed
    // and give a range of one diagnosis; A10 to A09 is refused, while A10 to A101 passes because a
    // prefix sorts first.
    if (beg.toUtf8() > end.toUtf8())
      throw Exception(QStringLiteral("Значение поля 'Код DS кон' должно быть больше или равно значению 'Код DS нач'!"));
  };
  q->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с 'Код DS нач': %1 ?").arg(ds->FieldByName(QStringLiteral("DSUN_CD_BEG"))->AsString())))
      throw EAbort();
  };
  // The row is located by node and beginning together, the same pair the update and delete
  // statements use.
  q->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("WRKENV_ID;DS_ID_BEG"));
  };
  q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}

// Rebuilds the tree and returns to keyValue; with Null the tree stays on its first row. An error
// is shown here and gives false, and the details may then be left closed.
bool TDtMdRefWorkEnv::RefreshWorkEnv(int kind, const QVariant& keyValue, bool actualOnly, bool expandAll) {
  try {
    // 0 stands for harmful factors and 1 for kinds of work, as the window title in AddUslToAll has
    // it; other values are replaced by -1.
    const int knd = kind == 0 || kind == 1 ? kind : -1;
    // Sorting by level first delivers parents before their children.
    IBqryWorkEnv->SetSQL(QStringLiteral(
        "SELECT WrkEnv.ENVKND_ID, WrkEnv.WRKENV_CD, WrkEnv.WRKENV_NAME, WrkEnv.WRKENV_ID, WrkEnv.WRKENV_ID_PAR, "
        "WrkEnv.WRKENV_LEV, WrkEnv.WRKENV_CD_KEY, WrkEnv.WRKENV_FREQ, WrkEnv.WRKENV_NAME_JOIN, WrkEnv.WRKENV_DT_BEG, "
        "WrkEnv.WRKENV_DT_END, %1 AS C_HAS_CHILD FROM WORKENV WrkEnv WHERE (WrkEnv.ENVKND_ID = :KND)%2\n"
        "ORDER BY WrkEnv.WRKENV_LEV, WrkEnv.WRKENV_CD_KEY")
                             .arg(cHasChild, actualOnly ? cActual : QString()));
    IBqryWorkEnv->ParamByName(QStringLiteral("KND")).SetAsInteger(knd);
    // The parameter exists only when the date condition was put into the statement.
    if (actualOnly) IBqryWorkEnv->ParamByName(QStringLiteral("DT")).SetAsDate(TDtMdRef::WorkDate());
    // The details are closed before the tree is reloaded and opened again once the final row is
    // current; otherwise they would follow every step of the cursor on the way.
    IBqryWorkEnvUsl->Close();
    IBqryWorkEnvDgnsExcl->Close();
    mtEhWorkEnv->Close();
    mtEhWorkEnv->SetDefaultNodeExpanded(expandAll);
    mtEhWorkEnv->Open();
    mtEhWorkEnv->Last();
    mtEhWorkEnv->First();
    if (!VarIsClear(keyValue)) {
      // The ancestors are expanded first: a row of a collapsed branch is not shown.
      std::vector<int> chain = Chain(keyValue);
      // Chain gives the node first and the root last, so it is walked backwards. For {7, 3, 1},
      // rows 1 and 3 are located and expanded in turn, and 7 is only located and so becomes the
      // current row. With expandAll nothing is left to expand and only the locating matters.
      for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (mtEhWorkEnv->Locate(QStringLiteral("WRKENV_ID"), *it) && *it != keyValue.toInt() && !expandAll)
          mtEhWorkEnv->SetNodeExpanded(true);
    }
    IBqryWorkEnvUsl->Open();
    IBqryWorkEnvDgnsExcl->Open();
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, ExceptionMessage(e));
    return false;
  }
}

// Details first, so that they do not react to their master closing.
void TDtMdRefWorkEnv::CloseDataSets() {
  IBqryWorkEnvDgnsExcl->Close();
  IBqryWorkEnvUsl->Close();
  mtEhWorkEnv->Close();
}

// Turns the rows of an opened picker query into tree items, at the top level when parent is null,
// and closes the query, which both fill methods share.
void TDtMdRefWorkEnv::AddNodes(TIBQuery* q, QTreeWidget* tree, QTreeWidgetItem* parent) {
  for (q->First(); !q->Eof(); q->Next()) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, QStringLiteral("%1: %2").arg(q->FieldByName(QStringLiteral("WRKENV_CD"))->AsString().trimmed(),
                                                  q->FieldByName(QStringLiteral("WRKENV_NAME"))->AsString()));
    auto* data = new TNodeData();
    data->Id = q->FieldByName(QStringLiteral("WRKENV_ID"))->AsInteger();
    // The query for the roots does not select WRKENV_ID_PAR, so the field may be read only when
    // there is a parent item.
    data->ParentId = parent ? q->FieldByName(QStringLiteral("WRKENV_ID_PAR"))->Value() : VarNull();
    data->Level = qint16(q->FieldByName(QStringLiteral("WRKENV_LEV"))->AsInteger());
    SetTreeNodeData(node, data);
    // The children are not loaded yet, and Qt shows no expand mark on an item without children
    // unless told to.
    if (q->FieldByName(QStringLiteral("HAS_CHILD"))->AsInteger() == 1)
      node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  q->Close();
}

// Uses EnvKnd and ShowActual as they stand, so set them before the picker is filled. The date
// filter applies to the roots only; below a root in force the picker shows every node.
void TDtMdRefWorkEnv::FillTreeRoots(TfrmRefTree*, QTreeWidget* tree) {
  ClearTreeView(tree);
  TIBQuery* q = Qry->IBqryRead1();
  q->SetSQL(QStringLiteral("SELECT WrkEnv.WRKENV_ID, WrkEnv.WRKENV_NAME, WrkEnv.WRKENV_LEV, WrkEnv.WRKENV_CD, %1 AS HAS_CHILD "
                           "FROM WORKENV WrkEnv WHERE (WrkEnv.WRKENV_ID_PAR IS NULL) AND (WrkEnv.ENVKND_ID = :KND)%2")
                .arg(cHasChild, ShowActual ? cActual : QString()) +
            cPickerOrder);
  q->ParamByName(QStringLiteral("KND")).SetAsInteger(EnvKnd);
  if (ShowActual) q->ParamByName(QStringLiteral("DT")).SetAsDate(TDtMdRef::WorkDate());
  q->Open();
  AddNodes(q, tree, nullptr);
}

void TDtMdRefWorkEnv::FillTreeChildren(TfrmRefTree*, QTreeWidget* tree, QTreeWidgetItem* node) {
  const auto* data = dynamic_cast<const TNodeData*>(TreeNodeData(node));
  if (!data) return;
  // Old children go first, so that filling a node twice does not double them. Deleting an item
  // takes it out of its parent, so child(0) is the next one each time and the loop ends.
  while (node->childCount()) {
    QTreeWidgetItem* child = node->child(0);
    delete TreeNodeData(child);
    delete child;
  }
  TIBQuery* q = Qry->IBqryRead1();
  q->SetSQL(QStringLiteral("SELECT WrkEnv.WRKENV_ID, WrkEnv.WRKENV_ID_PAR, WrkEnv.WRKENV_NAME, WrkEnv.WRKENV_LEV, "
                           "WrkEnv.WRKENV_CD, %1 AS HAS_CHILD FROM WORKENV WrkEnv WHERE (WrkEnv.WRKENV_ID_PAR = :PAR) AND "
                           "(WrkEnv.ENVKND_ID = :KND)")
                .arg(cHasChild) +
            cPickerOrder);
  q->ParamByName(QStringLiteral("PAR")).SetAsInteger(data->Id);
  q->ParamByName(QStringLiteral("KND")).SetAsInteger(EnvKnd);
  q->Open();
  AddNodes(q, tree, node);
}

// Lists the node and then its ancestors up to the root, e.g. {7, 3, 1}; Null gives an empty list.
// An id that has no row is still listed, as the walk ends only after adding it.
std::vector<int> TDtMdRefWorkEnv::Chain(const QVariant& nodeId) {
  std::vector<int> chain;
  // Inside a running write transaction the parents are read there, so the walk sees changes not
  // yet committed.
  const bool onWrite = DtMdObj->IBTrWrite()->InTransaction();
  // A broken tree cannot hold the walk: it stops after the deepest level there can be.
  for (QVariant id = nodeId; !VarIsClear(id) && chain.size() < 1000;) {
    chain.push_back(id.toInt());
    TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT WRKENV_ID_PAR FROM WORKENV WHERE WRKENV_ID = :ID"), {{"ID", id}}, onWrite);
    id = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
    q->Close();
  }
  return chain;
}

// Runs the work in one write transaction. The work must report failure by throwing: whenever it
// returns normally, the changes are committed. An exception skips the commit, is shown to the user
// and becomes false.
bool TDtMdRefWorkEnv::InWrite(const std::function<void()>& work) {
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    work();
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRefWorkEnv::MoveNodes(const QStringList& ids, const QVariant& newParent, qint16 parentLevel) {
  return InWrite([&] {
    // The list includes newParent itself and is empty for a move to the top, where nothing can be
    // refused. It is read once and stays right during the loop, since an id found in it is never
    // moved.
    const std::vector<int> above = Chain(newParent);
    for (const QString& text : ids) {
      const int id = text.toInt();
      // Tested before the search below, which would also find this id but give the message about
      // descendants. With the chain {7, 3, 1}, moving 7 under 7 stops here and moving 3 under 7
      // stops there; either way the whole list stays unmoved.
      if (!VarIsClear(newParent) && newParent.toInt() == id) throw Exception(QStringLiteral("Запись не может ссылаться на себя!"));
      if (std::find(above.begin(), above.end(), id) != above.end())
        throw Exception(QStringLiteral("Нельзя переместить запись в подчиненную ей запись!"));
      DtMdObj->RunShared(QStringLiteral("UPDATE WORKENV SET WRKENV_ID_PAR = :PAR, WRKENV_LEV = :LEV WHERE WRKENV_ID = :ID"),
                         {{"PAR", VarIsClear(newParent) ? VarNull() : QVariant(newParent.toInt())},
                          {"LEV", parentLevel + 1},
                          {"ID", id}},
                         true)
          ->Close();
      // Runs after the update and in the same transaction, so the procedure finds the node under
      // its new parent.
      DtMdObj->RunShared(QStringLiteral("EXECUTE PROCEDURE UPD_WORKENV_DESCR(:ID, :SEP)"),
                         {{"ID", id}, {"SEP", gGlbVar->SmbSep}}, true)
          ->Close();
    }
  });
}

// Asks for one service in a dialog and adds it to the nodes of the kind. False means either a
// cancelled dialog or a failed write, the latter already shown by InWrite.
bool TDtMdRefWorkEnv::AddUslToAll(quint8 kind) {
  TClientDataSet* t = clDSTmp;
  t->Close();
  // The structure is rebuilt at each call, so the field rules have to be attached again after
  // CreateDataSet. There is no OPER_ID here, hence the false passed to CheckUslRow.
  t->FieldDefs.Clear();
  t->FieldDefs.Add(QStringLiteral("USL_CD_JOIN"), ftString, 32);
  t->FieldDefs.Add(QStringLiteral("USL_NAME_JOIN"), ftString, 800);
  t->FieldDefs.Add(QStringLiteral("USL_ID"), ftInteger);
  t->FieldDefs.Add(QStringLiteral("WRKENVU_SEX"), ftString, 1);
  t->FieldDefs.Add(QStringLiteral("WRKENVU_FREQ"), ftSmallint);
  t->FieldDefs.Add(QStringLiteral("WRKENVU_AGE_GE_40"), ftSmallint);
  t->CreateDataSet();
  SetUslCdRules(t);
  t->BeforePost = [this](TDataSet* ds) { CheckUslRow(ds, false); };
  // Closes the temporary set on every way out, be it cancel, error or success. It is declared
  // before the dialog and so destroyed after it: the dialog is gone by the time its set closes.
  struct TClose {
    TClientDataSet* T;
    ~TClose() { T->Close(); }
  } close{t};
  auto dlg = std::make_unique<TfrmRefWorkEnvUslEdt>();
  dlg->setWindowTitle(QStringLiteral("Групповой ввод услуги для '%1'")
                          .arg(kind == 0 ? QStringLiteral("Факторы вредности") : QStringLiteral("Виды работ")));
  t->Append();
  dlg->SetDataSet(t);
  if (dlg->exec() != QDialog::Accepted) return false;
  const auto value = [t](const char* f) { return t->FieldByName(QLatin1String(f))->Value(); };
  const QVariant sex = value("WRKENVU_SEX");
  // One statement inserts a row for each node of the kind, whatever its dates. A node that already
  // has the service is skipped even if its sex, age or frequency differ, so a repeated run adds no
  // second row. A blank sex is stored as Null.
  return InWrite([&] {
    DtMdObj->RunShared(QStringLiteral("INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_SEX, WRKENVU_FREQ, "
                                      "WRKENVU_AGE_GE_40) SELECT NULL, WrkEnv.WRKENV_ID, :USL_ID, :SEX, :FREQ, :AGE FROM "
                                      "WORKENV WrkEnv WHERE (WrkEnv.ENVKND_ID = :KND) AND (NOT EXISTS (SELECT "
                                      "WrkEnvU2.WRKENVU_ID FROM WORKENVUSL WrkEnvU2 WHERE (WrkEnvU2.WRKENV_ID = "
                                      "WrkEnv.WRKENV_ID) AND (WrkEnvU2.USL_ID = :USL_ID2)))"),
                       {{"USL_ID", value("USL_ID")},
                        {"SEX", VarToStr(sex).trimmed().isEmpty() ? VarNull() : sex},
                        {"FREQ", value("WRKENVU_FREQ")},
                        {"AGE", VarToIntDef(value("WRKENVU_AGE_GE_40"), 0)},
                        {"KND", kind},
                        {"USL_ID2", value("USL_ID")}},
                       true)
        ->Close();
  });
}

// Replaces the target's services rather than adding to them. Delete and insert share one
// transaction, so a failed copy does not leave the target emptied.
bool TDtMdRefWorkEnv::CopyUsl(int sourceId, int targetId) {
  return InWrite([&] {
    DtMdObj->RunShared(QStringLiteral("DELETE FROM WORKENVUSL WHERE WRKENV_ID = :TARGET"), {{"TARGET", targetId}}, true)->Close();
    // Every column but the key is copied: a row may name only the reference service.
    DtMdObj->RunShared(QStringLiteral("INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, OPER_ID, WRKENVU_SEX, "
                                      "WRKENVU_AGE_GE_40, WRKENVU_FREQ, MDEXMOPTN_PRIOR, MDEXMOPTN_PERIOD) SELECT NULL, "
                                      ":TARGET, USL_ID, OPER_ID, WRKENVU_SEX, WRKENVU_AGE_GE_40, WRKENVU_FREQ, "
                                      "MDEXMOPTN_PRIOR, MDEXMOPTN_PERIOD FROM WORKENVUSL WHERE WRKENV_ID = :SOURCE"),
                       {{"TARGET", targetId}, {"SOURCE", sourceId}}, true)
        ->Close();
  });
}

// Removes the sets that no row of PERSSLUCH or REQUESTITM names in either of its two set columns.
// Search and deletes run in the same write transaction.
bool TDtMdRefWorkEnv::DeleteOrphanSets() {
  return InWrite([&] {
    // The ids are collected and the cursor closed before the first delete, so that no rows are
    // removed from under an open select.
    std::vector<int> sets;
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT WrkEnvSet.WRKENVSET_ID FROM WORKENVSET WrkEnvSet WHERE (NOT EXISTS (SELECT PrsSl.PRSSL_ID "
                       "FROM PERSSLUCH PrsSl WHERE ((PrsSl.FCTHRMSET_ID = WrkEnvSet.WRKENVSET_ID) OR (PrsSl.WRKKNDSET_ID = "
                       "WrkEnvSet.WRKENVSET_ID)))) AND (NOT EXISTS (SELECT RqstItm.RQSTI_ID FROM REQUESTITM RqstItm WHERE "
                       "((RqstItm.FCTHRMSET_ID = WrkEnvSet.WRKENVSET_ID) OR (RqstItm.WRKKNDSET_ID = WrkEnvSet.WRKENVSET_ID))))"),
        {}, true);
    for (; !q->Eof(); q->Next()) sets.push_back(q->Fields(0).AsInteger());
    q->Close();
    // The items go before their set, so that no item is ever left pointing to a deleted one.
    for (int id : sets)
      for (const char* table : {"WORKENVSETITM", "WORKENVSET"})
        DtMdObj->RunShared(QStringLiteral("DELETE FROM %1 WHERE WRKENVSET_ID = :ID").arg(QLatin1String(table)), {{"ID", id}}, true)
            ->Close();
  });
}

// Updates the nodes that the given dataset holds, not the whole table, and returns it to the row
// it was on.
bool TDtMdRefWorkEnv::UpdateAllDescr(TDataSet* dataSet) {
  TWaitCursor wait;
  // Keeps attached controls from following the cursor through all the rows; it must be paired with
  // EnableControls below.
  dataSet->DisableControls();
  const TBookmark at = dataSet->GetBookmark();
  TWorkEnv node(DtMdObj, 1);
  // UpdateDescr reports failure by its result, so it is turned into an exception here, without
  // which InWrite would commit a partial update. InWrite catches it, so the position and the
  // controls are restored after a failure as well.
  const bool ok = InWrite([&] {
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
      if (!node.UpdateDescr(dataSet->FieldByName(QStringLiteral("WRKENV_ID"))->AsInteger(), gGlbVar->SmbSep))
        throw Exception(node.LastError);
  });
  if (dataSet->BookmarkValid(at)) dataSet->GotoBookmark(at);
  dataSet->EnableControls();
  return ok;
}

namespace {
// The ids of the rows of a select, in order.
std::vector<int> Ids(TDtMdObj* dtMdObj, const QString& sql, const TSqlParams& params) {
  // The list is read to its end and the cursor closed, so the caller can run further statements
  // while going through the ids.
  std::vector<int> ids;
  TIBSQL* q = dtMdObj->RunShared(sql, params, false);
  for (; !q->Eof(); q->Next()) ids.push_back(q->Fields(0).AsInteger());
  q->Close();
  return ids;
}

// Adds the attributes that have a value, in the given order.
void SetAttrs(TXmlNode* node, const std::vector<std::pair<const char*, QString>>& attrs) {
  // Only a null QString is left out; an empty text that is not null would be written as an empty
  // attribute. Callers pass QString() for a missing value.
  for (const auto& [name, value] : attrs)
    if (!value.isNull()) XmlSetAttribute(node, QLatin1String(name), value);
}

// A Null column gives a null QString, which SetAttrs then omits.
QString TextOrNone(const TIBXSQLVAR& f) { return f.IsNull() ? QString() : f.AsString().trimmed(); }
}  // namespace

// Writes the trees whose root is in force on the work date. Unlike the editing methods it shows no
// error itself but hands the text back in errorText.
bool TDtMdRefWorkEnv::ExportToXml(const QString& fileName, quint8 kind, QString& errorText) {
  TWaitCursor wait;
  try {
    TXMLDocument doc;
    doc.SetEncoding(QStringLiteral("Windows-1251"));
    doc.SetStandalone(true);
    TXmlNode* root = doc.CreateDocumentElement(TDtMdInitDB::RootName(kind));
    const std::vector<int> roots =
        Ids(DtMdObj,
            QStringLiteral("SELECT WrkEnv.WRKENV_ID FROM WORKENV WrkEnv WHERE (WrkEnv.ENVKND_ID = :KND) AND "
                           "(WrkEnv.WRKENV_ID_PAR IS NULL)%1 ORDER BY WrkEnv.WRKENV_DT_BEG, WrkEnv.WRKENV_CD")
                .arg(cActual),
            {{"KND", kind}, {"DT", TDtMdRef::WorkDate()}});
    for (int rootId : roots) {
      // The whole subtree, whatever the dates below the root, parents first.
      TIBSQL* q = DtMdObj->RunShared(
          QStringLiteral("WITH RECURSIVE GET_CHILD AS (SELECT WRKENV_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME, WRKENV_LEV "
                         "FROM WORKENV WHERE (WRKENV_ID = :ID) UNION ALL SELECT D2.WRKENV_ID, D2.WRKENV_ID_PAR, D2.WRKENV_CD, "
                         "D2.WRKENV_NAME, D2.WRKENV_LEV FROM WORKENV D2 JOIN GET_CHILD D1 ON (D1.WRKENV_ID = "
                         "D2.WRKENV_ID_PAR) ) SELECT D3.WRKENV_ID, D3.WRKENV_CD, D4.WRKENV_CD AS WRKENV_CD_PAR, "
                         "D3.WRKENV_NAME, D3.WRKENV_LEV, D5.WRKENV_FREQ, D5.WRKENV_DT_BEG, D5.WRKENV_DT_END FROM GET_CHILD "
                         "D3 LEFT OUTER JOIN WORKENV D4 ON (D4.WRKENV_ID = D3.WRKENV_ID_PAR) INNER JOIN WORKENV D5 ON "
                         "(D5.WRKENV_ID = D3.WRKENV_ID) ORDER BY D3.WRKENV_LEV, D3.WRKENV_CD"),
          {{"ID", rootId}}, false);
      // The records are remembered with their ids, so that the services are queried only after the
      // cursor over the subtree is closed.
      std::vector<std::pair<int, TXmlNode*>> recs;
      for (; !q->Eof(); q->Next()) {
        // The records are written flat under the document element. The hierarchy is carried by
        // WRKENV_CD_PAR, which a root lacks, and the sort by level puts each parent ahead of its
        // children.
        TXmlNode* rec = XmlAddChild(root, QStringLiteral("REC"));
        const TIBXSQLVAR& end = q->Fields(7);
        // A node without a frequency is written with 0, its meaning, so that the file loads.
        SetAttrs(rec, {{"ENVKND_ID", QString::number(kind)},
                       {"WRKENV_LEV", q->Fields(4).AsString()},
                       {"WRKENV_CD", q->Fields(1).AsString()},
                       {"WRKENV_CD_PAR", q->Fields(2).IsNull() ? QString() : q->Fields(2).AsString()},
                       {"WRKENV_NAME", q->Fields(3).AsString()},
                       {"WRKENV_FREQ", QString::number(q->Fields(5).IsNull() ? 0 : q->Fields(5).AsInteger())},
                       {"WRKENV_DT_BEG", DateToStr(q->Fields(6).AsDate())},
                       {"WRKENV_DT_END", end.IsNull() ? QString() : DateToStr(end.AsDate())}});
        recs.emplace_back(q->Fields(0).AsInteger(), rec);
      }
      q->Close();
      for (const auto& [id, rec] : recs) {
        // Services are written by operation code, so the inner join passes over rows that name
        // only a USL_ID. DISTINCT merges rows that agree in the four exported columns, as when
        // they differ only in priority or period.
        TIBSQL* u = DtMdObj->RunShared(
            QStringLiteral("SELECT DISTINCT Op.OPER_CD AS USL_CD_NOM, WrkEnvU.WRKENVU_SEX, WrkEnvU.WRKENVU_AGE_GE_40, "
                           "WrkEnvU.WRKENVU_FREQ FROM WORKENVUSL WrkEnvU INNER JOIN OPERATION Op ON (Op.OPER_ID = "
                           "WrkEnvU.OPER_ID) WHERE (WrkEnvU.WRKENV_ID = :ID) ORDER BY Op.OPER_CD"),
            {{"ID", id}}, false);
        for (; !u->Eof(); u->Next())
          SetAttrs(XmlAddChild(rec, QStringLiteral("REC_USL")), {{"USL_CD_NOM", u->Fields(0).AsString().trimmed()},
                                                                 {"WRKENVU_SEX", TextOrNone(u->Fields(1))},
                                                                 {"WRKENVU_AGE_GE_40", u->Fields(2).AsString()},
                                                                 {"WRKENVU_FREQ", TextOrNone(u->Fields(3))}});
        u->Close();
      }
    }
    // The file is written last, so an error while reading the database leaves an existing file as
    // it was.
    doc.SaveToFile(fileName);
    return true;
  } catch (const std::exception& e) {
    errorText = ExceptionMessage(e);
    return false;
  }
}
