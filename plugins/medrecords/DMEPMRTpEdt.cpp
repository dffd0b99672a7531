/*
 * Loads a template into a header dataset and a TEPMRTp object, takes a dialog's changes and writes
 * them back as cached updates. Open sets the mode: dstId -1 starts a new template or a copy of
 * srcId, otherwise the template read is edited. StoreHeader carries the dialog's values over, then
 * Save posts and applies them, and the apply calls UpdateRecord, which runs the SQL. Moving and
 * renumbering items write at once, without waiting for Save. Reads use the read transaction and
 * changes the write transaction.
 */
#include "DMEPMRTpEdt.h"

#include <QTreeWidget>

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "AppType.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "ListDiff.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnEPMRTp.h"
#include "VarUtils.h"

#include <functional>

namespace {
// One statement on the write transaction; the first column of its first
// row (unassigned without one).
QVariant tpEdtRun(TDtMdObj* db, const QString& sql, const TSqlParams& params) {
  TIBSQL* q = db->RunShared(sql, params, true);
  QVariant v;
  // Statements that return nothing, such as an UPDATE, have no row or no column here, so both are
  // tested before the first field is touched.
  if (!q->Eof() && q->FieldCount() > 0) v = q->Fields(0).AsVariant();
  q->Close();
  return v;
}

// Work in the write transaction (started here when idle; a caller's is left
// to the caller); an error is rolled back and goes to the application's handler.
bool tpEdtInWrite(TDtMdObj* db, QObject* sender, const std::function<void()>& work) {
  TIBTransaction* tr = db->IBTrWrite();
  // The lambda's true reports success; a failure inside work has to be thrown, since its result is
  // not looked at.
  return RunInWriteTrans(tr, sender, [tr, &work] {
    if (!tr->InTransaction()) tr->StartTransaction();
    work();
    return true;
  });
}

// In memory -1 stands for no key, while the table keeps NULL, so a template without a group is
// stored with NULL.
QVariant tpEdtKeyOrNull(int id) { return id == -1 ? VarNull() : QVariant(id); }

// The fixed fields a preventive template needs, in the order they are checked.
const struct {
  // The id looked up in the fixed field list. The same ids select height, weight, BMI and head
  // circumference in the print's FixFieldsText.
  int No;
  const char* Name;
} cTpEdtProfFields[] = {{1, "Рост"}, {2, "Вес"}, {3, "ИМТ"}, {10, "Окружность головы"}};
}  // namespace

TDtMdEPMRTpEdt::TDtMdEPMRTpEdt(QObject* owner, TDtMdObj* dtMdObj, TEPMRTpFixFieldLst* fixFields)
    : QObject(owner), DtMdObj(dtMdObj), FixFieldLst(fixFields) {
  setObjectName(QStringLiteral("DtMdEPMRTpEdt"));
  Qry = new TDtMdQry(this, DtMdObj);
  EPMRTp = new TEPMRTp(DtMdObj);
  EPMRIndTpLst = new TStringList(true);
  FillEPMRIndTpLst(*EPMRIndTpLst);

  IBqryEPMRTpEdt = new TIBQuery(this);
  IBqryEPMRTpEdt->SetName(QStringLiteral("IBqryEPMRTpEdt"));
  IBqryEPMRTpEdt->SetSQL(QStringLiteral("SELECT EPMRTP_ID, EPMRTP_NAME, EPMRTP_DT_BEG, EPMRTP_DT_END, EPMRTP_PROF_EXAM, "
                                        "EPMRTPGRP_ID FROM EPMRTP WHERE EPMRTP_ID = :EPMRTP_ID"));
  IBqryEPMRTpEdt->AddField(QStringLiteral("EPMRTP_ID"), ftInteger);
  IBqryEPMRTpEdt->AddField(QStringLiteral("EPMRTP_NAME"), ftString, 160)->SetRequired(true);
  IBqryEPMRTpEdt->AddField(QStringLiteral("EPMRTP_DT_BEG"), ftDate);
  IBqryEPMRTpEdt->AddField(QStringLiteral("EPMRTP_DT_END"), ftDate);
  IBqryEPMRTpEdt->AddField(QStringLiteral("EPMRTP_PROF_EXAM"), ftSmallint)->SetRequired(true);
  IBqryEPMRTpEdt->AddField(QStringLiteral("EPMRTPGRP_ID"), ftInteger);
  // Post and Delete change only the dataset's memory. The database is touched when ApplyUpdates
  // calls OnUpdateRecord for the pending row.
  IBqryEPMRTpEdt->SetCachedUpdates(true);
  // Runs on Append, so a new template and a copy both start as not preventive, whatever the source
  // was.
  IBqryEPMRTpEdt->OnNewRecord = [](TDataSet* ds) { ds->FieldByName(QStringLiteral("EPMRTP_PROF_EXAM"))->SetValue(0); };
  IBqryEPMRTpEdt->OnUpdateRecord = [this](TDataSet*, TUpdateKind kind, TUpdateAction& action) {
    // A failure raises: the whole apply rolls back.
    UpdateRecord(int(kind));
    // UpdateRecord has written the row itself, so the dataset is told that nothing is left to do
    // for it.
    action = uaApplied;
  };

  IBqryEPMRTpItm = new TIBQuery(this);
  IBqryEPMRTpItm->SetName(QStringLiteral("IBqryEPMRTpItm"));
  IBqryEPMRTpItm->SetSQL(QStringLiteral(
      "SELECT EItm.EPMRTPITM_ID, EItm.EPMRTPITM_ID_PAR, EItm.EPMRTPITM_LEV, SUBSTRING(IIF(EItm.EPMRIND_ID IS NULL, "
      "EItm.EPMRTPITM_NAME, EInd.EPMRIND_NAME) FROM 1 FOR 80) AS EPMRTPITM_NAME, EItm.EPMRTP_ID, EItm.EPMRTPITM_N_REC, "
      "EItm.EPMRIND_ID, EInd.EPMRINDTP_ID FROM EPMRTPITM EItm LEFT OUTER JOIN EPMRIND EInd ON (EInd.EPMRIND_ID = "
      "EItm.EPMRIND_ID) WHERE EItm.EPMRTP_ID = :EPMRTP_ID ORDER BY EItm.EPMRTPITM_N_REC"));
  IBqryEPMRTpItm->AddField(QStringLiteral("EPMRTPITM_ID"), ftInteger);
  IBqryEPMRTpItm->AddField(QStringLiteral("EPMRTPITM_ID_PAR"), ftInteger);
  IBqryEPMRTpItm->AddField(QStringLiteral("EPMRTPITM_LEV"), ftSmallint);
  IBqryEPMRTpItm->AddField(QStringLiteral("EPMRTPITM_NAME"), ftString, 80);
  IBqryEPMRTpItm->AddField(QStringLiteral("EPMRTP_ID"), ftInteger);
  IBqryEPMRTpItm->AddField(QStringLiteral("EPMRTPITM_N_REC"), ftSmallint);
  IBqryEPMRTpItm->AddField(QStringLiteral("EPMRIND_ID"), ftInteger);
  IBqryEPMRTpItm->AddField(QStringLiteral("EPMRINDTP_ID"), ftSmallint);
  IBqryEPMRTpItm->SetReadOnly(true);
  mtEhEPMRTpItm = new TClientDataSet(QStringLiteral("mtEhEPMRTpItm"), this);
  // The fields are taken from the query's definitions, so a column added there reaches the tree's
  // table without a second list to maintain.
  for (int i = 0; i < IBqryEPMRTpItm->FieldCount(); ++i) {
    TField* f = IBqryEPMRTpItm->Field(i);
    mtEhEPMRTpItm->AddField(f->FieldName(), f->DataType(), f->Size());
  }
  mtEhEPMRTpItm->AddField(QStringLiteral("C_EPMRINDTP_NAME"), ftString, 64, fkCalculated);
  // The tree is built from these two columns: each row names its parent, and a null parent makes
  // it a root.
  mtEhEPMRTpItm->SetTreeFields(QStringLiteral("EPMRTPITM_ID"), QStringLiteral("EPMRTPITM_ID_PAR"));
  mtEhEPMRTpItm->SetReadOnly(true);
  // The kind comes through the outer join and is null for an item without an indicator, whose kind
  // name is then empty. The cut to 64 matches the field's size.
  mtEhEPMRTpItm->OnCalcFields = [this](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_EPMRINDTP_NAME"))
        ->SetAsString(KindName(ds->FieldValue(QStringLiteral("EPMRINDTP_ID"))).left(64));
  };

  IBqryEPMRTpOptVal = new TIBQuery(this);
  IBqryEPMRTpOptVal->SetName(QStringLiteral("IBqryEPMRTpOptVal"));
  IBqryEPMRTpOptVal->SetSQL(QStringLiteral(
      "SELECT EPMRTPOV_ID, EPMRTPOV_NAME FROM EPMRTPOPTVAL WHERE EPMRTP_ID = :EPMRTP_ID ORDER BY EPMRTPOV_NAME"));
  IBqryEPMRTpOptVal->SetReadOnly(true);
  IBqryEPMRTpMdSpc = new TIBQuery(this);
  IBqryEPMRTpMdSpc->SetName(QStringLiteral("IBqryEPMRTpMdSpc"));
  IBqryEPMRTpMdSpc->SetSQL(QStringLiteral(
      "SELECT MS.MDSPC_ID, M.MDSPC_CD_V021, M.MDSPC_NAME FROM MEDSPECEPMRTP MS INNER JOIN MEDSPEC M ON (M.MDSPC_ID = "
      "MS.MDSPC_ID) WHERE MS.EPMRTP_ID = :EPMRTP_ID ORDER BY M.MDSPC_CD_V021"));
  IBqryEPMRTpMdSpc->SetReadOnly(true);
  // The queries only read. Their rows show what the write transaction changed once that is
  // committed, which is why the lists are refreshed after a successful write.
  for (TIBQuery* q : {IBqryEPMRTpEdt, IBqryEPMRTpItm, IBqryEPMRTpOptVal, IBqryEPMRTpMdSpc}) {
    q->SetDatabase(DtMdObj->Database());
    q->SetTransaction(DtMdObj->IBTrRead());
  }
}

TDtMdEPMRTpEdt::~TDtMdEPMRTpEdt() {
  // Everything is closed while EPMRIndTpLst still exists, because the calculated column looks its
  // names up there. The datasets belong to this object as their owner; EPMRTp and the list do not,
  // so they are deleted by hand.
  for (TIBQuery* q : {IBqryEPMRTpEdt, IBqryEPMRTpItm, IBqryEPMRTpOptVal, IBqryEPMRTpMdSpc}) q->Close();
  mtEhEPMRTpItm->Close();
  delete EPMRTp;
  delete EPMRIndTpLst;
}

QString TDtMdEPMRTpEdt::KindName(const QVariant& kind) const {
  if (VarIsClear(kind)) return QString();
  for (int i = 0; i < EPMRIndTpLst->Count(); ++i) {
    const auto* v = dynamic_cast<const TObjVar*>(EPMRIndTpLst->Objects(i));
    // Kinds are compared as integers, so the variant's own numeric type does not matter. An
    // unknown kind gives an empty text.
    if (v && v->Value.toInt() == kind.toInt()) return EPMRIndTpLst->Strings(i);
  }
  return QString();
}

// The source is read first in each mode, since a copy needs its values. Any exception on the way
// is shown to the user and gives false.
bool TDtMdEPMRTpEdt::Open(int srcId, int dstId) {
  try {
    SrcId = srcId;
    DstId = dstId;
    // Clears what an earlier Open left, so an empty result does not keep the former template's
    // name or key.
    EPMRTp->Clear();
    TIBQuery* q = IBqryEPMRTpEdt;
    q->Close();
    q->ParamByName(QStringLiteral("EPMRTP_ID")).SetAsInteger(srcId);
    q->Open();
    // No row is expected for srcId -1, the new template; for another id it is an error.
    if (!q->IsEmpty()) {
      EPMRTp->SetId(q->FieldByName(QStringLiteral("EPMRTP_ID"))->AsInteger());
      EPMRTp->SetName(q->FieldByName(QStringLiteral("EPMRTP_NAME"))->AsString());
      EPMRTp->SetDtBeg(q->FieldValue(QStringLiteral("EPMRTP_DT_BEG")));
      EPMRTp->SetDtEnd(q->FieldValue(QStringLiteral("EPMRTP_DT_END")));
      const QVariant grp = q->FieldValue(QStringLiteral("EPMRTPGRP_ID"));
      if (!VarIsClear(grp)) EPMRTp->SetGrpId(grp.toInt());
    } else if (srcId != -1) {
      throw Exception(QStringLiteral("Шаблон ЭПМЗ с Id: %1 не найден!").arg(srcId));
    }
    if (dstId == -1) {
      // A copy starts with the source's name, dates and group.
      q->Append();
      q->FieldByName(QStringLiteral("EPMRTP_NAME"))->SetValue(EPMRTp->Name().isEmpty() ? QVariant() : EPMRTp->Name());
      q->FieldByName(QStringLiteral("EPMRTP_DT_BEG"))->SetValue(EPMRTp->DtBeg());
      q->FieldByName(QStringLiteral("EPMRTP_DT_END"))->SetValue(EPMRTp->DtEnd());
      q->FieldByName(QStringLiteral("EPMRTPGRP_ID"))->SetValue(tpEdtKeyOrNull(EPMRTp->GrpId()));
      // The row and EPMRTp both get -1 as a provisional key. Save recognises it and draws the real
      // one. The source's values must be taken over before this point.
      q->FieldByName(QStringLiteral("EPMRTP_ID"))->SetValue(-1);
      EPMRTp->SetId(-1);
    }
    // The lists of the edited template: empty for a new one or a copy until
    // its first save gives it a key (the source's rows stay out of reach).
    RefreshItems(-1);
    // These lists depend on TemplateId, so they come after the key was settled above. For a copy
    // of 5 the key is now -1 and no row of template 5 appears.
    RefreshOptVals();
    RefreshMdSpcs();
    for (int i = 0; FixFieldLst && i < FixFieldLst->Count(); ++i)
      static_cast<TEPMRTpFixField*>(FixFieldLst->GetItem(i))->SetChecked(false);
    // The marks come from the source, so a copy starts with the same fixed fields checked. Ids
    // missing from the list are passed over.
    if (srcId != -1 && FixFieldLst) {
      TIBSQL* f = DtMdObj->RunShared(
          QStringLiteral("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = :EPMRTP_ID"), {{"EPMRTP_ID", srcId}},
          false);
      for (; !f->Eof(); f->Next()) {
        const int idx = FixFieldLst->IndexOfId(f->Fields(0).AsInteger());
        if (idx >= 0) static_cast<TEPMRTpFixField*>(FixFieldLst->GetItem(idx))->SetChecked(true);
      }
      f->Close();
    }
    // An edited template's fixed fields as read; a new one or a copy has none yet.
    FFixFieldsRead = dstId == -1 ? std::vector<TListRow>() : CheckedFixFields(srcId);
    // FFixFieldsRead above is taken from the marks just set, so it has to follow the loop. For a
    // copy it is empty, which makes the first save insert every checked field.
    FFixFieldsWritten.clear();
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось открыть шаблон ЭПМЗ"), e);
    return false;
  }
}

// The key by which the lists are read. Editing 5 gives 5; a new template or a copy gives -1 until
// Save has drawn a key, and that key afterwards.
int TDtMdEPMRTpEdt::TemplateId() const { return EPMRTp->Id() == -1 ? DstId : EPMRTp->Id(); }

// Copies the items into the tree's table and closes the query again, so the tree does not hold a
// cursor open. With an itemId the cursor is put on that item; -1 leaves it on the first row.
void TDtMdEPMRTpEdt::RefreshItems(int itemId, bool expanded) {
  TIBQuery* q = IBqryEPMRTpItm;
  q->Close();
  q->ParamByName(QStringLiteral("EPMRTP_ID")).SetAsInteger(TemplateId());
  q->Open();
  TClientDataSet* mt = mtEhEPMRTpItm;
  // The table is created anew for each load, and CreateDataSet is called on a closed one.
  if (mt->Active()) mt->Close();
  mt->CreateDataSet();
  mt->LoadFromDataSet(q);
  q->Close();
  mt->SetDefaultNodeExpanded(expanded);
  mt->Last();
  mt->First();
  if (itemId != -1) mt->Locate(QStringLiteral("EPMRTPITM_ID"), itemId);
}

// Fills one level of the tree used to choose a target: the roots when node is null, otherwise the
// direct children of node. Whatever stood at that level is removed first, so a node can be filled
// again.
void TDtMdEPMRTpEdt::FillMoveNodes(QTreeWidget* tree, QTreeWidgetItem* node) {
  if (node) {
    for (QTreeWidgetItem* child : node->takeChildren()) {
      delete TreeNodeData(child);
      delete child;
    }
  } else {
    ClearTreeView(tree);
  }
  const auto* data = node ? static_cast<const TNodeData*>(TreeNodeData(node)) : nullptr;
  // The parent is bound only when there is one. "= NULL" matches no row in SQL, so the roots need
  // the IS NULL form and leave PAR out.
  TSqlParams p = {{"EPMRTP_ID", TemplateId()}};
  if (data) p.push_back({"PAR", data->Id});
  struct TMoveNode {
    int Id;
    int Lev;
    QString Name;
    bool HasChildren;
  };
  std::vector<TMoveNode> nodes;
  TIBSQL* s = DtMdObj->RunShared(
      QStringLiteral("SELECT I.EPMRTPITM_ID, I.EPMRTPITM_LEV, SUBSTRING(IIF(I.EPMRIND_ID IS NULL, I.EPMRTPITM_NAME, "
                     "E.EPMRIND_NAME) FROM 1 FOR 80) AS C_NAME, (SELECT COUNT(*) FROM EPMRTPITM C WHERE "
                     "C.EPMRTPITM_ID_PAR = I.EPMRTPITM_ID) FROM EPMRTPITM I LEFT OUTER JOIN EPMRIND E ON (E.EPMRIND_ID "
                     "= I.EPMRIND_ID) WHERE I.EPMRTP_ID = :EPMRTP_ID AND I.EPMRTPITM_ID_PAR %1 ORDER BY 3")
          .arg(data ? QStringLiteral("= :PAR") : QStringLiteral("IS NULL")),
      p, false);
  for (; !s->Eof(); s->Next())
    nodes.push_back({s->Fields(0).AsInteger(), s->Fields(1).AsInteger(), s->Fields(2).AsString(), s->Fields(3).AsInteger() > 0});
  // All rows are gathered and the query closed before widgets are built, so no cursor is open
  // while the tree changes.
  s->Close();
  for (const TMoveNode& n : nodes) {
    auto* item = node ? new QTreeWidgetItem(node) : new QTreeWidgetItem(tree);
    item->setText(0, n.Name);
    auto* d = new TNodeData();
    d->Id = n.Id;
    d->ParentId = data ? QVariant(data->Id) : VarNull();
    d->Level = std::int16_t(n.Lev);
    // The data object is allocated per node and hangs on the item. A later call for this node
    // reads its Id and Level from there.
    SetTreeNodeData(item, d);
    // A node with children shows its expand sign although they are not loaded yet; calling this
    // method with the node brings them.
    item->setChildIndicatorPolicy(n.HasChildren ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
  }
}

void TDtMdEPMRTpEdt::RefreshOptVals() {
  TIBQuery* q = IBqryEPMRTpOptVal;
  q->Close();
  q->ParamByName(QStringLiteral("EPMRTP_ID")).SetAsInteger(TemplateId());
  q->Open();
}

void TDtMdEPMRTpEdt::RefreshMdSpcs() {
  TIBQuery* q = IBqryEPMRTpMdSpc;
  q->Close();
  q->ParamByName(QStringLiteral("EPMRTP_ID")).SetAsInteger(TemplateId());
  q->Open();
}

// Takes the dialog's values into EPMRTp and the field list and does not save. The check for a
// preventive template comes last and throws, so by then the values and marks have already been
// stored. Save carries name, dates and group into the dataset.
void TDtMdEPMRTpEdt::StoreHeader(const QString& name, int grpId, const QVariant& dtBeg, const QVariant& dtEnd,
                                 bool profExam, const std::vector<bool>& checked) {
  EPMRTp->SetName(name.trimmed());
  EPMRTp->SetGrpId(grpId);
  EPMRTp->SetDtBeg(VarIsClear(dtBeg) ? VarNull() : dtBeg);
  EPMRTp->SetDtEnd(VarIsClear(dtEnd) ? VarNull() : dtEnd);
  // The marks are matched by position, so checked must follow the order of FixFieldLst. Entries
  // beyond the shorter of the two are ignored.
  for (int i = 0; FixFieldLst && i < FixFieldLst->Count() && i < int(checked.size()); ++i)
    static_cast<TEPMRTpFixField*>(FixFieldLst->GetItem(i))->SetChecked(checked[size_t(i)]);
  TIBQuery* q = IBqryEPMRTpEdt;
  if (q->State() == dsBrowse && !q->IsEmpty()) q->Edit();
  // The preventive flag goes straight into the row, as Save does not copy it from EPMRTp. The row
  // has to be in edit or insert state for that, hence the Edit above.
  if (q->State() != dsBrowse) q->FieldByName(QStringLiteral("EPMRTP_PROF_EXAM"))->SetValue(profExam ? 1 : 0);
  if (!profExam || !FixFieldLst) return;
  for (const auto& f : cTpEdtProfFields) {
    const int idx = FixFieldLst->IndexOfId(f.No);
    // A field missing from the list counts as not chosen. With fields 1, 2 and 3 checked, the loop
    // passes three times and throws for 10.
    if (idx < 0 || !static_cast<TEPMRTpFixField*>(FixFieldLst->GetItem(idx))->Checked())
      throw Exception(QStringLiteral("Не выбрано обязательное фиксированное поле '%1'").arg(QString::fromUtf8(f.Name)));
  }
}

// Works in two stages: the row is completed and posted in memory, then applied to the database. An
// error in the first stage is shown here, one in the second goes to the application's handler.
bool TDtMdEPMRTpEdt::Save() {
  TIBQuery* q = IBqryEPMRTpEdt;
  try {
    if (q->State() == dsBrowse) {
      if (q->IsEmpty()) throw Exception(QStringLiteral("Шаблон ЭПМЗ не открыт"));
      q->Edit();
    }
    q->FieldByName(QStringLiteral("EPMRTP_ID"))->SetValue(EPMRTp->Id());
    if (!EPMRTp->Name().isEmpty()) q->FieldByName(QStringLiteral("EPMRTP_NAME"))->SetValue(EPMRTp->Name());
    q->FieldByName(QStringLiteral("EPMRTP_DT_BEG"))->SetValue(EPMRTp->DtBeg());
    q->FieldByName(QStringLiteral("EPMRTP_DT_END"))->SetValue(EPMRTp->DtEnd());
    q->FieldByName(QStringLiteral("EPMRTPGRP_ID"))->SetValue(tpEdtKeyOrNull(EPMRTp->GrpId()));
    // A name of blanks alone counts as missing. The row stays in its edit state, so the next Save
    // goes on from there.
    if (q->FieldByName(QStringLiteral("EPMRTP_NAME"))->AsString().trimmed().isEmpty()) {
      ShowErrorMsg(QStringLiteral("Не указано значение поля 'Наименование'"));
      return false;
    }
    // A key is drawn only while EPMRTp still has -1. A retry after a failed Post finds the key set
    // and uses it again.
    if (q->State() == dsInsert && EPMRTp->Id() == -1) {
      // A generator's step is not undone by a rollback, so an abandoned save leaves a gap in the
      // keys and no key is given twice.
      const int id = QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_EPMRTP_ID, 1) FROM RDB$DATABASE"), 0).toInt();
      EPMRTp->SetId(id);
      q->FieldByName(QStringLiteral("EPMRTP_ID"))->SetValue(id);
      // UpdateRecord tells a copy by DstId and SrcId and writes the copied details under DstId, so
      // it must hold the new key before ApplyUpdates runs.
      DstId = id;
    }
    q->Post();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось сохранить шаблон ЭПМЗ"), e);
    return false;
  }
  const bool ok = tpEdtInWrite(DtMdObj, this, [q] { q->ApplyUpdates(); });
  if (!ok) return false;
  // If a caller's transaction is still open, the outcome is not settled yet and the cached changes
  // are kept. They are dropped only when the write has been committed.
  if (!DtMdObj->IBTrWrite()->InTransaction()) q->CommitUpdates();
  // The apply filled FFixFieldsWritten. It becomes the base for the next save's difference;
  // otherwise that save would compare with the state from before this one.
  FFixFieldsRead = FFixFieldsWritten;
  // A copy's content came with its first save: the lists follow.
  RefreshItems(-1);
  RefreshOptVals();
  RefreshMdSpcs();
  return true;
}

// One key row per checked field, made of template id and field id. For template 5 with fields 1
// and 3 checked it gives (5, 1) and (5, 3). Without a field list the result is empty.
std::vector<TListRow> TDtMdEPMRTpEdt::CheckedFixFields(int tpId) const {
  std::vector<TListRow> rows;
  for (int i = 0; FixFieldLst && i < FixFieldLst->Count(); ++i) {
    auto* f = static_cast<TEPMRTpFixField*>(FixFieldLst->GetItem(i));
    if (f->Checked()) rows.push_back({{tpId, f->Id()}, {}});
  }
  return rows;
}

// The fixed fields as the difference from those read: a field another user
// added or removed meanwhile stays so.
void TDtMdEPMRTpEdt::WriteFixFields(int tpId) {
  // With fields 1 and 2 read and 2 and 3 checked now, field 1 is deleted, field 3 inserted and
  // field 2 left alone.
  FFixFieldsWritten = CheckedFixFields(tpId);
  WriteListDiff(DtMdObj, {QStringLiteral("EPMRTPFIXFIELD"), {QStringLiteral("EPMRTP_ID"), QStringLiteral("EPMRTPFXFLD_ID")}, {}},
                FFixFieldsRead, FFixFieldsWritten);
}

// Runs inside ApplyUpdates, within the write transaction opened by the caller. It writes one
// pending row as a change, an insertion or a deletion, together with the details that go with it.
void TDtMdEPMRTpEdt::UpdateRecord(int kind) {
  TIBQuery* q = IBqryEPMRTpEdt;
  const int id = q->FieldByName(QStringLiteral("EPMRTP_ID"))->AsInteger();
  const TSqlParams row = {{"EPMRTP_ID", id},
                          {"EPMRTP_NAME", q->FieldValue(QStringLiteral("EPMRTP_NAME"))},
                          {"EPMRTP_DT_BEG", q->FieldValue(QStringLiteral("EPMRTP_DT_BEG"))},
                          {"EPMRTP_DT_END", q->FieldValue(QStringLiteral("EPMRTP_DT_END"))},
                          {"EPMRTP_PROF_EXAM", q->FieldValue(QStringLiteral("EPMRTP_PROF_EXAM"))},
                          {"EPMRTPGRP_ID", q->FieldValue(QStringLiteral("EPMRTPGRP_ID"))}};
  if (kind == ukModify) {
    // The header columns changed since read, each checked against the value
    // read, so that what another user wrote meanwhile into the others stays
    // (the key of a saved row never changes).
    TChangedColumns changes;
    // The key is left out of this list and used only to find the row. A new header column has to
    // be added here as well as to the insert below.
    for (const char* column : {"EPMRTP_NAME", "EPMRTP_DT_BEG", "EPMRTP_DT_END", "EPMRTP_PROF_EXAM", "EPMRTPGRP_ID"}) {
      const TField* f = q->FieldByName(QString::fromLatin1(column));
      changes.Add(QString::fromLatin1(column), f->Value(), f->OldValue());
    }
    WriteChangedColumns(DtMdObj, QStringLiteral("EPMRTP"), QStringLiteral("EPMRTP_ID = :EPMRTP_ID"),
                        {{QStringLiteral("EPMRTP_ID"), id}}, changes);
    // Called even if no header column changed, since the marks are kept outside the dataset.
    WriteFixFields(id);
    return;
  }
  if (kind == ukInsert) {
    // The header row goes in first, because the fixed fields and the copied details refer to its
    // key.
    tpEdtRun(DtMdObj,
             QStringLiteral("INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTP_DT_BEG, EPMRTP_DT_END, EPMRTP_PROF_EXAM, "
                            "EPMRTPGRP_ID) VALUES (:EPMRTP_ID, :EPMRTP_NAME, :EPMRTP_DT_BEG, :EPMRTP_DT_END, "
                            ":EPMRTP_PROF_EXAM, :EPMRTPGRP_ID)"),
             row);
    WriteFixFields(id);
    // SrcId is -1 for a new template and there is nothing to copy. With source 5 and new key 12
    // the copying below runs once: later saves arrive as changes and have returned above.
    if (DstId == -1 || DstId == SrcId || SrcId == -1) return;
    // A copy: the source's variants, then its items with their values, under new keys.
    TEPMRTp src(DtMdObj);
    // The fixed fields are not among the copied details, since WriteFixFields has just written
    // them from the marks, which the user may have changed.
    src.AddDetail(odEPMRTpOptVal);
    src.AddDetail(odEPMRTpItm);
    src.SetId(SrcId);
    if (!src.Load()) throw Exception(src.LastError());
    // The loaded object is given the copy's key between Load and Post; this switch is what sends
    // the source's details to the new template.
    src.SetId(DstId);
    if (!src.Post(nullptr)) throw Exception(src.LastError());
    return;
  }
  // Delete: the whole template as loaded, then its row.
  TEPMRTp tp(DtMdObj);
  tp.AddDetail(odEPMRTpOptVal);
  tp.AddDetail(odEPMRTpItm);
  // Here the fixed fields are a detail too, because no WriteFixFields call takes care of them on
  // deletion.
  tp.AddDetail(odEPMRTpFixField);
  tp.SetId(id);
  if (!tp.Load()) throw Exception(tp.LastError());
  if (!tp.DoDelete()) throw Exception(tp.LastError());
  tpEdtRun(DtMdObj, QStringLiteral("DELETE FROM EPMRTP WHERE EPMRTP_ID = :EPMRTP_ID"), {{"EPMRTP_ID", id}});
}

// Puts the items, in the given order, behind the existing children of target, or among the roots
// when target is null. They share one transaction, so an item that is refused undoes the moves
// before it. The level written is targetLev plus one, so targetLev has to be the target's own
// level.
bool TDtMdEPMRTpEdt::MoveItems(const std::vector<int>& itemIds, const QVariant& target, int targetLev) {
  if (itemIds.empty()) {
    ShowInfoMsg(QStringLiteral("Не выбраны записи для перемещения! Для выбора нажмите мышкой на колонку индикатора записи. "
                               "Для множественного выбора удерживайте клавишу [Ctrl]."));
    return false;
  }
  const bool root = VarIsClear(target);
  const bool ok = tpEdtInWrite(DtMdObj, this, [&] {
    for (int id : itemIds) {
      // Tested separately from the chain below, so that choosing the item itself as target gets
      // its own message.
      if (!root && target.toInt() == id) throw Exception(QStringLiteral("Запись не может ссылаться на себя!"));
      // The target's chain up to its root holds the item: a cycle.
      const bool underItself =
          !root && !VarIsClear(tpEdtRun(DtMdObj,
                                        QStringLiteral("SELECT FIRST 1 1 FROM GET_EPMRTPITM_PARENT(:TARGET) WHERE "
                                                       "EPMRTPITM_ID = :EPMRTPITM_ID"),
                                        {{"TARGET", target.toInt()}, {"EPMRTPITM_ID", id}}));
      if (underItself)
        throw Exception(QStringLiteral("Запись не может быть перемещена в подчиненную ей запись!"));
      const QVariant tp = tpEdtRun(DtMdObj, QStringLiteral("SELECT EPMRTP_ID FROM EPMRTPITM WHERE EPMRTPITM_ID = :ID"),
                                   {{"ID", id}});
      TSqlParams p = {{"EPMRTP_ID", tp}, {"LEV", targetLev + 1}};
      if (!root) p.push_back({"PAR", target.toInt()});
      // Counted on the write transaction: the items moved before stand there already.
      const QVariant n = tpEdtRun(DtMdObj,
                                  QStringLiteral("SELECT MAX(EPMRTPITM_N_REC) FROM EPMRTPITM WHERE EPMRTP_ID = :EPMRTP_ID AND "
                                                 "EPMRTPITM_LEV = :LEV AND EPMRTPITM_ID_PAR %1")
                                      .arg(root ? QStringLiteral("IS NULL") : QStringLiteral("= :PAR")),
                                  p);
      // The item takes the place after the highest number found. With children numbered up to 4 it
      // gets 5; without any, MAX is null, counts as 0, and the item gets 1.
      tpEdtRun(DtMdObj,
               QStringLiteral("UPDATE EPMRTPITM SET EPMRTPITM_ID_PAR = :PAR, EPMRTPITM_LEV = :LEV, EPMRTPITM_N_REC = :N_REC "
                              "WHERE EPMRTPITM_ID = :ID"),
               {{"PAR", root ? VarNull() : target}, {"LEV", targetLev + 1}, {"N_REC", VarToIntDef(n, 0) + 1}, {"ID", id}});
      // The descendants' levels and sort texts follow.
      tpEdtRun(DtMdObj, QStringLiteral("EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(:ID)"), {{"ID", id}});
    }
  });
  // The first moved item becomes the current row again, as loading the list anew loses the
  // position.
  if (ok) RefreshItems(itemIds.front());
  return ok;
}

// Returns the item together with its siblings, in their stored order, for a dialog that lets the
// user rearrange them. NRec must be kept as read, because Renumber compares it. An item that no
// longer exists gives an empty list.
std::vector<TDtMdEPMRTpEdt::TSibling> TDtMdEPMRTpEdt::GetSiblings(int itemId) {
  std::vector<TSibling> out;
  TIBSQL* q = DtMdObj->RunShared(
      QStringLiteral("SELECT EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV FROM EPMRTPITM WHERE EPMRTPITM_ID = :ID"),
      {{"ID", itemId}}, false);
  if (q->Eof()) {
    q->Close();
    return out;
  }
  const QVariant tp = q->Fields(0).AsVariant(), par = q->Fields(1).AsVariant(), lev = q->Fields(2).AsVariant();
  // The three values are copied out before the close, since the next query is started through the
  // same call.
  q->Close();
  const bool root = VarIsClear(par);
  TSqlParams p = {{"EPMRTP_ID", tp}, {"LEV", lev}};
  // Same rule as for the move: the parent is bound only for an item that has one.
  if (!root) p.push_back({"PAR", par});
  q = DtMdObj->RunShared(
      QStringLiteral("SELECT I.EPMRTPITM_ID, I.EPMRTPITM_N_REC, SUBSTRING(IIF(I.EPMRIND_ID IS NULL, I.EPMRTPITM_NAME, "
                     "E.EPMRIND_NAME) FROM 1 FOR 80) FROM EPMRTPITM I LEFT OUTER JOIN EPMRIND E ON (E.EPMRIND_ID = "
                     "I.EPMRIND_ID) WHERE I.EPMRTP_ID = :EPMRTP_ID AND I.EPMRTPITM_LEV = :LEV AND I.EPMRTPITM_ID_PAR %1 "
                     "ORDER BY I.EPMRTPITM_N_REC")
          .arg(root ? QStringLiteral("IS NULL") : QStringLiteral("= :PAR")),
      p, false);
  for (; !q->Eof(); q->Next())
    out.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsString()});
  q->Close();
  return out;
}

// Numbers the siblings from 1 in the order given. The first pass writes negative numbers and the
// second turns the sign, so a new number does not meet an old positive one on the way. Siblings
// 10, 20 and 30 with the last put first become -1 for 30, -2 for 10 and -3 for 20, then 1, 2 and
// 3.
bool TDtMdEPMRTpEdt::Renumber(const std::vector<TSibling>& order) {
  const bool ok = tpEdtInWrite(DtMdObj, this, [&] {
    // A row is renumbered only if it still has the number that was read; one changed by another
    // user in the meantime is left as it is.
    for (size_t i = 0; i < order.size(); ++i)
      tpEdtRun(DtMdObj,
               QStringLiteral("UPDATE EPMRTPITM SET EPMRTPITM_N_REC = :N_REC WHERE EPMRTPITM_ID = :ID AND EPMRTPITM_N_REC = :OLD"),
               {{"N_REC", -int(i + 1)}, {"ID", order[i].Id}, {"OLD", order[i].NRec}});
    tpEdtRun(DtMdObj, QStringLiteral("UPDATE EPMRTPITM SET EPMRTPITM_N_REC = -EPMRTPITM_N_REC WHERE EPMRTPITM_N_REC < 0"), {});
    // The stored sort texts are built anew only after all numbers are final, as they would
    // otherwise take in the negative ones.
    for (const TSibling& s : order)
      tpEdtRun(DtMdObj, QStringLiteral("EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(:ID)"), {{"ID", s.Id}});
  });
  if (ok) RefreshItems(order.empty() ? -1 : order.front().Id);
  return ok;
}

// True means that no record uses the template. Otherwise the ids of the patients concerned are
// shown, each once, and the result is false.
bool TDtMdEPMRTpEdt::CheckUsage(int tpId) {
  QStringList ids;
  TIBSQL* q = DtMdObj->RunShared(
      QStringLiteral("SELECT DISTINCT PRS_ID FROM EPMR WHERE EPMRTP_ID = :EPMRTP_ID ORDER BY PRS_ID"), {{"EPMRTP_ID", tpId}},
      false);
  for (; !q->Eof(); q->Next()) ids << q->Fields(0).AsString();
  q->Close();
  if (ids.isEmpty()) return true;
  ShowInfoMsg(QStringLiteral("Текущий шаблон используется в ЭПМЗ для пациентов: %1").arg(ids.join(QStringLiteral(", "))));
  return false;
}

// Checks the usage first, then opens the template for editing and deletes its row in the dataset.
// The apply reaches the last part of UpdateRecord, which removes the details and the row. It also
// replaces whatever template was open in this object.
bool TDtMdEPMRTpEdt::DeleteTemplate(int tpId) {
  if (!CheckUsage(tpId)) return false;
  if (!Open(tpId, tpId)) return false;
  TIBQuery* q = IBqryEPMRTpEdt;
  if (q->IsEmpty()) return false;
  try {
    q->Delete();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  // The deletion in the dataset is still only cached; this call carries it out in the database. As
  // in Save, the cache is settled only once the write transaction has ended.
  const bool ok = tpEdtInWrite(DtMdObj, this, [q] { q->ApplyUpdates(); });
  if (ok && !DtMdObj->IBTrWrite()->InTransaction()) q->CommitUpdates();
  return ok;
}
