#pragma once
// TDtMdEPMRInd: the indicators of the structured medical records by name
// (read only, with the kind's text and the unit's short name), and the
// transfer of every indicator to and from the file EPMRIND.XML.
#include <QObject>
#include <QString>

class TDtMdObj;
class TIBQuery;
class TStringList;

class TDtMdEPMRInd : public QObject {
public:
  TDtMdEPMRInd(QObject* owner, TDtMdObj* dtMdObj);  // Create: fills the kind list
  ~TDtMdEPMRInd() override;

  // Every indicator into "<folder of fileName>/EPMRIND.XML"; false with the
  // reason in error (the file that was there stays then).
  bool ExportEPMRIndToXml(const QString& fileName, QString& error);
  // The indicators of the file whose names are new (in any letter case), in
  // one write transaction; false with the reason in error, nothing written.
  bool ImportEPMRIndFromXml(const QString& fileName, QString& error);
  // The text of a value kind, empty for one not in the list.
  QString KindName(const QVariant& kind) const;

  TDtMdObj* DtMdObj;
  TIBQuery* IBqryEPMRInd;
  TStringList* EPMRIndTpLst;
};
