// The words drawn into the welcome picture and the versions' pictures speak the program's
// language. The pictures are stored with their Simplified Chinese words. For another language
// the part of a picture that holds words is covered by the same part of its backdrop without
// words, and that language's words are drawn over it. The backdrops of one kind of picture lie
// one below the other in one file ("words_splash_plain.jpg", band `index`, `box.height` rows
// high); the words, the same on every picture of the kind, are a transparent picture of `box`'s
// size per language ("words_splash_en.png"). Each file has its twin at twice the pixels.
#pragma once

#include "form/window_form.h"
#include "texts/language.h"

namespace Form {

struct WordsPatch {
  const char* backdrop = nullptr;  // null: the picture is shown as stored
  const char* words = nullptr;
  Box box{};                       // where they go, in the picture's pixels at scale 1
  int index = 0;                   // the picture's band in `backdrop`
};

// What gives picture `file` (a file the form names) the words of `language`: nothing for
// Simplified Chinese and for pictures without words.
WordsPatch WordsPatchOf(const char* file, Language language);

// The parts of the pictures that hold words, in the pictures' pixels at scale 1. Their edges lie
// on the 8-pixel blocks of the stored JPEG files, so that the blocks around them keep their own
// bytes. make_assets checks that every word of every language falls inside.
inline constexpr Box kWelcomeWords{128, 40, 384, 144};
inline constexpr Box kSplashWords{24, 112, 336, 72};

}  // namespace Form
