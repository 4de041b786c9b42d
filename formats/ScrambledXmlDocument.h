#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include <tinyxml.h>

#include "formats/DataFileReader.h"
#include "formats/ScriptScramble.h"

// A TinyXML document that reads data files in both forms: plain text, or the scrambled
// "QMD#" form, which is descrambled before parsing. Line ends are normalised afterwards as
// TinyXML does (CR LF and lone CR become LF).
//
// Files are read through DataFileReader: only regular files of at most
// DataFileReader::kMaxSize bytes, opened without waiting (a refused file is TinyXML's
// file-open error; fileReader() tells why). Two guards sit in front of TinyXML's parser: documents
// nested deeper than maxDepth() elements are refused (TinyXML parses and deletes elements
// recursively), and the text is always parsed from a copy padded with zero bytes, so that a
// multi-byte UTF-8 lead byte at the very end cannot carry TinyXML's reader past the terminator.
class ScrambledXmlDocument : public TiXmlDocument {
  public:
    static constexpr int kDefaultMaxDepth = 4096;

    explicit ScrambledXmlDocument(unsigned char key = ScriptScramble::defaultKey());

    // The file-reading steps of TinyXML's document load, with the descrambling added. A
    // stream is read only when it is a regular file (or has no descriptor) of at most
    // DataFileReader::kMaxSize bytes.
    bool LoadFile(TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    bool LoadFile(const char* filename, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    bool LoadFile(const std::string& filename, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING) {
        return LoadFile(filename.c_str(), encoding);
    }
    bool LoadFile(FILE* file, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

    // Loads a whole file's bytes held in memory (plain or scrambled).
    bool loadBytes(const char* data, std::size_t length,
                   TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

    const char* Parse(const char* p, TiXmlParsingData* data = nullptr,
                      TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING) override;

    void setMaxDepth(int depth) { mMaxDepth = depth; }
    int maxDepth() const { return mMaxDepth; }
    // Whether the last parse was refused for nesting deeper than maxDepth().
    bool tooDeep() const { return mTooDeep; }
    unsigned char key() const { return mKey; }
    // The reader of the last LoadFile by name: why the file could not be read.
    const DataFileReader& fileReader() const { return mReader; }

  private:
    static constexpr std::size_t kPadding = 16;

    // Parses text (zero-terminated, followed by kPadding zero bytes) after the depth guard.
    const char* parsePadded(const char* text, TiXmlParsingData* data, TiXmlEncoding encoding);
    // Whether TinyXML's parse of text would nest elements deeper than limit. Follows the
    // parser's own steps (its node identification and readers) without recursing.
    bool nestsDeeperThan(const char* text, int limit, TiXmlEncoding encoding);

    DataFileReader mReader;
    unsigned char mKey;
    int mMaxDepth = kDefaultMaxDepth;
    bool mTooDeep = false;
};
