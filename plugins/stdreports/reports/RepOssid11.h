#pragma once
// The compressed service lists of a set of registry items: every service
// billed with its calculation codes, prices and, per column group, the
// quantity, count and sum of the closed cases. TRepOssid11 groups by the
// region type of the registry row, TRepOssid12 by insurer (three fixed
// groups of insurer codes and the insurers of other regions). Both work on
// the caller's result table (the report data module's clDSSel).
#include <QDate>
#include <QString>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

class TAppProcObj;
class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TfrmIndic;

// The registry rows of the items as the calculation reads them; money and
// quantities in hundredths, a null key as nullopt.
// The key of a service row: payment type, service, department.
using TOssidLstKey = std::tuple<std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>;

struct TOssidLstRow {
  std::optional<qint64> Usl, Podr, Clcr, RgnTp, Prssl, Vismd, Prscs, Selr, AccTp, Lpu;
  bool Closed = false;
  qint64 UslPrice = 0, CsPrice = 0, Qtty = 0, Sm = 0;
  QString InscCde, InscRgn;
  bool HasInsc = false;
};

// One column group: the condition on the registry row and its three fields.
struct TOssidLstGroup {
  QString Cond;  // "... AND " before the other conditions
  const char* Qtty;
  const char* Cnt;
  const char* Sm;
  int SmDecimals;
};

class TRepOssidLst {
public:
  // Keeps the values, shows the progress window and runs the first step
  // (the service rows, the dates and the payment type of the items); its
  // failure is kept in ErrText, and Calculate then refuses with it.
  TRepOssidLst(int kind, TClientDataSet* dataSet, TDtMdObj* dtMdObj, int lpuId, const QString& itemIdLst,
               const QString& ossidAccTpIdSet, const QString& rgnCdMain, bool isPrmPodrChecked,
               const QString& podrIdSet);
  virtual ~TRepOssidLst();
  TRepOssidLst(const TRepOssidLst&) = delete;
  TRepOssidLst& operator=(const TRepOssidLst&) = delete;

  // The columns of every service row; false with ErrText (also after a
  // failed first step or a failed visit count of one case).
  bool Calculate();
  QString GetRepTitle() const;
  QString GetRepPrmDescr() const;
  // The column groups of the report kind (11 or 12), in order.
  static std::vector<TOssidLstGroup> Groups(int kind, const QString& rgnCdMain);

  std::unique_ptr<TDtMdQry> DtMdQry;
  TDtMdObj* DtMdObj;
  int LPUId;
  QVariant TppCd;
  QString ItemIdLst;
  QString OssidAccTpIdSet;
  QString RgnCdMain;
  QDate DtBeg, DtEnd;
  QString ErrText;
  TClientDataSet* DataSet;  // not owned
  std::unique_ptr<TfrmIndic> frmIndic;
  bool IsPrmPodrChecked;
  QString PodrIdSet;
  std::unique_ptr<TAppProcObj> AppProcObj;

private:
  void FirstStep();
  // All rows of the items; those with a calculation code kept in FRows, the
  // distinct keys of the service rows put into keys when given.
  void ReadRows(std::set<TOssidLstKey>* keys);
  void CalculateRow();
  bool InGroup(int kind, size_t group, const TOssidLstRow& r) const;
  std::map<qint64, std::vector<TOssidLstRow>> FRows;  // by service
  QHash<int, int> FCaseVisits;                                 // distinct visits of a case
  bool FAccAll = true;
  QSet<qint64> FAccTps;
  int FKind;
  bool FReady = false;
  bool FRowsRead = false;
};

class TRepOssid11 : public TRepOssidLst {
public:
  TRepOssid11(TClientDataSet* dataSet, TDtMdObj* dtMdObj, int lpuId, const QString& itemIdLst,
              const QString& ossidAccTpIdSet, const QString& rgnCdMain, bool isPrmPodrChecked, const QString& podrIdSet)
      : TRepOssidLst(11, dataSet, dtMdObj, lpuId, itemIdLst, ossidAccTpIdSet, rgnCdMain, isPrmPodrChecked,
                     podrIdSet) {}
};

class TRepOssid12 : public TRepOssidLst {
public:
  TRepOssid12(TClientDataSet* dataSet, TDtMdObj* dtMdObj, int lpuId, const QString& itemIdLst,
              const QString& ossidAccTpIdSet, const QString& rgnCdMain, bool isPrmPodrChecked, const QString& podrIdSet)
      : TRepOssidLst(12, dataSet, dtMdObj, lpuId, itemIdLst, ossidAccTpIdSet, rgnCdMain, isPrmPodrChecked,
                     podrIdSet) {}
};
