// The mass e-mail: the recipient lists on a seeded database, the message
// dialog driven through its controls, and the two ways of handing a
// message over, with the stand-in mail program data/mailstub.sh named in
// the private settings (it logs its arguments and the message file).
#include "AppDef.h"
#include "AppType.h"
#include "DbConnect.h"
#include "MsgRecorder.h"
#include "PostEMailMessage.h"
#include "PrsEMailLst.h"
#include "SubstTest.h"
#include "DMServiceDLL.h"
#include "FileFailure.h"
#include "VarUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

// Patients (name history from 2000; ages on 01.05.2024):
//   1 Альфа Имя Отч, М, 01.05.1990 (34), a@x.ru;
//   2 Бета Имя Отч, Ж, 01.05.1980 (44), b@x.ru;
//   3 Гамма Имя Отч, М, 01.05.1970 (54), an address of blanks;
//   4 Дельта Имя Отч, Ж, 02.05.2000 (23), d@x.ru;
//   5 Аист Имя Отч, М, 01.05.1990 (34), e@x.ru.
class ServiceEMail : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    const struct {
      int Cd;
      const char* Fam;
      const char* Sex;
      const char* Birth;
      const char* Mail;
    } rows[] = {{1, "Альфа", "М", "1990-05-01", "a@x.ru"},
                {2, "Бета", "Ж", "1980-05-01", "b@x.ru"},
                {3, "Гамма", "М", "1970-05-01", "   "},
                {4, "Дельта", "Ж", "2000-05-02", "d@x.ru"},
                {5, "Аист", "М", "1990-05-01", "e@x.ru"}};
    for (const auto& r : rows)
      ExecCommitted({QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_E_MAIL) VALUES (%1, '%2', '%3')")
                         .arg(r.Cd)
                         .arg(QLatin1String(r.Birth), QLatin1String(r.Mail)),
                     QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                                    "PRS_DT_UPDATE) VALUES (%1, '%2', 'Имя', 'Отч', '%3', '2000-01-01')")
                         .arg(r.Cd)
                         .arg(QString::fromUtf8(r.Fam), QString::fromUtf8(r.Sex))});
    auto* obj = new TServiceIntfObj(&Prm);
    *Intf.Out() = obj;
    obj->AddRef();
    obj->SetDBHandle(Db()->Handle());
    Obj = obj;
    ASSERT_TRUE(Obj->IsConnected()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    FOldPrivVar = *gPrivVar;
    gPrivVar->MailProgram = QString::fromLocal8Bit(qgetenv("CORVINA_SOURCE_DIR")) +
                            QStringLiteral("/tests/plugins/service/data/mailstub.sh");
    gPrivVar->Sendmail = QString::fromLocal8Bit(qgetenv("CORVINA_SOURCE_DIR")) +
                         QStringLiteral("/tests/plugins/service/data/sendmailstub.sh");
    Log = Dir.filePath(QStringLiteral("mail.log"));
    qputenv("MAILSTUB_LOG", Log.toLocal8Bit());
    qunsetenv("MAILSTUB_EXIT");
    qunsetenv("MAILSTUB_FAIL_TO");
    qunsetenv("MAILSTUB_SLEEP");
    qunsetenv("SENDMAILSTUB_EXIT");
    qunsetenv("SENDMAILSTUB_ANSWER");
  }
  void TearDown() override {
    Intf.Reset();
    *gPrivVar = FOldPrivVar;
    qunsetenv("MAILSTUB_LOG");
    qunsetenv("MAILSTUB_EXIT");
    qunsetenv("MAILSTUB_FAIL_TO");
    qunsetenv("MAILSTUB_SLEEP");
    qunsetenv("SENDMAILSTUB_EXIT");
    qunsetenv("SENDMAILSTUB_ANSWER");
    ServiceTest::TearDown();
  }
  // The stand-in's calls so far, each as its logged lines, and the log cleared.
  std::vector<QStringList> Calls() {
    QFile f(Log);
    std::vector<QStringList> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    QStringList cur;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
      if (line == QLatin1String("--end--")) {
        out.push_back(cur);
        cur.clear();
      } else {
        cur << line;
      }
    }
    f.close();
    f.remove();
    return out;
  }
  TDtMdServiceDLL* Dm() const { return Obj->DtMdServiceDLL.get(); }
  // Two more patients with addresses, and slot 33 over every age: six
  // recipients, Аист e@, Альфа a@, Бета b@, Дельта d@, Жук f@, Зубр g@.
  void SixRecipients() {
    ExecCommitted({QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_E_MAIL) VALUES (6, '1985-01-01', 'f@x.ru')"),
                   QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_E_MAIL) VALUES (7, '1975-01-01', 'g@x.ru')"),
                   QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                                  "PRS_DT_UPDATE) VALUES (6, 'Жук', 'Имя', 'Отч', 'М', '2000-01-01')"),
                   QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                                  "PRS_DT_UPDATE) VALUES (7, 'Зубр', 'Имя', 'Отч', 'Ж', '2000-01-01')")});
    Prm.DtCalcAge = DateToPrm(QDate(2024, 5, 1));
    Prm.IsPrmPrsSexChecked = false;
    Prm.PrsAgeBeg = 0;
    Prm.PrsAgeEnd = 120;
  }
  // Fills the message "Осмотр" / "Приглашаем" for the mail program and presses "Ok".
  static void PressOk(TfrmPostEMailMessage* dlg) {
    dlg->rdGrpMethod->button(1)->click();
    dlg->edSubject->setText(QStringLiteral("Осмотр"));
    dlg->memMessage->setPlainText(QStringLiteral("Приглашаем"));
    dlg->btnOk->click();
  }
  // Turns the loop until the dialog's send has ended (at most 20 s).
  static void Settle(TfrmPostEMailMessage* dlg) {
    QElapsedTimer t;
    t.start();
    while (dlg->Sending() && t.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
  }

  // One message as the mail agent read it (after its arguments "-t -i"):
  // its header lines (continuations joined), the decoded subject, text and
  // attachment, and the attachment's disposition line.
  struct TMime {
    QStringList Headers;
    QString Subject, Text, Disposition;
    QByteArray Attachment;
  };
  static TMime Mime(const QStringList& call) {
    TMime m;
    int i = 2;
    for (; i < call.size() && !call[i].isEmpty(); ++i) {
      if (call[i].startsWith(QLatin1Char(' ')) && !m.Headers.isEmpty()) m.Headers.last() += call[i];
      else m.Headers << call[i];
    }
    for (const QString& h : m.Headers)
      if (h.startsWith(QLatin1String("Subject: "))) {
        QByteArray bytes;
        static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
        for (auto it = word.globalMatch(h); it.hasNext();) bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
        m.Subject = QString::fromUtf8(bytes);
      }
    // A part's base64 lines after the blank line that ends its headers.
    const auto partBody = [&](int from) {
      QByteArray b64;
      int j = from;
      while (j < call.size() && !call[j].isEmpty()) ++j;
      for (++j; j < call.size() && !call[j].isEmpty() && !call[j].startsWith(QLatin1String("--")); ++j) b64 += call[j].toLatin1();
      return QByteArray::fromBase64(b64);
    };
    for (int j = 0; j < call.size(); ++j) {
      if (call[j] == QLatin1String("Content-Type: text/plain; charset=UTF-8")) m.Text = QString::fromUtf8(partBody(j));
      if (call[j].startsWith(QLatin1String("Content-Disposition: attachment"))) {
        m.Disposition = call[j];
        m.Attachment = partBody(j);
      }
    }
    return m;
  }

  QTemporaryDir Dir;
  QString Log;
  TIntfPtr<IntfPellora> Intf;
  TServiceIntfObj* Obj = nullptr;
  TPrivVar FOldPrivVar;
};

// LoadByPrs and LoadByAgeSex over one table: an address of blanks is no
// recipient, the age band is inclusive at both ends, the sex filter, the
// order and the display text.
TEST_F(ServiceEMail, RecipientLists) {
  TPrsEMailLst lst(Dm()->IBqryTmp);
  struct Case {
    const char* Name;
    int PrsCd;  // 0: by age and sex
    bool WithSex;
    const char* Sex;
    int From, To;
    QStringList Expected;
  } const cases[] = {
      {"one patient", 1, false, "", 0, 0, {QStringLiteral("Альфа Имя Отч, М, 01.05.1990")}},
      {"an address of blanks", 3, false, "", 0, 0, {}},
      {"band 34 to 44", 0, false, "", 34, 44,
       {QStringLiteral("Аист Имя Отч, М, 01.05.1990"), QStringLiteral("Альфа Имя Отч, М, 01.05.1990"),
        QStringLiteral("Бета Имя Отч, Ж, 01.05.1980")}},
      {"band 34 to 44, women", 0, true, "Ж", 34, 44, {QStringLiteral("Бета Имя Отч, Ж, 01.05.1980")}},
      {"band 23 to 54", 0, false, "", 23, 54,
       {QStringLiteral("Аист Имя Отч, М, 01.05.1990"), QStringLiteral("Альфа Имя Отч, М, 01.05.1990"),
        QStringLiteral("Бета Имя Отч, Ж, 01.05.1980"), QStringLiteral("Дельта Имя Отч, Ж, 02.05.2000")}},
      {"band 24 to 33", 0, false, "", 24, 33, {}},
      {"a sex letter with a quote", 0, true, "'", 0, 120, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool ok = c.PrsCd ? lst.LoadByPrs(c.PrsCd)
                            : lst.LoadByAgeSex(c.WithSex, QString::fromUtf8(c.Sex), QDate(2024, 5, 1), c.From, c.To);
    EXPECT_TRUE(ok) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    QStringList lines;
    for (int i = 0; i < lst.Items.Count(); ++i) lines << lst.Items.Strings(i);
    EXPECT_EQ(lines, c.Expected);
  }
  ASSERT_TRUE(lst.LoadByPrs(2));
  EXPECT_EQ(lst.EMailOf(0), QStringLiteral("b@x.ru"));
}

// The argument lists of the mail program: with and without an attachment
// (blanks count as none), with the edit switch, a subject with "$(id)"
// arriving literally, and the message file that held the text and is gone
// afterwards; a missing program setting.
TEST_F(ServiceEMail, MailProgramArguments) {
  TfrmPostEMailMessage dlg;
  MsgRecorder boxes;
  struct Case {
    const char* Name;
    bool Edit;
    QString Attachment;
    QString Subject;
    QString Tail;  // after TEXT="<file>"
  } const cases[] = {
      {"plain", false, QString(), QStringLiteral("Приём"), QStringLiteral(";SEND")},
      {"attachment", false, QStringLiteral("/tmp/a b.pdf"), QStringLiteral("Приём"),
       QStringLiteral(";FILE=\"/tmp/a b.pdf\";SEND")},
      {"blanks", false, QStringLiteral("   "), QStringLiteral("Приём"), QStringLiteral(";SEND")},
      {"edit", true, QString(), QStringLiteral("Тема $(id) `x`"), QStringLiteral(";EDIT;SEND")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(dlg.SendByMailProgram(QStringLiteral("Альфа"), QStringLiteral(" a@x.ru "), c.Edit, c.Attachment,
                                      QStringLiteral("Текст\nсообщения"), c.Subject))
        << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    const QStringList& a = calls[0];
    ASSERT_GE(a.size(), 3);
    EXPECT_EQ(a[0], QStringLiteral("/NOLOGO"));
    const QString prefix = QStringLiteral("/MAILTO=a@x.ru;SUBJECT=\"%1\";TEXT=\"").arg(c.Subject);
    ASSERT_TRUE(a[1].startsWith(prefix)) << a[1].toStdString();
    const QString rest = a[1].mid(prefix.size());
    const QString file = rest.left(rest.indexOf(QLatin1Char('"')));
    EXPECT_EQ(rest.mid(file.size() + 1), c.Tail);
    EXPECT_EQ(a[2], QStringLiteral("/EXIT"));
    EXPECT_EQ(a.mid(3), QStringList({"<<TEXT", "Текст", "сообщения", "TEXT>>"}));
    EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
  }
  EXPECT_TRUE(boxes.Texts().isEmpty());

  // Refusals: an address that is not plain, a missing program, a program
  // that cannot start, a non-zero exit.
  for (const QString& bad : {QStringLiteral("a@x.ru;FILE=/etc/passwd"), QStringLiteral("\"a\"@x.ru"),
                             QStringLiteral("a b@x.ru"), QStringLiteral("-a@x.ru"), QStringLiteral("ax.ru")}) {
    EXPECT_FALSE(dlg.SendByMailProgram(QString(), bad, false, QString(), QString(), QString()));
    EXPECT_EQ(boxes.Last(), QStringLiteral("Недопустимый адрес: %1").arg(bad));
  }
  EXPECT_TRUE(Calls().empty());
  const QString stub = gPrivVar->MailProgram;
  gPrivVar->MailProgram.clear();
  EXPECT_FALSE(dlg.SendByMailProgram(QString(), QStringLiteral("a@x.ru"), false, QString(), QString(), QString()));
  EXPECT_EQ(boxes.Last(), QStringLiteral("Почтовая программа не указана в настройках"));
  gPrivVar->MailProgram = Dir.filePath(QStringLiteral("none"));
  EXPECT_FALSE(dlg.SendByMailProgram(QString(), QStringLiteral("a@x.ru"), false, QString(), QString(), QString()));
  EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("Ошибка при выполнении процесса: %1 /NOLOGO /MAILTO=a@x.ru;")
                                          .arg(gPrivVar->MailProgram)))
      << boxes.Last().toStdString();
  gPrivVar->MailProgram = stub;
  qputenv("MAILSTUB_EXIT", "3");
  EXPECT_FALSE(dlg.SendByMailProgram(QString(), QStringLiteral("a@x.ru"), false, QString(), QString(), QString()));
  EXPECT_EQ(boxes.Last(), QStringLiteral("Почтовая программа завершилась с кодом 3"));
}

// A message file that cannot be written whole stops the send with the
// file's reason, before the mail program is started; nothing is left in the
// temporary folder.
TEST_F(ServiceEMail, AFailedMessageFileNamesTheReason) {
  using namespace filefailure;
  QTemporaryDir temp;
  const QByteArray oldTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(temp.path()));
  TfrmPostEMailMessage dlg;
  MsgRecorder boxes;
  bool sent;
  {
    const TFileSizeLimit limit(4 * 1024);
    sent = dlg.SendByMailProgram(QStringLiteral("Альфа"), QStringLiteral("a@x.ru"), false, QString(),
                                 QString(64 * 1024, QLatin1Char('x')), QStringLiteral("Приём"));
  }
  qputenv("TMPDIR", oldTemp);
  EXPECT_FALSE(sent);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("Сообщение не передано почтовой программе")))
      << boxes.Last().toStdString();
  EXPECT_TRUE(boxes.Last().contains(QStringLiteral("Не удалось записать файл %1/MsgFile.").arg(temp.path())))
      << boxes.Last().toStdString();
  EXPECT_TRUE(boxes.Last().endsWith(QStringLiteral(": превышен допустимый размер файла"))) << boxes.Last().toStdString();
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

// The dialog through slot 33: several recipients give an empty memo; an
// empty subject asks first and No keeps the dialog; a subject with ";" is
// refused before anything is sent; exit code 3 on the second of three
// recipients keeps the dialog with its message, and "Ok" again asks about
// the one already sent and sends to the second and third only; the slot
// returns False after the full send.
TEST_F(ServiceEMail, DialogSendsAndGoesOnAfterAFailure) {
  Prm.DtCalcAge = DateToPrm(QDate(2024, 5, 1));
  Prm.IsPrmPrsSexChecked = false;
  Prm.PrsAgeBeg = 34;
  Prm.PrsAgeEnd = 44;
  qputenv("MAILSTUB_EXIT", "3");
  qputenv("MAILSTUB_FAIL_TO", "a@x.ru");  // Альфа, the second of Аист, Альфа, Бета
  MsgRecorder boxes;
  std::vector<std::vector<QStringList>> rounds;
  QStringList seen;
  QTimer::singleShot(0, [&] {
    auto* dlg = gfrmPostEMailMessage;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Почтовое сообщение"));
    EXPECT_EQ(dlg->cmbBxRecipLst->count(), 3);
    EXPECT_EQ(dlg->memMessage->toPlainText(), QString());
    EXPECT_EQ(dlg->edSubject->text(), QStringLiteral("Тема сообщения"));
    dlg->rdGrpMethod->button(1)->click();
    dlg->memMessage->setPlainText(QStringLiteral("Приглашаем на осмотр"));
    // An empty subject, answered No: nothing is sent.
    dlg->edSubject->clear();
    boxes.QueueAnswer(false);
    dlg->btnOk->click();
    seen << boxes.Texts();
    boxes.Clear();
    rounds.push_back(Calls());
    // A subject with ";": refused before anything is sent.
    dlg->edSubject->setText(QStringLiteral("Тема;EDIT"));
    dlg->btnOk->click();
    seen << Errors.Messages;
    Errors.Messages.clear();
    rounds.push_back(Calls());
    dlg->edSubject->setText(QStringLiteral("Осмотр"));
    dlg->btnOk->click();
    Settle(dlg);
    seen << boxes.Texts();
    boxes.Clear();
    rounds.push_back(Calls());
    EXPECT_TRUE(dlg->isVisible());
    qunsetenv("MAILSTUB_EXIT");
    boxes.QueueAnswer(true);
    dlg->btnOk->click();
    Settle(dlg);
    seen << boxes.Texts().mid(0, 1);
    rounds.push_back(Calls());
  });
  EXPECT_FALSE(Obj->SendPrsEMailBySex());
  EXPECT_EQ(seen, QStringList({QStringLiteral("Не указана тема сообщения. Все равно отправить?"),
                               QStringLiteral("Тема и имя файла не должны содержать символы \" и ;"),
                               QStringLiteral("Почтовая программа завершилась с кодом 3"),
                               QStringLiteral("Это сообщение уже отправлено 1 из 3 получателям. Отправить остальным?")}));
  const auto to = [](const std::vector<QStringList>& calls) {
    QStringList out;
    for (const auto& c : calls) out << c.value(1).section(QLatin1Char(';'), 0, 0);
    return out;
  };
  ASSERT_EQ(rounds.size(), 4u);
  EXPECT_TRUE(rounds[0].empty());
  EXPECT_TRUE(rounds[1].empty());
  EXPECT_EQ(to(rounds[2]), QStringList({"/MAILTO=e@x.ru", "/MAILTO=a@x.ru"}));
  EXPECT_EQ(to(rounds[3]), QStringList({"/MAILTO=a@x.ru", "/MAILTO=b@x.ru"}));
  EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("Это сообщение уже отправлено 1 из 3 получателям. Отправить остальным?"),
                                         QStringLiteral("Сообщение поставлено в очередь на отправку.")}));
  EXPECT_EQ(gfrmPostEMailMessage, nullptr);
}

// Slot 32: one recipient gives the salutation line and a full send says so;
// a patient without a usable address gives an empty list, and "Ok" is
// refused; slot 33 with nobody found says so. Both return False.
TEST_F(ServiceEMail, Slots) {
  MsgRecorder boxes;
  Prm.PrsCd = 1;
  QString memo;
  QTimer::singleShot(0, [&] {
    memo = gfrmPostEMailMessage->memMessage->toPlainText();
    gfrmPostEMailMessage->btnOk->click();
  });
  EXPECT_FALSE(Obj->SendPrsEMail());
  EXPECT_EQ(memo, QStringLiteral("Уважаемый(ая) Альфа Имя Отч, М, 01.05.1990!"));
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Сообщение поставлено в очередь на отправку.")));
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mid(0, 2), QStringList({"-t", "-i"}));
  EXPECT_EQ(Mime(calls[0]).Text, QStringLiteral("Уважаемый(ая) Альфа Имя Отч, М, 01.05.1990!"));

  boxes.Clear();
  Prm.PrsCd = 3;
  bool stayed = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = gfrmPostEMailMessage;
    EXPECT_EQ(dlg->cmbBxRecipLst->count(), 0);
    dlg->btnOk->click();
    stayed = dlg->isVisible();
    dlg->reject();
  });
  EXPECT_FALSE(Obj->SendPrsEMail());
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Нет получателей с адресом электронной почты.")));
  EXPECT_TRUE(boxes.Texts().isEmpty());

  Prm.DtCalcAge = DateToPrm(QDate(2024, 5, 1));
  Prm.PrsAgeBeg = 60;
  Prm.PrsAgeEnd = 70;
  EXPECT_FALSE(Obj->SendPrsEMailBySex());
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Нет списка адресов с указанными параметрами.")));
  EXPECT_TRUE(Calls().empty());
}

// The system's mail agent (item 0) through slot 32: a message it accepts
// goes as "-t -i" with its To, its subject and text in UTF-8 and the
// attachment as a part, and only then is it "queued"; a refusal shows the
// agent's code and answer and keeps the dialog open; a program that cannot
// start is named. The open-client box serves the mail program only. A
// Cyrillic domain goes in its IDNA form; a Cyrillic name before @ has no
// form the agent takes: refused before the agent, the dialog kept.
TEST_F(ServiceEMail, MailAgentTable) {
  const QString pdf = Dir.filePath(QStringLiteral("a b.pdf"));
  {
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 test\n");
  }
  const QString stub = gPrivVar->Sendmail;
  const QString missing = Dir.filePath(QStringLiteral("none"));
  const QString queued = QStringLiteral("Сообщение поставлено в очередь на отправку.");
  const struct {
    const char* Name;
    QString Program;
    const char* Exit;
    const char* Answer;
    QString Box;
    bool Stays;
    QString Addr = QStringLiteral("a@x.ru");
    QString To = QStringLiteral("a@x.ru");  // the agent's To; empty: the agent is not called
  } cases[] = {
      {"accepted", stub, "0", "", queued, false},
      {"refused", stub, "67", "550 user unknown",
       QStringLiteral("Сообщение для a@x.ru не принято почтовой службой (код 67): 550 user unknown"), true},
      {"missing program", missing, "0", "",
       QStringLiteral("Сообщение для a@x.ru не принято почтовой службой (код -1): программа %1 не запускается").arg(missing), true,
       QStringLiteral("a@x.ru"), QString()},
      // The domain goes in its IDNA form; a name before @ has none.
      {"Cyrillic domain", stub, "0", "", queued, false, QStringLiteral("ivanov@почта.рф"),
       QStringLiteral("ivanov@xn--80a1acny.xn--p1ai")},
      {"Cyrillic name", stub, "0", "",
       QStringLiteral("Адрес иванов@почта.рф не может быть передан почтовой службе: имя до @ должно быть латиницей"), true,
       QStringLiteral("иванов@почта.рф"), QString()},
  };
  Prm.PrsCd = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ExecCommitted({QStringLiteral("UPDATE PERSON SET PRS_E_MAIL = '%1' WHERE PRS_CD = 1").arg(c.Addr),
                   QStringLiteral("DELETE FROM MAILSENT")});
    gPrivVar->Sendmail = c.Program;
    qputenv("SENDMAILSTUB_EXIT", c.Exit);
    qputenv("SENDMAILSTUB_ANSWER", c.Answer);
    MsgRecorder boxes;
    bool stayed = false, boxFree = true;
    QTimer::singleShot(0, [&] {
      auto* dlg = gfrmPostEMailMessage;
      boxFree = !dlg->chBxOpenEMailClient->isEnabled();
      dlg->rdGrpMethod->button(1)->click();
      boxFree = boxFree && dlg->chBxOpenEMailClient->isEnabled();
      dlg->rdGrpMethod->button(0)->click();
      dlg->edSubject->setText(QStringLiteral("Приём $(id)"));
      dlg->memMessage->setPlainText(QStringLiteral("Текст\n.\nконец"));
      dlg->edAttachment->setText(pdf);
      dlg->btnOk->click();
      Settle(dlg);
      stayed = dlg->isVisible();
      if (stayed) dlg->reject();
    });
    EXPECT_FALSE(Obj->SendPrsEMail());
    EXPECT_TRUE(boxFree);
    EXPECT_EQ(boxes.Texts(), QStringList{c.Box});
    EXPECT_EQ(stayed, c.Stays);
    const auto calls = Calls();
    if (c.To.isEmpty()) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mid(0, 2), QStringList({"-t", "-i"}));
    const TMime m = Mime(calls[0]);
    EXPECT_TRUE(m.Headers.contains(QStringLiteral("To: ") + c.To)) << m.Headers.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m.Subject, QStringLiteral("Приём $(id)"));
    EXPECT_EQ(m.Text, QStringLiteral("Текст\n.\nконец"));
    EXPECT_EQ(m.Disposition, QStringLiteral("Content-Disposition: attachment; filename=\"a b.pdf\""));
    EXPECT_EQ(m.Attachment, QByteArray("%PDF-1.4 test\n"));
  }
  // A long Cyrillic subject is folded into words no line of which is too long.
  const QByteArray long_ = TfrmPostEMailMessage::MimeMessage(QStringLiteral("a@x.ru"), QString(100, QChar(0x0416)),
                                                             QString(), QString(), QByteArray());
  for (const QByteArray& line : long_.split('\n')) EXPECT_LE(line.size(), 76) << line.toStdString();
}

// Six recipients, a mail program taking 0.5 s a message. The window keeps
// answering during the send (a 20 ms timer never waits 250 ms), the fields
// are disabled and closing is refused; "Отмена" during the 3rd message stops
// before the 4th: three runs, "Отправлено 3 из 6", the stop box and no
// queue box, the dialog open. "Ok" asks about the three sent and sends to
// the other three; "Отмена" during the last one changes nothing: once it is
// recorded the dialog is accepted. Every address got the message once, and
// each is recorded as taken.
TEST_F(ServiceEMail, ASendAnswersAndStopsBeforeTheNextRecipient) {
  SixRecipients();
  qputenv("MAILSTUB_SLEEP", "0.5");
  MsgRecorder boxes;
  std::vector<QStringList> first, second;
  QString progress;
  QStringList firstBoxes;
  qint64 gap = 0;
  bool busyMidway = false, closedMidway = true, openAfterStop = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = gfrmPostEMailMessage;
    ASSERT_EQ(dlg->cmbBxRecipLst->count(), 6);
    dlg->rdGrpMethod->button(1)->click();
    dlg->edSubject->setText(QStringLiteral("Осмотр"));
    dlg->memMessage->setPlainText(QStringLiteral("Приглашаем"));
    QElapsedTimer tick;
    QTimer ticker;
    ticker.setInterval(20);
    QObject::connect(&ticker, &QTimer::timeout, [&] { gap = std::max(gap, tick.restart()); });
    tick.start();
    ticker.start();
    QTimer::singleShot(300, dlg, [&] {
      busyMidway = !dlg->edSubject->isEnabled() && !dlg->btnOk->isEnabled();
      dlg->close();
      dlg->reject();
      closedMidway = !dlg->isVisible();
    });
    QTimer::singleShot(1250, dlg, [dlg] { dlg->btnCancel->click(); });  // during the 3rd message
    dlg->btnOk->click();
    Settle(dlg);
    ticker.stop();
    first = Calls();
    progress = dlg->lblProgress->text();
    firstBoxes = boxes.Texts();
    boxes.Clear();
    openAfterStop = dlg->isVisible();
    boxes.QueueAnswer(true);
    QTimer::singleShot(1250, dlg, [dlg] { dlg->btnCancel->click(); });  // during the last message
    dlg->btnOk->click();
    Settle(dlg);
    second = Calls();
  });
  EXPECT_FALSE(Obj->SendPrsEMailBySex());
  EXPECT_TRUE(busyMidway);
  EXPECT_FALSE(closedMidway);
  EXPECT_LT(gap, 250);
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(progress, QStringLiteral("Отправлено 3 из 6"));
  EXPECT_EQ(firstBoxes, QStringList(QStringLiteral("Отправка остановлена: отправлено 3 из 6.")));
  EXPECT_TRUE(openAfterStop);
  EXPECT_EQ(second.size(), 3u);
  QStringList to;
  for (const auto& c : first) to << c.value(1).section(QLatin1Char(';'), 0, 0);
  for (const auto& c : second) to << c.value(1).section(QLatin1Char(';'), 0, 0);
  to.sort();
  EXPECT_EQ(to, QStringList({"/MAILTO=a@x.ru", "/MAILTO=b@x.ru", "/MAILTO=d@x.ru", "/MAILTO=e@x.ru", "/MAILTO=f@x.ru",
                             "/MAILTO=g@x.ru"}));
  EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("Это сообщение уже отправлено 3 из 6 получателям. Отправить остальным?"),
                                         QStringLiteral("Сообщение поставлено в очередь на отправку.")}));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM MAILSENT WHERE MLS_STATE = 1 AND MLS_KEY = '%1'")
                               .arg(TfrmPostEMailMessage::MessageKey(QStringLiteral("Осмотр"), QStringLiteral("Приглашаем"),
                                                                     QString())))
                .toInt(),
            6);
}

// The record as a run killed during its 2nd message leaves it: the 1st
// recipient taken (1), the 2nd handed over unconfirmed (0). A new dialog
// with the same message skips the 1st after asking, names the 2nd and sends
// to it again only on Yes; the rest get the message, the dialog is accepted.
TEST_F(ServiceEMail, AnUnconfirmedHandOverIsNamedAndSentOnlyOnYes) {
  Prm.DtCalcAge = DateToPrm(QDate(2024, 5, 1));
  Prm.IsPrmPrsSexChecked = false;
  Prm.PrsAgeBeg = 0;
  Prm.PrsAgeEnd = 120;  // Аист e@, Альфа a@, Бета b@, Дельта d@
  const QString key =
      TfrmPostEMailMessage::MessageKey(QStringLiteral("Осмотр"), QStringLiteral("Приглашаем"), QString());
  const struct {
    bool Again;
    QStringList To;
  } cases[] = {{false, {"/MAILTO=b@x.ru", "/MAILTO=d@x.ru"}},
               {true, {"/MAILTO=a@x.ru", "/MAILTO=b@x.ru", "/MAILTO=d@x.ru"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Again);
    ExecCommitted({QStringLiteral("DELETE FROM MAILSENT"),
                   QStringLiteral("INSERT INTO MAILSENT (MLS_KEY, PRS_CD, MLS_EMAIL, MLS_STATE) VALUES ('%1', 5, 'e@x.ru', 1)").arg(key),
                   QStringLiteral("INSERT INTO MAILSENT (MLS_KEY, PRS_CD, MLS_EMAIL, MLS_STATE) VALUES ('%1', 1, 'a@x.ru', 0)").arg(key)});
    MsgRecorder boxes;
    boxes.QueueAnswers({true, c.Again});
    QTimer::singleShot(0, [&] {
      PressOk(gfrmPostEMailMessage);
      Settle(gfrmPostEMailMessage);
    });
    EXPECT_FALSE(Obj->SendPrsEMailBySex());
    QStringList to;
    for (const auto& call : Calls()) to << call.value(1).section(QLatin1Char(';'), 0, 0);
    EXPECT_EQ(to, c.To);
    EXPECT_EQ(boxes.Texts(),
              QStringList({QStringLiteral("Это сообщение уже отправлено 1 из 4 получателям. Отправить остальным?"),
                           QStringLiteral("Передача не подтверждена: Альфа Имя Отч, М, 01.05.1990. Отправить им ещё раз?"),
                           QStringLiteral("Сообщение поставлено в очередь на отправку.")}));
    EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM MAILSENT WHERE MLS_STATE = 1")).toInt(), c.Again ? 4 : 3);
  }
}

// A mailing killed during its 4th message: a child process of this program
// sends to the six on this test's database and gets SIGKILL while the 4th
// is handed over. A new dialog with the same message skips the three taken,
// names the 4th as unconfirmed (answered No) and sends to the 5th and 6th:
// the log holds each address once.
TEST_F(ServiceEMail, AKilledMailingIsNotSentTwice) {
  if (qEnvironmentVariableIsSet("CORVINA_MAIL_KILL_DB")) {
    // The child: the parent's database and log; sends until it is killed.
    TIBDatabase db;
    db.SetDatabaseName(qEnvironmentVariable("CORVINA_MAIL_KILL_DB"));
    db.Params() = ConnectParams(QStringLiteral("SYSDBA"), QString(), QString());
    db.Open();
    qputenv("MAILSTUB_LOG", qgetenv("CORVINA_MAIL_KILL_LOG"));
    qputenv("MAILSTUB_SLEEP", "0.5");
    SixRecipients();
    TIntfPtr<IntfPellora> intf;
    auto* obj = new TServiceIntfObj(&Prm);
    *intf.Out() = obj;
    obj->AddRef();
    obj->SetDBHandle(db.Handle());
    MsgRecorder boxes;
    QTimer::singleShot(0, [] { PressOk(gfrmPostEMailMessage); });
    obj->SendPrsEMailBySex();
    ADD_FAILURE() << "the child was not killed";
    return;
  }
  SixRecipients();
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("CORVINA_MAIL_KILL_DB"), DbPath());
  env.insert(QStringLiteral("CORVINA_MAIL_KILL_LOG"), Log);
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=ServiceEMail.AKilledMailingIsNotSentTwice")});
  ASSERT_TRUE(child.waitForStarted());
  const auto count = [this](int state) {
    return ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM MAILSENT WHERE MLS_STATE = %1").arg(state)).toInt();
  };
  QElapsedTimer t;
  t.start();
  while (!(count(1) == 3 && count(0) == 1) && t.elapsed() < 60000 && child.state() != QProcess::NotRunning)
    QThread::msleep(20);
  child.kill();
  child.waitForFinished();
  ASSERT_EQ(count(1), 3) << child.readAll().toStdString();
  ASSERT_EQ(count(0), 1);
  // The killed child's mail program still ends and logs its message.
  QThread::msleep(800);
  MsgRecorder boxes;
  boxes.QueueAnswers({true, false});
  QTimer::singleShot(0, [] {
    PressOk(gfrmPostEMailMessage);
    Settle(gfrmPostEMailMessage);
  });
  EXPECT_FALSE(Obj->SendPrsEMailBySex());
  EXPECT_EQ(boxes.Texts(),
            QStringList({QStringLiteral("Это сообщение уже отправлено 3 из 6 получателям. Отправить остальным?"),
                         QStringLiteral("Передача не подтверждена: Дельта Имя Отч, Ж, 02.05.2000. Отправить им ещё раз?"),
                         QStringLiteral("Сообщение поставлено в очередь на отправку.")}));
  QStringList to;
  for (const auto& c : Calls()) to << c.value(1).section(QLatin1Char(';'), 0, 0);
  to.sort();
  EXPECT_EQ(to, QStringList({"/MAILTO=a@x.ru", "/MAILTO=b@x.ru", "/MAILTO=d@x.ru", "/MAILTO=e@x.ru", "/MAILTO=f@x.ru",
                             "/MAILTO=g@x.ru"}));
}
