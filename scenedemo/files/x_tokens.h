#pragma once
#include "scenedemo/files/byte_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace scene {

// The tokens of an X file, text or binary, as one stream: the binary form's
// integer and float lists arrive one element at a time, so the parser
// reads both forms alike.
enum class XToken {
  end,   // no more bytes
  error, // malformed bytes
  name,
  string,
  integer,
  number, // a floating-point value
  guid,
  openBrace,
  closeBrace,
  separator, // comma or semicolon
  other,     // any other punctuation or type keyword, for templates
};

class XTokenizer {
public:
  // data after the 16-byte header; floatBytes 4 or 8 for binary lists.
  XTokenizer(const uint8_t *data, std::size_t size, bool binary, int floatBytes);

  XToken next();
  const std::string &text() const { return text_; } // a name or string
  int64_t integer() const { return integer_; }
  double number() const { return number_; }

private:
  XToken nextBinary();
  XToken nextText();

  ByteReader in_;     // binary
  const char *chars_; // text
  std::size_t end_, at_ = 0;
  bool binary_;
  int floatBytes_;
  uint32_t listLeft_ = 0;
  bool floatList_ = false;
  std::string text_;
  int64_t integer_ = 0;
  double number_ = 0;
};

} // namespace scene
