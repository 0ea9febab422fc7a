/*
 * Builds the name from the caption, dropping trailing spaces only.
 */
#include "frontend/reader_names.h"

std::string MenuItemName(const Form::MenuItem& item) {
  if (Form::IsSeparator(item)) return {};
  std::string name = item.caption.c_str();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}
