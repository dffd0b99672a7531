// TAppProcObj: the oncology pick lists, the special-case check of a service
// and the disease-character proposal of a diagnosis.
#include "AppProcObj.h"

#include "AppHandlers.h"
#include "AppProcObjFill.h"
#include "AppType.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

using TSpec = TAppProcObj::TFillSpec;
using namespace AppProcFill;

// ---- oncology diagnoses -------------------------------------------------

namespace {

// The main diagnoses (type column = 1) whose code starts with C or lies in D00..D09.
QString OncDgnsCond(const QString& alias, const QString& typeCol) {
  // The upper bound is a string with trailing nines because the comparison runs character by
  // character: 'D091' sorts after 'D09' but before 'D09999', so subcodes of the last rubric stay
  // inside, while 'D10' falls out. The type column is a parameter because the tables name it
  // differently, DSTP_ID in PERSCURSDIAGNSEND and DSTP_CD in VISITDS.
  return QStringLiteral("(%1.%2 = 1) AND ((%1.DSUN_CD STARTING WITH 'C') OR (%1.DSUN_CD BETWEEN 'D00' AND 'D09999'))")
      .arg(alias, typeCol);
}

}  // namespace

// Adds the rows of sql (code, name) as "C16.2, name" with the code as stored.
static void AddOncDgns(TIBQuery& q, const QString& sql, bool firstOnly, bool withEmpty,
                       TStringList& list) {
  // The list is appended to, not cleared, so whatever the caller left in it stays in front. The
  // blank entry carries a TObjVar with an empty string, which lets a reader of the selection
  // handle it like the diagnosis entries.
  if (withEmpty) list.AddObject(QString(), new TObjVar(QString()));
  q.Close();
  q.SetSQL(sql);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    const QString cd = q.FieldByName("DSUN_CD")->AsString();
    list.AddObject(QStringLiteral("%1, %2").arg(DgnsCdDotted(cd), q.FieldByName("DS_NAME_JOIN")->AsString()),
                   new TObjVar(cd));
    // The statements passed in sort by DSUN_CD, so stopping here keeps the diagnosis with the
    // lowest code.
    if (firstOnly) break;
  }
  q.Close();
}

// Offers one diagnosis at most, the lowest matching code of the record, plus the blank entry on
// request. There is no try block here or in AddOncDgns, so a database error reaches the caller,
// unlike in the fillers that return bool. The chained arg calls depend on their order: the id
// takes %1 and the condition then takes %2.
void TAppProcObj::FillPrsCsOncDgnsLst(int prsCsId, bool withEmpty, TStringList& list) {
  AddOncDgns(*FQuery,
             QStringLiteral("SELECT DISTINCT PrsCsDs.DSUN_CD, Ds.DS_NAME_JOIN FROM PERSCURSDIAGNSEND PrsCsDs INNER JOIN "
                            "DIAGNS Ds ON (Ds.DSUN_CD = PrsCsDs.DSUN_CD) WHERE (PrsCsDs.PRSCS_ID = %1) AND %2 ORDER BY "
                            "PrsCsDs.DSUN_CD")
                 .arg(prsCsId)
                 .arg(OncDgnsCond("PrsCsDs", "DSTP_ID")),
             true, withEmpty, list);
}

// Collects the diagnoses over all visit services tied to this PRSSL_ID and, unlike its two
// neighbours, keeps the whole result. DISTINCT folds a diagnosis that was recorded on several
// visits into one entry.
void TAppProcObj::FillPrsSlOncDgnsLst(int prsSlId, bool withEmpty, TStringList& list) {
  AddOncDgns(*FQuery,
             QStringLiteral("SELECT DISTINCT VisDs.DSUN_CD, Ds.DS_NAME_JOIN FROM VISITUSL VisUsl INNER JOIN VISITDS VisDs "
                            "ON (VisDs.VISUSL_ID = VisUsl.VISUSL_ID) INNER JOIN DIAGNS Ds ON (Ds.DSUN_CD = VisDs.DSUN_CD) "
                            "WHERE (VisUsl.PRSSL_ID = %1) AND %2 ORDER BY VisDs.DSUN_CD")
                 .arg(prsSlId)
                 .arg(OncDgnsCond("VisDs", "DSTP_CD")),
             false, withEmpty, list);
}

// Reads the diagnoses of a single visit service directly from VISITDS, without the join through
// VISITUSL, and stops after the first code.
void TAppProcObj::FillVisUslOncDgnsLst(int visUslId, bool withEmpty, TStringList& list) {
  AddOncDgns(*FQuery,
             QStringLiteral("SELECT DISTINCT VisDs.DSUN_CD, Ds.DS_NAME_JOIN FROM VISITDS VisDs INNER JOIN DIAGNS Ds ON "
                            "(Ds.DSUN_CD = VisDs.DSUN_CD) WHERE (VisDs.VISUSL_ID = %1) AND %2 ORDER BY VisDs.DSUN_CD")
                 .arg(visUslId)
                 .arg(OncDgnsCond("VisDs", "DSTP_CD")),
             true, withEmpty, list);
}

// ---- books bound to a diagnosis -----------------------------------------

namespace {

// Histology kinds (ONCHIST) or markers (ONCMARK) bound to the diagnosis.
QString DgnsBookSql(const QString& book, const QString& dsCd, const QDate& date) {
  // The book name builds the table and column names: ONCHIST gives the binding table ONCHISTDGNS
  // and the columns ONCHIST_ID and ONCHIST_NAME, so a further book must follow the same naming.
  // The date condition is put on the binding row, not on the book itself. The three values go
  // through one arg call, so a percent sign inside the quoted code is not taken for a placeholder.
  return QStringLiteral("SELECT Bk.%1_ID, Bk.%1_NAME FROM %1DGNS BkDs INNER JOIN %1 Bk ON (Bk.%1_ID = BkDs.%1_ID) "
                        "WHERE (BkDs.DSUN_CD = %2) AND %3 ORDER BY Bk.%1_ID")
      .arg(book, SqlQuotedOrNull(dsCd), ValidOn("BkDs." + book + "DGNS", date));
}

}  // namespace

// Looks for the exact diagnosis code and has no fallback to the rubric, in contrast to the stage,
// tumor, node and metastasis lists below. A code without bindings therefore adds no histology
// entries.
bool TAppProcObj::FillOncHistLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list) {
  return FillFromSql(DgnsBookSql("ONCHIST", dsCd, date),
                     TSpec::Of(TSpec::kCdVar, "ONCHIST_ID", {"ONCHIST_ID", "ONCHIST_NAME"}, true), withEmpty, list);
}

bool TAppProcObj::FillOncMarkLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list) {
  return FillFromSql(DgnsBookSql("ONCMARK", dsCd, date),
                     TSpec::Of(TSpec::kCdVar, "ONCMARK_ID", {"ONCMARK_ID", "ONCMARK_NAME"}, true), withEmpty, list);
}

namespace {

// One book of the cascade: its table, column prefix and whether it has names.
struct TOncCascade {
  // Table and column prefix are held apart because neither can be derived from the other: ONCSTAGE
  // has columns such as ONCSTG_ID.
  const char* Table;
  const char* Prefix;
  // When false, the name column is left out of both the statement and the entry text, and the rows
  // are made DISTINCT.
  bool Named;
};

// The stage book has codes without names, so its entries show the code alone.
const TOncCascade kStage{"ONCSTAGE", "ONCSTG", false};
const TOncCascade kTumor{"ONCTUMOR", "ONCTMR", true};
const TOncCascade kNode{"ONCNODE", "ONCND", true};
const TOncCascade kMts{"ONCMETSTS", "ONCMTS", true};

}  // namespace

// The rows of the code; when there are none, those of the rubric and then
// those valid for every diagnosis.
static bool FillOncCascade(TAppProcObj& obj, const TOncCascade& book, const QString& dsCd, bool withEmpty,
                           const QDate& date, TStringList& list) {
  const QString p = QString::fromLatin1(book.Prefix);
  // The column list and the text fields of the spec below must agree: a name field may be used for
  // the text only if it is also selected.
  const QString cols = book.Named ? QStringLiteral("%1_ID, %1_CD, %1_NAME").arg(p) : QStringLiteral("DISTINCT %1_ID, %1_CD").arg(p);
  TSpec spec = TSpec::Of(TSpec::kCdVar, p + "_ID", book.Named ? QStringList{p + "_CD", p + "_NAME"} : QStringList{p + "_CD"},
                         true);
  // The searches differ in the diagnosis condition alone; columns, validity on the date and order
  // by code are the same for each of them.
  auto sql = [&](const QString& cond) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE (%3) AND %4 ORDER BY %5_CD")
        .arg(cols, QString::fromLatin1(book.Table), cond, ValidOn(p, date), p);
  };
  // The first search takes the full code and also puts in the blank entry, so the later searches
  // have to append to this list instead of filling it anew.
  if (!obj.FillFromSql(sql("DSUN_CD = " + SqlQuotedOrNull(dsCd)), spec, withEmpty, list)) return false;
  // The blank entry must not count as a hit. With withEmpty a count of 1 means no rows were found
  // and the fallback runs, while a count of 2 ends the search here.
  if (list.Count() > (withEmpty ? 1 : 0)) return true;
  try {
    // Both fallback conditions are run, even if the rubric already gave rows. For C162 the exact
    // search comes first, then C16, then the rows with a null code. The rows are sorted by code
    // within each block, not across the list. For a code of three characters the rubric search
    // repeats the exact one and adds nothing new.
    for (const QString& cond : {"DSUN_CD = " + SqlQuotedOrNull(dsCd.left(3)), QStringLiteral("DSUN_CD IS NULL")}) {
      obj.Query()->Close();
      obj.Query()->SetSQL(sql(cond));
      obj.Query()->Open();
      obj.AddQueryRows(spec, list);
      obj.Query()->Close();
    }
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    // Rows added before the failure stay in the list, so its contents should not be used after
    // false.
    return false;
  }
}

bool TAppProcObj::FillOncStageLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list) {
  return FillOncCascade(*this, kStage, dsCd, withEmpty, date, list);
}

bool TAppProcObj::FillOncTumorLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list) {
  return FillOncCascade(*this, kTumor, dsCd, withEmpty, date, list);
}

bool TAppProcObj::FillOncNodeLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list) {
  return FillOncCascade(*this, kNode, dsCd, withEmpty, date, list);
}

bool TAppProcObj::FillOncMtsLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list) {
  return FillOncCascade(*this, kMts, dsCd, withEmpty, date, list);
}

// ---- the referral of an oncology record ---------------------------------

bool TAppProcObj::FillPrsSlOncDirLst(const QVariant& visUslId, const QVariant& prsSlId, const QVariant& prsCsId,
                                     bool withEmpty, TStringList& list) {
  // The spec gets no text fields because the caption is composed by the function set on the next
  // lines; PRSDIR_CD is the key of the entry.
  TSpec spec = TSpec::Of(TSpec::kCdVar, "PRSDIR_CD", {}, false);
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1 № %2; %3; %4: %5")
        .arg(FieldText(ds, "PRSDIR_DT"), FieldText(ds, "PRSDIR_NMB"), FieldText(ds, "DIRKND_NAME"),
             FieldText(ds, "LPU_CD"), FieldText(ds, "LPU_NAME"));
  };
  QString cond;
  // The forms and the ids array below are matched by index, so they must be kept in the same
  // order. Each form also demands that the other two links are null, so a record tied to a case is
  // not picked up through a visit id.
  const char* kForms[] = {
      "(PrsSlOnc.VISUSL_ID = %1) AND (PrsSlOnc.PRSSL_ID IS NULL) AND (PrsSlOnc.PRSCS_ID IS NULL)",
      "(PrsSlOnc.VISUSL_ID IS NULL) AND (PrsSlOnc.PRSSL_ID = %1) AND (PrsSlOnc.PRSCS_ID IS NULL)",
      "(PrsSlOnc.VISUSL_ID IS NULL) AND (PrsSlOnc.PRSSL_ID IS NULL) AND (PrsSlOnc.PRSCS_ID = %1)"};
  const QVariant* ids[] = {&visUslId, &prsSlId, &prsCsId};
  // The first id that is set decides and the later ones are ignored: with both a visit service and
  // a case given, the visit service is searched. The value passes through an integer conversion
  // with -1 as the default, so no foreign text gets into the statement.
  for (int i = 0; i < 3 && cond.isEmpty(); ++i)
    if (!VarIsClear(*ids[i])) cond = QString::fromLatin1(kForms[i]).arg(VarToIntDef(*ids[i], -1));
  try {
    list.Clear();
    if (withEmpty) list.AddObject(QString(), spec.MakeLead());
    // With none of the three ids set there is nothing to look up. This counts as success, and the
    // list holds at most the blank entry.
    if (cond.isEmpty()) return true;
    OpenQuery(QStringLiteral("SELECT PrsDir.PRSDIR_CD, PrsDir.PRSDIR_DT, PrsDir.PRSDIR_NMB, DirKnd.DIRKND_NAME, L.LPU_CD, "
                             "L.LPU_NAME FROM PERSSLONC PrsSlOnc LEFT OUTER JOIN PERSDIR PrsDir ON (PrsDir.PRSSLONC_ID = "
                             "PrsSlOnc.PRSSLONC_ID) LEFT OUTER JOIN DIRKIND DirKnd ON (DirKnd.DIRKND_ID = "
                             "PrsDir.DIRKND_ID) LEFT OUTER JOIN LPU L ON (L.LPU_ID = PrsDir.LPU_ID_TO) WHERE %1")
                  .arg(cond));
    // One entry at most is added, from the first row of the result. Text and key are both taken
    // from the current row, so this must happen before the query is closed.
    if (!FQuery->IsEmpty()) list.AddObject(spec.MakeText(*FQuery), spec.MakeItem(*FQuery));
    FQuery->Close();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// ---- the special-case check ----------------------------------------------

bool TAppProcObj::CheckUslSpcOccurCds(const QString& uslCdExt, const TStringList& spcOccurCds, bool& ok) {
  // Two results are kept apart: the return value tells whether the check could be carried out, ok
  // whether the codes fit. After an exception ok still holds true, so a caller has to test the
  // return value first.
  ok = true;
  try {
    OpenQuery(QStringLiteral("SELECT SpcOccur.SPCOCCUR_CD FROM USLSPCOCCUR USpcOccur INNER JOIN SPCOCCURENCE SpcOccur ON "
                             "(SpcOccur.SPCOCCUR_ID = USpcOccur.SPCOCCUR_ID) INNER JOIN USL U ON (U.USL_CD = "
                             "USpcOccur.USL_ID) WHERE (U.USL_CD_EXT = %1)")
                  .arg(SqlQuotedOrNull(uslCdExt)));
    QStringList allowed;
    // The codes are compared exactly later on, so padding blanks of the column have to go; the
    // codes given by the caller are expected trimmed as well.
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) allowed << FQuery->Field(0)->AsString().trimmed();
    FQuery->Close();
    // The message is written on a mismatch alone. A fit leaves FLastErrMsg as it was, which is why
    // the two record checks below clear it beforehand.
    ok = UslSpcOccurCdsFit(uslCdExt, allowed, spcOccurCds, FLastErrMsg);
    return true;
  } catch (const std::exception& e) {
    FLastErrMsg = ExceptionMessage(e);
    return false;
  }
}

bool TAppProcObj::UslSpcOccurCdsFit(const QString& uslCdExt, const QStringList& allowed, const TStringList& spcOccurCds,
                                    QString& msg) {
  // A service without allowed codes fits if the record has none either; any code given is then
  // refused.
  if (allowed.isEmpty()) {
    if (spcOccurCds.Count() == 0) return true;
    msg = QStringLiteral("Для услуги %1 признак 'Особый случай' не указывается!").arg(uslCdExt);
    return false;
  }
  if (spcOccurCds.Count() == 0) {
    msg = QStringLiteral("Не указано значение признака 'Особый случай'!");
    return false;
  }
  // One common code is enough: with "1" and "3" allowed, a record holding "7" and "3" fits because
  // of the "3".
  for (const QString& cd : allowed)
    for (int i = 0; i < spcOccurCds.Count(); ++i)
      if (cd == spcOccurCds.Strings(i)) return true;
  // The refusal names the first code of the record and lists all allowed ones.
  msg = QStringLiteral("Для услуги: %1 указано недопустимое значение признака 'Особый случай': %2. Список допустимых "
                       "значений: %3")
            .arg(uslCdExt, spcOccurCds.Strings(0), allowed.join(QStringLiteral(", ")));
  return false;
}

namespace {
// The special-case test of a record: its service's external code (sqlUsl)
// and its trimmed special-case codes (sqlCds), both keyed by the record.
bool appProcSpcOccurOf(TAppProcObj& ap, const QString& sqlUsl, const QString& sqlCds,
                       const std::function<void(const QString&)>& open, TIBQuery* const& q) {
  // The query pointer comes in by reference, so each use reads the current value of the member,
  // also if it was set while the statement was opened.
  open(sqlUsl);
  // If the record or its service is not found, the check goes on with an empty external code.
  const QString uslCdExt = q->Eof() ? QString() : q->Field(0)->AsString();
  q->Close();
  TStringList cds;
  open(sqlCds);
  // The codes are copied out and the query closed before the check starts, because
  // CheckUslSpcOccurCds reopens the same query object for the allowed codes.
  for (q->First(); !q->Eof(); q->Next()) cds.Add(q->Field(0)->AsString().trimmed());
  q->Close();
  bool ok = false;
  // A check that could not run becomes an exception here, so false from this function means a
  // mismatch and nothing else. The text of the mismatch remains in LastErrMsg.
  if (!ap.CheckUslSpcOccurCds(uslCdExt, cds, ok)) throw Exception(ap.LastErrMsg());
  return ok;
}
}  // namespace

bool TAppProcObj::CheckPrsSlSpcOccur(int prsSlId) {
  // Cleared first, so that after a fit no message of an earlier call is left. False covers two
  // cases: a mismatch, described in FLastErrMsg and not displayed here, and a failed query, which
  // is passed to AppHandleException.
  FLastErrMsg.clear();
  try {
    return appProcSpcOccurOf(
        *this,
        QStringLiteral("SELECT U.USL_CD_EXT FROM PERSSLUCH Ps INNER JOIN USL U ON (U.USL_CD = Ps.USL_CD) WHERE "
                       "Ps.PRSSL_ID = %1").arg(prsSlId),
        QStringLiteral("SELECT So.SPCOCCUR_CD FROM PERSSLUCHSPCOCCUR Pso INNER JOIN SPCOCCURENCE So ON (So.SPCOCCUR_ID "
                       "= Pso.SPCOCCUR_ID) WHERE Pso.PRSSL_ID = %1").arg(prsSlId),
        [this](const QString& sql) { OpenQuery(sql); }, FQuery);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// The same check keyed by a visit service: the service comes from VISITUSL and the codes from
// VISUSLSPCOCCUR. The results have the meaning described for CheckPrsSlSpcOccur.
bool TAppProcObj::CheckVisUslSpcOccur(int visUslId) {
  FLastErrMsg.clear();
  try {
    return appProcSpcOccurOf(
        *this,
        QStringLiteral("SELECT U.USL_CD_EXT FROM VISITUSL Vu INNER JOIN USL U ON (U.USL_CD = Vu.USL_CD) WHERE "
                       "Vu.VISUSL_ID = %1").arg(visUslId),
        QStringLiteral("SELECT So.SPCOCCUR_CD FROM VISUSLSPCOCCUR Vso INNER JOIN SPCOCCURENCE So ON (So.SPCOCCUR_ID "
                       "= Vso.SPCOCCUR_ID) WHERE Vso.VISUSL_ID = %1").arg(visUslId),
        [this](const QString& sql) { OpenQuery(sql); }, FQuery);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// ---- the disease-character proposal ---------------------------------------

namespace {

// The patient's latest earlier visit with a diagnosis of the same rubric.
struct TEarlierVisit {
  QDate Dt;
  // Stays null when the search returns no row; SuggestDsChCd takes that as the sign that there is
  // no earlier visit.
  QVariant DsCd = VarNull();
  QVariant DsChCd = VarNull();
  QVariant RsltObrId = VarNull();
};

// Rubrics of acute upper respiratory infections and influenza in ICD-10. For these the outcome of
// the earlier visit decides, not its disease character.
const char* const kAcuteRubrics[] = {"J00", "J01", "J02", "J03", "J04", "J05", "J06", "J10", "J11"};

bool IsAcuteRubric(const QString& dsCd) {
  // Codes are stored without a dot, so the first three characters are the rubric: J069 is tested
  // as J06.
  const QString r = dsCd.left(3);
  for (const char* a : kAcuteRubrics)
    if (r == QLatin1String(a)) return true;
  return false;
}

}  // namespace

// Stores the pair as similar in a transaction of its own, so that nothing
// else pending on the program's write transaction is committed with it.
static void StoreSimilarPair(TDtMdObj& dtMdObj, const QString& dsCd, const QString& earlierCd) {
  // The shorter code goes into the first column, and with equal lengths the earlier one does: J06
  // now and J069 earlier are stored as J06, J069. The pair lookup in SuggestDsChCd tests both
  // orders, so one row per pair is enough for it.
  const bool earlierFirst = earlierCd.length() <= dsCd.length();
  const QString first = earlierFirst ? earlierCd : dsCd, second = earlierFirst ? dsCd : earlierCd;
  // Declared before the statement object that refers to it, so that on leaving the function the
  // statement is destroyed first.
  TIBTransaction tr;
  tr.SetDefaultDatabase(dtMdObj.Database());
  // With nowait a lock conflict fails at once instead of holding up the user until another
  // transaction ends.
  tr.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  TIBSQL q;
  q.SetDatabase(dtMdObj.Database());
  q.SetTransaction(&tr);
  QString err;
  tr.StartTransaction();
  if (!SqlExec(&q, QStringLiteral("INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES (%1, %2)")
                       .arg(SqlQuotedOrNull(first), SqlQuotedOrNull(second)),
               err)) {
    // SqlExec reports failure through its result and err. The transaction is rolled back before
    // the text is turned into an exception for the caller.
    tr.Rollback();
    throw EDatabaseError(err);
  }
  tr.Commit();
}

// Returns firstCd for a disease regarded as new, secondCd for one already known, or null for no
// proposal. An unrelated earlier diagnosis or none at all leads to firstCd; a similar one leads on
// to the year, the acute rubrics and the earlier disease character. When ask is set it may show a
// question and store the answer in DSSMLR, so it is more than a lookup.
QVariant TAppProcObj::SuggestDsChCd(qint16 firstCd, qint16 secondCd, const QVariant& rsltObrIdOk, int prsId,
                                    const QDate& visDt, const QString& dsCd, bool ask) {
  // The value -1 stands for a code that is not given and becomes null, so it cannot come out as a
  // proposal.
  const QVariant newCd = firstCd == -1 ? VarNull() : QVariant(int(firstCd));
  const QVariant knownCd = secondCd == -1 ? VarNull() : QVariant(int(secondCd));
  QVariant result = VarNull();
  // An empty code or one from the Z chapter ends with null before any query is run.
  if (dsCd.isEmpty() || dsCd.startsWith(QLatin1Char('Z'))) return result;
  try {
    // The patient's earlier visits by the patient: the date is kept off the
    // index on the visit date alone ("+ 0"), not walked over every earlier visit.
    OpenQuery(QStringLiteral("SELECT DISTINCT VisMed.VIS_DT, VisDS.DSUN_CD, VisDS.DSCH_CD, VisMed.RSLTOBR_ID FROM VISITMED "
                             "VisMed LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD) LEFT OUTER JOIN "
                             "VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) LEFT OUTER JOIN DSSMLR DSSm ON "
                             "(DSSm.DSUN_CD = VisDS.DSUN_CD) WHERE ((SUBSTRING(VisDS.DSUN_CD FROM 1 FOR 3) = %1) OR "
                             "(SUBSTRING(DSSm.DSUN_CD_SMLR FROM 1 FOR 3) = %1)) AND (VisMed.VIS_DT + 0 < %2) AND "
                             "(VisMed.PRS_CD = %3) ORDER BY VisMed.VIS_DT DESC")
                  .arg(SqlQuotedOrNull(dsCd.left(3)), SqlDate(visDt), QString::number(prsId)));
    TEarlierVisit prev;
    // The rows come newest first and the date test is strict, so the first row belongs to the
    // latest visit before visDt; a visit on the same day is not considered.
    if (!FQuery->IsEmpty()) {
      prev.Dt = FQuery->Field(0)->AsDate();
      prev.DsCd = FQuery->Field(1)->Value();
      prev.DsChCd = FQuery->Field(2)->Value();
      prev.RsltObrId = FQuery->Field(3)->Value();
    }
    FQuery->Close();
    // Without an earlier related diagnosis the disease counts as new.
    if (VarIsClear(prev.DsCd)) return result = newCd;
    const QString prevCd = VarToStr(prev.DsCd);
    // Identical codes are similar by themselves and need neither the pair table nor a question.
    bool similar = prevCd == dsCd;
    if (!similar) {
      // The pair may be stored in either order, so both are tested.
      OpenQuery(QStringLiteral("SELECT COUNT(*) FROM DSSMLR WHERE ((DSUN_CD = %1) AND (DSUN_CD_SMLR = %2)) OR ((DSUN_CD = "
                               "%2) AND (DSUN_CD_SMLR = %1))")
                    .arg(SqlQuotedOrNull(dsCd), SqlQuotedOrNull(prevCd)));
      similar = FQuery->Field(0)->AsInteger() > 0;
      FQuery->Close();
    }
    bool answer = similar;
    // The user is asked about pairs not yet known. With ask off, an unknown pair counts as not
    // similar and ends in the code for a new disease.
    if (ask && !similar) {
      QString prevName, curName;
      GetDgnsName(prevCd, prevName);
      GetDgnsName(dsCd, curName);
      answer = AskYesNo(QStringLiteral("DS предыдущий: %1 %2%3DS текущий: %4 %5%6Эти DS подобны?")
                            .arg(DateToStr(prev.Dt), prevCd, "\r" + prevName, DateToStr(visDt), dsCd, "\r" + curName));
    }
    // Reached with a fresh yes from the user. Once the pair is stored, the lookup above finds it
    // and the question is not repeated.
    if (answer && !similar) {
      try {
        StoreSimilarPair(*FDtMdObj, dsCd, prevCd);
      } catch (const std::exception& e) {
        // A failed insert is reported, but the proposal continues with the answer already given.
        AppHandleException(nullptr, e);
      }
    }
    if (!answer) return result = newCd;
    // Within one calendar year a similar diagnosis gets no proposal and null is returned. The
    // years are compared, not the time passed: a December visit followed by one in January goes on
    // to the rules below.
    if (visDt.year() == prev.Dt.year()) return result;
    // An acute disease is proposed as new if the earlier visit ended with exactly the outcome
    // given in rsltObrIdOk. If either outcome is missing or they differ, the result is null.
    if (IsAcuteRubric(dsCd))
      return result = (!VarIsClear(prev.RsltObrId) && !VarIsClear(rsltObrIdOk) && VarSame(prev.RsltObrId, rsltObrIdOk))
                          ? newCd
                          : VarNull();
    // An earlier character of 2 or 3 leads to the code for a known disease. Any other value,
    // including the default -1, gives no proposal.
    const qint64 prevCh = VarToIntDef(prev.DsChCd, -1);
    return result = (prevCh == 2 || prevCh == 3) ? knownCd : VarNull();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return result;
  }
}
