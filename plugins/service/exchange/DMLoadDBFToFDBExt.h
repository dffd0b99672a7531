#pragma once
// TDtMdLoadDBFToFDBExt: the load of a DBF exchange file with block Z, as
// TDtMdLoadDBFToFDB loads one without it.
//
// The base for the exchange-file loads: their issue writes the load; until
// then it fails with "Функция не реализована" as its error text.
#include <QObject>
#include <QString>
#include <QStringList>

class TDataSet;
class TDtMdObj;

class TDtMdLoadDBFToFDBExt : public QObject {
public:
  TDtMdLoadDBFToFDBExt(QObject* owner, TDtMdObj* dtMdObj);

  bool LoadDataSet(TDataSet* rows, bool updateEnabled, QStringList& errLst, bool checkDocPattern, bool prsDataOnly);

  TDtMdObj* DtMdObj;
  QString LastErrMsg;
};
