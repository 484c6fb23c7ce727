// Under LeakSanitizer: allocations the system's font and display libraries keep until the
// process ends are theirs, not the program's. Compiled only into the sanitizer build.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libqoffscreen.so\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
