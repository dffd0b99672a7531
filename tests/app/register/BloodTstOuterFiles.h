/*
 * Lays out four DBF tables in a folder, takes rows by field name and writes the tables out on
 * Save. The constructor fixes the field lists, the adders append to the tables held as members,
 * and Save comes last, before the load reads the folder.
 */
#pragma once
// The earlier database of positive blood test results as the load reads it:
// the DBF tables VISIT, PATIENTS, DIAGNOSTIC and Lpu of one folder, written
// in code page 1251 (the fields of long names under their short forms).
// Rows are given by field name; the fields not given stay blank.
#include <QDir>
#include <QString>
#include <QVariantMap>
#include <vector>

#include "DbfTable.h"

class TBloodTstOuterFiles {
public:
  explicit TBloodTstOuterFiles(const QString& folder) : FFolder(folder) {
    // Each entry gives name, type, length and decimals: N is a number, C text, D a date of eight
    // characters. A DBF field name holds at most ten characters, which "Diagnostic" just fills.
    std::vector<TDbfFieldDef> visit{{"AmbNumber", 'N', 10, 0}, {"DoctorName", 'C', 40, 0}, {"LPU", 'C', 60, 0},
                                    {"LPUCode", 'C', 10, 0},   {"RedealDate", 'D', 8, 0},  {"ANALYSDATE", 'D', 8, 0},
                                    {"Diagnostic", 'C', 100, 0}, {"DIAGNDATE", 'D', 8, 0}, {"KSK", 'C', 10, 0},
                                    {"ConsDate", 'D', 8, 0},   {"ConsDoctor", 'C', 48, 0}};
    // Each test takes three fields: IFA gives IFA, IFADate and IFAN. MICROMETH with "Date" would
    // be 13 characters long, so its companions use the shorter stem MICROM.
    for (const char* m : {"IFA", "MICROMETH", "RIF200", "RIFAbs", "RPGA", "RW"}) {
      const QString n = QString::fromLatin1(m);
      const bool micro = n == QLatin1String("MICROMETH");
      visit.push_back({n, 'C', 4, 0});
      visit.push_back({micro ? QStringLiteral("MICROMDATE") : n + "Date", 'D', 8, 0});
      visit.push_back({micro ? QStringLiteral("MICROMN") : n + "N", 'C', 20, 0});
    }
    for (int i = 1; i <= 9; ++i) {
      visit.push_back({QStringLiteral("IS%1").arg(i), 'C', 20, 0});
      visit.push_back({QStringLiteral("ISD%1").arg(i), 'D', 8, 0});
    }
    Visit.Create(Path("VISIT.DBF"), visit, 1251);
    Patients.Create(Path("PATIENTS.DBF"),
                    {{"AmbNumber", 'N', 10, 0}, {"Number", 'N', 10, 0},    {"Lastname", 'C', 40, 0},
                     {"Name", 'C', 40, 0},      {"Patronymic", 'C', 40, 0}, {"Sex", 'C', 1, 0},
                     {"Birthday", 'D', 8, 0},   {"AboveDate", 'D', 8, 0},  {"DateTab", 'D', 8, 0},
                     {"AddrFlat", 'C', 10, 0},  {"AddrHouse", 'C', 10, 0}, {"AddrStreet", 'C', 40, 0},
                     {"ADDRTERR", 'C', 40, 0},  {"PlaceFlat", 'C', 10, 0}, {"PlaceHouse", 'C', 10, 0},
                     {"PLACESTRT", 'C', 40, 0}, {"PLACETERR", 'C', 40, 0}},
                    1251);
    Diagnostic.Create(Path("DIAGNOSTIC.DBF"), {{"CODE", 'C', 10, 0}, {"NAME", 'C', 80, 0}}, 1251);
    // The extension is in lower case here, which matters on a case-sensitive file system.
    Lpu.Create(Path("Lpu.dbf"), {{"CODE", 'C', 10, 0}, {"NAME", 'C', 80, 0}}, 1251);
  }
  QString Path(const char* name) const { return QDir(FFolder).filePath(QLatin1String(name)); }
  static void Add(TDbfTable& t, const QVariantMap& row) {
    const int rec = t.Append();
    // Values are placed by field name, so the order of the map's keys has no effect.
    for (auto it = row.begin(); it != row.end(); ++it) t.SetValue(rec, t.FieldIndex(it.key()), it.value());
  }
  void AddVisit(const QVariantMap& row) { Add(Visit, row); }
  void AddPatient(const QVariantMap& row) { Add(Patients, row); }
  void AddDiagnostic(const QString& code, const QString& name) { Add(Diagnostic, {{"CODE", code}, {"NAME", name}}); }
  void Save() {
    // Lpu is saved even when no row was added, so the folder holds all four tables.
    for (TDbfTable* t : {&Visit, &Patients, &Diagnostic, &Lpu}) t->Save();
  }

  // The tables are public, so a test can also fill one that has no adder of its own, as in
  // Add(files.Lpu, row).
  TDbfTable Visit, Patients, Diagnostic, Lpu;

private:
  QString FFolder;
};
