#pragma once

#include "Platform/Cloud/QueryIndex.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform::cloud {

class AccessRules;

// The settings of the hosted-service stand-ins, as a deployment would configure its service.
struct ServiceConfiguration {
    // The deployment's security rules; none: a locked service that refuses every client read and write.
    std::shared_ptr<const AccessRules> rules;
    // The document database's indexes, deployed beside the rules: the queries it answers (see QueryIndex).
    // None: only whole collections, in identifier order.
    std::vector<QueryIndex> indexes;

    // Caps on what a caller may store.
    int maxTextLength = 10000;          // characters of one text value
    int maxDisplayNameLength = 200;     // characters of an account's display name
    int maxMapEntries = 100;            // entries of one map (the document's own fields included)
    int maxMapDepth = 4;                // maps inside maps
    int maxDocumentBytes = 1024 * 1024; // one stored document
    int maxDocumentIDBytes = 1500;      // UTF-8 bytes of a document identifier
    qint64 maxUploadBytes = 5 * 1024 * 1024;
    // Each caller's uploads within a window (those signed out count as one caller), and how long an
    // uploaded file may wait for a document that names it before the store removes it.
    int maxUploadsPerWindow = 12;
    double uploadWindowSeconds = 600;
    double uploadGrantSeconds = 600;

    // Where the services keep their data; empty: Library/CloudService under the home folder.
    QString folder;
    // Sample data (see SeedFile) that a service holding no document yet starts with, loaded on the first use
    // of its documents or files; empty: none.
    QString seedFile;
};

} // namespace platform::cloud
