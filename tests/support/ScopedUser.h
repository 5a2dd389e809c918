#pragma once

#include <juce_core/juce_core.h>

#include <grp.h>
#include <unistd.h>

#include <vector>

// The process judged as an ordinary user for the scope: run as root, it takes the effective
// user and group "nobody" (65534) with no supplementary groups, so that file permissions
// hold for it as for a user who runs the host (root writes past them); the saved ids bring
// root back at the end. A process that is no root already is such a user: nothing changes.
// Where root cannot give up its rights (no CAP_SETUID), isActive() is false and whyNot()
// says why.
class ScopedUser
{
public:
    static constexpr uid_t userId = 65534;
    static constexpr gid_t groupId = 65534;

    ScopedUser()
    {
        if (::geteuid() != 0)
        {
            active = true;
            return;
        }

        groups.resize ((size_t) juce::jmax (0, ::getgroups (0, nullptr)));
        if (! groups.empty())
            groups.resize ((size_t) juce::jmax (0, ::getgroups ((int) groups.size(), groups.data())));

        if (::setgroups (0, nullptr) != 0 || ::setegid (groupId) != 0 || ::seteuid (userId) != 0)
        {
            problem = "root cannot become an ordinary user here: " + juce::String (std::strerror (errno));
            restore();
            return;
        }

        switched = active = true;
    }

    ~ScopedUser()
    {
        if (switched)
            restore();
    }

    bool isActive() const               { return active; }
    const juce::String& whyNot() const  { return problem; }

    // Gives a file or folder made by root to the user, so that it owns what it would own.
    static bool giveToUser (const juce::File& file)
    {
        return ::geteuid() != 0 || ::chown (file.getFullPathName().toRawUTF8(), userId, groupId) == 0;
    }

private:
    void restore()
    {
        [[maybe_unused]] const auto user = ::seteuid (0);
        [[maybe_unused]] const auto group = ::setegid (0);
        [[maybe_unused]] const auto list = ::setgroups (groups.size(), groups.data());
    }

    std::vector<gid_t> groups;
    bool switched = false, active = false;
    juce::String problem;

    JUCE_DECLARE_NON_COPYABLE (ScopedUser)
};

#define SKIP_UNLESS_ORDINARY_USER(user) \
    if (! (user).isActive()) \
        GTEST_SKIP() << (user).whyNot().toStdString()
