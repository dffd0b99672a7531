#include "RepXlsxError.h"

#include "OutFileSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cctype>
#include <cerrno>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <zlib.h>
#include <xlsxwriter.h>

QString LxwErrorText(int code) {
  switch (code) {
    case LXW_NO_ERROR: return QString();
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("недостаточно памяти");
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("не удалось создать файл книги");
    case LXW_ERROR_CREATING_TMPFILE: return QStringLiteral("не удалось создать временный файл");
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("не удалось прочитать временный файл");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("ошибка упаковки файла книги");
    case LXW_ERROR_FEATURE_NOT_SUPPORTED: return QStringLiteral("возможность не поддерживается");
    case LXW_ERROR_NULL_PARAMETER_IGNORED:
    case LXW_ERROR_PARAMETER_VALIDATION: return QStringLiteral("неверный параметр");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED: return QStringLiteral("имя листа длиннее 31 символа");
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER: return QStringLiteral("недопустимый символ в имени листа");
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
      return QStringLiteral("имя листа не может начинаться или заканчиваться апострофом");
    case LXW_ERROR_SHEETNAME_ALREADY_USED: return QStringLiteral("лист с таким именем уже есть");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED: return QStringLiteral("значение длиннее 32 символов");
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED: return QStringLiteral("значение длиннее 128 символов");
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED: return QStringLiteral("значение длиннее 255 символов");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return QStringLiteral("текст ячейки длиннее 32767 символов");
    case LXW_ERROR_SHARED_STRING_INDEX_NOT_FOUND: return QStringLiteral("внутренняя ошибка таблицы строк");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return QStringLiteral("номер строки или столбца вне листа");
    case LXW_ERROR_WORKSHEET_MAX_URL_LENGTH_EXCEEDED: return QStringLiteral("ссылка длиннее 2079 символов");
    case LXW_ERROR_WORKSHEET_MAX_NUMBER_URLS_EXCEEDED: return QStringLiteral("на листе больше 65530 ссылок");
    case LXW_ERROR_IMAGE_DIMENSIONS: return QStringLiteral("не удалось прочитать размеры рисунка");
    default: return QStringLiteral("ошибка записи книги (код %1)").arg(code);
  }
}

namespace {
quint32 ZipU32(const char* p) {
  return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 | quint32(quint8(p[3])) << 24;
}
quint32 ZipU16(const char* p) { return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8; }

// An XML part is whole when it ends by closing its root element.
bool XmlPartIsWhole(const QByteArray& xml) {
  qsizetype i = 0;
  auto skipSpace = [&] {
    while (i < xml.size() && std::isspace(quint8(xml[i]))) ++i;
  };
  skipSpace();
  if (xml.mid(i, 5) == "<?xml") {
    i = xml.indexOf("?>", i);
    if (i < 0) return false;
    i += 2;
    skipSpace();
  }
  if (i >= xml.size() || xml[i] != '<') return false;
  qsizetype e = i + 1;
  while (e < xml.size() && !std::isspace(quint8(xml[e])) && xml[e] != '>' && xml[e] != '/') ++e;
  const QByteArray root = xml.mid(i + 1, e - i - 1);
  const QByteArray end = xml.trimmed();
  return !root.isEmpty() && (end.endsWith("</" + root + ">") || (end.indexOf('>', i) == end.size() - 1 && end.endsWith("/>")));
}

// The bytes of one entry, inflated; false when they cannot be had.
bool ZipEntryData(const QByteArray& zip, quint32 local, quint32 method, quint32 packed, quint32 size, QByteArray& out) {
  if (qint64(local) + 30 > zip.size() || ZipU32(zip.constData() + local) != 0x04034b50u) return false;
  const qint64 data = qint64(local) + 30 + ZipU16(zip.constData() + local + 26) + ZipU16(zip.constData() + local + 28);
  if (data + packed > zip.size()) return false;
  if (method == 0) {
    out = zip.mid(data, packed);
    return quint32(out.size()) == size;
  }
  if (method != 8) return true;  // another method: not checked here
  out.resize(size);
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
  z.avail_in = uInt(packed);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(size);
  const int rc = inflate(&z, Z_FINISH);
  const bool whole = rc == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  return whole;
}

// A workbook is whole when its zip ends with the directory record that
// points back at the directory, and every XML part in it closes its root
// (the library writes the parts through temporary files whose writes it
// does not check, so a part can be cut inside a zip that is whole).
bool BookIsWhole(const QString& path) {
  QFile f(path);
  if (!OpenToRead(f)) return false;
  const QByteArray zip = f.readAll();
  qsizetype eocd = -1;
  for (qsizetype i = zip.size() - 22; i >= qMax<qsizetype>(0, zip.size() - 22 - 65535); --i)
    if (ZipU32(zip.constData() + i) == 0x06054b50u) {
      eocd = i;
      break;
    }
  if (eocd < 0 || eocd + 22 + ZipU16(zip.constData() + eocd + 20) != zip.size()) return false;
  const quint32 count = ZipU16(zip.constData() + eocd + 10), dirSize = ZipU32(zip.constData() + eocd + 12),
                dirOffset = ZipU32(zip.constData() + eocd + 16);
  if (qint64(dirOffset) + dirSize != eocd) return false;
  qint64 at = dirOffset;
  for (quint32 n = 0; n < count; ++n) {
    if (at + 46 > eocd || ZipU32(zip.constData() + at) != 0x02014b50u) return false;
    const char* h = zip.constData() + at;
    const quint32 nameLen = ZipU16(h + 28);
    const QByteArray name = zip.mid(at + 46, nameLen);
    if (name.endsWith(".xml") || name.endsWith(".rels")) {
      QByteArray data;
      if (!ZipEntryData(zip, ZipU32(h + 42), ZipU16(h + 10), ZipU32(h + 20), ZipU32(h + 24), data)) return false;
      if (!XmlPartIsWhole(data)) return false;
    }
    at += 46 + nameLen + ZipU16(h + 30) + ZipU16(h + 32);
  }
  return true;
}
}  // namespace

lxw_workbook* LxwNewBook(const QString& path) {
  errno = 0;
  return workbook_new(QFile::encodeName(path).constData());
}

namespace {
// Why a book came out cut when the library kept no reason (it writes its
// parts through temporary files whose failures it does not report): the
// state of the disk and of the process's file-size limit, as far as it shows.
int LxwCutReason(const QString& path) {
  struct statvfs disk{};
  if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0 && disk.f_bavail == 0)
    return ENOSPC;
  struct statvfs temp{};
  if (::statvfs(QFile::encodeName(QDir::tempPath()).constData(), &temp) == 0 && temp.f_bavail == 0) return ENOSPC;
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return EFBIG;
  return 0;
}

bool LxwDiskFault(int err) {
  return err == ENOSPC || err == EDQUOT || err == EFBIG || err == EIO || err == EROFS || err == EMFILE ||
         err == ENFILE || err == EACCES || err == EPERM;
}
}  // namespace

QString LxwCloseWhole(lxw_workbook* book, const QString& path) {
  const lxw_error rc = workbook_close(book);
  // The reason of the disk or the file first (met since the book was made),
  // not the library's step that met it.
  int err = errno;
  const bool whole = rc == LXW_NO_ERROR && BookIsWhole(path);
  if (whole) return QString();
  if (!LxwDiskFault(err)) err = LxwCutReason(path);
  if (LxwDiskFault(err)) return FileErrorReason(err);
  return rc != LXW_NO_ERROR ? LxwErrorText(rc) : QStringLiteral("файл записан не полностью");
}
