#include "app/common/simple_html.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace tessvar {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view lowerName) {
  if (a.size() != lowerName.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lowerName[i]) return false;
  return true;
}

// The byte an entity stands for, and the entity's length with its '&' and ';'; nothing for a
// '&' that starts no entity we know (it then stands for itself).
std::optional<std::pair<char, std::size_t>> entityAt(std::string_view html, std::size_t amp) {
  const std::size_t semicolon = html.find(';', amp + 1);
  if (semicolon == kNone || semicolon - amp > 10) return std::nullopt;
  const std::string_view name = html.substr(amp + 1, semicolon - amp - 1);
  const std::size_t length = semicolon - amp + 1;
  static constexpr std::array<std::pair<std::string_view, char>, 6> kNamed = {
      {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}}};
  for (const auto& [entity, byte] : kNamed)
    if (sameName(name, entity)) return std::pair{byte, length};
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = lower(name[1]) == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  std::uint32_t code = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && lower(c) >= 'a' && lower(c) <= 'f') {
      digit = lower(c) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    if (code > 0x10FFFF) return std::nullopt;
  }
  // Only ASCII maps to one byte of every code page; a no-break space shows as a space.
  if (code == 0xA0) return std::pair{' ', length};
  if (code == 0 || code >= 0x80) return std::nullopt;
  return std::pair{static_cast<char>(code), length};
}

Text decodeEntities(std::string_view text) {
  Text decoded;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      if (const auto entity = entityAt(text, i)) {
        decoded += entity->first;
        i += entity->second;
        continue;
      }
    }
    decoded += text[i++];
  }
  return decoded;
}

// The '>' that ends the tag opened at `open`, skipping quoted attribute values; kNone when the
// tag never ends (its '<' then stands for itself).
std::size_t tagEnd(std::string_view html, std::size_t open) {
  char quote = 0;
  bool afterEquals = false;
  for (std::size_t i = open + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if ((c == '"' || c == '\'') && afterEquals) {
      quote = c;
    } else if (c == '>') {
      return i;
    } else if (c == '=') {
      afterEquals = true;
    } else if (!isSpace(c)) {
      afterEquals = false;
    }
  }
  return kNone;
}

// The value of the attribute `wanted` in a tag's inside (after its name); nothing when absent.
std::optional<Text> attribute(std::string_view inside, std::string_view wanted) {
  std::size_t i = 0;
  while (i < inside.size()) {
    while (i < inside.size() && (isSpace(inside[i]) || inside[i] == '/')) ++i;
    const std::size_t nameStart = i;
    while (i < inside.size() && !isSpace(inside[i]) && inside[i] != '=' && inside[i] != '/') ++i;
    const std::string_view name = inside.substr(nameStart, i - nameStart);
    while (i < inside.size() && isSpace(inside[i])) ++i;
    std::string_view value;
    if (i < inside.size() && inside[i] == '=') {
      ++i;
      while (i < inside.size() && isSpace(inside[i])) ++i;
      if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
        const std::size_t close = inside.find(inside[i], i + 1);
        const std::size_t end = close == kNone ? inside.size() : close;
        value = inside.substr(i + 1, end - i - 1);
        i = end + 1;
      } else {
        const std::size_t valueStart = i;
        while (i < inside.size() && !isSpace(inside[i])) ++i;
        value = inside.substr(valueStart, i - valueStart);
      }
    }
    if (!name.empty() && sameName(name, wanted)) return decodeEntities(value);
    if (name.empty() && value.empty()) ++i;  // a stray '=' or quote: step over it
  }
  return std::nullopt;
}

class LineBuilder {
 public:
  void text(std::string_view bytes) {
    if (bytes.empty()) return;
    HtmlLine& line = lines_.back();
    if (!line.empty() && line.back().bold == (bold_ > 0) && line.back().link == link_) {
      line.back().text += bytes;
    } else {
      line.push_back(HtmlRun{Text(bytes), bold_ > 0, link_});
    }
    endsWithSpace_ = false;
  }

  // White space: one space, and none at a line's start or after another.
  void space() {
    if (lines_.back().empty() || endsWithSpace_) return;
    text(" ");
    endsWithSpace_ = true;
  }

  void lineBreak() {
    dropFinalSpace();
    lines_.emplace_back();
  }

  void tag(std::string_view inside) {
    const bool closing = !inside.empty() && inside.front() == '/';
    if (closing) inside.remove_prefix(1);
    std::size_t nameEnd = 0;
    while (nameEnd < inside.size() && !isSpace(inside[nameEnd]) && inside[nameEnd] != '/')
      ++nameEnd;
    const std::string_view name = inside.substr(0, nameEnd);
    if (sameName(name, "br")) {
      lineBreak();
    } else if (sameName(name, "b") || sameName(name, "strong")) {
      bold_ = closing ? (bold_ > 0 ? bold_ - 1 : 0) : bold_ + 1;
    } else if (sameName(name, "a")) {
      link_ = closing ? Text() : attribute(inside.substr(nameEnd), "href").value_or(Text());
    }
  }

  std::vector<HtmlLine> finish() {
    dropFinalSpace();
    return std::move(lines_);
  }

 private:
  void dropFinalSpace() {
    if (!endsWithSpace_) return;
    HtmlLine& line = lines_.back();
    line.back().text.pop_back();
    if (line.back().text.empty()) line.pop_back();
    endsWithSpace_ = false;
  }

  std::vector<HtmlLine> lines_{1};
  int bold_ = 0;
  Text link_;
  bool endsWithSpace_ = false;
};

}  // namespace

std::vector<HtmlLine> parseSimpleHtml(std::string_view html) {
  LineBuilder builder;
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      const std::size_t end = tagEnd(html, i);
      if (end != kNone) {
        builder.tag(html.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
    } else if (c == '&') {
      if (const auto entity = entityAt(html, i)) {
        builder.text(std::string_view(&entity->first, 1));
        i += entity->second;
        continue;
      }
    } else if (isSpace(c)) {
      builder.space();
      ++i;
      continue;
    }
    // Plain bytes up to the next byte that may mean something; '<' or '&' that did not start
    // a tag or an entity stands for itself.
    std::size_t end = i + 1;
    while (end < html.size() && html[end] != '<' && html[end] != '&' && !isSpace(html[end])) ++end;
    builder.text(html.substr(i, end - i));
    i = end;
  }
  return builder.finish();
}

}  // namespace tessvar
