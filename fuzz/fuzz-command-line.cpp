// Fuzzes the quelmarind command line (CommandLine::parse). Arguments are the input split at
// zero bytes (at most 32), after the program name.
// Checks beyond the sanitizers: a refusal comes with a message, an acceptance without one;
// accepted options written back as a command line parse to the same options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Check.h"
#include "runtime/CommandLine.h"

namespace {

// Inputs with more than this many arguments after the program name are refused with -1, which
// keeps them out of the corpus.
constexpr std::size_t kMaxArgs = 32;

// args is taken by value so argv can point at its own writable strings; the null entry after the
// last pointer gives the same layout that main receives.
bool parse(std::vector<std::string> args, RunOptions& options, std::string& error) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return CommandLine::parse(static_cast<int>(args.size()), argv.data(), options, error);
}

// Counts are written only when positive, files only when non-empty and flags only when set; the
// application directory goes last as a plain argument.
std::vector<std::string> commandLine(const RunOptions& o) {
    std::vector<std::string> args{"quelmarind"};
    if (o.frames > 0) {
        args.insert(args.end(), {"--frames", std::to_string(o.frames)});
    }
    if (o.memoryReport > 0) {
        args.insert(args.end(), {"--memory-report", std::to_string(o.memoryReport)});
    }
    if (!o.inputFile.empty()) {
        args.insert(args.end(), {"--input", o.inputFile});
    }
    if (!o.screenshotFile.empty()) {
        args.insert(args.end(), {"--screenshot", o.screenshotFile});
    }
    for (auto [on, name] :
         {std::pair{o.virtualClock, "--virtual-clock"}, std::pair{o.headless, "--headless"},
          std::pair{o.help, "--help"}, std::pair{o.version, "--version"}}) {
        if (on) {
            args.push_back(name);
        }
    }
    if (!o.appDir.empty()) {
        args.push_back(o.appDir);
    }
    return args;
}

// Compares every field that commandLine writes back.
bool same(const RunOptions& a, const RunOptions& b) {
    return a.appDir == b.appDir && a.frames == b.frames && a.memoryReport == b.memoryReport &&
           a.virtualClock == b.virtualClock && a.inputFile == b.inputFile &&
           a.screenshotFile == b.screenshotFile && a.headless == b.headless && a.help == b.help &&
           a.version == b.version;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"quelmarind"};
    std::string arg;
    // The loop runs to i == size so the last argument is pushed even without a closing zero byte:
    // "a\0b" gives a and b, and an empty input gives one empty argument.
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == 0) {
            if (args.size() > kMaxArgs) {
                return -1;
            }
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[i]));
        }
    }
    RunOptions options;
    std::string error;
    if (!parse(args, options, error)) {
        check(!error.empty(), "refused without a message");
        return 0;
    }
    check(error.empty(), "message for an accepted command line");
    check(options.frames >= 0 && options.memoryReport >= 0, "negative count");
    RunOptions again;
    // The written-back line must parse; if it does not, the parser's message is the failure text.
    check(parse(commandLine(options), again, error), error.c_str());
    check(same(options, again), "options written back parse differently");
    return 0;
}
