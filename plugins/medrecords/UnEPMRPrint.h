#pragma once
// TEPMRPrint: prints a record: the sections chosen (or the one given), the
// template "EPMR.fr3" found by the report-file rule, then TRepEPMR.
#include <functional>

#include "StrList.h"

class QDialog;
class TDtMdObj;
class TEPMR;
class TEPMRMap;

class TEPMRPrint {
public:
  TEPMRPrint(TDtMdObj* dtMdObj, int sectionId, TEPMRMap* map, TEPMR* epmr);
  int Execute();
  // The sections to print: the given one, or the user's choice (false on Cancel).
  bool ChooseSections(int sectionId, TStringList& list);

  // Shows the section choice (tests answer it); the default shows it modally.
  std::function<int(QDialog*)> ExecDialog;

private:
  TDtMdObj* FDtMdObj;
  int FSectionId;
  TEPMRMap* FEPMRMap;
  TEPMR* FEPMR;
  TStringList FSections{true};
};
