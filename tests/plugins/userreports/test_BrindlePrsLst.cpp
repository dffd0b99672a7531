// The district population lists and counts: inactive addresses, no
// district, not seen for two years, patients per district and
// contraception per district, on a database built here.
#include "CancelRow.h"
#include "BrindleTest.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "Indic.h"
#include "MsgRecorder.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <set>

namespace {
// The helpers only append statements to Sql, so nothing they describe can be queried until the
// test calls Commit(). Each test therefore queues its whole database first, commits, and only then
// calls Make() and opens lists. Ids are chosen by the caller and go straight into the key columns.
class BrindlePrsLst : public BrindleTest {
protected:
  // The base set-up runs first, so the flag is written onto the parameters as the base leaves
  // them.
  void SetUp() override {
    BrindleTest::SetUp();
    Prm.IsShowPrmDlg = true;
  }
  // Writes two rows, because the birth date and address are kept in PERSON while the name and sex
  // are in PERSHIST. The patient number doubles as the history id, so a patient gets exactly one
  // history row and the number must not be used twice in a test. The default birth date makes an
  // adult; pass another one where age matters.
  void Patient(int prs, const char* surname, const char* birth = "01.01.1980") {
    Sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ADDR_REG) VALUES (%1, '%2', 'ул. Ленина')")
               .arg(prs).arg(birth)
        << QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                          "VALUES (%1, %1, '%2', 'Имя', 'М', '01.01.1900')").arg(prs).arg(surname);
  }
  // A null end becomes an unquoted SQL NULL, meaning an attachment without an end; a given end is
  // quoted before it is put in. Quoting has to happen there, since 'NULL' in quotes would be text
  // and not a date.
  void Attach(int id, int prs, int uch, const char* beg, const char* end = nullptr) {
    Sql << QStringLiteral("INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) VALUES (%1, %2, "
                          "%3, '%4', %5)").arg(id).arg(prs).arg(uch).arg(beg)
               .arg(end ? QStringLiteral("'%1'").arg(end) : QStringLiteral("NULL"));
  }
  // The date text may carry a time, as in "31.05.2022 10:00"; without one the visit falls at
  // midnight. That matters to tests which place visits close to a limit.
  void Visit(int id, int prs, const char* dt) {
    Sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (%1, %2, '%3')").arg(id).arg(prs).arg(dt);
  }
};
}  // namespace

// Four patients combine the two conditions, a stale address and the state of the attachment, so
// that each one is listed or left out for a single reason.
TEST_F(BrindlePrsLst, InactiveAddressesAndNoDistrict) {
  // Only the first town is inactive. Its street is active, so the town alone is enough to make the
  // address count as out of date.
  Sql << "INSERT INTO UCH (UCH_CD, UCH_NAME) VALUES (3, 'Третий')"
      << "INSERT INTO KLADR (ADDR_ID, CODE, KLADR_DESCR, KLADR_ACTIVE) VALUES (1, '7200000100000', 'г. Тюмень', 0)"
      << "INSERT INTO KLADR (ADDR_ID, CODE, KLADR_DESCR, KLADR_ACTIVE) VALUES (2, '7200000200000', 'г. Ишим', 1)"
      << "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (1, '72000001000012300', 'Ленина', 'ул', 1)";
  Patient(1, "Ушедший");   // inactive address, attachments all ended: left out
  Patient(2, "Вольный");   // inactive address, no attachment: empty district
  Patient(3, "Прикрепленный");  // inactive address, attached today
  Patient(4, "Актуальный");     // active address
  // Patients 1 to 3 share the inactive address, so only their attachments tell them apart. Patient
  // 4 gets the active one but the same open attachment as patient 3, so only the address can
  // exclude him.
  Sql << "UPDATE PERSON SET ADDR_ID_REG = 1, STRT_ID_REG = 1 WHERE PRS_CD IN (1, 2, 3)"
      << "UPDATE PERSON SET ADDR_ID_REG = 2 WHERE PRS_CD = 4";
  Attach(1, 1, 3, "01.01.2010", "01.01.2015");
  Attach(2, 3, 3, "01.01.2010");
  Attach(3, 4, 3, "01.01.2010");
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  TClientDataSet* ds = dm.OpenPrsLstAddrNotActualDS();
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Col(ds, "PRS_CD"), QStringList({"2", "3"}));
  // The district of patient 2 is NULL, which reads as an empty string; he must keep his row
  // instead of being dropped by the join to attachments.
  EXPECT_EQ(Col(ds, "UCH_CD"), QStringList({"", "3"}));
  ds->First();
  EXPECT_EQ(ds->FieldValue("RGN_CD").toString(), "72");
  // The prefix is the 17-digit street code cut into groups of 2, 3, 3, 3, 4 and 2 digits:
  // 72000001000012300 gives 72.000.001.000.0123.00. The town, the street name and the street type
  // follow it.
  EXPECT_EQ(ds->FieldValue("PRS_ADDR_DESCR_REG").toString(), "72.000.001.000.0123.00: г. Тюмень,Ленина,ул");
  // The space before the comma is left by the patronymic, which Patient() does not fill.
  EXPECT_EQ(ds->FieldValue("PRS_DESCR").toString(), "Вольный Имя , М, 01.01.1980");
  EXPECT_EQ(dm.RepTitle, "Список пациентов с неактуальными адресами");
  // Without any attachment row: only patient 2.
  ds = dm.OpenPrsLstNoUchDS();
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // Patient 1 is absent here too: his attachment ended in 2015, but the row exists, and this list
  // asks for patients with no row at all.
  EXPECT_EQ(Col(ds, "PRS_CD"), QStringList({"2"}));
  EXPECT_EQ(dm.RepTitle, "Список пациентов без привязки к участку");
  // Only the first pair has to name its type; the second is converted to it. Each slot is run with
  // its own template, set just before the run.
  for (const auto& [slot, templ] : {std::pair{123, "PrsLstAddrUnActual.fr3"}, {124, "PrsLstWithoutUch.fr3"}}) {
    Prm.RepFileName.Set(Report(templ));
    EXPECT_TRUE(obj.RunSlot(slot)) << Errors.Messages.join('\n').toStdString();
  }
  EXPECT_EQ(Shown.size(), 2u);
}

// The reference date is 01.06.2024, so the limit is 01.06.2022. The visits of patients 1 and 2 lie
// one day on either side of it, which pins the comparison exactly.
TEST_F(BrindlePrsLst, NotSeenForTwoYears) {
  Patient(1, "Давний");
  Patient(2, "Недавний");
  // Patients 3 and 4 each lack one thing the list needs: 3 is attached but has no visit at all,
  // and 4 has an old visit but no attachment.
  Patient(3, "Безвизитный");
  Patient(4, "Неприкрепленный");
  Patient(5, "Молодой", "01.01.2015");
  Visit(1, 1, "31.05.2022 10:00");  // two years and one day before
  Visit(2, 2, "02.06.2022 10:00");  // one year and 364 days before
  Visit(3, 4, "01.01.2020");
  Visit(4, 5, "01.01.2020");
  // Patient 4 is skipped on purpose. Patient 5 goes to district 2 and the others to district 1, so
  // the district filter can separate the two patients who reach the list.
  for (int p : {1, 2, 3, 5}) Attach(p, p, p == 5 ? 2 : 1, "01.01.2010");
  // On the reference date only patient 1 has a valid policy, which makes the insurer filter
  // observable: patient 5 must fall out as soon as particular insurers are asked for.
  Sql << "INSERT INTO INSCOMP (INSC_CD, INSC_NAME) VALUES (1, 'СМО 1')"
      << "INSERT INTO INSCOMP (INSC_CD, INSC_NAME) VALUES (2, 'СМО 2')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, PRSINS_DT_BEG) VALUES (1, 1, 1, '01.01.2020')"
      // Ended before Dt: not valid.
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_DT_END) VALUES (2, 5, 2, '01.01.2020', "
         "'01.01.2024')";
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  Prm.Dt = DateToPrm(QDate(2024, 6, 1));
  TClientDataSet* ds = dm.OpenPrsLstNoVis2YearDS(Prm);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Col(ds, "PRS_CD"), QStringList({"1", "5"}));
  EXPECT_EQ(dm.RepTitle, "Список пациентов, не обращавшихся в ЛПУ более 2-х лет относительно даты: 01.06.2024");
  // With no filter ticked the description is empty, not a row of "not set" entries.
  EXPECT_EQ(dm.RepPrmDescr, "");
  // Each case holds the three filter flags, the id sets as comma-separated text, and the patients
  // expected in list order.
  struct TCase {
    bool Age, Ins, Uch;
    const char *InsSet, *UchSet;
    QStringList Prs;
  };
  // The age case drops patient 5, who is nine on the reference date. A set of "-1" means all, so
  // both "-1" cases must return the same patients as the unfiltered list, including patient 5
  // without a valid policy.
  const TCase cases[] = {
      {true, false, false, "", "", {"1"}},
      {false, true, false, "1,2", "", {"1"}},  // several insurers; 5's policy ended before Dt
      {false, true, false, "-1", "", {"1", "5"}},
      {false, false, true, "", "2", {"5"}},
      {false, false, true, "", "-1", {"1", "5"}},
  };
  for (const TCase& c : cases) {
    // The trace names a failing case by its two sets; the age case has both empty and shows up as
    // a bare "/".
    SCOPED_TRACE(std::string(c.InsSet) + "/" + c.UchSet);
    // Every flag and set is assigned on each pass, so no filter leaks from one case into the next.
    // The age bounds stay at 18 and 90 throughout and must have no effect while their flag is off:
    // patient 5, aged nine, is still expected in three cases.
    Prm.IsPrsAgeChecked = c.Age;
    Prm.PrsAgeBeg = 18;
    Prm.PrsAgeEnd = 90;
    Prm.IsInsCmpChecked = c.Ins;
    Prm.InsCmpIdSet.Set(c.InsSet);
    Prm.PrmUchSetChecked = c.Uch;
    Prm.UchCdSet.Set(c.UchSet);
    ds = dm.OpenPrsLstNoVis2YearDS(Prm);
    ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(Col(ds, "PRS_CD"), c.Prs);
  }
  // The last case left the insurer filter off, so only age and district are ticked here and only
  // these two appear in the description, separated by a carriage return.
  Prm.IsPrsAgeChecked = true;
  Prm.PrmUchSetChecked = true;
  Prm.UchCdSet.Set("1");
  ds = dm.OpenPrsLstNoVis2YearDS(Prm);
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(dm.RepPrmDescr, "Возраст: от 18 до 90 лет;\rУчасток: 1;");
  // One part that is not a number rejects the whole set: the result is null, not a list for
  // district 1.
  Prm.UchCdSet.Set("1,x");
  EXPECT_EQ(dm.OpenPrsLstNoVis2YearDS(Prm), nullptr);
  // A valid set has to be put back, because the operation below works from the same Prm.
  Prm.UchCdSet.Set("1");
  Prm.RepFileName.Set(Report("PrsLstNotInpTwoYear.fr3"));
  EXPECT_TRUE(obj.RunReport146()) << Errors.Messages.join('\n').toStdString();
}

TEST_F(BrindlePrsLst, PatientsAndContraceptionPerDistrict) {
  // The children's district takes ages 0 to 17 and owns house 10. The adult district has neither
  // age bounds nor a house, so it can get patients only through attachments.
  Sql << "INSERT INTO UCH (UCH_CD, UCH_NAME, UCH_AGE_MORE_EQ, UCH_AGE_LESS_EQ) VALUES (5, 'Детский', 0, 17)"
      << "INSERT INTO UCH (UCH_CD, UCH_NAME) VALUES (6, 'Взрослый')"
      << "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY) VALUES (1, 5, 1, 1, '10')";
  Patient(1, "Ребенок", "01.01.2015");
  Patient(2, "Взрослый");
  // Both patients live in house 10, although only the child fits the age range of its district.
  // This separates the count by address from the count by attachment.
  Sql << "UPDATE PERSON SET ADDR_ID_PLC = 1, STRT_ID_PLC = 1, PRS_HS_KEY_PLC = '10' WHERE PRS_CD IN (1, 2)";
  Attach(1, 1, 5, "01.01.2016");
  Attach(2, 2, 6, "01.01.2016");
  // Contraception: closed on Dt (counts), closed before (not), two opened on the latest day (both).
  Sql << "INSERT INTO CONTR (CONTR_CD, CONTR_NAME) VALUES (1, 'ВМС')"
      << "INSERT INTO CONTR (CONTR_CD, CONTR_NAME) VALUES (2, 'Таблетки')";
  // These visits exist to give dates: the contraception rows below refer to visits for their
  // beginning and end and hold no dates themselves.
  Visit(1, 2, "01.02.2024");
  Visit(2, 2, "01.06.2024");
  Visit(3, 1, "01.01.2024");
  Visit(4, 1, "01.03.2024");
  // Row 1 runs from 01.02 to 01.06.2024, the report date, and still counts. Row 2 begins with the
  // same visit and stays open. Row 3, the child's, ended on 01.03.
  Sql << "INSERT INTO PERSCONTR (PRSCNTR_ID, PRS_CD, CNTR_ID, VISMD_CD_BEG, VISMD_CD_END) VALUES (1, 2, 1, 1, 2)"
      << "INSERT INTO PERSCONTR (PRSCNTR_ID, PRS_CD, CNTR_ID, VISMD_CD_BEG, VISMD_CD_END) VALUES (2, 2, 2, 1, NULL)"
      << "INSERT INTO PERSCONTR (PRSCNTR_ID, PRS_CD, CNTR_ID, VISMD_CD_BEG, VISMD_CD_END) VALUES (3, 1, 1, 3, 4)";
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  const QDate dt(2024, 6, 1);
  TClientDataSet* ds = dm.OpenPrsCntUchDS(dt);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Col(ds, "UCH_CD"), QStringList({"5", "6"}));
  // One attached patient in each district, whatever the address says.
  EXPECT_EQ(Col(ds, "PRS_CNT_PRIV"), QStringList({"1", "1"}));
  EXPECT_EQ(Col(ds, "PRS_CNT_ADDR"), QStringList({"1", "0"}));  // the adult at the children's house is not counted
  EXPECT_EQ(dm.RepTitle, "Численность пациентов по участкам на дату: 01.06.2024");
  ds = dm.OpenPrsCntContrDS(dt);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // One row per district and method. District 5 has no row at all, since its only patient stopped
  // in March; it is not listed with a zero.
  EXPECT_EQ(Col(ds, "UCH_CD"), QStringList({"6", "6"}));
  EXPECT_EQ(Col(ds, "CONTR_NAME"), QStringList({"ВМС", "Таблетки"}));
  EXPECT_EQ(Col(ds, "PRS_CNT"), QStringList({"1", "1"}));
  EXPECT_EQ(dm.RepTitle, "Применение контрацепции на дату: 01.06.2024");
  Prm.Dt = DateToPrm(dt);
  Prm.RepFileName.Set(Report("PersCntUch.fr3"));
  EXPECT_TRUE(obj.RunReport052()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Shown.size(), 1u);
  Prm.RepFileName.Set(Report("PersCntContr.fr3"));
  EXPECT_TRUE(obj.RunReport027());
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join("\n").toStdString();
  // This one has to be an assertion, because the next check indexes Shown[1].
  ASSERT_EQ(Shown.size(), 2u);
  // Looks for the page footer with its total, so the number of pages must have been worked out and
  // not just the current page number.
  EXPECT_TRUE(std::any_of(Shown[1].Texts.begin(), Shown[1].Texts.end(),
                          [](const QStringList& p) { return p.contains("Стр. 1 из 1"); }));
}

TEST_F(BrindlePrsLst, PatientsByDoctor) {
  Patient(1, "Иванов");
  // Payment type 1 ties the policy, the prices and the services together. For the visit of
  // 10.03.2024 three of the four A7 prices must lose: 100 is superseded on 01.02, 999 belongs to
  // region type 2, and 500 begins only on 01.04. Service A8 is priced through its contract
  // instead, and the operation row has no service and so no price.
  Sql << "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')"
      << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')"
      << "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('72', 1, 'Тюменская')"
      << "INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD) VALUES (1, 'СМО', '72')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (1, 1, 1, 1, '01.01.2020')"
      << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (7, 'A7', 'Прием')"
      << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (8, 'A8', 'Анализ')"
      << "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (3, 'O3', 'Перевязка')"
      << "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_NAME) VALUES (1, 'A', 'Острое')"
      << "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (1, 5, 'Терапевт')"
      // Prices of A7 for the compulsory kind: by date and region type.
      << "INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, USLPR_PRICE) VALUES (1, 5, 7, 1, 1, "
         "'01.01.2024', 100)"
      << "INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, USLPR_PRICE) VALUES (2, 5, 7, 1, 1, "
         "'01.02.2024', 150)"
      << "INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, USLPR_PRICE) VALUES (3, 5, 7, 1, 2, "
         "'01.02.2024', 999)"
      << "INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, USLPR_PRICE) VALUES (4, 5, 7, 1, 1, "
         "'01.04.2024', 500)"
      // A contract item of A8 with its payment kind's factor.
      << "INSERT INTO PAYKIND (PKND_ID, PKND_CF) VALUES (1, 1.5)"
      << "INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID) VALUES (1, 1)"
      << "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (1, 1)"
      << "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (1, 8, 200)"
      << "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, LPU_ID, MDPRSSET_ID) VALUES (1, 1, '10.03.2024 10:00', 5, 1)"
      << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (1, 1, 7, 1, 1, 2)"
      << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, CNTRCTANNX_ID) VALUES (2, 1, 8, "
         "1, 1, 1, 1)"
      << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, OPER_ID, TPP_CD) VALUES (3, 1, 3, 1)"
      << "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (1, 1, 'J00', 1)"
      << "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (2, 2, 'I10', 1)";
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  // The list is opened with the flag off and on. The rows must be the same both times; only the
  // sums depend on it.
  for (bool sums : {false, true}) {
    SCOPED_TRACE(sums);
    Prm.IsReportEnabled = sums;
    // The 5 matches LPU_ID of the visit, the staff set and the prices.
    TClientDataSet* ds = dm.OpenPrsLstDoctDS(5, Prm);
    ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
    // Sums are collected by code and the diagnosis texts in a set, so a text shared by all rows
    // leaves a single element.
    std::map<QString, double> sm;
    std::set<QString> descr;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      sm[ds->FieldValue("USL_CDE").toString()] = ds->FieldValue("VISUSL_SM").toDouble();
      descr.insert(ds->FieldValue("DS_DESCR").toString());
    }
    // Two services and the operation without a service (its code and name).
    EXPECT_EQ(sm.size(), 3u);
    // Indexing the map would silently add an absent code with 0.0, so its size is checked before
    // the first lookup.
    EXPECT_EQ(sm["A7"], sums ? 300.0 : 0.0);  // 1 x 2 x 150 (the price of 01.02 of region type 1)
    EXPECT_EQ(sm["A8"], sums ? 300.0 : 0.0);  // 1 x 1 x 200 x 1.5
    EXPECT_EQ(sm["O3"], 0.0);
    // Must stop the test on failure, since the next line dereferences the first element.
    ASSERT_EQ(descr.size(), 1u);  // every row has all diagnoses of the visit
    EXPECT_TRUE(descr.begin()->contains("J00/A") && descr.begin()->contains("I10/A")) << descr.begin()->toStdString();
    ASSERT_TRUE(ds->Locate("USL_CDE", "O3"));
    // An operation fills the service columns with its own code and name.
    EXPECT_EQ(ds->FieldValue("USL_NAME").toString(), "Перевязка");
    EXPECT_EQ(ds->FieldValue("PRS_DESCR").toString(), "1, Иванов Имя , М, 01.01.1980");
  }
  EXPECT_EQ(dm.RepTitle, "Список пациентов по врачу за период: 01.03.2024 - 31.03.2024");
  // A range with one empty end: no condition, described as not set; "-1" characters: all.
  Prm.IsPrmDSBegDSEndChecked = true;
  Prm.DSUnCdBeg.Set("J00");
  Prm.DSUnCdEnd.Set("");
  Prm.IsPrmDSCharChecked = true;
  Prm.DSChCdSet.Set("-1");
  TClientDataSet* ds = dm.OpenPrsLstDoctDS(5, Prm);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // All three rows remain, so the half-filled range did not filter from J00 upwards, which would
  // have affected the text of the visit's I10 diagnosis as well.
  EXPECT_EQ(ds->RecordCount(), 3);
  EXPECT_TRUE(dm.RepPrmDescr.startsWith("Врач: Не задано; Диагноз: Не задано; Возраст: Не задано; Характер "
                                        "заболевания: ")) << dm.RepPrmDescr.toStdString();
  Prm.DSChCdSet.Set("1,x");
  EXPECT_EQ(dm.OpenPrsLstDoctDS(5, Prm), nullptr);
  // Restored because the rejected set would also stop the operation below.
  Prm.DSChCdSet.Set("-1");
  Prm.RepFileName.Set(Report("PersLst10.fr3"));
  EXPECT_TRUE(obj.RunReport031()) << Errors.Messages.join('\n').toStdString();
}

// One small database serves several lists. Patient 1 differs from patient 2 in the month of the
// first visit, the insurer and the history of districts, and each list picks out one of these
// differences.
TEST_F(BrindlePrsLst, ListsByVisitsPoliciesAndServiceDates) {
  Patient(1, "Январский");
  Patient(2, "Февральский");
  Visit(1, 1, "15.01.2024");
  Visit(2, 1, "15.02.2024");
  Visit(3, 2, "15.02.2024");
  // On 10.03 patient 1 is with insurer 1 and patient 2 with insurer 2. On the service start,
  // 01.03, patient 2 lies in a gap between policies, but on the service end, 20.03, he is insured.
  Sql << "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (1, '72001', 'СМО 1')"
      << "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (2, '72002', 'СМО 2')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (1, 1, 1, 1, '01.01.2020')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (2, 2, 2, 1, '02.03.2024')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG, PRSINS_DT_END) VALUES (3, 2, 1, 1, "
         "'01.01.2020', '01.01.2024')"
      // Taken into service on 01.03: patient 2's only valid policy begins the day after.
      << "UPDATE PERSON SET PRS_SRVCE_DT_BEG = '01.03.2024', PRS_SRVCE_DT_END = '20.03.2024' WHERE PRS_CD IN (1, 2)";
  // The district changes between the two visits of patient 1: January falls in district 3 and
  // February in district 5.
  Attach(1, 1, 3, "01.01.2010", "31.01.2024");
  Attach(2, 1, 5, "01.02.2024");
  // Both diagnoses belong to patient 1. Patient 2 has a visit without services, so he cannot
  // appear in the diagnosis list.
  Sql << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (1, 1)"
      << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (2, 2)"
      << "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (1, 1, 'L400')"
      << "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (2, 2, 'L401')"
      << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Терапевт')"
      << "UPDATE VISITMED SET MDPRSSET_ID = 1";
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  // First seen in the year.
  TClientDataSet* ds = dm.OpenPrsLstVisFirstDS(QDate(2024, 1, 1), QDate(2024, 3, 31));
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Col(ds, "PRS_CD"), QStringList({"2", "1"}));  // by surname
  ds = dm.OpenPrsLstVisFirstDS(QDate(2024, 2, 1), QDate(2024, 3, 31));
  ASSERT_NE(ds, nullptr);
  // Patient 1 also has a visit in this period but was already seen in January, so the search for
  // the first visit has to reach back before the period to the start of the year.
  EXPECT_EQ(Col(ds, "PRS_CD"), QStringList({"2"}));
  ds->First();
  EXPECT_TRUE(ds->FieldValue("PRS_DESCR").toString().startsWith("2, Февральский")) << ds->FieldValue("PRS_DESCR").toString().toStdString();
  EXPECT_EQ(dm.RepTitle, "Список пациентов, которым впервые в 2024 году была оказана АПП за период: 01.02.2024 - 31.03.2024");
  // The year check of the operation.
  Prm.DtBeg = DateToPrm(QDate(2023, 12, 1));
  // The period crosses New Year, which the operation refuses with a message box and a false
  // result.
  Prm.DtEnd = DateToPrm(QDate(2024, 1, 31));
  Prm.RepFileName.Set(Report("PrsLstFirstAPPYear.fr3"));
  MsgRecorder boxes;
  EXPECT_FALSE(obj.RunReport107());
  EXPECT_EQ(boxes.Texts(), QStringList{"Значение года у начальной и конечной дат должно быть одинаково"});
  // Insurers on a date: the flag off or "-1" all; a list only its own; ended policies not.
  const QDate on(2024, 3, 10);
  for (const auto& [flag, set, prs] : {std::tuple{false, "1", QStringList({"1", "2"})},
                                       std::tuple{true, "-1", QStringList({"1", "2"})},
                                       std::tuple{true, "1", QStringList({"1"})}}) {
    ds = dm.OpenPrsLstInsCmpDS(flag, set, on);
    ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(Col(ds, "PRS_CD"), prs) << set;
  }
  // The list still open is that of the last case. Its INSC_CD column carries the insurer's code
  // 72001 (INSC_CDE), not the key 1.
  EXPECT_EQ(Col(ds, "INSC_CD"), QStringList({"72001"}));
  EXPECT_EQ(dm.RepTitle, "Список пациентов по страховой компании на дату: 10.03.2024");
  // Service dates: the policy must be valid on the service date; an open one is.
  ds = dm.OpenPrsLstSrvceDS(true, QDate(2024, 3, 1), QDate(2024, 3, 31));
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // With true the start of service is tested, and patient 2's policy begins one day too late.
  EXPECT_EQ(Col(ds, "PRS_CD"), QStringList({"1"}));
  ds = dm.OpenPrsLstSrvceDS(false, QDate(2024, 3, 1), QDate(2024, 3, 31));
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // With false the end of service, 20.03, is tested, and by then both patients are insured.
  EXPECT_EQ(Col(ds, "PRS_CD"), QStringList({"1", "2"}));
  // By diagnosis, grouping 0: a patient under both districts of his visits.
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  Prm.RepGroupKindId = 0;
  Prm.IsPrmDSBegDSEndChecked = true;
  Prm.DSUnCdBeg.Set("L400");
  Prm.DSUnCdEnd.Set("L409");
  ds = dm.OpenPrsLstDgnsDS(Prm);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Col(ds, "GROUP_DESCR"), QStringList({"Участок: 3", "Участок: 5"}));
  ds->First();
  // The row under district 3 lists both diagnoses and both dates, although the February visit
  // belongs to district 5: the texts are gathered per patient, not per group.
  EXPECT_EQ(ds->FieldValue("DS_DESCR").toString(), "L40.0; L40.1");
  EXPECT_EQ(ds->FieldValue("DT_DESCR").toString(), "15.01.2024; 15.02.2024");
  EXPECT_EQ(dm.RepPrmDescr, "DS: L40.0 - L40.9; Исход заболевания: Не задано, Результат обращения: Не задано");
  Prm.IsPrmIshdZabChecked = true;
  Prm.IshdZabIdSet.Set("1,x");
  EXPECT_EQ(dm.OpenPrsLstDgnsDS(Prm), nullptr);
  // Switched off again so that the rejected set does not end the next calls before they can be
  // cancelled or printed.
  Prm.IsPrmIshdZabChecked = false;
  // Cancelled from the progress form: its message, no list.
  Errors.Messages.clear();
  {
    // The helper is bound to the list by source path and function name. The block ends its life
    // before the same list is run again below.
    const TCancelRow row("plugins/userreports/DMBrindleVisLst.cpp", "OpenPrsLstDgnsDS");
    EXPECT_EQ(dm.OpenPrsLstDgnsDS(Prm), nullptr);
    EXPECT_EQ(row.Clicks(), 1);
  }
  EXPECT_EQ(Errors.Messages, QStringList{"Принудительная отмена процесса."});
  // The operations with their templates.
  Shown.clear();
  // Slot 139 needs the single date. The others use the period left from the diagnosis list, which
  // lies within 2024 and so passes the year check of slot 107.
  Prm.Dt = DateToPrm(on);
  Prm.IsPrmDSBegDSEndChecked = false;
  for (const auto& [slot, templ] : {std::pair{107, "PrsLstFirstAPPYear.fr3"}, {139, "PrsLstInsCmp.fr3"},
                                    {102, "PrsSrvceBegLst.fr3"}, {103, "PrsSrvceEndLst.fr3"}, {38, "PersLstDS.fr3"}}) {
    Prm.RepFileName.Set(Report(templ));
    EXPECT_TRUE(obj.RunSlot(slot)) << slot << Errors.Messages.join('\n').toStdString();
  }
  EXPECT_EQ(Shown.size(), 5u);
  // The diagnosis list prints a heading per group: the patient of two
  // districts under each; by staff set; none for another grouping.
  Prm.RepFileName.Set(Report("PersLstDS.fr3"));
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  // Grouping 0 is by district and 1 by staff set; 2 stands for a grouping that prints no heading.
  const std::pair<int, QStringList> groupings[] = {
      {0, {"Участок: 3", "Участок: 5"}}, {1, {"Врач: Терапевт"}}, {2, {}}};
  for (const auto& [grp, headings] : groupings) {
    // Cleared on each pass, so that Shown[0] is the report of this grouping.
    Shown.clear();
    Prm.RepGroupKindId = grp;
    ASSERT_TRUE(obj.RunSlot(38)) << grp << Errors.Messages.join('\n').toStdString();
    ASSERT_EQ(Shown.size(), 1u);
    QStringList found;
    // Headings are recognised by their prefixes on the first page and kept in printing order.
    for (const QString& t : Shown[0].Texts.at(0))
      if (t.startsWith(QStringLiteral("Участок: ")) || t.startsWith(QStringLiteral("Врач: "))) found << t;
    EXPECT_EQ(found, headings) << grp;
  }
}
