#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "formats/DataFileReader.h"
#include "formats/DurableFileWriter.h"
#include "formats/SaveCodec.h"
#include "formats/ScriptScramble.h"
#include "formats/XmlCodeTable.h"
#include "api/XmlLibrary.h"

namespace {

// Lua helpers of the tests: show(v) writes an element tree as name{attributes}[content].
const char* kHelpers = R"lua(
function show(v)
    if type(v) ~= "table" then
        return type(v) == "string" and string.format("%q", v) or tostring(v)
    end
    local keys, parts, items = {}, {}, {}
    for k in pairs(v) do
        if type(k) == "string" then keys[#keys + 1] = k end
    end
    table.sort(keys)
    for _, k in ipairs(keys) do parts[#parts + 1] = k .. "=" .. string.format("%q", v[k]) end
    for i = 1, #v do items[i] = show(v[i]) end
    return tostring(v[0]) .. "{" .. table.concat(parts, " ") .. "}[" .. table.concat(items, ",") .. "]"
end
function count(...) return select("#", ...) end
)lua";

class XmlLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_pushcfunction(L, XmlLibrary::open);
        lua_pushstring(L, "xml");
        lua_call(L, 1, 0);
        ASSERT_EQ(luaL_dostring(L, kHelpers), 0);
        lua_pushstring(L, mDir.path().c_str());
        lua_setglobal(L, "dir");
    }
    void TearDown() override {
        lua_close(L);
        XmlLibrary::setSaveDirectory(nullptr);
        DurableFileWriter::sFailStep = nullptr;
        // xml.registerCode changes the table of the whole process: later tests (and a repeated
        // run) start from the table as it was.
        XmlCodeTable::shared() = mSavedCodes;
    }

    // Runs a chunk and gives its first result as a string, or "error: <message>".
    std::string run(const std::string& chunk) {
        lua_settop(L, 0);
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            return std::string("error: ") + lua_tostring(L, -1);
        }
        const char* result = lua_tostring(L, -1);
        return result != nullptr ? result : lua_typename(L, lua_type(L, -1));
    }

    // show() of xml.eval(text), with text passed as a Lua string (zero bytes kept).
    std::string eval(const std::string& text) {
        lua_pushlstring(L, text.data(), text.size());
        lua_setglobal(L, "text");
        return run(
            "if count(xml.eval(text)) == 0 then return 'nothing' end "
            "return show(xml.eval(text))");
    }

    std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A new file each time (truncating one that has data makes some file systems flush it).
    void writeFile(const std::string& path, const std::string& data) {
        std::filesystem::remove(path);
        std::ofstream(path, std::ios::binary) << data;
    }

    // The names in the test's directory, sorted and separated by blanks.
    std::string listing(const std::string& directory) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        std::string out;
        for (const std::string& name : names) {
            out += (out.empty() ? "" : " ") + name;
        }
        return out;
    }

    const XmlCodeTable mSavedCodes = XmlCodeTable::shared();
    lua_State* L = nullptr;
    TempDir mDir;
};

}  // namespace

TEST_F(XmlLibraryTest, EvalBuildsElementTables) {
    struct Case {
        const char* text;
        const char* tree;
    } const cases[] = {
        {"<a x=\"1\"><b/>hi</a>", "a{x=\"1\"}[b{}[],\"hi\"]"},
        {"<a>  hello\n world \r\n</a>", "a{}[\"hello\\\n world\"]"},
        {"<a x=\" 1 2 \" y='q'/>", "a{x=\" 1 2 \" y=\"q\"}[]"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a><!-- <b/> -->x<c></c></a>", "a{}[\"x\",c{}[]]"},
        // Unquoted values lose their last character; tokens without "=" are ignored.
        {"<a x=12 y='' z>", "a{x=\"\" y=\"\"}[]"},
        // End tags are not matched: the first one ends b, the second the root.
        {"<a><b></a>c</b>d<e/>", "a{}[b{}[],\"c\"]"},
        {"<r><i n='1'>one</i><i n='2'>two<j/>three</i></r>",
         "r{}[i{n=\"1\"}[\"one\"],i{n=\"2\"}[\"two\",j{}[],\"three\"]]"},
        // Unterminated tags, quotes, comments and sections end with the text.
        {"<a x=\"1\"", "a{x=\"1\"}[]"},
        {"<a x=\"1>text", "a{x=\"1>tex\"}[]"},
        {"<a>x<!-- never", "a{}[\"x\"]"},
        {"<a><![CDATA[abc", "a{}[\"abc\"]"},
        {"<a><b><c>", "a{}[b{}[c{}[]]]"},
        {"<", "nil{}[]"},
        {"<>x</>", "nil{}[\"x\"]"},
        // Texts without elements give nothing.
        {"", "nothing"},
        {"just text", "nothing"},
        {"</a>", "nothing"},
        {"<!-- only -->", "nothing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eval(c.text), c.tree) << c.text;
    }
    EXPECT_EQ(run("local t = xml.eval('<a x=\"1\"><b/>hi</a>') "
                  "return type(t.x) .. t[1][0] .. t[2] .. tostring(t[3])"),
              "stringbhinil");
}

TEST_F(XmlLibraryTest, CdataAndReferences) {
    struct Case {
        const char* text;
        const char* tree;
    } const cases[] = {
        // Markup and blanks at the ends stay; references and entities are decoded.
        {"<a><![CDATA[ <b>&amp;&#065; ]]></a>", "a{}[\" <b>&A \"]"},
        {"<a>x<![CDATA[ y ]]>z</a>", "a{}[\"x\",\" y \",\"z\"]"},
        // An empty section with nothing collected ends the text.
        {"<a>b<c/><![CDATA[]]><d/></a>", "a{}[\"b\",c{}[]]"},
        {"<a>x&#065;y</a>", "a{}[\"xAy\"]"},
        {"<a>x&#65;y</a>", "a{}[\"x&#65;y\"]"},
        // Replacing stops at the first reference of another form.
        {"<a>&#065;&#66;&#067;</a>", "a{}[\"A&#66;&#067;\"]"},
        {"<a>&#321;&#066</a>", "a{}[\"A&#066\"]"},
        {"<a t='&#097;&#98;'/>", "a{t=\"a&#98;\"}[]"},
        // "&#" at the very end of a text or value.
        {"<a>ab&#", "a{}[\"ab&#\"]"},
        {"<a>ab&#06", "a{}[\"ab&#06\"]"},
        {"<a t='&#'/>", "a{t=\"&#\"}[]"},
        // Entities in reverse registration order: "&amp;" last.
        {"<a>&lt;&gt;&quot;&apos;&amp;</a>", "a{}[\"<>\\\"'&\"]"},
        {"<a v=\"&amp;lt;\">&amp;amp;</a>", "a{v=\"&lt;\"}[\"&amp;\"]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eval(c.text), c.tree) << c.text;
    }
    // "&#000;" gives a zero byte inside the string.
    EXPECT_EQ(run("local t = xml.eval('<a>x&#000;y</a>') return #t[1] .. t[1]:byte(2)"), "30");
}

TEST_F(XmlLibraryTest, StructureBytesInTheTextAreTakenForStructure) {
    // A text token that begins with the "element ended" byte ends the element.
    EXPECT_EQ(eval("<a><b>\x1Bx</b>y</a>"), "a{}[b{}[]]");
}

TEST_F(XmlLibraryTest, EvalTextEndsAtItsFirstZeroByte) {
    EXPECT_EQ(eval(std::string("<a>x\0<b/></a>", 13)), "a{}[\"x\"]");
    EXPECT_EQ(eval(std::string("\0<a/>", 5)), "nothing");
}

TEST_F(XmlLibraryTest, HugeAndDeepTextsNeedNoStack) {
    // Megabytes without "<".
    EXPECT_EQ(run("return count(xml.eval(string.rep('x ', 2 * 1024 * 1024)))"), "0");
    // Tens of thousands of nested elements, closed or not.
    const char* depth = R"lua(
        local t = xml.eval(%s)
        local n = 0
        while t do n = n + 1; t = t[1] end
        return n)lua";
    char chunk[512];
    std::snprintf(chunk, sizeof chunk, depth, "string.rep('<a>', 100000)");
    EXPECT_EQ(run(chunk), "100000");
    std::snprintf(chunk, sizeof chunk, depth,
                  "string.rep('<a k=\"v\">', 50000) .. string.rep('</a>', 50000)");
    EXPECT_EQ(run(chunk), "50000");
    EXPECT_EQ(run("collectgarbage() return 'ok'"), "ok");
}

TEST_F(XmlLibraryTest, ElementsHaveTheirOwnMetatables) {
    EXPECT_EQ(run("local t = xml.eval('<a><b/></a>') "
                  "local m, n = getmetatable(t), getmetatable(t[1]) "
                  "return tostring(m.__index == xml and n.__index == xml and m ~= n "
                  "and m.__tostring == nil and t.encode == xml.encode)"),
              "true");
    // __tostring is xml.str as it is when the element is built.
    EXPECT_EQ(run("local before = xml.eval('<a/>') "
                  "xml.str = function(e) return 'E:' .. e[0] end "
                  "local t = xml.eval('<a><b/></a>') "
                  "xml.str = nil "
                  "return tostring(t) .. tostring(t[1]) .. tostring(tostring(before) == 'E:a')"),
              "E:aE:bfalse");
}

TEST_F(XmlLibraryTest, EncodeEscapesEntitiesAndHighBytes) {
    EXPECT_EQ(run("return xml.encode('a<b & \\233')"), "a&lt;b &amp; &#233;");
    EXPECT_EQ(run("return xml.encode('\"\\'>&lt;')"), "&quot;&apos;&gt;&amp;lt;");
    EXPECT_EQ(run("return xml.encode(12)"), "12");
    // Exactly one argument, or nothing happens.
    EXPECT_EQ(run("return count(xml.encode()) .. count(xml.encode('a', 'b'))"), "00");
    EXPECT_EQ(run("return select(2, pcall(xml.encode, {}))"),
              "bad argument #1 to '?' (string expected, got table)");
    // Encoding then evaluating gives the text back.
    EXPECT_EQ(run("local s = 'x < y & \"z\" \\'w\\' > \\200\\255' "
                  "return tostring(xml.eval('<a>' .. xml.encode(s) .. '</a>')[1] == s)"),
              "true");
}

TEST_F(XmlLibraryTest, RegisteredCodesAreSharedAndUnique) {
    EXPECT_EQ(run("return select(2, pcall(xml.registerCode, '&', '&and;'))"),
              "xml ERROR: code already exists.");
    EXPECT_EQ(run("return select(2, pcall(xml.registerCode, 'x'))"),
              "bad argument #2 to '?' (string expected, got no value)");
    const std::size_t before = XmlCodeTable::shared().size();
    // Added entities are not escaped again by "&", and decode before "&amp;".
    EXPECT_EQ(
        run("xml.registerCode('\\194\\169', '&copy;') "
            "return xml.encode('a&\\194\\169') .. '|' .. xml.eval('<a>&amp;copy;&copy;</a>')[1]"),
        "a&amp;&copy;|&copy;\xC2\xA9");
    EXPECT_EQ(XmlCodeTable::shared().size(), before + 1);

    // Another state shares the table; opening the library again adds nothing.
    lua_State* other = luaL_newstate();
    luaL_openlibs(other);
    lua_pushcfunction(other, XmlLibrary::open);
    lua_pushstring(other, "xml");
    lua_call(other, 1, 1);
    EXPECT_TRUE(lua_istable(other, -1));
    ASSERT_EQ(luaL_dostring(other, "return xml.encode('\\194\\169')"), 0);
    EXPECT_STREQ(lua_tostring(other, -1), "&copy;");
    lua_close(other);
    EXPECT_EQ(XmlCodeTable::shared().size(), before + 1);
    EXPECT_EQ(run("return select(2, pcall(xml.registerCode, '\\194\\169', '&c;'))"),
              "xml ERROR: code already exists.");
}

// Decoding as one replacement pass per pair, last registered first.
std::string decodeByPasses(const XmlCodeTable& codes, std::string text) {
    for (std::size_t i = codes.size(); i-- > 0;) {
        const std::string& from = codes.pair(i).second;
        const std::string& to = codes.pair(i).first;
        if (from.empty()) {
            continue;
        }
        std::string out;
        std::size_t pos = 0;
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, pos)) {
            out += text.substr(pos, at - pos) + to;
            pos = at + from.size();
        }
        text = out + text.substr(pos);
    }
    return text;
}

TEST(XmlCodeTable, EntityTablesDecodeAsOnePassPerPair) {
    XmlCodeTable codes;
    ASSERT_TRUE(codes.add("\xC2\xA9", "&copy;"));
    ASSERT_TRUE(codes.add("<<", "&lt;"));  // a second pair for "&lt;": the later one wins
    const char* texts[] = {
        "&amp;lt;",   "&&lt;;",     "&lt&gt;",
        "a;&amp",     "&;",         "&x;&lt;",
        "&amp;amp;&", ";;&&&quot;", "&apos;&quot;&gt;&lt;&amp;&copy;",
        "&copy",      "&&copy;;",   "plain",
        "",           "&",          "&lt;&lt",
    };
    std::string out;
    for (const char* text : texts) {
        codes.decode(text, out);
        EXPECT_EQ(out, decodeByPasses(codes, text)) << text;
    }
    // A pair whose decoded form could build an earlier pair's entity: still one pass per pair.
    ASSERT_TRUE(codes.add("&am", "&X;"));
    for (const char* text : {"&X;p;", "&X;&X;p;", "&amp;&X;"}) {
        codes.decode(text, out);
        EXPECT_EQ(out, decodeByPasses(codes, text)) << text;
    }
    codes.decode("&X;p;", out);
    EXPECT_EQ(out, "&");
}

TEST(XmlCodeTable, DecodesInReverseAndEncodesInOrder) {
    XmlCodeTable codes;
    ASSERT_EQ(codes.size(), 5u);
    EXPECT_FALSE(codes.add("<", "&LT;"));
    EXPECT_TRUE(codes.add("amp", "&A;"));
    std::string out;
    // "&" is escaped first, then "amp" inside "&amp;" too: the rules apply one after another.
    codes.encode("&", out);
    EXPECT_EQ(out, "&&A;;");
    codes.decode("&&A;;", out);
    EXPECT_EQ(out, "&");
    // Empty forms never match.
    EXPECT_TRUE(codes.add("", "&empty;"));
    EXPECT_TRUE(codes.add("z", ""));
    codes.encode("az", out);
    EXPECT_EQ(out, "a");
    codes.decode("az&empty;", out);
    EXPECT_EQ(out, "az");
}

TEST_F(XmlLibraryTest, ArgumentChecks) {
    EXPECT_EQ(run("return select(2, pcall(xml.eval))"),
              "bad argument #1 to '?' (string expected, got no value)");
    EXPECT_EQ(run("return select(2, pcall(xml.load, {}))"),
              "bad argument #1 to '?' (string expected, got table)");
    EXPECT_EQ(run("return select(2, pcall(xml._save, 'x', true))"),
              "bad argument #2 to '?' (string expected, got boolean)");
    // A light userdata is not taken for a text.
    lua_settop(L, 0);
    lua_getglobal(L, "xml");
    lua_getfield(L, -1, "eval");
    lua_pushlightuserdata(L, this);
    EXPECT_NE(lua_pcall(L, 1, 0, 0), 0);
    EXPECT_STREQ(lua_tostring(L, -1), "bad argument #1 to '?' (string expected, got userdata)");
}

TEST_F(XmlLibraryTest, SaveWritesScrambledFilesThatLoadReads) {
    const unsigned char key = ScriptScramble::defaultKey();
    const std::string text =
        "<save level=\"3\" name=\"&lt;me&gt;\">\r\n<item>r&#233;</item></save>";
    lua_pushlstring(L, text.data(), text.size());
    lua_setglobal(L, "text");
    EXPECT_EQ(run("return tostring(xml._save(text, dir .. '/s.dat'))"), "true");
    EXPECT_EQ(readFile(mDir.path("s.dat")), SaveCodec::encodeSaveData(text, key));
    EXPECT_EQ(run("return show(xml.load(dir .. '/s.dat'))"),
              "save{level=\"3\" name=\"<me>\"}[item{}[\"r\xE9\"]]");
    // A plain file loads unchanged.
    std::ofstream(mDir.path("plain.xml")) << text;
    EXPECT_EQ(run("return tostring(show(xml.load(dir .. '/plain.xml')) == show(xml.eval(text)))"),
              "true");

    // An empty text: exactly the marker, which loads as a text without elements.
    EXPECT_EQ(run("xml._save('', dir .. '/empty.dat') return count(xml.load(dir .. '/empty.dat'))"),
              "0");
    EXPECT_EQ(readFile(mDir.path("empty.dat")), "QMD#");
    // A zero byte ends the saved text.
    EXPECT_EQ(
        run("xml._save('<a/>\\0<b/>', dir .. '/z.dat') return show(xml.load(dir .. '/z.dat'))"),
        "a{}[]");
    EXPECT_EQ(readFile(mDir.path("z.dat")).size(), 8u);

    // Wrong argument counts do nothing and return nothing; an unwritable path gives false.
    EXPECT_EQ(run("return count(xml._save('<a/>')) .. count(xml._save('<a/>', dir .. '/n.dat', 1)) "
                  ".. tostring(xml._save('<a/>', dir .. '/no/such/dir/x.dat'))"),
              "00false");
    EXPECT_FALSE(std::filesystem::exists(mDir.path("n.dat")));
}

TEST_F(XmlLibraryTest, LoadFailures) {
    EXPECT_EQ(run("return tostring(xml.load(dir .. '/missing.xml'))"), "nil");
    EXPECT_EQ(run("return tostring(xml.load(dir))"), "nil");
    EXPECT_EQ(run("return count(xml.load(dir .. '/missing.xml'))"), "1");
    // Files shorter than the marker are plain text.
    std::ofstream(mDir.path("short.xml")) << "QMD";
    EXPECT_EQ(run("return count(xml.load(dir .. '/short.xml'))"), "0");
    // Scrambled with another key: other bytes, never an error.
    const std::string other = SaveCodec::encodeSaveData("<a x='1'>text</a>", 0x5A);
    std::ofstream(mDir.path("other.dat"), std::ios::binary) << other;
    EXPECT_EQ(run("return tostring((pcall(xml.load, dir .. '/other.dat')))"), "true");
}

// What sits at a load path may be no data file at all. Each of these is refused at once,
// before a byte is read (a FIFO would hold a waiting open(), /dev/zero never ends, a huge
// nested file would cost seconds and a gigabyte as a tree): nil, the reason, and one line on
// standard error.
TEST_F(XmlLibraryTest, LoadRefusesWhatIsNoDataFile) {
    ASSERT_EQ(mkfifo(mDir.path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", mDir.path("zero").c_str()), 0);
    std::filesystem::create_directory(mDir.path("folder"));
    writeFile(mDir.path("huge"), "<a/>");
    ASSERT_EQ(truncate(mDir.path("huge").c_str(), DataFileReader::kMaxSize + 1), 0);
    // A few megabytes of nesting, in the scrambled form of a save.
    std::string deep = "<quelmarind version=\"1\">";
    for (int i = 0; i < 1000000; ++i) {
        deep += "<a>";
    }
    writeFile(mDir.path("deep"), SaveCodec::encodeSaveData(deep, ScriptScramble::defaultKey()));
    // One level deeper than the cap, and exactly at it.
    auto nested = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) {
            text += "<e>";
        }
        return text;
    };
    writeFile(mDir.path("over"), nested(XmlLibrary::kMaxFileDepth + 1));
    writeFile(mDir.path("at"), nested(XmlLibrary::kMaxFileDepth));

    struct Case {
        const char* name;
        const char* why;
    } const cases[] = {
        {"fifo", "not a regular file"},
        {"zero", "not a regular file"},
        {"folder", "not a regular file"},
        {"huge", "larger than 16 MiB"},
        {"deep", "nested deeper than 256 elements"},
        {"over", "nested deeper than 256 elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(std::string("local t, why = xml.load(dir .. '/") + c.name +
                      "') return tostring(t) .. ', ' .. tostring(why)"),
                  std::string("nil, ") + c.why);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "quelmarind: cannot load " + mDir.path(c.name) + ": " + c.why + "\n");
    }
    EXPECT_EQ(run("local t, n = xml.load(dir .. '/at'), 0 "
                  "while t do n = n + 1; t = t[1] end return n"),
              "256");
    EXPECT_EQ(DataFileReader().check(mDir.path("at").c_str()), DataFileReader::Status::kOk);
}

// A save cut short anywhere, or with any byte changed, loads as some tree or as nothing:
// never a script error, never a crash (the game then tells a whole save from a damaged one).
TEST_F(XmlLibraryTest, CutAndChangedSavesLoadOrGiveNothing) {
    const std::string text =
        "<quelmarind version=\"1\">\n  <options sound=\"on\" music=\"7\"/>\n  <scores>\n"
        "    <entry score=\"1250\" levels=\"3\"/>\n  </scores>\n  <end/>\n</quelmarind>\n";
    const std::string save = SaveCodec::encodeSaveData(text, ScriptScramble::defaultKey());
    const std::string path = mDir.path("quelmarind.sav");
    const char* check =
        "local ok, t = pcall(xml.load, dir .. '/quelmarind.sav') "
        "return tostring(ok) .. ' ' .. (type(t) == 'table' and 'table' or 'nothing')";
    std::vector<std::string> damaged;
    for (std::size_t length = 0; length < save.size(); ++length) {
        damaged.push_back(save.substr(0, length));
    }
    for (std::size_t at = 0; at < save.size(); ++at) {
        for (unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::string changed = save;
            changed[at] = static_cast<char>(changed[at] ^ flip);
            damaged.push_back(changed);
        }
    }
    for (const std::string& data : damaged) {
        writeFile(path, data);
        const std::string result = run(check);
        EXPECT_TRUE(result == "true table" || result == "true nothing") << result;
    }
    writeFile(path, save);
    EXPECT_EQ(run(check), "true table");
}

// The failure of each step of a save: false, one line on standard error, the old file as it
// was and no temporary file left. Only a failed flush of the directory, after the rename,
// leaves the new file (it may not last through a power cut, so that is a failure too).
TEST_F(XmlLibraryTest, FailedSavesKeepTheOldFileAndLeaveNothingBehind) {
    using Step = DurableFileWriter::Step;
    static Step failing;
    const std::string path = mDir.path("s.dat");
    const unsigned char key = ScriptScramble::defaultKey();
    struct Case {
        Step step;
        const char* message;
        bool replaced;
    } const cases[] = {
        {Step::kWrite, "Input/output error", false},
        {Step::kFileSync, "Input/output error (flushing it to the disk)", false},
        {Step::kRename, "Input/output error (renaming it into place)", false},
        {Step::kDirectorySync, "Input/output error (flushing its directory to the disk)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        DurableFileWriter::sFailStep = nullptr;
        ASSERT_EQ(run("return tostring(xml._save('<old/>', dir .. '/s.dat'))"), "true");
        failing = c.step;
        DurableFileWriter::sFailStep = [](Step step) { return step == failing; };
        testing::internal::CaptureStderr();
        EXPECT_EQ(run("return tostring(xml._save('<new/>', dir .. '/s.dat'))"), "false");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "quelmarind: cannot save " + path + ": " + c.message + "\n");
        EXPECT_EQ(readFile(path), SaveCodec::encodeSaveData(c.replaced ? "<new/>" : "<old/>", key));
        EXPECT_EQ(listing(mDir.path()), "s.dat");
    }
}

// A save replaces what is at the path: a regular file keeps its permissions, a symbolic link
// is replaced rather than written through (a link to /dev/zero must not keep the game from
// ever saving again). A directory there is not replaced.
TEST_F(XmlLibraryTest, SavesReplaceTheFileOrLinkAtThePath) {
    writeFile(mDir.path("kept.dat"), "old");
    ASSERT_EQ(chmod(mDir.path("kept.dat").c_str(), 0640), 0);
    ASSERT_EQ(symlink("/dev/zero", mDir.path("link.dat").c_str()), 0);
    std::filesystem::create_directory(mDir.path("folder.dat"));
    EXPECT_EQ(run("return tostring(xml._save('<a/>', dir .. '/kept.dat')) .. "
                  "tostring(xml._save('<a/>', dir .. '/link.dat'))"),
              "truetrue");
    struct stat info;
    ASSERT_EQ(stat(mDir.path("kept.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ASSERT_EQ(lstat(mDir.path("link.dat").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(run("return xml.load(dir .. '/link.dat')[0]"), "a");
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("return tostring(xml._save('<a/>', dir .. '/folder.dat'))"), "false");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot save " + mDir.path("folder.dat")),
              std::string::npos);
    EXPECT_EQ(listing(mDir.path()), "folder.dat kept.dat link.dat");
}

// The save directory is made when a game has none yet: that one directory only (the last
// component of its path), never another missing one.
TEST_F(XmlLibraryTest, SaveCreatesTheMissingSaveDirectoryOnly) {
    XmlLibrary::setSaveDirectory(mDir.path("conf").c_str());
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(run("return tostring(xml._save('<a/>', dir .. '/conf/s.dat'))"), "true");
    struct stat info;
    ASSERT_EQ(stat(mDir.path("conf").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0755u & ~mask);
    EXPECT_EQ(run("return xml.load(dir .. '/conf/s.dat')[0]"), "a");

    std::filesystem::remove_all(mDir.path("conf"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("return tostring(xml._save('<a/>', dir .. '/other/s.dat')) .. "
                  "tostring(xml._save('<a/>', dir .. '/conf/sub/s.dat'))"),
              "falsefalse");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(listing(mDir.path()), "");

    // Without a save directory (or with one whose parent is missing) nothing is made.
    XmlLibrary::setSaveDirectory(mDir.path("app/conf").c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("return tostring(xml._save('<a/>', dir .. '/app/conf/s.dat'))"), "false");
    XmlLibrary::setSaveDirectory(nullptr);
    EXPECT_EQ(run("return tostring(xml._save('<a/>', dir .. '/conf/s.dat'))"), "false");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(listing(mDir.path()), "");
}
