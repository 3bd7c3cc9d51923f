#pragma once
// Another connection to a preference store's file, holding it and writing to it as another process can.

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace test {

class OtherConnection {
public:
    explicit OtherConnection(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool Exec(const std::string& sql) { return Exec(sql.c_str()); }

private:
    sqlite3* db_ = nullptr;
};

} // namespace test
