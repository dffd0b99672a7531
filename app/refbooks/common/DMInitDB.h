#pragma once
// TDtMdInitDB: the reference-book loader module: its XML document, its own
// scratch queries, the counters of inserted and updated rows of the last
// load and the text of its failure. The main program's build holds the loads
// of the work-environment trees and of the professions from their XML files.
//
// A load starts no transaction: the caller starts the write transaction of
// the shared TDtMdObj, commits it after true and rolls it back after false,
// so a file is loaded whole or not at all. Every value from a file reaches
// the database as a bound parameter; the files are read without network
// access and without a document type (so without entities).
#include <QDate>
#include <QDateTime>
#include <functional>
#include <utility>
#include <vector>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "DMObj.h"
#include "XMLDocument.h"

class TDtMdQry;
class TIBSQL;
struct TRefClassifBook;
struct TRefOncBook;
struct TRefVersLoad;
using TRefRow = std::vector<QVariant>;

class TDtMdInitDB : public QObject {
public:
  TDtMdInitDB(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdInitDB() override;

  // The nodes of one kind (0 harmful factors, root FACTHRM; 1 kinds of work,
  // root WORKKND) with their reference services and contraindicating
  // diagnosis ranges: a node found by kind, code and begin date is updated,
  // any other inserted under the parent of that code and begin date. Keys
  // and composite texts are left for the description update. False with
  // LastError: a file that cannot be read, another root, an element without
  // a required attribute, a number or date that does not convert, a failed
  // statement.
  bool LoadWorkEnvXml(const QString& fileName, quint8 kind);
  // The professions (root PROFESS): an existing code gets the name, any
  // other code is inserted. False with LastError as above.
  bool LoadProfessXml(const QString& fileName);

  TXMLDocument XMLDoc;
  TDtMdQry* Qry;
  TDtMdObj* DtMdObj;
  int Inserted = 0;
  int Updated = 0;
  QString LastError;

  static QString RootName(quint8 kind);

  // ---- The regulated reference books (built into the service library) ----
  // The edition date of a packet file: packet/zglv/date, or packet/date.
  // Empty when the file has none.
  QString GetZglvDate(const QString& fileName);
  QString GetPacketDate(const QString& fileName);
  // Loads one catalogue entry from the folder, one write transaction per
  // entry (the caller's when one is open); result and counter lines go to
  // lines. False with LastError when a load failed (the entry rolled back).
  bool LoadRefBook(const QString& folder, const QString& code, QStringList& lines, const QDate& dtBeg);
  // The identifier-keyed classifiers: an existing key is updated, another
  // inserted. False with LastError.
  bool LoadO001(const QString& fileName);
  bool LoadV010(const QString& fileName);
  bool LoadF008(const QString& fileName);
  bool LoadV020(const QString& fileName);
  bool LoadV002(const QString& fileName);
  bool LoadT004(const QString& fileName);
  bool LoadV009(const QString& fileName);
  bool LoadV017(const QString& fileName);
  bool LoadV006(const QString& fileName);
  bool LoadV014(const QString& fileName);
  bool LoadV025(const QString& fileName);
  bool LoadT002(const QString& fileName);
  // The federal classifiers of referral kinds, diagnostic methods, disease
  // characters (the codes the file lacks are closed), care kinds, outcomes,
  // identity documents, dispensary examination kinds with their results and
  // high-technology methods (existing ones left alone). False with LastError.
  bool LoadV028(const QString& fileName);
  bool LoadV029(const QString& fileName);
  bool LoadV027(const QString& fileName);
  bool LoadV008(const QString& fileName);
  bool LoadV012(const QString& fileName);
  bool LoadF011(const QString& fileName);
  bool LoadV016(const QString& fileName);
  bool LoadV019(const QString& fileName);
  // The insurer register: refused while INSCOMP holds duplicate codes; each
  // insurer takes its latest inclusion period; only active ones are added.
  bool LoadF002(const QString& fileName);
  // Specialities (new keys from GEN_MDSPC_ID, the name only on update), the
  // operations allowed per speciality (the pairs not in the database are
  // skipped and listed in LastError while succeeding), the care profiles and
  // the implants (dtBeg is the begin date of the rows inserted).
  bool LoadV021(const QString& fileName);
  bool LoadMedSpecOper(const QString& fileName);
  bool LoadM003(const QString& fileName);
  bool LoadIMPL(const QString& fileName, const QDate& dtBeg);
  // The oncology classifiers N001-N019 (no N006): keyed by their published
  // identifier, with the diagnosis and parent rules of their books; records
  // passed over are listed in LastError while succeeding.
  bool LoadN001(const QString& fileName);
  bool LoadN002(const QString& fileName);
  bool LoadN003(const QString& fileName);
  bool LoadN004(const QString& fileName);
  bool LoadN005(const QString& fileName);
  bool LoadN007(const QString& fileName);
  bool LoadN008(const QString& fileName);
  bool LoadN009(const QString& fileName);
  bool LoadN010(const QString& fileName);
  bool LoadN011(const QString& fileName);
  bool LoadN012(const QString& fileName);
  bool LoadN013(const QString& fileName);
  bool LoadN014(const QString& fileName);
  bool LoadN015(const QString& fileName);
  bool LoadN016(const QString& fileName);
  bool LoadN017(const QString& fileName);
  bool LoadN018(const QString& fileName);
  bool LoadN019(const QString& fileName);
  // The drugs (versions by code and begin date) and their links to therapy
  // schemes (the drug version valid on the link's begin date).
  bool LoadN020(const QString& fileName);
  bool LoadN021(const QString& fileName);
  // The versioned books: a row is found by its code and begin date, a new
  // version closes the open one before it. dtBeg is the dialog's start date.
  bool LoadV024(const QString& fileName);
  bool LoadV034(const QString& fileName, const QDate& dtBeg);
  bool LoadV035(const QString& fileName, const QDate& dtBeg);
  bool LoadV036(const QString& fileName, const QDate& dtBeg);
  bool LoadV039(const QString& fileName);
  bool LoadV040(const QString& fileName);
  bool LoadV041(const QString& fileName);
  bool LoadV042(const QString& fileName);
  // The drug groups, their schemes and products, each resolved by the rows
  // valid on its begin date (the earlier of the file's and dtBeg).
  bool LoadV031(const QString& fileName, const QDate& dtBeg);
  bool LoadV032(const QString& fileName, const QDate& dtBeg);
  bool LoadV033(const QString& fileName, const QDate& dtBeg);
  // The ICD-10 tree: the whole book read first, written in the order of the
  // record codes through TDiagns, each row's parent found by code; a stored
  // dispensary flag is kept. Subcategories without their category are
  // listed in LastError while succeeding.
  bool LoadM001(const QString& fileName);
  // The clinical-statistical groups (merged by number inside the file) and
  // the parameters of every open group (replaced as a whole; what the
  // database lacks is listed in LastError).
  bool LoadV023(const QString& fileName);
  bool LoadV023Attr(const QString& fileName);
  // The first and last DIAGNS row of a range "A00-B99", "C." or "A01.1"
  // (Null when not found).
  void DiagnosisRangeToIds(const QString& range, QVariant& firstId, QVariant& lastId);
  // The service nomenclature (through TOperLst), its combined operations, the
  // labour units by age, and the links of the institution's services to
  // operations, payment methods and visit goals.
  bool LoadV001(const QString& fileName);
  bool LoadV001OperCombined(const QString& fileName);
  bool LoadV001Add2(const QString& fileName);
  bool LoadT003V001(const QString& fileName);
  bool LoadT003V010(const QString& fileName);
  bool LoadT003V025(const QString& fileName);
  // A code beginning with the Latin or Cyrillic A or B begins with the Latin letter.
  static QString OperCdLatinPrefix(const QString& code);
  // One version of a versioned row: its begin date and end date (Null: open).
  struct THistRec {
    QDateTime Beg;
    QVariant End;
  };
  // The version chain of one code: selectSql gives the identifier, begin and
  // end date of the code's rows ordered by begin date; every version but the
  // last without an end date ends the day before the next one begins, and
  // each of them is written back by updateSql (:END_DT for the row :ID).
  // updateParams go with every update besides :END_DT and :ID.
  void LoadVersionChain(const QString& selectSql, const TSqlParams& params, const QString& updateSql,
                        const TSqlParams& updateParams = {});
  // The child growth tables: the rows of the sex letter ("М" or "Ж") are
  // replaced by the file's "REC" rows, all read before any is written. False
  // with LastError, nothing changed: a root other than the table's name with
  // "W" ("Ж") or "M", a file without "REC", a value that does not convert.
  bool LoadHeightAge(const QString& fileName, const QString& sex);
  bool LoadBMIAge(const QString& fileName, const QString& sex);
  bool LoadCircHeadAge(const QString& fileName, const QString& sex);
  bool LoadHeightAge519(const QString& fileName, const QString& sex);
  bool LoadBMIAge519(const QString& fileName, const QString& sex);

private:
  // The document element of the file, refused when it is not named root.
  TXmlNode* OpenRoot(const QString& fileName, const QString& root);
  // One "REC" of the work-environment file with its services and ranges.
  void LoadWorkEnvRec(TXmlNode* rec, const QString& where, quint8 kind);
  void LoadWorkEnvUsl(TXmlNode* usl, const QString& where, int nodeId);
  void LoadWorkEnvDgns(TXmlNode* dgns, const QString& where, int nodeId);
  // Runs a statement on the write transaction; a failure raises
  // "<statement> (<database message>)". The caller closes the statement.
  TIBSQL* Run(const QString& sql, const TSqlParams& params);
  void Exec(const QString& sql, const TSqlParams& params);
  // The first column of the first row, Null when there is none.
  QVariant Value(const QString& sql, const TSqlParams& params);

  QString FFileName;
  // The result rows of one dispensary examination kind.
  void LoadV016Results(const QVariant& kind, const std::vector<int>& results, const QVariant& beg, const QVariant& end);
  // A classifier of the frame: every row found by its key is updated, any
  // other inserted. Accept (when set) sees each row with whether its key was
  // found and may pass it over (false) or raise; Row sees each written row;
  // After runs once after the walk.
  struct TClassifHooks {
    std::function<bool(const TRefRow&, bool found)> Accept;
    std::function<void(const TRefRow&)> Row;
    std::function<void()> After;
  };
  bool LoadClassif(const QString& fileName, const TRefClassifBook& book, const TClassifHooks& hooks = {});
  bool LoadOnc(const QString& fileName, const TRefOncBook& book);
  // One row of a versioned table found by its key values and begin date:
  // inserted with a new identifier and cols when missing, else updated with
  // upd (nothing when upd is empty). Its key joins the load's chains once.
  void VersRow(TRefVersLoad& v, const std::vector<QVariant>& key, const QVariant& beg, const TSqlParams& cols,
               const TSqlParams& upd);
  // The version chain of every key the load met, after the walk: the same
  // end dates as a chain after each row (a chain reads only its own rows).
  void VersChains(TRefVersLoad& v);
  // The version list of the chain: the row's identifier with its version.
  std::vector<std::pair<QVariant, THistRec>> FHistLst;

  // The frame of a classifier load: opens the file, takes its document
  // element (whatever its name), checks it has children when rootCheck,
  // resets the counters and runs walk on it; LastError on failure.
  // One growth table (0..4 in the order of the loaders above).
  bool LoadGrowth(const QString& fileName, const QString& sex, int table);
  template <class F>
  bool RefLoad(const QString& fileName, const QString& rootTag, bool rootCheck, F&& walk);
};
