#include "lua/dialect/ScriptFileReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "formats/ScriptScramble.h"

namespace {

const char* readStream(std::FILE*& f, const char* path, char signature, const unsigned char* key,
                       std::string& out) {
    int c = std::getc(f);
    if (c == '#') {
        while ((c = std::getc(f)) != EOF && c != '\n') {
        }
        out.push_back('\n');
        if (c == '\n') {
            c = std::getc(f);
        }
    }
    if (c == static_cast<unsigned char>(signature) && path != nullptr) {
        f = std::freopen(path, "rb", f);
        if (f == nullptr) {
            return "reopen";
        }
        out.clear();
        while ((c = std::getc(f)) != EOF && c != static_cast<unsigned char>(signature)) {
        }
    }
    if (c != EOF) {
        std::ungetc(c, f);
    }
    struct stat info;
    if (fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        out.reserve(out.size() + static_cast<std::size_t>(info.st_size));
    }
    // Blocks start where the chunk starts, so a chunk header sits at the start of a block.
    unsigned char block[ScriptScramble::kBlockSize];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
        if (key != nullptr) {
            ScriptScramble::block(block, n, *key);
        }
        out.append(reinterpret_cast<const char*>(block), n);
    }
    return std::ferror(f) != 0 ? "read" : nullptr;
}

}  // namespace

const char* ScriptFileReader::read(const char* path, char signature, const unsigned char* key,
                                   std::string& out, int* error) {
    std::FILE* f = path != nullptr ? std::fopen(path, "r") : stdin;
    if (f == nullptr) {
        *error = errno;
        return "open";
    }
    const char* failed;
    try {
        failed = readStream(f, path, signature, key, out);
        *error = errno;
    } catch (const std::bad_alloc&) {
        failed = "read";
        *error = ENOMEM;
    }
    if (f != nullptr && f != stdin) {
        std::fclose(f);
    }
    return failed;
}
