#pragma once
// TDtMdQry: five scratch queries bound to a database access object, three
// on its read transaction and two on its write transaction. It keeps no
// reference to the TDtMdObj; the queries are its children.
#include <QObject>

class TDtMdObj;
class TIBQuery;

class TDtMdQry : public QObject {
public:
  TDtMdQry(QObject* owner, TDtMdObj* dtMdObj);
  // Closes every open query; the queries go with the object.
  ~TDtMdQry() override;

  TIBQuery* IBqryRead1() const { return FIBqryRead1; }
  void SetIBqryRead1(TIBQuery* q) { FIBqryRead1 = q; }
  TIBQuery* IBqryRead2() const { return FIBqryRead2; }
  void SetIBqryRead2(TIBQuery* q) { FIBqryRead2 = q; }
  TIBQuery* IBqryWrite1() const { return FIBqryWrite1; }
  void SetIBqryWrite1(TIBQuery* q) { FIBqryWrite1 = q; }
  TIBQuery* IBqryWrite2() const { return FIBqryWrite2; }
  void SetIBqryWrite2(TIBQuery* q) { FIBqryWrite2 = q; }
  TIBQuery* IBqryRead3() const { return FIBqryRead3; }
  void SetIBqryRead3(TIBQuery* q) { FIBqryRead3 = q; }

private:
  TIBQuery* FIBqryRead1;
  TIBQuery* FIBqryRead2;
  TIBQuery* FIBqryWrite1;
  TIBQuery* FIBqryWrite2;
  TIBQuery* FIBqryRead3;
};
