// The patient and staff books of the reference data module on a fresh
// database: privileges deleted with replacement by the database (and left
// whole when that fails or rows still name them), first names with their
// typing rules and file export and load, family relations' sick-leave code,
// social statuses' silent refusal, and the staff-set lists and checks.
#include "DMRefFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include "ErrorCatcher.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"

namespace {

// The tests type into the datasets of Dm with SetText, so the field rules run as they would for a
// user, and then read the tables back. Refusals reach the user in different ways, as an exception
// with a text, a message box, or a handler message followed by a silent abort, and each test pins
// down which one its book uses. Names and WriteFile serve the first-name tests, which also share
// the temporary directory.
class DMRefPersTest : public DMRefBooksTest {
protected:
  // The inner query sorts by name and sex before LIST joins them, so two states of the table can
  // be compared as plain text, for example "ИванМ,МарияЖ".
  QString Names() { return Text("SELECT LIST(PRS_NAME || PRS_SEX, ',') FROM (SELECT PRS_NAME, PRS_SEX FROM PERSNAME ORDER BY 1, 2)"); }
  // The file is closed when f goes out of scope, so its content is on disk before the caller opens
  // the returned path.
  QString WriteFile(const QString& name, const QByteArray& content) {
    const QString path = Dir.path() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
  }
  // The directory belongs to the fixture object, which is created anew for each test, and is
  // removed with it.
  QTemporaryDir Dir;
};

TEST_F(DMRefPersTest, PrivilegeDeleteWithReplacement) {
  struct Case {
    const char* name;
    // No value means a delete without a replacement.
    std::optional<QString> replacement;
    bool lockPatients;  // another user holds the patients' privileges: the procedure fails
    // An asterisk accepts any text as long as there is one, for errors whose wording comes from
    // elsewhere.
    QString box;        // an error box, or what reached the application's handler
    int left;
    const char* refs;
  };
  // Replacements are typed as codes, while the dependants hold ids, so '010' turns the references
  // into 1. The successful case has to stay last: the code after the loop needs the single
  // privilege it leaves behind.
  const Case cases[] = {
      {"an unknown replacement", QString("999"), false, "Код замены не найден", 2, "2,2"},
      {"a failing procedure", QString("010"), true, "*", 2, "2,2"},
      {"a plain delete with dependants", std::nullopt, false,
       "Для текущей записи существует зависимая запись в таблице PERSPRVLG.", 2, "2,2"},
      {"moves the patients' privileges", QString("010"), false, "", 1, "1,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecCommitted({"DELETE FROM PRVLG", "DELETE FROM PERSPRVLG"});
    AddPrivileges();
    TIBQuery* ds = Dm->IBqryPrvlg;
    // The rows were replaced behind the dataset's back, so it is reopened before the row to delete
    // is located.
    ds->Close();
    ds->Open();
    ASSERT_TRUE(ds->Locate("PRVLG_CD", "020"));
    std::unique_ptr<Lock> lock = c.lockPatients ? LockRows("PERSPRVLG") : nullptr;
    AnswerDelete(c.replacement);
    MsgRecorder msgs;
    ErrorCatcher errors;
    const QString raised = Raised([&] { ds->Delete(); });
    // A failure may surface in a message box, in the application's handler or as an exception, and
    // they are tried in that order. A silent abort carries no text of its own, so it is not taken
    // for a message.
    QString shown = msgs.Last().isEmpty() ? errors.Messages.join("|") : msgs.Last();
    if (shown.isEmpty() && raised != "(silent)") shown = raised;
    if (QString(c.box) == "*") EXPECT_FALSE(shown.isEmpty());
    else EXPECT_EQ(shown, c.box);
    lock.reset();
    // Table and dataset must agree: after a refusal the row is back in the dataset, and no cached
    // change is left pending.
    EXPECT_EQ(Count("PRVLG"), c.left);
    EXPECT_EQ(ds->RecordCount(), c.left);
    EXPECT_FALSE(ds->UpdatesPending());
    EXPECT_EQ(Text("SELECT LIST(PRVLG_ID, ',') FROM PERSPRVLG"), c.refs);
  }
  // A privilege no row names goes with a plain delete.
  ExecCommitted({"DELETE FROM PERSPRVLG"});
  AnswerDelete(std::nullopt);
  Dm->IBqryPrvlg->Delete();
  EXPECT_EQ(Count("PRVLG"), 0);
}

TEST_F(DMRefPersTest, FirstNamesAreCapitalisedAndTheSexChecked) {
  TIBQuery* ds = Dm->IBqryPersName;
  ds->Open();
  ds->Append();
  EXPECT_EQ(ds->FieldByName("PRS_SEX")->AsString(), "Ж");
  ds->FieldByName("PRS_NAME")->SetText("иван");
  // The sex is checked while it is typed, before any post, and the row remains open for a
  // corrected value.
  EXPECT_EQ(Raised([&] { ds->FieldByName("PRS_SEX")->SetText("x"); }), "Значение поля Пол должно быть Ж или М!");
  // Lower case is accepted and stored as upper case, just as "иван" becomes "Иван".
  ds->FieldByName("PRS_SEX")->SetText("м");
  ds->Post();
  ds->Append();
  ds->FieldByName("PRS_NAME")->SetText("мария");
  ds->FieldByName("PRS_SEX")->SetText("ж");
  ds->Post();
  EXPECT_EQ(Names(), "ИванМ,МарияЖ");
  ds->Append();
  // An empty sex is let through while typing. At the post the missing name is what gets reported.
  ds->FieldByName("PRS_SEX")->SetText("");
  EXPECT_EQ(Raised([&] { ds->Post(); }), "Не введено значение поля Имя");
  ds->Cancel();
}

TEST_F(DMRefPersTest, FirstNamesExportAndLoad) {
  ExecCommitted({"INSERT INTO PERSNAME (PRS_NAME, PRS_SEX) VALUES ('Иван', 'М')",
                 "INSERT INTO PERSNAME (PRS_NAME, PRS_SEX) VALUES ('Мария', 'Ж')",
                 "INSERT INTO PERSNAME (PRS_NAME, PRS_SEX) VALUES ('Саша', 'Ж')",
                 "INSERT INTO PERSNAME (PRS_NAME, PRS_SEX) VALUES ('Саша', 'М')"});
  const QString before = Names();
  ASSERT_TRUE(Dm->RefreshPersName(VarNull(), VarNull(), QString()));
  const QString file = Dir.path() + "/names.xml";
  ASSERT_TRUE(Dm->ExportPersName(file));
  ExecCommitted({"DELETE FROM PERSNAME"});
  // Starting from -1 shows that the call sets the counter itself.
  int added = -1;
  ASSERT_TRUE(Dm->ImportPersName(file, added));
  EXPECT_EQ(added, 4);
  EXPECT_EQ(Names(), before);
  // A second load of the same file finds each pair present: it succeeds and adds nothing.
  ASSERT_TRUE(Dm->ImportPersName(file, added));
  EXPECT_EQ(added, 0);
  // A name twice in a file is added once, the rest of the load goes on.
  const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                          "<FIELD attrname=\"PRS_NAME\" fieldtype=\"string\" WIDTH=\"16\"/>"
                          "<FIELD attrname=\"PRS_SEX\" fieldtype=\"string\" WIDTH=\"1\"/></FIELDS></METADATA><ROWDATA>";
  // The typing rules apply to loaded rows too, so "олег" with "м" becomes the same pair as the
  // first row and is skipped, not reported.
  ASSERT_TRUE(Dm->ImportPersName(WriteFile("twice.xml", head + "<ROW PRS_NAME=\"Олег\" PRS_SEX=\"М\"/>"
                                                                "<ROW PRS_NAME=\"олег\" PRS_SEX=\"м\"/></ROWDATA></DATAPACKET>"),
                                 added));
  EXPECT_EQ(added, 1);
  // Bad files: refused with a message naming the file or the row; nothing inserted.
  const struct {
    const char* file;
    QByteArray content;
    // The expected part of the message. For the file that is no XML it is empty, which any text
    // contains, so there only the single message and the unchanged table are checked.
    const char* message;
  } bad[] = {
      {"other.xml", "<?xml version=\"1.0\"?><ROOT/>", "не является пакетом данных"},
      {"nofields.xml", "<DATAPACKET><METADATA><FIELDS/></METADATA><ROWDATA/></DATAPACKET>", "не является пакетом данных"},
      {"text.xml", "not xml at all", ""},
      {"sex.xml", head + "<ROW PRS_NAME=\"Петр\" PRS_SEX=\"М\"/><ROW PRS_NAME=\"Анна\" PRS_SEX=\"Q\"/></ROWDATA></DATAPACKET>",
       "Строка 2 файла (Анна): Значение поля Пол должно быть Ж или М!"},
  };
  // In the last file the first row is valid and the second is not. The unchanged row count shows
  // that the valid row is not kept either: a load is all or nothing.
  const int rows = Count("PERSNAME");
  for (const auto& b : bad) {
    SCOPED_TRACE(b.file);
    ErrorCatcher errors;
    added = -1;
    EXPECT_FALSE(Dm->ImportPersName(WriteFile(b.file, b.content), added));
    ASSERT_EQ(errors.Messages.size(), 1);
    EXPECT_TRUE(errors.Messages[0].contains(b.message)) << errors.Messages[0].toStdString();
    // A refused load must also reset the counter, from -1 to 0.
    EXPECT_EQ(added, 0);
    EXPECT_EQ(Count("PERSNAME"), rows);
  }
}

TEST_F(DMRefPersTest, FamilyRelationSickLeaveCode) {
  const QString refused = "Недопустимое значение поля: 'Код для б/л'\rДопустимые значения: "
                          "38 - мать; 39 - отец; 40 - опекун; 41 - попечитель; 42 - иной родственник";
  TIBQuery* ds = Dm->IBqryFamRel;
  ds->Open();
  // 43 lies just above the highest allowed code, and an empty code is refused as well. Both are
  // accepted while typing and stopped only at the post.
  for (const char* code : {"43", ""}) {
    SCOPED_TRACE(code);
    ds->Append();
    ds->FieldByName("FAMREL_ID")->SetText("1");
    ds->FieldByName("FAMREL_NAME")->SetText("Мать");
    ds->FieldByName("FAMREL_CD_HSPSH")->SetText(code);
    EXPECT_EQ(Raised([&] { ds->Post(); }), refused);
    ds->Cancel();
  }
  ds->Append();
  ds->FieldByName("FAMREL_ID")->SetText("1");
  ds->FieldByName("FAMREL_NAME")->SetText("Мать");
  ds->FieldByName("FAMREL_CD_HSPSH")->SetText("38");
  ds->Post();
  EXPECT_EQ(Count("FAMREL", "WHERE FAMREL_CD_HSPSH = '38'"), 1);
}

TEST_F(DMRefPersTest, SocialStatusRefusesSilentlyAfterTheHandler) {
  // Id and code differ on purpose: the user types code 2, and the row must store id 4.
  ExecCommitted({"INSERT INTO KINDEMPLOY (KNDEMPL_ID, KNDEMPL_CD, KNDEMPL_NAME, KNDEMPL_DT_BEG) VALUES (4, 2, 'Работает', '2019-01-01')"});
  TIBQuery* ds = Dm->IBqrySocSt;
  ds->Open();
  ds->Append();
  EXPECT_EQ(ds->FieldByName("KNDEMPL_UNIQ")->AsInteger(), 0);
  ErrorCatcher errors;
  EXPECT_EQ(Raised([&] { ds->Post(); }), "(silent)");
  EXPECT_EQ(errors.Messages, QStringList{"Не введено значение поля Код"});
  // The refused post leaves the new row open, so the fields are filled in without another Append.
  ds->FieldByName("SCST_CD")->SetText("1");
  ds->FieldByName("SCST_NAME")->SetText("Рабочий");
  ds->FieldByName("KNDEMPL_CD")->SetText("2");
  EXPECT_EQ(ds->FieldByName("KNDEMPL_NAME")->AsString(), "Работает");
  ds->Post();
  // The test sets neither key: KNDEMPL_ID is derived from the typed code, and SCST_ID is supplied
  // on the way to the table.
  EXPECT_EQ(Count("SOCST", "WHERE KNDEMPL_ID = 4 AND SCST_ID IS NOT NULL"), 1);
}

TEST_F(DMRefPersTest, StaffSetsDuplicatesIncompleteAndDescriptions) {
  // The staff-set methods need the global settings, so the test puts its own object behind
  // gGlbVar, with institution 1 as the current one.
  std::unique_ptr<TGlbVar> glb = std::make_unique<TGlbVar>(DtMdObj());
  glb->LpuId = 1;
  gGlbVar = glb.get();
  // Set 1 is complete. Set 2 has an item whose speciality row names no doctor. Set 3 repeats the
  // description of set 1 but belongs to institution 2.
  ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '01', 'Иванов', 'Петр', 'Ильич')",
                 "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (3, 27, 'Терапия')",
                 "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (5, 1, 3)",
                 "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (6, NULL, 3)",
                 "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (1, 1, 'Один')",
                 "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 5, 1)",
                 "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (2, 1, 'Другой')",
                 "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 6, 1)",
                 "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (3, 2, 'Один')"});
  QString ids;
  Dm->GetMdPrsSetDoubleIds(1, ids);
  // With no duplicates the list is -1, an id no set has, so the refresh that takes it as a filter
  // shows no rows.
  EXPECT_EQ(ids, "-1");  // the same description in another institution is no duplicate
  ASSERT_TRUE(Dm->RefreshMdPrsSet(VarNull(), VarNull(), ids, QString()));
  EXPECT_EQ(Dm->IBqryMdPrsSet->RecordCount(), 0);
  QStringList list;
  Dm->GetMdPrsSetDoctIsNull(1, list);
  EXPECT_EQ(list, QStringList{"2, Другой"});
  // The items follow their set.
  ASSERT_TRUE(Dm->RefreshMdPrsSet(1, VarNull(), QString(), QString()));
  // Without an id filter sets 1 and 2 are listed; set 3 belongs to the other institution.
  EXPECT_EQ(Dm->IBqryMdPrsSet->RecordCount(), 2);
  EXPECT_EQ(Dm->IBqryMdPrsSet->FieldByName("MDPRSSET_ID")->AsInteger(), 1);
  EXPECT_EQ(Dm->IBqryMdPrsSetItm->FieldByName("C_DOCTSPC_DESCR")->AsString(), "01, Иванов Петр Ильич (27, Терапия)");
  ASSERT_TRUE(Dm->RefreshMdPrsSet(VarNull(), VarNull(), "2", QString()));
  EXPECT_EQ(Dm->IBqryMdPrsSet->RecordCount(), 1);
  // More duplicates than an IN list may hold are still listed.
  ExecCommitted({"INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) WITH RECURSIVE N AS (SELECT 0 AS I "
                 "FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 39) "
                 "SELECT 100 + A.I * 40 + B.I, 1, 'Дубль' FROM N A CROSS JOIN N B"});
  Dm->GetMdPrsSetDoubles(1, list);
  // Duplicates are reported as one line per description with the number of sets, not one line per
  // set.
  EXPECT_EQ(list, QStringList{"Дубль; Кол = 1600"});
  Dm->GetMdPrsSetDoubleIds(1, ids);
  ASSERT_TRUE(Dm->RefreshMdPrsSet(VarNull(), VarNull(), ids, QString()));
  EXPECT_EQ(Dm->IBqryMdPrsSet->RecordCount(), 1600);
  // Descriptions are rebuilt from the items. Set 1 gets the doctor's surname with initials and the
  // speciality, without the codes that C_DOCTSPC_DESCR shows; set 100 has no items and ends up
  // empty.
  Dm->UpdMdPrsSetDescr();
  EXPECT_EQ(Text("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = 1"), "Иванов П. И. (Терапия)");
  EXPECT_EQ(Text("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = 100"), "");
  // The global pointer does not own the object, so it is cleared before glb is destroyed at the
  // end of the test.
  gGlbVar = nullptr;
}

}  // namespace
