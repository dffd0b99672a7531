// The rules of the contract record while it is edited: defaults of a new
// contract, an additional agreement and a copy, the checks before posting,
// and the representative's description, link fill, removal and bulk update.
#include "CntrctFixture.h"

#include "FieldAccess.h"
#include "IBQuery.h"
#include "UnPerson.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;
using cntrcttest::cWorkDate;

// Four of the tests start from NewRecord, which leaves Dm->IBqryCntrctEdt in the insert state with
// its defaults filled; the last one edits the saved contract 50. Post checks the record and keeps
// it in the dataset, and ApplyCntrct then writes it to the database. Price kind, payment variant
// and price list are set through the data module rather than through a field, so a test that posts
// successfully sets them between Insert and Post. Expected values come from the rows SetUp adds:
// the passport and address of patient 1, and person 2 as the patient's father.
class CntrctRecTest : public CntrctTest {
protected:
  void SetUp() override {
    CntrctTest::SetUp();
    // Person 1 has to exist already, since an UPDATE that matches no row changes nothing and
    // raises no error. The last row links the others: for patient 1, person 2 is the relative with
    // relation 1, 'Отец'.
    ExecCommitted({"UPDATE PERSON SET PRS_PASP_SER = '7100', PRS_PASP_NMB = '654321', PRS_PASP_DESCR = 'УВД', "
                   "PRS_PASP_DT = '01.02.2010', PRS_ADDR_REG = 'Тюмень, Ленина 1' WHERE PRS_CD = 1",
                   "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.02.1970')",
                   "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                   "VALUES (2, 2, 'Петров', 'Иван', 'М', '01.01.2000')",
                   "INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME) VALUES (1, 'Отец')",
                   "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (1, 2, 1)"});
  }
  // A new record of the edit mode for the patient (-1 none), as the editor opens it.
  TIBQuery* NewRecord(int mode, int prsId, const QVariant& parent = VarNull(), int src = -1) {
    // All of this is set before the open and Insert, because the tests read the defaults straight
    // after Insert.
    Dm->SetCntrctId(-1);
    Dm->SetEdtMode(quint8(mode));
    Dm->SetCntrctTp(3);
    Dm->Person()->SetId(prsId);
    Dm->SetCntrctIdPar(parent);
    Dm->SetCntrctIdSrc(src);
    // A fatal ASSERT cannot be used here, as it returns void and this function returns a pointer.
    EXPECT_TRUE(Dm->OpenCntrctEdt(-1, cWorkDate));
    Dm->IBqryCntrctEdt->Insert();
    return Dm->IBqryCntrctEdt;
  }
};

TEST_F(CntrctRecTest, NewPatientContractHasThePatientAsPayer) {
  // Insert takes this value into DOCTSPC_ID; NewRecord does not touch it, so it can be set
  // beforehand.
  Dm->SetDoctSpcId(9);
  TIBQuery* r = NewRecord(0, 1);
  EXPECT_EQ(Fld(r, "PRS_ID")->AsInteger(), 1);
  EXPECT_EQ(Txt(r, "C_PRS_DESCR"), "Иванова Анна , Ж, 15.03.1980");
  EXPECT_EQ(Txt(r, "CNTRCT_PAR_SURNAME") + "|" + Txt(r, "CNTRCT_PAR_NAME") + "|" + Txt(r, "CNTRCT_PAR_PASP_SER") + "|" +
                Txt(r, "CNTRCT_PAR_PASP_NMB") + "|" + Txt(r, "CNTRCT_PAR_PASP_DESCR"),
            "Иванова|Анна|7100|654321|УВД");
  // The registration address as the patient object gives it.
  TPerson prs(DtMdObj());
  prs.SetId(1);
  ASSERT_TRUE(prs.LoadOnDate(cWorkDate));
  EXPECT_EQ(Fld(r, "CNTRCT_PAR_ADDR_DESCR")->Value(), prs.AddrReg());
  // Guards the comparison above, which two empty addresses would also pass.
  EXPECT_TRUE(Txt(r, "CNTRCT_PAR_ADDR_DESCR").contains("Ленина"));
  EXPECT_EQ(Fld(r, "CNTRCT_PAR_PASP_DT")->AsDate(), QDate(2010, 2, 1));
  for (const char* f : {"CNTRCT_DT_BEG", "CNTRCT_DT_END", "CNTRCT_DT_REG"}) EXPECT_EQ(Fld(r, f)->AsDate(), cWorkDate);
  EXPECT_EQ(Fld(r, "CNTRCTTP_ID")->AsInteger(), 3);
  EXPECT_EQ(Fld(r, "CNTRCT_QTTY_REQ")->AsInteger(), 1);
  EXPECT_EQ(Fld(r, "CNTRCT_POLICY_OMS_REQ")->AsInteger(), 0);
  EXPECT_EQ(Fld(r, "DOCTSPC_ID")->AsInteger(), 9);
  // These two have no default. They stay null until chosen, and a null one stops Post.
  EXPECT_TRUE(VarIsNull(Dm->PKndId()));
  EXPECT_TRUE(VarIsNull(Dm->UslPriceTpId()));
  // The payer is copied as text without a link to a person, so code, sex and birth date show as
  // not set although the patient's own are known.
  EXPECT_TRUE(Txt(r, "C_PRS_PAR_DESCR").startsWith("<Код: не задан>; ФИО: Иванова Анна ; <Пол: не задан>; <ДР: не задан>"))
      << Txt(r, "C_PRS_PAR_DESCR").toStdString();
}

TEST_F(CntrctRecTest, AdditionalAgreementTakesTheMainContractsValues) {
  MakeSavedCntrct();
  ExecCommitted({"UPDATE CONTRACT SET PODR_ID = 1, DOCTSPC_ID = 4, CNTRCT_PAR_SURNAME = 'Сидоров', "
                 "CNTRCT_FAMREL_NAME = 'Отец', USLPRICETP_ID = 1, TPP_ID = 3 WHERE CNTRCT_ID = 50"});
  // The module holds the same 1 and 3 as the row of contract 50, and the last two checks require
  // them to be there still after the agreement is opened and inserted.
  Dm->SetUslPriceTpId(1);
  Dm->SetPayTppId(3);
  TIBQuery* r = NewRecord(0, 1, 50);
  EXPECT_EQ(Fld(r, "CNTRCT_ID_PAR")->AsInteger(), 50);
  // The _MN columns show the main contract's payer beside the agreement's own columns.
  EXPECT_EQ(Txt(r, "CNTRCT_PAR_SURNAME_MN"), "Сидоров");
  EXPECT_EQ(Txt(r, "CNTRCT_FAMREL_NAME_MN"), "Отец");
  EXPECT_EQ(Txt(r, "PODR_CD_JOIN") + "|" + Txt(r, "PODR_NAME_JOIN"), "01|Терапия");
  EXPECT_EQ(Fld(r, "PODR_ID")->AsInteger(), 1);
  EXPECT_EQ(Fld(r, "DOCTSPC_ID")->AsInteger(), 4);
  // Its own representative columns stay empty: the payer is the main contract's.
  EXPECT_TRUE(Fld(r, "CNTRCT_PAR_SURNAME")->IsNull());
  EXPECT_EQ(Dm->UslPriceTpId().toInt(), 1);
  EXPECT_EQ(Dm->PayTppId().toInt(), 3);
}

TEST_F(CntrctRecTest, ChecksBeforePostingInTheirOrder) {
  // Change spoils one thing in a record that would otherwise post, so the message can only come
  // from that one check. Name labels a failure in the output.
  struct TCase {
    const char* Name;
    std::function<void(TDataSet*)> Change;
    QString Message;  // empty: the post passes
  };
  // The first case changes nothing: start and end are both the work date, and equal dates pass. An
  // end one day earlier is refused.
  const TCase cases[] = {
      {"equal dates", [](TDataSet*) {}, ""},
      {"no start", [](TDataSet* r) { Fld(r, "CNTRCT_DT_BEG")->Clear(); }, "Не указано значение поля 'Дата нач'"},
      {"no registration", [](TDataSet* r) { Fld(r, "CNTRCT_DT_REG")->Clear(); }, "Не указано значение поля 'Дата рег'"},
      {"end before start", [](TDataSet* r) { Fld(r, "CNTRCT_DT_END")->SetValue(cWorkDate.addDays(-1)); },
       "'Дата нач' больше 'Дата кон' договора"},
      {"no price kind", [this](TDataSet*) { Dm->SetUslPriceTpId(VarNull()); }, "Не указано значение поля 'Вид прейскуранта'"},
      {"no payment variant", [this](TDataSet*) { Dm->SetPKndId(VarNull()); }, "Не указано значение поля 'Вариант оплаты'"},
      {"agreed prices without list", [this](TDataSet*) { Dm->SetPayTppId(VarNull()); }, ""},
      {"single price list without list",
       [this](TDataSet*) {
         // Kind 1 cannot do without a price list, while kind 2, set for every case by the loop,
         // posts without one.
         Dm->SetUslPriceTpId(1);
         Dm->SetPayTppId(VarNull());
       },
       "Не указан прейскурант для единого прейскуранта"},
      {"price list -1", [this](TDataSet*) { Dm->SetPayTppId(-1); }, "Недопустимое значение поля 'Прейскурант'"},
      {"no department", [](TDataSet* r) { Fld(r, "PODR_CD_JOIN")->Clear(); }, "Не указано значение поля 'Подразд'"},
      {"no patient", [](TDataSet* r) { Fld(r, "PRS_ID")->Clear(); }, "Не указано значение поля 'Пациент'"},
  };
  for (const TCase& c : cases) {
    // A refused post leaves its record in the insert state, so each case opens a new one. The
    // valid choices come before Change; set after it, they would cover up what the case spoiled.
    TIBQuery* r = NewRecord(0, 1);
    Dm->SetUslPriceTpId(2);
    Dm->SetPKndId(1);
    Dm->SetPayTppId(3);
    Fld(r, "PODR_CD_JOIN")->SetValue(QStringLiteral("01"));
    c.Change(r);
    QString got;
    try {
      r->Post();
    } catch (const std::exception& e) {
      // The message holds Cyrillic text in UTF-8 and has to be decoded as such to compare equal.
      // If nothing is thrown, got stays empty, which is what a passing case expects.
      got = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(got, c.Message) << c.Name;
    // A refused record stays in dsInsert, so the user can correct it and post again.
    EXPECT_EQ(r->State(), c.Message.isEmpty() ? dsBrowse : dsInsert) << c.Name;
  }
  // The responsible doctor when the institution requires him.
  gGlbVar->CntrctExctvReq = true;
  // Apart from the doctor this record has what the loop accepted: kind 2, variant 1 and department
  // 01.
  TIBQuery* r = NewRecord(0, 1);
  Dm->SetUslPriceTpId(2);
  Dm->SetPKndId(1);
  Fld(r, "PODR_CD_JOIN")->SetValue(QStringLiteral("01"));
  EXPECT_THROW(r->Post(), std::exception);
  // The customer of each kind.
  gGlbVar->CntrctExctvReq = false;
  // NewRecord always sets kind 3, so the other kinds are opened by hand. No customer is filled in,
  // and Post has to stop at the customer's code.
  for (int kind : {1, 2, 4}) {
    Dm->SetCntrctTp(kind);
    EXPECT_TRUE(Dm->OpenCntrctEdt(-1, cWorkDate));
    Dm->IBqryCntrctEdt->Insert();
    Dm->SetUslPriceTpId(2);
    Dm->SetPKndId(1);
    try {
      Dm->IBqryCntrctEdt->Post();
      ADD_FAILURE() << kind;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Не указано значение поля 'Код'") << kind;
    }
  }
}

TEST_F(CntrctRecTest, CopyTakesTheSourceWithoutNumberAndItems) {
  MakeSavedCntrct();
  ExecCommitted({"UPDATE CONTRACT SET PODR_ID = 1, CNTRCT_NOTE = 'Исходный', CNTRCT_NMB_REG = 'Р-3', "
                 "CNTRCT_DT_BEG = '01.01.2024' WHERE CNTRCT_ID = 50"});
  TIBQuery* r = NewRecord(2, 1, VarNull(), 50);
  // -1 stands in until ApplyCntrct stores the row; after that Dm->CntrctId() gives the real id.
  EXPECT_EQ(Fld(r, "CNTRCT_ID")->AsInteger(), -1);
  EXPECT_TRUE(Fld(r, "CNTRCT_NMB")->IsNull());
  EXPECT_TRUE(Fld(r, "CNTRCT_NMB_REG")->IsNull());
  EXPECT_EQ(Txt(r, "CNTRCT_NOTE"), "Исходный");
  EXPECT_EQ(Txt(r, "PODR_CD_JOIN"), "01");
  // The source starts on 01.01.2024, but the copy starts on the date it is opened for.
  EXPECT_EQ(Fld(r, "CNTRCT_DT_BEG")->AsDate(), cWorkDate);
  EXPECT_EQ(Dm->IBqryCntrctItmEdt->RecordCount(), 0);
  Dm->SetUslPriceTpId(1);
  Dm->SetPKndId(1);
  Dm->SetPayTppId(3);
  r->Post();
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  // The number was null after Insert and is 6 in the table, so it is assigned during the save.
  EXPECT_EQ(Value(QStringLiteral("SELECT CNTRCT_NMB || '|' || CNTRCT_NOTE FROM CONTRACT WHERE CNTRCT_ID = %1")
                      .arg(Dm->CntrctId()))
                .toString(),
            "6|Исходный");
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CONTRACTANNX WHERE CNTRCT_ID = %1").arg(Dm->CntrctId())), 0);
}

TEST_F(CntrctRecTest, RepresentativeDescriptionLinkRemovalAndBulkUpdate) {
  MakeSavedCntrct();
  TIBQuery* r = Dm->IBqryCntrctEdt;
  EXPECT_EQ(Txt(r, "C_PRS_PAR_DESCR"), "");
  r->Edit();
  // The record must be in edit state, since the call writes into its fields. The relation 'Отец'
  // comes from the link between persons 1 and 2.
  ASSERT_TRUE(Dm->FillCntrctPrsPar(1, 2, r));
  EXPECT_EQ(Txt(r, "C_PRS_PAR_DESCR"), "Код: 2; ФИО: Петров Иван ; Пол: М; ДР: 01.02.1970");
  EXPECT_EQ(Txt(r, "CNTRCT_FAMREL_NAME"), "Отец");
  Dm->ClearCntrctPrsPar();
  EXPECT_TRUE(Fld(r, "PRS_ID_PAR")->IsNull());
  EXPECT_TRUE(Fld(r, "CNTRCT_PAR_SURNAME")->IsNull());
  // Removal clears the person and the name but leaves the relation, and the description is empty
  // all the same.
  EXPECT_EQ(Txt(r, "CNTRCT_FAMREL_NAME"), "Отец");
  EXPECT_EQ(Txt(r, "C_PRS_PAR_DESCR"), "");
  r->Cancel();
  // Several contracts at once; a list with a text that is no id writes nothing.
  ExecCommitted({"INSERT INTO CONTRACT (CNTRCT_ID) VALUES (51)"});
  EXPECT_FALSE(Dm->SetCntrctPrsIdPar(2, {"50", "51 OR 1=1"}));
  // Contract 50 is a valid id and stands first in the list, yet it is not updated either: the
  // whole list is checked before anything is written.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACT WHERE PRS_ID_PAR = 2"), 0);
  // A blank around an id is accepted.
  ASSERT_TRUE(Dm->SetCntrctPrsIdPar(2, {"50", " 51"}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACT WHERE PRS_ID_PAR = 2"), 2);
  // The representative object of the opened record.
  ASSERT_TRUE(Dm->OpenCntrctEdt(50, cWorkDate));
  // Contract 50 got person 2 from the bulk update just above, so the object is filled from what
  // that update stored.
  EXPECT_EQ(Dm->CntrctPrsPar()->Surname, "Петров");
  EXPECT_EQ(Dm->CntrctPrsPar()->FamRelName, "Отец");
}

}  // namespace
