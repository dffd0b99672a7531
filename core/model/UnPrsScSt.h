#pragma once
// TPrsScSt: a social status (table PERSSOCST) of a patient; TPrsScStLst: those of one
// patient (XML PrsScStLst / PrsScStObj).
#include "UnPrsChild.h"

class TPrsScSt : public TPrsChild {
public:
  explicit TPrsScSt(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsScSt"; }
  static const TPrsChildDef& Definition();
  // "  Код: %d, Соц стат: %d; Дата нач: '%s'; Дата кон: %s": the log line of a write.
  void GetDescr(QString& descr) override;
  // Any period of the patient starting on or before the start date counts
  // as present (its key is not adopted: the found row may be any earlier
  // period, which the list's update would then change); an update changes
  // the end date only
  // (the insert is the column storage's).
  void GetFindSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void SetDtBeg(const QDate& v) { SetValue(QStringLiteral("PRSSCST_DT_BEG"), v); }
  void SetScStId(const QVariant& v) { SetValue(QStringLiteral("SCST_ID"), v); }
};

class TPrsScStLst : public TPrsChildLst {
public:
  explicit TPrsScStLst(TDtMdObj* dtMdObj);
  // Closes the open periods that a later one overlaps (the items filled and
  // loaded by the caller): every open period of a start date ends the day
  // before the next later start date; those of the latest date stay open, a
  // period with an end date is never changed. Latest dates first, one update
  // per changed period, in the caller's write transaction. False with the
  // failing period's error in error.
  bool CloseOverlaps(QString& error, TStringList* log);
};
