// LogRedaction: masking credentials before a body reaches the log (see LogRedaction.h).
#include "net/LogRedaction.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/io/Json.h"

namespace {

// Turns a request or reply body into text for the log, with the values of credential fields
// replaced by a mask. The entry point tries the cheapest answer first: nothing for a secret
// request id, an unchanged copy when a quick scan finds no credential stem, and only then a parse.
// A body that parses as JSON is rebuilt piece by piece into one output string by functions that
// call each other for nested values. Other text is split at its ampersands.
constexpr std::string_view kMask = "***";
// Deeper trees are not walked: their inner part is masked as a whole.
constexpr int kMaxDepth = 64;

// Every name here must contain one of the stems in mayHoldCredentials, or a body holding only that
// name is returned before this list is consulted. For example, "cardpwd" is caught through "pwd".
constexpr std::array<std::string_view, 7> kCredentialNames = {
    "token", "tokenkey", "password", "session", "sessionid", "cardpwd", "pwd"};

bool equalIgnoringCase(std::string_view left, std::string_view right) {
  // The length test must come first, because this form of std::equal reads as many characters from
  // the right side as the left one has.
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(), [](unsigned char a, unsigned char b) {
           return std::tolower(a) == std::tolower(b);
         });
}

bool isCredentialName(std::string_view name) {
  return std::any_of(
      kCredentialNames.begin(), kCredentialNames.end(),
      [name](std::string_view credential) { return equalIgnoringCase(name, credential); });
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Whether `text` holds "token", "session", "pwd" or "password" in any case: every credential name
// holds one of them, so a body without any has nothing to mask (the usual reply, passed on as it
// is).
bool mayHoldCredentials(std::string_view text) {
  static constexpr std::string_view stems[] = {"token", "session", "pwd", "password"};
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char first = lowerAscii(text[at]);
    if (first != 't' && first != 's' && first != 'p') continue;
    for (std::string_view stem : stems) {
      // The remaining length is checked before any comparison, so the inner loop cannot read past
      // the end. A failed stem moves on to the next, since "pwd" and "password" start with the
      // same letter.
      if (stem[0] != first || text.size() - at < stem.size()) continue;
      std::size_t i = 1;
      while (i < stem.size() && lowerAscii(text[at + i]) == stem[i]) ++i;
      if (i == stem.size()) return true;
    }
  }
  return false;
}

void appendNumber(std::string& out, double value) {
  char buffer[32];
  // Writes the shortest text that reads back as the same double, so the form may differ from the
  // body: 100000 comes out as 1e+05.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, error == std::errc() ? end : buffer);
}

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  // Reading bytes as unsigned keeps UTF-8 bytes of 0x80 and above out of the control-character
  // branch, so they are copied as they are.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void appendRedacted(std::string& out, const engine::JsonItem& item, int depth);

// A string member may itself carry a whole reply (the combined pages): that reply is redacted too.
void appendRedactedString(std::string& out, const std::string& text, int depth) {
  if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
    engine::JsonDocument inner = engine::JsonDocument::parse(text);
    if (inner.valid()) {
      std::string redacted;
      // The depth carries on into the inner document instead of restarting at 0, so replies nested
      // in strings count towards the same limit.
      appendRedacted(redacted, inner.root(), depth + 1);
      appendQuoted(out, redacted);
      return;
    }
  }
  appendQuoted(out, text);
}

void appendRedacted(std::string& out, const engine::JsonItem& item, int depth) {
  using Type = engine::JsonItem::Type;
  // The root has depth 0, so values at depth 64 are still written and anything at depth 65 becomes
  // the mask.
  if (depth > kMaxDepth) {
    appendQuoted(out, kMask);
    return;
  }
  switch (item.type()) {
    case Type::Object:
    case Type::Array: {
      const bool object = item.isObject();
      out += object ? '{' : '[';
      const std::size_t count = item.size();
      for (std::size_t i = 0; i < count; ++i) {
        engine::JsonItem child = item.element(i);
        if (i) out += ',';
        if (object) {
          appendQuoted(out, child.name());
          out += ':';
          // The name alone decides, before the value is looked at, so an object or number under
          // "session" is also replaced by the string "***".
          if (isCredentialName(child.name())) {
            appendQuoted(out, kMask);
            continue;
          }
        }
        appendRedacted(out, child, depth + 1);
      }
      out += object ? '}' : ']';
      break;
    }
    case Type::String:
      appendRedactedString(out, item.asString(), depth);
      break;
    case Type::Number:
      appendNumber(out, item.asDouble());
      break;
    default:
      out += item.toText();
  }
}

std::string redactFormBody(std::string_view body) {
  std::string out;
  std::size_t start = 0;
  // With "<=" a trailing '&' yields one last empty field and is kept: "a=1&" comes back unchanged.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view field = body.substr(start, end - start);
    std::size_t equals = field.find('=');
    if (start) out += '&';
    // "user=7&token=ab&x" becomes "user=7&token=***&x"; a field without '=' is copied whole.
    if (equals != std::string_view::npos && isCredentialName(field.substr(0, equals))) {
      out += field.substr(0, equals + 1);
      out += kMask;
    } else {
      out += field;
    }
    start = end + 1;
  }
  return out;
}

}  // namespace

bool isWholeBodySecret(int requestId) {
  switch (requestId) {
    case 1000:  // registration
    case 1005:  // device account
    case 1008:  // login
    case 1009:  // login for a new token
    case 1053:  // publisher quick registration
    case 1054:  // publisher registration
    case 1055:  // publisher login
      return true;
    default:
      return false;
  }
}

std::string redactForLog(std::string_view body, int requestId) {
  if (isWholeBodySecret(requestId)) return {};
  if (!mayHoldCredentials(body)) return std::string(body);
  engine::JsonDocument document = engine::JsonDocument::parse(body);
  if (!document.valid()) return redactFormBody(body);
  std::string out;
  appendRedacted(out, document.root(), 0);
  return out;
}
