// The doctors data module: the doctor row written only on Save, the field
// rules of the detail rows, copying and adding services, the list filter.
#include "BookingFixture.h"

#include "FieldAccess.h"
#include "IBTransaction.h"
#include "IBSQL.h"

namespace {

class DMRefDoctTest : public BookingTest {
protected:
  // Questions asked (OK/Cancel boxes) among the recorded boxes.
  static int Questions(const MsgRecorder& rec) {
    int n = 0;
    for (const auto& b : rec.Boxes()) n += b.Kind == TMsgKind::OkCancel ? 1 : 0;
    return n;
  }
};

TEST_F(DMRefDoctTest, SaveWritesTheDoctorOnlyWhenItChanged) {
  ExecCommitted({"INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (5, 1, 'старое')",
                 "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID, PODR_ID) VALUES (5, 11, 1, 1, 10)"});
  MsgRecorder rec;
  ASSERT_TRUE(Dm->LoadDoct(1, 1));
  EXPECT_TRUE(Dm->Save());
  // Unchanged: the staff-set procedure did not run.
  EXPECT_EQ(Text("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = 5"), "старое");
  Dm->IBqryDoctEdt->Edit();
  Fld(Dm->IBqryDoctEdt, "DOCT_SURNAME")->SetText("  иванова ");
  EXPECT_EQ(Txt(Dm->IBqryDoctEdt, "DOCT_SURNAME"), "Иванова");
  Fld(Dm->IBqryDoctEdt, "DOCT_PATRONYMIC")->SetText("   ");
  EXPECT_TRUE(Fld(Dm->IBqryDoctEdt, "DOCT_PATRONYMIC")->IsNull());
  ASSERT_TRUE(Dm->Save());
  EXPECT_EQ(Text("SELECT DOCT_SURNAME FROM DOCT WHERE DOCT_ID = 1"), "Иванова");
  EXPECT_NE(Text("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = 5"), "старое");
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();

  // A new doctor: the three names are required, then it takes the next key.
  ASSERT_TRUE(Dm->LoadDoct(1, -1));
  TDataSet* d = Dm->IBqryDoctEdt;
  EXPECT_EQ(Fld(d, "DOCT_ID")->AsInteger(), -1);
  Fld(d, "DOCT_CD")->SetText("103");
  Fld(d, "DOCT_SURNAME")->SetText("Волков");
  EXPECT_EQ(Raised([d] { d->Post(); }), "Поля: Код, Фамилия, Имя должны быть заполнены!");
  Fld(d, "DOCT_NAME")->SetText("Иван");
  Fld(d, "MEDCTG_ID")->SetText("");
  ASSERT_TRUE(Dm->Save());
  EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 51 AND DOCT_CD = '103'"), 1);
}

// Save commits the doctor's own work only: on a caller's active transaction
// it refuses, and the caller's pending write is neither rolled back nor lost.
TEST_F(DMRefDoctTest, SaveLeavesACallersTransactionAlone) {
  MsgRecorder rec;
  ASSERT_TRUE(Dm->LoadDoct(1, 1));
  Dm->IBqryDoctEdt->Edit();
  Fld(Dm->IBqryDoctEdt, "DOCT_SURNAME")->SetText("Иванова");
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  TIBSQL ins;
  ins.SetTransaction(tr);
  ins.SetSQL("INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (9, 1, 'чужое')");
  ins.ExecQuery();
  ins.Close();
  EXPECT_FALSE(Dm->Save());
  EXPECT_FALSE(rec.Boxes().empty());
  ASSERT_TRUE(tr->InTransaction());
  tr->Commit();
  EXPECT_EQ(Count("MEDPERSSET", "WHERE MDPRSSET_ID = 9"), 1);
  EXPECT_EQ(Text("SELECT DOCT_SURNAME FROM DOCT WHERE DOCT_ID = 1"), "Акулова");
}

TEST_F(DMRefDoctTest, UnwrittenDoctorRefusesEveryDetail) {
  MsgRecorder rec;
  ASSERT_TRUE(Dm->LoadDoct(1, -1));
  const struct {
    TDataSet* Ds;
    const char* Msg;
  } cases[] = {{Dm->IBqryDoctSpecEdt, "Врач еще не записан в базу данных!"},
               {Dm->IBqryDoctUslEdt, "Врач еще не записан в базу данных!"},
               {Dm->IBqryTimeTrackEdt, "Врач еще не записан в базу данных!"},
               {Dm->clDSDoctPodr, "Не введена специальность!"},
               {Dm->clDSDoctUslCf, "Не введена услуга!"},
               {Dm->clDSTimeSegm, "Не введена дата приема!"}};
  for (const auto& c : cases) {
    rec.Clear();
    EXPECT_EQ(Raised([&c] { c.Ds->Append(); }), "(silent)") << c.Ds->Name().toStdString();
    EXPECT_EQ(rec.Last(), QString::fromUtf8(c.Msg)) << c.Ds->Name().toStdString();
    EXPECT_EQ(c.Ds->State(), dsBrowse);
  }
  // A written doctor without specialities: no department link either.
  ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (3, '103', 'Волков', 'Иван')"});
  ASSERT_TRUE(Dm->LoadDoct(1, 3));
  rec.Clear();
  EXPECT_EQ(Raised([this] { Dm->clDSDoctPodr->Append(); }), "(silent)");
  EXPECT_EQ(rec.Last(), "Не введена специальность!");
}

// A new doctor whose first Save fails has drawn a key but is not written: a
// speciality is refused as for any unwritten doctor, and no DOCTSPEC row
// goes under the key.
TEST_F(DMRefDoctTest, FailedFirstSaveRefusesDetails) {
  ExecCommitted({"CREATE EXCEPTION E_DOCT_TEST 'refused'",
                 "CREATE TRIGGER DOCT_TEST FOR DOCT BEFORE INSERT AS BEGIN IF (NEW.DOCT_CD = '199') THEN EXCEPTION "
                 "E_DOCT_TEST; END"});
  MsgRecorder rec;
  ASSERT_TRUE(Dm->LoadDoct(1, -1));
  TDataSet* d = Dm->IBqryDoctEdt;
  for (const auto& [field, text] : {std::pair{"DOCT_CD", "199"}, {"DOCT_SURNAME", "Волков"}, {"DOCT_NAME", "Иван"}})
    Fld(d, field)->SetText(text);
  EXPECT_FALSE(Dm->Save());
  EXPECT_EQ(Count("DOCT", "WHERE DOCT_CD = '199'"), 0);
  rec.Clear();
  TDataSet* s = Dm->IBqryDoctSpecEdt;
  EXPECT_EQ(Raised([s] { s->Append(); }), "(silent)");
  EXPECT_EQ(rec.Last(), "Врач еще не записан в базу данных!");
  if (s->State() != dsBrowse) {
    Fld(s, "MDSPC_CD_V021")->SetText("76");
    s->Post();
  }
  EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCT_ID NOT IN (1, 2)"), 0);
}

TEST_F(DMRefDoctTest, DepartmentLinksAndSpecialities) {
  MsgRecorder rec;
  ASSERT_TRUE(Dm->LoadDoct(1, 2));
  // A second speciality, found by its code.
  TDataSet* s = Dm->IBqryDoctSpecEdt;
  s->Append();
  EXPECT_FALSE(Raised([s] { Fld(s, "MDSPC_CD_V021")->SetText("999"); }).isEmpty());
  Fld(s, "MDSPC_CD_V021")->SetText("76");
  Fld(s, "DOCTSPC_CAB_NMB")->SetText("  ");
  s->Post();
  EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCT_ID = 2 AND MDSPC_ID = 2 AND DOCTSPC_ID = 51 AND DOCTSPC_CAB_NMB IS NULL"), 1);
  EXPECT_EQ(Txt(s, "MDSPC_NAME"), "Педиатрия");

  // Links of that speciality: end = begin passes, a day earlier is refused.
  TClientDataSet* p = Dm->clDSDoctPodr;
  p->Append();
  EXPECT_EQ(Val(p, "DOCTSPC_ID").toInt(), 51);
  EXPECT_EQ(Fld(p, "DOCTPODR_DT_BEG")->AsDate(), QDate(2020, 3, 1));
  Fld(p, "PODR_CD_JOIN")->SetText("01");
  EXPECT_EQ(Val(p, "PODR_ID").toInt(), 10);
  Fld(p, "DOCTPODR_DT_END")->SetText("29.02.2020");
  EXPECT_EQ(Raised([p] { p->Post(); }), "Дата конечная меньше даты начальной!");
  EXPECT_EQ(p->State(), dsInsert);
  Fld(p, "DOCTPODR_DT_END")->SetText("01.03.2020");
  p->Post();
  EXPECT_EQ(Count("DOCTPODR", "WHERE DOCTSPC_ID = 51 AND PODR_ID = 10 AND DOCTPODR_DT_END = '01.03.2020'"), 1);
  // Erasing the end date's mask stores no date.
  p->Edit();
  Fld(p, "DOCTPODR_DT_END")->SetText("  .  .    ");
  p->Post();
  EXPECT_EQ(Count("DOCTPODR", "WHERE DOCTSPC_ID = 51 AND DOCTPODR_DT_END IS NULL"), 1);
  // The range follows the speciality: the first one has no links.
  s->First();
  EXPECT_EQ(p->RecordCount(), 0);
  s->Last();
  EXPECT_EQ(p->RecordCount(), 1);
  // A duplicate link fails on the server: shown with its record, kept pending.
  p->Append();
  Fld(p, "PODR_CD_JOIN")->SetText("01");
  rec.Clear();
  p->Post();
  EXPECT_TRUE(rec.Last().startsWith("<Вкладка 'Специальность и подразделение' Запись: Код подразд: '01'.> "))
      << rec.Last().toStdString();
  EXPECT_EQ(p->RecordCount(), 2);
  EXPECT_TRUE(Dm->DetailsPending());
  // Changed to another department it is written.
  p->Edit();
  Fld(p, "PODR_CD_JOIN")->SetText("02");
  p->Post();
  EXPECT_FALSE(Dm->DetailsPending());
  EXPECT_EQ(Count("DOCTPODR", "WHERE DOCTSPC_ID = 51"), 2);
  // Delete asks; Cancel keeps the row.
  rec.SetAnswer(false);
  EXPECT_EQ(Raised([p] { p->Delete(); }), "(silent)");
  rec.SetAnswer(true);
  p->Delete();
  EXPECT_EQ(Count("DOCTPODR", "WHERE DOCTSPC_ID = 51"), 1);
}

TEST_F(DMRefDoctTest, ServicesAndCoefficients) {
  ExecCommitted({"INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (2, 100, '01.01.2020')",
                 "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (2, 101, '01.01.2020')"});
  MsgRecorder rec;
  ASSERT_TRUE(Dm->LoadDoct(1, 2));
  TClientDataSet* c = Dm->clDSDoctUslCf;
  const struct {
    const char* Dt;
    const char* Slry;
    const char* Abs;
    bool Ok;
  } cases[] = {{"01.01.2020", "1.5", "200", false}, {"01.01.2020", "1.5", "", true},
               {"01.02.2020", "", "200", true},     {"01.03.2020", "", "", true}};
  for (const auto& k : cases) {
    c->Append();
    EXPECT_EQ(Val(c, "USL_ID").toInt(), 100);
    Fld(c, "DOCTUSLCF_DT")->SetText(k.Dt);
    if (*k.Slry) Fld(c, "DOCTUSLCF_SLRY")->SetText(k.Slry);
    if (*k.Abs) Fld(c, "DOCTUSLCF_SLRY_ABS")->SetText(k.Abs);
    const QString r = Raised([c] { c->Post(); });
    EXPECT_EQ(r.isEmpty(), k.Ok) << k.Dt << " " << r.toStdString();
    if (!k.Ok) {
      EXPECT_EQ(r, "Поля 'Абс з/пл' и 'Коэфф з/пл' не могут быть указаны одновременно!");
      c->Cancel();
    }
  }
  EXPECT_EQ(Count("DOCTUSLCF", "WHERE DOCT_ID = 2 AND USL_ID = 100"), 3);
  // Coefficients follow the service.
  Dm->IBqryDoctUslEdt->Last();
  EXPECT_EQ(c->RecordCount(), 0);
  Dm->IBqryDoctUslEdt->First();
  EXPECT_EQ(c->RecordCount(), 3);
  // Deleting the service asks once and takes its coefficients with it.
  rec.Clear();
  Dm->IBqryDoctUslEdt->Delete();
  EXPECT_EQ(Questions(rec), 1);
  EXPECT_EQ(Count("DOCTUSLCF", "WHERE DOCT_ID = 2"), 0);
  EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 2"), 1);
  EXPECT_FALSE(Dm->DetailsPending());
}

TEST_F(DMRefDoctTest, CopyAndAddServices) {
  ExecCommitted({"INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 100, '01.01.2020')",
                 "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 101, '01.01.2020')",
                 "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT, DOCTUSLCF_SLRY, DOCTUSLCF_SLRY_ABS) VALUES "
                 "(1, 100, '01.01.2020', 1.5, 7)"});
  MsgRecorder rec;
  // An unknown code copies nothing and succeeds; a hostile code stays a value.
  EXPECT_TRUE(Dm->CopyUslFromDoct("999", 2));
  EXPECT_TRUE(Dm->CopyUslFromDoct("' OR 1=1", 2));
  EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 2"), 0);
  ASSERT_TRUE(Dm->CopyUslFromDoct("101", 2));
  EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 2 AND DOCTU_DT_BEG = '01.03.2020'"), 2);
  EXPECT_EQ(Count("DOCTUSLCF", "WHERE DOCT_ID = 2 AND DOCTUSLCF_SLRY = 1.5 AND DOCTUSLCF_SLRY_ABS IS NULL"), 1);
  // Into a target that has one of the services: nothing at all.
  ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (3, '103', 'Волков', 'Иван')",
                 "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (3, 101, '01.01.2020')"});
  rec.Clear();
  EXPECT_FALSE(Dm->CopyUslFromDoct("101", 3));
  EXPECT_FALSE(rec.Boxes().empty());
  EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 3"), 1);
  EXPECT_EQ(Count("DOCTUSLCF", "WHERE DOCT_ID = 3"), 0);

  // Adding a list skips what the doctor has; a list with a non-number writes nothing.
  ASSERT_TRUE(Dm->AddUslLst(3, "101, 102,103"));
  EXPECT_EQ(Text("SELECT LIST(USL_ID, ',') FROM (SELECT USL_ID FROM DOCTUSL WHERE DOCT_ID = 3 ORDER BY USL_ID)"),
            "101,102,103");
  EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 3 AND DOCTU_DT_BEG = '01.03.2020'"), 2);
  rec.Clear();
  EXPECT_FALSE(Dm->AddUslLst(3, "104, 1) OR (1=1"));
  EXPECT_FALSE(rec.Boxes().empty());
  EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 3"), 3);
}

TEST_F(DMRefDoctTest, OnlyActiveListShowsEachWorkingDoctorOnce) {
  ExecCommitted({"INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (13, 1, 2)",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 10, '01.01.2020')",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG, DOCTPODR_DT_END) VALUES (13, 11, "
                 "'01.01.2020', '31.12.2020')",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG, DOCTPODR_DT_END) VALUES (12, 10, "
                 "'01.01.2019', '31.12.2019')",
                 "UPDATE DOCT SET MEDCTG_ID = NULL"});
  MsgRecorder rec;
  ASSERT_TRUE(Dm->RefreshDoctList(QVariant(2), VarNull(), false));
  EXPECT_EQ(Dm->IBqryDoct->RecordCount(), 2);
  EXPECT_EQ(Val(Dm->IBqryDoct, "DOCT_ID").toInt(), 2);
  ASSERT_TRUE(Dm->RefreshDoctList(VarNull(), VarNull(), true));
  ASSERT_EQ(Dm->IBqryDoct->RecordCount(), 1);
  EXPECT_EQ(Val(Dm->IBqryDoct, "DOCT_ID").toInt(), 1);
  EXPECT_TRUE(rec.Boxes().empty());
}

}  // namespace
