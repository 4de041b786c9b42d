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

    enum class Status { kOk, kCannotOpen, kNoMemory, kTooLarge };

    // Reads the file at path (plain, or scrambled with key) and evaluates it into events.
    static Status evaluateFile(const char* path, unsigned char key, const XmlCodeTable& codes,
                               XmlBuffer& events);
    // Writes the scrambled form of text (up to its first zero byte) to path, created or
    // truncated; false when the file cannot be written.
    static bool saveFile(std::string_view text, const char* path, unsigned char key);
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
