#pragma once
// TDtMdLoadXMLToFDB: the load of an XML exchange pair: the L file (personal
// data), whose header names the H file (file name element + ".XML" in the
// L file's folder), then the H file; messages go to the list handed over.
//
// The base for the exchange-file loads: their issue writes the loads; until
// then each fails with "Функция не реализована" as its error text.
#include <QObject>
#include <QString>
#include <QStringList>

class TDtMdObj;

class TDtMdLoadXMLToFDB : public QObject {
public:
  TDtMdLoadXMLToFDB(QObject* owner, TDtMdObj* dtMdObj);

  void SetMsgLst(QStringList* value) { MsgLst = value; }
  void SetLFileName(const QString& value) { LFileName = value; }
  bool LoadLFile();
  bool LoadHFile();

  TDtMdObj* DtMdObj;
  QStringList* MsgLst = nullptr;  // not owned
  QString LFileName;
  QString HFileName;
  QString LastErrMsg;
};
