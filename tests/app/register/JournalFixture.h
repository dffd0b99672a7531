/*
 * Provides a small clinic with known patients, policies, doctors and staff sets, and lets each
 * test add its own visits to it. JournalTest seeds the rows and sets the globals; its helpers
 * build a chain in which a service belongs to a visit and may belong to a case. JournalWinTest
 * adds the report libraries' doubles, which talk to the test through two files named in
 * environment variables: a log of calls and a list of answers. The free functions at the end read
 * grid titles in screen order and make Qt texts readable in failure messages.
 */
#pragma once
// The period journals on a fresh database: institutions 1 and 2 with their
// departments, two insurers, patients 100 Иванова (two compulsory policies:
// insurer 1 from 2020, insurer 2 from 2024, so insurer 2 is the latest),
// 200 Петров (insurer 1) and 300 Сидоров (voluntary insurance only), two
// doctors working in department 10, staff sets 1 (doctor 1), 2 (doctor 2)
// and 3 (doctor 1 main, doctor 2 beside him), two services, diagnoses and
// characters of disease; compulsory insurance is payment type 1. Helpers
// store visits, their services and diagnoses directly. The work date is
// 01.04.2024; message boxes and the exception handler are recorded.
#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <memory>

#include "AppDef.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "MsgRecorder.h"
#include "DllProc.h"
#include "RepPrm.h"
#include "UnGlbVar.h"

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>

// Rows go in from the top down: the visit before its services, and a case under the id that its
// services will name. Callers choose the ids themselves, and a service's id is used again for its
// diagnosis.
class JournalTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // Staff sets list DOCTSPC_ID, not DOCT_ID; the two numbers agree in these rows (1 with 1, 2
    // with 2), so a query that mixes them up would still find the right doctor. Diagnoses have a
    // code without a dot and a display code with one, J069 and J06.9. K290 and K291 share the stem
    // K29, which gives a range or prefix filter two neighbours to tell apart.
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (1, '720001', 'Городская поликлиника', '72')",
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (2, '720002', 'Областная больница', '72')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN) VALUES (10, 1, '01')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN) VALUES (11, 1, '02')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN) VALUES (20, 2, '01')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (1, '72001', 'СМО Первая', '72')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (2, '72005', 'СМО Вторая', '72')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (100, '01.05.1980')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (200, '03.02.1975')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (300, '10.10.1990')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (1, 100, 'Иванова', 'Анна', 'Петровна', 'Ж', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (2, 200, 'Петров', 'Иван', 'Ильич', 'М', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (3, 300, 'Сидоров', 'Олег', 'Юрьевич', 'М', '01.01.2000')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (1, 100, 1, 1, 'АБ', '111', '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (2, 100, 1, 2, '7201000000000001', '01.01.2024')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (3, 200, 1, 1, '7201000000000002', '01.06.2021')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (4, 300, 2, 1, 'ДМС-1', '01.01.2024')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) "
        "VALUES (1, '101', 'Врачев', 'Андрей', 'Андреевич')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) "
        "VALUES (2, '102', 'Лекарева', 'Белла', 'Борисовна')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDEDCTNTP_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 1, 76, 'Терапия')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (1, 1, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (2, 2, 1)",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (1, 10, '01.01.2000')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (2, 10, '01.01.2000')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (1, 1, 'Врачев А. А.')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (2, 1, 'Лекарева Б. Б.')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (3, 1, 'Врачев А. А., Лекарева Б. Б.')",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID, PODR_ID) VALUES (1, 1, 1, 1, 10)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID, PODR_ID) VALUES (2, 2, 1, 1, 10)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID, PODR_ID) VALUES (3, 1, 1, 1, 10)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID, PODR_ID) VALUES (3, 2, 0, 1, 10)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_DT_BEG) "
        "VALUES (500, 'B01.047.001', 'Прием терапевта', 'Прием терапевта', '01.01.2020')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_DT_BEG) "
        "VALUES (600, '2.78', 'Обращение по заболеванию', 'Обращение по заболеванию', '01.01.2020')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'J069', 'J06.9', "
        "'Острая инфекция верхних дыхательных путей', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (2, 'I10', 'I10', "
        "'Эссенциальная гипертензия', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (3, 'K290', 'K29.0', "
        "'Острый геморрагический гастрит', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (4, 'Z000', 'Z00.0', "
        "'Общий медицинский осмотр', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (5, 'K291', 'K29.1', "
        "'Другие острые гастриты', 1)",
        "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_NAME, DSCH_DT_BEG) VALUES (1, '+', 'Острое', '01.01.2000')",
        "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_NAME, DSCH_DT_BEG) VALUES (2, '+', 'Впервые в жизни "
        "установленное хроническое', '01.01.2000')",
        "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_NAME, DSCH_DT_BEG) VALUES (3, '-', 'Ранее установленное "
        "хроническое', '01.01.2000')",
        "INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME) VALUES (301, 'Лечение завершено')",
    });
    FPrevPrivVar = gPrivVar;
    // A fresh object keeps the user name and work date set here out of other tests; the old one
    // returns in TearDown.
    gPrivVar = new TPrivVar();
    gPrivVar->UserName = QStringLiteral("SYSDBA");
    gPrivVar->DtWork = QDate(2024, 4, 1);
    GlbVarGet(DtMdObj());
    gGlbVar->LpuId = 1;
    gGlbVar->LpuName = QStringLiteral("Городская поликлиника");
    // Matches TPP_CD 1 of the first three policies and the default of Service; the policy of
    // patient 300 has 2.
    gGlbVar->TppCdOms = 1;
    // The seeded departments are 10, 11 and 20, so this set names none of them.
    gGlbVar->PodrIdPoliklSet = QStringLiteral("-1");
    gGlbVar->UnloadDll = false;
    // These are DSCHAR codes: 2 is the chronic disease found for the first time ('+'), 3 the one
    // known before ('-'). Code 1, acute, also has '+', so the sign alone does not separate the
    // first two.
    gGlbVar->DschCdFirst = 2;
    gGlbVar->DschCdSecond = 3;
    // Points at the one seeded outcome row; Visit takes the same number as rsltObrId.
    gGlbVar->RsltobrIdOk = 301;
  }
  void TearDown() override {
    // The settings are released while the database that DbTest provides is still open.
    GlbVarFree();
    delete gPrivVar;
    gPrivVar = FPrevPrivVar;
    DbTest::TearDown();
  }

  // A visit (date "dd.MM.yyyy"), its next-visit date or none.
  void Visit(int id, int prsCd, int lpuId, const char* dt, int mdPrsSetId, int podrId = 10, const char* next = nullptr,
             int rsltObrId = 0) {
    // Optional values become a bare NULL, and quotes are added only around a real date:
    // "10.04.2024" goes in as '10.04.2024', a null pointer as NULL. An outcome of 0 also becomes
    // NULL. The default department 10 belongs to institution 1, so a visit to institution 2 should
    // name department 20 to agree with the seeded rows.
    ExecCommitted({QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID, PODR_ID, "
                                  "VISMD_DT_NEXT, RSLTOBR_ID) VALUES (%1, %2, %3, '%4', %5, %6, %7, %8)")
                       .arg(id)
                       .arg(prsCd)
                       .arg(lpuId)
                       .arg(QLatin1String(dt))
                       .arg(mdPrsSetId)
                       .arg(podrId)
                       .arg(next ? QStringLiteral("'%1'").arg(QLatin1String(next)) : QStringLiteral("NULL"))
                       .arg(rsltObrId ? QString::number(rsltObrId) : QStringLiteral("NULL"))});
  }
  // A service of the visit (in case prsSlId, 0 none) with its main diagnosis
  // (id = the service's id) of character dsCh (0 none).
  void Service(int id, int visMdCd, int uslCd, const char* dsCd, int dsCh = 0, int prsSlId = 0, int tppCd = 1) {
    // The diagnosis takes its patient from the visit by INSERT ... SELECT. If the visit is not
    // stored, the SELECT yields no row and the diagnosis is left out without an error. dsCd is the
    // form without a dot, such as J069. A service inside a case gets PRSSL_CLOSED 0, whether or
    // not the case has an end date; outside a case the mark is NULL.
    ExecCommitted({QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, PRSSL_ID, PRSSL_CLOSED) "
                                  "VALUES (%1, %2, %3, %4, %5, %6)")
                       .arg(id)
                       .arg(visMdCd)
                       .arg(uslCd)
                       .arg(tppCd)
                       .arg(prsSlId ? QString::number(prsSlId) : QStringLiteral("NULL"))
                       .arg(prsSlId ? QStringLiteral("0") : QStringLiteral("NULL")),
                   QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) "
                                  "SELECT %1, %1, PRS_CD, '%2', 1, %3 FROM VISITMED WHERE VISMD_CD = %4")
                       .arg(id)
                       .arg(QLatin1String(dsCd))
                       .arg(dsCh ? QString::number(dsCh) : QStringLiteral("NULL"))
                       .arg(visMdCd)});
  }
  // A case of the patient: compulsory insurance, service 600, ended or open.
  void Case(int id, int prsCd, const char* dtEnd = nullptr) {
    // The case begins on 01.02.2024 in institution 1, so an end date passed in should not be
    // earlier. Without one, PRSSL_DT_END is NULL and the case stays open.
    ExecCommitted({QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, TPP_CD, USL_CD, PRSSL_DT_BEG, "
                                  "PRSSL_DT_END) VALUES (%1, %2, 1, 1, 600, '01.02.2024', %3)")
                       .arg(id)
                       .arg(prsCd)
                       .arg(dtEnd ? QStringLiteral("'%1'").arg(QLatin1String(dtEnd)) : QStringLiteral("NULL"))});
  }

  // Both recorders are members, so they are in place before SetUp and last until after TearDown.
  MsgRecorder Boxes;
  ErrorCatcher Errors;

private:
  TPrivVar* FPrevPrivVar = nullptr;
};

// The windows of the journals with the report libraries' doubles: their calls
// are logged, their dialogs answer from Answers (default Cancel).
class JournalWinTest : public JournalTest {
protected:
  void SetUp() override {
    JournalTest::SetUp();
    // The directory is a macro supplied by the build and has to expand to a string literal, as
    // QStringLiteral requires.
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    // The doubles run in this process and find their log through its environment. The path lies in
    // the test's own temporary folder, so the logs of different tests do not mix.
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
    // The report parameters are global and would otherwise carry over from the test before.
    gReportPrm = TReportPrm();
  }
  void TearDown() override {
    // Entries are taken by reference, so DllFree is given the table's own handle and not a copy.
    // The libraries go first, while their log path is still set and the temporary folder still
    // exists.
    for (void*& h : gPlugInHandles) DllFree(h);
    SetPlugInDir(QString());
    qunsetenv("CORVINA_DOUBLE_LOG");
    // The environment belongs to the whole process; a path left here would lead the next test to a
    // folder that has been removed.
    qunsetenv("CORVINA_DOUBLE_ANSWERS");
    JournalTest::TearDown();
  }
  // The calls of the doubles since the last look, without their export lines.
  QStringList Calls() {
    QFile f(Tmp.filePath(QStringLiteral("calls.log")));
    QStringList out;
    // No log file means that no call was logged, and the list stays empty. A line is dropped if it
    // contains ".export" or "Release" anywhere, so a test cannot wait for such a line here.
    if (f.open(QIODevice::ReadOnly))
      for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
        if (!l.contains(QLatin1String(".export")) && !l.contains(QLatin1String("Release"))) out << l;
    // Removing the log is what makes the next look start from nothing. QFile closes the file
    // before it removes it.
    f.remove();
    return out;
  }
  void Answers(const char* answers) {
    QFile f(Tmp.filePath(QStringLiteral("answers")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Opening for writing empties the file, so a second call replaces the earlier answers. The
    // text may stay buffered until f is destroyed on return, which is before the test can open a
    // dialog. If the assertion above fails, the variable is not set and the test goes on.
    f.write(answers);
    qputenv("CORVINA_DOUBLE_ANSWERS", QFile::encodeName(f.fileName()));
  }

  // The folder is deleted with the fixture object, after TearDown has unloaded the libraries.
  QTemporaryDir Tmp;
};

// The title of a grid's column at a place on screen (the columns as the window orders them).
inline QString ShownTitle(TDBGridEh* grid, int place) {
  // The header keeps the screen order apart from the column numbers. If column 3 was moved to the
  // front, place 0 gives logical index 3 and so the title of column 3. Hidden columns keep their
  // places and are counted; a place outside the header gives -1.
  return grid->ColumnTitle(grid->horizontalHeader()->logicalIndex(place));
}

// Texts in the failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// GoogleTest finds PrintTo by the type of its argument, so these stand in the global namespace
// beside the Qt classes. A list of a and b prints as {a | b}; an empty list and a list of one
// empty text both print as {}.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}'; }
