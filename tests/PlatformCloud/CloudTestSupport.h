/*
 * Shared helpers for the cloud service tests, each turning one asynchronous AccountService or
 * DocumentStore call into a value a test can check at once. Every helper makes the call, records
 * the completion in an answer struct and spins the Qt event loop through runUntil until the struct
 * says it arrived or the timeout passes. The answer structs derive from WriteAnswer, so ok() and
 * code() read alike. The header also has sign-in shortcuts, a JPEG maker and a conversion from
 * seconds to Timestamp.
 */
#pragma once

#include "Platform/Cloud/AccessRules.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/CrashReporter.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "support/AppServiceRules.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Helpers that call a cloud service and run the main loop until its answer arrives.
namespace cloudtest {

namespace cloud = platform::cloud;
using Code = cloud::CloudError::Code;

// The first of the app's default administrator IDs; signInAsAdministrator creates the account
// under it.
inline const QString kAdminID = QRVServiceRules::defaultAdministratorIDs().front();

// Processes events in slices of at most 10 ms until done() holds or timeoutMs passes, then asks
// done() once more, so a completion that fired during the last slice still counts.
inline bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

struct WriteAnswer {
    bool arrived = false;
    std::optional<cloud::CloudError> error;
    // Needs arrival as well as the absence of an error, so a wait that timed out is never ok.
    bool ok() const { return arrived && !error; }
    // Empty when there was no error, which includes the case where nothing arrived.
    std::optional<Code> code() const { return error ? std::optional(error->code()) : std::nullopt; }
};

struct GetAnswer : WriteAnswer {
    std::optional<cloud::DocumentSnapshot> document;
};

struct QueryAnswer : WriteAnswer {
    std::vector<cloud::DocumentSnapshot> documents;
    QStringList ids() const {
        QStringList list;
        for (const auto& d : documents)
            list << d.id();
        return list;
    }
};

// The completion holds its own copy of the shared_ptr, so the answer stays valid for it even if it
// fires after the wait has returned.
inline WriteAnswer waitWrite(const std::function<void(cloud::DocumentStore::WriteCompletion)>& call) {
    auto answer = std::make_shared<WriteAnswer>();
    call([answer](std::optional<cloud::CloudError> error) {
        answer->arrived = true;
        answer->error = std::move(error);
    });
    runUntil([&] { return answer->arrived; });
    return *answer;
}

inline WriteAnswer add(cloud::DocumentStore& store, const QString& collection, cloud::Fields fields,
                       QString* id = nullptr) {
    // The id comes from the reference addDocument returns, so *id is set before the wait and
    // regardless of how the write ends.
    return waitWrite([&](auto completion) {
        const auto reference = store.addDocument(collection, std::move(fields), std::move(completion));
        if (id)
            *id = reference.id;
    });
}

inline WriteAnswer create(cloud::DocumentStore& store, const QString& collection, const QString& id,
                          cloud::Fields fields) {
    return waitWrite([&](auto completion) {
        store.createDocument(collection, id, std::move(fields), std::move(completion));
    });
}

inline WriteAnswer update(cloud::DocumentStore& store, const QString& collection, const QString& id,
                          cloud::Fields changes) {
    return waitWrite([&](auto completion) {
        store.updateData(collection, id, std::move(changes), std::move(completion));
    });
}

inline WriteAnswer remove(cloud::DocumentStore& store, const QString& collection, const QString& id) {
    return waitWrite([&](auto completion) { store.deleteDocument(collection, id, std::move(completion)); });
}

inline GetAnswer get(cloud::DocumentStore& store, const QString& collection, const QString& id,
                     cloud::Source source = cloud::Source::Default) {
    auto answer = std::make_shared<GetAnswer>();
    // Same pattern as waitWrite, also keeping the snapshot; source picks where getDocument reads
    // from and defaults to Source::Default.
    store.getDocument(collection, id, source, [answer](auto error, auto document) {
        answer->arrived = true;
        answer->error = std::move(error);
        answer->document = std::move(document);
    });
    runUntil([&] { return answer->arrived; });
    return *answer;
}

inline QueryAnswer query(cloud::DocumentStore& store, const cloud::Query& query,
                         cloud::Source source = cloud::Source::Default) {
    auto answer = std::make_shared<QueryAnswer>();
    store.getDocuments(query, source, [answer](auto error, auto documents) {
        answer->arrived = true;
        answer->error = std::move(error);
        answer->documents = std::move(documents);
    });
    runUntil([&] { return answer->arrived; });
    return *answer;
}

// Signs in with a Facebook token that the identity provider issued for the given person.
inline std::shared_ptr<cloud::User> signInWithFacebook(cloud::CloudServices& services,
                                                       const QString& facebookID,
                                                       const QString& name = QStringLiteral("Người học")) {
    const QString token =
        services.identityProvider().issueFacebookToken({facebookID, name, facebookID + "@example.com"});
    std::shared_ptr<cloud::User> user;
    bool arrived = false;
    // The error is dropped: a refused sign-in or a timeout returns an empty pointer, and the
    // callback writes the locals by reference.
    services.accounts().signIn(cloud::Credential::facebook(token), [&](auto, auto signedIn) {
        arrived = true;
        user = std::move(signedIn);
    });
    runUntil([&] { return arrived; });
    return user;
}

// The administrator's account exists on the service, linked to a Facebook identity; signs in as it.
inline std::shared_ptr<cloud::User> signInAsAdministrator(cloud::CloudServices& services) {
    // createAccount's result is not checked; the sign-in that follows uses the same fb-admin
    // subject, so it is expected to land on this account.
    services.accounts().createAccount(kAdminID, cloud::Credential::facebookProviderID, "fb-admin",
                                      QStringLiteral("Admin"));
    return signInWithFacebook(services, "fb-admin", QStringLiteral("Admin"));
}

// A real JPEG picture of the size, as the app's uploads are.
inline QByteArray jpegPicture(QSize size = QSize(8, 6), QColor color = Qt::darkGreen) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes as JPEG at quality 70 into the in-memory buffer; if saving fails, the returned bytes
    // are empty.
    image.save(&buffer, "JPG", 70);
    return bytes;
}

inline cloud::Timestamp at(qint64 seconds) {
    // Seconds times 1,000,000 gives microseconds, so at(90) is 90,000,000 µs.
    return cloud::Timestamp::fromMicroseconds(seconds * 1000000);
}

} // namespace cloudtest
