#pragma once
// TDtMdLoadDBFToFDB: the load of a DBF exchange file (without block Z) into
// the database: every row is checked and the errors listed, and the rows
// are written only when no error was listed, in one transaction; also the
// recalculation of the labour units of the visit services of a period. It
// owns the memory table a DBF file is read into.
//
// The base for the exchange-file loads: their issue writes the loads; until
// then each fails with "Функция не реализована" as its error text.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

class TClientDataSet;
class TDataSet;
class TDtMdObj;

class TDtMdLoadDBFToFDB : public QObject {
public:
  TDtMdLoadDBFToFDB(QObject* owner, TDtMdObj* dtMdObj);

  void SetBlockUAsVisUslOperAdd(bool value) { BlockUAsVisUslOperAdd = value; }
  void SetUslCdUETSet(const QString& value) { UslCdUETSet = value; }
  bool LoadDataSet(TDataSet* rows, bool updateEnabled, QStringList& errLst, bool formatMIAC, bool checkDocPattern,
                   bool prsDataOnly);
  bool RecalcVisUslUet(const QDate& dtBeg, const QDate& dtEnd);

  TDtMdObj* DtMdObj;
  TClientDataSet* cdsDBF;
  bool BlockUAsVisUslOperAdd = false;
  QString UslCdUETSet;
  QString LastErrMsg;
};
