/*
 * Writes registry datasets to xlsx workbooks in three layouts: a numbered service table, an
 * insurer's register with the sum in words, and identification requests split into parts. Each
 * export builds its sheets on temporary files from a file set, finishes them, and only then
 * commits the set, so an exception on the way skips the commit. The file set is declared before
 * the workbooks, so on leaving the scope the workbooks are closed first. Exceptions do not leave
 * the exports: they become a false result with the text handed over or reported.
 */
#include "UnExportExcel.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OutFileSet.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "Exceptions.h"
#include "VarUtils.h"
#include "RepXlsxError.h"

#include <QFile>
#include <memory>
#include <vector>
#include <xlsxwriter.h>

namespace {
QString DateText(const QVariant& v) {
  // A null value gives an empty text, which Text then writes as a blank cell.
  return VarIsClear(v) ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// One workbook of one sheet, written to its temporary file of the run's
// file set; Finish writes it, the set's Commit puts it in place.
class TXlsxFile {
public:
  // Rows and columns are counted from 0, as in the xlsxwriter library. The font name is kept as a
  // bare pointer, so it must outlive the object; the exports pass string literals.
  TXlsxFile(TOutFileSet& files, const QString& fileName, const char* sheet, double fontSize,
            const char* fontName = nullptr)
      : FFileName(fileName), FSize(fontSize), FFont(fontName) {
    FTemp = files.Add(fileName);
    FBook = LxwNewBook(FTemp);
    if (!FBook) Fail(QStringLiteral("не удалось создать книгу"));
    Sheet = workbook_add_worksheet(FBook, sheet);
    worksheet_activate(Sheet);
  }
  ~TXlsxFile() {
    // Reached with an open book only when Finish was not run, as after an exception in the row
    // loop; closing releases the library's memory.
    if (FBook) workbook_close(FBook);
  }
  // A format of the workbook's font: bold, borders, centred, wrapped, text "@".
  lxw_format* Format(bool bold = false, bool border = false, bool centre = false, bool wrap = false,
                     bool text = false) {
    // Each call adds a new format to the workbook, so callers create theirs once before the row
    // loop. The formats belong to the book and must not be used after Finish.
    lxw_format* f = workbook_add_format(FBook);
    format_set_font_size(f, FSize);
    if (FFont) format_set_font_name(f, FFont);
    if (bold) format_set_bold(f);
    if (border) format_set_border(f, LXW_BORDER_THIN);
    if (centre) format_set_align(f, LXW_ALIGN_CENTER);
    if (wrap) {
      format_set_text_wrap(f);
      format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    }
    // The @ format is Excel's text type: a policy number edited in the sheet stays text and keeps
    // its leading zeros.
    if (text) format_set_num_format(f, "@");
    return f;
  }
  void Text(int row, int col, const QString& text, lxw_format* f) {
    // A blank cell is still written for an empty text, otherwise its border would be missing from
    // the table.
    if (text.isEmpty()) worksheet_write_blank(Sheet, lxw_row_t(row), lxw_col_t(col), f);
    else worksheet_write_string(Sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), f);
  }
  void Number(int row, int col, double v, lxw_format* f) {
    worksheet_write_number(Sheet, lxw_row_t(row), lxw_col_t(col), v, f);
  }
  // Joins col1 to col2 inclusive within one row. The library refuses a range of a single cell, so
  // col2 must be greater than col1.
  void Merge(int row, int col1, int col2, const QString& text, lxw_format* f) {
    worksheet_merge_range(Sheet, lxw_row_t(row), lxw_col_t(col1), lxw_row_t(row), lxw_col_t(col2),
                          text.toUtf8().constData(), f);
  }
  void Finish() {
    const QString fault = LxwCloseWhole(FBook, FTemp);
    // Cleared before a fault is thrown, so that the destructor does not close the same book twice.
    FBook = nullptr;
    if (!fault.isEmpty()) Fail(fault);
  }
  lxw_worksheet* Sheet = nullptr;

private:
  [[noreturn]] void Fail(const QString& why) const {
    // Names the requested file, since the temporary name would mean nothing to the user.
    throw Exception(QStringLiteral("Ошибка при записи файла: %1 (%2)").arg(FFileName, why));
  }
  QString FFileName, FTemp;
  double FSize;
  const char* FFont;
  lxw_workbook* FBook = nullptr;
};

// A workbook's failure: into error when the caller takes it, else to the handler.
void Report(const std::exception& e, QString* error) {
  if (error) *error = ExceptionMessage(e);
  else AppHandleException(nullptr, e);
}

QString Field(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsString(); }
QVariant FieldValue(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsVariant(); }

// The service count of a row: sum over price with two decimals, when priced.
QString QuantityText(TDataSet* ds) {
  const double price = VarToFloatDef(FieldValue(ds, "C_USL_PRICE"), 0);
  // Covers a missing price too, which reads as 0, and so keeps the division from a zero divisor. A
  // sum of 1500 at a price of 500 gives 3.00.
  if (price < 0.01) return QString();
  return QString::asprintf("%.2f", VarToFloatDef(FieldValue(ds, "USL_SM"), 0) / price);
}

void WriteExternHead(TXlsxFile& x, const QDate& beg, const QDate& end) {
  lxw_format* bold = x.Format(true);
  lxw_format* plain = x.Format();
  x.Text(0, 0, QStringLiteral("Версия формата реестра"), bold);
  x.Number(0, 1, 7, plain);
  x.Merge(1, 0, 1, QStringLiteral("Реестр оказанных услуг"), bold);
  x.Text(1, 4, QStringLiteral("Период реестра"), bold);
  x.Text(1, 5, beg.toString(QStringLiteral("dd.MM.yyyy")), plain);
  x.Text(1, 6, end.toString(QStringLiteral("dd.MM.yyyy")), plain);
  x.Text(1, 7, QStringLiteral("Условия оплаты"), bold);
  x.Text(1, 8, QStringLiteral("Факт"), plain);
  const std::pair<int, const char*> merged[] = {
      {2, "По договору"}, {3, "Дополнительному соглашению"}, {4, "Акт выполненных работ"}, {5, "Счет на оплату"},
      {6, "Счет-фактура"}, {8, "ЛПУ"}, {9, "Страховая компания"}, {11, "Банковские реквизиты ЛПУ"},
      {12, "Суммы реестра"}};
  // The numbers in merged are rows counted from 0, whereas those in titles below are column
  // numbers counted from 1.
  for (const auto& [row, text] : merged) x.Merge(row, 0, 1, QString::fromUtf8(text), bold);
  x.Text(13, 1, QStringLiteral("Сумма без НДС"), bold);
  x.Text(14, 1, QStringLiteral("НДС"), bold);
  x.Text(15, 1, QStringLiteral("Сумма с НДС"), bold);
  // The table head: titles by column number, then the numbers 1 to 43.
  static const std::pair<int, const char*> titles[] = {
      {1, "№"}, {2, "Имя"}, {3, "Отчество"}, {4, "Фамилия"}, {5, "Пол"}, {6, "Дата рождения"},
      {8, "Номер страхового полиса"}, {12, "Код диагноза"}, {13, "Диагноз"}, {18, "Наименование услуги"},
      {20, "Код услуги ЛПУ"}, {24, "Дата начала оказания услуги"}, {32, "Количество"}, {33, "Цена"},
      {40, "Сумма"}};
  lxw_format* head = x.Format(false, true);
  lxw_format* number = x.Format(false, true, true);
  // Every one of the 43 columns first gets a bordered blank and its number; the named titles then
  // overwrite their blanks in the same row.
  for (int c = 1; c <= 43; ++c) {
    x.Text(17, c - 1, QString(), head);
    x.Number(18, c - 1, c, number);
  }
  for (const auto& [col, text] : titles) x.Text(17, col - 1, QString::fromUtf8(text), head);
}
}  // namespace

// Writes one line per dataset row under the head made by WriteExternHead. Cell columns here are
// one less than the printed column number: the quantity under number 32 goes to index 31. An empty
// dataset still gives a workbook with the head alone.
bool ExportExcelExtern(TDataSet* ds, TDtMdObj* dtMdObj, const QString& fileName, const QDate& dtBeg,
                       const QDate& dtEnd, QString* error) {
  try {
    TAppProcObj proc(dtMdObj);
    TOutFileSet files;
    TXlsxFile x(files, fileName, "Реестр по ДМС", 9);
    WriteExternHead(x, dtBeg, dtEnd);
    lxw_format* plain = x.Format();
    lxw_format* text = x.Format(false, false, false, false, true);
    // The first row below the head, whose titles and numbers take rows 17 and 18.
    int row = 19, nmb = 0;
    for (ds->First(); !ds->Eof(); ds->Next(), ++row) {
      x.Number(row, 0, ++nmb, plain);
      x.Text(row, 1, Field(ds, "PRS_NAME"), plain);
      x.Text(row, 2, Field(ds, "PRS_PATRONYMIC"), plain);
      x.Text(row, 3, Field(ds, "PRS_SURNAME"), plain);
      x.Text(row, 4, Field(ds, "PRS_SEX") == QStringLiteral("М") ? QStringLiteral("Male") : QStringLiteral("Famale"),
             plain);
      x.Text(row, 5, DateText(FieldValue(ds, "PRS_DT_BITH")), plain);
      x.Text(row, 7, Field(ds, "PRSINS_POLICY_NMB"), text);
      const QVariant dsun = FieldValue(ds, "DSUN_CD");
      QString dsName;
      // The name is looked up only for a given code; without one both the code and the name stay
      // blank.
      if (!VarIsClear(dsun)) proc.GetDgnsName(dsun, dsName);
      x.Text(row, 11, VarIsClear(dsun) ? QString() : DgnsCdDotted(dsun.toString()), plain);
      x.Text(row, 12, dsName, plain);
      x.Text(row, 17, Field(ds, "USL_NAME"), plain);
      x.Text(row, 19, Field(ds, "USL_CD_EXT"), plain);
      const int grp = int(VarToIntDef(FieldValue(ds, "USLGRP_CD"), 0));
      // Groups 1 and 2 are dated by the start of the row, groups 3 and 4 by the visit; for any
      // other group the cell is blank.
      x.Text(row, 23, DateText(grp == 1 || grp == 2 ? FieldValue(ds, "DT_BEG")
                               : grp == 3 || grp == 4 ? FieldValue(ds, "VIS_DT")
                                                      : QVariant()),
             plain);
      x.Text(row, 31, QuantityText(ds), plain);
      x.Number(row, 32, VarToFloatDef(FieldValue(ds, "C_USL_PRICE"), 0), plain);
      x.Number(row, 39, VarToFloatDef(FieldValue(ds, "USL_SM"), 0), plain);
    }
    // Only the first five columns get a width, the rest keep the default.
    const double widths[] = {12, 15.43, 26, 16.29, 34.29};
    for (int c = 0; c < 5; ++c) worksheet_set_column(x.Sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    // Finish has to come before Commit, because the temporary file is complete only once the book
    // is closed.
    x.Finish();
    files.Commit();
    return true;
  } catch (const std::exception& e) {
    Report(e, error);
    return false;
  }
}

namespace {
// "Surname N.P. / code" of a doctor; empty without one.
QString DoctText(TDtMdObj* obj, const QVariant& doctId) {
  if (VarIsClear(doctId)) return QString();
  // Runs one query for each call, so the insurer's register makes one per row that has a doctor.
  // An unknown identifier finds no record and gives an empty text.
  TIBSQL q;
  q.SetDatabase(obj->Database());
  q.SetTransaction(obj->IBTrRead());
  q.SetSQL(QStringLiteral("SELECT DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC, DOCT_CD FROM DOCT WHERE DOCT_ID = :ID"));
  q.ParamByName(QStringLiteral("ID")).SetAsVariant(doctId);
  q.ExecQuery();
  QString text;
  if (!q.Eof())
    text = QStringLiteral("%1 %2.%3. / %4")
               .arg(q.Fields(0).AsString(), q.Fields(1).AsString().left(1), q.Fields(2).AsString().left(1),
                    q.Fields(3).AsString());
  q.Close();
  return text;
}

// The amount in words: roubles in words, the rouble word, the kopecks as
// two digits and the kopeck word.
QString SumInWords(double total) {
  // Rounded to whole kopecks before splitting, so that a binary fraction just below the true value
  // does not lose one: 1234.56 gives 123456, then 1234 roubles and 56 kopecks.
  const qint64 cents = qRound64(total * 100);
  // The letter follows the gender of the Russian noun, masculine for roubles and feminine for
  // kopecks.
  const QString roubles = NumToWords(QChar(0x043C), double(cents / 100));  // "м"
  const int kop = int(cents % 100);
  // Kopecks appear as digits padded to two places, 5 as 05; their wording serves only to choose
  // the form of the noun.
  return QStringLiteral("%1 %2 %3 %4")
      .arg(roubles, RubleWord(roubles), QStringLiteral("%1").arg(kop, 2, 10, QLatin1Char('0')),
           KopeckWord(NumToWords(QChar(0x0436), kop)));  // "ж"
}
}  // namespace

// Builds the register with the institution's head, the row table, and the total with a signature
// line. The titles, the widths and the cells of a row are parallel lists of 17 entries, so adding
// a column means changing all three and the loop bounds.
bool ExportExcelInsurer(TDataSet* ds, TDtMdObj* dtMdObj, const QString& fileName, const QDate& dtBeg,
                        const QDate& dtEnd, QString* error) {
  static const char* const titles[] = {"№ п/п", "Полис", "ФИО", "ТИП УСЛУГИ", "Код услуги", "Наименование услуги",
                                       "Кол-во услуг", "Цена", "Стоимость", "Дата оказания услуги", "Отделение",
                                       "ФИО врача / код врача", "МКБ-10", "Диагноз (текст)", "№ зуба",
                                       "Исполнитель, адрес (для сетевых ЛПУ)", "Дата рождения"};
  static const double widths[] = {8.43, 14.14, 19.14, 16.29, 9.57, 20.71, 5.86, 5.14, 5.14,
                                  9.57, 12.71, 15.29, 4.29, 17,    6.57,  10.57, 9.43};
  try {
    TAppProcObj proc(dtMdObj);
    TLPU lpu(dtMdObj);
    lpu.SetId(GlbVarGet(dtMdObj)->LpuId);
    // A failed load throws before any file is added to the set, and the catch below turns it into
    // the error result.
    if (!lpu.Load()) throw Exception(lpu.LastError());
    const QString head = QStringLiteral("%1 %2 %3").arg(lpu.LpuHeadSurname(), lpu.LpuHeadName(), lpu.LpuHeadPatronymic());
    // The customer's name is taken from the first row and stands for the whole register. The row
    // loop later continues from this position and needs no First of its own.
    ds->First();
    const QString cust = ds->Eof() ? QString() : Field(ds, "CUST_NAME");
    TOutFileSet files;
    TXlsxFile x(files, fileName, "Реестр по ДМС", 10, "Times New Roman");
    lxw_format* plain = x.Format();
    x.Text(0, 0, QStringLiteral("Реестр оказанных медицинских услуг с %1 по %2")
                     .arg(dtBeg.toString(QStringLiteral("dd.MM.yyyy")), dtEnd.toString(QStringLiteral("dd.MM.yyyy"))),
           x.Format(true));
    x.Text(1, 0, QStringLiteral("Лечебно-профилактическое учреждение: %1").arg(lpu.LpuName()), plain);
    x.Text(2, 0, QStringLiteral("Страховщик: %1").arg(cust), plain);
    lxw_format* title = x.Format(true, true, true, true);
    for (int c = 0; c < 17; ++c) x.Text(4, c, QString::fromUtf8(titles[c]), title);
    // A height of 66 points leaves room for the wrapped titles.
    worksheet_set_row(x.Sheet, 4, 66, nullptr);
    lxw_format* cell = x.Format(false, true, false, true);
    lxw_format* text = x.Format(false, true, false, true, true);
    double total = 0;
    int row = 5, nmb = 0;
    for (; !ds->Eof(); ds->Next(), ++row) {
      const double sm = VarToFloatDef(FieldValue(ds, "USL_SM"), 0);
      // Adds up the sums as read; rounding to kopecks happens once, in SumInWords.
      total += sm;
      QString dsName;
      const QVariant dsun = FieldValue(ds, "DSUN_CD");
      if (!VarIsClear(dsun)) proc.GetDgnsName(dsun, dsName);
      const QString cells[] = {QString(), Field(ds, "PRSINS_POLICY_NMB"),
                               QStringLiteral("%1 %2 %3").arg(Field(ds, "PRS_SURNAME"), Field(ds, "PRS_NAME"),
                                                              Field(ds, "PRS_PATRONYMIC")),
                               QStringLiteral("АМБ"), Field(ds, "USL_CD_NOM"), Field(ds, "USL_NAME"),
                               QuantityText(ds), QString(), QString(), DateText(FieldValue(ds, "VIS_DT")),
                               QString(), DoctText(dtMdObj, FieldValue(ds, "DOCT_ID")), Field(ds, "C_DSUN_CD"),
                               dsName, QString(), QString(), DateText(FieldValue(ds, "PRS_DT_BITH"))};
      // Draws the whole row as text, blanks included, so that every cell has its border. The
      // policy number alone uses the text format.
      for (int c = 0; c < 17; ++c) x.Text(row, c, cells[c], c == 1 ? text : cell);
      // These three numbers replace the blanks left at indexes 0, 7 and 8. Indexes 10, 14 and 15
      // stay empty.
      x.Number(row, 0, ++nmb, cell);
      x.Number(row, 7, VarToFloatDef(FieldValue(ds, "C_USL_PRICE"), 0), cell);
      x.Number(row, 8, sm, cell);
    }
    for (int c = 0; c < 17; ++c) worksheet_set_column(x.Sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    // After the loop row is one past the last line. With three lines at rows 5 to 7 it is 8, so
    // the amount goes to row 9 with an empty row between.
    x.Text(row + 1, 0, QStringLiteral("Сумма прописью: %1").arg(SumInWords(total)), plain);
    x.Text(row + 3, 0, QStringLiteral("М.П."), plain);
    x.Text(row + 5, 0, QStringLiteral("От Заказчика _____________________________ %1 %2").arg(lpu.LpuTitleHead(), head),
           plain);
    x.Finish();
    files.Commit();
    return true;
  } catch (const std::exception& e) {
    Report(e, error);
    return false;
  }
}

// Splits the dataset into workbooks of up to 1000 rows each, so 2500 rows give parts of 1000, 1000
// and 500 rows. Failures go only into error, not to the application's handler.
bool ExportExcelIdentQry(TDataSet* ds, const QString& path, QString& error, const QDate& date) {
  error.clear();
  static const char* const titles[] = {"Идентификатор записи", "Фамилия", "Имя", "Отчество", "Дата рождения",
                                       "СНИЛС", "Вид полиса", "Серия полиса", "Номер полиса",
                                       "Дата, на которую выдать состояние"};
  constexpr int cPartRows = 1000;
  try {
    // Every part is written first; they are put in place only when all are.
    TOutFileSet files;
    // Held by pointer because a copied TXlsxFile would close the same book twice.
    std::vector<std::unique_ptr<TXlsxFile>> parts;
    ds->First();
    while (!ds->Eof()) {
      // Numbered by the parts finished so far, so the first file ends in _0.
      const QString file = QStringLiteral("%1_%2.xlsx").arg(path).arg(parts.size());
      auto x = std::make_unique<TXlsxFile>(files, file, "Запрос", 10, "Times New Roman");
      lxw_format* head = x->Format(true, true, true, true);
      lxw_format* cell = x->Format(false, true, false, true);
      lxw_format* text = x->Format(false, true, false, true, true);
      for (int c = 0; c < 10; ++c) x->Text(1, c, QString::fromUtf8(titles[c]), head);
      // The inner loop moves the dataset on, and the outer one only checks whether rows remain for
      // another part. The row number in the first column starts again from 1 in each part.
      for (int n = 1; n <= cPartRows && !ds->Eof(); ++n, ds->Next()) {
        // Row 0 stays empty and the titles are on row 1, so the first record goes to row 2.
        const int row = n + 1;
        x->Number(row, 0, n, cell);
        x->Text(row, 1, Field(ds, "PRS_SURNAME"), cell);
        x->Text(row, 2, Field(ds, "PRS_NAME"), cell);
        x->Text(row, 3, Field(ds, "PRS_PATRONYMIC"), cell);
        x->Text(row, 4, DateText(FieldValue(ds, "PRS_DT_BITH")), cell);
        x->Text(row, 5, Field(ds, "PRS_SNILS"), cell);
        x->Text(row, 6, Field(ds, "PLCYTP_ID"), cell);
        x->Text(row, 7, Field(ds, "PRSINS_POLICY_SER"), text);
        x->Text(row, 8, Field(ds, "PRSINS_POLICY_NMB"), text);
        x->Text(row, 9, date.toString(QStringLiteral("dd.MM.yyyy")), cell);
      }
      x->Finish();
      parts.push_back(std::move(x));
    }
    files.Commit();
    // An empty dataset returns false with an empty error, which tells a caller that there was
    // nothing to export and not that writing failed.
    return !parts.empty();
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
}
