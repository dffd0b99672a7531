#pragma once
// TDtMdRef: the program's reference data module, created once by the main
// window (gDtMdRef). It holds the datasets of the reference books kept in
// the institution's own database with their editing rules; each reference
// window points its data source at one of its queries.
//
// Editing cycle of every book: a new row gets the book's defaults; a typed
// code is parsed as a small integer or an integer (the parse message
// refuses it); before a post the required fields are checked in order;
// after a post the cached update is applied in the write transaction and
// committed and the query returns to the row's key; before a delete the
// book's question is asked, after it the delete is applied keeping the
// position (a failed delete reopens the query, so the row is back).
//
// The plain code lists are rows of one table of definitions (DMRefPlain.cpp);
// books with rules of their own come in further DMRef*.cpp units.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "PrmVar.h"
#include "RefInUse.h"
#include "VarUtils.h"

class QTreeWidget;
class QTreeWidgetItem;
class TAppProcObj;
class TClientDataSet;
class TfrmRefTree;
class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TIBCustomDataSet;
class TIBDataSet;
class TIBQuery;
class TIBUpdateSQL;
class TDtMdRef;
class TDataSource;
class TField;
class TRefData;

// One plain book: its dataset and the rules of its editing cycle.
struct TRefBookDef {
  // A field checked before a post; Message empty gives "Не указано значение
  // поля '%s'" with Label.
  struct TRequired {
    QString Field;
    QString Label;
    bool EmptyText = false;  // an empty text counts as missing (else Null)
    QString Message;
  };
  QString Name;       // the component name (IBqryHospGoal, IBDSContr)
  QString Table;
  QStringList Columns;  // the written columns
  QString Key;        // key of the relocation (";"-joined names)
  QString WriteKey;   // key of the modify and delete statements; empty: Key
  QString Order;
  QString Select;     // the select when it joins other tables; empty: the columns
  QStringList Joined; // fields of that select that are shown, not written
  QString CodeField;  // typed through StrToIntInRange, or empty
  int CodeVarType = 0;  // 2 small integer, 3 integer
  QString Question;   // the delete question, %1, %2 the question fields' texts
  QString QuestionField;  // ";"-joined; empty: the key
  bool Box = false;       // required messages in an error box, post cancelled silently
  std::vector<TRequired> Required;
  bool OwnStatements = false;  // a TIBDataSet with its own statements
  using TRule = std::function<void(TDtMdRef* dm, TDataSet* ds)>;
  TRule NewRow;  // defaults of a new row
  TRule Extra;   // further fields, events and masks, at creation (last: may replace handlers)
  TRule Check;   // a further check before a post, after the required fields
};

// Builders of the definition tables (DMRefPlain.cpp).

namespace RefDef {
constexpr int vtSmallint = 2;
constexpr int vtInteger = 3;
TRefBookDef::TRequired Cd(const QString& f);
TRefBookDef::TRequired Name(const QString& f, bool emptyText = false);
TRefBookDef::TRequired Req(const QString& f, const QString& label, bool emptyText = false);
// A required field with a message of its own.
TRefBookDef::TRequired Msg(const QString& f, const QString& message, bool emptyText = false);
QString DelCd();  // "Удалить запись с Код: %1 ?"
// A book whose first column is its key; codeVarType 0: the key is not parsed.
TRefBookDef Book(const QString& name, const QString& table, const QStringList& columns, int codeVarType,
                 const QString& question, std::vector<TRefBookDef::TRequired> required);
// The edit mask of date fields (the short-year mask of the plain books by default).
TRefBookDef::TRule Masks(const QStringList& fields, const QString& mask = QStringLiteral("!99/99/0000;1;_"));
void SetValues(TDataSet* ds, const std::vector<std::pair<QString, QVariant>>& values);
}  // namespace RefDef

class TDtMdRef : public QObject {
public:
  TDtMdRef(QObject* owner, TDtMdObj* dtMdObj);  // Create
  ~TDtMdRef() override;                         // DataModuleDestroy

  TDtMdQry* Qry;
  TDtMdObj* DtMdObj;
  TAppProcObj* AppProcObj;
  QVariant CodeValue = VarNull();
  QVariant LastKey = VarNull();
  QString DsChReplCode;
  bool DsChDelWithRepl = false;
  TPrmVar ValidRslt;
  QString LastError;
  QString LastSql;
  TRefData* CtgJbLevel;

  // The plain books.
  TIBDataSet* IBDSContr;
  TIBQuery* IBqryCategAge;
  TIBQuery* IBqryDispCause;
  TIBQuery* IBqryDocum;
  TIBQuery* IBqryDocumPers;
  TIBQuery* IBqryDSType;
  TIBQuery* IBqryHoliday;
  TIBQuery* IBqryHospGoal;
  TIBQuery* IBqryHTM;
  TIBQuery* IBqryMedHlpTp;
  TIBQuery* IBqryPayKind;
  TIBQuery* IBqryPolicyTp;
  TIBQuery* IBqryPrfBed;
  TIBQuery* IBqryRCCW;
  TIBQuery* IBqryReg72;
  TIBQuery* IBqryRegion;
  TIBQuery* IBqryResInsp;
  TIBQuery* IBqrySizeQtty;
  TIBQuery* IBqrySuffix;
  TIBQuery* IBqryTypePay;
  TIBQuery* IBqryUslGrp;

  // Case, visit and diagnosis code lists (DMRefCase.cpp).
  TIBQuery* IBqryDSChar;
  TIBQuery* IBqryDSErr;
  TIBQuery* IBqryDSSmlr;
  TIBQuery* IBqryVisGoal;
  TIBQuery* IBqryIshodZab;
  TIBQuery* IBqryRsltObr;
  TIBQuery* IBqryRsltSlDsp;
  TIBQuery* IBqryDispTp;
  TIBQuery* IBqryDispTpRslt;  // detail of IBqryDispTp through dSrcDispTp
  TIBQuery* IBqrySpcOccur;
  TIBQuery* IBqryPrfMed;
  TIBQuery* IBqryPayMethod;
  TDataSource* dSrcDispTp;

  // Patient and staff books (DMRefPers.cpp).
  TIBQuery* IBqryPrvlg;
  TIBQuery* IBqryPersName;
  TIBQuery* IBqrySocSt;
  TIBQuery* IBqryFamRel;
  TIBQuery* IBqryMdPrsSet;     // read-only
  TIBQuery* IBqryMdPrsSetItm;  // read-only, detail of IBqryMdPrsSet through dSrcMdPrsSet
  TDataSource* dSrcMdPrsSet;

  // Employers, professions and job categories (DMRefJob.cpp).
  TIBQuery* IBqryProfess;
  TIBQuery* IBqryCategJob;     // one level: the children of CtgJbLevel's parent
  TIBQuery* IBqryJob;          // read-only; what the tree table is loaded from
  TClientDataSet* mtEhJob;     // the employers as a tree (JOB_ID, JOB_ID_PAR), read-only
  TDataSource* dSrcJob;
  TIBQuery* IBqryRqstPodr;     // request departments of the current employer, opened and closed with mtEhJob
  static const QString cJobSelect;  // the refresh's select, "%1" the order

  // Reloads the tree table ordered by orderBy (a constant of the window) and
  // returns to the key (Null: the current row's JOB_ID); an error goes to
  // the application's handler and gives false.
  bool RefreshJob(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy);
  // Makes the employer a shown row (its ancestors expanded, unless the
  // tree is expanded by default) and the current one; false when it is
  // not in the tree.
  bool LocateJob(int jobId);
  // "%s %s" of the current employer's code and name; empty without a row.
  void GetJobDescr(QString& text);
  // Left-pads every employer code shorter than the longest stored one with
  // "0" to its length, unless another employer has the padded code; one
  // write transaction, rolled back on error (shown; false).
  bool AlignJobCodes();
  // The picker's employers: the top ones, and the units of a node when it
  // expands (its old children are dropped first).
  void LoadJobTreeRoots(TfrmRefTree* picker, QTreeWidget* tree);
  void LoadJobTreeChildren(TfrmRefTree* picker, QTreeWidget* tree, QTreeWidgetItem* node);
  // Deletes a request department after the dialog with the employer units
  // that can take its cases; a plain delete is refused while a case names
  // it. False when nothing was deleted.
  bool DeleteRqstPodr(int rqstpId);
  // Deletes a request department in the write transaction; with a
  // replacement employer unit (not -1) the cases that name it move to the
  // unit and lose the department first. An error is shown; false.
  bool DoDeleteRqstPodr(int rqstpId, int replJobId);
  // The job categories, parents first, as XML (Windows-1251, element
  // CATEGJOB, a REC per category); an error is shown and gives false.
  void ExportCategJobXml(const QString& fileName, bool& success);
  // Reopen ordered by orderBy (a constant of the window) and return to the
  // key (Null: the current row's); an error is reported, false.
  bool RefreshProfess(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy);
  // Reopen the level of CtgJbLevel's parent; an error is shown, false.
  bool RefreshCategJob(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy);
  void CloseCategJob();

  // Refreshes with a period filter: with actualOnly only the rows valid on
  // onDate; back to keyValue (Null: the current row's key).
  bool RefreshIshodZab(const QVariant& keyValue, const QVariant& paramValue, const QDate& onDate, bool actualOnly,
                       const QString& orderBy);
  bool RefreshRsltObr(const QVariant& keyValue, const QVariant& paramValue, const QDate& onDate, bool actualOnly,
                      const QString& orderBy);
  bool RefreshRsltSlDsp(const QVariant& keyValue, const QVariant& paramValue, const QDate& onDate, bool actualOnly,
                        const QString& orderBy);  // message in LastError
  bool RefreshSpcOccur(const QVariant& keyValue, const QVariant& paramValue, const QDate& onDate, bool actualOnly,
                       const QString& orderBy);
  bool RefreshDispTp(const QVariant& keyValue, const QVariant& paramValue, const QDate& onDate, bool actualOnly,
                     const QString& orderBy);  // message in LastError; refreshes the results too
  bool RefreshDispTpRslt(bool actualOnly, const QDate& onDate);  // message in LastError
  bool RefreshPrfMed(const QVariant& keyValue, const QVariant& paramValue, const QDate& onDate, bool actualOnly,
                     const QString& orderBy);
  bool RefreshPayMethod(const QVariant& keyValue, const QVariant& paramValue, QString& errorText, const QDate& onDate,
                        bool actualOnly, const QString& orderBy);

  // First names: reopen, file export and load (an XML data packet in UTF-8).
  bool RefreshPersName(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy);
  void ClosePersName();
  bool ExportPersName(const QString& fileName);
  bool ImportPersName(const QString& fileName, int& added);

  // Staff sets of the active institution; idList narrows them when not
  // empty: ids joined by commas, or cMdPrsSetDoubles for the sets whose
  // description another set shares (a subquery: the sets can be many).
  bool RefreshMdPrsSet(const QVariant& keyValue, const QVariant& paramValue, const QString& idList,
                       const QString& orderBy);
  static const QString cMdPrsSetDoubles;
  // idList for "Показать дубли": "-1" when no two sets of the institution
  // share a description, else cMdPrsSetDoubles.
  void GetMdPrsSetDoubleIds(int lpuId, QString& idList);
  void GetMdPrsSetDoubles(int lpuId, QStringList& list);
  void GetMdPrsSetDoctIsNull(int lpuId, QStringList& list);
  void UpdMdPrsSetDescr();

  // Runs work in the write transaction and commits; an error rolls back and
  // goes to the application's handler. False after an error.
  bool InWriteTrans(const std::function<void()>& work);

  // The first table other than ownTable whose column still names value
  // (tables from the catalogue, read in the write transaction when it is
  // active); empty when none.
  QString DependentTable(const QString& column, const QString& ownTable, const QVariant& value);

  // The definitions of the plain books, in the order above.
  static const std::vector<TRefBookDef>& PlainBooks();
  // The definitions of the case, visit and diagnosis lists and of the
  // patient and staff books.
  static const std::vector<TRefBookDef>& CaseBooks();
  static const std::vector<TRefBookDef>& PersBooks();
  static const std::vector<TRefBookDef>& JobBooks();
  // A book's dataset by its component name, or null.
  TIBCustomDataSet* Book(const QString& name) const;
  // The update object of a book's query (null for IBDSContr).
  TIBUpdateSQL* UpdateObject(const QString& name) const;

  // The working date of the private settings (today without them).
  static QDate WorkDate();
  // The delete dialog with replacement; false on Cancel.
  bool AskDelWithReplace(const QString& code, const QString& descr, bool& withReplace, QString& replaceCode);
  // The period clause of a book: filter with the date twice, or empty.
  static QString PeriodFilter(const QString& filter, bool actualOnly, const QDate& onDate);
  // Replaces a book's SQL, opens it and locates the key when given.
  void ReopenWith(TIBQuery* q, const QString& sql, const QString& keyField, const QVariant& key);
  // The key to return to: the given one, or the current row's.
  static QVariant KeyToKeep(TIBQuery* q, const QString& keyField, const QVariant& keyValue);

private:
  TIBCustomDataSet* MakeBook(const TRefBookDef& def);
  void MakeCaseBooks();
  void MakePersBooks();
  void MakeJobBooks();
  void MakeCategJobRules();
  void SetCodeText(TField* field, const QString& text, int varType);
  void CheckRequired(const TRefBookDef& def, TDataSet* ds);
  void AskDelete(const TRefBookDef& def, TDataSet* ds);
  void ApplyPost(const TRefBookDef& def, TDataSet* ds);
  void ApplyDelete(TDataSet* ds);
};

extern TDtMdRef* gDtMdRef;
