// Measures the patient register search on 300,000 patients, each with a
// policy and a district: a three-letter surname prefix opened (its first
// packet of rows) and fetched whole, its count, and the all-patients search
// to its first 100 rows beside the same statement run raw and the general
// way (every key sorted first: same rows, same order), with its plan, and the quick patient
// search of the same run and one plain statement of the prefix's rows
// without the procedure joins, and the name search of the patient lookup
// dialog (every name record). Then the population of one district of
// 5,000 patients in a town of 20,000 listed houses, beside one statement
// that finds the same residence districts.
// Usage: bench_patients [patients [reference script]]
#include "AppDef.h"
#include "AppProcObj.h"
#include "BenchDb.h"
#include "BenchPatients.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DMUch.h"
#include "ClientDataSet.h"
#include "UnGlbVar.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PersLookup.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }


const char* const cPrefixes[] = {"Бим", "Гоб", "Кеб", "Аум", "Виб", "Даб"};

// Median of three rounds over the prefixes (each after its untimed
// prepare); rows: the most any run gave.
double Measure(const std::function<int(const QString&)>& run, int& rows,
               const std::function<void(const QString&)>& prepare = {}) {
  std::vector<double> times;
  QElapsedTimer t;
  rows = 0;
  for (int round = 0; round < 3; ++round)
    for (const char* p : cPrefixes) {
      if (prepare) prepare(QString::fromUtf8(p));
      t.start();
      rows = std::max(rows, run(QString::fromUtf8(p)));
      times.push_back(Ms(t));
    }
  return Median(times);
}

// A query fetches every row at its open; moving through the register list
// would reopen its details at each row, which a grid showing it does not.
int FetchAll(TDataSet* ds) { return ds->RecordCount(); }

// The fetched rows of the register list out of its order (upper-cased
// surname, name, patronymic, then birth date), read without moving the list.
int OutOfOrder(TDataSet* ds) {
  const int n = ds->FetchedCount();
  const int cols[] = {ds->FieldByName(QStringLiteral("PRS_SURNAME"))->Index(), ds->FieldByName(QStringLiteral("PRS_NAME"))->Index(),
                      ds->FieldByName(QStringLiteral("PRS_PATRONYMIC"))->Index()};
  const int birth = ds->FieldByName(QStringLiteral("PRS_DT_BITH"))->Index();
  int bad = 0;
  for (int r = 1; r < n; ++r) {
    int c = 0;
    for (int col : cols) {
      c = VarToStr(ds->RowValue(r - 1, col)).toUpper().compare(VarToStr(ds->RowValue(r, col)).toUpper());
      if (c != 0) break;
    }
    if (c == 0) c = ds->RowValue(r - 1, birth).toDate() > ds->RowValue(r, birth).toDate() ? 1 : 0;
    bad += c > 0;
  }
  return bad;
}

void Print(const char* what, double ms, int rows, double base, const char* baseName) {
  std::printf("%-44s median %7.1f ms (%6d rows)  %5.2fx %s\n", what, ms, rows, ms / base, baseName);
}

// The town: one settlement of 200 streets with 100 houses each, every house
// in the list of one of 50 districts; the first 5,000 patients attached to
// district 999 and living in the town.
void FillTown(TDtMdObj& obj) {
  const char* const sql[] = {
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (1, '720001', 'Поликлиника')",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE, KLADR_DESCR) "
      "VALUES (1, '7200000100000', 'Тюмень', 'г', '2', 1, ',,,,Тюмень,г,,')",
      "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 51) DO BEGIN "
      "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID, UCH_DT_BEG, UCH_AGE_MORE_EQ, UCH_AGE_LESS_EQ) "
      "VALUES (IIF(:I = 0, 999, :I), 'Участок ' || :I, 1, '01.01.2000', 0, 150); I = I + 1; END END",
      "EXECUTE BLOCK AS DECLARE S INTEGER = 1; DECLARE H INTEGER; BEGIN WHILE (S <= 200) DO BEGIN "
      "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (:S, '7200000100000' || LPAD(:S, 4, '0'), "
      "'Улица ' || :S, 'ул', 1); H = 1; WHILE (H <= 100) DO BEGIN "
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) "
      "VALUES (:S * 1000 + :H, IIF(MOD(:S + :H, 51) = 0, 999, MOD(:S + :H, 51)), 1, :S, :H, "
      "LPAD(:H, 3, '0') || ' 000 000'); H = H + 1; END S = S + 1; END END",
      "UPDATE PERSON SET ADDR_ID_PLC = 1, STRT_ID_PLC = MOD(PRS_CD, 200) + 1, "
      "PRS_HS_NMB_PLC = MOD(PRS_CD / 200, 100) + 1, ADDR_ID_REG = 1, STRT_ID_REG = MOD(PRS_CD, 200) + 1, "
      "PRS_HS_NMB_REG = MOD(PRS_CD / 200, 100) + 1 WHERE PRS_CD <= 5000",
      "UPDATE PERSUCH SET UCH_CD = 999 WHERE PRS_CD <= 5000",
  };
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  for (const char* s : sql) {
    q.SetSQL(QString::fromUtf8(s));
    q.ExecQuery();
    q.Close();
  }
  obj.IBTrWrite()->Commit();
}

// The residence districts of the district's population in one statement.
const char* const cPopulationSql =
    "SELECT Prs.PRS_CD, (SELECT FIRST 1 U.UCH_CD FROM UCHADDRHS UchAH INNER JOIN UCH U ON (U.UCH_CD = UchAH.UCH_CD) "
    "WHERE (UchAH.ADDR_ID = Prs.ADDR_ID_PLC) AND (UchAH.STRT_ID IS NOT DISTINCT FROM Prs.STRT_ID_PLC) AND "
    "(UchAH.UCHAH_HS_KEY = TRIM(TRAILING FROM LPAD(COALESCE(Prs.PRS_HS_NMB_PLC, 0), 3, '0') || "
    "COALESCE(Prs.PRS_HS_LIT_PLC, ' ') || LPAD(COALESCE(Prs.PRS_CRPS_NMB_PLC, 0), 3, '0') || "
    "COALESCE(Prs.PRS_CRPS_LIT_PLC, ' ') || LPAD(COALESCE(Prs.PRS_STRN_NMB_PLC, 0), 3, '0') || "
    "COALESCE(Prs.PRS_STRN_LIT_PLC, ' '))) AND (CALCVISAGE(Prs.PRS_DT_BITH, :DT) BETWEEN U.UCH_AGE_MORE_EQ AND "
    "U.UCH_AGE_LESS_EQ) AND (U.UCH_DT_BEG <= :DT) AND ((U.UCH_DT_END IS NULL) OR (U.UCH_DT_END >= :DT)) AND "
    "(U.LPU_ID = :LPU_ID) ORDER BY U.UCH_CD) AS UCH_CD_ADDR FROM PERSON Prs "
    "INNER JOIN PERSUCH PrsUch ON (PrsUch.PRS_CD = Prs.PRS_CD) WHERE (PrsUch.UCH_CD = :UCH_CD) AND "
    "(PrsUch.PRSUCH_DT_BEG <= :DT) AND ((PrsUch.PRSUCH_DT_END IS NULL) OR (PrsUch.PRSUCH_DT_END > :DT))";

void BenchPopulation(TDtMdObj& obj, TIBDatabase& db) {
  FillTown(obj);
  GlbVarGet(&obj);
  gGlbVar->LpuId = 1;
  const QDate date(2024, 6, 1);
  TDtMdUch uch(nullptr, &obj);
  TIBQuery set;
  set.SetDatabase(&db);
  set.SetTransaction(obj.IBTrRead());
  set.SetSQL(QString::fromUtf8(cPopulationSql));
  TIBQuery own;  // the module's own statement, fetched without filling the list
  own.SetDatabase(&db);
  own.SetTransaction(obj.IBTrRead());
  std::vector<double> listed, bare, alone;
  QElapsedTimer t;
  int rows = 0, found = 0;
  for (int round = 0; round < 3; ++round) {
    t.restart();
    if (!uch.OpenPrsUchLst(999, date)) std::printf("OpenPrsUchLst: %s\n", qPrintable(uch.LastErrMsg));
    listed.push_back(Ms(t));
    rows = uch.clDSPrsUch->RecordCount();
    t.restart();
    set.Close();
    set.ParamByName(QStringLiteral("DT")).SetAsDate(date);
    set.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(1);
    set.ParamByName(QStringLiteral("UCH_CD")).SetAsInteger(999);
    set.Open();
    found = 0;
    for (set.First(); !set.Eof(); set.Next()) found += !set.Field(1)->IsNull();
    bare.push_back(Ms(t));
    t.restart();
    own.SetSQL(uch.LastSql);
    own.ParamByName(QStringLiteral("DT")).SetAsDate(date);
    own.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(1);
    own.ParamByName(QStringLiteral("UCH_CD")).SetAsInteger(999);
    own.Open();
    own.FetchAll();
    own.Close();
    alone.push_back(Ms(t));
  }
  int same = 0;
  for (uch.clDSPrsUch->First(); !uch.clDSPrsUch->Eof(); uch.clDSPrsUch->Next()) {
    const QVariant mine = uch.clDSPrsUch->FieldByName(QStringLiteral("UCH_CD_ADDR"))->Value();
    const QVariant theirs = set.Lookup(QStringLiteral("PRS_CD"), uch.clDSPrsUch->FieldByName(QStringLiteral("PRS_ID"))->Value(),
                                       QStringLiteral("UCH_CD_ADDR"));
    same += VarToStr(mine) == VarToStr(theirs);
  }
  std::printf("%-44s median %7.1f ms (%6d rows)\n", "one statement, residence districts", Median(bare), found);
  Print("OpenPrsUchLst, district of 5,000", Median(listed), rows, Median(bare), "one statement");
  Print("its statement alone (names, both addresses)", Median(alone), rows, Median(bare), "one statement");
  std::printf("%-44s %d of %d rows\n", "same residence district", same, rows);
  GlbVarFree();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A message the program would show goes to the output; the run goes on.
  SetMsgHandler([](TMsgKind, const QString&, const QString& text) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return true;
  });
  const int patients = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 300000;
  TBenchDatabase bench;
  if (!bench.Open(argc > 1 ? argc - 1 : argc, argc > 1 ? argv + 1 : argv)) return 1;
  TIBDatabase& db = bench.Db;
  TDtMdObj obj(nullptr, &db);
  QElapsedTimer t;
  t.start();
  FillBenchPatients(obj, patients, true);
  std::printf("%d patients with a policy and a district each (%.0f s to fill)\n", patients, Ms(t) / 1000);
  gPrivVar->DtWork = QDate(2024, 6, 1);
  gPrivVar->PrsSearchMode = 0;

  TAppProcObj proc(&obj);
  TStringList list;
  const QVariant n = VarNull();
  int rows = 0;
  const double quick = Measure(
      [&](const QString& p) {
        proc.FindPrsLst(false, p, n, n, n, n, false, list);
        const int c = list.Count();
        StringsFreeObjects(list);
        return c;
      },
      rows);
  std::printf("%-44s median %7.1f ms (%6d rows)\n", "FindPrsLst, 3-letter prefix", quick, rows);

  TDtMdPers dm(nullptr, &obj);
  // The plain statement: the search's own, its procedure joins dropped (the
  // name records dated on or before the work date stand for the one in force).
  gPrivVar->PrsSurname = QString::fromUtf8(cPrefixes[0]);
  dm.BuildSearchSql();
  QString plainSql = dm.SqlText;
  for (const char* join : {"LEFT OUTER JOIN GET_PERSHIST_CNT(Prs.PRS_CD) GetPrsHistCnt ON (GetPrsHistCnt.PRS_ID_OUT = "
                           "Prs.PRS_CD) ",
                           "LEFT OUTER JOIN GET_PRSDSP_EXISTS(Prs.PRS_CD) GetPrsDspExists ON "
                           "(GetPrsDspExists.PRS_ID_OUT = Prs.PRS_CD) ",
                           "LEFT OUTER JOIN GET_PERSHIST_DT_MAX(Prs.PRS_CD, :DT_WORK) GetPrsHistDtMax ON "
                           "(GetPrsHistDtMax.PRS_ID_OUT = Prs.PRS_CD) "})
    plainSql.remove(QString::fromUtf8(join));
  plainSql.replace(QStringLiteral("GetPrsHistCnt.PRSHIST_CNT"), QStringLiteral("CAST(NULL AS INTEGER) AS PRSHIST_CNT"))
      .replace(QStringLiteral("GetPrsDspExists.PRS_ID_DSP"), QStringLiteral("CAST(NULL AS INTEGER) AS PRS_ID_DSP"))
      .replace(QStringLiteral("= GetPrsHistDtMax.DT_MAX"), QStringLiteral("<= :DT_WORK"));
  TIBQuery plain;
  plain.SetDatabase(&db);
  plain.SetTransaction(obj.IBTrRead());
  plain.SetSQL(plainSql);
  const double bare = Measure(
      [&](const QString& p) {
        plain.Close();
        plain.ParamByName(QStringLiteral("PRS_SURNAME")).SetAsVariant(p.toUpper());
        plain.ParamByName(QStringLiteral("DT_WORK")).SetAsVariant(gPrivVar->DtWork);
        plain.Open();
        const int c = FetchAll(&plain);
        plain.Close();
        return c;
      },
      rows);
  std::printf("%-44s median %7.1f ms (%6d rows)\n", "plain statement, same prefix", bare, rows);

  const double search = Measure(
      [&](const QString& p) {
        gPrivVar->PrsSurname = p;
        dm.BuildSearchSql();
        return FetchAll(dm.IBqryPers);
      },
      rows);
  Print("BuildSearchSql, 3-letter prefix, fetched", search, rows, quick, "FindPrsLst");
  Print("", search, rows, bare, "plain");
  std::printf("%-44s %d of %d rows\n", "rows out of the list's order", OutOfOrder(dm.IBqryPers), dm.IBqryPers->FetchedCount());
  // Opened and shown: the statement built and opened, its first packet of
  // rows fetched (what the register grid shows first).
  const double shown = Measure(
      [&](const QString& p) {
        gPrivVar->PrsSurname = p;
        dm.BuildSearchSql();
        return dm.IBqryPers->FetchedCount();
      },
      rows);
  Print("BuildSearchSql, 3-letter prefix, opened", shown, rows, quick, "FindPrsLst");
  // The lookup dialog's name search: every name record, no row limit.
  {
    std::unique_ptr<TfrmPersLookup> lookup(TFormBase::CreateObj<TfrmPersLookup>(nullptr, &obj));
    const double named = Measure(
        [&](const QString& p) {
          lookup->edPrsSurname->setText(p);
          lookup->Search();
          return FetchAll(lookup->Result());
        },
        rows);
    Print("TfrmPersLookup ФИО, 3-letter prefix, fetched", named, rows, quick, "FindPrsLst");
  }
  // The fixed part: the statement built, prepared and opened empty.
  const double empty = Measure(
      [&](const QString&) {
        gPrivVar->PrsSurname = QStringLiteral("Ъъъ");
        dm.BuildSearchSql();
        return FetchAll(dm.IBqryPers);
      },
      rows);
  Print("BuildSearchSql, prefix matching nobody", empty, rows, quick, "FindPrsLst");
  const double count = Measure([&](const QString&) { return int(dm.GetPrsCount()); }, rows,
                               [&](const QString& p) {
                                 gPrivVar->PrsSurname = p;
                                 dm.BuildSearchSql();
                               });
  Print("GetPrsCount, 3-letter prefix", count, rows, quick, "FindPrsLst");
  gPrivVar->PrsSurname.clear();
  std::vector<double> all;
  for (int round = 0; round < 3; ++round) {
    t.restart();
    dm.BuildSearchSql();
    int c = 0;
    for (dm.IBqryPers->First(); !dm.IBqryPers->Eof(); dm.IBqryPers->Next())
      if (++c == 100) break;
    all.push_back(Ms(t));
  }
  // The same statement run raw: prepared, opened and its first 100 rows read.
  std::vector<double> raw;
  const QString allSql = dm.SqlText;
  int rawRows = 0;
  for (int round = 0; round < 3; ++round) {
    t.restart();
    TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(obj.IBTrRead());
    q.SetSQL(allSql);
    for (int i = 0; i < q.ParamCount(); ++i)
      q.Params(i).SetAsVariant(dm.IBqryPers->ParamByName(q.Params(i).Name()).Value());
    q.ExecQuery();
    std::vector<QVariant> values(size_t(q.FieldCount()));
    for (rawRows = 0; !q.Eof() && rawRows < 100; q.Next(), ++rawRows) q.ReadRow(values.data());
    q.Close();
    raw.push_back(Ms(t));
  }
  std::printf("%-44s %d of %d rows\n", "all patients: rows out of the list's order", OutOfOrder(dm.IBqryPers),
              dm.IBqryPers->FetchedCount());
  {
    TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(obj.IBTrRead());
    q.SetSQL(allSql);
    q.Prepare();
    std::printf("all patients, plan:\n%s\n", qPrintable(q.Plan()));
  }
  // The general way: every patient's key and name in force on the work date
  // sorted, then the first 100 (the list's rows, in its order).
  std::vector<double> general;
  QList<QPair<int, int>> generalKeys, walkKeys;
  for (int round = 0; round < 3; ++round) {
    t.restart();
    TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(obj.IBTrRead());
    q.SetSQL(QStringLiteral("SELECT DISTINCT Prs.PRS_CD, PrsHist.PRSHIST_ID, PrsHist.PRS_SURNAME_UP, PrsHist.PRS_NAME_UP, "
                            "PrsHist.PRS_PATRONYMIC_UP, Prs.PRS_DT_BITH FROM PERSON Prs ") +
             dm.SearchJoins + QStringLiteral("WHERE (1 = 1) ") + dm.SearchWhere +
             QStringLiteral(" ORDER BY 3, 4, 5, 6"));
    for (int i = 0; i < q.ParamCount(); ++i) q.Params(i).SetAsVariant(gPrivVar->DtWork);  // DT_WORK only
    q.ExecQuery();
    generalKeys.clear();
    for (; !q.Eof() && generalKeys.size() < 100; q.Next())
      generalKeys << qMakePair(q.FieldByName(QStringLiteral("PRS_CD")).AsInteger(),
                               q.FieldByName(QStringLiteral("PRSHIST_ID")).AsInteger());
    q.Close();
    general.push_back(Ms(t));
  }
  int c = 0;
  for (dm.IBqryPers->First(); !dm.IBqryPers->Eof() && c < 100; dm.IBqryPers->Next(), ++c)
    walkKeys << qMakePair(dm.IBqryPers->FieldByName(QStringLiteral("PRS_CD"))->AsInteger(),
                          dm.IBqryPers->FieldByName(QStringLiteral("PRSHIST_ID"))->AsInteger());
  std::printf("%-44s %s\n", "all patients: first 100 as the general way's", walkKeys == generalKeys ? "yes" : "NO");
  std::printf("%-44s median %7.1f ms (%6d rows)\n", "raw statement, all patients, first 100", Median(raw), rawRows);
  std::printf("%-44s median %7.1f ms (%6lld rows)\n", "general way (keys sorted), first 100", Median(general),
              static_cast<long long>(generalKeys.size()));
  Print("BuildSearchSql, all patients, first 100", Median(all), 100, Median(raw), "raw statement");
  Print("", Median(all), 100, Median(general), "general way");
  Print("", Median(all), 100, quick, "FindPrsLst");
  BenchPopulation(obj, db);
  return 0;
}
