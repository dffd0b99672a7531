// The checks of groups 1-4, 6 and 7 on small seeded databases: each group's
// fixture plants hits and near misses, and the report lines are compared
// with the expected ones (as sets where the checks impose no order).
#include "CheckErr.h"
#include "DMDataCheckIB.h"
#include "DMAddr.h"
#include "AgeBegAgeEnd.h"
#include "DMObj.h"
#include "DTools2Date.h"
#include "DTools2Text.h"
#include "ErrorCatcher.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "LongWorkCancel.h"
#include "Indic.h"
#include "MsgRecorder.h"
#include "PrintQString.h"
#include "ServiceTest.h"
#include "UnGlbVar.h"
#include "AppProcObj.h"
#include "UnPersSluch.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using TCols = std::vector<std::pair<const char*, QVariant>>;

// An INSERT of the given columns (texts quoted, invalid variants NULL).
QString DcRow(const char* table, const TCols& cols) {
  // Two lists grow in step, one entry of each for every pair, so the nth value belongs to the nth
  // column. A column given twice would be named twice in the statement. Helpers that let a caller
  // change a default column must therefore replace the pair rather than append a second one, as
  // DcCase does.
  QStringList names, values;
  for (const auto& [n, v] : cols) {
    names << QLatin1String(n);
    // The validity test has to stand first. An invalid variant would otherwise reach one of the
    // text branches and give an empty string, which leaves a hole in the VALUES list. Texts get
    // plain quotes and nothing inside them is escaped, so a text with an apostrophe has to arrive
    // with it doubled; numbers go in as they print.
    if (!v.isValid()) values << QStringLiteral("NULL");
    else if (v.typeId() == QMetaType::QString) values << QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    else values << v.toString();
  }
  // One arg call fills the three places in a single pass, so a per cent sign with a digit inside a
  // value is not taken for a place of its own. The pairs VISMD_CD 5 and VIS_DT "12.01.2024" for
  // table VISITMED give INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (5, '12.01.2024').
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(table), names.join(", "), values.join(", "));
}

// A default-constructed variant is invalid, and that is the state DcRow writes as NULL. Rows use
// this constant for open end dates and for columns that are named but left without a value.
const QVariant Null;

// A comparison of the visit time (optionally "+ 0", the form that keeps a
// statement off the date index) with a bare day, which leaves out the hours
// of a day: BETWEEN, "=" or "<=" against anything, ">" against a literal or
// a parameter, "<" against the period's last day (its literal or :DtEnd);
// also a day compared "=" or "<" with the visit time.
QRegularExpression BareVisitTimeCond(const QDate& lastDay) {
  // The shared left part of the pattern. The word boundary lets "Vm.VIS_DT" match, since a dot is
  // no word character, while a longer name that merely ends in VIS_DT after an underscore does
  // not. The optional "+ 0" group makes both spellings of the column count alike, and the trailing
  // blanks are eaten so that the operator can follow at once.
  const QString v = QStringLiteral("\\bVIS_DT(\\s*\\+\\s*0)?\\s*");
  // Each alternative names one operator. ">=" falls through them: the look-ahead after ">" refuses
  // it, and "=" is not the first character after the column. "<" is taken only before the last day
  // itself, so for 31.01.2024 the text "< '31.01.2024'" matches and "< '01.02.2024'", the correct
  // open bound, does not. The last alternative covers the reversed order, and its look-ahead
  // leaves out a column followed by AS.
  return QRegularExpression(v + QStringLiteral("(BETWEEN\\b|=|<=)|") + v + QStringLiteral(">(?!=)\\s*[':]|") + v +
                                QStringLiteral("<(?![=>])\\s*('%1'|:DtEnd\\b)|(=|<)\\s*\\w+\\.VIS_DT\\b(?!\\s+AS)")
                                    .arg(lastDay.toString(QStringLiteral("dd.MM.yyyy"))),
                            QRegularExpression::CaseInsensitiveOption);
}

// googletest builds a new fixture object for every test, so the catalogue ticks and the objects
// below start anew each time. Inside one test they persist: a tick, a doctor set or a changed
// setting stays in force for the next run until it is set again. Tests plant their rows with the
// static helpers, commit them, then call Run or ExecChecks and compare the lines.
class DataCheckGroups : public ServiceTest {
protected:
  // The order matters here. The base class is set up first, then the staff rows are committed,
  // then Obj is made on the database, then the settings belonging to Obj are filled, and Dm comes
  // last because it is built on Obj. The staff rows are shared by the tests, and many expected
  // lines depend on which doctors belong to which staff set.
  void SetUp() override {
    ServiceTest::SetUp();
    // Doctors 12 and 57 of speciality 1 (V021 code 2), 60 of speciality 2
    // (V021 45); staff set 1 = doctor 12, 2 = doctors 12 and 57, 3 = doctor 60.
    ExecCommitted({
        "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'SYSDBA')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 2, 'Терапевт')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (2, 45, 'Хирург')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (12, '12', 'Акулова')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (57, '57', 'Быков')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (60, '60', 'Волков')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (112, 12, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (157, 57, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (160, 60, 2)",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Акулова А.')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (2, 'Акулова А.; Быков Б.')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (3, 'Волков В.')",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 112, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 112, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 157, 0)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (3, 160, 1)",
    });
    // The settings object is fetched through Obj, and tests fetch it again the same way to change
    // a value in the middle of a test. The changed value shows in the next run: after TppCdOms
    // becomes 2, for example, 8.23 lists a different case. A test that alters a setting therefore
    // does so after the runs that need the original one.
    Obj = std::make_unique<TDtMdObj>(nullptr, Db());
    TGlbVar* glb = GlbVarGet(Obj.get());
    // The seeded rows are written against these numbers. Visit uses payment kind 1 unless told
    // otherwise, and tests plant services in groups 10, 11 and 12 to make hospital, day-hospital
    // and outpatient courses or visits. Changing a value here without changing the rows makes the
    // planted hits disappear.
    glb->TppCdOms = 1;
    glb->TppCdBudget = 2;
    glb->RgnCdMain = QStringLiteral("72");
    glb->UslgrpCdStac = 10;
    glb->UslgrpCdDaystac = 11;
    glb->UslgrpCdAmbul = 12;
    // A text rather than a number, because it is a list. The disease character tests empty it and
    // then spoil it to see how the group 11 checks react.
    glb->DschCdFirstSet = QStringLiteral("1, 2");
    // Social status 5 is planted by the tests of check 13.2 as the status of a working patient;
    // the same test later clears this value to see the run refuse.
    glb->ScstIdWorking = 5;
    Dm = std::make_unique<TDtMdDataCheckIB>(nullptr, Obj.get());
    // January 2024, both ends belonging to the period. Rows dated 28.12.2023 or 05.02.2024 in the
    // tests are there to fall outside it, and visits at a late hour of the 31st are there to fall
    // inside.
    Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 1, 31));
    // The set "-1" means that the doctor does not narrow the result. With it check 1.1 lists
    // doctors 12 and 57 for one visit, while "57,60" keeps the line of 57 alone.
    Prm.DoctIdSet.Set("-1");
  }
  // The reverse of SetUp. Dm was built on Obj and the settings were fetched through Obj, so both
  // go before it, and the base class, which supplied the database, is torn down after the objects
  // that use it.
  void TearDown() override {
    Dm.reset();
    GlbVarFree();
    Obj.reset();
    ServiceTest::TearDown();
  }
  // A patient with the name valid from 2000 on.
  static QStringList Person(int cd, const char* birth, const char* surname) {
    // Two statements, the person and one row of the name history, tied by the same number. The
    // first name, the patronymic and the sex are fixed because expected lines spell them out. The
    // history row starts long before January 2024, so a look-up by a date of the period finds it;
    // a test that needs a change of name adds a later history row of its own.
    return {QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (%1, '%2', 0, 0)")
                .arg(cd)
                .arg(QLatin1String(birth)),
            QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                           "PRS_DT_UPDATE, USER_ID) VALUES (%1, '%2', 'Анна', 'Петровна', 'Ж', '01.01.2000', 1)")
                .arg(cd)
                .arg(QString::fromUtf8(surname))};
  }
  // A visit with one service (account kind 0) and its diagnoses (type, code).
  static QStringList Visit(int id, int prs, const char* dt, int set, int tpp = 1,
                           std::vector<std::pair<int, const char*>> ds = {}, const TCols& vis = {},
                           const TCols& usl = {}) {
    // The extra columns are appended after the fixed ones, so they can add a column but not change
    // one of these four. The visit and its service share one number, which lets a test name either
    // by the same id. To give the service no payment kind, a test therefore updates the row after
    // inserting it.
    TCols v = {{"VISMD_CD", id}, {"PRS_CD", prs}, {"VIS_DT", QString::fromLatin1(dt)}, {"MDPRSSET_ID", set}};
    v.insert(v.end(), vis.begin(), vis.end());
    // The service points to its visit by the same number, and the account kind is fixed at 0. The
    // caller's extra columns, such as a case number, a closing mark or a quantity, follow.
    TCols u = {{"VISUSL_ID", id}, {"VISMD_CD", id}, {"TPP_CD", tpp}, {"OSSIDACCTP_ID", 0}};
    u.insert(u.end(), usl.begin(), usl.end());
    // Visit first, then its service, then the diagnoses, which refer to the service. Callers
    // append the whole list to their own, so statements that update these rows have to be added
    // after it.
    QStringList l = {DcRow("VISITMED", v), DcRow("VISITUSL", u)};
    // Diagnosis numbers are the visit number times ten plus a running index, which keeps them
    // apart for up to ten diagnoses a visit. Tests rely on the formula: the single diagnosis of
    // visit 5 is 50, and the three of visit 1603 are 16030, 16031 and 16032, the numbers their
    // dispensary registrations refer to.
    int n = 0;
    for (const auto& [tp, cd] : ds)
      l << DcRow("VISITDS", {{"VISDS_ID", id * 10 + n++}, {"VISUSL_ID", id}, {"PRS_CD", prs}, {"DSTP_CD", tp},
                             {"DSUN_CD", QString::fromLatin1(cd)}});
    // A caller that needs a second service on the same visit adds a VISITUSL row by hand with
    // another service number and this visit's id.
    return l;
  }
  // A course of account kind 0.
  static QString Course(int cd, int prs, const QVariant& beg, const QVariant& end, const TCols& more = {}) {
    // Both dates are variants so that a course can be left open with Null as its end. As in Visit,
    // the extra columns are appended, so the payment kind, staff set and service have to come from
    // the caller, and a column already listed here must not be passed again.
    TCols c = {{"PRSCS_CD", cd}, {"PRS_CD", prs}, {"PRSCS_DT_BEG", beg}, {"PRSCS_DT_END", end}, {"OSSIDACCTP_ID", 0}};
    c.insert(c.end(), more.begin(), more.end());
    return DcRow("PERSCURS", c);
  }

  // Runs one check; the lines it added.
  QStringList Run(int grp, int det, const char* doct = "-1") {
    // The set stays in Prm after the call. A test that goes on to call ExecChecks directly
    // therefore runs with the doctors of its last Run, which is why the case tables followed by
    // such a direct call end with a "-1" case.
    Prm.DoctIdSet.Set(doct);
    // The catalogue keeps its ticks between runs, so they are cleared first; otherwise the lines
    // of an earlier check would be mixed into this one's.
    Cat.SetAllChecked(false);
    // Groups are found by position, number minus one, but checks by their own number, because the
    // numbers in a group can have gaps: 2.14 stands at index 12. If no entry carries the number,
    // nothing is ticked, so a case that expects no hit needs a number that really exists in the
    // catalogue.
    for (int j = 0; j < Cat.Grp(grp - 1)->Count(); ++j)
      if (Cat.Grp(grp - 1)->Det(j)->Nmb == det) Cat.Grp(grp - 1)->Det(j)->Checked = true;
    // EXPECT is used because ASSERT needs a function returning void. After a failed run the lines
    // gathered so far are still returned, and the comparison in the caller then reports them as
    // well. Tests in which the run has to fail call ExecChecks themselves.
    QStringList lines;
    EXPECT_TRUE(Dm->ExecChecks(&Prm, &Cat, lines)) << Dm->LastErrMsg.toStdString();
    return lines;
  }
  // Dm is declared after Obj, so even without TearDown it would be destroyed first, before the
  // object it was built on.
  std::unique_ptr<TDtMdObj> Obj;
  std::unique_ptr<TDtMdDataCheckIB> Dm;
  TCheckErrLst Cat;
};

// One row of a test's table: which check to run, for which doctors, and what it should print. Hits
// hold the numbered lines without their numbers and the detail lines with their leading blanks.
// Ordered is for reports in which a detail belongs to the head line above it, or where the order
// itself is the point; without it both sides are sorted before they are compared.
struct TDcCase {
  int Grp, Det;
  const char* Doct;
  const char* Header;  // nullptr: no hit
  QStringList Hits;    // without numbers
  bool Ordered = false;
};

// A free function cannot reach the fixture's protected Run, so the test hands it in wrapped in a
// lambda. The ASSERT inside leaves only this function, and the loop in the test goes on with its
// next case. Every message carries the tag, for example "1.1 doct 57,60", since many cases share
// these few lines.
void DcExpect(const std::function<QStringList(int, int, const char*)>& run, const TDcCase& c) {
  const QStringList lines = run(c.Grp, c.Det, c.Doct);
  const std::string tag = QStringLiteral("%1.%2 doct %3").arg(c.Grp).arg(c.Det).arg(QLatin1String(c.Doct)).toStdString();
  // A check without hits must add nothing at all, not even its header, so any line is a failure
  // here.
  if (!c.Header) {
    EXPECT_TRUE(lines.isEmpty()) << tag << ": " << lines.join(" | ").toStdString();
    return;
  }
  // This guard has to precede lines[0], which is invalid on an empty list. The other positions are
  // read with value(), which gives an empty string past the end, so a report that is too short
  // fails the comparison instead of breaking the access.
  ASSERT_FALSE(lines.isEmpty()) << tag;
  // A report has a fixed layout: an empty line, the header, another empty line, then the hits from
  // index 3 on, the first of which is numbered 1. Checks that print no numbers, such as those of
  // group 15, cannot go through this function.
  EXPECT_TRUE(lines.value(3).startsWith(QStringLiteral("1 "))) << tag;
  EXPECT_TRUE(lines[0].isEmpty() && lines.value(2).isEmpty()) << tag;
  // The numbered lines without their numbers (which run 1..n), detail lines as they are.
  QStringList hits;
  static const QRegularExpression num(QStringLiteral("^(\\d+) "));
  // Holds the last number seen, 0 before the first one.
  int expect = 0;
  // Numbers may go up by one or start again at 1, which allows a report of several sections. The
  // sequence 1, 2, 3 passes and so does 1, 2, 1. With 1, 2, 4 the last line fails, and counting
  // goes on from 4, so one gap is reported once instead of for every later line.
  for (int i = 3; i < lines.size(); ++i) {
    const auto m = num.match(lines[i]);
    // The pattern wants a digit in the first column. Detail lines begin with blanks and head lines
    // without a number begin with text, so neither is touched by the numbering test.
    if (m.hasMatch()) {
      const int n = m.captured(1).toInt();
      EXPECT_TRUE(n == expect + 1 || n == 1) << tag << ": " << lines[i].toStdString();
      expect = n;
    }
    // The match includes the blank after the number, so "12 Код: ..." loses three characters. A
    // line without a number is kept whole, with its indentation.
    hits << lines[i].mid(m.hasMatch() ? m.capturedLength() : 0);
  }
  const QString header = lines.value(1);
  EXPECT_EQ(header, QString::fromUtf8(c.Header)) << tag;
  // The case is const, so its hits are copied before sorting. Sorting both sides keeps duplicates:
  // a line expected twice must also be printed twice. What is lost is which detail stood under
  // which head, and that is why reports with details can ask for the given order.
  QStringList want = c.Hits;
  if (!c.Ordered) {
    hits.sort();
    want.sort();
  }
  EXPECT_EQ(hits, want) << tag << "\n got: " << hits.join("\n").toStdString();
}

}  // namespace

// "Отмена" of the one-by-one run (Workers 1), at its 2nd statement or during
// it held 30 s in the engine: the run ends within 1 s, nothing printed, the
// check named with the text of the Cancel. The same on the parallel run (4
// workers): the Cancel falls on a check the GUI thread runs beside the
// workers (its 2nd statement under the panel); the run still waits for its
// workers and names the cancelled check (the workers' checks read no rows
// here, so none of them is stopped by the flag before it).
struct TDcCancelRow {
  // Goes straight to Dm->ParallelWorkers. With 1 the checks run one after another; with more the
  // test also demands that at least two workers really took part.
  int Workers;
  TCancelHow How;
};

// WithParamInterface adds GetParam to the existing fixture, so these tests get the same staff
// rows, settings and period as the others.
class DataCheckCancel : public DataCheckGroups, public ::testing::WithParamInterface<TDcCancelRow> {};

TEST_P(DataCheckCancel, MidWayLeavesNothing) {
  ErrorCatcher errors;
  MsgRecorder boxes;
  // Set before the run, since ExecChecks reads it there. Every check is ticked as well, which
  // gives the run enough statements for the cancel to land on.
  Dm->ParallelWorkers = GetParam().Workers;
  Cat.SetAllChecked(true);
  QStringList lines;
  {
    // The helper that presses the button lives in this block only, so it is gone before the state
    // left behind is examined.
    TLongWorkCancel cancel(GetParam().How);
    EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, lines));
    // A false result alone could come from any failing check. Pressed() shows that the cancel took
    // place, and without it the time since the cancel would mean nothing, so the test stops here
    // if it is missing.
    ASSERT_TRUE(cancel.Pressed());
    EXPECT_LT(cancel.MsSinceCancel(), 1000);
  }
  // Proves that the rows with 4 workers took the parallel path; otherwise they would repeat the
  // one-by-one case without anyone noticing.
  if (GetParam().Workers > 1) EXPECT_GE(Dm->LastWorkers, 2);
  EXPECT_TRUE(lines.isEmpty()) << lines.join("\n").toStdString();
  // Any check number is accepted, because which check the cancel meets depends on the run. The
  // text in brackets is fixed, so an error of another kind does not pass for a cancel.
  static const QRegularExpression stopped(QStringLiteral(R"(^Проверка: \d+\.\d+ \(Операция прервана пользователем\.\)$)"));
  EXPECT_TRUE(stopped.match(Dm->LastErrMsg).hasMatch()) << Dm->LastErrMsg.toStdString();
  // qobject_cast gives null for widgets of other classes, and the && then skips isVisible. The
  // progress panel may still exist after the run, but it must not be visible.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TfrmIndic*>(w) && w->isVisible());
}

// Four rows: one worker and four, each cancelled at a statement and inside the engine. The name
// function puts the worker mode before the name of the cancel kind, which gives each row a
// distinct test name that shows in the output which path failed.
INSTANTIATE_TEST_SUITE_P(LongWorkCancel, DataCheckCancel,
                         ::testing::Values(TDcCancelRow{1, TCancelHow::AtStatement}, TDcCancelRow{1, TCancelHow::InEngine},
                                           TDcCancelRow{4, TCancelHow::AtStatement}, TDcCancelRow{4, TCancelHow::InEngine}),
                         [](const auto& info) {
                           return std::string(info.param.Workers == 1 ? "DataCheckWorkers1_" : "DataCheckParallel_") +
                                  CancelHowName(info.param.How);
                         });

// Every statement of the checks is prepared and run on the fresh database.
TEST_F(DataCheckGroups, EveryCheckRunsOnAnEmptyDatabase) {
  ErrorCatcher errors;  // the checks that report their own failures
  // Ticking everything makes one run of every catalogue entry. The fixture's staff, speciality and
  // user rows are present, but no patients, visits, courses or cases, so any line in the result
  // comes from a check that prints without a hit.
  Cat.SetAllChecked(true);
  QStringList lines;
  ASSERT_TRUE(Dm->ExecChecks(&Prm, &Cat, lines)) << Dm->LastErrMsg.toStdString();
  EXPECT_TRUE(lines.isEmpty()) << lines.join("\n").toStdString();
  // These queries are prepared one by one, which lets the server check their text against the
  // tables without needing parameter values. A renamed column or a spelling mistake is reported
  // with the query's object name, and unpreparing leaves no statement open.
  for (TIBQuery* q : {Dm->IBqryPersInsTmp, Dm->IBqryPersIns, Dm->IBqryPersInsDbl, Dm->IBqryPrsCsCheck, Dm->IBqryDSSmlrVisMed, Dm->IBqryVisMedPersSl,
                      Dm->IBqryPersCursDbl}) {
    EXPECT_NO_THROW(q->Prepare()) << q->objectName().toStdString();
    q->Unprepare();
  }
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join("\n").toStdString();
  // The built checks are the table's rows, one per catalogue entry of groups 1-11, 13, 14 and 15, and
  // the whole of group 12.
  int n = 0;
  // The condition counts every row outside group 12 and those of group 12 numbered 1 to 14. The
  // count can equal the table's size only if group 12 holds no number beyond that range. The fixed
  // 112 means that adding or removing a built check has to be followed by a change here.
  for (const TDataCheckRow& r : TDtMdDataCheckIB::BuiltChecks())
    n += r.Grp != 12 || (r.Det >= 1 && r.Det <= 14);
  EXPECT_EQ(n, TDtMdDataCheckIB::BuiltChecks().size());
  EXPECT_EQ(n, 112);
}

TEST_F(DataCheckGroups, MainDiagnosisChecks) {
  QStringList sql;
  // The birth dates are picked against the visit dates. Patient 102 is 2 years old on 14.01.2024
  // and turns 3 on the 15th, so the same diagnosis Z000 belongs to 1.2 on one day and to 1.3 on
  // the next. Patient 103, born on 01.06.2007, is 16 in the period and falls between the limits of
  // 15 and 18 that 1.4 works with.
  sql << Person(101, "15.03.1980", "Иванова") << Person(102, "15.01.2021", "Петрова")
      << Person(103, "01.06.2007", "Сидорова");
  // 1.1: no diagnosis (two staff members), one main with others, only an
  // accompanying one, two mains, a visit without services, out of the period.
  sql << Visit(1, 101, "10.01.2024", 2) << Visit(2, 101, "13.01.2024", 1, 1, {{1, "J06"}, {2, "J00"}})
      << Visit(3, 101, "14.01.2024", 1, 1, {{2, "J00"}}) << Visit(4, 101, "11.01.2024", 1, 1, {{1, "J06"}, {1, "J07"}})
      << DcRow("VISITMED", {{"VISMD_CD", 5}, {"PRS_CD", 101}, {"VIS_DT", "12.01.2024"}, {"MDPRSSET_ID", 1}})
      << Visit(6, 101, "05.02.2024", 1);
  // 1.2/1.3: ages 2 and exactly 3; Z001 expected for 2, "Z00" matches no pattern.
  sql << Visit(20, 102, "14.01.2024", 1, 1, {{1, "Z000"}}) << Visit(21, 102, "13.01.2024", 1, 1, {{1, "Z001"}})
      << Visit(22, 102, "15.01.2024", 1, 1, {{1, "Z000"}}) << Visit(23, 102, "12.01.2024", 1, 1, {{1, "Z00"}});
  // 1.4/1.5: 16 years, speciality V021 2; Z014 expected by 1.5; 1.6 by V021 45.
  sql << Visit(24, 103, "10.01.2024", 1, 1, {{1, "Z000"}}) << Visit(25, 103, "11.01.2024", 1, 1, {{1, "Z014"}})
      << Visit(26, 103, "12.01.2024", 3, 1, {{1, "Z012"}});
  // 1.8: J06 not allowed for speciality 1, J07 only for speciality 2, J00 only accompanying.
  sql << "INSERT INTO DSERR (DSUN_CD, MDSPC_ID) VALUES ('J06', 1)"
      << "INSERT INTO DSERR (DSUN_CD, MDSPC_ID) VALUES ('J07', 2)"
      << "INSERT INTO DSERR (DSUN_CD, MDSPC_ID) VALUES ('J00', 1)";
  // The rows are gathered in one list and committed together before the first check runs.
  // Statements take effect in list order, which matters in the tests that update rows they have
  // just inserted.
  ExecCommitted(sql);
  const char* fio1 = "Код: 101 ФИО: Иванова Анна Петровна";
  // Patients differ in the text before " Дата", so the head is passed in. Both parts go through
  // fromUtf8 because they are Cyrillic literals.
  auto l = [](const char* fio, const char* rest) { return QString::fromUtf8(fio) + QString::fromUtf8(rest); };
  // In 1.1 visit 1 gives two lines, one per member of staff set 2, and the filter "57,60" keeps
  // one of them. Visit 3, whose only diagnosis is an accompanying one, is not listed, and visit 6
  // lies outside the period. 1.5 takes the wrong codes of patients under 18 seen by speciality 2
  // but leaves out Z014. 1.8 lists J06 on the two days a doctor of speciality 1 gave it as the
  // main diagnosis.
  const TDcCase cases[] = {
      {1, 1, "-1", "*** Ошибка 1.1 *** (Неоднозначен основной DS)",
       {l(fio1, " Дата: 10.01.2024 Врач: 12 Спец: 2"), l(fio1, " Дата: 10.01.2024 Врач: 57 Спец: 2"),
        l(fio1, " Дата: 11.01.2024 Врач: 12 Спец: 2"), l(fio1, " Дата: 12.01.2024 Врач: 12 Спец: 2")}},
      {1, 1, "57,60", "*** Ошибка 1.1 *** (Неоднозначен основной DS)", {l(fio1, " Дата: 10.01.2024 Врач: 57 Спец: 2")}},
      {1, 2, "-1", "*** Предупреждение 1.2 *** (Неправильно указан основной DS Z00 для возраста < 3-х лет)",
       {"Код: 102 ФИО: Петрова Анна Петровна Дата: 14.01.2024 Врач: 12 Спец: 2, DS: Z000"}},
      {1, 3, "-1", "*** Предупреждение 1.3 *** (Неправильно указан основной DS Z00 для возраста >= 3-х и < 15 лет)",
       {"Код: 102 ФИО: Петрова Анна Петровна Дата: 15.01.2024 Врач: 12 Спец: 2, DS: Z000"}},
      {1, 4, "-1", "*** Предупреждение 1.4 *** (Неправильно указан основной DS Z00 для возраста >= 15-х и < 18 лет)",
       {"Код: 103 ФИО: Сидорова Анна Петровна Дата: 10.01.2024 Врач: 12 Спец: 2, DS: Z000"}},
      {1, 5, "-1", "*** Предупреждение 1.5 *** (Неправильно указан основной DS ZXX специалиста 8 и возраста < 18 лет)",
       {"Код: 102 ФИО: Петрова Анна Петровна Дата: 13.01.2024 Врач: 12 Спец: 2, DS: Z001",
        "Код: 102 ФИО: Петрова Анна Петровна Дата: 14.01.2024 Врач: 12 Спец: 2, DS: Z000",
        "Код: 102 ФИО: Петрова Анна Петровна Дата: 15.01.2024 Врач: 12 Спец: 2, DS: Z000",
        "Код: 103 ФИО: Сидорова Анна Петровна Дата: 10.01.2024 Врач: 12 Спец: 2, DS: Z000"}},
      {1, 6, "-1", "*** Предупреждение 1.6 *** (Неправильно указан основной DS ZXX специалиста 19 и возраста < 18 лет)",
       {"Код: 103 ФИО: Сидорова Анна Петровна Дата: 12.01.2024 Врач: 60 Спец: 45, DS: Z012"}},
      {1, 6, "12", nullptr, {}},
      {1, 7, "-1", nullptr, {}},
      {1, 8, "-1", "*** Ошибка 1.8 *** (Указан не разрешенный диагноз (см. список \"Ошибочный диагноз\")",
       {"Код: 101, ФИО: Иванова Анна Петровна, Дата: 11.01.2024, Врач: 12, Спец: 2, DS: J06",
        "Код: 101, ФИО: Иванова Анна Петровна, Дата: 13.01.2024, Врач: 12, Спец: 2, DS: J06"},
       true},
  };
  // The lambda gives DcExpect access to Run. The checks in the table read the same committed rows,
  // so the cases do not depend on one another.
  for (const TDcCase& c : cases) DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); }, c);
}

TEST_F(DataCheckGroups, InsurancePolicyChecks) {
  // Payment kinds 1 and 3 require a policy and kind 2 does not. A visit of kind 3 without a policy
  // can therefore be a hit of 2.4, while the budget visits of 205 and 206 are not listed there.
  // Insurer 1 lies in region 72, the home region of the settings, and insurer 2 in region 45,
  // which is what 2.14 tells apart.
  QStringList sql = {
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (1, 'ОМС', 1)",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (2, 'Бюджет', 0)",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (3, 'ДМС', 1)",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD, INSC_NAME) VALUES (1, '72008', '72', 'Ю')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD, INSC_NAME) VALUES (2, '45001', '45', 'К')",
  };
  // Captured by reference in the lambda below, so each policy gets the next free number. The
  // numbers mean nothing to the test; they only have to differ.
  int insId = 0;
  // The defaults describe the usual policy of these tests, type 3 from insurer 1. A policy that is
  // still open gets Null as its end, and a missing series is Null too and prints as nothing.
  auto pol = [&insId](int prs, int tpp, const QVariant& beg, const QVariant& end, const QVariant& ser,
                      const QVariant& nmb, const QVariant& tp = 3, int insc = 1) {
    return DcRow("PERSINS", {{"PRSINS_ID", ++insId}, {"PRS_CD", prs}, {"TPP_CD", tpp}, {"INSC_CD", insc},
                             {"PLCYTP_ID", tp}, {"PRSINS_POLICY_SER", ser}, {"PRSINS_POLICY_NMB", nmb},
                             {"PRSINS_DT_BEG", beg}, {"PRSINS_DT_END", end}});
  };
  // Patient 201 + i bears the i-th name. Distinct surnames make a line of the wrong patient
  // visible, and the fio lambda finds the name again by subtracting 201.
  const char* names[] = {"Аа", "Бб", "Вв", "Гг", "Дд", "Ее", "Жж", "Зз", "Ии", "Кк", "Лл", "Мм", "Нн", "Оо", "Пп",
                         "Рр", "Сс", "Тт", "Уу", "Фф", "Хх", "Цц"};
  // Index 4 is patient 205 and index 5 is patient 206. From 02.12.2023 to the visit on 01.01.2024
  // there are 30 days, from 03.12.2023 only 29, so the two stand on either side of the limit of
  // 2.9.
  for (int i = 0; i < 22; ++i) sql << Person(201 + i, i == 4 ? "02.12.2023" : i == 5 ? "03.12.2023" : "15.03.1980", names[i]);
  // 2.1: a policy ended before the visit; 202 has no policy of the type (2.4
  // instead), 203 as well but represents 204.
  sql << pol(201, 1, "01.01.2020", "31.12.2023", Null, "1111222233334441")
      << Visit(1, 201, "05.01.2024", 1) << Visit(2, 202, "05.01.2024", 1, 3) << Visit(3, 203, "05.01.2024", 1, 3)
      << "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR) VALUES (204, 203)";
  // 2.9: born 30 and 29 days before the visit, no policy.
  sql << Visit(5, 205, "01.01.2024", 1, 2) << Visit(6, 206, "01.01.2024", 1, 2);
  // 2.7: two policies of one start, a later one apart.
  sql << pol(207, 1, "01.01.2023", "31.12.2024", Null, "1111222233334444")
      << pol(207, 1, "01.01.2023", "30.06.2024", Null, "1111222233335555")
      << pol(207, 1, "01.01.2025", "31.12.2025", Null, "1111222233336666") << Visit(7, 207, "06.01.2024", 1);
  // 2.10: AB 123 held by 208 and 209 with visits and by 210 without; CD 999
  // by 211 with a visit and 212 without.
  for (int p : {208, 209, 210}) sql << pol(p, 1, "01.01.2020", Null, "AB", "123");
  // Number CD 999 has two holders but a visit by only one of them, and 2.10 does not list it.
  // Number AB 123 has two holders with visits, and then the third holder is listed with them
  // although 210 has no visit.
  for (int p : {211, 212}) sql << pol(p, 1, "01.01.2020", Null, "CD", "999");
  sql << Visit(8, 208, "07.01.2024", 1) << Visit(9, 209, "07.01.2024", 1) << Visit(11, 211, "07.01.2024", 1);
  // 2.12: eight and seven characters of the latest policy of the insurer.
  sql << pol(213, 1, "01.01.2019", "31.12.2022", "S", "1") << pol(213, 1, "01.01.2023", Null, "S", "12345678")
      << pol(214, 1, "01.01.2023", Null, "S", "1234567") << Visit(13, 213, "08.01.2024", 1)
      << Visit(14, 214, "08.01.2024", 1);
  // 2.13: type 2 with 8 characters, the same ending on the period's start, 9 characters.
  sql << pol(215, 1, "01.01.2023", "31.12.2024", Null, "12345678", 2)
      << pol(216, 1, "01.01.2023", "01.01.2024", Null, "12345678", 2)
      << pol(217, 1, "01.01.2023", "31.12.2024", Null, "123456789", 2);
  // 2.14: budget visit and course of 218 under a policy of region 45; 219 of region 72.
  sql << pol(218, 1, "01.01.2020", Null, Null, "1111222233337777", 3, 2)
      << pol(219, 1, "01.01.2020", Null, Null, "1111222233338888") << Visit(18, 218, "09.01.2024", 1, 2)
      << Course(18, 218, "02.01.2024", "12.01.2024", {{"TPP_CD", 2}, {"MDPRSSET_ID", 1}})
      << Visit(19, 219, "09.01.2024", 1, 2);
  // 2.2/2.3: a course and a case beginning before the earliest policy.
  sql << pol(220, 1, "01.01.2020", Null, Null, "1111222233339999")
      << Course(20, 220, "01.01.2019", "10.01.2024", {{"TPP_CD", 1}, {"MDPRSSET_ID", 1}})
      << pol(221, 1, "01.01.2020", "31.12.2030", Null, "1111222233330000")
      << DcRow("PERSSLUCH", {{"PRSSL_ID", 21}, {"PRS_CD", 221}, {"PRSSL_DT_BEG", "01.01.2019"},
                             {"PRSSL_DT_END", "15.01.2024"}, {"TPP_CD", 1}, {"OSSIDACCTP_ID", 0}, {"PRSSL_MOBILE", 0},
                             {"PRSSL_REHAB", 0}, {"PRSSL_RQST_CALC", 0}, {"PRSSL_SCHM_VALID", 0}, {"PRSSL_USL_PAY", 0}})
      << Visit(21, 221, "15.01.2024", 3, 1, {}, {}, {{"PRSSL_ID", 21}, {"PRSSL_CLOSED", 1}});
  ExecCommitted(sql);
  // Some checks print a comma after the patient's code and others do not, so the separator is a
  // parameter: fio(202, ",") begins "Код: 202, ФИО:".
  auto fio = [&names](int prs, const char* sep = "") {
    return QStringLiteral("Код: %1%2 ФИО: %3 Анна Петровна").arg(prs).arg(QLatin1String(sep)).arg(QString::fromUtf8(names[prs - 201]));
  };
  // 2.7 prints the overlapping pair twice, once from each side, and leaves the policy of 2025 out.
  // 2.2 follows the course's staff set and 2.3 the closing visit: course 20 belongs to doctor 12
  // and disappears for "57,60", while case 21 was closed by doctor 60, stays for "57,60" and
  // disappears for "12,57". 2.12 looks at the latest policy, so the eight characters of 213 count
  // and the seven of 214 do not.
  const TDcCase cases[] = {
      {2, 1, "-1", "*** Ошибка 2.1 *** (Дата окончания полиса меньше даты посещения)",
       {fio(201) + " ДатаПосещ: 05.01.2024", "     Врач: Акулова А."}, true},
      {2, 1, "57", nullptr, {}},
      {2, 2, "-1", "*** Ошибка 2.2 *** (Дата начала курса лечения не соответствует полису)",
       {fio(220) + " (Min)ДатаНачПолис: 01.01.2020, (Max)ДатаКонПолис:  ДатаНачКурса: 01.01.2019"}},
      {2, 2, "57,60", nullptr, {}},
      {2, 3, "-1", "*** Ошибка 2.3 *** (Дата начала ЗС не соответствует полису)",
       {fio(221) + " (Min)ДатаНачПолис: 01.01.2020, (Max)ДатаКонПолис: 31.12.2030 ДатаНачЗС: 01.01.2019"}},
      {2, 3, "57,60", "*** Ошибка 2.3 *** (Дата начала ЗС не соответствует полису)",
       {fio(221) + " (Min)ДатаНачПолис: 01.01.2020, (Max)ДатаКонПолис: 31.12.2030 ДатаНачЗС: 01.01.2019"}},
      {2, 3, "12,57", nullptr, {}},
      {2, 4, "-1", "*** Ошибка 2.4 *** (Не найден страховой полис у пациентов без детей (посещение врача))",
       {fio(202, ",") + ", ВидОпл: 3"}},
      {2, 5, "-1", nullptr, {}},
      {2, 7, "-1", "*** Ошибка 2.7 *** (Пересекающиеся по датам страховые полиса)",
       {fio(207, ","), "     ВидОпл: 1, Серия: , №: 1111222233334444 ДатаНач: 01.01.2023, ДатаКон: 31.12.2024",
        "     ВидОпл: 1, Серия: , №: 1111222233335555 ДатаНач: 01.01.2023, ДатаКон: 30.06.2024", fio(207, ","),
        "     ВидОпл: 1, Серия: , №: 1111222233335555 ДатаНач: 01.01.2023, ДатаКон: 30.06.2024",
        "     ВидОпл: 1, Серия: , №: 1111222233334444 ДатаНач: 01.01.2023, ДатаКон: 31.12.2024"}},
      {2, 9, "-1", "*** Ошибка 2.9 *** (Отсутствие полиса у новоржденного после 29 дней со дня рождения)",
       {fio(202, ",") + ", ДатаРожд: 15.03.1980 ДатаПосещ: 05.01.2024",
        fio(203, ",") + ", ДатаРожд: 15.03.1980 ДатаПосещ: 05.01.2024",
        fio(205, ",") + ", ДатаРожд: 02.12.2023 ДатаПосещ: 01.01.2024"}},
      {2, 10, "-1", "*** Ошибка 2.10 *** (Дублирование полиса в поликлинике)",
       {"Серия: AB №: 123", "     Код: 208 ФИО: Зз Анна Петровна", "     Код: 209 ФИО: Ии Анна Петровна",
        "     Код: 210 ФИО: Кк Анна Петровна"}},
      {2, 11, "-1", nullptr, {}},
      {2, 12, "-1",
       "*** Ошибка 2.12 *** (Длина № полиса больше 7 символов для МСК с сокращенным именем \"Ю\")",
       {fio(213, ",") + ", Серия: S, № полиса: 12345678, ДатаНач: 01.01.2023, ДатаКон: "}},
      {2, 13, "-1",
       "*** Ошибка 2.13 *** (Вид полиса не соответствует данным полиса; \rВид полиса 1 - серия обязательна для "
       "региона 72; \rВид полиса 2 - длина номера 9 сиволов; \rВид полиса 3 - длина номера 16 сиволов)",
       {fio(215, ",") + ", Вид полиса: 2, Серия: , № полиса: 12345678, ДатаНач: 01.01.2023, ДатаКон: 31.12.2024"}},
      {2, 14, "-1", "*** Ошибка 2.14 *** (Полис ОМС не соответствует виду оплаты: бюджет)",
       {fio(218) + "; Регион выдачи полиса: 45"}},
  };
  // Runs against the untouched database. The stored procedure that 2.14 depends on is replaced
  // only after this loop.
  for (const TDcCase& c : cases) DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); }, c);

  // A failure inside 2.14 is shown and the run goes on with the next check.
  ExecCommitted({"ALTER PROCEDURE GET_PRS_POLICY (PRS_CD INTEGER, TPP_CD INTEGER, DT DATE) RETURNS (PRS_CD_OUT "
                 "INTEGER, PRSINS_ID INTEGER, PLCYTP_ID INTEGER, INSC_CD INTEGER, INSC_CDE VARCHAR(8), INSC_NAME "
                 "VARCHAR(128), RGN_CD VARCHAR(2), RGNTP_CD INTEGER, PRSINS_POLICY_SER VARCHAR(16), PRSINS_POLICY_NMB "
                 "VARCHAR(24), PRSINS_DT_BEG DATE, PRSINS_DT_END DATE, INSC_DT_BEG DATE, INSC_DT_END DATE, "
                 "INSC_ID_DLG INTEGER, TPP_CD_OUT INTEGER, DT_OUT DATE) AS BEGIN PRS_CD_OUT = 1 / (PRS_CD - PRS_CD); "
                 "SUSPEND; END"});
  // The new body keeps the procedure's parameters and divides by PRS_CD - PRS_CD, which is 0 for
  // any patient code, so 2.14 still finds the procedure and fails while reading from it. The
  // recorder is created after the change and receives the message box in place of a user.
  MsgRecorder boxes;
  // Here the positions are used directly: index 12 of the second group is 2.14. The checks are
  // ticked out of order, but the report still begins with 2.1. Check 3.1 comes after the failing
  // one and has hits, because the visits planted above have no result.
  Cat.SetAllChecked(false);
  Cat.Grp(1)->Det(12)->Checked = true;  // 2.14
  Cat.Grp(1)->Det(0)->Checked = true;   // 2.1
  Cat.Grp(2)->Det(0)->Checked = true;   // 3.1
  QStringList lines;
  ASSERT_TRUE(Dm->ExecChecks(&Prm, &Cat, lines)) << Dm->LastErrMsg.toStdString();
  // Exactly one box, and the test stops if there is none, since the next line reads the first
  // element.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_EQ(lines.value(1), "*** Ошибка 2.1 *** (Дата окончания полиса меньше даты посещения)");
  EXPECT_TRUE(lines.contains(QStringLiteral("*** Ошибка 3.1 *** (Неопределенное значение результата обращения/исхода "
                                            "заболевания для посещения)")));
  // The failing check must leave neither its header nor any line, while the checks on both sides
  // of it report as usual.
  EXPECT_FALSE(lines.join("\n").contains(QStringLiteral("2.14")));
}

TEST_F(DataCheckGroups, ResultAndWeekendChecks) {
  // Service 1 is not given every day and service 2 is, which decides whether a visit on a holiday
  // is a hit of 4.1. The 6th and 7th of January are days off because of the HOLIDAY rows, so the
  // calendar weekday need not be considered.
  QStringList sql = {
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_SRVCE_EVERY_DAY) VALUES (1, '1.1.1', 0)",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_SRVCE_EVERY_DAY) VALUES (2, '1.1.2', 1)",
      "INSERT INTO HOLIDAY (HLD_DT) VALUES ('06.01.2024')",
      "INSERT INTO HOLIDAY (HLD_DT) VALUES ('07.01.2024')",
  };
  // The patients share one name, so the code alone tells the lines apart.
  for (int p = 301; p <= 307; ++p) sql << Person(p, "15.03.1980", "Иванова");
  // A matching result and outcome for visits that are meant for the weekend check. Without them
  // visits 5 and 6 would also be hits of 3.1, whose expected lines contain patient 301 alone.
  const TCols done = {{"RSLTOBR_ID", 301}, {"ISHDZAB_ID", 304}};
  // 3.1: outcome 306 without a result, staff set of two doctors; 3.3: 306 with 302, near miss 306 with 301.
  sql << Visit(1, 301, "10.01.2024", 2, 1, {}, {{"ISHDZAB_ID", 306}}, {{"USL_CD", 1}})
      << Visit(2, 302, "10.01.2024", 1, 1, {}, {{"ISHDZAB_ID", 306}, {"RSLTOBR_ID", 302}}, {{"USL_CD", 1}})
      << Visit(3, 303, "10.01.2024", 1, 1, {}, {{"ISHDZAB_ID", 306}, {"RSLTOBR_ID", 301}}, {{"USL_CD", 1}})
      // not compulsory insurance
      << Visit(8, 303, "11.01.2024", 1, 2, {}, {}, {{"USL_CD", 1}});
  // 3.2: a course without a result.
  sql << Course(4, 304, "02.01.2024", "05.01.2024", {{"TPP_CD", 1}, {"MDPRSSET_ID", 1}, {"USL_ID", 1}})
      << Course(9, 304, "02.01.2024", "05.01.2024",
                {{"TPP_CD", 1}, {"MDPRSSET_ID", 1}, {"RSLTOBR_ID", 301}, {"ISHDZAB_ID", 304}});
  // 4.1: a day off with a service not given every day, and with one given every day.
  sql << Visit(5, 305, "06.01.2024", 1, 1, {}, done, {{"USL_CD", 1}})
      << Visit(6, 306, "06.01.2024", 1, 1, {}, done, {{"USL_CD", 2}});
  // 4.2: two courses over days off, printed once.
  for (int cd : {7, 17})
    sql << Course(cd, 307, "05.01.2024", "08.01.2024",
                  {{"TPP_CD", 1}, {"MDPRSSET_ID", 1}, {"USL_ID", 1}, {"RSLTOBR_ID", 301}, {"ISHDZAB_ID", 304}});
  ExecCommitted(sql);
  // Used by two cases that differ only in the doctors, so both compare with one text.
  const char* h31 = "*** Ошибка 3.1 *** (Неопределенное значение результата обращения/исхода заболевания для посещения)";
  // Visit 1 has no result and gives one line per member of its staff set, or one line for "57,60".
  // Visit 8 has no result either but is paid under kind 2, and 3.1 passes it over. In 3.2 course 4
  // is listed and course 9, the same but with a result and an outcome, is not. Patient 307 has two
  // courses over the holidays and still gets a single line in 4.2.
  const TDcCase cases[] = {
      {3, 1, "-1", h31,
       {"Код: 301 ФИО: Иванова Анна Петровна Дата: 10.01.2024 Врач: 12 Спец: 2 Усл: 1",
        "Код: 301 ФИО: Иванова Анна Петровна Дата: 10.01.2024 Врач: 57 Спец: 2 Усл: 1"}},
      {3, 1, "57,60", h31, {"Код: 301 ФИО: Иванова Анна Петровна Дата: 10.01.2024 Врач: 57 Спец: 2 Усл: 1"}},
      {3, 2, "-1",
       "*** Ошибка 3.2 *** (Неопределенное значение результата обращения/исхода заболевания для курса лечения)",
       {"Код: 304 ФИО: Иванова Анна Петровна КурсЛечения: 4 Врач: 12 Спец: 2 Усл: 1.1.1"}},
      {3, 3, "-1",
       "*** Ошибка 3.3 *** (Несоответствие между исходом заболевания и результатом обращения. Исход заболевания = "
       "306, Результат обращения = 301, 305, 308, 314, 315)",
       {"Код: 302 ФИО: Иванова Анна Петровна Дата: 10.01.2024 Врач: 12 Спец: 2 Исход: 306 Результат: 302"}},
      {4, 1, "-1", "*** Предупреждение 4.1 *** (Посещение в выходной день для разового посещения",
       {"Код: 305 ФИО: Иванова Анна Петровна Дата: 06.01.2024"}},
      {4, 2, "-1", "*** Предупреждение 4.2 *** (Посещение в выходной день для курса лечения)",
       {"Код: 307 ФИО: Иванова Анна Петровна"}},
      {4, 2, "57", nullptr, {}},
  };
  for (const TDcCase& c : cases) DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); }, c);
}

TEST_F(DataCheckGroups, ServiceGroupChecks) {
  // Groups 10 and 11 are the hospital and day-hospital groups of the fixture's settings. Services
  // 10 and 11 make a course a hospital stay, and service 12 makes it a day-hospital one.
  QStringList sql = {
      "INSERT INTO USL (USL_CD, USLGRP_CD, SELR_CD) VALUES (10, 10, 2)",
      "INSERT INTO USL (USL_CD, USLGRP_CD, SELR_CD) VALUES (11, 10, 5)",
      "INSERT INTO USL (USL_CD, USLGRP_CD, SELR_CD) VALUES (12, 11, 2)",
  };
  for (int p = 308; p <= 312; ++p) sql << Person(p, "15.03.1980", "Иванова");
  // The columns shared by the courses below: payment kind 1 and staff set 1, which is doctor 12.
  // The speciality compared by 6.2 and 6.3 comes from this set.
  const TCols oms = {{"TPP_CD", 1}, {"MDPRSSET_ID", 1}};
  // Takes its extra columns by value, appends the shared ones and the service, and returns the
  // result for Course. Nothing is replaced, so a caller must not pass a payment kind, staff set or
  // service in the extra columns.
  auto cs = [&oms](int usl, TCols more = {}) {
    more.insert(more.end(), oms.begin(), oms.end());
    more.push_back({"USL_ID", usl});
    return more;
  };
  // 6.1 pass 1: a hospital course with a visit inside it.
  sql << Course(8, 308, "05.01.2024", "20.01.2024", cs(10))
      << "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD) VALUES (8, 1, 'I10')"
      << Visit(81, 308, "10.01.2024", 1, 1, {{1, "J06"}});
  // 6.1 pass 2: an open course (never), a course ending after the period
  // with a visit before the period (not listed) and one inside.
  sql << Course(9, 309, "20.12.2023", Null, cs(11)) << Visit(91, 309, "10.01.2024", 1, 1, {{1, "J06"}})
      << Course(10, 310, "20.12.2023", "15.02.2024", cs(11)) << Visit(101, 310, "28.12.2023", 1, 1, {{1, "J01"}})
      << Visit(102, 310, "11.01.2024", 3, 1, {{1, "J02"}});
  // 6.2/6.3: a day-hospital course with a visit of the same speciality on a
  // course day, and one with a visit of another speciality.
  sql << Course(11, 311, "05.01.2024", "15.01.2024", cs(12)) << "INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (11, '08.01.2024')"
      << Visit(111, 311, "08.01.2024", 2, 1, {{1, "K29"}}) << Course(12, 312, "05.01.2024", "15.01.2024", cs(12))
      << "INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (12, '08.01.2024')"
      << Visit(121, 312, "08.01.2024", 3, 1, {{1, "K29"}});
  // From here on the data does not change; the cases differ in the check and the doctors alone.
  ExecCommitted(sql);
  const char* h61 = "*** Предупреждение 6.1 *** (Оказание амбул-пол. помощи при нахождении в стационаре)";
  const char* h62 =
      "*** Предупреждение 6.2 *** (Оказание амбул-пол. помощи по той же спец. при нахождении в дневном стационаре)";
  // Each course prints a head, its visits and an empty line, so the order is compared. Course 9
  // has no end and does not appear. Course 10 runs from December into February, and its visit of
  // 28.12.2023 is left out because it lies before the period. In 6.2 course 11 appears twice
  // because its visit has two staff members of the course's speciality, and each copy lists both.
  // Course 12 was visited by another speciality and is missing.
  const TDcCase cases[] = {
      {6, 1, "-1", h61,
       {"Код: 308 ФИО: Иванова Анна Петровна, КурсЛеч: 8, 05.01.2024 - 20.01.2024, DS: I10",
        "     Дата: 10.01.2024, Врач: 12, Спец: 2, DS: J06, ВидОпл: 1, ЗС: ", "",
        "Код: 310 ФИО: Иванова Анна Петровна, КурсЛеч: 10, 20.12.2023 - 15.02.2024, DS: ",
        "     Дата: 11.01.2024, Врач: 60, Спец: 45, DS: J02, ВидОпл: 1, ЗС: ", ""},
       true},
      {6, 1, "60", h61,
       {"Код: 310 ФИО: Иванова Анна Петровна, КурсЛеч: 10, 20.12.2023 - 15.02.2024, DS: ",
        "     Дата: 11.01.2024, Врач: 60, Спец: 45, DS: J02, ВидОпл: 1, ЗС: ", ""},
       true},
      // one line per member of the visit's staff set, each with the course's visits
      {6, 2, "-1", h62,
       {"Код: 311 ФИО: Иванова Анна Петровна, КурсЛеч: 11, 05.01.2024 - 15.01.2024, Дата: 08.01.2024 Спец: 2",
        "     Дата: 08.01.2024, Врач: 12, Спец: 2, DS: K29, ВидОпл: 1, ЗС: ",
        "     Дата: 08.01.2024, Врач: 57, Спец: 2, DS: K29, ВидОпл: 1, ЗС: ", "",
        "Код: 311 ФИО: Иванова Анна Петровна, КурсЛеч: 11, 05.01.2024 - 15.01.2024, Дата: 08.01.2024 Спец: 2",
        "     Дата: 08.01.2024, Врач: 12, Спец: 2, DS: K29, ВидОпл: 1, ЗС: ",
        "     Дата: 08.01.2024, Врач: 57, Спец: 2, DS: K29, ВидОпл: 1, ЗС: ", ""},
       true},
      {6, 3, "-1",
       "*** Предупреждение 6.3 *** (Посещение или ЗС по той же спец. при наличии дневного стационара в одном "
       "отчетном периоде)",
       {"Код: 311 ФИО: Иванова Анна Петровна, КурсЛеч: 11, 05.01.2024 - 15.01.2024, Дата: 08.01.2024, Спец: 2"}},
      {6, 3, "60", nullptr, {}},
  };
  for (const TDcCase& c : cases) DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); }, c);
}

TEST_F(DataCheckGroups, TreatmentCourseChecks) {
  // Service 20 serves 7.10, service 21 carries a clinical group and service 22 belongs to a group
  // whose courses need visit days. Care profile 1 ended on 31.12.2023, before the courses begin,
  // and department 32 is the one linked with profile 2. The two referrals differ in having a
  // number, which separates 7.8 from 7.11.
  QStringList sql = {
      "INSERT INTO USL (USL_CD, USLGRP_CD) VALUES (20, 1)",
      "INSERT INTO USL (USL_CD, CSG_ID) VALUES (21, 7)",
      "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_PRSCS_DT_SEL) VALUES (30, 'Дневной', 1)",
      "INSERT INTO USL (USL_CD, USLGRP_CD) VALUES (22, 30)",
      "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB) VALUES (7, '7')",
      "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD) VALUES (1, 'stt1')",
      "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD) VALUES (5, 'stt5')",
      "INSERT INTO PRFMED (PRFMD_ID, PRFMD_DT_END) VALUES (1, '31.12.2023')",
      "INSERT INTO PRFMED (PRFMD_ID, PRFMD_DT_END) VALUES (2, NULL)",
      "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (32, 2)",
      "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, LPU_ID) VALUES (1, 321, '20.12.2023', 5)",
      "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, LPU_ID, PRSDIR_NMB) VALUES (2, 332, '20.12.2023', 5, 'N2')",
  };
  // Patient 324 was born in 2007 and is a minor in the period; the others are adults. The adult
  // without drug records is expected in 7.10 and the minor is not.
  for (int p = 313; p <= 334; ++p) sql << Person(p, p == 324 ? "01.06.2007" : "15.03.1980", "Иванова");
  // 7.3: the name valid on the course's begin differs from today's.
  sql << "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, USER_ID) "
         "VALUES (327, 'Новова', 'Анна', 'Петровна', 'Ж', '05.01.2024', 1)";
  // 7.1: partial overlap (the later one), same end (both), apart (neither),
  // no number against number 0 (read as 0).
  sql << Course(1, 313, "01.01.2024", "10.01.2024", {{"PRSCS_NMB", 1}})
      << Course(2, 313, "05.01.2024", "15.01.2024", {{"PRSCS_NMB", 1}})
      << Course(3, 314, "10.01.2024", "20.01.2024", {{"PRSCS_NMB", Null}})
      << Course(4, 314, "01.01.2024", "20.01.2024", {{"PRSCS_NMB", 0}})
      << Course(5, 315, "01.01.2024", "05.01.2024", {{"PRSCS_NMB", 2}})
      << Course(6, 315, "10.01.2024", "15.01.2024", {{"PRSCS_NMB", 2}})
      << Course(7, 316, "01.01.2024", "20.01.2024", {{"PRSCS_NMB", 3}})
      << Course(8, 316, "11.01.2024", "20.01.2024", {{"PRSCS_NMB", 3}});
  // 7.8/7.11: no referral (both), a referral without a number (7.11), another help form (neither).
  sql << Course(20, 320, "02.01.2024", "12.01.2024", {{"TPP_CD", 1}, {"USLGRP_ID", 2}, {"PRFBD_ID", 1}})
      << Course(21, 321, "02.01.2024", "12.01.2024",
                {{"TPP_CD", 1}, {"USLGRP_ID", 1}, {"MDHLPFRM_ID", 3}, {"PRFBD_ID", 1}, {"PRSDIR_CD", 1}})
      << Course(22, 322, "02.01.2024", "12.01.2024", {{"TPP_CD", 1}, {"USLGRP_ID", 1}, {"MDHLPFRM_ID", 1}, {"PRFBD_ID", 1}});
  // 7.10: an adult without drug records, a minor, no scheme, U071 and U072, the scheme STT5.
  for (const auto& [cd, scheme] : std::vector<std::pair<int, QVariant>>{{23, 1}, {24, 1}, {25, Null}, {26, 1}, {33, 5}}) {
    // The patient is 300 plus the course number, so course 23 belongs to 323 and course 33 to 333.
    // The expected lines name both numbers.
    const int prs = cd == 33 ? 333 : 300 + cd;
    // Each of these courses has the same weight and the same sent diagnosis U071, so a difference
    // in the result comes from the patient's age, the scheme or a drug record, and not from these
    // values.
    sql << Course(cd, prs, "02.01.2024", "12.01.2024",
                  {{"USL_ID", 20}, {"MDTHRSCH_ID", scheme}, {"PRSCS_REHAB", 0}, {"PRSCS_WEIGHT", 70}})
        << QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD) VALUES (%1, 1, 'U071')").arg(cd);
  }
  // A second diagnosis makes course 26 appear twice in the report of 7.10, once for each. Course
  // 33 gets a drug record and is not expected there.
  sql << "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD) VALUES (26, 1, 'U072')"
      << "INSERT INTO DRUGCOVID (DRGCVD_ID, PRSCS_ID) VALUES (1, 33)";
  // 7.3: no group while the service has one, a group that does not exist, an existing one.
  sql << Course(27, 327, "02.01.2024", "12.01.2024", {{"TPP_CD", 1}, {"USL_ID", 21}})
      << Course(28, 328, "02.01.2024", "12.01.2024", {{"TPP_CD", 1}, {"USL_ID", 21}, {"CSG_ID", 99}})
      << Course(29, 329, "02.01.2024", "12.01.2024", {{"TPP_CD", 1}, {"USL_ID", 21}, {"CSG_ID", 7}});
  // 7.2: no course day, a course day.
  sql << Course(30, 330, "02.01.2024", "12.01.2024", {{"USL_ID", 22}})
      << Course(31, 331, "02.01.2024", "12.01.2024", {{"USL_ID", 22}})
      << "INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (31, '03.01.2024')";
  // 7.5-7.7: no bed profile and an ended care profile; a department without the profile; with it.
  sql << Course(32, 332, "02.01.2024", "12.01.2024", {{"TPP_CD", 1}, {"USLGRP_ID", 2}, {"PRFMD_ID", 1}, {"PRSDIR_CD", 2}})
      << Course(34, 334, "02.01.2024", "12.01.2024",
                {{"TPP_CD", 1}, {"USLGRP_ID", 1}, {"PRFBD_ID", 1}, {"PRFMD_ID", 2}, {"PODR_ID", 31}})
      << Course(35, 334, "02.01.2023", "12.01.2023",
                {{"TPP_CD", 1}, {"USLGRP_ID", 1}, {"PRFBD_ID", 1}, {"PRFMD_ID", 2}, {"PODR_ID", 32}});
  // One list with the rows of all the course checks. A new row has to be weighed against each of
  // them: 7.9, for instance, counts the courses of a patient in the period.
  ExecCommitted(sql);
  // The courses printed through this helper share the dates 02.01 to 12.01.2024, so only the
  // patient, the course number and the ending vary.
  auto c = [](int prs, int cd, const char* extra = "") {
    return QStringLiteral("Код: %1, ФИО: Иванова Анна Петровна, Курс леч: %2, Даты: 02.01.2024 - 12.01.2024%3")
        .arg(prs)
        .arg(cd)
        .arg(QString::fromUtf8(extra));
  };
  // In 7.1 both courses of 316 end on the 20th and each gives a line, while 313 gives one, and so
  // does 314, whose missing number is compared as 0. 315's courses do not overlap; they appear in
  // 7.9 alone, which counts two courses per patient whatever their numbers. In 7.3 a group that
  // does not exist is treated like a missing one, so 328 stands beside 327. Course 22 has another
  // form of help and is in neither 7.8 nor 7.11.
  const TDcCase cases[] = {
      {7, 1, "-1", "*** Ошибка 7.1 *** (Дублирование курса лечения)",
       {"Код: 313, ФИО: Иванова Анна Петровна, Кол: 1", "Код: 314, ФИО: Иванова Анна Петровна, Кол: 1",
        "Код: 316, ФИО: Иванова Анна Петровна, Кол: 1", "Код: 316, ФИО: Иванова Анна Петровна, Кол: 1"}},
      {7, 2, "-1", "*** Ошибка 7.2 *** (Курс лечения без дат посещений)", {c(330, 30)}},
      {7, 3, "-1", "*** Ошибка 7.3 *** (КСГ не указана)",
       {c(327, 27), c(328, 28)}},
      {7, 5, "-1", "*** Ошибка 7.5 *** (Не указано значение \"Профиль койки\")", {c(332, 32)}},
      {7, 6, "-1", "*** Ошибка 7.6 *** (Неактивное значение поля 'Проф медпом')", {c(332, 32, ", Проф: 1")}},
      {7, 7, "-1", "*** Ошибка 7.7 *** (Несоответствие значений 'Подразд' и 'Проф медпом')",
       {c(334, 34, ", Подразд: 01, Проф медпом: 2")}},
      {7, 8, "-1", "*** Ошибка 7.8 *** (Не указано направление на лечение)", {c(320, 20)}},
      {7, 9, "-1", "*** Ошибка 7.9 *** (Несколько курсов лечения в одном отчетном периоде)",
       {"Код: 313, ФИО: Иванова Анна Петровна, Кол: 2", "Код: 314, ФИО: Иванова Анна Петровна, Кол: 2",
        "Код: 315, ФИО: Иванова Анна Петровна, Кол: 2", "Код: 316, ФИО: Иванова Анна Петровна, Кол: 2"},
       true},
      {7, 10, "-1",
       "*** Ошибка 7.10 *** (Не указаны сведения о введенном лекарственном препарате или вес пациента)",
       {c(323, 23), c(326, 26), c(326, 26)}},
      {7, 11, "-1", "*** Ошибка 7.11 *** (Не указан № направления на лечение)",
       {c(320, 20, ", Дата напр: , ЛПУ напр: "), c(321, 21, ", Дата напр: 20.12.2023, ЛПУ напр: 000005")}},
  };
  for (const TDcCase& cs : cases) DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); }, cs);
  // 7.3 prints the name valid on the course's begin, the others today's.
  const QStringList l = Run(7, 3);
  // Course 27 begins on 02.01.2024 and the second name row of 327 starts on 05.01.2024, so the
  // line of 7.3 has to carry the earlier name.
  EXPECT_TRUE(l.join("\n").contains(QStringLiteral("Код: 327, ФИО: Иванова Анна Петровна, Курс леч: 27")));
  // The same patient looked up without a date gives the later name. This shows that the history
  // row is effective and that the line above did not pass merely because the row was missing.
  EXPECT_EQ(Dm->PersFIO(327), "Новова Анна Петровна");
}

// A plain TEST: the function works on a list in memory and needs no database.
TEST(AgeBegAgeEnd, ListCheckFindsSharedStartsOverlapsAndOpenRanges) {
  // An invalid variant stands for an open bound. As a beginning it is shown as "<пусто>" in the
  // messages.
  const QVariant n;
  // One list of ranges with the verdict and the message expected for it; a valid list expects an
  // empty message.
  struct Case {
    std::vector<TAgeBegAgeEnd> Items;
    bool Ok;
    const char* Msg;
  };
  // The bounds are inclusive: 0 to 17.99 and 18 on is fine, while 0 to 18 and 18 to 99 share the
  // 18. A list can break more than one rule, and the rows fix which message it gets: two ranges
  // starting at 18 also overlap but are reported as a duplicate start, and three open ranges are
  // reported by their count. A single open range and an empty list are valid.
  const Case cases[] = {
      {{{0, 17.99}, {18, n}}, true, ""},
      {{{0, 18}, {18, 99}}, false, "Возраст нач: 18.00 пересекается с возрастами: 0.00 - 18.00"},
      {{{0, n}, {10, n}, {20, n}}, false, "Количество открытых периодов равно: 3"},
      {{{n, 5}, {n, 10}}, false, "Дубликат начального возраста: <пусто>"},
      {{{18, 20}, {18, 30}}, false, "Дубликат начального возраста: 18"},
      {{{n, 5}, {3, 10}}, false, "Возраст нач: 3.00 пересекается с возрастами: <пусто> - 5.00"},
      {{{5, n}}, true, ""},
      {{}, true, ""},
  };
  for (const Case& c : cases) {
    // The message starts with old text, so the cases that expect an empty one show that the
    // function clears it and does not simply leave it alone when the list is valid.
    QString msg = "старое";
    EXPECT_EQ(AgeBegAgeEndListCheck(c.Items, msg), c.Ok) << c.Msg;
    EXPECT_EQ(msg, QString::fromUtf8(c.Msg));
  }
}

TEST_F(DataCheckGroups, NotificationAndServiceChecks) {
  QStringList sql = {
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021) VALUES (17, 17)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CD_JOIN, USLGRP_CD, USL_UET_MIN, USL_UET_MAX) VALUES (1, '1.1.3.158', "
      "'У1', 1, 1, 2)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CD_JOIN, USLGRP_CD, USL_UET_MIN, USL_UET_MAX) VALUES (2, '1.1.3.229', "
      "'У2', 1, 1, NULL)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CD_JOIN, USLGRP_CD) VALUES (3, '1.1.3.031', 'У3', 2)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CD_JOIN, USLGRP_CD) VALUES (4, '1.1.3.147', 'У4', 1)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CD_JOIN, USLGRP_CD) VALUES (5, '1.1.3.148', 'У5', 1)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CD_JOIN, USLGRP_CD, USL_UET_MIN, USL_UET_MAX) VALUES (6, '1.1.3.300', "
      "'У6', 1, 1, 2)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CD_JOIN, USLGRP_CD, USL_UET_MIN, USL_UET_MAX) VALUES (7, '1.1.3.301', "
      "'У7', 1, 1, NULL)",
      "INSERT INTO USLAGE (USLAG_ID, USL_ID, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END, USLAG_SEX) VALUES (1, 3, 0, 120, 'М')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (1, 'A02')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (2, 'A01')",
  };
  // The six patients have the same name, birth date and sex, and each serves one or two of the
  // checks below.
  for (int p = 501; p <= 506; ++p) sql << Person(p, "15.03.1980", "Иванова");
  // 5.1: source 2 with view type 3 (form 34), source 1 of group 3 with view type 1 (not).
  sql << "INSERT INTO EXTRANOTIF (EXNTF_ID, PRS_ID, EXNTF_DT, EXNTF_NMB, DSUN_CD, DTSRCINF_ID, MEDVWTP_ID) VALUES (1, "
         "501, '10.01.2024', '7', 'A01', 2, 3)"
      << "INSERT INTO EXTRANOTIF (EXNTF_ID, PRS_ID, EXNTF_DT, EXNTF_NMB, DSUN_CD, DTSRCINF_ID, USLGRP_ID, MEDVWTP_ID) "
         "VALUES (2, 502, '11.01.2024', '8', 'A02', 1, 3, 1)";
  // 9.1/9.2: a visit without services; a case service without a payment
  // kind (not 9.1) and the same outside a case (9.1).
  sql << DcRow("VISITMED", {{"VISMD_CD", 1}, {"PRS_CD", 503}, {"VIS_DT", "10.01.2024"}, {"MDPRSSET_ID", 1}})
      << DcRow("PERSSLUCH", {{"PRSSL_ID", 9}, {"PRS_CD", 503}, {"PRSSL_DT_BEG", "10.01.2024"},
                             {"PRSSL_DT_END", "12.01.2024"}, {"TPP_CD", 1}, {"OSSIDACCTP_ID", 0}, {"USL_CD", 1},
                             {"PRSSL_MOBILE", 0}, {"PRSSL_REHAB", 0}, {"PRSSL_RQST_CALC", 0}, {"PRSSL_SCHM_VALID", 0},
                             {"PRSSL_USL_PAY", 0}})
      << Visit(2, 503, "11.01.2024", 1, 1, {}, {}, {{"USL_CD", 1}, {"VISUSL_QTY", 1}, {"PRSSL_ID", 9}})
      << "UPDATE VISITUSL SET TPP_CD = NULL WHERE VISUSL_ID = 2"
      << Visit(3, 503, "12.01.2024", 1, 1, {}, {}, {{"USL_CD", 1}, {"VISUSL_QTY", 1}})
      << "UPDATE VISITUSL SET TPP_CD = NULL WHERE VISUSL_ID = 3";
  // 9.3: the only age row is for the other sex.
  sql << Visit(4, 504, "10.01.2024", 1, 1, {}, {}, {{"USL_CD", 3}, {"VISUSL_QTY", 1}});
  // 9.4: 3 UET against 1-2 with child services of A02 and A01 (no maximum
  // of their own); below 0.01 (the column keeps two decimals).
  sql << Visit(5, 505, "10.01.2024", 1, 1, {}, {}, {{"USL_CD", 6}, {"VISUSL_QTY", 1}, {"VISUSL_UET_QTTY", 3}})
      << DcRow("VISITUSL", {{"VISUSL_ID", 51}, {"VISMD_CD", 5}, {"VISUSL_ID_PAR", 5}, {"OPER_ID", 1}, {"TPP_CD", 1},
                            {"OSSIDACCTP_ID", 0}, {"USL_CD", 7}, {"VISUSL_QTY", 1}})
      << DcRow("VISITUSL", {{"VISUSL_ID", 52}, {"VISMD_CD", 5}, {"VISUSL_ID_PAR", 5}, {"OPER_ID", 2}, {"TPP_CD", 1},
                            {"OSSIDACCTP_ID", 0}, {"USL_CD", 7}, {"VISUSL_QTY", 1}})
      << Visit(6, 505, "11.01.2024", 1, 1, {}, {}, {{"USL_CD", 6}, {"VISUSL_QTY", 1}, {"VISUSL_UET_QTTY", 0.004}});
  // 9.5: one 1.1.3.158 visit and two 1.1.3.229 visits; 1.1.3.031 with cases of 1.1.3.147 and 1.1.3.148.
  sql << Visit(7, 506, "10.01.2024", 1, 1, {}, {}, {{"USL_CD", 1}, {"VISUSL_QTY", 1}})
      << Visit(8, 506, "11.01.2024", 1, 1, {}, {}, {{"USL_CD", 2}, {"VISUSL_QTY", 1}})
      << Visit(9, 506, "12.01.2024", 1, 1, {}, {}, {{"USL_CD", 2}, {"VISUSL_QTY", 1}})
      << Visit(10, 506, "13.01.2024", 1, 1, {}, {}, {{"USL_CD", 3}, {"VISUSL_QTY", 1}});
  for (const auto& [id, usl] : {std::pair{10, 4}, std::pair{11, 5}})
    sql << DcRow("PERSSLUCH", {{"PRSSL_ID", id}, {"PRS_CD", 506}, {"PRSSL_DT_BEG", "14.01.2024"},
                               {"PRSSL_DT_END", "15.01.2024"}, {"TPP_CD", 1}, {"OSSIDACCTP_ID", 0}, {"USL_CD", usl},
                               {"PRSSL_MOBILE", 0}, {"PRSSL_REHAB", 0}, {"PRSSL_RQST_CALC", 0},
                               {"PRSSL_SCHM_VALID", 0}, {"PRSSL_USL_PAY", 0}});
  // All rows are in place before the quantity is read below, because the procedure that computes
  // it looks at service 5 in the database.
  ExecCommitted(sql);
  // The UET quantity of a service as the database gives it.
  const QString uet = ValueCommitted("SELECT VISUSL_UET_QTTY FROM GET_VISUSL_UET_QTTY(5)").toString();
  const char* fio = "ФИО: Иванова Анна Петровна";
  // The separator after the code is a comma in some reports and a blank in others, so the text on
  // both sides of the name is given by the caller.
  auto l = [fio](const char* a, const char* b) { return QString::fromUtf8(a) + QString::fromUtf8(fio) + QString::fromUtf8(b); };
  // In 9.1 visit 1 is listed because it has no services and visit 3 because its service has no
  // payment kind. Visit 2 lacks the payment kind too but belongs to case 9, and that keeps it out.
  // 9.3 has two hits since both 504 and 506 used service 3, whose age row is for the other sex.
  const TDcCase cases[] = {
      {5, 1, "-1", "*** Ошибка 5.1 *** (Экстренные извещения, не включенные в отчетную форму №34)",
       {l("Код: 502 ", ", Дата: 11.01.2024, №: 8, DS: A02")}},
      {9, 1, "-1", "*** Ошибка 9.1 *** (Некорректный ввод услуги / вида оплаты / количества услуги)",
       {l("Код: 503, ", ", Дата: 10.01.2024, Врач: 12, Спец: 2"), l("Код: 503, ", ", Дата: 12.01.2024, Врач: 12, Спец: 2")},
       true},
      {9, 1, "57", nullptr, {}},
      {9, 3, "-1", "*** Ошибка 9.3 *** (Несоответствие услуги возрасту пациента)",
       // the extended age in years and months (10 January after a 15 March birthday: nine whole months)
       {"Код: 504; ФИО: Иванова Анна Петровна, Ж, 15.03.1980; Дата: 10.01.2024; Мед перс: 12; Спец: 2; Усл: У3; "
        "Возраст: 43.09",
        "Код: 506; ФИО: Иванова Анна Петровна, Ж, 15.03.1980; Дата: 13.01.2024; Мед перс: 12; Спец: 2; Усл: У3; "
        "Возраст: 43.09"}},
      {9, 5, "-1", nullptr, {}},  // checked below: two sections
  };
  // The 9.5 row stays out of this loop because its report has two headers, and DcExpect would take
  // the second one for a hit. It is compared as a whole list at the end.
  for (const TDcCase& c : cases)
    if (c.Det != 5) DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); }, c);
  // 9.2: the visit without services, every service of the other group than its case's.
  const QStringList l92 = Run(9, 2);
  // Guards the two accesses below, the header at index 1 and the first hit at index 3.
  ASSERT_GE(l92.size(), 4);
  EXPECT_EQ(l92[1], "*** Ошибка 9.2 *** (Посещения с отличающимися группами услуг для ЗС)");
  // For a visit without services the service's group is printed as nothing and the case's group as
  // 0.
  EXPECT_EQ(l92[3], l("1 Код: 503, ", ", Дата: 10.01.2024, Врач: 12, Спец: 2, ГрУслПос: , ГрУслСлуч: 0"));
  // 9.4: only the 3 UET service; its list begins with the empty own item.
  if (uet.toDouble() == 3) {
    // The whole report is compared, which also shows that visit 6 is absent: its 0.004 is stored
    // as 0.00 and is not reported as below the minimum. The operations of the child services are
    // listed by code, A01 before A02, although the rows were inserted the other way round.
    EXPECT_EQ(Run(9, 4), QStringList({"", "*** Ошибка 9.4 *** (Недопустимое количество УЕТ для посещения)", "",
                                      l("1 Код: 505, ", ", Дата: 10.01.2024; Услуга: 1.1.3.300; УЕТ: 3.00; Min-Max: "
                                                        "1.00 - 2.00; Список: , A01, A02")}))
        << Run(9, 4).join("\n").toStdString();
  } else {
    // If the database computes another quantity, the expected line could not match. The test then
    // fails with the value itself, which says more than a difference between two reports.
    ADD_FAILURE() << "UET of service 5: " << uet.toStdString();
  }
  // 9.5: lines 1 and 2 in section 1; in section 2 the case of 1.1.3.147 only.
  EXPECT_EQ(Run(9, 5),
            QStringList({"", "*** Предупреждение 9.5 *** (Услуги подобные 1.1.3.158 в отчетный период)", "",
                         l("1 Код: 506 ", " Услуга первичная: 1.1.3.158, Дата: 10.01.2024; Услуга подобная 1.1.3.229, Дата: 11.01.2024"),
                         l("2 Код: 506 ", " Услуга первичная: 1.1.3.158, Дата: 10.01.2024; Услуга подобная 1.1.3.229, Дата: 12.01.2024"),
                         "", "*** Предупреждение 9.5 *** (Услуги подобные 1.1.3.031, 1.1.3.097 в отчетный период)", "",
                         l("1 Код: 506 ", " Услуга первичная: 1.1.3.031, Дата: 13.01.2024; Услуга подобная 1.1.3.147, Дата нач: 14.01.2024, Дата кон: 15.01.2024")}))
      << Run(9, 5).join("\n").toStdString();
}

TEST_F(DataCheckGroups, DispensaryAndReferenceBookChecks) {
  // Goal 1 has the code 1.3 that 14.1 and 14.3 look for, goal 2 has 1.0. J449 is marked for
  // dispensary registration in the diagnosis table and J00 is not; 14.2 relies on that mark.
  QStringList sql = {
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025) VALUES (1, '1.3')",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025) VALUES (2, '1.0')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_DSP_UCH) VALUES (1, 'J449', 1)",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_DSP_UCH) VALUES (2, 'J00', 0)",
  };
  for (int p = 601; p <= 604; ++p) sql << Person(p, "15.03.1980", "Иванова");
  // 14.1: goal 1.3 with I110, C000, D099 (hits), D0990 (not); J449 with a registration (not).
  const TCols goal = {{"VISGL_CD", 1}};
  // Visit 5 has one diagnosis, which Visit numbers 50, and the registration of patient 602 points
  // to exactly that number. Changing the visit's id or the numbering would cut the link, and 602
  // would turn up among the hits.
  sql << Visit(1, 601, "10.01.2024", 1, 1, {{1, "I110"}}, goal) << Visit(2, 601, "11.01.2024", 1, 1, {{1, "C000"}}, goal)
      << Visit(3, 601, "12.01.2024", 1, 1, {{1, "D099"}}, goal) << Visit(4, 601, "13.01.2024", 1, 1, {{1, "D0990"}}, goal)
      << Visit(5, 602, "10.01.2024", 1, 1, {{1, "J449"}}, goal)
      << "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, PRSDSP_DT_BEG) VALUES (1, 602, 50, '10.01.2024')"
      // 14.2: J449 without a registration, goal 1.0.
      << Visit(6, 603, "10.01.2024", 1, 1, {{1, "J449"}}, {{"VISGL_CD", 2}})
      // 14.3: a completed case of goal 1.3 without a registration.
      << DcRow("PERSSLUCH", {{"PRSSL_ID", 7}, {"PRS_CD", 604}, {"PRSSL_DT_BEG", "10.01.2024"},
                             {"PRSSL_DT_END", "12.01.2024"}, {"TPP_CD", 1}, {"OSSIDACCTP_ID", 0}, {"VISGL_ID", 1},
                             {"DSUN_CD", "I100"}, {"PRSSL_MOBILE", 0}, {"PRSSL_REHAB", 0}, {"PRSSL_RQST_CALC", 0},
                             {"PRSSL_SCHM_VALID", 0}, {"PRSSL_USL_PAY", 0}})
      << Visit(7, 604, "12.01.2024", 1, 1, {}, {}, {{"PRSSL_ID", 7}, {"PRSSL_CLOSED", 1}});
  // 15.1: two periods of group 5 that overlap; 15.2: coefficients of no service overlapping; 15.3: ages 0-18 and 18-99.
  sql << "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG, CSG_DT_END) VALUES (1, 'st5', '01.01.2023', '31.12.2023')"
      << "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG, CSG_DT_END) VALUES (2, 'st5', '01.06.2023', NULL)"
      << "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG, CSG_DT_END) VALUES (3, 'st6', '01.01.2023', NULL)"
      << "INSERT INTO CLINSTATGRPCOEFF (CSG_ID, USL_ID, CSGCF_DT_BEG, CSGCF_DT_END) VALUES (3, NULL, '01.01.2023', NULL)"
      << "INSERT INTO CLINSTATGRPCOEFF (CSG_ID, USL_ID, CSGCF_DT_BEG, CSGCF_DT_END) VALUES (3, NULL, '01.02.2023', NULL)"
      << "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (1, 'A16.07')"
      << "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END) VALUES (1, 1, 0, 18)"
      << "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END) VALUES (2, 1, 18, 99)";
  // The rows of groups 14 and 15 are independent of each other and are committed together.
  ExecCommitted(sql);
  // The overlap texts are produced by the same function the checks are expected to use, fed with
  // the dates planted above. The test then fixes where the text stands in the line and leaves its
  // wording to the function.
  QString msg151, msg152;
  DtBegDtEndListCheck({{QDate(2023, 1, 1), QDate(2023, 12, 31)}, {QDate(2023, 6, 1), QVariant()}}, msg151);
  DtBegDtEndListCheck({{QDate(2023, 1, 1), QVariant()}, {QDate(2023, 2, 1), QVariant()}}, msg152);
  // 14.1 lists I110, C000 and D099 and passes over D0990, printing the codes with a dot after the
  // third character. In 14.2 patient 603 is listed and 602, registered with the same diagnosis, is
  // not. The three checks of group 15 find faults in reference tables, so their lines name a group
  // or an operation instead of a patient.
  const TDcCase cases[] = {
      {14, 1, "-1",
       "*** Предупреждение 14.1 *** (Пациент не состоит/состоял на ДУ по следующим диагнозам ТФОМС, если цель "
       "посещения равна 1.3 (диспансерное наблюдение))",
       {"Код: 601, ФИО: Иванова Анна Петровна, Дата: 10.01.2024, DS: I11.0",
        "Код: 601, ФИО: Иванова Анна Петровна, Дата: 11.01.2024, DS: C00.0",
        "Код: 601, ФИО: Иванова Анна Петровна, Дата: 12.01.2024, DS: D09.9"},
       true},
      {14, 1, "60", nullptr, {}},
      {14, 2, "-1", "*** Предупреждение 14.2 *** (Пациент не состоит/состоял на ДУ, если диагноз соответствует ДУ)",
       {"DS: J44.9, Код: 603, ФИО: Иванова Анна Петровна"}},
      {15, 1, "-1",
       "*** Ошибка 15.1 *** Пересечение дат КСГ в справочнике 'Клинико-статистическая группа (V023)'",
       {"КСГ: st5; " + msg151}},
      {15, 2, "-1",
       "*** Ошибка 15.2 *** Пересечение дат коэффициентов КСГ в справочнике 'Клинико-статистическая группа (V023)'",
       {"КСГ: st6; Код услуги: <не задан>; " + msg152}},
      {15, 3, "-1",
       "*** Ошибка 15.3 *** Пересечение возрастов УЕТ в справочнике 'Номенклатура медицинских услуг (V001)'",
       {"Медицинская услуга: A16.07; Возраст нач: 18.00 пересекается с возрастами: 0.00 - 18.00"}},
  };
  for (const TDcCase& c : cases) {
    // Group 15 prints its hits without numbers, and DcExpect insists on a first line starting with
    // "1 ". The report is therefore rebuilt in full here: an empty line, the header, an empty line
    // and the hits.
    if (c.Grp == 15) {
      // No numbers: the whole lines.
      const QStringList l = Run(c.Grp, c.Det);
      EXPECT_EQ(l, QStringList({"", QString::fromUtf8(c.Header), ""}) + c.Hits);
    } else {
      DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); }, c);
    }
  }
  // An empty message would make the expected line of 15.1 meaningless, so the text taken from the
  // function is checked to say something. The line count required below is 11: three lines of the
  // first head, four visits, three lines of the second head and one case.
  EXPECT_FALSE(msg151.isEmpty());
  // 14.3: the visits of goal 1.3 without a registration (1 to 4), then the
  // case, numbered on.
  ErrorCatcher errors;
  // Run outside the table because this check prints two sections and its numbering goes on from
  // the first into the second.
  const QStringList l143 = Run(14, 3);
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join("\n").toStdString();
  // D0990 counts here: 14.3 has no diagnosis list.
  ASSERT_EQ(l143.size(), 11) << l143.join("\n").toStdString();
  EXPECT_EQ(l143[1], "*** Предупреждение 14.3 *** (Пациент не состоит/состоял на ДУ для разового посещения, если цель "
                     "посещения равна 1.3 (диспансерное наблюдение))");
  EXPECT_EQ(l143[3], "1 Код: 601, ФИО: Иванова Анна Петровна, Дата: 10.01.2024, DS: I11.0");
  // The last four lines are the second section. The case gets number 5, following the four visits,
  // where 13.1 by contrast starts each section at 1.
  EXPECT_EQ(l143.mid(l143.size() - 4),
            QStringList({"", "*** Предупреждение 14.3 *** (Пациент не состоит/состоял на ДУ для ЗС, если цель посещения "
                             "равна 1.3 (диспансерное наблюдение))",
                         "", "5 Код: 604, ФИО: Иванова Анна Петровна, ЗС: 7, DS: I10.0"}));
}

// Two visits of goal 1.3 on one day (09:00 and 14:00) with one diagnosis are
// one line of 14.1 and one of 14.3.
TEST_F(DataCheckGroups, DispensaryVisitsOfOneDayOneLine) {
  // The goal is what makes a visit count for 14.1 and 14.3. Both visits carry it, so an expected
  // single line cannot come from one of them being left out for another reason.
  const TCols goal = {{"VISGL_CD", 1}};
  ExecCommitted(Person(610, "15.03.1980", "Иванова") +
                QStringList{"INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025) VALUES (1, '1.3')"} +
                Visit(1, 610, "20.01.2024 09:00", 1, 1, {{1, "I110"}}, goal) +
                Visit(2, 610, "20.01.2024 14:00", 1, 1, {{1, "I110"}}, goal));
  // The filter keeps the lines of this patient, so headers and empty lines do not count. The first
  // remaining line must show the day without an hour.
  for (const int det : {1, 3}) {
    const QStringList hits = Run(14, det).filter(QStringLiteral("Код: 610"));
    EXPECT_EQ(hits.size(), 1) << det << " " << hits.join("\n").toStdString();
    EXPECT_TRUE(hits.value(0).contains(QStringLiteral("Дата: 20.01.2024, DS: I11.0"))) << det;
  }
}

TEST_F(DataCheckGroups, AReferenceBookFailureIsShownAndTheRunGoesOn) {
  // 10.13's second step, 14.3's dispensary look-up and 15.2 fail on their
  // missing tables; 10.13 drops its lines; the checks after them still run.
  ExecCommitted(Person(100, "15.03.1980", "Иванова") +
                Visit(1, 100, "10.01.2024", 1, 1, {{1, "I100"}}, {{"VISGL_CD", 1}}) +
                QStringList{"INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025) VALUES (1, '1.3')"});
  // Service 4 requires an operation. Operation 2 is the one given to visit 3 below.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CD_EXT, USL_OPER_REQ) VALUES (4, '2.1', 1)",
                 "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (2, 'A02')"});
  // Visit 2 has no operation, which is a hit by itself, and visit 3 has one whose link to the
  // service has to be looked up in USLOPERATION. With that table gone the hit of visit 2 must not
  // be printed either.
  ExecCommitted(Visit(2, 100, "11.01.2024", 1, 1, {}, {}, {{"USL_CD", 4}}) +
                Visit(3, 100, "12.01.2024", 1, 1, {}, {}, {{"USL_CD", 4}, {"OPER_ID", 2}}));
  // Each dropped table takes away what one of the ticked checks reads, and the checks fail while
  // they run. The two open age ranges of A16.07 give 15.3 a hit of its own, which proves that the
  // run got past the failures.
  ExecCommitted({"DROP TABLE USLOPERATION", "DROP TABLE DSSMLR", "DROP TABLE CLINSTATGRPCOEFF", "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (1, 'A16.07')",
                 "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END) VALUES (1, 1, 0, NULL)",
                 "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END) VALUES (2, 1, 5, NULL)"});
  ErrorCatcher errors;
  // Positions, counted from 0: group 10 at index 9 with 10.13 at index 12, group 14 at index 13
  // with 14.3 at index 2, and group 15 at index 14 with 15.2 and 15.3 at indexes 1 and 2.
  Cat.SetAllChecked(false);
  Cat.Grp(9)->Det(12)->Checked = true;
  Cat.Grp(13)->Det(2)->Checked = true;
  Cat.Grp(14)->Det(1)->Checked = true;
  Cat.Grp(14)->Det(2)->Checked = true;
  QStringList lines;
  ASSERT_TRUE(Dm->ExecChecks(&Prm, &Cat, lines)) << Dm->LastErrMsg.toStdString();
  // Three failures, three messages, in the order of the checks. The size is asserted because the
  // lines below read the elements by index.
  ASSERT_EQ(errors.Messages.size(), 3) << errors.Messages.join("\n").toStdString();
  EXPECT_TRUE(errors.Messages[0].contains("USLOPERATION")) << errors.Messages[0].toStdString();
  EXPECT_TRUE(errors.Messages[1].contains("DSSMLR")) << errors.Messages[1].toStdString();
  EXPECT_TRUE(errors.Messages[2].contains("CLINSTATGRPCOEFF")) << errors.Messages[2].toStdString();
  // The complete report is compared, so nothing of the three failed checks may be left in it, not
  // even a header. Both ranges are open, and the count of open ranges is what 15.3 complains
  // about.
  EXPECT_EQ(lines, QStringList({"", "*** Ошибка 15.3 *** Пересечение возрастов УЕТ в справочнике 'Номенклатура "
                                "медицинских услуг (V001)'", "", "Медицинская услуга: A16.07; Количество открытых "
                                "периодов равно: 2"}));
}

TEST_F(DataCheckGroups, AFailingStatementOf9_2StopsTheRun) {
  // 9.2 reads the case's service, which the database no longer has: 9.1's
  // lines stay, the run stops at 9.2 and 9.3 is not reached.
  ExecCommitted(Person(100, "15.03.1980", "Иванова") + Visit(1, 100, "10.01.2024", 1));
  // The procedure and the trigger go first because they use the column, and the database refuses
  // to drop a column that something depends on.
  ExecCommitted({"DROP PROCEDURE OSSID_SLSEL_FILL", "DROP TRIGGER PERSSLUCH_OSSIDPRD", "ALTER TABLE PERSSLUCH DROP USL_CD"});
  ErrorCatcher errors;
  Cat.SetAllChecked(false);
  // Indexes 0 to 2 of the ninth group are 9.1, 9.2 and 9.3.
  for (int d : {0, 1, 2}) Cat.Grp(8)->Det(d)->Checked = true;
  QStringList lines;
  // In contrast to the reference book checks, the failure ends the run. The reason is given back
  // through LastErrMsg with the number of the check, and nothing is shown on screen, which the
  // empty list of caught messages confirms.
  ASSERT_FALSE(Dm->ExecChecks(&Prm, &Cat, lines));
  EXPECT_TRUE(Dm->LastErrMsg.startsWith(QStringLiteral("Проверка: 9.2 ("))) << Dm->LastErrMsg.toStdString();
  EXPECT_TRUE(Dm->LastErrMsg.contains(QStringLiteral("USL_CD"))) << Dm->LastErrMsg.toStdString();
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join("\n").toStdString();
  // Four lines: the empty one, the header of 9.1, another empty one and its single hit, a service
  // planted without a code. A line of 9.3 would show that the run had gone on.
  ASSERT_EQ(lines.size(), 4) << lines.join("\n").toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("*** Ошибка 9.1 *** (Некорректный ввод услуги / вида оплаты / количества услуги)"));
  // The progress panel has to be released on the failing path as well as on the successful one.
  EXPECT_EQ(Dm->Indic, nullptr);
}

TEST_F(DataCheckGroups, DoctorVisitChecks) {
  // Doctors 70 and 71 of speciality V021 76 in staff sets 4 (70) and 5 (70, 71).
  QStringList sql = {
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021) VALUES (76, 76)",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD) VALUES (70, '70')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD) VALUES (71, '71')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (170, 70, 76)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (171, 71, 76)",
      "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (4, 'Гусев Г.')",
      "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (5, 'Гусев Г.; Демин Д.')",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (4, 170, 1)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (5, 170, 1)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (5, 171, 0)",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_DT_BEG) VALUES (1, '1.3', '01.01.2020')",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_DT_BEG) VALUES (2, '1.0', '01.01.2020')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CDE, USL_NAME, USL_CD_JOIN) VALUES (1, '1.1.3.039', 'A', 'Приём', 'J1')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CDE, USL_NAME, USL_CD_JOIN) VALUES (2, '1.1.3.040', 'B', 'Пара', 'J2')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CDE, USL_NAME, USL_CD_JOIN) VALUES (3, '1.2.3.013', 'C', 'Осмотр', 'J3')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CDE, USL_NAME, USL_OPER_REQ) VALUES (4, '2.1', 'D', 'Опер', 1)",
      "INSERT INTO USLCHAIN (USL_ID, USL_ID_CHN) VALUES (1, 2)",
      "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (3, 2)",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (1, 'A01')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
  };
  // Patient 710 is a minor in January 2024 and the others are adults. Check 10.11 is expected to
  // pass over the minor even with the same diagnosis.
  for (int p = 701; p <= 712; ++p) sql << Person(p, p == 710 ? "01.06.2007" : "15.03.1980", "Иванова");
  // Without a patronymic the name is printed with a trailing blank, which the expected lines of
  // 10.13 contain.
  sql << "UPDATE PERSHIST SET PRS_PATRONYMIC = NULL WHERE PRS_ID = 711";
  // A visit that has everything the checks ask for: goal, department, form of care and card
  // number. Each planted visit departs from it in the one point its check is about, which keeps it
  // out of the other reports.
  const TCols vis = {{"VISGL_CD", 2}, {"PODR_ID", 31}, {"MDHLPFRM_ID", 1}, {"PRSCRD_NMB", "1"}};
  // Returns the complete column set with some of it changed. A plain append would name a column
  // twice in the INSERT, so a known name has its value replaced and an unknown one is added at the
  // end. With PRSCRD_NMB as Null the result still has four columns, and the card number is written
  // as NULL.
  auto v = [&vis](TCols more) {
    TCols c = vis;
    for (const auto& m : more) {
      bool set = false;
      // The names are compared as texts. They are character pointers, and comparing those directly
      // would compare addresses, which need not be equal for equal names.
      for (auto& x : c)
        if (QLatin1String(x.first) == QLatin1String(m.first)) x.second = m.second, set = true;
      if (!set) c.push_back(m);
    }
    return c;
  };
  // 10.1: two visits of one day by speciality 76; one visit with two members of it.
  sql << Visit(1, 701, "10.01.2024", 4, 1, {}, vis) << Visit(2, 701, "10.01.2024", 4, 1, {}, vis)
      << Visit(3, 702, "10.01.2024", 5, 1, {}, vis);
  // 10.2: no card number on the visit; a card of the visit's department with a number, or of another only.
  sql << Visit(4, 703, "11.01.2024", 1, 1, {}, v({{"PRSCRD_NMB", Null}}))
      << "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (703, 31, '55')"
      << Visit(5, 704, "11.01.2024", 5, 1, {}, v({{"PRSCRD_NMB", Null}}))
      << "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (704, 32, '56')";
  // 10.3: no goal; 10.14: form of care 4.
  sql << Visit(6, 705, "12.01.2024", 1, 1, {}, v({{"VISGL_CD", Null}, {"MDHLPFRM_ID", 4}}));
  // 10.4/10.5: a chained service with its partner (no hit) and without it; 1.2.3.013 alone.
  sql << Visit(7, 706, "12.01.2024", 1, 1, {}, vis, {{"USL_CD", 1}})
      << DcRow("VISITUSL", {{"VISUSL_ID", 71}, {"VISMD_CD", 7}, {"USL_CD", 2}, {"TPP_CD", 1}, {"OSSIDACCTP_ID", 0}})
      << Visit(8, 707, "13.01.2024", 1, 1, {}, vis, {{"USL_CD", 1}})
      << Visit(9, 707, "14.01.2024", 1, 1, {}, vis, {{"USL_CD", 3}});
  // 10.8: the goal not among the service's goals (visit 8 has none listed), by both doctors of set 5.
  sql << Visit(10, 708, "15.01.2024", 5, 1, {}, v({{"VISGL_CD", 1}}), {{"USL_CD", 3}});
  // 10.9: goal 1.3 with C50.1 (not), goal 1.0 with C50.1, D70 with C34.
  sql << Visit(11, 709, "15.01.2024", 1, 1, {{1, "C501"}}, v({{"VISGL_CD", 1}}))
      << Visit(12, 709, "16.01.2024", 1, 1, {{1, "C501"}}, vis) << Visit(13, 709, "17.01.2024", 1, 1, {{1, "D70"}, {2, "C34"}}, vis);
  // 10.11: an adult with U071 without drugs; a 17-year-old; an adult with Z34.0 accompanying.
  sql << Visit(14, 709, "18.01.2024", 1, 1, {{1, "U071"}}, vis) << Visit(15, 710, "18.01.2024", 1, 1, {{1, "U071"}}, vis)
      << Visit(16, 712, "18.01.2024", 1, 1, {{1, "U071"}, {2, "Z340"}}, vis);
  // 10.13: a service without its main medical service, one with a main one not linked to it.
  sql << Visit(17, 711, "19.01.2024", 1, 1, {}, vis, {{"USL_CD", 4}})
      << Visit(18, 711, "20.01.2024", 1, 1, {}, vis, {{"USL_CD", 4}, {"OPER_ID", 1}});
  // The visits of these checks share patients, so 707, 708 and 709 can occur in more than one
  // report.
  ExecCommitted(sql);
  const char* fio = "ФИО: Иванова Анна Петровна";
  auto l = [fio](const char* a, const char* b) { return QString::fromUtf8(a) + QString::fromUtf8(fio) + QString::fromUtf8(b); };
  // 10.1 wants two visits, so the one visit of 702 with two doctors of the speciality is no hit.
  // In 10.2 the card of 703 is for the visit's department and has a number, while the card of 704
  // is for another one; 704 is found through either doctor of its staff set and printed once. 10.5
  // prints a line per staff member, 10.8 one line per visit and an empty one after it. In 10.9
  // goal 1.3 with C501 is accepted and goal 1.0 is not.
  const TDcCase cases[] = {
      {10, 1, "-1", "*** Предупреждение 10.1 *** (Несколько разовых посещений по одной специальности в один день)",
       {l("Код: 701 ", " Дата: 10.01.2024 Спец: 76")}},
      {10, 2, "-1", "*** Ошибка 10.2 *** (Не найден № амбулаторной карты или не указано подразделение оказания услуги)",
       {l("Код: 704 ", " (Подразделение: 01 Терапия)")}},
      {10, 2, "71,60", "*** Ошибка 10.2 *** (Не найден № амбулаторной карты или не указано подразделение оказания услуги)",
       {l("Код: 704 ", " (Подразделение: 01 Терапия)")}},
      {10, 2, "12,60", nullptr, {}},
      {10, 4, "-1", "*** Предупреждение 10.4 *** (Введена неполная цепочка услуг)",
       {l("Код: 707 ", ", Ж, 15.03.1980 Дата: 13.01.2024, Врач: 12, Усл: A, Приём")}},
      {10, 5, "-1", "*** Предупреждение 10.5 *** (Отсутствие парной услуги для подушевого норматива)",
       {l("Код: 707 ", ", Ж, 15.03.1980 Дата: 13.01.2024, Врач: 12, Усл: (J1) 1.1.3.039"),
        l("Код: 707 ", ", Ж, 15.03.1980 Дата: 14.01.2024, Врач: 12, Усл: (J3) 1.2.3.013"),
        // one line per member of the staff set
        l("Код: 708 ", ", Ж, 15.03.1980 Дата: 15.01.2024, Врач: 70, Усл: (J3) 1.2.3.013"),
        l("Код: 708 ", ", Ж, 15.03.1980 Дата: 15.01.2024, Врач: 71, Усл: (J3) 1.2.3.013")},
       true},
      {10, 8, "-1", "*** Ошибка 10.8 *** (Цель посещения не соответствует коду услуги)",
       {l("Код: 708 ", ", Ж, 15.03.1980 Дата: 15.01.2024, Медперсонал: Гусев Г.; Демин Д."), ""}},
      {10, 8, "70,71", "*** Ошибка 10.8 *** (Цель посещения не соответствует коду услуги)",
       {l("Код: 708 ", ", Ж, 15.03.1980 Дата: 15.01.2024, Медперсонал: Гусев Г.; Демин Д."), ""}},
      {10, 8, "12", nullptr, {}},
      {10, 9, "-1", "*** Ошибка 10.9 *** (Цель посещения не соответствует диагнозу ЗНО)",
       {l("Код: 709 ", "; Дата: 16.01.2024; МедПерс: Акулова А.; Цель посещ: 1.0"),
        l("Код: 709 ", "; Дата: 17.01.2024; МедПерс: Акулова А.; Цель посещ: 1.0")}},
      {10, 11, "-1",
       "*** Ошибка 10.11 *** (Не указаны сведения о введенном лекарственном препарате или вес пациента)",
       {l("Код: 709, ", ", Дата посещ: 18.01.2024")}},
      {10, 13, "-1", "*** Ошибка 10.13 *** (Недопустимая медицинская услуга)",
       {"Код: 711 ФИО: Иванова Анна ; Дата: 19.01.2024; МедПерс: Акулова А.; Услуга: 2.1; Не задан код основной "
        "медицинской услуги!",
        "Код: 711 ФИО: Иванова Анна ; Дата: 20.01.2024; МедПерс: Акулова А.; Услуга: 2.1; Недопустимая основная "
        "медицинская услуга: A01 !"},
       true},
      {10, 14, "-1", "*** Ошибка 10.14 *** (Не указано значение поля \"Форма медпомощи\")",
       {l("Код: 705 ", " (Дата: 12.01.2024)")}},
  };
  // 10.3 is not in the table because its lines do not begin with their number.
  for (const TDcCase& c : cases) DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); }, c);
  // 10.3 begins its lines with the payment kind, each followed by an empty line.
  EXPECT_EQ(Run(10, 3), QStringList({"", "*** Предупреждение 10.3 *** (Не указана цель посещения)", "",
                                     l("Вид оплаты: 1 ОМС; 1 Код: 705 ", ", Ж, 15.03.1980 Дата: 12.01.2024, Медперсонал: Акулова А."),
                                     ""}))
      << Run(10, 3).join("\n").toStdString();
}

TEST_F(DataCheckGroups, CompletedCaseChecks) {
  QStringList sql;
  for (int p = 801; p <= 806; ++p) sql << Person(p, "15.03.1980", "Иванова");
  // The flag columns are written as 0 in each case row. The dates are variants, so a case can lack
  // its beginning, like case 1, or its end, like case 7.
  auto cs = [](int id, int prs, const QVariant& beg, const QVariant& end, const char* ds) {
    return DcRow("PERSSLUCH", {{"PRSSL_ID", id}, {"PRS_CD", prs}, {"PRSSL_DT_BEG", beg}, {"PRSSL_DT_END", end},
                               {"TPP_CD", 1}, {"OSSIDACCTP_ID", 0}, {"DSUN_CD", QString::fromLatin1(ds)},
                               {"PRSSL_MOBILE", 0}, {"PRSSL_REHAB", 0}, {"PRSSL_RQST_CALC", 0}, {"PRSSL_SCHM_VALID", 0},
                               {"PRSSL_USL_PAY", 0}});
  };
  // Ties a visit's service to a case and says whether that visit closes it. The parameter hides
  // the lambda of the same name above, which is not needed inside.
  auto in = [](int cs, bool closing) { return TCols{{"PRSSL_ID", cs}, {"PRSSL_CLOSED", closing ? 1 : 0}}; };
  // Case 1 without a begin date, closed by a visit of a two-member staff set, ending after its last visit.
  sql << cs(1, 801, Null, "15.01.2024", "J06") << Visit(1, 801, "10.01.2024", 2, 1, {{1, "J06"}}, {}, in(1, true))
      << Visit(2, 801, "12.01.2024", 1, 1, {{1, "J06"}}, {}, in(1, false));
  // Case 2 of one visit; case 3 of four visits, one of them by doctor 12.
  sql << cs(2, 802, "05.01.2024", "05.01.2024", "I100") << Visit(3, 802, "05.01.2024", 1, 1, {}, {}, in(2, true))
      << cs(3, 803, "02.01.2024", "04.01.2024", "K29") << Visit(4, 803, "02.01.2024", 1, 1, {}, {}, in(3, false))
      << Visit(5, 803, "03.01.2024", 3, 1, {}, {}, in(3, false)) << Visit(6, 803, "04.01.2024", 3, 1, {}, {}, in(3, false))
      << Visit(7, 803, "04.01.2024", 3, 1, {}, {}, in(3, true));
  // Cases 4 and 5 of one patient overlapping.
  sql << cs(4, 804, "01.01.2024", "10.01.2024", "J06") << cs(5, 804, "05.01.2024", "20.01.2024", "J06");
  // Case 6 with a visit outside it of its payment kind and diagnosis, and one of another payment kind.
  sql << cs(6, 805, "01.01.2024", "20.01.2024", "K30") << Visit(8, 805, "10.01.2024", 1, 1, {{1, "K30"}}, {}, {{"USL_CD", 7}})
      << Visit(9, 805, "11.01.2024", 1, 2, {{1, "K30"}}, {}, {{"USL_CD", 7}});
  // Case 7 open, with a visit in the period.
  sql << cs(7, 806, "08.01.2024", Null, "J06") << Visit(10, 806, "10.01.2024", 1, 1, {{1, "J06"}}, {}, in(7, false));
  // 8.12: two planned visits of one diagnosis outside cases (and one not planned);
  // 8.13: J20 and J21 alike, outside cases.
  const TCols planned = {{"MDHLPFRM_ID", 3}};
  // The similar-diagnosis table maps both J20 and J21 to J209. That common code is what lets 8.13
  // put two visits with different diagnoses on one line, printed as J20.9.
  sql << "INSERT INTO USL (USL_CD) VALUES (7)" << "INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('J20', 'J209')"
      << "INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('J21', 'J209')"
      << Visit(11, 806, "15.01.2024", 1, 1, {{1, "M54"}}, planned, {{"USL_CD", 7}})
      << Visit(12, 806, "16.01.2024", 3, 1, {{1, "M54"}}, planned, {{"USL_CD", 7}})
      << Visit(13, 804, "25.01.2024", 1, 1, {{1, "M54"}}, {}, {{"USL_CD", 7}})
      << Visit(14, 804, "26.01.2024", 1, 1, {{1, "M54"}}, planned, {{"USL_CD", 7}})
      << Visit(15, 803, "17.01.2024", 1, 1, {{1, "J20"}}, {}, {{"USL_CD", 7}})
      << Visit(16, 803, "18.01.2024", 3, 1, {{1, "J21"}}, {}, {{"USL_CD", 7}});
  // Patient 803 to 806 serve several checks at once, so a visit added for one of them can change
  // the counts expected by another, 8.15 above all.
  ExecCommitted(sql);
  // Every head line of group 8 in this test starts alike, with a comma after the code, so only the
  // ending is passed.
  auto l = [](int prs, const char* rest) {
    return QStringLiteral("Код: %1, ФИО: Иванова Анна Петровна%2").arg(prs).arg(QString::fromUtf8(rest));
  };
  // Staff sets shape several numbers. Case 1 has one closing visit with two staff members, which
  // gives two lines in 8.2 and 8.3 and a count of 2 in 8.4. For doctor 12 alone, case 3 has one
  // visit and joins 8.5, and for the same reason it leaves 8.11, where four visits are needed. 8.7
  // finds cases 4 and 5, since 05.01 to 10.01 belongs to both. In 8.12 the planned visit of 804
  // stands alone, because the other one has no form of help.
  const TDcCase cases[] = {
      {8, 1, "-1", "*** Предупреждение 8.1 *** (Разовое посещение с видом оплаты в период ЗС)",
       {l(805, ", Дата: 10.01.2024, Врач: 12, Спец: 2, ЗС: 6, Усл: 7")}},
      {8, 1, "60", nullptr, {}},
      // one line per member of the closing visit's staff set
      {8, 2, "-1", "*** Ошибка 8.2 *** (Дата начала ЗС не соответствует минимальной дате посещения для ЗС)",
       {l(801, ", ИдСлуч: 1"), l(801, ", ИдСлуч: 1")}},
      {8, 3, "-1", "*** Ошибка 8.3 *** (Дата конца ЗС не соответствует максимальной дате посещения для ЗС)",
       {l(801, ", ИдСлуч: 1"), l(801, ", ИдСлуч: 1")}},
      {8, 3, "57", "*** Ошибка 8.3 *** (Дата конца ЗС не соответствует максимальной дате посещения для ЗС)",
       {l(801, ", ИдСлуч: 1")}},
      {8, 4, "-1", "*** Ошибка 8.4 *** (Неоднозначное количество признаков закрытия ЗС)", {l(801, ", ИдСлуч: 1, Кол: 2")}},
      {8, 5, "-1", "*** Предупреждение 8.5 *** (Количество посещений врача в рамках одного ЗС равно 1)",
       {l(802, ", ИдСлуч: 2, DS: I10.0, Врач: 12, ДатаРожд: 15.03.1980")}},
      {8, 5, "12", "*** Предупреждение 8.5 *** (Количество посещений врача в рамках одного ЗС равно 1)",
       // of the four visits of case 3 only one is doctor 12's
       {l(802, ", ИдСлуч: 2, DS: I10.0, Врач: 12, ДатаРожд: 15.03.1980"),
        l(803, ", ИдСлуч: 3, DS: K29, Врач: 60, ДатаРожд: 15.03.1980")}},
      {8, 6, "-1", "*** Предупреждение 8.6 *** (Количество ЗС для одного пациента больше 1)", {l(804, ", Кол: 2")}},
      {8, 7, "-1", "*** Предупреждение 8.7 *** (ЗС с наложением дат)", {l(804, ", ИдСлуч1: 4, ИдСлуч2: 5")}},
      {8, 8, "-1",
       "*** Предупреждение 8.8 *** (Врачебное посещение с видом оплаты ОМС и ЗС за период с одинаковым основным DS)",
       {l(805, ", ИдСлуч: 6, Усл: , DS: K30, ДатаКон: 20.01.2024"), "                    Дата: 10.01.2024, Врач: 12, Спец: 2"},
       true},
      {8, 9, "-1", "*** Предупреждение 8.9 *** (Не закрыт ЗС при наличии посещений за период)",
       {l(806, ", ИдСлуч: 7"), "     Дата: 10.01.2024, Мед перс: Акулова А., DS: J06"}, true},
      {8, 11, "-1", "*** Предупреждение 8.11 *** (Количество посещений в ЗС больше 3)", {l(803, ", ИдСлуч: 3, КолПосещ: 4")}},
      {8, 11, "12", nullptr, {}},
      {8, 12, "-1", "*** Предупреждение 8.12 *** (Посещения с одинаковыми DS не входящие в ЗС (> 1 посещения))",
       {l(806, ", DS: M54, КолПосещ: 2"), "     Дата: 15.01.2024, Мед перс: Акулова А., ВидОпл: 1",
        "     Дата: 16.01.2024, Мед перс: Волков В., ВидОпл: 1"},
       true},
      {8, 12, "60", nullptr, {}},
      {8, 13, "-1", "*** Предупреждение 8.13 *** (Посещения с подобными DS не входящие в ЗС (> 1 посещения)",
       {l(803, ", DSПодобия: J20.9, КолПосещ: 2"), "     Дата: 17.01.2024, Мед перс: Акулова А., DS: J20",
        "     Дата: 18.01.2024, Мед перс: Волков В., DS: J21", ""},
       true},
      // a visit outside cases within the case's dates; the visits are listed
      // through the case's own services, which case 6 has none of
      {8, 14, "-1", "*** Предупреждение 8.14 *** (Разовое посещение внутри периода ЗС)",
       {l(805, ", ЗС: 6, 01.01.2024 - 20.01.2024, DS: K30"), ""}, true},
      {8, 14, "60", nullptr, {}},
      {8, 15, "-1", "*** Предупреждение 8.15 *** (Посещения группы разных специалистов (>= 2), не вошедшие в ЗС)",
       {l(803, ", Кол: 2"), "     Дата: 17.01.2024, Мед перс: Акулова А., DS: J20",
        "     Дата: 18.01.2024, Мед перс: Волков В., DS: J21", l(806, ", Кол: 2"),
        "     Дата: 10.01.2024, Мед перс: Акулова А., DS: J06", "     Дата: 15.01.2024, Мед перс: Акулова А., DS: M54",
        "     Дата: 16.01.2024, Мед перс: Волков В., DS: M54"}},
      {8, 16, "-1", "*** Предупреждение 8.16 *** (Разовое посещение в отчетый период, где закрыт ЗС)",
       {l(803, ", ЗС: 3, 02.01.2024 - 04.01.2024, Услуга: , DS: K29"),
        "     Дата: 17.01.2024, Врач: 12, Спец: 2, DS: J20, Услуга: ",
        "     Дата: 18.01.2024, Врач: 60, Спец: 45, DS: J21, Услуга: ", ""},
       true},
  };
  // The last case has the doctor set "-1", which the direct run below inherits.
  for (const TDcCase& c : cases) DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); }, c);

  // Cancel pressed during 8.15 stops it inside its statement: nothing printed, no window is left.
  Cat.SetAllChecked(false);
  // Index 14 of the eighth group is 8.15, the check that had hits in the table above. The empty
  // result below is therefore due to the cancel.
  Cat.Grp(7)->Det(14)->Checked = true;
  QStringList lines;
  // A zero timer fires when the event loop next turns, and that happens inside ExecChecks, once
  // the panel exists. The guard covers a turn without a panel: nothing would be pressed then, the
  // run would succeed and the next expectation would fail.
  QTimer::singleShot(0, [this] {
    if (Dm->Indic) Dm->Indic->btnCancel->click();
  });
  // One check is ticked, so the message can be compared exactly, number included.
  EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, lines));
  EXPECT_EQ(Dm->LastErrMsg, "Проверка: 8.15 (Операция прервана пользователем.)");
  EXPECT_EQ(lines.size(), 0) << lines.join("\n").toStdString();
  // The same condition as in the cancel tests: the panel may exist but must not be visible.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TfrmIndic*>(w) && w->isVisible());
}

namespace {
// A case of account kind 0 and payment kind 1 with the goal 1, and more columns.
QString DcCase(int id, int prs, const QVariant& beg, const QVariant& end, const TCols& more = {}) {
  // A complete case row: goal 1, payment kind 1, account kind 0 and the flags at 0. Tests name
  // only what differs.
  TCols c = {{"PRSSL_ID", id},     {"PRS_CD", prs},       {"PRSSL_DT_BEG", beg},     {"PRSSL_DT_END", end},
             {"TPP_CD", 1},        {"OSSIDACCTP_ID", 0},  {"VISGL_ID", 1},           {"PRSSL_MOBILE", 0},
             {"PRSSL_REHAB", 0},   {"PRSSL_RQST_CALC", 0}, {"PRSSL_SCHM_VALID", 0}, {"PRSSL_USL_PAY", 0}};
  // Unlike Visit and Course, this helper lets the extra columns change a default. An entry with
  // the same name, compared as text, has its value replaced, and any other is appended.
  // {"VISGL_ID", Null} thus gives a case without a goal, and {"TPP_CD", 2} one of another payment
  // kind, each with the column named once.
  for (const auto& m : more) {
    auto it = std::find_if(c.begin(), c.end(), [&m](const auto& x) { return QLatin1String(x.first) == QLatin1String(m.first); });
    if (it != c.end()) it->second = m.second;
    else c.push_back(m);
  }
  return DcRow("PERSSLUCH", c);
}
}  // namespace

TEST_F(DataCheckGroups, ExaminationServiceAndDiagnosisCaseChecks) {
  QStringList sql = {
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_DT_BEG) VALUES (1, '1.0', '01.01.2000')",
      "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Профосмотр')",
      "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME, DSPTP_ID) VALUES (2, 'Диспансеризация', 'ДВ1')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'A01', 'Приём', '01.01.2012')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (2, 'A02', 'Осмотр', '01.01.2012')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, SELR_CD) VALUES (21, '2.1', 3)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, SELR_CD) VALUES (22, '2.2', 1)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (23, '1.1.3.065')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_PRSDIR_REQ) VALUES (24, '2.4', 1)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_UET_MIN, USL_UET_MAX) VALUES (25, '2.5', 1, 2)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_UET_MIN) VALUES (26, '2.6', 1)",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_OPER_REQ) VALUES (27, '2.7', 1)",
      "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (1, 27, 2, '01.01.2012')",
  };
  // Patient 826 was born in 2010 and is a child in the period, which is why 8.19 is expected to
  // list 825 and not 826.
  for (int p = 821; p <= 831; ++p) sql << Person(p, p == 826 ? "01.06.2010" : "15.03.1980", "Петрова");
  // Two patients written out by hand because Person always gives the same patronymic: 832 has none
  // and 833 has one with an apostrophe. The apostrophe is doubled for the INSERT and printed once.
  // 8.26 has to cope with both names.
  sql << "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (832, '15.03.1980', 0, 0)"
      << "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE, USER_ID) VALUES (832, 'Петрова', "
         "'Анна', 'Ж', '01.01.2000', 1)"
      << "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (833, '15.03.1980', 0, 0)"
      << "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, USER_ID) VALUES "
         "(833, 'Петрова', 'Анна', 'О''Нил', 'Ж', '01.01.2000', 1)";
  // The closing mark decides which visit ends the case. Extra columns are appended, mostly the
  // operation and the quantity of the service.
  auto in = [](int cs, bool closing, const TCols& more = {}) {
    TCols c{{"PRSSL_ID", cs}, {"PRSSL_CLOSED", closing ? 1 : 0}};
    c.insert(c.end(), more.begin(), more.end());
    return c;
  };
  // An operation for visits that should not be hits of 8.23, which lists the visits of a case
  // without one.
  const TCols op1 = {{"OPER_ID", 1}};
  // 8.10, 8.20, 8.21: examination case 1 (dispensary kind) with three social
  // statuses (ended before, begun on its first day, covering); case 2 without
  // any; J06 of two disease characters; a service without a diagnosis.
  sql << DcCase(1, 821, "10.01.2024", "20.01.2024", {{"DSUN_CD", "Z000"}, {"USL_CD", 21}})
      << "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (1, 2)"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRSSCST_DT_BEG, PRSSCST_DT_END) VALUES (1, 821, '01.01.2020', "
         "'31.12.2023')"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRSSCST_DT_BEG) VALUES (2, 821, '10.01.2024')"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRSSCST_DT_BEG) VALUES (3, 821, '01.01.2023')"
      << Visit(1, 821, "10.01.2024", 1, 1, {{1, "J06"}}, {}, in(1, true))
      << Visit(2, 821, "12.01.2024", 1, 1, {{1, "J06"}, {2, "R05"}}, {}, in(1, false))
      << Visit(3, 821, "13.01.2024", 1, 1, {}, {}, in(1, false)) << "UPDATE VISITDS SET DSCH_CD = VISUSL_ID"
      << DcCase(2, 822, "10.01.2024", "20.01.2024", {{"DSUN_CD", "Z001"}})
      << "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (2, 1)";
  // 8.17: a service of another selection kind; 8.22: no goal.
  sql << DcCase(3, 823, "02.01.2024", "04.01.2024", {{"USL_CD", 22}, {"VISGL_ID", Null}});
  // 8.18: the other cases of the preventive service end 214 days before, 705 after and long before.
  for (const auto& [id, end] : std::vector<std::pair<int, const char*>>{
           {4, "15.01.2024"}, {5, "15.06.2023"}, {6, "20.12.2025"}, {7, "01.01.2020"}})
    sql << DcCase(id, 824, "01.01.2020", QString::fromLatin1(end), {{"USL_CD", 23}});
  // 8.19: an adult's and a child's case closed with U071 whose visit has a drug record and no weight.
  sql << DcCase(8, 825, "05.01.2024", "10.01.2024") << Visit(10, 825, "10.01.2024", 1, 1, {{1, "U071"}}, {}, in(8, true))
      << "INSERT INTO DRUGCOVID (DRGCVD_ID, VISMD_ID) VALUES (1, 10)"
      << DcCase(9, 826, "05.01.2024", "10.01.2024") << Visit(11, 826, "10.01.2024", 1, 1, {{1, "U071"}}, {}, in(9, true));
  // 8.23: a case of payment kind 2 with a service without an operation.
  sql << DcCase(10, 827, "05.01.2024", "06.01.2024", {{"TPP_CD", 2}})
      << Visit(12, 827, "06.01.2024", 1, 2, {}, {}, in(10, true));
  // 8.24: a service that needs a referral; 8.27: 3 UET against 1-2, and against a missing maximum.
  sql << DcCase(11, 828, "03.01.2024", "05.01.2024", {{"USL_CD", 24}})
      << DcCase(12, 829, "03.01.2024", "05.01.2024", {{"USL_CD", 25}})
      << Visit(13, 829, "05.01.2024", 1, 1, {}, {}, in(12, true, {{"OPER_ID", 1}, {"VISUSL_UET_CNT", 1}, {"VISUSL_UET_QTTY", 3}}))
      << DcCase(13, 830, "03.01.2024", "05.01.2024", {{"USL_CD", 26}})
      << Visit(14, 830, "05.01.2024", 1, 1, {}, {}, in(13, true, {{"OPER_ID", 1}, {"VISUSL_UET_CNT", 1}, {"VISUSL_UET_QTTY", 3}}));
  // 8.25: services without an operation, with one not allowed (A01) and one allowed (A02).
  sql << DcCase(14, 831, "01.01.2024", "05.01.2024", {{"USL_CD", 27}})
      << Visit(15, 831, "02.01.2024", 1, 1, {}, {}, in(14, false))
      << Visit(16, 831, "03.01.2024", 1, 1, {}, {}, in(14, false, op1))
      << Visit(17, 831, "04.01.2024", 1, 1, {}, {}, in(14, true, {{"OPER_ID", 2}}));
  // 8.26: two main diagnoses, for patients without a patronymic and with a quote in it.
  for (int prs : {832, 833})
    sql << DcCase(prs - 817, prs, "02.01.2024", "06.01.2024")
        << Visit(prs * 10, prs, "02.01.2024", 1, 1, {{1, "J06"}}, {}, in(prs - 817, false, op1))
        << Visit(prs * 10 + 1, prs, "06.01.2024", 1, 1, {{1, "K29"}}, {}, in(prs - 817, true, op1));
  // The cases are numbered so that their patients are easy to find: case 1 belongs to 821, case 2
  // to 822, and the last two, 15 and 16, to 832 and 833 by subtracting 817.
  ExecCommitted(sql);
  const QString fio = QStringLiteral("Петрова Анна Петровна");
  // The separator is a parameter once more, since some checks of the group print a comma after the
  // code and others a blank.
  auto l = [&fio](int prs, const char* sep, const char* rest) {
    return QStringLiteral("Код: %1%2ФИО: %3%4").arg(prs).arg(QLatin1String(sep), fio, QString::fromUtf8(rest));
  };
  // 8.10 rejects a status that ended before the examination and one that began on its first day,
  // and accepts the one from 2023; 822 has none and prints empty dates. 8.18 counts the days
  // between case ends: 15.06.2023 to 15.01.2024 is 214, and the later 20.12.2025 gives -705, also
  // below the limit. In 8.20 and 8.21 J06 of case 1 has two disease characters because the update
  // set them to the service numbers 1 and 2. 8.27 passes over case 13, whose service has no
  // maximum.
  const TDcCase cases[] = {
      {8, 10, "-1", "*** Предупреждение 8.10 *** (Отсутствие записи о социальном статусе у пациента при медобследовании "
                    "/ дата начала соц. статуса выходит за границы периода обследования)",
       {l(821, " ", ", ДатаНачОбсл: 10.01.2024 ДатаКонОбсл: 20.01.2024, ДатаНачСоцСтат: 01.01.2020 ДатаКонСоцСтат: 31.12.2023"),
        l(821, " ", ", ДатаНачОбсл: 10.01.2024 ДатаКонОбсл: 20.01.2024, ДатаНачСоцСтат: 10.01.2024 ДатаКонСоцСтат: "),
        l(822, " ", ", ДатаНачОбсл: 10.01.2024 ДатаКонОбсл: 20.01.2024, ДатаНачСоцСтат:  ДатаКонСоцСтат: ")}},
      {8, 17, "-1", "*** Ошибка 8.17 *** (В ЗС указана услуга не соответствующая виду выборки для ЗС)",
       {l(823, ", ", ", ЗС: 3, Услуга: 22")}},
      {8, 18, "-1", "*** Ошибка 8.18 *** (Со дня проведения предыдущего профосмотра (1.1.3.065) прошло менее 2-х лет)",
       {l(824, ", ", ", ЗС: 4, ДатаКон: 15.01.2024, ДатаКонПред: 15.06.2023, КолДней: 214"),
        l(824, ", ", ", ЗС: 4, ДатаКон: 15.01.2024, ДатаКонПред: 20.12.2025, КолДней: -705")}},
      {8, 19, "-1", "*** Ошибка 8.19 *** (Не указаны сведения о введенном лекарственном препарате или вес пациента)",
       {l(825, ", ", ", ЗС леч: 8, Даты: 05.01.2024 - 10.01.2024")}},
      {8, 20, "-1", "*** Предупреждение 8.20 *** (Медобследование: различные значения характера заболевания для одного DS)",
       {l(821, " ", ", ЗС: 1, DS: J06, КолХарЗаб: 2")}},
      {8, 21, "-1", "*** Ошибка 8.21 *** (Медобследование: некорретный DS при закрытии ЗС)",
       {l(821, " ", ", ЗС: 1, DS_закрытия: Z000, DS_при_обследов: J06")}},
      {8, 22, "-1", "*** Ошибка 8.22 *** (Не указана цель посещения для ЗС)",
       {l(823, " ", ", Ж, 15.03.1980 ДатаНач: 02.01.2024, ДатаКон: 04.01.2024")}},
      // case 1 has a dispensary examination kind; case 10 another payment kind
      {8, 23, "-1", "*** Ошибка 8.23 *** (Не указана медицинская услуга для посещений входящих в ЗС)",
       {l(825, ", ", ", ИдСлуч: 8; Дата: 10.01.2024; Meд перс: Акулова А."),
        l(826, ", ", ", ИдСлуч: 9; Дата: 10.01.2024; Meд перс: Акулова А."),
        l(831, ", ", ", ИдСлуч: 14; Дата: 02.01.2024; Meд перс: Акулова А.")},
       true},
      {8, 23, "60", nullptr, {}},
      {8, 24, "60", "*** Ошибка 8.24 *** (Отсутствие исходящего направления для диагностической услуги)",
       {l(828, " ", "; Дата нач: 03.01.2024; Дата кон: 05.01.2024; Услуга: 2.4")}},
      {8, 25, "-1", "*** Ошибка 8.25 *** (Недопустимая медицинская услуга для ЗС)",
       {l(831, " ", "; Дата нач: 01.01.2024; Дата кон: 05.01.2024; МедПерс: Акулова А.; Услуга: 2.7; Не задан код "
                    "основной медицинской услуги!"),
        l(831, " ", "; Дата: 03.01.2024; МедПерс: Акулова А.; Услуга: 2.7; Недопустимая основная медицинская услуга: A01 !")},
       true},
      {8, 25, "60", nullptr, {}},
      {8, 26, "-1", "*** Предупреждение 8.26 *** (Различные диагнозы внутри ЗС)",
       {"Код: 832 ФИО: Петрова Анна ; ИдСлуч: 15, Дата нач: 02.01.2024; Дата кон: 06.01.2024; Количество различных "
        "основных диагнозов равно 2 > 1!",
        "Код: 833 ФИО: Петрова Анна О'Нил; ИдСлуч: 16, Дата нач: 02.01.2024; Дата кон: 06.01.2024; Количество различных "
        "основных диагнозов равно 2 > 1!"}},
      {8, 27, "-1", "*** Ошибка 8.27 *** (Недопустимое количество УЕТ для ЗС)",
       {l(829, ", ", ", ИдСлуч: 12; Услуга: 2.5; УЕТ: 3.00; Min-Max: 1.00 - 2.00")}},
  };
  // 8.24 is run for doctor 60 although case 11 has no visits at all, and the case is still
  // expected.
  for (const TDcCase& c : cases) DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); }, c);
  // 8.23 takes the payment kind of the setting.
  GlbVarGet(Obj.get())->TppCdOms = 2;
  // With kind 2 as the setting, case 10 becomes the only hit of 8.23 and the cases of kind 1 drop
  // out. The line begins with number 1 again, as in any new run.
  DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); },
           {8, 23, "-1", "*** Ошибка 8.23 *** (Не указана медицинская услуга для посещений входящих в ЗС)",
            {l(827, ", ", ", ИдСлуч: 10; Дата: 06.01.2024; Meд перс: Акулова А.")}});
}

TEST_F(DataCheckGroups, TheExaminationSchemeCheckGivesOneEntry) {
  // Cases 1 and 2 of one examination kind lack the obligatory service of
  // their scheme; case 3 has two kinds and is not compared.
  QStringList sql = {
      "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (3, 'Профосмотр')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (3, 'A03', 'Осмотр', '01.01.2012')",
      "INSERT INTO USL (USL_CD, USL_CDE) VALUES (28, 'U28')",
      "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (1, 28, 3, '01.01.2012')",
      "INSERT INTO TMPLMEDEXM (MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_REQ) VALUES (3, 28, 1, 1)",
  };
  // Patients 841 to 843 have no person rows; this report names them by code. The price is 50 times
  // the case number, so the sums 50.00 and 100.00 show which case each part belongs to, and a
  // 150.00 would betray case 3.
  for (int cs : {1, 2, 3})
    sql << DcCase(cs, 840 + cs, "02.01.2024", "06.01.2024")
        << QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (%1, 3)").arg(cs)
        << QStringLiteral("INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_PRICE) VALUES (%1, %1, 28, %2)")
               .arg(cs)
               .arg(cs * 50);
  // The second examination kind goes to case 3 only, and a case with two kinds is left out of the
  // comparison.
  sql << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (4, 'Второй')"
      << "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (3, 4)";
  ExecCommitted(sql);
  // The report is one list entry that contains line breaks, with no numbers, so the expected list
  // has four elements whatever the number of cases. A text appended per line would fail here even
  // with the same words.
  EXPECT_EQ(Run(8, 28), QStringList({"", "8.28 *П* Несоответствие оказанных услуг схеме обследования для ЗС", "",
                                     "Код ЗС: 1, Код пациента: 841\nСписок обязательных услуг\nГруппа: 1; Код услуги: "
                                     "U28, Медиц. услуга: A03, Осмотр, Стоимость: 50.00\nСумма уменьшения стоимости "
                                     "ЗС: 50.00\nКод ЗС: 2, Код пациента: 842\nСписок обязательных услуг\nГруппа: 1; "
                                     "Код услуги: U28, Медиц. услуга: A03, Осмотр, Стоимость: 100.00\nСумма "
                                     "уменьшения стоимости ЗС: 100.00\n"}));
  // An operation no longer valid fails the load of the cases' services: the run stops at 8.28.
  ExecCommitted({"UPDATE OPERATION SET OPER_DT_BEG = NULL"});
  // Done by hand because Run expects success. Index 27 of the eighth group is 8.28.
  Cat.SetAllChecked(false);
  Cat.Grp(7)->Det(27)->Checked = true;
  QStringList lines;
  EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, lines));
  // Both the number of the check and the code of the operation must be in the message, so that a
  // user can tell which entry of the reference book to look at.
  EXPECT_TRUE(Dm->LastErrMsg.startsWith(QStringLiteral("Проверка: 8.28 (")) && Dm->LastErrMsg.contains("A03"))
      << Dm->LastErrMsg.toStdString();
  EXPECT_TRUE(lines.isEmpty());
}

TEST_F(DataCheckGroups, TheSchemeReadForAllCasesAtOnceGivesTheCaseLoadsReport) {
  // Group 1 (A03) is performed in case 4; group 2 has an optional A04 before
  // an obligatory A05, performed in case 5, which takes back only the
  // obligatory list; A05 has two versions, chosen by the case's creation date
  // (case 4 has none: today); service 31 has two operations, so none is its.
  QStringList sql = {
      "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (3, 'Профосмотр')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (3, 'A03', 'Осмотр', '01.01.2012')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (4, 'A04', 'Анализ', '01.01.2012')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG, OPER_DT_END) VALUES (5, 'A05', 'Старая', "
      "'01.01.2012', '31.12.2020')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (6, 'A05', 'Новая', '01.01.2021')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (7, 'A07', 'Прочая', '01.01.2012')",
  };
  // Each entry is a service, its operation, the group in the scheme and whether it is obligatory.
  // Group 2 holds an optional service and an obligatory one; service 31 is alone in group 3.
  const std::vector<std::tuple<int, int, int, int>> usls = {{28, 3, 1, 1}, {29, 4, 2, 0}, {30, 5, 2, 1}, {31, 3, 3, 0}};
  // The service number serves as the key of the link row as well. A single arg fills each
  // occurrence of %1, so service 28 also gets the code U28.
  for (const auto& [usl, oper, grp, req] : usls)
    sql << QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE) VALUES (%1, 'U%1')").arg(usl)
        << QStringLiteral("INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (%1, %1, %2, "
                          "'01.01.2012')")
               .arg(usl)
               .arg(oper)
        << QStringLiteral("INSERT INTO TMPLMEDEXM (MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_REQ) VALUES (3, %1, %2, %3)")
               .arg(usl)
               .arg(grp)
               .arg(req);
  // A second operation for service 31. The report then prints the operation's code and name as
  // empty, which is visible in the expected text as "Медиц. услуга: , ,".
  sql << "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (32, 31, 7, '01.01.2012')";
  // Both cases have the same examination kind and the same services, so the two reports differ
  // through the visits and the creation date.
  for (int cs : {4, 5}) {
    sql << DcCase(cs, 840 + cs, "02.01.2024", "06.01.2024")
        << QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (%1, 3)").arg(cs);
    // The row number combines case and service, 428 to 431 for case 4 and 528 to 531 for case 5.
    // The price is the service number plus a quarter of the case number: service 28 costs 29.25 in
    // case 5, and service 30 costs 31.00 in case 4. Each price thus identifies its row in the
    // report.
    for (const auto& [usl, oper, grp, req] : usls)
      sql << QStringLiteral("INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_PRICE) VALUES (%1, %2, %3, %4)")
                 .arg(cs * 100 + usl)
                 .arg(cs)
                 .arg(usl)
                 .arg(usl + cs * 0.25);
  }
  // Operation 5, the older version of A05, was valid on 10.01.2020. Case 4 keeps no creation date
  // and gets the version valid now.
  sql << "UPDATE PERSSLUCH SET PRSSL_DT_CREATE = '10.01.2020' WHERE PRSSL_ID = 5";
  // The performed operations: A03 in case 4, the older A05 in case 5. They decide which groups of
  // the scheme count as fulfilled.
  sql << Visit(41, 844, "03.01.2024", 1, 1, {}, {}, {{"PRSSL_ID", 4}, {"OPER_ID", 3}})
      << Visit(51, 845, "03.01.2024", 1, 1, {}, {}, {{"PRSSL_ID", 5}, {"OPER_ID", 5}});
  ExecCommitted(sql);
  // The case editor's report of each case, loaded alone.
  TStringList log;
  // The expected text is not typed in but taken from the class that checks one case at a time, so
  // the test compares two ways of reading the same scheme. The case editor's class needs its owner
  // and both details named before Load, and the log is attached before the comparison writes to
  // it. One log serves both cases and collects their reports in order.
  for (int cs : {4, 5}) {
    TPrsSl sl(Obj.get());
    sl.SetId(cs);
    sl.SetOwnerId(840 + cs);
    sl.AddDetail(odPersSluchUsl);
    sl.AddDetail(odPersSluchMdExmTp);
    ASSERT_TRUE(sl.Load()) << sl.LastError().toStdString();
    sl.SetLog(&log);
    ASSERT_TRUE(sl.CheckExamScheme()) << sl.LastError().toStdString();
  }
  // Every line of the log ends with a line break, the last included, to match the single entry
  // that 8.28 prints.
  QString expected;
  for (int i = 0; i < log.Count(); ++i) expected += log.Strings(i) + QLatin1Char('\n');
  // Two partial checks on the reference text guard against a comparison of two wrong but equal
  // reports. Here the version without an end date was chosen for case 4.
  EXPECT_TRUE(expected.contains("Группа: 2; Код услуги: U30, Медиц. услуга: A05, Новая, Стоимость: 31.00"))
      << expected.toStdString();
  // In case 5 the services 28, 29 and 31 remain: 29.25 + 30.25 + 32.25 = 91.75. Service 30 was
  // performed and is missing from the sum, while the optional service of its group stays.
  EXPECT_TRUE(expected.contains("Код ЗС: 5, Код пациента: 845\nСписок обязательных услуг\nГруппа: 1; Код услуги: U28, "
                                "Медиц. услуга: A03, Осмотр, Стоимость: 29.25\nСписок необязательных услуг\nГруппа: 2; "
                                "Медиц. услуга: A04, Анализ, Стоимость: 30.25\nГруппа: 3; Медиц. услуга: , , Стоимость: "
                                "32.25\nСумма уменьшения стоимости ЗС: 91.75\n"))
      << expected.toStdString();
  // section() cuts off the part before case 5, so only case 4 is searched. Its A03 was performed
  // and must not be listed as missing.
  EXPECT_FALSE(expected.section("Код ЗС: 5", 0, 0).contains("A03")) << expected.toStdString();
  EXPECT_EQ(Run(8, 28), QStringList({"", "8.28 *П* Несоответствие оказанных услуг схеме обследования для ЗС", "", expected}));
}

TEST_F(DataCheckGroups, OpenSocialStatusPeriodsListedAndClosedOnConsent) {
  // 901: three open periods; 902: two open ones and a closed one; 903: one
  // open and one closed (not listed).
  QStringList sql = Person(901, "15.03.1980", "Андреева") + Person(902, "20.05.1975", "Борисова") +
                    Person(903, "01.02.1990", "Волкова");
  // Number, patient, beginning and end of each status period; a null end is an open one. The
  // starts of 901 are deliberately not in the order of the numbers, which shows that the
  // correction goes by date.
  const std::vector<std::tuple<int, int, const char*, const char*>> periods = {
      {1, 901, "01.01.2021", nullptr},      {2, 901, "01.06.2021", nullptr}, {3, 901, "01.03.2021", nullptr},
      {4, 902, "01.01.2022", nullptr},      {5, 902, "01.02.2022", nullptr}, {6, 902, "01.01.2020", "31.12.2020"},
      {7, 903, "01.01.2022", nullptr},      {8, 903, "01.01.2020", "31.12.2021"}};
  // Period 2 has status 5 and the others 1. It is the latest open one of 901 and remains open, so
  // status 5 must not occur in the lines about closed periods.
  for (const auto& [id, prs, beg, end] : periods)
    sql << QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) VALUES "
                          "(%1, %2, %3, '%4', %5)")
               .arg(id)
               .arg(prs)
               .arg(id == 2 ? 5 : 1)
               .arg(QLatin1String(beg), end ? QStringLiteral("'%1'").arg(QLatin1String(end)) : QStringLiteral("NULL"));
  ExecCommitted(sql);
  // The report with its numbers, compared in every phase below. 903 has just one open period and
  // is missing.
  const QStringList list = {"", "*** Ошибка 12.9 *** (Список пациентов с неоднозначным определением социального статуса)", "",
                            "1 Код: 901 ФИО: Андреева Анна Петровна, Ж, 15.03.1980, Кол: 3",
                            "2 Код: 902 ФИО: Борисова Анна Петровна, Ж, 20.05.1975, Кол: 2"};
  // Reads the end dates back in the order of the numbers, an open one as an empty text. It opens
  // the write transaction itself and commits it again, so it has to be called between runs, when
  // that transaction is free.
  auto ends = [this] {
    QStringList e;
    TIBTransaction* tr = Obj->IBTrWrite();
    tr->StartTransaction();
    TIBSQL q;
    q.SetTransaction(tr);
    q.SetSQL(QStringLiteral("SELECT PRSSCST_DT_END FROM PERSSOCST ORDER BY PRSSCST_ID"));
    // ExecQuery already delivers the first row, so the loop tests for the end before it reads. The
    // statement is closed before the commit ends its transaction.
    for (q.ExecQuery(); !q.Eof(); q.Next())
      e << (q.Fields(0).IsNull() ? QString() : DateToStr(q.Fields(0).AsDate()));
    q.Close();
    tr->Commit();
    return e;
  };
  // The state before any correction. The refusal and the failed update are both measured against
  // it.
  const QStringList before = ends();
  const QString question = "Обнаружены ошибки в проверке 12.9!\rОткоррректировать программно?";
  {  // Without the correction flag: listed, nothing asked.
    // Each phase has a recorder of its own in a block of its own, so the boxes of one phase are
    // not counted in the next.
    MsgRecorder msgs;
    EXPECT_EQ(Run(12, 9), list);
    EXPECT_TRUE(msgs.Boxes().empty());
  }
  // Stays set for the remaining runs of the test, so each of them may ask the question if it finds
  // something.
  Prm.CorrDataChecked = true;
  {  // No: nothing changes.
    // The answer is queued before the run because the question appears inside it. "No" is also the
    // default button of this box, which the kind confirms. The report is the same as without the
    // flag.
    MsgRecorder msgs;
    msgs.QueueAnswer(false);
    EXPECT_EQ(Run(12, 9), list);
    ASSERT_EQ(msgs.Boxes().size(), 1u);
    EXPECT_EQ(msgs.Boxes()[0].Kind, TMsgKind::YesNoDefNo);
    EXPECT_EQ(msgs.Boxes()[0].Text, question);
    EXPECT_EQ(ends(), before);
  }
  // An update that fails at the second patient: all is rolled back, the
  // correction's lines give way to the cancel line, the error is shown.
  ExecCommitted({"CREATE EXCEPTION E_SCST_TEST 'запрет'",
                 "CREATE TRIGGER PERSSOCST_TEST FOR PERSSOCST BEFORE UPDATE AS BEGIN IF (OLD.PRSSCST_ID = 4) THEN "
                 "EXCEPTION E_SCST_TEST; END"});
  {
    // The trigger refuses period 4, which belongs to 902, after the periods of 901 have been
    // updated. The comparison with the earlier dates at the end therefore covers rows whose update
    // had succeeded.
    MsgRecorder msgs;
    msgs.QueueAnswer(true);
    const QStringList lines = Run(12, 9);
    // One line more than the plain report: the cancel line replaces the lines of the correction,
    // even those already produced for 901.
    ASSERT_EQ(lines.size(), list.size() + 1) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.mid(0, list.size()), list);
    EXPECT_TRUE(lines.last().startsWith("     *** О 12.9 *** Коррекция отменена: ") && lines.last().contains("запрет"))
        << lines.last().toStdString();
    // The question comes first and the error second.
    ASSERT_EQ(msgs.Boxes().size(), 2u);
    EXPECT_TRUE(msgs.Boxes()[1].Text.contains("запрет")) << msgs.Boxes()[1].Text.toStdString();
    EXPECT_EQ(ends(), before);
  }
  // With the trigger gone the same rows can be corrected, starting from the unchanged dates.
  ExecCommitted({"DROP TRIGGER PERSSOCST_TEST"});
  {  // Yes: the correction line, then one line per closed period, latest starts first.
    MsgRecorder msgs;
    msgs.QueueAnswer(true);
    // Each open period but the latest is ended on the day before the next one starts. For 901 the
    // starts are 01.01, 01.03 and 01.06.2021, so the ends become 28.02 and 31.05.2021, and the
    // period from 01.06 stays open. 902 gets 31.01.2022 in the same way.
    EXPECT_EQ(Run(12, 9), list + QStringList({"     *** О 12.9 *** Коррекция данных.",
                                              "  Код: 901, Соц стат: 1; Дата нач: '01.03.2021'; Дата кон: 31.05.2021",
                                              "  Код: 901, Соц стат: 1; Дата нач: '01.01.2021'; Дата кон: 28.02.2021",
                                              "  Код: 902, Соц стат: 1; Дата нач: '01.01.2022'; Дата кон: 31.01.2022"}));
    // In the order of the numbers: period 3 of 901 lies between 1 and 2 by date. The periods that
    // were closed before, 6 and 8, keep their ends.
    EXPECT_EQ(ends(), QStringList({"28.02.2021", "", "31.05.2021", "31.01.2022", "", "31.12.2020", "", "31.12.2021"}));
    // After the correction there is nothing left to find, so the second run prints nothing. No
    // second answer is queued for it.
    EXPECT_TRUE(Run(12, 9).isEmpty());
  }
}

TEST_F(DataCheckGroups, FailuresOfTheCaseContentChecksAreShownAndTheRunGoesOn) {
  // 8.25 and 8.26 meet a patient that no longer exists, 8.20 a column the
  // database no longer has; 8.25 and 8.26 leave no lines, 8.27 still runs.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CD_EXT, USL_OPER_REQ, USL_UET_MIN, USL_UET_MAX) VALUES (27, '2.7', 1, 1, 2)",
                 DcCase(1, 899, "01.01.2024", "05.01.2024", {{"USL_CD", 27}})});
  // One pair of visits serves three checks: the first has no operation (8.25), the two have
  // different main diagnoses (8.26), and the quantity 3 exceeds the maximum of 2 (8.27). The
  // patient 899 has no person row, which stops the first two checks at the name.
  ExecCommitted(Visit(1, 899, "02.01.2024", 1, 1, {{1, "J06"}}, {}, {{"PRSSL_ID", 1}, {"VISUSL_UET_CNT", 1}, {"VISUSL_UET_QTTY", 3}}) +
                Visit(2, 899, "03.01.2024", 1, 1, {{1, "K29"}}, {}, {{"PRSSL_ID", 1}, {"OPER_ID", 5}}));
  // Dependents first, then the column, as the database demands. 8.20 counts the values of exactly
  // this column.
  ExecCommitted({"DROP PROCEDURE OSSID_VISSEL_FILL", "DROP TRIGGER VISITDS_OSSIDPRD", "ALTER TABLE VISITDS DROP DSCH_CD"});
  ErrorCatcher errors;
  MsgRecorder msgs;
  // Four checks, named by position; 8.27 is the last of them and shows that the run survived the
  // others.
  Cat.SetAllChecked(false);
  for (int d : {19, 24, 25, 26}) Cat.Grp(7)->Det(d)->Checked = true;  // 8.20, 8.25, 8.26, 8.27
  QStringList lines;
  ASSERT_TRUE(Dm->ExecChecks(&Prm, &Cat, lines)) << Dm->LastErrMsg.toStdString();
  // Two errors reach the catcher, the missing column and then the missing patient. Another message
  // about the patient comes as a box, so both recorders are needed to see all of it.
  ASSERT_EQ(errors.Messages.size(), 2) << errors.Messages.join("\n").toStdString();
  EXPECT_TRUE(errors.Messages[0].contains("DSCH_CD")) << errors.Messages[0].toStdString();
  EXPECT_TRUE(errors.Messages[1].contains("Пациент с кодом: 899 не найден!")) << errors.Messages[1].toStdString();
  EXPECT_TRUE(msgs.Texts().join("\n").contains("Пациент с кодом: 899 не найден!")) << msgs.Texts().join("\n").toStdString();
  // Header and one hit of 8.27. It prints the case although its patient has no record, and nothing
  // is left of the other three checks.
  ASSERT_EQ(lines.size(), 4) << lines.join("\n").toStdString();
  EXPECT_EQ(lines[1], "*** Ошибка 8.27 *** (Недопустимое количество УЕТ для ЗС)");
}

TEST_F(DataCheckGroups, CaseRowsOfAPatientApartAndTheCaseNumberInTheStatus) {
  // Patient 851 was Борисова at case 51 and Волкова at case 52; Васильева
  // (852) sorts between them, so 8.8 gives 851 a second head line. Both
  // patients have a visit outside their cases with the cases' diagnosis.
  QStringList sql;
  // Written without Person because the two patients need name rows of their own, two for 851 with
  // different dates.
  for (int prs : {851, 852})
    sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (%1, '15.03.1980', 0, 0)")
               .arg(prs);
  sql << "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, USER_ID) VALUES "
         "(851, 'Борисова', 'Анна', 'Петровна', 'Ж', '01.01.2000', 1)"
      << "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, USER_ID) VALUES "
         "(851, 'Волкова', 'Анна', 'Петровна', 'Ж', '10.01.2024', 1)"
      << "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, USER_ID) VALUES "
         "(852, 'Васильева', 'Анна', 'Петровна', 'Ж', '01.01.2000', 1)"
      << "INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (7, '7.1')"
      << DcCase(51, 851, "02.01.2024", "05.01.2024", {{"DSUN_CD", "K30"}})
      << DcCase(52, 851, "15.01.2024", "20.01.2024", {{"DSUN_CD", "K30"}})
      << DcCase(53, 852, "02.01.2024", "05.01.2024", {{"DSUN_CD", "K30"}});
  // Every case gets one closing visit on its last day: the 20th for case 52, the 5th for the
  // others.
  for (int cs : {51, 52, 53})
    sql << Visit(cs, cs == 53 ? 852 : 851, cs == 52 ? "20.01.2024" : "05.01.2024", 1, 1, {{1, "K30"}}, {},
                 {{"PRSSL_ID", cs}, {"PRSSL_CLOSED", 1}, {"USL_CD", 7}});
  // These visits belong to no case and have the cases' diagnosis. The visit of 851 is expected
  // under both cases of that patient.
  sql << Visit(61, 851, "25.01.2024", 1, 1, {{1, "K30"}}, {}, {{"USL_CD", 7}})
      << Visit(62, 852, "26.01.2024", 1, 1, {{1, "K30"}}, {}, {{"USL_CD", 7}});
  ExecCommitted(sql);
  // The %1 is left open in the template and filled with the date for each line.
  const QString detail = QStringLiteral("                    Дата: %1, Врач: 12, Спец: 2");
  const QStringList l88 = Run(8, 8);
  // The lines are ordered by the name valid for the case, and the name of 851 changes on
  // 10.01.2024, between its two cases. The other patient comes in between, so 851 gets numbers 1
  // and 3. The head is printed whenever the patient changes from one row to the next, and not once
  // per patient.
  EXPECT_EQ(l88,
            QStringList({"", "*** Предупреждение 8.8 *** (Врачебное посещение с видом оплаты ОМС и ЗС за период с "
                         "одинаковым основным DS)", "",
                         "1 Код: 851, ФИО: Борисова Анна Петровна, ИдСлуч: 51, Усл: , DS: K30, ДатаКон: 05.01.2024",
                         detail.arg("25.01.2024"),
                         "2 Код: 852, ФИО: Васильева Анна Петровна, ИдСлуч: 53, Усл: , DS: K30, ДатаКон: 05.01.2024",
                         detail.arg("26.01.2024"),
                         "3 Код: 851, ФИО: Волкова Анна Петровна, ИдСлуч: 52, Усл: , DS: K30, ДатаКон: 20.01.2024",
                         detail.arg("25.01.2024")}))
      << l88.join("\n").toStdString();
  // 8.16 walks its three cases and shows the number of the case in work
  // (the loop turns before the first case too, showing the check's text).
  // The panel's own step text ("Обработка... N%") is seen when the loop
  // turns after the check's step, which depends on the time the step took.
  QStringList status;
  // A timer with interval 0 fires each time the event loop turns, and the run turns it while it
  // works. The slot samples the status text and stores it only when it differs from the last one,
  // so the list holds the sequence of texts however often the loop turned. It refers to local
  // variables, which is why the timer is stopped before they are compared.
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [this, &status] {
    // Without a panel there is nothing to read. The panel's own step text is skipped because its
    // appearance depends on timing and would make the list differ from run to run.
    if (!Dm->Indic || Dm->Indic->StatusText.startsWith(QStringLiteral("Обработка... "))) return;
    if (status.isEmpty() || status.last() != Dm->Indic->StatusText) status << Dm->Indic->StatusText;
  });
  timer.start(0);
  const QStringList lines = Run(8, 16);
  timer.stop();
  EXPECT_EQ(lines.value(1), "*** Предупреждение 8.16 *** (Разовое посещение в отчетый период, где закрыт ЗС)");
  // The three cases of the period are counted from 1, so the texts run from "1 из 3" to "3 из 3"
  // after the plain text of the check.
  const QString base = QStringLiteral("Обработка 8.16 (запущено 1 проверок) (№ зап: %1 из 3)");
  EXPECT_EQ(status, QStringList({QStringLiteral("Обработка 8.16 (запущено 1 проверок)"), base.arg(1), base.arg(2),
                                  base.arg(3)}))
      << status.join("\n").toStdString();
}

TEST_F(DataCheckGroups, DiseaseCharacterChecks) {
  // Outpatient group 12, first-time characters 1 and 2 (the fixture's settings).
  QStringList sql = {"INSERT INTO USL (USL_CD, USLGRP_CD) VALUES (31, 12)"};
  // Five patients with one visit each, so every line names a single planted situation.
  for (int p = 901; p <= 905; ++p) sql << Person(p, "15.03.1980", "Сидорова");
  // 11.1: J06.9 first-time on a visit of a two-member staff set counts 2; on a one-member set 1.
  sql << Visit(1, 901, "10.01.2024", 2, 1, {{1, "J069"}}, {}, {{"USL_CD", 31}})
      << Visit(2, 902, "10.01.2024", 1, 1, {{1, "J069"}}, {}, {{"USL_CD", 31}});
  // 11.2: J11.1 of character 3 counts; J12.0 never; J06.9 without a character not.
  sql << Visit(3, 903, "11.01.2024", 1, 1, {{1, "J111"}}) << Visit(4, 904, "11.01.2024", 1, 1, {{1, "J120"}})
      << Visit(5, 905, "11.01.2024", 1, 1, {{1, "J069"}})
      << "UPDATE VISITDS SET DSCH_CD = IIF(VISUSL_ID <= 2, 1, IIF(VISUSL_ID = 5, NULL, 3))";
  // The update in the list gives character 1 to visits 1 and 2, none to visit 5 and 3 to the other
  // two. It works on the service number, which equals the visit number in these rows.
  ExecCommitted(sql);
  // Patient 901 has one diagnosis row but a visit with two staff members, and the count is 2; 902
  // with one member counts 1 and is not listed. 11.2 prints 903. J120 of 904 is outside its range
  // of codes, and 905 has no character at all.
  const TDcCase cases[] = {
      {11, 1, "-1", "*** Ошибка 11.1 *** (Список пациентов с некорректным вводом характера заболевания)",
       {"Код: 901 ФИО: Сидорова Анна Петровна DS: J069 Кол: 2"}},
      {11, 1, "60", nullptr, {}},
      {11, 2, "-1", "*** Ошибка 11.2 *** (Ошибочный характер заболевания для ОРЗ и гриппа (J00-J06, J10-J11))",
       {"Код: 903 ФИО: Сидорова Анна Петровна, Дата: 11.01.2024, Врач: 12, Спец: 2, DS: J111 ХарЗаб: 3"}},
  };
  for (const TDcCase& c : cases) DcExpect([this](int g, int d, const char* doct) { return Run(g, d, doct); }, c);
  // Without the first-time characters: the missing-setting line, no query.
  GlbVarGet(Obj.get())->DschCdFirstSet = QVariant();
  // A missing setting is not a failure of the run: Run still expects success, and the report has
  // three lines, the last of which tells the user where to enter the value. It stands where the
  // empty line after the header would be.
  for (int d : {1, 2}) {
    const QStringList l = Run(11, d);
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[0].isEmpty());
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("*** Ошибка 11.%1 ***").arg(d)));
    EXPECT_EQ(l[2], "*О* Не указан набор первичных характеров заболевания (см. Сервис->Константы)");
  }
  // A malformed setting stops the run before any statement.
  GlbVarGet(Obj.get())->DschCdFirstSet = QStringLiteral("1); DELETE FROM VISITDS; --");
  // The setting has to be a list of numbers. With other text in it the check must refuse, and
  // since Run expects success, the run is started by hand. Index 0 of the eleventh group is 11.1.
  Cat.SetAllChecked(false);
  Cat.Grp(10)->Det(0)->Checked = true;
  QStringList lines;
  EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, lines));
  // The refusal is reported like any other error of a check, with its number in front and with no
  // line in the report.
  EXPECT_TRUE(Dm->LastErrMsg.startsWith(QStringLiteral("Проверка: 11.1 ("))) << Dm->LastErrMsg.toStdString();
  EXPECT_TRUE(lines.isEmpty());
}

TEST_F(DataCheckGroups, SpecialCaseChecks) {
  // Service 4.1 allows the codes 3 and 4, service 4.2 none.
  QStringList sql = {
      "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (1, '3')",
      "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (2, '4')",
      "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (3, '5')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CD_JOIN) VALUES (41, '4.1', 'J41')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_CD_JOIN) VALUES (42, '4.2', 'J42')",
      "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (41, 1)",
      "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (41, 2)",
  };
  // One patient for each planted service or case, 911 to 914 for the visits and 915 and 916 for
  // the cases.
  for (int p = 911; p <= 916; ++p) sql << Person(p, "15.03.1980", "Сидорова");
  // Service 41 allows codes 3 and 4. Visit 1 has code 5, visit 2 none, and visit 4 has a code on
  // service 42, which allows none: three different reasons for 13.4. Visit 3 is paid under kind 2.
  // Case 1 lacks the code and case 2 has the allowed 3, so only the first is a hit.
  sql << Visit(1, 911, "10.01.2024", 1, 1, {}, {}, {{"USL_CD", 41}})
      << "INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (1, 3)"
      << Visit(2, 912, "11.01.2024", 1, 1, {}, {}, {{"USL_CD", 41}})
      << Visit(3, 913, "12.01.2024", 1, 2, {}, {}, {{"USL_CD", 42}})
      << Visit(4, 914, "13.01.2024", 1, 1, {}, {}, {{"USL_CD", 42}})
      << "INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (4, 1)"
      << DcCase(1, 915, "02.01.2024", "05.01.2024", {{"USL_CD", 41}})
      << DcCase(2, 916, "02.01.2024", "06.01.2024", {{"USL_CD", 41}})
      << "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (2, 1)";
  ExecCommitted(sql);
  // The two reports below are compared whole. 13.1 lists the visits first and then the cases,
  // while 13.4 does it the other way round, and both restart the numbers in the second section.
  // Visit 3 is in the first report and missing from the second.
  const QString fio = QStringLiteral("Сидорова Анна Петровна");
  // 13.1: visit services outside cases without a special case (any
  // payment kind), then cases, each section numbered from 1.
  EXPECT_EQ(Run(13, 1),
            QStringList({"", "*** Ошибка 13.1 *** (Отсутствует признак 'Особый случай' для разовых посещений)", "",
                         "1 Код: 912 ФИО: " + fio + "; Дата: 11.01.2024, Мед перс: 12, Спец: 2; Услуга: J41",
                         "2 Код: 913 ФИО: " + fio + "; Дата: 12.01.2024, Мед перс: 12, Спец: 2; Услуга: J42", "",
                         "*** Ошибка 13.1 *** (Отсутствует признак 'Особый случай' для ЗС)", "",
                         "1 Код: 915 ФИО: " + fio + "; Дата нач: 02.01.2024; Дата кон: 05.01.2024; Услуга: J41"}));
  // 13.4: the three reasons of the special-case test; the payment kind 2 visit is not looked at.
  EXPECT_EQ(Run(13, 4),
            QStringList({"", "*** О 13.4 *** (Недопустимое значение признака 'Особый случай' для ЗС)", "",
                         "1 Код: 915 ФИО: " + fio + "; Дата нач: 02.01.2024; Дата кон: 05.01.2024; Не указано "
                         "значение признака 'Особый случай'!",
                         "", "*** О 13.4 *** (Недопустимое значение признака 'Особый случай' для посещения)", "",
                         "1 Код: 911 ФИО: " + fio + "; Дата: 10.01.2024, Мед перс: Акулова А. Для услуги: 4.1 указано "
                         "недопустимое значение признака 'Особый случай': 5. Список допустимых значений: 3, 4",
                         "2 Код: 912 ФИО: " + fio + "; Дата: 11.01.2024, Мед перс: Акулова А. Не указано значение "
                         "признака 'Особый случай'!",
                         "3 Код: 914 ФИО: " + fio + "; Дата: 13.01.2024, Мед перс: Акулова А. Для услуги 4.2 признак "
                         "'Особый случай' не указывается!"}));
}

TEST_F(DataCheckGroups, AFailingSpecialCaseTestIsShownAndTheCheckGoesOn) {
  // The services' allowed codes are gone: each test fails, is shown, and its
  // row is reported with the test's text.
  ExecCommitted(Person(931, "15.03.1980", "Сидорова") + Person(932, "15.03.1980", "Сидорова") +
                QStringList{"INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (41, '4.1')"} +
                Visit(1, 931, "10.01.2024", 1, 1, {}, {}, {{"USL_CD", 41}}) +
                Visit(2, 932, "11.01.2024", 1, 1, {}, {}, {{"USL_CD", 41}}));
  // Taken away after the visits are committed. The rows to be tested still exist, and only the
  // look-up of the allowed codes fails.
  ExecCommitted({"DROP TABLE USLSPCOCCUR"});
  ErrorCatcher errors;
  const QStringList l = Run(13, 4);
  // One error for each of the two rows, so the check does not give up after the first.
  EXPECT_EQ(errors.Messages.size(), 2) << errors.Messages.join("\n").toStdString();
  // Empty line, header, empty line and two hits. A service whose test failed is reported with the
  // reason and not passed over.
  ASSERT_EQ(l.size(), 5) << l.join("\n").toStdString();
  EXPECT_TRUE(l[3].startsWith("1 Код: 931 ") && l[3].contains("USLSPCOCCUR")) << l[3].toStdString();
  EXPECT_TRUE(l[4].startsWith("2 Код: 932 ")) << l[4].toStdString();
}

TEST_F(DataCheckGroups, SpecialCasesOfDispensaryServicesByTheWorkingStatus) {
  // Working status 5 (the fixture's setting); service 1.1.3.159 of set A.
  QStringList sql = {
      "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (1, '21')",
      "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (2, '17')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (51, '1.1.3.159')",
  };
  // Four patients with the same case, numbered 1 to 4 by subtracting 920, each with the special
  // case code 21. Only the social status and one further code differ.
  for (int p = 921; p <= 924; ++p)
    sql << Person(p, "15.03.1980", "Сидорова") << DcCase(p - 920, p, "10.01.2024", "20.01.2024", {{"USL_CD", 51}})
        << QStringLiteral("INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (%1, 1)").arg(p - 920);
  // 921 not working; 922 working, open period; 923 working with 17 as well;
  // 924's working period ended the day before the case's end.
  sql << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (1, 922, 5, '01.01.2020')"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (2, 923, 5, '01.01.2020')"
      << "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (3, 2)"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) VALUES (3, 924, 5, "
         "'01.01.2020', '19.01.2024')";
  // The cases end on 20.01.2024, and that is the day the working status is measured against.
  ExecCommitted(sql);
  // 922 is the single hit: working on the last day and without code 17. 923 has that code as well,
  // 921 has no working status, and the status of 924 ended on 19.01.2024, one day too early.
  EXPECT_EQ(Run(13, 2), QStringList({"", "*** О 13.2 *** (Недопустимое значение признака 'Особый случай' для услуг "
                                         "диспансеризации и диспансерного наблюдения)", "",
                                     "1 Код: 922 ФИО: Сидорова Анна Петровна; ЗС: 2; Дата нач: 10.01.2024; Дата кон: "
                                     "20.01.2024"}));
  // Without the working status the run stops.
  GlbVarGet(Obj.get())->ScstIdWorking = QVariant();
  // Index 1 of the thirteenth group is 13.2. Without the status the check cannot decide anything,
  // and the whole text, including where to enter the value, must reach the user.
  Cat.SetAllChecked(false);
  Cat.Grp(12)->Det(1)->Checked = true;
  QStringList lines;
  EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, lines));
  EXPECT_EQ(Dm->LastErrMsg, "Проверка: 13.2 (Не указан социальный статус работающего пациента (см. \"Сервис - "
                            "Константы\" (вкладка \"Отчет\")))");
}

TEST_F(DataCheckGroups, PatientSnilsDistrictAndDuplicateChecks) {
  QStringList sql = {
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD, INSC_NAME) VALUES (1, '72008', '72', 'Ю')",
      "INSERT INTO USL (USL_CD, USLTP_ID) VALUES (40, 4)",
      "INSERT INTO USL (USL_CD, USLTP_ID) VALUES (41, 1)",
  };
  // Indexes 8 and 9 are patients 1209 and 1210. Blanks around the surname of 1209 must not keep it
  // apart from the others in the duplicate check.
  for (int i = 0; i < 10; ++i) sql << Person(1201 + i, "15.03.1980", i == 9 ? "Ива" : i == 8 ? " Ива " : "Ива");
  // The policy number is derived from the row number, so no two patients share a policy by
  // accident.
  auto pol = [](int id, int prs) {
    return DcRow("PERSINS", {{"PRSINS_ID", id}, {"PRS_CD", prs}, {"TPP_CD", 1}, {"INSC_CD", 1}, {"PLCYTP_ID", 3},
                             {"PRSINS_POLICY_NMB", QString::number(7000 + id)}, {"PRSINS_DT_BEG", "01.01.2020"}});
  };
  auto snils = [](int prs, const char* s) {
    return QStringLiteral("UPDATE PERSON SET PRS_SNILS = '%1' WHERE PRS_CD = %2").arg(QString::fromUtf8(s)).arg(prs);
  };
  // Cases of these checks differ in service and payment kind alone; the dates lie inside the
  // period.
  auto sl = [](int id, int prs, int usl, int tpp) {
    return DcRow("PERSSLUCH", {{"PRSSL_ID", id}, {"PRS_CD", prs}, {"PRSSL_DT_BEG", "10.01.2024"}, {"PRSSL_DT_END", "12.01.2024"},
                               {"TPP_CD", tpp}, {"OSSIDACCTP_ID", 0}, {"USL_CD", usl}, {"PRSSL_MOBILE", 0}, {"PRSSL_REHAB", 0},
                               {"PRSSL_RQST_CALC", 0}, {"PRSSL_SCHM_VALID", 0}, {"PRSSL_USL_PAY", 0}});
  };
  // 12.1: 1201 no SNILS, an OMS policy, two budget visits, a case and a course
  // (listed once); 1202 the same with an empty SNILS (12.4 only); 1203 no
  // policy; 1204 a paid (kind 3) visit only.
  sql << pol(1, 1201) << pol(2, 1202) << pol(4, 1204) << snils(1202, "")
      << Visit(1, 1201, "05.01.2024", 1, 2) << Visit(2, 1201, "06.01.2024", 1, 2) << sl(1, 1201, 41, 1)
      << Course(1, 1201, "03.01.2024", "20.01.2024", {{"TPP_CD", 2}}) << Visit(3, 1202, "05.01.2024", 1, 1)
      << Visit(4, 1203, "05.01.2024", 1, 1) << Visit(5, 1204, "05.01.2024", 1, 3);
  // 12.4: service type 4 for 1201 (no SNILS) and 1202 (empty), type 1 for 1205.
  sql << sl(2, 1201, 40, 3) << sl(3, 1202, 40, 3) << sl(4, 1205, 41, 3);
  // 12.7: valid, eleven digits, wrong check number, letters; 12.11: 1206 and
  // 1207 share the SNILS "112-233-445 95" and their names (1209's and 1210's
  // differ only in blanks, no SNILS), 1208 differs only in SNILS.
  sql << snils(1206, "112-233-445 95") << snils(1207, "112-233-445 95") << snils(1208, "11223344595")
      << snils(1205, "112-233-445 96") << snils(1204, "абв-233-445 95");
  // 12.8: two open districts of 1203, one open and one closed of 1205.
  for (const auto& [id, prs, beg, end] : std::vector<std::tuple<int, int, const char*, QVariant>>{
           {1, 1203, "01.01.2020", Null}, {2, 1203, "01.06.2021", Null}, {3, 1205, "01.01.2020", Null},
           {4, 1205, "01.01.2019", "31.12.2019"}})
    sql << DcRow("PERSUCH", {{"PRSUCH_ID", id}, {"PRS_CD", prs}, {"UCH_CD", id}, {"PRSUCH_DT_BEG", beg},
                             {"PRSUCH_DT_END", end}});
  // Ten patients with equal names and birth dates. Any line about duplicates therefore comes from
  // how the SNILS values group them.
  ExecCommitted(sql);
  const auto fio = [](int cd) { return QStringLiteral("Код: %1 ФИО: Ива Анна Петровна").arg(cd); };
  const QString bir = ", Ж, 15.03.1980";
  auto run = [this](int g, int d, const char* doct) { return Run(g, d, doct); };
  // The valid number is 112-233-445 95: its nine digits weighted 9 down to 1 add up to 95. Ending
  // in 96 it is wrong, and without the separators or with letters it is no number of the expected
  // form. In 12.11 the pair 1206 and 1207 forms one group, and 1201, 1203, 1209 and 1210, which
  // have no SNILS, form another of 4. The names are printed in capitals there. In 12.8 the later
  // start of the open districts is shown.
  const std::vector<TDcCase> cases = {
      {12, 1, "-1", "*** Ошибка 12.1 *** (Отсутствие СНИЛС для пациентов с полисом ОМС (вид оплаты: ОМС, бюджет))",
       {fio(1201)}, true},
      {12, 4, "-1", "*** Ошибка 12.4 *** (Отсутствие СНИЛС для пациентов с услугой по ДДРГ)",
       {fio(1201) + bir, fio(1202) + bir}},
      {12, 7, "-1", "*** Ошибка 12.7 *** (Список пациентов с ошибочным значением СНИЛС)",
       {fio(1204) + bir + ", СНИЛС: абв-233-445 95, ", fio(1208) + bir + ", СНИЛС: 11223344595, ",
        fio(1205) + bir + ", СНИЛС: 112-233-445 96, " + [] {
          QString m;
          // The reason for the wrong check number comes from the function itself, so its wording
          // can change without touching this test.
          SnilsCheck(QStringLiteral("112-233-445 96"), m);
          return m;
        }()}},
      {12, 8, "-1", "*** Ошибка 12.8 *** (Список пациентов с неоднозначным определением участка)",
       {fio(1203) + bir + ", ДатаУчНач: 01.06.2021"}},
      {12, 11, "-1", "*** Ошибка 12.11 *** (Список пациентов с одинаковыми ФИО и датой рождения)",
       {"ФИО: ИВА АННА ПЕТРОВНА" + bir + ", СНИЛС: 112-233-445 95,  Кол: 2",
        "ФИО: ИВА АННА ПЕТРОВНА" + bir + ", СНИЛС: ,  Кол: 4"}},
  };
  for (const TDcCase& c : cases) DcExpect(run, c);
}

TEST_F(DataCheckGroups, AFailingPatientCheckIsShownAndTheRunGoesOn) {
  // 12.8 fails on its missing column; 12.11 after it still reports.
  ExecCommitted(Person(1301, "15.03.1980", "Ива") + Person(1302, "15.03.1980", "Ива") +
                QStringList{"DROP PROCEDURE GET_PRSUCH_ID", "DROP INDEX PERSUCH_IND2", "ALTER TABLE PERSUCH DROP PRSUCH_DT_END"});
  // Catches the message of the failing check; the run itself has to succeed.
  ErrorCatcher errors;
  Cat.SetAllChecked(false);
  // Compares the numbers and not the positions, and ticks 12.8 and everything after it.
  for (int j = 0; j < Cat.Grp(11)->Count(); ++j) Cat.Grp(11)->Det(j)->Checked = Cat.Grp(11)->Det(j)->Nmb >= 8;
  QStringList lines;
  ASSERT_TRUE(Dm->ExecChecks(&Prm, &Cat, lines)) << Dm->LastErrMsg.toStdString();
  // One message, and the first header in the report belongs to 12.11, so 12.8 left nothing behind.
  EXPECT_EQ(errors.Messages.size(), 1) << errors.Messages.join("\n").toStdString();
  EXPECT_EQ(lines.value(1), "*** Ошибка 12.11 *** (Список пациентов с одинаковыми ФИО и датой рождения)") << lines.join("\n").toStdString();
}

TEST_F(DataCheckGroups, PatientPolicyRegionAndAttachmentChecks) {
  // Region 72 is the home region of the settings, and 45 is another one with a different region
  // type. 12.2 concerns patients insured outside, and 12.12 lists none of the visits of 1402, who
  // is insured there.
  QStringList sql = {
      "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('72', 1, 'Свой')",
      "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('45', 2, 'Чужой')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD, INSC_NAME) VALUES (1, '72008', '72', 'Ю')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD, INSC_NAME) VALUES (2, '45001', '45', 'К')",
  };
  for (int i = 0; i < 6; ++i) sql << Person(1401 + i, "15.03.1980", "Ива");
  // Series and number are parameters because 12.5 compares the two together.
  auto pol = [](int id, int prs, int insc, const char* ser, const char* nmb) {
    return DcRow("PERSINS", {{"PRSINS_ID", id}, {"PRS_CD", prs}, {"TPP_CD", 1}, {"INSC_CD", insc}, {"PLCYTP_ID", 3},
                             {"PRSINS_POLICY_SER", ser}, {"PRSINS_POLICY_NMB", nmb}, {"PRSINS_DT_BEG", "01.01.2020"}});
  };
  // 1401: home region, two OMS visits and a course of group 2 (12.12 on
  // three dates); 1402: another region, no document (12.2); 1405: a budget
  // visit without document (12.13), 1406 the same without an OMS policy.
  // 12.5: AB 1 of 1401 and 1402, CD 2 twice of 1403 only, EF 3 of 1403 and 1404.
  sql << pol(1, 1401, 1, "AB", "1") << pol(2, 1402, 2, "AB", "1") << pol(3, 1403, 1, "CD", "2")
      << pol(4, 1403, 1, "CD", "2") << pol(5, 1403, 1, "EF", "3") << pol(6, 1404, 1, "EF", "3")
      << pol(7, 1405, 1, "GH", "4")
      << Visit(1, 1401, "06.01.2024", 1, 1) << Visit(2, 1401, "05.01.2024", 1, 1)
      << Course(1, 1401, "03.01.2024", "20.01.2024", {{"TPP_CD", 1}, {"USLGRP_ID", 2}})
      << Course(2, 1401, "04.01.2024", "20.01.2024", {{"TPP_CD", 1}, {"USLGRP_ID", 3}})
      << Visit(3, 1402, "05.01.2024", 1, 1) << Visit(4, 1402, "07.01.2024", 1, 1)
      << Visit(5, 1405, "05.01.2024", 1, 2) << Visit(6, 1406, "05.01.2024", 1, 2);
  // Visits and courses are planted out of date order on purpose: 1401 has the 6th before the 5th.
  ExecCommitted(sql);
  const auto fio = [](int cd) { return QStringLiteral("Код: %1 ФИО: Ива Анна Петровна").arg(cd); };
  const QString bir = ", Ж, 15.03.1980";
  auto run = [this](int g, int d, const char* doct) { return Run(g, d, doct); };
  // 12.5 wants different patients, so CD 2, held twice by 1403, is not listed, while EF 3 of 1403
  // and 1404 is. 12.12 gives the dates in ascending order: the 3rd is the beginning of the course
  // of group 2, and the 5th and 6th are the visits. The course of group 3, beginning on the 4th,
  // adds no date. 1406 has no compulsory policy and is missing from 12.13.
  const std::vector<TDcCase> cases = {
      {12, 2, "-1",
       "*** Ошибка 12.2 *** (Отсутствие гражданства или документа удостоверяющего личность для иногородних пациентов)",
       {fio(1402) + ", Регион: 45, Документ: , Серия: , №: "}},
      {12, 5, "-1", "*** Ошибка 12.5 *** (Список пациентов с одинаковыми страховыми полисами)",
       {"Серия: AB №: 1", "     " + fio(1401) + bir, "     " + fio(1402) + bir, "Серия: EF №: 3",
        "     " + fio(1403) + bir, "     " + fio(1404) + bir}},
      {12, 12, "-1", "*** Ошибка 12.12 *** (Отсутствие привязки к ЛПУ)",
       {fio(1401) + " на дату: 03.01.2024", fio(1401) + " на дату: 05.01.2024", fio(1401) + " на дату: 06.01.2024"},
       true},
      {12, 13, "-1", "*** Ошибка 12.13 *** (Отсутствие паспортных данных для вида оплаты: бюджет)", {fio(1405)}},
  };
  for (const TDcCase& c : cases) DcExpect(run, c);
  // The Boolean checks stop the run with their error.
  ExecCommitted({"DROP PROCEDURE GET_PRSUCH_ID", "DROP INDEX PERSUCH_IND2", "ALTER TABLE PERSUCH DROP PRSUCH_DT_END"});
  // 12.12 reads the district periods, whose end column was just dropped. Unlike 12.8, which shows
  // its error and lets the run continue, it makes ExecChecks return false.
  for (int det : {12}) {
    Cat.SetAllChecked(false);
    for (int j = 0; j < Cat.Grp(11)->Count(); ++j) Cat.Grp(11)->Det(j)->Checked = Cat.Grp(11)->Det(j)->Nmb == det;
    QStringList lines;
    EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, lines));
    EXPECT_TRUE(Dm->LastErrMsg.startsWith(QStringLiteral("Проверка: 12.%1 (").arg(det))) << Dm->LastErrMsg.toStdString();
  }
}

TEST_F(DataCheckGroups, SexByNameAndDispensaryDateChecks) {
  // The table of first names holds the name in capitals with its sex. The patients here bear that
  // first name, so the sex column of the history row decides the outcome.
  QStringList sql = {"INSERT INTO PERSNAME (PRS_NAME, PRS_SEX) VALUES ('АННА', 'Ж')"};
  // 12.6: (code, surname, patronymic, sex): 1501/1502 by the patronymic, 1504
  // by the first name of the other sex, 1505 known, 1506 without a visit.
  const std::vector<std::tuple<int, const char*, const char*, const char*>> prs = {
      {1501, "Аа", "Петрович", "Ж"}, {1502, "Бб", "Петровна", "М"}, {1503, "Гг", "Петровна", "Ж"},
      {1504, "Вв", "Угли", "М"},     {1505, "Дд", "Угли", "Ж"},     {1506, "Ее", "Петрович", "Ж"}};
  // Person gives every patient the same patronymic and sex, so both are overwritten afterwards.
  // The update follows the insert in the list.
  for (const auto& [cd, sur, pat, sex] : prs) {
    sql << Person(cd, "15.03.1980", sur)
        << QStringLiteral("UPDATE PERSHIST SET PRS_PATRONYMIC = '%1', PRS_SEX = '%2' WHERE PRS_ID = %3")
               .arg(QString::fromUtf8(pat), QString::fromUtf8(sex))
               .arg(cd);
    // Patient 1506 has the same contradiction as 1501 but no visit, and must not be listed.
    if (cd != 1506) sql << Visit(cd, cd, "05.01.2024", 1);
  }
  // 12.10: 1601 registered before its district, 1602 without a district, 1603
  // two open registrations of J45 (and a closed one).
  for (int cd : {1601, 1602, 1603}) sql << Person(cd, "15.03.1980", cd == 1601 ? "Жж" : cd == 1602 ? "Зз" : "Ии");
  sql << Visit(1601, 1601, "05.01.2023", 1, 1, {{1, "I10"}}) << Visit(1602, 1602, "07.01.2023", 1, 1, {{1, "I10"}})
      << Visit(1603, 1603, "08.01.2023", 1, 1, {{1, "J45"}, {2, "J45"}, {3, "J45"}});
  // The diagnosis numbers follow from the visits: 16010 is the first diagnosis of visit 1601. The
  // start date that 12.10 prints is the date of that visit. An end is given as the number of a
  // visit, so the fifth registration is closed and the others are open.
  for (const auto& [id, cd, ds, end] : std::vector<std::tuple<int, int, int, QVariant>>{
           {1, 1601, 16010, Null}, {2, 1602, 16020, Null}, {3, 1603, 16030, Null}, {4, 1603, 16031, Null},
           {5, 1603, 16032, 1603}})
    sql << DcRow("PERSDISP", {{"PRSDSP_ID", id}, {"PRS_CD", cd}, {"VISDS_ID_BEG", ds}, {"VISMD_ID_END", end}});
  // 1601 joined a district after its registration began, 1603 long before, and 1602 has none. Each
  // of the three sections of 12.10 gets one patient this way.
  sql << DcRow("PERSUCH", {{"PRSUCH_ID", 1}, {"PRS_CD", 1601}, {"UCH_CD", 7}, {"PRSUCH_DT_BEG", "01.06.2023"}})
      << DcRow("PERSUCH", {{"PRSUCH_ID", 2}, {"PRS_CD", 1603}, {"UCH_CD", 8}, {"PRSUCH_DT_BEG", "01.01.2000"}});
  ExecCommitted(sql);
  const QString bir = ", 15.03.1980";
  // The first section goes by the patronymic, prints the names in capitals and finds 1501 and
  // 1502. 1504 has a patronymic that says nothing about the sex, so the first name decides and the
  // second section lists it. The numbers run on from the first section, so 1504 is number 3.
  EXPECT_EQ(Run(12, 6),
            QStringList({"", "*** Ошибка 12.6 *** (Список пациентов с ошибочным значением пола (проверка по отчеству)", "",
                         "1 Код: 1501 ФИО: АА АННА ПЕТРОВИЧ, Ж" + bir, "2 Код: 1502 ФИО: ББ АННА ПЕТРОВНА, М" + bir, "",
                         "*** Ошибка 12.6 *** (Список пациентов с ошибочным значением пола (проверка по имени))", "",
                         "3 Код: 1504 ФИО: Вв Анна Угли, М" + bir}));
  // Here the numbering starts at 1 in each section. 1603 has three registrations of J45 and the
  // count is 2, because the closed one is left out.
  EXPECT_EQ(Run(12, 10),
            QStringList({"",
                         "*** Ошибка 12.10 *** (Список пациентов, у которых дата начала диспансерного учета меньше даты "
                         "постановки на участок)",
                         "", "1 Код: 1601 ФИО: Жж Анна Петровна, Ж" + bir + ", ДатаДиспНач: 05.01.2023, Участок: 7, ДатУчастНач: 01.06.2023",
                         "",
                         "*** Ошибка 12.10 *** (Список пациентов, которые стоят на диспансерном учете, но не поставлены на "
                         "участок)",
                         "", "1 Код: 1602 ФИО: Зз Анна Петровна, Ж" + bir + ", ДатаДиспНач: 07.01.2023", "",
                         "*** Ошибка 12.10 *** (Список пациентов с несколькими подобными незакрытыми случаями "
                         "диспансерного учета)",
                         "", "1 Код: 1603 ФИО: Ии Анна Петровна, Ж" + bir + ", Колич: 2"}));
}

TEST_F(DataCheckGroups, DocumentPatternAndBudgetAddressChecks) {
  QStringList sql = {
      "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('72', 1, 'Свой')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD, INSC_NAME) VALUES (1, '72008', '72', 'Ю')",
      "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_PATTERN_SER, DCMPRS_PATTERN_NMB) VALUES (14, 'Паспорт', "
      "'99 99', '999999')",
  };
  // An address is a comma-separated text in which the empty places have to be kept. The two differ
  // in having a town or a district with a village, and that is the difference 12.14 judges.
  const QString town = "Тюменская,обл,,,Тюмень,г,,,Ленина,ул", village = "Тюменская,обл,Ишимский,р-н,,,Дерево,д,,";
  // 12.3: (code, kind, series, number); 12.14: 1705 in the town, 1706 without.
  const std::vector<std::tuple<int, QVariant, QVariant, QVariant>> docs = {
      {1701, 14, "12 34", "12345"}, {1702, Null, "1", Null}, {1703, 14, "1234", "123456"}, {1704, 14, "12 34", "123456"}};
  // The document rows can lack the kind, the series or the number, so the statement is put
  // together with NULL for a missing part and quotes around the others.
  for (const auto& [cd, dcm, ser, nmb] : docs) {
    sql << Person(cd, "15.03.1980", "Ива") << Visit(cd, cd, "05.01.2024", 1, 1)
        << QStringLiteral("UPDATE PERSON SET DCMPRS_ID = %1, PRS_PASP_SER = %2, PRS_PASP_NMB = %3 WHERE PRS_CD = %4")
               .arg(dcm.isNull() ? "NULL" : dcm.toString(), ser.isNull() ? "NULL" : "'" + ser.toString() + "'",
                    nmb.isNull() ? "NULL" : "'" + nmb.toString() + "'")
               .arg(cd);
  }
  for (const auto& [cd, addr] : std::vector<std::pair<int, QString>>{{1705, town}, {1706, village}})
    sql << Person(cd, "15.03.1980", "Ива") << Visit(cd, cd, "05.01.2024", 1, 2)
        << QStringLiteral("UPDATE PERSON SET PRS_ADDR_PLC = '%1' WHERE PRS_CD = %2").arg(addr).arg(cd);
  // Every patient gets a policy, so none drops out of the two checks for lack of one.
  for (int cd = 1701; cd <= 1706; ++cd)
    sql << DcRow("PERSINS", {{"PRSINS_ID", cd}, {"PRS_CD", cd}, {"TPP_CD", 1}, {"INSC_CD", 1}, {"PLCYTP_ID", 3},
                             {"PRSINS_POLICY_NMB", QString::number(cd)}, {"PRSINS_DT_BEG", "01.01.2020"}});
  ExecCommitted(sql);
  // The expected error texts come from the pattern function itself, called with the same pattern
  // and value as the rows. A five-digit number does not fit six places, and a series without the
  // blank does not fit "99 99".
  QString nmbMsg, serMsg;
  DcmPrsPatternCheck("999999", "12345", nmbMsg);
  DcmPrsPatternCheck("99 99", "1234", serMsg);
  TAddrParts parts;
  // The address is split and joined again because the report prints the joined form and not the
  // stored text with its empty places.
  TDtMdAddr::SplitAddrDescr(village, parts);
  const auto fio = [](int cd) { return QStringLiteral("Код: %1 ФИО: Ива Анна Петровна").arg(cd); };
  auto run = [this](int g, int d, const char* doct) { return Run(g, d, doct); };
  // 1701 fails by the number and 1703 by the series. 1702 has no document kind and so no pattern
  // to compare with, and 1704 fits both patterns. 12.14 lists the village address alone.
  const std::vector<TDcCase> cases = {
      {12, 3, "-1", "*** Ошибка 12.3 *** (Данные документа, удостоверяющего личность не соотвествуют шаблону)",
       {fio(1701) + ", Документ: 14, Серия: 12 34, №: 12345, Ошибка: " + nmbMsg,
        fio(1703) + ", Документ: 14, Серия: 1234, №: 123456, Ошибка: " + serMsg}},
      {12, 14, "-1", "*** Ошибка 12.14 *** (Адрес проживания не соответствует виду оплаты: бюджет)",
       {fio(1706) + "; Адрес места жительства: " + TDtMdAddr::JoinAddrDescr(parts)}},
  };
  for (const TDcCase& c : cases) DcExpect(run, c);
  // If the function gave no message, the expected lines would end in nothing and prove little, so
  // both texts are required to have content.
  EXPECT_FALSE(nmbMsg.isEmpty() || serMsg.isEmpty());
}

TEST_F(DataCheckGroups, FailingNameLookUpsInPatientChecksShownOrStoppingTheRun) {
  // Two patients with everything equal, which makes them duplicates for 12.11 from the start.
  QStringList sql = Person(1801, "15.03.1980", "Ива") + Person(1802, "15.03.1980", "Ива");
  // The rows from here on give every ticked check something to report: a SNILS of one digit, a
  // registration, two open districts and a shared policy. Without a hit a check would not look up
  // a name and could not fail.
  sql << Visit(1801, 1801, "05.01.2024", 1, 2, {{1, "I10"}}) << "UPDATE PERSON SET PRS_SNILS = '1'"
      << DcRow("PERSDISP", {{"PRSDSP_ID", 1}, {"PRS_CD", 1801}, {"VISDS_ID_BEG", 18010}});
  for (int id : {1, 2}) {
    sql << DcRow("PERSUCH", {{"PRSUCH_ID", id}, {"PRS_CD", 1801}, {"UCH_CD", id}, {"PRSUCH_DT_BEG", "01.01.2020"}})
        << DcRow("PERSINS", {{"PRSINS_ID", id}, {"PRS_CD", 1800 + id}, {"TPP_CD", 1}, {"PLCYTP_ID", 3},
                             {"PRSINS_POLICY_SER", "AB"}, {"PRSINS_POLICY_NMB", "1"}, {"PRSINS_DT_BEG", "01.01.2020"}});
  }
  // The procedure that finds the name valid on a date now raises an exception at once. Its
  // parameters are unchanged, so statements that use it are still valid and fail when they run.
  sql << "CREATE EXCEPTION E_HIST_TEST 'нет истории'"
      << "ALTER PROCEDURE GET_PERSHIST (PRS_CD_IN INTEGER, DT_IN DATE) RETURNS (PRS_ID_OUT INTEGER, PRSHIST_ID INTEGER, "
         "PRS_SURNAME VARCHAR(40), PRS_NAME VARCHAR(40), PRS_PATRONYMIC VARCHAR(40), PRS_SEX VARCHAR(1), PRS_DT_UPDATE "
         "DATE) AS BEGIN EXCEPTION E_HIST_TEST; SUSPEND; END";
  ExecCommitted(sql);
  {  // The errors of 12.5-12.8, 12.10 and 12.11 are shown, one each, and the run goes on.
    // The catcher lives in this block, so the messages of the second part are not counted here.
    ErrorCatcher errors;
    Cat.SetAllChecked(false);
    for (int j = 0; j < Cat.Grp(11)->Count(); ++j)
      Cat.Grp(11)->Det(j)->Checked = QList<int>{5, 6, 7, 8, 10, 11}.contains(Cat.Grp(11)->Det(j)->Nmb);
    QStringList lines;
    EXPECT_TRUE(Dm->ExecChecks(&Prm, &Cat, lines)) << Dm->LastErrMsg.toStdString();
    // Six checks, six messages. Some of them concern both patients, so a check stops at its first
    // failed look-up and does not report each patient again.
    EXPECT_EQ(errors.Messages.size(), 6) << errors.Messages.join("\n").toStdString();
  }
  // Each check is run alone, since the first failure would end the run before the second was
  // reached.
  for (int det : {13, 14}) {  // The Boolean checks stop the run with their error.
    Cat.SetAllChecked(false);
    for (int j = 0; j < Cat.Grp(11)->Count(); ++j) Cat.Grp(11)->Det(j)->Checked = Cat.Grp(11)->Det(j)->Nmb == det;
    QStringList lines;
    EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, lines)) << det;
    EXPECT_TRUE(Dm->LastErrMsg.startsWith(QStringLiteral("Проверка: 12.%1 (").arg(det))) << Dm->LastErrMsg.toStdString();
  }
}

TEST_F(DataCheckGroups, AttachmentsReadOnceGiveThePerPairLookUp) {
  // 12.12 reads the attachments once per run; each pair is listed exactly
  // when the institution look-up of the pair finds no institution.
  QStringList sql = {
      "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('72', 1, 'Свой')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD, INSC_NAME) VALUES (1, '72008', '72', 'Ю')",
      "INSERT INTO LPU (LPU_ID, LPU_CD) VALUES (71, '720071')",
      "INSERT INTO LPU (LPU_ID) VALUES (72)",
  };
  // (patient, institution attachment: lpu, begin, end; district: begin, end)
  const std::vector<std::tuple<int, QVariant, QVariant, QVariant, QVariant, QVariant>> prs = {
      {1701, 71, "01.01.2020", Null, Null, Null},                  // attached throughout
      {1702, 72, "01.01.2020", Null, Null, Null},                  // an institution without a code
      {1703, 71, "01.01.2020", "05.01.2024", "07.01.2024", Null},  // a gap on the 6th only
      {1704, Null, Null, Null, "01.01.2020", "05.01.2024"},        // a district ending on the 5th
      {1705, 72, "01.01.2020", Null, "01.01.2020", Null},          // no code, but a district
  };
  // A running number for the visits: five patients with three days each use 1 to 15.
  int id = 0;
  for (const auto& [cd, lpu, lBeg, lEnd, uBeg, uEnd] : prs) {
    sql << Person(cd, "15.03.1980", "Ива")
        << DcRow("PERSINS", {{"PRSINS_ID", cd}, {"PRS_CD", cd}, {"TPP_CD", 1}, {"INSC_CD", 1}, {"PRSINS_POLICY_NMB", cd},
                             {"PRSINS_DT_BEG", "01.01.2020"}});
    // An invalid value means that the patient has no row of this kind at all, which is different
    // from a row with an empty end.
    if (lpu.isValid())
      sql << DcRow("PERSLPU", {{"PRSLPU_ID", cd}, {"LPU_ID", lpu}, {"PRS_ID", cd}, {"PRSLPU_DT_BEG", lBeg},
                               {"PRSLPU_DT_END", lEnd}});
    if (uBeg.isValid())
      sql << DcRow("PERSUCH", {{"PRSUCH_ID", cd}, {"PRS_CD", cd}, {"UCH_CD", 1}, {"PRSUCH_DT_BEG", uBeg},
                               {"PRSUCH_DT_END", uEnd}});
    // Three consecutive days around the ends and starts of the attachments, so that each boundary
    // is seen from the day before and the day after.
    for (const char* dt : {"05.01.2024", "06.01.2024", "07.01.2024"}) sql << Visit(++id, cd, dt, 1, 1);
  }
  ExecCommitted(sql);
  QStringList expected;
  // The expected list is built from the look-up for one patient and one day, in the order of the
  // codes and then of the days, with its own running number. Check 12.12 gets its answer from data
  // read once, and this comparison shows that both ways agree.
  for (const auto& p : prs)
    for (const QDate dt : {QDate(2024, 1, 5), QDate(2024, 1, 6), QDate(2024, 1, 7)}) {
      QVariant lpu;
      ASSERT_TRUE(Dm->AppProc->GetPrsLpuCd(std::get<0>(p), lpu, dt)) << Dm->AppProc->LastErrMsg().toStdString();
      // Both forms of "nothing found" are accepted, a null value and an invalid one. Patient 1702
      // has an institution without a code and ends up here as well.
      if (lpu.isNull() || !lpu.isValid())
        expected << QStringLiteral("%1 Код: %2 ФИО: Ива Анна Петровна на дату: %3")
                        .arg(expected.size() + 1)
                        .arg(std::get<0>(p))
                        .arg(DateToStr(dt));
    }
  // The built list is also compared with a written one. Otherwise a mistake shared by the look-up
  // and the check would pass unnoticed. An attachment counts through its last day: 1704 is covered
  // on the 5th and listed from the 6th, and 1703 is missing on the 6th alone, since its district
  // starts on the 7th.
  EXPECT_EQ(expected, QStringList({"1 Код: 1702 ФИО: Ива Анна Петровна на дату: 05.01.2024",
                                   "2 Код: 1702 ФИО: Ива Анна Петровна на дату: 06.01.2024",
                                   "3 Код: 1702 ФИО: Ива Анна Петровна на дату: 07.01.2024",
                                   "4 Код: 1703 ФИО: Ива Анна Петровна на дату: 06.01.2024",
                                   "5 Код: 1704 ФИО: Ива Анна Петровна на дату: 06.01.2024",
                                   "6 Код: 1704 ФИО: Ива Анна Петровна на дату: 07.01.2024"}));
  EXPECT_EQ(Run(12, 12), QStringList({"", "*** Ошибка 12.12 *** (Отсутствие привязки к ЛПУ)", ""}) + expected);
}

TEST_F(DataCheckGroups, AFailingPatientLoadAddsNo12_9Line) {
  // Two open periods, but the patient record cannot be read: the error is
  // shown and 12.9 adds nothing, listing no patient it could not load.
  ExecCommitted(Person(1801, "15.03.1980", "Ива") +
                QStringList{"INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (1, 1801, 1, "
                            "'01.01.2021')",
                            "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (2, 1801, 1, "
                            "'01.01.2022')",
                            "ALTER TABLE PERSON DROP PRS_PHONE_WORK"});
  // Set so that the correction would be offered if the check had anything to report.
  Prm.CorrDataChecked = true;
  MsgRecorder msgs;
  EXPECT_TRUE(Run(12, 9).isEmpty());
  // A single box, which has to be the error. A question about the correction would be a second one
  // and would also lack a queued answer.
  ASSERT_EQ(msgs.Boxes().size(), 1u);
  EXPECT_TRUE(msgs.Boxes()[0].Text.contains("PRS_PHONE_WORK")) << msgs.Boxes()[0].Text.toStdString();
}

// Visit times against the period 01.01-31.01.2024: a visit of the last day at
// any hour is inside, 00:00 of the next day outside. One visit check of each
// group finds the first two patients and not the third; 6.1 and 8.1 take a
// visit on the course's or case's last day.
TEST_F(DataCheckGroups, VisitsOfTheLastDayCountAtAnyHour) {
  // The reference rows that the thirteen groups of checks below need in order to find anything.
  // Both the last day of the period and the day after it are days off, so the third patient is
  // missing from 4.1 because of the period and not because of the calendar.
  QStringList sql = {
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (1, 'ОМС', 1)",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (2, 'Бюджет', 0)",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD, INSC_NAME) VALUES (1, '72008', '72', 'Ю')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_SRVCE_EVERY_DAY) VALUES (1, '1.1.1', 0)",
      "INSERT INTO USL (USL_CD, USLGRP_CD, SELR_CD) VALUES (10, 10, 2)",
      "INSERT INTO USL (USL_CD, USLGRP_CD) VALUES (12, 11)",
      "INSERT INTO USL (USL_CD, USLGRP_CD) VALUES (31, 12)",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025) VALUES (1, '1.3')",
      "INSERT INTO HOLIDAY (HLD_DT) VALUES ('31.01.2024')",
      "INSERT INTO HOLIDAY (HLD_DT) VALUES ('01.02.2024')",
  };
  // Two times on the last day of the period and the first moment after it. The seconds in 23:59:30
  // would fall out of a comparison with a rounded bound.
  const char* times[] = {"31.01.2024 10:00:00", "31.01.2024 23:59:30", "01.02.2024 00:00:00"};
  // Three patients with the same data at three times. Whatever tells the third apart from the
  // first two can only be the time of the visit.
  for (int i = 0; i < 3; ++i) {
    // The step of 3 leaves room for the extra services: visit 240 uses the service numbers 240 to
    // 242, and the next visit begins at 243. The budget visits of the second patient group are 100
    // higher.
    const int prs = 2401 + i, id = 240 + i * 3;
    sql << Person(prs, "15.03.1980", "Иванова")
        // a service without a diagnosis, result or quantity, outside cases
        << Visit(id, prs, times[i], 1, 1, {}, {{"VISGL_CD", 1}}, {{"USL_CD", 1}});
    // two outpatient services with the first-time main I11.0 (11.1, 14.1, 8.8)
    for (int s = 1; s <= 2; ++s)
      sql << DcRow("VISITUSL", {{"VISUSL_ID", id + s}, {"VISMD_CD", id}, {"TPP_CD", 1}, {"OSSIDACCTP_ID", 0},
                                {"USL_CD", 31}, {"VISUSL_QTY", 1}})
          << DcRow("VISITDS", {{"VISDS_ID", (id + s) * 10}, {"VISUSL_ID", id + s}, {"PRS_CD", prs}, {"DSTP_CD", 1},
                               {"DSUN_CD", "I110"}, {"DSCH_CD", 1}});
    // a day-hospital course of the visit doctor's speciality (6.3), a case of I11.0 (8.8)
    sql << Course(id, prs, "05.01.2024", "15.01.2024", {{"TPP_CD", 1}, {"MDPRSSET_ID", 1}, {"USL_ID", 12}})
        << DcRow("PERSSLUCH", {{"PRSSL_ID", id}, {"PRS_CD", prs}, {"PRSSL_DT_BEG", "10.01.2024"},
                               {"PRSSL_DT_END", "20.01.2024"}, {"TPP_CD", 1}, {"OSSIDACCTP_ID", 0}, {"DSUN_CD", "I110"},
                               {"PRSSL_MOBILE", 0}, {"PRSSL_REHAB", 0}, {"PRSSL_RQST_CALC", 0},
                               {"PRSSL_SCHM_VALID", 0}, {"PRSSL_USL_PAY", 0}});
    // 12.1: a patient with a compulsory policy, no SNILS and a budget visit
    sql << Person(prs + 10, "15.03.1980", "Петрова")
        << DcRow("PERSINS", {{"PRSINS_ID", prs + 10}, {"PRS_CD", prs + 10}, {"TPP_CD", 1}, {"INSC_CD", 1},
                             {"PLCYTP_ID", 3}, {"PRSINS_POLICY_NMB", QString::number(prs)}, {"PRSINS_DT_BEG", "01.01.2020"}})
        << Visit(id + 100, prs + 10, times[i], 1, 2, {}, {}, {{"USL_CD", 1}});
  }
  // 6.1: a hospital course 05.01-20.01 with a visit at 10:00 of its last day
  // (2421) and one at 00:00 of the next (2422); 8.1: the same with a case.
  const char* last[] = {"20.01.2024 10:00:00", "21.01.2024 00:00:00"};
  // Patients 2421 and 2422 have a hospital course and 2423 and 2424 a case, with equal dates. The
  // first of each pair has a visit on the last day and the second at midnight after it. Both
  // moments are inside the period, so here the end of the course or case is tested and not the
  // period.
  for (int i = 0; i < 2; ++i) {
    sql << Person(2421 + i, "15.03.1980", "Сидорова") << Person(2423 + i, "15.03.1980", "Сидорова")
        << Course(2421 + i, 2421 + i, "05.01.2024", "20.01.2024", {{"TPP_CD", 1}, {"MDPRSSET_ID", 1}, {"USL_ID", 10}})
        << Visit(2421 + i, 2421 + i, last[i], 1, 1, {{1, "J06"}}, {}, {{"USL_CD", 1}})
        << DcRow("PERSSLUCH", {{"PRSSL_ID", 2423 + i}, {"PRS_CD", 2423 + i}, {"PRSSL_DT_BEG", "05.01.2024"},
                               {"PRSSL_DT_END", "20.01.2024"}, {"TPP_CD", 1}, {"OSSIDACCTP_ID", 0},
                               {"PRSSL_MOBILE", 0}, {"PRSSL_REHAB", 0}, {"PRSSL_RQST_CALC", 0},
                               {"PRSSL_SCHM_VALID", 0}, {"PRSSL_USL_PAY", 0}})
        << Visit(2423 + i, 2423 + i, last[i], 1, 1, {{1, "J06"}}, {}, {{"USL_CD", 1}});
  }
  ExecCommitted(sql);
  // Patient codes that must occur in the report of a check and codes that must not. The text of
  // the lines is covered by other tests.
  struct TCase {
    int Grp, Det;
    std::vector<int> In, Out;
  };
  const std::vector<int> in = {2401, 2402}, out = {2403};
  // One check per group is enough to see how the group compares the visit time. 12.1 uses its own
  // patients, ten numbers higher, because it needs a policy and a budget visit. The last two rows
  // look at the course and the case.
  const TCase cases[] = {
      {1, 1, in, out},   {2, 4, in, out},   {3, 1, in, out},     {4, 1, in, out},
      {6, 3, in, out},   {8, 8, in, out},   {9, 1, in, out},     {10, 2, in, out},
      {11, 1, in, out},  {12, 1, {2411, 2412}, {2413}},          {13, 1, in, out},
      {14, 1, in, out},  {6, 1, {2421}, {2422}},                 {8, 1, {2423}, {2424}},
  };
  for (const TCase& c : cases) {
    // The lines are joined, so a patient may stand anywhere in the report, in a head or in a
    // detail.
    const QString text = Run(c.Grp, c.Det).join('\n');
    const std::string tag = QStringLiteral("%1.%2").arg(c.Grp).arg(c.Det).toStdString();
    // The word boundary after the code keeps 2401 from being found inside a longer number.
    for (int prs : c.In)
      EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Код: %1\\b").arg(prs)))) << tag << " " << prs << "\n"
                                                                                           << text.toStdString();
    for (int prs : c.Out)
      EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("Код: %1\\b").arg(prs)))) << tag << " " << prs;
  }
}

// Every statement the checks run compares the visit time over whole days.
TEST_F(DataCheckGroups, NoCheckComparesTheVisitTimeWithABareDate) {
  ErrorCatcher errors;
  // Each entry holds the text of a statement and a function that binds its parameters. Only the
  // text is looked at here.
  std::vector<std::pair<QString, std::function<void(TIBQuery*)>>> log;
  // Dm keeps a pointer to a local vector, so it is set back to null once the run is over; the
  // object lives on until TearDown, after the vector is gone.
  Dm->SqlLog = &log;
  Cat.SetAllChecked(true);
  QStringList lines;
  ASSERT_TRUE(Dm->ExecChecks(&Prm, &Cat, lines)) << Dm->LastErrMsg.toStdString();
  Dm->SqlLog = nullptr;
  // Makes sure the statements were recorded at all. With an empty log the loop below would find
  // nothing wrong.
  ASSERT_GE(log.size(), 100u);
  // The last day comes from the same parameter the run used, so a literal of that day in a
  // statement is recognised even if the fixture's period is changed.
  const QRegularExpression bare = BareVisitTimeCond(PrmToDate(Prm.DtEnd));
  for (const auto& [sql, bind] : log) EXPECT_FALSE(bare.match(sql).hasMatch()) << sql.toStdString();
}

TEST(BareVisitTimeCond, Table) {
  // Built for the last day 31.01.2024, so the rows can contain that day and its neighbour as
  // literals.
  const QRegularExpression bare = BareVisitTimeCond(QDate(2024, 1, 31));
  // The pattern guards the test above, so it needs a test of its own: a pattern that matched
  // nothing would let any statement pass. In the accepted rows the lower bound uses ">=", the
  // upper one lies a day later, or the time is cut to a date by CAST, after which no operator
  // follows the column directly. A comparison by ">" with another column is accepted too.
  const struct {
    const char* Sql;
    bool Bare;
  } cases[] = {
      {"(Vm.VIS_DT BETWEEN :DtBeg AND :DtEnd)", true},
      {"(Vm.VIS_DT + 0 BETWEEN :DtBeg AND :DtEnd)", true},
      {"(Vm.VIS_DT + 0 <= :DtEnd)", true},
      {"(Vm.VIS_DT+0 = :VisDt)", true},
      {"(Vm.VIS_DT > '31.12.2023')", true},
      {"(Vm.VIS_DT + 0 > :DtBeg)", true},
      {"(Vm.VIS_DT < '31.01.2024')", true},
      {"(Vm.VIS_DT < :DtEnd)", true},
      {"(:VisDt = Vm.VIS_DT)", true},
      {"(Vm.VIS_DT >= '01.01.2024')", false},
      {"(Vm.VIS_DT + 0 >= :DtBeg) AND (Vm.VIS_DT + 0 < DATEADD(1 DAY TO CAST(:DtEnd AS DATE)))", false},
      {"(Vm.VIS_DT < '01.02.2024')", false},
      {"(CAST(Vm.VIS_DT AS DATE) = :D)", false},
      {"(Vm.VIS_DT > Pc.PRSCS_DT_END)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(bare.match(QLatin1String(c.Sql)).hasMatch(), c.Bare) << c.Sql;
}

// Same-day matches take the whole day: 2.1 lists one line per patient and
// visit day, 6.2 finds a visit at 10:00 on a course day, 10.6 keeps a profile
// valid on its last day and 10.9 takes a goal valid until the visit's day; 10.1
// counts the visits of one day whatever their hours.
TEST_F(DataCheckGroups, SameDayMatchesTakeTheWholeDay) {
  // Profile 1 and goal 1 end on 10.01.2024, the day of the visits that use them, and profile 2 and
  // goal 2 a day earlier. Both goals have the code 1.0, so their validity is the only difference
  // between them.
  QStringList sql = {
      "INSERT INTO USL (USL_CD, USLGRP_CD) VALUES (12, 11)",
      "INSERT INTO PRFMED (PRFMD_ID, PRFMD_DT_END) VALUES (1, '10.01.2024')",
      "INSERT INTO PRFMED (PRFMD_ID, PRFMD_DT_END) VALUES (2, '09.01.2024')",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_DT_BEG, VISGL_DT_END) VALUES (1, '1.0', '01.01.2020', "
      "'10.01.2024')",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_DT_BEG, VISGL_DT_END) VALUES (2, '1.0', '01.01.2020', "
      "'09.01.2024')",
  };
  // One patient for each matter under test, with 2503 and 2504 forming a pair on both sides of the
  // end date.
  for (int p = 2501; p <= 2505; ++p) sql << Person(p, "15.03.1980", "Иванова");
  // 2.1: a policy ended before two visits of one day by two doctors.
  sql << DcRow("PERSINS", {{"PRSINS_ID", 1}, {"PRS_CD", 2501}, {"TPP_CD", 1}, {"INSC_CD", 1}, {"PLCYTP_ID", 3},
                           {"PRSINS_POLICY_NMB", "1"}, {"PRSINS_DT_BEG", "01.01.2020"}, {"PRSINS_DT_END", "31.12.2023"}})
      << Visit(1, 2501, "10.01.2024 09:00:00", 1) << Visit(2, 2501, "10.01.2024 14:00:00", 3);
  // 6.2: a day-hospital course day 08.01 and a visit at 10:00 that day.
  sql << Course(3, 2502, "05.01.2024", "15.01.2024", {{"TPP_CD", 1}, {"MDPRSSET_ID", 1}, {"USL_ID", 12}})
      << "INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (3, '08.01.2024')"
      << Visit(3, 2502, "08.01.2024 10:00:00", 1, 1, {{1, "K29"}});
  // 10.6 and 10.9: a profile and a goal ending on the visit's day (2503), the day before (2504).
  sql << Visit(4, 2503, "10.01.2024 10:00:00", 1, 1, {{1, "C16"}}, {{"PRFMD_ID", 1}, {"VISGL_CD", 1}})
      << Visit(5, 2504, "10.01.2024 10:00:00", 1, 1, {{1, "C16"}}, {{"PRFMD_ID", 2}, {"VISGL_CD", 2}});
  // 10.1: two visits of one speciality at 09:00 and 14:00.
  sql << Visit(6, 2505, "11.01.2024 09:00:00", 1) << Visit(7, 2505, "11.01.2024 14:00:00", 1);
  // Every visit below has an hour, because a visit at midnight would hide a comparison with a bare
  // date.
  ExecCommitted(sql);
  const QString fio = QStringLiteral("ФИО: Иванова Анна Петровна");
  // The first three lines, with the header, are skipped. Two visits of one day give a single head
  // line, the day printed without an hour, and the doctors of both visits under it.
  const QStringList l21 = Run(2, 1);
  EXPECT_EQ(l21.mid(3), QStringList({"1 Код: 2501 " + fio + " ДатаПосещ: 10.01.2024", "     Врач: Акулова А.",
                                     "     Врач: Волков В."}));
  // The course day is stored as a plain date and the visit has the time 10:00. They match only if
  // the visit is compared by its day.
  const QString l62 = Run(6, 2).join('\n');
  EXPECT_TRUE(l62.contains("Код: 2502 ")) << l62.toStdString();
  // The two checks answer in opposite ways. In 10.6 an expired profile is the hit, so 2504 is
  // listed and 2503 is not. In 10.9 a valid goal that does not fit the diagnosis is the hit, so
  // 2503 is listed, and the goal of 2504, which ended the day before, is not taken.
  const QString l106 = Run(10, 6).join('\n'), l109 = Run(10, 9).join('\n');
  EXPECT_FALSE(l106.contains("Код: 2503 ")) << l106.toStdString();
  EXPECT_TRUE(l106.contains("Код: 2504 ")) << l106.toStdString();
  EXPECT_TRUE(l109.contains("Код: 2503 ")) << l109.toStdString();
  EXPECT_FALSE(l109.contains("Код: 2504 ")) << l109.toStdString();
  // Two visits with different hours still count as two on one day, so the patient is listed.
  const QString l101 = Run(10, 1).join('\n');
  EXPECT_TRUE(l101.contains("Код: 2505 ")) << l101.toStdString();
}
