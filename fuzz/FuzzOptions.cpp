// Default options of the fuzz targets: the markup dictionary, unless the command line names
// one. libFuzzer reads its flags after this hook has run.
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-dict=", 6) == 0) {
            return 0;
        }
    }
    static std::vector<char*> args;
    static char dict[] = "-dict=" QMD_FUZZ_DICT;
    args.assign(*argv, *argv + *argc);
    args.push_back(dict);
    args.push_back(nullptr);
    *argv = args.data();
    *argc = static_cast<int>(args.size()) - 1;
    return 0;
}
