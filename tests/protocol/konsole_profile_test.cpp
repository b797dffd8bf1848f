/*
 * Checks the search for the colour scheme Konsole would show: konsolerc names a profile, the
 * profile names a scheme, and the scheme's file is looked for in the user's folder before the
 * system's. The fixture keeps a made file tree in a temporary folder; a test first writes files
 * there, then hands Folders() to FindKonsoleScheme, which reads the tree as it stands at that
 * call. The last two tests need no files: they pass the values of environment variables straight
 * to KonsoleFoldersFrom and InsideKonsole.
 */
#include "protocol/konsole_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// A fake home with Konsole's files: the user's folders under home/, the
// system's under system/ (standing for /etc/xdg and /usr/share).
class KonsoleProfile : public ::testing::Test {
 protected:
  // The arguments are the home, then the user's and the system's config folders, then the user's
  // and the system's data folders. Null for both of the user's makes them follow from the home, as
  // home/.config and home/.local/share, which is where UserKonsolerc and UserFile write.
  protocol::KonsoleFolders Folders() const {
    const std::string system = dir_.Str() + "/system";
    return protocol::KonsoleFoldersFrom((dir_.Str() + "/home").c_str(), nullptr, (system + "/xdg").c_str(), nullptr,
                                        (system + "/share").c_str());
  }
  void UserKonsolerc(const std::string& text) const { dir_.Write("home/.config/konsolerc", text); }
  void UserFile(const std::string& name, const std::string& text) const {
    dir_.Write("home/.local/share/konsole/" + name, text);
  }
  void SystemFile(const std::string& name, const std::string& text) const {
    dir_.Write("system/share/konsole/" + name, text);
  }
  // Takes the temporary folder off the front, so that the tables can hold fixed text such as
  // system/share/konsole/Breeze.colorscheme; an empty path, meaning no file was found, stays "".
  std::string Relative(const std::filesystem::path& file) const {
    return file.empty() ? "" : file.lexically_relative(dir_.Path()).string();
  }

  TempDir dir_;
};

// The same text serves for each scheme, because the tests compare only which file was found, never
// its colours.
constexpr const char* kScheme = "[Color0]\nColor=1,2,3\n";

TEST_F(KonsoleProfile, FollowsKonsolercToTheProfileAndItsScheme) {
  struct Case {
    const char* what;
    // Pairs of file name and text, written to the konsole folder of the user or of the system.
    std::vector<std::pair<const char*, const char*>> userFiles, systemFiles;
    const char* konsolerc;  // the user's; null for none
    const char* name;
    const char* file;  // relative to the fake root; "" for none
  };
  // A missing profile, or one without a scheme under [Appearance], falls back to Breeze, but a
  // scheme that is named and not found keeps its name with an empty file: Lost does not turn into
  // Breeze. DefaultProfile counts only under [Desktop Entry], and the blanks around " Solarized "
  // are dropped.
  const std::vector<Case> cases = {
      {"no konsolerc: Breeze from the system",
       {},
       {{"Breeze.colorscheme", kScheme}},
       nullptr,
       "Breeze",
       "system/share/konsole/Breeze.colorscheme"},
      {"the profile's scheme in the user's folder",
       {{"Mine.profile", "[General]\nName=Mine\n\n[Appearance]\nColorScheme=Dusk\n"}, {"Dusk.colorscheme", kScheme}},
       {{"Breeze.colorscheme", kScheme}},
       "[Desktop Entry]\nDefaultProfile=Mine.profile\n",
       "Dusk",
       "home/.local/share/konsole/Dusk.colorscheme"},
      {"the profile's scheme in the system's folder",
       {{"Mine.profile", "[Appearance]\nColorScheme = Solarized \n"}},
       {{"Solarized.colorscheme", kScheme}},
       "[General]\nDefaultProfile=Other.profile\n[Desktop Entry]\nDefaultProfile=Mine.profile\n",
       "Solarized",
       "system/share/konsole/Solarized.colorscheme"},
      {"the user's scheme before the system's of that name",
       {{"Mine.profile", "[Appearance]\nColorScheme=Breeze\n"}, {"Breeze.colorscheme", kScheme}},
       {{"Breeze.colorscheme", kScheme}},
       "[Desktop Entry]\nDefaultProfile=Mine.profile\n",
       "Breeze",
       "home/.local/share/konsole/Breeze.colorscheme"},
      {"a profile in the system's folder",
       {},
       {{"Shared.profile", "[Appearance]\nColorScheme=Linux\n"}, {"Linux.colorscheme", kScheme}},
       "[Desktop Entry]\nDefaultProfile=Shared.profile\n",
       "Linux",
       "system/share/konsole/Linux.colorscheme"},
      {"a profile without a scheme shows Breeze",
       {{"Mine.profile", "[General]\nName=Mine\n[Scrolling]\nColorScheme=NotThisOne\n"}},
       {{"Breeze.colorscheme", kScheme}, {"NotThisOne.colorscheme", kScheme}},
       "[Desktop Entry]\nDefaultProfile=Mine.profile\n",
       "Breeze",
       "system/share/konsole/Breeze.colorscheme"},
      {"a profile that is not there shows Breeze",
       {{"Dusk.colorscheme", kScheme}},
       {{"Breeze.colorscheme", kScheme}},
       "[Desktop Entry]\nDefaultProfile=Gone.profile\n",
       "Breeze",
       "system/share/konsole/Breeze.colorscheme"},
      {"a scheme that is nowhere",
       {{"Mine.profile", "[Appearance]\nColorScheme=Lost\n"}},
       {{"Breeze.colorscheme", kScheme}},
       "[Desktop Entry]\nDefaultProfile=Mine.profile\n",
       "Lost",
       ""},
      {"a scheme name that would climb out of the folder",
       {{"Mine.profile", "[Appearance]\nColorScheme=../../../etc/Breeze\n"}},
       {{"Breeze.colorscheme", kScheme}},
       "[Desktop Entry]\nDefaultProfile=Mine.profile\n",
       "../../../etc/Breeze",
       ""},
      {"no Breeze anywhere", {}, {}, nullptr, "Breeze", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty tree; otherwise the last one, which wants no Breeze anywhere,
    // would find the Breeze of the case before. Removing a folder that does not exist is no error,
    // so the first round passes too.
    std::filesystem::remove_all(dir_.Path() / "home");
    std::filesystem::remove_all(dir_.Path() / "system");
    for (const auto& [name, text] : c.userFiles) UserFile(name, text);
    for (const auto& [name, text] : c.systemFiles) SystemFile(name, text);
    if (c.konsolerc) UserKonsolerc(c.konsolerc);
    const protocol::KonsoleScheme scheme = protocol::FindKonsoleScheme(Folders());
    EXPECT_EQ(scheme.name, c.name);
    EXPECT_EQ(Relative(scheme.file), c.file);
  }
}

TEST_F(KonsoleProfile, TheSystemsKonsolercCountsWhereTheUserHasNone) {
  // The system's konsolerc lies directly in its config folder, the third argument in Folders().
  dir_.Write("system/xdg/konsolerc", "[Desktop Entry]\nDefaultProfile=Site.profile\n");
  SystemFile("Site.profile", "[Appearance]\nColorScheme=Site\n");
  SystemFile("Site.colorscheme", kScheme);
  EXPECT_EQ(Relative(protocol::FindKonsoleScheme(Folders()).file), "system/share/konsole/Site.colorscheme");
  // A user's konsolerc that names no profile leaves the system's choice.
  UserKonsolerc("[General]\nConfigVersion=1\n");
  EXPECT_EQ(Relative(protocol::FindKonsoleScheme(Folders()).file), "system/share/konsole/Site.colorscheme");
  // Once the user's konsolerc names a profile of its own, that one wins over Site.
  UserKonsolerc("[Desktop Entry]\nDefaultProfile=Mine.profile\n");
  UserFile("Mine.profile", "[Appearance]\nColorScheme=Mine\n");
  UserFile("Mine.colorscheme", kScheme);
  EXPECT_EQ(Relative(protocol::FindKonsoleScheme(Folders()).file), "home/.local/share/konsole/Mine.colorscheme");
}

TEST(KonsoleFolders, TheXdgVariablesBeforeTheHomesDefaults) {
  using Paths = std::vector<std::filesystem::path>;
  // An empty list of config folders counts as unset, just as null does for the data folders, and
  // gives the standard ones.
  const protocol::KonsoleFolders defaults = protocol::KonsoleFoldersFrom("/home/ann", nullptr, "", nullptr, nullptr);
  EXPECT_EQ(defaults.config, (Paths{"/home/ann/.config", "/etc/xdg"}));
  EXPECT_EQ(defaults.data, (Paths{"/home/ann/.local/share", "/usr/local/share", "/usr/share"}));
  // Variables that are set replace the defaults instead of adding to them: neither
  // /home/ann/.config nor /etc/xdg is left. The empty entry between the colons of "/a::/b" is
  // dropped and does not become an empty path.
  const protocol::KonsoleFolders set =
      protocol::KonsoleFoldersFrom("/home/ann", "/cfg", "/a::/b", "/data", "/opt/share:/usr/share");
  EXPECT_EQ(set.config, (Paths{"/cfg", "/a", "/b"}));
  EXPECT_EQ(set.data, (Paths{"/data", "/opt/share", "/usr/share"}));
  // Without a home only the system's folders are left.
  const protocol::KonsoleFolders homeless = protocol::KonsoleFoldersFrom(nullptr, "", nullptr, "", nullptr);
  EXPECT_EQ(homeless.config, (Paths{"/etc/xdg"}));
  EXPECT_EQ(homeless.data, (Paths{"/usr/local/share", "/usr/share"}));
}

// The first value must be non-empty and the second, tmux's, null or empty. Programs in tmux can
// inherit Konsole's variable from the place where tmux was started, so it says nothing there about
// the terminal in use.
TEST(InsideKonsole, KonsolesOwnVariableOutsideTmux) {
  EXPECT_TRUE(protocol::InsideKonsole("221203", nullptr));
  EXPECT_TRUE(protocol::InsideKonsole("221203", ""));
  EXPECT_FALSE(protocol::InsideKonsole("221203", "/tmp/tmux-0/default,123,0"));
  EXPECT_FALSE(protocol::InsideKonsole("", nullptr));
  EXPECT_FALSE(protocol::InsideKonsole(nullptr, nullptr));
}

}  // namespace
