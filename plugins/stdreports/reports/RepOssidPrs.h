#pragma once
// The registry reports over the rows of the institution's own registry
// headers in a range: the care rendered under compulsory insurance by kind
// and form of care (nine fixed rows), the dispensary patients with their
// billed visits, and the filtered patient list.
#include "RepBase.h"

#include <QSet>
#include <cstdint>

class TIBQuery;

class TRepOssidMedHlpTpUsl : public TRepBase {
public:
  TRepOssidMedHlpTpUsl(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int tppId, int ossidHdIdBeg,
                       int ossidHdIdEnd, bool isInsCmpChecked, const QString& insCmpIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  int LPUId;
  int OssidHdIdEnd, OssidHdIdBeg;
  std::int16_t TppId;
  bool IsInsCmpChecked;
  QString InsCmpIdSet;
};

// The common frame of the two patient lists: the dataset and the appending
// of one statement row.
class TRepOssidPrsLstBase : public TRepBase {
public:
  using TRepBase::TRepBase;

protected:
  // The fields, the last one VIS_DT (a date) or VIS_DT_SET (a text).
  void DefineList(bool dateSet);
  // One dataset row from the statement row (visit date or date text given).
  void AppendRow(TIBQuery& q, const QVariant& visDt);
  QString Title(const char* text, int hdBeg, int hdEnd) const;
};

class TRepOssidPrsDspLst : public TRepOssidPrsLstBase {
public:
  TRepOssidPrsDspLst(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int tppId, int ossidHdIdBeg,
                     int ossidHdIdEnd);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  // Adds "PrsCnt" (distinct patients) and "VisMdCnt" (rows).
  void frxReportGetValue(const QString& varName, QVariant& value) override;

  int LPUId;
  int OssidHdIdEnd, OssidHdIdBeg;
  std::int16_t TppId;
  int PrsCnt = 0, VisMdCnt = 0;
};

// The parameters of the filtered patient list, in the order the slot fills them.
struct TPrmRepOssidPrsLst {
  int LPUId = -1;
  int OssidHdIdEnd = 0, OssidHdIdBeg = 0;
  bool IsPrmPodrChecked = false;
  QString PodrIdSet;
  bool IsInsCmpChecked = false;
  QString InsCmpIdSet;
  bool IsPrmTpPayChecked = false;
  QString TppIdSet;
  bool IsPrmCtgNasChecked = false;
  std::int16_t CtgNasId = 0;
};

class TRepOssidPrsLst : public TRepOssidPrsLstBase {
public:
  TRepOssidPrsLst(const QString& repFileName, TDtMdObj* dtMdObj, const TPrmRepOssidPrsLst& prm);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;
  // Whether a row of this registration address and category is listed.
  static bool KeepByCategory(bool hasAddr, const QVariant& ctgNasId, const QString& okato, int wantedCtg);

  int LPUId;
  int OssidHdIdEnd, OssidHdIdBeg;
  bool IsPrmPodrChecked;
  QString PodrIdSet;
  bool IsInsCmpChecked;
  QString InsCmpIdSet;
  bool IsPrmTpPayChecked;
  QString TppIdSet;
  bool IsPrmCtgNasChecked;
  std::int16_t CtgNasId;
};
