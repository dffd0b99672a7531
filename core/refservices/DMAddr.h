#pragma once
// TDtMdAddr: the address service. Turns the classifier keys of an address
// (settlement key ADDR_ID of KLADR, street key STRT_ID of STRT) into the
// parts of the address and back, builds the address texts shown in forms
// and printouts, and looks rows up in the address classifier.
//
// A free-text address lives in its description: the ten parts (name and
// abbreviation of region, district, town, settlement, street) joined by ","
// without blanks; a comma inside a name is a separator (no escaping).
//
// The module keeps no state beyond its queries; every operation is a
// function of its arguments and the database. Main thread only.
#include <QObject>
#include <QString>
#include <QVariant>

class TDtMdObj;
class TDataSet;
class TIBQuery;

// The five levels of an address: codes (2, 3, 3, 3 and 17 characters),
// names and abbreviations.
struct TAddrParts {
  QString RgnCd, DistrCd, TownCd, NaspnCd, StrtCd;
  QString RgnName, DistrName, TownName, NaspnName, StrtName;
  QString RgnSocr, DistrSocr, TownSocr, NaspnSocr, StrtSocr;
};

class TDtMdAddr : public QObject {
public:
  // Binds the queries to the database and the read transaction of dtMdObj.
  TDtMdAddr(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdAddr() override;

  // "SELECT ADDR_ID, NAME, SOCR, STATUS, KLADR_ACTIVE" of KLADR by :Cd.
  TIBQuery* IBqryKladrCd() const { return FIBqryKladrCd; }
  // "SELECT STRT_ID, NAME, SOCR, STRT_ACTIVE" of STRT by :Cd (the address
  // entry frame and dialog read the chosen street through it).
  TIBQuery* IBqryStrtCd() const { return FIBqryStrtCd; }

  // The description text of the ten parts in description order; empty when
  // all ten are empty; trimmed. Codes are not used.
  static QString JoinAddrDescr(const TAddrParts& p);
  // The reverse of JoinAddrDescr: piece by piece (untrimmed) into the ten
  // parts in description order. Parts that get no piece keep what they held;
  // text after a tenth comma is dropped. Codes untouched.
  static void SplitAddrDescr(const QString& text, TAddrParts& p);

  // The fifteen parts of a classifier address (either key may be Null) from
  // ADDR_UNPACK_KLADR; a Null column reads as an empty text. A database
  // error is raised to the caller.
  void UnpackKladrAddr(const QVariant& addrId, const QVariant& strtId, TAddrParts& p);

  // The one-line patient address of the current record of dataSet under the
  // column suffix ("_REG", "_PLC", ...), the region only with withRegion;
  // empty on any error.
  QString GetPrsAddrText(TDataSet* dataSet, const QString& suffix, bool withRegion);
  // The same, reporting an error: false with its text in errMsg.
  bool GetPrsAddrText(TDataSet* dataSet, const QString& suffix, QString& text, bool withRegion,
                      QString& errMsg);
  // The patient address text of given parts and house values: the house,
  // building and structure prefixes when their number or letter is not
  // Null, the flat prefix when the trimmed flat is not empty (the text the
  // address object shows for itself).
  static QString AddrText(const TAddrParts& p, bool withRegion, const QVariant& hsNmb, const QVariant& hsLit,
                          const QVariant& crpsNmb, const QVariant& crpsLit, const QVariant& strnNmb,
                          const QVariant& strnLit, const QVariant& kv);

  // The classifier text of a record holding KLADR_DESCR, STRT_NAME and
  // STRT_SOCR (district house lists). A missing column raises.
  static QString GetKladrDescrText(TDataSet* dataSet);
  // The classifier text of an address given by its keys, house, building
  // and structure (nullable numbers, letters) and flat. Database errors raise.
  QString FormatAddrText(const QVariant& addrId, const QVariant& strtId, const QVariant& hsNmb,
                         const QVariant& hsLit, const QVariant& crpsNmb, const QVariant& crpsLit,
                         const QVariant& strnNmb, const QVariant& strnLit, const QString& kv);

  // Settlement and street keys of the ten texts (GET_ADDR_ID_FROM_DESCR);
  // Null when not found. A failure is shown through the application's
  // exception handler, leaves both Null and gives false.
  bool GetAddrIdFromDescr(const TAddrParts& p, QVariant& addrId, QVariant& strtId);

  // The KLADR row of a 13-digit code: its key (Null without a row), name,
  // abbreviation and centre status (empty without a row). Errors raise.
  void GetKladrByCd(const QString& cd, QString& name, QString& socr, QString& status, QVariant& addrId);

  // The four code parts (RgnCd, DistrCd, TownCd, NaspnCd of p) and the key
  // of an address typed as the names and abbreviations of its four upper
  // levels (of p); a town not found under its region is sought among the
  // regional centres. A level sought and not found leaves addrId Null. An
  // error is shown; the outputs keep what they held at that moment.
  void GetKladrCdByNames(TAddrParts& p, QVariant& addrId);

private:
  // First row's CODE and ADDR_ID of a classifier level (KLADR joined with
  // SOCRBASE by abbreviation); eleven zeros and Null without a row.
  void FindKladrLevel(int lvl, const QString& name, const QString& socr, const QString& codePrefix,
                      bool regionalCentre, QString& code, QVariant& addrId);

  TIBQuery* FIBqryKladrCd;
  TIBQuery* FIBqryStrtCd;
  TIBQuery* FIBQry;
};

// The address service of the main program, created by the main window.
extern TDtMdAddr* gDtMdAddr;
