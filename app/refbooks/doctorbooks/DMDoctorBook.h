#pragma once
// TDtMdDoctorBook: the data module of one single-list doctors' text book:
// a read-only read-committed transaction for the list, a dataset with its
// own select, insert, modify, delete and refresh statements, every post and
// every delete written and committed at once in a transaction of its own. A new key comes from the
// table's generator, moved past the greatest stored key first; or the key
// is typed and converted as it is entered. What differs book by book is one
// descriptor (TDoctorBookDescr).
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <utility>
#include <vector>

class TDataSet;
class TIBDataSet;
class TIBDatabase;
class TIBTransaction;
class TField;
class TDataSource;

struct TDoctorBookDescr {
  QString Table;
  QStringList Columns;                              // written columns
  std::vector<std::pair<QString, QString>> Shown;   // grid columns (field, title)
  QStringList ReadOnly;                             // shown, not typed
  QString Key;            // ";"-joined for a key of several columns
  QString Order;
  QString Generator;      // the new key's generator; empty: typed
  QString CheckField;     // checked before a post: "Не указано значение поля '%s'" with CheckLabel
  QString CheckLabel;
  int KeyVarType = 0;     // the typed (single) key's conversion: 2 smallint, 3 integer; 0 none
  QString Question;       // the delete question, %1... from QuestionFields
  QStringList QuestionFields;
  QStringList AgeFields;  // years with months as hundredths: shown "#.00"
  // A detail list: the rows of the current master row (MasterField, named
  // alike in both tables), narrowed by Filter; a new row takes the master's
  // key and the Defaults.
  QString MasterField;
  QString Filter;
  std::vector<std::pair<QString, QVariant>> Defaults;
  QString Name;           // the dataset's component name; empty: IBDS<table>
  QStringList Required;   // refused empty by the dataset layer itself
  std::vector<std::pair<QString, QString>> Checks;  // (field, message) checked in order before a post
  // Printing: the template in the report folder's ChldRep and the data link's name; empty: no print.
  QString Template;
  QString RepLink;
  bool PrintNeedsRows = false;  // "Печать" only while the list has rows
  bool RefreshShortcut = true;  // "Обновить" carries Ctrl+R
  QString RefreshField;         // the field "Обновить" returns to; empty: the key
};

class TDtMdDoctorBook : public QObject {
public:
  TDtMdDoctorBook(QObject* owner, TIBDatabase* db, TDoctorBookDescr descr);
  ~TDtMdDoctorBook() override;  // commits an active transaction

  // Starts the transaction and opens the list; false with ErrMsg when it fails.
  bool Open();
  // Reopens the list on the current key.
  void Refresh();
  // The next key: the generator's, moved past the greatest key first.
  int NewKey();

  // A detail list of the first list, opened and closed with it.
  TIBDataSet* AddDetail(const TDoctorBookDescr& descr);

  const TDoctorBookDescr& Descr() const { return FDescr; }
  const TDoctorBookDescr& DetailDescr(size_t i) const { return FDetailDescrs[i]; }
  TIBTransaction* IBTrans;   // browsing: read-only
  TIBTransaction* IBTransW;  // one change at a time (IBDataSetWriteEachChange)
  TIBDataSet* IBDS;
  TDataSource* dSrcMaster;
  std::vector<TIBDataSet*> Details;
  QString ErrMsg;

private:
  TIBDataSet* MakeList(const TDoctorBookDescr& d);
  void BeforePost(const TDoctorBookDescr& d, TDataSet* ds);
  int NewKeyOf(const TDoctorBookDescr& d);
  TDoctorBookDescr FDescr;
  std::deque<TDoctorBookDescr> FDetailDescrs;  // stable: the handlers keep pointers
};
