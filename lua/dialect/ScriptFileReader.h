#pragma once

#include <cstddef>
#include <string>

// Reads a script file's bytes the way the interpreter's own file loader does: a first line
// that starts with '#' becomes an empty line, and a file that starts with the signature byte of
// a precompiled chunk is reopened in binary mode and read from that byte on. With a key, the
// stored bytes are unscrambled block by block (the tests for '#' and the signature look at the
// stored bytes).
class ScriptFileReader {
  public:
    // path null reads standard input. Returns null on success, else the step that failed
    // ("open", "reopen" or "read") with the system's error number in *error. Never throws.
    static const char* read(const char* path, char signature, const unsigned char* key,
                            std::string& out, int* error);
    // Whether text, read unscrambled with key, was stored as plain text: its bytes as stored
    // (text scrambled back) are text, while its unscrambled reading is not. Looks at the first
    // 256 bytes.
    static bool storedAsPlainText(const std::string& text, unsigned char key);
};
