#pragma once
// ClinicMonthTest: a small clinic's March 2024 entered the way its staff
// enter it, on a fresh database made from the reference script, step by
// step (one file per role: test_Administrator, test_Registrar, test_Doctor,
// test_Statistician, test_Fund, test_CrossChecks). Each test runs the steps
// before its own on its database, so every test stands alone. The month's
// data is in data/ beside this file: the clinic's books (clinic.sql), its
// patients (patients.csv) and the visits of the month (visits.csv, written
// by make_visits.py).
#include "DbFixture.h"
#include "LibraryMsgLog.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '[' << list.join(" | ").toStdString() << ']'; }

class QDialog;
class TDtMdObj;
class TfrmMnCorvina;
class TfrmPersVisEdt;
class TPrivVar;
class TFormFacade;
class TStringList;

// A patient of patients.csv.
struct TClinicPatient {
  int No = 0;
  QString Surname, Name, Patronymic, Sex, Snils, Policy;
  QDate Birth, PolicyBeg, PolicyEnd;
  int Insurer = 0;
};
// A visit of visits.csv.
struct TClinicVisit {
  int No = 0, Patient = 0, StaffSet = 0, Department = 0;
  QDateTime At;
  QString Service, Diagnosis;
  int DsChar = 1;  // the disease character (1 established at this visit)
  bool InMonth() const { return At.date() >= QDate(2024, 3, 1) && At.date() <= QDate(2024, 3, 31); }
};

QList<TClinicPatient> ClinicPatients();
QList<TClinicVisit> ClinicVisits();
// The data check's log of the month as entered: each planted error once.
const QStringList& PlantedDataCheckLog();
// The visits of each of the three cases as "patient,day,service".
QList<QStringList> ClinicCaseVisits();

// The program role the month runs as after the administrator's setup
// (CORVINA_TEST_ROLE, e.g. RL_REGST); empty: all of it as SYSDBA.
QString ClinicRole();

// A fresh database made from the reference script, opened as the program
// opens one, with its data module; the file goes with it. It is set up by
// its own administrator's scripts, so it opens as SYSDBA whatever the role.
class TFreshDb {
public:
  explicit TFreshDb(const QString& name);
  ~TFreshDb();
  TIBDatabase* Db() const { return FDb.get(); }
  TDtMdObj* Obj() const { return FObj.get(); }
  // The rows of a select ("a,b,c"), in a transaction of their own.
  QStringList Rows(const QString& sql) const;
  QString Value(const QString& sql) const;

private:
  QString FPath;
  std::unique_ptr<TIBDatabase> FDb;
  std::unique_ptr<TDtMdObj> FObj;
};

// The references of the month's tables that point to a missing row, as
// "TABLE.COLUMN -> TARGET: count" (test_CrossChecks), over a database's rows.
QStringList MonthOrphans(const std::function<QStringList(const QString&)>& rows);

// While it lives, the program's main window on the database, with the
// program's own connection (which it hands to the libraries) and its
// libraries loaded from Bin; Run runs a menu command by its path.
class TClinicMainWindow {
public:
  TClinicMainWindow(const QString& dbPath, TDtMdObj* obj);
  ~TClinicMainWindow();
  void Run(const char* path);
  // Runs the command and gives the window of the class it opened, owned by
  // the main window (freed with it), or null.
  template <class T>
  T* Open(const char* path) {
    return static_cast<T*>(OpenWindow(path, T::staticMetaObject));
  }
  TfrmMnCorvina* Window() const { return FWindow.get(); }
  // The user's private folder, where the registry window writes its files.
  QString PrivDir() const { return FPrivDir.path(); }

private:
  QWidget* OpenWindow(const char* path, const QMetaObject& cls);
  QTemporaryDir FPrivDir;
  std::unique_ptr<TfrmMnCorvina> FWindow;
};

// While it runs (from Start), the modal windows a library loaded from Bin
// shows, which the in-process message recorder does not see: each box's
// text is taken and it is answered Yes, or No when Yes is false (or OK);
// each dialog is named (its
// class, or its title for a plain one) once and handed to Dialog, or
// confirmed when no Dialog is given.
class TLibraryWindows {
public:
  TLibraryWindows();
  void Start() { FTimer.start(); }
  void Stop() { FTimer.stop(); }
  QStringList Shown;
  bool Yes = true;
  std::function<void(QDialog*)> Dialog;

private:
  QTimer FTimer;
  QList<QPointer<QDialog>> FSeen;
};

// Runs a script of data/ on the database with the program's script runner;
// its inserts into the tables left out skipped.
void RunClinicScript(TIBDatabase* db, const QString& file, const QStringList& leftOut = {});
// The clinic's reference-book packets (data/books, in the federal layouts)
// and their codes in the load dialog's catalogue, in its order.
QString ClinicBooksDir();
QStringList ClinicBookCodes();
// The packets loaded into the database by the load dialog's module, as the
// dialog loads the ticked books.
void LoadTheClinicsBooks(TDtMdObj* obj);

class ClinicMonthTest : public DbTest {
protected:
  enum : int { cLpuId = 1, cOms = 1, cHdMonth = 202403, cHdItm = 1, cAccXml = 500, cAccDbf = 501 };
  void SetUp() override;
  void TearDown() override;
  QStringList Rows(const QString& sql) const;
  QString Value(const QString& sql) const { return ValueCommitted(sql).toString(); }

  // ---- the administrator ----
  // The clinic's books, constants and the active institution; with
  // ClinicRole set, the work after it runs as that role's user (the global
  // modules built again on his connection).
  void AdministratorSetsUpTheClinic();
  // The reference books of data/books loaded, the diagnoses that ask for a
  // dispensary registration marked.
  void AdministratorLoadsTheReferenceBooks();
  // ---- the registrars ----
  // The thirty patients with their policies, cards and attachment.
  void RegistrarsRegisterThePatients();
  // The policies the fund has ended, learnt after the visits.
  void RegistrarsRecordTheEndedPolicies();
  // ---- the doctors ----
  // Every visit of visits.csv through the visit editor.
  void DoctorsRecordTheVisits();
  // The three cases of the month (data/cases.sql first) opened through the
  // case editor, their visits entered in them, closed; their keys.
  QList<int> DoctorsOpenAndCloseTheCases();
  // The values of a visit entered in an open visit editor (its service row
  // the booked one when the editor brought it).
  void DoctorFillsTheVisit(TfrmPersVisEdt* form, const TClinicVisit& v, bool inCase);
  // One visit through the visit editor, in the case when one is given.
  void DoctorRecordsTheVisit(const TClinicVisit& v, const QVariant& prsSlId = QVariant());
  // The month as entered by all of them, in that order.
  void EnterTheMonth() {
    AdministratorSetsUpTheClinic();
    RegistrarsRegisterThePatients();
    DoctorsRecordTheVisits();
    RegistrarsRecordTheEndedPolicies();
  }
  // ---- the statistician ----
  // The month's registry item made and calculated; the calculation's error list.
  QStringList StatisticianCalculatesTheItem();
  // The month's registry item calculated and, unless told otherwise, the two
  // accounts of the two output formats (registry XML pair, block DBF) made.
  void StatisticianCalculatesTheRegistry(bool withAccounts = true);
  // The rows of the item put into the account (not the one without a policy).
  void StatisticianFormsTheAccount(int acc);
  // The files of the account written into the folder (the XML pair, the block DBF layout B).
  void StatisticianWritesTheXmlPair(const QString& dir);
  void StatisticianWritesTheBlockDbf(const QString& dir);
  // The data check of every group over the month: the heads and numbered
  // lines of its message log.
  QStringList StatisticianChecksTheData();
  // The sum and count of the registry rows of the month's item meeting the
  // condition, as "sum|count".
  QString RegistrySumAndCount(const char* cond) const {
    return Value(QStringLiteral("SELECT CAST(SUM(USL_SM) AS NUMERIC(18, 2)) || '|' || COUNT(*) FROM REESTR WHERE "
                                "OSSIDHDITM_ID = 1 AND %1")
                     .arg(QLatin1String(cond)));
  }

  // The patients' keys by their number in patients.csv.
  QMap<int, int> FPrsCd;

private:
  TPrivVar* FPrevPrivVar = nullptr;
  std::unique_ptr<TStringList> FWindows;
};
