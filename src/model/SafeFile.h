#pragma once

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS
 #include <sys/types.h>
#endif

// The one way the plug-in writes a file (presets, the template, user scales, the settings
// file, the MIDI export): the complete bytes or none.
//
// JUCE's FileOutputStream takes a short write as success, so on a nearly full disk its
// temporary file is cut short and then moved over the original. Here every byte is written
// to a fresh file beside the target, synced and closed with both results checked, and only
// then renamed over the target; the folder is synced after. On any failure the fresh file
// goes and the target keeps its bytes.
//
// As editors do: a file whose owner has no write permission, or that this process may not
// write, is not replaced (root included, for the first); a replaced file keeps its
// permission bits (and, where the process may, its owner and group); a write through a
// symbolic link writes the file the link points to, and the link stays.
namespace safe_file
{
    enum class Outcome
    {
        written,
        readOnly,   // the existing file may not be written; nothing changed
        failed      // nothing changed (a full, read-only or pulled disk, a bad path)
    };

    Outcome replaceWith (const juce::File& target, const void* data, size_t numBytes);

    // The element in JUCE's default text format (UTF-8 declaration, CR LF, wrap 60), as
    // XmlElement::writeTo (File) writes it.
    Outcome replaceWithXml (const juce::File& target, const juce::XmlElement& element);

    // The file a write of the path reaches: the path itself, or the file its symbolic
    // links lead to (which may not exist yet).
    juce::File writtenFile (const juce::File& path);

    // Whether the existing file (reached through its links) may not be written: its owner
    // has no write bit, or the process lacks write access (permissions, a read-only mount).
    bool isWriteProtected (const juce::File& path);

   #if ! JUCE_WINDOWS
    // The system calls of a write that can fail on a real disk, for a test to stand in for:
    // write (which may store fewer bytes than asked), the sync and the close of the fresh
    // file, and its final rename.
    class SystemCalls
    {
    public:
        virtual ~SystemCalls() = default;

        virtual ssize_t write (int fd, const void* data, size_t numBytes);
        virtual int sync (int fd);
        virtual int close (int fd);
        virtual int rename (const char* from, const char* to);

        // The installed stand-in, else the real calls.
        static SystemCalls& get();

        class ScopedOverride
        {
        public:
            explicit ScopedOverride (SystemCalls&);
            ~ScopedOverride();

        private:
            SystemCalls* previous = nullptr;
            JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
        };
    };
   #endif
}
