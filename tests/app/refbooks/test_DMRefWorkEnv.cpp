// The work-environment data module on a fresh database: the tree of a kind
// with the validity filter, the services and exclusions with their rules,
// the picker's callbacks, moves, the group entry of a service, the copy of
// a node's services, the removal of unused condition sets and the rewrite of
// every description.
#include "DMRefFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

#include "AppType.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMRefWorkEnv.h"
#include "DataPacket.h"
#include "ErrorCatcher.h"
#include "FileFailure.h"
#include "MsgRecorder.h"
#include "OutFileSet.h"
#include "UnEPMRInd.h"
#include "RefWorkEnvUslEdt.h"
#include "UnGlbVar.h"

namespace {

// The cases work on a small seeded catalogue: a branch 1, 2, 3 and an ended root 4 in kind 0, and
// node 5 in kind 1. They drive the module through its datasets and methods, then read the tables
// back with SQL, so that what was stored is checked and not just what the dataset shows. Ids and
// Services squeeze rows into one string, which lets a single comparison cover content, order and
// number of rows.
class DMRefWorkEnvTest : public DMRefBooksTest {
protected:
  void SetUp() override {
    DMRefBooksTest::SetUp();
    // The joined codes and names expected below, such as 4/4.2, use this separator, so it is fixed
    // here and not left to the settings.
    GlbVarGet(DtMdObj())->SmbSep = QStringLiteral("/");
    // The WORKENV rows give no joined code or name, so the cases on moves and descriptions start
    // from seeds that do not already hold the expected text.
    ExecCommitted({
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_CD_KEY, WRKENV_DT_BEG) "
        "VALUES (1, 0, '4', 'Физические', 0, '04', '01.01.2000')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_CD_KEY, "
        "WRKENV_DT_BEG) VALUES (2, 0, 1, '4.2', 'Шум', 1, '0402', '01.01.2000')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_CD_KEY, "
        "WRKENV_DT_BEG) VALUES (3, 0, 2, '4.2.3', 'Вибрация', 2, '040203', '01.01.2000')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_CD_KEY, WRKENV_DT_BEG, "
        "WRKENV_DT_END) VALUES (4, 0, '5', 'Прежний', 0, '05', '01.01.2000', '31.12.2019')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_CD_KEY, WRKENV_DT_BEG) "
        "VALUES (5, 1, '1', 'Высота', 0, '01', '01.01.2000')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG, SELR_CD) VALUES (1, '1.1', 'Прием терапевта', '01.01.2000', 1)",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (7, 'A01.001.001', 'Сбор анамнеза', '01.01.2000')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (44, 'J44', 'ХОБЛ', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (45, 'J45', 'Астма', 1)",
    });
    Env = std::make_unique<TDtMdRefWorkEnv>(nullptr, DtMdObj());
  }
  void TearDown() override {
    // The module was built over DtMdObj(), so it goes before the global variables and the base
    // fixture are torn down.
    Env.reset();
    GlbVarFree();
    DMRefBooksTest::TearDown();
  }
  // The ids of the tree's rows.
  QString Ids() {
    QStringList ids;
    TClientDataSet* t = Env->mtEhWorkEnv;
    // Rows are read by number, in the order of the dataset, so the expected strings fix the order
    // of the tree as well as its members.
    for (int r = 0; r < t->RecordCount(); ++r) ids << t->RowValue(r, t->FieldByName("WRKENV_ID")->Index()).toString();
    return ids.join(' ');
  }
  QString Services(int node) {
    // One row reads service/reference service/sex/flags, the flags being age, prior and period. So
    // -/7/М/111 has no USL_ID, operation 7, male sex and all three flags set. COALESCE is needed
    // because one NULL would turn the whole concatenation into NULL and LIST would skip the row.
    return Text(QStringLiteral("SELECT LIST(COALESCE(USL_ID, '-') || '/' || COALESCE(OPER_ID, '-') || '/' || "
                               "COALESCE(WRKENVU_SEX, '-') || '/' || WRKENVU_AGE_GE_40 || MDEXMOPTN_PRIOR || "
                               "MDEXMOPTN_PERIOD, ' ') FROM (SELECT * FROM WORKENVUSL WHERE WRKENV_ID = %1 ORDER BY "
                               "WRKENVU_ID)")
                    .arg(node));
  }
  std::unique_ptr<TDtMdRefWorkEnv> Env;
};

TEST_F(DMRefWorkEnvTest, RefreshShowsOneKindAndTheActualNodes) {
  struct Case {
    int kind;
    bool actual;
    const char* ids;
  };
  // Node 4 ended on 31.12.2019, so it appears in kind 0 only with the filter off. Kind 7 has no
  // nodes, and its refresh must still succeed.
  const Case cases[] = {{0, true, "1 2 3"}, {0, false, "1 2 3 4"}, {1, true, "5"}, {7, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(Env->RefreshWorkEnv(c.kind, VarNull(), c.actual, true));
    EXPECT_EQ(Ids().toStdString(), c.ids);
  }
  ASSERT_TRUE(Env->RefreshWorkEnv(0, 3, true, false));  // collapsed: the branch opens on the key
  EXPECT_EQ(Env->mtEhWorkEnv->FieldByName("WRKENV_ID")->AsInteger(), 3);
  EXPECT_EQ(Env->mtEhWorkEnv->FieldByName("C_HAS_CHILD")->AsInteger(), 0);
}

TEST_F(DMRefWorkEnvTest, ServiceRowsNeedAServiceAndASexForTheAgeFlag) {
  // Node 2 becomes the current row here, and the service rows inserted below are stored under it.
  ASSERT_TRUE(Env->RefreshWorkEnv(0, 2, true, true));
  TDataSet* u = Env->IBqryWorkEnvUsl;
  u->Insert();
  // A refused Post leaves the row in insert mode. The following steps complete this same row
  // instead of starting a new one.
  EXPECT_EQ(Raised([&] { u->Post(); }).toStdString(),
            "Должно быть указано хотя бы одно из значений: 'Код услуги' или 'Код услуги ном (эталон)'!");
  // Setting the code looks up its row at once: the name is there before Post, and the id 7 is what
  // gets stored.
  u->FieldByName("OPER_CD")->SetValue("A01.001.001");
  EXPECT_EQ(u->FieldByName("OPER_NAME")->AsString().toStdString(), "Сбор анамнеза");
  u->FieldByName("WRKENVU_AGE_GE_40")->SetValue(1);
  EXPECT_EQ(Raised([&] { u->Post(); }).toStdString(), "Возраст не указывается при отсутствии значения 'Пол'!");
  {
    // The recorder lives in its own block, so its list holds the one message of this wrong value.
    // The box has already told the user, hence the silent exception.
    MsgRecorder boxes;
    EXPECT_EQ(Raised([&] { u->FieldByName("WRKENVU_SEX")->SetText("x"); }), "(silent)");
    EXPECT_EQ(boxes.Texts(), QStringList{"Недопустимое значение поля 'Пол'!"});
  }
  // The lower-case letter is accepted and stored as a capital, as the next comparison shows.
  u->FieldByName("WRKENVU_SEX")->SetText("м");
  u->Post();  // only the reference service
  EXPECT_EQ(Services(2).toStdString(), "-/7/М/111");
  u->Insert();
  // The unknown code raises an error but does not spoil the row, which takes 1.1 right afterwards.
  EXPECT_FALSE(Raised([&] { u->FieldByName("USL_CD_JOIN")->SetText("9.9"); }).isEmpty());
  u->FieldByName("USL_CD_JOIN")->SetText("1.1");
  EXPECT_EQ(u->FieldByName("USL_NAME_JOIN")->AsString().toStdString(), "Прием терапевта");
  u->Post();
  // The second row was given neither sex nor flags, so it ends in 011: age 0, while prior and
  // period are 1 by default.
  EXPECT_EQ(Services(2).toStdString(), "-/7/М/111 1/-/-/011");
}

TEST_F(DMRefWorkEnvTest, ExclusionRangesRunUpwards) {
  ASSERT_TRUE(Env->RefreshWorkEnv(0, 2, true, true));
  TDataSet* x = Env->IBqryWorkEnvDgnsExcl;
  x->Insert();
  EXPECT_EQ(Raised([&] { x->Post(); }).toStdString(), "Не указано значение поля 'Код DS нач'");
  // The start is typed in lower case, yet it is compared as J45. J45 to J44 runs downwards and is
  // refused, and swapping the two codes in the same row makes it valid.
  x->FieldByName("DSUN_CD_BEG")->SetText("j45");
  x->FieldByName("DSUN_CD_END")->SetText("J44");
  EXPECT_EQ(Raised([&] { x->Post(); }).toStdString(),
            "Значение поля 'Код DS кон' должно быть больше или равно значению 'Код DS нач'!");
  EXPECT_EQ(Count("WORKENVDIAGNSEXCL"), 0);
  x->FieldByName("DSUN_CD_BEG")->SetText("J44");
  x->FieldByName("DSUN_CD_END")->SetText("J45");
  x->Post();
  // The row keeps the ids of the diagnoses, 44 and 45, and not the codes that were typed.
  EXPECT_EQ(Text("SELECT WRKENV_ID || ':' || DS_ID_BEG || '-' || DS_ID_END FROM WORKENVDIAGNSEXCL").toStdString(), "2:44-45");
}

TEST_F(DMRefWorkEnvTest, GroupEntryAddsTheServiceWhereItLacks) {
  // Node 2 holds service 1 beforehand, without a sex. It is the node the group entry has to pass
  // over.
  ExecCommitted({"INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (NULL, 2, 1)"});
  // The answer must be arranged before AddUslToAll is called, because that call does not return
  // until its dialog is closed.
  const auto answer = [](bool ok) {
    OnModal<TfrmRefWorkEnvUslEdt>([ok](TfrmRefWorkEnvUslEdt* d) {
      if (!ok) return d->reject();
      d->dbEdEhUslCdJoin->setText("1.1");
      d->cmbBxSex->setCurrentText("Ж");
      d->chBxAgeGe40->setChecked(true);
      d->btnOk->click();
      if (d->isVisible()) d->reject();  // a refused row: the case fails instead of waiting
    });
  };
  // A cancelled dialog makes the call return false and leaves the one seeded row alone.
  answer(false);
  EXPECT_FALSE(Env->AddUslToAll(0));
  EXPECT_EQ(Count("WORKENVUSL"), 1);
  answer(true);
  ASSERT_TRUE(Env->AddUslToAll(0));
  // Nodes 1, 3 and 4 gain a row and node 2 keeps its own: 1 + 3 = 4. The entered sex Ж differs
  // from the blank one at node 2, so the service alone decides whether a node has it already. Node
  // 5 belongs to kind 1 and is not touched.
  EXPECT_EQ(Text("SELECT LIST(WRKENV_ID, ' ') FROM (SELECT WRKENV_ID FROM WORKENVUSL ORDER BY WRKENV_ID)").toStdString(),
            "1 2 3 4");  // every node of the kind, ended ones too; not twice
  EXPECT_EQ(Services(3).toStdString(), "1/-/Ж/111");  // the examination flags by their defaults
  // With the service present everywhere, a second run succeeds and adds nothing.
  answer(true);
  ASSERT_TRUE(Env->AddUslToAll(0));
  EXPECT_EQ(Count("WORKENVUSL"), 4);
}

TEST_F(DMRefWorkEnvTest, CopyReplacesTheTargetsServicesWithEveryColumn) {
  // The source row has MDEXMOPTN_PRIOR 0, unlike the default of 1. A copy that forgot this column
  // would give 111 at node 3 instead of 101. The row seeded at node 3 shows that old services are
  // replaced, not added to.
  ExecCommitted({"INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, OPER_ID, WRKENVU_SEX, WRKENVU_AGE_GE_40, MDEXMOPTN_PRIOR, "
                 "MDEXMOPTN_PERIOD) VALUES (NULL, 2, 7, 'М', 1, 0, 1)",
                 "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (NULL, 3, 1)"});
  ASSERT_TRUE(Env->CopyUsl(2, 3));
  EXPECT_EQ(Services(3).toStdString(), "-/7/М/101");
  EXPECT_EQ(Services(2).toStdString(), "-/7/М/101");
}

TEST_F(DMRefWorkEnvTest, OnlyUnusedConditionSetsAreRemoved) {
  // Set 1 is used by a PERSSLUCH row and set 3 by a REQUESTITM row, through different columns. Set
  // 2 has an item but no user, so it goes together with that item. A search that missed either
  // table would remove one set too many.
  ExecCommitted({"INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (1, 0)",
                 "INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (2, 0)",
                 "INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (3, 1)",
                 "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 2)",
                 "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (2, 3)",
                 "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (3, 5)",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, FCTHRMSET_ID) VALUES (1, 1)",
                 "INSERT INTO REQUESTITM (RQSTI_ID, WRKKNDSET_ID) VALUES (1, 3)"});
  ASSERT_TRUE(Env->DeleteOrphanSets());
  EXPECT_EQ(Text("SELECT LIST(WRKENVSET_ID, ' ') FROM (SELECT WRKENVSET_ID FROM WORKENVSET ORDER BY 1)").toStdString(), "1 3");
  EXPECT_EQ(Count("WORKENVSETITM", "WHERE WRKENVSET_ID = 2"), 0);
}

TEST_F(DMRefWorkEnvTest, MovesRefuseCyclesAndLevelTheSubtree) {
  // Node 3 lies under 2, which lies under 1. Moving 1 below 3 would close a loop through a
  // grandchild, so looking at direct children alone would not catch it.
  const std::tuple<int, int, const char*> refused[] = {
      {2, 2, "Запись не может ссылаться на себя!"},
      {1, 3, "Нельзя переместить запись в подчиненную ей запись!"},
  };
  for (const auto& [id, parent, message] : refused) {
    // A fresh catcher for each case keeps the expected list at one message.
    ErrorCatcher errors;
    EXPECT_FALSE(Env->MoveNodes({QString::number(id)}, parent, 1));
    EXPECT_EQ(errors.Messages, QStringList{QString::fromUtf8(message)});
  }
  // A null parent makes node 2 a root. Its level drops from 1 to 0 and that of node 3 from 2 to 1,
  // and both joined codes lose the leading 4 of the former parent.
  ASSERT_TRUE(Env->MoveNodes({"2"}, VarNull(), -1));
  EXPECT_EQ(Text("SELECT LIST(WRKENV_ID || '=' || WRKENV_LEV || ':' || WRKENV_CD_JOIN, ' ') FROM "
                 "(SELECT * FROM WORKENV WHERE WRKENV_ID IN (2, 3) ORDER BY 1)")
                .toStdString(),
            "2=0:4.2 3=1:4.2/4.2.3");
}

TEST_F(DMRefWorkEnvTest, EveryDescriptionIsRebuilt) {
  // The validity filter is off, so the ended node 4 is in the dataset handed to UpdateAllDescr and
  // is expected in the result too.
  ASSERT_TRUE(Env->RefreshWorkEnv(0, VarNull(), false, true));
  ASSERT_TRUE(Env->UpdateAllDescr(Env->mtEhWorkEnv));
  EXPECT_EQ(Text("SELECT LIST(WRKENV_ID || ':' || WRKENV_CD_JOIN || ':' || WRKENV_NAME_JOIN, ' ') FROM "
                 "(SELECT * FROM WORKENV WHERE ENVKND_ID = 0 ORDER BY 1)")
                .toStdString(),
            "1:4:Физические 2:4/4.2:Физические/Шум 3:4/4.2/4.2.3:Физические/Шум/Вибрация 4:5:Прежний");
}

TEST_F(DMRefWorkEnvTest, PickerShowsTheActualRootsAndTheChildren) {
  QTreeWidget tree;
  Env->SetEnvKnd(0);
  Env->FillTreeRoots(nullptr, &tree);
  ASSERT_EQ(tree.topLevelItemCount(), 1);  // the ended root is left out
  QTreeWidgetItem* root = tree.topLevelItem(0);
  EXPECT_EQ(root->text(0).toStdString(), "4: Физические");
  // The root shows its expander before its children are loaded. They arrive with FillTreeChildren,
  // one level at a time, so node 3 is not in the tree here.
  EXPECT_EQ(root->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  Env->FillTreeChildren(nullptr, &tree, root);
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(static_cast<TNodeData*>(TreeNodeData(root->child(0)))->Id, 2);
  Env->SetShowActual(false);
  // Filling again replaces the roots. Nodes 1 and 4 make two, where appending to the old item
  // would make three.
  Env->FillTreeRoots(nullptr, &tree);
  EXPECT_EQ(tree.topLevelItemCount(), 2);
  // The items carry TNodeData, which QTreeWidget knows nothing of, so the tree is emptied through
  // ClearTreeView before it goes out of scope.
  ClearTreeView(&tree);
}

// Each XML export that cannot be written whole (a file-size limit below its
// size) names its file and the reason, and keeps the older file.
TEST_F(DMRefWorkEnvTest, AFailedExportKeepsTheOlderFile) {
  using namespace filefailure;
  // The job category and the indicator give their two exports something to write. The other two
  // exports use the work environment rows seeded in SetUp.
  ExecCommitted({"INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_LEV, CTGJB_CD_JOIN, CTGJB_NAME_JOIN) "
                 "VALUES (5, '02', 'Рабочие', 0, '02', 'Рабочие')",
                 "INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (7, 'Рост', 1)"});
  ASSERT_TRUE(Env->RefreshWorkEnv(0, VarNull(), false, true));
  TEPMRIndLst indicators(DtMdObj());
  ASSERT_TRUE(indicators.LoadAll());
  // The exporters report failure in four ways: an error string, a flag with a message box, an
  // exception, and a stored last error. Export reduces them to one string, so a single loop can
  // check them all.
  struct TRow {
    const char* Name;
    const char* File;
    // Writes the file into folder; the message told, empty when none.
    std::function<QString(const QString& folder)> Export;
  };
  // The functions capture by reference, so they may run only while indicators and the fixture are
  // alive.
  const std::vector<TRow> rows = {
      {"work environment", "FactHrm.xml",
       [&](const QString& folder) {
         QString error;
         Env->ExportToXml(QDir(folder).filePath("FactHrm.xml"), 0, error);
         return error;
       }},
      {"job categories", "categjob.xml",
       [&](const QString& folder) {
         // This export tells its reason in a message box, so a recorder stands ready before the
         // call and its last text is the result.
         MsgRecorder boxes;
         bool ok = false;
         Dm->ExportCategJobXml(QDir(folder).filePath("categjob.xml"), ok);
         return ok ? QString() : boxes.Last();
       }},
      {"data packet", "packet.xml",
       [&](const QString& folder) {
         try {
           WriteDataPacket(QDir(folder).filePath("packet.xml"), {{"WRKENV_ID", "i4"}, {"WRKENV_NAME", "string", 100}},
                           Env->mtEhWorkEnv);
         } catch (const Exception& e) {
           return e.Message();
         }
         return QString();
       }},
      {"model list", "EPMRIND.XML",
       [&](const QString& folder) { return indicators.SaveToXmlFile(folder) ? QString() : indicators.LastError(); }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    QTemporaryDir whole, dir;
    // The first run has no limit. It proves that the export works and gives the real size from
    // which the limit is derived.
    ASSERT_EQ(row.Export(whole.path()), QString());
    const qint64 size = QFileInfo(QDir(whole.path()).filePath(QLatin1String(row.File))).size();
    // A size above 100 makes the limit at least 50 bytes, so the second run is stopped inside the
    // content and not by an empty or tiny file.
    ASSERT_GT(size, 100);
    const QString target = QDir(dir.path()).filePath(QLatin1String(row.File));
    const TOlder older = OlderFile(target, "older");
    QString told;
    {
      // The limit gets a block of its own, so that it has ended before the checks run. They must
      // not work under it.
      const TFileSizeLimit limit(rlim_t(size / 2));
      told = row.Export(dir.path());
    }
    EXPECT_EQ(told, FileWriteFailMsg(target, QStringLiteral("превышен допустимый размер файла")));
    ExpectNothingWritten(target, older, told);
  }
}

}  // namespace
