#include "PrmIni.h"

#include "ConvText.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <utility>

TPrmIniReader::TPrmIniReader(const QString& fileName, QString section)
    : FIni(fileName), FSection(std::move(section)) {}

void TPrmIniReader::Bool(const char* key, bool& value, bool def) {
  value = FIni.ReadBool(FSection, QLatin1String(key), def);
}

void TPrmIniReader::Date(const char* key, TDateTime& value, TDateTime def) {
  const QString text = FIni.ReadString(FSection, QLatin1String(key), QString()).trimmed();
  if (text.isEmpty()) {
    value = def;
    return;
  }
  const auto dt = StrToDateTime(text);
  if (!dt || !dt->isValid()) throw EConvertError(NotDateMsg(text));
  value = DateTimeToPrm(*dt);
}

void TPrmIniReader::Float(const char* key, double& value, double def) {
  if (!FIni.ValueExists(FSection, QLatin1String(key))) {
    value = def;
    return;
  }
  value = StrToFloat(FIni.ReadString(FSection, QLatin1String(key), QString())).value_or(0.0);
}

bool TPrmIniReader::IsIdSetText(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return true;  // no choice made yet
  // A list cut at its capacity may end in a separator.
  if (t.endsWith(QLatin1Char(','))) t.chop(1);
  QList<qint64> ids;
  return PrmIdSetToList(t, ids);
}

void TPrmIniReader::Refuse(const char* key, const QString& text) {
  FRefused.append(QStringLiteral("%1=%2").arg(QLatin1String(key), text.left(80)));
}

int TPrmIniReader::IndexOfName(const QString& name, const QStringList& names) {
  for (int i = 0; i < names.size(); ++i)
    if (names[i].compare(name.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TPrmIniReader::Finish() const {
  if (FRefused.isEmpty()) return;
  throw EConvertError(QStringLiteral("Файл %1, раздел [%2]: значение не является списком кодов записей "
                                     "и не загружено: %3")
                          .arg(FIni.FileName(), FSection, FRefused.join(QStringLiteral("; "))));
}

TPrmIniWriter::TPrmIniWriter(const QString& fileName, QString section, bool eraseSection)
    : FIni(fileName), FSection(std::move(section)) {
  if (eraseSection) FIni.EraseSection(FSection);
}

void TPrmIniWriter::Bool(const char* key, bool value, bool) { FIni.WriteBool(FSection, QLatin1String(key), value); }

void TPrmIniWriter::Date(const char* key, TDateTime value, TDateTime) {
  FIni.WriteString(FSection, QLatin1String(key), DateTimeToStr(PrmToDateTime(value)));
}

void TPrmIniWriter::Float(const char* key, double value, double) {
  FIni.WriteString(FSection, QLatin1String(key), FloatToStr(value));
}

void TPrmIniWriter::Finish() { FIni.UpdateFile(); }
