#pragma once
// TDtMdFTP: the download of one file over HTTP and the published program
// version read from the update server's Update.ini. Synchronous: the calls
// return when the transfer has ended; user input waits meanwhile.
//
// The update server's base address and the program's web site are the keys
// UpdateUrl and SiteUrl of section "Inet" in the installation's AppInit.ini.
#include <QString>
#include <memory>

class TIniFile;

struct TInetUrls {
  QString UpdateUrl;
  QString SiteUrl;
};
// The two addresses, read from InetIniFileName() at every call.
TInetUrls InetUrls();
// AppInitFileName() unless set (tests); empty restores it.
QString InetIniFileName();
void SetInetIniFileName(const QString& fileName);

// A published version is digits and dots only ("10.2.1"); anything else
// counts as no version.
bool IsVersionText(const QString& text);

// One downloaded update description: the INI file it opens by name, and
// the published version of section "Dir", key "Version" (empty when none).
class TUpdatePrm {
public:
  explicit TUpdatePrm(const QString& fileName);
  ~TUpdatePrm();
  TUpdatePrm(const TUpdatePrm&) = delete;
  TUpdatePrm& operator=(const TUpdatePrm&) = delete;
  QString Version() const;

private:
  std::unique_ptr<TIniFile> FIni;
};

class TDtMdFTP {
public:
  static constexpr int cDefaultTimeoutMs = 30000;

  // The time without any data after which a transfer is given up.
  int TimeoutMs() const { return FTimeoutMs; }
  void SetTimeoutMs(int ms) { FTimeoutMs = ms; }

  // Fetches the URL into the file (created or overwritten), through the
  // system's proxy, with the application title as user agent. False with
  // the reason in errText when there is no connection, the URL does not
  // answer with the file (an error status, a refused connection, the
  // timeout) or the transfer breaks off; a partly written file is deleted.
  bool DownloadUrlToFile(const QString& url, const QString& fileName, QString& errText);

  // The version of section "Dir", key "Version", of <UpdateUrl>/files/Update.ini,
  // downloaded into the private folder (a file left there before is deleted
  // first). Empty without an UpdateUrl (nothing is fetched), after a failed
  // download (its reason shown in an information box) and for a file without
  // a valid version.
  QString GetUpdateVersion(const QString& privDir);

private:
  int FTimeoutMs = cDefaultTimeoutMs;
};
