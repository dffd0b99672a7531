#pragma once
// TfrmPostEMailMessage: "Почтовое сообщение": the recipients, the subject,
// an optional attachment and the text, handed one message per recipient to
// the workstation's mail program. The plug-in speaks no mail protocol: item
// 0 "Почтовый клиент системы" starts the desktop's mail opener (private
// setting MailOpener, "xdg-email" by default) on a compose window; item 1
// "Почтовая программа" starts the program of the private setting
// MailProgram with its command-line switches, the text in a private
// temporary file deleted after each send. Programs get argument lists,
// never a shell string; addresses, subject and attachment path are checked
// first, so none of them can add a switch.
//
// After a failed send the dialog stays open and "Ok" goes on from the
// recipient that failed.
#include "FormBase.h"

#include <QString>
#include <QStringList>
#include <optional>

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

  // Each sends one message; false after its error box.
  bool SendByMailOpener(const QString& name, const QString& addr, bool openClient, const QString& attachment,
                        const QString& text, const QString& subject);
  bool SendByMailProgram(const QString& name, const QString& addr, bool openClient, const QString& attachment,
                         const QString& text, const QString& subject);
  // Starts program with args, waits for its end: its exit code, nothing
  // when it cannot be started.
  static std::optional<int> RunProcess(const QString& program, const QStringList& args);
  // An address the mail program can take as one: no blanks, quotes,
  // semicolons, commas or control characters, an "@", no leading "-".
  static bool IsPlainAddress(const QString& addr);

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
  bool CheckRun(const QString& program, const QStringList& args);
};

extern TfrmPostEMailMessage* gfrmPostEMailMessage;
