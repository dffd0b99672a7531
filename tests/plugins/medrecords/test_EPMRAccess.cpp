// The medical-record access units (template choice, attached file and its
// viewer) and the record editor's files and child records.
#include "AppProcList.h"
#include "CheckListBox.h"
#include "DMEPMRFile.h"
#include "EPMREdt.h"
#include "EPMRFrameFixture.h"
#include "ErrorCatcher.h"
#include "FileFailure.h"
#include "MsgRecorder.h"
#include "PrintQString.h"
#include "PrmEPMRTp.h"
#include "Screenshot.h"
#include "ShowFile.h"
#include "UframeChLstBox.h"
#include "UframeCmbBox.h"
#include "UframeEPMR.h"
#include "UnEPMRTp.h"
#include "VarUtils.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTreeWidget>

namespace {
// Adds file and record helpers to the frame fixture. The files are made under TempDir(), and the
// stored record has the fixed id 800, which the tests pass to the data module or give to the
// editor's record.
class EPMRAccessTest : public EPMRFrameFixture {
protected:
  // EXPECT_TRUE is used because the ASSERT macros need a void function, so a failed open is
  // reported but the path is still returned. The local QFile closes on return, which flushes the
  // bytes before the caller opens the path.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = TempDir() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Encodes a 40 by 30 blue picture in memory, so the test has real JPEG bytes that a viewer can
  // decode and that can be compared after a round trip through the database.
  static QByteArray Jpeg() {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return b;
  }
  QByteArray Pdf() {
    const QString path = TempDir() + "/made.pdf";
    {
      // The inner block matters: the painter is destroyed first and ends the page, then the writer
      // goes and the file is complete. Reading before the closing brace could give a cut document.
      QPdfWriter w(path);
      QPainter p(&w);
      p.drawText(100, 100, "ЭПМЗ");
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  // Inserts record 800 without a file, owned by the given user. User 2 is added to USGRANT in
  // either case, so a test that passes 2 has an owner with a row there.
  void StoredRecord(int userId = 1) {
    ExecCommitted({QStringLiteral("INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID, MDPRSSET_ID, EPMR_DTTM_BEG) VALUES "
                                  "(800, 1, 300, %1, 5, '02.03.2026 09:15')")
                       .arg(userId),
                   "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (2, 'OTHER')"});
  }
};
}  // namespace

TEST_F(EPMRAccessTest, FileKindsFollowTheContent) {
  // The kind is taken from the leading bytes. A single byte, no bytes and a signature outside the
  // known kinds all give an empty string, not an error.
  const std::pair<QByteArray, QString> cases[] = {
      {"GIF89a", "GIF"}, {"BM..", "BMP"}, {"%PDF-1.4", "PDF"}, {"\x89PNG", "PNG"}, {"\xFF\xD8\xFF", "JPEG"},
      {"X", ""},         {"", ""},        {"PK\x03\x04", ""},
  };
  for (const auto& [bytes, kind] : cases) EXPECT_EQ(EPMRFileKind(bytes), kind) << bytes.toHex().toStdString();
}

TEST_F(EPMRAccessTest, ARecordFileIsStoredExtractedAndRemoved) {
  MsgRecorder msgs;
  StoredRecord();
  TDtMdEPMRFile dm(nullptr, DtMdObj());
  QString err, file;
  // A JPEG stored as .JPG comes back as JPEG, a PDF named .BMP as PDF.
  const QByteArray jpeg = Jpeg();
  ASSERT_TRUE(dm.LinkEPMRFile(800, WriteFile("scan.JPG", jpeg), err)) << err.toStdString();
  ASSERT_TRUE(dm.ExtractEPMRFile(800, file, err)) << err.toStdString();
  EXPECT_TRUE(file.endsWith(".JPEG")) << file.toStdString();
  QFile back(file);
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  EXPECT_EQ(back.readAll(), jpeg);
  // The mask keeps just the read bits of the group and of others, so comparing with an empty set
  // means that neither may read the extracted copy.
  EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
  {
    // The file's absence is checked after this block, when the viewer has been both closed and
    // destroyed. The QFile named back still holds the file open, which on a POSIX system does not
    // stop its removal.
    TfrmShowFile v;
    v.SetFileName(file);
    v.SetTemporary(true);
    v.show();
    EXPECT_TRUE(v.HasImage());
    v.btnClose->click();
  }
  EXPECT_FALSE(QFile::exists(file));  // the copy is gone with the viewer
  QString second;
  ASSERT_TRUE(dm.LinkEPMRFile(800, WriteFile("doc.BMP", Pdf()), err));
  ASSERT_TRUE(dm.ExtractEPMRFile(800, second, err));
  EXPECT_TRUE(second.endsWith(".PDF"));
  {
    TfrmShowFile v;
    v.SetFileName(second);
    v.SetTemporary(true);
    v.show();
    EXPECT_TRUE(v.IsPdf());
    // Pdf() draws one text and starts no further page, hence exactly one.
    EXPECT_EQ(v.PdfPageCount(), 1);
    SaveScreenshot(v, "frmShowFile");
  }
  EXPECT_FALSE(QFile::exists(second));
  // Fewer than two bytes: no known kind; none: the absence.
  ASSERT_TRUE(dm.LinkEPMRFile(800, WriteFile("one.bin", "X"), err));
  // An unknown kind fails through a message to the user while err stays empty. A caller that
  // looked at err alone would miss this failure; the return value tells it.
  EXPECT_FALSE(dm.ExtractEPMRFile(800, file, err));
  EXPECT_EQ(msgs.Last(), "Вывод файла текущего формата не реализован!");
  EXPECT_TRUE(err.isEmpty());
  // Removing the file leaves the record itself in place, so the next extraction reports a missing
  // picture and not an unknown format.
  ASSERT_TRUE(dm.DelEPMRFile(800, err));
  EXPECT_FALSE(dm.ExtractEPMRFile(800, file, err));
  EXPECT_EQ(msgs.Last(), "Изображение отсутствует!");
  // A corrupt picture: a clear message, never a crash.
  TfrmShowFile broken;
  // The bytes start like a PNG, but what follows cannot be decoded, so loading gets past the kind
  // and fails in the picture itself. The length counts 1 + 3 + 2 + 8 = 14 bytes.
  broken.SetFileName(WriteFile("bad.png", QByteArray("\x89PNG\r\n garbage", 14)));
  EXPECT_FALSE(broken.LoadFile());
  EXPECT_TRUE(msgs.Last().startsWith("Изображение не удается прочитать")) << msgs.Last().toStdString();
  // An unreadable source file stores nothing.
  EXPECT_FALSE(dm.LinkEPMRFile(800, TempDir() + "/none.jpg", err));
  EXPECT_TRUE(err.startsWith("Ошибка чтения файла"));
  // The column was emptied by DelEPMRFile above, so a null here shows that the failed link wrote
  // neither data nor an empty file.
  EXPECT_TRUE(VarIsClear(ValueCommitted("SELECT EPMR_FILE FROM EPMR WHERE EPMR_ID = 800")));
}

// A record's file that cannot be written whole (a file-size limit below
// its size; a small one, which a buffered write would take and lose at the
// close) is not shown: the file is named with the reason, no copy is left.
TEST_F(EPMRAccessTest, AFullDiskShowsNoCutFile) {
  MsgRecorder msgs;
  StoredRecord();
  TDtMdEPMRFile dm(nullptr, DtMdObj());
  QString err, file;
  const QByteArray jpeg = Jpeg();
  // Guards the premise of the test: the picture has to stay small enough for a buffered write to
  // accept it whole and fail later. A larger picture in Jpeg() would test another path.
  ASSERT_LT(jpeg.size(), 16 * 1024);
  ASSERT_TRUE(dm.LinkEPMRFile(800, WriteFile("scan.JPG", jpeg), err)) << err.toStdString();
  // A temporary folder of this test's own: other tests running at once put
  // their record copies in the system's.
  QTemporaryDir ownTemp;
  const QByteArray oldTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(ownTemp.path()));
  // Runs on any exit, including a failed ASSERT, so later tests get their old folder back. It is
  // declared after ownTemp and therefore restores the variable before that folder is deleted.
  // qgetenv gives an empty array for an unset variable, hence the unset branch.
  const auto restoreTmp = qScopeGuard([&oldTmp] {
    if (oldTmp.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", oldTmp);
  });
  const QDir temp(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
  // Proves that the changed variable really moved the temporary location; otherwise the listings
  // below would look at a folder shared with other tests.
  ASSERT_EQ(temp.path(), QDir(ownTemp.path()).path());
  const QStringList copies = temp.entryList({QStringLiteral("EPMRBLOB_*")}, QDir::Files | QDir::Hidden);
  bool ok;
  {
    // Half the size makes the write fail part way: a picture of 800 bytes would get a limit of
    // 400. The block ends the limit's life before the checks run, and ok carries the result out.
    const filefailure::TFileSizeLimit limit(rlim_t(jpeg.size() / 2));
    ok = dm.ExtractEPMRFile(800, file, err);
  }
  EXPECT_FALSE(ok);
  EXPECT_TRUE(file.isEmpty());
  // The middle of the file name is generated, so the message is checked by its beginning, with
  // folder and prefix, and by its end, with extension and reason.
  EXPECT_TRUE(err.startsWith(QStringLiteral("Не удалось записать файл %1/EPMRBLOB_").arg(QDir::toNativeSeparators(temp.path()))))
      << err.toStdString();
  EXPECT_TRUE(err.endsWith(QStringLiteral(".JPEG: превышен допустимый размер файла"))) << err.toStdString();
  // The same listing as before the call, hidden files included, shows that the partly written copy
  // was removed.
  EXPECT_EQ(temp.entryList({QStringLiteral("EPMRBLOB_*")}, QDir::Files | QDir::Hidden), copies);
}

TEST_F(EPMRAccessTest, TheTemplateChoice) {
  MsgRecorder msgs;
  int tpId = -1;
  QString ids;
  int shown = 0;
  // Wraps a test's action as the dialog runner that SelectEPMRTp calls in place of a modal loop.
  // The action is copied into the returned lambda because the parameter act is gone by the time it
  // runs; shown is taken by reference, to count dialogs over the whole test.
  const auto choose = [&](std::function<void(TfrmPrmEPMRTp*)> act) {
    return [&shown, act](QDialog* d) {
      auto* p = static_cast<TfrmPrmEPMRTp*>(d);
      p->show();
      ++shown;
      act(p);
      return p->result();
    };
  };
  // Every item: "-1".
  ASSERT_TRUE(SelectEPMRTp(DtMdObj(), 3, -1, -1, -1, tpId, ids, choose([](TfrmPrmEPMRTp* p) {
                             EXPECT_EQ(p->windowTitle(), "Выбор шаблона ЭПМЗ");
                             // The template is selected in code, so CmbBoxClick is called by hand
                             // next to fill the list of items for it.
                             SelectCmbBxItem(p->frameEPMRTp->CmbBox, 1);
                             p->CmbBoxClick();
                             EXPECT_EQ(p->frameEPMRTpItm->chLstBox->Count(), 5);
                             // The leading spaces are part of the text: the list shows an item's
                             // depth by indenting it.
                             EXPECT_EQ(p->frameEPMRTpItm->chLstBox->ItemText(1), "     Пульс");
                             p->frameEPMRTpItm->chLstBox->CheckAll(true);
                             SaveScreenshot(*p, "frmPrmEPMRTp");
                             p->btnOk->click();
                           })));
  EXPECT_EQ(tpId, 1);
  EXPECT_EQ(ids, "-1");
  // Some items: their ids; none: the message and the dialog stays.
  tpId = -1;
  ASSERT_TRUE(SelectEPMRTp(DtMdObj(), 3, -1, -1, -1, tpId, ids, choose([&](TfrmPrmEPMRTp* p) {
                             SelectCmbBxItem(p->frameEPMRTp->CmbBox, 1);
                             p->CmbBoxClick();
                             p->frameEPMRTpItm->chLstBox->CheckAll(false);
                             p->btnOk->click();
                             // The refused OK must leave the dialog visible, because the same
                             // dialog is then corrected and accepted below.
                             EXPECT_EQ(msgs.Last(), "Выбор шаблона ЭПМЗ не выполнен\nНе выбран состав шаблона ЭПМЗ!");
                             EXPECT_TRUE(p->isVisible());
                             // Rows 1 and 2 carry the ids 501 and 502, which come back joined in
                             // list order.
                             p->frameEPMRTpItm->chLstBox->SetChecked(1, true);
                             p->frameEPMRTpItm->chLstBox->SetChecked(2, true);
                             p->btnOk->click();
                           })));
  EXPECT_EQ(ids, "501, 502");
  // Cancel leaves the caller's values.
  int keep = -1;
  QString keepIds;
  EXPECT_FALSE(SelectEPMRTp(DtMdObj(), 3, -1, -1, -1, keep, keepIds, choose([](TfrmPrmEPMRTp* p) { p->btnCancel->click(); })));
  EXPECT_EQ(keep, -1);
  // Three calls gave three dialogs, so the refused OK in the second call did not open another one.
  EXPECT_EQ(shown, 3);
}

TEST_F(EPMRAccessTest, TheEditorsFilesAndChildRecords) {
  ErrorCatcher errors;
  MsgRecorder msgs;
  StoredRecord();
  auto r = NewRecord();
  // Ties the record in memory to the row inserted by StoredRecord. The map and the editor take
  // plain pointers to it, so r is declared before them and destroyed after them.
  r->Id = 800;
  TEPMRMap map(DtMdObj(), r.get());
  TfrmEPMREdt w(nullptr, DtMdObj());
  w.SetEPMR(r.get());
  w.SetEPMRMap(&map);
  QString chosen;
  // Reads chosen by reference, so assigning a new path before an attach action decides which file
  // that action picks.
  w.ChooseFile = [&] { return chosen; };
  QStringList viewers;
  // Stands in for running dialogs modally. The viewer is noted as kind and file suffix and then
  // closed; the other branch drives the template choice with row 2, all items and OK.
  w.ExecDialog = [&](QDialog* d) {
    if (auto* v = qobject_cast<TfrmShowFile*>(d)) {
      v->show();
      viewers << (v->IsPdf() ? "PDF" : v->HasImage() ? "IMG" : "-") + QStringLiteral(":") + QFileInfo(v->FileName).suffix();
      v->btnClose->click();
      return 0;
    }
    auto* p = static_cast<TfrmPrmEPMRTp*>(d);
    p->show();
    SelectCmbBxItem(p->frameEPMRTp->CmbBox, 2);
    p->CmbBoxClick();
    p->frameEPMRTpItm->chLstBox->CheckAll(true);
    p->btnOk->click();
    return p->result();
  };
  w.show();
  // An indicator's file: saved by OK; a "%P" file shows as a PDF.
  w.frameEPMR->SelectRow(2);
  // Nothing is attached to this indicator yet, so there is nothing to show.
  EXPECT_FALSE(w.actIndFileShow->isEnabled());
  chosen = WriteFile("ind.pdf", Pdf());
  w.actIndFileAttach->trigger();
  EXPECT_TRUE(r->IsModified);
  w.actIndFileShow->trigger();
  // The viewer opens before the record is saved, and the upper-case suffix comes from the copy's
  // name, not from the attached ind.pdf.
  EXPECT_EQ(viewers, QStringList{"PDF:PDF"});
  w.btnOk->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // Row 2 of the frame is the indicator with id 502, and its file reaches the database once OK has
  // saved the record.
  EXPECT_TRUE(ValueCommitted("SELECT EPMRINDV_FILE FROM EPMRINDVAL WHERE EPMR_ID = 800 AND EPMRTPITM_ID = 502")
                  .toByteArray()
                  .startsWith("%PDF"));
  // The record's file, attached and shown.
  chosen = WriteFile("rec.jpg", Jpeg());
  // OK has closed the editor, but the object is alive and its actions still work when triggered
  // directly.
  w.actFileAttach->trigger();
  EXPECT_TRUE(r->HasFile);
  w.actFileShow->trigger();
  EXPECT_EQ(viewers.last(), "IMG:JPEG");
  // Children: added, changed and deleted.
  w.actChildAdd->trigger();
  // ASSERT stops the test here if no row came, since the cells of row 0 are dereferenced next.
  ASSERT_EQ(w.grdChildren->rowCount(), 1);
  EXPECT_EQ(w.grdChildren->item(0, 4)->text(), "Анализ");
  const int child = w.grdChildren->item(0, 0)->text().toInt();
  // The child is already committed when the action returns, with its link to record 800 and its
  // one indicator value.
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT EPMR_ID_PAR FROM EPMR WHERE EPMR_ID = %1").arg(child)).toInt(), 800);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM EPMRINDVAL WHERE EPMR_ID = %1").arg(child)).toInt(), 1);
  w.actChildEdt->trigger();
  EXPECT_EQ(w.grdChildren->rowCount(), 1);
  // Gives the child two dependents with different fates on deletion: the VISITDS row goes with it,
  // while the PERSUSL row stays and loses its link.
  ExecCommitted({QStringLiteral("INSERT INTO VISITDS (VISDS_ID, DSUN_CD, DSTP_CD, EPMR_ID) VALUES (9, 'J00', 1, %1)").arg(child),
                 QStringLiteral("INSERT INTO PERSUSL (PRSUSL_ID, EPMR_ID) VALUES (90, %1)").arg(child)});
  // Answers the deletion question with yes; without it the outcome would hang on the recorder's
  // own default.
  msgs.SetAnswer(true);
  w.actChildDel->trigger();
  EXPECT_EQ(msgs.Last(), QStringLiteral("Удалить запись с Id: %1?").arg(child));
  EXPECT_EQ(w.grdChildren->rowCount(), 0);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM EPMR WHERE EPMR_ID = %1").arg(child)).toInt(), 0);
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM VISITDS WHERE VISDS_ID = 9").toInt(), 0);
  EXPECT_TRUE(VarIsClear(ValueCommitted("SELECT EPMR_ID FROM PERSUSL WHERE PRSUSL_ID = 90")));
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}

TEST_F(EPMRAccessTest, AnotherUsersRecordGetsNoFilesOrChildren) {
  ErrorCatcher errors;
  MsgRecorder msgs;
  StoredRecord(2);
  auto r = NewRecord();
  r->Id = 800;
  TEPMRMap map(DtMdObj(), r.get());
  TfrmEPMREdt w(nullptr, DtMdObj());
  w.SetEPMR(r.get());
  w.SetEPMRMap(&map);
  // A real file is offered, so the refusal cannot be put down to an empty choice.
  w.ChooseFile = [this] { return WriteFile("x.jpg", Jpeg()); };
  int dialogs = 0;
  w.ExecDialog = [&](QDialog*) {
    ++dialogs;
    return 0;
  };
  w.show();
  w.actFileAttach->trigger();
  w.actChildAdd->trigger();
  // The owner is checked before the template choice opens, so the user is not led through a dialog
  // whose result would be refused.
  EXPECT_EQ(dialogs, 0);
  EXPECT_FALSE(r->HasFile);
  // One error for each of the two actions; the size is asserted before an element is read.
  ASSERT_EQ(errors.Messages.size(), 2);
  EXPECT_EQ(errors.Messages[0], "Нельзя изменить ЭПМЗ созданную другим пользователем!");
  EXPECT_TRUE(VarIsClear(ValueCommitted("SELECT EPMR_FILE FROM EPMR WHERE EPMR_ID = 800")));
}
