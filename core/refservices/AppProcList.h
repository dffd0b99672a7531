#pragma once
// List, description and lookup procedures shared by the windows and data
// modules: fillers of pick lists (string lists, combo boxes, check lists)
// from reference tables, selecting and ticking items by value, reading the
// chosen values back, the description fields of the grids and a few small
// lookups (the district of an address, the price of a service, an existing
// dispensary observation).
//
// Combo boxes: every item of a QComboBox filled here carries its value
// object (TCdVar, TObjVar, TVisGl, TDrugGrp) as item data (CmbBxItemObject);
// the box does not own it: whoever fills the box frees the objects
// (CmbBxFreeObjects) when it is done with them, as with a string list.
//
// Fillers return false after an error, which goes to the application's
// exception handler; items added before it stay.
#include <QDate>
#include <QString>
#include <QVariant>

class QComboBox;
class TCheckListBox;
class TDataSet;
class TIBQuery;
class TObject;
class TStringList;

// The value of a list item's object: TCdVar, TObjVar, TVisGl and TDrugGrp
// (their ids); unassigned for other objects.
QVariant ObjectValue(const TObject* obj);

// ---- combo-box items ----------------------------------------------------
void CmbBxAddItem(QComboBox* box, const QString& text, TObject* object);
TObject* CmbBxItemObject(const QComboBox* box, int index);
// Frees the objects of the items and clears the box.
void CmbBxFreeObjects(QComboBox* box);

// ---- fillers --------------------------------------------------------------
using TQryFiller = bool (*)(TStringList& items, TIBQuery* query, bool addEmpty);
using TCdsFiller = bool (*)(TStringList& items, TDataSet* dataSet, bool addEmpty);

// Combo boxes (cleared, an empty item " " first, then the value selected).
bool FillScStCmbBx(QComboBox* box, TIBQuery* query, const QVariant& value);
// branch 0: head offices only, 1: branches only, any other: all.
bool FillJobCmbBx(QComboBox* box, TIBQuery* query, const QVariant& value, int branch);
bool FillUchCmbBx(QComboBox* box, TIBQuery* query, const QVariant& value);

// String lists from a query.
bool FillInsCmpLst(TStringList& items, TIBQuery* query);
bool FillRgnLst(TStringList& items, TIBQuery* query, bool addEmpty);
// lpuId -1: the departments of every institution.
bool FillPodrLstByLpu(int lpuId, TStringList& items, TIBQuery* query, bool addEmpty);
bool FillCategJobLst(TStringList& items, TIBQuery* query, bool addEmpty);
bool FillTypePayLst(TStringList& items, TIBQuery* query, bool addEmpty);
bool FillGrpZdLst(TStringList& items, TIBQuery* query, bool addEmpty);
bool FillDocumLst(TStringList& items, TIBQuery* query, bool addEmpty);
bool FillDsCharLst(TStringList& items, TIBQuery* query, bool addEmpty);
bool FillRsltObrLst(TStringList& items, TIBQuery* query, bool addEmpty);
bool FillIshodZabLst(TStringList& items, TIBQuery* query, bool addEmpty);
bool FillSuffixLst(TStringList& items, TIBQuery* query, bool addEmpty);

// String lists from an open dataset (a memory table of the lookup module or
// a query the caller opened), read from its first row.
bool FillAddrFmtLst(TStringList& items, TDataSet* dataSet, bool addEmpty);
bool FillUslTpLst(TStringList& items, TDataSet* dataSet, bool addEmpty);
bool FillUchLst(TStringList& items, TDataSet* dataSet, bool addEmpty);
bool FillInfectPathLst(TStringList& items, TDataSet* dataSet, bool addEmpty);
bool FillInfectSpecifLst(TStringList& items, TDataSet* dataSet, bool addEmpty);
bool FillMedViewTpLst(TStringList& items, TDataSet* dataSet, bool addEmpty);
bool FillPersCategLst(TStringList& items, TDataSet* dataSet, bool addEmpty);
bool FillPregncyTimeLst(TStringList& items, TDataSet* dataSet, bool addEmpty);

// Fixed lists.
bool FillUslPriceTpLst(TStringList& items, bool addEmpty);
bool FillAddrKindLst(TStringList& items);
bool FillEPMRIndTpLst(TStringList& items);

// ---- selection and check-list helpers ------------------------------------
// Selects the item whose value equals value; the first item when none does
// (or value is Null); nothing (-1) in an empty box.
void SelectCmbBxItem(QComboBox* box, const QVariant& value);
// The integer value of the selected item; -1 for none, a Null value or an
// object of another class.
int GetCmbBxItemId(const QComboBox* box);
// Ticks the items whose value text is listed ("-1" ticks all); ids may be null.
void CheckChLstBxItemsByLst(TCheckListBox* box, const TStringList* ids);
// Appends the value text of every ticked item ("NULL" for a Null TCdVar).
void GetChLstBxCheckedLst(TCheckListBox* box, TStringList& list);
// Run the filler on the box's items, then select value / tick ids.
bool FillCmbBxBy(TQryFiller filler, QComboBox* box, TIBQuery* query, bool addEmpty, const QVariant& value);
bool FillCmbBxByCds(TCdsFiller filler, QComboBox* box, TDataSet* dataSet, bool addEmpty, const QVariant& value);
bool FillChLstBxBy(TCdsFiller filler, TCheckListBox* box, TDataSet* dataSet, const TStringList* ids);

// ---- description procedures (from OnCalcFields handlers) -----------------
void SetLpuDescrField(TDataSet* dataSet, const QVariant& rgnCd, const QVariant& lpuCd, const QVariant& lpuName);
void GetLpuDescr(const QVariant& rgnCd, const QVariant& lpuCd, const QVariant& lpuName, QString& text);
void SetRgnDescrField(TDataSet* dataSet, const QVariant& rgnName, const QVariant& rgnSocr);
void SetPrsDirDescrField(TDataSet* dataSet);
void SetSpcOccurDescrField(TDataSet* dataSet);
// "№: <number>, № прил: <n>, <begin> - <end>; <contractor>", empty for a Null id.
void GetCntrctAnnxDescr(TIBQuery* query, const QVariant& annxId, QString& text);
// The department codes of the id list ("-1": all) joined with ", ".
void GetPodrCdLst(TIBQuery* query, const QString& ids, QString& text);

// ---- lookups ---------------------------------------------------------------
// The first district of the institution serving the address and house key
// for that age on that date; Null and an empty name when none.
void FindUchByAddr(TIBQuery* query, int addrId, const QVariant& strtId, QVariant& uchCd, QString& uchName, int lpuId,
                   const QDate& date, quint16 age, const QString& hsKey);
bool IsUchForAddr(TIBQuery* query, int addrId, const QVariant& strtId, int uchCd, int lpuId, const QDate& date,
                  quint16 age, const QString& hsKey);
// The price in force on date (the latest dated not after it) by its
// calculation kind: 1 the service price, 2 the course price, else Null.
void GetUslPriceByTpp(TIBQuery* query, int uslCd, const QVariant& tppCd, QVariant& price, int lpuId,
                      const QVariant& rgnTpCd, const QDate& date);
// Whether the patient is already observed with that diagnosis or a similar
// one. dateMode 0: open on date or opened after it; 1: opened on date;
// other: any.
bool CheckPrsDspExists(TIBQuery* query, int prsCd, const QString& dgnsCd, QString& msg, bool& exists, quint8 dateMode,
                       const QDate& date);
