#pragma once
// Another connection to a preference store's file, holding it and writing to it as another process can.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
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

// The statement that saves `values` in a store's table, each over what is there.
inline std::string InsertSql(const std::map<std::string, std::int32_t>& values) {
    std::string sql = "INSERT OR REPLACE INTO prefs VALUES ";
    for (const auto& [key, value] : values) {
        sql += "('" + key + "', " + std::to_string(value) + "),";
    }
    sql.back() = ';';
    return sql;
}

} // namespace test
