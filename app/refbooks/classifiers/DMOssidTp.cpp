/*
 * Edits a list of types and, linked to it, the parameter rows of the current type, and can copy a
 * type with its rows. The type's criterion number selects, through a fixed table, which parameter
 * columns matter; the delete question uses this, and criterion 9 also has its own checks before a
 * post. Both queries cache a change and write it after the post or delete in the module's own
 * write transaction. A code typed into a parameter row is validated first, and the result left in
 * ValidRslt then fills the key and name fields beside it.
 */
#include "DMOssidTp.h"

#include <functional>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
using C = TOssidTpPrmCol;

// A closed or empty dataset gives Null instead of an error, so callers can ask for the current
// value at any time.
QVariant OssidTpValue(const TDataSet* ds, const char* field) {
  return ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QLatin1String(field))->Value() : VarNull();
}

// The error box of a refused post, then the silent abort.
[[noreturn]] void OssidTpRefusePost(const QString& text) {
  ShowErrorMsg(text);
  throw EAbort();
}
}  // namespace

// The columns a criterion can use, with their fields and captions. A definition may cover more
// than one field: Ages has a beginning and an end.
const std::vector<TOssidTpPrmColDef>& OssidTpPrmColDefs() {
  static const std::vector<TOssidTpPrmColDef> defs = {
      {C::Dgns, {"DSUN_CD"}, "Диагноз", "DS_NAME_JOIN", "DS"},
      {C::Usl, {"USL_CD_JOIN"}, "Услуга", "USL_NAME_JOIN", "Услуга"},
      {C::ScSt, {"SCST_CD"}, "СоцСтат", "SCST_NAME", "Соц статус"},
      {C::Prvlg, {"PRVLG_CD"}, "Льгота", "PRVLG_NAME", "Льгота"},
      {C::UslGrp, {"USLGRP_CD"}, "УслГрп", "USLGRP_NAME", "Группа услуг"},
      {C::Ages, {"VIS_AGE_EXT_BEG", "VIS_AGE_EXT_END"}, "", "", "Возраст"},
      {C::Sex, {"PRS_SEX"}, "", "", "Пол"},
      {C::VisGl, {"VISGL_CD"}, "ЦельПосещ", "VISGL_NAME", "Цель посещения"},
  };
  return defs;
}

// The enumeration value is the index into the table, unchecked. The rows must therefore stand in
// the order of TOssidTpPrmCol, one for each value; a new value needs its row at the same place.
const TOssidTpPrmColDef& OssidTpPrmColDef(TOssidTpPrmCol col) { return OssidTpPrmColDefs()[size_t(col)]; }

// Rows are found by their number, so their order does not affect the lookup as long as no number
// repeats. The order of columns inside a row does matter: PrmDeleteQuestion names a record by the
// first column that has a value.
const std::vector<TOssidTpCritCols> cOssidTpCritCols = {
    {18, {C::Usl, C::Ages}, false},
    {17, {C::Ages}, false},
    {13, {C::Dgns}, false},
    {6, {}, true},
    {11, {C::ScSt, C::UslGrp}, false},
    {2, {C::ScSt}, false},
    {12, {C::Prvlg, C::UslGrp}, false},
    {3, {C::Prvlg}, false},
    {14, {C::Dgns, C::Ages}, false},
    {1, {C::Dgns, C::Usl}, false},
    {4, {C::Dgns}, false},
    {9, {C::Usl, C::Ages, C::Sex, C::VisGl}, false},
    {8, {C::UslGrp}, false},
    {16, {C::Usl, C::Ages}, false},
    {5, {C::Usl}, false},
    {10, {C::UslGrp, C::Ages}, false},
    {7, {C::Ages}, true},
    // Numbers without a default row that the window still opens.
    {15, {C::Usl}, false},
    {19, {C::ScSt}, false},
};

// Gives nullptr for a Null criterion and for a number not in the table; a value that is no number
// becomes -1, which has no row. The pointer leads into the constant table and is not to be
// deleted.
const TOssidTpCritCols* FindOssidTpCritCols(const QVariant& critId) {
  if (VarIsClear(critId)) return nullptr;
  const int id = VarToIntDef(critId, -1);
  for (const TOssidTpCritCols& c : cOssidTpCritCols)
    if (c.CritId == id) return &c;
  return nullptr;
}

// The columns of OSSIDTYPE that the update object writes. The criterion's joined columns must stay
// out, as they belong to another table.
const QStringList& TDtMdOssidTp::OssidTpColumns() {
  static const QStringList cols{"OSSIDTP_CD", "OSSIDTP_NAME", "OSSIDTPCRT_ID", "USLTP_ID", "OSSIDTP_ENABLED",
                                "OSSIDTP_SNILS_REQ"};
  return cols;
}

// The written columns of OSSIDTPPRM. Service, social status and privilege are stored by key
// (USL_ID, SCST_ID, PRVLG_ID), while the user types their codes, which are not in this list.
const QStringList& TDtMdOssidTp::OssidTpPrmColumns() {
  static const QStringList cols{"OSSIDTPPRM_ID", "OSSIDTP_CD", "DSUN_CD", "USL_ID", "SCST_ID", "PRVLG_ID",
                                "USLGRP_CD", "VIS_AGE_EXT_BEG", "VIS_AGE_EXT_END", "PRS_SEX", "VISGL_CD"};
  return cols;
}

TDtMdOssidTp::TDtMdOssidTp(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdOssidTp"));
  KeyValue = VarNull();
  IBTransW = new TIBTransaction(this);
  // With nowait a lock conflict raises an error at once instead of holding up the window. With
  // rec_version a read gets the last committed version even while another transaction is changing
  // the row.
  IBTransW->Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  // The transaction has to be started explicitly, so work in it needs an open TWriteScope or a
  // helper that starts it.
  IBTransW->SetAllowAutoStart(false);
  // The types come first, because MakeOssidTpPrm links its query to dSrcOssidTp.
  MakeOssidTp();
  MakeOssidTpPrm();
  IBqryOssidTpPrmId = new TIBQuery(this);
  IBqryOssidTpPrmId->SetName(QStringLiteral("IBqryOssidTpPrmId"));
  // A generator works outside transaction control: a number once taken is not given back by a
  // rollback, so gaps in the ids are normal.
  IBqryOssidTpPrmId->SetSQL(QStringLiteral("SELECT GEN_ID(GEN_OSSIDTPPRM_ID, 1) FROM RDB$DATABASE"));
  IBqryOssidTpPrmId->Unidirectional = true;
  IBqryTmp = new TIBQuery(this);
  IBqryTmp->SetName(QStringLiteral("IBqryTmp"));
  IBSQLTmp = new TIBSQL(this);
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, IBTransW);
  // Set after the module-wide call above, so that the id query runs in the write transaction and
  // not in the read one.
  IBqryOssidTpPrmId->SetTransaction(IBTransW);
  // Comes last because it attaches handlers to fields that MakeOssidTpPrm has created.
  MakeFieldRules();
}

TDtMdOssidTp::~TDtMdOssidTp() {
  // Closing the types closes the parameters too, through BeforeClose. The parameter query is then
  // unlinked before its data source is deleted.
  CloseOssidTp();
  IBqryOssidTpPrm->SetDataSource(nullptr);
  delete dSrcOssidTp;
  // Work still open at this point is discarded, not committed.
  if (IBTransW->InTransaction()) IBTransW->Rollback();
}

void TDtMdOssidTp::MakeOssidTp() {
  IBqryOssidTp = new TIBQuery(this);
  IBqryOssidTp->SetName(QStringLiteral("IBqryOssidTp"));
  // The outer join keeps a type that has no criterion; its criterion columns are then Null.
  IBqryOssidTp->SetSQL(QStringLiteral(
      "SELECT T.OSSIDTP_CD, T.OSSIDTP_NAME, T.OSSIDTPCRT_ID, C.OSSIDTPCRT_PRTY, T.USLTP_ID, T.OSSIDTP_ENABLED, "
      "T.OSSIDTP_SNILS_REQ, C.OSSIDTPCRT_NAME, C.OSSIDTPCRT_CHECKED FROM OSSIDTYPE T LEFT OUTER JOIN OSSIDTPCRIT C ON "
      "(C.OSSIDTPCRT_ID = T.OSSIDTPCRT_ID) ORDER BY T.OSSIDTP_CD"));
  IBqryOssidTp->AddField(QStringLiteral("OSSIDTP_CD"), ftSmallint);
  IBqryOssidTp->AddField(QStringLiteral("OSSIDTP_NAME"), ftString, 48);
  IBqryOssidTp->AddField(QStringLiteral("OSSIDTPCRT_ID"), ftSmallint);
  IBqryOssidTp->AddField(QStringLiteral("USLTP_ID"), ftInteger);
  IBqryOssidTp->AddField(QStringLiteral("OSSIDTP_ENABLED"), ftSmallint);
  IBqryOssidTp->AddField(QStringLiteral("OSSIDTP_SNILS_REQ"), ftSmallint);
  // This and the next two fields come from OSSIDTPCRIT and are only shown, so they are read-only.
  IBqryOssidTp->AddField(QStringLiteral("OSSIDTPCRT_PRTY"), ftSmallint)->SetReadOnly(true);
  IBqryOssidTp->AddField(QStringLiteral("OSSIDTPCRT_NAME"), ftString, 64)->SetReadOnly(true);
  IBqryOssidTp->AddField(QStringLiteral("OSSIDTPCRT_CHECKED"), ftSmallint)->SetReadOnly(true);
  IBupdOssidTp = new TIBUpdateSQL(this);
  IBupdOssidTp->setObjectName(QStringLiteral("IBupdOssidTp"));
  UpdateSqlSetStatements(IBupdOssidTp, QStringLiteral("OSSIDTYPE"), OssidTpColumns(), {QStringLiteral("OSSIDTP_CD")});
  IBqryOssidTp->SetUpdateObject(IBupdOssidTp);
  // A post stays in the cache until AfterPost applies it through the update object; the SELECT
  // with its join could not be written back by itself.
  IBqryOssidTp->SetCachedUpdates(true);
  dSrcOssidTp = new TDataSource(IBqryOssidTp);

  // The parameter list follows the types: opened after them, closed before them, and in between
  // refilled through the data source as the current type changes.
  IBqryOssidTp->AfterOpen = [this](TDataSet*) { IBqryOssidTpPrm->Open(); };
  IBqryOssidTp->BeforeClose = [this](TDataSet*) { IBqryOssidTpPrm->Close(); };
  IBqryOssidTp->OnNewRecord = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("OSSIDTP_SNILS_REQ"))->SetValue(0);
    ds->FieldByName(QStringLiteral("OSSIDTP_ENABLED"))->SetValue(1);
  };
  IBqryOssidTp->BeforePost = [](TDataSet* ds) {
    // The code is the key and is typed by the user, not generated, so an empty one is refused
    // here.
    if (ds->FieldByName(QStringLiteral("OSSIDTP_CD"))->IsNull())
      throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Код")));
  };
  IBqryOssidTp->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, IBTransW);
    // Reopening also brings the name and priority of a newly chosen criterion, which come from the
    // join, and puts the row in its sorted place.
    DataSetReopenLocate(ds, QStringLiteral("OSSIDTP_CD"));
  };
  IBqryOssidTp->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1 ?").arg(ds->FieldByName(QStringLiteral("OSSIDTP_CD"))->AsInteger())))
      throw EAbort();
  };
  IBqryOssidTp->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, IBTransW); };
}

void TDtMdOssidTp::MakeOssidTpPrm() {
  IBqryOssidTpPrm = new TIBQuery(this);
  IBqryOssidTpPrm->SetName(QStringLiteral("IBqryOssidTpPrm"));
  // OSSIDTP_CD is filled from the field of the same name in the linked type list. The joins add
  // the codes and names shown for the stored keys.
  IBqryOssidTpPrm->SetSQL(QStringLiteral(
      "SELECT P.OSSIDTPPRM_ID, P.OSSIDTP_CD, P.DSUN_CD, U.USL_CD_JOIN, S.SCST_CD, Pr.PRVLG_CD, P.USLGRP_CD, "
      "P.VIS_AGE_EXT_BEG, P.VIS_AGE_EXT_END, P.PRS_SEX, P.VISGL_CD, P.USL_ID, P.SCST_ID, P.PRVLG_ID, D.DS_NAME_JOIN, "
      "U.USL_NAME_JOIN, U.USL_IN_OSSID, S.SCST_NAME, Pr.PRVLG_NAME, G.USLGRP_NAME, V.VISGL_NAME "
      "FROM OSSIDTPPRM P "
      "LEFT OUTER JOIN DIAGNS D ON (D.DSUN_CD = P.DSUN_CD) "
      "LEFT OUTER JOIN USL U ON (U.USL_CD = P.USL_ID) "
      "LEFT OUTER JOIN SOCST S ON (S.SCST_ID = P.SCST_ID) "
      "LEFT OUTER JOIN PRVLG Pr ON (Pr.PRVLG_ID = P.PRVLG_ID) "
      "LEFT OUTER JOIN USLGRP G ON (G.USLGRP_CD = P.USLGRP_CD) "
      "LEFT OUTER JOIN VISGOAL V ON (V.VISGL_CD = P.VISGL_CD) "
      "WHERE P.OSSIDTP_CD = :OSSIDTP_CD "
      "ORDER BY P.DSUN_CD, U.USL_CD_JOIN, S.SCST_CD, Pr.PRVLG_CD, P.VIS_AGE_EXT_BEG, P.VIS_AGE_EXT_END, P.USLGRP_CD, "
      "P.PRS_SEX, P.VISGL_CD"));
  const struct {
    const char* Name;
    TFieldType Type;
    int Size;
  } fields[] = {{"OSSIDTPPRM_ID", ftInteger, 0}, {"OSSIDTP_CD", ftSmallint, 0}, {"DSUN_CD", ftString, 7},
                {"USL_ID", ftInteger, 0},        {"SCST_ID", ftInteger, 0},     {"PRVLG_ID", ftInteger, 0},
                {"USLGRP_CD", ftSmallint, 0},    {"VIS_AGE_EXT_BEG", ftFloat, 0}, {"VIS_AGE_EXT_END", ftFloat, 0},
                {"PRS_SEX", ftString, 1},        {"VISGL_CD", ftSmallint, 0},   {"DS_NAME_JOIN", ftString, 400},
                {"USL_CD_JOIN", ftString, 32},   {"USL_NAME_JOIN", ftString, 800}, {"USL_IN_OSSID", ftSmallint, 0},
                {"SCST_CD", ftString, 6},        {"SCST_NAME", ftString, 32},   {"PRVLG_CD", ftString, 6},
                {"PRVLG_NAME", ftString, 32},    {"USLGRP_NAME", ftString, 64}, {"VISGL_NAME", ftString, 64}};
  for (const auto& f : fields) IBqryOssidTpPrm->AddField(QLatin1String(f.Name), f.Type, f.Size);
  IBqryOssidTpPrm->FieldByName(QStringLiteral("VISGL_NAME"))->SetDisplayWidth(64);
  IBqryOssidTpPrm->FieldByName(QStringLiteral("USL_NAME_JOIN"))->SetDisplayWidth(800);
  // Three characters are required and up to four more may follow, which fits the field size of 7.
  // The 0 keeps the point out of the stored value: C50.1 is stored as C501.
  IBqryOssidTpPrm->FieldByName(QStringLiteral("DSUN_CD"))->SetEditMask(QStringLiteral("AAA.aaaa;0;_"));
  for (const char* f : {"VIS_AGE_EXT_BEG", "VIS_AGE_EXT_END"})
    IBqryOssidTpPrm->FieldByName(QLatin1String(f))->SetDisplayFormat(QStringLiteral("0.00"));
  IBupdOssidTpPrm = new TIBUpdateSQL(this);
  IBupdOssidTpPrm->setObjectName(QStringLiteral("IBupdOssidTpPrm"));
  UpdateSqlSetStatements(IBupdOssidTpPrm, QStringLiteral("OSSIDTPPRM"), OssidTpPrmColumns(),
                         {QStringLiteral("OSSIDTPPRM_ID")});
  IBqryOssidTpPrm->SetUpdateObject(IBupdOssidTpPrm);
  IBqryOssidTpPrm->SetCachedUpdates(true);
  IBqryOssidTpPrm->SetDataSource(dSrcOssidTp);

  IBqryOssidTpPrm->OnNewRecord = [this](TDataSet* ds) {
    // Ties the new row to the current type; with no type loaded the code stays Null.
    ds->FieldByName(QStringLiteral("OSSIDTP_CD"))->SetValue(OssidTpValue(IBqryOssidTp, "OSSIDTP_CD"));
  };
  // The checks come before the new id, so that a refused row takes no id.
  IBqryOssidTpPrm->BeforePost = [this](TDataSet* ds) {
    CheckPrmBeforePost(ds);
    // Only a new row takes an id; an edited one keeps its own.
    if (ds->State() == dsInsert) {
      // The id query needs a running write transaction. This scope is committed before the post
      // goes on, and AfterPost writes the row in a transaction of its own.
      TWriteScope scope(IBTransW);
      ds->FieldByName(QStringLiteral("OSSIDTPPRM_ID"))->SetValue(GetNextOssidTpPrmId());
      scope.Commit();
    }
  };
  IBqryOssidTpPrm->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, IBTransW);
    DataSetReopenLocate(ds, QStringLiteral("OSSIDTPPRM_ID"));
  };
  IBqryOssidTpPrm->BeforeDelete = [this](TDataSet*) {
    if (!AskOkCancel(PrmDeleteQuestion())) throw EAbort();
  };
  IBqryOssidTpPrm->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, IBTransW); };
}

// Refuses a row by showing the reason and raising EAbort, so the row stays in edit. The first
// failed check ends the run, and the user sees one message at a time.
void TDtMdOssidTp::CheckPrmBeforePost(TDataSet* ds) {
  const auto isNull = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->IsNull(); };
  // A chosen service must carry the flag 1; a Null flag counts as 0 and is refused. A row without
  // a service passes this check.
  if (!isNull("USL_ID") && VarToIntDef(ds->FieldByName(QStringLiteral("USL_IN_OSSID"))->Value(), 0) != 1)
    OssidTpRefusePost(
        QStringLiteral("Для выбранной услуги не указан признак 'Включить в реестр' в справочнике 'Услуга'"));
  // Only criterion 9 makes its columns mandatory: sex, both ages, service and visit goal. A type
  // without a criterion gives -1 and leaves here.
  if (VarToIntDef(CurrentCritId(), -1) != 9) return;
  if (isNull("PRS_SEX")) OssidTpRefusePost(QStringLiteral("Для выбранного критерия не указан пол пациента"));
  if (isNull("VIS_AGE_EXT_BEG") || isNull("VIS_AGE_EXT_END"))
    OssidTpRefusePost(QStringLiteral("Для выбранного критерия не указан возраст"));
  if (isNull("USL_ID")) OssidTpRefusePost(QStringLiteral("Для выбранного критерия не указана услуга"));
  if (isNull("VISGL_CD")) OssidTpRefusePost(QStringLiteral("Для выбранного критерия не указана цель посещения"));
}

void TDtMdOssidTp::MakeFieldRules() {
  TDataSet* prm = IBqryOssidTpPrm;
  prm->FieldByName(QStringLiteral("DSUN_CD"))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, DtMdObj);
  TField* sex = prm->FieldByName(QStringLiteral("PRS_SEX"));
  sex->OnSetText = [](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) return;  // the value stays as it was
    f->SetAsString(text.trimmed().toUpper());
  };
  // OnSetText has already trimmed and raised the text, so a small letter is accepted. The letters
  // compared are Cyrillic; a Latin M is refused.
  sex->OnValidate = [](TField* f) {
    if (f->IsNull()) return;
    const QString v = f->AsString();
    if (v != QStringLiteral("М") && v != QStringLiteral("Ж")) OssidTpRefusePost(QStringLiteral("Допустимые значения поля: Ж/М"));
  };
  // The coded references: an empty text clears them, a typed code is checked
  // and brings its key and name.
  const auto clearOnEmpty = [](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) return f->Clear();
    f->SetAsString(text.trimmed());
  };
  // Raises when ok is false. err is taken by reference, and so the text that the validation writes
  // during the same call is the one used here.
  const auto raiseIf = [](bool ok, const QString& err) {
    if (!ok) throw Exception(err);
  };
  TField* scst = prm->FieldByName(QStringLiteral("SCST_CD"));
  scst->OnSetText = clearOnEmpty;
  // Validation runs before OnChange and leaves the key and name in ValidRslt. The three coded
  // fields share that one record, so OnChange may rely only on the validation just done for its
  // own field.
  scst->OnValidate = [this, raiseIf](TField* f) {
    QString err;
    raiseIf(gDtMdValidate->ValidateScStCd(f->Value(), false, ValidRslt, err), err);
  };
  scst->OnChange = [this](TField* f) {
    // For a cleared code the key and name are cleared as well; ValidRslt is not read, as it may
    // hold the result of an earlier code.
    const bool clear = f->IsNull();
    f->DataSet()->FieldByName(QStringLiteral("SCST_ID"))->SetValue(clear ? VarNull() : ValidRslt.ScStId);
    f->DataSet()->FieldByName(QStringLiteral("SCST_NAME"))->SetValue(clear ? VarNull() : ValidRslt.ScStName);
  };
  TField* prvlg = prm->FieldByName(QStringLiteral("PRVLG_CD"));
  prvlg->OnSetText = clearOnEmpty;
  prvlg->OnValidate = [this, raiseIf](TField* f) {
    QString err;
    raiseIf(gDtMdValidate->ValidatePrvlgCd(f->Value(), false, ValidRslt, err), err);
  };
  prvlg->OnChange = [this](TField* f) {
    const bool clear = f->IsNull();
    f->DataSet()->FieldByName(QStringLiteral("PRVLG_ID"))->SetValue(clear ? VarNull() : ValidRslt.PrvlgId);
    f->DataSet()->FieldByName(QStringLiteral("PRVLG_NAME"))->SetValue(clear ? VarNull() : ValidRslt.PrvlgName);
  };
  TField* usl = prm->FieldByName(QStringLiteral("USL_CD_JOIN"));
  usl->OnSetText = clearOnEmpty;
  usl->OnValidate = [this, raiseIf](TField* f) {
    QString err;
    // The service is checked against the working date.
    raiseIf(gDtMdValidate->ValidateUslCd(f->Value(), false, gPrivVar->DtWork, -1, VarNull(), VarNull(), VarNull(),
                                         QString(), QString(), VarNull(), QString(), ValidRslt, err),
            err);
  };
  usl->OnChange = [this](TField* f) {
    const bool clear = f->IsNull();
    TDataSet* ds = f->DataSet();
    ds->FieldByName(QStringLiteral("USL_ID"))->SetValue(clear ? VarNull() : ValidRslt.UslCd);
    ds->FieldByName(QStringLiteral("USL_NAME_JOIN"))->SetValue(clear ? VarNull() : ValidRslt.UslNameJoin);
    // Kept as 1 or 0, the form in which the query delivers it, because CheckPrmBeforePost compares
    // it with 1.
    ds->FieldByName(QStringLiteral("USL_IN_OSSID"))->SetValue(clear ? VarNull() : QVariant(ValidRslt.UslInOssid ? 1 : 0));
  };
}

QVariant TDtMdOssidTp::CurrentCritId() const { return OssidTpValue(IBqryOssidTp, "OSSIDTPCRT_ID"); }

// Names the record by the first column of its criterion that has a value. For criterion 9 the
// order is service, ages, sex, visit goal: a row without a service but with ages is named by the
// ages.
QString TDtMdOssidTp::PrmDeleteQuestion() const {
  TDataSet* ds = IBqryOssidTpPrm;
  QString what;
  if (const TOssidTpCritCols* crit = FindOssidTpCritCols(CurrentCritId()))
    for (TOssidTpPrmCol col : crit->Cols) {
      const TOssidTpPrmColDef& def = OssidTpPrmColDef(col);
      QStringList values;
      // Null fields are left out before joining. Ages 3 and 17 give both values with a dash
      // between them; a lone beginning gives just that value.
      for (const QString& f : def.Fields)
        if (!ds->FieldByName(f)->IsNull()) values << ds->FieldByName(f)->DisplayText().trimmed();
      if (values.isEmpty()) continue;
      what = QStringLiteral("%1: %2").arg(def.DelCaption, values.join(QStringLiteral(" - ")));
      break;
    }
  // A row with none of its criterion's values is named by its key.
  if (what.isEmpty()) what = QStringLiteral("Id: %1").arg(ds->FieldByName(QStringLiteral("OSSIDTPPRM_ID"))->AsInteger());
  return QStringLiteral("Удалить запись %1 ?").arg(what);
}

bool TDtMdOssidTp::RefreshOssidTp(const QVariant& keyValue) {
  try {
    KeyValue = keyValue;
    // The current code is read before Close, while the row is still there. On a first opening the
    // key stays Null and no row is searched for.
    if (VarIsClear(KeyValue) && IBqryOssidTp->Active()) KeyValue = OssidTpValue(IBqryOssidTp, "OSSIDTP_CD");
    IBqryOssidTp->Close();
    IBqryOssidTp->Open();
    // Moving to the found type also moves the linked parameter list to it.
    if (!VarIsClear(KeyValue)) IBqryOssidTp->Locate(QStringLiteral("OSSIDTP_CD"), KeyValue);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdOssidTp::CloseOssidTp() { IBqryOssidTp->Close(); }

// Needs IBTransW running, as in BeforePost and CopyOssidTp. The query is opened anew for each
// call, since each opening draws one number from the generator.
int TDtMdOssidTp::GetNextOssidTpPrmId() {
  IBqryOssidTpPrmId->Close();
  IBqryOssidTpPrmId->Open();
  const int id = IBqryOssidTpPrmId->Field(0)->AsInteger();
  IBqryOssidTpPrmId->Close();
  return id;
}

// Copies the type and its parameter rows under newCd in one write transaction. An error on any row
// jumps past Commit, is passed to the handler and gives false.
bool TDtMdOssidTp::CopyOssidTp(int sourceCd, int newCd) {
  try {
    TWriteScope scope(IBTransW);
    // The copy is always enabled, whatever the source's OSSIDTP_ENABLED says.
    IBSQLTmp->SetSQL(QStringLiteral(
        "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME, OSSIDTPCRT_ID, OSSIDTP_SNILS_REQ, OSSIDTP_ENABLED) "
        "SELECT :NEW_CD, OSSIDTP_NAME, OSSIDTPCRT_ID, OSSIDTP_SNILS_REQ, 1 FROM OSSIDTYPE WHERE OSSIDTP_CD = :OLD_CD"));
    IBSQLTmp->ParamByName(QStringLiteral("NEW_CD")).SetAsInteger(newCd);
    IBSQLTmp->ParamByName(QStringLiteral("OLD_CD")).SetAsInteger(sourceCd);
    IBSQLTmp->ExecQuery();
    IBSQLTmp->Close();
    // This one list builds the SELECT, the INSERT columns and the parameter names, so the three
    // cannot drift apart. The row's id and type code are left out because the copy gets new ones.
    // A new column of OSSIDTPPRM has to be added here to be copied.
    const QStringList copied{"DSUN_CD", "USL_ID", "SCST_ID", "PRVLG_ID", "VIS_AGE_EXT_BEG", "VIS_AGE_EXT_END",
                             "USLGRP_CD", "PRS_SEX", "VISGL_CD"};
    IBqryTmp->Close();
    IBqryTmp->SetSQL(QStringLiteral("SELECT %1 FROM OSSIDTPPRM WHERE OSSIDTP_CD = :OSSIDTP_CD ORDER BY OSSIDTPPRM_ID")
                         .arg(copied.join(QStringLiteral(", "))));
    IBqryTmp->ParamByName(QStringLiteral("OSSIDTP_CD")).SetAsInteger(sourceCd);
    IBqryTmp->Open();
    QStringList params;
    for (const QString& c : copied) params << QLatin1Char(':') + c;
    // The text is set once before the loop; each pass only binds new values and executes it.
    IBSQLTmp->SetSQL(QStringLiteral("INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD, %1) VALUES (:OSSIDTPPRM_ID, "
                                    ":OSSIDTP_CD, %2)")
                         .arg(copied.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    for (IBqryTmp->First(); !IBqryTmp->Eof(); IBqryTmp->Next()) {
      IBSQLTmp->ParamByName(QStringLiteral("OSSIDTPPRM_ID")).SetAsInteger(GetNextOssidTpPrmId());
      IBSQLTmp->ParamByName(QStringLiteral("OSSIDTP_CD")).SetAsInteger(newCd);
      // Values travel as variants, so a Null in the source stays Null in the copy.
      for (const QString& c : copied) IBSQLTmp->ParamByName(c).SetAsVariant(IBqryTmp->FieldByName(c)->Value());
      IBSQLTmp->ExecQuery();
      IBSQLTmp->Close();
    }
    IBqryTmp->Close();
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    // The scope object is already destroyed when this handler runs. The reading query is a member
    // and outlives the error, so it has to be closed here.
    IBqryTmp->Close();
    AppHandleException(this, e);
    return false;
  }
}
