// A change to the form's styling for one test: the hint balloon's or the popup's look, changed
// through the returned object and put back when it goes. A test program that links
// form_override.cpp answers Form::Hints() and Form::Menus() itself, from copies of the program's
// styles that start out equal to them; both windows read the form when they lay out and draw,
// so a test can show that they follow it.
#pragma once

#include "form/window_form.h"

// The copies Form::Hints() and Form::Menus() return in such a test program.
Form::HintStyle& HintStyleUnderTest();
Form::MenuStyle& MenuStyleUnderTest();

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
