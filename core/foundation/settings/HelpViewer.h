#pragma once
// Help: the application's help file and help hook, and the help window that
// stands in for HTML Help. A topic "<help file>::/Page.htm#anchor>main"
// names a page of the folder of the help file (Hlp/) and an anchor in it;
// a context number is looked up in HelpContext.ini of that folder
// (section [Context], "<number>=Page.htm#anchor"), else the folder's
// index.htm is shown. Where the page does not exist, a message says so.
#include <QString>
#include <functional>

class QWidget;

inline constexpr unsigned HH_DISPLAY_TOPIC = 0x0000;
inline constexpr unsigned HH_HELP_CONTEXT = 0x000F;

// The application's help file path (e.g. "<program folder>/../Hlp/USDOC.CHM").
QString AppHelpFile();
void SetAppHelpFile(const QString& fileName);

// The application's help handler: (command, data = help context, out: shall
// the application run its own help) -> whether help was shown.
using TAppHelpHandler = std::function<bool(unsigned command, qintptr data, bool& callHelp)>;
TAppHelpHandler SetAppHelpHandler(TAppHelpHandler handler);
// Help on a context number through the installed handler; false without one.
bool AppHelpContext(int context);

struct THelpTopic {
  QString Folder;  // folder of the help file
  QString Page;    // file name of the page, empty for the default page
  QString Anchor;
};
THelpTopic ParseHelpTopic(const QString& topic);

// Opens the topic (HH_DISPLAY_TOPIC) or the page of the context number in
// data (HH_HELP_CONTEXT) in the help window; the window, or null when no
// page was found (after the message).
QWidget* HtmlHelp(const QString& topic, unsigned command, qintptr data);
