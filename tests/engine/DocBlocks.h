#pragma once

#include <map>
#include <string>
#include <vector>

// The fenced code blocks of a Markdown page that carry attributes after their language, as in
//   ```xml title="example"        or        ```lua step="3" file="sc/game.sc"
// so that tests can load the examples the documentation shows.
struct DocBlock {
    std::string language;
    std::map<std::string, std::string> attributes;
    std::string text;  // the lines between the fences, each ending with a newline
    int line = 0;      // the line of the opening fence, from 1
};

// The blocks of the page at path (a path below the source tree's docs/), in page order; blocks
// without attributes are left out. Throws std::runtime_error when the file cannot be read or a
// block is not closed.
std::vector<DocBlock> readDocBlocks(const std::string& path);

// The one block whose attribute name has the value; throws std::runtime_error unless exactly
// one block has it.
const DocBlock& docBlock(const std::vector<DocBlock>& blocks, const std::string& name,
                         const std::string& value);

// The path of a file of the source tree ("docs/tutorial.md").
std::string sourcePath(const std::string& relative);
