#pragma once

extern "C" {
#include <lua.h>
}
#include <cstddef>
#include <string>
#include <vector>

// Writes script values as Lua assignments that rebuild them: LuaDumpGlobals, LuaDumpObject
// and LuaDumpFile. Tables become constructors with one "key = value," field per line, four
// spaces of indentation per level; strings, numbers, booleans and wide strings are written
// exactly (wide strings as L"..." literals; infinities and not-a-number as 1/0, -1/0 and 0/0;
// only the sign of a zero is lost). What cannot be rebuilt is written as a comment
// line, or left out: a table that is already being written further up (a cycle) and a table
// below the indent limit always as a comment; functions, userdata, threads and fields whose
// keys are such values only when write-all is set.
//
// The walk uses raw access only (no metamethod runs, nothing is allocated in the
// interpreter), so it cannot raise once the stack has room for kMaxDepth levels.
class ScriptDump {
  public:
    static constexpr int kMaxDepth = 150;  // the interpreter compiles up to about 190 levels
    static constexpr int kStackPerLevel = 4;

    struct Options {
        bool alphabetical = true;
        int maxLevel = -1;  // deepest indent level written; -1 for no limit
        bool writeAll = false;
    };

    ScriptDump(lua_State* L, const Options& options) : mLua(L), mOptions(options) {}

    // Writes the value at valueIndex under the key at keyIndex with this indent level: an
    // assignment statement at level 0, a constructor field deeper.
    void writeObject(int keyIndex, int valueIndex, int level, std::string& out);
    // Writes every global variable as a statement.
    void writeGlobals(std::string& out);

    static std::string quote(const char* text, std::size_t len);
    static std::string number(double value);
    static bool isIdentifier(const char* text, std::size_t len);

    // Registers LuaDumpGlobals, LuaDumpObject and LuaDumpFile (the same function).
    static void open(lua_State* L);

  private:
    struct Piece {
        int rank;
        double number;
        std::string key;
        std::string text;
    };

    bool keyText(int index, bool statement, std::string& text, bool* identifier);
    bool scalarText(int index, std::string& text);
    std::string describe(int index);
    void writeEntry(int keyIndex, int valueIndex, int level, bool statement,
                    const std::string& parent, std::string& out);
    void writeFields(int tableIndex, int level, bool statements, const std::string& path,
                     std::string& out);
    Piece sortKey(int index);

    lua_State* mLua;
    Options mOptions;
    std::vector<const void*> mTables;  // the tables being written, outermost first
    std::vector<std::string> mPaths;   // and how to reach them
};
