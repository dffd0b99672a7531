#pragma once
// TCheckErrLst: the catalogue of the numbered data checks in groups, with a
// selection flag per check kept in an INI file under the key
// "CheckErrNmb_<group>_<check>" (two digits each).
//
// The base for the data checks: their issue fills the catalogue; until then
// it holds no check, so its selection reads and writes nothing.
#include <QString>
#include <vector>

struct TCheckErr {
  int GrpNmb = 0;
  int ErrNmb = 0;
  QString Name;
  bool Checked = false;
};

class TCheckErrLst {
public:
  TCheckErrLst();

  void SetAllChecked(bool flag);
  // Each check's flag from its key (default False) / back to it.
  void LoadCheckedFromIni(const QString& section, const QString& iniFileName);
  void SaveCheckedToIni(const QString& section, const QString& iniFileName) const;

  static QString IniKey(const TCheckErr& check);

  std::vector<TCheckErr> Items;
};
