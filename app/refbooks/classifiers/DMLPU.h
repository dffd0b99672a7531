#pragma once
// TDtMdLPU: the institutions (LPU) with their licences (LPULICENSE) and the
// print forms of their contracts (CONTRACTPRINTFORM): the list, the one-row
// edit of an institution, its delete with or without a replacement, the
// exchange of the list as an XML data packet, and the check of more than one
// active licence. Licences and print forms are edited in place, each post
// and delete committed at once in the shared write transaction. Values go
// into every statement as bound parameters.
#include <QObject>
#include <QString>
#include <QVariant>

#include "PrmVar.h"

class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;
class TLPU;

class TDtMdLPU : public QObject {
public:
  TDtMdLPU(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdLPU() override;

  // Reopens the list (activeOnly: the active institution of the private
  // settings only) and stands on keyValue, or on the current row when it is
  // Null. False with LastError.
  bool RefreshLpuList(const QVariant& keyValue, const QVariant& paramValue, bool activeOnly, const QString& orderBy);
  // Opens the edit query on the institution (-1: empty, for a new one).
  bool OpenLpuEdt(int lpuId);
  // Posts and writes the edit row. False with LastError (rolled back).
  bool ApplyLpuEdt();
  // Deletes the current institution of ds after the delete dialog (Cancel:
  // true, nothing deleted). False with LastError, nothing deleted.
  bool DeleteLpu(TDataSet* ds);
  // Rewrites every LPU_CD left-padded with "0" to 6, in the caller's write transaction.
  void NormalizeLpuCodes();
  // The list's rows as a data packet (codes padded to 6 in the file; the
  // database is not rewritten). Errors go to the handler; false.
  bool ExportToXml(const QString& fileName);
  // Merges a data packet into LPU in one write transaction: a row found by
  // region and padded code gets its names and flag, another is inserted.
  // Errors are rolled back and go to the handler; false.
  bool ImportFromXml(const QString& fileName);
  // True when the window may close (no institution with two active
  // licences, or the user does not want to correct them).
  bool CheckActiveLicenses();
  QString GetLpuCustDescr() const;

  // The delete dialog's answer, for the delete (set by the window or a test).
  TIBQuery* IBqryLPU;
  TDataSource* dSrcLPU;
  TIBQuery* IBqryLPULic;
  TIBUpdateSQL* IBupdLPULic;
  TIBQuery* IBqryCntrctPrnFrm;
  TIBUpdateSQL* IBUpdCntrctPrnPrm;
  TIBQuery* IBqryLPUEdt;
  TIBUpdateSQL* IBupdLPU;
  TClientDataSet* clDSTmp;
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TAppProcObj* AppProcObj;
  TLPU* LPU;
  TPrmVar ValidRslt;
  QString LastError;
  QVariant KeyValue;

  static constexpr int cLpuCdWidth = 6;
  static QString PadLpuCd(const QString& code);
  static const QStringList& LpuEdtColumns();

private:
  void MakeList();
  void MakeDetails();
  void MakeEdit();
};
