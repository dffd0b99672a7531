#pragma once
// The catalogue of the data checks: fifteen numbered groups (TCheckErrGrp,
// the items of TCheckErrLst.GrpLst, titled), each with its numbered checks
// (TCheckErrDet, the items of the group's DetLst, titled with their
// severity mark), and a selected flag per check that is kept in an INI
// section under the key "CheckErrNmb_<group>_<check>" (two digits each,
// "1" selected, "0" not).
#include <QString>

#include "StrList.h"

class TCheckErrDet : public TObject {
public:
  TCheckErrDet(qint16 nmb, bool checked) : Nmb(nmb), Checked(checked) {}
  qint16 Nmb;
  bool Checked;
};

class TCheckErrGrp : public TObject {
public:
  explicit TCheckErrGrp(qint16 nmb) : Nmb(nmb), DetLst(true) {}
  qint16 Nmb;
  TStringList DetLst;  // check titles, objects TCheckErrDet (owned)

  int Count() const { return DetLst.Count(); }
  TCheckErrDet* Det(int index) const { return static_cast<TCheckErrDet*>(DetLst.Objects(index)); }
};

class TCheckErrLst : public TObject {
public:
  // The whole catalogue, every check unselected.
  TCheckErrLst();

  void SetAllChecked(bool value);
  // Every flag from its key: any non-zero integer selects; a missing key,
  // section or file, or a text that is no integer, does not.
  void LoadCheckedFromIni(const QString& section, const QString& iniFileName);
  // Every check's key into the section; other sections and keys stay.
  void SaveCheckedToIni(const QString& section, const QString& iniFileName) const;

  static QString IniKey(int grpNmb, int detNmb);
  int Count() const { return GrpLst.Count(); }
  TCheckErrGrp* Grp(int index) const { return static_cast<TCheckErrGrp*>(GrpLst.Objects(index)); }
  // The number of checks in all groups / of the selected ones.
  int DetCount() const;
  int CheckedCount() const;

  TStringList GrpLst;  // group titles, objects TCheckErrGrp (owned)
};
