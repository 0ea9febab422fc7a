#include "frontend/version_text.h"

#include "catalogue/program_texts.h"

std::string VersionText(const char* projectVersion) {
  std::string text = "ZorvinCD ";
  text += projectVersion;
  text += "\nThe window's caption calls this build \"";
  text += Cp936ToUtf8(ProgramVersionText());
  text += "\".\n";
  return text;
}
