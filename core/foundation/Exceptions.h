#pragma once
// Exception classes of the system. User-facing operations raise these; the
// application's handler translates and shows them. Database errors have a
// class of their own so the translator can tell them from other failures.
#include <QString>
#include <QByteArray>
#include <exception>

class Exception : public std::exception {
public:
  explicit Exception(QString message);
  const QString& Message() const { return FMessage; }
  void SetMessage(const QString& message);
  // The class name as the log and the translator see it.
  virtual QString ClassName() const { return QStringLiteral("Exception"); }
  const char* what() const noexcept override { return FUtf8.constData(); }

private:
  QString FMessage;
  QByteArray FUtf8;
};

// The silent exception: stops an operation (a refused post or delete)
// after the user was told or chose so; the application's handler shows
// nothing for it.
class EAbort : public Exception {
public:
  EAbort() : Exception(QString()) {}
  QString ClassName() const override { return QStringLiteral("EAbort"); }

protected:
  explicit EAbort(QString message) : Exception(std::move(message)) {}
};

// The user pressed "Отмена" of a long work (TLongWork): the operation stops
// by its failure path. Silent for the application's handler like any
// EAbort; the operation shows its text, else the long work does.
class ECancelled : public EAbort {
public:
  ECancelled() : EAbort(Text()) {}
  static QString Text() { return QStringLiteral("Операция прервана пользователем."); }
  QString ClassName() const override { return QStringLiteral("ECancelled"); }
};

// A bad conversion of text to a number or a date.
class EConvertError : public Exception {
public:
  using Exception::Exception;
  QString ClassName() const override { return QStringLiteral("EConvertError"); }
};

// Any error of the database components.
class EDatabaseError : public Exception {
public:
  using Exception::Exception;
  QString ClassName() const override { return QStringLiteral("EDatabaseError"); }
};

// An error reported by the Firebird client or server, its SQLCODE and its
// GDS code. Its message is Russian first: "<explanation> <advice>" of the
// known error (EngineErrorText), a line break and the server's text; a text
// that already begins in Russian stays as it is.
class EIBError : public EDatabaseError {
public:
  EIBError(QString message, int sqlCode = 0, int ibErrorCode = 0);
  int SQLCode() const { return FSQLCode; }
  int IBErrorCode() const { return FIBErrorCode; }
  // The server's text as it came (for the translator, the log and tests of
  // its words); of a Russian-first text given, what follows its first line.
  const QString& ServerText() const { return FServerText; }
  QString ClassName() const override { return QStringLiteral("EIBError"); }

private:
  QString FServerText;
  int FSQLCode;
  int FIBErrorCode;
};
