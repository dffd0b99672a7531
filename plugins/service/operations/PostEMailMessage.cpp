#include "PostEMailMessage.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "OutFileSet.h"
#include "PrsEMailLst.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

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
    rdGrpMethod->addButton(b, i);
    methodLay->addWidget(b);
  }
  rdGrpMethod->button(0)->setChecked(true);
  lay->addWidget(method);
  chBxOpenEMailClient = new QCheckBox(QStringLiteral("Открыть почтовый клиент перед отправкой"), this);
  chBxOpenEMailClient->setObjectName(QStringLiteral("chBxOpenEMailClient"));
  chBxOpenEMailClient->setEnabled(false);  // the mail agent opens no client
  connect(rdGrpMethod, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) chBxOpenEMailClient->setEnabled(id == 1);
  });
  lay->addWidget(chBxOpenEMailClient);
  lay->addWidget(new QLabel(QStringLiteral("Текст сообщения:"), this));
  memMessage = new QPlainTextEdit(this);
  memMessage->setObjectName(QStringLiteral("memMessage"));
  lay->addWidget(memMessage, 1);
  auto* buttons = new QHBoxLayout;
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
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(spBtnAttachment, &QToolButton::clicked, this, [this] { spBtnAttachmentClick(); });
  resize(634, 372);
  // FormCreate
  RecipName.clear();
  RecipAddr.clear();
  Subject = QStringLiteral("Тема сообщения");
}

void TfrmPostEMailMessage::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  cmbBxRecipLst->clear();
  const int count = RecipLst ? RecipLst->Items.Count() : 0;
  for (int i = 0; i < count; ++i) cmbBxRecipLst->addItem(RecipLst->Items.Strings(i));
  cmbBxRecipLst->setCurrentIndex(count > 0 ? 0 : -1);
  edSubject->setText(Subject);
  memMessage->clear();
  if (count == 1) memMessage->setPlainText(QStringLiteral("Уважаемый(ая) %1!").arg(RecipLst->Items.Strings(0)));
  SentCount = 0;
}

void TfrmPostEMailMessage::spBtnAttachmentClick() {
  // Made on first use: a file dialog reads its folder when it is made.
  if (!OpenDialog) {
    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
  }
  OpenDialog->selectFile(edAttachment->text());
  if (OpenDialog->exec() == QDialog::Accepted && !OpenDialog->selectedFiles().isEmpty())
    edAttachment->setText(OpenDialog->selectedFiles().constFirst());
}

void TfrmPostEMailMessage::btnOkClick() {
  Subject = edSubject->text();
  if (Subject.isEmpty() && !AskYesNo(QStringLiteral("Не указана тема сообщения. Все равно отправить?"))) return;
  const int count = RecipLst ? RecipLst->Items.Count() : 0;
  if (count == 0) throw Exception(QStringLiteral("Нет получателей с адресом электронной почты."));
  const QString attachment = edAttachment->text();
  const auto unsafe = [](const QString& s) { return s.contains(QLatin1Char('"')) || s.contains(QLatin1Char(';')); };
  if (unsafe(Subject) || unsafe(attachment))
    throw Exception(QStringLiteral("Тема и имя файла не должны содержать символы \" и ;"));
  const QString text = memMessage->toPlainText();
  const bool openClient = chBxOpenEMailClient->isEnabled() && chBxOpenEMailClient->isChecked();
  const int method = rdGrpMethod->checkedId();
  for (int i = SentCount; i < count; ++i) {
    RecipName = RecipLst->Items.Strings(i);
    RecipAddr = RecipLst->EMailOf(i);
    const bool ok = method == 1 ? SendByMailProgram(RecipName, RecipAddr, openClient, attachment, text, Subject)
                                : SendByMailAgent(RecipName, RecipAddr, openClient, attachment, text, Subject);
    if (!ok) return;  // the dialog stays; "Ok" goes on from this recipient
    SentCount = i + 1;
  }
  SetModalResult(QDialog::Accepted);
}

bool TfrmPostEMailMessage::IsPlainAddress(const QString& addr) {
  if (addr.isEmpty() || addr.startsWith(QLatin1Char('-')) || !addr.contains(QLatin1Char('@'))) return false;
  for (const QChar c : addr)
    if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('"') || c == QLatin1Char('\'') ||
        c == QLatin1Char(';') || c == QLatin1Char(','))
      return false;
  return true;
}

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
    p.waitForFinished(-1);
  }
  r.Output = QString::fromLocal8Bit(p.readAll()).trimmed();
  r.Code = p.exitStatus() != QProcess::NormalExit ? std::max(p.exitCode(), 1) : p.exitCode();
  return r;
}

bool TfrmPostEMailMessage::CheckRun(const QString& program, const QStringList& args, int timeoutMs) {
  const TRunResult r = RunProcess(program, args, QByteArray(), timeoutMs);
  if (!r.Started) {
    ShowErrorMsg(QStringLiteral("Ошибка при выполнении процесса: %1").arg((QStringList(program) + args).join(QLatin1Char(' '))));
    return false;
  }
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
    if (chunk.size() + ch.size() > 39) flush();
    chunk += ch;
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

bool TfrmPostEMailMessage::SendByMailAgent(const QString& /*name*/, const QString& addr, bool /*openClient*/,
                                           const QString& attachment, const QString& text, const QString& subject) {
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
  // -t: the recipients from the To header; -i: a line of a lone "." is text.
  const TRunResult r = RunProcess(program, {QStringLiteral("-t"), QStringLiteral("-i")},
                                  MimeMessage(to, subject, text, fileName, data), cMailRunTimeoutMs);
  if (r.Started && !r.TimedOut && r.Code == 0) return true;
  QString answer = r.Output;
  if (!r.Started) answer = QStringLiteral("программа %1 не запускается").arg(program);
  else if (r.TimedOut)
    answer = QStringLiteral("нет ответа за %1 с%2").arg(cMailRunTimeoutMs / 1000).arg(answer.isEmpty() ? QString() : "; " + answer);
  ShowErrorMsg(QStringLiteral("Сообщение для %1 не принято почтовой службой (код %2): %3")
                   .arg(to)
                   .arg(r.Started && !r.TimedOut ? r.Code : -1)
                   .arg(answer));
  return false;
}

bool TfrmPostEMailMessage::SendByMailProgram(const QString& /*name*/, const QString& addr, bool openClient,
                                             const QString& attachment, const QString& text, const QString& subject) {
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
  // The text in a file of a name of its own, written whole and gone after the send.
  const QString msgPath = QDir(QDir::tempPath())
                              .filePath(QStringLiteral("MsgFile.%1.txt").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
  try {
    WriteFileWhole(msgPath, text.toUtf8());
  } catch (const Exception& e) {
    ShowFailureMsg(QStringLiteral("Сообщение не передано почтовой программе"), e);
    return false;
  }
  const struct TMsgFileGone {
    QString Path;
    ~TMsgFileGone() { QFile::remove(Path); }
  } msgFile{msgPath};
  const QStringList args{
      QStringLiteral("/NOLOGO"),
      QStringLiteral("/MAILTO=%1;SUBJECT=\"%2\";TEXT=\"%3\"%4%5;SEND").arg(to, subject, msgFile.Path, filePart, editPart),
      QStringLiteral("/EXIT")};
  // With the editor open the user takes his time; a plain send has a limit.
  return CheckRun(program, args, openClient ? -1 : cMailRunTimeoutMs);
}
