#pragma once
// The operation's connection from the program's settings: the pages and the
// main window set it up the same way before each database operation.
#include <QString>
#include <functional>

class TDBManager;

// Names the connection of the settings (server, port, database file, user)
// with the password, then wipes the password.
void AdmSetConnection(TDBManager* dbManager, QString& password);
// Asks the user's password ("Пароль:"); when given, runs beforeConnect (the
// caller stops its other users of the connection) and sets the connection
// up (AdmSetConnection). False when the user cancels.
bool AdmAskConnection(TDBManager* dbManager, const std::function<void()>& beforeConnect = {});
