// The links between patients of the patient data module: the rules of a
// link, its description and its deletion.
#include "PersFixture.h"

#include "AppProc.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

// A link is a PERSPAR row that joins a patient (PRS_CD), his representative (PRS_CD_PAR) and their
// relation (FAMREL_ID). The first test edits links through the data set and meets three barriers
// in turn: checks on Post, the validator of a field, and the unique index when updates are
// applied. The second reads one link from both sides and then deletes it.
class DMPersLinksTest : public PersTest {};

TEST_F(DMPersLinksTest, ALinkNeedsBothPatientsApartAndARelation) {
  Dm->SetAuxVar(VarNull());
  TIBQuery* q = Dm->OpenPrsParEdt(VarNull(), VarNull());
  ASSERT_NE(q, nullptr);
  const struct {
    QVariant Prs, Par, FamRel;
    const char* Error;
  } cases[] = {
      {VarNull(), 200, 1, "Не указан код пациента!"},
      {100, 100, 1, "Код представителя не может быть равен коду пациента!"},
      {100, 200, VarNull(), "Не указано родственное отношение представителя!"},
  };
  for (const auto& c : cases) {
    // Drops the row that the refused Post of the previous case left in insert state.
    q->Cancel();
    q->Append();
    for (const auto& [name, value] : {std::pair{"PRS_CD", c.Prs}, {"PRS_CD_PAR", c.Par}, {"FAMREL_ID", c.FamRel}})
      if (!VarIsNull(value)) q->FieldByName(name)->SetValue(value);
    try {
      q->Post();
      ADD_FAILURE() << "posted: " << c.Error;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Error));
    }
    // After a refusal the row stays open for correction and is not lost.
    EXPECT_EQ(q->State(), dsInsert);
  }
  // The representative's names come with his code.
  q->Cancel();
  q->Append();
  Set(q, {{"PRS_CD", 100}, {"PRS_CD_PAR", 200}, {"FAMREL_ID", 2}});
  // The names are filled in as soon as the code is set, before any Post.
  EXPECT_EQ(q->FieldValue("PRS_SURNAME_PAR").toString(), QStringLiteral("Петров"));
  EXPECT_EQ(q->FieldByName("C_PRS_DESCR_PAR")->AsString(), QStringLiteral("Петров Иван Сергеевич, М, 01.02.1970"));
  EXPECT_TRUE(PostAndApplyUpdates(DtMdObj()->IBTrWrite(), q));
  EXPECT_EQ(Count("PERSPAR", "PRS_CD = 100 AND PRS_CD_PAR = 200 AND FAMREL_ID = 2"), 1);
  // An unknown patient code is refused by the validator.
  EXPECT_THROW(q->FieldByName("PRS_CD_PAR")->SetValue(999), Exception);
  // A second representative with the same relation is refused by the database.
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (300, '01.01.1975')",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (300, 'Сидоров', 'Олег', 'М', '01.01.2000')"});
  q = Dm->OpenPrsParEdt(VarNull(), VarNull());
  q->Append();
  Set(q, {{"PRS_CD", 100}, {"PRS_CD_PAR", 300}, {"FAMREL_ID", 2}});
  // This row passes the checks on Post, as the patients differ and a relation is given. The index
  // refuses it on apply, which returns false and reports the message instead of throwing.
  EXPECT_FALSE(PostAndApplyUpdates(DtMdObj()->IBTrWrite(), q));
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains("PERSPAR_IND1")) << Errors.Messages[0].toStdString();
  EXPECT_EQ(Count("PERSPAR", "PRS_CD = 100"), 1);
}

TEST_F(DMPersLinksTest, DescriptionListsAndDeletionOfALink) {
  ExecCommitted({"INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (100, 200, 2)"});
  QString descr;
  ASSERT_TRUE(Dm->GetPrsParDescr(100, 200, descr));
  // Relation 2 appears by its name, "Отец", after the representative's code, name and birth date.
  EXPECT_EQ(descr, QStringLiteral("200, Петров Иван Сергеевич, 01.02.1970; Отец"));
  TIBQuery* par = Dm->OpenPrsParLst(100);
  ASSERT_NE(par, nullptr);
  ASSERT_EQ(par->RecordCount(), 1);
  EXPECT_EQ(par->FieldByName("C_PRS_DESCR")->AsString(), QStringLiteral("Петров Иван Сергеевич, М, 01.02.1970"));
  // The same row seen from the other side: 200 is the representative, so the list holds patient
  // 100.
  TIBQuery* child = Dm->OpenPrsChildLst(200);
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->RecordCount(), 1);
  EXPECT_EQ(child->FieldValue("PRS_CD").toInt(), 100);
  // Deleting a dependant from the list asks first; Cancel keeps him silently.
  Boxes.SetAnswer(false);
  // EAbort is the silent exception: it stops the delete without an error message, and the row
  // stays in the list.
  EXPECT_THROW(child->Delete(), EAbort);
  EXPECT_EQ(Boxes.Last(), QStringLiteral("Удалить запись с Код: 100?"));
  EXPECT_EQ(child->RecordCount(), 1);
  // The patient comes first and the representative second, as in GetPrsParDescr.
  EXPECT_TRUE(Dm->DelPrsPar(100, 200));
  EXPECT_EQ(Count("PERSPAR"), 0);
  EXPECT_TRUE(Errors.Messages.isEmpty());
}
