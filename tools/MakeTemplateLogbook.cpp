// MakeTemplateLogbook: builds the template logbook by running the schema SQL into a new file.
//
//   MakeTemplateLogbook SCHEMA.sql OUTPUT.sql
//
// The database is written beside OUTPUT under a temporary name and renamed into place, so an
// interrupted build never leaves a half-made template behind.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int failWith(const std::string& message) {
  std::fprintf(stderr, "MakeTemplateLogbook: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return failWith("usage: MakeTemplateLogbook SCHEMA.sql OUTPUT.sql");
  const std::string schemaPath = argv[1];
  const std::string outputPath = argv[2];
  const std::string temporaryPath = outputPath + ".tmp";

  std::ifstream in(schemaPath, std::ios::binary);
  if (!in) return failWith("cannot read " + schemaPath);
  std::stringstream text;
  text << in.rdbuf();

  std::remove(temporaryPath.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(temporaryPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return failWith("cannot create " + temporaryPath + ": " + reason);
  }
  char* message = nullptr;
  const std::string script = "BEGIN;\n" + text.str() + "\nCOMMIT;";
  if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string reason = message ? message : "unknown error";
    sqlite3_free(message);
    sqlite3_close(db);
    std::remove(temporaryPath.c_str());
    return failWith(schemaPath + ": " + reason);
  }
  if (sqlite3_close(db) != SQLITE_OK) return failWith("cannot close " + temporaryPath);
  if (std::rename(temporaryPath.c_str(), outputPath.c_str()) != 0)
    return failWith("cannot rename " + temporaryPath + " to " + outputPath);
  return 0;
}
