#pragma once
// TDtMdQry: five scratch queries bound to a database access object, three
// on its read transaction and two on its write transaction. It keeps the
// connection and the two transactions the object had when the bundle was
// made; each query is created on its first use (an entity object that never
// reads owns no statement) and is a child of the bundle.
#include <QObject>

class TDtMdObj;
class TIBDatabase;
class TIBQuery;
class TIBTransaction;

class TDtMdQry : public QObject {
public:
  TDtMdQry(QObject* owner, TDtMdObj* dtMdObj);
  // Closes every open query; the queries go with the object.
  ~TDtMdQry() override;

  TIBQuery* IBqryRead1() { return Get(Read1); }
  void SetIBqryRead1(TIBQuery* q) { FQry[Read1] = q; }
  TIBQuery* IBqryRead2() { return Get(Read2); }
  void SetIBqryRead2(TIBQuery* q) { FQry[Read2] = q; }
  TIBQuery* IBqryWrite1() { return Get(Write1); }
  void SetIBqryWrite1(TIBQuery* q) { FQry[Write1] = q; }
  TIBQuery* IBqryWrite2() { return Get(Write2); }
  void SetIBqryWrite2(TIBQuery* q) { FQry[Write2] = q; }
  TIBQuery* IBqryRead3() { return Get(Read3); }
  void SetIBqryRead3(TIBQuery* q) { FQry[Read3] = q; }

  // Frees the queries made so far with their statements and fields; the next
  // use makes them anew. A list that loads thousands of items one by one
  // keeps no statement per item this way. Pointers to them taken before
  // are no longer valid.
  void Release();

  // How many of the five queries exist now (for tests and benchmarks).
  int CreatedCount() const;

private:
  enum TSlot { Read1, Read2, Write1, Write2, Read3, SlotCount };
  TIBQuery* Get(TSlot slot);

  TIBDatabase* FDatabase;
  TIBTransaction* FTrRead;
  TIBTransaction* FTrWrite;
  TIBQuery* FQry[SlotCount] = {};
};
