// The money of a request: the service summaries of the computed and the
// working list, the discount per patient (the paid flag of a case's
// service), and the diagnoses of a service missing from working
// conditions or schemes.
#include "DMRequestEdt.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WaitCursor.h"
#include "WriteScope.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
}  // namespace

// Fills the six placeholders in a fixed order: %1 code, %2 surname, %3 name, %4 patronymic, %5
// sex, %6 birth date. The query behind ds must select all six columns under these names. An
// invalid birth date becomes an empty string, so the text around %6 stays. One arg() call takes
// all the values, so a percent sign inside a name is not taken for a placeholder.
QString TDtMdRequestEdt::PrsDescr(TDataSet* ds, const char* format) {
  const QDate birth = Fld(ds, "PRS_DT_BITH")->AsDate();
  return QString::fromUtf8(format).arg(Txt(ds, "PRS_CD"), Txt(ds, "PRS_SURNAME"), Txt(ds, "PRS_NAME"),
                                       Txt(ds, "PRS_PATRONYMIC"), Txt(ds, "PRS_SEX"),
                                       birth.isValid() ? DateToStr(birth) : QString());
}

// %1 adds columns, %2 a join and %3 the matching GROUP BY entries; a plain column put in %1 has to
// be repeated in %3. The discount count is zero or negative: of 5 executed services with 2 unpaid,
// USL_CNT_CALC is 5 and USL_CNT_DISC is -2. The price is part of the grouping, so one service at
// two prices gives two rows.
const char* const TDtMdRequestEdt::cPrsSlUslCalcSql =
    "SELECT PrsSl.RQST_ID, PrsSlU.USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, PrsSlU.PRSSLU_PRICE AS USLPR_PRICE_CALC, "
    "CAST(COUNT(PrsSlU.PRSSLU_ID) AS NUMERIC(18, 2)) AS USL_CNT_CALC, "
    "CAST(-1 * SUM(1 - PrsSlU.PRSSLU_USL_PAY) AS NUMERIC(18, 2)) AS USL_CNT_DISC%1 "
    "FROM PERSSLUCH PrsSl INNER JOIN PERSSLUCHUSL PrsSlU ON (PrsSlU.PRSSL_ID = PrsSl.PRSSL_ID) "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsSlU.USL_ID)%2 "
    "WHERE (PrsSl.RQST_ID = :RQST_ID) AND (PrsSl.PRSSL_RQST_CALC = 1) AND (PrsSlU.PRSSLU_USL_EXEC = 1) "
    "GROUP BY PrsSl.RQST_ID, PrsSlU.USL_ID, PrsSlU.PRSSLU_PRICE, U.USL_CD_JOIN, U.USL_NAME_JOIN%3 ORDER BY U.USL_CD_JOIN";

// The executed quantity (%5): the quantity done in closed visits on screen;
// the print multiplies each visit service's quantity by its count before
// summing (GET_VISUSL_QTTY_CLOSED.VISUSL_QTTY_CNT), not the two sums.
const char* const TDtMdRequestEdt::cPrsSlUslFactSql =
    "SELECT PrsSlU.USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, Rqst.RQST_CF_CNTRCT, "
    "CAST(Rqst.RQST_CF_CNTRCT * PrsSlU.PRSSLU_PRICE AS NUMERIC(18, %4)) AS USLPR_PRICE_FACT, "
    "CAST(COUNT(*) AS NUMERIC(18, 2)) AS USL_CNT_FACT, CAST(SUM(%5) AS NUMERIC(18, 2)) AS USL_CNT_EXEC, "
    "CAST(Rqst.RQST_CF_CNTRCT * PrsSlU.PRSSLU_PRICE * COUNT(*) AS NUMERIC(18, %4)) AS SM_FACT, "
    "CAST(Rqst.RQST_CF_CNTRCT * PrsSlU.PRSSLU_PRICE * SUM(%5) AS NUMERIC(18, %4)) AS SM_EXEC%1 "
    "FROM PERSSLUCH PrsSl INNER JOIN REQUEST Rqst ON (Rqst.RQST_ID = PrsSl.RQST_ID) "
    "INNER JOIN PERSSLUCHUSL PrsSlU ON (PrsSlU.PRSSL_ID = PrsSl.PRSSL_ID) "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsSlU.USL_ID) "
    "LEFT OUTER JOIN GET_VISUSL_QTTY_CLOSED(PrsSl.PRSSL_ID, PrsSlU.USL_ID) GetQtty ON "
    "(GetQtty.PRSSL_ID_OUT = PrsSl.PRSSL_ID) AND (GetQtty.USL_ID_OUT = PrsSlU.USL_ID)%2 "
    "WHERE (PrsSl.RQST_ID = :RQST_ID) AND (PrsSlU.PRSSLU_USL_EXEC = 1) AND (PrsSlU.PRSSLU_USL_PAY = 1) "
    "GROUP BY PrsSlU.USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, Rqst.RQST_CF_CNTRCT, PrsSlU.PRSSLU_PRICE%3 "
    "ORDER BY U.USL_CD_JOIN";

// Creates the three queries, their fields and data sources but opens nothing. It has to run before
// the open, close and save methods below, which use these pointers unchecked.
void TDtMdRequestEdt::MakePriceLists() {
  // The screen needs no extra columns, join or grouping, so the three placeholders become empty;
  // GetPrsSlUslCalcRepDS fills the same text for print.
  IBqryPrsSlUslCalc =
      NewQuery("IBqryPrsSlUslCalc", QString::fromLatin1(cPrsSlUslCalcSql).arg(QString(), QString(), QString()), nullptr);
  IBqryPrsSlUslCalc->SetReadOnly(true);
  TIBQuery* c = IBqryPrsSlUslCalc;
  for (const char* f : {"USL_CD_JOIN", "USL_NAME_JOIN", "USLPR_PRICE_CALC", "USL_CNT_CALC", "USL_CNT_DISC"})
    c->AddField(QLatin1String(f), ftUnknown);
  Fld(c, "USLPR_PRICE_CALC")->SetDisplayFormat(QStringLiteral("#,###.##"));
  for (const char* f : {"C_PRSSLU_SM_NORM", "C_PRSSLU_SM_DISC", "C_PRSSLU_SM_CALC"})
    c->AddField(QLatin1String(f), ftBCD, 0, fkCalculated)->SetDisplayFormat(QStringLiteral("#,###.##"));
  // The discount count is added because it is already negative. With price 100, count 5 and
  // discount -2 the row shows 500, -200 and 300.
  c->OnCalcFields = [](TDataSet* ds) {
    const double price = Fld(ds, "USLPR_PRICE_CALC")->AsFloat();
    const double cnt = Fld(ds, "USL_CNT_CALC")->AsFloat(), disc = Fld(ds, "USL_CNT_DISC")->AsFloat();
    Fld(ds, "C_PRSSLU_SM_NORM")->SetValue(price * cnt);
    Fld(ds, "C_PRSSLU_SM_DISC")->SetValue(price * disc);
    Fld(ds, "C_PRSSLU_SM_CALC")->SetValue(price * (cnt + disc));
  };
  dSrcPrsSlUslCalc = new TDataSource(c);

  // On screen the price and the sums keep four decimals; GetPrsSlUslFactRepDS puts 2 in the same
  // placeholder.
  IBqryPrsSlUslFact = NewQuery("IBqryPrsSlUslFact",
                               QString::fromLatin1(cPrsSlUslFactSql)
                                   .arg(QString(), QString(), QString(), QStringLiteral("4"),
                                        QStringLiteral("GetQtty.VISUSL_QTTY")),
                               nullptr);
  IBqryPrsSlUslFact->SetReadOnly(true);
  for (const char* f : {"USLPR_PRICE_FACT", "SM_FACT", "SM_EXEC"})
    IBqryPrsSlUslFact->AddField(QLatin1String(f), ftUnknown)->SetDisplayFormat(QStringLiteral("#,###.##"));
  dSrcPrsSlUslFact = new TDataSource(IBqryPrsSlUslFact);

  // The executed rows of one service in every case of the request; only the paid flag is written.
  IBqryPrsSlUslDiscEdt = NewQuery(
      "IBqryPrsSlUslDiscEdt",
      QStringLiteral("SELECT PrsSlU.PRSSLU_ID, PrsSlU.PRSSLU_USL_SRCE, PrsSlU.PRSSLU_USL_PAY, PrsSl.PRS_CD, "
                     "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, "
                     "Prs.PRS_DT_BITH FROM PERSSLUCH PrsSl INNER JOIN PERSSLUCHUSL PrsSlU ON (PrsSlU.PRSSL_ID = "
                     "PrsSl.PRSSL_ID) INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN "
                     "GET_PERSHIST(PrsSl.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD) "
                     "WHERE (PrsSl.RQST_ID = :RQST_ID) AND (PrsSlU.USL_ID = :USL_ID) AND (PrsSlU.PRSSLU_USL_EXEC = 1) "
                     "ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC"),
      nullptr);
  IBupdPrsSlUslDisc = NewUpdate("IBupdPrsSlUslDisc", IBqryPrsSlUslDiscEdt, QStringLiteral("PERSSLUCHUSL"),
                                {QStringLiteral("PRSSLU_ID"), QStringLiteral("PRSSLU_USL_PAY")}, QStringLiteral("PRSSLU_ID"));
  TIBQuery* d = IBqryPrsSlUslDiscEdt;
  for (const char* f : {"PRSSLU_ID", "PRSSLU_USL_SRCE", "PRSSLU_USL_PAY", "PRS_CD", "PRS_DT_BITH"})
    d->AddField(QLatin1String(f), ftUnknown);
  d->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 160, fkCalculated);
  d->AddField(QStringLiteral("C_PRSSLU_USL_SRCE"), ftString, 3, fkCalculated);
  // The rows are services of existing cases, so the list may only be edited: EAbort stops an
  // insert or a delete before it begins.
  d->BeforeInsert = [](TDataSet*) { throw EAbort(); };
  d->BeforeDelete = [](TDataSet*) { throw EAbort(); };
  d->OnCalcFields = [](TDataSet* ds) {
    SetCut(Fld(ds, "C_PRS_DESCR"), PrsDescr(ds, "%1, %2 %3 %4, %5, %6"));
    static const char* const cSrce[] = {"", "Ш", "У", "Ш+У"};
    // A null source counts as 0, and anything outside 1 to 3 gives an empty text, which also keeps
    // the index inside cSrce. The value 3 shows both letters, "Ш+У".
    const qint64 srce = VarToIntDef(Fld(ds, "PRSSLU_USL_SRCE")->Value(), 0);
    Fld(ds, "C_PRSSLU_USL_SRCE")->SetAsString(QString::fromUtf8(srce >= 1 && srce <= 3 ? cSrce[srce] : ""));
  };
  dSrcPrsSlUslDisc = new TDataSource(d);
}

// Reloads both summaries for one request. Each query is closed first so that the new parameter
// takes effect on Open. A null rqstId matches no row, since an SQL comparison with NULL is never
// true, and leaves both lists empty.
void TDtMdRequestEdt::OpenPriceLists(const QVariant& rqstId) {
  for (TIBQuery* q : {IBqryPrsSlUslCalc, IBqryPrsSlUslFact}) {
    q->Close();
    q->ParamByName(QStringLiteral("RQST_ID")).SetAsVariant(rqstId);
    q->Open();
  }
}

void TDtMdRequestEdt::OpenPrsSlUslDisc(int rqstId, int uslId) {
  TIBQuery* d = IBqryPrsSlUslDiscEdt;
  d->Close();
  d->ParamByName(QStringLiteral("RQST_ID")).SetAsInteger(rqstId);
  d->ParamByName(QStringLiteral("USL_ID")).SetAsInteger(uslId);
  d->Open();
}

// Unsaved flag changes are dropped before the close; a caller that wants to keep them must check
// PrsSlUslDiscModified and call SavePrsSlUslDisc first.
void TDtMdRequestEdt::ClosePrsSlUslDisc() {
  CancelEditOrUpdates(IBqryPrsSlUslDiscEdt);
  IBqryPrsSlUslDiscEdt->Close();
}

// Counts both a row still being edited and posted rows waiting in the update cache. A closed
// dataset is unmodified, and Active is tested first so that nothing else is asked of it.
bool TDtMdRequestEdt::PrsSlUslDiscModified() const {
  const TDataSet* d = IBqryPrsSlUslDiscEdt;
  return d->Active() && (d->State() != dsBrowse || d->UpdatesPending());
}

// Sets the flag on every row of the open list. The posts only fill the update cache, and the
// database changes when SavePrsSlUslDisc applies it. Controls are detached during the loop so the
// grid does not follow each step, and the cursor ends on the first row, not where it stood.
void TDtMdRequestEdt::SetPrsSlUslDiscAll(bool paid) {
  TDataSet* d = IBqryPrsSlUslDiscEdt;
  TWaitCursor wait;
  d->DisableControls();
  for (d->First(); !d->Eof(); d->Next()) {
    d->Edit();
    Fld(d, "PRSSLU_USL_PAY")->SetValue(paid ? 1 : 0);
    d->Post();
  }
  d->EnableControls();
  d->First();
}

// Returns true only after a commit. False means either that nothing was pending or that the write
// failed, so a caller cannot tell the two apart from the result alone.
bool TDtMdRequestEdt::SavePrsSlUslDisc() {
  TIBQuery* d = IBqryPrsSlUslDiscEdt;
  // An open edit is posted first, otherwise its value would not be among the pending updates
  // tested next.
  if (d->State() == dsEdit) d->Post();
  if (d->State() != dsBrowse || !d->UpdatesPending()) return false;
  try {
    // FSaving marks the time of the write and is reset on the success path and in the handler, so
    // it does not stay set after a failed save.
    FSaving = true;
    TWriteScope trans(FDtMdObj->IBTrWrite());
    d->ApplyUpdates();
    trans.Commit();
    FSaving = false;
    // Comes after the commit on purpose: if ApplyUpdates or Commit throws, this step is skipped.
    CommitUpdatesAfter(trans, d);
    return true;
  } catch (const std::exception& e) {
    FSaving = false;
    // EAbort is a silent stop and gives no message; other exceptions are shown to the user. Both
    // return false.
    if (!dynamic_cast<const EAbort*>(&e)) AppHandleException(this, e);
    return false;
  }
}

// Brings the request's computed sum up to date through PutRqstSmCalc, adjusts the coefficient and
// saves the header; the result is that of SaveRqst.
bool TDtMdRequestEdt::RefreshRqstSmCalc(int rqstId) {
  PutRqstSmCalc(rqstId);
  // Unlike the scheme calculation, a contract sum over a computed sum of 0
  // gives the coefficient 0 here.
  TDataSet* h = IBqryRqstEdt;
  // Must follow PutRqstSmCalc, since it tests the new sum. With a contract sum of 5000 and a
  // computed sum of 0 the coefficient becomes 0; without a contract sum it is left alone.
  if (!Fld(h, "RQST_SM_CNTRCT")->IsNull() && !(Fld(h, "RQST_SM_CALC")->AsFloat() > 0))
    Fld(h, "RQST_CF_CNTRCT")->SetValue(0.0);
  int id = -1;
  return SaveRqst(id);
}

// Looks through both sets of each owner row, harmful factors and kinds of work, for entries that
// no WORKENVUSL row ties to the service. The owner is a table name, which cannot be a query
// parameter, and that table must have RQST_ID, FCTHRMSET_ID and WRKKNDSET_ID. True with an empty
// text means nothing is missing; false means the query failed and error says why.
bool TDtMdRequestEdt::WrkEnvNotFound(const char* owner, int rqstId, int uslId, QString& error, QString& text) {
  error.clear();
  text.clear();
  try {
    TIBQuery* q = FQry->IBqryRead1();
    QString err;
    if (!QryOpenSql(
            q,
            QStringLiteral("SELECT DISTINCT WrkEnv.ENVKND_ID, WrkEnv.WRKENV_CD FROM %1 Own INNER JOIN WORKENVSETITM "
                           "WrkEnvSetI ON ((WrkEnvSetI.WRKENVSET_ID = Own.FCTHRMSET_ID) OR (WrkEnvSetI.WRKENVSET_ID = "
                           "Own.WRKKNDSET_ID)) LEFT OUTER JOIN WORKENV WrkEnv ON (WrkEnv.WRKENV_ID = WrkEnvSetI.WRKENV_ID) "
                           "WHERE (Own.RQST_ID = %2) AND NOT EXISTS (SELECT WrkEnvU2.WRKENVU_ID FROM WORKENVUSL WrkEnvU2 "
                           "WHERE (WrkEnvU2.WRKENV_ID = WrkEnvSetI.WRKENV_ID) AND (WrkEnvU2.USL_ID = %3)) "
                           "ORDER BY WrkEnv.ENVKND_ID, WrkEnv.WRKENV_CD")
                .arg(QLatin1String(owner))
                .arg(rqstId)
                .arg(uslId),
            err))
      throw Exception(err);
    // A nonzero ENVKND_ID is labelled as a kind of work, zero or null as a harmful factor. Each
    // entry ends with a carriage return, so the text is a ready list of lines.
    for (q->First(); !q->Eof(); q->Next())
      text += (VarToIntDef(q->Field(0)->Value(), 0) != 0 ? QStringLiteral("Вид работ: %1") : QStringLiteral("Фактор вредности: %1"))
                  .arg(q->Field(1)->AsString()) +
              QLatin1Char('\r');
    q->Close();
    return true;
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
}

// Takes the sets from the request's cases, so the answer covers the conditions actually recorded
// for its patients.
bool TDtMdRequestEdt::GetUslWrkEnvNotFound(int rqstId, int uslId, QString& error, QString& text) {
  return WrkEnvNotFound("PERSSLUCH", rqstId, uslId, error, text);
}

// Lists the cases that have no row of this service at all; a row that is present but not executed
// or not paid still counts as found. PRSSL_ID is among the DISTINCT columns, so a patient with two
// such cases appears twice. Unlike WrkEnvNotFound, the error text goes to FLastError.
bool TDtMdRequestEdt::GetPrsSlUslSchmNotFound(int rqstId, int uslId, QString& text) {
  FLastError.clear();
  text.clear();
  try {
    TIBQuery* q = FQry->IBqryRead1();
    QString err;
    if (!QryOpenSql(q,
                    QStringLiteral("SELECT DISTINCT PrsSl.PRSSL_ID, PrsSl.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
                                   "GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH FROM PERSSLUCH PrsSl LEFT "
                                   "OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN GET_PERSHIST("
                                   "PrsSl.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD) WHERE "
                                   "(PrsSl.RQST_ID = %1) AND NOT EXISTS (SELECT PrsSlU.USL_ID FROM PERSSLUCHUSL PrsSlU WHERE "
                                   "(PrsSlU.PRSSL_ID = PrsSl.PRSSL_ID) AND (PrsSlU.USL_ID = %2)) ORDER BY "
                                   "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC")
                        .arg(rqstId)
                        .arg(uslId),
                    err))
      throw Exception(err);
    for (q->First(); !q->Eof(); q->Next()) text += PrsDescr(q, "Пациент: %1, %2 %3 %4, %5, %6") + QLatin1Char('\r');
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}
