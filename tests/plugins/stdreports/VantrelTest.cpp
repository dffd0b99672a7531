/*
 * Gives the report tests a recorder, a show handler and an interface object that all work on the
 * fixture's own members. SetUp installs the two hooks, Make creates the object on Prm, and Run
 * clears the results of the last run before it starts a slot. The show handler then fills Shown
 * and ShownPages, while Rows reads what the recorder kept. Make has to come before Run, because
 * Obj is null until then.
 */
#include "VantrelTest.h"

#include "RepReport.h"
#include "VarUtils.h"

#include <QFile>
#include <QTextStream>

void VantrelTest::SetUp() {
  LoadedLibraryTest::SetUp();
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  ASSERT_TRUE(Dir.isValid());
  ExecCommitted({
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', "
      "'П-ка 5', 1)",
  });
  Prm = TReportPrm();
  Prm.LPUId = 5;
  Prm.IsShowPrmDlg = false;
  RepSetRecorder(&Rec);
  // The handler captures the fixture and appends one entry to both lists per show, so the same
  // index in Shown and ShownPages means the same report.
  RepSetShowHandler([this](TfrxReport& report) {
    QStringList texts;
    for (const TRepPreparedPage& page : report.PreparedPages())
      for (const TRepPreparedObj& o : page.Objects) texts << o.PlainText();
    Shown.push_back(texts);
    ShownPages.push_back(report.PreparedPages());
  });
}

// The interface goes first, while the connection it was given is still there. Both hooks point
// into this fixture and must be unset before its members die.
void VantrelTest::TearDown() {
  Intf.Reset();
  Obj = nullptr;
  RepSetShowHandler(nullptr);
  RepSetRecorder(nullptr);
  LoadedLibraryTest::TearDown();
}

// The reference is counted by hand because the pointer is stored raw through Out(); Intf owns it
// and Obj merely borrows. The object gets the address of Prm, so a test may still change the
// parameters after this call.
TVantrelIntfObj& VantrelTest::Make() {
  Intf.Reset();
  Obj = new TVantrelIntfObj(&Prm);
  Obj->AddRef();
  *Intf.Out() = Obj;
  Obj->SetHelpContext(7);
  Obj->SetDBHandle(Db()->Handle());
  return *Obj;
}

QString VantrelTest::Template(const QString& name, const QString& xml) {
  const QString path = Dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  // The temporary stream flushes when the statement ends, before the file closes.
  QTextStream(&f) << xml;
  return path;
}

// Columns A and B become the single text [frxDBDSSel."A"]|[frxDBDSSel."B"].
QString VantrelTest::ListTemplate(const QString& name, const QStringList& columns) {
  QStringList cells;
  for (const QString& c : columns) cells << QStringLiteral("[frxDBDSSel.\"%1\"]").arg(c);
  return Template(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><Page name=\"Page\">"
                                       "<ReportTitle name=\"ReportTitle\" height=\"8\"><Text name=\"memTitle\" "
                                       "width=\"185\" height=\"8\">[RepTitle]</Text></ReportTitle>"
                                       "<MasterData name=\"MasterData\" dataSet=\"frxDBDSSel\" height=\"5\">"
                                       "<Text name=\"m1\" width=\"185\" height=\"5\">%1</Text>"
                                       "</MasterData></Page></Report>")
                            .arg(cells.join('|')));
}

QString VantrelTest::ReportTemplate(const QString& name) {
  return qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/") + name;
}

bool VantrelTest::Run(int slot, const char* templ) {
  Prm.RepFileName.Set(ReportTemplate(QString::fromLatin1(templ)));
  Rec.Clear();
  Shown.clear();
  ShownPages.clear();
  Errors.Messages.clear();
  return Obj->RunSlot(slot);
}

// An unrecorded link gives an empty list, and an unknown column gives "?", which keeps it apart
// from an empty value.
QStringList VantrelTest::Rows(const QStringList& columns) const {
  QStringList out;
  const TRepRecordedLink* link = Rec.Link(QStringLiteral("frxDBDSSel"));
  if (!link) return out;
  for (const QVariantList& row : link->Rows) {
    QStringList cells;
    for (const QString& c : columns) {
      const int i = int(link->Fields.indexOf(c));
      cells << (i < 0 ? QStringLiteral("?") : VarToStr(row.value(i)));
    }
    out << cells.join('|');
  }
  return out;
}
