/*
 * Sends one text, with an optional attachment, to the recipients of a list by running an outside
 * mail program once per queued message. btnOkClick copies the fields into members, compares the
 * recipients with the MAILSENT rows stored under the message's key and builds a queue of list
 * indexes. SendNext prepares a job, records it with state 0 and starts the process; the process
 * signals lead to RunEnded, which judges the result, sets state 1 or deletes the row, and after a
 * success calls SendNext again. FQueue, FNext, FKey, FJob and FProc carry the run from one event
 * handler to the next. SendByMailAgent and SendByMailProgram share the preparing and judging steps
 * but block until the program ends and write no rows.
 */
#include "PostEMailMessage.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppType.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "LongWork.h"
#include "OutFileSet.h"
#include "PrsEMailLst.h"
#include "WriteScope.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

TfrmPostEMailMessage* gfrmPostEMailMessage = nullptr;

TfrmPostEMailMessage::TfrmPostEMailMessage(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPostEMailMessage"));
  setWindowTitle(QStringLiteral("Почтовое сообщение"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  cmbBxRecipLst = new QComboBox(this);
  cmbBxRecipLst->setObjectName(QStringLiteral("cmbBxRecipLst"));
  edSubject = new QLineEdit(this);
  edSubject->setObjectName(QStringLiteral("edSubject"));
  auto* fileRow = new QHBoxLayout;
  edAttachment = new QLineEdit(this);
  edAttachment->setObjectName(QStringLiteral("edAttachment"));
  spBtnAttachment = new QToolButton(this);
  spBtnAttachment->setObjectName(QStringLiteral("spBtnAttachment"));
  spBtnAttachment->setText(QStringLiteral("..."));
  spBtnAttachment->setToolTip(QStringLiteral("Выбрать файл"));
  fileRow->addWidget(edAttachment, 1);
  fileRow->addWidget(spBtnAttachment);
  form->addRow(QStringLiteral("Получатель:"), cmbBxRecipLst);
  form->addRow(QStringLiteral("Тема:"), edSubject);
  form->addRow(QStringLiteral("Файл:"), fileRow);
  lay->addLayout(form);
  auto* method = new QGroupBox(QStringLiteral("Почтовый клиент"), this);
  method->setObjectName(QStringLiteral("rdGrpMethod"));
  auto* methodLay = new QHBoxLayout(method);
  rdGrpMethod = new QButtonGroup(method);
  const QStringList items{QStringLiteral("Почтовая служба системы"), QStringLiteral("Почтовая программа")};
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], method);
    b->setObjectName(QStringLiteral("rdGrpMethodItem%1").arg(i));
    // The button id is the method number that Prepare and the check box rule test: 0 for the
    // system's mail agent, 1 for the mail program.
    rdGrpMethod->addButton(b, i);
    methodLay->addWidget(b);
  }
  rdGrpMethod->button(0)->setChecked(true);
  lay->addWidget(method);
  chBxOpenEMailClient = new QCheckBox(QStringLiteral("Открыть почтовый клиент перед отправкой"), this);
  chBxOpenEMailClient->setObjectName(QStringLiteral("chBxOpenEMailClient"));
  chBxOpenEMailClient->setEnabled(false);  // the mail agent opens no client
  // A change of method toggles two buttons, one off and one on; only the one going on decides the
  // check box.
  connect(rdGrpMethod, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) chBxOpenEMailClient->setEnabled(id == 1);
  });
  lay->addWidget(chBxOpenEMailClient);
  lay->addWidget(new QLabel(QStringLiteral("Текст сообщения:"), this));
  memMessage = new QPlainTextEdit(this);
  memMessage->setObjectName(QStringLiteral("memMessage"));
  lay->addWidget(memMessage, 1);
  auto* buttons = new QHBoxLayout;
  lblProgress = new QLabel(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  buttons->addWidget(lblProgress);
  buttons->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  lay->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  FLimit = new QTimer(this);
  FLimit->setSingleShot(true);
  // The timer only marks the run and kills the process. The finished signal that follows still
  // takes the normal way into RunEnded, which then sees TimedOut.
  connect(FLimit, &QTimer::timeout, this, [this] {
    if (!FProc) return;
    FTimedOut = true;
    FProc->kill();
  });
  connect(spBtnAttachment, &QToolButton::clicked, this, [this] { spBtnAttachmentClick(); });
  resize(634, 372);
  // FormCreate
  RecipName.clear();
  RecipAddr.clear();
  Subject = QStringLiteral("Тема сообщения");
}

TfrmPostEMailMessage::~TfrmPostEMailMessage() = default;

// Fills the fields afresh from RecipLst and Subject when the program shows the dialog. The
// attachment field is not touched and keeps its last text.
void TfrmPostEMailMessage::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous event comes from the window system, for example on restoring a minimised window;
  // refilling then would wipe what the user has typed.
  if (event->spontaneous()) return;
  cmbBxRecipLst->clear();
  const int count = RecipLst ? RecipLst->Items.Count() : 0;
  for (int i = 0; i < count; ++i) cmbBxRecipLst->addItem(RecipLst->Items.Strings(i));
  cmbBxRecipLst->setCurrentIndex(count > 0 ? 0 : -1);
  edSubject->setText(Subject);
  memMessage->clear();
  // The greeting names a person, and the same text goes to the whole list, so it is offered only
  // when there is exactly one recipient.
  if (count == 1) memMessage->setPlainText(QStringLiteral("Уважаемый(ая) %1!").arg(RecipLst->Items.Strings(0)));
  lblProgress->clear();
}

// While a send runs the dialog must stay: it owns the process, the queue and the timer that the
// next step needs.
void TfrmPostEMailMessage::reject() {
  if (Sending()) return;
  TFormBase::reject();
}

void TfrmPostEMailMessage::closeEvent(QCloseEvent* event) {
  if (Sending()) {
    event->ignore();
    return;
  }
  TFormBase::closeEvent(event);
}

// Closes an idle dialog, but during a send only asks for a stop. The message under way is finished
// and recorded first, since SendNext looks at FStop before it starts another.
void TfrmPostEMailMessage::btnCancelClick() {
  if (!Sending()) return reject();
  FStop = true;
  if (FWork) FWork->Cancel();
}

// Identifies a message by subject, text and attachment path, so pressing "Ok" again with the same
// content finds the rows of the earlier run, while a changed letter starts with none.
QString TfrmPostEMailMessage::MessageKey(const QString& subject, const QString& text, const QString& attachment) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  // Each part with its length, so no two splits of one text give one key.
  for (const QString& part : {subject, text, attachment}) {
    // "ab" and "c" are hashed as "2:ab1:c", "a" and "bc" as "1:a2:bc". The length is that of the
    // UTF-8 bytes, not of the characters.
    const QByteArray bytes = part.toUtf8();
    h.addData(QByteArray::number(bytes.size()) + ':');
    h.addData(bytes);
  }
  return QString::fromLatin1(h.result().toHex());
}

// Switches between editing and sending. FWork exists just for the busy time, and a repeated call
// with true keeps the one already there.
void TfrmPostEMailMessage::SetBusy(bool busy) {
  // btnCancel is left out on purpose of the stop: it has to stay usable during a send. The parent
  // of button 0 is the group box, so both method buttons go with it.
  for (QWidget* w : std::initializer_list<QWidget*>{cmbBxRecipLst, edSubject, edAttachment, spBtnAttachment,
                                                    rdGrpMethod->button(0)->parentWidget(), memMessage, btnOk})
    w->setEnabled(!busy);
  chBxOpenEMailClient->setEnabled(!busy && rdGrpMethod->checkedId() == 1);
  // The send is the dialog's long work; the stop is polled between messages.
  if (!busy)
    FWork.reset();
  else if (!FWork)
    FWork = std::make_unique<TLongWork>(this, [this] { return lblProgress->text(); }, false);
}

void TfrmPostEMailMessage::ShowProgress() {
  const int count = RecipLst ? RecipLst->Items.Count() : 0;
  lblProgress->setText(QStringLiteral("Отправлено %1 из %2").arg(FSent).arg(count));
}

// Runs one statement on the MAILSENT row of recipient i in a write transaction of its own. The
// commit at once makes the state outlive a later failure of the program or of the run. The three
// parameters are the row's key, so the SQL passed in must use these names.
void TfrmPostEMailMessage::Record(const QString& sql, int i) {
  TWriteScope scope(DtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
  DtMdObj->RunShared(sql,
                     {{QStringLiteral("MLS_KEY"), FKey},
                      {QStringLiteral("PRS_CD"), RecipLst->PrsCdOf(i)},
                      {QStringLiteral("MLS_EMAIL"), RecipLst->EMailOf(i)}},
                     true)
      ->Close();
  scope.Commit();
}

void TfrmPostEMailMessage::spBtnAttachmentClick() {
  // Made on first use: a file dialog reads its folder when it is made.
  if (!OpenDialog) {
    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
  }
  OpenDialog->selectFile(edAttachment->text());
  // Cancelling the file dialog leaves the path in the field as it was.
  if (OpenDialog->exec() == QDialog::Accepted && !OpenDialog->selectedFiles().isEmpty())
    edAttachment->setText(OpenDialog->selectedFiles().constFirst());
}

// Checks the input, then sorts the recipients into sent, unconfirmed and new by their stored
// state, and starts the run with those still to be served. It relies on the record rather than on
// the earlier queue, which is how a stopped or refused run is resumed.
void TfrmPostEMailMessage::btnOkClick() {
  if (Sending()) return;
  Subject = edSubject->text();
  if (Subject.isEmpty() && !AskYesNo(QStringLiteral("Не указана тема сообщения. Все равно отправить?"))) return;
  const int count = RecipLst ? RecipLst->Items.Count() : 0;
  if (count == 0) throw Exception(QStringLiteral("Нет получателей с адресом электронной почты."));
  const QString attachment = edAttachment->text();
  // The mail program gets subject and file name inside quoted parts separated by semicolons (see
  // PrepareProgram), so either character would break its command line. The check holds for both
  // methods.
  const auto unsafe = [](const QString& s) { return s.contains(QLatin1Char('"')) || s.contains(QLatin1Char(';')); };
  if (unsafe(Subject) || unsafe(attachment))
    throw Exception(QStringLiteral("Тема и имя файла не должны содержать символы \" и ;"));
  if (!DtMdObj) throw Exception(QStringLiteral("Нет подключения к базе данных."));
  // The run works on these copies, not on the fields, so each message of it carries the content
  // that FKey was made from.
  FText = memMessage->toPlainText();
  FAttachment = attachment;
  FOpenClient = chBxOpenEMailClient->isEnabled() && chBxOpenEMailClient->isChecked();
  FMethod = rdGrpMethod->checkedId();
  FKey = MessageKey(Subject, FText, FAttachment);
  // What the record holds of this message: each recipient's state.
  QMap<QPair<int, QString>, int> states;
  {
    // The transaction ends with this block, before the questions below, so none is held open while
    // the user thinks.
    TWriteScope scope(DtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT PRS_CD, MLS_EMAIL, MLS_STATE FROM MAILSENT WHERE MLS_KEY = :MLS_KEY"),
        {{QStringLiteral("MLS_KEY"), FKey}}, true);
    for (; !q->Eof(); q->Next()) states.insert({q->Fields(0).AsInteger(), q->Fields(1).AsString()}, q->Fields(2).AsInteger());
    q->Close();
    scope.Commit();
  }
  std::vector<int> fresh, unconfirmed;
  QStringList unconfirmedNames;
  QSet<QPair<int, QString>> seen;
  int sent = 0;
  for (int i = 0; i < count; ++i) {
    const QPair<int, QString> who{RecipLst->PrsCdOf(i), RecipLst->EMailOf(i)};
    if (seen.contains(who)) continue;  // one message per patient and address
    seen.insert(who);
    // 1 means confirmed, 0 means started without a known outcome, and -1 stands for no row, which
    // makes the recipient a new one.
    const int state = states.value(who, -1);
    if (state == 1) ++sent;
    else if (state == 0) {
      unconfirmed.push_back(i);
      unconfirmedNames << RecipLst->Items.Strings(i);
    } else fresh.push_back(i);
  }
  if (sent > 0 &&
      !AskYesNo(QStringLiteral("Это сообщение уже отправлено %1 из %2 получателям. Отправить остальным?").arg(sent).arg(count)))
    return;
  // Only the user can tell whether these messages went out. On "no" they are left out of the queue
  // and keep their rows at 0.
  if (!unconfirmed.empty() &&
      AskYesNo(QStringLiteral("Передача не подтверждена: %1. Отправить им ещё раз?").arg(unconfirmedNames.join(QStringLiteral(", ")))))
    fresh.insert(fresh.end(), unconfirmed.begin(), unconfirmed.end());
  // Brings back the list order after the append: new {0, 3} and unconfirmed {1} give {0, 3, 1},
  // sorted {0, 1, 3}.
  std::sort(fresh.begin(), fresh.end());
  FQueue = fresh;
  FNext = 0;
  // Counts on from the earlier runs: with 2 already sent out of 5, the progress starts at 2 of 5.
  FSent = sent;
  FStop = false;
  ShowProgress();
  // Nothing is left to send, either because it is all confirmed or because the user declined to
  // repeat the unconfirmed ones.
  if (FQueue.empty()) {
    SetModalResult(QDialog::Accepted);
    return;
  }
  SetBusy(true);
  SendNext();
}

bool TfrmPostEMailMessage::Prepare(int method, const QString& addr, TMailJob& job) {
  return method == 1 ? PrepareProgram(addr, FOpenClient, FAttachment, FText, Subject, job)
                     : PrepareAgent(addr, FAttachment, FText, Subject, job);
}

// One step of the chain: it starts at most one process and returns without waiting, and RunEnded
// calls it again after a success. Every way out that starts no process has to call SetBusy(false),
// or the fields would stay locked.
void TfrmPostEMailMessage::SendNext() {
  try {
    // The last message recorded: done, whatever was pressed meanwhile.
    if (FNext >= FQueue.size()) {
      SetBusy(false);
      done(QDialog::Accepted);
      return;
    }
    // The remaining recipients have no new rows yet, so "Ok" with the same content offers to send
    // to them.
    if (FStop) {
      SetBusy(false);
      ShowInfoMsg(QStringLiteral("Отправка остановлена: отправлено %1 из %2.").arg(FSent).arg(RecipLst->Items.Count()));
      return;
    }
    const int i = FQueue[FNext];
    RecipName = RecipLst->Items.Strings(i);
    RecipAddr = RecipLst->EMailOf(i);
    TMailJob job;
    // Prepare has already told the user why. It runs before the record is written, so a message
    // that could not be built leaves no row at 0.
    if (!Prepare(FMethod, RecipAddr, job)) {
      SetBusy(false);
      return;
    }
    // Recorded before the program starts: a kill leaves the row at 0.
    Record(QStringLiteral("UPDATE OR INSERT INTO MAILSENT (MLS_KEY, PRS_CD, MLS_EMAIL, MLS_STATE, MLS_DT) VALUES "
                          "(:MLS_KEY, :PRS_CD, :MLS_EMAIL, 0, CURRENT_TIMESTAMP) MATCHING (MLS_KEY, PRS_CD, MLS_EMAIL)"),
           i);
    // FJob must live as long as the process: it owns the temporary text file that the mail program
    // reads.
    FJob = std::move(job);
    FTimedOut = false;
    FProc = new QProcess(this);
    FProc->setProgram(FJob.Program);
    FProc->setArguments(FJob.Args);
    FProc->setProcessChannelMode(QProcess::MergedChannels);
    // The handlers are connected before start(), since a failed start may be reported from within
    // that call.
    connect(FProc, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
      TRunResult r;
      r.Started = true;
      r.TimedOut = FTimedOut;
      r.Output = QString::fromLocal8Bit(FProc->readAll()).trimmed();
      // A crashed process may report code 0; it is raised to 1 so that it cannot pass for a
      // success. A crash with code 9 stays 9.
      r.Code = status != QProcess::NormalExit ? std::max(code, 1) : code;
      RunEnded(r);
    });
    connect(FProc, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
      // A process that never started sends no finished signal, so this is its only way to
      // RunEnded. After other errors finished still comes, and reacting here too would end the run
      // twice.
      if (e == QProcess::FailedToStart) RunEnded(TRunResult{});
    });
    connect(FProc, &QProcess::started, this, [this] {
      if (!FJob.Input.isEmpty()) FProc->write(FJob.Input);
      // The agent reads the message from standard input up to its end; without closing the channel
      // it would wait until the time limit.
      FProc->closeWriteChannel();
    });
    // Started before the process, so that RunEnded can stop it even when the start fails at once.
    // A negative limit means no timer at all.
    if (FJob.TimeoutMs >= 0) FLimit->start(FJob.TimeoutMs);
    FProc->start();
  } catch (const std::exception& e) {
    SetBusy(false);
    AppHandleException(this, e);
  }
}

// Takes the outcome of the process started by SendNext, records it and moves on. A refusal or an
// exception ends the run with the fields unlocked; FNext then does not advance.
void TfrmPostEMailMessage::RunEnded(const TRunResult& r) {
  if (!FProc) return;
  FLimit->stop();
  FProc->disconnect(this);
  // This runs inside a signal of the process, so the object may be deleted only after control is
  // back in the event loop.
  FProc->deleteLater();
  FProc = nullptr;
  // Moved into a local, the job keeps its temporary file until this method returns, and FJob is
  // free for the next message.
  const TMailJob job = std::move(FJob);
  FJob = TMailJob();
  const int i = FQueue[FNext];
  try {
    const bool ok = JudgeRun(job, r);
    if (!ok) {
      // Refused: no record, the dialog stays; "Ok" goes on from here.
      Record(QStringLiteral("DELETE FROM MAILSENT WHERE MLS_KEY = :MLS_KEY AND PRS_CD = :PRS_CD AND MLS_EMAIL = :MLS_EMAIL"), i);
      SetBusy(false);
      return;
    }
    // If this update fails, the row stays at 0 and the recipient is reported as unconfirmed on the
    // next "Ok", not silently sent to again.
    Record(QStringLiteral("UPDATE MAILSENT SET MLS_STATE = 1, MLS_DT = CURRENT_TIMESTAMP WHERE MLS_KEY = :MLS_KEY AND "
                          "PRS_CD = :PRS_CD AND MLS_EMAIL = :MLS_EMAIL"),
           i);
  } catch (const std::exception& e) {
    SetBusy(false);
    AppHandleException(this, e);
    return;
  }
  ++FSent;
  ++FNext;
  ShowProgress();
  SendNext();
}

// Tests for characters that the two transports cannot carry, not for full address syntax. A
// leading "-" could be read as an option, a line break would start a new header, a comma would
// make two recipients, and quotes or ";" would split the mail program's argument.
bool TfrmPostEMailMessage::IsPlainAddress(const QString& addr) {
  if (addr.isEmpty() || addr.startsWith(QLatin1Char('-')) || !addr.contains(QLatin1Char('@'))) return false;
  for (const QChar c : addr)
    if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('"') || c == QLatin1Char('\'') ||
        c == QLatin1Char(';') || c == QLatin1Char(','))
      return false;
  return true;
}

// The blocking counterpart of SendNext and RunEnded, with the same handling of output and exit
// code. A timeout of -1 waits without limit.
TfrmPostEMailMessage::TRunResult TfrmPostEMailMessage::RunProcess(const QString& program, const QStringList& args,
                                                                   const QByteArray& input, int timeoutMs) {
  TRunResult r;
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start();
  if (!p.waitForStarted(-1)) return r;
  r.Started = true;
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  if (!p.waitForFinished(timeoutMs)) {
    r.TimedOut = true;
    p.kill();
    // The second wait lets the killed process end, so that its output and exit status can be read
    // below.
    p.waitForFinished(-1);
  }
  r.Output = QString::fromLocal8Bit(p.readAll()).trimmed();
  r.Code = p.exitStatus() != QProcess::NormalExit ? std::max(p.exitCode(), 1) : p.exitCode();
  return r;
}

// Turns a run into yes or no and shows the reason for a no. Success needs a start, an end within
// the limit and code 0.
bool TfrmPostEMailMessage::JudgeRun(const TMailJob& job, const TRunResult& r) {
  if (job.Agent) {
    if (r.Started && !r.TimedOut && r.Code == 0) return true;
    // The agent's own output serves as the reason, unless it did not start; after a timeout it is
    // added behind the waiting time. The code shown is -1 when there is no exit code to report.
    QString answer = r.Output;
    if (!r.Started) answer = QStringLiteral("программа %1 не запускается").arg(job.Program);
    else if (r.TimedOut)
      answer = QStringLiteral("нет ответа за %1 с%2").arg(cMailRunTimeoutMs / 1000).arg(answer.isEmpty() ? QString() : "; " + answer);
    ShowErrorMsg(QStringLiteral("Сообщение для %1 не принято почтовой службой (код %2): %3")
                     .arg(job.To)
                     .arg(r.Started && !r.TimedOut ? r.Code : -1)
                     .arg(answer));
    return false;
  }
  if (!r.Started) {
    ShowErrorMsg(QStringLiteral("Ошибка при выполнении процесса: %1").arg((QStringList(job.Program) + job.Args).join(QLatin1Char(' '))));
    return false;
  }
  // The constant fits here because a job with the editor open has no limit and so cannot time out.
  if (r.TimedOut) {
    ShowErrorMsg(QStringLiteral("Почтовая программа не завершилась за %1 с").arg(cMailRunTimeoutMs / 1000));
    return false;
  }
  if (r.Code != 0) {
    ShowErrorMsg(QStringLiteral("Почтовая программа завершилась с кодом %1").arg(r.Code));
    return false;
  }
  return true;
}

namespace {
// Base64 in lines of 76 characters.
QByteArray mailBase64Lines(const QByteArray& data) {
  const QByteArray b64 = data.toBase64();
  QByteArray out;
  // 100 bytes give 136 characters, hence lines of 76 and 60. Empty data gives no line at all.
  for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + '\n';
  return out;
}

// A header text as UTF-8 encoded words of at most 39 bytes each (a line
// stays under 76 characters), folded onto continuation lines; a character is
// never split between two words.
QByteArray mailEncodedWords(const QString& text) {
  QByteArray out;
  QByteArray chunk;
  const auto flush = [&] {
    if (chunk.isEmpty()) return;
    if (!out.isEmpty()) out += "\n ";
    out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
    chunk.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QByteArray ch = text.mid(i, n).toUtf8();
    // 39 bytes make 52 base64 characters without padding, 64 with the word's frame and 73 behind
    // "Subject: ". Of 20 Cyrillic letters at 2 bytes each, 19 fill the first word with 38 bytes
    // and the last one opens a second.
    if (chunk.size() + ch.size() > 39) flush();
    chunk += ch;
    // Steps over the low half of a surrogate pair, which was taken together with the high half.
    i += n - 1;
  }
  flush();
  return out;
}

// The file name parameter: quoted when plain printable ASCII, else in the
// extended (RFC 2231) form, percent-encoded UTF-8.
QByteArray mailFileNameParam(const QString& name) {
  bool plain = !name.isEmpty();
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == QLatin1Char('"') || c == QLatin1Char('\\')) plain = false;
  if (plain) return "filename=\"" + name.toLatin1() + '"';
  return "filename*=UTF-8''" + name.toUtf8().toPercentEncoding();
}
}  // namespace

QByteArray TfrmPostEMailMessage::MimeMessage(const QString& addr, const QString& subject, const QString& text,
                                             const QString& attachmentName, const QByteArray& attachment) {
  QByteArray m = "To: " + addr.toLatin1() + '\n';
  m += "Subject: " + mailEncodedWords(subject) + '\n';
  m += "MIME-Version: 1.0\n";
  // Headers and body in one piece: without an attachment they simply continue the message's own
  // headers, with one they become the first part of the multipart body.
  const QByteArray textPart = "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: base64\n\n" +
                              mailBase64Lines(text.toUtf8());
  if (attachmentName.isEmpty()) return m + textPart;
  // A boundary that no base64 line nor header of the parts can hold.
  const QByteArray boundary = "=_corvina_" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
  m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\n\n";
  m += "--" + boundary + '\n' + textPart;
  m += "--" + boundary + '\n';
  m += "Content-Type: application/octet-stream\n";
  m += "Content-Transfer-Encoding: base64\n";
  m += "Content-Disposition: attachment; " + mailFileNameParam(attachmentName) + "\n\n";
  m += mailBase64Lines(attachment);
  m += "--" + boundary + "--\n";
  return m;
}

QString TfrmPostEMailMessage::AgentAddress(const QString& addr, QString& why) {
  const qsizetype at = addr.lastIndexOf(QLatin1Char('@'));
  const QString local = addr.left(at);
  for (const QChar c : local)
    if (c.unicode() < 0x21 || c.unicode() > 0x7e) {
      why = QStringLiteral("имя до @ должно быть латиницей");
      return QString();
    }
  const QByteArray domain = QUrl::toAce(addr.mid(at + 1));
  if (domain.isEmpty()) {
    why = QStringLiteral("домен не переводится в IDN");
    return QString();
  }
  return local + QLatin1Char('@') + QString::fromLatin1(domain);
}

// Ties the temporary text file to the life of the job: the file is removed when the last holder of
// the pointer goes, on success, refusal and exception alike.
struct TfrmPostEMailMessage::TMsgFile {
  QString Path;
  ~TMsgFile() { QFile::remove(Path); }
};

bool TfrmPostEMailMessage::SendByMailAgent(const QString& /*name*/, const QString& addr, bool /*openClient*/,
                                           const QString& attachment, const QString& text, const QString& subject) {
  TMailJob job;
  return PrepareAgent(addr, attachment, text, subject, job) &&
         JudgeRun(job, RunProcess(job.Program, job.Args, job.Input, job.TimeoutMs));
}

bool TfrmPostEMailMessage::SendByMailProgram(const QString& /*name*/, const QString& addr, bool openClient,
                                             const QString& attachment, const QString& text, const QString& subject) {
  TMailJob job;
  return PrepareProgram(addr, openClient, attachment, text, subject, job) &&
         JudgeRun(job, RunProcess(job.Program, job.Args, job.Input, job.TimeoutMs));
}

// Builds the job for the system's agent, with the whole message as its input. The job is filled
// only after the address and the attachment have passed, so on false it is unchanged.
bool TfrmPostEMailMessage::PrepareAgent(const QString& addr, const QString& attachment, const QString& text,
                                        const QString& subject, TMailJob& job) {
  if (!IsPlainAddress(addr.trimmed())) {
    ShowErrorMsg(QStringLiteral("Недопустимый адрес: %1").arg(addr));
    return false;
  }
  QString why;
  const QString to = AgentAddress(addr.trimmed(), why);
  if (to.isEmpty()) {
    ShowErrorMsg(QStringLiteral("Адрес %1 не может быть передан почтовой службе: %2").arg(addr.trimmed(), why));
    return false;
  }
  QByteArray data;
  QString fileName;
  // A blank path leaves fileName empty, which makes MimeMessage write a plain text message.
  if (!attachment.trimmed().isEmpty()) {
    QFile f(attachment);
    if (!OpenToRead(f)) {
      ShowErrorMsg(QStringLiteral("Не удалось прочитать файл вложения: %1").arg(attachment));
      return false;
    }
    data = f.readAll();
    fileName = QFileInfo(attachment).fileName();
  }
  QString program = gPrivVar ? gPrivVar->Sendmail.trimmed() : QString();
  if (program.isEmpty()) program = QStringLiteral("/usr/sbin/sendmail");
  job.Agent = true;
  job.To = to;
  job.Program = program;
  // -t: the recipients from the To header; -i: a line of a lone "." is text.
  job.Args = QStringList{QStringLiteral("-t"), QStringLiteral("-i")};
  job.Input = MimeMessage(to, subject, text, fileName, data);
  job.TimeoutMs = cMailRunTimeoutMs;
  return true;
}

// Builds the job for the configured mail program, which takes its orders from the command line and
// the text from a file; Input stays empty.
bool TfrmPostEMailMessage::PrepareProgram(const QString& addr, bool openClient, const QString& attachment,
                                          const QString& text, const QString& subject, TMailJob& job) {
  const QString to = addr.trimmed();
  if (!IsPlainAddress(to)) {
    ShowErrorMsg(QStringLiteral("Недопустимый адрес: %1").arg(addr));
    return false;
  }
  const QString program = gPrivVar ? gPrivVar->MailProgram.trimmed() : QString();
  if (program.isEmpty()) {
    ShowErrorMsg(QStringLiteral("Почтовая программа не указана в настройках"));
    return false;
  }
  const QString editPart = openClient ? QStringLiteral(";EDIT") : QString();
  const QString filePart =
      attachment.trimmed().isEmpty() ? QString() : QStringLiteral(";FILE=\"%1\"").arg(attachment);
  // The text in a file of a name of its own, written whole and gone once
  // the program has ended.
  const QString msgPath = QDir(QDir::tempPath())
                              .filePath(QStringLiteral("MsgFile.%1.txt").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
  try {
    WriteFileWhole(msgPath, text.toUtf8());
  } catch (const Exception& e) {
    ShowFailureMsg(QStringLiteral("Сообщение не передано почтовой программе"), e);
    return false;
  }
  job.File = std::make_shared<TMsgFile>();
  job.File->Path = msgPath;
  job.To = to;
  job.Program = program;
  // With a file and the editor the order is TEXT, FILE, EDIT, SEND. The five values go into one
  // arg() call, which replaces in a single pass, so a "%1" inside a subject is left as text.
  job.Args = QStringList{
      QStringLiteral("/NOLOGO"),
      QStringLiteral("/MAILTO=%1;SUBJECT=\"%2\";TEXT=\"%3\"%4%5;SEND").arg(to, subject, msgPath, filePart, editPart),
      QStringLiteral("/EXIT")};
  // With the editor open the user takes his time; a plain send has a limit.
  job.TimeoutMs = openClient ? -1 : cMailRunTimeoutMs;
  return true;
}
