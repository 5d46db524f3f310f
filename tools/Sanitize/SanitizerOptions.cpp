// Linked into every program of a sanitizer build (TARVELA_SANITIZE), so a test, the app or a tool run by hand
// behaves the same without environment variables; ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS still override
// these.

// Undefined behaviour fails the program (and so its test) instead of printing a line nobody reads; the
// suppressions may name faults inside Qt's own headers, never ours.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" TARVELA_SANITIZE_DIR "/ubsan.supp";
}

// A leak fails the program at its end. What Qt, fontconfig and the platform plugin keep for the life of the
// process is still reachable there, which is no leak.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1";
}

// The leaks of a run are inside libdbus (the session bus connection Qt opens) and fontconfig (a block one of
// its font lookups allocates and never frees), none of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}
