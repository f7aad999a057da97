#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kf {

// A prepared statement. Values only ever reach SQL through bound parameters.
class SqliteStatement {
public:
    // One execution. The statement is reset when the run ends, so no read snapshot or
    // bound value outlives the call that made it.
    class Run {
    public:
        explicit Run(sqlite3_stmt* statement);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        Run& bind(int index, std::int64_t value);
        Run& bind(int index, double value);
        Run& bind(int index, std::string_view text);

        // Advances to the next row; false when the statement is done. Throws SqliteError.
        bool step();

        int columnType(int column) const;
        std::int64_t columnInt(int column) const;
        double columnDouble(int column) const;
        std::string columnText(int column) const;

    private:
        void check(int result) const;

        sqlite3_stmt* statement_;
    };

    // Throws SqliteError when the SQL does not compile against the open database.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    Run run() const { return Run(statement_); }

private:
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace kf
