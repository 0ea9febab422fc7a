/*
 * Matches the file by name against the welcome picture and each splash picture that SplashFile
 * gives for versions 3 to 13; English takes the _en words, other languages the zh_TW ones.
 */
#include "form/picture_words.h"

#include <string_view>

namespace Form {

WordsPatch WordsPatchOf(const char* file, Language language) {
  if (language == Language::SimplifiedChinese || file == nullptr) return {};
  const bool english = language == Language::English;
  const std::string_view name(file);
  if (name == "welcome.jpg")
    return {"words_welcome_plain.jpg", english ? "words_welcome_en.png" : "words_welcome_zh_TW.png", kWelcomeWords, 0};
  // Version 3 lies in band 0, version 13 in band 10.
  for (int version = 3; version <= 13; ++version)
    if (const char* splash = SplashFile(version); splash != nullptr && name == splash)
      return {"words_splash_plain.jpg", english ? "words_splash_en.png" : "words_splash_zh_TW.png", kSplashWords,
              version - 3};
  return {};
}

}  // namespace Form
