// The case list data: the lists of a patient's cases and visit services,
// binding and unbinding visit services, deleting a case and the check before
// a closed case is reopened; the examination options.
#include "AppDef.h"
#include "DMObj.h"
#include "DMPersSluch.h"
#include "DMPersSluchEdt.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "MdExmFixture.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"
#include "UnMedExamOption.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "PrintQString.h"

namespace {
// Case 55 (paid, no kinds, created 02.03.2024) and the patient's free visit
// services: 91 (06.03, A02, OMS, Z00.0) and 98 (06.03, A02, no payment kind,
// Z00.0) in visit 90; 93 (07.03, emergency visit 92); 95 (08.03, in a
// registry period closed for editing), 96 (A03, not for cases) and 97 (an
// operation only, no diagnosis) in visit 94.
const QStringList cFree = {
    "UPDATE USL SET USL_IN_PRSSL = 1 WHERE USL_CD = 901",
    "UPDATE USL SET USL_IN_PRSSL = 0 WHERE USL_CD = 902",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD, LPU_ID, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID, PRSSL_DT_CREATE) "
    "VALUES (55, 1, 3, 2, 0, 0, 0, '02.03.2024')",
    "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, OSSIDHDITM_CLOSED, OSSIDHDITM_EDIT_CLOSED) VALUES (70, 2, "
    "202402, 0, 1)",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, MDHLPFRM_ID) VALUES (90, 1, '06.03.2024', 7, 2, 3)",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, MDHLPFRM_ID) VALUES (92, 1, '07.03.2024', 7, 2, 1)",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, MDHLPFRM_ID) VALUES (94, 1, '08.03.2024', 8, 2, 3)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (91, 90, 901, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (98, 90, 901)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (93, 92, 901, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, OSSIDHDITM_ID) VALUES (95, 94, 901, 1, 70)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (96, 94, 902, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, OPER_ID, TPP_CD) VALUES (97, 94, 601, 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (11, 91, 'Z00.0', 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (12, 98, 'Z00.0', 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (13, 93, 'Z00.0', 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (15, 95, 'Z00.0', 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (16, 96, 'Z00.0', 1)",
    "INSERT INTO USGRANT (USER_ID, USER_NAME, REESTR_ENABLED) VALUES (1, 'SYSDBA', 0)",
};

class PrsSlLstTest : public MdExmTest {
protected:
  void SetUp() override {
    MdExmTest::SetUp();
    ExecCommitted(cFree);
    Person = std::make_unique<TPerson>(DtMdObj());
    Person->SetId(1);
    Lst = std::make_unique<TDtMdPersSluch>(nullptr, DtMdObj());
    Lst->SetPerson(Person.get());
  }
  void TearDown() override {
    Lst.reset();
    Person.reset();
    MdExmTest::TearDown();
  }
  // Opens the list on the case and binds the services to it.
  bool Link(int prsSlId, const QStringList& ids) {
    EXPECT_TRUE(Lst->OpenCases(2, 1, QString()));
    EXPECT_TRUE(Lst->IBqryPersSluch->Locate("PRSSL_ID", prsSlId));
    return Lst->LinkVisitServices(ids, prsSlId, Error);
  }
  QString Bound(int prsSlId) const {
    return ValueCommitted(QStringLiteral("SELECT LIST(VISUSL_ID) FROM (SELECT VISUSL_ID FROM VISITUSL WHERE PRSSL_ID = %1 "
                                         "ORDER BY VISUSL_ID)")
                              .arg(prsSlId))
        .toString();
  }

  std::unique_ptr<TPerson> Person;
  std::unique_ptr<TDtMdPersSluch> Lst;
  QString Error;
};
}  // namespace

TEST_F(PrsSlLstTest, OpenCasesKeepsTheCurrentCase) {
  TIBQuery* q = Lst->IBqryPersSluch;
  // Closed before: the last case becomes current.
  ASSERT_TRUE(Lst->OpenCases(2, 1, QString()));
  EXPECT_EQ(q->RecordCount(), 2);
  EXPECT_EQ(q->FieldByName("PRSSL_ID")->AsInteger(), 55);
  EXPECT_EQ(q->FieldByName("C_PRSSL_DESCR")->AsString(), "Обследование по шаблону");
  EXPECT_EQ(q->FieldByName("C_TPP_DESCR")->AsString(), "3, Платно");
  EXPECT_TRUE(Lst->IBqryPrsSlMdExmTp->IsEmpty());
  ASSERT_TRUE(q->Locate("PRSSL_ID", 50));
  EXPECT_FALSE(Lst->IBqryPrsSlMdExmTp->IsEmpty());
  EXPECT_EQ(Lst->IBqryPersVisSluch->FieldByName("VISUSL_ID")->AsInteger(), 81);
  EXPECT_EQ(Lst->IBqryPersVisSluch->FieldByName("C_USL_DESCR")->AsString(), "Осмотр");
  for (const QString& order : {QString(), QStringLiteral("PrsSl.PRSSL_DT_CREATE DESC")}) {
    ASSERT_TRUE(Lst->OpenCases(2, 1, order));
    EXPECT_EQ(q->FieldByName("PRSSL_ID")->AsInteger(), 50) << order.toStdString();
  }
  EXPECT_TRUE(q->SQL().endsWith("ORDER BY PrsSl.PRSSL_DT_CREATE DESC"));
  q->First();
  EXPECT_EQ(q->FieldByName("PRSSL_ID")->AsInteger(), 55);
  // The free services, the operation one shown by the operation, on the last.
  TIBQuery* free = Lst->IBqryPersVisMed;
  EXPECT_EQ(free->RecordCount(), 6);
  EXPECT_TRUE(free->Locate("VISUSL_ID", 97));
  EXPECT_EQ(free->FieldByName("C_USL_OPER")->AsString(), "A601");
  EXPECT_EQ(free->FieldByName("C_OSSIDHD_ID")->AsString(), "");
  ASSERT_TRUE(free->Locate("VISUSL_ID", 95));
  EXPECT_EQ(free->FieldByName("C_OSSIDHD_ID")->AsString(), "2024.02");
  EXPECT_TRUE(Lst->CloseAll());
  EXPECT_FALSE(q->Active());
}

// Three services whose second is an emergency visit: none is bound.
TEST_F(PrsSlLstTest, AnyRefusalBindsNothing) {
  EXPECT_FALSE(Link(50, {"91", "93", "98"}));
  EXPECT_EQ(Error, "Посещения с экстренной помощью нельзя включать в законченный случай");
  EXPECT_EQ(Bound(50), "81");
}

TEST_F(PrsSlLstTest, RulesOfTheServices) {
  ExpectBoxes = true;
  const struct {
    const char* Label;
    QStringList Setup;
    int Case;
    QString Id;
    QString Error;
  } cases[] = {
      {"not for cases", {}, 50, "96", "В посещение входит услуга, не включаемая в законченный случай"},
      // An operation alone passes the service rule, not the main diagnosis of a case without kinds.
      {"operation, no kinds", {}, 55, "97", "Не указан основной диагноз: Дата: 08.03.2024, Мед перс: Петров П. П. (Хирургия), Услуга: "},
      {"operation, kinds", {}, 50, "97", ""},
      {"no main diagnosis, kinds", {"UPDATE VISITDS SET DSTP_CD = 2 WHERE VISUSL_ID = 91"}, 50, "91", ""},
      {"no main diagnosis, no kinds", {"UPDATE VISITDS SET DSTP_CD = 2 WHERE VISUSL_ID = 91"}, 55, "91",
       "Не указан основной диагноз: Дата: 06.03.2024, Мед перс: Сидоров С. С. (Терапия), Услуга: A02"},
      {"no policy, OMS case", {"DELETE FROM PERSINS"}, 50, "91", "У пациента отсутствует полис с видом оплаты 1!"},
      {"no policy, paid case", {"DELETE FROM PERSINS"}, 55, "91", ""},
      {"not a number", {}, 50, "9x", "'9x' не является целым числом"},
  };
  for (const auto& c : cases) {
    ExecCommitted(c.Setup);
    EXPECT_EQ(Link(c.Case, {c.Id}), c.Error.isEmpty()) << c.Label;
    EXPECT_EQ(Error, c.Error) << c.Label;
    EXPECT_EQ(Bound(c.Case).split(',').contains(c.Id), c.Error.isEmpty()) << c.Label;
    ExecCommitted({"UPDATE VISITUSL SET PRSSL_ID = NULL WHERE VISUSL_ID <> 81",
                   "UPDATE VISITDS SET DSTP_CD = 1 WHERE VISUSL_ID = 91"});
    if (!c.Setup.isEmpty() && c.Setup[0].startsWith("DELETE FROM PERSINS"))
      ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_POLICY_NMB) VALUES "
                     "(1, 1, 1, 40, '01.01.2020', '7201')"});
  }
}

// A service is judged by its own payment kind: one without a kind differs
// from the case's and is asked about; No skips only it.
TEST_F(PrsSlLstTest, PaymentKindOfEachServiceIsAsked) {
  ExpectBoxes = true;
  Boxes->SetAnswer(false);
  ASSERT_TRUE(Link(50, {"91", "98"}));
  EXPECT_EQ(Boxes->Texts(),
            QStringList{"Услуга: A02 с датой: 06.03.2024 имеет вид оплаты отличный от вида оплаты ЗС.\rПривязать услугу?"});
  EXPECT_EQ(Bound(50), "81,91");
  Boxes->Clear();
  Boxes->SetAnswer(true);
  ASSERT_TRUE(Link(50, {"98"}));
  EXPECT_EQ(Bound(50), "81,91,98");
  // Unbinding goes back, all or nothing.
  EXPECT_FALSE(Lst->UnlinkVisitServices({"91", "x"}, Error));
  EXPECT_EQ(Bound(50), "81,91,98");
  ASSERT_TRUE(Lst->UnlinkVisitServices({"91", "98"}, Error));
  EXPECT_EQ(Bound(50), "81");
}

// With the caller's write transaction active, unbinding works in it; a
// failure leaves the transaction, and the caller's own row, to the caller.
TEST_F(PrsSlLstTest, UnbindingInTheCallersTransactionIsLeftToTheCaller) {
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (1, 'CALLER')"));
  EXPECT_FALSE(Lst->UnlinkVisitServices({"81", "x"}, Error));
  ASSERT_TRUE(tr->InTransaction());  // not rolled back by the failure
  ASSERT_TRUE(Lst->UnlinkVisitServices({"81"}, Error)) << Error.toStdString();
  ASSERT_TRUE(tr->InTransaction());  // nor committed by the success
  EXPECT_EQ(Bound(50), "81");
  tr->Commit();
  EXPECT_EQ(Bound(50), "");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM GLBVAR WHERE GLBV_CD = 'CALLER'").toInt(), 1);
}

// A period closed for editing refuses a user without the registry right and
// asks one with it; binding frees the service from its registry row.
TEST_F(PrsSlLstTest, ClosedRegistryPeriod) {
  ExpectBoxes = true;
  const QString text = "Услуга: A02 с датой: 08.03.2024 уже принадлежит отчетному периоду: 2024.02 с запретом редактирования.";
  EXPECT_FALSE(Link(50, {"91", "95"}));
  EXPECT_EQ(Error, text);
  EXPECT_EQ(Bound(50), "81");
  ExecCommitted({"UPDATE USGRANT SET REESTR_ENABLED = 1"});
  Boxes->SetAnswer(false);
  ASSERT_TRUE(Link(50, {"91", "95"}));
  EXPECT_EQ(Boxes->Texts(), QStringList{text + "\rПривязать услугу?"});
  EXPECT_EQ(Bound(50), "81,91");
  Boxes->SetAnswer(true);
  ASSERT_TRUE(Link(50, {"95"}));
  EXPECT_EQ(Bound(50), "81,91,95");
  EXPECT_TRUE(VarIsClear(ValueCommitted("SELECT OSSIDHDITM_ID FROM VISITUSL WHERE VISUSL_ID = 95")));
}

TEST_F(PrsSlLstTest, DeleteCaseTakesEverythingOfIt) {
  ExpectBoxes = true;
  const QStringList details = {"PERSSLDIR", "PERSSLUCHANSWRSLT", "PERSSLUCHANSW", "PERSSLUCHATTR", "PERSSLUCHMDEXMTP",
                               "PERSSLUCHSPCOCCUR", "PERSSLUCHUSL", "PERSSLWORKENVEXCL"};
  ExecCommitted({"INSERT INTO PERSSLDIR (PRSSLDIR_ID, PRSSL_ID) VALUES (1, 55)",
                 "INSERT INTO PERSSLUCHANSWRSLT (PRSSL_ID, QSTNGRP_ID) VALUES (55, 1)",
                 "INSERT INTO PERSSLUCHANSW (PRSSL_ID, QSTN_ID) VALUES (55, 1)",
                 "INSERT INTO PERSSLUCHATTR (PRSSL_ID, PRSSLATTR_ID) VALUES (55, 1)",
                 "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (55, 3)",
                 "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (55, 4)",
                 "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (9, 55, 900, 1)",
                 "INSERT INTO PERSSLWORKENVEXCL (PRSSL_ID, WRKENV_ID) VALUES (55, 1)"});
  const auto left = [&](int prsSlId) {
    int n = Count(QStringLiteral("PERSSLUCH WHERE PRSSL_ID = %1").arg(prsSlId));
    for (const QString& t : details) n += Count(QStringLiteral("%1 WHERE PRSSL_ID = %2").arg(t).arg(prsSlId));
    return n;
  };
  // Without the delete right nothing happens.
  ExecCommitted({"CREATE ROLE TST_SIU", "GRANT SELECT, INSERT, UPDATE ON PERSSLUCH TO TST_SIU", "GRANT TST_SIU TO TSTUSER"});
  {
    auto db = OpenConnection("TSTUSER", "TST_SIU");
    TDtMdObj dm(nullptr, db.get());
    TDtMdPersSluch lst(nullptr, &dm);
    EXPECT_FALSE(lst.DeleteCase(55));
  }
  EXPECT_EQ(Boxes->Last(), "У Вас нет прав на удаление записи (роль: 'TST_SIU')!");
  EXPECT_EQ(left(55), 9);
  // Bound visit services keep their case.
  EXPECT_FALSE(Lst->DeleteCase(50));
  EXPECT_EQ(Boxes->Last(), "Удаление невозможно. К случаю 50 привязаны услуги посещений (1)!");
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 50"), 1);
  ASSERT_TRUE(Lst->DeleteCase(55));
  EXPECT_EQ(left(55), 0);
  EXPECT_EQ(Value("SELECT LIST(LGCH_ACTION || LGCH_KEY_ID || ':' || PRS_ID) FROM LOGCHANGE").toString(), "D55:1");
}

// A closed case may be reopened only by a user with the registry right; a
// missing grant row or an empty right is no right.
TEST_F(PrsSlLstTest, CanUncloseCaseWantsTheRegistryRight) {
  const struct {
    int Closed;
    const char* Right;  // nullptr: no grant row
    bool Allowed;
  } cases[] = {{0, "1", true},   {0, "0", true},   {0, "NULL", true},  {0, nullptr, true},
               {1, "1", true},   {1, "0", false},  {1, "NULL", false}, {1, nullptr, false}};
  for (const auto& c : cases) {
    ExecCommitted({QStringLiteral("UPDATE PERSSLUCH SET PRSSL_EDIT_CLOSED = %1 WHERE PRSSL_ID = 50").arg(c.Closed),
                   "DELETE FROM USGRANT"});
    if (c.Right)
      ExecCommitted({QStringLiteral("INSERT INTO USGRANT (USER_ID, USER_NAME, REESTR_ENABLED) VALUES (1, 'SYSDBA', %1)")
                         .arg(QString::fromLatin1(c.Right))});
    EXPECT_EQ(Lst->CanUncloseCase(50), c.Allowed) << c.Closed << " " << (c.Right ? c.Right : "none");
  }
}

TEST(MdExmOptnLst, HoldsPrimaryThenPeriodic) {
  TMdExmOptnLst lst;
  ASSERT_EQ(lst.Count(), 2);
  EXPECT_EQ(lst.Optn(0)->Code(), 1);
  EXPECT_EQ(lst.Optn(0)->Name(), "Первичный");
  EXPECT_EQ(lst.Optn(1)->Code(), 2);
  EXPECT_EQ(lst.Optn(1)->Name(), "Периодический");
  EXPECT_EQ(lst.XmlListName(), "MdExmOptnLst");
  EXPECT_EQ(lst.XmlItemName(), "MdExmOptnObj");
  TMdExmOptn none;
  EXPECT_EQ(none.Code(), 255);
  EXPECT_TRUE(none.Name().isEmpty());
}
