/*
 * Looks up the names of a region, district, town and settlement in KLADR, opens the list of their
 * streets and prints it through a report template. SetDatabase must come first, then OpenSel,
 * which fills the heading texts and leaves IBqrySel open; Print reads both. All queries share one
 * read transaction, rolled back at the end.
 */
#include "KLADRR1.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"

TfrmKLADRR1::TfrmKLADRR1() {
  IBTransR = std::make_unique<TIBTransaction>();
  // Read-only and read committed: the lists show what others have committed, and a lock conflict
  // raises at once instead of waiting.
  IBTransR->Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait")
                     << QStringLiteral("read");
  IBqrySel = std::make_unique<TIBQuery>(nullptr);
  IBqryTmp = std::make_unique<TIBQuery>(nullptr);
  QuickRep = std::make_unique<TfrxReport>();
  frxDBDSSel = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSel"));
}

TfrmKLADRR1::~TfrmKLADRR1() {
  if (QuickRep) {
    // The handler holds a pointer to this form and the report is linked to the query, so both ties
    // are cut before the query closes.
    QuickRep->OnGetValue = nullptr;
    QuickRep->ClearDataSets();
  }
  CloseSel();
  if (IBqryTmp && IBqryTmp->Active()) IBqryTmp->Close();
  if (IBTransR && IBTransR->InTransaction()) IBTransR->Rollback();
}

void TfrmKLADRR1::SetDatabase(TIBDatabase* database) {
  IBTransR->SetDefaultDatabase(database);
  for (TIBQuery* q : {IBqrySel.get(), IBqryTmp.get()}) {
    q->SetDatabase(database);
    q->SetTransaction(IBTransR.get());
  }
}

// Finds an active entry whose abbreviation belongs to the given level; without one both results
// are empty, which is no error.
void TfrmKLADRR1::Lookup(const QString& code, int level, QString& foundCd, QString& name) {
  TIBQuery& q = *IBqryTmp;
  q.Close();
  q.SetSQL(QStringLiteral("SELECT K.CODE, TRIM(K.NAME) || ' ' || TRIM(K.SOCR) AS NAME FROM KLADR K INNER JOIN SOCRBASE "
                          "S ON (S.SCNAME = K.SOCR) WHERE (K.CODE = :CODE) AND (S.LVL = :LVL) AND (K.KLADR_ACTIVE = 1)"));
  q.ParamByName(QStringLiteral("CODE")).SetAsString(code);
  q.ParamByName(QStringLiteral("LVL")).SetAsString(QString::number(level));
  q.Open();
  foundCd = q.Eof() ? QString() : q.FieldByName(QStringLiteral("CODE"))->AsString();
  name = q.Eof() ? QString() : q.FieldByName(QStringLiteral("NAME"))->AsString();
  q.Close();
}

bool TfrmKLADRR1::OpenSel(const QString& rgnCd, const QString& distrCd, const QString& townCd,
                          const QString& nasPnCd) {
  try {
    const QString none = QStringLiteral("000");
    // Each code is filled with zeros to 13 characters: 2 for the region and 11 zeros, or 2 + 3 + 8
    // for a district. A part of "000" means the level is absent, and its texts stay empty.
    Lookup(rgnCd + QString(11, QLatin1Char('0')), 1, RgnCd, RgnName);
    DistrCd.clear();
    DistrName.clear();
    TownCd.clear();
    TownName.clear();
    NasPnCd.clear();
    NasPnName.clear();
    if (distrCd != none) Lookup(rgnCd + distrCd + QString(8, QLatin1Char('0')), 2, DistrCd, DistrName);
    if (townCd != none) Lookup(rgnCd + distrCd + townCd + QString(5, QLatin1Char('0')), 3, TownCd, TownName);
    if (nasPnCd != none) Lookup(rgnCd + distrCd + townCd + nasPnCd + QStringLiteral("00"), 4, NasPnCd, NasPnName);
    TIBQuery& q = *IBqrySel;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT St.CODE, TRIM(St.NAME) || ' ' || TRIM(St.SOCR) AS STRT_NAME, St.STRT_ID, St.NAME "
                            "FROM STRT St INNER JOIN SOCRBASE S ON (S.SCNAME = St.SOCR) WHERE (St.CODE LIKE :CODE) AND "
                            "(St.STRT_ACTIVE = 1) AND (S.LVL = '5') ORDER BY St.NAME"));
    // The four underscores match any street number directly under the chosen place, and the ending
    // "00" keeps out codes with any other ending.
    q.ParamByName(QStringLiteral("CODE")).SetAsString(rgnCd + distrCd + townCd + nasPnCd + QStringLiteral("____00"));
    q.Open();
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось открыть список улиц"), e);
    return false;
  }
}

void TfrmKLADRR1::CloseSel() {
  if (IBqrySel && IBqrySel->Active()) IBqrySel->Close();
}

bool TfrmKLADRR1::Print(const QString& title, bool show) {
  QString path, err;
  if (!FindReportFile(ReportDir(), QStringLiteral("KLADRR1.fr3"), path, err)) {
    ShowErrorMsg(err);
    return false;
  }
  QuickRep->LoadFromFile(path);
  QuickRep->ClearDataSets();
  frxDBDSSel->SetDataSet(IBqrySel.get());
  QuickRep->AddDataSet(frxDBDSSel.get());
  // The texts are read when the report asks for them, so they show the latest OpenSel; the title
  // is copied.
  QuickRep->OnGetValue = [this, title](const QString& name, QVariant& value) {
    const std::pair<const char*, const QString*> texts[] = {
        {"RgnCd", &RgnCd},     {"RgnName", &RgnName},     {"DistrCd", &DistrCd}, {"DistrName", &DistrName},
        {"TownCd", &TownCd},   {"TownName", &TownName},   {"NasPnCd", &NasPnCd}, {"NasPnName", &NasPnName}};
    if (name == u"RepTitle") value = title;
    for (const auto& [n, v] : texts)
      if (name == QLatin1String(n)) value = *v;
  };
  // With show false the report is only loaded and linked, and the result is true.
  const bool shown = !show || QuickRep->ShowReport(true);
  return shown;
}
