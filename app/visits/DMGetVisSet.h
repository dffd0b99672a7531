#pragma once
// TDtMdGetVisSet: what the data modules of the 024 visit pickers share: the
// read transaction of the reference and visit queries (started with the
// module, committed when it goes), the write transaction (concurrency, no
// wait) and its statement, and the one way a picker writes the chosen set of
// a visit in one transaction, all values bound: as the difference from the
// rows the picker noted (NoteVisitRows), so that rows another user chose
// meanwhile stay.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <vector>

class TIBDatabase;
class TIBSQL;
class TIBTransaction;

class TDtMdGetVisSet : public QObject {
public:
  TDtMdGetVisSet(QObject* owner, TIBDatabase* db);
  ~TDtMdGetVisSet() override;

  // The rows of a select on the read transaction, the parameters bound by name.
  std::vector<QVariantList> Rows(const QString& sql, const QVariantMap& params = {});
  // Writes the visit's rows of the table (values of columns after VISMD_CD)
  // as the difference from those noted. A numbered set (its first column the
  // row's number in the order, or the one key of its row) is compared number
  // by number: a number another user took meanwhile refuses the save. False when it failed: rolled back
  // (the visit keeps its set) and the error shown by the application's handler.
  bool SaveRows(int visMdCd, const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows,
                bool numbered = false);
  // Reads the visit's rows of the table (its columns after VISMD_CD) as the
  // picker shows them: the next SaveRows of the table writes the difference.
  void NoteVisitRows(int visMdCd, const QString& table, const QStringList& columns);

  TIBTransaction* IBTransR;
  TIBTransaction* IBTransW;
  TIBSQL* IBSQLTmp;

private:
  struct TRead {
    int VisMdCd = -1;
    std::vector<QVariantList> Rows;
  };
  std::map<QString, TRead> FRead;  // by table
};
