#pragma once
// TClinStatGrpCoeff: the coefficients of a clinical-statistical group (its
// id is CSG_ID) valid on a date, for a service or, failing that, for the
// group as a whole.
#include "UnModel.h"

class TClinStatGrpCoeff : public TObjModel {
public:
  using TObjModel::TObjModel;

  QString ClassName() const override { return QStringLiteral("TClinStatGrpCoeff"); }
  void Clear() override;
  // The newest row valid on the date for the service, else the one without
  // a service; every value 0 when none fits (still true). False only on a
  // database error, with its text in LastError.
  bool LoadCoeff(int uslId, const QDate& date);

  qint16 CSGCF_VER_KSG = 0;
  qint16 CSGCF_KSG_PG = 0;
  double CSGCF_KOEF_Z = 0, CSGCF_BZTSZ = 0, CSGCF_KOEF_UP = 0, CSGCF_KOEF_D = 0, CSGCF_KOEF_U = 0;
  qint16 CSGCF_SL_K = 0;

private:
  void ZeroValues();
};
