/*
 * Builds one table of file commands from three sources (the launcher's lock table, the import
 * feeds and a single hand-filled row) and searches it by window command or by menu entry. The
 * table is made on the first call of FileCommandRows() and not changed after, so the pointers the
 * two finders return stay valid. Its rows point into the source tables and read lock kind and
 * caption through them.
 */
#include "FileCommandRows.h"

#include "MenuCmd.h"

#include <QAction>

#include <map>

namespace {

// The command of each window a launcher row names: what the user triggers
// to run its locked operation.
const std::map<QString, QString>& WindowCommandOfLockRow() {
  static const std::map<QString, QString> commands = {
      {QStringLiteral("TfrmPrsIdent"), QStringLiteral("actLoadData")},
      {QStringLiteral("TfrmBloodTstDataLoad"), QStringLiteral("btnLoad")},
      {QStringLiteral("TfrmRefProfess"), QStringLiteral("Загрузить данные")},
      {QStringLiteral("TfrmRefWorkEnv"), QStringLiteral("Загрузить данные")},
      {QStringLiteral("TfrmRefRegion"), QStringLiteral("Загрузить данные")},
  };
  return commands;
}

std::vector<TFileCommandRow> MakeRows() {
  std::vector<TFileCommandRow> rows;
  for (const TOperationLockRow& lock : OperationLockTable()) {
    TFileCommandRow r;
    // The address of the table's own element is kept, so the loop variable has to stay a
    // reference; a copy would leave the row pointing at a dead local.
    r.Lock = &lock;
    r.Code = lock.Code;
    r.Target = QString::fromUtf8(lock.Target);
    if (lock.Way == 'P' || lock.Way == 'X') {
      r.Way = lock.Way;
      // A 'P' row with code 12 is named P_12; an 'X' row takes the lock kind, as its target is a
      // menu caption.
      r.Name = lock.Way == 'P' ? "P_" + std::to_string(lock.Code) : std::string(lock.Kind);
    } else {
      r.Way = 'W';
      const auto it = WindowCommandOfLockRow().find(r.Target);
      // A window absent from the map keeps an empty Command.
      if (it != WindowCommandOfLockRow().end()) r.Command = it->second;
      r.Name = lock.Target;
    }
    rows.push_back(r);
  }
  for (const TImportCase& c : ImportCases()) {
    TFileCommandRow r;
    r.Way = 'W';
    r.Target = QString::fromLatin1(c.Class);
    r.Command = QString::fromUtf8(c.Command);
    r.Import = &c;
    r.Name = c.Class;
    rows.push_back(r);
  }
  // With neither Lock nor Import set, LockKind() and Caption() come back empty for this row.
  TFileCommandRow names;
  names.Way = 'W';
  names.Target = QStringLiteral("TfrmRefPersName");
  names.Command = QStringLiteral("Загрузить данные");
  names.Name = "TfrmRefPersName";
  names.UniqueKey = "PERSNAME's primary key is the name and sex: a name another run has written is refused by the engine";
  rows.push_back(names);
  return rows;
}

}  // namespace

QString TFileCommandRow::LockKind() const {
  if (Lock) return Lock->LockKind();
  return Import ? QString::fromLatin1(Import->Kind.Kind) : QString();
}

QString TFileCommandRow::Caption() const {
  if (Lock) return QString::fromUtf8(Lock->Caption);
  return Import ? QString::fromUtf8(Import->Kind.Caption) : QString();
}

QString TFileCommandRow::Label() const {
  if (Way == 'W') return Target + QLatin1Char('.') + Command;
  // Codes identify 'P' entries; otherwise the last part of the menu path, trimmed, must equal
  // Target. Without a match the label falls back to Name.
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (cmd.Way == Way && (Way == 'P' ? cmd.Code == Code : MenuCmdPath(cmd).last().trimmed() == Target))
      return QString::fromUtf8(cmd.Path);
  return QString::fromStdString(Name);
}

QString WindowCommandName(const QAction* a) { return a->objectName().isEmpty() ? a->text() : a->objectName(); }

const std::vector<TFileCommandRow>& FileCommandRows() {
  static const std::vector<TFileCommandRow> rows = MakeRows();
  return rows;
}

const TFileCommandRow* FindWindowCommandRow(const QString& cls, const QString& command) {
  for (const TFileCommandRow& r : FileCommandRows())
    if (r.Way == 'W' && r.Target == cls && r.Command == command) return &r;
  return nullptr;
}

const TFileCommandRow* FindMenuCommandRow(char way, int code, const QString& target) {
  // For 'P' the target argument is ignored, for other ways the code is.
  for (const TFileCommandRow& r : FileCommandRows())
    if (r.Way == way && (way == 'P' ? r.Code == code : r.Target == target)) return &r;
  return nullptr;
}
