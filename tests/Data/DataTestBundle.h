#pragma once

#include "Data/QRVDatabaseManager.h"
#include "Platform/ObjectStore/Database.h"
#include "support/TestContentBundle.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QRVQuestion;

// A bundle folder of the test's own (TARVELA_BUNDLE) holding AppConfiguration.json and the eight content
// files, built empty and replaced by the test as needed. The shared database manager starts over on creation
// and on destruction. Make a TestHome first.
class DataTestBundle {
public:
    // A 64-character application key that is not the shipped one.
    static const QByteArray kKey;

    DataTestBundle();
    ~DataTestBundle();
    DataTestBundle(const DataTestBundle&) = delete;
    DataTestBundle& operator=(const DataTestBundle&) = delete;

    QString path() const { return m_bundle.path(); }
    QString contentPath(const QString& name) const;

    void writeConfiguration(const QByteArray& json);
    // Replaces the content file <name>.realm (schema version 1) with the objects the fill adds.
    void writeContent(const QString& name,
                      const std::function<void(platform::store::WriteTransaction&)>& fill,
                      const QByteArray& key = kKey);

    // Writes the history file directly, as an earlier session (or another program) left it.
    void writeHistoryFile(const std::function<void(platform::store::WriteTransaction&)>& fill,
                          const QByteArray& key = kKey, quint64 schemaVersion = 2);

    // Counts the launch, prepares the folders and opens the databases, as the launch sequence does.
    void launch(qint64 session = 1);

private:
    TestContentBundle m_bundle;
};

// Adds one stored object through its class's binding.
template <class T> bool addObject(platform::store::WriteTransaction& tx, const T& object) {
    return tx.add(T::storedClass().className(), T::storedClass().toValues(object));
}

// A question of the given number and topic; the flags name the licence sets it belongs to.
QRVQuestion makeQuestion(qint64 questionID, qint64 questionType, bool a1 = false, bool a2 = false,
                         bool a3a4 = false, bool b1 = false);

// The question numbers of a query's answer, in its order; empty for an absent answer.
QList<qint64> idsOf(const std::optional<QRVDatabaseManager::Questions>& questions);
