// WolkanMetaExtract <script.sql> <output.sql>: the metadata extract of a
// fresh database made from the script, by the administration program's own
// extractor (the reference of its metadata comparison). Exit code 0 on
// success.
#include "AppHandlers.h"
#include "DMAdm.h"
#include "DbCreate.h"
#include "FbRoot.h"
#include "OutFileSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
  SetFirebirdRoot();
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() != 2) {
    std::fputs("usage: WolkanMetaExtract <script.sql> <output.sql>\n", stderr);
    return 2;
  }
  try {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("extract.fdb"));
    CreateDatabaseFromScript(db, QStringLiteral("SYSDBA"), QString(), args[0]);
    TDtMdAdm adm;
    TDBManager mgr(&adm);
    mgr.SetConnection(QString(), QString(), db, QStringLiteral("SYSDBA"), QString());
    QStringList lines;
    mgr.ExtractMetadata(lines);
    QByteArray text;
    for (const QString& l : lines) text += (l + QLatin1Char('\n')).toUtf8();
    WriteFileWhole(args[1], text);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", ExceptionMessage(e).toUtf8().constData());
    return 1;
  }
}
