#pragma once
// What every window and data module of a program shares without owning it:
// the process-wide formats, the global flags and paths, the module handles
// of the plug-in libraries, the fixed lists of combo boxes and hints, and
// the small item and parameter classes hung on list entries, tree nodes and
// editor calls.
//
// AppTypeInitialize() is the first step of every program's start-up and of
// every plug-in library when it is loaded; AppTypeFinalize() is the last
// step at the end. Both may be called more than once.
#include "StrList.h"
#include "VarUtils.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>

// ---------------------------------------------------------------------------
// Process-wide formats

// The format record of the program. The formats are Qt format strings
// ("mm" is minutes in a time format). Number and date texts of VarUtils.h
// follow the same rules whatever the machine's locale.
struct TFormatSettings {
  QString CurrencyString;        // empty
  std::uint8_t CurrencyFormat;   // 1: amount followed by the currency text
  std::uint8_t NegCurrFormat;    // 5: minus, amount, currency text
  std::uint8_t CurrencyDecimals; // 2
  QChar ThousandSeparator;       // ','
  QChar DecimalSeparator;        // '.'
  QChar DateSeparator;           // '.'
  QString ShortDateFormat;       // "dd.MM.yyyy"
  QString ShortTimeFormat;       // "HH:mm"
  QString LongTimeFormat;        // "HH:mm:ss"
};

// The program's format record; set to DefaultFormatSettings() at start-up.
// Routines that take explicit settings get this record.
extern TFormatSettings gFormatSettings;
TFormatSettings DefaultFormatSettings();

// ---------------------------------------------------------------------------
// Global state of a program

extern bool gIsAppClosing;   // the database event asked the program to close
extern bool gIsProcRunning;  // a launcher runs a plug-in operation
extern QString gPrivDir;     // the user's private folder, no trailing separator

// Slots of gPlugInHandles, one per plug-in library.
enum TPlugInLib : int {
  plPellora,   // service library
  plBrindle,   // user reports
  plVantrel,   // standard reports
  plOssid,     // registries
  plZephrin,   // report parameters
  plFennick,   // cash register
  plMiravo,    // medical records
  plKestrin,   // system functions
  plCount
};
// Module handles as dlopen returns them; null while a library is not
// loaded. The loader fills them; AppTypeFinalize closes every loaded one.
extern void* gPlugInHandles[plCount];

// ---------------------------------------------------------------------------
// Fixed lists (built by AppTypeInitialize, freed with their objects by
// AppTypeFinalize; null outside that time)

extern TStringList* UslPriceTpLst;     // price kinds, objects TUslPriceTp
extern TStringList* CsArrivalKindLst;  // how a patient came to a course, TObjVar
extern TStringList* NavigatorHintLst;  // hints of the ten navigator buttons
extern TStringList* UslKindLst;        // kinds of service, TObjVar

// Start of the unit: formats, default font "Tahoma" (when a QApplication
// exists), fixed lists.
void AppTypeInitialize();
// End of the unit: frees the fixed lists and closes the loaded plug-ins.
void AppTypeFinalize();

// ---------------------------------------------------------------------------
// Item and parameter classes

// The object behind a list or combo-box item that carries a code or id.
class TObjVar : public TObject {
public:
  TObjVar() = default;  // Create: Value Null, Flag true
  explicit TObjVar(const QVariant& value) : Value(value), Flag(false) {}  // CreateVal
  QVariant Value = VarNull();
  bool Flag = true;
};

// An item with a value and a short code (reference lists, check lists).
class TCdVar : public TObject {
public:
  static constexpr int CdMaxLen = 9;
  static constexpr int Cd2MaxLen = 2;
  TCdVar() = default;  // Create
  // CreateCd: the code is cut to CdMaxLen characters.
  explicit TCdVar(const QVariant& value, const QString& cd = QString())
      : Value(value), Cd(cd.left(CdMaxLen)) {}
  QVariant Value = VarNull();
  QVariant Value2 = VarNull();
  QVariant Value3 = VarNull();
  QString Cd;   // at most CdMaxLen characters
  QString Cd2;  // at most Cd2MaxLen characters (the region code RG72_CD of an institution)
  QVariant Value4 = VarNull();
  bool Enabled = true;
};

// The payload of a tree-view node.
class TNodeData : public TObject {
public:
  int Id = -1;
  QVariant ParentId = VarNull();
  std::int16_t Level = 0;
  std::int16_t Tag = 0;
  int ExtraId = -1;
};

// The state of a reference-book window handed between its forms.
class TRefData : public TObject {
public:
  QVariant Id = VarNull();
  QVariant ParentId = VarNull();
  QVariant Cd = VarNull();
  QVariant ParentCd = VarNull();
  bool IsHeaderPar = true;   // the parent is a header
  QString ChldCdBeg;         // lowest child code
  QString ChldCdEnd;         // highest child code
  bool Flag = false;
  QString Name;
  int Level = -1;
};

// A service price kind: 1 single price, 2 by contract.
class TUslPriceTp : public TObject {
public:
  TUslPriceTp() = default;
  explicit TUslPriceTp(int id) : Id(id) {}  // CreateId
  int Id = -1;
};

// An item of a check list.
class TChLstBxItm : public TObject {
public:
  bool Checked = false;
  int Id = -1;
};

// A contract item offered in a report's check list.
class TRepCntrct : public TChLstBxItm {
public:
  int Kind = -1;
  int FirstId = -1;
  int SecondId = -1;
};

// One selected record of the visit editor.
class TVisMdRec : public TObject {
public:
  int Id = -1;
};

namespace AppType {
// A patient-card number item (the department reference window). Kept in
// this namespace: the entity of the patient-card table has the same name.
class TPrsCrd : public TObject {
public:
  int PRS_CD = -1;
  int PODR_ID = -1;
  QString PRSCRD_NMB;
  QVariant PRSCRD_SUFF_CD = VarNull();
};
}  // namespace AppType

// The block a window fills before it opens the visit editor.
class TPrmPrsVisEdt {
public:
  TPrmPrsVisEdt() { Clear(); }
  void Clear();
  void Assign(const TPrmPrsVisEdt& other) { *this = other; }

  int PrsId;              // patient of the visit
  QDate OnDate;           // visit date (callers set the work date)
  int VisMdId;            // visit to edit, -1 new; the save writes the new id
  QVariant VisUslId;      // visit service, read as an integer
  QVariant PrsSlId;       // treatment case PRSSL_ID
  QVariant UslId;         // service USL_ID to position on
  QVariant OperId;        // second service value, compared with UslId
  QVariant CntrctAnnxId;  // contract annex CNTRCTANNX_ID
  QVariant EdtVal;        // used by the visit edit data module only
  QVariant MdPrsSetId;    // staff set proposed for a new visit
  QVariant VisDSId;       // visit diagnosis VISDS_ID to position on
  QString DSUnCd;         // diagnosis code proposed for a new diagnosis
  int PodrId;             // department proposed for a new visit
  std::uint8_t FocusKind; // 0 visit, 1 service, 2 diagnosis
  std::uint8_t VisMode;   // 0 new, 1 edit, 2 copy, 4 as stored
  std::uint8_t UslMode;
  std::uint8_t DSMode;
  std::uint8_t SrcKind;   // 0 the visit, 1 a contract annex, 2 booked services
  bool UslInsEnabled;     // enables an action of the editor
  bool TppEnabled;        // enables the payment-type fields
  bool UslCdEnabled;      // enables the service-code fields
  bool IsNoDSConfirmed;   // set by the editor
  QVariant PrsUslId;      // booked-services record
};

// A visit editor reached through the window registry ("TfrmPersVisEdt")
// takes its block this way before it is shown; false when it refused it
// (it said why).
class IPrsVisEdtForm {
public:
  virtual ~IPrsVisEdtForm() = default;
  virtual bool SetPrm(TPrmPrsVisEdt* prm) = 0;
};

// The block of the treatment-course editor. Clear keeps EdtPrsCsId.
class TPrmPrsCsEdt {
public:
  TPrmPrsCsEdt() : EdtPrsCsId(-1) { Clear(); }
  void Clear();

  int PrsId;              // patient PRS_CD
  int PrsCsId;            // course PRSCS_CD to edit or copy, -1 new
  int EdtPrsCsId;         // course of the open editor (set by the constructor only)
  int PrsCsIdPar;         // parent of a new child course
  int CntrctAnnxId;
  int TppCd;              // payment type; a new course takes PrsCsTppCdInit unless -1
  QDate DtBeg;
  QDate OperDtBeg;
  QString UslCdJoin;
  QString OperCd;
  int MdPrsSetId;
  int MdPrsSetIdDir;
  std::int16_t OperCnt;
  std::uint8_t Mode;      // 0 new, 1 edit, 2 copy, 4 as stored
  QVariant PodrId;
  std::int16_t UslGrpId;  // USLGRP_CD; a new course takes PrsCsUslGrpIdInit, or 1
};
