// Default options of the fuzz targets: the target's dictionary, unless the command line names
// one, and for targets built with QMD_FUZZ_LEAKS_AT_EXIT, -detect_leaks=0 unless the command
// line sets it. libFuzzer reads its flags after this hook has run.
//
// -detect_leaks=0 keeps LeakSanitizer's check when the run ends (a leak still fails the run)
// and drops libFuzzer's check after every input that allocated more than it freed: with the
// interpreter, whose tables give back room and take it again from one input to the next, a
// third of all inputs look like that, and each check scans the whole heap.
#include <cstring>
#include <vector>

namespace {

bool named(int argc, char** argv, const char* prefix) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char dict[] = "-dict=" QMD_FUZZ_DICT;
    static char leaks[] = "-detect_leaks=0";
    args.assign(*argv, *argv + *argc);
    if (!named(*argc, *argv, "-dict=")) {
        args.push_back(dict);
    }
#ifdef QMD_FUZZ_LEAKS_AT_EXIT
    if (!named(*argc, *argv, "-detect_leaks=")) {
        args.push_back(leaks);
    }
#else
    (void)leaks;
#endif
    args.push_back(nullptr);
    *argv = args.data();
    *argc = static_cast<int>(args.size()) - 1;
    return 0;
}
