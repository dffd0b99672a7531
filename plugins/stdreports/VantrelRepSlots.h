#pragma once
// The runners of the standard-report operations: slot number -> runner. A
// runner reaches through the interface object its TDtMdObj, TReportPrm, the
// data module, the lent report and the common show; it returns the
// operation's result. The table is filled once per interface object, at its
// creation (no static initialisers: a static library would drop them); a
// builder or report class that lands later enters its own row as one line,
// through one of the pattern helpers (the data-module ones are members of
// TVantrelIntfObj, the report-class ones below).
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class TDtMdObj;
class TRepBase;
class TVantrelIntfObj;

using TVantrelRepSlotRun = std::function<bool(TVantrelIntfObj&)>;
using TVantrelRepSlotTable = std::map<int, TVantrelRepSlotRun>;

void RegisterVantrelRepSlots(TVantrelRepSlotTable& table);

// Pattern B: the report class made by make, run by Execute with
// TReportPrm.IsShowPrmDlg as the show flag and freed, also when make or
// Execute raises (the error then goes on to the slot's handler); the answer
// of Execute.
using TVantrelRepMake = std::function<std::unique_ptr<TRepBase>(TVantrelIntfObj&)>;
TVantrelRepSlotRun RunRepBaseSlot(TVantrelRepMake make);

// The parameter list of the list-driven report classes: seven "Key=Value"
// lines in a fixed order.
using TVantrelPrmLst = QStringList;
enum class TVantrelPrmLstKind {
  F14Med,  // ... "PrmOssidAccTpSetChecked=0|1", "OssidAccTpIdSet=<list>"
  Fmpp,    // ... "PrmOssidAccTpChecked=0|1", "OssidAccTpId=<id>"
};
// "RepFileName=", "LPUId=" (the settings store's institution),
// "OssidHdIdBeg=", "OssidHdIdEnd=", "TppId=" (TPP_CD_OMS), then the two
// lines of the kind.
TVantrelPrmLst MakeVantrelPrmLst(const TVantrelIntfObj& obj, TVantrelPrmLstKind kind);
// The value of the line "key=..." (empty when there is none).
QString PrmLstStr(const TVantrelPrmLst& lst, const QString& key);
// The same as an integer; a value that is no integer (or no line) raises
// "Неверное значение параметра <key>: <value>".
int PrmLstInt(const TVantrelPrmLst& lst, const QString& key);
// Pattern C: the list built, the class made from (DtMdObj, list), then as
// pattern B.
using TVantrelPrmLstMake = std::function<std::unique_ptr<TRepBase>(TDtMdObj*, const TVantrelPrmLst&)>;
TVantrelRepSlotRun RunPrmLstSlot(TVantrelPrmLstKind kind, TVantrelPrmLstMake make);
