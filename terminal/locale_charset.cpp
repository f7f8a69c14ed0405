// SPDX-License-Identifier: MIT
#include "terminal/locale_charset.h"

#include <langinfo.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <optional>

namespace console {

namespace {

// The locale's own set through its conversion functions; locale_t keeps
// the process's locale untouched.
class LocaleSet {
 public:
  LocaleSet() {
    locale_ = ::newlocale(LC_CTYPE_MASK, "", nullptr);
    if (locale_ == nullptr) locale_ = ::newlocale(LC_CTYPE_MASK, "C", nullptr);
  }
  ~LocaleSet() {
    if (locale_ != nullptr) ::freelocale(locale_);
  }
  LocaleSet(const LocaleSet&) = delete;
  LocaleSet& operator=(const LocaleSet&) = delete;

  bool utf8() const {
    if (locale_ == nullptr) return false;
    const char* codeset = ::nl_langinfo_l(CODESET, locale_);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  }
  std::optional<unsigned char> encode(char32_t character) const {
    if (locale_ == nullptr) return std::nullopt;
    const locale_t previous = ::uselocale(locale_);
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(character), &state);
    ::uselocale(previous);
    if (length != 1) return std::nullopt;
    return static_cast<unsigned char>(bytes[0]);
  }
  std::optional<char32_t> decode(unsigned char byte) const {
    if (locale_ == nullptr) return std::nullopt;
    const locale_t previous = ::uselocale(locale_);
    wchar_t character = 0;
    std::mbstate_t state{};
    const char bytes[1] = {static_cast<char>(byte)};
    const std::size_t length = std::mbrtowc(&character, bytes, 1, &state);
    ::uselocale(previous);
    if (length != 1) return std::nullopt;
    return static_cast<char32_t>(character);
  }

 private:
  locale_t locale_ = nullptr;
};

}  // namespace

TerminalCharset charsetOfLocale() {
  const LocaleSet set;
  if (set.utf8()) return TerminalCharset();
  return TerminalCharset::singleByte([&set](char32_t character) { return set.encode(character); },
                                     [&set](unsigned char byte) { return set.decode(byte); });
}

}  // namespace console
