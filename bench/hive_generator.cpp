/*
 * Writes made-up registry keys through a HiveTextWriter until its text reaches a requested size.
 * Each Generate function first writes the fixed keys of CorelMachineKeys or CorelUserKeys, which
 * hold the values the detection and the reg queries look for, and then adds one application after
 * another, each described by NewApp. Every random choice comes from one Gen seeded by the caller,
 * so adding, removing or reordering any draw changes every key after it. On the machine side a set
 * shared across applications stops a file-type key from being written twice.
 */
#include "bench/hive_generator.h"

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace bench {

namespace {

// Pools that Gen::Pick draws from; the Chinese entries put non-ASCII text into key names and
// values.
const char* const kVendors[] = {"Kestrel Systems", "Tangram Labs", "Bluefin Software", "Northwind Tools",
                                "Orchid Media", "Halcyon", "Quartzline", "Meridian Soft", "北极星软件",
                                "金桥科技", "Pinecrest", "Vantage Imaging", "星光数码", "Ironbark"};
const char* const kProducts[] = {"Photo Studio", "PDF Reader", "Office Suite", "Font Manager", "Media Player",
                                 "Archiver", "Scanner Utility", "Print Driver", "Sync Client", "图像处理大师",
                                 "Color Manager", "Update Service", "Dictionary", "输入法", "Label Designer",
                                 "Backup", "CAD Viewer", "Runtime"};
const char* const kWords[] = {"Document", "Viewer",  "Control", "Renderer", "Filter", "Provider", "Handler",
                              "Session",  "Factory", "Manager", "Engine",   "Parser", "Codec",    "Cache",
                              "Option",   "Page",    "Font",    "Color",    "Ink",    "Shape"};
const char* const kExtensions[] = {"doc", "pdf", "png", "jpg", "psd", "cdr", "cmx", "ai",  "eps", "svg",
                                   "tif", "bmp", "zip", "rar", "7z",  "txt", "xml", "dwg", "dxf", "fnt",
                                   "ttf", "otf", "wmf", "emf", "cpt", "pat", "csl", "cdt", "ps",  "prn"};
const char* const kChinese[] = {"设计", "稿件", "海报", "宣传册", "名片", "标志", "客户", "项目", "草图", "备份"};

// The six parts of CorelDRAW's per-user preferences the repair and the program itself use,
// beside many others a real installation writes.
const char* const kPreferenceKeys[] = {"Options - General", "Options - Advanced", "Bitmap Tile Manager",
                                       "Options - Display", "Options - Edit",     "Options - Save",
                                       "Options - Text",    "Options - Toolbox",  "Options - Workspace",
                                       "Color Management",  "Dockers",            "Recent Files"};

// Wraps one mt19937_64; each helper draws from it, so the number and order of calls decide every
// later value.
class Gen {
public:
  explicit Gen(uint64_t seed) : rng_(seed) {}

  uint32_t U32() { return static_cast<uint32_t>(rng_()); }
  // The remainder of a 64-bit draw, in 0..n-1; n must be positive.
  size_t Below(size_t n) { return static_cast<size_t>(rng_() % n); }
  template <typename T, size_t N>
  const T& Pick(const T (&list)[N]) {
    return list[Below(N)];
  }

  // Each middle part is masked to 16 bits to print as 4 hex digits; the last group joins a 4-digit
  // and an 8-digit part into 12 digits.
  std::string Guid() {
    char buf[48];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%04X-%04X%08X}", U32(), U32() & 0xffff, U32() & 0xffff,
                  U32() & 0xffff, U32() & 0xffff, U32());
    return buf;
  }
  std::string Packed() {  // the 32-digit form the installer database uses
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08X%08X%08X%08X", U32(), U32(), U32(), U32());
    return buf;
  }
  std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng_());
    return b;
  }
  std::string Word() { return Pick(kWords); }
  // e.g. draws 4, 2 and 1234 give "5.2.1234"; the major part runs from 1 to 20.
  std::string Version() {
    return std::to_string(1 + Below(20)) + "." + std::to_string(Below(10)) + "." + std::to_string(Below(3000));
  }

private:
  std::mt19937_64 rng_;
};

// Fixed once by NewApp and reused for all keys of one application, so its uninstall, installer and
// settings keys name the same product, folder and codes.
struct App {
  std::string vendor, product, version, folder, packed, guid;
};

App NewApp(Gen& g, size_t serial) {
  App a;
  a.vendor = g.Pick(kVendors);
  // The serial keeps product names, and with them the settings paths, distinct even when Pick
  // repeats a product.
  a.product = std::string(g.Pick(kProducts)) + " " + std::to_string(serial);
  a.version = g.Version();
  a.folder = "C:\\Program Files (x86)\\" + a.vendor + "\\" + a.product;
  a.packed = g.Packed();
  a.guid = g.Guid();
  return a;
}

// Writes one application's machine-wide keys: an uninstall entry, installer product, feature and
// component keys, COM classes, interfaces and a type library, up to two file types, and the
// vendor's settings.
void MachineApp(HiveTextWriter& w, Gen& g, const App& a, std::set<std::string>& extensions) {
  const std::string uninstall = "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + a.guid;
  w.Key(uninstall);
  w.String("DisplayName", a.product);
  w.String("DisplayVersion", a.version);
  w.Dword("EstimatedSize", static_cast<uint32_t>(g.Below(900000)));
  w.String("HelpLink", "http://www.example.com/support");
  w.String("InstallDate", "2008" + std::to_string(1000 + g.Below(300)));
  w.String("InstallLocation", a.folder + "\\");
  w.String("InstallSource", "D:\\Setup\\");
  w.Dword("Language", 2052);
  w.ExpandString("ModifyPath", "MsiExec.exe /I" + a.guid);
  w.String("Publisher", a.vendor);
  w.ExpandString("UninstallString", "MsiExec.exe /X" + a.guid);
  w.Dword("VersionMajor", static_cast<uint32_t>(g.Below(20)));
  w.Dword("VersionMinor", static_cast<uint32_t>(g.Below(10)));

  const std::string products = "Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Products\\" + a.packed;
  w.Key(products + "\\InstallProperties");
  w.String("DisplayName", a.product);
  w.String("LocalPackage", "C:\\windows\\Installer\\" + std::to_string(g.U32() % 100000) + ".msi");
  w.String("Publisher", a.vendor);
  w.String("InstallLocation", a.folder + "\\");
  w.Dword("WindowsInstaller", 1);
  w.Key(products + "\\Features");
  // Feature values have empty data; the appended index keeps value names distinct when Word
  // repeats.
  for (size_t i = 0, n = 2 + g.Below(8); i < n; ++i) w.String(g.Word() + std::to_string(i), "");

  // Every file an installer lays down is a component of its own: the bulk of a real hive.
  for (size_t i = 0, n = 20 + g.Below(60); i < n; ++i) {
    // Each component key gets a fresh packed name and one value named by the product's packed
    // code; 20 to 79 per application.
    w.Key("Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\" + g.Packed());
    w.String(a.packed, a.folder + "\\" + g.Word() + std::to_string(i) + (i % 3 ? ".dll" : ".dat"));
  }

  // The vendor's first word; a vendor without a space stays whole, since find gives npos and
  // substr takes everything, e.g. "A B" gives "A".
  const std::string progBase = a.vendor.substr(0, a.vendor.find(' '));
  for (size_t i = 0, n = 3 + g.Below(12); i < n; ++i) {
    const std::string clsid = g.Guid();
    const std::string name = g.Word() + g.Word();
    // e.g. "Base.NameName.2", the last digit from 1 to 3.
    const std::string progId = progBase + "." + name + "." + std::to_string(1 + g.Below(3));
    const std::string cls = "Software\\Classes\\Wow6432Node\\CLSID\\" + clsid;
    w.Key(cls);
    w.String("", name + " Class");
    w.Key(cls + "\\InprocServer32");
    w.String("", a.folder + "\\" + name + ".dll");
    w.String("ThreadingModel", g.Below(2) ? "Apartment" : "Both");
    w.Key(cls + "\\ProgID");
    w.String("", progId);
    w.Key(cls + "\\VersionIndependentProgID");
    w.String("", progBase + "." + name);
    w.Key("Software\\Classes\\" + progId);
    w.String("", name + " Class");
    w.Key("Software\\Classes\\" + progId + "\\CLSID");
    w.String("", clsid);
  }
  for (size_t i = 0, n = 2 + g.Below(9); i < n; ++i) {
    const std::string iface = "Software\\Classes\\Interface\\" + g.Guid();
    w.Key(iface);
    w.String("", "I" + g.Word() + g.Word());
    w.Key(iface + "\\NumMethods");
    w.String("", std::to_string(3 + g.Below(40)));
    w.Key(iface + "\\ProxyStubClsid32");
    w.String("", "{00020424-0000-0000-C000-000000000046}");
    w.Key(iface + "\\TypeLib");
    w.String("", a.guid);
    w.String("Version", "1.0");
  }
  const std::string typelib = "Software\\Classes\\TypeLib\\" + g.Guid() + "\\1.0";
  w.Key(typelib);
  w.String("", a.product + " Type Library");
  w.Key(typelib + "\\0\\win32");
  w.String("", a.folder + "\\" + progBase + ".tlb");
  w.Key(typelib + "\\FLAGS");
  w.String("", "0");
  w.Key(typelib + "\\HELPDIR");
  w.String("", a.folder);

  // Zero to two file types; an extension an earlier application already took is skipped through
  // the shared set, without drawing another.
  for (size_t i = 0, n = g.Below(3); i < n; ++i) {
    // A number 0 to 999 after one of 30 extensions gives 30,000 possible names.
    const std::string ext = std::string(g.Pick(kExtensions)) + std::to_string(g.Below(1000));
    if (!extensions.insert(ext).second) continue;
    const std::string type = progBase + "." + ext + ".1";
    w.Key("Software\\Classes\\." + ext);
    w.String("", type);
    w.String("Content Type", "application/x-" + ext);
    w.Key("Software\\Classes\\" + type + "\\DefaultIcon");
    w.String("", a.folder + "\\" + progBase + ".exe,1");
    w.Key("Software\\Classes\\" + type + "\\shell\\open\\command");
    w.String("", "\"" + a.folder + "\\" + progBase + ".exe\" \"%1\"");
  }

  const std::string settings = "Software\\Wow6432Node\\" + a.vendor + "\\" + a.product + "\\" + a.version;
  w.Key(settings);
  w.String("InstallDir", a.folder);
  w.String("Language", g.Below(2) ? "CHS" : "ENU");
  w.String("Version", a.version);
  // 16 + Below(100) gives a blob of 16 to 115 bytes.
  w.Binary("License", g.Bytes(16 + g.Below(100)));
  w.Key(settings + "\\Plugins");
  for (size_t i = 0, n = g.Below(12); i < n; ++i) w.String(g.Word() + std::to_string(i), a.folder + "\\Plugins\\" + g.Word() + ".plg");
}

// For versions 9 to 13 writes the version key with Destination, Language and Version, a Setup key
// holding Installed "Yes", program and config keys from 11 on, a language key, 120 filter keys and
// a shared-files key.
void CorelMachineKeys(HiveTextWriter& w, Gen& g) {
  const std::string base = "Software\\Wow6432Node\\Corel\\CorelDRAW\\";
  for (int v = 9; v <= 13; ++v) {
    const std::string ver = std::to_string(v) + ".0";
    // Versions 9 and 10 use a "Graphics<v>" folder, later ones the suite folder.
    const std::string folder = v <= 10 ? "C:\\Program Files (x86)\\Corel\\Graphics" + std::to_string(v)
                                       : "C:\\Program Files (x86)\\Corel\\CorelDRAW Graphics Suite " + std::to_string(v);
    w.Key(base + ver);
    w.String("Destination", folder);
    w.String("Language", "CHS");
    w.String("Version", ver + ".0." + std::to_string(100 + g.Below(700)));
    // Version 10 alone gets no Setup key and so no Installed value.
    if (v != 10) {
      w.Key(base + ver + "\\Setup");
      w.String("Installed", "Yes");
      w.String("SerialNumber", "DR" + std::to_string(v) + "C22-" + std::to_string(g.U32() % 10000000));
      w.String("Type", "Typical");
    }
    if (v >= 11) {
      w.Key(base + ver + "\\CorelDRAW");
      w.String("Destination", folder + "\\Programs");
      w.String("ConfigDir", folder + "\\Draw");
    }
    w.Key(base + ver + "\\Languages\\CHS");
    w.String("Name", "简体中文");
    // Import and export filters: a few hundred small keys per version.
    for (int f = 0; f < 120; ++f) {
      // f % 30 cycles through the 30 extensions, each used four times over 120 filters; the key
      // names 1000 to 1119 keep every filter key distinct.
      const std::string ext = std::string(kExtensions[f % std::size(kExtensions)]);
      w.Key(base + ver + "\\Filters\\" + std::to_string(f + 1000));
      w.String("Description", ext + " - " + g.Word());
      w.String("Extensions", "*." + ext);
      w.String("Module", folder + "\\Filters\\" + ext + std::to_string(v) + ".flt");
      w.Dword("Flags", g.U32() & 0xffff);
    }
    w.Key("Software\\Wow6432Node\\Corel\\Shared\\" + ver);
    w.String("Destination", folder + "\\Shared");
  }
}

// Writes one application's per-user keys: nine recent files, window and option settings, an
// open/save dialog entry and shell view bags; serial keeps the dialog and bag keys of different
// applications apart.
void UserApp(HiveTextWriter& w, Gen& g, const App& a, size_t serial) {
  const std::string settings = "Software\\" + a.vendor + "\\" + a.product + "\\" + a.version;
  w.Key(settings + "\\Recent File List");
  for (int i = 1; i <= 9; ++i)
    w.String("File" + std::to_string(i), "C:\\users\\demo\\Documents\\" + std::string(g.Pick(kChinese)) +
                                             std::to_string(g.Below(100)) + "." + g.Pick(kExtensions));
  w.Key(settings + "\\Settings");
  w.Binary("WindowPlacement", g.Bytes(44));
  for (size_t i = 0, n = 4 + g.Below(16); i < n; ++i) w.Dword(g.Word() + std::to_string(i), g.U32() % 4);
  w.String("LastFolder", "C:\\users\\demo\\Documents\\" + std::string(g.Pick(kChinese)));

  // serial % 50 lets extensions repeat across applications, while the trailing serial in the key
  // path keeps each key distinct.
  const std::string ext = std::string(g.Pick(kExtensions)) + std::to_string(serial % 50);
  w.Key("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSavePidlMRU\\" + ext + "\\" +
        std::to_string(serial));
  for (int i = 0; i < 4; ++i) w.Binary(std::to_string(i), g.Bytes(80 + g.Below(200)));
  w.Binary("MRUListEx", g.Bytes(20));

  // Bag numbers are serial + 1, so they start at 1.
  const std::string bag = "Software\\Microsoft\\Windows\\Shell\\Bags\\" + std::to_string(serial + 1);
  w.Key(bag + "\\Shell\\" + g.Guid());
  w.Dword("FFlags", 0x41200001);
  w.Dword("LogicalViewMode", static_cast<uint32_t>(1 + g.Below(4)));
  w.Dword("Mode", static_cast<uint32_t>(1 + g.Below(6)));
  w.Binary("ColInfo", g.Bytes(60 + g.Below(60)));
  w.Binary("Sort", g.Bytes(32));
  // serial % 20 spreads the BagMRU keys over 20 parent keys.
  w.Key("Software\\Microsoft\\Windows\\Shell\\BagMRU\\" + std::to_string(serial % 20) + "\\" + std::to_string(serial));
  w.Binary("0", g.Bytes(40 + g.Below(100)));
  w.Dword("NodeSlot", static_cast<uint32_t>(serial + 1));
}

// Version 9 gets only a workspace value, under a key without ".0"; 11 to 13 each get a workspace
// value and an Application Preferences key with the twelve kPreferenceKeys subkeys, each holding
// 10 to 39 string values and a State blob, and only "Bitmap Tile Manager" also gets the two
// tile-manager disk values.
void CorelUserKeys(HiveTextWriter& w, Gen& g) {
  const std::string home = "C:\\users\\demo\\AppData\\Roaming\\Corel\\Graphics";
  w.Key("Software\\Corel\\CorelDRAW\\9");
  w.String("LastWorkspaceUsed", home + "9\\Workspace\\_def");
  for (int v = 11; v <= 13; ++v) {
    const std::string base = "Software\\Corel\\CorelDRAW\\" + std::to_string(v) + ".0\\CorelDRAW";
    w.Key(base);
    w.String("LastWorkspaceUsed", home + std::to_string(v) + "\\Workspace\\_def");
    const std::string prefs = base + "\\Application Preferences";
    w.Key(prefs);
    w.String("LastVersion", std::to_string(v) + ".0");
    for (const char* sub : kPreferenceKeys) {
      w.Key(prefs + "\\" + sub);
      for (size_t i = 0, n = 10 + g.Below(30); i < n; ++i) w.String(g.Word() + std::to_string(i), std::to_string(g.Below(2)));
      w.Binary("State", g.Bytes(30 + g.Below(100)));
      if (std::string(sub) == "Bitmap Tile Manager") {
        w.String("TileMgrPrimeDisk", "C:");
        w.String("TileMgrSecDisk", "C:");
      }
    }
  }
}

}  // namespace

// The size check runs between applications, so the text overshoots bytes by up to one
// application's keys, and a bytes at or below the fixed keys' size adds no application.
void GenerateMachineKeys(HiveTextWriter& out, size_t bytes, uint64_t seed) {
  Gen g(seed);
  // Lives for the whole call, so the duplicate check spans all applications.
  std::set<std::string> extensions;
  CorelMachineKeys(out, g);
  for (size_t serial = 0; out.Size() < bytes; ++serial) MachineApp(out, g, NewApp(g, serial), extensions);
}

// Builds its own Gen from seed, so its draws do not depend on any GenerateMachineKeys call made
// before it.
void GenerateUserKeys(HiveTextWriter& out, size_t bytes, uint64_t seed) {
  Gen g(seed);
  CorelUserKeys(out, g);
  for (size_t serial = 0; out.Size() < bytes; ++serial) UserApp(out, g, NewApp(g, serial), serial);
}

}  // namespace bench
