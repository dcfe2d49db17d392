// The command-line tool reads and writes the settings store with its own INI
// reader; the desktop program uses QSettings. Both must see the same values
// in the same file, whichever of them wrote it.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QSettings>
#include <QString>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/ini_settings.h"
#include "platform/qtcore/qt_settings.h"

namespace {

namespace fs = std::filesystem;

struct Value {
    const char* section;
    const char* key;
    const char* text;
};

// Texts that need each of QSettings' escapes and quotes.
const std::vector<Value> kValues = {
    {"FileAccess", "Directory",
     "/home/anne/Tageb\xC3\xBC"
     "cher/"},
    {"Drives", "A:", "/media/floppy"},
    {"Drives", "B:", ""},
    {"Form", "Top", "-120"},
    {"Form", "Width", "19200"},
    {"Odd", "with blank", " leading and trailing "},
    {"Odd", "comma", "one, two"},
    {"Odd", "semicolon", "a;b"},
    {"Odd", "equals", "x=y"},
    {"Odd", "quote", "say \"hi\""},
    {"Odd", "backslash", "C:\\Diaries\\"},
    {"Odd", "at", "@home"},
    {"Odd", "control",
     "tab\there\nline\x01"
     "2"},
    {"Odd", "slash/in/key", "deep"},
    {"Odd", "\xC3\xA9t\xC3\xA9", "summer"},
    {"General", "Key", "in a section named General"},
};

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

class SettingsContract : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qmini-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ini_ = (dir_ / "settings.ini").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string ini_;
};

TEST_F(SettingsContract, WhatQSettingsWritesIsReadBack) {
    {
        QSettings qt(Q(ini_), QSettings::IniFormat);
        for (const Value& v : kValues) {
            qt.setValue(Q(std::string(v.section) + "/" + v.key), Q(v.text));
        }
    }
    platform::IniSettingsStore ours(ini_);
    for (const Value& v : kValues) {
        EXPECT_EQ(ours.Get(v.section, v.key, "<none>"), v.text) << v.section << "/" << v.key;
    }
    EXPECT_EQ(ours.Get("Drives", "C:", "<none>"), "<none>");
    EXPECT_EQ(ours.Get("Form", "top", "<none>"), "<none>");  // keys are case-sensitive
    // The key "A:" is stored escaped; the escape is what the tool must undo.
    EXPECT_NE(ReadAll(ini_).find("\nA%3A=/media/floppy\n"), std::string::npos) << ReadAll(ini_);
}

// A store that cannot be written (its directory is a file here, which holds
// even for the superuser) says so, in both implementations, and a store that
// can says so too.
TEST_F(SettingsContract, AWriteThatFailsIsReportedByBoth) {
    std::ofstream(dir_ / "blocked") << "a file, not a directory";
    const std::string unwritable = (dir_ / "blocked" / "settings.ini").string();
    EXPECT_FALSE(platform::IniSettingsStore(unwritable).Set("FileAccess", "Directory", "/d/"));
    EXPECT_FALSE(platform::QtSettingsStore(unwritable).Set("FileAccess", "Directory", "/d/"));
    EXPECT_TRUE(platform::IniSettingsStore(ini_).Set("FileAccess", "Directory", "/d/"));
    EXPECT_TRUE(platform::QtSettingsStore(ini_).Set("FileAccess", "Directory", "/e/"));
    EXPECT_EQ(platform::IniSettingsStore(ini_).Get("FileAccess", "Directory", ""), "/e/");
}

TEST_F(SettingsContract, WhatTheToolWritesIsReadByQSettingsAndKeepsTheRest) {
    {
        QSettings qt(Q(ini_), QSettings::IniFormat);
        qt.setValue("Form/Height", "4830");
        qt.setValue("Cipher/HeaderTable", "0110");
    }
    ::chmod(ini_.c_str(), 0640);
    {
        platform::IniSettingsStore ours(ini_);
        for (const Value& v : kValues) ours.Set(v.section, v.key, v.text);
        ours.Set("Form", "Height", "5000");  // replaces, does not add
    }
    QSettings qt(Q(ini_), QSettings::IniFormat);
    EXPECT_EQ(qt.status(), QSettings::NoError);
    for (const Value& v : kValues) {
        EXPECT_EQ(qt.value(Q(std::string(v.section) + "/" + v.key)).toString().toStdString(),
                  v.text)
            << v.section << "/" << v.key;
    }
    EXPECT_EQ(qt.value("Form/Height").toString(), QStringLiteral("5000"));
    EXPECT_EQ(qt.value("Cipher/HeaderTable").toString(), QStringLiteral("0110"));
    const std::string text = ReadAll(ini_);
    EXPECT_EQ(text.find("Height=4830"), std::string::npos) << text;
    EXPECT_NE(text.find("\nA%3A=/media/floppy\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[%General]"), std::string::npos) << text;
    struct stat st {};
    ASSERT_EQ(::stat(ini_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the owner's alone, whatever it was
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsContract, FilesEditedByHandReadAlike) {
    struct Case {
        const char* name;
        const char* text;
        const char* key;  // "Section/Key"
    };
    const Case cases[] = {
        {"comment lines", "; note\n[Form]\n; Top=1\nTop=2\n", "Form/Top"},
        {"comment after a value", "[Form]\nTop=3 ; three\n", "Form/Top"},
        {"blanks around", "  [Form]  \n  Top  =  4  \n", "Form/Top"},
        {"CR LF lines", "[Form]\r\nTop=5\r\nLeft=6\r\n", "Form/Left"},
        {"unquoted list", "[Notes]\nList=one,two ,  three\n", "Notes/List"},
        {"quoted comma", "[Notes]\nList=\"one, two\"\n", "Notes/List"},
        {"escapes", "[Notes]\nText=a\\tb\\x41\\101\\\\\n", "Notes/Text"},
        {"key given twice", "[Form]\nTop=1\nTop=7\n", "Form/Top"},
        {"section given twice", "[Form]\nTop=1\n[Other]\nX=1\n[Form]\nTop=8\n", "Form/Top"},
        {"key in General", "[General]\nForm\\Top=9\n[Form]\nLeft=1\n", "Form/Top"},
        {"byte order mark", "\xEF\xBB\xBF[Form]\nTop=10\n", "Form/Top"},
        {"escaped key", "[Drives]\nA%3A=/mnt/a\n", "Drives/A:"},
        {"typed forms", "[Odd]\nA=@@at\nB=@Invalid()\n", "Odd/A"},
        {"invalid value", "[Odd]\nB=@Invalid()\n", "Odd/B"},
        {"no equals", "[Form]\nTop\nLeft=11\n", "Form/Left"},
        {"quoted blanks", "[Form]\nName=\"  spaced  \"\n", "Form/Name"},
        {"indented section after a comment", "[Form;\n\t[Other]\nTop=12\n", "Other/Top"},
        {"indented key after a comment", "[Form]\n; note\n \tTop=13\n", "Form/Top"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A file of its own for each case: QSettings keeps what it read of a
        // file and trusts it while the size and the second of its change
        // stay the same.
        const std::string ini = ini_ + "." + std::to_string(++n);
        { std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.text; }
        const std::string key = c.key;
        const std::string section = key.substr(0, key.find('/'));
        const std::string name = key.substr(key.find('/') + 1);
        QSettings qt(Q(ini), QSettings::IniFormat);
        const QVariant v = qt.value(Q(key));
        std::string expected = "<none>";
        if (v.isValid()) {
            expected = v.typeId() == QMetaType::QStringList
                           ? v.toStringList().join(QStringLiteral(", ")).toStdString()
                           : v.toString().toStdString();
        }
        EXPECT_EQ(platform::IniSettingsStore(ini).Get(section, name, "<none>"), expected) << c.name;
        EXPECT_EQ(platform::QtSettingsStore(ini).Get(section, name, "<none>"), expected) << c.name;
    }
}

// Whoever could write the store could point the storage directory, the
// drives or the header table elsewhere: folder and file are the owner's
// alone after every write, whichever program wrote and whatever the umask.
struct StoreCase {
    const char* name;
    bool qt;
    mode_t umask;
};

class PrivateStore : public SettingsContract, public ::testing::WithParamInterface<StoreCase> {
  protected:
    void Set(const std::string& file, const char* key, const char* value) {
        const mode_t old = ::umask(GetParam().umask);
        if (GetParam().qt) {
            platform::QtSettingsStore(file).Set("FileAccess", key, value);
        } else {
            platform::IniSettingsStore(file).Set("FileAccess", key, value);
        }
        ::umask(old);
    }
    static mode_t Mode(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st.st_mode & 07777;
    }
};

TEST_P(PrivateStore, FolderAndFileAreOwnerOnlyOnEveryWrite) {
    const fs::path folder = dir_ / "config" / "LarkspireQuillmark";
    const std::string file = (folder / "LarkspireQuillmark.ini").string();
    Set(file, "Directory", "/home/anne/diaries/");
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Mode(dir_ / "config"), 0700u);

    // As an earlier version, or a loose umask, left them.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    Set(file, "Directory", "/home/anne/other/");
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(platform::IniSettingsStore(file).Get("FileAccess", "Directory", ""),
              "/home/anne/other/");

    // A folder the user chose for the file (--settings) keeps its own mode.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    Set((dir_ / "chosen.ini").string(), "Directory", "/x/");
    EXPECT_EQ(Mode(dir_), 0755u);
    EXPECT_EQ(Mode(dir_ / "chosen.ini"), 0600u);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrivateStore,
                         ::testing::Values(StoreCase{"QSettingsUsualUmask", true, 022},
                                           StoreCase{"QSettingsUmask000", true, 0},
                                           StoreCase{"ToolUsualUmask", false, 022},
                                           StoreCase{"ToolUmask000", false, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SettingsContract, TheDefaultFileIsWhereQSettingsKeepsIt) {
    // The tests run with a private XDG_CONFIG_HOME.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(platform::IniSettingsStore::DefaultFile(),
              std::string(config) + "/LarkspireQuillmark/LarkspireQuillmark.ini");
    EXPECT_EQ(platform::IniSettingsStore::DefaultFile(), platform::QtSettingsStore().FileName());
}

TEST_F(SettingsContract, EscapesAreSpelledAsQSettingsSpellsThem) {
    EXPECT_EQ(platform::IniSettingsStore::EscapeKey("A:"), "A%3A");
    EXPECT_EQ(platform::IniSettingsStore::EscapeKey("a b/c"), "a%20b\\c");
    EXPECT_EQ(platform::IniSettingsStore::EscapeKey("\xC3\xA9\xE2\x82\xAC"), "%E9%U20AC");
    EXPECT_EQ(platform::IniSettingsStore::EscapeValue("one, two"), "\"one, two\"");
    EXPECT_EQ(platform::IniSettingsStore::EscapeValue(" x"), "\" x\"");
    EXPECT_EQ(platform::IniSettingsStore::EscapeValue("@x"), "@@x");
    EXPECT_EQ(platform::IniSettingsStore::EscapeValue(std::string("\x01"
                                                                  "a\n",
                                                                  3)),
              "\\x1\\x61\\n");
}

}  // namespace
