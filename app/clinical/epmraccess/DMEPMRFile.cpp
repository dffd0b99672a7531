/*
 * Moves the file stored with an EPMR record between disk and the EPMR_FILE column. Linking reads a
 * chosen file and deleting passes a Null, and both go through WriteEPMRFile, which updates the
 * column in one write transaction. Extraction reads the column back, recognises the format from
 * its first bytes and writes a temporary copy whose name is returned. Failures come back as false
 * with a text in errMsg.
 */
#include "DMEPMRFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OutFileSet.h"
#include "WriteScope.h"

QString EPMRFileKind(const QByteArray& b) {
  if (b.size() < 2) return QString();
  // Compared as unsigned, since 0x89 and 0xFF would be negative in a signed char and never match.
  const auto c0 = static_cast<unsigned char>(b[0]), c1 = static_cast<unsigned char>(b[1]);
  if (c0 == 'G' && c1 == 'I') return QStringLiteral("GIF");
  if (c0 == 'B' && c1 == 'M') return QStringLiteral("BMP");
  if (c0 == '%' && c1 == 'P') return QStringLiteral("PDF");
  if (c0 == 0x89 && c1 == 'P') return QStringLiteral("PNG");
  if (c0 == 0xFF && c1 == 0xD8) return QStringLiteral("JPEG");
  return QString();
}

bool EPMRWriteTempFile(const QByteArray& bytes, const QString& kind, const QString& stem, QString& fileName, QString& errMsg) {
  fileName.clear();
  errMsg.clear();
  QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  QDir().mkpath(dir);
  // A name of its own, and the copy shown only once it is whole.
  const QString target = dir + QLatin1Char('/') + stem + QLatin1Char('_') +
                         QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('.') + kind;
  try {
    TWholeFile f(target);
    // Access is narrowed to the owner while the file is still empty, before any content is
    // written.
    QFile::setPermissions(f.TempPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.Write(bytes);
    f.Commit();
  } catch (const Exception& e) {
    errMsg = e.Message();
    return false;
  }
  // Set after Commit, so a failure leaves the name empty.
  fileName = target;
  return true;
}

TDtMdEPMRFile::TDtMdEPMRFile(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FQry(new TDtMdQry(this, dtMdObj)) {
  setObjectName(QStringLiteral("DtMdEPMRFile"));
}

TDtMdEPMRFile::~TDtMdEPMRFile() = default;

bool TDtMdEPMRFile::LinkEPMRFile(int epmrId, const QString& fileName, QString& errMsg) {
  errMsg.clear();
  try {
    // Only the file the user chose is read, and only into the database.
    QFile file(fileName);
    if (!OpenToRead(file)) throw Exception(QStringLiteral("Ошибка чтения файла %1: %2").arg(fileName, file.errorString()));
    // Checked before readAll so that an oversized file is not loaded into memory; a file of
    // exactly the limit passes.
    if (file.size() > cMaxFileSize) throw Exception(QStringLiteral("Размер файла превышает 50 МБ."));
    const QByteArray bytes = file.readAll();
    // readAll reports no failure itself and may return only part of the data, so the error state
    // is checked before the bytes are stored.
    if (file.error() != QFileDevice::NoError)
      throw Exception(QStringLiteral("Ошибка чтения файла %1: %2").arg(fileName, file.errorString()));
    return WriteEPMRFile(epmrId, bytes, errMsg);
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdEPMRFile::DelEPMRFile(int epmrId, QString& errMsg) {
  errMsg.clear();
  // An invalid QVariant stands for Null, which empties the column and leaves the record in place.
  return WriteEPMRFile(epmrId, QVariant(), errMsg);
}

// The record's file column written in its own transaction (Null deletes it).
bool TDtMdEPMRFile::WriteEPMRFile(int epmrId, const QVariant& bytes, QString& errMsg) {
  try {
    TWriteScope scope(FDtMdObj->IBTrWrite());
    FDtMdObj->RunShared(QStringLiteral("UPDATE EPMR SET EPMR_FILE = :EPMR_FILE WHERE (EPMR_ID = :EPMR_ID)"),
                        {{"EPMR_FILE", bytes}, {"EPMR_ID", epmrId}}, true)
        ->Close();
    // Reached only when the update did not raise; otherwise the scope ends without a commit.
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdEPMRFile::ExtractEPMRFile(int epmrId, QString& fileName, QString& errMsg) {
  fileName.clear();
  errMsg.clear();
  try {
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT EPMR_FILE FROM EPMR WHERE EPMR_ID = :EPMR_ID"), {{"EPMR_ID", epmrId}},
                                    FDtMdObj->IBTrWrite()->InTransaction());
    QByteArray bytes;
    // A missing record and a Null column both leave bytes empty and end in the same message.
    if (!q->Eof() && !q->Fields(0).IsNull()) bytes = q->Fields(0).AsVariant().toByteArray();
    q->Close();
    if (bytes.isEmpty()) {
      ShowInfoMsg(QStringLiteral("Изображение отсутствует!"));
      // The user has already been told, so errMsg stays empty; that separates this false from a
      // real failure.
      return false;
    }
    const QString kind = EPMRFileKind(bytes);
    if (kind.isEmpty()) {
      ShowInfoMsg(QStringLiteral("Вывод файла текущего формата не реализован!"));
      return false;
    }
    return EPMRWriteTempFile(bytes, kind, QStringLiteral("EPMRBLOB"), fileName, errMsg);
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}
