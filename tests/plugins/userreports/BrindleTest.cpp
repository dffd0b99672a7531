/*
 * Prepares and takes down what a user report needs to run inside the test process: two seeded
 * institutions, the parameter block Prm, a recorder and a handler that receives each shown report.
 * Make builds the interface object on Prm, so tests change Prm between runs and read the results
 * from Rec and Shown. The recorder and handler are registered outside the fixture but refer to its
 * members, so TearDown has to unregister them before the fixture goes away. Statements collected
 * in Sql reach the database only through Commit.
 */
#include "BrindleTest.h"

#include "DMBrindle.h"
#include "DataSet.h"
#include "RepReport.h"

#include <QFile>
#include <QTextStream>

void BrindleTest::SetUp() {
  LoadedLibraryTest::SetUp();
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  ASSERT_TRUE(Dir.isValid());
  ExecCommitted({
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_TITLE_HEAD, LPU_HEAD_SURNAME, LPU_HEAD_NAME, "
      "LPU_HEAD_PATRONYMIC, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', 'П-ка 5', 'Главный врач', 'Петров', "
      "'Иван', 'Ильич', 1)",
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'LPU_ADDR_DESCR', 'г. Тюмень, ул. Ленина, 1')",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'LPU_OGRN', '1027200000000')",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (6, 'LPU_OGRN', '1027200000006')",
  });
  Prm = TReportPrm();
  Prm.LPUId = 5;
  Prm.IsShowPrmDlg = false;
  RepSetRecorder(&Rec);
  // The report is at hand only as a reference during the call, so page names, texts and the
  // variable are copied into Shown.
  RepSetShowHandler([this](TfrxReport& report) {
    TShown s;
    for (const TRepPreparedPage& page : report.PreparedPages()) {
      s.Pages << page.PageName;
      QStringList texts;
      for (const TRepPreparedObj& o : page.Objects) texts << o.PlainText();
      s.Texts.push_back(texts);
    }
    s.ShowColumnHeader = report.Variable(QStringLiteral("ShowColumnHeader"));
    Shown.push_back(s);
  });
}

void BrindleTest::TearDown() {
  // The object holds a pointer to Prm and the test's database handle, so it is released before the
  // base class takes its part down; Obj is only an alias and is cleared with it.
  Intf.Reset();
  Obj = nullptr;
  RepSetShowHandler(nullptr);
  RepSetRecorder(nullptr);
  LoadedLibraryTest::TearDown();
}

TBrindleIntfObj& BrindleTest::Make() {
  // A second call releases the first object, so references returned earlier must no longer be
  // used.
  Intf.Reset();
  Obj = new TBrindleIntfObj(&Prm);
  Obj->AddRef();
  *Intf.Out() = Obj;
  Obj->SetHelpContext(7);
  Obj->SetDBHandle(Db()->Handle());
  return *Obj;
}

QString BrindleTest::Template(const QString& name, const QString& xml) {
  const QString path = Dir.filePath(name);
  QFile f(path);
  // A file that cannot be opened yields an empty path.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  // The temporary stream flushes at the end of this statement, before f closes the file on return.
  QTextStream(&f) << xml;
  return path;
}

QString BrindleTest::ListTemplate(const QString& name, const QString& column, const QVariant& own) {
  const QString vars =
      own.isValid() ? QStringLiteral("<Variables><Variable name=\"ShowColumnHeader\" value=\"%1\"/></Variables>")
                          .arg(own.toString())
                    : QString();
  // Both values are filled in by one arg call, so a percent sign in the variable block is not
  // taken for a placeholder.
  return Template(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report>%1"
                                       "<Page name=\"Page\">"
                                       "<ReportTitle name=\"ReportTitle\" height=\"8\"><Text name=\"memTitle\" "
                                       "width=\"185\" height=\"8\">[RepTitle]</Text></ReportTitle>"
                                       "<ColumnHeader name=\"ColumnHeader\" height=\"6\" visibleIf=\"ShowColumnHeader\">"
                                       "<Text name=\"h1\" width=\"60\" height=\"6\">Колонка</Text></ColumnHeader>"
                                       "<MasterData name=\"MasterData\" dataSet=\"frxDBDSSel\" height=\"5\">"
                                       "<Text name=\"m1\" width=\"100\" height=\"5\">[frxDBDSSel.\"%2\"]</Text>"
                                       "</MasterData></Page></Report>")
                            .arg(vars, column));
}

TBrindleRepSlotRun BrindleTest::SqlSlot(const QString& sql, TBrindleShow show) {
  // The statement is captured by copy because the returned runner outlives this call.
  return TBrindleIntfObj::BuilderSlot(
      [sql](TBrindleIntfObj& obj) {
        TDtMdBrindle& dm = *obj.DtMdBrindle();
        return dm.RunBuilder(2, [&](TfrmIndic& indic) {
          dm.OpenSel(sql, indic);
          dm.SetRepTitle(QStringLiteral("Список ЛПУ"));
        });
      },
      show);
}

void BrindleTest::Commit() {
  ExecCommitted(Sql);
  // Emptied so that a later Commit does not insert the same rows twice.
  Sql.clear();
}

QString BrindleTest::Report(const char* templ) {
  return qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/" + QLatin1String(templ);
}

QStringList BrindleTest::Col(TDataSet* ds, const char* f) {
  QStringList out;
  // Leaves the cursor at the end of ds.
  for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldValue(QLatin1String(f)).toString();
  return out;
}
