// A change to the form's styling for one test: the hint balloon's or the popup's look as the form
// holds it, changed through the returned object and put back when it goes. Both windows read the
// form when they lay out and draw, so a test can show that they follow it.
#pragma once

#include "form/window_form.h"

namespace Form {
// What Hints() and Menus() return (form/window_form.cpp).
extern HintStyle hintStyle;
extern MenuStyle menuStyle;
}  // namespace Form

template <class Style>
class FormOverride {
public:
  explicit FormOverride(Style& style) : style_(style), saved_(style) {}
  ~FormOverride() { style_ = saved_; }
  FormOverride(const FormOverride&) = delete;
  FormOverride& operator=(const FormOverride&) = delete;
  Style* operator->() { return &style_; }

private:
  Style& style_;
  Style saved_;
};
