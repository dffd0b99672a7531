#pragma once
// Registry header items as a calculation works with them: the parameters of
// one item (TOssidHdItmParam) with its date exceptions (TOssidHdItmExcept),
// the window the gatherers select in, and the test whether a gathered row
// falls into the item.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDtMdObj;
class TDtMdQry;
struct TOssidRec;

// A child row of an item: another date window for the rows of a region
// type, service type and programme type (Null: any).
class TOssidHdItmExcept {
public:
  explicit TOssidHdItmExcept(TDtMdQry* dtMdQry = nullptr, TDtMdObj* dtMdObj = nullptr)
      : DtMdQry(dtMdQry), DtMdObj(dtMdObj) {}

  TDtMdQry* DtMdQry;  // absent for the copies inside a TOssidHdItmParam
  TDtMdObj* DtMdObj;
  int Id = -1;
  int IdPar = -1;
  QVariant RgnTpId, UslTpId, PrgTpId;
  QDate DtBeg = QDate::currentDate();
  QDate DtEnd = QDate::currentDate();

  // Each runs in a write transaction of its own; an error is rolled back,
  // goes to the application exception handler and gives False.
  bool Insert(int lpuId);
  // Writes only the columns changed since the values were read (NoteRead),
  // each checked against its value read; an exception changed or deleted
  // meanwhile is refused. Not noted: compared with its row as stored now.
  bool Update();
  bool Delete();
  // The present values are those read: a load notes them, a save too.
  void NoteRead();

  // Each type is Null or equal to the row's.
  bool AppliesTo(const QVariant& rgnTp, const QVariant& uslTp, const QVariant& prgTp) const;

private:
  // Runs work in a TWriteScope on the shared write transaction; an error is
  // shown and gives false.
  bool InOwnTransaction(const std::function<void()>& work);
  struct TRead {
    bool Noted = false;
    QVariant RgnTpId, UslTpId, PrgTpId;
    QDate DtBeg, DtEnd;
  } FRead;
};

// The parameters of one item during a calculation.
class TOssidHdItmParam {
public:
  int LpuId = -1;
  int Id = 0;
  int OssidHdId = 0;
  QVariant TppCd;  // Null: the contract-services item
  QDate DtBeg = QDate::currentDate();
  QDate DtEnd = QDate::currentDate();
  bool EditClosed = false;
  QString Descr;
  std::vector<std::unique_ptr<TOssidHdItmExcept>> Excepts;  // by id
};

// The selection window: the earliest begin and the latest end of the item
// and its exceptions.
QDate GetOssidHdItmBeg(const TOssidHdItmParam& item);
QDate GetOssidHdItmEnd(const TOssidHdItmParam& item);
// Whether a gathered row falls into the item's dates or those of the first
// exception that applies to it.
bool IsRowInOssidHdItm(const TOssidRec& row, const TOssidHdItmParam& item);
