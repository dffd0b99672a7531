#pragma once
// The FMPP volume and cost reports over the institution's calculated
// registries: out-patient care by medical profile (45 fixed rows), the same
// split by department and visit goal (47 fixed rows and their keyed rows),
// and in-patient and day-hospital care by program type, profile and service.
#include "RepBase.h"
#include "VantrelRepSlots.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TIBQuery;
class TOssidAccTp;
struct TReportPrm;

// One fixed row of the out-patient reports: its key and label.
struct TFmppRow {
  QString Key, Name;
};
// The rows of TRepFMPPApp (45) and TRepFMPPAppExt (47) in print order.
const std::vector<TFmppRow>& FmppAppRows();
const std::vector<TFmppRow>& FmppAppExtRows();
// The key of the row a registry row goes to: by its service code, the
// education type of its main staff member and its profile; "" for a
// profile of no row (the unmatched row).
QString FmppAppRowKey(bool ext, const QString& uslCdExt, int edctnTp, int prfMd);

// The frame of both out-patient reports: the two statements (cases, then
// visits outside a case) and the amounts of one statement row.
class TRepFMPPAppBase : public TRepBase {
public:
  using TRepBase::TRepBase;
  void GetRepTitle(QString& title) override;

  int LPUId = -1;
  int OssidHdIdBeg = 0, OssidHdIdEnd = 0;
  bool PrmOssidAccTpChecked = false;
  std::int16_t OssidAccTpId = -1;
  std::int16_t TppId = -1;
  // The unmatched profile numbers of the last build, in order of finding.
  QStringList UnmatchedPrf;
  // The statements of the last build, in the order they ran.
  QStringList SqlTexts;

protected:
  // Accumulators of one row, CNT_07 to CNT_20; a flag per column that
  // something was added.
  struct TAmounts {
    std::array<double, 14> V{};
    std::uint16_t Set = 0;
    void Add(int cnt, double v) {
      V[size_t(cnt - 7)] += v;
      Set |= std::uint16_t(1u << (cnt - 7));
    }
  };
  // Runs both statements; each row's amounts go to add(row key, goal, department, column, value).
  void CountStatements(bool ext, const std::function<void(const QString&, const QString&, const QString&, int,
                                                          double)>& add);
};

class TRepFMPPApp : public TRepFMPPAppBase {
public:
  TRepFMPPApp(TDtMdObj* dtMdObj, const TVantrelPrmLst& prms);
  TDataSet* BuildDataSet() override;

private:
  // 45 rows by 14 accumulators, by the position of the key in FKeys.
  std::vector<TAmounts> FTotals;
  QStringList FKeys;
};

class TRepFMPPAppExt : public TRepFMPPAppBase {
public:
  TRepFMPPAppExt(TDtMdObj* dtMdObj, const TReportPrm* prm);
  ~TRepFMPPAppExt() override;
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  void GetRepPrmDescr(QString& descr) override;

  std::unique_ptr<TOssidAccTp> OssidAccTp;
};

// In-patient (kind 1: the hospital service group, course counts too) and
// day-hospital care (kind 2).
class TRepFormFMPP : public TRepBase {
public:
  TRepFormFMPP(int kind, const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int ossidHdIdBeg,
               int ossidHdIdEnd, bool prmOssidAccTpSetChecked, const QString& ossidAccTpIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  int LPUId;
  int OssidHdIdBeg, OssidHdIdEnd;
  bool PrmOssidAccTpSetChecked;
  QString OssidAccTpIdSet;

private:
  int FKind;
};

class TRepFormFMPP_1 : public TRepFormFMPP {
public:
  TRepFormFMPP_1(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int ossidHdIdBeg, int ossidHdIdEnd,
                 bool prmOssidAccTpSetChecked, const QString& ossidAccTpIdSet)
      : TRepFormFMPP(1, repFileName, dtMdObj, lpuId, ossidHdIdBeg, ossidHdIdEnd, prmOssidAccTpSetChecked,
                     ossidAccTpIdSet) {}
};

class TRepFormFMPP_2 : public TRepFormFMPP {
public:
  TRepFormFMPP_2(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int ossidHdIdBeg, int ossidHdIdEnd,
                 bool prmOssidAccTpSetChecked, const QString& ossidAccTpIdSet)
      : TRepFormFMPP(2, repFileName, dtMdObj, lpuId, ossidHdIdBeg, ossidHdIdEnd, prmOssidAccTpSetChecked,
                     ossidAccTpIdSet) {}
};
