#pragma once
// The reference book of the states of a positive blood test result
// (BLOODTSTSTATE): TDtMdBloodTstState, the cached-update query with its
// checks (code and name required), each post and delete written at once,
// and the reference window TfrmBloodTstState over it. A state that a
// record still names cannot be deleted.
#include "RefPattern.h"

class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdBloodTstState : public QObject {
public:
  TDtMdBloodTstState(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdBloodTstState() override;
  TDtMdBloodTstState(const TDtMdBloodTstState&) = delete;
  TDtMdBloodTstState& operator=(const TDtMdBloodTstState&) = delete;

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TIBQuery* IBQryBloodTstState;
  TIBUpdateSQL* IBUpdBloodTstState;
};

class TfrmBloodTstState : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmBloodTstState(QWidget* owner = nullptr);
  TDtMdBloodTstState* DtMdBloodTstState() const { return FDm; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  TDtMdBloodTstState* FDm = nullptr;
};
