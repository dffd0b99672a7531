#include "RepXlsxError.h"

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
