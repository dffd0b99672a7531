#pragma once
// The translation of errors into Russian explanations, the program's log,
// help topics, the program's folders and the version information of a file.
// The message boxes themselves are in DTools2Msg.
#include <QString>
#include <QStringList>
#include <exception>

class QObject;

// Shows the error box for an exception (or, without one, for the text) and
// appends the English message to the log. Database errors (EDatabaseError
// and descendants) and other errors are explained by two tables of known
// fragments; an unknown message is shown unchanged after "Ошибка: ".
// A leading "<label>" is kept apart: shown, but not logged.
void ShowExceptionMsg(QObject* sender, const std::exception* e, const QString& text);

// The box text ShowExceptionMsg shows and the text it logs, without showing
// or logging anything.
struct TErrorText {
  QString BoxText;
  QString LogText;
};
TErrorText TranslateErrorMsg(QObject* sender, const std::exception* e, const QString& text);

// The message of an engine error (EIBError's): "<explanation> <advice>" of
// the first table's row that knows the server's text ("Ошибка сервера базы
// данных" when none does), a line break and the server's text. A text that
// begins in Russian is returned as it is.
QString EngineErrorText(const QString& serverText);
// Whether the first letter of the text is Cyrillic.
bool IsRussianFirst(const QString& text);

// The explanation TranslateErrorMsg puts into the box, alone: the Russian
// text of a known error, the message itself for any other.
QString DbErrorText(const std::exception& e);

// Whether the server refused a change because another transaction holds the
// row uncommitted (lock or update conflict of a no-wait transaction).
bool IsLockConflict(const std::exception& e);
// Whether e is the engine's refusal to change a row another transaction
// deleted and committed meanwhile ("cannot update erased record").
bool IsErasedRecord(const std::exception& e);
// Whether e is the server's refusal of an access the user has no right to
// ("no permission for DELETE access to TABLE MON$ATTACHMENTS").
bool IsNoPermission(const std::exception& e);

// Appends "<date time>: <text>" to Ulvas/<program>.log in the local
// application data folder; a line that cannot be written is lost silently.
void WriteLog(const QString& text);
QString LogFileName();

// Whether the program runs under the Wine compatibility layer: never here.
bool IsWine();

// Shell folder identifiers understood by SpecialFolderPath.
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
// The folder's path for the current user; empty for an unknown identifier.
QString SpecialFolderPath(int folder);

// The program's folder (with its trailing "/") followed by the file name.
QString ExeDirFile(const QString& fileName);

// Lists the version information of the file into the list and returns its
// FileVersion; a file without it gives the one line "Нет информации о версии".
QString FileVersionInfoList(const QString& fileName, QStringList& list);

// With a topic text ("<help file>::/Page.htm#anchor>main") opens that topic;
// without one asks the application for help on the context number.
void ShowHelpTopic(int helpContext, const QString& topic);
