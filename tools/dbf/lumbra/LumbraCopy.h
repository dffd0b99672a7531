#pragma once
// The work of the code-page program: the header check of a DBF file and the
// copy of a DBF into a new file marked CP866, plain or in the 187-column
// block layout (Z rows added, U rows split off, MR_USL_N filled, ED_COL
// recounted). The copy is built in memory and written under a temporary
// name that is renamed when complete, so a failed run leaves no output.
#include <QString>
#include <QStringList>
#include <functional>

struct TDbfHeaderInfo {
  qint64 RecordCount = 0;
  int HeaderSize = 0;
  int RecordSize = 0;
  int Ldid = 0;
  qint64 FileSize = 0;
  // count x record size + header size + the end byte
  qint64 ExpectedSize() const { return RecordCount * RecordSize + HeaderSize + 1; }
};

// Raises when the file cannot be read or is shorter than a header.
TDbfHeaderInfo ReadDbfHeader(const QString& fileName);

// The input path without its last four characters, plus "_cp866.DBF".
QString LumbraOutputName(const QString& inputName);

struct TLumbraOptions {
  bool ModifyStructure = false;
  bool CreateBlockZ = false;
  bool ExcludeBlockU = false;
  QStringList UslCdSet;  // trimmed service codes whose cases get ED_COL recounted
};

using TLumbraStatus = std::function<void(const QString& status)>;

// Copies inputName into outputName (an existing output is replaced only
// when the copy is complete). Raises on any error.
void LumbraCopy(const QString& inputName, const QString& outputName, const TLumbraOptions& options,
                const TLumbraStatus& status);
