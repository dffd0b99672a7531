#pragma once
// The per-count forms of the dispensary's statistical tables, kept as the
// references the grouped builders are checked against (tests and benchmark):
// form 12 by its two detailed queries folded row by row, form 14 by eight
// queries per rubric, the influenza table by one query per count.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <vector>

class TDataSet;
class TIBDatabase;
class TIBTransaction;

// Rows by key ("grp/code", "podr/code", "row"), each with its values in the
// builder's column order (Null where the builder leaves a cell empty).
using TStatRefTable = std::map<QString, std::vector<QVariant>>;

TStatRefTable BrindleF12KvdReference(TIBDatabase* db, TIBTransaction* tr, int uslGrpCd, const QString& firstSet,
                                     const QDate& dtBeg, const QDate& dtEnd);
TStatRefTable BrindleF14KvdReference(TIBDatabase* db, TIBTransaction* tr, int lpuId, const QDate& dtBeg,
                                     const QDate& dtEnd);
// Slot 96's layout (ext false) or slot 97's (ext true).
TStatRefTable BrindleOrzReference(TIBDatabase* db, TIBTransaction* tr, bool ext, const QVariant& scStIdOrganiz,
                                  const QString& firstSet, const QDate& dtBeg, const QDate& dtEnd,
                                  const QString& uslIdSet, const QString& uchCdSet);

// A builder's table keyed as the references key it ("key1/key2"), with the
// values of cols.
TStatRefTable BrindleStatKeyed(TDataSet* ds, const QStringList& key, const QStringList& cols);
