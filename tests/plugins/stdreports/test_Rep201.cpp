// The district reports on a real database: the eight patient lists, the
// counts, the passport and the movement between health groups on their
// result tables; the look-ups read over the list equal the per-row reading
// on generated patients; the parameter dialog and the report runners offscreen.
#include "DMRep201.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PrmRep201.h"
#include "RepReport.h"
#include "Screenshot.h"
#include "UnGlbVar.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Every report date in these tests hangs on this day, and the patients are placed around it:
// patient 2 turns 18 on it, patient 3 leaves his district on it and patient 11 is born the day
// after. Moving it changes ages, district membership and nearly every expected row.
const QDate cRep201Dt(2024, 3, 10);

// A patient: id, surname, sex, birth date, residence address (ids or text).
QStringList Rep201Patient(int id, const char* surname, const char* sex, const QString& birth, const QString& addrId,
                          const QString& strtId, const QString& addrText, const QString& hsNmb) {
  // Gives two statements, so a patient always gets a name row beside his PERSON row. Only birth,
  // surname and sex are quoted here. The address arguments go in as raw SQL, so a caller passes
  // NULL, a bare number or text with its own quotes. The house key is built from the number: 5
  // gives '005 000 000', the form held in UCHADDRHS. The phone comes from the id, 2-1 for patient
  // 1.
  return {QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, ADDR_ID_PLC, STRT_ID_PLC, PRS_ADDR_PLC, "
                         "PRS_HS_NMB_PLC, PRS_HS_KEY_PLC, PRS_PHONE_HOME) VALUES (%1, '%2', %3, %4, %5, %6, %7, '2-%1')")
              .arg(id)
              .arg(birth, addrId, strtId, addrText, hsNmb,
                   hsNmb == u"NULL" ? QStringLiteral("NULL")
                                    : QStringLiteral("'%1 000 000'").arg(hsNmb.toInt(), 3, 10, QLatin1Char('0'))),
          QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
                         "VALUES (%1, '%2', 'Имя', 'Отчество', '%3', '01.01.2000')")
              .arg(id)
              .arg(QString::fromUtf8(surname), QString::fromUtf8(sex))};
}
// Without an end date the row is written with NULL, a stay that is still open. The id is the key
// of PERSUCH and not of the patient, so a second stay of the same patient needs another id.
QString Rep201Uch(int id, int prs, int uch, const char* beg, const char* end = nullptr) {
  return QStringLiteral("INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) VALUES (%1, %2, "
                        "%3, '%4', %5)")
      .arg(id)
      .arg(prs)
      .arg(uch)
      .arg(QLatin1String(beg), end ? QStringLiteral("'%1'").arg(QLatin1String(end)) : QStringLiteral("NULL"));
}
// A negative group writes NULL: a visit that took place but gave no health group, as patient 7
// has. The date may carry a time, which patients 1 and 6 use.
QString Rep201Vis(int id, int prs, const QString& dt, int grp) {
  return QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, GRPZD_ID) VALUES (%1, 5, %2, '%3', %4)")
      .arg(id)
      .arg(prs)
      .arg(dt)
      .arg(grp < 0 ? QStringLiteral("NULL") : QString::number(grp));
}

// Holds a small hand-made population and the data module under test. SetUp fills and commits the
// tables, makes the host objects, then builds Dm on them and opens its read transaction. The tests
// call a Build method of Dm, which leaves its rows in one of Dm's client datasets and its heading
// in RepTitle, and then read these back through Sel, TableRows and Var. Expected ids and counts in
// all tests count on exactly these nine patients, so a new one here changes most of them.
class Rep201Test : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    // District 2 serves houses 5 and 9 of street 3005, while patients 1 and 6, who live there,
    // belong to district 1 on the report date. This keeps the district of the patient apart from
    // the district of his address, so a list that mixes them up fails. District 3 has no patients
    // and gives the empty passport.
    QStringList sql{
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'SCST_ID_UNORGANIZ', '3')",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE) VALUES (1001, '7200000000000', 'Тюменская', "
        "'обл', 1)",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE, KLADR_DESCR) VALUES (1005, '7200000100000', "
        "'Тюмень', 'г', 1, 'Тюменская,обл,,,Тюмень,г,,')",
        "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (3005, '72000001000000100', 'Ленина', 'ул', 1)",
        "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID, UCH_DT_BEG, UCH_AGE_MORE_EQ, UCH_AGE_LESS_EQ) VALUES (1, "
        "'Первый', 5, '01.01.2000', 0, 17)",
        "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID, UCH_DT_BEG, UCH_AGE_MORE_EQ, UCH_AGE_LESS_EQ) VALUES (2, "
        "'Второй', 5, '01.01.2000', 0, 17)",
        "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID) VALUES (3, 'Пустой', 5)",
        "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) VALUES (1, 2, 1005, "
        "3005, 5, '005 000 000')",
        "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) VALUES (2, 2, 1005, "
        "3005, 9, '009 000 000')",
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_CD_JOIN, JOB_NAME) VALUES (10, '000010', 'DS5', 'Детсад №5')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (1, '72001', 'СМО один')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN, PODR_CRD_PREF) VALUES (7, 5, '07', "
        "'Педиатрия', 'П')",
    };
    // Groups 1 to 5 have count columns of their own. Group 7 has none, so a patient in it must
    // still be in the total while all five columns stay empty. There is no group 6.
    for (int g : {1, 2, 3, 4, 5, 7})
      sql << QStringLiteral("INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (%1, '%1', 'Группа %1')").arg(g);
    // 1: two districts (the second ended), classifier address, job, policy, card, groups 2 then 3.
    sql << Rep201Patient(1, "Антонов", "М", "15.05.2018", "1005", "3005", "NULL", "5")
        << Rep201Uch(1, 1, 1, "01.01.2020") << Rep201Uch(2, 1, 2, "01.01.2015", "01.01.2020")
        << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, SCST_ID, PRSSCST_DT_BEG) VALUES (1, 1, 10, 1, "
           "'01.01.2019')"
        << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_POLICY_SER, "
           "PRSINS_POLICY_NMB) VALUES (1, 1, 1, 1, '01.01.2019', 'Х', '000')"
        << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_POLICY_SER, "
           "PRSINS_POLICY_NMB) VALUES (2, 1, 1, 1, '01.01.2020', 'А', '111')"
        << "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD) VALUES (1, 7, '15', 'а')"
        << Rep201Vis(1, 1, "10.01.2023", 2)
        // Two groups at one moment: the later entered one counts.
        << Rep201Vis(10, 1, "05.03.2024 10:00", 1) << Rep201Vis(11, 1, "05.03.2024 10:00", 3);
    // 2: 18 years old, joined on the report date, an address kept as text, a policy of another kind only.
    sql << Rep201Patient(2, "Борисова", "Ж", "10.03.2006", "NULL", "NULL", "'Тюменская,обл,,,Тюмень,г,,,Ленина,ул'",
                         "7")
        << Rep201Uch(3, 2, 1, "10.03.2024")
        << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_POLICY_NMB) VALUES (3, 2, "
           "2, 1, '01.01.2020', '222')"
        << Rep201Vis(2, 2, "01.06.2023", 3) << Rep201Vis(3, 2, "01.02.2024", 2);
    // 3: left district 1 on the report date.
    sql << Rep201Patient(3, "Васильев", "М", "20.01.2024", "NULL", "NULL", "NULL", "NULL")
        << Rep201Uch(4, 3, 1, "20.01.2024", "10.03.2024");
    // 4: never in a district.
    sql << Rep201Patient(4, "Григорьев", "М", "01.07.2018", "NULL", "NULL", "NULL", "NULL");
    // 5: an unorganised infant with a group outside 1 to 5 first given after the period start.
    sql << Rep201Patient(5, "Дмитриева", "Ж", "01.12.2023", "NULL", "NULL", "NULL", "NULL")
        << Rep201Uch(5, 5, 1, "01.12.2023")
        << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (2, 5, 3, '01.12.2023')"
        << Rep201Vis(4, 5, "10.01.2024", 7);
    // 6: group 1 on the period start, same street, house 9; 7: no group; 8, 9: groups 4 and 5.
    sql << Rep201Patient(6, "Егоров", "М", "01.02.2015", "1005", "3005", "NULL", "9")
        << Rep201Uch(6, 6, 1, "01.01.2020") << Rep201Vis(5, 6, "01.01.2024 12:00", 1)
        << Rep201Patient(7, "Жуков", "М", "01.02.2016", "NULL", "NULL", "NULL", "NULL")
        << Rep201Uch(7, 7, 1, "01.01.2020") << Rep201Vis(6, 7, "03.03.2024", -1)
        << Rep201Patient(8, "Зайцев", "М", "01.02.2014", "NULL", "NULL", "NULL", "NULL")
        << Rep201Uch(8, 8, 1, "01.01.2020") << Rep201Vis(7, 8, "10.02.2024", 4)
        << Rep201Patient(9, "Иванова", "Ж", "01.02.2013", "NULL", "NULL", "NULL", "NULL")
        << Rep201Uch(9, 9, 1, "01.01.2020") << Rep201Vis(8, 9, "10.02.2024", 5);
    ExecCommitted(sql);
    Make();
    Dm = std::make_unique<TDtMdRep201>(nullptr, Obj->DtMdObj());
    // The test owns this transaction: it is opened here by hand, and a test that must read rows
    // committed later ends it and starts it again.
    Dm->IBTransR->StartTransaction();
  }
  void TearDown() override {
    // Dm was built over the object that Make created, so it goes first, before the base class
    // takes its own things down.
    Dm.reset();
    VantrelTest::TearDown();
  }
  // Turns a table into comparable text, one string a row with cells joined by a bar. A column the
  // table lacks reads as a question mark, so a misspelt or dropped name shows up in the result. A
  // closed table gives an empty list, the same as an open one without rows. The walk leaves the
  // cursor at the end, so a test must Locate a row before it reads single fields.
  static QStringList TableRows(TDataSet& ds, const QStringList& cols) {
    QStringList out;
    if (!ds.Active()) return out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      QStringList cells;
      for (const QString& c : cols) {
        TField* f = ds.FindField(c);
        // Dates are cut to the day, so a visit entered as 05.03.2024 10:00 is compared as
        // 05.03.2024.
        cells << (!f ? QStringLiteral("?") : f->DataType() == ftDate || f->DataType() == ftDateTime
                                                  ? f->AsDate().toString(QStringLiteral("dd.MM.yyyy"))
                                                  : VarToStr(f->Value()));
      }
      out << cells.join('|');
    }
    return out;
  }
  QStringList Sel(const QStringList& cols) const { return TableRows(*Dm->clDSSel, cols); }
  // Asks for a value by name through the handler that serves the printed report. The names of a
  // patient's values answer for the row the cursor of clDSSel stands on, so the answer depends on
  // the Locate before it.
  QString Var(const char* name) const {
    QVariant v;
    Dm->frxReportGetValue(QString::fromLatin1(name), v);
    return VarToStr(v);
  }
  std::unique_ptr<TDtMdRep201> Dm;
};
}  // namespace

TEST_F(Rep201Test, ListOfADistrictOnADate) {
  // Every patient, once for each district he had, and without one.
  ASSERT_TRUE(Dm->BuildPrsLstUch(-1, 0, cRep201Dt, -1, 1));
  // With district -1 and all patients wanted, the dates of the stays do not filter: patient 1
  // appears for both his districts, patient 3 although he has left, and patient 4 with an empty
  // district.
  EXPECT_EQ(Sel({"PRS_CD", "UCH_CD"}),
            (QStringList{"1|1", "1|2", "2|1", "3|1", "4|", "5|1", "6|1", "7|1", "8|1", "9|1"}));
  EXPECT_EQ(Dm->RepTitle, "Список пациентов по участку: Все на дату: 10.03.2024");

  // District 1: the row ending on the date does not count, the one starting on it does.
  ASSERT_TRUE(Dm->BuildPrsLstUch(1, 2, cRep201Dt, 7, 1));
  EXPECT_EQ(Dm->RepTitle, "Список пациентов по участку: 1, (Первый) на дату: 10.03.2024");
  // Two ages are at the edge. Patient 1, born 15.05.2018, is 5 because his birthday in 2024 is
  // still to come, and patient 2, born 10.03.2006, is 18 because hers falls on the report date.
  // Her policy cells are empty since her only policy is of kind 2, not the kind 1 named by
  // TPP_CD_OMS.
  const QStringList rows = Sel({"PRS_CD", "JOB_NAME", "PRSINS_POLICY_NMB", "INSC_CD", "PRSCRD_NMB", "PRSUCH_DT_BEG",
                                "UCH_ADDR_DESCR", "PRS_AGE"});
  // Of the nine patients, 3 left on the date itself and 4 was never in a district, which leaves
  // seven. Patient 1 comes once, as his stay in district 2 has ended and is not asked for.
  ASSERT_EQ(rows.size(), 7);
  // Sorted by the address text: the text-only address, with "* ", before the classifier one.
  EXPECT_LT(rows.indexOf("2|||||10.03.2024||18"), rows.indexOf("1|Детсад №5|111|72001|15|01.01.2020|2, Второй|5"));
  EXPECT_TRUE(Dm->clDSSel->Locate("PRS_CD", 2));
  EXPECT_TRUE(Dm->clDSSel->FieldByName("C_PRS_ADDR_PLC_DESCR")->AsString().startsWith("* "));
  EXPECT_EQ(Var("PersPolicyDescr"), "");
  // The latest policy of the kind, the department's card, the district serving the address.
  EXPECT_TRUE(rows.contains("1|Детсад №5|111|72001|15|01.01.2020|2, Второй|5")) << rows.join('\n').toStdString();
  EXPECT_TRUE(Dm->clDSSel->Locate("PRS_CD", 1));
  // Policy row 2, begun in 2020, wins over row 1 from 2019, which would read Х and 000.
  EXPECT_EQ(Var("PersPolicyDescr"), "А №: 111");
  // The card number is put together from the prefix of department 7, a dot, the number 15 and the
  // suffix а.
  EXPECT_EQ(Var("PersCrd"), "П.15а");
  EXPECT_EQ(Var("PersDescr"), "Антонов Имя Отчество");
  EXPECT_TRUE(Var("PersAddrPlcDescr").endsWith(", тел:2-1"));
  EXPECT_FALSE(Var("PersAddrPlcDescr").startsWith("* "));
  EXPECT_EQ(Var("LPUName"), "Поликлиника 5");
  Dm->CloseSel();
  EXPECT_FALSE(Dm->clDSSel->Active());
}

TEST_F(Rep201Test, TheOtherLists) {
  const QStringList id{"PRS_CD"};
  // All cases run one after another on the same Dm, so each build must fully replace the rows of
  // the one before. The ids are compared in the order of the list, and a null title is not
  // checked. The district -1 differs by builder: the year list takes it as patients without a
  // district, so only patient 4 of those born in 2018 is found, while the address list takes it as
  // no limit. A year of -1 succeeds with an empty list.
  const struct {
    const char* what;
    std::function<bool(TDtMdRep201&)> build;
    QStringList ids;
    const char* title;
  } cases[] = {
      {"without district by year", [](TDtMdRep201& m) { return m.BuildPrsLstYearBith(-1, 2018, 0, cRep201Dt); }, {"4"},
       "Список пациентов по участку: (участок не определен) и году рождения: 2018 на дату: 10.03.2024"},
      {"no year", [](TDtMdRep201& m) { return m.BuildPrsLstYearBith(1, -1, 0, cRep201Dt); }, {}, nullptr},
      {"district by year", [](TDtMdRep201& m) { return m.BuildPrsLstYearBith(1, 2006, 0, cRep201Dt); }, {"2"}, nullptr},
      {"no visits", [](TDtMdRep201& m) { return m.BuildPrsLstNoVis(1, 0, cRep201Dt, QDate(2024, 3, 1), cRep201Dt, -1, 1); },
       {"2", "5", "6", "8", "9"},
       "Список пациентов по участку: 1 на дату: 10.03.2024, у которых не было посещений ЛПУ за период: 01.03.2024 - "
       "10.03.2024"},
      {"chosen house", [](TDtMdRep201& m) {
         // Patient 1 is expected twice: without a district limit he comes once for each of his two
         // stays, the ended one too. Patient 6 lives in the same street but in house 9, so the
         // house key leaves him out.
         return m.BuildPrsLstAddr(-1, 0, -1, 1005, 3005, "005 000 000", "Ленина", cRep201Dt);
       }, {"1", "1"}, "Список пациентов по участку: (Не задано) и адресу места жительства: Ленина на дату: 10.03.2024"},
      {"whole street", [](TDtMdRep201& m) { return m.BuildPrsLstAddr(1, 0, -1, 1005, 3005, "", "", cRep201Dt); },
       {"1", "6"}, nullptr},
      {"job", [](TDtMdRep201& m) { return m.BuildPrsLstJob(1, 10, 0, cRep201Dt); }, {"1"},
       "Список пациентов по участку: 1 и дошкольному учреждению: (000010) Детсад №5 на дату: 10.03.2024"},
      {"unorganised", [](TDtMdRep201& m) { return m.BuildPrsLstUnOrganiz(1, 0, cRep201Dt, 3); }, {"5"},
       "Список неорганизованных пациентов по участку: 1 на дату: 10.03.2024"},
      {"groups 1, 3", [](TDtMdRep201& m) { return m.BuildPrsLstGrpZd(1, "1, 3", 0, cRep201Dt); }, {"1", "6"},
       "Список пациентов по участку: 1 и группе здоровья: 1, 3 на дату: 10.03.2024"},
      {"every patient", [](TDtMdRep201& m) { return m.BuildPrsLstGrpZd(1, "", 0, cRep201Dt); },
       {"1", "2", "5", "6", "7", "8", "9"}, "Список пациентов по участку: 1 и группе здоровья: Все на дату: 10.03.2024"},
      {"every group", [](TDtMdRep201& m) { return m.BuildPrsLstGrpZd(1, "-1", 0, cRep201Dt); },
       {"1", "2", "5", "6", "8", "9"}, nullptr},
      {"no group", [](TDtMdRep201& m) { return m.BuildPrsLstGrpZdUndef(1, 0, cRep201Dt); }, {"7"},
       "Список пациентов по участку: 1 и неопреденной группой здоровья на дату: 10.03.2024"},
  };
  // The group cases rest on the last visit with a group. Patient 2 had group 3 and later 2, so
  // groups 1 and 3 do not find her; patient 1 is in 3 by the later entered of two visits at one
  // moment. An empty group text means everyone, patient 7 included, while -1 means anyone who has
  // a group and drops him.
  for (const auto& c : cases) {
    ASSERT_TRUE(c.build(*Dm)) << c.what << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(Sel(id), c.ids) << c.what;
    if (c.title) {
      EXPECT_EQ(Dm->RepTitle, c.title) << c.what;
    }
  }
  // The group list: the group, the date of its visit and the age on the date.
  ASSERT_TRUE(Dm->BuildPrsLstGrpZd(1, "3", 0, cRep201Dt));
  // The age is written as years, a point and two digits of months: from 15.05.2018 to 10.03.2024
  // are 5 full years and 9 full months, so 5.09 and not a decimal fraction.
  EXPECT_EQ(Sel({"PRS_CD", "GRPZD_ID", "VIS_DT_MAX", "VIS_AGE_EXT"}), QStringList{"1|3|05.03.2024|5.09"});
  // Address text of the address list, no job for a patient without one;
  // patient 1's paid policy begun the day of his compulsory one, of a higher
  // key, leaves the compulsory one shown.
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_POLICY_SER, "
                 "PRSINS_POLICY_NMB) VALUES (99, 1, 2, 1, '01.01.2020', 'П', '999')"});
  ASSERT_TRUE(Dm->BuildPrsLstAddr(1, 0, -1, 1005, 3005, "", "", cRep201Dt));
  // The insurance cell joins series, number, insurer code and insurer name, and ends in a space
  // that belongs to the expected text. Patient 6 has neither job nor policy, so both of his cells
  // are empty.
  EXPECT_EQ(Sel({"PRS_CD", "JOB_NAME", "C_INSC_DESCR"}), (QStringList{"1|Детсад №5|А 111; 72001, СМО один ", "6||"}));
  Errors.Messages.clear();
  MsgRecorder msg;
  // The two refusals travel by different ways. A missing address is told to the user in a message
  // box, caught by msg, while a missing status constant goes to the error list. Both builders
  // return false.
  EXPECT_FALSE(Dm->BuildPrsLstAddr(1, 0, -1, QVariant(), QVariant(), "", "", cRep201Dt));
  EXPECT_EQ(msg.Texts(), QStringList{"Адрес не выбран"});
  EXPECT_FALSE(Dm->BuildPrsLstUnOrganiz(1, 0, cRep201Dt, QVariant()));
  EXPECT_EQ(Errors.Messages, QStringList{"ScStIdUnOrganiz = null"});
}

TEST_F(Rep201Test, CountsPassportAndMovement) {
  const QStringList cnt{"PRS_CNT", "PRS_CNT_1", "PRS_CNT_2", "PRS_CNT_3", "PRS_CNT_4", "PRS_CNT_5"};
  ASSERT_TRUE(Dm->BuildPrsCntYearBith(1, cRep201Dt));
  // The total counts the patient whether or not he has a group. Patient 5 of 2023 is in group 7
  // and patient 7 of 2016 in none, so their rows hold 1 and five empty cells. There is no row for
  // 2024, as patient 3 had left by the date.
  EXPECT_EQ(TableRows(*Dm->clDSPersCnt, QStringList{"PRS_YEAR_BITH"} + cnt),
            (QStringList{"2006|1||1|||", "2013|1|||||1", "2014|1||||1|", "2015|1|1||||", "2016|1|||||",
                         "2018|1|||1||", "2023|1|||||"}));
  ASSERT_TRUE(Dm->BuildPrsCntJob(1, cRep201Dt));
  EXPECT_EQ(TableRows(*Dm->clDSPersCnt2, QStringList{"JOB_CD", "JOB_NAME", "PRS_CNT"}),
            (QStringList{"||6", "000010|Детсад №5|1"}));
  ASSERT_TRUE(Dm->BuildPrsCntAddr(1, cRep201Dt));
  const QStringList addr = TableRows(*Dm->clDSPersCnt3, {"ADDR_DESCR", "PRS_CNT"});
  // Patient 2 has the same street as patients 1 and 6, but only as text, so it is counted as a
  // street of its own, marked by the star. One and two patients are expected, not three in one
  // row.
  EXPECT_TRUE(addr.contains("* Тюменская обл.,  г. Тюмень,  ул. Ленина|1")) << addr.join('\n').toStdString();
  EXPECT_TRUE(addr.contains("Тюменская обл.,  г. Тюмень,  ул. Ленина|2")) << addr.join('\n').toStdString();
  EXPECT_EQ(Dm->RepTitle, "Количество пациентов по участку: 1 и месту жительства на дату: 10.03.2024");

  // An empty district: the 29 age rows and no counts.
  ASSERT_TRUE(Dm->BuildPaspUch("3", 3, cRep201Dt));
  // The fixed rows are the twelve months 0.00 to 0.11 and the years 1 to 17, and they are there
  // even when the district is empty. Ages outside them add rows of their own.
  EXPECT_EQ(Dm->clDSPaspUch->RecordCount(), 29);
  // The four counts are strings joined without a separator, so this also checks that each reads as
  // 0 and not as empty text.
  EXPECT_EQ(Var("PersCnt_00_04") + Var("PersCnt_00_12") + Var("PersCnt_1_7") + Var("PersCnt_7_18"), "0000");
  // Two patients of no age on the date: one without a birth date (a load
  // or an import leaves such rows), one born the day after.
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (10, NULL)",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (11, '11.03.2024')", Rep201Uch(10, 10, 1, "01.01.2020"),
                 Rep201Uch(11, 11, 1, "01.01.2020")});
  // The read transaction is ended and begun again, so the passport is read in one that started
  // after the two patients were committed.
  Dm->IBTransR->Commit();
  Dm->IBTransR->StartTransaction();
  ASSERT_TRUE(Dm->BuildPaspUch("1", 3, cRep201Dt));
  const QStringList pasp = TableRows(*Dm->clDSPaspUch, {"PRS_AGE_EXT", "PRS_CNT", "PRS_CNT_ORG", "PRS_CNT_UNORG",
                                                        "PRS_CNT_1", "PRS_CNT_2", "PRS_CNT_3", "PRS_CNT_UNDEF"});
  // 29 fixed rows, one row of empty age in front and one for age 18 at the end. With the empty row
  // at index 0, the month 0.03 is at index 4, the year 5 at 17, the year 8 at 20 and the year 17
  // at 29.
  ASSERT_EQ(pasp.size(), 31) << pasp.join('\n').toStdString();
  EXPECT_EQ(pasp[0], "|2|2|||||2");  // no age: one row of empty age, no social status, no group
  EXPECT_EQ(pasp[4], "0.03|1||1||||");  // unorganised, group 7: no group column
  EXPECT_EQ(pasp[17], "5|1|1||||1|");
  EXPECT_EQ(pasp[20], "8|1|1|||||1");  // no group
  EXPECT_EQ(pasp[29], "17|||||||");
  EXPECT_EQ(pasp[30], "18|1|1|||1||");  // no social status: organised
  // The first two ranges overlap, so the infant of three months is in both. The last one holds
  // ages 8, 9, 10, 11 and 18, so 18 is still inside. The two patients of no age are in none of the
  // four.
  EXPECT_EQ(Var("PersCnt_00_04") + "," + Var("PersCnt_00_12") + "," + Var("PersCnt_1_7") + "," + Var("PersCnt_7_18"),
            "1,1,1,5");
  EXPECT_EQ(Dm->RepTitle, "Паспорт участка: 1 на дату: 10.03.2024");

  // Each patient is compared by his group at the start and at the end of the period. Patient 1
  // goes from 2 to 3, a worsening, and patient 2 from 3 to 2. Patient 6 had his visit at noon of
  // the first day, and it already counts as the starting group, so he is steady at 1. Patients 5,
  // 8 and 9 got their first group later and start from -1. Patient 7 has no group at all and is
  // left out.
  ASSERT_TRUE(Dm->BuildGrpZdMove("1", QDate(2024, 1, 1), cRep201Dt));
  const QStringList move = TableRows(*Dm->clDSGrpZdCh, {"PEREV_NAME", "GRPZD_ID_BEG", "GRPZD_ID_END", "PRS_CNT"});
  EXPECT_EQ(move, (QStringList{"Негативный перевод|2|3|1", "Неопределенный перевод|-1|4|1",
                               "Неопределенный перевод|-1|5|1", "Неопределенный перевод|-1|7|1",
                               "Позитивный перевод|3|2|1", "Устойчивое состояние|1|1|1"}));
  double sum = 0;
  for (Dm->clDSGrpZdCh->First(); !Dm->clDSGrpZdCh->Eof(); Dm->clDSGrpZdCh->Next())
    sum += Dm->clDSGrpZdCh->FieldByName("C_PRS_CNT_PERCENT")->AsFloat();
  // Six rows of one patient each give six shares of a sixth, which do not add up to exactly 100 in
  // floating point, hence the tolerance.
  EXPECT_NEAR(sum, 100.0, 1e-9);
  Errors.Messages.clear();
  // The districts come as text here and not as a number. Text that is no list of ids is refused
  // with a single error.
  EXPECT_FALSE(Dm->BuildGrpZdMove("1; DROP", QDate(2024, 1, 1), cRep201Dt));
  EXPECT_EQ(Errors.Messages.size(), 1);
}

// The look-ups read over the list give the rows of the per-row reading.
TEST_F(Rep201Test, BulkLookupsEqualPerRowReading) {
  QStringList sql;
  // Sixty more patients join the nine of the fixture. Each property hangs on a different remainder
  // of the id, so that they meet in many combinations and yet come out the same in every run.
  // Patient 105, for example, is in district 2 from the report date itself, born 25.10.2021, with
  // no street, social status 3, job 10, a policy, a card and one visit on 25.01.2024 with group 3.
  // Days stop at 27, so every month accepts them. Patient 154 both enters and leaves on the report
  // date.
  for (int i = 100; i < 160; ++i) {
    const int uch = 1 + i % 2;
    sql << Rep201Patient(i, i % 3 ? "Петров" : "Сидорова", i % 3 ? "М" : "Ж",
                         QStringLiteral("%1.%2.%3").arg(1 + i % 27, 2, 10, QChar('0')).arg(1 + i % 12, 2, 10, QChar('0')).arg(2006 + i % 18),
                         i % 4 ? "1005" : "NULL", i % 5 ? "3005" : "NULL", i % 4 ? "NULL" : "',,,,Тюмень,г,,,Мира,ул'",
                         QString::number(i % 2 ? 5 : 9))
        << Rep201Uch(i, i, uch, i % 7 ? "01.01.2020" : "10.03.2024", i % 11 ? nullptr : "10.03.2024");
    // Two in three patients get a second stay in the other district, which ended in 2021 and
    // mostly overlaps the first. The look-ups must pick the right stay of several. Ids from 1000
    // keep clear of the first stays.
    if (i % 3) sql << Rep201Uch(1000 + i, i, 3 - uch, "01.01.2010", "01.01.2021");
    if (i % 2)
      sql << QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, SCST_ID, PRSSCST_DT_BEG) VALUES (%1, "
                            "%1, %2, %3, '01.01.2019')")
                 .arg(i)
                 .arg(i % 4 == 1 ? "10" : "NULL")
                 .arg(i % 5 ? 1 : 3);
    // A quarter of the patients have no policy. Of the others some hold only kind 2, and those
    // with an id divisible by 8 have one that begins on 01.05.2024, after the report date.
    if (i % 4 != 2)
      sql << QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, "
                            "PRSINS_POLICY_SER, PRSINS_POLICY_NMB) VALUES (%1, %1, %2, 1, '%3', 'С%1', 'N%1')")
                 .arg(i)
                 .arg(i % 6 ? 1 : 2)
                 .arg(i % 8 ? "01.01.2021" : "01.05.2024");
    if (i % 3 == 0) sql << QStringLiteral("INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (%1, 7, 'К%1')").arg(i);
    // Gives none to three visits, one a month from January to March. Patient 103 gets 23.01, 24.02
    // and 25.03 with groups 1, 2 and 3, and the last lies after the report date. With at most
    // three visits, four ids a patient are enough to keep them unique. A remainder of 0 by 6 makes
    // a visit without a group.
    for (int v = 0; v < i % 4; ++v)
      sql << Rep201Vis(1000 + i * 4 + v, i,
                       QStringLiteral("%1.0%2.2024").arg(1 + (i + v) % 27, 2, 10, QChar('0')).arg(1 + v),
                       (i + v) % 6 ? (i + v) % 6 : -1);
  }
  ExecCommitted(sql);
  // One set of columns serves all the lists. A column that a list does not have reads as a
  // question mark in both passes, so it does no harm to the comparison.
  const QStringList lists{"PRS_CD", "UCH_CD", "PRS_SURNAME", "JOB_NAME", "PRSINS_POLICY_SER", "PRSINS_POLICY_NMB",
                          "INSC_CD", "C_INSC_DESCR", "PODR_CRD_PREF", "PRSCRD_NMB", "PRSUCH_DT_BEG", "UCH_ADDR_DESCR",
                          "C_PRS_ADDR_PLC_DESCR", "GRPZD_ID", "VIS_DT_MAX", "VIS_AGE_EXT"};
  const QStringList cnt{"PRS_CNT", "PRS_CNT_1", "PRS_CNT_2", "PRS_CNT_3", "PRS_CNT_4", "PRS_CNT_5"};
  // The builders fill different datasets, so each case names its own by a pointer to the member of
  // Dm.
  const struct {
    const char* what;
    std::function<bool(TDtMdRep201&)> build;
    TClientDataSet* TDtMdRep201::*table;
    QStringList cols;
  } cases[] = {
      {"district", [](TDtMdRep201& m) { return m.BuildPrsLstUch(-1, 0, cRep201Dt, 7, 1); }, &TDtMdRep201::clDSSel, lists},
      {"district 1", [](TDtMdRep201& m) { return m.BuildPrsLstUch(1, 1, cRep201Dt, 7, 1); }, &TDtMdRep201::clDSSel, lists},
      {"no visits", [](TDtMdRep201& m) { return m.BuildPrsLstNoVis(2, 0, cRep201Dt, QDate(2024, 2, 1), cRep201Dt, 7, 1); },
       &TDtMdRep201::clDSSel, lists},
      {"year", [](TDtMdRep201& m) { return m.BuildPrsLstYearBith(1, 2010, 0, cRep201Dt); }, &TDtMdRep201::clDSSel, lists},
      {"address", [](TDtMdRep201& m) { return m.BuildPrsLstAddr(-1, 2, -1, 1005, 3005, "", "", cRep201Dt); },
       &TDtMdRep201::clDSSel, lists},
      {"job", [](TDtMdRep201& m) { return m.BuildPrsLstJob(2, 10, 0, cRep201Dt); }, &TDtMdRep201::clDSSel, lists},
      {"unorganised", [](TDtMdRep201& m) { return m.BuildPrsLstUnOrganiz(2, 0, cRep201Dt, 3); }, &TDtMdRep201::clDSSel, lists},
      {"groups", [](TDtMdRep201& m) { return m.BuildPrsLstGrpZd(1, "1, 2, 4", 3, cRep201Dt); }, &TDtMdRep201::clDSSel, lists},
      {"year counts", [](TDtMdRep201& m) { return m.BuildPrsCntYearBith(2, cRep201Dt); }, &TDtMdRep201::clDSPersCnt,
       QStringList{"PRS_YEAR_BITH"} + cnt},
      {"job counts", [](TDtMdRep201& m) { return m.BuildPrsCntJob(1, cRep201Dt); }, &TDtMdRep201::clDSPersCnt2,
       QStringList{"JOB_CD"} + cnt},
      {"street counts", [](TDtMdRep201& m) { return m.BuildPrsCntAddr(1, cRep201Dt); }, &TDtMdRep201::clDSPersCnt3,
       QStringList{"ADDR_DESCR"} + cnt},
      {"passport", [](TDtMdRep201& m) { return m.BuildPaspUch("2", 3, cRep201Dt); }, &TDtMdRep201::clDSPaspUch,
       QStringList{"PRS_AGE_EXT", "PRS_CNT_ORG", "PRS_CNT_UNORG", "PRS_CNT_UNDEF"} + cnt},
      {"movement", [](TDtMdRep201& m) { return m.BuildGrpZdMove("1", QDate(2024, 2, 1), cRep201Dt); },
       &TDtMdRep201::clDSGrpZdCh, QStringList{"PEREV_NAME", "GRPZD_ID_BEG", "GRPZD_ID_END", "PRS_CNT"}},
  };
  for (const auto& c : cases) {
    // The same builder runs twice into the same dataset. The rows of the first pass must be taken
    // as text before the second one overwrites them.
    Dm->PerStatement = true;
    ASSERT_TRUE(c.build(*Dm)) << c.what << Errors.Messages.join('\n').toStdString();
    const QStringList perRow = TableRows(*(Dm.get()->*c.table), c.cols);
    Dm->PerStatement = false;
    ASSERT_TRUE(c.build(*Dm)) << c.what << Errors.Messages.join(QChar(10)).toStdString();
    EXPECT_EQ(TableRows(*(Dm.get()->*c.table), c.cols), perRow) << c.what << Errors.Messages.join('\n').toStdString();
    // Two empty tables would be equal as well, so each case has to yield at least two rows for the
    // comparison to mean something.
    EXPECT_GT(perRow.size(), 1) << c.what;
  }
}

namespace {
// The district runners through the in-process library with the dialog driven.
class Rep201SlotTest : public Rep201Test {
protected:
  // Runs the slot; act drives the dialog once it shows.
  bool RunWith(int slot, std::function<void(TfrmPrmRep201*)> act) {
    // Set before the slot runs, because the dialog is modal: RunSlot does not return until act has
    // closed it. Each act must therefore end in an accepted OK or a Cancel.
    OnModal<TfrmPrmRep201>(std::move(act));
    Prm.RepFileName.Set(ReportTemplate(slot == 70   ? "ChldRep/Rep206.fr3"
                                       : slot == 74 ? "ChldRep/Rep207.fr3"
                                                    : "ChldRep/Rep201.fr3"));
    // What earlier runs printed or reported is dropped, so that the checks after the call, and
    // those inside act, see this run only.
    Rec.Clear();
    Shown.clear();
    Errors.Messages.clear();
    return Obj->RunSlot(slot);
  }
};
}  // namespace

TEST_F(Rep201SlotTest, DialogAndRunners) {
  Prm.IsShowPrmDlg = true;
  Prm.UchCd = 1;
  Prm.Dt = DateToPrm(cRep201Dt);
  Prm.JobId = 10;
  // 65535 is what -1 becomes in 16 unsigned bits. The dialog shows it as an empty year, and an
  // empty year comes back as this number.
  Prm.YearBith = 65535;
  // Cancel: false, the block unchanged.
  const TReportPrm before = Prm;
  // Both dates are changed before Cancel, so a dialog that wrote its fields back at once would be
  // caught by the comparison with the copy.
  EXPECT_FALSE(RunWith(63, [](TfrmPrmRep201* d) {
    d->dtTmPckDt->setDate(QDate(2020, 1, 1));
    d->dtTmPckDtBeg->setDate(QDate(2020, 1, 1));
    d->btnCancel->click();
  }));
  EXPECT_EQ(Prm.Dt, before.Dt);
  EXPECT_EQ(Prm.DtBeg, before.DtBeg);
  EXPECT_EQ(Prm.UchCd, 1);

  // OK: the list shown on its template, only the slot's fields written back.
  EXPECT_TRUE(RunWith(66, [](TfrmPrmRep201* d) {
    // The slot decides which fields are open: the job list asks for the job and not for the
    // department. The code and name shown were looked up from JobId 10 in the parameters.
    EXPECT_TRUE(d->edJobCdJoin->isEnabled());
    EXPECT_FALSE(d->cmbBxPodr->isEnabled());
    EXPECT_EQ(d->edJobCdJoin->text(), "DS5");
    EXPECT_EQ(d->lblJobNameJoin->text(), "Детсад №5");
    d->dtTmPckDt->setDate(QDate(2024, 3, 11));
    // The start date is changed although this report does not use it. After OK the parameter block
    // must hold the new report date and still the old start date.
    d->dtTmPckDtBeg->setDate(QDate(2020, 1, 1));
    d->btnOk->click();
  }));
  EXPECT_EQ(Rows({"PRS_CD"}), QStringList{"1"});
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown[0].join('\n').contains("Детсад №5"));
  EXPECT_EQ(PrmToDate(Prm.Dt), QDate(2024, 3, 11));
  EXPECT_EQ(Prm.DtBeg, before.DtBeg);

  // An unknown code: JobId 0 and no name; an emptied one asks and stays open.
  EXPECT_FALSE(RunWith(66, [this](TfrmPrmRep201* d) {
    d->edJobCdJoin->setText("XX");
    // Setting the text from code moves no focus, so the look-up that goes with leaving the field
    // is called by hand.
    d->edJobCdJoinExit();
    EXPECT_EQ(d->JobId, 0);
    EXPECT_EQ(d->lblJobNameJoin->text(), "");
    d->edJobCdJoin->clear();
    d->btnOk->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Errors.Messages, QStringList{"Не задано место работы / учебы"});
    // A refused OK leaves the dialog open, so the test has to cancel it to get the run to end.
    // That is also why the run returns false.
    d->btnCancel->click();
  }));

  // A year that is no number: the error, the dialog stays; an empty year is -1.
  EXPECT_TRUE(RunWith(64, [this](TfrmPrmRep201* d) {
    EXPECT_EQ(d->edYrBith->text(), "");
    d->edYrBith->setText("20x6");
    d->btnOk->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Errors.Messages.size(), 1);
    // The same dialog goes on after the error: the corrected field is accepted by the second OK,
    // and the run succeeds.
    d->edYrBith->setText("");
    d->btnOk->click();
  }));
  EXPECT_EQ(Prm.YearBith, 65535);

  // The address report with the district blank and no address: -1 written back, "Адрес не выбран".
  Prm.UchCd = -1;
  // A valid address is set first, so that the -1 found afterwards can only have come from the
  // dialog. It is written back although the report itself then fails.
  Prm.AddrId = 1005;
  {
    MsgRecorder msg;
    EXPECT_FALSE(RunWith(65, [](TfrmPrmRep201* d) {
      EXPECT_TRUE(d->btnAddr->isEnabled());
      d->AddrId = QVariant();
      d->btnOk->click();
    }));
    EXPECT_EQ(msg.Texts(), QStringList{"Адрес не выбран"});
  }
  EXPECT_EQ(Prm.AddrId, -1);

  // District 2 in the address report: its streets, the chosen house.
  Prm.UchCd = 2;
  EXPECT_TRUE(RunWith(65, [](TfrmPrmRep201* d) {
    // With a district chosen, the address comes from the streets that district serves, so the free
    // address button is closed. The fixture gives district 2 one street with houses 5 and 9.
    EXPECT_FALSE(d->btnAddr->isEnabled());
    ASSERT_EQ(d->DtMdRep201()->IBqryUchAddr->RecordCount(), 1);
    EXPECT_EQ(d->DtMdRep201()->IBqryUchAddrHs->RecordCount(), 2);
    SaveScreenshot(*d, "VantrelPrmRep201");
    d->dbgUchAddrHs->selectionModel()->select(d->dbgUchAddrHs->model()->index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    d->btnOk->click();
    // Read after the click but still inside act, while the dialog exists. The selected first row
    // is house 5, which gives both the key for the query and the house at the end of the address
    // text.
    EXPECT_EQ(d->HsKeyLst, "005 000 000");
    EXPECT_TRUE(d->AddrDescr.endsWith(", (д. 5)")) << d->AddrDescr.toStdString();
  }));
  EXPECT_EQ(Prm.AddrId, 1005);

  // The passport on its template; without the unorganised status the message.
  Prm.UchCd = 1;
  EXPECT_TRUE(RunWith(74, [](TfrmPrmRep201* d) { d->btnOk->click(); }));
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown[0].join('\n').contains("Паспорт участка: 1 на дату:"));
  // The constant is emptied for the rest of the test. The list of the unorganised and the passport
  // both depend on it, so each must stop with the message and print nothing.
  gGlbVar->ScstIdUnorganiz = QVariant();
  for (int slot : {67, 74}) {
    MsgRecorder msg;
    EXPECT_FALSE(RunWith(slot, [](TfrmPrmRep201* d) { d->btnOk->click(); }));
    EXPECT_EQ(msg.Texts(), QStringList{"Глобальной константе 'Код соц. статуса ребенка (Неорганизован)' не присвоено "
                                       "значение (см. Главное меню -> Сервис -> Константы)"})
        << slot;
    EXPECT_TRUE(Shown.empty());
  }
}
