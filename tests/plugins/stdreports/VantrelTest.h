#pragma once
// The standard-report library on a database with institution 5 and the
// reference books its prints read. The library is loaded from Bin as the
// program loads it, or its interface object made in process, where the
// report runs are recorded (TRepRecorder) and every show is caught with the
// plain texts of its prepared pages.
#include "LoadedLibraryTest.h"
#include "RepPages.h"
#include "RepRecorder.h"
#include "VantrelIntfObj.h"

#include <QStringList>
#include <QTemporaryDir>
#include <vector>

class VantrelTest : public LoadedLibraryTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // The interface object made in process and attached as the host does it.
  TVantrelIntfObj& Make();
  // A template file in the test's folder; its path.
  QString Template(const QString& name, const QString& xml);
  // A template of one page "Page" printing the title and the columns of
  // "frxDBDSSel", one text per column, separated by "|".
  QString ListTemplate(const QString& name, const QStringList& columns);
  // The named template of the Report folder.
  static QString ReportTemplate(const QString& name);
  // Runs the slot on the named template of the Report folder, the record,
  // the shown texts and the errors of an earlier run cleared first.
  bool Run(int slot, const char* templ);
  // The rows of the recorded link "frxDBDSSel", the given columns joined by "|".
  QStringList Rows(const QStringList& columns) const;

  TReportPrm Prm;
  TIntfPtr<IntfVantrel> Intf;
  TVantrelIntfObj* Obj = nullptr;
  QTemporaryDir Dir;
  TRepRecorder Rec;
  std::vector<QStringList> Shown;  // the plain texts of each shown report, all pages
  std::vector<TRepPreparedPages> ShownPages;  // the prepared pages of each shown report
};
