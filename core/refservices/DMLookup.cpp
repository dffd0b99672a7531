/*
 * Keeps fixed code tables in memory and answers validation, name and list requests from them. The
 * constructor creates one client data set for each definition in EnumTables and fills it; later
 * calls find a row by its key and read the name from the record that has become current. These
 * tables are shared with callers through Table, Source and the lookup getters, so a search or a
 * loop here moves the record they see. GetPodrDescr and OpenLookup go to the database instead, and
 * TLabStudy holds one more table of the same kind by itself.
 */
#include "DMLookup.h"
#include "AppHandlers.h"

#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookupEnums.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DTools2DataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "StrList.h"
#include "VarUtils.h"

namespace {

// Data sources of the module and the table each lists; the last flag is
// AutoEdit (two sources never put their table into edit state).
struct TSrcDef {
  // Source() looks a data source up by this text, so entries such as dScrVcnBCGRslt have to be
  // asked for exactly as they are spelled here.
  const char* Name;
  // Must name a table that CreateComponents has already registered, because it is resolved with
  // at(), which throws for an unknown name.
  const char* Table;
  bool AutoEdit;
};
const TSrcDef kSources[] = {
    {"dSrcFuncSost", "clDSFuncSost", true},     {"dSrcNPR46", "clDSNPR46", true},
    {"dSrcNPR", "clDSNPR", true},               {"dSrcAnamnez", "clDSAnamnez", false},
    {"dScrVcnBCGRslt", "clDSVcnBCGRslt", true}, {"dSrcAddrFormat", "clDSAddrFmt", true},
    {"dSrcFeedTp", "clDSFeedTp", true},         {"dSrcRezistent", "clDSRezistent", false},
    {"dSrcCategNas", "clDSCategNas", true},     {"dSrcDSTp", "clDSDSTp", true},
    {"dSrcRgnTp", "clDSRgnTp", true},           {"dSrcInfectPath", "clDSInfectPath", true},
    {"dSrcMedView", "clDSMedViewTp", true},     {"dScrPregncyTime", "clDSPregncyTime", true},
    {"dSrcInfectSpecif", "clDSInfectSpecif", true}, {"dSrcPersCateg", "clDSPersCateg", true},
    {"dSrcPayMode", "clDSPayMode", true},       {"dSrcRslrSlPrf", "clDSRsltSlPrf", true},
    {"dSrcNDS", "clDSNDS", true},               {"dSrcMedCateg", "clDSMedCateg", true},
    {"dSrcMdExmDir", "clDSMedExmDir", true}};

// The identifier as an integer; nullopt for a value of the wrong form.
std::optional<qint64> IdOf(const QVariant& id) {
  // An empty optional lets the callers tell a value that was not given from the number 0.
  if (VarIsClear(id)) return std::nullopt;
  return VarToInt(id);
}

// Whether one of the items, read as an integer, equals the number.
bool ListHasNumber(const TStringList& list, qint64 number) {
  // Numbers are compared, not texts, so an item "07" matches 7. An empty list matches nothing.
  for (int i = 0; i < list.Count(); ++i)
    if (StrToInt64(list.Strings(i)) == number) return true;
  return false;
}

}  // namespace

TDtMdLookup* gDtMdLookup = nullptr;

// CreateComponents has to run before DataModuleCreate, which fills the tables it makes. The first
// instance becomes the global one and later ones leave it alone. dtMdObj must not be null, since
// its database is read here.
TDtMdLookup::TDtMdLookup(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FDtMdObj(dtMdObj) {
  setObjectName("DtMdLookup");
  if (!gDtMdLookup) gDtMdLookup = this;
  CreateComponents();
  DtMdSetDatabase(this, dtMdObj->Database());
  FQry = new TDtMdQry(this, dtMdObj);
  DataModuleCreate();
}

TDtMdLookup::~TDtMdLookup() {
  DataModuleDestroy();
  // Destroying a second instance leaves the global one published; destroying the global one leaves
  // the pointer null, and no other instance takes its place.
  if (gDtMdLookup == this) gDtMdLookup = nullptr;
}

void TDtMdLookup::CreateComponents() {
  for (const TEnumTable& def : EnumTables()) FTables[def.Name] = new TClientDataSet(def.Name, this);
  // Kept in FTmp and registered by name as well, so Table("clDSTmp") returns the same object.
  FTmp = new TClientDataSet("clDSTmp", this);
  FTables["clDSTmp"] = FTmp;
  FTables["clDSLookup"] = new TClientDataSet("clDSLookup", this);
  for (const TSrcDef& s : kSources) {
    // FSources owns the data sources, and Source() hands out plain pointers to them, so a caller
    // must not delete what it gets and must not use it after the module is gone.
    auto src = std::make_unique<TDataSource>(FTables.at(s.Table));
    src->AutoEdit = s.AutoEdit;
    FSources[s.Name] = std::move(src);
  }
}

// An unknown name gives null here, whereas the methods of the module use at() and would throw, so
// the result needs a check before use.
TClientDataSet* TDtMdLookup::Table(const QString& name) const {
  auto it = FTables.find(name);
  return it == FTables.end() ? nullptr : it->second;
}

TDataSource* TDtMdLookup::Source(const QString& name) const {
  auto it = FSources.find(name);
  return it == FSources.end() ? nullptr : it->second.get();
}

void TDtMdLookup::DataModuleCreate() {
  for (const TEnumTable& def : EnumTables()) FillEnumTable(FTables.at(def.Name), def);
}

void TDtMdLookup::DataModuleDestroy() {
  for (const TEnumTable& def : EnumTables()) FTables.at(def.Name)->Close();
}

// ---- validators ----

bool TDtMdLookup::ValidateCd(const QString& table, const QVariant& value, bool required, QVariant& slot,
                             QString& errMsg, const QString& fieldLabel, const QString& refName,
                             const QString& reqLabel) {
  // Reset first, so a rejected or empty value leaves Null and not the name of an earlier code. An
  // empty value is accepted unless required is set.
  slot = VarNull();
  if (!VarIsClear(value)) {
    TClientDataSet* ds = FTables.at(table);
    std::optional<qint64> id = IdOf(value);
    // The test of id has to come first, because an empty optional must not be dereferenced.
    if (!id || !ds->FindKey(QVariant(*id))) {
      errMsg = QStringLiteral("Значение поля '%1' не найдено в справочнике '%2'").arg(fieldLabel, refName);
      return false;
    }
    // Read from the record FindKey has just made current. It relies on the position, so a table
    // validated here needs its name as the second column.
    slot = ds->Field(1)->Value();
  } else if (required) {
    errMsg = QStringLiteral("Не указано значение поля '%1'").arg(reqLabel);
    return false;
  }
  return true;
}

// ValidateCd writes errMsg only when it fails, so the validators clear it beforehand to keep an
// old message from outliving a success. Two labels are passed because the messages differ: here
// "Код" goes into the one for an unknown code and "Код вида КСГ" into the one for a missing value.
bool TDtMdLookup::ValidateCsgTpCd(const QVariant& value, bool required, TPrmVar& rec, QString& errMsg) {
  errMsg.clear();
  return ValidateCd("clDSClinStatGrpTp", value, required, rec.CsgTpName, errMsg, "Код", "Вид КСГ",
                    "Код вида КСГ");
}

bool TDtMdLookup::ValidatePrgTpCd(const QVariant& value, bool required, TPrmVar& rec, QString& errMsg) {
  errMsg.clear();
  return ValidateCd("clDSProgramTp", value, required, rec.PrgTpName, errMsg, "Вид прогр", "Вид программы ОМС",
                    "Вид прогр");
}

bool TDtMdLookup::ValidateRgnTpCd(const QVariant& value, bool required, TPrmVar& rec, QString& errMsg) {
  errMsg.clear();
  return ValidateCd("clDSRgnTp", value, required, rec.RgnTpName, errMsg, "ВидРег", "Вид региона", "Вид рег");
}

bool TDtMdLookup::ValidateUslTpCd(const QVariant& value, bool required, TPrmVar& rec, QString& errMsg) {
  errMsg.clear();
  return ValidateCd("clDSUslTp", value, required, rec.UslTpName, errMsg, "ВидУсл", "Вид услуги", "ВидУсл");
}

// There is no message parameter, so the text goes to FLastErrMsg. That changes only on failure and
// may hold an older error after a success.
bool TDtMdLookup::ValidateDsTpCd(const QVariant& value, bool required, TPrmVar& rec) {
  QString msg;
  bool ok = ValidateCd("clDSDSTp", value, required, rec.DsTpName, msg, "Вид диагноз", "Вид диагноза",
                       "Вид диагноза");
  if (!ok) FLastErrMsg = msg;
  return ok;
}

// Checks the code without delivering a name, so it does not go through ValidateCd. Unlike the
// validators above that take errMsg, it does not clear it, so the outcome has to be read from the
// return value and not from the text.
bool TDtMdLookup::ValidateMedCtgCd(const QVariant& value, bool required, QString& errMsg) {
  if (!VarIsClear(value)) {
    std::optional<qint64> id = IdOf(value);
    if (!id || !FTables.at("clDSMedCateg")->FindKey(QVariant(*id))) {
      errMsg = "Значение поля 'Код категор' не найдено в справочнике";
      return false;
    }
  } else if (required) {
    errMsg = "Не введено значение поля 'Код категор'";
    return false;
  }
  return true;
}

// ---- name getters ----

QVariant TDtMdLookup::FindName(const QString& table, const QString& nameField, const QVariant& id) {
  // A clear id, an id without a row and a row with a Null name all give Null, so the result does
  // not tell these cases apart. A row that is found stays the current record of the shared table.
  std::optional<qint64> key = IdOf(id);
  if (!key) return VarNull();
  TClientDataSet* ds = FTables.at(table);
  if (!ds->FindKey(QVariant(*key))) return VarNull();
  return ds->FieldByName(nameField)->Value();
}

// A miss stays Null here and in GetCsgTpName; the getters from GetNdsName on convert the result
// with VarToStr and hand back a text.
void TDtMdLookup::GetCheckTpName(const QVariant& id, QVariant& name) {
  name = FindName("clDSCheckTp", "CHECKTP_NAME", id);
}
void TDtMdLookup::GetCsgTpName(const QVariant& id, QVariant& name) {
  name = FindName("clDSClinStatGrpTp", "CSGTP_NAME", id);
}
void TDtMdLookup::GetNdsName(const QVariant& id, QVariant& name) {
  name = VarToStr(FindName("clDSNDS", "NDS_NAME", id));
}
void TDtMdLookup::GetNaznName(const QVariant& id, QVariant& name) {
  name = VarToStr(FindName("clDSNazn", "NZN_NAME", id));
}
void TDtMdLookup::GetPayModeName(const QVariant& id, QVariant& name) {
  name = VarToStr(FindName("clDSPayMode", "PYMODE_NAME", id));
}
void TDtMdLookup::GetDsTpName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSDSTp", "DSTP_NAME", id));
}
void TDtMdLookup::GetInvName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSInv", "INV_NAME", id));
}
void TDtMdLookup::GetMedCtgName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSMedCateg", "MEDCTG_NAME", id));
}
void TDtMdLookup::GetMdEdctnTpName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSMedEducationTp", "MDEDCTNTP_NAME", id));
}
void TDtMdLookup::GetPrgTpName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSProgramTp", "PRGTP_NAME", id));
}
void TDtMdLookup::GetProcSzName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSProcSize", "PROCSZ_NAME", id));
}
void TDtMdLookup::GetQstnGrpName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSQuestGrp", "QSTNGRP_NAME", id));
}
void TDtMdLookup::GetRgnTpName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSRgnTp", "RGNTP_NAME", id));
}
void TDtMdLookup::GetRqstStatName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSRqstStatus", "RQST_STAT_NAME", id));
}
void TDtMdLookup::GetUslTpName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSUslTp", "USLTP_NAME", id));
}
void TDtMdLookup::GetQstnName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSQuest", "QSTN_NAME", id));
}
void TDtMdLookup::GetIndcExmName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSIndicExm", "INDCEXM_NAME", id));
}
void TDtMdLookup::GetCntrctTpName(const QVariant& id, QString& name) {
  name = VarToStr(FindName("clDSContractTp", "CNTRCTTP_NAME", id));
}

void TDtMdLookup::GetPodrDescr(const QVariant& podrId, QString& text) {
  text.clear();
  if (VarIsClear(podrId)) return;
  // OpenLookup works on this query too, so a result of it that is still being read is lost by this
  // call.
  TIBQuery* q = FQry->IBqryRead1();
  q->Close();
  // The id is turned into a number before it enters the SQL text; a value that cannot be read as
  // one becomes -1.
  q->SetSQL(QStringLiteral("SELECT PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE PODR_ID = %1")
                .arg(VarToIntDef(podrId, -1)));
  q->Open();
  text = QStringLiteral("%1, %2").arg(q->Field(0)->AsString(), q->Field(1)->AsString());
  q->Close();
}

// ---- list fillers ----

void TDtMdLookup::FillCntrctTpList(TStringList& items) {
  // The attached objects are freed while the list still holds the pointers to them; after Clear
  // they could no longer be reached.
  StringsFreeObjects(items);
  items.Clear();
  // An empty line with code 0 comes first, so the list has an entry without a contract type;
  // FillUslTpList adds none.
  items.AddObject(QString(), new TCdVar(0));
  TClientDataSet* ds = FTables.at("clDSContractTp");
  // A row with code 2 and name "X" becomes the line "2, X" with a TCdVar holding 2, so the code
  // can be taken from the object without parsing the line.
  for (ds->First(); !ds->Eof(); ds->Next())
    items.AddObject(QStringLiteral("%1, %2").arg(ds->Field(0)->AsInteger()).arg(ds->Field(1)->AsString()),
                    new TCdVar(ds->Field(0)->AsInteger(), QString()));
}

void TDtMdLookup::FillUslTpList(TStringList& items) {
  StringsFreeObjects(items);
  items.Clear();
  TClientDataSet* ds = FTables.at("clDSUslTp");
  // The loop walks the shared table itself and leaves it at its end, so code that relied on the
  // current record has to find its row again.
  for (ds->First(); !ds->Eof(); ds->Next())
    items.AddObject(QStringLiteral("%1, %2").arg(ds->Field(0)->AsInteger()).arg(ds->Field(1)->AsString()),
                    new TCdVar(ds->Field(0)->AsInteger(), QString()));
}

// Appends to items without clearing them, unlike the two fillers above. Each line gets a newly
// allocated TChLstBxItm that is not freed here, so whoever holds the list has to release it.
void TDtMdLookup::FillNmbChLst(quint8 from, quint8 to, quint8 step, const QString& checked, TStringList& items) {
  if (step == 0) return;  // a step of 0 would never end; callers pass a positive step
  TStringList chk(true);
  TextToStrings(checked, chk, ',');
  // The division drops the remainder, so the last number may fall short of the upper limit: from 1
  // to 10 in steps of 4 gives n = 2 and the numbers 1, 5 and 9.
  const int n = (int(to) - int(from)) / int(step);
  if (n < 0) return;
  for (int i = 0; i <= n; ++i) {
    const int number = from + step * i;
    auto* itm = new TChLstBxItm;
    itm->Id = number;
    itm->Checked = ListHasNumber(chk, number);
    items.AddObject(QString::number(number), itm);
  }
}

// ---- fixed enumerations as lookups ----

TClientDataSet* TDtMdLookup::EnumLookup(const QString& table, const QString& caption, Word& keyIdx,
                                        QString& caption_) {
  // The caller learns that column 0 holds the key and gets the module's own table, not a copy. It
  // must not free the table, and it shares the current record with the validators and name
  // getters.
  keyIdx = 0;
  caption_ = caption;
  return FTables.at(table);
}

TClientDataSet* TDtMdLookup::GetProcSizeLookupDS(Word& k, QString& c) {
  return EnumLookup("clDSProcSize", "Процедура единицы измерения", k, c);
}
TClientDataSet* TDtMdLookup::GetRgnTpLookupDS(Word& k, QString& c) {
  return EnumLookup("clDSRgnTp", "Вид региона", k, c);
}
TClientDataSet* TDtMdLookup::GetCsgTpLookupDS(Word& k, QString& c) {
  return EnumLookup("clDSClinStatGrpTp", "Вид клинико-статистической группы", k, c);
}
TClientDataSet* TDtMdLookup::GetDsTpLookupDS(Word& k, QString& c) {
  return EnumLookup("clDSDSTp", "Вид диагноза", k, c);
}
TClientDataSet* TDtMdLookup::GetMdEdctnTpLookupDS(Word& k, QString& c) {
  return EnumLookup("clDSMedEducationTp", "Вид медицинского образования", k, c);
}
TClientDataSet* TDtMdLookup::GetSelRTpLookupDS(Word& k, QString& c) {
  return EnumLookup("clDSSelRTp", "Вид выборки", k, c);
}

// ---- the statement pattern ----

TIBQuery* TDtMdLookup::OpenLookup(const QString& sql, const std::vector<TCol>& cols, bool showError) {
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), sql, err);
  if (!q) {
    // Stored even when showError is false, so a caller that wants no message box can still get at
    // the reason.
    FLastErrMsg = err;
    if (showError) ShowErrorMsg(err);
    return nullptr;
  }
  // Settings are matched to fields by position, so cols has to follow the order of the SELECT
  // list. The shorter of the two ends the loop: surplus settings are ignored and surplus fields
  // keep their defaults.
  for (size_t i = 0; i < cols.size() && int(i) < q->FieldCount(); ++i) {
    TField* f = q->Field(int(i));
    const TCol& c = cols[i];
    // An empty label or a width of 0 keeps what the field has, and Hidden can only hide. The tag
    // is written in every case, so a false Tag sets it to 0.
    if (!c.Label.isEmpty()) f->SetDisplayLabel(c.Label);
    if (c.Width > 0) f->SetDisplayWidth(c.Width);
    f->SetTag(c.Tag ? 1 : 0);
    if (c.Hidden) f->SetVisible(false);
  }
  return q;
}

bool TDtMdLookup::IdList(const QString& text, QString& sqlList) {
  // A list that CsvToIdList rejects with an Exception becomes a false result with its text in
  // FLastErrMsg. The assignment is not reached then, so sqlList keeps its old content and must not
  // be used.
  try {
    sqlList = CsvToIdList(text);
    return true;
  } catch (const Exception& e) {
    FLastErrMsg = FailedSqlText(e, text);
    return false;
  }
}

// ---- TLabStudy ----

TLabStudy::TLabStudy() : FTable(std::make_unique<TClientDataSet>("clDSLabStudy")) {
  // The definition is put together in the form EnumTables uses, so that FillEnumTable can fill
  // this table as well.
  TEnumTable def;
  def.Name = "clDSLabStudy";
  // GetName depends on this index, since its FindKey searches by the id.
  def.IndexFields = "LBSTD_ID";
  def.Fields = {{"LBSTD_ID", ftInteger}, {"LBSTD_NAME", ftString, 48}};
  const char* names[] = {"Серологическое КСР", "Серологическое РМП", "Серологическое РПР", "Серологическое РПГА",
                         "Серологическое ИФА", "Серологическое РИФ", "Серологическое РИБТ", "Серологическое ТПМ",
                         "Серологическое иммуноблот", "Бактериоскопическое", "Бактериологическое",
                         "Молекулярно-биологическое", "Другое", "Клинически"};
  // Ids are positions counted from 1, so "Серологическое КСР" is 1 and "Клинически" is 14. A new
  // name belongs at the end, because one put in between would shift the id of every name after it.
  int id = 0;
  for (const char* n : names) def.Rows.push_back({++id, QString::fromUtf8(n)});
  FillEnumTable(FTable.get(), def);
}

TLabStudy::~TLabStudy() { FTable->Close(); }

// The table stays owned by this object, so the pointer is good only as long as the TLabStudy
// lives.
TDataSet* TLabStudy::DataSet() const { return FTable.get(); }

// Adds to whatever items already holds and moves the table to its end. The attached objects are
// left for the holder of the list to free.
void TLabStudy::FillChLst(TStringList& items, const TStringList* checked) {
  for (FTable->First(); !FTable->Eof(); FTable->Next()) {
    auto* itm = new TChLstBxItm;
    itm->Id = FTable->Field(0)->AsInteger();
    // The pointer is tested before it is used: without a list of checked ids every item starts
    // unchecked.
    itm->Checked = checked && ListHasNumber(*checked, itm->Id);
    items.AddObject(FTable->Field(1)->AsString(), itm);
  }
}

void TLabStudy::GetName(const QVariant& id, QString& name) {
  std::optional<qint64> key = IdOf(id);
  // FindKey has to succeed before Field(1) is read, because it makes the matching record current.
  // A clear or unknown id gives an empty name, not the name of the record that was current before.
  name = key && FTable->FindKey(QVariant(*key)) ? FTable->Field(1)->AsString() : QString();
}
