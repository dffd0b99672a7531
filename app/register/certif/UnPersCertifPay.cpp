/*
 * Keeps one payment certificate for medical services: its row in PERSCERTIFPAY, the payments it
 * covers in PERSCERTIFPAYITM, and two XML files made from it, one for the tax office and one for
 * printing. Loading fills the fields and the related objects and takes a snapshot of row and
 * items; saving compares with that snapshot and writes the differences. Both files are checked
 * against a schema before they are put in place or printed. Sums in memory are whole numbers of
 * 0.0001 rouble, and failures come back as false with the text in FLastError.
 */
#include "UnPersCertifPay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <libxml/tree.h>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppType.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OutFileSet.h"
#include "UnLPU.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "UnUsGrant.h"
#include "VarUtils.h"
#include "XMLDocument.h"
#include "XSDValidator.h"

namespace {
constexpr qint64 cMoneyUnit = 10000;  // units of 0.0001 in one rouble
// One kopeck is 100 units. A sum of 12345678 units (1234.5678 roubles) is divided by this, rounded
// to 123457 kopecks and stored as 1234.57.
constexpr qint64 cKopeck = cMoneyUnit / 100;

// A sum as the two-decimal value the table keeps.
double MoneyToDb(qint64 value) { return double(std::llround(double(value) / cKopeck)) / 100.0; }

QVariant IdOrNull(int id) { return id == -1 ? VarNull() : QVariant(id); }
}  // namespace

// Rounds instead of cutting, because two-decimal values are rarely exact in binary and a cut could
// lose a unit; 1234.56 gives 12345600.
qint64 TPersCertifPay::MoneyFromDouble(double value) { return std::llround(value * cMoneyUnit); }

QString TPersCertifPay::MoneyStr(qint64 value) { return QString::number(double(value) / cMoneyUnit, 'f', 2); }

TPersCertifPay::TPersCertifPay(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  FLPU = new TLPU(dtMdObj);
  FUsGrant = new TUsGrant(dtMdObj);
  FPerson = new TPerson(dtMdObj);
  FPersonPar = new TPerson(dtMdObj);
  FPayItmLst = new TPersCertifPayItmLst(dtMdObj);
  FPayItmCandLst = new TPersCertifPayItmLst(dtMdObj);
  // Comes last, because Clear also empties part objects created above. The class is named since a
  // virtual call in a constructor would not reach a derived class anyway.
  TPersCertifPay::Clear();
}

TPersCertifPay::~TPersCertifPay() {
  delete FPayItmCandLst;
  delete FPayItmLst;
  delete FPersonPar;
  delete FPerson;
  delete FUsGrant;
  delete FLPU;
}

int TPersCertifPay::GetNewId() { return GenNewId(QStringLiteral("GEN_PRSCRTFP_ID")); }

void TPersCertifPay::Clear() {
  TObjModel::Clear();
  if (FLPU) {
    FLPU->Clear();
    FUsGrant->Clear();
    FPerson->Clear();
    FPersonPar->Clear();
  }
  SetDt(Today());
  FDtRepBeg = FDtRepEnd = Today();
  FNmb = -1;
  FCorr = 0;
  SetYearRep(quint16(Today().year()));
  FSm1 = FSm2 = 0;
  FNotes.clear();
  FOutFileName.clear();
  FTaxInspCd.clear();
  FRowRead.clear();
  FItemsRead.clear();
  FModified = false;
}

void TPersCertifPay::SetNmb(int value) { SetValue(FNmb, value); }
void TPersCertifPay::SetCorr(qint16 value) { SetValue(FCorr, value); }
void TPersCertifPay::SetSm1(qint64 value) { SetValue(FSm1, value); }
void TPersCertifPay::SetSm2(qint64 value) { SetValue(FSm2, value); }
void TPersCertifPay::SetNotes(const QString& value) { SetValue(FNotes, value); }
void TPersCertifPay::SetTaxInspCd(const QString& value) { SetValue(FTaxInspCd, value); }

void TPersCertifPay::SetDt(const QDate& value) {
  SetValue(FDt, value);
  // The year of issue follows the date. It is part of the key that GetFindSql searches by, so
  // DoLoad sets the date first and then puts the stored year over it.
  FYear = quint16(value.year());
}

void TPersCertifPay::SetYearRep(quint16 value) {
  SetValue(FYearRep, value);
  FDtRepBeg = QDate(value, 1, 1);
  FDtRepEnd = QDate(value, 12, 31);
}

// Looks for a certificate with the same patient, representative, number, correction, year of issue
// and institution. A representative id of -1 is asked for with IS NULL and gets no parameter,
// since an equality with NULL never holds in SQL. The values are left in FSqlParams, apart from
// the text.
void TPersCertifPay::GetFindSql(QString& sql) {
  const int par = FPersonPar->Id();
  sql = QStringLiteral("SELECT PRSCRTFP_ID FROM PERSCERTIFPAY WHERE (PRS_ID = :PRS_ID) AND (PRS_ID_PAR %1) AND "
                       "(PRSCRTFP_NMB = :NMB) AND (PRSCRTFP_CORR = :CORR) AND (PRSCRTFP_YEAR = :YEAR) AND (LPU_ID = :LPU_ID)")
            .arg(par == -1 ? QStringLiteral("IS NULL") : QStringLiteral("= :PRS_ID_PAR"));
  FSqlParams = {{"PRS_ID", FPerson->Id()}, {"NMB", FNmb}, {"CORR", int(FCorr)}, {"YEAR", int(FYear)}, {"LPU_ID", FLPU->Id()}};
  if (par != -1) FSqlParams.push_back({"PRS_ID_PAR", par});
}

// Serves the insert, the update and the snapshot of NoteRead, so all three see the same trimmed,
// cut and rounded values. PRSCRTFP_ID must stay first: GetUpdateSql takes the first entry of the
// snapshot for its key. Blank texts become NULL.
TSqlParams TPersCertifPay::RowValues() const {
  const QString notes = FNotes.trimmed().left(cNotesLen), taxInsp = FTaxInspCd.trimmed();
  return {{"PRSCRTFP_ID", FId},
          {"PRS_ID", FPerson->Id()},
          {"PRS_ID_PAR", IdOrNull(FPersonPar->Id())},
          {"PRSCRTFP_DT", FDt},
          {"PRSCRTFP_NMB", FNmb},
          {"PRSCRTFP_CORR", int(FCorr)},
          {"PRSCRTFP_YEAR", int(FYear)},
          {"PRSCRTFP_YEAR_REP", int(FYearRep)},
          {"PRSCRTFP_SM_1", MoneyToDb(FSm1)},
          {"PRSCRTFP_SM_2", MoneyToDb(FSm2)},
          {"PRSCRTFP_NOTES", notes.isEmpty() ? VarNull() : QVariant(notes)},
          {"LPU_ID", IdOrNull(FLPU->Id())},
          {"USER_ID", IdOrNull(FUsGrant->Id())},
          {"TAXINSP_CD", taxInsp.isEmpty() ? VarNull() : QVariant(taxInsp)}};
}

void TPersCertifPay::GetInsertSql(QString& sql) { sql = ParamInsertSql(QStringLiteral("PERSCERTIFPAY"), RowValues()); }

void TPersCertifPay::GetUpdateSql(QString& sql) {
  TSqlParams values = RowValues();
  // An update never moves a certificate to another patient.
  std::erase_if(values, [](const auto& v) { return v.first == QLatin1String("PRS_ID"); });
  // Only what changed since the row was read, checked against it; a row not read is written whole.
  const bool read = !FRowRead.empty() && VarSame(FRowRead.front().second, FId);
  sql = read ? ChangedUpdateSql(QStringLiteral("PERSCERTIFPAY"), values, FRowRead, QStringLiteral("PRSCRTFP_ID"))
             : ParamUpdateSql(QStringLiteral("PERSCERTIFPAY"), values, QStringLiteral("PRSCRTFP_ID"));
}

// The order inside a row must match the column lists Post hands to WriteListDiff: certificate,
// payment and payment mode as the key, then the service type as the value.
std::vector<TListRow> TPersCertifPay::ItemRows() const {
  std::vector<TListRow> rows;
  for (int i = 0; i < FPayItmLst->Count(); ++i) {
    const TPersCertifPayItm* item = FPayItmLst->Item(i);
    rows.push_back({{FId, item->CntrctPyId(), int(item->PyModeId())}, {int(item->UslTpId())}});
  }
  return rows;
}

// Called after a load that found the row and after a successful post, the moments when memory and
// table agree.
void TPersCertifPay::NoteRead() {
  FRowRead = RowValues();
  FItemsRead = ItemRows();
}

// Takes the next number for the institution and the certificate date, on the write transaction.
// FNmb changes only on success; -1 from GetNextDocNmb means failure.
bool TPersCertifPay::TakeNextNmb() {
  FLastError.clear();
  QString err;
  const int nmb = GetNextDocNmb(FLPU->Id(), cDocKind, FDtMdObj->IBTrWrite(), err, FDt);
  if (nmb == -1) {
    FLastError = err;
    return false;
  }
  SetNmb(nmb);
  return true;
}

// Gives a stored certificate a new number: the number is taken, checked against certificates with
// the same key, and written to that one column. The search must follow TakeNextNmb, because
// GetFindSql uses FNmb. On a false return FNmb may already hold the new number although the row
// does not.
bool TPersCertifPay::StoreNextNmb() {
  if (!TakeNextNmb()) return false;
  QString sql;
  GetFindSql(sql);
  if (!Exists(sql)) return false;
  if (FFound) {
    FLastError = QStringLiteral("Справка с таким номером уже существует!");
    return false;
  }
  try {
    FDtMdObj->RunShared(QStringLiteral("UPDATE PERSCERTIFPAY SET PRSCRTFP_NMB = :NMB WHERE PRSCRTFP_ID = :ID"),
                        {{"NMB", FNmb}, {"ID", FId}}, true)
        ->Close();
    // The snapshot gets the number too, or a later save would see it as changed and check the row
    // against the old number.
    for (auto& [column, value] : FRowRead)
      if (column == QLatin1String("PRSCRTFP_NMB")) value = FNmb;
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

// Deletes the items before the certificate they refer to by PRSCRTFP_ID. When the correction
// number is 0 and the numbering of that institution and year is marked sequential, the freed
// number is first recorded in DOCNMBDEL. Deleting number 15 with correction 1, for example,
// records nothing.
bool TPersCertifPay::DoDelete() {
  FLastError.clear();
  try {
    const auto run = [this](const QString& sql, const TSqlParams& params) {
      // Adds the failing statement to the message, and the outer catch puts the result in
      // FLastError.
      try {
        return FDtMdObj->RunShared(sql, params, true);
      } catch (const Exception& e) {
        Fail(FailedSqlText(e, sql));
      }
    };
    if (FCorr == 0) {
      TIBSQL* q = run(QStringLiteral("SELECT DNMB_SQNTL FROM DOCNMB WHERE (LPU_ID = :LPU_ID) AND (DNMBTP_ID = 3) AND "
                                     "(DNMB_YEAR = :YEAR)"),
                      {{"LPU_ID", FLPU->Id()}, {"YEAR", int(FYear)}});
      const bool sequential = !q->Eof() && !q->Fields(0).IsNull() && q->Fields(0).AsInteger() == 1;
      q->Close();
      if (sequential)
        run(QStringLiteral("INSERT INTO DOCNMBDEL (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMBD_VAL, DNMBD_DT) VALUES (:LPU_ID, 3, "
                           ":YEAR, :NMB, :DT)"),
            {{"LPU_ID", FLPU->Id()}, {"YEAR", int(FYear)}, {"NMB", FNmb}, {"DT", FDt}})
            ->Close();
    }
    for (const char* table : {"PERSCERTIFPAYITM", "PERSCERTIFPAY"})
      run(QStringLiteral("DELETE FROM %1 WHERE PRSCRTFP_ID = :ID").arg(QLatin1String(table)), {{"ID", FId}})->Close();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

// Clears the object, keeps its id, reads the row by column position, then loads the related
// objects and the items. A missing row is not an error by itself. An error in a part ends the
// whole load with that part's message.
bool TPersCertifPay::DoLoad() {
  FLastError.clear();
  const int id = FId;
  Clear();
  FId = id;
  try {
    TIBSQL* q = FDtMdObj->RunShared(
        QStringLiteral("SELECT PRS_ID, PRS_ID_PAR, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_CORR, PRSCRTFP_YEAR, PRSCRTFP_YEAR_REP, "
                       "PRSCRTFP_SM_1, PRSCRTFP_SM_2, PRSCRTFP_NOTES, LPU_ID, USER_ID, TAXINSP_CD FROM PERSCERTIFPAY WHERE "
                       "(PRSCRTFP_ID = :ID)"),
        {{"ID", id}}, false);
    if (!q->Eof()) {
      const auto intOr = [q](int i, int def) { return q->Fields(i).IsNull() ? def : q->Fields(i).AsInteger(); };
      FPerson->SetId(intOr(0, -1));
      FPersonPar->SetId(intOr(1, -1));
      SetDt(q->Fields(2).AsDate());
      FNmb = intOr(3, -1);
      FCorr = qint16(intOr(4, 0));
      FYear = quint16(intOr(5, FYear));
      SetYearRep(quint16(intOr(6, FYearRep)));
      FSm1 = MoneyFromDouble(VarToFloatDef(q->Fields(7).AsVariant(), 0));
      FSm2 = MoneyFromDouble(VarToFloatDef(q->Fields(8).AsVariant(), 0));
      FUsGrant->SetId(intOr(11, -1));
      FLPU->SetId(intOr(10, -1));
      FNotes = q->Fields(9).IsNull() ? QString() : q->Fields(9).AsString();
      FTaxInspCd = q->Fields(12).IsNull() ? QString() : q->Fields(12).AsString();
      SetLoadedId(id);
    }
    q->Close();
    for (TObjModel* part : {static_cast<TObjModel*>(FLPU), static_cast<TObjModel*>(FUsGrant)})
      if (part->Id() != -1 && !part->Load()) Fail(part->LastError());
    // The date must be set by now: patient and representative are loaded as of the certificate's
    // date, not today's.
    if (FPerson->Id() != -1 && !FPerson->LoadOnDate(FDt)) Fail(FPerson->LastError());
    if (FPersonPar->Id() != -1 && !FPersonPar->LoadOnDate(FDt)) Fail(FPersonPar->LastError());
    FPayItmLst->SetOwnerId(id);
    if (!FPayItmLst->LoadFromDataSet()) Fail(FPayItmLst->LastError());
    // After a missing row the snapshot stays empty, and GetUpdateSql then writes the row whole.
    if (LoadedId() == id) NoteRead();
    FModified = false;
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

// Works in three steps: the base post stores the certificate row, the items are written as
// differences, and a new snapshot is taken for the next save. A failure at the items leaves the
// old snapshot in place.
bool TPersCertifPay::Post(TStringList* log) {
  const bool insert = FDataSetState == dssInsert;
  if (!TObjModel::Post(log)) return false;
  // A new certificate under an existing key would else leave its items without a certificate.
  if (FDuplicate || (insert && FId == -1)) {
    FLastError = QStringLiteral("Справка с таким номером уже существует!");
    return false;
  }
  try {
    // The items as the difference from those read (of this certificate): an item another user
    // added meanwhile stays, one removed here goes while it is as read.
    std::vector<TListRow> read = FItemsRead;
    std::erase_if(read, [this](const TListRow& r) { return !VarSame(r.Key[0], FId); });
    // A new certificate has its id only after the base post, so the items receive it here.
    for (int i = 0; i < FPayItmLst->Count(); ++i) FPayItmLst->Item(i)->SetOwnerId(FId);
    WriteListDiff(FDtMdObj,
                  {QStringLiteral("PERSCERTIFPAYITM"),
                   {QStringLiteral("PRSCRTFP_ID"), QStringLiteral("CNTRCTPY_ID"), QStringLiteral("PYMODE_ID")},
                   {QStringLiteral("USLTP_ID")}},
                  read, ItemRows());
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
  NoteRead();
  return true;
}

// Payment and payment mode identify an item, so adding the same pair again overwrites the held
// item instead of making a second one. The owner is set after Assign, so this certificate's id
// wins over whatever owner the copied item had.
void TPersCertifPay::AddPayItm(const TPersCertifPayItm& item) {
  TPersCertifPayItm* held = FPayItmLst->Find(item.CntrctPyId(), item.PyModeId());
  if (!held) held = static_cast<TPersCertifPayItm*>(FPayItmLst->GetItem(FPayItmLst->AddNew(FDtMdObj)));
  held->Assign(item);
  held->SetOwnerId(FId);
}

// Income of 1500.00 and a refund of 200.00 for one service type give 15000000 - 2000000 = 13000000
// units, that is 1300.00. Checks of another type are passed over, and without a match the sum is
// 0.
qint64 TPersCertifPay::GetPayItmSum(qint16 uslTpId) const {
  qint64 sum = 0;
  for (int i = 0; i < FPayItmLst->Count(); ++i) {
    const TPersCertifPayItm* item = FPayItmLst->Item(i);
    if (item->UslTpId() != uslTpId) continue;
    if (item->CheckTpId() == TPersCertifPayItm::cCheckIncome) sum += item->Sm();
    else if (item->CheckTpId() == TPersCertifPayItm::cCheckRefund) sum -= item->Sm();
  }
  return sum;
}

// Fills the candidate list in two stages. First come the contracts: those without a parent that
// belong to this patient and representative, then child contracts whose parent does, both with a
// payment from 1 January of the reporting year to the certificate date, ends included. Then the
// payment sums of those contracts are read for the service type.
bool TPersCertifPay::LoadPayItmCandidates(qint16 uslTpId) {
  FLastError.clear();
  FPayItmCandLst->Clear();
  const QDate from(FYearRep, 1, 1);
  try {
    const bool withPar = FPersonPar->Id() != -1;
    const QString owner = withPar ? QStringLiteral("AND (Cntrct.PRS_ID = :PRS_ID) AND (Cntrct.PRS_ID_PAR = :PRS_ID_PAR)")
                                  : QStringLiteral("AND (Cntrct.PRS_ID = :PRS_ID) AND (Cntrct.PRS_ID_PAR IS NULL)");
    TSqlParams params{{"LPU_ID", FLPU->Id()}, {"PRS_ID", FPerson->Id()}, {"DT_BEG", from}, {"DT_END", FDt}};
    // Added only when the text above contains the parameter; without a representative the contract
    // is matched by IS NULL.
    if (withPar) params.push_back({"PRS_ID_PAR", FPersonPar->Id()});
    QStringList ids;
    const auto collect = [&](const QString& sql) {
      TIBSQL* q = FDtMdObj->RunShared(sql, params, false);
      for (; !q->Eof(); q->Next())
        if (!ids.contains(q->Fields(0).AsString())) ids << q->Fields(0).AsString();
      q->Close();
    };
    collect(QStringLiteral("SELECT DISTINCT Cntrct.CNTRCT_ID FROM CONTRACTPAY CntrctPay INNER JOIN CONTRACTANNX CntrctAnnx ON "
                           "(CntrctAnnx.CNTRCTANNX_ID = CntrctPay.CNTRCTANNX_ID) INNER JOIN CONTRACT Cntrct ON "
                           "(Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) WHERE (Cntrct.LPU_ID = :LPU_ID) AND "
                           "(Cntrct.CNTRCT_ID_PAR IS NULL) %1 AND (CntrctPay.CNTRCTPY_DT BETWEEN :DT_BEG AND :DT_END)")
                .arg(owner));
    collect(QStringLiteral("SELECT DISTINCT CntrctChild.CNTRCT_ID FROM CONTRACTPAY CntrctPay INNER JOIN CONTRACTANNX "
                           "CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = CntrctPay.CNTRCTANNX_ID) INNER JOIN CONTRACT CntrctChild "
                           "ON (CntrctChild.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = "
                           "CntrctChild.CNTRCT_ID_PAR) WHERE (Cntrct.LPU_ID = :LPU_ID) %1 AND (CntrctPay.CNTRCTPY_DT BETWEEN "
                           ":DT_BEG AND :DT_END)")
                .arg(owner));
    // Stops here because an empty list would put IN () into the next statement, which is not valid
    // SQL.
    if (ids.isEmpty())
      Fail(QStringLiteral("Оплаченных договоров за период: %1 - %2 не найдено!").arg(DateToStr(from), DateToStr(FDt)));
    // The ids are the database's own integers: the list is no user text.
    TIBQuery* q = OpenRead(
        QStringLiteral("SELECT DISTINCT CntrctPay.CHECKTP_ID, CntrctPay.CNTRCTPY_DT, CntrctPay.CNTRCTPY_ID, "
                       "CntrctPaySmItm.PYMODE_ID, CntrctPaySmItm.CNTRCTPYSI_SM, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, "
                       "Cntrct.CNTRCT_DT_END, CntrctAnnx.CNTRCTANNX_NMB FROM CONTRACT Cntrct INNER JOIN CONTRACTANNX CntrctAnnx "
                       "ON (CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) INNER JOIN CONTRACTPAY CntrctPay ON "
                       "(CntrctPay.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) INNER JOIN CONTRACTPAYSMITM CntrctPaySmItm ON "
                       "(CntrctPaySmItm.CNTRCTPY_ID = CntrctPay.CNTRCTPY_ID) INNER JOIN CONTRACTPAYITM CntrctPayItm ON "
                       "(CntrctPayItm.CNTRCTPY_ID = CntrctPay.CNTRCTPY_ID) INNER JOIN USL U ON (U.USL_CD = "
                       "CntrctPayItm.USL_ID) WHERE (Cntrct.CNTRCT_ID IN (%1)) AND (U.USLTP_ID = %2) AND "
                       "(CntrctPay.CNTRCTPY_DT BETWEEN '%3' AND '%4') ORDER BY CntrctPay.CNTRCTPY_DT, CntrctPay.CHECKTP_ID")
            .arg(ids.join(QLatin1Char(',')))
            .arg(uslTpId)
            .arg(DateToStr(from), DateToStr(FDt)));
    if (!q) Fail(FLastError);
    // CONTRACTPAYITM and USL are joined only to pick payments with a service of the wanted type.
    // DISTINCT then folds the repeats: a payment by one mode with three such services gives one
    // row, so its sum enters the list once.
    for (q->First(); !q->Eof(); q->Next()) {
      auto* item = static_cast<TPersCertifPayItm*>(FPayItmCandLst->GetItem(FPayItmCandLst->AddNew(FDtMdObj)));
      const auto f = [q](const char* name) { return q->FieldByName(QLatin1String(name)); };
      item->SetOwnerId(FId);
      item->SetCntrctPyId(f("CNTRCTPY_ID")->AsInteger());
      item->SetPyModeId(qint16(f("PYMODE_ID")->AsInteger()));
      item->SetCheckTpId(qint16(f("CHECKTP_ID")->AsInteger()));
      item->SetSm(MoneyFromDouble(VarToFloatDef(f("CNTRCTPYSI_SM")->Value(), 0)));
      item->SetCntrctNmb(f("CNTRCT_NMB")->AsInteger());
      item->SetCntrctAnnxNmb(qint16(f("CNTRCTANNX_NMB")->AsInteger()));
      item->SetCntrctDtBeg(f("CNTRCT_DT_BEG")->AsDate());
      item->SetCntrctDtEnd(f("CNTRCT_DT_END")->AsDate());
      item->SetPayDt(f("CNTRCTPY_DT")->AsDate());
      item->SetUslTpId(uslTpId);
    }
    q->Close();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

// One sum of at least a kopeck (100 units) is enough; 99 units count as none. The checks run in
// order, and the first that fails sets FLastError.
bool TPersCertifPay::CheckSmAndTaxInsp() {
  const QString cd = FTaxInspCd.trimmed();
  if (FSm1 < cKopeck && FSm2 < cKopeck) FLastError = QStringLiteral("Не указано значение суммы справки!");
  else if (cd.isEmpty()) FLastError = QStringLiteral("Не указано значение 'Код налоговой инспекции'!");
  else if (cd.size() != 4) FLastError = QStringLiteral("Длина значения 'Код налоговой инспекции' не равна 4 символов!");
  // The code names the tax office file: digits only, so no path can come of it.
  else if (!std::all_of(cd.begin(), cd.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    FLastError = QStringLiteral("Код налоговой инспекции должен состоять из 4 цифр!");
  else return true;
  return false;
}

// The patronymic is required as well, since WriteXml writes that attribute for the signer even
// when it is empty.
bool TPersCertifPay::CheckSigner() {
  if (FUsGrant->UsgrSurname().trimmed().isEmpty()) FLastError = QStringLiteral("Не указана фамилия подписанта справки!");
  else if (FUsGrant->UsgrName().trimmed().isEmpty()) FLastError = QStringLiteral("Не указано имя подписанта справки!");
  else if (FUsGrant->UsgrPatronymic().trimmed().isEmpty())
    FLastError = QStringLiteral("Не указано отчество подписанта справки!");
  else return true;
  return false;
}

// ---------------------------------------------------------------- XML files and printing

const char* const TPersCertifPay::cTaxXsd = "UT_SVOPLMEDUSL_1_278_00_05_01_02.xsd";
// Like the name above, it is used twice: as schemaLocation in the XML and as the file name of the
// schema in PDF417Dir.
const char* const TPersCertifPay::cPrintXsd = "UT_SPROPLMEDUSL_1_269_00_05_01_01.xsd";

namespace {
// A static inside the function exists from its first use, so a module can be registered at any
// point of start-up, whatever the order of initialisation between source files.
std::map<QString, TDocPrintFactory>& DocPrintModules() {
  static std::map<QString, TDocPrintFactory> modules;
  return modules;
}
const QString cDocPrint = QStringLiteral("DocPrint");

// A sum as "#.00": two decimals, no leading zero below one rouble.
QString MoneyText(qint64 value) {
  // 5000 units are 50 kopecks and give ".50"; 500 units give ".05" through the two-digit padding;
  // 12345600 units give "1234.56".
  const qint64 kopecks = std::llround(double(value) / cKopeck);
  return (kopecks >= 100 ? QString::number(kopecks / 100) : QString()) + QStringLiteral(".%1").arg(kopecks % 100, 2, 10, QLatin1Char('0'));
}

void SetAttr(TXmlNode* node, const char* name, const QString& value) {
  XmlSetAttribute(node, QString::fromUtf8(name), value);
}

TXmlNode* AddChild(TXmlNode* parent, const char* name) { return XmlAddChild(parent, QString::fromUtf8(name)); }

void SetFio(TXmlNode* parent, const QString& surname, const QString& name, const QVariant& patronymic, bool always) {
  TXmlNode* fio = AddChild(parent, "ФИО");
  SetAttr(fio, "Фамилия", surname);
  SetAttr(fio, "Имя", name);
  if (always || !VarToStr(patronymic).trimmed().isEmpty()) SetAttr(fio, "Отчество", VarToStr(patronymic));
}

// The person block of the payer or the patient.
void AddPerson(TXmlNode* node, const TPerson& person, const char* noIssueDate) {
  // With an INN no identity document is written. Without one the document block is needed, and a
  // missing issue date raises the text of noIssueDate, which WriteXml turns into FLastError.
  const QString inn = VarToStr(person.Inn()).trimmed();
  if (!inn.isEmpty()) SetAttr(node, "ИНН", inn);
  SetAttr(node, "ДатаРожд", DateToStr(person.DtBirth()));
  SetFio(node, person.Hist()->Surname(), person.Hist()->Name(), person.Hist()->Patronymic(), false);
  if (!inn.isEmpty()) return;
  const std::optional<QDate> issued = VarToDate(person.PaspDt());
  if (!issued) throw Exception(QString::fromUtf8(noIssueDate));
  TXmlNode* doc = AddChild(node, "СведДок");
  // Padded to two digits: "7" becomes "07".
  SetAttr(doc, "КодВидДок", person.DcmPrsCdFns().trimmed().rightJustified(2, QLatin1Char('0')));
  SetAttr(doc, "СерНомДок", TPersCertifPay::GetDocSerNmb(person));
  SetAttr(doc, "ДатаДок", DateToStr(*issued));
}
}  // namespace

void RegisterDocPrint(const QString& name, TDocPrintFactory factory) {
  if (factory) DocPrintModules()[name] = std::move(factory);
  else DocPrintModules().erase(name);
}

QString TPersCertifPay::PDF417Dir() { return QDir::cleanPath(ExeDirFile(QStringLiteral("../Common/PDF417"))); }

QString TPersCertifPay::GetDocSerNmb(const TPerson& person) {
  const QString ser = VarToStr(person.PaspSer()).trimmed(), nmb = VarToStr(person.PaspNmb()).trimmed();
  return nmb.isEmpty() ? ser : ser + QLatin1Char(' ') + nmb;
}

// Builds either form, chosen by tax: they share the frame and differ in schema, form code, signer
// and element names, and only the tax form names the tax office. The result goes to into when it
// is given, otherwise straight to fileName. An exception on the way, such as a missing issue date,
// ends as false with its message.
bool TPersCertifPay::WriteXml(bool tax, const QString& fileName, const QString& idFile, TWholeFile* into) {
  FLastError.clear();
  try {
    TXMLDocument xml;
    xml.SetEncoding(QStringLiteral("Windows-1251"));
    xml.SetStandalone(true);
    TXmlNode* root = xml.CreateDocumentElement(QStringLiteral("Файл"));
    // schemaLocation has to belong to the xsi namespace, so that namespace is declared on the root
    // first.
    xmlNsPtr xsi = xmlNewNs(root, BAD_CAST "http://www.w3.org/2001/XMLSchema-instance", BAD_CAST "xsi");
    xmlNewNsProp(root, xsi, BAD_CAST "schemaLocation", BAD_CAST(tax ? cTaxXsd : cPrintXsd));
    SetAttr(root, "ИдФайл", idFile);
    SetAttr(root, "ВерсПрог", QStringLiteral("1"));
    SetAttr(root, "ВерсФорм", QStringLiteral("5.01"));
    TXmlNode* doc = AddChild(root, "Документ");
    SetAttr(doc, "КНД", tax ? QStringLiteral("1184043") : QStringLiteral("1151156"));
    SetAttr(doc, "ДатаДок", DateToStr(FDt));
    if (tax) SetAttr(doc, "КодНО", FTaxInspCd.trimmed());
    SetAttr(doc, "ОтчГод", QString::number(FYearRep));
    TXmlNode* org = AddChild(AddChild(doc, "СвНП"), "НПЮЛ");
    SetAttr(org, "НаимОрг", FLPU->LpuName());
    SetAttr(org, "ИННЮЛ", FLPU->LpuInn());
    SetAttr(org, "КПП", FLPU->LpuKpp());
    TXmlNode* signer = AddChild(doc, "Подписант");
    // The tax file names the head of the institution as signer, the printed one the person held in
    // FUsGrant.
    if (tax) {
      SetAttr(signer, "ПрПодп", QStringLiteral("1"));
      SetFio(signer, FLPU->LpuHeadSurname(), FLPU->LpuHeadName(), FLPU->LpuHeadPatronymic(), true);
    } else {
      SetFio(signer, FUsGrant->UsgrSurname(), FUsGrant->UsgrName(), FUsGrant->UsgrPatronymic(), true);
    }
    const bool withPar = FPersonPar->Id() != -1;
    TXmlNode* data = AddChild(doc, tax ? "СведРасхУсл" : "СпрОплМедУсл");
    SetAttr(data, tax ? "НомерСвед" : "НомерСправ", QString::number(FNmb));
    SetAttr(data, "НомКорр", QString::number(FCorr));
    // 1 when the patient is the payer, 0 when a representative is; only in the second case does a
    // separate patient block follow below.
    SetAttr(data, "ПрПациент", withPar ? QStringLiteral("0") : QStringLiteral("1"));
    // A sum under one kopeck has its attribute left out instead of being written as ".00".
    if (FSm1 >= cKopeck) SetAttr(data, "СуммаКод1", MoneyText(FSm1));
    if (FSm2 >= cKopeck) SetAttr(data, "СуммаКод2", MoneyText(FSm2));
    AddPerson(AddChild(data, "НППлатМедУсл"), withPar ? *FPersonPar : *FPerson,
              withPar ? "Не указана дата выдачи документа, удостоверяющего личность представителя пациента!"
                      : "Не указана дата выдачи документа, удостоверяющего личность пациента!");
    if (withPar)
      AddPerson(AddChild(data, "Пациент"), *FPerson,
                "Не указана дата выдачи документа, удостоверяющего личность пациента!");
    if (into)
      into->Write(xml.SaveToBytes(fileName));
    else
      xml.SaveToFile(fileName);
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TPersCertifPay::WriteXmlKnd1184043() {
  // The file identifier is the file name without its extension, so FOutFileName must be set
  // beforehand.
  return WriteXml(true, FOutFileName, QFileInfo(FOutFileName).completeBaseName());
}

bool TPersCertifPay::WriteXmlKnd1151156() { return WriteXml(false, FOutFileName, QStringLiteral("UT_SPROPLMEDUSL")); }

bool TPersCertifPay::FreeFileName(const QString& fileName) {
  if (!QFileInfo::exists(fileName) || QFile::remove(fileName)) return true;
  FLastError = QStringLiteral("Файл: %1 занят другим приложением!").arg(fileName);
  return false;
}

bool TPersCertifPay::MakeTaxFileName() {
  FLastError.clear();
  const QString guid = NewGuidStr().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
  // The tax office code appears twice, followed by INN and KPP run together, the date in the form
  // 20250305 and a new GUID that keeps the names apart.
  const QString name = QStringLiteral("UT_SVOPLMEDUSL_%1_%1_%2%3_%4%5%6_%7.xml")
                           .arg(FTaxInspCd.trimmed(), FLPU->LpuInn(), FLPU->LpuKpp())
                           .arg(FDt.year(), 4, 10, QLatin1Char('0'))
                           .arg(FDt.month(), 2, 10, QLatin1Char('0'))
                           .arg(FDt.day(), 2, 10, QLatin1Char('0'))
                           .arg(guid);
  FOutFileName = QDir(gPrivDir).filePath(name);
  return FreeFileName(FOutFileName);
}

bool TPersCertifPay::MakePrintFileName() {
  FLastError.clear();
  const QString dir = QFileInfo(LogFileName()).path();
  if (!QDir().mkpath(dir)) {
    FLastError = QStringLiteral("Папка: %1 не существует!").arg(dir);
    return false;
  }
  // The name is fixed, so each print replaces the file of the one before.
  FOutFileName = QDir(dir).filePath(QStringLiteral("PersCertifPay.xml"));
  return FreeFileName(FOutFileName);
}

bool TPersCertifPay::SavePersCertifPayXml() {
  // The code names the file: only four digits make a name.
  const QString cd = FTaxInspCd.trimmed();
  // Tested here as well, since ExecSavePersCertifPay comes straight from Load without calling
  // CheckSmAndTaxInsp.
  if (cd.size() != 4 || !std::all_of(cd.begin(), cd.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    FLastError = QStringLiteral("Код налоговой инспекции должен состоять из 4 цифр!");
    return false;
  }
  if (!MakeTaxFileName()) return false;
  // Written whole beside its place, checked against the schema there, and
  // put in place only when both went well.
  std::unique_ptr<TWholeFile> out;
  try {
    out = std::make_unique<TWholeFile>(FOutFileName);
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
  QStringList messages;
  // When the write fails, the schema check is skipped. Schema messages take precedence as the
  // error text; the general text is used only when neither step left one.
  if (!WriteXml(true, FOutFileName, QFileInfo(FOutFileName).completeBaseName(), out.get()) ||
      !ValidateXmlByXsd(out->TempPath(), QDir(PDF417Dir()).filePath(QLatin1String(cTaxXsd)), messages)) {
    if (!messages.isEmpty()) FLastError = messages.join(QLatin1Char('\n'));
    else if (FLastError.isEmpty()) FLastError = QStringLiteral("Файл: %1 не создан!").arg(FOutFileName);
    return false;
  }
  try {
    out->Commit();
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
  return true;
}

void TPersCertifPay::ExecSavePersCertifPay() {
  if (Load() && SavePersCertifPayXml()) ShowInfoMsg(QStringLiteral("Файл: '%1' создан успешно!").arg(FOutFileName));
  else ShowErrorMsg(FLastError);
}

bool TPersCertifPay::PrintPersCertifPay2024() {
  // The name comes first because WriteXmlKnd1151156 writes to FOutFileName; an incomplete signer
  // stops the print before a new file is written.
  if (!MakePrintFileName() || !CheckSigner() || !WriteXmlKnd1151156()) return false;
  const QString xsd = QDir(PDF417Dir()).filePath(QLatin1String(cPrintXsd));
  WriteLog(QStringLiteral("[FileDirCommon] %1").arg(PDF417Dir()));
  WriteLog(QStringLiteral("[XSDFileName] %1").arg(xsd));
  QStringList messages;
  if (!ValidateXmlByXsd(FOutFileName, xsd, messages)) {
    FLastError = messages.join(QLatin1Char('\n'));
    return false;
  }
  const QString templates = QDir(PDF417Dir()).filePath(QStringLiteral("shabl"));
  WriteLog(QStringLiteral("[GNITemplateDir] %1").arg(templates));
  const auto found = DocPrintModules().find(cDocPrint);
  // Each print gets its own module from the factory, and it is released when the method ends.
  std::unique_ptr<IDocPrint> module = found == DocPrintModules().end() ? nullptr : found->second();
  if (!module) {
    FLastError = QStringLiteral("Ошибка при созлании модуля печати DocPrint!");
    return false;
  }
  try {
    module->SetTemplateDir(templates);
    module->SetValue(QStringLiteral("Наименование налогового органа-получателя"), FTaxInspCd.trimmed());
    module->PrintFile(FOutFileName, 0, 0);
    return true;
  } catch (const std::exception& e) {
    // Standard exceptions of other kinds are caught here too, not only Exception, because a
    // registered module may raise its own.
    FLastError = ExceptionMessage(e);
    return false;
  }
}

void TPersCertifPay::ExecPrintPersCertifPay2024() {
  if (!Load() || !PrintPersCertifPay2024()) ShowErrorMsg(FLastError);
}
