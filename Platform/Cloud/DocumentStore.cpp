/*
 * Runs each document operation later through m_deferred, on behalf of the account signed in when
 * it was requested. Writes pass, in order, the path limits, the failure switches, the caller's
 * write budget and then the DocumentFile, whose write hooks apply the field caps and the access
 * rules inside the write's transaction, then let the rules write other documents through the same
 * file. Reads and queries pass the limits, the switches and, for queries, the rules before the
 * file is touched. Offline, they answer only from what the file has cached, and a request for the
 * server alone is refused. Every outcome reaches the completion, when one is given, as one error
 * or none.
 */
#include "Platform/Cloud/DocumentStore.h"

#include "Platform/Cloud/AccessRules.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Cloud/QueryEvaluator.h"
#include "Platform/Cloud/RandomIdentifier.h"
#include "Platform/Cloud/ServiceLimits.h"

namespace platform::cloud {

namespace {

// What the rules may consult for a write by the account (null when signed out).
WriteContext contextFor(const User* account, DocumentFile& file, const FileStore& files) {
    // The context's address lookups hold the file store by reference; the context is built for one
    // write and dropped when that write's lambda returns.
    return {account, file, [&files](const QString& path) { return files.addressOf(path); },
            [&files](const QUrl& url) { return files.pathOf(url); }};
}

} // namespace

DocumentStore::DocumentStore(DocumentFile& file, ServiceDatabase& db, const ServiceLimits& limits,
                             const AccessRules& rules, const AccountService& accounts, const FileStore& files)
    : m_file(file), m_limits(limits), m_rules(rules), m_accounts(accounts), m_files(files), m_budget(db) {}

// Callers the rules leave unbudgeted are never charged; for the others m_budget decides, answering
// an error to refuse this write.
std::optional<CloudError> DocumentStore::takeWrite(const QString& callerID) {
    if (!m_rules.isBudgeted(callerID))
        return std::nullopt;
    return m_budget.take(callerID);
}

DocumentReference DocumentStore::addDocument(const QString& collection, Fields fields,
                                             WriteCompletion completion) {
    // The identifier is drawn before the write is queued, so the caller holds the reference at
    // once, even when the queued write later fails.
    const DocumentReference reference{collection, RandomIdentifier::alphanumeric(kGeneratedIDLength)};
    add(reference, std::move(fields), std::move(completion));
    return reference;
}

void DocumentStore::createDocument(const QString& collection, const QString& id, Fields fields,
                                   WriteCompletion completion) {
    add({collection, id}, std::move(fields), std::move(completion));
}

void DocumentStore::add(const DocumentReference& reference, Fields fields, WriteCompletion completion) {
    // Caller and account are captured at the call, not when the write runs, so a sign-in change in
    // between does not change whom the rules judge; mutable lets the body move the fields into the
    // file.
    m_deferred.post([this, reference, caller = m_accounts.currentUserID(), account = m_accounts.currentUser(),
                     fields = std::move(fields), completion = std::move(completion)]() mutable {
        std::optional<CloudError> error = m_limits.checkPath(reference.collection, reference.id);
        if (!error)
            error = m_switches.takeFailure();
        if (!error)
            error = takeWrite(caller);
        if (!error) {
            WriteContext context = contextFor(account.get(), m_file, m_files);
            error = m_file.add(
                reference.collection, reference.id, std::move(fields),
                [&](const std::optional<DocumentSnapshot>&, Fields& written) {
                    // This first check refuses oversized input before the rules spend work on it
                    // or change it.
                    if (auto refused = m_limits.checkFields(written))
                        return refused;
                    if (auto refused = m_rules.checkAdd(caller, reference.collection, written, context))
                        return refused;
                    if (auto refused = m_rules.checkAddedID(reference.collection, reference.id, written))
                        return refused;
                    // The caps hold for what is stored, the fields the rules added included.
                    return m_limits.checkFields(written);
                },
                [&](const auto& before, const auto& after) {
                    // Follow-up writes by the rules go through the same file, so they commit or
                    // roll back together with this add.
                    return m_rules.afterWrite(before, after, m_file);
                });
        }
        // A null completion simply drops the outcome, error or not.
        if (completion)
            completion(std::move(error));
    });
}

void DocumentStore::getDocument(const QString& collection, const QString& id, Source source,
                                GetCompletion completion) {
    m_deferred.post([this, collection, id, source, caller = m_accounts.currentUserID(),
                     completion = std::move(completion)] {
        // Every exit goes through answer, so the null test of the completion is made once, and an
        // error always comes with no document.
        auto answer = [&](std::optional<CloudError> error, std::optional<DocumentSnapshot> document) {
            if (completion)
                completion(std::move(error), std::move(document));
        };
        if (auto error = m_limits.checkPath(collection, id))
            return answer(error, std::nullopt);
        if (auto error = m_switches.takeFailNext())
            return answer(error, std::nullopt);
        // Offline reads look only at the file's cache: a document this instance never read answers
        // unavailable rather than missing.
        const bool offline = m_switches.isOffline();
        // A caller that demands the server is refused when offline instead of receiving cached
        // data.
        if (offline && source == Source::Server)
            return answer(CloudError::unavailable(), std::nullopt);
        DocumentSnapshot document;
        if (auto error = m_file.get(collection, id, document, offline))
            return answer(error, std::nullopt);
        // The read comes first because the rules judge the document as it is stored; a refusal
        // replaces the document with an error.
        if (auto error = m_rules.checkGet(caller, document))
            return answer(error, std::nullopt);
        answer(std::nullopt, std::move(document));
    });
}

void DocumentStore::updateData(const QString& collection, const QString& id, Fields changes,
                               WriteCompletion completion) {
    m_deferred.post([this, collection, id, caller = m_accounts.currentUserID(),
                     account = m_accounts.currentUser(), changes = std::move(changes),
                     completion = std::move(completion)]() mutable {
        std::optional<CloudError> error = m_limits.checkPath(collection, id);
        if (!error)
            error = m_switches.takeFailure();
        if (!error)
            error = takeWrite(caller);
        if (!error) {
            WriteContext context = contextFor(account.get(), m_file, m_files);
            error = m_file.update(
                collection, id, std::move(changes),
                [&](const std::optional<DocumentSnapshot>& stored, Fields& written) {
                    // For an update the written fields hold only the changes, so this first check
                    // caps the changes alone, before the rules see them.
                    if (auto refused = m_limits.checkFields(written))
                        return refused;
                    if (auto refused = m_rules.checkUpdate(caller, *stored, written, context))
                        return refused;
                    // The caps hold for the document the update leaves, not just its changes.
                    return m_limits.checkUpdated(stored->data(), written);
                },
                [&](const auto& before, const auto& after) {
                    return m_rules.afterWrite(before, after, m_file);
                });
        }
        if (completion)
            completion(std::move(error));
    });
}

void DocumentStore::deleteDocument(const QString& collection, const QString& id, WriteCompletion completion) {
    m_deferred.post([this, collection, id, caller = m_accounts.currentUserID(),
                     completion = std::move(completion)] {
        std::optional<CloudError> error = m_limits.checkPath(collection, id);
        if (!error)
            error = m_switches.takeFailure();
        if (!error)
            error = takeWrite(caller);
        if (!error) {
            error = m_file.remove(
                collection, id,
                [&](const std::optional<DocumentSnapshot>& stored, Fields&) {
                    // A missing document is judged as its address with no data, so the rules also
                    // decide deletes of nothing; when they allow it, the delete succeeds.
                    return m_rules.checkDelete(caller,
                                               stored ? *stored : DocumentSnapshot(collection, id, nullptr));
                },
                [&](const auto& before, const auto& after) {
                    return m_rules.afterWrite(before, after, m_file);
                });
        }
        if (completion)
            completion(std::move(error));
    });
}

void DocumentStore::getDocuments(const Query& query, Source source, QueryCompletion completion) {
    m_deferred.post(
        [this, query, source, caller = m_accounts.currentUserID(), completion = std::move(completion)] {
            std::vector<DocumentSnapshot> documents;
            auto answer = [&](std::optional<CloudError> error) {
                // Clearing on error keeps the completion from ever receiving partial results
                // alongside an error.
                if (error)
                    documents.clear();
                if (completion)
                    completion(std::move(error), std::move(documents));
            };
            // Validation, the collection limit and the query rules look only at the query, so a
            // refused query never reaches the file; no per-document rule check follows here.
            if (auto error = QueryEvaluator::validate(query))
                return answer(error);
            if (auto error = m_limits.checkCollection(query.collection()))
                return answer(error);
            if (auto error = m_rules.checkQuery(caller, query))
                return answer(error);
            if (auto error = m_switches.takeFailNext())
                return answer(error);
            // The offline flag is read once and used both to refuse a server-only query and to
            // restrict the file to its cache.
            const bool offline = m_switches.isOffline();
            if (offline && source == Source::Server)
                return answer(CloudError::unavailable());
            // The file answers only queries that a declared index serves; any error it returns
            // passes straight to the completion with an empty result.
            answer(m_file.query(query, documents, offline));
        });
}

} // namespace platform::cloud
