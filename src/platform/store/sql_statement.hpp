#pragma once
// A prepared SQLite statement that finalizes itself. Values are always bound as parameters
// (?1, ?2, ...), never spliced into the SQL text.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlStatement {
public:
    SqlStatement() = default;
    /// Prepares `sql` on `db`; check valid() (and error()) afterwards.
    SqlStatement(sqlite3* db, std::string_view sql);
    SqlStatement(SqlStatement&& o) noexcept;
    SqlStatement& operator=(SqlStatement&& o) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    ~SqlStatement();

    bool valid() const { return stmt_ != nullptr; }

    /// Resets the statement and clears its bindings, ready for the next use.
    void reset();
    // Parameters are numbered from 1.
    void bind(int index, int64_t value);
    void bind(int index, double value);
    void bind(int index, std::string_view text);

    enum class Step { Row, Done, Error };
    Step step();
    /// Runs the statement to the end (for writes); false on an error.
    bool run() { return step() == Step::Done; }

    // Columns of the current row, numbered from 0.
    /// SQLite's storage class of the column: SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...
    int columnType(int column) const;
    int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;

    /// The connection's last error message.
    std::string error() const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

/// Runs SQL text without parameters (schema, pragmas); false with `error` filled on failure.
bool execSql(sqlite3* db, const char* sql, std::string* error = nullptr);

}  // namespace platform
