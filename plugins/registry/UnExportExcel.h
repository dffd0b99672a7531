#pragma once
// The registry workbooks (.xlsx, written directly): the numbered-column
// registry of an account and the identification request list in parts of
// 1000 patients. Each file appears only when complete, replacing an old one.
#include <QDate>
#include <QString>

class TDataSet;
class TDtMdObj;

// The registry of the output dataset's rows, format version 7, into
// fileName. False on failure, no file; the failure goes to error when
// given, else through the exception handler.
bool ExportExcelExtern(TDataSet* ds, TDtMdObj* dtMdObj, const QString& fileName, const QDate& dtBeg,
                       const QDate& dtEnd, QString* error = nullptr);
// The insurer's act of the output dataset's rows into fileName, with the
// active institution and the total in words. False on failure, no file.
bool ExportExcelInsurer(TDataSet* ds, TDtMdObj* dtMdObj, const QString& fileName, const QDate& dtBeg,
                        const QDate& dtEnd, QString* error = nullptr);
// The patients of ds into path + "_<n>.xlsx", 1000 rows a part. Any failed
// part fails the call with its text in error, and no part stays on disk.
bool ExportExcelIdentQry(TDataSet* ds, const QString& path, QString& error, const QDate& date);
