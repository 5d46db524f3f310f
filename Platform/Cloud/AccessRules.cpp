/*
 * Gives the locked defaults of the access rules: every client read, query, add, update, delete,
 * upload, download and file removal is refused. The checks that run only after one of these has
 * passed accept. These are the added identifier, the uploaded bytes and the derived writes after a
 * write. A subclass that allows the earlier step therefore need not override them.
 */
#include "Platform/Cloud/AccessRules.h"

namespace platform::cloud {

std::optional<CloudError> AccessRules::checkGet(const QString&, const DocumentSnapshot&) const {
    return CloudError::permissionDenied();
}

std::optional<CloudError> AccessRules::checkQuery(const QString&, const Query&) const {
    return CloudError::permissionDenied();
}

std::optional<CloudError> AccessRules::checkAdd(const QString&, const QString&, Fields&,
                                                WriteContext&) const {
    return CloudError::permissionDenied();
}

std::optional<CloudError> AccessRules::checkAddedID(const QString&, const QString&, const Fields&) const {
    return std::nullopt;
}

std::optional<CloudError> AccessRules::checkUpdate(const QString&, const DocumentSnapshot&, Fields&,
                                                   WriteContext&) const {
    return CloudError::permissionDenied();
}

std::optional<CloudError> AccessRules::afterWrite(const std::optional<DocumentSnapshot>&,
                                                  const DocumentSnapshot&, DocumentFile&) const {
    return std::nullopt;
}

std::optional<CloudError> AccessRules::checkDelete(const QString&, const DocumentSnapshot&) const {
    return CloudError::permissionDenied();
}

std::optional<CloudError> AccessRules::checkUpload(const QString&, const QString& path, const QByteArray&,
                                                   bool) const {
    return fileRefused(path);
}

std::optional<CloudError> AccessRules::checkUploadedBytes(const QString&, QByteArray&) const {
    return std::nullopt;
}

std::optional<CloudError> AccessRules::checkDownload(const QString&, const QString& path) const {
    return fileRefused(path);
}

std::optional<CloudError> AccessRules::checkFileDelete(const QString&, const QString& path,
                                                       const std::optional<QString>&) const {
    return fileRefused(path);
}

// An empty list means no document field keeps any stored file.
QStringList AccessRules::fileFields(const QString&) const {
    return {};
}

// Every caller counts against the write budget, including one signed out with an empty identifier.
bool AccessRules::isBudgeted(const QString&) const {
    return true;
}

CloudError AccessRules::fileRefused(const QString& path) {
    // For the path "photos/a.png" the message reads "User does not have permission to access
    // 'photos/a.png'."
    return {CloudError::Code::PermissionDenied,
            QStringLiteral("User does not have permission to access '%1'.").arg(path)};
}

} // namespace platform::cloud
