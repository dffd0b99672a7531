#pragma once
// TfrmPostEMailMessage: "Почтовое сообщение": the recipients, the subject,
// an optional attachment and the text, handed one message per recipient to
// the workstation's mail service. The plug-in speaks no mail protocol: item
// 0 "Почтовая служба системы" pipes each message (MIME, UTF-8) to the
// system's mail agent (private setting Sendmail, /usr/sbin/sendmail by
// default) as "-t -i", which takes it for delivery or refuses it; item 1
// "Почтовая программа" starts the program of the private setting
// MailProgram with its command-line switches, the text in a private
// temporary file deleted after each send. Programs get argument lists,
// never a shell string; addresses, subject and attachment path are checked
// first, so none of them can add a switch or a header.
//
// After a failed send the dialog stays open and "Ok" goes on from the
// recipient that failed.
#include "FormBase.h"

#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TPrsEMailLst;

class TfrmPostEMailMessage : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPostEMailMessage(QWidget* owner = nullptr);  // FormCreate

  void SetRecipLst(TPrsEMailLst* list) { RecipLst = list; }

  // Each sends one message; false after its error box. The mail agent has
  // no client to open: the open-client box serves the mail program only.
  bool SendByMailAgent(const QString& name, const QString& addr, bool openClient, const QString& attachment,
                       const QString& text, const QString& subject);
  bool SendByMailProgram(const QString& name, const QString& addr, bool openClient, const QString& attachment,
                         const QString& text, const QString& subject);
  // What a run of a program gave: not started, killed after the time
  // limit, or its exit code, with its output (both channels).
  struct TRunResult {
    bool Started = false;
    bool TimedOut = false;
    int Code = 0;
    QString Output;
  };
  // Starts program with args, writes input to it and waits for its end, at
  // most timeoutMs (-1: no limit), killing it then.
  static TRunResult RunProcess(const QString& program, const QStringList& args, const QByteArray& input = QByteArray(),
                               int timeoutMs = -1);
  // The message the mail agent takes: To, Subject (UTF-8 encoded words),
  // text/plain UTF-8 base64, multipart/mixed with the attachment when one is
  // given. No user text reaches a header line unencoded.
  static QByteArray MimeMessage(const QString& addr, const QString& subject, const QString& text,
                                const QString& attachmentName, const QByteArray& attachment);
  // The time a program may take to take one message.
  static constexpr int cMailRunTimeoutMs = 60000;
  // An address the mail program can take as one: no blanks, quotes,
  // semicolons, commas or control characters, an "@", no leading "-".
  static bool IsPlainAddress(const QString& addr);
  // The address as the mail agent takes it (ASCII): the domain in its IDNA
  // form, the name before @ printable ASCII as it is; empty with why when
  // it has no such form.
  static QString AgentAddress(const QString& addr, QString& why);

  TPrsEMailLst* RecipLst = nullptr;  // the slot's
  QString RecipName;
  QString RecipAddr;
  QString Subject;
  // Recipients of the list already sent to in this dialog.
  int SentCount = 0;

  QComboBox* cmbBxRecipLst;
  QLineEdit* edSubject;
  QLineEdit* edAttachment;
  QToolButton* spBtnAttachment;
  QFileDialog* OpenDialog = nullptr;  // made on first use
  QButtonGroup* rdGrpMethod;
  QCheckBox* chBxOpenEMailClient;
  QPlainTextEdit* memMessage;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  void btnOkClick();
  void spBtnAttachmentClick();

protected:
  void showEvent(QShowEvent* event) override;  // FormShow

private:
  // The exit code checked: a message and false unless 0.
  bool CheckRun(const QString& program, const QStringList& args, int timeoutMs);
};

extern TfrmPostEMailMessage* gfrmPostEMailMessage;
