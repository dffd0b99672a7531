#pragma once
// The user-report library on a database with two institutions: 5 with its
// head doctor, address and OGRN settings, 6 without a head; the system
// settings of the form-12 report. The library is loaded from Bin as the
// program loads it, or its interface object made in process, where the
// report runs are recorded (TRepRecorder) and every show is caught: the
// prepared page names and the value of "ShowColumnHeader" at that moment.
#include "BrindleIntfObj.h"
#include "LoadedLibraryTest.h"
#include "RepRecorder.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <vector>

class TDataSet;
class TfrxReport;

// A copy of a block's bytes, to tell that nothing was written.
template <class T>
std::vector<char> Bytes(const T& block) {
  const char* p = reinterpret_cast<const char*>(&block);
  return std::vector<char>(p, p + sizeof(T));
}

class BrindleTest : public LoadedLibraryTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // The interface object made in process and attached as the host does it.
  TBrindleIntfObj& Make();
  // A template file in the test's folder; its path.
  QString Template(const QString& name, const QString& xml);
  // A template of one page "Page" printing the link's column under a
  // ColumnHeader shown while "ShowColumnHeader"; with own, the template
  // defines that variable itself with that value.
  QString ListTemplate(const QString& name, const QString& column, const QVariant& own = QVariant());
  // A builder runner on the data module: the statement run the common way.
  static TBrindleRepSlotRun SqlSlot(const QString& sql, TBrindleShow show = TBrindleShow::DataSet);
  // The statements gathered in Sql run committed; Sql emptied.
  void Commit();
  // The path of a template of the source tree's Report folder.
  static QString Report(const char* templ);
  // The field's values of every row of ds, in its order.
  static QStringList Col(TDataSet* ds, const char* f);

  TReportPrm Prm;
  TIntfPtr<IntfBrindle> Intf;
  TBrindleIntfObj* Obj = nullptr;
  QTemporaryDir Dir;
  TRepRecorder Rec;
  struct TShown {
    QStringList Pages;
    QVariant ShowColumnHeader;
    std::vector<QStringList> Texts;  // plain texts of each prepared page
  };
  std::vector<TShown> Shown;
  QStringList Sql;
};
