// Printing onto the sick-leave blank: the record handed to the blank window
// for a certificate, a copy, a duplicate, one extension row and an empty blank.
#include "HospSheetFixture.h"

#include "AppDef.h"
#include "BlankUnit.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "ViewHspLst.h"

namespace {

class DMHospSheetPrintTest : public HospSheetTest {
protected:
  // Runs a print and returns the record and the sex-mark boxes the window showed.
  THospListData Shown(const std::function<void()>& print, int* pairBoxes = nullptr) {
    // Locals captured by reference: the handler has to run before this method returns, which it
    // does because print() opens the window.
    THospListData data;
    bool seen = false;
    // -1 means the window never came up, while 0 means it came up without a sex mark; the
    // extension check relies on that difference.
    int pairs = -1;
    // Registered before print() runs, because a modal window would otherwise keep print() from
    // returning with nobody to close it.
    OnModal<TfrmViewHspLst>([&](TfrmViewHspLst* v) {
      // Copied by value, so the checks do not depend on how long the window lives.
      data = v->HospListData;
      seen = true;
      pairs = 0;
      for (const auto& f : v->Blank->Fields)
        if (f && (f->FieldType == ftTickPair1 || f->FieldType == ftTickPair2)) ++pairs;
      v->reject();
    });
    print();
    // Without this check a print that opened nothing would return a blank record, and the
    // expectations of empty fields would pass on it.
    EXPECT_TRUE(seen);
    if (pairBoxes) *pairBoxes = pairs;
    return data;
  }
};

TEST_F(DMHospSheetPrintTest, CertificatePrintsItsRecord) {
  MsgRecorder rec;
  // The lower-case letter shows the upper-casing: the record is expected to hold "ГП №1". The null
  // address is expected as an empty string.
  gGlbVar->LpuNameHsplst = QStringLiteral("Гп №1");
  gGlbVar->LpuAddrDescrHsplst = VarNull();
  gGlbVar->LpuOgrn = QStringLiteral("1027200000001");
  AddCert(1, VarNull(), "01.06.2024", "100000000001", "", "100000000002");
  // Fills the columns that AddCert is not given here: the two persons checked as Care1 and Care2,
  // the code expected in CdOther, and the course.
  ExecCommitted({"UPDATE HOSPSHEET SET HSPSH_PRS_ID_1 = 300, HSPSH_PRS_ID_2 = 301, HSPSH_CD_OTHER = '31', "
                 "PRSCS_ID = 802 WHERE HSPSH_ID = 1"});
  // The later period is inserted first, so 1 June in row one can only come from sorting by date,
  // not from insertion order. Specialist 2 is the doctor here and the chairman in the other
  // period.
  AddItm(1, "06.06.2024", "10.06.2024", 2);
  AddItm(1, "01.06.2024", "05.06.2024", 1, 2);
  int pairs = -1;
  // The third argument picks the kind of print: 0 the certificate itself, 1 a copy, 2 a duplicate.
  // The number is used for the last two.
  const THospListData d = Shown([this] { Dm->PrintBlank(1, QString(), 0, false); }, &pairs);
  EXPECT_TRUE(d.IsPrimary);
  EXPECT_FALSE(d.IsDubl);
  EXPECT_EQ(d.LpuName, "ГП №1");
  EXPECT_EQ(d.LpuAddr, QString());
  EXPECT_EQ(d.LpuOgrn, "1027200000001");
  EXPECT_EQ(d.DtCreate.toDate(), QDate(2024, 6, 1));
  EXPECT_EQ(d.Surname + "|" + d.Name + "|" + d.Patronymic, "ИВАНОВА|АННА|ПЕТРОВНА");
  EXPECT_EQ(d.DtBirth.toDate(), QDate(1980, 3, 15));
  EXPECT_FALSE(d.IsMale);
  EXPECT_EQ(pairs, 2);
  EXPECT_EQ(d.CdCause + "|" + d.CdCauseAdd, "09|017");
  EXPECT_EQ(d.JobName, "ООО РОМАШКА");
  EXPECT_TRUE(d.IsJobMain && !d.IsJobPart && !d.IsJobEmpl);
  // The main number is filled for a copy only; the certificate and the duplicate leave it empty.
  EXPECT_EQ(d.NmbMain, QString());
  // The first person under care is 8 months old, the second 34 years 5 months.
  EXPECT_EQ(d.Care1AgeMonths, "08");
  // One age field is filled per person: 8 months gives "08" with no years, and 34 years 5 months
  // gives "34" with the 5 months dropped.
  EXPECT_EQ(d.Care1AgeYears, QString());
  EXPECT_EQ(d.Care1FamRel, "38");
  EXPECT_EQ(d.Care1Name, "ИВАНОВ ПЕТР ОЛЕГОВИЧ");
  EXPECT_EQ(d.Care2AgeYears, "34");
  EXPECT_EQ(d.Care2AgeMonths, QString());
  EXPECT_EQ(d.Care2FamRel, QString());
  EXPECT_EQ(d.CsDtBeg.toDate(), QDate(2024, 3, 1));
  EXPECT_EQ(d.CsDtEnd.toDate(), QDate(2024, 3, 10));
  // Periods in start order; the first one with a commission chairman.
  EXPECT_EQ(d.Itm1DtBeg.toDate(), QDate(2024, 6, 1));
  EXPECT_EQ(d.Itm1MdSpc, "ТЕРАПЕВТ ПРЕД ВК");
  // The doctor's name is padded to 14 characters, here ten plus four spaces, so the chairman's
  // name starts at the fifteenth.
  EXPECT_EQ(d.Itm1Doct, "АКУЛОВА АИ    БЫКОВСКИЙ-ЗАДУ");
  EXPECT_EQ(d.Itm2DtBeg.toDate(), QDate(2024, 6, 6));
  EXPECT_EQ(d.Itm2DtEnd.toDate(), QDate(2024, 6, 10));
  EXPECT_EQ(d.Itm2MdSpc, "ТЕРАПЕВТ");
  EXPECT_EQ(d.Itm2Doct, "БЫКОВСКИЙ-ЗАДУ");
  EXPECT_TRUE(VarIsClear(d.Itm3DtBeg));
  EXPECT_TRUE(VarIsClear(d.DtWorkBeg));
  EXPECT_EQ(d.CdOther, "31");
  EXPECT_EQ(d.NmbNext, "100000000002");
  EXPECT_FALSE(Dm->IBqryHspShEdt->Active());  // rows opened for the print are closed again
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();
}

TEST_F(DMHospSheetPrintTest, CopyDuplicateExtensionAndEmptyBlank) {
  MsgRecorder rec;
  AddCert(1, VarNull(), "01.06.2024", "100000000001", "20.06.2024");
  AddItm(1, "01.06.2024", "05.06.2024");
  AddItm(1, "06.06.2024", "10.06.2024", 2);
  AddItm(1, "11.06.2024", "19.06.2024");
  // The copy has its own workplace and the duplicate has none, so the duplicate must take the
  // workplace from the certificate.
  ExecCommitted({"INSERT INTO HOSPSHEETCOPY (HSPSH_ID, HSPSH_NMB, HSPSH_JOB_NAME) VALUES (1, '555555555555', 'Завод')",
                 "INSERT INTO HOSPSHEETDUBL (HSPSH_ID, HSPSH_NMB) VALUES (1, '666666666666')"});
  THospListData c = Shown([this] { Dm->PrintBlank(1, "555555555555", 1, false); });
  EXPECT_EQ(c.JobName, "ЗАВОД");
  EXPECT_TRUE(c.IsJobPart && !c.IsJobMain);
  EXPECT_EQ(c.NmbMain, "100000000001");
  EXPECT_FALSE(c.IsDubl);
  EXPECT_EQ(c.DtWorkBeg.toDate(), QDate(2024, 6, 20));
  EXPECT_EQ(c.Itm3DtEnd.toDate(), QDate(2024, 6, 19));
  THospListData d = Shown([this] { Dm->PrintBlank(1, "666666666666", 2, false); });
  EXPECT_TRUE(d.IsDubl);
  EXPECT_EQ(d.JobName, "ООО РОМАШКА");
  EXPECT_TRUE(d.IsJobMain);
  EXPECT_EQ(d.NmbMain, QString());

  // The extension of the second of three periods: row two only, no sex mark.
  ASSERT_TRUE(Dm->OpenHspShEdt(1));
  // PrintItmBlank takes no argument and prints the current row, so the cursor is first moved to
  // the period of 6 to 10 June.
  Dm->IBqryHspShItmEdt->First();
  Dm->IBqryHspShItmEdt->Next();
  int pairs = -1;
  THospListData e = Shown([this] { Dm->PrintItmBlank(); }, &pairs);
  EXPECT_EQ(pairs, 0);
  EXPECT_EQ(e.Itm2DtBeg.toDate(), QDate(2024, 6, 6));
  EXPECT_EQ(e.Itm2Doct, "БЫКОВСКИЙ-ЗАДУ");
  EXPECT_TRUE(VarIsClear(e.Itm1DtBeg) && VarIsClear(e.Itm3DtBeg) && e.Itm1Doct.isEmpty());
  EXPECT_TRUE(e.Surname.isEmpty() && VarIsClear(e.DtCreate));
  // Printing must not move the user's place in the list; RecNo counts from 1.
  EXPECT_EQ(Dm->IBqryHspShItmEdt->RecNo(), 2);

  THospListData z = Shown([this] { Dm->PrintEmptyBlank(); }, &pairs);
  EXPECT_EQ(pairs, 2);
  EXPECT_TRUE(z.Surname.isEmpty() && z.NmbPar.isEmpty() && VarIsClear(z.DtCreate) && !z.IsPrimary);
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();
}

}  // namespace
