#pragma once
// TCrmRecordingPort: a register of either family that answers from a
// script and records every call in order ("Setting Port=0", "Param
// Price=10", "Tag 1021=...", "Prop Mode=1", "Read ShiftState", "Call
// OpenReceipt", "IsOpened").
#include "CrmControl8.h"
#include "CrmPort10.h"

#include <QMap>
#include <QStringList>
#include <QVariantList>
#include <memory>

struct TCrmScript {
  QStringList Calls;
  // Answers by role name, given in order; the last one repeats. A read
  // without answers gives an empty value, a method without answers 0
  // (version 8: setting DeviceEnabled answers from Results too).
  QMap<QString, QVariantList> Reads;
  QMap<QString, QList<int>> Results;
  bool OpensOk = true;
  QString LoseConnectionAfter;  // a method after which the connection reads as closed
  QString ErrorText = QStringLiteral("Ошибка связи");

  // The calls of one kind ("Call", "Read" ...), without the kind.
  QStringList Only(const QString& kind) const;
};

class TCrmRecordingPort : public TCrmPort10, public TCrmControl8 {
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

  void SetProp(TCrm8Prop prop, const QVariant& value) override;
  QVariant Prop(TCrm8Prop prop) override;
  int Call(TCrm8Method method) override;
  int ResultCode() override { return FLastResult; }
  QString ResultDescription() override { return FScript->ErrorText; }
  int BadParam() override { return 17; }
  QString BadParamDescription() override { return QStringLiteral("Цена"); }

private:
  int Answer(const QString& name);
  void Log(const QString& text) { FScript->Calls << text; }

  std::shared_ptr<TCrmScript> FScript;
  bool FOpened = false;
  int FLastResult = 0;
};
