// The 024 visit pickers' driver of the sentinel guard, in a unit of its own: the
// pickers' development rows and the medical record's share a name.
#include "SentinelPickerDriver.h"

#include "CheckListBox.h"
#include "ClientDataSet.h"
#include "DMGetStatPres.h"
#include "DMObj.h"
#include "GetComplaint.h"
#include "GetMedDir.h"
#include "GetPkzNPR.h"
#include "GetPkzNPR46.h"
#include "GetPkzPov.h"
#include "GetStatPres.h"
#include "Visit024Fixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

namespace {

// A picker of the 024 visit 900, all of them writing through the pickers' one list save: the
// reference rows it needs, its window, and its one change through its controls (each round's
// undoing the one before).
class TVisitPickerDriver : public TDriver<Visit024Test> {
public:
  explicit TVisitPickerDriver(TVisitPicker picker) : FPicker(Pickers()[picker]) {}
  void Up() override {
    TDriver::Up();
    if (!FPicker.Setup.isEmpty()) ExecCommitted(FPicker.Setup);
  }
  void Open() override {
    Form.reset(FPicker.Make(DtMdObj()));
    Form->VisMdCd = cVis;
    Form->LoadLists();
  }
  void Edit(int) override { FPicker.Edit(*Form); }
  TGuardSave Save() override {
    Boxes->Clear();
    Errors->Messages.clear();
    Form->btnOk->click();
    return {Form->ModalResult() == QDialog::Accepted, (Errors->Messages + Boxes->Texts()).join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{FPicker.Table, "VISMD_CD = 900"}}; }
  std::vector<TGuardChild> Children() const override { return {{FPicker.Table, "VISMD_CD", 900}}; }
  // The behaviour list has no key: a row is found by its values as read, so a row whose group
  // another changed is no longer the row read, and the save is refused.
  std::vector<TGuardCheck> Checks() const override {
    if (FPicker.Table == QLatin1String("VISMEDNPR46"))
      return {{"the added row of VISMEDNPR46, stored first by another",
               "the list is numbered: a row another stored first under the number A gives is refused even with A's values, "
               "the number being taken"}};
    if (FPicker.Table != QLatin1String("VISMEDPOV")) return {};
    return {{"VISMEDPOV.PKZPOVGR_ID", "the row, without a key, is found by its group as read: another's new group makes it another row"}};
  }

private:
  struct TPickerRow {
    const char* Table;
    QStringList Setup;
    std::function<TfrmGetVisSet*(TDtMdObj*)> Make;
    std::function<void(TfrmGetVisSet&)> Edit;
  };
  template <class T>
  static TfrmGetVisSet* Make(TDtMdObj* obj) {
    return TFormBase::CreateObj<T>(nullptr, obj);
  }
  static void Toggle(QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
  static const std::vector<TPickerRow>& Pickers() {
    static const std::vector<TPickerRow> rows = {
        // The second complaint ticked or cleared.
        {"VISMEDCMPL", {}, Make<TfrmGetComplaint>,
         [](TfrmGetVisSet& f) { Toggle(static_cast<TfrmGetComplaint&>(f).chLstBxCmpl->item(1)); }},
        // Direction 2 "К ЛОР-врачу" selected or not.
        {"VISMEDMDDIR", cMedDirTree, Make<TfrmGetMedDir>,
         [](TfrmGetVisSet& f) {
           QTreeWidgetItem* group = static_cast<TfrmGetMedDir&>(f).trvMedDir->topLevelItem(0);
           ASSERT_NE(group, nullptr);
           group->child(0)->setSelected(!group->child(0)->isSelected());
         }},
        // At 1.25 the first group's indicator: "(0.50) Ходит" or "(1.50) Бегает".
        {"VISMEDNPR", cPkzNPRAges,
         [](TDtMdObj* obj) {
           auto* f = TFormBase::CreateObj<TfrmGetPkzNPR>(nullptr, obj);
           f->SetVisAgeExt(1.25);
           return static_cast<TfrmGetVisSet*>(f);
         },
         [](TfrmGetVisSet& f) {
           TCheckListBox* box = static_cast<TfrmGetPkzNPR&>(f).chLstBxPkzNPR;
           box->item(box->Checked(2) ? 0 : 2)->setCheckState(Qt::Checked);
         }},
        // At 6 the second norm ticked (the deviation cleared) or cleared.
        {"VISMEDNPR46", cPkzNPR46Norms, Make<TfrmGetPkzNPR46>,
         [](TfrmGetVisSet& f) { Toggle(static_cast<TfrmGetPkzNPR46&>(f).chLstBxPkzNPR46Pos->item(1)); }},
        // The sleep group's norm or its deviation.
        {"VISMEDPOV", {}, Make<TfrmGetPkzPov>,
         [](TfrmGetVisSet& f) {
           auto& pov = static_cast<TfrmGetPkzPov&>(f);
           (pov.chLstBxPkzPovPos->Checked(0) ? pov.chLstBxPkzPovNeg : pov.chLstBxPkzPovPos)->item(0)->setCheckState(Qt::Checked);
         }},
        // "Розовый" under "Зев" ticked or cleared.
        {"VISMEDSTPR", cStatPresTree, Make<TfrmGetStatPres>,
         [](TfrmGetVisSet& f) {
           auto& sp = static_cast<TfrmGetStatPres&>(f);
           ASSERT_TRUE(sp.DtMd()->clDSStatPres[0]->Locate("STPR_ID", 101));
           sp.ToggleRow(2);
         }},
    };
    return rows;
  }
  void Close() override { Form.reset(); }
  TPickerRow FPicker;
  std::unique_ptr<TfrmGetVisSet> Form;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakePickerDriver(TVisitPicker picker) { return std::make_unique<TVisitPickerDriver>(picker); }
