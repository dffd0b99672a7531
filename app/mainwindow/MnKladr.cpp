/*
 * A caption picks one of four routines that follow the same path: collect the answers, take the
 * operation lock, call the classifier routine, release the lock, then report. A refused lock or a
 * failed call ends the command without log or closing message. The three commands that produce a
 * log look for its report template first, so a missing template stops them before the data is
 * changed.
 */
#include "MnKladr.h"

#include "Addr.h"
#include "AppDef.h"
#include "AppProc.h"
#include "DMKladrProc.h"
#include "DMMsgLog.h"
#include "DTools2Msg.h"
#include "LoadKladr.h"
#include "OperationLock.h"
#include "DMObj.h"
#include "VarUtils.h"

#include <QElapsedTimer>
#include <QTime>

namespace {

QString Ds(const char* text) { return QString::fromUtf8(text); }

// The message-log template of the Report folder; its absence is reported.
bool FindMsgLogTemplate(QString& path) {
  QString errMsg;
  if (FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, errMsg)) return true;
  ShowErrorMsg(errMsg);
  return false;
}

void ShowMsgLog(const QString& templatePath, const QString& title, QStringList lines) {
  // Emptiness is tested before the blank line is added, because afterwards the list would never be
  // empty and a report without records would open. The list is a copy, so the caller's log stays
  // unchanged.
  if (lines.isEmpty()) return;
  lines << QString();
  TDtMdMsgLog msgLog;
  msgLog.ShowMsgLst(templatePath, title, lines);
}

}  // namespace

// True means the command was dealt with, not that data changed: a cancelled dialog or a refused
// lock also gives true. Captions are compared exactly, so one changed letter in a menu text leads
// to false.
bool RunKladrCommand(const QString& caption, TDtMdObj* dtMdObj) {
  // Each command runs once at a time per database: refused before its
  // questions, its lock taken after them and ended before its
  // log window and closing box.
  if (OperationLockBusy(dtMdObj ? dtMdObj->Database() : nullptr, 'X', 0, caption)) return true;
  if (caption == Ds("Загрузка КЛАДР"))
    LoadKladrCmd(dtMdObj);
  else if (caption == Ds("Замена старого значения Id адреса на новый в соотвествии с КЛАДР"))
    ReplaceAddrIdCmd(dtMdObj, caption);
  else if (caption == Ds("Подстановка Id адреса по его текстовому описанию в соотвествии с КЛАДР"))
    FillAddrIdCmd(dtMdObj, caption);
  else if (caption == Ds("Обновление текстового описания КЛАДР"))
    UpdKladrDescrCmd(dtMdObj);
  else
    return false;
  return true;
}

// The DBF library decodes code page 866 itself, so there is no default
// driver to check; the code-page byte of every file is checked by the load.
void LoadKladrCmd(TDtMdObj* dtMdObj) {
  QString templatePath;
  if (!FindMsgLogTemplate(templatePath)) return;
  TfrmLoadKladr dlg(nullptr, dtMdObj);
  if (dlg.exec() != QDialog::Accepted) return;
  const QStringList regions = dlg.CheckedRegions();
  if (regions.isEmpty()) return ShowInfoMsg(Ds("Список регионов пуст"));
  QElapsedTimer timer;
  timer.start();
  int added = 0, changed = 0, deleted = 0;
  QStringList log;
  {
    // The lock can be refused here although the earlier check passed, since another session may
    // have started the command while the dialog was open. Refusal is tested first, so || keeps the
    // load from running without the lock.
    const TOperationLockHold lock(dtMdObj->Database(), 'X', 0, Ds("Загрузка КЛАДР"));
    if (lock.Refused() || !dlg.KladrProc->LoadKladr(gPrivVar->DirKLADR, regions, added, changed, deleted, log))
      return;
  }
  ShowMsgLog(templatePath, Ds("Список загруженных и измененных адресов"), log);
  // The elapsed milliseconds are added to midnight to get a time of day: 125000 ms becomes 2
  // minutes 5 seconds. The count starts after the regions are chosen, so the dialog is not
  // included.
  ShowInfoMsg(QStringList{Ds("Загрузка КЛАДР завершена"), Ds("Добавлено: %1").arg(added),
                          Ds("Изменено: %1").arg(changed), Ds("Удалено: %1").arg(deleted),
                          Ds("Время: ") + TimeToStr(QTime(0, 0).addMSecs(int(timer.elapsed())))}
                  .join(QLatin1Char('\n')));
}

void ReplaceAddrIdCmd(TDtMdObj* dtMdObj, const QString& caption) {
  QString templatePath;
  if (!FindMsgLogTemplate(templatePath)) return;
  QString code;
  if (!InputQuery(caption,
                  Ds("Укажите код адреса, который необходимо заменить в соотвествии с шаблоном: "
                     "00.000.000.000.0000.00 для адреса с улицей и 00.000.000.000.00 для адреса без улицы"),
                  code))
    return;
  // Only the presence of a dot is tested here; the code then goes to UpdAddrActual as typed.
  if (!code.contains(QLatin1Char('.'))) return ShowErrorMsg(Ds("В строке кода отсутствует разделительный символ \".\""));
  QVariant addrId = VarNull(), strtId = VarNull();
  if (!SelectAddrStreet(dtMdObj, addrId, strtId)) return;
  TDtMdKladrProc proc(nullptr, dtMdObj);
  QStringList log;
  {
    const TOperationLockHold lock(dtMdObj->Database(), 'X', 0, caption);
    if (lock.Refused() || !proc.UpdAddrActual(code, addrId, log, strtId)) return;
  }
  ShowMsgLog(templatePath, Ds("Список пациентов/участков с откорректированными адресами"), log);
  ShowInfoMsg(Ds("Замена старого значения Id адреса на новый проведена успешно"));
}

void FillAddrIdCmd(TDtMdObj* dtMdObj, const QString& caption) {
  QString templatePath;
  if (!FindMsgLogTemplate(templatePath)) return;
  // Empty input is a valid answer here, so only cancelling the question stops the command.
  QString uchCdList;
  if (!InputQuery(caption,
                  Ds("Оставьте поле пустым для всех участков или введите коды участков, разделенные запятыми. "
                     "Например: 1, 3"),
                  uchCdList))
    return;
  TDtMdKladrProc proc(nullptr, dtMdObj);
  QStringList log;
  {
    const TOperationLockHold lock(dtMdObj->Database(), 'X', 0, caption);
    if (lock.Refused() || !proc.UpdPrsAddrIdFromKladr(uchCdList, log)) return;
  }
  ShowMsgLog(templatePath, Ds("Список пациентов с откорректированными Id адресов"), log);
  ShowInfoMsg(Ds("Подстановка Id адресов пациентов проведена успешно"));
}

void UpdKladrDescrCmd(TDtMdObj* dtMdObj) {
  // No template is looked up, because UpdKladrDescr returns no log lines to show.
  if (!AskOkCancel(Ds("Обновить описание КЛАДР?"))) return;
  TDtMdKladrProc proc(nullptr, dtMdObj);
  {
    const TOperationLockHold lock(dtMdObj->Database(), 'X', 0, Ds("Обновление текстового описания КЛАДР"));
    if (lock.Refused() || !proc.UpdKladrDescr()) return;
  }
  ShowInfoMsg(Ds("Описание КЛАДР успешно обновлено"));
}
