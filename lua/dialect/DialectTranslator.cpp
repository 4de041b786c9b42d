/*
 * Translates dialect source into plain Lua 5.1 text. LuaLexer calls onToken once per token, and
 * onToken keeps a stack of open brackets and blocks. Changes are recorded as edits at byte
 * positions rather than copied as the scan goes. A loop body that holds a `continue` gets a Loop
 * record whose wrapper opening is a placeholder edit, filled in when the loop closes. When a
 * decision depends on later tokens, mWatch routes them through watchToken. translate resets the
 * scan state and runs the lexer, then buildOutput sorts the edits and splices them into the
 * source.
 */
#include "lua/dialect/DialectTranslator.h"

#include <algorithm>
#include <cstring>

#include "platform/Utf8.h"

namespace {

using Lexer = LuaLexer<unsigned char>;
using Kind = Lexer::Kind;

constexpr std::size_t kIdSize = 80;  // the room the interpreter's syntax messages give a name

// Together with the edit that drops the L, these turn L"ab" into (("ab"):__wide()).
const char* const kOpenWide = "((";
const char* const kCloseWide = "):__wide())";
// Replaces the 8 bytes of a statement `continue`, so it leaves only the wrapping block and lands
// at the end of the loop body.
const char* const kBreak = "break";
// Inserted just before a loop `break` that lies inside a wrapper, so the check after `until true`
// can break the loop as well.
const char* const kFlagBreak = "__qmd_brk = true ";
const char* const kOpenWrapper = "repeat ";
// The flagged forms declare and test __qmd_brk; they are used only when some break of the loop
// sits inside the wrapper. None of these texts holds a line break, so every line keeps its number.
const char* const kOpenFlaggedWrapper = "local __qmd_brk = false repeat ";
const char* const kCloseWrapper = " until true ";
const char* const kCloseFlaggedWrapper = " until true if __qmd_brk then break end ";

bool isOp(const Lexer::Token& t, int id) {
    return t.kind == Kind::Op && t.id == id;
}

bool isKeyword(const Lexer::Token& t, int id) {
    return t.kind == Kind::Keyword && t.id == id;
}

// True when the token can carry on an expression that has just ended with an operand.
bool continuesExpression(const Lexer::Token& t) {
    if (t.kind == Kind::String || t.kind == Kind::WideString) {
        return true;
    }
    if (t.kind == Kind::Keyword) {
        return t.id == Lexer::kAnd || t.id == Lexer::kOr;
    }
    if (t.kind != Kind::Op) {
        return false;
    }
    switch (t.id) {
        case '+':
        case '-':
        case '*':
        case '/':
        case '%':
        case '^':
        case '<':
        case '>':
        case '.':
        case ':':
        case '[':
        case '(':
        case '{':
        case Lexer::kConcat:
        case Lexer::kEq:
        case Lexer::kNe:
        case Lexer::kLe:
        case Lexer::kGe:
            return true;
        default:
            return false;
    }
}

// Compares a recorded local's span with a token's span, by length first, so memcmp reads no
// further than both spans.
bool sameText(const char* source, std::pair<std::size_t, std::size_t> a, std::size_t begin,
              std::size_t end) {
    return a.second - a.first == end - begin &&
           std::memcmp(source + a.first, source + begin, end - begin) == 0;
}

}  // namespace

// The budget is 80 bytes. A '=' name keeps up to 79 characters. An '@' name longer than 72 keeps
// its last 72 after "...", since sizeof(" '...' ") counts the NUL and is 8.
std::string DialectTranslator::chunkId(const char* chunkname) {
    if (chunkname[0] == '=') {
        return std::string(chunkname + 1, strnlen(chunkname + 1, kIdSize - 1));
    }
    if (chunkname[0] == '@') {
        const char* name = chunkname + 1;
        std::size_t len = std::strlen(name);
        std::size_t room = kIdSize - sizeof(" '...' ");
        if (len > room) {
            return "..." + std::string(name + len - room);
        }
        return name;
    }
    // Other text keeps at most 63 characters (80 minus the 17 of sizeof(" [string \"...\"] ")) and
    // stops at the first line break. "..." is added when either cut happens, so "a\nb" gives
    // [string "a..."].
    std::size_t len = std::strcspn(chunkname, "\n\r");
    std::size_t room = kIdSize - sizeof(" [string \"...\"] ");
    if (len > room) {
        len = room;
    }
    std::string out = "[string \"";
    if (chunkname[len] != '\0') {
        out.append(chunkname, len);
        out += "...";
    } else {
        out += chunkname;
    }
    out += "\"]";
    return out;
}

// A cheap filter that may say yes too often. "continue" anywhere, even in a comment or inside a
// longer name, or any L directly before a quote, sends the source to the full scan, which decides.
// memmem is a platform extension, not standard C++.
bool DialectTranslator::mayUseExtensions(const char* source, std::size_t len) {
    if (memmem(source, len, "continue", 8) != nullptr) {
        return true;
    }
    const char* p = source;
    const char* end = source + len;
    // Each hit moves p past the L, so the next search starts after it, and p < end guards the read
    // of the following byte.
    while ((p = static_cast<const char*>(std::memchr(p, 'L', end - p))) != nullptr) {
        ++p;
        if (p < end && (*p == '"' || *p == '\'')) {
            return true;
        }
    }
    return false;
}

// New frames carry kNoLoop; only startLoop gives a frame a Loop record.
inline void DialectTranslator::push(FrameKind kind, std::size_t begin) {
    mFrames.push_back(Frame{begin, kind, kNoLoop});
}

inline bool DialectTranslator::onToken(Kind kind, std::uint8_t id, std::size_t begin,
                                       std::size_t end) {
    // The watch path runs before this token changes the frame stack or mPrev, so watchToken sees
    // the state left by the previous token.
    if (mWatch && !watchToken(Token{kind, id, begin, end})) {
        mFailed = true;
        return false;
    }
    switch (kind) {
        case Kind::Name:
            // A `continue` counts only where a statement may start: at the start, after an operand
            // (as in `x = y continue`), or after a boundary, with a block frame on top. No mPrev
            // is set here; resolveContinue sets it once the next token shows whether this is a
            // name.
            if (end - begin == 8 && std::memcmp(mSource + begin, "continue", 8) == 0 &&
                (mPrev == Prev::Start || mPrev == Prev::Operand || mPrev == Prev::Boundary) &&
                statementContext()) {
                mPendingContinue = true;  // its class is known once the next token is seen
                mWatch = true;
                mContinueBegin = begin;
                mContinueEnd = end;
                return true;
            }
            mPrev = Prev::Operand;
            return true;
        case Kind::Number:
        case Kind::String:
            mPrev = Prev::Operand;
            return true;
        case Kind::WideString:
            if (!wideLiteral(Token{kind, id, begin, end})) {
                mFailed = true;
                return false;
            }
            mPrev = Prev::Operand;
            return true;
        case Kind::Keyword:
            return keyword(id, begin);
        case Kind::Op:
            break;
        case Kind::Error:
            // Stops the scan without setting mFailed. translate then reports the lexer's error and
            // can still recognise a broken wide literal by the L at mErrorBegin.
            mErrorBegin = begin;
            return false;
        case Kind::Eof:
        case Kind::Comment:
            return true;
    }
    switch (id) {
        case '(':
            push(FrameKind::Paren, begin);
            mPrev = Prev::Other;
            break;
        case '[':
            push(FrameKind::Bracket, begin);
            mPrev = Prev::Other;
            break;
        case '{':
            push(FrameKind::Brace, begin);
            mPrev = Prev::Other;
            break;
        case ')':
        case ']':
        case '}':
            // Relies on Paren, Bracket and Brace being the first three kinds. A closer with a
            // block frame on top pops nothing, so stray brackets cannot close a loop.
            if (!mFrames.empty() && mFrames.back().kind <= FrameKind::Brace) {
                mFrames.pop_back();
            }
            mPrev = Prev::Operand;
            break;
        case Lexer::kDots:
            mPrev = Prev::Operand;
            break;
        case ';':
            mPrev = Prev::Boundary;
            break;
        case '.':
        case ':':
            mPrev = Prev::Dot;
            break;
        default:
            mPrev = Prev::Other;
            break;
    }
    return true;
}

DialectTranslator::Result DialectTranslator::translate(const char* source, std::size_t len,
                                                       const std::string& displayName) {
    mSource = source;
    mLen = len;
    mName = displayName;
    mFrames.clear();
    mLoops.clear();
    mEdits.clear();
    mArena.clear();
    mBreaks.clear();
    mLocals.clear();
    mPrev = Prev::Start;
    mLocalState = LocalState::None;
    mWatch = false;
    mPendingContinue = false;
    mAfterContinue = false;
    mAfterSemicolon = false;
    mCondActive = false;
    mCondKeyPending = false;
    mChanged = false;
    mOutput.clear();
    mMessage.clear();
    // When the quick filter finds nothing, the result is Ok with changed() false and the lexer
    // never runs.
    if (!mayUseExtensions(source, len)) {
        return Result::Ok;
    }

    // The lexer calls onToken for each token and stops when it returns false.
    Lexer lexer(reinterpret_cast<const unsigned char*>(source), len);
    mFailed = false;
    lexer.run(*this);
    if (mFailed) {
        // A dialect error leaves output() empty; fail has already set message().
        return Result::DialectError;
    }
    Result result = Result::Ok;
    if (lexer.error() != Lexer::Error::None) {
        std::size_t at = lexer.errorPos();
        std::string what = Lexer::errorText(lexer.error());
        // An error token that starts with L and a quote was a wide literal. The error is reworded,
        // e.g. "unfinished wide string near 'L"abc'", and becomes a dialect error.
        if (mErrorBegin + 1 < len && source[mErrorBegin] == 'L' &&
            (source[mErrorBegin + 1] == '"' || source[mErrorBegin + 1] == '\'')) {
            what = lexer.error() == Lexer::Error::UnfinishedString ? "unfinished wide string"
                                                                   : what + " in wide string";
            fail(at, what + " near '" + nearText(mErrorBegin, at) + "'");
            return Result::DialectError;
        }
        // The lexer's own error still gets the name:line prefix. The edits gathered so far are
        // applied, so output() holds the partial translation.
        fail(at, what);
        result = Result::LexicalError;
    }
    buildOutput();
    return result;
}

bool DialectTranslator::fail(std::size_t pos, const std::string& what) {
    // Always returns false so that callers can write return fail(...); the line number comes from
    // Lexer::lineAt at pos.
    int line = Lexer::lineAt(reinterpret_cast<const unsigned char*>(mSource), pos);
    mMessage = mName + ":" + std::to_string(line) + ": " + what;
    return false;
}

std::string DialectTranslator::nearText(std::size_t begin, std::size_t end) const {
    // Takes at most 40 bytes, never past end or the source, and cuts at the first line break.
    // "..." is added whenever the 40-byte or length limit fell before end; for begin 10 and end
    // 100 that gives bytes 10 to 49 and then "...".
    std::size_t stop = std::min({end, mLen, begin + 40});
    std::string text(mSource + begin, stop - begin);
    std::size_t brk = text.find_first_of("\r\n");
    if (brk != std::string::npos) {
        text.resize(brk);
    }
    if (stop < end) {
        text += "...";
    }
    return text;
}

void DialectTranslator::addEdit(std::size_t pos, std::size_t remove, const char* text) {
    // Stores the pointer, not a copy, so text must outlive buildOutput; every caller passes one of
    // the constants above.
    mEdits.push_back(Edit{pos, remove, text, 0, std::strlen(text)});
}

void DialectTranslator::addArenaEdit(std::size_t pos, std::size_t remove, const std::string& text) {
    // Records an offset into mArena rather than a pointer, so it stays valid as mArena grows.
    mEdits.push_back(Edit{pos, remove, nullptr, mArena.size(), text.size()});
    mArena += text;
}

void DialectTranslator::startLoop(Frame& frame) {
    // Snapshots the sizes of mBreaks and mLocals so that closeFrame can drop exactly this loop's
    // entries. wrapEdit -1 means no `continue` has been seen yet.
    frame.loop = static_cast<std::uint32_t>(mLoops.size());
    mLoops.push_back(Loop{0, -1, static_cast<std::uint32_t>(mBreaks.size()),
                          static_cast<std::uint32_t>(mLocals.size())});
}

// Returns the frame index of the nearest loop body, or -1 when a function boundary or the bottom
// of the stack comes first. A `continue` or `break` therefore never reaches a loop outside its
// function. A WhileHead or ForHead is not yet a body and is passed over.
int DialectTranslator::innermostLoop() const {
    for (int k = static_cast<int>(mFrames.size()) - 1; k >= 0; --k) {
        FrameKind kind = mFrames[k].kind;
        if (kind == FrameKind::Function) {
            return -1;
        }
        if (kind == FrameKind::WhileBody || kind == FrameKind::ForBody ||
            kind == FrameKind::Repeat) {
            return k;
        }
    }
    return -1;
}

// A statement may start only when the top frame is a block; inside brackets, braces or a while or
// for head it may not.
bool DialectTranslator::statementContext() const {
    if (mFrames.empty()) {
        return true;
    }
    switch (mFrames.back().kind) {
        case FrameKind::Function:
        case FrameKind::Do:
        case FrameKind::WhileBody:
        case FrameKind::ForBody:
        case FrameKind::Repeat:
        case FrameKind::If:
            return true;
        default:
            return false;
    }
}

bool DialectTranslator::watchToken(const Token& t) {
    if (t.kind == Kind::Error) {
        return true;  // the lexical error is reported as it is
    }
    // The pending `continue` is resolved first, because it can set mAfterContinue, which is then
    // checked on this same token. `continue x` fails at x, `continue ; end` passes, and a second
    // ';' fails.
    if (mPendingContinue && !resolveContinue(t)) {
        return false;
    }
    if (mAfterContinue) {
        if (isOp(t, ';') && !mAfterSemicolon) {
            mAfterSemicolon = true;
        } else {
            mAfterContinue = false;
            mAfterSemicolon = false;
            bool blockEnd = t.kind == Kind::Eof || isKeyword(t, Lexer::kEnd) ||
                            isKeyword(t, Lexer::kElse) || isKeyword(t, Lexer::kElseif) ||
                            isKeyword(t, Lexer::kUntil);
            if (!blockEnd) {
                return fail(t.begin, "'continue' must be the last statement of its block near '" +
                                         nearText(t.begin, t.end) + "'");
            }
        }
    }
    // Collects names declared by `local a, b` or `local function f` in a repeat body after its
    // wrapper opened, because the wrapper's `until true` ends their scope before the loop's own
    // `until`.
    switch (mLocalState) {
        case LocalState::ExpectName:
            if (t.kind == Kind::Name) {
                mLocals.emplace_back(t.begin, t.end);
                mLocalState = LocalState::ExpectComma;
            } else if (isKeyword(t, Lexer::kFunction)) {
                mLocalState = LocalState::ExpectFunctionName;
            } else {
                mLocalState = LocalState::None;
            }
            break;
        case LocalState::ExpectComma:
            mLocalState = isOp(t, ',') ? LocalState::ExpectName : LocalState::None;
            break;
        case LocalState::ExpectFunctionName:
            if (t.kind == Kind::Name) {
                mLocals.emplace_back(t.begin, t.end);
            }
            mLocalState = LocalState::None;
            break;
        case LocalState::None:
            break;
    }
    if ((mCondActive || mCondKeyPending) && !checkCondition(t)) {
        return false;
    }
    // Stays on only while some state still needs the following token.
    mWatch = mPendingContinue || mAfterContinue || mLocalState != LocalState::None || mCondActive ||
             mCondKeyPending;
    return true;
}

bool DialectTranslator::keyword(std::uint8_t id, std::size_t begin) {
    Prev prev = Prev::Other;
    switch (id) {
        case Lexer::kFunction:
            push(FrameKind::Function, begin);
            break;
        // A while or for frame keeps the begin of its keyword when `do` turns it into a body, so
        // an outer wrapper that starts at this loop opens at that keyword.
        case Lexer::kDo:
            prev = Prev::Boundary;
            if (!mFrames.empty() && mFrames.back().kind == FrameKind::WhileHead) {
                mFrames.back().kind = FrameKind::WhileBody;
                startLoop(mFrames.back());
            } else if (!mFrames.empty() && mFrames.back().kind == FrameKind::ForHead) {
                mFrames.back().kind = FrameKind::ForBody;
                startLoop(mFrames.back());
            } else {
                push(FrameKind::Do, begin);
            }
            break;
        case Lexer::kWhile:
            push(FrameKind::WhileHead, begin);
            break;
        case Lexer::kFor:
            push(FrameKind::ForHead, begin);
            break;
        case Lexer::kRepeat:
            push(FrameKind::Repeat, begin);
            startLoop(mFrames.back());
            prev = Prev::Boundary;
            break;
        case Lexer::kIf:
            push(FrameKind::If, begin);
            break;
        // `end` closes whatever block is on top; WhileBody stands for while and for bodies here.
        // prev becomes Operand because a new statement may follow.
        case Lexer::kEnd:
            closeFrame(begin, FrameKind::WhileBody);
            prev = Prev::Operand;
            break;
        case Lexer::kUntil:
            closeFrame(begin, FrameKind::Repeat);
            break;
        // Only breaks inside a loop of the current function are recorded; finishLoop later flags
        // those that fall inside a wrapper.
        case Lexer::kBreak:
            if (innermostLoop() >= 0) {
                mBreaks.push_back(begin);
            }
            prev = Prev::Boundary;
            break;
        case Lexer::kLocal:
            // Locals are tracked only directly in a repeat body whose wrapper is already open, the
            // one place where their scope matters to the `until` condition.
            if (!mFrames.empty() && mFrames.back().kind == FrameKind::Repeat &&
                mLoops[mFrames.back().loop].wrapEdit >= 0) {
                mLocalState = LocalState::ExpectName;
                mWatch = true;
            }
            break;
        case Lexer::kThen:
        case Lexer::kElse:
            prev = Prev::Boundary;
            break;
        case Lexer::kNil:
        case Lexer::kTrue:
        case Lexer::kFalse:
            prev = Prev::Operand;
            break;
        default:
            break;
    }
    mPrev = prev;
    return true;
}

bool DialectTranslator::resolveContinue(const Token& next) {
    mPendingContinue = false;
    // A next token that can continue a statement starting with a name makes `continue` an ordinary
    // name. A '(' after a line break counts as the next statement, since Lua 5.1 rejects such a
    // call as ambiguous syntax.
    bool name =
        next.kind == Kind::String || next.kind == Kind::WideString || isOp(next, '=') ||
        isOp(next, ',') || isOp(next, '.') || isOp(next, '[') || isOp(next, ':') ||
        isOp(next, '{') ||
        (isOp(next, '(') && !Lexer::hasLineBreak(reinterpret_cast<const unsigned char*>(mSource),
                                                 mContinueEnd, next.begin));
    if (name) {
        mPrev = Prev::Operand;
        return true;
    }
    int k = innermostLoop();
    if (k < 0) {
        return fail(mContinueBegin, "no loop to continue");
    }
    Loop& loop = mLoops[mFrames[k].loop];
    // The first `continue` opens the wrapper at the statement that holds it: the frame just above
    // the loop, or the `continue` itself in the body. finishLoop fills this empty placeholder, so
    // `while c do a() if x then continue end b() end` becomes `while c do a() repeat if x then
    // break end b() until true end`.
    if (loop.wrapEdit < 0) {
        std::size_t start = static_cast<std::size_t>(k) + 1 < mFrames.size() ? mFrames[k + 1].begin
                                                                             : mContinueBegin;
        loop.wrapStart = start;
        loop.wrapEdit = static_cast<std::int32_t>(mEdits.size());
        addEdit(start, 0, "");
    }
    addEdit(mContinueBegin, 8, kBreak);
    mPrev = Prev::Boundary;
    mAfterContinue = true;  // checked from this token on
    return true;
}

// Closes the innermost block at an `end` (loopKind WhileBody, which also stands for ForBody)
// or an `until` (loopKind Repeat). A loop body closed by the wrong keyword (broken source,
// which the interpreter rejects) is dropped without changes.
void DialectTranslator::closeFrame(std::size_t endPos, FrameKind loopKind) {
    if (mFrames.empty()) {
        return;
    }
    Frame frame = mFrames.back();
    mFrames.pop_back();
    // Non-loop frames, and heads that never reached `do`, have no Loop to finish.
    if (frame.loop == kNoLoop) {
        return;
    }
    bool matches = loopKind == FrameKind::Repeat
                       ? frame.kind == FrameKind::Repeat
                       : frame.kind == FrameKind::WhileBody || frame.kind == FrameKind::ForBody;
    if (matches) {
        finishLoop(frame, endPos);
    }
    // Read after finishLoop, which only adds edits. The stacks are cut back before mLoops shrinks,
    // because the reference dangles afterwards. Loops nest, so this loop's record is the last one.
    const Loop& loop = mLoops[frame.loop];
    mBreaks.resize(loop.breakStart);
    mLocals.resize(loop.localStart);
    mLoops.resize(frame.loop);
}

void DialectTranslator::finishLoop(const Frame& frame, std::size_t endPos) {
    const Loop& loop = mLoops[frame.loop];
    // A loop without a `continue` is left unchanged.
    if (loop.wrapEdit < 0) {
        return;
    }
    bool flagged = false;
    for (std::size_t i = loop.breakStart; i < mBreaks.size(); ++i) {
        // Breaks before wrapStart leave the loop directly; only those inside the wrapper get the
        // flag set before them.
        if (mBreaks[i] >= loop.wrapStart) {
            addEdit(mBreaks[i], 0, kFlagBreak);
            flagged = true;
        }
    }
    // Fills the placeholder that resolveContinue added; the closing text goes directly before the
    // `end` or `until`.
    Edit& open = mEdits[loop.wrapEdit];
    open.text = flagged ? kOpenFlaggedWrapper : kOpenWrapper;
    open.len = std::strlen(open.text);
    addEdit(endPos, 0, flagged ? kCloseFlaggedWrapper : kCloseWrapper);
    // Take `repeat if x then continue end local b = 1 until b`: after translation, `until true`
    // has ended b's scope, so the condition is watched. mCondDepth is the depth after the pop, the
    // one the condition is read at.
    if (frame.kind == FrameKind::Repeat && mLocals.size() > loop.localStart) {
        mCondLocals.assign(mLocals.begin() + loop.localStart, mLocals.end());
        mCondActive = true;
        mWatch = true;
        mCondDepth = mFrames.size();
    }
}

bool DialectTranslator::checkCondition(const Token& t) {
    // A tracked name inside a table constructor was held back by the previous token. Anything but
    // '=' means it was read as a value, not as a field key as in `{b = 1}`.
    if (mCondKeyPending) {
        mCondKeyPending = false;
        if (!isOp(t, '=')) {
            return fail(mCondKeyName.first,
                        "'until' condition uses local '" +
                            std::string(mSource + mCondKeyName.first,
                                        mCondKeyName.second - mCondKeyName.first) +
                            "' declared after 'continue'");
        }
    }
    if (!mCondActive) {
        return true;
    }
    std::size_t depth = mFrames.size();
    // The condition has ended when an enclosing frame closed, at the end of the source, or when an
    // operand at its own depth is followed by a token that cannot continue it, as in `until x
    // y()`.
    if (depth < mCondDepth || t.kind == Kind::Eof ||
        (depth == mCondDepth && mPrev == Prev::Operand && !continuesExpression(t))) {
        mCondActive = false;
        return true;
    }
    // Only plain names can refer to locals; a name after '.' or ':' is a field or a method.
    if (t.kind != Kind::Name || mPrev == Prev::Dot) {
        return true;
    }
    for (const auto& local : mCondLocals) {
        if (!sameText(mSource, local, t.begin, t.end)) {
            continue;
        }
        if (!mFrames.empty() && mFrames.back().kind == FrameKind::Brace) {
            mCondKeyPending = true;  // a field name if '=' follows
            mCondKeyName = {t.begin, t.end};
            return true;
        }
        return fail(t.begin, "'until' condition uses local '" +
                                 std::string(mSource + t.begin, t.end - t.begin) +
                                 "' declared after 'continue'");
    }
    return true;
}

bool DialectTranslator::wideLiteral(const Token& t) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(mSource);
    // t.begin is the L and t.begin+1 the opening quote, so the scan covers only the body. The L
    // becomes "((" and "):__wide())" follows the closing quote.
    std::size_t i = t.begin + 2;
    std::size_t end = t.end - 1;  // the closing quote
    addEdit(t.begin, 1, kOpenWide);
    while (i < end) {
        unsigned char c = s[i];
        if (c == '\\') {
            unsigned char e = s[i + 1];
            // A decimal escape takes up to three digits. Values below 128 stay as written; larger
            // ones become one \ddd per UTF-8 byte, so \233 gives \195\169.
            if (e >= '0' && e <= '9') {
                std::size_t j = i + 1;
                unsigned value = 0;
                for (int k = 0; k < 3 && j < end && s[j] >= '0' && s[j] <= '9'; ++k, ++j) {
                    value = value * 10 + (s[j] - '0');
                }
                if (value >= 0x80) {
                    char bytes[4];
                    std::size_t n = Utf8::encode(value, bytes);
                    std::string text;
                    for (std::size_t b = 0; b < n; ++b) {
                        unsigned char byte = static_cast<unsigned char>(bytes[b]);
                        text += '\\';
                        text += static_cast<char>('0' + byte / 100);
                        text += static_cast<char>('0' + byte / 10 % 10);
                        text += static_cast<char>('0' + byte % 10);
                    }
                    addArenaEdit(i, j - i, text);
                }
                i = j;
                continue;
            }
            // Reading s[i+1] stays inside the token, because i < end makes it at most the closing
            // quote.
            if (e < 0x80) {
                i += 2;  // a one-byte escape, or a line break (a "\r\n" pair is two plain bytes)
                continue;
            }
            ++i;  // a backslash before a multi-byte character stands for that character
            c = e;
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Each byte at or above 128 must start a complete UTF-8 sequence within the body;
        // sequenceLength gives 0 for a broken one.
        std::size_t n = Utf8::sequenceLength(s + i, end - i);
        if (n == 0) {
            return fail(i, "invalid UTF-8 in wide string near '" + nearText(t.begin, i) + "'");
        }
        i += n;
    }
    addEdit(t.end, 0, kCloseWide);
    return true;
}

void DialectTranslator::buildOutput() {
    // extra sums the inserted lengths, enough to reserve because removals only shrink the result.
    // If every edit inserts and removes nothing, output() stays empty and changed() false.
    std::size_t extra = 0;
    bool any = false;
    for (const Edit& e : mEdits) {
        extra += e.len;
        any = any || e.len != 0 || e.remove != 0;
    }
    if (!any) {
        return;
    }
    // Edits come mostly in order (the opening of a wrapping block and the flagged breaks come
    // late), so an insertion sort moves only those.
    for (std::size_t i = 1; i < mEdits.size(); ++i) {
        if (mEdits[i].pos >= mEdits[i - 1].pos) {
            continue;
        }
        Edit moved = mEdits[i];
        std::size_t j = i;
        // The strict > keeps edits at one position in the order they were added, e.g. the wrapper
        // opening before the `break` that replaces a `continue` at the same spot.
        while (j > 0 && mEdits[j - 1].pos > moved.pos) {
            mEdits[j] = mEdits[j - 1];
            --j;
        }
        mEdits[j] = moved;
    }
    mOutput.reserve(mLen + extra);
    std::size_t cursor = 0;
    // Each edit copies the untouched source up to its position, appends its text and skips the
    // bytes it removes.
    for (const Edit& e : mEdits) {
        mOutput.append(mSource + cursor, e.pos - cursor);
        if (e.text != nullptr) {
            mOutput.append(e.text, e.len);
        } else {
            mOutput.append(mArena, e.arenaOffset, e.len);
        }
        cursor = e.pos + e.remove;
    }
    mOutput.append(mSource + cursor, mLen - cursor);
    mChanged = true;
}
