#pragma once
// The catalogue of the regulated reference books: code, caption, when the
// book is listed, its file (or its group of files), its load method and the
// reader of the caption's date. The dialog builds its list from it and the
// dispatcher TDtMdInitDB::LoadRefBook loads by it; the loads of books whose
// method is null are not part of this build.
#include <QDate>
#include <QString>
#include <vector>

class TDtMdInitDB;

enum class TRefListed { Always, File };
enum class TRefDateRd { None, Zglv, Packet };

using TRefLoadFn = bool (TDtMdInitDB::*)(const QString&);
using TRefLoadDtFn = bool (TDtMdInitDB::*)(const QString&, const QDate&);
using TRefLoadSexFn = bool (TDtMdInitDB::*)(const QString&, const QString&);

// One file of a group (N001-N021, WHO) with its journal caption.
struct TRefGroupFile {
  const char* File;
  const char* Caption;
  TRefLoadFn Load;        // N001-N021
  TRefLoadSexFn LoadSex;  // WHO, with the sex letter
  const char* Sex;
};

struct TRefBookRow {
  const char* Code;
  const char* Caption;  // "%s" takes the edition date
  TRefListed Listed;
  const char* File;     // null for a group
  TRefLoadFn Load;
  TRefLoadDtFn LoadDt;  // the books loaded with the dialog's start date
  TRefDateRd Date;
  const std::vector<TRefGroupFile>* Group;
};

const std::vector<TRefBookRow>& RefBookCatalogue();
const TRefBookRow* RefBookFind(const QString& code);
// The path of a catalogue file in the folder, its name matched without
// regard to case; the folder + "/" + name when there is no such file.
QString RefBookPath(const QString& folder, const QString& fileName, bool* exists = nullptr);
// The folder of the books: the program folder + "/../Init/XML".
QString RefBookXmlFolder();
