// The 024 visit data module: opening in its own transaction, the save that
// copies the changed assessments to the visits at the same moment (and its
// rollback when blocked), the field rules, the list rules and delete
// questions, the healthy state, the indicator check and the age function.
#include "Visit024Fixture.h"

#include "DMObj.h"
#include "DMPersVis024.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "SqlRows.h"

namespace {

class DMPersVis024Test : public Visit024Test {
protected:
  void SetUp() override {
    Visit024Test::SetUp();
    Dm = std::make_unique<TDtMdPersVis024>(nullptr, DtMdObj());
    ASSERT_TRUE(Dm->OpenVisMed(cVis)) << Errors->Messages.join('\n').toStdString();
    Row = Dm->IBqryVisMed();
  }
  void TearDown() override {
    Dm.reset();
    Visit024Test::TearDown();
  }
  QVariant Col(int visMdCd, const char* column) const {
    return Value(QStringLiteral("SELECT %1 FROM VISITMED WHERE VISMD_CD = %2").arg(QLatin1String(column)).arg(visMdCd));
  }
  TField* Fld(const char* name) const { return Row->FieldByName(QLatin1String(name)); }

  std::unique_ptr<TDtMdPersVis024> Dm;
  TDataSet* Row = nullptr;
};

TEST_F(DMPersVis024Test, OpensTheRowAndItsListsInTheOwnTransaction) {
  EXPECT_TRUE(Dm->IBTransR()->InTransaction());
  EXPECT_EQ(Fld("VISMD_AGE_EXT")->AsFloat(), 1.06);
  EXPECT_EQ(Fld("VISMD_AGE_EXT")->DisplayText(), "1.06");
  // The sex valid on the visit day, though no name record is dated at the visit.
  EXPECT_EQ(Fld("PRS_SEX")->AsString(), "Ж");
  EXPECT_EQ(Fld("CRCHD_NAME")->AsString(), "Средняя");
  EXPECT_EQ(Fld("SMTCH_NAME")->AsString(), "Микросоматотип");
  EXPECT_EQ(Fld("C_ANMNZ_NAME")->AsString(), "Не отягощен");
  EXPECT_EQ(Fld("C_FST_NAME")->AsString(), "");
  EXPECT_EQ(Dm->IBDSVisMedCmpl()->FieldByName("CMPL_NAME")->AsString(), "Кашель");
  EXPECT_EQ(Dm->IBDSVisMedStPr()->RecordCount(), 2);
  EXPECT_EQ(Dm->IBDSVisMedMdDir()->FieldByName("RPNM_FILE")->AsString(), "MedDirR1.fr3");
  EXPECT_EQ(Dm->IBDSVisMedNPR()->FieldByName("PKZNPR_AGE_EXT")->AsFloat(), 1.03);
  EXPECT_EQ(Dm->IBDSVisMedNPR46Pos()->FieldByName("PKZNPR46POS_NAME")->AsString(), "Говорит фразами");
  EXPECT_EQ(Dm->IBDSVisMedNPR46Neg()->FieldByName("VISMDNPR46_N_REC")->AsInteger(), 2);
  EXPECT_EQ(Dm->IBDSVisMedPov()->FieldByName("PKZPOVPOS_NAME")->AsString(), "Спокойный");
  EXPECT_TRUE(Dm->IBDSVisMedPov()->FieldByName("PKZPOVNEG_NAME")->IsNull());
  EXPECT_TRUE(Dm->IBqryVisDS()->IsEmpty());
  EXPECT_TRUE(Errors->Messages.isEmpty());
}

TEST_F(DMPersVis024Test, ASaveCopiesTheChangedColumnsToTheVisitsAtTheSameMoment) {
  Row->Edit();
  Fld("VISMD_WEIGHT")->SetAsFloat(11);  // clears somatotype and harmony
  Fld("DSUN_CD_CHRON")->Clear();
  Fld("RZSTN_ID")->SetAsInteger(2);
  Fld("VISMD_ILL_DAY_CNT")->SetAsInteger(5);
  Fld("VISMD_TMPRT")->SetAsFloat(38.2);
  EXPECT_TRUE(Fld("SMTCH_ID")->IsNull());
  EXPECT_TRUE(Fld("GRMNCH_NAME")->IsNull());
  Row->Post();
  ASSERT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
  EXPECT_FALSE(Row->UpdatesPending());
  for (int vis : {int(cVis), int(cVisSameTime)}) {
    SCOPED_TRACE(vis);
    EXPECT_EQ(Col(vis, "VISMD_WEIGHT").toDouble(), 11.0);
    EXPECT_TRUE(VarIsClear(Col(vis, "SMTCH_ID")));
    EXPECT_TRUE(VarIsClear(Col(vis, "GRMNCH_ID")));
    EXPECT_TRUE(VarIsClear(Col(vis, "DSUN_CD_CHRON")));
    EXPECT_EQ(Col(vis, "RZSTN_ID").toInt(), 2);
  }
  // Days of illness and temperature stay the visit's own.
  EXPECT_EQ(Col(cVis, "VISMD_ILL_DAY_CNT").toInt(), 5);
  EXPECT_EQ(Col(cVisSameTime, "VISMD_ILL_DAY_CNT").toInt(), 2);
  EXPECT_DOUBLE_EQ(Col(cVisSameTime, "VISMD_TMPRT").toDouble(), 36.6);
  // A visit at another hour of the day keeps everything.
  EXPECT_EQ(Col(cVisLater, "VISMD_WEIGHT").toDouble(), 10.5);
  EXPECT_EQ(Col(cVisLater, "SMTCH_ID").toInt(), 1);
  EXPECT_EQ(Col(cVisLater, "DSUN_CD_CHRON").toString(), "J069");
  EXPECT_TRUE(VarIsClear(Col(cVisLater, "RZSTN_ID")));
}

TEST_F(DMPersVis024Test, ASaveBlockedByAnotherUserRollsBackWithItsCopies) {
  std::unique_ptr<TIBDatabase> db2 = OpenConnection();
  SqlRowLock lock(db2.get(), "UPDATE VISITMED SET VISMD_REHAB = 1 WHERE VISMD_CD = 900");

  Row->Edit();
  Fld("ANMNZ_ID")->SetAsInteger(2);
  Row->Post();
  ASSERT_EQ(Errors->Messages.size(), 1);
  EXPECT_FALSE(Errors->Messages[0].isEmpty());
  // The edited value is kept, still to be saved.
  EXPECT_EQ(Fld("ANMNZ_ID")->AsInteger(), 2);
  EXPECT_TRUE(Row->UpdatesPending());
  // Closing while the lock holds refuses: the window stays open with the values.
  EXPECT_FALSE(Dm->SaveAndClose());
  EXPECT_EQ(Errors->Messages.size(), 2);
  EXPECT_TRUE(Row->Active());
  EXPECT_EQ(Fld("ANMNZ_ID")->AsInteger(), 2);
  lock.Release();
  // Neither this visit nor the copy to the visit at the same moment was written.
  EXPECT_EQ(Col(cVisSameTime, "ANMNZ_ID").toInt(), 1);
  EXPECT_EQ(Col(cVis, "ANMNZ_ID").toInt(), 1);
  // Once the lock is gone the close saves the kept row.
  ASSERT_TRUE(Dm->SaveAndClose());
  Dm->IBTransR()->Commit();
  EXPECT_EQ(Col(cVis, "ANMNZ_ID").toInt(), 2);
  EXPECT_EQ(Col(cVisSameTime, "ANMNZ_ID").toInt(), 2);
}

TEST_F(DMPersVis024Test, FieldRules) {
  Row->Edit();
  // The head class follows the circumference: a band's upper bound is the next band.
  Fld("VISMD_CIRC_HEAD")->SetAsFloat(48);
  EXPECT_EQ(Fld("CRCHD_ID")->AsInteger(), 3);
  EXPECT_EQ(Fld("CRCHD_NAME")->AsString(), "Большая");
  Fld("VISMD_CIRC_HEAD")->SetAsFloat(70);  // in no band: cleared
  EXPECT_TRUE(Fld("CRCHD_ID")->IsNull());
  EXPECT_TRUE(Fld("CRCHD_NAME")->IsNull());
  Fld("VISMD_CIRC_HEAD")->SetAsFloat(41);
  EXPECT_EQ(Fld("CRCHD_ID")->AsInteger(), 1);
  Fld("VISMD_CIRC_HEAD")->Clear();
  EXPECT_TRUE(Fld("CRCHD_ID")->IsNull());
  // Height and chest circumference clear the somatotype and the harmony too.
  for (const char* name : {"VISMD_HEIGHT", "VISMD_CIRC_CHEST"}) {
    Fld("SMTCH_ID")->SetAsInteger(2);
    Fld("GRMNCH_ID")->SetAsInteger(2);
    EXPECT_EQ(Fld("GRMNCH_NAME")->AsString(), "Дисгармоничное");
    Fld(name)->SetAsFloat(60);
    EXPECT_TRUE(Fld("SMTCH_ID")->IsNull()) << name;
    EXPECT_TRUE(Fld("GRMNCH_ID")->IsNull()) << name;
  }
  // Non-numeric measurements are refused by their fields, the value kept.
  Fld("VISMD_WEIGHT")->SetAsFloat(9);
  EXPECT_THROW(Fld("VISMD_WEIGHT")->SetText("девять"), std::exception);
  EXPECT_EQ(Fld("VISMD_WEIGHT")->AsFloat(), 9.0);
  // BCG: only the scar keeps its size.
  Fld("VCN_BCG_RSLT_ID")->SetAsInteger(4);
  Fld("VISMD_VCN_BCG_RSLT_SIZE")->SetAsFloat(5);
  EXPECT_TRUE(Dm->BcgSizeEnabled());
  EXPECT_EQ(Fld("C_VCN_BCG_RSLT_NAME")->AsString(), "Рубец");
  Fld("VCN_BCG_RSLT_ID")->SetAsInteger(2);
  EXPECT_FALSE(Dm->BcgSizeEnabled());
  EXPECT_TRUE(Fld("VISMD_VCN_BCG_RSLT_SIZE")->IsNull());
  Fld("VCN_BCG_RSLT_ID")->SetAsInteger(4);
  EXPECT_TRUE(Dm->GetBcgSizeEnabled());
  // The health-group code: found in GRPZD, its id written.
  Fld("GRPZD_CD")->SetAsString("2");
  EXPECT_EQ(Fld("GRPZD_ID")->AsInteger(), 2);
  EXPECT_THROW(Fld("GRPZD_CD")->SetAsString("9"), std::exception);
  EXPECT_EQ(Fld("GRPZD_CD")->AsString(), "2");
  Fld("GRPZD_CD")->Clear();
  EXPECT_TRUE(Fld("GRPZD_ID")->IsNull());
  Row->Cancel();
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

TEST_F(DMPersVis024Test, AHealthGroupEqualToThePreviousOneIsRefused) {
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, GRPZD_ID) VALUES (899, 210, '01.02.2024 10:00', 2)"});
  Row->Edit();
  try {
    Fld("GRPZD_CD")->SetAsString("2");
    FAIL() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_EQ(ExceptionMessage(e), "Значение группы здоровья по сравнению с предыдущим значением не изменилось. "
                                   "Указывать его не нужно");
  }
  EXPECT_TRUE(Fld("GRPZD_ID")->IsNull());
  Row->Cancel();
}

TEST_F(DMPersVis024Test, DeleteQuestionsAndCancelKeepsTheRow) {
  const struct {
    TDataSet* Ds;
    const char* Question;
    const char* Table;
  } cases[] = {
      {Dm->IBDSVisMedCmpl(), "Удалить запись с Жалоба: Кашель", "VISMEDCMPL"},
      {Dm->IBDSVisMedStPr(), "Удалить запись с Описание состояния: Кожа чистая", "VISMEDSTPR"},
      {Dm->IBDSVisMedMdDir(), "Удалить запись с ИдНапр: 1", "VISMEDMDDIR"},
      {Dm->IBDSVisMedNPR(), "Удалить запись с Ид: 1", "VISMEDNPR"},
      {Dm->IBDSVisMedNPR46Pos(), "Удалить запись с №: 1", "VISMEDNPR46"},
      {Dm->IBDSVisMedPov(), "Удалить запись с ИдГрп: 1", "VISMEDPOV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Table);
    const int before = Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.Table)));
    const int rows = c.Ds->RecordCount();
    Boxes->Clear();
    Boxes->QueueAnswer(false);
    EXPECT_THROW(c.Ds->Delete(), EAbort);
    ASSERT_EQ(Boxes->Boxes().size(), 1u);
    EXPECT_EQ(Boxes->Boxes()[0].Kind, TMsgKind::OkCancelLong);
    EXPECT_EQ(Boxes->Last(), QString::fromUtf8(c.Question));
    EXPECT_EQ(c.Ds->RecordCount(), rows);
    Boxes->QueueAnswer(true);
    c.Ds->Delete();
    EXPECT_EQ(c.Ds->RecordCount(), rows - 1);
    // Committed at once: seen by another transaction.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.Table))), before - 1);
  }
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

TEST_F(DMPersVis024Test, ListsRefuseWhatTheyDoNotAllow) {
  for (TDataSet* ds : {static_cast<TDataSet*>(Dm->IBDSVisMedCmpl()), static_cast<TDataSet*>(Dm->IBDSVisMedStPr())}) {
    EXPECT_THROW(ds->Insert(), EAbort);
    EXPECT_THROW(ds->Append(), EAbort);
    EXPECT_EQ(ds->State(), dsBrowse);
  }
  for (TDataSet* ds : std::initializer_list<TDataSet*>{Dm->IBDSVisMedCmpl(), Dm->IBDSVisMedNPR(),
                                                       Dm->IBDSVisMedNPR46Neg(), Dm->IBDSVisMedPov()}) {
    EXPECT_THROW(ds->Edit(), EAbort);
    EXPECT_EQ(ds->State(), dsBrowse);
  }
  EXPECT_TRUE(Boxes->Boxes().empty());
  // A direction is added to the visit and changed; each post is committed.
  TDataSet* dir = Dm->IBDSVisMedMdDir();
  dir->Append();
  dir->FieldByName("MDDIR_ID")->SetAsInteger(2);
  EXPECT_EQ(dir->FieldByName("MDDIR_DESCR")->AsString(), "К ЛОР-врачу");
  dir->Post();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISMEDMDDIR WHERE VISMD_CD = 900 AND MDDIR_ID = 2"), 1);
  ASSERT_TRUE(dir->Locate("MDDIR_ID", 1));
  dir->Edit();
  dir->FieldByName("MDDIR_ID")->SetAsInteger(2);
  dir->FieldByName("MDDIR_ID")->Clear();
  EXPECT_TRUE(dir->FieldByName("MDDIR_DESCR")->IsNull());
  dir->Cancel();
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

TEST_F(DMPersVis024Test, HealthyWithoutComplaintsAndWithEveryHealthyDescription) {
  EXPECT_FALSE(Dm->IsPrsHealthy(cVis));  // a complaint
  ExecCommitted({"DELETE FROM VISMEDCMPL"});
  EXPECT_TRUE(Dm->IsPrsHealthy(cVis));
  ExecCommitted({"DELETE FROM VISMEDSTPR WHERE STPR_ID = 2", "INSERT INTO VISMEDSTPR (VISMD_CD, STPR_ID) VALUES (900, 3)"});
  EXPECT_FALSE(Dm->IsPrsHealthy(cVis));  // one healthy description missing
  EXPECT_FALSE(Dm->IsPrsHealthy(cVisSameTime));
}

TEST_F(DMPersVis024Test, IndicatorCheckNamesTheFirstMissingOne) {
  ExecCommitted({"UPDATE VISITMED SET ANMNZ_ID = NULL, SMTCH_ID = NULL, GRMNCH_ID = NULL, CRCHD_ID = NULL"});
  ASSERT_TRUE(Dm->OpenVisMed(cVis));
  const struct {
    const char* Field;
    QVariant Value;
    const char* Message;
  } steps[] = {
      {nullptr, {}, "Не указано значение 'Анамнез'"},
      {"ANMNZ_ID", 1, "Не указано значение 'Резистентность'"},
      {"RZSTN_ID", 1, "Не указано значение 'Соматичность'"},
      {"SMTCH_ID", 1, "Не указано значение 'Гармоничность'"},
      {"GRMNCH_ID", 1, "Не указано значение 'Окружность головы'"},
      {"CRCHD_ID", 2, "Не указано значение 'НПР до 4 лет'"},
      {"NPR_ID", 1, "Не указано значение 'Функциональное состояние'"},
  };
  Row->Edit();
  for (const auto& s : steps) {
    if (s.Field) Fld(s.Field)->SetValue(s.Value);
    Errors->Messages.clear();
    EXPECT_FALSE(Dm->CheckGrpZdIndicators());
    EXPECT_EQ(Errors->Messages, QStringList{QString::fromUtf8(s.Message)});
  }
  Fld("FST_ID")->SetAsInteger(1);
  Errors->Messages.clear();
  EXPECT_TRUE(Dm->CheckGrpZdIndicators());
  EXPECT_TRUE(Errors->Messages.isEmpty());
  Row->Cancel();
  // At 4.00 the 4-6 evaluation is the one required.
  ExecCommitted({"UPDATE PERSON SET PRS_DT_BITH = '10.03.2020' WHERE PRS_CD = 210",
                 "UPDATE VISITMED SET ANMNZ_ID = 1, RZSTN_ID = 1, SMTCH_ID = 1, GRMNCH_ID = 1, CRCHD_ID = 1, "
                 "NPR_ID = 1, FST_ID = 1"});
  ASSERT_TRUE(Dm->OpenVisMed(cVis));
  EXPECT_EQ(Fld("VISMD_AGE_EXT")->AsFloat(), 4.0);
  Errors->Messages.clear();
  EXPECT_FALSE(Dm->CheckGrpZdIndicators());
  EXPECT_EQ(Errors->Messages, QStringList{"Не указано значение 'НПР 4-6 лет'"});
}

class CalcVisAgeExtTest : public DbTest {};

TEST_F(CalcVisAgeExtTest, YearsAndMonthsOfAChild) {
  const struct {
    const char* Birth;
    const char* Moment;
    QVariant Age;
  } cases[] = {
      {"'10.09.2022'", "'10.03.2024 09:30'", 1.06},
      {"'10.09.2022'", "'09.03.2024 23:59'", 1.05},  // the day before the monthly birthday: its month not yet
      {"'15.03.2020'", "'10.03.2024'", 3.11},        // the day before the yearly birthday
      {"'10.03.2020'", "'10.03.2024'", 4.0},
      {"'10.03.2024'", "'10.03.2024 08:00'", 0.0},
      {"'31.01.2024'", "'29.02.2024'", 0.0},   // born on the 31st: a month old on 1 March
      {"'15.05.2023'", "'14.05.2024'", 0.11},
      {"NULL", "'10.03.2024'", VarNull()},
      {"'10.09.2022'", "NULL", VarNull()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Birth) + " " + c.Moment);
    const QVariant v =
        ValueCommitted(QStringLiteral("SELECT CALCVISAGEEXT(CAST(%1 AS DATE), CAST(%2 AS TIMESTAMP)) FROM RDB$DATABASE")
                           .arg(QLatin1String(c.Birth), QLatin1String(c.Moment)));
    if (VarIsClear(c.Age))
      EXPECT_TRUE(VarIsClear(v));
    else
      EXPECT_DOUBLE_EQ(v.toDouble(), c.Age.toDouble());
  }
}

}  // namespace
