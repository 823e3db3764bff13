#pragma once
// The rules of a typed name, as plain functions over UTF-8 text: what the name entry keeps of
// what the keyboard, an input method or a paste delivers. Lengths count UTF-16 units (a letter
// of the Basic Multilingual Plane is one, a character beyond it two), and a cut never falls
// inside a character or between a letter and the marks that combine with it.
#include <string>
#include <string_view>

namespace pellix::NameText {

// Valid UTF-8 only, without control characters (C0, DEL, C1) or the direction overrides and
// isolates that would reorder the text around the name; every invalid byte is dropped.
std::string Sanitize(std::string_view utf8);

// The name entry's text rule: every ";" removed (it separates a score record's fields), cut to
// `maxUnits` UTF-16 units at a character boundary, then cleaned (KaHelp::CleanString).
// Unclean input (invalid bytes, control characters) is sanitized first.
std::string SetText(std::string_view utf8, int maxUnits);

// UTF-16 units of valid UTF-8 text.
int Utf16Length(std::string_view utf8);

// The text without its last character and the marks combining with it (Backspace).
std::string DropLast(std::string_view utf8);

}  // namespace pellix::NameText
