/*
 * Edits the groups of CLINSTATGRP together with their attribute rows (CLINSTATGRPATTR) and
 * coefficient rows (CLINSTATGRPCOEFF), and shows the USL rows linked to them. IBqryCSG is the
 * master: the three other queries take :CSG_ID from its current row through dSrcCSG and are opened
 * and closed by its events. Posts and deletes are cached first and then applied at once in the
 * write transaction by the After handlers. Field validators leave what they found in the shared
 * ValidRslt, from which the change handlers fill the ids and names beside the code. Two batch
 * methods correct the validity dates of many groups directly by SQL.
 */
#include "DMRefCSG.h"

#include <functional>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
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
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

// Display texts for the codes of CSGA_AGE_CD. The table rows store the code; the text is used for
// the calculated column C_AGE_TEXT.
const std::vector<std::pair<int, const char*>> cCsgAgeCdTexts = {
    {1, "от 0 дней до 28 дней"}, {2, "от 29 дней до 90 дней"}, {3, "от 91 дней до 1 года"}, {4, "от 0 дней до 2-х лет"},
    {5, "от 0 дней до 18 лет"},  {6, "старше 18 лет"},          {7, "от 0 до 21 года"}};
// The same for CSGA_DURATION_CD and C_DURATION_TEXT.
const std::vector<std::pair<int, const char*>> cCsgDurationCdTexts = {
    {1, "Пребывание до 3-х дней включительно"},
    {2, "Пребывание от 4-х до 10-х дней включительно"},
    {3, "Пребывание от 11-ти до 20-ти дней включительно"},
    {4, "Пребывание от 21-ого до 30-ти дней включительно"},
    {5, "30 дней"}};

namespace {
// The caption of the missing field takes the place of %1.
const QString cCsgNotGiven = QStringLiteral("Не указано значение поля '%1'");

// Stops a post from a BeforePost handler. The message is shown here, and EAbort then leaves the
// handler, so the checks following a call can rely on the tested value being present.
[[noreturn]] void CsgRefusePost(const QString& text) {
  ShowErrorMsg(text);
  throw EAbort();
}

// A null code gives an empty text, and so does an unknown one. A value that is no number becomes
// -1, which neither table contains. Code 2 in the age table gives "от 29 дней до 90 дней".
QString CsgCodeText(const std::vector<std::pair<int, const char*>>& table, const QVariant& code) {
  if (VarIsClear(code)) return QString();
  const int c = VarToIntDef(code, -1);
  for (const auto& [k, t] : table)
    if (k == c) return QString::fromUtf8(t);
  return QString();
}

// Keeps the deletion questions readable when a value is blank.
QString CsgOrEmpty(const QString& text) { return text.isEmpty() ? QStringLiteral("<пусто>") : text; }

// Turns a validator's false into an exception, which rejects the field's new value. The text has
// to be taken by reference: callers pass the validator call and the err it fills in one argument
// list, whose evaluation order is not fixed. A copy could be made before err is filled; the
// reference is read here, after both arguments are done.
void CsgRaise(bool ok, const QString& err) {
  if (!ok) throw Exception(err);
}
}  // namespace

TDtMdRefCSG::TDtMdRefCSG(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefCSG"));
  KeyValue = VarNull();
  // MakeCsg has to come first, because it creates dSrcCSG, to which the other three queries are
  // attached.
  MakeCsg();
  MakeAttr();
  MakeCf();
  IBqryCSGUsl = new TIBQuery(this);
  IBqryCSGUsl->SetName(QStringLiteral("IBqryCSGUsl"));
  IBqryCSGUsl->SetSQL(QStringLiteral("SELECT USL_CD, USL_CD_EXT, USL_CD_JOIN, USL_NAME FROM USL WHERE CSG_ID = :CSG_ID "
                                     "ORDER BY USL_CD_EXT, USL_CDE"));
  IBqryCSGUsl->AddField(QStringLiteral("USL_CD"), ftInteger);
  IBqryCSGUsl->AddField(QStringLiteral("USL_CD_EXT"), ftString, 20);
  IBqryCSGUsl->AddField(QStringLiteral("USL_CD_JOIN"), ftString, 32);
  IBqryCSGUsl->AddField(QStringLiteral("USL_NAME"), ftString, 160);
  // These rows are for display; this module has no statements that write USL.
  IBqryCSGUsl->SetReadOnly(true);
  IBqryCSGUsl->SetDataSource(dSrcCSG);
  FCfModifyNull = new TIBSQL(this);
  FCfModify = new TIBSQL(this);
  FCfDeleteNull = new TIBSQL(this);
  FCfDelete = new TIBSQL(this);
  // The connection and the transactions are handed out after the queries and the four row
  // statements have been created.
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
  // The common part of the two updates. The new values are plain parameters, the stored key has
  // the OLD_ prefix, so a row can be found even when its begin date or USL_ID was edited. The text
  // ends in an open AND, completed below for each variant.
  const QString set = QStringLiteral(
      "UPDATE CLINSTATGRPCOEFF SET CSG_ID = :CSG_ID, CSGCF_DT_BEG = :CSGCF_DT_BEG, CSGCF_DT_END = :CSGCF_DT_END, "
      "CSGCF_VER_KSG = :CSGCF_VER_KSG, USL_ID = :USL_ID, CSGCF_BZTSZ = :CSGCF_BZTSZ, CSGCF_KOEF_Z = :CSGCF_KOEF_Z, "
      "CSGCF_KOEF_UP = :CSGCF_KOEF_UP, CSGCF_KOEF_D = :CSGCF_KOEF_D, CSGCF_KOEF_U = :CSGCF_KOEF_U, CSGCF_KSG_PG = "
      ":CSGCF_KSG_PG, CSGCF_SL_K = :CSGCF_SL_K WHERE (CSG_ID = :OLD_CSG_ID) AND (CSGCF_DT_BEG = :OLD_CSGCF_DT_BEG) AND ");
  // In SQL a comparison with null is not true, so "USL_ID = :OLD_USL_ID" would find no row whose
  // stored USL_ID is null. Such rows need a statement of their own, for updating as well as for
  // deleting.
  FCfModifyNull->SetSQL(set + QStringLiteral("(USL_ID IS NULL)"));
  FCfModify->SetSQL(set + QStringLiteral("(USL_ID = :OLD_USL_ID)"));
  const QString del = QStringLiteral("DELETE FROM CLINSTATGRPCOEFF WHERE (CSG_ID = :OLD_CSG_ID) AND (CSGCF_DT_BEG = "
                                     ":OLD_CSGCF_DT_BEG) AND ");
  FCfDeleteNull->SetSQL(del + QStringLiteral("(USL_ID IS NULL)"));
  FCfDelete->SetSQL(del + QStringLiteral("(USL_ID = :OLD_USL_ID)"));
}

// The detail queries are children of this object and outlive the body of the destructor. They are
// detached from dSrcCSG before it is deleted, or they would keep a pointer to a destroyed source.
TDtMdRefCSG::~TDtMdRefCSG() {
  CloseCsg();
  for (TIBQuery* q : {IBqryCSGAttr, IBqryCSGCf, IBqryCSGUsl}) q->SetDataSource(nullptr);
  delete dSrcCSG;
}

// The generator's name is put into the text because SQL takes no identifiers as parameters; it
// must come from a constant, as both callers do. A generator is not rolled back with a
// transaction, so an abandoned post leaves a gap in the ids.
QVariant TDtMdRefCSG::NewId(const char* generator) {
  return QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(generator)), 0);
}

// Builds the master query without a SELECT: its text depends on the filters and is set by
// RefreshCsg, which must therefore run before the first opening.
void TDtMdRefCSG::MakeCsg() {
  IBqryCSG = new TIBQuery(this);
  IBqryCSG->SetName(QStringLiteral("IBqryCSG"));
  const struct {
    const char* Name;
    TFieldType Type;
    int Size;
  } fields[] = {{"CSG_ID", ftInteger, 0},   {"USLGRP_ID", ftSmallint, 0}, {"CSG_NMB", ftString, 20},
                {"CSG_NAME", ftString, 240}, {"CPG_ID", ftSmallint, 0},    {"CSGTP_ID", ftSmallint, 0},
                {"CSG_DT_BEG", ftDate, 0},   {"CSG_DT_END", ftDate, 0}};
  for (const auto& f : fields) IBqryCSG->AddField(QLatin1String(f.Name), f.Type, f.Size);
  // The masks differ in the year: 0 demands a digit, 9 lets it be left blank. A begin date thus
  // needs its full year, while the end date can be emptied for a group that is still open.
  IBqryCSG->FieldByName(QStringLiteral("CSG_DT_BEG"))->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  IBqryCSG->FieldByName(QStringLiteral("CSG_DT_END"))->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
  IBqryCSG->FieldByName(QStringLiteral("CSG_DT_END"))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  // A calculated field, absent from the statements below, since CLINSTATGRP stores just CSGTP_ID.
  IBqryCSG->AddField(QStringLiteral("C_CSGTP_NAME"), ftString, 24, fkCalculated);
  IBupdCSG = new TIBUpdateSQL(this);
  IBupdCSG->setObjectName(QStringLiteral("IBupdCSG"));
  UpdateSqlSetStatements(IBupdCSG, QStringLiteral("CLINSTATGRP"),
                         {"CSG_ID", "USLGRP_ID", "CSG_NMB", "CSG_NAME", "CPG_ID", "CSGTP_ID", "CSG_DT_BEG", "CSG_DT_END"},
                         {QStringLiteral("CSG_ID")});
  IBqryCSG->SetUpdateObject(IBupdCSG);
  // With cached updates a post stays in memory until AfterPost or AfterDelete applies it.
  IBqryCSG->SetCachedUpdates(true);
  dSrcCSG = new TDataSource(IBqryCSG);
  // Without the lookup module or its table the name stays empty and the row is still shown.
  IBqryCSG->OnCalcFields = [](TDataSet* ds) {
    QVariant name;
    if (gDtMdLookup)
      if (TClientDataSet* t = gDtMdLookup->Table(QStringLiteral("clDSClinStatGrpTp")))
        name = t->Lookup(QStringLiteral("CSGTP_ID"), ds->FieldValue(QStringLiteral("CSGTP_ID")), QStringLiteral("CSGTP_NAME"));
    ds->FieldByName(QStringLiteral("C_CSGTP_NAME"))->SetAsString(VarToStr(name));
  };
  // Checks the value against the lookup data as it is entered. That a kind is given at all is
  // enforced in BeforePost.
  IBqryCSG->FieldByName(QStringLiteral("CSGTP_ID"))->OnValidate = [this](TField* f) {
    QString err;
    CsgRaise(gDtMdLookup->ValidateCsgTpCd(f->Value(), false, ValidRslt, err), err);
  };
  // The details open after the master, as their :CSG_ID is taken from its current row.
  IBqryCSG->AfterOpen = [this](TDataSet*) {
    for (TIBQuery* q : {IBqryCSGAttr, IBqryCSGCf, IBqryCSGUsl}) q->Open();
  };
  // Closing in the reverse order keeps the details from staying open on a master row that is gone.
  // Every reopening of IBqryCSG passes through this pair of handlers.
  IBqryCSG->BeforeClose = [this](TDataSet*) {
    for (TIBQuery* q : {IBqryCSGAttr, IBqryCSGCf, IBqryCSGUsl}) q->Close();
  };
  // The required fields are tested before the id is drawn, so a refused post uses up no generator
  // value. A number or name consisting of spaces counts as missing.
  IBqryCSG->BeforePost = [this](TDataSet* ds) {
    if (ds->FieldByName(QStringLiteral("CSG_NMB"))->AsString().trimmed().isEmpty()) CsgRefusePost(cCsgNotGiven.arg(QStringLiteral("№")));
    if (ds->FieldByName(QStringLiteral("CSG_NAME"))->AsString().trimmed().isEmpty())
      CsgRefusePost(cCsgNotGiven.arg(QStringLiteral("Наименование")));
    if (ds->FieldByName(QStringLiteral("CSGTP_ID"))->IsNull()) CsgRefusePost(cCsgNotGiven.arg(QStringLiteral("Код вида КСГ")));
    // An edited row keeps its CSG_ID, on which the attribute, coefficient and USL rows depend.
    if (ds->State() == dsInsert) ds->FieldByName(QStringLiteral("CSG_ID"))->SetValue(NewId("GEN_CSG_ID"));
  };
  // The change must be applied before the query is reopened, because reopening reads the table
  // again. It puts the row in its sorted place, and CSG_ID finds it there.
  IBqryCSG->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("CSG_ID"));
  };
  // A declined question throws EAbort, which cancels the deletion before anything reaches the
  // cache.
  IBqryCSG->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с №: %1; Усл грп: %2?")
                         .arg(ds->FieldByName(QStringLiteral("CSG_NMB"))->AsString().trimmed(),
                              CsgOrEmpty(ds->FieldByName(QStringLiteral("USLGRP_ID"))->AsString().trimmed()))))
      throw EAbort();
  };
  IBqryCSG->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}

// Builds the attribute rows of the current group. The table stores ids of diagnoses and
// operations, while the user types codes; the handlers below translate each code to its id.
void TDtMdRefCSG::MakeAttr() {
  IBqryCSGAttr = new TIBQuery(this);
  IBqryCSGAttr->SetName(QStringLiteral("IBqryCSGAttr"));
  // DIAGNS is joined four times, once for each end of the two diagnosis ranges. The joins are
  // outer, so a row with no second range or no operation still appears.
  IBqryCSGAttr->SetSQL(QStringLiteral(
      "SELECT A.CSGA_ID, A.CSG_ID, D1.DSUN_CD AS DSUN_CD_BEG, D2.DSUN_CD AS DSUN_CD_END, D3.DSUN_CD AS DSUN_CD_2_BEG, "
      "D4.DSUN_CD AS DSUN_CD_2_END, O.OPER_CD, O.OPER_NAME, A.CSGA_AGE_CD, A.CSGA_SEX_CD, A.CSGA_DURATION_CD, "
      "A.DS_ID_BEG, A.DS_ID_END, A.DS_ID_2_BEG, A.DS_ID_2_END, A.OPER_ID, D1.DS_NAME_JOIN AS DS_NAME_JOIN_BEG, "
      "D2.DS_NAME_JOIN AS DS_NAME_JOIN_END, D3.DS_NAME_JOIN AS DS_NAME_JOIN_2_BEG, D4.DS_NAME_JOIN AS DS_NAME_JOIN_2_END "
      "FROM CLINSTATGRPATTR A LEFT OUTER JOIN DIAGNS D1 ON (D1.DS_ID = A.DS_ID_BEG) LEFT OUTER JOIN DIAGNS D2 ON "
      "(D2.DS_ID = A.DS_ID_END) LEFT OUTER JOIN DIAGNS D3 ON (D3.DS_ID = A.DS_ID_2_BEG) LEFT OUTER JOIN DIAGNS D4 ON "
      "(D4.DS_ID = A.DS_ID_2_END) LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = A.OPER_ID) WHERE A.CSG_ID = :CSG_ID "
      "ORDER BY D1.DSUN_CD, D3.DSUN_CD, O.OPER_CD"));
  const struct {
    const char* Name;
    TFieldType Type;
    int Size;
  } fields[] = {{"CSGA_ID", ftInteger, 0},       {"CSG_ID", ftSmallint, 0},        {"DSUN_CD_BEG", ftString, 7},
                {"DSUN_CD_END", ftString, 7},    {"DSUN_CD_2_BEG", ftString, 7},   {"DSUN_CD_2_END", ftString, 7},
                {"OPER_CD", ftString, 19},       {"OPER_NAME", ftString, 240},     {"CSGA_AGE_CD", ftSmallint, 0},
                {"CSGA_SEX_CD", ftSmallint, 0},  {"CSGA_DURATION_CD", ftSmallint, 0}, {"DS_ID_BEG", ftInteger, 0},
                {"DS_ID_END", ftInteger, 0},     {"DS_ID_2_BEG", ftInteger, 0},    {"DS_ID_2_END", ftInteger, 0},
                {"OPER_ID", ftInteger, 0},       {"DS_NAME_JOIN_BEG", ftString, 400}, {"DS_NAME_JOIN_END", ftString, 400},
                {"DS_NAME_JOIN_2_BEG", ftString, 400}, {"DS_NAME_JOIN_2_END", ftString, 400}};
  for (const auto& f : fields) IBqryCSGAttr->AddField(QLatin1String(f.Name), f.Type, f.Size);
  for (const char* f : {"C_AGE_TEXT", "C_SEX_TEXT", "C_DURATION_TEXT"}) IBqryCSGAttr->AddField(QLatin1String(f), ftString, 80, fkCalculated);
  IBqryCSGAttr->FieldByName(QStringLiteral("OPER_CD"))->SetEditMask(QStringLiteral("a99.999.999.999.999;1;_"));
  IBupdCSGAttr = new TIBUpdateSQL(this);
  IBupdCSGAttr->setObjectName(QStringLiteral("IBupdCSGAttr"));
  // Just the table's own columns are written. The codes and names from DIAGNS and OPERATION are
  // there for entry and display and must stay out of this list.
  UpdateSqlSetStatements(IBupdCSGAttr, QStringLiteral("CLINSTATGRPATTR"),
                         {"CSGA_ID", "CSG_ID", "DS_ID_BEG", "DS_ID_END", "DS_ID_2_BEG", "DS_ID_2_END", "OPER_ID",
                          "CSGA_AGE_CD", "CSGA_SEX_CD", "CSGA_DURATION_CD"},
                         {QStringLiteral("CSGA_ID")});
  IBqryCSGAttr->SetUpdateObject(IBupdCSGAttr);
  IBqryCSGAttr->SetCachedUpdates(true);
  IBqryCSGAttr->SetDataSource(dSrcCSG);
  IBqryCSGAttr->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_AGE_TEXT"))->SetAsString(CsgCodeText(cCsgAgeCdTexts, ds->FieldValue(QStringLiteral("CSGA_AGE_CD"))));
    // A null or unknown value ends as an empty text; 1 and 2 are the codes with a letter.
    const int sex = VarToIntDef(ds->FieldValue(QStringLiteral("CSGA_SEX_CD")), 0);
    ds->FieldByName(QStringLiteral("C_SEX_TEXT"))->SetAsString(sex == 1 ? QStringLiteral("М") : sex == 2 ? QStringLiteral("Ж") : QString());
    ds->FieldByName(QStringLiteral("C_DURATION_TEXT"))
        ->SetAsString(CsgCodeText(cCsgDurationCdTexts, ds->FieldValue(QStringLiteral("CSGA_DURATION_CD"))));
  };
  // A new row belongs to the group the master stands on.
  IBqryCSGAttr->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("CSG_ID"))->SetValue(IBqryCSG->FieldValue(QStringLiteral("CSG_ID")));
  };
  // Each diagnosis code is a required, checked code bringing its id and name.
  for (const auto& [code, id, name] : {std::tuple{"DSUN_CD_BEG", "DS_ID_BEG", "DS_NAME_JOIN_BEG"},
                                       std::tuple{"DSUN_CD_END", "DS_ID_END", "DS_NAME_JOIN_END"},
                                       std::tuple{"DSUN_CD_2_BEG", "DS_ID_2_BEG", "DS_NAME_JOIN_2_BEG"},
                                       std::tuple{"DSUN_CD_2_END", "DS_ID_2_END", "DS_NAME_JOIN_2_END"}}) {
    TField* f = IBqryCSGAttr->FieldByName(QLatin1String(code));
    f->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, DtMdObj);
    // The validator stores its findings in ValidRslt, and OnChange reads them right after. The
    // object is shared by all validated fields of the module, so no other validation may run
    // between the two steps.
    f->OnValidate = [this](TField* fld) {
      QString err;
      CsgRaise(gDtMdValidate->ValidateDgnsCd(fld->Value(), true, ValidRslt, err), err);
    };
    // The names are copied into strings that the handler captures by value, since it runs long
    // after the loop has ended.
    const QString idField = QLatin1String(id), nameField = QLatin1String(name);
    // The id and the name are taken over without a null test because an empty code has already
    // been refused by the validation above.
    f->OnChange = [this, idField, nameField](TField* fld) {
      fld->DataSet()->FieldByName(idField)->SetValue(ValidRslt.DsId);
      fld->DataSet()->FieldByName(nameField)->SetValue(ValidRslt.DsNameJoin);
    };
  }
  TField* oper = IBqryCSGAttr->FieldByName(QStringLiteral("OPER_CD"));
  oper->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextOperCd, DtMdObj);
  // Unlike the diagnoses, an operation is optional. Its code is checked for the working date
  // gPrivVar->DtWork.
  oper->OnValidate = [this](TField* f) {
    QString err;
    CsgRaise(gDtMdValidate->ValidateOperCd(f->Value(), false, gPrivVar->DtWork, ValidRslt, err), err);
  };
  // Clearing the code must clear the id and the name too; ValidRslt could otherwise bring back the
  // operation of an earlier validation.
  oper->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName(QStringLiteral("OPER_ID"))->SetValue(f->IsNull() ? VarNull() : ValidRslt.OperId);
    f->DataSet()->FieldByName(QStringLiteral("OPER_NAME"))->SetValue(f->IsNull() ? VarNull() : ValidRslt.OperName);
  };
  // The id is drawn at the post and not when the row is begun, so a cancelled entry uses none.
  IBqryCSGAttr->BeforePost = [this](TDataSet* ds) {
    if (ds->State() == dsInsert) ds->FieldByName(QStringLiteral("CSGA_ID"))->SetValue(NewId("GEN_CSGA_ID"));
  };
  IBqryCSGAttr->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("CSGA_ID"));
  };
  IBqryCSGAttr->BeforeDelete = [](TDataSet* ds) {
    // Trims the code, has it formatted with its dot, and puts the placeholder in for a blank one.
    const auto dotted = [ds](const char* f) { return CsgOrEmpty(DgnsCdDotted(ds->FieldByName(QLatin1String(f))->AsString().trimmed())); };
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код DS (осн) нач: %1; Код DS (соп) нач: %2; Код опер: %3? ")
                         .arg(dotted("DSUN_CD_BEG"), dotted("DSUN_CD_2_BEG"),
                              CsgOrEmpty(ds->FieldByName(QStringLiteral("OPER_CD"))->AsString().trimmed()))))
      throw EAbort();
  };
  IBqryCSGAttr->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}

// Builds the coefficient rows of the current group. They have no id of their own: the group, the
// begin date and USL_ID, which may be null, form the key, and this is why updates and deletes take
// their own path in OnUpdateRecord.
void TDtMdRefCSG::MakeCf() {
  IBqryCSGCf = new TIBQuery(this);
  IBqryCSGCf->SetName(QStringLiteral("IBqryCSGCf"));
  // USL_ID holds the value of USL.USL_CD despite its name, as the join shows. The change handler
  // of USL_CD_JOIN fills it accordingly.
  IBqryCSGCf->SetSQL(QStringLiteral(
      "SELECT Cf.CSGCF_DT_BEG, Cf.CSGCF_DT_END, Cf.CSGCF_VER_KSG, U.USL_CD_JOIN, U.USL_CD_EXT, Cf.CSGCF_BZTSZ, "
      "Cf.CSGCF_KOEF_Z, Cf.CSGCF_KOEF_UP, Cf.CSGCF_KOEF_D, Cf.CSGCF_KOEF_U, Cf.CSGCF_KSG_PG, Cf.CSGCF_SL_K, Cf.CSG_ID, "
      "Cf.USL_ID FROM CLINSTATGRPCOEFF Cf LEFT OUTER JOIN USL U ON (U.USL_CD = Cf.USL_ID) WHERE Cf.CSG_ID = :CSG_ID "
      "ORDER BY Cf.CSGCF_DT_BEG, U.USL_CD_EXT"));
  const struct {
    const char* Name;
    TFieldType Type;
    int Size;
  } fields[] = {{"CSGCF_DT_BEG", ftDate, 0},    {"CSGCF_DT_END", ftDate, 0},   {"CSGCF_VER_KSG", ftSmallint, 0},
                {"USL_CD_JOIN", ftString, 32},  {"USL_CD_EXT", ftString, 20},  {"CSGCF_BZTSZ", ftBCD, 0},
                {"CSGCF_KOEF_Z", ftBCD, 0},     {"CSGCF_KOEF_UP", ftBCD, 0},   {"CSGCF_KOEF_D", ftBCD, 0},
                {"CSGCF_KOEF_U", ftBCD, 0},     {"CSGCF_KSG_PG", ftSmallint, 0}, {"CSGCF_SL_K", ftSmallint, 0},
                {"CSG_ID", ftInteger, 0},       {"USL_ID", ftInteger, 0}};
  for (const auto& f : fields) IBqryCSGCf->AddField(QLatin1String(f.Name), f.Type, f.Size);
  // The formats affect the display: a base value of 1.5 appears as 1.50, a coefficient of 1.5 as
  // 1.50000.
  IBqryCSGCf->FieldByName(QStringLiteral("CSGCF_BZTSZ"))->SetDisplayFormat(QStringLiteral("0.00"));
  for (const char* f : {"CSGCF_KOEF_Z", "CSGCF_KOEF_UP", "CSGCF_KOEF_D", "CSGCF_KOEF_U"})
    IBqryCSGCf->FieldByName(QLatin1String(f))->SetDisplayFormat(QStringLiteral("0.00000"));
  IBqryCSGCf->FieldByName(QStringLiteral("CSGCF_DT_BEG"))->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  IBqryCSGCf->FieldByName(QStringLiteral("CSGCF_DT_END"))->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
  IBqryCSGCf->FieldByName(QStringLiteral("CSGCF_DT_END"))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  IBupdCSGCf = new TIBUpdateSQL(this);
  IBupdCSGCf->setObjectName(QStringLiteral("IBupdCSGCf"));
  // Of these statements the insert is the one in use; OnUpdateRecord sends the other kinds to the
  // statements from the constructor.
  UpdateSqlSetStatements(IBupdCSGCf, QStringLiteral("CLINSTATGRPCOEFF"),
                         {"CSG_ID", "CSGCF_DT_BEG", "CSGCF_DT_END", "CSGCF_VER_KSG", "USL_ID", "CSGCF_BZTSZ",
                          "CSGCF_KOEF_Z", "CSGCF_KOEF_UP", "CSGCF_KOEF_D", "CSGCF_KOEF_U", "CSGCF_KSG_PG", "CSGCF_SL_K"},
                         {QStringLiteral("CSG_ID"), QStringLiteral("CSGCF_DT_BEG"), QStringLiteral("USL_ID")});
  IBqryCSGCf->SetUpdateObject(IBupdCSGCf);
  IBqryCSGCf->SetCachedUpdates(true);
  IBqryCSGCf->SetDataSource(dSrcCSG);
  // Fills in what BeforePost demands, with today as the begin date and its year as the version.
  // The numbers start at 0 instead of null; the end date and the service stay empty.
  IBqryCSGCf->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("CSG_ID"))->SetValue(IBqryCSG->FieldValue(QStringLiteral("CSG_ID")));
    ds->FieldByName(QStringLiteral("CSGCF_DT_BEG"))->SetValue(QDate::currentDate());
    ds->FieldByName(QStringLiteral("CSGCF_VER_KSG"))->SetValue(QDate::currentDate().year());
    for (const char* f : {"CSGCF_KSG_PG", "CSGCF_BZTSZ", "CSGCF_KOEF_Z", "CSGCF_KOEF_UP", "CSGCF_KOEF_D", "CSGCF_KOEF_U",
                          "CSGCF_SL_K"})
      ds->FieldByName(QLatin1String(f))->SetValue(0);
  };
  TField* usl = IBqryCSGCf->FieldByName(QStringLiteral("USL_CD_JOIN"));
  usl->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  // A service is optional. The check uses today's date, whatever begin date the row has, and is
  // limited to the service types in gPrivVar->UslTpIdLst, passed as one comma-separated text.
  usl->OnValidate = [this](TField* f) {
    QString err;
    CsgRaise(gDtMdValidate->ValidateUslCd(f->Value(), false, QDate::currentDate(), -1, VarNull(), VarNull(), VarNull(),
                                          QString(), gPrivVar->UslTpIdLst.join(QStringLiteral(", ")), VarNull(), QString(),
                                          ValidRslt, err),
             err);
  };
  // As with the operation, an emptied code empties the id and the external code, so the row
  // becomes one with a null USL_ID.
  usl->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName(QStringLiteral("USL_ID"))->SetValue(f->IsNull() ? VarNull() : ValidRslt.UslCd);
    f->DataSet()->FieldByName(QStringLiteral("USL_CD_EXT"))->SetValue(f->IsNull() ? VarNull() : ValidRslt.UslCdExt);
  };
  IBqryCSGCf->BeforePost = [this](TDataSet* ds) {
    if (ds->FieldByName(QStringLiteral("CSGCF_DT_BEG"))->IsNull()) CsgRefusePost(cCsgNotGiven.arg(QStringLiteral("Дата нач")));
    if (ds->FieldByName(QStringLiteral("CSGCF_VER_KSG"))->IsNull()) CsgRefusePost(cCsgNotGiven.arg(QStringLiteral("Год")));
    if (ds->FieldByName(QStringLiteral("CSGCF_KSG_PG"))->IsNull())
      CsgRefusePost(cCsgNotGiven.arg(QStringLiteral("Признак использования подгруппы КСГ")));
    // The same read query also serves NewId, so it is closed before its text is replaced and again
    // once the answer is known.
    TIBQuery* r = Qry->IBqryRead1();
    r->Close();
    // Looks for another period of the same group that contains the new begin date. With a stored
    // period from the 1st to the 20th, a row beginning on the 10th is refused. Rows with an equal
    // begin date are left out of the search: the row being edited must not collide with itself,
    // and several services may share a period.
    r->SetSQL(QStringLiteral("SELECT CSG_ID FROM CLINSTATGRPCOEFF WHERE (CSG_ID = :CSG) AND (CSGCF_DT_BEG <> :DT) AND "
                             "(:DT BETWEEN CSGCF_DT_BEG AND CSGCF_DT_END)"));
    r->ParamByName(QStringLiteral("CSG")).SetAsVariant(ds->FieldValue(QStringLiteral("CSG_ID")));
    r->ParamByName(QStringLiteral("DT")).SetAsDate(ds->FieldByName(QStringLiteral("CSGCF_DT_BEG"))->AsDate());
    r->Open();
    // The answer is saved in a variable because the query is closed before the refusal throws.
    const bool overlap = !r->IsEmpty();
    r->Close();
    if (overlap) CsgRefusePost(QStringLiteral("Обнаружено пересечение дат!"));
  };
  // The key's USL_ID may be null: the statement is chosen per row.
  IBqryCSGCf->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    auto* q = static_cast<TIBQuery*>(ds);
    if (kind == ukInsert) {
      IBupdCSGCf->Apply(kind);
    } else {
      // The stored value decides, not the edited one. If a row without a service gets USL_ID 15,
      // OldValue is still null: FCfModifyNull finds the row by IS NULL and sets 15. Choosing by
      // the new value would look for a row with 15, which does not exist yet.
      const bool oldNull = VarIsClear(ds->FieldByName(QStringLiteral("USL_ID"))->OldValue());
      if (kind == ukModify) q->ExecRowModify(oldNull ? FCfModifyNull : FCfModify);
      else q->ExecRowStatement(oldNull ? FCfDeleteNull : FCfDelete);
    }
    // Tells the dataset that the row has been written here, so it does not write it by itself.
    action = uaApplied;
  };
  IBqryCSGCf->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    // The row is found again by the group and the begin date.
    DataSetReopenLocate(ds, QStringList{QStringLiteral("CSG_ID"), QStringLiteral("CSGCF_DT_BEG")});
  };
  IBqryCSGCf->BeforeDelete = [](TDataSet* ds) {
    const TField* beg = ds->FieldByName(QStringLiteral("CSGCF_DT_BEG"));
    if (!AskOkCancel(QStringLiteral("Удалить запись с Дата нач: %1, Код услуги внутренний: %2? ")
                         .arg(beg->IsNull() ? QString() : beg->AsDate().toString(QStringLiteral("dd.MM.yyyy")),
                              ds->FieldByName(QStringLiteral("USL_CD_JOIN"))->AsString().trimmed())))
      throw EAbort();
  };
  IBqryCSGCf->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}

// Rebuilds and reopens the master query. onDate matters just with actualOnly. A key that is no
// longer in the result is not an error: the outcome of Locate is not examined and true is
// returned.
bool TDtMdRefCSG::RefreshCsg(const QVariant& keyValue, bool uslLinkOnly, const QDate& onDate, bool actualOnly) {
  try {
    KeyValue = keyValue;
    // The current key has to be saved before Close, after which there is no current row. Without a
    // given key and without rows it stays null, and no positioning takes place.
    if (VarIsClear(KeyValue) && IBqryCSG->Active() && !IBqryCSG->IsEmpty()) KeyValue = IBqryCSG->FieldValue(QStringLiteral("CSG_ID"));
    IBqryCSG->Close();
    // DISTINCT is needed for the join with USL, which yields a group once per linked service.
    // Padding the number with zeros makes text sort like numbers: "2" comes before "10", whereas
    // plain text would put "10" first. For actualOnly a group counts when the date lies within its
    // period, or when it has begun and has no end.
    IBqryCSG->SetSQL(
        QStringLiteral("SELECT DISTINCT C.CSG_ID, C.USLGRP_ID, C.CSG_NMB, C.CSG_NAME, C.CPG_ID, C.CSGTP_ID, C.CSG_DT_BEG, "
                       "C.CSG_DT_END FROM CLINSTATGRP C %1%2\nORDER BY LPAD(C.CSG_NMB, 20, '0'), C.USLGRP_ID, C.CSG_DT_BEG")
            .arg(uslLinkOnly ? QStringLiteral("INNER JOIN USL U ON (U.CSG_ID = C.CSG_ID) ") : QString(),
                 actualOnly ? QStringLiteral("WHERE (:DT BETWEEN C.CSG_DT_BEG AND C.CSG_DT_END) OR ((C.CSG_DT_BEG <= :DT) "
                                             "AND (C.CSG_DT_END IS NULL)) ")
                            : QString()));
    // The parameter exists in the text just when the condition was added.
    if (actualOnly) IBqryCSG->ParamByName(QStringLiteral("DT")).SetAsDate(onDate);
    IBqryCSG->Open();
    if (!VarIsClear(KeyValue)) IBqryCSG->Locate(QStringLiteral("CSG_ID"), KeyValue);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRefCSG::CloseCsg() { IBqryCSG->Close(); }

// Closes older open groups that share a number with a newer one. Groups are matched by CSG_NMB
// alone. The newest keeps its open end, and each older one ends the day before the next newer one
// begins. All numbers are handled in one transaction, so an error leaves none of them changed.
bool TDtMdRefCSG::CloseOpenDuplicates() {
  try {
    TIBTransaction* tr = DtMdObj->IBTrWrite();
    TWriteScope scope(tr);
    TIBSQL nmb, rows, upd;
    for (TIBSQL* s : {&nmb, &rows, &upd}) s->SetTransaction(tr);
    nmb.SetSQL(QStringLiteral("SELECT DISTINCT CSG_NMB FROM CLINSTATGRP WHERE CSG_DT_END IS NULL GROUP BY CSG_NMB HAVING "
                              "COUNT(*) > 1"));
    // The numbers are collected before the first update, because the updates change the very rows
    // this query counts.
    QStringList numbers;
    for (nmb.ExecQuery(); !nmb.Eof(); nmb.Next()) numbers << nmb.Fields(0).AsString();
    nmb.Close();
    rows.SetSQL(QStringLiteral("SELECT DISTINCT CSG_ID, CSG_DT_BEG FROM CLINSTATGRP WHERE (CSG_DT_END IS NULL) AND "
                               "(CSG_NMB = :NMB) ORDER BY CSG_DT_BEG DESC"));
    upd.SetSQL(QStringLiteral("UPDATE CLINSTATGRP SET CSG_DT_END = :DT WHERE CSG_ID = :ID"));
    for (const QString& n : numbers) {
      rows.ParamByName(QStringLiteral("NMB")).SetAsString(n);
      std::vector<std::pair<int, QDate>> open;
      for (rows.ExecQuery(); !rows.Eof(); rows.Next()) open.emplace_back(rows.Fields(0).AsInteger(), rows.Fields(1).AsDate());
      rows.Close();
      // The rows run from the newest to the oldest, and index 0 is skipped to stay open. With
      // begins on the 21st, 11th and 1st, the second row ends on the 20th and the third on the
      // 10th.
      for (size_t i = 1; i < open.size(); ++i) {
        upd.ParamByName(QStringLiteral("DT")).SetAsDate(open[i - 1].second.addDays(-1));
        upd.ParamByName(QStringLiteral("ID")).SetAsInteger(open[i].first);
        upd.ExecQuery();
        upd.Close();
      }
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Moves a changeover day for the whole table: open groups beginning on oldDate begin on newDate,
// and their predecessors' ends move along. Both updates share one scope, since either alone would
// leave a gap or an overlap. Finding no rows still gives true.
bool TDtMdRefCSG::ReplaceBeginDate(const QDate& newDate, const QDate& oldDate) {
  try {
    TIBTransaction* tr = DtMdObj->IBTrWrite();
    TWriteScope scope(tr);
    TIBSQL s;
    s.SetTransaction(tr);
    s.SetSQL(QStringLiteral("UPDATE CLINSTATGRP SET CSG_DT_BEG = :NEW_DT WHERE (CSG_DT_BEG = :OLD_DT) AND (CSG_DT_END IS NULL)"));
    s.ParamByName(QStringLiteral("NEW_DT")).SetAsDate(newDate);
    s.ParamByName(QStringLiteral("OLD_DT")).SetAsDate(oldDate);
    s.ExecQuery();
    s.Close();
    s.SetSQL(QStringLiteral("UPDATE CLINSTATGRP SET CSG_DT_END = :NEW_DT WHERE (CSG_DT_END = :OLD_DT)"));
    // The parameter names are the same as above, but both values are one day earlier. Moving the
    // changeover from the 11th to the 15th turns an end on the 10th into the 14th, so the old
    // period still runs up to the new one.
    s.ParamByName(QStringLiteral("NEW_DT")).SetAsDate(newDate.addDays(-1));
    s.ParamByName(QStringLiteral("OLD_DT")).SetAsDate(oldDate.addDays(-1));
    s.ExecQuery();
    s.Close();
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
