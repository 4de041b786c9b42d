#pragma once

extern "C" {
#include <lauxlib.h>
}
#include <cstddef>
#include <string_view>

class XmlBuffer;
class XmlCodeTable;

// The "xml" library for scripts: eval, load, _save, encode and registerCode. The work is done
// by plain members that raise nothing (XmlEvaluator, XmlCodeTable, the file helpers below);
// the script functions read their arguments, call them, and push the results.
class XmlLibrary {
  public:
    // Opens the library as the global table "xml" (created if needed) and leaves it on the
    // stack. The shared code table holds the standard entities from the first opening on.
    static int open(lua_State* L);
    // The library's functions, for hosts that register them their own way.
    static const luaL_Reg kFunctions[];

    // Files read by load may nest elements at most this deep (the root is at depth 1); a
    // deeper file is refused as soon as its tokens open the first element too deep, so a huge
    // nested file costs neither the time nor the memory of its tree.
    static constexpr std::size_t kMaxFileDepth = 256;

    // kRefused: the file exists but is not read (not a regular file, larger than
    // DataFileReader::kMaxSize, unreadable, or nested deeper than kMaxFileDepth).
    enum class Status { kOk, kCannotOpen, kNoMemory, kTooLarge, kRefused };

    // Reads the file at path (plain, or scrambled with key; through DataFileReader) and
    // evaluates it into events. For kRefused, why (when given) is set to the reason, a text
    // that lives as long as the program ("not a regular file", "nested deeper than 256
    // elements", ...).
    static Status evaluateFile(const char* path, unsigned char key, const XmlCodeTable& codes,
                               XmlBuffer& events, const char** why = nullptr);
    // The decoding and evaluation steps of evaluateFile for a whole file's bytes held in
    // data (changed in place; data[length] must be a spare byte).
    static Status evaluateBytes(char* data, std::size_t length, unsigned char key,
                                const XmlCodeTable& codes, XmlBuffer& events,
                                const char** why = nullptr);
    // Writes the scrambled form of text (up to its first zero byte) to path durably and
    // atomically (DurableFileWriter), creating the save directory when it is missing; false
    // (with one line on standard error) when the file cannot be written.
    static bool saveFile(std::string_view text, const char* path, unsigned char key);
    // The game's save directory, the one directory that saveFile creates when it is missing;
    // none (null or "") by default. A private one is made with its missing parents, mode 0700
    // (a save directory in the player's data directory, gSaveDirIsPrivate).
    static void setSaveDirectory(const char* directory, bool isPrivate = false);
    // The encoded form of text, into out.
    static Status encodeText(std::string_view text, const XmlCodeTable& codes, XmlBuffer& out);

    // Builds the tables of an event list: pushes the root element and returns 1, or returns 0
    // for a list without elements. Element metatables take __index from the global "xml" and
    // __tostring from xml.str as they are now.
    static int pushTree(lua_State* L, const XmlBuffer& events);

  private:
    static int eval(lua_State* L);
    static int load(lua_State* L);
    static int save(lua_State* L);
    static int encode(lua_State* L);
    static int registerCode(lua_State* L);
};
