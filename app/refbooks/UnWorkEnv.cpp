/*
 * Loads, checks, saves and deletes one WORKENV row through statements run by the data module. Load
 * fills the members and keeps a snapshot of the columns. Post inserts the row or writes only what
 * differs from that snapshot, then has UpdateDescr rebuild the keys and joined texts of the
 * subtree before the same transaction commits. Validate, Post and Delete pass exceptions to the
 * application's handler, whereas Load and UpdateDescr leave the text in LastError.
 */
#include "UnWorkEnv.h"

#include <vector>

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ListDiff.h"
#include "UnGlbVar.h"
#include "WriteScope.h"

namespace {
// Names keep no single quote: it becomes the double quote.
QString NameText(const QString& name) {
  QString text = name;
  return text.replace(QLatin1Char('\''), QLatin1Char('"'));
}
}  // namespace

TWorkEnv::TWorkEnv(TDtMdObj* dtMdObj, quint8 dataSetState)
    : Qry(new TDtMdQry(nullptr, dtMdObj)), DtMdObj(dtMdObj), DataSetState(dataSetState) {}

// Qry was created without an owner, so it is deleted here; DtMdObj is only borrowed.
TWorkEnv::~TWorkEnv() { delete Qry; }

// Padding makes text order follow number order: "1.9" gives "0109" and "1.10" gives "0110", so 9
// sorts before 10. A part longer than partWidth is kept whole ("1.123" gives "01123"), and with
// the defaults eight two-digit parts fill the 16 characters.
QString TWorkEnv::MakeCdKey(const QString& code, const QString& separator, int maxLength, int partWidth) {
  QString key;
  for (const QString& part : code.trimmed().split(separator)) {
    // An empty part ends the key: "1..3" gives "01", and an empty code gives an empty key.
    if (part.isEmpty()) break;
    key += part.rightJustified(partWidth, QLatin1Char('0'));
  }
  return key.left(maxLength);
}

bool TWorkEnv::Load(int id) {
  LastError.clear();
  try {
    TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_LEV, WRKENV_CD, "
                                                  "WRKENV_FREQ, WRKENV_NAME, WRKENV_DT_BEG, WRKENV_DT_END FROM WORKENV "
                                                  "WHERE WRKENV_ID = :WRKENV_ID"),
                                   {{"WRKENV_ID", id}}, false);
    const bool found = !q->Eof();
    if (found) {
      // Fields are read by position, so the SELECT list and these indexes have to change together.
      Id = q->Fields(0).AsInteger();
      EnvKndId = quint8(q->Fields(1).AsInteger());
      IdPar = q->Fields(2).AsVariant();
      Lev = qint16(q->Fields(3).AsInteger());
      Cd = q->Fields(4).AsString();
      Freq = qint16(q->Fields(5).AsInteger());
      Name = q->Fields(6).AsString();
      DtBeg = q->Fields(7).AsDate();
      DtEnd = q->Fields(8).AsVariant();
      // The snapshot is taken once all members are filled, and FReadId records which node it
      // belongs to, so Post can tell whether it may be used.
      FRead = Columns();
      FReadId = Id;
    }
    q->Close();
    return found;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

// Post compares this list with FRead index by index, so the order has to be the same for both.
// ENVKND_ID is not in it, so an edit does not write the kind. A cleared parent or end date becomes
// NULL; other values are converted to int or date, which gives both lists the same types.
std::vector<std::pair<QString, QVariant>> TWorkEnv::Columns() const {
  return {{"WRKENV_ID_PAR", VarIsClear(IdPar) ? VarNull() : QVariant(IdPar.toInt())},
          {"WRKENV_LEV", Lev},
          {"WRKENV_CD", Cd},
          {"WRKENV_NAME", NameText(Name)},
          {"WRKENV_FREQ", Freq},
          {"WRKENV_DT_BEG", DtBeg},
          {"WRKENV_DT_END", VarIsClear(DtEnd) ? VarNull() : QVariant(DtEnd.toDate())}};
}

// Post does not call this, so a caller that wants blank values refused has to run it first.
// Trimming serves the test only: Cd and Name keep their spaces.
bool TWorkEnv::Validate() {
  try {
    const QString notGiven = QStringLiteral("Не указано значение поля '%1'");
    if (Cd.trimmed().isEmpty()) throw Exception(notGiven.arg(QStringLiteral("Код")));
    if (Name.trimmed().isEmpty()) throw Exception(notGiven.arg(QStringLiteral("Наименование")));
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TWorkEnv::Post() {
  // Any state but edit (2) or insert (3) has nothing to write and counts as success.
  if (DataSetState != 2 && DataSetState != 3) return true;
  try {
    // The scope covers the duplicate check, the row and the subtree rewrite; Commit is reached
    // only when all of them succeeded.
    TWriteScope trans(DtMdObj->IBTrWrite());
    Name = NameText(Name);
    const QVariant parent = VarIsClear(IdPar) ? VarNull() : QVariant(IdPar.toInt());
    const QVariant end = VarIsClear(DtEnd) ? VarNull() : QVariant(DtEnd.toDate());
    // These parameters serve the insert alone; the edit takes its values from Columns.
    TSqlParams params{{"PAR", parent}, {"LEV", Lev},       {"CD", Cd},       {"NAME", Name}, {"CD_KEY", MakeCdKey(Cd)},
                      {"FREQ", Freq},  {"DT_BEG", DtBeg}, {"DT_END", end}};
    if (DataSetState == 3) {
      // The begin date is part of the match, so the same code may be entered again at the same
      // level with another begin date.
      TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT WRKENV_ID FROM WORKENV WHERE (ENVKND_ID = :KND) AND "
                                                    "(WRKENV_LEV = :LEV) AND (WRKENV_CD = :CD) AND (WRKENV_DT_BEG = :DT_BEG)"),
                                     {{"KND", EnvKndId}, {"LEV", Lev}, {"CD", Cd}, {"DT_BEG", DtBeg}}, true);
      const bool exists = !q->Eof();
      q->Close();
      if (exists) throw Exception(QStringLiteral("Запись с кодом: %1 уже существует").arg(Cd));
      // The id is drawn before the insert, so it is known both to the statement and to UpdateDescr
      // afterwards.
      q = DtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(GEN_WRKENV_ID, 1) FROM RDB$DATABASE"), {}, true);
      Id = q->Fields(0).AsInteger();
      q->Close();
      params.push_back({"KND", EnvKndId});
      params.push_back({"ID", Id});
      DtMdObj->RunShared(QStringLiteral("INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_LEV, WRKENV_CD, "
                                        "WRKENV_NAME, WRKENV_CD_KEY, WRKENV_FREQ, WRKENV_DT_BEG, WRKENV_DT_END) VALUES (:ID, "
                                        ":KND, :PAR, :LEV, :CD, :NAME, :CD_KEY, :FREQ, :DT_BEG, :DT_END)"),
                         params, true)
          ->Close();
    } else {
      // Only the columns changed since Load, each checked against the value read
      // (a node not loaded is compared with its row as stored now).
      if (FReadId != Id) {
        // A second object does the reading, so the edited values in this one are not overwritten.
        // Load returns false for a missing row and for a read error, and both end in the same
        // message here.
        TWorkEnv stored(DtMdObj, DataSetState);
        if (!stored.Load(Id)) throw Exception(cRowChangedByAnother);
        FRead = stored.FRead;
        FReadId = Id;
      }
      TChangedColumns changes;
      const auto now = Columns();
      for (size_t i = 0; i < now.size(); ++i) changes.Add(now[i].first, now[i].second, FRead[i].second);
      // The sort key follows the code (UpdateDescr rewrites the subtree's keys).
      changes.AddStamp(QStringLiteral("WRKENV_CD_KEY"), MakeCdKey(Cd));
      WriteChangedColumns(DtMdObj, QStringLiteral("WORKENV"), QStringLiteral("WRKENV_ID = :ID"), {{"ID", Id}}, changes);
      // The values just written become the baseline for a further Post of this object.
      FRead = now;
    }
    // UpdateDescr reports failure by its result, so it is turned into an exception here: that
    // skips Commit and sends the text to the handler below.
    if (!UpdateDescr(Id, gGlbVar->SmbSep)) throw Exception(LastError);
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TWorkEnv::UpdateDescr(int id, const QString& separator) {
  // Holds the statement being run, so the catch block can name the one that failed.
  QString last;
  try {
    std::vector<int> ids;
    TIBSQL* q = DtMdObj->RunShared(last = QStringLiteral("SELECT WRKENV_ID_OUT FROM GET_WORKENV_TREE(:WRKENV_ID)"),
                                   {{"WRKENV_ID", id}}, true);
    // All ids are collected and the cursor closed before the loop below, which reuses q and
    // updates the table the nodes live in.
    for (; !q->Eof(); q->Next()) ids.push_back(q->Fields(0).AsInteger());
    q->Close();
    for (int node : ids) {
      // Each subselect fetches one joined text of the same node. The id and separator are bound
      // twice under separate names, once for each procedure call.
      q = DtMdObj->RunShared(last = QStringLiteral("SELECT WRKENV_CD, (SELECT D.WRKENV_CD_JOIN FROM GET_WORKENV_DESCR(:ID1, "
                                                   ":SEP1) D), (SELECT D.WRKENV_NAME_JOIN FROM GET_WORKENV_DESCR(:ID2, :SEP2) D) "
                                                   "FROM WORKENV WHERE WRKENV_ID = :WRKENV_ID"),
                             {{"ID1", node}, {"SEP1", separator}, {"ID2", node}, {"SEP2", separator}, {"WRKENV_ID", node}}, true);
      const QString code = q->Fields(0).AsString(), cdJoin = q->Fields(1).AsString();
      // The joined name follows the same quote rule as Name before it is stored.
      const QString nameJoin = NameText(q->Fields(2).AsString());
      q->Close();
      // Every node's key is made of its own code (a code holds the ancestors' parts already).
      DtMdObj->RunShared(last = QStringLiteral("UPDATE WORKENV SET WRKENV_CD_KEY = :CD_KEY, WRKENV_CD_JOIN = :CD_JOIN, "
                                               "WRKENV_NAME_JOIN = :NAME_JOIN WHERE WRKENV_ID = :WRKENV_ID"),
                         {{"CD_KEY", MakeCdKey(code)}, {"CD_JOIN", cdJoin}, {"NAME_JOIN", nameJoin}, {"WRKENV_ID", node}}, true)
          ->Close();
    }
    return true;
  } catch (const std::exception& e) {
    LastError = QStringLiteral("SQLText = %1, %2").arg(last, ExceptionMessage(e));
    return false;
  }
}

bool TWorkEnv::Delete() {
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    // RDB$DATABASE is a system table with a single row, so each check below returns one row or
    // none and Eof alone gives the answer.
    const auto exists = [this](const QString& sql) {
      TIBSQL* q = DtMdObj->RunShared(sql, {{"WRKENV_ID", Id}}, true);
      const bool hit = !q->Eof();
      q->Close();
      return hit;
    };
    QString refusal;
    if (exists(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT WRKENVSET_ID FROM WORKENVSETITM WHERE "
                              "(WRKENV_ID = :WRKENV_ID))")))
      refusal = QStringLiteral("Удаление невозможно, т.к. существуют зависимые записи в наборе условий труда.");
    else if (exists(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT WRKENV_ID FROM WORKENV WHERE "
                                   "WRKENV_ID_PAR = :WRKENV_ID)")))
      refusal = QStringLiteral("Удаление невозможно, т.к. существуют дочерние записи.");
    if (!refusal.isEmpty()) {
      // The transaction ends before the message box opens, so it is not held while the user reads.
      // The result is true because the refusal has already been shown.
      trans.Rollback();
      ShowInfoMsg(refusal);
      return true;
    }
    // The node's own rows go with it.
    for (const char* table : {"WORKENVUSL", "WORKENVDIAGNSEXCL", "WORKENV"})
      DtMdObj->RunShared(QStringLiteral("DELETE FROM %1 WHERE WRKENV_ID = :WRKENV_ID").arg(QLatin1String(table)),
                         {{"WRKENV_ID", Id}}, true)
          ->Close();
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}
