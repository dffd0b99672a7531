#pragma once
// TDtMdRequestItm: the data of the working-conditions windows: the shared
// working-condition sets (found by their members, created when new), the
// member lines of a set and the in-memory head-count table of one request item.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "StrList.h"

class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TRqstItm;

namespace RequestItm {
// The id of a working condition hung on a list-box line.
class TWorkEnv : public TObject {
public:
  explicit TWorkEnv(int id) : WrkEnvId(id) {}
  int WrkEnvId;
};
}  // namespace RequestItm

class TDtMdRequestItm : public QObject {
public:
  TDtMdRequestItm(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRequestItm() override;

  // The set whose members are exactly these working-condition ids (in any
  // order), Null when there is none. Errors are shown.
  QVariant FindWorkEnvSet(const QList<int>& ids);
  // Adds "code name" lines with a TWorkEnv per member of the set of that
  // kind (0 harmful factors, 1 kinds of work); a Null set adds nothing.
  bool FillWorkEnvList(int kind, const QVariant& setId, TStringList* lines);
  static void ClearWorkEnvList(TStringList* lines);
  // The ids of the lines' TWorkEnv objects, in line order.
  static QList<int> WorkEnvIds(const TStringList* lines);
  // The item's two set ids from the chosen ids, in one write transaction:
  // an empty list gives Null, a known combination its set, a new one a new
  // set with its members. Refuses with "Условия труда не выбраны!" when both
  // are empty; any failure rolls back and leaves the item unchanged. The
  // error is kept in LastError and shown.
  bool ApplyWorkEnvSets(TRqstItm* item, const QList<int>& fctHrm, const QList<int>& wrkKnd);

  // The head counts of one item: sex ("М", "Ж" or empty), the 40-and-over
  // flag, the count (>= 1); a pair of sex and flag once.
  TClientDataSet* clDSRqstItmCnt;
  // The count table as it is now / back as it was at the last keep (a
  // cancelled count window restores it).
  void KeepCntState();
  void RestoreCntState();
  // The count table emptied and filled from the item's count list.
  void LoadCnt(TRqstItm* item);

  // The item's count list rebuilt from the count table (table order);
  // refuses a list of several rows where one has no sex.
  bool TakeCounts(TRqstItm* item, QString& error);
  // The record number typed: a whole number of at least 1.
  static bool ParseRecNmb(const QString& text, qint16& value, QString& error);

  // The items of the request with their professions (by profession code),
  // positioned on the item of the three values when there is one.
  bool OpenRqstItm(int rqstId, const QVariant& prfsCd, const QVariant& fctHrmSetId, const QVariant& wrkKndSetId);
  // The next item whose profession code or name contains the text
  // (case-insensitive), from the first row when fromFirst; else the
  // information "Текст '%s' не найден.".
  bool FindRqstItm(const QString& text, bool fromFirst);
  TIBQuery* IBqryRqstItm;
  TDataSource* dSrcRqstItm;
  // The members of the current item's harmful-factor and work-kind sets
  // (WRKENV_CD, WRKENV_NAME), following IBqryRqstItm.
  TIBQuery* IBqryFactHrm;
  TIBQuery* IBqryWorkKnd;

  // The working-condition trees of one kind valid on the date (tree key
  // WRKENV_ID, parent WRKENV_ID_PAR; C_HAS_CHILD 1 for a node). Errors are shown.
  bool OpenFactHrmTree(const QDate& date) { return OpenTree(mtEhFactHrm, 0, date); }
  bool OpenWorkKndTree(const QDate& date) { return OpenTree(mtEhWorkKnd, 1, date); }
  TClientDataSet* mtEhFactHrm;
  TClientDataSet* mtEhWorkKnd;

  const QString& LastError() const { return FLastError; }

private:
  bool OpenTree(TClientDataSet* tree, int kind, const QDate& date);
  QVariant NewWorkEnvSet(int kind, const QList<int>& ids);
  void CntBeforePost(TDataSet* ds);

  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  TClientDataSet* FCntKept;
  QString FLastError;
};
