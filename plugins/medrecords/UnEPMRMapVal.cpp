// The record engine's item value texts, defaults, descriptions and band names.
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>
#include <memory>

#include "AppHandlers.h"
#include "AppType.h"
#include "DMObj.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "StrList.h"
#include "PrmEPMRTpItmVal.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnEPMRTp.h"
#include "VarUtils.h"

namespace {
// The option condition: "= id" or "IS NULL" (the option is an integer key).
QString epmrValOptCond(const QVariant& ovId) {
  // The condition is pasted into the statement text with arg instead of being bound, so the id
  // goes through toInt first and nothing but a number or NULL can reach the SQL.
  return SqlEqValueOrIsNull(VarIsClear(ovId) ? VarNull() : QVariant(ovId.toInt()));
}

// The first column of every row, as texts.
QStringList epmrValColumn(TDtMdObj* db, const QString& sql, const TSqlParams& params) {
  // The shared query is read to its end and closed before the helper returns, so a caller can run
  // the next statement straight away, even inside a loop over the result.
  TIBSQL* q = db->RunShared(sql, params, false);
  QStringList out;
  // A NULL becomes an empty text and keeps its place, so the list has one entry per row; callers
  // test for an empty list and an empty first entry separately.
  for (; !q->Eof(); q->Next()) out << (q->Fields(0).IsNull() ? QString() : q->Fields(0).AsString());
  q->Close();
  return out;
}

// Looks the id up in a list whose objects are TObjVar holders and returns the text of the first
// match. An unset id and an id that the list does not hold both give an empty text.
QString epmrValBandText(const TStringList& list, const QVariant& id) {
  if (VarIsClear(id)) return QString();
  for (int i = 0; i < list.Count(); ++i)
    if (static_cast<TObjVar*>(list.Objects(i))->Value.toInt() == id.toInt()) return list.Strings(i);
  return QString();
}
}  // namespace

// Collects the ids of the values flagged as default for the item and option, as texts. The ids are
// all read before the first Add, so a failed query is reported and leaves the list empty, not half
// filled.
void TEPMRMap::FillDefaultValIds(int itmId, const QVariant& ovId, TStringList* list) {
  try {
    list->Clear();
    const QStringList ids = epmrValColumn(
        FDtMdObj,
        QStringLiteral("SELECT EPMRTPIV_ID FROM EPMRTPITMVAL WHERE EPMRTPITM_ID = :ITM AND EPMRTPIV_DEFLT = 1 AND EPMRTPOV_ID %1 "
                       "ORDER BY EPMRTPIV_N_REC_JOIN")
            .arg(epmrValOptCond(ovId)),
        {{"ITM", itmId}});
    for (const QString& id : ids) list->Add(id);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// Handles its own errors: after a failure the user has been told and text is empty, so callers go
// on as if no text were stored. A found text is cut to 4096 characters.
void TEPMRMap::GetItmTxtDefault(int itmId, const QVariant& ovId, QString& text) {
  text.clear();
  try {
    const QStringList t = epmrValColumn(
        FDtMdObj,
        QStringLiteral("SELECT FIRST 1 DISTINCT EPMRTPIVT_TXT FROM EPMRTPITMVALTXT WHERE EPMRTPITM_ID = :ITM AND EPMRTPOV_ID %1 "
                       "AND EPMRTPIVT_TXT IS NOT NULL")
            .arg(epmrValOptCond(ovId)),
        {{"ITM", itmId}});
    if (!t.isEmpty()) text = t.first().left(4096);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// The reporting form of GetValSetTextIn. That method appends to text as it goes, so the second
// clear here drops whatever was gathered before a failure.
void TEPMRMap::GetValSetText(int itmId, const QVariant& ovId, QString& text, const TStringList* chosenIds) {
  text.clear();
  try {
    GetValSetTextIn(itmId, ovId, text, chosenIds);
  } catch (const std::exception& e) {
    text.clear();
    AppHandleException(nullptr, e);
  }
}

// Joins the chosen values into one line: for each top value its own name if chosen, then the
// descriptions of the chosen values below it. text must come in empty, because the method appends
// to it and finally trims its tail. Errors pass to the caller, which lets ChooseItmVal give up
// before it touches the item.
void TEPMRMap::GetValSetTextIn(int itmId, const QVariant& ovId, QString& text, const TStringList* chosenIds) {
  QStringList chosen;
  // The ids are compared as texts with what the query returns, so a stray blank around a chosen id
  // would make it match nothing.
  for (int i = 0; i < chosenIds->Count(); ++i) chosen << chosenIds->Strings(i).trimmed();
  TIBSQL* q = FDtMdObj->RunShared(
      QStringLiteral("SELECT EPMRTPIV_ID, EPMRTPIV_NAME FROM EPMRTPITMVAL WHERE EPMRTPITM_ID = :ITM AND EPMRTPIV_LEV = 0 AND "
                     "EPMRTPOV_ID %1 ORDER BY EPMRTPIV_N_REC_JOIN")
          .arg(epmrValOptCond(ovId)),
      {{"ITM", itmId}}, false);
  // The top rows are copied out and the query closed first, because the loop below runs further
  // statements for each of them.
  std::vector<std::pair<QString, QString>> tops;
  for (; !q->Eof(); q->Next()) tops.push_back({q->Fields(0).AsString(), q->Fields(1).AsString()});
  q->Close();
  for (const auto& [id, name] : tops) {
    if (chosen.contains(id)) text += name + QStringLiteral("; ");
    const QStringList below = epmrValColumn(
        FDtMdObj, QStringLiteral("SELECT EPMRTPIV_ID FROM GET_EPMRTPITMVAL_CHILD(:IV)"), {{"IV", id.toInt()}});
    for (const QString& child : below) {
      // A lower value is written as often as it occurs in chosen: with ids 7, 9, 7 the description
      // of 7 appears twice and that of 9 once. A top value is written once however often it was
      // chosen.
      const int times = int(chosen.count(child));
      for (int k = 0; k < times; ++k) {
        const QStringList d = epmrValColumn(
            FDtMdObj, QStringLiteral("SELECT EPMRTPIV_DESCR FROM GET_EPMRTPITMVAL_DESCR(:IV)"), {{"IV", child.toInt()}});
        if (!d.isEmpty() && !d.first().isEmpty()) text += d.first() + QStringLiteral("; ");
      }
    }
  }
  // Each part ends in "; ", so the last two characters go: "A; B; " becomes "A; B".
  if (!text.isEmpty()) text.chop(2);
}

// Puts the chosen values first and the stored text on the next line; if one of them is blank the
// other stands alone, without a line break. A failure while reading the stored text is reported by
// GetItmTxtDefault and still leaves the values in the result.
void TEPMRMap::GetItmValText(int itmId, const QVariant& ovId, QString& text, const TStringList* chosenIds) {
  text.clear();
  try {
    QString values, txt;
    GetValSetTextIn(itmId, ovId, values, chosenIds);
    GetItmTxtDefault(itmId, ovId, txt);
    if (!values.trimmed().isEmpty())
      text = txt.trimmed().isEmpty() ? values : values + QStringLiteral("\r\n") + txt;
    else
      text = txt;
  } catch (const std::exception& e) {
    text.clear();
    AppHandleException(nullptr, e);
  }
}

// Builds the marked-up description of one item: its tree of values, then its first stored text,
// with "\r" ending the lines. The item is changed only after both reads have succeeded, so on
// false it keeps its earlier text and message holds the reason.
bool TEPMRMap::BuildItmDescr(TEPMRTpItm* itm, QString& message) {
  message.clear();
  try {
    TIBSQL* q = FDtMdObj->RunShared(
        QStringLiteral("SELECT T.EPMRTPIV_LEV, V.EPMRTPIV_DEFLT, V.EPMRTPIV_NAME FROM GET_EPMRTPITMVAL_TREE(:ITM) T "
                       "LEFT JOIN EPMRTPITMVAL V ON V.EPMRTPIV_ID = T.EPMRTPIV_ID_OUT"),
        {{"ITM", itm->Id()}}, false);
    QString lines;
    for (; !q->Eof(); q->Next()) {
      const QString name = q->Fields(2).AsString();
      // A NULL flag counts as not default. The outer join also lets a tree row through without its
      // value row, which then gives a line with an empty name.
      const bool deflt = !q->Fields(1).IsNull() && q->Fields(1).AsInteger() == 1;
      // Five blanks per level, and a default value is underlined: a default "Dry" on level 2
      // becomes ten blanks, "<u>Dry</u>" and "\r". All three parts go into one arg call, so a
      // percent sign in a name is not taken for a placeholder.
      lines += QStringLiteral("%1%2%3").arg(QString(5 * q->Fields(0).AsInteger(), QLatin1Char(' ')),
                                            deflt ? QStringLiteral("<u>%1</u>").arg(name) : name, QStringLiteral("\r"));
    }
    q->Close();
    // Each heading is written only together with its content; an item without values and without
    // text ends up with an empty description.
    QString descr;
    if (!lines.isEmpty())
      descr = QStringLiteral("%1<i>Значение: (%2)</i>%3%4").arg(QStringLiteral("\r"), QString(), QStringLiteral("\r"), lines);
    const QStringList t = epmrValColumn(
        FDtMdObj, QStringLiteral("SELECT FIRST 1 EPMRTPIVT_TXT FROM EPMRTPITMVALTXT WHERE EPMRTPITM_ID = :ITM ORDER BY EPMRTPIVT_ID"),
        {{"ITM", itm->Id()}});
    if (!t.isEmpty())
      descr += QStringLiteral("%1<i>Текст:</i>%2%3").arg(QStringLiteral("\r"), QStringLiteral("\r"), t.first());
    itm->SetValTxt(descr);
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
    return false;
  }
  return true;
}

// Stops at the first item that fails and leaves its error in message. Items before it already
// carry their new descriptions, so the caller has to clear them in this case as well.
bool TEPMRMap::BuildItmDescrs(QString& message) {
  for (TEPMRTpItm* itm : FEPMR->Itms)
    if (!BuildItmDescr(itm, message)) return false;
  return true;
}

// Undoes BuildItmDescrs by emptying the description of every item; TEPMRPrint::Execute calls it
// once a preview is over.
void TEPMRMap::ClearItmTexts() {
  for (TEPMRTpItm* itm : FEPMR->Itms) itm->SetValTxt(QString());
}

void TEPMRMap::GetSdsBandNames(QString& heightBand, QString& bmiBand, QString& headBand) {
  heightBand = epmrValBandText(FEPMR->HeightAgeLst, FEPMR->HeightAgeId);
  bmiBand = epmrValBandText(FEPMR->BMIAgeLst, FEPMR->BMIAgeId);
  headBand = epmrValBandText(FEPMR->CircHeadLst, FEPMR->CircHeadId);
}

// Adds one level of nodes, the rows stored in FValRows under the parent's id; an unset parent
// means the top rows, kept under -1. The tree owns the nodes but not the TNodeData behind the raw
// pointer in UserRole, so that has to be deleted by hand before a node goes.
void TEPMRMap::AddValNodes(QTreeWidget* tree, QTreeWidgetItem* node, const QVariant& parent) {
  const auto rows = FValRows.find(VarIsClear(parent) ? -1 : parent.toInt());
  if (rows == FValRows.end()) return;
  for (const TValRow& row : rows->second) {
    auto* n = node ? new QTreeWidgetItem(node) : new QTreeWidgetItem(tree);
    auto* d = new TNodeData;
    d->Id = row.Id;
    d->ParentId = parent;
    d->Level = row.Lev;
    n->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(d)));
    n->setText(0, row.Name);
    n->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    n->setCheckState(0, Qt::Unchecked);
    // Children are not created yet. The expand mark is shown from the row map alone, and
    // ExpandValNode adds the nodes when they are needed.
    n->setChildIndicatorPolicy(FValRows.count(row.Id) ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
  }
}

// Rebuilds the tree for CurItm. All rows of the item are read here at once and grouped by parent,
// so expanding a node later needs no query. Without a current item the tree and the row map are
// left empty.
void TEPMRMap::FillValRoots(TfrmPrmEPMRTpItmVal*, QTreeWidget* tree) {
  // FreeNodeData frees what hangs below a node but not the node's own data, hence the second loop
  // for the top nodes. Both must run before clear, which destroys the nodes holding the pointers.
  for (int i = 0; i < tree->topLevelItemCount(); ++i) FreeNodeData(tree->topLevelItem(i));
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* n = tree->topLevelItem(i);
    delete static_cast<TNodeData*>(n->data(0, Qt::UserRole).value<void*>());
  }
  tree->clear();
  FValRows.clear();
  if (!CurItm) return;
  TIBSQL* q = FDtMdObj->RunShared(
      QStringLiteral("SELECT DISTINCT EPMRTPIV_ID, EPMRTPIV_ID_PAR, EPMRTPIV_NAME, EPMRTPIV_LEV, EPMRTPIV_N_REC FROM EPMRTPITMVAL "
                     "WHERE EPMRTPITM_ID = :ITM AND EPMRTPOV_ID %1 ORDER BY EPMRTPIV_N_REC, EPMRTPIV_ID")
          .arg(epmrValOptCond(FEPMR->EPMRTpOvId)),
      {{"ITM", CurItm->Id()}}, false);
  // A NULL parent is stored under -1, the key AddValNodes uses for the top level.
  for (; !q->Eof(); q->Next())
    FValRows[q->Fields(1).IsNull() ? -1 : q->Fields(1).AsInteger()].push_back(
        {q->Fields(0).AsInteger(), q->Fields(2).AsString(), short(q->Fields(3).AsInteger())});
  q->Close();
  AddValNodes(tree, nullptr, VarNull());
}

// Throws away the children and builds them anew from FValRows, so expanding twice does not double
// them. Their data is freed first, while the nodes can still be reached through the parent.
void TEPMRMap::ExpandValNode(TfrmPrmEPMRTpItmVal*, QTreeWidget* tree, QTreeWidgetItem* node) {
  FreeNodeData(node);
  qDeleteAll(node->takeChildren());
  const int id = TfrmPrmEPMRTpItmVal::NodeId(node);
  // -1 is the key of the top rows; without this test a node lacking an id would receive the whole
  // top level as its children.
  if (id != -1) AddValNodes(tree, node, id);
}

// Works depth first and empties each pointer after deleting it, so a second call on the same node
// finds nothing left to delete. The data of the node passed in is left to the caller.
void TEPMRMap::FreeNodeData(QTreeWidgetItem* node) {
  for (int i = 0; i < node->childCount(); ++i) {
    QTreeWidgetItem* c = node->child(i);
    FreeNodeData(c);
    delete static_cast<TNodeData*>(c->data(0, Qt::UserRole).value<void*>());
    c->setData(0, Qt::UserRole, QVariant());
  }
}

// Returns true only after the choice was accepted and stored in the item. On cancel or on an error
// before the text is composed, both the item's values and text stay as they were.
bool TEPMRMap::ChooseItmVal(TEPMRTpItm* itm, const QVariant& ovId, QString& text) {
  try {
    // Set before the dialog is created because FillValRoots, called back by the dialog, reads the
    // item from here.
    CurItm = itm;
    TStringList defaults, chosen;
    FillDefaultValIds(itm->Id(), FEPMR->EPMRTpOvId, &defaults);
    for (int i = 0; i < itm->ValLst()->Count(); ++i) chosen.Add(QString::number(itm->ValLst()->GetItem(i)->Id()));
    QString txt;
    GetItmTxtDefault(itm->Id(), ovId, txt);
    std::unique_ptr<TfrmPrmEPMRTpItmVal> dlg(TFormBase::Create<TfrmPrmEPMRTpItmVal>(nullptr));
    dlg->SetRootFiller([this](TfrmPrmEPMRTpItmVal* c, QTreeWidget* t) { FillValRoots(c, t); });
    dlg->SetNodeExpander([this](TfrmPrmEPMRTpItmVal* c, QTreeWidget* t, QTreeWidgetItem* n) { ExpandValNode(c, t, n); });
    // The dialog works on these lists by address, and chosen is read again after exec. Both are
    // declared before dlg and so outlive it.
    dlg->SetChosenIds(&chosen);
    dlg->SetDefaultIds(&defaults);
    // The pair "\r\n" stands first in the pattern so that it counts as one break: "a\r\nb" gives
    // two lines, not three with an empty one between.
    dlg->SetTextLines(txt.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n"))));
    if (dlg->exec() != QDialog::Accepted) return false;
    // The chooser's text page stands for the stored text value.
    QString values;
    // The throwing form is used on purpose of order: if the text cannot be built, control leaves
    // for the handler before the item's value list is cleared below.
    GetValSetTextIn(itm->Id(), FEPMR->EPMRTpOvId, values, &chosen);
    const QString chosenTxt = dlg->Text();
    if (!values.trimmed().isEmpty())
      text = chosenTxt.trimmed().isEmpty() ? values : values + QStringLiteral("\r\n") + chosenTxt;
    else
      text = chosenTxt;
    itm->ValLst()->Clear();
    for (int i = 0; i < chosen.Count(); ++i) {
      auto* v = new TEPMRTpItmVal(FDtMdObj);
      v->SetId(chosen.Strings(i).toInt());
      itm->ValLst()->Add(v);
    }
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  return false;
}
