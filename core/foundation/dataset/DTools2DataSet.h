#pragma once
// Routines around datasets used by every data module and window: binding a
// data module's components to the database access object, the string-field
// size table, small state changes, text search, reopening on the same key
// and copying query rows into a memory table.
#include <QString>
#include <QStringList>

class QObject;
class TDataSet;
class TClientDataSet;
class TIBDatabase;
class TIBTransaction;
class TIBUpdateSQL;
class TIBDataSet;
class TIBQuery;

// Binding of the components owned (direct children) by a data module.
void DtMdSetDatabase(QObject* dataModule, TIBDatabase* db);           // transactions, datasets, statements
void DtMdSetTransaction(QObject* dataModule, TIBTransaction* tr);     // datasets (reading)
void DtMdSetWriteTransaction(QObject* dataModule, TIBTransaction* tr);// update objects, statements
void UpdateSqlSetTransaction(TIBUpdateSQL* upd, TIBTransaction* tr);
// The insert of the columns, and the modify and delete by the old values of
// the key columns, of one table.
void UpdateSqlSetStatements(TIBUpdateSQL* upd, const QString& table, const QStringList& columns,
                            const QStringList& keys);
void IBDataSetSetWriteTransaction(TIBDataSet* ds, TIBTransaction* tr);
// The one way a browsing window writes: the dataset's write and refresh
// statements on w (read committed, record versions, no wait, no automatic
// start), each post and each delete in a transaction of w of its own,
// committed at once; a failure rolls it back and the row stays in edit.
// The dataset's own (browse) transaction may then be read-only.
void IBDataSetWriteEachChange(TIBDataSet* ds, TIBTransaction* w);
// The parameters of a browse transaction: read-only, read committed, record
// versions (the engine does not count it as active), no wait.
void SetBrowseParams(TIBTransaction* tr);
// The parameters of a write transaction of one change: read committed,
// record versions, no wait, never started by a statement.
void SetWriteEachParams(TIBTransaction* w);

// Size of a string field by name (case-insensitive), -1 when not listed.
int GetFieldSize(const QString& fieldName);
// Sets the listed sizes on the string fields of the data module's datasets.
void DtMdApplyFieldSizes(QObject* dataModule);

// Mode 0 from the first record, 1 from the next, else from the current: moves
// to the first record where one of the fields contains the text (upper case).
bool DataSetFindText(const QString& text, int mode, TDataSet* ds, const QStringList& fieldNames);
bool DataSetHasField(TDataSet* ds, const QString& fieldName);

void DataSetEnsureEdit(TDataSet* ds);
void DataSetPostIfEdit(TDataSet* ds);
void DataSetCancelEdit(TDataSet* ds);
bool DataSetCheckBrowse(TDataSet* ds);
// 1 posts when editing, 2 edits when browsing, 3 inserts when browsing.
void DataSetSetMode(TDataSet* ds, int mode);
bool DataSetIsModified(TDataSet* ds);
void CdsFieldClear(TClientDataSet* cds, const QString& fieldName);

// Remembers the key values of the current record, reopens and locates them
// (several names joined with ";").
void DataSetReopenLocate(TDataSet* ds, const QString& keyFields);
void DataSetReopenLocate(TDataSet* ds, const QStringList& keyFields);
// All rows of the query into the memory table, field by field by position
// (appended); the query keeps its record; the table ends read-only.
void IBQueryToCds(TDataSet* qry, TClientDataSet* cds);
// All rows of the query as one load (no change log); ends read-only.
void QryToCds(TDataSet* qry, TClientDataSet* cds);
