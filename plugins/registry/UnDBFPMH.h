#pragma once
// TRecFOMSPMH: the block rows of layout B (the DBF with CODE_MO), one
// registry row at a time: an S row with the patient, the account head, the
// case and the first service, a U row for each further service. One builder
// serves a whole file; its lookups are the run's TRecOMSLookups.
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

#include "UnRecOMS.h"

class TClientDataSet;
class TDtMdObj;
struct TOssidAccSetParams;

// A service of the row.
struct TUslPMH {
  QString IdServ, Ds1;
  QDate DateBeg = Today(), DateEnd = Today();
  int Profil = -1;
  QVariant CodeUsl, CodeUslMiac, VidVme;
  int Prvs = -1;
  QString DoctCd;
  QVariant Tarif;
  double SumV = 0;
  int Npl = -1;
  double NplCf = 0;
  double KolUsl = 1.0;
  int Det = 0;
  QVariant Lpu1;
};

class TRecFOMSPMH {
public:
  TRecFOMSPMH(TDtMdObj* obj, TRecOMSLookups& lookups);

  void Clear();
  // Reads the current row of ds; false with "Proc: TRecFOMS.Read (%d, %s)".
  bool Read(TClientDataSet& ds, const TOssidAccSetParams& head);
  // Appends the S row and the U rows; false with "Proc: TRecFOMS.Write (%d, %s)".
  bool Write(TClientDataSet& rec, const TOssidAccSetParams& head);
  const QString& LastError() const { return FLastError; }
  const std::vector<TUslPMH>& Services() const { return FUsl; }
  // The lookups the rows of a format may ask for, read at once before the
  // first row (kept in step with the reads; one left out is read when a row
  // asks, so a miss costs time, not a value).
  static TRecOMSLookups::TLookupSet Lookups(int fmt);

private:
  void ReadRow(TClientDataSet& ds, const TOssidAccSetParams& head);
  // Course values (VNOV_M, DS0, CRIT) and the dispensary values.
  void ReadCourseAndCase(TClientDataSet& ds, const TOssidAccSetParams& head);
  void ReadServices(TClientDataSet& ds);
  void PutService(TClientDataSet& rec, const TUslPMH& u);
  void Put(TClientDataSet& rec, TRecCol c, const QVariant& v) { OutRow::Put(FCols.Of(rec, c), v); }

  TDtMdObj* FObj;
  TRecOMSLookups& FLk;
  QString FLastError;
  TRecFields FCols;
  TRecValues FV;
  int FPrsCd = -1, FUslGrp = -1, FFmt = -1;
  QString FCodeMo;
  QDate FBeg, FEnd, FBirth;
  bool FVbr = false;
  double FSumM = 0, FEdCol = 0;
  std::vector<TUslPMH> FUsl;
  std::vector<TRecOMSLookups::TDir> FDir;
  int FDn = -1;  // the dispensary state, -1 none
};
