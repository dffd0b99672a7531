#pragma once
// TDtMdXML: the registry XML writer. The rows of a block DBF (loaded from a
// file by LoadBlockDbf, or filled in a dataset of the CreateRecDataSet
// layout) become the H file of cases (ZL_LIST) and the L file of persons
// (PERS_LIST), both written in one streaming pass. The pair appears under
// its names only when the whole run succeeds; a failed or cancelled run
// leaves no file. Also the account items of a DBF, the report values of the
// converter's prints, the capitation table, and the fund's patient
// identification protocol read into its query and answer tables.
#include "ClientDataSet.h"
#include "DMFileDBF.h"
#include "RepReport.h"
#include "ObjPrsIdent.h"
#include "StrList.h"
#include "XMLDocument.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <vector>

class TBlockRows;
class TXmlStreamFile;

// A person of the L file: the identifier all its closed cases carry.
struct TPersonXML {
  QString Id;
};

class TDtMdXML : public QObject {
public:
  explicit TDtMdXML(QObject* owner = nullptr);
  ~TDtMdXML() override;

  TClientDataSet* clDSResult;        // the loaded block rows, or the account items
  TClientDataSet* clDSPodush;        // capitation block table
  TClientDataSet* clDSPrsIdentQry;   // patient identification: query
  TClientDataSet* clDSPrsIdentAnsw;  // and answer
  TClientDataSet* clDSDBF;           // the input record layout of the structure check
  TfrxReport frxReport;
  TDbfTable tblDBF;                  // a DBF opened for reading its header values

  // --- options and state
  void SetRunFlag(bool v) { FRunFlag = v; }
  bool RunFlag() const { return FRunFlag; }
  void SetZeroAsEmpty(bool v) { FZeroAsEmpty = v; }
  void SetNullValue(int v) { FNullValue = v; }
  void SetGenGuidIds(bool v) { FGenGuidIds = v; }
  void SetDispObserv(bool v) { FDispObserv = v; }
  bool DispObserv() const { return FDispObserv; }
  void SetReestrKind(qint16 v) { FReestrKind = v; }
  qint16 ReestrKind() const { return FReestrKind; }
  void SetNullRowHeight(double mm) { FNullRowHeight = mm; }
  double NullRowHeight() const { return FNullRowHeight; }
  void SetRecTotal(int v) { FRecTotal = v; }
  int RecTotal() const { return FRecTotal; }
  int CurRecord() const { return FCurRecord; }
  const QString& LastError() const { return FLastError; }

  // --- the input record layout: 189 fields; false with LastError.
  bool CreateRecDataSet(TClientDataSet* ds);

  // --- loading: the block DBF into clDSResult; none when the run flag is
  // off at the end. Raises with LastError when counting or loading fails.
  TClientDataSet* LoadBlockDbf(const QString& fileName);
  // The rows of a DBF file that are not deleted; raises on a damaged file.
  int CountDbfRows(const QString& fileName);

  // --- the writing run: the pair from the rows of ds (in their loading
  // order); total is the account total, accDate the account date. False
  // with LastError "RecNmb=%d, %s" on any failure or cancel.
  bool WriteXmlFiles(TDataSet* ds, const QString& fileH, const QString& fileL, double total, const QDate& accDate);
  // Runs before the pair is put in place; raising, it writes nothing.
  void SetBeforeCommit(std::function<void()> before) { FBeforeCommit = std::move(before); }
  bool WriteRegistryXml(TDataSet* ds, const QString& fileH, const QString& fileL, double total,
                        const QDate& accDate) {
    return WriteXmlFiles(ds, fileH, fileL, total, accDate);
  }

  // --- checks before writing. The structure of a loaded block DBF against
  // the input record layout: false with every missing field and field of
  // another type in LastError (the version is not used).
  bool CheckStructure(TDataSet* ds, const QString& version);
  // The obligatory and conditionally obligatory fields, block by block, into
  // errors (cleared first); with checkDouble also the persons holding more
  // than one patient code. True when nothing was found. A cancel (the run
  // flag off) or a failure shows an error box and gives false.
  bool CheckObligFields(TDataSet* ds, QStringList& errors, bool checkDouble);
  // Appends the persons of the rows with more than one ID_PAC; true when
  // none was listed.
  bool CheckPrsIdDouble(TDataSet* ds, QStringList& errors);

  // --- the registry types: frees the list's objects and fills it with the
  // empty entry and the 42 types, each with its TOssidType.
  static void FillRegistryTypes(TStringList& list);

  // --- small routines
  // Sum of a field over all rows; the cursor is left on the first row.
  static double SumField(TDataSet* ds, const QString& fieldName);
  // Rows whose BLOCK_CD is "S".
  static int CountCases(TDataSet* ds);
  // Trimmed items between the separators; an empty text gives none.
  static QStringList SplitText(const QString& text, QChar separator);
  // The malignant-neoplasm test of the dispensary-observation rule.
  static bool IsOncoDiagnosis(const QString& ds1, const QString& ds2);
  // A number by a decimal pattern: decimals after ".", rounded half away
  // from zero; without leadingZero no "0" before the point of a sum below 1.
  static QString FormatDecimal(double value, int decimals, bool leadingZero = true);

  // --- the DBF as a table (closed first); a failure raises. The Msg form
  // shows the hourglass while opening, and on failure an error box with the
  // exception text, returning none.
  TDbfTable* OpenDbfTable(const QString& fileName);
  TDbfTable* OpenDbfTableMsg(const QString& fileName);

  // --- account items of a DBF file, by code and tariff, into clDSResult.
  TClientDataSet* GetAccItmDataSet(const QString& fileName);
  // Report values "FileNameDBF" and "NullRowHeight" (millimetres as pixels).
  void frxReportGetValue(const QString& varName, QVariant& value);

  // --- capitation table: the delete question, a post that reports its
  // error and gives up, and the aggregate SM_DOC_PODUSH.
  bool DeletePodushRow();
  bool PostPodushRow();
  double SmDocPodush() const;
  QString SmDocPodushText() const;

  // --- patient identification against the fund's protocol (ObjPrsIdent).
  // The two tables defined anew (query indexed on FAM;IM;OT, answers on
  // ID_PAC) and created empty; null after an error box.
  TClientDataSet* CreatePrsIdentQryDS();
  TClientDataSet* CreatePrsIdentAnswDS();
  // Reads a protocol into both tables (emptied first); errLst gets one
  // line "%d, %s" per distinct answer code and remark. The date format
  // index 0 reads "yyyy-mm-dd", 1 "dd.mm.yyyy", any other keeps the last.
  // False with LastError and both tables empty when the file does not read.
  bool LoadPrsIdentXml(const QString& fileName, TClientDataSet* qry, QStringList& errLst, int dateFmtIndex,
                       TClientDataSet* answ);
  // The error code the query rows are filtered by ("000" lets every row through).
  void SetPrsIdentErrCd(const QString& code);
  const QString& PrsIdentErrCd() const { return FPrsIdentErrCd; }
  // Empties ERR_CD_SET of the current query row unless it is "999".
  void ClearPrsIdentErr();
  // The document element of a protocol; raises when it is not SM_LIST.
  static TXmlNode* GetSmListRoot(TXMLDocument& doc);
  // The table handlers: the rows whose ERR_CD_SET holds the filter code;
  // the answers of the current query row's ID_PAC.
  void clDSPrsIdentQryFilterRecord(TDataSet* ds, bool& accept) const;
  void clDSPrsIdentQryAfterScroll(TDataSet* ds);
  TXMLDocument XMLDocPrsIdent;
  // The identification query: XMLDocPrsIdent emptied and filled with one SM
  // per row of ds (from the first; the dataset is closed at the end), in
  // Windows-1251, standalone. A patient without policy type, series and
  // number gets the placeholder policy of the main region (SetRgnCdMain,
  // "72" unless set). False with LastError when a column is missing or a
  // value does not convert; the document then holds the rows filled so far.
  bool BuildSmList(TDataSet* ds);
  void SetRgnCdMain(const QString& rgnCd) { FRgnCdMain = rgnCd; }

private:
  struct TRun;
  void Run(TDataSet* ds, const QString& fileH, const QString& fileL, double total, const QDate& accDate);
  void WriteSchet(int z, double total);
  void WriteZap(int z, const QString& idcase);
  void MakePers(int z, const QString& id);
  void AddPacient(int z, const QString& id);
  void AddZSl(int z, const QString& idcase);
  double AddSl(int s);
  void AddKsgKpg(int s);
  void AddOnkSl(int s, const QString& slId);
  void AddOnkUsl(int o, const QString& slId);
  void AddOnkLekPr(int l, const QString& slId, const QString& onkUslId);
  void AddInj(int j);
  void AddNapr(int n);
  void AddNaz(int n, int number);
  void AddLekPr(int d);
  void AddUsl(int u, const QString& slId);
  void AddMedDev(int i);
  bool WriteDn(int s) const;
  QString MakeComentSl(int s) const;
  QString MakeComentU(int u) const;
  QString MakeComentP(int z) const;
  QString PersonKey(int z) const;

  // Element helpers over the current row.
  bool K(std::initializer_list<int> kinds) const;
  bool Present(const char* f) const;
  bool NotNull(int row, const char* f) const;
  bool NonBlank(int row, const char* f) const;
  bool IsEmptyValue(int row, const char* f) const;
  QString Text(int row, const char* f) const;
  // A number (0 for no value) and a date in the file form (empty for no
  // value); a value that is neither raises naming the field.
  double Number(int row, const char* f) const;
  QString DateText(int row, const char* f) const;
  void AddTextNode(TXmlStreamFile& out, const char* name, const QString& text);
  void AddText(int row, const char* f, const char* name = nullptr);
  void AddDate(int row, const char* f, const char* name = nullptr);
  void AddDecimal(int row, const char* f, int decimals, const char* name = nullptr);
  void AddWhole(int row, const char* f);
  void AddMultiNodes(int row, const char* f);
  struct TChild { const char* Name; bool IsDate; };
  void AddCompositeNodes(int row, const char* f, std::initializer_list<TChild> children);
  QString NewId() const;
  void CheckBlock(TDataSet* ds, char letter, const std::vector<int>& rows, QStringList& errors, bool& found);
  void ProcessEventsSometimes();

  bool FRunFlag = false;
  std::function<void()> FBeforeCommit;
  bool FZeroAsEmpty = false;
  int FNullValue = 0;
  bool FGenGuidIds = false;
  bool FDispObserv = true;
  qint16 FReestrKind = 0;
  double FNullRowHeight = 0;
  int FRecTotal = 0;
  int FCurRecord = 0;
  QString FLastError;
  QString FAccCodeMo;
  QString FAccItmFileName;
  QString FPrsIdentErrCd = QStringLiteral("000");
  QString FRgnCdMain = QStringLiteral("72");
  TPrsIdentFormat FPrsIdentFormat;
  QHash<QString, TPersonXML> FPersons;
  std::unique_ptr<TRun> FRun;
  TDtMdFileDBF FDbf;
  QElapsedTimer FEventsClock;  // since the window last processed its messages
};
