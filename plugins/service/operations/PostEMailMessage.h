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
// Each message is recorded in MAILSENT under the key of subject, text and
// attachment: a row of state 0 committed before the program starts, 1 once
// it took the message, gone when it refused it. "Ok" skips the recipients
// already sent to (after asking) and asks about those whose handing over a
// killed run left unconfirmed. The program runs asynchronously (the window
// keeps answering, a timer keeps its time limit); "Отмена" during a send
// stops before the next recipient, and closing is refused meanwhile. After
// a failed or stopped send the dialog stays open and "Ok" goes on; once the
// last message is recorded the dialog is accepted. A send runs as a long
// work of the dialog (LongWork.h): its statements go to the work's helper
// thread, and the dialog's "Отмена" is the work's Cancel, which the send
// polls.
#include "FormBase.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProcess;
class QPushButton;
class QTimer;
class QToolButton;
class TLongWork;
class TPrsEMailLst;

class TfrmPostEMailMessage : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPostEMailMessage(QWidget* owner = nullptr);  // FormCreate
  ~TfrmPostEMailMessage() override;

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
  // True while a send runs: fields disabled, closing refused.
  bool Sending() const { return FProc != nullptr; }
  // The record key of a message: SHA-256 (hex) of subject, text and attachment.
  static QString MessageKey(const QString& subject, const QString& text, const QString& attachment);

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
  QLabel* lblProgress;  // "Отправлено %1 из %2"

  void btnOkClick();
  void btnCancelClick();  // during a send: stop before the next recipient
  void spBtnAttachmentClick();
  void reject() override;  // refused during a send

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void closeEvent(QCloseEvent* event) override;

private:
  // One message made ready for a program: what to run, what it reads, its
  // time limit, the message file it needs until it ends.
  struct TMsgFile;
  struct TMailJob {
    QString Program;
    QStringList Args;
    QByteArray Input;
    int TimeoutMs = -1;
    QString To;
    bool Agent = false;
    std::shared_ptr<TMsgFile> File;
  };
  // Checks and builds the job; false after its error box.
  bool PrepareAgent(const QString& addr, const QString& attachment, const QString& text, const QString& subject,
                    TMailJob& job);
  bool PrepareProgram(const QString& addr, bool openClient, const QString& attachment, const QString& text,
                      const QString& subject, TMailJob& job);
  // The program's answer judged: false after its error box.
  bool JudgeRun(const TMailJob& job, const TRunResult& r);
  bool Prepare(int method, const QString& addr, TMailJob& job);
  void SendNext();
  void RunEnded(const TRunResult& r);
  void Record(const QString& sql, int i);
  void SetBusy(bool busy);
  void ShowProgress();

  QProcess* FProc = nullptr;
  std::unique_ptr<TLongWork> FWork;  // armed while busy
  QTimer* FLimit;
  bool FTimedOut = false;
  bool FStop = false;
  TMailJob FJob;
  // The send under way: its key, settings, the list lines still to send
  // and the counts of the progress line.
  QString FKey, FText, FAttachment;
  bool FOpenClient = false;
  int FMethod = 0;
  std::vector<int> FQueue;
  size_t FNext = 0;
  int FSent = 0;
};

extern TfrmPostEMailMessage* gfrmPostEMailMessage;
