#pragma once
// TWorkEnv: one node of the work-environment trees (table WORKENV: harmful
// factors, kind 0, and kinds of work, kind 1) for one edit, insert or
// delete: load, validate, post with its sort key and composite texts, delete
// with its checks, and the rewrite of the key and texts of a node's subtree.
// Values reach the statements as bound parameters.
#include <QDate>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "VarUtils.h"

class TDtMdObj;
class TDtMdQry;

class TWorkEnv {
public:
  TWorkEnv(TDtMdObj* dtMdObj, quint8 dataSetState);  // 1 browse, 2 edit, 3 insert
  ~TWorkEnv();
  TWorkEnv(const TWorkEnv&) = delete;
  TWorkEnv& operator=(const TWorkEnv&) = delete;

  void SetEnvKndId(quint8 value) { EnvKndId = value; }
  void SetCd(const QString& value) { Cd = value; }
  void SetName(const QString& value) { Name = value; }
  void SetFreq(qint16 value) { Freq = value; }
  void SetLev(qint16 value) { Lev = value; }
  void SetIdPar(const QVariant& value) { IdPar = value; }
  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QVariant& value) { DtEnd = value; }

  // Reads the node; false without a message: LastError holds the error's
  // text, or stays empty when no node has the id.
  bool Load(int id);
  // A blank code or name: the message goes to the application's handler; false.
  bool Validate();
  // Inserts (state 3, refused when a node of the kind, level, code and begin
  // date exists) or updates (state 2) the node and rewrites the key and texts
  // of its subtree, in one write transaction. An error goes to the
  // application's handler; false.
  bool Post();
  // Deletes the node with its services and exclusions in one write
  // transaction; a node a condition set uses, or with children, is refused
  // with an information box (true, nothing deleted). An error goes to the
  // application's handler; false.
  bool Delete();
  // Rewrites the sort key (each node's own code made a key) and the
  // composite code and name of the node and its subtree, in the caller's
  // write transaction; false with LastError.
  bool UpdateDescr(int id, const QString& separator);
  // The sort key of a code: its parts left-padded with "0" to partWidth and
  // joined, up to an empty part; cut to maxLength.
  static QString MakeCdKey(const QString& code, const QString& separator = QStringLiteral("."), int maxLength = 16,
                           int partWidth = 2);

  TDtMdQry* Qry;
  TDtMdObj* DtMdObj;
  quint8 DataSetState;
  QString LastError;
  int Id = -1;
  QString Cd;
  QVariant IdPar = VarNull();
  qint16 Freq = 0;
  QVariant DtEnd = VarNull();
  QDate DtBeg = QDate::currentDate();
  QString Name;
  quint8 EnvKndId = 0;
  qint16 Lev = 0;

private:
  // The node's columns as its save writes them.
  std::vector<std::pair<QString, QVariant>> Columns() const;
  // Those of the node as Load read it: an edit writes only what changed since.
  std::vector<std::pair<QString, QVariant>> FRead;
  int FReadId = -1;
};
