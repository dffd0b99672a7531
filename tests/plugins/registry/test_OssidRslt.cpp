// The registry output dataset: its layout, the selection of the accounts'
// closed rows and their merge by service line, and the completion of the
// merged rows (names on the date, prices, recoding, operation codes), and
// the sameness of the batched completion with the row-by-row one.
#include "CodePage.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidRowLookups.h"
#include "OssidRsltTest.h"

namespace {

// The module's selection as the server's own DISTINCT, ready on q.
void ServerDistinct(TDtMdOssidRslt& module, TDtMdObj* obj, TIBSQL& q) {
  QString sql = module.OutputRowsSql();
  // The word DISTINCT goes in at position 7, right after "SELECT ", so the text must begin with
  // exactly these seven characters.
  ASSERT_TRUE(sql.startsWith(QLatin1String("SELECT ")));
  sql.insert(7, QLatin1String("DISTINCT "));
  q.SetDatabase(obj->Database());
  q.SetTransaction(obj->IBTrRead());
  q.SetSQL(sql);
  // The parameters can be bound only once the statement is set. They depend on the module's
  // account header, so callers run SetAccHead before this helper.
  module.BindAccountRows(q);
}
TEST_F(OssidRslt, LayoutOfTheOutputDataset) {
  ASSERT_TRUE(Module->DefineOutputDS(Ds())) << Module->LastError().toStdString();
  EXPECT_EQ(Ds().FieldCount(), 209);
  EXPECT_EQ(Ds().Field(0)->FieldName(), QStringLiteral("ADDR_ID_PLC"));
  // Field 208 is the last of 209, so together with field 0 this pins both ends of the layout.
  EXPECT_EQ(Ds().Field(208)->FieldName(), QStringLiteral("PRSINSW_DT_BEG"));
  EXPECT_FALSE(Ds().LogChanges());
  // Ids the registry once kept in 16 bits hold values past 32767.
  for (const char* id : {"USL_ID_OSSID", "PRSSLONC_ID", "DOCT_ID", "INSC_CD"})
    EXPECT_EQ(Ds().FieldByName(QLatin1String(id))->DataType(), ftInteger) << id;
  EXPECT_EQ(Ds().FieldByName("USL_CD_NOM")->Size(), 190);
  EXPECT_EQ(Ds().FieldByName("KOEF_Z")->DataType(), ftBCD);
}

TEST_F(OssidRslt, AccountsWithoutRowsGiveAnEmptyDataset) {
  // A list may be written with or without a blank after the comma. An account without rows is no
  // error: the build succeeds with total 0.
  Head.AccIdList = QStringLiteral("1, 2");
  Head.UslIdSet = QStringLiteral("50,51");
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  EXPECT_TRUE(Ds().IsEmpty());
  EXPECT_DOUBLE_EQ(Total, 0);
}

TEST_F(OssidRslt, BadAccountOrServiceListIsRefused) {
  struct Case { const char* Acc; const char* Usl; const char* Error; };
  // An empty account list has a message of its own. A list that is not made of numbers separated
  // by commas is refused, and the message repeats its text, so it shows which list was wrong.
  for (const Case& c : {Case{"", "-1", "Не определен список счетов"}, Case{"1;2", "-1", "1;2"},
                        Case{"1", "50) OR (1=1", "50) OR (1=1"}}) {
    Head.AccIdList = QLatin1String(c.Acc);
    Head.UslIdSet = QLatin1String(c.Usl);
    EXPECT_FALSE(Build()) << c.Acc;
    EXPECT_TRUE(Module->LastError().contains(QString::fromUtf8(c.Error))) << Module->LastError().toStdString();
  }
}

TEST_F(OssidRslt, RowsMergeByTheKeyOfTheFormat) {
  // Same key twice, a third visit day, an open row and a row of account 2.
  Row(7, 50, cDay, 100, 1);
  Row(7, 50, cDay, 150.5, 2);
  Row(7, 50, cDay.addDays(1), 70, 1);
  Row(7, 50, cDay, 999, 1, "PRSSL_CLOSED = 0");
  Row(7, 50, cDay, 999, 1, "OSSIDACC_ID = 2");
  struct Case { int Fmt; int Rows; int Cnt; double Sm, Qty; };
  // In format 0 the visit day is part of the key: two rows of 15.03 give 100 + 150.5 = 250.5, and
  // the row of 16.03 stays apart. Format 1 leaves the day out, so all three merge into 320.5 with
  // quantity 1 + 2 + 1 = 4. The total is 320.5 either way, since merging must not change it.
  for (const Case& c : {Case{0, 2, 2, 250.5, 3}, Case{1, 1, 3, 320.5, 4}}) {
    Head.FmtOutId = c.Fmt;
    ASSERT_TRUE(Build()) << Module->LastError().toStdString();
    EXPECT_EQ(Ds().RecordCount(), c.Rows) << c.Fmt;
    // The merged row of format 1 also has the day 15.03, the earliest of its three, so one Locate
    // serves both formats.
    ASSERT_TRUE(Ds().Locate("VIS_DT", QDateTime(cDay, QTime())));
    EXPECT_EQ(V("USL_CNT").toInt(), c.Cnt) << c.Fmt;
    EXPECT_DOUBLE_EQ(V("USL_SM").toDouble(), c.Sm) << c.Fmt;
    EXPECT_DOUBLE_EQ(V("USL_QTY").toDouble(), c.Qty) << c.Fmt;
    EXPECT_DOUBLE_EQ(Total, 320.5) << c.Fmt;
  }
}

// The selection sorts and drops duplicates itself: its rows come in the
// order, and merge as, those of the server's DISTINCT over the same columns
// (Null first, texts by their Windows-1251 codes as if padded with blanks).
TEST_F(OssidRslt, SelectionKeepsTheRowsAndOrderOfTheServersDistinct) {
  // The codes cover Null, both letter cases, two alphabets, a text continued by a control
  // character below the blank, and ё, which in Windows-1251 lies outside the run from а to я. A
  // comparison by another encoding or without regard to case would give a different order.
  const QStringList codes{"NULL", "'A01'", "'a01'", "'J06'", "'J06' || ASCII_CHAR(9)", "'Ж01'", "'ё01'", "'я01'",
                          "'Z01'"};
  for (int i = 0; i < int(codes.size()); ++i) {
    Row(7, 50, cDay.addDays(i), 10 + i, 1, QStringLiteral("DSUN_CD = %1").arg(codes[i]));
    Row(7, 50, cDay.addDays(20 + i), 1, 1, QStringLiteral("DSUN_CD = %1; CLCR_CD = %2").arg(codes[i]).arg(i % 2 ? 1 : -3));
  }
  // One service line twice: the merged row keeps the values of the first met.
  Row(8, 52, cDay, 5, 1, "DSUN_CD = 'я01'");
  Row(8, 52, cDay, 7, 1, "DSUN_CD = 'ё01'");
  // A duplicate (its identifiers too) counts once; a text orders before its
  // continuations, trailing blanks aside.
  const QString ids = QStringLiteral("; OSSID_SL_UUID = X'0123456789ABCDEF0123456789ABCDEF'; "
                                     "OSSID_USL_UUID = X'00112233445566778899AABBCCDDEEFF'");
  // The identifiers are given by hand because the table's trigger would make new ones for each
  // row, and the two rows would then not be duplicates.
  Row(8, 51, cDay, 5, 1, "PRSCRD_NMB_EXT = 'K 1 '" + ids);
  Row(8, 51, cDay, 5, 1, "PRSCRD_NMB_EXT = 'K 1 '" + ids);
  Row(8, 51, cDay.addDays(1), 6, 1, "PRSCRD_NMB_EXT = 'K 1' || ASCII_CHAR(1)");
  Module->SetAccHead(Head);
  // The reference: the server's DISTINCT, merged in its order.
  TIBSQL q;
  ServerDistinct(*Module, DtMdObj(), q);
  // The merge key of a service line in format 0, which includes the visit day. The loop below
  // repeats the merge by hand on the server's sorted rows.
  const QStringList key{"PODR_ID", "PRS_CD", "PRS_CD_PAR", "PRSINS_ID", "USL_ID_OSSID", "DOCT_ID", "VIS_DT", "PRSSL_ID",
                        "PRSCS_CD"};
  const QStringList shown{"CLCR_CD", "DSUN_CD", "PRSCRD_NMB_EXT", "VIS_DT"};
  QStringList expected;
  QHash<QString, int> at;
  QList<int> counts;
  QList<double> sums;
  for (q.ExecQuery(); !q.Eof(); q.Next()) {
    QString k;
    // Null becomes a tilde so that it does not match an empty text, and the bar after each value
    // keeps neighbours apart: 1 and 23 do not read like 12 and 3.
    for (const QString& f : key) k += (q.FieldByName(f).IsNull() ? QStringLiteral("~") : q.FieldByName(f).AsString()) + '|';
    // A key met before adds to the count and the sum only; the columns shown stay those of the
    // first row in the sorted order.
    if (at.contains(k)) {
      ++counts[at[k]];
      sums[at[k]] += q.FieldByName("USL_SM").AsDouble();
      continue;
    }
    QString row;
    // A control code is a blank once in a dataset (the row stays its own).
    for (const QString& f : shown) row += XmlForbiddenToBlanks(q.FieldByName(f).AsString()) + '|';
    // The size is taken before the row is appended, so it is the row's own index in expected,
    // counts and sums, which grow together.
    at.insert(k, int(expected.size()));
    expected << row;
    counts << 1;
    sums << q.FieldByName("USL_SM").AsDouble();
  }
  q.Close();
  // Only the selection runs, not the completion that Build goes on to: the finished dataset is
  // ordered by name, which would hide the order compared here.
  ASSERT_TRUE(Module->DefineOutputDS(Ds()) && Module->SelectOutputRows(Ds())) << Module->LastError().toStdString();
  QStringList got;
  QList<int> gotCounts;
  QList<double> gotSums;
  for (Ds().First(); !Ds().Eof(); Ds().Next()) {
    QString row;
    for (const QString& f : shown) row += Ds().FieldByName(f)->AsString() + '|';
    got << row;
    gotCounts << V("USL_CNT").toInt();
    gotSums << V("USL_SM").toDouble();
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(gotCounts, counts);
  EXPECT_EQ(gotSums, sums);
  // 18 lines of patient 7, two for each of the nine codes, one line of patient 8 for service 52
  // and two, on different days, for service 51.
  EXPECT_EQ(got.size(), 21);
  EXPECT_EQ(counts.count(2), 1);  // the two diagnoses of one line; the duplicate once
}

TEST_F(OssidRslt, NullKeyValuesMatchEachOther) {
  // In SQL a Null equals nothing, not even another Null, but in the merge key it does: the first
  // two rows become one line, and department 4 makes the second.
  Row(7, 50, cDay, 10, 1, "PODR_ID = NULL");
  Row(7, 50, cDay, 20, 1, "PODR_ID = NULL");
  Row(7, 50, cDay, 30, 1, "PODR_ID = 4");
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  EXPECT_EQ(Ds().RecordCount(), 2);
}

TEST_F(OssidRslt, ServiceSetRestrictsTheRows) {
  Row(7, 50, cDay, 10, 1);
  Row(7, 51, cDay, 20, 1);
  Row(7, 52, cDay, 40, 1);
  // Lets through 10 + 40 = 50; the 20 of service 51 stays out of both the rows and the total.
  Head.UslIdSet = QStringLiteral("50, 52");
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  EXPECT_EQ(Ds().RecordCount(), 2);
  EXPECT_DOUBLE_EQ(Total, 50);
}

TEST_F(OssidRslt, PriceSumsAndAccountPrice) {
  Fix().Policy(101, 8, 1, -1, QDate(2020, 1, 1));
  Fix().Exec("UPDATE PERSINS SET PRSINS_POLICY_NMB = '7200001' WHERE PRSINS_ID = 101");
  Row(7, 50, cDay, 100, 1, "USLPR_PRICE = 90");                      // no policy
  // With CLCR_CD 2 the price shown is the course price, 80; with 3 in the next row it is 100,
  // equal to the row's sum.
  Row(8, 50, cDay, 100, 1, "PRSINS_ID = 101; CLCR_CD = 2; PRSCS_PRICE = 80");
  Row(8, 51, cDay, 100, 1, "PRSINS_ID = 101; CLCR_CD = 3");
  struct Case { int Fmt; QVariant Price; double Own, Total; };
  // The account price replaces the price and the sum only for the row without a policy and only in
  // format 0: 55 + 100 + 100 = 255. Without it, or in format 1, that row shows its own price 90
  // while its sum stays 100, and the total is 300.
  for (const Case& c : {Case{0, 55.0, 55, 255}, Case{0, QVariant(), 90, 300}, Case{1, 55.0, 90, 300}}) {
    Head.FmtOutId = c.Fmt;
    Head.AccPrice = c.Price;
    ASSERT_TRUE(Build()) << Module->LastError().toStdString();
    ASSERT_TRUE(Ds().Locate("PRS_CD", 7));
    EXPECT_DOUBLE_EQ(V("C_USL_PRICE").toDouble(), c.Own);
    EXPECT_DOUBLE_EQ(V("USL_SM").toDouble(), c.Own == 55 ? 55 : 100);
    EXPECT_DOUBLE_EQ(V("C_USL_SM_MED").toDouble(), 100);  // the medical sum is taken before the price
    EXPECT_DOUBLE_EQ(Total, c.Total);
    ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID", QVariantList{8, 50}));
    EXPECT_DOUBLE_EQ(V("C_USL_PRICE").toDouble(), 80);
    ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID", QVariantList{8, 51}));
    EXPECT_DOUBLE_EQ(V("C_USL_PRICE").toDouble(), 100);
  }
}

TEST_F(OssidRslt, OutOfRegionRecodingAndSpecialCase) {
  Glb->RgnCdMain = QStringLiteral("72");
  Row(7, 50, cDay, 10, 1, "RGN_CD = '45'; RSLTOBR_ID = 300; ISHDZAB_ID = 205");
  Row(8, 50, cDay, 10, 1, "RGN_CD = '72'; RSLTOBR_ID = 300; ISHDZAB_ID = 205");
  Row(8, 51, cDay, 10, 1, "RGN_CD = '86'");
  Row(8, 52, cDay, 10, 1, "RGN_CD = '86'; SPCOCCUR_CD_SET = '3'");
  Fix().Exec("UPDATE USL SET USLTP_ID = 2 WHERE USL_CD IN (51, 52)");
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  ASSERT_TRUE(Ds().Locate("PRS_CD", 7));
  // The two codes are changed only for the patient from another region: 300 becomes 301 and 205
  // becomes 204. Patient 8, with the same values but from the main region 72, keeps them.
  EXPECT_EQ(V("RSLTOBR_ID").toInt(), 301);
  EXPECT_EQ(V("ISHDZAB_ID").toInt(), 204);
  ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID", QVariantList{8, 50}));
  EXPECT_EQ(V("RSLTOBR_ID").toInt(), 300);
  EXPECT_EQ(V("ISHDZAB_ID").toInt(), 205);
  ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID", QVariantList{8, 51}));
  // The row was written without special cases and gets 1. In the next row, where 3 is stored, the
  // set is not overwritten, and the sum goes to C_USL_SM_TRANSP, leaving C_USL_SM_MED without a
  // value.
  EXPECT_EQ(V("SPCOCCUR_CD_SET").toString(), QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(V("C_USL_SM_MED").toDouble(), 10);
  ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID", QVariantList{8, 52}));
  EXPECT_EQ(V("SPCOCCUR_CD_SET").toString(), QStringLiteral("3"));
  EXPECT_DOUBLE_EQ(V("C_USL_SM_TRANSP").toDouble(), 10);
  EXPECT_TRUE(VarIsClear(V("C_USL_SM_MED")));
}

TEST_F(OssidRslt, OperationCodesOfTheService) {
  Row(7, 50, cDay, 10, 1);
  Row(7, 51, cDay, 10, 1);
  Row(7, 52, cDay, 10, 1);
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  const std::pair<int, QVariant> cases[] = {{50, QVariant()}, {51, "A16.01, A16.03"}, {52, "A16.02"}};
  for (const auto& [usl, codes] : cases) {
    ASSERT_TRUE(Ds().Locate("USL_ID_OSSID", usl));
    EXPECT_EQ(VarToStr(V("USL_CD_NOM")), VarToStr(codes)) << usl;
  }
}

TEST_F(OssidRslt, NamesOnTheDateAndTheFinalOrder) {
  // Patient 7 was renamed on the visit day of his second row.
  Fix().Exec(QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, "
                            "PRS_SEX, PRS_DT_UPDATE) VALUES (NULL, 7, 'Борисов', 'Иван', "
                            "'Петрович', 'М', %1)").arg(SqlDate(cDay)));
  Fix().Exec("UPDATE PERSON SET PRS_DT_BITH = '01.01.1990', DCMPRS_ID = 14, PRS_PASP_SER = '7101', "
             "PRS_PASP_NMB = '123456' WHERE PRS_CD = 7");
  Fix().Exec("INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME) VALUES (14, 'Паспорт')");
  // Patient 7 is Яковлев in this row of 14.03 and Борисов in the next one of 15.03, so a history
  // record counts from its own date on.
  Row(7, 50, cDay.addDays(-1), 10, 1, "DSUN_CD = 'J069'");
  // The representative differs from the patient in this row alone, and only here does C_FIO hold
  // two names, joined by a slash.
  Row(7, 51, cDay, 10, 1, "PRS_CD_PAR = 8; DSUN_CD = 'J06'");
  Row(8, 50, cDay, 10, 1);
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  ASSERT_EQ(Ds().RecordCount(), 3);
  // Index order: Андреев, Борисов, Яковлев.
  const char* order[][2] = {{"Андреев", "Андреев Иван Петрович"},
                            {"Борисов", "Борисов Иван Петрович / Андреев Иван Петрович"},
                            {"Яковлев", "Яковлев Иван Петрович"}};
  // The dataset is read from where Build leaves it, its first row, without a call of First().
  for (const auto& o : order) {
    EXPECT_EQ(V("PRS_SURNAME").toString(), QString::fromUtf8(o[0]));
    EXPECT_EQ(V("C_FIO").toString(), QString::fromUtf8(o[1]));
    Ds().Next();
  }
  ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID", QVariantList{7, 50}));
  // The dot is put in after the third character: J069 becomes J06.9, while J06, with nothing to
  // follow, stays as it is.
  EXPECT_EQ(V("C_DSUN_CD").toString(), QStringLiteral("J06.9"));
  EXPECT_EQ(V("DSUN_CD_SET").toString(), QStringLiteral("J06.9"));
  EXPECT_EQ(V("C_DCMPRS_DESCR").toString(), QStringLiteral("Паспорт 7101 №123456"));
  EXPECT_EQ(V("PRS_SURNAME_PAR").toString(), QStringLiteral("Яковлев"));
  EXPECT_EQ(V("FMTOUT_ID").toInt(), 0);
  ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID", QVariantList{7, 51}));
  EXPECT_EQ(V("C_DSUN_CD").toString(), QStringLiteral("J06"));
}

TEST_F(OssidRslt, VisitDaysAndPeriodOfTheCompulsoryPath) {
  Fix().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG) VALUES (70, '01.03.2024')");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG) VALUES (80, '01.03.2024')");
  const QString oms = "TPP_CD = 1; OSSIDHD_ID = 3; MDPRSSET_ID = 4";
  const QString period = "; DT_BEG = '01.03.2024'; DT_END = '31.03.2024'";
  // With neither a case nor a course the list holds the row's own day, and the period is that day
  // alone.
  Row(7, 50, cDay, 10, 1, oms);                                              // no case, no course
  Row(7, 51, QDate(2024, 3, 20), 10, 1, oms + "; PRSCS_CD = 80" + period);   // course rows
  Row(7, 51, QDate(2024, 3, 5), 10, 1, oms + "; PRSCS_CD = 80" + period);
  // Open rows are not output themselves, but their days count: 07.03 enters the list of the closed
  // course rows.
  Row(7, 51, QDate(2024, 3, 7), 10, 1, oms + "; PRSCS_CD = 80; PRSSL_CLOSED = 0" + period);
  Row(7, 51, QDate(2024, 3, 9), 10, 1, oms + "; PRSCS_CD = 80; MDPRSSET_ID = 5; PRSSL_CLOSED = 0" + period);
  Row(7, 51, QDate(2024, 4, 2), 10, 1, oms + "; PRSCS_CD = 80; PRSSL_CLOSED = 0" + period);
  Row(8, 52, QDate(2024, 3, 4), 10, 1, oms + "; PRSSL_ID = 70" + period);    // case rows
  // The days of a case are gathered across services: this open row is of service 50, and its 02.03
  // still appears in the list of service 52.
  Row(8, 52, QDate(2024, 3, 2), 10, 1, oms + "; PRSSL_ID = 70; USL_ID_OSSID = 50; PRSSL_CLOSED = 0" + period);
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  At(7, 50);
  EXPECT_EQ(V("VIS_DT_SET").toString(), QStringLiteral("15.03;"));
  EXPECT_EQ(V("DT_BEG").toDate(), cDay);
  EXPECT_EQ(V("DT_END").toDate(), cDay);
  EXPECT_TRUE(VarIsClear(V("VIS_DT_SET_FULL")));
  EXPECT_TRUE(VarIsClear(V("JOB_NAME_JOIN")));
  ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID;VIS_DT", QVariantList{7, 51, QDateTime(QDate(2024, 3, 5), QTime())}));
  // Another staff set and a day outside the period stay out.
  EXPECT_EQ(V("VIS_DT_SET").toString(), QStringLiteral("05.03;07.03;20.03;"));
  // The period here is the row's own DT_BEG and DT_END; after the update below it runs from the
  // first to the last listed day, 05.03 to 20.03.
  EXPECT_EQ(V("DT_BEG").toDate(), QDate(2024, 3, 1));
  At(8, 52);
  EXPECT_EQ(V("VIS_DT_SET").toString(), QStringLiteral("02.03;04.03;"));
  // Patients of the territory selected by the institution: the period of their visits.
  Fix().Exec("UPDATE REESTR SET SELR_CD = 1, RGNTP_CD = 1");
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID;VIS_DT", QVariantList{7, 51, QDateTime(QDate(2024, 3, 5), QTime())}));
  EXPECT_EQ(V("DT_BEG").toDate(), QDate(2024, 3, 5));
  EXPECT_EQ(V("DT_END").toDate(), QDate(2024, 3, 20));
}

// The rules of the row's own account see the open rows of that account and
// none of another account of the same header, whichever accounts are built.
TEST_F(OssidRslt, OwnAccountRulesSeeOnlyThatAccountsRows) {
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG) VALUES (80, '01.03.2024')");
  const QString course = "TPP_CD = 1; OSSIDHD_ID = 3; MDPRSSET_ID = 4; PRSCS_CD = 80; DT_BEG = '01.03.2024'; "
                         "DT_END = '31.03.2024'";
  Row(7, 51, QDate(2024, 3, 5), 10, 1, course);
  Row(7, 51, QDate(2024, 3, 7), 10, 1, course + "; PRSSL_CLOSED = 0");
  Row(7, 51, QDate(2024, 3, 9), 10, 1, course + "; OSSIDACC_ID = 2");
  Row(7, 51, QDate(2024, 3, 11), 10, 1, course + "; OSSIDACC_ID = 2; PRSSL_CLOSED = 0");
  // The rows of 05.03 and 07.03 belong to account 1, those of 09.03 and 11.03 to account 2, and in
  // each pair the second is open. Course, header, staff set and period are equal, so only the
  // account keeps the lists apart.
  const QDateTime first(QDate(2024, 3, 5), QTime()), second(QDate(2024, 3, 9), QTime());
  for (const char* accounts : {"1", "1, 2", "2, 1"}) {
    Head.AccIdList = QLatin1String(accounts);
    Head.UslIdSet = QStringLiteral("51");
    ASSERT_TRUE(Build()) << Module->LastError().toStdString();
    ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID;VIS_DT", QVariantList{7, 51, first})) << accounts;
    EXPECT_EQ(V("VIS_DT_SET").toString(), QStringLiteral("05.03;07.03;")) << accounts;
    // With account 1 alone no row of 09.03 is output, so there is nothing to look for.
    if (Head.AccIdList == QLatin1String("1")) continue;
    ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID;VIS_DT", QVariantList{7, 51, second})) << accounts;
    EXPECT_EQ(V("VIS_DT_SET").toString(), QStringLiteral("09.03;11.03;")) << accounts;
  }
}

TEST_F(OssidRslt, VisitDatesDiagnosesAndEmployerOfTheOtherPath) {
  Fix().Exec("INSERT INTO JOB (JOB_ID, JOB_NAME_JOIN) VALUES (1, 'ООО Ромашка')");
  Fix().Exec("INSERT INTO PROFESS (PRFS_ID, PRFS_NAME) VALUES (1, 'Слесарь')");
  Fix().Exec("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRFS_ID, PRSSCST_DT_BEG) VALUES (1, 7, 1, 1, '01.01.2024')");
  // Each visit has both services, numbered v for service 50 and v + 10 for 51, so a list built by
  // visit alone would pick up the Z00 of service 51.
  for (int v : {1, 2}) {
    Fix().Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (%1, %1, 50)").arg(v));
    Fix().Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (%1, %2, 51)").arg(v + 10).arg(v));
  }
  Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (1, 1, 'M545')");
  Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (2, 2, 'J06')");
  Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (3, 2, 'M545')");
  Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (4, 11, 'Z00')");  // another service
  const QString dms = "TPP_CD = 2; OSSIDHD_ID = 3; DSUN_CD = 'M545'; DT_BEG = '01.03.2024'; DT_END = '31.03.2024'";
  Row(7, 50, QDate(2024, 3, 12), 10, 1, dms + "; VISMD_CD = 1");
  // An open row: its visit still gives the day 03.03 and the diagnosis J06 to the closed row of
  // 12.03.
  Row(7, 50, QDate(2024, 3, 3), 10, 1, dms + "; VISMD_CD = 2; PRSSL_CLOSED = 0");
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  ASSERT_TRUE(Ds().Locate("VIS_DT", QDateTime(QDate(2024, 3, 12), QTime())));
  EXPECT_EQ(V("VIS_DT_SET").toString(), QStringLiteral("03.03;12.03;"));
  // The full list has years and no semicolon at its end, unlike the short one.
  EXPECT_EQ(V("VIS_DT_SET_FULL").toString(), QStringLiteral("03.03.2024;12.03.2024"));
  // Collected from both visits, with M545 named once, sorted and written with dots.
  EXPECT_EQ(V("DSUN_CD_SET").toString(), QStringLiteral("J06, M54.5"));
  EXPECT_EQ(V("JOB_NAME_JOIN").toString(), QStringLiteral("ООО Ромашка"));
  EXPECT_EQ(V("PRFS_NAME").toString(), QStringLiteral("Слесарь"));
  EXPECT_EQ(V("DT_BEG").toDate(), QDate(2024, 3, 1));
  // Group 3 takes the period of the visits.
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3");
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  ASSERT_TRUE(Ds().Locate("VIS_DT", QDateTime(QDate(2024, 3, 12), QTime())));
  EXPECT_EQ(V("DT_BEG").toDate(), QDate(2024, 3, 3));
  EXPECT_EQ(V("DT_END").toDate(), QDate(2024, 3, 12));
}

TEST_F(OssidRslt, LongDiagnosisListKeepsWholeCodes) {
  // Writes twelve codes, M510 to M521; nine of them take 9 * 5 + 8 * 2 = 61 characters.
  for (int i = 0; i < 12; ++i) {
    Fix().Exec(QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (%1, 1, 'M5%2')").arg(i + 1).arg(i + 10));
  }
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (1, 1, 50)");
  Row(7, 50, cDay, 10, 1, "TPP_CD = 2; DSUN_CD = 'M510'; VISMD_CD = 1");
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  const QString set = V("DSUN_CD_SET").toString();
  // Dotted codes of five characters joined by ", ": ten take 68 > 64, nine whole codes stay.
  EXPECT_EQ(set.split(", ").size(), 9) << set.toStdString();
  // The cut takes the end of the sorted list: M51.8 is the ninth code, counted from M51.0.
  EXPECT_TRUE(set.endsWith(QStringLiteral("M51.8"))) << set.toStdString();
}

TEST_F(OssidRslt, ExaminationCoefficientsAndWarrant) {
  Fix().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG, RSLTSLDSP_ID) VALUES (70, '01.03.2024', 1)");
  Fix().Exec("INSERT INTO MEDEXMTP (MDEXMTP_ID, DSPTP_ID) VALUES (3, 'ДВ1')");
  Fix().Exec("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (70, 3)");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, CSG_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSINSW_ID) "
             "VALUES (80, 9, '01.03.2024', '10.03.2024', 5)");
  // The child course moves the date from 10.03 to 20.03 and with it the coefficient from 0.5 to
  // 0.8; the visit day, 15.03, would also have given 0.5.
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_ID_PAR, PRSCS_DT_END) VALUES (81, 80, '20.03.2024')");
  Fix().Exec("INSERT INTO PERSINSWARR (PRSINSW_ID, PRSINSW_NMB, PRSINSW_DT_BEG) VALUES (5, 'ГП-12', '28.02.2024')");
  // The coefficients valid on the latest end of the course and its child.
  Fix().Coeff(9, 50, QDate(2024, 1, 1), QDate(2024, 3, 15), 0.5).Coeff(9, 50, QDate(2024, 3, 16), QDate(), 0.8);
  Row(7, 50, cDay, 10, 1, "TPP_CD = 2; PRSCS_CD = 80");
  Row(8, 50, cDay, 10, 1, "TPP_CD = 1; PRSSL_ID = 70");
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  At(7, 50);
  EXPECT_DOUBLE_EQ(V("KOEF_D").toDouble(), 0.8);
  EXPECT_EQ(V("VER_KSG").toInt(), 3);
  // The warrant reaches the row through course 80, which names it. The row of patient 8 has no
  // course and gets none.
  EXPECT_EQ(V("PRSINSW_NMB").toString(), QStringLiteral("ГП-12"));
  EXPECT_EQ(V("PRSINSW_DT_BEG").toDate(), QDate(2024, 2, 28));
  At(8, 50);
  EXPECT_EQ(V("DSPTP_ID").toString(), QStringLiteral("ДВ1"));
  EXPECT_TRUE(VarIsClear(V("PRSINSW_NMB")));
}

TEST_F(OssidRslt, AddressPartsAndTexts) {
  // An address is a list parted by commas in which each name is followed by its kind, such as
  // Тобольск,г and Ленина,ул; an absent level leaves its two places empty.
  Fix().Exec("UPDATE PERSON SET PRS_ADDR_PLC = ',,,,Тобольск,г,,,Ленина,ул', PRS_HS_NMB_PLC = 12, "
             "PRS_HS_LIT_PLC = 'А', PRS_KV_PLC = '1234567', PRS_ADDR_REG = ',,Вагайский,р-н,,,Вагай,с,,' "
             "WHERE PRS_CD = 7");
  Row(7, 50, cDay, 10, 1);
  // Format 4 asks for the address in parts, format 2 further down for whole texts; the district
  // field then stays without a value.
  Head.AddrFmtId = 4;
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  // The residence address has no district, so the name comes from the town; the Вагайский of the
  // registration address is not used.
  EXPECT_EQ(V("DISTR_NAME").toString(), QStringLiteral("Тобольский район"));
  EXPECT_EQ(V("NASPN_NAME").toString(), QStringLiteral("Тобольск"));
  EXPECT_EQ(V("STRT_NAME").toString(), QStringLiteral("Ленина"));
  // House number and letter are joined and padded with blanks to five characters, while the flat
  // number is cut to six.
  EXPECT_EQ(V("HS_NMB").toString(), QStringLiteral("12А  "));
  EXPECT_EQ(V("KV_NMB").toString(), QStringLiteral("123456"));
  Head.AddrFmtId = 2;
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  EXPECT_TRUE(V("ADDR_DESCR_PLC").toString().contains(QStringLiteral("Ленина"))) << V("ADDR_DESCR_PLC").toString().toStdString();
  EXPECT_TRUE(V("ADDR_DESCR_REG").toString().contains(QStringLiteral("Вагай")));
  EXPECT_TRUE(VarIsClear(V("DISTR_NAME")));
}
// An account that takes every rule: both paths, cases, courses, contracts,
// account kind 1, renamed patients and representatives, diagnoses,
// employers, warrants, coefficients, course operations and addresses.
TEST_F(OssidRslt, BatchedCompletionEqualsTheRowByRowOne) {
  // The new name is dated between the visits of patient 7: 02.03 and 05.03 come before it, 12.03
  // and 20.03 after it.
  Fix().Exec(QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, "
                            "PRS_SEX, PRS_DT_UPDATE) VALUES (NULL, 7, 'Борисов', 'Иван', 'Петрович', 'М', %1)")
                 .arg(SqlDate(QDate(2024, 3, 10))));
  Person(9, "Сидорова", QDate());
  Fix().Exec("UPDATE PERSON SET PRS_ADDR_PLC = ',,,,Ишим,г,,,Мира,ул', PRS_HS_NMB_PLC = 3, "
             "PRS_ADDR_REG = ',,Вагайский,р-н,,,Вагай,с,,', PRS_KV_REG = '5'");
  Fix().Exec("INSERT INTO CONTRACT (CNTRCT_ID, TPP_ID) VALUES (1, 1)");
  Fix().Exec("INSERT INTO CONTRACT (CNTRCT_ID, TPP_ID) VALUES (2, 3)");
  Fix().Exec("INSERT INTO JOB (JOB_ID, JOB_NAME_JOIN) VALUES (1, 'ООО Ромашка')");
  Fix().Exec("INSERT INTO PROFESS (PRFS_ID, PRFS_NAME) VALUES (1, 'Слесарь')");
  Fix().Exec("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRFS_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) "
             "VALUES (1, 7, 1, 1, '01.01.2024', '05.03.2024')");
  Fix().Exec("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG) VALUES (2, 8, 1, '01.01.2024')");
  Fix().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG, RSLTSLDSP_ID) VALUES (70, '01.03.2024', 1)");
  Fix().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG) VALUES (71, '02.03.2024')");
  Fix().Exec("INSERT INTO MEDEXMTP (MDEXMTP_ID, DSPTP_ID) VALUES (3, 'ДВ1')");
  Fix().Exec("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (70, 3)");
  Fix().Exec("INSERT INTO PERSINSWARR (PRSINSW_ID, PRSINSW_NMB, PRSINSW_DT_BEG) VALUES (5, 'ГП-12', '28.02.2024')");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, CSG_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSINSW_ID) "
             "VALUES (80, 9, '01.03.2024', '10.03.2024', 5)");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_ID_PAR, PRSCS_DT_END) VALUES (81, 80, '20.03.2024')");
  Fix().Exec("INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCSOP_DT_BEG, PRSCSOP_DT_END) VALUES (4, '03.03.2024', '09.03.2024')");
  Fix().Coeff(9, 50, QDate(2024, 1, 1), QDate(2024, 3, 15), 0.5).Coeff(9, 50, QDate(2024, 3, 16), QDate(), 0.8);
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSINSW_ID) VALUES (1, 1, 50, 5)");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (2, 2, 50)");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (3, 2, 51)");
  int ds = 0;
  // Z00 belongs to service 51 at visit 2, which also has service 50 with diagnoses of its own; the
  // list looked for at the end names the three codes of service 50.
  for (const auto& [visusl, code] : std::vector<std::pair<int, const char*>>{
           {1, "M545"}, {1, "J06"}, {2, "M545"}, {2, "I10"}, {3, "Z00"}})
    Fix().Exec(QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (%1, %2, '%3')")
                   .arg(++ds).arg(visusl).arg(QLatin1String(code)));
  Fix().Exec("UPDATE USL SET USLGRP_CD = 1 WHERE USL_CD = 50");
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3 WHERE USL_CD = 52");
  const QString per = "; OSSIDHD_ID = 3; MDPRSSET_ID = 4; DT_BEG = '01.03.2024'; DT_END = '31.03.2024'";
  // The last day lies after the period that the rows carry, 01.03 to 31.03, so the rules for days
  // outside it are met too.
  const QDate d[] = {QDate(2024, 3, 2), QDate(2024, 3, 5), QDate(2024, 3, 12), QDate(2024, 3, 20), QDate(2024, 4, 3)};
  // Compulsory path: single visits, course rows (one of another staff set,
  // one open), case rows, the period of the territory's patients.
  Row(7, 50, d[0], 10, 1, "TPP_CD = 1; RSLTOBR_ID = 300" + per);
  Row(7, 51, d[1], 10, 1, "TPP_CD = 1; PRSCS_CD = 80; PRSCS_NMB = 1; DSUN_CD = 'J069'" + per);
  Row(7, 51, d[2], 10, 1, "TPP_CD = 1; PRSCS_CD = 80; PRSCS_NMB = 1; DSUN_CD = 'J069'; PRSSL_CLOSED = 0" + per);
  Row(7, 51, d[3], 10, 1, "TPP_CD = 1; PRSCS_CD = 80; PRSCS_NMB = 1; DSUN_CD = 'J069'; MDPRSSET_ID = 6" + per);
  Row(8, 52, d[1], 10, 1, "TPP_CD = 5; PRSSL_ID = 70; SELR_CD = 1; RGNTP_CD = 1" + per);
  Row(8, 52, d[0], 10, 1, "TPP_CD = 5; PRSSL_ID = 70; PRSSL_CLOSED = 0; SELR_CD = 1; RGNTP_CD = 1" + per);
  Row(8, 50, d[2], 10, 1, "TPP_CD = 1; SELR_CD = 1; RGNTP_CD = 1; PRS_CD_PAR = 9; PRSCS_CD = 80" + per);
  Row(8, 50, d[4], 10, 1, "TPP_CD = 1; SELR_CD = 1; RGNTP_CD = 1; PRS_CD_PAR = 9; PRSSL_CLOSED = 0" + per);
  // The other path: voluntary rows with diagnoses and warrants, a case, an
  // account-kind-1 row outside the period, contract rows with and without
  // a course operation.
  Row(7, 50, d[2], 10, 1, "TPP_CD = 2; VISMD_CD = 1; VISUSL_ID = 1; DSUN_CD = 'M545'" + per);
  Row(7, 50, d[1], 10, 1, "TPP_CD = 2; VISMD_CD = 2; DSUN_CD = 'M545'; PRSSL_CLOSED = 0" + per);
  Row(7, 50, d[4], 10, 1, "TPP_CD = 2; VISMD_CD = 2; DSUN_CD = 'M545'; OSSIDACCTP_ID = 1; PRSSL_CLOSED = 0" + per);
  Row(7, 52, d[3], 10, 1, "TPP_CD = 2; DSUN_CD = 'M545'; PRSCS_CD = 80" + per);
  Row(8, 52, d[2], 10, 1, "TPP_CD = 2; PRSSL_ID = 71" + per);
  Row(8, 52, d[0], 10, 1, "TPP_CD = 2; PRSSL_ID = 71; PRSSL_CLOSED = 0; DT_BEG = '02.03.2024'" + per);
  Row(9, 52, d[1], 10, 1, "CNTRCT_ID = 2; VISMD_CD = 2" + per);
  Row(9, 52, d[3], 10, 1, "CNTRCT_ID = 2; PODR_ID = 8; PRSSL_CLOSED = 0" + per);
  Row(9, 50, d[1], 10, 1, "CNTRCT_ID = 2; PRSCSOP_ID = 4" + per);
  Row(9, 51, d[2], 10, 1, "CNTRCT_ID = 1" + per);
  struct Case { int Fmt; int Addr; };
  for (const Case& c : {Case{0, 4}, Case{4, 1}, Case{1, 2}}) {
    Head.FmtOutId = c.Fmt;
    Head.AddrFmtId = quint8(c.Addr);
    Module->SetAccHead(Head);
    // Builds the dataset from the start each time and differs only in the call that completes it:
    // without lookups it works in batches, with a TOssidRowLookups it asks row by row. The
    // selection has to run again, since both ways complete the same dataset in place. The total
    // comes first in the list, ahead of the rows.
    auto rows = [&](bool batched) {
      double total = 0;
      TOssidRowLookups perRow(DtMdObj());
      EXPECT_TRUE(Module->DefineOutputDS(Ds()) && Module->SelectOutputRows(Ds()) &&
                  (batched ? Module->CompleteOutputRows(Ds(), total) : Module->CompleteOutputRows(Ds(), total, perRow)))
          << Module->LastError().toStdString();
      QStringList out{QString::number(total)};
      for (Ds().First(); !Ds().Eof(); Ds().Next()) {
        QStringList row;
        for (int f = 0; f < Ds().FieldCount(); ++f) row << Ds().Field(f)->FieldName() + '=' + Ds().Field(f)->AsString();
        out << row.join(';');
      }
      return out;
    };
    const QStringList batched = rows(true), perRow = rows(false);
    // Stops here when the sizes differ, because the loop below reads both lists by the same index.
    ASSERT_EQ(batched.size(), perRow.size()) << c.Fmt;
    EXPECT_GE(batched.size(), 10) << c.Fmt;
    for (int i = 0; i < batched.size(); ++i) EXPECT_EQ(batched[i].toStdString(), perRow[i].toStdString()) << c.Fmt;
    // The rules did fire: day lists of both paths, diagnoses, employer, warrant, coefficients.
    const QString all = batched.join('\n');
    for (const char* seen : {"VIS_DT_SET=05.03;12.03;", "DSUN_CD_SET=I10, J06, M54.5", "JOB_NAME_JOIN=ООО Ромашка",
                             "PRSINSW_NMB=ГП-12", "DSPTP_ID=ДВ1", "KOEF_D=0.8"})
      EXPECT_TRUE(all.contains(QString::fromUtf8(seen))) << seen;
  }
}

// The module of the test's own connection reads the selection in slices and
// its lookups at once on attachments of its own; one on a connection that
// shares the attachment reads all on it, one statement after another. Both
// give the same dataset, duplicates, merged lines, peers and names alike.
TEST_F(OssidRslt, ReadingAtOnceGivesTheDatasetOfTheSerialReading) {
  Person(9, "Борисов", QDate(2000, 1, 1));
  for (int i = 0; i < 60; ++i) {
    // The remainders give every mixture: row 0 has a course and a case, row 1 neither, row 3 only
    // the course and row 4 only the case. Accounts alternate, and the course falls to patient 7
    // alone, since the patient goes by i % 3 as well.
    const QString extra = QStringLiteral("TPP_CD = 1; SELR_CD = 1; RGNTP_CD = 1; OSSIDHD_ID = 3; OSSIDACC_ID = %1%2%3")
                              .arg(1 + i % 2)
                              .arg(i % 3 == 0 ? QStringLiteral("; PRSCS_CD = 80; PRSCS_NMB = 1") : QString())
                              .arg(i % 4 == 0 ? QStringLiteral("; PRSSL_ID = 70") : QString());
    Row(7 + i % 3, 50 + i % 3, cDay.addDays(i % 5), 10 + i, 1, extra);
    Row(7 + i % 3, 50 + i % 3, cDay.addDays(i % 5), 10 + i, 1, extra);
  }
  TIBDatabase shared;
  // Takes over the attachment of the test's connection instead of opening one; this is what makes
  // the module below read serially.
  shared.SetHandle(Db()->Handle());
  TDtMdObj serialObj(nullptr, &shared);
  // A snapshot read transaction reads alone.
  serialObj.IBTrRead()->Params() = QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait"),
                                               QStringLiteral("read")};
  // Declared after shared and serialObj, so it is destroyed before the object and the connection
  // it works on.
  TDtMdOssidRslt serial(nullptr, &serialObj);
  auto dataset = [&](TDtMdOssidRslt& m) {
    m.SetAccHead(Head);
    double total = 0;
    EXPECT_TRUE(m.BuildOutputDS(m.clDSReestr, total)) << m.LastError().toStdString();
    QStringList out{QString::number(total)};
    for (m.clDSReestr.First(); !m.clDSReestr.Eof(); m.clDSReestr.Next()) {
      QStringList row;
      for (int f = 0; f < m.clDSReestr.FieldCount(); ++f) row << m.clDSReestr.Field(f)->AsString();
      out << row.join('|');
    }
    return out;
  };
  for (const char* accounts : {"1", "1, 2"}) {
    Head.AccIdList = QLatin1String(accounts);
    const QStringList got = dataset(*Module), expected = dataset(serial);
    EXPECT_GE(got.size(), 20) << accounts;
    EXPECT_EQ(got, expected) << accounts;

  }
}

// Thousands of selected rows are sorted in parts at once and merged: the
// rows still come, and merge, in the order of the server's DISTINCT.
TEST_F(OssidRslt, ManyRowsKeepTheOrderOfTheServersDistinct) {
  // 2600 rows, two of each line (M = N / 2); texts of both cases and alphabets.
  Fix().Exec("INSERT INTO REESTR (OSSIDACC_ID, PRSSL_CLOSED, PRS_CD, PRS_CD_PAR, USL_ID_OSSID, VIS_DT, USL_SM, "
             "VISUSL_QTY, DT_BEG, DT_END, OSSID_CASE_ID, DSUN_CD) "
             "SELECT 1, 1, 7 + MOD(M, 2), 7 + MOD(M, 2), 50 + MOD(M, 3), DATEADD(M DAY TO DATE '2020-01-01'), MOD(M, 13), 1, "
             "DATE '2020-01-01', DATE '2024-01-01', MOD(M, 17), "
             "DECODE(MOD(M, 5), 0, NULL, 1, 'Ж' || MOD(M, 11), 2, 'a' || MOD(M, 7), 3, 'A' || MOD(M, 7), 'я') "
             "FROM (SELECT ROW_NUMBER() OVER () / 2 AS M FROM RDB$CHARACTER_SETS A CROSS JOIN RDB$CHARACTER_SETS B "
             "ROWS 2600)");
  Module->SetAccHead(Head);
  TIBSQL q;
  ServerDistinct(*Module, DtMdObj(), q);
  // REC_NMB is compared too, because the two rows of a line were inserted with equal values in the
  // other columns shown.
  const QStringList shown{"PRS_CD", "USL_ID_OSSID", "VIS_DT", "DSUN_CD", "REC_NMB"};
  // The line's first row in that order, with the sum of its line.
  QStringList expected;
  QHash<QString, qsizetype> at;
  QList<double> sums;
  for (q.ExecQuery(); !q.Eof(); q.Next()) {
    QString row;
    for (const QString& f : shown) row += q.FieldByName(f).AsString() + '|';
    // The first three parts, patient, service and day, stand for the whole merge key here, as the
    // insert sets no department, policy, doctor, case or course.
    const QString line = row.section('|', 0, 2);
    if (!at.contains(line)) {
      at.insert(line, expected.size());
      expected << row;
      sums << 0;
    }
    // Runs for the first row of a line as well, hence the 0 put in above.
    sums[at[line]] += q.FieldByName("USL_SM").AsDouble();
  }
  q.Close();
  ASSERT_TRUE(Module->DefineOutputDS(Ds()) && Module->SelectOutputRows(Ds())) << Module->LastError().toStdString();
  QStringList got;
  QList<double> gotSums;
  for (Ds().First(); !Ds().Eof(); Ds().Next()) {
    QString row;
    for (const QString& f : shown) row += Ds().FieldByName(f)->AsString() + '|';
    got << row;
    gotSums << V("USL_SM").toDouble();
  }
  // ROW_NUMBER starts at 1 and the division drops the remainder, so M runs 0, 1, 1, 2, 2 up to
  // 1299, 1299, 1300. The first and the last value occur once, the others twice, and each has a
  // visit day of its own: 1301 lines.
  EXPECT_EQ(got.size(), 1301);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(gotSums, sums);
}
}  // namespace

// A recalculation committed on a second connection while the output is
// read: the build refuses the mixed state, and one without it succeeds.
namespace {
// Stands in for the lookups of a run and uses the first request for a name as the moment to let
// another connection commit. The answers themselves still come from the base class.
class TCommitMidRead : public TOssidRowLookups {
public:
  using TOssidRowLookups::TOssidRowLookups;
  TNames Names(int prsCd, const QDate& date) override {
    if (Meanwhile) {
      // The function is taken out and Meanwhile cleared before the call, so the change happens
      // once per setting, however many names are asked for. A moved std::function need not be
      // empty, hence the explicit nullptr, which the test checks afterwards.
      const std::function<void()> once = std::move(Meanwhile);
      Meanwhile = nullptr;
      once();
    }
    return TOssidRowLookups::Names(prsCd, date);
  }
  std::function<void()> Meanwhile;
};
}  // namespace

TEST_F(OssidRslt, ARecalculationCommittedDuringTheReadIsRefused) {
  Person(9, "Борисов", QDate(2000, 1, 1));
  for (int i = 0; i < 6; ++i)
    Row(7 + i % 3, 50 + i % 3, cDay.addDays(i), 10 + i, 1, QStringLiteral("OSSIDHD_ID = 202403; OSSIDHDITM_ID = 11"));
  // An open row of the header outside the account: the completion reads it.
  Row(8, 51, cDay, 5, 1, QStringLiteral("OSSIDHD_ID = 202403; OSSIDHDITM_ID = 11; OSSIDACC_ID = NULL; PRSSL_CLOSED = 0"));
  // The change needs a connection of its own, so that it is committed outside the transaction in
  // which the output is read.
  std::unique_ptr<TIBDatabase> other = OpenConnection();
  TCommitMidRead lookups(DtMdObj());
  Module->SetRunLookups(&lookups, nullptr);
  struct TCase {
    const char* Name;
    QStringList Sql;  // committed on the other connection during the read
  };
  // The cases work on what the ones before have committed, so their order matters: the sums 12 and
  // 5 each pick a single row, and the deletion comes last because it removes all rows of item 11
  // and leaves one with the sum 99.
  const TCase cases[] = {
      {"one sum changed", {"UPDATE REESTR SET USL_SM = USL_SM + 1 WHERE USL_SM = 12"}},
      {"a row of the header outside the account changed", {"UPDATE REESTR SET VIS_DT = '2024-03-16' WHERE USL_SM = 5"}},
      {"the account changed", {"UPDATE OSSIDACCOUNT SET OSSIDACC_NMB = 'С-9' WHERE OSSIDACC_ID = 1"}},
      {"the item recalculated: its rows deleted and written again",
       {"DELETE FROM REESTR WHERE OSSIDHDITM_ID = 11",
        "INSERT INTO REESTR (OSSIDACC_ID, PRSSL_CLOSED, PRS_CD, PRS_CD_PAR, USL_ID_OSSID, VIS_DT, USL_SM, VISUSL_QTY, "
        "DT_BEG, DT_END, OSSID_CASE_ID, OSSIDHD_ID, OSSIDHDITM_ID) VALUES (1, 1, 7, 7, 50, '2024-03-15', 99, 1, "
        "'2024-03-15', '2024-03-15', 1, 202403, 11)"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    lookups.Meanwhile = [&other, &c] { ExecCommittedOn(other.get(), c.Sql); };
    EXPECT_FALSE(Build());
    EXPECT_EQ(Module->LastError(), QStringLiteral("Данные реестра по счету изменились во время подготовки (реестр "
                                                  "пересчитан или изменен). Повторите операцию."));
    EXPECT_TRUE(lookups.Meanwhile == nullptr);  // the change came during the read
    // Read again without a change: one state.
    ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  }
  // A change of another account's rows is none of this run's.
  lookups.Meanwhile = [&other] { ExecCommittedOn(other.get(), {"UPDATE REESTR SET USL_SM = 1 WHERE OSSIDACC_ID = 2"}); };
  // Adds the row that the pending function will change from 3 to 1. The function waits for a call
  // of Names, so the change comes only during the Build below.
  Row(7, 50, cDay, 3, 1, QStringLiteral("OSSIDACC_ID = 2"));
  EXPECT_TRUE(Build()) << Module->LastError().toStdString();
  // The module was given the address of a local object, so it is withdrawn before lookups is
  // destroyed.
  Module->SetRunLookups(nullptr, nullptr);
}
