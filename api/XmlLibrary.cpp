/*
 * Backs the script "xml" table: eval and load turn a text or a file into nested tables, _save
 * writes a text to a file, encode applies the shared code table, and registerCode adds to it.
 * Events from XmlEvaluator go into an XmlBuffer that lives inside a script value, so a script
 * error raised midway leaves it to the collector. pushTree then rebuilds the tree from those
 * events. File loading reads through DataFileReader, decodes with SaveCodec and caps nesting
 * depth. Saving writes through DurableFileWriter, using the directory set by setSaveDirectory.
 */
#include "api/XmlLibrary.h"

extern "C" {
#include <lauxlib.h>
}

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "formats/DataFileReader.h"
#include "formats/DurableFileWriter.h"
#include "formats/SaveCodec.h"
#include "formats/ScriptScramble.h"
#include "api/XmlBuffer.h"
#include "formats/XmlCodeTable.h"
#include "api/XmlEvaluator.h"

namespace {

// Registry name of the buffer metatable, shared by every buffer value.
const char* const kBufferType = "qmd.XmlBuffer";

// The one directory saveFile may create (XmlLibrary::setSaveDirectory), and whether it is a
// private one (made with its missing parents, mode 0700).
std::string gSaveDirectory;
bool gSaveDirectoryIsPrivate = false;

// The __gc handler: the userdata memory belongs to Lua, so only the storage behind it is freed
// here.
int collectBuffer(lua_State* L) {
    auto* buffer = static_cast<XmlBuffer*>(lua_touserdata(L, 1));
    buffer->release();
    return 0;
}

// A buffer owned by a new script value on top of the stack: it is freed when the value is
// collected, so a script error cannot leak it.
XmlBuffer* newBuffer(lua_State* L) {
    // The object is built in place in memory that Lua owns and collects.
    void* memory = lua_newuserdata(L, sizeof(XmlBuffer));
    auto* buffer = new (memory) XmlBuffer();
    // luaL_newmetatable returns nonzero only when it creates the metatable, so __gc is set once
    // and reused.
    if (luaL_newmetatable(L, kBufferType) != 0) {
        lua_pushcfunction(L, collectBuffer);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    return buffer;
}

// Raises the script error of a failed status (which must not be kOk or kCannotOpen).
int raise(lua_State* L, XmlLibrary::Status status) {
    // luaL_error does not return; the int return only satisfies the signature.
    if (status == XmlLibrary::Status::kTooLarge) {
        return luaL_error(L, "xml ERROR: text too large.");
    }
    return luaL_error(L, "not enough memory");
}

XmlLibrary::Status fromEvaluator(XmlEvaluator::Status status) {
    switch (status) {
        case XmlEvaluator::Status::kOk:
            return XmlLibrary::Status::kOk;
        case XmlEvaluator::Status::kTooLarge:
            return XmlLibrary::Status::kTooLarge;
        case XmlEvaluator::Status::kNoMemory:
        // kTooDeep only arises with a depth limit, which eval never passes; evaluateBytes handles
        // it before calling here.
        case XmlEvaluator::Status::kTooDeep:
            break;
    }
    return XmlLibrary::Status::kNoMemory;
}

// Texts from scripts end at their first zero byte.
std::size_t textLength(const char* text, std::size_t length) {
    // For "ab\0c" of length 4, the result is 2.
    const void* zero = std::memchr(text, '\0', length);
    return zero == nullptr ? length
                           : static_cast<std::size_t>(static_cast<const char*>(zero) - text);
}

}  // namespace

const luaL_Reg XmlLibrary::kFunctions[] = {
    {"eval", eval},
    {"load", load},
    {"_save", save},
    {"encode", encode},
    {"registerCode", registerCode},
    {nullptr, nullptr},
};

int XmlLibrary::open(lua_State* L) {
    XmlCodeTable::shared();
    // luaL_register leaves the xml table on the stack, and that table is the one result.
    luaL_register(L, "xml", kFunctions);
    return 1;
}

XmlLibrary::Status XmlLibrary::evaluateFile(const char* path, unsigned char key,
                                            const XmlCodeTable& codes, XmlBuffer& events,
                                            const char** why) {
    std::string data;
    DataFileReader reader;
    reader.read(path, data);
    // Only the refusal statuses set why; an unopenable file is kCannotOpen so that load can return
    // nil quietly.
    switch (reader.status()) {
        case DataFileReader::Status::kOk:
            break;
        case DataFileReader::Status::kCannotOpen:
            return Status::kCannotOpen;
        case DataFileReader::Status::kNoMemory:
            return Status::kNoMemory;
        case DataFileReader::Status::kNotRegular:
        case DataFileReader::Status::kTooLarge:
        case DataFileReader::Status::kCannotRead:
            if (why != nullptr) {
                *why = reader.why();
            }
            return Status::kRefused;
    }
    try {
        const std::size_t length = data.size();
        // The extra zero byte gives room to evaluateBytes, which writes data[length]; push_back
        // sits inside the try because it can throw bad_alloc.
        data.push_back('\0');
        return evaluateBytes(&data[0], length, key, codes, events, why);
    } catch (const std::bad_alloc&) {
        return Status::kNoMemory;
    }
}

XmlLibrary::Status XmlLibrary::evaluateBytes(char* data, std::size_t length, unsigned char key,
                                             const XmlCodeTable& codes, XmlBuffer& events,
                                             const char** why) {
    static_assert(kMaxFileDepth == 256, "the refusal text names the depth");
    // data must hold length + 1 bytes. The zero goes in before decoding, and strlen afterwards
    // makes the text end at its first zero byte.
    data[length] = '\0';
    SaveCodec::decodeInPlace(data, length, key);
    const XmlEvaluator::Status status =
        XmlEvaluator::run(data, std::strlen(data), codes, events, kMaxFileDepth);
    // kTooDeep becomes a refusal with a reason rather than an error.
    if (status == XmlEvaluator::Status::kTooDeep) {
        if (why != nullptr) {
            *why = "nested deeper than 256 elements";
        }
        return Status::kRefused;
    }
    return fromEvaluator(status);
}

bool XmlLibrary::saveFile(std::string_view text, const char* path, unsigned char key) {
    try {
        // A bad_alloc from the copy or the encoding is reported on stderr as a failed save; an
        // empty directory setting passes nullptr.
        const std::string data = SaveCodec::encodeSaveData(std::string(text), key);
        return DurableFileWriter::write(path, data,
                                        gSaveDirectory.empty() ? nullptr : gSaveDirectory.c_str(),
                                        gSaveDirectoryIsPrivate);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "quelmarind: cannot save %s: not enough memory\n", path);
        return false;
    }
}

void XmlLibrary::setSaveDirectory(const char* directory, bool isPrivate) {
    // A null directory clears both the setting and its private flag.
    gSaveDirectory = directory != nullptr ? directory : "";
    gSaveDirectoryIsPrivate = directory != nullptr && isPrivate;
}

XmlLibrary::Status XmlLibrary::encodeText(std::string_view text, const XmlCodeTable& codes,
                                          XmlBuffer& out) {
    try {
        std::string encoded;
        // A failed append leaves out unchanged and reports kNoMemory.
        codes.encode(text, encoded);
        return out.append(encoded.data(), encoded.size()) ? Status::kOk : Status::kNoMemory;
    } catch (const std::bad_alloc&) {
        return Status::kNoMemory;
    }
}

int XmlLibrary::pushTree(lua_State* L, const XmlBuffer& events) {
    // The stack from base holds: the xml table, xml.str or nil, the keys "__index" and
    // "__tostring", and the ancestors table; above them sit only the current element and its few
    // temporaries.
    luaL_checkstack(L, 12, "xml");
    const int base = lua_gettop(L);
    const int xmlTable = base + 1;
    const int str = base + 2;
    const int indexKey = base + 3;
    const int tostringKey = base + 4;
    const int ancestors = base + 5;
    lua_getglobal(L, "xml");
    if (lua_istable(L, xmlTable)) {
        lua_getfield(L, xmlTable, "str");
    } else {
        lua_pushnil(L);
    }
    lua_pushliteral(L, "__index");
    lua_pushliteral(L, "__tostring");
    lua_newtable(L);
    // Element metatables get __tostring only when xml.str exists.
    const bool hasTostring = !lua_isnil(L, str);

    // The current element is on top of the stack; the open elements are kept by depth in the
    // ancestors table, so depth costs no stack slots.
    int depth = 0;
    std::size_t offset = 0;
    XmlEvaluator::Event event;
    while (XmlEvaluator::read(events, offset, event)) {
        switch (event.type) {
            case XmlEvaluator::Event::kOpen: {
                // The array part is sized for the entries and the hash part for the attributes
                // plus the name, since Lua keeps key 0 in the hash part.
                lua_createtable(L, static_cast<int>(event.contentCount),
                                static_cast<int>(event.attributeCount) + 1);
                // Each element gets its own metatable, whose __index is the xml table.
                lua_createtable(L, 0, 2);
                lua_pushvalue(L, indexKey);
                lua_pushvalue(L, xmlTable);
                lua_rawset(L, -3);
                if (hasTostring) {
                    lua_pushvalue(L, tostringKey);
                    lua_pushvalue(L, str);
                    lua_rawset(L, -3);
                }
                lua_setmetatable(L, -2);
                if (event.hasName) {
                    lua_pushlstring(L, event.name.data(), event.name.size());
                    lua_rawseti(L, -2, 0);
                }
                lua_pushvalue(L, -1);
                // ancestors[depth] records the element so that a close can fetch its parent back.
                lua_rawseti(L, ancestors, ++depth);
                // For a child, the stack holds the parent and then the child: a copy of the child
                // goes into the parent at its index, and the parent is removed, leaving the child
                // on top.
                if (depth > 1) {
                    lua_pushvalue(L, -1);
                    lua_rawseti(L, -3, static_cast<int>(event.index));
                    lua_remove(L, -2);
                }
                break;
            }
            case XmlEvaluator::Event::kAttribute:
                lua_pushlstring(L, event.name.data(), event.name.size());
                lua_pushlstring(L, event.value.data(), event.value.size());
                lua_rawset(L, -3);
                break;
            case XmlEvaluator::Event::kText:
                lua_pushlstring(L, event.name.data(), event.name.size());
                // Text goes into the current element at its index.
                lua_rawseti(L, -2, static_cast<int>(event.index));
                break;
            case XmlEvaluator::Event::kClose:
                // The closed element is dropped; its parent, already linked to it, comes back from
                // ancestors.
                lua_pop(L, 1);
                --depth;
                if (depth > 0) {
                    lua_rawgeti(L, ancestors, depth);
                }
                break;
        }
    }
    // An element left open without a close event is still on the stack.
    if (depth > 0) {
        lua_pop(L, 1);
    }
    // ancestors[1] is the root; nil means the text held no tag, which gives no result.
    lua_rawgeti(L, ancestors, 1);
    if (lua_isnil(L, -1)) {
        lua_settop(L, base);
        return 0;
    }
    // The root takes the xml table's slot, and everything above it is dropped.
    lua_replace(L, base + 1);
    lua_settop(L, base + 1);
    return 1;
}

int XmlLibrary::eval(lua_State* L) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    // The buffer userdata lands at index 2 and stays on the stack while pushTree builds above it,
    // so it cannot be collected midway.
    lua_settop(L, 1);
    XmlBuffer* events = newBuffer(L);
    const Status status = fromEvaluator(
        XmlEvaluator::run(text, textLength(text, length), XmlCodeTable::shared(), *events));
    if (status != Status::kOk) {
        return raise(L, status);
    }
    return pushTree(L, *events);
}

int XmlLibrary::load(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    XmlBuffer* events = newBuffer(L);
    const char* why = "";
    const Status status =
        evaluateFile(path, ScriptScramble::defaultKey(), XmlCodeTable::shared(), *events, &why);
    // A file that cannot be opened gives a single nil.
    if (status == Status::kCannotOpen) {
        lua_pushnil(L);
        return 1;
    }
    // A refused file is reported and yields nil and the reason.
    if (status == Status::kRefused) {
        DataFileReader::report(path, why);
        lua_pushnil(L);
        lua_pushstring(L, why);
        return 2;
    }
    if (status != Status::kOk) {
        return raise(L, status);
    }
    return pushTree(L, *events);
}

int XmlLibrary::save(lua_State* L) {
    // Any argument count other than two returns nothing.
    if (lua_gettop(L) != 2) {
        return 0;
    }
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const char* path = luaL_checkstring(L, 2);
    lua_pushboolean(L, saveFile(std::string_view(text, textLength(text, length)), path,
                                ScriptScramble::defaultKey()));
    return 1;
}

int XmlLibrary::encode(lua_State* L) {
    // Any argument count other than one returns nothing; the output goes through a collectable
    // buffer, so a raised error leaves its storage to the collector.
    if (lua_gettop(L) != 1) {
        return 0;
    }
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    XmlBuffer* out = newBuffer(L);
    const Status status =
        encodeText(std::string_view(text, textLength(text, length)), XmlCodeTable::shared(), *out);
    if (status != Status::kOk) {
        return raise(L, status);
    }
    lua_pushlstring(L, out->data(), out->size());
    return 1;
}

int XmlLibrary::registerCode(lua_State* L) {
    std::size_t decodedLength = 0;
    std::size_t encodedLength = 0;
    const char* decoded = luaL_checklstring(L, 1, &decodedLength);
    const char* encoded = luaL_checklstring(L, 2, &encodedLength);
    // add returning false means the code already exists; errors are raised only after the try
    // block has finished.
    enum { kAdded, kExists, kNoMemory } result = kAdded;
    try {
        if (!XmlCodeTable::shared().add(
                std::string_view(decoded, textLength(decoded, decodedLength)),
                std::string_view(encoded, textLength(encoded, encodedLength)))) {
            result = kExists;
        }
    } catch (const std::bad_alloc&) {
        result = kNoMemory;
    }
    if (result == kExists) {
        return luaL_error(L, "xml ERROR: code already exists.");
    }
    if (result == kNoMemory) {
        return luaL_error(L, "not enough memory");
    }
    return 0;
}
