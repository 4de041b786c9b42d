/*
 * Tests DiffFileReader, which reads an XML document whose first element gives a design width and
 * height and whose child elements each give a region, then scales those regions to the picture and
 * widget sizes it is called with. Cases go through readBytes, either into a caller's list or by
 * default into gDiffRegions, and through readFile, which also accepts scrambled files and can
 * report why it refuses a path. Every refusal is checked to leave the output list empty. The float
 * truncation helper is tested on its own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempAppDir.h"
#include "game/DiffFileReader.h"
#include "game/DiffRegion.h"
#include "formats/SaveCodec.h"
#include "formats/ScriptScramble.h"

namespace {

// A plain copy of a region's rectangle, so that expected results can be written as brace lists.
struct Rect {
    int x;
    int y;
    int w;
    int h;
};

std::vector<Rect> rects(const std::vector<DiffRegion>& regions) {
    std::vector<Rect> out;
    for (const DiffRegion& r : regions) {
        out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// Joins a list into one string such as "(1,2,3,4)(5,6,7,8)", so that a failing comparison shows
// every rectangle at once.
std::string describe(const std::vector<Rect>& list) {
    std::string text;
    for (const Rect& r : list) {
        text += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) +
                "," + std::to_string(r.h) + ")";
    }
    return text;
}

// Passes the string's own length, so the document need not end in a null byte.
bool read(const std::string& xml, int pw, int ph, int wh, std::vector<DiffRegion>& out) {
    return DiffFileReader::readBytes(xml.data(), xml.size(), pw, ph, wh, out);
}

struct ScaleCase {
    const char* name;
    const char* xml;
    int pictureWidth;
    int pictureHeight;
    int widgetHeight;
    std::vector<Rect> expected;
};

// The expectations show how values are stored: x and y wrap as signed 16-bit values (32768 becomes
// -32768), while w and h wrap as unsigned ones (-3 becomes 65533, 65536 becomes 0), and 70000
// keeps its low 16 bits, 4464. Attributes read as atoi reads them: leading spaces and signs count,
// trailing text is ignored, and text without digits reads 0.
TEST(DiffFileReaderTest, ScalesRegionsToThePictureAndWidget) {
    // In the half scale case, 7 * 0.5 = 3.5 and -7 * 0.5 = -3.5 give 3 and -3, and w 1 becomes 0.
    // In the taller picture case, y 30 plus the offset -20 gives 10. In the saturated products
    // case, 2e9 * 2 passes INT32_MAX, whose low 16 bits read back as x -1.
    const ScaleCase cases[] = {
        {"design size",
         R"(<r w="240" h="160"><a x="10" y="20" w="30" h="40"/></r>)",
         240,
         160,
         160,
         {{10, 20, 30, 40}}},
        {"double size",
         R"(<r w="240" h="160"><a x="10" y="20" w="30" h="40"/></r>)",
         480,
         320,
         320,
         {{20, 40, 60, 80}}},
        {"bottom cut at design height",
         R"(<r w="240" h="160"><a x="5" y="150" w="20" h="40"/></r>)",
         240,
         160,
         160,
         {{5, 150, 20, 10}}},
        {"missing width reads 0",
         R"(<r w="240" h="160"><a x="10" y="20" h="40"/></r>)",
         240,
         160,
         160,
         {{10, 20, 0, 40}}},
        // Widget 40 higher: T = 20, the bottom limit is 2T + D.h = 200.
        {"taller widget",
         R"(<r w="240" h="160"><a x="1" y="10" w="5" h="30"/><a x="2" y="50" w="5" h="40"/>)"
         R"(<a x="3" y="190" w="5" h="30"/></r>)",
         240,
         160,
         200,
         {{1, 0, 5, 20}, {2, 50, 5, 40}, {3, 190, 5, 10}}},
        // Picture taller than the design's proportions: off = (200 - 160) * -0.5 = -20.
        {"taller picture",
         R"(<r w="240" h="160"><a x="0" y="30" w="8" h="10"/></r>)",
         240,
         200,
         200,
         {{0, 10, 8, 10}}},
        // S = 0.5: every product truncates toward zero, also below zero.
        {"half scale",
         R"(<r w="480" h="320"><a x="7" y="9" w="5" h="3"/><a x="-7" y="0" w="1" h="2"/></r>)",
         240,
         160,
         160,
         {{3, 4, 2, 1}, {-3, 0, 0, 1}}},
        {"atoi forms",
         R"(<r w=" 240xyz" h="160"><a x=" 12abc" y="abc" w="+7" h="-3"/></r>)",
         240,
         160,
         160,
         {{12, 0, 7, 65533}}},
        {"cut to 16 bits",
         R"(<r w="240" h="160"><a x="70000" y="0" w="70000" h="1"/>)"
         R"(<a x="32768" y="0" w="65536" h="1"/></r>)",
         240,
         160,
         160,
         {{4464, 0, 4464, 1}, {-32768, 0, 0, 1}}},
        // 2e9 * 2 saturates at 2^31 - 1 before the cut: 0xFFFF.
        {"saturated products",
         R"(<r w="240" h="160"><a x="2000000000" y="0" w="1" h="1"/></r>)",
         480,
         320,
         320,
         {{-1, 0, 2, 2}}},
        {"saturated attribute",
         R"(<r w="240" h="160"><a x="99999999999999" w="1" h="1"/></r>)",
         240,
         160,
         160,
         {{-1, 0, 1, 1}}},
        {"no regions", R"(<r w="240" h="160"/>)", 240, 160, 160, {}},
        {"any names, other nodes ignored",
         "<?xml version=\"1.0\"?><!-- c --><pic w=\"240\" h=\"160\">text<!-- c -->"
         "<one x=\"1\" y=\"2\" w=\"3\" h=\"4\" z=\"9\"><deeper x=\"50\"/></one>more"
         "<two x=\"5\" y=\"6\" w=\"7\" h=\"8\">inner</two></pic><after w=\"1\"/>",
         240,
         160,
         160,
         {{1, 2, 3, 4}, {5, 6, 7, 8}}},
    };
    for (const ScaleCase& c : cases) {
        std::vector<DiffRegion> regions(3);  // stale content is replaced
        EXPECT_TRUE(read(c.xml, c.pictureWidth, c.pictureHeight, c.widgetHeight, regions))
            << c.name;
        EXPECT_EQ(describe(rects(regions)), describe(c.expected)) << c.name;
        for (const DiffRegion& r : regions) {
            // Regions that have just been read have both flags clear, whatever the list held
            // before.
            EXPECT_FALSE(r.found || r.hinted) << c.name;
        }
    }
}

// Each document fails in a different way: empty or non-XML input, an unclosed or mismatched tag,
// or a first element whose w is missing, zero, negative or not a number. The list starts with two
// entries to show that a refusal clears it rather than leaving it as it was.
TEST(DiffFileReaderTest, RefusesUnreadableDocumentsAndLeavesTheListEmpty) {
    const char* documents[] = {
        "",
        "hello",
        "<!-- only a comment -->",
        R"(<r w="240" h="160"><a x="1")",
        R"(<r w="240" h="160"><a x="1" y="2" w="3" h="4"></r>)",
        R"(<r h="160"><a x="1" y="2" w="3" h="4"/></r>)",
        R"(<r w="0" h="160"><a x="1" y="2" w="3" h="4"/></r>)",
        R"(<r w="-240" h="160"><a x="1" y="2" w="3" h="4"/></r>)",
        R"(<r w="none" h="160"><a x="1" y="2" w="3" h="4"/></r>)",
    };
    for (const char* xml : documents) {
        std::vector<DiffRegion> regions(2);
        EXPECT_FALSE(read(xml, 240, 160, 160, regions)) << xml;
        EXPECT_TRUE(regions.empty()) << xml;
    }
    std::vector<DiffRegion> regions(2);
    // A picture width of 0 is refused even though the document itself is valid.
    EXPECT_FALSE(read(R"(<r w="240" h="160"><a/></r>)", 0, 160, 160, regions));
    EXPECT_TRUE(regions.empty());
}

TEST(DiffFileReaderTest, FillsTheProcessListByDefault) {
    // Without an output argument, readBytes fills the global gDiffRegions. The global is seeded
    // with four entries to prove that they are replaced.
    gDiffRegions.assign(4, DiffRegion{});
    const std::string xml = R"(<r w="240" h="160"><a x="1" y="2" w="3" h="4"/></r>)";
    EXPECT_TRUE(DiffFileReader::readBytes(xml.data(), xml.size(), 240, 160, 160));
    EXPECT_EQ(describe(rects(gDiffRegions)), "(1,2,3,4)");
    // Cleared so that the global does not carry regions into other tests.
    gDiffRegions.clear();
}

TEST(DiffFileReaderTest, ReadsHundredThousandRegions) {
    std::string xml = R"(<r w="240" h="160">)";
    // i runs from 0 to 99999, so the last region is at x = 99999 % 240 = 159 and y = 99999 % 150 =
    // 99.
    for (int i = 0; i < 100000; ++i) {
        xml += "<a x=\"" + std::to_string(i % 240) + "\" y=\"" + std::to_string(i % 150) +
               "\" w=\"3\" h=\"4\"/>";
    }
    xml += "</r>";
    std::vector<DiffRegion> regions;
    ASSERT_TRUE(read(xml, 240, 160, 160, regions));
    ASSERT_EQ(regions.size(), 100000u);
    EXPECT_EQ(describe(rects({regions.back()})), "(159,99,3,4)");
}

// A valid region comes first, followed by 100000 nested elements. The read still fails as a whole,
// and the region already seen is not kept.
TEST(DiffFileReaderTest, RefusesNestingTooDeepForTheParser) {
    std::string xml = R"(<r w="240" h="160"><a x="1" y="2" w="3" h="4"/>)";
    for (int i = 0; i < 100000; ++i) {
        xml += "<n>";
    }
    for (int i = 0; i < 100000; ++i) {
        xml += "</n>";
    }
    xml += "</r>";
    std::vector<DiffRegion> regions(1);
    EXPECT_FALSE(read(xml, 240, 160, 160, regions));
    EXPECT_TRUE(regions.empty());
}

TEST(DiffFileReaderTest, ReadsFilesPlainOrScrambled) {
    TempAppDir dir;
    const std::string xml = R"(<r w="240" h="160"><a x="1" y="2" w="3" h="4"/></r>)";
    dir.write("plain.xml", xml);
    // The second file holds the same document, encoded with SaveCodec and the default
    // ScriptScramble key. readFile must give the same region for both files.
    dir.write("scrambled.xml", SaveCodec::encodeSaveData(xml, ScriptScramble::defaultKey()));
    for (const char* name : {"plain.xml", "scrambled.xml"}) {
        std::vector<DiffRegion> regions;
        EXPECT_TRUE(DiffFileReader::readFile(dir.path(name).c_str(), 240, 160, 160, regions))
            << name;
        EXPECT_EQ(describe(rects(regions)), "(1,2,3,4)") << name;
    }
}

// Each case pairs a path with the exact reason text that readFile writes through its last
// argument. Every case must also leave the list empty.
TEST(DiffFileReaderTest, RefusesMissingOddAndOversizedFiles) {
    TempAppDir dir;
    dir.write("sub/keep", "");
    const std::string huge = dir.path("huge.xml");
    dir.write("huge.xml", R"(<r w="240" h="160"><a x="1" y="2" w="3" h="4"/></r>)");
    // A sparse file one byte over the limit: refused before anything is read.
    ASSERT_EQ(truncate(huge.c_str(), DiffFileReader::kMaxFileSize + 1), 0);
    // A FIFO (whose open would wait for a writer) and an endless device.
    ASSERT_EQ(mkfifo(dir.path("fifo.xml").c_str(), 0644), 0);
    // A link to /dev/zero must be refused as not a regular file rather than read, because the
    // device never ends.
    ASSERT_EQ(symlink("/dev/zero", dir.path("zero.xml").c_str()), 0);
    dir.write("broken.xml", R"(<r w="240" h="160"><a></r>)");
    dir.write("nowidth.xml", R"(<r h="160"><a x="1" y="2" w="3" h="4"/></r>)");
    struct Case {
        std::string path;
        std::string why;
    } const cases[] = {
        {dir.path("missing.xml"), "No such file or directory"},
        {dir.path("sub"), "not a regular file"},
        {huge, "larger than 16 MiB"},
        {dir.path("fifo.xml"), "not a regular file"},
        {dir.path("zero.xml"), "not a regular file"},
        {dir.path("broken.xml"), "not well-formed: Error reading end tag."},
        {dir.path("nowidth.xml"), "no positive width (\"w\") on its first element"},
    };
    for (const Case& c : cases) {
        std::vector<DiffRegion> regions(1);
        std::string why;
        EXPECT_FALSE(DiffFileReader::readFile(c.path.c_str(), 240, 160, 160, regions, &why))
            << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_TRUE(regions.empty()) << c.path;
    }
    std::vector<DiffRegion> regions(1);
    // A null path is refused even when no reason string is asked for.
    EXPECT_FALSE(DiffFileReader::readFile(nullptr, 240, 160, 160, regions));
    EXPECT_TRUE(regions.empty());
}

// Conversion goes toward zero and clamps to the int32 range; NaN maps to 0.
TEST(DiffFileReaderTest, TruncatesFloatsTowardZeroWithSaturation) {
    EXPECT_EQ(DiffFileReader::truncate(2.9f), 2);
    EXPECT_EQ(DiffFileReader::truncate(-2.9f), -2);
    EXPECT_EQ(DiffFileReader::truncate(3e9f), INT32_MAX);
    EXPECT_EQ(DiffFileReader::truncate(-3e9f), INT32_MIN);
    EXPECT_EQ(DiffFileReader::truncate(__builtin_nanf("")), 0);
}

}  // namespace
