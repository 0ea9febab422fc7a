// Detection over small real prefixes: hive text in Wine's format, read through the registry
// backend exactly as the program reads it at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/detection.h"
#include "catalogue/versions.h"
#include "tests/support/temp_prefix.h"

namespace {

// Key blocks below the 32-bit view of HKLM\Software on a win64 prefix.
std::string Machine(const std::string& sub, const std::string& values) {
  // Builds one key block in Wine's hive text: the bracketed path with each backslash doubled as
  // the hive escapes it, a fixed stamp, a #time line, then the value lines. The path sits under
  // Software\Wow6432Node, where a 32-bit program's view of HKLM\Software lies on a win64 prefix.
  return "[Software\\\\Wow6432Node\\\\Corel\\\\CorelDRAW\\\\" + sub + "] 1700000000\n#time=1d9f0a1b2c3d4e5\n" +
         values + "\n";
}
// Builds the same kind of block for the user hive; these user paths carry no Wow6432Node part.
std::string User(const std::string& sub, const std::string& values) {
  return "[Software\\\\Corel\\\\CorelDRAW\\\\" + sub + "] 1700000000\n#time=1d9f0a1b2c3d4e5\n" + values + "\n";
}

// One field of one catalogue entry, checked after detection. Fields a case does not list go
// unchecked.
struct Expect {
  int version;
  std::string field;  // Installed, Language, Destination, Workspace
  std::string value;  // UTF-8; compared after conversion to CP936
};

// Either hive text may be empty; an empty one adds no keys.
struct Case {
  const char* name;
  std::string machine;
  std::string user;
  std::vector<Expect> expect;
};
// The test lists show a case by its name rather than as bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Any field name other than the first three falls through to Workspace.
const std::string& Field(const TVersionInfo& v, const std::string& f) {
  if (f == "Installed") return v.Installed;
  if (f == "Language") return v.Language;
  if (f == "Destination") return v.Destination;
  return v.Workspace;
}

class Detection : public ::testing::TestWithParam<Case> {};

// Each case gets a fresh win64 prefix with both hives written before detection runs over it.
TEST_P(Detection, FillsCatalogue) {
  const Case& c = GetParam();
  TempPrefix prefix("win64");
  prefix.AddMachine(c.machine);
  prefix.AddUser(c.user);
  DetectInstalledVersions();
  for (const Expect& e : c.expect)
    EXPECT_EQ(Field(Versions[e.version], e.field), A(e.value)) << c.name << ": " << e.field << " of " << e.version;
}

// What the cases pin down. A version without a Setup key reads Installed as "No", its other values
// are still read, and later versions are still found. A Setup key without Installed gives "". The
// value name matches without case, but the data is kept as written. A CorelDRAW subkey replaces
// Destination for 12 and 13, with "" when it lacks one, but not for 9. Non-string values are
// skipped and the scan goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, Detection,
    ::testing::Values(
        Case{"setup_yes",
             Machine("9.0", "\"Destination\"=\"C:\\\\Program Files\\\\Corel\\\\Graphics9\"\n\"Language\"=\"CHS\"") +
                 Machine("9.0\\\\Setup", "\"Installed\"=\"Yes\""),
             "",
             {{9, "Installed", "Yes"}, {9, "Language", "CHS"}, {9, "Destination", "C:\\Program Files\\Corel\\Graphics9"},
              {8, "Installed", "No"}}},
        Case{"version_without_setup_does_not_hide_later_ones",
             Machine("10.0", "\"Language\"=\"EN\"") + Machine("11.0\\\\Setup", "\"Installed\"=\"Yes\""),
             "",
             {{10, "Installed", "No"}, {10, "Language", "EN"}, {11, "Installed", "Yes"}}},
        Case{"setup_without_installed_is_empty",
             Machine("7.0\\\\Setup", "\"Other\"=\"x\""), "", {{7, "Installed", ""}}},
        Case{"yes_in_other_case_kept_verbatim",
             Machine("8.0\\\\Setup", "\"installed\"=\"yes\""), "", {{8, "Installed", "yes"}}},
        Case{"coreldraw_subkey_replaces_destination",
             Machine("12.0", "\"Destination\"=\"C:\\\\Corel12\"") +
                 Machine("12.0\\\\CorelDRAW", "\"Destination\"=\"C:\\\\Corel12\\\\Draw\"") +
                 Machine("13.0", "\"Destination\"=\"C:\\\\Corel13\"") + Machine("13.0\\\\CorelDRAW", "\"Other\"=\"1\"") +
                 Machine("13.0\\\\Setup", "\"Installed\"=\"Yes\"") +
                 Machine("9.0", "\"Destination\"=\"C:\\\\Corel9\"") + Machine("9.0\\\\CorelDRAW", "\"Destination\"=\"X\""),
             "",
             {{12, "Destination", "C:\\Corel12\\Draw"}, {13, "Destination", ""}, {13, "Installed", "Yes"},
              {9, "Destination", "C:\\Corel9"}}},
        Case{"per_user_keys_and_workspace_cuts",
             "",
             User("9", "\"LastWorkspaceUsed\"=\"C:\\\\WS9\\\\_def\"") + User("9.0", "\"LastWorkspaceUsed\"=\"C:\\\\Wrong\"") +
                 User("8.0", "\"LastWorkspaceUsed\"=\"C:\\\\Wrong\"") + User("3", "\"LastWorkspaceUsed\"=\"\"") +
                 User("4", "\"LastWorkspaceUsed\"=\"abcd\"") + User("5", "\"LastWorkspaceUsed\"=\"abcde\"") +
                 User("6", "") +
                 User("12.0\\\\CorelDRAW", "\"LastWorkspaceUsed\"=\"C:\\\\\\x5de5\\x4f5c\\x533a\\x7a7a\"") +
                 User("13.0\\\\CorelDRAW", "\"LastWorkspaceUsed\"=\"D:\\\\WS\\0tail\\\\abcd\"") +
                 User("11.0\\\\CorelDRAW", "\"LastWorkspaceUsed\"=str(2):\"%USERPROFILE%\\\\ws\\\\abcd\"") +
                 User("10", "\"LastWorkspaceUsed\"=\"C:\\\\\\x5de5\\x4f5c\\x533a\""),
             {{9, "Workspace", "C:\\WS9\\"}, {8, "Workspace", ""}, {3, "Workspace", ""}, {4, "Workspace", ""},
              {5, "Workspace", "a"}, {6, "Workspace", ""}, {12, "Workspace", "C:\\工作"}, {13, "Workspace", "D"},
              {11, "Workspace", "%USERPROFILE%\\ws\\"}, {10, "Workspace", "C:\\工"}}},
        Case{"non_string_value_skipped_scan_goes_on",
             Machine("5.0\\\\Setup", "\"Installed\"=dword:00000001") + Machine("6.0", "\"Language\"=dword:00000002") +
                 Machine("6.0\\\\Setup", "\"Installed\"=\"Yes\""),
             User("5", "\"LastWorkspaceUsed\"=hex:01,02,03,04,05,06") + User("6", "\"LastWorkspaceUsed\"=\"C:\\\\W6\\\\abcd\""),
             {{5, "Installed", "No"}, {6, "Installed", "Yes"}, {6, "Language", ""}, {5, "Workspace", ""},
              {6, "Workspace", "C:\\W6\\"}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The stale workspace set first must be gone afterwards, so detection resets every entry rather
// than only filling the ones it finds. Entries 1 and 2 carry only dates, and 3 to 13 are named
// "N.0" with Installed "No".
TEST(DetectionInitialState, NoCorelKeysLeavesInitialCatalogue) {
  TempPrefix prefix("win64");
  Versions[5].Workspace = "stale";
  DetectInstalledVersions();
  EXPECT_EQ(Versions[1].ReleaseDate, A("1989年"));
  EXPECT_EQ(Versions[2].ReleaseDate, A("1990年"));
  EXPECT_TRUE(Versions[1].Name.empty() && Versions[2].Installed.empty());
  EXPECT_EQ(Versions[12].ReleaseDate, A("2004年2月中旬"));
  for (int n = 3; n <= 13; ++n) {
    EXPECT_EQ(Versions[n].Name, std::to_string(n) + ".0");
    EXPECT_EQ(Versions[n].Installed, "No");
    EXPECT_TRUE(Versions[n].Language.empty() && Versions[n].Destination.empty() && Versions[n].Workspace.empty());
  }
}

// On a win64 prefix a 32-bit program sees HKLM\Software\X at Software\Wow6432Node\X; on a
// win32 prefix there is no such redirection.
TEST(DetectionViews, Wow6432NodeOnlyOnWin64) {
  // Same key path without Wow6432Node, with a stamp of 0.
  const std::string native = "[Software\\\\Corel\\\\CorelDRAW\\\\9.0\\\\Setup] 0\n\"Installed\"=\"Yes\"\n";
  {
    TempPrefix prefix("win64");
    prefix.AddMachine(native);
    DetectInstalledVersions();
    // On win64 the 32-bit view does not reach this native path, so 9 stays uninstalled.
    EXPECT_EQ(Versions[9].Installed, "No");
  }
  {
    TempPrefix prefix("win32");
    prefix.AddMachine(native);
    DetectInstalledVersions();
    EXPECT_EQ(Versions[9].Installed, "Yes");
  }
}

// A missing prefix leaves every version at "No", and the prefix folder must not be created.
TEST(DetectionViews, MissingPrefixIsEmptyAndNothingIsCreated) {
  TempDir dir;
  const auto missing = dir.Path() / "no-prefix";
  setenv("WINEPREFIX", missing.c_str(), 1);
  DetectInstalledVersions();
  // The variable is removed right after detection so later tests do not inherit it.
  unsetenv("WINEPREFIX");
  EXPECT_EQ(Versions[13].Installed, "No");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
