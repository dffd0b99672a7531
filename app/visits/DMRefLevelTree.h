#pragma once
// TDtMdRefLevelTree: the data module of a reference tree of at most three
// levels that the users build themselves (a root has parent -1, the level is
// 0..2), edited one level at a time: the nodes of one parent in an editable
// dataset on the read transaction, each post committed at once (commit
// retaining). A new node takes its id from the table's generator; a node with
// nodes below it is not deleted. The describe update rebuilds the
// description of every node in one write transaction; the print data list
// the whole tree depth first. The status praesens and direction modules are
// two definitions of this one module (TRefLevelTreeDef).
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TClientDataSet;
class TDataSet;
class TIBDataSet;
class TIBDatabase;
class TIBQuery;
class TIBSQL;
class TIBTransaction;
class TfrxDBDataset;
class TfrxReport;

struct TRefLevelTreeDef {
  QString Table, Id, Name, Par, Descr, Lev;
  QString ListOrder;        // siblings are listed by it
  QStringList Extra;        // the further columns of the table edited
  QString DefaultField;     // set to 0 in a new row and before post when empty
  QString Generator, ParentProc, ChildProc, DescrProc;
  QString PrintField;       // the fifth column of the print data
  bool PrintFieldText = false;
  QString DeleteQuestion;   // %1: the name
  QString Template;         // file name in the report folder's ChldRep
  QString RepLink;          // the report's data link
};

class TDtMdRefLevelTree : public QObject {
public:
  static constexpr int cLastLevel = 2;
  static constexpr int cIndentPrint = 10;  // blanks per level in the print data

  TDtMdRefLevelTree(QObject* owner, TIBDatabase* db, TRefLevelTreeDef def);
  ~TDtMdRefLevelTree() override;

  const TRefLevelTreeDef& Def() const { return FDef; }
  // The level and parent the dataset shows (the window sets them on each move).
  int CurLevel = 0;
  int CurParId = -1;
  // Opens the nodes of the parent (the read transaction starts if needed).
  void OpenLevel(int parId, int level);
  // The chain of a node from its root down as (id, level).
  QList<QPair<int, int>> Chain(const QVariant& id);
  bool HasChildren(int id);
  // Rebuilds every description; the callback gets the nodes done and the count.
  bool UpdDescr(const std::function<void(int done, int count)>& progress = {});
  bool PrepareRepData();
  void CloseRepData();
  QString TemplatePath() const;
  void ShowReport();
  QString ErrMsg;

  TIBTransaction* IBTransR;
  TIBTransaction* IBTransW;
  TIBDataSet* IBDSTree;
  TIBQuery* IBqryPar;
  TIBQuery* IBqryRep;
  TIBSQL* IBSQLTmp;
  TClientDataSet* clDSRep;
  std::unique_ptr<TfrxReport> frxReport;
  std::unique_ptr<TfrxDBDataset> frxDBDSRep;

private:
  void SetupTree();
  void BeforePost(TDataSet* ds);
  void BeforeDelete(TDataSet* ds);
  int NewId();

  TRefLevelTreeDef FDef;
};
