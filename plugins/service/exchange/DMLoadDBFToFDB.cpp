/*
 * Loads the rows of a block DBF into the database in two passes over the S rows. LoadDataSet gives
 * each S row a fresh TRecDBF: the first pass reads and resolves all records and gathers their
 * errors, and the second, reached only when there were none, reads each record again and writes
 * it. The record finds its U and N rows by SL_ID, and its helpers report failure by throwing
 * through Fail, which the outer read and write methods turn into FLastError and false. Both passes
 * share one write transaction and the loader's caches, so a failure rolls back the whole file.
 */
#include "DMLoadDBFToFDB.h"
#include "LoadStatistics.h"
#include "BlockDbfValues.h"
#include "LoadCacheKey.h"
#include "LoadCount.h"
#include "RegXmlPers.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "ConvText.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "LongWork.h"
#include "LoadRecordSeam.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "UnMedPersSet.h"
#include "UnOperation.h"
#include "UnPersCurs.h"
#include "UnPersHist.h"
#include "UnPersSluchUsl.h"
#include "UnPrsIns.h"
#include "UnVisitMed.h"
#include "UnPersSlOnc.h"
#include "UnPerson.h"
#include "UnPodr.h"
#include "UnPrsDir.h"
#include "UnPrsLPU.h"
#include "UnPrsScSt.h"
#include "UnVisitUslOper.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <algorithm>
#include <string_view>
#include <cmath>
#include <tuple>

namespace {
using TLoadDbfParams = std::vector<std::pair<QString, QVariant>>;

// The default handed to VarToIntDef is none + 1, so a value that is no number can't be mistaken
// for none. With none = 0 a field of 0 becomes null, while the text "abc" converts to 1 and is
// returned unchanged.
QVariant loadDbfNullIf(const QVariant& v, int none) {
  return !VarIsClear(v) && VarToIntDef(v, none + 1) == none ? VarNull() : v;
}
// Anything VarIsClear takes for empty, such as the invalid QVariant that One returns for no row,
// is bound as one kind of null.
QVariant loadDbfParam(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }
// Ids held as int use -1 for "not found"; this turns the mark into NULL when the value is bound.
// Zero is passed on as a real key, so a field where 0 means none has to be set to -1 before it
// gets here.
QVariant loadDbfKey(int v) { return v == -1 ? VarNull() : QVariant(v); }
// Diagnosis codes are stored and compared without the point: "C50.1" becomes "C501". The caller's
// text stays as it was, so messages can still show the code as the file has it.
QString loadDbfNoPoints(const QString& ds) { return QString(ds).remove(QLatin1Char('.')).trimmed(); }
// Empty items are kept: "5,,7" gives three entries, and an empty text gives a list of one empty
// string, not an empty list. That is why callers test for a blank text before they split.
QStringList loadDbfSplit(const QString& text) {
  QStringList out;
  for (const QString& s : text.split(QLatin1Char(','))) out << s.trimmed();
  return out;
}
// Half to the even neighbour, to hundredths.
double loadDbfRound2(double v) { return std::nearbyint(v * 100) / 100; }
// For texts and messages, where a null has to read as an empty string.
QString loadDbfStr(const QVariant& v) { return VarIsClear(v) ? QString() : VarToStr(v); }
}  // namespace

// The rows of one block letter and SL_ID: a seek on the cursor's index
// (BLOCK_CD;SL_ID) and a walk while the key holds, so a record costs no pass
// over the whole file.
bool loadDbfSeek(TClientDataSet* ds, const QString& block, const QString& slId) {
  // The dataset must be indexed on BLOCK_CD;SL_ID, as MakeCursors does for the U and N cursors.
  // The S cursor is indexed on BLOCK_CD alone and can't be searched with this pair of values.
  return ds->FindKey(QVariantList{block, slId});
}
// The condition of the walk that follows a successful loadDbfSeek. Rows with one key stand
// together in index order, so the first row with another key ends the block.
bool loadDbfInBlock(TClientDataSet* ds, const QString& block, const QString& slId) {
  // Eof comes first so that the walk ends at the last row before a field is read.
  return !ds->Eof() && ds->FieldByName(QStringLiteral("BLOCK_CD"))->AsString() == block &&
         ds->FieldByName(QStringLiteral("SL_ID"))->AsString() == slId;
}

// ---------------------------------------------------------------- TBlockUsl

TBlockUsl::TBlockUsl(TDtMdObj* dtMdObj)
    : VisDt(Today()), UslCd(VarNull()), OperId(VarNull()), DtMdObj(dtMdObj),
      FOperAddLst(std::make_unique<TVisUslOperAddLst>(true, dtMdObj)) {}

// Defaulted here, where the type held by FOperAddLst is complete: unique_ptr needs the full type
// to delete it.
TBlockUsl::~TBlockUsl() = default;

// ------------------------------------------------------------------ TRecDBF

TRecDBF::TRecDBF(TDtMdQry* dtMdQry, QStringList* msgLst, TDtMdObj* dtMdObj)
    : FDtMdQry(dtMdQry), FMsgLst(msgLst), FDtMdObj(dtMdObj) {
  // Gives the fields their "not set" values before the first read, so that an id no look-up has
  // filled is -1 and not garbage.
  Clear();
}

TRecDBF::~TRecDBF() = default;

// The patient object is made on first use. ReadRecord doesn't touch it, so the checking pass of
// LoadDataSet creates none; SavePerson is the first to need it.
TPerson* TRecDBF::Person() const {
  if (!FPerson) FPerson = std::make_unique<TPerson>(FDtMdObj);
  return FPerson.get();
}

// Made on first use like Person(). ReadSRow asks for it only when a record has both DS1_T and a
// non-zero STAD; FHasOnc tells whether the contents belong to the current record.
TPrsSlOnc* TRecDBF::PrsSlOnc() const {
  if (!FPrsSlOnc) FPrsSlOnc = std::make_unique<TPrsSlOnc>(FDtMdObj);
  return FPrsSlOnc.get();
}

// Does not return. The look-ups and savers rely on that and go on without a test after calling it;
// ReadValues, ReadRecord, WriteBlockTreatment and WriteRecord catch the exception and keep its
// text in FLastError.
void TRecDBF::Fail(const QString& reason) { throw Exception(reason); }

// Three marks of "not set" are used: a null QVariant for optional values, -1 for ids and codes,
// and today for dates. The objects behind Person() and PrsSlOnc() are not emptied here: SavePerson
// clears the first, ReadSRow the second.
void TRecDBF::Clear() {
  BlockCd.clear(), SlId.clear(), CodeMo.clear(), Fam.clear(), Im.clear();
  W = 1;
  Dr = Today();
  for (QVariant* v : {&Ot, &DocType, &DocSer, &DocNum, &Snils, &DocDate, &DocOrg, &Adres, &VPolis, &NPolis, &SPolis, &NextD,
                      &MoPr, &Vz, &NprMo, &NprNum, &NprDate, &Dn, &Disp, &RsltD, &Rslt, &Ishod, &ProfilK, &Tel, &PCel,
                      &Npl, &NplCf, &Mop, &CZab, &PPer, &OperId, &UslCd, &VisGlCd, &DirLpuId, &PrsSlId, &VisMdCd,
                      &VisUslId})
    *v = VarNull();
  Smo.clear(), IdDokt.clear(), VidVme.clear(), CodeUsl.clear(), NHistory.clear(), Ds1.clear(), Ds2.clear(), Ds3.clear();
  Lpu1.clear(), Podr.clear(), NKsg.clear(), OsT002.clear();
  Prvs = UslOk = ForPom = Profil = -1;
  Date1 = Date2 = DateIn = DateOut = Today();
  Reab = 0;
  Ds1T = Stad = OnkT = OnkN = OnkM = PrPr = -1;
  // A coefficient of 1.0 changes nothing; ReadRecord replaces it only for a record with an
  // interruption reason.
  KoefPr = 1.0;
  CsgId = InscCd = LpuId = MdPrsSetId = PodrId = SelrCd = MdExmTpId = RsIntrCsId = -1;
  ScStId = PlcVisId = -1;
  // With the flag down SavePrsSlOnc writes nothing, even if the oncology object still holds values
  // of an earlier read.
  FHasOnc = false;
  FBlockUslLst.clear();
  FPrsCsOpLst.clear();
  FPrsDirLst.clear();
  FLastError.clear();
}

// Takes characters 11 to 15 of the trimmed text: "0123456789ABCDE" gives "ABCDE". A text of ten
// characters or fewer gives an empty code, which callers read as "no doctor".
QString TRecDBF::DoctCd(const QString& idDokt) { return idDokt.trimmed().mid(10, 5).trimmed(); }

// Returns the first column of the first row. No row gives an invalid QVariant, so isValid() is the
// test for "found"; a row whose column is NULL is another case, which ReadRecord tests separately
// for SELR_CD.
QVariant TRecDBF::One(const QString& sql, const TLoadDbfParams& params, bool onWrite) {
  // A book read on the read transaction answers the same for the whole load.
  QString key;
  // Only look-ups on the read transaction are remembered. On the write transaction the answer may
  // change during the load: a referral that is not there for one service is there for the next,
  // because GetPrsDir has inserted it meanwhile.
  if (!onWrite && FBookCache) {
    key = sql;
    // The key joins the statement with the name and text of each parameter. The type of a value is
    // not part of it, so the number 5 and the text "5" share one entry.
    for (const auto& [name, value] : params) key += QLatin1Char('\x1f') + name + QLatin1Char('=') + value.toString();
    const auto it = FBookCache->find(key);
    if (it != FBookCache->end()) return it->second;
  }
  TIBSQL* q = FDtMdObj->RunShared(sql, params, onWrite);
  const QVariant v = q->Eof() ? QVariant() : q->Fields(0).AsVariant();
  q->Close();
  // A miss is stored too, as an invalid value, so an unknown code costs one query per load and not
  // one per record.
  if (!key.isEmpty()) (*FBookCache)[key] = v;
  return v;
}

// Runs a changing statement on the write transaction and closes it at once; an error of the
// statement leaves as an exception.
void TRecDBF::Exec(const QString& sql, const TLoadDbfParams& params) { FDtMdObj->RunShared(sql, params, true)->Close(); }

// A Firebird generator works outside transaction control, so it can be called on the read
// transaction. Numbers taken by a load that is rolled back are not given back, so gaps between ids
// are normal.
int TRecDBF::NewId(const char* generator) {
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(generator)), {}, false);
  const int id = q->Fields(0).AsVariant().toInt();
  q->Close();
  return id;
}

// A block of the layout with block Z writes for the patient it describes.
int TRecDBF::PrsCd() const { return (FDescrPerson ? FDescrPerson : Person())->Id(); }

// ------------------------------------------------------------ reading

bool TRecDBF::IsTele(TDataSet* row) {
  // No column says "telemedicine"; it is derived from two. NPL empty or 0 with NPL_CF 0.5 gives
  // true, NPL 2 with NPL_CF 0.5 gives false, and an NPL_CF of 0.004 is below the limit and counts
  // as none.
  const QVariant cf = loadDbfValue(row, "NPL_CF");
  const QVariant npl = loadDbfValue(row, "NPL");
  return !VarIsClear(cf) && (VarIsClear(npl) || VarToIntDef(npl, 0) == 0) && VarToFloatDef(cf, 0) >= 0.01;
}

// Answers only when exactly one service with this code and telemedicine flag is in force on the
// day; none or several give VarNull, and ReadRecord turns that into an error for the main service.
// The column name is pasted into the SQL text, so it has to be a constant of the code, never a
// value of the file.
QVariant TRecDBF::FindUsl(const char* column, const QString& code, bool tele, const QDate& date) {
  if (code.isEmpty()) return VarNull();
  // The answer is kept by column, code, day and flag.
  const QString key = QLatin1String("USL\x1f") + QLatin1String(column) + QLatin1Char('\x1f') + code + QLatin1Char('\x1f') +
                      QString::number(date.toJulianDay()) + (tele ? QLatin1String("\x1f" "1") : QLatin1String("\x1f" "0"));
  // This look-up has its own cache access instead of going through One, because One stops at the
  // first row and could not tell one match from two.
  if (FBookCache) {
    const auto it = FBookCache->find(key);
    if (it != FBookCache->end()) return it->second;
  }
  // A service never given the telemedicine flag (NULL) is no telemedicine one.
  const QString sql = QStringLiteral("SELECT USL_CD FROM USL WHERE (%1 = :CD) AND ((:DT BETWEEN USL_DT_BEG AND USL_DT_END) OR "
                                     "((USL_DT_BEG <= :DT) AND (USL_DT_END IS NULL))) AND (COALESCE(USL_IS_TELE, 0) = :TELE)")
                          .arg(QLatin1String(column));
  TIBSQL* q = FDtMdObj->RunShared(sql, {{"CD", code}, {"DT", date}, {"TELE", tele ? 1 : 0}}, false);
  QVariant found = VarNull();
  int rows = 0;
  for (; !q->Eof(); q->Next(), ++rows) found = q->Fields(0).AsVariant();
  q->Close();
  // With two services in force, found holds the last one read, so the count decides and an
  // ambiguous code is treated like an unknown one.
  const QVariant result = rows == 1 ? found : VarNull();
  if (FBookCache) (*FBookCache)[key] = result;
  return result;
}

QVariant TRecDBF::FindUslByCdExt(const QString& code, bool tele, const QDate& date) {
  return FindUsl("USL_CD_EXT", code, tele, date);
}

QVariant TRecDBF::FindUslByCdMiac(const QString& code, bool tele, const QDate& date) {
  return FindUsl("USL_CD_MIAC", code, tele, date);
}

// An empty code and an unknown one both give VarNull, without an error. The consequence comes
// later: ServiceUet refuses a service that needs an operation, and SavePrsCs passes over a row
// without one.
QVariant TRecDBF::FindOperId(const QString& code) {
  if (code.trimmed().isEmpty()) return VarNull();
  const QVariant v = One(QStringLiteral("SELECT OPER_ID FROM OPERATION WHERE OPER_CD = :CD"), {{"CD", code.trimmed()}}, false);
  return v.isValid() ? v : VarNull();
}

// Leaves the department in PodrId. A false result means "not found", with PodrId at -1, and the
// caller words the error; other failures of the search are thrown from here.
bool TRecDBF::FindPodr() {
  PodrId = -1;
  // The department book is read on the read transaction: one answer per
  // code, department, profile and bed profile for the whole load.
  const qint16 profil = LoadSmallInt(Profil, QStringLiteral("PROFIL"));
  QString key;
  if (FBookCache) {
    // A bed profile that is null, 0 or not a number goes into the key as 0, so these share one
    // entry.
    const int bed = !VarIsClear(ProfilK) && VarToIntDef(ProfilK, 0) != 0 ? VarToIntDef(ProfilK, 0) : 0;
    key = QStringLiteral("PODR_F033\x1f%1\x1f%2\x1f%3\x1f%4").arg(Lpu1, Podr).arg(profil).arg(bed);
    const auto it = FBookCache->find(key);
    if (it != FBookCache->end()) {
      // A stored -1 is a remembered miss and gives false again without a search.
      PodrId = it->second.toInt();
      return PodrId != -1;
    }
  }
  TPodr podr(FDtMdObj);
  if (podr.FindByF033(Lpu1, Podr, profil, ProfilK)) {
    PodrId = podr.Id();
    if (!key.isEmpty()) (*FBookCache)[key] = PodrId;
    return true;
  }
  // "Not found" is told from a real failure by the beginning of the message alone. If TPodr
  // changes that wording, a plain miss would be thrown here and neither be cached nor reach the
  // caller's fuller message.
  if (!podr.LastError().startsWith(QStringLiteral("Не найден код подразделения МО"))) Fail(podr.LastError());
  if (!key.isEmpty()) (*FBookCache)[key] = -1;
  return false;
}

// Goes from doctor code to doctor, from speciality code to speciality, then to the link between
// them, and lets TMedPersSet find or insert the set. So even the checking pass can write rows,
// which is why a refused file has to be rolled back. LpuId and PodrId are part of the set and must
// be resolved before the call.
int TRecDBF::FindMedPersSet(const QString& idDokt, int prvs) {
  const QString key = QStringLiteral("%1|%2|%3|%4").arg(DoctCdOf(idDokt)).arg(prvs).arg(LpuId).arg(PodrId);
  // With block Z the doctor look-ups read the books on the read transaction.
  const bool onWrite = !FZLayout;
  // The cache may hold ids of sets inserted in the still open transaction. They are valid only
  // while it lasts; LoadDbfUndo empties the cache together with the rollback.
  if (FMdPrsSetCache) {
    const auto it = FMdPrsSetCache->find(key);
    if (it != FMdPrsSetCache->end()) return it->second;
  }
  const QVariant doctId = One(QStringLiteral("SELECT DOCT_ID FROM DOCT WHERE DOCT_CD = :CD"), {{"CD", DoctCdOf(idDokt)}}, onWrite);
  if (!doctId.isValid()) Fail(QStringLiteral("Не найден врач: '%1'").arg(idDokt));
  const QVariant spcId =
      One(QStringLiteral("SELECT MDSPC_ID FROM MEDSPEC WHERE MDSPC_CD_V021 = :CD"), {{"CD", prvs}}, onWrite);
  if (!spcId.isValid()) Fail(QStringLiteral("Не найдена специальность: %1").arg(prvs));
  QVariant setId;
  // Without an institution no set is looked for. That, a doctor without this speciality and a
  // failed FindOrInsert all leave setId empty and end in the one error below.
  if (LpuId != -1) {
    const QVariant doctSpcId = One(QStringLiteral("SELECT DOCTSPC_ID FROM DOCTSPEC WHERE (DOCT_ID = :DOCT) AND (MDSPC_ID = :SPC)"),
                                   {{"DOCT", doctId}, {"SPC", spcId}}, onWrite);
    if (doctSpcId.isValid()) {
      TMedPersSet set(FDtMdQry, FDtMdObj, LpuId);
      set.AddDoctSpec(doctSpcId, true, loadDbfKey(PodrId));
      if (set.FindOrInsert()) setId = set.SetId();
    }
  }
  if (VarIsClear(setId)) Fail(QStringLiteral("Не сформирован набор медперсонала: код: %1, спец: %2").arg(idDokt).arg(prvs));
  if (FMdPrsSetCache) (*FMdPrsSetCache)[key] = setId.toInt();
  return setId.toInt();
}

// Matches by text: the first examination kind whose name contains the service code is taken. No
// match is not an error; MdExmTpId stays -1, the result is still true, and SavePrsSl then adds no
// examination.
bool TRecDBF::FindMdExmTp() {
  MdExmTpId = -1;
  // The book of examination kinds is read once per service code and load.
  QString key;
  if (FBookCache) {
    key = QStringLiteral("MEDEXMTP\x1f") + CodeUsl;
    const auto it = FBookCache->find(key);
    if (it != FBookCache->end()) {
      MdExmTpId = it->second.toInt();
      return true;
    }
  }
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT MDEXMTP_ID, MDEXMTP_NAME FROM MEDEXMTP"), {}, false);
  for (; !q->Eof(); q->Next())
    if (q->Fields(1).AsVariant().toString().contains(CodeUsl)) {
      MdExmTpId = q->Fields(0).AsVariant().toInt();
      break;
    }
  q->Close();
  if (!key.isEmpty()) (*FBookCache)[key] = MdExmTpId;
  return true;
}

// Needs PrPr and Date1 already set. A reason that is unknown or not in force on that day leaves
// RsIntrCsId at -1 without an error here; ReadRecord tests the field, not the result.
bool TRecDBF::FindRsIntrCs() {
  const QVariant v = One(QStringLiteral("SELECT RSINTRCS_ID FROM REASINTRCASE WHERE (RSINTRCS_CD = :CD) AND ((:DT BETWEEN "
                                        "RSINTRCS_DT_BEG AND RSINTRCS_DT_END) OR ((RSINTRCS_DT_BEG <= :DT) AND "
                                        "(RSINTRCS_DT_END IS NULL)))"),
                         {{"CD", PrPr}, {"DT", Date1}}, false);
  RsIntrCsId = v.isValid() ? v.toInt() : -1;
  return true;
}

// The code must lead to exactly one social status marked KNDEMPL_UNIQ. None or several throw, so a
// return means that ScStId holds the one that matched.
bool TRecDBF::FindScSt(int code) {
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT ScSt.SCST_ID FROM SOCST ScSt INNER JOIN KINDEMPLOY KndEmpl ON "
                                                 "(KndEmpl.KNDEMPL_ID = ScSt.KNDEMPL_ID) WHERE (KndEmpl.KNDEMPL_CD = :CD) AND "
                                                 "(ScSt.KNDEMPL_UNIQ = 1)"),
                                  {{"CD", code}}, false);
  int rows = 0;
  for (; !q->Eof(); q->Next(), ++rows) ScStId = q->Fields(0).AsVariant().toInt();
  q->Close();
  if (rows > 1)
    Fail(QStringLiteral("Количество записей для значений поля 'Код V039' равном %1 в справочнике 'Социальный статус' больше 1 !")
             .arg(code));
  if (rows == 0)
    Fail(QStringLiteral("Не найдено уникальное соответствие значения поля 'Код V039' равное %1 в справочнике 'Социальный "
                        "статус' !")
             .arg(code));
  return true;
}

// Copies the current row of the S cursor into the fields and makes no look-up in the books, apart
// from the document patterns when they are asked for. Fam and Im are read near the start because
// the callers put them in front of the error text of whatever fails later.
void TRecDBF::ReadSRow(bool checkDocPattern) {
  TDataSet* s = FBlockS;
  BlockCd = loadDbfText(s, "BLOCK_CD");
  SlId = loadDbfText(s, "SL_ID");
  CodeMo = loadDbfText(s, "CODE_MO");
  if (VarIsClear(loadDbfValue(s, "FAM"))) Fail(QStringLiteral("Поле FAM не заполнено!"));
  Fam = loadDbfText(s, "FAM");
  if (VarIsClear(loadDbfValue(s, "IM"))) Fail(QStringLiteral("Поле IM не заполнено!"));
  Im = loadDbfText(s, "IM");
  Ot = loadDbfValue(s, "OT");
  W = loadDbfInt(s, "W");
  if (s->FieldByName(QStringLiteral("DR"))->IsNull()) Fail(QStringLiteral("Поле DR не заполнено!"));
  Dr = loadDbfDate(s, "DR");
  DocType = loadDbfIntValue(s, "DOCTYPE", cLoadInt);
  DocSer = loadDbfValue(s, "DOCSER");
  DocNum = loadDbfValue(s, "DOCNUM");
  // The patterns depend on the kind of document, so without one neither series nor number is
  // checked. Each of the two is tested only when filled. FAppProc must have been set, as
  // MakeRecord does.
  if (checkDocPattern && !VarIsClear(DocType)) {
    QString serPattern, nmbPattern, err, msg;
    if (!FAppProc->GetDcmPrsPattern(VarToIntDef(DocType, -1), serPattern, err, nmbPattern)) Fail(err);
    if (!VarIsClear(DocSer) && !DcmPrsPatternCheck(serPattern, VarToStr(DocSer), msg)) Fail(msg);
    if (!VarIsClear(DocNum) && !DcmPrsPatternCheck(nmbPattern, VarToStr(DocNum), msg)) Fail(msg);
  }
  Snils = loadDbfValue(s, "SNILS");
  DocDate = loadDbfValue(s, "DOCDATE");
  DocOrg = loadDbfValue(s, "DOCORG");
  DocOrg = LoadDocOrg(DocOrg);
  Adres = loadDbfValue(s, "ADRES");
  Smo = loadDbfText(s, "SMO");
  // In this and the other fields wrapped the same way a 0 in the file means "not given" and is
  // stored as null.
  VPolis = loadDbfNullIf(loadDbfIntValue(s, "VPOLIS", cLoadInt), 0);
  NPolis = loadDbfValue(s, "NPOLIS");
  SPolis = loadDbfValue(s, "SPOLIS");
  NextD = loadDbfOptIntValue(s, "NEXT_D", cLoadSmallInt);
  MoPr = loadDbfOptValue(s, "MO_PR");
  Vz = loadDbfOptValue(s, "VZ");
  NprMo = loadDbfValue(s, "NPR_MO");
  NprNum = loadDbfOptValue(s, "NPR_NUM");
  NprDate = loadDbfValue(s, "NPR_DATE");
  IdDokt = loadDbfText(s, "IDDOKT");
  Prvs = loadDbfInt(s, "PRVS");
  VidVme = loadDbfText(s, "VID_VME");
  CodeUsl = loadDbfText(s, "CODE_USL");
  UslOk = loadDbfInt(s, "USL_OK");
  Date1 = loadDbfDate(s, "DATE_1");
  Date2 = loadDbfDate(s, "DATE_2");
  DateIn = loadDbfDate(s, "DATE_IN");
  DateOut = loadDbfDate(s, "DATE_OUT");
  Dn = loadDbfNullIf(loadDbfIntValue(s, "DN", cLoadSmallInt), 0);
  Disp = loadDbfValue(s, "DISP");
  RsltD = loadDbfIntValue(s, "RSLT_D", cLoadInt);
  Rslt = loadDbfIntValue(s, "RSLT", cLoadInt);
  Ishod = loadDbfIntValue(s, "ISHOD", cLoadInt);
  NHistory = loadDbfText(s, "NHISTORY");
  Ds1 = loadDbfText(s, "DS1");
  Ds2 = loadDbfText(s, "DS2");
  Ds3 = loadDbfText(s, "DS3");
  ForPom = loadDbfInt(s, "FOR_POM");
  Profil = loadDbfInt(s, "PROFIL");
  ProfilK = loadDbfNullIf(loadDbfIntValue(s, "PROFIL_K", cLoadInt), 0);
  Lpu1 = loadDbfText(s, "LPU_1");
  Podr = loadDbfText(s, "PODR");
  NKsg = loadDbfText(s, "N_KSG");
  OsT002 = loadDbfText(s, "OS_T002");
  Tel = loadDbfValue(s, "TEL");
  PCel = loadDbfValue(s, "P_CEL");
  Reab = loadDbfSmallInt(s, "REAB");
  Npl = loadDbfIntValue(s, "NPL", cLoadSmallInt);
  NplCf = loadDbfNumericValue(s, "NPL_CF", 4);
  Mop = loadDbfOptValue(s, "MOP");
  CZab = loadDbfNullIf(loadDbfIntValue(s, "C_ZAB", cLoadInt), 0);
  PPer = loadDbfIntValue(s, "P_PER", cLoadInt);
  // The file numbers the first two values the other way round from the database key they are bound
  // to: 1 is stored as 2 and 2 as 1. Other values pass unchanged.
  if (!VarIsClear(PPer)) {
    const qint64 p = VarToIntDef(PPer, 0);
    if (p == 1) PPer = 2;
    else if (p == 2) PPer = 1;
  }
  const QVariant ds1t = loadDbfIntValue(s, "DS1_T", cLoadInt);
  // Here 0 is a real value, so only a null becomes -1. STAD differs: its 0 means none and is set
  // to -1 just below.
  Ds1T = VarIsClear(ds1t) ? -1 : ds1t.toInt();
  Stad = loadDbfInt(s, "STAD");
  if (Stad == 0) Stad = -1;
  // An oncology record needs both values. DS1_T 0 with STAD 3 makes one, while DS1_T 0 with STAD 0
  // makes none.
  if (Ds1T != -1 && Stad != -1) {
    // A 0 or a null gives -1, which loadDbfKey turns into NULL when the three values are handed
    // over below.
    const auto onc = [s](const char* name) {
      const int v = loadDbfInt(s, name);
      return v == 0 ? -1 : v;
    };
    OnkT = onc("ONK_T"), OnkN = onc("ONK_N"), OnkM = onc("ONK_M");
    PrsSlOnc()->Clear();
    PrsSlOnc()->SetOncRsnId(Ds1T);
    PrsSlOnc()->SetDsunCd(loadDbfNoPoints(Ds1));
    PrsSlOnc()->SetDt(Date1);
    PrsSlOnc()->SetOncStgId(Stad);
    PrsSlOnc()->SetOncTmrId(loadDbfKey(OnkT));
    PrsSlOnc()->SetOncNdId(loadDbfKey(OnkN));
    PrsSlOnc()->SetOncMtsId(loadDbfKey(OnkM));
    FHasOnc = true;
  }
}

// One operation of an in-patient case, from an S or a U row alike. It calls FindMedPersSet, so
// LpuId and PodrId have to be known; an unknown operation code leaves OperId null, and SavePrsCs
// then writes no row for it.
TPrsCsOp TRecDBF::CsOpOf(TDataSet* row) {
  TPrsCsOp op;
  op.MdPrsSetId = FindMedPersSet(loadDbfText(row, "IDDOKT"), loadDbfInt(row, "PRVS"));
  op.DtBeg = loadDbfDate(row, "DATE_IN");
  op.DtEnd = loadDbfDate(row, "DATE_OUT");
  op.OperId = FindOperId(loadDbfText(row, "VID_VME"));
  op.Cnt = LoadCount(loadDbfFloat(row, "KOL_USL"), QStringLiteral("KOL_USL"));
  return op;
}

// Adds the U rows of this SL_ID as services of their own, behind the service ReadRecord has
// already made from the S row. SaveVisits relies on that order, since it ties the oncology record
// to the first service.
void TRecDBF::ReadBlockUAsUsl() {
  const QString u = QStringLiteral("U");
  for (bool on = loadDbfSeek(FBlockU, u, SlId); on && loadDbfInBlock(FBlockU, u, SlId); FBlockU->Next()) {
    auto usl = std::make_unique<TBlockUsl>(FDtMdObj);
    const QString rowDokt = loadDbfText(FBlockU, "IDDOKT");
    // A U row without a doctor code takes the doctor of the S row, while the speciality still
    // comes from the U row itself.
    usl->MdPrsSetId = FindMedPersSet(DoctCd(rowDokt).isEmpty() ? IdDokt : rowDokt, loadDbfInt(FBlockU, "PRVS"));
    usl->VisDt = loadDbfDate(FBlockU, "DATE_IN");
    usl->CodeUsl = loadDbfText(FBlockU, "CODE_USL");
    usl->UslCd = FindUslByCdExt(usl->CodeUsl, IsTele(FBlockU), usl->VisDt);
    usl->OperCd = loadDbfText(FBlockU, "VID_VME");
    usl->OperId = FindOperId(usl->OperCd);
    usl->Qty = loadDbfNumeric(FBlockU, "KOL_USL", 2);
    usl->PrfMdId = loadDbfInt(FBlockU, "PROFIL");
    const QString ds = loadDbfText(FBlockU, "DS1");
    // An empty DS1 leaves the service's initial value in place. SaveVisDS writes no diagnosis for
    // a service whose main code is empty.
    if (!ds.isEmpty()) usl->Ds1 = ds;
    FBlockUslLst.push_back(std::move(usl));
  }
}

// The other way to read the U rows: they become additional operations of the one service passed
// in, not services of their own. They are looked up as of Date1, and an unknown code is an error
// here, unlike in FindOperId.
void TRecDBF::ReadBlockUAsOperAdd(TBlockUsl& usl) {
  const QString u = QStringLiteral("U");
  for (bool on = loadDbfSeek(FBlockU, u, SlId); on && loadDbfInBlock(FBlockU, u, SlId); FBlockU->Next()) {
    auto* op = static_cast<TVisUslOperAdd*>(usl.OperAddLst()->GetItem(usl.OperAddLst()->AddNew(FDtMdObj)));
    op->Oper()->SetOperCd(loadDbfText(FBlockU, "VID_VME"));
    if (!op->Oper()->FindByCdOnDate(Date1)) Fail(op->Oper()->LastError());
  }
}

// Builds the directions in memory only. The patient and the oncology record they belong to have no
// ids yet, so SavePrsDirLst fills those in before it posts.
void TRecDBF::ReadBlockN() {
  const QString n = QStringLiteral("N");
  for (bool on = loadDbfSeek(FBlockN, n, SlId); on && loadDbfInBlock(FBlockN, n, SlId); FBlockN->Next()) {
    auto dir = std::make_unique<TPrsDir>(FDtMdObj);
    const QDate dt = loadDbfDate(FBlockN, "NAPR_DATE");
    dir->SetDt(dt);
    const QVariant kind = loadDbfIntValue(FBlockN, "NAPR_V", cLoadInt), mth = loadDbfIntValue(FBlockN, "NAZ_V", cLoadInt);
    dir->SetDirKndId(VarIsClear(kind) ? -1 : kind.toInt());
    dir->SetMthDgnsTdId(VarIsClear(mth) ? -1 : mth.toInt());
    dir->SetNmb(loadDbfStr(loadDbfOptValue(FBlockN, "NAPR_NUM")));
    const QVariant mo = loadDbfValue(FBlockN, "NAPR_MO");
    // An empty NAPR_MO is let through here; SavePrsDirLst later reports a direction whose
    // institution has no id and skips it.
    if (!VarIsClear(mo)) {
      dir->Lpu()->SetLpuCd(VarToStr(mo).trimmed());
      if (!dir->Lpu()->FindByCd()) Fail(dir->Lpu()->LastError());
    }
    const QVariant usl = loadDbfValue(FBlockN, "NAPR_USL");
    if (!VarIsClear(usl)) {
      dir->Oper()->SetOperCd(VarToStr(usl));
      // The operation is looked up as of the direction's own date, not the date of the treatment.
      if (!dir->Oper()->FindByCdOnDate(dt)) Fail(dir->Oper()->LastError());
    }
    FPrsDirLst.push_back(std::move(dir));
  }
}

// A trial read: it converts the fields of the record and its U and N rows and throws the results
// away, so a value that can't be read is found before anything is looked up or written. Codes are
// not checked against the books here, nor are document patterns.
bool TRecDBF::ReadValues() {
  FLastError.clear();
  try {
    ReadSRow(false);
    const std::pair<TClientDataSet*, std::vector<const char*>> others[] = {
        {FBlockU, {"IDDOKT", "PRVS", "DATE_IN", "DATE_OUT", "CODE_USL", "VID_VME", "KOL_USL", "PROFIL", "DS1", "NPL", "NPL_CF"}},
        {FBlockN, {"NAPR_DATE", "NAPR_V", "NAZ_V", "NAPR_MO", "NAPR_USL"}}};
    for (const auto& [ds, fields] : others) {
      const QString block = ds == FBlockU ? QStringLiteral("U") : QStringLiteral("N");
      for (bool on = loadDbfSeek(ds, block, SlId); on && loadDbfInBlock(ds, block, SlId); ds->Next()) {
        for (const char* f : fields) (void)loadDbfValue(ds, f);
        (void)loadDbfDate(ds, ds == FBlockU ? "DATE_IN" : "NAPR_DATE");
        if (ds == FBlockU) (void)loadDbfFloat(ds, "KOL_USL"), (void)IsTele(ds);
        else (void)loadDbfOptValue(ds, "NAPR_NUM");
      }
    }
    (void)IsTele(FBlockS);
    return true;
  } catch (const std::exception& e) {
    FLastError = QStringLiteral("%1 %2 %3").arg(Fam, Im, ExceptionMessage(e));
    return false;
  }
}

// Reads the record and resolves its codes to ids, stopping at the first failure with Fam and Im in
// front of the text. The order matters: the institution and the department come before the medical
// staff, and the service before the operations that depend on it. The result feeds WriteRecord.
bool TRecDBF::ReadRecord(bool checkDocPattern, bool formatMIAC) {
  FLastError.clear();
  try {
    ReadSRow(checkDocPattern);
    const QVariant insc = One(QStringLiteral("SELECT INSC_CD FROM INSCOMP WHERE INSC_CDE = :CD"), {{"CD", Smo}}, false);
    if (!insc.isValid()) Fail(QStringLiteral("Не найдена СМО: '%1'").arg(Smo));
    InscCd = insc.toInt();
    // When only patients are loaded, the insurer is the last thing needed. The ids below stay at
    // -1 or null, and WriteRecord stops early to match.
    if (FPrsDataOnly) return true;
    bool tele = false;
    // The telemedicine flag and the examination kind are looked for only with USL_OK 3; for the
    // others the service is sought with the flag off.
    if (UslOk == 3) {
      tele = IsTele(FBlockS);
      FindMdExmTp();
    }
    UslCd = formatMIAC ? FindUslByCdMiac(CodeUsl, tele, Date1) : FindUslByCdExt(CodeUsl, tele, Date1);
    if (VarIsClear(UslCd))
      Fail(QStringLiteral("Не найдена услуга: '%1' (телеаудио = %2) или существует несколько активных услуг")
               .arg(CodeUsl)
               .arg(tele ? 1 : 0));
    const QVariant selr = One(QStringLiteral("SELECT SELR_CD FROM USL WHERE USL_CD = :CD"), {{"CD", UslCd}}, false);
    if (!selr.isValid() || selr.isNull()) Fail(NotIntMsg(QString()));
    // SelrCd steers the writing: 3 makes SaveVisits create a case for the visits, and 1 makes
    // SaveVisUsl put the special occurrences on the service itself.
    SelrCd = selr.toInt();
    OperId = FindOperId(VidVme);
    if (!FindPodr())
      Fail(QStringLiteral("Не найден код подразделения МО: '%1' (PODR = %2, PROFIL = %3, PROFIL_K = %4)")
               .arg(Lpu1, Podr)
               .arg(Profil)
               .arg(VarIsClear(ProfilK) ? QStringLiteral("не задано") : VarToStr(ProfilK)));
    const QVariant lpu = One(QStringLiteral("SELECT DISTINCT LPU_ID FROM LPU WHERE LPU_CD = :CD"), {{"CD", CodeMo}}, false);
    if (!lpu.isValid()) Fail(QStringLiteral("Не найден код ЛПУ: %1").arg(CodeMo));
    LpuId = lpu.toInt();
    // A file of another institution is refused. Without the global settings the installed id
    // counts as -1, so a real institution doesn't match either.
    if (LpuId != (gGlbVar ? gGlbVar->LpuId : -1)) Fail(QStringLiteral("Код загружаемого ЛПУ отличается от кода установленного ЛПУ"));
    MdPrsSetId = FindMedPersSet(IdDokt, Prvs);
    // The interruption reason and its coefficient are read only for a record with a clinical
    // group. Without a reason RsIntrCsId stays -1, and SavePrsCs then stores no coefficient.
    if (!NKsg.isEmpty()) {
      const QVariant csg = One(QStringLiteral("SELECT CSG_ID FROM CLINSTATGRP WHERE (CSG_NMB = :NMB) AND ((:DT BETWEEN "
                                              "CSG_DT_BEG AND CSG_DT_END) OR ((CSG_DT_BEG <= :DT) AND (CSG_DT_END IS NULL)))"),
                               {{"NMB", NKsg}, {"DT", Date1}}, false);
      if (!csg.isValid()) Fail(QStringLiteral("Не найдена КСГ: %1").arg(NKsg));
      CsgId = csg.toInt();
      const QVariant prPr = loadDbfOptValue(FBlockS, "PR_PR");
      if (!VarIsClear(prPr)) {
        PrPr = LoadInt(VarToIntDef(prPr, 0), QStringLiteral("PR_PR"));
        FindRsIntrCs();
        if (RsIntrCsId == -1) Fail(QStringLiteral("Не найдено значение причины прерванного случая: %1").arg(PrPr));
        KoefPr = VarToFloatDef(loadDbfOptNumericValue(FBlockS, "KOEF_PR", 2), 1.0);
      }
    }
    // Checks that an id exists in its book. When DISP is filled, the value is not checked but set
    // to null through the reference, so neither result nor outcome is written for such a record.
    const auto mustExist = [this](QVariant& v, const char* table, const char* key, const char* text) {
      if (!VarIsClear(Disp)) {
        v = VarNull();
        return;
      }
      if (VarIsClear(v)) return;
      if (!One(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :ID").arg(QLatin1String(key), QLatin1String(table)),
               {{"ID", v}}, false)
               .isValid())
        Fail(QString::fromUtf8(text).arg(VarToIntDef(v, 0)));
    };
    mustExist(Rslt, "RSLTOBR", "RSLTOBR_ID", "Не найден результат обращения: %1");
    mustExist(Ishod, "ISHODZAB", "ISHDZAB_ID", "Не найден исход заболевания: %1");
    if (!One(QStringLiteral("SELECT DSUN_CD FROM DIAGNS WHERE DSUN_CD = :CD"), {{"CD", loadDbfNoPoints(Ds1)}}, false).isValid())
      Fail(QStringLiteral("Не найден диагноз: %1").arg(Ds1));
    if (!OsT002.trimmed().isEmpty())
      for (const QString& cd : loadDbfSplit(OsT002)) {
        // These two codes are passed over here and again in SaveSpcOccurs. The two tests have to
        // stay alike, or a code would be checked but not written, or the reverse.
        if (cd == QLatin1String("5") || cd == QLatin1String("6")) continue;
        if (!One(QStringLiteral("SELECT SPCOCCUR_ID FROM SPCOCCURENCE WHERE (SPCOCCUR_CD = :CD) AND (USLTP_ID = 1)"),
                 {{"CD", cd}}, false)
                 .isValid())
          Fail(QStringLiteral("Не найден особый случай: %1").arg(cd));
      }
    if (!VarIsClear(PCel) && !VarToStr(PCel).trimmed().isEmpty()) {
      const QVariant gl = One(QStringLiteral("SELECT VISGL_CD FROM VISGOAL WHERE VISGL_CD_V025 = :CD"),
                              {{"CD", VarToStr(PCel).trimmed()}}, false);
      if (!gl.isValid()) Fail(QStringLiteral("Не найдена цель посещения: %1").arg(VarToStr(PCel)));
      VisGlCd = gl;
    }
    if (!VarIsClear(NprMo)) {
      const QVariant dirLpu = One(QStringLiteral("SELECT DISTINCT LPU_ID FROM LPU WHERE LPU_CD = :CD"),
                                  {{"CD", VarToStr(NprMo).trimmed()}}, false);
      if (!dirLpu.isValid()) Fail(QStringLiteral("Не найден код ЛПУ, выдавшего направление: %1").arg(VarToStr(NprMo)));
      DirLpuId = dirLpu;
      // The date is required because GetPrsDir finds and stores a referral by patient, institution
      // and date.
      if (VarIsClear(NprDate)) Fail(QStringLiteral("Не указана дата направления от ЛПУ: %1").arg(VarToStr(NprMo)));
    }
    if (UslOk == 1 || UslOk == 2) {
      // The operation of the S row goes in first, and the U rows follow. SavePrsCs takes index 0
      // for the main operation.
      FPrsCsOpLst.push_back(CsOpOf(FBlockS));
      const QString u = QStringLiteral("U");
      for (bool on = loadDbfSeek(FBlockU, u, SlId); on && loadDbfInBlock(FBlockU, u, SlId); FBlockU->Next())
        FPrsCsOpLst.push_back(CsOpOf(FBlockU));
    }
    if (UslOk == 3 || UslOk == 4) {
      auto usl = std::make_unique<TBlockUsl>(FDtMdObj);
      usl->MdPrsSetId = FindMedPersSet(IdDokt, Prvs);
      usl->VisDt = DateIn;
      usl->CodeUsl = CodeUsl;
      usl->UslCd = FindUslByCdExt(CodeUsl, IsTele(FBlockS), usl->VisDt);
      usl->OperId = FindOperId(VidVme);
      usl->OperCd = VidVme;
      usl->Qty = loadDbfNumeric(FBlockS, "KOL_USL", 2);
      usl->PrfMdId = Profil;
      usl->ClosesCase = true;
      usl->Ds1 = Ds1, usl->Ds2 = Ds2, usl->Ds3 = Ds3;
      // The reference is taken before the pointer is moved into the list. The move hands over
      // ownership but leaves the object at its address, so it stays valid for the call below.
      TBlockUsl& first = *usl;
      FBlockUslLst.push_back(std::move(usl));
      if (FBlockUAsVisUslOperAdd) ReadBlockUAsOperAdd(first);
      else ReadBlockUAsUsl();
    }
    // Directions are read only in the mode where the U rows are services.
    if (!FBlockUAsVisUslOperAdd) ReadBlockN();
    return true;
  } catch (const std::exception& e) {
    FLastError = QStringLiteral("%1 %2 %3").arg(Fam, Im, ExceptionMessage(e));
    return false;
  }
}

// ------------------------------------------------------------ writing

QDate TRecDBF::FreePolicyDtBeg(TDtMdObj* dtMdObj, int prsCd) {
  // Reads on the write transaction, so policies inserted earlier in the same load count as taken
  // too.
  const int tpp = gGlbVar ? gGlbVar->TppCdOms : 1;
  // Every start the patient's compulsory policies take from 01.01.2014 on;
  // the first day not among them.
  TIBSQL* q = dtMdObj->RunShared(QStringLiteral("SELECT DISTINCT PRSINS_DT_BEG FROM PERSINS WHERE (PRS_CD = :PRS) AND "
                                                "(TPP_CD = :TPP) AND (PRSINS_DT_BEG >= :DT) ORDER BY 1"),
                                 {{"PRS", prsCd}, {"TPP", tpp}, {"DT", QDate(2014, 1, 1)}}, true);
  QDate dt(2014, 1, 1);
  for (; !q->Eof(); q->Next()) {
    const QDate taken = q->Fields(0).AsVariant().toDate();
    // The starts come sorted and without repeats, so the first one that differs from the expected
    // day shows a gap. With 01.01.2014, 02.01.2014 and 05.01.2014 taken, the walk stops at the
    // third and returns 03.01.2014; with none taken it returns 01.01.2014.
    if (taken != dt) break;
    dt = dt.addDays(1);
  }
  q->Close();
  return dt;
}

// Fills the patient object from the record and posts it, with an attachment and a social status
// when the record has them. After this PrsCd() gives the id that the later savers need, so it has
// to run first.
void TRecDBF::SavePerson() {
  Person()->Clear();
  Person()->LpuLst()->Clear();
  Person()->Hist()->SetSurname(Fam);
  Person()->Hist()->SetName(Im);
  Person()->Hist()->SetPatronymic(Ot);
  Person()->Hist()->SetSex(W == 1 ? QStringLiteral("М") : QStringLiteral("Ж"));
  Person()->SetDtBirth(Dr);
  Person()->DcmPrsId = DocType;
  Person()->SetPaspSer(DocSer);
  Person()->SetPaspNmb(DocNum);
  Person()->PaspDescr = DocOrg;
  Person()->SetPaspDt(DocDate);
  // The block Z layout does not set these values here, and the cache key further down leaves them
  // out in the same way.
  if (!FZLayout) {
    Person()->SetSnils(Snils);
    Person()->PhoneHome = Tel;
    Person()->SetAddrReg(Adres);
    Person()->SetAddrPlc(VarNull());
  }
  // The attachment starts on Date1. An unknown institution code is an error, not a reason to leave
  // the attachment out.
  if (!VarIsClear(MoPr)) {
    TLPU lpu(FDtMdObj);
    lpu.SetLpuCd(VarToStr(MoPr).trimmed());
    if (!lpu.FindByCd())
      Fail(FZLayout ? lpu.LastError() : QStringLiteral("%1 (Поле MO_PR = '%2')").arg(lpu.LastError(), VarToStr(MoPr)));
    auto* att = static_cast<TPrsLPU*>(Person()->LpuLst()->GetItem(Person()->LpuLst()->AddNew(FDtMdObj)));
    att->SetLpuId(lpu.Id());
    att->SetDtBeg(Date1);
  }
  if (!VarIsClear(Vz) && !FZLayout) {
    FindScSt(LoadInt(VarToIntDef(Vz, 0), QStringLiteral("VZ")));
    auto* st = static_cast<TPrsScSt*>(Person()->ScStLst()->GetItem(Person()->ScStLst()->AddNew(FDtMdObj)));
    st->SetScStId(ScStId);
    st->SetDtBeg(Date1);
  }
  // A patient whose values an earlier record of the load posted is that
  // record's patient: only his attachment and social status are posted.
  QString key;
  int knownId = -1;
  if (FPrsKeyCache) {
    // The key has to hold the values that decide what Post writes for the patient. If a field is
    // set above but left out here, a second record that differs only in it would be taken for the
    // same patient and its value would not be posted.
    key = QStringLiteral("PERSON") +
          LoadCacheKey({Fam, Im, Ot, W, Dr, DocType, DocSer, DocNum, DocOrg, DocDate}) +
          (FZLayout ? QString() : LoadCacheKey({Snils, Tel, Adres}));
    const auto it = FPrsKeyCache->find(key);
    if (it != FPrsKeyCache->end()) knownId = it->second;
  }
  TStringList log;
  // PostKnown is given the id from the cache, while Post is left to settle which patient this is.
  const bool ok = knownId != -1 ? Person()->PostKnown(knownId, &log) : Person()->Post(&log);
  for (int i = 0; i < log.Count(); ++i) FMsgLst->append(log.Strings(i));
  if (!ok) Fail(Person()->LastError());
  // Stored only after a successful post and only with a real id, since -1 is the mark for
  // "unknown" in the look-up above.
  if (!key.isEmpty() && PrsCd() != -1) (*FPrsKeyCache)[key] = PrsCd();
}

// Looks for the policy in three steps, in the load's own cache, with the insurer itself and with
// insurers whose INSC_ID_DLG points to it, and inserts one only when all three fail.
void TRecDBF::SavePrsIns() {
  const int tpp = gGlbVar ? gGlbVar->TppCdOms : 1;
  // In SQL a comparison with NULL is not true, so an empty series or number has to be tested with
  // IS NULL. The parameter then doesn't appear in the statement; that is why params gets SER and
  // NMB only for filled values. The two conditions must stay the same.
  const auto eqOrNull = [](const char* col, const char* param, const QVariant& v) {
    return VarIsClear(v) ? QStringLiteral("(%1 IS NULL)").arg(QLatin1String(col))
                         : QStringLiteral("(%1 = :%2)").arg(QLatin1String(col), QLatin1String(param));
  };
  TLoadDbfParams params{{"PRS", PrsCd()}, {"TPP", tpp}, {"INSC", InscCd}};
  if (!VarIsClear(SPolis)) params.emplace_back("SER", VarToStr(SPolis));
  if (!VarIsClear(NPolis)) params.emplace_back("NMB", VarToStr(NPolis));
  // A policy found or inserted for the same values earlier in the load is found again.
  QString key;
  if (FPrsKeyCache) {
    key = QStringLiteral("PERSINS") + LoadCacheKey({PrsCd(), tpp, InscCd, SPolis, NPolis});
    // Only the presence of the key counts; the stored 1 has no meaning.
    if (FPrsKeyCache->count(key)) return;
  }
  const auto found = [this, &key] {
    if (!key.isEmpty()) (*FPrsKeyCache)[key] = 1;
  };
  const QString cond = eqOrNull("PRSINS_POLICY_SER", "SER", SPolis) + " AND " + eqOrNull("PRSINS_POLICY_NMB", "NMB", NPolis);
  if (One("SELECT PRSINS_ID FROM PERSINS WHERE (PRS_CD = :PRS) AND (TPP_CD = :TPP) AND (INSC_CD = :INSC) AND " + cond, params,
          true)
          .isValid()) {
    found();
    return;
  }
  if (One("SELECT PRSINS_ID FROM PERSINS WHERE (PRS_CD = :PRS) AND (TPP_CD = :TPP) AND (INSC_CD IN (SELECT INSC_CD FROM "
          "INSCOMP WHERE INSC_ID_DLG = :INSC)) AND " +
              cond,
          params, true)
          .isValid()) {
    found();
    return;
  }
  // The start is not taken from the file: it is the first day from 01.01.2014 on which none of the
  // patient's compulsory policies begins.
  const QDate dtBeg = FreePolicyDtBeg(FDtMdObj, PrsCd());
  Exec(QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, "
                      "PRSINS_DT_BEG, PLCYTP_ID) VALUES (:ID, :PRS, :TPP, :INSC, :SER, :NMB, :DT, :TP)"),
       {{"ID", NewId("GEN_PRSINS_ID")}, {"PRS", PrsCd()}, {"TPP", tpp}, {"INSC", InscCd}, {"SER", loadDbfParam(SPolis)},
        {"NMB", loadDbfParam(NPolis)}, {"DT", dtBeg}, {"TP", loadDbfParam(VPolis)}});
  found();
  FMsgLst->append(QStringLiteral("  PERSINS: PrsId: %1, %2, %3 %4").arg(PrsCd()).arg(Smo, loadDbfStr(SPolis), loadDbfStr(NPolis)));
}

void TRecDBF::SavePrsCrd() {
  // A card needs both a number and a department. When only patients load, PodrId is still -1 and
  // the method ends here.
  if (NHistory.isEmpty() || PodrId == -1) return;
  // Both finds on whole keys: with the department alone (the index's first
  // part) each would read every card of the department, and a load of many
  // cards would slow down with each card it writes.
  const QVariant holder = One(QStringLiteral("SELECT PRS_CD FROM PERSCRD WHERE ((PODR_ID = :PODR) AND (PRSCRD_NMB = :N1) OR "
                                             "(PODR_ID = :PODR) AND (PRSCRD_NMB = :N2)) AND (PRSCRD_SUFF_CD IS NULL)"),
                              {{"PODR", PodrId}, {"N1", NHistory}, {"N2", NHistory + "_"}}, true);
  // The patient's cards by his key only ("+ 0" keeps the department's index out).
  const QVariant own = One(QStringLiteral("SELECT PRS_CD FROM PERSCRD WHERE (PRS_CD = :PRS) AND (PODR_ID + 0 = :PODR) AND "
                                          "(PRSCRD_SUFF_CD IS NULL)"),
                           {{"PRS", PrsCd()}, {"PODR", PodrId}}, true);
  // Cards are stored with "_" behind the number, so for "123" both "123" and "123_" were searched.
  // If either exists, no card is written, whoever holds it.
  if (holder.isValid()) {
    // Another patient's card of this number: said, not given to this one.
    if (holder.toInt() != PrsCd())
      FMsgLst->append(QStringLiteral("Номер карты %1 в подразделении уже выдан пациенту %2").arg(NHistory).arg(holder.toInt()));
    return;
  }
  // A patient who has a card without a suffix in this department gets no second one, even if its
  // number differs.
  if (own.isValid()) return;
  try {
    Exec(QStringLiteral("INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_NMB_EXT, PRSCRD_IN_ARCHIVE) VALUES (:PRS, "
                        ":PODR, :NMB, :EXT, 0)"),
         {{"PRS", PrsCd()}, {"PODR", PodrId}, {"NMB", NHistory + "_"}, {"EXT", NHistory}});
  } catch (const std::exception& e) {
    Fail(QStringLiteral("PrsId: %1 %2").arg(PrsCd()).arg(ExceptionMessage(e)));
  }
  FMsgLst->append(QStringLiteral("  PERSCRD: PrsId: %1, %2").arg(PrsCd()).arg(NHistory + "_"));
}

// Finds the referral by patient, institution and date, or inserts it. Several savers of one record
// call it; since the search runs on the write transaction, the second call finds the row the first
// one wrote. No NPR_MO means no referral, and the key is null.
QVariant TRecDBF::GetPrsDir() {
  if (VarIsClear(NprMo)) return VarNull();
  const QVariant found = One(QStringLiteral("SELECT PRSDIR_CD FROM PERSDIR WHERE (PRS_CD = :PRS) AND (LPU_ID = :LPU) AND "
                                            "(PRSDIR_DT = :DT)"),
                             {{"PRS", PrsCd()}, {"LPU", DirLpuId}, {"DT", NprDate}}, true);
  if (found.isValid()) return found;
  const int id = NewId("GEN_PRSDIR_CD");
  Exec(QStringLiteral("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, LPU_ID, PRSDIR_NMB, PRSDIR_DT, PRSDIR_MSE) VALUES (:ID, :PRS, "
                      ":LPU, :NMB, :DT, 0)"),
       {{"ID", id}, {"PRS", PrsCd()}, {"LPU", DirLpuId}, {"NMB", loadDbfParam(NprNum)}, {"DT", NprDate}});
  FMsgLst->append(QStringLiteral("  PERSDIR: PrsId: %1, ЛПУ: %2, Дата: %3")
                      .arg(PrsCd())
                      .arg(VarToStr(NprMo), DateToStr(VarToDate(NprDate).value_or(QDate()))));
  return id;
}

// USL_OK picks the form of the treatment: 1 and 2 give one case of stay, 3 and 4 give visits.
// Another value writes nothing and is no error. The update flag matters for visits only.
void TRecDBF::SaveTreatment(bool updateEnabled) {
  if (UslOk == 1 || UslOk == 2) SavePrsCs();
  else if (UslOk == 3 || UslOk == 4) SaveVisits(updateEnabled);
}

// Stores the day count after the case and its dates are written, since the object is loaded back
// from those rows. When its days are picked one by one the caller's number is used, otherwise the
// object counts them from the case.
void TRecDBF::SetPrsCsDayCnt(int prsCsId, int pickedDays) {
  TPrsCs cs(FDtMdObj);
  cs.SetQueryOnRead(false);
  cs.SetId(prsCsId);
  if (!cs.Load()) Fail(cs.LastError());
  // Picked days are the rows just written in this transaction.
  const int days = cs.PrsCsDtSel() ? pickedDays : cs.GetDaysCount();
  Exec(QStringLiteral("UPDATE PERSCURS SET PRSCS_DAY_CNT = :CNT WHERE PRSCS_CD = :ID"), {{"CNT", days}, {"ID", prsCsId}});
}

// A case is recognised by patient, Date1 and number 1. Diagnoses, operations, dates and the day
// count are written only with a new case; for one already there just the special occurrences are
// completed, so loading the same record again doesn't double its rows.
void TRecDBF::SavePrsCs() {
  if (VarIsClear(UslCd)) return;
  const int tpp = gGlbVar ? gGlbVar->TppCdOms : 1;
  const QVariant prsDirCd = GetPrsDir();
  QVariant csId = One(QStringLiteral("SELECT PRSCS_CD FROM PERSCURS WHERE (PRS_CD = :PRS) AND (PRSCS_DT_BEG = :DT) AND "
                                     "(PRSCS_NMB = 1)"),
                      {{"PRS", PrsCd()}, {"DT", Date1}}, true);
  if (!csId.isValid()) {
    const int id = NewId("GEN_PRSCS_CD");
    csId = id;
    Exec(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_NMB, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_HIST_NMB, "
                        "MDPRSSET_ID, TPP_CD, USLGRP_ID, RSLTOBR_ID, ISHDZAB_ID, USL_ID, RGNSELTP_ID, OSSIDACCTP_ID, "
                        "PRSCSINPTP_ID, MDHLPFRM_ID, PRFMD_ID, PRSCS_EDIT_CLOSED, CSG_ID, PODR_ID, LPU_ID, PRSCS_DSP_EXISTS, "
                        "PRFBD_ID, PRSCS_CLOSED, PRSDIR_CD, PRSCS_NPL, PRSCS_NPL_CF, RSINTRCS_ID, RSINTRCS_CF) VALUES (:ID, "
                        ":PRS, 1, :DT1, :DT2, :HIST, :SET, :TPP, :GRP, :RSLT, :ISHOD, :USL, 0, 0, :INP, :FRM, :PRF, 0, :CSG, "
                        ":PODR, :LPU, 0, :PRFBD, 1, :DIR, :NPL, :NPLCF, :RS, :RSCF)"),
         {{"ID", id}, {"PRS", PrsCd()}, {"DT1", Date1}, {"DT2", Date2}, {"HIST", NHistory}, {"SET", loadDbfKey(MdPrsSetId)},
          {"TPP", tpp}, {"GRP", UslOk}, {"RSLT", loadDbfParam(Rslt)}, {"ISHOD", loadDbfParam(Ishod)}, {"USL", UslCd},
          {"INP", loadDbfParam(PPer)}, {"FRM", loadDbfKey(ForPom)}, {"PRF", loadDbfKey(Profil)}, {"CSG", loadDbfKey(CsgId)},
          {"PODR", loadDbfKey(PodrId)}, {"LPU", loadDbfKey(LpuId)}, {"PRFBD", loadDbfParam(ProfilK)},
          {"DIR", loadDbfParam(prsDirCd)}, {"NPL", loadDbfParam(Npl)}, {"NPLCF", loadDbfParam(NplCf)},
          {"RS", loadDbfKey(RsIntrCsId)}, {"RSCF", RsIntrCsId == -1 ? VarNull() : QVariant(loadDbfRound2(KoefPr))}});
    const QString line = QStringLiteral("  PERSCURS: PrsCsId: %1, PrsId: %2, № ист: %3, ДатаНач: %4, ДатаКон: %5")
                             .arg(id)
                             .arg(PrsCd())
                             .arg(NHistory, DateToStr(Date1), DateToStr(Date2));
    FMsgLst->append(line);
    static const QString dgnsSql =
        QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (:ID, :DS, :TP)");
    Exec(dgnsSql, {{"ID", id}, {"DS", loadDbfNoPoints(Ds1)}, {"TP", 1}});
    const std::pair<const QString*, int> others[] = {{&Ds2, 2}, {&Ds3, 3}};
    for (const auto& [list, tp] : others) {
      if (list->trimmed().isEmpty()) continue;
      for (const QString& ds : loadDbfSplit(*list)) {
        // A diagnosis that the table refuses ends the record, and the message adds the likely
        // reason: the same code already stands in the case under another type.
        try {
          Exec(dgnsSql, {{"ID", id}, {"DS", loadDbfNoPoints(ds)}, {"TP", tp}});
        } catch (const std::exception& e) {
          const QString why = tp == 2 ? QStringLiteral("Возможно сопутствующий диагноз %1 уже указан в качестве основного!").arg(ds)
                                      : QStringLiteral("Возможно осложняющий диагноз %1 уже указан в качестве основного или "
                                                       "сопутствующего!")
                                            .arg(ds);
          Fail(QStringLiteral("Ошибка: %1;%2Причина: %3").arg(ExceptionMessage(e), QString(QChar(13)), why));
        }
      }
    }
    std::vector<QDate> dates;
    const bool several = FPrsCsOpLst.size() > 1;
    for (size_t i = 0; i < FPrsCsOpLst.size(); ++i) {
      const TPrsCsOp& op = FPrsCsOpLst[i];
      // Rows without a known operation are left out, and their date doesn't count as a day of the
      // case either.
      if (VarIsClear(op.OperId)) continue;
      Exec(QStringLiteral("INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID, PRSCSOP_DT_BEG, PRSCSOP_DT_END, "
                          "PRSCSOP_CNT, MDPRSSET_ID, PRSCSOP_MAIN) VALUES (:ID, :CS, :OPER, :DT1, :DT2, :CNT, :SET, :MAIN)"),
           {{"ID", NewId("GEN_PRSCSOP_ID")}, {"CS", id}, {"OPER", op.OperId}, {"DT1", op.DtBeg}, {"DT2", op.DtEnd},
            {"CNT", op.Cnt}, {"SET", loadDbfKey(op.MdPrsSetId)}, {"MAIN", i == 0 && several ? 1 : 0}});
      // For USL_OK 2 the dates of the operations are the days of treatment. Two operations on one
      // day give one day.
      if (UslOk == 2 && std::find(dates.begin(), dates.end(), op.DtBeg) == dates.end()) dates.push_back(op.DtBeg);
    }
    if (UslOk == 2) {
      for (const QDate& d : dates)
        Exec(QStringLiteral("INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (:ID, :DT)"), {{"ID", id}, {"DT", d}});
      // From the 1st to the 3rd is daysTo 2, plus 1 makes 3 expected days. If the operations cover
      // only two of them, a line goes to the log and the case is still written.
      if (Date1.daysTo(Date2) + 1 != qint64(dates.size()))
        FMsgLst->append(line + QStringLiteral("; Проверьте количество пациенто/дней!"));
    }
    SetPrsCsDayCnt(id, int(dates.size()));
  }
  SaveSpcOccurs("PERSCURSSPCOCCUR", "PRSCS_ID", csId, Date2, QString());
}

// Ties the special occurrences of the record to a case, a stay or a service. Table and column
// names are pasted into the SQL and must be constants of the code. The index date decides which
// entry of the book is meant; a code without an entry in force that day is passed over silently.
void TRecDBF::SaveSpcOccurs(const char* table, const char* ownerCol, const QVariant& ownerId, const QDate& date,
                            const QString& failText) {
  if (OsT002.trimmed().isEmpty()) return;
  for (const QString& cd : loadDbfSplit(OsT002)) {
    if (cd == QLatin1String("5") || cd == QLatin1String("6")) continue;
    const QVariant sc = One(QStringLiteral("SELECT SPCOCCUR_ID FROM SPCOCCURENCE WHERE (USLTP_ID = 1) AND (SPCOCCUR_CD = :CD) "
                                           "AND ((:DT BETWEEN SPCOCCUR_DT_BEG AND SPCOCCUR_DT_END) OR ((SPCOCCUR_DT_BEG <= :DT) "
                                           "AND (SPCOCCUR_DT_END IS NULL)))"),
                            {{"CD", cd}, {"DT", date}}, false);
    if (!sc.isValid()) continue;
    const QString t = QLatin1String(table), o = QLatin1String(ownerCol);
    // A pair that already exists is left alone, so the method can run again for a case or stay
    // that was found and not inserted.
    if (One(QStringLiteral("SELECT %1 FROM %2 WHERE (%1 = :OWN) AND (SPCOCCUR_ID = :SC)").arg(o, t), {{"OWN", ownerId}, {"SC", sc}},
            true)
            .isValid())
      continue;
    try {
      Exec(QStringLiteral("INSERT INTO %1 (%2, SPCOCCUR_ID) VALUES (:OWN, :SC)").arg(t, o), {{"OWN", ownerId}, {"SC", sc}});
    } catch (const std::exception& e) {
      // An empty failText passes the original exception on. A text with %1 takes the message in
      // its place, and one without it replaces the message altogether.
      if (failText.isEmpty()) throw;
      Fail(failText.contains(QLatin1String("%1")) ? failText.arg(ExceptionMessage(e)) : failText);
    }
  }
}

// Runs after SaveTreatment, because a direction may point to the oncology record, whose id exists
// only once SavePrsSlOnc has posted it.
void TRecDBF::SavePrsDirLst() {
  for (const auto& dir : FPrsDirLst) {
    dir->SetOwnerId(PrsCd());
    if (FHasOnc && PrsSlOnc()->Id() != -1) dir->SetPrsSlOncId(PrsSlOnc()->Id());
    // This doesn't fail the record: the direction is named in the log as not created and the next
    // one is tried.
    if (dir->Lpu()->Id() == -1) {
      FMsgLst->append(QStringLiteral("Не указано ЛПУ в направлении. Направление не создано!"));
      continue;
    }
    TStringList log;
    const bool ok = dir->Post(&log);
    for (int i = 0; i < log.Count(); ++i) FMsgLst->append(log.Strings(i));
    if (!ok) Fail(dir->LastError());
  }
}

// ------------------------------------------------------- outpatient visits

int TRecDBF::FindPlcVis(const QVariant& code) {
  // A value that is no number is looked up as code 0, and a code that the book doesn't have
  // throws.
  const int cd = LoadInt(VarToIntDef(code, 0), QStringLiteral("MOP"));
  const QVariant v = One(QStringLiteral("SELECT PLCVIS_ID FROM PLACEVISIT WHERE PLCVIS_CD = :CD"), {{"CD", cd}}, false);
  if (!v.isValid())
    Fail(QStringLiteral("Не найдено поля 'Место обращения' равное %1 в справочнике 'Место обращения / посещения' !").arg(cd));
  return v.toInt();
}

// Gives the UET value of the service's operation for the patient's age on Date1. It throws when
// there is no operation or no value, so a caller that gets a result may store it and count with
// it.
double TRecDBF::ServiceUet(const TBlockUsl& usl) {
  const QString code = FZLayout ? usl.CodeUsl : CodeUsl;
  if (VarIsClear(usl.OperId)) Fail(QStringLiteral("Не указана операция (VID_VME) для услуги в УЕТ: %1").arg(code));
  // No age (no birth date, or one after the service) has no UET.
  const std::optional<double> age = YearsMonthsBetween(TBirthDate(Dr), Date1);
  const double uet = age ? FAppProc->GetOperUet(usl.OperId.toInt(), *age) : 0.0;
  // Less than 0.005 would be stored as 0.00 with two decimals, so it is treated as no value.
  if (uet < 0.005)
    Fail(QStringLiteral("Нет УЕТ для операции %1 на возраст %2").arg(usl.OperCd, age ? QString::number(*age, 'f', 2) : QString()));
  return uet;
}

int TRecDBF::UetCnt(const TBlockUsl& usl, double uet) const { return LoadUetCount("KOL_USL", usl.Qty, uet); }

// Finds the case by patient, service, diagnosis and both dates, or inserts it, and leaves its id
// in PrsSlId for the services that follow. The occurrences and the examination are completed for a
// found case as well.
void TRecDBF::SavePrsSl() {
  const int tpp = gGlbVar ? gGlbVar->TppCdOms : 1;
  const QString ds = loadDbfNoPoints(Ds1);
  // By the patient alone: the end's test is kept off the index on the case's
  // end ("+ 0"), which the engine would otherwise combine once per record.
  PrsSlId = One(QStringLiteral("SELECT PRSSL_ID FROM PERSSLUCH WHERE (PRS_CD = :PRS) AND (USL_CD = :USL) AND (DSUN_CD = :DS) "
                               "AND (PRSSL_DT_BEG = :DT1) AND (PRSSL_DT_END + 0 = :DT2)"),
                {{"PRS", PrsCd()}, {"USL", UslCd}, {"DS", ds}, {"DT1", Date1}, {"DT2", Date2}}, true);
  if (!PrsSlId.isValid()) {
    const QVariant dir = GetPrsDir();
    const int id = NewId("GEN_PRSSL_ID");
    static const QString sql = QStringLiteral(
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_CREATE, PRSSL_DT_BEG, PRSSL_DT_END, DSUN_CD, USL_CD, TPP_CD, PODR_ID, "
        "RGNSELTP_ID, OSSIDACCTP_ID, PRSSL_EDIT_CLOSED, LPU_ID, VISGL_ID, RSLTSLDSP_ID, PRSDIR_CD, PRSSL_MONTH_NEXT_DSP) VALUES "
        "(:ID, :PRS, :DT1, :DT1, :DT2, :DS, :USL, :TPP, :PODR, 0, 0, 1, :LPU, :GL, :RSLTD, :DIR, :NEXTD)");
    try {
      Exec(sql, {{"ID", id}, {"PRS", PrsCd()}, {"DT1", Date1}, {"DT2", Date2}, {"DS", ds}, {"USL", UslCd}, {"TPP", tpp},
                 {"PODR", loadDbfKey(PodrId)}, {"LPU", loadDbfKey(LpuId)}, {"GL", loadDbfParam(VisGlCd)},
                 {"RSLTD", loadDbfParam(RsltD)}, {"DIR", loadDbfParam(dir)}, {"NEXTD", loadDbfParam(NextD)}});
    } catch (const std::exception& e) {
      Fail(QStringLiteral("%1 %2").arg(sql, ExceptionMessage(e)));
    }
    PrsSlId = id;
    FMsgLst->append(QStringLiteral("  PERSSLUCH: PrsSlId: %1, PrsId: %2, DS: %3, Дата нач: %4 Дата кон: %5")
                        .arg(id)
                        .arg(PrsCd())
                        .arg(Ds1, DateToStr(Date1), DateToStr(Date2)));
  }
  SaveSpcOccurs("PERSSLUCHSPCOCCUR", "PRSSL_ID", PrsSlId, Date2, QStringLiteral("PrsSlSpcOccur Insert %1"));
  if (MdExmTpId != -1 && !VarIsClear(PrsSlId)) {
    AddSlMdExmTp();
    AddSlExamUsl();
  }
}

// One case gets one examination kind: if a row is there, whatever kind it holds, nothing is added.
void TRecDBF::AddSlMdExmTp() {
  if (One(QStringLiteral("SELECT PRSSL_ID FROM PERSSLUCHMDEXMTP WHERE PRSSL_ID = :ID"), {{"ID", PrsSlId}}, true).isValid()) return;
  Exec(QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (:ID, :TP)"), {{"ID", PrsSlId}, {"TP", MdExmTpId}});
}

// Order matters here. The services already there are loaded first, then those of the examination's
// template are added, then the patient's policy gives the regional type that CalcPrices needs, and
// only the priced list is posted.
void TRecDBF::AddSlExamUsl() {
  const int tpp = gGlbVar ? gGlbVar->TppCdOms : 1;
  TPrsSlUslLst lst(true, &ObjModelCreate<TPrsSlUsl>, FDtMdObj);
  lst.SetOwnerId(PrsSlId.toInt());
  if (!lst.LoadDDPeriod(PrsCd(), Date1)) Fail(lst.LastError());
  if (!lst.AddTmplUsl(MdExmTpId, PrsCd(), TBirthDate(Dr), W == 1 ? QStringLiteral("М") : QStringLiteral("Ж"), Date1)) Fail(lst.LastError());
  TPrsIns ins(FDtMdObj);
  ins.SetOwnerId(PrsCd());
  ins.SetTppCd(tpp);
  if (!ins.LoadRgnTpCd(Date1)) Fail(ins.LastError());
  if (!lst.CalcPrices(tpp, ins.RgnTpCd(), Date1)) Fail(lst.LastError());
  if (!lst.PostAll(nullptr)) Fail(lst.LastError());
}

// A visit is one patient, day, staff set and institution, so two services of the same staff on one
// day share a visit. It must set VisMdCd before SaveVisUsl runs, and that in turn sets VisUslId
// for SaveVisDS.
void TRecDBF::SaveVisMd(TBlockUsl& usl, bool updateEnabled) {
  // The column holds date and time, so search and insert both use the start of the day; with
  // different times a second load would not find the visit again.
  const QDateTime visDt = LocalMidnight(usl.VisDt);
  VisMdCd = One(QStringLiteral("SELECT VISMD_CD FROM VISITMED WHERE (PRS_CD = :PRS) AND (VIS_DT = :DT) AND (MDPRSSET_ID = :SET) "
                               "AND (LPU_ID = :LPU)"),
                {{"PRS", PrsCd()}, {"DT", visDt}, {"SET", usl.MdPrsSetId}, {"LPU", LpuId}}, true);
  const QString line = QStringLiteral("VISMED: PrsId: %1, Дата: %2, Врач: %3 Спец: %4")
                           .arg(PrsCd())
                           .arg(DateToStr(usl.VisDt), DoctCdOf(IdDokt))
                           .arg(Prvs);
  if (!VisMdCd.isValid()) {
    // The card number goes into the visit only when PODR is blank or USL_OK is 4; otherwise the
    // column stays NULL.
    const QVariant crdNmb = Podr.trimmed().isEmpty() || UslOk == 4 ? QVariant(NHistory) : VarNull();
    PlcVisId = VarIsClear(Mop) ? -1 : FindPlcVis(Mop);
    const int id = NewId("GEN_VISMD_CD");
    static const QString sql = QStringLiteral(
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, PODR_ID, LPU_ID, VISGL_CD, RSLTOBR_ID, ISHDZAB_ID, "
        "MDHLPFRM_ID, PRFMD_ID, USLGRP_ID, VISMD_REHAB, PRSCRD_NMB, PLCVIS_ID) VALUES (:ID, :PRS, :DT, :SET, :PODR, :LPU, :GL, "
        ":RSLT, :ISHOD, :FRM, :PRF, :GRP, :REAB, :CRD, :PLC)");
    try {
      Exec(sql, {{"ID", id}, {"PRS", PrsCd()}, {"DT", visDt}, {"SET", loadDbfKey(usl.MdPrsSetId)}, {"PODR", loadDbfKey(PodrId)},
                 {"LPU", loadDbfKey(LpuId)}, {"GL", loadDbfParam(VisGlCd)}, {"RSLT", loadDbfParam(Rslt)},
                 {"ISHOD", loadDbfParam(Ishod)}, {"FRM", loadDbfKey(ForPom)}, {"PRF", loadDbfKey(usl.PrfMdId)}, {"GRP", UslOk},
                 {"REAB", Reab}, {"CRD", loadDbfParam(crdNmb)}, {"PLC", loadDbfKey(PlcVisId)}});
    } catch (const std::exception& e) {
      Fail(QStringLiteral("%1 %2").arg(sql, ExceptionMessage(e)));
    }
    VisMdCd = id;
    FMsgLst->append(QStringLiteral("  ") + line);
  } else if (updateEnabled) {
    // For a visit already there only the department is replaced, and only when updating is
    // allowed; its other columns stay as they were.
    static const QString sql = QStringLiteral("UPDATE VISITMED SET PODR_ID = :PODR WHERE VISMD_CD = :ID");
    try {
      Exec(sql, {{"PODR", loadDbfKey(PodrId)}, {"ID", VisMdCd}});
    } catch (const std::exception& e) {
      Fail(QStringLiteral("%1 %2").arg(sql, ExceptionMessage(e)));
    }
    FMsgLst->append(QStringLiteral("  UPDATE ") + line);
  }
  SaveVisUsl(usl, updateEnabled);
  SaveVisDS(usl);
}

void TRecDBF::SaveVisUsl(TBlockUsl& usl, bool updateEnabled) {
  const int tpp = gGlbVar ? gGlbVar->TppCdOms : 1;
  // A service is searched by its code; without one, by its operation; with neither, as a row where
  // both are NULL. The NULL cases need their own statements because "= NULL" finds nothing.
  // Services of a case come without a code, since SaveVisits clears it.
  if (!VarIsClear(usl.UslCd))
    VisUslId = One(QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE (VISMD_CD = :VIS) AND (USL_CD = :USL)"),
                   {{"VIS", VisMdCd}, {"USL", usl.UslCd}}, true);
  else if (VarIsClear(usl.OperId))
    VisUslId = One(QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE (VISMD_CD = :VIS) AND (USL_CD IS NULL) AND (OPER_ID IS "
                                  "NULL)"),
                   {{"VIS", VisMdCd}}, true);
  else
    VisUslId = One(QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE (VISMD_CD = :VIS) AND (USL_CD IS NULL) AND (OPER_ID = "
                                  ":OPER)"),
                   {{"VIS", VisMdCd}, {"OPER", usl.OperId}}, true);
  // Puts the statement in front of the database's message, so the log shows which write failed.
  const auto run = [this](const QString& sql, const TLoadDbfParams& params) {
    try {
      Exec(sql, params);
    } catch (const std::exception& e) {
      Fail(QStringLiteral("%1 %2").arg(sql, ExceptionMessage(e)));
    }
  };
  const bool zUet = FZLayout && (usl.CodeUsl == QLatin1String("1.1.3.156") || usl.CodeUsl == QLatin1String("1.1.3.162"));
  if (VisUslId.isValid() && FZLayout) {
    // With block Z only the UET services of 1.1.3.156/162 change, with replacement.
    if (updateEnabled && zUet) {
      const double uet = ServiceUet(usl);
      run(QStringLiteral("UPDATE VISITUSL SET VISUSL_CNT = :CNT, VISUSL_QTY = :QTY WHERE VISUSL_ID = :ID"),
          {{"CNT", UetCnt(usl, uet)}, {"QTY", loadDbfRound2(uet)}, {"ID", VisUslId}});
      FMsgLst->append(QStringLiteral("    UPDATE VISUSL: Услуга: %1").arg(usl.CodeUsl));
    }
    return;
  }
  if (VisUslId.isValid()) {
    if (updateEnabled && (CodeUsl == QLatin1String("1.1.3.247") || CodeUsl == QLatin1String("1.1.3.248"))) {
      const double uet = ServiceUet(usl);
      run(QStringLiteral("UPDATE VISITUSL SET VISUSL_UET_CNT = :CNT, VISUSL_UET_QTTY = :UET WHERE VISUSL_ID = :ID"),
          {{"CNT", UetCnt(usl, uet)}, {"UET", loadDbfRound2(uet)}, {"ID", VisUslId}});
      FMsgLst->append(QStringLiteral("    UPDATE VISUSL: Услуга: %1").arg(CodeUsl));
    } else if (!updateEnabled && CodeUsl == QLatin1String("1.1.3.247") && !VarIsClear(usl.OperId)) {
      // Without updating, a further operation of this service becomes a row below the one found,
      // linked through VISUSL_ID_PAR. It is searched first, so a repeated load adds nothing.
      if (!One(QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE (VISUSL_ID_PAR = :PAR) AND (OPER_ID = :OPER)"),
               {{"PAR", VisUslId}, {"OPER", usl.OperId}}, true)
               .isValid()) {
        const double uet = ServiceUet(usl);
        const int id = NewId("GEN_VISUSL_ID");
        run(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISUSL_ID_PAR, OPER_ID, VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, "
                           "VISUSL_UET_QTTY) VALUES (:ID, :PAR, :OPER, 1, 1.00, :CNT, :UET)"),
            {{"ID", id}, {"PAR", VisUslId}, {"OPER", usl.OperId}, {"CNT", UetCnt(usl, uet)}, {"UET", loadDbfRound2(uet)}});
        // From here on the new row is the current service, so SaveVisDS attaches the diagnoses to
        // it and not to its parent.
        VisUslId = id;
        FMsgLst->append(QStringLiteral("    VISUSL: Дополнительная медуслуга: %1").arg(usl.OperCd));
      }
    }
    return;
  }
  // Only a service marked ClosesCase, which ReadRecord sets for the one from the S row, closes a
  // case, and only where there is one (SelrCd 3).
  const bool closed = SelrCd == 3 && usl.ClosesCase;
  // The plain form stores the file's quantity, a count of 1 and no UET. With a UET of 1.5, block Z
  // stores 1.5 as the quantity and the derived number as the count; a service from the UET list
  // stores quantity 1.0, with 1.5 and the number in the UET columns.
  double qty = usl.Qty, uetQtty = 0;
  int uetCnt = 1, cnt = 1;
  if (zUet) {
    // With block Z the quantity is the UET value and the count the services in it.
    const double uet = ServiceUet(usl);
    qty = uet, cnt = UetCnt(usl, uet);
  } else if (FUslCdUETLst && FUslCdUETLst->contains(CodeUsl)) {
    const double uet = ServiceUet(usl);
    qty = 1.0, uetQtty = uet, uetCnt = UetCnt(usl, uet);
  }
  const QVariant dir = GetPrsDir();
  const int id = NewId("GEN_VISUSL_ID");
  run(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_QTY, TPP_CD, OSSIDACCTP_ID, PRSSL_ID, "
                     "PRSSL_CLOSED, USL_IN_OTHER_LPU, VISUSL_EDIT_CLOSED, VISUSL_IN_OSSID, VISUSL_CNT, OPER_ID, PRSDIR_ID, "
                     "PRSDSP_STATE, VISUSL_UET_CNT, VISUSL_UET_QTTY) VALUES (:ID, :VIS, :USL, :QTY, :TPP, 0, :SL, :CLOSED, 0, "
                     "0, 1, :CNT, :OPER, :DIR, :DN, :UETCNT, :UET)"),
      {{"ID", id}, {"VIS", VisMdCd}, {"USL", loadDbfParam(usl.UslCd)}, {"QTY", loadDbfRound2(qty)}, {"TPP", tpp},
       {"SL", loadDbfParam(PrsSlId)}, {"CLOSED", closed ? 1 : 0}, {"CNT", cnt}, {"OPER", loadDbfParam(usl.OperId)},
       {"DIR", loadDbfParam(dir)}, {"DN", loadDbfParam(Dn)}, {"UETCNT", uetCnt}, {"UET", loadDbfRound2(uetQtty)}});
  VisUslId = id;
  FMsgLst->append(QStringLiteral("    VISUSL: Услуга: %1").arg(FZLayout ? usl.CodeUsl : CodeUsl));
  // Outside a case a service is meant to have its code: said when not found.
  if (VarIsClear(usl.UslCd) && VarIsClear(PrsSlId))
    FMsgLst->append(QStringLiteral("    VISUSL: Услуга не найдена: %1").arg(usl.CodeUsl));
  if (usl.OperAddLst()->Count() > 0) {
    for (int i = 0; i < usl.OperAddLst()->Count(); ++i) {
      // The additional operations were read before the service and the visit had ids, so both are
      // filled in just before posting.
      usl.OperAddLst()->GetItem(i)->SetParentId(id);
      usl.OperAddLst()->GetItem(i)->SetOwnerId(VisMdCd.toInt());
    }
    TStringList log;
    const bool ok = usl.OperAddLst()->PostAll(&log);
    for (int i = 0; i < log.Count(); ++i) FMsgLst->append(log.Strings(i));
    if (!ok) Fail(usl.OperAddLst()->LastError());
  }
  // With SelrCd 3 the occurrences were written to the case by SavePrsSl; here they go to the
  // service.
  if (SelrCd == 1) SaveSpcOccurs("VISUSLSPCOCCUR", "VISUSL_ID", VisUslId, usl.VisDt, QStringLiteral("VISUSLSPCOCCUR Insert"));
}

// Writes the diagnoses of the service in VisUslId: the main one as type 1 with the C_ZAB value,
// the others as types 2 and 3 without it.
void TRecDBF::SaveVisDS(const TBlockUsl& usl) {
  // A service without a main diagnosis code gets no diagnosis row.
  const QString main = loadDbfNoPoints(usl.Ds1);
  if (main.isEmpty()) return;
  const auto has = [this](const QString& ds) {
    return One(QStringLiteral("SELECT VISDS_ID FROM VISITDS WHERE (VISUSL_ID = :ID) AND (DSUN_CD = :DS)"),
               {{"ID", VisUslId}, {"DS", ds}}, true)
        .isValid();
  };
  // If the main diagnosis is already there, the service was written before, and the other two
  // lists are not looked at again.
  if (has(main)) return;
  static const QString sql =
      QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (:ID, :VISUSL, :DS, :TP, :CH)");
  try {
    Exec(sql, {{"ID", NewId("GEN_VISDS_ID")}, {"VISUSL", VisUslId}, {"DS", main}, {"TP", 1}, {"CH", loadDbfParam(CZab)}});
  } catch (const std::exception& e) {
    Fail(QStringLiteral("VISITDS Insert %1").arg(ExceptionMessage(e)));
  }
  if (FZLayout)
    FMsgLst->append(QStringLiteral("      VISDS: DS: %1, DSCH_CD: %2").arg(Ds1, VarIsClear(CZab) ? QString() : VarToStr(CZab)));
  else
    FMsgLst->append(QStringLiteral("      VISDS: DS основной: %1, DSCH_CD: %2")
                        .arg(Ds1, VarIsClear(CZab) ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(VarToStr(CZab))));
  const std::tuple<const QString*, int, const char*, const char*> others[] = {
      {&usl.Ds2, 2, "Возможно сопутствующий диагноз %1 уже указан в качестве основного!", "      VISDS: DS сопутствующий: %1"},
      {&usl.Ds3, 3, "Возможно осложняющий диагноз %1 уже указан в качестве основного или сопутствующего!",
       "      VISDS: DS осложняющий: %1"}};
  for (const auto& [list, tp, why, text] : others) {
    if (list->trimmed().isEmpty()) continue;
    for (const QString& item : loadDbfSplit(*list)) {
      const QString ds = loadDbfNoPoints(item);
      if (ds.isEmpty()) continue;
      // The look-up of the item fails as its insert would: with the reason.
      try {
        // A code that the service already has, for example one that repeats the main diagnosis, is
        // skipped without an error. "J45.0" is compared as "J450", the form in which it is stored.
        if (has(ds)) continue;
        Exec(sql, {{"ID", NewId("GEN_VISDS_ID")}, {"VISUSL", VisUslId}, {"DS", ds}, {"TP", tp}, {"CH", VarNull()}});
      } catch (const std::exception& e) {
        Fail(QStringLiteral("Ошибка: %1;%2Причина: %3")
                 .arg(ExceptionMessage(e), QString(QChar(13)), QString::fromUtf8(why).arg(item)));
      }
      FMsgLst->append(QString::fromUtf8(text).arg(item));
    }
  }
}

// Ties the oncology record to the patient and to whatever exists at that moment: to the case when
// SaveVisits calls it right after SavePrsSl, otherwise to the first service. The stay is null
// because only visits lead here.
void TRecDBF::SavePrsSlOnc() {
  if (!FHasOnc) return;
  PrsSlOnc()->SetOwnerId(PrsCd());
  PrsSlOnc()->SetVisUslId(loadDbfParam(VisUslId));
  PrsSlOnc()->SetPrsSlId(loadDbfParam(PrsSlId));
  PrsSlOnc()->SetPrsCsId(VarNull());
  TStringList log;
  const bool ok = PrsSlOnc()->Post(&log);
  for (int i = 0; i < log.Count(); ++i) FMsgLst->append(log.Strings(i));
  if (!ok) Fail(PrsSlOnc()->LastError());
}

void TRecDBF::SaveVisits(bool updateEnabled) {
  try {
    // Both ids are reset so that nothing of an earlier write reaches this one; SavePrsSlOnc takes
    // them as they stand.
    PrsSlId = VarNull();
    VisUslId = VarNull();
    if (SelrCd == 3) {
      SavePrsSl();
      SavePrsSlOnc();
    }
    for (size_t i = 0; i < FBlockUslLst.size(); ++i) {
      TBlockUsl& usl = *FBlockUslLst[i];
      // Within a case the service code belongs to the case itself, so its services are stored
      // without one. SaveVisUsl then finds them again by operation.
      if (!VarIsClear(PrsSlId)) usl.UslCd = VarNull();
      SaveVisMd(usl, updateEnabled);
      // Without a case the oncology record hangs on the first service, so it has to wait until
      // SaveVisMd has set VisUslId.
      if (i == 0 && VarIsClear(PrsSlId)) SavePrsSlOnc();
    }
  } catch (const std::exception& e) {
    QString descr;
    (FDescrPerson ? FDescrPerson : Person())->GetDescrText(true, descr);
    // The patient's description goes in front of the error, so the log tells whose visit failed.
    Fail(QStringLiteral("%1 > %2").arg(descr, ExceptionMessage(e)));
  }
}

// Writes the card and the treatment only; patient and policy are left to the caller, so PrsCd()
// must already give a posted patient. The error stays in FLastError and is not added to the
// message list.
bool TRecDBF::WriteBlockTreatment(bool updateEnabled) {
  FLastError.clear();
  try {
    if (UslOk == 3 || UslOk == 4) SavePrsCrd();
    SaveTreatment(updateEnabled);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Saves in order of dependence: the patient first, because the rest refers to his id, and the
// directions last, because they may refer to the oncology record. Nothing is rolled back here: on
// false the caller has to undo the transaction.
bool TRecDBF::WriteRecord(bool updateEnabled) {
  FLastError.clear();
  try {
    SavePerson();
    SavePrsIns();
    if (UslOk == 3 || UslOk == 4) SavePrsCrd();
    if (FPrsDataOnly) return true;
    SaveTreatment(updateEnabled);
    SavePrsDirLst();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    FMsgLst->append(FLastError);
    return false;
  }
}

// -------------------------------------------------------- TDtMdLoadDBFToFDB

TDtMdLoadDBFToFDB::TDtMdLoadDBFToFDB(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), cdsDBF(new TClientDataSet(this)), clDSBlockS(new TClientDataSet(this)),
      clDSBlockU(new TClientDataSet(this)), clDSBlockN(new TClientDataSet(this)),
      FDtMdQry(dtMdObj ? std::make_unique<TDtMdQry>(nullptr, dtMdObj) : nullptr),
      FAppProc(dtMdObj ? std::make_unique<TAppProcObj>(dtMdObj) : nullptr) {}

TDtMdLoadDBFToFDB::~TDtMdLoadDBFToFDB() = default;

void TDtMdLoadDBFToFDB::SetUslCdUETSet(const QString& value) {
  UslCdUETSet = value;
  UslCdUETLst.clear();
  // Without this test a blank setting would give a list with one empty code, which would match a
  // service without a code.
  if (value.trimmed().isEmpty()) return;
  UslCdUETLst = loadDbfSplit(value);
}

// Lends the record pointers to the loader's own caches and cursors. The record doesn't own them
// and must not outlive the loader; sharing the caches is what spares later records the look-ups of
// earlier ones.
void TDtMdLoadDBFToFDB::MakeRecord(TRecDBF& rec, bool prsDataOnly) {
  rec.SetUslCdUETLst(&UslCdUETLst);
  rec.SetMdPrsSetCache(&FMdPrsSetCache);
  rec.SetBookCache(&FBookCache);
  rec.SetPrsKeyCache(&FPrsKeyCache);
  rec.SetAppProc(FAppProc.get());
  rec.SetBlockS(clDSBlockS);
  rec.SetBlockU(clDSBlockU);
  rec.SetBlockN(clDSBlockN);
  rec.SetPrsDataOnly(prsDataOnly);
}

void TDtMdLoadDBFToFDB::MakeCursors(TDataSet* rows) {
  // Three cursors of their own over the rows, each with its index; the S
  // cursor walks the S rows only.
  const std::pair<TClientDataSet*, const char*> cursors[] = {
      {clDSBlockS, "BLOCK_CD"}, {clDSBlockU, "BLOCK_CD;SL_ID"}, {clDSBlockN, "BLOCK_CD;SL_ID"}};
  // Each cursor holds only the rows of its letter: the file is not held four times.
  const char* const letters[] = {"S", "U", "N"};
  for (size_t i = 0; i < 3; ++i)
    LoadBlockRows(cursors[i].first, rows, QLatin1String(letters[i]), QLatin1String(cursors[i].second));
  // The range works on the cursor's index field, BLOCK_CD, so it can be set only after
  // LoadBlockRows has put the index in place.
  clDSBlockS->CancelRange();
  clDSBlockS->SetRange(QStringLiteral("S"), QStringLiteral("S"));
  clDSBlockS->First();
}

// Checks the texts of a row against the room they have in the database and returns one list of
// errors, labelled with ID_PAC when the file has that column. Columns the file doesn't carry are
// left out.
QStringList TDtMdLoadDBFToFDB::CheckRowTexts(TDataSet* row) {
  std::vector<std::pair<const char*, QVariant>> values;
  for (const char* name : {"FAM", "IM", "OT", "TEL", "DOCSER", "DOCNUM", "DOCORG", "SNILS", "SPOLIS", "NPOLIS"})
    if (row->FindField(QLatin1String(name))) {
      const QVariant v = loadDbfValue(row, name);
      // DOCORG is checked in the form ReadSRow gives it, so the text that is measured is the text
      // that will be written.
      values.emplace_back(name, std::string_view(name) == "DOCORG" ? LoadDocOrg(v) : v);
    }
  TField* idPac = row->FindField(QStringLiteral("ID_PAC"));
  return LoadTextFitErrors(DtMdObj, idPac ? idPac->AsString().trimmed() : QString(), values);
}

// Returns true only after the commit. On success errLst holds the log of what was written; on
// false it holds the errors, and LastErrMsg is filled only when an exception ended the load. rows
// is copied into cursors of its own, so the source is not walked here.
bool TDtMdLoadDBFToFDB::LoadDataSet(TDataSet* rows, bool updateEnabled, QStringList& errLst, bool formatMIAC,
                                    bool checkDocPattern, bool prsDataOnly) {
  TfrmIndic indic(TIndicCancel::Stops);
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  // The load commits its own rows: another operation's pending work is refused.
  TWriteScope scope(tr, TWriteScope::RefuseCallers);
  LastErrMsg.clear();
  // Answers of an earlier load may be out of date, and ids cached during one that was rolled back
  // may point to rows that don't exist.
  FMdPrsSetCache.clear();
  FBookCache.clear();
  FPrsKeyCache.clear();
  const auto closeAll = [this] {
    for (TClientDataSet* ds : {clDSBlockS, clDSBlockU, clDSBlockN, cdsDBF}) ds->Close();
  };
  try {
    MakeCursors(rows);
    clDSBlockS->Last();
    // At least 1, so that a file without S rows doesn't give the indicator an empty scale.
    indic.SetMaxValue(std::max(1, clDSBlockS->RecordCount()));
    indic.show();
    // The checking pass goes through the whole file, so the user gets the errors of all records at
    // once and not just the first.
    for (clDSBlockS->First(); !clDSBlockS->Eof(); clDSBlockS->Next()) {
      TRecDBF rec(FDtMdQry.get(), &errLst, DtMdObj);
      MakeRecord(rec, prsDataOnly);
      if (!rec.ReadRecord(checkDocPattern, formatMIAC)) {
        // A look-up that failed on the Cancel is the Cancel, not the record's error.
        TLongWork::RaiseIfCancelled();
        errLst.append(rec.LastError());
      }
      // The texts are checked even when the record was already refused, so both kinds of error are
      // reported together.
      errLst.append(CheckRowTexts(clDSBlockS));
      indic.StepIt();
    }
    if (!errLst.isEmpty()) {
      // Nothing of a refused file stays, the staff sets of the look-ups neither.
      return LoadDbfUndo(tr, closeAll, FMdPrsSetCache, nullptr, LastErrMsg, errLst);
    }
    indic.SetPosValue(0);
    // The records of the first pass are gone, so each is read again; the caches filled there
    // answer most repeated book queries.
    for (clDSBlockS->First(); !clDSBlockS->Eof(); clDSBlockS->Next()) {
      TRecDBF rec(FDtMdQry.get(), &errLst, DtMdObj);
      MakeRecord(rec, prsDataOnly);
      rec.SetBlockUAsVisUslOperAdd(BlockUAsVisUslOperAdd);
      // A record without a doctor is passed over, unless only patients load.
      if (!prsDataOnly && TRecDBF::DoctCd(loadDbfText(clDSBlockS, "IDDOKT")).isEmpty()) {
        indic.StepIt();
        continue;
      }
      bool ok = rec.ReadRecord(checkDocPattern, formatMIAC);
      if (!ok) errLst.append(rec.LastError());
      else ok = rec.WriteRecord(updateEnabled);
      if (!ok) {
        // Tested before the error is built: if the user cancelled, the failed write is only a
        // consequence, and the Cancel's own exception should leave the loop.
        TLongWork::RaiseIfCancelled();
        // The list keeps the failing record's error alone: the lines of the
        // rows written before are rolled back with them.
        errLst = QStringList{rec.LastError()};
        throw Exception(QStringLiteral("Ошибка при записи данных"));
      }
      LoadRecordWritten();
      indic.StepIt();
    }
    // Taken before closeAll, because a closed cursor no longer has its rows to count.
    const int records = clDSBlockS->RecordCount();
    closeAll();
    tr->Commit();
    // Comes after the commit, so the statistics are computed over rows that are already permanent.
    LoadRecomputeStatistics(DtMdObj, records, &errLst);
    return true;
  } catch (const std::exception& e) {
    return LoadDbfUndo(tr, closeAll, FMdPrsSetCache, &e, LastErrMsg, errLst);
  }
}

// Fills in the UET of services of two codes that have an operation but no UET yet, for a period
// given with both end days included. It works in one transaction: all rows found are changed or
// none.
bool TDtMdLoadDBFToFDB::RecalcVisUslUet(const QDate& dtBeg, const QDate& dtEnd) {
  LastErrMsg.clear();
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  TWriteScope scope(tr, TWriteScope::RefuseCallers);  // as the load
  try {
    // The first half takes the services of cases by the end of the case, with its first day as the
    // day for the age; the second takes services of visits by the visit's day. UNION drops rows
    // that both halves give alike.
    static const QString sql = QStringLiteral(
        "SELECT DISTINCT VisUsl.VISUSL_ID, VisUsl.VISUSL_QTY, VisUsl.OPER_ID, Prs.PRS_DT_BITH, PrsSl.PRSSL_DT_BEG AS VIS_DT "
        "FROM VISITUSL VisUsl INNER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = VisUsl.PRSSL_ID) INNER JOIN PERSON Prs ON "
        "(Prs.PRS_CD = PrsSl.PRS_CD) WHERE (PrsSl.PRSSL_DT_END BETWEEN :BEG1 AND :END1) AND (PrsSl.USL_CD IN (SELECT USL_CD "
        "FROM USL WHERE USL_CD_EXT IN ('1.1.3.156', '1.1.3.162'))) AND (VisUsl.OPER_ID IS NOT NULL) AND "
        "(COALESCE(VisUsl.VISUSL_UET_QTTY, 0) <= 0.01) "
        "UNION "
        "SELECT DISTINCT VisUsl.VISUSL_ID, VisUsl.VISUSL_QTY, VisUsl.OPER_ID, Prs.PRS_DT_BITH, CAST(VisMd.VIS_DT AS DATE) "
        "FROM VISITUSL VisUsl INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) INNER JOIN PERSON Prs ON "
        "(Prs.PRS_CD = VisMd.PRS_CD) WHERE (VisMd.VIS_DT >= :BEG2) AND (VisMd.VIS_DT < :END2) AND (VisUsl.USL_CD IN "
        "(SELECT USL_CD FROM USL WHERE USL_CD_EXT IN ('1.1.3.156', '1.1.3.162'))) AND (VisUsl.OPER_ID IS NOT NULL) AND "
        "(COALESCE(VisUsl.VISUSL_UET_QTTY, 0) <= 0.01)");
    struct TRow {
      int Id;
      double Qty;
      int OperId;
      QDate Birth, VisDt;
    };
    std::vector<TRow> found;
    // Visits carry a time, so their period is half open: for 01.03 to 31.03 the test is from 01.03
    // 00:00 up to but not including 01.04 00:00, which keeps visits late on the last day.
    TIBSQL* q = DtMdObj->RunShared(sql,
                                   {{"BEG1", dtBeg}, {"END1", dtEnd}, {"BEG2", LocalMidnight(dtBeg)},
                                    {"END2", LocalMidnight(dtEnd.addDays(1))}},
                                   false);
    for (; !q->Eof(); q->Next())
      found.push_back({q->Fields(0).AsVariant().toInt(), q->Fields(1).AsVariant().toDouble(), q->Fields(2).AsVariant().toInt(),
                       q->Fields(3).AsVariant().toDate(), q->Fields(4).AsVariant().toDate()});
    // The rows are collected and the query closed before the first update, which changes the very
    // column the query filters on.
    q->Close();
    for (const TRow& r : found) {
      // No age leaves the row unchanged.
      const std::optional<double> age = YearsMonthsBetween(TBirthDate(r.Birth), r.VisDt);
      const double uet = age ? FAppProc->GetOperUet(r.OperId, *age) : 0.0;
      // A row without a usable value is left as it is; the test also keeps the division below away
      // from zero.
      if (uet < 0.01) continue;
      // The old quantity held the total UET. With a quantity of 4.5 and a UET of 1.5 the count
      // becomes 3, the UET 1.5 and the quantity 1.00. The row then no longer meets the "no UET
      // yet" condition, so a second run doesn't divide it again.
      DtMdObj->RunShared(QStringLiteral("UPDATE VISITUSL SET VISUSL_QTY = 1.00, VISUSL_CNT = 1, VISUSL_UET_QTTY = :UET, "
                                        "VISUSL_UET_CNT = :CNT WHERE VISUSL_ID = :ID"),
                         {{"UET", loadDbfRound2(uet)}, {"CNT", int(std::nearbyint(r.Qty / uet))}, {"ID", r.Id}}, true)
          ->Close();
    }
    tr->Commit();
    return true;
  } catch (const std::exception& e) {
    // The exception may come before a transaction was started, or after it has ended.
    if (tr->InTransaction()) tr->Rollback();
    LastErrMsg = ExceptionMessage(e);
    return false;
  }
}

// The common way out of a load that fails or is refused; it always returns false so that callers
// can return its result. A null e means the file was refused for its lines: they are kept, and no
// message is shown or stored.
bool LoadDbfUndo(TIBTransaction* tr, const std::function<void()>& closeAll, std::map<QString, int>& mdPrsSetCache,
                 const std::exception* e, QString& lastErrMsg, QStringList& lines) {
  closeAll();
  // After a Cancel the lines of the records read or written before are of
  // nothing: all is rolled back, the Cancel's text is the answer.
  if (dynamic_cast<const ECancelled*>(e)) lines.clear();
  if (tr->InTransaction()) tr->Rollback();
  // The cached staff sets may have been inserted by the transaction just undone; used again, their
  // ids would refer to rows that are gone.
  mdPrsSetCache.clear();
  if (e) {
    lastErrMsg = ExceptionMessage(*e);
    ShowErrorMsg(lastErrMsg);
  }
  return false;
}
