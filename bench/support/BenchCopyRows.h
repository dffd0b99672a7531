#pragma once
// Benchmarks of the exchange loads: the floor of a load's writes. The rows a
// load wrote are read from its database and inserted by bare prepared
// INSERTs (one per row, same keys) into a fresh database with the same
// books, in one transaction rolled back at the end; only the inserts are
// timed. The reload's floor: one indexed SELECT per natural key of the rows
// written, on the loaded database.
#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QElapsedTimer>
#include <QStringList>
#include <utility>
#include <vector>

// The tables an exchange load writes, in an order their rows can be inserted in.
inline const std::vector<const char*>& BenchLoadTables() {
  static const std::vector<const char*> t = {
      "MEDPERSSET", "MEDPERSSETITM", "PERSON",   "PERSHIST",          "PERSINS",           "PERSPAR",
      "PERSSOCST",   "PERSLPU",       "PERSCRD",  "PERSDIR",           "PERSCURS",          "PERSCURSDIAGNSEND",
      "PERSCURSOPER", "PERSCURSDT",  "PERSCURSSPCOCCUR", "PERSSLUCH", "PERSSLUCHSPCOCCUR", "PERSSLUCHMDEXMTP",
      "VISITMED",   "VISITUSL",      "VISITDS",  "VISUSLSPCOCCUR",    "PERSSLONC"};
  return t;
}

// The rows of tables in from (the staff sets of the books, keys up to 100,
// stay) inserted into to; the time of the inserts, the rows in rowsOut.
inline double BenchCopyRows(TIBDatabase& from, TIBDatabase& to, qint64& rowsOut,
                            const std::vector<const char*>& tables = BenchLoadTables()) {
  TDtMdObj src(nullptr, &from), dst(nullptr, &to);
  double ms = 0;
  rowsOut = 0;
  dst.IBTrWrite()->StartTransaction();
  for (const char* table : tables) {
    std::vector<std::vector<QVariant>> rows;
    QStringList cols;
    {
      const QString where = QLatin1String(table).startsWith(QLatin1String("MEDPERSSET")) ? QStringLiteral(" WHERE MDPRSSET_ID > 100")
                                                                                        : QString();
      TIBSQL* q = src.RunShared(QStringLiteral("SELECT * FROM %1%2").arg(QLatin1String(table), where), {}, false);
      // Identifier columns are left to the tables' triggers, as the loads leave them.
      std::vector<int> taken;
      for (int i = 0; i < q->FieldCount(); ++i)
        if (!q->Fields(i).Name().endsWith(QLatin1String("_UUID"))) {
          cols << q->Fields(i).Name();
          taken.push_back(i);
        }
      for (; !q->Eof(); q->Next()) {
        std::vector<QVariant> row;
        for (int i : taken) row.push_back(q->Fields(i).AsVariant());
        rows.push_back(std::move(row));
      }
      q->Close();
    }
    QStringList params;
    for (const QString& c : cols) params << QLatin1Char(':') + c;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(table), cols.join(", "), params.join(", "));
    QElapsedTimer t;
    t.start();
    for (const auto& row : rows) {
      TSqlParams p;
      for (int i = 0; i < cols.size(); ++i) p.emplace_back(cols[i], row[size_t(i)]);
      dst.RunShared(sql, p, true)->Close();
    }
    ms += double(t.nsecsElapsed()) / 1e6;
    rowsOut += qint64(rows.size());
  }
  dst.IBTrWrite()->Rollback();
  return ms;
}

// One natural key: the statement that lists the keys of the rows written
// (its columns named as the find's parameters) and the indexed find.
struct TBenchKeyFind {
  const char* Keys;
  const char* Find;
};

// The natural keys the block DBF and registry loads find their rows by.
inline const std::vector<TBenchKeyFind>& BenchLoadKeyFinds() {
  static const std::vector<TBenchKeyFind> k = {
      {"SELECT UPPER(TRIM(PRS_SURNAME)) S, UPPER(TRIM(PRS_NAME)) N FROM PERSHIST",
       "SELECT PRS_ID FROM PERSHIST WHERE UPPER(TRIM(PRS_SURNAME)) = :S AND UPPER(TRIM(PRS_NAME)) = :N"},
      {"SELECT PRS_CD P, TPP_CD T, INSC_CD I, PRSINS_POLICY_NMB N FROM PERSINS",
       "SELECT PRSINS_ID FROM PERSINS WHERE PRS_CD = :P AND TPP_CD = :T AND INSC_CD = :I AND PRSINS_POLICY_NMB = :N"},
      {"SELECT PRS_CD P, PRSCS_DT_BEG D FROM PERSCURS", "SELECT PRSCS_CD FROM PERSCURS WHERE PRS_CD = :P AND PRSCS_DT_BEG = :D AND PRSCS_NMB = 1"},
      {"SELECT PRS_CD P, USL_CD U, DSUN_CD DS, PRSSL_DT_BEG D1, PRSSL_DT_END D2 FROM PERSSLUCH",
       "SELECT PRSSL_ID FROM PERSSLUCH WHERE PRS_CD = :P AND USL_CD = :U AND DSUN_CD = :DS AND PRSSL_DT_BEG = :D1 AND PRSSL_DT_END = :D2"},
      {"SELECT PRS_CD P, VIS_DT D, MDPRSSET_ID M, LPU_ID L FROM VISITMED",
       "SELECT VISMD_CD FROM VISITMED WHERE PRS_CD = :P AND VIS_DT = :D AND MDPRSSET_ID = :M AND LPU_ID = :L"},
      {"SELECT VISMD_CD V, USL_CD U FROM VISITUSL", "SELECT VISUSL_ID FROM VISITUSL WHERE VISMD_CD = :V AND USL_CD IS NOT DISTINCT FROM :U"},
      {"SELECT VISUSL_ID V, DSUN_CD DS FROM VISITDS", "SELECT VISDS_ID FROM VISITDS WHERE VISUSL_ID = :V AND DSUN_CD = :DS"},
  };
  return k;
}

// One find per row written, on the loaded database; the time of the finds,
// their number in findsOut.
inline double BenchKeyFinds(TIBDatabase& db, qint64& findsOut, const std::vector<TBenchKeyFind>& keys = BenchLoadKeyFinds()) {
  TDtMdObj d(nullptr, &db);
  double ms = 0;
  findsOut = 0;
  d.IBTrWrite()->StartTransaction();
  for (const TBenchKeyFind& k : keys) {
    std::vector<TSqlParams> rows;
    {
      TIBSQL* q = d.RunShared(QString::fromUtf8(k.Keys), {}, false);
      for (; !q->Eof(); q->Next()) {
        TSqlParams p;
        for (int i = 0; i < q->FieldCount(); ++i) p.emplace_back(q->Fields(i).Name(), q->Fields(i).AsVariant());
        rows.push_back(std::move(p));
      }
      q->Close();
    }
    QElapsedTimer t;
    t.start();
    const QString find = QString::fromUtf8(k.Find);
    for (const TSqlParams& p : rows) d.RunShared(find, p, true)->Close();
    ms += double(t.nsecsElapsed()) / 1e6;
    findsOut += qint64(rows.size());
  }
  d.IBTrWrite()->Rollback();
  return ms;
}
