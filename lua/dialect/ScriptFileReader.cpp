/*
 * Reads a script file into memory and checks whether text read with a key was stored unscrambled.
 * read opens the file in text mode, or uses standard input, and hands it to readStream. readStream
 * blanks a leading '#' line, switches to binary mode when it finds a precompiled-chunk signature,
 * and unscrambles the bytes block by block when a key is given. storedAsPlainText is a separate
 * test run on text already read.
 */
#include "lua/dialect/ScriptFileReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "formats/ScriptScramble.h"
#include "platform/Utf8.h"

namespace {

// Whether the bytes begin as text: UTF-8 with no control characters but tabs and line ends.
bool looksLikeText(const unsigned char* bytes, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = bytes[i];
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
            return false;
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8::sequenceLength(bytes + i, n - i);
        if (length == 0) {
            // An invalid sequence starting within the last three bytes is taken as a character cut
            // off at the end of the sample, and still counts as text. Earlier in the sample it
            // means the bytes are not text.
            return i + 4 > n;  // a character cut off by the end of the sample
        }
        i += length;
    }
    return true;
}

const char* readStream(std::FILE*& f, const char* path, char signature, const unsigned char* key,
                       std::string& out) {
    int c = std::getc(f);
    // The '#' line's content is dropped but its newline is kept, so line numbers in messages still
    // match the file.
    if (c == '#') {
        while ((c = std::getc(f)) != EOF && c != '\n') {
        }
        out.push_back('\n');
        if (c == '\n') {
            c = std::getc(f);
        }
    }
    // Precompiled chunks need binary mode, so the file is reopened and everything read so far is
    // discarded, including the kept newline. The loop skips ahead to the signature byte, which is
    // then pushed back. Standard input is never reopened.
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
    // Reserves the file size when it is known. This only avoids regrowing the string.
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

bool ScriptFileReader::storedAsPlainText(const std::string& text, unsigned char key) {
    unsigned char head[256];
    const std::size_t n = std::min(text.size(), sizeof head);
    if (n == 0) {
        return false;
    }
    std::memcpy(head, text.data(), n);
    if (looksLikeText(head, n)) {
        return false;
    }
    ScriptScramble::block(head, n, key);
    // The sample counts as stored plain text only if it is not text as read, but becomes text
    // after one more pass of ScriptScramble::block with the same key.
    return looksLikeText(head, n);
}
