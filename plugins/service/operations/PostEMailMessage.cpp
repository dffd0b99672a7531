#include "PostEMailMessage.h"

#include "AppDef.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "PrsEMailLst.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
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
#include <QTemporaryFile>
#include <QToolButton>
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
  const QStringList items{QStringLiteral("Почтовый клиент системы"), QStringLiteral("Почтовая программа")};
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
  const bool openClient = chBxOpenEMailClient->isChecked();
  const int method = rdGrpMethod->checkedId();
  for (int i = SentCount; i < count; ++i) {
    RecipName = RecipLst->Items.Strings(i);
    RecipAddr = RecipLst->EMailOf(i);
    const bool ok = method == 1 ? SendByMailProgram(RecipName, RecipAddr, openClient, attachment, text, Subject)
                                : SendByMailOpener(RecipName, RecipAddr, openClient, attachment, text, Subject);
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

std::optional<int> TfrmPostEMailMessage::RunProcess(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start();
  if (!p.waitForStarted(-1)) return std::nullopt;
  p.waitForFinished(-1);
  if (p.exitStatus() != QProcess::NormalExit) return std::max(p.exitCode(), 1);
  return p.exitCode();
}

bool TfrmPostEMailMessage::CheckRun(const QString& program, const QStringList& args) {
  const std::optional<int> rc = RunProcess(program, args);
  if (!rc) {
    ShowErrorMsg(QStringLiteral("Ошибка при выполнении процесса: %1").arg((QStringList(program) + args).join(QLatin1Char(' '))));
    return false;
  }
  if (*rc != 0) {
    ShowErrorMsg(QStringLiteral("Почтовая программа завершилась с кодом %1").arg(*rc));
    return false;
  }
  return true;
}

bool TfrmPostEMailMessage::SendByMailOpener(const QString& /*name*/, const QString& addr, bool /*openClient*/,
                                            const QString& attachment, const QString& text, const QString& subject) {
  const QString to = addr.trimmed();
  if (!IsPlainAddress(to)) {
    ShowErrorMsg(QStringLiteral("Недопустимый адрес: %1").arg(addr));
    return false;
  }
  QString program = gPrivVar ? gPrivVar->MailOpener.trimmed() : QString();
  if (program.isEmpty()) program = QStringLiteral("xdg-email");
  // The opener always shows its compose window.
  QStringList args{QStringLiteral("--subject"), subject, QStringLiteral("--body"), text};
  if (!attachment.trimmed().isEmpty()) args << QStringLiteral("--attach") << attachment;
  args << to;
  return CheckRun(program, args);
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
  // The text in a file of the user's own, gone after the send.
  QTemporaryFile msgFile(QDir(QDir::tempPath()).filePath(QStringLiteral("MsgFile.XXXXXX.txt")));
  if (!msgFile.open()) {
    ShowErrorMsg(QStringLiteral("Не удалось создать файл сообщения: %1").arg(msgFile.errorString()));
    return false;
  }
  const QByteArray bytes = text.toUtf8();
  if (msgFile.write(bytes) != bytes.size() || !msgFile.flush()) {
    ShowErrorMsg(QStringLiteral("Не удалось записать файл сообщения: %1").arg(msgFile.errorString()));
    return false;
  }
  msgFile.close();
  const QStringList args{
      QStringLiteral("/NOLOGO"),
      QStringLiteral("/MAILTO=%1;SUBJECT=\"%2\";TEXT=\"%3\"%4%5;SEND").arg(to, subject, msgFile.fileName(), filePart, editPart),
      QStringLiteral("/EXIT")};
  return CheckRun(program, args);
}
