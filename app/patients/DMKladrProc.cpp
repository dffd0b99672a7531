/*
 * Provides the write transaction, the progress window and the region lists that work with the
 * classifier needs. A long job creates a TKladrProgress, hands its work to InWriteTrans and calls
 * StartWrite inside that work once its input has been read. While going through rows it calls
 * Step, and when that returns true it calls Show, which updates the window and throws if the user
 * has cancelled. DbfRegions supplies both FillDbfRgnLst and ImportRegions, so the two agree on
 * what a region is.
 */
#include "DMKladrProc.h"

#include "AppDef.h"
#include "AppProc.h"
#include "AppHandlers.h"
#include "DMKladrFiles.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <cmath>

namespace {

QString ProcDs(const char* text) { return QString::fromUtf8(text); }

constexpr int cProgressRefreshMs = 250;

QString RgnLine(const QString& code, const QString& name, const QString& socr) {
  // Name and abbreviation are put in by one call, so a percent sign with a digit inside a name is
  // not taken for a place marker.
  return QStringLiteral("%1 %2 %3").arg(code.trimmed(), 2).arg(name, socr);
}

}  // namespace

// ---------------------------------------------------------------- progress

TKladrProgress::TKladrProgress(TIndicCancel cancel) : FForm(std::make_unique<TfrmIndic>(cancel)) {
  FForm->show();
  FShown.start();
}

// Defined here, where Indic.h is included, because deleting the form through its unique_ptr needs
// the complete type.
TKladrProgress::~TKladrProgress() = default;

void TKladrProgress::Start(int count) {
  FPos = 0;
  FMax = count;
  FForm->SetMaxValue(count);
  FForm->SetPosValue(0);
  // An invalid timer makes the first Step of the new stage return true, so its label appears at
  // once.
  FShown.invalidate();
}

bool TKladrProgress::Step() {
  ++FPos;
  // True for the first step, for the last one and otherwise at most once in 250 ms, so that fast
  // rows are not slowed down by redrawing.
  if (FPos < FMax && FShown.isValid() && FShown.elapsed() < cProgressRefreshMs) return false;
  FShown.start();
  return true;
}

void TKladrProgress::Show(const QString& status) {
  FForm->SetPosValue(FPos);
  FForm->SetStatusText(status);
  // Cancelling is noticed only here, so a loop that never calls Show cannot be stopped.
  if (FForm->CancelRequested()) throw Exception(QStringLiteral("Процесс прерван пользователем!"));
}

QString TKladrProgress::Percent() const {
  // Zero rows give 0 instead of a division by zero; 2 of 3 gives 67.
  const int percent = FMax > 0 ? int(std::lround(FPos * 100.0 / FMax)) : 0;
  return QStringLiteral("%1%").arg(percent);
}

// ---------------------------------------------------------------- module

TDtMdKladrProc::TDtMdKladrProc(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FIBTrWrite(std::make_unique<TIBTransaction>()) {
  setObjectName(QStringLiteral("DtMdKladrProc"));
  FIBTrWrite->SetDefaultDatabase(dtMdObj->Database());
  // With nowait a row locked by another transaction raises an error at once instead of blocking
  // the program.
  FIBTrWrite->Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  FIBTrWrite->SetAllowAutoStart(false);
}

TDtMdKladrProc::~TDtMdKladrProc() { RollbackWrite(); }

void TDtMdKladrProc::StartWrite() {
  // A second call inside an open transaction does nothing, so the work can go on in the one
  // already started.
  if (!FIBTrWrite->InTransaction()) FIBTrWrite->StartTransaction();
}

bool TDtMdKladrProc::InWriteTrans(const std::function<bool()>& work) {
  // The work passed in has to call StartWrite itself before its first write, as ImportRegions and
  // LoadKladr do.
  return RunInWriteTrans(FIBTrWrite.get(), this, work);
}

void TDtMdKladrProc::RollbackWrite() {
  // Also called from the destructor, which no exception may leave.
  try {
    if (FIBTrWrite->InTransaction()) FIBTrWrite->Rollback();
  } catch (const std::exception&) {
    // The connection is gone: nothing was committed.
  }
}

bool TDtMdKladrProc::CheckDbfCodePage(const QString& dir) {
  // All four files are checked before the message, so that it names every wrong one at once.
  QStringList wrong;
  for (const char* name : {"KLADR.DBF", "STREET.DBF", "SOCRBASE.DBF", "ALTNAMES.DBF"})
    if (DbfReadLdid(KladrFilePath(dir, QString::fromLatin1(name))) != DbfLdidCp866) wrong << QString::fromLatin1(name);
  if (wrong.isEmpty()) return true;
  ShowInfoMsg(ProcDs("Кодовая страница в файлах: %1 не соответствует странице 866.").arg(wrong.join(QStringLiteral("; "))) +
              QLatin1Char('\n') + ProcDs("Обработка отменена."));
  return false;
}

bool TDtMdKladrProc::FillDbRgnLst(QStringList& list) {
  list.clear();
  try {
    TIBSQL q;
    q.SetTransaction(FDtMdObj->IBTrRead());
    q.SetSQL(QStringLiteral("SELECT DISTINCT SUBSTRING(CODE FROM 1 FOR 2) AS RGN_CD, NAME, SOCR, CODE FROM KLADR "
                            "WHERE (CODE LIKE '__00000000000') ORDER BY CODE"));
    for (q.ExecQuery(); !q.Eof(); q.Next())
      list << RgnLine(q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString());
    q.Close();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

namespace {

struct TDbfRegion {
  QString Code, Name, Socr, Ocatd;
};

// The level-1 rows of KLADR.DBF (code "__00000000000", abbreviation of level
// 1 in SOCRBASE.DBF) by code.
std::vector<TDbfRegion> DbfRegions(const QString& dir) {
  TKladrDbf socr;
  socr.Open(dir, QStringLiteral("SOCRBASE.DBF"), {QStringLiteral("LEVEL"), QStringLiteral("SCNAME")});
  // Abbreviations of level 1, used below to tell regions from other rows with the same form of
  // code.
  QSet<QString> rgnSocr;
  for (int rec = 0; rec < socr.Count(); ++rec)
    if (!socr.Deleted(rec) && socr.Text(rec, 0) == QLatin1String("1")) rgnSocr.insert(socr.Text(rec, 1));
  TKladrDbf kladr;
  kladr.Open(dir, QStringLiteral("KLADR.DBF"),
             {QStringLiteral("NAME"), QStringLiteral("SOCR"), QStringLiteral("CODE"), QStringLiteral("OCATD")});
  // Keyed by the full code: the result comes out sorted, and a later row with the same code
  // replaces the earlier one.
  QMap<QString, TDbfRegion> byCode;
  for (int rec = 0; rec < kladr.Count(); ++rec) {
    const QString code = kladr.Text(rec, 2);
    // 0200000000000 passes. 0200100000000 is a lower level and 0200000000051 is not current, so
    // both are skipped. A code of another length is skipped as well, without an error.
    if (kladr.Deleted(rec) || code.size() != 13 || code.mid(2) != QLatin1String("00000000000")) continue;
    if (rgnSocr.contains(kladr.Text(rec, 1)))
      byCode.insert(code, {code.left(2), kladr.Text(rec, 0), kladr.Text(rec, 1), kladr.Text(rec, 3)});
  }
  return {byCode.cbegin(), byCode.cend()};
}

}  // namespace

bool TDtMdKladrProc::FillDbfRgnLst(const QString& dir, QStringList& list) {
  list.clear();
  const QString path = KladrFilePath(dir, QStringLiteral("KLADR.DBF"));
  // A missing KLADR.DBF gets a plain message; other failures, such as a missing field, go through
  // the exception handler below.
  if (!QFileInfo::exists(path)) {
    ShowInfoMsg(ProcDs("Файл %1 не найден.").arg(path));
    return false;
  }
  try {
    for (const TDbfRegion& r : DbfRegions(dir)) list << RgnLine(r.Code, r.Name, r.Socr);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TDtMdKladrProc::ImportRegions() {
  TKladrProgress progress(TIndicCancel::Polls);
  return InWriteTrans([&] {
    // Read before StartWrite, so a failure in the files comes before any write.
    const std::vector<TDbfRegion> regions = DbfRegions(gPrivVar->DirKLADR);
    StartWrite();
    progress.Start(int(regions.size()));
    for (const TDbfRegion& r : regions) {
      // Matching by RGN_CD makes the import repeatable: a known region is updated, a new one is
      // added, and regions absent from the file stay untouched.
      RunWrite(QStringLiteral("UPDATE OR INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR, RGN_OKATO) "
                              "VALUES (:RGN_CD, :RGN_NAME, :RGN_SOCR, :RGN_OKATO) MATCHING (RGN_CD)"),
               {{QStringLiteral("RGN_CD"), r.Code},
                {QStringLiteral("RGN_NAME"), r.Name},
                {QStringLiteral("RGN_SOCR"), r.Socr},
                {QStringLiteral("RGN_OKATO"), r.Ocatd.left(5)}});
      if (progress.Step()) progress.Show(QStringLiteral("KLADR.DBF (%1)...").arg(progress.Percent()));
    }
    return true;
  });
}

bool TDtMdKladrProc::BuildKladrDescr(const QVariant& addrId, QString& descr, QString& errText) {
  descr.clear();
  errText.clear();
  // No address is not an error: the description stays empty.
  if (VarIsClear(addrId)) return true;
  const QString sql = QStringLiteral("SELECT * FROM ADDR_UNPACK_KLADR(:ADDR_ID, NULL)");
  const TSqlParams params{{QStringLiteral("ADDR_ID"), addrId}};
  try {
    // Inside a write transaction its own rows are seen; else the read one.
    std::unique_ptr<TIBSQL> own;
    // Points either to the query RunWrite returns or to the one in own, which is declared outside
    // the branch so that it lives until the fields are read.
    TIBSQL* q = nullptr;
    if (FIBTrWrite->InTransaction()) {
      q = &RunWrite(sql, params);
    } else {
      own = std::make_unique<TIBSQL>();
      own->SetTransaction(FDtMdObj->IBTrRead());
      own->SetSQL(sql);
      own->ParamByName(QStringLiteral("ADDR_ID")).SetAsVariant(addrId);
      own->ExecQuery();
      q = own.get();
    }
    QStringList parts;
    for (const char* f : {"RGN_NAME", "RGN_SOCR", "DISTR_NAME", "DISTR_SOCR", "TOWN_NAME", "TOWN_SOCR", "NASPN_NAME",
                          "NASPN_SOCR"})
      parts << (q->Eof() ? QString() : q->FieldByName(QString::fromLatin1(f)).AsString());
    q->Close();
    descr = parts.join(QLatin1Char(',')).trimmed();
    return true;
  } catch (const std::exception& e) {
    // The error is returned to the caller as text and not shown here; descr is still empty then.
    errText = ExceptionMessage(e);
    return false;
  }
}
