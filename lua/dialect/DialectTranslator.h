#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lua/dialect/LuaLexer.h"

// Turns dialect source into plain Lua 5.1 source without moving any line:
//
// - `continue` in a loop body becomes `break` out of a `repeat ... until true` block that
//   wraps the rest of the body from the statement holding the first `continue` on; a `break`
//   of the loop inside that block sets the flag `__qmd_brk` and breaks out of it, and the
//   loop breaks after the block when the flag is set. In a `repeat` loop the block ends just
//   before `until`, so the condition still sees the body's locals declared before that
//   statement; a condition that uses a local declared inside the block is rejected.
// - L"..." and L'...' become (("..."):__wide()), with the literal's text (UTF-8, checked)
//   kept and its \ddd escapes above 127 rewritten as the UTF-8 bytes of that character.
//
// `continue` is the statement only where a statement may start and the next token cannot
// continue a statement that starts with a name (`=`, `,`, `.`, `[`, `:`, a string, `{`, or
// `(` on the same line); everywhere else it is an ordinary name, so every valid Lua 5.1
// program keeps its meaning. Source that uses neither extension comes back unchanged.
class DialectTranslator {
  public:
    enum class Result {
        Ok,            // output() holds the translation when changed()
        DialectError,  // message() says why (a misplaced `continue`, a bad wide literal ...)
        LexicalError,  // the interpreter will reject the source at the same place; output()
                       // holds the text translated so far when changed(), message() the error
    };

    // displayName prefixes messages ("name:line: ...").
    Result translate(const char* source, std::size_t len, const std::string& displayName);

    bool changed() const { return mChanged; }
    const std::string& output() const { return mOutput; }
    const std::string& message() const { return mMessage; }

    // The name the interpreter shows for a chunk name in its syntax messages ("@file" gives
    // "file", "=name" gives "name", other text gives [string "..."], cut to its room).
    static std::string chunkId(const char* chunkname);

    // False when the text cannot contain either extension (a quick check before a full scan).
    static bool mayUseExtensions(const char* source, std::size_t len);

    using Lexer = LuaLexer<unsigned char>;
    // Takes the next token from the lexer; false stops the scan at a dialect error.
    bool onToken(Lexer::Kind kind, std::uint8_t id, std::size_t begin, std::size_t end);

  private:
    enum class FrameKind : std::uint8_t {
        Paren,
        Bracket,
        Brace,
        Function,
        Do,
        WhileHead,
        WhileBody,
        ForHead,
        ForBody,
        Repeat,
        If,
    };
    enum class Prev : std::uint8_t { Start, Operand, Boundary, Dot, Other };
    enum class LocalState : std::uint8_t { None, ExpectName, ExpectComma, ExpectFunctionName };

    static constexpr std::uint32_t kNoLoop = 0xFFFFFFFF;

    struct Frame {
        std::size_t begin;  // where its first token starts
        FrameKind kind;
        std::uint32_t loop;  // index in mLoops for loop bodies
    };

    struct Loop {
        std::size_t wrapStart;
        std::int32_t wrapEdit;  // the edit that opens the wrapping block, -1 before a `continue`
        std::uint32_t breakStart;
        std::uint32_t localStart;
    };

    struct Edit {
        std::size_t pos;
        std::size_t remove;
        const char* text;  // static text, or null for arena text
        std::size_t arenaOffset;
        std::size_t len;
    };

    using Token = Lexer::Token;
    bool watchToken(const Token& token);
    bool keyword(std::uint8_t id, std::size_t begin);
    bool resolveContinue(const Token& next);
    bool checkCondition(const Token& token);
    bool wideLiteral(const Token& token);
    void finishLoop(const Frame& frame, std::size_t endPos);
    void closeFrame(std::size_t endPos, FrameKind loopKind);
    int innermostLoop() const;
    bool statementContext() const;
    void push(FrameKind kind, std::size_t begin);
    void startLoop(Frame& frame);
    void addEdit(std::size_t pos, std::size_t remove, const char* text);
    void addArenaEdit(std::size_t pos, std::size_t remove, const std::string& text);
    bool fail(std::size_t pos, const std::string& what);
    std::string nearText(std::size_t begin, std::size_t end) const;
    void buildOutput();

    const char* mSource = nullptr;
    std::size_t mLen = 0;
    std::string mName;
    std::vector<Frame> mFrames;
    std::vector<Loop> mLoops;
    std::vector<Edit> mEdits;
    std::string mArena;
    std::vector<std::size_t> mBreaks;                          // per loop, stack-wise
    std::vector<std::pair<std::size_t, std::size_t>> mLocals;  // body locals in a wrapper
    Prev mPrev = Prev::Start;
    LocalState mLocalState = LocalState::None;
    bool mWatch = false;  // one of the states below needs to see the next token
    bool mPendingContinue = false;
    bool mAfterContinue = false;  // the block must end after a `continue` (and one ';')
    bool mAfterSemicolon = false;
    std::size_t mContinueBegin = 0;
    std::size_t mContinueEnd = 0;
    bool mCondActive = false;
    std::size_t mCondDepth = 0;
    std::vector<std::pair<std::size_t, std::size_t>> mCondLocals;
    bool mCondKeyPending = false;
    std::pair<std::size_t, std::size_t> mCondKeyName;
    bool mFailed = false;
    std::size_t mErrorBegin = 0;
    bool mChanged = false;
    std::string mOutput;
    std::string mMessage;
};
