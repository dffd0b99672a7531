// The district population and the moves of patients and houses between
// districts.
#include "DMUch.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMPers.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PrsSearchConds.h"
#include "UnGlbVar.h"

#include <algorithm>
#include <QHash>
#include <QSet>
#include <memory>

namespace {

// Column names without their suffix; "_REG" or "_PLC" is appended to reach one of the two
// addresses. PrsUchAddrOf reads these same names from a row, so a name dropped here is missing
// from the rows of both moves.
const char* const cAddrCols[] = {"ADDR_ID", "STRT_ID", "PRS_HS_NMB", "PRS_HS_LIT", "PRS_CRPS_NMB",
                                 "PRS_CRPS_LIT", "PRS_STRN_NMB", "PRS_STRN_LIT"};

// The address columns of both addresses of PERSON Prs.
QString PrsAddrCols() {
  // Eight names under two suffixes give sixteen columns, from Prs.ADDR_ID_REG to
  // Prs.PRS_STRN_LIT_PLC. Both addresses are selected whatever the link kind, so the SQL text does
  // not depend on it.
  QStringList cols;
  for (const char* sfx : {"_REG", "_PLC"})
    for (const char* c : cAddrCols) cols << QStringLiteral("Prs.%1%2").arg(QLatin1String(c), QLatin1String(sfx));
  return cols.join(QStringLiteral(", "));
}

// The house key of a row's six house parts in SQL, as HsKeyMake builds it:
// each number in three digits ("000" for none), each letter or a blank,
// trailing blanks dropped.
QString HsKeySql(const QString& alias, const QString& sfx) {
  // House 12 with letter A and no other parts gives '012', 'A', '000', ' ', '000', ' ', joined and
  // trimmed to "012A000 000". The blank inside must stay, as it holds the place of a missing
  // letter; just the one at the end goes.
  QStringList parts;
  for (const char* p : {"HS", "CRPS", "STRN"}) {
    const QString nmb = QStringLiteral("%1PRS_%2_NMB%3").arg(alias, QLatin1String(p), sfx);
    const QString lit = QStringLiteral("%1PRS_%2_LIT%3").arg(alias, QLatin1String(p), sfx);
    // LPAD also cuts a longer text to the given length, so a number of three or more characters
    // bypasses it and enters the key whole.
    parts << QStringLiteral("IIF(%1 IS NULL, '000', IIF(CHAR_LENGTH(TRIM(%1)) >= 3, TRIM(%1), "
                            "LPAD(TRIM(%1), 3, '0')))")
                 .arg(nmb)
          << QStringLiteral("IIF(TRIM(COALESCE(%1, '')) = '', ' ', LEFT(TRIM(%1), 1))").arg(lit);
  }
  // The result is compared for equality with UCHADDRHS.UCHAH_HS_KEY, so a change in padding or
  // trimming here has to be made in HsKeyMake and in the stored keys too, or residences stop
  // matching their houses.
  return QStringLiteral("TRIM(TRAILING FROM %1)").arg(parts.join(QStringLiteral(" || ")));
}

// Reopens a query that may still be open from an earlier use. The text is set before the values
// are bound, because the parameters belong to the new statement.
void OpenWith(TIBQuery* q, const QString& sql, const TSqlParams& params) {
  q->Close();
  q->SetSQL(sql);
  BindSqlParams(q, params);
  q->Open();
}

// Without the global settings the institution is -1, and the searches are run with that value
// instead of failing on a null pointer.
int LpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }
// The program's work date, or today's date when the private settings do not exist. It is what the
// district tests of both moves receive, next to an age reckoned on the moving date.
QDate MoveWorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }

QString Text(TDataSet* ds, const char* field) { return ds->FieldByName(QLatin1String(field))->AsString().trimmed(); }

// A null date becomes an empty text, so a description keeps its commas and simply ends after the
// last one.
QString DateText(const TField* f) { return f->IsNull() ? QString() : f->AsDate().toString(QStringLiteral("dd.MM.yyyy")); }
QString DateText(TDataSet* ds, const char* field) { return DateText(ds->FieldByName(QLatin1String(field))); }

}  // namespace

// The row has to carry the columns of PrsAddrCols. The values are copied into the result, which
// lets MovePrsUch close its query before it uses them.
TPrsUchAddr PrsUchAddrOf(TDataSet* row, int linkTp) {
  TPrsUchAddr a;
  if (linkTp != 1 && linkTp != 2) return a;
  const QString sfx = linkTp == 1 ? QStringLiteral("_REG") : QStringLiteral("_PLC");
  const auto v = [&](const char* c) { return row->FieldByName(QLatin1String(c) + sfx)->Value(); };
  a.AddrId = v("ADDR_ID");
  a.StrtId = v("STRT_ID");
  // Fills a.HsKey from the six parts, in the form that HsKeySql builds inside a statement and that
  // the house rows store, so the keys can be compared as plain strings.
  HsKeyMake(v("PRS_HS_NMB"), v("PRS_HS_LIT"), v("PRS_CRPS_NMB"), v("PRS_CRPS_LIT"), v("PRS_STRN_NMB"),
            v("PRS_STRN_LIT"), a.HsKey);
  return a;
}

// Creates the in-memory list that OpenPrsUchLst refills. TPrsUchFill looks these fields up by
// name, so a renamed field must be renamed there as well.
void TDtMdUch::SetupPrsUch() {
  clDSPrsUch = new TClientDataSet(QStringLiteral("clDSPrsUch"), this);
  // Persistent fields: the window's column settings outlive each fill.
  clDSPrsUch->AddField(QStringLiteral("PRS_ID"), ftInteger);
  // The width of 240 is also the length to which FillPrsUchRow cuts the address text; change the
  // two together.
  clDSPrsUch->AddField(QStringLiteral("PRS_DESCR"), ftString, 240);
  clDSPrsUch->AddField(QStringLiteral("PRS_ADDR_PLC"), ftString, 240);
  clDSPrsUch->AddField(QStringLiteral("UCH_ADDR_DESCR"), ftString, 240);
  clDSPrsUch->AddField(QStringLiteral("UCH_CD_ADDR"), ftSmallint);
  clDSPrsUch->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 240, fkCalculated);
  // Joins the code and the description for display, for example "1205, " followed by the
  // description. The number is put in first and can hold no % sign, so the second arg call finds
  // its own place.
  clDSPrsUch->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_PRS_DESCR"))
        ->SetAsString(QStringLiteral("%1, %2").arg(ds->FieldByName(QStringLiteral("PRS_ID"))->AsInteger())
                          .arg(ds->FieldByName(QStringLiteral("PRS_DESCR"))->AsString()));
  };
  // The rows are a copy for display and are not written back from here, so no change log is kept
  // while thousands may be appended.
  clDSPrsUch->SetLogChanges(false);
}

// ---------------------------------------------------------------- population

// The population's source columns and list fields, found once a fill (a
// look-up by name for every value of every row would cost more than the
// row's own work).
struct TDtMdUch::TPrsUchFill {
  // Both data sets must be open when this is built: the query for its columns, the list for its
  // fields. The pointers belong to those data sets, so a fill object must not outlive the run it
  // was made for.
  TPrsUchFill(TDataSet* q, TDataSet* list) : Q(q) {
    const auto col = [q](const char* name) { return q->FieldByName(QLatin1String(name)); };
    const auto fld = [list](const char* name) { return list->FieldByName(QLatin1String(name)); };
    PrsCd = col("PRS_CD");
    Surname = col("PRS_SURNAME");
    Name = col("PRS_NAME");
    Patronymic = col("PRS_PATRONYMIC");
    Sex = col("PRS_SEX");
    Birth = col("PRS_DT_BITH");
    AddrId = col("ADDR_ID_PLC");
    StrtId = col("STRT_ID_PLC");
    HsNmb = col("PRS_HS_NMB_PLC");
    HsLit = col("PRS_HS_LIT_PLC");
    CrpsNmb = col("PRS_CRPS_NMB_PLC");
    CrpsLit = col("PRS_CRPS_LIT_PLC");
    StrnNmb = col("PRS_STRN_NMB_PLC");
    StrnLit = col("PRS_STRN_LIT_PLC");
    Kv = col("PRS_KV_PLC");
    UchCd = col("UCH_CD_ADDR");
    ListPrsId = fld("PRS_ID");
    ListDescr = fld("PRS_DESCR");
    ListAddr = fld("PRS_ADDR_PLC");
    ListUchCd = fld("UCH_CD_ADDR");
    ListUchDescr = fld("UCH_ADDR_DESCR");
  }
  TDataSet* Q;
  // Keyed by address and street joined with "|", as PrsAddrPlcText builds it. It lives as long as
  // one fill, so a later fill reads the classifier afresh.
  QHash<QString, TAddrParts> AddrCache;  // classifier addresses unpacked
  QHash<int, QVariant> UchNames;         // district names by code
  TField *PrsCd, *Surname, *Name, *Patronymic, *Sex, *Birth, *AddrId, *StrtId, *HsNmb, *HsLit, *CrpsNmb, *CrpsLit,
      *StrnNmb, *StrnLit, *Kv, *UchCd;
  TField *ListPrsId, *ListDescr, *ListAddr, *ListUchCd, *ListUchDescr;
};

// Runs one wide query, copies its rows into clDSPrsUch through FillPrsUchRow and sorts the list at
// the end. An attachment counts when it began on or before the date and has no end or ends after
// it. The query object is the one both moves use, so these methods must not run inside one
// another.
bool TDtMdUch::OpenPrsUchLst(int uchCd, const QDate& date) {
  LastErrMsg.clear();
  // Owned by the function, so the progress window goes away on success and on failure alike.
  std::unique_ptr<TfrmIndic> indic(new TfrmIndic());
  TIBQuery* q = Qry->IBqryRead1();
  try {
    // The residence district of every row comes with the row (one
    // statement, not a search per patient): the first district, by code, of
    // the institution whose house list holds the residence's house key and
    // that admits the age on the date, as FindUchByAddr finds it.
    const QString key = HsKeySql(QStringLiteral("Prs."), QStringLiteral("_PLC"));
    // The district's name is taken from the districts read once; the age is
    // computed where the district search needs it (no column of its own:
    // the list does not show it).
    LastSql = QStringLiteral(
                  "SELECT Prs.PRS_CD, "
                  "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, "
                  "Prs.PRS_DT_BITH, %1, Prs.PRS_ADDR_PLC, Prs.PRS_KV_PLC, Prs.PRS_PHONE_HOME, Prs.PRS_HS_KEY_PLC, "
                  "(SELECT FIRST 1 U.UCH_CD FROM UCHADDRHS UchAH INNER JOIN UCH U ON (U.UCH_CD = UchAH.UCH_CD) "
                  "WHERE (UchAH.ADDR_ID = Prs.ADDR_ID_PLC) AND (UchAH.STRT_ID IS NOT DISTINCT FROM Prs.STRT_ID_PLC) AND "
                  "(UchAH.UCHAH_HS_KEY = %2) AND (COALESCE(CALCVISAGE(Prs.PRS_DT_BITH, :DT), 0) BETWEEN "
                  "U.UCH_AGE_MORE_EQ AND U.UCH_AGE_LESS_EQ) AND ((:DT BETWEEN U.UCH_DT_BEG AND U.UCH_DT_END) OR "
                  "((U.UCH_DT_BEG <= :DT) AND (U.UCH_DT_END IS NULL))) AND (U.LPU_ID = :LPU_ID) ORDER BY U.UCH_CD) "
                  "AS UCH_CD_ADDR FROM PERSON Prs "
                  "INNER JOIN PERSUCH PrsUch ON (PrsUch.PRS_CD = Prs.PRS_CD) "
                  "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, :DT) GetPrsHist ON (1 = 1) "
                  "WHERE (PrsUch.UCH_CD = :UCH_CD) AND (PrsUch.PRSUCH_DT_BEG <= :DT) AND "
                  "((PrsUch.PRSUCH_DT_END IS NULL) OR (PrsUch.PRSUCH_DT_END > :DT))")
                  .arg(PrsAddrCols(), key);
    OpenWith(q, LastSql,
             {{QStringLiteral("DT"), date}, {QStringLiteral("UCH_CD"), uchCd}, {QStringLiteral("LPU_ID"), LpuId()}});
    // Going to the last row fetches the whole result, so that RecordCount gives the full number
    // for the progress bar and not just the rows read so far.
    q->Last();
    const int rows = q->RecordCount();
    // With no rows the window stays hidden, but the code below still runs and leaves an empty list
    // in place of the previous district's.
    if (rows > 0) {
      indic->SetMaxValue(rows);
      indic->show();
    }
    clDSPrsUch->Close();
    clDSPrsUch->SetIndexFieldNames(QString());  // set again on the whole list below
    clDSPrsUch->CreateDataSet();
    TPrsUchFill fill(q, clDSPrsUch);
    {
      // Read once before the loop. The names are not filtered by institution or date, so the
      // lookup by code in FillPrsUchRow needs no further query.
      TIBSQL* names = DtMdObj->RunShared(QStringLiteral("SELECT UCH_CD, UCH_NAME FROM UCH"), {}, false);
      for (; !names->Eof(); names->Next()) fill.UchNames.insert(names->Fields(0).AsInteger(), names->Fields(1).AsVariant());
      names->Close();
    }
    clDSPrsUch->DisableControls();
    // The destructor turns the controls back on even when a row throws; otherwise the grid would
    // stay frozen after a failed fill. It runs at the end of the try block, after the sort and
    // First.
    struct TEnable {
      TDataSet* Ds;
      ~TEnable() { Ds->EnableControls(); }
    } enable{clDSPrsUch};
    // A patient with two current attachments to the district is listed once
    // (cheaper than a DISTINCT over the wide rows).
    QSet<int> listed;
    for (q->First(); !q->Eof(); q->Next()) {
      const int prsCd = fill.PrsCd->AsInteger();
      if (!listed.contains(prsCd)) {
        listed.insert(prsCd);
        FillPrsUchRow(fill);
      }
      // Steps for skipped duplicates too, because the maximum was taken from the query's rows and
      // not from the patients listed.
      indic->StepIt();
    }
    q->Close();
    // The index is set on the whole list: one (stable) sort instead of a
    // place found for every row posted, the same order.
    clDSPrsUch->SetIndexFieldNames(QStringLiteral("UCH_CD_ADDR;PRS_DESCR"));
    clDSPrsUch->First();
    return true;
  } catch (const std::exception& e) {
    q->Close();
    LastErrMsg = ExceptionMessage(e);
    return false;
  }
}

QString TDtMdUch::PrsAddrPlcText(TPrsUchFill& fill) {
  const QVariant addrId = fill.AddrId->Value();
  // Without a classifier address the text comes from the query row itself, which is why the
  // statement also selects PRS_ADDR_PLC and the other typed parts. The result then starts with "*
  // ".
  if (VarIsClear(addrId)) return QStringLiteral("* ") + FAddrSrv->GetPrsAddrText(fill.Q, QStringLiteral("_PLC"), true);
  // The patients of a district live in a few streets: each classifier
  // address is unpacked once a fill.
  const QVariant strtId = fill.StrtId->Value();
  // The separator keeps pairs apart: address 1 with street 23 gives "1|23", address 12 with street
  // 3 gives "12|3". An address without a street gets its own key with nothing after the bar.
  const QString key = VarToStr(addrId) + QLatin1Char('|') + VarToStr(strtId);
  auto it = fill.AddrCache.find(key);
  if (it == fill.AddrCache.end()) {
    TAddrParts parts;
    FAddrSrv->UnpackKladrAddr(addrId, strtId, parts);
    it = fill.AddrCache.insert(key, parts);
  }
  // A blank letter is no letter: the text shows a part when its number or
  // letter is there, as the patient text does.
  const auto lit = [](const TField* f) {
    const QVariant l = f->Value();
    return VarToStr(l).trimmed().isEmpty() ? VarNull() : l;
  };
  // The cached parts cover the settlement and street; the house, block, building and flat come
  // from the current row and so stay out of the cache.
  return TDtMdAddr::AddrText(*it, true, fill.HsNmb->Value(), lit(fill.HsLit), fill.CrpsNmb->Value(), lit(fill.CrpsLit),
                             fill.StrnNmb->Value(), lit(fill.StrnLit), fill.Kv->Value());
}

void TDtMdUch::FillPrsUchRow(TPrsUchFill& fill) {
  const auto text = [](const TField* f) { return f->AsString().trimmed(); };
  clDSPrsUch->Append();
  fill.ListPrsId->SetValue(fill.PrsCd->Value());
  // All five texts go into one arg call, so a % sign inside a name is not taken for a place to
  // fill. The result has the form "Surname Name Patronymic, sex, 05.03.1980".
  fill.ListDescr->SetValue(QStringLiteral("%1 %2 %3, %4, %5")
                               .arg(text(fill.Surname), text(fill.Name), text(fill.Patronymic), text(fill.Sex),
                                    DateText(fill.Birth)));
  fill.ListAddr->SetValue(PrsAddrPlcText(fill).left(240));
  fill.ListUchCd->SetValue(fill.UchCd->Value());
  // Two cases leave the name null: no district matches the residence, or the code found is not
  // among the names read.
  fill.ListUchDescr->SetValue(fill.UchCd->IsNull() ? VarNull() : fill.UchNames.value(fill.UchCd->AsInteger(), VarNull()));
  clDSPrsUch->Post();
}

// ---------------------------------------------------------------- moves

bool TDtMdUch::MovePrsAttachment(int prsCd, int prsUchId, int uchCdDst, const QDate& date, const QString& causeEnd) {
  // Looks for an attachment to any district that starts on the moving date. Without this stop, one
  // that began on 10.03 and is moved on 10.03 would be closed on 09.03, before its own start.
  // Nothing is changed when false is returned, and commit is left to the caller, so this must run
  // inside InWriteTransaction.
  TIBSQL* q = DtMdObj->RunShared(
      QStringLiteral("SELECT PRSUCH_ID FROM PERSUCH WHERE (PRS_CD = :PRS_CD) AND (PRSUCH_DT_BEG = :DT)"),
      {{QStringLiteral("PRS_CD"), prsCd}, {QStringLiteral("DT"), date}}, true);
  const bool begins = !q->Eof();
  q->Close();
  if (begins) return false;
  // A move on 10.03 ends the old attachment on 09.03 and starts the new one on 10.03, so the two
  // neither overlap nor leave a day between them.
  DtMdObj->RunShared(QStringLiteral("UPDATE PERSUCH SET PRSUCH_DT_END = :DT_END, PRSUCH_CAUSE_END = :CAUSE "
                                    "WHERE PRSUCH_ID = :PRSUCH_ID"),
                     {{QStringLiteral("DT_END"), date.addDays(-1)},
                      {QStringLiteral("CAUSE"), causeEnd},
                      {QStringLiteral("PRSUCH_ID"), prsUchId}},
                     true)
      ->Close();
  // The key is taken before the insert because two statements need it: the new PERSUCH row and the
  // patient's PRSUCH_ID.
  const int newId = GenId(DtMdObj, QStringLiteral("GEN_PRSUCH_ID"));
  DtMdObj->RunShared(QStringLiteral("INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) "
                                    "VALUES (:PRSUCH_ID, :PRS_CD, :UCH_CD, :DT)"),
                     {{QStringLiteral("PRSUCH_ID"), newId},
                      {QStringLiteral("PRS_CD"), prsCd},
                      {QStringLiteral("UCH_CD"), uchCdDst},
                      {QStringLiteral("DT"), date}},
                     true)
      ->Close();
  // The register's district columns and searches follow PERSON.PRSUCH_ID.
  DtMdObj->RunShared(QStringLiteral("UPDATE PERSON SET PRSUCH_ID = :PRSUCH_ID WHERE PRS_CD = :PRS_CD"),
                     {{QStringLiteral("PRSUCH_ID"), newId}, {QStringLiteral("PRS_CD"), prsCd}}, true)
      ->Close();
  return true;
}

// Takes the chosen patients one by one: finds the open attachment to the source, tests the address
// against the target, then calls MovePrsAttachment. Patients that fail a test are passed over
// without a message, so true means that no error occurred, not that everybody was moved.
bool TDtMdUch::MovePrsUch(int uchCdSrc, int uchCdDst, int linkTp, const QDate& date, const QString& causeEnd) {
  TWaitCursor wait;
  LastErrMsg.clear();
  TIBQuery* q = Qry->IBqryRead1();
  try {
    // One transaction covers the whole selection: an error on the tenth patient also undoes the
    // nine moves before it.
    InWriteTransaction([&] {
      LastSql = QStringLiteral(
                    "SELECT PrsUch.PRSUCH_ID, %1, CALCVISAGE(Prs.PRS_DT_BITH, :DT) AS C_PRS_AGE FROM PERSON Prs "
                    "INNER JOIN PERSUCH PrsUch ON (PrsUch.PRS_CD = Prs.PRS_CD) WHERE (Prs.PRS_CD = :PRS_CD) AND "
                    "(PrsUch.UCH_CD = :UCH_CD) AND (PrsUch.PRSUCH_DT_BEG <= :DT) AND (PrsUch.PRSUCH_DT_END IS NULL)")
                    .arg(PrsAddrCols());
      for (const QString& code : SelPrsLst) {
        const int prsCd = code.toInt();
        OpenWith(q, LastSql, {{QStringLiteral("DT"), date}, {QStringLiteral("PRS_CD"), prsCd},
                              {QStringLiteral("UCH_CD"), uchCdSrc}});
        // Not attached to the source, attached later than the date, or already closed: there is
        // nothing to move for this patient.
        if (q->IsEmpty()) {
          q->Close();
          continue;
        }
        const int prsUchId = q->FieldByName(QStringLiteral("PRSUCH_ID"))->AsInteger();
        const TPrsUchAddr a = PrsUchAddrOf(q, linkTp);
        const TField* age = q->FieldByName(QStringLiteral("C_PRS_AGE"));
        // An unknown birth date counts as age 0, the same substitute that the population query
        // uses in its COALESCE.
        const quint16 years = quint16(age->IsNull() ? 0 : age->AsInteger());
        q->Close();
        // A patient without an address of this link kind is tested with -1 in place of the null,
        // as the parameter is a plain int.
        if (!IsUchForAddr(Qry->IBqryRead2(), VarIsClear(a.AddrId) ? -1 : a.AddrId.toInt(), a.StrtId, uchCdDst,
                          LpuId(), MoveWorkDate(), years, a.HsKey))
          continue;
        // The result is not used: a patient who already has an attachment starting on this date
        // keeps it, and the loop goes on.
        MovePrsAttachment(prsCd, prsUchId, uchCdDst, date, causeEnd);
      }
    });
    return true;
  } catch (const std::exception& e) {
    q->Close();
    LastErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Moves the house row first, then goes through the open attachments of the source and moves those
// whose address is this house. House and patients share one transaction, so a failure leaves both
// in the source district.
bool TDtMdUch::MoveUchAddrHs(int uchAhId, int uchCdSrc, int uchCdDst, int linkTp, const QDate& date,
                             const QString& causeEnd, QStringList& list) {
  TWaitCursor wait;
  TIBQuery* q = Qry->IBqryRead1();
  try {
    InWriteTransaction([&] {
      TIBSQL* h = DtMdObj->RunShared(
          QStringLiteral("SELECT ADDR_ID, STRT_ID, UCHAH_HS_KEY FROM UCHADDRHS WHERE (UCHAH_ID = :UCHAH_ID)"),
          {{QStringLiteral("UCHAH_ID"), uchAhId}}, true);
      // The house row no longer exists. Returning from the lambda ends the work normally, so the
      // method gives true and adds no lines to the list.
      if (h->Eof()) {
        h->Close();
        return;
      }
      const QVariant addrId = h->Fields(0).AsVariant(), strtId = h->Fields(1).AsVariant();
      const QString hsKey = h->Fields(2).AsString();
      h->Close();
      TSqlParams params{{QStringLiteral("UCH_CD"), uchCdDst}, {QStringLiteral("ADDR_ID"), addrId},
                        {QStringLiteral("UCHAH_HS_KEY"), hsKey}};
      // Bound just when there is a street: for a null one StrtIdCond writes "IS NULL", and the
      // statement then has no STRT_ID parameter to receive a value.
      if (!VarIsClear(strtId)) params.emplace_back(QStringLiteral("STRT_ID"), strtId);
      h = DtMdObj->RunShared(QStringLiteral("SELECT UCHAH_ID FROM UCHADDRHS WHERE (UCH_CD = :UCH_CD) AND "
                                            "(ADDR_ID = :ADDR_ID) AND (STRT_ID %1) AND (UCHAH_HS_KEY = :UCHAH_HS_KEY)")
                                 .arg(StrtIdCond(strtId, QStringLiteral("STRT_ID"))),
                             params, true);
      const bool targetHas = !h->Eof();
      h->Close();
      // The target already lists this house. Neither the row nor any patient is moved, and the
      // method still returns true.
      if (targetHas) return;
      DtMdObj->RunShared(QStringLiteral("UPDATE UCHADDRHS SET UCH_CD = :UCH_CD WHERE (UCHAH_ID = :UCHAH_ID)"),
                         {{QStringLiteral("UCH_CD"), uchCdDst}, {QStringLiteral("UCHAH_ID"), uchAhId}}, true)
          ->Close();
      LastSql = QStringLiteral(
                    "SELECT PrsUch.PRSUCH_ID, Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
                    "GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, %1 FROM PERSON Prs "
                    "INNER JOIN PERSUCH PrsUch ON (PrsUch.PRS_CD = Prs.PRS_CD) "
                    "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON (1 = 1) "
                    "WHERE (PrsUch.UCH_CD = :UCH_CD) AND (PrsUch.PRSUCH_DT_BEG <= :DT) AND "
                    "(PrsUch.PRSUCH_DT_END IS NULL) ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
                    "GetPrsHist.PRS_PATRONYMIC")
                    .arg(PrsAddrCols());
      // The statement takes in the whole source district; the house is picked out in the loop
      // below. Sorting by name here puts the lines of the report in alphabetical order.
      OpenWith(q, LastSql, {{QStringLiteral("UCH_CD"), uchCdSrc}, {QStringLiteral("DT"), date}});
      for (q->First(); !q->Eof(); q->Next()) {
        const TPrsUchAddr a = PrsUchAddrOf(q, linkTp);
        // Streets match when both are null or both are set and equal, so the null cases are
        // settled before the values are compared. Settlement and house key must be equal as well.
        if (VarIsClear(a.AddrId) || a.AddrId != addrId || VarIsClear(a.StrtId) != VarIsClear(strtId) ||
            (!VarIsClear(strtId) && a.StrtId != strtId) || a.HsKey != hsKey)
          continue;
        const TField* birth = q->FieldByName(QStringLiteral("PRS_DT_BITH"));
        // A birth date that yields no age gives 0. A date of birth after the moving date is raised
        // to 0 below, since -1 cast to quint16 would become 65535 and fall outside any age range.
        const int age = FullYears(TBirthDate(birth->AsDate()), date).value_or(0);
        // The read transaction does not see the house moved yet: the test is
        // whether the source district admitted him by this house.
        if (!IsUchForAddr(Qry->IBqryRead2(), a.AddrId.toInt(), a.StrtId, uchCdSrc, LpuId(), MoveWorkDate(),
                          quint16(std::max(age, 0)), a.HsKey))
          continue;
        const int prsCd = q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
        // A patient with an attachment starting on this date is left as he is and gets no line, so
        // the list names just those really moved.
        if (!MovePrsAttachment(prsCd, q->FieldByName(QStringLiteral("PRSUCH_ID"))->AsInteger(), uchCdDst, date,
                               causeEnd))
          continue;
        // Numbering continues from the lines already in the list, starting at 1 if it came empty.
        // The two numbers are put in before the texts, and the texts go in together, so a % sign
        // in a name does no harm.
        list << QStringLiteral("%1 %2, %3 %4 %5, %6, %7")
                    .arg(list.size() + 1)
                    .arg(prsCd)
                    .arg(Text(q, "PRS_SURNAME"), Text(q, "PRS_NAME"), Text(q, "PRS_PATRONYMIC"), Text(q, "PRS_SEX"),
                         DateText(q, "PRS_DT_BITH"));
      }
      q->Close();
    });
    return true;
  } catch (const std::exception& e) {
    q->Close();
    // The rollback has undone the moves, so their lines must not be shown. This empties the whole
    // list, including lines the caller passed in.
    list.clear();
    AppHandleException(this, e);
    return false;
  }
}
