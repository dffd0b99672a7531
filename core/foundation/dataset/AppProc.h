#pragma once
// Editing conventions shared by the data modules and windows: writing the
// cached updates of a dataset in one transaction, posting and cancelling,
// small dataset helpers, the registry edit lock, the document number
// counters, report template search and the check of a typed date.
#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class QObject;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;
class TIBQuery;
class TIBTransaction;
class TObject;
class TWriteScope;

// Writing cached updates: the rows are written (ApplyUpdates) and forgotten
// (CommitUpdates) only once the transaction has committed; after a rollback
// or a failed commit they stay pending, to be written again, once.
// Forgets the dataset's pending rows when tr next commits: the routine's own
// commit, or the caller's when the routine wrote on the caller's transaction.
void CommitUpdatesOnCommit(TDataSet* dataSet, TIBTransaction* tr);
// After the scope's Commit: forgets the applied rows now when the scope owned
// the transaction, else when the caller commits (CommitUpdatesOnCommit).
void CommitUpdatesAfter(const TWriteScope& scope, TDataSet* dataSet);
// Applies in a TWriteScope and returns to the current row: an idle tr is
// started and committed; a caller's is used and left to the caller, the
// rows forgotten at the caller's commit. On failure with its own transaction
// rolls back, reopens the dataset on the same row number and raises the
// error again; with the caller's it raises and leaves the rows pending.
void ApplyUpdatesKeepPos(TDataSet* dataSet, TIBTransaction* tr);
// Applies in a TWriteScope as above; raises on failure.
bool ApplyUpdatesInTrans(TDataSet* dataSet, TIBTransaction* tr);
// Runs work, which starts tr when it writes and tr is idle: commits tr when
// work returns true, rolls it back when work returns false or raises; an
// error goes to the application's handler with sender. A transaction active
// before the call is the caller's: work uses it, and its commit or rollback
// is left to the caller (true then means the work succeeded). False unless
// the work succeeded.
bool RunInWriteTrans(TIBTransaction* tr, QObject* sender, const std::function<bool()>& work);
// Posts and applies in a TWriteScope; a transaction the caller started is
// neither committed nor rolled back, and the rows are forgotten when the
// caller's commit succeeds (CommitUpdatesOnCommit). A failed apply is shown (ShowErrorMsg) unless the query has an
// OnUpdateError handler; the updates stay pending; false.
bool PostAndApplyUpdates(TIBTransaction* tr, TIBQuery* qry);
void CancelEditOrUpdates(TDataSet* qry);
bool IsDataSetEmpty(TDataSet* ds);
int GetRecCountKeepPos(TDataSet* qry);
void ClearFieldsRequired(TDataSet* qry);
// The object a tree node carries (its Data), owned by the node: set once,
// freed by ClearTreeView.
TObject* TreeNodeData(const QTreeWidgetItem* node);
void SetTreeNodeData(QTreeWidgetItem* node, TObject* data);
// Frees the Data object of every node in index order, then removes all nodes.
void ClearTreeView(QTreeWidget* tree);
// Registry edit lock of the current row (fields OSSIDHD_ID,
// USER_REESTR_ENABLED, OSSIDHDITM_EDIT_CLOSED, OSSIDHDITM_CLOSED).
bool IsOssidPrdEditable(TDataSet* ds);
// The background of a row by its registry item: clSkyBlue when closed,
// clMoneyGreen when only closed for editing, else invalid (no change).
QColor OssidPrdRowColor(const QVariant& closed, const QVariant& editClosed);
// Next document number of the kind for the institution and the year of the
// document date, in the caller's transaction: a released number of the same
// date first, else the counter plus one. -1 with errMsg on any failure.
int GetNextDocNmb(int lpuId, int docKind, TIBTransaction* tr, QString& errMsg, const QDate& docDate);
// The Report folder beside the program's folder (with its trailing "/");
// SetReportDir puts it elsewhere (empty restores it).
QString ReportDir();
void SetReportDir(const QString& folder);
// Report templates, names matched without regard to case: folder + name, else folder + the part before "_" + ".fr3".
bool FindReportFile(const QString& folder, const QString& name, QString& path, QString& errMsg);
// First the sub-folder of the Report folder, then the Report folder.
bool GetReportFilePath(const QString& subFolder, const QString& name, QString& path, QString& errMsg);
bool GetReportFilePathByDate(const QString& subFolder, const QString& name, QString& path, QString& errMsg,
                             const QDate& date);
// The dated sub-folder (YYMMDD) that applies on the date: the greatest name
// not after the date's YYMMDD.
bool FindDatedFolder(const QString& folder, QString& folderName, const QDate& date);
bool CheckDateText(const QString& text, QString& errMsg);
