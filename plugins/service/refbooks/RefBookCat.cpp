/*
 * Holds a fixed table of reference books and resolves file names to paths on disk. A row ties a
 * code and a caption either to one XML file and the TDtMdInitDB member function that loads it, or
 * to a group, a further table whose entries have their own files and loaders. The table can be
 * walked in order or searched by code; the row's file name is then joined with the XML folder by a
 * lookup that ignores letter case. The tables are const and built at start-up, so references and
 * pointers to rows stay valid while the program runs.
 */
#include "RefBookCat.h"

#include <QCoreApplication>
#include <QDir>

#include "DMInitDB.h"

namespace {
// The oncology group: twenty files, no N006.
const std::vector<TRefGroupFile> cRefCatOnco = {
    {"N001.xml", "Противопоказания и отказы N001", &TDtMdInitDB::LoadN001, nullptr, nullptr},
    {"N002.xml", "Стадия заболевания N002", &TDtMdInitDB::LoadN002, nullptr, nullptr},
    {"N003.xml", "Опухоль N003", &TDtMdInitDB::LoadN003, nullptr, nullptr},
    {"N004.xml", "Узлы N004", &TDtMdInitDB::LoadN004, nullptr, nullptr},
    {"N005.xml", "Метастазы N005", &TDtMdInitDB::LoadN005, nullptr, nullptr},
    {"N007.xml", "Гистологический признак N007", &TDtMdInitDB::LoadN007, nullptr, nullptr},
    {"N008.xml", "Результат гистологического признака N008", &TDtMdInitDB::LoadN008, nullptr, nullptr},
    {"N009.xml", "Соответствие гистологического признака диагнозу N009", &TDtMdInitDB::LoadN009, nullptr, nullptr},
    {"N010.xml", "Маркеры N010", &TDtMdInitDB::LoadN010, nullptr, nullptr},
    {"N011.xml", "Результат маркера N011", &TDtMdInitDB::LoadN011, nullptr, nullptr},
    {"N012.xml", "Соответствие маркера диагнозам N012", &TDtMdInitDB::LoadN012, nullptr, nullptr},
    {"N013.xml", "Тип лечения N013", &TDtMdInitDB::LoadN013, nullptr, nullptr},
    {"N014.xml", "Тип хирургического лечения N014", &TDtMdInitDB::LoadN014, nullptr, nullptr},
    {"N015.xml", "Линия лекарственной терапии N015", &TDtMdInitDB::LoadN015, nullptr, nullptr},
    {"N016.xml", "Цикл лекарственной терапии N016", &TDtMdInitDB::LoadN016, nullptr, nullptr},
    {"N017.xml", "Тип лучевой терапии N017", &TDtMdInitDB::LoadN017, nullptr, nullptr},
    {"N018.xml", "Повод обращения N018", &TDtMdInitDB::LoadN018, nullptr, nullptr},
    {"N019.xml", "Цель консилиума N019", &TDtMdInitDB::LoadN019, nullptr, nullptr},
    {"N020.xml", "Лекарственный препарат N020", &TDtMdInitDB::LoadN020, nullptr, nullptr},
    {"N021.xml", "Соответствие схемы лекарственного препарата схеме терапии N021", &TDtMdInitDB::LoadN021, nullptr, nullptr},
};
// The child growth tables: each table once for boys and once for girls.
const std::vector<TRefGroupFile> cRefCatWho = {
    {"HeightAgeM.xml", "Рост-возраст М", nullptr, &TDtMdInitDB::LoadHeightAge, "М"},
    {"HeightAgeW.xml", "Рост-возраст Ж", nullptr, &TDtMdInitDB::LoadHeightAge, "Ж"},
    {"BMIAgeM.xml", "ИМТ-возраст М", nullptr, &TDtMdInitDB::LoadBMIAge, "М"},
    {"BMIAgeW.xml", "ИМТ-возраст Ж", nullptr, &TDtMdInitDB::LoadBMIAge, "Ж"},
    {"CircHeadAgeM.xml", "Окружность головы-возраст М", nullptr, &TDtMdInitDB::LoadCircHeadAge, "М"},
    {"CircHeadAgeW.xml", "Окружность головы-возраст Ж", nullptr, &TDtMdInitDB::LoadCircHeadAge, "Ж"},
    {"HeightAge519M.xml", "Рост-возраст 5-19 М", nullptr, &TDtMdInitDB::LoadHeightAge519, "М"},
    {"HeightAge519W.xml", "Рост-возраст 5-19 Ж", nullptr, &TDtMdInitDB::LoadHeightAge519, "Ж"},
    {"BMIAge519M.xml", "ИМТ-возраст 5-19 М", nullptr, &TDtMdInitDB::LoadBMIAge519, "М"},
    {"BMIAge519W.xml", "ИМТ-возраст 5-19 Ж", nullptr, &TDtMdInitDB::LoadBMIAge519, "Ж"},
};

// The columns are code, caption, listing rule, file name, two loader slots, date reader and group.
// A row with a file fills exactly one loader slot and leaves the group null; the group rows,
// N001-N021 and WHO, leave file and loaders null and must be Always, since there is no single file
// to look for. A caption has %s just where the date reader is not None. Row order is the order of
// the dialog's list and so of loading. The dialog counts 47 steps for these 48 rows, so adding or
// removing a row means changing that number.
const std::vector<TRefBookRow> cRefCatRows = {
    {"M001", "M001. МКБ-10 (OID 1.2.643.5.1.13.13.11.1005_2.27)", TRefListed::File, "1.2.643.5.1.13.13.11.1005_2.27.xml", &TDtMdInitDB::LoadM001, nullptr, TRefDateRd::None, nullptr},
    {"M003", "M003. Профиль медпомощи (OID 1.2.643.5.1.13.13.11.1119_2.3)", TRefListed::File, "1.2.643.5.1.13.13.11.1119_2.3.xml", &TDtMdInitDB::LoadM003, nullptr, TRefDateRd::None, nullptr},
    {"F002", "F002. Реестр СМО %s", TRefListed::File, "F002.xml", &TDtMdInitDB::LoadF002, nullptr, TRefDateRd::Packet, nullptr},
    {"F008", "F008. Вид полиса %s", TRefListed::File, "F008.xml", &TDtMdInitDB::LoadF008, nullptr, TRefDateRd::Zglv, nullptr},
    {"F011", "F011. Документ, удостоверяющий личность %s", TRefListed::File, "F011.xml", &TDtMdInitDB::LoadF011, nullptr, TRefDateRd::Zglv, nullptr},
    {"O001", "O001. Классификатор стран мира %s", TRefListed::File, "O001.xml", &TDtMdInitDB::LoadO001, nullptr, TRefDateRd::Zglv, nullptr},
    {"V001", "V001. Номенклатура медицинских услуг (OID 1.2.643.5.1.13.13.11.1070_2.10)", TRefListed::File, "1.2.643.5.1.13.13.11.1070_2.10.xml", &TDtMdInitDB::LoadV001, nullptr, TRefDateRd::None, nullptr},
    {"V001_Add2", "V001, приложение 2. Номенклатура медицинских услуг %s", TRefListed::File, "V001_Add2.xml", &TDtMdInitDB::LoadV001Add2, nullptr, TRefDateRd::Zglv, nullptr},
    {"V001_OperCombined", "V001 (сочетанные операции). Номенклатура медицинских услуг %s", TRefListed::File, "V001_OperCombined.xml", &TDtMdInitDB::LoadV001OperCombined, nullptr, TRefDateRd::Zglv, nullptr},
    {"V002", "V002. Профиль медицинской помощи %s", TRefListed::File, "V002.xml", &TDtMdInitDB::LoadV002, nullptr, TRefDateRd::Zglv, nullptr},
    {"V006", "V006. Группа услуг (условия оказания помощи)", TRefListed::Always, "V006.xml", &TDtMdInitDB::LoadV006, nullptr, TRefDateRd::None, nullptr},
    {"V008", "V008. Вид медицинской помощи %s", TRefListed::File, "V008.xml", &TDtMdInitDB::LoadV008, nullptr, TRefDateRd::Zglv, nullptr},
    {"V009", "V009. Результат обращения %s", TRefListed::File, "V009.xml", &TDtMdInitDB::LoadV009, nullptr, TRefDateRd::Zglv, nullptr},
    {"V010", "V010. Способ оплаты медицинской помощи %s", TRefListed::File, "V010.xml", &TDtMdInitDB::LoadV010, nullptr, TRefDateRd::Zglv, nullptr},
    {"V012", "V012. Исход заболевания %s", TRefListed::File, "V012.xml", &TDtMdInitDB::LoadV012, nullptr, TRefDateRd::Zglv, nullptr},
    {"V014", "V014. Форма медицинской помощи %s", TRefListed::File, "V014.xml", &TDtMdInitDB::LoadV014, nullptr, TRefDateRd::Zglv, nullptr},
    {"V017", "V017. Результат диспансеризации %s", TRefListed::File, "V017.xml", &TDtMdInitDB::LoadV017, nullptr, TRefDateRd::Zglv, nullptr},
    {"V016", "V016. Вид диспансеризации %s", TRefListed::File, "V016.xml", &TDtMdInitDB::LoadV016, nullptr, TRefDateRd::Zglv, nullptr},
    {"V019", "V019. Метод высокотехнологичной медицинской помощи", TRefListed::Always, "V019.xml", &TDtMdInitDB::LoadV019, nullptr, TRefDateRd::None, nullptr},
    {"V020", "V020. Профиль койки %s", TRefListed::File, "V020.xml", &TDtMdInitDB::LoadV020, nullptr, TRefDateRd::Zglv, nullptr},
    {"V021", "V021. Специальность %s", TRefListed::File, "V021.xml", &TDtMdInitDB::LoadV021, nullptr, TRefDateRd::Zglv, nullptr},
    {"MedSpecOper", "Специальность - Медицинская услуга", TRefListed::Always, "MedSpecOper.xml", &TDtMdInitDB::LoadMedSpecOper, nullptr, TRefDateRd::None, nullptr},
    {"V023", "V023. КСГ %s", TRefListed::File, "V023.xml", &TDtMdInitDB::LoadV023, nullptr, TRefDateRd::Zglv, nullptr},
    {"V023_DST", "V023_DST. КСГ (параметры ДС) %s", TRefListed::File, "V023_DST.xml", &TDtMdInitDB::LoadV023Attr, nullptr, TRefDateRd::Zglv, nullptr},
    {"V023_CST", "V023_CST. КСГ (параметры КС) %s", TRefListed::File, "V023_CST.xml", &TDtMdInitDB::LoadV023Attr, nullptr, TRefDateRd::Zglv, nullptr},
    {"V024", "V024. Дополнительный классификационный критерий %s", TRefListed::File, "V024.xml", &TDtMdInitDB::LoadV024, nullptr, TRefDateRd::Zglv, nullptr},
    {"V025", "V025. Цель посещения %s", TRefListed::File, "V025.xml", &TDtMdInitDB::LoadV025, nullptr, TRefDateRd::Zglv, nullptr},
    {"V027", "V027. Характер заболевания 26.09.2019", TRefListed::Always, "V027.xml", &TDtMdInitDB::LoadV027, nullptr, TRefDateRd::None, nullptr},
    {"V028", "V028. Вид направления", TRefListed::Always, "V028.xml", &TDtMdInitDB::LoadV028, nullptr, TRefDateRd::None, nullptr},
    {"V029", "V029. Метод диагностического исследования", TRefListed::Always, "V029.xml", &TDtMdInitDB::LoadV029, nullptr, TRefDateRd::None, nullptr},
    {"V031", "V031. Группа медицинского препарата %s", TRefListed::File, "V031.xml", nullptr, &TDtMdInitDB::LoadV031, TRefDateRd::Zglv, nullptr},
    {"V032", "V032. Сочетание схемы лечения и группы препаратов %s", TRefListed::File, "V032.xml", nullptr, &TDtMdInitDB::LoadV032, TRefDateRd::Zglv, nullptr},
    {"V034", "Единицы измерения (OID 1.2.643.5.1.13.13.11.1358_3.3) 11.01.2022", TRefListed::File, "1.2.643.5.1.13.13.11.1358_3.3.xml", nullptr, &TDtMdInitDB::LoadV034, TRefDateRd::None, nullptr},
    {"V035", "Способ введения лекарственного препарата (OID 1.2.643.5.1.13.13.11.1468_2.1) 17.08.2021", TRefListed::File, "1.2.643.5.1.13.13.11.1468_2.1.xml", nullptr, &TDtMdInitDB::LoadV035, TRefDateRd::None, nullptr},
    {"V036", "V036. Перечень услуг, требующих имплантацию медицинских изделий %s", TRefListed::File, "V036.xml", nullptr, &TDtMdInitDB::LoadV036, TRefDateRd::Zglv, nullptr},
    {"V039", "V039. Вид занятости %s", TRefListed::File, "V039.xml", &TDtMdInitDB::LoadV039, nullptr, TRefDateRd::Zglv, nullptr},
    {"V040", "V040. Место обращения / посещения %s", TRefListed::File, "V040.xml", &TDtMdInitDB::LoadV040, nullptr, TRefDateRd::Zglv, nullptr},
    {"V041", "V041. Коэффициент сложности лечения пациента %s", TRefListed::File, "V041.xml", &TDtMdInitDB::LoadV041, nullptr, TRefDateRd::Zglv, nullptr},
    {"V042", "V042. Причина оплаты за прерванный случай лечения %s", TRefListed::File, "V042.xml", &TDtMdInitDB::LoadV042, nullptr, TRefDateRd::Zglv, nullptr},
    {"T002", "T002. Особый случай %s", TRefListed::File, "T002.xml", &TDtMdInitDB::LoadT002, nullptr, TRefDateRd::Zglv, nullptr},
    {"T004", "T004. Код льготной категории %s", TRefListed::File, "T004.xml", &TDtMdInitDB::LoadT004, nullptr, TRefDateRd::Zglv, nullptr},
    {"T003-V001", "T003-V001. Услуга - Медицинская услуга", TRefListed::Always, "T003_V001.xml", &TDtMdInitDB::LoadT003V001, nullptr, TRefDateRd::None, nullptr},
    {"T003-V010", "T003-V010. Услуга - Способ оплаты %s", TRefListed::File, "T003_V010.xml", &TDtMdInitDB::LoadT003V010, nullptr, TRefDateRd::Zglv, nullptr},
    {"T003-V025", "T003-V025. Услуга - Цель посещения %s", TRefListed::File, "T003_V025.xml", &TDtMdInitDB::LoadT003V025, nullptr, TRefDateRd::Zglv, nullptr},
    {"IMPL", "Имплантируемые и вспомогательные устройства (OID 1.2.643.5.1.13.13.11.1079_2.2) 10.12.2021", TRefListed::Always, "1.2.643.5.1.13.13.11.1079_2.2.xml", nullptr, &TDtMdInitDB::LoadIMPL, TRefDateRd::None, nullptr},
    {"N001-N021", "N001-N021. Справочники ЗНО", TRefListed::Always, nullptr, nullptr, nullptr, TRefDateRd::None, &cRefCatOnco},
    {"V033", "V033. Соответствие кода препарата схеме лечения %s", TRefListed::File, "V033.xml", nullptr, &TDtMdInitDB::LoadV033, TRefDateRd::Zglv, nullptr},
    {"WHO", "WHO. Справочники физического развития ребенка", TRefListed::Always, nullptr, nullptr, nullptr, TRefDateRd::None, &cRefCatWho},
};
}  // namespace

// Returns the table itself, not a copy. Do not call it while static objects of other source files
// are being constructed: C++ sets no order between files, and the vector may still be empty then.
const std::vector<TRefBookRow>& RefBookCatalogue() { return cRefCatRows; }

// Scans from the top and returns the address of the row whose code matches exactly, case included.
// Codes are not file names: "T003-V001" has a hyphen, its file T003_V001.xml an underscore.
// Entries inside a group are not searched, so "N001" gives null while "N001-N021" is found.
const TRefBookRow* RefBookFind(const QString& code) {
  // Codes are read as Latin-1 here and in the dialog, so keep them plain ASCII; captions may hold
  // Cyrillic because the dialog reads them as UTF-8.
  for (const TRefBookRow& row : cRefCatRows)
    if (code == QLatin1String(row.Code)) return &row;
  // An unknown code gives null, which the caller has to test. A pointer that is returned leads
  // into the static table and must not be deleted.
  return nullptr;
}

// Finds fileName in folder without regard to letter case and returns the path as spelled on disk,
// which matters on case-sensitive file systems: asked for V001_Add2.xml where the folder holds
// v001_add2.XML, it returns the path ending in v001_add2.XML. The exists argument may be null;
// otherwise it is written on both ways out, so it needs no initial value.
QString RefBookPath(const QString& folder, const QString& fileName, bool* exists) {
  const QDir dir(folder);
  // Subfolders are not listed, so a directory with a matching name is not taken for a book; Hidden
  // adds files that entryList would otherwise leave out. A missing folder gives an empty list. The
  // folder is read anew on each call, so files added since the last one are seen.
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
  // Whole names are compared, so F002.xml.bak is no match for F002.xml. Should two files differ
  // just by case, the first in the list is taken.
  for (const QString& name : names)
    if (name.compare(fileName, Qt::CaseInsensitive) == 0) {
      if (exists) *exists = true;
      return dir.filePath(name);
    }
  if (exists) *exists = false;
  // Without a match the path still comes back, in the requested spelling, so the result alone does
  // not tell whether the file exists.
  return folder + QLatin1Char('/') + fileName;
}

// The folder is found from the program's own directory, not the current working directory: with
// the program in /opt/app/bin the result is /opt/app/bin/../Init/XML, that is /opt/app/Init/XML.
// applicationDirPath() needs the application object, so call this only after that has been
// created.
QString RefBookXmlFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../Init/XML"); }
