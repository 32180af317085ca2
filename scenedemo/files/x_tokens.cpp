/*
 * Turns the bytes after the header into XToken values, one for each call of next, which picks the
 * binary or the text scanner. The value of a token is left in text_, integer_ or number_ until a
 * later token overwrites it. In the binary form listLeft_ and floatList_ carry an open list from
 * call to call; in the text form at_ is the position of the next unread character.
 */
#include "scenedemo/files/x_tokens.h"

#include <charconv>
#include <cstring>

namespace scene {

namespace {

// XWriter puts out these codes as plain numbers, so the two must change together.
enum BinaryToken : uint16_t {
  tokenName = 1,
  tokenString = 2,
  tokenInteger = 3,
  tokenGuid = 5,
  tokenIntegerList = 6,
  tokenFloatList = 7,
  tokenOpenBrace = 10,
  tokenCloseBrace = 11,
  tokenComma = 19,
  tokenSemicolon = 20,
};

bool nameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool nameChar(char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-'; }
bool numberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

} // namespace

XTokenizer::XTokenizer(const uint8_t *data, std::size_t size, bool binary, int floatBytes)
    : in_(data, size), chars_(reinterpret_cast<const char *>(data)), end_(size), binary_(binary),
      floatBytes_(floatBytes) {}

XToken XTokenizer::next() { return binary_ ? nextBinary() : nextText(); }

XToken XTokenizer::nextBinary() {
  // Inside a list the bytes are bare values without token codes, so this comes before a code is
  // read. A count larger than the data ends in an error at the first missing element.
  if (listLeft_ > 0) {
    --listLeft_;
    if (!floatList_) {
      integer_ = in_.u32();
      return in_.failed() ? XToken::error : XToken::integer;
    }
    if (floatBytes_ == 8) {
      uint64_t bits = uint64_t(in_.u32());
      bits |= uint64_t(in_.u32()) << 32;
      std::memcpy(&number_, &bits, 8);
    } else {
      uint32_t bits = in_.u32();
      float f;
      std::memcpy(&f, &bits, 4);
      number_ = f;
    }
    return in_.failed() ? XToken::error : XToken::number;
  }
  if (in_.left() == 0)
    return XToken::end;
  uint16_t token = in_.u16();
  switch (token) {
  case tokenName:
  case tokenString: {
    uint32_t count = in_.u32();
    const uint8_t *chars = in_.take(count);
    if (!chars)
      return XToken::error;
    text_.assign(reinterpret_cast<const char *>(chars), count);
    if (token == tokenName)
      return XToken::name;
    uint16_t end = in_.u16(); // a string carries its own separator
    return !in_.failed() && (end == tokenComma || end == tokenSemicolon) ? XToken::string : XToken::error;
  }
  case tokenInteger:
    integer_ = in_.u32();
    return in_.failed() ? XToken::error : XToken::integer;
  case tokenGuid:
    return in_.skip(16) ? XToken::guid : XToken::error;
  case tokenIntegerList:
  case tokenFloatList:
    listLeft_ = in_.u32();
    floatList_ = token == tokenFloatList;
    if (in_.failed())
      return XToken::error;
    // Asking again lets an empty list yield the token after it instead of an element.
    return next();
  case tokenOpenBrace:
    return XToken::openBrace;
  case tokenCloseBrace:
    return XToken::closeBrace;
  case tokenComma:
  case tokenSemicolon:
    return XToken::separator;
  default:
    // Punctuation and the type keywords of templates (12 to 52).
    return !in_.failed() && token >= 12 && token <= 52 ? XToken::other : XToken::error;
  }
}

XToken XTokenizer::nextText() {
  const std::size_t size = end_;
  auto peek = [&](std::size_t i) { return at_ + i < size ? chars_[at_ + i] : '\0'; };
  for (;;) {
    if (at_ >= size)
      return XToken::end;
    char c = chars_[at_];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++at_;
    } else if (c == '#' || (c == '/' && peek(1) == '/')) {
      while (at_ < size && chars_[at_] != '\n')
        ++at_;
    } else {
      break;
    }
  }
  std::size_t first = at_++;
  char c = chars_[first];
  switch (c) {
  case '{':
    return XToken::openBrace;
  case '}':
    return XToken::closeBrace;
  case ',':
  case ';':
    return XToken::separator;
  case '[':
  case ']':
  case '(':
  case ')':
  case '.':
    return XToken::other;
  case '"':
  case '<': {
    char close = c == '"' ? '"' : '>';
    while (at_ < size && chars_[at_] != close)
      ++at_;
    if (at_ >= size)
      return XToken::error;
    // The delimiters are left out: for "a.bmp" with its quote at 0, at_ stops at 6 and the length
    // is 6 - 0 - 1 = 5.
    text_.assign(chars_ + first + 1, at_ - first - 1);
    ++at_;
    return c == '"' ? XToken::string : XToken::guid;
  }
  default:
    break;
  }
  // Names are tried first because e and E are number characters too.
  if (nameStart(c)) {
    while (at_ < size && nameChar(chars_[at_]))
      ++at_;
    text_.assign(chars_ + first, at_ - first);
    return XToken::name;
  }
  if (!numberChar(c))
    return XToken::error;
  bool real = false;
  while (at_ < size && numberChar(chars_[at_]))
    real |= chars_[at_] == '.' || chars_[at_] == 'e' || chars_[at_] == 'E', ++at_;
  // from_chars takes no leading plus, so it is stepped over. The whole run must also be used up:
  // 1-2 is gathered as one run, but parsing stops at the minus, which makes it an error.
  const char *from = chars_ + first + (c == '+' ? 1 : 0), *to = chars_ + at_;
  if (real) {
    // Parsed as a float, not a double, so the digits are rounded once and a value too large for a
    // float is an error.
    float f = 0;
    auto [ptr, ec] = std::from_chars(from, to, f);
    number_ = f;
    return ec == std::errc() && ptr == to ? XToken::number : XToken::error;
  }
  auto [ptr, ec] = std::from_chars(from, to, integer_);
  return ec == std::errc() && ptr == to ? XToken::integer : XToken::error;
}

} // namespace scene
