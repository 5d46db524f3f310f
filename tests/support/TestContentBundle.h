#pragma once

#include "Data/QRVDatabaseManager.h"
#include "Data/QRVStoredClasses.h"
#include "support/ContentFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// A bundle folder of the test's own (TARVELA_BUNDLE) holding AppConfiguration.json with the given key, for
// content files the test writes. The shared database manager starts over on creation and on destruction, and
// the bundle set before comes back. Make a TestHome first.
class TestContentBundle {
public:
    explicit TestContentBundle(const QByteArray& key)
        : m_key(key), m_previousBundle(qgetenv("TARVELA_BUNDLE")) {
        qputenv("TARVELA_BUNDLE", m_dir.path().toUtf8());
        QRVDatabaseManager::shared().resetForTesting();
        writeConfiguration("{\"databaseKey\": \"" + key + "\"}");
    }
    ~TestContentBundle() {
        QRVDatabaseManager::shared().resetForTesting();
        if (m_previousBundle.isEmpty())
            qunsetenv("TARVELA_BUNDLE");
        else
            qputenv("TARVELA_BUNDLE", m_previousBundle);
    }
    TestContentBundle(const TestContentBundle&) = delete;
    TestContentBundle& operator=(const TestContentBundle&) = delete;

    QString path() const { return m_dir.path(); }
    QString contentPath(const QString& name) const { return m_dir.filePath(name + ".realm"); }

    void writeConfiguration(const QByteArray& json) const {
        QFile file(m_dir.filePath("AppConfiguration.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }
    // Replaces the content file <name>.realm with the objects the fill adds, under the bundle's key.
    void writeContent(const QString& name,
                      const std::function<void(platform::store::WriteTransaction&)>& fill) const {
        writeContentFile(contentPath(name), m_key, QRVStoredClasses::allSchemas(), fill);
    }

    // Prepares the folders and opens the databases, as the launch sequence does.
    static void open() {
        QRVDatabaseManager& manager = QRVDatabaseManager::shared();
        manager.prepareDatabaseDirectories();
        manager.setUpDatabases();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_key;
    QByteArray m_previousBundle;
};
