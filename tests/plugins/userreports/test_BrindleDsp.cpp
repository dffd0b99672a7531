// The dispensary observation reports: the form-12 row table, the movement
// of the dispensary group (by district and diagnosis, and by form-12 rows,
// the latter checked against the row-by-row reference on generated data),
// and the patient lists, on a database built here.
#include "BrindleDspRef.h"
#include "BrindleTest.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "DMObj.h"
#include "IBDatabase.h"

#include <gtest/gtest.h>
#include <random>

namespace {
// Queues rows for a small clinic as SQL text, then checks the dispensary tables and reports built
// from them. The helpers only append statements to Sql, so a test that adds patients calls
// Commit() after the last of them and before it creates the report object with Make(). From there
// one path opens a table straight from the data module and compares its fields, title and
// parameter description, and the other sets Prm and a template and runs the operation, which
// leaves its result in Shown. Both read the same Prm, so a filter switched on for one step has to
// be switched off again before the next.
class BrindleDsp : public BrindleTest {
protected:
  void SetUp() override {
    BrindleTest::SetUp();
    // The causes go in as 2, then 1, while the expected parameter description lists 1 before 2, so
    // a description in insertion order would fail. Staff set 1 holds only doctor 1 (specialty 1).
    // Set 2 has doctor 2 as its main member and doctor 1 as a second one, which the doctor filter
    // and the main-member text rely on.
    Sql << "INSERT INTO DISPCAUSE (DSPCS_CD, DSPCS_NAME) VALUES (2, 'Выбыл')"
        << "INSERT INTO DISPCAUSE (DSPCS_CD, DSPCS_NAME) VALUES (1, 'Выздоровел')"
        << "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Акулова', "
           "'Анна', 'Петровна')"
        << "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (2, '102', 'Борисов', 'Борис')"
        << "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 76, 'Терапия')"
        << "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (2, 27, 'Дерматовенерология')"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 2)"
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (1, 5, 'Акулова')"
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 11, 1)"
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (2, 5, 'Борисов, Акулова')"
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 12, 1)"
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 11, 0)";
    Prm.IsShowPrmDlg = true;
  }
  // The patient number also serves as the key of the name history row, so a patient can be added
  // only once per test and has a single name, valid from 1990, before the other dates used here.
  void Patient(int prs, const char* surname) {
    Sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ADDR_PLC) VALUES (%1, '01.01.1970', "
                          "'г. Тюмень, ул. Ленина')").arg(prs)
        << QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                          "VALUES (%1, %1, '%2', 'Имя', 'М', '01.01.1990')").arg(prs).arg(surname);
  }
  // A visit with one service row (key = visit key) and its health group.
  void Visit(int vis, int prs, const char* dt, const QVariant& grp = QVariant(), int mdPrsSet = 1) {
    // An absent group has to become the bare word NULL, since the text of a null QVariant is empty
    // and would leave a gap in the VALUES list. The date is passed as text and may carry a time,
    // as "31.12.2024 15:00" does. Without the last argument the visit belongs to staff set 1, that
    // is, to doctor 1.
    Sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, GRPZD_ID, MDPRSSET_ID) VALUES (%1, %2, '%3', "
                          "%4, %5)").arg(vis).arg(prs).arg(dt).arg(grp.isNull() ? "NULL" : grp.toString()).arg(mdPrsSet)
        << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (%1, %1)").arg(vis);
  }
  // A record opened by a diagnosis of a visit (its own diagnosis row).
  void Record(int id, int prs, const char* ds, int visBeg, const QVariant& visEnd = QVariant(),
              const QVariant& cause = QVariant()) {
    // The diagnosis row refers to a service, not to a visit. Passing the visit key works because
    // Visit() gives its service the same key, so the begin visit must have been added with
    // Visit(). visEnd goes in as a visit key, and without it the record stays open. The offset of
    // 100000 keeps these diagnosis keys apart from those inserted by hand, such as 601 and 701.
    Sql << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (%1, %2, '%3', 1)")
               .arg(100000 + id).arg(visBeg).arg(ds)
        << QStringLiteral("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END, DSPCS_CD) VALUES (%1, "
                          "%2, %3, %4, %5)")
               .arg(id).arg(prs).arg(100000 + id).arg(visEnd.isNull() ? "NULL" : visEnd.toString())
               .arg(cause.isNull() ? "NULL" : cause.toString());
  }
  void Attach(int id, int prs, int uch, const char* beg, const char* end = nullptr) {
    // The end date gets its quotes in an inner string, so a missing one is written as an unquoted
    // NULL, an attachment that has not ended.
    Sql << QStringLiteral("INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) VALUES (%1, %2, "
                          "%3, '%4', %5)").arg(id).arg(prs).arg(uch).arg(beg)
               .arg(end ? QStringLiteral("'%1'").arg(end) : QStringLiteral("NULL"));
  }
  // The counters of a row of the movement table as "FIELD=value" for those set.
  static QStringList Counters(TDataSet* ds) {
    // Null and zero are told apart: a null counter is left out, a zero one is kept as "FIELD=0".
    // The order is that of BrindleDspCounters(), so expected lists have to follow it too.
    QStringList out;
    for (const QString& c : BrindleDspCounters())
      if (!ds->FieldByName(c)->IsNull()) out << c + "=" + ds->FieldValue(c).toString();
    return out;
  }
};
}  // namespace

TEST_F(BrindleDsp, TheForm12RowTable) {
  TDtMdBrindle& dm = *Make().DtMdBrindle();
  // The second call must give the same 145 rows, which shows that the table is rebuilt and not
  // appended to.
  for (int call = 0; call < 2; ++call) {
    QString err;
    ASSERT_TRUE(dm.InitF12RowsDS(err)) << err.toStdString();
    TClientDataSet* ds = dm.clDSSel;
    EXPECT_EQ(ds->RecordCount(), 145);
    QStringList nmb, ind;
    bool empty = true;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      nmb << ds->FieldValue("STR_NMB").toString();
      ind << ds->FieldValue("STR_NMB_IND").toString();
      empty = empty && Counters(ds).isEmpty() && ds->FieldByName("UCH_CD")->IsNull();
    }
    EXPECT_TRUE(empty);
    EXPECT_EQ(nmb.first(), "1.0");
    EXPECT_EQ(nmb.last(), "20.0");
    // Row numbers are ordered part by part as numbers. As plain text "5.10" would come before
    // "5.9".
    EXPECT_EQ(nmb.indexOf("5.10"), nmb.indexOf("5.9") + 1);
    EXPECT_EQ(nmb.indexOf("11.13"), nmb.indexOf("11.12") + 1);
    // The index key pads each part to two digits and fills up to three parts: "4.2.1" gives 04 02
    // 01, "5.10" gives 05 10 00. That is why sorting the keys as text, below, has to reproduce the
    // row order.
    EXPECT_EQ(ind[nmb.indexOf("4.2.1")], "040201");
    EXPECT_EQ(ind[nmb.indexOf("5.10")], "051000");
    QStringList sorted = ind;
    sorted.sort();
    EXPECT_EQ(ind, sorted);
    // Locate() moves the cursor to the row found, and the two reads below depend on it. The name
    // keeps its leading spaces, which are part of the expected text.
    ASSERT_TRUE(ds->Locate("STR_NMB", "4.2.2"));
    EXPECT_EQ(ds->FieldValue("DSUN_CD_LST").toString(), "D66-D67, D68.0");
    EXPECT_EQ(ds->FieldValue("STR_NAME").toString(), "    гемофелия");
  }
}

TEST_F(BrindleDsp, TheMovementByDistrictAndDiagnosis) {
  // Period 2024. Two open records of one code count once; another code once more.
  Patient(1, "Первый");
  Visit(1, 1, "10.03.2023");
  Visit(2, 1, "11.03.2023");
  Record(1, 1, "A01", 1);
  Record(2, 1, "A01", 2);
  Record(3, 1, "B01", 2);
  // Opened before, closed inside without a reason; opened and closed inside with reason 7.
  Patient(2, "Второй");
  Visit(3, 2, "01.06.2023");
  Visit(4, 2, "15.05.2024");
  Record(4, 2, "C01", 3, 4);
  Patient(3, "Третий");
  Visit(5, 3, "01.02.2024");
  Visit(6, 3, "01.06.2024");
  // Cause 7 has no row in DISPCAUSE, yet the record is still expected as removed, in CNT_CR_5 and
  // CNT_CR.
  Record(5, 3, "D01", 5, 6, 7);
  // Group 2 before the period, 5 by its end; no group before, 3 by the end.
  Patient(4, "Четвертый");
  Visit(7, 4, "01.03.2023");
  Visit(8, 4, "01.05.2023", 2);
  Visit(9, 4, "01.10.2024", 5);
  // The record hangs on visit 7, which has no group. The expected group 2 at the beginning comes
  // from visit 8 of the same patient, so the group is looked up among the patient's visits and not
  // on the record's own visit.
  Record(6, 4, "E01", 7);
  Patient(5, "Пятый");
  Visit(10, 5, "01.03.2023");
  // The time of 15:00 on the last day tests the upper bound: a comparison with midnight of
  // 31.12.2024 would lose this visit, and with it CNT_MOVE_3 and CNT_END_3.
  Visit(11, 5, "31.12.2024 15:00", 3);
  Record(7, 5, "F01", 10);
  // Districts 1, 2 and 3.
  Attach(1, 1, 1, "01.01.2020");
  Attach(2, 2, 2, "01.01.2020");
  Attach(3, 3, 3, "01.01.2020");
  Attach(4, 4, 1, "01.01.2020");
  Attach(5, 5, 2, "01.01.2020");
  Commit();
  TDtMdBrindle& dm = *Make().DtMdBrindle();
  const QDate beg(2024, 1, 1), end(2024, 12, 31);
  TClientDataSet* ds = dm.OpenPrsCntDspMoveDS("", -1, beg, end, "", false);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  std::map<QString, QStringList> rows;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    EXPECT_EQ(ds->FieldValue("UCH_CD").toInt(), 0);
    rows[ds->FieldValue("DSUN_CD").toString()] = Counters(ds);
  }
  // The part shared by the rows without a group at the beginning. CNT_BEG_SM is 1 for D01 as well,
  // though that record was opened inside the period: its CNT_BEG is unset and its CNT_DB is 1.
  const QString sm0 = "CNT_BEG_SM=1,CNT_BEG_SM_2=0,CNT_BEG_SM_3=0,CNT_BEG_SM_4_5=0";
  const std::map<QString, QStringList> expected{
      {"A01", QString("CNT_BEG=1,%1,CNT_END=1").arg(sm0).split(',')},
      {"B01", QString("CNT_BEG=1,%1,CNT_END=1").arg(sm0).split(',')},
      {"C01", QString("CNT_BEG=1,%1,CNT_CR_3=1,CNT_CR=1").arg(sm0).split(',')},
      {"D01", QString("%1,CNT_DB=1,CNT_CR_5=1,CNT_CR=1").arg(sm0).split(',')},
      {"E01", QString("CNT_BEG=1,CNT_BEG_2=1,CNT_BEG_SM=1,CNT_BEG_SM_2=1,CNT_BEG_SM_3=0,CNT_BEG_SM_4_5=0,"
                      "CNT_MOVE_4_5=1,CNT_END=1,CNT_END_4_5=1").split(',')},
      {"F01", QString("CNT_BEG=1,%1,CNT_MOVE_3=1,CNT_END=1,CNT_END_3=1").arg(sm0).split(',')},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(dm.RepTitle, "Движение диспансерной группы больных за период: 01.01.2024 - 31.12.2024");
  EXPECT_EQ(dm.RepPrmDescr, "Участок: Все; Врач: Все; Специализ: ; Причина снятия с учета: 1 - Выздоровел, 2 - Выбыл");

  // By district: each district its row; joined, all in district 0.
  struct TCase {
    const char* Uch;
    bool Union;
    std::map<QString, int> BegByUchDs;  // "uch/ds" -> CNT_BEG
  };
  // D01 stands here with 0 because its row exists while CNT_BEG is null, and toInt() of a null
  // value is 0. District 9 has no patients and must give an empty table, not a null pointer, which
  // is kept for failures.
  const TCase cases[] = {
      {"1,2", false, {{"1/A01", 1}, {"1/B01", 1}, {"1/E01", 1}, {"2/C01", 1}, {"2/F01", 1}}},
      {"1,2,3", true, {{"0/A01", 1}, {"0/B01", 1}, {"0/C01", 1}, {"0/D01", 0}, {"0/E01", 1}, {"0/F01", 1}}},
      {"3", false, {{"3/D01", 0}}},
      {"9", false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Uch);
    ds = dm.OpenPrsCntDspMoveDS(c.Uch, -1, beg, end, "", c.Union);
    ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
    std::map<QString, int> got;
    for (ds->First(); !ds->Eof(); ds->Next())
      got[ds->FieldValue("UCH_CD").toString() + "/" + ds->FieldValue("DSUN_CD").toString()] =
          ds->FieldValue("CNT_BEG").toInt();
    EXPECT_EQ(got, c.BegByUchDs);
  }
  // The doctor and the specialty: of the begin visit's staff set.
  ds = dm.OpenPrsCntDspMoveDS("", 2, beg, end, "", false);
  // The begin visits here all use staff set 1, whose only member is doctor 1, so doctor 2 gets no
  // rows. For the same reason specialty 1, below, keeps all six codes.
  ASSERT_NE(ds, nullptr);
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_TRUE(dm.RepPrmDescr.startsWith("Участок: Все; Врач: 102, Борисов Б. .; Специализ: ;"));
  ds = dm.OpenPrsCntDspMoveDS("", -1, beg, end, "1", false);
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(ds->RecordCount(), 6);
  // A bad list: its message, no table.
  EXPECT_EQ(dm.OpenPrsCntDspMoveDS("1,x", -1, beg, end, "", false), nullptr);
  ASSERT_FALSE(Errors.Messages.isEmpty());
  EXPECT_TRUE(Errors.Messages.last().contains("\"x\""));

  // Through the operations with their templates; form 12: "A01" in rows
  // "1.0", "2.0" and "2.1"; a row nothing adds to keeps CNT_BEG_SM 0.
  Prm.DtBeg = DateToPrm(beg);
  Prm.DtEnd = DateToPrm(end);
  Prm.DoctId = -1;
  Prm.RepFileName.Set(Report("PersCntDspMove.fr3"));
  EXPECT_TRUE(Obj->RunReport087()) << Errors.Messages.join('\n').toStdString();
  Prm.RepFileName.Set(Report("PersCntDspMoveAsF12.fr3"));
  EXPECT_TRUE(Obj->RunReport088()) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_GT(Shown[1].Texts.size(), 1u);
  ds = dm.OpenPrsCntDspMoveAsF12DS("", -1, beg, end, "", false);
  ASSERT_NE(ds, nullptr);
  std::map<QString, QVariant> begOf, smOf;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    begOf[ds->FieldValue("STR_NMB").toString()] = ds->FieldValue("CNT_BEG");
    smOf[ds->FieldValue("STR_NMB").toString()] = ds->FieldValue("CNT_BEG_SM");
  }
  // D01 is missing from the five because it was opened on 01.02.2024, after the period began.
  EXPECT_EQ(begOf["1.0"].toInt(), 5);  // A01, B01, C01, E01, F01
  EXPECT_EQ(begOf["2.0"].toInt(), 2);  // A01, B01
  EXPECT_EQ(begOf["2.1"].toInt(), 1);  // A01
  // Reading a missing key of the map would give a null value too. The check of CNT_BEG_SM below
  // settles it: a plain 0 there can only come from a row that is in the table.
  EXPECT_TRUE(begOf["4.0"].isNull());
  EXPECT_EQ(smOf["4.0"], QVariant(0));
}

// The set-wise form-12 count equals the row-by-row reference on generated records.
TEST_F(BrindleDsp, TheForm12CountEqualsTheRowByRowReference) {
  // A fixed seed makes the generator give the same number sequence on every run, so a mismatch can
  // be reproduced.
  std::mt19937 rnd(176);
  // The codes are written without the point, as DSUN_CD holds them: D680 here is the D68.0 of the
  // row list. D66 and D680 both fall into row 4.2.2.
  const char* const codes[] = {"A01", "A084", "B18", "C50", "D500", "D66", "D680", "E018", "E03", "E05", "E10",
                               "E11", "E700", "I10", "I21", "J45", "K29", "L400", "N18", "S72", "Z00"};
  int vis = 0;
  const QDate base(2023, 1, 1);
  for (int prs = 1; prs <= 120; ++prs) {
    Patient(prs, "П");
    for (int v = 0; v < 4; ++v) {
      // The offsets 0 to 899 spread the visits from 01.01.2023 to 18.06.2025, so they fall before,
      // inside and after the periods compared below.
      const QDate dt = base.addDays(int(rnd() % 900));
      // About two visits in three get a group from 1 to 5. The temporary behind constData() lives
      // until the end of the call, long enough because Visit() formats the text at once.
      Visit(++vis, prs, dt.toString("dd.MM.yyyy").toLatin1().constData(),
            rnd() % 3 ? QVariant(int(rnd() % 5) + 1) : QVariant(), 1 + int(rnd() % 2));
    }
    // The cast to int comes before the subtraction because the generator's numbers are unsigned
    // and would wrap below zero. The attachments begin between 07.03.2022 and 04.02.2024, so the
    // fixed end date, given to about one in four, always lies after the beginning.
    Attach(prs, prs, 1 + int(rnd() % 3), base.addDays(int(rnd() % 700) - 300).toString("dd.MM.yyyy").toLatin1().constData(),
           rnd() % 4 ? nullptr : "30.06.2024");
  }
  for (int id = 1; id <= 300; ++id) {
    const int beg = 1 + int(rnd() % vis);
    // Each patient has four consecutive visit keys, so the owner follows from the key: visit 6
    // gives (6 - 1) / 4 + 1 = 2, whose visits are 5 to 8. Changing the number of visits per
    // patient means changing the 4 here and in the next line.
    const int prs = (beg - 1) / 4 + 1;
    // The closing visit is any of the same patient's four, so it may be the opening visit or an
    // earlier one. The cause is drawn independently, so open records may have one too. Both counts
    // must agree on such records as well.
    const QVariant end = rnd() % 2 ? QVariant(((prs - 1) * 4) + 1 + int(rnd() % 4)) : QVariant();
    Record(id, prs, codes[rnd() % (sizeof(codes) / sizeof(*codes))], beg, end,
           rnd() % 2 ? QVariant(int(rnd() % 8)) : QVariant());
  }
  Commit();
  TDtMdBrindle& dm = *Make().DtMdBrindle();
  QString err;
  ASSERT_TRUE(dm.InitF12RowsDS(err));
  QStringList lists;
  // The code lists are collected in table order and handed to the reference, which is what lets
  // its element i be compared with row i of the table.
  for (dm.clDSSel->First(); !dm.clDSSel->Eof(); dm.clDSSel->Next())
    lists << dm.clDSSel->FieldValue("DSUN_CD_LST").toString();
  // The variants cover separate and joined districts, the district option "-1", a doctor, a
  // specialty and three different periods.
  const TDspRefArgs variants[] = {
      {"", -1, QDate(2024, 1, 1), QDate(2024, 12, 31), "", false},
      {"1,3", -1, QDate(2024, 1, 1), QDate(2024, 12, 31), "", false},
      {"1,2,3", -1, QDate(2024, 3, 1), QDate(2024, 9, 30), "2", true},
      {"-1", 1, QDate(2023, 7, 1), QDate(2024, 6, 30), "", false},
  };
  for (const TDspRefArgs& a : variants) {
    SCOPED_TRACE(a.UchCdSet.toStdString() + " " + a.DtBeg.toString().toStdString());
    TClientDataSet* ds = dm.OpenPrsCntDspMoveAsF12DS(a.UchCdSet, a.DoctId, a.DtBeg, a.DtEnd, a.MdSpcIdSet, a.IsUchUnion);
    ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
    const auto ref = BrindleDspF12Reference(Db(), DtMdObj()->IBTrRead(), a, lists);
    ASSERT_EQ(ref.size(), 145u);
    size_t i = 0;
    int counted = 0;
    for (ds->First(); !ds->Eof(); ds->Next(), ++i) {
      for (int k = 0; k < BrindleDspCounters().size(); ++k) {
        const QVariant got = ds->FieldValue(BrindleDspCounters()[k]);
        // Nullness is compared on its own because toInt() turns a null into 0, and the value check
        // alone would accept a null in place of a zero.
        EXPECT_EQ(got.isNull(), ref[i][size_t(k)].isNull()) << i << " " << BrindleDspCounters()[k].toStdString();
        EXPECT_EQ(got.toInt(), ref[i][size_t(k)].toInt()) << i << " " << BrindleDspCounters()[k].toStdString();
        counted += got.toInt();
      }
    }
    // Two tables without any counts would also agree, so each variant must have counted something.
    EXPECT_GT(counted, 0);
  }
}

TEST_F(BrindleDsp, ThePatientLists) {
  Patient(1, "Первый");
  Visit(1, 1, "10.03.2023");
  Record(1, 1, "L400", 1);
  Record(2, 1, "I10", 1);
  Patient(2, "Второй");  // not attached
  Visit(2, 2, "10.03.2023");
  Record(3, 2, "L400", 2);
  // Moved into district 2 in the period while under observation since 2023.
  Patient(3, "Третий");
  Visit(3, 3, "10.03.2023");
  Record(4, 3, "I10", 3);
  Attach(1, 1, 1, "01.01.2020");
  Attach(2, 3, 1, "01.01.2020", "31.03.2024");
  // The two attachments of patient 3 meet without a gap or an overlap, so on any day from 2020 on
  // the patient has exactly one district: 1 up to 31.03.2024, then 2.
  Attach(3, 3, 2, "01.04.2024");
  // Removed in the period by a visit with two services of a case with two
  // kinds, the staff set having two members of the chosen doctors.
  Patient(4, "Четвертый");
  Visit(4, 4, "10.03.2023");
  Visit(5, 4, "10.05.2024", QVariant(), 2);
  // The UPDATE relies on the order of the queue: Visit() has already added service 5. Both
  // services of visit 5 then belong to case 7.
  Sql << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) VALUES (55, 5, 7)"
      << "UPDATE VISITUSL SET PRSSL_ID = 7 WHERE VISUSL_ID = 5"
      << "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD) VALUES (7, 4)"
      << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Первый')"
      << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (2, 'Второй')"
      << "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (7, 1)"
      << "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (7, 2)";
  Record(5, 4, "I10", 4, 5, 1);
  // Seen in 2024 with codes that need observation.
  Sql << "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME, DS_DSP_UCH, DS_ENABLED) VALUES (1, 'L400', 'Псориаз', 1, 1)"
      << "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME, DS_DSP_UCH, DS_ENABLED) VALUES (2, 'I10', 'Гипертензия', 1, 1)";
  Visit(6, 1, "01.02.2024");
  Sql << "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (601, 6, 'L400', 1)";  // open: left out
  Visit(7, 2, "01.02.2024");
  Sql << "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (701, 7, 'I10', 1)";  // open L400 only: kept
  Commit();
  TDtMdBrindle& dm = *Make().DtMdBrindle();
  // Reading a column leaves the cursor at the end of the table, so First() is needed before a
  // single field is read afterwards.
  const auto col = [](TDataSet* ds, const char* f) {
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldValue(f).toString();
    return out;
  };
  Prm.Dt = DateToPrm(QDate(2024, 6, 1));
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
  // On a date: two open codes, two rows; the district option "-1": only the attached.
  TClientDataSet* ds = dm.OpenPrsLstDspExistsDS(Prm, nullptr);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // The rows are ordered by surname and then by code, not by patient key. Patient 4 is absent
  // because the record was closed on 10.05.2024, before the date asked for.
  EXPECT_EQ(col(ds, "PRS_CD"), QStringList({"2", "1", "1", "3"}));  // Второй, Первый (I10, L400), Третий
  EXPECT_EQ(col(ds, "DSUN_CD"), QStringList({"L400", "I10", "L400", "I10"}));
  EXPECT_TRUE(col(ds, "UCH_CD").join("").isEmpty());
  ds->First();
  EXPECT_TRUE(ds->FieldValue("PRS_DESCR").toString().contains("Второй"));
  Prm.PrmUchSetChecked = true;
  Prm.UchCdSet.Set("-1");
  ds = dm.OpenPrsLstDspExistsDS(Prm, nullptr);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(col(ds, "PRS_CD"), QStringList({"1", "1", "3"}));
  // The district is the one valid on Prm.Dt: on 01.06.2024 patient 3 is already in district 2.
  EXPECT_EQ(col(ds, "UCH_CD"), QStringList({"1", "1", "2"}));
  Prm.PrmUchSetChecked = false;
  // The skin and venereal list: its codes with points in the description.
  Prm.RepFileName.Set(Report("PersLstDspExists.fr3"));
  EXPECT_TRUE(Obj->RunReport085()) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(dm.RepPrmDescr.startsWith("DS: L10.0, L10.1, L10.2")) << dm.RepPrmDescr.toStdString();
  EXPECT_TRUE(dm.RepPrmDescr.contains("L80, L85.0"));
  ASSERT_EQ(Shown.size(), 1u);

  // Taken on with districts: the mover into district 2 is listed.
  Prm.PrmUchSetChecked = true;
  Prm.UchCdSet.Set("2");
  ds = dm.OpenPrsLstDspMoveDS(Prm, nullptr, 1);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // The record of patient 3 dates from 10.03.2023 and would not count as taken on by itself. The
  // attachment to district 2 from 01.04.2024 brings it into the list.
  EXPECT_EQ(col(ds, "PRS_CD"), QStringList({"3"}));
  EXPECT_EQ(col(ds, "UCH_CD"), QStringList({"2"}));
  Prm.PrmUchSetChecked = false;
  // Removed: each record once, though its visit has two services, two
  // chosen doctors and two chosen kinds.
  Prm.IsPrmDoctChecked = true;
  Prm.DoctIdSet.Set("1,2");
  Prm.IsPrmMdExmTpChecked = true;
  Prm.MdExmTpIdSet.Set("1,2");
  ds = dm.OpenPrsLstDspMoveDS(Prm, nullptr, -1);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // Two services, two doctors and two kinds would give 2 * 2 * 2 = 8 rows in a plain join, while
  // one is expected.
  EXPECT_EQ(col(ds, "PRS_CD"), QStringList({"4"}));
  ds->First();
  EXPECT_EQ(ds->FieldValue("DSPCS_NAME").toString(), "Выздоровел");
  // The staff text comes from the closing visit and its main member. The begin visit belongs to
  // set 1 and would name Акулова.
  EXPECT_EQ(ds->FieldValue("C_MDPRSSET_MAIN_DESCR").toString(), "102, Борисов Борис  (27, Дерматовенерология)");
  EXPECT_EQ(dm.RepTitle, "Список пациентов, снятых с диспансерного учета за период: 01.01.2024 - 31.12.2024");
  EXPECT_TRUE(dm.RepPrmDescr.contains("; Вид обследования: ")) << dm.RepPrmDescr.toStdString();
  Prm.MdExmTpIdSet.Set("1,x");
  EXPECT_EQ(dm.OpenPrsLstDspMoveDS(Prm, nullptr, -1), nullptr);
  Prm.IsPrmDoctChecked = false;
  Prm.IsPrmMdExmTpChecked = false;

  // Needing observation: a patient with an open record of the code is left
  // out; one with an open record of another code only is listed.
  ds = dm.OpenPrsLstDspOpenReqDS(Prm, nullptr);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(col(ds, "PRS_CD"), QStringList({"2"}));
  EXPECT_EQ(col(ds, "DSUN_CD"), QStringList({"I10"}));
  // With the district option (the attachment on DtBeg).
  Prm.PrmUchSetChecked = true;
  Prm.UchCdSet.Set("-1");
  ds = dm.OpenPrsLstDspOpenReqDS(Prm, nullptr);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // Patient 2, the only one listed without the option, has no attachment at all, so the table is
  // empty but still returned.
  EXPECT_TRUE(ds->IsEmpty());
  Prm.PrmUchSetChecked = false;

  // The operations with their templates.
  Shown.clear();
  const std::pair<int, const char*> runs[] = {{80, "PersLstDspExists.fr3"}, {81, "PersLstDspMove.fr3"},
                                              {82, "PersLstDspMove.fr3"},   {84, "PersLstDspMove.fr3"},
                                              {86, "PersLstDspMove.fr3"},   {83, "PrsLstDspOpenReq.fr3"}};
  for (const auto& [slot, templ] : runs) {
    Prm.RepFileName.Set(Report(templ));
    EXPECT_TRUE(Obj->RunSlot(slot)) << slot << Errors.Messages.join('\n').toStdString();
  }
  EXPECT_EQ(Shown.size(), 6u);
}
