#pragma once
// Prints of the base: the user list with the users' roles, one
// medical-examination template with its services and age bands, and the
// work-environment reference book with the services of each entry.
#include "RepBase.h"

#include <QDate>

// The frame of the three: the statement of BuildSql copied into clDSSel.
class TRepRefQueryPrint : public TRepBase {
public:
  using TRepBase::TRepBase;
  TDataSet* BuildDataSet() override;

protected:
  // The statement; its parameters bound by Bind.
  virtual QString BuildSql() const = 0;
  virtual void Bind(TIBQuery& q) const;
};

class TRepUserLst : public TRepRefQueryPrint {
public:
  using TRepRefQueryPrint::TRepRefQueryPrint;
  void GetRepTitle(QString& title) override;

protected:
  QString BuildSql() const override;
};

class TRepRefTmplMedExm : public TRepRefQueryPrint {
public:
  TRepRefTmplMedExm(const QString& repFileName, TDtMdObj* dtMdObj, int mdExmTpId);
  void GetRepTitle(QString& title) override;

  int MdExmTpId;

protected:
  QString BuildSql() const override;
  void Bind(TIBQuery& q) const override;
};

class TRepRefWorkEnv : public TRepRefQueryPrint {
public:
  // kind: 0 harmful factors, 1 kinds of work.
  TRepRefWorkEnv(const QString& repFileName, TDtMdObj* dtMdObj, int envKnd, const QDate& dt);
  void GetRepTitle(QString& title) override;

  int EnvKnd;
  QDate Dt;

protected:
  QString BuildSql() const override;
  void Bind(TIBQuery& q) const override;
};
