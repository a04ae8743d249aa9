// Only in the build under AddressSanitizer and UBSan (TPV_SANITIZERS): what the program, run by
// hand, leaves out of the sanitizers' reports without being told. Both name system libraries
// only, never the program's own code:
// - the session bus library keeps a buffer of its connection to the end and never frees it;
// - Qt's own header compares two empty lists with a null pointer (tests/ubsan.supp).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:suppressions=" TPV_SUPRESIONES_UBSAN;
}
