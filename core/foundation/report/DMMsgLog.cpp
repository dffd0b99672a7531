/*
 * Shows a list of strings as a report without copying them: the row source only counts rows, and
 * the value callback picks the string that belongs to the row being printed. The constructor wires
 * both, PrepareMsgLst binds them to a template, and ShowMsgLst drops the pointer to the list once
 * the preview returns.
 */
#include "DMMsgLog.h"
#include <QCoreApplication>
#include <QDir>

TDtMdMsgLog::TDtMdMsgLog(QObject* owner) : QObject(owner) {
  setObjectName(QStringLiteral("DtMdMsgLog"));
  frxUserDataLink.SetRowSource(&frxUserDataSet);
  frxReport.OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };
}

void TDtMdMsgLog::PrepareMsgLst(const QString& FileName, const QString& Title, const QStringList& Lines) {
  MsgTitle = Title;
  MsgLines = &Lines;
  frxReport.LoadFromFile(FileName, true);
  frxUserDataSet.SetRangeEndCount(int(Lines.size()));
  frxReport.ClearDataSets();
  frxReport.AddDataSet(&frxUserDataLink);
  // A template without the page and band shows its own data.
  if (TfrxReportPage* page = frxReport.FindPage(QStringLiteral("Page")))
    if (TfrxBand* band = page->FindBand(QStringLiteral("MasterData")); band && band->Kind() == TfrxBandKind::MasterData)
      band->DataSetName = frxUserDataLink.UserName();
}

void TDtMdMsgLog::ShowMsgLst(const QString& FileName, const QString& Title, const QStringList& Lines) {
  PrepareMsgLst(FileName, Title, Lines);
  frxReport.ShowReport();
  MsgLines = nullptr;  // the caller frees the lines after the call
}

void TDtMdMsgLog::frxReportGetValue(const QString& VarName, QVariant& Value) {
  if (VarName == u"RepTitle") Value = MsgTitle;
  else if (VarName == u"Str") {
    // RecNo serves as a zero-based index here. Outside the list the value is an empty string,
    // because TRepEngine::Variable raises on a value left invalid.
    const int i = frxUserDataSet.RecNo();
    Value = MsgLines && i >= 0 && i < MsgLines->size() ? (*MsgLines)[i] : QString();
  }
}

QString MsgLogTemplatePath() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Report/MsgLog.fr3"));
}
