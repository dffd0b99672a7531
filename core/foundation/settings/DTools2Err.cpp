#include "DTools2Err.h"
#include "OutFileSet.h"

#include "CorvinaVersion.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "AppHandlers.h"
#include "HelpViewer.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QStandardPaths>

#include <vector>

namespace {

// The line break between the explanation, its advice and the message.
const QString cLineBreak = QStringLiteral("\n");

// One known error: any of the fragments found in the message gives the
// explanation (first line, and the advice as second line when there is one).
// WithObject: the first line is followed by what the message names after the
// fragment (to the end of that line).
struct TErrRow {
  QStringList Fragments;
  Qt::CaseSensitivity Case;
  QString First;
  QString Second;
  bool WithObject = false;
};

const QString cAskDbAdmin = QStringLiteral("(Обратитесь к администратору базы данных)");
const QString cBdeInit =
    QStringLiteral("An error occurred while attempting to initialize the Borland Database Engine");
const QString cLockConflict = QStringLiteral("lock conflict on no wait transaction");
// What the server says when a no-wait transaction meets a row another one changed.
const QString cUpdateConflict = QStringLiteral("update conflicts with concurrent update");
// And when a row it locks (SELECT ... WITH LOCK) was changed by another one meanwhile.
const QString cReadConflict = QStringLiteral("read conflicts with concurrent update");

// Errors of the database components and the server. The server names the
// kind of access in capitals ("no permission for SELECT access to TABLE X");
// the older lower-case forms are kept beside them.
const std::vector<TErrRow>& DbErrRows() {
  static const std::vector<TErrRow> rows{
      {{cBdeInit}, Qt::CaseInsensitive,
       QStringLiteral("Обнаружена ошибка при попытке инициализации библиотек Borland Database Engine (BDE)"),
       QStringLiteral("(Обратитесь к системному администратору)")},
      {{QStringLiteral("attempt to store duplicate value")}, Qt::CaseSensitive,
       QStringLiteral("Попытка записать дублируемое значение"),
       QStringLiteral("(Возможно такая запись уже существует)")},
      // After the general duplicate row: the server's text of this index always
      // holds "attempt to store duplicate value", and the last match wins.
      {{QStringLiteral("PERSPAR_IND1")}, Qt::CaseSensitive,
       QStringLiteral("Попытка записать двух представителей с одинаковыми родственными отношениями"),
       QStringLiteral("(Измените родственное отношение)")},
      {{QStringLiteral("violation of FOREIGN KEY")}, Qt::CaseSensitive,
       QStringLiteral("Нарушение защиты вторичного ключа"),
       QStringLiteral("(Возможно есть зависимые записи в этой или других таблицах)")},
      {{QStringLiteral("violation of PRIMARY or UNIQUE KEY"), QStringLiteral("Key violation")},
       Qt::CaseSensitive, QStringLiteral("Нарушение защиты первичного или уникального ключа"),
       QStringLiteral("(Возможно есть записи с таким же ключем в этой таблице)")},
      {{QStringLiteral("Unable to complete network request")}, Qt::CaseSensitive,
       QStringLiteral("Нет связи с сервером базы данных"),
       QStringLiteral("(Проверьте имя сервера и порт в пути к базе данных)")},
      // The attachment ended by the server or lost on the way (an
      // administrator ended it, the server stopped, the network broke).
      {{QStringLiteral("connection shutdown"), QStringLiteral("Error reading data from the connection"),
        QStringLiteral("Error writing data to the connection"), QStringLiteral("connection lost to database")},
       Qt::CaseInsensitive, QStringLiteral("Соединение с сервером базы данных прервано"),
       QStringLiteral("(Перезапустите программу и повторите процедуру)")},
      {{QStringLiteral("I/O error during")}, Qt::CaseSensitive,
       QStringLiteral("Не удалось открыть файл базы данных"),
       QStringLiteral("(Проверьте путь к базе данных)")},
      {{QStringLiteral("Your user name and password are not defined")}, Qt::CaseSensitive,
       QStringLiteral("Ваше имя и пароль не определены"), cAskDbAdmin},
      // Any access the server refused; the kinds below say more.
      {{QStringLiteral("no permission for")}, Qt::CaseInsensitive,
       QStringLiteral("У Вас нет необходимого доступа к данным"), cAskDbAdmin},
      {{QStringLiteral("no permission for SELECT access"), QStringLiteral("no permission for read/select")},
       Qt::CaseSensitive, QStringLiteral("У Вас нет необходимого доступа на чтение данных"), cAskDbAdmin},
      {{QStringLiteral("no permission for DELETE access"), QStringLiteral("no permission for delete/write")},
       Qt::CaseInsensitive, QStringLiteral("У Вас нет необходимого доступа на удаление/запись данных"),
       cAskDbAdmin},
      {{QStringLiteral("no permission for INSERT access"), QStringLiteral("no permission for insert/write")},
       Qt::CaseInsensitive, QStringLiteral("У Вас нет необходимого доступа на добавление/запись данных"),
       cAskDbAdmin},
      {{QStringLiteral("no permission for UPDATE access"), QStringLiteral("no permission for update/write")},
       Qt::CaseInsensitive, QStringLiteral("У Вас нет необходимого доступа на изменение/запись данных"),
       cAskDbAdmin},
      {{cLockConflict, cUpdateConflict, cReadConflict}, Qt::CaseInsensitive, QStringLiteral("Конфликт блокировок на транзакции без ожидания"),
       QStringLiteral("(Повторите процедуру через некоторое время)")},
      {{QStringLiteral("no permission for EXECUTE access to"), QStringLiteral("no permission for execute access to")},
       Qt::CaseSensitive, QStringLiteral("У Вас нет необходимого доступа к"), cAskDbAdmin, true},
      // A text longer than its column, or with a character the database's
      // code page has no form for.
      {{QStringLiteral("string right truncation")}, Qt::CaseSensitive,
       QStringLiteral("Значение длиннее, чем допускает поле базы данных"), {}},
      {{QStringLiteral("Cannot transliterate character")}, Qt::CaseSensitive,
       QStringLiteral("Знак, который нельзя сохранить в базе данных"), {}},
  };
  return rows;
}

// Any other error, and bare texts.
const std::vector<TErrRow>& OtherErrRows() {
  static const std::vector<TErrRow> rows{
      {{QStringLiteral("violation of PRIMARY or UNIQUE KEY"), QStringLiteral("attempt to store duplicate value"),
        QStringLiteral("Key violation")},
       Qt::CaseSensitive, QStringLiteral("Конфликт первичного или уникального ключа"),
       QStringLiteral("(Возможно есть повторяющиеся значения ключевых полей)")},
      {{QStringLiteral("no permission for UPDATE access"), QStringLiteral("no permission for update/write access")},
       Qt::CaseInsensitive, QStringLiteral("У Вас нет необходимого доступа на изменение/запись данных"),
       cAskDbAdmin},
      {{QStringLiteral("database name is missing")}, Qt::CaseInsensitive,
       QStringLiteral("Ошибочное имя базы данных"), {}},
      {{QStringLiteral("invalid argument to date encode")}, Qt::CaseInsensitive,
       QStringLiteral("Ошибочный аргумент для функции кодировки даты"), {}},
      {{QStringLiteral("is not a valid date")}, Qt::CaseInsensitive, QStringLiteral("Некорректное значение даты"), {}},
      {{QStringLiteral("escape key")}, Qt::CaseInsensitive,
       QStringLiteral("Некорректное входное значение. Используйте клавишу [Esc] для отмены изменений"), {}},
      {{cBdeInit}, Qt::CaseInsensitive, QStringLiteral("Ошибка при попытке инициализации BDE"),
       QStringLiteral("(На Вашем компьютере не установлена библиотека BDE, обратитесь к администратору базы данных)")},
      {{QStringLiteral("Operation aborted")}, Qt::CaseInsensitive, QStringLiteral("Операция отклонена"), {}},
      {{cLockConflict, cUpdateConflict, cReadConflict}, Qt::CaseInsensitive,
       QStringLiteral("В данный момент запись изменяется другим пользователем! Повторите обновление позже."), {}},
  };
  return rows;
}

// The explanation of a row for the message, or empty when no fragment occurs.
QString RowText(const TErrRow& row, const QString& msg) {
  for (const QString& frag : row.Fragments) {
    const qsizetype pos = msg.indexOf(frag, 0, row.Case);
    if (pos < 0) continue;
    QString first = row.First;
    if (row.WithObject) {
      const qsizetype from = pos + frag.size();
      const qsizetype eol = msg.indexOf(QLatin1Char('\n'), from);
      first += msg.mid(from, eol < 0 ? -1 : eol - from).trimmed().prepend(QLatin1Char(' '));
    }
    return row.Second.isEmpty() ? first : first + cLineBreak + row.Second;
  }
  return {};
}

// The row of the table that explains the message (the last match wins),
// null when none does.
const TErrRow* LastMatch(const std::vector<TErrRow>& rows, const QString& msg) {
  const TErrRow* found = nullptr;
  for (const TErrRow& row : rows)
    if (!RowText(row, msg).isEmpty()) found = &row;
  return found;
}

// Every matching row replaces the text: the last match wins.
QString Translate(const std::vector<TErrRow>& rows, const QString& msg) {
  QString shown = msg;
  for (const TErrRow& row : rows) {
    const QString t = RowText(row, msg);
    if (!t.isEmpty()) shown = t;
  }
  return shown;
}

// Takes a leading context label "<...>" off the message.
void SplitLabel(QString& msg, QString& label) {
  label.clear();
  const qsizetype lt = msg.indexOf(QLatin1Char('<'));
  const qsizetype gt = msg.indexOf(QLatin1Char('>'));
  if (lt < 0 || gt < 0) return;
  if (gt > lt) label = msg.mid(lt, gt - lt + 1);
  qsizetype rest = gt + 1;
  while (rest < msg.size() && msg.at(rest) == QLatin1Char(' ')) ++rest;
  msg = msg.mid(rest);
}

QString SenderClassName(QObject* sender) {
  return sender ? QString::fromLatin1(sender->metaObject()->className()) : QString();
}

// The table that explains the error: database errors have their own.
const std::vector<TErrRow>& ErrRows(const std::exception* e) {
  return e && dynamic_cast<const EDatabaseError*>(e) ? DbErrRows() : OtherErrRows();
}

}  // namespace

bool IsRussianFirst(const QString& text) {
  for (const QChar c : text)
    if (c.isLetter()) return c.script() == QChar::Script_Cyrillic;
  return false;
}

QString EngineErrorText(const QString& serverText) {
  if (IsRussianFirst(serverText)) return serverText;
  QString line = QStringLiteral("Ошибка сервера базы данных");
  if (const TErrRow* row = LastMatch(DbErrRows(), serverText)) {
    line = RowText(*row, serverText).replace(cLineBreak, QStringLiteral(" "));
  }
  return serverText.isEmpty() ? line : line + cLineBreak + serverText;
}

QString DbErrorText(const std::exception& e) { return Translate(ErrRows(&e), ServerTextOf(e)); }

bool IsLockConflict(const std::exception& e) {
  if (!dynamic_cast<const EDatabaseError*>(&e)) return false;
  const QString msg = ServerTextOf(e);
  return msg.contains(cLockConflict, Qt::CaseInsensitive) || msg.contains(cUpdateConflict, Qt::CaseInsensitive) ||
         msg.contains(cReadConflict, Qt::CaseInsensitive);
}

bool IsErasedRecord(const std::exception& e) {
  return dynamic_cast<const EDatabaseError*>(&e) &&
         ServerTextOf(e).contains(QStringLiteral("cannot update erased record"), Qt::CaseInsensitive);
}

bool IsNoPermission(const std::exception& e) {
  return dynamic_cast<const EDatabaseError*>(&e) &&
         ServerTextOf(e).contains(QStringLiteral("no permission for"), Qt::CaseInsensitive);
}

TErrorText TranslateErrorMsg(QObject* sender, const std::exception* e, const QString& text) {
  QString msg = e ? ServerTextOf(*e) : text;
  QString label;
  SplitLabel(msg, label);
  const QString shown = Translate(ErrRows(e), msg);
  TErrorText result;
  result.BoxText = shown != msg
                       ? QStringLiteral("Ошибка: %1 %2%3(%4)").arg(label, shown, cLineBreak, msg)
                       : QStringLiteral("Ошибка: %1 %2").arg(label, msg);
  result.LogText = QStringLiteral("[%1] %2").arg(SenderClassName(sender), msg);
  return result;
}

void ShowExceptionMsg(QObject* sender, const std::exception* e, const QString& text) {
  const TErrorText t = TranslateErrorMsg(sender, e, text);
  ShowErrorMsg(t.BoxText);
  if (!IsWine()) WriteLog(t.LogText);
}

// ------------------------------------------------------------------ log

QString LogFileName() {
  const QString program = QCoreApplication::instance()
                              ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                              : QStringLiteral("Corvina");
  return SpecialFolderPath(CSIDL_LOCAL_APPDATA) + QStringLiteral("/Ulvas/") + program +
         QStringLiteral(".log");
}

void WriteLog(const QString& text) {
  const QString fileName = LogFileName();
  if (!QDir().mkpath(QFileInfo(fileName).path())) return;
  QFile f(fileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
  f.write(QStringLiteral("%1: %2\n").arg(DateTimeToStr(QDateTime::currentDateTime()), text).toUtf8());
}

bool IsWine() { return false; }

QString SpecialFolderPath(int folder) {
  switch (folder) {
    case CSIDL_LOCAL_APPDATA:
      return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case CSIDL_PERSONAL:
      return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    default:
      return {};
  }
}

QString ExeDirFile(const QString& fileName) {
  return QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
}

// ------------------------------------------------------- version information

// The version block every program and library of the build carries; it
// stands in for the version resource of a Windows file. Marker, then
// "key=value" lines, then the end marker.
extern "C" {
__attribute__((used)) const char cCorvinaVersionBlock[] =
    "\001CORVINA-VERSION-INFO\001"
    "FileDescription=" CORVINA_PRODUCT "\n"
    "FileVersion=" CORVINA_VERSION "\n"
    "ProductName=" CORVINA_PRODUCT "\n"
    "ProductVersion=" CORVINA_VERSION "\n"
    "\001END\001";
}

namespace {

// The ten standard keys in their order; the two file-name keys take the
// file's own name.
const QStringList& VersionKeys() {
  static const QStringList keys{
      QStringLiteral("CompanyName"),     QStringLiteral("FileDescription"), QStringLiteral("FileVersion"),
      QStringLiteral("InternalName"),    QStringLiteral("LegalCopyright"),  QStringLiteral("LegalTrademarks"),
      QStringLiteral("OriginalFileName"), QStringLiteral("ProductName"),    QStringLiteral("ProductVersion"),
      QStringLiteral("Comments")};
  return keys;
}

// The version block of a file, empty when it has none. The marker is put
// together here so that this code's own text is not taken for a block.
QByteArray ReadVersionBlock(const QString& fileName) {
  QFile f(fileName);
  if (!OpenToRead(f) || f.size() == 0) return {};
  const uchar* data = f.map(0, f.size());
  if (!data) return {};
  const QByteArrayView file(reinterpret_cast<const char*>(data), f.size());
  const QByteArray begin = QByteArray("\001CORVINA-") + "VERSION-INFO\001";
  const QByteArray end = QByteArray("\001") + "END\001";
  const qsizetype from = file.indexOf(begin);
  if (from < 0) return {};
  const qsizetype to = file.indexOf(end, from);
  if (to < 0) return {};
  return file.sliced(from, to + end.size() - from).toByteArray();
}

}  // namespace

QString FileVersionInfoList(const QString& fileName, QStringList& list) {
  const QByteArray block = ReadVersionBlock(fileName);
  if (block.isEmpty()) {
    list << QStringLiteral("Нет информации о версии");
    return {};
  }
  list << QStringLiteral("VersionInfoSize: %1").arg(block.size());
  // Russian, Windows-1251.
  list << QStringLiteral("Language: 041904E3");
  QHash<QString, QString> values;
  for (const QByteArray& line : block.split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq > 0) values.insert(QString::fromUtf8(line.left(eq)).section(QLatin1Char('\001'), -1),
                              QString::fromUtf8(line.mid(eq + 1)));
  }
  values.insert(QStringLiteral("InternalName"), QFileInfo(fileName).completeBaseName());
  values.insert(QStringLiteral("OriginalFileName"), QFileInfo(fileName).fileName());
  for (const QString& key : VersionKeys())
    if (values.contains(key)) list << key + QStringLiteral(": ") + values.value(key);
  return values.value(QStringLiteral("FileVersion"));
}

// ------------------------------------------------------------------ help

void ShowHelpTopic(int helpContext, const QString& topic) {
  if (!topic.isEmpty())
    HtmlHelp(topic, HH_DISPLAY_TOPIC, 0);
  else
    AppHelpContext(helpContext);
}
