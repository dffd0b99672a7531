#pragma once
// Reading and writing the members of a parameter block in one INI section:
// integers in decimal, Booleans 1/0, dates in the program's date format
// (the time only when it is not midnight), numbers with ".", enumerations
// by their value names, texts cut to their capacity. Id sets (members
// named ...IdSet) must be lists of integers and code sets (other members
// named ...Set) lists of codes, each whole in its field: one that is not is
// refused, keeps its load default and is reported when the load ends.
//
// A block lists its members once and hands each one to Int, Bool, Date,
// Float, Text, IdSet, CdSet or Enum of a reader (load) or a writer (save).
#include "IniFile.h"
#include "PlugInPrm.h"

#include <QString>
#include <QStringList>
#include <limits>
#include <type_traits>

class TPrmIniReader {
public:
  TPrmIniReader(const QString& fileName, QString section);

  template <class T>
  void Int(const char* key, T& value, T def) {
    static_assert(std::is_integral_v<T>);
    const int v = FIni.ReadInteger(FSection, QLatin1String(key), int(def));
    value = (v < int(std::numeric_limits<T>::min()) || v > int(std::numeric_limits<T>::max())) ? def : T(v);
  }
  void Bool(const char* key, bool& value, bool def);
  // Raises EConvertError when the text is no date.
  void Date(const char* key, TDateTime& value, TDateTime def);
  // A text that does not convert reads as 0.
  void Float(const char* key, double& value, double def);
  template <class S>
  void Text(const char* key, S& value, const S& def) {
    value.Set(FIni.ReadString(FSection, QLatin1String(key), def.Get()));
  }
  template <class S>
  void IdSet(const char* key, S& value, const S& def) {
    const QString text = FIni.ReadString(FSection, QLatin1String(key), def.Get());
    if (!IsIdSetText(text) || !value.SetWhole(text)) {
      Refuse(key, text);
      value = def;
    }
  }
  template <class S>
  void CdSet(const char* key, S& value, const S& def) {
    const QString text = FIni.ReadString(FSection, QLatin1String(key), def.Get());
    if (!value.SetWhole(text)) {
      Refuse(key, text);
      value = def;
    }
  }
  // Enumerations by the names of their values; an unknown name gives def.
  template <class E>
  void Enum(const char* key, E& value, E def, const QStringList& names) {
    const int i = IndexOfName(FIni.ReadString(FSection, QLatin1String(key), names.value(int(def))), names);
    value = i < 0 ? def : E(i);
  }
  // Raises EConvertError naming every refused id set (nothing when none).
  void Finish() const;

  static bool IsIdSetText(const QString& text);

private:
  void Refuse(const char* key, const QString& text);
  static int IndexOfName(const QString& name, const QStringList& names);

  TIniFile FIni;
  QString FSection;
  QStringList FRefused;
};

class TPrmIniWriter {
public:
  // eraseSection: the section is emptied first.
  TPrmIniWriter(const QString& fileName, QString section, bool eraseSection);

  template <class T>
  void Int(const char* key, const T& value, const T&) {
    FIni.WriteInteger(FSection, QLatin1String(key), int(value));
  }
  void Bool(const char* key, bool value, bool);
  void Date(const char* key, TDateTime value, TDateTime);
  void Float(const char* key, double value, double);
  template <class S>
  void Text(const char* key, const S& value, const S&) {
    FIni.WriteString(FSection, QLatin1String(key), value.Get());
  }
  template <class S>
  void IdSet(const char* key, const S& value, const S& def) {
    Text(key, value, def);
  }
  template <class S>
  void CdSet(const char* key, const S& value, const S& def) {
    Text(key, value, def);
  }
  template <class E>
  void Enum(const char* key, const E& value, const E&, const QStringList& names) {
    FIni.WriteString(FSection, QLatin1String(key), names.value(int(value)));
  }
  // Writes the file; raises when it cannot be written.
  void Finish();

private:
  TIniFile FIni;
  QString FSection;
};
