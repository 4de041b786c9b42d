/*
 * Tests ScrambledXmlDocument, which loads XML either as plain bytes or as bytes encoded with
 * SaveCodec under its key, into a TinyXML tree. Each case writes its bytes into the fixture's
 * temporary directory, loads them through LoadFile or loadBytes, and checks the resulting tree,
 * the TinyXML error id, or the tooDeep flag. The tests cover line-ending normalisation, failures
 * reported as TinyXML errors, a depth limit that refuses deep nesting before the stack is
 * exhausted, and text that ends inside a multi-byte UTF-8 sequence. treeDepth measures the loaded
 * nesting without recursion, and nested builds inputs of an exact depth.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "formats/SaveCodec.h"
#include "formats/ScrambledXmlDocument.h"

namespace {

// The key used for every scrambled file here; the "other key" case encodes with a different one,
// and that file decodes to no document.
constexpr unsigned char kKey = 0xA7;

class XmlDocumentReader : public ::testing::Test {
  protected:
    // Writes the bytes unchanged and truncates any earlier file, so reusing a name, as the failure
    // loop does with "f.xml", replaces the old contents.
    std::string file(const std::string& name, const std::string& data) {
        const std::string path = mDir.path(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        return path;
    }

    TempDir mDir;
};

// The element nesting of a loaded document, walked without recursion.
int treeDepth(const TiXmlNode* root) {
    // depth counts the current node's ancestors below root, so an element at depth d is nested d+1
    // deep; for "<e><e></e></e>" the walk sees depth 0 then 1 and returns 2.
    int depth = 0;
    int maxDepth = 0;
    const TiXmlNode* node = root->FirstChild();
    while (node != nullptr) {
        if (node->ToElement() != nullptr) {
            maxDepth = std::max(maxDepth, depth + 1);
        }
        if (node->FirstChild() != nullptr) {
            node = node->FirstChild();
            ++depth;
            continue;
        }
        // Climbs until some ancestor has a next sibling; reaching root means every node has been
        // visited.
        while (node != nullptr && node->NextSibling() == nullptr) {
            node = node->Parent();
            --depth;
            if (node == root) {
                return maxDepth;
            }
        }
        if (node != nullptr) {
            node = node->NextSibling();
        }
    }
    return maxDepth;
}

// nested(2) gives "<e><e></e></e>".
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<e>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</e>";
    }
    return text;
}

}  // namespace

TEST_F(XmlDocumentReader, PlainAndScrambledFilesGiveTheSameDocument) {
    // The note attribute mixes CR, CR LF and CR CR LF, which must all end up as single LF
    // characters.
    const std::string text =
        "<?xml version=\"1.0\"?>\r\n<sprites>\r\n  <sprite name=\"hero\" file=\"img/h.png\" "
        "note=\"a\rb\r\nc\r\r\n\"/>\r\n</sprites>\r\n";
    for (const std::string& path :
         {file("plain.xml", text), file("scrambled.xml", SaveCodec::encodeSaveData(text, kKey))}) {
        ScrambledXmlDocument doc(kKey);
        ASSERT_TRUE(doc.LoadFile(path)) << path << ": " << doc.ErrorDesc();
        // The Value of a loaded document is the path it was read from.
        EXPECT_STREQ(doc.Value(), path.c_str());
        const TiXmlElement* sprite = doc.RootElement()->FirstChildElement("sprite");
        ASSERT_NE(sprite, nullptr);
        EXPECT_STREQ(sprite->Attribute("file"), "img/h.png");
        // Descrambled first, then CR LF and lone CR become LF.
        EXPECT_STREQ(sprite->Attribute("note"), "a\nb\nc\n\n");
    }
}

TEST_F(XmlDocumentReader, FailuresAreTinyXmlErrors) {
    struct Case {
        const char* name;
        std::string data;
        int error;
    };
    // "blank" decodes to whitespace only; "other key" decodes with kKey to bytes that TinyXML also
    // reports as an empty document.
    const Case cases[] = {
        {"empty", "", TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY},
        {"marker only", "QMD#", TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY},
        {"blank", SaveCodec::encodeSaveData(" \r\n ", kKey), TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY},
        {"unterminated", "<a><b>", TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE},
        {"other key", SaveCodec::encodeSaveData("<a/>", 0x5A),
         TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY},
    };
    for (const Case& c : cases) {
        ScrambledXmlDocument doc(kKey);
        EXPECT_FALSE(doc.LoadFile(file("f.xml", c.data))) << c.name;
        EXPECT_EQ(doc.ErrorId(), c.error) << c.name << ": " << doc.ErrorDesc();
        // None of these failures come from the depth limit.
        EXPECT_FALSE(doc.tooDeep()) << c.name;
    }
    ScrambledXmlDocument doc(kKey);
    EXPECT_FALSE(doc.LoadFile(mDir.path("missing.xml")));
    EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
    // The directory itself cannot be opened as a file, so it gives the same error as a missing
    // file.
    EXPECT_FALSE(doc.LoadFile(mDir.path()));
    EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
    // A later good load clears the error.
    EXPECT_TRUE(doc.LoadFile(file("ok.xml", "<ok/>")));
    EXPECT_FALSE(doc.Error());
}

TEST_F(XmlDocumentReader, NestingDeeperThanTheLimitIsRefused) {
    ScrambledXmlDocument doc(kKey);
    // With a limit of 8, exactly 8 levels load and 9 are refused.
    doc.setMaxDepth(8);
    ASSERT_TRUE(doc.loadBytes(nested(8).data(), nested(8).size())) << doc.ErrorDesc();
    EXPECT_EQ(treeDepth(&doc), 8);
    EXPECT_FALSE(doc.loadBytes(nested(9).data(), nested(9).size()));
    EXPECT_TRUE(doc.tooDeep());
    EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_PARSING_ELEMENT);
    // A refused load leaves no partial tree behind.
    EXPECT_EQ(doc.FirstChild(), nullptr);

    // Many elements side by side, and tags inside comments, CDATA, attribute values and
    // declarations, do not count as nesting.
    std::string flat = "<?xml version='1.0' encoding=\"x<y>\"?><r>";
    for (int i = 0; i < 50; ++i) {
        // Fifty repetitions put far more than 8 elements side by side, yet only r and i or j nest,
        // so the depth stays 2.
        flat += "<i a='<b><b><b>'/><!-- <c><c><c> --><![CDATA[<d><d><d>]]><j>t</j >";
    }
    flat += "</r>";
    ASSERT_TRUE(doc.loadBytes(flat.data(), flat.size())) << doc.ErrorDesc();
    EXPECT_EQ(treeDepth(&doc), 2);

    // Tags that TinyXML reads as text in UTF-8 documents still count if they nest.
    const std::string utf8 = "\xEF\xBB\xBF<r>" + nested(9) + "</r>";
    EXPECT_FALSE(doc.loadBytes(utf8.data(), utf8.size()));
    EXPECT_TRUE(doc.tooDeep());
}

TEST_F(XmlDocumentReader, DeepFilesFailWithoutExhaustingTheStack) {
    std::string deep;
    // 200000 unclosed start tags; the depth limit must refuse them before any recursive parse gets
    // that deep.
    for (int i = 0; i < 200000; ++i) {
        deep += "<a>";
    }
    ScrambledXmlDocument doc(kKey);
    EXPECT_FALSE(doc.LoadFile(file("deep.xml", SaveCodec::encodeSaveData(deep, kKey))));
    EXPECT_TRUE(doc.tooDeep());
    // Nesting exactly at the default limit is still accepted.
    const std::string fine = nested(ScrambledXmlDocument::kDefaultMaxDepth);
    EXPECT_TRUE(doc.LoadFile(file("fine.xml", fine)));
    EXPECT_EQ(treeDepth(&doc), ScrambledXmlDocument::kDefaultMaxDepth);
}

TEST_F(XmlDocumentReader, TextEndingInAMultiByteLeadIsNotReadPastItsEnd) {
    // TinyXML steps over a whole UTF-8 sequence at once. The text ends at the zero byte; the
    // end tag after it must not be found.
    const std::string data = std::string("<?xml version='1.0'?><a>x\xE0\0Q</a>", 32);
    ScrambledXmlDocument doc(kKey);
    EXPECT_FALSE(doc.loadBytes(data.data(), data.size()));
    EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE);
    EXPECT_FALSE(doc.LoadFile(file("lead.xml", data)));
    // A C string that ends right after the lead byte must also fail rather than be read past its
    // end.
    doc.Parse("<?xml version='1.0'?><a>x\xE0");
    EXPECT_TRUE(doc.Error());
}
