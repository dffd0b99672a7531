#pragma once
// TTmplMdExmAge: the age rule of one template service (owner id) for one
// sex (table TMPLMEDEXMAGE). A service has at most one rule per sex; the
// rule's Id is its sex as a number, 1 "М" and 2 "Ж", there is no generator.
// Rules are only inserted. TTmplMdExmAgeLst: the rules of one template
// service.
#include "UnModel.h"

class TTmplMdExmAge : public TObjModel {
public:
  explicit TTmplMdExmAge(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TTmplMdExmAge"; }
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  // The rule of the owner and the sex of the Id; no row changes nothing.
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  bool SaveToXml(TXmlNode* parent) override;

  // The Id of a sex letter: 1 for "М", 2 for any other.
  static int IdOfSex(const QString& sex);
  // Whether a patient of that age in whole years falls under the rule: with
  // step 0 between begin and end (both included), with a step the age must
  // be one of the age set.
  bool Matches(int age) const;

  const QString& Sex() const { return FSex; }
  const QString& AgeSet() const { return FAgeSet; }
  qint16 AgeBeg() const { return FAgeBeg; }
  qint16 AgeEnd() const { return FAgeEnd; }
  qint16 AgeStep() const { return FAgeStep; }
  // Sets the sex and the Id with it.
  void SetSex(const QString& v);
  void SetAgeSet(const QString& v) { FAgeSet = v; }
  void SetAgeBeg(qint16 v) { FAgeBeg = v; }
  void SetAgeEnd(qint16 v) { FAgeEnd = v; }
  void SetAgeStep(qint16 v) { FAgeStep = v; }

private:
  // "М" for the Id 1, else "Ж".
  QString SexOfId() const;

  QString FSex;
  QString FAgeSet;
  qint16 FAgeBeg = 0;
  qint16 FAgeEnd = 100;
  qint16 FAgeStep = 0;
};

class TTmplMdExmAgeLst : public TObjModelLst {
public:
  TTmplMdExmAgeLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
  // The rule of the sex "М" or "Ж", or nullptr (also for any other text).
  TTmplMdExmAge* FindBySex(const QString& sex) const;
};
