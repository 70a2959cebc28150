// Fontconfig keeps a few hundred bytes from parsing its configuration files
// (once, when fonts are first looked up) that LeakSanitizer reports at exit.
// They are the library's: sanitizer runs skip leaks from that one library.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
