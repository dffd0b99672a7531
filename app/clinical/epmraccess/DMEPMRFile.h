#pragma once
// TDtMdEPMRFile: the one outside file of a medical record (EPMR_FILE):
// stored from a file the user chose, removed, and written to a private
// temporary copy whose extension follows the file's first bytes.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

class TDtMdObj;
class TDtMdQry;

// The kind of a file by its first two bytes: "GIF", "BMP", "PDF", "PNG",
// "JPEG", or empty for any other (and for fewer than two bytes).
QString EPMRFileKind(const QByteArray& bytes);
// The bytes as a private temporary file (owner-only) named EPMRBLOB_*.<kind>;
// the viewer removes it when it closes. False with the error text.
bool EPMRWriteTempFile(const QByteArray& bytes, const QString& kind, const QString& stem, QString& fileName,
                       QString& errMsg);

class TDtMdEPMRFile : public QObject {
public:
  TDtMdEPMRFile(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdEPMRFile() override;

  // Files larger than this are refused ("Размер файла превышает 50 МБ.").
  static constexpr qint64 cMaxFileSize = 50LL * 1024 * 1024;

  bool LinkEPMRFile(int epmrId, const QString& fileName, QString& errMsg);
  bool DelEPMRFile(int epmrId, QString& errMsg);
  // True with the temporary copy's name; no file or an unknown kind shows
  // its information box and gives false without an error text.
  bool ExtractEPMRFile(int epmrId, QString& fileName, QString& errMsg);

private:
  bool WriteEPMRFile(int epmrId, const QVariant& bytes, QString& errMsg);
  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
};
