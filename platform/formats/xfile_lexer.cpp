/*
 * Two lexers turn the text and the binary encoding into one kind of token stream, pulled one token
 * at a time through Next. Each moves p_ towards end_ over the caller's bytes without copying them,
 * and Name and String tokens are views into those bytes, so the buffer must outlive both the lexer
 * and its tokens. The first malformed token sets failed_, after which Next gives only Error.
 */
#include "platform/formats/xfile_lexer.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace formats::xfile {

namespace {

Token Make(TokenKind kind) {
  Token t;
  t.kind = kind;
  return t;
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Includes the signs and the exponent letter so that a run such as "1e-5" is taken whole;
// from_chars judges later whether it is a number.
bool IsNumberChar(char c) { return IsDigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'; }

class TextLexer final : public Lexer {
 public:
  TextLexer(const uint8_t* data, size_t size)
      : p_(reinterpret_cast<const char*>(data)), end_(p_ + size) {}

  Token Next() override {
    if (failed_) return Make(TokenKind::Error);
    SkipSpaceAndComments();
    if (p_ == end_) return Make(TokenKind::End);
    char c = *p_;
    switch (c) {
      case '{': ++p_; return Make(TokenKind::OpenBrace);
      case '}': ++p_; return Make(TokenKind::CloseBrace);
      case ',':
      case ';': ++p_; return Make(TokenKind::Separator);
      case '(': case ')': case '[': case ']': ++p_; return Make(TokenKind::Other);
      case '<': return Guid();
      case '"': return String();
      default: break;
    }
    // Tested before names because digits and '-' are name characters too. A '.' starts a number
    // only when a digit follows.
    if (IsDigit(c) || c == '-' || c == '+' || (c == '.' && p_ + 1 < end_ && IsDigit(p_[1]))) return Number();
    if (c == '.') { ++p_; return Make(TokenKind::Other); }
    if (IsNameChar(c)) return Name(p_);
    return Fail();
  }

  // Neighbouring numbers need at least one character between them, and the last needs none after
  // it: the 5 bytes "1;2;3" hold at most 3.
  size_t MaxNumbersLeft() const override { return (static_cast<size_t>(end_ - p_) + 1) / 2; }

 private:
  Token Fail() {
    failed_ = true;
    return Make(TokenKind::Error);
  }

  void SkipSpaceAndComments() {
    while (p_ < end_) {
      char c = *p_;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
        ++p_;
      } else if (c == '#' || (c == '/' && p_ + 1 < end_ && p_[1] == '/')) {
        while (p_ < end_ && *p_ != '\n') ++p_;
      } else {
        break;
      }
    }
  }

  // Checks the characters but drops the value, since the token carries none. At most 40 characters
  // may stand before the '>', so an unclosed '<' fails soon instead of scanning the rest of the
  // file.
  Token Guid() {
    const char* q = p_ + 1;
    while (q < end_ && q - p_ <= 40 && *q != '>') {
      char c = *q;
      bool hex = IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      if (!hex && c != '-' && c != ' ' && c != '\t') return Fail();
      ++q;
    }
    if (q == end_ || *q != '>') return Fail();
    p_ = q + 1;
    return Make(TokenKind::Guid);
  }

  // The text runs to the next quote, without the quotes themselves. There are no escapes, so a
  // backslash is an ordinary character.
  Token String() {
    const char* start = p_ + 1;
    const void* close = std::memchr(start, '"', static_cast<size_t>(end_ - start));
    if (!close) return Fail();
    const char* q = static_cast<const char*>(close);
    Token t = Make(TokenKind::String);
    t.text = std::string_view(start, static_cast<size_t>(q - start));
    p_ = q + 1;
    return t;
  }

  // Takes its start as a parameter because Number hands over text it has already scanned: for
  // "1Cube" the number run stops at 'C', and the name is read again from the '1'.
  Token Name(const char* start) {
    const char* q = start;
    while (q < end_ && IsNameChar(*q)) ++q;
    p_ = q;
    Token t = Make(TokenKind::Name);
    t.text = std::string_view(start, static_cast<size_t>(q - start));
    if (t.text == "template") t.kind = TokenKind::Template;
    return t;
  }

  Token Number() {
    const char* start = p_;
    const char* q = p_;
    while (q < end_ && IsNumberChar(*q)) ++q;
    // Exporters write names such as "1Cube" that begin like numbers.
    if (q < end_ && IsNameChar(*q) && IsNameChar(*start)) return Name(start);
    p_ = q;
    bool plain = true;
    for (const char* r = start; r < q; ++r) plain = plain && IsDigit(*r);
    Token t;
    // Only bare digits that fit 32 bits become an Integer: 4294967295 does, while 4294967296 and
    // "+5" go on to be Floats.
    if (plain) {
      uint64_t value = 0;
      auto [rest, error] = std::from_chars(start, q, value);
      if (error == std::errc() && rest == q && value <= std::numeric_limits<uint32_t>::max()) {
        t.kind = TokenKind::Integer;
        t.integer = static_cast<uint32_t>(value);
        t.real = static_cast<double>(value);
        return t;
      }
    }
    // std::from_chars does not accept a leading plus sign.
    const char* from = (*start == '+') ? start + 1 : start;
    double value = 0.0;
    auto [rest, error] = std::from_chars(from, q, value);
    // The whole run must be used up: "1.2.3" stops at the second dot and fails, as does a value
    // out of range for a double.
    if (error != std::errc() || rest != q) return Fail();
    t.kind = TokenKind::Float;
    t.real = value;
    return t;
  }

  const char* p_;
  const char* end_;
  bool failed_ = false;
};

// Token numbers of the binary encoding.
enum : uint16_t {
  kName = 1,
  kString = 2,
  kInteger = 3,
  kGuid = 5,
  kIntegerList = 6,
  kFloatList = 7,
  kOpenBrace = 10,
  kCloseBrace = 11,
  kComma = 19,
  kSemicolon = 20,
  kTemplate = 31,
};

class BinaryLexer final : public Lexer {
 public:
  BinaryLexer(const uint8_t* data, size_t size, bool doubles) : p_(data), end_(data + size), doubles_(doubles) {}

  Token Next() override {
    if (failed_) return Make(TokenKind::Error);
    // Elements of an open list carry no token code, so they must be used up before the next code
    // is read.
    if (listLeft_ > 0) return ListElement();
    if (p_ == end_) return Make(TokenKind::End);
    uint16_t code;
    if (!ReadU16(code)) return Fail();
    switch (code) {
      case kName:
      case kString: return Text(code == kName ? TokenKind::Name : TokenKind::String);
      case kInteger: {
        Token t = Make(TokenKind::Integer);
        if (!ReadU32(t.integer)) return Fail();
        t.real = t.integer;
        return t;
      }
      case kGuid:
        if (Left() < 16) return Fail();
        p_ += 16;
        return Make(TokenKind::Guid);
      case kIntegerList:
      case kFloatList: {
        uint32_t count;
        if (!ReadU32(count)) return Fail();
        listFloats_ = code == kFloatList;
        size_t element = listFloats_ && doubles_ ? 8 : 4;
        // Dividing the bytes left avoids an overflow in count * element: with 100 bytes left, a
        // list of doubles may hold at most 12. ListElement relies on this check and makes none of
        // its own.
        if (count > Left() / element) return Fail();
        listLeft_ = count;
        return Next();
      }
      case kOpenBrace: return Make(TokenKind::OpenBrace);
      case kCloseBrace: return Make(TokenKind::CloseBrace);
      case kComma:
      case kSemicolon: return Make(TokenKind::Separator);
      case kTemplate: return Make(TokenKind::Template);
      default:
        // Remaining punctuation (12..18) and the type keywords (40..52).
        if ((code >= 12 && code <= 18) || (code >= 40 && code <= 52)) return Make(TokenKind::Other);
        return Fail();
    }
  }

  // The smallest number is a 4-byte list element, so this holds for doubles and for single
  // integers as well, which take more.
  size_t MaxNumbersLeft() const override { return Left() / 4; }

 private:
  size_t Left() const { return static_cast<size_t>(end_ - p_); }

  Token Fail() {
    failed_ = true;
    return Make(TokenKind::Error);
  }

  // Little-endian, like ReadU32. Neither moves p_ when too few bytes are left.
  bool ReadU16(uint16_t& v) {
    if (Left() < 2) return false;
    v = static_cast<uint16_t>(p_[0] | (p_[1] << 8));
    p_ += 2;
    return true;
  }

  bool ReadU32(uint32_t& v) {
    if (Left() < 4) return false;
    v = static_cast<uint32_t>(p_[0]) | (static_cast<uint32_t>(p_[1]) << 8) | (static_cast<uint32_t>(p_[2]) << 16) |
        (static_cast<uint32_t>(p_[3]) << 24);
    p_ += 4;
    return true;
  }

  Token Text(TokenKind kind) {
    uint32_t count;
    if (!ReadU32(count) || count > Left()) return Fail();
    Token t = Make(kind);
    t.text = std::string_view(reinterpret_cast<const char*>(p_), count);
    p_ += count;
    // Done for strings only; after a name the next token follows directly.
    if (kind == TokenKind::String) SkipStringTerminator();
    return t;
  }

  // A string ends with a separator token; some writers store it as a 32-bit
  // word, so its high half (token 0, which is no token) is dropped too.
  void SkipStringTerminator() {
    // The bytes 20 0 0 0 are dropped whole, so no Separator comes out. With 20 0 10 0 the last two
    // bytes are an opening brace, so nothing is skipped and Next reads both tokens.
    if (Left() >= 4 && (p_[0] == kComma || p_[0] == kSemicolon) && p_[1] == 0 && p_[2] == 0 && p_[3] == 0) {
      p_ += 4;
    }
  }

  // Call only while listLeft_ is above zero.
  Token ListElement() {
    --listLeft_;
    Token t;
    if (!listFloats_) {
      t.kind = TokenKind::Integer;
      ReadU32(t.integer);  // the list's length was checked against the data
      t.real = t.integer;
    } else if (doubles_) {
      t.kind = TokenKind::Float;
      // Copied with memcpy because list data may start at any address, aligned or not.
      std::memcpy(&t.real, p_, 8);
      p_ += 8;
    } else {
      t.kind = TokenKind::Float;
      float f;
      std::memcpy(&f, p_, 4);
      p_ += 4;
      t.real = f;
    }
    return t;
  }

  const uint8_t* p_;
  const uint8_t* end_;
  // Applies to float lists only; integers take 4 bytes either way.
  bool doubles_;
  bool listFloats_ = false;
  // Elements of the current list not yet handed out; zero when the next bytes are a token code.
  uint32_t listLeft_ = 0;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<Lexer> MakeTextLexer(const uint8_t* data, size_t size) {
  return std::make_unique<TextLexer>(data, size);
}

std::unique_ptr<Lexer> MakeBinaryLexer(const uint8_t* data, size_t size, bool doubles) {
  return std::make_unique<BinaryLexer>(data, size, doubles);
}

}  // namespace formats::xfile
