#pragma once
// TDtMdOssidTpCrit: the selection criteria of the registry kinds
// (OSSIDTPCRIT): their order, whether each is in use, and the reload of the
// built-in defaults (the memory table clDSOssidTpCrit of the lookup module).
// Reading and writing go through the module's own transaction IBTransR, one
// transaction per operation.
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "StrList.h"

class TDtMdObj;
class TIBDatabase;
class TIBQuery;
class TIBSQL;
class TIBTransaction;

// The object of one entry of a criteria list.
class TCd : public TObject {
public:
  TCd(qint16 id, qint16 prty, bool checked) : Id(id), Prty(prty), Checked(checked), CheckedRead(checked) {}
  qint16 Id;
  qint16 Prty;  // as read
  bool Checked;
  bool CheckedRead;
};

// One criterion as the window lists it.
struct TOssidTpCritEntry {
  QString Text;  // "%s - (%d)": name, id
  std::unique_ptr<TCd> Cd;
};

class TDtMdOssidTpCrit : public QObject {
public:
  TDtMdOssidTpCrit(QObject* owner, TIBDatabase* database);
  ~TDtMdOssidTpCrit() override;

  // Rewrites OSSIDTPCRIT from the defaults; keepCurrent keeps the priority
  // and the check of each criterion that is there. An error is rolled back,
  // goes to the application's handler and gives false.
  bool LoadDefaults(bool keepCurrent);
  // The criteria by priority. An error goes to the application's handler
  // and gives false (the list then holds what was read).
  bool ReadCriteria(std::vector<TOssidTpCritEntry>& list);
  // Saves the order (priority = position from 0) and the checks of the
  // entries. An error is rolled back, goes to the application's handler and
  // gives false.
  bool SaveCriteria(const std::vector<const TCd*>& order);

  TIBTransaction* IBTransR;
  TIBQuery* IBqryOssidTpCrit;
  TIBSQL* IBSQLTmp;
};
