#pragma once

#include <QString>

namespace platform::store {

// Why the store could not open, read or write a file: a cause a caller can act on, and a message for the log.
struct StoreError {
    enum class Cause {
        None,
        InvalidRequest, // a bad option or schema: a fault of the caller, not of the file
        MissingFile,    // the file or its folder does not exist
        NotWritable,    // the file or its folder cannot be written
        DiskFull,
        Busy,        // another connection kept the file locked past the busy timeout
        Unreadable,  // a wrong key, or a file that is damaged or no database at all
        OtherSchema, // a file of another schema version
        InputOutput, // the system failed to read or write the file
    };

    Cause cause = Cause::None;
    QString message;

    bool isError() const { return cause != Cause::None; }
};

} // namespace platform::store
