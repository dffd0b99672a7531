#pragma once
// What every test plug-in shares: each call it receives is appended as one
// line to the file named by CORVINA_DOUBLE_LOG ("<Library>.<call> <args>"),
// so the calls of several libraries keep their order and survive an unload.
// Answers (modal results, operation results) are taken one by one from the
// first line of the file named by CORVINA_DOUBLE_ANSWERS ("1,1,2"); with
// none left a call answers its default. An answer may carry more after its
// number ("1;dt=1", a version text): AnswerText gives it whole. A call named in CORVINA_DOUBLE_THROW
// throws std::runtime_error after recording itself.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace doubles {

inline void Log(const std::string& line) {
  if (const char* file = std::getenv("CORVINA_DOUBLE_LOG")) {
    std::ofstream out(file, std::ios::app);
    out << line << "\n";
  }
  const char* fail = std::getenv("CORVINA_DOUBLE_THROW");
  if (fail && line.find(fail) != std::string::npos) throw std::runtime_error("failure inside the plug-in");
}

inline std::string AnswerText(const std::string& def) {
  const char* file = std::getenv("CORVINA_DOUBLE_ANSWERS");
  if (!file) return def;
  std::string text;
  {
    std::ifstream in(file);
    std::getline(in, text);
  }
  std::vector<std::string> items;
  std::stringstream ss(text);
  for (std::string item; std::getline(ss, item, ',');)
    if (!item.empty()) items.push_back(item);
  if (items.empty()) return def;
  std::ofstream out(file, std::ios::trunc);
  for (size_t i = 1; i < items.size(); ++i) out << (i > 1 ? "," : "") << items[i];
  return items.front();
}

inline int Answer(int def) { return std::atoi(AnswerText(std::to_string(def)).c_str()); }

inline std::string Handle(const void* handle) { return handle ? "attached" : "null"; }

// "<lib>.SetDBLogin <name> <param names>": the names of the log-in lines
// only, their values never reach the log file.
inline void LogLogin(const std::string& lib, const char* name, const char* params) {
  std::string line = lib + ".SetDBLogin " + Handle(name && *name ? name : nullptr);
  std::istringstream in(params ? params : "");
  for (std::string p; std::getline(in, p);) line += " " + p.substr(0, p.find('='));
  Log(line);
}

}  // namespace doubles

#define DOUBLE_EXPORT_LOG(lib, helpFile) \
  doubles::Log(std::string(lib) + ".export help=" + (helpFile ? helpFile : ""))
