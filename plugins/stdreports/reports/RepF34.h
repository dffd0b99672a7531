#pragma once
// TRepF34: two tables of federal form 34 from the emergency notifications:
// 2200, the patients found in the period by disease and source of
// detection; 2500, their laboratory examinations by laboratory standard.
// Each table is its own in-memory dataset bound to its own page of the
// template ("Page_2200"/"MasterData_2200"/"mem_2200_<field>" and the same
// for 2500); the class serves "LPUName", "RepTitle" and "RepPrmDescr".
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TAppProcObj;
class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TfrxDBDataset;
class TfrxReport;

// One row of a table: number, printed codes, label.
struct TF34Row {
  const char* StrNmb;
  const char* DsunCdLst;
  const char* StrName;
};
const std::vector<TF34Row>& F34Rows2200();
const std::vector<TF34Row>& F34Rows2500();
// The column conditions of table 2200, CNT_03 to CNT_13 in order.
const std::vector<std::pair<QString, QString>>& F34Columns2200();

class TRepF34 {
public:
  explicit TRepF34(TDtMdObj* dtMdObj);
  ~TRepF34();
  TRepF34(const TRepF34&) = delete;
  TRepF34& operator=(const TRepF34&) = delete;

  // Both tables built, the template loaded into report and bound, shown when
  // asked. False after a failure (passed to the host's handler): a failing
  // statement, or a page, band or text field missing from the template.
  bool Execute(const QString& repFileName, TfrxReport* report, bool show, const QDate& dtBeg, const QDate& dtEnd,
               bool isPrmLPUChecked, const QString& lpuIdSet);
  void ReportGetValue(const QString& varName, QVariant& value);

  TClientDataSet* CreateDataSet2200();
  TClientDataSet* CreateDataSet2500();
  // The rows of table 2500 that the code counts in.
  static void GetStrNmbLst(const QString& code, QStringList& list);
  TClientDataSet* BuildDataSet2200();
  TClientDataSet* BuildDataSet2500();

  QString SqlText;
  std::unique_ptr<TDtMdQry> DtMdQry;
  TDtMdObj* DtMdObj;  // not owned
  std::unique_ptr<TfrxDBDataset> frxDBDS2200, frxDBDS2500;
  std::unique_ptr<TClientDataSet> clDS2200, clDS2500;
  QString ErrMsg;
  QString RepTitle;
  QString RepPrmDescr;
  std::unique_ptr<TAppProcObj> AppProcObj;

private:
  TClientDataSet* CreateTable(TClientDataSet& ds, const std::vector<TF34Row>& rows, int lastCnt);
  void BindPage(TfrxReport& report, const QString& table, TfrxDBDataset& link, TClientDataSet& ds);
  QDate FDtBeg, FDtEnd;
  QString FLpuCond;
};
