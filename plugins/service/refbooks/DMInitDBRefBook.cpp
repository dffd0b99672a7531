// The dispatcher of the regulated reference books and the edition dates
// of their files.
#include "AppHandlers.h"
#include "DMInitDB.h"

#include "Exceptions.h"
#include "IBSQL.h"
#include "VarUtils.h"
#include "IBTransaction.h"
#include "RefBookCat.h"
#include "WriteScope.h"
#include "XMLDocument.h"

namespace {
// The first element child of node named name, or null.
TXmlNode* refBkChild(TXmlNode* node, const char* name) {
  for (TXmlNode* c = node ? XmlFirstChild(node) : nullptr; c; c = XmlNextSibling(c))
    if (XmlNodeName(c) == QLatin1String(name)) return c;
  return nullptr;
}

QString refBkResultLine(const QString& caption, int inserted, int updated) {
  return QStringLiteral("%1: добавлено %2, изменено %3").arg(caption).arg(inserted).arg(updated);
}

// After a load that succeeds, LastError holds the values it did not find in
// the database (the records it passed over), or nothing.
void refBkNotFoundLine(QStringList& lines, QString& lastError) {
  if (!lastError.isEmpty()) lines << QStringLiteral("При загрузке в БД не найдены: %1").arg(lastError);
  lastError.clear();
}

[[noreturn]] void refBkNotBuilt(const QString& name) {
  throw Exception(QStringLiteral("Загрузка справочника %1 в этой версии программы не поддерживается").arg(name));
}
}  // namespace

QString TDtMdInitDB::GetZglvDate(const QString& fileName) {
  XMLDoc.SetFileName(fileName);
  QString date;
  try {
    TXmlNode* d = refBkChild(refBkChild(XmlDocNode(XMLDoc, QStringLiteral("packet")), "zglv"), "date");
    if (d) date = XmlNodeText(d);
  } catch (...) {
    XMLDoc.Close();
    throw;
  }
  XMLDoc.Close();
  return date;
}

QString TDtMdInitDB::GetPacketDate(const QString& fileName) {
  XMLDoc.SetFileName(fileName);
  QString date;
  try {
    TXmlNode* d = refBkChild(XmlDocNode(XMLDoc, QStringLiteral("packet")), "date");
    if (d) date = XmlNodeText(d);
  } catch (...) {
    XMLDoc.Close();
    throw;
  }
  XMLDoc.Close();
  return date;
}

bool TDtMdInitDB::LoadRefBook(const QString& folder, const QString& code, QStringList& lines, const QDate& dtBeg) {
  LastError.clear();
  Inserted = Updated = 0;
  try {
    // One book, one transaction: the caller's when it holds one open.
    TWriteScope scope(DtMdObj->IBTrWrite());
    const TRefBookRow* row = RefBookFind(code);
    // A code the catalogue lacks loads nothing: a failure, not a success.
    if (!row) throw Exception(QStringLiteral("Справочник %1 отсутствует в каталоге").arg(code));
    if (row->Group) {
      // A group loads whole or not at all; its counts are the sums of its files.
      int inserted = 0, updated = 0;
      for (const TRefGroupFile& f : *row->Group) {
        bool exists = false;
        const QString path = RefBookPath(folder, QLatin1String(f.File), &exists);
        if (!exists) {
          lines << QStringLiteral("Файл %1 не найден!").arg(path);
          continue;
        }
        bool ok = false;
        try {
          if (f.Load) ok = (this->*f.Load)(path);
          else if (f.LoadSex) ok = (this->*f.LoadSex)(path, QString::fromUtf8(f.Sex));
          else refBkNotBuilt(QLatin1String(f.File));
        } catch (const std::exception& e) {
          LastError = ExceptionMessage(e);
        }
        if (!ok) {
          lines << QStringLiteral("Загрузка группы %1 отменена: %2").arg(QLatin1String(row->Code), LastError);
          throw Exception(LastError);
        }
        refBkNotFoundLine(lines, LastError);
        lines << refBkResultLine(QString::fromUtf8(f.Caption), Inserted, Updated);
        inserted += Inserted;
        updated += Updated;
      }
      Inserted = inserted;
      Updated = updated;
    } else {
      bool exists = false;
      const QString path = RefBookPath(folder, QLatin1String(row->File), &exists);
      if (!exists) {
        lines << QStringLiteral("Файл %1 не найден!").arg(path);
      } else {
        bool ok = false;
        if (row->Load) ok = (this->*row->Load)(path);
        else if (row->LoadDt) ok = (this->*row->LoadDt)(path, dtBeg);
        else refBkNotBuilt(code);
        if (!ok) throw Exception(LastError);
        refBkNotFoundLine(lines, LastError);
      }
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    if (LastError.isEmpty()) LastError = ExceptionMessage(e);
    return false;
  }
}

void TDtMdInitDB::LoadVersionChain(const QString& selectSql, const TSqlParams& params, const QString& updateSql,
                                   const TSqlParams& updateParams) {
  FHistLst.clear();
  TIBSQL* q = Run(selectSql, params);
  for (; !q->Eof(); q->Next())
    FHistLst.push_back({q->Fields(0).AsVariant(), THistRec{q->Fields(1).AsVariant().toDateTime(), q->Fields(2).AsVariant()}});
  q->Close();
  const int last = int(FHistLst.size()) - 1;
  for (int i = 0; i < last; ++i) {
    THistRec& h = FHistLst[size_t(i)].second;
    if (VarIsClear(h.End)) h.End = FHistLst[size_t(i) + 1].second.Beg.date().addDays(-1);
  }
  // Every version but the last is written, changed or not; the last never.
  for (int i = 0; i < last; ++i) {
    TSqlParams upd{{QStringLiteral("END_DT"), FHistLst[size_t(i)].second.End}, {QStringLiteral("ID"), FHistLst[size_t(i)].first}};
    upd.insert(upd.end(), updateParams.begin(), updateParams.end());
    Exec(updateSql, upd);
  }
  FHistLst.clear();
}
