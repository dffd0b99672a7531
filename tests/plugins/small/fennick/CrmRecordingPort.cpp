/*
 * Writes the driver's settings, reads and method calls as text into the script shared with the
 * test, and answers them from the same script. Method results also land in FLastResult, which the
 * error queries return later without leaving a line in the log.
 */
#include "CrmRecordingPort.h"

namespace {
// Uses up the answers until one is left: {0, 1, 0} gives 0, 1, 0 and then 0 for each further call.
template <class T>
T Take(QList<T>& answers) {
  if (answers.isEmpty()) return T();
  return answers.size() > 1 ? answers.takeFirst() : answers.first();
}
QString Text(const QVariant& value) { return value.toString(); }
}  // namespace

QStringList TCrmScript::Only(const QString& kind) const {
  QStringList result;
  // The blank ends the kind, so a line without one, such as "IsOpened", is in no kind's list.
  const QString prefix = kind + QLatin1Char(' ');
  for (const QString& call : Calls)
    if (call.startsWith(prefix)) result << call.mid(prefix.size());
  return result;
}

void TCrmRecordingPort::SetSetting(TCrm10Setting setting, const QString& value) {
  Log(QStringLiteral("Setting %1=%2").arg(CrmName(setting), value));
}

void TCrmRecordingPort::SetParam(TCrm10Param param, const QVariant& value) {
  Log(QStringLiteral("Param %1=%2").arg(CrmName(param), Text(value)));
}

void TCrmRecordingPort::SetTag(int tag, const QVariant& value) {
  Log(QStringLiteral("Tag %1=%2").arg(tag).arg(Text(value)));
}

QVariant TCrmRecordingPort::Param(TCrm10Param param) {
  Log(QStringLiteral("Read ") + CrmName(param));
  return Take(FScript->Reads[CrmName(param)]);
}

int TCrmRecordingPort::Answer(const QString& name) {
  Log(QStringLiteral("Call ") + name);
  FLastResult = Take(FScript->Results[name]);
  return FLastResult;
}

int TCrmRecordingPort::Call(TCrm10Method method) {
  const QString name = CrmName(method);
  Answer(name);
  // Whether the connection opens depends on OpensOk, not on the result code. LoseConnectionAfter
  // is tested last, so it also wins over a successful Open.
  if (method == TCrm10Method::Open) FOpened = FScript->OpensOk;
  if (method == TCrm10Method::Close) FOpened = false;
  if (name == FScript->LoseConnectionAfter) FOpened = false;
  return FLastResult;
}

bool TCrmRecordingPort::IsOpened() {
  Log(QStringLiteral("IsOpened"));
  return FOpened;
}

int TCrmRecordingPort::ErrorCode() { return FLastResult; }

QString TCrmRecordingPort::ErrorDescription() { return FScript->ErrorText; }

void TCrmRecordingPort::SetProp(TCrm8Prop prop, const QVariant& value) {
  Log(QStringLiteral("Prop %1=%2").arg(CrmName(prop), Text(value)));
  // Other properties leave FLastResult alone, so ResultCode still tells of the call before them.
  if (prop == TCrm8Prop::DeviceEnabled) FLastResult = Take(FScript->Results[CrmName(prop)]);
}

QVariant TCrmRecordingPort::Prop(TCrm8Prop prop) {
  Log(QStringLiteral("Read ") + CrmName(prop));
  return Take(FScript->Reads[CrmName(prop)]);
}

int TCrmRecordingPort::Call(TCrm8Method method) { return Answer(CrmName(method)); }
