#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Sql/SqliteStatement.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace platform::cloud {

// The stand-in services' one SQLite file (through SQLCipher's library, unkeyed): documents, accounts, the
// file store's uploaders, the callers' budgets and the services' secrets; never a provider's access token.
// Write-ahead logging and a busy timeout let several app processes on one machine share it. Used on the main
// thread only. Never throws: a file that cannot be opened leaves the database closed and every service
// answers "unavailable".
class ServiceDatabase {
public:
    explicit ServiceDatabase(const QString& path);
    ~ServiceDatabase();
    ServiceDatabase(const ServiceDatabase&) = delete;
    ServiceDatabase& operator=(const ServiceDatabase&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }
    // The error a service answers when the file failed it: why the file cannot be used (it did not open, its
    // tables have another shape) or what SQLite said of the last failure.
    CloudError failure() const;

    // A prepared statement kept for reuse; it is reset when the guard goes out of scope, so no read stays
    // open by accident. Converts to false when the file is closed or the text does not prepare.
    class Statement {
    public:
        explicit Statement(sql::SqliteStatement* statement) : m_statement(statement) {}
        ~Statement() {
            if (m_statement)
                m_statement->reset();
        }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        explicit operator bool() const { return m_statement != nullptr; }
        sql::SqliteStatement* operator->() const { return m_statement; }
        sql::SqliteStatement& operator*() const { return *m_statement; }

    private:
        sql::SqliteStatement* m_statement;
    };
    Statement statement(const char* sql);

    // One transaction (RAII): rolled back unless committed. Inside an open transaction it joins that one,
    // and commit() leaves the ending to the outer one.
    class Transaction {
    public:
        Transaction(ServiceDatabase& db, bool write);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool isActive() const { return m_active; }
        bool commit();

    private:
        ServiceDatabase& m_db;
        bool m_active = false;
        bool m_owner = false;
    };

    // The service's own secret of this name, 32 random bytes stored by the first process that asks; empty
    // when the file cannot be used.
    QByteArray secret(const QString& name);

    bool inTransaction() const { return m_inTransaction; }
    // Changes whenever another connection has committed since the last call.
    qint64 dataVersion();

private:
    bool exec(const char* sql);
    // Removes the access tokens a file of an earlier version kept; false when that fails.
    bool dropEarlierTokens();
    // Rolls back the open transaction unless SQLite has ended it itself.
    void rollback();
    // Why a file whose tables exist cannot be used (a table of another shape); empty when it can.
    QString shapeProblem();
    void close(const QString& problem);

    QString m_path;
    QString m_problem;
    // The file could not be opened or prepared for want of room on the disk.
    bool m_problemIsFullDisk = false;
    sqlite3* m_db = nullptr;
    bool m_inTransaction = false;
    std::unordered_map<std::string, std::unique_ptr<sql::SqliteStatement>> m_statements;
};

} // namespace platform::cloud
