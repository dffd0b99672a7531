// The invoice of a registry account: its items (OSSIDACCOUNTFITM) with
// their editing rules, the invoice total, the service summary of the
// account, the printing of the invoice by the account's output format, the
// rows of preferential dental prosthetics by privilege category, and the
// report variables of every template the registry data module prints.
#include "DMReestr.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMMsgLog.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DTools2Date.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "OssidConst.h"
#include "DTools2DataSet.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "AppDef.h"
#include "PrmVar.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "VarUtils.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <memory>

// Keeps the state behind the invoice of the current account and runs it from item editing to
// print. CreateAccF ties three queries to the accounts source and hooks the opening and closing of
// the accounts, so the total and the items' source follow them; FreeAccF must undo those hooks
// before the state is deleted. Edits are cached in the items query and written by its post and
// delete handlers. Printing copies the rows into one shared memory table, picks a template by the
// account's output format and runs the shared report, which calls back into frxReportGetValue for
// its variables.
struct TDtMdReestr::TAccF {
  TIBQuery* FI = nullptr;
  TIBUpdateSQL* FIUpd = nullptr;
  TIBQuery* FSm = nullptr;
  TIBQuery* Usl = nullptr;
  TDataSource FISrc;
  TClientDataSet FIMem{QStringLiteral("clDSOssidAccFI")};
  TClientDataSet Sel{QStringLiteral("clDSSel")};
  TfrxReport Report;
  TfrxDBDataset Acc{QStringLiteral("frxDBDSOssidAcc")};
  TfrxDBDataset AccUsl{QStringLiteral("frxDBDSOssidAccUsl")};
  TfrxDBDataset AccFI{QStringLiteral("frxDBDSOssidAccFI")};
  TfrxDBDataset AccFI2{QStringLiteral("frxDBDSOssidAccFI2")};
  TfrxDBDataset SelLink{QStringLiteral("frxDBDSSel")};
  std::unique_ptr<TLPU> Lpu;
};

namespace {

// The outer joins keep an item whose USL_ID is empty or matches no service. The joined columns are
// for display: the update statements write columns of OSSIDACCOUNTFITM alone.
const QString cFISql = QStringLiteral(
    "SELECT FI.OSSIDACC_ID, FI.OSSIDACCFI_N_REC, FI.OSSIDACCFI_NAME, FI.OSSIDACCFI_QTTY_MAIN, FI.OSSIDACCFI_QTTY_ADD, "
    "FI.OSSIDACCFI_PRICE, FI.OSSIDACCFI_SM, FI.OSSIDACCFI_SM_CHLD, FI.USL_ID, SM.SIZE_NAME_SH AS SIZE_NAME_MAIN, "
    "SA.SIZE_NAME_SH AS SIZE_NAME_ADD, U.USLGRP_CD, U.USL_CD_JOIN, U.USL_CD_EXT, U.USL_NAME, U.USLTP_ID, U.PRGTP_ID, "
    "G.USLGRP_NAME FROM OSSIDACCOUNTFITM FI "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = FI.USL_ID) "
    "LEFT OUTER JOIN SIZEQTTY SM ON (SM.SIZE_ID = U.SIZE_ID_MAIN) "
    "LEFT OUTER JOIN SIZEQTTY SA ON (SA.SIZE_ID = U.SIZE_ID_ADD) "
    "LEFT OUTER JOIN USLGRP G ON (G.USLGRP_CD = U.USLGRP_CD) "
    "WHERE (FI.OSSIDACC_ID = :OSSIDACC_ID) ORDER BY FI.OSSIDACCFI_N_REC");

// The OLD_ parameters carry the values from before the edit, so an item whose number was changed
// from 3 to 5 is still found under 3.
const QString cFIKey = QStringLiteral("WHERE (OSSIDACC_ID = :OLD_OSSIDACC_ID) AND (OSSIDACCFI_N_REC = :OLD_OSSIDACCFI_N_REC)");

// A sum without GROUP BY gives one row even for an account with no items; its value is then NULL.
const QString cFSmSql =
    QStringLiteral("SELECT SUM(OSSIDACCFI_SM) AS OSSIDACCF_SM FROM OSSIDACCOUNTFITM WHERE (OSSIDACC_ID = :OSSIDACC_ID)");

// The grouping goes by position: 1 to 14 are the plain columns ahead of the aggregates, so a plain
// column added or moved means renumbering. Both prices are among them, hence a service charged at
// two prices takes two rows.
const QString cUslSql = QStringLiteral(
    "SELECT Ossid.TPP_CD, Tpp.TPP_NAME, Acc.OSSIDACCTP_ID, Acc.OSSIDACC_NMB, Acc.OSSIDACC_DT, Acc.OSSIDACC_NAME, "
    "U.USLGRP_CD, G.USLGRP_NAME, U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USL_CD_EXT, SM.SIZE_NAME_SH, Ossid.USLPR_PRICE, "
    "Ossid.PRSCS_PRICE, COUNT(DISTINCT Ossid.PRS_CD) AS PRS_CNT, SUM(Ossid.VISUSL_QTY) AS USL_QTTY, "
    "COUNT(DISTINCT Ossid.PRSCS_CD) AS PRSCS_CNT, COUNT(DISTINCT Ossid.PRSSL_ID) AS PRSSL_CNT, "
    "CAST(SUM(Ossid.VISMD_CNT) AS INTEGER) AS VISMD_CNT, SUM(Ossid.USL_SM) AS USL_SM "
    "FROM REESTR Ossid INNER JOIN OSSIDACCOUNT Acc ON (Acc.OSSIDACC_ID = Ossid.OSSIDACC_ID) "
    "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = Ossid.TPP_CD) "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = Ossid.USL_ID) "
    "LEFT OUTER JOIN USLGRP G ON (G.USLGRP_CD = U.USLGRP_CD) "
    "LEFT OUTER JOIN SIZEQTTY SM ON (SM.SIZE_ID = U.SIZE_ID_MAIN) "
    "WHERE (Ossid.OSSIDACC_ID = :OSSIDACC_ID) AND (Ossid.PRSSL_CLOSED = 1) "
    "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 ORDER BY U.USLGRP_CD, U.USL_CD_JOIN");

// One privilege category of the account's rows; cond is the test of PRVLG_CD.
QString PrvlgSelect(const char* name, const char* cond) {
  // The cast gives the category name one type in each branch of the later UNION ALL. The inner
  // joins drop rows without a privilege document; those are what cNoPrvlgSql looks for. The name
  // is pasted between single quotes, so it must not contain one.
  return QStringLiteral(
             "SELECT CAST('%1' AS VARCHAR(40)) AS PRVLG_NAME, U.USL_CD_EXT, U.USL_NAME, Ossid.USLPR_PRICE, "
             "SM.SIZE_NAME_SH AS SIZE_NAME_MAIN, SUM(Ossid.VISUSL_QTY) AS USL_QTY, SUM(Ossid.USL_SM) AS USL_SM "
             "FROM REESTR Ossid LEFT OUTER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) "
             "LEFT OUTER JOIN SIZEQTTY SM ON (SM.SIZE_ID = U.SIZE_ID_MAIN) "
             "INNER JOIN PERSPRVLG PrsPrvlg ON (PrsPrvlg.PRSPRVLG_ID = Ossid.PRSPRVLG_ID) "
             "INNER JOIN PRVLG Prvlg ON (Prvlg.PRVLG_ID = PrsPrvlg.PRVLG_ID) "
             "WHERE (Ossid.OSSIDACC_ID = :ACC) AND (Prvlg.PRVLG_CD %2) "
             "GROUP BY U.USL_CD_EXT, U.USL_NAME, Ossid.USLPR_PRICE, SM.SIZE_NAME_SH")
      .arg(QString::fromUtf8(name), QLatin1String(cond));
}

// The outer join with the IS NULL test keeps rows whose PRSPRVLG_ID is empty or points to no
// existing document. DISTINCT reduces a patient's several rows to one, and the name is taken as of
// the current date.
const QString cNoPrvlgSql = QStringLiteral(
    "SELECT DISTINCT Ossid.PRS_CD, PrsHist.PRS_SURNAME, PrsHist.PRS_NAME, PrsHist.PRS_PATRONYMIC, PrsHist.PRS_SEX, "
    "Prs.PRS_DT_BITH FROM REESTR Ossid "
    "LEFT OUTER JOIN PERSPRVLG PrsPrvlg ON (PrsPrvlg.PRSPRVLG_ID = Ossid.PRSPRVLG_ID) "
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Ossid.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(Ossid.PRS_CD, CURRENT_DATE) PrsHist ON (PrsHist.PRS_ID_OUT = Ossid.PRS_CD) "
    "WHERE (Ossid.OSSIDACC_ID = :ACC) AND (PrsPrvlg.PRSPRVLG_ID IS NULL) ORDER BY Ossid.PRS_CD");


// A quantity as "%g".
QString QttyText(double v) { return QString::number(v, 'g', 15); }

// Runs for two datasets, the items query and the memory table, so it may use just the fields both
// have at that moment.
void SetFICalcFields(TDataSet* ds) {
  // OpenOssidAccPrvlgDS loads the same memory table with rows that lack the item fields; without
  // this exit the lookups below would ask for missing fields.
  if (!ds->FindField(QStringLiteral("OSSIDACCFI_QTTY_MAIN"))) return;  // the rows by privilege category
  const int prgTp = int(VarToIntDef(Fld(ds, "PRGTP_ID")->Value(), 0));
  Fld(ds, "C_PRGTP_DESCR")
      ->SetAsString(prgTp == 1   ? QStringLiteral("Медицинские услуги в рамках базовой программы ОМС")
                    : prgTp == 2 ? QStringLiteral("Медицинские услуги, превышающие базовую программу ОМС")
                                 : QString());
  const QString main = Fld(ds, "SIZE_NAME_MAIN")->AsString();
  // The second unit appears when the service has one, whatever the additional quantity is; the
  // quantity text below decides by its own value instead.
  Fld(ds, "C_OSSIDACCFI_SIZE")
      ->SetAsString(Fld(ds, "SIZE_NAME_ADD")->IsNull()
                        ? main
                        : QStringLiteral("%1 / %2").arg(main, Fld(ds, "SIZE_NAME_ADD")->AsString()));
  const double add = Fld(ds, "OSSIDACCFI_QTTY_ADD")->AsFloat();
  const QString qMain = Fld(ds, "OSSIDACCFI_QTTY_MAIN")->IsNull() ? QString()
                                                                   : QttyText(Fld(ds, "OSSIDACCFI_QTTY_MAIN")->AsFloat());
  // Main 2 with additional 1.5 gives "2 / 1.5"; with additional 0 it gives "2". An empty main
  // quantity stays an empty text rather than becoming 0.
  Fld(ds, "C_OSSIDACCFI_QTTY")->SetAsString(add == 0 ? qMain : QStringLiteral("%1 / %2").arg(qMain, QttyText(add)));
}

// Indexed by month number minus one, so callers check for 1..12 first. The strings are narrow and
// have to be read with fromUtf8.
const char* const cMonthNames[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                   "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

}  // namespace

// ---- creation ------------------------------------------------------------------------------------

void TDtMdReestr::CreateAccF() {
  FAccF = new TAccF;
  FAccF->FI = NewQuery("IBqryOssidAccFI", cFISql);
  FAccF->FSm = NewQuery("IBqryOssidAccFSm", cFSmSql);
  FAccF->Usl = NewQuery("IBqryOssidAccUsl", cUslSql);
  // The account source supplies :OSSIDACC_ID from the current account, which is why no code here
  // sets that parameter.
  for (TIBQuery* q : {FAccF->FI, FAccF->FSm, FAccF->Usl}) q->SetDataSource(FAccSrc);
  FAccF->FIUpd = new TIBUpdateSQL(this);
  FAccF->FIUpd->SetInsertSQL(QStringLiteral(
      "INSERT INTO OSSIDACCOUNTFITM (OSSIDACC_ID, OSSIDACCFI_N_REC, OSSIDACCFI_NAME, OSSIDACCFI_PRICE, "
      "OSSIDACCFI_QTTY_ADD, OSSIDACCFI_QTTY_MAIN, OSSIDACCFI_SM, USL_ID) VALUES (:OSSIDACC_ID, :OSSIDACCFI_N_REC, "
      ":OSSIDACCFI_NAME, :OSSIDACCFI_PRICE, :OSSIDACCFI_QTTY_ADD, :OSSIDACCFI_QTTY_MAIN, :OSSIDACCFI_SM, :USL_ID)"));
  FAccF->FIUpd->SetModifySQL(
      QStringLiteral("UPDATE OSSIDACCOUNTFITM SET OSSIDACC_ID = :OSSIDACC_ID, OSSIDACCFI_N_REC = :OSSIDACCFI_N_REC, "
                     "OSSIDACCFI_NAME = :OSSIDACCFI_NAME, OSSIDACCFI_QTTY_MAIN = :OSSIDACCFI_QTTY_MAIN, "
                     "OSSIDACCFI_QTTY_ADD = :OSSIDACCFI_QTTY_ADD, OSSIDACCFI_PRICE = :OSSIDACCFI_PRICE, "
                     "OSSIDACCFI_SM = :OSSIDACCFI_SM, OSSIDACCFI_SM_CHLD = :OSSIDACCFI_SM_CHLD, USL_ID = :USL_ID ") +
      cFIKey);
  FAccF->FIUpd->SetDeleteSQL(QStringLiteral("DELETE FROM OSSIDACCOUNTFITM ") + cFIKey);
  // Rereads the item's own columns by its current key; unit and group names come from the joins of
  // cFISql and need a full reopen.
  FAccF->FIUpd->SetRefreshSQL(QStringLiteral(
      "SELECT OSSIDACC_ID, OSSIDACCFI_N_REC, OSSIDACCFI_NAME, OSSIDACCFI_QTTY_MAIN, OSSIDACCFI_QTTY_ADD, "
      "OSSIDACCFI_PRICE, OSSIDACCFI_SM, OSSIDACCFI_SM_CHLD, USL_ID FROM OSSIDACCOUNTFITM "
      "WHERE (OSSIDACC_ID = :OSSIDACC_ID) AND (OSSIDACCFI_N_REC = :OSSIDACCFI_N_REC)"));
  FAccF->FI->SetUpdateObject(FAccF->FIUpd);
  // A post or delete changes just the local cache; the AfterPost and AfterDelete handlers set in
  // SetupAccFI send it to the database.
  FAccF->FI->SetCachedUpdates(true);
  FAccF->FSm->AddField(QStringLiteral("OSSIDACCF_SM"), ftBCD)->SetDisplayFormat(QStringLiteral("#.00"));
  SetupAccFI();
  FAccF->Lpu = std::make_unique<TLPU>(FDtMdObj);
  FAccF->Report.OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };
  // AccFI2 gets no dataset here: PrintOssidAccF binds it for output format 2 and unbinds it
  // afterwards.
  FAccF->Acc.SetDataSet(FAcc);
  FAccF->AccUsl.SetDataSet(FAccF->Usl);
  FAccF->AccFI.SetDataSet(FAccF->FI);
  FAccF->SelLink.SetDataSet(&FAccF->Sel);
  // The total follows the accounts; the items are offered only while there is an account.
  FAcc->AfterOpen = [this](TDataSet*) { OpenAccF(); };
  // Detaching the items' source here keeps controls from offering items while no account is open;
  // OpenAccF attaches it again.
  FAcc->BeforeClose = [this](TDataSet*) {
    FAccF->FSm->Close();
    FAccF->FISrc.SetDataSet(nullptr);
  };
}

// Does nothing when the state was not created or is already freed.
void TDtMdReestr::FreeAccF() {
  if (!FAccF) return;
  // Both handlers dereference FAccF, so they go first: a later close of the accounts would
  // otherwise reach deleted memory.
  FAcc->AfterOpen = nullptr;
  FAcc->BeforeClose = nullptr;
  // The links between objects are cut while both ends still exist. Deleting FAccF destroys the
  // sources, memory tables, report and links it holds by value, but not the queries and the update
  // object, which it holds as plain pointers.
  for (TIBQuery* q : {FAccF->FI, FAccF->FSm, FAccF->Usl}) q->SetDataSource(nullptr);
  FAccF->FISrc.SetDataSet(nullptr);
  for (TfrxDBDataset* l : {&FAccF->Acc, &FAccF->AccUsl, &FAccF->AccFI, &FAccF->AccFI2, &FAccF->SelLink})
    l->SetDataSet(nullptr);
  delete FAccF;
  FAccF = nullptr;
}

void TDtMdReestr::OpenAccF() {
  // Closed first so that the sum is read anew for the account that is current now.
  FAccF->FSm->Close();
  FAccF->FSm->Open();
  FAccF->FISrc.SetDataSet(FAcc->IsEmpty() ? nullptr : FAccF->FI);
}

// Declares the fields by hand and hangs the editing rules on them; CreateAccF calls it after the
// items query exists, since the handlers attach to that query's fields.
void TDtMdReestr::SetupAccFI() {
  TIBQuery* fi = FAccF->FI;
  fi->AddFields<5>({{"OSSIDACC_ID", ftInteger, 0}, {"OSSIDACCFI_N_REC", ftInteger, 0}, {"USL_ID", ftInteger, 0},
                    {"OSSIDACCFI_QTTY_MAIN", ftFloat, 0}, {"OSSIDACCFI_QTTY_ADD", ftFloat, 0}});
  fi->AddFields<4>({{"OSSIDACCFI_NAME", ftString, 480}, {"USL_CD_JOIN", ftString, 32},
                    {"SIZE_NAME_MAIN", ftString, 16}, {"SIZE_NAME_ADD", ftString, 16}});
  fi->AddField(QStringLiteral("USLTP_ID"), ftInteger);
  for (const char* name : {"OSSIDACCFI_PRICE", "OSSIDACCFI_SM", "OSSIDACCFI_SM_CHLD"})
    fi->AddField(QLatin1String(name), ftBCD)->SetDisplayFormat(QStringLiteral("#,###.00"));
  // The memory table the invoice prints from computes the same texts.
  for (TDataSet* ds : {static_cast<TDataSet*>(fi), static_cast<TDataSet*>(&FAccF->FIMem)}) {
    // Calculated fields are filled by SetFICalcFields and have no column in the query or in the
    // update statements.
    ds->AddField(QStringLiteral("C_PRGTP_DESCR"), ftString, 128, fkCalculated);
    ds->AddField(QStringLiteral("C_OSSIDACCFI_SIZE"), ftString, 100, fkCalculated);
    ds->AddField(QStringLiteral("C_OSSIDACCFI_QTTY"), ftString, 64, fkCalculated);
    ds->OnCalcFields = [](TDataSet* d) { SetFICalcFields(d); };
  }
  // A new item takes its account from the accounts query, so the user never enters this half of
  // the key.
  fi->OnNewRecord = [this](TDataSet* ds) { Fld(ds, "OSSIDACC_ID")->SetValue(Fld(FAcc, "OSSIDACC_ID")->Value()); };
  // The number is half of the item's key, and the update, delete and refresh statements find the
  // row by it. The exception stops the post before anything reaches the cache.
  fi->BeforePost = [](TDataSet* ds) {
    if (Fld(ds, "OSSIDACCFI_N_REC")->IsNull())
      throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("№")));
  };
  // The order matters: the cached change is written first, then the query is reopened, which
  // brings in the joined names and the sort by number, and the item is found again by its number.
  fi->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, FDtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("OSSIDACCFI_N_REC"));
  };
  // EAbort cancels the delete as the user's own choice, not as an error to report.
  fi->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с №: %1 ?").arg(Fld(ds, "OSSIDACCFI_N_REC")->AsInteger())))
      throw EAbort();
  };
  fi->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, FDtMdObj->IBTrWrite()); };
  // The sum uses the main quantity alone: 3 at a price of 150.50 gives 451.50, whatever the
  // additional quantity. It is recomputed on a change of quantity or price, so a sum entered by
  // hand holds until one of them changes.
  const auto setSum = [](TField* f) {
    TDataSet* ds = f->DataSet();
    Fld(ds, "OSSIDACCFI_SM")->SetAsFloat(Fld(ds, "OSSIDACCFI_QTTY_MAIN")->AsFloat() * Fld(ds, "OSSIDACCFI_PRICE")->AsFloat());
  };
  Fld(fi, "OSSIDACCFI_QTTY_MAIN")->OnChange = setSum;
  Fld(fi, "OSSIDACCFI_PRICE")->OnChange = setSum;
  // Turns the typed service code into the stored USL_ID and fills the name and units from the same
  // lookup. The typed code itself is not written by the update statements. The price is left for
  // the user.
  Fld(fi, "USL_CD_JOIN")->OnValidate = [](TField* f) {
    TPrmVar prm;
    QString err;
    // The service is checked as of the working date of the session; today's date stands in when
    // there are no session settings.
    const QDate onDate = gPrivVar ? gPrivVar->DtWork : QDate::currentDate();
    // The null test comes first, so a missing checking module is reported by its own message
    // instead of being called.
    if (!gDtMdValidate || !gDtMdValidate->ValidateUslCd(f->Value(), true, onDate, -1, QVariant(), QVariant(),
                                                       QVariant(), QString(), QString(), QVariant(), QString(), prm, err))
      throw Exception(gDtMdValidate ? err : QStringLiteral("Нет модуля проверки значений"));
    TDataSet* ds = f->DataSet();
    Fld(ds, "USL_ID")->SetValue(prm.UslCd);
    Fld(ds, "OSSIDACCFI_NAME")->SetValue(prm.UslAccFiName);
    Fld(ds, "SIZE_NAME_MAIN")->SetValue(prm.SizeNameMain);
    Fld(ds, "SIZE_NAME_ADD")->SetValue(prm.SizeNameAdd);
  };
  // A pure check: the values found in prm are not used, and a failure rejects the entry through
  // the exception.
  Fld(fi, "USLTP_ID")->OnValidate = [](TField* f) {
    TPrmVar prm;
    QString err;
    if (!gDtMdLookup || !gDtMdLookup->ValidateUslTpCd(f->Value(), true, prm, err))
      throw Exception(gDtMdLookup ? err : QStringLiteral("Нет модуля справочников"));
  };
}

// This and the accessors below dereference FAccF unchecked, so they may be called only between
// CreateAccF and FreeAccF.
TIBQuery* TDtMdReestr::IBqryOssidAccFI() const { return FAccF->FI; }
TIBQuery* TDtMdReestr::IBqryOssidAccFSm() const { return FAccF->FSm; }
TIBQuery* TDtMdReestr::IBqryOssidAccUsl() const { return FAccF->Usl; }
TDataSource* TDtMdReestr::dSrcOssidAccFI() const { return &FAccF->FISrc; }
TClientDataSet* TDtMdReestr::clDSOssidAccFI() const { return &FAccF->FIMem; }
TClientDataSet* TDtMdReestr::clDSSel() const { return &FAccF->Sel; }
TfrxReport* TDtMdReestr::frxReport() const { return &FAccF->Report; }
TfrxDBDataset* TDtMdReestr::frxDBDSSel() const { return &FAccF->SelLink; }

// ---- printing ---------------------------------------------------------------------------------------

void TDtMdReestr::PrintOssidAccF() {
  if (!FAcc->Active() || FAcc->IsEmpty()) return;
  TClientDataSet& mem = FAccF->FIMem;
  try {
    TIBQuery* fi = FAccF->FI;
    if (!fi->Active()) fi->Open();
    fi->First();
    mem.Close();
    // The print works on a copy, so it can be sorted by other fields without touching the order or
    // the position of the query being edited.
    mem.LoadFromDataSet(fi);
    ClearFieldsRequired(&mem);
    // The link is moved to the copy for the time of the print; each way out of the method after
    // this has to point it back at the live query.
    FAccF->AccFI.SetDataSet(&mem);
    // An empty format becomes 0 and so takes the general template in the last branch.
    const int fmt = int(VarToIntDef(Fld(FAcc, "OSSIDACC_FMTOUT_ID")->Value(), 0));
    QString name;
    if (fmt == 2) {
      const int accId = Fld(FAcc, "OSSIDACC_ID")->AsInteger();
      // The items just copied are dropped because the privilege rows are loaded into the same
      // table. When that load fails, its error has already been shown, so the method just restores
      // the link and leaves.
      mem.Close();
      if (!OpenOssidAccPrvlgDS(accId)) {
        FAccF->AccFI.SetDataSet(FAccF->FI);
        return;
      }
      // From here AccFI and AccFI2 both read the privilege rows, and AccFI2 now counts as bound,
      // so PrintAccFTemplate registers it with the report.
      FAccF->AccFI2.SetDataSet(&mem);
      QStringList noPrvlg;
      // False with an empty list means the query failed and its error was shown; the question is
      // asked just when there are patients to list.
      if (!GetPrsNoPrvlgLst(accId, noPrvlg) && !noPrvlg.isEmpty() &&
          AskYesNo(QStringLiteral("Обнаружен список пациентов без льготного документа. Вывести его на печать?"))) {
        noPrvlg << QString();
        // Without its template the list is left out silently.
        const QString msgLogPath = ReportDir() + QStringLiteral("MsgLog.fr3");
        if (QFile::exists(msgLogPath)) {
          TDtMdMsgLog msgLog;
          msgLog.ShowMsgLst(msgLogPath, QStringLiteral("Список пациентов без льготного документа"), noPrvlg);
        }
      }
      name = QStringLiteral("OssidAccFStomPrvlg.fr3");
    } else if (fmt == 8) {
      // Here USLTP_ID sorts ahead of the service code, unlike in the general format. Format 2 sets
      // no index, as its rows lack these fields.
      mem.SetIndexFieldNames(QStringLiteral("PRGTP_ID;USLGRP_CD;USLTP_ID;USL_CD_EXT"));
      name = QStringLiteral("OssidAccFHT_72.fr3");
    } else {
      // The item number comes last, so several items of one service keep the order of their
      // numbers.
      mem.SetIndexFieldNames(QStringLiteral("PRGTP_ID;USLGRP_CD;USL_CD_EXT;OSSIDACCFI_N_REC"));
      name = QStringLiteral("OssidAccF.fr3");
    }
    mem.First();
    PrintAccFTemplate(name);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Reached after a print and after a caught exception alike. Unbinding AccFI2 keeps a later print
  // in another format from registering it.
  mem.Close();
  FAccF->AccFI.SetDataSet(FAccF->FI);
  FAccF->AccFI2.SetDataSet(nullptr);
}

void TDtMdReestr::PrintAccFTemplate(const QString& name) {
  QString path, err;
  // A template that isn't found ends the print here, before the service summary is opened or the
  // report is touched.
  if (!FindReportFile(ReportDir(), name, path, err)) {
    ShowErrorMsg(err);
    return;
  }
  TfrxReport& rep = FAccF->Report;
  TIBQuery* usl = FAccF->Usl;
  // Reopened for each print, so the summary shows the account's rows as they are now.
  usl->Close();
  usl->Open();
  // The report object is shared with other users through frxReport(), so its links are cleared
  // before and after the print.
  rep.ClearDataSets();
  for (TfrxDBDataset* l : {&FAccF->Acc, &FAccF->AccUsl, &FAccF->AccFI, &FAccF->AccFI2})
    if (l->DataSet()) rep.AddDataSet(l);
  rep.LoadFromFile(path, true);
  rep.ShowReport();
  rep.ClearDataSets();
  usl->Close();
}

TClientDataSet* TDtMdReestr::OpenOssidAccPrvlgDS(int accId) {
  TClientDataSet& mem = FAccF->FIMem;
  try {
    // The first three tests take one code each and the last takes the other codes, so no row is
    // counted in two categories. A row whose PRVLG_CD is NULL passes none of them.
    const QString sql = QStringList{PrvlgSelect("Труженники тыла (926)", "= '926'"),
                                    PrvlgSelect("Реабилитированные (924)", "= '924'"),
                                    PrvlgSelect("Ветераны труда (810)", "= '810'"),
                                    PrvlgSelect("Прочие категории (825)", "NOT IN ('810', '924', '926')")}
                            .join(QStringLiteral(" UNION ALL "));
    // Stored before the query runs, so LastSql() holds the right text if it fails.
    FLastSql = sql;
    FTmp->Close();
    FTmp->SetSQL(sql);
    FTmp->ParamByName(QStringLiteral("ACC")).SetAsInteger(accId);
    FTmp->Open();
    mem.Close();
    // The copy frees the shared scratch query at once; PrintOssidAccF runs GetPrsNoPrvlgLst on
    // that same query right afterwards.
    mem.LoadFromDataSet(FTmp);
    ClearFieldsRequired(&mem);
    FTmp->Close();
    mem.First();
    // The result points to the member table, not to a new one: the caller must not delete it, and
    // the next load or the end of a print empties it.
    return &mem;
  } catch (const std::exception& e) {
    FTmp->Close();
    AppHandleException(this, e);
    return nullptr;
  }
}

// True means no such patients. False means either a filled list or a failure, and LastError tells
// the two apart: it is cleared on entry and set on an exception.
bool TDtMdReestr::GetPrsNoPrvlgLst(int accId, QStringList& list) {
  FLastError.clear();
  list.clear();
  try {
    FTmp->Close();
    FTmp->SetSQL(cNoPrvlgSql);
    FLastSql = cNoPrvlgSql;
    FTmp->ParamByName(QStringLiteral("ACC")).SetAsInteger(accId);
    FTmp->Open();
    for (FTmp->First(); !FTmp->Eof(); FTmp->Next())
      list << QStringLiteral("%1, %2 %3 %4, %5, %6")
                  .arg(Fld(FTmp, "PRS_CD")->AsInteger())
                  .arg(Fld(FTmp, "PRS_SURNAME")->AsString(), Fld(FTmp, "PRS_NAME")->AsString(),
                       Fld(FTmp, "PRS_PATRONYMIC")->AsString(), Fld(FTmp, "PRS_SEX")->AsString(),
                       Fld(FTmp, "PRS_DT_BITH")->IsNull() ? QString() : DateToStr(Fld(FTmp, "PRS_DT_BITH")->AsDate()));
    FTmp->Close();
    return list.isEmpty();
  } catch (const std::exception& e) {
    FTmp->Close();
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// ---- report variables -------------------------------------------------------------------------------

QString TDtMdReestr::FmtOutName(const QVariant& code) {
  // An empty or unreadable code becomes -1 and, like a negative one, skips the lookup and gives an
  // empty name.
  const qint64 c = VarToIntDef(code, -1);
  const int index = c < 0 ? -1 : OssidFmt().GetIndex(int(c));
  return index < 0 ? QString() : OssidFmt().GetName(index);
}

QString TDtMdReestr::PeriodMonthYearText(int ossidHdId) {
  int year = 0, month = 0;
  // The id holds year and month as one number: 202303 becomes 2023.03 and reads "март 2023 г.".
  NumToYearMonth(ossidHdId * 0.01, year, month);
  // The range check guards the array index; a month outside 1..12 leaves the name empty and keeps
  // the year.
  const QString name = month >= 1 && month <= 12 ? QString::fromUtf8(cMonthNames[month - 1]) : QString();
  return QStringLiteral("%1 %2 г.").arg(name).arg(year);
}

QString TDtMdReestr::SumInWords(double total) {
  // Rounded to whole kopecks before splitting, as a product such as 0.29 * 100 falls just below 29
  // and would be cut to 28. For 1234.50 this gives 123450, hence 1234 roubles and 50 kopecks.
  const qint64 cents = std::llround(total * 100);
  const qint64 rub = cents / 100;
  const int kop = int(cents % 100);
  // No whole rouble reads "Ноль рублей", not a bare "руб.".
  const QString rubWords = rub == 0 ? QStringLiteral("Ноль") : NumToWords(QChar(u'м'), double(rub));
  // The noun's form is derived from the number in words, so zero, which bypasses NumToWords, needs
  // its form given here.
  const QString rubWord = rub == 0 ? QStringLiteral("рублей") : RubleWord(rubWords);
  return QStringLiteral("%1 %2 %3 %4")
      .arg(rubWords, rubWord, QStringLiteral("%1").arg(kop, 2, 10, QLatin1Char('0')),
           KopeckWord(NumToWords(QChar(u'ж'), double(kop))));
}

void TDtMdReestr::frxReportGetValue(const QString& name, QVariant& value) {
  // The dates are those of the current item in the registry window, so the variables using them
  // depend on where FHdItm stands.
  const auto itemDates = [this](const char* sep) {
    return DateToStr(Fld(FHdItm, "OSSIDHDITM_DT_BEG")->AsDate()) + QString::fromUtf8(sep) +
           DateToStr(Fld(FHdItm, "OSSIDHDITM_DT_END")->AsDate());
  };
  const auto loadLpu = [this]() -> const TLPU& {
    TLPU& lpu = *FAccF->Lpu;
    // The institution id is set anew on each request, so a change of the session's institution is
    // picked up; a failed load throws and is shown by the handler at the end.
    lpu.SetId(gGlbVar ? gGlbVar->LpuId : -1);
    if (!lpu.Load()) throw Exception(lpu.LastError());
    return lpu;
  };
  try {
    // A name that matches no branch leaves value as the report passed it in.
    if (name == u"OssidReturn")
      value = OssidAccTp().GetName(int(VarToIntDef(Fld(FTpPaySm, "OSSIDACCTP_ID")->Value(), -1)));
    else if (name == u"DtBegDtEnd")
      value = QStringLiteral("с ") + itemDates(" по ");
    else if (name == u"RepPeriodReg")
      value = QStringLiteral("за период с ") + itemDates(" по ");
    else if (name == u"RepPeriodMonthYr")
      value = PeriodMonthYearText(Fld(FHd, "OSSIDHD_ID")->AsInteger());
    else if (name == u"LPUName")
      value = loadLpu().LpuName();
    else if (name == u"LPUINN")
      value = loadLpu().LpuInn();
    else if (name == u"LPUKPP")
      value = loadLpu().LpuKpp();
    else if (name == u"LPUDoctMain") {
      const TLPU& lpu = loadLpu();
      value = QStringLiteral("%1 %2 %3").arg(lpu.LpuHeadSurname(), lpu.LpuHeadName(), lpu.LpuHeadPatronymic());
    } else if (name == u"TitleDoctMain")
      value = loadLpu().LpuTitleHead();
    else if (name == u"SummPropOssidAccF") {
      // Posting an item reopens the items query but not the total, so the total is read again
      // before it is put in words.
      FAccF->FSm->Close();
      FAccF->FSm->Open();
      value = SumInWords(Fld(FAccF->FSm, "OSSIDACCF_SM")->AsFloat() + Fld(FAcc, "OSSIDACC_SM_TRANSP_PRS")->AsFloat() +
                         Fld(FAcc, "OSSIDACC_SM_TRANSP_ACC")->AsFloat());
    } else if (gGlbVar) {
      // These variables come straight from the session settings; when there are none, value stays
      // untouched.
      if (name == u"LPUAddrDescr") value = VarToStr(gGlbVar->LpuAddrDescr);
      else if (name == u"LPUBankDescr") value = VarToStr(gGlbVar->LpuBankDescr);
      else if (name == u"LPUOKONH") value = VarToStr(gGlbVar->LpuOkonh);
      else if (name == u"LPUBookKeeperMain") value = VarToStr(gGlbVar->LpuBookkeeperMain);
      else if (name == u"TitleBookKeeperMain") value = VarToStr(gGlbVar->TitleBookkeeperMain);
    }
  } catch (const std::exception& e) {
    // The exception is shown and stops here, so it does not travel back into the report that asked
    // for the variable.
    ShowExceptionMsg(this, &e, ExceptionMessage(e));
  }
}
