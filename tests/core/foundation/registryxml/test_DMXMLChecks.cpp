// The checks before writing, the registry types and the converter's two
// dialogs, over block DBFs written here.
#include "DMFileDBF.h"
#include "DMXML.h"
#include "DbfTable.h"
#include "FileNameXMLMaster.h"
#include "MsgRecorder.h"
#include "OssidType.h"
#include "PrmCheckXML.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

using TDbfRows = std::vector<QVariantMap>;

// A block DBF of layout A, changed by edit, holding the rows.
QString WriteDbf(const QTemporaryDir& dir, const TDbfRows& rows,
                 const std::function<void(std::vector<TDbfFieldDef>&)>& edit = {}) {
  // Starts from the whole of layout A, so a case states only how it differs. The edit must run
  // before Create, which is given the field list. An empty std::function tests false, and the
  // layout then stays as it is.
  std::vector<TDbfFieldDef> fields = BlockDbfFields();
  if (edit) edit(fields);
  const QString path = dir.filePath(QStringLiteral("BLOCK.DBF"));
  TDbfTable t;
  t.Create(path, fields);
  for (const QVariantMap& row : rows) {
    // The keys of the row are field names, and only the named fields are set. The rest of the
    // record stays as Append left it, which is how the tests get unfilled fields.
    const int r = t.Append();
    for (auto it = row.begin(); it != row.end(); ++it) t.SetValue(r, t.FieldIndex(it.key()), it.value());
  }
  t.Save();
  return path;
}

// Matches the exact name. A name the layout does not have removes nothing and gives no sign, so a
// misspelt case would run on plain layout A.
void Remove(std::vector<TDbfFieldDef>& fields, const char* name) {
  std::erase_if(fields, [&](const TDbfFieldDef& f) { return f.Name == QLatin1String(name); });
}

// Takes the type, length and decimals from def but keeps the field's own name and place in the
// record, so callers leave the first member as {}.
void Retype(std::vector<TDbfFieldDef>& fields, const char* name, TDbfFieldDef def) {
  for (TDbfFieldDef& f : fields)
    if (f.Name == QLatin1String(name)) f = {f.Name, def.Type, def.Length, def.Decimals};
}

// Ds is borrowed from Xml and is not deleted here. Members are destroyed in reverse order, so Xml
// goes before Dir removes the folder with the DBF.
struct TLoaded {
  QTemporaryDir Dir;
  TDtMdXML Xml;
  TClientDataSet* Ds = nullptr;
};

// The run flag is switched on here because CheckObligFields cancels itself without it. Ds may come
// back null when the file does not load, so a test that depends on loading asserts it first.
std::unique_ptr<TLoaded> Load(const TDbfRows& rows, const std::function<void(std::vector<TDbfFieldDef>&)>& edit = {}) {
  auto out = std::make_unique<TLoaded>();
  const QString path = WriteDbf(out->Dir, rows, edit);
  out->Xml.SetRunFlag(true);
  out->Ds = out->Xml.LoadBlockDbf(path);
  return out;
}

// Fills only the block, the service id and the person. The other fields stay empty, so the data
// check has something to report unless a test adds more through With.
QVariantMap Person(const char* block, const char* slId) {
  return {{"BLOCK_CD", block}, {"SL_ID", slId}, {"FAM", "ПЕТРОВ"}, {"IM", "ПЕТР"}, {"OT", "ПЕТРОВИЧ"},
          {"W", 1}, {"DR", QDate(1970, 1, 2)}, {"ID_PAC", "P1"}};
}

// The row is taken by value, so the caller's map is unchanged. Insert replaces an existing key:
// With(o, {{"ID_PAC", "P2"}}) turns P1 into P2 and keeps the rest.
QVariantMap With(QVariantMap row, const QVariantMap& more) {
  for (auto it = more.begin(); it != more.end(); ++it) row.insert(it.key(), it.value());
  return row;
}

QStringList Matching(const QStringList& lines, const QString& part) {
  QStringList out;
  for (const QString& l : lines)
    if (l.contains(part)) out << l;
  return out;
}

}  // namespace

// ------------------------------------------------------------- registry types and dialogs

TEST(DMXMLRegistryTypes, FillingTwiceKeepsTheEmptyEntryAndTheFortyTwoTypes) {
  // One list is filled twice on purpose. A second fill that only appended would give 86 entries
  // instead of 43, the empty one and 42 types.
  TStringList list;
  TDtMdXML::FillRegistryTypes(list);
  TDtMdXML::FillRegistryTypes(list);
  ASSERT_EQ(list.Count(), 43);
  // Objects hands back an untyped pointer, so this cast is unchecked and relies on every entry
  // carrying a TOssidType, the empty entry included.
  const auto* empty = static_cast<TOssidType*>(list.Objects(0));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(list.Strings(0), QString());
  EXPECT_EQ(empty->Kind, -1);
  EXPECT_EQ(empty->Prefix, QString());
  EXPECT_EQ(empty->Code, QString());
  // The index in the list is not the code: entry 5 is code 07 and entry 42 is code 99. Code,
  // prefix and kind therefore have to be read from the entry's object, not worked out from its
  // position.
  const struct { int Index; const char* Code; const char* Prefix; int Kind; } rows[] = {
      {1, "01", "H", 0}, {5, "07", "T", 8}, {10, "15", "C", 5}, {11, "16", "DP", 4}, {21, "26", "DO", 4},
      {42, "99", "H", 0}};
  for (const auto& r : rows) {
    const auto* t = static_cast<TOssidType*>(list.Objects(r.Index));
    EXPECT_EQ(t->Code, QLatin1String(r.Code)) << r.Index;
    EXPECT_EQ(t->Prefix, QLatin1String(r.Prefix)) << r.Index;
    EXPECT_EQ(t->Kind, r.Kind) << r.Index;
    EXPECT_TRUE(list.Strings(r.Index).startsWith(QLatin1String(r.Code) + QStringLiteral(", "))) << r.Index;
  }
  // The blank after the bracket belongs to the text of the entry.
  EXPECT_TRUE(list.Strings(21).endsWith(QStringLiteral("(МТР) ")));
  EXPECT_EQ(list.Strings(5), QStringLiteral("07, Д.2/T Сведения об оказанной медицинской помощи в рамках программы "
                                            "ОМС превышающей базовую (ОЦП \"Сотрудничество\")"));
  // Has to stay last, since the pointers taken from the list above refer to the objects being
  // released.
  StringsFreeObjects(list);
}

TEST(PrmCheckXML, ShowsTheItemOfTheKindAndReturnsTheChosenKind) {
  // Item is the position of the radio button. Kinds 0, 8, 4 and 5 have buttons 0 to 3. Kinds -1
  // and 7 have none and fall back to button 0, so OK then returns 0 and not the kind that was
  // passed in.
  const struct { int Kind; int Item; } cases[] = {{-1, 0}, {0, 0}, {8, 1}, {4, 2}, {5, 3}, {7, 0}};
  for (const auto& c : cases) {
    TfrmPrmCheckXML dlg;
    dlg.SetReestrKind(c.Kind);
    dlg.show();
    EXPECT_EQ(dlg.ModeIndex(), c.Item) << c.Kind;
    // Nothing has set this box yet, so the check for duplicates is on by default.
    EXPECT_TRUE(dlg.chBxPrsIdDouble->isChecked());
    dlg.btnOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Indexed by the button: kind 4 shows item 2, and kinds[2] gives 4 back, while kind 7 shows
    // item 0 and gives 0.
    const int kinds[] = {0, 8, 4, 5};
    EXPECT_EQ(dlg.ReestrKind(), kinds[c.Item]) << c.Kind;
  }
  TfrmPrmCheckXML dlg;
  dlg.SetReestrKind(8);
  dlg.SetChkPrsIdDouble(false);
  dlg.show();
  EXPECT_FALSE(dlg.chBxPrsIdDouble->isChecked());
  // Both controls are changed and then cancelled. The getters must still give 8 and false, so they
  // cannot simply read the controls; the values are taken over on OK.
  dlg.rdMode[3]->setChecked(true);
  dlg.chBxPrsIdDouble->setChecked(true);
  dlg.btnCancel->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(dlg.ReestrKind(), 8);
  EXPECT_FALSE(dlg.ChkPrsIdDouble());
  // The same dialog is shown again after the cancel, and both controls are set anew so that the
  // result does not depend on what the first showing left in them.
  dlg.show();
  dlg.rdMode[3]->setChecked(true);
  dlg.chBxPrsIdDouble->setChecked(true);
  dlg.btnOk->click();
  EXPECT_EQ(dlg.ReestrKind(), 5);
  EXPECT_TRUE(dlg.ChkPrsIdDouble());
}

TEST(FileNameXMLMaster, TheFundSetsItsCodeAndOkReadsTheSixValues) {
  TfrmFileNameXMLMaster dlg;
  dlg.SetLPUCd("250101");
  dlg.SetCustTpIndex(0);
  dlg.SetCustCd("25016");
  dlg.SetYear("24");
  dlg.SetMonth("03");
  dlg.SetPackNmb("7");
  dlg.show();
  EXPECT_EQ(dlg.edCustCd->text(), QStringLiteral("25016"));
  dlg.cmbBxCustTp->setCurrentIndex(1);
  // In Qt setCurrentIndex does not send activated, which is kept for a choice made by the user.
  // The signal is emitted by hand so that the dialog's reaction to the choice runs.
  emit dlg.cmbBxCustTp->activated(1);
  EXPECT_EQ(dlg.edCustCd->text(), QStringLiteral("72"));
  dlg.cmbBxCustTp->setCurrentIndex(0);
  emit dlg.cmbBxCustTp->activated(0);
  // Going back to the first type does not bring 25016 back. The code stays 72, and OK returns it
  // below.
  EXPECT_EQ(dlg.edCustCd->text(), QStringLiteral("72"));
  dlg.edYear->setText("25");
  dlg.btnOk->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.LPUCd(), QStringLiteral("250101"));
  EXPECT_EQ(dlg.CustTpIndex(), 0);
  EXPECT_EQ(dlg.CustCd(), QStringLiteral("72"));
  EXPECT_EQ(dlg.Year(), QStringLiteral("25"));
  EXPECT_EQ(dlg.Month(), QStringLiteral("03"));
  EXPECT_EQ(dlg.PackNmb(), QStringLiteral("7"));
}

// ------------------------------------------------------------- structure check

TEST(DMXMLCheckStructure, MissingFieldsAndForeignTypesFailWithTheirMessages) {
  using TEdit = std::function<void(std::vector<TDbfFieldDef>&)>;
  // Error is the complete expected LastError, and an empty one means the check passes. Each
  // message ends in \r and the check does not stop at the first finding: the last case reports the
  // missing DS1 and the wrong type of PLAT together.
  const struct { const char* Name; TEdit Edit; const char* Error; } cases[] = {
      {"layout A", {}, ""},
      {"no KD_Z, no SL_KOEF", [](auto& f) { Remove(f, "KD_Z"); Remove(f, "SL_KOEF"); }, ""},
      {"floating IDCASE", [](auto& f) { Retype(f, "IDCASE", {{}, 'F', 15, 3}); }, ""},
      {"no DS0", [](auto& f) { Remove(f, "DS0"); }, "Отсутствует поле: DS0.\r"},
      {"text DR", [](auto& f) { Retype(f, "DR", {{}, 'C', 10, 0}); }, "Поле DR имеет тип отличный от UNKNOWN.\r"},
      {"text W", [](auto& f) { Retype(f, "W", {{}, 'C', 1, 0}); }, "Поле W имеет тип отличный от NUMERIC.\r"},
      {"number PLAT, no DS1",
       [](auto& f) { Retype(f, "PLAT", {{}, 'N', 5, 0}); Remove(f, "DS1"); },
       "Отсутствует поле: DS1.\rПоле PLAT имеет тип отличный от CHAR.\r"},
  };
  for (const auto& c : cases) {
    // The altered file must still load, so the assertion keeps a loading failure apart from a
    // failed check.
    auto loaded = Load({Person("Z", "S1")}, c.Edit);
    ASSERT_NE(loaded->Ds, nullptr) << c.Name;
    const bool ok = loaded->Xml.CheckStructure(loaded->Ds, QStringLiteral("3.2.4"));
    // The first character of the expected text is zero just when the text is empty, so the result
    // and the message are held to agree.
    EXPECT_EQ(ok, *c.Error == 0) << c.Name;
    EXPECT_EQ(loaded->Xml.LastError(), QString::fromUtf8(c.Error)) << c.Name;
  }
}

// ------------------------------------------------------------- data check

TEST(DMXMLCheckObligFields, BlocksWithoutFindingsAreOkAndNumberingRestartsPerBlock) {
  // Rows exist for blocks Z and S only. Both leave obligatory fields empty, while U, N, O and L
  // have no rows and so must be reported as OK.
  auto loaded = Load({Person("Z", "S1"), Person("S", "S1")});
  MsgRecorder boxes;
  // The old line must be gone after the check, since the first entry has to be the heading of
  // block Z.
  QStringList errors{QStringLiteral("old")};
  loaded->Xml.SetReestrKind(0);
  EXPECT_FALSE(loaded->Xml.CheckObligFields(loaded->Ds, errors, false));
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(errors.front(), QStringLiteral("Блок: 'Z'"));
  for (const char* ok : {"Блок: 'U' - OK!", "Блок: 'N' - OK!", "Блок: 'O' - OK!", "Блок: 'L' - OK!"})
    EXPECT_TRUE(errors.contains(QString::fromUtf8(ok))) << ok;
  // Heading Z is at 0, so a position above 1 proves that at least one finding stands between the
  // two headings and that errors[1] belongs to Z.
  const int s = int(errors.indexOf(QStringLiteral("Блок: 'S'")));
  ASSERT_GT(s, 1);
  EXPECT_TRUE(errors[1].startsWith(QStringLiteral("1, SL_ID: S1 (ПЕТРОВ ПЕТР ПЕТРОВИЧ, 02.01.1970, Дата услуги: ); "
                                                  "Не заполнено поле 'NSCHET' типа 'О' (№ счета)")))
      << errors[1].toStdString();
  // The leading number is 1 again for the first finding of S, although block Z came before it.
  EXPECT_TRUE(errors[s + 1].startsWith(QStringLiteral("1, SL_ID: S1 "))) << errors[s + 1].toStdString();
  EXPECT_TRUE(errors[s + 1].endsWith(QStringLiteral("Не заполнено поле 'IDCASE' типа 'О' (№ записи в реестре случаев)")));
  // The record counter, unlike the numbers in the list, runs on across the blocks: one row in Z
  // and one in S make 2.
  EXPECT_EQ(loaded->Xml.CurRecord(), 2);
}

TEST(DMXMLCheckObligFields, ConditionalRulesFollowTheRowsValues) {
  // Required names the fields reported with type 'У', in the order of the messages. Findings of
  // type 'О' are left out of the comparison, so the rows need not fill the obligatory fields.
  const struct {
    const char* Name;
    int Kind;
    QVariantMap Row;
    QStringList Required;
  } cases[] = {
      {"kind 0, out-patient, 1.3, Z diagnosis", 0,
       With(Person("S", "S1"), {{"USL_OK", 3}, {"P_CEL", "1.3"}, {"DS1", "Z00.0"}}), {"DN"}},
      {"kind 0, out-patient, disease", 0, With(Person("S", "S1"), {{"USL_OK", 3}, {"DS1", "J45.0"}}),
       {"P_CEL", "C_ZAB"}},
      {"kind 0, in-patient with KSG", 0, With(Person("S", "S1"), {{"USL_OK", 1}, {"N_KSG", "st1"}}),
       {"KD", "ED_COL", "PODR", "PROFIL_K", "P_PER", "VER_KSG", "KSG_PG", "KOEF_Z", "KOEF_UP", "BZTSZ", "KOEF_D",
        "KOEF_U", "SL_K"}},
      {"kind 4, NAZ_R 3 with DS_ONK 1", 4, With(Person("N", "S1"), {{"NAZ_R", 3}, {"DS_ONK", 1}}),
       {"NAPR_USL", "NAPR_DATE", "NAPR_MO"}},
      {"kind 4, NAZ_R 6", 4, With(Person("N", "S1"), {{"NAZ_R", 6}, {"NAPR_V", 3}}), {"NAZ_PK", "NAZ_V"}},
      {"kind 8, Z day hospital", 8, With(Person("Z", "S1"), {{"USL_OK", 2}}), {"NPR_MO", "NPR_DATE", "KD"}},
      {"kind 5, S without DS_ONK", 5, Person("S", "S1"), {"DN"}},
      {"kind 5, S DS_ONK 1 out-patient", 5, With(Person("S", "S1"), {{"DS_ONK", 1}, {"USL_OK", 3}}), {}},
  };
  for (const auto& c : cases) {
    auto loaded = Load({c.Row});
    QStringList errors;
    loaded->Xml.SetReestrKind(qint16(c.Kind));
    // The result is ignored because the unfilled obligatory fields can fail the check whatever the
    // conditional rules say.
    loaded->Xml.CheckObligFields(loaded->Ds, errors, false);
    QStringList got;
    // The field name is the first quoted part, so cutting at the quotes and taking section 1 turns
    // "поле 'DN' типа 'У'" into DN.
    for (const QString& l : Matching(errors, QStringLiteral("типа 'У'")))
      got << l.section(QLatin1Char('\''), 1, 1);
    EXPECT_EQ(got, c.Required) << c.Name << ": " << errors.join(QLatin1Char('\n')).toStdString();
  }
}

TEST(DMXMLCheckObligFields, DuplicatePatientCodesAreListedAndFailTheCheck) {
  // Every obligatory field of the O block is filled, so only the list fails.
  QVariantMap o = With(Person("O", "S1"), {{"ONKUSL_ID", 1}, {"USL_TIP", 2}});
  // Three of the four rows are the same person, with codes P1, P2 and P1 again. The expected count
  // is 2, so distinct codes are counted and not rows. The row with the other surname is another
  // person and is not listed.
  QVariantMap other = With(o, {{"ID_PAC", "P2"}});
  QVariantMap third = With(o, {{"FAM", "СИДОРОВ"}, {"ID_PAC", "P3"}});
  auto loaded = Load({o, other, third, o});
  QStringList errors;
  // The same rows pass without the search for duplicates and fail with it, which ties the failure
  // to the list alone.
  EXPECT_TRUE(loaded->Xml.CheckObligFields(loaded->Ds, errors, false));
  EXPECT_FALSE(loaded->Xml.CheckObligFields(loaded->Ds, errors, true));
  ASSERT_GE(errors.size(), 3);
  EXPECT_EQ(errors[errors.size() - 3], QString());
  EXPECT_EQ(errors[errors.size() - 2], QStringLiteral("Список дубликатов кодов пациента"));
  EXPECT_EQ(errors.back().toStdString(), QStringLiteral("Пациент: ПЕТРОВ ПЕТР ПЕТРОВИЧ, 1, 02.01.1970 Представитель:   , ,  "
                                          "Новор:  Кол: 2").toStdString());
}

TEST(DMXMLCheckObligFields, TheRunFlagOffCancelsTheCheck) {
  TDbfRows rows(3, Person("Z", "S1"));
  auto loaded = Load(rows);
  MsgRecorder boxes;
  QStringList errors;
  // Load switched the flag on, so it is switched off only after the file has been read.
  loaded->Xml.SetRunFlag(false);
  EXPECT_FALSE(loaded->Xml.CheckObligFields(loaded->Ds, errors, true));
  EXPECT_EQ(boxes.Last(), QStringLiteral("Проверка отменена пользователем!"));
  // Three rows are loaded, but the check stops at the first.
  EXPECT_EQ(loaded->Xml.CurRecord(), 1);
  EXPECT_FALSE(errors.contains(QStringLiteral("Список дубликатов кодов пациента")));
}
