/*
 * Keeps the selection flags of the data checks in an INI section, where reading and writing share
 * one key builder so that a saved flag is found again.
 */
#include "CheckErrLst.h"

#include "IniFile.h"

TCheckErrLst::TCheckErrLst() = default;

void TCheckErrLst::SetAllChecked(bool flag) {
  for (TCheckErr& c : Items) c.Checked = flag;
}

// Numbers are padded with zeros to two digits: group 3, check 1 gives CheckErrNmb_03_01. Changing
// the format orphans flags already saved.
QString TCheckErrLst::IniKey(const TCheckErr& check) {
  return QStringLiteral("CheckErrNmb_%1_%2")
      .arg(check.GrpNmb, 2, 10, QLatin1Char('0'))
      .arg(check.ErrNmb, 2, 10, QLatin1Char('0'));
}

void TCheckErrLst::LoadCheckedFromIni(const QString& section, const QString& iniFileName) {
  if (Items.empty()) return;
  TIniFile ini(iniFileName);
  for (TCheckErr& c : Items) c.Checked = ini.ReadBool(section, IniKey(c), false);
}

void TCheckErrLst::SaveCheckedToIni(const QString& section, const QString& iniFileName) const {
  if (Items.empty()) return;
  TIniFile ini(iniFileName);
  for (const TCheckErr& c : Items) ini.WriteBool(section, IniKey(c), c.Checked);
  ini.UpdateFile();
}
