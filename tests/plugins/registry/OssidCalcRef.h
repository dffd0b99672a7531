#pragma once
// The calculation of header items made again by the row-by-row forms of the
// tests (gathering, prices and sums, registry kinds) and the account
// attachment group by group, and a checksum of the items' rows, so that a
// set-based run can be compared with them.
#include <QString>

class TDtMdObj;
class TDtMdOssidIB;

// The rows of item id made anew in the order of the run's steps, in a write
// transaction of its own: the accounts of its billed rows kept as
// combinations, the rows gathered, dated, priced and given their kinds by
// the row-by-row forms, then each kept combination in its order attached
// to its account by the one-group procedure and the account sums updated;
// false with the text.
bool CalcItemByRow(TDtMdObj& obj, TDtMdOssidIB& module, int id, QString& error);
// The number of rows of the items (a comma list), a checksum over every
// column the output files and the account attachment read (every written
// column, the sum, the registry kind and the account) but the identifiers
// made anew at each run, and for those (OSSID_SL_UUID, OSSID_USL_UUID) the
// number of rows without one and of distinct values. The identifiers are
// hashed by value too (the rows of one database); with byValue false they
// are counted only (the rows of two databases, whose source records carry
// identifiers of their own).
enum class TRunIds { ByValue, CountedOnly };
QString OssidItemsChecksum(TDtMdObj& obj, const QString& itemIds, TRunIds ids = TRunIds::ByValue);

// The parts of a generated month (VisitMonth.h) that the comparison of
// both forms needs beside its visits, cases and courses:
// The insert of values over I = 1001 .. 1600.
QString NumberedSql(const char* insert, const char* values);
// Services 1001-1600 counted by labour units (groups 2 and 3, service type
// 3), each on one of the month's visits 1..visits of the patients
// 1..patients with its main diagnosis, some without labour units and a
// sixth of the budget (no prices: the month's price book gives them).
QStringList LabourServicesSql(int visits, int patients);
// The patients' data of the kinds (KindMonthSql) and the registry kinds of
// criteria 2 (kind 20, social status 1) and 9 (kind 22), of service type 3.
QStringList CalcKindsSql();
// The kind of criterion 2 moved to the social status.
QString MoveKindSql(int status);
// Every billed row of the items (a comma list) attached to one of three
// accounts of its item, insurer and service group (by the patient), the
// accounts made where missing.
QStringList SpreadAccountsSql(const QString& itemIds);
