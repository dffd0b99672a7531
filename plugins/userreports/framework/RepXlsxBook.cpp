/*
 * Builds a one-sheet workbook row by row under a temporary name and moves it to its target only in
 * Save. The constructor opens the book and the text format, AddRow writes at FRow, and Save closes
 * the book before FFiles commits it. No row can be added after Save.
 */
#include "RepXlsxBook.h"

#include "Exceptions.h"
#include "RepXlsxError.h"

#include <QDir>
#include <QFile>
#include <xlsxwriter.h>

TRepXlsxBook::TRepXlsxBook(const QString& fileName, const QString& sheetName, int textColumns) : FFileName(fileName) {
  FTemp = FFiles.Add(fileName);
  FBook = LxwNewBook(FTemp);
  if (!FBook) Fail(QStringLiteral("не удалось создать книгу"));
  FSheet = workbook_add_worksheet(FBook, sheetName.toUtf8().constData());
  if (!FSheet) Fail(QStringLiteral("не удалось создать лист"));
  worksheet_activate(FSheet);
  FText = workbook_add_format(FBook);
  format_set_num_format_index(FText, 49);  // the built-in text format "@"
  // Columns count from 0, so 3 text columns are 0 to 2. Zero is skipped because 0 - 1 would become
  // a huge unsigned column number.
  if (textColumns > 0) worksheet_set_column(FSheet, 0, lxw_col_t(textColumns - 1), LXW_DEF_COL_WIDTH, FText);
}

TRepXlsxBook::~TRepXlsxBook() {
  // An unsaved book is closed here; the file set then deletes its file.
  if (FBook) workbook_close(FBook);
}

void TRepXlsxBook::AddRow(const QStringList& texts) {
  for (int c = 0; c < texts.size(); ++c) {
    const lxw_error rc =
        texts[c].isEmpty() ? worksheet_write_blank(FSheet, lxw_row_t(FRow), lxw_col_t(c), FText)
                           : worksheet_write_string(FSheet, lxw_row_t(FRow), lxw_col_t(c), texts[c].toUtf8().constData(), FText);
    if (rc != LXW_NO_ERROR) Fail(LxwErrorText(rc));
  }
  // Moves on only after the whole row is written, so RowCount leaves out a row that failed.
  ++FRow;
}

void TRepXlsxBook::Save() {
  const QString fault = LxwCloseWhole(FBook, FTemp);
  // The book is closed by now even if a fault came back; without the null the destructor would
  // close it again.
  FBook = nullptr;
  if (!fault.isEmpty()) Fail(fault);
  FFiles.Commit();
}

void TRepXlsxBook::Fail(const QString& why) const {
  throw Exception(QStringLiteral("Ошибка при записи файла: %1 (%2)").arg(QDir::toNativeSeparators(FFileName), why));
}
