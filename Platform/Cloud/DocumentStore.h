#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/DeferredWork.h"
#include "Platform/Cloud/DocumentReference.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Query.h"
#include "Platform/Cloud/ServiceLimits.h"
#include "Platform/Cloud/ServiceSwitches.h"
#include "Platform/Cloud/Value.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform::cloud {

class AccessRules;
class AccountService;
class DocumentFile;
class FileStore;
class ServiceDatabase;

// The hosted document database as the app sees it: collections of documents, adds with a generated
// identifier, reads, field updates, deletes and one-shot queries. Every call is checked against the
// service's limits, then its rules as the signed-in account at the time of the call, and every answer arrives
// later on the main loop, never before the call returns. A refusal is an error like any other.
class DocumentStore {
public:
    using WriteCompletion = std::function<void(std::optional<CloudError> error)>;
    // On success the snapshot is always given; it does not exist when the document is missing.
    using GetCompletion =
        std::function<void(std::optional<CloudError> error, std::optional<DocumentSnapshot> document)>;
    using QueryCompletion =
        std::function<void(std::optional<CloudError> error, std::vector<DocumentSnapshot> documents)>;

    DocumentStore(DocumentFile& file, ServiceDatabase& db, const ServiceLimits& limits,
                  const AccessRules& rules, const AccountService& accounts, const FileStore& files);

    // Answers the new document's address at once (a 20-character random identifier); the write follows.
    // Server-timestamp markers take the service's clock.
    DocumentReference addDocument(const QString& collection, Fields fields, WriteCompletion completion = {});
    // Creates the document at an identifier the caller chose; refused ("already exists") when there is one.
    void createDocument(const QString& collection, const QString& id, Fields fields,
                        WriteCompletion completion = {});
    void getDocument(const QString& collection, const QString& id, Source source, GetCompletion completion);
    // Replaces the named top-level fields of an existing document; a missing one answers "not found".
    void updateData(const QString& collection, const QString& id, Fields changes,
                    WriteCompletion completion = {});
    void deleteDocument(const QString& collection, const QString& id, WriteCompletion completion = {});
    void getDocuments(const Query& query, Source source, QueryCompletion completion);

    // A write beyond the caller's budget (WriteBudget) is refused before anything is read; the rules name
    // the callers no budget holds (AccessRules::isBudgeted).
    // Offline: writes and server reads fail with "unavailable"; default-source reads answer from what
    // this client has already read.
    ServiceSwitches& switches() { return m_switches; }

    static constexpr int kGeneratedIDLength = 20;

private:
    void add(const DocumentReference& reference, Fields fields, WriteCompletion completion);
    // Counts the caller's write against its budget, or answers why it is refused.
    std::optional<CloudError> takeWrite(const QString& callerID);

    DocumentFile& m_file;
    const ServiceLimits& m_limits;
    const AccessRules& m_rules;
    const AccountService& m_accounts;
    const FileStore& m_files;
    ServiceSwitches m_switches;
    WriteBudget m_budget;
    DeferredWork m_deferred;
};

} // namespace platform::cloud
