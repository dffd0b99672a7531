#pragma once
// The one-time load of the positive blood test register from the
// institution's earlier database: a folder of DBF tables VISIT, PATIENTS,
// DIAGNOSTIC and Lpu (the path kept under the alias "Dravik" in section
// "Aliases" of the shared AppInit.ini).
//
// TBloodTstOuterDb reads the folder: VISIT rows with an AmbNumber joined to
// their PATIENTS rows by AmbNumber, and the codes of DIAGNOSTIC; field names
// are matched without regard to case, and a field whose name is longer than
// a DBF name holds is also found under its short form ("MicroMethodDate" as
// MICROMDATE, "DiagnosticDate" as DIAGNDATE; the list is in the unit). TObjData holds one outside row, reads
// it and writes it: the patient found or created, one register record, its
// methods and its dispensary guarantees. TBloodTstDataLoad runs the whole
// load in one write transaction: the register emptied, the laboratory
// methods and results and the states found or added, every row written;
// any failure rolls everything back. TfrmBloodTstDataLoad is its window.
// Every text of the outside database reaches the statements as a bound
// parameter.
#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "DbfTable.h"
#include "FormBase.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDtMdObj;
class TPerson;

// The folder of the alias "Dravik" in the shared settings; empty when not set.
QString BloodTstOuterDbPath();

class TBloodTstOuterDb {
public:
  // Reads the four tables of the folder; raises Exception naming the file
  // (missing, not a DBF table) or the field that a table lacks.
  void Open(const QString& folder);
  // One VISIT row with its PATIENTS row (-1: none), in the order of VISIT.
  struct TRow {
    int Visit = -1;
    int Patient = -1;
  };
  const std::vector<TRow>& Rows() const { return FRows; }
  // The value of a VISIT or PATIENTS field of the row (Null when the row has
  // no patient or the value is blank).
  QVariant Visit(const TRow& row, const QString& field) const;
  QVariant Patient(const TRow& row, const QString& field) const;
  // A date field: Null when blank; a text that is no date raises naming the field.
  QVariant VisitDate(const TRow& row, const QString& field) const;
  QVariant PatientDate(const TRow& row, const QString& field) const;
  // The distinct (CODE, NAME) pairs of DIAGNOSTIC in code order.
  const std::vector<std::pair<QString, QString>>& DiagnosticCodes() const { return FCodes; }

private:
  QVariant Value(const TDbfTable& t, const QHash<QString, int>& fields, int rec, const QString& field) const;
  QVariant DateValue(const TDbfTable& t, const QHash<QString, int>& fields, int rec, const QString& field) const;
  void Read(TDbfTable& t, QHash<QString, int>& fields, const QString& folder, const QString& name,
            const QStringList& required);

  TDbfTable FVisit, FPatients, FDiagnostic, FLpu;
  QHash<QString, int> FVisitFields, FPatientFields, FDiagnosticFields;
  std::vector<TRow> FRows;
  std::vector<std::pair<QString, QString>> FCodes;
};

// The fixed lists of the load.
struct TBloodTstLoadLists {
  QStringList Methods{"ИФА", "Микрометод", "РИФ 200", "РИФ абс", "РПГА", "R/W"};
  QStringList MethodFields{"IFA", "MicroMethod", "RIF200", "RIFAbs", "RPGA", "RW"};
  QStringList Results{"Отрицательный", "Положительный", "Слабоположительный"};
  QStringList DgnsCodes{"A50.0", "A50.1", "A50.2", "A50.3", "A50.4", "A50.5", "A50.6", "A50.7", "A50.9",
                        "A51.0", "A51.1", "A51.2", "A51.3", "A51.4", "A51.5", "A51.9", "A52.0", "A52.1",
                        "A52.2", "A52.3", "A52.7", "A52.8", "A52.9", "A53.0", "A53.9", "A54.8", "Z20.0"};
  QStringList StateCodes{"+", "EPID", "NES", "NNN.N", "POLSE", "PRE", "REIN", "SEROR", "SNJT", "UMER", "VISH"};
};

// The ids of the laboratory methods, results and states used by one run,
// found by name or code or added on first use.
struct TBloodTstLoadIds {
  QHash<QString, int> Methods;               // upper-cased name -> CDLM_ID
  QHash<QString, int> Results;               // "<CDLM_ID>|<upper-cased name>" -> CDLR_ID
  QHash<QString, QVariant> States;           // code -> BLDTS_ID (Null: none)
  QHash<QString, bool> Diagnoses;            // DSUN_CD -> found in DIAGNS
  QHash<QString, int> Patients;              // name, sex and birth date -> PRS_CD
};

class TObjData {
public:
  TObjData(TDtMdObj* dtMdObj, const TBloodTstLoadLists& lists, TBloodTstLoadIds& ids);
  ~TObjData();
  TObjData(const TObjData&) = delete;
  TObjData& operator=(const TObjData&) = delete;

  void Clear();
  // The six methods and their three results found in the laboratory book or added.
  void SeedLabBook();
  // Fills the object from the row; false with the error text.
  bool ReadRow(const TBloodTstOuterDb& db, const TBloodTstOuterDb::TRow& row);
  // Writes the row inside the caller's write transaction; false with the error text.
  bool PostRow();
  // Whether the last PostRow wrote a record (a row without names writes none).
  bool Posted() const { return FPosted; }
  // Empty, or "Add: " and the patient's description after PostRow.
  const QString& LogLine() const { return FLogLine; }
  const QString& LastError() const { return FLastError; }

  // The parsed diagnosis text: the code without its dot, the state id and the notes.
  void ParseDiagnostic(const QString& text);
  const QVariant& DsUnCd() const { return FDsUnCd; }
  const QVariant& StateId() const { return FStateId; }
  const QVariant& Notes() const { return FNotes; }

private:
  struct TMethod {
    QString Code, Number;
    QVariant Date;
  };
  void Post();
  int PatientId(const QString& descr);
  QString MethodText(const TMethod& m) const;
  QString ResultName(const TMethod& m, bool capital) const;
  QVariant StateIdOf(const QString& code);
  int MethodId(const QString& name);
  QVariant ResultId(int methodId, const QString& name);
  int NextId(const char* generator);
  void Exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);

  TDtMdObj* FDtMdObj;
  const TBloodTstLoadLists& FLists;
  TBloodTstLoadIds& FIds;
  std::unique_ptr<TPerson> FPerson;
  QString FLastError, FLogLine;
  bool FPosted = false;
  // The row.
  QVariant FAmbNumber, FNumber, FRedealDate, FAnalyseDate, FDgnsDate, FConsDate, FAboveDate, FDateTab;
  QVariant FDoctorName, FLpu, FDiagnostic, FKsk, FConsDoctor;
  QString FSurname, FName, FSex;
  QVariant FPatronymic, FBirthday;
  QString FAddrTerritory, FAddrStreet, FAddrHouse, FAddrFlat;
  QVariant FAddrReg, FHsKeyReg, FKvReg, FAddrPlc, FHsKeyPlc, FKvPlc;
  std::vector<TMethod> FMethods;
  QStringList FIsLst;
  std::vector<QDate> FIsdLst;
  QStringList FIsdText;
  QVariant FDsUnCd, FStateId, FNotes;
};

class TBloodTstDataLoad {
public:
  explicit TBloodTstDataLoad(TDtMdObj* dtMdObj) : FDtMdObj(dtMdObj) {}
  // A log line for every patient used ("%d, %s"), and the progress ("№ зап: %d из %d").
  std::function<void(const QString&)> OnLog;
  std::function<void(const QString&)> OnProgress;
  // Loads the folder; false with the error text, the database then as before.
  bool Run(const QString& folder);
  const QString& LastError() const { return FLastError; }
  int RowCount() const { return FRowCount; }

private:
  void Seed(const TBloodTstOuterDb& db, TBloodTstLoadIds& ids);

  TDtMdObj* FDtMdObj;
  TBloodTstLoadLists FLists;
  QString FLastError;
  int FRowCount = 0;
};

class TfrmBloodTstDataLoad : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmBloodTstDataLoad(QWidget* owner = nullptr);

  // The folder of the earlier database (from the alias unless set).
  void SetOuterDbPath(const QString& path) { FOuterDbPath = path; }
  void btnLoadClick();

  QLabel* lblInfo;
  QPlainTextEdit* memoLog;
  QPushButton* btnLoad;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QString FOuterDbPath;
};
