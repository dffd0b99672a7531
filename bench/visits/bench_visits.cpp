// Measures opening one visit of a patient with many visits in the visit
// editor (window created, block set, shown, services and diagnoses loaded),
// beside the data module's load alone and one statement of the same rows;
// then the patient visits window for that patient (shown and activated:
// visits, services, diagnoses, contraception and the course list) and its
// reload after a refresh request, beside one statement of the same visit
// rows without the per-row procedures.
// The patient has 2,000 visits of 2 services and 2 diagnoses each in a
// database of 100,000 visits.
// Usage: bench_visits [visits [patient's visits [rounds]]]
#include "AppDef.h"
#include "AppType.h"
#include "BenchDb.h"
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPersVisEdt.h"
#include "DMValidate.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PersVis.h"
#include "PersVisEdt.h"
#include "DMPersVis.h"
#include "UnPerson.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void Exec(TDtMdObj& obj, const QStringList& sql) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  for (const QString& s : sql) {
    q.SetSQL(s);
    q.ExecQuery();
    q.Close();
  }
  obj.IBTrWrite()->Commit();
}

// Reference rows, 500 patients, and the visits: the first patientVisits go
// to patient 1, the others spread over the rest; each visit has services
// 100 and 101, each service two diagnoses.
void Fill(TDtMdObj& obj, int visits, int patientVisits) {
  Exec(obj, {
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (1, '720001', 'Поликлиника', '72')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (3, 1, '01.03', 'Терапия')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (1, 'ОМС', 1)",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Акулова', 'Анна', 'Борисовна')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 76, 'Терапия', 1)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
      "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (21, 1, 'Акулова А. Б.')",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID, LPU_ID) VALUES (21, 11, 1, 3, 1)",
      "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (3, 'Амбулаторно-поликлиническая помощь')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USLTP_ID, USLGRP_CD, SELR_CD, USL_DT_BEG) "
      "VALUES (100, '1.100', 'Прием терапевта', 'Прием терапевта', 1, 3, 1, '01.01.2020')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USLTP_ID, USLGRP_CD, SELR_CD, USL_DT_BEG) "
      "VALUES (101, '1.101', 'Рентгенография', 'Рентгенография', 1, 3, 1, '01.01.2020')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'J069', 'J06.9', 'Острая инфекция', 1)",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (2, 'I10', 'I10', 'Гипертензия', 1)",
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500) DO BEGIN "
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (:I, '01.02.1970', 0, 0); "
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
      "VALUES (:I, 'Петров', 'Иван', 'Сергеевич', 'М', '01.01.2000'); I = I + 1; END END",
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE V INTEGER = 1; DECLARE P INTEGER; BEGIN WHILE (V <= %1) DO BEGIN "
          "P = IIF(V <= %2, 1, 2 + MOD(V, 499)); "
          "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID, PODR_ID, USLGRP_ID, VISMD_REHAB) "
          "VALUES (:V, :P, 1, DATEADD(MOD(:V, 3000) MINUTE TO TIMESTAMP '01.01.2024 08:00'), 21, 3, 3, 0); "
          "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY, "
          "OSSIDACCTP_ID, USL_IN_OTHER_LPU, VISUSL_IN_OSSID, VISUSL_BIOPSY) VALUES (2 * :V, :V, 100, 1, 1, 1, 1, 0, 0, 0, 1, 0); "
          "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY, "
          "OSSIDACCTP_ID, USL_IN_OTHER_LPU, VISUSL_IN_OSSID, VISUSL_BIOPSY) VALUES (2 * :V + 1, :V, 101, 1, 1, 1, 1, 0, 0, 0, 1, 0); "
          "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (4 * :V, 2 * :V, 'J069', 1); "
          "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (4 * :V + 1, 2 * :V, 'I10', 2); "
          "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (4 * :V + 2, 2 * :V + 1, 'J069', 1); "
          "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (4 * :V + 3, 2 * :V + 1, 'I10', 2); "
          "V = V + 1; END END")
          .arg(visits)
          .arg(patientVisits),
  });
  // A database in use has the selectivity of its indexes; a bulk fill leaves
  // them as the empty tables had them, and the plans then scan.
  Exec(obj, {"SET STATISTICS INDEX VISITMED_IND1", "SET STATISTICS INDEX VISITMED_IND2", "SET STATISTICS INDEX VISITMED_IND3",
             "SET STATISTICS INDEX VISITUSL_IND4", "SET STATISTICS INDEX VISITDS_IND3"});
}

TPrmPrsVisEdt EditBlock(int visMdId) {
  TPrmPrsVisEdt p;
  p.PrsId = 1;
  p.OnDate = QDate(2024, 3, 15);
  p.VisMdId = visMdId;
  p.UslId = 100;
  p.FocusKind = 0;
  p.VisMode = 1;
  p.UslMode = 4;
  p.DSMode = 4;
  p.UslInsEnabled = p.TppEnabled = p.UslCdEnabled = true;
  return p;
}

// The visit, its services and their diagnoses in one statement, fetched.
const char* const cRowsSql =
    "SELECT V.*, U.*, D.* FROM VISITMED V INNER JOIN VISITUSL U ON (U.VISMD_CD = V.VISMD_CD) "
    "LEFT OUTER JOIN VISITDS D ON (D.VISUSL_ID = U.VISUSL_ID) WHERE V.VISMD_CD = :VISMD";

// The patient's visit rows with their staff set and department, fetched.
const char* const cVisRowsSql =
    "SELECT V.VISMD_CD, V.VIS_DT, V.PODR_ID, V.MDPRSSET_ID, S.MDPRSSET_DESCR, P.PODR_CD_JOIN FROM VISITMED V "
    "LEFT OUTER JOIN MEDPERSSET S ON (S.MDPRSSET_ID = V.MDPRSSET_ID) LEFT OUTER JOIN PODR P ON (P.PODR_ID = V.PODR_ID) "
    "WHERE (V.LPU_ID = 1) AND (V.PRS_CD = 1) ORDER BY V.VIS_DT";

// The patient visits window opened for patient 1, its reload after a
// refresh request, and the bare statement of its visit rows.
void BenchPersVis(TDtMdObj& obj, int rounds) {
  gGlbVar->UseContr = true;
  TPerson person(&obj);
  person.SetId(1);
  person.LoadOnDate(QDate(2024, 3, 15));
  std::vector<double> open, reload, bare;
  int rows = 0;
  QElapsedTimer t;
  for (int round = 0; round < rounds; ++round) {
    t.restart();
    std::unique_ptr<TfrmPersVis> f(TFormBase::CreateObj<TfrmPersVis>(nullptr, &obj));
    f->SetPerson(&person);
    f->show();
    rows = f->DtMdPersVis()->IBqryVisMed->RecordCount();
    open.push_back(Ms(t));
    f->Prm.VisMdId = 1;
    f->Prm.UslId = 101;
    t.restart();
    f->WMRefresh();
    reload.push_back(Ms(t));
    f->hide();
    TIBQuery q;
    q.SetDatabase(obj.Database());
    q.SetTransaction(obj.IBTrRead());
    t.restart();
    q.SetSQL(QString::fromUtf8(cVisRowsSql));
    q.Open();
    q.Last();
    q.Close();
    bare.push_back(Ms(t));
  }
  const double o = Median(open), r = Median(reload), b = Median(bare);
  std::printf("%-44s median %7.1f ms (%d visits)\n", "one statement, the patient's visit rows", b, rows);
  std::printf("%-44s median %7.1f ms  %5.2fx one statement (target 200 ms)\n", "visits window created, shown, activated", o,
              o / b);
  std::printf("%-44s median %7.1f ms  %5.2fx one statement\n", "visits window reload after a refresh", r, r / b);
}

// The visit editor's save of one changed service (its quantity), beside one
// bare UPDATE of that service's row, in the same run.
void BenchSaveVis(TDtMdObj& obj, int patientVisits, int rounds) {
  std::vector<double> save, bare;
  for (int round = 0; round < rounds; ++round) {
    const int visMdId = 1 + (round * 89) % patientVisits;
    TPrmPrsVisEdt prm = EditBlock(visMdId);
    TDtMdPersVisEdt dm(nullptr, &obj);
    dm.SetPrm(&prm);
    if (!dm.OpenVisEdt(0, 0, 1, 4, 4, &prm)) continue;
    TClientDataSet* usl = dm.clDSVisUsl();
    if (!usl->Locate(QStringLiteral("VISUSL_ID"), 2 * visMdId)) continue;
    usl->Edit();
    usl->FieldByName(QStringLiteral("VISUSL_QTY"))->SetValue(2 + round);
    usl->Post();
    QElapsedTimer t;
    t.start();
    if (!dm.SaveVis()) continue;
    save.push_back(Ms(t));
    t.restart();
    Exec(obj, {QStringLiteral("UPDATE VISITUSL SET VISUSL_QTY = %1 WHERE VISUSL_ID = %2").arg(3 + round).arg(2 * visMdId)});
    bare.push_back(Ms(t));
  }
  const double s = Median(save), b = Median(bare);
  std::printf("%-44s median %7.1f ms\n", "one UPDATE of the service row", b);
  std::printf("%-44s median %7.1f ms  %5.2fx one UPDATE (target: at most 1.2x the ratio before only changed "
              "columns were written)\n",
              "SaveVis, one service changed", s, b > 0 ? s / b : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int visits = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
  const int patientVisits = std::min(visits, argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 2000);
  const int rounds = BenchRounds(argc, argv, 3, 9);
  TBenchDatabase bench;
  if (!bench.Open(1, argv)) return 1;
  TIBDatabase& db = bench.Db;
  TDtMdObj obj(nullptr, &db);
  QElapsedTimer t;
  t.start();
  Fill(obj, visits, patientVisits);
  std::printf("%d visits, %d of one patient (%.0f s to fill)\n", visits, patientVisits, Ms(t) / 1000);
  gPrivVar = new TPrivVar();
  gPrivVar->UserName = QStringLiteral("SYSDBA");
  gPrivVar->DtWork = QDate(2024, 3, 15);
  gDtMdValidate = new TDtMdValidate(nullptr, &obj);
  gDtMdLookup = new TDtMdLookup(nullptr, &obj);
  GlbVarGet(&obj);
  gGlbVar->LoadSysKeys();
  gGlbVar->LpuId = 1;

  std::vector<double> window, module, bare;
  int rows = 0;
  for (int round = 0; round < rounds; ++round) {
    const int visMdId = 1 + (round * 97) % patientVisits;
    TPrmPrsVisEdt prm = EditBlock(visMdId);
    t.restart();
    {
      std::unique_ptr<TfrmPersVisEdt> f(TFormBase::CreateObj<TfrmPersVisEdt>(nullptr, &obj));
      f->SetPrm(&prm);
      f->show();
      rows = f->DtMdPersVisEdt()->clDSVisUsl()->RecordCount();
      window.push_back(Ms(t));
      f->hide();
    }
    TPrmPrsVisEdt prm2 = EditBlock(visMdId);
    TDtMdPersVisEdt dm(nullptr, &obj);
    dm.SetPrm(&prm2);
    t.restart();
    dm.OpenVisEdt(0, 0, 1, 4, 4, &prm2);
    module.push_back(Ms(t));
    TIBQuery q;
    q.SetDatabase(&db);
    q.SetTransaction(obj.IBTrRead());
    t.restart();
    q.SetSQL(QString::fromUtf8(cRowsSql));
    q.ParamByName(QStringLiteral("VISMD")).SetAsInteger(visMdId);
    q.Open();
    q.Last();
    q.Close();
    bare.push_back(Ms(t));
  }
  const double w = Median(window), m = Median(module), b = Median(bare);
  std::printf("%-44s median %7.1f ms (%d services)\n", "one statement, visit with services and diagnoses", b, rows);
  std::printf("%-44s median %7.1f ms  %5.2fx one statement\n", "OpenVisEdt alone", m, m / b);
  std::printf("%-44s median %7.1f ms  %5.2fx OpenVisEdt, %5.2fx one statement (target 100 ms)\n",
              "editor window created, set, shown, loaded", w, w / m, w / b);
  BenchPersVis(obj, rounds);
  BenchSaveVis(obj, patientVisits, rounds);
  GlbVarFree();
  delete gDtMdLookup;
  delete gDtMdValidate;
  return 0;
}
