#pragma once
// The command table of the main window: every command of the main menu as
// one row of data. The main window builds its menu from it, in table order,
// and enables or disables each command by what the row says.
#include <QString>
#include <vector>

// How a command reaches its target.
//   F  the registry of open windows (TFormFacade.GetForm)
//   W  one window per class, found by name, with the shared data access
//   B  as W, without the shared data access
//   M  a modal dialog, freed afterwards
//   U  user report Code; S standard report Code; P service operation Code
//   X  a command of the main window itself (Opt says which)
//   I  shows the information text kept in Question
struct TMenuCmd {
  const char* Path;      // captions from the top menu down, joined by "|"
  const char* Action;    // name of the action the command is bound to, or ""
  char Way;
  const char* Target;    // window class for F W B M
  int Code;              // report or operation number
  int HelpCtx;           // help context, 0 none
  const char* Topic;     // help topic, "%s" standing for the help file
  const char* Switch;    // GLBVAR switch that enables the command, or ""
  int Variant;           // report variant (TReportPrm.PrsLstChronKind), -1 none
  const char* Question;  // OK/Cancel question before a P command; text of an I command
  const char* Opt;       // comma list: special, ro, refuse, close, help, about, checked ...
};

const std::vector<TMenuCmd>& MenuCmdTable();

// The top menus in order, with their component names.
struct TTopMenu {
  const char* Caption;
  const char* Name;
};
const std::vector<TTopMenu>& TopMenuTable();

// The captions of a row's path.
QStringList MenuCmdPath(const TMenuCmd& cmd);
bool MenuCmdHasOpt(const TMenuCmd& cmd, const char* opt);
// The plug-in library a command runs in ("BRINDLE.DLL" for U), "" for none.
const char* MenuCmdLibrary(const TMenuCmd& cmd);

// NotImplementedHint, the tooltip of a command whose window or plug-in is
// not there, comes with the window routines.
#include "DTools2Win.h"
