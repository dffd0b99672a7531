#pragma once
// TZephrinIntfObj: the report-parameter library's interface object. Each
// dialog operation fills one modal dialog from the host's TReportPrm (a few
// from TReestrPrm), shows it (or lets it confirm itself when IsShowPrmDlg is
// off) and on OK writes the values back into the same block; it returns 1
// for OK and 2 otherwise. The library works on its own database component
// attached to the host's connection, with its own settings store, lookups,
// validation and procedures. No exception leaves the object: each goes to
// the host's exception handler.
#include "IntfZephrin.h"

#include <QString>
#include <functional>
#include <memory>

class QPushButton;
class TAppProcObj;
class TFormBase;
class TDtMdLookup;
class TDtMdObj;
class TDtMdQry;
class TDtMdValidate;
class TIBDatabase;
class TStringList;
class TfrmRepPrm0;
class TfrmRepPrmBase;
class TfrmRepPrmCustom;
struct TPrmKind;

class TZephrinIntfObj : public TPlugInIntfObj<IntfZephrin> {
public:
  // Makes the database component (unconnected), the settings store, the
  // lookups, the validation and the procedures, and takes the block's
  // scale pair as the form scale; an error goes to the handler.
  TZephrinIntfObj(TReportPrm* reportPrm, TReestrPrm* reestrPrm);

  // Attaches to the host's connection (the host keeps it), loads the
  // system settings and makes TReportPrm.LPUId the current institution.
  void SetDBHandle(TDBHandle handle) override;
  void SetHelpContext(std::int32_t helpContext) override { HelpContext = helpContext; }
  void SetPrmText(const char* text) override;

  std::int32_t ShowRepPrm0() override;
  std::int32_t ShowRepPrm01() override;
  std::int32_t ShowRepPrm02() override;  // 0 when the departments cannot be listed
  std::int32_t ShowDlgPrsSex() override;
  std::int32_t ShowDlgTpPay() override;
  std::int32_t ShowDlgUch() override;
  std::int32_t ShowDlgRegChron() override;
  std::int32_t ShowDlgUchExt() override;
  std::int32_t ShowRepPrm040() override;
  std::int32_t ShowRepPrm0002() override;
  std::int32_t ShowRepPrm0002Ext() override;
  std::int32_t ShowRepPrm022() override;
  std::int32_t ShowDlgPodr() override;
  std::int32_t ShowDlgDoct() override;
  std::int32_t ShowRepPrm03() override;
  std::int32_t ShowRepPrm111() override;
  std::int32_t ShowRepPrm113() override;
  std::int32_t ShowDlgOssidHdItm(std::int32_t lpuId, std::int32_t ossidHdId) override;
  std::int32_t ShowDlgAccUsl(const char* accIdSet) override;
  std::int32_t ShowDlgLogChange() override;

  // The stand-alone windows, the coupon and the file-load dialogs
  // (ZephrinIntfObjWnd.cpp).
  std::int32_t ShowRepPrm001() override;
  std::int32_t ShowRepPrm010() override;
  std::int32_t ShowRepPrm020Tmp() override;
  std::int32_t ShowRepPrm021Tmp() override;
  std::int32_t ShowRepPrm025() override;
  std::int32_t ShowRepPrm102() override;
  std::int32_t ShowPrmLoadDBFToFDB() override;
  std::int32_t ShowPrmLoadXMLToFDB() override;

  // The report-specific dialogs, the request dialog and the payer of a
  // payment certificate (ZephrinIntfObjRep.cpp).
  std::int32_t ShowParam3() override;
  std::int32_t ShowRepPrmVisMedDir() override;
  std::int32_t ShowRepPrm114() override;
  std::int32_t ShowRepPrm501() override;
  std::int32_t ShowRepPrmF039() override;
  std::int32_t ShowRepPrm_01() override;
  std::int32_t ShowPrmSelPrsParCertifPay() override;
  // The dialog of the frame kinds (RepPrmCustomKinds.h), filled from the
  // report block and copied back on OK; a null kind list with a count gives 2.
  std::int32_t ShowCustomDlg(std::int32_t helpContext, const std::uint8_t* frameKinds, std::int32_t frameKindCount,
                             bool showCloseBox) override;

  // A frame of the named class, owned by the dialog, named class + n (n the
  // number of its frames of that class, subclasses counted), put on panel at
  // top (advanced by its height) and registered with the dialog. An unknown
  // name shows "Указанный класс %s не определен в процедуре CreateFrame" and
  // gives null.
  QWidget* CreateFrame(const QString& className, TfrmRepPrmCustom& dlg, int& top, QWidget* panel);

protected:
  // Rolls back what is still open, lets go of the host's connection (which
  // stays open), frees the library's services, processes pending events
  // and lets go of the host's window.
  ~TZephrinIntfObj() override;

private:
  // A slot's body on the report block; a null block, or an exception, goes
  // to the handler and gives failResult.
  std::int32_t Run(const std::function<std::int32_t(TReportPrm&)>& body, std::int32_t failResult = 2);
  std::int32_t Exec(TfrmRepPrmBase& dlg);
  // The same for a stand-alone window confirmed by its own OK button.
  std::int32_t Exec(TFormBase& wnd, QPushButton* ok);
  std::int32_t Exec(TFormBase& wnd, QPushButton* ok, std::int32_t helpContext);
  // The period, the close box and (passShowClose) its visibility in; back on OK.
  void PeriodIn(TfrmRepPrm0& dlg, const TReportPrm& prm, bool passShowClose) const;
  static void PeriodOut(const TfrmRepPrm0& dlg, TReportPrm& prm);
  // The registry block; raises when the caller gave none.
  TReestrPrm& Reestr() const;
  // The departments of the current institution (raises without one).
  bool FillPodr(bool withEmpty, TStringList& items);

  // The list dialogs shared by several operations; each returns the result
  // and writes its values back only on OK.
  std::int32_t ShowRadioDlg(TReportPrm& prm, int& value, TStringList& items, const QString& head);
  std::int32_t ShowCheckDlg(TReportPrm& prm, QString& idSet, int maxLen, TStringList& items, const QString& head);
  struct TLst {
    QString* IdSet;
    int MaxLen;
    TStringList* Items;
    QString Head;
  };
  std::int32_t ShowCheck2Dlg(TReportPrm& prm, const TLst& lst1, const TLst& lst2);
  std::int32_t ShowCheck3Dlg(TReportPrm& prm, bool& group, const TLst& lst1, const TLst& lst2, const TLst& lst3);
  std::int32_t ShowCheckLst(TStringList& items, const QString& valueName, QString& idSet, int maxLen,
                            bool allExplicit);
  std::int32_t ShowRepPrm0002Kind(bool withSelTp);
  // A frame kind's values into its frame, and back after OK.
  void KindIn(const TPrmKind& row, QWidget* frame, TfrmRepPrmCustom& dlg, const TReportPrm& prm, TStringList& items);
  static void KindOut(const TPrmKind& row, QWidget* frame, TReportPrm& prm);
  // The items of a combo kind; false when its list failed (and showed why).
  bool ComboItems(quint8 kind, const TReportPrm& prm, TStringList& items);

  TDBHandle DBHandle = nullptr;
  std::unique_ptr<TIBDatabase> Database;
  TReportPrm* ReportPrm;
  TReestrPrm* ReestrPrm;
  std::int32_t HelpContext = 0;
  std::unique_ptr<TDtMdObj> DtMdObj;
  std::unique_ptr<TDtMdQry> DtMdQry;
  std::unique_ptr<TDtMdLookup> DtMdLookup;
  std::unique_ptr<TDtMdValidate> DtMdValidate;
  std::unique_ptr<TAppProcObj> AppProcObj;
  QString PrmText;
};
