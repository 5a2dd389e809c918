/*
 * Writes settings files, mostly by hand, loads them with PluginSettingState::readSettingsFile and
 * saves with updateAndSaveSettingFile or a folder setter, then compares the fields in memory and
 * the XML on disk. The fixture points XDG_CONFIG_HOME at a new folder for each test, and the state
 * looks the variable up when asked, so it has to be set first. Many tests put the state in an
 * inner scope, so that the file is read back, or a second state loaded, after the first one is
 * gone, as on a restart. Numbers out of range are brought back into range on loading, while a
 * missing folder gives way to the default in memory only.
 */
#include <gtest/gtest.h>

#include "model/PluginSettingState.h"
#include "support/FailingSystemCalls.h"
#include "support/SmallDisk.h"

#include <cstdlib>
#include <functional>
#include <limits>

namespace
{
    // Each test gets its own XDG config folder (and documents folder) inside the sandboxed
    // home, so no test sees another's settings file.
    class SettingsFileTest : public ::testing::Test
    {
    protected:
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer be valid after setenv.
        void SetUp() override
        {
            if (const char* old = std::getenv ("XDG_CONFIG_HOME"))
                savedConfigHome = old;

            // createTempFile only picks an unused name and creates nothing, so the name can become
            // a folder.
            root = juce::File::createTempFile ("settings");
            ASSERT_TRUE (root.createDirectory());
            // Not created here: one test checks that reading alone doesn't create it, and the
            // others create it through a save or a helper.
            configHome = root.getChildFile ("config");
            setenv ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8(), 1);
        }

        // Puts the environment back for the tests that follow in the same process. An old value
        // that was empty counts as unset.
        void TearDown() override
        {
            if (savedConfigHome.isNotEmpty())
                setenv ("XDG_CONFIG_HOME", savedConfigHome.toRawUTF8(), 1);
            else
                unsetenv ("XDG_CONFIG_HOME");
            root.deleteRecursively();
        }

        juce::File settingsFile() const { return configHome.getChildFile ("Brisko/Tamsel Voro.ini"); }

        // An ASSERT in a helper leaves only the helper. The test goes on and fails later at its
        // own checks.
        void writeSettings (const juce::String& text) const
        {
            ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (settingsFile().replaceWithText (text));
        }

        // The framework's XML properties layout, written by hand.
        void writeValues (std::initializer_list<std::pair<const char*, juce::String>> values) const
        {
            // Keys and values go in unescaped, so callers must not pass quotes, ampersands or
            // angle brackets.
            juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n");
            for (const auto& [key, value] : values)
                text << "  <VALUE name=\"" << key << "\" val=\"" << value << "\"/>\n";
            text << "</PROPERTIES>\n";
            writeSettings (text);
        }

        // Null if the file is missing or doesn't parse, which is why callers assert on the result
        // before using it.
        std::unique_ptr<juce::XmlElement> readBack() const { return juce::parseXML (settingsFile()); }

        // Returns a marker for an absent key, which keeps it apart from a key stored with an empty
        // value.
        static juce::String storedValue (const juce::XmlElement& doc, const juce::String& key)
        {
            for (auto* e : doc.getChildWithTagNameIterator ("VALUE"))
                if (e->getStringAttribute ("name") == key)
                    return e->getStringAttribute ("val");
            return "<missing>";
        }

        // Spelled out here and not taken from the class, so that a change of the default there is
        // noticed. juce::File expands the tilde to the home folder.
        static juce::String defaultPresetPath()
        {
            return juce::File ("~/Documents/Orvane/Tamsel Voro/Tamsel Voro Presets").getFullPathName();
        }

        static juce::String defaultScalePath()
        {
            return juce::File ("~/Documents/Orvane/Tamsel Voro/User Scale Folder").getFullPathName();
        }

        // The complete set of fields a state has when nothing usable was loaded. A new setting
        // needs a line here and in the count of keys in the first-save test.
        void expectDefaults (const PluginSettingState& s) const
        {
            EXPECT_EQ (s.presetFolder.toString(), defaultPresetPath());
            EXPECT_EQ (s.scalePresetFolder, defaultScalePath());
            EXPECT_EQ (s.windowSize.width, 1140);
            EXPECT_EQ (s.windowSize.height, 650);
            EXPECT_EQ (s.scaleFactor, 1.0f);
            EXPECT_EQ (s.midimapTp, 12);
            EXPECT_EQ (s.midimapPtrn, 36);
        }

        // Empty if the variable wasn't set before the test.
        juce::String savedConfigHome;
        juce::File root, configHome;
    };
}

// The name, suffix and format decide which file existing users' settings are found in, so a change
// to any of them would lose those settings.
TEST_F (SettingsFileTest, FileLiesInTheXdgConfigFolderUnderBrisko)
{
    const auto options = PluginSettingState::getSettingsOptions();
    EXPECT_EQ (options.applicationName, "Tamsel Voro");
    EXPECT_EQ (options.filenameSuffix, "ini");
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    EXPECT_EQ (options.processLock, nullptr);
    // The resulting path has to follow the variable that SetUp has set.
    EXPECT_EQ (options.getDefaultFile(), settingsFile());
}

// The XDG rules tell programs to ignore a base folder that is not absolute; an empty variable
// counts as unset.
TEST_F (SettingsFileTest, MissingOrRelativeXdgConfigHomeFallsBackToDotConfig)
{
    const auto expected = juce::File ("~/.config/Brisko/Tamsel Voro.ini");

    // The options are built again for each call, so a change of the environment takes effect
    // without a new state object.
    unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (PluginSettingState::getSettingsOptions().getDefaultFile(), expected);

    setenv ("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ (PluginSettingState::getSettingsOptions().getDefaultFile(), expected);

    setenv ("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ (PluginSettingState::getSettingsOptions().getDefaultFile(), expected);
}

// Merely loading the plug-in must leave no trace on the disk, neither a config folder nor a preset
// folder.
TEST_F (SettingsFileTest, FreshMachineUsesDefaultsAndCreatesNoFolder)
{
    PluginSettingState s;
    s.readSettingsFile();

    expectDefaults (s);
    EXPECT_FALSE (configHome.exists());
    EXPECT_FALSE (juce::File (defaultPresetPath()).exists());
    EXPECT_FALSE (juce::File (defaultScalePath()).exists());
    EXPECT_FALSE (juce::File ("~/Documents").exists());
}

// The file is complete from the first save on, even when the user has changed nothing.
TEST_F (SettingsFileTest, FirstSaveCreatesTheFileWithEveryKey)
{
    {
        PluginSettingState s;
        s.readSettingsFile();
        s.updateAndSaveSettingFile();
        // Checked while the state still exists: the save happens at once and waits neither for the
        // 3000 ms of the options nor for the destructor.
        EXPECT_TRUE (settingsFile().existsAsFile());
    }

    auto doc = readBack();
    ASSERT_NE (doc, nullptr);
    EXPECT_TRUE (doc->hasTagName ("PROPERTIES"));
    EXPECT_EQ (storedValue (*doc, "presetLocation"), defaultPresetPath());
    EXPECT_EQ (storedValue (*doc, "presetLocation_scale"), defaultScalePath());
    EXPECT_EQ (storedValue (*doc, "window_width"), "1140");
    EXPECT_EQ (storedValue (*doc, "window_height"), "650");
    // Compared as a number, since the text could be "1" or "1.0".
    EXPECT_EQ (storedValue (*doc, "window_scalefactor").getDoubleValue(), 1.0);
    EXPECT_EQ (storedValue (*doc, "midimap_tp"), "12");
    EXPECT_EQ (storedValue (*doc, "midimap_ptrn"), "36");
    // Catches a key that is written but not listed above.
    EXPECT_EQ (doc->getNumChildElements(), 7);

    // Saving created no preset folder.
    EXPECT_FALSE (juce::File (defaultPresetPath()).exists());
}

// A localised or moved documents folder has to be followed for both default folders.
TEST_F (SettingsFileTest, DefaultFoldersFollowTheXdgDocumentsFolder)
{
    const auto docs = juce::File ("~/MyDocs");
    ASSERT_TRUE (docs.createDirectory());
    // Lies in the home folder and not under XDG_CONFIG_HOME, which points elsewhere during the
    // test.
    const auto userDirs = juce::File ("~/.config/user-dirs.dirs");
    ASSERT_TRUE (userDirs.getParentDirectory().createDirectory());
    ASSERT_TRUE (userDirs.replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/MyDocs\"\n"));

    EXPECT_EQ (PluginSettingState::getDefaultPresetFolder(), docs.getChildFile ("Orvane/Tamsel Voro/Tamsel Voro Presets"));
    EXPECT_EQ (PluginSettingState::getDefaultScaleFolder(), docs.getChildFile ("Orvane/Tamsel Voro/User Scale Folder"));

    // Both lie outside the test's own root, so TearDown doesn't remove them. Left behind, they
    // would move the default folders of later tests.
    userDirs.deleteFile();
    docs.deleteRecursively();
}

// The factor is kept within 0.4 and 8. Only NaN falls back to 1; text that is no number is read as
// 0 and so ends at the lower limit.
TEST_F (SettingsFileTest, ScaleFactorIsClampedAndNonNumbersFallBack)
{
    struct Case
    {
        const char* stored;
        float expected;
    };

    // "1e999" overflows to infinity and is then limited to 8, like "inf". "abc" and the empty
    // value are read as 0 and give 0.4.
    const Case cases[] = {
        { "0.1", 0.4f }, { "12", 8.0f }, { "20", 8.0f }, { "2.5", 2.5f }, { "0.4", 0.4f }, { "8", 8.0f },
        { "-3", 0.4f }, { "nan", 1.0f }, { "inf", 8.0f }, { "-inf", 0.4f }, { "1e999", 8.0f },
        { "-1e999", 0.4f }, { "1e300", 8.0f }, { "abc", 0.4f }, { "", 0.4f },
    };

    for (const auto& c : cases)
    {
        writeValues ({ { "window_scalefactor", c.stored } });
        PluginSettingState s;
        s.readSettingsFile();
        EXPECT_EQ (s.scaleFactor, c.expected) << "\"" << c.stored << "\"";
    }
}

// The limit applies to the file too: after one load and save, the bad value is gone from it.
TEST_F (SettingsFileTest, ClampedScaleFactorIsWrittenBack)
{
    writeValues ({ { "window_scalefactor", "0.1" } });
    {
        PluginSettingState s;
        s.readSettingsFile();
        s.updateAndSaveSettingFile();
    }

    auto doc = readBack();
    ASSERT_NE (doc, nullptr);
    // Compared as floats, because the float 0.4 widened to double is not the double 0.4.
    EXPECT_FLOAT_EQ ((float) storedValue (*doc, "window_scalefactor").getDoubleValue(), 0.4f);
}

// Comparisons with NaN are false, so it would slip through a plain limit. It has to be caught
// before the save, which writes 1.
TEST_F (SettingsFileTest, UnusableScaleFactorInMemoryIsNeverWritten)
{
    {
        PluginSettingState s;
        s.readSettingsFile();
        s.scaleFactor = std::numeric_limits<float>::quiet_NaN();
        s.updateAndSaveSettingFile();
    }

    auto doc = readBack();
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (storedValue (*doc, "window_scalefactor").getDoubleValue(), 1.0);
}

// Width and height are taken or refused as a pair, and the width decides whether the stored pair
// is looked at.
TEST_F (SettingsFileTest, WindowSizeTakesTheStoredPairOnlyWhenItsWidthDiffers)
{
    struct Case
    {
        juce::String width, height;
        int expectedWidth, expectedHeight;
    };

    // A stored width of 1140 equals the default, so its height of 900 is ignored and 650 stays.
    // Fractions are cut: 2000.7 x 800.2 gives 2000 x 800. One bad side is enough to discard both,
    // as 1300 x 0 shows, and 3 x 2 is refused as too small.
    const Case cases[] = {
        { "1140", "900", 1140, 650 },
        { "1300", "500", 1300, 500 },
        { "2000.7", "800.2", 2000, 800 },
        // Damaged sizes fall back to the default pair.
        { "0", "500", 1140, 650 },
        { "-5", "500", 1140, 650 },
        { "1300", "0", 1140, 650 },
        { "1300", "-1", 1140, 650 },
        { "99999", "500", 1140, 650 },
        { "1300", "99999999999999", 1140, 650 },
        { "abc", "abc", 1140, 650 },
        { "nan", "inf", 1140, 650 },
        { "1e999", "650", 1140, 650 },
        { "3", "2", 1140, 650 },
    };

    for (const auto& c : cases)
    {
        writeValues ({ { "window_width", c.width }, { "window_height", c.height } });
        PluginSettingState s;
        s.readSettingsFile();
        EXPECT_EQ (s.windowSize.width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ (s.windowSize.height, c.expectedHeight) << c.width << " x " << c.height;
    }

    // A stored width alone keeps the default height.
    writeValues ({ { "window_width", "1500" } });
    PluginSettingState s;
    s.readSettingsFile();
    EXPECT_EQ (s.windowSize.width, 1500);
    EXPECT_EQ (s.windowSize.height, 650);
}

// A width of 0 is not a usable size. The height of 777 that came with it is dropped too, so the
// file never holds half of a pair.
TEST_F (SettingsFileTest, ZeroWidthWindowSizeIsWrittenAsTheDefaultPair)
{
    {
        PluginSettingState s;
        s.readSettingsFile();
        s.windowSize = { 0, 777 };
        s.updateAndSaveSettingFile();
    }

    auto doc = readBack();
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (storedValue (*doc, "window_width"), "1140");
    EXPECT_EQ (storedValue (*doc, "window_height"), "650");
}

// Both notes obey the same rule, so a case writes the same text to both keys.
TEST_F (SettingsFileTest, MidimapNotesAreLimitedToMidiRange)
{
    struct Case
    {
        const char* stored;
        int expected;
    };

    // The text is read as a whole number up to the first character that doesn't fit: "1e999" gives
    // 1 and "40.9" gives 40. Text with no digits gives 0 and not the defaults of 12 and 36.
    // Numbers too long for an int still end at 127 or 0.
    const Case cases[] = { { "64", 64 }, { "0", 0 }, { "127", 127 }, { "200", 127 }, { "-5", 0 },
                           { "abc", 0 }, { "99999999999999999999", 127 }, { "-99999999999999999999", 0 },
                           { "1e999", 1 }, { "nan", 0 }, { "40.9", 40 } };

    for (const auto& c : cases)
    {
        writeValues ({ { "midimap_tp", c.stored }, { "midimap_ptrn", c.stored } });
        PluginSettingState s;
        s.readSettingsFile();
        EXPECT_EQ (s.midimapTp, c.expected) << c.stored;
        EXPECT_EQ (s.midimapPtrn, c.expected) << c.stored;
    }
}

// The round trip through the file, with a second state in place of the next start.
TEST_F (SettingsFileTest, MidimapEditSurvivesARestart)
{
    {
        PluginSettingState s;
        s.readSettingsFile();
        s.midimapTp = 5;
        s.midimapPtrn = 48;
        s.updateAndSaveSettingFile();
    }

    PluginSettingState next;
    next.readSettingsFile();
    EXPECT_EQ (next.midimapTp, 5);
    EXPECT_EQ (next.midimapPtrn, 48);
}

// A stored folder is used only if it's an absolute path to a directory that exists. Preset and
// scale folder are decided separately.
TEST_F (SettingsFileTest, StoredFoldersMustBeExistingDirectories)
{
    const auto presets = root.getChildFile ("My Presets");
    const auto scales = root.getChildFile ("My Scales");
    ASSERT_TRUE (presets.createDirectory());
    ASSERT_TRUE (scales.createDirectory());
    // Exists but is no directory, so a check for existence alone would accept it.
    const auto plainFile = root.getChildFile ("not a folder.txt");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));

    struct Case
    {
        juce::String preset, scale;
        juce::String expectedPreset, expectedScale;
    };

    // ".." always names a directory for the process, yet it's refused because it is relative.
    // "C:\Presets" is no absolute path on this platform either.
    const Case cases[] = {
        { presets.getFullPathName(), scales.getFullPathName(), presets.getFullPathName(), scales.getFullPathName() },
        { root.getChildFile ("deleted").getFullPathName(), root.getChildFile ("gone").getFullPathName(),
          defaultPresetPath(), defaultScalePath() },
        { plainFile.getFullPathName(), plainFile.getFullPathName(), defaultPresetPath(), defaultScalePath() },
        { "relative/folder", "..", defaultPresetPath(), defaultScalePath() },
        { "", "", defaultPresetPath(), defaultScalePath() },
        { "nan", "C:\\Presets", defaultPresetPath(), defaultScalePath() },
    };

    for (const auto& c : cases)
    {
        writeValues ({ { "presetLocation", c.preset }, { "presetLocation_scale", c.scale } });
        PluginSettingState s;
        s.readSettingsFile();
        EXPECT_EQ (s.presetFolder.toString(), c.expectedPreset) << c.preset;
        EXPECT_EQ (s.scalePresetFolder, c.expectedScale) << c.scale;
    }

    // The fallbacks are never created.
    EXPECT_FALSE (root.getChildFile ("deleted").exists());
    EXPECT_FALSE (juce::File (defaultPresetPath()).exists());
}

// Damaged files may give defaults or limited values, but the fields have to stay in range and a
// later save has to work.
TEST_F (SettingsFileTest, MalformedFilesNeverCrashAndGiveDefaults)
{
    // The order matters: entries 1 to 3 are picked by index further down.
    const juce::String garbage[] = {
        "",
        "not xml at all \x01\x02\x03",
        "<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name=\"window_width\" val=\"1300\"/>\n  <VALUE name=\"window_he",
        "<?xml version=\"1.0\"?><OTHER><VALUE name=\"midimap_tp\" val=\"5\"/></OTHER>",
        "<PROPERTIES><VALUE val=\"5\"/><VALUE name=\"\" val=\"7\"/></PROPERTIES>",
        "<PROPERTIES><VALUE name=\"window_scalefactor\"><junk a=\"1\"/></VALUE></PROPERTIES>",
        "<PROPERTIES><VALUE name=\"midimap_tp\"></VALUE></PROPERTIES>",
        "PROP",
        "CPRP this is no gzip stream",
    };

    for (const auto& text : garbage)
    {
        writeSettings (text);
        PluginSettingState s;
        s.readSettingsFile();

        // Only ranges are checked in this loop, since some of the files do parse and set a field:
        // an empty value for the scale factor, for example, is read as 0 and limited.
        EXPECT_GE (s.scaleFactor, 0.4f);
        EXPECT_LE (s.scaleFactor, 8.0f);
        EXPECT_GE (s.midimapTp, 0);
        EXPECT_LE (s.midimapTp, 127);
        EXPECT_GE (s.windowSize.width, PluginSettingState::minWindowDimension);
        EXPECT_EQ (s.presetFolder.toString(), defaultPresetPath());
        EXPECT_EQ (s.scalePresetFolder, defaultScalePath());

        // Saving over it still works.
        s.midimapTp = 9;
        s.updateAndSaveSettingFile();
    }

    // Files that do not parse load nothing: all defaults.
    for (const auto& text : { garbage[1], garbage[2], garbage[3] })
    {
        // Entry 2 is cut off after a complete width of 1300. That width must not be used, as a
        // file is loaded whole or not at all.
        writeSettings (text);
        PluginSettingState s;
        s.readSettingsFile();
        expectDefaults (s);
    }
}

// Files that JUCE's parser mishandles (the first one made it read past the end of its text)
// are not read at all: the fields keep their values and the file stays as it is, until
// this instance saves its settings over it.
TEST_F (SettingsFileTest, FileTheParserCannotBeGivenIsLeftUntilTheNextSave)
{
    const juce::uint8 cutOffHeader[] = { '<', '?', '<', '?', 'x', 'm', 'l', ' ', 'v', 'e', 'r', '<', '?', '<', '?', 'x',
                                         'm', 'l', ' ', 'v', 0x94, 'r', 's', 'i', 'o', 'n', '=', '"', '1', 's', 'i', 'o',
                                         'n', '=', '"', '1', '.', 0xf8, '0' };
    // Well-formed XML, but with a processing instruction inside the root element. The midimap
    // value in it must not be loaded.
    const juce::String instructionInside ("<PROPERTIES><VALUE name=\"midimap_tp\" val=\"5\"/><?pi x?>text</PROPERTIES>");
    const juce::String doctype ("<!DOCTYPE PROPERTIES SYSTEM \"/etc/hostname\"><PROPERTIES/>");

    const juce::MemoryBlock files[] = {
        { cutOffHeader, sizeof (cutOffHeader) },
        { instructionInside.toRawUTF8(), instructionInside.getNumBytesAsUTF8() },
        { doctype.toRawUTF8(), doctype.getNumBytesAsUTF8() },
    };

    for (const auto& bytes : files)
    {
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithData (bytes.getData(), bytes.getSize()));
        // The check that keeps such a file away from the parser, tested directly.
        EXPECT_FALSE (PluginSettingState::isReadableSettingsFile (settingsFile()));

        PluginSettingState s;
        // Set before loading and different from the default of 12, so that "left alone" can be
        // told from "reset to the default".
        s.midimapTp = 50;
        s.readSettingsFile();
        EXPECT_EQ (s.midimapTp, 50);
        EXPECT_EQ (s.presetFolder.toString(), defaultPresetPath());

        juce::MemoryBlock after;
        ASSERT_TRUE (settingsFile().loadFileAsData (after));
        // Compared byte for byte: reading must neither repair nor rewrite the file.
        EXPECT_EQ (after, bytes);

        // An explicit save does replace the file, after which it can be read normally again, as
        // the next state shows.
        s.updateAndSaveSettingFile();
        auto saved = readBack();
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (storedValue (*saved, "midimap_tp"), "50");

        PluginSettingState next;
        next.readSettingsFile();
        EXPECT_EQ (next.midimapTp, 50);
    }
}

TEST_F (SettingsFileTest, BinaryFileWithHugeCountAndNoDataLoadsNothing)
{
    // The framework's binary magic number followed by a huge value count and no data.
    juce::MemoryOutputStream out;
    out.write ("PROP", 4);
    // The largest signed 32-bit count. A reader that followed the count and not the end of the
    // data would go on for two thousand million entries.
    out.writeInt (0x7fffffff);
    const char partialKey[] = { 5, 0, 0, 0, 'a', 'b' };
    out.write (partialKey, sizeof (partialKey));
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithData (out.getData(), out.getDataSize()));

    PluginSettingState s;
    s.readSettingsFile();
    expectDefaults (s);
}

// Neither loading nor saving can succeed here, and neither may throw, crash or remove the folder.
TEST_F (SettingsFileTest, SettingsPathThatIsAFolderIsReadAndWrittenSilently)
{
    // Creates a directory under the settings file's own name.
    ASSERT_TRUE (settingsFile().createDirectory());

    PluginSettingState s;
    s.readSettingsFile();
    expectDefaults (s);

    s.midimapTp = 3;
    s.updateAndSaveSettingFile();
    EXPECT_TRUE (settingsFile().isDirectory());
}

// The folder setter saves by itself, with no call to updateAndSaveSettingFile.
TEST_F (SettingsFileTest, PresetFolderChangeIsSavedAtOnce)
{
    const auto presets = root.getChildFile ("Chosen");
    ASSERT_TRUE (presets.createDirectory());

    {
        PluginSettingState s;
        s.readSettingsFile();
        s.setPresetFolderPath (presets.getFullPathName());
        EXPECT_EQ (s.presetFolder.toString(), presets.getFullPathName());

        // Read while the state is still alive, so the destructor can't be what wrote it.
        auto doc = readBack();
        ASSERT_NE (doc, nullptr);
        EXPECT_EQ (storedValue (*doc, "presetLocation"), presets.getFullPathName());
    }

    PluginSettingState next;
    next.readSettingsFile();
    EXPECT_EQ (next.presetFolder.toString(), presets.getFullPathName());
}

// A save cut short (a full disk) never leaves a cut file in place of the settings: the
// chosen folders stay in the file, and the next save writes the change.
TEST_F (SettingsFileTest, ASaveThatFailsKeepsTheFileAndTheNextSaveWritesIt)
{
    const auto presets = root.getChildFile ("Chosen");
    const auto scales = root.getChildFile ("Scales");
    ASSERT_TRUE (presets.createDirectory());
    ASSERT_TRUE (scales.createDirectory());

    PluginSettingState s;
    s.readSettingsFile();
    s.setPresetFolderPath (presets.getFullPathName());
    // The good file from the first save, against which the failed saves are compared.
    const auto text = settingsFile().loadFileAsString();

    // Two ways to fail: writing stops early, or the data is written but the sync reports an error.
    // The lambdas are wrapped because an initializer list needs elements of one type.
    for (const auto& fault : { std::function<void (FailingSystemCalls&)> ([] (auto& c) { c.writeLimit = 100; }),
                               std::function<void (FailingSystemCalls&)> ([] (auto& c) { c.syncError = EIO; }) })
    {
        // Local to the loop, so the faults end with each pass and the save after the loop can
        // succeed.
        FailingSystemCalls calls;
        fault (calls);
        s.setScaleFolderPath (scales.getFullPathName());
        EXPECT_EQ (settingsFile().loadFileAsString(), text);
        // One file means that the failed save left no temporary file beside the settings.
        EXPECT_EQ (settingsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*").size(), 1);
    }

    // The scale folder stayed in memory although its saves failed, so nobody has to choose it
    // again for this save to write it.
    s.updateAndSaveSettingFile();
    auto doc = readBack();
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (storedValue (*doc, "presetLocation"), presets.getFullPathName());
    EXPECT_EQ (storedValue (*doc, "presetLocation_scale"), scales.getFullPathName());
}

// The same on a real tmpfs that is nearly full.
TEST_F (SettingsFileTest, ASaveOnANearlyFullDiskKeepsTheFile)
{
    // Mounted before the first save, so that the settings file is created on the small disk.
    TmpfsMount disk (configHome, 64);
    SKIP_UNLESS_TMPFS (disk);

    const auto presets = root.getChildFile ("Chosen");
    ASSERT_TRUE (presets.createDirectory());
    PluginSettingState s;
    s.readSettingsFile();
    s.setPresetFolderPath (presets.getFullPathName());
    const auto text = settingsFile().loadFileAsString();
    // Makes sure the first save really reached the disk. Otherwise the comparison at the end could
    // be between two empty texts.
    ASSERT_TRUE (text.contains (presets.getFullPathName()));

    // A scale folder whose path makes the file longer than the 4 KiB left: write() stores
    // what fits, and only the next call fails.
    auto scales = root;
    // Each level adds 201 characters with its separator. The parts stay at 200 because Linux
    // limits a single file name to 255 bytes.
    while (scales.getFullPathName().length() < 3900)
        scales = scales.getChildFile (juce::String::repeatedString ("s", 200));
    ASSERT_TRUE (scales.createDirectory());
    // Filled last: the first save needs the room. The long scale folder lies outside the mount and
    // takes none of it.
    ASSERT_TRUE (small_disk::fillLeaving (configHome, 4096));
    s.setScaleFolderPath (scales.getFullPathName());

    EXPECT_EQ (settingsFile().loadFileAsString(), text);
}

// The current preset belongs to the session. Unlike the folder setters, these two don't save, so
// no file appears.
TEST_F (SettingsFileTest, PresetPathAndNameAreNotWrittenToTheFile)
{
    PluginSettingState s;
    s.readSettingsFile();
    s.setCurPresetPath ("/tmp/x.tamselvo");
    s.setPresetName ("Bassline");

    EXPECT_EQ (s.curPresetPath, "/tmp/x.tamselvo");
    EXPECT_EQ (s.getPresetName(), "Bassline");
    EXPECT_EQ (s.presetName.toString(), "Bassline");
    EXPECT_FALSE (settingsFile().exists());
}

// Both states load before either saves, like two plug-in instances in one host. A save writes the
// state's own values and doesn't merge in what another instance saved meanwhile.
TEST_F (SettingsFileTest, LastInstanceToSaveWins)
{
    PluginSettingState first, second;
    first.readSettingsFile();
    second.readSettingsFile();

    first.midimapTp = 1;
    first.updateAndSaveSettingFile();
    second.midimapTp = 2;
    second.updateAndSaveSettingFile();

    PluginSettingState next;
    next.readSettingsFile();
    EXPECT_EQ (next.midimapTp, 2);
}

// The folders lie on a drive that is not mounted when the plug-in starts. The defaults
// stand in for them, and every save (a window resize, the editor closing, a MIDI-map
// edit) keeps them, so that they are back once the drive is.
TEST_F (SettingsFileTest, AStoredFolderThatIsMissingAtStartUpStaysInTheFile)
{
    // Only a path so far. Nothing creates it until the drive is "mounted" further down.
    const auto drive = root.getChildFile ("media/usb");
    const auto presets = drive.getChildFile ("Presets");
    const auto scales = drive.getChildFile ("Scales");
    writeValues ({ { "presetLocation", presets.getFullPathName() }, { "presetLocation_scale", scales.getFullPathName() } });

    {
        PluginSettingState s;
        s.readSettingsFile();
        EXPECT_EQ (s.presetFolder.toString(), defaultPresetPath());
        EXPECT_EQ (s.scalePresetFolder, defaultScalePath());

        // Two saves for unrelated reasons: the second has to keep the stored folders as well, not
        // just the first after loading.
        s.windowSize = { 1300, 700 };
        s.updateAndSaveSettingFile();
        s.midimapTp = 4;
        s.updateAndSaveSettingFile();

        const auto doc = readBack();
        ASSERT_NE (doc, nullptr);
        EXPECT_EQ (storedValue (*doc, "presetLocation"), presets.getFullPathName());
        EXPECT_EQ (storedValue (*doc, "presetLocation_scale"), scales.getFullPathName());
        EXPECT_EQ (storedValue (*doc, "window_width"), "1300");
    }

    // Saving the path must not create the folder, which would put an ordinary directory where the
    // drive is to be mounted.
    EXPECT_FALSE (drive.exists());

    // Mounted again.
    ASSERT_TRUE (presets.createDirectory());
    ASSERT_TRUE (scales.createDirectory());
    // With the folders there again, a new state takes them from the file with no action by the
    // user.
    PluginSettingState next;
    next.readSettingsFile();
    EXPECT_EQ (next.presetFolder.toString(), presets.getFullPathName());
    EXPECT_EQ (next.scalePresetFolder, scales.getFullPathName());
}

// The counterpart of the test before: the missing path is kept only until the user chooses a
// folder, and then it must not come back.
TEST_F (SettingsFileTest, AFolderTheUserChoosesReplacesAStoredOneThatIsMissing)
{
    const auto chosen = root.getChildFile ("Chosen");
    ASSERT_TRUE (chosen.createDirectory());
    // Absolute but missing, the kind of path that a save would otherwise keep.
    const auto missing = root.getChildFile ("unmounted/Presets").getFullPathName();

    struct Case
    {
        const char* what;
        std::function<void (PluginSettingState&)> choose;
        const char* key;
        juce::String stored;
    };

    // Choosing the default on purpose leaves the same path in memory as the fallback does, so the
    // state can't decide by comparing paths. It has to note that a choice was made, or the missing
    // folder would stay in the file.
    const Case cases[] = {
        { "preset folder dialog", [&] (PluginSettingState& s) { s.presetFolderChosen (chosen); },
          "presetLocation", chosen.getFullPathName() },
        { "preset folder set", [&] (PluginSettingState& s) { s.setPresetFolderPath (chosen.getFullPathName()); },
          "presetLocation", chosen.getFullPathName() },
        // The default itself, chosen on purpose.
        { "default preset folder", [&] (PluginSettingState& s) { s.setPresetFolderPath (defaultPresetPath()); },
          "presetLocation", defaultPresetPath() },
        { "scale folder", [&] (PluginSettingState& s) { s.setScaleFolderPath (chosen.getFullPathName()); },
          "presetLocation_scale", chosen.getFullPathName() },
        { "default scale folder", [&] (PluginSettingState& s) { s.setScaleFolderPath (defaultScalePath()); },
          "presetLocation_scale", defaultScalePath() },
    };

    for (const auto& c : cases)
    {
        // Both keys start with the missing path, so whichever key the case looks at has something
        // to replace.
        writeValues ({ { "presetLocation", missing }, { "presetLocation_scale", missing } });
        PluginSettingState s;
        s.readSettingsFile();
        c.choose (s);
        // A further save after the choice, to show that it doesn't bring the missing path back.
        s.updateAndSaveSettingFile();

        const auto doc = readBack();
        ASSERT_NE (doc, nullptr);
        EXPECT_EQ (storedValue (*doc, c.key), c.stored) << c.what;
    }
}

// Stored values that name no folder at all are not kept: the file takes the default.
TEST_F (SettingsFileTest, StoredValuesThatAreNoFolderPathGiveWayToTheDefault)
{
    const auto plainFile = root.getChildFile ("not a folder.txt");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));

    // An existing plain file, a relative path and an empty value. None of them can become a folder
    // again by mounting a drive, unlike an absolute path to nothing, which is kept.
    for (const auto& stored : { plainFile.getFullPathName(), juce::String ("relative/folder"), juce::String() })
    {
        writeValues ({ { "presetLocation", stored }, { "presetLocation_scale", stored } });
        PluginSettingState s;
        s.readSettingsFile();
        // Nothing was changed in between: loading and saving alone replaces the useless value in
        // the file.
        s.updateAndSaveSettingFile();

        const auto doc = readBack();
        ASSERT_NE (doc, nullptr);
        EXPECT_EQ (storedValue (*doc, "presetLocation"), defaultPresetPath()) << stored;
        EXPECT_EQ (storedValue (*doc, "presetLocation_scale"), defaultScalePath()) << stored;
    }
}
