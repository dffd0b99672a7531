#pragma once
// The fixture of the cash-register tests: a database with register 1 (COM
// port 1003, both report passwords) and its translation rows, the library's
// interface object in process with a recording port, a receipt and the
// message boxes recorded.
#include "CrmRecordingPort.h"
#include "DbFixture.h"
#include "IntfFennick.h"
#include "MsgRecorder.h"

#include <functional>
#include <memory>
#include <ostream>

// Texts readable in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

class FennickTest : public DbTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // One operation of a new interface object on Prm and a new receipt, as
  // the host calls it: the receipt is made by Fills in order (the cashier's
  // password "1" first) and kept in Check; NoCheck gives none.
  bool Run(const std::function<bool(IntfFennick&)>& op);
  // The receipt: one line without VAT and one payment of kind 1; the shift
  // open and the document closed and printed.
  void ScriptReceipt();

  using TFill = std::function<void(TCashCheck&)>;
  TCRMPrm Prm;
  QList<TFill> Fills;
  bool NoCheck = false;
  std::unique_ptr<TCashCheck> Check;
  std::shared_ptr<TCrmScript> Port;
  std::unique_ptr<MsgRecorder> Boxes;
};
