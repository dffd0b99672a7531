/*
 * Plays the March 2024 of a small clinic for the scenario tests: patients and visits are read from
 * data files, put into a Firebird database through scripts, plain SQL and the visit editor, then
 * calculated and written out as account files. The steps of ClinicMonthTest build on each other:
 * set-up, patients, visits, calculation, account. FPrsCd, filled at registration, gives the later
 * steps the database keys, and the global modules made in SetUp work on the test's connection.
 * TFreshDb and TClinicMainWindow give a test a database copy and a main window of its own.
 */
#include "ClinicMonth.h"

#include "AppDef.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPersVisEdt.h"
#include "DMOssidIB.h"
#include "DMOssidRslt.h"
#include "DMAddr.h"
#include "DMInitDB.h"
#include "DM.h"
#include "DllProc.h"
#include "DTools2Win.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "DMValidate.h"
#include "DbConnect.h"
#include "ErrorCatcher.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "PersVisEdt.h"
#include "SqlRows.h"
#include "SqlScript.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTextStream>
#include <atomic>

namespace {
QString DataPath(const QString& file) {
  return qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/tests/scenario/data/") + file;
}

// The lines of a data file, comments dropped, each split at ';'.
QList<QStringList> DataLines(const QString& file) {
  QFile f(DataPath(file));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) throw std::runtime_error("no data file " + file.toStdString());
  QList<QStringList> out;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    // A '#' marks a comment in the first column only. There is no quoting, so a value cannot hold
    // a ';', and empty fields are kept so that the columns keep their positions.
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    out << line.split(QLatin1Char(';'));
  }
  return out;
}

// Empty or malformed text gives an invalid date, which for a policy's end means that it has none.
QDate Day(const QString& s) { return QDate::fromString(s, QStringLiteral("dd.MM.yyyy")); }
}  // namespace

QList<TClinicPatient> ClinicPatients() {
  QList<TClinicPatient> out;
  for (const QStringList& c : DataLines(QStringLiteral("patients.csv"))) {
    TClinicPatient p;
    p.No = c[0].toInt();
    p.Surname = c[1];
    p.Name = c[2];
    p.Patronymic = c[3];
    p.Sex = c[4];
    p.Birth = Day(c[5]);
    p.Snils = c[6];
    p.Insurer = c[7].toInt();
    p.Policy = c[8];
    p.PolicyBeg = Day(c[9]);
    // value() lets the line stop after the tenth field; the columns read with [] must be there.
    p.PolicyEnd = Day(c.value(10));
    out << p;
  }
  return out;
}

QList<TClinicVisit> ClinicVisits() {
  QList<TClinicVisit> out;
  for (const QStringList& c : DataLines(QStringLiteral("visits.csv"))) {
    TClinicVisit v;
    v.No = c[0].toInt();
    v.Patient = c[1].toInt();
    v.At = QDateTime::fromString(c[2], QStringLiteral("dd.MM.yyyy HH:mm"));
    v.StaffSet = c[3].toInt();
    v.Department = c[4].toInt();
    v.Service = c[5];
    v.Diagnosis = c[6];
    out << v;
  }
  return out;
}

QString ClinicRole() { return qEnvironmentVariable("CORVINA_TEST_ROLE"); }

// Works on a private copy of the template database. The name becomes the file name, so two objects
// living at once need different names.
TFreshDb::TFreshDb(const QString& name) {
  FPath = DbTest::TempDir() + QStringLiteral("/%1.fdb").arg(name);
  // QFile::copy does not overwrite, so a copy left by a broken run has to go first.
  QFile::remove(FPath);
  if (!QFile::copy(DbTest::TemplatePath(), FPath)) throw std::runtime_error("cannot copy the template database");
  // The copy takes over the template's permissions, which may be read-only.
  QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner);
  FDb = std::make_unique<TIBDatabase>();
  FDb->SetDatabaseName(FPath);
  FDb->Params() = ConnectParams(QStringLiteral("SYSDBA"), QString(), QString());
  FDb->Open();
  FObj = std::make_unique<TDtMdObj>(nullptr, FDb.get());
}

TFreshDb::~TFreshDb() {
  // FObj works on FDb through a plain pointer and goes first; the file is removed once the
  // connection object is gone.
  FObj.reset();
  FDb.reset();
  QFile::remove(FPath);
}

QStringList TFreshDb::Rows(const QString& sql) const { return SqlRows(FDb.get(), sql); }
QString TFreshDb::Value(const QString& sql) const { return Rows(sql).value(0); }

// The globals are set and the database is opened before the main window is created. One such
// object may live at a time: the constructor overwrites gDtMd and the destructor deletes it.
TClinicMainWindow::TClinicMainWindow(const QString& dbPath, TDtMdObj* obj) {
  gPrivDir = FPrivDir.path();
  gReportPrm = TReportPrm();
  gDtMd = new TDtMd(nullptr);
  gDtMd->IBDatabase->SetDatabaseName(dbPath);
  // As the test's own connection connects: SYSDBA, or the role's user after
  // the administrator's setup.
  if (obj && obj->Database()) gDtMd->IBDatabase->Params() = obj->Database()->Params();
  gDtMd->IBDatabase->Open();
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  FWindow = std::make_unique<TfrmMnCorvina>();
  FWindow->DtMdObj = obj;
}

TClinicMainWindow::~TClinicMainWindow() {
  // The window goes while the plug-in libraries and gDtMd are still there for it, and the
  // libraries are freed before gDtMd.
  FWindow.reset();
  for (void*& h : gPlugInHandles) DllFree(h);
  SetPlugInDir(QString());
  delete gDtMd;
  gDtMd = nullptr;
  gPrivDir.clear();
}

QWidget* TClinicMainWindow::OpenWindow(const char* path, const QMetaObject& cls) {
  Run(path);
  return FindOwnedForm(FWindow.get(), cls);
}

void TClinicMainWindow::Run(const char* path) {
  for (const TMenuCmd& c : MenuCmdTable())
    if (qstrcmp(c.Path, path) == 0) return FWindow->RunCommand(c);
  ADD_FAILURE() << "no menu command " << path;
}

// Answers the modal windows that open while the test is held up inside a call: a modal loop still
// delivers timer events, so a look every 10 ms finds the active window. The constructor prepares
// the timer without starting it.
TLibraryWindows::TLibraryWindows() {
  FTimer.setInterval(10);
  QObject::connect(&FTimer, &QTimer::timeout, [this] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      Shown << box->text();
      // Yes chooses the answer to a question. A box with an OK button alone has neither, so
      // button() gives null and OK is taken; accept() is for boxes with none of these.
      QAbstractButton* answer = box->button(Yes ? QMessageBox::Yes : QMessageBox::No);
      if (!answer) answer = box->button(QMessageBox::Ok);
      answer ? answer->click() : box->accept();
    } else if (auto* d = qobject_cast<QDialog*>(w); d && !FSeen.contains(d)) {
      // A dialog's handler may show boxes of its own: it is seen once.
      FSeen << d;
      const QString cls = QString::fromLatin1(d->metaObject()->className());
      Shown << (cls == QLatin1String("QDialog") ? d->windowTitle() : cls);
      // Handled once this look has returned: a timer does not fire again
      // inside its own handler, and the dialog's boxes must be answered.
      QTimer::singleShot(0, d, [this, d] {
        // The single shot is tied to d, so it is dropped if the dialog is destroyed before then.
        if (Dialog) Dialog(d);
        else d->accept();
      });
    }
  });
}

// Runs a script without the inserts into the leftOut tables. The text is cut after lines that end
// with ';', filtered and joined again unchanged, so a procedure body that was cut into several
// pieces comes back whole.
void RunClinicScript(TIBDatabase* db, const QString& file, const QStringList& leftOut) {
  QFile f(DataPath(file));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no script " + file.toStdString());
  // The statements, each ending with a line that ends with ";".
  QStringList statements{QString()};
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
    statements.last() += line + u'\n';
    if (line.trimmed().endsWith(u';')) statements << QString();
  }
  // Leading comments and blank lines are skipped for the comparison, but go together with the
  // statement when it is dropped. The match includes the space and the bracket, so PERS would not
  // catch PERSHIST.
  statements.removeIf([&](const QString& st) {
    QString text = st;
    while (text.startsWith(QLatin1String("--")) || text.startsWith(u'\n')) text = text.section(u'\n', 1);
    for (const QString& table : leftOut)
      if (text.startsWith(QStringLiteral("INSERT INTO %1 (").arg(table))) return true;
    return false;
  });
  TSqlScript(db).Run(statements.join(QString()));
}

QString ClinicBooksDir() { return DataPath(QStringLiteral("books")); }

QStringList ClinicBookCodes() {
  return {QStringLiteral("M001"), QStringLiteral("F002"), QStringLiteral("V001"), QStringLiteral("V002"),
          QStringLiteral("V006"), QStringLiteral("V009"), QStringLiteral("V010"), QStringLiteral("V012"),
          QStringLiteral("V023"), QStringLiteral("T003-V001"), QStringLiteral("T003-V010")};
}

// An ASSERT leaves just this function: after a failed book the remaining ones are not loaded,
// while the caller goes on.
void LoadTheClinicsBooks(TDtMdObj* obj) {
  TDtMdInitDB load(nullptr, obj);
  for (const QString& code : ClinicBookCodes()) {
    SCOPED_TRACE(code.toStdString());
    QStringList lines;
    ASSERT_TRUE(load.LoadRefBook(ClinicBooksDir(), code, lines, QDate(2024, 1, 1))) << load.LastError.toStdString();
    // Nothing the database lacks for them.
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
    EXPECT_GT(load.Inserted + load.Updated, 0);
  }
}

void ClinicMonthTest::SetUp() {
  DbTest::SetUp();
  FPrevPrivVar = gPrivVar;
  gPrivVar = new TPrivVar();
  gPrivVar->UserName = QStringLiteral("SYSDBA");
  gPrivVar->LPUId = cLpuId;
  gPrivVar->DtWork = QDate(2024, 3, 31);
  gPrivVar->UslTpIdLst = QStringList{QStringLiteral("1")};
  gPrivVar->IsUslPolicy = true;
  // The doctors' personal initial value of a new visit: outpatient help.
  gPrivVar->IsVisMdInitRec = true;
  gPrivVar->VisMdUslGrpIdInit = 3;
  // These modules take DtMdObj() at construction, so DbTest::SetUp has to run before them, and
  // they are rebuilt when the connection changes.
  gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
  gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
  FWindows = std::make_unique<TStringList>();
  gFormFacade = new TFormFacade(DtMdObj(), FWindows.get(), nullptr);
}

// Undoes SetUp from the last object to the first. Pending events run while the global modules
// still exist, and DbTest::TearDown comes after the users of its connection are gone.
void ClinicMonthTest::TearDown() {
  QApplication::processEvents();
  delete gFormFacade;
  gFormFacade = nullptr;
  GlbVarFree();
  delete gDtMdLookup;
  gDtMdLookup = nullptr;
  delete gDtMdValidate;
  gDtMdValidate = nullptr;
  delete gPrivVar;
  gPrivVar = FPrevPrivVar;
  DbTest::TearDown();
}

QStringList ClinicMonthTest::Rows(const QString& sql) const { return SqlRows(Db(), sql); }

void ClinicMonthTest::AdministratorLoadsTheReferenceBooks() {
  LoadTheClinicsBooks(DtMdObj());
  // The load keeps the dispensary flags the users set: diabetes asks for a registration.
  ExecCommitted({QStringLiteral("UPDATE DIAGNS SET DS_DSP_UCH = 1 WHERE DSUN_CD = 'E119'")});
}

// The order matters: clinic.sql, the books and constants.sql run on the administrator's
// connection, then comes the change to the role's user. GlbVarGet follows the change so that the
// global variables are read on the connection the later steps use.
void ClinicMonthTest::AdministratorSetsUpTheClinic() {
  RunClinicScript(Db(), QStringLiteral("clinic.sql"));
  AdministratorLoadsTheReferenceBooks();
  RunClinicScript(Db(), QStringLiteral("constants.sql"));
  if (const QString role = ClinicRole(); !role.isEmpty()) {
    // What follows is a clinic user's work: the global modules on his connection.
    delete gFormFacade;
    delete gDtMdLookup;
    delete gDtMdValidate;
    SwitchToRole(role);
    gPrivVar->UserName = QStringLiteral("U_") + role;
    gPrivVar->RoleName = role;
    gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    gFormFacade = new TFormFacade(DtMdObj(), FWindows.get(), nullptr);
  }
  GlbVarGet(DtMdObj());
  ASSERT_TRUE(gGlbVar->LoadSysKeys());
  gGlbVar->SetLpu(cLpuId);
  gGlbVar->RgnCdMain = QStringLiteral("72");
}

// Writes all patients in one transaction, so a failure halfway leaves none of them. Policies get
// no end date here; RegistrarsRecordTheEndedPolicies adds it.
void ClinicMonthTest::RegistrarsRegisterThePatients() {
  TIBTransaction tr;
  tr.SetDefaultDatabase(Db());
  tr.Params() << "read_committed" << "rec_version" << "nowait";
  TIBSQL q;
  q.SetDatabase(Db());
  q.SetTransaction(&tr);
  tr.StartTransaction();
  // Values are bound by position to P0, P1 and so on. A name may stand twice in the text, as :P0
  // does in the PERSLPU insert, where the key and the patient share one number.
  const auto exec = [&](const char* sql, const QVariantList& values) {
    q.SetSQL(QString::fromUtf8(sql));
    for (int i = 0; i < values.size(); ++i) q.ParamByName(QStringLiteral("P%1").arg(i)).SetAsVariant(values[i]);
    q.ExecQuery();
    q.Close();
  };
  for (const TClinicPatient& p : ClinicPatients()) {
    // Patient 26 becomes 1026, the number the calculation's message shows. The same number serves
    // as PRSINS_ID, by which the policy is found again when its end is recorded.
    const int prsCd = 1000 + p.No;
    FPrsCd[p.No] = prsCd;
    exec("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE, PRS_SNILS) VALUES (:P0, :P1, 0, 0, :P2)",
         {prsCd, p.Birth, p.Snils.isEmpty() ? VarNull() : QVariant(p.Snils)});
    exec("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES (:P0, :P1, :P2, :P3, :P4, :P5)",
         {prsCd, p.Surname, p.Name, p.Patronymic, p.Sex, QDate(2000, 1, 1)});
    // The insurer by its register code (72001, 72002).
    exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
         "VALUES (:P0, :P1, 1, (SELECT INSC_CD FROM INSCOMP WHERE INSC_CDE = :P2), 3, :P3, :P4)",
         {prsCd, prsCd, QStringLiteral("7200%1").arg(p.Insurer), p.Policy, p.PolicyBeg});
    // Attached to the clinic.
    exec("INSERT INTO PERSLPU (PRSLPU_ID, PRS_ID, LPU_ID, PRSLPU_DT_BEG) VALUES (:P0, :P0, 1, :P1)", {prsCd, p.PolicyBeg});
    // A card in each department.
    for (int podr : {1, 2})
      exec("INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (:P0, :P1, :P2)", {prsCd, podr, QString::number(p.No)});
  }
  tr.Commit();
}

void ClinicMonthTest::RegistrarsRecordTheEndedPolicies() {
  QStringList sql;
  // Needs FPrsCd from the registration: for an unknown patient value() gives 0, and the UPDATE
  // would look for a policy numbered 0.
  for (const TClinicPatient& p : ClinicPatients())
    if (p.PolicyEnd.isValid())
      sql << QStringLiteral("UPDATE PERSINS SET PRSINS_DT_END = '%1' WHERE PRSINS_ID = %2")
                 .arg(p.PolicyEnd.toString(Qt::ISODate))
                 .arg(FPrsCd.value(p.No));
  ExecCommitted(sql);
}

void ClinicMonthTest::DoctorsRecordTheVisits() {
  for (const TClinicVisit& v : ClinicVisits()) DoctorRecordsTheVisit(v);
}

// Fills the open editor through its data sets, visit first, then service, then diagnosis, each
// posted before the next. With inCase the service also needs an operation and is not marked as a
// single visit.
void ClinicMonthTest::DoctorFillsTheVisit(TfrmPersVisEdt* form, const TClinicVisit& v, bool inCase) {
  TDtMdPersVisEdt* dm = form->DtMdPersVisEdt();
  // Edit() is called when the set is neither inserting nor editing, so several fields in a row go
  // into the same open record.
  const auto set = [](TClientDataSet* ds, const char* name, const QVariant& value) {
    if (ds->State() != dsInsert && ds->State() != dsEdit) ds->Edit();
    ds->FieldByName(QLatin1String(name))->SetValue(value);
  };
  TClientDataSet* vis = dm->clDSVisMed();
  set(vis, "VIS_DT", v.At);
  set(vis, "PODR_CD_JOIN", QStringLiteral("0%1").arg(v.Department));
  set(vis, "MDPRSSET_ID", v.StaffSet);
  set(vis, "PRFMD_ID", v.Department == 1 ? 97 : 112);
  set(vis, "RSLTOBR_ID", 301);
  set(vis, "ISHDZAB_ID", 302);
  set(vis, "MDHLPFRM_ID", 3);
  set(vis, "VISGL_CD", 1);
  vis->Post();
  // A row that holds another service is left alone and a new one appended; an empty row, or one
  // booked for the same service, is filled in place.
  TClientDataSet* usl = dm->clDSVisUsl();
  // The editor opens a new visit on an empty service row, or on the booked one.
  if (!VarIsClear(usl->FieldByName(QStringLiteral("USL_ID"))->Value()) &&
      usl->FieldByName(QStringLiteral("USL_CD_JOIN"))->AsString() != v.Service)
    usl->Append();
  set(usl, "USL_CD_JOIN", v.Service);
  set(usl, "TPP_ID", int(cOms));
  if (!inCase) set(usl, "SPCOCCUR_CD_SET", QStringLiteral("1"));  // a single visit
  if (inCase) {
    // In a case paid by the case's service, the medical service the visit's service is given by.
    const QStringList oper = Rows(QStringLiteral("SELECT O.OPER_ID, O.OPER_CD FROM USL U JOIN USLOPERATION L ON L.USL_ID = "
                                                 "U.USL_CD JOIN OPERATION O ON O.OPER_ID = L.OPER_ID WHERE U.USL_CD_JOIN = '%1'")
                                      .arg(v.Service))
                                 .value(0)
                                 .split(QLatin1Char(','));
    // The row comes as one text with commas between the columns, so OPER_ID and OPER_CD make two
    // parts. A service with no operation gives an empty text, which splits into one part and fails
    // here.
    ASSERT_EQ(oper.size(), 2) << v.Service.toStdString();
    set(usl, "OPER_ID", oper[0].toInt());
    set(usl, "OPER_CD", oper[1]);
  }
  usl->Post();
  TClientDataSet* ds = dm->clDSVisDgns();
  // An existing diagnosis is not overwritten. Codes are stored without the dot: E11.9 would become
  // E119.
  if (!VarIsClear(ds->FieldByName(QStringLiteral("DSUN_CD"))->Value()) || ds->RecordCount() > 0) ds->Append();
  set(ds, "DSUN_CD", QString(v.Diagnosis).remove(QLatin1Char('.')));
  set(ds, "DSTP_CD", 1);
  set(ds, "DSCH_CD", v.DsChar);
  ds->Post();
}

// Records one visit in the real editor window and saves it by the window's own button. A valid
// prsSlId puts the visit into that case.
void ClinicMonthTest::DoctorRecordsTheVisit(const TClinicVisit& v, const QVariant& prsSlId) {
  QWidget owner;
  SCOPED_TRACE(QStringLiteral("visit %1 at %2").arg(v.No).arg(v.At.toString(Qt::ISODate)).toStdString());
  TPrmPrsVisEdt prm;
  prm.PrsId = FPrsCd.value(v.Patient);
  prm.OnDate = v.At.date();
  prm.VisMdId = -1;
  if (prsSlId.isValid()) prm.PrsSlId = prsSlId;
  prm.FocusKind = prm.VisMode = prm.UslMode = prm.DSMode = prm.SrcKind = 0;  // a new visit
  prm.UslInsEnabled = prm.TppEnabled = prm.UslCdEnabled = true;
  MsgRecorder shown(true);
  // The QPointer turns null if the form deletes itself on closing, so the checks below and the
  // delete hold either way. The delete comes before owner goes out of scope.
  QPointer<TfrmPersVisEdt> form = ShowPersVisEdt(&owner, prm);
  ASSERT_FALSE(form.isNull());
  DoctorFillsTheVisit(form, v, prsSlId.isValid());
  form->btnApplyAndClose->click();
  QApplication::processEvents();
  // Saved without a question and closed.
  EXPECT_TRUE(shown.Texts().isEmpty()) << shown.Texts().join(" | ").toStdString();
  EXPECT_TRUE(form.isNull() || !form->isVisible());
  delete form.data();
}

// gGlbVar is used here, so the clinic must be set up first. The messages are returned even when
// the calculation fails, for the caller to judge.
QStringList ClinicMonthTest::StatisticianCalculatesTheItem() {
  ExecCommitted({QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, "
                                "OSSIDHDITM_DT_END, OSSIDHDITM_LEV) VALUES (%1, %2, %3, %4, '2024-03-01', '2024-03-31', 0)")
                     .arg(cHdItm)
                     .arg(cHdMonth)
                     .arg(cLpuId)
                     .arg(cOms)});
  gGlbVar->LpuCd = QStringLiteral("720001");
  TDtMdOssidIB calc(nullptr, DtMdObj());
  QStringList calcErrors;
  EXPECT_TRUE(calc.CalcOssidHdItmLst(QString::number(cHdItm), true, calcErrors)) << calc.LastError().toStdString();
  return calcErrors;
}

void ClinicMonthTest::StatisticianCalculatesTheRegistry(bool withAccounts) {
  // The filter below keeps the messages that start with a digit; the others are not compared.
  const QStringList calcErrors = StatisticianCalculatesTheItem();
  // The one row it cannot price: 26's visit after her policy ended.
  EXPECT_EQ(calcErrors.filter(QRegularExpression(QStringLiteral("^\\d"))),
            QStringList{"1 Код услуги: 1.100 Вид оплаты: 1 Вид региона: <пусто>; Пациент: 1026"})
      << calcErrors.join('\n').toStdString();
  if (!withAccounts) return;
  // The two accounts of the item: format 0 (the registry XML pair) and 4 (block DBF).
  ExecCommitted({QStringLiteral("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID, OSSIDACC_FMTOUT_ID, "
                                "OSSIDACC_FILENAME, OSSIDACC_DT, OSSIDACC_NMB) VALUES (%1, %2, 0, 0, 'HM%1', '2024-04-01', 'С-%1')")
                     .arg(cAccXml)
                     .arg(cHdItm),
                 QStringLiteral("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID, OSSIDACC_FMTOUT_ID, "
                                "OSSIDACC_FILENAME, OSSIDACC_DT, OSSIDACC_NMB) VALUES (%1, %2, 0, 4, 'HM%1', '2024-04-01', 'С-%1')")
                     .arg(cAccDbf)
                     .arg(cHdItm)});
}

namespace {
// The item's rows put into the account, and its files written. The row
// without a policy that the calculation reported stays out of the account.
void FormAccount(TDtMdObj* obj, int item, int acc) {
  // Sets the account on all the item's rows with a policy, whatever account they had. Forming a
  // second account thus takes the rows away from the first, so WriteAccount forms its account
  // right before it loads and writes it.
  obj->IBTrWrite()->StartTransaction();
  obj->ExecSql(QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = %1 WHERE OSSIDHDITM_ID = %2 AND PRSINS_ID IS NOT NULL")
                   .arg(acc)
                   .arg(item));
  obj->IBTrWrite()->Commit();
}

void WriteAccount(TDtMdObj* obj, int item, int acc, const std::function<bool(TDtMdOssidRslt&)>& write) {
  FormAccount(obj, item, acc);
  TDtMdOssidRslt rslt(nullptr, obj);
  TDtMdAddr addr(nullptr, obj);
  rslt.SetDtMdAddr(&addr);
  // A fatal failure returns from this function alone; the callers still run their checks and show
  // the recorded messages.
  ASSERT_TRUE(rslt.LoadOssidAccHead(QString::number(acc), QStringLiteral("-1"))) << rslt.LastError().toStdString();
  ASSERT_TRUE(write(rslt)) << rslt.LastError().toStdString();
}
}  // namespace

void ClinicMonthTest::StatisticianFormsTheAccount(int acc) { FormAccount(DtMdObj(), cHdItm, acc); }

void ClinicMonthTest::StatisticianWritesTheXmlPair(const QString& dir) {
  // Both recorders are in place before the writing starts, so that a box or an error raised by it
  // is caught and fails the test.
  MsgRecorder boxes;
  ErrorCatcher errors;
  WriteAccount(DtMdObj(), cHdItm, cAccXml, [&](TDtMdOssidRslt& r) { return r.WriteXmlTfoms(dir); });
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}

void ClinicMonthTest::StatisticianWritesTheBlockDbf(const QString& dir) {
  MsgRecorder boxes;
  ErrorCatcher errors;
  // Takes the item's rows over from the XML account if that one was written before.
  WriteAccount(DtMdObj(), cHdItm, cAccDbf, [&](TDtMdOssidRslt& r) { return r.WriteDbfMiac(dir); });
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}
