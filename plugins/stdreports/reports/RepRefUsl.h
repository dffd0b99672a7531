#pragma once
// The service prints on the report data module's table: the services valid
// on a date with their current prices, units and operations (TRepRefUsl),
// and the services of one service group with their current prices
// (TRepRefUslGrp, one row per price, the service's columns on its first).
#include <QDate>
#include <QString>

class TDtMdObj;
class TDtMdVantrel;
struct TReportPrm;

class TRepRefUsl {
public:
  TRepRefUsl(TDtMdObj* dtMdObj, const TReportPrm* prm);
  // Builds, prints (the preview when the show flag is set) and closes; false
  // after the error went to the host's handler.
  bool Run(TDtMdVantrel& dm);

private:
  TDtMdObj* FDtMdObj;
  const TReportPrm* FPrm;
};

class TRepRefUslGrp {
public:
  TRepRefUslGrp(int uslGrpId, TDtMdObj* dtMdObj);
  bool Run(TDtMdVantrel& dm, const QString& repFileName, bool show);
  // "Список услуг для группы: <code>, <name>(<nomenclature code>)", the last
  // part only when the group has one; empty after an error (reported).
  QString Title(TDtMdVantrel& dm) const;

private:
  int FUslGrpId;  // 32-bit service key
  TDtMdObj* FDtMdObj;
};

// The institution's name of the report variable "LPUName".
QString VantrelLpuName(TDtMdObj* dtMdObj);
