// Fuzzes the "QMD#" codec and the scrambled XML document reader with arbitrary file contents.
// Checks: encoding then decoding gives the text back; in-place decoding stays inside an exactly
// sized buffer; the document reader never nests deeper than its limit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "formats/SaveCodec.h"
#include "formats/ScrambledXmlDocument.h"

namespace {

constexpr int kMaxDepth = 24;

int treeDepth(const TiXmlNode* root) {
    int depth = 0;
    int maxDepth = 0;
    const TiXmlNode* node = root->FirstChild();
    while (node != nullptr) {
        if (node->ToElement() != nullptr && depth + 1 > maxDepth) {
            maxDepth = depth + 1;
        }
        if (node->FirstChild() != nullptr) {
            node = node->FirstChild();
            ++depth;
            continue;
        }
        while (node != root && node->NextSibling() == nullptr) {
            node = node->Parent();
            --depth;
        }
        node = node == root ? nullptr : node->NextSibling();
    }
    return maxDepth;
}

void checkDocument(ScrambledXmlDocument& doc) {
    // Partial trees of failed parses count too: TinyXML keeps what it linked.
    if (treeDepth(&doc) > kMaxDepth) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const unsigned char key = ScriptScramble::defaultKey();

    const std::string stored = SaveCodec::encodeSaveData(input, key);
    if (SaveCodec::decodeSaveData(stored, key) != std::string(input.c_str())) {
        std::abort();
    }

    // A whole file in a buffer of exactly length + 1 bytes.
    std::unique_ptr<char[]> buffer(new char[size + 1]);
    std::memcpy(buffer.get(), data, size);
    SaveCodec::decodeInPlace(buffer.get(), size, key);
    buffer[size] = '\0';
    if (SaveCodec::hasMarker(input.data(), size) &&
        std::memcmp(buffer.get(), SaveCodec::decodeSaveData(input, key).data(), size - 4) != 0) {
        std::abort();
    }

    ScrambledXmlDocument doc(key);
    doc.setMaxDepth(kMaxDepth);
    doc.loadBytes(input.data(), size);
    checkDocument(doc);
    // The scrambled form of the input reads the same way, through a file stream.
    if (size > 0) {
        FILE* file = fmemopen(const_cast<char*>(stored.data()), stored.size(), "rb");
        if (file != nullptr) {
            ScrambledXmlDocument scrambled(key);
            scrambled.setMaxDepth(kMaxDepth);
            scrambled.LoadFile(file);
            std::fclose(file);
            checkDocument(scrambled);
            if (std::strlen(input.c_str()) == size && !SaveCodec::hasMarker(input.data(), size) &&
                scrambled.Error() != doc.Error()) {
                std::abort();
            }
        }
    }
    return 0;
}
