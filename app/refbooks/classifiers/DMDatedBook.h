#pragma once
// TDtMdDatedBook: the data module of one dated federal code list, a flat
// table whose rows carry a begin date and an optional end date. What
// differs book by book is one row of cDatedBooks (TDatedBookDescr): table,
// alias, columns, captions, key kind, generator, order, required values,
// delete question and the user's "Актуальные записи" switch. The module
// owns the book's cached-update query and its update object; each post and
// each delete is written and committed at once.
//
// The ten books' modules (TDtMdOncCntr ... TDtMdReasIntrCase) are thin
// subclasses that pick their row.
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

#include "AppDef.h"
#include "PrmVar.h"

class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBUpdateSQL;

struct TDatedBookDescr {
  enum TBook { bkOncCntr, bkOncStage, bkOncTumor, bkOncNode, bkOncMetsts, bkOncReason,
               bkKindEmploy, bkPlaceVisit, bkCoeffDiffTreat2, bkReasIntrCase, bkCount };
  struct TRequired {
    QString Field;
    QString Label;
  };
  TBook Book;
  QString Caption;       // the menu caption, the window's caption
  QString QueryName;     // component name of the query (IBqryOncCntr, IBQryKindEmploy)
  QString Table;
  QString Alias;         // the table's alias in a select joined to the diagnoses; empty: none
  QString Prefix;        // of the date columns: <Prefix>_DT_BEG, <Prefix>_DT_END
  QString Key;           // key column
  QString Generator;     // the generator of a V-book's key; empty: the key is typed
  QStringList Columns;   // every written column, key first, the two dates last
  std::vector<std::pair<QString, QString>> Shown;  // grid columns (field, title), the dates added
  QString OrderBy;
  std::vector<TRequired> Required;  // in the order they are checked
  QString Question;      // delete question, %1... filled from QuestionFields
  QStringList QuestionFields;
  bool TPrivVar::*Switch;
  QString NameField;     // with NameSize > 0: the name length the module sets
  int NameSize = 0;
  bool Dgns = false;     // DSUN_CD with DS_NAME_JOIN from DIAGNS
  bool HasQry = true;    // a TDtMdQry of its own
  QSize WindowSize;      // empty: the pattern's

  QString DtBeg() const { return Prefix + QStringLiteral("_DT_BEG"); }
  QString DtEnd() const { return Prefix + QStringLiteral("_DT_END"); }
};

// The ten books, indexed by TDatedBookDescr::TBook.
const std::vector<TDatedBookDescr>& cDatedBooks();

class TDtMdDatedBook : public QObject {
public:
  TDtMdDatedBook(QObject* owner, TDtMdObj* dtMdObj, const TDatedBookDescr& descr);  // Create
  ~TDtMdDatedBook() override;

  // Rebuilds and reopens the list (only the rows actual on the working date
  // when actualOnly) and returns to keyValue, or to the current row's key
  // when it is Null; paramValue and orderBy are ignored (the order is the
  // book's). An error is shown; false.
  bool RefreshData(const QVariant& keyValue, const QVariant& paramValue, bool actualOnly, const QString& orderBy);

  // The actuality filter over the book's dates, with the working date bound
  // as :DT_WORK; empty when not actualOnly.
  static QString ActualFilter(const QString& dtBeg, const QString& dtEnd, bool actualOnly);

  const TDatedBookDescr& Descr;
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry = nullptr;  // null for N018
  TIBQuery* IBqry;          // the book's query (its component name is the descriptor's)
  TIBUpdateSQL* IBupd;
  TPrmVar ValidRslt;        // what the last diagnosis check found

private:
  void SetUpFields();
  void NewRecord(TDataSet* ds);
  void BeforePost(TDataSet* ds);
  void AfterPost(TDataSet* ds);
  void BeforeDelete(TDataSet* ds);
  void AfterDelete(TDataSet* ds);
  QString SelectSql(bool actualOnly) const;
};

// The books' own modules.
class TDtMdOncCntr : public TDtMdDatedBook {
public:
  TDtMdOncCntr(QObject* owner, TDtMdObj* dtMdObj);
};
class TDtMdOncStage : public TDtMdDatedBook {
public:
  TDtMdOncStage(QObject* owner, TDtMdObj* dtMdObj);
};
class TDtMdOncTumor : public TDtMdDatedBook {
public:
  TDtMdOncTumor(QObject* owner, TDtMdObj* dtMdObj);
};
class TDtMdOncNode : public TDtMdDatedBook {
public:
  TDtMdOncNode(QObject* owner, TDtMdObj* dtMdObj);
};
class TDtMdOncMetsts : public TDtMdDatedBook {
public:
  TDtMdOncMetsts(QObject* owner, TDtMdObj* dtMdObj);
};
class TDtMdOncReason : public TDtMdDatedBook {
public:
  TDtMdOncReason(QObject* owner, TDtMdObj* dtMdObj);
};
class TDtMdKindEmploy : public TDtMdDatedBook {
public:
  TDtMdKindEmploy(QObject* owner, TDtMdObj* dtMdObj);
};
class TDtMdPlaceVisit : public TDtMdDatedBook {
public:
  TDtMdPlaceVisit(QObject* owner, TDtMdObj* dtMdObj);
};
class TDtMdCoeffDiffTreat2 : public TDtMdDatedBook {
public:
  TDtMdCoeffDiffTreat2(QObject* owner, TDtMdObj* dtMdObj);
};
class TDtMdReasIntrCase : public TDtMdDatedBook {
public:
  TDtMdReasIntrCase(QObject* owner, TDtMdObj* dtMdObj);
};

// Shared by the dated books and the markers: the date masks, the
// blank-clears handler of end dates, the diagnosis-code column.
namespace DatedBookFields {
// A cached-update query with its update object (every column written, the
// key included, found by the old key) and persistent fields of the columns.
TIBQuery* MakeQuery(QObject* owner, const QString& name, const QString& table, const QStringList& columns,
                    const QString& key);
extern const char* const cMaskBeg;  // "!99/99/0000;1;_"
extern const char* const cMaskEnd;  // "!99/99/9999;1;_"
extern const char* const cMaskDs;   // ">aaa.aaaa;0;_"
void SetDates(TDtMdObj* dtMdObj, TDataSet* ds, const QString& dtBeg, const QString& dtEnd, bool endClears);
// DSUN_CD: upper-cased as typed, checked against the enabled diagnoses (not
// required), the found name copied into DS_NAME_JOIN.
void SetDgns(TDtMdObj* dtMdObj, TDataSet* ds, TPrmVar* found);
// The text of a delete question's value: a date as shown, else the text.
QString QuestionText(const TField* f);
// A string value longer than its column refuses the post with a message
// naming the column's label.
void CheckLengths(TDataSet* ds, const QStringList& columns);
}  // namespace DatedBookFields
