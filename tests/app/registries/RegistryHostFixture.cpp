/*
 * Fills the test database with the registry of one institution and creates the global objects that
 * the registry code reads. SetUp writes the fixed tables first, then describes the REESTR rows as
 * TRow values that differ from the defaults only where a case needs it. AddRows turns such values
 * into SQL through RowSql and commits them, and a test can call it again for rows of its own.
 */
#include "RegistryHostFixture.h"

#include "DMLookup.h"
#include "UnGlbVar.h"

// Each single arg call fills the lowest free marker and the four-value call fills the next four,
// so the order of the calls must match %1 to %12: period, item, account, contract, payment kind,
// insurer, service, course, case, oncology record, closed flag, sum.
QString RegistryHostTest::RowSql(const TRow& r) {
  // An unset QVariant becomes SQL NULL. Other values go in without quotes, so the variants of a
  // TRow must hold numbers.
  const auto lit = [](const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("NULL"); };
  // Any item except the February one is written to March, so a new item in a third period needs a
  // change here.
  const int hd = r.Item == cItmFeb ? cHdFeb : cHdMar;
  // Follows the item records: item 11 has no payment kind, the others have kind 1.
  const QString tpp = r.Item == cItmCntrct ? QStringLiteral("NULL") : QStringLiteral("1");
  // The sum is deliberately not quantity times price (a substituted price).
  return QStringLiteral(
             "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, OSSIDACC_ID, OSSIDACCTP_ID, CNTRCT_ID, TPP_CD, RGN_CD, "
             "INSC_CD, OSSIDTP_CD, USL_ID_OSSID, PRSCS_CD, PRSSL_ID, PRS_CD, PRSSLONC_ID, PRSSL_CLOSED, USL_SM, "
             "VISUSL_QTY, USLPR_PRICE, PRSCS_PRICE) VALUES (%1, %2, %3, 0, %4, %5, '72', %6, 1, %7, %8, %9, 300, %10, "
             "%11, %12, 1, 90, NULL)")
      .arg(hd)
      .arg(r.Item)
      .arg(lit(r.Acc), lit(r.Cntrct), tpp, lit(r.Insc))
      .arg(r.Usl)
      .arg(lit(r.Course), lit(r.Case), lit(r.Onc))
      .arg(r.Closed)
      .arg(r.Sm, 0, 'f', 2);
}

void RegistryHostTest::AddRows(const QList<TRow>& rows) const {
  QStringList sql;
  for (const TRow& r : rows) sql << RowSql(r);
  ExecCommitted(sql);
}

void RegistryHostTest::SetUp() {
  DbTest::SetUp();
  // The stored item sums are independent of the REESTR rows: item 10 stores 1000 while its closed
  // rows add up to 311, so a test can see which source a total comes from. Contracts 30 to 33 each
  // name their counterparty in a different column: JOB_ID, INSC_ID, PRS_ID, LPU_ID_CUST. The
  // doubled quotes in the customer name of account 501 store single ones, which the requisites
  // test relies on.
  ExecCommitted({
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (1, '720001', 'Поликлиника', '72')",
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (2, '720002', 'Больница №2', '72')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_DAY_BEG, MONTHTP_ID) VALUES (1, 'ОМС', 1, 0)",
      "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('72', 'Тюменская', 'обл')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (7, '72001', 'СМО Альфа')",
      "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME) VALUES (1, 'Поликлиника')",
      "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (3, 'Амбулаторно-поликлиническая помощь')",
      "INSERT INTO USL (USL_CD, USL_NAME, USLTP_ID, USLGRP_CD) VALUES (1, 'Прием', 1, 3)",
      "INSERT INTO USL (USL_CD, USL_NAME, USLTP_ID, USLGRP_CD, PRGTP_ID) VALUES (2, 'Осмотр', 1, 3, 1)",
      // The counterparties of the four contract kinds.
      "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (1, '001', 'ООО Ромашка')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (300, '01.02.1970')",
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
      "VALUES (300, 'Петров', 'Иван', 'Сергеевич', 'М', '01.01.2000')",
      "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, JOB_ID) "
      "VALUES (30, 1, 'Д-30', '01.01.2024', '31.12.2024', 1)",
      "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, INSC_ID) "
      "VALUES (31, 2, 'Д-31', '01.01.2024', '31.12.2024', 7)",
      "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, PRS_ID) "
      "VALUES (32, 3, 'Д-32', '01.01.2024', '31.12.2024', 300)",
      "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, LPU_ID_CUST) "
      "VALUES (33, 4, 'Д-33', '01.01.2024', '31.12.2024', 2)",
      // The periods and their items.
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, "
      "OSSIDHDITM_LEV, OSSIDHDITM_SM, OSSIDHDITM_CLOSED, OSSIDHDITM_EDIT_CLOSED) "
      "VALUES (9, 202402, 1, 1, '01.02.2024', '29.02.2024', 0, 200, 0, 0)",
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, "
      "OSSIDHDITM_LEV, OSSIDHDITM_SM, OSSIDHDITM_CLOSED, OSSIDHDITM_EDIT_CLOSED) "
      "VALUES (10, 202403, 1, 1, '01.03.2024', '31.03.2024', 0, 1000, 0, 0)",
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, "
      "OSSIDHDITM_LEV, OSSIDHDITM_SM, OSSIDHDITM_CLOSED, OSSIDHDITM_EDIT_CLOSED) "
      "VALUES (11, 202403, 1, NULL, '01.03.2024', '31.03.2024', 0, 400, 0, 0)",
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, "
      "OSSIDHDITM_LEV, OSSIDHDITM_SM, OSSIDHDITM_ID_PAR) VALUES (12, 202403, 1, 1, '01.03.2024', '31.03.2024', 1, 5, 10)",
      // The accounts of item 10.
      "INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID, OSSIDACC_NMB, OSSIDACC_DT, RGN_CD, "
      "OSSIDACC_FMTINP_ID, OSSIDACC_FMTOUT_ID) VALUES (500, 10, 0, '15', '05.04.2024', '72', 0, 0)",
      "INSERT INTO OSSIDACCOUNTFITM (OSSIDACC_ID, OSSIDACCFI_N_REC) VALUES (500, 1)",
      "INSERT INTO OSSIDACCOUNTFITM (OSSIDACC_ID, OSSIDACCFI_N_REC) VALUES (500, 2)",
      "INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID, CNTRCTTP_ID, CNTRCT_ID, OSSIDACC_NMB, "
      "OSSIDACC_DT, OSSIDACC_FMTINP_ID, OSSIDACC_FMTOUT_ID, OSSIDACC_CUST_NAME, OSSIDACC_CUST_ADDR, "
      "OSSIDACC_CUST_BANK, OSSIDACC_NOTES, OSSIDACC_SM) VALUES (501, 10, 0, 2, 31, '16', '06.04.2024', 1, -1, "
      "'СМО ''Альфа''', 'г. Тюмень', NULL, 'Счет по договору', 50)",
      // What the calculation marked with the items.
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, OSSIDHDITM_ID) VALUES (1, 1, 1, 10)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, OSSIDHDITM_ID) VALUES (2, 2, 1, 9)",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, OSSIDHDITM_ID) VALUES (200, 300, 1, 11)",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, OSSIDHDITM_ID) VALUES (201, 300, 1, 9)",
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, OSSIDHDITM_ID) VALUES (100, 300, 1, 10)",
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, OSSIDHDITM_ID) VALUES (101, 300, 1, 9)",
  });
  // The course value ties this row to the next one: both carry course 100 but differ in insurer,
  // so they form two groups that must change accounts together.
  TRow insurerCourse;  // group 1: service 1, insurer 7
  insurerCourse.Course = cCourse;
  TRow uninsuredCourse;  // group 2: the same course without insurer
  uninsuredCourse.Course = cCourse;
  uninsuredCourse.Insc = QVariant();
  uninsuredCourse.Sm = 40;
  TRow caseRow;  // group 3: service 2 of program type 1, two rows of one case
  caseRow.Usl = 2;
  caseRow.Case = cCase;
  caseRow.Sm = 25.5;
  TRow oncRow;  // group 4: with an oncology record
  oncRow.Onc = 5;
  oncRow.Sm = 70;
  TRow openRow;  // a case not closed: in no group, no sum
  openRow.Closed = 0;
  TRow cntrctRow;  // the insurer contract, in account 501
  cntrctRow.Cntrct = 31;
  cntrctRow.Acc = cAccCntrct;
  cntrctRow.Sm = 50;
  // The closed rows of item 10 without a contract sum to 100 + 40 + 2 * 25.5 + 70 = 261. The 100
  // of the open row and the 50 of the contract row are outside that figure.
  QList<TRow> rows{insurerCourse, uninsuredCourse, caseRow, caseRow, oncRow, openRow, cntrctRow};
  // Contracts 30 to 33 have kinds 1 to 4, so item 11 gets one row with the default sum of 100 for
  // each kind.
  for (int cntrct = 30; cntrct <= 33; ++cntrct) {
    TRow r;
    r.Item = cItmCntrct;
    r.Cntrct = cntrct;
    r.Insc = QVariant();
    rows << r;
  }
  TRow feb;
  feb.Item = cItmFeb;
  rows << feb;
  AddRows(rows);
  gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
  GlbVarGet(DtMdObj())->LpuId = cLpuId;
  // The item date check uses these settings when an item has no payment kind, as item 11. A test
  // may change them, because SetUp writes them again for the next one.
  gGlbVar->GlbvDayBeg = 1;
  gGlbVar->GlbvMonthIndicBeg = 0;
}

void RegistryHostTest::TearDown() {
  GlbVarFree();
  // Reset after the delete, so the global pointer does not dangle between tests.
  delete gDtMdLookup;
  gDtMdLookup = nullptr;
  DbTest::TearDown();
}
