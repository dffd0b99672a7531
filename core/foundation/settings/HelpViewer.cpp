/*
 * Turns a help topic or a context number into a page file in the help file's folder and shows it
 * in one shared browser window. HtmlHelp parses the topic, lets HelpContext.ini replace the page
 * when a number is given, falls back to index.htm and touches the window after the file is found
 * to exist. The help file path and the handler live in function statics; AppHelpContext merely
 * passes a number to that handler.
 */
#include "HelpViewer.h"

#include "DTools2Msg.h"
#include "IniFile.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {

QString& HelpFile() {
  static QString f;
  return f;
}

TAppHelpHandler& HelpHandler() {
  static TAppHelpHandler h;
  return h;
}

// One help window for the program, created on first use.
QTextBrowser* HelpWindow() {
  // Closing the window destroys it (WA_DeleteOnClose); the QPointer then turns null, so the next
  // call builds a new window instead of using a dangling pointer.
  static QPointer<QTextBrowser> w;
  if (!w) {
    w = new QTextBrowser();
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("Справка"));
    w->setOpenExternalLinks(true);
    w->resize(800, 600);
  }
  return w;
}

// "Page.htm#anchor" into its parts.
void SplitPage(const QString& text, THelpTopic& topic) {
  const qsizetype hash = text.indexOf(QLatin1Char('#'));
  topic.Page = (hash < 0 ? text : text.left(hash)).trimmed();
  topic.Anchor = hash < 0 ? QString() : text.mid(hash + 1).trimmed();
}

// A page name names a file of the help folder, nothing outside it.
bool IsPlainPageName(const QString& page) {
  return !page.contains(QLatin1Char('/')) && !page.contains(QLatin1Char('\\')) &&
         page != QLatin1String("..");
}

}  // namespace

QString AppHelpFile() { return HelpFile(); }
void SetAppHelpFile(const QString& fileName) { HelpFile() = fileName; }

TAppHelpHandler SetAppHelpHandler(TAppHelpHandler handler) {
  TAppHelpHandler old = HelpHandler();
  HelpHandler() = std::move(handler);
  return old;
}

bool AppHelpContext(int context) {
  if (!HelpHandler()) return false;
  bool callHelp = true;
  return HelpHandler()(HH_HELP_CONTEXT, context, callHelp);
}

THelpTopic ParseHelpTopic(const QString& topic) {
  THelpTopic t;
  QString text = topic;
  // The window name goes first: "Hlp/USDOC.CHM::/Page.htm#a>main" ends as Folder "Hlp", Page
  // "Page.htm", Anchor "a".
  const qsizetype window = text.lastIndexOf(QLatin1Char('>'));
  if (window >= 0) text.truncate(window);
  const qsizetype sep = text.indexOf(QLatin1String("::"));
  const QString file = sep < 0 ? text : text.left(sep);
  t.Folder = QFileInfo(file.trimmed()).path();
  if (sep >= 0) {
    QString page = text.mid(sep + 2);
    while (page.startsWith(QLatin1Char('/')) || page.startsWith(QLatin1Char('\\'))) page.remove(0, 1);
    SplitPage(page, t);
  }
  return t;
}

QWidget* HtmlHelp(const QString& topic, unsigned command, qintptr data) {
  THelpTopic t = ParseHelpTopic(topic);
  if (command == HH_HELP_CONTEXT && data != 0) {
    // SplitPage overwrites both page and anchor, so a number without an entry clears what the
    // topic named and leads to index.htm.
    const TIniFile map(FindFileNoCase(t.Folder + QStringLiteral("/HelpContext.ini")));
    SplitPage(map.ReadString(QStringLiteral("Context"), QString::number(data), QString()), t);
  }
  if (t.Page.isEmpty()) t.Page = QStringLiteral("index.htm");
  const QString fileName = FindFileNoCase(t.Folder + QLatin1Char('/') + t.Page);
  if (!IsPlainPageName(t.Page) || !QFileInfo(fileName).isFile()) {
    ShowErrorMsg(QStringLiteral("Файл справки не найден: %1").arg(fileName));
    return nullptr;
  }
  QUrl url = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
  if (!t.Anchor.isEmpty()) url.setFragment(t.Anchor);
  QTextBrowser* w = HelpWindow();
  w->setSource(url);
  w->show();
  w->raise();
  return w;
}
