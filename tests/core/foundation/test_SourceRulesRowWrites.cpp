// Every write of one row by its key goes through the changed-columns
// mechanism, checked over the source tree and the reference schema's keys.
#include "RowWriteCheck.h"
#include "RowWrites.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QHash<QString, QStringList> ReferenceKeys() {
  QStringList scripts;
  const QDir dir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/db/metadata"));
  for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::ReadOnly)) scripts << QString::fromUtf8(f.readAll());
  }
  return SchemaPrimaryKeys(scripts);
}

QStringList FoundIn(const char* path, const char* code) {
  return RowWritesBesideTheMechanism({{QString::fromUtf8(path), QString::fromUtf8(code)}},
                                     {{QStringLiteral("T"), {QStringLiteral("ID")}},
                                      {QStringLiteral("L"), {QStringLiteral("P"), QStringLiteral("C")}}});
}

}  // namespace

// The rule finds a row write however it is spelt: split literals, a lower-case
// statement, an alias, a table filled in, a GetUpdateSql of its own, a modify
// run as a plain row statement or by hand; and leaves alone the writes of the
// mechanism, an update of many rows and one of a row by part of its key.
TEST(SourceRules, RowWritesAreFoundHoweverWritten) {
  const struct {
    const char* Code;
    QStringList Found;
  } cases[] = {
      {"void F() { Exec(\"UPDATE T SET A = :A, \"\n  \"B = :B WHERE ID = :ID\"); }", {"app/x.cpp: T(A, B)"}},
      {"void F() { Exec(QStringLiteral(\"update t e set e.a = 1 \" /* why */ \"where (e.id = %1)\").arg(7)); }",
       {"app/x.cpp: T(A)"}},
      {"void F() { Exec(\"UPDATE %1 SET V = :V WHERE ID = :ID\"); }", {"app/x.cpp: %1(V)"}},
      {"void F() { Exec(\"UPDATE L SET V = 1 WHERE (P = 1) AND (C IS NOT DISTINCT FROM :C)\"); }", {"app/x.cpp: L(V)"}},
      {"void TX::GetUpdateSql(QString& sql) {\n  sql = \"UPDATE T SET A = 1 WHERE ID = 2\";\n}", {"app/x.cpp: GetUpdateSql of TX"}},
      {"void F() { q->ExecRowStatement(u->Query(ukModify)); }", {"app/x.cpp: ExecRowStatement(u->Query(ukModify))"}},
      {"void F(TIBSQL* s) { q->ExecRowStatement(s); }", {"app/x.cpp: ExecRowStatement(s)"}},
      {"void F() { Run(u->ModifySQL(), p); }", {"app/x.cpp: ModifySQL()"}},
      // Through the mechanism, or not one row by its key.
      {"void TX::GetUpdateSql(QString& sql) { sql = ParamUpdateSql(\"T\", {{\"ID\", 1}}, \"ID\"); }", {}},
      {"void F() { u->SetModifySQL(\"UPDATE T SET A = :A WHERE ID = :OLD_ID\"); }", {}},
      {"void F() {\n  const QString set = QStringLiteral(\"UPDATE T SET A = :A WHERE ID = :OLD_ID\");\n"
       "  s->SetSQL(set);\n  q->ExecRowModify(s);\n}",
       {}},
      // A modify handed on by a helper: its parameter, a text it returns, a member of its value.
      {"U* TX::NewUpd(Q* q, const QString& ins, const QString& mod) {\n  u->SetModifySQL(mod);\n  return u;\n}\n"
       "void F() { NewUpd(q, \"INSERT INTO T (A) VALUES (:A)\", \"UPDATE T SET A = :A WHERE ID = :OLD_ID\"); }",
       {}},
      {"U* TX::NewUpd(Q* q, const QString& ins, const QString& mod) {\n  u->SetModifySQL(mod);\n  return u;\n}\n"
       "void F() { NewUpd(q, \"UPDATE T SET A = :A WHERE ID = :OLD_ID\", QString()); }",
       {"app/x.cpp: T(A)"}},
      {"QString Mod(const QString& t) {\n  return QStringLiteral(\"UPDATE %1 SET A = :A WHERE ID = :OLD_ID\").arg(t);\n}\n"
       "void F() { u->SetModifySQL(Mod(\"T\")); }",
       {}},
      {"TSql Texts(const QString& t) {\n  return {QStringLiteral(\"UPDATE %1 SET A = :A WHERE ID = :OLD_ID\").arg(t)};\n}\n"
       "void F() {\n  const TSql s = Texts(\"T\");\n  u->SetModifySQL(s.Modify);\n}",
       {}},
      {"QString Mod(const QString& t) {\n  return QStringLiteral(\"UPDATE %1 SET A = :A WHERE ID = :OLD_ID\").arg(t);\n}\n"
       "void F() { Exec(Mod(\"T\")); }",
       {"app/x.cpp: %1(A)"}},
      {"void F() { Exec(\"UPDATE T SET A = 1 WHERE A IS NULL\"); }", {}},
      {"void F() { Exec(\"UPDATE L SET V = 1 WHERE P = :P\"); }", {}},
      {"// UPDATE T SET A = 1 WHERE ID = 2\nvoid F() { q->ExecRowStatement(u->Query(ukDelete)); }", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FoundIn("app/x.cpp", c.Code), c.Found) << c.Code;
  // The mechanism's own files are not judged.
  EXPECT_TRUE(FoundIn("core/foundation/dataset/X.cpp", "void F() { Exec(\"UPDATE T SET A = 1 WHERE ID = 2\"); }").isEmpty());
}

// The places of the tree, each with an entry that says why its columns are
// set by its own operation; none is left without one, and no entry is stale
// (an entry whose SET list the code widened is stale and its place unlisted).
TEST(SourceRules, EveryRowWriteGoesThroughChangedColumns) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const QHash<QString, QStringList> keys = ReferenceKeys();
  ASSERT_GT(keys.size(), 200) << "no reference schema: CORVINA_SOURCE_DIR/db/metadata";
  QStringList found = RowWritesBesideTheMechanism(SourceFiles(), keys);
  for (const auto& [entry, reason] : cRowWritesAllowed) {
    EXPECT_TRUE(found.removeAll(QString::fromUtf8(entry)) > 0) << "allowed but no longer found: " << entry << " (" << reason << ")";
    EXPECT_GE(QString::fromUtf8(reason).split(' ', Qt::SkipEmptyParts).size(), 6) << "a reason in words: " << entry;
  }
  EXPECT_TRUE(found.isEmpty()) << found.size() << " row writes beside the mechanism:\n" << found.join('\n').toStdString();
}
