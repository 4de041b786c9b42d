// Fuzzes the xml library's load path (xml.load) with arbitrary file contents: descrambling
// when the bytes start with "QMD#", then evaluation with the depth cap of files
// (XmlLibrary::evaluateBytes). Checks:
// - the cap changes nothing below it: an accepted text gives exactly the events of an
//   evaluation without the cap, and those never nest deeper than the cap;
// - a text is refused only when its elements nest deeper than the cap;
// - one input in four is also written to a file and read back through DataFileReader
//   (XmlLibrary::evaluateFile), which must give the same outcome and events, and the events
//   of an accepted file build their tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "TempDir.h"
#include "formats/SaveCodec.h"
#include "formats/ScriptScramble.h"
#include "api/XmlBuffer.h"
#include "formats/XmlCodeTable.h"
#include "api/XmlEvaluator.h"
#include "api/XmlLibrary.h"

namespace {

// The deepest nesting of an event list.
std::size_t depthOf(const XmlBuffer& events) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    std::size_t offset = 0;
    XmlEvaluator::Event event;
    while (XmlEvaluator::read(events, offset, event)) {
        if (event.type == XmlEvaluator::Event::kOpen) {
            deepest = std::max(deepest, ++depth);
        } else if (event.type == XmlEvaluator::Event::kClose) {
            --depth;
        }
    }
    return deepest;
}

bool sameEvents(const XmlBuffer& a, const XmlBuffer& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

lua_State* state() {
    static lua_State* L = [] {
        lua_State* s = luaL_newstate();
        luaL_openlibs(s);
        lua_pushcfunction(s, XmlLibrary::open);
        lua_pushstring(s, "xml");
        lua_call(s, 1, 0);
        return s;
    }();
    return L;
}

// A file of the process's own in a temporary directory, removed when the run ends.
const char* filePath() {
    static const TempDir dir;
    static const std::string path = dir.path("save.xml");
    return path.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const unsigned char key = ScriptScramble::defaultKey();
    const XmlCodeTable& codes = XmlCodeTable::shared();
    const std::string input(reinterpret_cast<const char*>(data), size);

    // The load path on the bytes.
    std::string bytes = input + '\0';
    XmlBuffer capped;
    const char* why = nullptr;
    const XmlLibrary::Status status =
        XmlLibrary::evaluateBytes(&bytes[0], size, key, codes, capped, &why);

    // The same text without the cap.
    const std::string plain = SaveCodec::decodeSaveData(input, key);
    XmlBuffer uncapped;
    const XmlEvaluator::Status unlimited =
        XmlEvaluator::run(plain.c_str(), std::strlen(plain.c_str()), codes, uncapped);
    if (unlimited != XmlEvaluator::Status::kOk) {
        std::abort();  // an input of a fuzzer's size is neither too large nor too much
    }
    const std::size_t depth = depthOf(uncapped);
    switch (status) {
        case XmlLibrary::Status::kOk:
            if (!sameEvents(capped, uncapped) || depth > XmlLibrary::kMaxFileDepth) {
                std::abort();
            }
            break;
        case XmlLibrary::Status::kRefused:
            if (depth <= XmlLibrary::kMaxFileDepth ||
                std::strcmp(why, "nested deeper than 256 elements") != 0) {
                std::abort();
            }
            break;
        default:
            std::abort();
    }

    // One in four through a file, and the tables of what it accepts.
    if (size > 0 && data[0] % 4 == 0) {
        std::FILE* file = std::fopen(filePath(), "wb");
        if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
            std::abort();
        }
        XmlBuffer read;
        const char* fileWhy = nullptr;
        const XmlLibrary::Status fileStatus =
            XmlLibrary::evaluateFile(filePath(), key, codes, read, &fileWhy);
        if (fileStatus != status ||
            (status == XmlLibrary::Status::kOk && !sameEvents(read, capped))) {
            std::abort();
        }
        if (status == XmlLibrary::Status::kOk) {
            lua_State* L = state();
            lua_settop(L, 0);
            const int pushed = XmlLibrary::pushTree(L, read);
            if (pushed != 0 && (pushed != 1 || !lua_istable(L, -1))) {
                std::abort();
            }
            lua_settop(L, 0);
            static int runs = 0;
            if (++runs % 64 == 0) {
                lua_gc(L, LUA_GCCOLLECT, 0);
            }
        }
        read.release();
    }
    capped.release();
    uncapped.release();
    return 0;
}
