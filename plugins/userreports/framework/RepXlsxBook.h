#pragma once
// TRepXlsxBook: a workbook of one sheet written by the program itself
// (libxlsxwriter), for the reports that give a spreadsheet. Its first
// columns are text-formatted; rows of texts are added in order. The book is
// written under a unique temporary name in the target folder and renamed
// onto the target only when complete (an older file of that name is
// replaced); a book not saved, or whose save failed, leaves no file.
#include "OutFileSet.h"

#include <QString>
#include <QStringList>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class TRepXlsxBook {
public:
  // Raises (Exception, Russian text) when the folder of fileName is missing
  // or not writable, or the book cannot be made.
  TRepXlsxBook(const QString& fileName, const QString& sheetName, int textColumns);
  ~TRepXlsxBook();
  TRepXlsxBook(const TRepXlsxBook&) = delete;
  TRepXlsxBook& operator=(const TRepXlsxBook&) = delete;

  // The next row: one text per column from the first; an empty text leaves
  // the cell blank.
  void AddRow(const QStringList& texts);
  // Writes the book and puts it in place of the target; raises on failure.
  void Save();
  int RowCount() const { return FRow; }

private:
  [[noreturn]] void Fail(const QString& why) const;
  QString FFileName, FTemp;
  TOutFileSet FFiles;
  lxw_workbook* FBook = nullptr;
  lxw_worksheet* FSheet = nullptr;
  lxw_format* FText = nullptr;
  int FRow = 0;
};
