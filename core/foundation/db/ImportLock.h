#pragma once
// The lock of a reference-book import: one kind per table the import
// inserts into, so that two imports of one file, on two workstations or
// twice on one, write its rows once. The tables have no unique natural key
// (stored books may already hold pairs), so the lookup before each insert
// sees only committed rows; the lock serialises the imports of a table.
#include "Exceptions.h"
#include "OperationLock.h"

#include <QString>
#include <vector>

struct TImportLockKind {
  const char* Kind;     // the OPERLOCK row
  const char* Caption;  // the refusal's subject
};

// The services book and the examination template (which inserts services).
inline constexpr TImportLockKind cUslImport = {"USL_IMPORT", "Загрузка справочника услуг"};
inline constexpr TImportLockKind cLpuImport = {"LPU_IMPORT", "Загрузка справочника ЛПУ"};
inline constexpr TImportLockKind cEpmrIndImport = {"EPMRIND_IMPORT", "Загрузка показателей ЭПМЗ"};
inline constexpr TImportLockKind cEpmrTpImport = {"EPMRTP_IMPORT", "Загрузка шаблона ЭПМЗ"};

// Every kind of import lock (each has its OPERLOCK row).
inline const std::vector<TImportLockKind>& ImportLockTable() {
  static const std::vector<TImportLockKind> kinds = {cUslImport, cLpuImport, cEpmrIndImport, cEpmrTpImport};
  return kinds;
}

// Takes the kind on db's attachment for the life of the object, just before
// the import's write transaction; raises Exception with the refusal text
// ("<caption> уже выполняется на рабочем месте <host> (<user>)") when
// another run holds it, so the import reports it as its failure.
class TImportLockHold {
public:
  TImportLockHold(TIBDatabase* db, const TImportLockKind& kind) {
    if (!FLock.Acquire(db, QString::fromLatin1(kind.Kind), QString::fromUtf8(kind.Caption)))
      throw Exception(FLock.RefusalText());
  }

private:
  TOperationLock FLock;
};
