// Fontconfig keeps a few hundred bytes from parsing its configuration files
// (FcInitLoadConfigAndFonts, run once when Pango first needs fonts) that
// LeakSanitizer reports at exit. They are the library's, not ours: sanitizer
// runs of tests that draw text skip leaks from that one library, and nothing else.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
