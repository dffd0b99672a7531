#pragma once
// TDtMdFileDBF: the DBF helpers of the registry files. Creates the two empty
// block DBF layouts (A: 187 columns, CODE_MO near the end; B: 168 columns,
// CODE_MO second) in code page 866, and reads a whole DBF into a memory
// table after making sure it declares code page 866 (byte 38).
#include "DataSet.h"
#include "DbfTable.h"

#include <QObject>
#include <QString>
#include <vector>

class TClientDataSet;

// The columns of layout A and of layout B, in file order.
const std::vector<TDbfFieldDef>& BlockDbfFields();
const std::vector<TDbfFieldDef>& BlockDbfMoFields();
// The memory-table type of a DBF field: C string(n); N(w,0) small integer
// up to w 4, integer up to 9; other N and F float; D date; L boolean; M memo.
TFieldType DbfFieldDataType(const TDbfFieldDef& def);

// A base file name from an account or a block: no path separator, no "..",
// no control character; raises "Недопустимое имя файла: %s" otherwise.
void CheckOutFileName(const QString& name);

// A table as a writer holds it: open or closed, exclusively or shared.
struct TDbfOpenTable {
  TDbfTable Table;
  bool Active = false;
  bool Exclusive = false;
};
// Removes the deleted rows of an open, exclusively opened table; raises
// EDbfError "Таблица должна быть открыта для упаковки" or "Table must be
// opened exclusively to pack" otherwise.
void PackTable(TDbfOpenTable& table);

class TWholeFile;

class TDtMdFileDBF : public QObject {
public:
  explicit TDtMdFileDBF(QObject* owner = nullptr) : QObject(owner) {}

  // Create the empty file "<folder>/<name>.DBF" (replacing one of that name);
  // on failure the error goes to the application's exception handler and
  // the result is false.
  bool CreateBlockDbf(const QString& folder, const QString& name);
  bool CreateBlockDbfMo(const QString& folder, const QString& name);
  bool CreateBlockDbfV1(const QString& folder, const QString& name) { return CreateBlockDbfMo(folder, name); }

  // Every row and field of the file into ds (closed and recreated). A file
  // marked 38, 0 or 0x65 is read in place as code page 866 (nothing is
  // written beside it); any other mark is refused. False with LastError on
  // failure; ds is then unchanged, or closed when
  // a row failed.
  // Writes "<folder>/<name>.DBF" in layout A, or B with moLayout, from the
  // rows of a record dataset: every field goes to the column of exactly its
  // name (others are dropped), texts cut to the column width, layout B's LPU
  // taken from CODE_MO; then packed. The file appears only when complete,
  // replacing one of that name. False with LastError: a value that does not
  // fit names the row's patient, the column and the value.
  bool WriteBlockDbf(const QString& folder, const QString& name, TDataSet* rows, bool moLayout);
  // The same into the file at path.
  bool WriteBlockDbfFile(const QString& path, TDataSet* rows, bool moLayout);
  // The same into out, the entry of a set of files its owner places.
  bool WriteBlockDbfFile(TWholeFile& out, TDataSet* rows, bool moLayout);

  bool LoadDBFToDataSet(const QString& fileName, TClientDataSet* ds);
  const QString& LastError() const { return FLastError; }

private:
  bool CreateLayout(const QString& folder, const QString& name, const std::vector<TDbfFieldDef>& fields);
  QString FLastError;
};
