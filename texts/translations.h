// The tables made at build time from po/*.po (scripts/texts-po.py): each language's text of
// every id in the catalogue's order, null where the source stands.
#pragma once

namespace texts_detail {
extern const char* const kTraditionalChinese[];
extern const char* const kEnglish[];
}  // namespace texts_detail
