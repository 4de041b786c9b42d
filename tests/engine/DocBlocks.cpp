/*
 * Reads a Markdown file line by line, tracking whether it is inside a fenced code block. Each
 * opening fence starts a new block whose language and attributes come from the text after the
 * backticks, and the closing fence keeps the block only if it had attributes. docBlock then picks
 * the single block with a given attribute value, and sourcePath joins a relative path onto the
 * QMD_SOURCE_DIR macro.
 */
#include "DocBlocks.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Reads `key="value"` and bare `key` words after the language.
std::map<std::string, std::string> parseAttributes(const std::string& info, int line) {
    std::map<std::string, std::string> attributes;
    std::size_t i = 0;
    while (i < info.size()) {
        if (info[i] == ' ' || info[i] == '\t') {
            ++i;
            continue;
        }
        // For `title="x" keep`, the first pass stops at '=' and reads title; the next pass stops
        // at the end and reads keep with an empty value.
        const std::size_t nameEnd = info.find_first_of("= \t", i);
        const std::string name = info.substr(i, nameEnd - i);
        if (nameEnd == std::string::npos || info[nameEnd] != '=') {
            attributes[name] = "";
            // When nameEnd is npos, the index moves past the end and the loop stops.
            i = nameEnd;
            continue;
        }
        if (nameEnd + 1 >= info.size() || info[nameEnd + 1] != '"') {
            throw std::runtime_error("line " + std::to_string(line) + ": " + name +
                                     "= needs a quoted value");
        }
        // A value cannot contain a quote, because the first following quote closes it. A repeated
        // name keeps its last value.
        const std::size_t close = info.find('"', nameEnd + 2);
        if (close == std::string::npos) {
            throw std::runtime_error("line " + std::to_string(line) + ": unclosed quote");
        }
        attributes[name] = info.substr(nameEnd + 2, close - nameEnd - 2);
        i = close + 1;
    }
    return attributes;
}

}  // namespace

std::vector<DocBlock> readDocBlocks(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<DocBlock> blocks;
    std::string line;
    int number = 0;
    DocBlock current;
    bool inside = false;
    while (std::getline(in, line)) {
        ++number;
        // Any line beginning with three backticks counts as a fence, so inside a block it closes
        // the block even if text follows the backticks.
        if (line.compare(0, 3, "```") != 0) {
            if (inside) {
                current.text += line + "\n";
            }
            continue;
        }
        if (inside) {
            // Blocks with no attributes are dropped here, after their text has been gathered.
            if (!current.attributes.empty()) {
                blocks.push_back(current);
            }
            inside = false;
            continue;
        }
        inside = true;
        current = DocBlock();
        current.line = number;
        const std::string info = line.substr(3);
        // With no space, the whole info string is the language and the block has no attributes.
        const std::size_t space = info.find_first_of(" \t");
        current.language = info.substr(0, space);
        if (space != std::string::npos) {
            current.attributes = parseAttributes(info.substr(space), number);
        }
    }
    if (inside) {
        throw std::runtime_error(path + ":" + std::to_string(current.line) +
                                 ": the code block is not closed");
    }
    return blocks;
}

const DocBlock& docBlock(const std::vector<DocBlock>& blocks, const std::string& name,
                         const std::string& value) {
    const DocBlock* found = nullptr;
    for (const DocBlock& block : blocks) {
        auto it = block.attributes.find(name);
        if (it != block.attributes.end() && it->second == value) {
            // A second match throws, so a value must name exactly one block on the page.
            if (found != nullptr) {
                throw std::runtime_error("two blocks with " + name + "=\"" + value + "\"");
            }
            found = &block;
        }
    }
    if (found == nullptr) {
        throw std::runtime_error("no block with " + name + "=\"" + value + "\"");
    }
    // The reference points into blocks and stays valid only while that vector does.
    return *found;
}

std::string sourcePath(const std::string& relative) {
    return std::string(QMD_SOURCE_DIR) + "/" + relative;
}
