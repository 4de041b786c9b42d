/*
 * Lints the translated scripts with luacheck, with the engine's names declared, and merges its
 * findings on globals across files. config() reads every global and table field from a fresh state
 * with all ScriptModules steps opened and renders them as a .luacheckrc. run() writes each
 * translatable file from ScriptCheck::files into a temporary directory under its relative path,
 * together with that configuration, and runs luacheck there through popen. It removes the
 * directory, parses the plain-format output, and then filters the findings in two passes:
 * W112/W113 is dropped for names some file sets, and W111 is dropped for names some file reads or
 * quotes in a string. The W111 findings that remain are reworded.
 */
#include "runtime/ScriptLint.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <sys/wait.h>

#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "api/ScriptModules.h"
#include "lua/dialect/ScriptDialect.h"
#include "lua/host/LuaState.h"
#include "runtime/ScriptCheck.h"

namespace fs = std::filesystem;

namespace {

// The globals of a state: every string key of the globals table, with the string keys of
// the tables among them.
using Globals = std::map<std::string, std::set<std::string>>;

// lua_next walks the globals table, and one level more inside each global that is a table. Nested
// tables deeper than that are not listed.
Globals globalsOf(lua_State* L) {
    Globals globals;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            // The entry is created for every string key, so a global that is not a table still
            // appears, with an empty field set.
            std::set<std::string>& fields = globals[lua_tostring(L, -2)];
            if (lua_type(L, -1) == LUA_TTABLE) {
                lua_pushnil(L);
                while (lua_next(L, -2) != 0) {
                    if (lua_type(L, -2) == LUA_TSTRING) {
                        fields.insert(lua_tostring(L, -2));
                    }
                    // Popping the value keeps the key on top, which lua_next needs in order to
                    // continue.
                    lua_pop(L, 1);
                }
            }
        }
        lua_pop(L, 1);
    }
    return globals;
}

// Escapes only quotes and backslashes for a Lua string literal, so a"b becomes "a\"b".
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Single-quotes a word for the shell; each embedded quote closes, escapes and reopens, so it's
// becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// The dialect translation of a file, as --check reads it; false for a file that does not
// read or translate (--check reports it) or is a precompiled chunk.
bool translated(const std::string& appDir, const ScriptCheck::File& file, bool plainSource,
                std::string& out) {
    std::string text;
    std::string message;
    if (!ScriptCheck::read(appDir, file, plainSource, text, message)) {
        return false;
    }
    // A leading ESC byte is the signature of a Lua precompiled chunk, which luacheck cannot read.
    if (!text.empty() && text[0] == '\033') {
        return false;
    }
    return ScriptDialect::translate(text, file.relative, out, message);
}

struct Finding {
    std::string file;
    std::string line;
    std::string code;
    std::string message;
    std::string name;  // the global's name for W111, W112 and W113
};

// "FILE:LINE:COLUMN: (CODE) MESSAGE", luacheck's plain format.
bool parseLine(const std::string& text, Finding& finding) {
    // For "sc/game.sc:12:5: (W111) setting non-standard global variable 'onTick'", the fields
    // become file "sc/game.sc", line "12", code "W111", and the rest of the message, with name
    // "onTick". The column is dropped.
    const std::size_t open = text.find(": (");
    const std::size_t close = open == std::string::npos ? open : text.find(") ", open);
    if (close == std::string::npos) {
        return false;
    }
    const std::string place = text.substr(0, open);
    const std::size_t column = place.rfind(':');
    // The line number lies between the last two colons before ": (", so a file path may itself
    // contain colons.
    const std::size_t line = column == std::string::npos ? column : place.rfind(':', column - 1);
    if (line == std::string::npos) {
        return false;
    }
    finding.file = place.substr(0, line);
    finding.line = place.substr(line + 1, column - line - 1);
    finding.code = text.substr(open + 3, close - open - 3);
    finding.message = text.substr(close + 2);
    // The name is the text between the first two single quotes of the message; a message without
    // two quotes leaves it empty.
    const std::size_t q0 = finding.message.find('\'');
    const std::size_t q1 = q0 == std::string::npos ? q0 : finding.message.find('\'', q0 + 1);
    if (q1 != std::string::npos) {
        finding.name = finding.message.substr(q0 + 1, q1 - q0 - 1);
    }
    return true;
}

// This is a plain substring search over the whole translated text, comments included, of every
// file.
bool namedInAString(const std::map<std::string, std::string>& sources, const std::string& name) {
    for (const auto& source : sources) {
        if (source.second.find("\"" + name + "\"") != std::string::npos ||
            source.second.find("'" + name + "'") != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string ScriptLint::config() {
    LuaState* state = LuaState::create();
    if (state == nullptr) {
        return "";
    }
    for (ScriptModules::Step step : {ScriptModules::Step::kGame, ScriptModules::Step::kMedia,
                                     ScriptModules::Step::kPlatform, ScriptModules::Step::kFrame}) {
        // Opening every step registers all names a script can see, so the configuration matches
        // the running engine.
        ScriptModules::open(state->state(), step);
    }
    // The globals are copied out before the state is deleted, because the strings belong to it.
    const Globals engine = globalsOf(state->state());
    delete state;

    // Every global of the state with the fields of its table, on top of luacheck's Lua 5.1
    // (which keeps the write access it gives to fields such as package.path).
    std::ostringstream text;
    text << "-- The running engine's names (quelmarind --check --lint).\n"
            "std = \"lua51\"\n"
            "read_globals = {\n";
    for (const auto& global : engine) {
        // _G is the globals table itself, so its fields would repeat every global.
        if (global.first == "_G") {
            continue;
        }
        text << "  [" << quoted(global.first) << "] = {";
        if (!global.second.empty()) {
            text << " fields = {";
            for (const std::string& field : global.second) {
                text << " " << quoted(field) << ",";
            }
            text << " } ";
        }
        text << "},\n";
    }
    text << "}\n"
            "globals = {";
    // The engine's callbacks are declared as settable globals, so defining one in a script is not
    // reported as W111. The list ends at a null pointer.
    for (const char* const* name = ScriptModules::callbacks(); *name != nullptr; ++name) {
        text << " " << quoted(*name) << ",";
    }
    text << " }\n"
            "ignore = { \"212/_.*\" }\n";
    return text.str();
}

ScriptLint::Result ScriptLint::run(const std::string& appDir, bool plainSource) {
    Result result;
    const std::string configText = config();
    if (configText.empty()) {
        result.failure = "cannot create the script interpreter";
        return result;
    }
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR is treated like an unset one.
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quelmarind-lint-XXXXXX";
    // mkdtemp replaces the XXXXXX in place inside pattern's buffer, so pattern then holds the
    // directory that was made.
    if (mkdtemp(&pattern[0]) == nullptr) {
        result.failure = "cannot make a temporary directory: " + std::string(std::strerror(errno));
        return result;
    }
    const fs::path work = pattern;
    std::map<std::string, std::string> sources;
    std::string command =
        "cd " + shellQuoted(work.string()) +
        " && luacheck --config .luacheckrc --codes --formatter plain --no-color --";
    for (const ScriptCheck::File& file : ScriptCheck::files(appDir)) {
        std::string source;
        // Skipped files are not written, not passed to luacheck and not counted in linted.
        if (!translated(appDir, file, plainSource, source)) {
            continue;
        }
        const fs::path target = work / file.relative;
        std::error_code code;
        fs::create_directories(target.parent_path(), code);
        std::ofstream(target, std::ios::binary) << source;
        // Keeping each translated text is what lets namedInAString search every file later.
        sources[file.relative] = source;
        command += " " + shellQuoted(file.relative);
        ++result.linted;
    }
    std::ofstream(work / ".luacheckrc", std::ios::binary) << configText;
    std::string output;
    int status = 0;
    // With no file to lint, luacheck is not started and status stays 0, which reads below as a
    // normal exit with no findings.
    if (!sources.empty()) {
        // Standard error is merged into the output, so a luacheck failure message is kept for the
        // report.
        command += " 2>&1";
        std::FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            result.failure = "cannot run luacheck: " + std::string(std::strerror(errno));
        } else {
            char buffer[4096];
            std::size_t got;
            while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
                output.append(buffer, got);
            }
            // pclose returns a wait status, which the WIF macros below decode.
            status = pclose(pipe);
        }
    }
    std::error_code code;
    // The directory is removed before any early return; the output is already held in memory.
    fs::remove_all(work, code);
    if (!result.failure.empty()) {
        return result;
    }
    // luacheck: 0 nothing found, 1 warnings, 2 errors; more, or no luacheck: it did not run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 2) {
        // 127 is the shell's status for a command that was not found.
        result.failure = WIFEXITED(status) && WEXITSTATUS(status) == 127
                             ? "--lint needs luacheck (Debian package lua-check)"
                             : "luacheck failed: " + output;
        return result;
    }

    // The first pass collects every name set and read across all files; the filtering needs both
    // sets complete, hence the second pass.
    std::vector<Finding> findings;
    std::set<std::string> set;
    std::set<std::string> read;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        Finding finding;
        if (!parseLine(line, finding)) {
            continue;
        }
        if (finding.code == "W111") {
            set.insert(finding.name);
        } else if (finding.code == "W112" || finding.code == "W113") {
            read.insert(finding.name);
        }
        findings.push_back(finding);
    }
    for (Finding& f : findings) {
        if (f.code == "W111") {
            // For example, when one file sets onTick (W111) and another reads it (W113), both
            // findings are dropped.
            if (read.count(f.name) != 0 || namedInAString(sources, f.name)) {
                continue;
            }
            f.message = "setting global '" + f.name +
                        "' that no script reads and the engine does not call (misspelt?)";
        } else if ((f.code == "W112" || f.code == "W113") && set.count(f.name) != 0) {
            continue;
        }
        result.findings.push_back(f.file + ":" + f.line + ": (" + f.code + ") " + f.message);
    }
    return result;
}

int ScriptLint::report(const Result& result, std::FILE* out, std::FILE* err) {
    if (!result.failure.empty()) {
        // A failure prints only this line, with no findings and no summary.
        std::fprintf(err, "quelmarind: %s\n", result.failure.c_str());
        return 1;
    }
    for (const std::string& line : result.findings) {
        std::fprintf(out, "%s\n", line.c_str());
    }
    std::fprintf(out, "quelmarind: %zu scripts linted, %zu warnings\n", result.linted,
                 result.findings.size());
    return result.findings.empty() ? 0 : 1;
}
