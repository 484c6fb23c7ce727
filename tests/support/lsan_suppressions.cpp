// Leaks that LeakSanitizer finds inside Qt's offscreen platform plugin, which keeps its screen
// objects to the end of the process; nothing of ours. Full stacks are unwound so that each
// leak is matched by the plugin among its callers, not by a generic Qt frame.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" const char* __lsan_default_suppressions() { return "leak:libqoffscreen.so\n"; }
