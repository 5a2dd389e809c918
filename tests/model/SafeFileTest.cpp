#include "model/SafeFile.h"
#include "support/FailingSystemCalls.h"
#include "support/FatMount.h"
#include "support/ScopedUser.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace
{
    using safe_file::Outcome;

    // The text of a user's preset that a write must never cut short: 7,376 bytes.
    juce::String keptText()
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TAMSELVO pname=\"keep\">"
               + juce::String::repeatedString ("<step/>", 1046) + "</TAMSELVO>\r\n";
    }

    juce::MemoryBlock bytesOf (const juce::String& text)
    {
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    mode_t modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    bool isLink (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
    }

    class SafeFileTest : public ::testing::Test
    {
    protected:
        SafeFileTest()
        {
            folder.createDirectory();
        }

        ~SafeFileTest() override
        {
            root.deleteRecursively();
        }

        Outcome write (const juce::File& target, const juce::String& text)
        {
            const auto bytes = bytesOf (text);
            return safe_file::replaceWith (target, bytes.getData(), bytes.getSize());
        }

        // Every name in the folder, hidden ones too.
        static juce::StringArray namesIn (const juce::File& dir)
        {
            juce::StringArray names;
            for (const auto& f : dir.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                names.add (f.getFileName());
            names.sort (false);
            return names;
        }

        juce::File root = juce::File::createTempFile ("safe-file");
        juce::File folder = root.getChildFile ("Presets");
        juce::File keep = folder.getChildFile ("keep.tamselvo");
    };
}

TEST_F (SafeFileTest, WritesTheBytesAndTheModeOfANewFileOrOfTheFileReplaced)
{
    ASSERT_EQ (write (keep, "first"), Outcome::written);
    EXPECT_EQ (keep.loadFileAsString(), "first");

    const auto mask = ::umask (0);
    ::umask (mask);
    EXPECT_EQ (modeOf (keep), 0666 & ~mask);

    // A mode the user gave the file stays, whatever the umask.
    ASSERT_EQ (::chmod (keep.getFullPathName().toRawUTF8(), 0640), 0);
    ASSERT_EQ (write (keep, keptText()), Outcome::written);
    EXPECT_EQ (keep.loadFileAsString(), keptText());
    EXPECT_EQ (modeOf (keep), 0640u);
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "keep.tamselvo" }));
}

TEST_F (SafeFileTest, XmlIsWrittenAsJuceWritesItToAFile)
{
    juce::XmlElement state ("TAMSELVO");
    state.setAttribute ("pname", "Lead");
    for (int i = 0; i < 12; ++i)
        state.createNewChildElement ("maintree")->setAttribute ("A_" + juce::String (i), "value number " + juce::String (i));

    const auto juces = folder.getChildFile ("juce.tamselvo");
    ASSERT_TRUE (state.writeTo (juces));
    ASSERT_EQ (safe_file::replaceWithXml (keep, state), Outcome::written);

    juce::MemoryBlock expected, written;
    juces.loadFileAsData (expected);
    keep.loadFileAsData (written);
    EXPECT_EQ (written, expected);
}

// Each way a real disk fails part-way: nothing counts as written, the file keeps every byte
// and no fresh file is left beside it. Short writes that a loop completes, and interrupted
// calls, still write everything.
TEST_F (SafeFileTest, AWriteThatFailsAnywhereLeavesTheFileAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<void (FailingSystemCalls&)> setUp;
        Outcome expected;
    };

    const Case cases[] = {
        { "short write, then ENOSPC", [] (FailingSystemCalls& c) { c.writeLimit = 4096; }, Outcome::failed },
        { "short write, then nothing stored", [] (FailingSystemCalls& c) { c.writeLimit = 4096; c.writeError = 0; }, Outcome::failed },
        { "EDQUOT", [] (FailingSystemCalls& c) { c.writeLimit = 0; c.writeError = EDQUOT; }, Outcome::failed },
        { "EIO part-way", [] (FailingSystemCalls& c) { c.writeLimit = 100; c.writeError = EIO; }, Outcome::failed },
        { "EPERM part-way (fusefat on a full stick)", [] (FailingSystemCalls& c) { c.writeLimit = 1024; c.writeError = EPERM; }, Outcome::failed },
        { "sync fails", [] (FailingSystemCalls& c) { c.syncError = EIO; }, Outcome::failed },
        { "close fails", [] (FailingSystemCalls& c) { c.closeError = EDQUOT; }, Outcome::failed },
        { "final rename fails", [] (FailingSystemCalls& c) { c.renameError = EIO; }, Outcome::failed },
        { "writes of 3 bytes at most", [] (FailingSystemCalls& c) { c.chunk = 3; }, Outcome::written },
        { "every other write interrupted", [] (FailingSystemCalls& c) { c.interruptEveryOtherWrite = true; c.chunk = 1000; }, Outcome::written },
    };

    const auto newText = juce::String::repeatedString ("new ", 3072);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (keep.replaceWithText (keptText(), false, false, nullptr));

        Outcome outcome;
        {
            FailingSystemCalls calls;
            c.setUp (calls);
            outcome = write (keep, newText);
        }

        EXPECT_EQ (outcome, c.expected);
        EXPECT_EQ (keep.loadFileAsString(), c.expected == Outcome::written ? newText : keptText());
        EXPECT_EQ (namesIn (folder), juce::StringArray ({ "keep.tamselvo" }));
    }
}

// A real tmpfs with 4 KiB left, where write (12288) stores 4096 bytes and only the next call
// says ENOSPC.
TEST_F (SafeFileTest, ANearlyFullTmpfsKeepsTheFileAndSaysTheWriteFailed)
{
    TmpfsMount disk (root.getChildFile ("small"), 64);
    SKIP_UNLESS_TMPFS (disk);

    const auto file = disk.folder().getChildFile ("keep.tamselvo");
    ASSERT_TRUE (file.replaceWithText (keptText(), false, false, nullptr));
    ASSERT_TRUE (small_disk::fillLeaving (disk.folder(), 4096));

    EXPECT_EQ (write (file, juce::String::repeatedString ("new ", 3072)), Outcome::failed);
    EXPECT_EQ (file.loadFileAsString(), keptText());
    EXPECT_EQ (namesIn (disk.folder()), juce::StringArray ({ "filler", "keep.tamselvo" }));

    // What fits is written.
    EXPECT_EQ (write (file, "short"), Outcome::written);
    EXPECT_EQ (file.loadFileAsString(), "short");
}

// A FAT stick mounted through FUSE with 4 KiB left: fusefat stores what fits, then refuses.
TEST_F (SafeFileTest, ANearlyFullFatStickKeepsTheFileAndSaysTheWriteFailed)
{
    FatMount stick (root.getChildFile ("stick"));
    SKIP_UNLESS_MOUNTED (stick);

    const auto file = stick.folder().getChildFile ("keep.tamselvo");
    ASSERT_TRUE (file.replaceWithText (keptText(), false, false, nullptr));
    ASSERT_TRUE (small_disk::fillLeaving (stick.folder(), 4096));

    EXPECT_EQ (write (file, juce::String::repeatedString ("new ", 3072)), Outcome::failed);
    EXPECT_EQ (file.loadFileAsString(), keptText());
    EXPECT_EQ (stick.entries(), juce::StringArray ({ "filler", "keep.tamselvo" }));
}

// As vim's 'readonly': a file whose owner has no write bit is not replaced, root's writes
// included; neither is one on a read-only mount.
TEST_F (SafeFileTest, AFileWithoutItsOwnersWriteBitIsNotReplaced)
{
    for (const auto mode : { 0444, 0400, 0555, 0044 })
    {
        SCOPED_TRACE (juce::String::toHexString (mode));
        ASSERT_TRUE (keep.replaceWithText (keptText(), false, false, nullptr));
        ASSERT_EQ (::chmod (keep.getFullPathName().toRawUTF8(), (mode_t) mode), 0);

        EXPECT_TRUE (safe_file::isWriteProtected (keep));
        EXPECT_EQ (write (keep, "new"), Outcome::readOnly);
        EXPECT_EQ (keep.loadFileAsString(), keptText());
        EXPECT_EQ (modeOf (keep), (mode_t) mode);

        ::chmod (keep.getFullPathName().toRawUTF8(), 0644);
    }

    EXPECT_FALSE (safe_file::isWriteProtected (keep));
    EXPECT_FALSE (safe_file::isWriteProtected (folder.getChildFile ("missing.tamselvo")));
}

TEST_F (SafeFileTest, AFileOnAReadOnlyMountIsNotReplaced)
{
    FatMount stick (root.getChildFile ("stick"));
    SKIP_UNLESS_MOUNTED (stick);
    const auto file = stick.folder().getChildFile ("keep.tamselvo");
    ASSERT_TRUE (file.replaceWithText (keptText(), false, false, nullptr));
    ASSERT_TRUE (stick.remount (FatMount::Access::readOnly)) << stick.whyNot();

    EXPECT_EQ (write (file, "new"), Outcome::readOnly);
    EXPECT_EQ (write (stick.folder().getChildFile ("new.tamselvo"), "new"), Outcome::failed);
    EXPECT_EQ (file.loadFileAsString(), keptText());
}

// Judged as the user who runs the host: a file the user may not write, in a folder the user
// may write (where a rename over it would succeed), is not replaced; nor is the user's own
// file without its write bit. The user's own writable file is.
TEST_F (SafeFileTest, AFileTheUserMayNotWriteIsNotReplaced)
{
    const auto othersFile = folder.getChildFile ("others.tamselvo");
    const auto locked = folder.getChildFile ("locked.tamselvo");
    ASSERT_TRUE (othersFile.replaceWithText (keptText(), false, false, nullptr));
    ASSERT_TRUE (locked.replaceWithText (keptText(), false, false, nullptr));
    ASSERT_TRUE (keep.replaceWithText (keptText(), false, false, nullptr));
    ASSERT_EQ (::chmod (othersFile.getFullPathName().toRawUTF8(), 0644), 0);
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0777), 0);
    ASSERT_EQ (::chmod (root.getFullPathName().toRawUTF8(), 0755), 0);

    const auto runAsRoot = ::geteuid() == 0;
    for (const auto& mine : { folder, locked, keep })
        ASSERT_TRUE (ScopedUser::giveToUser (mine));
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);

    ScopedUser user;
    SKIP_UNLESS_ORDINARY_USER (user);

    // Made by root, the other file belongs to someone else; a user's own tree has none.
    if (runAsRoot)
    {
        EXPECT_EQ (write (othersFile, "new"), Outcome::readOnly);
        EXPECT_EQ (othersFile.loadFileAsString(), keptText());
    }

    EXPECT_EQ (write (locked, "new"), Outcome::readOnly);
    EXPECT_EQ (locked.loadFileAsString(), keptText());
    EXPECT_EQ (modeOf (locked), 0444u);

    EXPECT_EQ (write (keep, "new"), Outcome::written);
    EXPECT_EQ (keep.loadFileAsString(), "new");
}

// A write through a symbolic link (absolute, relative, a chain, one whose file is missing)
// writes the file the link points to, with that file's mode; the link stays a link.
TEST_F (SafeFileTest, AWriteThroughALinkWritesTheLinkedFileAndKeepsTheLink)
{
    const auto elsewhere = root.getChildFile ("Elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    const auto linked = elsewhere.getChildFile ("linked.tamselvo");

    struct Case
    {
        const char* name;
        juce::StringArray links;   // link name in the preset folder, then what it points to
    };

    const Case cases[] = {
        { "absolute", { "abs.tamselvo", linked.getFullPathName() } },
        { "relative", { "rel.tamselvo", "../Elsewhere/linked.tamselvo" } },
        { "a chain", { "chain.tamselvo", "abs.tamselvo" } },
    };

    ASSERT_TRUE (linked.replaceWithText (keptText(), false, false, nullptr));
    ASSERT_EQ (::chmod (linked.getFullPathName().toRawUTF8(), 0600), 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto link = folder.getChildFile (c.links[0]);
        ASSERT_EQ (::symlink (c.links[1].toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

        const auto text = juce::String ("through ") + c.name;
        EXPECT_EQ (safe_file::writtenFile (link).getFullPathName(), linked.getFullPathName());
        ASSERT_EQ (write (link, text), Outcome::written);
        EXPECT_TRUE (isLink (link));
        EXPECT_EQ (linked.loadFileAsString(), text);
        EXPECT_EQ (modeOf (linked), 0600u);
    }

    EXPECT_EQ (namesIn (elsewhere), juce::StringArray ({ "linked.tamselvo" }));

    // A link whose file is missing makes that file.
    ASSERT_TRUE (linked.deleteFile());
    ASSERT_EQ (write (folder.getChildFile ("rel.tamselvo"), "made"), Outcome::written);
    EXPECT_EQ (linked.loadFileAsString(), "made");

    // A linked file that may not be written is not replaced, nor is the link.
    ASSERT_EQ (::chmod (linked.getFullPathName().toRawUTF8(), 0444), 0);
    EXPECT_EQ (write (folder.getChildFile ("abs.tamselvo"), "new"), Outcome::readOnly);
    EXPECT_EQ (linked.loadFileAsString(), "made");
    EXPECT_TRUE (isLink (folder.getChildFile ("abs.tamselvo")));
}

TEST_F (SafeFileTest, NoPathOrAFolderIsNoFileToWrite)
{
    EXPECT_EQ (write (juce::File(), "x"), Outcome::failed);
    EXPECT_EQ (write (folder, "x"), Outcome::failed);
    EXPECT_EQ (write (root.getChildFile ("missing/x.tamselvo"), "x"), Outcome::failed);
    EXPECT_TRUE (folder.isDirectory());
}
