#pragma once
// Small routines the report builders of the data module share: literals and
// filters of their statements, result tables made from field lists, and the
// patient and address texts of their rows.
#include "DataSet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

class TClientDataSet;
class TIBQuery;
class TPerson;

// A date as the quoted short-date literal of the statements.
QString BrindleDt(const QDate& d);
// The field's value as text, empty for Null.
QString BrindleText(TDataSet* ds, const char* f);
// The items of an id list ("1, 2") as texts, checked by CsvToIdList; empty
// for an empty text.
QStringList BrindleIds(const QString& ids);

struct TBrindleField {
  const char* Name;
  TFieldType Type;
  int Size;
};
// ds made afresh with the fields, no change log, sorted by index.
void BrindleDefine(TClientDataSet& ds, const std::vector<TBrindleField>& fields, const QString& index);
// Appends a row to ds with the values of the fields of row of the same names.
void BrindleAppendRow(TClientDataSet& ds, TDataSet* row);
void BrindleSet(TClientDataSet& ds, const char* f, const QVariant& v);

// The ten address columns of PERSON Prs with the suffix ("_REG", "_PLC").
QString BrindleAddrCols(const char* suffix);
// The address text with region of the row's address columns.
QString BrindleAddrText(TDataSet* ds, const char* suffix);
// The staff filter: a member of the staff set setCol is one of the doctors
// (empty when off or "-1").
QString BrindleStaffCond(bool on, const QString& doctIdSet, const char* setCol);
// Runs sql on q with bind, calls row for each row, closes q.
void BrindleEach(TIBQuery* q, const QString& sql, const std::function<void(TIBQuery*)>& bind,
                 const std::function<void(TIBQuery*)>& row);
// The columns of PERSON in their order as "Prs.X", but those in except.
QString BrindlePersonCols(TIBQuery* q, const QStringList& except);
// The patient's description on today's date.
QString BrindlePrsDescr(TPerson& person, int prsCd, bool withAge);
// A money value in hundredths (rounded half away from zero), and back.
qint64 BrindleCents(const QVariant& v);
double BrindleMoney(qint64 cents);
// Sets the fields of ds to the values of the fields of row of the same names.
void BrindleCopy(TClientDataSet& ds, TDataSet* row, std::initializer_list<const char*> fields);
// The patient's description (PRS_DESCR, cut to descrLen) and the address
// text PRS_ADDR_DESCR<suffix> of the row of ds in edit, by its PRS_CD.
void BrindleSetPrsTexts(TClientDataSet& ds, TPerson& person, bool withAge, int descrLen, const char* suffix);
// The ten address columns of PERSON under alias with the suffix, as
// "alias.ADDR_ID<suffix>, ...".
QString BrindleAddrColsOf(const char* alias, const char* suffix);
// ds closed with no fields, indexes or sort order, for a builder that
// defines its own fields.
void BrindleClearTable(TClientDataSet& ds);
// The duration filter on CONTRACT Cntrct: 1 long-term, 2 short-term, any
// other value or the flag off none.
QString BrindleCntrctDurationCond(bool on, int durationId);
// "beg - end" of the dates, for a report title.
QString BrindlePeriod(const QDate& beg, const QDate& end);
// sql opened on q (closed first).
void BrindleOpen(TIBQuery* q, const QString& sql);
// ds made afresh from the open query's fields and rows; the query closed.
void BrindleLoadTable(TClientDataSet& ds, TIBQuery* q);
// "id, surname name patronymic, sex, birth date" of the row's patient
// columns with the suffix, cut to len (whole for a negative len).
QString BrindlePrsRowText(TDataSet* row, const char* idField, const char* suffix, int len = -1);
