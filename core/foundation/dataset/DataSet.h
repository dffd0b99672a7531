#pragma once
// The dataset model every data module and window is written against.
//
// TField   - one column of a dataset: name, type, value of the current
//            record (Null-aware QVariant, see VarUtils.h), As-conversions by
//            the process formats, old value, display properties, events.
// TDataSet - a buffered dataset: all rows are held in memory, each packed in
//            one compact buffer (RowStore.h) with its cached-update state,
//            its values made QVariant as the fields read them; a view (the
//            visible rows in their order) carries filter, range and index.
//            Navigation, edit/insert/post/cancel/delete, locate, bookmarks,
//            calculated and lookup fields, events, cached-update row states.
//            Descendants supply the rows (TIBQuery reads a statement,
//            TClientDataSet is filled by code) and the writing of updates.
// TDataSource - names a dataset for controls and master/detail links.
//
// Errors are EDatabaseError (state, missing field) and EConvertError (text
// of the wrong kind for a field); the record is unchanged after either.
#include <QDateTime>
#include <QObject>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "RowStore.h"
#include "VarUtils.h"
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TField;

enum TFieldType {
  ftUnknown, ftString, ftWideString, ftSmallint, ftInteger, ftLargeint, ftBoolean,
  ftFloat, ftBCD, ftCurrency, ftDate, ftTime, ftDateTime, ftMemo, ftBlob
};
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };
enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter };
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };
enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

// Notifications to the controls of a dataset (item model, binders, sources).
enum TDataEvent {
  deLayoutChange,   // opened, closed, fields changed
  deDataSetChange,  // rows reordered, filtered or reloaded
  deRecordChange,   // a value of the current record changed (field given)
  deDataSetScroll,  // the current record moved
  deUpdateState,    // the state changed
  deRowInserted,    // a row appeared at view position info
  deRowRemoved,     // the row at view position info went away
  deRowChanged,     // the row at view position info was posted
  deRowsFetched     // rows fetched from the source were appended to the view from position info
};

class TDataSetObserver {
public:
  virtual ~TDataSetObserver() = default;
  virtual void DataEvent(TDataSet* dataSet, TDataEvent event, int info, TField* field) = 0;
};

// A definition of a data column, as a source delivers it.
struct TFieldDef {
  QString Name;
  TFieldType DataType = ftString;
  int Size = 0;
  bool Required = false;
};

// A persistent data field written down in code: name, type, size.
struct TFieldSpec {
  const char* Name;
  TFieldType Type;
  int Size;
};

class TField {
public:
  using TFieldNotify = std::function<void(TField* sender)>;
  using TFieldSetText = std::function<void(TField* sender, const QString& text)>;
  using TFieldGetText = std::function<void(TField* sender, QString& text, bool displayText)>;

  TField(TDataSet* dataSet, const QString& name, TFieldType type, int size, TFieldKind kind);

  TDataSet* DataSet() const { return FDataSet; }
  const QString& FieldName() const { return FFieldName; }
  TFieldType DataType() const { return FDataType; }
  TFieldKind FieldKind() const { return FFieldKind; }
  bool IsCalculated() const { return FFieldKind != fkData; }
  int Index() const { return FIndex; }  // position among the dataset's fields
  int Size() const { return FSize; }
  void SetSize(int size) { FSize = size; }

  QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const QString& s) { FDisplayLabel = s; }
  int DisplayWidth() const;
  void SetDisplayWidth(int w) { FDisplayWidth = w; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  bool Required() const { return FRequired; }
  void SetRequired(bool v) { FRequired = v; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  int Tag() const { return FTag; }
  void SetTag(int t) { FTag = t; }
  const QString& EditMask() const { return FEditMask; }
  void SetEditMask(const QString& m) { FEditMask = m; }
  // Delphi-style format: "0.00" for numbers, "dd.mm.yyyy hh:nn" for dates.
  const QString& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const QString& f) { FDisplayFormat = f; }

  // Lookup fields: KeyFields of this dataset located in LookupKeyFields of
  // LookupDataSet give LookupResultField.
  TDataSet* LookupDataSet = nullptr;
  QString KeyFields, LookupKeyFields, LookupResultField;

  // Value of the current record: Null (VarNull) or a value of the field's type.
  QVariant Value() const;
  void SetValue(const QVariant& v);
  QVariant AsVariant() const { return Value(); }
  void SetAsVariant(const QVariant& v) { SetValue(v); }
  bool IsNull() const;
  void Clear() { SetValue(QVariant()); }
  QVariant OldValue() const;  // the value before the row's first change
  QVariant NewValue() const { return Value(); }

  QString AsString() const;
  void SetAsString(const QString& s);
  // A value without a 32-bit (AsInteger) or 64-bit (AsLargeInt) integer, a
  // float not finite or too large among them, raises EConvertError.
  qint32 AsInteger() const;
  void SetAsInteger(qint32 v) { SetValue(v); }
  qint64 AsLargeInt() const;
  void SetAsLargeInt(qint64 v) { SetValue(v); }
  double AsFloat() const;
  void SetAsFloat(double v) { SetValue(v); }
  bool AsBoolean() const;
  void SetAsBoolean(bool v) { SetValue(v); }
  QDateTime AsDateTime() const;
  void SetAsDateTime(const QDateTime& v) { SetValue(v); }
  QDate AsDate() const;

  // Text as edited (OnGetText with displayText false, else AsString) and
  // as shown (OnGetText, else DisplayFormat). SetText goes through OnSetText
  // when assigned, else SetAsString.
  QString Text() const;
  void SetText(const QString& s);
  QString DisplayText() const;
  // Display text of a stored value, without events (grids of other rows).
  QString FormatValue(const QVariant& v, bool display) const;

  // Converts a value to the field's stored type; throws EConvertError. A
  // text keeps every character but those XML forbids, which become blanks.
  QVariant Coerce(const QVariant& v) const;

  TFieldSetText OnSetText;
  TFieldGetText OnGetText;
  TFieldNotify OnValidate;
  TFieldNotify OnChange;

private:
  friend class TDataSet;
  [[noreturn]] void ConvertFail(const QString& text, const char* kind) const;
  // "Поле '%1': значение %2 вне допустимого диапазона".
  [[noreturn]] void RangeFail(const QString& value) const;
  // A number (ordinal or float) as a 64-bit integer, a float rounded;
  // RangeFail when it has none (not finite, magnitude 2^63 or more).
  qint64 NumberToInt64(const QVariant& v) const;
  TDataSet* FDataSet;
  QString FFieldName;
  TFieldType FDataType;
  int FSize;
  TFieldKind FFieldKind;
  int FIndex = -1;
  QString FDisplayLabel, FEditMask, FDisplayFormat;
  int FDisplayWidth = 0;
  int FTag = 0;
  bool FVisible = true, FRequired = false, FReadOnly = false;
  bool FPersistent = false;  // made by AddField, kept over Close/Open
};

// A position of a dataset; invalid after Close or when its row is gone.
struct TBookmark {
  const void* Row = nullptr;
  quint64 Generation = 0;
  bool IsNull() const { return Row == nullptr; }
};

// A QObject so that data modules own their datasets and find them among
// their children (the binding routines).
class TDataSet : public QObject {
public:
  using TDataSetNotify = std::function<void(TDataSet* dataSet)>;
  using TFilterRecord = std::function<void(TDataSet* dataSet, bool& accept)>;

  explicit TDataSet(const QString& name = QString(), QObject* owner = nullptr);
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  const QString& Name() const { return FName; }
  void SetName(const QString& n) { FName = n; setObjectName(n); }

  // --- open / close
  void Open();
  void Close();
  bool Active() const { return FState != dsInactive; }
  void SetActive(bool v) { v ? Open() : Close(); }
  TDataSetState State() const { return FState; }

  // --- fields
  int FieldCount() const { return int(FFields.size()); }
  TField* Field(int i) const { return FFields.at(size_t(i)).get(); }
  TField* FindField(const QString& name) const;   // case-insensitive; nullptr
  TField* FieldByName(const QString& name) const; // raises naming the field
  QVariant FieldValue(const QString& name) const { return FieldByName(name)->Value(); }
  // Persistent fields: defined before opening, kept over Close/Open with
  // their properties and events. Calculated and lookup fields are made so.
  TField* AddField(const QString& name, TFieldType type, int size = 0, TFieldKind kind = fkData);
  template <size_t N>
  void AddFields(const TFieldSpec (&specs)[N]) {
    for (const TFieldSpec& f : specs) AddField(QLatin1String(f.Name), f.Type, f.Size);
  }
  QStringList FieldNames() const;
  // A number given to the fields each time they are bound or added, never
  // the same for two layouts of any datasets: a place of a field found by
  // name stays right while the number does.
  quint64 FieldLayout() const { return FFieldLayout; }
  // Sets fields (by place) of the row being edited or inserted to values,
  // each converted and checked as its SetValue would, with one change
  // notice for them all. A field with its own handlers, or a dataset with
  // calculated fields, takes them one by one as SetValue.
  void SetFieldValues(const std::vector<int>& fields, const std::vector<const QVariant*>& values);

  // --- navigation
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  // Both fetch what they need of a dataset over a cursor: IsEmpty its first
  // visible row, RecordCount every row.
  bool IsEmpty() const;
  int RecordCount() const;

  // --- rows fetched as they are needed (datasets over a cursor)
  // Open fetches a first packet of PacketRecords rows; navigation, Locate,
  // an order, RecordCount, Append and the grids fetch further packets.
  bool CanFetchMore() const;
  int FetchMore(int count);   // fetches up to count rows of the source; the rows now visible more
  void FetchAll();            // every row of the source
  int FetchedCount() const { return int(FView.size()); }  // visible rows fetched so far
  int PacketRecords() const { return FPacketRecords; }
  void SetPacketRecords(int n) { FPacketRecords = n > 0 ? n : 1; }
  // The packet new datasets take (100).
  static int DefaultPacketRecords();
  static void SetDefaultPacketRecords(int n);
  int RecNo() const;          // 1-based position, 0 when empty or inactive
  void SetRecNo(int recNo);

  // Locate moves to the first row whose fields (";"-joined names) equal the
  // values (one value, or a QVariantList for several fields). Uses a binary
  // search when the view is ordered on those fields.
  bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = 0);
  // The result fields of the first matching row (not moving); Null if none.
  QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

  TBookmark GetBookmark() const;
  // The bookmark of a visible row (0-based view position) without moving.
  TBookmark RowBookmark(int viewRow) const;
  // The view position (0-based) of a valid bookmark's row; -1 otherwise.
  int BookmarkRow(const TBookmark& b) const;
  bool BookmarkValid(const TBookmark& b) const;
  void GotoBookmark(const TBookmark& b);
  void FreeBookmark(TBookmark&) {}

  // --- editing
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  void CheckBrowseMode();   // posts pending changes
  bool Modified() const { return FModified; }
  bool CanModify() const { return Active() && !FReadOnly; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }

  // --- cached updates
  bool CachedUpdates() const { return FCachedUpdates; }
  void SetCachedUpdates(bool v) { FCachedUpdates = v; }
  bool UpdatesPending() const;
  TUpdateStatus UpdateStatus() const;   // of the current row
  // Writes the pending rows (descendants) and keeps them pending;
  // CommitUpdates, after the transaction's commit, forgets them.
  virtual void ApplyUpdates();
  void CancelUpdates();                 // back to the rows as loaded
  void CommitUpdates();                 // forget the pending state: all unmodified

  // --- filter and order
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool v);
  TFilterRecord OnFilterRecord;
  // Orders the view by ";"-joined fields (a trailing " DESC" on a name sorts
  // that one descending); empty restores the loading order.
  void SetSortFields(const QString& fields, bool caseInsensitive = false, bool cp1251 = false);
  const QString& SortFields() const { return FSortText; }
  void Refilter();          // re-evaluates filter and range, keeps the order

  // --- controls
  void DisableControls() { ++FDisableCount; }
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }
  void AddObserver(TDataSetObserver* o);
  void RemoveObserver(TDataSetObserver* o);

  // --- events
  TDataSetNotify BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotify BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotify BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotify BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotify OnNewRecord, OnCalcFields;

  // --- for grids: values of any visible row without moving the cursor
  QVariant RowValue(int viewRow, int fieldIndex) const;
  QString RowText(int viewRow, TField* field, bool display);
  TUpdateStatus RowStatus(int viewRow) const;

protected:
  struct TRow {
    TPackedRow Values;
    TPackedRow Old;                    // set on the first change of a loaded row
    TUpdateStatus Status = usUnmodified;
    bool Erased = false;               // gone for good (cancelled insert, applied delete)
    int ViewPos = -1;
  };
  // Descendants: define the data fields and deliver the rows.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() {}
  // A source with rows still to fetch (a cursor) answers MoreRows and
  // delivers up to count more rows by InternalFetch (BeginLoadRow, AppendLoadedRow);
  // a failing source raises there, the rows it delivered first kept, and
  // raises again at every later call until it is closed.
  virtual bool MoreRows() const { return false; }
  virtual void InternalFetch(int /*count*/) {}
  // Fetches until the view has count rows or the source is exhausted.
  void FetchUntil(size_t count);
  // Writes a posted or deleted row at once when not caching (default: keep).
  virtual void InternalPostRow(TRow*, TUpdateKind) {}
  // A dataset that writes each change in a transaction of its own: begun
  // before a post's BeforePost (which may read the new key) and after a
  // delete's BeforeDelete (its question), ended after the row's write
  // (commit true) or at any failure on the way (commit false, the row stays
  // as it was). Only when posts and deletes are written at once.
  virtual void BeginRowWrite() {}
  virtual void EndRowWrite(bool /*commit*/) {}
  // Called when the view is rebuilt; a range of an index narrows it.
  virtual bool RowInRange(const TRow*) const { return true; }
  // Checks the values about to be posted (unique keys); raises to refuse.
  virtual void CheckPostRow(const QVariant* /*values*/, const TRow* /*editRow*/) {}
  // Whether posts and deletes are kept as row states (cached updates,
  // change log) rather than written at once by InternalPostRow.
  virtual bool KeepsChangeLog() const { return FCachedUpdates; }
  // Whether an edit may change the row's own values, keeping only the
  // replaced ones for a cancel: no change log and posting writes nowhere.
  virtual bool EditsInPlace() const { return false; }
  // Rows whose status the view shows (deleted rows normally hidden).
  virtual bool ShowRowStatus(TUpdateStatus s) const { return s != usDeleted; }

  void BindFields(const std::vector<TFieldDef>& defs);
  // Opens on the rows of source as its view shows them, read-only, with
  // fields (all read as data) and a cursor of its own. The rows stay
  // source's: source must stay open and unchanged while this is open.
  void OpenOnRowsOf(const TDataSet& source);
  // Moves every row of from, whose fields are of the same types, to the
  // end of this one in from's order, as if each was appended and posted
  // here but without events or checks; from is left empty.
  void TakeRowsOf(TDataSet& from);
  // A row is loaded by filling the values BeginLoadRow gives (every one
  // unassigned, one per field) and appending them by AppendLoadedRow, which
  // works out the calculated fields and packs the row into the storage.
  QVariant* BeginLoadRow();
  TRow* AppendLoadedRow();
  void ClearRows();                   // drops every row and its storage
  void CheckActive() const;
  void CheckBrowse() const;
  void RebuildView(const TRow* keep);
  void CheckOwnRows() const;  // raises for a view of another dataset's rows
  TRow* CurrentRow() const { return FCur >= 0 && FCur < int(FView.size()) ? FView[size_t(FCur)] : nullptr; }
  // Makes the given row the active buffer for the duration (events, updates).
  class TActiveRowScope {
  public:
    TActiveRowScope(TDataSet* ds, QVariant* values, TDataSetState state);
    TActiveRowScope(TDataSet* ds, const TPackedRow* row, TDataSetState state);
    ~TActiveRowScope();
  private:
    TDataSet* FDs; QVariant* FPrevBuf; const TPackedRow* FPrevRow; TDataSetState FPrevState;
  };
  void Notify(TDataEvent e, int info = 0, TField* f = nullptr);
  // Stores a value into the active buffer without events (refreshed rows).
  void StoreActiveValue(int fieldIndex, const QVariant& v) {
    if (!FActiveBuf) return;
    FActiveBuf[fieldIndex] = v;
    FActiveChanged = true;
  }
  void MarkApplied(TRow* row);
  // The row whose values and old values the fields show while its update
  // is written (OnUpdateRecord, update statements); writes go into it.
  // The row's values are unpacked for the scope and packed again at its end
  // when something was written into them.
  class TApplyRowScope {
  public:
    TApplyRowScope(TDataSet* ds, TRow* row);
    ~TApplyRowScope();
  private:
    TDataSet* FDs; TRow* FRow; TRow* FPrevRow; QVariant* FPrevBuf; const TPackedRow* FPrevPacked;
    TDataSetState FPrevState; bool FPrevChanged;
    TRowValues FValues;
  };
  std::deque<TRow>& Rows() { return FRows; }
  std::vector<TRow*>& View() { return FView; }
  int FieldIndexes(const QString& names, std::vector<int>& out) const;
  void DoScrolled(int newCur);

  // Order of the view.
  struct TSortKey { int Field; bool Desc; };
  std::vector<TSortKey> FSort;
  bool FSortCaseIns = false, FSortCp1251 = false;
  int CompareRows(const TRow* a, const TRow* b) const;
  int CompareKey(const TRow* row, const std::vector<QVariant>& key, int count, bool partial) const;
  // Orders rows by keys: each key value is unpacked once per row.
  void SortRows(std::vector<TRow*>& rows, const std::vector<TSortKey>& keys, bool caseIns, bool cp1251) const;
  // Packs values into a row whose values are replaced (an edit, calculated fields).
  TPackedRow PackReplaced(const QVariant* values) { return FStore.PackHeap(values, FFields.size()); }
  int LowerBound(const std::vector<QVariant>& key, int count) const;

private:
  friend class TField;
  friend class TRowWriteScope;
  QVariant ActiveValue(int index) const;
  bool ActiveIsClear(int index) const;
  void SetFieldValue(TField* f, const QVariant& v);
  QVariant OldFieldValue(const TField* f) const;
  void CalcRow(QVariant* values);
  void CalcStoredRow(TRow* row);      // calculated fields of a stored row, packed again
  TRow* NewRow();                     // appended to the storage, no values yet
  void BeginEditBuffer(const TPackedRow* from);
  // Keeps the edit buffer, whose values have all been moved out, for the next edit.
  void KeepEditBuffer(TRowValues& buf) { FSpareBuf = std::move(buf); }
  bool PassesFilter(TRow* row);
  void SetState(TDataSetState s);
  void ResetCursor(int pos);
  bool MatchRow(const TRow* row, const std::vector<int>& idx, const std::vector<QVariant>& vals, TLocateOptions o) const;
  int FindRow(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) const;
  void SyncActive();
  void Unpost(TRow* row);

  QString FName;
  std::vector<std::unique_ptr<TField>> FFields;
  QHash<QString, int> FFieldIndex;  // upper-cased name to the place of its first field
  quint64 FFieldLayout = 0;
  void IndexFields();
  TRowStore FStore;                // value arrays of the rows; outlives FRows and FEditBuf
  bool FSharedRows = false;        // the view shows another dataset's rows (OpenOnRowsOf)
  std::deque<TRow> FRows;
  std::vector<TRow*> FView;
  int FCur = -1;
  bool FBof = true, FEof = true;
  TDataSetState FState = dsInactive;
  TRowValues FEditBuf;
  TRowValues FSpareBuf;            // a posted edit buffer, all Null, for the next edit
  TRowValues FLoadBuf;             // the values of the row being loaded
  bool FLoadBufUsed = false;       // given out by BeginLoadRow and not appended
  TRowValues FScratch;             // a stored row unpacked (filter with calculated fields)
  // The values the fields show: an array (edit buffer, a row unpacked) or
  // else a stored row.
  QVariant* FActiveBuf = nullptr;
  const TPackedRow* FActivePacked = nullptr;
  bool FActiveChanged = false;     // a value was written into FActiveBuf
  TRow* FEditRow = nullptr;        // row being edited (null while inserting)
  // An edit in place: a post gives the row the new values and keeps no
  // old ones, and writes nowhere.
  bool FInPlace = false;
  TRow* FApplyRow = nullptr;       // row whose update is being written
  int FInsertPos = -1;
  bool FModified = false;
  bool FReadOnly = false;
  bool FCachedUpdates = false;
  bool FFiltered = false;
  bool FHasCalc = false;
  QString FSortText;
  int FDisableCount = 0;
  int FPacketRecords = DefaultPacketRecords();
  bool FPendingChange = false;
  quint64 FGeneration = 1;
  std::vector<TDataSetObserver*> FObservers;
};

// A link of a detail dataset to the source naming its master: told of the
// master's events, of the source naming another dataset (or none), and of
// the source going away.
class TDataSourceLink {
public:
  virtual ~TDataSourceLink() = default;
  virtual void MasterEvent(TDataSet* master, TDataEvent event) = 0;
  virtual void MasterChanged(TDataSet* master) = 0;
  virtual void SourceFreed() = 0;
};

// Names a dataset for controls; notifies data and state changes.
class TDataSource : public TDataSetObserver {
public:
  using TNotify = std::function<void(TDataSource* sender, TField* field)>;
  explicit TDataSource(TDataSet* dataSet = nullptr);
  ~TDataSource() override;
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* ds);
  bool AutoEdit = true;
  TNotify OnDataChange;   // scroll, reload, value change (field given)
  TNotify OnStateChange;
  void DataEvent(TDataSet* ds, TDataEvent event, int info, TField* field) override;
  // Detail links, told after the handlers above.
  void AddLink(TDataSourceLink* link);
  void RemoveLink(TDataSourceLink* link);

private:
  TDataSet* FDataSet = nullptr;
  std::vector<TDataSourceLink*> FLinks;
};

// Text of ";"-joined names as a list of trimmed names.
QStringList SplitFieldNames(const QString& names);
// Orders two texts by code point, case folded on request, or by their
// Windows-1251 codes (a character outside it after all of them).
int CompareText(QStringView a, QStringView b, bool caseIns, bool cp1251);
// Orders two values of one field (Null first); texts by code point, case
// folded on request, or by their Windows-1251 codes.
// Dates and local date-times are ordered by their wall clock.
int CompareFieldValues(const QVariant& a, const QVariant& b, bool caseIns, bool cp1251);
