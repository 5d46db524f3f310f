// Linked into every program of a sanitizer build (TARVELA_SANITIZE), so a test, the app or a tool run by hand
// behaves the same without environment variables; ASAN_OPTIONS and UBSAN_OPTIONS still override these.

// Undefined behaviour fails the program (and so its test) instead of printing a line nobody reads; the
// suppressions may name faults inside Qt's own headers, never ours.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" TARVELA_SANITIZE_DIR "/ubsan.supp";
}

// No leak report at exit: Qt, fontconfig and the platform plugin keep allocations for the life of the process,
// which LeakSanitizer would report from every program. ASAN_OPTIONS=detect_leaks=1 turns it on for a look.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
