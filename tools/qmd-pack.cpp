// qmd-pack: prepares files for the runtime (scrambled scripts, translated and precompiled
// scripts, scrambled data files) and makes a game's assets from what artists deliver (sprite
// sheets from frame pictures, difference files from picture pairs).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "DiffCommand.h"
#include "SheetCommand.h"
#include "lua/dialect/ScriptDialect.h"
#include "formats/DataFileReader.h"
#include "formats/SaveCodec.h"
#include "formats/ScriptScramble.h"

namespace {

// Printed to stdout for --help, and appended to every usage error on stderr, which exits with
// status 2.
const char* kUsage =
    "usage: qmd-pack [--key 0xNN] COMMAND IN OUT\n"
    "       qmd-pack sheet [OPTIONS] DIR OUT_BASENAME\n"
    "       qmd-pack diff [OPTIONS] A.png B.png OUT.xml\n"
    "IN is a regular file of at most 16 MiB.\n"
    "commands:\n"
    "  scramble      scramble a script file (applying it twice gives the input back)\n"
    "  translate     turn dialect source into plain Lua 5.1 source, lines kept\n"
    "  compile       compile a script into a scrambled precompiled chunk (device format)\n"
    "  save-encode   write a text as a scrambled \"QMD#\" data file\n"
    "  save-decode   read a \"QMD#\" data file (or plain text) back as text\n"
    "  sheet         pack frame pictures into a sprite sheet (qmd-pack sheet --help)\n"
    "  diff          write the difference file of a picture pair (qmd-pack diff --help)\n"
    "options:\n"
    "  --key 0xNN    scramble key byte (default: the build's key)\n";

// Reads the input whole; false with the message in error. Only a regular file of at most
// 16 MiB (the data-file reader's rule): a device such as /dev/zero would never end, and a FIFO
// could keep the tool waiting.
bool readInput(const char* path, std::string& out, std::string& error) {
    DataFileReader reader;
    switch (reader.read(path, out)) {
        case DataFileReader::Status::kOk:
            return true;
        // stat only picks the wording: a directory gets the system's EISDIR text, while a FIFO or
        // device gets the plain message.
        case DataFileReader::Status::kNotRegular: {
            struct stat info;
            error = stat(path, &info) == 0 && S_ISDIR(info.st_mode)
                        ? std::string("cannot read ") + path + ": " + std::strerror(EISDIR)
                        : std::string(path) + " is not a regular file";
            return false;
        }
        case DataFileReader::Status::kTooLarge:
            error = std::string(path) + " is larger than 16 MiB";
            return false;
        // Any other status, such as open or read failure, is reported with the reader's own
        // reason.
        default:
            error = std::string("cannot read ") + path + ": " + reader.why();
            return false;
    }
}

// Failure is checked after close so that a failed flush counts too. The output file is created or
// truncated even when the write then fails.
bool writeFile(const char* path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    return !out.fail();
}

// Status 1 marks a runtime failure, distinct from 2 for wrong use.
int fail(const std::string& message) {
    std::fprintf(stderr, "qmd-pack: %s\n", message.c_str());
    return 1;
}

// The block rule only reverses itself if no scrambled block looks like a chunk header
// that the plain block was not; such input cannot be stored.
bool scramble(std::string& data, unsigned char key, std::string& error) {
    // The data is scrambled in place, and a second pass on a copy must give back the original. On
    // failure, data is left scrambled, but callers then use only the error.
    std::string original = data;
    ScriptScramble::file(data, key);
    std::string back = data;
    ScriptScramble::file(back, key);
    if (back != original) {
        error =
            "this file cannot be scrambled with this key: a scrambled block would read as a "
            "precompiled chunk header";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // sheet and diff are dispatched before option parsing, so --key is not taken before them. They
    // receive only the words after their name, and --help anywhere among those prints that
    // command's usage.
    if (argc >= 2 && (std::strcmp(argv[1], "sheet") == 0 || std::strcmp(argv[1], "diff") == 0)) {
        const bool sheet = std::strcmp(argv[1], "sheet") == 0;
        for (int i = 2; i < argc; ++i) {
            if (std::strcmp(argv[i], "--help") == 0) {
                std::fputs(sheet ? SheetCommand::usage() : DiffCommand::usage(), stdout);
                return 0;
            }
        }
        return sheet ? SheetCommand::run(argc - 2, argv + 2) : DiffCommand::run(argc - 2, argv + 2);
    }
    unsigned char key = ScriptScramble::defaultKey();
    int arg = 1;
    // Options must come before COMMAND, and parsing stops at the first word not starting with '-'.
    while (arg < argc && argv[arg][0] == '-') {
        if (std::strcmp(argv[arg], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // A --key with no following word falls through to "unknown option".
        if (std::strcmp(argv[arg], "--key") == 0 && arg + 1 < argc) {
            char* end = nullptr;
            errno = 0;
            // Base 0 accepts decimal, 0x hex and leading-0 octal, so "167", "0xA7" and "0247" all
            // give 167. Trailing text, no digits, or a value outside 0 to 255 (for example 256 or
            // -1) is rejected.
            long value = std::strtol(argv[arg + 1], &end, 0);
            if (errno != 0 || *end != '\0' || end == argv[arg + 1] || value < 0 || value > 255) {
                std::fprintf(stderr, "qmd-pack: bad value for --key: '%s' (a byte, e.g. 0xA7)\n%s",
                             argv[arg + 1], kUsage);
                return 2;
            }
            key = static_cast<unsigned char>(value);
            arg += 2;
            continue;
        }
        std::fprintf(stderr, "qmd-pack: unknown option: %s\n%s", argv[arg], kUsage);
        return 2;
    }
    // Exactly three words must remain. For example, "qmd-pack --key 7 scramble a b" leaves arg 3
    // with argc 6.
    if (argc - arg != 3) {
        std::fprintf(stderr, "qmd-pack: expected COMMAND IN OUT\n%s", kUsage);
        return 2;
    }
    std::string command = argv[arg];
    const char* in = argv[arg + 1];
    const char* out = argv[arg + 2];
    // The command is checked before the input is read, so an unknown command touches no file.
    if (command != "scramble" && command != "translate" && command != "compile" &&
        command != "save-encode" && command != "save-decode") {
        std::fprintf(stderr, "qmd-pack: unknown command: %s\n%s", command.c_str(), kUsage);
        return 2;
    }
    std::string data;
    std::string error;
    if (!readInput(in, data, error)) {
        return fail(error);
    }
    std::string result;
    if (command == "scramble") {
        result = data;
        if (!scramble(result, key, error)) {
            return fail(std::string(in) + ": " + error);
        }
    } else if (command == "translate") {
        if (!ScriptDialect::translate(data, in, result, error)) {
            return fail(error);
        }
    } else if (command == "compile") {
        // Short-circuiting runs the scramble only on a successful compile, and an error from
        // either step is reported without a path prefix.
        if (!ScriptDialect::compileDevice(data, in, result, error) ||
            !scramble(result, key, error)) {
            return fail(error);
        }
    } else if (command == "save-encode") {
        // Neither save-encode nor save-decode has a failure path. Per the usage text, decode also
        // accepts plain text.
        result = SaveCodec::encodeSaveData(data, key);
    } else {
        result = SaveCodec::decodeSaveData(data, key);
    }
    // OUT is opened only once the whole result exists, so a failing command leaves it as it was.
    if (!writeFile(out, result)) {
        return fail(std::string("cannot write ") + out + ": " + std::strerror(errno));
    }
    return 0;
}
