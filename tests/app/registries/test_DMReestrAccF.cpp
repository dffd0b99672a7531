// The invoice of a registry account: the editing rules of its items, the
// printing by output format as the recorder captured it, the report
// variables; and the account record's insert and update.
#include "ClientDataSet.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "OssidAcc.h"
#include "RegistryAccFixture.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {

// Takes the field by its column name. Values read through it belong to the record the dataset is
// on at that moment, so a Next, Append or Post between two calls changes what is read. The result
// is used without a null check, so the name has to be a column of the dataset.
TField* F(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name)); }

}  // namespace

using DMReestrAccFTest = RegistryAccTest;

// One dataset goes through edit, append and delete in turn, and each step starts from the record
// the step before it left current: the item changed is the one reached by Next, and the item
// deleted is the one appended.
TEST_F(DMReestrAccFTest, InvoiceItemsFollowTheirEditingRules) {
  OpenAccounts();
  TDataSet* fi = Dm->IBqryOssidAccFI();
  EXPECT_EQ(Dm->dSrcOssidAccFI()->DataSet(), fi);
  // Quantities: the main one alone without an additional one, else both.
  ASSERT_EQ(fi->RecordCount(), 2);
  EXPECT_EQ(F(fi, "C_OSSIDACCFI_QTTY")->AsString(), QStringLiteral("1"));
  fi->Next();
  EXPECT_EQ(F(fi, "C_OSSIDACCFI_QTTY")->AsString(), QStringLiteral("2.5 / 3"));
  EXPECT_EQ(F(fi, "C_OSSIDACCFI_SIZE")->AsString(), QStringLiteral("пос / усл"));

  // A changed item is written at once.
  fi->Edit();
  // Only the quantity is assigned, yet the sum is what gets checked: 4 units are stored as 16, so
  // the sum follows the quantity at a price of 4.
  F(fi, "OSSIDACCFI_QTTY_MAIN")->SetAsFloat(4);
  fi->Post();
  // Asks the table by a query of its own, not the dataset, so a value that only reached the
  // dataset's buffer would not pass.
  EXPECT_EQ(Value("SELECT OSSIDACCFI_SM FROM OSSIDACCOUNTFITM WHERE OSSIDACC_ID = 500 AND OSSIDACCFI_N_REC = 2")
                .toString(),
            QStringLiteral("16"));
  // A new item takes the account; without a number it is refused and stays in edit.
  fi->Append();
  // The test never sets the account. It has to come from the account that is current when the item
  // is appended.
  EXPECT_EQ(F(fi, "OSSIDACC_ID")->AsInteger(), int(cAccFree));
  EXPECT_THROW(fi->Post(), std::exception);
  // Staying in insert matters to the steps below: they fill this same record and post it again,
  // with no second Append.
  EXPECT_EQ(fi->State(), dsInsert);
  // An unknown code is refused; a known one fills the name and units.
  EXPECT_THROW(F(fi, "USL_CD_JOIN")->SetAsString(QStringLiteral("ZZZ")), std::exception);
  // Setting the joined code does the lookup: A01 brings service 1, its name and its main unit into
  // the record.
  F(fi, "USL_CD_JOIN")->SetAsString(QStringLiteral("A01"));
  EXPECT_EQ(F(fi, "USL_ID")->AsInteger(), 1);
  EXPECT_EQ(F(fi, "OSSIDACCFI_NAME")->AsString(), QStringLiteral("Прием врача"));
  EXPECT_EQ(F(fi, "SIZE_NAME_MAIN")->AsString(), QStringLiteral("пос"));
  // Quantity times price gives the sum.
  F(fi, "OSSIDACCFI_QTTY_MAIN")->SetAsFloat(3);
  // 3 x 12.5 = 37.5. The sum is already in the field before Post, so it is worked out when the
  // values are set and not when they are saved.
  F(fi, "OSSIDACCFI_PRICE")->SetAsFloat(12.5);
  EXPECT_DOUBLE_EQ(F(fi, "OSSIDACCFI_SM")->AsFloat(), 37.5);
  // The number was the one thing the refused Post lacked; with it the same record is saved.
  F(fi, "OSSIDACCFI_N_REC")->SetAsInteger(3);
  fi->Post();
  EXPECT_EQ(Value("SELECT OSSIDACCFI_SM || ';' || USL_ID || ';' || OSSIDACCFI_NAME FROM OSSIDACCOUNTFITM "
                  "WHERE OSSIDACC_ID = 500 AND OSSIDACCFI_N_REC = 3")
                .toString(),
            QStringLiteral("37.50;1;Прием врача"));
  // The dataset must stay on the new item after Post, because Delete below works on the current
  // record and its question names number 3.
  EXPECT_EQ(F(fi, "OSSIDACCFI_N_REC")->AsInteger(), 3);

  // Delete: Cancel keeps the item without a message; OK removes it.
  Boxes->Clear();
  // An answer is queued before the call that asks, since nobody is there to press a button; false
  // stands for Cancel.
  Boxes->QueueAnswer(false);
  // Cancel comes out of Delete as EAbort, which stops the deletion before the table is touched:
  // the count stays at 3, the two items of the fixture and the one added.
  EXPECT_THROW(fi->Delete(), EAbort);
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Удалить запись с №: 3 ?"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDACCOUNTFITM WHERE OSSIDACC_ID = 500").toInt(), 3);
  Boxes->QueueAnswer(true);
  fi->Delete();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDACCOUNTFITM WHERE OSSIDACC_ID = 500").toInt(), 2);
}

// An invoice item of a service whose id is beyond 16 bits: added, saved, read back.
TEST_F(DMReestrAccFTest, ServiceIdsBeyondSixteenBits) {
  // 40000 is above 32767, the highest signed 16-bit number; cut to that width it would come back
  // as -25536. The service is stored before the accounts are opened, so that its code can be
  // looked up.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_CD_EXT, USL_ACCFI_NAME, SIZE_ID_MAIN, USL_DT_BEG) "
                 "VALUES (40000, 'C40', 'C40.1', 'Осмотр', 1, '01.01.2000')"});
  OpenAccounts();
  TDataSet* fi = Dm->IBqryOssidAccFI();
  fi->Append();
  F(fi, "USL_CD_JOIN")->SetAsString(QStringLiteral("C40"));
  EXPECT_EQ(F(fi, "USL_ID")->AsInteger(), 40000);
  F(fi, "OSSIDACCFI_N_REC")->SetAsInteger(3);
  fi->Post();
  EXPECT_EQ(Value("SELECT USL_ID FROM OSSIDACCOUNTFITM WHERE OSSIDACC_ID = 500 AND OSSIDACCFI_N_REC = 3").toInt(), 40000);
  // Opening again makes the checks below read the stored item, not the buffer that was just
  // posted. The dataset is asked for again as well, in place of the earlier pointer.
  OpenAccounts();
  fi = Dm->IBqryOssidAccFI();
  ASSERT_TRUE(fi->Locate(QStringLiteral("OSSIDACCFI_N_REC"), 3));
  EXPECT_EQ(F(fi, "USL_ID")->AsInteger(), 40000);
  EXPECT_EQ(F(fi, "USL_CD_JOIN")->AsString(), QStringLiteral("C40"));
}

// An empty account id is no error: the call succeeds, but the items' data source is left without a
// dataset, so there is nothing to show or to append to.
TEST_F(DMReestrAccFTest, NoAccountLeavesTheItemsUnoffered) {
  QString err;
  ASSERT_TRUE(Dm->OpenOssidAcc(cItmCntrct, QVariant(), err)) << err.toStdString();
  EXPECT_EQ(Dm->dSrcOssidAccFI()->DataSet(), nullptr);
}

TEST_F(DMReestrAccFTest, InvoicePrintsWithTheTemplateOfItsOutputFormat) {
  // The templates must be in place before printing; without one the print stops at a message, as
  // the next test shows.
  for (const char* t : {"OssidAccF.fr3", "OssidAccFHT_72.fr3"}) CopyTemplate(t);
  struct Case {
    int Fmt;
    const char* Template;
    QStringList Order;  // OSSIDACCFI_N_REC as printed
  } cases[] = {
      // Ordinary: program type first (item 1 has program type 1, item 2 none).
      {0, "OssidAccF.fr3", {"2", "1"}},
      {8, "OssidAccFHT_72.fr3", {"2", "1"}},
  };
  for (const Case& c : cases) {
    // The format is changed in the table, so the accounts have to be opened again before the print
    // can see it. The recorder is cleared for each case too, or the count of preparations would
    // run on to 2.
    ExecCommitted({QStringLiteral("UPDATE OSSIDACCOUNT SET OSSIDACC_FMTOUT_ID = %1 WHERE OSSIDACC_ID = 500").arg(c.Fmt)});
    OpenAccounts();
    Recorder.Clear();
    Dm->PrintOssidAccF();
    EXPECT_TRUE(Recorder.TemplatePath.endsWith(QLatin1String(c.Template))) << c.Fmt;
    EXPECT_EQ(Recorder.Preparations, 1) << c.Fmt;
    // Compares the item numbers in the order the report received them. Item 2 has no program type
    // and an empty one sorts first, hence 2 before 1.
    EXPECT_EQ(LinkColumn("frxDBDSOssidAccFI", "OSSIDACCFI_N_REC"), c.Order) << c.Fmt;
    EXPECT_NE(Recorder.VariableAnswer(QStringLiteral("SummPropOssidAccF")).toString(), QString()) << c.Fmt;
    // The print has to close its item set when it is done, so that the next format starts from a
    // fresh one.
    EXPECT_FALSE(Dm->clDSOssidAccFI()->Active());
  }
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join('|').toStdString();
}

// No template is copied here. The path in the message depends on where the test runs, so only its
// beginning and end are compared.
TEST_F(DMReestrAccFTest, MissingTemplatePrintsNothing) {
  OpenAccounts();
  Dm->PrintOssidAccF();
  EXPECT_EQ(Recorder.Preparations, 0);
  EXPECT_TRUE(Boxes->Last().startsWith(QStringLiteral("Файл отчета: "))) << Boxes->Last().toStdString();
  EXPECT_TRUE(Boxes->Last().endsWith(QStringLiteral(" не найден")));
}

TEST_F(DMReestrAccFTest, PreferentialProsthodonticsPrintsByPrivilegeCategory) {
  CopyTemplate("OssidAccFStomPrvlg.fr3");
  CopyTemplate("MsgLog.fr3");
  // Puts the rows of the item that have no contract on account 500, then gives three of them a
  // document each: the row of insurer 7 the one with code 926, the row without an insurer 825, and
  // the row of case 200 code 100. The rest keep none.
  ExecCommitted({
      "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (1, '926', 'Тыл')",
      "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (2, '825', 'Прочие')",
      "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (3, '100', 'Иные')",
      "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID) VALUES (10, 300, 1)",
      "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID) VALUES (11, 300, 2)",
      "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID) VALUES (12, 300, 3)",
      "UPDATE OSSIDACCOUNT SET OSSIDACC_FMTOUT_ID = 2 WHERE OSSIDACC_ID = 500",
      "UPDATE REESTR SET OSSIDACC_ID = 500 WHERE OSSIDHDITM_ID = 10 AND CNTRCT_ID IS NULL",
      "UPDATE REESTR SET PRSPRVLG_ID = 10 WHERE PRSCS_CD = 100 AND INSC_CD = 7",
      "UPDATE REESTR SET PRSPRVLG_ID = 11 WHERE PRSCS_CD = 100 AND INSC_CD IS NULL",
      "UPDATE REESTR SET PRSPRVLG_ID = 12 WHERE PRSSL_ID = 200",
  });
  // The oncology and the open rows have no document: the question, then the list.
  OpenAccounts();
  // One answer is queued because one question is expected; true asks for the list to be printed
  // too.
  Boxes->QueueAnswer(true);
  Dm->PrintOssidAccF();
  EXPECT_EQ(Boxes->Texts(),
            QStringList{"Обнаружен список пациентов без льготного документа. Вывести его на печать?"});
  // Two preparations: the list of patients and the invoice. The template path recorded at the end
  // is the invoice's.
  EXPECT_EQ(Recorder.Preparations, 2);
  EXPECT_TRUE(Recorder.TemplatePath.endsWith(QLatin1String("OssidAccFStomPrvlg.fr3")));
  // The heading depends on the privilege code, not on the stored name: 926 has its own, while 825
  // and 100 both come under the heading with 825. Those two rows stay separate, with sums 40 and
  // 51.
  EXPECT_EQ(LinkColumn("frxDBDSOssidAccFI2", "PRVLG_NAME"),
            (QStringList{"Труженники тыла (926)", "Прочие категории (825)", "Прочие категории (825)"}));
  EXPECT_EQ(LinkColumn("frxDBDSOssidAccFI2", "USL_SM"), (QStringList{"100", "40", "51"}));
  QStringList lst;
  // False means that somebody lacks a document. Two rows lack one but belong to the same patient,
  // who is listed once.
  EXPECT_FALSE(Dm->GetPrsNoPrvlgLst(cAccFree, lst));
  EXPECT_EQ(lst, QStringList{"300, Петров Иван Сергеевич, М, 01.02.1970"});

  // No: only the invoice; with every row documented, no question.
  Boxes->Clear();
  // Without clearing, the two earlier preparations would be counted in and the invoice alone would
  // give 3.
  Recorder.Clear();
  Boxes->QueueAnswer(false);
  Dm->PrintOssidAccF();
  EXPECT_EQ(Recorder.Preparations, 1);
  // Now no row is left without a document, so no answer is queued for the next print, and the
  // patient check turns to true.
  ExecCommitted({"UPDATE REESTR SET PRSPRVLG_ID = 11 WHERE PRSPRVLG_ID IS NULL"});
  Boxes->Clear();
  Dm->PrintOssidAccF();
  EXPECT_TRUE(Boxes->Texts().isEmpty());
  EXPECT_TRUE(Dm->GetPrsNoPrvlgLst(cAccFree, lst));
}

TEST_F(DMReestrAccFTest, ReportVariablesSpellThePeriodAndTheTotal) {
  // The period is one number, year times 100 plus month: 202303 is month 3 of 2023.
  EXPECT_EQ(TDtMdReestr::PeriodMonthYearText(202303), QStringLiteral("март 2023 г."));
  EXPECT_EQ(TDtMdReestr::PeriodMonthYearText(202412), QStringLiteral("декабрь 2024 г."));
  // The totals are chosen for the Russian number forms: 1, 2 and 5 each take another form of the
  // rouble, 21 goes with 1 and not with 5, and a thousand is feminine. Kopecks stay in two digits,
  // and zero roubles are spelled out.
  const struct {
    double Total;
    const char* Text;
  } cases[] = {
      {0.05, "Ноль рублей 05 копеек."},
      {1.00, "Один рубль 00 копеек."},
      {2.00, "Два рубля 00 копеек."},
      {5.00, "Пять рублей 00 копеек."},
      {21.01, "Двадцать один рубль 01 копейка."},
      {1234.56, "Одна тысяча двести тридцать четыре рубля 56 копеек."},
  };
  for (const auto& c : cases) EXPECT_EQ(TDtMdReestr::SumInWords(c.Total), QString::fromUtf8(c.Text)) << c.Total;

  // Served on the current item, account and institution; the total adds the transport sums.
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACC_SM_TRANSP_PRS = 1, OSSIDACC_SM_TRANSP_ACC = 0.5 WHERE OSSIDACC_ID = 500",
                 "UPDATE LPU SET LPU_INN = '7201000001', LPU_HEAD_SURNAME = 'Иванов', LPU_HEAD_NAME = 'Петр', "
                 "LPU_HEAD_PATRONYMIC = 'Ильич' WHERE LPU_ID = 1"});
  // Opened only after the updates, so that the variables are served from the new sums and the new
  // head of the institution.
  OpenAccounts();
  // The value comes back through the second argument, the way the report asks for a variable by
  // name.
  const auto var = [this](const char* name) {
    QVariant v;
    Dm->frxReportGetValue(QLatin1String(name), v);
    return v.toString();
  };
  // The transport sums add 1 + 0.5, so 21.50 stands for 20.00 before them.
  EXPECT_EQ(var("SummPropOssidAccF"), QStringLiteral("Двадцать один рубль 50 копеек."));
  EXPECT_EQ(var("DtBegDtEnd"), QStringLiteral("с 01.03.2024 по 31.03.2024"));
  EXPECT_EQ(var("RepPeriodReg"), QStringLiteral("за период с 01.03.2024 по 31.03.2024"));
  EXPECT_EQ(var("RepPeriodMonthYr"), QStringLiteral("март 2024 г."));
  EXPECT_EQ(var("LPUINN"), QStringLiteral("7201000001"));
  EXPECT_EQ(var("LPUDoctMain"), QStringLiteral("Иванов Петр Ильич"));
  EXPECT_EQ(var("OssidReturn"), QStringLiteral("Первичный"));
}

// ---- the account record ------------------------------------------------------------------------

class OssidAccRecTest : public RegistryAccTest {
protected:
  // A null dataset makes this a new record with nothing loaded; the update test passes the account
  // query instead. Insurer and region are left open, because each test chooses by which of them
  // rows are taken. The record works through the module's queries, so it must not outlive the
  // module.
  std::unique_ptr<TOssidAcc> NewAcc() const {
    auto acc = std::make_unique<TOssidAcc>(Dm->IBqryTmpWrite(), nullptr, Dm->IBSQLTmp());
    acc->OssidHdItmId = cItmOms;
    acc->TppCd = 1;
    acc->Nmb = QStringLiteral("20");
    acc->UslTpIdSet = QStringLiteral("1");
    // Selects registry kind 1 with service group 3; the empty third value stands for rows without
    // a program type.
    acc->SelPrms.push_back(std::make_unique<TOssidTpSelPrm>(1, 3, QVariant()));
    return acc;
  }
  // Gives the sums of an account's rows as one text. The inner query sorts them, so the text does
  // not depend on the order of storage; an account without rows gives an empty text.
  QString Rows(int accId) const {
    return Value(QStringLiteral("SELECT LIST(USL_SM, ' ') FROM (SELECT USL_SM FROM REESTR WHERE OSSIDACC_ID = %1 "
                                "ORDER BY USL_SM)")
                     .arg(accId))
        .toString();
  }
};

TEST_F(OssidAccRecTest, InsertByInsurerOrRegionAttachesTheClosedRowsOfTheTickedKinds) {
  // By insurer: the region stays "-1"; the course goes over whole; open and oncology rows stay.
  auto byInsc = NewAcc();
  byInsc->InscCd = 7;
  byInsc->RgnCd = QStringLiteral("-1");
  byInsc->CustBank = QString(400, QChar(u'б'));
  ASSERT_TRUE(byInsc->Insert()) << byInsc->LastError().toStdString();
  const int id = byInsc->OssidAccId;
  EXPECT_GT(id, 0);
  // The account's sum is that of the rows attached to it: 40 + 100 = 140.
  EXPECT_EQ(Value(QStringLiteral("SELECT RGN_CD || ';' || INSC_CD || ';' || OSSIDACC_SM || ';' || OSSIDACC_PLAT_REQ "
                                 "FROM OSSIDACCOUNT WHERE OSSIDACC_ID = %1")
                      .arg(id))
                .toString(),
            QStringLiteral("-1;7;140.00;1"));
  EXPECT_EQ(Rows(id), QStringLiteral("40.00 100.00"));
  // By region: the insurer stays -1; the case rows of program type 1 go with their own parameter.
  auto byRgn = NewAcc();
  byRgn->InscCd = -1;
  byRgn->RgnCd = QStringLiteral("72");
  byRgn->FmtInpId = 1;
  // The prepared parameter is replaced, not added to: only rows with program type 1 are wanted,
  // which leaves the single row of 51.
  byRgn->SelPrms.clear();
  byRgn->SelPrms.push_back(std::make_unique<TOssidTpSelPrm>(1, 3, 1));
  ASSERT_TRUE(byRgn->Insert());
  EXPECT_EQ(Value(QStringLiteral("SELECT RGN_CD || ';' || INSC_CD || ';' || OSSIDACC_SM FROM OSSIDACCOUNT "
                                 "WHERE OSSIDACC_ID = %1")
                      .arg(byRgn->OssidAccId))
                .toString(),
            QStringLiteral("72;-1;51.00"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 10 AND OSSIDACC_ID IS NULL "
                  "AND (PRSSL_CLOSED = 0 OR PRSSLONC_ID IS NOT NULL)")
                .toInt(),
            2);
}

TEST_F(OssidAccRecTest, AContractItemGetsAnAccountWithoutRows) {
  auto acc = NewAcc();
  acc->OssidHdItmId = cItmCntrct;
  acc->TppCd = QVariant();
  acc->SelPrms.clear();
  ASSERT_TRUE(acc->Insert());
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM OSSIDACCOUNT WHERE OSSIDACC_ID = %1").arg(acc->OssidAccId)).toInt(), 1);
  EXPECT_EQ(Rows(acc->OssidAccId), QString());
}

TEST_F(OssidAccRecTest, AFailedInsertLeavesNoAccount) {
  auto acc = NewAcc();
  acc->InscCd = 7;
  acc->RgnCd = QStringLiteral("-1");
  acc->UslTpIdSet = QStringLiteral("1, x");  // refused before any row moves
  // Counted beforehand because the account must be gone again after the failure, whichever step it
  // came from.
  const int before = Value("SELECT COUNT(*) FROM OSSIDACCOUNT").toInt();
  EXPECT_FALSE(acc->Insert());
  EXPECT_FALSE(Boxes->Texts().isEmpty());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDACCOUNT").toInt(), before);
  // The one attached row was there before the call; any row moved by the failed insert would raise
  // the count.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 10 AND OSSIDACC_ID IS NOT NULL").toInt(), 1);
}

TEST_F(OssidAccRecTest, UpdateChangesOnlyTheEditableColumns) {
  OpenAccounts();
  // Given the account query, the record loads itself from the current account, so the edits below
  // start from stored values.
  TOssidAcc acc(Dm->IBqryTmpWrite(), Dm->IBqryOssidAcc(), Dm->IBSQLTmp());
  EXPECT_EQ(acc.OssidAccId, int(cAccFree));
  EXPECT_EQ(acc.Nmb, QStringLiteral("15"));
  acc.Nmb = QStringLiteral("15а");
  acc.Name = QStringLiteral("Счет 'новый'");
  acc.RgnCd = QStringLiteral("01");   // never written by an update
  acc.OssidAccTpId = 3;
  acc.InscCd = 99;
  acc.Price = 12.5;
  ASSERT_TRUE(acc.Update());
  // Region, type and insurer keep 72, 0 and null although other values were set, while the number,
  // name and price change. The quotes in the name must survive the write. COALESCE is needed
  // because a single null would make the whole joined text null.
  EXPECT_EQ(Value("SELECT OSSIDACC_NMB || ';' || OSSIDACC_NAME || ';' || RGN_CD || ';' || OSSIDACCTP_ID || ';' || "
                  "COALESCE(INSC_CD, 'null') || ';' || OSSIDACC_PRICE || ';' || OSSIDHDITM_ID FROM OSSIDACCOUNT "
                  "WHERE OSSIDACC_ID = 500")
                .toString(),
            QStringLiteral("15а;Счет 'новый';72;0;null;12.50;10"));
}
