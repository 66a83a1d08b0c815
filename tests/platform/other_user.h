// Another local user, for tests of what the program does with files and locks that a user
// other than the one running it made or may reach. Acting as that user needs root: the test
// forks, and the child takes the other user's ids. No account needs to exist for them.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace test_users {

inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;
// A third user, and a group the other user may be given as a supplementary group.
inline constexpr uid_t kThirdUser = 65533;
inline constexpr gid_t kSharedGroup = 65532;

inline constexpr char kNeedsRoot[] = "acting as a second local user needs root (setresuid)";

inline bool CanActAsOtherUser() {
    return geteuid() == 0;
}

// Runs `body` in a child process as kOtherUser with `groups` as its supplementary groups.
// Returns body's result (0..254), or -1 when the child could not become that user or did not
// end normally.
inline int AsOtherUser(const std::function<int()>& body, const std::vector<gid_t>& groups = {}) {
    constexpr int kNotDropped = 255;
    const pid_t child = fork();
    if (child == 0) {
        const bool dropped = setgroups(groups.size(), groups.data()) == 0 &&
                             setresgid(kOtherGroup, kOtherGroup, kOtherGroup) == 0 &&
                             setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
        _exit(dropped ? body() : kNotDropped);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == kNotDropped) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace test_users
