// The institutions book on a fresh database: the edit rules, the delete with
// and without a replacement, the data-packet exchange, the licences and
// print forms, and the window with its departments and contracts windows.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMLPU.h"
#include "CallersWrite.h"
#include "DMUch.h"
#include "DataPacket.h"
#include "FakeCntrct.h"
#include "IBQuery.h"
#include "LPUEdt.h"
#include "PrintQString.h"
#include "PrmDelWithRepl.h"
#include "RefLPU.h"
#include "RefPodr.h"
#include "Screenshot.h"
#include "SqlRows.h"
#include "UframeCmbBox.h"
#include "UnFormFacade.h"
#include "RefWindowFixture.h"

namespace {

// Most tests drive the module directly, without a window; the module is built only when a test
// first asks for it, so rows and tables can be prepared beforehand.
class LpuTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // Code 42 is left short on purpose, to show where codes are padded to six characters.
    // Institution 2 also has LPU_ENABLED 0. The generator starts at 100, clear of the ids given
    // here.
    ExecCommitted({"INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('72', 'Тюменская', 'обл')",
                   "INSERT INTO REG72 (RG72_CD, RG72_NAME) VALUES ('01', 'Абатский')",
                   "INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_ENABLED, LPU_DT_BEG, LPU_UR) VALUES "
                   "(1, '72', '000001', 'Первая больница', 'Первая', 1, '01.01.2000', 1.5)",
                   "INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_ENABLED, LPU_DT_BEG) VALUES "
                   "(2, '72', '42', 'Вторая больница', 'Вторая', 0, '01.01.2000')",
                   "SET GENERATOR GEN_LPU_ID TO 100"});
    // Makes institution 1 the active one for the code under test.
    gPrivVar->LPUId = 1;
  }
  void TearDown() override {
    // The module works on the fixture's database object, so it is released before the base class
    // takes that down.
    Dm2.reset();
    RefWindowTest::TearDown();
  }
  TDtMdLPU* Module() {
    if (!Dm2) {
      Dm2 = std::make_unique<TDtMdLPU>(nullptr, DtMdObj());
      // EXPECT is used because ASSERT returns without a value and does not compile in a function
      // that returns a pointer. Both conditions are null, so institution 2 is listed too.
      EXPECT_TRUE(Dm2->RefreshLpuList(VarNull(), VarNull(), false, QString())) << Dm2->LastError.toStdString();
    }
    return Dm2.get();
  }
  // Answers the next delete dialog: OK, with the candidate of that LPU_ID
  // as replacement (-1: checked, none chosen; 0: without replacement).
  static void AnswerLpuDelete(int replacement) {
    OnModal<TfrmPrmDelWithRepl>([replacement](TfrmPrmDelWithRepl* d) {
      if (replacement != 0) {
        d->chBxDelWithReplace->setChecked(true);
        // Drops any choice the dialog opened with. With -1 the loop below does not run and the box
        // stays ticked without a candidate.
        d->cmbBxLstRepl->setCurrentIndex(-1);
        // The candidate is found by its name, so the test does not depend on the order of the
        // list. Only the ids 1 and 2 are known here.
        for (int i = 0; replacement > 0 && i < d->cmbBxLstRepl->count(); ++i)
          if (d->cmbBxLstRepl->itemText(i).contains(replacement == 1 ? "Первая" : "Вторая")) d->cmbBxLstRepl->setCurrentIndex(i);
      }
      d->btnOk->click();
    });
  }
  std::unique_ptr<TDtMdLPU> Dm2;
};

TEST_F(LpuTest, EditRules) {
  TDtMdLPU* dm = Module();
  // No institution has the id -1, so the data set opens empty and Append starts a new one.
  ASSERT_TRUE(dm->OpenLpuEdt(-1));
  TDataSet* e = dm->IBqryLPUEdt;
  e->Append();
  EXPECT_EQ(e->FieldByName("LPU_ENABLED")->AsInteger(), 0);
  // Each message is expected before the field of the same line is filled. Together the four lines
  // therefore fix the order in which the required fields are checked.
  const struct {
    const char* Field;
    const char* Text;
    const char* Message;
  } steps[] = {{"RGN_CD", "72", "Не введено значение поля 'Код региона'"},
               {"LPU_CD", "42", "Не введено значение поля 'Код ЛПУ'"},
               {"LPU_NAME", "Новая", "Не введено значение поля 'Наименование полное'"},
               {"LPU_DT_BEG", "01.01.2020", "Не введено значение поля 'Дата нач'"}};
  for (const auto& s : steps) {
    EXPECT_FALSE(dm->ApplyLpuEdt());
    EXPECT_EQ(dm->LastError, QString::fromUtf8(s.Message));
    // The field can only be written in an edit state, so a data set found browsing after the
    // refused save is put back into it.
    if (e->State() == dsBrowse) e->Edit();
    e->FieldByName(s.Field)->SetText(QString::fromUtf8(s.Text));
  }
  // The typed 42 was padded with zeros to six characters.
  EXPECT_EQ(e->FieldByName("LPU_CD")->AsString(), "000042");
  // Blanks and a decimal comma are accepted, and 2,46 is read back as 2.5, with one decimal. The
  // coefficient 1.1234567 is read back as 1.12346, with five.
  e->FieldByName("LPU_UR")->SetText(" 2,46 ");
  e->FieldByName("LPU_KOEF_D")->SetText("1.1234567");
  e->FieldByName("RG72_CD")->SetText("01");
  EXPECT_EQ(e->FieldByName("RG72_NAME")->AsString(), "Абатский");
  // An unknown district code must raise, whatever the text, and must not replace the good one: the
  // saved row below still has 01.
  EXPECT_FALSE(Raised([e] { e->FieldByName("RG72_CD")->SetText("99"); }).isEmpty());
  ASSERT_TRUE(dm->ApplyLpuEdt()) << dm->LastError.toStdString();
  EXPECT_EQ(Text("SELECT LPU_CD || '|' || LPU_UR || '|' || LPU_KOEF_D || '|' || RG72_CD FROM LPU WHERE LPU_NAME = 'Новая'"),
            "000042|2.5|1.12346|01");
  // An empty code keeps the one there.
  ASSERT_TRUE(dm->OpenLpuEdt(1));
  e->Edit();
  e->FieldByName("LPU_CD")->SetText("  ");
  EXPECT_EQ(e->FieldByName("LPU_CD")->AsString(), "000001");
}

// A failed save inside the caller's transaction leaves it and his work to him.
TEST_F(LpuTest, AFailedSaveLeavesTheCallersTransaction) {
  // The trigger makes the database refuse every update of LPU. The failure thus comes from the
  // write itself, after the module's own checks have passed.
  ExecCommitted({"CREATE EXCEPTION E_LPU_TEST 'Запись запрещена'",
                 "CREATE TRIGGER LPU_TEST FOR LPU BEFORE UPDATE AS BEGIN EXCEPTION E_LPU_TEST; END"});
  TDtMdLPU* dm = Module();
  ASSERT_TRUE(dm->OpenLpuEdt(1));
  TDataSet* e = dm->IBqryLPUEdt;
  EXPECT_TRUE(callers::WorkSurvives(DtMdObj(), [&] {
    e->Edit();
    e->FieldByName("LPU_NAME")->SetText("Другая");
    // The refusal must come back as false with a text in LastError, not as an exception leaving
    // the lambda.
    EXPECT_FALSE(dm->ApplyLpuEdt());
    EXPECT_FALSE(dm->LastError.isEmpty());
  }));
}

TEST_F(LpuTest, DeleteWithAndWithoutReplacement) {
  // One row in each of three tables refers to institution 2, so the plain delete has three lines
  // to report.
  ExecCommitted({"INSERT INTO PODR (PODR_ID, LPU_ID) VALUES (5, 2)", "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID) VALUES (6, 2)",
                 "INSERT INTO VISITMED (VISMD_CD, LPU_ID) VALUES (7, 2)"});
  TDtMdLPU* dm = Module();
  TDataSet* q = dm->IBqryLPU;
  ASSERT_TRUE(q->Locate("LPU_ID", 2));
  // With dependants: one line per referring table, nothing deleted.
  AnswerLpuDelete(0);
  EXPECT_FALSE(dm->DeleteLpu(q));
  // Every line ends with a line break, so the split leaves an empty last part that must not be
  // counted.
  const QStringList lines = dm->LastError.split("\r\n", Qt::SkipEmptyParts);
  EXPECT_EQ(lines.size(), 3) << dm->LastError.toStdString();
  for (const QString& l : lines) EXPECT_TRUE(l.startsWith("Существуют зависимые объекты в таблице: ")) << l.toStdString();
  // Checked without a choice, and the institution itself, are refused.
  AnswerLpuDelete(-1);
  EXPECT_FALSE(dm->DeleteLpu(q));
  EXPECT_EQ(dm->LastError, "Не указан код замены!");
  // Answering with 2 chooses the very institution being deleted.
  AnswerLpuDelete(2);
  EXPECT_FALSE(dm->DeleteLpu(q));
  EXPECT_EQ(dm->LastError, "Код замены не может быть равен удаляемому");
  EXPECT_EQ(Count("LPU", "WHERE LPU_ID = 2"), 1);
  // A replacement takes every reference and the institution goes.
  AnswerLpuDelete(1);
  ASSERT_TRUE(dm->DeleteLpu(q)) << dm->LastError.toStdString();
  EXPECT_EQ(Count("LPU", "WHERE LPU_ID = 2"), 0);
  // Each table has a single row, so the cross join gives one line, and "111" means that all three
  // now name institution 1. A lost row would leave no result at all.
  EXPECT_EQ(Text("SELECT P.LPU_ID || C.LPU_ID || V.LPU_ID FROM PODR P, CONTRACT C, VISITMED V"), "111");
}

// Rows both institutions have keep the replacement's (its values win), the
// deleted one's others move: no price of one kind and date twice, no key
// violation on a licence or print form of the same key.
TEST_F(LpuTest, DeleteWithReplacementMergesCollidingRows) {
  // Price 3 matches price 1 in service, kind, date and the NULL region type, and price 4 matches
  // price 2, so both are dropped. Price 5 has region type 2, which institution 1 lacks, so it
  // moves. Likewise the licence of 2021 and print form 6 move, while those of an equal key give
  // way.
  ExecCommitted({"INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, USLPR_DT, RGNTP_CD, USLPR_PRICE) VALUES "
                 "(1, 1, 11, 1, '01.01.2024', NULL, 100)",
                 "INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, USLPR_DT, RGNTP_CD, USLPR_PRICE) VALUES "
                 "(2, 1, 11, 1, '01.01.2024', 1, 110)",
                 "INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, USLPR_DT, RGNTP_CD, USLPR_PRICE) VALUES "
                 "(3, 2, 11, 1, '01.01.2024', NULL, 200)",
                 "INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, USLPR_DT, RGNTP_CD, USLPR_PRICE) VALUES "
                 "(4, 2, 11, 1, '01.01.2024', 1, 210)",
                 "INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, USLPR_DT, RGNTP_CD, USLPR_PRICE) VALUES "
                 "(5, 2, 11, 1, '01.01.2024', 2, 220)",
                 "INSERT INTO LPULICENSE (LPU_ID, LPULIC_DT_BEG, LPULIC_DESCR) VALUES (1, '01.01.2020', 'своя')",
                 "INSERT INTO LPULICENSE (LPU_ID, LPULIC_DT_BEG, LPULIC_DESCR) VALUES (2, '01.01.2020', 'чужая')",
                 "INSERT INTO LPULICENSE (LPU_ID, LPULIC_DT_BEG, LPULIC_DESCR) VALUES (2, '01.01.2021', 'новая')",
                 "INSERT INTO CONTRACTPRINTFORM (CNTRCTPRNFRM_ID, LPU_ID, CNTRCTPRNFRM_NAME) VALUES (5, 1, 'своя')",
                 "INSERT INTO CONTRACTPRINTFORM (CNTRCTPRNFRM_ID, LPU_ID, CNTRCTPRNFRM_NAME) VALUES (5, 2, 'чужая')",
                 "INSERT INTO CONTRACTPRINTFORM (CNTRCTPRNFRM_ID, LPU_ID, CNTRCTPRNFRM_NAME) VALUES (6, 2, 'новая')",
                 // numberings of one year and kind: the higher last number stays, whichever institution had it
                 "INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_VAL_LAST) VALUES (1, 2024, 1, 12)",
                 "INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_VAL_LAST) VALUES (2, 2024, 1, 57)",
                 "INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_VAL_LAST) VALUES (1, 2024, 2, 40)",
                 "INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_VAL_LAST) VALUES (2, 2024, 2, 5)",
                 "INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_VAL_LAST) VALUES (2, 2024, 3, 9)"});
  TDtMdLPU* dm = Module();
  ASSERT_TRUE(dm->IBqryLPU->Locate("LPU_ID", 2));
  AnswerLpuDelete(1);
  ASSERT_TRUE(dm->DeleteLpu(dm->IBqryLPU)) << dm->LastError.toStdString();
  EXPECT_EQ(Count("LPU", "WHERE LPU_ID = 2"), 0);
  EXPECT_EQ(SqlRows(Db(), "SELECT USLPR_ID, LPU_ID, RGNTP_CD, USLPR_PRICE FROM USLPRICE ORDER BY USLPR_ID"),
            QStringList({"1,1,NULL,100", "2,1,1,110", "5,1,2,220"}));
  EXPECT_EQ(SqlRows(Db(), "SELECT LPU_ID, LPULIC_DT_BEG, LPULIC_DESCR FROM LPULICENSE ORDER BY LPULIC_DT_BEG"),
            QStringList({"1,01.01.2020,своя", "1,01.01.2021,новая"}));
  EXPECT_EQ(SqlRows(Db(), "SELECT CNTRCTPRNFRM_ID, LPU_ID, CNTRCTPRNFRM_NAME FROM CONTRACTPRINTFORM ORDER BY 1"),
            QStringList({"5,1,своя", "6,1,новая"}));
  // For kind 1 the deleted institution's 57 beats 12, for kind 2 the replacement's 40 beats 5, and
  // for kind 3 there is no counterpart, so 9 simply moves.
  EXPECT_EQ(SqlRows(Db(), "SELECT LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_VAL_LAST FROM DOCNMB ORDER BY DNMBTP_ID"),
            QStringList({"1,2024,1,57", "1,2024,2,40", "1,2024,3,9"}));
  // GROUP BY puts NULLs into one group, so a doubled price without a region type would be found
  // too.
  EXPECT_EQ(Count("(SELECT USL_CD FROM USLPRICE GROUP BY LPU_ID, USL_CD, TPP_CD, USLPR_DT, RGNTP_CD HAVING COUNT(*) > 1)"), 0);
}

// Every column that names an institution, found in the catalogue (a table
// made after the script too), follows the replacement: districts, patients'
// attachments, settings (the replacement's own value of a code kept),
// registry items and rows; the numbers freed under the deleted one are
// dropped. Any such row refuses a plain delete, named by its caption or by
// its table.
TEST_F(LpuTest, DeleteWithReplacementMovesEveryReference) {
  // The table is unknown to the program, so only a search of the catalogue at run time can find
  // its column.
  ExecCommitted({"CREATE TABLE T_LPUREF (LPU_ID INTEGER)"});
  TDtMdLPU* dm = Module();
  ASSERT_TRUE(dm->IBqryLPU->Locate("LPU_ID", 2));
  for (const char* table : {"UCH", "T_LPUREF"}) {
    SCOPED_TRACE(table);
    // Both tables are emptied before one row is written, so the refusal must name exactly the
    // table of this pass.
    ExecCommitted({"DELETE FROM UCH", "DELETE FROM T_LPUREF",
                   QString::fromUtf8(table) == "UCH" ? "INSERT INTO UCH (UCH_CD, LPU_ID, UCH_NMB) VALUES (7, 2, '7')"
                                                      : "INSERT INTO T_LPUREF (LPU_ID) VALUES (2)"});
    AnswerLpuDelete(0);
    EXPECT_FALSE(dm->DeleteLpu(dm->IBqryLPU));
    // The whole text is compared, so a second table reported by mistake would fail here as well.
    EXPECT_EQ(dm->LastError, QStringLiteral("Существуют зависимые объекты в таблице: %1\r\n").arg(QLatin1String(table)));
    EXPECT_EQ(Count("LPU", "WHERE LPU_ID = 2"), 1);
  }
  // The last pass of the loop emptied UCH but left its row in T_LPUREF, so only the district has
  // to be written again. REESTR names the institution in a column called LPU_ID_DIR, which must be
  // found as well.
  ExecCommitted({"INSERT INTO UCH (UCH_CD, LPU_ID, UCH_NMB) VALUES (7, 2, '7')",
                 "INSERT INTO PERSLPU (PRSLPU_ID, LPU_ID, PRS_ID) VALUES (8, 2, 1)",
                 "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (1, 'T_SETTING', 'своя')",
                 "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (2, 'T_SETTING', 'чужая')",
                 "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (2, 'T_OTHER', 'вторая')",
                 "INSERT INTO DOCNMBDEL (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMBD_VAL) VALUES (2, 1, 2024, 5)",
                 "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID) VALUES (9, 2)",
                 "INSERT INTO REESTR (LPU_ID_DIR) VALUES (2)"});
  AnswerLpuDelete(1);
  ASSERT_TRUE(dm->DeleteLpu(dm->IBqryLPU)) << dm->LastError.toStdString();
  EXPECT_EQ(Count("LPU", "WHERE LPU_ID = 2"), 0);
  // DOCNMBDEL is checked for both ids, because its rows must be dropped and not moved to
  // institution 1.
  for (const char* where : {"UCH WHERE LPU_ID = 2", "PERSLPU WHERE LPU_ID = 2", "GLBVAR WHERE LPU_ID = 2",
                            "DOCNMBDEL WHERE LPU_ID IN (1, 2)", "OSSIDHDITM WHERE LPU_ID = 2", "T_LPUREF WHERE LPU_ID = 2",
                            "REESTR WHERE LPU_ID_DIR = 2"})
    EXPECT_EQ(Text(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(where))), "0") << where;
  // The prefix limits the result to the settings written by this test. T_SETTING existed for both,
  // so the replacement's value stays, while T_OTHER had no counterpart and moves.
  EXPECT_EQ(SqlRows(Db(), "SELECT LPU_ID, GLBV_CD, GLBV_VALUE FROM GLBVAR WHERE GLBV_CD STARTING WITH 'T_' ORDER BY GLBV_CD"),
            QStringList({"1,T_OTHER,вторая", "1,T_SETTING,своя"}));
  EXPECT_EQ(Text("SELECT (SELECT COUNT(*) FROM PERSLPU WHERE LPU_ID = 1) || (SELECT COUNT(*) FROM T_LPUREF WHERE LPU_ID = 1) || "
                 "(SELECT COUNT(*) FROM REESTR WHERE LPU_ID_DIR = 1) FROM RDB$DATABASE"),
            "111");
  // The replacement's districts book shows the merged district.
  TDtMdUch uch(nullptr, DtMdObj());
  // The districts module is created after the delete, so it reads the moved row from the database.
  uch.OpenUch(1, VarNull());
  EXPECT_TRUE(uch.IBqryUch->Locate("UCH_CD", 7));
}

TEST_F(LpuTest, ExchangeFile) {
  TDtMdLPU* dm = Module();
  // The directory and the files in it are removed when the object goes out of scope.
  QTemporaryDir dir;
  const QString file = dir.filePath("LPU.XML");
  ASSERT_TRUE(dm->ExportToXml(file));
  EXPECT_EQ(Text("SELECT LPU_CD FROM LPU WHERE LPU_ID = 2"), "42");  // the database is not rewritten
  TClientDataSet packet;
  ReadDataPacket(file, packet);
  ASSERT_EQ(packet.RecordCount(), 2);
  ASSERT_TRUE(packet.Locate("LPU_ID", 2));
  // The code is padded only in the exported packet; the table still holds 42, as checked above.
  EXPECT_EQ(packet.FieldByName("LPU_CD")->AsString(), "000042");
  EXPECT_EQ(packet.FieldByName("LPU_DT_BEG")->AsDate(), QDate(2000, 1, 1));
  EXPECT_EQ(packet.FieldCount(), 14);
  // Into a book without the institutions: the same ones come back.
  ExecCommitted({"DELETE FROM LPU"});
  ASSERT_TRUE(dm->ImportFromXml(file));
  EXPECT_EQ(Text("SELECT LIST(RGN_CD || LPU_CD || LPU_NAME || LPU_NAME_SH, ',') FROM (SELECT * FROM LPU ORDER BY LPU_CD)"),
            "72000001Первая больницаПервая,72000042Вторая больницаВторая");
  // A file code "42" finds 000042; a null short name clears it; other columns stay.
  ExecCommitted({"UPDATE LPU SET LPU_UR = 3.5, LPU_NAME_SH = 'Старое' WHERE LPU_CD = '000042'"});
  QFile f(dir.filePath("Short.XML"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // LPU_NAME_SH is declared as a field but absent from the row, which makes it null, so the import
  // clears it. LPU_UR is not declared at all, so the import must leave its 3.5 alone.
  f.write(R"(<?xml version="1.0" encoding="UTF-8"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)"
          R"(<FIELD attrname="RGN_CD" fieldtype="string" WIDTH="2"/><FIELD attrname="LPU_CD" fieldtype="string" WIDTH="6"/>)"
          R"(<FIELD attrname="LPU_NAME" fieldtype="string" WIDTH="240"/><FIELD attrname="LPU_NAME_SH" fieldtype="string" WIDTH="80"/>)"
          R"(<FIELD attrname="LPU_ENABLED" fieldtype="i4"/></FIELDS></METADATA><ROWDATA>)"
          R"(<ROW RGN_CD="72" LPU_CD="42" LPU_NAME="Переименована" LPU_ENABLED="1"/></ROWDATA></DATAPACKET>)");
  f.close();
  ASSERT_TRUE(dm->ImportFromXml(f.fileName()));
  // Still two rows: the file code was padded before the search, so the row was updated and no
  // third one added.
  EXPECT_EQ(Count("LPU"), 2);
  EXPECT_EQ(Text("SELECT LPU_NAME || '|' || COALESCE(LPU_NAME_SH, 'NULL') || '|' || LPU_ENABLED || '|' || LPU_UR FROM LPU "
                 "WHERE LPU_CD = '000042'"),
            "Переименована|NULL|1|3.5");
  // A broken packet names the file and writes nothing.
  MsgRecorder boxes;
  QFile bad(dir.filePath("Bad.XML"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Well-formed XML, but without the metadata that declares the fields.
  bad.write("<DATAPACKET><ROWDATA/></DATAPACKET>");
  bad.close();
  EXPECT_FALSE(dm->ImportFromXml(bad.fileName()));
  // A single box is expected for the failed import, and it has to name the file.
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].contains(bad.fileName())) << boxes.Texts()[0].toStdString();
}

TEST_F(LpuTest, LicencesPrintFormsAndTheCloseCheck) {
  TDtMdLPU* dm = Module();
  MsgRecorder boxes;
  // The licences and print forms below belong to the current institution, so it is chosen before
  // anything is appended.
  ASSERT_TRUE(dm->IBqryLPU->Locate("LPU_ID", 1));
  TDataSet* lic = dm->IBqryLPULic;
  lic->Append();
  // A refused post leaves the new row pending, so the date can be filled in and the same row
  // posted next.
  EXPECT_EQ(Raised([lic] { lic->Post(); }), "Не указано значение поля 'Дата нач'");
  lic->FieldByName("LPULIC_DT_BEG")->SetText("01.01.2020");
  lic->Post();
  lic->Append();
  lic->FieldByName("LPULIC_DT_BEG")->SetText("01.01.2021");
  lic->Post();
  EXPECT_EQ(Count("LPULICENSE", "WHERE LPU_ID = 1"), 2);
  // The recorder now answers No to questions, so both deletes below are given up and come back as
  // "(silent)".
  boxes.SetAnswer(false);
  EXPECT_EQ(Raised([lic] { lic->Delete(); }), "(silent)");
  EXPECT_EQ(boxes.Last(), "Удалить запись с Дата нач: 01.01.2021 ?");
  TDataSet* frm = dm->IBqryCntrctPrnFrm;
  frm->Append();
  // The code is checked before the name: the first refusal asks for the code, and the name is
  // asked for only once that is set.
  EXPECT_EQ(Raised([frm] { frm->Post(); }), "Не введено значение поля 'Код'");
  frm->FieldByName("CNTRCTPRNFRM_ID")->SetText("3");
  EXPECT_EQ(Raised([frm] { frm->Post(); }), "Не введено значение поля 'Наименование'");
  frm->FieldByName("CNTRCTPRNFRM_NAME")->SetText("Договор");
  frm->Post();
  EXPECT_EQ(Raised([frm] { frm->Delete(); }), "(silent)");
  EXPECT_EQ(boxes.Last(), "Удалить запись с Код: 3 ?");
  // Two open licences: Yes keeps the window, No lets it close.
  boxes.Clear();
  // Neither licence has an end date, so both count as active and each check asks its question. The
  // first answer is Yes, the second No.
  boxes.QueueAnswers({true, false});
  EXPECT_FALSE(dm->CheckActiveLicenses());
  EXPECT_TRUE(dm->CheckActiveLicenses());
  EXPECT_EQ(boxes.Last(), "Для списка ЛПУ: 000001 обнаружено более одной активной лицензии. Будете исправлять?");
}

TEST_F(LpuTest, WindowActionsAndMenu) {
  TFakeCntrct::RegisterIfMissing();
  // The window's actions open these forms through the registry, so the classes must be registered
  // before the triggers.
  RegisterFormClass<TfrmRefPodr>(QStringLiteral("TfrmRefPodr"));
  TFormFacade facade(DtMdObj(), nullptr, nullptr);
  gFormFacade = &facade;
  // Resets the global pointer however the test ends, also when an ASSERT returns early. Being
  // declared after facade, it is destroyed first, so the pointer never outlives the object.
  struct TFacadeGone {
    ~TFacadeGone() { gFormFacade = nullptr; }
  } facadeGone;
  auto* w = Open<TfrmRefLPU>("Справочник|Регламентированный|ЛПУ");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "ЛПУ");
  // The window has its own module, separate from the one Module() would build.
  TDataSet* q = w->DtMdLPU->IBqryLPU;
  EXPECT_EQ(q->RecordCount(), 2);
  ASSERT_TRUE(q->Locate("LPU_ID", 1));
  w->UpdateOwnActions();
  EXPECT_EQ(w->lblRgn->text(), "Тюменская обл");
  // The departments and contracts of the institution.
  w->actPodr->trigger();
  TfrmRefPodr* podr = nullptr;
  // The departments window is a child of this one; the loop keeps the last one found.
  for (auto* f : w->findChildren<TfrmRefPodr*>()) podr = f;
  ASSERT_NE(podr, nullptr);
  EXPECT_EQ(podr->windowTitle(), "Подразделение ЛПУ (Первая больница)");
  w->actContract->trigger();
  auto* fake = dynamic_cast<TFakeCntrct*>(w->CntrctForm.data());
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(fake->windowTitle(), "Договор (ЛПУ)");
  EXPECT_EQ(fake->Kind, 4);
  EXPECT_EQ(fake->Descr, "000001 Первая больница; 72 Тюменская обл");
  // The edit dialog through "Изменить".
  OnModal<TfrmLPUEdt>([](TfrmLPUEdt* d) {
    EXPECT_EQ(qobject_cast<QLineEdit*>(d->Editor("LPU_NAME"))->text(), "Первая больница");
    SaveScreenshot(*d, "frmLPUEdt");
    // Cancel ends the dialog without a save.
    d->btnCancel->click();
  });
  w->actLPUEdt->trigger();
  SaveScreenshot(*w, "frmRefLPU");
  // With no active institution, "Текущее активное ЛПУ" shows nothing.
  gPrivVar->LPUId = -1;
  // click is used so that the handler runs, as it does for a user, and reads the list again.
  w->chBxShowLPUActive->click();
  EXPECT_EQ(q->RecordCount(), 0);
  // All of these actions work on a current institution, so an empty list must disable every one of
  // them.
  for (QAction* a : {w->actLPUEdt, w->actLPUDel, w->actPodr, w->actContract, w->actDataExport})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  delete fake;
}

}  // namespace
