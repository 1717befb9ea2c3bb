#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// Tokens of an X file, the same for the text and the binary encodings, so one
// parser reads both. Only the parser of xfile_parser.cpp uses this.
namespace formats::xfile {

enum class TokenKind {
  End,        // input exhausted
  Error,      // malformed input; the lexer stays in this state
  Name,       // identifier: template, object or keyword-less name
  String,     // quoted string
  Integer,    // unsigned 32-bit
  Float,      // any number that is not a plain unsigned integer
  Guid,
  OpenBrace,
  CloseBrace,
  Separator,  // ',' or ';' - the parser reads values in order and skips these
  Template,   // the keyword that starts a template declaration
  Other,      // punctuation and type keywords, met only inside templates
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string_view text;  // Name and String
  uint32_t integer = 0;
  double real = 0.0;      // Integer and Float
};

class Lexer {
 public:
  virtual ~Lexer() = default;
  virtual Token Next() = 0;
  // An upper bound on the numbers still to come, from the bytes left. Counts
  // read from the file are checked against it before anything is sized by them.
  virtual size_t MaxNumbersLeft() const = 0;
};

std::unique_ptr<Lexer> MakeTextLexer(const uint8_t* data, size_t size);
std::unique_ptr<Lexer> MakeBinaryLexer(const uint8_t* data, size_t size, bool doubles);

}  // namespace formats::xfile
