#pragma once
// TDtMdLoadDBFToFDBExt: the load of a block DBF in the layout with block Z:
// a Z row per case with its patient, its S rows tied by IDCASE and the U
// rows of each S row tied by SL_ID. A check pass reads every case record and
// lists what it cannot place; a clean file is written in one transaction.
//
// The patient's steps and the writing of the blocks are those of the S/U/N
// load (TRecDBF of DMLoadDBFToFDB) in its block-Z form: each S row with its
// U rows becomes one such record holding the Z row's values.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

#include "DMLoadDBFToFDB.h"

class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TDtMdObj;
class TDtMdQry;

namespace LoadDbfZ {

// One Z row with its blocks. The patient's steps shared with the S/U/N
// layout run on Common, which holds the Z row's values.
class TRecDBF {
public:
  TRecDBF(TDtMdQry* dtMdQry, QStringList* msgLst, TDtMdObj* dtMdObj);

  void SetAppProc(TAppProcObj* v) { FAppProc = v; }
  void SetBookCache(std::map<QString, QVariant>* v) {
    FBookCache = v;
    FCommon.SetBookCache(v);
  }
  void SetMdPrsSetCache(std::map<QString, int>* v) { FMdPrsSetCache = v; }
  void SetPrsKeyCache(std::map<QString, int>* v) { FCommon.SetPrsKeyCache(v); }
  // The Z row and its checks, then (unless prsDataOnly) the S and U rows;
  // false with "FAM IM reason" in LastError.
  // ReadCaseId first: it reads the Z row's IDCASE into IdCase, once; a value
  // without a 32-bit integer is refused ("FAM IM reason" in LastError), as
  // cut it would take another case's S rows.
  bool ReadCaseId(TClientDataSet* z);
  bool ReadRecord(TClientDataSet* z, TClientDataSet* s, TClientDataSet* u, bool checkDocPattern, bool prsDataOnly);
  bool ReadZRow(TClientDataSet* z, bool checkDocPattern);
  // The values of the Z row and of its S and U rows, with their rules and no
  // look-up (a record made without a database), for the fuzz target.
  bool ReadValues(TClientDataSet* z, TClientDataSet* s, TClientDataSet* u);
  // The patient, his attachment and policy, then (unless prsDataOnly) the
  // treatment of the S blocks; false with the reason added to MsgLst once.
  bool WriteRecord(bool updateEnabled, bool prsDataOnly);

  const QString& LastError() const { return FLastError; }
  ::TRecDBF& Common() { return FCommon; }
  // The S blocks read, each with its U rows as services.
  const std::vector<std::unique_ptr<::TRecDBF>>& Blocks() const { return FBlocks; }
  int IdCase = -1;
  int DsOnk = -1;

private:
  [[noreturn]] static void Fail(const QString& reason);
  void ReadSBlock(TClientDataSet* s, TClientDataSet* u);
  // The Z row's values a block writes with.
  void ShareZValues(::TRecDBF& block) const;
  TDtMdQry* FDtMdQry;
  TDtMdObj* FDtMdObj;
  std::map<QString, QVariant>* FBookCache = nullptr;
  std::map<QString, int>* FMdPrsSetCache = nullptr;
  ::TRecDBF FCommon;
  std::vector<std::unique_ptr<::TRecDBF>> FBlocks;
  TAppProcObj* FAppProc = nullptr;
  QStringList* FMsgLst;
  QString FLastError;
};

}  // namespace LoadDbfZ

class TDtMdLoadDBFToFDBExt : public QObject {
public:
  TDtMdLoadDBFToFDBExt(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdLoadDBFToFDBExt() override;

  // The two passes over the rows; errLst as the S/U/N load fills it.
  bool LoadDataSet(TDataSet* rows, bool updateEnabled, QStringList& errLst, bool checkDocPattern, bool prsDataOnly);
  // The cursors Z (its rows only), S by IDCASE and U by SL_ID.
  void MakeCursors(TDataSet* rows);
  // True when one of the case's S rows names a doctor.
  bool HasDoctor(int idCase) const;

  TDtMdObj* DtMdObj;
  TClientDataSet* clDSBlockZ;
  TClientDataSet* clDSBlockS;
  TClientDataSet* clDSBlockU;
  QString LastErrMsg;

private:
  std::unique_ptr<TDtMdQry> FDtMdQry;
  std::unique_ptr<TAppProcObj> FAppProc;
  std::map<QString, QVariant> FBookCache;
  std::map<QString, int> FMdPrsSetCache;
  std::map<QString, int> FPrsKeyCache;
};
