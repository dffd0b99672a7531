// bench_model: saves new patients through TPerson.Post (find, generator and
// insert of the patient and of his name record) against one prepared insert
// per row, in alternating rounds; then loads the 20,000 patients back
// through TObjModelLst.LoadAll (one key query, then one SELECT per patient)
// and the set-based TPersonLst.LoadAll, against one raw query of the same
// rows; prints the median times and ratios, the peak memory of each load
// and the bytes each loaded patient costs. Last, the cost of keeping the
// copy of the latest name record on PERSON: the same saves each way with its
// two triggers active and inactive, in alternating rounds.
// Argument: the reference script (found by itself when not given).
#include "BenchDb.h"
#include "BenchMem.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnPersHist.h"
#include "UnPerson.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr int kRounds = 5;
constexpr int kRowsPerRound = 2000;  // patients saved each way per round

double SaveThroughModel(TDtMdObj* d, int from) {
  QElapsedTimer t;
  t.start();
  d->IBTrWrite()->StartTransaction();
  for (int i = from; i < from + kRowsPerRound; ++i) {
    TPerson p(d);
    p.Hist()->SetSurname(QStringLiteral("Фамилия%1").arg(i));
    p.Hist()->SetName("Иван");
    p.Hist()->SetPatronymic("Петрович");
    p.SetDtBirth(QDate(1950, 1, 1).addDays(i % 20000));
    p.SetDataSetState(dssInsert);
    if (!p.Post(nullptr)) {
      std::fprintf(stderr, "post failed: %s\n", qPrintable(p.LastError()));
      break;
    }
  }
  d->IBTrWrite()->Commit();
  return t.nsecsElapsed() / 1e6;
}

double SaveSetBased(TIBDatabase& db, int from) {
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
  for (int i = from; i < from + kRowsPerRound; ++i) {
    prs.ParamByName("CD").SetAsInteger(1000000 + i);
    prs.ParamByName("DT").SetAsDate(QDate(1950, 1, 1).addDays(i % 20000));
    prs.ExecQuery();
    hist.ParamByName("ID").SetAsInteger(1000000 + i);
    hist.ParamByName("CD").SetAsInteger(1000000 + i);
    hist.ParamByName("SN").SetAsString(QStringLiteral("Фамилия%1").arg(i));
    hist.ExecQuery();
  }
  tr.Commit();
  return t.nsecsElapsed() / 1e6;
}

struct TLoad {
  double Ms = 0;
  long PeakKb = 0;    // peak resident set while the list was loaded and held
  long GrowthKb = 0;  // peak minus the resident set before the load
  int Count = 0;
};

// The list loaded item by item (the base LoadAll: one SELECT per patient)
// or set-based (TPersonLst.LoadAll); the description lines of the result.
TLoad LoadThroughModel(TDtMdObj* d, bool perItem, QStringList* lines) {
  TLoad r;
  ResetPeakRss();
  const long before = RssKb();
  QElapsedTimer t;
  t.start();
  {
    TPersonLst lst(d);
    const bool ok = perItem ? lst.TObjModelLst::LoadAll() : lst.LoadAll();
    if (!ok) std::fprintf(stderr, "load failed: %s\n", qPrintable(lst.LastError()));
    r.Ms = t.nsecsElapsed() / 1e6;
    r.Count = lst.Count();
    for (int i = 0; lines && i < lst.Count(); ++i) {
      QString text;
      static_cast<TPerson*>(lst.GetItem(i))->GetDescrText(true, text);
      *lines << text;
    }
    r.PeakKb = PeakRssKb();
  }
  r.GrowthKb = r.PeakKb - before;
  return r;
}

double LoadSetBased(TDtMdObj* d, int& count) {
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
  return t.nsecsElapsed() / 1e6;
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

void SetCopyTriggers(TIBDatabase& db, bool active) {
  const char* state = active ? "ACTIVE" : "INACTIVE";
  BenchFill(db, {QStringLiteral("ALTER TRIGGER PERSHIST_AIUD_CUR %1").arg(QLatin1String(state)),
                 QStringLiteral("ALTER TRIGGER PERSON_AI_CUR %1").arg(QLatin1String(state))});
}

// The saves of both ways with the copy kept (its triggers active) against the
// same saves without it, rows beyond those of the rounds above.
void BenchCopyCost(TDtMdObj* d, TIBDatabase& db) {
  std::vector<double> model[2], plain[2], modelRatio, plainRatio;
  int from = 100000;
  for (int round = 0; round < kRounds; ++round) {
    for (const bool kept : {round % 2 == 0, round % 2 != 0}) {
      if (d->IBTrRead()->InTransaction()) d->IBTrRead()->Commit();
      SetCopyTriggers(db, kept);
      model[kept].push_back(SaveThroughModel(d, from));
      plain[kept].push_back(SaveSetBased(db, from + kRowsPerRound));
      from += 2 * kRowsPerRound;
    }
    modelRatio.push_back(Ratio(model[1].back(), model[0].back()));
    plainRatio.push_back(Ratio(plain[1].back(), plain[0].back()));
  }
  SetCopyTriggers(db, true);
  std::printf("copy of the latest name record kept / not kept, %d patients a round, medians of %d rounds:\n"
              "  TPerson.Post %.0f / %.0f ms, ratio %.2f (rounds", kRowsPerRound, kRounds, Median(model[1]),
              Median(model[0]), Median(modelRatio));
  for (double r : modelRatio) std::printf(" %.2f", r);
  std::printf(")\n  prepared inserts %.0f / %.0f ms, ratio %.2f (rounds", Median(plain[1]), Median(plain[0]),
              Median(plainRatio));
  for (double r : plainRatio) std::printf(" %.2f", r);
  std::printf(")\n");
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TIBDatabase& db = bench.Db;
  TDtMdObj dtMdObj(nullptr, &db);

  std::vector<double> model, plain, saveRatio;
  for (int round = 0; round < kRounds; ++round) {
    model.push_back(SaveThroughModel(&dtMdObj, round * kRowsPerRound));
    plain.push_back(SaveSetBased(db, round * kRowsPerRound));
    saveRatio.push_back(Ratio(model.back(), plain.back()));
  }
  std::printf("save %d patients each way in %d rounds: TPerson.Post %.0f ms, prepared inserts %.0f ms a round "
              "(medians), ratio %.1f (median; rounds", kRounds * kRowsPerRound, kRounds, Median(model),
              Median(plain), Median(saveRatio));
  for (double r : saveRatio) std::printf(" %.1f", r);
  std::printf(")\n");
  dtMdObj.IBTrRead()->Commit();

  QStringList perItemLines, setLines;
  std::vector<double> list, raw, loadRatio;
  TLoad lastList;
  int nRaw = 0;
  for (int round = 0; round < kRounds; ++round) {
    lastList = LoadThroughModel(&dtMdObj, false, round == 0 ? &setLines : nullptr);
    list.push_back(lastList.Ms);
    raw.push_back(LoadSetBased(&dtMdObj, nRaw));
    loadRatio.push_back(Ratio(list.back(), raw.back()));
  }
  const TLoad perItem = LoadThroughModel(&dtMdObj, true, &perItemLines);
  std::printf("load %d patients: per-item LoadAll %.0f ms (%.1f x raw), peak %ld MB, %.0f bytes a patient\n",
              perItem.Count, perItem.Ms, Ratio(perItem.Ms, Median(raw)), perItem.PeakKb / 1024,
              perItem.GrowthKb * 1024.0 / std::max(1, perItem.Count));
  std::printf("load %d patients: TPersonLst.LoadAll %.0f ms, one raw query %.0f ms (%d rows), list/raw %.2f "
              "(median of %d rounds), peak %ld MB, %.0f bytes a patient; same result: %s\n",
              lastList.Count, Median(list), Median(raw), nRaw, Median(loadRatio), kRounds, lastList.PeakKb / 1024,
              lastList.GrowthKb * 1024.0 / std::max(1, lastList.Count), perItemLines == setLines ? "yes" : "NO");
  BenchCopyCost(&dtMdObj, db);
  return 0;
}
