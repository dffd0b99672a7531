#pragma once
// The row-by-row form of the form-12 dispensary movement count, kept as the
// reference the set-wise builder is checked against (tests and benchmark):
// for every form row the four stage statements narrowed by the row's
// diagnosis-list condition, and one health-group statement per counted row.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TIBDatabase;
class TIBTransaction;

struct TDspRefArgs {
  QString UchCdSet;
  int DoctId = -1;
  QDate DtBeg, DtEnd;
  QString MdSpcIdSet;
  bool IsUchUnion = false;
};

// The 25 counters of each code list (Null where nothing was counted; the
// four sums always set), in the order of the list.
std::vector<std::vector<QVariant>> BrindleDspF12Reference(TIBDatabase* db, TIBTransaction* tr, const TDspRefArgs& a,
                                                          const QStringList& codeLists);
