// Finding the user's Wine prefixes in a temporary home that holds one in each place the usual
// tools keep them, and remembering the one chosen.
#include <gtest/gtest.h>

#include "system/prefix/host/prefixes.h"
#include "tests/support/small_prefixes.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// Builds one small prefix in each place discovery searches, plus one outside the home that only a
// Lutris game file points at. The expected list fixes both the search order and that each folder
// appears once: Games/drawing is under ~/Games and also named by drawing-2.yml, yet it is listed a
// single time, with the source lutris.
TEST(Prefixes, FoundInEveryPlaceOnceInOrder) {
  TempHome home;
  TempDir elsewhere;
  const fs::path h = home.Path();
  for (const char* p : {".wine", ".local/share/wineprefixes/a", ".local/share/wineprefixes/b",
                        ".local/share/bottles/bottles/office",
                        ".var/app/com.usebottles.bottles/data/bottles/bottles/flat", "Games/drawing",
                        ".PlayOnLinux/wineprefix/corel", ".Phoenicis/containers/wineprefix/corel",
                        ".cxoffice/CorelDRAW"})
    MakeSmallPrefix(h / p);
  // This prefix lies outside the home, so discovery can reach it only through the prefix line in
  // corel-1.yml.
  MakeSmallPrefix(elsewhere.Path() / "lutris-game");
  // Not prefixes: a folder without hives, a file.
  fs::create_directories(h / ".local/share/wineprefixes/empty/drive_c");
  // An empty file directly in ~/.cxoffice must not be taken for a bottle; only folders with hives
  // count.
  WriteBytes(h / ".cxoffice/cxoffice.conf", "");
  // Both Lutris game folders, the one under ~/.config and the one under ~/.local/share, are read
  // for prefix lines.
  fs::create_directories(h / ".config/lutris/games");
  fs::create_directories(h / ".local/share/lutris/games");
  // Lutris names one prefix outside the usual places and one that ~/Games holds anyway; a
  // prefix line outside the game section is no game's prefix.
  WriteBytes(h / ".config/lutris/games/corel-1.yml",
             "game:\n  exe: C:/x.exe\n  prefix: '" + (elsewhere.Path() / "lutris-game").string() +
                 "'\nwine:\n  version: lutris-7\n");
  WriteBytes(h / ".local/share/lutris/games/drawing-2.yml", "game:\n  prefix: ~/Games/drawing\n");
  // The prefix key sits under system: rather than game:, so /nowhere must not show up in the
  // results.
  WriteBytes(h / ".local/share/lutris/games/other-3.yml", "system:\n  prefix: /nowhere\n");

  // Each result becomes a pair of a home-relative path and a source, so the expectation does not
  // depend on the temporary home's name. A path that lexically_relative cannot express, or that
  // climbs out with "..", is cut to its file name. For example, <elsewhere>/lutris-game becomes
  // "lutris-game".
  std::vector<std::pair<std::string, std::string>> found;
  for (const FoundPrefix& p : DiscoverPrefixes(HostFolders::FromEnvironment())) {
    const fs::path rel = p.path.lexically_relative(h);
    found.emplace_back(rel.empty() || rel.string().rfind("..", 0) == 0 ? p.path.filename().string() : rel.string(),
                       p.source);
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {".wine", "wine"},
      {".local/share/wineprefixes/a", "winetricks"},
      {".local/share/wineprefixes/b", "winetricks"},
      {".local/share/bottles/bottles/office", "bottles"},
      {".var/app/com.usebottles.bottles/data/bottles/bottles/flat", "bottles"},
      {"Games/drawing", "lutris"},
      {"lutris-game", "lutris"},
      {".PlayOnLinux/wineprefix/corel", "playonlinux"},
      {".Phoenicis/containers/wineprefix/corel", "phoenicis"},
      {".cxoffice/CorelDRAW", "crossover"},
  };
  EXPECT_EQ(found, expected);
}

// Setting XDG_DATA_HOME replaces ~/.local/share as the base for winetricks prefixes. The prefix
// left in the old place must not be found, so exactly one result is expected.
TEST(Prefixes, XdgFoldersMoveTheirPlaces) {
  TempHome home;
  TempDir data;
  setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
  MakeSmallPrefix(data.Path() / "wineprefixes/moved");
  MakeSmallPrefix(home.Path() / ".local/share/wineprefixes/stale");
  const auto found = DiscoverPrefixes(HostFolders::FromEnvironment());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path, data.Path() / "wineprefixes/moved");
}

// A path with non-ASCII text and a space is stored and read back unchanged. A path holding a
// newline is refused, and the earlier choice stays in place.
TEST(Prefixes, ChoiceIsRememberedAndAnOddOneIsNot) {
  TempHome home;
  const HostFolders folders = HostFolders::FromEnvironment();
  EXPECT_EQ(RememberedPrefix(folders), std::nullopt);
  ASSERT_TRUE(RememberPrefix(folders, "/srv/wine/第二个 prefix"));
  EXPECT_EQ(RememberedPrefix(folders), fs::path("/srv/wine/第二个 prefix"));
  EXPECT_FALSE(RememberPrefix(folders, "/a\nb"));
  EXPECT_EQ(RememberedPrefix(folders), fs::path("/srv/wine/第二个 prefix"));
  // Writing the stored choice file by hand shows that a relative path read back from it is treated
  // as no choice at all, rather than being resolved.
  WriteBytes(home.Path() / ".config/ZorvinCD/prefix", "relative/path\n");
  EXPECT_EQ(RememberedPrefix(folders), std::nullopt);
}

// The key is 16 characters long. It is the same through a directory link and with a trailing
// slash. A path that was never made gives a different key.
TEST(Prefixes, KeyIsStableAndFollowsLinks) {
  TempDir dir;
  MakeSmallPrefix(dir.Path() / "real");
  fs::create_directory_symlink(dir.Path() / "real", dir.Path() / "link");
  const std::string key = PrefixKey(dir.Path() / "real");
  EXPECT_EQ(key.size(), 16u);
  EXPECT_EQ(PrefixKey(dir.Path() / "link"), key);
  EXPECT_EQ(PrefixKey(dir.Path() / "real/"), key);
  EXPECT_NE(PrefixKey(dir.Path() / "other"), key);
}

}  // namespace

namespace {

// Each tool's prefix is labelled by the tool and the name it shows there; ~/.wine by nothing.
TEST(Prefixes, LabelTellsThePrefixApart) {
  TempHome home;
  TempDir elsewhere;
  const fs::path h = home.Path();
  // The bottle's bottle.yml names it Graphics, and the label takes that name over the folder name
  // Graphics-3. The Office bottle has no yml, so its label falls back to the folder name.
  fs::create_directories(h / ".local/share/bottles/bottles/Graphics-3");
  WriteBytes(h / ".local/share/bottles/bottles/Graphics-3/bottle.yml",
             "Arch: win64\nName: Graphics\nRunner: soda-7.0\n");
  // A 50-character name is cut to 40 characters plus an ellipsis, as the last case expects.
  const std::string longName(50, 'x');
  // Lutris games set up outside ~/Games: named in the file, or by the slug Lutris named the file after.
  fs::create_directories(h / ".config/lutris/games");
  // This game file has no name key, so the label uses the slug taken from the file name. Here
  // coreldraw-9-1700000000.yml gives "coreldraw-9", with the trailing number dropped.
  WriteBytes(h / ".config/lutris/games/coreldraw-9-1700000000.yml",
             "game:\n  exe: drive_c/x.exe\n  prefix: " + (elsewhere.Path() / "cdr9").string() + "\nwine:\n  version: lutris-7\n");
  // A top-level name key gives the label "图形 Suite". The quoted ~/Wine/graphics is expanded
  // against the home, so it matches h / "Wine/graphics".
  WriteBytes(h / ".config/lutris/games/graphics-1700000001.yml",
             "name: \"图形 Suite\"\ngame:\n  prefix: '~/Wine/graphics'\n");
  const struct {
    fs::path prefix;
    std::string label;
  } cases[] = {
      {h / ".wine", ""},
      {h / ".wine/", ""},
      {h / ".local/share/bottles/bottles/Graphics-3", "Bottles: Graphics"},
      {h / ".var/app/com.usebottles.bottles/data/bottles/bottles/Office", "Bottles: Office"},
      {h / "Games/CorelDRAW 9", "Lutris: CorelDRAW 9"},
      {elsewhere.Path() / "cdr9", "Lutris: coreldraw-9"},
      {h / "Wine/graphics", "Lutris: 图形 Suite"},
      {h / ".local/share/wineprefixes/cd12", "winetricks: cd12"},
      {h / ".PlayOnLinux/wineprefix/corel", "PlayOnLinux: corel"},
      {h / ".Phoenicis/containers/wineprefix/corel", "Phoenicis: corel"},
      {h / ".cxoffice/CorelDRAW 11", "CrossOver: CorelDRAW 11"},
      {elsewhere.Path() / "绘图", "绘图"},
      {elsewhere.Path() / "two\nlines", "twolines"},
      {elsewhere.Path() / longName, std::string(40, 'x') + "…"},
  };
  // HostFolders is rebuilt from the environment for each case; labels of names that are not tools'
  // keep non-ASCII text, drop a newline and get no prefix word.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix.string());
    EXPECT_EQ(PrefixLabel(c.prefix, HostFolders::FromEnvironment()), c.label);
  }
}

}  // namespace
