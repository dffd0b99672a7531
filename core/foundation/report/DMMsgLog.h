#pragma once
// The message-log report: a list of text lines (the problems a check, a
// load or an export found) shown as a report from a template, normally
// "MsgLog.fr3": page "Page", band "MasterData" over the lines, variables
// "RepTitle" (the title) and "Str" (the line of the current row).
#include "RepDataLink.h"
#include "RepReport.h"
#include <QObject>
#include <QStringList>

class TDtMdMsgLog : public QObject {
public:
  explicit TDtMdMsgLog(QObject* owner = nullptr);

  TfrxReport frxReport;
  TRepUserRows frxUserDataSet;       // as many rows as there are lines
  TfrxDBDataset frxUserDataLink{QStringLiteral("frxUserDataSet")};

  QString MsgTitle;
  const QStringList* MsgLines = nullptr;   // not owned

  // Shows Lines from the template FileName with the title Title (modal
  // preview); raises ERepError when the template is missing or damaged.
  void ShowMsgLst(const QString& FileName, const QString& Title, const QStringList& Lines);
  // Prepares without showing (the part of ShowMsgLst before the preview).
  void PrepareMsgLst(const QString& FileName, const QString& Title, const QStringList& Lines);
  void frxReportGetValue(const QString& VarName, QVariant& Value);
};

// The template "MsgLog.fr3" of the Report folder beside the program folder.
QString MsgLogTemplatePath();
