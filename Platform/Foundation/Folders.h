#pragma once

#include <QString>

#include <functional>

namespace platform::folders {

// The application's home: the folder its home variable names (AppNames), else the platform's
// application-data folder.
// Read on every call so that tests can give each case a home of its own.
QString home();
// home/Library, made at the first lookup for that home. A later lookup that finds it gone (moved or deleted
// while the app runs) does not make it again: it says so in the log, once, and gives the path of the folder
// that is not there, so that what is written under it fails rather than going into a new Library.
QString library();
QString documents(); // home/Documents
QString caches();    // home/Library/Caches
QString preferences(); // home/Library/Preferences
QString temporary(); // the platform's temporary folder
// Read-only resources shipped with the program: the folder its bundle variable names (AppNames), else
// "Bundle" beside the executable.
QString bundle();
// A bundle resource by name and extension; empty when the file is not there.
QString bundleResource(const QString& name, const QString& extension);

// Makes the home's Library its owner's alone: every file and folder this process creates from now on gets no
// rights for group or others (the process's creation mask), and what the Library already holds, made by an
// earlier version with wider rights, loses them. Symbolic links are not followed. Call once at start, before
// the home is used. eachFile, when given, is shown every regular file of the same walk (links excepted), so a
// start looks through the Library once.
void keepLibraryPrivate(const std::function<bool(const QString& path)>& eachFile = {});
// The first half of the above alone: the process's creation mask. Call first thing at start, before anything
// is made under the home.
void usePrivateCreationMask();

// Backup exclusion is a mark left on the folder (a marker file), so that it can be checked.
bool setExcludedFromBackup(const QString& path, bool excluded);
bool isExcludedFromBackup(const QString& path);

} // namespace platform::folders
