/*
 * Loads every script of a game directory into one interpreter state, compiling each without
 * running it, and collects one error line per file that does not load. files() lists the scripts
 * under sc/ (marked scrambled) and the modules under modules/ (plain) through the recursive
 * listFiles. run() creates the state, requires the game script to be present, then passes each
 * file to checkFile. checkFile reads the file through read(), which undoes the scrambling or
 * refuses plain text outside author mode, compiles it with ScriptDialect::load, rewrites the
 * message to start with the file's relative path, and clears the stack so the same state serves
 * the next file. report() prints the result.
 */
#include "runtime/ScriptCheck.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "lua/dialect/DialectTranslator.h"
#include "lua/dialect/ScriptDialect.h"
#include "lua/dialect/ScriptFileReader.h"
#include "formats/ScriptScramble.h"

namespace {

bool endsWith(const std::string& text, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// The regular files below dir (relative to root, with "/" between names), sorted, whose
// names end in one of the suffixes. Symbolic links to files are followed, to directories not.
void listFiles(const std::string& root, const std::string& dir,
               const std::vector<const char*>& suffixes, std::vector<std::string>& out) {
    // A directory that cannot be opened, such as a missing sc/ or modules/, adds nothing; run()
    // reports a missing game script on its own.
    DIR* handle = opendir((root + "/" + dir).c_str());
    if (handle == nullptr) {
        return;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(handle)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.push_back(entry->d_name);
        }
    }
    closedir(handle);
    // Sorting the names of each directory by byte value makes the order independent of readdir,
    // for example "Zed.sc" before "a.sc".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string relative = dir + "/" + name;
        const std::string full = root + "/" + relative;
        struct stat info;
        // lstat does not follow links, so a link to a directory is never descended into and a
        // cycle of links cannot recurse.
        if (lstat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            listFiles(root, relative, suffixes, out);
            continue;
        }
        // stat follows links, so a link to a regular file is listed; broken links, devices and
        // sockets are skipped.
        if (stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        for (const char* suffix : suffixes) {
            // The break keeps a name that matches several suffixes from being listed twice.
            if (endsWith(name, suffix)) {
                out.push_back(relative);
                break;
            }
        }
    }
}

// The interpreter names the chunk "@<relative>" in its messages by a shortened id when the
// name is long: the message is given the whole name again.
std::string withFileName(const std::string& message, const std::string& relative) {
    // A message that already starts with the whole relative path is kept as it is.
    if (message.compare(0, relative.size(), relative) == 0) {
        return message;
    }
    // chunkId gives the shortened id the interpreter would print for this chunk name; only that
    // prefix is replaced, so "<id>:12: unexpected symbol" becomes "<relative>:12: unexpected
    // symbol".
    const std::string id = DialectTranslator::chunkId(("@" + relative).c_str());
    if (message.compare(0, id.size(), id) == 0) {
        return relative + message.substr(id.size());
    }
    // Otherwise the message has no recognisable file prefix, and the path is put in front.
    return relative + ": " + message;
}

// Loads one file; empty when it loads, else the error line.
std::string checkFile(lua_State* L, const std::string& appDir, const ScriptCheck::File& file,
                      bool plainSource) {
    const std::string& relative = file.relative;
    std::string text;
    std::string why;
    // A read failure returns read()'s own line and leaves the state untouched.
    if (!ScriptCheck::read(appDir, file, plainSource, text, why)) {
        return why;
    }
    const std::string chunkname = "@" + relative;
    const int status = ScriptDialect::load(L, text.data(), text.size(), chunkname.c_str());
    std::string result;
    if (status != 0) {
        // The error value is not always a string, and lua_tostring then gives null, hence the
        // fallback text.
        const char* message = lua_tostring(L, -1);
        result = withFileName(message != nullptr ? message : "cannot load", relative);
        // The message may quote bytes of a file that is not text: one line, no control codes.
        for (char& c : result) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                c = '?';
            }
        }
    }
    // This drops either the compiled chunk or the error message, so the stack of the shared state
    // does not grow from one file to the next.
    lua_settop(L, 0);
    return result;
}

}  // namespace

bool ScriptCheck::read(const std::string& appDir, const File& file, bool plainSource,
                       std::string& text, std::string& error) {
    const std::string path = appDir + "/" + file.relative;
    const unsigned char key = ScriptScramble::defaultKey();
    int code = 0;
    // failed names the step that did not succeed, which is inserted after "cannot"; code carries
    // the errno that strerror turns into text.
    const char* failed = ScriptFileReader::read(path.c_str(), file.scrambled ? '9' : '\033',
                                                file.scrambled ? &key : nullptr, text, &code);
    if (failed != nullptr) {
        error = file.relative + ": cannot " + failed + " the file (" + std::strerror(code) + ")";
        return false;
    }
    // Only scripts from sc/ are expected to be scrambled; a plain module is never tested here.
    if (file.scrambled && ScriptFileReader::storedAsPlainText(text, key)) {
        if (!plainSource) {
            error =
                file.relative + " is not scrambled: run qmd-pack scramble (or check with --dev)";
            return false;
        }
        ScriptScramble::file(text, key);  // the file as it is
    }
    return true;
}

std::vector<ScriptCheck::File> ScriptCheck::files(const std::string& appDir) {
    std::vector<std::string> scripts;
    // sc/ accepts both suffixes, while modules/ accepts only ".lua", the pattern that require
    // searches.
    listFiles(appDir, "sc", {".sc", ".lua"}, scripts);
    std::vector<std::string> modules;
    listFiles(appDir, "modules", {".lua"}, modules);
    std::vector<File> all;
    for (const std::string& file : scripts) {
        all.push_back(File{file, true});
    }
    for (const std::string& file : modules) {
        all.push_back(File{file, false});
    }
    return all;
}

ScriptCheck::Result ScriptCheck::run(const std::string& appDir, bool plainSource) {
    Result result;
    const std::vector<File> all = files(appDir);
    lua_State* L = luaL_newstate();
    if (L == nullptr) {
        result.errors.push_back("cannot create the script interpreter");
        return result;
    }
    // This matches exact relative paths, so a game.sc in a subdirectory of sc/ does not count.
    const auto present = [&all](const char* name) {
        return std::any_of(all.begin(), all.end(),
                           [name](const File& file) { return file.relative == name; });
    };
    // game.lua stands in only in author mode. A missing game script adds an error but does not
    // stop the other files from being checked.
    if (!present("sc/game.sc") && !(plainSource && present("sc/game.lua"))) {
        result.errors.push_back("sc/game.sc: missing (the game script)");
    }
    for (const File& file : all) {
        // Every file is counted, including those that fail, so the summary line gives the number
        // looked at.
        ++result.checked;
        std::string error = checkFile(L, appDir, file, plainSource);
        if (!error.empty()) {
            result.errors.push_back(error);
        }
    }
    lua_close(L);
    return result;
}

int ScriptCheck::report(const Result& result, std::FILE* out, std::FILE* err) {
    for (const std::string& line : result.errors) {
        // The error lines are written first, so they come before the summary even when out and err
        // are the same terminal.
        std::fprintf(err, "%s\n", line.c_str());
    }
    if (result.errors.empty()) {
        std::fprintf(out, "quelmarind: %zu scripts checked, all load\n", result.checked);
        return 0;
    }
    std::fprintf(out, "quelmarind: %zu scripts checked, %zu errors\n", result.checked,
                 result.errors.size());
    return 1;
}
