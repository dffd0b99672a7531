// The block DBF load over any input: the bytes as a DBF file, read as the
// load reads it, the block cursors of both layouts made, and every block
// record's values read with their rules (no database). Errors of the reader and of
// missing fields are expected, crashes not.
#include "ClientDataSet.h"
#include "DMFileDBF.h"
#include "DMLoadDBFToFDB.h"
#include "DMLoadDBFToFDBExt.h"

#include "FuzzInput.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = FuzzFilePath("FUZZ.DBF");
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  try {
    TDtMdLoadDBFToFDB loader(nullptr, nullptr);
    TDtMdFileDBF dbf;
    if (!dbf.LoadDBFToDataSet(path, loader.cdsDBF)) return 0;
    if (!loader.cdsDBF->FindField(QStringLiteral("BLOCK_CD")) || !loader.cdsDBF->FindField(QStringLiteral("SL_ID"))) return 0;
    loader.MakeCursors(loader.cdsDBF);
    QStringList msgs;
    for (loader.clDSBlockS->First(); !loader.clDSBlockS->Eof(); loader.clDSBlockS->Next()) {
      TRecDBF rec(nullptr, &msgs, nullptr);
      loader.MakeRecord(rec, false);
      (void)rec.ReadValues();
    }
    // The layout with block Z: the Z rows with their S and U rows.
    if (loader.cdsDBF->FindField(QStringLiteral("IDCASE"))) {
      TDtMdLoadDBFToFDBExt loaderZ(nullptr, nullptr);
      loaderZ.MakeCursors(loader.cdsDBF);
      for (loaderZ.clDSBlockZ->First(); !loaderZ.clDSBlockZ->Eof(); loaderZ.clDSBlockZ->Next()) {
        LoadDbfZ::TRecDBF rec(nullptr, &msgs, nullptr);
        (void)rec.ReadValues(loaderZ.clDSBlockZ, loaderZ.clDSBlockS, loaderZ.clDSBlockU);
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
