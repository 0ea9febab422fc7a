/*
 * Joins the project version with the caption's build text, made UTF-8.
 */
#include "frontend/version_text.h"

#include "catalogue/program_texts.h"
#include "texts/texts.h"

std::string VersionText(const char* projectVersion) {
  return FormatText(TextId::ConsoleVersion, {projectVersion, Cp936ToUtf8(ProgramVersionText())});
}
