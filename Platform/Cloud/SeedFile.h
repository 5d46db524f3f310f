#pragma once

#include "Platform/Cloud/CloudError.h"

#include <QString>

#include <optional>

namespace platform::cloud {

class DocumentFile;
class FileStore;

// The sample a deployment starts with: documents and stored files, read from a JSON file and written only
// into a document database that holds no document yet, so that nothing anybody wrote is ever replaced.
//
//   {"files": {"<store path>": "<file, relative to the JSON file's folder>", ...},
//    "collections": {"<collection>": {"<document id>": {<fields>}, ...}, ...}}
//
// Field values are JSON texts, true and false, null, numbers and objects (maps). A number written without
// a fraction is a whole number; four tagged objects stand for what JSON cannot say:
//   {"$double": 4}             the floating-point number 4.0
//   {"$daysAgo": 2.5}          the timestamp that many days before the load (0: the load itself)
//   {"$fileURL": "<path>"}     the download address of a stored file listed under "files" (the store's own)
// Anything else (arrays, unknown tags, paths that climb out of their folder, files that are missing) makes
// the whole file refused before anything is written.
class SeedFile {
public:
    // Nothing when the database already holds documents or the sample was written; the reason otherwise.
    static std::optional<CloudError> loadIntoEmptyStore(const QString& path, DocumentFile& documents,
                                                        const FileStore& files);
};

} // namespace platform::cloud
