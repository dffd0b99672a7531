// The standalone report classes under their builders: the coupon 025-12/u
// of a visit and of a case, and the first-year patients with single visits.
#include "BrindleTest.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RepF025_12U.h"
#include "RepHspShSlDgns.h"
#include "RepHspShSlLog.h"
#include "RepPrsDescr.h"
#include "RepPrsLstJob.h"
#include "RepPrsLstVisOne.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {
// Statements wait in Sql until Commit(), which each test calls once before Make(). Visit() also
// keeps state between calls: the visits already written and the running ids of services and
// diagnoses.
class BrindlePrsRep : public BrindleTest {
protected:
  void SetUp() override {
    BrindleTest::SetUp();
    Prm.IsShowPrmDlg = true;
  }
  // The two strings go in through one arg() call, which replaces both markers in a single pass, so
  // a surname containing something like "%3" would not be expanded. As the patient number is also
  // the history id, it can be used only once per test.
  void Patient(int prs, const char* surname, const char* sex, const char* birth) {
    Sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ADDR_REG) VALUES (%1, '%2', 'ул. Ленина')")
               .arg(prs).arg(birth)
        << QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                          "VALUES (%1, %1, '%2', 'Имя', '%3', '01.01.1900')").arg(prs).arg(surname, sex);
  }
  // A visit with one service (in a case or not) and its diagnoses "code:type".
  void Visit(int id, int prs, const char* dt, const QVariant& prsSl, int usl, const QStringList& ds) {
    if (!Visits.contains(id)) {
      Sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, PODR_ID) VALUES (%1, %2, "
                            "'%3', 5, 3)").arg(id).arg(prs).arg(dt);
      Visits << id;
    }
    ++UslId;
    // A null case becomes an unquoted NULL, so the service stands outside any case.
    Sql << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID) VALUES (%1, %2, %3, %4)")
               .arg(UslId).arg(id).arg(usl).arg(prsSl.isNull() ? QStringLiteral("NULL") : prsSl.toString());
    // "E101:1" splits at the colon into the code E101 and the type 1, the main diagnosis. Each
    // diagnosis hangs on the service just written, not on the visit.
    for (const QString& d : ds)
      Sql << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (%1, %2, '%3', "
                            "%4, 1)").arg(++DsId).arg(UslId).arg(d.section(':', 0, 0), d.section(':', 1, 1));
  }
  // Adds the staff set that every visit refers to, so tests must not insert number 5 themselves.
  // The queue is emptied afterwards, but a second call would still try to insert that staff set
  // again.
  void Commit() {
    Sql << "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (5, 5, 'Педиатр')";
    ExecCommitted(Sql);
    Sql.clear();
  }
  // Reads one column over all rows in list order, with NULL as an empty string. The dataset is
  // left at its end, so call First() before reading a field of the first row.
  static QStringList Col(TDataSet* ds, const char* f) {
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldValue(QLatin1String(f)).toString();
    return out;
  }
  // The templates are taken from the source tree named by CORVINA_SOURCE_DIR; if it is unset the
  // path starts at "/Report/".
  QString Report(const char* templ) const {
    return qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/" + QLatin1String(templ);
  }
  // Searches every text item on every page of every report shown since Shown was last cleared.
  // Clear it before a run, or an earlier report may satisfy the check. A phrase split between two
  // items is not found.
  bool Printed(const QString& text) const {
    for (const TShown& s : Shown)
      for (const QStringList& page : s.Texts)
        for (const QString& t : page)
          if (t.contains(text)) return true;
    return false;
  }
  QStringList Sql;
  // Ids of the visits already queued; Visit() checks it to avoid a second row.
  QList<int> Visits;
  // Last ids given out, counted across all visits of the test so that keys stay unique.
  int UslId = 0, DsId = 0;
};
}  // namespace

// The list takes visits outside a case by patients aged 0 to 1. Patients 1 and 3 are infants in
// January 2024, and the remaining visits each break one condition.
TEST_F(BrindlePrsRep, SingleVisitsOfYoungPatients) {
  Patient(1, "Акулова", "Ж", "01.06.2023");
  Patient(2, "Взрослов", "Ж", "01.06.1990");
  Patient(3, "Борисов", "М", "01.09.2023");
  // Only the main diagnosis, type 1, is expected in the list; J00 with type 2 must never show up.
  Visit(1, 1, "15.01.2024 10:00", QVariant(), 1, {"E101:1", "J00:2"});
  Visit(2, 1, "20.01.2024", QVariant(), 1, {"A011:1"});
  Visit(3, 1, "25.01.2024", 7, 1, {"E110:1"});  // inside a case
  Visit(4, 2, "15.01.2024", QVariant(), 1, {"E101:1"});  // too old
  Visit(5, 3, "31.01.2024 18:00", QVariant(), 1, {"F200:1"});  // the last day counts whole
  Visit(6, 3, "01.02.2024", QVariant(), 1, {"F201:1"});  // after the period
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  // A single code bounds the range on its side only.
  for (const auto& [beg, end, sex, codes, descr] :
       {std::tuple{"", "", "", QStringList({"E10.1", "A01.1", "F20.0"}), "Возраст: 0 - 1; DS: Все;"},
        std::tuple{"E10", "", "", QStringList({"E10.1", "F20.0"}), "Возраст: 0 - 1; DS: E10 - ;"},
        std::tuple{"", "E10", "", QStringList({"A01.1"}), "Возраст: 0 - 1; DS:  - E10;"},
        std::tuple{"A00", "E999", "", QStringList({"E10.1", "A01.1"}), "Возраст: 0 - 1; DS: A00 - E999;"},
        std::tuple{"", "", "Ж", QStringList({"E10.1", "A01.1"}), "Возраст: 0 - 1; DS: Все; Пол: Ж;"}}) {
    // The first two arguments are the age range. Code bounds are compared as text with undotted
    // codes: "E10" as a lower bound admits E101, but as an upper bound shuts it out, because E101
    // sorts after E10. That is why the third case keeps only A01.1, while "E999" as an upper bound
    // lets E101 in.
    TClientDataSet* ds = dm.OpenPrsLstVisOneDS(0, 1, QDate(2024, 1, 1), QDate(2024, 1, 31), beg, end, sex);
    ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
    // The rows come by surname and then by visit date, so E10.1 of 15.01 precedes A01.1 of 20.01.
    // Codes are shown with a dot although they are stored without one.
    EXPECT_EQ(Col(ds, "DSUN_CD"), codes) << beg << end << sex;
    EXPECT_EQ(dm.RepPrmDescr, descr);
  }
  EXPECT_EQ(dm.RepTitle,
            "Список пациентов первого года жизни с разовыими посещениями за период: 01.01.2024 - 31.01.2024");
  // Opened again without filters, because the loop ended on the list restricted by sex.
  TClientDataSet* ds = dm.OpenPrsLstVisOneDS(0, 1, QDate(2024, 1, 1), QDate(2024, 1, 31), "", "", "");
  ds->First();
  EXPECT_EQ(ds->FieldValue("PRS_SURNAME").toString(), "Акулова");
  // The visit was stored with the time 10:00; only its date is compared.
  EXPECT_EQ(ds->FieldValue("VIS_DT").toDate(), QDate(2024, 1, 15));
  EXPECT_EQ(ds->FieldValue("MDPRSSET_DESCR").toString(), "Педиатр");
  // The operation with its template.
  Prm.PrsAgeBeg = 0;
  Prm.PrsAgeEnd = 1;
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 1, 31));
  Prm.RepFileName.Set(Report("PrsLstVisOne.fr3"));
  Shown.clear();
  EXPECT_TRUE(obj.RunSlot(129)) << Errors.Messages.join('\n').toStdString();
  // This code comes from the visit at 18:00 on the last day, so the operation must also count that
  // day to its end.
  EXPECT_TRUE(Printed("F20.0"));
  EXPECT_TRUE(Printed("Возраст: 0 - 1; DS: Все;"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
}

// The database is full of near misses: an expired policy, a card of another department, a second
// specialty row of the same doctor, a result from another service group. Each coupon field must
// pick the one right row and must not multiply the coupon.
TEST_F(BrindlePrsRep, CouponOfVisitAndCase) {
  Patient(10, "Купонов", "М", "01.06.1980");
  // The privileges meet on 11.03, between the visits of 10.03 and 12.03, so the date used for the
  // lookup decides which is printed. The policies meet at the turn of 2024 and only the second
  // covers the visits. The card for department 4 must lose to that of department 3, where Visit()
  // places every visit.
  Sql << "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME) VALUES (14, 'Паспорт гражданина РФ')"
      << "INSERT INTO JOB (JOB_ID, JOB_NAME) VALUES (1, 'Завод')"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG) VALUES (1, 10, 1, '01.01.2000')"
      << "UPDATE PERSON SET DCMPRS_ID = 14, PRSSCST_ID = 1, PRS_PASP_SER = '7101', PRS_PASP_NMB = '123456', "
         "PRS_SNILS = '123-456-789 01' WHERE PRS_CD = 10"
      << "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (1, '010', 'Старая')"
      << "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (2, '020', 'Новая')"
      // Valid on the first visit only, and on the latest one only.
      << "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_DT_BEG, PRSPRVLG_DT_END) VALUES (1, 10, 1, "
         "'01.01.2020', '11.03.2024')"
      << "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_DT_BEG) VALUES (2, 10, 2, '11.03.2024')"
      << "INSERT INTO INSCOMP (INSC_CD, INSC_NAME) VALUES (1, 'СМО Старая')"
      << "INSERT INTO INSCOMP (INSC_CD, INSC_NAME) VALUES (2, 'СМО Новая')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG, "
         "PRSINS_DT_END) VALUES (1, 10, 1, 'АБ', '111', '01.01.2020', '31.12.2023')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG, "
         "PRSINS_DT_END) VALUES (2, 10, 2, 'ВГ', '222', '01.01.2024', '31.12.2025')"
      << "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (10, 3, 'К-15')"
      << "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (10, 4, 'Чужая')"
      << "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 76, 'Терапия')"
      << "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, 'D01', 'Иванов', "
         "'Иван', 'Иванович')"
      << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (1, 1, 1)"
      << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (2, 1, 1)"
      << "INSERT INTO MEDPERSSETITM (DOCTSPC_ID, DOCTSPC_MAIN, MDPRSSET_ID) VALUES (1, 1, 5)"
      << "INSERT INTO MEDPERSSETITM (DOCTSPC_ID, DOCTSPC_MAIN, MDPRSSET_ID) VALUES (2, 0, 5)"
      // The service in two templates: the visit is still taken once.
      << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Диспансеризация')"
      << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (2, 'Профосмотр')"
      << "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID) VALUES (1, 1, 100)"
      << "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID) VALUES (2, 2, 100)"
      << "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN) VALUES (1, 'E101', 'E10.1')"
      << "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN) VALUES (2, 'I10', 'I10')"
      << "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN) VALUES (3, 'J00', 'J00')"
      << "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME) VALUES (1, 'Острое')"
      << "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME) VALUES (2, 'Хроническое')"
      << "INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME, USLGRP_ID) VALUES (9, 'Другая группа', 2)";
  // Lists longer than their fields: the results cut to 480, the goals to 240.
  for (int i = 1; i <= 3; ++i)
    Sql << QStringLiteral("INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME, USLGRP_ID) VALUES (30%1, '%2', 3)")
               .arg(i).arg(QString(200, QChar(u'р')));
  // Five goals of "n-" plus 60 letters, joined by "; ", make 5 x 62 + 4 x 2 = 318 characters, more
  // than the 240 kept. The three results make 3 x 204 + 2 x 2 = 616 against 480.
  for (int i = 1; i <= 5; ++i)
    Sql << QStringLiteral("INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME) VALUES (%1, '%2')").arg(i).arg(QString(60, QChar(u'ц')));
  // Service 100 is in the templates and 101 is not. In case 7 visits 20 and 21 therefore qualify
  // and 22 does not; the only visit of case 8 does not qualify either. Visit 21 has a second
  // service, 101, whose main diagnosis still counts because the visit as a whole is taken.
  Visit(20, 10, "10.03.2024 09:00", 7, 100, {"E101:1"});
  Visit(21, 10, "12.03.2024 09:00", 7, 100, {"I10:1", "K00:2"});
  Visit(21, 10, "12.03.2024 09:00", 7, 101, {"J00:1"});
  Visit(22, 10, "14.03.2024 09:00", 7, 101, {"L00:1"});  // no template service
  Visit(23, 10, "15.03.2024 09:00", 8, 101, {"L00:1"});
  Sql << "UPDATE VISITMED SET VISGL_CD = 2, RSLTOBR_ID = 302 WHERE VISMD_CD = 21";
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  // A leftover title is planted to show that opening the coupon clears it.
  dm.RepTitle = "прежний";
  TClientDataSet* ds = dm.OpenF025_12UPrsSlDS(7);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(dm.RepTitle.isEmpty());
  // One row per main diagnosis of the qualifying visits: E10.1 from visit 20, I10 and J00 from
  // visit 21. K00 is of type 2, and L00 belongs to a visit without a template service.
  EXPECT_EQ(Col(ds, "DS_CD_JOIN").size(), 3);
  ds->First();
  EXPECT_EQ(ds->FieldValue("DS_CD_JOIN").toString(), "E10.1");  // by visit date
  // The privilege valid on the latest visit of the list, on every row.
  EXPECT_EQ(Col(ds, "PRVLG_CD"), QStringList({"020", "020", "020"}));
  // A visit with two main-diagnosis services: two rows with the same patient.
  ds = dm.OpenF025_12UVisDS(21);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  QStringList joins = Col(ds, "DS_CD_JOIN");
  // Sorted before comparing, because the test relies on no order between two services of one
  // visit.
  joins.sort();
  EXPECT_EQ(joins, QStringList({"I10", "J00"}));
  EXPECT_EQ(Col(ds, "PRS_SURNAME"), QStringList({"Купонов", "Купонов"}));
  ds->First();
  // Captures the dataset pointer by reference and reads the current row, so the dataset must be
  // positioned first.
  const auto str = [&](const char* f) { return ds->FieldValue(QLatin1String(f)).toString(); };
  EXPECT_EQ(str("C_PRSINS_POLICY_DESCR"), "Серия:ВГ  №:222 (по 31.12.2025)");
  EXPECT_EQ(str("INSC_NAME"), "СМО Новая");
  EXPECT_EQ(str("PRVLG_CD"), "020");
  EXPECT_EQ(str("JOB_NAME"), "Завод");
  EXPECT_EQ(str("DCMPRS_NAME"), "Паспорт гражданина РФ");
  EXPECT_EQ(str("PRS_PASP_SER") + str("PRS_PASP_NMB"), "7101123456");
  EXPECT_EQ(str("PRSCRD_NMB"), "К-15");  // the card of the visit's department
  // The specialty with its code, then the doctor with his. The doctor has two specialty rows in
  // the staff set, one of them marked as main, yet is described once.
  EXPECT_EQ(str("C_DOCT_DESCR"), "Терапия, 76; Иванов Иван Иванович, D01");
  EXPECT_EQ(str("C_DSCH_DESCR"), "1-Острое; 2-Хроническое");
  // The cut falls inside the third entry: two full entries with separators take 412 characters,
  // which leaves 68, that is "303-" and 64 letters. Result 9 is not listed, as it belongs to
  // another group.
  EXPECT_EQ(str("C_RSLTOBR_DESCR"), (QStringLiteral("301-%1; 302-%1; 303-%1").arg(QString(200, QChar(u'р')))).left(480));
  EXPECT_EQ(str("C_VISGL_DESCR").size(), 240);
  EXPECT_TRUE(str("C_VISGL_DESCR").startsWith("1-ццц"));
  // The full lists are printed as a legend, while these two fields hold the values of the visit
  // itself.
  EXPECT_EQ(str("VISGL_CD"), "2");
  EXPECT_EQ(str("RSLTOBR_ID"), "302");
  EXPECT_TRUE(str("C_ADDR_REG_DESCR").contains("Ленина")) << str("C_ADDR_REG_DESCR").toStdString();
  EXPECT_FALSE(str("USER_NAME").isEmpty());
  // A case without template-service visits: true, nothing.
  ds = dm.OpenF025_12UPrsSlDS(8);
  ASSERT_NE(ds, nullptr);
  // An empty case is not a failure: the dataset is open with no rows, and no message is given.
  EXPECT_EQ(ds->RecordCount(), 0);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  // A bad id list: its message, no statement run.
  {
    // The class is used directly on the module's own dataset and queries, without the module's
    // opening method, so its result and error text can be seen.
    TRepF025_12U rep(dm.clDSSel, dm.IBqryTmp, dm.IBqryTmpDet);
    // Works as a marker: if the builder had prepared a statement of its own before checking the
    // ids, this text would be gone.
    dm.IBqryTmp->SetSQL("SELECT 1 FROM RDB$DATABASE");
    EXPECT_FALSE(rep.BuildByVisits("21, x"));
    EXPECT_FALSE(rep.ErrText.isEmpty());
    EXPECT_EQ(dm.IBqryTmp->SQL(), "SELECT 1 FROM RDB$DATABASE");
    EXPECT_EQ(dm.clDSSel->RecordCount(), 0);
  }
  // The operations with their template, by visit and by case.
  Prm.VisMdId = 21;
  // Both parameters are filled up front, since the two slots share one template and differ in
  // whether they start from the visit or the case.
  Prm.PrsSlId.Set(7);
  Prm.RepFileName.Set(Report("PrsTalonAmbDD.fr3"));
  Shown.clear();
  for (int slot : {104, 105}) EXPECT_TRUE(obj.RunSlot(slot)) << slot << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Shown.size(), 2u);
  EXPECT_TRUE(Printed("Серия:ВГ  №:222 (по 31.12.2025)"));
  EXPECT_TRUE(Printed("Терапия, 76; Иванов Иван Иванович, D01"));
}

// The job comes from the social status valid on the visit date, so the three patients differ in
// when that status ends as well as in where they work.
TEST_F(BrindlePrsRep, PatientsByPlaceOfWork) {
  Patient(1, "Анисимов", "М", "01.01.1980");
  Patient(2, "Борисова", "Ж", "01.01.1985");
  Patient(3, "Васильев", "М", "01.01.1990");
  // Patient 2's status ends on 15.01, the day of his visit at 10:00, and must still count, so the
  // end is compared by whole days. Patient 3 shares the plant with patient 1, but his status ended
  // two weeks before the visit. Only the plant carries the branch mark.
  Sql << "INSERT INTO JOB (JOB_ID, JOB_NAME, JOB_BRANCH) VALUES (1, 'Завод', 1)"
      << "INSERT INTO JOB (JOB_ID, JOB_NAME, JOB_BRANCH) VALUES (2, 'Школа', 0)"
      // 1 at the plant throughout; 2 at the school; 3's status ended before the visit.
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG) VALUES (1, 1, 1, '01.01.2000')"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) VALUES (2, 2, 2, "
         "'01.01.2000', '15.01.2024')"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) VALUES (3, 3, 1, "
         "'01.01.2000', '01.01.2024')"
      << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')"
      << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'ДМС')"
      << "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('72', 1, 'Тюменская')"
      << "INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD) VALUES (1, 'СМО', '72')"
      // Patient 1: an older and the latest compulsory policy, and a voluntary one.
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG, "
         "PRSINS_DT_END) VALUES (1, 1, 1, 1, 'С', '1', '01.01.2010', '31.12.2019')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
         "VALUES (2, 1, 1, 1, 'Н', '2', '01.01.2020')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG, "
         "PRSINS_DT_END) VALUES (3, 1, 2, 1, 'Д', '3', '01.02.2023', '31.01.2025')";
  Visit(1, 1, "15.01.2024 10:00", QVariant(), 1, {"E101:1", "J00:2"});
  Visit(2, 2, "15.01.2024 10:00", QVariant(), 1, {"A011:1"});
  Visit(3, 3, "15.01.2024", QVariant(), 1, {"A011:1"});
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  // Runs the report class with a fixed January period and returns the patients and the parameter
  // text. The rows stay in the module's clDSSel after the report object is gone, and code below
  // relies on that.
  const auto run = [&](int jobId, bool branch, const QString& beg = QString(), const QString& end = QString()) {
    // A job id of -1 means any job, and an empty code leaves that side of the diagnosis range
    // open.
    TRepPrsLstJob rep(dm.clDSSel, dm.IBqryTmp, QDate(2024, 1, 1), QDate(2024, 1, 31), jobId, beg, end, branch);
    EXPECT_TRUE(rep.Build()) << rep.ErrText.toStdString();
    QString descr;
    rep.GetPrmDescr(descr);
    return std::pair{Col(dm.clDSSel, "PRS_CD"), descr};
  };
  // A status valid on the visit date (its last day too); a job, the branch flag, a diagnosis bound.
  for (const auto& [jobId, branch, beg, end, prs, descr] :
       {std::tuple{-1, false, "", "", QStringList({"1", "2"}), ""},
        std::tuple{2, false, "", "", QStringList({"2"}), "Место работы: Школа; "},
        std::tuple{-1, true, "", "", QStringList({"1"}), ""},
        std::tuple{-1, false, "B00", "", QStringList({"1"}), "Диагноз нач: B00; "},
        std::tuple{-1, false, "", "J00", QStringList({"1", "2"}), "Диагноз кон: J00; "}}) {
    const auto [got, text] = run(jobId, branch, beg, end);
    // Patient 3 is in none of the results. From B00 upwards patient 2 drops out, as his only code
    // is A011; up to J00 both remain. The branch flag narrows the list to the plant but adds
    // nothing to the parameter text.
    EXPECT_EQ(got, prs) << jobId << branch << beg << end;
    EXPECT_EQ(text, descr);
  }
  // Refills clDSSel without filters for the row checks below; the returned pair is not needed.
  run(-1, false);
  TClientDataSet* ds = dm.clDSSel;
  ds->First();
  // One policy per payment type, the latest of each: of the two compulsory ones that from 2020
  // replaces that from 2010, and the voluntary one follows after a carriage return. An open end
  // leaves nothing after the dash.
  EXPECT_EQ(ds->FieldValue("PRSINS_DESCR").toString(),
            "ОМС, Н, 2, СМО, Тюменская, 01.01.2020 - \rДМС, Д, 3, СМО, Тюменская, 01.02.2023 - 31.01.2025");
  EXPECT_TRUE(ds->FieldValue("ADDR_DESCR").toString().contains("Ленина"));
  ds->Next();
  // No policy: the address all the same.
  EXPECT_TRUE(ds->FieldValue("PRSINS_DESCR").toString().isEmpty());
  EXPECT_TRUE(ds->FieldValue("ADDR_DESCR").toString().contains("Ленина"));
  // The operation with its template: the class's title and text.
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 1, 31));
  Prm.JobId = 1;
  Prm.RepFileName.Set(Report("RepPrsLstJob.fr3"));
  Shown.clear();
  EXPECT_TRUE(obj.RunSlot(130)) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Printed("Список пациентов по месту работы за период: 01.01.2024 - 31.01.2024"));
  EXPECT_TRUE(Printed("Место работы: Завод;"));
  EXPECT_TRUE(Printed("Анисимов"));
  // She works at the school, job 2, so her absence shows that the job filter reached the
  // operation.
  EXPECT_FALSE(Printed("Борисова"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
}

// The sheet describes a patient and a representative, who may come from a family link or from a
// contract. The cases below settle which source is used and what is left when neither fits.
TEST_F(BrindlePrsRep, PatientDescriptionSheet) {
  Patient(1, "Детский", "М", "01.06.2015");
  Patient(2, "Матерна", "Ж", "01.06.1985");
  Patient(3, "Чужой", "М", "01.06.1960");
  // Patient 2 is linked to patient 1 as mother, while contract 9 names a different guardian, so
  // the printed name reveals the source. Patient 3 exists but is linked to nobody.
  Sql << "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME) VALUES (3, 'Свидетельство о рождении')"
      << "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME) VALUES (14, 'Паспорт гражданина РФ')"
      << "UPDATE PERSON SET DCMPRS_ID = 3, PRS_PASP_SER = 'I-ФР', PRS_PASP_NMB = '555', PRS_PHONE_HOME = '11-22-33', "
         "PRS_PHONE_WORK = '44-55-66' WHERE PRS_CD = 1"
      << "UPDATE PERSON SET DCMPRS_ID = 14, PRS_PASP_SER = '7101', PRS_PASP_NMB = '123456', PRS_PASP_DESCR = 'УФМС', "
         "PRS_PASP_DT = '10.10.2010', PRS_PHONE_HOME = '77-88-99' WHERE PRS_CD = 2"
      << "INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME) VALUES (1, 'Мать')"
      << "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (1, 2, 1)"
      << "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_PAR_SURNAME, CNTRCT_PAR_NAME, CNTRCT_PAR_PATRONYMIC, "
         "CNTRCT_PAR_PASP_SER, CNTRCT_PAR_PASP_NMB, CNTRCT_PAR_ADDR_DESCR, CNTRCT_FAMREL_NAME) VALUES (9, 'Опекунов', "
         "'Олег', 'Олегович', '7202', '654321', 'г. Ишим', 'Опекун')"
      << "UPDATE CONTRACT SET CNTRCT_NMB_REG = 'П-17', CNTRCT_DT_BEG = '2024-05-02' WHERE CNTRCT_ID = 9";
  Commit();
  TBrindleIntfObj& obj = Make();
  // Returns the report object itself, because the dataset being read belongs to it; it must be
  // kept as long as its fields are read. A par of -1 means no representative is given.
  const auto build = [&](int prs, int par, const QVariant& cntrct) {
    auto rep = std::make_unique<TRepPrsDescr>(QString(), obj.DtMdObj(), prs, par, QDate(2024, 5, 6), cntrct);
    TDataSet* ds = rep->BuildDataSet();
    EXPECT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
    return rep;
  };
  const auto val = [](TRepPrsDescr& rep, const char* f) { return rep.clDSSel->FieldValue(QLatin1String(f)).toString(); };
  // The linked representative wins over the contract.
  auto rep = build(1, 2, 9);
  EXPECT_EQ(rep->clDSSel->RecordCount(), 1);
  // The trailing space is left by the empty patronymic.
  EXPECT_EQ(val(*rep, "PRS_DESCR"), "Детский Имя ");
  EXPECT_EQ(val(*rep, "DCMPRS_NAME"), "Свидетельство о рождении");
  EXPECT_EQ(val(*rep, "PRS_PHONE_HOME") + " " + val(*rep, "PRS_PHONE_WORK"), "11-22-33 44-55-66");
  EXPECT_TRUE(val(*rep, "PRS_ADDR_DESCR").contains("Ленина"));
  EXPECT_EQ(val(*rep, "PRS_DESCR_PAR"), "Матерна Имя ");
  EXPECT_EQ(val(*rep, "FAMREL_NAME_PAR"), "Мать");
  EXPECT_EQ(val(*rep, "DCMPRS_NAME_PAR"), "Паспорт гражданина РФ");
  EXPECT_EQ(val(*rep, "PRS_PASP_SER_PAR") + val(*rep, "PRS_PASP_NMB_PAR"), "7101123456");
  EXPECT_EQ(rep->clDSSel->FieldValue("PRS_PASP_DT_PAR").toDate(), QDate(2010, 10, 10));
  EXPECT_EQ(rep->clDSSel->FieldValue("PRS_DT_BITH_PAR").toDate(), QDate(1985, 6, 1));
  EXPECT_EQ(val(*rep, "PRS_PHONE_HOME_PAR"), "77-88-99");
  // The paid-services consent's columns: the name parts, the address, the contract.
  EXPECT_EQ(val(*rep, "PRS_SURNAME") + "|" + val(*rep, "PRS_NAME"), "Детский|Имя");
  EXPECT_EQ(val(*rep, "C_PRS_ADDR_DESCR_REG"), val(*rep, "PRS_ADDR_DESCR"));
  // The number and date still come from contract 9, even though the representative was taken from
  // the family link.
  EXPECT_EQ(val(*rep, "CNTRCT_NMB_REG"), "П-17");
  EXPECT_EQ(rep->clDSSel->FieldValue("CNTRCT_DT_BEG").toDate(), QDate(2024, 5, 2));
  // From the contract: no birth date, no document kind.
  rep = build(1, -1, 9);
  // Here the name is put together from the three name columns of the contract.
  EXPECT_EQ(val(*rep, "PRS_DESCR_PAR"), "Опекунов Олег Олегович");
  EXPECT_EQ(val(*rep, "FAMREL_NAME_PAR"), "Опекун");
  EXPECT_EQ(val(*rep, "PRS_ADDR_DESCR_PAR"), "г. Ишим");
  EXPECT_TRUE(rep->clDSSel->FieldValue("PRS_DT_BITH_PAR").isNull());
  EXPECT_TRUE(val(*rep, "DCMPRS_NAME_PAR").isEmpty());
  // No link to that person, or no representative at all: empty fields, the row stays.
  for (const auto& [par, cntrct] : {std::pair{3, QVariant(9)}, std::pair{-1, QVariant()}}) {
    // Person 3 is given along with contract 9, yet the guardian in the contract is not used
    // instead: the contract supplies the representative only when none is given.
    rep = build(1, par, cntrct);
    EXPECT_EQ(rep->clDSSel->RecordCount(), 1);
    EXPECT_EQ(val(*rep, "PRS_DESCR"), "Детский Имя ");
    EXPECT_TRUE(val(*rep, "PRS_DESCR_PAR").isEmpty()) << par;
  }
  // An unknown patient: one empty row.
  rep = build(99, -1, QVariant());
  EXPECT_EQ(rep->clDSSel->RecordCount(), 1);
  // Trimmed because the separators between the empty name parts remain.
  EXPECT_EQ(val(*rep, "PRS_DESCR").trimmed(), "");
  QVariant v;
  // Asks for a template variable the way the report engine would; the answer is the date passed to
  // the constructor, already formatted as text.
  rep->frxReportGetValue("DtConsent", v);
  EXPECT_EQ(v.toString(), "06.05.2024");
  // The consent prints through the operation: report 11 with the representative.
  Prm.PrsCd = 1;
  Prm.PrsRepresId = 2;
  // An explicit null means no contract, so the paid-services consent has to print from the
  // patient's card alone.
  Prm.CntrctId.Set(QVariant());
  Prm.DtRep = DateToPrm(QDate(2024, 5, 6));
  Shown.clear();
  // One slot serves all the consents, and only the template changes. Shown is not cleared in
  // between, so the text checks below look through all four together.
  for (const char* templ : {"PrsConsent.fr3", "PrsConsentPar.fr3", "PrsConsentMedParDuplex.fr3", "PrsIDSPay.fr3"}) {
    Prm.RepFileName.Set(Report(templ));
    EXPECT_TRUE(obj.RunSlot(69)) << templ << Errors.Messages.join('\n').toStdString();
  }
  EXPECT_EQ(Shown.size(), 4u);
  EXPECT_TRUE(Printed("Согласие на обработку персональных данных"));
  EXPECT_TRUE(Printed("Согласие на медицинское вмешательство"));
  EXPECT_TRUE(Printed("Матерна Имя  (Мать)"));
  // The home and work numbers are merged into one line, each with its label.
  EXPECT_TRUE(Printed("дом. 11-22-33, раб. 44-55-66"));
  EXPECT_TRUE(Printed("Дата 06.05.2024"));
  EXPECT_TRUE(Printed("Я, Детский Имя"));  // the paid-services consent from the card
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
}

// The certificates form one chain of three and three single ones, one of them still open. The
// journal and the diagnosis summary treat chains and open certificates differently, which the
// expected rows show.
TEST_F(BrindlePrsRep, SickLeaveJournalAndDiagnoses) {
  Patient(1, "Больничный", "М", "01.06.1980");
  // The doctor's patronymic is given, so his initials can be checked in full.
  Sql << "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, 5, '01', 'Терапия')"
      << "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (2, 5, '02', 'Хирургия')"
      << "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, 'D01', 'Иванов', "
         "'Иван', 'Петрович')"
      << "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN) VALUES (1, 'J00', 'J00', 'Назофарингит')";
  // id, parent, created, number, first and last day, diagnosis.
  const auto sheet = [&](int id, const char* par, const char* created, const char* nmb, const char* beg,
                         const char* end, const char* ds) {
    // The parent is inserted unquoted, so it is passed as text, either an id or "NULL". A null end
    // leaves the certificate open. Every sheet is closed by doctor 1 in department 2, which makes
    // the opening department from the items below stand out.
    Sql << QStringLiteral("INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR, HSPSH_DT_CREATE, HSPSH_NMB, HSPSHSL_DT_BEG, "
                          "HSPSHSL_DT_END, DSUN_CD_END, PRS_ID, DOCT_ID_END, PODR_ID_END) VALUES (%1, %2, '%3', '%4', "
                          "'%5', %6, '%7', 1, 1, 2)")
               .arg(id).arg(par, created, nmb, beg)
               .arg(end ? QStringLiteral("'%1'").arg(end) : QStringLiteral("NULL"), ds);
  };
  sheet(1, "NULL", "01.03.2024", "100", "01.03.2024", "10.03.2024", "J00");  // 10 days
  sheet(2, "1", "11.03.2024", "101", "11.03.2024", "15.03.2024", "J00");     // continuations
  sheet(3, "2", "16.03.2024", "102", "16.03.2024", "20.03.2024", "J00");
  sheet(4, "NULL", "05.03.2024", "200", "05.03.2024", "09.03.2024", "J00");  // 5 days
  sheet(5, "NULL", "10.03.2024", "300", "10.03.2024", "15.03.2024", "J00");  // 6 days
  sheet(6, "NULL", "20.03.2024", "400", "20.03.2024", nullptr, "A011");     // still open
  // Sheet 1 opens in department 1 and goes on in department 2, the later item without a doctor.
  // Sheets 4 and 5 get no items and so have no opening department, which keeps them out when the
  // journal is filtered by it.
  Sql << "INSERT INTO HOSPSHEETITM (HSPSH_ID, HSPSHITM_DT_BEG, DOCT_ID, PODR_ID) VALUES (1, '01.03.2024', 1, 1)"
      << "INSERT INTO HOSPSHEETITM (HSPSH_ID, HSPSHITM_DT_BEG, DOCT_ID, PODR_ID) VALUES (1, '05.03.2024', NULL, 2)"
      << "INSERT INTO HOSPSHEETITM (HSPSH_ID, HSPSHITM_DT_BEG, DOCT_ID, PODR_ID) VALUES (6, '20.03.2024', 1, 1)";
  Commit();
  TBrindleIntfObj& obj = Make();
  const QDate beg(2024, 3, 1), end(2024, 3, 31);
  // Defaults to no filter by doctor or department. The report object is returned because it owns
  // the dataset the checks read.
  const auto journal = [&](quint8 mode, bool podr = false, const char* podrSet = "-1") {
    auto rep = std::make_unique<TRepHspShSlLog>(QString(), obj.DtMdObj(), beg, end, false, "-1", podr, podrSet, mode);
    EXPECT_NE(rep->BuildDataSet(), nullptr) << Errors.Messages.join('\n').toStdString();
    return rep;
  };
  // Mode 0: the open certificate with empty days; the chain in one row, the continuations none.
  auto log = journal(0);
  EXPECT_EQ(Col(log->clDSSel.get(), "HSPSH_ID"), QStringList({"1", "4", "5", "6"}));
  log->clDSSel->First();
  // The whole chain is written in the row of its first certificate, each with its creation date
  // and number. The chain is followed through parents, as sheet 3 points to 2 and not to 1.
  EXPECT_EQ(log->clDSSel->FieldValue("HSPSH_NMB_SET").toString(),
            "01.03.2024 (№ 100); 11.03.2024 (№ 101); 16.03.2024 (№ 102)");
  // Counts the first certificate alone, both end days included: 01.03 to 10.03 is 10 days, not the
  // 20 of the whole chain.
  EXPECT_EQ(log->clDSSel->FieldValue("HSPSHSL_DAY_CNT").toInt(), 10);
  EXPECT_EQ(log->clDSSel->FieldValue("DOCT_DESCR_BEG").toString(), "D01, Иванов И. П.");
  EXPECT_EQ(log->clDSSel->FieldValue("PODR_CD_JOIN_BEG").toString(), "01");  // the earliest item
  EXPECT_EQ(log->clDSSel->FieldValue("PODR_CD_JOIN_END").toString(), "02");
  // The birthday is on 01.06, so in March 2024 the patient born in 1980 is still 43.
  EXPECT_EQ(log->clDSSel->FieldValue("HSPSH_PRS_AGE").toInt(), 43);
  EXPECT_TRUE(log->clDSSel->FieldValue("PRS_DESCR").toString().contains("Больничный"));
  log->clDSSel->Last();
  // An open certificate has no length yet; the field is NULL, not zero.
  EXPECT_TRUE(log->clDSSel->FieldValue("HSPSHSL_DAY_CNT").isNull());
  EXPECT_EQ(log->clDSSel->FieldValue("DSUN_CD_END").toString(), "A01.1");
  // Mode 1 and any other mode: by closing date, so the open one is not listed.
  for (quint8 mode : {1, 7}) EXPECT_EQ(Col(journal(mode)->clDSSel.get(), "HSPSH_ID"), QStringList({"1", "4", "5"}));
  // Mode 0 by the opening department.
  EXPECT_EQ(Col(journal(0, true, "1")->clDSSel.get(), "HSPSH_ID"), QStringList({"1", "6"}));
  // Descriptions: flag off, "-1", two departments; the mode text.
  for (const auto& [flag, set, text] :
       {std::tuple{false, "1", "Подразделение: Не задано"}, std::tuple{true, "-1", "Подразделение: Все"},
        std::tuple{true, "1, 2", "Терапия"}}) {
    // The description is asked for without building the dataset, so it must not depend on the
    // report having run.
    TRepHspShSlDgns rep(QString(), obj.DtMdObj(), beg, end, false, "-1", flag, set);
    QString descr;
    rep.GetRepPrmDescr(descr);
    EXPECT_TRUE(descr.startsWith("Врач: Не задано; Подразделение: ")) << descr.toStdString();
    EXPECT_TRUE(descr.contains(QString::fromUtf8(text))) << descr.toStdString();
    // The table holds one expected text per case; the second department of the set is checked
    // here.
    if (QLatin1String(set) == "1, 2") { EXPECT_TRUE(descr.contains("Хирургия")) << descr.toStdString(); }
  }
  QString descr;
  journal(7)->GetRepPrmDescr(descr);
  // An unknown mode, 7, is also described as selection by closing date, in agreement with the rows
  // it returns.
  EXPECT_TRUE(descr.endsWith("Вид выбора больничного листа: по дате закрытия")) << descr.toStdString();
  // By diagnosis: 10, 5 and 6 days give 3 cases, 21 days, 7 a case.
  TRepHspShSlDgns dgns(QString(), obj.DtMdObj(), beg, end, false, "-1", false, "-1");
  // Has to stop the test on failure, as the dataset is used right below.
  ASSERT_NE(dgns.BuildDataSet(), nullptr) << Errors.Messages.join('\n').toStdString();
  TClientDataSet& d = *dgns.clDSSel;
  // Only one diagnosis remains, since A011 belongs to the certificate that is still open.
  EXPECT_EQ(d.RecordCount(), 1);
  d.First();
  EXPECT_EQ(d.FieldValue("DSUN_CD").toString(), "J00");
  EXPECT_EQ(d.FieldValue("DS_NAME_JOIN").toString(), "Назофарингит");
  EXPECT_EQ(d.FieldValue("SLUCH_CNT").toInt(), 3);
  // The sum is 10 + 5 + 6 from sheets 1, 4 and 5; the five days of each continuation are not
  // added.
  EXPECT_EQ(d.FieldValue("DAY_CNT").toInt(), 21);
  EXPECT_DOUBLE_EQ(d.FieldValue("DAY_CNT_MIDDLE").toDouble(), 7.0);
  // A bad id list: its message, no report.
  Errors.Messages.clear();
  // The doctor flag is on here, so the set is really parsed; with the flag off a set is ignored.
  TRepHspShSlDgns bad(QString(), obj.DtMdObj(), beg, end, true, "1,x", false, "-1");
  EXPECT_EQ(bad.BuildDataSet(), nullptr);
  EXPECT_EQ(Errors.Messages.size(), 1);
  // The operations with their templates.
  Errors.Messages.clear();
  Prm.DtBeg = DateToPrm(beg);
  Prm.DtEnd = DateToPrm(end);
  // Mode 0 is chosen for the journal. Both id sets are "-1", so neither doctor nor department
  // limits the reports.
  Prm.DateMode = 0;
  Prm.DoctIdSet.Set("-1");
  Prm.PodrIdSet.Set("-1");
  Shown.clear();
  // Each slot gets its own template before it runs, and both reports are left in Shown for the
  // text checks that follow.
  for (const auto& [slot, templ] : {std::pair{46, "HspShSlLog.fr3"}, std::pair{47, "HspShSlDgns.fr3"}}) {
    Prm.RepFileName.Set(Report(templ));
    EXPECT_TRUE(obj.RunSlot(slot)) << slot << Errors.Messages.join('\n').toStdString();
  }
  EXPECT_EQ(Shown.size(), 2u);
  EXPECT_TRUE(Printed("Журнал больничных листов (сжатый) за период: 01.03.2024 - 31.03.2024"));
  EXPECT_TRUE(Printed("Временная нетрудоспособность (законченные случаи) за период: 01.03.2024 - 31.03.2024"));
  EXPECT_TRUE(Printed("Назофарингит"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
}
