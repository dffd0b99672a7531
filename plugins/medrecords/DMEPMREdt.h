#pragma once
// TDtMdEPMREdt: the child records of a record ("Обследования"): the list,
// a new child of a chosen template and item list, a child's item list
// changed, and a child deleted with its details.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

class TDtMdObj;
class TEPMR;

struct TEPMRChildRow {
  int EPMRId = -1;
  int EPMRTpId = -1;
  QDateTime DtTmBeg;
  QVariant DtTmEnd;
  QString TpName, TpGrpName, MdPrsSetDescr;
};

class TDtMdEPMREdt : public QObject {
public:
  TDtMdEPMREdt(QObject* owner, TDtMdObj* dtMdObj);
  void SetEPMR(TEPMR* value) { FEPMR = value; }

  bool OpenChildren(int epmrId, QString& message);
  // The ids of a child's items (its EPMRINDVAL rows) joined by ",".
  bool GetChildItmIds(int childId, QString& ids, QString& message);
  // A child of the record: the template and exactly the items of the list.
  bool AddChild(int tpId, const QString& itmIds, int& childId, QString& message);
  // The child's items replaced by those of the list (without values).
  bool UpdateChild(int childId, const QString& itmIds, QString& message);
  // The child row with its values, fixed fields and diagnoses; a booking
  // bound to it is unbound.
  bool DeleteChild(int childId, QString& message);

  std::vector<TEPMRChildRow> Children;

private:
  TDtMdObj* FDtMdObj;
  TEPMR* FEPMR = nullptr;
};
