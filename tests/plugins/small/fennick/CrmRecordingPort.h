#pragma once
// TCrmRecordingPort: a version-10 port that answers from a script and
// records every call in order ("Setting Port=0", "Param Price=10",
// "Tag 1021=...", "Read ShiftState", "Call OpenReceipt", "IsOpened").
#include "CrmPort10.h"

#include <QMap>
#include <QStringList>
#include <QVariantList>
#include <memory>

struct TCrmScript {
  QStringList Calls;
  // Answers by role name, given in order; the last one repeats. A read
  // without answers gives an empty value, a method without answers 0.
  QMap<QString, QVariantList> Reads;
  QMap<QString, QList<int>> Results;
  bool OpensOk = true;
  QString LoseConnectionAfter;  // a method after which the connection reads as closed
  QString ErrorText = QStringLiteral("Ошибка связи");

  // The calls of one kind ("Call", "Read" ...), without the kind.
  QStringList Only(const QString& kind) const;
};

class TCrmRecordingPort : public TCrmPort10 {
public:
  explicit TCrmRecordingPort(std::shared_ptr<TCrmScript> script) : FScript(std::move(script)) {}

  void SetSetting(TCrm10Setting setting, const QString& value) override;
  void SetParam(TCrm10Param param, const QVariant& value) override;
  void SetTag(int tag, const QVariant& value) override;
  QVariant Param(TCrm10Param param) override;
  int Call(TCrm10Method method) override;
  bool IsOpened() override;
  int ErrorCode() override;
  QString ErrorDescription() override;

private:
  void Log(const QString& text) { FScript->Calls << text; }

  std::shared_ptr<TCrmScript> FScript;
  bool FOpened = false;
  int FLastResult = 0;
};
