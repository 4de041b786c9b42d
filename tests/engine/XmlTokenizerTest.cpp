#include <gtest/gtest.h>

#include <string>

#include "formats/XmlTokenizer.h"

namespace {

// The tokens of text joined by "|", with the structure tokens shown as {<}, {>} and {/}.
std::string tokens(const std::string& text) {
    XmlTokenizer tokenizer(text.data(), text.size());
    std::string out;
    while (tokenizer.next()) {
        const std::string token(tokenizer.token());
        if (!out.empty()) {
            out += "|";
        }
        if (token == std::string(1, XmlTokenizer::kTagOpened)) {
            out += "{<}";
        } else if (token == std::string(1, XmlTokenizer::kHeaderClosed)) {
            out += "{>}";
        } else if (token == std::string(1, XmlTokenizer::kElementEnded)) {
            out += "{/}";
        } else {
            out += token;
        }
    }
    return out;
}

}  // namespace

TEST(XmlTokenizer, SplitsTagsAttributesAndText) {
    struct Case {
        const char* text;
        const char* tokens;
    } const cases[] = {
        {"<a x=\"1\"><b/>hi</a>", "{<}|a|x=\"1\"|{>}|{<}|b|{/}|hi|{/}"},
        {"<a\n\tx='1'  y=\"2\"\n>", "{<}|a|x='1'|y=\"2\"|{>}"},
        // Blanks inside quotes stay; both quote kinds nest the other one.
        {"<a x=\" 1 2 \" t=\"it's\" u='say \"hi\"'>",
         "{<}|a|x=\" 1 2 \"|t=\"it's\"|u='say \"hi\"'|{>}"},
        // Leading and trailing blanks of text go, inner ones stay.
        {"<a>  \r\n t  u \n </a>", "{<}|a|{>}|t  u|{/}"},
        // Markup characters inside quotes and a slash that does not end the tag.
        {"<a t='<b>/>' href=x/y>", "{<}|a|t='<b>/>'|href=x/y|{>}"},
        {"<a>1 > 0 / 2</a>", "{<}|a|{>}|1 > 0 / 2|{/}"},
        // End tags: their names are not read.
        {"</abc def>x</>", "{/}|x|{/}"},
        // Comments, declarations and document types produce nothing; a comment inside a text
        // joins its two halves.
        {"<?xml version=\"1.0\"?><!DOCTYPE a><a>ab<!-- <c> -->cd</a>", "{<}|a|{>}|abcd|{/}"},
        // The text ends inside a tag, a quote, a comment.
        {"<a>text", "{<}|a|{>}|text"},
        {"<a x=\"1>text", "{<}|a|x=\"1>text"},
        {"<a>x<!-- never", "{<}|a|{>}|x"},
        {"<!-->x", ""},
        {"a<!--", "a"},
        {"a<?", "a"},
        {"a<", "a|{<}"},
        {"", ""},
        {"   \n ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tokens(c.text), c.tokens) << c.text;
    }
}

TEST(XmlTokenizer, CdataSectionsAreTokensAsTheyStand) {
    struct Case {
        const char* text;
        const char* tokens;
    } const cases[] = {
        {"<a><![CDATA[ <b>&amp; ]]></a>", "{<}|a|{>}| <b>&amp; |{/}"},
        // After a text the section is the next token.
        {"<a>x <![CDATA[ y ]]>z</a>", "{<}|a|{>}|x| y |z|{/}"},
        // Unterminated: up to the end of the text.
        {"<a><![CDATA[abc", "{<}|a|{>}|abc"},
        // Nine characters are not enough for a section: skipped as a declaration.
        {"a<![CDATA[", "a"},
        {"a<![CDATA[x", "a|x"},
        // An empty section met with nothing collected ends the stream; after a text it is
        // nothing.
        {"<a><![CDATA[]]>z</a>", "{<}|a|{>}"},
        {"<a>y<![CDATA[]]>z</a>", "{<}|a|{>}|y|z|{/}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tokens(c.text), c.tokens) << c.text;
    }
}

TEST(XmlTokenizer, LongTokensSurviveSkippedParts) {
    // A token copied out of the text after a comment inside it keeps growing correctly.
    std::string text = "<a>" + std::string(100, 'x') + "<!--c-->" + std::string(100, 'y') + "</a>";
    EXPECT_EQ(tokens(text), "{<}|a|{>}|" + std::string(100, 'x') + std::string(100, 'y') + "|{/}");
    // Trailing blanks of a copied token go too.
    EXPECT_EQ(tokens("<a>ab<!---->cd   </a>"), "{<}|a|{>}|abcd|{/}");
}
