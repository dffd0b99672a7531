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
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "PrmVar.h"
#include "VarUtils.h"

class TAppProcObj;
class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TIBCustomDataSet;
class TIBDataSet;
class TIBQuery;
class TIBUpdateSQL;
class TDtMdRef;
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
  QStringList Columns;
  QString Key;        // key of the statements and of the relocation
  QString Order;
  QString CodeField;  // typed through StrToIntInRange, or empty
  int CodeVarType = 0;  // 2 small integer, 3 integer
  QString Question;   // the delete question, %1 the question field's text
  QString QuestionField;  // empty: the key
  bool Box = false;       // required messages in an error box, post cancelled silently
  std::vector<TRequired> Required;
  bool OwnStatements = false;  // a TIBDataSet with its own statements
  using TRule = std::function<void(TDtMdRef* dm, TDataSet* ds)>;
  TRule NewRow;  // defaults of a new row
  TRule Extra;   // further fields, events and masks, at creation
  TRule Check;   // a further check before a post, after the required fields
};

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

  // The definitions of the plain books, in the order above.
  static const std::vector<TRefBookDef>& PlainBooks();
  // A book's dataset by its component name, or null.
  TIBCustomDataSet* Book(const QString& name) const;
  // The update object of a book's query (null for IBDSContr).
  TIBUpdateSQL* UpdateObject(const QString& name) const;

private:
  TIBCustomDataSet* MakeBook(const TRefBookDef& def);
  void SetCodeText(TField* field, const QString& text, int varType);
  void CheckRequired(const TRefBookDef& def, TDataSet* ds);
  void AskDelete(const TRefBookDef& def, TDataSet* ds);
  void ApplyPost(const TRefBookDef& def, TDataSet* ds);
  void ApplyDelete(TDataSet* ds);
};

extern TDtMdRef* gDtMdRef;
