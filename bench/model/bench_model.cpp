// bench_model: saves 10,000 new patients through TPerson.Post (one find
// query, one generator query and one insert per patient and per name
// record) and loads them back through TObjModelLst.LoadAll (one key query,
// then one SELECT per patient), against one prepared insert per row and one
// set-based SELECT of the same rows, and the set-based TPersonLst.LoadAll;
// prints the times and their ratios.
// Argument: an existing database made from the reference script (copied
// first), or none to make one from the script in a temporary folder.
#include "DMObj.h"
#include "DbConnect.h"
#include "DbCreate.h"
#include "FbRoot.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnPersHist.h"
#include "UnPerson.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {
constexpr int kRows = 10000;

qint64 SaveThroughModel(TDtMdObj* d) {
  QElapsedTimer t;
  t.start();
  d->IBTrWrite()->StartTransaction();
  for (int i = 0; i < kRows; ++i) {
    TPerson p(d);
    p.Hist()->SetSurname(QStringLiteral("Фамилия%1").arg(i));
    p.Hist()->SetName("Иван");
    p.Hist()->SetPatronymic("Петрович");
    p.SetDtBirth(QDate(1950, 1, 1).addDays(i));
    p.SetDataSetState(dssInsert);
    if (!p.Post(nullptr)) {
      std::fprintf(stderr, "post failed: %s\n", qPrintable(p.LastError()));
      break;
    }
  }
  d->IBTrWrite()->Commit();
  return t.elapsed();
}

qint64 SaveSetBased(TIBDatabase& db) {
  QElapsedTimer t;
  t.start();
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL prs, hist;
  prs.SetTransaction(&tr);
  hist.SetTransaction(&tr);
  tr.StartTransaction();
  prs.SetSQL("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, REC_STATUS, PRS_ANONIM, PRS_IMMATURE) "
             "VALUES (:CD, :DT, 'A', 0, 0)");
  hist.SetSQL("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
              "PRS_DT_UPDATE) VALUES (:ID, :CD, :SN, 'Иван', 'Петрович', 'М', CURRENT_DATE)");
  prs.Prepare();
  hist.Prepare();
  for (int i = 0; i < kRows; ++i) {
    prs.ParamByName("CD").SetAsInteger(100000 + i);
    prs.ParamByName("DT").SetAsDate(QDate(1950, 1, 1).addDays(i));
    prs.ExecQuery();
    hist.ParamByName("ID").SetAsInteger(100000 + i);
    hist.ParamByName("CD").SetAsInteger(100000 + i);
    hist.ParamByName("SN").SetAsString(QStringLiteral("Фамилия%1").arg(i));
    hist.ExecQuery();
  }
  tr.Commit();
  return t.elapsed();
}

// The list loaded item by item (the base LoadAll: one SELECT per patient)
// or set-based (TPersonLst.LoadAll); the description lines of the result.
qint64 LoadThroughModel(TDtMdObj* d, bool perItem, QStringList& lines) {
  QElapsedTimer t;
  t.start();
  TPersonLst lst(d);
  const bool ok = perItem ? lst.TObjModelLst::LoadAll() : lst.LoadAll();
  if (!ok) std::fprintf(stderr, "load failed: %s\n", qPrintable(lst.LastError()));
  const qint64 ms = t.elapsed();
  for (int i = 0; i < lst.Count(); ++i) {
    QString text;
    static_cast<TPerson*>(lst.GetItem(i))->GetDescrText(true, text);
    lines << text;
  }
  return ms;
}

qint64 LoadSetBased(TDtMdObj* d, int& count) {
  QElapsedTimer t;
  t.start();
  TIBQuery q;
  q.SetDatabase(d->Database());
  q.SetTransaction(d->IBTrRead());
  q.SetSQL("SELECT Prs.PRS_CD, Prs.PRS_DT_BITH, Prs.PRS_SNILS, H.PRSHIST_ID, H.PRS_SURNAME, H.PRS_NAME, "
           "H.PRS_PATRONYMIC, H.PRS_SEX, H.PRS_DT_UPDATE, J.JOB_NAME_JOIN FROM PERSON Prs "
           "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, '01.01.2024') H ON (H.PRS_ID_OUT = Prs.PRS_CD) "
           "LEFT OUTER JOIN GET_PRSSCST_ID(Prs.PRS_CD, '01.01.2024') S ON (S.PRS_ID_OUT = Prs.PRS_CD) "
           "LEFT OUTER JOIN JOB J ON (J.JOB_ID = S.JOB_ID) ORDER BY Prs.PRS_CD");
  q.Open();
  count = 0;
  for (; !q.Eof(); q.Next()) {
    TPerson p(nullptr);
    p.AssignFromDataSet(&q, QDate(2024, 1, 1));
    ++count;
  }
  q.Close();
  return t.elapsed();
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  SetFirebirdRoot();
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.fdb");
  if (argc > 1)
    QFile::copy(QString::fromLocal8Bit(argv[1]), path);
  else
    CreateDatabaseFromScript(path, "SYSDBA", QString(), ReferenceScriptPath());
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  TIBDatabase db;
  db.SetDatabaseName(path);
  db.Params() = ConnectParams("SYSDBA");
  db.Open();
  TDtMdObj dtMdObj(nullptr, &db);

  const qint64 saveModel = SaveThroughModel(&dtMdObj);
  const qint64 saveSet = SaveSetBased(db);
  dtMdObj.IBTrRead()->Commit();
  QStringList perItem, setBased;
  const qint64 loadItems = LoadThroughModel(&dtMdObj, true, perItem);
  const qint64 loadList = LoadThroughModel(&dtMdObj, false, setBased);
  int nSet = 0;
  const qint64 loadSet = LoadSetBased(&dtMdObj, nSet);
  auto ratio = [](qint64 a, qint64 b) { return b ? double(a) / double(b) : 0.0; };
  std::printf("save %d patients: TPerson.Post %lld ms, prepared inserts %lld ms, ratio %.1f\n", kRows,
              static_cast<long long>(saveModel), static_cast<long long>(saveSet), ratio(saveModel, saveSet));
  std::printf("load %lld patients: per-item LoadAll %lld ms, TPersonLst.LoadAll %lld ms, one raw query %lld ms "
              "(%d rows); per-item/raw %.1f, list/raw %.1f; same result: %s\n",
              static_cast<long long>(perItem.size()), static_cast<long long>(loadItems),
              static_cast<long long>(loadList), static_cast<long long>(loadSet), nSet, ratio(loadItems, loadSet),
              ratio(loadList, loadSet), perItem == setBased ? "yes" : "NO");
  return 0;
}
