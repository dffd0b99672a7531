// The examination results of a case: loading the grid, its row and
// diagnosis rules, the write-back into visits, visit services and visit
// diagnoses, and one visit service added by an operation's code.
#include "AppDef.h"
#include "CasesFixture.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPersSluchEdt.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "VarUtils.h"
#include "MdExmFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Texts in failure messages.
#include "PrintQString.h"

namespace {
TField* F(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name)); }

// The rows of the grid as "code|date|staff|visit" and their diagnoses as "code:type:character".
QStringList GridRows(TDtMdPersSluchEdt& dm) {
  QStringList out;
  TClientDataSet* g = dm.clDSPrsSlMdExm;
  TClientDataSet* d = dm.clDSPrsSlMdExmDS;
  for (g->First(); !g->Eof(); g->Next()) {
    QStringList ds;
    for (d->First(); !d->Eof(); d->Next())
      ds << QStringLiteral("%1:%2:%3").arg(F(d, "DSUN_CD")->AsString(), F(d, "DSTP_CD")->AsString(), F(d, "DSCH_CD")->AsString());
    out << QStringLiteral("%1|%2|%3|%4|%5|%6")
               .arg(F(g, "USL_CD_JOIN")->AsString(), F(g, "MDEXM_DT")->AsString(), F(g, "MDPRSSET_ID")->AsString(),
                    F(g, "VISMD_CD")->AsString(), F(g, "USL_IN_OSSID")->AsString(), ds.join(","));
  }
  g->First();
  return out;
}

QString Raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const EAbort&) {
    return QStringLiteral("abort");
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}
}  // namespace

TEST_F(MdExmTest, LoadTakesBoundServicesThenTheScheme) {
  const struct {
    const char* Label;
    int Tpp;
    QStringList Rows;
  } cases[] = {
      // An OMS single-kind case takes only the paid scheme services.
      {"OMS", 1, {"A01|05.03.2024|7|80|1|Z01.0:1:2", "A02||||1|"}},
      {"paid", 3, {"A01|05.03.2024|7|80|1|Z01.0:1:2", "A02||||1|", "A03||||0|"}},
  };
  for (const auto& c : cases) {
    ExecCommitted({QStringLiteral("UPDATE PERSSLUCH SET TPP_CD = %1 WHERE PRSSL_ID = 50").arg(c.Tpp)});
    ASSERT_TRUE(Load()) << c.Label;
    EXPECT_EQ(GridRows(*Dm), c.Rows) << c.Label;
  }
  // A bound service without diagnoses shows one empty diagnosis row; a
  // stored visit loads as it is, also one the row rules would refuse.
  ExecCommitted({"DELETE FROM VISITDS", "UPDATE VISITMED SET MDPRSSET_ID = NULL"});
  ASSERT_TRUE(Load());
  EXPECT_EQ(GridRows(*Dm).first(), "A01|05.03.2024||80|1|::");
  EXPECT_EQ(Dm->clDSPrsSlMdExmDS->RecordCount(), 1);
}

TEST_F(MdExmTest, RowRules) {
  ASSERT_TRUE(Load());
  TClientDataSet* g = Dm->clDSPrsSlMdExm;
  // Rows come only from loading.
  EXPECT_EQ(Raised([g] { g->Append(); }), "abort");
  EXPECT_EQ(g->RecordCount(), 2);
  const struct {
    QVariant Dt, Staff;
    int Other;
    QString Error;
  } cases[] = {
      {QDate(2024, 3, 6), VarNull(), 0,
       "При наличии даты медицинский персонал не указываются только для услуги оказанной в другом ЛПУ"},
      {QDate(2024, 3, 6), 7, 1, "При наличии даты если указан признак 'Другое ЛПУ', то медицинский персонал не указываются."},
      {QDate(2024, 3, 6), VarNull(), 1, ""},
      {VarNull(), VarNull(), 0, ""},
  };
  for (const auto& c : cases) {
    g->Locate("USL_CD_JOIN", "A02");
    g->Edit();
    F(g, "MDEXM_DT")->SetValue(c.Dt);
    F(g, "MDPRSSET_ID")->SetValue(c.Staff);
    F(g, "USL_IN_OTHER_LPU")->SetValue(c.Other);
    EXPECT_EQ(Raised([g] { g->Post(); }), c.Error) << c.Error.toStdString();
    if (g->State() != dsBrowse) g->Cancel();
  }
  // The staff set brings its description; the empty date mask clears the date.
  g->Locate("USL_CD_JOIN", "A02");
  g->Edit();
  F(g, "MDPRSSET_ID")->SetValue(8);
  EXPECT_EQ(F(g, "MDPRSSET_DESCR")->AsString(), "Петров П. П. (Хирургия)");
  F(g, "MDEXM_DT")->SetText("01.03.2024");
  F(g, "MDEXM_DT")->SetText("  .  .    ");
  EXPECT_TRUE(F(g, "MDEXM_DT")->IsNull());
  g->Cancel();
  // Every row without a date takes the date, the row checks aside.
  Dm->FillEmptyMdExmDt(QDate(2024, 3, 12));
  EXPECT_EQ(GridRows(*Dm), (QStringList{"A01|05.03.2024|7|80|1|Z01.0:1:2", "A02|12.03.2024|||1|"}));
  // A service code is validated and brings its key and name.
  g->Locate("USL_CD_JOIN", "A02");
  g->Edit();
  EXPECT_EQ(Raised([g] { F(g, "USL_CD_JOIN")->SetValue("Z99"); }),
            "Значение поля 'Код услуги' (Z99) (Вид выборки: '', Вид услуги: '') не найдено в справочнике 'Услуга'");
  F(g, "USL_CD_JOIN")->SetValue("A03");
  EXPECT_EQ(F(g, "USL_ID")->AsInteger(), 902);
  EXPECT_EQ(F(g, "USL_NAME_JOIN")->AsString(), "Анализ");
  g->Cancel();
}

TEST_F(MdExmTest, DiagnosisRulesAndDeviation) {
  ExpectBoxes = true;
  ASSERT_TRUE(Load());
  TClientDataSet* g = Dm->clDSPrsSlMdExm;
  TClientDataSet* d = Dm->clDSPrsSlMdExmDS;
  g->Locate("USL_CD_JOIN", "A01");
  d->Append();
  EXPECT_EQ(F(d, "VISMD_CD")->AsInteger(), 80);
  EXPECT_EQ(F(d, "USL_ID")->AsInteger(), 900);
  EXPECT_EQ(F(d, "DSTP_CD")->AsInteger(), 1);
  EXPECT_EQ(F(d, "C_DSTP_NAME")->AsString(), "Основной");
  EXPECT_EQ(Raised([d] { d->Post(); }), "Не указано значение поля 'Код DS'");
  EXPECT_EQ(Raised([d] { F(d, "DSUN_CD")->SetText("x99.9"); }),
            "Значение поля 'Диагноз' не найдено в справочнике 'Диагноз'");
  F(d, "DSUN_CD")->SetText("z00.0");
  EXPECT_EQ(F(d, "DSUN_CD")->AsString(), "Z00.0");
  EXPECT_EQ(F(d, "DS_NAME_JOIN")->AsString(), "Общий осмотр");
  EXPECT_EQ(Raised([d] { F(d, "DSCH_CD")->SetValue(9); }),
            "Значение поля 'Характ заб' не найдено в справочнике 'Характер заболевания'");
  F(d, "DSCH_CD")->SetValue(2);
  EXPECT_EQ(F(d, "DSCH_NAME")->AsString(), "Хроническое");
  F(d, "DSTP_CD")->Clear();
  EXPECT_EQ(Raised([d] { d->Post(); }), "Не указано значение поля 'Вид DS'");
  F(d, "DSTP_CD")->SetValue(1);
  d->Post();
  EXPECT_EQ(d->RecordCount(), 2);
  // The deviation of the service, once; a service without one says so.
  ASSERT_TRUE(Dm->AddAberDs(80, 900));
  ASSERT_TRUE(Dm->AddAberDs(80, 900));
  EXPECT_EQ(GridRows(*Dm).first(), "A01|05.03.2024|7|80|1|R01.0:1:2,Z00.0:1:2,Z01.0:1:2");
  EXPECT_FALSE(Dm->AddAberDs(VarNull(), 901));
  EXPECT_EQ(Boxes->Last(), "Для текущего обследования в справочнике 'Услуга' не указано отклонение от нормы");
  // The specialties of a service for the staff-set picker.
  QVariant spc;
  Dm->GetUslMdSpcIdSet(901, spc);
  EXPECT_EQ(spc.toString(), "9, 10");
  Dm->GetUslMdSpcIdSet(902, spc);
  EXPECT_TRUE(VarIsClear(spc));
}

TEST_F(MdExmTest, DeletingARowAsksForItAndEachDiagnosis) {
  ExecCommitted({"INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (2, 81, 'Z00.0', 2)"});
  ASSERT_TRUE(Load());
  TClientDataSet* g = Dm->clDSPrsSlMdExm;
  // A cancelled question keeps the row with the diagnoses not yet deleted.
  const struct {
    std::initializer_list<bool> Answers;
    int Boxes, Rows, Ds;
  } cases[] = {{{false}, 1, 2, 2}, {{true, false}, 2, 2, 2}, {{true, true, true}, 3, 1, 0}};
  for (const auto& c : cases) {
    g->Locate("USL_CD_JOIN", "A01");
    Boxes->Clear();
    Boxes->QueueAnswers(c.Answers);
    EXPECT_EQ(Raised([g] { g->Delete(); }), c.Rows == 2 ? "abort" : "");
    EXPECT_EQ(int(Boxes->Boxes().size()), c.Boxes);
    EXPECT_EQ(g->RecordCount(), c.Rows);
    Dm->clDSPrsSlMdExmDS->CancelRange();
    EXPECT_EQ(Dm->clDSPrsSlMdExmDS->RecordCount(), c.Ds);
    g->First();
  }
  EXPECT_EQ(Boxes->Texts(), (QStringList{"Удалить запись с Код услуги: A01?", "Удалить запись с Код DS: Z00.0?",
                                         "Удалить запись с Код DS: Z01.0?"}));
  ExpectBoxes = true;
}

TEST_F(MdExmTest, NewRowMakesVisitServiceAndDiagnosis) {
  ASSERT_TRUE(Load());
  SetRow("A02", QDate(2024, 3, 10), 8);
  AddDs("Z00.0");
  ASSERT_TRUE(Save()) << Boxes->Texts().join("|").toStdString();
  // The visit takes the kind's goal, result and outcome, the case's department and service group 3.
  EXPECT_EQ(Value("SELECT PRS_CD || '|' || VIS_DT || '|' || MDPRSSET_ID || '|' || VISGL_CD || '|' || PODR_ID || '|' || "
                  "LPU_ID || '|' || RSLTOBR_ID || '|' || ISHDZAB_ID || '|' || USLGRP_ID || '|' || VISMD_REHAB FROM "
                  "VISITMED WHERE VISMD_CD <> 80")
                .toString(),
            "1|2024-03-10 00:00:00.0000|8|5|4|2|301|302|3|0");
  EXPECT_EQ(Value("SELECT VisUsl.VISUSL_CNT || '|' || VisUsl.VISUSL_QTY || '|' || COALESCE(VisUsl.TPP_CD, '-') || '|' || "
                  "VisUsl.PRSSL_ID || '|' || VisUsl.VISUSL_IN_OSSID || '|' || COALESCE(VisUsl.OPER_ID, '-') || '|' || "
                  "VisDS.DSUN_CD || VisDS.DSTP_CD FROM VISITUSL VisUsl INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = "
                  "VisUsl.VISUSL_ID) WHERE VisUsl.USL_CD = 901")
                .toString(),
            "1|1.00|-|50|1|601|Z00.01");
  // The grid shows what is stored now.
  EXPECT_EQ(GridRows(*Dm)[1].section('|', 0, 2), "A02|10.03.2024|8");
}

TEST_F(MdExmTest, ExistingVisitOfDateAndStaffIsTaken) {
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID) VALUES (85, 1, '10.03.2024', 8, 2)"});
  ASSERT_TRUE(Load());
  SetRow("A02", QDate(2024, 3, 10), 8);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Count("VISITMED"), 2);
  EXPECT_EQ(Value("SELECT VISMD_CD FROM VISITUSL WHERE USL_CD = 901").toInt(), 85);
}

TEST_F(MdExmTest, ServiceOfAnotherCaseIsMovedIntoThisCase) {
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID) VALUES (85, 1, '10.03.2024', 8, 2)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, VISUSL_IN_OSSID, USL_IN_OTHER_LPU, TPP_CD, "
                 "VISUSL_CNT) VALUES (86, 85, 60, 901, 0, 0, 3, 4)"});
  ASSERT_TRUE(Load());
  SetRow("A02", QDate(2024, 3, 10), 8);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Value("SELECT LIST(VISUSL_ID || ':' || PRSSL_ID || ':' || VISUSL_IN_OSSID || ':' || TPP_CD || ':' || VISUSL_CNT) "
                  "FROM VISITUSL WHERE USL_CD = 901")
                .toString(),
            "86:50:1:3:4");
}

// What the visit editor stored stays over two write-backs; an oncology-linked
// service that lost its date stays, is written in place and never doubled.
TEST_F(MdExmTest, StoredServiceIsUpdatedInPlace) {
  const QString stored = "SELECT LIST(VISUSL_ID || ':' || VISMD_CD || ':' || TPP_CD || ':' || VISUSL_CNT || ':' || VISUSL_QTY "
                         "|| ':' || OSSIDACCTP_ID || ':' || PRSSL_ID || ':' || USL_IN_OTHER_LPU) FROM VISITUSL";
  const QString before = Value(stored).toString();
  EXPECT_EQ(before, "81:80:1:2:3.00:1:50:0");
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Load());
    ASSERT_TRUE(Save());
    EXPECT_EQ(Value(stored).toString(), before) << round;
  }
  EXPECT_EQ(Value("SELECT LIST(DSUN_CD) FROM VISITDS").toString(), "Z01.0");
  // The form of care of a row goes into its visit.
  ASSERT_TRUE(Load());
  Dm->clDSPrsSlMdExm->Edit();
  Dm->clDSPrsSlMdExm->FieldByName("MDHLPFRM_ID")->SetValue(3);
  Dm->clDSPrsSlMdExm->Post();
  ASSERT_TRUE(Save());
  EXPECT_EQ(Value("SELECT MDHLPFRM_ID FROM VISITMED WHERE VISMD_CD = 80").toInt(), 3);
  ExecCommitted({"INSERT INTO PERSSLONC (PRSSLONC_ID, PRSSL_ID, VISUSL_ID) VALUES (1, 50, 81)"});
  ASSERT_TRUE(Load());
  SetRow("A01", VarNull(), VarNull());
  ASSERT_TRUE(Save());
  EXPECT_EQ(Value(stored).toString(), before);
  ASSERT_TRUE(Load());
  SetRow("A01", QDate(2024, 3, 5), 7);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Value(stored).toString(), before);
}

// A reference code with a quote is stored as it is; a diagnosis deleted in
// the grid goes from its service while the kept ones stay.
TEST_F(MdExmTest, DiagnosisCodesAreStoredAsTheyAre) {
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (4, 'Z0''.1', "
                 "'Z0''.1', 'Проба', 1, 0)"});
  const QString stored = "SELECT LIST(DSUN_CD) FROM (SELECT DSUN_CD FROM VISITDS WHERE VISUSL_ID = 81 ORDER BY DSUN_CD)";
  ASSERT_TRUE(Load());
  ASSERT_TRUE(Dm->clDSPrsSlMdExm->Locate("USL_CD_JOIN", "A01"));
  AddDs("Z0'.1");
  AddDs("Z00.0");
  ASSERT_TRUE(Save()) << Boxes->Texts().join("|").toStdString();
  EXPECT_EQ(Value(stored).toString(), "Z0'.1,Z00.0,Z01.0");
  ASSERT_TRUE(Load());
  ASSERT_TRUE(Dm->clDSPrsSlMdExm->Locate("USL_CD_JOIN", "A01"));
  ASSERT_TRUE(Dm->clDSPrsSlMdExmDS->Locate("DSUN_CD", "Z01.0"));
  Boxes->QueueAnswers({true});
  Dm->clDSPrsSlMdExmDS->Delete();
  ASSERT_TRUE(Save()) << Boxes->Texts().join("|").toStdString();
  EXPECT_EQ(Value(stored).toString(), "Z0'.1,Z00.0");
  ExpectBoxes = true;
}

// A changed date and staff set move the service into the visit found for
// them, and the emptied visit goes; without one the visit itself changes.
TEST_F(MdExmTest, ChangedDateMergesIntoTheFoundVisit) {
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID) VALUES (85, 1, '10.03.2024', 8, 2)"});
  ASSERT_TRUE(Load());
  SetRow("A01", QDate(2024, 3, 10), 8);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Value("SELECT LIST(VISUSL_ID || ':' || VISMD_CD || ':' || TPP_CD || ':' || VISUSL_CNT) FROM VISITUSL").toString(),
            "81:85:1:2");
  EXPECT_EQ(Value("SELECT LIST(VISMD_CD) FROM VISITMED").toString(), "85");
  EXPECT_EQ(Value("SELECT LIST(DSUN_CD) FROM VISITDS WHERE VISUSL_ID = 81").toString(), "Z01.0");
  // No visit of the new date: the service's own visit takes it, with what the visit editor stored.
  ExecCommitted({"UPDATE VISITMED SET RSLTOBR_ID = 305 WHERE VISMD_CD = 85"});
  ASSERT_TRUE(Load());
  SetRow("A01", QDate(2024, 3, 11), 8);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Value("SELECT LIST(VISMD_CD || ':' || VIS_DT || ':' || RSLTOBR_ID) FROM VISITMED").toString(),
            "85:2024-03-11 00:00:00.0000:305");
  // A visit that holds other services too stays as it is; the service goes to a new visit.
  ExecCommitted({"INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (84, 85, 902)"});
  ASSERT_TRUE(Load());
  SetRow("A01", QDate(2024, 3, 12), 8);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Value("SELECT LIST(R) FROM (SELECT VisUsl.VISUSL_ID || ':' || IIF(VisMed.VISMD_CD = 85, 'old', 'new') || ':' "
                  "|| CAST(VisMed.VIS_DT AS DATE) AS R FROM VISITMED VisMed INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD "
                  "= VisMed.VISMD_CD) ORDER BY VisUsl.VISUSL_ID DESC)")
                .toString(),
            "84:old:2024-03-11,81:new:2024-03-12");
}

TEST_F(MdExmTest, RemovedRowsTakeTheirServiceAndEmptiedVisit) {
  ExpectBoxes = true;
  const struct {
    const char* Label;
    QStringList Extra;
    int Visits;
  } cases[] = {{"deleted", {}, 0}, {"kept by its complaint", {"INSERT INTO VISMEDCMPL (CMPL_ID, VISMD_CD) VALUES (1, 80)"}, 1}};
  for (const auto& c : cases) {
    ExecCommitted(c.Extra);
    ExecCommitted({"INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (81, 4)"});
    ASSERT_TRUE(Load()) << c.Label;
    Dm->clDSPrsSlMdExm->Locate("USL_CD_JOIN", "A01");
    Dm->clDSPrsSlMdExm->Delete();
    ASSERT_TRUE(Save()) << c.Label;
    EXPECT_EQ(Count("VISITUSL") + Count("VISITDS") + Count("VISUSLSPCOCCUR"), 0) << c.Label;
    EXPECT_EQ(Count("VISITMED"), c.Visits) << c.Label;
    // Back for the next case.
    ExecCommitted({"DELETE FROM VISITMED"});
    ExecCommitted(cMdExmVisit);
  }
}

// A service outside the case's annex asks: Yes writes it outside the
// registry, No rolls the whole write-back back and the grid keeps its entries.
TEST_F(MdExmTest, ServiceOutsideTheAnnexAsks) {
  ExpectBoxes = true;
  ExecCommitted({"UPDATE PERSSLUCH SET CNTRCTANNX_ID = 20 WHERE PRSSL_ID = 50",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID) VALUES (20, 900)"});
  ASSERT_TRUE(Load());
  SetRow("A01", QDate(2024, 3, 6), 7);
  SetRow("A02", QDate(2024, 3, 10), 8);
  Boxes->SetAnswer(false);
  EXPECT_FALSE(Save());
  EXPECT_EQ(Boxes->Texts(), (QStringList{"Услуга с кодом 'A02' не найдена в составе договора.\rСоздать услугу без оплаты?",
                                         "Услуга с кодом 'A02' не найдена в составе договора."}));
  EXPECT_EQ(Value("SELECT LIST(VIS_DT) FROM VISITMED").toString(), "2024-03-05 00:00:00.0000");
  EXPECT_EQ(Count("VISITUSL"), 1);
  EXPECT_EQ(GridRows(*Dm)[1].section('|', 0, 2), "A02|10.03.2024|8");
  Boxes->Clear();
  Boxes->SetAnswer(true);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Value("SELECT VISUSL_IN_OSSID || ':' || COALESCE(CNTRCTANNX_ID, '-') FROM VISITUSL WHERE USL_CD = 901").toString(),
            "0:-");
  EXPECT_EQ(Value("SELECT CAST(VIS_DT AS DATE) FROM VISITMED WHERE VISMD_CD = 80").toDate(), QDate(2024, 3, 6));
}

TEST_F(MdExmTest, DateFarFromTodayStopsTheWriteBack) {
  ExpectBoxes = true;
  ASSERT_TRUE(Load());
  SetRow("A02", QDate(1990, 3, 10), 8);
  EXPECT_FALSE(Save());
  EXPECT_EQ(Boxes->Last(), "Вводимая дата меньше текущей более чем на 20 лет");
  EXPECT_EQ(Count("VISITMED"), 1);
  SetRow("A02", QDate(2024, 3, 10), 8);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Count("VISITMED"), 2);
}

TEST_F(MdExmTest, ServiceByOperationCode) {
  ExpectBoxes = true;
  ASSERT_TRUE(Dm->OpenPrsSl(50));
  TVisMedRec vis;
  TDtMdPersSluchEdt::InitVisMedRec(vis);
  vis.VisDt = QDate(2024, 3, 5);
  vis.MdPrsSetId = 7;
  ASSERT_TRUE(Dm->AddVisUslByOperCd(Dm->PrsSl(), "A601", vis));
  EXPECT_EQ(vis.VisMdCd.toInt(), 80);
  EXPECT_EQ(Value("SELECT LIST(R) FROM (SELECT USL_CD || ':' || VISUSL_IN_OSSID || ':' || PRSSL_ID AS R FROM VISITUSL WHERE "
                  "VISMD_CD = 80 ORDER BY USL_CD)")
                .toString(),
            "900:1:50,901:1:50");
  // Once is enough.
  ASSERT_TRUE(Dm->AddVisUslByOperCd(Dm->PrsSl(), "A601", vis));
  EXPECT_EQ(Count("VISITUSL"), 2);
  EXPECT_FALSE(Dm->AddVisUslByOperCd(Dm->PrsSl(), "B99'", vis));
  EXPECT_EQ(Boxes->Last(), "Услуга с номенклатурным кодом 'B99'' не найдена в справочнике 'Услуга'");
}
