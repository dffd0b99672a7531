#pragma once
// TDtMdEPMRTp: the list of the medical-record templates (read only, by
// name, with the group's name) and the transfer of one template to and from
// its exchange file through the template model.
#include <QObject>
#include <QString>

class TDtMdObj;
class TIBQuery;

class TDtMdEPMRTp : public QObject {
public:
  TDtMdEPMRTp(QObject* owner, TDtMdObj* dtMdObj);  // Create
  ~TDtMdEPMRTp() override;

  // Opens the list; an error goes to the application's handler: false.
  bool OpenEPMRTp();
  void CloseEPMRTp();
  // The template to the file (an existing file is replaced only once the
  // new one is complete); false with the reason in error.
  bool ExportEPMRTpToXml(int tpId, const QString& fileName, QString& error);
  // The file's template rows into template tpId in one write transaction;
  // false with the reason in error, nothing written.
  bool ImportEPMRTpFromXml(int tpId, const QString& fileName, QString& error);

  TDtMdObj* DtMdObj;
  TIBQuery* IBqryEPMRTp;
};
