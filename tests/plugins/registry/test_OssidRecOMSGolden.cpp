// The block rows of one account with a visit, a case, a course and a
// newborn, in every format of both layouts: with the lookups asked row by
// row, and against the expected rows kept in golden/ (one line per row, the non-empty columns in layout order;
// generated identifiers numbered by first appearance). Set
// CORVINA_GOLDEN_UPDATE=1 to write the files anew after a deliberate change.
#include "DMXML.h"
#include "OssidRsltTest.h"
#include "RecOMSRowLookups.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
// Every test goes through the same steps: SetUp() seeds one account, then for each format
// Head.FmtOutId is set, Rec is emptied, Build() is run, one of the two fill methods writes the
// block rows into Rec, and Rows() turns them into text. Rec is shared by all formats, which is why
// it is emptied before each fill.
class RecOMSGolden : public OssidRslt {
protected:
  void SetUp() override {
    OssidRslt::SetUp();
    // A failed ASSERT leaves SetUp() here, and the test body is then skipped, so no test runs
    // without its dataset.
    ASSERT_TRUE(Xml.CreateRecDataSet(&Rec)) << Xml.LastError().toStdString();
    Glb->LpuCd = QStringLiteral("510031");
    Glb->RgnCdMain = QStringLiteral("72");
    Head.RgnOkato = QStringLiteral("71000");
    Head.OssidHdIdFrom = 202403;
    // The period covers the whole of March 2024, and the visits, course and directions seeded in
    // Account() are dated inside it.
    Head.DtBeg = QDate(2024, 3, 1);
    Head.DtEnd = QDate(2024, 3, 31);
    Head.AccNmb = QStringLiteral("С-1");
    Head.AccDt = QDate(2024, 4, 2);
    Account();
  }

  // The UPDATEs need services 50, 51 and 52 to be present already, because an UPDATE that matches
  // no row changes nothing and reports no error.
  void Account() {
    Fix().Exec("UPDATE USL SET USLGRP_CD = 3, USL_CD_EXT = 'B01.1', USL_CD_MIAC = 'M50' WHERE USL_CD = 50");
    Fix().Exec("UPDATE USL SET USLGRP_CD = 3, USL_CD_EXT = 'B04.1' WHERE USL_CD = 51");
    Fix().Exec("UPDATE USL SET USLGRP_CD = 1, USL_CD_EXT = 'st01' WHERE USL_CD = 52");
    for (const auto& [id, cd] : std::vector<std::pair<int, const char*>>{{4, "C03"}, {5, "A01"}, {6, "B02"}})
      Fix().Exec(QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (%1, '%2')").arg(id).arg(cd));
    // Яковлев's single visit: a service with two sub-services and a COVID drug record.
    Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT, VISMD_WEIGHT, PRFMD_ID) VALUES (1, '15.03.2024', 71.5, 97)");
    Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, OPER_ID, VISUSL_QTY, VISUSL_CNT, VISUSL_UET_CNT, "
               "VISUSL_UET_QTTY, VISUSL_TOOTH_NMB) VALUES (1, 1, 50, 4, 1, 1, 1, 1.5, 11)");
    // The two sub-services hang on service 1 through VISUSL_ID_PAR. By id they run B02, A01
    // (operations 6 and 5), by code A01, B02, so this data can tell the two orders apart.
    Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, VISUSL_ID_PAR, OPER_ID) VALUES (2, 1, 1, 6)");
    Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, VISUSL_ID_PAR, OPER_ID) VALUES (3, 1, 1, 5)");
    Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (1, 1, 'K021', 1)");
    Fix().Exec("INSERT INTO DRUGGRP (DRGGRP_ID, DRGGRP_CD, DRGGRP_MNN_REQ) VALUES (1, 3, 1)");
    Fix().Exec("INSERT INTO DRUGGRPSCH (DRGGRPSCH_ID, DGRSVRT_CD, SCH_CD, DRGGRP_ID) VALUES (1, 1, 2, 1)");
    // Preparation 1 is used twice: by the COVID record just below and by the oncology drug
    // therapy. Changing it here can alter the rows of both. The code is text, so its leading zeros
    // stay.
    Fix().Exec("INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD) VALUES (1, '004512')");
    Fix().Exec("INSERT INTO DRUGCOVID (DRGCVD_ID, VISMD_ID, DRGGRPSCH_ID, DRGCVD_DT_INJ, MDPREP_ID, DRGCVD_CNT_INJ) "
               "VALUES (1, 1, 1, '15.03.2024', 1, 1)");
    // Its oncology record: one drug therapy with one injection, one referral.
    Fix().Exec("INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSSLONC_DT, PRSSLONC_SUSP, ONCRSN_ID, ONCSTG_ID) "
               "VALUES (5, 7, '10.03.2024', 0, 1, 12)");
    // The oncology rows form a chain, each naming its parent's id: record 5, service 1, drug 1,
    // injection 1.
    Fix().Exec("INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, ONCLNMDTHR_ID) VALUES (1, 5, 2, 3)");
    Fix().Exec("INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD) VALUES (4, 'sh0123')");
    Fix().Exec("INSERT INTO MEDPREPPRICE (MDPREPPR_ID, MDPREP_ID, MDPREPPR_PRICE, MDPREPPR_DT_BEG) VALUES (1, 1, 200, '01.01.2024')");
    Fix().Exec("INSERT INTO PERSSLONCUSLMED (PRSSLONCUSLMD_ID, PRSSLONCUSL_ID, MDPREP_ID, MDTHRSCH_ID) VALUES (1, 1, 1, 4)");
    Fix().Exec("INSERT INTO PERSSLONCUSLMEDINJ (PRSSLONCUSLMDINJ_ID, PRSSLONCUSLMD_ID, PRSSLONCUSLMDINJ_DT, "
               "PRSSLONCUSLMDINJ_INP_QTTY, PRSSLONCUSLMDINJ_ALL_QTTY) VALUES (1, 1, '11.03.2024', 1.5, 2)");
    Fix().Exec("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSSLONC_ID, PRSDIR_DT, PRSDIR_NMB, DIRKND_ID) "
               "VALUES (60, 7, 5, '12.03.2024', '77', 3)");
    // The string ties the account row to the seeded data: service 1, visit 1 and oncology record
    // 5. OSSID_CASE_ID is also the key by which EachCaseReadAloneGivesTheSameRows moves rows to
    // separate accounts, so a new case must be added to both loops there.
    Row(7, 50, cDay, 100, 1,
        "OSSID_CASE_ID = 1; VISUSL_ID = 1; VISMD_CD = 1; OSSID_UET_CF = 1; OSSID_UET_QTTY = 1.5; USLPR_PRICE = 100; "
        "PRSSLONC_ID = 5");
    // Андреев's case: the closing visit and an open one, an accompanying
    // diagnosis and a prescription.
    Fix().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG, PRSSL_DT_END, PRSSL_MOBILE) VALUES (70, '10.03.2024', '15.03.2024', 1)");
    Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (10, '15.03.2024')");
    Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (11, '10.03.2024')");
    // The closing visit has the lower id (10) but the later date (15.03), the open one id 11 and
    // 10.03, so order by id and order by date differ.
    Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID, PRSSL_CLOSED, VISUSL_IN_OSSID, OPER_ID) "
               "VALUES (10, 10, 51, 70, 1, 1, 1)");
    Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID, PRSSL_CLOSED, VISUSL_IN_OSSID, OPER_ID) "
               "VALUES (11, 11, 51, 70, 0, 1, 2)");
    Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (10, 10, 'J06', 1, 1)");
    Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (11, 10, 'I10', 2, 1)");
    // Андреев is observed for I10 since the closing visit.
    Fix().Exec("UPDATE PERSSLUCH SET DSUN_CD = 'I10' WHERE PRSSL_ID = 70");
    // VISDS_ID_BEG = 11 is the I10 diagnosis row above, which belongs to service 10 and so to the
    // closing visit.
    Fix().Exec("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 8, 11)");
    Fix().Exec("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT) VALUES (61, 8, '16.03.2024')");
    // The prescription joins case 70 to direction 61, which is dated one day after the case ends.
    Fix().Exec("INSERT INTO PERSSLDIR (PRSSLDIR_ID, PRSSL_ID, PRSDIR_ID, NZN_ID, PRFMD_ID) VALUES (1, 70, 61, 3, 97)");
    Row(8, 51, cDay, 333.33, 1, "OSSID_CASE_ID = 2; PRSSL_ID = 70; USLPR_PRICE = 333.33; PRSDSP_STATE = 2");
    // Яковлев's hospital course: two operations, the main one with an implant.
    Fix().Exec("INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB) VALUES (9, 'st01.001')");
    Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, CSG_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_CLOSED, RSLTOBR_ID) "
               "VALUES (80, 9, '01.03.2024', '05.03.2024', 1, 101)");
    Fix().Coeff(9, 52, QDate(2024, 1, 1), QDate(), 0.5);
    // There is no WHERE, so this sets the value in every row the table holds at this point; a
    // coefficient added further down would not get it.
    Fix().Exec("UPDATE CLINSTATGRPCOEFF SET CSGCF_BZTSZ = 30000");
    Fix().Exec("INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID, PRSCSOP_MAIN, PRSCSOP_DT_BEG, PRSCSOP_CNT) "
               "VALUES (1, 80, 3, 1, '02.03.2024', 1)");
    Fix().Exec("INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID, PRSCSOP_MAIN, PRSCSOP_DT_BEG, PRSCSOP_CNT) "
               "VALUES (2, 80, 2, 0, '03.03.2024', 2)");
    // The code (555) and the id (1) differ on purpose of the lookup: the operation below refers to
    // the implant by id, and mixing up the two columns would give another value.
    Fix().Exec("INSERT INTO IMPLANT (IMPL_CD, IMPL_ID) VALUES (555, 1)");
    Fix().Exec("INSERT INTO PERSCURSOPERIMPL (PRSCSOP_ID, IMPL_ID, PRSCSOPIMPL_DT, PRSCSOPIMPL_NMB) VALUES (1, 1, '02.03.2024', 'SN-1')");
    // Same patient as case 1, so person 7 has two cases in the account. DT_BEG and DT_END repeat
    // the dates of course 80.
    Row(7, 52, QDate(2024, 3, 1), 1500, 1,
        "OSSID_CASE_ID = 3; PRSCS_CD = 80; USLPR_PRICE = 1500; CFDFTR_VAL = 0.1; OSSID_PAY_CF = 1; "
        "DT_BEG = '01.03.2024'; DT_END = '05.03.2024'");
    // A newborn girl under her mother, without a service.
    Fix().Patient(21).Patient(22);
    Fix().Exec("UPDATE PERSON SET PRS_DT_BITH = '05.03.2024' WHERE PRS_CD = 21");
    Fix().Exec("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
               "VALUES (NULL, 21, 'Орлова', 'Дочь', '', 'Ж', '01.01.2000')");
    Fix().Exec("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
               "VALUES (NULL, 22, 'Орлова', 'Мария', 'Ивановна', 'Ж', '01.01.2000')");
    // No visit, case or course is named in the string; the row carries only the link to the
    // mother, person 22.
    Row(21, 50, cDay, 10, 1, "OSSID_CASE_ID = 4; PRS_CD_PAR = 22; OSSIDHD_ID = 3");
  }

  // The block rows as text: per row its letter and the non-empty columns;
  // generated identifiers become <1>, <2>, ... by first appearance.
  QString Rows() {
    // The pattern is anchored and knows only upper-case digits, so values are upper-cased for the
    // match; an identifier inside a longer text is left as it is.
    static const QRegularExpression guid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    // The map lives for one call, so numbering starts at <1> in every Rows() result.
    QHash<QString, int> ids;
    QStringList lines;
    for (Rec.First(); !Rec.Eof(); Rec.Next()) {
      QStringList cols{Rec.FieldByName(QStringLiteral("BLOCK_CD"))->AsString()};
      for (int i = 0; i < Rec.FieldCount(); ++i) {
        TField* f = Rec.Field(i);
        QString v = f->AsString().trimmed();
        // Values are trimmed first, so a column of blanks counts as empty and changes in outer
        // spaces do not show.
        if (v.isEmpty() || f->FieldName() == QLatin1String("BLOCK_CD")) continue;
        if (guid.match(v.toUpper()).hasMatch()) {
          // Identifiers X, Y, X become <1>, <2>, <1>: the changing values drop out, but which rows
          // share an identifier is still compared.
          if (!ids.contains(v)) ids.insert(v, int(ids.size()) + 1);
          v = QStringLiteral("<%1>").arg(ids.value(v));
        }
        cols << f->FieldName() + QLatin1Char('=') + v;
      }
      lines << cols.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
  }

  // Compares the rows with the golden file (or writes it on request).
  void Check(const QString& name) {
    const QString actual = Rows();
    const QString path = qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/tests/plugins/registry/golden/") + name;
    QFile file(path);
    // Only the presence of the variable counts, so even a value of 0 rewrites the files. The
    // method then returns without comparing anything.
    if (qEnvironmentVariableIsSet("CORVINA_GOLDEN_UPDATE")) {
      QDir().mkpath(QFileInfo(path).path());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(actual.toUtf8());
      return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // The file is read without text mode, so it must keep bare \n line ends; a \r would stay in
    // the line and make it differ.
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList got = actual.split(QLatin1Char('\n'));
    // value(i) gives an empty string past the end, so a missing or extra row fails as an ordinary
    // mismatch at its line. The ASSERT leaves only Check(), and the calling test goes on to its
    // next format.
    for (int i = 0; i < std::max(expected.size(), got.size()); ++i)
      ASSERT_EQ(got.value(i).toStdString(), expected.value(i).toStdString()) << name.toStdString() << " line " << i + 1;
  }

  // The rows of the head's accounts in both layouts and every format, each
  // row a line with its identifiers masked, the lines sorted.
  QStringList AllRows() {
    // The numbers depend on which rows are read together: an identifier that is <7> in the full
    // account may be <1> when its case is read alone. Hence all become <id>, and links between
    // rows are not compared here.
    static const QRegularExpression guid(QStringLiteral("<\\d+>"));
    QStringList lines;
    for (const auto& [layoutB, fmt] : std::vector<std::pair<bool, int>>{{false, 0}, {false, 4}, {false, 5}, {false, 8},
                                                                        {true, 0}, {true, 4}}) {
      Head.FmtOutId = fmt;
      Rec.EmptyDataSet();
      // EXPECT is used because the ASSERT macros need a function that returns void.
      EXPECT_TRUE(Build());
      EXPECT_TRUE(layoutB ? Module->FillBlockRowsRecFOMSPMH(Ds(), Rec) : Module->FillBlockRowsRecOMS(Ds(), Rec))
          << Module->LastError().toStdString();
      // The prefix, such as A4|, keeps rows of different layouts and formats apart once all lines
      // are sorted together.
      for (const QString& line : Rows().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << QStringLiteral("%1%2|").arg(layoutB ? "B" : "A").arg(fmt) + QString(line).replace(guid, QStringLiteral("<id>"));
    }
    lines.sort();
    return lines;
  }

  TDtMdXML Xml;
  TClientDataSet Rec;
};

TEST_F(RecOMSGolden, RowByRowLookupsGiveTheSameRows) {
  for (const auto& [layoutB, fmt] : std::vector<std::pair<bool, int>>{{false, 0}, {false, 4}, {false, 5}, {false, 8},
                                                                      {true, 0}, {true, 4}}) {
    Head.FmtOutId = fmt;
    // layoutB is captured by an explicit copy because C++17 does not let a lambda capture a
    // structured binding by name.
    auto fill = [&, layoutB = layoutB](TRecOMSLookups* lookups) {
      Rec.EmptyDataSet();
      EXPECT_TRUE(Build());
      EXPECT_TRUE(layoutB ? Module->FillBlockRowsRecFOMSPMH(Ds(), Rec, lookups) : Module->FillBlockRowsRecOMS(Ds(), Rec, lookups))
          << Module->LastError().toStdString();
      return Rows();
    };
    const QString batched = fill(nullptr);
    TRecOMSRowLookups rowByRow(Module.get(), DtMdObj());
    // Both texts number their identifiers from <1>, so this compares row order and shared
    // identifiers as well as values.
    EXPECT_EQ(fill(&rowByRow).toStdString(), batched.toStdString()) << (layoutB ? "B" : "A") << fmt;
  }
}

TEST_F(RecOMSGolden, EachCaseReadAloneGivesTheSameRows) {
  // The lookups of a run are read for all its rows at once; each case put
  // into an account of its own must give the same rows.
  const QStringList together = AllRows();
  // Guards against a hollow pass: two empty or nearly empty lists would also be equal.
  ASSERT_GT(together.size(), 60);
  QStringList alone;
  // Cases 1 to 4 move to accounts 11 to 14. This has to come after AllRows() has read them
  // together, and all are moved before the first is read alone.
  for (int c : {1, 2, 3, 4}) {
    Fix().Exec(QStringLiteral("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDACC_NMB) VALUES (%1, 'С-1')").arg(10 + c));
    Fix().Exec(QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = %1 WHERE OSSID_CASE_ID = %2").arg(10 + c).arg(c));
  }
  for (int c : {1, 2, 3, 4}) {
    Head.AccIdList = QString::number(10 + c);
    alone << AllRows();
  }
  // Each AllRows() result is sorted only within itself, so the joined list needs sorting again
  // before it is compared by position.
  alone.sort();
  // Must stop the test on a mismatch, since the loop below indexes both lists by the length of
  // one.
  ASSERT_EQ(alone.size(), together.size());
  for (int i = 0; i < together.size(); ++i) EXPECT_EQ(alone[i].toStdString(), together[i].toStdString());
}

TEST_F(RecOMSGolden, LayoutARowsOfEachFormat) {
  for (const int fmt : {0, 4, 5, 8}) {
    Head.FmtOutId = fmt;
    Rec.EmptyDataSet();
    ASSERT_TRUE(Build());
    ASSERT_TRUE(Module->FillBlockRowsRecOMS(Ds(), Rec)) << Module->LastError().toStdString();
    Check(QStringLiteral("A_%1.txt").arg(fmt));
  }
}

TEST_F(RecOMSGolden, LayoutBRowsOfEachFormat) {
  // Layout B is checked in formats 0 and 4 only, the same pairs AllRows() and the row-by-row test
  // list; a new format has to be added in each place.
  for (const int fmt : {0, 4}) {
    Head.FmtOutId = fmt;
    Rec.EmptyDataSet();
    ASSERT_TRUE(Build());
    ASSERT_TRUE(Module->FillBlockRowsRecFOMSPMH(Ds(), Rec)) << Module->LastError().toStdString();
    Check(QStringLiteral("B_%1.txt").arg(fmt));
  }
}
}  // namespace
