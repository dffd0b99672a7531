// The visit edit data module on the fixture's visit (two services, three
// diagnoses): the load in every mode with its row states and temporary ids,
// the editing helpers, the field rules, deleting and key violations, and the
// look-ups driven through their dialogs.
#include "AppDef.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMPersVisEdt.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "LookupEhExt.h"
#include "MedPersSetExt.h"
#include "ModalDriver.h"
#include "PersRepres.h"
#include "MsgRecorder.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"
#include "VisitsFixture.h"

#include <QPushButton>
#include <memory>

namespace {

// Each test gets a fresh data module on top of the base fixture's database, together with one
// parameter block, Prm. The module keeps working with that block by address: tests set it before
// Open, may change it between rows, and read results such as VisMdId back from it.
class DMPersVisEdtTest : public VisitsTest {
protected:
  // The base set-up has to run first because the module is built on DtMdObj(). Patient and work
  // date are filled in here, so a test adds only what its mode needs, usually VisMdId.
  void SetUp() override {
    VisitsTest::SetUp();
    Dm = std::make_unique<TDtMdPersVisEdt>(nullptr, DtMdObj());
    Prm.PrsId = cPrsId;
    Prm.OnDate = cWorkDate;
    Dm->SetPrm(&Prm);
  }
  // The module goes before the base fixture is torn down, since it was constructed on that
  // fixture's data object.
  void TearDown() override {
    Dm.reset();
    VisitsTest::TearDown();
  }
  // The digits choose the source, then the mode of visit, services and diagnoses. As the first
  // test's table shows, with source 0 a 4 loads rows as stored and a 2 loads them as new rows. The
  // second argument of OpenVisEdt stays 0 throughout these tests.
  bool Open(quint8 src, quint8 vis, quint8 usl, quint8 ds) { return Dm->OpenVisEdt(src, 0, vis, usl, ds, &Prm); }
  TClientDataSet* Med() const { return Dm->clDSVisMed(); }
  TClientDataSet* Usl() const { return Dm->clDSVisUsl(); }
  TClientDataSet* Dgns() const { return Dm->clDSVisDgns(); }
  // A status other than inserted or modified reads "U", so a deleted row would not be told apart
  // from an unchanged one.
  static QString State(TDataSet* ds) {
    switch (ds->UpdateStatus()) {
      case usInserted: return QStringLiteral("I");
      case usModified: return QStringLiteral("M");
      default: return QStringLiteral("U");
    }
  }
  // "id:state" of each service with the diagnoses the range shows under it.
  QStringList Services() const {
    // The diagnoses are range-limited to the current service, so stepping through Usl() is what
    // changes the rows the inner loop sees. A service 600 with two stored diagnoses gives "1.100
    // 600:U [I10/701:U, J069/700:U]". The call moves both cursors, so a test that needs a certain
    // row must locate it again afterwards.
    QStringList rows;
    for (Usl()->First(); !Usl()->Eof(); Usl()->Next()) {
      QStringList ds;
      for (Dgns()->First(); !Dgns()->Eof(); Dgns()->Next())
        ds << QStringLiteral("%1/%2:%3")
                  .arg(Dgns()->FieldByName("DSUN_CD")->AsString(), Dgns()->FieldByName("VISDS_ID")->AsString(), State(Dgns()));
      rows << QStringLiteral("%1 %2:%3 [%4]")
                  .arg(Usl()->FieldByName("USL_CD_JOIN")->AsString(),
                       Usl()->FieldByName("VISUSL_ID")->IsNull() ? QStringLiteral("null")
                                                                   : Usl()->FieldByName("VISUSL_ID")->AsString(),
                       State(Usl()), ds.join(", "));
    }
    // Going back to the first service leaves a known position, with the diagnosis range following
    // it.
    Usl()->First();
    return rows;
  }
  // NULL is spelled out as "null", so an expectation can tell it from an empty string, which comes
  // back as "".
  QString Field(TDataSet* ds, const char* name) const {
    TField* f = ds->FieldByName(name);
    return f->IsNull() ? QStringLiteral("null") : f->AsString();
  }
  // The row is left in insert, not posted, so a test sees the defaults given on append and can
  // still edit or cancel it.
  void NewUsl() {
    Usl()->Append();
  }

  // Declared before Dm so that it is destroyed after it; the module holds this block's address.
  TPrmPrsVisEdt Prm;
  std::unique_ptr<TDtMdPersVisEdt> Dm;
};

TEST_F(DMPersVisEdtTest, OpenVisEdtInEveryMode) {
  // Service 105 ended on 31.12.2023, before the work date of 15.03.2024. Booking 80 points at it
  // and must be refused, while booking 81 points at the valid service 101.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USLTP_ID, USLGRP_CD, SELR_CD, USL_DT_BEG, "
                 "USL_DT_END) VALUES (105, '1.105', 'Снята', 'Снята', 1, 3, 1, '01.01.2020', '31.12.2023')",
                 "INSERT INTO PERSUSL (PRSUSL_ID, PRS_ID) VALUES (80, 200)",
                 "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSINS_ID) VALUES (80, 105, 1)",
                 "INSERT INTO PERSUSL (PRSUSL_ID, PRS_ID) VALUES (81, 200)",
                 "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSINS_ID) VALUES (81, 101, 1)"});
  struct Case {
    const char* Name;
    quint8 Src, Vis, Usl, Ds;
    int VisMdId;          // the block's before
    QVariant PrsUslId;
    bool Ok;
    QString Visit;        // "VISMD_ID:state", empty for no row
    QStringList Services;
    // Open writes to the block: a copy starts with the source visit's id and ends with -1, because
    // the result is a new visit.
    int VisMdIdAfter;
  };
  // A copy keeps the stored ids 600, 601 and 700 to 702 and differs from a plain load by its "I"
  // states. Rows built from a contract item or a booking have no stored ids: there the visit id is
  // null, and new rows carry either null or a temporary -1. The refused booking must stay last,
  // because LastError is checked after the loop.
  const Case cases[] = {
      {"as stored", 0, 4, 4, 4, cVisMdId, VarNull(), true, "500:U",
       {"1.100 600:U [I10/701:U, J069/700:U]", "1.101 601:U [Z000/702:U]"}, cVisMdId},
      {"copy", 0, 2, 2, 2, cVisMdId, VarNull(), true, "500:I",
       {"1.100 600:I [I10/701:I, J069/700:I]", "1.101 601:I [Z000/702:I]"}, -1},
      {"edit of no visit", 0, 1, 1, 1, -1, VarNull(), true, "", {}, -1},
      {"contract item", 1, 0, 0, 0, -1, VarNull(), true, "null:I", {"1.100 null:I [J069/-1:I]"}, -1},
      {"booking", 2, 0, 0, 0, -1, 81, true, "null:I", {"1.101 -1:I []"}, -1},
      {"booking of an invalid service", 2, 0, 0, 0, -1, 80, false, "null:I", {}, -1},
  };
  for (const Case& c : cases) {
    MsgRecorder shown;
    // The block is shared by all cases and changed by Open, so without clearing it the annex and
    // service of the contract case would still be set for the bookings.
    Prm.Clear();
    Prm.PrsId = cPrsId;
    Prm.OnDate = cWorkDate;
    Prm.VisMdId = c.VisMdId;
    Prm.PrsUslId = c.PrsUslId;
    if (c.Src == 1) {
      Prm.CntrctAnnxId = int(cAnnxId);
      Prm.UslId = 100;
      Prm.DSUnCd = QStringLiteral("J069");
      Prm.MdPrsSetId = int(cSetAkulova);
    }
    // The invalid booking returns false, yet its visit row has already been appended by then,
    // which is why the case still expects "null:I" for the visit and no services.
    EXPECT_EQ(Open(c.Src, c.Vis, c.Usl, c.Ds), c.Ok) << c.Name << ": " << Dm->LastError().toStdString();
    QString visit;
    // No row gives an empty string, while a row without an id gives "null:I", so the two outcomes
    // cannot be confused.
    if (!Med()->IsEmpty()) visit = Field(Med(), "VISMD_ID") + ":" + State(Med());
    EXPECT_EQ(visit, c.Visit) << c.Name;
    EXPECT_EQ(Services(), c.Services) << c.Name << ": " << Services().join(" | ").toStdString();
    EXPECT_EQ(Prm.VisMdId, c.VisMdIdAfter) << c.Name;
  }
  EXPECT_EQ(Dm->LastError(), QStringLiteral("Значение поля 'Код услуги' (1.105) (Вид выборки: '1', Вид услуги: '1') не "
                                            "найдено в справочнике 'Услуга'"));
  // The contract visit takes the contract's patient and department and the item's staff set.
  Prm.Clear();
  Prm.PrsId = cPrsId;
  Prm.OnDate = cWorkDate;
  Prm.CntrctAnnxId = int(cAnnxId);
  Prm.UslId = 100;
  Prm.MdPrsSetId = int(cSetAkulova);
  ASSERT_TRUE(Open(1, 0, 0, 0));
  EXPECT_EQ(Field(Med(), "PRS_ID") + " " + Field(Med(), "PODR_CD_JOIN") + " " + Field(Med(), "MDPRSSET_DESCR") + " " +
                Field(Med(), "VIS_DT"),
            "200 01.03 Акулова А. Б. 15.03.2024");
  // The quantity is 2, not the 1 that a service row appended by hand gets in
  // NewServiceRowDefaults; 15 is the contract number.
  EXPECT_EQ(Field(Usl(), "VISUSL_QTY") + " " + Field(Usl(), "CNTRCT_NMB"), "2 15");
}

TEST_F(DMPersVisEdtTest, NewVisitDefaultsWithoutTheUsersInitialRecord) {
  MsgRecorder shown;
  // The policy switch affects one of these defaults: MDHLPFRM_ID is null when it is off and 3 when
  // it is on. Service group 3 is set either way.
  for (bool policy : {false, true}) {
    gPrivVar->IsUslPolicy = policy;
    ASSERT_TRUE(Open(0, 0, 0, 0));
    EXPECT_EQ(Field(Med(), "VISMD_ID") + " " + Field(Med(), "LPU_ID") + " " + Field(Med(), "PRS_ID") + " " +
                  Field(Med(), "USLGRP_ID") + " " + Field(Med(), "MDHLPFRM_ID") + " " + Field(Med(), "VIS_DT"),
              QStringLiteral("-1 1 200 3 %1 15.03.2024").arg(policy ? "3" : "null"))
        << policy;
    EXPECT_EQ(State(Med()), "I");
    EXPECT_TRUE(Usl()->IsEmpty());
  }
  // With the initial record: the configured values, a staff set that no longer exists left out.
  gPrivVar->IsVisMdInitRec = true;
  gPrivVar->VisMdUslGrpIdInit = 3;
  // No staff set has the id 99, so the field stays null; the last check of the test shows that
  // this happens without a message.
  gPrivVar->VisMdMdPrsSetIdInit = 99;
  gPrivVar->VisMdPodrIdInit = cPodrTher;
  gPrivVar->VisMdRsltObrIdInit = 301;
  ASSERT_TRUE(Open(0, 0, 0, 0));
  EXPECT_EQ(Field(Med(), "MDPRSSET_ID") + " " + Field(Med(), "PODR_NAME_JOIN") + " " + Field(Med(), "RSLTOBR_NAME"),
            "null Терапия Лечение завершено");
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();
}

// A stored value that a rule refuses on the visit date (a disease character
// ended in 2023) is reported; it and every column after it stay as stored.
TEST_F(DMPersVisEdtTest, RefusedStoredValueKeepsTheRowAsStored) {
  // Character 2 is no longer valid on the visit date, and EPMR_ID 9 gives a later column a value
  // whose survival can be checked.
  ExecCommitted({"UPDATE VISITDS SET DSCH_CD = 2, EPMR_ID = 9 WHERE VISDS_ID = 702"});
  MsgRecorder shown;
  Prm.VisMdId = cVisMdId;
  ASSERT_TRUE(Open(0, 4, 4, 4));
  // Diagnosis 702 belongs to the second service, so it comes into the diagnosis range only once
  // that service is current.
  ASSERT_TRUE(Usl()->Locate("VISUSL_ID", int(cVisUslSecond)));
  EXPECT_EQ(Field(Dgns(), "DSCH_CD") + " " + Field(Dgns(), "DSTP_CD") + " " + Field(Dgns(), "EPMR_ID") + " " +
                Field(Dgns(), "DS_NAME_JOIN"),
            "2 1 9 Осмотр");
  // One box for one refused value: the load reports it, still returns true and goes on with the
  // other rows.
  ASSERT_EQ(shown.Boxes().size(), 1u);
  EXPECT_TRUE(shown.Last().contains("Характер заболевания")) << shown.Last().toStdString();
  // The other rows keep the names their rules give; the stored profile is not replaced by the staff set's.
  gPrivVar->IsUslPolicy = true;
  ASSERT_TRUE(Open(0, 4, 4, 4));
  // With the same switch on, choosing this staff set by hand in FieldRules sets profile 97.
  // Getting 98 here proves that loading fills the names without overwriting the stored profile.
  EXPECT_EQ(Field(Med(), "MDPRSSET_DESCR") + " " + Field(Med(), "PRFMD_ID") + " " + Field(Med(), "GRPZD_CD"),
            "Акулова А. Б. 98 1");
  EXPECT_EQ(Med()->FieldByName("C_PRS_DESCR_PAR")->AsString(), "Петрова Мария Ивановна, Ж, 05.06.1945 (Мать)");
  EXPECT_EQ(Field(Usl(), "C_USL_OPER") + " | " + Field(Usl(), "C_USL_DESCR") + " | " + Field(Usl(), "SIZE_NAME_SH"),
            "1.100/B01.047.001 | Прием терапевта; ВидУсл: Стандартный | посещ");
  ASSERT_TRUE(Usl()->Locate("VISUSL_ID", int(cVisUslSecond)));
  EXPECT_EQ(Field(Usl(), "SPCOCCUR_CD_SET") + " " + Field(Usl(), "SPCOCCUR_NAME_SET"), "7 Второй");
}

TEST_F(DMPersVisEdtTest, DataSetsThatCannotBeCreatedFailTheLoad) {
  MsgRecorder shown;
  Prm.VisMdId = cVisMdId;
  // Breaking one look-up query before Open is enough to fail the whole load, which must then
  // return false, set LastError and show a message.
  Dm->IBqryUslGrp()->SetSQL("SELECT NO_SUCH_COLUMN FROM USLGRP");
  EXPECT_FALSE(Open(0, 4, 4, 4));
  EXPECT_FALSE(Dm->LastError().isEmpty());
  EXPECT_FALSE(shown.Boxes().empty());
  // Either state is accepted after the failure, an empty data set or a closed one; what counts is
  // that no services are offered for editing.
  EXPECT_TRUE(Usl()->IsEmpty() || !Usl()->Active());
}

TEST_F(DMPersVisEdtTest, Helpers) {
  MsgRecorder shown;
  Prm.VisMdId = cVisMdId;
  ASSERT_TRUE(Open(0, 4, 4, 4));
  // Two main services: the last one's id and the message.
  EXPECT_EQ(Dm->FindMainUsl(Usl()), int(cVisUslSecond));
  EXPECT_EQ(Dm->LastError(), "Количество основных услуг больше 1!");
  // The copy of the first service with its two diagnoses, under new temporary ids.
  Usl()->First();
  ASSERT_TRUE(Dm->CopyVisUsl()) << Dm->LastError().toStdString();
  EXPECT_EQ(Usl()->State(), dsInsert);
  EXPECT_EQ(Field(Usl(), "VISUSL_ID") + " " + Field(Usl(), "USL_CD_JOIN") + " " + Field(Usl(), "OPER_CD"),
            "-1 1.100 B01.047.001");
  // The copy repeats the key of its original until its service changes.
  EXPECT_FALSE(Dm->PostVisUsl());
  EXPECT_EQ(shown.Last(), "Нарушение защиты ключа (недопустимы два одинаковые значения кода услуги для одного посещения).");
  EXPECT_EQ(Usl()->State(), dsInsert);
  Usl()->FieldByName("USL_CD_JOIN")->SetText("1.102");
  ASSERT_TRUE(Dm->PostVisUsl());
  // Temporary ids are counted separately for services and diagnoses: the service is -1, and its
  // two copied diagnoses are -1 and -2.
  EXPECT_EQ(Services().last(), "1.102 -1:I [I10/-1:I, J069/-2:I]");
  // GetDSChCd without a proposal.
  EXPECT_EQ(Dm->GetDSChCd(), "Пусто");
  EXPECT_TRUE(Dgns()->FieldByName("DSCH_CD")->IsNull());
  Dgns()->Cancel();
  // No tariff service at all.
  Prm.VisMdId = -1;
  ASSERT_TRUE(Open(0, 0, 0, 0));
  EXPECT_EQ(Dm->FindMainUsl(Usl()), -1);
  EXPECT_EQ(Dm->LastError(), "Не найдена запись с основной услугой!");
  // The case's services no visit service has yet.
  ExecCommitted({"INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID) VALUES (1, 40, 100)",
                 "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID) VALUES (2, 40, 104)",
                 "UPDATE VISITUSL SET PRSSL_ID = 40 WHERE VISUSL_ID = 600"});
  TStringList list(true);
  ASSERT_TRUE(Dm->FillCaseUslNotInVis(cCaseId, list));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Strings(0), "1.104, Консультация");
}

// The cases run in order on one visit row and one service row, each starting from what the one
// before left. The refused code, for example, expects the 1.102 typed just before it, so moving or
// inserting a case can change the results of those after it.
TEST_F(DMPersVisEdtTest, FieldRules) {
  MsgRecorder shown;
  gPrivVar->IsUslPolicy = true;
  ASSERT_TRUE(Open(0, 0, 0, 0));
  // Both rows stay in an editing state through the whole table, because the actions write to
  // fields of the visit and of the new service.
  Med()->Edit();
  NewUsl();
  struct Case {
    const char* Name;
    std::function<void()> Act;
    QString Error;   // the refusal's text, empty: accepted
    // A callable rather than a value, since the fields must be read after Act has run and not when
    // the table is built.
    std::function<QString()> Got;
    QString Want;
  };
  TField* code = Usl()->FieldByName("USL_CD_JOIN");
  // Choosing a service fills a dependent field when there is a single candidate: 1.103 gives
  // special case 7 and 1.100 gives operation B01.047.001. With several candidates, as for 1.104
  // and 1.102, the field becomes null and the choice is left to the user. The operation code is
  // typed with a Cyrillic first letter and a trailing dot and is stored as A06.09.007.001.
  const Case cases[] = {
      {"one allowed special case", [&] { code->SetText("1.103"); }, "",
       [&] { return Field(Usl(), "SPCOCCUR_CD_SET") + " " + Field(Usl(), "SPCOCCUR_NAME_SET"); }, "7 7; Второй"},
      {"two allowed special cases", [&] { code->SetText("1.104"); }, "",
       [&] { return Field(Usl(), "SPCOCCUR_CD_SET"); }, "null"},
      {"one operation", [&] { code->SetText("1.100"); }, "",
       [&] { return Field(Usl(), "OPER_CD") + " " + Field(Usl(), "OPER_ID") + " " + Field(Usl(), "SIZE_NAME_SH"); },
       "B01.047.001 31 посещ"},
      {"several operations drop the typed one", [&] { code->SetText("1.102"); }, "",
       [&] { return Field(Usl(), "OPER_CD") + " " + Field(Usl(), "OPER_ID"); }, "null null"},
      {"a refused code keeps the old value", [&] { code->SetText("9.999"); },
       "Значение поля 'Код услуги' (9.999) (Вид выборки: '1', Вид услуги: '1') не найдено в справочнике 'Услуга'",
       [&] { return Field(Usl(), "USL_CD_JOIN") + " " + Field(Usl(), "USL_ID"); }, "1.102 102"},
      {"a code of blanks clears", [&] { code->SetText("   "); }, "",
       [&] { return Field(Usl(), "USL_CD_JOIN") + " " + Field(Usl(), "USL_ID"); }, "null null"},
      {"payment kind required without case or appendix", [&] { Usl()->FieldByName("TPP_ID")->Clear(); },
       "Не указано значение поля 'Вид оплаты'", [&] { return Field(Usl(), "TPP_ID"); }, "null"},
      {"payment kind named", [&] { Usl()->FieldByName("TPP_ID")->SetValue(2); }, "",
       [&] { return Field(Usl(), "TPP_NAME"); }, "Бюджет"},
      {"not required with a case",
       [&] {
         // The case has to be set before the payment kind is cleared, because the rule decides at
         // the moment of clearing whether an empty value is allowed.
         Usl()->FieldByName("PRSSL_ID")->SetValue(int(cCaseId));
         Usl()->FieldByName("TPP_ID")->Clear();
       },
       "", [&] { return Field(Usl(), "TPP_ID"); }, "null"},
      {"an appendix fills the contract", [&] { Usl()->FieldByName("CNTRCTANNX_ID")->SetValue(int(cAnnxId)); }, "",
       [&] { return Field(Usl(), "CNTRCT_NMB") + " " + Field(Usl(), "CNTRCTANNX_NMB") + " " + Field(Usl(), "C_CNTRCT_DESCR"); },
       "15 2 №: 15, Прил: 2, ДатаНач: 01.01.2024, ДатаКон: 31.12.2024, Прейскурант: по договору"},
      {"clearing the appendix keeps the contract", [&] { Dm->ClearField(16); }, "",
       [&] { return Field(Usl(), "CNTRCTANNX_ID") + " " + Field(Usl(), "CNTRCT_NMB") + " " + Field(Usl(), "CNTRCT_DT_END"); },
       "null 15 31.12.2024"},
      {"the operation's labour units", [&] { Usl()->FieldByName("OPER_CD")->SetText("А06.09.007.001."); }, "",
       [&] { return Field(Usl(), "OPER_CD") + " " + Field(Usl(), "OPER_NAME"); }, "A06.09.007.001 Рентген легких"},
      {"a health group equal to the previous one", [&] { Med()->FieldByName("GRPZD_CD")->SetText("1"); },
       "Значение группы здоровья по сравнению с предыдущим значением не изменилось. Указывать его не нужно",
       [&] { return Field(Med(), "GRPZD_CD") + " " + Field(Med(), "GRPZD_ID"); }, "null null"},
      {"another health group", [&] { Med()->FieldByName("GRPZD_CD")->SetText("2"); }, "",
       [&] { return Field(Med(), "GRPZD_ID"); }, "2"},
      {"an unknown department is not required", [&] { Med()->FieldByName("PODR_CD_JOIN")->SetText("09.09"); }, "",
       [&] { return Field(Med(), "PODR_CD_JOIN") + " " + Field(Med(), "PODR_ID"); }, "09.09 null"},
      {"a department", [&] { Med()->FieldByName("PODR_CD_JOIN")->SetText("01.03"); }, "",
       [&] { return Field(Med(), "PODR_ID") + " " + Field(Med(), "PODR_NAME_JOIN"); }, "3 Терапия"},
      {"a staff set names itself and gives its profile",
       [&] { Med()->FieldByName("MDPRSSET_ID")->SetValue(int(cSetAkulova)); }, "",
       [&] { return Field(Med(), "MDPRSSET_DESCR") + " " + Field(Med(), "PRFMD_ID"); }, "Акулова А. Б. 97"},
      {"a representative with the relation", [&] { Med()->FieldByName("PRS_ID_PAR")->SetValue(int(cRepresId)); }, "",
       [&] { return Med()->FieldByName("C_PRS_DESCR_PAR")->AsString(); }, "Петрова Мария Ивановна, Ж, 05.06.1945 (Мать)"},
      {"a referral described", [&] { Usl()->FieldByName("PRSDIR_ID")->SetValue(int(cPrsDirId)); }, "",
       [&] { return Field(Usl(), "PRSDIR_DESCR"); }, "Дата: 01.03.2024 №: 17, Рег напр: 72, Рег ЛПУ: 72, Код: 720002 Больница"},
  };
  for (const Case& c : cases) {
    QString error;
    // Field rules refuse a value by throwing. Turning the exception into text lets accepted and
    // refused cases share one comparison, and the field is checked in both, so a refusal that
    // changed the row would show up.
    try {
      c.Act();
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(error, c.Error) << c.Name;
    EXPECT_EQ(c.Got(), c.Want) << c.Name;
  }
  // A diagnosis row: the default type, the code upper-cased and named, the dotted code with the character.
  ASSERT_TRUE(Dm->PostVisUsl());
  Dgns()->Append();
  // "j069" is stored in upper case and shown with a dot after the third character; character 1
  // adds "/+", which gives "J06.9/+".
  Dgns()->FieldByName("DSUN_CD")->SetText("j069");
  Dgns()->FieldByName("DSCH_CD")->SetValue(1);
  EXPECT_EQ(Field(Dgns(), "VISUSL_ID") + " " + Field(Dgns(), "DSTP_CD") + " " + Field(Dgns(), "DS_NAME_JOIN") + " " +
                Field(Dgns(), "C_DSUN_CD"),
            Field(Usl(), "VISUSL_ID") + " 1 Острая инфекция J06.9/+");
  EXPECT_THROW(Dgns()->FieldByName("DSCH_CD")->SetValue(2), Exception);  // ended before the visit date
  EXPECT_EQ(Field(Dgns(), "DSCH_CD"), "1");
}

TEST_F(DMPersVisEdtTest, NewServiceRowDefaults) {
  MsgRecorder shown;
  gPrivVar->IsUslPolicy = true;
  gPrivVar->IsVisMdInitRec = true;
  // Payment kind 1 shows up as "ОМС" and service 101 as code 1.101, so both configured ids go
  // through the same naming as values entered by hand.
  gPrivVar->VisMdTppCdInit = 1;
  gPrivVar->VisMdUslIdInit = 101;
  Prm.CntrctAnnxId = VarNull();
  ASSERT_TRUE(Open(0, 0, 0, 0));
  NewUsl();
  EXPECT_EQ(Field(Usl(), "VISUSL_ID") + " " + Field(Usl(), "TPP_NAME") + " " + Field(Usl(), "USL_CD_JOIN") + " " +
                Field(Usl(), "VISUSL_QTY") + " " + Field(Usl(), "VISUSL_IN_OSSID"),
            "-1 ОМС 1.101 1 1");
  Usl()->Cancel();
  // A case service the editor may not change gets neither payment kind nor service.
  Prm.PrsSlId = int(cCaseId);
  Prm.UslCdEnabled = false;
  NewUsl();
  // The id is -2 although the row with -1 was cancelled: a temporary id that has been handed out
  // is not used again.
  EXPECT_EQ(Field(Usl(), "VISUSL_ID") + " " + Field(Usl(), "PRSSL_ID") + " " + Field(Usl(), "TPP_ID") + " " +
                Field(Usl(), "USL_CD_JOIN"),
            "-2 40 null null");
  Usl()->Cancel();
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();
}

TEST_F(DMPersVisEdtTest, DeletingAndKeyViolations) {
  // The recorder starts by declining questions, so the first delete is cancelled; SetAnswer(true)
  // later switches it to consent.
  MsgRecorder shown(false);
  Prm.VisMdId = cVisMdId;
  ASSERT_TRUE(Open(0, 4, 4, 4));
  // Cancel abandons the delete; OK deletes the service with its diagnoses, asking once.
  EXPECT_THROW(Usl()->Delete(), EAbort);
  EXPECT_EQ(shown.Texts(), QStringList{"Удалить услугу: 1.100/B01.047.001 ?"});
  shown.Clear();
  shown.SetAnswer(true);
  // Two diagnoses go with the service, yet one question is recorded: their own confirmation is
  // held back while the service is being deleted.
  Usl()->Delete();
  EXPECT_EQ(shown.Texts(), QStringList{"Удалить услугу: 1.100/B01.047.001 ?"});
  EXPECT_EQ(Services(), QStringList{"1.101 601:U [Z000/702:U]"});
  // Lifting the range shows the diagnoses of all services, so a count of 1 proves that 700 and 701
  // are really gone and not just filtered out. The AfterScroll call below puts the range of the
  // current service back.
  Dgns()->CancelRange();
  EXPECT_EQ(Dgns()->RecordCount(), 1);
  Dm->clDSVisUsl()->AfterScroll(Usl());

  // A diagnosis asks for itself.
  shown.Clear();
  Dgns()->Delete();
  EXPECT_EQ(shown.Texts(), QStringList{"Удалить диагноз: Z00.0"});

  // A service of a treatment case cannot be deleted.
  shown.Clear();
  Usl()->Edit();
  Usl()->FieldByName("PRSSL_ID")->SetValue(int(cCaseId));
  // The link to the case is posted in the data set first, and the delete is then refused outright:
  // the message is the refusal and no question precedes it.
  ASSERT_TRUE(Dm->PostVisUsl());
  EXPECT_THROW(Usl()->Delete(), EAbort);
  EXPECT_EQ(shown.Texts(), QStringList{"Нельзя удалить услугу, принадлежащую ЗС! Сначала отвяжите ее от ЗС."});
  EXPECT_EQ(Usl()->RecordCount(), 1);

  // Two diagnoses of one code under one service: the key message, the row stays in insert.
  shown.Clear();
  // The first row is posted inside the loop. The second is left in insert, so that its post can be
  // checked on its own below.
  for (int i = 0; i < 2; ++i) {
    Dgns()->Append();
    Dgns()->FieldByName("DSUN_CD")->SetText("I10");
    if (i == 0) {
      ASSERT_TRUE(Dm->PostVisDgns());
    }
  }
  EXPECT_FALSE(Dm->PostVisDgns());
  EXPECT_EQ(shown.Last(), "Нарушение защиты ключа (недопустимы два одинаковых кода диагноза для одной услуги).");
  EXPECT_EQ(Dgns()->State(), dsInsert);
}

TEST_F(DMPersVisEdtTest, LookUpsWriteTheirFields) {
  MsgRecorder shown;
  Prm.VisMdId = cVisMdId;
  ASSERT_TRUE(Open(0, 4, 4, 4));

  // 1: the staff-set picker; the nurse alone becomes the new set.
  OnModal<TfrmMedPersSetExt>([](TfrmMedPersSetExt* f) {
    f->actUnCheckAll();
    for (int i = 0; i < int(f->Shown().size()); ++i)
      if (VarToIntDef(f->Shown()[i]->DoctSpcId, -1) == 13) f->ToggleDoctSpec(i);
    f->btnOk->click();
    // If OK was refused, the dialog would stay open and block the test, so it is rejected as a
    // fallback.
    if (f->isVisible()) f->reject();
  });
  Dm->LookupField(1);
  EXPECT_EQ(Med()->State(), dsEdit) << shown.Texts().join('\n').toStdString();
  const int setId = Med()->FieldByName("MDPRSSET_ID")->AsInteger();
  EXPECT_NE(setId, int(cSetAkulova));
  // The new set is already in the database while the visit that refers to it is still in edit, so
  // cancelling the visit would not by itself remove the set.
  EXPECT_EQ(Value(QStringLiteral("SELECT DOCTSPC_ID FROM MEDPERSSETITM WHERE MDPRSSET_ID = %1").arg(setId)).toInt(), 13);
  EXPECT_FALSE(Field(Med(), "MDPRSSET_DESCR").isEmpty());
  Med()->Post();

  // Field name and value are captured by copy because the handler runs later, after choose has
  // returned. A failed Locate is recorded without stopping, so that the dialog still gets closed.
  const auto choose = [](const char* field, QVariant value) {
    OnModal<TfrmLookupEh>([field, value](TfrmLookupEh* dlg) {
      TDataSet* ds = dlg->LookupDataSet();
      EXPECT_TRUE(ds->FindField(QLatin1String(field)) && ds->Locate(QLatin1String(field), value)) << field;
      dlg->OkClick();
      if (dlg->isVisible()) dlg->reject();
    });
  };
  // 2: the operations of the row's service.
  Usl()->Locate("VISUSL_ID", int(cVisUslFirst));
  choose("OPER_CD", "B01.047.001");
  Usl()->Edit();
  // Cleared beforehand, so the operation found afterwards can only have come from the look-up.
  Usl()->FieldByName("OPER_CD")->Clear();
  Dm->LookupField(2);
  EXPECT_EQ(Field(Usl(), "OPER_CD") + " " + Field(Usl(), "OPER_ID"), "B01.047.001 31");
  Usl()->Cancel();

  // 5: the priced services; 24: the special cases of the service; 26: the patient's referrals.
  NewUsl();
  // The service is chosen first, because the special cases offered next depend on it. Service
  // 1.104 allows two, so the field is still empty and the pick by id 5 writes its code, 12.
  choose("USL_CD_JOIN", "1.104");
  Dm->LookupField(5);
  EXPECT_EQ(Field(Usl(), "USL_ID"), "104");
  choose("SPCOCCUR_ID", 5);
  Dm->LookupField(24);
  EXPECT_EQ(Field(Usl(), "SPCOCCUR_CD_SET"), "12");
  choose("PRSDIR_CD", int(cPrsDirId));
  Dm->LookupField(26);
  EXPECT_EQ(Field(Usl(), "PRSDIR_ID"), "50");
  EXPECT_TRUE(Field(Usl(), "PRSDIR_DESCR").startsWith("Дата: 01.03.2024 №: 17"));

  // 16: the patient's annexes; a changed filter shows the list again and is kept.
  gPrivVar->IsPrmVisMedCntrctDtChecked = false;
  OnModal<TfrmLookupEhExt>([&](TfrmLookupEhExt* first) {
    gReportPrm.IsPrmDtChecked = true;
    gReportPrm.DtBeg = DateToPrm(QDate(2024, 1, 1));
    gReportPrm.DtEnd = DateToPrm(QDate(2024, 12, 31));
    // The second handler is registered from inside the first, because the list opens again only
    // after the first dialog has been accepted.
    OnModal<TfrmLookupEhExt>([](TfrmLookupEhExt* second) {
      EXPECT_TRUE(second->LookupDataSet()->Locate("CNTRCTANNX_ID", 20));
      second->OkClick();
      if (second->isVisible()) second->reject();
    });
    // Changed together with acceptance means a new filter rather than a chosen row, so the annex
    // is taken from the second dialog.
    first->Changed = true;
    first->accept();
  });
  Dm->LookupField(16);
  EXPECT_EQ(Field(Usl(), "CNTRCTANNX_ID") + " " + Field(Usl(), "CNTRCT_NMB"), "20 15");
  EXPECT_TRUE(gPrivVar->IsPrmVisMedCntrctDtChecked);
  EXPECT_EQ(gPrivVar->PrmVisMedCntrctDtEnd, QDate(2024, 12, 31));
  Usl()->Cancel();
  // Checked here because the last step shows a message on purpose.
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();

  // 2 for a service without operations of its own and a visit without a staff set.
  Usl()->Locate("VISUSL_ID", int(cVisUslSecond));
  // ClearField(1) empties the staff set of the visit, so the visit is put into edit first. No
  // dialog handler is registered: the look-up is expected to stop at the message.
  Med()->Edit();
  Dm->ClearField(1);
  Dm->LookupField(2);
  EXPECT_EQ(shown.Texts(), QStringList{"Не указан мед персонал выполнения!"});
}

TEST_F(DMPersVisEdtTest, RepresentativeLookUpWritesTheChosenOne) {
  MsgRecorder shown;
  Prm.VisMdId = cVisMdId;
  ASSERT_TRUE(Open(0, 4, 4, 4));
  Med()->Edit();
  Med()->FieldByName("PRS_ID_PAR")->Clear();
  // Posting returns the visit to browse with no representative, so both the state and the value
  // checked below come from the look-up.
  Med()->Post();
  // Cancel keeps the visit as it was; OK puts it into edit with the representative.
  for (const bool ok : {false, true}) {
    // Reset to -1 on each pass, so 201 proves that the dialog opened this time and listed the
    // representative.
    int listed = -1;
    OnModal<TfrmPersRepres>([&](TfrmPersRepres* f) {
      listed = f->dSrcActive->DataSet()->FieldByName("PRS_CD_PAR")->AsInteger();
      (ok ? f->btnOk : f->btnCancel)->click();
    });
    Dm->LookupField(25);
    EXPECT_EQ(listed, 201);
    EXPECT_EQ(Med()->State(), ok ? dsEdit : dsBrowse);
    EXPECT_EQ(Field(Med(), "PRS_ID_PAR"), ok ? "201" : "null");
  }
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();
}

}  // namespace
