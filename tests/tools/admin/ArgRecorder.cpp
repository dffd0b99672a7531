// A stand-in for a program the launcher starts: writes its arguments, one
// per line after their count, and its working folder into the file named
// by CORVINA_ARGS_OUT.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  QSaveFile out(qEnvironmentVariable("CORVINA_ARGS_OUT"));
  if (!out.open(QIODevice::WriteOnly)) return 1;
  out.write(QByteArray::number(args.size()) + '\n');
  for (const QString& a : args) out.write(a.toUtf8() + '\n');
  out.write(QDir::currentPath().toUtf8() + '\n');
  return out.commit() ? 0 : 1;
}
