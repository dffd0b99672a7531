// The payment-certificate, guarantee-programme and blood-test reports, run
// through their operations with the templates of the Report folder; the
// rows asserted as the report read them.
#include "BrindleTest.h"
#include "DTools2Msg.h"
#include "Indic.h"
#include "MsgRecorder.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// The fixture runs report operations against a real database and checks the rows the recorder saw.
// SetUp supplies two patients and a March 2024 period; a test adds its own tables, calls Make and
// then Run with an operation's slot and template. Col, Texts and Title turn the recording into
// values that can be compared.
class RepClasses : public BrindleTest {
protected:
  void SetUp() override {
    BrindleTest::SetUp();
    // Patient 2 has no patronymic, so the descriptions built from the name parts are also checked
    // with a missing part.
    ExecCommitted({
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (1, 1, 'Иванов', 'Иван', 'Иванович', 'М', '01.01.2000')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '02.02.1950')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (2, 2, 'Петрова', 'Анна', NULL, 'Ж', '01.01.2000')",
    });
    Prm.IsShowPrmDlg = true;
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  }
  // The operation run with the template of the Report folder; its rows.
  const TRepRecordedLink* Run(int slot, const char* templ, bool expected = true) {
    // The recorder and the list of shown reports are emptied before a run, so what is read
    // afterwards belongs to that run alone. Read a returned link before the next Run, which clears
    // the recorder again.
    Rec.Clear();
    Shown.clear();
    Prm.RepFileName.Set(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/" + templ);
    // This is an expectation and not an assertion, so a wrong result is reported with the
    // collected error texts and the link is still returned. Callers therefore check the link for
    // null themselves.
    EXPECT_EQ(Obj->RunSlot(slot), expected) << Errors.Messages.join('\n').toStdString();
    return Rec.Link("frxDBDSSel");
  }
  // The values of a column, in row order.
  static QVariantList Col(const TRepRecordedLink* link, const char* field) {
    // A null link gives an empty list, and an unknown field gives one invalid value per row. A
    // misspelt column thus fails the comparison instead of indexing a row with -1.
    QVariantList out;
    if (!link) return out;
    const int i = int(link->Fields.indexOf(QLatin1String(field)));
    for (const QVariantList& row : link->Rows) out << (i >= 0 ? row[i] : QVariant());
    return out;
  }
  static QStringList Texts(const TRepRecordedLink* link, const char* field) {
    QStringList out;
    // NULL becomes an empty text, so through this helper the two cannot be told apart; use Col
    // where the difference matters.
    for (const QVariant& v : Col(link, field)) out << (v.isNull() ? QString() : v.toString());
    return out;
  }
  QString Title() const { return Rec.VariableAnswer("RepTitle").toString(); }
};
}  // namespace

TEST_F(RepClasses, TheCertificateList) {
  // Six certificates, of which four belong in the list: 14 is of institution 6 and 15 is dated 1
  // April, one day after the period. Certificate 12 lies on the first day of the period and must
  // be kept.
  ExecCommitted({
      "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR) VALUES (1, 'OPER', 'Оператор')",
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_CORR, PRS_ID, PRS_ID_PAR, "
      "USER_ID, PRSCRTFP_SM_1) VALUES (10, 5, '05.03.2024', 2, 0, 1, NULL, 1, 100.5)",
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_CORR, PRS_ID, PRS_ID_PAR) "
      "VALUES (11, 5, '05.03.2024', 1, 1, 1, 2)",
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_CORR, PRS_ID) "
      "VALUES (12, 5, '01.03.2024', 3, 0, 1)",
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_CORR, PRS_ID) "
      "VALUES (13, 5, '05.03.2024', 1, 0, 1)",
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_CORR, PRS_ID) "
      "VALUES (14, 6, '05.03.2024', 9, 0, 1)",
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_CORR, PRS_ID) "
      "VALUES (15, 5, '01.04.2024', 9, 0, 1)",
  });
  Make();
  const TRepRecordedLink* link = Run(152, "PersCertifPayLst.fr3");
  ASSERT_NE(link, nullptr);
  // The rows are sorted by date, then number, then correction. Inserted as 10, 11, 12, 13, they
  // come out as 12 (1 March), 13 (number 1, correction 0), 11 (number 1, correction 1) and 10
  // (number 2).
  EXPECT_EQ(Col(link, "PRSCRTFP_NMB"), (QVariantList{3, 1, 1, 2}));
  EXPECT_EQ(Col(link, "PRSCRTFP_CORR"), (QVariantList{0, 0, 1, 0}));
  const QString ivanov = QStringLiteral("1, Иванов Иван, Иванович, М, 01.05.1980");
  EXPECT_EQ(Texts(link, "PRS_DESCR"), QStringList(4, ivanov));
  // Only certificate 11 names a second person, and it is the third row after sorting. The missing
  // patronymic leaves its comma in place, hence the two commas in a row.
  EXPECT_EQ(Texts(link, "PRS_PAR_DESCR"), (QStringList{"", "", "2, Петрова Анна, , Ж, 02.02.1950", ""}));
  // Only certificate 10 has a user, and it sorts last.
  EXPECT_EQ(Texts(link, "USER_DESCR"), (QStringList{"", "", "", "Оператор"}));
  EXPECT_EQ(Title(), "Список справок об оплате за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(), "");
  ASSERT_EQ(Shown.size(), 1u);
}

namespace {
// Contract 50 of institution 5 with annexes 60 (a sale and a return of part),
// 61 (sold and fully returned) and 62 (a sale); services 8 (programme 1) and
// 9 (another programme) performed by staff set 70 of department 31.
const QStringList cContracts = {
    "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (31, 5, '01', 'Терапия')",
    "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME) VALUES (97, 'терапии')",
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, PRFMD_ID) VALUES (3, 27, 'Терапия', 97)",
    "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (1, '101', 'Сидоров')",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 3)",
    "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID) VALUES (70, 5)",
    "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID) VALUES (70, 11, 1, 31)",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLTP_ID, PRGTP_ID) VALUES (7, 'A01', 'Прием', 1, 2)",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLTP_ID, PRGTP_ID) VALUES (8, 'B02', 'Осмотр', 1, 1)",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLTP_ID, PRGTP_ID) VALUES (9, 'C03', 'Другая', 1, 2)",
    "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, PRS_ID) VALUES (50, 5, 77, "
    "'01.01.2024', '31.12.2024', 1)",
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (60, 50, 2)",
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (61, 50, 3)",
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (62, 50, 4)",
    "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, MDPRSSET_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 8, 70, "
    "100, 2)",
    "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, MDPRSSET_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 9, 70, "
    "50, 1)",
    "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, MDPRSSET_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (61, 8, 70, "
    "100, 1)",
    "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, MDPRSSET_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (62, 8, 70, "
    "100, 3)",
    "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT, CNTRCTPY_RSLT_CD) VALUES (100, 60, "
    "1, '02.03.2024', 0)",
    "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT, CNTRCTPY_RSLT_CD) VALUES (101, 60, "
    "2, '04.03.2024', -1000)",
    "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT, CNTRCTPY_RSLT_CD) VALUES (102, 61, "
    "1, '02.03.2024', 0)",
    "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT, CNTRCTPY_RSLT_CD) VALUES (103, 61, "
    "2, '03.03.2024', 0)",
    "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT, CNTRCTPY_RSLT_CD) VALUES (104, 62, "
    "1, '05.03.2024', 0)",
    "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (100, 1, 1500.5)",
    "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (101, 2, 300)",
    "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (102, 1, 100)",
    "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (103, 1, 100)",
    "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (104, 2, 300)",
    "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (100, 7, 1)",
    "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (101, 7, 1)",
};
}  // namespace

TEST_F(RepClasses, TheCertificateContents) {
  ExecCommitted(cContracts);
  // The cheques are linked in reverse, 101 before 100, so the order checked below cannot come from
  // the order of insertion. Certificate 16 refers to person 999, who does not exist, and serves
  // the failing run at the end.
  ExecCommitted({
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_CORR, PRS_ID) VALUES (10, 5, "
      "'05.03.2024', 2, 0, 1)",
      "INSERT INTO PERSCERTIFPAYITM (PRSCRTFP_ID, CNTRCTPY_ID, PYMODE_ID, USLTP_ID) VALUES (10, 101, 2, 1)",
      "INSERT INTO PERSCERTIFPAYITM (PRSCRTFP_ID, CNTRCTPY_ID, PYMODE_ID, USLTP_ID) VALUES (10, 100, 1, 1)",
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_CORR, PRS_ID) VALUES (16, 5, "
      "'05.03.2024', 4, 0, 999)",
  });
  // The recorder is in place before any report runs, so the error box of the second run is
  // captured.
  MsgRecorder boxes;
  Make();
  Prm.PersCertifPayId = 10;
  const TRepRecordedLink* link = Run(153, "PersCertifPayItm.fr3");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(Texts(link, "CNTRCTPY_DT"), (QStringList{"2024-03-02", "2024-03-04"}));
  // The size is asserted first because the next lines index both rows.
  ASSERT_EQ(Col(link, "CNTRCTPYSI_SM").size(), 2);
  EXPECT_DOUBLE_EQ(Col(link, "CNTRCTPYSI_SM")[0].toDouble(), 1500.5);
  // Cheque 101 is stored with the positive sum 300; the report turns it negative because the
  // cheque is a return. The cheque with result code -1000 is listed like the other one.
  EXPECT_DOUBLE_EQ(Col(link, "CNTRCTPYSI_SM")[1].toDouble(), -300);
  EXPECT_EQ(Texts(link, "CHECKTP_DESCR"), (QStringList{"Приход", "Возврат прихода"}));
  EXPECT_EQ(Texts(link, "PYMODE_DESCR"), (QStringList{"Наличный расчет", "Безналичный расчет"}));
  EXPECT_EQ(Col(link, "CNTRCT_NMB"), (QVariantList{77, 77}));
  EXPECT_EQ(Col(link, "CNTRCTANNX_NMB"), (QVariantList{2, 2}));
  EXPECT_EQ(Title(), "Состав справки № 2, № корр: 0 от: 05.03.2024 об оплате медицинских услуг");
  EXPECT_TRUE(boxes.Boxes().empty());
  // A certificate that cannot be loaded: its error, False, nothing shown.
  Prm.PersCertifPayId = 16;
  Run(153, "PersCertifPayItm.fr3", false);
  EXPECT_TRUE(Shown.empty());
  // Exactly one box is wanted, and its text must hold the key 999, so the message tells which
  // person could not be loaded.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_TRUE(boxes.Last().contains("999")) << boxes.Last().toStdString();
}

TEST_F(RepClasses, TheGuaranteeProgrammeServices) {
  ExecCommitted(cContracts);
  Make();
  // The single expected row is service 8. Annex 60 gives 2 units at 100 and annex 62 gives 3 at
  // 100, so 5 units and a sum of 500. Service 9 is left out because it belongs to programme 2. If
  // annex 60 were counted once per payment, the result would be 7 units and 700.
  const TRepRecordedLink* link = Run(19, "TPGGUslLst.fr3");
  ASSERT_NE(link, nullptr);
  // Annex 60 counts once despite its two payments, 61 (all returned) not at all.
  EXPECT_EQ(Texts(link, "USL_CD_JOIN"), QStringList{"B02"});
  // The values below are read by index, so the row count is asserted first.
  ASSERT_EQ(link->Rows.size(), 1u);
  EXPECT_DOUBLE_EQ(Col(link, "USL_QTTY")[0].toDouble(), 5);
  EXPECT_DOUBLE_EQ(Col(link, "USL_SM")[0].toDouble(), 500);
  EXPECT_DOUBLE_EQ(Col(link, "USL_PRICE")[0].toDouble(), 100);
  // The contract lines hold only staff set 70. The department comes from the set's item, and the
  // speciality and its profile are reached through that item's DOCTSPC_ID.
  EXPECT_EQ(Texts(link, "PODR_CD_JOIN"), QStringList{"01"});
  EXPECT_EQ(Texts(link, "MDSPC_NAME"), QStringList{"Терапия"});
  EXPECT_EQ(Texts(link, "PRFMD_NAME"), QStringList{"терапии"});
  EXPECT_EQ(Title(), "Список услуг по программе государственных гарантий за период: 01.03.2024 - 31.03.2024");
}

namespace {
// Tests 1 to 5 fall in March 2024 and test 6 on 1 April, just outside the period. Test 4 has no
// state. Tests 3 to 5 give the institution as free text, the others by id. Guarantee 40 belongs to
// test 2 and so to patient 2.
const QStringList cBloodTests = {
    "INSERT INTO BLOODTSTSTATE (BLDTS_ID, BLDTS_CD, BLDTS_NAME) VALUES (1, '01', 'Выявлен')",
    "INSERT INTO BLOODTSTSTATE (BLDTS_ID, BLDTS_CD, BLDTS_NAME) VALUES (2, '02', 'Снят')",
    // Institution 6 twice (one consulted), two old free texts differing in a letter, one without a state.
    "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTD_REC_NMB, DSUN_CD_OUT, BLDTS_ID, LPU_ID_INP, "
    "BLDTD_DT_CNSLT) VALUES (1, 1, '02.03.2024', 11, 'A011', 1, 6, '03.03.2024')",
    "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTD_REC_NMB, DSUN_CD_OUT, BLDTS_ID, LPU_ID_INP) "
    "VALUES (2, 2, '03.03.2024', 12, 'B20', 1, 6)",
    "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTD_REC_NMB, DSUN_CD_OUT, BLDTS_ID, "
    "LPU_NAME_INP_OLD) VALUES (3, 1, '04.03.2024', 13, 'A011', 2, 'Больница №1')",
    "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTD_REC_NMB, DSUN_CD_OUT, LPU_NAME_INP_OLD) "
    "VALUES (4, 2, '05.03.2024', 14, 'A011', 'Больница №2')",
    "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTD_REC_NMB, DSUN_CD_OUT, BLDTS_ID, "
    "LPU_NAME_INP_OLD) VALUES (5, 2, '06.03.2024', 15, 'A011', 2, 'Больница №1')",
    "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTD_REC_NMB, DSUN_CD_OUT, BLDTS_ID, LPU_ID_INP) "
    "VALUES (6, 1, '01.04.2024', 16, 'A011', 1, 6)",
    "INSERT INTO BLOODTSTDISPGRNT (BLDTDG_ID, BLDTD_ID, BLDTDG_DT, LPU_ID) VALUES (40, 2, '10.03.2024', 6)",
};
}  // namespace

TEST_F(RepClasses, TheBloodTestCountsAndLists) {
  ExecCommitted(cBloodTests);
  Make();
  const TRepRecordedLink* byState = Run(154, "BloodTstStateCnt.fr3");
  ASSERT_NE(byState, nullptr);
  // Rows are grouped by state and diagnosis, with the missing state first. Test 4 forms the first
  // group, state 01 splits into A01.1 (test 1) and B20 (test 2), and tests 3 and 5 share state 02
  // and one diagnosis, which gives the count of 2.
  EXPECT_EQ(Texts(byState, "BLDTS_CD"), (QStringList{"", "01", "01", "02"}));
  // Diagnoses are stored without the dot: A011 is read by the report as A01.1, while the
  // three-character B20 stays as it is.
  EXPECT_EQ(Texts(byState, "DSUN_CD_OUT"), (QStringList{"A01.1", "A01.1", "B20", "A01.1"}));
  EXPECT_EQ(Col(byState, "CNT"), (QVariantList{1, 1, 1, 2}));
  EXPECT_EQ(Title(), "Количество положительных результатов по состоянию за период: 01.03.2024 - 31.03.2024");

  const TRepRecordedLink* byLpu = Run(155, "BloodTstLPUCnt.fr3");
  ASSERT_NE(byLpu, nullptr);
  // An institution given by id is shown with its code and name, an old one by its free text. Tests
  // 3 and 5 have the same text and merge into one row of 2; the text of test 4 differs in one
  // character and stays apart.
  EXPECT_EQ(Texts(byLpu, "LPU_NAME"), (QStringList{"000006, Больница 6", "Больница №1", "Больница №2"}));
  EXPECT_EQ(Col(byLpu, "CNT"), (QVariantList{2, 2, 1}));
  // Of the five tests only test 1 has a consultation date, so just the row of institution 6
  // carries a number.
  EXPECT_EQ(Texts(byLpu, "CNT_CNSLT"), (QStringList{"1", "", ""}));

  const TRepRecordedLink* list = Run(156, "BloodTstStateLst.fr3");
  ASSERT_NE(list, nullptr);
  // The order is by state and then by record: 14 has no state, 11 and 12 have state 01, 13 and 15
  // have state 02.
  EXPECT_EQ(Col(list, "BLDTD_REC_NMB"), (QVariantList{14, 11, 12, 13, 15}));
  // Index 1 is record 11, whose institution is known by id; index 3 is record 13, which has only
  // the free text. Both sources of the institution name are covered.
  EXPECT_EQ(Texts(list, "PRS_DESCR")[1], "1, Иванов Иван, Иванович, М, 01.05.1980");
  EXPECT_EQ(Texts(list, "LPU_NAME")[1], "000006, Больница 6");
  EXPECT_EQ(Texts(list, "LPU_NAME")[3], "Больница №1");

  const TRepRecordedLink* lpuList = Run(157, "BloodTstLPULst.fr3");
  ASSERT_NE(lpuList, nullptr);
  // The same five records now follow the institution order of the count report: 11 and 12, then 13
  // and 15, then 14. Record 14 moves from first to last.
  EXPECT_EQ(Col(lpuList, "BLDTD_REC_NMB"), (QVariantList{11, 12, 13, 15, 14}));
  EXPECT_EQ(Texts(lpuList, "PRS_SURNAME"), (QStringList{"Иванов", "Петрова", "Иванов", "Петрова", "Петрова"}));
  EXPECT_EQ(Title(), "Список положительных результатов по ЛПУ выявления за период: 01.03.2024 - 31.03.2024");
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
}

TEST_F(RepClasses, TheDispensaryGuarantee) {
  ExecCommitted(cBloodTests);
  Make();
  Prm.BloodTstDispGrntId = 40;
  const TRepRecordedLink* link = Run(158, "BloodTstDispGrnt.fr3");
  ASSERT_NE(link, nullptr);
  // The guarantee leads to test 2 and from there to patient 2. Here the description starts with
  // the name, without the patient number the lists put in front, and the institution is likewise
  // shown without its code.
  EXPECT_EQ(Texts(link, "PRS_DESCR"), QStringList{"Петрова Анна, , Ж, 02.02.1950"});
  EXPECT_EQ(Texts(link, "LPU_NAME"), QStringList{"Больница 6"});
  EXPECT_EQ(Title(), "");
  // An unknown key: an empty dataset, the report still shown, True.
  Prm.BloodTstDispGrntId = 41;
  link = Run(158, "BloodTstDispGrnt.fr3");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Rows.empty());
  // Run empties Shown beforehand, so the one entry is the report for the unknown key and not the
  // one shown before it.
  EXPECT_EQ(Shown.size(), 1u);
}

TEST_F(RepClasses, AFailingStatementShowsItsErrorAndGivesFalse) {
  // The list by state reads this column, so dropping it makes the report's own statement fail in
  // the database, after the operation has already started.
  ExecCommitted({"ALTER TABLE BLOODTSTDATA DROP BLDTD_REC_NMB"});
  MsgRecorder boxes;
  Make();
  Run(156, "BloodTstStateLst.fr3", false);
  EXPECT_TRUE(Shown.empty());
  // No progress window is left on screen.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<TfrmIndic*>(w) && w->isVisible());
  // The failure must be told to the user once: one error box, not one for each layer it passes
  // through.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Error);
}
