#pragma once
// TDtMdEPMRPrint: a record as the text rows of its print, with the tags
// <b> and <u> and carriage-return line breaks: one description row
// (clDSEPMRDescr) and one row per printed line (clDSEPMRData).
#include <QObject>
#include <QStringList>

#include "StrList.h"

class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TEPMR;
class TEPMRMap;
class TEPMRTpItm;

class TDtMdEPMRPrint : public QObject {
public:
  TDtMdEPMRPrint(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdEPMRPrint() override;

  void SetEPMRMap(TEPMRMap* value) { FEPMRMap = value; }
  // sections: names with the section (header item) id as a TObjVar, in print order.
  void BuildRows(const TStringList* sections, TEPMR* epmr);
  void AddDataRow(TClientDataSet* table, const QString& text);
  void AddItemRow(TEPMRTpItm* itm, TClientDataSet* table);
  // The child records' groups and indicator items; false with the error.
  bool GetAssignedExams(TEPMR* epmr, QStringList& lines, QString& error);
  // The fixed part's text of the record (empty without fixed fields).
  QString FixFieldsText(TEPMR* epmr) const;

  static constexpr int cTextMaxLen = 4096;

  TClientDataSet* clDSEPMRDescr;
  TClientDataSet* clDSEPMRData;

private:
  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  TEPMRMap* FEPMRMap = nullptr;
};
